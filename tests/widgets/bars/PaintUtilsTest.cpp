#include "widgets/bars/PaintUtils.h"

#include "BarTestSupport.h"
#include "widgets/bars/Office11Colors.h"
#include "platform/ThemeEngine.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

class PaintUtils : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureApplication();
    image.fill(Qt::white);
  }
  QImage image{40, 40, QImage::Format_RGB32};
  TColor At(int x, int y) const { return FromQColor(image.pixelColor(x, y)); }
};

TEST_F(PaintUtils, DropDownCornersAndHitTests) {
  EXPECT_EQ(DropDownFrameHeight(), 19);
  const TRect edit = Rect(100, 100, 200, 120);
  EXPECT_EQ(GripCornerForRects(edit, Rect(100, 120, 250, 300)), 3);  // below and to the right
  EXPECT_EQ(GripCornerForRects(edit, Rect(100, 0, 250, 100)), 1);    // above: a top corner
  EXPECT_EQ(GripCornerForRects(edit, Rect(0, 120, 90, 300)), 2);
  EXPECT_EQ(GripCornerForRects(edit, Rect(0, 0, 90, 100)), 0);
  EXPECT_EQ(GripCornerHitTest(0), 13);
  EXPECT_EQ(GripCornerHitTest(1), 14);
  EXPECT_EQ(GripCornerHitTest(2), 16);
  EXPECT_EQ(GripCornerHitTest(3), 17);
}

TEST_F(PaintUtils, TextFlagsTranslate) {
  EXPECT_EQ(PainterTextFlagsToDrawText(zxAlignLeft | zxAlignTop), unsigned(DT_NOPREFIX));
  EXPECT_EQ(PainterTextFlagsToDrawText(zxShowPrefix | zxAlignRight | zxAlignVCenter | zxSingleLine),
            unsigned(DT_RIGHT | DT_VCENTER | DT_SINGLELINE));
  EXPECT_EQ(PainterTextFlagsToDrawText(zxShowPrefix | zxShowPathEllipsis | zxDontPrint),
            unsigned(DT_PATH_ELLIPSIS | DT_CALCRECT));
  EXPECT_EQ(PainterTextFlagsToDrawText(zxShowPrefix | zxWordBreak), unsigned(DT_WORDBREAK | DT_EDITCONTROL));
}

TEST_F(PaintUtils, FramesBySide) {
  TCanvas canvas(&image);
  TPainterCanvas pc(canvas);
  pc.FrameRect(Rect(0, 0, 10, 10), clRed, zxBordLeft | zxBordBottom, 2);
  EXPECT_EQ(At(1, 0), clRed);
  EXPECT_EQ(At(2, 0), clWhite);
  EXPECT_EQ(At(5, 8), clRed);
  EXPECT_EQ(At(9, 5), clWhite);
  pc.DrawComplexFrame(Rect(20, 0, 30, 10), clBlue, clLime);
  EXPECT_EQ(At(20, 5), clBlue);
  EXPECT_EQ(At(25, 0), clBlue);
  EXPECT_EQ(At(29, 5), clLime);
  EXPECT_EQ(At(25, 9), clLime);
  TPainterBackground bg;
  bg.Color = clYellow;
  pc.FrameAndFill(Rect(0, 20, 10, 30), bg, 1, clBlack, zxBordAll);
  EXPECT_EQ(At(0, 20), clBlack);
  EXPECT_EQ(At(5, 25), clYellow);
  pc.DrawEdge(Rect(20, 20, 30, 30), true, true);
  EXPECT_EQ(At(20, 25), ColorToRGB(clBtnShadow));
  EXPECT_EQ(At(29, 25), ColorToRGB(clBtnHighlight));
  pc.FrameRect(Rect(5, 5, 5, 9), clRed);  // empty: nothing
}

