// The item kinds on the demo form: the drop-down button's popup menu (and what happens when that
// menu goes), the recent-files list on a toolbar, the owner-drawn combo, the side strip of a
// sub-item's menu, the current text of an edit, the groups of items and the stored side-bar item
// that follows its action.

#include "BarDemoWindow.h"
#include "model/base/Cp1252.h"
#include "widgets/bars/BarCategories.h"
#include "widgets/bars/BarEditItems.h"
#include "widgets/bars/BarExtItems.h"
#include "widgets/bars/BarItemControls.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarMRUListItem.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/SideBar.h"
#include "widgets/bars/SideBarItem.h"
#include "widgets/bars/SideBarStoredItem.h"

#include <QApplication>
#include <QTest>
#include "widgets/bars/PaintUtils.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zyn {
namespace {

using test::BarDemoWindow;
using Names = std::vector<std::string>;

class BarItemKinds : public ::testing::Test, public BarDemoWindow {
 protected:
  // The entries of an open menu window, by item name.
  static Names Entries(const TCustomzbBarControl* menu) {
    Names names;
    if (!menu) return names;
    for (TzbBarItemLink* link : menu->ItemLinks().ShownLinks())
      if (link->Item()) names.push_back(link->Item()->Name);
    return names;
  }
  static Names Captions(const TCustomzbBarControl* menu) {
    Names names;
    if (!menu) return names;
    for (TzbBarItemLink* link : menu->ItemLinks().ShownLinks())
      if (link->Item()) names.push_back(link->Item()->Caption());
    return names;
  }
  QPoint ArrowOf(const TzbBarItemControl& c) const { return QPoint(ScreenRectOf(c).Right - 4, CenterOf(c).y()); }
  // A click on the arrow part of the drop-down button "Rueckgaengig": its open menu (nil when none).
  TzbBarSubMenuControl* DropDownUndo(const TzbBarItemControl& c) {
    Move(ArrowOf(c));
    Click(ArrowOf(c));
    QApplication::processEvents();
    return UndoMenu->GetMenuWindow();
  }
  // The drop-down button "Rueckgaengig" put first on the "Hilfe" toolbar: its control there.
  TzbBarButtonControl* UndoFirstOnHilfe() {
    AddLookItems();
    Toolbars[3]->ItemLinks().Insert(0)->SetItem(Item("Rueckgaengig"));
    QApplication::processEvents();
    return dynamic_cast<TzbBarButtonControl*>(ControlIn(WindowOf(Toolbars[3]), "Rueckgaengig"));
  }
  // Clicks the control and answers the menu of the sub-item it opened (nil when none).
  TzbBarSubMenuControl* OpenBy(const TzbBarItemControl* control, const std::string& subItem) {
    if (!control) return nullptr;
    ClickControl(*control);
    QApplication::processEvents();
    return MenuOf(subItem);
  }
};

// The popup menu's OnPopup frees the menu, the drop-down button or only the button's control (the
// button hidden): the drop-down ends without touching what went, and a menu that belongs to no
// control any more closes (ASan).
TEST_F(BarItemKinds, AnOnPopupThatFreesTheMenuTheButtonOrItsControlEndsTheDropDown) {
  AddLookItems();
  auto* undo = static_cast<TzbBarButton*>(Item("Rueckgaengig"));
  TzbBar* hilfe = Toolbars[3];
  hilfe->ItemLinks().Add()->SetItem(undo);
  QApplication::processEvents();
  for (const char* frees : {"control", "menu", "button"}) {
    SCOPED_TRACE(frees);
    const std::string what = frees;
    if (!UndoMenu) {
      UndoMenu = std::make_unique<TzbBarPopupMenu>(&Form);
      UndoMenu->ItemLinks().Add()->SetItem(Item("UndoTyping"));
      undo->SetDropDownMenu(UndoMenu.get());
    }
    UndoMenu->OnPopup = [this, what, undo](TzbBarPopupMenu&) {
      // Nothing of this handler is read after the menu (which holds it) went.
      BarDemoWindow* demo = this;
      if (what == "control")
        undo->SetVisible(ivNever);
      else if (what == "button")
        demo->Manager->FreeItem(undo);
      else
        demo->UndoMenu.reset();
    };
    TzbBarItemControl* control = ControlIn(WindowOf(hilfe), "Rueckgaengig");
    ASSERT_NE(control, nullptr);
    Move(ArrowOf(*control));
    Click(ArrowOf(*control));
    QApplication::processEvents();
    if (what != "menu") EXPECT_EQ(ControlIn(WindowOf(hilfe), "Rueckgaengig"), nullptr);
    if (UndoMenu) EXPECT_EQ(UndoMenu->GetMenuWindow(), nullptr);
    EXPECT_EQ(TCustomzbBarControl::ActiveBarControl(), nullptr);
    if (what == "control") undo->SetVisible(ivAlways);
    if (what == "menu") {
      EXPECT_EQ(undo->DropDownMenu(), nullptr);
      EXPECT_NE(ControlIn(WindowOf(hilfe), "Rueckgaengig"), nullptr);
    }
    QApplication::processEvents();
  }
  EXPECT_EQ(Item("Rueckgaengig"), nullptr);

  // A popup menu opened on its own and freed by its OnPopup: Popup returns at once.
  auto* own = new TzbBarPopupMenu(&Form);
  own->ItemLinks().Add()->SetItem(Item("UndoTyping"));
  own->OnPopup = [](TzbBarPopupMenu& menu) { delete &menu; };
  own->Popup(Form.geometry().center().x(), Form.geometry().center().y());
  EXPECT_EQ(TCustomzbBarControl::ActiveBarControl(), nullptr);
}

TEST_F(BarItemKinds, ADropDownButtonOpensItsPopupMenuAndLetsGoOfAMenuThatGoes) {
  AddLookItems();
  auto* undo = static_cast<TzbBarButton*>(Item("Rueckgaengig"));
  ASSERT_EQ(undo->DropDownMenu(), UndoMenu.get());
  TzbBar* hilfe = Toolbars[3];
  hilfe->ItemLinks().Add()->SetItem(undo);
  QApplication::processEvents();
  TzbBarItemControl* control = ControlIn(WindowOf(hilfe), "Rueckgaengig");
  ASSERT_NE(control, nullptr);
  int popups = 0, closeUps = 0;
  UndoMenu->OnPopup = [&](TzbBarPopupMenu&) { ++popups; };
  UndoMenu->OnCloseUp = [&](TzbBarPopupMenu&) { ++closeUps; };

  // The arrow part drops the popup menu down below the button, through the menu's own events.
  Move(ArrowOf(*control));
  Press(ArrowOf(*control));
  ASSERT_NE(UndoMenu->GetMenuWindow(), nullptr);
  Release(ArrowOf(*control));
  QApplication::processEvents();
  TzbBarSubMenuControl* menu = UndoMenu->GetMenuWindow();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(Entries(menu), (Names{"UndoTyping", "UndoDelete"}));
  EXPECT_EQ(menu->OwnerControl, control);
  EXPECT_GE(ScreenRectOf(*control).Bottom, menu->Widget()->frameGeometry().top() - 1);
  // An entry runs its command; the menu closes.
  Events.clear();
  ClickControl(*ControlIn(menu, "UndoTyping"));
  QApplication::processEvents();
  EXPECT_EQ(Events, (Names{"OnClickItem:UndoTyping", "OnClick:UndoTyping"}));
  EXPECT_EQ(UndoMenu->GetMenuWindow(), nullptr);
  EXPECT_EQ(closeUps, 1);
  // The menu's shortcuts work through the button's bar.
  Item("UndoDelete")->SetShortCut(TzbBarPopupMenu::ShortCutOf('Z', ssCtrl));
  Events.clear();
  EXPECT_TRUE(hilfe->ItemLinks().IsShortCut(TzbBarPopupMenu::ShortCutOf('Z', ssCtrl)));
  EXPECT_EQ(Events, (Names{"OnClickItem:UndoDelete", "OnClick:UndoDelete"}));

  // The menu goes while open: the button lets go of it; its arrow opens nothing any more.
  control = ControlIn(WindowOf(hilfe), "Rueckgaengig");
  ASSERT_NE(control, nullptr);
  Move(ArrowOf(*control));
  Click(ArrowOf(*control));
  QApplication::processEvents();
  ASSERT_NE(UndoMenu->GetMenuWindow(), nullptr);
  UndoMenu.reset();
  QApplication::processEvents();
  EXPECT_EQ(undo->DropDownMenu(), nullptr);
  control = ControlIn(WindowOf(hilfe), "Rueckgaengig");
  ASSERT_NE(control, nullptr);
  EXPECT_FALSE(static_cast<TzbBarButtonControl*>(control)->DroppedDown());
  Move(ArrowOf(*control));
  Click(ArrowOf(*control));
  QApplication::processEvents();
  EXPECT_FALSE(static_cast<TzbBarButtonControl*>(control)->DroppedDown());
  Key(Qt::Key_Escape);

  // A button that goes first leaves the menu without a stale notification.
  auto second = std::make_unique<TzbBarPopupMenu>(&Form);
  auto* split = Manager->CreateItem<TzbBarButton>();
  split->SetButtonStyle(bsDropDown);
  split->SetDropDownMenu(second.get());
  Manager->FreeItem(split);
  second.reset();  // ASan: no freed button is told
}

TEST_F(BarItemKinds, AnOpenDropDownMenuClosesWithTheButtonControlThatGoes) {
  AddLookItems();
  auto* undo = static_cast<TzbBarButton*>(Item("Rueckgaengig"));
  TzbBar* hilfe = Toolbars[3];
  TzbBarItemLink* link = hilfe->ItemLinks().Add();
  link->SetItem(undo);
  QApplication::processEvents();
  TzbBarControl* bar = WindowOf(hilfe);
  TzbBarItemControl* control = ControlIn(bar, "Rueckgaengig");
  ASSERT_NE(control, nullptr);
  TzbBarSubMenuControl* menu = DropDownUndo(*control);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->OwnerControl, control);
  int closeUps = 0;
  UndoMenu->OnCloseUp = [&](TzbBarPopupMenu&) { ++closeUps; };
  // The button's link goes while its menu is open: the menu closes with it, and nothing the bar
  // does afterwards reaches the freed control (ASan).
  hilfe->ItemLinks().Delete(link);
  QApplication::processEvents();
  EXPECT_EQ(UndoMenu->GetMenuWindow(), nullptr);
  EXPECT_EQ(closeUps, 1);
  EXPECT_NE(bar->ChildMenu, menu);
  Key(Qt::Key_Escape);
  QApplication::processEvents();
}

