/*
 * Drives a spin control of up to four arrow parts, chosen as bit flags in fParts, and keeps one
 * state per part in fStates, indexed by IndexOf. Mouse events turn the pointer position into part
 * states through PartAt and UpdateStates. A press runs the handlers of newly pressed parts and
 * starts a repeat timer whose ticks run them again until release. Paint draws themed parts from
 * lazily opened SPIN or SCROLLBAR theme handles, falling back to classic drawing, which may split
 * up and down diagonally or stack them.
 */
#include "widgets/controls/ZCLSpinButton.h"

#include "widgets/controls/ZCLApplication.h"

#include <QMouseEvent>
#include <QPointer>

namespace zyn {

TZCLSpinButton::TZCLSpinButton(QWidget* parent) : TZCLGraphicControl(parent) {
  resize(20, 20);
  // CtlXP on means the button uses the platform theme whenever UsesThemes also finds visual styles
  // and an active engine.
  SetCtlXP(true);
  SetTransparentFace(false);
}

TZCLSpinButton::~TZCLSpinButton() {
  // A click handler may free the button during a tick of the repeat timer: the timer goes later.
  FreeRepeat();
  CloseThemes();
}

void TZCLSpinButton::SetStyle(int value) {
  if (value == fStyle) return;
  fStyle = value;
  update();
}

bool TZCLSpinButton::UsesThemes() const {
  const TThemeEngine* engine = GetThemeEngine();
  return CtlXP() && ZCLApplication().VisualStyles() && engine && engine->IsThemeActive();
}

void TZCLSpinButton::CloseThemes() {
  TThemeEngine* engine = GetThemeEngine();
  // The handles are zeroed even without an engine, so a stale handle is never reused and the next
  // themed paint reopens them.
  if (engine && fSpinTheme) engine->CloseThemeData(fSpinTheme);
  if (engine && fScrollTheme) engine->CloseThemeData(fScrollTheme);
  fSpinTheme = fScrollTheme = 0;
}

void TZCLSpinButton::ThemePartOf(TZCLSpinPart part, int state, QString& themeClass, int& themePart,
                                 int& themeState) const {
  // Style 1 borrows the scroll bar's arrow look. Each direction owns a block of four theme states:
  // up starts at 1, down at 5, left at 9 and right at 13, and the part state is added to that
  // start.
  if (fStyle == 1) {
    // The scroll bar's arrow buttons: four states per direction.
    themeClass = QStringLiteral("SCROLLBAR");
    themePart = 1;
    const int first = part == spUp ? 1 : part == spDown ? 5 : part == spRight ? 13 : 9;
    themeState = first + state;
    return;
  }
  // The spin class has one theme part per direction (up 1, down 2, right 3, left 4), and its
  // states count from 1.
  themeClass = QStringLiteral("SPIN");
  themePart = part == spUp ? 1 : part == spDown ? 2 : part == spRight ? 3 : 4;
  themeState = state + 1;
}

void TZCLSpinButton::PaintThemedPart(TCanvas& canvas, TZCLSpinPart part, const TRect& box) {
  TThemeEngine* engine = GetThemeEngine();
  QString themeClass;
  int themePart = 0, themeState = 0;
  ThemePartOf(part, fStates[IndexOf(part)], themeClass, themePart, themeState);
  // The reference picks the cached handle for the current style, so an opened handle is stored
  // back into that member. Paint calls this only when UsesThemes has found an engine.
  HTHEME& handle = fStyle == 1 ? fScrollTheme : fSpinTheme;
  if (!handle) handle = engine->OpenThemeData(themeClass);
  // If the theme cannot be opened or drawn, the part is painted the classic way instead.
  if (!handle || !engine->DrawThemeBackground(handle, canvas, themePart, themeState, box)) PaintPart(canvas, part, box);
}

int TZCLSpinButton::IndexOf(TZCLSpinPart part) {
  switch (part) {
    case spUp:
      return 0;
    case spDown:
      return 1;
    case spLeft:
      return 2;
    default:
      return 3;
  }
}

// Indices follow IndexOf: 0 up, 1 down, 2 left, 3 right. The member itself is returned, so callers
// can test or copy it.
std::function<void()>& TZCLSpinButton::Handler(int index) {
  switch (index) {
    case 0:
      return OnUpClick;
    case 1:
      return OnDownClick;
    case 2:
      return OnLeftClick;
    default:
      return OnRightClick;
  }
}

TZCLSpinState TZCLSpinButton::State(TZCLSpinPart part) const {
  return static_cast<TZCLSpinState>(fStates[IndexOf(part)]);
}

void TZCLSpinButton::SetParts(unsigned value) {
  if (value == fParts) return;
  fParts = value;
  update();
}

void TZCLSpinButton::SetDiagonal(bool value) {
  if (value == fDiagonal) return;
  fDiagonal = value;
  update();
}

void TZCLSpinButton::SetHotColor(TColor value) {
  if (value == fHotColor) return;
  fHotColor = value;
  update();
}

unsigned TZCLSpinButton::PartAt(int x, int y) const {
  const int w = width(), h = height();
  // Outside the button no part is hit, and 0 matches none of the part flags.
  if (x < 0 || y < 0 || x >= w || y >= h) return 0;
  const unsigned count = ((fParts & spUp) ? 1 : 0) + ((fParts & spDown) ? 1 : 0) + ((fParts & spLeft) ? 1 : 0) +
                         ((fParts & spRight) ? 1 : 0);
  // A single shown part covers the whole button.
  if (count == 1) return fParts;
  if ((fParts & (spUp | spDown)) == (spUp | spDown)) {
    if (fDiagonal && !UsesThemes()) {
      // Above the line from (0, h) to (w, 0) lies the up part.
      return static_cast<long long>(x) * h + static_cast<long long>(y) * w < static_cast<long long>(w) * h ? spUp
                                                                                                           : spDown;
    }
    // Themed drawing never splits diagonally, so hit testing uses the same halves. With h = 21,
    // rows 0 to 9 are up, matching the painted halves.
    return y < h / 2 ? spUp : spDown;
  }
  if ((fParts & (spLeft | spRight)) == (spLeft | spRight)) return x < w / 2 ? spLeft : spRight;
  return fParts & (spUp | spDown | spLeft | spRight);
}

bool TZCLSpinButton::UpdateStates(int x, int y, bool leftHeld) {
  const unsigned hit = PartAt(x, y);
  bool changed = false;
  const TZCLSpinPart order[] = {spUp, spDown, spLeft, spRight};
  // Every part is recomputed on each call. Disabled overrides all, and a part that is not shown
  // stays normal.
  for (TZCLSpinPart part : order) {
    int s = ssNormal;
    if (!isEnabled())
      s = ssDisabled;
    else if ((fParts & part) && hit == part)
      s = leftHeld ? ssPressed : ssHot;
    int& slot = fStates[IndexOf(part)];
    if (slot != s) {
      slot = s;
      changed = true;
    }
  }
  // The widget repaints only when some part actually changed state.
  if (changed) update();
  return changed;
}

void TZCLSpinButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) return;
  fMouseDown = true;
  const int x = static_cast<int>(event->position().x()), y = static_cast<int>(event->position().y());
  // The snapshot lets handlers run only for parts that became pressed by this press, not for ones
  // already shown pressed.
  const std::array<int, 4> before = fStates;
  UpdateStates(x, y, true);
  // A click handler may free the button (or replace itself): it runs from a copy, and the button
  // reads nothing of its own after it is gone.
  const QPointer<TZCLSpinButton> self(this);
  for (int i = 0; i < 4; ++i) {
    if (fStates[i] == ssPressed && before[i] != ssPressed && Handler(i)) {
      const std::function<void()> handler = Handler(i);
      handler();
      if (!self) return;
    }
  }
  if (!fRepeat)
    fRepeat = std::make_unique<TZCLTimer>(
        fInterval + 200, [this](QObject*) { RepeatTick(); }, true, fUseGlobalTimer);
  fRepeat->SetInterval(fInterval + 200);
  fRepeat->SetEnabled(true);
  update();
}

