/*
 * Draws a two-line text panel in a bold monospaced font on a filled background inside an optional
 * bevel border, each line holding at most 16 characters. The setters store their value and repaint
 * only when it changes. SetSkalierung also scales the font and resizes the panel. LineLeft and
 * LineTop place both lines from the current width, font and scale, and paintEvent reads them on
 * each paint.
 */
#include "widgets/common/STMDisplay.h"

#include "platform/Canvas.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace zyn {
namespace {
// Sixteen of the wide letter W: the room a full line can take, used both to size the panel and to
// centre the text.
const QString kWidest = QStringLiteral("WWWWWWWWWWWWWWWW");
}

TSTMDisplay::TSTMDisplay(QWidget* parent) : QWidget(parent) {
  // Within this class only SetSkalierung changes the size again.
  resize(154, 32);
  QFont f(QStringLiteral("Courier"), 10);
  f.setStyleHint(QFont::Monospace);
  f.setBold(true);
  setFont(f);
}

void TSTMDisplay::SetZeile1(const QString& text) {
  const QString cut = text.left(16);
  if (cut == fZeile1) return;
  fZeile1 = cut;
  update();
}

void TSTMDisplay::SetZeile2(const QString& text) {
  const QString cut = text.left(16);
  if (cut == fZeile2) return;
  fZeile2 = cut;
  update();
}

void TSTMDisplay::SetSkalierung(double scale) {
  // Scales below 1 are ignored, so the font never shrinks below its 10-point start.
  if (scale < 1.0 || scale == fSkalierung) return;
  fSkalierung = scale;
  QFont f = font();
  f.setPointSize(static_cast<int>(std::lround(scale * 10)));
  setFont(f);
  const QFontMetrics metrics(f);
  // Example: scale 1.5 gives a 15-point font and a panel at least lround(48) = 48 pixels high; the
  // border counted below is the one set now, and a later border change does not resize.
  const int w = metrics.horizontalAdvance(kWidest);
  // As high as the scale gives it, or higher where the font's lines are taller than the panel's
  // (the second line whole above the bottom edge).
  const int b = fBorderStyle == bsNone ? 0 : fBorderWidth;
  resize(w + 10, std::max(static_cast<int>(std::lround(scale * 32)), LineTop(2) + metrics.height() + b));
  update();
}

void TSTMDisplay::SetBorderStyle(TDspBorderStyle style) {
  if (style == fBorderStyle) return;
  fBorderStyle = style;
  update();
}

void TSTMDisplay::SetBorderWidth(int width) {
  if (width == fBorderWidth) return;
  fBorderWidth = width;
  update();
}

// The text block is centred; the result goes negative when the panel is narrower than 16 W.
int TSTMDisplay::LineLeft() const { return (width() - QFontMetrics(font()).horizontalAdvance(kWidest)) / 2; }

int TSTMDisplay::LineTop(int line) const {
  const int first = static_cast<int>(std::lround(fSkalierung * 2));
  if (line == 1) return first;
  // Below the first line's whole cell where the font is taller than the panel's 15-pixel rows.
  return std::max(static_cast<int>(std::lround(fSkalierung * 17)), first + QFontMetrics(font()).height());
}

void TSTMDisplay::paintEvent(QPaintEvent*) {
  TCanvas c(this);
  TRect r = Rect(0, 0, width(), height());
  const int b = fBorderStyle == bsNone ? 0 : fBorderWidth;
  c.Brush.Style = bsSolid;
  c.Brush.Color = RGB(130, 160, 150);
  // Only the area inside the border is filled, so the bevel lines are drawn over the unfilled
  // edge.
  c.FillRect(Rect(b, b, width() - b, height() - b));
  if (fBorderStyle != bsNone) {
    const TColor topLeft = fBorderStyle == bsBevelLowered ? clBtnShadow : clWhite;
    const TColor bottomRight = fBorderStyle == bsBevelLowered ? clWhite : clBtnShadow;
    // Each pass draws one ring inset by i pixels: a lowered style has shadow at top left and white
    // at bottom right, and any other bordered style has the reverse.
    for (int i = 0; i < fBorderWidth; ++i) {
      c.Pen.Color = topLeft;
      c.MoveTo(r.Left + i, r.Bottom - 1 - i);
      c.LineTo(r.Left + i, r.Top + i);
      c.LineTo(r.Right - 1 - i, r.Top + i);
      c.Pen.Color = bottomRight;
      c.LineTo(r.Right - 1 - i, r.Bottom - 1 - i);
      c.LineTo(r.Left + i, r.Bottom - 1 - i);
    }
  }
  c.Font.Font = font();
  c.Font.Color = RGB(10, 50, 30);
  // A clear brush keeps the text from painting a background box over the fill.
  c.Brush.Style = bsClear;
  c.TextOut(LineLeft(), LineTop(1), fZeile1);
  c.TextOut(LineLeft(), LineTop(2), fZeile2);
}

}  // namespace zyn