// A drop-down button's menu, like any popup menu, takes the mouse from the window that holds it
// when it opens.
TEST_F(BarItemKinds, ADropDownMenuTakesTheMouseFromTheWindowHoldingItWhenItOpens) {
  TzbBarButtonControl* control = UndoFirstOnHilfe();
  ASSERT_NE(control, nullptr);
  auto* holder = new QWidget(Client);
  holder->setGeometry(200, 10, 40, 40);
  holder->show();
  holder->grabMouse();
  ASSERT_EQ(QWidget::mouseGrabber(), holder);
  TzbBarControl* bar = WindowOf(Toolbars[3]);
  bar->EnterMenuMode(control);
  Key(Qt::Key_Down);
  EXPECT_NE(UndoMenu->GetMenuWindow(), nullptr);
  EXPECT_NE(QWidget::mouseGrabber(), holder);
  holder->releaseMouse();
  for (int i = 0; i < 3; ++i) Key(Qt::Key_Escape);
  QApplication::processEvents();
  delete holder;
}

// In a menu the drop-down opens beside the button and keeps the button's rectangle as its owner.
TEST_F(BarItemKinds, ADropDownButtonInAMenuOpensItsMenuBesideIt) {
  AddLookItems();
  auto* undo = static_cast<TzbBarButton*>(Item("Rueckgaengig"));
  static_cast<TzbBarSubItem*>(Item("Datei1"))->ItemLinks().Add()->SetItem(undo);
  ClickControl(*MenuBarEntry("Datei1"));
  TzbBarSubMenuControl* datei = MenuOf("Datei1");
  ASSERT_NE(datei, nullptr);
  TzbBarItemControl* control = ControlIn(datei, "Rueckgaengig");
  ASSERT_NE(control, nullptr);
  TzbBarSubMenuControl* menu = DropDownUndo(*control);
  ASSERT_NE(menu, nullptr);
  const TRect button = ScreenRectOf(*control);
  EXPECT_EQ(menu->OwnerRect, button);
  const QRect placed = menu->Widget()->frameGeometry();
  EXPECT_TRUE(placed.left() >= button.Right || placed.right() < button.Left);
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
}

