// The display-text page and the three clock pages.

#include "PageFixture.h"
#include "frames/FrTexte.h"
#include "frames/FrUhren.h"
#include "model/Anzeigetext.h"
#include "model/Uhr.h"
#include "platform/MessageDlg.h"
#include "project/Global.h"
#include "shell/FrameManager.h"
#include "widgets/common/Mkedit.h"
#include "widgets/common/STMDisplay.h"
#include "widgets/common/TimeEdit.h"
#include "widgets/common/WeekdayBox.h"
#include "widgets/common/ZYNDayMask.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace zyn::test {
namespace {

TEST(DisplayLine, PreviewAlignsInSixteenCharacters) {
  EXPECT_EQ(DisplayLinePreview("Aus", 0), "Aus");
  EXPECT_EQ(DisplayLinePreview("Aus", 1), std::string(13, ' ') + "Aus");
  EXPECT_EQ(DisplayLinePreview("Aus", 2), std::string(6, ' ') + "Aus");
  EXPECT_EQ(DisplayLinePreview("0123456789ABCDEFGH", 1), "0123456789ABCDEF");
}

// The load lists a text with two digits; renaming, adding and re-addressing write three.
TEST_F(PageTest, TextPageListsTwoDigitsAfterLoadingAndThreeAfterAnEdit) {
  auto* page = ShowPage<TFrTexte>("FrTexte");
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->MTV->topLevelItemCount(), 2);
  QTreeWidgetItem* alarm = page->MTV->topLevelItem(1);
  EXPECT_EQ(alarm->text(0), QStringLiteral("TXT.05-Alarm"));
  page->MTV->setCurrentItem(alarm);
  page->EName->setFocus();
  page->EName->selectAll();
  QTest::keyClicks(page->EName, QStringLiteral("Sirene"));
  EXPECT_EQ(alarm->text(0), QStringLiteral("TXT.005-Sirene"));
  EXPECT_EQ(page->MTV->topLevelItem(0)->text(0), QStringLiteral("TXT.00-Begruessung"));  // untouched
  page->BtnAdd->click();
  EXPECT_EQ(page->MTV->currentItem()->text(0), QStringLiteral("TXT.001-Text 001"));
  page->CAdresse->setCurrentIndex(page->CAdresse->findText(QStringLiteral("TXT.012")));
  EXPECT_EQ(page->MTV->currentItem()->text(0), QStringLiteral("TXT.012-Text 001"));
  // Discarding the edits ("Ja") loads the page anew: two digits again.
  answers = {IDYES};
  page->BtnCancel->click();
  ASSERT_EQ(page->MTV->topLevelItemCount(), 2);
  EXPECT_EQ(page->MTV->topLevelItem(1)->text(0), QStringLiteral("TXT.05-Alarm"));
}

