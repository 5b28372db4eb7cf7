/*
 * Paints bars, menus and their items in a flat look, through one shared, stateless painter
 * instance that Instance returns. Most brushes are solid colours taken by index from the manager's
 * colour list, or system colours. Frames for windows that are joined to an open menu or quick
 * window go through DrawBarFrameWithOwner. That method fills the shared gap with the light face,
 * clips the gap out and then draws the frame, so the two shapes read as one. Menu items are laid
 * out as an image column of about one line height, a two-pixel light column and a text area.
 * Docked quick-button geometry and all quick-button content are handed to the enhanced painter.
 * Painting writes back to items only through SeparatorRect and ButtonRect, besides the rectangles
 * and widths passed by reference.
 */
#include "widgets/bars/BarFlatPainter.h"

#include "platform/QtText.h"
#include "widgets/bars/BarEnhancedPainter.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarUtils.h"
#include "widgets/bars/BarWindow.h"
#include "widgets/bars/Office11Colors.h"

#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace zyn {

namespace {
// Draws one three-point line of the check mark, from (x+s, y+k+2s) down to (x+3s, y+k+4s) and up
// to (x+8s, y+k-s), so k moves the whole line down. For example, s=1 and k=0 give (x+1,y+2),
// (x+3,y+4), (x+8,y-1). Callers stack 2*s such lines to give the mark its thickness.
void Stroke(TCanvas& dc, int x, int y, int s, int k) {
  dc.Polyline({{x + s, y + k + 2 * s}, {x + 3 * s, y + k + 4 * s}, {x + 8 * s, y + k - s}});
}
}  // namespace

// The function-local static is built once, on the first call, and every later call returns that
// same const object, so the painter must keep no state of its own.
const TzbBarItemControlFlatPainter& TzbBarItemControlFlatPainter::Instance() {
  static const TzbBarItemControlFlatPainter painter;
  return painter;
}

// Each of these getters builds a new solid brush from the manager's colour at a fixed index: 2 for
// the bar, and 3, 4 and 5 for the checked, face and highlight brushes below.
TBrush TzbBarItemControlFlatPainter::GetBarBrush(const TzbBarWindow& w) const {
  return SolidBrush(w.Manager().BrushColor(2));
}

// When w.Bar() is null, the bar brush is used; the size-grip test counts only for docked windows.
TBrush TzbBarItemControlFlatPainter::GetToolbarBrush(const TzbBarWindow& w) const {
  // The main-menu bar and a bar in the status-bar look stand on the button face.
  if (w.Bar() && (w.Bar()->IsMainMenu() || (w.IsDocked() && w.Bar()->CanHaveSizeGrip()))) return SolidBrush(clBtnFace);
  return GetBarBrush(w);
}

TBrush TzbBarItemControlFlatPainter::GetBarCheckedBrush(const TzbBarWindow& w) const {
  return SolidBrush(w.Manager().BrushColor(3));
}
TBrush TzbBarItemControlFlatPainter::GetBarFaceBrush(const TzbBarWindow& w) const {
  return SolidBrush(w.Manager().BrushColor(4));
}
TBrush TzbBarItemControlFlatPainter::GetBarHighlightBrush(const TzbBarWindow& w) const {
  return SolidBrush(w.Manager().BrushColor(5));
}
// The menu frame ignores the manager's colours and always uses the window colour.
TBrush TzbBarItemControlFlatPainter::GetMenuFrameBrush(const TzbBarWindow&) const { return SolidBrush(clWindow); }
TBrush TzbBarItemControlFlatPainter::GetStaticBorderBrush(const TzbBarItemControl&, TzbBarStaticBorderStyle) const {
  return SolidBrush(clBtnShadow);
}

// Only floating windows get a floating frame; docked ones report none.
bool TzbBarItemControlFlatPainter::HasFloatingFrame(const TzbBarWindow& w) const { return w.IsFloating(); }

// Callers shrink the rectangle by one pixel after calling this, so the frame counts as one pixel
// wide; it uses the manager's colour at index 1.
void TzbBarItemControlFlatPainter::FrameBarWindow(const TzbBarWindow& w, TCanvas& dc, const TRect& r) const {
  FrameWith(dc, r, SolidBrush(w.Manager().BrushColor(1)));
}

// The frame comes first, possibly left open toward the joined window. The light fill then covers
// only the inside, one pixel in, so it never paints over the frame.
void TzbBarItemControlFlatPainter::DrawBarFrame(const TzbBarWindow* joined, TCanvas& dc, const TzbBarWindow& w,
                                                const TRect& r) const {
  DrawBarFrameWithOwner(w, dc, joined, nullptr, r);
  TRect inner = r;
  InflateRect(inner, -1, -1);
  FillWith(dc, inner, GetLightFaceBrush(w.Manager()));
}

void TzbBarItemControlFlatPainter::DrawBarFrameWithOwner(const TzbBarWindow& w, TCanvas& dc,
                                                         const TzbBarWindow* joined, const TzbBarItemControl* c,
                                                         const TRect& r) const {
  // A null joined window, or one with no gap toward its owner, gives an empty gap and so a plain
  // closed frame.
  TRect gap = joined ? joined->OwnerGapOnScreen() : TRect{};
  if (IsRectEmpty(gap)) {
    FrameBarWindow(w, dc, r);
    return;
  }
  // Into the coordinates of the owner bar window, or without one of the window painted into (the
  // canvas's origin): its client area when the gap meets it, else its outer rectangle.
  const TzbBarWindow* owner = joined->GetOwnerBarWindow();
  const TzbBarWindow& base = owner ? *owner : w;
  const TRect client = base.ClientRectOnScreen();
  TRect meet;
  // IntersectRect reports whether the gap meets the client area; the intersection itself in meet
  // is not used.
  const TRect origin = IntersectRect(meet, gap, client) ? client : base.WindowRectOnScreen();
  // Moves the screen gap into local coordinates; for example, a gap at screen left 500 over an
  // origin at left 480 starts at 20.
  OffsetRect(gap, -origin.Left, -origin.Top);
  // The gap is filled first, then clipped out, so FrameBarWindow cannot draw a border line across
  // the opening.
  FillBarFrameGap(w, dc, c, gap, r);
  bool hadRegion = false;
  // Stores both the region and whether one existed, so ReloadClipRegion can bring back exactly the
  // earlier state, including having no clip region.
  const QRegion saved = StoreClipRegion(dc, hadRegion);
  ExcludeClipRect(dc, gap);
  FrameBarWindow(w, dc, r);
  ReloadClipRegion(dc, saved, hadRegion);
}

