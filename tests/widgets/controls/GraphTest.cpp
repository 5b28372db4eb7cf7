/*
 * Tests the drawing helpers and the bevel class. The fixture tests paint through a TCanvas into a
 * white 60 x 40 image and read pixels back as TColor values. Each canvas lives in its own block,
 * so it is gone before any pixel is checked. The tests without the fixture check pure functions:
 * colour blending, rectangle alignment, button-style queries, bevel extents and the mapping of
 * button states to theme states.
 */
#include "TestSupport.h"
#include "widgets/controls/ZCLBevel.h"
#include "widgets/controls/ZCLGraph.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

using namespace zyn::test;

class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    // Starting from white means any pixel that is not white was drawn by the call under test.
    fImage.fill(Qt::white);
  }
  // Converts through FromQColor so pixels compare directly with the TColor constants and RGB
  // values.
  TColor At(int x, int y) const { return FromQColor(fImage.pixelColor(x, y)); }
  // The 60 x 40 size leaves the strip from x 40 to 59 free for the out-of-range arrow.
  QImage fImage{60, 40, QImage::Format_RGB32};
};

TEST_F(GraphTest, SmallArrowRows) {
  {
    // The inner block ends the canvas before the pixels are read.
    TCanvas c(&fImage);
    DrawSmallArrow(c, 10, 10, 3, clRed, true, true);
    DrawSmallArrow(c, 30, 10, 3, clBlue, false, true);
    DrawSmallArrow(c, 40, 10, 16, clRed, true, true);  // outside 2 .. 15: nothing
  }
  // Downward size 3: rows of 5 and 3 pixels, then the tip.
  for (int x = 10; x < 15; ++x) EXPECT_EQ(At(x, 10), clRed) << x;
  // The first row spans exactly x 10 .. 14, so column 15 stays white.
  EXPECT_EQ(At(15, 10), clWhite);
  // The second row starts one pixel in, at x 11 .. 13.
  EXPECT_EQ(At(10, 11), clWhite);
  for (int x = 11; x < 14; ++x) EXPECT_EQ(At(x, 11), clRed) << x;
  EXPECT_EQ(At(12, 12), clRed);
  EXPECT_EQ(At(11, 12), clWhite);
  // Upward size 3 around m = x + 1: widths 1, 3, 5.
  EXPECT_EQ(At(31, 10), clBlue);
  EXPECT_EQ(At(30, 10), clWhite);
  EXPECT_EQ(At(30, 11), clBlue);
  EXPECT_EQ(At(32, 11), clBlue);
  EXPECT_EQ(At(29, 12), clBlue);
  EXPECT_EQ(At(33, 12), clBlue);
  // The whole strip from x 40 stays white. This shows the size-16 call drew nothing and the upward
  // arrow at x 30 reached no further than x 33.
  for (int y = 0; y < 40; ++y)
    for (int x = 40; x < 60; ++x) ASSERT_EQ(At(x, y), clWhite);
}

TEST_F(GraphTest, DisabledArrowHasAHighlightShadow) {
  {
    TCanvas c(&fImage);
    DrawSmallArrow(c, 10, 10, 3, clRed, true, false);
  }
  // A disabled arrow paints its body in clGrayText, which ColorToRGB resolves to its RGB value.
  EXPECT_EQ(At(10, 10), ColorToRGB(clGrayText));
  // The highlight lies one pixel right and one pixel down of the body: here (15, 11), next to the
  // first row's last pixel at (14, 10).
  EXPECT_EQ(At(15, 11), ColorToRGB(clHighlightText));
}

TEST_F(GraphTest, HorizontalGradientBands) {
  std::vector<TColor> table;
  // The true argument starts a new table: three steps from black to white.
  BuildColorRange(clBlack, clWhite, 3, true, table);
  ASSERT_EQ(table.size(), 3u);
  // The middle step lies halfway between 0 and 255; the test expects 128.
  EXPECT_EQ(table[1], RGB(128, 128, 128));
  {
    TCanvas c(&fImage);
    GradientFill(c, Rect(0, 0, 10, 5), gstHorizontal, table);
  }
  // Band i covers MulDiv(i, 10, 3) .. MulDiv(i + 1, 10, 3): 0..3, 3..7, 7..10.
  EXPECT_EQ(At(2, 2), clBlack);
  EXPECT_EQ(At(3, 2), RGB(128, 128, 128));
  EXPECT_EQ(At(6, 2), RGB(128, 128, 128));
  EXPECT_EQ(At(7, 2), clWhite);
  EXPECT_EQ(At(10, 2), clWhite);  // outside
  std::vector<TColor> more = table;
  // With false the range continues the existing table, so it adds two colours and 3 + 2 gives 5.
  BuildColorRange(clWhite, clRed, 3, false, more);
  EXPECT_EQ(more.size(), 5u);  // the first colour of a continued range is left out
}

