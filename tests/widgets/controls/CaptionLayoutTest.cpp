/*
 * Checks the caption and layout drawing helpers against pixels and rectangles. Each drawing test
 * paints onto a white QImage through a TCanvas, then scans for a colour that only one part can
 * produce, such as the light copy, the text or the arrow. Positions are therefore read back from
 * ink, not only from the returned rectangles. Pure placement calls such as PlaceGlyphText and
 * MeasureText are compared with rectangles worked out from the glyph size, the text size, the
 * spacing and the one-pixel inset around text.
 */
#include "TestSupport.h"
#include "widgets/controls/ZCL3DCaption.h"
#include "widgets/controls/ZCLGlyphTextLayout.h"

#include <gtest/gtest.h>

#include <memory>

namespace zyn {
namespace {

using namespace zyn::test;

TEST(Caption, AngleAndDescriptions) {
  TZCLFxCaption fx;
  // 360 reads back as 0. With the default style and no rotation the description is {Disabled}; at
  // 45 degrees it names the rotation, and with tdRaised the style as well.
  fx.SetAngle(360);
  EXPECT_EQ(fx.Angle(), 0);
  EXPECT_EQ(fx.GetDescription(), QStringLiteral("{Disabled}"));
  fx.SetAngle(45);
  EXPECT_EQ(fx.GetDescription(), QStringLiteral("{ rot: 45°}"));
  fx.SetStyle(tdRaised);
  EXPECT_EQ(fx.GetDescription(), QStringLiteral("{raised, rot: 45°}"));
  // 400 leaves the angle at the 45 set before.
  fx.SetAngle(400);
  EXPECT_EQ(fx.Angle(), 45);
  TZCLFxCaption copy;
  // Assign carries over both the angle and the style.
  copy.Assign(fx);
  EXPECT_EQ(copy.Angle(), 45);
  EXPECT_EQ(copy.Style(), tdRaised);
}

// The leftmost column and topmost row holding a pixel of the colour.
TPoint FirstInk(const QImage& image, TColor color) {
  // X and Y come from separate scans, so together they may name a point without ink. Each stays -1
  // when the colour is absent.
  TPoint p{-1, -1};
  for (int x = 0; x < image.width() && p.X < 0; ++x)
    for (int y = 0; y < image.height(); ++y)
      if (FromQColor(image.pixelColor(x, y)) == color) {
        p.X = x;
        break;
      }
  for (int y = 0; y < image.height() && p.Y < 0; ++y)
    for (int x = 0; x < image.width(); ++x)
      if (FromQColor(image.pixelColor(x, y)) == color) {
        p.Y = y;
        break;
      }
  return p;
}

TEST(Caption, RaisedDrawsLightAtTheStartAndTextDownRight) {
  EnsureApp();
  // One picture draws the light in red under white text, the other blue text over white light.
  // Each picture thus holds a single layer, and comparing their first inks gives the offset
  // between the layers.
  QImage light(60, 30, QImage::Format_RGB32), text(60, 30, QImage::Format_RGB32);
  TZCL3DCaption caption;
  caption.SetStyle(tdRaised);
  caption.SetDepth(0, 2);
  caption.SetCaptionColor(0, clRed);
  for (QImage* img : {&light, &text}) img->fill(Qt::white);
  {
    TCanvas c(&light);
    c.Font.Font.setPixelSize(16);
    c.Font.Color = clWhite;  // only the light copy shows
    Draw3DText(c, QStringLiteral("H"), &caption, TRect{}, dtfEnabled, DT_SINGLELINE | DT_NOCLIP, Rect(5, 5, 55, 28));
  }
  {
    TCanvas c(&text);
    c.Font.Font.setPixelSize(16);
    c.Font.Color = clBlue;
    caption.SetCaptionColor(0, clWhite);  // only the text shows
    Draw3DText(c, QStringLiteral("H"), &caption, TRect{}, dtfEnabled, DT_SINGLELINE | DT_NOCLIP, Rect(5, 5, 55, 28));
  }
  const TPoint a = FirstInk(light, clRed), b = FirstInk(text, clBlue);
  ASSERT_GE(a.X, 0);
  ASSERT_GE(b.X, 0);
  // The text starts 2 pixels right of and below the light, the depth set for it.
  EXPECT_EQ(b.X - a.X, 2);
  EXPECT_EQ(b.Y - a.Y, 2);
}

// An outlined caption turned by 90 degrees runs upwards from its origin, as the other styles do.
TEST(Caption, ARotatedOutlineIsDrawnRotated) {
  EnsureApp();
  const auto inkBox = [](const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) != QColor(Qt::white)) box |= QRect(x, y, 1, 1);
    return box;
  };
  // At 0 degrees the five W's run across and at 90 upwards, so the ink box must be more than twice
  // as wide as it is tall, or the reverse.
  for (const int angle : {0, 90}) {
    SCOPED_TRACE(angle);
    TZCLFxCaption fx;
    fx.SetStyle(tdOutline);
    fx.SetDepth(1, 1);
    fx.SetAngle(angle);
    QImage image(140, 140, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      TCanvas c(&image);
      c.Font.Font.setPixelSize(16);
      c.Font.Color = clBlue;
      // Turned text runs upwards from its origin, so at 90 degrees it starts near the bottom of
      // the picture to stay on it.
      const TRect at = angle == 0 ? Rect(10, 10, 140, 40) : Rect(10, 130, 140, 140);
      Draw3DText(c, QStringLiteral("WWWWW"), &fx, TRect{}, dtfEnabled, DT_SINGLELINE | DT_NOCLIP, at);
    }
    const QRect box = inkBox(image);
    ASSERT_FALSE(box.isEmpty());
    if (angle == 0)
      EXPECT_GT(box.width(), 2 * box.height()) << box.width() << " x " << box.height();
    else
      EXPECT_GT(box.height(), 2 * box.width()) << box.width() << " x " << box.height();
  }
}