// Receives the gap as r; the item control and the frame rectangle are ignored here.
void TzbBarItemControlFlatPainter::FillBarFrameGap(const TzbBarWindow& w, TCanvas& dc, const TzbBarItemControl*,
                                                   const TRect& r, const TRect&) const {
  FillWith(dc, r, GetLightFaceBrush(w.Manager()));
}

// The order of the tests decides the brush. An open drop-down beats selection, selected with
// pressed or down beats plain selected, down alone gives the checked brush, and View 1 (set by
// DrawMenuImageCell for the image column) gives the light face.
TBrush TzbBarItemControlFlatPainter::GetButtonBrush(const TzbBarItemControl& c, const TzbButtonState& s) const {
  const TzbBarWindow& w = c.Parent();
  // An open drop-down button and its menu are one light shape.
  if (s.DropDown && s.DropDownOpen) return GetLightFaceBrush(w.Manager());
  if (s.Selected && (s.Pressed || s.Down)) return GetBarFaceBrush(w);
  if (s.Selected) return GetBarHighlightBrush(w);
  if (s.Down) return GetBarCheckedBrush(w);
  if (s.View == 1) return GetLightFaceBrush(w.Manager());
  return w.CurrentBrush();
}

void TzbBarItemControlFlatPainter::DrawButtonEdge(const TzbBarItemControl& c, TCanvas& dc, const TRect& r,
                                                  const TBrush& brush, const TzbButtonState& s) const {
  // There are three cases: an open drop-down outside View 1 gets a joined frame, a down or
  // selected bar button gets the selection frame, and a button that fits gets the ring of its
  // background.
  if (s.DropDown && s.DropDownOpen && s.View != 1) {
    // One frame around the whole button, open where its menu joins it.
    const TRect whole = IsRectEmpty(s.OpenRect) ? r : s.OpenRect;
    TRect inner = whole;
    InflateRect(inner, -1, -1);
    FillWith(dc, inner, brush);
    // The parent's open child menu serves as the joined window, so the frame is left open exactly
    // where that menu meets the button.
    DrawBarFrameWithOwner(c.Parent(), dc, c.Parent().OpenChildMenu(), &c, whole);
  } else if (s.Down || (s.Selected && s.View != 1)) {
    DrawSelectionFrame(dc, r);
  } else if (s.Fits) {
    // In a menu the ring belongs to the light image column.
    FrameItemBackground(c, dc, s.Down || s.Selected || s.Pressed || c.NonRecent || s.View == 1, brush, r);
  }
}

void TzbBarItemControlFlatPainter::DrawEmptyImageCell(const TzbBarItemControl& c, TCanvas& dc, TRect r,
                                                      const TBrush& brush, const TzbButtonState& s) const {
  // Works on a copy, so the caller's state is not changed by the Pressed override.
  TzbButtonState cell = s;
  if (s.View == 1) cell.Pressed = true;  // filled with the column's brush, not the menu's background
  TzbBarItemControlPainter::DrawEmptyImageCell(c, dc, r, brush, cell);
}

void TzbBarItemControlFlatPainter::DrawImageCell(const TzbBarItemControl& c, TCanvas& dc, const TBrush& brush, TRect r,
                                                 const TRect& glyphRect, const QImage& glyph, bool fromImageList,
                                                 const TzbButtonState& s) const {
  // Items that fit keep a one-pixel border free, matching the ring that DrawButtonEdge frames
  // around them.
  if (s.Fits) InflateRect(r, -1, -1);
  bool painted = false;
  // The background is filled here only for recent items on a parent without a plain background;
  // inside this branch NonRecent is false, so the flag comes down to Pressed, Down or Selected.
  if (!c.NonRecent && !c.Parent().HasPlainBackground()) {
    FillItemBackground(c, dc, s.Pressed || s.Down || s.Selected || c.NonRecent, brush, r);
    painted = true;
  }
  TzbGlyphArgs a = ImageCellGlyphArgs(c, brush, r, glyphRect, glyph, fromImageList, s);
  // The glyph is drawn transparent only when a background was just painted under it; otherwise it
  // is drawn opaque.
  a.Transparent = painted;
  a.FlatLook = true;
  a.Shadowed = true;
  DrawGlyph(dc, a);
}

// Stacks 2*s strokes one pixel apart. Enabled marks use k from 0 to 2s-1, while disabled ones use
// 1 to 2s and so sit one pixel lower; for example, s=2 gives k 0..3 against 1..4. The pen is saved
// and put back around the drawing.
void TzbBarItemControlFlatPainter::DrawCheckSign(const TzbBarItemControl& c, TCanvas& dc, int s, int x, int y) const {
  const TPen saved = dc.Pen;
  if (c.Enabled()) {
    // The pen is white when FaceIsWhite or FaceBlackTextColored holds, and black otherwise.
    dc.Pen = TPen{(FaceIsWhite() || FaceBlackTextColored()) ? clWhite : clBlack, 1, psSolid};
    for (int k = 0; k < 2 * s; ++k) Stroke(dc, x, y, s, k);
  } else {
    dc.Pen = TPen{clBtnShadow, 1, psSolid};
    for (int k = 1; k <= 2 * s; ++k) Stroke(dc, x, y, s, k);
  }
  dc.Pen = saved;
}