TEST_F(GraphTest, VerticalGradientPutsColourZeroOnTop) {
  std::vector<TColor> table;
  BuildColorRange(clRed, clBlue, 4, true, table);
  {
    TCanvas c(&fImage);
    GradientFill(c, Rect(0, 0, 8, 8), gstVertical, table);
  }
  // Row 0 takes colour 0 and the last row (7) takes the last colour; row 8 lies outside the
  // rectangle.
  EXPECT_EQ(At(4, 0), clRed);
  EXPECT_EQ(At(4, 7), clBlue);
  EXPECT_EQ(At(4, 8), clWhite);
}

TEST(Graph, BlendAndAlign) {
  // A weight of 1 out of 2 gives the midpoint, 128 per channel.
  EXPECT_EQ(BlendColor(clBlack, clWhite, 1, 2), RGB(128, 128, 128));
  // A weight of 0 returns the first colour unchanged.
  EXPECT_EQ(BlendColor(RGB(10, 20, 30), RGB(20, 40, 60), 0, 5), RGB(10, 20, 30));
  struct Case {
    TZCLAlignment a;
    TRect expected;
  };
  // A 4 x 2 rectangle in 11 x 11 leaves 7 spare columns and 9 spare rows. Centred, that is 7 / 2 =
  // 3 and 9 / 2 = 4 with integer division; bottom-right moves by the full 7 and 9.
  const Case cases[] = {{agTopLeft, Rect(0, 0, 4, 2)},
                        {agCenter, Rect(3, 4, 7, 6)},
                        {agBottomRight, Rect(7, 9, 11, 11)},
                        {agTopCenter, Rect(3, 0, 7, 2)}};
  for (const Case& c : cases) EXPECT_EQ(AlignRect(c.a, Rect(0, 0, 4, 2), Rect(0, 0, 11, 11)), c.expected);
}

TEST(Graph, ButtonStyleQueries) {
  EXPECT_TRUE(HasHotLook(ubsFlat));
  EXPECT_FALSE(HasHotLook(ubsWin40));
  // The content inset shrinks from 3 to 2 to 1 across the three styles.
  EXPECT_EQ(ContentInset(ubsWin31), 3);
  EXPECT_EQ(ContentInset(ubsWin40), 2);
  EXPECT_EQ(ContentInset(ubsFlat), 1);
  // gkCustom has no stock picture; the ellipsis glyph is 13 x 14.
  EXPECT_TRUE(StockGlyph(gkCustom).isNull());
  const QImage ellipsis = StockGlyph(gkEllipsis);
  EXPECT_EQ(ellipsis.size(), QSize(13, 14));
}

// One row of the table: every bevel setting, then the expected left extent.
struct ExtentCase {
  TZCLBevelMode mode;
  TZCLBevelStyle outer, inner;
  int widthOuter, widthInner, border, borderInner;
  TZCLBorderStyle standard;
  int extent;
};

class BevelExtentTest : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(BevelExtentTest, ExtentByMode) {
  const ExtentCase& c = GetParam();
  TZCLBevel bevel;
  bevel.SetMode(c.mode);
  bevel.SetStyleOuter(c.outer);
  bevel.SetStyleInner(c.inner);
  bevel.SetWidthOuter(c.widthOuter);
  bevel.SetWidthInner(c.widthInner);
  bevel.SetBorderWidth(c.border);
  bevel.SetBorderInnerWidth(c.borderInner);
  bevel.SetStandardStyle(c.standard);
  EXPECT_EQ(bevel.BevelExtent(), c.extent);
  // The client rectangle's left edge equals the extent, which ties the two queries together.
  EXPECT_EQ(bevel.ClientRectOf(Rect(0, 0, 50, 50)).Left, c.extent);
}