// The forwarded canvas operations draw on the canvas; an excluded rectangle stays untouched by
// every later fill, and a copy takes the pixels of another canvas's picture.
TEST_F(PaintUtils, ForwardedOperationsAndExcludedClip) {
  QImage source(8, 8, QImage::Format_RGB32);
  source.fill(Qt::blue);
  TCanvas sourceCanvas(&source);
  TCanvas canvas(&image);
  TPainterCanvas pc(canvas);
  pc.SetPixel(39, 39, clRed);
  pc.Pen().Color = clLime;
  pc.MoveTo(0, 30);
  pc.LineTo(10, 30);
  pc.CopyRect(Rect(30, 0, 34, 4), sourceCanvas, Rect(0, 0, 4, 4));
  pc.ExcludeClipRect(Rect(10, 10, 20, 20));
  pc.SetBrushColor(clYellow);
  pc.FillRect(Rect(0, 0, 25, 25));
  const QSize extent = pc.TextExtent(QStringLiteral("Qq"));
  EXPECT_EQ(extent.width(), pc.TextWidth(QStringLiteral("Qq")));
  EXPECT_GT(extent.height(), 0);
  EXPECT_EQ(At(39, 39), clRed);
  EXPECT_EQ(At(5, 30), clLime);
  EXPECT_EQ(At(10, 30), clWhite);  // the end point is not painted
  EXPECT_EQ(At(31, 1), clBlue);
  EXPECT_EQ(At(5, 5), clYellow);
  EXPECT_EQ(At(24, 24), clYellow);
  EXPECT_EQ(At(15, 15), clWhite);  // excluded
  EXPECT_EQ(At(19, 10), clWhite);
}

// The shared brushes follow the colours of the set while it is held: a change of the visual style
// remakes them, the grip dots are drawn with them, and the last release drops them.
TEST_F(PaintUtils, Office2003BrushesFollowTheColourSetWhileHeld) {
  auto& engine = static_cast<TBuiltInThemeEngine&>(*GetThemeEngine());
  const int before = Office11ReferenceCount();
  Office11ColorsAddRef();
  for (const bool themed : {true, false}) {
    engine.SetActive(themed);
    Office11ColorsRefresh();
    const TOffice11Colors& c = Office11Colors();
    const TOffice11Brushes& b = Office11Brushes();
    const std::pair<const QBrush*, TColor> pairs[] = {
        {&b.Office11GripDarkBrush, c.Office11GripDarkColor},
        {&b.Office11GripLightBrush, c.Office11GripLightColor},
        {&b.Office11SeparatorDarkBrush, c.Office11SeparatorDarkColor},
        {&b.Office11SeparatorLightBrush, c.Office11SeparatorLightColor},
        {&b.Office11BorderBrush, c.Office11BorderColor},
        {&b.Office11MenuBrush, c.Office11MenuColor},
        {&b.Office11SelectedBorderBrush, c.Office11SelectedBorderColor},
        {&b.Office11SelectedBrush, c.Office11SelectedColor},
        {&b.Office11CheckedBrush, c.Office11CheckedColor},
        {&b.Office11PressedBrush, c.Office11PressedColor},
        {&b.Office11ItemBrush1, c.Office11ItemColor1},
        {&b.Office11ItemBrush2, c.Office11ItemColor2},
        {&b.Office11MoreButtonsShadowBrush, c.Office11MoreButtonsShadowColor}};
    for (const auto& [brush, color] : pairs) {
      EXPECT_EQ(brush->style(), Qt::SolidPattern) << themed;
      EXPECT_EQ(FromQColor(brush->color()), ColorToRGB(color)) << themed;
    }
    image.fill(Qt::white);
    TCanvas canvas(&image);
    DrawGripDots(canvas, Rect(0, 0, 4, 12), true);
    EXPECT_EQ(At(0, 0), ColorToRGB(c.Office11GripDarkColor)) << themed;
    EXPECT_EQ(At(2, 2), ColorToRGB(c.Office11GripLightColor)) << themed;
  }
  engine.SetActive(true);
  Office11ColorsRefresh();
  Office11ColorsRelease();
  if (before == 0) {
    EXPECT_FALSE(Office11BrushesCreated());
    EXPECT_EQ(Office11Brushes().Office11MenuBrush.style(), Qt::NoBrush);
    EXPECT_NE(Office11Colors().Office11MenuColor, 0);
  }
}

// Text leaves a clear brush behind; a fill in the same colour afterwards still paints.
TEST_F(PaintUtils, AFillAfterTextWithAClearBrushPaints) {
  TCanvas canvas(&image);
  TPainterCanvas pc(canvas);
  pc.SetBrushColor(clRed);
  canvas.Brush.Style = bsClear;
  pc.SetBrushColor(clRed);
  pc.FillRect(Rect(0, 0, 10, 10));
  pc.FrameRect(Rect(20, 20, 30, 30), clRed);
  EXPECT_EQ(At(5, 5), clRed);
  EXPECT_EQ(At(20, 25), clRed);
}

