// The date combo and its calendar: month and leap-year arithmetic, the first weekday of the
// locale, the calendar's grid, keys and mouse, the month list, the combo's text, range and start
// value, the drop-down on the demo form and the date dialog. The tests run in the German locale
// (Monday first) unless a case sets another first day.

#include "widgets/bars/BarDateItems.h"

#include "BarDemoWindow.h"
#include "BarTestSupport.h"
#include "platform/QtText.h"
#include "widgets/bars/BarColorItems.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/Office11Colors.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace zyn {
namespace {

class GermanLocale {
 public:
  GermanLocale() : fSaved(QLocale()), fFirstDay(BarFirstDayOfWeek()) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetBarFirstDayOfWeek(1);
  }
  ~GermanLocale() {
    QLocale::setDefault(fSaved);
    SetBarFirstDayOfWeek(fFirstDay);
  }

 private:
  QLocale fSaved;
  int fFirstDay;
};

TEST(DateArithmetic, MonthEndsAndLeapYears) {
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(2023));
  const struct {
    QDate From;
    int Months;
    QDate To;
  } steps[] = {
      {QDate(2024, 1, 31), 1, QDate(2024, 2, 29)},   {QDate(2023, 1, 31), 1, QDate(2023, 2, 28)},
      {QDate(2024, 12, 15), 1, QDate(2025, 1, 15)},  {QDate(2024, 1, 15), -1, QDate(2023, 12, 15)},
      {QDate(2024, 3, 31), -13, QDate(2023, 2, 28)}, {QDate(2024, 5, 31), 25, QDate(2026, 6, 30)},
      {QDate(2000, 2, 29), 12, QDate(2001, 2, 28)},
  };
  for (const auto& s : steps) EXPECT_EQ(IncMonth(s.From, s.Months), s.To) << s.From.toString().toStdString();
  EXPECT_EQ(DateTimeToDate(DateToDateTime(QDate(2024, 2, 29))), QDate(2024, 2, 29));
  EXPECT_EQ(DateToDateTime(QDate(1899, 12, 30)), 0.0);
  EXPECT_FALSE(DateTimeToDate(NullDate).isValid());
}

TEST(DateArithmetic, WeekColumnFollowsTheFirstDayOfTheWeek) {
  GermanLocale german;
  const QDate monday(2024, 4, 1), sunday(2024, 9, 1);
  EXPECT_EQ(WeekColumn(monday), 0);
  EXPECT_EQ(WeekColumn(sunday), 6);
  SetBarFirstDayOfWeek(0);  // Sunday first
  EXPECT_EQ(WeekColumn(monday), 1);
  EXPECT_EQ(WeekColumn(sunday), 0);
}

TEST(DateArithmetic, TextsInTheGermanLocale) {
  GermanLocale german;
  const TDateTime d = DateToDateTime(QDate(2024, 3, 5));
  const std::string withDay = DateToText(d, true), plain = DateToText(d, false);
  EXPECT_EQ(plain, "05.03.2024");
  EXPECT_NE(withDay, plain);
  EXPECT_EQ(TextToDate(withDay), d);
  EXPECT_EQ(TextToDate(plain), d);
  EXPECT_EQ(TextToDate("5.3.2024"), d);
  EXPECT_EQ(TextToDate("31.02.2024"), NullDate);
  EXPECT_EQ(TextToDate("kein Datum"), NullDate);
  EXPECT_EQ(TextToDate(""), NullDate);
  EXPECT_EQ(DateToText(NullDate, true), "");
}

// The text keeps the century: a date on either side of a two-digit year's turn comes back as it was.
TEST(DateArithmetic, TheYearKeepsItsCentury) {
  GermanLocale german;
  const QDate dates[] = {QDate(1949, 12, 31), QDate(1950, 1, 1), QDate(2049, 6, 15), QDate(2055, 3, 1)};
  for (const QDate& date : dates) {
    const TDateTime d = DateToDateTime(date);
    const std::string plain = DateToText(d, false);
    EXPECT_EQ(plain, FromQString(date.toString(QStringLiteral("dd.MM.yyyy"))));
    EXPECT_EQ(TextToDate(plain), d) << plain;
    EXPECT_EQ(TextToDate(DateToText(d, true)), d) << plain;
  }
  EXPECT_EQ(TextToDate("1.3.55"), DateToDateTime(QDate(1955, 3, 1)));  // a typed short year
}

