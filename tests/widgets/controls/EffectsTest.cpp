/*
 * Exercises the bitmap effect helpers: gradient colour tables, per-pixel operations on a rectangle
 * of a QImage, blending of two images, the effect object that chains these with an optional alpha
 * blend into a target image, and the fill objects that paint a canvas by brush, bitmap or
 * gradient. Setters on the fill and effect objects report through OnChange, and several tests
 * count those calls to pin which changes notify and how often. Assign is checked to copy every
 * value, nested gradient and alpha blend included, with a single notification.
 */
#include "TestSupport.h"
#include "widgets/controls/ZCLBitmapEffect.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

using namespace zyn::test;

// Black to white over three colours puts 0x80 in each channel of the middle entry; the description
// names the direction, the count and the two-colour mode.
TEST(Gradient, TwoColorTableAndKeyList) {
  TZCLGradient g;
  g.SetColor(clBlack);
  g.SetEndColor(clWhite);
  g.SetColorCount(3);
  ASSERT_EQ(g.Table().size(), 3u);
  EXPECT_EQ(g.Table()[1], 0x808080);
  EXPECT_EQ(g.GetDescription(), QStringLiteral("vertical, Col: 3, 2 col mode"));
  // Leaving two-colour mode makes the table come from the colour list, which is still empty here.
  g.SetTwoColors(false);
  EXPECT_TRUE(g.Table().empty());  // fewer than two keys paint nothing
  g.SetColorCount(8);
  g.SetColorList({clRed, clLime, clBlue});
  // Two segments of 8 / 3 = 2 colours; the second leaves out its first.
  EXPECT_EQ(g.Table(), (std::vector<TColor>{clRed, clLime, clBlue}));
}

TEST(Effects, PixelOperations) {
  EnsureApp();
  // Four distinct pixels, so every operation below can be checked against a known source value;
  // each operation works on its own copy of img.
  QImage img(2, 2, QImage::Format_RGB32);
  img.setPixel(0, 0, qRgb(255, 0, 0));
  img.setPixel(1, 0, qRgb(255, 255, 255));
  img.setPixel(0, 1, qRgb(10, 20, 30));
  img.setPixel(1, 1, qRgb(250, 5, 128));
  QImage gray = img;
  GrayScale(gray, Rect(0, 0, 2, 2));
  // Pure red becomes grey 76 in all channels, and white comes out at 254 rather than 255, which
  // pins the conversion's rounding.
  EXPECT_EQ(qRed(gray.pixel(0, 0)), 76);
  EXPECT_EQ(qBlue(gray.pixel(0, 0)), 76);
  EXPECT_EQ(qRed(gray.pixel(1, 0)), 254);
  QImage inv = img;
  Invert(inv, Rect(0, 0, 2, 2));
  // Inverting subtracts each channel from 255: (10, 20, 30) becomes (245, 235, 225); the mask
  // keeps the alpha byte out of the comparison.
  EXPECT_EQ(inv.pixel(0, 1) & 0xFFFFFF, qRgb(245, 235, 225) & 0xFFFFFF);
  QImage bright = img;
  Brightness(bright, Rect(0, 0, 2, 2), 10);
  // Adding 10 clamps at the top: 250 + 10 stops at 255, while 5 and 128 become 15 and 138.
  EXPECT_EQ(bright.pixel(1, 1) & 0xFFFFFF, qRgb(255, 15, 138) & 0xFFFFFF);
  QImage flipped = img;
  FlipVertical(flipped, Rect(0, 0, 2, 2));
  // A vertical flip swaps the rows, so the new top-left is the old bottom-left.
  EXPECT_EQ(flipped.pixel(0, 0), img.pixel(0, 1));
  // The horizontal flip runs on the already flipped image, so the two together bring the old
  // bottom-right pixel to the top-left.
  FlipHorizontal(flipped, Rect(0, 0, 2, 2));
  EXPECT_EQ(flipped.pixel(0, 0), img.pixel(1, 1));
}