void TzbBarItemControlFlatPainter::DrawMenuButton(const TzbBarItemControl& c, TCanvas& dc, const TRect& r,
                                                  bool selected, bool down, bool) const {
  const TzbBarWindow& w = c.Parent();
  const TBrush light = GetLightFaceBrush(w.Manager());
  const TBrush current = w.CurrentBrush();
  const TBrush highlight = GetBarHighlightBrush(w);
  TRect inner = r;
  InflateRect(inner, -1, -1);
  // The image column is as wide as a line of the menu for every entry, also for the higher ones
  // (sub-items, edits), so that it runs straight down the menu.
  const int columnWidth = std::max(1, std::min(inner.Height(), w.ItemHeight()));
  const TRect cell = Rect(inner.Left, inner.Top, std::min(inner.Right, inner.Left + columnWidth), inner.Bottom);
  if (selected) {
    DrawSelectionFrame(dc, r);
  } else {
    // split is one past the cell, so the light top, bottom and left lines cover the frame only
    // along the image column and the first column pixel after it.
    const int split = cell.Right + 1;
    FrameItemBackground(c, dc, true, current, r);
    FillWith(dc, Rect(r.Left, r.Top, split, r.Top + 1), light);
    FillWith(dc, Rect(r.Left, r.Bottom - 1, split, r.Bottom), light);
    FillWith(dc, Rect(r.Left, r.Top, r.Left + 1, r.Bottom), light);
  }
  // The image cell is painted as a button with View 1 before the columns to its right are filled.
  DrawMenuImageCell(c, cell, selected, down);
  const bool solid = selected || c.NonRecent;
  // A two-pixel column right after the image cell, light when unselected and highlighted when
  // selected.
  const TRect column = Rect(cell.Right, inner.Top, cell.Right + 2, inner.Bottom);
  FillItemBackground(c, dc, true, selected ? highlight : light, column);
  const TRect text = Rect(column.Right, inner.Top, inner.Right, inner.Bottom);
  // The text area is solid when selected or NonRecent, and uses the highlight brush only when
  // selected.
  FillItemBackground(c, dc, solid, selected ? highlight : current, text);
  TRect caption = text;
  // The caption starts 8 pixels into the text area.
  caption.Left += 8;
  DrawCaption(c, dc, ToQString(c.GetCaption()), caption, 0, c.Enabled(), selected, false, false,
              !FaceIsWhite());
}

void TzbBarItemControlFlatPainter::DrawMenuImageCell(const TzbBarItemControl& c, const TRect& cell, bool selected,
                                                     bool down) const {
  const TzbBarPaintStyle ps = c.Link().RealPaintStyle();
  bool fromList = false;
  // Only whether a glyph exists matters here; together with the caption-only paint styles it
  // decides the last but one flag of DrawButton.
  const bool noGlyph = GlyphOf(c, 1, fromList).isNull();
  TzbButtonState s;
  s.View = 1;
  s.Selected = selected;
  s.Down = down;
  DrawButton(c, cell, s, noGlyph || ps == psCaption || ps == psCaptionInMenu, true);
}

// Frames r in the shadow colour and shrinks it by one pixel in place, so the caller goes on
// drawing inside the frame.
void TzbBarItemControlFlatPainter::DrawLoweredFrame(const TzbBarItemControl&, TCanvas& dc, TRect& r) const {
  FrameWith(dc, r, SolidBrush(clBtnShadow));
  InflateRect(r, -1, -1);
}

// Draws width nested rings and shrinks r by one pixel per ring on each side; for example, width 2
// on 0..20 leaves 2..18. A width of 0 or less leaves r unchanged, as does sbsNone.
void TzbBarItemControlFlatPainter::DrawStaticBorder(const TzbBarItemControl& c, TCanvas& dc,
                                                    TzbBarStaticBorderStyle style, int width, TRect& r) const {
  if (style == sbsNone) return;
  for (int i = 0; i < width; ++i) {
    FrameWith(dc, r, GetStaticBorderBrush(c, style));
    InflateRect(r, -1, -1);
  }
}

// Unselected parts get button text on the window's current brush. Selected parts get highlight
// text on the face brush when pressed or on a white face, and otherwise button text on the
// highlight brush.
void TzbBarItemControlFlatPainter::GetDropButtonColors(const TzbBarItemControl& c, bool selected, bool pressed,
                                                       int& index, TBrush& brush) const {
  if (!selected) {
    index = COLOR_BTNTEXT;
    brush = c.Parent().CurrentBrush();
  } else if (pressed || FaceIsWhite()) {
    index = COLOR_HIGHLIGHTTEXT;
    brush = GetBarFaceBrush(c.Parent());
  } else {
    index = COLOR_BTNTEXT;
    brush = GetBarHighlightBrush(c.Parent());
  }
}

// In a menu window this is one line height plus 3 (22 gives 25), and 0 elsewhere;
// DrawMenuSeparator starts its line from this column.
int TzbBarItemControlFlatPainter::GetMenuImageColumnWidth(const TzbBarItemControl& c) const {
  return c.Parent().IsMenuWindow() ? c.Parent().ItemHeight() + 3 : 0;
}

// The arrow takes the button face colour only in quick-button state 1 on a white face.
int TzbBarItemControlFlatPainter::GetQuickButtonArrowColorIndex(const TzbBarWindow& w) const {
  return (FaceIsWhite() && w.QuickButtonState() == 1) ? COLOR_BTNFACE : COLOR_BTNTEXT;
}

// Gives (height-4)/2 lines, made even when 5 or more: 16 gives 6, 18 gives 7 and then 6, and 10
// gives 3, which stays odd. CalcMenuMetrics relies on odd counts occurring only below 5.
int TzbBarItemControlFlatPainter::GetExpandChevronLines(int height) const {
  int n = (height - 4) / 2;
  if (n >= 5 && n % 2 != 0) --n;
  return n;
}

// The two margin strips and the remaining middle together cover r. A one-pixel shadow line then
// lies along the top of the middle for vertical separators, or along its left side otherwise; w is
// not used.
void TzbBarItemControlFlatPainter::DrawSeparator(const TzbBarWindow& w, TCanvas& dc, bool vertical, const TBrush& brush,
                                                 const TRect& r) const {
  const int m = GetSeparatorMargin();
  TRect rest = r;
  if (vertical) {
    FillWith(dc, Rect(r.Left, r.Top, r.Right, r.Top + m), brush);
    FillWith(dc, Rect(r.Left, r.Bottom - m, r.Right, r.Bottom), brush);
    rest.Top += m;
    rest.Bottom -= m;
    FillWith(dc, rest, brush);
    FillWith(dc, Rect(rest.Left, rest.Top, rest.Right, rest.Top + 1), SolidBrush(clBtnShadow));
  } else {
    FillWith(dc, Rect(r.Left, r.Top, r.Left + m, r.Bottom), brush);
    FillWith(dc, Rect(r.Right - m, r.Top, r.Right, r.Bottom), brush);
    rest.Left += m;
    rest.Right -= m;
    FillWith(dc, rest, brush);
    FillWith(dc, Rect(rest.Left, rest.Top, rest.Left + 1, rest.Bottom), SolidBrush(clBtnShadow));
  }
}