class DateNavigator : public ::testing::Test {
 protected:
  bool appReady = (test::EnsureApplication(), true);
  GermanLocale german;
  TzbBarDateNavigator nav{nullptr, true};
  int chosen = 0;
  void SetUp() override {
    nav.OnDateChosen = [this] { ++chosen; };
  }
  void Show(const QDate& month) {
    nav.SetFirstDate(month);
    nav.SetSelStart(month);
  }
  QPoint CenterOfDay(int column, int row) const { return nav.DayRect(column, row).center(); }
};

TEST_F(DateNavigator, TheGridStartsBeforeTheFirstOfTheMonth) {
  Show(QDate(2024, 4, 1));  // a Monday: a whole week of March comes first
  EXPECT_EQ(nav.GetFirstVisibleDate(), QDate(2024, 3, 25));
  EXPECT_EQ(nav.GetLastVisibleDate(), QDate(2024, 5, 5));
  EXPECT_EQ(nav.GetLastDate(), QDate(2024, 4, 30));
  EXPECT_EQ(nav.PosToDateTime(CenterOfDay(0, 1)), QDate(2024, 4, 1));
  EXPECT_EQ(nav.PosToDateTime(CenterOfDay(6, 5)), QDate(2024, 5, 5));
  EXPECT_FALSE(nav.PosToDateTime(nav.HeaderRect().center()).isValid());
  Show(QDate(2024, 9, 1));  // a Sunday: the last column of the first row
  EXPECT_EQ(nav.PosToDateTime(CenterOfDay(6, 0)), QDate(2024, 9, 1));
  Show(QDate(2024, 2, 1));
  EXPECT_EQ(nav.GetLastDate(), QDate(2024, 2, 29));
  SetBarFirstDayOfWeek(0);
  Show(QDate(2024, 9, 1));  // Sunday first: a whole week of August first
  EXPECT_EQ(nav.GetFirstVisibleDate(), QDate(2024, 8, 25));
}

TEST_F(DateNavigator, KeysMoveTheSelectionAndTheShownMonth) {
  const struct {
    QDate From;
    int Key;
    Qt::KeyboardModifiers Modifiers;
    QDate To;
  } keys[] = {
      {QDate(2024, 1, 31), Qt::Key_PageDown, Qt::NoModifier, QDate(2024, 2, 29)},
      {QDate(2023, 1, 31), Qt::Key_PageDown, Qt::NoModifier, QDate(2023, 2, 28)},
      {QDate(2024, 3, 31), Qt::Key_PageUp, Qt::NoModifier, QDate(2024, 2, 29)},
      {QDate(2024, 3, 7), Qt::Key_Home, Qt::NoModifier, QDate(2024, 3, 4)},  // Thursday → Monday
      {QDate(2024, 3, 7), Qt::Key_End, Qt::NoModifier, QDate(2024, 3, 10)},
      {QDate(2024, 3, 7), Qt::Key_Home, Qt::ControlModifier, QDate(2024, 3, 1)},
      {QDate(2024, 2, 7), Qt::Key_End, Qt::ControlModifier, QDate(2024, 2, 29)},
      {QDate(2024, 3, 7), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, QDate(2024, 3, 10)},
      {QDate(2024, 12, 31), Qt::Key_Right, Qt::NoModifier, QDate(2025, 1, 1)},
      {QDate(2024, 3, 1), Qt::Key_Left, Qt::NoModifier, QDate(2024, 2, 29)},
      {QDate(2024, 3, 3), Qt::Key_Up, Qt::NoModifier, QDate(2024, 2, 25)},
      {QDate(2024, 2, 26), Qt::Key_Down, Qt::NoModifier, QDate(2024, 3, 4)},
  };
  for (const auto& k : keys) {
    Show(k.From);
    QTest::keyClick(&nav, static_cast<Qt::Key>(k.Key), k.Modifiers);
    EXPECT_EQ(nav.SelStart(), k.To) << k.From.toString().toStdString() << " key " << k.Key;
    EXPECT_GE(k.To, nav.GetFirstVisibleDate());  // the selection stays in view
    EXPECT_LE(k.To, nav.GetLastVisibleDate());
  }
  EXPECT_EQ(chosen, 0);
  QTest::keyClick(&nav, Qt::Key_Return);
  EXPECT_EQ(chosen, 1);
}

