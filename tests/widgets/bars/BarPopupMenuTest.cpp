// The popup menu component on the demo form: Popup waits until the menu has closed, an entry
// clicked in it runs, the side strip is painted by its event, and shortcuts reach its items.

#include "widgets/bars/BarPopupMenu.h"

#include "BarDemoWindow.h"
#include "BarTestSupport.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarPopupMenuLinks.h"
#include "widgets/bars/BarSubMenuControl.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace zyn {
namespace {

using test::BarDemoWindow;

TEST(BarPopupMenuWithoutManager, CannotBeCreated) {
  test::EnsureApplication();
  ASSERT_EQ(TzbBarManagerList::Count(), 0);
  EXPECT_THROW(TzbBarPopupMenu popup, std::runtime_error);
}

class BarPopupMenu : public ::testing::Test {
 protected:
  BarPopupMenu() : popup(&demo.Form) {
    for (const char* name : {"Neu1", "Kundendaten2", "Beenden1"}) popup.ItemLinks().Add()->SetItem(demo.Item(name));
    popup.OnPopup = [this](TzbBarPopupMenu&) { events.push_back("popup"); };
    popup.OnCloseUp = [this](TzbBarPopupMenu&) { events.push_back("closeup"); };
  }
  BarDemoWindow demo;
  TzbBarPopupMenu popup;
  std::vector<std::string> events;
};

TEST_F(BarPopupMenu, PopupReturnsAfterAnEntryWasClickedInTheOpenMenu) {
  EXPECT_EQ(popup.BarManager(), demo.Manager.get());
  popup.SetBarSize(-4);
  EXPECT_EQ(popup.BarSize(), 0);
  popup.SetBarSize(12);
  TRect strip;
  popup.OnPaintBar = [&](TzbBarPopupMenu&, TCanvas&, const TRect& r) { strip = r; };
  bool wasOpen = false;
  QTimer::singleShot(0, [&]() {
    wasOpen = popup.IsOpen() && popup.GetMenuWindow() != nullptr;
    popup.Popup(10, 10);  // already open: nothing
    TzbBarSubMenuControl* menu = popup.GetMenuWindow();
    ASSERT_NE(menu, nullptr);
    menu->Flush();
    TzbBarItemControl* entry = demo.ControlIn(menu, "Kundendaten2");
    ASSERT_NE(entry, nullptr);
    demo.ClickControl(*entry);
  });
  popup.Popup(200, 150);
  EXPECT_TRUE(wasOpen);
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_EQ(popup.GetMenuWindow(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"popup", "closeup"}));
  EXPECT_EQ(demo.Events.back(), "OnClick:Kundendaten2");
  EXPECT_EQ(strip.Width(), 12);
}

TEST_F(BarPopupMenu, AClickHandlerMayDeleteTheMenuItRunsFrom) {
  auto* own = new TzbBarPopupMenu(&demo.Form);
  TzbBarItem* item = demo.Item("Beenden1");
  own->ItemLinks().Add()->SetItem(item);
  bool closedUp = false;
  own->OnCloseUp = [&](TzbBarPopupMenu&) { closedUp = true; };
  int ran = 0;
  item->OnClick = [&](TzbBarItem&) {
    ++ran;
    delete own;
    own = nullptr;
  };
  QTimer::singleShot(0, [&]() {
    TzbBarSubMenuControl* menu = own->GetMenuWindow();
    ASSERT_NE(menu, nullptr);
    menu->Flush();
    TzbBarItemControl* entry = demo.ControlIn(menu, "Beenden1");
    ASSERT_NE(entry, nullptr);
    demo.ClickControl(*entry);
  });
  own->Popup(200, 150);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(own, nullptr);
  EXPECT_TRUE(closedUp);
  EXPECT_EQ(demo.Manager->PopupMenuCount(), 1);  // the fixture's own
}

