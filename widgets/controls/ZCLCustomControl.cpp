/*
 * Implements the base control's painting, focus, hover, wheel and user drag handling, plus the
 * bevel panel built on it. Change() repaints only outside BeginUpdate/EndUpdate brackets, and it
 * is what setters and the face-controller and effect callbacks funnel into. The flags fHot, fLeft
 * and the focus state decide in ShowsFlatLook and the Paint overrides whether the flat, hot or
 * regular frame is drawn, and each Effective getter prefers the face controller's answer over the
 * control's own field. A user drag is a press that records the hit code, start point and geometry,
 * moves that derive the new geometry from that record, and a release that clears it and fires
 * OnMoved.
 */
#include "widgets/controls/ZCLCustomControl.h"

#include "platform/ThemeEngine.h"
#include "platform/Types.h"
#include "widgets/controls/ZCLApplication.h"
#include "widgets/controls/ZCLCustomContainer.h"
#include "widgets/controls/ZCLProcs.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace zyn {

namespace {
// Both grip constants size the grip rectangle: the base class measures it from the widget's edges,
// the bevel panel from its bevel client rectangle.
constexpr int kGripWidth = 16;   // the scroll bar width
constexpr int kGripHeight = 16;  // the scroll bar height
}  // namespace

// Starts at 100 by 40 without keyboard focus; effect changes route to Change and image list
// notifications to ImageChanged.
TZCLCustomControl::TZCLCustomControl(QWidget* parent)
    : QWidget(parent), fBackFX(std::make_unique<TZCLBitmapEffectObject>()) {
  resize(100, 40);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover, true);
  fBackFX->OnChange = [this](QObject*) { Change(); };
  fImageLink.OnChange = [this](QObject*) { ImageChanged(); };
}

// ImageList() is null once the link has no sender, so a list that is already gone is not asked to
// unregister.
TZCLCustomControl::~TZCLCustomControl() {
  if (ImageList()) fImageList->UnregisterLink(&fImageLink);
}

// The old list's link is dropped before the new one is registered, so the link never sits in two
// lists; ImageChanged runs even when the new list is null.
void TZCLCustomControl::SetImageList(TZCLCustomImageList* list) {
  if (list == ImageList()) return;
  if (ImageList()) fImageList->UnregisterLink(&fImageLink);
  fImageList = list;
  if (fImageList) fImageList->RegisterLink(&fImageLink);
  ImageChanged();
}

// A negative index is ignored: SetImageIndex(-1) keeps the old index and triggers no image change.
void TZCLCustomControl::SetImageIndex(int value) {
  if (value < 0 || value == fImageIndex) return;
  fImageIndex = value;
  ImageChanged();
}

void TZCLCustomControl::SetListIndex(int value) {
  if (value < 0 || value == fListIndex) return;
  fListIndex = value;
  ImageChanged();
}

// An opaque control always offers its own background; a transparent one only while it paints its
// parent's picture under itself. The const_cast is there because UsesBackground is not const.
bool TZCLCustomControl::BackgroundAvailable() const {
  auto* self = const_cast<TZCLCustomControl*>(this);
  return !EffectiveTransparent() || self->UsesBackground();
}

TZCLBitmapEffectObject* TZCLCustomControl::EffectiveBackFX() const {
  if (fFaceController)
    if (TZCLBitmapEffectObject* effects = fFaceController->GetBitmapEffect(this)) return effects;
  return fBackFX.get();
}

const TZCLFillObject* TZCLCustomControl::EffectiveFill() const {
  return fFaceController ? fFaceController->GetFill(this) : nullptr;
}

QImage TZCLCustomControl::BackgroundBitmap() const {
  return ZCLBackgroundPicture(const_cast<TZCLCustomControl*>(this), EffectiveTransparent(), EffectiveColor(),
                              EffectiveBackFX(), EffectiveFill());
}