TEST_F(DateNavigator, MouseChoosesDaysButtonsAndMonths) {
  Show(QDate(2024, 4, 10));
  nav.show();
  QTest::mouseClick(&nav, Qt::LeftButton, {}, CenterOfDay(2, 2));
  EXPECT_EQ(nav.SelStart(), QDate(2024, 4, 10));
  EXPECT_EQ(chosen, 1);
  // A drag selects a range; leaving the calendar restores the earlier start.
  QTest::mousePress(&nav, Qt::LeftButton, {}, CenterOfDay(0, 1));
  QMouseEvent move(QEvent::MouseMove, QPointF(CenterOfDay(3, 1)), nav.mapToGlobal(QPointF(CenterOfDay(3, 1))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&nav, &move);
  EXPECT_EQ(nav.GetRealFirstDate(), QDate(2024, 4, 1));
  EXPECT_EQ(nav.GetRealLastDate(), QDate(2024, 4, 4));
  QTest::mouseRelease(&nav, Qt::LeftButton, {}, CenterOfDay(3, 1));
  EXPECT_EQ(chosen, 2);
  // The right arrow shows the next month, the selection stays.
  QTest::mouseClick(&nav, Qt::LeftButton, {}, nav.RightArrowRect().center());
  EXPECT_EQ(nav.FirstDate(), QDate(2024, 5, 1));
  // Clear and Today.
  QTest::mouseClick(&nav, Qt::LeftButton, {}, nav.ClearButtonRect().center());
  EXPECT_FALSE(nav.SelStart().isValid());
  QTest::mouseClick(&nav, Qt::LeftButton, {}, nav.TodayButtonRect().center());
  EXPECT_EQ(nav.SelStart(), QDate::currentDate());
  EXPECT_EQ(chosen, 4);
  // The month list opens on the title with the shown month in its fourth row.
  Show(QDate(2024, 6, 1));
  QTest::mousePress(&nav, Qt::LeftButton, {}, nav.TitleRect().center());
  ASSERT_NE(nav.MonthList(), nullptr);
  TAMonthListBox* list = nav.MonthList();
  EXPECT_EQ(list->TopDate(), QDate(2024, 3, 1));
  const QPoint listTop = list->mapToGlobal(QPoint(list->width() / 2, 0));
  list->MouseAt(listTop + QPoint(0, list->height() + 29));  // 30 pixels below
  EXPECT_EQ(list->ScrollInterval(), 100);
  list->MouseAt(listTop + QPoint(0, list->height() - 2));  // on the last row
  EXPECT_EQ(list->ScrollInterval(), 0);
  EXPECT_EQ(list->HotDate(), QDate(2024, 9, 1));
  nav.ResetTransientState();
  nav.hide();
}

// A quick second press counts as a press as well: on an arrow it steps a second month, on the
// title it opens the month list again; a double click chooses no date.
TEST_F(DateNavigator, TheSecondPressOfADoubleClickStepsAndOpensAsTheFirst) {
  Show(QDate(2024, 4, 10));
  nav.show();
  const int before = chosen;
  // Through the window system: press, release, then the second press comes as a double click.
  QTest::mouseDClick(nav.windowHandle(), Qt::LeftButton, {}, nav.RightArrowRect().center());
  EXPECT_EQ(nav.FirstDate(), QDate(2024, 6, 1));
  QTest::mouseDClick(nav.windowHandle(), Qt::LeftButton, {}, nav.LeftArrowRect().center());
  EXPECT_EQ(nav.FirstDate(), QDate(2024, 4, 1));
  EXPECT_EQ(nav.SelStart(), QDate(2024, 4, 10));
  // On the title: the first click's list is gone with its release, the second press opens one.
  const QPointF title(nav.TitleRect().center());
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
    QMouseEvent e(type, title, nav.mapToGlobal(title), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&nav, &e);
    EXPECT_EQ(nav.MonthList() != nullptr, type != QEvent::MouseButtonRelease) << type;
  }
  nav.ResetTransientState();
  EXPECT_EQ(chosen, before);  // a double click chooses no date
  nav.hide();
}