// In a popup menu the right button clicks an entry as the left one does, also in a menu nested in
// it; in the menus of the main menu bar, nested ones too, it runs nothing.
TEST_F(BarPopupMenu, ARightClickRunsAnEntryOfTheMenuAndOfItsNestedMenusButNotInTheMainMenu) {
  TzbBarItem* kunde = demo.Item("Kundendaten1");
  kunde->SetEnabled(true);
  // Opens the nested menu "Informationen..." from the entry in menu and right-clicks its entry.
  const auto rightClickNested = [&](TzbBarSubMenuControl* menu) {
    ASSERT_NE(menu, nullptr);
    menu->Flush();
    TzbBarItemControl* info = demo.ControlIn(menu, "Informationen1");
    ASSERT_NE(info, nullptr);
    demo.ClickControl(*info);
    TzbBarSubMenuControl* nested = demo.MenuOf("Informationen1");
    ASSERT_NE(nested, nullptr);
    nested->Flush();
    TzbBarItemControl* entry = demo.ControlIn(nested, "Kundendaten1");
    ASSERT_NE(entry, nullptr);
    demo.Click(demo.CenterOf(*entry), Qt::RightButton);
  };
  popup.ItemLinks().Add()->SetItem(demo.Item("Informationen1"));
  QTimer::singleShot(0, [&]() {
    rightClickNested(popup.GetMenuWindow());
    // A click that ran nothing leaves the menu open: it is closed, so that Popup returns.
    if (popup.GetMenuWindow()) popup.GetMenuWindow()->HideAll();
  });
  demo.Events.clear();
  popup.Popup(200, 150);
  const auto ran = [&] {
    return std::count(demo.Events.begin(), demo.Events.end(), std::string("OnClick:Kundendaten1"));
  };
  EXPECT_EQ(ran(), 1);
  EXPECT_FALSE(popup.IsOpen());

  demo.Events.clear();
  demo.ClickControl(*demo.MenuBarEntry("Datei1"));
  rightClickNested(demo.MenuOf("Datei1"));
  EXPECT_EQ(ran(), 0);
  EXPECT_NE(demo.MenuOf("Informationen1"), nullptr);
  demo.Key(Qt::Key_Escape);
  demo.Key(Qt::Key_Escape);
}

TEST_F(BarPopupMenu, DroppedFromAButtonItReturnsAtOnce) {
  popup.DroppedFromButton = true;
  popup.Popup(200, 150);
  EXPECT_TRUE(popup.IsOpen());
  ASSERT_NE(popup.GetMenuWindow(), nullptr);
  popup.GetMenuWindow()->HideAll();
  EXPECT_FALSE(popup.IsOpen());
}

