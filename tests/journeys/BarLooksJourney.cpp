// The main window's bars as the X server shows them: in the XP look the top dock draws a shadow
// line under the menu bar's row and a highlight line over the toolbars' row, and the toolbar
// buttons draw their pictures from the window's image list.

#include "tests/journeys/Journey.h"
#include "widgets/bars/BarDockControl.h"
#include "widgets/bars/BarItem.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/BarScreen.h"
#include "widgets/bars/BarToolbarControl.h"
#include "widgets/bars/SideBarImageList.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zyn::test {
namespace {

class BarLooks : public TJourney {};

TEST_F(BarLooks, TheDockLinesTheRowsAndTheButtonsShowTheImageListsPictures) {
  StartGlobals();
  TMainForm& main = StartProgram();
  TzbBarManager& m = *main.BM;
  ASSERT_STREQ(m.PainterClass().ClassName(), "TzbBarItemControlXPPainter");
  TzbDockControl* dock = main.Screen->Dock(dsTop);
  ASSERT_TRUE(dock && dock->Widget());
  ASSERT_EQ(dock->RowCount(), 2);
  const TRect menuRow = dock->GetRowRect(0), toolRow = dock->GetRowRect(1);
  const QRgb shadow = ToQColor(clBtnShadow).rgb(), highlight = ToQColor(clBtnHighlight).rgb();
  // Under the menu bar a shadow line, over the toolbars a highlight line, across the whole dock
  // (through the bars' frames and the free end of the toolbars' row); none over the menu bar.
  QImage shot;
  auto linesShown = [&] {
    shot = ShownOnScreen(*dock->Widget());
    for (const int x : {4, shot.width() / 2, shot.width() - 4})
      if (shot.pixel(x, menuRow.Bottom - 1) != shadow || shot.pixel(x, toolRow.Top) != highlight ||
          shot.pixel(x, menuRow.Top) == highlight)
        return false;
    return true;
  };
  EXPECT_TRUE(WaitFor(linesShown)) << Screenshot("bar_looks_dock_rows");

  // An enabled toolbar button with a colourful picture draws it from the window's image list.
  ASSERT_NE(m.Images(), nullptr);
  auto strongestOf = [](const QImage& picture) {
    QColor strongest(Qt::gray);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        if (c.alpha() == 255 && c.hsvSaturation() > strongest.hsvSaturation()) strongest = c;
      }
    return strongest;
  };
  TzbBarItemControl* control = nullptr;
  QColor strongest;
  for (int i = 0; i < m.Bars().Count() && !control; ++i)
    if (auto* w = dynamic_cast<TCustomzbBarControl*>(m.Bars().Items(i)->GetBarControl()); w && w != m.MainMenuBar()->GetBarControl())
      for (TzbBarItemLink* link : w->ItemLinks().ShownLinks()) {
        TzbBarItem* item = link->Item();
        if (!item || !item->GetEnabled() || !m.Images()->IsValid(item->ImageIndex()) || !link->Control()) continue;
        strongest = strongestOf(m.Images()->Image(item->ImageIndex()));
        if (strongest.hsvSaturation() <= 100) continue;
        EXPECT_TRUE(item->Glyph().isNull()) << item->Name;  // no picture of its own
        control = link->Control();
        break;
      }
  ASSERT_NE(control, nullptr) << "no enabled toolbar button with a colourful picture";
  auto* window = dynamic_cast<TCustomzbBarControl*>(&control->Parent());
  const TRect r = window->GetItemRect(control);
  const TPoint topLeft = window->ClientToScreen(r.TopLeft());
  const QImage button = ShownOnScreen(*window->Widget())
                            .copy(QRect(window->Widget()->mapFromGlobal(QPoint(topLeft.X, topLeft.Y)),
                                        QSize(r.Width(), r.Height())));
  // The picture's strongest colour shows on the button, a little lightened at most.
  int near = 0;
  for (int y = 0; y < button.height(); ++y)
    for (int x = 0; x < button.width(); ++x) {
      const QColor c = button.pixelColor(x, y);
      if (std::abs(c.hue() - strongest.hue()) < 20 && c.hsvSaturation() > 60) ++near;
    }
  EXPECT_GT(near, 4) << Screenshot("bar_looks_button");
}

// The main window's toolbar without a project: "Neu" and "Öffnen" enabled, most others disabled.
// Each enabled picture's ink is clearly darker than the greyed look of every disabled one.
TEST_F(BarLooks, EnabledToolbarPicturesStandApartFromDisabledOnes) {
  StartGlobals();
  TMainForm& main = StartProgram();
  TzbBarManager& m = *main.BM;
  std::vector<std::pair<std::string, int>> enabled;  // name, darkest grey on the screen
  int lightestDisabled = 255;
  for (int i = 0; i < m.Bars().Count(); ++i)
    if (auto* w = dynamic_cast<TCustomzbBarControl*>(m.Bars().Items(i)->GetBarControl());
        w && w != m.MainMenuBar()->GetBarControl())
      for (TzbBarItemLink* link : w->ItemLinks().ShownLinks()) {
        TzbBarItem* item = link->Item();
        if (!item || !link->Control() || !m.Images()->IsValid(item->ImageIndex())) continue;
        const TRect r = w->GetItemRect(link->Control());
        const TPoint topLeft = w->ClientToScreen(r.TopLeft());
        const QImage button = ShownOnScreen(*w->Widget())
                                  .copy(QRect(w->Widget()->mapFromGlobal(QPoint(topLeft.X, topLeft.Y)),
                                              QSize(r.Width(), r.Height())));
        int darkest = 255;
        for (int y = 2; y < button.height() - 2; ++y)
          for (int x = 2; x < button.width() - 2; ++x) darkest = std::min(darkest, qGray(button.pixel(x, y)));
        if (item->GetEnabled())
          enabled.emplace_back(item->Name, darkest);
        else
          lightestDisabled = std::min(lightestDisabled, darkest);
      }
  ASSERT_FALSE(enabled.empty());
  ASSERT_LT(lightestDisabled, 255) << "no disabled toolbar button to compare with";
  for (const auto& [name, darkest] : enabled)
    EXPECT_LE(darkest + 50, lightestDisabled)
        << Screenshot("bar_looks_pale_" + name) << ": the enabled " << name << " is no darker than " << darkest
        << ", a disabled picture's greyed ink reaches " << lightestDisabled;
}

}  // namespace
}  // namespace zyn::test