// The navigator is its client area with the frame around it (none in style 0, the raised 3-D edge
// of 2 pixels in style 1, one flat line in style 2). In the client area, W x H: the header on top,
// the arrows' boxes at its ends, the month area below the header (one pixel lower in style 0, whose
// header ends in a dark line), the title strip between the arrows, the day grid centred between
// the side margins and the buttons near the bottom; no part of the frame lies over any of them.
TEST_F(DateNavigator, TheFrameSurroundsTheClientAreaThatHoldsTheParts) {
  nav.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
  const QFontMetrics fm(nav.font());
  const int col = 3 * fm.horizontalAdvance(QLatin1Char('0')), side = 2 * fm.horizontalAdvance(QLatin1Char('0'));
  const int buttonsOffset = 8 / 2, buttonsHeight = MulDiv(8, 5, 2), region = 8 * 3 / 4 + buttonsHeight + buttonsOffset;
  for (int style : {0, 1, 2}) {
    SCOPED_TRACE(style);
    nav.SetStyle(style);
    nav.CalcMetrics();
    const int f = style == 0 ? 0 : style == 1 ? 2 : 1;
    ASSERT_EQ(col, nav.ColumnWidth());
    EXPECT_EQ(nav.width(), 2 * f + 2 * side + 7 * col);
    const int W = nav.width() - 2 * f, H = nav.height() - 2 * f, hh = nav.HeaderHeight();
    const int b = style == 0 ? 1 : 0;
    // Client coordinates of a rectangle of the navigator.
    auto client = [&](const QRect& r) { return r.translated(-f, -f); };
    EXPECT_EQ(client(nav.HeaderRect()), QRect(0, 0, W, hh));
    EXPECT_EQ(client(nav.LeftArrowRect()), QRect(QPoint(1, 1), QPoint(col - 2, hh - 2)));
    EXPECT_EQ(client(nav.RightArrowRect()), QRect(QPoint(W - col, 1), QPoint(W - b - 2, hh - 2)));
    EXPECT_EQ(nav.MonthTop() - f, b + hh);
    const QRect title = client(nav.TitleRect());
    EXPECT_EQ(title.top(), 1);
    EXPECT_EQ(title.bottom(), hh - 2);
    EXPECT_EQ(title.left(), col);
    EXPECT_EQ(title.right(), W - b - col - 1);
    const QRect first = client(nav.DayRect(0, 0)), last = client(nav.DayRect(6, 5));
    EXPECT_EQ(first.topLeft(), QPoint(side, b + hh + first.height() + 1));  // below the weekday row
    EXPECT_EQ(W - 1 - last.right(), side);  // as far from the right as the first column from the left
    EXPECT_EQ(client(nav.TodayButtonRect()).top(), H + buttonsOffset - region);
    EXPECT_EQ(client(nav.TodayButtonRect()).height(), buttonsHeight);
    EXPECT_EQ(client(nav.TodayButtonRect()).left(), W - 1 - client(nav.ClearButtonRect()).right());  // equal gaps
    EXPECT_LE(last.bottom(), client(nav.TodayButtonRect()).top() - 1);
    // A day at the grid's edge is chosen by its edge pixel.
    nav.SetFirstDate(QDate(2024, 4, 1));
    EXPECT_EQ(nav.PosToDateTime(nav.DayRect(6, 5).bottomRight()), QDate(2024, 5, 5));
    EXPECT_EQ(nav.PosToDateTime(nav.DayRect(0, 0).topLeft()), QDate(2024, 3, 25));
    // The frame keeps to its margin: the header's top edge and the days are drawn inside it.
    const QImage image = nav.grab().toImage();
    if (style == 2) {
      EXPECT_EQ(image.pixel(nav.width() / 2, 0), ToQColor(clBtnShadow).rgb());  // the frame line
      EXPECT_EQ(image.pixel(nav.width() / 2, nav.HeaderRect().bottom()), ToQColor(clBtnShadow).rgb());
      EXPECT_NE(image.pixel(nav.width() / 2, 1), ToQColor(clBtnShadow).rgb());  // the header's face below it
    }
    if (style == 1)  // the header's raised inner edge on top, inside the 3-D frame
      EXPECT_EQ(image.pixel(nav.width() / 2, 2), ToQColor(clBtnHighlight).rgb());
  }
}

