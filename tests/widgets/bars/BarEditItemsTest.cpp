// Edit and combo items on the demo form: typing, Enter, Esc, the drop-down list and the change
// events, under QTest.

#include "widgets/bars/BarEditItems.h"

#include "BarDemoWindow.h"
#include "platform/PopupWindows.h"
#include "platform/QtText.h"
#include "platform/ThemeEngine.h"
#include "tests/support/PaintCounter.h"
#include "widgets/bars/BarButtons.h"

#include <QClipboard>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>

namespace zyn {
namespace {

using test::BarDemoWindow;

class BarEditItems : public ::testing::Test {
 protected:
  BarEditItems() {
    bar = demo.AddEditBar();
    edit = static_cast<TzbBarEdit*>(demo.Item("Suche"));
    combo = static_cast<TzbBarCombo*>(demo.Item("Ansicht"));
    for (TzbBarWindowItem* item : std::initializer_list<TzbBarWindowItem*>{edit, combo}) {
      item->OnChange = [this](TzbBarItem& i) { events.push_back("Change:" + i.Name); };
      item->OnCurChange = [this](TzbBarItem& i) { ++curChanges; };
    }
  }
  TzbBarEditControl* Control(const char* name) {
    return dynamic_cast<TzbBarEditControl*>(demo.ControlIn(demo.WindowOf(bar), name));
  }
  // The screen point at the middle of a combo's button.
  QPoint ButtonCentre(const TzbBarComboControl& c) {
    const TPoint p = demo.WindowOf(bar)->ClientToScreen(
        Point((c.ButtonRect.Left + c.ButtonRect.Right) / 2, (c.ButtonRect.Top + c.ButtonRect.Bottom) / 2));
    return QPoint(p.X, p.Y);
  }
  // Starts editing with a click into the text part.
  TzbBarEditControl* StartEditing(const char* name) {
    TzbBarEditControl* c = Control(name);
    EXPECT_NE(c, nullptr);
    if (!c) return nullptr;
    const TRect r = c->EditRect();
    const TPoint p = demo.WindowOf(bar)->ClientToScreen(Point(r.Left + 3, (r.Top + r.Bottom) / 2));
    demo.Click(QPoint(p.X, p.Y));
    QApplication::processEvents();
    return c;
  }

  // The edit "Suche" at the end of the "&Einstellungen" menu, which opens: its window.
  TzbBarSubMenuControl* OpenSettingsWithTheEdit() {
    static_cast<TzbBarSubItem*>(demo.Item("Einstellungen1"))->ItemLinks().Add()->SetItem(edit);
    return OpenSettings();
  }
  // The control of the combo "Ansicht", whose list a click on its button has opened; the button's
  // centre on the screen. OnCloseUp counts into closeUps.
  TzbBarComboControl* OpenListByTheButton(QPoint& button) {
    auto* c = dynamic_cast<TzbBarComboControl*>(Control("Ansicht"));
    EXPECT_NE(c, nullptr);
    if (!c) return nullptr;
    combo->OnCloseUp = [this](TzbBarItem&) { ++closeUps; };
    const TPoint p = demo.WindowOf(bar)->ClientToScreen(
        Point((c->ButtonRect.Left + c->ButtonRect.Right) / 2, (c->ButtonRect.Top + c->ButtonRect.Bottom) / 2));
    button = QPoint(p.X, p.Y);
    demo.Click(button);
    QApplication::processEvents();
    return c;
  }
  TzbBarSubMenuControl* OpenSettings() {
    demo.ClickControl(*demo.MenuBarEntry("Einstellungen1"));
    TzbBarSubMenuControl* menu = demo.MenuOf("Einstellungen1");
    if (menu) menu->Flush();
    return menu;
  }

  BarDemoWindow demo;
  TzbBar* bar = nullptr;
  TzbBarEdit* edit = nullptr;
  TzbBarCombo* combo = nullptr;
  std::vector<std::string> events;
  int curChanges = 0;
  int closeUps = 0;
};

TEST_F(BarEditItems, PropertiesClampTheirValues) {
  edit->SetWidth(5);
  EXPECT_EQ(edit->Width(), 20);
  edit->SetMaxLength(-3);
  EXPECT_EQ(edit->MaxLength(), 0);
  // From no entry with a free text: an index beyond the entries still clears the text.
  combo->SetText("frei");
  ASSERT_EQ(combo->ItemIndex(), -1);
  events.clear();
  combo->SetItemIndex(10);
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), "");
  EXPECT_EQ(events, std::vector<std::string>{"Change:Ansicht"});
  combo->SetText("frei");
  combo->SetItemIndex(-1);  // unchanged: the free text stays
  EXPECT_EQ(combo->Text(), "frei");
  combo->SetItemIndex(2);
  EXPECT_EQ(combo->Text(), "Details");
  combo->SetItemIndex(10);
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), "");
  combo->SetText("Baum");
  EXPECT_EQ(combo->ItemIndex(), 1);
  combo->SetItems({"A"});
  EXPECT_EQ(combo->ItemIndex(), -1);  // beyond the end of the new entries
  EXPECT_EQ(combo->FindEntry("sy"), -1);
  combo->SetItems({"Liste", "Baum", "Details", "Symbole"});
  EXPECT_EQ(combo->FindEntry("sy"), 3);
  EXPECT_EQ(combo->FindEntry("Dx"), 2);  // the longest shared prefix
  EXPECT_EQ(combo->FindEntry("x"), -1);
  // Sorting keeps the text and finds its first entry, as setting the text does; a moved entry
  // is told through OnChange, an index that stays is not.
  combo->SetItems({"Liste", "Baum", "Details", "Baum"});
  combo->SetText("Baum");
  events.clear();
  combo->SetSorted(true);
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(combo->Text(), "Baum");
  EXPECT_EQ(events, std::vector<std::string>{"Change:Ansicht"});
  combo->SetSorted(false);
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(BarEditItems, TypingThenEnterStoresTheTextAndEscLeavesIt) {
  TzbBarEditControl* c = StartEditing("Suche");
  ASSERT_TRUE(c->Focused());
  ASSERT_TRUE(c->Editor()->isVisible());
  QTest::keyClicks(c->Editor(), "Halle");
  EXPECT_EQ(curChanges, 5);
  EXPECT_EQ(edit->Text(), "");  // not before Enter
  QTest::keyClick(c->Editor(), Qt::Key_Return);
  EXPECT_EQ(edit->Text(), "Halle");
  EXPECT_EQ(events, std::vector<std::string>{"Change:Suche"});
  EXPECT_FALSE(c->Focused());
  EXPECT_FALSE(c->Editor()->isVisible());

  c = StartEditing("Suche");
  ASSERT_TRUE(c->Focused());
  EXPECT_EQ(c->Editor()->selectedText(), "Halle");  // the whole text is selected
  QTest::keyClicks(c->Editor(), "Schule");
  QTest::keyClick(c->Editor(), Qt::Key_Escape);
  EXPECT_EQ(edit->Text(), "Halle");
  EXPECT_FALSE(c->Focused());
  EXPECT_EQ(events.size(), 1u);
}

// While the item is loading its text changes quietly; afterwards each change fires OnChange.
TEST_F(BarEditItems, NoChangeEventWhileLoading) {
  edit->BeginLoading();
  edit->SetText("geladen");
  edit->EndLoading();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(edit->Text(), "geladen");
  edit->SetText("neu");
  EXPECT_EQ(events, std::vector<std::string>{"Change:Suche"});
}