// Repaints this control, then forwards to each user that answers the IZCLBackground query, so
// transparent children painted from this background redraw too; users without the interface are
// skipped.
void TZCLCustomControl::BackgroundRefresh() {
  update();
  for (QObject* user : BackgroundUsers())
    if (IZCLBackground* b = ZCLQueryBackground(user)) b->BackgroundRefresh();
}

void TZCLCustomControl::FillBackground(TCanvas& canvas, const TRect& r, TColor color) {
  ZCLPaintBackground(this, canvas, r, EffectiveTransparent(), color, EffectiveBackFX(), EffectiveFill());
}

bool TZCLCustomControl::BackgroundFollowsBounds() {
  const TZCLBitmapEffectObject* effects = EffectiveBackFX();
  return UsesBackground() || (effects && effects->IsActive());
}

void TZCLCustomControl::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (BackgroundFollowsBounds()) BackgroundRefresh();  // another part lies under it now
}

void TZCLCustomControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (BackgroundFollowsBounds()) BackgroundRefresh();
}

// The counter never goes below zero, so an extra EndUpdate leaves it at 0. With Begin, Begin,
// End(true) the count is 1 and nothing happens; the next End(true) reaches 0 and runs Change.
void TZCLCustomControl::EndUpdate(bool changed) {
  if (fUpdateCount > 0) --fUpdateCount;
  if (fUpdateCount == 0 && changed) Change();
}

// The flag is cleared before Loaded, so repaints requested from Loaded are not swallowed by
// paintEvent's loading check.
void TZCLCustomControl::EndLoading() {
  fLoading = false;
  Loaded();
}

// Like the other setters here, an unchanged value returns before Change, so no repaint is queued.
void TZCLCustomControl::SetColor(TColor value) {
  if (value == fColor) return;
  fColor = value;
  Change();
}

void TZCLCustomControl::SetFlat(bool value) {
  if (value == fFlat) return;
  fFlat = value;
  Change();
}

void TZCLCustomControl::SetTransparent(bool value) {
  if (value == fTransparent) return;
  fTransparent = value;
  // WA_OpaquePaintEvent tells Qt the widget paints every pixel itself; a transparent control drops
  // it so what lies behind can show through.
  setAttribute(Qt::WA_OpaquePaintEvent, !value);
  Change();
  for (QObject* user : BackgroundUsers())  // the children on it see another background
    if (IZCLBackground* b = ZCLQueryBackground(user)) b->BackgroundRefresh();
}

void TZCLCustomControl::SetCtlXP(bool value) {
  if (value == fCtlXP) return;
  fCtlXP = value;
  Change();
}

// The control leaves the old controller before joining the new one, so it is a client of at most
// one controller.
void TZCLCustomControl::SetFaceController(TZCLFaceController* controller) {
  if (controller == fFaceController) return;
  if (fFaceController) fFaceController->RemoveClient(this);
  fFaceController = controller;
  if (controller) controller->AddClient(this);  // repainted when the controller changes
  Change();
}

TColor TZCLCustomControl::EffectiveColor() const { return fFaceController ? fFaceController->GetColor(this) : fColor; }

bool TZCLCustomControl::EffectiveTransparent() const {
  return fFaceController ? fFaceController->GetTransparent(this) : fTransparent;
}

QFont TZCLCustomControl::EffectiveFont() const {
  if (fFaceController)
    if (const TFont* f = fFaceController->GetFont(this)) return f->Font;
  return font();
}

bool TZCLCustomControl::EffectiveCtlXP() const {
  return fFaceController ? fFaceController->GetThemedLookSetting(this) : fCtlXP;
}

bool TZCLCustomControl::EffectiveCtl3D() const { return fFaceController ? fFaceController->GetCtl3D(this) : fCtl3D; }

// Uses the effective CtlXP, so a face controller can switch styles off; GetThemedLook below
// answers the controller from the control's own fCtlXP instead.
bool TZCLCustomControl::EffectiveVisualStyles() const { return EffectiveCtlXP() && ZCLApplication().UseVisualStyles(); }