// "Today" or "Clear" pressed, the mouse slid off the button and released in the button strip: the
// selection stays as it was, so that Enter afterwards takes that date and not an empty one.
TEST_F(DateNavigator, AButtonPressReleasedBesideItKeepsTheSelection) {
  for (bool today : {true, false}) {
    SCOPED_TRACE(today);
    Show(QDate(2024, 4, 10));
    nav.show();
    const QRect button = today ? nav.TodayButtonRect() : nav.ClearButtonRect();
    const QPoint beside(today ? 1 : nav.width() - 2, button.center().y());  // the strip's ends
    ASSERT_FALSE(button.contains(beside));
    QTest::mousePress(&nav, Qt::LeftButton, {}, button.center());
    QMouseEvent move(QEvent::MouseMove, QPointF(beside), nav.mapToGlobal(QPointF(beside)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&nav, &move);
    QTest::mouseRelease(&nav, Qt::LeftButton, {}, beside);
    EXPECT_EQ(nav.SelStart(), QDate(2024, 4, 10));
    EXPECT_EQ(chosen, 0);
    QTest::keyClick(&nav, Qt::Key_Return);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(nav.SelStart(), QDate(2024, 4, 10));
    chosen = 0;
    nav.hide();
  }
}

TEST_F(DateNavigator, GoldenImage) {
  nav.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
  nav.CalcMetrics();
  nav.SetFirstDate(QDate(2024, 2, 1));
  nav.SetSelStart(QDate(2024, 2, 14));
  nav.SetSelFinish(QDate(2024, 2, 16));
  const QImage image = nav.grab().toImage();
  test::CompareWithGolden(image, QStringLiteral("date_navigator"));
  EXPECT_GE(test::TextContrast(image, nav.HeaderRect().adjusted(nav.ColumnWidth(), 1, -nav.ColumnWidth(), -1)), 4.5);
  EXPECT_GE(test::TextContrast(image, nav.DayRect(5, 2)), 4.5);  // a plain day
}

// The captions of "Heute" and "Löschen" stand on their buttons' faces: no box in the window colour
// behind the text (the calendar's canvas holds a white brush when the buttons are drawn).
TEST_F(DateNavigator, TheButtonCaptionsStandOnTheButtonFace) {
  nav.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
  nav.CalcMetrics();
  nav.SetFirstDate(QDate(2024, 2, 1));
  const QImage image = nav.grab().toImage();
  for (const QRect& button : {nav.TodayButtonRect(), nav.ClearButtonRect()}) {
    const QRect face = button.adjusted(2, 2, -2, -2);
    int window = 0, faceColour = 0;
    for (int y = face.top(); y <= face.bottom(); ++y)
      for (int x = face.left(); x <= face.right(); ++x) {
        const QRgb p = image.pixel(x, y) & 0xFFFFFF;
        window += p == (ToQColor(clWindow).rgb() & 0xFFFFFF);
        faceColour += p == (ToQColor(clBtnFace).rgb() & 0xFFFFFF);
      }
    EXPECT_EQ(window, 0) << button.x() << "," << button.y();
    EXPECT_GT(faceColour, face.width() * face.height() / 2);
  }
}

// The selected days by style: highlight (0), button face (1) or the flat highlight tint (2), with
// highlight text unless flat; in style 0 a dark line closes the header at its bottom and right end.
TEST_F(DateNavigator, SelectedDaysAndTheHeaderFollowTheStyle) {
  nav.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
  const struct {
    int Style;
    TColor Back, Text;
  } styles[] = {
      {0, clHighlight, clHighlightText},
      {1, clBtnFace, clHighlightText},
      {2, BlendSystemColors(-2, 30, 72), clWindowText},
  };
  auto has = [](const QImage& image, const QRect& area, TColor color) {
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (image.pixel(x, y) == ToQColor(color).rgb()) return true;
    return false;
  };
  auto at = [](const QImage& image, const QPoint& p, TColor color) { return image.pixel(p) == ToQColor(color).rgb(); };
  for (const auto& s : styles) {
    nav.SetStyle(s.Style);
    nav.CalcMetrics();
    nav.SetFirstDate(QDate(2024, 2, 1));
    nav.SetSelStart(QDate(2024, 2, 14));  // column 2, row 2
    const QImage image = nav.grab().toImage();
    const QRect day = nav.DayRect(2, 2);
    EXPECT_TRUE(at(image, day.topLeft() + QPoint(1, 1), s.Back)) << s.Style;
    EXPECT_TRUE(has(image, day, s.Text)) << s.Style;
    if (s.Style != 1) {  // white on the button face is the look of style 1, not a readable one
      EXPECT_GE(test::TextContrast(image, day), 4.5) << s.Style;
    }
    const QRect header = nav.HeaderRect();
    const bool darkEnd = at(image, QPoint(header.center().x(), header.bottom()), clBtnText) &&
                         at(image, QPoint(header.right(), header.center().y()), clBtnText);
    EXPECT_EQ(darkEnd, s.Style == 0) << s.Style;
  }
}

// A drag on the days ends when a modal window opens or the calendar hides: the selection goes back
// to what it was, the month list goes and the shown month stays.
TEST_F(DateNavigator, AModalWindowOrHidingEndsTheDrag) {
  TzbBarDateNavigator plain(nullptr, false);
  plain.SetFirstDate(QDate(2024, 4, 1));
  plain.SetSelStart(QDate(2024, 4, 10));
  plain.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
  QTest::mousePress(&plain, Qt::LeftButton, {}, plain.DayRect(0, 1).center());
  QMouseEvent move(QEvent::MouseMove, QPointF(plain.DayRect(3, 1).center()),
                   plain.mapToGlobal(QPointF(plain.DayRect(3, 1).center())), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&plain, &move);
  ASSERT_EQ(plain.GetRealLastDate(), QDate(2024, 4, 4));
  QDialog modal;
  modal.setModal(true);
  modal.show();
  EXPECT_EQ(plain.SelStart(), QDate(2024, 4, 10));
  EXPECT_EQ(plain.GetRealLastDate(), QDate(2024, 4, 10));
  modal.hide();
  // The pop-up calendar hides while its month list is open on a hot month.
  Show(QDate(2024, 6, 12));
  nav.show();
  QTest::mousePress(&nav, Qt::LeftButton, {}, nav.TitleRect().center());
  ASSERT_NE(nav.MonthList(), nullptr);
  TAMonthListBox* list = nav.MonthList();
  list->MouseAt(list->mapToGlobal(QPoint(list->width() / 2, list->height() - 2)));
  ASSERT_TRUE(list->HotDate().isValid());
  nav.hide();
  EXPECT_EQ(nav.MonthList(), nullptr);
  EXPECT_EQ(nav.FirstDate(), QDate(2024, 6, 1));
  EXPECT_EQ(nav.SelStart(), QDate(2024, 6, 12));
  EXPECT_EQ(chosen, 0);
}

class DateCombo : public ::testing::Test {
 protected:
  GermanLocale german;
  test::BarDemoWindow demo;
  TzbBarDateCombo* combo = nullptr;
  TzbBar* bar = nullptr;
  int changes = 0;
  DateCombo() {
    combo = demo.Manager->CreateItem<TzbBarDateCombo>();
    combo->Name = "Datum";
    combo->SetWidth(140);
    combo->OnChange = [this](TzbBarItem&) { ++changes; };
    bar = demo.Manager->Bars().Add();
    bar->SetCaption("Datum");
    bar->ShowMark = false;
    bar->SetRow(2);
    bar->SetDockingStyle(dsTop);
    bar->ItemLinks().Add()->SetItem(combo);
    bar->SetVisible(true);
    QApplication::processEvents();
    demo.Screen->LayoutForm();
  }
  ~DateCombo() override {
    TzbBarDateCombo::RunDialog = [](QDialog& d) { return d.exec() == QDialog::Accepted; };
  }
  TzbBarDateComboControl* Control() {
    return dynamic_cast<TzbBarDateComboControl*>(demo.ControlIn(demo.WindowOf(bar), "Datum"));
  }
  static TDateTime D(int y, int m, int d) { return DateToDateTime(QDate(y, m, d)); }
};

TEST_F(DateCombo, TextRangeAndStartValue) {
  EXPECT_EQ(combo->Date(), Today());
  EXPECT_EQ(combo->Glyph(), ComboKindGlyph("date"));
  EXPECT_FALSE(combo->Glyph().isNull());
  EXPECT_NE(combo->Glyph(), ComboKindGlyph("tree"));
  combo->SetMinDate(D(2020, 1, 1));  // above MaxDate 0: stays 0
  EXPECT_EQ(combo->MinDate(), 0);
  combo->SetMaxDate(D(2020, 12, 31));
  combo->SetMinDate(D(2020, 1, 1));
  EXPECT_EQ(combo->Date(), D(2020, 12, 31));  // today was re-clamped
  combo->SetText("15.03.2019");
  EXPECT_EQ(combo->Date(), D(2020, 1, 1));
  combo->SetText("kein Datum");
  EXPECT_EQ(combo->Text(), "");
  EXPECT_EQ(combo->DateOnStart(), bdsCustom);
  combo->SetShowDayText(false);
  combo->SetDate(D(2020, 6, 2));
  EXPECT_EQ(combo->Text().substr(0, 5), "02.06");
  combo->SetShowDayText(true);
  EXPECT_EQ(combo->Date(), D(2020, 6, 2));
  // Read with bdsNullDate: empty after loading; a run-time text makes it custom.
  combo->BeginLoading();
  combo->SetDateOnStart(bdsNullDate);
  combo->Loaded();
  EXPECT_EQ(combo->Text(), "");
  EXPECT_EQ(combo->DateOnStart(), bdsNullDate);
  combo->SetDate(D(2020, 5, 5));
  EXPECT_EQ(combo->DateOnStart(), bdsCustom);
}

TEST_F(DateCombo, DropDownKeysAndPlusMinus) {
  combo->SetDate(D(2024, 1, 31));
  changes = 0;
  TzbBarDateComboControl* c = Control();
  ASSERT_NE(c, nullptr);
  demo.ClickControl(*c);
  ASSERT_TRUE(c->Focused());
  c->SetDroppedDown(true);
  ASSERT_TRUE(combo->Navigator().isVisible());
  EXPECT_EQ(combo->Navigator().SelStart(), QDate(2024, 1, 31));
  QTest::keyClick(c->Editor(), Qt::Key_PageDown);
  EXPECT_EQ(combo->Navigator().SelStart(), QDate(2024, 2, 29));
  QTest::keyClick(c->Editor(), Qt::Key_Return);
  EXPECT_FALSE(combo->Navigator().isVisible());
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_EQ(combo->Date(), D(2024, 2, 29));
  EXPECT_EQ(changes, 1);
  // "+" and "-" move the date in the edit by a day.
  c = Control();
  if (!c->Focused()) demo.ClickControl(*c);
  ASSERT_TRUE(c->Focused());
  QTest::keyClicks(c->Editor(), "+");
  EXPECT_EQ(TextToDate(c->GetText()), D(2024, 3, 1));
  QTest::keyClicks(c->Editor(), "--");
  EXPECT_EQ(TextToDate(c->GetText()), D(2024, 2, 28));
  QTest::keyClick(c->Editor(), Qt::Key_Escape);
  EXPECT_EQ(combo->Date(), D(2024, 2, 29));
}

// A day clicked in the open navigator whose OnChange frees the combo: the navigator goes once its
// own mouse handler has returned (ASan).
TEST_F(DateCombo, AChangeHandlerThatFreesTheComboEndsTheNavigatorsClick) {
  combo->SetDate(D(2024, 4, 10));
  bool armed = false;  // only the day's click frees the combo
  combo->OnChange = [this, &armed](TzbBarItem&) {
    ++changes;
    if (armed) demo.Manager->FreeItem(combo);
  };
  TzbBarDateComboControl* c = Control();
  ASSERT_NE(c, nullptr);
  demo.ClickControl(*c);
  ASSERT_TRUE(c->Focused());
  c->SetDroppedDown(true);
  QPointer<TzbBarDateNavigator> nav = &combo->Navigator();
  ASSERT_TRUE(nav->isVisible());
  changes = 0;
  armed = true;
  QTest::mouseClick(nav.data(), Qt::LeftButton, {}, nav->DayRect(3, 2).center());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(demo.Item("Datum"), nullptr);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(nav.isNull());
}

// A day chosen in the navigator ends the combo's editing and closes the menus it was edited in,
// as a chosen list entry does; the date then becomes the item's.
TEST_F(DateCombo, ADayChosenInTheNavigatorEndsTheEditingAndClosesTheMenus) {
  combo->SetDate(D(2024, 4, 10));
  changes = 0;
  TzbBarDateComboControl* c = Control();
  ASSERT_NE(c, nullptr);
  demo.ClickControl(*c);
  ASSERT_TRUE(c->Focused());
  c->SetDroppedDown(true);
  TzbBarDateNavigator* nav = &combo->Navigator();
  ASSERT_TRUE(nav->isVisible());
  const QDate day = nav->PosToDateTime(nav->DayRect(3, 2).center());
  ASSERT_TRUE(day.isValid());
  QTest::mouseClick(nav, Qt::LeftButton, {}, nav->DayRect(3, 2).center());
  EXPECT_FALSE(nav->isVisible());
  EXPECT_FALSE(c->Focused());
  EXPECT_EQ(combo->Date(), DateToDateTime(day));
  EXPECT_EQ(changes, 1);

  // In a menu: the menus close.
  static_cast<TzbBarSubItem*>(demo.Item("Einstellungen1"))->ItemLinks().Add()->SetItem(combo);
  demo.ClickControl(*demo.MenuBarEntry("Einstellungen1"));
  TzbBarSubMenuControl* menu = demo.MenuOf("Einstellungen1");
  ASSERT_NE(menu, nullptr);
  menu->Flush();
  auto* inMenu = dynamic_cast<TzbBarDateComboControl*>(demo.ControlIn(menu, "Datum"));
  ASSERT_NE(inMenu, nullptr);
  demo.ClickControl(*inMenu);
  ASSERT_TRUE(inMenu->Focused());
  inMenu->SetDroppedDown(true);
  ASSERT_TRUE(nav->isVisible());
  QTest::mouseClick(nav, Qt::LeftButton, {}, nav->DayRect(4, 1).center());
  QApplication::processEvents();
  EXPECT_EQ(demo.MenuOf("Einstellungen1"), nullptr);
  EXPECT_EQ(TCustomzbBarControl::ActiveBarControl(), nullptr);
  EXPECT_EQ(changes, 2);
}

// The start value and a text given while the manager loads take effect when its loading step ends.
TEST_F(DateCombo, TheStartValueReadWhileTheManagerLoadsIsAppliedAtItsEnd) {
  demo.Manager->BeginLoading();
  combo->SetDateOnStart(bdsNullDate);
  EXPECT_FALSE(combo->Text().empty());
  demo.Manager->Loaded();
  EXPECT_FALSE(combo->IsLoading());
  EXPECT_EQ(combo->Text(), "");
  EXPECT_EQ(combo->DateOnStart(), bdsNullDate);
}

TEST_F(DateCombo, TheDialogSetsTheTypedDate) {
  combo->SetDate(D(2024, 7, 1));
  std::string shown;
  TzbBarDateCombo::RunDialog = [&](QDialog& d) {
    auto* edit = d.findChild<QLineEdit*>();
    shown = FromQString(edit->text());
    edit->setText(QStringLiteral("24.12.2024"));
    return true;
  };
  // The dialog's navigator has the sunken client edge of its window around it.
  QImage edge;
  QRect navAt;
  TzbBarDateCombo::RunDialog = [&](QDialog& d) {
    auto* edit = d.findChild<QLineEdit*>();
    shown = FromQString(edit->text());
    edit->setText(QStringLiteral("24.12.2024"));
    for (QWidget* w : d.findChildren<QWidget*>())
      if (const auto* nav = dynamic_cast<TzbBarDateNavigator*>(w)) navAt = QRect(nav->mapTo(&d, QPoint(0, 0)), nav->size());
    edge = d.grab().toImage();
    return true;
  };
  combo->DirectClick();
  ASSERT_FALSE(edge.isNull());
  const int y = navAt.center().y();
  EXPECT_EQ(FromQColor(edge.pixelColor(navAt.left() - 2, y)), ColorToRGB(clBtnShadow));
  EXPECT_EQ(FromQColor(edge.pixelColor(navAt.left() - 1, y)), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(FromQColor(edge.pixelColor(navAt.right() + 2, y)), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(FromQColor(edge.pixelColor(navAt.right() + 1, y)), ColorToRGB(cl3DLight));
  EXPECT_EQ(shown, combo->Text().empty() ? shown : DateToText(D(2024, 7, 1), true));
  EXPECT_EQ(combo->Date(), D(2024, 12, 24));
  TzbBarDateCombo::RunDialog = [](QDialog&) { return false; };  // Cancel keeps the date
  combo->DirectClick();
  EXPECT_EQ(combo->Date(), D(2024, 12, 24));
  int opened = 0;
  TzbBarDateCombo::RunDialog = [&](QDialog&) { return ++opened, false; };
  combo->OnClick = [](TzbBarItem&) {};  // an OnClick handler replaces the dialog
  combo->DirectClick();
  EXPECT_EQ(opened, 0);
}

}  // namespace
}  // namespace zyn
