// The bar and menu windows on the screen of the tests: the demo form with the main window's menu
// bar and five toolbars, driven by mouse and key input through its windows.

#include "BarDemoWindow.h"
#include "platform/PopupWindows.h"
#include "widgets/bars/BarDockControl.h"
#include "widgets/bars/BarEditItems.h"
#include "widgets/bars/BarHint.h"
#include "widgets/bars/BarItemControls.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarMRUListItem.h"
#include "widgets/bars/BarPopupMenu.h"
#include "widgets/bars/BarQuickControl.h"
#include "widgets/bars/BarUtils.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace zyn {
namespace {

using test::BarDemoWindow;

class BarWindows : public ::testing::Test, public BarDemoWindow {
 protected:
  TzbBarSubMenuControl* OpenProjekt() {
    ClickControl(*MenuBarEntry("Datei1"));
    return MenuOf("Datei1");
  }
  TzbBarItemControl* InMenu(const std::string& subItem, const std::string& item) {
    return ControlIn(MenuOf(subItem), item);
  }
  bool ChainClosed() const { return TCustomzbBarControl::ActiveBarControl() == nullptr; }
};

TEST_F(BarWindows, TheDemoFormShowsTheMenuBarAloneInTheFirstRowAndTheToolbarsInTheSecond) {
  TzbDockControl* top = Screen->Dock(dsTop);
  ASSERT_EQ(top->RowCount(), 2);
  EXPECT_EQ(top->CountInRow(0), 1);
  EXPECT_EQ(top->WindowAt(0, 0), WindowOf(MainMenu));
  EXPECT_EQ(top->CountInRow(1), 5);
  // The main menu bar fills its row; the client area starts below the docks.
  EXPECT_EQ(WindowOf(MainMenu)->Widget()->width(), Form.width());
  EXPECT_EQ(Client->y(), top->GetRowsSize());
  EXPECT_GT(Client->height(), 200);
  for (TzbBar* bar : Toolbars) EXPECT_EQ(top->RowOf(WindowOf(bar)), 1) << bar->Caption();
}

TEST_F(BarWindows, AClickOnAMenuEntryOpensItsMenuAtTheEntrysLowerLeftCorner) {
  TzbBarItemControl* entry = MenuBarEntry("Datei1");
  ASSERT_NE(entry, nullptr);
  TzbBarSubMenuControl* menu = OpenProjekt();
  ASSERT_NE(menu, nullptr);
  const TRect e = ScreenRectOf(*entry);
  const TRect m = menu->WindowRect();
  EXPECT_EQ(m.Left, e.Left);
  EXPECT_EQ(m.Top, e.Bottom);
  EXPECT_TRUE(menu->Widget()->isVisible());
  EXPECT_FALSE(menu->Widget()->hasFocus());
  EXPECT_TRUE(menu->Widget()->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(menu->Widget()->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_EQ(TCustomzbBarControl::ActiveBarControl(), menu);
  // The menu shows its entries one below the other, the first below the frame.
  TzbBarItemControl* neu = InMenu("Datei1", "Neu1");
  TzbBarItemControl* oeffnen = InMenu("Datei1", "ffnen1");
  ASSERT_TRUE(neu && oeffnen);
  EXPECT_LT(ScreenRectOf(*neu).Bottom, ScreenRectOf(*oeffnen).Top + 1);
  EXPECT_GE(ScreenRectOf(*neu).Top, m.Top);
}

TEST_F(BarWindows, ASubMenuOpensOnlyAfterTheMouseRestsOnItsEntry) {
  OpenProjekt();
  TzbBarItemControl* info = InMenu("Datei1", "Informationen1");
  ASSERT_NE(info, nullptr);
  MoveToControl(*info);
  EXPECT_EQ(MenuOf("Informationen1"), nullptr);  // not at once
  EXPECT_EQ(TzbBarSubItemControl::PendingControl(), info);
  ASSERT_TRUE(QTest::qWaitFor([&] { return MenuOf("Informationen1") != nullptr; }));
  TzbBarSubMenuControl* sub = MenuOf("Informationen1");
  // Beside its entry, moved up by the painter's overlap.
  const TRect e = ScreenRectOf(*info);
  EXPECT_EQ(sub->WindowRect().Left, e.Right);
  EXPECT_EQ(sub->WindowRect().Top, e.Top - Manager->PainterClass().GetSubMenuOverlap());
  EXPECT_EQ(TCustomzbBarControl::ActiveBarControl(), sub);
}

// A sub-item whose menu window is closing closes its own menu at once: no delayed close is left
// pending for a window that goes.
TEST_F(BarWindows, ASubItemInAClosingMenuClosesItsMenuAtOnce) {
  TzbBarSubMenuControl* projekt = OpenProjekt();
  ASSERT_NE(projekt, nullptr);
  TzbBarItemControl* nopen = InMenu("Datei1", "NOpen");
  ASSERT_NE(nopen, nullptr);
  ClickControl(*nopen);
  ASSERT_NE(MenuOf("NOpen"), nullptr);
  projekt->WhileClosing([&] { nopen->ControlInactivate(false); });
  EXPECT_EQ(MenuOf("NOpen"), nullptr);
  EXPECT_EQ(TzbBarSubItemControl::PendingControl(), nullptr);
  EXPECT_FALSE(nopen->Active);
  // Not closing: the close waits for the delay.
  ClickControl(*nopen);
  ASSERT_NE(MenuOf("NOpen"), nullptr);
  nopen->ControlInactivate(false);
  EXPECT_NE(MenuOf("NOpen"), nullptr);
  EXPECT_EQ(TzbBarSubItemControl::PendingControl(), nopen);
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
}

// A double click reaches sub-items (they open their menus) but not in design mode; in design mode
// it reaches every control.
TEST_F(BarWindows, DoubleClicksReachSubItemsOutsideDesignModeAndEveryControlInIt) {
  TzbBarItemControl* entry = MenuBarEntry("Datei1");
  TzbBarItemControl* button = ControlIn(WindowOf(Toolbars[0]), "Projektdaten1");
  ASSERT_TRUE(entry && button);
  EXPECT_TRUE(entry->WantsDoubleClick());
  EXPECT_FALSE(button->WantsDoubleClick());
  Manager->Designing = true;
  EXPECT_FALSE(entry->WantsDoubleClick());
  EXPECT_TRUE(button->WantsDoubleClick());
  Manager->Designing = false;
}

TEST_F(BarWindows, MovingToAnotherSubItemWithinTheDelayOpensOnlyThatOne) {
  OpenProjekt();
  TzbBarItemControl* nopen = InMenu("Datei1", "NOpen");
  TzbBarItemControl* info = InMenu("Datei1", "Informationen1");
  MoveToControl(*nopen);
  MoveToControl(*info);
  ASSERT_TRUE(QTest::qWaitFor([&] { return MenuOf("Informationen1") != nullptr; }));
  // The one delayed open has run: nothing is pending that could still open the other.
  EXPECT_EQ(TzbBarSubItemControl::PendingControl(), nullptr);
  EXPECT_EQ(MenuOf("NOpen"), nullptr);
  EXPECT_NE(MenuOf("Informationen1"), nullptr);
}

TEST_F(BarWindows, ASubMenuReachedOverAnotherEntryStaysOpenAndItsEntryIsSelectedAgain) {
  OpenProjekt();
  TzbBarSubMenuControl* projekt = MenuOf("Datei1");
  TzbBarItemControl* nopen = InMenu("Datei1", "NOpen");
  MoveToControl(*nopen);
  ASSERT_TRUE(QTest::qWaitFor([&] { return MenuOf("NOpen") != nullptr; }));
  TzbBarSubMenuControl* sub = MenuOf("NOpen");
  // On its way the pointer crosses the entry above (the owner's close is pending) and a sub-item
  // (its open is pending), then enters the sub-menu.
  MoveToControl(*InMenu("Datei1", "ffnen1"));
  MoveToControl(*InMenu("Datei1", "Informationen1"));
  EXPECT_NE(TzbBarSubItemControl::PendingControl(), nullptr);
  MoveToControl(*ControlIn(sub, "Zuletzt1"));
  EXPECT_EQ(TzbBarSubItemControl::PendingControl(), nullptr);
  EXPECT_EQ(projekt->SelectedControl(), nopen);
  // Nothing is pending any more, so the menus stay as they are.
  QApplication::processEvents();
  EXPECT_EQ(TzbBarSubItemControl::PendingControl(), nullptr);
  EXPECT_EQ(MenuOf("NOpen"), sub);
  EXPECT_EQ(MenuOf("Informationen1"), nullptr);
  EXPECT_EQ(projekt->SelectedControl(), nopen);
  EXPECT_EQ(sub->SelectedControl(), ControlIn(sub, "Zuletzt1"));
  EXPECT_EQ(TCustomzbBarControl::ActiveBarControl(), sub);
  // Back on another entry of the parent, the sub-menu closes after the delay.
  MoveToControl(*InMenu("Datei1", "Neu1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return MenuOf("NOpen") == nullptr; }));
  EXPECT_EQ(projekt->SelectedControl(), InMenu("Datei1", "Neu1"));
}

TEST_F(BarWindows, ReleasingTheButtonOnAMenuEntryClosesTheChainThenFiresTheClicks) {
  OpenProjekt();
  TzbBarItemControl* neu = InMenu("Datei1", "Neu1");
  ASSERT_NE(neu, nullptr);
  const QPoint at = CenterOf(*neu);
  Move(at);
  Press(at);
  EXPECT_NE(MenuOf("Datei1"), nullptr);
  Events.clear();
  Release(at);
  EXPECT_EQ(MenuOf("Datei1"), nullptr);
  EXPECT_TRUE(ChainClosed());
  EXPECT_EQ(Events, (std::vector<std::string>{"OnClickItem:Neu1", "OnClick:Neu1"}));
  // The menu bar left menu mode: its entry is no longer selected.
  EXPECT_EQ(WindowOf(MainMenu)->SelectedControl(), nullptr);
  EXPECT_EQ(TzbBarControl::MenuModeBar(), nullptr);
}

TEST_F(BarWindows, AClickInANestedMenuClosesTheWholeChain) {
  OpenProjekt();
  ClickControl(*InMenu("Datei1", "Informationen1"));  // a click opens at once
  ASSERT_NE(MenuOf("Informationen1"), nullptr);
  Events.clear();
  TzbBarItemControl* kunde = InMenu("Informationen1", "Kundendaten1");
  ASSERT_NE(kunde, nullptr);
  ClickControl(*kunde);
  EXPECT_EQ(MenuOf("Informationen1"), nullptr);
  EXPECT_EQ(MenuOf("Datei1"), nullptr);
  EXPECT_TRUE(ChainClosed());
  ASSERT_GE(Events.size(), 2u);
  EXPECT_EQ(Events[Events.size() - 2], "OnClickItem:Kundendaten1");
  EXPECT_EQ(Events.back(), "OnClick:Kundendaten1");
}

TEST_F(BarWindows, AClickOutsideTheOpenMenusClosesThem) {
  OpenProjekt();
  ClickControl(*InMenu("Datei1", "Informationen1"));
  ASSERT_NE(MenuOf("Informationen1"), nullptr);
  Events.clear();
  Click(Client->mapToGlobal(QPoint(300, 200)));
  EXPECT_EQ(MenuOf("Informationen1"), nullptr);
  EXPECT_EQ(MenuOf("Datei1"), nullptr);
  EXPECT_TRUE(ChainClosed());
  EXPECT_TRUE(Events.empty());
}

TEST_F(BarWindows, ClickingTheOpenEntryAgainClosesItsMenu) {
  OpenProjekt();
  ASSERT_NE(MenuOf("Datei1"), nullptr);
  ClickControl(*MenuBarEntry("Datei1"));
  EXPECT_EQ(MenuOf("Datei1"), nullptr);
  EXPECT_TRUE(ChainClosed());
}

// A right or middle button pressed in an open menu and released over a button of another bar is
// not swallowed: it is delivered (to the window of the press, as the platform delivers it, which
// hands it to the bar under the pointer). The menu stays open.
TEST_F(BarWindows, ARightOrMiddleReleaseOverAnotherBarsButtonIsDelivered) {
  struct TReleaseCounter : QObject {
    int Count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::MouseButtonRelease) ++Count;
      return false;
    }
  } releases;
  TzbBarControl* toolbar = WindowOf(Toolbars[3]);  // "Hilfe", right of the menu
  toolbar->Widget()->installEventFilter(&releases);
  OpenProjekt();
  TzbBarSubMenuControl* menu = MenuOf("Datei1");
  ASSERT_NE(menu, nullptr);
  menu->Widget()->installEventFilter(&releases);
  const QPoint inMenu = CenterOf(*InMenu("Datei1", "Neu1"));
  const QPoint onButton = CenterOf(*ControlIn(toolbar, "Inhalt1"));
  ASSERT_FALSE(PtInRect(menu->WindowRect(), FromQPoint(onButton)));
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    SCOPED_TRACE(button);
    const int before = releases.Count;
    Press(inMenu, button);
    Release(onButton, button);
    EXPECT_EQ(releases.Count, before + 1);
    EXPECT_EQ(MenuOf("Datei1"), menu);
  }
}

TEST_F(BarWindows, DisabledEntriesIgnoreClicksAndTheMenuStaysOpen) {
  OpenProjekt();
  TzbBarItemControl* speichern = InMenu("Datei1", "Speichern1");
  ASSERT_NE(speichern, nullptr);
  Events.clear();
  ClickControl(*speichern);
  EXPECT_NE(MenuOf("Datei1"), nullptr);
  EXPECT_TRUE(Events.empty());
  // A disabled toolbar button neither fires.
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
  ASSERT_TRUE(ChainClosed());
  TzbBarItemControl* onBar = ControlIn(WindowOf(Toolbars[0]), "Speichern1");
  ASSERT_NE(onBar, nullptr);
  ClickControl(*onBar);
  EXPECT_TRUE(Events.empty());
}

TEST_F(BarWindows, AltAloneSelectsTheFirstMenuEntryWithoutOpeningIt) {
  Key(Qt::Key_Alt);
  TzbBarControl* bar = WindowOf(MainMenu);
  EXPECT_EQ(TzbBarControl::MenuModeBar(), bar);
  EXPECT_EQ(bar->SelectedControl(), MenuBarEntry("Datei1"));
  EXPECT_EQ(MenuOf("Datei1"), nullptr);
  // Right moves the selection only; Down opens the selected entry's menu.
  Key(Qt::Key_Right);
  EXPECT_EQ(bar->SelectedControl(), MenuBarEntry("Bearbeiten1"));
  EXPECT_EQ(MenuOf("Bearbeiten1"), nullptr);
  Key(Qt::Key_Down);
  ASSERT_NE(MenuOf("Bearbeiten1"), nullptr);
  EXPECT_EQ(MenuOf("Bearbeiten1")->SelectedControl(), InMenu("Bearbeiten1", "Steuermodule1"));
  // Alt again leaves menu mode.
  Key(Qt::Key_Alt);
  EXPECT_TRUE(ChainClosed());
  EXPECT_EQ(MenuOf("Bearbeiten1"), nullptr);
}

TEST_F(BarWindows, AltThenAnotherKeyDoesNotEnterMenuMode) {
  KeyPress(Qt::Key_Alt);
  KeyPress(Qt::Key_Shift, Qt::AltModifier);
  KeyRelease(Qt::Key_Shift, Qt::AltModifier);
  KeyRelease(Qt::Key_Alt);
  EXPECT_EQ(TzbBarControl::MenuModeBar(), nullptr);
}

// Alt alone means that nothing else is down when it goes up: neither a key held from before nor a
// mouse button.
TEST_F(BarWindows, AltGoingUpWhileAKeyOrAButtonIsDownDoesNotEnterMenuMode) {
  KeyPress(Qt::Key_A);
  KeyPress(Qt::Key_Alt);
  KeyRelease(Qt::Key_Alt);
  EXPECT_EQ(TzbBarControl::MenuModeBar(), nullptr);
  KeyRelease(Qt::Key_A);
  const QPoint inClient = Client->mapTo(&Form, Client->rect().center());
  QTest::mousePress(Form.windowHandle(), Qt::LeftButton, Qt::NoModifier, inClient);
  KeyPress(Qt::Key_Alt);
  KeyRelease(Qt::Key_Alt);
  EXPECT_EQ(TzbBarControl::MenuModeBar(), nullptr);
  QTest::mouseRelease(Form.windowHandle(), Qt::LeftButton, Qt::NoModifier, inClient);
  // With everything up again, Alt alone enters menu mode.
  Key(Qt::Key_Alt);
  EXPECT_EQ(TzbBarControl::MenuModeBar(), WindowOf(MainMenu));
  Key(Qt::Key_Escape);
  EXPECT_TRUE(ChainClosed());
}

TEST_F(BarWindows, F10EntersMenuModeWhenTheManagerAllowsIt) {
  Manager->UseF10ForMenu = false;
  Key(Qt::Key_F10);
  EXPECT_EQ(TzbBarControl::MenuModeBar(), nullptr);
  Manager->UseF10ForMenu = true;
  Key(Qt::Key_F10);
  EXPECT_EQ(TzbBarControl::MenuModeBar(), WindowOf(MainMenu));
  Key(Qt::Key_Escape);
  EXPECT_TRUE(ChainClosed());
}

TEST_F(BarWindows, AltAndALetterOpensThatMenuWithItsFirstEntrySelected) {
  Key(Qt::Key_K, Qt::AltModifier);
  TzbBarSubMenuControl* menu = MenuOf("Bearbeiten1");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->SelectedControl(), InMenu("Bearbeiten1", "Steuermodule1"));
  EXPECT_EQ(WindowOf(MainMenu)->SelectedControl(), MenuBarEntry("Bearbeiten1"));
  // A letter in the open menu runs its entry ("&Neu..." is not here; "Module" has no accelerator,
  // "Tagesuhren" neither): Down and Enter run the selected one.
  Events.clear();
  Key(Qt::Key_Down);
  Key(Qt::Key_Return);
  EXPECT_TRUE(ChainClosed());
  ASSERT_FALSE(Events.empty());
  EXPECT_EQ(Events.back(), "OnClick:Displaybearbeiten");
}

TEST_F(BarWindows, AnAcceleratorLetterInsideAMenuRunsItsUniqueEntry) {
  Key(Qt::Key_P, Qt::AltModifier);
  ASSERT_NE(MenuOf("Datei1"), nullptr);
  Events.clear();
  Key(Qt::Key_B);  // "&Beenden"
  EXPECT_TRUE(ChainClosed());
  ASSERT_FALSE(Events.empty());
  EXPECT_EQ(Events.back(), "OnClick:Beenden1");
}

TEST_F(BarWindows, EscClosesOnlyTheInnermostMenu) {
  OpenProjekt();
  ClickControl(*InMenu("Datei1", "Informationen1"));
  ASSERT_NE(MenuOf("Informationen1"), nullptr);
  Key(Qt::Key_Escape);
  EXPECT_EQ(MenuOf("Informationen1"), nullptr);
  ASSERT_NE(MenuOf("Datei1"), nullptr);
  EXPECT_EQ(TCustomzbBarControl::ActiveBarControl(), MenuOf("Datei1"));
  Key(Qt::Key_Escape);
  EXPECT_EQ(MenuOf("Datei1"), nullptr);
  // The menu bar stays in menu mode with its entry selected; a third Esc leaves it.
  EXPECT_EQ(TzbBarControl::MenuModeBar(), WindowOf(MainMenu));
  EXPECT_EQ(WindowOf(MainMenu)->SelectedControl(), MenuBarEntry("Datei1"));
  Key(Qt::Key_Escape);
  EXPECT_TRUE(ChainClosed());
}

TEST_F(BarWindows, LeftAndRightInAMenuOpenTheNeighbouringMenus) {
  OpenProjekt();
  Key(Qt::Key_Right);
  EXPECT_EQ(MenuOf("Datei1"), nullptr);
  ASSERT_NE(MenuOf("Bearbeiten1"), nullptr);
  Key(Qt::Key_Left);
  EXPECT_EQ(MenuOf("Bearbeiten1"), nullptr);
  ASSERT_NE(MenuOf("Datei1"), nullptr);
  // Left from the first entry wraps to the last one.
  Key(Qt::Key_Left);
  EXPECT_NE(MenuOf("Hilfe1"), nullptr);
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
  EXPECT_TRUE(ChainClosed());
}

TEST_F(BarWindows, HoveringTheMenuBarWhileAMenuIsOpenSwitchesMenusAtOnce) {
  OpenProjekt();
  MoveToControl(*MenuBarEntry("Steuermodul1"));
  EXPECT_EQ(MenuOf("Datei1"), nullptr);
  EXPECT_NE(MenuOf("Steuermodul1"), nullptr);
}

TEST_F(BarWindows, ShortcutsRunTheirItemsWithoutMenus) {
  Events.clear();
  Key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Events, (std::vector<std::string>{"OnClickItem:Neu1", "OnClick:Neu1"}));
  Events.clear();
  Key(Qt::Key_S, Qt::ControlModifier);  // disabled
  EXPECT_TRUE(Events.empty());
}