bool TZCLCustomControl::GetThemedLook() const { return fCtlXP && ZCLApplication().UseVisualStyles(); }

void TZCLCustomControl::SetCtl3D(bool value) {
  if (value == fCtl3D) return;
  fCtl3D = value;
  Change();
}

// The order sets priority: disabled beats read-only, read-only beats hot, and a hot control that
// also has focus reports 2, not 5.
int TZCLCustomControl::ThemeState() const {
  if (!isEnabled()) return 4;
  if (ReadOnlyState()) return 6;
  if (fHot) return 2;
  if (hasFocus()) return 5;
  return 1;
}

void TZCLCustomControl::SetFontColor(TColor value) {
  if (value == fFontColor) return;
  fFontColor = value;
  Change();
}

// With a width of 100, a height of 40 and a border of 2 this is (2, 2, 98, 38).
TRect TZCLCustomControl::ClientRect() const {
  const int b = BorderExtent();
  return Rect(b, b, width() - b, height() - b);
}

void TZCLCustomControl::Change() {
  if (!IsUpdating()) update();
}

void TZCLCustomControl::Paint(TCanvas& canvas) {
  FillBackground(canvas, Rect(0, 0, width(), height()), EffectiveColor());
  // A flat control shows its flat border until it is entered; while it has the focus (a flat one or
  // one with a face controller), the hot one.
  if (ShowsFlatLook())
    PaintFlatBorder(canvas);
  else if ((fFlat || fFaceController) && hasFocus())
    PaintHotBorder(canvas);
}

// Returns false without a theme engine, with visual styles off or when the EDIT theme cannot be
// opened, so callers fall back to classic drawing.
bool TZCLCustomControl::PaintThemedBorder(TCanvas& canvas) {
  TThemeEngine* engine = GetThemeEngine();
  if (!engine || !EffectiveVisualStyles()) return false;
  const HTHEME theme = engine->OpenThemeData(QStringLiteral("EDIT"));
  if (!theme) return false;
  // Only the ring outside the client area: the content stays as the control painted it.
  const TRect whole = Rect(0, 0, width(), height());
  // The ring is 2 pixels wide: on a 100 by 40 control the theme paints only what lies outside (2,
  // 2, 98, 38). save/restore keeps the clip from leaking into later drawing.
  const TRect inner = Rect(2, 2, width() - 2, height() - 2);
  QPainter& painter = canvas.Painter();
  painter.save();
  painter.setClipRegion(QRegion(ToQRect(whole)).subtracted(QRegion(ToQRect(inner))));
  const bool drawn = engine->DrawThemeBackground(theme, canvas, 1, ThemeState(), whole);
  painter.restore();
  engine->CloseThemeData(theme);
  return drawn;
}

// Draws nothing unless the control is flat or has a face controller. The classic look is one
// button-face frame, plus a second one inset by a pixel with the 3-D look on.
void TZCLCustomControl::PaintFlatBorder(TCanvas& canvas) {
  if (!fFlat && !fFaceController) return;
  if (PaintThemedBorder(canvas)) return;
  canvas.Brush = TBrush{clBtnFace, bsSolid, QImage()};
  canvas.FrameRect(Rect(0, 0, width(), height()));
  if (EffectiveCtl3D()) canvas.FrameRect(Rect(1, 1, width() - 1, height() - 1));
}

// Without the 3-D look this is a single window-frame line. With it, the inset frames come first
// and DrawEdge last, so the sunken edge lies over the outer ring.
void TZCLCustomControl::PaintHotBorder(TCanvas& canvas) {
  if (PaintThemedBorder(canvas)) return;
  TRect r = Rect(0, 0, width(), height());
  if (!EffectiveCtl3D()) {
    canvas.Brush = TBrush{clWindowFrame, bsSolid, QImage()};
    canvas.FrameRect(r);
    return;
  }
  canvas.Brush = TBrush{clWindowFrame, bsSolid, QImage()};
  canvas.FrameRect(Rect(1, 1, r.Right, r.Bottom));
  canvas.Brush.Color = clBtnFace;
  canvas.FrameRect(Rect(1, 1, r.Right - 1, r.Bottom - 1));
  canvas.DrawEdge(r, BDR_SUNKENOUTER, BF_RECT);
}

