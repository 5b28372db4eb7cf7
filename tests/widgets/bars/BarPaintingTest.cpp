/*
 * Checks the bar painting layer end to end: arrow, gradient and pixel helpers, the Office 2003
 * colour table and its reference count, each painter class's metrics, theme handles and change
 * notifications, look-and-feel inheritance, and the pixels the painters draw. Most cases use the
 * Painting fixture, which joins gtest with BarsFixture (the source of `manager`), turns the
 * built-in theme engine on before and after each case and paints into a white 60 x 40 image that
 * At reads back. PaintedButtons adds Prepare, which builds a bar, a button link, a fake bar window
 * and a control so painter calls have something to draw on. Two cases run in child processes
 * through EXPECT_EXIT so that global application and theme state starts fresh there.
 */
#include "BarTestSupport.h"
#include "platform/ExceptionHandler.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarEnhancedPainter.h"
#include "widgets/bars/BarItemControls.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarFlatPainter.h"
#include "widgets/bars/BarStandardPainter.h"
#include "widgets/bars/BarUtils.h"
#include "widgets/bars/BarXPPainter.h"
#include "widgets/bars/LookAndFeels.h"
#include "widgets/bars/Office11Colors.h"
#include "widgets/bars/ThemeManager.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <set>
#include <stdexcept>