TEST_F(PageTest, TextPageEditsLinesAndAlignmentAndSavesThem) {
  auto* page = ShowPage<TFrTexte>("FrTexte");
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->MTV->topLevelItemCount(), 2);
  EXPECT_EQ(page->MTV->topLevelItem(0)->text(0), QStringLiteral("TXT.00-Begruessung"));
  EXPECT_EQ(page->EZ1->text(), QStringLiteral("Guten Morgen"));
  EXPECT_EQ(page->CBZ1->currentIndex(), 2);
  EXPECT_EQ(page->SD->Zeile1(), QStringLiteral("  Guten Morgen"));
  // the preview at scale 1.5: 48 pixels high (or as high as a taller font needs for the lower line
  // whole) and as wide as sixteen characters of its font and the margin
  EXPECT_EQ(page->SD->height(),
            std::max(48, page->SD->LineTop(2) + QFontMetrics(page->SD->font()).height() + page->SD->BorderWidth()));
  EXPECT_EQ(page->SD->width(), QFontMetrics(page->SD->font()).horizontalAdvance(QString(16, 'W')) + 10);
  EXPECT_EQ(page->GList->title(), QStringLiteral(" Texte (002/128) "));
  Screenshot(page, "FrTexte");
  page->EZ2->setFocus();
  page->EZ2->selectAll();
  QTest::keyClicks(page->EZ2, QStringLiteral("Aus"));
  page->CBZ2->setCurrentIndex(1);
  EXPECT_EQ(page->SD->Zeile2(), QString(13, ' ') + QStringLiteral("Aus"));
  EXPECT_TRUE(page->Modified());
  page->BtnAdd->click();
  EXPECT_EQ(page->MTV->currentItem()->text(0), QStringLiteral("TXT.001-Text 001"));
  page->MTV->currentItem()->setText(0, QStringLiteral("Begruessung"));  // text 0's name: taken as well
  EXPECT_TRUE(shown.empty());
  page->MTV->setCurrentItem(page->MTV->topLevelItem(1));
  page->BtnDelete->click();  // "Alarm", number 5
  page->BtnOK->click();
  auto saved = SaveAndReload();
  TSteuermodul& s0 = *saved->Steuermodule.GetSteuermodul(0);
  ASSERT_EQ(s0.Texte.Count(), 2);
  EXPECT_EQ(s0.Texte.FindByAddress(0)->Zeile2.Text, "Aus");
  EXPECT_EQ(s0.Texte.FindByAddress(0)->Zeile2.Center, 1);
  EXPECT_EQ(s0.Texte.FindByAddress(0)->Zeile1.Text, "Guten Morgen");
  EXPECT_EQ(s0.Texte.FindByAddress(1)->DisplayName(), "Begruessung");
  EXPECT_EQ(s0.Texte.FindByAddress(5), nullptr);
}

// Leaving the daily-clock page after applying empties its fields; the time field the cursor was
// in is then no input to check: no message over the emptied page.
TEST_F(PageTest, LeavingTheDailyClockPageChecksNoEmptiedTime) {
  auto* daily = ShowPage<TFrTagesUhren>("FrTagesUhren");
  ASSERT_NE(daily, nullptr);
  daily->ETEin->SetText(QStringLiteral("07:15"));
  daily->BtnOK->click();
  form->FM->SetCurrentFrame(QStringLiteral("FrMerker"));
  ASSERT_FALSE(IsValidTimeText(daily->ETEin->Text()));  // emptied
  daily->ETEin->ValidateEdit();                          // what the focus leaving it does
  EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
  // While a clock is shown, an incomplete time is still reported.
  daily = ShowPage<TFrTagesUhren>("FrTagesUhren");
  daily->ETEin->SetText(QStringLiteral("1"));
  daily->ETEin->ValidateEdit();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].endsWith(QString::fromUtf8("ist keine gültige Uhrzeit!")));
}

// An impossible time typed and "OK" clicked at once (the tool button takes no focus, the edit is not
// left): the time is reported and reset before anything is applied; the next "OK" applies the reset
// time with the other edits.
TEST_F(PageTest, AnImpossibleTimeIsReportedWhenOKIsClicked) {
  auto* daily = ShowPage<TFrTagesUhren>("FrTagesUhren");
  ASSERT_NE(daily, nullptr);
  TUhr* live = GProjekt->Steuermodule.GetSteuermodul(0)->Uhren.FindByAddress(0);
  ASSERT_NE(live, nullptr);
  ASSERT_EQ(live->EinZeit(), "06:30");
  daily->EName->setFocus();
  daily->EName->selectAll();
  QTest::keyClicks(daily->EName, QStringLiteral("Flurlicht"));
  daily->ETEin->setFocus();
  daily->ETEin->selectAll();
  QTest::keyClicks(daily->ETEin, QStringLiteral("2500"));
  ASSERT_EQ(daily->ETEin->Text(), QStringLiteral("25:00"));
  ASSERT_TRUE(daily->BtnOK->isEnabled());
  QTest::mouseClick(daily->BtnOK, Qt::LeftButton);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QString::fromUtf8("25:00 ist keine gültige Uhrzeit!"));
  EXPECT_EQ(daily->ETEin->Text(), QStringLiteral("00:00"));
  EXPECT_EQ(live->DisplayName(), "Uhr 0");  // nothing applied yet
  EXPECT_TRUE(daily->Modified());
  QTest::mouseClick(daily->BtnOK, Qt::LeftButton);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(live->DisplayName(), "Flurlicht");
  EXPECT_EQ(live->EinZeit(), "00:00");
  // Typed and the page left through the main window: reported, then asked about.
  daily->ETAus->setFocus();
  daily->ETAus->selectAll();
  QTest::keyClicks(daily->ETAus, QStringLiteral("2977"));
  answers = {IDCANCEL, IDYES};
  form->FM->SetCurrentFrame(QStringLiteral("FrMerker"));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1], QString::fromUtf8("29:77 ist keine gültige Uhrzeit!"));
  EXPECT_TRUE(shown[2].startsWith(QString::fromUtf8("Die Tagesuhren wurden geändert.")));
  EXPECT_EQ(live->AusZeit(), "00:00");
}

