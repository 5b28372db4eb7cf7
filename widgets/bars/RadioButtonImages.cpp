/*
 * Builds and caches the radio-button pictures of the look-and-feel painters. It derives one
 * pattern of pixel classes from the application style's own radio indicator. Each combination of
 * checked state, two emphasis flags, button state and look-and-feel kind is that pattern painted
 * with per-class colours. Build fills the cache on the first Image call, and ClearImages empties
 * it, so the next call derives the pattern and colours afresh. A palette-change notifier, created
 * alongside the process-wide list, clears the cache.
 */
#include "widgets/bars/RadioButtonImages.h"

#include "widgets/bars/Office11Colors.h"
#include "widgets/bars/PaintUtils.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <memory>

namespace zyn {

namespace {

// Seven index bits: 2^7 = 128 entries.
constexpr int kCombinations = 128;

// The ring class of an inner-ring pixel: the upper-left or the lower-right half of the circle.
int RingClass(int x, int y, int w, int h) {
  const long lhs = static_cast<long>(h - 1) * (w - x - 1), rhs = static_cast<long>(w - 1) * y;
  if (lhs < rhs) return TzxRadioButtonImageList::kInnerLowerRight;
  if (lhs > rhs) return TzxRadioButtonImageList::kInnerUpperLeft;
  return x > w / 2 - 1 ? TzxRadioButtonImageList::kInnerLowerRight : TzxRadioButtonImageList::kInnerUpperLeft;
}

bool IsOuter(int c) {
  return c == TzxRadioButtonImageList::kOuterUpperLeft || c == TzxRadioButtonImageList::kOuterLowerRight;
}

// The primary notifier of the painters: after a change of the system colours the radio-button
// images are built again with the new colours.
class TSystemPaletteChangedNotifier : public TzxSystemPaletteChangedNotifier {
 public:
  TSystemPaletteChangedNotifier() : TzxSystemPaletteChangedNotifier(true) {}
  void Notify() override { RadioButtonImages().ClearImages(); }
};

}  // namespace

TzxRadioButtonImageList& RadioButtonImages() {
  static TzxRadioButtonImageList list;
  static const TSystemPaletteChangedNotifier notifier;
  return list;
}

int TzxRadioButtonImageList::CombinationIndex(bool checked, bool emphasisA, bool emphasisB, TzxButtonState state,
                                              TzxLookAndFeelKind kind) {
  // Each argument has its own bits: state - 1 in bits 0 and 1, checked in bit 2, kind in bits 3
  // and 4, emphasisA in bit 5, emphasisB in bit 6. The index stays below 128 only while state - 1
  // and kind each lie in 0 .. 3.
  return (state - 1) + 4 * (checked ? 1 : 0) + 8 * kind + 32 * (emphasisA ? 1 : 0) + 64 * (emphasisB ? 1 : 0);
}

namespace {

// The style's radio indicator, checked, drawn into a cell of its indicator size on a white ground
// (transparent where the style leaves the cell alone).
QImage StyleRadioGlyph(bool opaque) {
  const QStyle* style = QApplication::style();
  const int cw = std::max(8, style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth));
  const int ch = std::max(8, style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight));
  QImage cell(cw, ch, QImage::Format_ARGB32);
  // The transparent cell yields the outline by alpha, and the white one yields the dot by
  // darkness.
  cell.fill(opaque ? Qt::white : Qt::transparent);
  QStyleOptionButton option;
  option.rect = QRect(0, 0, cw, ch);
  option.state = QStyle::State_Enabled | QStyle::State_On;
  // A light palette with black text, whatever the system's colours: the dot is dark on a light body.
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button, QPalette::Light})
    option.palette.setColor(role, Qt::white);
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
    option.palette.setColor(role, Qt::black);
  QPainter p(&cell);
  style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &p);
  return cell;
}

}  // namespace