// Draws the caption-button background for the current state, then an X from two doubled diagonals
// inside a square inset from rect.
void TzbBarItemControlFlatPainter::DrawCloseButton(const TzbBarWindow& w, TCanvas& dc, const TRect& rect) const {
  const int state = w.CaptionButtonState();
  DrawCaptionButtonBackground(w, dc, state, rect);
  TRect r = rect;
  r.Left += 3;
  r.Right -= 3;
  r.Top += 4;
  r.Bottom -= 4;
  // The width is made even and the bottom is set from it. For a 16x16 rect at 0, the inset gives
  // 3..13 by 4..12, the width 10 stays even, and the bottom becomes 4+10-1 = 13.
  if (r.Width() % 2 != 0) --r.Right;
  r.Bottom = r.Top + r.Width() - 1;
  const TPen saved = dc.Pen;
  dc.Pen = TPen{GetCaptionArrowColor(w, state), 1, psSolid};
  auto line = [&](int x0, int y0, int x1, int y1) {
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
  };
  // Each diagonal is drawn twice, one pixel apart horizontally, to give a two-pixel stroke.
  line(r.Left, r.Top, r.Right - 1, r.Bottom);
  line(r.Left + 1, r.Top, r.Right, r.Bottom);
  line(r.Left, r.Bottom - 1, r.Right - 1, r.Top - 1);
  line(r.Left + 1, r.Bottom - 1, r.Right, r.Top - 1);
  dc.Pen = saved;
}

void TzbBarItemControlFlatPainter::DrawBarBorder(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                 const TRect& r) const {
  // An outer ring in the button face, plus the four corner pixels of the next ring, rounds the
  // corners; the border then ends two pixels in.
  TRect b = r;
  FrameWith(dc, b, SolidBrush(clBtnFace));
  InflateRect(b, -1, -1);
  for (const TPoint p : {TPoint{b.Left, b.Top}, TPoint{b.Right - 1, b.Top}, TPoint{b.Left, b.Bottom - 1},
                         TPoint{b.Right - 1, b.Bottom - 1}})
    FillWith(dc, Bounds(p.X, p.Y, 1, 1), SolidBrush(clBtnFace));
  InflateRect(b, -1, -1);
  if (!w.ShowsGrip()) return;
  // The grip is a block of one-pixel stripes that alternate shadow and brush, starting with
  // shadow, with 3 pixels free on each side across the bar and GetGripIndent from its start.
  const int i = GetGripIndent(), gw = GetGripWidth();
  if (w.IsVertical()) {
    const TRect g = Rect(b.Left + 3, b.Top + i, b.Right - 3, b.Top + i + gw);
    for (int x = g.Left; x < g.Right; ++x)
      FillWith(dc, Rect(x, g.Top, x + 1, g.Bottom), ((x - g.Left) % 2 == 0) ? SolidBrush(clBtnShadow) : brush);
  } else {
    const TRect g = Rect(b.Left + i, b.Top + 3, b.Left + i + gw, b.Bottom - 3);
    for (int y = g.Top; y < g.Bottom; ++y)
      FillWith(dc, Rect(g.Left, y, g.Right, y + 1), ((y - g.Top) % 2 == 0) ? SolidBrush(clBtnShadow) : brush);
  }
}

// The window frame and a highlight ring are followed by brush rings until GetFloatingFrameWidth
// rings are drawn in all. For example, a width of 4 adds two brush rings, and a width of 2 or less
// adds none.
void TzbBarItemControlFlatPainter::DrawFloatingBorder(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                      const TRect& r) const {
  TRect b = r;
  FrameBarWindow(w, dc, b);
  InflateRect(b, -1, -1);
  FrameWith(dc, b, SolidBrush(clBtnHighlight));
  for (int i = 2; i < GetFloatingFrameWidth(); ++i) {
    InflateRect(b, -1, -1);
    FrameWith(dc, b, brush);
  }
}

// Docked windows take the enhanced painter's rectangle. Floating ones get a square as high as the
// caption at its right end, moved one square plus a pixel left when the bar can be listed. For
// example, caption 0..100 of height 14 gives 86..100, or 72..86 when listed. The left edge is
// never allowed before the caption's.
TRect TzbBarItemControlFlatPainter::GetQuickButtonRect(const TzbBarWindow& w) const {
  if (!w.IsFloating()) return TzbBarItemControlEnhancedPainter::Instance().GetQuickButtonRect(w);
  const TRect caption = w.FloatingCaptionRect();
  TRect r = caption;
  r.Left = r.Right - caption.Height();
  if (w.Bar() && w.Bar()->CanBeListed()) OffsetRect(r, -(caption.Height() + 1), 0);
  if (r.Left < caption.Left) r.Left = caption.Left;
  return r;
}

void TzbBarItemControlFlatPainter::DrawQuickButtonBackground(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                             const TRect& r) const {
  const int state = w.QuickButtonState();
  // State 1 gets the selection frame filled with the highlight brush; any other state except 2 is
  // framed and filled with the same brush, so it shows no edge.
  if (state == 2) {
    DrawBarFrame(w.QuickWindow(), dc, w, r);  // joined to the open quick-customization window
  } else if (state == 1) {
    DrawSelectionFrame(dc, r);
    TRect inner = r;
    InflateRect(inner, -1, -1);
    FillWith(dc, inner, GetBarHighlightBrush(w));
  } else {
    FrameWith(dc, r, brush);
    TRect inner = r;
    InflateRect(inner, -1, -1);
    FillWith(dc, inner, brush);
  }
}

void TzbBarItemControlFlatPainter::DrawQuickButtonContent(const TzbBarWindow& w, TCanvas& dc, const TRect& r) const {
  TzbBarItemControlEnhancedPainter::Instance().DrawQuickButtonContent(w, dc, r);
}