TEST(Effects, BlendChecksFormatsAndMixes) {
  QImage a(1, 1, QImage::Format_RGB32), b(1, 1, QImage::Format_RGB32), t(1, 1, QImage::Format_RGB32);
  a.fill(QColor(200, 100, 0));
  b.fill(QColor(0, 100, 200));
  // At weight 0.5 each channel is the mean of the two sources: (200 + 0) / 2, (100 + 100) / 2 and
  // (0 + 200) / 2 give 100 each.
  Blend(a, b, t, 0.5);
  EXPECT_EQ(t.pixel(0, 0) & 0xFFFFFF, qRgb(100, 100, 100) & 0xFFFFFF);
  QImage mono(1, 1, QImage::Format_Mono);
  // A one-bit source is refused before any mixing; FAIL is reached only if Blend returns normally,
  // and the message names the second source.
  try {
    Blend(a, mono, t, 0.5);
    FAIL();
  } catch (const EZCLWrongPixelFormat& e) {
    EXPECT_STREQ(e.what(), "Wrong PixelFormat in Source 2 bitmap!");
  }
}

TEST(Effects, EffectObjectAppliesInOrderAndDescribes) {
  EnsureApp();
  TZCLBitmapEffectObject fx;
  // A new effect object has nothing switched on, so it is inactive and describes itself as
  // disabled.
  EXPECT_FALSE(fx.IsActive());
  EXPECT_EQ(fx.GetDescription(), QStringLiteral("{Disabled}"));
  // Flag 3 appears as INV and a non-zero brightness as B, in that order in the description.
  fx.SetFlag(3, true);
  fx.SetBrightness(-20);
  EXPECT_TRUE(fx.IsActive());
  EXPECT_EQ(fx.GetDescription(), QStringLiteral("{INV,B}"));
  QImage source(4, 4, QImage::Format_RGB32);
  source.fill(QColor(10, 10, 10));
  QImage target;
  // Rect takes left, top, right and bottom, so (1, 1, 3, 3) cuts a 2 x 2 region and the target is
  // sized to it.
  fx.ApplyEffects(source, Rect(1, 1, 3, 3), target);
  EXPECT_EQ(target.size(), QSize(2, 2));
  EXPECT_EQ(qRed(target.pixel(0, 0)), 225);  // inverted to 245, then 20 darker
  // Giving the alpha blend's fill a solid black brush switches the blend on; its strength, never
  // set here, shows as 0.600.
  fx.AlphaBlend().FillObject().SetStyle(sfBrush);
  fx.AlphaBlend().FillObject().SetBrush(TBrush{clBlack, bsSolid, QImage()});
  EXPECT_EQ(fx.AlphaBlend().GetDescription(), QStringLiteral("{Enabled (brush), strength: 0.600}"));
  // The blend runs after invert and brightness, on their result of 225.
  fx.ApplyEffects(source, Rect(1, 1, 3, 3), target);
  EXPECT_EQ(qRed(target.pixel(0, 0)), 135);  // 0 + round(0.6 * 225)
}