void TzxRadioButtonImageList::MakePattern() {
  // The circle: every column (row) of the indicator cell in which the style draws belongs to it.
  const QImage mask = StyleRadioGlyph(false);
  const int cw = mask.width(), ch = mask.height();
  auto covered = [&](int x, int y) { return qAlpha(mask.pixel(x, y)) >= 128; };
  int left = -1, right = -1, top = -1, bottom = -1;
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x)
      if (covered(x, y)) {
        if (left < 0 || x < left) left = x;
        right = std::max(right, x);
        if (top < 0) top = y;
        bottom = y;
      }
  if (left < 0) left = top = 0, right = cw - 1, bottom = ch - 1;  // a style that draws nothing: the cell
  fLeft = left;
  fTop = top;
  fWidth = right - left + 1;
  fHeight = bottom - top + 1;
  // The dot: from the circle's middle up (left) while dark, then down (right) while dark.
  const QImage glyph = StyleRadioGlyph(true);
  auto dark = [&](int x, int y) { return x >= 0 && y >= 0 && x < cw && y < ch && qGray(glyph.pixel(x, y)) < 128; };
  {
    // Walks outward from near the middle along one column and one row. Top and left are the first
    // dark pixels, and bottom and right are one past the last, so each extent is a count.
    const int column = fLeft + fWidth / 2 - 1, row = fTop + fHeight / 2 - 1;
    int y = fTop + fHeight / 2 - 2;
    while (dark(column, y)) --y;
    fDotTop = y + 1;
    for (y = fDotTop; dark(column, y);) ++y;
    fDotBottom = y;
    int x = fLeft + fWidth / 2 - 2;
    while (dark(x, row)) --x;
    fDotLeft = x + 1;
    for (x = fDotLeft; dark(x, row);) ++x;
    fDotRight = x;
  }
  if (fDotRight - fDotLeft < 1 || fDotBottom - fDotTop < 1) {
    // A style without a dark dot in the middle: a third of the circle, centred.
    const int dw = std::max(2, (fWidth + 1) / 3), dh = std::max(2, (fHeight + 1) / 3);
    fDotLeft = fLeft + (fWidth - dw) / 2;
    fDotTop = fTop + (fHeight - dh) / 2;
    fDotRight = fDotLeft + dw;
    fDotBottom = fDotTop + dh;
  }
  const int w = fWidth, h = fHeight;
  // Later passes overwrite in the order outer ring, body, inner ring, dot, so the dot wins.
  fPattern.assign(static_cast<size_t>(w) * h, kOutside);
  auto at = [&](int x, int y) -> int& { return fPattern[static_cast<size_t>(y) * w + x]; };

  // Outer ring.
  QImage ring(w, h, QImage::Format_RGB32);
  ring.fill(Qt::white);
  {
    QPainter p(&ring);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(0, 0, w - 1, h - 1));
  }
  // Uses the same diagonal as RingClass, but pixels on the line go upper-left.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (qGray(ring.pixel(x, y)) < 128)
        at(x, y) = static_cast<long>(h - 1) * (w - x - 1) < static_cast<long>(y) * (w - 1) ? kOuterLowerRight
                                                                                           : kOuterUpperLeft;
  // Body.
  for (int y = 1; y <= h - 2; ++y) {
    for (int x = w / 2 - 1; x >= 0 && at(x, y) == kOutside; --x) at(x, y) = kBody;
    for (int x = w / 2; x < w && at(x, y) == kOutside; ++x) at(x, y) = kBody;
  }
  // Inner ring along the rows, then along the columns.
  for (int y = 1; y <= h - 2; ++y) {
    const bool edgeRow = y == 1 || y == h - 2;
    for (int dir : {-1, 1}) {
      int x = dir < 0 ? w / 2 - 1 : w / 2, last = -1;
      for (; x >= 0 && x < w && !IsOuter(at(x, y)); x += dir) {
        if (edgeRow) at(x, y) = RingClass(x, y, w, h);
        last = x;
      }
      if (last >= 0) at(last, y) = RingClass(last, y, w, h);
    }
  }
  for (int x = 1; x <= w - 2; ++x) {
    const bool edgeColumn = x == 1 || x == w - 2;
    for (int dir : {-1, 1}) {
      int y = dir < 0 ? h / 2 - 1 : h / 2, last = -1;
      for (; y >= 0 && y < h && !IsOuter(at(x, y)); y += dir) {
        if (edgeColumn) at(x, y) = RingClass(x, y, w, h);
        last = y;
      }
      if (last >= 0) at(x, last) = RingClass(x, last, w, h);
    }
  }
  // The dot, moved into the circle.
  const int dl = fDotLeft - fLeft, dt = fDotTop - fTop, dw = fDotRight - fDotLeft, dh = fDotBottom - fDotTop;
  QImage dot(w, h, QImage::Format_RGB32);
  dot.fill(Qt::white);
  {
    QPainter p(&dot);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawEllipse(QRect(dl, dt, dw - 1, dh - 1));
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (qGray(dot.pixel(x, y)) < 128) at(x, y) = kDot;
}