namespace zyn {
namespace {

using test::BarsFixture;
using test::FakeBarWindow;

// Casts the installed engine without checking it, so it relies on the engine being a
// TBuiltInThemeEngine or a subclass such as CountingEngine. Every case that installs another
// engine or nullptr installs a built-in one again before it ends, because TearDown calls this and
// dereferences the result.
TBuiltInThemeEngine& BuiltIn() { return static_cast<TBuiltInThemeEngine&>(*GetThemeEngine()); }

class Painting : public ::testing::Test, public BarsFixture {
 protected:
  // Each case gets a fresh 60 x 40 image; SetUp fills it white so any pixel a painter leaves
  // untouched compares equal to clWhite.
  QImage image{60, 40, QImage::Format_RGB32};
  void SetUp() override {
    // A previous case may have left themes inactive; switching them on here gives every case the
    // themed start that the expectations below assume, for example Office11Scheme() being 1.
    BuiltIn().SetActive(true);
    image.fill(Qt::white);
  }
  // Turned on again afterwards as well, so a case that ends with themes off does not leak that
  // state into the following cases.
  void TearDown() override { BuiltIn().SetActive(true); }
  // Converts the Qt pixel to a TColor so that it can be compared directly with constants such as
  // clBlack or with ColorToRGB results.
  TColor At(int x, int y) const { return FromQColor(image.pixelColor(x, y)); }
};

// ---------------------------------------------------------------- numbers

TEST_F(Painting, ArrowSizesFromTheRectangle) {
  // Each row gives the rectangle's width and height, the down flag and the arrow size expected;
  // the zero-sized rectangle at the end still expects 3, and for down arrows the width alone
  // varies the result (15 gives 4, 16 gives 3, 21 gives 7).
  const struct {
    int width, height;
    bool down;
    int size;
  } cases[] = {{16, 10, true, 3},  {15, 10, true, 4},  {10, 10, true, 3}, {21, 10, true, 7},
               {10, 13, false, 4}, {10, 14, false, 3}, {10, 4, false, 3}, {0, 0, true, 3}};
  // The streamed width x height names the failing row, since all rows share one EXPECT.
  for (const auto& c : cases)
    EXPECT_EQ(ArrowSizeForRect(Rect(0, 0, c.width, c.height), c.down), c.size) << c.width << "x" << c.height;
}

TEST_F(Painting, DownArrowIsATriangleOfTheComputedSize) {
  TCanvas canvas(&image);
  // Draws into a 16 x 10 rectangle, the first row of the table above, so the triangle has size 3.
  DrawArrowInRect(canvas, Rect(0, 0, 16, 10), true, false, true, false);
  // size 3: x0 = (16 - 5) div 2 = 5, y0 = (10 - 3) div 2 = 3; rows of 5, 3 and 1 pixels.
  for (int x = 5; x <= 9; ++x) EXPECT_EQ(At(x, 3), clBlack) << x;
  // Columns 4 and 10 stay white, which pins the top row to exactly 5 pixels, 2 * 3 - 1.
  EXPECT_EQ(At(4, 3), clWhite);
  EXPECT_EQ(At(10, 3), clWhite);
  // The second row starts one pixel further in (x = 6) and the third is the single tip pixel at
  // (7, 5); row 6 stays white, so the triangle has exactly three rows.
  EXPECT_EQ(At(6, 4), clBlack);
  EXPECT_EQ(At(5, 4), clWhite);
  EXPECT_EQ(At(7, 5), clBlack);
  EXPECT_EQ(At(6, 5), clWhite);
  EXPECT_EQ(At(7, 6), clWhite);
}

TEST_F(Painting, DisabledArrowIsShadowWithAHighlightEmboss) {
  TCanvas canvas(&image);
  // Same rectangle as the enabled arrow, only the fourth flag differs, so the geometry of the
  // previous case still holds.
  DrawArrowInRect(canvas, Rect(0, 0, 16, 10), true, false, false, false);
  // The tip pixel (7, 5) of the enabled triangle now carries the button shadow colour instead of
  // black.
  EXPECT_EQ(At(7, 5), ColorToRGB(clBtnShadow));
  EXPECT_EQ(At(8, 5), ColorToRGB(clBtnHighlight));  // (x0 + s, y0 + s - 1)
}

TEST_F(Painting, PixelEffects) {
  // Tinting white with mid grey gives 159 in every channel; all three channels are checked to show
  // the grey tint stays neutral.
  const QRgb tinted = TintPixel(qRgb(255, 255, 255), RGB(128, 128, 128));
  EXPECT_EQ(qRed(tinted), 159);
  EXPECT_EQ(qGreen(tinted), 159);
  EXPECT_EQ(qBlue(tinted), 159);
  // Blue weighs 77 and red 28 in the luminance.
  const QRgb blue = TintPixel(qRgb(0, 0, 255), RGB(0, 0, 0));
  const QRgb red = TintPixel(qRgb(255, 0, 0), RGB(0, 0, 0));
  // Traced: 77 * 255 / 256 = 76, then 76 * 192 + 16320 = 30912, / 256 = 120, then 120 * 64 / 256 =
  // 30, so pure blue tinted with black gives red 30.
  EXPECT_EQ(qRed(blue), ((((77 * 255 / 256) * 192 + 16320) / 256) * 64) / 256);
  // Pure red has the lower luminance weight of 28, so its tinted result must come out darker than
  // that of pure blue.
  EXPECT_GT(qRed(blue), qRed(red));
  // 60 is the average of 30, 60 and 90, and all three channels take it.
  EXPECT_EQ(GrayPixel(qRgb(30, 60, 90)), qRgb(60, 60, 60));
  // The expected values fit moving each channel 30 % of the way to 255 with rounding: 0 + 76.5
  // gives 77, 100 + 46.5 gives 147, and 255 stays 255.
  EXPECT_EQ(LightenPixel(qRgb(0, 100, 255)), qRgb(77, 147, 255));
}

TEST_F(Painting, VerticalGradientBands) {
  // 256 rows: one row per band, band n in channel n.
  QImage tall(4, 256, QImage::Format_RGB32);
  tall.fill(Qt::white);
  {
    TCanvas canvas(&tall);
    // From black to pure blue, so band n has blue value n and the band index can be read straight
    // off a pixel.
    FillVerticalGradient(canvas, Rect(0, 0, 4, 256), RGB(0, 0, 0), RGB(0, 0, 255));
  }
  // With one row per band, row y must be exactly band y, including both ends 0 and 255.
  for (int y : {0, 1, 100, 254, 255}) EXPECT_EQ(FromQColor(tall.pixelColor(0, y)), RGB(0, 0, y)) << y;
  // 100 rows: band n spans MulDiv(n, 100, 256) .. MulDiv(n + 1, 100, 256); empty bands paint nothing.
  QImage low(4, 100, QImage::Format_RGB32);
  low.fill(Qt::white);
  {
    TCanvas canvas(&low);
    FillVerticalGradient(canvas, Rect(0, 0, 4, 100), RGB(0, 0, 0), RGB(0, 0, 255));
    // A zero-height rectangle; if it painted anything the red would show up in the rows checked
    // below.
    FillVerticalGradient(canvas, Rect(0, 0, 4, 0), RGB(255, 0, 0), RGB(255, 0, 0));
  }
  // For each row, searches the band whose MulDiv span contains it; the loop keeps the last match,
  // and the assert below catches a row that no band covers.
  for (int y = 0; y < 100; ++y) {
    int band = -1;
    for (int n = 0; n < 256; ++n)
      if (MulDiv(n, 100, 256) <= y && y < MulDiv(n + 1, 100, 256)) band = n;
    ASSERT_GE(band, 0);
    EXPECT_EQ(FromQColor(low.pixelColor(0, y)), RGB(0, 0, band)) << y;
  }
  EXPECT_EQ(FromQColor(low.pixelColor(0, 0)), RGB(0, 0, 1));  // band 0 is empty
}

TEST_F(Painting, GradientsNeverDivideByZero) {
  QImage wide(300, 2, QImage::Format_RGB32);
  wide.fill(Qt::white);
  {
    TCanvas canvas(&wide);
    // 300 pixels across but only 256 colours, so several columns must share a band.
    FillGradient(canvas, Rect(0, 0, 300, 1), RGB(0, 0, 0), RGB(255, 255, 255), true);
    // A one-pixel-wide gradient on row 1: the step size has no width to divide by.
    FillGradient(canvas, Rect(0, 1, 1, 2), RGB(10, 20, 30), RGB(200, 200, 200), true);
    FillGradient(canvas, Rect(5, 1, 5, 2), RGB(255, 0, 0), RGB(0, 0, 255), true);          // empty
    FillTubeGradient(canvas, Rect(10, 1, 11, 2), RGB(10, 20, 30), RGB(90, 90, 90), true);  // one pixel
    FillTubeGradient(canvas, Rect(20, 1, 20, 2), RGB(10, 20, 30), RGB(90, 90, 90), true);  // empty
  }
  // Collects the distinct colours of row 0; exactly 256 means the gradient is quantised into 256
  // bands rather than one colour per column.
  std::set<QRgb> bands;
  for (int x = 0; x < 300; ++x) bands.insert(wide.pixel(x, 0));
  EXPECT_EQ(bands.size(), 256u);
  // Both ends are exact: the first column is the start colour and the last column the end colour.
  EXPECT_EQ(FromQColor(wide.pixelColor(0, 0)), RGB(0, 0, 0));
  EXPECT_EQ(FromQColor(wide.pixelColor(299, 0)), RGB(255, 255, 255));
  // The one-pixel gradient takes its start colour.
  EXPECT_EQ(FromQColor(wide.pixelColor(0, 1)), RGB(10, 20, 30));
  // Column 5 stays white, so the empty rectangle painted nothing.
  EXPECT_EQ(FromQColor(wide.pixelColor(5, 1)), RGB(255, 255, 255));
  // A single pixel is the middle pixel: it has the mid colour.
  const int f = Office11Colors().Office11GradientFactor;
  // The mid colour moves each channel toward the second colour by factor / 200; with the factor 41
  // of the standard style, mid(10, 90) is 10 - MulDiv(-80, 41, 200), about 10 + 16 = 26.
  auto mid = [f](int a, int b) { return a - MulDiv(a - b, f, 200); };
  EXPECT_EQ(FromQColor(wide.pixelColor(10, 1)), RGB(mid(10, 90), mid(20, 90), mid(30, 90)));
  // GradientColorAt answers the start colour for a one-pixel rectangle, the end colour at the last
  // of 300 pixels and the start colour for an empty rectangle, where no division by the width can
  // happen.
  EXPECT_EQ(GradientColorAt(Rect(0, 0, 1, 1), 0, RGB(1, 2, 3), RGB(200, 200, 200), true), RGB(1, 2, 3));
  EXPECT_EQ(GradientColorAt(Rect(0, 0, 300, 1), 299, RGB(0, 0, 0), RGB(255, 255, 255), true), RGB(255, 255, 255));
  EXPECT_EQ(GradientColorAt(Rect(0, 0, 0, 0), 0, RGB(4, 5, 6), RGB(255, 255, 255), true), RGB(4, 5, 6));
}

TEST_F(Painting, TubeGradientOfTwoPixelsEndsInTheMidColour) {
  QImage two(2, 1, QImage::Format_RGB32);
  const TColor c1 = RGB(200, 100, 50), c2 = RGB(0, 0, 0);
  {
    TCanvas canvas(&two);
    // A two-pixel tube gradient: the left pixel holds the start colour, the right the mid colour.
    FillTubeGradient(canvas, Rect(0, 0, 2, 1), c1, c2, true);
  }
  const int f = Office11Colors().Office11GradientFactor;
  auto mid = [f](int a, int b) { return a - MulDiv(a - b, f, 200); };
  EXPECT_EQ(FromQColor(two.pixelColor(0, 0)), c1);
  // With factor 41, mid(200, 0) = 200 - MulDiv(200, 41, 200) = 159, and green and blue follow the
  // same rule.
  EXPECT_EQ(FromQColor(two.pixelColor(1, 0)), RGB(mid(200, 0), mid(100, 0), mid(50, 0)));
}

TEST_F(Painting, ColourArithmetic) {
  // The percentage is the share of the first colour: 50 % of white over black gives 128, 100 %
  // gives white, and 30 % of red with 70 % of blue gives 77 and 179 (76.5 and 178.5 rounded).
  EXPECT_EQ(MixColors(clWhite, clBlack, 50), RGB(128, 128, 128));
  EXPECT_EQ(MixColors(clWhite, clBlack, 100), RGB(255, 255, 255));
  EXPECT_EQ(MixColors(RGB(255, 0, 0), RGB(0, 0, 255), 30), RGB(77, 0, 179));
  // Face D4D0C8, highlight 0A246A, window FFFFFF (the classic palette of the tests).
  auto blend = [](int f, int h, int w, int a, int b, int c) {
    return std::clamp(MulDiv(f, a, 100) + MulDiv(h, b, 100) + MulDiv(w, c, 100), 0, 255);
  };
  EXPECT_EQ(BlendSystemColors(-2, 30, 72), RGB(blend(0xD4, 0x0A, 0xFF, -2, 30, 72), blend(0xD0, 0x24, 0xFF, -2, 30, 72),
                                               blend(0xC8, 0x6A, 0xFF, -2, 30, 72)));
}

TEST_F(Painting, BlackButtonFaceMakesEveryBlendTheHighlight) {
  // The application palette is global, so it is saved here and restored at the end; failing
  // EXPECTs do not return early, so the restore still runs.
  const QPalette saved = QApplication::palette();
  QPalette p = saved;
  p.setColor(QPalette::Button, Qt::black);
  QApplication::setPalette(p);
  // With a black button face every blend, whatever its weights, answers the highlight colour.
  EXPECT_EQ(BlendSystemColors(11, 9, 73), ColorToRGB(clHighlight));
  EXPECT_EQ(BlendSystemColors(-2, 30, 72), ColorToRGB(clHighlight));
  EXPECT_TRUE(FaceIsBlack());
  // Every selection frame is drawn in the highlight-text colour then.
  {
    TCanvas canvas(&image);
    // The flat painter's selection frame, drawn while the face is black.
    TzbBarItemControlFlatPainter::Instance().DrawSelectionFrame(canvas, Rect(0, 0, 10, 10));
  }
  // The frame's corner pixel shows the highlight-text colour instead of a blended frame colour.
  EXPECT_EQ(At(0, 0), ColorToRGB(clHighlightText));
  QApplication::setPalette(saved);
}

TEST_F(Painting, Office2003ColoursOfTheStandardStyle) {
  // Recomputes the colours from the current (themed) state before reading them, so values left by
  // an earlier case cannot leak in.
  Office11ColorsRefresh();
  const TOffice11Colors& c = Office11Colors();
  EXPECT_EQ(Office11Scheme(), 1);
  EXPECT_TRUE(Office11XPScheme());
  EXPECT_EQ(c.Office11GradientFactor, 41);
  // Each field is paired with its index in scheme 1's table; the pairs also show that
  // MoreButtonsColors2 comes before MoreButtonsColors1 at every position.
  const struct {
    TColor value;
    int entry;
  } table[] = {{c.Office11ToolbarColor1, 0},
               {c.Office11ToolbarColor2, 1},
               {c.Office11DockColor1, 2},
               {c.Office11DockColor2, 3},
               {c.Office11MoreButtonsColors2[0], 4},
               {c.Office11MoreButtonsColors1[0], 5},
               {c.Office11MoreButtonsColors2[1], 6},
               {c.Office11MoreButtonsColors1[1], 7},
               {c.Office11MoreButtonsColors2[2], 8},
               {c.Office11MoreButtonsColors1[2], 9},
               {c.Office11BarFrameColor1, 10},
               {c.Office11BarFrameColor2, 11},
               {c.Office11GripDarkColor, 12},
               {c.Office11GripLightColor, 13},
               {c.Office11SeparatorDarkColor, 14},
               {c.Office11SeparatorLightColor, 15},
               {c.Office11BarBorderColor1, 16},
               {c.Office11BarBorderColor2, 17},
               {c.Office11BorderColor, 18},
               {c.Office11MenuColor, 19},
               {c.Office11SelectedColor, 20},
               {c.Office11SelectedBorderColor, 21},
               {c.Office11HotColor1, 22},
               {c.Office11HotColor2, 23},
               {c.Office11PressedColor1, 24},
               {c.Office11PressedColor2, 25},
               {c.Office11CheckedColor, 26},
               {c.Office11PressedColor, 27},
               {c.Office11ItemColor1, 28},
               {c.Office11ItemColor2, 29},
               {c.Office11TextColor, 30},
               {c.Office11DisabledTextColor, 31},
               {c.Office11AuxColor1, 32},
               {c.Office11AuxColor2, 33},
               {c.Office11AuxColor3, 34},
               {c.Office11AuxColor4, 35}};
  // The streamed entry index names the failing pair inside the loop.
  for (const auto& t : table) EXPECT_EQ(t.value, Office11SchemeEntry(1, t.entry)) << "entry " << t.entry;
  // Fixed values pin the content of scheme 1, and the two scheme-entry checks show that schemes 2
  // and 3 are filled as well.
  EXPECT_EQ(c.Office11ToolbarColor1, 0x00FEECDD);
  EXPECT_EQ(c.Office11SelectedBorderColor, 0x00800000);
  EXPECT_EQ(Office11SchemeEntry(2, 0), 0x00DEF7F4);
  EXPECT_EQ(Office11SchemeEntry(3, 35), 0x00947C7C);
  EXPECT_EQ(c.Office11SymbolColor, 0x00000000);
  // These fields are not table entries but derived: BarBorderColor3 copies ToolbarColor1,
  // MoreButtonsColors3 is a 90 % mix with the toolbar colour, and BackgroundDarkColor1 is a 92 %
  // mix with black (0).
  EXPECT_EQ(c.Office11BarBorderColor3, c.Office11ToolbarColor1);
  EXPECT_EQ(c.Office11MoreButtonsColors3[1], MixColors(c.Office11MoreButtonsColors1[1], c.Office11ToolbarColor1, 90));
  EXPECT_EQ(c.Office11BackgroundDarkColor1, MixColors(c.Office11BackgroundColor1, 0, 92));
}

TEST_F(Painting, Office2003ColoursFromSystemColoursWithTheClassicLook) {
  // With themes off the colours come from system colours: scheme 0, no XP scheme and a gradient
  // factor of 75 instead of 41.
  BuiltIn().SetActive(false);
  Office11ColorsRefresh();
  const TOffice11Colors& c = Office11Colors();
  EXPECT_EQ(c.Office11Scheme, 0);
  EXPECT_FALSE(c.Office11XPScheme);
  EXPECT_EQ(c.Office11GradientFactor, 75);
  EXPECT_EQ(c.Office11DockColor1, ColorToRGB(clBtnFace));
  // The toolbar colour is 22 % face over window and the dock colour the plain face; hot equals
  // selected, and both pressed colours coincide, so the classic look has no hot or pressed
  // gradient.
  EXPECT_EQ(c.Office11ToolbarColor1, MixColors(clBtnFace, clWindow, 22));
  EXPECT_EQ(c.Office11SelectedColor, BlendSystemColors(-2, 30, 72));
  EXPECT_EQ(c.Office11HotColor1, c.Office11SelectedColor);
  EXPECT_EQ(c.Office11PressedColor1, c.Office11PressedColor2);
  EXPECT_EQ(c.Office11MoreButtonsColors2[1], c.Office11MoreButtonsColors1[1]);
  EXPECT_EQ(c.Office11PressedColor, BlendSystemColors(41, 11, 48));
  EXPECT_EQ(c.Office11SeparatorLightColor, 0x00FFFFFF);
  // Turns themes on and refreshes here, so later cases that read the colours see scheme 1 again.
  BuiltIn().SetActive(true);
  Office11ColorsRefresh();
  EXPECT_EQ(Office11Scheme(), 1);
}

TEST_F(Painting, Office2003ReferenceCountKeepsColoursReadable) {
  const int before = Office11ReferenceCount();
  // Taking a reference creates the brushes; dropping it again must bring the count back to its
  // value before.
  Office11ColorsAddRef();
  EXPECT_TRUE(Office11BrushesCreated());
  Office11ColorsRelease();
  EXPECT_EQ(Office11ReferenceCount(), before);
  // The colours stay readable after the release.
  EXPECT_NE(Office11Colors().Office11ToolbarColor1, 0);
}

// Releasing the last reference deletes the brushes and the bitmaps (the colours stay); the next
// first reference makes both anew.
TEST_F(Painting, TheLastReleaseDropsBrushesAndBitmapsUntilTheNextFirstReference) {
  // Drops every reference that other code holds and counts them in held, so the last-release path
  // runs whatever the starting count.
  int held = 0;
  while (Office11ReferenceCount() > 0) {
    Office11ColorsRelease();
    ++held;
  }
  const TOffice11Colors& c = Office11Colors();
  EXPECT_FALSE(Office11BrushesCreated());
  // The bitmaps are empty after the last release, while the colour fields keep their values.
  EXPECT_TRUE(c.Office11SubMenuExpandBitmap.isNull());
  EXPECT_TRUE(c.Office11ExpandButtonMinusBitmap.isNull());
  EXPECT_TRUE(c.Office11ExpandButtonPlusBitmap.isNull());
  EXPECT_NE(c.Office11ToolbarColor1, 0);
  // One first reference rebuilds both the brushes and the three bitmaps.
  Office11ColorsAddRef();
  EXPECT_TRUE(Office11BrushesCreated());
  EXPECT_FALSE(c.Office11SubMenuExpandBitmap.isNull());
  EXPECT_FALSE(c.Office11ExpandButtonMinusBitmap.isNull());
  EXPECT_FALSE(c.Office11ExpandButtonPlusBitmap.isNull());
  // The holders get their references back.
  if (held == 0) Office11ColorsRelease();
  for (int i = 1; i < held; ++i) Office11ColorsAddRef();
  EXPECT_EQ(Office11ReferenceCount(), held);
}

TEST_F(Painting, DropDownArrowOfTheOffice2003Look) {
  TCanvas canvas(&image);
  // The same 16 x 10 rectangle as the plain down arrow, so the triangle starts at (5, 3).
  DrawDropDownArrow(canvas, Rect(0, 0, 16, 10), true, false, false);
  // s = 8 (even): A = 3; x = (16 - 5) div 2 = 5, y = 3.
  EXPECT_EQ(At(5, 3), Office11Colors().Office11DisabledTextColor);
  EXPECT_EQ(At(7, 5), Office11Colors().Office11DisabledTextColor);
  // The pixel left of the top row stays white, bounding the arrow.
  EXPECT_EQ(At(4, 3), clWhite);
}

TEST_F(Painting, GripDotsAreLightThenDark) {
  TCanvas canvas(&image);
  DrawGripDots(canvas, Rect(0, 0, 4, 12), true);
  // Length 12: no shift; cell (0, 0): light square (1,1)-(3,3), then dark at (0,0)-(2,2).
  EXPECT_EQ(At(0, 0), Office11Colors().Office11GripDarkColor);
  EXPECT_EQ(At(2, 2), Office11Colors().Office11GripLightColor);
  // The next dot cell starts 4 pixels further down.
  EXPECT_EQ(At(0, 4), Office11Colors().Office11GripDarkColor);
}

// ---------------------------------------------------------------- painter numbers

TEST_F(Painting, PainterMetricsTable) {
  // One row per painter; the base painter has no grip and no quick customising, and only the Flat
  // painter differs in separator size and menu separator height.
  const struct {
    const TzbBarItemControlPainter* painter;
    int gripIndent, gripArea, separatorIndent, separatorSize, menuSeparatorHeight, dropArrow;
    bool quickCustomizing;
  } table[] = {
      {&TzbBarItemControlPainter::Instance(), 0, 0, 0, 6, 10, 11, false},
      {&TzbBarItemControlStandardPainter::Instance(), 2, 9, 2, 6, 10, 11, false},
      {&TzbBarItemControlEnhancedPainter::Instance(), 1, 6, 12, 6, 10, 11, true},
      {&TzbBarItemControlFlatPainter::Instance(), 1, 6, 8, 5, 5, 10, true},
      {&TzbBarItemControlXPPainter::Instance(), 0, 6, 0, 6, 6, 14, true},
  };
  for (const auto& t : table) {
    // Names the painter's class in any failure inside this iteration.
    SCOPED_TRACE(t.painter->ClassName());
    EXPECT_EQ(t.painter->GetGripIndent(), t.gripIndent);
    EXPECT_EQ(t.painter->GetGripAreaSize(), t.gripArea);
    EXPECT_EQ(t.painter->GetMenuSeparatorIndent(), t.separatorIndent);
    EXPECT_EQ(t.painter->GetToolbarSeparatorSize(), t.separatorSize);
    EXPECT_EQ(t.painter->GetMenuSeparatorHeight(), t.menuSeparatorHeight);
    // The drop-arrow width takes the manager, since it depends on the manager's icon size.
    EXPECT_EQ(t.painter->GetDropArrowWidth(*manager), t.dropArrow);
    EXPECT_EQ(t.painter->AllowsQuickCustomizing(), t.quickCustomizing);
  }
  EXPECT_EQ(TzbBarItemControlStandardPainter::Instance().GetSeparatorMargin(), 2);
  EXPECT_EQ(TzbBarItemControlFlatPainter::Instance().GetSeparatorMargin(), 2);
  EXPECT_EQ(TzbBarItemControlFlatPainter::Instance().GetExpandChevronLines(15), 4);  // 5 made even
  EXPECT_EQ(TzbBarItemControlPainter::Instance().GetExpandChevronLines(15), 4);
  // With large icons the base painter's drop arrow widens to 23.
  manager->SetLargeIcons(true);
  EXPECT_EQ(TzbBarItemControlPainter::Instance().GetDropArrowWidth(*manager), 23);  // 22 made odd
}

TEST_F(Painting, ManagerChoosesThePainterAndFollowsThemeChanges) {
  // The Enhanced style gives 23 x 22 buttons and a 6-pixel grip area, matching that painter's row
  // in the metrics table.
  manager->SetStyle(bmsEnhanced);
  EXPECT_EQ(manager->ButtonWidth(), 23);
  EXPECT_EQ(manager->ButtonHeight(), 22);
  EXPECT_EQ(manager->GripAreaSize(), 6);
  manager->SetStyle(bmsXP);
  EXPECT_STREQ(manager->PainterClass().ClassName(), "TzbBarItemControlXPPainter");
  EXPECT_EQ(manager->ButtonWidth(), 22);  // 16 + the toolbar theme's content margins (3 + 3)
  // The classic look: the Enhanced painter draws, without a restart.
  BuiltIn().SetActive(false);
  EXPECT_STREQ(manager->PainterClass().ClassName(), "TzbBarItemControlEnhancedPainter");
  EXPECT_EQ(manager->MenuSeparatorIndent(), 12);
  // Turning themes on again brings back the XP painter with no call to SetStyle in between.
  BuiltIn().SetActive(true);
  EXPECT_STREQ(manager->PainterClass().ClassName(), "TzbBarItemControlXPPainter");
  // Look and feel: ultra flat without native style gives the Flat painter.
  manager->SetStyle(bmsUseLookAndFeel);
  manager->LookAndFeel().SetKind(lfUltraFlat);
  manager->LookAndFeel().SetNativeStyle(false);
  EXPECT_STREQ(manager->PainterClass().ClassName(), "TzbBarItemControlFlatPainter");
  manager->LookAndFeel().SetNativeStyle(true);
  EXPECT_STREQ(manager->PainterClass().ClassName(), "TzbBarItemControlXPPainter");
  manager->LookAndFeel().SetNativeStyle(false);
  manager->LookAndFeel().SetKind(lfStandard);
  EXPECT_STREQ(manager->PainterClass().ClassName(), "TzbBarItemControlStandardPainter");
  // The Standard look-and-feel kind turns recent items off.
  EXPECT_FALSE(manager->CanUseRecentItems());
  manager->LookAndFeel().SetKind(lfFlat);
  // The Flat look-and-feel kind maps to the Enhanced style, not to bmsFlat.
  EXPECT_EQ(manager->GetRealStyle(), bmsEnhanced);
}

TEST_F(Painting, ManagerBrushes) {
  const TColor shadow = ColorToRGB(clBtnShadow), face = ColorToRGB(clBtnFace);
  // Brush 1 is 80 % of the button shadow with integer truncation in each channel.
  EXPECT_EQ(manager->BrushColor(1),
            RGB(GetRValue(shadow) * 8 / 10, GetGValue(shadow) * 8 / 10, GetBValue(shadow) * 8 / 10));
  // Brush 2 moves the face 16 % of the way toward white in each channel.
  EXPECT_EQ(manager->BrushColor(2), RGB(GetRValue(face) + MulDiv(255 - GetRValue(face), 16, 100),
                                        GetGValue(face) + MulDiv(255 - GetGValue(face), 16, 100),
                                        GetBValue(face) + MulDiv(255 - GetBValue(face), 16, 100)));
  // Brushes 3 to 5 are system-colour blends; the Flat painter's hot, pressed and selected fills
  // below use them.
  EXPECT_EQ(manager->BrushColor(3), BlendSystemColors(11, 9, 73));
  EXPECT_EQ(manager->BrushColor(4), BlendSystemColors(14, 44, 40));
  EXPECT_EQ(manager->BrushColor(5), BlendSystemColors(-2, 30, 72));
  EXPECT_EQ(manager->ThemeBrushColor(), RGB(236, 233, 216));
}

// ---------------------------------------------------------------- themes

class CountingEngine : public TBuiltInThemeEngine {
 public:
  // Records every class list asked for, in order, so the checks below can see which theme kinds
  // were opened and which came from the cache.
  QStringList opened;
  // A class list equal to this one, ignoring case, gets a 0 handle, as if that theme could not be
  // opened.
  QString refuse;
  HTHEME OpenThemeData(const QString& classList) override {
    opened << classList;
    // The case-insensitive compare makes "REBAR" and "Rebar" fail alike; all other lists go to the
    // built-in engine.
    if (classList.compare(refuse, Qt::CaseInsensitive) == 0) return 0;
    return TBuiltInThemeEngine::OpenThemeData(classList);
  }
};

TEST_F(Painting, ThemesUsableStopsAtTheFirstKindThatCannotOpen) {
  auto engine = std::make_unique<CountingEngine>();
  // A raw pointer is kept because the unique_ptr is moved into SetThemeEngine below.
  CountingEngine* e = engine.get();
  e->refuse = "Rebar";
  // Installing the engine is a theme change, so the manager chooses its painter again.
  SetThemeEngine(std::move(engine));
  // The manager chose again on the change and fell back to the Enhanced painter.
  manager->SetStyle(bmsXP);
  EXPECT_STREQ(manager->PainterClass().ClassName(), "TzbBarItemControlEnhancedPainter");
  // Clears the opens made during installation, so only the calls that follow are counted.
  e->opened.clear();
  // The set is checked kind by kind and stops at the first failure: ComboBox is already cached and
  // Rebar fails, so Window is never asked for.
  EXPECT_FALSE(ThemesUsable(ThemeSet(totComboBox) | ThemeSet(totRebar) | ThemeSet(totWindow)));
  EXPECT_EQ(e->opened, (QStringList{"Rebar"}));  // the combo box handle is cached; Window is not tried
  // Failure is not cached: the kind is asked again.
  EXPECT_FALSE(ThemesUsable(ThemeSet(totRebar)));
  EXPECT_EQ(e->opened.size(), 2);
  // A class list that differs only in case answers the cached handle.
  const QString upper = "COMBOBOX";
  // ComboBox already has a handle from the check above, so this call opens nothing.
  const HTHEME h = ThemeHandle(totComboBox);
  EXPECT_NE(h, 0);
  // The optional class list overrides the default one, and a list differing only in case reuses
  // the cached handle; the open count staying at 2 proves it.
  EXPECT_EQ(ThemeHandle(totComboBox, &upper), h);
  EXPECT_EQ(e->opened.size(), 2);
  // e is not used after this line, once the counting engine is replaced.
  SetThemeEngine(std::make_unique<TBuiltInThemeEngine>());
  // The built-in engine opens Rebar, so the same set is usable again.
  EXPECT_TRUE(ThemesUsable(ThemeSet(totRebar)));
}

TEST_F(Painting, ThemeChangeSurvivesNotificatorsFreedDuringIt) {
  auto first = std::make_unique<TzbThemeChangedNotificator>();
  auto second = std::make_unique<TzbThemeChangedNotificator>();
  auto third = std::make_unique<TzbThemeChangedNotificator>();
  int calls = 0, thirdCalls = 0;
  // The first notificator's handler deletes a later notificator and then itself while the
  // notification runs.
  first->OnThemeChanged = [&] {
    ++calls;
    second.reset();  // frees a later one
    first.reset();   // and itself
  };
  third->OnThemeChanged = [&] { ++thirdCalls; };
  // Taken after all three notificators are registered, so the drop by 2 below counts exactly the
  // two deleted ones.
  const int before = ThemeNotificatorCount();
  // Starts a theme change; every live notificator's handler is called during it.
  BuiltIn().SetActive(false);
  EXPECT_EQ(calls, 1);
  // The third notificator is still reached although the one before it was deleted during the pass.
  EXPECT_EQ(thirdCalls, 1);
  EXPECT_EQ(ThemeNotificatorCount(), before - 2);
  EXPECT_FALSE(ThemesActive());
  // A second change reaches only the third notificator, since the other two are gone.
  BuiltIn().SetActive(true);
  EXPECT_EQ(thirdCalls, 2);
  EXPECT_TRUE(ThemesActive());
}

// An exception of a notificator's handler goes to the application's exception handler and ends
// the notification; the next theme change notifies again.
TEST_F(Painting, AnExceptionOfAThemeNotificatorGoesToTheExceptionHandler) {
  std::vector<std::string> shown;
  // The previous handler is kept so that it can be restored at the end.
  const TApplicationExceptionHandler previous =
      SetApplicationExceptionHandler([&](const std::string& message) { shown.push_back(message); });
  auto throwing = std::make_unique<TzbThemeChangedNotificator>();
  auto later = std::make_unique<TzbThemeChangedNotificator>();
  bool fail = true;
  int laterCalls = 0;
  throwing->OnThemeChanged = [&] {
    // Throws only while fail is true, so the second theme change passes through quietly.
    if (fail) throw std::runtime_error("Design defekt");
  };
  later->OnThemeChanged = [&] { ++laterCalls; };
  BuiltIn().SetActive(false);
  // The exception's message reaches the handler once.
  EXPECT_EQ(shown, std::vector<std::string>{"Design defekt"});
  // The notification stopped at the throw, so the later notificator was not called.
  EXPECT_EQ(laterCalls, 0);
  // The theme state still changed, even though the notification ended early.
  EXPECT_FALSE(ThemesActive());
  fail = false;
  const int before = ThemeNotificatorCount();
  throwing.reset();  // the list is not left in the middle of a notification
  EXPECT_EQ(ThemeNotificatorCount(), before - 1);
  // The next change notifies again and reaches the later notificator.
  BuiltIn().SetActive(true);
  EXPECT_EQ(laterCalls, 1);
  SetApplicationExceptionHandler(previous);
}

// The theme manager's end closes every handle, drops the notificators and leaves themes inactive;
// a theme change reaches nobody until the manager starts again. A child process runs it.
TEST(ThemeManagerEnd, ClosesTheHandlesAndHearsNoMoreChanges) {
  // The threadsafe style runs the child by starting the test binary again, so the child has no
  // state left from cases run before it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 0 on success or 1 to 4 naming the first stage that failed: before, ended,
  // deaf, again. std::_Exit skips destructors and atexit handlers, so tearing the child down
  // cannot change its exit code.
  EXPECT_EXIT(
      {
        test::EnsureApplication();
        auto* engine = static_cast<TBuiltInThemeEngine*>(GetThemeEngine());
        engine->SetActive(true);
        int calls = 0;
        TzbThemeChangedNotificator n;
        n.OnThemeChanged = [&] { ++calls; };
        const bool before = ThemeHandle(totButton) != 0 && ThemeHandle(totEdit) != 0 && ThemesActive() &&
                            engine->OpenHandleCount() >= 2 && ThemeNotificatorCount() >= 1;
        FinalizeThemeManager();
        const bool ended = engine->OpenHandleCount() == 0 && !ThemesActive() && !ThemesUsable(0) &&
                           ThemeHandle(totButton) == 0 && ThemeNotificatorCount() == 0;
        engine->SetActive(false);
        engine->SetActive(true);
        const bool deaf = calls == 0 && !ThemesActive();
        InitializeThemeManager();
        const bool again = ThemesActive() && ThemeHandle(totButton) != 0;
        std::_Exit(!before ? 1 : !ended ? 2 : !deaf ? 3 : !again ? 4 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(Painting, WithoutThemeLibraryNothingIsUsable) {
  // With no engine at all, no theme library is present: nothing is usable, every handle is 0 and
  // scheme detection answers 0.
  SetThemeEngine(nullptr);
  EXPECT_FALSE(ThemeLibraryPresent());
  EXPECT_FALSE(ThemesUsable(0));
  EXPECT_EQ(ThemeHandle(totToolBar), 0);
  // The XP style falls back to the Enhanced painter when there is no engine.
  manager->SetStyle(bmsXP);
  EXPECT_STREQ(manager->PainterClass().ClassName(), "TzbBarItemControlEnhancedPainter");
  EXPECT_EQ(DetectOffice11Scheme(), 0);
  // Installing an engine again switches the manager back to the XP painter on its own, without
  // another SetStyle.
  SetThemeEngine(std::make_unique<TBuiltInThemeEngine>());
  EXPECT_STREQ(manager->PainterClass().ClassName(), "TzbBarItemControlXPPainter");
}

// ---------------------------------------------------------------- look and feel

class Listener : public ILookAndFeelChangeListener {
 public:
  // An optional hook run inside each change notification, so a case can act while the master is
  // notifying.
  std::function<void()> OnChange;
  // Counts every MasterChanged call.
  int Changes = 0;
  void MasterChanged(TzxLookAndFeel&, TzxLookAndFeelValues) override {
    ++Changes;
    if (OnChange) OnChange();
  }
  void MasterDestroying(TzxLookAndFeel&) override {}
};

TEST_F(Painting, LookAndFeelInheritsFromTheRoot) {
  // A fresh look-and-feel object starts from the root's values: ultra flat without native style.
  TzxLookAndFeel lf;
  EXPECT_EQ(lf.Kind(), lfUltraFlat);
  EXPECT_FALSE(lf.NativeStyle());
  {
    // While this controller exists it sets the root's kind, and lf, having assigned nothing,
    // follows it.
    TzxLookAndFeelController controller;
    controller.SetKind(lfOffice11);
    EXPECT_EQ(lf.Kind(), lfOffice11);
  }
  // The last controller gone: the root returns to its defaults.
  EXPECT_EQ(GlobalLookAndFeel()->AssignedValues(), 0u);
  EXPECT_EQ(lf.Kind(), lfUltraFlat);

  int changes = 0;
  // Counts the changes reported for lf alone.
  lf.OnChanged = [&](TzxLookAndFeel&, TzxLookAndFeelValues) { ++changes; };
  lf.SetKind(lfUltraFlat);  // effectively the same: recorded, not reported
  // The kind is now recorded as assigned, although it equals the inherited value.
  EXPECT_EQ(lf.AssignedValues(), LookAndFeelBit(lfvKind));
  EXPECT_EQ(changes, 0);
  // A real change of the kind is reported.
  lf.SetKind(lfFlat);
  EXPECT_EQ(changes, 1);
  // Clearing the assigned values reports a change and makes lf inherit ultra flat from the root
  // again.
  lf.SetAssignedValues(0);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(lf.Kind(), lfUltraFlat);
}

TEST_F(Painting, ListenerRemovingItselfDoesNotSkipTheNext) {
  TzxLookAndFeel master;
  Listener a, b;
  master.AddChangeListener(&a);
  master.AddChangeListener(&b);
  // a removes itself from the master's list while being notified.
  a.OnChange = [&] { master.RemoveChangeListener(&a); };
  master.SetKind(lfStandard);
  // b is still notified once, so the removal did not shift the list past it.
  EXPECT_EQ(a.Changes, 1);
  EXPECT_EQ(b.Changes, 1);
  // b is removed before the listeners go out of scope; a has already removed itself.
  master.RemoveChangeListener(&b);
}

TEST_F(Painting, SystemColourChangeReachesLookAndFeelObjects) {
  TzxLookAndFeel lf;
  TzxLookAndFeelValues seen = 0;
  lf.OnChanged = [&](TzxLookAndFeel&, TzxLookAndFeelValues v) { seen |= v; };
  // A system colour change reaches an existing look-and-feel object as a change of the
  // native-style value only.
  SystemPaletteChanged();
  EXPECT_EQ(seen, LookAndFeelBit(lfvNativeStyle));
}

// A look-and-feel object made before the application object exists (a component of a global, or
// the first test of a programme) starts the listener of system colours; a colour change of the
// application made later must still refresh the Office 2003 colours and reach every look and feel.
// A child process runs it, so that no application exists at its start.
TEST(SystemColourListener, HearsTheApplicationsColourChangesWhenStartedBeforeTheApplication) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 1 if an application already existed, 2 if the later object heard no
  // native-style change, 3 if the dock colour did not take the new face colour, and 0 on success.
  // Themes are off inside it so that DockColor1 is the plain button face.
  EXPECT_EXIT(
      {
        const bool noApplicationYet = QCoreApplication::instance() == nullptr;
        auto early = std::make_unique<TzxLookAndFeel>(nullptr);
        test::EnsureApplication();
        static_cast<TBuiltInThemeEngine*>(GetThemeEngine())->SetActive(false);  // the classic colours
        TzxLookAndFeel later;
        TzxLookAndFeelValues seen = 0;
        later.OnChanged = [&](TzxLookAndFeel&, TzxLookAndFeelValues v) { seen |= v; };
        Office11ColorsAddRef();
        const QPalette saved = QApplication::palette();
        QApplication::setPalette(test::WithFaceColour(saved, QColor(0x30, 0x90, 0x50)));
        const bool heard = seen == LookAndFeelBit(lfvNativeStyle);
        const bool refreshed = Office11Colors().Office11DockColor1 == RGB(0x30, 0x90, 0x50);
        QApplication::setPalette(saved);
        Office11ColorsRelease();
        early.reset();
        std::_Exit(!noApplicationYet ? 1 : !heard ? 2 : !refreshed ? 3 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------- painted looks

class PaintedButtons : public Painting {
 protected:
  // The button, bar and link belong to the manager; the window and control are owned here and
  // replaced by the next Prepare.
  TzbBarButton* button = nullptr;
  TzbBar* bar = nullptr;
  std::unique_ptr<FakeBarWindow> window;
  std::unique_ptr<TzbBarItemControl> control;
  // The style is set first so the manager's painter is settled before any control is built; a
  // glyph sets image index 0. The 60 x 30 window must exist before the control, which takes both
  // the link and the window.
  void Prepare(TzbBarManagerStyle style, bool menu, bool glyph) {
    manager->SetStyle(style);
    bar = manager->Bars().Add();
    button = manager->CreateItem<TzbBarButton>();
    if (glyph) button->SetImageIndex(0);
    TzbBarItemLink* link = bar->ItemLinks().Add();
    link->SetItem(button);
    window = std::make_unique<FakeBarWindow>(*manager, menu, 60, 30);
    control = std::make_unique<TzbBarItemControl>(*link, *window);
  }
  // Reads a pixel from the fake window's image, the surface that the painter calls below draw on.
  TColor Px(int x, int y) { return FromQColor(window->Image().pixelColor(x, y)); }
};

TEST_F(PaintedButtons, StandardCheckedButtonShowsTheCheckerUnlessHot) {
  Prepare(bmsStandard, false, true);
  TzbButtonState s;
  // Down without Selected is a checked button that is not hot.
  s.Down = true;
  manager->PainterClass().DrawButton(*control, Rect(0, 0, 23, 22), s, false);
  // Two neighbouring pixels inside the face must differ, one face and one highlight in either
  // order, which is the checker pattern.
  const TColor a = Px(2, 2), b = Px(3, 2);
  EXPECT_NE(a, b);  // the checker pattern
  EXPECT_TRUE((a == ColorToRGB(clBtnFace) && b == ColorToRGB(clBtnHighlight)) ||
              (b == ColorToRGB(clBtnFace) && a == ColorToRGB(clBtnHighlight)));
  EXPECT_EQ(Px(0, 0), ColorToRGB(clBtnShadow));  // sunken edge
  EXPECT_EQ(Px(22, 21), ColorToRGB(clBtnHighlight));
  window->Clear();
  // Hot as well as down: the face is solid, and (0, 0) shows the sunken edge is kept.
  s.Selected = true;
  manager->PainterClass().DrawButton(*control, Rect(0, 0, 23, 22), s, false);
  EXPECT_EQ(Px(2, 2), ColorToRGB(clBtnFace));
  EXPECT_EQ(Px(3, 2), ColorToRGB(clBtnFace));
  EXPECT_EQ(Px(0, 0), ColorToRGB(clBtnShadow));
}

TEST_F(PaintedButtons, FlatHotButtonHasAHighlightFrameAndTheLightMix) {
  Prepare(bmsFlat, false, false);
  TzbButtonState s;
  s.Selected = true;
  // Hot: a highlight frame at the corner and brush 5 as the fill.
  manager->PainterClass().DrawButton(*control, Rect(0, 0, 23, 22), s, true);
  EXPECT_EQ(Px(0, 0), ColorToRGB(clHighlight));
  EXPECT_EQ(Px(5, 5), manager->BrushColor(5));
  window->Clear();
  // Hot and down fills with brush 4; down alone, after Selected is cleared, fills with brush 3.
  s.Down = true;
  manager->PainterClass().DrawButton(*control, Rect(0, 0, 23, 22), s, true);
  EXPECT_EQ(Px(5, 5), manager->BrushColor(4));
  window->Clear();
  s.Selected = false;
  manager->PainterClass().DrawButton(*control, Rect(0, 0, 23, 22), s, true);
  EXPECT_EQ(Px(5, 5), manager->BrushColor(3));
}

// The joined frame opens where the menu touches the item that opened it; the gap comes from the
// screen into the canvas of the owner bar window, or without one into that of the window painted.
TEST_F(Painting, TheFlatJoinedFrameOpensAtTheGapMovedIntoTheCanvas) {
  manager->SetStyle(bmsFlat);
  const auto& p = TzbBarItemControlFlatPainter::Instance();
  // The gap shows the light face colour, while the rest of the frame row uses brush 1.
  const TColor light = ColorToRGB(p.GetLightFaceBrush(*manager).Color), frame = manager->BrushColor(1);
  FakeBarWindow other(*manager, false, 60, 30);
  // The owner window and its client area coincide on the screen at (300, 400).
  other.WindowOnScreen = Rect(300, 400, 360, 430);
  other.ClientOnScreen = Rect(300, 400, 360, 430);
  const struct {
    const char* name;
    bool owner;
    TRect gap;     // on the screen
    int x, y;      // where it lies in the canvas
  } cases[] = {
      {"no owner, along the outer frame", false, Rect(110, 229, 130, 230), 10, 29},
      {"no owner, inside the client area", false, Rect(110, 227, 130, 228), 8, 25},
      {"the owner's client area", true, Rect(310, 429, 330, 430), 10, 29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh window per case, whose client area is inset by 2 pixels from the window on every
    // side.
    FakeBarWindow w(*manager, false, 60, 30);
    w.WindowOnScreen = Rect(100, 200, 160, 230);
    w.ClientOnScreen = Rect(102, 202, 158, 228);
    FakeBarWindow menu(*manager, true, 40, 40);
    menu.OwnerGapScreen = c.gap;
    if (c.owner) menu.OwnerBar = &other;
    w.Image().fill(Qt::white);
    p.DrawBarFrameWithOwner(w, w.Canvas(), &menu, nullptr, Rect(0, 0, 60, 30));
    // Pixels 5 and 19 into the 20-pixel gap are light, while those just before its start and just
    // after its end on the bottom row keep the frame colour.
    EXPECT_EQ(FromQColor(w.Image().pixelColor(c.x + 5, c.y)), light);
    EXPECT_EQ(FromQColor(w.Image().pixelColor(c.x + 19, c.y)), light);
    EXPECT_EQ(FromQColor(w.Image().pixelColor(c.x - 1, 29)), frame);
    EXPECT_EQ(FromQColor(w.Image().pixelColor(c.x + 20, 29)), frame);
  }
}

TEST_F(PaintedButtons, DisabledCaptionIsEmbossedInTheClassicLookAndGreyWhenFlat) {
  Prepare(bmsEnhanced, false, false);
  TColor first, second;
  // Disabled, not hot, not selected: the Enhanced painter gives the embossed pair of highlight and
  // shadow.
  manager->PainterClass().GetCaptionColors(*control, false, false, false, first, second);
  EXPECT_EQ(first, clBtnHighlight);
  EXPECT_EQ(second, clBtnShadow);
  const auto& flat = TzbBarItemControlFlatPainter::Instance();
  // The Flat painter with its own flat-selection flag gives grey text for both colours; these are
  // the system colour constants, not RGB values.
  flat.GetCaptionColors(*control, false, false, flat.UsesFlatSelection(), first, second);
  EXPECT_EQ(first, clGrayText);
  EXPECT_EQ(second, clGrayText);
}

TEST_F(PaintedButtons, XPHotButtonIsTheThemedToolbarButton) {
  Prepare(bmsXP, false, true);
  ASSERT_STREQ(manager->PainterClass().ClassName(), "TzbBarItemControlXPPainter");
  TzbButtonState s;
  s.Selected = true;
  // Hot, not down; the 22 x 22 rectangle is the XP button size from the manager case above.
  manager->PainterClass().DrawButton(*control, Rect(0, 0, 22, 22), s, false);
  EXPECT_EQ(Px(1, 0), RGB(206, 206, 195));          // the frame of the built-in style's hot button
  EXPECT_EQ(Px(0, 0), manager->ThemeBrushColor());  // its corners are left to the bar
}

TEST_F(PaintedButtons, MenuSeparatorIndents) {
  Prepare(bmsEnhanced, true, false);
  // The separator goes above the item rectangle starting at y = 12.
  manager->PainterClass().DrawMenuSeparator(*window, *control, 0, Rect(0, 12, 60, 30), window->Canvas());
  // 12 minus the Enhanced painter's separator height of 10 gives the top 2; the control records
  // this rectangle.
  EXPECT_EQ(control->SeparatorRect, Rect(0, 2, 60, 12));
  // Column 11 is still inside the 12-pixel indent, so it shows the face; the etched line starts at
  // column 12.
  EXPECT_EQ(Px(11, 6), ColorToRGB(clBtnFace));    // inside the 12-pixel indent
  EXPECT_EQ(Px(12, 6), ColorToRGB(clBtnShadow));  // the etched line
  window->Clear();
  TzbBarItemControlStandardPainter::Instance().DrawMenuSeparator(*window, *control, 0, Rect(0, 12, 60, 30),
                                                                 window->Canvas());
  // The Standard painter's indent is 2.
  EXPECT_EQ(Px(2, 6), ColorToRGB(clBtnShadow));
}

TEST_F(PaintedButtons, CheckedMenuItemWithoutImageShowsTheCheckSign) {
  Prepare(bmsEnhanced, true, false);
  // A checked item without image: a check sign must be drawn in the glyph area.
  manager->PainterClass().DrawMenuButton(*control, window->Canvas(), Rect(0, 0, 60, 20), false, true, true);
  int dark = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) dark += Px(x, y) == clBlack ? 1 : 0;
  EXPECT_GT(dark, 5);
}

TEST_F(PaintedButtons, MenuMeasuresTable) {
  Prepare(bmsEnhanced, true, false);
  int line = 19, drop = 0, expand = 0, glyphRef = 0;
  // line is read and may be adjusted; drop, expand and glyphRef are outputs. The base painter
  // leaves a line of 19 as it is.
  TzbBarItemControlPainter::Instance().CalcMenuMetrics(*window, line, drop, expand, glyphRef);
  EXPECT_EQ(drop, 13);
  EXPECT_EQ(expand, 14);  // "0" is 13 high: 14, 4 chevron lines (even)
  EXPECT_EQ(glyphRef, 19);
  line = 19;
  // The Flat painter raises the line to 20 and widens the drop area to 16.
  TzbBarItemControlFlatPainter::Instance().CalcMenuMetrics(*window, line, drop, expand, glyphRef);
  EXPECT_EQ(line, 20);
  EXPECT_EQ(drop, 16);
  EXPECT_EQ(glyphRef, 20);

  TRect start;
  int bottom = 0;
  // The base painter's items start inside a 2-pixel border, so on a 60 x 30 window the start
  // rectangle is empty in height and the items end at 28.
  TzbBarItemControlPainter::Instance().GetMenuItemsRect(*window, false, start, bottom);
  EXPECT_EQ(start, Rect(2, 2, 58, 2));  // the window is 60 x 30
  EXPECT_EQ(bottom, 28);
  // With the flag set, the bottom is unbounded: the int maximum.
  TzbBarItemControlPainter::Instance().GetMenuItemsRect(*window, true, start, bottom);
  EXPECT_EQ(bottom, std::numeric_limits<int>::max());
  // The XP painter's border is 1 pixel, so the items run from 1 to 29.
  TzbBarItemControlXPPainter::Instance().GetMenuItemsRect(*window, false, start, bottom);
  EXPECT_EQ(start, Rect(1, 1, 59, 1));
  EXPECT_EQ(bottom, 29);

  int w = 0, h = 0;
  // No content gives the minimum width of 100.
  TzbBarItemControlPainter::Instance().CalcMenuSize(*window, 0, 0, w, h);
  EXPECT_EQ(w, 100);  // an empty menu is 100 pixels wide
  // The base painter adds 6 in width and 4 in height; the XP painter adds 4 and 3.
  TzbBarItemControlPainter::Instance().CalcMenuSize(*window, 80, 40, w, h);
  EXPECT_EQ(w, 86);
  EXPECT_EQ(h, 44);
  TzbBarItemControlXPPainter::Instance().CalcMenuSize(*window, 80, 40, w, h);
  EXPECT_EQ(w, 84);
  EXPECT_EQ(h, 43);
}

// A button in a menu is the line height as the painter adjusts it (the classic look that stands in
// for the XP look adds nothing); a sub-item in a menu is as high as its painter says.
TEST_F(PaintedButtons, MenuEntriesTakeThePaintersLineHeight) {
  // The third row turns themes off, so the XP style is painted by the Enhanced painter, and its
  // button keeps a height of 20 where the themed XP button gets 21.
  const struct {
    TzbBarManagerStyle style;
    bool themes;
    const char* painter;
    int button, subItem;
  } table[] = {
      {bmsStandard, true, "TzbBarItemControlStandardPainter", 20, 20},
      {bmsEnhanced, true, "TzbBarItemControlEnhancedPainter", 20, 20},
      {bmsXP, false, "TzbBarItemControlEnhancedPainter", 20, 20},
      {bmsXP, true, "TzbBarItemControlXPPainter", 21, 20},
      {bmsFlat, true, "TzbBarItemControlFlatPainter", 22, 22},
      {bmsOffice11, true, "TzbBarItemControlOffice11Painter", 22, 22},
  };
  // One sub-item is created once and linked again in each iteration.
  auto* sub = manager->CreateItem<TzbBarSubItem>();
  for (const auto& t : table) {
    SCOPED_TRACE(t.painter);
    BuiltIn().SetActive(t.themes);
    // Builds a new window and control for this style; the button control below reuses the prepared
    // link.
    Prepare(t.style, true, false);
    ASSERT_STREQ(manager->PainterClass().ClassName(), t.painter);
    TzbBarButtonControl button(control->Link(), *window);
    EXPECT_EQ(button.GetHeight(), t.button);
    TzbBarItemLink* link = bar->ItemLinks().Add();
    link->SetItem(sub);
    TzbBarSubItemControl subControl(*link, *window);
    EXPECT_EQ(subControl.GetHeight(), t.subItem);
    EXPECT_EQ(subControl.GetHeight(), manager->PainterClass().GetSubItemHeight(subControl));
    // Destroys the control before the next Prepare replaces the window it refers to, since Prepare
    // assigns the window before the control.
    control.reset();
  }
}

// The XP look's separator band in a personalized menu: solid in the rarely used block's brush
// inside the block, the menu's own background before the block's first item.
TEST_F(PaintedButtons, XPMenuSeparatorBeforeARarelyUsedBlockShowsTheMenuBackground) {
  // Fills every background request with fuchsia, so band pixels that show the menu's own
  // background can be told apart from a solid fill.
  class MarkedWindow : public FakeBarWindow {
   public:
    using FakeBarWindow::FakeBarWindow;
    void PaintBackground(TCanvas& canvas, const TRect& r, bool) override {
      canvas.Brush = SolidBrush(clFuchsia);
      canvas.FillRect(r);
    }
  };
  manager->SetStyle(bmsXP);
  ASSERT_STREQ(manager->PainterClass().ClassName(), "TzbBarItemControlXPPainter");
  auto* sub = manager->CreateItem<TzbBarSubItem>();
  MarkedWindow menu(*manager, true, 80, 60);
  // The sub-item's links paint into this window instead of a menu of their own.
  sub->ItemLinks().SetExternalBarControl(&menu);
  // Detaches the window when the scope ends, also when an ASSERT returns early, so the links never
  // keep a pointer to a destroyed window.
  struct TDetach {
    TzbBarItemLinks& Links;
    ~TDetach() { Links.SetExternalBarControl(nullptr); }
  } detach{sub->ItemLinks()};
  TzbBarItemControl* controls[2] = {};
  for (int i = 0; i < 2; ++i) {
    TzbBarItemLink* link = sub->ItemLinks().Add();
    link->SetItem(manager->CreateItem<TzbBarButton>());
    // The control exists only after CreateControl; the assert stops the case before it
    // dereferences a null control.
    link->CreateControl();
    ASSERT_NE(link->Control(), nullptr);
    // Items 20 high at a pitch of 26 leave a 6-pixel band above the second item, the XP menu
    // separator height, from 28 to 34.
    link->ItemRect = Rect(0, 8 + 26 * i, 80, 28 + 26 * i);
    controls[i] = link->Control();
  }
  const struct {
    bool firstNonRecent, secondNonRecent;
    bool menuBackground;  // the band shows the menu's background, not a solid fill
  } table[] = {
      {false, true, true},   // the second item begins the rarely used block
      {true, true, false},   // inside the block
      {false, false, true},  // a frequently used item
  };
  for (const auto& t : table) {
    SCOPED_TRACE(testing::Message() << t.firstNonRecent << t.secondNonRecent);
    menu.Clear();
    controls[0]->NonRecent = t.firstNonRecent;
    controls[1]->NonRecent = t.secondNonRecent;
    const TRect r = controls[1]->Link().ItemRect;
    // Draws the separator of the second item, which lies in the band above it.
    manager->PainterClass().DrawMenuSeparator(menu, *controls[1], 0, r, menu.Canvas());
    int marked = 0;
    // Scans exactly the separator band above r.Top and counts fuchsia pixels.
    for (int y = r.Top - manager->PainterClass().GetMenuSeparatorHeight(); y < r.Top; ++y)
      for (int x = r.Left; x < r.Right; ++x) marked += menu.Image().pixelColor(x, y) == ToQColor(clFuchsia) ? 1 : 0;
    EXPECT_EQ(marked > 0, t.menuBackground);
  }
}

TEST_F(PaintedButtons, SubItemOnAToolbarIsAsHighAsAButton) {
  manager->SetStyle(bmsEnhanced);
  TzbBar* b = manager->Bars().Add();
  auto* sub = manager->CreateItem<TzbBarSubItem>();
  sub->SetImageIndex(0);
  TzbBarItemLink* link = b->ItemLinks().Add();
  link->SetItem(sub);
  FakeBarWindow w(*manager, false, 80, 30);
  w.BarOf = b;
  TzbBarItemControl c(*link, w);
  // On a toolbar the sub-item is exactly as high as a button.
  EXPECT_EQ(TzbBarItemControlPainter::Instance().GetSubItemHeight(c), manager->ButtonHeight());
  sub->SetShowCaption(false);
  // Glyph only, not on the main-menu bar: the button extent plus half the item height for the arrow.
  EXPECT_EQ(TzbBarItemControlPainter::Instance().GetSubItemWidth(c), manager->ButtonWidth() + w.ItemHeight() / 2);
  b->SetIsMainMenu(true);
  // On the main-menu bar no arrow is added, so the width is the button width alone.
  EXPECT_EQ(TzbBarItemControlPainter::Instance().GetSubItemWidth(c), manager->ButtonWidth());
  // The text indent is 8 for the Flat painter and 5 for the base painter.
  EXPECT_EQ(TzbBarItemControlFlatPainter::Instance().GetSubItemTextIndent(c), 8);
  EXPECT_EQ(TzbBarItemControlPainter::Instance().GetSubItemTextIndent(c), 5);
}

TEST_F(PaintedButtons, FloatingCaptionWithCloseButton) {
  Prepare(bmsStandard, false, false);
  // The close button is drawn only for a bar that allows closing, and the window must know its bar
  // for that.
  bar->AllowClose = true;
  window->BarOf = bar;
  const TRect caption = Rect(0, 0, 60, 15);
  manager->PainterClass().DrawFloatingCaption(*window, window->Canvas(), window->CurrentBrush(), caption);
  // The caption is 15 rows high, so row 15 already belongs to the face below it.
  EXPECT_EQ(Px(2, 0), ColorToRGB(clActiveCaption));   // the caption area (no text: the bar has none)
  EXPECT_EQ(Px(45, 0), ColorToRGB(clActiveCaption));  // the close button's frame
  EXPECT_EQ(Px(10, 15), ColorToRGB(clBtnFace));       // the row below the caption
  // The close button's centre differs from the caption colour.
  EXPECT_NE(Px(52, 7), ColorToRGB(clActiveCaption));  // the close button itself
}

TEST_F(PaintedButtons, BarFontIsNeverSmallerThanElevenPixels) {
  Prepare(bmsStandard, false, false);
  manager->Font = QFont("Tahoma");
  manager->Font.setPixelSize(9);
  // Unscaled, the manager's own 9-pixel font is used as it is.
  manager->Scaled = false;
  EXPECT_EQ(manager->BarFont().pixelSize(), 9);
  // Scaled with an 8-pixel application font, the size is raised to the 11-pixel minimum while the
  // manager's family is kept.
  manager->Scaled = true;
  QFont small = QApplication::font();
  small.setPixelSize(8);
  const QFont saved = QApplication::font();
  QApplication::setFont(small);
  EXPECT_EQ(manager->BarFont().pixelSize(), 11);
  EXPECT_EQ(manager->BarFont().family(), manager->Font.family());
  // The application font is global, so it is restored.
  QApplication::setFont(saved);
}

TEST_F(PaintedButtons, EnhancedQuickButtonHasTheDownTriangleAndChevronsOnlyWhenLinksAreHidden) {
  Prepare(bmsEnhanced, false, false);
  const auto& p = manager->PainterClass();
  // On a top dock the quick button is the right 11 columns across the full 30-pixel height.
  const TRect quick = p.GetQuickButtonRect(*window);
  EXPECT_EQ(quick, Rect(49, 0, 60, 30));  // 11 pixels wide across the whole height
  window->Clear();
  p.DrawQuickButton(*window, window->Canvas(), window->CurrentBrush(), quick);
  // The triangle: 5 wide at (left + 3, bottom - 7).
  for (int x = 52; x <= 56; ++x) EXPECT_EQ(Px(x, 23), clBlack) << x;
  // The tip of the 5-wide triangle is two rows lower at x = 54, so it has three rows.
  EXPECT_EQ(Px(54, 25), clBlack);
  // Without hidden links no chevrons are drawn, and that spot stays face coloured.
  EXPECT_EQ(Px(51, 5), ColorToRGB(clBtnFace));  // no chevrons
  // With hidden links the chevrons are drawn as well.
  window->HiddenLinks = true;
  p.DrawQuickButton(*window, window->Canvas(), window->CurrentBrush(), quick);
  EXPECT_EQ(Px(51, 4), clBlack);  // the first chevron starts at (left + 2, 4)
  // The Standard painter's rectangle is the top-right 11 x 9 pixels.
  EXPECT_EQ(TzbBarItemControlStandardPainter::Instance().GetQuickButtonRect(*window), Rect(49, 0, 60, 9));
  // On a left dock the rectangle becomes the bottom 11 rows across the full width.
  window->Docking = dsLeft;
  EXPECT_EQ(p.GetQuickButtonRect(*window), Rect(0, 19, 60, 30));
}

TEST_F(PaintedButtons, BarBordersAndGrips) {
  Prepare(bmsStandard, false, false);
  const TRect r = Rect(0, 0, 60, 30);
  // The Standard border is raised: highlight at the top-left, shadow at the bottom-right.
  TzbBarItemControlStandardPainter::Instance().DrawBarBorder(*window, window->Canvas(), window->CurrentBrush(), r);
  EXPECT_EQ(Px(0, 0), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(Px(59, 29), ColorToRGB(clBtnShadow));
  // Two raised grip bars from x = 2 + 2 and x = 7, the extra highlight pixel at the lower left.
  EXPECT_EQ(Px(4, 5), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(Px(6, 5), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Px(7, 5), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(Px(4, 27), ColorToRGB(clBtnHighlight));
  window->Clear();
  TzbBarItemControlEnhancedPainter::Instance().DrawBarBorder(*window, window->Canvas(), window->CurrentBrush(), r);
  // The Enhanced painter draws a single grip bar starting at x = 3.
  EXPECT_EQ(Px(3, 5), ColorToRGB(clBtnHighlight));  // one grip bar, 1 pixel after the border
  EXPECT_EQ(Px(5, 5), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Px(3, 2), ColorToRGB(clBtnFace));  // 1 pixel shorter at the ends
  window->Clear();
  manager->SetStyle(bmsFlat);
  TzbBarItemControlFlatPainter::Instance().DrawBarBorder(*window, window->Canvas(), window->CurrentBrush(), r);
  EXPECT_EQ(Px(3, 5), ColorToRGB(clBtnShadow));  // striped grip: even rows shadow
  // Odd rows of the striped grip show the window's current brush, or the face when that brush is
  // the face.
  EXPECT_EQ(Px(3, 6), window->CurrentBrush().Color == clBtnFace ? ColorToRGB(clBtnFace) : window->CurrentBrush().Color);
}

TEST_F(Painting, XPDockRowsGetHighlightAndShadowLines) {
  const auto& xp = TzbBarItemControlXPPainter::Instance();
  // The flag of each row says whether it gets the highlight and shadow lines.
  const std::vector<TzbDockRow> rows = {{Rect(0, 0, 100, 26), true}, {Rect(0, 26, 100, 52), true}};
  const QImage top = xp.RenderDockBackground(100, 52, dsTop, rows);
  auto px = [](const QImage& i, int x, int y) { return FromQColor(i.pixelColor(x, y)); };
  // Between rows the upper row ends in a shadow and the next begins with a highlight; the first
  // row of a top dock has no highlight line and its last row no shadow line.
  EXPECT_NE(px(top, 50, 0), ColorToRGB(clBtnHighlight));  // row 0 of a top dock: no highlight
  EXPECT_EQ(px(top, 50, 25), ColorToRGB(clBtnShadow));
  EXPECT_EQ(px(top, 50, 26), ColorToRGB(clBtnHighlight));
  EXPECT_NE(px(top, 50, 51), ColorToRGB(clBtnShadow));  // the last row of a top dock: no shadow
  // A row without the flag gets no lines at all.
  const QImage borderless = xp.RenderDockBackground(100, 26, dsBottom, {{Rect(0, 0, 100, 26), false}});
  EXPECT_NE(px(borderless, 50, 0), ColorToRGB(clBtnHighlight));
  // On a left dock rows run as columns: no highlight in the first column, but the last row keeps
  // its shadow at x = 25.
  const QImage left = xp.RenderDockBackground(52, 100, dsLeft, {{Rect(0, 0, 26, 100), true}});
  EXPECT_NE(px(left, 0, 50), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(px(left, 25, 50), ColorToRGB(clBtnShadow));  // the last row of a left dock keeps it
}

TEST_F(PaintedButtons, MenuBackgroundAndExpandButton) {
  Prepare(bmsEnhanced, true, false);
  // The last argument marks the expand button at (0, 10, 60, 24) as hot.
  manager->PainterClass().DrawMenuBackground(*window, window->Canvas(), Rect(0, 0, 60, 10), Rect(0, 10, 60, 24), true);
  EXPECT_EQ(Px(0, 10), ColorToRGB(clBtnHighlight));  // a hot expand button is raised
  int chevron = 0;
  // Counts black chevron pixels inside the expand button's border.
  for (int y = 11; y < 23; ++y)
    for (int x = 1; x < 59; ++x) chevron += Px(x, y) == clBlack ? 1 : 0;
  EXPECT_GT(chevron, 6);
  manager->SetStyle(bmsFlat);
  window->Clear();
  manager->PainterClass().DrawMenuBackground(*window, window->Canvas(), Rect(0, 0, 60, 10), Rect(0, 10, 60, 24), true);
  // The Flat look frames the hot expand button in the highlight colour and fills it with brush 5.
  EXPECT_EQ(Px(0, 10), ColorToRGB(clHighlight));
  EXPECT_EQ(Px(5, 12), manager->BrushColor(5));
}

TEST_F(Painting, BackgroundBitmapChangesRebuildTheLook) {
  const int before = manager->StyleChangeCount;
  // Setting an empty bar background over an empty one does not change the style.
  manager->Backgrounds().SetBar(QImage());  // nothing to nothing: no rebuild
  EXPECT_EQ(manager->StyleChangeCount, before);
  QImage tile(8, 8, QImage::Format_RGB32);
  tile.fill(Qt::red);
  // A real change of the bar background rebuilds the look once.
  manager->Backgrounds().SetBar(tile);
  EXPECT_EQ(manager->StyleChangeCount, before + 1);
  // Setting the sub-menu background leaves the style change count unchanged here.
  manager->Backgrounds().SetSubMenu(tile);
  EXPECT_EQ(manager->StyleChangeCount, before + 1);
  manager->Backgrounds().SetBar(QImage());
  EXPECT_EQ(manager->StyleChangeCount, before + 2);
}

TEST_F(PaintedButtons, ProgressBarsFillTheirShareAndSurviveAnEmptyRange) {
  Prepare(bmsStandard, false, false);
  const auto& p = TzbBarItemControlPainter::Instance();
  const TColor face = ColorToRGB(clBtnFace);
  // 25 % of 40 pixels is 10, so columns 0 to 9 are red and column 10 shows the face.
  p.DrawProgressBar(*control, window->Canvas(), Rect(0, 0, 40, 12), clRed, 0, true, 25, 0, 100);
  EXPECT_EQ(Px(9, 5), clRed);
  EXPECT_EQ(Px(10, 5), face);
  // Blocks of 2/3 of the thickness (8) with 2-pixel gaps.
  window->Clear();
  // Two thirds of the 12-pixel thickness is 8: red in columns 0 to 7, a gap at 8 and 9, the next
  // block from 10.
  p.DrawProgressBar(*control, window->Canvas(), Rect(0, 0, 40, 12), clRed, 0, false, 100, 0, 100);
  EXPECT_EQ(Px(7, 5), clRed);
  EXPECT_EQ(Px(8, 5), face);
  EXPECT_EQ(Px(10, 5), clRed);
  // Min equal to Max fills nothing; a position beyond the range fills everything.
  window->Clear();
  // With min equal to max nothing is filled and no division by an empty range happens.
  p.DrawProgressBar(*control, window->Canvas(), Rect(0, 0, 40, 12), clRed, 0, true, 5, 5, 5);
  EXPECT_EQ(Px(0, 5), face);
  // A position five times the maximum fills the whole bar, down to the bottom row.
  p.DrawProgressBar(*control, window->Canvas(), Rect(0, 0, 40, 12), clRed, 2, true, 500, 0, 100);
  EXPECT_EQ(Px(5, 11), clRed);
  EXPECT_EQ(TzbBarItemControlXPPainter::Instance().GetProgressColor(), RGB(49, 211, 49));
}

TEST_F(PaintedButtons, TextButtonsAndListBorders) {
  Prepare(bmsStandard, false, false);
  // A button with an empty caption: only its frame lines are checked.
  TzbBarItemControlPainter::Instance().DrawTextButton(window->Canvas(), false, QString(), Rect(0, 0, 20, 20));
  // The outer right edge is black and the inner one shadow; at the left, column 0 is face and
  // column 1 highlight.
  EXPECT_EQ(Px(19, 10), clBlack);  // the outer bottom-right lines
  EXPECT_EQ(Px(0, 10), ColorToRGB(clBtnFace));
  EXPECT_EQ(Px(1, 10), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(Px(18, 10), ColorToRGB(clBtnShadow));
  // Row 1 at the inner right edge is still face; the shadow line starts at row 2.
  EXPECT_EQ(Px(18, 1), ColorToRGB(clBtnFace));  // the inner top-right corner pixel
  EXPECT_EQ(Px(18, 2), ColorToRGB(clBtnShadow));
  window->Clear();
  // The Flat list border is shadow outside, with the window colour just inside.
  TzbBarItemControlFlatPainter::Instance().DrawDropDownListBorder(window->Canvas(), Rect(0, 0, 20, 20));
  EXPECT_EQ(Px(0, 0), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Px(1, 1), ColorToRGB(clWindow));
}

// A text button's caption has the button face (opaque) or nothing (the themed XP button) behind it,
// never the brush the canvas held; that brush is the canvas's again afterwards.
TEST_F(PaintedButtons, TheCaptionOfATextButtonIgnoresTheCanvasBrush) {
  Prepare(bmsXP, false, false);
  // The XP painter is cast to the base pointer so that both entries of the initializer list have
  // the same type.
  for (const TzbBarItemControlPainter* p : {&TzbBarItemControlPainter::Instance(),
                                            static_cast<const TzbBarItemControlPainter*>(
                                                &TzbBarItemControlXPPainter::Instance())}) {
    window->Clear();
    // A red brush is set before the call, so any pixel painted with it would show up as red.
    window->Canvas().Brush = SolidBrush(clRed);
    p->DrawTextButton(window->Canvas(), false, QStringLiteral("Heute"), Rect(0, 0, 60, 20));
    int red = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 60; ++x) red += Px(x, y) == clRed;
    EXPECT_EQ(red, 0);
    // The canvas brush is red and solid again after the call.
    EXPECT_EQ(window->Canvas().Brush.Color, clRed);
    EXPECT_EQ(window->Canvas().Brush.Style, bsSolid);
  }
}

TEST_F(PaintedButtons, QuickCustomizationEntries) {
  Prepare(bmsFlat, true, false);
  const auto& flat = TzbBarItemControlFlatPainter::Instance();
  TRect r = Rect(0, 0, 60, 20);
  int cellRight = 0;
  // The Flat painter shrinks the cell by 1 pixel on each side and reports its right edge at 20.
  flat.DrawQuickCheckCell(*control, window->Canvas(), false, cellRight, r);
  EXPECT_EQ(r, Rect(1, 1, 19, 19));
  EXPECT_EQ(cellRight, 20);
  // The highlighted frame is in the highlight colour at the top edge, and the inside is filled
  // with brush 5.
  flat.DrawQuickItemFrame(*control, window->Canvas(), true, Rect(0, 0, 20, 20), Rect(0, 0, 60, 20));
  EXPECT_EQ(Px(30, 0), ColorToRGB(clHighlight));
  EXPECT_EQ(Px(21, 5), manager->BrushColor(5));
  TRect plain = Rect(0, 0, 60, 20);
  // The base painter leaves the 20 x 20 cell as it is.
  TzbBarItemControlPainter::Instance().DrawQuickCheckCell(*control, window->Canvas(), false, cellRight, plain);
  EXPECT_EQ(plain, Rect(0, 0, 20, 20));
  EXPECT_EQ(cellRight, 20);
  // The XP painter opens the quick window left-aligned; the Enhanced one does not.
  EXPECT_TRUE(TzbBarItemControlXPPainter::Instance().OpensQuickWindowLeftAligned());
  EXPECT_FALSE(TzbBarItemControlEnhancedPainter::Instance().OpensQuickWindowLeftAligned());
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// The bounding box of the pixels of an image that differ from its top-left pixel.
QRect InkOf(const QImage& image) {
  // The top-left pixel is taken as the background; any other colour counts as ink.
  const QRgb background = image.pixel(0, 0);
  // Starts as an empty QRect, so a uniform image gives an empty box.
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) ink |= QRect(x, y, 1, 1);
  // Every pixel is visited, so the cost grows with width times height.
  return ink;
}

TEST(PaintedCaptions, AVerticalCaptionRunsDownwardsCentredAcrossWithItsAcceleratorUnderlined) {
  // Not a fixture: a local BarsFixture supplies the manager.
  test::BarsFixture f;
  f.manager->SetStyle(bmsEnhanced);
  auto* button = f.manager->CreateItem<TzbBarButton>();
  TzbBar* bar = f.manager->Bars().Add();
  bar->ItemLinks().Add()->SetItem(button);
  test::FakeBarWindow w(*f.manager, false, 40, 120);
  TzbBarItemControl c(*button->GetLink(0), w);
  // A fixed family and pixel size keep the ink measurements below comparable between runs.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  const TzbBarItemControlPainter& p = f.manager->PainterClass();
  // Clears the window's image to white, sets the font, draws one caption and returns the bounding
  // box of its ink.
  auto draw = [&](const QString& text, bool vertical, const TRect& r) {
    w.Canvas().Painter().fillRect(0, 0, 40, 120, Qt::white);
    w.Canvas().Font.Font = font;
    // The eighth argument is the vertical flag; the other flags are the same in every call.
    p.DrawCaption(c, w.Canvas(), text, r, 1, true, false, vertical, false, true);
    return InkOf(w.Image());
  };
  const QRect vertical = draw(QStringLiteral("&Datei"), true, Rect(0, 0, 40, 120));
  ASSERT_FALSE(vertical.isEmpty());
  // Vertical text is more than twice as tall as it is wide.
  EXPECT_GT(vertical.height(), 2 * vertical.width());
  // The ink's centre lies within 2 pixels of the rectangle's middle across and within 3 along.
  EXPECT_LE(std::abs((vertical.left() + vertical.right()) / 2 - 20), 2);  // centred across
  EXPECT_LE(std::abs((vertical.top() + vertical.bottom()) / 2 - 60), 3);  // centred along
  // The underline of "D" is a line along the text beside the glyphs: without the '&' the ink is
  // narrower by it.
  const QRect plain = draw(QStringLiteral("Datei"), true, Rect(0, 0, 40, 120));
  // Without the '&' the length along the text is about the same, within 1 pixel.
  EXPECT_LE(std::abs(plain.height() - vertical.height()), 1);
  // The underline lies beside the glyphs, so the ink without it is narrower.
  EXPECT_LT(plain.width(), vertical.width());
  // Not vertical: the same text lies across.
  const QRect across = draw(QStringLiteral("Datei"), false, Rect(0, 0, 40, 120));
  // Drawn horizontally, the same text is wider than it is tall.
  EXPECT_GT(across.width(), across.height());
}

}  // namespace
}  // namespace zyn