TEST(Effects, FillObjectStyles) {
  EnsureApp();
  QImage img(10, 10, QImage::Format_RGB32);
  img.fill(Qt::white);
  TZCLFillObject fill;
  {
    // The canvas lives in its own block so it is destroyed before the image's pixels are read.
    TCanvas c(&img);
    EXPECT_FALSE(fill.FillCanvas(c, Rect(0, 0, 10, 10), clRed));
    fill.SetStyle(sfBitmap);
    EXPECT_FALSE(fill.FillCanvas(c, Rect(0, 0, 10, 10), clRed));  // empty bitmap: background only
  }
  // The background colour passed to FillCanvas has covered the rectangle.
  EXPECT_EQ(FromQColor(img.pixelColor(5, 5)), clRed);
  QImage blue(3, 3, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  fill.SetBitmap(blue);
  // Untiled and aligned to the bottom right, the 3 x 3 bitmap covers pixels 7 to 9 of the 10 x 10
  // rectangle in both directions; the rest gets the lime background, and FillCanvas reports true
  // because a bitmap was drawn.
  fill.SetTileMode(tmNone);
  fill.SetAlignment(agBottomRight);
  {
    TCanvas c(&img);
    EXPECT_TRUE(fill.FillCanvas(c, Rect(0, 0, 10, 10), clLime));
  }
  EXPECT_EQ(FromQColor(img.pixelColor(9, 9)), clBlue);
  // Pixel (6, 6) lies just outside the bitmap's corner.
  EXPECT_EQ(FromQColor(img.pixelColor(6, 6)), clLime);
}

TEST(Effects, ShapeFillIsTheBaseOfTheFillObject) {
  TZCLShapeFill shape;
  // A shape fill starts as a tiled brush, while the fill object built on it starts with style
  // sfNone and reads as disabled.
  EXPECT_EQ(shape.Style(), sfBrush);
  EXPECT_EQ(shape.TileMode(), tmTile);
  EXPECT_EQ(shape.GetDescription(), QStringLiteral("{Brush}"));
  TZCLFillObject fill;
  EXPECT_EQ(fill.Style(), sfNone);
  EXPECT_EQ(fill.GetDescription(), QStringLiteral("{Disabled}"));
  // The fill object is used through a shape-fill reference, yet its own OnChange still hears the
  // gradient.
  TZCLShapeFill& base = fill;
  int changes = 0;
  fill.OnChange = [&](QObject*) { ++changes; };
  base.Gradient().SetColorCount(4);  // the gradient's changes reach the owner
  EXPECT_EQ(changes, 1);
  // A new bitmap and a new brush are changes; the offsets only while an untiled bitmap shows.
  fill.SetBitmap(QImage(2, 2, QImage::Format_RGB32));
  EXPECT_EQ(changes, 2);
  fill.SetBrush(TBrush{clRed, bsSolid, QImage()});
  EXPECT_EQ(changes, 3);
  fill.SetBrush(TBrush{clRed, bsSolid, QImage()});  // the same brush again: no change
  EXPECT_EQ(changes, 3);
  fill.SetBrush(TBrush{clRed, bsCross, QImage()});
  EXPECT_EQ(changes, 4);
  // Resetting to 3 makes any notification from the two offsets visible; they are stored anyway, as
  // OffsetY shows.
  changes = 3;
  fill.SetOffsetX(4);
  fill.SetOffsetY(5);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(fill.OffsetY(), 5);
  fill.SetStyle(sfBitmap);
  fill.SetTileMode(tmNone);
  // Now an untiled bitmap shows: each new offset reports once and repeating Y = 6 reports nothing,
  // giving 2.
  changes = 0;
  fill.SetOffsetX(6);
  fill.SetOffsetY(6);
  fill.SetOffsetY(6);
  EXPECT_EQ(changes, 2);
}

// Assign copies every value of a fill and of an effect object and tells the owner once, also
// when the copy reaches the gradient and the alpha blend inside.
TEST(Effects, AssignCopiesAllValuesAndTellsOnce) {
  EnsureApp();
  TZCLFillObject source;
  source.SetStyle(sfBitmap);
  source.SetTileMode(tmNone);
  source.SetAlignment(agBottomRight);
  source.SetOptions(foQuickDraw);
  source.SetBrush(TBrush{clRed, bsCross, QImage()});
  source.SetOffsetX(3);
  source.SetOffsetY(-2);
  QImage blue(3, 3, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  source.SetBitmap(blue);
  source.Gradient().SetColorCount(5);
  source.Gradient().SetStyle(gstElliptic);

  TZCLFillObject fill;
  int changes = 0;
  fill.OnChange = [&](QObject*) { ++changes; };
  fill.Assign(source);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(fill.Style(), sfBitmap);
  EXPECT_EQ(fill.TileMode(), tmNone);
  EXPECT_EQ(fill.Alignment(), agBottomRight);
  EXPECT_EQ(fill.Options(), unsigned(foQuickDraw));
  EXPECT_EQ(fill.Brush().Color, clRed);
  EXPECT_EQ(fill.Brush().Style, bsCross);
  EXPECT_EQ(fill.OffsetX(), 3);
  EXPECT_EQ(fill.OffsetY(), -2);
  EXPECT_EQ(fill.Bitmap(), blue);
  EXPECT_EQ(fill.Gradient().ColorCount(), 5);
  EXPECT_EQ(fill.Gradient().Style(), gstElliptic);
  // The copied colour count of 5 also rebuilds the table to five entries.
  EXPECT_EQ(fill.Gradient().Table().size(), 5u);
  fill.Assign(fill);  // onto itself: nothing happens
  EXPECT_EQ(changes, 1);
  // Inside a bracket of the caller the bracket's end tells.
  fill.BeginUpdate();
  // A default fill restores sfNone, as checked after EndUpdate.
  fill.Assign(TZCLFillObject());
  EXPECT_EQ(changes, 1);
  fill.EndUpdate();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(fill.Style(), sfNone);

  TZCLShapeFill shape;
  changes = 0;
  shape.OnChange = [&](QObject*) { ++changes; };
  // A plain shape fill accepts a fill object as source and takes its style and gradient.
  shape.Assign(source);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(shape.Style(), sfBitmap);
  EXPECT_EQ(shape.Gradient().Style(), gstElliptic);

  TZCLBitmapEffectObject fx;
  // Flags 2 and 4, brightness 40 and an alpha blend with a solid black brush give the description
  // {alpha,GS,B}, which the copy must match.
  fx.SetFlag(2, true);
  fx.SetFlag(4, true);
  fx.SetBrightness(40);
  fx.AlphaBlend().SetStrength(0.25);
  fx.AlphaBlend().FillObject().Assign(source);
  fx.AlphaBlend().FillObject().SetStyle(sfBrush);
  fx.AlphaBlend().FillObject().SetBrush(TBrush{clBlack, bsSolid, QImage()});
  TZCLBitmapEffectObject copy;
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(QColor(200, 100, 50));
  QImage before;
  // The copy starts with only flag 4 set, so its buffered result differs from what fx produces.
  copy.SetFlag(4, true);
  copy.ApplyEffects(image, Rect(0, 0, 4, 4), before);  // buffered: the next call would reuse it
  changes = 0;
  copy.OnChange = [&](QObject*) { ++changes; };
  copy.Assign(fx);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(copy.GetDescription(), fx.GetDescription());
  EXPECT_EQ(copy.GetDescription(), QStringLiteral("{alpha,GS,B}"));
  EXPECT_TRUE(copy.Flag(4));
  EXPECT_EQ(copy.Brightness(), 40);
  EXPECT_EQ(copy.AlphaBlend().Strength(), 0.25);
  EXPECT_EQ(copy.AlphaBlend().FillObject().OffsetX(), 3);
  QImage expected, actual;
  // The result of fx is the reference the copy must reproduce.
  fx.ApplyEffects(image, Rect(0, 0, 4, 4), expected);
  copy.ApplyEffects(image, Rect(0, 0, 4, 4), actual);  // the old buffer is not shown again
  EXPECT_EQ(actual, expected);
  EXPECT_NE(actual, before);
}

TEST(Effects, GradientFillFlagsClipWithTheOffsetAndPaintOffScreen) {
  EnsureApp();
  QImage image(40, 10, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas canvas(&image);
  std::vector<TColor> table;
  // Two black entries make every painted pixel black, so white marks exactly where nothing was
  // painted.
  BuildColorRange(clBlack, clBlack, 2, true, table);
  // The clip rectangle is the fill rectangle moved by (10, 0): only its right part is painted.
  GradientFill(canvas, Rect(0, 0, 20, 10), gstHorizontal, table, gfClip, 10u);
  // Column 5 lies left of the clip, column 15 inside both the fill and the clip, column 25 beyond
  // the fill's right edge at 20.
  EXPECT_EQ(FromQColor(image.pixelColor(5, 5)), clWhite);
  EXPECT_EQ(FromQColor(image.pixelColor(15, 5)), clBlack);
  EXPECT_EQ(FromQColor(image.pixelColor(25, 5)), clWhite);
  image.fill(Qt::white);
  std::vector<TColor> two;
  BuildColorRange(clRed, clBlue, 2, true, two);
  GradientFill(canvas, Rect(10, 0, 30, 10), gstVertical, two, gfOffscreen);
  EXPECT_EQ(FromQColor(image.pixelColor(15, 1)), clRed);  // colour 0 on top
  EXPECT_EQ(FromQColor(image.pixelColor(15, 8)), clBlue);
  EXPECT_EQ(FromQColor(image.pixelColor(5, 5)), clWhite);  // nothing outside the rectangle
}

}  // namespace
}  // namespace zyn