TColor TzxRadioButtonImageList::ClassColor(int c, bool checked, bool emphasisA, bool emphasisB, TzxButtonState state,
                                           TzxLookAndFeelKind kind) {
  const TOffice11Colors& o = Office11Colors();
  TColor body;
  // Office11 takes its hot and pressed bodies from the shared colour set. The other kinds paint a
  // disabled body in button face.
  if (kind == lfOffice11) {
    switch (state) {
      case zxbsNormal:
        body = clWindow;
        break;
      case zxbsHot:
        body = o.Office11HotColor1;
        break;
      case zxbsPressed:
        body = o.Office11PressedColor1;
        break;
      default:
        body = clBtnFace;
        break;
    }
  } else if (state == zxbsDisabled) {
    body = clBtnFace;
  } else if (kind == lfUltraFlat) {
    body = state == zxbsHot ? BlendedSelectedColor() : state == zxbsPressed ? BlendedPressedColor() : clWindow;
  } else {
    body = state == zxbsPressed ? clBtnFace : clWindow;
  }
  TColor ringColor = clBtnShadow;
  if (kind == lfUltraFlat) {
    if (emphasisB || state == zxbsHot || state == zxbsPressed || (emphasisA && state != zxbsDisabled))
      ringColor = clHighlight;
  } else if (kind == lfOffice11) {
    if (state == zxbsDisabled)
      ringColor = o.Office11DisabledTextColor;
    else if (emphasisA || emphasisB || state == zxbsHot || state == zxbsPressed)
      ringColor = o.Office11SelectedBorderColor;
    else
      ringColor = clBtnText;
  }
  // Ultra-flat and Office11 rings are one colour all round, with the inner ring in the body
  // colour. The other kinds draw a two-tone ring.
  const bool flatRing = kind == lfUltraFlat || kind == lfOffice11;
  switch (c) {
    case kOuterUpperLeft:
      return flatRing ? ringColor : clBtnShadow;
    case kOuterLowerRight:
      return flatRing ? ringColor : clBtnHighlight;
    case kInnerUpperLeft:
      return flatRing ? body : kind == lfStandard ? cl3DDkShadow : cl3DLight;
    case kInnerLowerRight:
      return flatRing ? body : cl3DLight;
    case kBody:
      return body;
    case kDot:
      // An unchecked dot takes the body colour and so vanishes.
      if (!checked) return body;
      if (state != zxbsDisabled) return clBtnText;
      return kind == lfOffice11 ? o.Office11DisabledTextColor : clBtnShadow;
    default:
      return clNone;
  }
}

void TzxRadioButtonImageList::Build() {
  // Build tests only fImages, so emptying it is what starts a new build.
  if (!fImages.empty()) return;
  // Derived again on each build, so a changed style shows after ClearImages.
  MakePattern();
  fImages.clear();
  // Combinations that are not built keep -1, which Image turns into a null picture.
  fIndexMap.assign(kCombinations, -1);
  for (int b = 0; b <= 1; ++b)
    for (int a = 0; a <= 1; ++a)
      for (int kind = lfFlat; kind <= lfOffice11; ++kind)
        for (int checked = 0; checked <= 1; ++checked)
          for (int state = zxbsNormal; state <= zxbsDisabled; ++state) {
            QImage image(fWidth, fHeight, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            TColor colors[7];
            for (int c = kOuterUpperLeft; c <= kDot; ++c)
              colors[c] = ColorToRGB(ClassColor(c, checked, a, b, static_cast<TzxButtonState>(state),
                                                static_cast<TzxLookAndFeelKind>(kind)));
            for (int y = 0; y < fHeight; ++y)
              for (int x = 0; x < fWidth; ++x)
                if (const int c = fPattern[static_cast<size_t>(y) * fWidth + x]; c != kOutside)
                  image.setPixelColor(x, y, ToQColor(colors[c]));
            fIndexMap[CombinationIndex(checked, a, b, static_cast<TzxButtonState>(state),
                                       static_cast<TzxLookAndFeelKind>(kind))] = static_cast<int>(fImages.size());
            fImages.push_back(image);
          }
}

QImage TzxRadioButtonImageList::Image(bool checked, bool emphasisA, bool emphasisB, TzxButtonState state,
                                      TzxLookAndFeelKind kind) {
  if (state < zxbsNormal || state > zxbsDisabled) return QImage();
  Build();
  const int position = fIndexMap[CombinationIndex(checked, emphasisA, emphasisB, state, kind)];
  return position < 0 ? QImage() : fImages[position];
}

void TzxRadioButtonImageList::Draw(TCanvas& canvas, int x, int y, bool checked, bool emphasisA, bool emphasisB,
                                   TzxButtonState state, TzxLookAndFeelKind kind, TColor backgroundColor) {
  const QImage image = Image(checked, emphasisA, emphasisB, state, kind);
  if (image.isNull()) return;
  // clDefault leaves the ground alone. Cells outside the circle are transparent, so the background
  // shows there.
  if (backgroundColor != clDefault)
    canvas.Painter().fillRect(QRect(x, y, image.width(), image.height()), ToQColor(ColorToRGB(backgroundColor)));
  canvas.Painter().drawImage(x, y, image);
}

void TzxRadioButtonImageList::ClearImages() {
  fImages.clear();
  fIndexMap.clear();
}

}  // namespace zyn