// In custom mode with no bevel styles the two border widths add up: 3 + 1 = 4. A raised outer of 2
// over a lowered inner of 1, with no borders, gives 3. Standard mode with lsNone gives 0.
INSTANTIATE_TEST_SUITE_P(Modes, BevelExtentTest,
                         ::testing::Values(ExtentCase{bmCustom, bvNone, bvNone, 1, 1, 3, 1, lsNone, 4},
                                           ExtentCase{bmCustom, bvRaised, bvLowered, 2, 1, 0, 0, lsNone, 3},
                                           ExtentCase{bmCustom, bvFrameRaised, bvNone, 2, 1, 1, 0, lsNone, 4},
                                           ExtentCase{bmStandard, bvNone, bvNone, 1, 1, 0, 0, lsSingleLowered, 1},
                                           ExtentCase{bmStandard, bvNone, bvNone, 1, 1, 0, 1, lsRaisedExt, 3},
                                           ExtentCase{bmStandard, bvNone, bvNone, 1, 1, 0, 0, lsNone, 0},
                                           ExtentCase{bmEdge, bvNone, bvNone, 1, 1, 0, 0, lsNone, 2},
                                           ExtentCase{bmWindows, bvNone, bvNone, 1, 1, 0, 1, lsNone, 3}));

TEST(Bevel, ShadowCouplesBothStylesAndHasItsOwnRightExtent) {
  TZCLBevel bevel;
  // Making the inner style bvShadow sets the outer style to bvShadow as well.
  bevel.SetStyleInner(bvShadow);
  EXPECT_EQ(bevel.StyleOuter(), bvShadow);
  bevel.SetWidthInner(2);
  bevel.SetWidthOuter(3);
  // The left extent counts only the inner width (2); the right extent adds the outer width: 2 + 3
  // = 5.
  EXPECT_EQ(bevel.BevelExtent(), 2);
  EXPECT_EQ(bevel.BevelExtentRight(), 5);
  // So right and bottom are 20 - 5 = 15, while left and top are 2.
  EXPECT_EQ(bevel.ClientRectOf(Rect(0, 0, 20, 20)), Rect(2, 2, 15, 15));
  bevel.SetStyleOuter(bvRaised);
  // Leaving bvShadow on the outer side resets the inner style to bvNone.
  EXPECT_EQ(bevel.StyleInner(), bvNone);
}

TEST(Bevel, ChangesNotifyOnceInsideAnUpdateBracket) {
  TZCLBevel bevel;
  int changes = 0;
  bevel.OnChange = [&](QObject*) { ++changes; };
  bevel.SetWidthOuter(1);  // equal: nothing
  EXPECT_EQ(changes, 0);
  // Between BeginUpdate and EndUpdate, changes are collected and reported as one notification at
  // EndUpdate.
  bevel.BeginUpdate();
  bevel.SetMode(bmStandard);
  bevel.SetStandardStyle(lsRaised);
  EXPECT_EQ(changes, 0);
  bevel.EndUpdate();
  EXPECT_EQ(changes, 1);
  // The description names the standard mode that was set inside the bracket.
  EXPECT_EQ(bevel.GetDescription(), QStringLiteral("{Standard style}"));
}

TEST_F(GraphTest, BevelFramesPaintTheirWidths) {
  TZCLBevel bevel;
  bevel.SetStyleOuter(bvRaised);
  bevel.SetWidthOuter(3);
  bevel.SetColor(1, clRed);   // light
  bevel.SetColor(2, clBlue);  // shadow
  TRect inner;
  {
    TCanvas c(&fImage);
    inner = bevel.PaintBevel(c, Rect(0, 0, 20, 20), false);
  }
  // An outer width of 3 pulls each side in by 3.
  EXPECT_EQ(inner, Rect(3, 3, 17, 17));
  // Columns 0 to 2 on the left take the light colour, and column 3 is already inside.
  EXPECT_EQ(At(1, 10), clRed);
  EXPECT_EQ(At(2, 10), clRed);
  EXPECT_EQ(At(3, 10), clWhite);
  // The shadow colour covers the right and bottom edges: column 18 and row 17.
  EXPECT_EQ(At(18, 10), clBlue);
  EXPECT_EQ(At(10, 17), clBlue);
  EXPECT_EQ(At(10, 16), clWhite);
}