TEST(Layout, GlyphAndTextPlacement) {
  TZCLGlyphTextLayout layout;
  EXPECT_EQ(layout.Spacing(), 2);
  layout.SetAlignText2Glyph(taRight);
  auto p = PlaceGlyphText(layout, Rect(0, 0, 100, 20), 30, 12, 16, 16);
  // Worked example: the glyph's width of 16, plus Spacing 2, plus the text's 1-pixel inset puts
  // the text 19 right of the glyph.
  EXPECT_EQ(p.Text.Left - p.Glyph.Left, 18 + 1);
  EXPECT_EQ(p.Glyph, Rect(0, 0, 16, 16));
  // A 30 x 12 text alone sits at 1,1 because of its 1-pixel inset.
  p = PlaceGlyphText(layout, Rect(0, 0, 100, 20), 30, 12, 0, 0);  // text only: no spacing
  EXPECT_EQ(p.Text, Rect(1, 1, 31, 13));
  TZCLButtonLayout button;
  EXPECT_EQ(button.Alignment(), agCenter);
  button.SetArrowSize(12);
  // Arrow sizes above 10 are clamped to 10.
  EXPECT_EQ(button.ArrowSize(), 10);
  button.SetAlignText2Glyph(taBottom);
  // Worked example with the glyph above the centred text: the block is 16 + 2 + 10 = 28 high, so
  // it starts at (40 − 28) / 2 = 6. The glyph's x is (40 − 16) / 2 = 12. The text's y is 6 + 16 +
  // 2 + 1 = 25 and its x is (40 − 20) / 2 + 1 = 11.
  p = PlaceGlyphText(button, Rect(0, 0, 40, 40), 20, 10, 16, 16);
  EXPECT_EQ(p.Glyph, Rect(12, 6, 28, 22));
  EXPECT_EQ(p.Text, Rect(11, 25, 31, 35));
}