TEST_F(BarWindows, AToolbarButtonFiresOnReleaseOverIt) {
  TzbBarItemControl* neu = ControlIn(WindowOf(Toolbars[0]), "Neu1");
  ASSERT_NE(neu, nullptr);
  Events.clear();
  Press(CenterOf(*neu));
  EXPECT_TRUE(neu->Pressed);
  Release(CenterOf(*neu));
  EXPECT_EQ(Events, (std::vector<std::string>{"OnClickItem:Neu1", "OnClick:Neu1"}));
  EXPECT_TRUE(ChainClosed());
  // Released elsewhere: nothing runs.
  Events.clear();
  Press(CenterOf(*neu));
  Move(Client->mapToGlobal(QPoint(200, 200)));
  Release(Client->mapToGlobal(QPoint(200, 200)));
  EXPECT_TRUE(Events.empty());
  EXPECT_TRUE(ChainClosed());
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// The open "&Projekt" menu of the demo form as the XP painter draws it: frame, image column,
// glyphs, captions, shortcut texts, the separators, the disabled entries and the arrows of the two
// sub-menus. Recipe: produced by this test with ZYN_UPDATE_GOLDEN=1 on the offscreen platform with
// the DejaVu Sans font of the build machine and reviewed by eye (see data/README.md).
TEST_F(BarWindows, AnOpenMenuLooksAsTheXPPainterDrawsIt) {
  TzbBarSubMenuControl* menu = OpenProjekt();
  ASSERT_NE(menu, nullptr);
  menu->Invalidate();
  menu->Flush();
  test::CompareWithGolden(menu->Buffer(), QStringLiteral("xp_open_menu"));
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

class LongMenu : public BarWindows {
 protected:
  void SetUp() override { AddLongMenu(); }
};

TEST_F(LongMenu, AMenuHigherThanTheScreenStaysInTheWorkAreaAndScrolls) {
  ClickControl(*MenuBarEntry("Lang"));
  TzbBarSubMenuControl* menu = MenuOf("Lang");
  ASSERT_NE(menu, nullptr);
  const TRect area = MonitorWorkArea(menu->WindowRect().TopLeft());
  EXPECT_LE(menu->WindowRect().Bottom, area.Bottom);
  EXPECT_FALSE(menu->UpArrowShown());
  ASSERT_TRUE(menu->DownArrowShown());
  EXPECT_EQ(ControlIn(menu, "Eintrag59")->Link().ItemRect, TRect{});
  // Resting on the down arrow scrolls one entry per tick.
  const TRect down = menu->DownArrowRect();
  const TPoint at = menu->ClientToScreen(Point(down.Left + 20, down.Top + down.Height() / 2));
  Move(QPoint(at.X, at.Y));
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->TopIndex() >= 2; }));
  EXPECT_TRUE(menu->UpArrowShown());
  // The pointer leaving the menu stops the scrolling at once.
  QCursor::setPos(Client->mapToGlobal(QPoint(500, 300)));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(menu->Widget(), &leave);
  EXPECT_FALSE(menu->Scrolling());
  // A pointer that leaves the arrow unannounced stops it on the next tick, where it was: the menu
  // does not run on to its end.
  Move(QPoint(at.X, at.Y));
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->Scrolling(); }));
  QCursor::setPos(Client->mapToGlobal(QPoint(500, 300)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->Scrolling(); }));
  EXPECT_TRUE(menu->DownArrowShown());
  Move(Client->mapToGlobal(QPoint(500, 300)));
  // End selects the last entry and scrolls it into view.
  Key(Qt::Key_End);
  TzbBarItemControl* last = ControlIn(menu, "Eintrag59");
  EXPECT_EQ(menu->SelectedControl(), last);
  EXPECT_FALSE(IsRectEmpty(last->Link().ItemRect));
  EXPECT_FALSE(menu->DownArrowShown());
  Key(Qt::Key_Home);
  EXPECT_EQ(menu->TopIndex(), 0);
  EXPECT_FALSE(IsRectEmpty(ControlIn(menu, "Eintrag0")->Link().ItemRect));
  // The keyboard's selection stays in view, and a press on an entry takes effect.
  QApplication::processEvents();
  EXPECT_EQ(menu->TopIndex(), 0);
  Events.clear();
  ClickControl(*ControlIn(menu, "Eintrag1"));
  EXPECT_EQ(Events, (std::vector<std::string>{"OnClickItem:Eintrag1", "OnClick:Eintrag1"}));
}

