/*
 * Implements the stepping animation. The constructor copies the picture as RGB32 and clamps the
 * band to it. Each Step shifts the band's pixels by the current amount, has the caller paint the
 * uncovered strip, and updates the remaining height and the growing amount. Run repeats Step and
 * hands every frame to show. The caller can instead drive Step itself, for example from a timer.
 */
#include "widgets/bars/SideBarAnimation.h"

#include <QPainter>

#include <algorithm>

namespace zyn {

namespace {
constexpr std::int64_t kGrowthInterval = 50;
}

TzbSideBarAnimation::TzbSideBarAnimation(const QImage& frame, const TRect& band, bool up, int captionHeight)
    : fFrame(frame.convertToFormat(QImage::Format_RGB32)),
      fBand(band),
      fUp(up),
      fCaptionHeight(std::max(0, captionHeight)) {
  // The band is clamped to the picture so that copy and drawImage stay inside it; for example,
  // Right 300 on a 200-wide frame becomes 200.
  fBand.Left = std::max(fBand.Left, 0);
  fBand.Top = std::max(fBand.Top, 0);
  fBand.Right = std::min(fBand.Right, fFrame.width());
  fBand.Bottom = std::min(fBand.Bottom, fFrame.height());
}

int TzbSideBarAnimation::Run(const TFill& fill, const TShow& show, const TClock& clock) {
  int steps = 0;
  while (Step(fill, clock)) {
    show(fFrame);
    ++steps;
  }
  return steps;
}

bool TzbSideBarAnimation::Done() const {
  // Before the first step fRemaining is not set yet, so the band's own height is what gets
  // compared with the caption height.
  return fBand.Width() <= 0 || (fStarted ? fRemaining : fBand.Height()) <= fCaptionHeight;
}

bool TzbSideBarAnimation::Step(const TFill& fill, const TClock& clock) {
  if (Done()) return false;
  if (!fStarted) {
    fStarted = true;
    fRemaining = fBand.Height();
    fLastGrowth = clock();
  }
  // Capping the step at the band height keeps the copied height at zero or above.
  const int step = std::min(fAmount, fBand.Height());
  // Example: up, band Top 10 and height 100, step 5. Rows 15 to 109 are copied and drawn back at
  // row 10, and the strip from 105 to 110 is filled.
  const QImage moved = fFrame.copy(fBand.Left, fBand.Top + (fUp ? step : 0), fBand.Width(), fBand.Height() - step);
  {
    TCanvas canvas(&fFrame);
    canvas.Painter().drawImage(fBand.Left, fBand.Top + (fUp ? 0 : step), moved);
    const TRect strip = fUp ? Rect(fBand.Left, fBand.Bottom - step, fBand.Right, fBand.Bottom)
                            : Rect(fBand.Left, fBand.Top, fBand.Right, fBand.Top + step);
    fill(canvas, strip);
  }
  fRemaining -= step;
  const std::int64_t now = clock();
  // The amount grows only once per interval, however many steps run within it.
  if (now - fLastGrowth > kGrowthInterval) {
    fAmount += 2;
    fLastGrowth = now;
  }
  return true;
}

}  // namespace zyn