// Outside View 1 the part starts one pixel further left, so it shares its left pixel column with
// the main button.
void TzbBarItemControlFlatPainter::DrawDropDownPart(const TzbBarItemControl& c, TCanvas& dc, const TRect& rect,
                                                    const TzbButtonState& s, bool dropDownEnabled,
                                                    const TBrush&) const {
  TRect r = rect;
  if (s.View != 1) --r.Left;
  int index = COLOR_BTNTEXT;
  TBrush b;
  GetDropButtonColors(c, s.Selected, s.Pressed, index, b);
  // An open drop-down on a bar is already inside the joined frame drawn by DrawButtonEdge, so only
  // its inside is filled and no frame of its own is drawn.
  const bool openOnBar = s.View != 1 && s.DropDownOpen;
  if (openOnBar) {
    // Inside the joined frame the button drew: the light face of the open menu, the arrow in the
    // text colour on it.
    FillWith(dc, Rect(r.Left, r.Top + 1, r.Right - 1, r.Bottom - 1), GetLightFaceBrush(c.Parent().Manager()));
  } else {
    FrameDropPart(c, dc, r, s);
    TRect inner = r;
    InflateRect(inner, -1, -1);
    // The background is solid while open, pressed, selected or NonRecent, using the brush from
    // GetDropButtonColors.
    FillItemBackground(c, dc, s.DropDownOpen || s.Pressed || s.Selected || c.NonRecent, b, inner);
  }
  const bool enabled = c.Enabled() && dropDownEnabled;
  // While the drop-down is open the arrow keeps the text colour: the highlight text colour on the
  // light face of the open part would hardly show (1.42 : 1 with the default colours).
  const bool light = s.Selected && FaceIsWhite() && !openOnBar;
  // In View 1 the arrow uses the parent's arrow size; on bars the drop-part arrow is drawn
  // instead.
  if (s.View == 1)
    DrawArrow(dc, r, false, c.Parent().ArrowSize(), light, enabled, true);
  else
    DrawDropPartArrow(dc, r, true, enabled, light, true);
}

void TzbBarItemControlFlatPainter::FrameDropPart(const TzbBarItemControl& c, TCanvas& dc, const TRect& r,
                                                 const TzbButtonState& s) const {
  // Selected parts get the selection frame, View 1 parts a shadow frame, and other parts a frame
  // in the current brush, which therefore does not show against the bar.
  if (s.Selected)
    DrawSelectionFrame(dc, r);
  else if (s.View == 1)
    FrameWith(dc, r, SolidBrush(clBtnShadow));
  else
    FrameWith(dc, r, c.Parent().CurrentBrush());
}

void TzbBarItemControlFlatPainter::DrawMenuFrame(const TzbBarWindow& w, TCanvas& dc, const TRect& r) const {
  FrameBarWindow(w, dc, r);
  // The owner gap is filled after the frame, so the side facing the opening item is covered.
  FillOwnerGap(w, dc);  // menu and the item that opened it share one frame
  if (!w.HasTearOffBand()) return;
  // Around the tear-off band: the top row and the band-high columns at both sides in the window
  // colour, then the band.
  TRect in = r;
  InflateRect(in, -1, -1);
  // The band keeps a one-pixel window-coloured ring on top and at both sides, for the band's
  // height, inside the frame.
  const int band = GetTearOffBandHeight(w);
  const TBrush window = SolidBrush(clWindow);
  FillWith(dc, Rect(in.Left, in.Top, in.Right, in.Top + 1), window);
  FillWith(dc, Rect(in.Left, in.Top, in.Left + 1, in.Top + band), window);
  FillWith(dc, Rect(in.Right - 1, in.Top, in.Right, in.Top + band), window);
  FillTearOffBand(w, dc, TearOffBandIn(w, r));
}

void TzbBarItemControlFlatPainter::DrawMenuClientFrame(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                       const TRect& r) const {
  // After the frame, the left column inside the corners is repainted with brush, so only the top,
  // right and bottom stay in the menu frame colour.
  FrameWith(dc, r, GetMenuFrameBrush(w));
  FillWith(dc, Rect(r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1), brush);
}

void TzbBarItemControlFlatPainter::DrawMenuBackground(const TzbBarWindow& w, TCanvas& dc, const TRect& rest,
                                                      const TRect& expand, bool expandHot) const {
  TRect uncovered = rest;
  // The background stops one pixel above the client bottom and never above its own top. For
  // example, rest 0..300 in a client 250 high ends at 249, and a rest starting at 260 becomes
  // empty.
  uncovered.Bottom = std::max(uncovered.Top, std::min(uncovered.Bottom, w.ClientRect().Height() - 1));
  DrawMenuBackgroundFill(w, dc, w.CurrentBrush(), uncovered);  // the manager's sub-menu background when set
  // Scroll buttons are drawn last in both paths, so they sit over the background and the expand
  // button.
  if (IsRectEmpty(expand)) {
    DrawMenuScrollButtons(w, dc);
    return;
  }
  if (expandHot) {
    DrawSelectionFrame(dc, expand);
    TRect inner = expand;
    InflateRect(inner, -1, -1);
    FillWith(dc, inner, GetBarHighlightBrush(w));
  } else {
    // Unhovered, the expand button takes the menu background with a light left column.
    FillWith(dc, expand, w.CurrentBrush());
    FillWith(dc, Rect(expand.Left, expand.Top, expand.Left + 1, expand.Bottom), GetLightFaceBrush(w.Manager()));
  }
  DrawMenuExpandButton(w, dc, expandHot, expand, expand.Height());
  DrawMenuScrollButtons(w, dc);
}

void TzbBarItemControlFlatPainter::DrawMenuSeparator(const TzbBarWindow& w, TzbBarItemControl& c, int sideStrip,
                                                     const TRect& r, TCanvas& dc) const {
  const int h = GetMenuSeparatorHeight();
  // The separator band lies h pixels above r.Top and is stored in c.SeparatorRect; sideStrip is
  // not used.
  const TRect band = Rect(r.Left, r.Top - h, r.Right, r.Top);
  c.SeparatorRect = band;
  const int column = r.Left + GetMenuImageColumnWidth(c);
  // The first entry of a rarely used block: the rest of its band belongs to the menu above it. The
  // image column stays solid: the menu's own background has no light column to show there.
  const bool blockStart = StartsNonRecentBlock(c);
  const TBrush rest = blockStart ? GetMenuFrameBrush(w) : w.CurrentBrush();
  FillItemBackground(c, dc, true, GetLightFaceBrush(w.Manager()), Rect(band.Left, band.Top, column, band.Bottom));
  FillItemBackground(c, dc, c.NonRecent && !blockStart, rest, Rect(column, band.Top, band.Right, band.Bottom));
  const int mid = band.Top + h / 2;
  // The shadow line sits in the middle row (h=7 gives band.Top+3) and runs from the indented
  // column to one pixel past the band's right.
  FillWith(dc, Rect(column + GetMenuSeparatorIndent(), mid, band.Right + 1, mid + 1), GetFlatShadowBrush(w));
}