// Likewise on the weekly and the blind-motor page, whose times lie in their day boxes.
TEST_F(PageTest, AnImpossibleTimeInADayBoxIsReportedWhenOKIsClicked) {
  struct Case {
    const char* page;
    int address;
    const char* box;
  };
  for (const Case& c : {Case{"FrWochenUhren", 1, "EWAus"}, Case{"FrJRMUhren", 2, "EJEin"}}) {
    SCOPED_TRACE(c.page);
    auto* page = dynamic_cast<TFrUhren*>(ShowFrame(c.page));
    ASSERT_NE(page, nullptr);
    TUhr* live = GProjekt->Steuermodule.GetSteuermodul(0)->Uhren.FindByAddress(c.address);
    ASSERT_NE(live, nullptr);
    const std::string name = live->DisplayName(), on = live->EinZeit(), off = live->AusZeit();
    page->EName->setFocus();
    page->EName->selectAll();
    QTest::keyClicks(page->EName, QStringLiteral("Neu"));
    TTimeEdit* edit = page->findChild<TWeekdayBox*>(QString::fromLatin1(c.box))->Edit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("2461"));
    shown.clear();
    QTest::mouseClick(page->BtnOK, Qt::LeftButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QString::fromUtf8("24:61 ist keine gültige Uhrzeit!"));
    EXPECT_EQ(edit->Text(), QStringLiteral("00:00"));
    EXPECT_EQ(live->DisplayName(), name);
    EXPECT_EQ(live->EinZeit(), on);
    EXPECT_EQ(live->AusZeit(), off);
    answers = {IDNO};
    form->FM->SetCurrentFrame(QString());
  }
}

// A minute with one digit typed is incomplete on every clock page: "12:3" is reported when the field
// is left and reset to 00:00, and never stored as 12:30.
TEST_F(PageTest, AnIncompleteTimeIsReportedAndResetNotCompleted) {
  struct Case {
    const char* page;
    int address;
    const char* edit;  // the time edit's name, or the day box holding it
    bool on;
  };
  for (const Case& c : {Case{"FrTagesUhren", 0, "ETAus", false}, Case{"FrWochenUhren", 1, "EWEin", true},
                        Case{"FrJRMUhren", 2, "EJAus", false}}) {
    SCOPED_TRACE(c.page);
    auto* page = dynamic_cast<TFrUhren*>(ShowFrame(c.page));
    ASSERT_NE(page, nullptr);
    TUhr* live = GProjekt->Steuermodule.GetSteuermodul(0)->Uhren.FindByAddress(c.address);
    ASSERT_NE(live, nullptr);
    auto* edit = page->findChild<TTimeEdit*>(QString::fromLatin1(c.edit));
    if (!edit) edit = page->findChild<TWeekdayBox*>(QString::fromLatin1(c.edit))->Edit();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("123"));
    ASSERT_EQ(edit->Text(), QStringLiteral("12:3 "));
    shown.clear();
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QString::fromUtf8("12:3  ist keine gültige Uhrzeit!"));
    EXPECT_EQ(edit->Text(), QStringLiteral("00:00"));
    QTest::mouseClick(page->BtnOK, Qt::LeftButton);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(c.on ? live->EinZeit() : live->AusZeit(), "00:00");
    // Two typed digits are a time.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1235"));
    QTest::keyClick(edit, Qt::Key_Tab);
    QTest::mouseClick(page->BtnOK, Qt::LeftButton);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(c.on ? live->EinZeit() : live->AusZeit(), "12:35");
    form->FM->SetCurrentFrame(QString());
  }
}