// Nothing is painted while loading, so half-set properties never show. The canvas font is set
// first so text in Paint uses the effective font.
void TZCLCustomControl::paintEvent(QPaintEvent*) {
  if (fLoading) return;
  TCanvas canvas(static_cast<QPaintDevice*>(this));
  canvas.Font.Font = EffectiveFont();
  Paint(canvas);
}

bool IsPopupFocusChange(const QFocusEvent* event) { return event->reason() == Qt::PopupFocusReason; }

void TZCLCustomControl::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // A context menu takes the keyboard while it is up and gives it back when it goes: the focus
  // stays with the control all along, so neither its closing nor its opening enters or leaves it.
  if (IsPopupFocusChange(event)) return;
  // The flags change before OnEnter, so the handler already sees the entered state.
  fEntered = true;
  fLeft = false;
  // The handlers may free the control: nothing of it is read after one that freed it.
  const QPointer<TZCLCustomControl> self(this);
  if (OnEnter) OnEnter(this);
  if (!self) return;
  // OnAfterEnter runs from the event loop once the focus change is complete. Qt drops the queued
  // call if this context object is destroyed first, and self guards the Change after a handler
  // that freed the control.
  QMetaObject::invokeMethod(
      this,
      [this, self] {
        if (OnAfterEnter) OnAfterEnter(this);
        if (self && fFaceController) Change();
      },
      Qt::QueuedConnection);
  // Only flat or face-controlled controls change their border with focus, so only they repaint
  // here.
  if (fFlat || fFaceController) update();
}

void TZCLCustomControl::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (IsPopupFocusChange(event)) return;
  fEntered = false;
  // Leaving draws the flat border: a flat control's, and a face-controlled one's from now on.
  fLeft = true;
  const QPointer<TZCLCustomControl> self(this);
  if (OnExit) OnExit(this);
  if (!self) return;
  QMetaObject::invokeMethod(
      this,
      [this, self] {
        if (OnAfterExit) OnAfterExit(this);
        if (self && fFaceController) Change();
      },
      Qt::QueuedConnection);
  if (fFlat || fFaceController) update();
}

// OnMouseEnter fires before fHot is set, while MouseLeft clears fHot before OnMouseExit, so both
// handlers see the control as not hot.
void TZCLCustomControl::MouseEntered() {
  if (OnMouseEnter) OnMouseEnter(this);
  fHot = true;
  if (fFlat || fFaceController) update();
}

void TZCLCustomControl::MouseLeft() {
  fHot = false;
  if (fFlat || fFaceController) update();
  if (OnMouseExit) OnMouseExit(this);
}

void TZCLCustomControl::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  MouseEntered();
}

void TZCLCustomControl::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  MouseLeft();
}

// Partial turns accumulate in fWheelRest. For example, 50 then 80 gives 130, which is one notch
// with 10 left over. Division truncates toward zero, so -130 gives -1 with -10 left over, and
// turns in opposite directions cancel.
int TZCLCustomControl::TakeWheelNotches(const QWheelEvent* event) {
  fWheelRest += event->angleDelta().y();
  const int notches = fWheelRest / 120;
  fWheelRest -= notches * 120;
  return notches;
}

bool TZCLCustomControl::MouseWheelNotch(bool up, Qt::KeyboardModifiers modifiers, QPoint at) {
  const TZCLMouseWheelUpDownEvent& handler = up ? OnMouseWheelUp : OnMouseWheelDown;
  bool handled = false;
  if (handler) handler(this, modifiers, at, handled);
  return handled;
}

