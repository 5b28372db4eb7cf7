/*
 * Tests the Windows-style drawing layer over Qt: colour values and their mapping to QColor,
 * rectangle helpers and MulDiv, a TCanvas that paints into a QImage, and raster operations on
 * plain images. Each canvas test draws into a white 40 by 30 image, usually closing the TCanvas in
 * an inner scope before reading pixels back. It then compares single pixels or ink regions with
 * the expected colours. BitBlt and MonochromeMask are checked directly on tiny images.
 */
#include "platform/Canvas.h"

#include "platform/Colors.h"
#include "platform/RasterOps.h"
#include "platform/Types.h"
#include "tests/support/AppFixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

namespace zyn {
namespace {

class CanvasTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, before any test in it builds a canvas.
  static void SetUpTestSuite() { test::EnsureApp(); }
  QImage fImage{40, 30, QImage::Format_RGB32};
  // Refilled white before every test, so every pixel that is not white was painted by that test.
  void SetUp() override { fImage.fill(Qt::white); }
  // Reads a pixel as a TColor, which packs blue, green and red from high byte to low: QColor(1, 2,
  // 3) becomes 0x030201, as the Colors test checks.
  TColor At(int x, int y) const { return FromQColor(fImage.pixelColor(x, y)); }
};

TEST(Colors, SystemColoursResolveAndPlainColoursPassThrough) {
  EXPECT_TRUE(IsSystemColor(clBtnFace));
  EXPECT_FALSE(IsSystemColor(clRed));
  // Plain colours keep the same byte order, so clRed is 0x0000FF and 0x808000 maps to red 0, green
  // 0x80, blue 0x80.
  EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
  EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
  EXPECT_EQ(ToQColor(0x808000), QColor(0, 0x80, 0x80));
  EXPECT_EQ(FromQColor(QColor(1, 2, 3)), 0x030201);
  EXPECT_EQ(clNone, 0x1FFFFFFF);
  EXPECT_EQ(clDefault, 0x20000000);
  // A system colour is resolved before comparing: the window frame comes out as black.
  EXPECT_EQ(ColorToRGB(clWindowFrame), clBlack);
  EXPECT_EQ(ClassicSystemColor(COLOR_BTNFACE), RGB(0xD4, 0xD0, 0xC8));
}

TEST(Types, RectHelpersAndMulDiv) {
  // Bounds takes left, top, width and height: 10 + 30 = 40 and 20 + 40 = 60.
  TRect r = Bounds(10, 20, 30, 40);
  EXPECT_EQ(r, Rect(10, 20, 40, 60));
  EXPECT_TRUE(PtInRect(r, Point(10, 20)));
  // Right and bottom are exclusive, so x = 40 already lies outside.
  EXPECT_FALSE(PtInRect(r, Point(40, 20)));
  InflateRect(r, 2, 3);
  EXPECT_EQ(r, Rect(8, 17, 42, 63));
  TRect x;
  // Rectangles that only touch at x = 5 do not intersect, and the result is left empty.
  EXPECT_FALSE(IntersectRect(x, Rect(0, 0, 5, 5), Rect(5, 0, 9, 5)));
  EXPECT_TRUE(IsRectEmpty(x));
  EXPECT_TRUE(IntersectRect(x, Rect(0, 0, 5, 5), Rect(3, 2, 9, 9)));
  EXPECT_EQ(x, Rect(3, 2, 5, 5));
  // An empty rectangle adds nothing to a union.
  EXPECT_EQ(UnionRect(Rect(0, 0, 0, 0), Rect(1, 1, 2, 2)), Rect(1, 1, 2, 2));
  // MulDiv rounds halves away from zero: 3 / 2 gives 2, -3 / 2 gives -2, 50 / 4 = 12.5 gives 13. A
  // zero divisor gives -1.
  EXPECT_EQ(MulDiv(1, 3, 2), 2);
  EXPECT_EQ(MulDiv(-1, 3, 2), -2);
  EXPECT_EQ(MulDiv(5, 10, 4), 13);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST_F(CanvasTest, RectangleKeepsRightAndBottomOutside) {
  {
    TCanvas c(&fImage);
    c.Pen.Color = clBlack;
    c.Brush.Color = clRed;
    // The pen outlines columns 2 to 9 and rows 2 to 7. The brush fills the inside, and column 10
    // and row 8 stay untouched.
    c.Rectangle(2, 2, 10, 8);
  }
  EXPECT_EQ(At(2, 2), clBlack);
  EXPECT_EQ(At(9, 7), clBlack);
  EXPECT_EQ(At(10, 7), clWhite);
  EXPECT_EQ(At(9, 8), clWhite);
  EXPECT_EQ(At(3, 3), clRed);
  EXPECT_EQ(At(8, 6), clRed);
}

TEST_F(CanvasTest, LineToLeavesTheEndPointAndFrameRectUsesTheBrush) {
  {
    TCanvas c(&fImage);
    c.Pen.Color = clBlue;
    c.MoveTo(0, 0);
    // LineTo stops one pixel short: (5, 0) stays white, and the diagonal to (4, 14) ends at (3,
    // 13).
    c.LineTo(5, 0);
    c.MoveTo(0, 10);
    c.LineTo(4, 14);
    c.Brush.Color = clLime;
    // FrameRect draws a one-pixel border in the brush colour, not the pen. The inside and column
    // 25 stay white.
    c.FrameRect(Rect(20, 10, 25, 15));
  }
  EXPECT_EQ(At(4, 0), clBlue);
  EXPECT_EQ(At(5, 0), clWhite);
  EXPECT_EQ(At(3, 13), clBlue);
  EXPECT_EQ(At(4, 14), clWhite);
  EXPECT_EQ(At(20, 10), clLime);
  EXPECT_EQ(At(24, 14), clLime);
  EXPECT_EQ(At(22, 12), clWhite);
  EXPECT_EQ(At(25, 14), clWhite);
}

TEST_F(CanvasTest, DrawEdgeUsesTheEdgeColoursAndAdjusts) {
  TRect r = Rect(0, 0, 10, 10);
  {
    TCanvas c(&fImage);
    // A sunken edge is two rings. Outer: shadow at top and left, highlight at bottom and right.
    // Inner: dark shadow and light. BF_ADJUST moves every side in by those two pixels.
    c.DrawEdge(r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  }
  EXPECT_EQ(r, Rect(2, 2, 8, 8));
  EXPECT_EQ(At(0, 5), ColorToRGB(clBtnShadow));
  EXPECT_EQ(At(5, 0), ColorToRGB(clBtnShadow));
  EXPECT_EQ(At(9, 5), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(At(1, 5), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(At(8, 5), ColorToRGB(cl3DLight));
  EXPECT_EQ(At(5, 5), clWhite);  // the middle stays without BF_MIDDLE
  TRect only = Rect(20, 0, 30, 10);
  {
    TCanvas c(&fImage);
    // Only the top line is drawn, in highlight. BF_MIDDLE fills the face, and without BF_ADJUST
    // the rectangle is kept.
    c.DrawEdge(only, BDR_RAISEDINNER, BF_TOP | BF_MIDDLE);
  }
  EXPECT_EQ(only, Rect(20, 0, 30, 10));
  EXPECT_EQ(At(25, 0), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(At(25, 5), ColorToRGB(clBtnFace));
}

TEST_F(CanvasTest, PatternBrushTilesFromTheOrigin) {
  {
    TCanvas c(&fImage);
    // The checker is anchored at the image origin: (0, 0) and (9, 9) have an even coordinate sum
    // and are black, (1, 0) is white.
    c.Brush.Bitmap = CheckeredPattern(clBlack, clWhite);
    c.FillRect(Rect(0, 0, 10, 10));
  }
  EXPECT_EQ(At(0, 0), clBlack);
  EXPECT_EQ(At(1, 0), clWhite);
  EXPECT_EQ(At(9, 9), clBlack);
}

TEST_F(CanvasTest, DrawTextMeasuresAndAligns) {
  TCanvas c(&fImage);
  c.Font.Font.setPixelSize(12);
  TRect calc = Rect(0, 0, 0, 0);
  // With DT_CALCRECT nothing is drawn. The rectangle is widened to the text and the height is
  // returned.
  const int h = c.DrawText(QStringLiteral("Hallo"), calc, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(calc.Width(), c.TextWidth(QStringLiteral("Hallo")));
  EXPECT_EQ(h, calc.Height());
  TRect wrap = Rect(0, 0, 40, 0);
  c.DrawText(QStringLiteral("eins zwei drei vier fuenf"), wrap, DT_CALCRECT | DT_WORDBREAK);
  // Five words in 40 pixels need at least two lines, so the height is at least 2h.
  EXPECT_GT(wrap.Height(), 2 * h - 1);
  // A prefixed ampersand is not counted; with DT_NOPREFIX it is.
  TRect a = Rect(0, 0, 0, 0), b = Rect(0, 0, 0, 0);
  c.DrawText(QStringLiteral("&Datei"), a, DT_CALCRECT | DT_SINGLELINE);
  c.DrawText(QStringLiteral("&Datei"), b, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  // Without DT_NOPREFIX the ampersand only marks a letter, so the measured text is narrower.
  EXPECT_LT(a.Width(), b.Width());
}

TEST_F(CanvasTest, DrawTextRightAlignedInkStaysRightAndEllipsisFits) {
  {
    TCanvas c(&fImage);
    c.Font.Font.setPixelSize(12);
    c.Font.Color = clBlack;
    // A clear brush leaves the background white, so any pixel that is not white is ink.
    c.Brush.Style = bsClear;
    TRect r = Rect(0, 0, 40, 14);
    c.DrawText(QStringLiteral("ii"), r, DT_RIGHT | DT_SINGLELINE);
    TRect e = Rect(0, 15, 30, 30);
    c.DrawText(QStringLiteral("Sehr langer Text ohne Ende"), e, DT_END_ELLIPSIS | DT_SINGLELINE);
  }
  bool leftInk = false, rightInk = false;
  // "ii" aligned right in a 40-pixel box must leave the left half, columns 0 to 19, blank.
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 40; ++x)
      if (At(x, y) != clWhite) (x < 20 ? leftInk : rightInk) = true;
  EXPECT_FALSE(leftInk);
  EXPECT_TRUE(rightInk);
  // The ellipsis shortens the long text to its 30-pixel box; columns 30 to 39 must stay white.
  for (int y = 15; y < 30; ++y)
    for (int x = 30; x < 40; ++x) EXPECT_EQ(At(x, y), clWhite);
}

// A path shortened for its box keeps its file name whole (drawn as the name alone is, right-aligned)
// and its start; the folders between give way to the ellipsis.
TEST(CanvasPath, ThePathEllipsisKeepsTheFileNameAndTheStart) {
  test::EnsureApp();
  const QString path = QStringLiteral("/home/installateur/Projekte/Kunden/Einfamilienhaus_Mueller.zpf");
  const QString name = QStringLiteral("/Einfamilienhaus_Mueller.zpf");
  QFont font;
  font.setPixelSize(12);
  const QFontMetrics fm(font);
  // Room for the file name plus "/home/ins", narrower than the whole path, so the path has to be
  // shortened.
  const int width = fm.horizontalAdvance(name) + fm.horizontalAdvance(QStringLiteral("/home/ins"));
  ASSERT_LT(width, fm.horizontalAdvance(path));
  // Renders one text into a fresh image exactly as wide as the box, always single-line and without
  // prefixes.
  const auto drawn = [&](const QString& text, unsigned flags) {
    QImage image(width, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas c(&image);
    c.Font.Font = font;
    c.Font.Color = clBlack;
    c.Brush.Style = bsClear;
    TRect r = Rect(0, 0, width, 16);
    c.DrawText(text, r, flags | DT_SINGLELINE | DT_NOPREFIX);
    return image;
  };
  // Cuts out the full-height columns from `from` up to, but not including, `to`, for pixel-exact
  // comparison.
  const auto columns = [](const QImage& image, int from, int to) { return image.copy(from, 0, to - from, 16); };
  const QImage right = drawn(path, DT_PATH_ELLIPSIS | DT_RIGHT);
  const int nameStart = width - fm.horizontalAdvance(name);
  // The right end of the shortened path must match the file name drawn alone, right-aligned.
  EXPECT_EQ(columns(right, nameStart, width), columns(drawn(name, DT_RIGHT), nameStart, width));
  const QImage left = drawn(path, DT_PATH_ELLIPSIS);
  const int start = fm.horizontalAdvance(QStringLiteral("/ho"));
  // Drawn from the left, the first columns, up to the width of "/ho", match the unshortened path.
  EXPECT_EQ(columns(left, 0, start), columns(drawn(path, 0), 0, start));
  // A text without a separator loses its middle: its end stays too.
  const QString plain = QStringLiteral("Einfamilienhaus Mueller mit Garage und Carport");
  const QImage middle = drawn(plain, DT_PATH_ELLIPSIS | DT_RIGHT);
  // Without a separator the middle gives way; the columns of "port" at the right end must stay
  // unchanged.
  const int tail = width - fm.horizontalAdvance(QStringLiteral("port"));
  EXPECT_EQ(columns(middle, tail, width), columns(drawn(plain, DT_RIGHT), tail, width));
}

// Word break with end ellipsis (a hint panel): the text wraps onto as many lines as the height
// takes, and only the last of them is shortened; text that fits is drawn whole.
TEST(CanvasWrap, WrapsFirstAndShortensOnlyTheLastLineThatFits) {
  test::EnsureApp();
  const QString longText = QStringLiteral(
      "Ein langer Hinweis mit vielen Worten, der nicht in eine Zeile passt und darum umbrochen werden muss, "
      "bevor er am Ende mit Auslassungspunkten gekuerzt wird.");
  struct Case {
    int Lines;  // lines the rectangle holds
    QString Text;
    int InkBands;  // text lines expected on the picture
  };
  // Boxes of 3, 2 and 1 lines are filled by the long text. The short text stays one line in a box
  // of 6.
  for (const Case& k :
       {Case{3, longText, 3}, Case{2, longText, 2}, Case{6, QStringLiteral("kurz und gut"), 1}, Case{1, longText, 1}}) {
    QImage image(130, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    int lineHeight = 0;
    {
      TCanvas c(&image);
      c.Font.Font.setPixelSize(12);
      c.Font.Color = clBlack;
      c.Brush.Style = bsClear;
      lineHeight = QFontMetrics(c.Font.Font).height();
      // The box holds exactly k.Lines lines of the font's height.
      TRect r = Rect(0, 0, 120, lineHeight * k.Lines);
      c.DrawText(k.Text, r, DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    // Rows with ink, gathered into bands separated by blank rows; nothing right of or below the box.
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
      bool ink = false;
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y).lightness() < 160) {
          ink = true;
          EXPECT_LT(x, 120) << k.Lines << " lines: ink right of the box at y " << y;
          EXPECT_LT(y, lineHeight * k.Lines) << k.Lines << " lines: ink below the box";
        }
      // A band is counted where an inked row follows a blank one.
      if (ink && !inBand) ++bands;
      inBand = ink;
    }
    EXPECT_EQ(bands, k.InkBands) << k.Lines << " lines for \"" << k.Text.toStdString() << "\"";
  }
}

TEST_F(CanvasTest, FrameControlsPaintTheirFaces) {
  {
    TCanvas c(&fImage);
    // A push button: face colour in the middle, 3D light at the top-left corner, dark shadow at
    // the bottom-right.
    c.DrawFrameControl(Rect(0, 0, 16, 16), DFC_BUTTON, DFCS_BUTTONPUSH);
    c.DrawFrameControl(Rect(20, 0, 33, 13), DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    c.DrawFrameControl(Rect(0, 16, 16, 30), DFC_SCROLL, DFCS_SCROLLDOWN);
  }
  EXPECT_EQ(At(8, 8), ColorToRGB(clBtnFace));
  EXPECT_EQ(At(0, 0), ColorToRGB(cl3DLight));
  EXPECT_EQ(At(15, 15), ColorToRGB(cl3DDkShadow));
  bool tick = false;
  // The tick is searched in the 9 by 9 inside of the check box drawn at (20, 0).
  for (int y = 2; y < 11; ++y)
    for (int x = 22; x < 31; ++x) tick |= At(x, y) == ColorToRGB(clBtnText);
  EXPECT_TRUE(tick);
  bool arrow = false;
  for (int y = 18; y < 28; ++y)
    for (int x = 2; x < 14; ++x) arrow |= At(x, y) == ColorToRGB(clBtnText);
  EXPECT_TRUE(arrow);
}

struct RopCase {
  std::uint32_t rop;
  QRgb expected;  // for source 0x00F0F0F0 over target 0x00CC00FF with pattern 0x00000000
};

class RasterOpTest : public ::testing::TestWithParam<RopCase> {};

TEST_P(RasterOpTest, CombinesSourceAndTarget) {
  QImage target(2, 2, QImage::Format_RGB32);
  target.fill(QColor(0xCC, 0x00, 0xFF));
  QImage source(2, 2, QImage::Format_RGB32);
  source.fill(QColor(0xF0, 0xF0, 0xF0));
  // Only a block 1 wide and 2 high is combined, so column 1 must keep the target colour.
  BitBlt(target, 0, 0, 1, 2, source, 0, 0, GetParam().rop);
  EXPECT_EQ(target.pixel(0, 0) & 0xFFFFFF, GetParam().expected);
  EXPECT_EQ(target.pixel(1, 0) & 0xFFFFFF, 0xCC00FFu);  // outside the block
}

// Worked on red, green, blue: AND of F0F0F0 with CC00FF gives C000F0, XOR gives 3CF00F, and
// inverting the target gives 33FF00.
INSTANTIATE_TEST_SUITE_P(Ops, RasterOpTest,
                         ::testing::Values(RopCase{SRCCOPY, 0xF0F0F0}, RopCase{SRCAND, 0xC000F0},
                                           RopCase{SRCPAINT, 0xFCF0FF}, RopCase{SRCINVERT, 0x3CF00F},
                                           RopCase{DSTINVERT, 0x33FF00}, RopCase{NOTSRCCOPY, 0x0F0F0F},
                                           RopCase{BLACKNESS, 0x000000}, RopCase{WHITENESS, 0xFFFFFF}));

TEST(RasterOps, MaskMarksTheBackgroundWhite) {
  QImage img(2, 1, QImage::Format_RGB32);
  img.setPixel(0, 0, qRgb(255, 0, 255));
  img.setPixel(1, 0, qRgb(1, 2, 3));
  // Pixels equal to the key colour (255, 0, 255) become white in the mask, all others black.
  const QImage mask = MonochromeMask(img, clFuchsia);
  EXPECT_EQ(mask.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(mask.pixel(1, 0) & 0xFFFFFF, 0u);
}

}  // namespace
}  // namespace zyn