TEST_F(PageTest, ClockPagesShowTheirKindAndShareTheNumbers) {
  auto* daily = ShowPage<TFrTagesUhren>("FrTagesUhren");
  ASSERT_NE(daily, nullptr);
  ASSERT_EQ(daily->MTV->topLevelItemCount(), 1);
  EXPECT_EQ(daily->MTV->topLevelItem(0)->text(0), QStringLiteral("UHR.000-Uhr 0"));
  EXPECT_EQ(daily->GList->title(), QStringLiteral(" Uhren (003/126) "));
  EXPECT_EQ(daily->ETEin->Text(), QStringLiteral("06:30"));
  EXPECT_EQ(daily->ETTage->Value(), 31);
  Screenshot(daily, "FrTagesUhren");
  // The weekend preset is stored at once, for on and off.
  daily->ApplyPreset(0, 96);
  EXPECT_EQ(daily->ETTage->Value(), 96);
  EXPECT_TRUE(daily->Modified());
  daily->ETAus->SetText(QStringLiteral("23:45"));
  // An invalid time is reported and reset.
  daily->ETEin->SetText(QStringLiteral("29:99"));
  daily->ETEin->ValidateEdit();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QString::fromUtf8("29:99 ist keine gültige Uhrzeit!"));
  EXPECT_EQ(daily->ETEin->Text(), QStringLiteral("00:00"));
  // The initialisation clock: one per control module.
  daily->CBInit->click();
  daily->BtnAdd->click();  // number 3, the first free one of all kinds
  EXPECT_EQ(daily->MTV->currentItem()->text(0), QStringLiteral("UHR.003-Tagesuhr 003"));
  // The new clock may take the name of clock 0.
  daily->MTV->currentItem()->setText(0, QStringLiteral("Uhr 0"));
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(daily->MTV->currentItem()->text(0), QStringLiteral("UHR.003-Uhr 0"));
  EXPECT_FALSE(daily->CBInit->isEnabled());
  daily->MTV->setCurrentItem(daily->MTV->topLevelItem(0));
  EXPECT_TRUE(daily->CBInit->isEnabled());
  EXPECT_FALSE(daily->GBTime->isEnabled());
  answers = {IDYES};
  auto* weekly = ShowPage<TFrWochenUhren>("FrWochenUhren");
  ASSERT_NE(weekly, nullptr);
  ASSERT_EQ(weekly->MTV->topLevelItemCount(), 1);
  EXPECT_EQ(weekly->GList->title(), QStringLiteral(" Uhren (004/126) "));
  Screenshot(weekly, "FrWochenUhren");
  weekly->BtnAdd->click();
  EXPECT_EQ(weekly->MTV->currentItem()->text(0), QStringLiteral("UHR.004- Wochenuhr 004 "));
  weekly->EWEin->SetDayMask(4);
  weekly->EWEin->SetTime(QStringLiteral("08:10"));  // the edit reports the change
  weekly->MTV->setCurrentItem(weekly->MTV->topLevelItem(0));
  weekly->BtnDelete->click();
  answers = {IDYES};
  auto* blind = ShowPage<TFrJRMUhren>("FrJRMUhren");
  ASSERT_NE(blind, nullptr);
  Screenshot(blind, "FrJRMUhren");
  blind->ApplyPreset(1, 31);
  EXPECT_EQ(blind->EJAus->DayMask(), 31);
  answers = {IDYES};
  form->FM->SetCurrentFrame(QString());

  auto saved = SaveAndReload();
  TUhrenListe& clocks = saved->Steuermodule.GetSteuermodul(0)->Uhren;
  ASSERT_EQ(clocks.Count(), 4);
  TUhr* first = clocks.FindByAddress(0);
  EXPECT_EQ(first->EinTage, 128);
  EXPECT_EQ(first->AusTage, 0);
  EXPECT_EQ(first->AusZeit(), "23:45");
  EXPECT_EQ(clocks.FindByAddress(1), nullptr);  // the deleted weekly clock
  EXPECT_EQ(clocks.FindByAddress(3)->UhrenTyp, TUhrenTyp::utTag);
  EXPECT_EQ(clocks.FindByAddress(3)->DisplayName(), "Uhr 0");
  TUhr* week = clocks.FindByAddress(4);
  EXPECT_EQ(week->UhrenTyp, TUhrenTyp::utWoche);
  EXPECT_EQ(week->EinTage, 4);
  EXPECT_EQ(week->EinZeit(), "08:10");
  EXPECT_EQ(clocks.FindByAddress(2)->AusTage, 31);
}