// A personalized menu that still is too high for the screen: its down arrow ends above the expand
// button, which stays reachable below it.
TEST_F(LongMenu, ThePersonalizedMenusDownArrowEndsAboveItsExpandButton) {
  Manager->MenusShowRecentItemsFirst = true;
  TCustomzbBarControl::MenusExpanded() = false;
  TzbBarItemLinks& links = SubItemLinksOf(*Item("Lang"))[0];
  for (int i = 0; i < links.Count(); ++i) links.Items(i)->UseCount = 0;
  for (int n = 0; n < 10; ++n)  // all but the last two entries are used
    for (int i = 0; i < links.Count() - 2; ++i) links.Items(i)->UseLink(true);
  ClickControl(*MenuBarEntry("Lang"));
  TzbBarSubMenuControl* menu = MenuOf("Lang");
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->ShowsExpandButton());
  ASSERT_TRUE(menu->DownArrowShown());
  const TRect expand = menu->ExpandButtonRect();
  EXPECT_LE(menu->DownArrowRect().Bottom, expand.Top);
  EXPECT_GT(menu->DownArrowRect().Bottom, menu->DownArrowRect().Top);
  // A click on the expand button expands the menu (the arrow does not take it).
  const TPoint at = menu->ClientToScreen(Point((expand.Left + expand.Right) / 2, (expand.Top + expand.Bottom) / 2));
  Click(QPoint(at.X, at.Y));
  EXPECT_FALSE(menu->ShowsExpandButton());
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

TEST_F(BarWindows, CtrlTabMovesMenuModeToTheNextBar) {
  Key(Qt::Key_Alt);
  ASSERT_EQ(TzbBarControl::MenuModeBar(), WindowOf(MainMenu));
  Key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(TzbBarControl::MenuModeBar(), WindowOf(Toolbars[0]));
  EXPECT_EQ(WindowOf(Toolbars[0])->SelectedControl(), ControlIn(WindowOf(Toolbars[0]), "Neu1"));
  EXPECT_EQ(WindowOf(MainMenu)->SelectedControl(), nullptr);
  // Enter runs the selected toolbar button.
  Events.clear();
  Key(Qt::Key_Return);
  EXPECT_EQ(Events, (std::vector<std::string>{"OnClickItem:Neu1", "OnClick:Neu1"}));
  EXPECT_TRUE(ChainClosed());
}