TEST_F(GraphTest, LoweredExtBorderIsTwoPixelsWide) {
  TRect r = Rect(0, 0, 20, 20);
  {
    TCanvas c(&fImage);
    // The rectangle is passed by reference and comes back shrunk by the border's width of 2.
    DrawStandardBorder(c, r, lsLoweredExt);
  }
  EXPECT_EQ(r, Rect(2, 2, 18, 18));
  // The outer ring is shadow on the left and highlight on the right; the inner ring's left side is
  // clBtnShadow's darker counterpart, cl3DDkShadow.
  EXPECT_EQ(At(0, 5), ColorToRGB(clBtnShadow));
  EXPECT_EQ(At(19, 5), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(At(1, 5), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(At(18, 5), clWhite);  // the inner edge has no bottom-right side
}

TEST_F(GraphTest, DisabledGlyphIsEmbossed) {
  QImage glyph(4, 4, QImage::Format_RGB32);
  // clFuchsia is the background colour that MakeDisabledGlyph is told to keep.
  glyph.fill(ToQColor(clFuchsia));
  glyph.setPixel(1, 1, qRgb(0, 0, 0));
  const QImage disabled = MakeDisabledGlyph(glyph, clFuchsia);
  // The black pixel becomes shadow, and its embossed highlight appears one pixel right and down.
  EXPECT_EQ(FromQColor(disabled.pixelColor(1, 1)), ColorToRGB(clBtnShadow));
  EXPECT_EQ(FromQColor(disabled.pixelColor(2, 2)), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(FromQColor(disabled.pixelColor(0, 0)), clFuchsia);
}

// The grey image compares each pixel with the mean of the whole picture, not with itself: a dark
// pixel beside lighter ones turns into the shadow, the lighter ones into the highlight.
TEST_F(GraphTest, GrayGlyphThresholdsFollowThePicturesMean) {
  QImage source(4, 2, QImage::Format_RGB32);
  source.fill(QColor(255, 0, 255));  // the background, as pixel (0, 0)
  const QColor dark(30, 30, 30), mid(100, 100, 100);  // sums 90 and 300, mean 195
  source.setPixelColor(1, 0, dark);
  source.setPixelColor(2, 0, dark);
  source.setPixelColor(1, 1, mid);
  source.setPixelColor(2, 1, mid);
  const QImage gray = MakeGrayGlyph(source);
  // Pixel (0, 0) sets the background colour, which passes through unchanged.
  EXPECT_EQ(FromQColor(gray.pixelColor(0, 0)), RGB(255, 0, 255));
  EXPECT_EQ(FromQColor(gray.pixelColor(1, 0)), ColorToRGB(clBtnShadow));
  EXPECT_EQ(FromQColor(gray.pixelColor(2, 0)), ColorToRGB(clBtnShadow));
  EXPECT_EQ(FromQColor(gray.pixelColor(1, 1)), ColorToRGB(clBtnHighlight));
  // Alone, the dark pixel is the mean itself: shadow as well; a white one beside black is white.
  QImage pair(3, 1, QImage::Format_RGB32);
  pair.setPixelColor(0, 0, QColor(255, 0, 255));
  pair.setPixelColor(1, 0, Qt::white);
  pair.setPixelColor(2, 0, Qt::black);
  const QImage grayPair = MakeGrayGlyph(pair);
  EXPECT_EQ(FromQColor(grayPair.pixelColor(1, 0)), clWhite);
  EXPECT_EQ(FromQColor(grayPair.pixelColor(2, 0)), clBlack);
}

// With the visual-styles flag and a theme handle the frame is the theme's picture of the button
// (the push-button styles one pixel larger all round); without either it is the classic frame.
TEST_F(GraphTest, ThemedButtonFrameIsTheThemesPicture) {
  TThemeEngine* engine = GetThemeEngine();
  ASSERT_NE(engine, nullptr);
  // The test needs a theme engine with a BUTTON class; without one it stops here.
  const HTHEME button = engine->OpenThemeData(QStringLiteral("BUTTON"));
  ASSERT_NE(button, 0);
  QImage themed(22, 21, QImage::Format_RGB32), expected(22, 21, QImage::Format_RGB32),
      classic(22, 21, QImage::Format_RGB32);
  for (QImage* i : {&themed, &expected, &classic}) i->fill(Qt::magenta);
  TRect r = Rect(0, 0, 22, 21);
  {
    TCanvas c(&themed);
    // The flags 0x205 and 0x005 differ only in the 0x200 bit, which selects the themed frame over
    // the classic one.
    DrawButtonFrame(c, false, button, clBtnFace, 0x205, bstUp, ubsWin40, r);
  }
  EXPECT_EQ(r, Rect(2, 2, 20, 19));  // inflated by 1, then 3 inside
  {
    TCanvas c(&expected);
    // The reference is the theme's part 1, state 1, drawn one pixel beyond the image on every
    // side.
    engine->DrawThemeBackground(button, c, 1, 1, Rect(-1, -1, 23, 22));
  }
  EXPECT_EQ(themed, expected);
  TRect classicRect = Rect(0, 0, 22, 21);
  {
    TCanvas c(&classic);
    DrawButtonFrame(c, false, button, clBtnFace, 0x005, bstUp, ubsWin40, classicRect);  // no visual styles
  }
  EXPECT_NE(themed, classic);
  // The classic frame's top-left corner is the highlight colour.
  EXPECT_EQ(FromQColor(classic.pixelColor(0, 0)), ColorToRGB(clBtnHighlight));
  engine->CloseThemeData(button);
}

// Without visual styles the Office styles paint their own fill; the content rectangle they hand back lies
// 3 pixels inside, as under visual styles, and one pixel further right and down while pressed. The focus
// rectangle is that inner rectangle before the move.
TEST_F(GraphTest, OfficeFrameWithoutVisualStylesShrinksItsContent) {
  struct Case {
    TZCLUserButtonStyle style;
    bool hot;
    int state;
    TRect content;
  };
  // Every pressed state (down, pushed, dropped, disabled-down) moves the content one pixel right
  // and down; up, hot and disabled keep it at 3.
  const Case cases[] = {
      {ubsOffice, false, bstUp, Rect(3, 3, 27, 17)},
      {ubsOffice, true, bstHot, Rect(3, 3, 27, 17)},
      {ubsOffice, true, bstDown, Rect(4, 4, 28, 18)},
      {ubsOffice, false, bstPushed, Rect(4, 4, 28, 18)},
      {ubsOfficeTransp, false, bstDropped, Rect(4, 4, 28, 18)},
      {ubsOfficeTransp, false, bstDisabledDown, Rect(4, 4, 28, 18)},
      {ubsOfficeTransp, false, bstDisabled, Rect(3, 3, 27, 17)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.style << " state " << c.state);
    fImage.fill(Qt::white);
    TRect r = Rect(0, 0, 30, 20);
    {
      TCanvas canvas(&fImage);
      // A theme handle of 0 means no visual styles. bfFocused asks for the focus rectangle.
      DrawButtonFrame(canvas, c.hot, 0, clWhite, bfFocused, c.state, c.style, r);
    }
    EXPECT_EQ(r, c.content);
    // Hot fills with 0xE0A88D when down and 0xEFD3C6 otherwise. Without hot, up and disabled keep
    // the white face and the other states use 0xF7DFD6.
    const TColor fill = c.hot ? (c.state == bstDown ? TColor(0xE0A88D) : TColor(0xEFD3C6))
                              : (c.state == bstUp || c.state == bstDisabled ? clWhite : TColor(0xF7DFD6));
    EXPECT_EQ(At(5, 5), fill);
    // The focus rectangle's inverted dots on the inner rectangle.
    EXPECT_EQ(At(5, 3), fill ^ 0xFFFFFF);
    EXPECT_EQ(At(26, 16), fill ^ 0xFFFFFF);
    // (27, 17) lies just outside the focus rectangle, so it keeps the plain fill.
    EXPECT_EQ(At(27, 17), fill);
  }
}

TEST(ButtonThemeState, ByStyleStateAndFlags) {
  struct Case {
    TZCLUserButtonStyle style;
    bool hot;
    unsigned flags;
    int state;
    int expected;
  };
  // For ubsWin40, normal gives 1; hot or bfHotLook gives 2; pressed gives 3; disabled gives 4;
  // bfDefault gives 5. ubsCombo ignores bfDefault. ubsFlat when down gives 6 while hot and 5
  // otherwise.
  const Case cases[] = {
      {ubsWin40, false, 0, bstUp, 1},          {ubsWin40, true, 0, bstUp, 2},
      {ubsWin40, false, bfHotLook, bstUp, 2},  {ubsWin40, false, bfDefault, bstUp, 5},
      {ubsWin40, false, 0, bstPushed, 3},      {ubsWin40, true, 0, bstDown, 3},
      {ubsWin40, false, 0, bstDisabled, 4},    {ubsWin40, false, 0, bstDisabledDown, 4},
      {ubsCombo, false, bfDefault, bstUp, 1},  {ubsCombo, true, 0, bstDropped, 3},
      {ubsFlat, false, 0, bstUp, 1},           {ubsFlat, true, 0, bstUp, 2},
      {ubsFlat, true, 0, bstDown, 6},          {ubsFlat, false, 0, bstDown, 5},
      {ubsExplorer, false, 0, bstPushed, 3},   {ubsOffice, true, 0, bstDropped, 3},
      {ubsOffice, false, 0, bstDisabled, 4},   {ubsOfficeTransp, false, 0, bstDisabledDown, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ButtonThemeState(c.hot, c.flags, c.state, c.style), c.expected)
        << c.style << " " << c.hot << " " << c.flags << " " << c.state;
}

}  // namespace
}  // namespace zyn
