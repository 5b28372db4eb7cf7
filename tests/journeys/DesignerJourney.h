#pragma once
// What the display designer's journeys share: the designer page, a display added on its list page
// and the designer opened on it, and the screen position of a panel pixel of the view.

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
  // The centre of the panel pixel (x, y) of the view, on the screen.
  QPoint At(int x, int y) {
    TView& view = *Designer()->View;
    const int s = view.Scale();
    return view.mapToGlobal(QPoint(x * s + s / 2, y * s + s / 2));
  }
};

}  // namespace zyn::test