void TzbBarItemControlFlatPainter::DrawDropDownListBorder(TCanvas& dc, const TRect& rect) const {
  TRect r = rect;
  // A shadow outer ring with a window-coloured ring inside.
  FrameWith(dc, r, SolidBrush(clBtnShadow));
  InflateRect(r, -1, -1);
  FrameWith(dc, r, SolidBrush(clWindow));
}

void TzbBarItemControlFlatPainter::DrawSpinButtonFrame(const TzbBarItemControl& c, TCanvas& dc, bool pressed, bool,
                                                       bool selected, TRect& r) const {
  // Both branches shrink r by one pixel, so the caller draws the arrow inside the frame. The
  // fourth parameter is ignored, since DrawSpinButton passes selected for it.
  if (selected) {
    DrawSelectionFrame(dc, r);
    InflateRect(r, -1, -1);
    FillWith(dc, r, pressed ? GetBarFaceBrush(c.Parent()) : GetBarHighlightBrush(c.Parent()));
  } else {
    FrameWith(dc, r, c.Parent().CurrentBrush());
    InflateRect(r, -1, -1);
    FillWith(dc, r, c.Parent().CurrentBrush());
  }
}

void TzbBarItemControlFlatPainter::DrawTextButton(TCanvas& dc, bool, const QString& text, const TRect& rect) const {
  TRect r = rect;
  // A shadow ring, then a button face ring, then the text centred in what is left; the bool
  // parameter is ignored.
  FrameWith(dc, r, SolidBrush(clBtnShadow));
  InflateRect(r, -1, -1);
  FrameWith(dc, r, SolidBrush(clBtnFace));
  InflateRect(r, -1, -1);
  DrawCenteredText(dc, r, true, text, 0);
}

void TzbBarItemControlFlatPainter::DrawQuickCheckCell(const TzbBarItemControl& c, TCanvas& dc, bool selected,
                                                      int& cellRight, TRect& r) const {
  // Makes a square cell as wide as r is high, then shrinks it by one pixel. For example, left 0
  // and height 20 give cell 0..20, inner 1..19 and cellRight 20.
  r.Right = r.Left + r.Height();
  if (!selected) FrameItemBackground(c, dc, false, GetLightFaceBrush(c.Parent().Manager()), r);
  InflateRect(r, -1, -1);
  cellRight = r.Right + 1;
}

void TzbBarItemControlFlatPainter::DrawQuickItemFrame(const TzbBarItemControl& c, TCanvas& dc, bool selected,
                                                      const TRect& cell, const TRect& item) const {
  if (!selected) return;
  DrawSelectionFrame(dc, item);
  // Besides the selection frame, a two-pixel highlight column starts at the cell's right edge,
  // between the item's top and bottom frame lines.
  FillWith(dc, Rect(cell.Right, item.Top + 1, cell.Right + 2, item.Bottom - 1), GetBarHighlightBrush(c.Parent()));
}

void TzbBarItemControlFlatPainter::AdjustCaptionForArrow(const TzbBarWindow& w, TRect& textRect) const {
  // The text keeps its start 2 pixels into the caption (the floating caption placed it there).
  textRect.Right = std::min(textRect.Right, GetQuickButtonRect(w).Left);
}

void TzbBarItemControlFlatPainter::DrawSubItem(const TzbBarItemControl& c, TCanvas& dc, int view, bool selected,
                                               bool pressed, const TRect& r) const {
  // The selection is light: the caption takes the selected look, and the arrow the highlight
  // colours, only on a white button face; the caption is flat when disabled unless the face is white.
  TzbSubItemLook look;
  look.SelectedLook = selected && !pressed && FaceIsWhite();
  look.FlatDisabled = !FaceIsWhite();
  look.LightArrow = selected && FaceIsWhite();
  DrawSubItemWithLook(c, dc, view, selected, pressed, r, look);
}

void TzbBarItemControlFlatPainter::DrawCaptionArrowButton(const TzbBarWindow& w, TCanvas& dc, const TRect& r) const {
  // A closable bar keeps a column in the caption colour between this button and the close button.
  if (w.Bar() && w.Bar()->AllowClose)
    FillWith(dc, Rect(r.Right, r.Top, r.Right + 1, r.Bottom), SolidBrush(GetCaptionColor(false)));
  const int state = w.QuickButtonState();
  if (state == 2)
    DrawBarFrame(w.QuickWindow(), dc, w, r);  // joined to the open quick-customization window
  else
    DrawCaptionButtonBackground(w, dc, state, r);
  DrawCaptionArrow(w, dc, r);
}

int TzbBarItemControlFlatPainter::GetSubItemTextIndent(const TzbBarItemControl& c) const {
  // The main-menu bar itself, as opposed to the menu windows it opens, indents its sub-item text
  // by 8.
  if (c.Parent().Bar() && c.Parent().Bar()->IsMainMenu() && !c.Parent().IsMenuWindow()) return 8;
  return TzbBarItemControlPainter::GetSubItemTextIndent(c);
}

int TzbBarItemControlFlatPainter::GetSubItemHeight(const TzbBarItemControl& c) const {
  // Menu windows make sub-items 2 pixels higher and, below, 9 pixels wider than the base painter
  // does.
  return TzbBarItemControlPainter::GetSubItemHeight(c) + (c.Parent().IsMenuWindow() ? 2 : 0);
}

int TzbBarItemControlFlatPainter::GetSubItemWidth(const TzbBarItemControl& c) const {
  return TzbBarItemControlPainter::GetSubItemWidth(c) + (c.Parent().IsMenuWindow() ? 9 : 0);
}