void TZCLSpinButton::mouseMoveEvent(QMouseEvent* event) {
  UpdateStates(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()),
               (event->buttons() & Qt::LeftButton) && fMouseDown);
}

void TZCLSpinButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  fMouseDown = false;
  // The timer stops before states are recomputed, so no repeat tick follows the release.
  FreeRepeat();
  UpdateStates(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()), false);
  update();
}

void TZCLSpinButton::leaveEvent(QEvent* event) {
  TZCLGraphicControl::leaveEvent(event);
  // While the button is held, states keep showing pressed. Otherwise (-1, -1) lies outside, so
  // every part returns to normal or disabled.
  if (!fMouseDown) UpdateStates(-1, -1, false);
}

void TZCLSpinButton::FreeRepeat() {
  if (!fRepeat) return;
  // Disabling first prevents further ticks before the deferred deletion.
  fRepeat->SetEnabled(false);
  // The timer may be the one whose tick runs now: it goes when the tick has ended.
  fRepeat.release()->deleteLater();
}

void TZCLSpinButton::RepeatTick() {
  // The first tick switches from the longer initial delay to the steady interval.
  if (fRepeat) fRepeat->SetInterval(fInterval);
  if (!fMouseDown) return;
  // Handlers repeat in the order up, down, right, left, which is why the indices are not in
  // IndexOf order.
  const int order[] = {0, 1, 3, 2};  // up, down, right, left
  const QPointer<TZCLSpinButton> self(this);
  try {
    for (int i : order) {
      if (fStates[i] != ssPressed || !Handler(i)) continue;
      const std::function<void()> handler = Handler(i);
      handler();
      if (!self) return;  // the handler freed the button
    }
  } catch (...) {
    // The repeat ends; the timer hands the exception to the application's exception handler.
    if (self) FreeRepeat();
    throw;
  }
}