// The sign of notches picks up or down. Zero notches returns false so the event goes on to
// QWidget, and the loop stops as soon as a handler frees the control.
bool TZCLCustomControl::DoMouseWheel(QWheelEvent* event) {
  const QPointer<TZCLCustomControl> self(this);
  const int notches = TakeWheelNotches(event);
  bool handled = false;
  for (int i = 0; i < std::abs(notches) && self; ++i)
    handled = MouseWheelNotch(notches > 0, event->modifiers(), event->position().toPoint());
  return handled;
}

// A handled turn, or a freed control, accepts the event without calling the base class; otherwise
// QWidget passes the turn on to the parent.
void TZCLCustomControl::wheelEvent(QWheelEvent* event) {
  const QPointer<TZCLCustomControl> self(this);
  if (DoMouseWheel(event) || !self) {
    event->accept();
    return;
  }
  QWidget::wheelEvent(event);
}

void TZCLCustomControl::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A transparent control shows its parent's picture, not its palette, so only opaque ones repaint
  // on a palette change.
  if (event->type() == QEvent::PaletteChange && !fTransparent) update();
  if (event->type() == QEvent::ThemeChange) update();  // another look of the visual style
}

TZCLCustomPanel::TZCLCustomPanel(QWidget* parent) : TZCLCustomControl(parent) {}

// AlignToBevel runs right away so the contents margins match the bevel before any layout places
// children.
TZCLCustomBevelPanel::TZCLCustomBevelPanel(QWidget* parent)
    : TZCLCustomPanel(parent), fBevel(std::make_unique<TZCLBevel>()) {
  fBevel->SetUseWindowBorder(true);
  fBevel->SetOwner(this);
  fBevel->OnChange = [this](QObject*) { BevelChanged(); };
  AlignToBevel();
}

// Margins are the distances from each widget edge to the bevel's inner rectangle, clamped at 0.
// With a width of 100 and an inner right edge of 96, the right margin is 4.
void TZCLCustomBevelPanel::AlignToBevel() {
  const TRect inner = BevelClientRect();
  setContentsMargins(std::max(0, inner.Left), std::max(0, inner.Top), std::max(0, width() - inner.Right),
                     std::max(0, height() - inner.Bottom));
}

// This extent feeds ClientRect, so BevelClientRect lies inside both the 2-pixel window border and
// the bevel.
int TZCLCustomBevelPanel::BorderExtent() const { return fBevel->Mode() == bmWindows ? 2 : 0; }

TRect TZCLCustomBevelPanel::BevelClientRect() const { return fBevel->ClientRectOf(ClientRect()); }

void TZCLCustomBevelPanel::BevelChanged() {
  AlignToBevel();
  Change();
}

TZCLBevel& TZCLCustomBevelPanel::EffectiveBevel() {
  if (TZCLFaceController* controller = FaceController())
    if (TZCLBevel* bevel = controller->GetBevel(this)) return *bevel;
  return *fBevel;
}

// With a bmWindows bevel the window border comes first (themed, sunken edge or plain line), then
// the bevel paints inside ClientRect using the panel's own transparency.
void TZCLCustomBevelPanel::PaintFrame(TCanvas& canvas) {
  TZCLBevel& bevel = EffectiveBevel();
  if (bevel.Mode() == bmWindows) {
    // The window border: the visual style's edit frame, else the classic sunken client edge (with
    // CtlXP off the classic one in any case), a plain border without the 3-D look.
    if (!PaintThemedBorder(canvas)) {
      TRect r = Rect(0, 0, width(), height());
      if (EffectiveCtl3D()) {
        canvas.DrawEdge(r, EDGE_SUNKEN, BF_RECT);
      } else {
        canvas.Brush = TBrush{clWindowFrame, bsSolid, QImage()};
        canvas.FrameRect(r);
      }
    }
  }
  bevel.PaintBevel(canvas, ClientRect(), Transparent());
}