TEST(Layout, MeasureTextGrowsByTheCaptionDepthAndTheInflation) {
  EnsureApp();
  QImage image(200, 60, QImage::Format_RGB32);
  TCanvas canvas(&image);
  canvas.Font.Font.setPixelSize(12);
  TRect plain = MeasureText(canvas, QStringLiteral("Wert"), nullptr, 0, 0, false, false);
  TZCL3DCaption caption;
  caption.SetStyle(tdRaisedShadow);
  caption.SetDepth(0, 2);
  caption.SetDepth(1, 3);
  TRect deep = MeasureText(canvas, QStringLiteral("Wert"), &caption, 0, 1, false, false);
  EXPECT_EQ(deep.Width() - plain.Width(), 5 + 2);  // light + shadow depth, 2 x (1 + 1) instead of 2
  EXPECT_EQ(deep.Height() - plain.Height(), 5 + 2);
  // An empty text is measured as one blank.
  const TRect blank = MeasureText(canvas, QString(), nullptr, 0, 0, false, false);
  // Worked example: inflation 0 adds 2, one pixel on each side, to the width of one blank.
  EXPECT_EQ(blank.Width(), canvas.TextWidth(QStringLiteral(" ")) + 2);
  // A rotated caption measures the turned box and sets its origin; 360 degrees is no rotation. The
  // turned box grows by the inflation as the plain one does; the origin stays with the text.
  TZCLFxCaption fx;
  fx.SetPos(0, 7);
  MeasureText(canvas, QStringLiteral("Wert"), &fx, 0, 0, false, false);
  EXPECT_EQ(fx.PosX(), 0);
  fx.SetAngle(90);
  const int textWidth = canvas.TextWidth(QStringLiteral("Wert")),
            textHeight = canvas.TextHeight(QStringLiteral("Wert"));
  for (const int inflate : {0, 1}) {
    SCOPED_TRACE(inflate);
    const TRect turned = MeasureText(canvas, QStringLiteral("Wert"), &fx, 0, inflate, false, false);
    EXPECT_EQ(turned.TopLeft(), (TPoint{0, 0}));
    EXPECT_EQ(turned.Width(), textHeight + 2 * (inflate + 1));
    EXPECT_EQ(turned.Height(), textWidth + 2 * (inflate + 1));
    EXPECT_EQ(fx.PosX(), 0);
    // The origin lands textWidth down, where upward-running text starts, and this holds for both
    // inflations.
    EXPECT_EQ(fx.PosY(), textWidth);
  }
}

// A white 120 x 40 picture and a canvas on it with a 12-pixel black font.
struct TTextPicture {
  TTextPicture() : image(120, 40, QImage::Format_RGB32) {
    EnsureApp();
    image.fill(Qt::white);
    canvas = std::make_unique<TCanvas>(&image);
    canvas->Font.Font.setPixelSize(12);
    canvas->Font.Color = clBlack;
  }
  QImage image;
  std::unique_ptr<TCanvas> canvas;
};