void TzbBarItemControlFlatPainter::CalcMenuMetrics(const TzbBarWindow& w, int& lineHeight, int& dropArrowWidth,
                                                   int& expandHeight, int& glyphReference) const {
  // lineHeight is both input and output: it grows by one, then the arrow width is three quarters
  // of it plus one. For example, 19 gives 20 and 20/4*3+1 = 16.
  ++lineHeight;
  dropArrowWidth = lineHeight / 4 * 3 + 1;
  expandHeight = w.ZeroHeight() + 1;
  const int lines = GetExpandChevronLines(expandHeight);
  // An odd chevron count can only be 3 or less, and then the height is set to fit. ZeroHeight 13
  // gives 14 and 5 lines, made 4, so 14 is kept; ZeroHeight 9 gives 10 and 3 lines, so the height
  // becomes 8.
  if (lines % 2 != 0) expandHeight = 2 * lines + 2;
  glyphReference = 20;
}

void TzbBarItemControlFlatPainter::GetMenuItemsRect(const TzbBarWindow& w, bool scrolling, TRect& start,
                                                    int& bottomLimit) const {
  const TRect client = w.ClientRect();
  // start has zero height (top and bottom both 1) and spans from after the side strip to one pixel
  // before the client's right.
  start = Rect(w.SideStripWidth() + 1, 1, client.Width() - 1, 1);
  // While scrolling there is no bottom limit; otherwise it stops one pixel above the client
  // bottom, and one line higher when the expand button is shown.
  bottomLimit =
      scrolling ? std::numeric_limits<int>::max() : client.Height() - 1 - (w.ShowsExpandButton() ? w.ItemHeight() : 0);
}

void TzbBarItemControlFlatPainter::CalcMenuSize(const TzbBarWindow& w, int itemsWidth, int itemsHeight, int& width,
                                                int& height) const {
  // A menu with no items gets width 100; otherwise the side strip and 4 pixels are added to the
  // items' width.
  width = itemsWidth == 0 && itemsHeight == 0 ? 100 : itemsWidth + w.SideStripWidth() + 4;
  // For example, items 200 by 150 with a side strip of 24, an expand button and ItemHeight 22 give
  // 228 by 150+22+3 = 175.
  if (itemsHeight < 3 || w.ShowsExpandButton()) itemsHeight += w.ItemHeight();
  height = itemsHeight + 3 + (w.HasTearOffBand() ? GetTearOffBandHeight(w) : 0);
}

// ---------------------------------------------------------------- edit, combo and spin items

void TzbBarItemControlFlatPainter::GetComboButtonColors(const TzbBarItemControl& c, bool selected, bool pressed,
                                                        int& arrowColorIndex, TBrush& brush) const {
  GetDropButtonColors(c, selected, pressed, arrowColorIndex, brush);
  // A selected but unpressed combo button keeps the current brush instead of the highlight;
  // disabled ones get the shadow arrow.
  if (selected && !pressed) brush = c.Parent().CurrentBrush();
  if (!c.Enabled()) arrowColorIndex = COLOR_BTNSHADOW;
}

void TzbBarItemControlFlatPainter::DrawComboButton(TzbBarItemControl& c, TCanvas& dc, bool selected, bool pressed,
                                                   const TRect& r) const {
  // Unselected or disabled combos use the classic look and leave ButtonRect unchanged.
  if (!(selected && c.Enabled())) {
    DrawClassicComboButton(c, dc, selected, pressed, r);
    return;
  }
  c.ButtonRect = r;
  int index = COLOR_BTNTEXT;
  TBrush face;
  GetComboButtonColors(c, selected, pressed, index, face);
  TRect frame = r;
  // The selection frame lies one pixel outside r, and the face fill covers r itself.
  InflateRect(frame, 1, 1);
  DrawSelectionFrame(dc, frame);
  FillWith(dc, r, face);
  TRect inner = r;
  InflateRect(inner, -1, -1);
  DrawComboArrow(dc, inner, true, pressed, index);
}

void TzbBarItemControlFlatPainter::DrawComboListItem(TCanvas& canvas, const TRect& r, const QString& text,
                                                     bool selected) const {
  // Fills with the canvas's current brush, and draws selected text 2 pixels lower.
  canvas.FillRect(r);
  canvas.TextOut(r.Left + 2, r.Top + (selected ? 2 : 0), text);
}

void TzbBarItemControlFlatPainter::DrawEditFrame(const TzbBarItemControl& c, TCanvas& dc, TRect& r, int view,
                                                 bool selected, bool) const {
  const TBrush current = c.Parent().CurrentBrush();
  if (selected)
    DrawSelectionFrame(dc, r);
  else if (view == 1)
    FrameWith(dc, r, current);
  else if (c.Enabled())
    FrameItemBackground(c, dc, false, current, r);
  else
    FrameWith(dc, r, SolidBrush(clBtnShadow));
  // In every case r ends one pixel smaller, ready for the edit's inside.
  InflateRect(r, -1, -1);
}

void TzbBarItemControlFlatPainter::DrawEditCaption(const TzbBarItemControl& c, TCanvas& dc, const QString& caption,
                                                   bool selected, int view, TRect& r) const {
  const bool inMenu = view == 1;
  const bool highlight = selected && inMenu;
  QString plain = caption;
  plain.remove(QLatin1Char('&'));
  TRect part = r;
  // The width is measured with '&' characters removed and is clipped to r. On return, r.Left moves
  // to the caption's right, so the caller places the edit after it.
  part.Right = std::min(r.Right, r.Left + GetEditCaptionWidth(c, dc.TextWidth(plain)));
  if (highlight) {
    TRect frame = part;
    frame.Right += 1;
    DrawSelectionFrame(dc, frame);
    InflateRect(frame, -1, -1);
    FillWith(dc, frame, GetBarHighlightBrush(c.Parent()));
  } else {
    FillItemBackground(c, dc, inMenu && c.NonRecent, c.Parent().CurrentBrush(), part);
  }
  TRect text = part;
  text.Right -= 5;
  DrawCaption(c, dc, caption, text, 0, c.Enabled(), highlight, false, false, !highlight);
  r.Left = part.Right;
}

void TzbBarItemControlFlatPainter::PrepareEditWindow(QLineEdit& edit) const { edit.setTextMargins(2, 2, 2, 2); }

void TzbBarItemControlFlatPainter::SelectEditText(QLineEdit& edit, bool changed) const {
  // When the text changed, textChanged is emitted with the current text before the base class
  // selects it.
  if (changed) Q_EMIT edit.textChanged(edit.text());
  TzbBarItemControlPainter::SelectEditText(edit, changed);
}