void TZCLCustomBevelPanel::Paint(TCanvas& canvas) {
  FillBackground(canvas, Rect(0, 0, width(), height()), EffectiveColor());
  // A flat panel: the flat border, the hot one while the pointer is over it or it has the focus;
  // a panel with a face controller shows the hot one while it has the focus as well.
  if (ShowsFlatLook())
    PaintFlatBorder(canvas);
  else if ((Flat() && IsHot()) || ((Flat() || FaceController()) && hasFocus()))
    PaintHotBorder(canvas);
  else
    PaintFrame(canvas);
  // The themed gripper is tried first; the classic scroll size-grip frame control is drawn only
  // when that fails.
  if (SizeGrip() && !PaintThemedSizeGrip(canvas))
    canvas.DrawFrameControl(SizeGripRect(), DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

bool TZCLCustomBevelPanel::PaintThemedSizeGrip(TCanvas& canvas) {
  constexpr int SP_GRIPPER = 3;
  TThemeEngine* engine = GetThemeEngine();
  if (!engine || !EffectiveVisualStyles()) return false;
  const HTHEME theme = engine->OpenThemeData(QStringLiteral("STATUS"));
  if (!theme) return false;
  const bool drawn = engine->DrawThemeBackground(theme, canvas, SP_GRIPPER, 0, SizeGripRect());
  engine->CloseThemeData(theme);
  return drawn;
}

// The grip hugs the inner corner: an inner rectangle of (2, 2, 98, 38) gives (82, 22, 98, 38).
TRect TZCLCustomBevelPanel::SizeGripRect() const {
  const TRect inner = BevelClientRect();
  return Rect(inner.Right - kGripWidth, inner.Bottom - kGripHeight, inner.Right, inner.Bottom);
}

void TZCLCustomBevelPanel::PaintFlatBorder(TCanvas& canvas) {
  if (fBevel->Mode() == bmWindows) {
    TZCLCustomPanel::PaintFlatBorder(canvas);
    return;
  }
  // Covers the bevel's bands on all four sides with the panel's colour, so the flat look shows no
  // bevel.
  const int e = fBevel->BevelExtent();
  const int w = width(), h = height();
  canvas.Brush = TBrush{Color(), bsSolid, QImage()};
  canvas.FillRect(Rect(0, 0, w, e));
  canvas.FillRect(Rect(0, 0, e, h));
  canvas.FillRect(Rect(e, h - fBevel->BevelExtentRight() - 1, w, h));
  canvas.FillRect(Rect(w - fBevel->BevelExtentRight(), 0, w, h));
}

void TZCLCustomBevelPanel::PaintHotBorder(TCanvas& canvas) {
  if (fBevel->Mode() == bmWindows)
    TZCLCustomPanel::PaintHotBorder(canvas);
  else
    PaintFrame(canvas);
}

// ---------------------------------------------------------------- user move and resize

void TZCLCustomControl::SetSizeGrip(bool value) {
  // Only a repaint is needed: the grip is drawn by the bevel panel's Paint, and hit testing reads
  // fSizeGrip directly.
  if (value == fSizeGrip) return;
  fSizeGrip = value;
  update();
}

TRect TZCLCustomControl::SizeGripRect() const {
  return Rect(width() - kGripWidth, height() - kGripHeight, width(), height());
}

// The order decides overlaps: the grip beats the resize borders, and any resize code (non-zero
// from SizingGripHitTest) beats moving. Over a child the move area applies only with
// MoveOverChildren.
int TZCLCustomControl::UserHitTest(const QPoint& p) const {
  constexpr int HTCLIENT = 1, HTCAPTION = 2, HTBOTTOMRIGHT = 17;
  // The size grip sizes a resizable control only: on another one it is a picture.
  if (fUserResizable) {
    if (fSizeGrip && PtInRect(SizeGripRect(), TPoint{p.x(), p.y()})) return HTBOTTOMRIGHT;
    const int code = SizingGripHitTest(TPoint{p.x(), p.y()}, Rect(0, 0, width(), height()), fResizeBorderWidth);
    if (code != 0) return code;
  }
  if (fUserMovable) {
    QWidget* child = childAt(p);
    if (fMoveOverChildren || !child) return HTCAPTION;
  }
  return HTCLIENT;
}

bool TZCLCustomControl::UserDrag(QEvent* event) {
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint global = mouse->globalPosition().toPoint();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      if (mouse->button() != Qt::LeftButton) return false;
      const int code = UserHitTest(mouse->position().toPoint());
      // Codes 0 and 1 (client) do not start a drag, so the press goes on to normal handling.
      if (code <= 1) return false;
      fDragCode = code;
      fDragStart = global;
      fDragGeometry = geometry();
      fMoved = false;
      if (fBringToTop) raise();
      return true;
    }
    case QEvent::MouseMove: {
      if (fDragCode == 0) return false;
      // Offsets are in global coordinates and applied to the geometry saved at the press, so the
      // control moving under the cursor cannot feed back into the offset.
      const QPoint d = global - fDragStart;
      QRect g = fDragGeometry;
      // Edges stop at 2 × ResizeBorderWidth. With a border of 4, the minimum is 8: left 10, right
      // 109 and d.x = +200 make the left edge min(210, 102) = 102, leaving a width of 8.
      const int minimum = 2 * fResizeBorderWidth;
      switch (fDragCode) {
        // These are the standard hit codes: 2 caption (move), 10 left, 11 right, 12 top, 13
        // top-left, 14 top-right, 15 bottom, 16 bottom-left, 17 bottom-right.
        case 2:
          g.translate(d);
          break;
        case 10:
          g.setLeft(std::min(g.left() + d.x(), g.right() - minimum + 1));
          break;
        case 11:
          g.setRight(std::max(g.right() + d.x(), g.left() + minimum - 1));
          break;
        case 12:
          g.setTop(std::min(g.top() + d.y(), g.bottom() - minimum + 1));
          break;
        case 15:
          g.setBottom(std::max(g.bottom() + d.y(), g.top() + minimum - 1));
          break;
        case 13:
          g.setLeft(std::min(g.left() + d.x(), g.right() - minimum + 1));
          g.setTop(std::min(g.top() + d.y(), g.bottom() - minimum + 1));
          break;
        case 14:
          g.setRight(std::max(g.right() + d.x(), g.left() + minimum - 1));
          g.setTop(std::min(g.top() + d.y(), g.bottom() - minimum + 1));
          break;
        case 16:
          g.setLeft(std::min(g.left() + d.x(), g.right() - minimum + 1));
          g.setBottom(std::max(g.bottom() + d.y(), g.top() + minimum - 1));
          break;
        case 17:
          g.setRight(std::max(g.right() + d.x(), g.left() + minimum - 1));
          g.setBottom(std::max(g.bottom() + d.y(), g.top() + minimum - 1));
          break;
        default:
          break;
      }
      // fMoved is set only when the geometry really changes, so a click without motion never fires
      // OnMoved.
      if (g != geometry()) {
        setGeometry(g);
        fMoved = true;
      }
      return true;
    }
    case QEvent::MouseButtonRelease: {
      if (fDragCode == 0) return false;
      // Clearing the code ends the drag, so later moves are no longer captured; OnMoved fires once
      // per drag, after release.
      fDragCode = 0;
      if (fMoved) {
        fMoved = false;
        if (OnMoved) OnMoved(this);
      }
      return true;
    }
    default:
      return false;
  }
}

bool TZCLCustomControl::event(QEvent* event) {
  const QEvent::Type t = event->type();
  if (t == CM_ZCLVISUALSTYLECHANGED) {
    VisualStyleChanged();
    return true;
  }
  // While fDragCode is non-zero the drag still finishes even if moving and resizing were switched
  // off mid-drag. A consumed event never reaches the mouse handlers.
  if ((t == QEvent::MouseButtonPress || t == QEvent::MouseMove || t == QEvent::MouseButtonRelease) &&
      (fUserMovable || fUserResizable || fDragCode != 0) && UserDrag(event))
    return true;
  return QWidget::event(event);
}

}  // namespace zyn