// An OnChange handler may change what the control shows: the controls repaint again after it.
TEST_F(BarEditItems, ControlsRepaintAgainAfterTheChangeEvent) {
  QWidget* window = demo.WindowOf(bar)->Widget();
  ASSERT_TRUE(window->isVisible());
  QApplication::processEvents();
  test::TPaintCounter paints;
  window->installEventFilter(&paints);
  edit->OnChange = [&](TzbBarItem&) {
    window->repaint();  // the repaint asked before the event is done here
    paints.Count = 0;
  };
  edit->SetText("Halle 3");
  QApplication::processEvents();
  window->removeEventFilter(&paints);
  EXPECT_GE(paints.Count, 1);
}

// A combo whose OnDrawItem handler draws its rows in a larger font measures them on the list's
// canvas in that font: the list opened again is as high as those rows.
TEST_F(BarEditItems, RowsAreMeasuredInTheFontTheDrawHandlerLeftOnTheListCanvas) {
  combo->SetItems({"Liste", "Details", "Symbole"});
  QFont large = combo->BarManager().BarFont();
  large.setPixelSize(40);
  combo->OnDrawItem = [&](TzbBarItem&, int, const TRect&, bool) {
    if (TCanvas* canvas = combo->GetItemCanvas()) canvas->Font.Font = large;
  };
  int row = 0;
  combo->MeasureItem(0, row);
  EXPECT_EQ(row, QFontMetrics(combo->BarManager().BarFont()).height());
  auto* c = dynamic_cast<TzbBarComboControl*>(Control("Ansicht"));
  ASSERT_NE(c, nullptr);
  const TPoint button = demo.WindowOf(bar)->ClientToScreen(
      Point((c->ButtonRect.Left + c->ButtonRect.Right) / 2, (c->ButtonRect.Top + c->ButtonRect.Bottom) / 2));
  demo.Click(QPoint(button.X, button.Y));
  QApplication::processEvents();
  ASSERT_TRUE(c->DroppedDown());
  QListWidget* list = combo->ListBox();
  ASSERT_TRUE(list);
  list->viewport()->repaint();  // the handler draws the rows
  QTest::keyClick(c->Editor(), Qt::Key_Escape);
  ASSERT_FALSE(c->DroppedDown());
  combo->MeasureItem(0, row);
  EXPECT_EQ(row, QFontMetrics(large).height());
  demo.Click(QPoint(button.X, button.Y));
  QApplication::processEvents();
  ASSERT_TRUE(c->DroppedDown());
  EXPECT_EQ(list->height(), 4 + 3 * QFontMetrics(large).height());
  QTest::keyClick(c->Editor(), Qt::Key_Escape);
  combo->OnDrawItem = nullptr;  // the form draws the entry again when it goes
}

// Dropping to the right of an item (in menus): a list that does not fit on the right and has more
// room on the left opens left of the item, kept inside the work area when it is wider than that.
TEST_F(BarEditItems, AListDroppedToTheRightOpensLeftOfTheItemWhenTheRightHasNoRoom) {
  combo->SetItems({"Liste", "Baum"});
  const TRect work = MonitorWorkArea(Point(10, 10));
  const TRect item = Rect(work.Right - 120, work.Top + 20, work.Right - 40, work.Top + 40);
  struct TCase {
    int Width, Left;
  } cases[] = {{200, item.Left - 200}, {work.Width() - 30, work.Left}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Width);
    combo->DropDownWidth = c.Width;
    combo->DropDown(item.Right, item.Top, item, true);
    QWidget* list = combo->GetDropDownWindow();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->x(), c.Left);
    combo->CloseUp();
  }
}

TEST_F(BarEditItems, LeavingWithoutEnterStoresOnlyWithAlwaysSaveText) {
  for (bool always : {false, true}) {
    SCOPED_TRACE(always);
    demo.Manager->AlwaysSaveText = always;
    edit->SetText("alt");
    TzbBarEditControl* c = StartEditing("Suche");
    ASSERT_TRUE(c->Focused());
    QTest::keyClicks(c->Editor(), "neu");
    c->ControlInactivate(true);  // the selection moved elsewhere
    EXPECT_EQ(edit->Text(), always ? "neu" : "alt");
  }
}

// An edit whose control goes while it is being edited (its link hidden) ends the editing as
// leaving it does: the typed text is kept with AlwaysSaveText, OnExit runs, the focus goes back.
TEST_F(BarEditItems, AControlThatGoesWhileEditingEndsTheEditing) {
  demo.Manager->AlwaysSaveText = true;
  edit->SetText("alt");
  int exits = 0;
  edit->OnExit = [&](TzbBarItem&) { ++exits; };
  QWidget* before = demo.Manager->Form()->focusWidget();
  TzbBarEditControl* c = StartEditing("Suche");
  ASSERT_TRUE(c && c->Focused());
  QTest::keyClicks(c->Editor(), "neu");
  c->Link().SetVisible(false);
  ASSERT_EQ(Control("Suche"), nullptr);
  EXPECT_EQ(edit->Text(), "neu");
  EXPECT_EQ(exits, 1);
  QWidget* after = demo.Manager->Form()->focusWidget();
  EXPECT_TRUE(after == (before ? before : demo.Manager->Form()) || after == nullptr)
      << (after ? after->metaObject()->className() : "");
  EXPECT_FALSE(after && after->property("zbInPlaceEdit").toBool());
}

// A press on the caption of an edit starts the editing with the whole text selected; the press
// itself is not the text's (the edit window holds no mouse then): neither it nor a double click
// there moves the caret or takes the selection. The text part takes its presses.
TEST_F(BarEditItems, APressOnTheCaptionStartsTheEditingAndLeavesTheWholeTextSelected) {
  edit->SetShowCaption(true);
  edit->SetCaption("Suche");
  edit->SetText("Halle Schule");
  QApplication::processEvents();
  TzbBarEditControl* c = Control("Suche");
  ASSERT_NE(c, nullptr);
  ASSERT_GT(c->CaptionWidth(), 0);
  const TRect item = c->Link().ItemRect;
  ASSERT_GT(c->EditRect().Left, item.Left + c->CaptionWidth() / 2);
  const TPoint p = demo.WindowOf(bar)->ClientToScreen(Point(item.Left + c->CaptionWidth() / 2, (item.Top + item.Bottom) / 2));
  demo.Click(QPoint(p.X, p.Y));
  QApplication::processEvents();
  ASSERT_TRUE(c->Focused());
  EXPECT_EQ(c->Editor()->selectedText(), QStringLiteral("Halle Schule"));
  // The double click of the bar window (its second press came as the click above).
  QWidget* window = demo.WindowOf(bar)->Widget();
  QTest::mouseDClick(window, Qt::LeftButton, {}, window->mapFromGlobal(QPoint(p.X, p.Y)));
  QApplication::processEvents();
  ASSERT_TRUE(c->Focused());
  EXPECT_EQ(c->Editor()->selectedText(), QStringLiteral("Halle Schule"));
  // A click into the text moves the caret there.
  QTest::mouseClick(c->Editor(), Qt::LeftButton, {}, QPoint(1, c->Editor()->height() / 2));
  EXPECT_FALSE(c->Editor()->hasSelectedText());
  EXPECT_EQ(c->Editor()->cursorPosition(), 0);
  QTest::keyClick(c->Editor(), Qt::Key_Escape);
}