// By the keyboard a drop-down button on a toolbar opens its menu with Down and lets Right move on;
// in a menu Right opens it and Down moves on.
TEST_F(BarItemKinds, ADropDownButtonTakesOnlyTheKeysThatOpenItsMenu) {
  AddLookItems();
  auto* undo = static_cast<TzbBarButton*>(Item("Rueckgaengig"));
  TzbBar* hilfe = Toolbars[3];
  hilfe->ItemLinks().Insert(0)->SetItem(undo);
  QApplication::processEvents();
  TzbBarControl* bar = WindowOf(hilfe);
  TzbBarItemControl* control = ControlIn(bar, "Rueckgaengig");
  ASSERT_NE(control, nullptr);
  // The key that moves on leaves the menu closed, the way back reselects the button, the key
  // that opens it opens the menu.
  auto walk = [&](TCustomzbBarControl* window, TzbBarItemControl* c, Qt::Key on, Qt::Key back, Qt::Key open) {
    EXPECT_TRUE(c->WantsKey(open));
    EXPECT_FALSE(c->WantsKey(on));
    ASSERT_EQ(window->SelectedControl(), c);
    Key(on);
    EXPECT_NE(window->SelectedControl(), c);
    EXPECT_EQ(UndoMenu->GetMenuWindow(), nullptr);
    Key(back);
    ASSERT_EQ(window->SelectedControl(), c);
    Key(open);
    EXPECT_NE(UndoMenu->GetMenuWindow(), nullptr);
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Escape);
    QApplication::processEvents();
  };
  EXPECT_TRUE(control->WantsKey(Qt::Key_Up));
  bar->EnterMenuMode(control);
  walk(bar, control, Qt::Key_Right, Qt::Key_Left, Qt::Key_Down);

  // In the "Datei" menu, after its first entry.
  static_cast<TzbBarSubItem*>(Item("Datei1"))->ItemLinks().Insert(1)->SetItem(undo);
  ClickControl(*MenuBarEntry("Datei1"));
  TzbBarSubMenuControl* datei = MenuOf("Datei1");
  ASSERT_NE(datei, nullptr);
  control = ControlIn(datei, "Rueckgaengig");
  ASSERT_NE(control, nullptr);
  datei->SelectItem(control);
  walk(datei, control, Qt::Key_Down, Qt::Key_Up, Qt::Key_Right);
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
  QApplication::processEvents();

  // On a vertical bar Up and Down are the button's as well, and Right opens the menu too.
  hilfe->SetDockingStyle(dsLeft);
  QApplication::processEvents();
  bar = WindowOf(hilfe);
  ASSERT_TRUE(bar && bar->IsVertical());
  control = ControlIn(bar, "Rueckgaengig");
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(control->WantsKey(Qt::Key_Up));
  EXPECT_TRUE(control->WantsKey(Qt::Key_Down));
  for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Right}) {
    SCOPED_TRACE(key);
    bar->EnterMenuMode(control);
    ASSERT_EQ(bar->SelectedControl(), control);
    Key(key);
    EXPECT_NE(UndoMenu->GetMenuWindow(), nullptr);
    EXPECT_EQ(bar->SelectedControl(), control);
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Escape);
    QApplication::processEvents();
  }
}

// Outside the flat looks an open drop-down button's face covers the button part only: its right
// edge is framed like its left one (the flat looks draw one face over both parts).
TEST_F(BarItemKinds, AnOpenXPDropDownButtonFramesItsButtonPartAlone) {
  TzbBarButtonControl* control = UndoFirstOnHilfe();
  ASSERT_NE(control, nullptr);
  TzbBarControl* bar = WindowOf(Toolbars[3]);
  ASSERT_FALSE(Manager->PainterClass().UsesFlatSelection());
  ASSERT_NE(DropDownUndo(*control), nullptr);
  ASSERT_TRUE(control->DroppedDown());
  bar->Invalidate();
  bar->Flush();
  const QImage img = bar->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const TRect r = ScreenRectOf(*control);
  const int y = (r.Top + r.Bottom) / 2;
  const QPoint left = bar->Widget()->mapFromGlobal(QPoint(r.Left, y));
  const QPoint right = bar->Widget()->mapFromGlobal(QPoint(r.Right - control->GetDropDownWidth() - 1, y));
  EXPECT_EQ(img.pixel(right), img.pixel(left));
  for (int i = 0; i < 3; ++i) Key(Qt::Key_Escape);
  QApplication::processEvents();
}