void TZCLSpinButton::VisualStyleChanged() {
  CloseThemes();
  update();
}

void TZCLSpinButton::changeEvent(QEvent* event) {
  // Cached handles belong to the old theme, so they are closed and reopened on the next themed
  // paint.
  if (event->type() == QEvent::ThemeChange || event->type() == QEvent::StyleChange) CloseThemes();
  TZCLGraphicControl::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    // Enabling or disabling resets every part. Disabling also ends any hold in progress, so no
    // repeat keeps firing.
    for (int& s : fStates) s = isEnabled() ? ssNormal : ssDisabled;
    if (!isEnabled()) {
      fMouseDown = false;
      FreeRepeat();
    }
    update();
  }
}

void TZCLSpinButton::PaintPart(TCanvas& canvas, TZCLSpinPart part, const TRect& box) {
  const int state = fStates[IndexOf(part)];
  const int w = box.Width(), h = box.Height();
  canvas.Brush = TBrush{Color(), bsSolid, QImage()};
  canvas.FillRect(box);
  // Style 1 frames the full width (its right edge meets the edit's frame), style 0 leaves the last
  // column free.
  TRect frame = Rect(box.Left, box.Top, fStyle == 1 ? box.Right : box.Right - 1, box.Bottom - 1);
  // A pressed part is drawn lowered. Otherwise the part uses the stored unpressed frame style.
  DrawStandardBorder(canvas, frame, state == ssPressed ? lsLowered : static_cast<TZCLBorderStyle>(fUnpressedFrame));
  const TColor arrow = state == ssHot ? fHotColor : state == ssDisabled ? clGray : clBlack;
  const bool enabled = state != ssDisabled;
  const bool split = fDiagonal && (fParts & (spUp | spDown)) == (spUp | spDown);
  switch (part) {
    case spUp:
      // In the diagonal split, each arrow sits in its own triangle: up near the top-left quarter
      // and down near the bottom-right. With a 20 by 20 box, up is drawn at (3, 3) and down at
      // (12, 13).
      if (split)
        DrawSmallArrow(canvas, box.Left + w / 4 - 2, box.Top + h / 4 - 2, 3, arrow, false, enabled);
      else
        DrawSmallArrow(canvas, box.Left + w / 2 - 2, box.Top + h / 2 - 2, 3, arrow, false, enabled);
      break;
    case spDown:
      if (split)
        DrawSmallArrow(canvas, box.Left + 3 * w / 4 - 3, box.Top + 3 * h / 4 - 2, 3, arrow, true, enabled);
      else
        DrawSmallArrow(canvas, box.Left + w / 2 - 3, box.Top + h / 2 - 2, 3, arrow, true, enabled);
      break;
    case spLeft:
    case spRight: {
      const int cx = box.Left + w / 2, cy = box.Top + h / 2;
      canvas.Brush = TBrush{arrow, bsSolid, QImage()};
      canvas.Pen = TPen{arrow, 1, psSolid};
      if (part == spLeft)
        canvas.Polygon({{cx - 2, cy}, {cx + 1, cy - 3}, {cx + 1, cy + 3}});
      else
        canvas.Polygon({{cx + 2, cy}, {cx - 1, cy - 3}, {cx - 1, cy + 3}});
      break;
    }
  }
  // Two offset diagonal lines draw the shared edge between the triangles. Their shades swap while
  // a part is pressed, so the pressed side looks sunken.
  if (split) {
    const bool pressed = state == ssPressed;
    auto diag = [&](int offset, TColor color) {
      canvas.Pen = TPen{color, 1, psSolid};
      canvas.MoveTo(box.Right - 1 + offset, box.Top + offset);
      canvas.LineTo(box.Left - 1 + offset, box.Bottom + offset);
    };
    if (part == spUp) {
      if (pressed) diag(0, clGray);
      diag(1, pressed ? clWhite : clSilver);
    } else {
      diag(0, pressed ? clGray : clWhite);
      if (pressed) diag(1, clSilver);
    }
  }
}