// The click that starts the editing is pressed on the bar window (the edit window shows only then);
// its release reaches the edit window, which ends its own mouse handling with it (under X11 the
// selected text becomes the primary selection).
TEST_F(BarEditItems, TheEditWindowGetsTheReleaseOfTheClickThatStartsTheEditing) {
  struct ReleaseCounter : QObject {
    QPointer<QWidget> Target;
    int Releases = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (Target && o == Target && e->type() == QEvent::MouseButtonRelease) ++Releases;
      return false;
    }
  } counter;
  qApp->installEventFilter(&counter);
  edit->SetText("Halle Schule");
  TzbBarEditControl* c = Control("Suche");
  ASSERT_NE(c, nullptr);
  const TRect r = c->EditRect();
  const TPoint p = demo.WindowOf(bar)->ClientToScreen(Point(r.Left + 3, (r.Top + r.Bottom) / 2));
  demo.Press(QPoint(p.X, p.Y));
  ASSERT_TRUE(c->Focused());
  counter.Target = c->Editor();
  demo.Release(QPoint(p.X, p.Y));
  qApp->removeEventFilter(&counter);
  EXPECT_EQ(counter.Releases, 1);
  ASSERT_TRUE(c->Focused());
  EXPECT_EQ(c->Editor()->selectedText(), QStringLiteral("Halle Schule"));
  if (QGuiApplication::clipboard()->supportsSelection())
    EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Selection), QStringLiteral("Halle Schule"));
  QTest::keyClick(c->Editor(), Qt::Key_Escape);
}

// The edit window writes in the bar window's font (a bar's own font included); the caption is
// measured as it is drawn, without its accelerator marks only.
TEST_F(BarEditItems, TheEditWindowTakesTheBarsFontAndTheCaptionKeepsItsDots) {
  QFont own = demo.Manager->BarFont();
  own.setPixelSize(own.pixelSize() > 0 ? own.pixelSize() + 7 : 19);
  bar->SetFont(own);
  ASSERT_NE(own, demo.Manager->BarFont());
  TzbBarEditControl* c = StartEditing("Suche");
  ASSERT_TRUE(c && c->Focused());
  EXPECT_EQ(c->Editor()->font(), own);
  QTest::keyClick(c->Editor(), Qt::Key_Escape);
  edit->SetShowCaption(true);
  edit->SetCaption("&Suchen && Finden...");
  c = Control("Suche");
  ASSERT_NE(c, nullptr);
  const int text = c->Parent().Canvas().TextWidth(QStringLiteral("Suchen & Finden..."));
  EXPECT_EQ(c->CaptionWidth(), demo.Manager->PainterClass().GetEditCaptionWidth(*c, text));
}

// A list combo that notes how its entries are drawn.
class NotingCombo : public TzbBarCombo {
 public:
  using TzbBarCombo::TzbBarCombo;
  std::vector<std::pair<int, bool>> Drawn;  // index, drawn into the text area
  void DrawItem(TCanvas& canvas, int index, const TRect& rect, bool selected) override {
    Drawn.emplace_back(index, PaintingInEdit);
    TzbBarCombo::DrawItem(canvas, index, rect, selected);
  }
};

// A list combo without a draw handler shows its current entry in its text area as its list draws
// it: the entry of ItemIndex, or the free text (index -1).
TEST_F(BarEditItems, TheTextAreaOfAListComboShowsTheEntryAsTheListDrawsIt) {
  auto* noting = demo.Manager->CreateItem<NotingCombo>();
  noting->Name = "Farbwahl";
  noting->SetItems({"Rot", "Blau"});
  noting->SetItemIndex(1);
  bar->ItemLinks().Add()->SetItem(noting);
  QApplication::processEvents();
  TzbBarControl* w = demo.WindowOf(bar);
  ASSERT_NE(demo.ControlIn(w, "Farbwahl"), nullptr);
  auto paint = [&] {
    noting->Drawn.clear();
    w->Invalidate();
    w->Flush();
    return noting->Drawn;
  };
  using Drawn = std::vector<std::pair<int, bool>>;
  EXPECT_EQ(paint(), (Drawn{{1, true}}));
  noting->SetText("frei");
  EXPECT_EQ(paint(), (Drawn{{-1, true}}));
  EXPECT_FALSE(noting->PaintingInEdit);
}

// A desktop style whose edit fields have no border of their own: the XP look's edit height is then
// below the line height of the bar's font.
class BorderlessEditStyle : public TBuiltInThemeEngine {
 public:
  HTHEME EditTheme = 0;
  HTHEME OpenThemeData(const QString& classList) override {
    const HTHEME h = TBuiltInThemeEngine::OpenThemeData(classList);
    if (classList.compare(QStringLiteral("Edit"), Qt::CaseInsensitive) == 0) EditTheme = h;
    return h;
  }
  bool GetThemeBackgroundContentRect(HTHEME theme, int part, int state, const TRect& bounds,
                                     TRect& content) override {
    if (theme != EditTheme) return TBuiltInThemeEngine::GetThemeBackgroundContentRect(theme, part, state, bounds, content);
    content = bounds;
    return true;
  }
};

// On a toolbar an edit or combo is as high as the bar's edit height; one that shows its caption is
// at least a line of the bar's font high.
TEST_F(BarEditItems, AShownCaptionMakesTheEditAtLeastALineHigh) {
  SetThemeEngine(std::make_unique<BorderlessEditStyle>());
  struct Restore {
    ~Restore() { SetThemeEngine(std::make_unique<TBuiltInThemeEngine>()); }
  } restore;
  QApplication::processEvents();
  TCustomzbBarControl* w = demo.WindowOf(bar);
  ASSERT_STREQ(demo.Manager->PainterClass().ClassName(), "TzbBarItemControlXPPainter");
  ASSERT_LT(w->EditHeight(), w->LineHeight());
  ASSERT_TRUE(edit->ShowCaption());
  EXPECT_EQ(Control("Suche")->GetHeight(), w->LineHeight());
  EXPECT_EQ(Control("Ansicht")->GetHeight(), w->EditHeight());  // no caption shown
}

// The mouse passing over another entry neither ends the editing nor loses the typed text, also
// when the text is only kept on Enter.
TEST_F(BarEditItems, TheMouseOverAnotherEntryKeepsTheEditBeingEdited) {
  demo.Manager->AlwaysSaveText = false;
  edit->SetText("alt");
  TzbBarEditControl* c = StartEditing("Suche");
  ASSERT_TRUE(c && c->Focused());
  QTest::keyClicks(c->Editor(), "neu");
  TzbBarControl* window = demo.WindowOf(bar);
  const TRect own = window->GetItemRect(c);
  const TPoint caption = window->ClientToScreen(Point(own.Left + 2, own.Top + 2));
  for (const QPoint to : {demo.CenterOf(*Control("Ansicht")), QPoint(caption.X, caption.Y)}) {
    demo.Move(to);
    QApplication::processEvents();
    EXPECT_TRUE(c->Focused());
    EXPECT_EQ(window->SelectedControl(), c);
  }
  ASSERT_TRUE(c->Editor()->isVisible());
  QTest::keyClick(c->Editor(), Qt::Key_Return);
  EXPECT_EQ(edit->Text(), "neu");
}

// Over the text area of an edit or combo the pointer is the text cursor, elsewhere (the caption of
// the edit) the default one; while one edit is being edited, the other's text area shows no text
// cursor.
TEST_F(BarEditItems, TheTextCursorShowsOverTheTextAreaOfAnEditUnlessAnotherIsBeingEdited) {
  TzbBarControl* window = demo.WindowOf(bar);
  QWidget* widget = window->Widget();
  ASSERT_NE(widget, nullptr);
  auto shapeAt = [&](const TPoint& client) {
    const TPoint screen = window->ClientToScreen(client);
    demo.Move(QPoint(screen.X, screen.Y));
    QApplication::processEvents();
    return widget->testAttribute(Qt::WA_SetCursor) ? widget->cursor().shape() : Qt::ArrowCursor;
  };
  auto middle = [](const TRect& r) { return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); };
  TzbBarEditControl* suche = Control("Suche");
  TzbBarEditControl* ansicht = Control("Ansicht");
  ASSERT_TRUE(suche && ansicht);
  const TRect sucheText = suche->GetEditRect(), ansichtText = ansicht->GetEditRect();
  ASSERT_FALSE(IsRectEmpty(sucheText));
  ASSERT_FALSE(IsRectEmpty(ansichtText));
  const TRect sucheRect = window->GetItemRect(suche);
  ASSERT_LT(sucheRect.Left + 2, sucheText.Left);  // the caption stands in front of the text area
  EXPECT_EQ(shapeAt(middle(sucheText)), Qt::IBeamCursor);
  EXPECT_EQ(shapeAt(Point(sucheRect.Left + 2, (sucheRect.Top + sucheRect.Bottom) / 2)), Qt::ArrowCursor);
  EXPECT_EQ(shapeAt(middle(ansichtText)), Qt::IBeamCursor);
  ASSERT_TRUE(StartEditing("Suche")->Focused());
  EXPECT_EQ(shapeAt(middle(ansichtText)), Qt::ArrowCursor);
  EXPECT_EQ(shapeAt(Point(sucheRect.Left + 2, (sucheRect.Top + sucheRect.Bottom) / 2)), Qt::ArrowCursor);
}