// Only a flat-look bar hands the menus it opens the entry's rectangle (their frame joins it); menus
// opened from a menu never get one.
TEST_F(BarItemKinds, OnlyAFlatLookBarJoinsItsMenusToTheEntry) {
  for (const TzbBarManagerStyle style : {bmsXP, bmsEnhanced, bmsFlat, bmsOffice11}) {
    SCOPED_TRACE(style);
    Manager->SetStyle(style);
    QApplication::processEvents();
    const bool flat = style == bmsFlat || style == bmsOffice11;
    TzbBarItemControl* entry = MenuBarEntry("Datei1");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->IsFlatLook(), flat);
    TzbBarSubMenuControl* menu = OpenBy(entry, "Datei1");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->OwnerRect, flat ? ScreenRectOf(*entry) : TRect{});
    TzbBarItemControl* info = ControlIn(menu, "Informationen1");
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->IsFlatLook());
    menu->SelectItem(info);
    Key(Qt::Key_Right);
    TzbBarSubMenuControl* sub = MenuOf("Informationen1");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->OwnerRect, TRect{});
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Escape);
    QApplication::processEvents();
  }
}

// A drop-down menu that closes leaves its bar no longer opened by a click: resting on a menu entry
// of that bar then opens nothing.
TEST_F(BarItemKinds, AClosedDropDownMenuLeavesItsBarNotOpenedByAClick) {
  TzbBarButtonControl* control = UndoFirstOnHilfe();
  ASSERT_NE(control, nullptr);
  TzbBarControl* bar = WindowOf(Toolbars[3]);
  TzbBarSubMenuControl* menu = DropDownUndo(*control);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(bar->OpenedByClick());
  menu->Close();
  QApplication::processEvents();
  EXPECT_EQ(UndoMenu->GetMenuWindow(), nullptr);
  EXPECT_FALSE(bar->OpenedByClick());
  EXPECT_FALSE(bar->OpensMenus());
  for (int i = 0; i < 3; ++i) Key(Qt::Key_Escape);
  QApplication::processEvents();
}

// Handlers that free the item they run for, each through the demo form: the manager's OnClickItem
// frees a toolbar button, a recent-files entry's OnClick frees the list, an OnDestroy frees its own
// item again. The click or the free ends without reading the freed item (ASan), and the item goes
// once.
TEST_F(BarItemKinds, HandlersThatFreeTheirOwnItemEndWithoutIt) {
  {
    SCOPED_TRACE("OnClickItem");
    int ownClicks = 0;
    Item("Neu1")->OnClick = [&](TzbBarItem&) { ++ownClicks; };
    const auto saved = Manager->OnClickItem;
    Manager->OnClickItem = [](TzbBarManager& m, TzbBarItem& item) {
      if (item.Name == "Neu1") m.FreeItem(&item);
    };
    TzbBarItemControl* neu = ControlIn(WindowOf(Toolbars[0]), "Neu1");
    ASSERT_NE(neu, nullptr);
    ClickControl(*neu);
    QApplication::processEvents();
    EXPECT_EQ(Item("Neu1"), nullptr);
    EXPECT_EQ(ownClicks, 0);
    Manager->OnClickItem = saved;
  }
  {
    SCOPED_TRACE("a recent-files entry");
    TzbBar* bar = AddRecentFilesBar();
    auto* mru = static_cast<TzbBarMRUListItem*>(Item("MRU"));
    mru->RemoveItemOnClick = true;
    int clicks = 0;
    mru->OnClick = [&](TzbBarItem& item) {
      ++clicks;
      Manager->FreeItem(&item);
    };
    ClickControl(*ControlIn(WindowOf(bar), "MRU"));
    QApplication::processEvents();
    TzbBarSubMenuControl* menu = MenuOf("MRU");
    ASSERT_NE(menu, nullptr);
    ClickControl(*menu->ItemLinks().ShownLinks()[1]->Control());
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Item("MRU"), nullptr);
    EXPECT_EQ(ControlIn(WindowOf(bar), "MRU"), nullptr);
  }
  {
    SCOPED_TRACE("OnDestroy");
    int destroyed = 0;
    Item("Speichern1")->OnDestroy = [&](TzbBarItem& item) {
      ++destroyed;
      Manager->FreeItem(&item);
    };
    Manager->FreeItem(Item("Speichern1"));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Item("Speichern1"), nullptr);
    EXPECT_EQ(ControlIn(WindowOf(Toolbars[0]), "Speichern1"), nullptr);
  }
}