TEST_F(BarPopupMenu, ManagerFontAndShortCuts) {
  popup.SetBarManager(nullptr);
  EXPECT_EQ(popup.BarManager(), demo.Manager.get());
  EXPECT_FALSE(popup.UseOwnFont());
  QFont f = popup.Font();
  f.setPixelSize(20);
  popup.SetFont(f);
  EXPECT_TRUE(popup.UseOwnFont());
  popup.SetUseOwnFont(false);
  EXPECT_EQ(popup.Font(), demo.Manager->Font);
  EXPECT_EQ(TzbBarPopupMenu::ShortCutOf('A', ssShift | ssCtrl), 'A' + 8192 + 16384);
  EXPECT_EQ(TzbBarPopupMenu::ShortCutOf('A', ssAlt), 'A' + 32768);
  EXPECT_FALSE(popup.IsShortCut('S', ssCtrl));  // "Speichern1" is not in the popup
  EXPECT_TRUE(popup.IsShortCut('N', ssCtrl));
  EXPECT_EQ(demo.Events.back(), "OnClick:Neu1");
  EXPECT_FALSE(popup.IsShortCut(0, 0));
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// Popup-menu links bind the menu to a panel of the form: a right click on an edit inside it, the
// context-menu key and Shift+F10 open the menu there, the menu's shortcuts work while the edit has
// the focus, OnAction can refuse, a control that answers context requests itself gets no bar menu,
// and a control of another form is not taken.
TEST_F(BarPopupMenu, PopupMenuLinksOpenTheMenuForAControlAndItsChildren) {
  demo.Form.show();
  QApplication::processEvents();
  auto* panel = new QWidget(demo.Client);
  panel->setGeometry(0, 0, 160, 60);
  auto* edit = new QLineEdit(panel);
  edit->setGeometry(10, 10, 120, 24);
  panel->show();
  TzbBarPopupMenuLinks& links = demo.Manager->PopupMenuLinks();
  QWidget elsewhere;
  TzbBarPopupMenuLink* foreign = links.Add();
  foreign->SetControl(&elsewhere);
  EXPECT_EQ(foreign->Control(), nullptr);
  links.Delete(foreign);
  TzbBarPopupMenuLink* link = links.Add();
  link->SetControl(panel);
  link->SetPopupMenu(&popup);
  QApplication::setActiveWindow(&demo.Form);
  edit->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), edit);

  int opened = 0;
  popup.OnPopup = [&](TzbBarPopupMenu&) {
    ++opened;
    QTimer::singleShot(0, [&] {
      if (TzbBarSubMenuControl* menu = popup.GetMenuWindow()) menu->HideAll();
    });
  };
  const QPoint onEdit = edit->mapToGlobal(QPoint(20, 12));
  demo.Press(onEdit, Qt::RightButton);
  EXPECT_EQ(opened, 0) << "the menu waits for the release";
  demo.Release(onEdit, Qt::RightButton);
  EXPECT_EQ(opened, 1) << "right click";
  demo.Key(Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(opened, 2) << "Shift+F10";
  demo.Key(Qt::Key_Menu);
  EXPECT_EQ(opened, 3) << "context-menu key";
  demo.Key(Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(opened, 3) << "Ctrl+Shift+F10 is no context request";

  // An entry that only the popup menu holds: its shortcut works while the edit has the focus.
  auto* only = demo.Manager->CreateItem<TzbBarButton>();
  only->SetCaption("Nur im Menue");
  only->SetShortCut(static_cast<TShortCut>(0x76 | scCtrl));  // Ctrl+F7
  int ran = 0;
  only->OnClick = [&](TzbBarItem&) { ++ran; };
  popup.ItemLinks().Add()->SetItem(only);
  demo.Key(Qt::Key_F7, Qt::ControlModifier);
  EXPECT_EQ(ran, 1);
  link->SetControl(nullptr);
  demo.Key(Qt::Key_F7, Qt::ControlModifier);
  EXPECT_EQ(ran, 1) << "without the link the shortcut is not the form's";
  link->SetControl(panel);

  bool byMouse = true;
  link->OnAction = [&](TzbBarPopupMenuLink&, int&, int&, bool clickedByMouse, bool& allow) {
    byMouse = clickedByMouse;
    allow = false;
  };
  demo.Key(Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(opened, 3);
  EXPECT_FALSE(byMouse);
  link->OnAction = {};

  int ownRequests = 0;
  panel->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(panel, &QWidget::customContextMenuRequested, [&](const QPoint&) { ++ownRequests; });
  demo.Click(onEdit, Qt::RightButton);
  EXPECT_EQ(ownRequests, 1);
  EXPECT_EQ(opened, 3);
  panel->setContextMenuPolicy(Qt::DefaultContextMenu);

  link->ProcessChildren = false;
  demo.Click(onEdit, Qt::RightButton);
  EXPECT_EQ(opened, 3) << "the edit is not served without ProcessChildren";
  delete panel;
  EXPECT_EQ(link->Control(), nullptr);
}

// An OnAction may free a popup-menu link still to be asked, or its own: a right click, the context
// key or a key asked as a shortcut goes on over the links still there, reading no freed one (ASan).
// (The context key asks the links once more when no menu opened.)
TEST_F(BarPopupMenu, AnOnActionThatFreesLinksLeavesTheRestAsked) {
  demo.Form.show();
  QApplication::processEvents();
  auto* panel = new QWidget(demo.Client);
  panel->setGeometry(0, 0, 160, 60);
  auto* edit = new QLineEdit(panel);
  edit->setGeometry(10, 10, 120, 24);
  panel->show();
  QApplication::setActiveWindow(&demo.Form);
  edit->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), edit);
  int opened = 0;
  popup.OnPopup = [&](TzbBarPopupMenu&) { ++opened; };
  TzbBarPopupMenuLinks& links = demo.Manager->PopupMenuLinks();
  const std::pair<const char*, bool> cases[] = {
      {"right click", false}, {"shortcut", false}, {"shortcut", true}, {"Shift+F10", true}};
  for (const auto& [how, itself] : cases) {
    SCOPED_TRACE(std::string(how) + (itself ? ", the link frees itself" : ", a later link is freed"));
    TzbBarPopupMenuLink* first = links.Add();
    TzbBarPopupMenuLink* second = links.Add();
    std::vector<std::string> asked;
    for (TzbBarPopupMenuLink* link : {first, second}) {
      link->SetControl(panel);
      link->SetPopupMenu(&popup);
    }
    TzbBarPopupMenuLink* freed = itself ? first : second;
    first->OnAction = [&links, &asked, freed](TzbBarPopupMenuLink&, int&, int&, bool, bool& allow) {
      asked.push_back("first");
      allow = false;
      links.Delete(freed);  // the last thing the handler does
    };
    second->OnAction = [&asked](TzbBarPopupMenuLink&, int&, int&, bool, bool& allow) {
      asked.push_back("second");
      allow = false;
    };
    const std::string h = how;
    if (h == "right click")
      demo.Click(edit->mapToGlobal(QPoint(20, 12)), Qt::RightButton);
    else if (h == "Shift+F10")
      demo.Key(Qt::Key_F10, Qt::ShiftModifier);
    else
      demo.Key(Qt::Key_F7, Qt::ControlModifier);
    const std::size_t expected = itself ? 2 : 1;
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked.size() >= expected; }));
    // From the keyboard every key down is offered to the links, the modifier held first (Ctrl,
    // Shift) as well as the key itself: a link may be asked more than once in a row.
    if (h != "right click") asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    EXPECT_EQ(asked, itself ? (std::vector<std::string>{"first", "second"}) : std::vector<std::string>{"first"});
    EXPECT_EQ(opened, 0);
    links.Delete(itself ? second : first);
  }
}