TEST_F(BarEditItems, KeyEventsMaySwallowKeysAndLongTextsStayWhole) {
  edit->OnKeyPress = [](TzbBarItem&, QChar& c) {
    if (c == QLatin1Char('x')) c = QChar();
  };
  TzbBarEditControl* c = StartEditing("Suche");
  ASSERT_TRUE(c->Focused());
  QTest::keyClicks(c->Editor(), "axb");
  EXPECT_EQ(c->Editor()->text(), "ab");
  const std::string longText(300, 'k');
  c->Editor()->setText(QString::fromStdString(longText));
  QTest::keyClick(c->Editor(), Qt::Key_Enter);
  EXPECT_EQ(edit->Text(), longText);  // all 300 characters
}

// A character OnKeyPress changes is typed as changed, and the item's key events run once for the
// key: the changed key is not handed to them again.
TEST_F(BarEditItems, AKeyChangedByTheKeyPressEventIsTypedOnceAsChanged) {
  int downs = 0, presses = 0;
  edit->OnKeyDown = [&](TzbBarItem&, int&, unsigned) { ++downs; };
  edit->OnKeyPress = [&](TzbBarItem&, QChar& c) {
    ++presses;
    c = c.toUpper();
  };
  TzbBarEditControl* c = StartEditing("Suche");
  ASSERT_TRUE(c && c->Focused());
  c->Editor()->clear();
  QTest::keyClicks(c->Editor(), "ab");
  EXPECT_EQ(c->Editor()->text(), "AB");
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(presses, 2);
  // A handler that swaps the case comes to an end too and leaves the swapped character.
  edit->OnKeyPress = [&](TzbBarItem&, QChar& c) {
    ++presses;
    c = c.isUpper() ? c.toLower() : c.toUpper();
  };
  QTest::keyClicks(c->Editor(), "cD");
  EXPECT_EQ(c->Editor()->text(), "ABCd");
  EXPECT_EQ(presses, 4);
}

// While the bars are customized a selected combo is drawn as an unselected one, its button too.
TEST_F(BarEditItems, WhileCustomizingASelectedComboDrawsItsButtonUnselected) {
  demo.Manager->SetStyle(bmsFlat);  // the selected button has a frame and face of its own
  auto buttonOf = [&](bool selected) {
    QApplication::processEvents();
    TzbBarControl* w = demo.WindowOf(bar);
    auto* c = dynamic_cast<TzbBarComboControl*>(Control("Ansicht"));
    EXPECT_NE(c, nullptr);
    if (!c) return QImage();
    w->SelectItem(selected ? c : nullptr);
    EXPECT_EQ(c->IsSelected(), selected);
    w->Invalidate();
    w->Flush();
    const TPoint at = w->ClientToScreen(Point(c->ButtonRect.Left, c->ButtonRect.Top));
    const TRect wr = w->WindowRect();
    // The button's left edge and the column before it, where the selected look puts its frame
    // (the frame customizing draws around a selected control stays clear of them).
    return w->Buffer().copy(QRect(at.X - wr.Left - 1, at.Y - wr.Top + 2, 2, c->ButtonRect.Height() - 4));
  };
  ASSERT_NE(buttonOf(true), buttonOf(false));  // outside customizing the selection shows
  demo.Manager->SetCustomizing(true);
  const QImage unselected = buttonOf(false);
  EXPECT_EQ(buttonOf(true), unselected);
  EXPECT_FALSE(Control("Ansicht")->IsDrawnSelected());  // (still selected)
  demo.Manager->SetCustomizing(false);
}

TEST_F(BarEditItems, ComboDropsDownAndTakesTheChosenEntry) {
  std::vector<std::string> items;
  for (int i = 0; i < 20; ++i) items.push_back("Eintrag " + std::to_string(i));
  combo->SetItems(items);
  auto* c = dynamic_cast<TzbBarComboControl*>(Control("Ansicht"));
  ASSERT_NE(c, nullptr);
  int dropped = 0, closed = 0;
  combo->OnDropDown = [&](TzbBarItem&) { ++dropped; };
  combo->OnCloseUp = [&](TzbBarItem&) { ++closed; };
  const TPoint button = demo.WindowOf(bar)->ClientToScreen(
      Point((c->ButtonRect.Left + c->ButtonRect.Right) / 2, (c->ButtonRect.Top + c->ButtonRect.Bottom) / 2));
  demo.Click(QPoint(button.X, button.Y));
  QApplication::processEvents();
  ASSERT_TRUE(c->DroppedDown());
  EXPECT_EQ(dropped, 1);
  QListWidget* list = combo->ListBox();
  ASSERT_TRUE(list && list->isVisible());
  int row = 0;
  combo->MeasureItem(0, row);
  EXPECT_EQ(list->height(), 4 + 8 * row);  // DropDownCount rows
  EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  int widest = 0;
  combo->MeasureItemWidth(0, widest);
  EXPECT_GT(list->width(), widest + list->verticalScrollBar()->sizeHint().width() - 1);

  // Down goes to the list, Enter takes the entry.
  QTest::keyClick(c->Editor(), Qt::Key_Down);
  QTest::keyClick(c->Editor(), Qt::Key_Down);
  EXPECT_EQ(c->Editor()->text(), QString::fromStdString(items[list->currentRow()]));
  const int chosen = list->currentRow();
  QTest::keyClick(c->Editor(), Qt::Key_Return);
  EXPECT_EQ(combo->ItemIndex(), chosen);
  EXPECT_EQ(combo->Text(), items[chosen]);
  EXPECT_EQ(events, std::vector<std::string>{"Change:Ansicht"});
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(list->isVisible());

  // A click on an entry of the open list.
  demo.Click(QPoint(button.X, button.Y));
  QApplication::processEvents();
  ASSERT_TRUE(c->DroppedDown());
  // The mouse moving over the list selects the entry under it; the edit keeps its text.
  const QString shownText = c->Editor()->text();
  auto moveTo = [list](int row) {
    const QPoint at = list->viewport()->mapTo(list->window(), list->visualItemRect(list->item(row)).center());
    QTest::mouseMove(list->window()->windowHandle(), at);
  };
  moveTo(5);
  EXPECT_EQ(list->currentRow(), 5);
  moveTo(3);
  EXPECT_EQ(list->currentRow(), 3);
  EXPECT_EQ(c->Editor()->text(), shownText);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
  EXPECT_EQ(combo->ItemIndex(), 3);
  EXPECT_FALSE(c->Focused());
  EXPECT_EQ(events.size(), 2u);
}