TEST_F(BarItemKinds, ARecentFilesListOnAToolbarOpensItsEntries) {
  TzbBar* bar = AddRecentFilesBar();
  TzbBarItemControl* mru = ControlIn(WindowOf(bar), "MRU");
  ASSERT_NE(mru, nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ClickControl(*ControlIn(WindowOf(bar), "MRU"));
    QApplication::processEvents();
    TzbBarSubMenuControl* menu = MenuOf("MRU");
    ASSERT_NE(menu, nullptr);
    // The list asked for its data and lists its two files, numbered, once each.
    EXPECT_EQ(MRUDataRequests, round + 1);
    const Names captions = Captions(menu);
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0].substr(0, 3), "&1 ");
    EXPECT_EQ(captions[1].substr(0, 3), "&2 ");
    if (round == 0) {
      Key(Qt::Key_Escape);
      Key(Qt::Key_Escape);
      QApplication::processEvents();
      EXPECT_EQ(MenuOf("MRU"), nullptr);
      continue;
    }
    // The second entry runs the list's click with its index.
    Events.clear();
    ClickControl(*menu->ItemLinks().ShownLinks()[1]->Control());
    QApplication::processEvents();
    // (The entry button's own click comes first, then the list's.)
    ASSERT_GE(Events.size(), 2u);
    EXPECT_EQ(Names(Events.end() - 2, Events.end()), (Names{"OnClickItem:MRU", "OnClick:MRU"}));
    EXPECT_EQ(static_cast<TzbBarMRUListItem*>(Item("MRU"))->ItemIndex, 1);
  }
  // Closed, the list holds no entries of its own any more.
  EXPECT_EQ(static_cast<TzbBarMRUListItem*>(Item("MRU"))->ItemLinks().Count(), 0);
  // Freed after its menu closed, the list takes its two entry buttons with it.
  const int items = Manager->GetItemCount();
  Manager->FreeItem(Item("MRU"));
  EXPECT_EQ(Manager->GetItemCount(), items - 1 - 2);
}

TEST_F(BarItemKinds, AnOwnerDrawnCombosHandlerDrawsItsRowsOnTheItemCanvas) {
  TzbBar* bar = AddRecentFilesBar();
  auto* mark = static_cast<TzbBarCombo*>(Item("Markierung"));
  auto* control = dynamic_cast<TCustomzbBarComboControl*>(ControlIn(WindowOf(bar), "Markierung"));
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(mark->GetItemCanvas(), nullptr);  // only while a row is drawn
  // The control's text part shows the chosen entry as the handler draws it: a red square.
  TzbBarControl* window = WindowOf(bar);
  window->Invalidate();
  window->Flush();
  const TRect r = window->GetItemRect(control);
  const QImage bar0 = window->Buffer();
  const TRect text = control->EditRect();
  ASSERT_FALSE(IsRectEmpty(text));
  const QPoint inSquare(text.Left + 2 + window->ClientInsets().Left + 3,
                        (text.Top + text.Bottom) / 2 + window->ClientInsets().Top);
  EXPECT_EQ(bar0.pixelColor(inSquare), QColor(255, 0, 0)) << r.Left << "," << r.Top;

  // The list's rows: each with its colour.
  const QPoint button(window->ClientToScreen(Point(control->ButtonRect.Left + 3, control->ButtonRect.Top + 3)).X,
                      window->ClientToScreen(Point(control->ButtonRect.Left + 3, control->ButtonRect.Top + 3)).Y);
  Click(button);
  QApplication::processEvents();
  TzbBarDropDownListBox* list = mark->ListBox();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->isVisible());
  const QImage rows = list->viewport()->grab().toImage();
  const QColor expected[] = {QColor(255, 0, 0), QColor(0, 192, 0), QColor(0, 0, 255)};
  for (int row = 0; row < 3; ++row) {
    const QRect rr = list->visualItemRect(list->item(row));
    EXPECT_EQ(rows.pixelColor(rr.left() + 4, rr.top() + 4), expected[row]) << row;
  }
  // Its border is the painter's drop-down list border.
  EXPECT_EQ(list->BorderWidth(), Manager->PainterClass().GetDropDownListBorder());
  EXPECT_EQ(list->viewport()->geometry().left(), list->BorderWidth());
  Key(Qt::Key_Escape);
}

TEST_F(BarItemKinds, ASubItemsMenuHasASideStripPaintedByItsHandler) {
  auto* projekt = static_cast<TzbBarSubItem*>(Item("Datei1"));
  projekt->SetBarSize(-4);
  EXPECT_EQ(projekt->BarSize(), 0);
  projekt->SetBarSize(18);
  std::vector<TRect> strips;
  projekt->OnPaintBar = [&](TzbBarItem& sender, TCanvas& canvas, const TRect& r) {
    EXPECT_EQ(&sender, projekt);
    strips.push_back(r);
    canvas.Brush.Color = 0x00FF00;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(r);
  };
  TzbBarSubMenuControl* menu = OpenBy(MenuBarEntry("Datei1"), "Datei1");
  ASSERT_NE(menu, nullptr);
  menu->Invalidate();
  menu->Flush();
  ASSERT_FALSE(strips.empty());
  EXPECT_EQ(strips.back().Width(), 18);
  // The entries stand right of the strip.
  TzbBarItemControl* neu = ControlIn(menu, "Neu1");
  ASSERT_NE(neu, nullptr);
  EXPECT_GE(menu->GetItemRect(neu).Left, strips.back().Right);
  Key(Qt::Key_Escape);
}