TEST(BarScreenLifetime, AManagerDestroyedBeforeItsScreenLeavesNothingBehind) {
  BarDemoWindow demo;
  demo.ClickControl(*demo.MenuBarEntry("Datei1"));
  ASSERT_NE(demo.MenuOf("Datei1"), nullptr);
  demo.Manager.reset();
  EXPECT_EQ(TCustomzbBarControl::ActiveBarControl(), nullptr);
  demo.Key(Qt::Key_Alt);  // the input filter no longer reaches the manager
  demo.Click(demo.Form.mapToGlobal(QPoint(100, 100)));
  demo.Screen.reset();
  QApplication::processEvents();
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

TEST_F(BarWindows, TheRecentFilesListShowsItsEntriesInPlaceAndReportsTheClickedOne) {
  OpenProjekt();
  ClickControl(*InMenu("Datei1", "NOpen"));
  TzbBarSubMenuControl* menu = MenuOf("NOpen");
  ASSERT_NE(menu, nullptr);
  // Two entries, then the plain button; the list's own link takes no place.
  std::vector<TzbBarItemLink*> laidOut;
  for (TzbBarItemLink* link : menu->ItemLinks().ShownLinks())
    if (!IsRectEmpty(link->ItemRect)) laidOut.push_back(link);
  ASSERT_EQ(laidOut.size(), 3u);
  EXPECT_EQ(laidOut[2]->Item()->Name, "Zuletzt1");
  auto* mru = static_cast<TzbBarMRUListItem*>(Item("MRU"));
  Events.clear();
  ClickControl(*laidOut[1]->Control());
  EXPECT_TRUE(ChainClosed());
  EXPECT_EQ(mru->ItemIndex, 1);
  ASSERT_FALSE(Events.empty());
  EXPECT_EQ(Events.back(), "OnClick:MRU");
  // Closing the menu took the entries out again.
  EXPECT_EQ(SubItemLinksOf(*Item("NOpen"))->Count(), 2);
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// While the list's entries stand in its place, the list's own link is out of the menu's links: it
// answers no accelerator. Closed, the menu has it back at its place, its recent place too.
TEST_F(BarWindows, AnExpandedListAnswersNoAcceleratorAndComesBackWhenTheMenuCloses) {
  auto* mru = static_cast<TzbBarMRUListItem*>(Item("MRU"));
  mru->SetCaption("&Liste");
  TzbBarItemLinks& links = *SubItemLinksOf(*Item("NOpen"));
  TzbBarItemLink* own = links.Items(0);
  ASSERT_EQ(own->Item(), mru);
  links.Items(1)->UseLink(true);  // "Zuletzt1" first in the recent list
  const std::vector<TzbBarItemLink*> recent = links.RecentList();
  OpenProjekt();
  ClickControl(*InMenu("Datei1", "NOpen"));
  TzbBarSubMenuControl* menu = MenuOf("NOpen");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(links.IndexOf(own), -1);
  EXPECT_EQ(links.FindAccelerator('L', 0, nullptr), nullptr);
  Events.clear();
  Key(Qt::Key_L);
  EXPECT_TRUE(Events.empty());
  EXPECT_EQ(MenuOf("NOpen"), menu);
  EXPECT_EQ(mru->ItemIndex, -1);
  // The entries still run.
  Key(Qt::Key_2);
  EXPECT_EQ(mru->ItemIndex, 1);
  EXPECT_TRUE(ChainClosed());
  ASSERT_EQ(links.Count(), 2);
  EXPECT_EQ(links.Items(0), own);
  EXPECT_EQ(links.RecentList(), recent);
  // The list freed while its entries stand in its place takes its link along (the menu closes
  // without reading it).
  OpenProjekt();
  ClickControl(*InMenu("Datei1", "NOpen"));
  ASSERT_NE(MenuOf("NOpen"), nullptr);
  Manager->FreeItem(mru);
  QApplication::processEvents();
  ASSERT_NE(TCustomzbBarControl::ActiveBarControl(), nullptr);
  TCustomzbBarControl::ActiveBarControl()->HideAll();
  EXPECT_EQ(MenuOf("NOpen"), nullptr);
  for (int i = 0; i < links.Count(); ++i) EXPECT_NE(links.Items(i)->Item()->Name, "MRU");
  EXPECT_EQ(links.Items(links.Count() - 1)->Item()->Name, "Zuletzt1");
}

// A right or middle click outside the open menus closes them and goes nowhere: the widget under the
// pointer gets neither the press (no paste) nor the release nor a context menu. Over a button of
// another bar the press is delivered to that bar's window.
TEST_F(BarWindows, ARightOrMiddleClickOutsideTheOpenMenusClosesThemAndIsSwallowed) {
  struct TButtonCounter : QObject {
    int Presses = 0, Releases = 0, ContextMenus = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      Presses += e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
      Releases += e->type() == QEvent::MouseButtonRelease;
      ContextMenus += e->type() == QEvent::ContextMenu;
      return false;
    }
  } underPointer, onToolbar;
  const QPoint outside = Client->mapToGlobal(QPoint(300, 200));
  QWidget* widget = QApplication::widgetAt(outside);
  ASSERT_TRUE(widget && (widget == Client || Client->isAncestorOf(widget)));
  widget->installEventFilter(&underPointer);
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    SCOPED_TRACE(button);
    OpenProjekt();
    ASSERT_NE(MenuOf("Datei1"), nullptr);
    Click(outside, button);
    EXPECT_EQ(MenuOf("Datei1"), nullptr);
    EXPECT_TRUE(ChainClosed());
    EXPECT_EQ(underPointer.Presses, 0);
    EXPECT_EQ(underPointer.Releases, 0);
    EXPECT_EQ(underPointer.ContextMenus, 0);
  }
  // With the menus closed the widget gets its clicks again.
  Click(outside, Qt::MiddleButton);
  EXPECT_EQ(underPointer.Presses, 1);
  EXPECT_EQ(underPointer.Releases, 1);
  TzbBarControl* toolbar = WindowOf(Toolbars[3]);  // "Hilfe", right of the menu
  toolbar->Widget()->installEventFilter(&onToolbar);
  const QPoint onButton = CenterOf(*ControlIn(toolbar, "Inhalt1"));
  OpenProjekt();
  ASSERT_NE(MenuOf("Datei1"), nullptr);
  Press(onButton, Qt::RightButton);
  EXPECT_EQ(MenuOf("Datei1"), nullptr);
  EXPECT_EQ(onToolbar.Presses, 1);
  Release(onButton, Qt::RightButton);
  EXPECT_EQ(onToolbar.Releases, 1);
  // The toolbar took the click: its list of toolbars is open.
  ASSERT_NE(Screen->ToolbarsPopupLinks(), nullptr);
  EXPECT_EQ(TCustomzbBarControl::ActiveBarControl(), Screen->ToolbarsPopupLinks()->BarControl());
  Key(Qt::Key_Escape);
  EXPECT_TRUE(ChainClosed());
}

// A right press that closes the open menus on the empty part of a toolbar, on its grip or on a dock
// goes to that bar window or dock: the list of toolbars opens at the pointer.
TEST_F(BarWindows, ARightPressOutsideTheOpenMenusOnAToolbarOrADockOpensTheListOfToolbars) {
  TzbDockControl* top = Screen->Dock(dsTop);
  TzbBarControl* last = top->WindowAt(1, top->CountInRow(1) - 1);
  const QRect lastBox(last->Widget()->mapToGlobal(QPoint(0, 0)), last->Widget()->size());
  const QPoint onDock(lastBox.right() + 20, lastBox.center().y());
  ASSERT_EQ(QApplication::widgetAt(onDock), top->Widget());
  TzbBarControl* toolbar = WindowOf(Toolbars[4]);  // clear of the open menu
  const QPoint onGrip = GripOf(Toolbars[4]);
  ASSERT_EQ(TCustomzbBarControl::AtScreenPoint(FromQPoint(onGrip)), toolbar);
  ASSERT_EQ(toolbar->ControlAt(toolbar->ScreenToClient(FromQPoint(onGrip))), nullptr);
  for (const QPoint& at : {onGrip, onDock}) {
    SCOPED_TRACE(at == onGrip ? "grip" : "dock");
    OpenProjekt();
    ASSERT_NE(MenuOf("Datei1"), nullptr);
    ASSERT_FALSE(PtInRect(MenuOf("Datei1")->WindowRect(), FromQPoint(at)));
    Click(at, Qt::RightButton);
    EXPECT_EQ(MenuOf("Datei1"), nullptr);
    ASSERT_NE(Screen->ToolbarsPopupLinks(), nullptr);
    EXPECT_EQ(TCustomzbBarControl::ActiveBarControl(), Screen->ToolbarsPopupLinks()->BarControl());
    Key(Qt::Key_Escape);
    EXPECT_TRUE(ChainClosed());
  }
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// Laid out anew (an entry's caption changed meanwhile), a menu outside customizing loses its
// selection with its old controls and stays open; the arrows start again at the first entry.
TEST_F(BarWindows, ARebuildOutsideCustomizingDropsTheSelection) {
  TzbBarSubMenuControl* menu = OpenProjekt();
  ASSERT_NE(menu, nullptr);
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  ASSERT_NE(menu->SelectedControl(), nullptr);
  Item("Transfer")->SetCaption("Senden");
  QApplication::processEvents();
  ASSERT_EQ(MenuOf("Datei1"), menu);
  EXPECT_EQ(menu->SelectedControl(), nullptr);
  Key(Qt::Key_Down);
  EXPECT_EQ(menu->SelectedControl(), InMenu("Datei1", "Neu1"));
  while (TCustomzbBarControl::ActiveBarControl()) Key(Qt::Key_Escape);
}

class PersonalizedMenus : public BarWindows {
 protected:
  void SetUp() override { UseFirstTwoEntriesOf("Bearbeiten1"); }
};

TEST_F(PersonalizedMenus, AMenuShowsItsRecentlyUsedEntriesUntilItIsExpanded) {
  ClickControl(*MenuBarEntry("Bearbeiten1"));
  TzbBarSubMenuControl* menu = MenuOf("Bearbeiten1");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->ItemLinks().ShownLinks().size(), 2u);
  ASSERT_TRUE(menu->ShowsExpandButton());
  const TRect button = menu->ExpandButtonRect();
  ASSERT_FALSE(IsRectEmpty(button));
  const int heightBefore = menu->WindowRect().Height();
  const TPoint at = menu->ClientToScreen(Point((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2));
  Click(QPoint(at.X, at.Y));
  EXPECT_EQ(menu->ItemLinks().ShownLinks().size(), menu->ItemLinks().VisibleLinks().size());
  EXPECT_FALSE(menu->ShowsExpandButton());
  EXPECT_GT(menu->WindowRect().Height(), heightBefore);
  // The rarely used entries are marked as such; the used ones are not.
  EXPECT_FALSE(ControlIn(menu, "Steuermodule1")->NonRecent);
  EXPECT_TRUE(ControlIn(menu, "Merker1")->NonRecent);
  EXPECT_TRUE(TCustomzbBarControl::MenusExpanded());
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
}

TEST_F(PersonalizedMenus, RestingOnTheExpandButtonExpandsTheMenu) {
  ClickControl(*MenuBarEntry("Bearbeiten1"));
  TzbBarSubMenuControl* menu = MenuOf("Bearbeiten1");
  ASSERT_TRUE(menu && menu->ShowsExpandButton());
  const TRect button = menu->ExpandButtonRect();
  const TPoint at = menu->ClientToScreen(Point((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2));
  Move(QPoint(at.X, at.Y));
  EXPECT_TRUE(menu->ExpandButtonHot());
  EXPECT_TRUE(menu->ShowsExpandButton());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->ShowsExpandButton(); }));
  EXPECT_EQ(menu->ItemLinks().ShownLinks().size(), menu->ItemLinks().VisibleLinks().size());
}