// Typing in the open list's edit selects the entry that equals the text without regard to case,
// umlauts included.
TEST_F(BarEditItems, TheOpenListSelectsTheEntryTypedInAnotherCaseWithUmlauts) {
  combo->SetItems({"Bau", FromQString(QStringLiteral("Ärger")), "Zaun"});
  auto* c = dynamic_cast<TzbBarComboControl*>(Control("Ansicht"));
  ASSERT_NE(c, nullptr);
  demo.Click(ButtonCentre(*c));
  QApplication::processEvents();
  ASSERT_TRUE(c->DroppedDown());
  QListWidget* list = combo->ListBox();
  ASSERT_TRUE(list && list->isVisible());
  c->Editor()->selectAll();
  QTest::sendKeyEvent(QTest::Click, c->Editor(), Qt::Key_Adiaeresis, QStringLiteral("ä"), Qt::NoModifier);
  QTest::keyClicks(c->Editor(), QStringLiteral("rger"));
  EXPECT_EQ(list->currentRow(), 1) << c->Editor()->text().toStdString();
}

TEST_F(BarEditItems, ClosedComboStepsThroughItsEntriesAndReadOnlyNeverDrops) {
  combo->SetItemIndex(1);
  auto* c = dynamic_cast<TzbBarComboControl*>(StartEditing("Ansicht"));
  ASSERT_TRUE(c && c->Focused());
  QTest::keyClick(c->Editor(), Qt::Key_Down);
  EXPECT_EQ(c->Editor()->text(), "Details");
  QTest::keyClick(c->Editor(), Qt::Key_Down);
  QTest::keyClick(c->Editor(), Qt::Key_Down);  // at the last entry nothing happens
  EXPECT_EQ(c->Editor()->text(), "Symbole");
  EXPECT_EQ(combo->ItemIndex(), 1);
  QTest::keyClick(c->Editor(), Qt::Key_Tab);
  EXPECT_EQ(combo->ItemIndex(), 3);

  c = dynamic_cast<TzbBarComboControl*>(StartEditing("Ansicht"));
  ASSERT_TRUE(c && c->Focused());
  QWheelEvent up(QPointF(5, 5), QPointF(), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                 false);
  QApplication::sendEvent(c->Editor(), &up);
  EXPECT_EQ(c->Editor()->text(), "Details");  // the wheel moves to the entry above
  QTest::keyClick(c->Editor(), Qt::Key_Escape);
  EXPECT_EQ(combo->ItemIndex(), 3);

  combo->ReadOnly = true;
  c = dynamic_cast<TzbBarComboControl*>(StartEditing("Ansicht"));
  ASSERT_TRUE(c && c->Focused());
  QTest::keyClick(c->Editor(), Qt::Key_F4);
  EXPECT_FALSE(c->DroppedDown());
  combo->ReadOnly = false;
  QTest::keyClick(c->Editor(), Qt::Key_F4);
  EXPECT_TRUE(c->DroppedDown());
  QTest::keyClick(c->Editor(), Qt::Key_Escape);  // closes the list and ends the editing
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_FALSE(c->Focused());
}

// The plain combo kind drops down the window its event gives; keys other than Tab, Enter and Esc
// go to that window while it is open.
TEST_F(BarEditItems, ACustomComboDropsTheWindowOfItsEventAndPassesKeysToIt) {
  auto* custom = demo.Manager->CreateItem<TCustomzbBarCombo>();
  custom->Name = "Farbe";
  QListWidget window;
  window.addItems({"Rot", "Gelb", "Blau"});
  window.setWindowFlags(Qt::ToolTip);
  window.resize(80, 60);
  custom->OnGetDropDownWindow = [&](TzbBarItem&, QWidget*& w) { w = &window; };
  std::vector<std::string> happened;
  custom->OnDropDown = [&](TzbBarItem&) { happened.push_back("DropDown"); };
  custom->OnCloseUp = [&](TzbBarItem&) { happened.push_back("CloseUp"); };
  TzbBarItemLink* link = bar->ItemLinks().Add();
  link->SetItem(custom);
  QApplication::processEvents();
  demo.Screen->LayoutForm();
  demo.WindowOf(bar)->Widget()->repaint();
  auto* c = dynamic_cast<TCustomzbBarComboControl*>(Control("Farbe"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(dynamic_cast<TzbBarComboControl*>(c), nullptr);
  ASSERT_FALSE(IsRectEmpty(c->ButtonRect));
  const TPoint button = demo.WindowOf(bar)->ClientToScreen(
      Point((c->ButtonRect.Left + c->ButtonRect.Right) / 2, (c->ButtonRect.Top + c->ButtonRect.Bottom) / 2));
  demo.Click(QPoint(button.X, button.Y));
  QApplication::processEvents();
  ASSERT_TRUE(c->DroppedDown());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(happened, std::vector<std::string>{"DropDown"});
  // Below the text part of the control, on a horizontal bar.
  const TRect item = c->Link().ItemRect;
  const TPoint below = demo.WindowOf(bar)->ClientToScreen(Point(item.Left + c->CaptionWidth(), item.Bottom));
  EXPECT_EQ(window.pos(), QPoint(below.X, below.Y));
  window.setCurrentRow(0);
  QTest::keyClick(c->Editor(), Qt::Key_Down);  // goes to the window
  EXPECT_EQ(window.currentRow(), 1);
  EXPECT_TRUE(c->Editor()->text().isEmpty());
  QTest::keyClick(c->Editor(), Qt::Key_F4);
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(happened, (std::vector<std::string>{"DropDown", "CloseUp"}));
  // A read-only combo never drops down.
  custom->ReadOnly = true;
  QTest::keyClick(c->Editor(), Qt::Key_F4);
  EXPECT_FALSE(c->DroppedDown());
}

// A plain window the event gives is shown without being activated, so that the edit keeps the
// focus. The test platform activates every shown top-level window whatever it asks for (and an X
// server without a window manager none), so the request the window carries is what is checked.
TEST_F(BarEditItems, TheDroppedDownWindowOfTheEventIsShownWithoutActivation) {
  auto* custom = demo.Manager->CreateItem<TCustomzbBarCombo>();
  custom->Name = "Farbe";
  QWidget window;
  window.resize(80, 60);
  custom->OnGetDropDownWindow = [p = QPointer<QWidget>(&window)](TzbBarItem&, QWidget*& w) { w = p.data(); };
  bar->ItemLinks().Add()->SetItem(custom);
  QApplication::processEvents();
  demo.Screen->LayoutForm();
  demo.WindowOf(bar)->Widget()->repaint();
  TzbBarEditControl* c = StartEditing("Farbe");
  ASSERT_TRUE(c && c->Focused());
  ASSERT_FALSE(window.testAttribute(Qt::WA_ShowWithoutActivating));
  QTest::keyClick(c->Editor(), Qt::Key_F4);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.isWindow());
  EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
}

// After new entries the edit shows the entry of the kept index, not the old text, and Enter keeps it.
TEST_F(BarEditItems, EditingAfterNewEntriesShowsTheEntryOfTheIndex) {
  combo->SetItemIndex(1);
  const std::string old = combo->Text();
  combo->SetItems({"Kacheln", "Inhalt", "Raster"});
  ASSERT_EQ(combo->ItemIndex(), 1);
  ASSERT_EQ(combo->Text(), old);
  auto* c = dynamic_cast<TzbBarComboControl*>(StartEditing("Ansicht"));
  ASSERT_TRUE(c && c->Focused());
  EXPECT_EQ(c->Editor()->text(), QStringLiteral("Inhalt"));
  QTest::keyClick(c->Editor(), Qt::Key_Return);
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Text(), "Inhalt");
}

TEST_F(BarEditItems, ABarHiddenOrAnItemFreedWhileEditingLeavesNothingBehind) {
  TzbBarEditControl* c = StartEditing("Suche");
  ASSERT_TRUE(c && c->Focused());
  QTest::keyClicks(c->Editor(), "abc");
  bar->SetVisible(false);  // the window and its edit window go
  QApplication::processEvents();
  EXPECT_EQ(edit->Text(), "");
  bar->SetVisible(true);
  QApplication::processEvents();
  auto* cc = dynamic_cast<TzbBarComboControl*>(StartEditing("Ansicht"));
  ASSERT_TRUE(cc && cc->Focused());
  QTest::keyClick(cc->Editor(), Qt::Key_F4);
  ASSERT_TRUE(cc->DroppedDown());
  demo.Manager->FreeItem(combo);  // its list closes with it
  QApplication::processEvents();
  EXPECT_EQ(demo.Item("Ansicht"), nullptr);
}

