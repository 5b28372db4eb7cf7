/*
 * Draws the pieces of bar and grid widgets (buttons, arrows, check boxes, radio buttons, headers,
 * footers, scroll bars, splitters and tab roots) in several looks that share one painter
 * interface. The base painter holds the drawing they have in common. It builds each piece from
 * hooks such as the border, face color, sign color and border widths, so a look mostly overrides
 * those hooks and not the whole piece. The Standard, Flat, UltraFlat and Office11 painters each
 * live in one function-local static instance. Office11 builds on UltraFlat and hands scroll bars
 * to the visual-style or Standard painter. LookAndFeelPainterOf picks the painter for a kind, and
 * the shown methods change nothing but the canvas they are given, leaving its pen, brush and font
 * set.
 */
#include "widgets/bars/LookAndFeelPainters.h"

#include "platform/ThemeEngine.h"
#include "widgets/bars/BarUtils.h"
#include "widgets/bars/Office11Colors.h"
#include "widgets/bars/ThemeManager.h"

#include <algorithm>

namespace zyn {

namespace {

// MulDiv(v, 1, 2): halves rounded away from zero.
int MulDivHalf(int v) { return v >= 0 ? (v + 1) / 2 : -((-v + 1) / 2); }

// Sets a one-pixel solid pen of the given color and draws one segment; the pen stays on dc after
// the call, so later pen-based drawing on dc starts with this color.
void Line(TCanvas& dc, int x0, int y0, int x1, int y1, TColor color) {
  dc.Pen = TPen{color, 1, psSolid};
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// The checkerboard of a scroll-bar page area.
QImage PageBitmap(bool pressed) {
  // An 8x8 tile in which a pixel gets the even color when x and y have the same parity, so (0,0)
  // and (1,1) are even and (1,0) is odd.
  QImage b(8, 8, QImage::Format_RGB32);
  // ColorToRGB turns system colors into plain RGB before the QColor conversion; pressed swaps both
  // colors for darker ones.
  const QColor even = ToQColor(ColorToRGB(pressed ? TColor(0) : clBtnFace));
  const QColor odd = ToQColor(ColorToRGB(pressed ? cl3DDkShadow : clBtnHighlight));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) b.setPixelColor(x, y, (x % 2) == (y % 2) ? even : odd);
  return b;
}

// Only zxsbpLineUp maps to up or left; every other part, including zxsbpLineDown, maps to down or
// right, so callers pass only the two line parts.
TzxArrowDirection ArrowOf(TzxScrollBarPart part, bool horizontal) {
  if (part == zxsbpLineUp) return horizontal ? zxadLeft : zxadUp;
  return horizontal ? zxadRight : zxadDown;
}

}  // namespace

// ---------------------------------------------------------------- base

const TzxCustomLookAndFeelPainter& TzxCustomLookAndFeelPainter::Instance() {
  // Built on the first call and shared afterwards; the painter is const, so every caller gets the
  // same immutable object.
  static const TzxCustomLookAndFeelPainter p;
  return p;
}

// Maps the painter's Style() onto the matching look-and-feel kind; any style not listed, including
// the plain one, reports lfStandard.
TzxLookAndFeelKind TzxCustomLookAndFeelPainter::Kind() const {
  switch (Style()) {
    case zxpsFlat:
      return lfFlat;
    case zxpsUltraFlat:
      return lfUltraFlat;
    case zxpsOffice11:
      return lfOffice11;
    default:
      return lfStandard;
  }
}

// Entries are numbered from 1, so entry n lives at colors[n - 1].
TColor TzxCustomLookAndFeelPainter::DefaultColor(int n) const {
  static const TColor colors[47] = {
      0x00F0FBFF,      clWindowText,   0x00F0FBFF, clWindowText, clBtnShadow,  clWindowText, clWindowText,
      clWindowText,    clWindow,       clWindow,   clWindow,     clWindowText, clWindow,     clWindowText,
      clBtnShadow,     clBtnHighlight, clBtnText,  clBtnFace,    clBtnText,    clBtnShadow,  clBtnFace,
      clBtnText,       clBtnShadow,    clBtnFace,  clBtnFace,    clBtnText,    clBtnShadow,  clBtnFace,
      clBtnFace,       clBtnText,      0x00FF0000, clDefault,    clBtnFace,    clHighlight,  clHighlightText,
      clWindow,        clWindowText,   0x000000FF, clBtnFace,    0x00D5FFFF,   clWindowText, clHighlight,
      clHighlightText, clBtnFace,      clBtnFace,  clBtnText,    clBtnFace};
  // Out-of-range numbers give clDefault, for example 0 or 48; 1 gives colors[0] and 47 gives
  // colors[46].
  if (n < 1 || n > 47) return clDefault;
  // Entry 32 goes through DefaultColor again and ends up with entry 20 (clBtnShadow in this
  // table), not with its own table slot.
  if (n == 32) return DefaultColor(20);
  return colors[n - 1];
}

// Draws a downward-pointing filled triangle centred in r, as wide as half of r and forced to an
// odd width so the tip sits on one pixel column. For r = (0,0,12,10): w = 6 becomes 7, h = 4, x =
// 2 and y = MulDivHalf(6) = 3, which gives the points (2,3), (8,3) and (5,6).
void TzxCustomLookAndFeelPainter::PaintArrowGlyph(TPainterCanvas& canvas, const TRect& r, TColor color) const {
  int w = r.Width() / 2;
  if (w % 2 == 0) ++w;
  const int h = w / 2 + 1;
  // MulDivHalf rounds the half up, where plain division would truncate, so a rect with an odd sum
  // of Top and Bottom puts the glyph one pixel lower.
  const int x = (r.Left + r.Right - w) / 2, y = MulDivHalf(r.Top + r.Bottom - h);
  TCanvas& dc = *canvas.Canvas;
  dc.Pen = TPen{color, 1, psSolid};
  dc.Brush = TBrush{color, bsSolid, QImage()};
  dc.Polygon({Point(x, y), Point(x + w - 1, y), Point(x + w / 2, y + h - 1)});
}

// Fills a triangle pointing in direction d. Its base runs across the arrow's direction and is odd,
// so it has one apex pixel. Its depth is half the base plus one.
void TzxCustomLookAndFeelPainter::Triangle(TPainterCanvas& canvas, TRect r, TColor color, TzxArrowDirection d,
                                           bool square) const {
  // Trims the longer side equally from both ends to centre a square. For a 20x10 rect diff = 10
  // moves Left by 5 and Right by 5; an odd diff of 3 moves Left by 1 and Right by 2.
  if (square) {
    const int diff = r.Width() - r.Height();
    if (diff > 0)
      r.Left += diff / 2, r.Right -= diff - diff / 2;
    else
      r.Top += -diff / 2, r.Bottom -= -diff - (-diff) / 2;
  }
  const bool vertical = d == zxadUp || d == zxadDown;
  // The base is measured across the arrow: width for up and down, height for left and right. For a
  // 10-pixel width b = 4 becomes 5 and depth = 3.
  int b = ((vertical ? r.Width() : r.Height()) - 1) / 2;
  if (b % 2 == 0) ++b;
  const int depth = b / 2 + 1;
  std::vector<TPoint> pts;
  if (vertical) {
    const int y = MulDivHalf(r.Top + r.Bottom - depth);
    // bx is the left end of the centred base and ax is the apex column. For Left 0 and Right 10
    // they are bx = 2 and ax = 4, which is bx + b / 2, so the apex sits over the base's middle
    // pixel.
    const int bx = (r.Left + r.Right - b) / 2, ax = (r.Left + r.Right - 1) / 2;
    if (d == zxadUp)
      pts = {Point(ax, y), Point(bx, y + depth - 1), Point(bx + b - 1, y + depth - 1)};
    else
      pts = {Point(bx, y), Point(bx + b - 1, y), Point(ax, y + depth - 1)};
  } else {
    // Horizontal arrows use the same arithmetic with x and y swapped: x is the left edge of the
    // depth span and ay is the apex row.
    const int x = MulDivHalf(r.Left + r.Right - depth);
    const int by = (r.Top + r.Bottom - b) / 2, ay = (r.Top + r.Bottom - 1) / 2;
    if (d == zxadLeft)
      pts = {Point(x, ay), Point(x + depth - 1, by), Point(x + depth - 1, by + b - 1)};
    else
      pts = {Point(x, by), Point(x, by + b - 1), Point(x + depth - 1, ay)};
  }
  TCanvas& dc = *canvas.Canvas;
  dc.Pen = TPen{color, 1, psSolid};
  dc.Brush = TBrush{color, bsSolid, QImage()};
  dc.Polygon(pts);
}

// Plain arrows are always drawn in the centred square of r, so a long thin rect still gets an even
// triangle.
void TzxCustomLookAndFeelPainter::PaintArrow(TPainterCanvas& canvas, const TRect& r, TColor color,
                                             TzxArrowDirection d) const {
  Triangle(canvas, r, color, d, true);
}

// With asButton the full face and border are drawn; otherwise only the face color is filled. The
// arrow is not squared, so it scales with the rect's shorter cross-direction size.
void TzxCustomLookAndFeelPainter::PaintArrowButton(TPainterCanvas& canvas, const TRect& r, bool asButton,
                                                   TzxArrowDirection d, TzxButtonState state) const {
  if (asButton) {
    PaintButtonFace(canvas, r, state);
  } else {
    canvas.SetBrushColor(ButtonFaceColor(state));
    canvas.FillRect(r);
  }
  Triangle(canvas, r, ButtonSignColor(state), d, false);
}

// Pressed arrows move by ButtonPressedShift in both axes, in step with the button's pressed
// caption.
void TzxCustomLookAndFeelPainter::PaintScrollArrow(TPainterCanvas& canvas, const TRect& r, TzxArrowDirection d,
                                                   TzxButtonState state) const {
  TRect a = r;
  if (state == zxbsPressed) OffsetRect(a, ButtonPressedShift(), ButtonPressedShift());
  // Disabled arrows are embossed. The highlight copy, one pixel right and down, is drawn first and
  // the shadow copy over it, so only a one-pixel highlight edge shows; swapping the two calls
  // would hide the shadow.
  if (state == zxbsDisabled) {
    TRect light = a;
    OffsetRect(light, 1, 1);
    Triangle(canvas, light, clBtnHighlight, d, true);
    Triangle(canvas, a, clBtnShadow, d, true);
  } else {
    Triangle(canvas, a, ButtonSignColor(state), d, true);
  }
}

// Insets the focus rect 4 pixels on every side; when that leaves an empty rect, as for very small
// buttons, the whole rect is used.
TRect TzxCustomLookAndFeelPainter::ButtonFocusBounds(const TRect& r) const {
  TRect f = r;
  InflateRect(f, -4, -4);
  return IsRectEmpty(f) ? r : f;
}

TColor TzxCustomLookAndFeelPainter::ButtonSignColor(TzxButtonState state) const {
  return state == zxbsDisabled ? clBtnShadow : clBtnText;
}

// Fills the face before the border, so the border drawn last stays on top at the edge.
void TzxCustomLookAndFeelPainter::PaintButtonFace(TPainterCanvas& canvas, const TRect& r, TzxButtonState state) const {
  canvas.SetBrushColor(ButtonFaceColor(state));
  canvas.FillRect(r);
  PaintButtonBorder(canvas, r, state);
}

// Draws an optional border, then the face inside it, then a centred single-line caption; clDefault
// for color or textColor means the state's own face or sign color.
void TzxCustomLookAndFeelPainter::PaintButton(TPainterCanvas& canvas, const TRect& rect, const QString& caption,
                                              TzxButtonState state, bool withBorder, TColor color,
                                              TColor textColor) const {
  TRect r = rect;
  // The face is inset by the state's border width so the fill does not cover the border just
  // drawn.
  if (withBorder) {
    PaintButtonBorder(canvas, r, state);
    const int b = ButtonBorderWidth(state);
    InflateRect(r, -b, -b);
  }
  canvas.SetBrushColor(color == clDefault ? ButtonFaceColor(state) : color);
  canvas.FillRect(r);
  // An empty caption leaves only the border and face.
  if (caption.isEmpty()) return;
  TRect t = r;
  // An odd text height loses its bottom row and heights under 18 move up by one. For a 15-pixel
  // height Bottom drops by 1 and Top by 1, so the caption box is still 14 pixels high but one
  // pixel higher.
  if (t.Height() % 2 != 0) --t.Bottom;
  if (t.Height() < 18) --t.Top;
  if (state == zxbsPressed) OffsetRect(t, ButtonPressedShift(), ButtonPressedShift());
  TCanvas& dc = *canvas.Canvas;
  dc.Font.Color = textColor == clDefault ? ButtonSignColor(state) : textColor;
  dc.Brush.Style = bsClear;
  // The enabled flag given to DrawText is false only for the disabled state.
  canvas.DrawText(caption, t, zxAlignHCenter | zxAlignVCenter | zxSingleLine | zxShowPrefix, state != zxbsDisabled);
}

// Draws a one-pixel minus, and for collapsed items also a vertical bar, centred in r with
// half-length h = (width - 4) / 2. For Left 0 and a width of 9: h = 2 and cx = 4, so the
// horizontal bar covers x 2 to 6.
void TzxCustomLookAndFeelPainter::PlusMinus(TPainterCanvas& canvas, const TRect& r, TColor color, bool expanded) const {
  const int h = (r.Width() - 4) / 2;
  const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  canvas.SetBrushColor(color);
  canvas.FillRect(Rect(cx - h, cy, cx + h + 1, cy + 1));
  if (!expanded) canvas.FillRect(Rect(cx, cy - h, cx + 1, cy + h + 1));
}

// Frames r, fills its inside unless color is clDefault, and always draws the sign in clBtnText
// over the full rect.
void TzxCustomLookAndFeelPainter::PaintSmallExpandButton(TPainterCanvas& canvas, const TRect& r, TColor color,
                                                         TColor borderColor, bool expanded) const {
  canvas.FrameRect(r, borderColor);
  if (color != clDefault) {
    TRect inner = r;
    InflateRect(inner, -1, -1);
    canvas.SetBrushColor(color);
    canvas.FillRect(inner);
  }
  PlusMinus(canvas, r, clBtnText, expanded);
}

// Pressed and disabled check boxes take the button face color; other states take the window color.
TColor TzxCustomLookAndFeelPainter::CheckFaceColor(TzxButtonState state) const {
  return state == zxbsPressed || state == zxbsDisabled ? clBtnFace : clWindow;
}

// Fills the check face and, when checked, draws a tick from three stacked two-segment lines, which
// makes the stroke three pixels thick. For a 13x13 rect at the origin: X = 11, Y = 9, cx = 5, and
// the first pass runs (1,5) to (5,9) to (12,0).
void TzxCustomLookAndFeelPainter::PaintCheckSign(TPainterCanvas& canvas, const TRect& r, TColor color, bool checked,
                                                 TzxButtonState state) const {
  canvas.SetBrushColor(CheckFaceColor(state));
  canvas.FillRect(r);
  if (!checked) return;
  const int X = r.Width() - 2, Y = r.Height() - 4;
  const int cx = (r.Left + r.Right) / 2 - 1;
  TCanvas& dc = *canvas.Canvas;
  for (int d = 0; d <= 2; ++d) {
    const int y = (r.Top + r.Bottom + Y) / 2 - 2 + d;
    Line(dc, cx - X / 2 + 1, y - Y / 2, cx, y, color);
    Line(dc, cx, y, cx + X / 2 + 2, y - Y, color);
  }
}

// The sign area is inset by CheckBorderWidth so the face fill does not cover the border; disabled
// check marks use clGrayText.
void TzxCustomLookAndFeelPainter::PaintCheckBox(TPainterCanvas& canvas, const TRect& rect, bool checked,
                                                TzxButtonState state) const {
  PaintCheckBorder(canvas, rect, state);
  TRect r = rect;
  InflateRect(r, -CheckBorderWidth(), -CheckBorderWidth());
  PaintCheckSign(canvas, r, state == zxbsDisabled ? clGrayText : clBtnText, checked, state);
}

// Passes this painter's Kind() so the radio image set matches the look being painted.
void TzxCustomLookAndFeelPainter::PaintRadioButton(TPainterCanvas& canvas, int x, int y, bool checked, bool emphasisA,
                                                   bool emphasisB, TzxButtonState state, TColor background) const {
  RadioButtonImages().Draw(*canvas.Canvas, x, y, checked, emphasisA, emphasisB, state, Kind(), background);
}

// Custom drawing runs first; when it reports that it drew, the background fill is skipped. A
// background of clNone also skips the fill, which lets callers draw only the text. The text is
// drawn either way.
void TzxCustomLookAndFeelPainter::PaintContent(TPainterCanvas& canvas, const TRect& bounds, const TRect& textBounds,
                                               TzxButtonState, TColor background, const TzxPainterText& text, bool,
                                               const TzxCustomDraw& customDraw) const {
  if (!customDraw.Draw(canvas, bounds) && background != clNone) {
    canvas.SetBrushColor(background);
    canvas.FillRect(bounds);
  }
  if (text.Text.isEmpty()) return;
  TCanvas& dc = *canvas.Canvas;
  dc.Font.Font = text.Font;
  // A text color of clDefault falls back to clBtnText.
  dc.Font.Color = text.TextColor == clDefault ? clBtnText : text.TextColor;
  dc.Brush.Style = bsClear;
  canvas.DrawText(text.Text, textBounds, text.Flags);
}

// Only the sides set in the mask are moved in by HeaderBorderWidth; with an empty mask the rect
// comes back unchanged.
TRect TzxCustomLookAndFeelPainter::HeaderContentBounds(const TRect& rect, unsigned sides) const {
  TRect r = rect;
  const int b = HeaderBorderWidth();
  if (sides & zxBordLeft) r.Left += b;
  if (sides & zxBordTop) r.Top += b;
  if (sides & zxBordRight) r.Right -= b;
  if (sides & zxBordBottom) r.Bottom -= b;
  return r;
}

// Draws the border first, then the content inside only the sides that carry a border; the trailing
// flag is not used here.
void TzxCustomLookAndFeelPainter::PaintHeader(TPainterCanvas& canvas, const TRect& bounds, const TRect& textBounds,
                                              unsigned neighbors, unsigned borders, TzxButtonState state,
                                              TColor background, const TzxPainterText& text,
                                              const TzxCustomDraw& customDraw, bool) const {
  PaintHeaderBorder(canvas, bounds, neighbors, borders);
  PaintContent(canvas, HeaderContentBounds(bounds, borders), textBounds, state, background, text, false, customDraw);
}

// The text area is the content area less 2 pixels on the left and right.
TRect TzxCustomLookAndFeelPainter::HeaderTextBounds(const TRect& bounds, unsigned borders) const {
  TRect r = HeaderContentBounds(bounds, borders);
  InflateRect(r, -2, 0);
  return r;
}

// Works on a copy of text so clearing the end-ellipsis flag leaves the caller's flags untouched.
// Footer content is drawn as solid, and custom drawing falls back to the parameter's default.
void TzxCustomLookAndFeelPainter::PaintFooterCell(TPainterCanvas& canvas, const TRect& r, TColor background,
                                                  const TzxPainterText& text) const {
  PaintFooterCellBorder(canvas, r);
  const TRect content = FooterCellContentBounds(r);
  const TRect textBounds = FooterCellTextBounds(r);
  TzxPainterText t = text;
  t.Flags &= ~zxShowEndEllipsis;
  PaintContent(canvas, content, textBounds, zxbsDefault, background, t, true);
}

// The content rect and, inside it, the text rect both depend on state, so a look can move pressed
// text by changing only those bounds.
void TzxCustomLookAndFeelPainter::PaintHeaderSection(TPainterCanvas& canvas, const TRect& r, TzxButtonState state,
                                                     unsigned sides, TColor background,
                                                     const TzxPainterText& text) const {
  PaintHeaderSectionBorder(canvas, r, state, sides);
  PaintHeaderSectionContent(canvas, HeaderSectionContentBounds(r, state), state, background, text);
}

void TzxCustomLookAndFeelPainter::PaintHeaderSectionContent(TPainterCanvas& canvas, const TRect& content,
                                                            TzxButtonState state, TColor background,
                                                            const TzxPainterText& text) const {
  canvas.SetBrushColor(background);
  canvas.FillRect(content);
  PaintHeaderSectionText(canvas, HeaderSectionTextBounds(content, state), state, text);
}

// Disabled text is embossed like disabled arrows: a highlight copy one pixel right and down, then
// the shadow copy on top. In that state the text's own color is ignored.
void TzxCustomLookAndFeelPainter::PaintHeaderSectionText(TPainterCanvas& canvas, const TRect& t, TzxButtonState state,
                                                         const TzxPainterText& text) const {
  if (text.Text.isEmpty()) return;
  TCanvas& dc = *canvas.Canvas;
  dc.Font.Font = text.Font;
  dc.Brush.Style = bsClear;
  if (state == zxbsDisabled) {
    TRect light = t;
    OffsetRect(light, 1, 1);
    dc.Font.Color = clBtnHighlight;
    canvas.DrawText(text.Text, light, text.Flags);
    dc.Font.Color = clBtnShadow;
  } else {
    dc.Font.Color = text.TextColor == clDefault ? clBtnText : text.TextColor;
  }
  canvas.DrawText(text.Text, t, text.Flags);
}

// Draws the outline of a sort triangle sized by SortArrowExtent, pointing up when ascending, with
// a light and a dark pen. A zero or negative extent draws nothing.
void TzxCustomLookAndFeelPainter::PaintSortArrowLines(TPainterCanvas& canvas, const TRect& r, bool ascending,
                                                      TColor light, TColor dark) const {
  const QPoint e = SortArrowExtent();
  const int w = e.x(), h = e.y();
  if (w <= 0 || h <= 0) return;
  const int dir = ascending ? 1 : -1;
  // For an even width, x0 moves left by one and g2 is one less than g, so the apex spans the two
  // pixels x0 and x0 + 1 while the base keeps the full width.
  int x0 = (r.Left + r.Right) / 2;
  if (w % 2 == 0) --x0;
  // Ascending puts the apex row y0 at the top of the centred span and dir = 1 walks down to the
  // base; descending puts y0 on the bottom row and walks up.
  const int y0 = ascending ? (r.Top + r.Bottom - h) / 2 : (r.Top + r.Bottom + h) / 2 - 1;
  const int g = w / 2, g2 = w % 2 == 0 ? g - 1 : g;
  TCanvas& dc = *canvas.Canvas;
  dc.Pen = TPen{light, 1, psSolid};
  // The pen's path for w = 7, h = 6 in a 20x20 rect, ascending: x0 = 10 and y0 = 7. It runs
  // (13,11), apex (10,7), (13,12), base to (7,12), apex again, then (7,12).
  dc.MoveTo(x0 + g, y0 + (h - 2) * dir);
  dc.LineTo(x0 + g - g2, y0);
  dc.LineTo(x0 + g, y0 + (h - 1) * dir);
  // The pen switch sits at a different step for each direction. Descending draws only the right
  // edge light, while ascending also keeps the base light; the left edge is always dark.
  if (!ascending) dc.Pen = TPen{dark, 1, psSolid};
  dc.LineTo(x0 - g2, y0 + (h - 1) * dir);
  if (ascending) dc.Pen = TPen{dark, 1, psSolid};
  dc.LineTo(x0, y0);
  dc.LineTo(x0 - g2, y0 + (h - w % 2) * dir);
}

void TzxCustomLookAndFeelPainter::PaintFooterSeparator(TPainterCanvas& canvas, const TRect& r) const {
  canvas.SetBrushColor(FooterSeparatorColor());
  canvas.FillRect(r);
}

// Draws the small button face and then a cross whose size is half the extent's width, made odd by
// stepping down. The two passes one pixel apart in x make each stroke two pixels wide.
void TzxCustomLookAndFeelPainter::PaintFilterCloseButton(TPainterCanvas& canvas, const TRect& rect,
                                                         TzxButtonState state) const {
  const TRect r = PaintSmallButtonFace(canvas, rect, state);
  int size = FilterCloseButtonExtent().x() / 2;
  if (size % 2 == 0) --size;
  const TzxButtonState sign = ButtonSignState(state);
  const TColor color = ButtonSignColor(state);
  TCanvas& dc = *canvas.Canvas;
  for (int d = 0; d <= 1; ++d) {
    int x = d + (r.Left + r.Right - size) / 2, y = (r.Top + r.Bottom - size) / 2;
    // The cross moves one pixel right and down when ButtonSignState reports pressed.
    if (sign == zxbsPressed) ++x, ++y;
    Line(dc, x, y, x + size, y + size, color);
    Line(dc, x, y + size - 1, x + size, y - 1, color);
  }
}

// Draws a captionless bordered button with two stacked chevrons 4 rows apart, each two pixels
// thick. Expanded puts each apex at the top; collapsed turns them so each apex is at the bottom.
void TzxCustomLookAndFeelPainter::PaintGroupExpandButton(TPainterCanvas& canvas, const TRect& r, TzxButtonState state,
                                                         bool expanded) const {
  PaintButton(canvas, r, QString(), state, true);
  const TColor color = ButtonSignColor(state);
  TCanvas& dc = *canvas.Canvas;
  const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  for (int chevron = 0; chevron < 2; ++chevron) {
    const int top = cy - 4 + chevron * 4;
    for (int line = 0; line < 2; ++line) {
      const int y = expanded ? top + line : top + 2 - line;
      const int tipY = expanded ? y : y + 2;
      Line(dc, cx - 3, expanded ? y + 3 : y, cx, tipY + (expanded ? 0 : 1), color);
      Line(dc, cx, tipY + (expanded ? 0 : 1), cx + 4, expanded ? y + 4 : y - 1, color);
    }
  }
}

// The border follows the state but the inset always uses the normal-state width, so the returned
// inner rect is the same for every state and the glyph does not jump.
TRect TzxCustomLookAndFeelPainter::PaintSmallButtonFace(TPainterCanvas& canvas, const TRect& rect,
                                                        TzxButtonState state) const {
  PaintButtonBorder(canvas, rect, state);
  TRect r = rect;
  InflateRect(r, -ButtonBorderWidth(zxbsNormal), -ButtonBorderWidth(zxbsNormal));
  canvas.SetBrushColor(ButtonFaceColor(state));
  canvas.FillRect(r);
  return r;
}

void TzxCustomLookAndFeelPainter::PaintPlusButton(TPainterCanvas& canvas, const TRect& rect,
                                                  TzxButtonState state) const {
  const TRect r = PaintSmallButtonFace(canvas, rect, state);
  PaintPlusGlyph(canvas, r, state);
}

// Draws a plus one pixel inside rect, in two passes. Pass 0 is one pixel right and down of pass 1.
// Enabled glyphs use DefaultColor(7) for both passes, which makes each line two pixels thick;
// disabled ones draw a highlight pass under a shadow pass.
void TzxCustomLookAndFeelPainter::PaintPlusGlyph(TPainterCanvas& canvas, const TRect& rect,
                                                 TzxButtonState state) const {
  TRect r = rect;
  InflateRect(r, -1, -1);
  const bool disabled = state == zxbsDisabled;
  // row and column sit one pixel above and left of the centre, so the two-pixel-thick strokes
  // straddle it.
  const int row = r.Top + r.Height() / 2 - 1, column = r.Left + r.Width() / 2 - 1;
  TCanvas& dc = *canvas.Canvas;
  const TColor first = disabled ? clBtnHighlight : DefaultColor(7);
  for (int pass = 0; pass < 2; ++pass) {
    const int d = pass == 0 ? 1 : 0;
    const TColor color = disabled ? (pass == 0 ? clBtnHighlight : clBtnShadow) : DefaultColor(7);
    Line(dc, r.Left + d, row + d, r.Right - 1 + d, row + d, color);
    Line(dc, column + d, r.Top + d, column + d, r.Bottom - 1 + d, color);
    if (pass == 0) {
      // The pixels just before the row's start and just above the column's top.
      dc.SetPixel(r.Left + d - 1, row + d, first);
      dc.SetPixel(column + d, r.Top + d - 1, first);
    } else {
      // The pixels at the row's right end and the column's bottom end.
      dc.SetPixel(r.Right - 1, row, first);
      dc.SetPixel(column, r.Bottom - 1, first);
    }
  }
}

// Fills r with the 8x8 checker from PageBitmap, using the darker colors while pressed.
void TzxCustomLookAndFeelPainter::PaintPageArea(TPainterCanvas& canvas, const TRect& r, bool pressed) const {
  canvas.FillRect(r, PageBitmap(pressed));
}

// ---------------------------------------------------------------- Standard

const TzxStandardLookAndFeelPainter& TzxStandardLookAndFeelPainter::Instance() {
  // One shared Standard painter, created on first use.
  static const TzxStandardLookAndFeelPainter p;
  return p;
}

// Two nested one-pixel rings, the inner one inset by 1.
void TzxStandardLookAndFeelPainter::PaintBorder(TPainterCanvas& canvas, const TRect& rect) const {
  TRect r = rect;
  canvas.DrawComplexFrame(r, clBtnShadow, clBtnHighlight);
  InflateRect(r, -1, -1);
  canvas.DrawComplexFrame(r, cl3DDkShadow, cl3DLight);
}

// Default and pressed buttons get an extra outer ring first and are inset by one. Normal buttons
// are therefore 2 pixels of border, default ones 3, and pressed ones 2: the outer ring plus one
// shadow ring.
void TzxStandardLookAndFeelPainter::PaintButtonBorder(TPainterCanvas& canvas, const TRect& rect,
                                                      TzxButtonState state) const {
  TRect r = rect;
  if (state == zxbsDefault || state == zxbsPressed) {
    canvas.FrameRect(r, TColor(0));
    InflateRect(r, -1, -1);
  }
  if (state == zxbsPressed) {
    canvas.DrawComplexFrame(r, clBtnShadow, clBtnShadow);
    return;
  }
  canvas.DrawComplexFrame(r, clBtnHighlight, cl3DDkShadow);
  InflateRect(r, -1, -1);
  canvas.DrawComplexFrame(r, cl3DLight, clBtnShadow);
}

// Raised outer ring, then an inner ring on the right and bottom sides only. The fill leaves out
// that last column and row so it does not cover them. The button's area is then taken out of the
// clip so later drawing leaves it alone.
void TzxStandardLookAndFeelPainter::PaintExpandButton(TPainterCanvas& canvas, const TRect& rect, TColor color,
                                                      bool expanded) const {
  TRect r = rect;
  canvas.DrawComplexFrame(r, clBtnHighlight, cl3DDkShadow);
  InflateRect(r, -1, -1);
  canvas.DrawComplexFrame(r, clBtnFace, clBtnShadow, zxBordRight | zxBordBottom);
  TRect inner = Rect(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
  canvas.SetBrushColor(color == clDefault ? clBtnFace : color);
  canvas.FillRect(inner);
  // The plus or minus is measured from the full rect, not from the inner one.
  PlusMinus(canvas, rect, clBtnText, expanded);
  ExcludeClipRect(*canvas.Canvas, rect);
}

// Two sunken rings; the state is not used.
void TzxStandardLookAndFeelPainter::PaintCheckBorder(TPainterCanvas& canvas, const TRect& rect, TzxButtonState) const {
  TRect r = rect;
  canvas.DrawComplexFrame(r, cl3DDkShadow, cl3DLight);
  InflateRect(r, -1, -1);
  canvas.DrawComplexFrame(r, clBtnShadow, clBtnHighlight);
}

// Draws the chosen borders, then repaints corner pixels that touch a neighbouring header so
// adjacent sections join without double corners.
void TzxStandardLookAndFeelPainter::PaintHeaderBorder(TPainterCanvas& canvas, const TRect& r, unsigned neighbors,
                                                      unsigned borders) const {
  canvas.DrawComplexFrame(r, clBtnHighlight, clBtnShadow, borders);
  TCanvas& dc = *canvas.Canvas;
  if (neighbors & zxBordLeft) {
    dc.SetPixel(r.Left, r.Top + 1, clBtnFace);
    dc.SetPixel(r.Left, r.Bottom - 2, clBtnFace);
  }
  if (neighbors & zxBordRight) {
    dc.SetPixel(r.Right - 1, r.Top, clBtnHighlight);
    dc.SetPixel(r.Right - 1, r.Top + 1, clBtnFace);
    dc.SetPixel(r.Right - 1, r.Bottom - 2, clBtnFace);
  }
}

void TzxStandardLookAndFeelPainter::PaintFooterCellBorder(TPainterCanvas& canvas, const TRect& r) const {
  canvas.DrawComplexFrame(r, clBtnShadow, clBtnHighlight);
}

void TzxStandardLookAndFeelPainter::PaintScrollBarPart(TPainterCanvas& canvas, bool horizontal, const TRect& rect,
                                                       TzxScrollBarPart part, TzxButtonState state) const {
  // Empty rects, a disabled thumb and zxsbpNone draw nothing; the Standard look has no hot state,
  // so hot is drawn as normal.
  if (IsRectEmpty(rect) || (part == zxsbpThumb && state == zxbsDisabled) || part == zxsbpNone) return;
  if (state == zxbsHot) state = zxbsNormal;
  TRect r = rect;
  switch (part) {
    case zxsbpLineUp:
    case zxsbpLineDown: {
      // The system's scroll arrow: inactive when disabled, flat and one pixel right and down when
      // pressed; then the two rings of the button over its edge.
      static const unsigned kArrows[] = {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT};
      const bool pressed = state == zxbsPressed;
      // The table is indexed by the TzxArrowDirection value, so its entries follow that enum's
      // order.
      unsigned flags = kArrows[ArrowOf(part, horizontal)];
      if (state == zxbsDisabled) flags |= DFCS_INACTIVE;
      if (pressed) flags |= DFCS_FLAT;
      TRect arrow = r;
      if (pressed) OffsetRect(arrow, 1, 1);
      // The moved arrow stays inside the part: nothing spills onto the neighbouring part.
      QPainter& painter = canvas.Canvas->Painter();
      painter.save();
      painter.setClipRect(ToQRect(r), Qt::IntersectClip);
      canvas.Canvas->DrawFrameControl(arrow, DFC_SCROLL, flags);
      // Restoring drops the clip again, so the frames below and any later drawing are not limited
      // to r.
      painter.restore();
      canvas.DrawComplexFrame(r, pressed ? clBtnShadow : clBtnFace, pressed ? clBtnShadow : cl3DDkShadow);
      InflateRect(r, -1, -1);
      canvas.DrawComplexFrame(r, pressed ? clBtnFace : clBtnHighlight, pressed ? clBtnFace : clBtnShadow);
      break;
    }
    // Thumb: two raised rings, then the face in the 2-pixel-inset rest.
    case zxsbpThumb:
      canvas.DrawComplexFrame(r, clBtnFace, cl3DDkShadow);
      InflateRect(r, -1, -1);
      canvas.DrawComplexFrame(r, clBtnHighlight, clBtnShadow);
      InflateRect(r, -1, -1);
      canvas.SetBrushColor(clBtnFace);
      canvas.FillRect(r);
      break;
    // The page parts fall through here and get the checker pattern.
    default:
      PaintPageArea(canvas, r, state == zxbsPressed);
      break;
  }
}

// Draws two rings on the splitter's two long sides only, then fills the rest with the background.
// Each grow() moves the rect one pixel in across the splitter and one pixel out along it, so the
// shorter sides never get a visible line.
void TzxStandardLookAndFeelPainter::PaintSplitterBorder(TPainterCanvas& canvas, const TRect& rect, bool horizontal,
                                                        const TPainterBackground& background) const {
  TRect r = rect;
  const unsigned first = horizontal ? zxBordTop : zxBordLeft, second = horizontal ? zxBordBottom : zxBordRight;
  auto grow = [&] {
    if (horizontal)
      r.Left -= 1, r.Right += 1, r.Top += 1, r.Bottom -= 1;
    else
      r.Top -= 1, r.Bottom += 1, r.Left += 1, r.Right -= 1;
  };
  canvas.FrameRect(r, clBtnFace, first);
  canvas.FrameRect(r, cl3DDkShadow, second);
  // For a horizontal rect (0,0,100,6), two grows leave (-2,2,102,4): a 2-row band running past
  // both ends.
  grow();
  canvas.FrameRect(r, clBtnHighlight, first);
  canvas.FrameRect(r, clBtnShadow, second);
  grow();
  canvas.FrameAndFill(r, background, 0, clDefault, 0);
}

void TzxStandardLookAndFeelPainter::PaintFooterBorder(TPainterCanvas& canvas, const TRect& r) const {
  canvas.DrawComplexFrame(r, clBtnHighlight, clBtnShadow);
}

void TzxStandardLookAndFeelPainter::PaintHeaderSectionBorder(TPainterCanvas& canvas, const TRect& rect,
                                                             TzxButtonState state, unsigned sides) const {
  TRect r = rect;
  if (state == zxbsPressed) {
    canvas.DrawComplexFrame(r, clBtnShadow, clBtnShadow, sides);
    return;
  }
  canvas.DrawComplexFrame(r, clBtnHighlight, cl3DDkShadow, sides);
  InflateRect(r, -1, -1);
  canvas.DrawComplexFrame(r, cl3DLight, clBtnShadow, sides);
}

void TzxStandardLookAndFeelPainter::PaintSortArrow(TPainterCanvas& canvas, const TRect& r, bool ascending) const {
  PaintSortArrowLines(canvas, r, ascending, clBtnHighlight, clBtnShadow);
}

// One ring that is sunken while pressed and raised otherwise, the face inside, and an arrow glyph
// in a fixed color when active, else clBtnText.
void TzxStandardLookAndFeelPainter::PaintFilterDropDownButton(TPainterCanvas& canvas, const TRect& rect,
                                                              TzxButtonState state, bool active) const {
  TRect r = rect;
  if (state == zxbsPressed)
    canvas.DrawComplexFrame(r, clBtnShadow, clBtnHighlight);
  else
    canvas.DrawComplexFrame(r, clBtnHighlight, clBtnShadow);
  InflateRect(r, -1, -1);
  canvas.SetBrushColor(clBtnFace);
  canvas.FillRect(r);
  PaintArrowGlyph(canvas, r, active ? TColor(0x00FF0000) : clBtnText);
}

// The orientation flag is not used; the sides mask picks which edges get the raised frame.
void TzxStandardLookAndFeelPainter::PaintTabsRoot(TPainterCanvas& canvas, const TRect& r, bool, unsigned sides) const {
  canvas.DrawComplexFrame(r, clBtnHighlight, clBtnShadow, sides);
}

// ---------------------------------------------------------------- Flat

const TzxFlatLookAndFeelPainter& TzxFlatLookAndFeelPainter::Instance() {
  // One shared Flat painter, created on first use.
  static const TzxFlatLookAndFeelPainter p;
  return p;
}

// Flat borders are a single sunken ring.
void TzxFlatLookAndFeelPainter::PaintBorder(TPainterCanvas& canvas, const TRect& r) const {
  canvas.DrawComplexFrame(r, clBtnShadow, clBtnHighlight);
}

// Pressed buttons get one sunken ring and stop there. Default buttons add a TColor(0) outer ring
// before the raised one, so their border is 2 pixels where a normal one is 1.
void TzxFlatLookAndFeelPainter::PaintButtonBorder(TPainterCanvas& canvas, const TRect& rect,
                                                  TzxButtonState state) const {
  TRect r = rect;
  if (state == zxbsPressed) {
    canvas.DrawComplexFrame(r, clBtnShadow, clBtnHighlight);
    return;
  }
  if (state == zxbsDefault) {
    canvas.FrameRect(r, TColor(0));
    InflateRect(r, -1, -1);
  }
  canvas.DrawComplexFrame(r, clBtnHighlight, clBtnShadow);
}

// Reuses PaintButton in the normal state with a border. The sign is drawn in the rect inset by
// one, which matches the one-ring flat border.
void TzxFlatLookAndFeelPainter::PaintExpandButton(TPainterCanvas& canvas, const TRect& r, TColor color,
                                                  bool expanded) const {
  PaintButton(canvas, r, QString(), zxbsNormal, true, color);
  TRect inner = r;
  InflateRect(inner, -1, -1);
  PlusMinus(canvas, inner, clBtnText, expanded);
  ExcludeClipRect(*canvas.Canvas, r);
}

// The inner ring uses the check face color so it merges with the face filled by PaintCheckSign.
void TzxFlatLookAndFeelPainter::PaintCheckBorder(TPainterCanvas& canvas, const TRect& rect,
                                                 TzxButtonState state) const {
  TRect r = rect;
  canvas.DrawComplexFrame(r, clBtnShadow, clBtnHighlight);
  InflateRect(r, -1, -1);
  canvas.FrameRect(r, CheckFaceColor(state));
}

// Shared by the flat looks. keepHot keeps the hot state rather than drawing it as normal. Page
// parts get the checker; the other parts get a bordered button. shrink insets the arrow area by
// the normal-state border width. The thumb gets no arrow.
void TzxCustomLookAndFeelPainter::PaintFlatScrollBarPart(TPainterCanvas& canvas, const TRect& rect,
                                                         TzxScrollBarPart part, TzxButtonState state, bool horizontal,
                                                         bool keepHot, bool shrink) const {
  if (IsRectEmpty(rect) || (part == zxsbpThumb && state == zxbsDisabled) || part == zxsbpNone) return;
  if (state == zxbsHot && !keepHot) state = zxbsNormal;
  if (part == zxsbpPageUp || part == zxsbpPageDown) {
    PaintPageArea(canvas, rect, state == zxbsPressed);
    return;
  }
  PaintButton(canvas, rect, QString(), state, true);
  TRect r = rect;
  if (shrink) InflateRect(r, -ButtonBorderWidth(zxbsNormal), -ButtonBorderWidth(zxbsNormal));
  if (part != zxsbpThumb) PaintScrollArrow(canvas, r, ArrowOf(part, horizontal), state);
}

// Flat scroll parts drop the hot state and shrink the arrow inside the border.
void TzxFlatLookAndFeelPainter::PaintScrollBarPart(TPainterCanvas& canvas, bool horizontal, const TRect& r,
                                                   TzxScrollBarPart part, TzxButtonState state) const {
  PaintFlatScrollBarPart(canvas, r, part, state, horizontal, false, true);
}

// A single ring on the long sides, then one grow step as in the Standard splitter before the
// background fill.
void TzxFlatLookAndFeelPainter::PaintSplitterBorder(TPainterCanvas& canvas, const TRect& rect, bool horizontal,
                                                    const TPainterBackground& background) const {
  TRect r = rect;
  canvas.FrameRect(r, clBtnHighlight, horizontal ? zxBordTop : zxBordLeft);
  canvas.FrameRect(r, clBtnShadow, horizontal ? zxBordBottom : zxBordRight);
  if (horizontal)
    r.Top += 1, r.Bottom -= 1, r.Left -= 1, r.Right += 1;
  else
    r.Left += 1, r.Right -= 1, r.Top -= 1, r.Bottom += 1;
  canvas.FrameAndFill(r, background, 0, clDefault, 0);
}

// One ring that is sunken while pressed and raised otherwise, limited to the given sides.
void TzxFlatLookAndFeelPainter::PaintHeaderSectionBorder(TPainterCanvas& canvas, const TRect& r, TzxButtonState state,
                                                         unsigned sides) const {
  if (state == zxbsPressed)
    canvas.DrawComplexFrame(r, clBtnShadow, clBtnHighlight, sides);
  else
    canvas.DrawComplexFrame(r, clBtnHighlight, clBtnShadow, sides);
}

// ---------------------------------------------------------------- UltraFlat

const TzxUltraFlatLookAndFeelPainter& TzxUltraFlatLookAndFeelPainter::Instance() {
  // One shared UltraFlat painter, created on first use.
  static const TzxUltraFlatLookAndFeelPainter p;
  return p;
}

// Changes entries 7 and 38 only; every other number goes to the base table.
TColor TzxUltraFlatLookAndFeelPainter::DefaultColor(int n) const {
  if (n == 7) return 0x00800000;
  if (n == 38) return clBtnShadow;
  return TzxCustomLookAndFeelPainter::DefaultColor(n);
}

// UltraFlat borders are a single clBtnShadow frame.
void TzxUltraFlatLookAndFeelPainter::PaintBorder(TPainterCanvas& canvas, const TRect& r) const {
  canvas.FrameRect(r, clBtnShadow);
}

// Hot and pressed faces use the blended selection colors; any other state uses the plain button
// face.
TColor TzxUltraFlatLookAndFeelPainter::ButtonFaceColor(TzxButtonState state) const {
  if (state == zxbsHot) return BlendedSelectedColor();
  if (state == zxbsPressed) return BlendedPressedColor();
  return clBtnFace;
}

// A 3-pixel focus inset here against the base's 4, with the same fallback to the whole rect when
// it would be empty.
TRect TzxUltraFlatLookAndFeelPainter::ButtonFocusBounds(const TRect& r) const {
  TRect f = r;
  InflateRect(f, -3, -3);
  return IsRectEmpty(f) ? r : f;
}

// Pressed signs use clHighlightText to show on the darker pressed face; other states keep the base
// rule, clBtnShadow when disabled and clBtnText otherwise.
TColor TzxUltraFlatLookAndFeelPainter::ButtonSignColor(TzxButtonState state) const {
  return state == zxbsPressed ? clHighlightText : TzxCustomLookAndFeelPainter::ButtonSignColor(state);
}

// Default buttons get two window-frame rings, normal ones clBtnText and disabled ones clBtnShadow.
// Hot, pressed and any other state get the highlight color.
void TzxUltraFlatLookAndFeelPainter::PaintButtonBorder(TPainterCanvas& canvas, const TRect& rect,
                                                       TzxButtonState state) const {
  TRect r = rect;
  switch (state) {
    case zxbsDefault:
      canvas.FrameRect(r, clWindowFrame);
      InflateRect(r, -1, -1);
      canvas.FrameRect(r, clWindowFrame);
      break;
    case zxbsNormal:
      canvas.FrameRect(r, clBtnText);
      break;
    case zxbsDisabled:
      canvas.FrameRect(r, clBtnShadow);
      break;
    default:
      canvas.FrameRect(r, clHighlight);
      break;
  }
}

void TzxUltraFlatLookAndFeelPainter::PaintExpandButton(TPainterCanvas& canvas, const TRect& r, TColor color,
                                                       bool expanded) const {
  // A shadow-framed small expand button on the button face unless a color is given; then its area
  // is taken out of the clip.
  PaintSmallExpandButton(canvas, r, color == clDefault ? clBtnFace : color, clBtnShadow, expanded);
  ExcludeClipRect(*canvas.Canvas, r);
}

// A text-colored outer ring and an inner ring in the check face color, so the face looks one pixel
// larger.
void TzxUltraFlatLookAndFeelPainter::PaintCheckBorder(TPainterCanvas& canvas, const TRect& rect,
                                                      TzxButtonState state) const {
  TRect r = rect;
  canvas.FrameRect(r, clBtnText);
  InflateRect(r, -1, -1);
  canvas.FrameRect(r, CheckFaceColor(state));
}

// Left and top lines come only from the borders mask, while right and bottom are always drawn.
// Headers placed side by side therefore share single lines, and the neighbours mask is not used.
void TzxUltraFlatLookAndFeelPainter::PaintHeaderBorder(TPainterCanvas& canvas, const TRect& r, unsigned,
                                                       unsigned borders) const {
  canvas.FrameRect(r, clBtnText, (borders & (zxBordLeft | zxBordTop)) | zxBordRight | zxBordBottom);
}

void TzxUltraFlatLookAndFeelPainter::PaintFooterCellBorder(TPainterCanvas& canvas, const TRect& r) const {
  canvas.FrameRect(r, FooterSeparatorColor());
}

// Unlike Flat, the hot state is kept and the arrow uses the whole part rect.
void TzxUltraFlatLookAndFeelPainter::PaintScrollBarPart(TPainterCanvas& canvas, bool horizontal, const TRect& r,
                                                        TzxScrollBarPart part, TzxButtonState state) const {
  PaintFlatScrollBarPart(canvas, r, part, state, horizontal, true, false);
}

// Both long sides get one line in DefaultColor(38), then one grow step before the background fill.
void TzxUltraFlatLookAndFeelPainter::PaintSplitterBorder(TPainterCanvas& canvas, const TRect& rect, bool horizontal,
                                                         const TPainterBackground& background) const {
  TRect r = rect;
  canvas.FrameRect(r, DefaultColor(38), horizontal ? zxBordTop | zxBordBottom : zxBordLeft | zxBordRight);
  if (horizontal)
    r.Top += 1, r.Bottom -= 1, r.Left -= 1, r.Right += 1;
  else
    r.Left += 1, r.Right -= 1, r.Top -= 1, r.Bottom += 1;
  canvas.FrameAndFill(r, background, 0, clDefault, 0);
}

void TzxUltraFlatLookAndFeelPainter::PaintFooterBorder(TPainterCanvas& canvas, const TRect& r) const {
  canvas.FrameRect(r, FooterSeparatorColor(), zxBordRight | zxBordBottom);
}

void TzxUltraFlatLookAndFeelPainter::PaintHeaderSectionBorder(TPainterCanvas& canvas, const TRect& r,
                                                              TzxButtonState state, unsigned sides) const {
  // A single ring that is the same color on every side; pressed is not told apart from normal.
  const TColor c = state == zxbsDisabled ? clBtnShadow : TColor(0);
  canvas.DrawComplexFrame(r, c, c, sides);
}

void TzxUltraFlatLookAndFeelPainter::PaintSortArrow(TPainterCanvas& canvas, const TRect& r, bool ascending) const {
  PaintSortArrowLines(canvas, r, ascending, clBtnShadow, clBtnShadow);
}

// A one-pixel frame, the state's face and an arrow glyph, all taken from the state, with the fixed
// active color replacing the sign color.
void TzxUltraFlatLookAndFeelPainter::PaintFilterDropDownButton(TPainterCanvas& canvas, const TRect& rect,
                                                               TzxButtonState state, bool active) const {
  TRect r = rect;
  canvas.FrameRect(r, ButtonFrameColor(state));
  InflateRect(r, -1, -1);
  canvas.SetBrushColor(ButtonFaceColor(state));
  canvas.FillRect(r);
  PaintArrowGlyph(canvas, r, active ? TColor(0x00FF0000) : ButtonSignColor(state));
}

void TzxUltraFlatLookAndFeelPainter::PaintTabsRoot(TPainterCanvas& canvas, const TRect& r, bool vertical,
                                                   unsigned sides) const {
  // Both ring colors are TabBorderColor, and the width depends on the orientation.
  canvas.DrawComplexFrame(r, TabBorderColor(), TabBorderColor(), sides, TabBorderWidth(vertical));
}

// ---------------------------------------------------------------- Office11

const TzxOffice11LookAndFeelPainter& TzxOffice11LookAndFeelPainter::Instance() {
  // One shared Office11 painter, created on first use.
  static const TzxOffice11LookAndFeelPainter p;
  return p;
}

// Maps selected entries onto the Office11 palette; unlisted numbers go through UltraFlat and then
// the base table.
TColor TzxOffice11LookAndFeelPainter::DefaultColor(int n) const {
  switch (n) {
    case 5:
    case 23:
    case 27:
      return Office11Colors().Office11MoreButtonsShadowColor;
    case 15:
      return Office11Colors().Office11BarBorderColor1;
    case 16:
      return Office11Colors().Office11LightTextColor;
    case 18:
    case 25:
    case 33:
      return Office11Colors().Office11DockColor1;
    case 19:
      // Entry 26 is not in this switch, so it falls through to UltraFlat and the base table:
      // DefaultColor(19) yields clBtnText.
      return DefaultColor(26);
    case 21:
      return Office11Colors().Office11AuxColor1;
    case 24:
      return Office11Colors().Office11ToolbarColor1;
    case 34:
      return Office11Colors().Office11AuxColor2;
    case 35:
      return clWindowText;
    case 38:
      return Office11Colors().Office11AuxColor4;
    case 39:
      return Office11Colors().Office11AuxColor3;
    case 45:
    case 47:
      return Office11Colors().Office11DockColor2;
    default:
      return TzxUltraFlatLookAndFeelPainter::DefaultColor(n);
  }
}

TColor TzxOffice11LookAndFeelPainter::HeaderShadeColor() const { return Office11Colors().Office11ToolbarColor2; }
TColor TzxOffice11LookAndFeelPainter::HeaderLineDarkColor() const { return Office11Colors().Office11SeparatorDarkColor; }
TColor TzxOffice11LookAndFeelPainter::HeaderLineLightColor() const { return Office11Colors().Office11SeparatorLightColor; }
TColor TzxOffice11LookAndFeelPainter::HeaderTopLineColor() const {
  // The top line mixes the two toolbar colors with a weight of 50.
  return MixColors(Office11Colors().Office11ToolbarColor1, Office11Colors().Office11ToolbarColor2, 50);
}

// Unless custom drawing handled it, fills the header with a flat color and a short gradient at the
// bottom. The base then draws only the text, since it gets clNone. A hot strip is drawn last,
// across the bottom edge. The background parameter is not used.
void TzxOffice11LookAndFeelPainter::PaintContent(TPainterCanvas& canvas, const TRect& bounds, const TRect& textBounds,
                                                 TzxButtonState state, TColor background, const TzxPainterText& text,
                                                 bool solid, const TzxCustomDraw& customDraw) const {
  if (!customDraw.Draw(canvas, bounds)) {
    TColor a, b;
    // Hot headers use one toolbar color for both ends, which makes the gradient flat.
    if (state == zxbsHot)
      a = b = Office11Colors().Office11ToolbarColor1;
    else
      a = HeaderTopLineColor(), b = HeaderShadeColor();
    if (solid) {
      FillRectWithColor(*canvas.Canvas, bounds, a);
    } else {
      // For bounds 0 to 20 in height, the flat fill covers rows 0 to 16 and the gradient rows 16
      // to 19; the two overlap on row 16.
      FillRectWithColor(*canvas.Canvas, Rect(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom - 3), a);
      FillGradient(*canvas.Canvas, Rect(bounds.Left, bounds.Bottom - 4, bounds.Right, bounds.Bottom), a, b, false);
    }
  }
  // The customDraw argument is left out, so the base uses its default and the caller's custom draw
  // is not run a second time.
  TzxCustomLookAndFeelPainter::PaintContent(canvas, bounds, textBounds, state, clNone, text, solid);
  // The hot strip starts one pixel left of bounds and goes one row below it, so it covers the
  // shared edge with the next header and the line under it.
  if (state == zxbsHot)
    FillGradient(*canvas.Canvas, Rect(bounds.Left - 1, bounds.Bottom - 2, bounds.Right, bounds.Bottom + 1),
                 Office11Colors().Office11HotColor1, Office11Colors().Office11HotColor2, false);
  (void)background;
}

void TzxOffice11LookAndFeelPainter::PaintHeader(TPainterCanvas& canvas, const TRect& bounds, const TRect& textBounds,
                                                unsigned neighbors, unsigned borders, TzxButtonState state,
                                                TColor background, const TzxPainterText& text,
                                                const TzxCustomDraw&, bool lastInRow) const {
  // Hands the call to the UltraFlat level with an empty custom draw, so any custom draw the caller
  // gives is ignored for Office11 headers.
  TzxUltraFlatLookAndFeelPainter::PaintHeader(canvas, bounds, textBounds, neighbors, borders, state, background, text,
                                              TzxCustomDraw{}, lastInRow);
}

void TzxOffice11LookAndFeelPainter::PaintBorder(TPainterCanvas& canvas, const TRect& r) const {
  canvas.FrameRect(r, Office11Colors().Office11ControlBorderColor);
}

// Faces take the Office11 hot, pressed and dock colors; disabled faces keep the system button
// face.
TColor TzxOffice11LookAndFeelPainter::ButtonFaceColor(TzxButtonState state) const {
  switch (state) {
    case zxbsHot:
      return Office11Colors().Office11HotColor1;
    case zxbsPressed:
      return Office11Colors().Office11PressedColor1;
    case zxbsDisabled:
      return clBtnFace;
    default:
      return Office11Colors().Office11DockColor1;
  }
}

TColor TzxOffice11LookAndFeelPainter::ButtonSignColor(TzxButtonState state) const {
  // Pressed signs use clHighlightText only outside the Office11 XP scheme; in that scheme they
  // keep the normal text color.
  if (state == zxbsPressed && !Office11XPScheme()) return clHighlightText;
  if (state == zxbsDisabled) return Office11Colors().Office11DisabledTextColor;
  return Office11Colors().Office11TextColor;
}

// Default buttons keep UltraFlat's double window-frame ring; hot, pressed and any other state use
// the selected-border color.
void TzxOffice11LookAndFeelPainter::PaintButtonBorder(TPainterCanvas& canvas, const TRect& r,
                                                      TzxButtonState state) const {
  switch (state) {
    case zxbsDefault:
      TzxUltraFlatLookAndFeelPainter::PaintButtonBorder(canvas, r, state);
      break;
    case zxbsNormal:
      canvas.FrameRect(r, clBtnText);
      break;
    case zxbsDisabled:
      canvas.FrameRect(r, Office11Colors().Office11DisabledTextColor);
      break;
    default:
      canvas.FrameRect(r, Office11Colors().Office11SelectedBorderColor);
      break;
  }
}

// Hot, pressed and disabled check faces match the button face of that state; the others use the
// window color.
TColor TzxOffice11LookAndFeelPainter::CheckFaceColor(TzxButtonState state) const {
  return state == zxbsHot || state == zxbsPressed || state == zxbsDisabled ? ButtonFaceColor(state) : clWindow;
}

// Paints the top line in the top-line color and the bottom line dark. The left column is light and
// the right one dark, with their end pixels blended toward the top and shade colors so the columns
// meet the gradient content smoothly.
void TzxOffice11LookAndFeelPainter::PaintHeaderBorder(TPainterCanvas& canvas, const TRect& r, unsigned neighbors,
                                                      unsigned borders) const {
  const TColor t = HeaderTopLineColor(), s = HeaderShadeColor(), d = HeaderLineDarkColor(), l = HeaderLineLightColor();
  TCanvas& dc = *canvas.Canvas;
  if (borders & zxBordTop) FillRectWithColor(dc, Rect(r.Left, r.Top, r.Right, r.Top + 1), t);
  if (borders & zxBordBottom) FillRectWithColor(dc, Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), d);
  // The columns run between the end pixels: the T pixels at their top stay T.
  if (borders & zxBordLeft) {
    dc.SetPixel(r.Left, r.Top + 1, t);
    // With a left neighbour the light column starts one row lower and its lower end is blended 25
    // toward the shade, so it joins the neighbour's right column.
    if (neighbors & zxBordLeft) {
      dc.SetPixel(r.Left, r.Top + 2, t);
      dc.SetPixel(r.Left, r.Bottom - 3, MixColors(t, s, 25));
      dc.SetPixel(r.Left, r.Bottom - 2, s);
      FillRectWithColor(dc, Rect(r.Left, r.Top + 3, r.Left + 1, r.Bottom - 3), l);
    } else {
      dc.SetPixel(r.Left, r.Bottom - 2, s);
      FillRectWithColor(dc, Rect(r.Left, r.Top + 2, r.Left + 1, r.Bottom - 2), l);
    }
  }
  if (borders & zxBordRight) {
    if (neighbors & zxBordRight) {
      dc.SetPixel(r.Right - 1, r.Top + 1, t);
      dc.SetPixel(r.Right - 1, r.Top + 2, t);
      dc.SetPixel(r.Right - 1, r.Bottom - 3, MixColors(t, s, 25));
      dc.SetPixel(r.Right - 1, r.Bottom - 2, s);
      FillRectWithColor(dc, Rect(r.Right - 1, r.Top + 3, r.Right, r.Bottom - 3), d);
    } else {
      // A right edge with no neighbour blends its top and bottom-shade pixels half toward the dark
      // line, which rounds the outer corner.
      dc.SetPixel(r.Right - 1, r.Top, MixColors(t, d, 50));
      dc.SetPixel(r.Right - 1, r.Bottom - 2, MixColors(s, d, 50));
      FillRectWithColor(dc, Rect(r.Right - 1, r.Top + 1, r.Right, r.Bottom - 2), d);
    }
  }
}

void TzxOffice11LookAndFeelPainter::PaintScrollBarPart(TPainterCanvas& canvas, bool horizontal, const TRect& r,
                                                       TzxScrollBarPart part, TzxButtonState state) const {
  // The visual style's scroll bar where it can be drawn, else the Standard one.
  if (ThemesUsable(ThemeSet(totScrollBar)))
    TzxWinXPLookAndFeelPainter::Instance().PaintScrollBarPart(canvas, horizontal, r, part, state);
  else
    TzxStandardLookAndFeelPainter::Instance().PaintScrollBarPart(canvas, horizontal, r, part, state);
}

// Sort arrows use the header separator colors so they match the header lines.
void TzxOffice11LookAndFeelPainter::PaintSortArrow(TPainterCanvas& canvas, const TRect& r, bool ascending) const {
  PaintSortArrowLines(canvas, r, ascending, HeaderLineLightColor(), HeaderLineDarkColor());
}

// A native style request wins whenever button themes are usable; otherwise the kind picks the
// painter, and unknown kinds get Standard.
const TzxCustomLookAndFeelPainter& LookAndFeelPainterOf(TzxLookAndFeelKind kind, bool nativeStyle) {
  // The theme check is made on each call, so the result can change when theming becomes available
  // or goes away.
  if (nativeStyle && ThemesUsable(ThemeSet(totButton))) return TzxWinXPLookAndFeelPainter::Instance();
  switch (kind) {
    case lfFlat:
      return TzxFlatLookAndFeelPainter::Instance();
    case lfUltraFlat:
      return TzxUltraFlatLookAndFeelPainter::Instance();
    case lfOffice11:
      return TzxOffice11LookAndFeelPainter::Instance();
    default:
      return TzxStandardLookAndFeelPainter::Instance();
  }
}

}  // namespace zyn