TEST_F(PersonalizedMenus, AnExpandedMenuSetsItsLessUsedBlockApartWithALine) {
  Manager->SetStyle(bmsEnhanced);  // the Standard painter's decoration (personalized menus need more than bmsStandard)
  Key(Qt::Key_K, Qt::AltModifier);
  TzbBarSubMenuControl* menu = MenuOf("Bearbeiten1");
  ASSERT_TRUE(menu && menu->ShowsExpandButton());
  Key(Qt::Key_Down, Qt::ControlModifier);
  ASSERT_FALSE(menu->ShowsExpandButton());
  const auto& shown = menu->ItemLinks().ShownLinks();
  const TzbBarItemLink* firstLess = nullptr;
  const TzbBarItemLink* before = nullptr;
  for (const TzbBarItemLink* link : shown) {
    if (link->Control() && link->Control()->NonRecent) {
      firstLess = link;
      break;
    }
    before = link;
  }
  ASSERT_TRUE(firstLess && before);
  const int separator = firstLess->GetBeginGroup() ? Manager->PainterClass().GetMenuSeparatorHeight() : 0;
  // One pixel lower than the entries would stand without the block border ...
  EXPECT_EQ(firstLess->ItemRect.Top, before->ItemRect.Bottom + separator + 1);
  // ... where a shadow line runs across the entry's width.
  const QImage img = menu->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const TRect r = firstLess->ItemRect;
  const TPoint lineLeft = menu->ClientToScreen(Point(r.Left + 2, r.Top - separator - 1));
  const TPoint lineMid = menu->ClientToScreen(Point((r.Left + r.Right) / 2, r.Top - separator - 1));
  const QRgb shadow = ToQColor(clBtnShadow).rgb();
  EXPECT_EQ(img.pixel(menu->Widget()->mapFromGlobal(QPoint(lineLeft.X, lineLeft.Y))), shadow);
  EXPECT_EQ(img.pixel(menu->Widget()->mapFromGlobal(QPoint(lineMid.X, lineMid.Y))), shadow);
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
}

TEST_F(PersonalizedMenus, CtrlDownExpandsTheMenu) {
  Key(Qt::Key_K, Qt::AltModifier);
  TzbBarSubMenuControl* menu = MenuOf("Bearbeiten1");
  ASSERT_TRUE(menu && menu->ShowsExpandButton());
  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_FALSE(menu->ShowsExpandButton());
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

TEST_F(BarWindows, MenusCloseWhenTheApplicationLosesTheActivation) {
  OpenProjekt();
  ASSERT_NE(MenuOf("Datei1"), nullptr);
  // With the pointer on the open menu the activation went to that menu (a window manager whose
  // focus follows the pointer): the menus stay.
  const TRect menu = MenuOf("Datei1")->WindowRect();
  QCursor::setPos(menu.Left + menu.Width() / 2, menu.Top + menu.Height() / 2);
  emit static_cast<QGuiApplication*>(QCoreApplication::instance())->applicationStateChanged(Qt::ApplicationInactive);
  ASSERT_NE(MenuOf("Datei1"), nullptr);
  // Elsewhere another program came to the front: they close.
  QCursor::setPos(menu.Right + 300, menu.Bottom + 300);
  emit static_cast<QGuiApplication*>(QCoreApplication::instance())->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_EQ(MenuOf("Datei1"), nullptr);
  EXPECT_TRUE(ChainClosed());
  EXPECT_EQ(TzbBarControl::MenuModeBar(), nullptr);
}

TEST_F(BarWindows, HidingTheFormClosesItsOpenMenus) {
  ASSERT_NE(OpenProjekt(), nullptr);
  // Also with the pointer resting on the open menu.
  const TRect menu = MenuOf("Datei1")->WindowRect();
  QCursor::setPos(menu.Left + menu.Width() / 2, menu.Top + menu.Height() / 2);
  Form.hide();
  EXPECT_EQ(MenuOf("Datei1"), nullptr);
  EXPECT_TRUE(ChainClosed());
  EXPECT_EQ(TzbBarControl::MenuModeBar(), nullptr);
  Form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
  ASSERT_NE(OpenProjekt(), nullptr);
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
}

TEST_F(BarWindows, AHotToolbarButtonIsLeftWhenTheApplicationLosesTheActivation) {
  TzbBarControl* bar = WindowOf(Toolbars[3]);
  TzbBarItemControl* button = ControlIn(bar, "Inhalt1");
  ASSERT_NE(button, nullptr);
  MoveToControl(*button);
  ASSERT_EQ(bar->SelectedControl(), button);
  // Another program comes to the front by keyboard: the pointer stays over the button, no leave comes.
  emit static_cast<QGuiApplication*>(QCoreApplication::instance())->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_EQ(bar->SelectedControl(), nullptr);
  EXPECT_TRUE(ChainClosed());
  // Back in the programme the pointer hot-tracks the button again.
  emit static_cast<QGuiApplication*>(QCoreApplication::instance())->applicationStateChanged(Qt::ApplicationActive);
  Move(CenterOf(*button) + QPoint(1, 0));
  EXPECT_EQ(bar->SelectedControl(), button);
}

// Moving from a hot button onto the bar's own frame leaves the client area: the button goes cold
// as when the pointer leaves the bar (the drag handle of a docked bar, the caption of a floating one).
TEST_F(BarWindows, AHotButtonGoesColdWhenThePointerMovesOntoTheHandleOrTheCaption) {
  TzbBar* hilfe = Toolbars[3];
  for (bool floating : {false, true}) {
    SCOPED_TRACE(floating);
    if (floating) hilfe->SetDockingStyle(dsNone);
    QApplication::processEvents();
    TzbBarControl* bar = WindowOf(hilfe);
    ASSERT_NE(bar, nullptr);
    TzbBarItemControl* button = ControlIn(bar, "Inhalt1");
    ASSERT_NE(button, nullptr);
    MoveToControl(*button);
    ASSERT_EQ(bar->SelectedControl(), button);
    const QPoint frame = floating ? CaptionOf(hilfe) : GripOf(hilfe);
    const TPoint at = bar->ScreenToClient(FromQPoint(frame));
    ASSERT_TRUE(PtInRect(bar->WindowRect(), FromQPoint(frame)));
    ASSERT_FALSE(PtInRect(bar->ClientRect(), at));
    Move(frame);
    EXPECT_EQ(bar->SelectedControl(), nullptr);
    MoveToControl(*button);
    EXPECT_EQ(bar->SelectedControl(), button);
  }
}

TEST_F(BarWindows, ACheckButtonTogglesOnceForEachClickWhereverItIsClicked) {
  auto* inhalt = dynamic_cast<TzbBarButton*>(Item("Inhalt1"));
  ASSERT_NE(inhalt, nullptr);
  inhalt->SetButtonStyle(bsChecked);
  TzbBarItemControl* onBar = ControlIn(WindowOf(Toolbars[3]), "Inhalt1");
  ASSERT_NE(onBar, nullptr);
  Events.clear();
  ClickControl(*onBar);
  EXPECT_TRUE(inhalt->Down());
  ClickControl(*onBar);
  EXPECT_FALSE(inhalt->Down());
  // The same item in the "Hilfe" menu, by mouse and by keyboard.
  ClickControl(*MenuBarEntry("Hilfe1"));
  ClickControl(*ControlIn(MenuOf("Hilfe1"), "Inhalt1"));
  EXPECT_TRUE(ChainClosed());
  EXPECT_TRUE(inhalt->Down());
  Key(Qt::Key_H, Qt::AltModifier);
  ASSERT_NE(MenuOf("Hilfe1"), nullptr);
  ASSERT_EQ(MenuOf("Hilfe1")->SelectedControl(), ControlIn(MenuOf("Hilfe1"), "Inhalt1"));
  Key(Qt::Key_Return);
  EXPECT_TRUE(ChainClosed());
  EXPECT_FALSE(inhalt->Down());
  EXPECT_EQ(std::count(Events.begin(), Events.end(), "OnClick:Inhalt1"), 4);
}

TEST_F(BarWindows, AnOverfullRowKeepsItsToolbarsWhereTheyWereAndCutsTheOneRunningPastTheEnd) {
  TzbDockControl* top = Screen->Dock(dsTop);
  int sumMax = 0;
  for (TzbBar* bar : Toolbars) {
    const TRect nc = WindowOf(bar)->NonClientSizes(dsTop);
    sumMax += WindowOf(bar)->GetMaxWidth(dsTop) + nc.Left + nc.Right;
  }
  for (const int shortBy : {1, 20, 60}) {
    SCOPED_TRACE(shortBy);
    Form.resize(sumMax - shortBy, Form.height());
    QApplication::processEvents();
    std::vector<TRect> r;
    for (int i = 0; i < top->CountInRow(1); ++i) {
      const QRect g = top->WindowAt(1, i)->Widget()->geometry();
      r.push_back(Bounds(g.x(), g.y(), g.width(), g.height()));
    }
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r.front().Left, 0);
    for (std::size_t i = 1; i < r.size(); ++i) EXPECT_EQ(r[i].Left, r[i - 1].Right) << i;  // no gap, no overlap
    EXPECT_EQ(r.back().Right, top->Widget()->width());
    EXPECT_TRUE(top->WindowAt(1, 4)->Truncated());
    for (int i = 0; i < 4; ++i) {
      EXPECT_FALSE(top->WindowAt(1, i)->Truncated()) << i;
      const TRect nc = top->WindowAt(1, i)->NonClientSizes(dsTop);
      EXPECT_EQ(r[i].Width(), top->WindowAt(1, i)->GetMaxWidth(dsTop) + nc.Left + nc.Right) << i;
    }
  }
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// The menu bar with its open "&Projekt" menu, "&Neu..." hot, as the screen shows them: drawn with
// text, so that a caption drawn in the wrong colour shows in the golden image and in the contrast
// rule.
class MenusWithText : public BarWindows, public ::testing::WithParamInterface<TzbBarManagerStyle> {
 protected:
  void SetUp() override {
    Manager->SetStyle(GetParam());
    QApplication::processEvents();
    Screen->LayoutForm();
  }
  void TearDown() override {
    if (fPaletteChanged) {
      QApplication::setPalette(fSaved);
      Manager->StyleChanged();
    }
  }
  void UseDarkPalette() {
    fSaved = QApplication::palette();
    fPaletteChanged = true;
    QPalette dark;
    const QColor face(0x35, 0x35, 0x35), text(0xF0, 0xF0, 0xF0);
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::Midlight}) dark.setColor(role, face);
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) dark.setColor(role, text);
    dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Shadow, QColor(0x10, 0x10, 0x10));
    dark.setColor(QPalette::Highlight, QColor(0x1A, 0x5F, 0xB4));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    QApplication::setPalette(dark);
    Manager->StyleChanged();
    QApplication::processEvents();
  }
  // Opens the menu, makes "&Neu..." hot and draws both windows into one picture.
  QImage Picture() {
    TzbBarSubMenuControl* menu = OpenProjekt();
    EXPECT_NE(menu, nullptr);
    if (!menu) return QImage();
    MoveToControl(*InMenu("Datei1", "Neu1"));
    TzbBarControl* bar = WindowOf(MainMenu);
    for (TCustomzbBarControl* w : {static_cast<TCustomzbBarControl*>(bar), static_cast<TCustomzbBarControl*>(menu)}) {
      w->Invalidate();
      w->Flush();
    }
    fBarRect = bar->WindowRect();
    fMenuRect = menu->WindowRect();
    const int width = std::max(fMenuRect.Right - fBarRect.Left + 8, fBarRect.Width());
    QImage picture(width, fBarRect.Height() + fMenuRect.Height() + 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.drawImage(0, 0, bar->Buffer(), 0, 0, width, fBarRect.Height());
    p.drawImage(fMenuRect.Left - fBarRect.Left, fBarRect.Height(), menu->Buffer());
    return picture;
  }
  // The caption part of a control in the picture (for menu entries: right of the image column).
  QRect CaptionArea(const TzbBarItemControl& c) const {
    const TRect s = ScreenRectOf(c);
    const bool inMenu = c.Parent().IsMenuWindow();
    QRect r(s.Left - fBarRect.Left,
            s.Top - fBarRect.Top + (inMenu ? fBarRect.Height() - (fMenuRect.Top - fBarRect.Top) : 0), s.Width(),
            s.Height());
    if (inMenu) r.setLeft(r.left() + s.Height() + 8);
    return r.adjusted(1, 2, -1, -2);
  }
  void ExpectReadable(const QImage& picture) {
    const struct {
      const char* Name;
      bool OnBar;
    } captions[] = {{"Datei1", true}, {"Bearbeiten1", true}, {"Hilfe1", true}, {"Neu1", false}, {"Beenden1", false}};
    for (const auto& c : captions) {
      TzbBarItemControl* control = c.OnBar ? MenuBarEntry(c.Name) : InMenu("Datei1", c.Name);
      ASSERT_NE(control, nullptr) << c.Name;
      EXPECT_GE(test::TextContrast(picture, CaptionArea(*control)), 4.5) << c.Name;
    }
  }

  TRect fBarRect, fMenuRect;

 private:
  QPalette fSaved;
  bool fPaletteChanged = false;
};