// A change handler that hides the edit frees its control inside Enter or Tab; the bar stays and
// the key ends there (ASan).
TEST_F(BarEditItems, AChangeHandlerThatFreesTheControlEndsEnterAndTab) {
  edit->OnChange = [this](TzbBarItem&) { edit->SetVisible(ivNever); };
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
    SCOPED_TRACE(key);
    edit->SetText("");  // (the handler hides the edit again)
    edit->SetVisible(ivAlways);
    QApplication::processEvents();
    TzbBarEditControl* c = StartEditing("Suche");
    ASSERT_TRUE(c && c->Focused());
    QTest::keyClicks(c->Editor(), "neu");
    QTest::keyClick(c->Editor(), key);
    QApplication::processEvents();
    EXPECT_EQ(edit->Text(), "neu");
    EXPECT_EQ(Control("Suche"), nullptr);
    EXPECT_NE(demo.WindowOf(bar), nullptr);
    if (TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl()) head->HideAll();
  }
}

// An OnCurChange that hides the combo frees its control while it is edited: by typing, by the Down
// key and by the wheel (both show the next entry); nothing of the freed control is read (ASan).
TEST_F(BarEditItems, ACurChangeHandlerThatFreesTheComboEndsTheTypingKeyOrWheel) {
  combo->SetItems({"Liste", "Baum", "Details"});
  combo->OnCurChange = [this](TzbBarItem&) {
    ++curChanges;
    combo->SetVisible(ivNever);
  };
  for (const char* how : {"typing", "down", "wheel"}) {
    SCOPED_TRACE(how);
    combo->SetItemIndex(-1);
    combo->SetVisible(ivAlways);
    QApplication::processEvents();
    TzbBarEditControl* c = StartEditing("Ansicht");
    ASSERT_TRUE(c && c->Focused());
    curChanges = 0;
    QPointer<QLineEdit> editor = c->Editor();
    if (std::string(how) == "typing") {
      QTest::keyClick(editor, Qt::Key_X);
    } else if (std::string(how) == "down") {
      QTest::keyClick(editor, Qt::Key_Down);
    } else {
      QWheelEvent down(QPointF(3, 3), editor->mapToGlobal(QPointF(3, 3)), QPoint(), QPoint(0, -120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(editor, &down);
    }
    QApplication::processEvents();
    EXPECT_EQ(curChanges, 1);
    EXPECT_EQ(Control("Ansicht"), nullptr);
    EXPECT_NE(demo.WindowOf(bar), nullptr);
    if (TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl()) head->HideAll();
  }
}

// A key or exit handler that frees its own item frees the control being edited and its edit
// window's filter: the key or the leaving ends there, the bar stays (ASan).
TEST_F(BarEditItems, AKeyOrExitHandlerThatFreesItsItemEndsTheKeyOrTheLeaving) {
  for (const char* how : {"OnKeyDown", "OnKeyPress", "OnExit by another widget", "OnExit by Esc", "OnExit by Enter"}) {
    SCOPED_TRACE(how);
    auto* own = demo.Manager->CreateItem<TzbBarEdit>();
    own->Name = "Frei";
    own->SetCaption("Frei");
    bar->ItemLinks().Insert(0)->SetItem(own);
    QApplication::processEvents();
    demo.Screen->LayoutForm();
    int runs = 0;
    auto freeIt = [&] {
      ++runs;
      demo.Manager->FreeItem(own);
    };
    const std::string kind = how;
    if (kind == "OnKeyDown") own->OnKeyDown = [&](TzbBarItem&, int&, unsigned) { freeIt(); };
    if (kind == "OnKeyPress") own->OnKeyPress = [&](TzbBarItem&, QChar&) { freeIt(); };
    if (kind.rfind("OnExit", 0) == 0) own->OnExit = [&](TzbBarItem&) { freeIt(); };
    TzbBarEditControl* c = StartEditing("Frei");
    ASSERT_TRUE(c && c->Focused());
    QPointer<QLineEdit> editor = c->Editor();
    if (kind == "OnExit by another widget") {
      demo.Manager->Form()->setFocus(Qt::OtherFocusReason);
    } else {
      QTest::keyClick(editor, kind == "OnExit by Esc" ? Qt::Key_Escape : kind == "OnExit by Enter" ? Qt::Key_Return : Qt::Key_A);
    }
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(demo.Item("Frei"), nullptr);
    EXPECT_NE(demo.WindowOf(bar), nullptr);
    if (TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl()) head->HideAll();
  }
}

// A control being edited when its bar's window goes without closing first (as when the form's
// screen goes) ends its editing on the way (OnExit runs); a handler that then frees another item's link, or the item itself, changes the links whose controls are
// going: each goes once, the others after it too (ASan).
TEST_F(BarEditItems, AnExitHandlerMayFreeLinksWhileTheBarsControlsGo) {
  for (bool ownItem : {false, true}) {
    SCOPED_TRACE(ownItem);
    demo.Manager->AlwaysSaveText = true;
    int exits = 0;
    TzbBarEdit* going = edit;
    edit->OnExit = [&, ownItem](TzbBarItem&) {
      ++exits;
      if (ownItem) {
        demo.Manager->FreeItem(going);
      } else {
        for (int i = 0; i < bar->ItemLinks().Count(); ++i)
          if (bar->ItemLinks().Items(i)->Item() == combo) bar->ItemLinks().Delete(bar->ItemLinks().Items(i));
      }
    };
    TzbBarEditControl* c = StartEditing("Suche");
    ASSERT_TRUE(c && c->Focused());
    QTest::keyClicks(c->Editor(), "neu");
    bar->ItemLinks().DestroyBarControl();
    QApplication::processEvents();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(bar->ItemLinks().BarControl(), nullptr);
    for (int i = 0; i < bar->ItemLinks().Count(); ++i) EXPECT_EQ(bar->ItemLinks().Items(i)->Control(), nullptr);
    if (ownItem) {
      EXPECT_EQ(demo.Item("Suche"), nullptr);
      EXPECT_EQ(bar->ItemLinks().Count(), 0);
    } else {
      EXPECT_EQ(edit->Text(), "neu");  // kept as on leaving
      EXPECT_EQ(bar->ItemLinks().Count(), 1);
      edit->OnExit = nullptr;
      bar->SetVisible(false);  // the bar gets its window again
      bar->SetVisible(true);
      QApplication::processEvents();
    }
  }
}

// A click on an entry of the open list: the menus close first, then the entry becomes the index
// and OnChange runs; a handler that hides the combo frees its control, on a toolbar as in a menu
// (ASan). Enter on an entry stepped to ends there as well.
TEST_F(BarEditItems, AComboHiddenByItsChangeHandlerEndsTheListClickAndEnter) {
  combo->SetItems({"Liste", "Baum", "Details", "Symbole"});
  bool menuOpenInHandler = true;
  combo->OnChange = [&](TzbBarItem&) {
    menuOpenInHandler = demo.MenuOf("Einstellungen1") != nullptr;
    combo->SetVisible(ivNever);
  };
  demo.Manager->MenusShowRecentItemsFirst = false;  // the menu shows the combo at once
  auto* sub = static_cast<TzbBarSubItem*>(demo.Item("Einstellungen1"));
  sub->ItemLinks().Add()->SetItem(combo);
  for (const char* where : {"toolbar", "menu", "enter"}) {
    SCOPED_TRACE(where);
    const bool inMenu = std::string(where) == "menu";
    combo->SetItemIndex(-1);  // (the handler hides the combo again)
    combo->SetVisible(ivAlways);
    menuOpenInHandler = true;
    QApplication::processEvents();
    TCustomzbBarControl* window = demo.WindowOf(bar);
    if (inMenu) {
      demo.ClickControl(*demo.MenuBarEntry("Einstellungen1"));
      TzbBarSubMenuControl* menu = demo.MenuOf("Einstellungen1");
      ASSERT_NE(menu, nullptr);
      menu->Flush();
      window = menu;
    }
    auto* c = dynamic_cast<TzbBarComboControl*>(demo.ControlIn(window, "Ansicht"));
    ASSERT_NE(c, nullptr);
    const TPoint button = window->ClientToScreen(
        Point((c->ButtonRect.Left + c->ButtonRect.Right) / 2, (c->ButtonRect.Top + c->ButtonRect.Bottom) / 2));
    demo.Click(QPoint(button.X, button.Y));
    QApplication::processEvents();
    ASSERT_TRUE(c->DroppedDown());
    QListWidget* list = combo->ListBox();
    ASSERT_TRUE(list && list->isVisible());
    int chosen = 2;
    if (std::string(where) == "enter") {
      QTest::keyClick(c->Editor(), Qt::Key_Down);
      QTest::keyClick(c->Editor(), Qt::Key_Down);
      chosen = list->currentRow();
      QTest::keyClick(c->Editor(), Qt::Key_Return);
    } else {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    }
    QApplication::processEvents();
    EXPECT_EQ(combo->ItemIndex(), chosen);
    EXPECT_FALSE(menuOpenInHandler);
    EXPECT_EQ(demo.MenuOf("Einstellungen1"), nullptr);
    EXPECT_EQ(demo.ControlIn(demo.WindowOf(bar), "Ansicht"), nullptr);
    EXPECT_NE(demo.WindowOf(bar), nullptr);
    if (TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl()) head->HideAll();
  }
}

TEST_F(BarEditItems, OnAVerticalBarWithRotatedCaptionsAClickIsTheItemsClick) {
  demo.Manager->NotDocking = 0;
  bar->SetDockingStyle(dsLeft);
  QApplication::processEvents();
  for (bool rotated : {true, false}) {
    SCOPED_TRACE(rotated);
    bar->RotateWhenVertical = rotated;
    QApplication::processEvents();
    TzbBarEditControl* c = Control("Suche");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CanClickItem(), rotated);
    demo.Events.clear();
    demo.ClickControl(*c);
    QApplication::processEvents();
    c = Control("Suche");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Focused(), !rotated);
    const bool clicked = std::find(demo.Events.begin(), demo.Events.end(), "OnClickItem:Suche") != demo.Events.end();
    EXPECT_EQ(clicked, rotated);
    if (c->Focused()) QTest::keyClick(c->Editor(), Qt::Key_Escape);
    QApplication::processEvents();
  }
}

