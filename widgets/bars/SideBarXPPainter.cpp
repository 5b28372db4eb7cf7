/*
 * Gives the side bar its XP look. The view info narrows the client area and fixes spacing and
 * margins. The painter draws a selected or focused item's picture on a colour mixed from three
 * system colours, inside a highlight frame. When an item's state changes, only that picture area
 * is repainted.
 */
#include "widgets/bars/SideBarXPPainter.h"

#include "widgets/bars/SideBar.h"
#include "widgets/bars/SideBarItem.h"

#include <algorithm>

namespace zyn {

// With groups shown, one pixel is kept free on every side; otherwise only left and right are kept.
// A 100 by 200 bar with groups gives 1, 1, 99, 199.
TRect TzbSideBarXPViewInfo::GetClientRect() const {
  const TzbSideBar& bar = SideBar();
  const bool groups = bar.ShowGroups();
  return Rect(1, groups ? 1 : 0, bar.width() - 1, groups ? bar.height() - 1 : bar.height());
}

std::unique_ptr<TzbSideBarViewInfo> TzbSideBarXPPainter::CreateViewInfo() {
  return std::make_unique<TzbSideBarXPViewInfo>(*this);
}

// Black or white button faces fall back to the plain highlight colour. Otherwise each channel
// mixes face, highlight and window with weights of -2, 30 and 72 percent, clamped to 0..255. For
// example, face 192, highlight 0 and window 255 give about 180.
TColor TzbSideBarXPPainter::SelectionColor() {
  const TColor face = ColorToRGB(clBtnFace);
  if (face == clBlack || face == clWhite) return clHighlight;
  const TColor highlight = ColorToRGB(clHighlight), window = ColorToRGB(clWindow);
  auto channel = [](int f, int h, int w) {
    return std::clamp(MulDiv(-2, f, 100) + MulDiv(30, h, 100) + MulDiv(72, w, 100), 0, 255);
  };
  return RGB(channel(GetRValue(face), GetRValue(highlight), GetRValue(window)),
             channel(GetGValue(face), GetGValue(highlight), GetGValue(window)),
             channel(GetBValue(face), GetBValue(highlight), GetBValue(window)));
}

void TzbSideBarXPPainter::DrawItemImageBackground(TCanvas& canvas, const TzbSideItemViewInfo& info, const TRect& r) {
  // The selected or focused item, enabled or not.
  if (IsSelectedOrFocused(*info.Item)) {
    canvas.Painter().fillRect(ToQRect(r), ToQColor(SelectionColor()));
    return;
  }
  FillBackground(canvas, r);
}

void TzbSideBarXPPainter::DrawItemFrame(TCanvas& canvas, const TzbSideItemViewInfo& info) {
  // Unselected items get no frame, so their picture area shows only the background filled by
  // DrawItemImageBackground.
  if (!IsSelectedOrFocused(*info.Item)) return;
  canvas.Brush.Color = clHighlight;
  canvas.Brush.Style = bsSolid;
  canvas.FrameRect(info.ImageFrameRect());
}

// Only the picture area changes with the item's state: its selection fill and frame.
QRegion TzbSideBarXPPainter::ItemInvalidRegion(const TzbSideItemViewInfo& info) {
  return QRegion(ToQRect(info.ImageFrameRect())).intersected(ToQRect(ViewInfo().ItemsArea));
}

}  // namespace zyn