TEST(Layout, DrawGlyphTextPlacesGlyphTextArrowAndFocus) {
  TTextPicture picture;
  QImage& image = picture.image;
  TCanvas& canvas = *picture.canvas;
  QImage glyph(16, 16, QImage::Format_RGB32);
  glyph.fill(QColor(255, 0, 255));
  glyph.setPixelColor(5, 5, Qt::blue);
  TZCLButtonLayout layout;
  layout.SetAlignment(agTopLeft);
  layout.SetAlignText2Glyph(taRight);
  const TRect source = Rect(0, 0, 16, 16);
  // The glyph's magenta is passed as its transparent colour, so only the blue dot at 5,5 reaches
  // the picture.
  auto r = DrawGlyphText(canvas, QStringLiteral("Ab"), nullptr, DT_SINGLELINE, gtfEnabled, true, false, false, layout,
                         RGB(255, 0, 255), nullptr, source, &glyph, Rect(0, 0, 120, 40));
  EXPECT_EQ(r.Glyph, Rect(0, 0, 16, 16));
  EXPECT_EQ(r.Text.Left - r.Glyph.Left, 18 + 1);
  EXPECT_EQ(FromQColor(image.pixelColor(5, 5)), clBlue);
  EXPECT_EQ(FromQColor(image.pixelColor(6, 6)), clWhite);  // the transparent colour is left out
  // Without gtfFocusText the focus rectangle is the 120 x 40 bounds shrunk by one on each side.
  EXPECT_EQ(r.Focus, Rect(1, 1, 119, 39));
  // The arrow widens the text by 2 x size - 1 + indent and sits at its right end.
  layout.SetArrow(true);
  image.fill(Qt::white);
  const auto a = DrawGlyphText(canvas, QStringLiteral("Ab"), nullptr, DT_SINGLELINE, gtfEnabled | gtfFocusText, true,
                               false, false, layout, RGB(255, 0, 255), nullptr, source, &glyph, Rect(0, 0, 120, 40));
  // Worked example: an arrow of size 3 with indent 3 adds 2 × 3 − 1 + 3 = 8.
  EXPECT_EQ(a.Text.Width() - r.Text.Width(), 5 + 3);
  // The arrow's top row starts 6 pixels left of the text's right edge, one pixel above its middle;
  // the tip is two rows lower, at arrowX + 2.
  const int arrowX = a.Text.Right - 5 - 1, arrowY = a.Text.Top + a.Text.Height() / 2 - 1;
  EXPECT_EQ(FromQColor(image.pixelColor(arrowX, arrowY)), clBlack);
  EXPECT_EQ(FromQColor(image.pixelColor(arrowX + 4, arrowY)), clBlack);  // top row of a size-3 arrow: 5 pixels
  EXPECT_EQ(FromQColor(image.pixelColor(arrowX + 2, arrowY + 2)), clBlack);
  TRect focus = a.Text;
  InflateRect(focus, 1, 1);
  // With gtfFocusText the focus rectangle is the text rectangle, arrow included, grown by one
  // pixel.
  EXPECT_EQ(a.Focus, focus);
  // Measuring draws nothing and gives the union, inflated twice.
  image.fill(Qt::white);
  const auto m = DrawGlyphText(canvas, QStringLiteral("Ab"), nullptr, DT_SINGLELINE, gtfEnabled | gtfMeasure, true,
                               false, false, layout, RGB(255, 0, 255), nullptr, source, &glyph, Rect(0, 0, 120, 40));
  TRect both = m.Union;
  InflateRect(both, 2, 2);
  EXPECT_EQ(m.Focus, both);
  EXPECT_EQ(FromQColor(image.pixelColor(5, 5)), clWhite);
  // Text only: no spacing.
  const auto t = DrawGlyphText(canvas, QStringLiteral("Ab"), nullptr, DT_SINGLELINE, gtfMeasure, false, false, false,
                               TZCLGlyphTextLayout(), clNone, nullptr, TRect{}, nullptr, Rect(0, 0, 120, 40));
  // Measured text with no glyph keeps only its 1-pixel inset, and the glyph rectangle is empty.
  EXPECT_EQ(t.Text.Left, 1);
  EXPECT_TRUE(IsRectEmpty(t.Glyph));
}

// The text is drawn in its whole rectangle, the room of an arrow right of it included: centred
// lines sit in the middle of that rectangle.
TEST(Layout, MultiLineTextIsCentredInItsRectangleWithTheArrow) {
  TTextPicture picture;
  QImage& image = picture.image;
  TCanvas& canvas = *picture.canvas;
  TZCLButtonLayout layout;
  layout.SetAlignment(agTopCenter);
  layout.SetArrow(true);
  layout.SetArrowColor(clRed);
  // The arrow is red, so the black pixels scanned below belong to the text alone.
  const auto r = DrawGlyphText(canvas, QStringLiteral("WW"), nullptr, 0, gtfEnabled, false, false, true, layout, clNone,
                               nullptr, TRect{}, nullptr, Rect(0, 0, 120, 40));
  int left = image.width(), right = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (FromQColor(image.pixelColor(x, y)) == clBlack) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_GE(right, left);
  // Centring in the whole rectangle moves the ink's left edge right by at least half the arrow
  // room, with one pixel of tolerance.
  const int room = 2 * layout.ArrowSize() - 1 + layout.ArrowIndent();
  EXPECT_GE(left, r.Text.Left + room / 2 - 1);
  // The ink's middle must lie within 1.5 pixels of the text rectangle's middle.
  EXPECT_NEAR((left + right + 1) / 2.0, (r.Text.Left + r.Text.Right) / 2.0, 1.5);
}