// In a menu the edit is as high as on a bar (the window's edit height), at least a line: under
// the flat look its frame is a pixel taller than the menu's line.
TEST_F(BarEditItems, InAMenuTheEditTakesTheEditHeightAtLeastALine) {
  for (TzbBarManagerStyle style : {bmsStandard, bmsFlat}) {
    SCOPED_TRACE(style);
    demo.Manager->SetStyle(style);
    QApplication::processEvents();
    TzbBarSubMenuControl* menu = style == bmsStandard ? OpenSettingsWithTheEdit() : OpenSettings();
    ASSERT_NE(menu, nullptr);
    auto* c = dynamic_cast<TzbBarEditControl*>(demo.ControlIn(menu, "Suche"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetHeight(), std::max(menu->EditHeight(), menu->LineHeight()));
    EXPECT_EQ(c->Link().ItemRect.Height(), c->GetHeight());
    if (style == bmsFlat) EXPECT_GT(c->GetHeight(), menu->LineHeight());
    menu->HideAll();
    QApplication::processEvents();
  }
}

TEST_F(BarEditItems, InAMenuTheEditShowsItsCaptionAndEnterClosesTheMenus) {
  TzbBarSubMenuControl* menu = OpenSettingsWithTheEdit();
  ASSERT_NE(menu, nullptr);
  auto* c = dynamic_cast<TzbBarEditControl*>(demo.ControlIn(menu, "Suche"));
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->CaptionShown());
  EXPECT_GT(c->CaptionWidth(), 0);
  const TRect r = c->EditRect();
  const TPoint p = menu->ClientToScreen(Point(r.Left + 3, (r.Top + r.Bottom) / 2));
  demo.Click(QPoint(p.X, p.Y));
  ASSERT_TRUE(c->Focused());
  QTest::keyClicks(c->Editor(), "Dimmer");
  QTest::keyClick(c->Editor(), Qt::Key_Return);
  EXPECT_EQ(edit->Text(), "Dimmer");
  QApplication::processEvents();
  EXPECT_EQ(demo.MenuOf("Einstellungen1"), nullptr);
}

// An edit in a menu being edited: losing the focus ends the editing and closes the menus.
TEST_F(BarEditItems, InAMenuLosingTheFocusClosesTheMenus) {
  TzbBarSubMenuControl* menu = OpenSettingsWithTheEdit();
  ASSERT_NE(menu, nullptr);
  auto* c = dynamic_cast<TzbBarEditControl*>(demo.ControlIn(menu, "Suche"));
  ASSERT_NE(c, nullptr);
  demo.ClickControl(*c);
  ASSERT_TRUE(c->Focused());
  QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(c->Editor(), &out);
  QApplication::processEvents();
  EXPECT_EQ(demo.MenuOf("Einstellungen1"), nullptr);
}

