#pragma once
// What the display designer's journeys share: the designer page, a display added on its list page
// and the designer opened on it, the screen position of a panel pixel of the view, the dark panel
// pixels the view shows, and the screen position of a tree's node.

#include "display/ui/Anzeige.h"
#include "display/ui/DisplayMain.h"
#include "display/ui/FrameDispBearb.h"
#include "tests/journeys/Journey.h"

#include <QPushButton>
#include <QTreeWidget>

namespace zyn::test {

class TDesignerJourney : public TJourney {
 protected:
  TDisplay* Designer() { return dynamic_cast<TDisplay*>(Main().FM->GetFrame(QStringLiteral("Display"))); }
  // The display is added on its list page and applied (it gets its start screen), then the
  // designer opened.
  void OpenDesignerOnANewDisplay() {
    SideBarClick("FrDispBearb");
    ASSERT_TRUE(WaitForPage("FrDispBearb"));
    auto* list = dynamic_cast<TFrDispBearb*>(Main().FM->GetFrame(QStringLiteral("FrDispBearb")));
    ASSERT_NE(list, nullptr);
    const int before = list->Tree->topLevelItemCount();
    Click(list->BAdd);
    ASSERT_TRUE(WaitFor([&] { return list->BOK->isEnabled() && list->Tree->topLevelItemCount() == before + 1; }));
    Click(list->BOK);
    ASSERT_TRUE(WaitFor([&] { return !list->BOK->isEnabled(); })) << "the display was not applied";
    SideBarClick("Display");
    ASSERT_TRUE(WaitForPage("Display"));
    TDisplay* d = Designer();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(WaitFor([&] { return d->DesignerActive(); }));
  }
  // The dark panel pixels the view shows in the rectangle of panel pixels (the raster between
  // them not counted).
  int Ink(int x0, int y0, int x1, int y1) {
    TView& view = *Designer()->View;
    const QImage& picture = view.Picture();
    const int s = view.Scale();
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (picture.valid(x * s + s / 2, y * s + s / 2) && qGray(picture.pixel(x * s + s / 2, y * s + s / 2)) < 100) ++n;
    return n;
  }
  // The centre of the tree's node on the screen, scrolled into sight.
  static QPoint CenterOf(QTreeWidget* tree, QTreeWidgetItem* item) {
    tree->scrollToItem(item);
    return tree->viewport()->mapToGlobal(tree->visualItemRect(item).center());
  }
  // The centre of the panel pixel (x, y) of the view, on the screen.
  QPoint At(int x, int y) {
    TView& view = *Designer()->View;
    const int s = view.Scale();
    return view.mapToGlobal(QPoint(x * s + s / 2, y * s + s / 2));
  }
};

}  // namespace zyn::test