TEST(Graph, BitmapPlacementAndButtonStyles) {
  EnsureApp();
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas canvas(&image);
  QImage bitmap(10, 10, QImage::Format_RGB32);
  bitmap.fill(Qt::red);
  bitmap.setPixelColor(0, 9, Qt::green);  // the bottom-left pixel names the transparent colour
  // Worked example: a 10 x 10 bitmap centred in 40 x 40 starts at (40 − 10) / 2 = 15, so its green
  // bottom-left pixel lands at 15,24.
  EXPECT_EQ(DrawBitmapRect(canvas, Rect(0, 0, 40, 40), bitmap, bdfCenter, clNone), Rect(15, 15, 25, 25));
  EXPECT_EQ(FromQColor(image.pixelColor(15, 24)), clLime);
  image.fill(Qt::white);
  // bdfTransparent takes the bottom-left colour as transparent, so that pixel leaves the white
  // underneath.
  DrawBitmapRect(canvas, Rect(0, 0, 40, 40), bitmap, bdfTransparent, clNone);
  EXPECT_EQ(FromQColor(image.pixelColor(0, 9)), clWhite);
  EXPECT_EQ(FromQColor(image.pixelColor(1, 9)), clRed);
  // Both aspect flags keep the square bitmap square in a 40 x 20 target, so it stretches only to
  // 20 x 20.
  EXPECT_EQ(
      DrawBitmapRect(canvas, Rect(0, 0, 40, 20), bitmap, bdfStretch | bdfAspectFromHeight | bdfAspectFromWidth, clNone),
      Rect(0, 0, 20, 20));
  image.fill(Qt::white);
  // Tiling fills 35 x 35 with 10-pixel tiles, the last ones partly, and stops at the rectangle's
  // edge.
  DrawBitmapRect(canvas, Rect(0, 0, 35, 35), bitmap, bdfTile, clNone);
  EXPECT_EQ(FromQColor(image.pixelColor(34, 34)), clRed);
  EXPECT_EQ(FromQColor(image.pixelColor(35, 35)), clWhite);  // clipped to the rectangle
  // With flag 1 clipped to the target moved 5 pixels right: the left 5 columns stay untouched; without it
  // the offset clips nothing.
  image.fill(Qt::white);
  DrawBitmapClipped(canvas, Rect(0, 0, 10, 10), bitmap, bdfClip, clNone, 5u);
  EXPECT_EQ(FromQColor(image.pixelColor(2, 2)), clWhite);
  EXPECT_EQ(FromQColor(image.pixelColor(7, 2)), clRed);
  image.fill(Qt::white);
  DrawBitmapClipped(canvas, Rect(0, 0, 10, 10), bitmap, 0, clNone, 5u);
  EXPECT_EQ(FromQColor(image.pixelColor(2, 2)), clRed);
  EXPECT_EQ(FromQColor(image.pixelColor(7, 2)), clRed);
  TZCLUserButtonStyle style = ubsWin31;
  bool themed = false;
  // The name ubsWinXPTool reads as ubsExplorer and reports the style as themed, while ubsOffice
  // reads as itself, unthemed. An unknown name returns false.
  EXPECT_TRUE(ReadButtonStyle(QStringLiteral("ubsWinXPTool"), style, themed));
  EXPECT_EQ(style, ubsExplorer);
  EXPECT_TRUE(themed);
  themed = false;
  EXPECT_TRUE(ReadButtonStyle(QStringLiteral("ubsOffice"), style, themed));
  EXPECT_EQ(style, ubsOffice);
  EXPECT_FALSE(themed);
  EXPECT_FALSE(ReadButtonStyle(QStringLiteral("ubsUnknown"), style, themed));
  // Glyph 1 is 13 x 14, and index 0 gives a null image.
  EXPECT_EQ(LoadButtonGlyph(1).size(), QSize(13, 14));
  EXPECT_TRUE(LoadButtonGlyph(0).isNull());
}

}  // namespace
}  // namespace zyn
