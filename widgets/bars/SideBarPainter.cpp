/*
 * Draws a side bar and repaints parts of it. Paint builds the view info if it is not ready, then
 * draws the group captions, the border, the scroll buttons and the laid-out items. After each part
 * it takes that part's rectangle out of fClip, so the background fill that follows reaches only
 * what nothing else covered; the clip returns to the client rectangle for the drop indicator. The
 * Invalidate methods turn a group, an item or the scroll buttons into rectangles of the laid-out
 * view info, or repaint the whole bar when no layout is ready. Create picks the painter kind for a
 * paint style.
 */
#include "widgets/bars/SideBarPainter.h"

#include "platform/QtText.h"
#include "widgets/bars/SideBar.h"
#include "widgets/bars/SideBarFlatPainter.h"
#include "widgets/bars/SideBarGroup.h"
#include "widgets/bars/SideBarImageList.h"
#include "widgets/bars/SideBarItem.h"
#include "widgets/bars/SideBarStandardPainter.h"
#include "widgets/bars/SideBarW2KPainter.h"
#include "widgets/bars/SideBarXPPainter.h"

#include <algorithm>
#include <cmath>

namespace zyn {

namespace {

// Large-icon captions wrap and centre; small-icon captions stay on one vertically centred line and
// end in an ellipsis when cut.
constexpr unsigned kLargeCaptionFlags = DT_WORDBREAK | DT_CENTER | DT_NOPREFIX;
constexpr unsigned kSmallCaptionFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

// Rounds down to a multiple of step also for negative values, where integer division rounds toward
// zero: -3 with step 8 gives q 0 and remainder -3, so -8; 13 gives 8.
int FloorToMultiple(int value, int step) {
  const int q = value / step;
  return (value % step != 0 && value < 0 ? q - 1 : q) * step;
}

// Truncates toward zero before clamping, so 255.9 gives 255 and -0.5 gives 0.
int ClampChannel(double value) { return std::clamp(static_cast<int>(value), 0, 255); }

}  // namespace

TzbSideBarPainter::TzbSideBarPainter(TzbSideBar& sideBar) : fSideBar(&sideBar) {}

TzbSideBarPainter::~TzbSideBarPainter() = default;

std::unique_ptr<TzbSideBarPainter> TzbSideBarPainter::Create(TzbSideBar& sideBar, TzbsbPaintStyle style) {
  switch (style) {
    case sbpsStandard:
      return std::make_unique<TzbSideBarStandardPainter>(sideBar);
    case sbpsXP:
      return std::make_unique<TzbSideBarXPPainter>(sideBar);
    case sbpsW2K:
      return std::make_unique<TzbSideBarW2KPainter>(sideBar);
    default:
      // Any other style, the flat one included, gets the flat painter.
      return std::make_unique<TzbSideBarFlatPainter>(sideBar);
  }
}

TzbSideBarViewInfo& TzbSideBarPainter::ViewInfo() {
  // Made on first use through the virtual CreateViewInfo, so a kind's own view info is built after
  // the painter is fully constructed.
  if (!fViewInfo) fViewInfo = CreateViewInfo();
  return *fViewInfo;
}

std::unique_ptr<TzbSideBarViewInfo> TzbSideBarPainter::CreateViewInfo() {
  return std::make_unique<TzbSideBarViewInfo>(*this);
}

// The laid-out view info for a partial repaint; nil when the side bar is going (nothing to
// repaint) or not laid out (it repaints as a whole).
TzbSideBarViewInfo* TzbSideBarPainter::LaidOutForRepaint() {
  if (fSideBar->IsDestroying()) return nullptr;
  TzbSideBarViewInfo& vi = ViewInfo();
  if (vi.Ready()) return &vi;
  fSideBar->Repaint();
  return nullptr;
}

void TzbSideBarPainter::InvalidateGroupCaption(const TzbSideGroup* group) {
  TzbSideBarViewInfo* vi = group ? LaidOutForRepaint() : nullptr;
  if (!vi) return;
  // A group the layout does not hold is not repainted.
  if (const TzbSideGroupViewInfo* info = vi->FindGroup(group)) fSideBar->update(ToQRect(info->CaptionRect));
}

QRegion TzbSideBarPainter::ItemInvalidRegion(const TzbSideItemViewInfo& info) {
  TRect image = info.ImageRect;
  // One pixel of margin around the picture.
  InflateRect(image, 1, 1);
  QRegion region(ToQRect(image));
  region += ToQRect(info.ImageFrameRect());
  region += ToQRect(info.GetItemRect());  // the frame of the kinds whose hot rectangle is wider
  region += ToQRect(info.CaptionRect);
  // An item cut off at the edge of the items area repaints nothing outside it.
  return region.intersected(ToQRect(ViewInfo().ItemsArea));
}

void TzbSideBarPainter::InvalidateItem(const TzbSideBarItem* item) {
  TzbSideBarViewInfo* vi = item ? LaidOutForRepaint() : nullptr;
  if (!vi) return;
  if (const TzbSideItemViewInfo* info = vi->FindItem(item)) {
    const QRegion region = ItemInvalidRegion(*info);
    if (!region.isEmpty()) fSideBar->update(region);
  }
}

void TzbSideBarPainter::InvalidateScrollButtons() {
  TzbSideBarViewInfo* vi = LaidOutForRepaint();
  if (!vi) return;
  if (vi->HasScrollUp()) fSideBar->update(ToQRect(vi->ScrollUpRect));
  if (vi->HasScrollDown()) fSideBar->update(ToQRect(vi->ScrollDownRect));
}

bool TzbSideBarPainter::IsSelectedOrFocused(const TzbSideBarItem& item) const {
  return &item == fSideBar->SelectedItem() || &item == fSideBar->FocusedItem();
}

bool TzbSideBarPainter::IsHighlighted(const TzbSideBarItem& item) const {
  return item.GetEnabled() && IsSelectedOrFocused(item);
}

bool TzbSideBarPainter::IsSelectedOrPressed(const TzbSideBarItem& item) const {
  // The focused item counts as pressed only while the side bar reports the hot item pressed.
  return &item == fSideBar->SelectedItem() || (&item == fSideBar->FocusedItem() && fSideBar->HotItemPressed());
}

void TzbSideBarPainter::ExcludeClipRect(TCanvas& canvas, const TRect& r) {
  // An empty rectangle leaves the clip unchanged.
  if (IsRectEmpty(r)) return;
  // fClip mirrors the painter's clip so parts can be subtracted one at a time; setClipRegion then
  // replaces the whole clip with it.
  fClip = fClip.subtracted(QRegion(ToQRect(r)));
  canvas.Painter().setClipRegion(fClip);
}

void TzbSideBarPainter::IntersectClipRect(TCanvas& canvas, const TRect& r) {
  fClip = fClip.intersected(QRegion(ToQRect(r)));
  canvas.Painter().setClipRegion(fClip);
}

void TzbSideBarPainter::Paint(TCanvas& canvas) {
  TzbSideBarViewInfo& vi = ViewInfo();
  // Every part reads view-info rectangles, so the layout is computed first if needed.
  if (!vi.Ready()) vi.Calculate();
  const TRect client = Rect(0, 0, fSideBar->width(), fSideBar->height());
  QPainter& p = canvas.Painter();
  p.save();
  fClip = QRegion(ToQRect(client));
  p.setClipRegion(fClip);
  for (const TzbSideGroupViewInfo& g : vi.Groups()) {
    DrawGroup(canvas, g);
    // Excluded after DrawGroup, so a kind's DrawGroup is not clipped by its own caption.
    ExcludeClipRect(canvas, g.CaptionRect);
  }
  // DrawBorder may narrow the clip to the inside of the border, as DrawSunkenBorder does.
  DrawBorder(canvas);
  DrawScrollButtons(canvas);
  // Each item excludes its picture frame and its caption as it draws.
  for (const auto& item : vi.Items()) DrawItem(canvas, *item);
  // Covers the client rectangle, but the clip leaves only the pixels no part drew.
  FillBackground(canvas, client);
  // The drop indicator lies over items, so the full client clip comes back first.
  fClip = QRegion(ToQRect(client));
  p.setClipRegion(fClip);
  DrawDropIndicator(canvas);
  p.restore();
  // Emptied so nothing of this paint carries into the next one.
  fClip = QRegion();
}

void TzbSideBarPainter::FillBackground(TCanvas& canvas, const TRect& r) const {
  if (IsRectEmpty(r)) return;
  const QImage& picture = fSideBar->BkPicture();
  QPainter& p = canvas.Painter();
  // Tiles start at the bar's origin, so the separate fills of item parts and of the rest line up
  // into one picture.
  if (!picture.isNull()) {
    p.save();
    p.setBrushOrigin(0, 0);
    p.fillRect(ToQRect(r), QBrush(picture));
    p.restore();
    return;
  }
  if (fSideBar->BkGround().IsGradient()) {
    FillGradient(canvas, r);
    return;
  }
  p.fillRect(ToQRect(r), ToQColor(fSideBar->Color()));
}

void TzbSideBarPainter::FillGradient(TCanvas& canvas, const TRect& r) const {
  const TzbSideBarBackGround& bg = fSideBar->BkGround();
  // Horizontal fills change colour down the bar's height; otherwise across its width.
  const bool horz = bg.FillStyle() == bfsHorz;
  const int step = bg.Step();
  // A collapsed side bar has no extent to spread the colours over: it shows the begin colour.
  const int length = horz ? fSideBar->height() : fSideBar->width();
  const TColor b = ColorToRGB(bg.BeginColor()), e = ColorToRGB(bg.EndColor());
  const double begin[3] = {double(GetRValue(b)), double(GetGValue(b)), double(GetBValue(b))};
  const double end[3] = {double(GetRValue(e)), double(GetGValue(e)), double(GetBValue(e))};
  double inc[3], value[3];
  const int start = horz ? r.Top : r.Left;
  for (int c = 0; c < 3; ++c) {
    // Each band of step pixels adds step/length of the colour difference: from 0 to 200 over 400
    // pixels with step 8 adds 4 per band.
    inc[c] = length > 0 ? step * (end[c] - begin[c]) / length : 0.0;
    // The colour starts at the value for position start on the whole bar, so filling a part
    // matches the bar's gradient: start 80 with the numbers above gives 0 + 4*80/8 = 40.
    value[c] = begin[c] + inc[c] * start / step;
  }
  QPainter& p = canvas.Painter();
  const int stop = horz ? r.Bottom : r.Right;
  for (int pos = start; pos < stop;) {
    // Band ends lie on multiples of step from the bar's edge, so a start inside a band fills only
    // its rest: start 13, step 8 gives 13..16, then 16..24.
    const int next = std::min(stop, FloorToMultiple(pos, step) + step);
    const QRect band = horz ? QRect(r.Left, pos, r.Width(), next - pos) : QRect(pos, r.Top, next - pos, r.Height());
    p.fillRect(band, QColor(ClampChannel(value[0]), ClampChannel(value[1]), ClampChannel(value[2])));
    pos = next;
    for (int c = 0; c < 3; ++c) value[c] += inc[c];
  }
}

void TzbSideBarPainter::DrawGroupText(TCanvas& canvas, const TzbSideGroup& group, const TRect& r) {
  canvas.Font = fSideBar->GroupFont();
  canvas.Brush.Style = bsClear;
  QString text = ToQString(group.Caption());
  while (!text.isEmpty() && canvas.TextWidth(text) > r.Width()) text.chop(1);
  TRect box = r;
  canvas.DrawText(text, box, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  canvas.Brush.Style = bsSolid;
}

void TzbSideBarPainter::DrawFlatGroup(TCanvas& canvas, const TzbSideGroupViewInfo& info, bool activeEdge) {
  TRect r = info.CaptionRect;
  TRect inner = r;
  InflateRect(inner, -1, -1);
  canvas.Painter().fillRect(ToQRect(inner), ToQColor(clBtnFace));
  DrawGroupText(canvas, *info.Group, inner);
  const bool hot = fSideBar->HotGroup() == info.Group;
  const bool pressed = hot && fSideBar->HotGroupPressed();
  // Not hot: one raised edge; hot and pressed: sunken edges; hot only: raised edges with an inner
  // one.
  if (!hot) {
    canvas.DrawEdge(r, BDR_RAISEDINNER, BF_RECT);
  } else if (pressed) {
    canvas.DrawEdge(r, BDR_SUNKENINNER, BF_TOPLEFT);
    canvas.DrawEdge(r, BDR_SUNKENOUTER, BF_BOTTOMRIGHT);
    canvas.DrawEdge(inner, BDR_SUNKENOUTER, BF_TOPLEFT);
  } else {
    canvas.DrawEdge(r, BDR_RAISEDINNER, BF_TOPLEFT);
    canvas.DrawEdge(r, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
    canvas.DrawEdge(inner, BDR_RAISEDINNER, BF_BOTTOMRIGHT);
  }
  if (activeEdge && info.Group == fSideBar->ActiveGroup()) canvas.DrawEdge(r, BDR_RAISEDOUTER, BF_BOTTOM);
}

void TzbSideBarPainter::DrawSunkenBorder(TCanvas& canvas) {
  TRect r = Rect(0, 0, fSideBar->width(), fSideBar->height());
  canvas.DrawEdge(r, BDR_SUNKENOUTER, BF_RECT);
  InflateRect(r, -1, -1);
  // Later drawing stays inside, so background fills do not cover the border.
  IntersectClipRect(canvas, r);
}

void TzbSideBarPainter::DrawScrollButtons(TCanvas& canvas) {
  TzbSideBarViewInfo& vi = ViewInfo();
  // A button scrolling under an item drag does not look pushed.
  const bool dragging = fSideBar->IsDragging();
  if (vi.HasScrollUp()) {
    canvas.DrawFrameControl(vi.ScrollUpRect, DFC_SCROLL,
                            DFCS_SCROLLUP | (fSideBar->ScrollUpPressed() && !dragging ? DFCS_PUSHED : 0u));
    // Excluded so the background fill leaves the button alone.
    ExcludeClipRect(canvas, vi.ScrollUpRect);
  }
  if (vi.HasScrollDown()) {
    canvas.DrawFrameControl(vi.ScrollDownRect, DFC_SCROLL,
                            DFCS_SCROLLDOWN | (fSideBar->ScrollDownPressed() && !dragging ? DFCS_PUSHED : 0u));
    ExcludeClipRect(canvas, vi.ScrollDownRect);
  }
}

TRect TzbSideBarPainter::DropIndicatorRect() {
  const TzbSideBarDropPosition position = fSideBar->DropPosition();
  // No drag or no drop position gives an empty rectangle, which DrawDropIndicator skips.
  if (!fSideBar->IsDragging() || position == dpNone) return TRect();
  const TzbSideBarViewInfo& vi = ViewInfo();
  const TRect area = vi.ItemsArea;
  // With no drop target the indicator is an 8-pixel band at the top of the items area.
  TRect r = Rect(area.Left, area.Top, area.Right, area.Top + 8);
  if (const TzbSideBarItem* target = fSideBar->DropTarget()) {
    const TzbSideItemViewInfo* info = vi.FindItem(target);
    // A target the layout does not hold shows no indicator.
    if (!info) return TRect();
    if (position == dpBefore) {
      const int top = TzbSideBarViewInfo::Top(*info);
      // dpBefore takes the 8 pixels above the target's top; any other position the 8 below its
      // bottom.
      r = Rect(area.Left, top - 8, area.Right, top);
    } else {
      r = Rect(area.Left, info->Bottom(), area.Right, info->Bottom() + 8);
    }
  }
  // Inset by SpaceHeight on both sides.
  r.Left += fSideBar->SpaceHeight();
  r.Right -= fSideBar->SpaceHeight();
  return r;
}

void TzbSideBarPainter::DrawDropIndicator(TCanvas& canvas) {
  const TRect r = DropIndicatorRect();
  if (IsRectEmpty(r)) return;
  // The line runs through the middle of the 8-pixel band.
  const int y = r.Top + 4;
  QPainter& p = canvas.Painter();
  // Before the first or after the last item the arrow-heads stop at the items area.
  IntersectClipRect(canvas, ViewInfo().ItemsArea);
  const QColor black(0, 0, 0);
  // Leaves 9 pixels at each end for the heads; the width stays at 0 on a narrow bar.
  p.fillRect(QRect(r.Left + 9, y, std::max(0, r.Width() - 18), 1), black);
  for (int k = 0; k < 4; ++k) {
    // Arrow-heads at both ends, pointing toward the line.
    p.fillRect(QRect(r.Left + 1 + k * 2, y - (3 - k), 2, 2 * (3 - k) + 1), black);
    // k 0 gives a column 2 wide and 7 high nearest the end, k 3 one 2 by 1 nearest the line.
    p.fillRect(QRect(r.Right - 3 - k * 2, y - (3 - k), 2, 2 * (3 - k) + 1), black);
  }
}

void TzbSideBarPainter::DrawItem(TCanvas& canvas, const TzbSideItemViewInfo& info) {
  DrawItemImage(canvas, info);
  DrawItemCaption(canvas, info);
}

void TzbSideBarPainter::DrawItemImageBackground(TCanvas& canvas, const TzbSideItemViewInfo&, const TRect& r) {
  FillBackground(canvas, r);
}

void TzbSideBarPainter::DrawItemImage(TCanvas& canvas, const TzbSideItemViewInfo& info) {
  const TRect frame = info.ImageFrameRect();
  DrawItemImageBackground(canvas, info, frame);
  // The item's group's icon type picks both the image list and the image index.
  const bool large = info.Item->Group().IconType() == zbsgLargeIcon;
  const TzbSideBarImageList* list = large ? fSideBar->GetLargeImages() : fSideBar->GetSmallImages();
  const int index = large ? info.Item->LargeImage() : info.Item->SmallImage();
  // With no list, or an index the list rejects, the picture area shows only its background.
  if (list && list->IsValid(index)) list->Draw(canvas, info.ImageRect.Left, info.ImageRect.Top, index);
  // The frame is drawn before the exclusion, so it is not clipped away.
  DrawItemFrame(canvas, info);
  TRect excluded = frame;
  // The exclusion stops at the bottom of the items area, so the area below stays open to later
  // fills.
  excluded.Bottom = std::min(excluded.Bottom, ViewInfo().ItemsArea.Bottom);
  ExcludeClipRect(canvas, excluded);
}

void TzbSideBarPainter::DrawItemCaption(TCanvas& canvas, const TzbSideItemViewInfo& info) {
  const TzbSideBarViewInfo& vi = ViewInfo();
  FillBackground(canvas, info.CaptionRect);
  // A caption whose top-left lies outside the items area gets only its background.
  if (PtInRect(vi.ItemsArea, info.CaptionRect.TopLeft())) {
    const bool large = info.Item->Group().IconType() == zbsgLargeIcon;
    const unsigned flags = large ? kLargeCaptionFlags : kSmallCaptionFlags;
    const QString text = ToQString(info.Item->Caption());
    canvas.Font = fSideBar->ItemFont();
    canvas.Brush.Style = bsClear;
    TRect r = info.CaptionRect;
    // Disabled text: a highlight copy one pixel down and right, then the text in the shadow colour
    // on top.
    if (!info.Item->GetEnabled()) {
      TRect shifted = r;
      OffsetRect(shifted, 1, 1);
      canvas.Font.Color = clBtnHighlight;
      canvas.DrawText(text, shifted, flags);
      canvas.Font.Color = clBtnShadow;
    }
    canvas.DrawText(text, r, flags);
    canvas.Brush.Style = bsSolid;
  }
  ExcludeClipRect(canvas, info.CaptionRect);
}

void TzbSideBarPainter::DrawItemFrame(TCanvas& canvas, const TzbSideItemViewInfo& info) {
  const TzbSideBarItem& item = *info.Item;
  // Disabled items get no frame and exclude nothing.
  if (!item.GetEnabled()) return;
  TRect r = info.GetItemRect();
  // Selected or pressed draws sunken, focused only draws raised, and any other item gets no frame.
  if (IsSelectedOrPressed(item)) {
    canvas.DrawEdge(r, BDR_SUNKENINNER, BF_RECT);
  } else if (&item == fSideBar->FocusedItem()) {
    canvas.DrawEdge(r, BDR_RAISEDOUTER, BF_RECT);
  } else {
    return;
  }
  // Only the one-pixel frame lines are excluded, leaving the inside open for the caption and
  // background.
  ExcludeClipRect(canvas, Rect(r.Left, r.Top, r.Right, r.Top + 1));
  ExcludeClipRect(canvas, Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
  ExcludeClipRect(canvas, Rect(r.Left, r.Top, r.Left + 1, r.Bottom));
  ExcludeClipRect(canvas, Rect(r.Right - 1, r.Top, r.Right, r.Bottom));
}

}  // namespace zyn