TEST_P(MenusWithText, TheOpenMenuAndTheMenuBarLookAsTheGoldenImageAndTheirCaptionsStandOut) {
  const QImage picture = Picture();
  ASSERT_FALSE(picture.isNull());
  ExpectReadable(picture);
  test::CompareWithGolden(picture, GetParam() == bmsXP         ? QStringLiteral("xp_menu_with_text")
                                   : GetParam() == bmsOffice11 ? QStringLiteral("office11_menu_with_text")
                                                               : QStringLiteral("flat_menu_with_text"));
}

TEST_P(MenusWithText, WithADarkDesktopPaletteEveryCaptionStaysReadable) {
  UseDarkPalette();
  const QImage picture = Picture();
  ASSERT_FALSE(picture.isNull());
  ExpectReadable(picture);
}

INSTANTIATE_TEST_SUITE_P(Painters, MenusWithText, ::testing::Values(bmsXP, bmsFlat, bmsOffice11),
                         [](const ::testing::TestParamInfo<TzbBarManagerStyle>& info) {
                           return std::string(info.param == bmsXP ? "XP" : info.param == bmsFlat ? "Flat" : "Office11");
                         });

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

TEST_F(BarWindows, AnOpenSplitButtonInTheFlatLookSharesOneFrameWithItsMenuAndShowsItsArrow) {
  Manager->SetStyle(bmsFlat);
  QApplication::processEvents();
  auto* split = Manager->CreateItem<TzbBarButton>();
  split->Name = "Teilen";
  split->SetCaption("Teilen");
  split->SetImageIndex(0);
  split->SetButtonStyle(bsDropDown);
  TzbBarPopupMenu popup(&Form);
  TzbBarItemLinks& menuLinks = popup.ItemLinks();
  menuLinks.Add()->SetItem(Item("Neu1"));
  menuLinks.Add()->SetItem(Item("Beenden1"));
  split->SetDropDownMenu(&popup);
  TzbBar* hilfe = Toolbars[3];
  hilfe->ItemLinks().Add()->SetItem(split);
  QApplication::processEvents();
  TzbBarControl* bar = WindowOf(hilfe);
  TzbBarItemControl* control = ControlIn(bar, "Teilen");
  ASSERT_NE(control, nullptr);
  const TRect r = bar->GetItemRect(control);
  // A press on the arrow part opens the menu below the button.
  const QPoint onArrow(ScreenRectOf(*control).Right - 4, CenterOf(*control).y());
  Move(onArrow);
  Press(onArrow);
  ASSERT_NE(menuLinks.BarControl(), nullptr);
  bar->Invalidate();
  bar->Flush();
  const TRect client = bar->ClientRect();
  const QImage image =
      bar->Buffer().copy(ToQRect(client).translated(bar->ClientInsets().Left, bar->ClientInsets().Top));
  const QColor frame = ToQColor(Manager->BrushColor(1));
  const QColor light = ToQColor(Manager->BrushColor(2));
  // One frame around button and arrow: its top row and its right column have the frame colour ...
  for (int x : {r.Left + 2, (r.Left + r.Right) / 2, r.Right - 3}) EXPECT_EQ(image.pixelColor(x, r.Top), frame) << x;
  EXPECT_EQ(image.pixelColor(r.Right - 1, (r.Top + r.Bottom) / 2), frame);
  // ... the bottom row is open where the menu joins it, and nothing divides button and arrow part.
  EXPECT_EQ(image.pixelColor((r.Left + r.Right) / 2, r.Bottom - 1), light);
  const int arrowLeft = r.Right - static_cast<TzbBarButtonControl*>(control)->GetDropDownWidth();
  EXPECT_EQ(image.pixelColor(arrowLeft - 1, r.Top + 2), light);
  // The arrow stands out on the light face.
  EXPECT_GE(test::TextContrast(image, QRect(arrowLeft, r.Top + 1, r.Right - 1 - arrowLeft, r.Height() - 2)), 4.5);
  Key(Qt::Key_Escape);
  QApplication::processEvents();
  split->SetDropDownMenu(nullptr);
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

TEST_F(BarWindows, MenusSoundWhenTheyOpenAndWhenAnEntryRunsButToolbarButtonsDoNot) {
  std::vector<std::string> played;
  SetBarSoundPlayer([&](const char* alias) { played.emplace_back(alias); });
  OpenProjekt();
  EXPECT_EQ(played, (std::vector<std::string>{"MenuPopup"}));
  ClickControl(*InMenu("Datei1", "Neu1"));
  EXPECT_EQ(played, (std::vector<std::string>{"MenuPopup", "MenuCommand"}));
  ClickControl(*ControlIn(WindowOf(Toolbars[3]), "Inhalt1"));
  EXPECT_EQ(played.size(), 2u);
  SetBarSoundPlayer(nullptr);
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

TEST_F(PersonalizedMenus, AnotherSelectionRestartsTheDelayWhichThenOnlyOffersTheExpandButton) {
  const int saved = TzbBarSubMenuControl::ExpandDelay;
  TzbBarSubMenuControl::ExpandDelay = 300;
  ClickControl(*MenuBarEntry("Bearbeiten1"));
  TzbBarSubMenuControl* menu = MenuOf("Bearbeiten1");
  ASSERT_TRUE(menu && menu->ShowsExpandButton());
  // A timer of the same delay started now runs out just after the delay the opening started.
  QTimer firstStart;
  firstStart.setSingleShot(true);
  firstStart.start(TzbBarSubMenuControl::ExpandDelay);
  // The selection restarts the delay (longer now, so that the two ends lie well apart).
  TzbBarSubMenuControl::ExpandDelay = 600;
  MoveToControl(*ControlIn(menu, "Displaybearbeiten"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !firstStart.isActive(); }));  // past the first start, not past the restart
  EXPECT_TRUE(menu->ShowsExpandButton());
  EXPECT_FALSE(menu->ExpandButtonHot());
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->ExpandButtonHot(); }, 2000));
  EXPECT_TRUE(menu->ShowsExpandButton());  // offered, not expanded
  TzbBarSubMenuControl::ExpandDelay = saved;
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
}

