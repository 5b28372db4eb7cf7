// The look-and-feel painters' tabs, button groups, image buttons, row indicators and arrow headers,
// and the shared images they draw.

#include "widgets/bars/LookAndFeelPainters.h"
#include "widgets/bars/Office11Colors.h"

#include <QPainter>

#include <array>

namespace zyn {

namespace {

// Returns the shared Office 11 colour set, which the Office11 painter methods read for their
// border colours and expand-button bitmaps.
const TOffice11Colors& O() { return Office11Colors(); }

// A picture drawn on white, the white then made transparent (as the images are added to their list).
QImage WhiteTransparent(QImage image) {
  // Converting to ARGB32 first gives the image an alpha channel, so a pixel can be set fully
  // transparent; the RGB32 images made by BlankImage have no usable alpha.
  image = image.convertToFormat(QImage::Format_ARGB32);
  // Only pixels exactly equal to pure white become transparent; any other shade, including
  // near-white, stays opaque.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == qRgb(255, 255, 255)) image.setPixel(x, y, qRgba(0, 0, 0, 0));
  return image;
}

QImage BlankImage(int w, int h) {
  // The white fill is the background that WhiteTransparent later turns transparent, so anything
  // drawn in white on it disappears as well.
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// The row indicators, 9 x 11: a right-pointing arrow (the current row), an I-beam (the row being
// edited), an asterisk (the new row), a dot (a selected row) and an arrow with a dot (the current
// row among selected ones).
std::array<QImage, 5> MakeIndicators() {
  std::array<QImage, 5> images;
  // IndicatorImage returns images[kind - 1], so the order of the cases below must stay in step
  // with the indicator kinds.
  for (int k = 0; k < 5; ++k) {
    QImage image = BlankImage(9, 11);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    switch (k) {
      case 0:  // arrow
        // Each of the four vertical lines moves one pixel right and loses one pixel at each end: x
        // = 2 runs from y 2 to 8, and x = 5 is the single pixel at y 5, which together make a
        // right-pointing triangle.
        for (int i = 0; i < 4; ++i) p.drawLine(2 + i, 2 + i, 2 + i, 8 - i);
        break;
      case 1:  // I-beam
        p.drawLine(2, 1, 3, 1);
        p.drawLine(5, 1, 6, 1);
        p.drawLine(4, 2, 4, 8);
        p.drawLine(2, 9, 3, 9);
        p.drawLine(5, 9, 6, 9);
        break;
      case 2:  // asterisk
        p.drawLine(4, 2, 4, 8);
        p.drawLine(1, 5, 7, 5);
        p.drawLine(2, 3, 6, 7);
        p.drawLine(2, 7, 6, 3);
        break;
      case 3:  // dot
        // The 3 x 3 square covers x 3..5 and y 4..6; the two lines add one pixel on each side (x =
        // 4 from y 3 to 7, y = 5 from x 2 to 6), which rounds the square into a dot.
        p.fillRect(3, 4, 3, 3, Qt::black);
        p.drawLine(4, 3, 4, 7);
        p.drawLine(2, 5, 6, 5);
        break;
      default:  // arrow with a dot
        // A smaller three-line triangle at x 1..3, from y 3..7 down to the single pixel at y 5,
        // leaves room for the 3 x 3 dot at x 5..7 on its right.
        for (int i = 0; i < 3; ++i) p.drawLine(1 + i, 3 + i, 1 + i, 7 - i);
        p.fillRect(5, 4, 3, 3, Qt::black);
        break;
    }
    // Painting is ended before WhiteTransparent reads the pixels, so all drawing is finished on
    // the image.
    p.end();
    images[k] = WhiteTransparent(image);
  }
  return images;
}

// The auto-hide pins, 16 x 16: "on" (0) stands upright with its needle downwards, "off" (1) lies
// with its needle to the left.
std::array<QImage, 2> MakePins() {
  std::array<QImage, 2> images;
  for (int k = 0; k < 2; ++k) {
    QImage image = BlankImage(16, 16);
    QPainter p(&image);
    p.setPen(Qt::black);
    if (k == 0) {
      // No brush is set on this painter, so the head is drawn as an outline.
      p.drawRect(5, 1, 5, 7);    // the head
      p.drawLine(8, 2, 8, 7);    // its shine
      p.drawLine(3, 9, 12, 9);   // the plate
      p.drawLine(7, 10, 7, 14);  // the needle
    } else {
      p.drawRect(7, 5, 7, 5);
      p.drawLine(8, 8, 13, 8);
      p.drawLine(6, 3, 6, 12);
      p.drawLine(1, 7, 5, 7);
    }
    p.end();
    images[k] = WhiteTransparent(image);
  }
  return images;
}

}  // namespace

const QImage& IndicatorImage(TzxIndicatorKind kind) {
  // Function-local statics are built once on the first call and live until the program ends, so
  // the returned references stay valid.
  static const std::array<QImage, 5> images = MakeIndicators();
  // An out-of-range kind gets a reference to this null image, and DrawCentred draws nothing for
  // it.
  static const QImage none;
  if (kind < zxikArrow || kind > zxikMultiArrow) return none;
  return images[kind - 1];
}

const QImage& AutoHideImage(int index) {
  static const std::array<QImage, 2> images = MakePins();
  static const QImage none;
  // Any index other than 0 or 1 gets the null image, so PaintImageButton then draws only the
  // button face.
  return index == 0 || index == 1 ? images[index] : none;
}

// ---------------------------------------------------------------- base

void TzxCustomLookAndFeelPainter::DrawCentred(TPainterCanvas& canvas, const TRect& r, const QImage& image, int shift) {
  // A null image is skipped, which is how unknown indicator kinds and pin indices draw nothing.
  if (image.isNull()) return;
  // Centres on the midpoint of the edges, rounding down. For example, Left 0, Right 20 and an
  // image 9 wide give x = (0 + 20 - 9) / 2 = 5. The shift moves x and y by the same amount.
  const int x = (r.Left + r.Right - image.width()) / 2 + shift, y = (r.Top + r.Bottom - image.height()) / 2 + shift;
  canvas.Canvas->Painter().drawImage(x, y, image);
}

void TzxCustomLookAndFeelPainter::PaintGroupedButton(TPainterCanvas& canvas, const TRect& r, TColor, int, int,
                                                     TzxButtonState state) const {
  // Colour, index and count are ignored here, so each grouped button is an ordinary button with no
  // text.
  PaintButton(canvas, r, QString(), state, true);
}

TRect TzxCustomLookAndFeelPainter::ButtonGroupBorders(int, int) const {
  // Every button in a group gets the same border on all four sides, whatever its count and index.
  const int b = ButtonBorderWidth(zxbsNormal);
  return Rect(b, b, b, b);
}

void TzxCustomLookAndFeelPainter::PaintImageButton(TPainterCanvas& canvas, const TRect& rect, TColor, int imageIndex,
                                                   TzxButtonState state) const {
  // The pin is centred inside the face rectangle returned by PaintSmallButtonFace, and it is moved
  // one pixel right and down while the button is pressed.
  const TRect r = PaintSmallButtonFace(canvas, rect, state);
  DrawCentred(canvas, r, AutoHideImage(imageIndex), state == zxbsPressed ? 1 : 0);
}

bool TzxCustomLookAndFeelPainter::HitGroupExpandButton(const TRect& r, const QPoint& p) const {
  // Right and Bottom are exclusive: for r from 0 to 10, a point at x = 10 is a miss.
  return p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom;
}

// n == 3 gives 13 x 13 and every other n gives 16 x 14; the UltraFlat painter overrides only the n
// == 3 case.
QPoint TzxCustomLookAndFeelPainter::SmallButtonExtent(int n) const { return n == 3 ? QPoint(13, 13) : QPoint(16, 14); }

TRect TzxCustomLookAndFeelPainter::HeaderOuterBounds(const TRect& rect, unsigned neighbors, unsigned sides) const {
  TRect r = rect;
  // Only the requested sides that HeaderSides would leave out for these neighbours grow outward by
  // the header border width. For example, an UltraFlat header with a left neighbour drops its left
  // side, so a request that includes the left side moves Left out by one border.
  const unsigned outside = sides & ~HeaderSides(neighbors);
  const int b = HeaderBorderWidth();
  if (outside & zxBordLeft) r.Left -= b;
  if (outside & zxBordTop) r.Top -= b;
  if (outside & zxBordRight) r.Right += b;
  if (outside & zxBordBottom) r.Bottom += b;
  return r;
}

TRect TzxCustomLookAndFeelPainter::FooterCellContentBounds(const TRect& rect) const {
  TRect r = rect;
  // Negative inflation shrinks the rectangle by the footer cell border on all four sides.
  InflateRect(r, -FooterCellBorderWidth(), -FooterCellBorderWidth());
  return r;
}

TRect TzxCustomLookAndFeelPainter::FooterCellTextBounds(const TRect& rect) const {
  TRect r = FooterCellContentBounds(rect);
  // Text sits two pixels further in than the content on every side.
  InflateRect(r, -2, -2);
  return r;
}

TRect TzxCustomLookAndFeelPainter::HeaderSectionContentBounds(const TRect& rect, TzxButtonState state) const {
  TRect r = rect;
  // The border width is asked for with the state, so the content area can change with the state.
  InflateRect(r, -HeaderSectionBorderWidth(state), -HeaderSectionBorderWidth(state));
  return r;
}

TRect TzxCustomLookAndFeelPainter::HeaderSectionTextBounds(const TRect& rect, TzxButtonState state) const {
  TRect r = rect;
  // The text area is not shrunk; it is only moved one pixel right and down when pressed, to follow
  // the pressed look.
  if (state == zxbsPressed) OffsetRect(r, 1, 1);
  return r;
}

int TzxCustomLookAndFeelPainter::HeaderWidth(TPainterCanvas& canvas, unsigned sides, const QFont& font,
                                             const QString& text) const {
  TCanvas& dc = *canvas.Canvas;
  // The canvas font is saved and restored, so measuring with the given font leaves the canvas as
  // it was.
  const TFont saved = dc.Font;
  dc.Font.Font = font;
  // Four pixels of padding are added to the measured text width.
  int width = dc.TextWidth(text) + 4;
  dc.Font = saved;
  // Each bordered side adds its border, as HeaderContentBounds takes it from each.
  if (sides & zxBordLeft) width += HeaderBorderWidth();
  if (sides & zxBordRight) width += HeaderBorderWidth();
  return width;
}

void TzxCustomLookAndFeelPainter::PaintIndicatorHeader(TPainterCanvas& canvas, const TRect& r, TColor background,
                                                       TzxIndicatorKind kind) const {
  // clNone and clDefault mean no fill of its own; otherwise the colour is filled first and the
  // header is painted over it.
  if (background != clNone && background != clDefault) {
    canvas.SetBrushColor(background);
    canvas.FillRect(r);
  }
  // The indicator header is treated as having neighbours above and below, so its sides come from
  // HeaderSides for those neighbours. The image is drawn last, so it lies on top of the header.
  const unsigned neighbors = zxBordTop | zxBordBottom;
  const unsigned sides = HeaderSides(neighbors);
  PaintHeader(canvas, r, HeaderTextBounds(r, sides), neighbors, sides, zxbsNormal, clNone, TzxPainterText{});
  DrawCentred(canvas, r, IndicatorImage(kind));
}

void TzxCustomLookAndFeelPainter::PaintIndicatorCell(TPainterCanvas& canvas, const TRect& r, TColor background,
                                                     TzxIndicatorKind kind) const {
  if (background != clNone && background != clDefault) {
    canvas.SetBrushColor(background);
    canvas.FillRect(r);
  }
  // The cell has no neighbours and is bordered on every side.
  PaintHeaderCell(canvas, r, HeaderTextBounds(r, zxBordAll), 0, zxBordAll, zxbsNormal, clNone, TzxPainterText{});
  DrawCentred(canvas, r, IndicatorImage(kind));
}

void TzxCustomLookAndFeelPainter::PaintHeaderArrows(TPainterCanvas& canvas, const TRect& r, int arrowIndent, int arrows,
                                                    TColor color) const {
  TRect area = r;
  // The arrows sit below the top border plus one pixel and one pixel above the bottom.
  area.Top += BorderWidth();
  area.Top += 1;
  area.Bottom -= 1;
  int d = area.Height() / 2;
  // d is made odd, so the arrow's tip falls on a middle row. For an area 17 pixels tall, d is 8
  // and becomes 9.
  if (d % 2 == 0) ++d;
  const int y = (area.Top + area.Bottom - d) / 2 - 1;
  TCanvas& dc = *canvas.Canvas;
  // Pen and brush share one colour, so each triangle is solid. These settings stay on the canvas
  // afterwards.
  dc.Pen = TPen{color, 1, psSolid};
  dc.Brush = TBrush{color, bsSolid, QImage()};
  if (arrows & zxhaLeft) {
    const int x = area.Left + arrowIndent - 1;
    // The left arrow's upright edge is at x, from y to y + d + 1, and its tip is d / 2 + 1 pixels
    // to the left at the middle row. With d = 9, the tip is 5 pixels left at y + 5.
    dc.Polygon({Point(x, y), Point(x, y + d + 1), Point(x - (d / 2 + 1), y + d / 2 + 1)});
  }
  if (arrows & zxhaRight) {
    // The right arrow mirrors the left one, measured in from Right with the same indent.
    const int x = area.Right - arrowIndent + 1;
    dc.Polygon({Point(x, y), Point(x, y + d + 1), Point(x + d / 2 + 1, y + d / 2 + 1)});
  }
}

TzxPainterText TzxCustomLookAndFeelPainter::ArrowHeaderText(const TPainterBackground& background,
                                                            const QString& text) {
  TzxPainterText t;
  t.Text = text;
  t.Font = background.Font;
  t.TextColor = background.TextColor;
  // The header text takes its font and colour from the background, and is centred both ways on a
  // single line.
  t.Flags = zxAlignHCenter | zxAlignVCenter | zxSingleLine;
  return t;
}

void TzxCustomLookAndFeelPainter::PaintArrowHeader(TPainterCanvas& canvas, const TRect& r, int arrowIndent, int arrows,
                                                   const TPainterBackground& background, unsigned neighbors,
                                                   const QString& text, const TzxCustomDraw& customDraw) const {
  const unsigned sides = HeaderSides(neighbors);
  PaintHeader(canvas, r, HeaderTextBounds(r, sides), neighbors, sides, zxbsNormal, background.Color,
              ArrowHeaderText(background, text), customDraw);
  // The arrows are drawn after the header, so they lie over the text and the background.
  PaintHeaderArrows(canvas, r, arrowIndent, arrows, clWindowText);
}

// ---------------------------------------------------------------- Standard

void TzxStandardLookAndFeelPainter::PaintTabBorder(TPainterCanvas& canvas, const TRect& rect, TzxTabSide side,
                                                   unsigned borders, bool vertical) const {
  TRect r = rect;
  TCanvas& dc = *canvas.Canvas;
  if (vertical) {
    if (side == zxtsLeft) {
      // On a vertical left tab, each end is inset by 2 if that side is bordered, or 1 if not. The
      // highlight pixels then fill the column Left + 1 just outside the filled span.
      r.Top += (borders & zxBordTop) ? 2 : 1;
      r.Bottom -= (borders & zxBordBottom) ? 2 : 1;
      dc.SetPixel(r.Left + 1, r.Top - 1, clBtnHighlight);
      dc.SetPixel(r.Left + 1, r.Bottom, clBtnHighlight);
    } else if ((side == zxtsTop || side == zxtsBottom) && (borders & zxBordLeft)) {
      r.Left += 1;
    }
  } else {
    if (side == zxtsLeft || side == zxtsRight) {
      if (borders & zxBordTop) r.Top += 2;
      if (borders & zxBordBottom) r.Bottom -= 1;
    } else if (side == zxtsTop) {
      r.Left += 1;
      r.Right -= 1;
      dc.SetPixel(r.Left - 1, r.Top + 1, clBtnHighlight);
      dc.SetPixel(r.Right, r.Top + 1, clBtnHighlight);
    }
  }
  // The bottom tab (vertical) or the right tab (horizontal) is filled with the shadow colour;
  // every other side gets the highlight colour.
  const bool shadow = (vertical && side == zxtsBottom) || (!vertical && side == zxtsRight);
  canvas.SetBrushColor(shadow ? clBtnShadow : clBtnHighlight);
  canvas.FillRect(r);
}

void TzxStandardLookAndFeelPainter::PaintArrowHeader(TPainterCanvas& canvas, const TRect& r, int arrowIndent,
                                                     int arrows, const TPainterBackground& background,
                                                     unsigned neighbors, const QString& text,
                                                     const TzxCustomDraw& customDraw) const {
  // A black frame where no neighbour stands, the header's content inside it.
  unsigned sides = zxBordAll;
  if (neighbors & zxBordLeft) sides &= ~zxBordLeft;
  if (neighbors & zxBordRight) sides &= ~zxBordRight;
  canvas.FrameRect(r, TColor(0), sides);
  TRect inner = r;
  // The inner rectangle loses one pixel on each framed side, so the content does not cover the
  // frame.
  if (sides & zxBordLeft) ++inner.Left;
  if (sides & zxBordTop) ++inner.Top;
  if (sides & zxBordRight) --inner.Right;
  if (sides & zxBordBottom) --inner.Bottom;
  PaintContent(canvas, inner, inner, zxbsNormal, background.Color, ArrowHeaderText(background, text), false,
               customDraw);
  PaintHeaderArrows(canvas, r, arrowIndent, arrows, clWindowText);
}

void TzxStandardLookAndFeelPainter::PaintGroupExpandButton(TPainterCanvas& canvas, const TRect& r,
                                                           TzxButtonState state, bool expanded) const {
  // The qualified call turns off virtual dispatch, so the Flat painter's instance runs the Custom
  // base version, not any Flat override.
  TzxFlatLookAndFeelPainter::Instance().TzxCustomLookAndFeelPainter::PaintGroupExpandButton(canvas, r, state, expanded);
}

void TzxStandardLookAndFeelPainter::PaintPlusGlyph(TPainterCanvas& canvas, const TRect& rect,
                                                   TzxButtonState state) const {
  // The glyph rectangle is first cut by one pixel at the right and bottom, so the pressed shift
  // stays inside. For example, 0..9 becomes 0..8, then 1..9 when pressed.
  TRect r = Rect(rect.Left, rect.Top, rect.Right - 1, rect.Bottom - 1);
  if (state == zxbsPressed) OffsetRect(r, 1, 1);
  TzxCustomLookAndFeelPainter::PaintPlusGlyph(canvas, r, state);
}

// ---------------------------------------------------------------- UltraFlat

void TzxUltraFlatLookAndFeelPainter::PaintTabBorder(TPainterCanvas& canvas, const TRect& rect, TzxTabSide side,
                                                    unsigned, bool vertical) const {
  TRect r = rect;
  // The borders argument is ignored. Only the horizontal highlight tab is shortened at the bottom,
  // by the tab border width.
  const bool highlight = (vertical && side == zxtsBottom) || (!vertical && side == zxtsRight);
  if (highlight && !vertical) r.Bottom -= TabBorderWidth(vertical);
  canvas.SetBrushColor(highlight ? TabHighlightColor() : TabBorderColor());
  canvas.FillRect(r);
}

void TzxUltraFlatLookAndFeelPainter::PaintGroupedButton(TPainterCanvas& canvas, const TRect& rect, TColor borderColor,
                                                        int index, int count, TzxButtonState state) const {
  TRect r = rect;
  ++r.Top;
  --r.Bottom;
  // With count 1, the single button is both first and last, so it is trimmed on both outer sides.
  const bool first = index == 0, last = index == count - 1;
  if (first) ++r.Left;
  if (last) --r.Right;
  // Normal and disabled buttons get a full frame in the caller's colour. Other states draw no
  // outer frame, only the hot-coloured separators on sides shared with a neighbour. In both cases
  // the face then fills what is left.
  if (state == zxbsNormal || state == zxbsDisabled) {
    canvas.FrameRect(r, borderColor);
    InflateRect(r, -1, -1);
  } else {
    canvas.SetBrushColor(HotBorderColor());
    if (!first) {
      canvas.FillRect(Rect(r.Left, r.Top, r.Left + 1, r.Bottom));
      ++r.Left;
    }
    if (!last) {
      canvas.FillRect(Rect(r.Right - 1, r.Top, r.Right, r.Bottom));
      --r.Right;
    }
  }
  canvas.SetBrushColor(ButtonFaceColor(state));
  canvas.FillRect(r);
}

TRect TzxUltraFlatLookAndFeelPainter::ButtonGroupBorders(int count, int index) const {
  TRect b = Rect(1, 2, 1, 2);
  // The first button's left border and the last button's right border are 2, matching the outer
  // pixel that PaintGroupedButton trims there plus its one-pixel frame.
  if (index == 0)
    b.Left = 2;
  else if (index == count - 1)
    b.Right = 2;
  return b;
}

void TzxUltraFlatLookAndFeelPainter::PaintButtonGroupFrame(TPainterCanvas& canvas, const TRect& r, bool hot,
                                                           bool focused) const {
  // Focus takes priority over hot, and hot over the plain shadow frame.
  canvas.FrameRect(r, focused ? clBtnText : hot ? HotBorderColor() : clBtnShadow);
}

void TzxUltraFlatLookAndFeelPainter::PaintHeaderCell(TPainterCanvas& canvas, const TRect& bounds,
                                                     const TRect& textBounds, unsigned neighbors, unsigned borders,
                                                     TzxButtonState state, TColor background,
                                                     const TzxPainterText& text, const TzxCustomDraw& customDraw,
                                                     bool) const {
  // The content with the text rectangle one pixel smaller, the border on the rectangle less 1.
  const TRect content = HeaderContentBounds(bounds, borders);
  TRect smaller = textBounds;
  InflateRect(smaller, -1, -1);
  PaintContent(canvas, content, smaller, state, background, text, false, customDraw);
  TRect frame = bounds;
  InflateRect(frame, -1, -1);
  // The border is drawn after the content, so it lies on top of the content's edge.
  PaintHeaderBorder(canvas, frame, neighbors, borders);
}

// Only the left and top sides are dropped for a neighbour, while right and bottom are always
// drawn. Each pair of adjacent cells therefore shares one line.
unsigned TzxUltraFlatLookAndFeelPainter::HeaderSides(unsigned neighbors) const {
  unsigned sides = zxBordAll;
  if (neighbors & zxBordLeft) sides &= ~zxBordLeft;
  if (neighbors & zxBordTop) sides &= ~zxBordTop;
  return sides;
}

void TzxUltraFlatLookAndFeelPainter::PaintHeaderSectionContent(TPainterCanvas& canvas, const TRect& content,
                                                               TzxButtonState state, TColor background,
                                                               const TzxPainterText& text) const {
  // Hot, pressed and disabled sections use the button face colour; a normal section keeps the
  // caller's background.
  const bool face = state == zxbsHot || state == zxbsPressed || state == zxbsDisabled;
  TzxCustomLookAndFeelPainter::PaintHeaderSectionContent(canvas, content, state,
                                                         face ? ButtonFaceColor(state) : background, text);
}

QPoint TzxUltraFlatLookAndFeelPainter::SmallButtonExtent(int n) const {
  return n == 3 ? QPoint(12, 12) : TzxCustomLookAndFeelPainter::SmallButtonExtent(n);
}

// ---------------------------------------------------------------- Office11

TColor TzxOffice11LookAndFeelPainter::ButtonFrameColor(TzxButtonState state) const {
  // The normal state uses the header's dark line colour; every other state uses the selected
  // border colour.
  return state == zxbsNormal ? HeaderLineDarkColor() : O().Office11SelectedBorderColor;
}

TColor TzxOffice11LookAndFeelPainter::HotBorderColor() const { return O().Office11SelectedBorderColor; }

void TzxOffice11LookAndFeelPainter::PaintExpandButton(TPainterCanvas& canvas, const TRect& r, TColor,
                                                      bool expanded) const {
  // QImage copies share their data until written, so the pixel edits below change this copy and
  // not the colour set's bitmap.
  QImage bitmap = expanded ? O().Office11ExpandButtonMinusBitmap : O().Office11ExpandButtonPlusBitmap;
  if (bitmap.isNull()) bitmap = Office11ExpandButtonImage(!expanded);  // the colour set not in use
  // The corner colours are written into an opaque RGB32 image, so the corners are not blended with
  // alpha.
  bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
  TCanvas& dc = *canvas.Canvas;
  // The corners blend into what lies under them.
  auto under = [&](int x, int y) {
    const TColor c = dc.Pixel(x, y);
    // A pixel read back as clNone is treated as the window colour.
    return c == clNone ? ColorToRGB(clWindow) : c;
  };
  const TColor topLeft = under(r.Left, r.Top), bottomRight = under(r.Right - 1, r.Bottom - 1);
  const int w = bitmap.width() - 1, h = bitmap.height() - 1;
  // The top-left corner blends the light colour with what lies under it; the other three corners
  // blend the dark colour with the pixel under the bottom-right corner, each with weight 25.
  bitmap.setPixelColor(0, 0, ToQColor(MixColors(Office11ExpandButtonLightColor, topLeft, 25)));
  const QColor dark = ToQColor(MixColors(Office11ExpandButtonDarkColor, bottomRight, 25));
  bitmap.setPixelColor(w, h, dark);
  bitmap.setPixelColor(0, h, dark);
  bitmap.setPixelColor(w, 0, dark);
  dc.Painter().drawImage(r.Left, r.Top, bitmap);
}

void TzxOffice11LookAndFeelPainter::PaintHeaderSection(TPainterCanvas& canvas, const TRect& r, TzxButtonState state,
                                                       unsigned sides, TColor background,
                                                       const TzxPainterText& text) const {
  // The section is painted with no neighbours, and the pressed overlay is added afterwards, on top
  // of the header.
  PaintHeader(canvas, r, HeaderTextBounds(r, sides), 0, sides, state, background, text);
  if (state == zxbsPressed) PaintHeaderPressed(canvas, r);
}

void TzxOffice11LookAndFeelPainter::PaintArrowHeader(TPainterCanvas& canvas, const TRect& r, int arrowIndent,
                                                     int arrows, const TPainterBackground& background, unsigned,
                                                     const QString& text, const TzxCustomDraw& customDraw) const {
  TRect inner = r;
  InflateRect(inner, -1, -1);
  // The neighbours argument is ignored. The custom draw is tried first, and the default
  // frame-and-fill runs only when it returns false. Either way only the rectangle one pixel in is
  // painted.
  if (!customDraw.Draw(canvas, inner)) canvas.FrameAndFill(inner, background, 0, clDefault, 0);
  if (!text.isEmpty()) {
    TCanvas& dc = *canvas.Canvas;
    dc.Font.Font = background.Font;
    dc.Font.Color = background.TextColor;
    // A clear brush keeps the text from painting a background over the fill. The font and colour
    // set here stay on the canvas afterwards.
    dc.Brush.Style = bsClear;
    canvas.DrawText(text, inner, zxAlignHCenter | zxAlignVCenter | zxSingleLine);
  }
  // The arrows are placed on the full rectangle, not the inset one, so they line up with those of
  // the other painters.
  PaintHeaderArrows(canvas, r, arrowIndent, arrows, clWindowText);
}

}  // namespace zyn
