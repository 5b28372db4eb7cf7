// The radio buttons of the look-and-feel painters: the circle of the style's indicator, the pixel
// classes of its rings, body and dot, the colours per kind and state, and the rebuild after a
// change of the system colours.

#include "widgets/bars/RadioButtonImages.h"

#include "BarTestSupport.h"
#include "widgets/bars/Office11Colors.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

#include <utility>

namespace zyn {
namespace {

using List = TzxRadioButtonImageList;

// Tests the shared radio-button image list against the application's style and palette. The
// fixture's Pixel helper finds where a pattern class lies and reads that pixel's colour from an
// image, and Sys turns a system colour into a QColor for comparison. The tests check that every
// pixel class occurs in the pattern, that the circle and dot match what the style draws (also for
// a proxy style that draws inside a larger cell), and that colours follow the table of kinds and
// states. They also check that a palette change empties the list so it rebuilds. Tests that switch
// the application style or palette restore it and notify or clear the list afterwards, so later
// tests see the normal images.
class RadioImages : public ::testing::Test {
 protected:
  RadioImages() { test::EnsureApplication(); }
  // Scans the pattern row by row and returns the colour of the first pixel of the given class; if
  // the class never occurs, the result is an invalid QColor.
  QColor Pixel(const QImage& image, int pixelClass) {
    const List& l = RadioButtonImages();
    // The pattern is Width × Height entries in row-major order; for a 14-wide circle, pixel (3, 2)
    // is entry 2 * 14 + 3 = 31.
    for (int y = 0; y < l.Height(); ++y)
      for (int x = 0; x < l.Width(); ++x)
        if (l.Pattern()[y * l.Width() + x] == pixelClass) return image.pixelColor(x, y);
    return QColor();
  }
  static QColor Sys(TColor c) { return ToQColor(ColorToRGB(c)); }
};

TEST_F(RadioImages, TheCircleOfTheStylesIndicatorWithEveryPixelClass) {
  List& l = RadioButtonImages();
  const QImage image = l.Image(true, false, false, zxbsNormal, lfStandard);
  EXPECT_EQ(l.Count(), 128);
  EXPECT_EQ(image.size(), QSize(l.Width(), l.Height()));
  for (int c = List::kOutside; c <= List::kDot; ++c)
    EXPECT_NE(std::count(l.Pattern().begin(), l.Pattern().end(), c), 0) << "class " << c;
  // The corners lie outside the circle and stay transparent; the centre is the dot.
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
  // The centre entry for a 14 × 14 circle is row 7, column 7, i.e. 7 * 14 + 7 = 105.
  EXPECT_EQ(l.Pattern()[(l.Height() / 2) * l.Width() + l.Width() / 2], List::kDot);
  EXPECT_EQ(List::CombinationIndex(true, true, true, zxbsDisabled, lfOffice11), 127);
  EXPECT_TRUE(l.Image(false, false, false, zxbsDefault, lfFlat).isNull());  // Default has no image
}

// A style whose indicator cell is larger than the circle it draws: the images take the circle.
class InsetRadioStyle : public QProxyStyle {
 public:
  // QProxyStyle owns the Fusion base style it is given.
  InsetRadioStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion"))) {}
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    // The reported cell is 20 × 19, but drawPrimitive paints only a 14 × 14 circle at (3, 2), so
    // the image list must locate the circle inside the cell rather than take the whole cell.
    if (metric == PM_ExclusiveIndicatorWidth) return 20;
    if (metric == PM_ExclusiveIndicatorHeight) return 19;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_IndicatorRadioButton) return QProxyStyle::drawPrimitive(element, option, painter, widget);
    QStyleOptionButton inset;
    // Copies the base option (state, palette) so the inset drawing keeps the caller's checked
    // state and colours; only the rectangle changes.
    inset.QStyleOption::operator=(*option);
    inset.rect = QRect(3, 2, 14, 14);
    QProxyStyle::drawPrimitive(element, &inset, painter, widget);
  }
};

// The style's checked indicator on white: the run of dark pixels through the middle of the dot.
std::pair<int, int> DarkRun(const QImage& glyph, QPoint from, QPoint step) {
  // The bounds check stops each walk at the image edge.
  auto dark = [&](QPoint p) { return glyph.rect().contains(p) && qGray(glyph.pixel(p)) < 128; };
  QPoint first = from;
  while (dark(first - step)) first -= step;
  QPoint last = from;
  while (dark(last + step)) last += step;
  // Returns a half-open range on the stepped axis; dark x from 5 to 8 gives {5, 9}, a width of 4.
  return step.x() ? std::pair{first.x(), last.x() + 1} : std::pair{first.y(), last.y() + 1};
}