// A key that the focused control claims for itself (it accepts the key's shortcut override, as a
// text being typed does) reaches the control and runs no item of the bars; once the control no
// longer claims it, the item's shortcut runs again.
TEST_F(BarPopupMenu, AKeyTheFocusedControlClaimsIsNotTheBarsShortcut) {
  struct TTyping : QLineEdit {
    bool typing = true;
    int ctrlS = 0;
    bool event(QEvent* e) override {
      const bool key = e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress;
      const auto* k = key ? static_cast<QKeyEvent*>(e) : nullptr;
      const bool isCtrlS = k && k->key() == Qt::Key_S && k->modifiers() == Qt::ControlModifier;
      if (isCtrlS && e->type() == QEvent::ShortcutOverride && typing) {
        e->accept();
        return true;
      }
      if (isCtrlS && e->type() == QEvent::KeyPress) ++ctrlS;
      return QLineEdit::event(e);
    }
  };
  demo.Form.show();
  QApplication::processEvents();
  auto* edit = new TTyping;
  edit->setParent(demo.Client);
  edit->setGeometry(10, 10, 120, 24);
  edit->show();
  auto* save = demo.Manager->CreateItem<TzbBarButton>();
  save->SetCaption("Sichern");
  save->SetShortCut(static_cast<TShortCut>('S' | scCtrl));
  int saved = 0;
  save->OnClick = [&](TzbBarItem&) { ++saved; };
  demo.MainMenu->ItemLinks().Add()->SetItem(save);
  QApplication::setActiveWindow(&demo.Form);
  edit->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), edit);

  demo.Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saved, 0) << "the bars took the key the text claims";
  EXPECT_EQ(edit->ctrlS, 1);
  edit->typing = false;
  demo.Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saved, 1) << "the shortcut no longer runs";
  delete edit;
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

bool Lists(const TzbBarManager& manager, const TzbBarPopupMenu* menu) {
  for (int i = 0; i < manager.PopupMenuCount(); ++i)
    if (manager.PopupMenus(i) == menu) return true;
  return false;
}