// While an edit on a toolbar is edited (keys typed at the form's window): Esc keeps the edit selected; a right click gives the bar's
// toolbars popup, not a menu of the edit window; Alt + a menu letter and F10 reach the menu bar
// (the editing ends); Shift+F10 only ends the editing.
TEST_F(BarEditItems, OnAToolbarEscReselectsAndTheSystemKeysAndTheRightButtonGoToTheBars) {
  TzbBarEditControl* c = StartEditing("Suche");
  ASSERT_TRUE(c && c->Focused());
  demo.Key(Qt::Key_Escape);
  EXPECT_FALSE(c->Focused());
  EXPECT_EQ(demo.WindowOf(bar)->SelectedControl(), c);

  c = StartEditing("Suche");
  ASSERT_TRUE(c->Focused());
  QTest::mouseClick(c->Editor(), Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
  EXPECT_NE(demo.Screen->ToolbarsPopupLinks(), nullptr);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // no menu of the edit window
  EXPECT_FALSE(c->Focused());
  if (TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl()) head->HideAll();

  c = StartEditing("Suche");
  ASSERT_TRUE(c->Focused());
  c->Editor()->clear();
  demo.Key(Qt::Key_X);  // an ordinary key is the edit's
  EXPECT_EQ(c->Editor()->text(), QStringLiteral("x"));
  demo.Key(Qt::Key_P, Qt::AltModifier);
  EXPECT_FALSE(c->Focused());
  ASSERT_NE(demo.MenuOf("Datei1"), nullptr);
  demo.MenuOf("Datei1")->HideAll();

  c = StartEditing("Suche");
  ASSERT_TRUE(c->Focused());
  demo.Key(Qt::Key_F10);
  EXPECT_FALSE(c->Focused());
  TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head, demo.WindowOf(demo.MainMenu));
  head->HideAll();

  c = StartEditing("Suche");
  ASSERT_TRUE(c->Focused());
  demo.Key(Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_FALSE(c->Focused());
  EXPECT_EQ(TCustomzbBarControl::ActiveBarControl(), nullptr);
}

// Keys typed at the form while a combo is edited: Alt+Down and Alt+Up open and close its list, and
// the editing goes on.
TEST_F(BarEditItems, AltDownAndAltUpToggleTheListOfTheComboBeingEdited) {
  auto* c = dynamic_cast<TzbBarComboControl*>(StartEditing("Ansicht"));
  ASSERT_TRUE(c && c->Focused());
  demo.Key(Qt::Key_Down, Qt::AltModifier);
  EXPECT_TRUE(c->Focused());
  ASSERT_TRUE(c->DroppedDown());
  EXPECT_TRUE(combo->ListBox()->isVisible());
  demo.Key(Qt::Key_Up, Qt::AltModifier);
  EXPECT_TRUE(c->Focused());
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_FALSE(combo->ListBox()->isVisible());
  demo.Key(Qt::Key_Up, Qt::AltModifier);
  EXPECT_TRUE(c->DroppedDown());
  EXPECT_EQ(TCustomzbBarControl::ActiveBarControl(), demo.WindowOf(bar));  // no menu mode of the menu bar
}

// While an edit is edited, Alt with a key goes to the bars only when an item's shortcut or a menu
// accelerator answers it; Alt alone enters the menu bar; the release of an Alt that was pressed
// before the editing began goes nowhere.
TEST_F(BarEditItems, WhileEditingOnlyTheAltKeysOfTheBarsEndTheEditing) {
  auto* shortCut = demo.Manager->CreateItem<TzbBarButton>();
  shortCut->Name = "Markieren";
  shortCut->SetCaption("Markieren");
  shortCut->SetShortCut(static_cast<TShortCut>('W' | scAlt));
  int clicks = 0;
  shortCut->OnClick = [&](TzbBarItem&) { ++clicks; };
  demo.Toolbars[0]->ItemLinks().Add()->SetItem(shortCut);
  QApplication::processEvents();

  TzbBarEditControl* c = StartEditing("Suche");
  ASSERT_TRUE(c && c->Focused());
  demo.Key(Qt::Key_Q, Qt::AltModifier);  // no shortcut, no accelerator
  EXPECT_TRUE(c->Focused());
  EXPECT_EQ(demo.MenuOf("Datei1"), nullptr);
  c->Editor()->clear();
  demo.Key(Qt::Key_X);
  EXPECT_TRUE(c->Focused());
  EXPECT_EQ(c->Editor()->text(), QStringLiteral("x"));
  demo.Key(Qt::Key_W, Qt::AltModifier);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(c->Focused());

  demo.KeyPress(Qt::Key_Alt);
  c = StartEditing("Suche");
  ASSERT_TRUE(c->Focused());
  demo.KeyRelease(Qt::Key_Alt);
  EXPECT_TRUE(c->Focused());
  EXPECT_NE(TCustomzbBarControl::ActiveBarControl(), demo.WindowOf(demo.MainMenu));

  demo.Key(Qt::Key_Alt);
  EXPECT_FALSE(c->Focused());
  TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head, demo.WindowOf(demo.MainMenu));
  head->HideAll();
}

// Esc while the combo's list is open ends the editing as Esc does with the list closed: the list
// closes with it, the typed text is not kept and the combo stays selected.
TEST_F(BarEditItems, EscWithTheListOpenEndsTheEditing) {
  demo.Manager->AlwaysSaveText = true;
  combo->SetItemIndex(1);
  auto* c = dynamic_cast<TzbBarComboControl*>(StartEditing("Ansicht"));
  ASSERT_TRUE(c && c->Focused());
  int closed = 0;
  combo->OnCloseUp = [&](TzbBarItem&) { ++closed; };
  demo.Key(Qt::Key_F4);
  ASSERT_TRUE(c->DroppedDown());
  demo.Key(Qt::Key_D);
  EXPECT_EQ(c->Editor()->text(), QStringLiteral("d"));
  demo.Key(Qt::Key_Escape);
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_FALSE(combo->ListBox()->isVisible());
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(c->Focused());
  EXPECT_EQ(combo->Text(), "Baum");
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(demo.WindowOf(bar)->SelectedControl(), c);
}

// Esc together with Ctrl or Alt ends the editing as leaving it does: with AlwaysSaveText the typed
// text is kept. Esc alone never keeps it.
TEST_F(BarEditItems, EscWithCtrlOrAltKeepsTheTextUnderAlwaysSaveText) {
  const struct {
    Qt::KeyboardModifiers Modifiers;
    bool Always;
    const char* Kept;
  } cases[] = {{Qt::NoModifier, true, "alt"},
               {Qt::ControlModifier, true, "neu"},
               {Qt::AltModifier, true, "neu"},
               {Qt::ControlModifier, false, "alt"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.Modifiers.toInt() << " " << k.Always);
    demo.Manager->AlwaysSaveText = k.Always;
    edit->SetText("alt");
    TzbBarEditControl* c = StartEditing("Suche");
    ASSERT_TRUE(c && c->Focused());
    for (int key : {Qt::Key_N, Qt::Key_E, Qt::Key_U}) demo.Key(key);
    ASSERT_EQ(c->Editor()->text(), QStringLiteral("neu"));
    demo.Key(Qt::Key_Escape, k.Modifiers);
    EXPECT_FALSE(c->Focused());
    EXPECT_EQ(edit->Text(), k.Kept);
    if (TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl()) head->HideAll();
  }
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// A second click on the button of an open combo closes its list; the list marks its current
// entry with a focus rectangle also when the painter draws the rows.
TEST_F(BarEditItems, ASecondClickOnTheButtonClosesTheListWhichMarksItsCurrentEntry) {
  combo->SetItems({"Liste", "Baum", "Details", "Symbole"});
  QPoint button;
  TzbBarComboControl* c = OpenListByTheButton(button);
  ASSERT_TRUE(c && c->DroppedDown());
  QListWidget* list = combo->ListBox();
  ASSERT_TRUE(list && list->isVisible());

  const QPoint at = list->viewport()->mapTo(list->window(), list->visualItemRect(list->item(2)).center());
  QTest::mouseMove(list->window()->windowHandle(), at);
  ASSERT_EQ(list->currentRow(), 2);
  const QImage rows = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRect row = list->visualItemRect(list->item(2));
  // The dotted frame: every other pixel of the row's top edge inverted.
  int x = row.left();
  if ((x + row.top()) % 2 != 0) ++x;
  EXPECT_NE(rows.pixel(x, row.top()), rows.pixel(x + 1, row.top()));
  EXPECT_NE(rows.pixel(row.left(), row.top() + 1 + (row.left() + row.top() + 1) % 2),
            rows.pixel(row.left() + 1, row.top() + 1 + (row.left() + row.top() + 1) % 2));

  demo.Click(button);
  QApplication::processEvents();
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(closeUps, 1);
  EXPECT_EQ(combo->ItemIndex(), -1);  // closing by the button takes no entry
  // A third click opens it again.
  demo.Click(button);
  QApplication::processEvents();
  EXPECT_TRUE(c->DroppedDown());
}

// A double click on the button of the open list: the first click closes it, the second press opens
// it again.
TEST_F(BarEditItems, ADoubleClickOnTheButtonOfTheOpenListClosesAndOpensItAgain) {
  QPoint button;
  TzbBarComboControl* c = OpenListByTheButton(button);
  ASSERT_TRUE(c && c->DroppedDown());
  ASSERT_TRUE(c->Focused());  // being edited: the edit window is shown beside the button

  demo.DoubleClick(button);
  QApplication::processEvents();
  EXPECT_EQ(closeUps, 1);
  EXPECT_TRUE(c->DroppedDown());
  ASSERT_NE(combo->ListBox(), nullptr);
  EXPECT_TRUE(combo->ListBox()->isVisible());
}

}  // namespace
}  // namespace zyn
