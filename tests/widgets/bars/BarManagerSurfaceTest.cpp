// The manager's view of its windows (the bar in keyboard mode, the selected control), its group
// list, and the form's right-click menu and background pictures on the demo form.

#include "BarDemoWindow.h"
#include "platform/Colors.h"
#include "widgets/bars/BarCategories.h"
#include "widgets/bars/BarCustomizing.h"
#include "widgets/bars/BarDockControl.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace zyn {
namespace {

using test::BarDemoWindow;

class BarManagerSurface : public ::testing::Test, public BarDemoWindow {};

// Alt puts the main menu bar into keyboard mode and the manager names it; leaving the mode, or the
// bar's window going while in it, leaves the manager naming none.
TEST_F(BarManagerSurface, KeyboardModeBarFollowsTheMenuModeAndItsWindow) {
  EXPECT_EQ(Manager->KeyboardModeBar(), nullptr);
  Key(Qt::Key_Alt);
  EXPECT_EQ(Manager->KeyboardModeBar(), WindowOf(MainMenu));
  Key(Qt::Key_Alt);
  EXPECT_EQ(Manager->KeyboardModeBar(), nullptr);
  Key(Qt::Key_Alt);
  ASSERT_EQ(Manager->KeyboardModeBar(), WindowOf(MainMenu));
  MainMenu->SetVisible(false);
  QApplication::processEvents();
  EXPECT_EQ(Manager->KeyboardModeBar(), nullptr);
}

// A left button going up off the open bar windows ends the menu mode of a bar and closes a menu
// dropped from it; in the chain it closes nothing.
TEST_F(BarManagerSurface, ALeftButtonReleasedOffTheBarsEndsTheMenuMode) {
  const QPoint offBars = Client->mapToGlobal(QPoint(Client->width() - 5, Client->height() - 5));
  Key(Qt::Key_Alt);
  ASSERT_EQ(TCustomzbBarControl::ActiveBarControl(), WindowOf(MainMenu));
  Release(offBars);
  EXPECT_EQ(TCustomzbBarControl::ActiveBarControl(), nullptr);
  ClickControl(*MenuBarEntry("Datei1"));
  ASSERT_NE(MenuOf("Datei1"), nullptr);
  Release(CenterOf(*MenuBarEntry("Datei1")));  // in the chain
  ASSERT_NE(MenuOf("Datei1"), nullptr);
  Release(offBars);
  EXPECT_EQ(MenuOf("Datei1"), nullptr);
  EXPECT_EQ(TCustomzbBarControl::ActiveBarControl(), nullptr);
}

// The control under the pointer is the manager's selected item; it is forgotten when the pointer
// leaves it and when its bar's window goes.
TEST_F(BarManagerSurface, SelectedItemIsTheHotControlUntilItOrItsWindowGoes) {
  TzbBarControl* bar = WindowOf(Toolbars[0]);
  TzbBarItemControl* save = ControlIn(bar, "Neu1");
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(save->Enabled());
  MoveToControl(*save);
  EXPECT_EQ(Manager->SelectedItem(), save);
  Move(Client->mapToGlobal(QPoint(Client->width() - 5, Client->height() - 5)));  // off the bars
  EXPECT_EQ(Manager->SelectedItem(), nullptr);
  Move(CenterOf(*save) + QPoint(1, 0));
  ASSERT_EQ(Manager->SelectedItem(), save);
  Toolbars[0]->SetVisible(false);
  QApplication::processEvents();
  EXPECT_EQ(Manager->SelectedItem(), nullptr);
}

// While customizing the selected item is the control being customized: setting it frames its link.
TEST_F(BarManagerSurface, SelectedItemWhileCustomizingFramesItsLink) {
  Manager->CanCustomize = true;
  Manager->SetCustomizing(true);
  QApplication::processEvents();
  TzbBarItemControl* save = ControlIn(WindowOf(Toolbars[0]), "Speichern1");
  ASSERT_NE(save, nullptr);
  Manager->SetSelectedItem(save);
  EXPECT_EQ(CustomizingSelectedLink(), &save->Link());
  Manager->SetSelectedItem(nullptr);
  EXPECT_EQ(CustomizingSelectedLink(), nullptr);
  // A click on a control while customizing selects it through the manager.
  TzbBarItemControl* print = ControlIn(WindowOf(Toolbars[0]), "Neu1");
  ASSERT_NE(print, nullptr);
  ClickControl(*print);
  EXPECT_EQ(Manager->SelectedItem(), print);
  EXPECT_EQ(CustomizingSelectedLink(), &print->Link());
  Manager->SetCustomizing(false);
}

// A group made for another manager joins this one's list and works with its items; removed, it
// leaves the list and every group that held it, and comes back to the caller.
TEST_F(BarManagerSurface, GroupsAreAddedToAndRemovedFromTheManagersList) {
  QWidget otherForm;
  TzbBarManager other(&otherForm);
  const int before = Manager->GetGroupCount();
  TzbBarGroup* outer = Manager->CreateGroup();
  TzbBarGroup* group = Manager->AddGroup(std::make_unique<TzbBarGroup>(other));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(&group->Manager(), Manager.get());
  EXPECT_EQ(Manager->GetGroupCount(), before + 2);
  EXPECT_EQ(group->Index(), before + 1);
  EXPECT_EQ(Manager->AddGroup(nullptr), nullptr);
  group->Add(Item("Neu1"));
  outer->Add(group);
  outer->SetEnabled(false);
  EXPECT_FALSE(Item("Neu1")->GetEnabled());

  std::unique_ptr<TzbBarGroup> taken = Manager->RemoveGroup(group);
  ASSERT_EQ(taken.get(), group);
  EXPECT_EQ(Manager->GetGroupCount(), before + 1);
  EXPECT_EQ(outer->IndexOf(group), -1);
  EXPECT_EQ(Manager->RemoveGroup(group), nullptr);  // no longer listed
  outer->SetEnabled(true);
  EXPECT_FALSE(Item("Neu1")->GetEnabled()) << "the removed group is no longer switched";
  // Back again, at the end of the list.
  EXPECT_EQ(Manager->AddGroup(std::move(taken)), group);
  EXPECT_EQ(group->Index(), Manager->GetGroupCount() - 1);
}

// The demo form's right-click menu opens on the edit inside the linked panel and draws its entries
// on the manager's sub-menu background; the docks show the bar background beside the bars.
TEST_F(BarManagerSurface, DemoFormShowsItsContextMenuAndBackgrounds) {
  AddContextMenu();
  AddBackgrounds();
  QApplication::setActiveWindow(&Form);
  NoteEdit->setFocus();
  QApplication::processEvents();

  QWidget* dock = Screen->Dock(dsTop)->Widget();
  const QImage docked = dock->grab().toImage();
  const int y = dock->height() - 3;
  int x = dock->width() - 2;
  while (x > 0 && dock->childAt(x, y)) --x;
  ASSERT_GT(x, 0) << "no free place in the top dock";
  EXPECT_EQ(docked.pixel(x, y), BarTileColor);

  int opened = 0;
  QRgb entryPixel = 0;
  std::string firstEntry;
  ContextMenu->OnPopup = [&](TzbBarPopupMenu&) {
    ++opened;
    QTimer::singleShot(0, [&] {
      TzbBarSubMenuControl* menu = ContextMenu->GetMenuWindow();
      if (!menu) return;
      menu->Invalidate();
      menu->Flush();
      if (TzbBarItemControl* copy = ControlIn(menu, "Kopieren")) {
        const TRect r = menu->GetItemRect(copy);
        entryPixel = menu->Buffer().pixel(r.Right - 3 + menu->ClientInsets().Left, r.Top + 2 + menu->ClientInsets().Top);
        firstEntry = menu->ItemLinks().ShownLinks().front()->Item()->Name;
      }
      menu->HideAll();
    });
  };
  Click(NoteEdit->mapToGlobal(QPoint(20, 12)), Qt::RightButton);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(firstEntry, "Ausschneiden");
  EXPECT_EQ(entryPixel, MenuTileColor);
  Key(Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(opened, 2) << "Shift+F10 on the edit";
}

// Making a shown toolbar the main menu bar takes the role from the old one at once: the old bar's
// window leaves its whole row and takes its own width, the new one spans its dock's row.
TEST_F(BarManagerSurface, AnotherMainMenuBarRelaysBothWindowsAtOnce) {
  const int dockWidth = Screen->Dock(dsTop)->Widget()->width();
  ASSERT_EQ(WindowOf(MainMenu)->Widget()->width(), dockWidth);
  TzbBar* hilfe = Toolbars[3];
  hilfe->SetIsMainMenu(true);
  QApplication::processEvents();
  EXPECT_FALSE(MainMenu->IsMainMenu());
  EXPECT_EQ(Manager->MainMenuBar(), hilfe);
  EXPECT_FALSE(MainMenu->WholeRow());
  EXPECT_FALSE(MainMenu->MultiLine());
  ASSERT_NE(WindowOf(MainMenu), nullptr);
  EXPECT_LT(WindowOf(MainMenu)->Widget()->width(), dockWidth);
  ASSERT_NE(WindowOf(hilfe), nullptr);
  EXPECT_EQ(WindowOf(hilfe)->Widget()->width(), dockWidth);
}

// A popup-menu link copied from another form's link takes the control and the popup menu of the
// same names on this form.
TEST_F(BarManagerSurface, AssignedPopupMenuLinkFindsItsControlAndMenuByName) {
  AddContextMenu();
  ContextMenu->Name = "Kontextmenue";
  QWidget otherForm;
  otherForm.setObjectName("NotizForm");
  auto* namesake = new QWidget(&otherForm);
  namesake->setObjectName("Notizfeld");
  TzbBarManager other(&otherForm);
  TzbBarPopupMenu otherMenu(&otherForm);
  otherMenu.Name = "KONTEXTMENUE";
  ASSERT_EQ(otherMenu.BarManager(), &other);
  TzbBarPopupMenuLink* foreign = other.PopupMenuLinks().Add();
  foreign->SetControl(namesake);
  foreign->ProcessChildren = false;
  foreign->SetPopupMenu(&otherMenu);

  TzbBarPopupMenuLink* copy = Manager->PopupMenuLinks().Add();
  copy->Assign(*foreign);
  EXPECT_EQ(copy->Control(), NotePanel);
  EXPECT_FALSE(copy->ProcessChildren);
  EXPECT_EQ(copy->PopupMenu(), ContextMenu.get());  // this form's menu of that name
  otherMenu.Name = "Anderes";
  copy->Assign(*foreign);
  EXPECT_EQ(copy->PopupMenu(), nullptr) << "no popup menu of that name here";
  otherMenu.Name.clear();
  copy->Assign(*foreign);
  EXPECT_EQ(copy->PopupMenu(), nullptr) << "an unnamed menu of another form";
  foreign->SetPopupMenu(ContextMenu.get());
  ContextMenu->Name.clear();
  copy->Assign(*foreign);
  EXPECT_EQ(copy->PopupMenu(), ContextMenu.get()) << "an unnamed menu of this form";
  namesake->setObjectName("Anderes");
  copy->Assign(*foreign);
  EXPECT_EQ(copy->Control(), nullptr) << "no control of that name here";
  copy->Assign(*ContextMenuLink);
  EXPECT_EQ(copy->Control(), NotePanel);
  EXPECT_TRUE(copy->ProcessChildren);
  Manager->PopupMenuLinks().Delete(copy);
}

// A bar with a font of its own draws its menus in that font as well.
TEST_F(BarManagerSurface, MenusOfABarWithItsOwnFontTakeThatFont) {
  QFont big = Manager->BarFont();
  big.setPixelSize(22);
  MainMenu->SetFont(big);
  ASSERT_TRUE(MainMenu->UseOwnFont());
  EXPECT_EQ(WindowOf(MainMenu)->GetFontHandle().pixelSize(), 22);
  ClickControl(*MenuBarEntry("Datei1"));
  TzbBarSubMenuControl* menu = MenuOf("Datei1");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetFontHandle().pixelSize(), 22);
  EXPECT_GE(menu->LineHeight(), 22);
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
  MainMenu->SetUseOwnFont(false);
  ClickControl(*MenuBarEntry("Datei1"));
  ASSERT_NE(MenuOf("Datei1"), nullptr);
  EXPECT_EQ(MenuOf("Datei1")->GetFontHandle(), Manager->BarFont());
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
}

// The manager closes the open chain: the menu and the bar that opened it; with nothing open it
// does nothing.
TEST_F(BarManagerSurface, HideAllClosesTheOpenMenusAndLeavesTheMenuMode) {
  Manager->HideAll();
  ClickControl(*MenuBarEntry("Datei1"));
  ASSERT_NE(MenuOf("Datei1"), nullptr);
  // The pointer leaves the bars (over the menu bar, the entry under it would light up again).
  Move(Client->mapToGlobal(QPoint(400, 200)));
  Manager->HideAll();
  QApplication::processEvents();
  EXPECT_EQ(MenuOf("Datei1"), nullptr);
  EXPECT_EQ(TCustomzbBarControl::ActiveBarControl(), nullptr);
  EXPECT_EQ(Manager->KeyboardModeBar(), nullptr);
  EXPECT_EQ(Manager->SelectedItem(), nullptr);
}

// The categories' visibility values in order, read and set as a whole: the items follow, values
// beyond the list or outside the range change nothing.
TEST_F(BarManagerSurface, CategoryVisibilityListsGoThroughTheManager) {
  TzbBarManagerCategories& categories = Manager->Categories();
  const int neu = categories.Add("Projekt");
  Item("Neu1")->SetCategory(neu);
  std::vector<int> items = categories.ItemsVisibles();
  ASSERT_EQ(static_cast<int>(items.size()), categories.Count());
  EXPECT_EQ(items[neu], ivAlways);
  items[neu] = ivNever;
  items.push_back(ivNever);  // no such category
  categories.SetItemsVisibles(items);
  EXPECT_EQ(Manager->GetCategoryItemsVisible(neu), ivNever);
  EXPECT_EQ(Item("Neu1")->Visible(), ivNever);
  items[neu] = 7;  // no visibility value
  categories.SetItemsVisibles(items);
  EXPECT_EQ(Manager->GetCategoryItemsVisible(neu), ivNever);
  items[neu] = ivAlways;
  categories.SetItemsVisibles(items);
  EXPECT_EQ(Item("Neu1")->Visible(), ivAlways);

  std::vector<bool> shown = categories.Visibles();
  ASSERT_EQ(static_cast<int>(shown.size()), categories.Count());
  EXPECT_TRUE(shown[neu]);
  shown[neu] = false;
  categories.SetVisibles(shown);
  EXPECT_FALSE(Manager->GetCategoryVisible(neu));
  EXPECT_EQ(categories.Visibles(), shown);
}

// The docking event learns which dock is asked about and may refuse that dock only; it is asked
// also where the bar itself keeps off the side, and may let it dock there.
TEST_F(BarManagerSurface, TheDockingEventSeesTheDockAskedAbout) {
  std::vector<TzbDockControl*> asked;
  Manager->OnDocking = [&](TzbBar&, TzbBarDockingStyle, TzbDockControl* dock, bool& can) {
    asked.push_back(dock);
    if (dock == UserDock.get()) can = false;
  };
  TzbBar* bar = Toolbars[2];
  EXPECT_TRUE(Manager->CanDocking(*bar, dsTop));
  EXPECT_FALSE(Manager->CanDocking(*bar, dsTop, UserDock.get()));
  EXPECT_EQ(asked, (std::vector<TzbDockControl*>{nullptr, UserDock.get()}));
  Manager->OnDocking = {};
  EXPECT_TRUE(Manager->CanDocking(*bar, dsTop, UserDock.get()));
  EXPECT_FALSE(Manager->CanDocking(*bar, dsLeft)) << "the form's manager keeps bars off the left edge";

  bar->NotDocking = DockingSet(dsBottom);
  std::vector<bool> offered;
  Manager->OnDocking = [&](TzbBar&, TzbBarDockingStyle style, TzbDockControl*, bool& can) {
    offered.push_back(can);
    if (style == dsBottom) can = true;
  };
  EXPECT_TRUE(Manager->CanDocking(*bar, dsBottom));
  EXPECT_TRUE(Manager->CanDocking(*bar, dsTop));
  EXPECT_EQ(offered, (std::vector<bool>{false, true}));
  Manager->OnDocking = {};
  EXPECT_FALSE(Manager->CanDocking(*bar, dsBottom));
  bar->NotDocking = 0;
}

// A new background colour for images reaches every window of the manager, open menus included.
TEST_F(BarManagerSurface, TheImageBackgroundColourRepaintsOpenMenusToo) {
  ClickControl(*MenuBarEntry("Datei1"));
  TzbBarSubMenuControl* menu = MenuOf("Datei1");
  ASSERT_NE(menu, nullptr);
  menu->Flush();
  const int before = menu->PaintCount;
  Manager->ImageListBkColor = clRed;
  menu->Flush();
  EXPECT_GT(menu->PaintCount, before);
  Key(Qt::Key_Escape);
  Key(Qt::Key_Escape);
}

// A bar read while the form loads keeps the name it is given (none here): only a bar made later is
// named after its caption.
TEST_F(BarManagerSurface, ABarCaptionedWhileLoadingIsNotNamedAfterIt) {
  QWidget form;
  TzbBarManager m(&form);
  m.BeginLoading();
  TzbBar* loaded = m.Bars().Add();
  loaded->SetCaption("Werkzeuge");
  EXPECT_EQ(loaded->Caption(), "Werkzeuge");
  EXPECT_EQ(loaded->Name(), "");
  m.Loaded();
  TzbBar* later = m.Bars().Add();
  later->SetCaption("Extras");
  EXPECT_EQ(later->Name(), "Extras");
}

// In the Standard look the bar windows take no double clicks: a double click on a toolbar's grip is
// two presses and leaves the bar docked; in the other looks it floats the bar.
// The dock colour reads as the form's colour while AutoDockColor is on, also after the form's
// colour changed; a colour set ends AutoDockColor and reads back as set.
TEST_F(BarManagerSurface, TheDockColourIsTheFormsWhileItFollowsTheForm) {
  ASSERT_TRUE(Manager->AutoDockColor);
  EXPECT_EQ(Manager->DockColor(), FromQColor(Form.palette().color(QPalette::Window)));
  for (const QColor colour : {QColor(0x40, 0x80, 0xC0), QColor(0xF0, 0xE0, 0x10)}) {
    QPalette palette = Form.palette();
    palette.setColor(QPalette::Window, colour);
    Form.setPalette(palette);
    EXPECT_EQ(Manager->DockColor(), FromQColor(colour));
  }
  Manager->SetDockColor(clRed);
  EXPECT_FALSE(Manager->AutoDockColor);
  EXPECT_EQ(Manager->DockColor(), clRed);
  Manager->AutoDockColor = true;
  EXPECT_EQ(Manager->DockColor(), FromQColor(QColor(0xF0, 0xE0, 0x10)));
}

TEST_F(BarManagerSurface, InTheStandardLookADoubleClickIsTwoPresses) {
  TzbBar* hilfe = Toolbars[3];
  Manager->SetStyle(bmsStandard);
  QApplication::processEvents();
  DoubleClick(GripOf(hilfe));
  QApplication::processEvents();
  EXPECT_EQ(hilfe->DockingStyle(), dsTop);
  Manager->SetStyle(bmsFlat);
  QApplication::processEvents();
  DoubleClick(GripOf(hilfe));
  EXPECT_EQ(hilfe->DockingStyle(), dsNone);
}

}  // namespace
}  // namespace zyn