// The manager keeps the list of its popup menus: a menu joins it when made, follows the manager's
// font unless it has one of its own, moves to another manager's list and leaves when it goes.
TEST_F(BarPopupMenu, TheManagerListsItsPopupMenusAndItsFontReachesThem) {
  EXPECT_TRUE(Lists(*demo.Manager, &popup));
  QFont f = demo.Manager->Font;
  f.setPixelSize(19);
  demo.Manager->SetFont(f);
  EXPECT_EQ(popup.Font(), demo.Manager->Font);
  EXPECT_FALSE(popup.UseOwnFont());
  QFont own = f;
  own.setPixelSize(23);
  popup.SetFont(own);
  f.setPixelSize(15);
  demo.Manager->SetFont(f);
  EXPECT_EQ(popup.Font().pixelSize(), 23);  // its own font stays

  QWidget otherForm;
  otherForm.setGeometry(700, 100, 200, 100);
  {
    TzbBarManager other(&otherForm);
    popup.SetBarManager(&other);
    EXPECT_FALSE(Lists(*demo.Manager, &popup));
    EXPECT_TRUE(Lists(other, &popup));
    auto second = std::make_unique<TzbBarPopupMenu>(&otherForm);
    EXPECT_TRUE(Lists(other, second.get()));
    const TzbBarPopupMenu* gone = second.get();
    second.reset();
    EXPECT_FALSE(Lists(other, gone));
    popup.SetBarManager(demo.Manager.get());
  }
  EXPECT_TRUE(Lists(*demo.Manager, &popup));
}

// A popup menu moved to another manager takes its links along: they keep their items, also those
// of the first manager, whose shortcuts it still answers; an item that goes takes its link along,
// also when its manager goes.
TEST(BarPopupMenuMoved, TheLinksGoAlongToTheNewManager) {
  auto demo = std::make_unique<BarDemoWindow>();
  QWidget otherForm;
  otherForm.setGeometry(700, 100, 200, 100);
  TzbBarManager other(&otherForm);
  auto* own = other.CreateItem<TzbBarButton>();
  own->SetCaption("Eigen");
  TzbBarPopupMenu popup(&demo->Form);
  popup.ItemLinks().Add()->SetItem(demo->Item("Neu1"));
  popup.ItemLinks().Add()->SetItem(demo->Item("Speichern1"));
  popup.SetBarManager(&other);
  ASSERT_EQ(popup.BarManager(), &other);
  ASSERT_EQ(popup.ItemLinks().Count(), 2);
  EXPECT_EQ(popup.ItemLinks().Items(0)->Item(), demo->Item("Neu1"));
  EXPECT_EQ(popup.ItemLinks().Items(1)->Item(), demo->Item("Speichern1"));
  EXPECT_EQ(&popup.ItemLinks().Manager(), &other);
  popup.ItemLinks().Add()->SetItem(own);
  demo->Events.clear();
  EXPECT_TRUE(popup.IsShortCut('N', ssCtrl));  // "&Neu..." of the first manager
  EXPECT_EQ(demo->Events, (std::vector<std::string>{"OnClickItem:Neu1", "OnClick:Neu1"}));
  demo->Manager->FreeItem(demo->Item("Speichern1"));
  EXPECT_EQ(popup.ItemLinks().Count(), 2);
  demo.reset();
  ASSERT_EQ(popup.ItemLinks().Count(), 1);
  EXPECT_EQ(popup.ItemLinks().Items(0)->Item(), own);
}

// A context menu opened at a point below the second monitor (on no monitor) is placed on the work
// area of the monitor nearest that point, not moved over to the primary one. The test runs itself
// again on two screens side by side, the right one lower down.
TEST(BarPopupMenuTwoScreens, AMenuAtAPointOnNoMonitorOpensOnTheNearestOne) {
  test::EnsureApplication();
  if (!test::OnTwoScreens()) {
    const test::TTwoScreensRun run = test::RunSelfOnTwoScreens(
        QStringLiteral("BarPopupMenuTwoScreens.AMenuAtAPointOnNoMonitorOpensOnTheNearestOne"));
    ASSERT_TRUE(run.Finished) << run.Output;
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("[  PASSED  ] 1 test"), std::string::npos) << run.Output;
    return;
  }
  ASSERT_EQ(QGuiApplication::screens().size(), 2);
  const QRect right = QGuiApplication::screens()[1]->availableGeometry();
  ASSERT_EQ(right, QRect(800, 300, 800, 600));
  BarDemoWindow demo;
  TzbBarPopupMenu popup(&demo.Form);
  for (const char* name : {"Neu1", "Kundendaten2", "Beenden1"}) popup.ItemLinks().Add()->SetItem(demo.Item(name));
  TRect placed;
  QTimer::singleShot(0, [&]() {
    TzbBarSubMenuControl* menu = popup.GetMenuWindow();
    ASSERT_NE(menu, nullptr);
    placed = menu->WindowRect();
    menu->HideAll();
  });
  popup.Popup(1000, right.bottom() + 6);
  EXPECT_EQ(placed.Left, 1000);
  EXPECT_TRUE(right.contains(QPoint(placed.Left, placed.Top)));
  EXPECT_EQ(placed.Bottom, right.bottom() + 6);  // opened upwards from the point
}