// The delete button counts all clocks of the control module: with the page's only clock deleted it
// stays enabled while clocks of the other kinds remain, and a click then does nothing.
TEST_F(PageTest, TheClockDeleteButtonCountsTheClocksOfEveryKind) {
  auto* weekly = ShowPage<TFrWochenUhren>("FrWochenUhren");
  ASSERT_NE(weekly, nullptr);
  ASSERT_EQ(weekly->MTV->topLevelItemCount(), 1);
  answers = {IDYES, IDYES};
  weekly->BtnDelete->click();
  ASSERT_EQ(weekly->MTV->topLevelItemCount(), 0);
  EXPECT_EQ(weekly->GList->title(), QStringLiteral(" Uhren (002/126) "));
  EXPECT_TRUE(weekly->BtnDelete->isEnabled());
  const size_t asked = shown.size();
  weekly->BtnDelete->click();
  EXPECT_EQ(shown.size(), asked);  // no question
  EXPECT_EQ(weekly->GList->title(), QStringLiteral(" Uhren (002/126) "));
  EXPECT_FALSE(weekly->Details->isEnabled());
  answers = {IDNO};
}

// The main window at its smallest size, with two control modules (a tab each): on the weekly and
// on the blind-motor clock page every day of both day rows lies in sight inside the page, where a
// click reaches it, and so does the time field beside it; the other fields are reached by
// scrolling the details.
TEST_F(PageTest, EveryDayOfTheClockPagesIsInSightAtTheSmallestWindow) {
  form->resize(form->minimumSize());
  QApplication::processEvents();
  ASSERT_EQ(form->size(), QSize(640, 480));
  // Whether the rectangle of the widget lies whole in sight: inside the widget and every one of its
  // parents up to the window, none of them cutting it off, and no other widget over its centre.
  const auto inSight = [](QWidget* page, QWidget* widget, const QRect& local) {
    if (!widget->isVisible()) return false;
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
      if (!w->rect().contains(QRect(widget->mapTo(w, local.topLeft()), local.size()))) return false;
    QWidget* hit = page->childAt(widget->mapTo(page, local.center()));
    return hit == widget || widget->isAncestorOf(hit);
  };
  struct TClockPage {
    const char* Key;
    std::vector<const char*> Boxes;
  };
  for (const TClockPage& kind : {TClockPage{"FrWochenUhren", {"EWEin", "EWAus"}}, TClockPage{"FrJRMUhren", {"EJEin", "EJAus"}}}) {
    QWidget* page = ShowFrame(kind.Key);
    ASSERT_NE(page, nullptr) << kind.Key;
    QApplication::processEvents();
    for (const char* name : kind.Boxes) {
      auto* box = page->findChild<TWeekdayBox*>(QString::fromLatin1(name));
      ASSERT_NE(box, nullptr) << name;
      for (int glyph = 0; glyph < 8; ++glyph) {
        // The glyph with the day's name to its right.
        const QRect g = box->GlyphRect(glyph);
        const QRect withText(g.topLeft(), QSize(g.width() + 3 + box->fontMetrics().horizontalAdvance(QStringLiteral("So.")), g.height()));
        EXPECT_TRUE(inSight(page, box, withText))
            << kind.Key << " " << name << " glyph " << glyph << " at " << box->mapTo(page, g.topLeft()).x() << " of a page "
            << page->width() << " wide, the box " << box->width() << " wide";
      }
      EXPECT_TRUE(inSight(page, box->Edit(), box->Edit()->rect())) << kind.Key << " " << name << " time";
    }
    // The other fields are reached by scrolling the details: the name and the address at their
    // top, the notes at their end.
    auto* clocks = dynamic_cast<TFrUhren*>(page);
    ASSERT_TRUE(clocks && clocks->DetailsScroll);
    QScrollBar* bar = clocks->DetailsScroll->verticalScrollBar();
    for (const auto& [field, end] : {std::pair<QWidget*, bool>{clocks->EName, false}, {clocks->CAdresse, false}, {clocks->MRemarks, true}}) {
      bar->setValue(end ? bar->maximum() : bar->minimum());
      QApplication::processEvents();
      EXPECT_TRUE(inSight(page, field, field->rect())) << kind.Key << " " << field->objectName().toStdString();
    }
  }
}