TEST_F(PaintUtils, TiledFillStartsAtTheCanvasOrigin) {
  QImage tile(16, 16, QImage::Format_RGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) tile.setPixelColor(x, y, QColor(x * 10, y * 10, 0));
  {
    TCanvas canvas(&image);
    TPainterCanvas(canvas).FillRect(Rect(10, 10, 40, 40), tile);
  }
  EXPECT_EQ(image.pixelColor(10, 10), QColor(100, 100, 0));
  EXPECT_EQ(image.pixelColor(16, 17), QColor(0, 10, 0));
  EXPECT_EQ(image.pixelColor(9, 9), QColor(Qt::white));
}

// The bounding box of the pixels of one colour (empty when there are none).
QRect PixelsOfColor(const QImage& image, QRgb color) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == color) box |= QRect(x, y, 1, 1);
  return box;
}

// Wrapped text leaves out a last line that would show only in part; the lines that fit stay.
TEST(PaintUtilsText, AWrappedTextLeavesOutAPartlyVisibleLastLine) {
  test::EnsureApplication();
  QFont font("DejaVu Sans");
  font.setPixelSize(12);
  font.setStyleStrategy(QFont::NoAntialias);
  const int line = QFontMetrics(font).lineSpacing();
  auto draw = [&](int height) {
    QImage image(120, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    canvas.Font.Font = font;
    canvas.Font.Color = clBlack;
    TPainterCanvas(canvas).DrawText("Oben\nUnten", Rect(10, 10, 110, 10 + height), zxWordBreak | zxAlignTop, true);
    return PixelsOfColor(image, qRgb(0, 0, 0));
  };
  const QRect one = draw(line);
  const QRect oneAndAHalf = draw(line + line / 2);
  const QRect two = draw(2 * line);
  ASSERT_FALSE(one.isEmpty());
  EXPECT_EQ(oneAndAHalf, one);  // "Unten" would show its upper half: it is left out
  EXPECT_GT(two.bottom(), one.bottom() + line / 2);
  // Too low for one whole line: the first line still shows, cut.
  EXPECT_FALSE(draw(line / 2).isEmpty());
}

// Several lines aligned at the bottom sit at the bottom and centred ones in the middle; one line
// wider than its rectangle starts at the left edge whatever its alignment.
TEST(PaintUtilsText, MultiLineBlocksAlignVerticallyAndAWideLineStartsAtTheLeft) {
  test::EnsureApplication();
  QFont font("DejaVu Sans");
  font.setPixelSize(12);
  font.setStyleStrategy(QFont::NoAntialias);
  auto draw = [&](const char* text, const TRect& r, unsigned flags) {
    QImage image(120, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    canvas.Font.Font = font;
    canvas.Font.Color = clBlack;
    TPainterCanvas(canvas).DrawText(text, r, flags, true);
    return PixelsOfColor(image, qRgb(0, 0, 0));
  };
  const TRect tall = Rect(10, 10, 110, 90);
  const QRect top = draw("Oben\nUnten", tall, zxAlignTop);
  const QRect bottom = draw("Oben\nUnten", tall, zxAlignBottom);
  const QRect middle = draw("Oben\nUnten", tall, zxAlignVCenter);
  ASSERT_FALSE(top.isEmpty());
  EXPECT_LT(top.top(), 20);
  EXPECT_EQ(bottom.size(), top.size());
  EXPECT_GT(bottom.bottom(), 80);
  EXPECT_LE(bottom.bottom(), 89);
  EXPECT_EQ(middle.size(), top.size());
  EXPECT_LE(std::abs((middle.top() - 10) - (89 - middle.bottom())), 4);
  for (unsigned align : {unsigned(zxAlignRight), unsigned(zxAlignHCenter)}) {
    SCOPED_TRACE(align);
    const TRect narrow = Rect(10, 10, 30, 30);
    const QRect wide = draw("Breiter Text", narrow, zxSingleLine | align);
    EXPECT_EQ(wide, draw("Breiter Text", narrow, zxSingleLine | zxAlignLeft));
    EXPECT_LE(wide.left(), 11);
  }
}

// Disabled text: the light copy stands where enabled text stands in the rectangle with its left
// and top edges moved in by one pixel, the dark copy one pixel to the upper left of it. For right-
// aligned and centred text the right and bottom edges must not move along (two widths of the
// rectangle cover both parities of the centring).
TEST(PaintUtilsText, DisabledTextIsOffsetOnTheLeftAndTopEdgesOnly) {
  test::EnsureApplication();
  QFont font("DejaVu Sans");
  font.setPixelSize(16);
  font.setStyleStrategy(QFont::NoAntialias);
  const QRgb face = qRgb(0xC0, 0xC0, 0xC0);
  struct TCase {
    const char* Name;
    unsigned Flags;
    TRect R;
  };
  const TCase cases[] = {
      {"left", zxAlignLeft | zxAlignTop, Rect(4, 4, 60, 40)},
      {"right", zxAlignRight | zxAlignBottom, Rect(4, 4, 60, 40)},
      {"centre even", zxAlignHCenter | zxAlignVCenter, Rect(4, 4, 60, 40)},
      {"centre odd", zxAlignHCenter | zxAlignVCenter, Rect(4, 4, 61, 41)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const unsigned flags = c.Flags | zxSingleLine;
    QImage disabled(70, 50, QImage::Format_RGB32), reference(70, 50, QImage::Format_RGB32);
    disabled.fill(face);
    reference.fill(face);
    {
      TCanvas canvas(&disabled);
      canvas.Font.Font = font;
      TPainterCanvas(canvas).DrawText("XH", c.R, flags, false);
    }
    {
      TCanvas canvas(&reference);
      canvas.Font.Font = font;
      canvas.Font.Color = clBlack;
      TRect moved = c.R;
      ++moved.Left;
      ++moved.Top;
      TPainterCanvas(canvas).DrawText("XH", moved, flags, true);
    }
    const QRect text = PixelsOfColor(reference, qRgb(0, 0, 0));
    const QRect light = PixelsOfColor(disabled, ToQColor(ColorToRGB(clBtnHighlight)).rgb());
    const QRect dark = PixelsOfColor(disabled, ToQColor(ColorToRGB(clBtnShadow)).rgb());
    ASSERT_FALSE(text.isEmpty());
    ASSERT_FALSE(light.isEmpty());
    ASSERT_FALSE(dark.isEmpty());
    // The light copy shows at its right and bottom edges, the dark one whole.
    EXPECT_EQ(light.right(), text.right());
    EXPECT_EQ(light.bottom(), text.bottom());
    EXPECT_EQ(dark.topLeft(), text.topLeft() - QPoint(1, 1));
    EXPECT_EQ(dark.size(), text.size());
  }
}

TEST_F(PaintUtils, RotatedBitmapsSwapTheirSizes) {
  QImage bmp(10, 20, QImage::Format_ARGB32);
  bmp.fill(Qt::white);
  bmp.setPixel(0, 0, qRgb(255, 0, 0));  // row 0, column 0
  QImage r1 = bmp;
  RotateBitmap(r1, 1, false);
  EXPECT_EQ(r1.size(), QSize(20, 10));
  EXPECT_EQ(r1.pixel(0, 9), qRgb(255, 0, 0));  // new row W - c - 1 = 9, new column r = 0
  QImage r2 = bmp;
  RotateBitmap(r2, 2, false);
  EXPECT_EQ(r2.pixel(19, 0), qRgb(255, 0, 0));  // new row c = 0, new column H - r - 1 = 19
  QImage r3 = bmp;
  RotateBitmap(r3, 3, false);
  EXPECT_EQ(r3.size(), QSize(10, 20));
  EXPECT_EQ(r3.pixel(9, 19), qRgb(255, 0, 0));
  QImage m = bmp;
  RotateBitmap(m, 0, true);
  EXPECT_EQ(m.pixel(0, 19), qRgb(255, 0, 0));
  QImage same = bmp;
  RotateBitmap(same, 0, false);
  EXPECT_EQ(same, bmp);
}

TEST_F(PaintUtils, ObjectLinksNoticeAFreedTarget) {
  int object = 0;
  TzxObjectLink* link = AddObjectLink(&object);
  EXPECT_EQ(link->Target, &object);
  ResetObjectLinks(&object);
  EXPECT_EQ(link->Target, nullptr);
  RemoveObjectLink(link);
  EXPECT_EQ(ObjectLinkCount(), 0);
}

TEST_F(PaintUtils, BlendedColoursOfTheSelection) {
  EXPECT_EQ(BlendedSelectedColor(), BlendSystemColors(-2, 30, 72));
  EXPECT_EQ(BlendedPressedColor(), BlendSystemColors(14, 44, 40));
}

TEST_F(PaintUtils, SizeGripOfTheTopLeftCornerIsMirrored) {
  {
    TCanvas canvas(&image);
    PaintSizeGrip(canvas, Rect(0, 0, 40, 40), 0);
  }
  // The outer 2-pixel strips are button face; the grip's lines run towards the top-left corner.
  EXPECT_EQ(At(0, 10), ColorToRGB(clBtnFace));
  EXPECT_EQ(At(10, 0), ColorToRGB(clBtnFace));
  EXPECT_EQ(At(30, 30), clWhite);  // outside the 16 x 16 grip
}

}  // namespace
}  // namespace zyn