// The stacked halves of the classic look: a raised soft edge, or a sunken one while pressed, and
// the arrow in the middle.
void TZCLSpinButton::PaintStackedPart(TCanvas& canvas, TZCLSpinPart part, const TRect& box) {
  const int state = fStates[IndexOf(part)];
  canvas.Brush = TBrush{Color(), bsSolid, QImage()};
  canvas.FillRect(box);
  TRect frame = box;
  if (state == ssPressed) {
    canvas.DrawEdge(frame, BDR_SUNKENOUTER, BF_RECT);
    canvas.DrawEdge(frame, BDR_SUNKENINNER, BF_TOPLEFT);
  } else {
    // BF_ADJUST shrinks the frame, so the inner raised edge is drawn inside the outer one.
    canvas.DrawEdge(frame, BDR_RAISEDOUTER, BF_RECT | BF_SOFT | BF_ADJUST);
    canvas.DrawEdge(frame, BDR_RAISEDINNER, BF_BOTTOMRIGHT);
  }
  const TColor arrow = state == ssHot ? fHotColor : state == ssDisabled ? clGray : clBlack;
  const int x = box.Left + box.Width() / 2, y = box.Top + box.Height() / 2 - 2;
  DrawSmallArrow(canvas, part == spUp ? x - 2 : x - 3, y, 3, arrow, part == spDown, state != ssDisabled);
}

void TZCLSpinButton::Paint(TCanvas& canvas) {
  // Nothing is painted while the control is still loading.
  if (IsLoading()) return;
  const int w = width(), h = height();
  const bool both = (fParts & (spUp | spDown)) == (spUp | spDown);
  if (UsesThemes()) {
    // Themed parts are never split diagonally: halves, or the whole button for one part.
    if (both) {
      PaintThemedPart(canvas, spUp, Rect(0, 0, w, h / 2));
      PaintThemedPart(canvas, spDown, Rect(0, h / 2, w, h));
    } else if ((fParts & (spLeft | spRight)) == (spLeft | spRight)) {
      PaintThemedPart(canvas, spLeft, Rect(0, 0, w / 2, h));
      PaintThemedPart(canvas, spRight, Rect(w / 2, 0, w, h));
    } else {
      for (TZCLSpinPart part : {spUp, spDown, spLeft, spRight})
        if (fParts & part) PaintThemedPart(canvas, part, Rect(0, 0, w, h));
    }
    return;
  }
  // Handles opened for an earlier themed paint are released once themes no longer apply.
  CloseThemes();
  if (both && fDiagonal) {
    QPainter& p = canvas.Painter();
    p.save();
    // The clip triangles follow the same line from (0, h) to (w, 0) that PartAt uses. Each part
    // paints the whole box, but only its own triangle shows.
    p.setClipRegion(QRegion(QPolygon({QPoint(0, h), QPoint(w, 0), QPoint(0, 0)})));
    PaintPart(canvas, spUp, Rect(0, 0, w, h));
    p.restore();
    p.save();
    p.setClipRegion(QRegion(QPolygon({QPoint(0, h), QPoint(w, h), QPoint(w, 0)})));
    PaintPart(canvas, spDown, Rect(0, 0, w, h));
    p.restore();
  } else if (both && fStyle == 0) {
    PaintStackedPart(canvas, spUp, Rect(0, 0, w, h / 2));
    PaintStackedPart(canvas, spDown, Rect(0, h / 2, w, h));
  } else if (both) {
    PaintPart(canvas, spUp, Rect(0, 0, w, h / 2));
    PaintPart(canvas, spDown, Rect(0, h / 2, w, h));
  } else if ((fParts & (spLeft | spRight)) == (spLeft | spRight)) {
    PaintPart(canvas, spLeft, Rect(0, 0, w / 2, h));
    PaintPart(canvas, spRight, Rect(w / 2, 0, w, h));
  } else {
    for (TZCLSpinPart part : {spUp, spDown, spLeft, spRight})
      if (fParts & part) PaintPart(canvas, part, Rect(0, 0, w, h));
  }
}

}  // namespace zyn