// Resting on the expand button expands the menu also while one of its sub-menus is open (opened
// meanwhile with the keys): the menu is made anew with all its entries (the sub-menu closes with
// it) at its place.
TEST_F(PersonalizedMenus, RestingOnTheExpandButtonExpandsTheMenuAlsoWhileASubMenuIsOpen) {
  TzbBarItemLinks& links = *SubItemLinksOf(*Item("Datei1"));
  for (int i = 0; i < links.Count(); ++i) links.Items(i)->UseCount = 0;
  for (int n = 0; n < 10; ++n) {
    links.Items(0)->UseLink(true);  // "Neu1"
    links.Items(2)->UseLink(true);  // "NOpen"
  }
  const int saved = TzbBarSubMenuControl::ExpandDelay;
  TzbBarSubMenuControl::ExpandDelay = 600000;  // only the expand button expands here
  ClickControl(*MenuBarEntry("Datei1"));
  TzbBarSubMenuControl* menu = MenuOf("Datei1");
  ASSERT_TRUE(menu && menu->ShowsExpandButton());
  const TRect placed = menu->WindowRect();
  const TRect button = menu->ExpandButtonRect();
  const TPoint at = menu->ClientToScreen(Point((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2));
  Move(QPoint(at.X, at.Y));
  ASSERT_TRUE(menu->ExpandButtonHot());
  // With the pointer resting there the keys select "NOpen" and open its menu.
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  ASSERT_EQ(menu->SelectedControl(), ControlIn(menu, "NOpen"));
  Key(Qt::Key_Right);
  ASSERT_NE(MenuOf("NOpen"), nullptr);
  ASSERT_FALSE(TCustomzbBarControl::MenusExpanded());
  EXPECT_TRUE(QTest::qWaitFor([] { return TCustomzbBarControl::MenusExpanded(); }, 3000));
  TzbBarSubMenuControl::ExpandDelay = saved;
  ASSERT_EQ(MenuOf("Datei1"), menu);
  EXPECT_EQ(menu->ItemLinks().ShownLinks().size(), menu->ItemLinks().VisibleLinks().size());
  EXPECT_FALSE(menu->ShowsExpandButton());
  EXPECT_EQ(MenuOf("NOpen"), nullptr);
  EXPECT_EQ(menu->WindowRect().TopLeft(), placed.TopLeft());
  EXPECT_NE(ControlIn(menu, "Beenden1"), nullptr);
  EXPECT_TRUE(menu->Widget()->isVisible());
  menu->HideAll();
}

TEST_F(PersonalizedMenus, TheAcceleratorOfAHiddenEntryShowsTheWholeMenuAndRunsIt) {
  TzbBarItemLinks& links = SubItemLinksOf(*Item("Datei1"))[0];
  for (int i = 0; i < links.Count(); ++i) links.Items(i)->UseCount = 0;
  for (int n = 0; n < 10; ++n) links.Items(0)->UseLink(true);
  ClickControl(*MenuBarEntry("Datei1"));
  TzbBarSubMenuControl* menu = MenuOf("Datei1");
  ASSERT_TRUE(menu && menu->ShowsExpandButton());
  ASSERT_EQ(ControlIn(menu, "Beenden1"), nullptr);  // hidden
  Events.clear();
  Key(Qt::Key_B);
  EXPECT_EQ(Events, (std::vector<std::string>{"OnClickItem:Beenden1", "OnClick:Beenden1"}));
  EXPECT_TRUE(ChainClosed());
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// A letter whose only entry a personalized menu hides: an entry that closes the menus runs at once
// and the menu stays collapsed; one that keeps the menus open is shown first (the menu expands).
TEST_F(PersonalizedMenus, AHiddenOnlyMatchRunsAtOnceUnlessItKeepsTheMenusOpen) {
  const struct {
    const char* Item;
    const char* Caption;
    Qt::Key Key;
    bool Closes;
  } cases[] = {{"Merker1", "&Merker...", Qt::Key_M, true}, {"Gruppen1", "&Gruppen...", Qt::Key_G, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Item);
    auto* button = static_cast<TzbBarButton*>(Item(c.Item));
    button->SetCaption(c.Caption);
    button->CloseSubMenuOnClick = c.Closes;
    TCustomzbBarControl::MenusExpanded() = false;
    ClickControl(*MenuBarEntry("Bearbeiten1"));
    TzbBarSubMenuControl* menu = MenuOf("Bearbeiten1");
    ASSERT_TRUE(menu && menu->ShowsExpandButton());
    ASSERT_EQ(ControlIn(menu, c.Item), nullptr);  // hidden
    Events.clear();
    Key(c.Key);
    EXPECT_EQ(Events, (std::vector<std::string>{std::string("OnClickItem:") + c.Item, std::string("OnClick:") + c.Item}));
    EXPECT_EQ(TCustomzbBarControl::MenusExpanded(), !c.Closes);
    EXPECT_EQ(MenuOf("Bearbeiten1") == nullptr, c.Closes);
    if (!c.Closes) {
      EXPECT_FALSE(menu->ShowsExpandButton());
      EXPECT_EQ(menu->SelectedControl(), ControlIn(menu, c.Item));
    }
    while (TCustomzbBarControl::ActiveBarControl()) Key(Qt::Key_Escape);
  }
}

// The expand button is as high as the painter's expand height and lies the painter's item inset
// above the bottom of the client area.
TEST_F(PersonalizedMenus, TheExpandButtonTakesThePaintersHeightAndInset) {
  for (const TzbBarManagerStyle style : {bmsXP, bmsEnhanced, bmsOffice11}) {
    SCOPED_TRACE(static_cast<int>(style));
    Manager->SetStyle(style);
    TCustomzbBarControl::MenusExpanded() = false;
    ClickControl(*MenuBarEntry("Bearbeiten1"));
    TzbBarSubMenuControl* menu = MenuOf("Bearbeiten1");
    ASSERT_TRUE(menu && menu->ShowsExpandButton());
    const TzbBarItemControlPainter& p = Manager->PainterClass();
    int line = menu->LineHeight(), arrow = 0, expand = 0, glyph = 0;
    p.CalcMenuMetrics(*menu, line, arrow, expand, glyph);
    const TRect button = menu->ExpandButtonRect();
    EXPECT_EQ(button.Height(), expand);
    EXPECT_EQ(button.Bottom, menu->ClientRect().Height() - p.GetMenuItemInset() - 1);
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
  }
}

// "Bearbeiten1" with the edit "Suche" among its recently used entries.
class EditInAPersonalizedMenu : public PersonalizedMenus {
 protected:
  void SetUp() override {
    PersonalizedMenus::SetUp();
    AddEditBar();
    TzbBarItemLinks& links = SubItemLinksOf(*Item("Bearbeiten1"))[0];
    test::AddLink(links, Item("Suche"));
    for (int n = 0; n < 20; ++n) links.Items(links.Count() - 1)->UseLink(true);
  }
  // Opens the menu with its expand button and clicks into "Suche"; the menu, nil when it did not
  // come so far.
  TzbBarSubMenuControl* OpenAndEdit() {
    ClickControl(*MenuBarEntry("Bearbeiten1"));
    TzbBarSubMenuControl* menu = MenuOf("Bearbeiten1");
    if (!menu || !menu->ShowsExpandButton()) return nullptr;
    Edit = dynamic_cast<TzbBarEditControl*>(ControlIn(menu, "Suche"));
    if (!Edit) return nullptr;
    ClickControl(*Edit);
    return Edit->Focused() ? menu : nullptr;
  }
  // The middle of the menu's expand button on the screen.
  static QPoint ExpandButtonPoint(const TzbBarSubMenuControl& menu) {
    const TRect button = menu.ExpandButtonRect();
    const TPoint at = menu.ClientToScreen(Point((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2));
    return QPoint(at.X, at.Y);
  }
  TzbBarEditControl* Edit = nullptr;
};

// While an edit of the menu is being edited, the pointer on the expand button does not make it hot.
TEST_F(EditInAPersonalizedMenu, TheExpandButtonStaysColdWhileAnEditIsBeingEdited) {
  TzbBarSubMenuControl* menu = OpenAndEdit();
  ASSERT_NE(menu, nullptr);
  const QPoint at = ExpandButtonPoint(*menu);
  Move(at);
  EXPECT_FALSE(menu->ExpandButtonHot());
  EXPECT_TRUE(Edit->Focused());
  // A press on the cold button clears the selection and makes it hot; the next press expands.
  Click(at);
  EXPECT_TRUE(menu->ShowsExpandButton());
  EXPECT_TRUE(menu->ExpandButtonHot());
  EXPECT_EQ(menu->SelectedControl(), nullptr);
  Click(at);
  TzbBarSubMenuControl* expanded = MenuOf("Bearbeiten1");
  ASSERT_NE(expanded, nullptr);
  EXPECT_FALSE(expanded->ShowsExpandButton());
  while (TCustomzbBarControl::ActiveBarControl()) Key(Qt::Key_Escape);
}

// A press that makes the cold expand button hot (an edit of the menu was being edited) offers it as
// the pointer coming to rest on it does: with ShowFullMenusAfterDelay the menu expands after the
// delay on the button, otherwise the button's hint is wanted.
TEST_F(EditInAPersonalizedMenu, APressThatMakesTheExpandButtonHotOffersItAsRestingOnItDoes) {
  const int savedDelay = TzbBarSubMenuControl::ExpandDelay;
  TzbBarSubMenuControl::ExpandDelay = 600000;  // only the button's own delay expands here
  const bool savedAfterDelay = Manager->ShowFullMenusAfterDelay;
  for (const bool afterDelay : {true, false}) {
    SCOPED_TRACE(afterDelay ? "after a delay" : "by a hint");
    Manager->ShowFullMenusAfterDelay = afterDelay;
    TCustomzbBarControl::MenusExpanded() = false;
    TzbBarSubMenuControl* menu = OpenAndEdit();
    ASSERT_NE(menu, nullptr);
    const QPoint at = ExpandButtonPoint(*menu);
    Move(at);
    ASSERT_FALSE(menu->ExpandButtonHot());
    Click(at);
    ASSERT_TRUE(menu->ExpandButtonHot());
    if (afterDelay) {
      EXPECT_TRUE(QTest::qWaitFor([] { return TCustomzbBarControl::MenusExpanded(); }, 5000));
    } else {
      EXPECT_EQ(BarExplicitHintText(), "Expand (Ctrl-Down)");
      EXPECT_FALSE(TCustomzbBarControl::MenusExpanded());
    }
    while (TCustomzbBarControl::ActiveBarControl()) Key(Qt::Key_Escape);
  }
  Manager->ShowFullMenusAfterDelay = savedAfterDelay;
  TzbBarSubMenuControl::ExpandDelay = savedDelay;
}

// The down arrow takes the last laid-out entry's place with the separator band above it: no gap
// is left between the entry above and the arrow, and the band scrolls as the arrow does.
TEST_F(LongMenu, TheDownArrowTakesTheSeparatorBandOfItsEntryToo) {
  TzbBarItemLinks& links = SubItemLinksOf(*Item("Lang"))[0];
  for (int i = 1; i < links.Count(); ++i) links.Items(i)->SetBeginGroup(true);
  ClickControl(*MenuBarEntry("Lang"));
  TzbBarSubMenuControl* menu = MenuOf("Lang");
  ASSERT_TRUE(menu && menu->DownArrowShown());
  const auto& shown = links.ShownLinks();
  std::size_t under = 0;  // the entry under the arrow: the first without a rectangle
  while (under < shown.size() && !IsRectEmpty(shown[under]->ItemRect)) ++under;
  ASSERT_GT(under, 0u);
  ASSERT_LT(under, shown.size());
  const TRect down = menu->DownArrowRect();
  EXPECT_EQ(down.Top, shown[under - 1]->ItemRect.Bottom);
  const TPoint at = menu->ClientToScreen(Point(down.Left + 20, down.Top + 1));
  Move(QPoint(at.X, at.Y));
  EXPECT_TRUE(QTest::qWaitFor([&] { return menu->TopIndex() >= 1; }));
  Move(Client->mapToGlobal(QPoint(500, 300)));
}

// A scrolled menu that loses entries while it is open scrolls back so that it fills up again.
TEST_F(LongMenu, AScrolledMenuThatLosesEntriesFillsUpAgain) {
  ClickControl(*MenuBarEntry("Lang"));
  TzbBarSubMenuControl* menu = MenuOf("Lang");
  ASSERT_NE(menu, nullptr);
  Key(Qt::Key_End);
  const int scrolled = menu->TopIndex();
  ASSERT_GT(scrolled, 5);
  TzbBarItemLinks& links = SubItemLinksOf(*Item("Lang"))[0];
  for (int i = links.Count() - 5; i < links.Count(); ++i) links.Items(i)->SetVisible(false);
  QApplication::processEvents();
  EXPECT_EQ(menu->TopIndex(), scrolled - 5);
  EXPECT_FALSE(menu->DownArrowShown());
  const TzbBarItemLink* last = links.ShownLinks().back();
  ASSERT_FALSE(IsRectEmpty(last->ItemRect));
  EXPECT_LT(menu->ClientRect().Height() - last->ItemRect.Bottom, last->ItemRect.Height());
  while (TCustomzbBarControl::ActiveBarControl()) Key(Qt::Key_Escape);
}

// A floating toolbar shown while its form is not the active window stays hidden until the form is
// activated, unless the manager keeps floating bars for an inactive form.
TEST_F(BarWindows, AFloatingBarShownWhileTheFormIsInactiveWaitsForTheForm) {
  TzbBar* hilfe = Toolbars[3];
  hilfe->SetVisible(false);
  hilfe->SetDockingStyle(dsNone);
  AddFormWithoutManager(false);
  ASSERT_NE(QApplication::activeWindow(), &Form);
  hilfe->SetVisible(true);
  QApplication::processEvents();
  // (The test platform hands the activation to every window it shows, the floating bar too; the
  // form's own activation is what counts here.)
  ASSERT_NE(WindowOf(hilfe), nullptr);
  EXPECT_FALSE(WindowOf(hilfe)->Widget()->isVisible());
  Form.activateWindow();
  EXPECT_TRUE(QTest::qWaitFor([&] { return WindowOf(hilfe)->Widget()->isVisible(); }));

  // Kept for an inactive form, it shows at once.
  hilfe->SetVisible(false);
  OtherForm->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == OtherForm.get(); }));
  Manager->SetHideFloatingBarsWhenInactive(false);
  hilfe->SetVisible(true);
  QApplication::processEvents();
  EXPECT_TRUE(WindowOf(hilfe)->Widget()->isVisible());
}