void TzbBarItemControlFlatPainter::DrawDropDownWindowNC(TCanvas& dc, const TzbDropDownWindowGeometry& window,
                                                        bool hasStrip, int corner, TRect& gripRect, TRect& closeRect,
                                                        bool hot, bool pressed) const {
  DrawDropDownWindowFrame(dc, window, hasStrip, true, corner, gripRect, closeRect, hot, pressed);
}

void TzbBarItemControlFlatPainter::DrawSpinButton(const TzbBarItemControl& c, TCanvas& dc, const TRect& r,
                                                  int arrowWidth, int arrowSize, int halfHeight, bool selected,
                                                  int button, int pressedButton, bool pressedLook) const {
  // The frame is drawn on a copy, so part keeps its full size for the arrow; a button looks
  // pressed only when pressedLook is set and it is the pressed one.
  TRect part = SpinButtonPart(r, halfHeight, button, false);
  const bool pressed = pressedLook && pressedButton == button;
  TRect inner = part;
  DrawSpinButtonFrame(c, dc, pressed, selected, selected, inner);
  TColor color = clBtnShadow;
  // Disabled arrows use shadow; enabled ones use the button face colour on a white face when
  // selected or pressed, and button text otherwise.
  if (c.Enabled()) color = (FaceIsWhite() && (selected || pressed)) ? clBtnFace : clBtnText;
  DrawSpinArrow(dc, part, arrowWidth, arrowSize, button == 1, pressed, color);
}

// ---------------------------------------------------------------- MDI buttons, tear-off band, sub-items

void TzbBarItemControlFlatPainter::DrawMDIButton(const TzbBarWindow& w, int kind, const TRect& r, TCanvas& dc,
                                                 bool selected, bool pressed, bool enabled) const {
  TBrush back = w.CurrentBrush();
  // The tests run in order: selected and pressed gives the face brush, pressed the checked brush,
  // and selected the highlight brush; otherwise the current brush is kept.
  if (selected && pressed)
    back = GetBarFaceBrush(w);
  else if (pressed)
    back = GetBarCheckedBrush(w);
  else if (selected)
    back = GetBarHighlightBrush(w);
  FillWith(dc, r, back);
  // The caption glyph, flat, drawn off screen one pixel larger than the inside and laid over the
  // background without its face.
  TRect inner = r;
  InflateRect(inner, -1, -1);
  static const unsigned kGlyphs[3] = {DFCS_CAPTIONMIN, 3 /* restore */, DFCS_CAPTIONCLOSE};
  // The image is one pixel larger than inner on every side; it is drawn at inner's corner minus
  // one and clipped to inner, which drops its outermost pixel ring. A non-positive size gives a
  // null image and no glyph.
  QImage glyph(inner.Width() + 2, inner.Height() + 2, QImage::Format_RGB32);
  if (!glyph.isNull()) {
    {
      // The inner block ends gc's life before the image is read and converted.
      TCanvas gc(&glyph);
      // kind is clamped to 0..2, so out-of-range values draw the close glyph or the minimise
      // glyph.
      gc.DrawFrameControl(Rect(0, 0, glyph.width(), glyph.height()), DFC_CAPTION,
                          kGlyphs[std::clamp(kind, 0, 2)] | DFCS_FLAT | (enabled ? 0u : DFCS_INACTIVE));
    }
    const QRgb face = ToQColor(ColorToRGB(clBtnFace)).rgb() & 0xFFFFFF;
    QImage over = glyph.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < over.height(); ++y)
      for (int x = 0; x < over.width(); ++x)
        if ((over.pixel(x, y) & 0xFFFFFF) == face) over.setPixel(x, y, 0);
    // The clip is set between save and restore, so it does not stay on the canvas.
    dc.Painter().save();
    dc.Painter().setClipRect(ToQRect(inner), Qt::IntersectClip);
    dc.Painter().drawImage(inner.Left - 1, inner.Top - 1, over);
    dc.Painter().restore();
  }
  // The selection frame is drawn last, over the glyph's edge.
  if (selected || pressed) DrawSelectionFrame(dc, r);
}

void TzbBarItemControlFlatPainter::FillTearOffBand(const TzbBarWindow& w, TCanvas& dc, const TRect& rect) const {
  TRect r = rect;
  const bool active = w.IsActive();
  if (active) {
    DrawSelectionFrame(dc, r);
    InflateRect(r, -1, -1);
    FillWith(dc, r, GetBarHighlightBrush(w));
  } else {
    FillWith(dc, r, GetLightFaceBrush(w.Manager()));
  }
  // A grip 33 pixels wide in the middle, one pixel shorter at top and bottom, every second row.
  const int left = (r.Left + r.Right - 33) / 2;
  const TBrush line = SolidBrush(active ? clBtnText : clBtnShadow);
  for (int y = r.Top + 1; y < r.Bottom - 1; y += 2) FillWith(dc, Rect(left, y, left + 33, y + 1), line);
}

void TzbBarItemControlFlatPainter::DrawInPlaceSubItem(const TzbBarItemControl& c, TCanvas& dc, const TRect& r,
                                                      const QString& caption, bool expanded, bool selected) const {
  // An empty rectangle draws nothing.
  if (IsRectEmpty(r)) return;
  const TzbBarWindow& w = c.Parent();
  // The bottom row takes the window's current brush, and the body sits above it.
  FillWith(dc, Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), w.CurrentBrush());
  TRect body = Rect(r.Left, r.Top, r.Right, r.Bottom - 1);
  if (selected) {
    DrawSelectionFrame(dc, body);
    InflateRect(body, -1, -1);
    FillWith(dc, body, GetBarHighlightBrush(w));
  } else {
    FrameWith(dc, body, GetInPlaceSubItemBrush());
    InflateRect(body, -1, -1);
    FillWith(dc, body, GetInPlaceSubItemBrush());
  }
  TRect text = Rect(r.Left + 5, r.Top, r.Right, r.Bottom - 1);
  // The caption starts 5 pixels in; the arrow, as wide as two arrow sizes plus 2, is drawn only
  // for enabled items.
  DrawCaption(c, dc, caption, text, 0, c.Enabled(), selected && !FaceIsWhite(), false, false, !selected);
  if (c.Enabled()) {
    const int size = w.ArrowSize();
    DrawArrow(dc, Rect(r.Right - 2 * size - 2, r.Top, r.Right, r.Bottom - 1), expanded, size, selected, true, true);
  }
}

}  // namespace zyn