// The daily clock page at the smallest window and at 800 x 600: every row of the day mask (the
// every-day row and Monday to Sunday), both times and the initialisation box lie in sight once the
// details are scrolled to them; none is cut off below the page.
TEST_F(PageTest, EveryDayOfTheDailyClockPageIsReachedAtSmallWindows) {
  // In sight: inside the widget, each of its parents and the page host, and no other widget over
  // its centre.
  TFrameManager* host = form->FM;
  const auto inSight = [host](QWidget* page, QWidget* widget, const QRect& local) {
    if (!widget->isVisible()) return false;
    for (QWidget* w = widget; w; w = w == host ? nullptr : w->parentWidget())
      if (!w->rect().contains(QRect(widget->mapTo(w, local.topLeft()), local.size()))) return false;
    QWidget* hit = page->childAt(widget->mapTo(page, local.center()));
    return hit == widget || widget->isAncestorOf(hit);
  };
  for (const QSize size : {QSize(640, 480), QSize(800, 600)}) {
    form->resize(size);
    QApplication::processEvents();
    ASSERT_LE(form->width(), size.width());  // no larger than asked (a window may come out a little smaller)
    ASSERT_LE(form->height(), size.height());
    auto* page = ShowPage<TFrTagesUhren>("FrTagesUhren");
    ASSERT_NE(page, nullptr);
    QApplication::processEvents();
    // Scrolls the details (where they scroll) so that the rectangle of the widget lies in sight.
    // Scrolls the details (where they scroll) so that the rectangle of the widget lies in sight.
    const auto scrollTo = [&](QWidget* widget, const QRect& local) {
      if (page->DetailsScroll) {
        const QPoint centre = widget->mapTo(page->DetailsScroll->widget(), local.center());
        page->DetailsScroll->ensureVisible(centre.x(), centre.y(), local.width() / 2 + 1, local.height() / 2 + 1);
      }
      QApplication::processEvents();
    };
    TZYNDayMask* days = page->ETTage;
    const int rowHeight = days->fontMetrics().height() + 2;
    for (int row = 0; row < 8; ++row) {
      const QRect r(0, days->RowTop(row), days->width(), rowHeight);
      scrollTo(days, r);
      EXPECT_TRUE(inSight(page, days, r)) << size.width() << " x " << size.height() << " row " << row << " at "
                                          << days->mapTo(page, r.topLeft()).y() << " of a page " << page->height() << " high";
    }
    for (QWidget* field : std::initializer_list<QWidget*>{page->ETEin, page->ETAus, page->CBInit, page->EName}) {
      scrollTo(field, field->rect());  // the whole field, not only its text cursor
      EXPECT_TRUE(inSight(page, field, field->rect())) << size.width() << " x " << size.height() << " "
                                                       << field->objectName().toStdString();
    }
  }
}

}  // namespace
}  // namespace zyn::test