// Selecting in a bar closes the quick-customization window another bar left open and idle.
TEST_F(BarWindows, SelectingInAnotherBarClosesAnIdleQuickCustomizationWindow) {
  const int delay = TzbBarQuickControl::CloseDelay;
  TzbBarQuickControl::CloseDelay = 600000;  // its own close timer does not come into it
  TzbBarControl* owner = WindowOf(Toolbars[4]);
  ASSERT_TRUE(owner->MarkExists());
  const TRect m = owner->MarkRect(), w = owner->WindowRect();
  Click(QPoint(w.Left + (m.Left + m.Right) / 2, w.Top + (m.Top + m.Bottom) / 2));
  TzbBarQuickControl* quick = TzbBarQuickControl::Current();
  ASSERT_NE(quick, nullptr);
  quick->SetActive(false);  // left open, no longer in menu mode
  ASSERT_EQ(TCustomzbBarControl::ActiveBarControl(), nullptr);
  MoveToControl(*ControlIn(WindowOf(Toolbars[0]), "Neu1"));
  EXPECT_EQ(WindowOf(Toolbars[0])->SelectedControl(), ControlIn(WindowOf(Toolbars[0]), "Neu1"));
  EXPECT_EQ(TzbBarQuickControl::Current(), nullptr);
  TzbBarQuickControl::CloseDelay = delay;
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// A menu that opens upwards (opens-downwards flag off) whose item lies above the work area goes
// below its item, where there is more room, and counts as flipped; one that opens downwards is
// pushed onto the work area instead.
TEST_F(LongMenu, AMenuOpeningUpwardsAboveTheWorkAreaGoesBelowItsItem) {
  const TRect area = MonitorWorkArea(FromQPoint(Form.geometry().center()));
  Form.move(Form.x(), area.Top - 200);
  QApplication::processEvents();
  const TRect entry = ScreenRectOf(*MenuBarEntry("Lang"));
  ASSERT_LT(entry.Bottom, area.Top);
  Key(Qt::Key_L, Qt::AltModifier);
  TzbBarSubMenuControl* menu = MenuOf("Lang");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->WindowRect().Top, area.Top);
  EXPECT_FALSE(menu->FlippedUp());
  menu->OpensDownwards = false;
  menu->RebuildLayout();
  EXPECT_EQ(menu->WindowRect().Top, entry.Bottom);
  EXPECT_EQ(menu->WindowRect().Bottom, area.Bottom);
  EXPECT_TRUE(menu->FlippedUp());
  while (TCustomzbBarControl::ActiveBarControl()) Key(Qt::Key_Escape);
}

}  // namespace
}  // namespace zyn
