// Item changes on the screen: the windows of the demo form take a new layout when a change alters
// the size of an entry (a longer caption, a shortcut shown in a menu, a new picture).

#include "BarDemoWindow.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarItemControls.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarSubMenuControl.h"
#include "widgets/bars/BarToolbarControl.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <functional>

namespace zyn {
namespace {

using test::BarDemoWindow;

class BarItemChanges : public ::testing::Test, public BarDemoWindow {};

TEST_F(BarItemChanges, AShownMenuGrowsWhenItsWidestEntryGetsAShortcut) {
  ClickControl(*MenuBarEntry("Einstellungen1"));
  TzbBarSubMenuControl* menu = MenuOf("Einstellungen1");
  ASSERT_NE(menu, nullptr);
  // The widest entry decides the menu's width.
  TzbBarItemControl* widest = nullptr;
  for (int i = 0; i < menu->ItemLinks().Count(); ++i) {
    TzbBarItemControl* c = menu->ItemLinks().Items(i)->Control();
    if (c && (!widest || c->GetWidth() > widest->GetWidth())) widest = c;
  }
  ASSERT_NE(widest, nullptr);
  TzbBarItem& item = widest->Item();
  ASSERT_EQ(item.ShortCut(), 0);
  const int before = menu->Widget()->width();
  item.SetShortCut(static_cast<TShortCut>(0x7B | scCtrl | scShift | scAlt));  // Ctrl+Shift+Alt+F12
  QApplication::processEvents();
  ASSERT_EQ(MenuOf("Einstellungen1"), menu);
  EXPECT_GT(menu->Widget()->width(), before);
  TzbBarItemControl* now = ControlIn(menu, item.Name);
  ASSERT_NE(now, nullptr);
  EXPECT_LE(now->GetWidth(), menu->Widget()->width());
}

TEST_F(BarItemChanges, AToolbarButtonWidensWithALongerCaptionAndAStandardButtonWithItsPicture) {
  auto* kunde = dynamic_cast<TzbBarButton*>(Item("Projektdaten1"));
  ASSERT_NE(kunde, nullptr);
  Form.resize(1600, Form.height());
  kunde->SetPaintStyle(psCaptionGlyph);
  QApplication::processEvents();
  TzbBarControl* bar = WindowOf(Toolbars[0]);
  TzbBarItemControl* c = ControlIn(bar, "Projektdaten1");
  ASSERT_NE(c, nullptr);
  const int before = ScreenRectOf(*c).Width();
  kunde->SetCaption(kunde->Caption() + " und mehr");
  QApplication::processEvents();
  c = ControlIn(bar, "Projektdaten1");
  ASSERT_NE(c, nullptr);
  EXPECT_GT(ScreenRectOf(*c).Width(), before + 20);

  // A standard button without picture shows its caption; with a picture it becomes a picture button.
  auto* texte = Item("Basis");
  ASSERT_NE(texte, nullptr);
  const QImage glyph = texte->Glyph();
  texte->SetGlyph(QImage());
  QApplication::processEvents();
  c = ControlIn(WindowOf(Toolbars[4]), "Basis");
  ASSERT_NE(c, nullptr);
  const int captionWidth = ScreenRectOf(*c).Width();
  texte->SetGlyph(glyph);
  QApplication::processEvents();
  c = ControlIn(WindowOf(Toolbars[4]), "Basis");
  ASSERT_NE(c, nullptr);
  EXPECT_LT(ScreenRectOf(*c).Width(), captionWidth);
}

// While an item is read a new image index is only stored; afterwards it reaches the controls.
TEST_F(BarItemChanges, ANewImageIndexReachesTheControlsOnlyOnceTheItemIsRead) {
  auto* item = dynamic_cast<TzbBarButton*>(Item("Projektdaten1"));
  ASSERT_NE(item, nullptr);
  item->SetPaintStyle(psCaptionGlyph);  // a new picture repaints the button in place
  QApplication::processEvents();
  TzbBarItemControl* c = ControlIn(WindowOf(Toolbars[0]), "Projektdaten1");
  ASSERT_NE(c, nullptr);
  const int changes = c->ChangeCount;
  item->BeginLoading();
  item->SetImageIndex(item->ImageIndex() + 1);
  item->EndLoading();
  EXPECT_EQ(c->ChangeCount, changes);
  item->SetImageIndex(item->ImageIndex() + 1);
  EXPECT_EQ(c->ChangeCount, changes + 1);
}

// An entry that is disabled while it is selected (by the keyboard, in a menu and on a toolbar)
// is no longer the selection of its window.
TEST_F(BarItemChanges, AnEntryDisabledWhileSelectedIsNoLongerTheSelection) {
  ClickControl(*MenuBarEntry("Einstellungen1"));
  TzbBarSubMenuControl* menu = MenuOf("Einstellungen1");
  ASSERT_NE(menu, nullptr);
  TzbBarItemControl* entry = nullptr;
  for (TzbBarItemLink* link : menu->ItemLinks().ShownLinks())
    if (auto* c = dynamic_cast<TzbBarButtonControl*>(link->Control()); c && !entry && c->Enabled()) entry = c;
  ASSERT_NE(entry, nullptr);
  TzbBarControl* bar = WindowOf(Toolbars[0]);
  TzbBarItemControl* button = ControlIn(bar, "Projektdaten1");
  ASSERT_NE(button, nullptr);
  const struct {
    const char* where;
    std::function<void()> select;
    TCustomzbBarControl* window;
    TzbBarItemControl* control;
  } table[] = {
      {"menu", [&] { menu->SelectItem(entry); }, menu, entry},
      {"toolbar",
       [&] {
         Key(Qt::Key_Escape);
         Key(Qt::Key_Escape);
         QApplication::processEvents();
         bar->EnterMenuMode(button);
       },
       bar, button},
  };
  for (const auto& t : table) {
    SCOPED_TRACE(t.where);
    t.select();
    ASSERT_EQ(t.window->SelectedControl(), t.control);
    TzbBarItem& item = t.control->Item();
    item.SetEnabled(false);
    EXPECT_EQ(t.window->SelectedControl(), nullptr);
    item.SetEnabled(true);
  }
  Key(Qt::Key_Escape);
}

}  // namespace
}  // namespace zyn
