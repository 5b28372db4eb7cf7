// The main window's bars under the user's keys: F10 leaves the menu bar alone while Alt alone
// selects its first entry. (The XP look draws the toolbars in the colours of the visual theme; the
// palette change that repaints toolbars is checked on a real X server in the bar library's tests.)

#include "tests/journeys/Journey.h"
#include "platform/Colors.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarControl.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarToolbarControl.h"
#include "widgets/bars/SideBar.h"
#include "widgets/bars/SideBarViewInfo.h"

#include <QGuiApplication>
#include <QScreen>

namespace zyn::test {
namespace {

class Bars : public TJourney {};

TEST_F(Bars, F10LeavesTheMenuBarAloneAltSelectsIt) {
  StartGlobals();
  StartProgram();
  // F10 first: had it entered menu mode, the Alt after it would leave it again.
  // Menu mode is looked at once the programme took Alt's release: an F10 that entered it would
  // otherwise show as menu mode before the Alt left it.
  Keys({QStringLiteral("F10"), QStringLiteral("Alt_L")});
  ASSERT_TRUE(WaitForKeyHandled(Qt::Key_Alt)) << "Alt never reached the programme";
  ASSERT_NE(TzbBarControl::MenuModeBar(), nullptr) << Screenshot("bars_f10");
  Key(QStringLiteral("Escape"));
  ASSERT_TRUE(WaitFor([] { return TzbBarControl::MenuModeBar() == nullptr; }));
}

// Without a project most commands of "Projekt" are disabled: the arrow keys still go through every
// entry, so the user sees where he is; Return on a disabled one runs nothing and leaves the menu open.
TEST_F(Bars, TheArrowKeysReachTheDisabledEntriesOfAMenuWhichRunNothing) {
  StartGlobals();
  TMainForm& main = StartProgram();
  TzbBarManager& m = *main.BM;
  auto* projekt = dynamic_cast<TzbBarSubItem*>(m.GetItemByName("Datei1"));
  ASSERT_NE(projekt, nullptr);
  ASSERT_FALSE(m.GetItemByName("Speichern1")->GetEnabled());
  Keys({QStringLiteral("alt+p")});
  TCustomzbBarControl* menu = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    menu = dynamic_cast<TCustomzbBarControl*>(projekt->ItemLinks().BarControl());
    return menu && menu->SelectedControl();
  })) << Screenshot("bars_projekt_menu");
  EXPECT_EQ(menu->SelectedControl()->Item().Name, "Neu1");
  const std::vector<TzbBarItemLink*> shown = menu->ItemLinks().ShownLinks();
  for (size_t i = 1; i < shown.size() && shown[i - 1]->Item()->Name != "Speichern1"; ++i) {
    Key(QStringLiteral("Down"));
    ASSERT_TRUE(WaitForKeyHandled(Qt::Key_Down));
    ASSERT_NE(menu->SelectedControl(), nullptr);
    EXPECT_EQ(&menu->SelectedControl()->Link(), shown[i]);
  }
  ASSERT_EQ(menu->SelectedControl()->Item().Name, "Speichern1") << Screenshot("bars_disabled_entry");
  Key(QStringLiteral("Return"));
  ASSERT_TRUE(WaitForKeyHandled(Qt::Key_Return));
  EXPECT_EQ(projekt->ItemLinks().BarControl(), menu);
  // The first Esc closes the menu, the second, once the user saw it close, leaves the menu bar.
  Key(QStringLiteral("Escape"));
  ASSERT_TRUE(WaitFor([&] { return projekt->ItemLinks().BarControl() == nullptr; })) << "Esc left the menu open";
  Key(QStringLiteral("Escape"));
  ASSERT_TRUE(WaitFor([] { return !TzbBarControl::MenuModeBar(); })) << Screenshot("bars_menu_mode_left");
}

// The side bar's ground, below the active group's items, shades across the bar from the button
// shadow colour at its left edge to the button face colour at its right edge.
TEST_F(Bars, TheSideBarsGroundShadesFromTheButtonShadowToTheButtonFace) {
  StartGlobals();
  TMainForm& main = StartProgram();
  TzbSideBar& bar = *main.SB;
  ASSERT_TRUE(WaitFor([&] { return bar.isVisible() && bar.width() > 20; }));
  TzbSideBarViewInfo& info = bar.ViewInfo();
  int itemsBottom = info.ItemsArea.Top;
  for (const auto& item : info.Items()) itemsBottom = std::max(itemsBottom, item->Bottom());
  ASSERT_GT(info.ItemsArea.Bottom - itemsBottom, 4) << "no free ground below the items";
  const int y = (itemsBottom + info.ItemsArea.Bottom) / 2, width = bar.width();
  const TColor begin = ColorToRGB(clBtnShadow), end = ColorToRGB(clBtnFace);
  auto expected = [&](int x, int shift) {
    const int b = (begin >> shift) & 0xFF, e = (end >> shift) & 0xFF;
    return b + (e - b) * x / width;
  };
  QImage shot;
  auto shaded = [&] {
    const QPoint origin = bar.mapToGlobal(QPoint(0, 0));
    shot = QGuiApplication::primaryScreen()->grabWindow(0, origin.x(), origin.y(), width, bar.height()).toImage();
    for (const int x : {info.ItemsArea.Left + 1, width / 2, info.ItemsArea.Right - 2}) {
      const TColor shown = FromQColor(shot.pixelColor(x, y));
      for (const int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((shown >> shift) & 0xFF) - expected(x, shift)) > 3) return false;
    }
    return true;
  };
  EXPECT_TRUE(WaitFor(shaded)) << Screenshot("bars_side_bar_ground");
}

}  // namespace
}  // namespace zyn::test