TEST_F(RadioImages, TheImageIsTheCircleTheStyleDrawsWithTheStylesDot) {
  // Saved by name so the application style can be recreated at the end.
  const QString previous = QApplication::style()->name();
  List& l = RadioButtonImages();
  for (bool inset : {false, true}) {
    SCOPED_TRACE(inset ? "inset style" : "application style");
    // QApplication takes ownership of the new style. The ClearImages call after it drops images
    // built for the previous style.
    if (inset) QApplication::setStyle(new InsetRadioStyle);
    l.ClearImages();
    const QImage image = l.Image(true, false, false, zxbsNormal, lfStandard);
    // The style's own checked indicator, drawn independently.
    const QStyle* style = QApplication::style();
    // The glyph covers the style's whole indicator cell, so its coordinates share an origin with
    // CircleLeft and CircleTop.
    QImage glyph(style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth),
                 style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight), QImage::Format_ARGB32);
    glyph.fill(Qt::white);
    QStyleOptionButton option;
    option.rect = glyph.rect();
    option.state = QStyle::State_Enabled | QStyle::State_On;
    // White base and black text make the dot dark on a light ground, which is what DarkRun's grey
    // threshold of 128 separates.
    option.palette.setColor(QPalette::Base, Qt::white);
    option.palette.setColor(QPalette::Text, Qt::black);
    {
      QPainter p(&glyph);
      style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &p);
    }
    if (inset) {
      EXPECT_EQ(QRect(l.CircleLeft(), l.CircleTop(), l.Width(), l.Height()), QRect(3, 2, 14, 14));
      EXPECT_EQ(image.size(), QSize(14, 14));
    }
    // The dot of the images is the style's dot through the circle's middle, where the pattern puts it.
    const QPoint middle(l.CircleLeft() + l.Width() / 2 - 1, l.CircleTop() + l.Height() / 2 - 1);
    const auto [dotLeft, dotRight] = DarkRun(glyph, middle, QPoint(1, 0));
    const auto [dotTop, dotBottom] = DarkRun(glyph, middle, QPoint(0, 1));
    EXPECT_EQ(l.DotBounds(), QRect(dotLeft, dotTop, dotRight - dotLeft, dotBottom - dotTop));
    // The glyph row converted to pattern coordinates; for the inset case 8 - 2 = 6.
    const int row = middle.y() - l.CircleTop();
    int dotPixels = 0;
    for (int x = 0; x < l.Width(); ++x) dotPixels += l.Pattern()[row * l.Width() + x] == List::kDot;
    EXPECT_EQ(dotPixels, dotRight - dotLeft);
  }
  // Restores the saved style and clears the images so later tests do not get circles measured from
  // the test style.
  QApplication::setStyle(QStyleFactory::create(previous));
  l.ClearImages();
}

TEST_F(RadioImages, ColoursFollowKindStateAndEmphasis) {
  List& l = RadioButtonImages();
  const struct {
    const char* Name;
    bool Checked, A, B;
    TzxButtonState State;
    TzxLookAndFeelKind Kind;
    int Class;
    QColor Expected;
  } cases[] = {
      {"standard disabled checked dot", true, false, false, zxbsDisabled, lfStandard, List::kDot, Sys(clBtnShadow)},
      {"standard disabled body", true, false, false, zxbsDisabled, lfStandard, List::kBody, Sys(clBtnFace)},
      {"standard inner upper-left", false, false, false, zxbsNormal, lfStandard, List::kInnerUpperLeft,
       Sys(cl3DDkShadow)},
      {"flat inner upper-left", false, false, false, zxbsNormal, lfFlat, List::kInnerUpperLeft, Sys(cl3DLight)},
      {"flat pressed body", false, false, false, zxbsPressed, lfFlat, List::kBody, Sys(clBtnFace)},
      {"unchecked dot is body", false, false, false, zxbsNormal, lfFlat, List::kDot, Sys(clWindow)},
      {"ultraflat hot ring", false, false, false, zxbsHot, lfUltraFlat, List::kOuterLowerRight, Sys(clHighlight)},
      {"ultraflat emphasis A disabled ring", false, true, false, zxbsDisabled, lfUltraFlat, List::kOuterUpperLeft,
       Sys(clBtnShadow)},
      {"ultraflat emphasis B disabled ring", false, false, true, zxbsDisabled, lfUltraFlat, List::kOuterUpperLeft,
       Sys(clHighlight)},
      {"office11 normal ring", false, false, false, zxbsNormal, lfOffice11, List::kOuterUpperLeft, Sys(clBtnText)},
      {"office11 hot body", false, false, false, zxbsHot, lfOffice11, List::kBody,
       Sys(Office11Colors().Office11HotColor1)},
      {"office11 disabled dot", true, false, false, zxbsDisabled, lfOffice11, List::kDot,
       Sys(Office11Colors().Office11DisabledTextColor)},
  };
  // Each case reads the colour of one pixel class from the image chosen by its checked flag, A, B,
  // state and kind.
  for (const auto& c : cases)
    EXPECT_EQ(Pixel(l.Image(c.Checked, c.A, c.B, c.State, c.Kind), c.Class), c.Expected) << c.Name;
}

TEST_F(RadioImages, DrawingWithABackgroundFillsTheCornersAndAColourChangeRebuilds) {
  List& l = RadioButtonImages();
  QImage target(40, 40, QImage::Format_RGB32);
  target.fill(Qt::white);
  {
    TCanvas canvas(&target);
    l.Draw(canvas, 5, 5, true, false, false, zxbsNormal, lfStandard, RGB(0, 128, 0));
  }
  // The corner lies outside the circle, so it takes the background colour passed to Draw rather
  // than staying white.
  EXPECT_EQ(target.pixelColor(5, 5), QColor(0, 128, 0));
  EXPECT_EQ(target.pixelColor(5 + l.Width() / 2, 5 + l.Height() / 2), Sys(clBtnText));

  const QPalette saved = QApplication::palette();
  QPalette changed = saved;
  changed.setColor(QPalette::ButtonText, QColor(200, 0, 0));
  QApplication::setPalette(changed);
  // Only this notification makes the list drop its images: Count falls to 0, and the next Image
  // call rebuilds with the new ButtonText colour, as the checked dot shows.
  SystemPaletteChanged();
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(Pixel(l.Image(true, false, false, zxbsNormal, lfStandard), List::kDot), QColor(200, 0, 0));
  QApplication::setPalette(saved);
  // The second notification rebuilds from the restored palette, so later tests do not see the red
  // dot.
  SystemPaletteChanged();
}

}  // namespace
}  // namespace zyn