TEST_F(BarItemKinds, AWindowItemGivesAndTakesTheTextOfTheControlBeingEdited) {
  TzbBar* bar = AddEditBar();
  auto* edit = static_cast<TzbBarEdit*>(Item("Suche"));
  edit->SetText("alt");
  int curChanges = 0;
  edit->OnCurChange = [&](TzbBarItem&) { ++curChanges; };
  // Nothing edited: the item's own text.
  EXPECT_EQ(edit->GetCurText(), "alt");
  EXPECT_EQ(edit->FocusedItemLink(), nullptr);
  edit->SetCurText("neu");
  EXPECT_EQ(edit->Text(), "neu");
  // Focus: the link on the visible toolbar starts editing.
  Form.activateWindow();
  QApplication::setActiveWindow(&Form);
  edit->Focus(true);
  QApplication::processEvents();
  auto* c = dynamic_cast<TzbBarEditControl*>(ControlIn(WindowOf(bar), "Suche"));
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->Focused());
  EXPECT_EQ(edit->CurItemLink(), &c->Link());
  EXPECT_EQ(edit->FocusedItemLink(), c->Editor() && c->Editor()->hasFocus() ? &c->Link() : nullptr);
  const int before = curChanges;
  edit->SetCurText("Schule");
  EXPECT_EQ(c->GetText(), "Schule");
  EXPECT_EQ(edit->GetCurText(), "Schule");
  EXPECT_EQ(edit->Text(), "neu");  // not stored before Enter
  EXPECT_GT(curChanges, before);
  const int after = curChanges;
  edit->SetCurText("Schule");  // the same text: no change
  EXPECT_EQ(curChanges, after);
  QTest::keyClick(c->Editor(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(edit->Text(), "Schule");
}

TEST_F(BarItemKinds, GroupsListMoveAndPlaceTheirMembers) {
  const int base = Manager->GetGroupCount();  // the demo form's own groups come first
  TzbBarGroup* first = Manager->CreateGroup();
  TzbBarGroup* second = Manager->CreateGroup();
  TzbBarItem* neu = Item("Neu1");
  TzbBarItem* beenden = Item("Beenden1");
  first->Add(neu);
  first->Add(second);
  first->Add(beenden);
  EXPECT_EQ(first->IndexOf(second), 1);
  EXPECT_EQ(first->IndexOf(Item("Inhalt1")), -1);
  EXPECT_EQ(first->Items(0).Item, neu);
  EXPECT_EQ(first->Items(1).Group, second);
  EXPECT_EQ(first->Items(3).Item, nullptr);
  first->Move(2, 0);
  EXPECT_EQ(first->Items(0).Item, beenden);
  EXPECT_EQ(first->Items(1).Item, neu);
  first->Move(0, 7);  // out of range: nothing
  EXPECT_EQ(first->Items(0).Item, beenden);
  EXPECT_THROW(second->Add(first), std::runtime_error);
  // Index is the place in the manager's group list; setting it moves the group.
  EXPECT_EQ(first->Index(), base);
  EXPECT_EQ(second->Index(), base + 1);
  first->SetIndex(base + 1);
  EXPECT_EQ(Manager->GetGroup(base), second);
  EXPECT_EQ(Manager->GetGroup(base + 1), first);
  EXPECT_EQ(first->Index(), base + 1);
  first->SetEnabled(false);
  EXPECT_FALSE(beenden->GetEnabled());
  first->SetEnabled(true);
}

// While a click's handler runs, the control watches itself through an object link (the handler
// may free it); the link is gone afterwards, and a handler that frees the toolbar ends the click.
TEST_F(BarItemKinds, AClickWatchesItsControlThroughAnObjectLink) {
  auto* neu = static_cast<TzbBarButton*>(Item("Neu1"));
  const int before = ObjectLinkCount();
  int during = -1;
  neu->OnClick = [&](TzbBarItem&) { during = ObjectLinkCount(); };
  ClickControl(*ControlIn(WindowOf(Toolbars[0]), "Neu1"));
  QApplication::processEvents();
  EXPECT_GT(during, before);
  EXPECT_EQ(ObjectLinkCount(), before);
  neu->OnClick = [&](TzbBarItem&) { Toolbars[0]->ItemLinks().Clear(); };
  ClickControl(*ControlIn(WindowOf(Toolbars[0]), "Neu1"));
  QApplication::processEvents();
  EXPECT_EQ(ObjectLinkCount(), before);
  EXPECT_EQ(ControlIn(WindowOf(Toolbars[0]), "Neu1"), nullptr);
}

TEST_F(BarItemKinds, AButtonOnAToolbarTakesItsAcceleratorWhereItsCaptionShows) {
  // "Beenden" has no picture: on a toolbar its standard style shows the caption.
  auto* beenden = static_cast<TzbBarButton*>(Item("Beenden1"));
  auto* neu = static_cast<TzbBarButton*>(Item("Neu1"));
  TzbBar* hilfe = Toolbars[3];
  hilfe->ItemLinks().Add()->SetItem(beenden);
  QApplication::processEvents();
  TzbBarItemLink* beendenLink = &ControlIn(WindowOf(hilfe), "Beenden1")->Link();
  EXPECT_TRUE(beenden->CanUseAccel(*beendenLink));
  TzbBarItemLink* neuLink = &ControlIn(WindowOf(Toolbars[0]), "Neu1")->Link();
  EXPECT_FALSE(neu->CanUseAccel(*neuLink));
  neu->SetPaintStyle(psCaptionGlyph);
  EXPECT_TRUE(neu->CanUseAccel(*neuLink));
  neu->SetEnabled(false);
  EXPECT_FALSE(neu->CanUseAccel(*neuLink));
}

TEST_F(BarItemKinds, AStoredSideBarItemFollowsItsActionAndRunsIt) {
  TzbSideBarItem* item = AddStoredSideItem();
  TzbStoredSideItem* stored = SideStore->FindByName("oeffnen");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Action(), OpenAction.get());
  // The stored item took the action's caption; the side-bar item shows it.
  EXPECT_EQ(item->Caption(), Utf8ToAnsi("Projekt öffnen"));
  OpenAction->setText(QStringLiteral("Projekt laden"));
  EXPECT_EQ(item->Caption(), "Projekt laden");
  OpenAction->setToolTip(QStringLiteral("Lädt ein Projekt"));
  EXPECT_EQ(item->Hint(), Utf8ToAnsi("Lädt ein Projekt"));
  // A click on it runs the action (the stored item has no handler of its own) and the side bar's
  // OnItemClick.
  SideBar->SetActiveGroup(&item->Group());
  QApplication::processEvents();
  Events.clear();
  Click(SideBarItemPoint(*item));
  QApplication::processEvents();
  EXPECT_EQ(OpenActionRuns, 1);
  EXPECT_EQ(Events, (Names{"OnItemClick:FrOeffnen"}));
  // A disabled action disables the item: a click does nothing.
  OpenAction->setEnabled(false);
  EXPECT_FALSE(item->GetEnabled());
  Click(SideBarItemPoint(*item));
  QApplication::processEvents();
  EXPECT_EQ(OpenActionRuns, 1);
  // With a handler of its own the stored item takes the click instead.
  OpenAction->setEnabled(true);
  int handled = 0;
  stored->OnClick = [&](TzbSideBar&, TzbSideBarItem&) { ++handled; };
  Events.clear();
  Click(SideBarItemPoint(*item));
  QApplication::processEvents();
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(OpenActionRuns, 1);
  EXPECT_TRUE(Events.empty());
  // The action goes: the stored item lets go of it.
  OpenAction.reset();
  EXPECT_EQ(stored->Action(), nullptr);
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

TEST_F(BarItemKinds, WhileCustomizingAContainerInAMenuShowsItsCaptionInParentheses) {
  Manager->CanCustomize = true;
  Manager->SetCustomizing(true);
  QApplication::processEvents();
  TzbBarSubMenuControl* projekt = OpenBy(MenuBarEntry("Datei1"), "Datei1");
  ASSERT_NE(projekt, nullptr);
  TzbBarSubMenuControl* open = OpenBy(ControlIn(projekt, "NOpen"), "NOpen");
  ASSERT_NE(open, nullptr);
  TzbBarItemControl* mru = ControlIn(open, "MRU");
  ASSERT_NE(mru, nullptr);
  EXPECT_EQ(mru->GetCaption(), "(" + Item("MRU")->Caption() + ")");
  // The button beside it keeps its caption; on a toolbar the container's caption stands as it is.
  EXPECT_EQ(ControlIn(open, "Zuletzt1")->GetCaption(), Item("Zuletzt1")->Caption());
  Manager->SetCustomizing(false);
  QApplication::processEvents();
  TzbBar* bar = AddRecentFilesBar();
  EXPECT_EQ(ControlIn(WindowOf(bar), "MRU")->GetCaption(), Item("MRU")->Caption());
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

TEST_F(BarItemKinds, AnItemTakesAndHandsOnTheImageIndexOfAnAction) {
  auto* button = Manager->CreateItem<TzbBarButton>();
  QAction action(QStringLiteral("Drucken"));
  action.setProperty("ImageIndex", 3);
  button->SetAction(&action);
  EXPECT_EQ(button->ImageIndex(), 3);
  EXPECT_EQ(button->Caption(), "Drucken");
  QAction copy;
  button->SetImageIndex(5);
  button->AssignTo(copy);
  EXPECT_EQ(copy.property("ImageIndex").toInt(), 5);
  EXPECT_EQ(copy.text(), QStringLiteral("Drucken"));
  button->SetAction(nullptr);
}

// While the form is read an item follows its action's visibility only when the visibility read for
// it is the action's; one read with a visibility of its own keeps it.
TEST_F(BarItemKinds, WhileReadingAnItemWithAVisibilityOfItsOwnKeepsIt) {
  struct {
    const char* Name;
    TzbBarItemVisible Read, Expected;
  } cases[] = {
      {"the action's visibility", ivAlways, ivNever},
      {"a visibility of its own", ivInCustomizing, ivInCustomizing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* button = Manager->CreateItem<TzbBarButton>();
    QAction action(QStringLiteral("Drucken"));
    button->SetAction(&action);
    button->BeginLoading();
    button->SetVisible(c.Read);
    action.setVisible(false);
    EXPECT_EQ(button->LoadedVisible(), c.Expected);
    EXPECT_EQ(button->Visible(), ivAlways);  // applied by the manager's loaded step
    button->EndLoading();
    button->SetAction(nullptr);
    Manager->FreeItem(button);
  }
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

TEST_F(BarItemKinds, MenusShowTheManagersSubMenuBackgroundInEveryLook) {
  QImage tile(8, 8, QImage::Format_RGB32);
  tile.fill(QColor(255, 0, 255));
  Manager->Backgrounds().SetSubMenu(tile);
  for (TzbBarManagerStyle style : {bmsStandard, bmsEnhanced, bmsFlat, bmsXP, bmsOffice11}) {
    SCOPED_TRACE(static_cast<int>(style));
    Manager->SetStyle(style);
    QApplication::processEvents();
    TzbBarSubMenuControl* menu = OpenBy(MenuBarEntry("Datei1"), "Datei1");
    ASSERT_NE(menu, nullptr);
    menu->Invalidate();
    menu->Flush();
    TzbBarItemControl* beenden = ControlIn(menu, "Beenden1");
    ASSERT_NE(beenden, nullptr);
    const TRect r = menu->GetItemRect(beenden);
    const QImage image = menu->Buffer();
    // Right of the caption, in an entry that is not selected, the tile shows.
    const QPoint p(r.Right - 3 + menu->ClientInsets().Left, r.Top + 2 + menu->ClientInsets().Top);
    EXPECT_EQ(image.pixelColor(p), QColor(255, 0, 255));
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// Below the last entry the sub-menu background reaches down to the look's bottom margin only: the
// rows of the client frame under it keep the frame's colour.
TEST_F(BarItemKinds, TheSubMenuBackgroundStopsAtTheLooksBottomMargin) {
  QImage tile(8, 8, QImage::Format_RGB32);
  tile.fill(QColor(255, 0, 255));
  Manager->Backgrounds().SetSubMenu(tile);
  for (TzbBarManagerStyle style : {bmsStandard, bmsEnhanced, bmsXP}) {
    SCOPED_TRACE(static_cast<int>(style));
    Manager->SetStyle(style);
    QApplication::processEvents();
    TzbBarSubMenuControl* menu = OpenBy(MenuBarEntry("Datei1"), "Datei1");
    ASSERT_NE(menu, nullptr);
    menu->Invalidate();
    menu->Flush();
    const QImage image = menu->Buffer();
    const TRect in = menu->ClientInsets();
    const int height = menu->ClientRect().Height(), x = in.Left + menu->ClientRect().Width() / 2;
    const int margin = Manager->PainterClass().GetMenuBottomMargin();
    // The tile shows just above the margin (under the last entry's caption-free right part) ...
    EXPECT_EQ(image.pixelColor(in.Left + menu->ClientRect().Width() - 4, in.Top + height - margin - 2),
              QColor(255, 0, 255));
    // ... and on none of the margin's rows.
    for (int row = height - margin; row < height; ++row)
      EXPECT_NE(image.pixelColor(x, in.Top + row), QColor(255, 0, 255)) << row;
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// A menu measures and draws with the font of the bar it drops from: a bar with a font of its own
// gives its menus that font.
TEST_F(BarItemKinds, AMenuTakesTheFontOfTheBarItDropsFrom) {
  TzbBarSubMenuControl* menu = OpenBy(MenuBarEntry("Datei1"), "Datei1");
  ASSERT_NE(menu, nullptr);
  const int lineBefore = menu->LineHeight();
  const int heightBefore = menu->WindowRect().Height();
  EXPECT_EQ(menu->GetFontHandle(), Manager->BarFont());
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
  QApplication::processEvents();
  QFont big = Manager->BarFont();
  big.setPixelSize(28);
  MainMenu->SetFont(big);
  ASSERT_TRUE(MainMenu->UseOwnFont());
  QApplication::processEvents();
  menu = OpenBy(MenuBarEntry("Datei1"), "Datei1");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetFontHandle().pixelSize(), 28);
  EXPECT_GT(menu->LineHeight(), lineBefore);
  EXPECT_GT(menu->WindowRect().Height(), heightBefore);
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
  QApplication::processEvents();
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// A check button held down on a toolbar looks pressed, as any button does, until the release
// toggles it; the release then shows it down. The same for a large button.
TEST_F(BarItemKinds, ACheckButtonHeldDownOnAToolbarLooksPressed) {
  auto* large = Manager->CreateItem<TzbBarLargeButton>();
  large->Name = "Gross";
  large->SetCaption("Gross");
  Toolbars[0]->ItemLinks().Add()->SetItem(large);
  QApplication::processEvents();
  TzbBarControl* bar = WindowOf(Toolbars[0]);
  for (const char* name : {"Neu1", "Gross"}) {
    SCOPED_TRACE(name);
    auto* button = static_cast<TzbBarButton*>(Item(name));
    auto shot = [&] {
      QApplication::processEvents();
      const TRect r = ControlIn(bar, name)->Link().ItemRect;
      return bar->Widget()->grab().toImage().copy(ToQRect(r)).convertToFormat(QImage::Format_RGB32);
    };
    // The pressed look of a plain button, held.
    const QPoint at = CenterOf(*ControlIn(bar, name));
    const QPoint off(at.x(), at.y() + 200);
    Move(at);
    const QImage hot = shot();
    Press(at);
    const QImage heldPlain = shot();
    ASSERT_NE(heldPlain, hot);
    Move(off);  // off the button: the press is given up
    Release(off);
    QApplication::processEvents();

    button->SetButtonStyle(bsChecked);
    Move(at);
    Press(at);
    EXPECT_EQ(shot(), heldPlain);
    EXPECT_FALSE(button->Down());
    Release(at);
    QApplication::processEvents();
    EXPECT_TRUE(button->Down());
    Move(off);
  }
}

// An edit or combo item is no command: its shortcut clicks nothing.
TEST_F(BarItemKinds, AShortcutNeverClicksAnEditOrComboItem) {
  AddEditBar();
  auto* edit = static_cast<TzbBarWindowItem*>(Item("Suche"));
  auto* combo = static_cast<TzbBarWindowItem*>(Item("Ansicht"));
  EXPECT_FALSE(edit->CanClicked());
  EXPECT_FALSE(combo->CanClicked());
  int clicks = 0;
  edit->SetShortCut(static_cast<TShortCut>('K' | scCtrl));
  edit->OnClick = [&](TzbBarItem&) { ++clicks; };
  Manager->OnClickItem = [&](TzbBarManager&, TzbBarItem& item) {
    if (&item == edit) ++clicks;
  };
  Key(Qt::Key_K, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(clicks, 0);
  // The same shortcut on a button runs it (the key did reach the bars).
  auto* neu = static_cast<TzbBarButton*>(Item("Neu1"));
  int neuClicks = 0;
  neu->OnClick = [&](TzbBarItem&) { ++neuClicks; };
  neu->SetShortCut(static_cast<TShortCut>('K' | scCtrl));
  edit->SetShortCut(0);
  Key(Qt::Key_K, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(neuClicks, 1);
}

}  // namespace
}  // namespace zyn