// A popup menu that outlives its form and manager lets go of the manager: nothing of it is used
// again, the menu does not open, and it goes without touching the freed manager.
TEST(BarPopupMenuOutlivingItsManager, LetsGoOfTheManager) {
  auto demo = std::make_unique<BarDemoWindow>();
  auto popup = std::make_unique<TzbBarPopupMenu>(&demo->Form);
  popup->ItemLinks().Add()->SetItem(demo->Item("Neu1"));
  popup->ItemLinks().Add();  // a link without item stays until the menu goes
  demo.reset();
  EXPECT_EQ(popup->BarManager(), nullptr);
  popup->Popup(100, 100);
  EXPECT_EQ(popup->GetMenuWindow(), nullptr);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(popup->IsShortCut('N', ssCtrl));
  EXPECT_THROW(popup->ItemLinks(), std::logic_error);
  popup.reset();
}

// Opening a popup menu while a toolbar button is held down: the bar window holding the mouse
// cancels the press (the button comes up, its release is no click), and the menu belongs to the
// owner's window.
TEST_F(BarPopupMenu, APopupOpenedWhileAToolbarButtonIsHeldCancelsThePress) {
  TzbBar* bar = demo.AddImageBar();
  TzbBarItemControl* button = demo.ControlIn(demo.WindowOf(bar), "BildBlau");
  ASSERT_NE(button, nullptr);
  demo.Press(demo.CenterOf(*button));
  ASSERT_TRUE(button->Pressed);
  QWindow* transientParent = nullptr;
  QTimer::singleShot(0, [&]() {
    TzbBarSubMenuControl* menu = popup.GetMenuWindow();
    ASSERT_NE(menu, nullptr);
    if (menu->Widget() && menu->Widget()->windowHandle()) transientParent = menu->Widget()->windowHandle()->transientParent();
    menu->HideAll();
  });
  popup.Popup(200, 150);
  EXPECT_EQ(transientParent, demo.Form.windowHandle());
  EXPECT_FALSE(button->Pressed);
  demo.Release(demo.CenterOf(*button));
  for (const std::string& e : demo.Events) EXPECT_NE(e, "OnClick:BildBlau");
}

// A popup menu's window is as wide as its widest entry, its side strip and the look's margins,
// frame included (6 pixels in the classic looks, 4 in the flat and XP looks): the entries fill it
// and are exactly as wide as the widest. A popup menu without entries is 100 pixels wide.
TEST_F(BarPopupMenu, AMenuWindowIsItsWidestEntryWithItsMarginsAndAnEmptyOneAHundredPixels) {
  const struct {
    TzbBarManagerStyle style;
    int margins;
  } table[] = {{bmsStandard, 6}, {bmsEnhanced, 6}, {bmsFlat, 4}, {bmsXP, 4}};
  TzbBarPopupMenu empty(&demo.Form);
  for (TzbBarPopupMenu* p : {&popup, &empty}) p->DroppedFromButton = true;  // Popup returns at once
  popup.SetBarSize(12);
  for (const auto& t : table) {
    SCOPED_TRACE(t.style);
    demo.Manager->SetStyle(t.style);
    popup.Popup(200, 150);
    TzbBarSubMenuControl* menu = popup.GetMenuWindow();
    ASSERT_TRUE(menu && menu->Widget());
    int widest = 0;
    for (TzbBarItemLink* link : menu->ItemLinks().ShownLinks()) widest = std::max(widest, link->Control()->GetWidth());
    ASSERT_GT(widest, 0);
    for (TzbBarItemLink* link : menu->ItemLinks().ShownLinks()) EXPECT_EQ(link->ItemRect.Width(), widest);
    EXPECT_EQ(menu->Widget()->width(), widest + 12 + t.margins);
    menu->HideAll();
    QApplication::processEvents();
    empty.Popup(200, 150);
    TzbBarSubMenuControl* none = empty.GetMenuWindow();
    ASSERT_TRUE(none && none->Widget());
    EXPECT_EQ(none->Widget()->width(), 100);
    none->HideAll();
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace zyn
