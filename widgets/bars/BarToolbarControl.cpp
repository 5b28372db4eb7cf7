#include "widgets/bars/BarToolbarControl.h"

#include "platform/PopupWindows.h"
#include "platform/QtText.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarCustomizing.h"
#include "widgets/bars/BarCustomizingForm.h"
#include "widgets/bars/BarDockControl.h"
#include "widgets/bars/BarEditItems.h"
#include "widgets/bars/BarEditSizing.h"
#include "widgets/bars/BarHint.h"
#include "widgets/bars/BarItemControls.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarMdi.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/BarQuickControl.h"
#include "widgets/bars/BarQuickItems.h"
#include "widgets/bars/BarScreen.h"
#include "widgets/bars/BarShadow.h"
#include "widgets/bars/BarSubMenuControl.h"
#include "widgets/bars/BarTexts.h"
#include "widgets/bars/BarUserDockControl.h"
#include "widgets/bars/BarUtils.h"
#include "widgets/bars/PaintUtils.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace zyn {

namespace {

TzbBarControl*& MenuModeBarRef() {
  static TzbBarControl* bar = nullptr;
  return bar;
}

bool IsVerticalStyle(TzbBarDockingStyle s) { return s == dsLeft || s == dsRight; }

// The mark timer of a floating bar: every 50 ms the hot mark stays hot while the window is shown
// and the pointer is on the mark; otherwise the timer stops and the mark turns normal (also when
// no leave event comes).
void WatchHotMark(TzbBarControl* bar) {
  QWidget* widget = bar->Widget();
  if (!widget) return;
  QTimer::singleShot(50, widget, [bar]() {
    if (!TCustomzbBarControl::IsBarControlAlive(bar) || bar->QuickButtonState() != 1) return;
    const TRect w = bar->WindowRect();
    TRect mark = bar->MarkHitRect();
    OffsetRect(mark, w.Left, w.Top);
    const QPoint pointer = QCursor::pos();  // the pointer itself: no event may have told the bar
    if (bar->Widget()->isVisible() && PtInRect(mark, TPoint{pointer.x(), pointer.y()}))
      WatchHotMark(bar);
    else
      bar->SetMarkState(0);
  });
}

}  // namespace

TzbBarControl* TzbBarControl::MenuModeBar() { return MenuModeBarRef(); }

TzbBarControl::TzbBarControl(TzbBarManager& manager, TzbBar& bar)
    : TCustomzbBarControl(manager, bar.ItemLinks()), fBar(&bar) {
  fDockingStyle = bar.DockingStyle();
}

TzbBarControl::~TzbBarControl() {
  fClosing = true;
  ForgetWindowButtons();
  if (MenuModeBarRef() == this) MenuModeBarRef() = nullptr;
  if (TzbBarScreen* screen = TzbBarScreen::Of(*fManager); screen && screen->MovingWindow() == this) screen->EndDrag();
  CloseChildMenu();
  TCustomzbBarControl::SetActive(false);
  fQuickControl.reset();
  if (fDock && TzbBarScreen::Of(*fManager)) fDock->RemoveBar(*this, !fManager->IsDestroying());
  if (fKeptWidget) fKeptWidget->deleteLater();
}

// ---------------------------------------------------------------- the mark

TRect TzbBarControl::MarkRect() const {
  if (!MarkExists() || !fWidget) return TRect{};
  const TRect r = fManager->PainterClass().GetQuickButtonRect(*this);
  if (IsFloating()) return r;  // in the caption: window coordinates
  const TRect in = ClientInsets();
  return Rect(r.Left + in.Left, r.Top + in.Top, r.Right + in.Left, r.Bottom + in.Top);
}

TRect TzbBarControl::MarkHitRect() const {
  if (!MarkExists() || !fWidget) return TRect{};
  const TRect r = fManager->PainterClass().GetQuickButtonHitRect(*this);
  if (IsFloating()) return r;
  const TRect in = ClientInsets();
  return Rect(r.Left + in.Left, r.Top + in.Top, r.Right + in.Left, r.Bottom + in.Top);
}

TRect TzbBarControl::MarkScreenRect() const {
  const TRect m = MarkRect();
  if (IsRectEmpty(m)) return m;
  const TRect w = WindowRect();
  return Rect(w.Left + m.Left, w.Top + m.Top, w.Left + m.Right, w.Top + m.Bottom);
}

TzbBarItemLinks* TzbBarControl::QuickLinks() const {
  return fQuickControl ? &fQuickControl->ItemLinks() : nullptr;
}

TzbBarSubItem* TzbBarControl::AddRemoveItem() const {
  return fQuickControl ? fQuickControl->AddRemoveItem() : nullptr;
}

TzbBarWindow* TzbBarControl::QuickWindow() const { return fQuickControl.get(); }

void TzbBarControl::SetMarkState(int state) {
  if (fManager->IsCustomizing() || state == fMarkState) return;
  fMarkState = state;
  if (state == 2) {
    fQuickControl = std::make_unique<TzbBarQuickControl>(*fManager, *this);
    fQuickControl->ShowQuickControl();
    if (!IsBarControlAlive(this)) return;
    PlayBarSound(0);
  } else if (fQuickControl) {
    std::unique_ptr<TzbBarQuickControl> quick = std::move(fQuickControl);
    quick.reset();
  }
  if (!IsBarControlAlive(this)) return;
  if (state == 1) {
    if (IsFloating()) WatchHotMark(this);
    ShowBarHintText(*fManager, BarText("More Buttons"));
  } else if (state == 0 && !fSelected) {
    HideBarHint(*fManager);
  }
  RedrawMark();
}

void TzbBarControl::CloseQuickControl() {
  if (!fQuickControl) return;
  // A press on the mark closed the window: that press must not open it again.
  fMarkClosedByPress =
      (QApplication::mouseButtons() & Qt::LeftButton) && PtInRect(MarkScreenRect(), BarCursorPos());
  std::unique_ptr<TzbBarQuickControl> quick = std::move(fQuickControl);
  quick.reset();
  if (!IsBarControlAlive(this) || fMarkState != 2) return;
  fMarkState = 0;
  RedrawMark();
}

void TzbBarControl::RedrawMark() {
  if (!fWidget) return;
  if (fBuffer.size() != fWidget->size()) {  // nothing painted at this size yet
    Invalidate();
    return;
  }
  fManager->PainterClass().InvalidateQuickButton(*this);
}

// ---------------------------------------------------------------- window

void TzbBarControl::CreateWindowWidget() {
  QWidget* w = CreateBarWidget(*this, fDock ? fDock->Widget() : nullptr);
  if (!fDock) MakeFloatingToolWindow(w, GetOwnerForm());
  SetWidget(w);
  UpdateCaption();
}

void TzbBarControl::UpdateCaption() {
  if (fWidget) fWidget->setWindowTitle(ToQString(fBar->Caption()));
  Invalidate();
}

QWidget* TzbBarControl::GetOwnerForm() const {
  if (fDock) return fDock->GetForm();
  return fManager->Form();
}

void TzbBarControl::SetDragging(bool on) {
  if (on == fDragging) return;
  fDragging = on;
  // The item controls are told nothing of the drag: none has a drag state to show. The press that
  // starts the drag has already ended menu mode and with it any editing (HideAll), and a control
  // that shows a window of its own (the hosted control of a container) is placed into whichever
  // widget the bar is in each time that widget paints.
  if (on && fWidget) {
    // The widget of the other kind is made now and kept hidden: moving between docked and floating
    // then makes no windows. A docked one waits in the bar's dock control.
    QWidget* other = nullptr;
    if (IsFloating()) {
      TzbDockControl* dock = fBar->RealDockControl();
      other = CreateBarWidget(*this, dock && dock->Widget() ? dock->Widget() : GetOwnerForm());
    } else {
      other = CreateBarWidget(*this, nullptr);
      MakeFloatingToolWindow(other, fManager->Form());
    }
    other->hide();
    DetachBarWidget(other);
    fKeptWidget = other;
  } else if (!on && fKeptWidget) {
    QWidget* unused = fKeptWidget;
    fKeptWidget = nullptr;
    unused->deleteLater();
  }
  ApplyAlphaBlend();
  // No layout here: the drag lays the bar out itself as it moves it between dock and floating
  // window, and its end updates the dock.
  if (on) return;
  WritePosition();
  Invalidate();
}

void TzbBarControl::ControlsCreated() {
  TzbBarScreen* screen = TzbBarScreen::Of(*fManager);
  fDockingStyle = fBar->DockingStyle();
  fDock = (fDockingStyle != dsNone && screen) ? fBar->RealDockControl() : nullptr;
  if (!fDock) fDockingStyle = dsNone;
  UpdateFont();
  CreateWindowWidget();
  ShowWindow();
}

void TzbBarControl::ShowWindow() {
  if (fDock) {
    fWidget->show();
    fDock->InsertBar(*this, TPoint{}, true, true);
  } else {
    const TzbSize s = GetWindowSize(dsNone);
    fWidget->setGeometry(fBar->FloatLeft, fBar->FloatTop, s.Width, s.Height);
    ApplyAlphaBlend();
    CalcItemRects();
    // Shown only while the form is in front, unless the bars stay for an inactive form.
    QWidget* form = fManager->Form();
    if (form && form->isVisible() &&
        (!fManager->HideFloatingBarsWhenInactive() || MdiFormActive(form) || fManager->IsCustomizing()))
      fWidget->show();
    UpdateShadow();
  }
  Invalidate();
}

void TzbBarControl::Closing() {
  if (MenuModeBarRef() == this || fActive) HideAll();
}

void TzbBarControl::ChangeDockingStyle(TzbBarDockingStyle style, TzbDockControl* dock) {
  if (fDock) fDock->RemoveBar(*this, true);
  fLinks->SetRecentLimit(-1);
  fDock = style == dsNone ? nullptr : dock;
  fDockingStyle = fDock ? style : dsNone;
  fBar->TakeDockFromWindow(fDockingStyle, fDock);
  DestroyItemControls();
  CreateItemControls();
  fTruncated = false;
  if (fDragging && fKeptWidget && fWidget) {
    // During a drag the kept widget of the new kind takes over; the one left is kept instead.
    if (fKeptWidget->isWindow() == IsFloating()) fKeptWidget = ExchangeWidget(fKeptWidget);
    if (fDock && fWidget->parentWidget() != fDock->Widget()) fWidget->setParent(fDock->Widget());
    UpdateCaption();
  } else {
    CreateWindowWidget();
  }
  ApplyAlphaBlend();
}

void TzbBarControl::ApplyAlphaBlend() {
  const int alpha = std::clamp(fBar->AlphaBlendValue.Value(), 0, 255);
  for (QWidget* w : {fWidget.data(), fKeptWidget.data()})
    if (w && w->isWindow()) w->setWindowOpacity(alpha / 255.0);
}

TRect KeepOnWorkArea(TRect r, const TRect& area, int captionHeight) {
  if (IsRectEmpty(area)) return r;
  // At least this much of a floating bar stays on the screen: a piece to take it by along, and its
  // caption across (a caption above the screen could not be reached again).
  const int keepAlong = std::min(r.Width(), kKeepOnScreen);
  const int keepAcross = std::min(r.Height(), std::max(1, captionHeight));
  int dx = 0, dy = 0;
  if (r.Right < area.Left + keepAlong)
    dx = area.Left + keepAlong - r.Right;
  else if (r.Left > area.Right - keepAlong)
    dx = area.Right - keepAlong - r.Left;
  if (r.Top < area.Top)
    dy = area.Top - r.Top;
  else if (r.Top > area.Bottom - keepAcross)
    dy = area.Bottom - keepAcross - r.Top;
  OffsetRect(r, dx, dy);
  return r;
}

void TzbBarControl::SetBounds(const TRect& input) {
  if (!fWidget) return;
  TRect r = input;
  if (IsFloating()) {
    // While the user drags or sizes the bar the monitor under the pointer counts, otherwise the one
    // under the bar.
    TzbBarScreen* screen = TzbBarScreen::Of(*fManager);
    const bool byUser = screen && (screen->MovingWindow() == this || screen->Sizing());
    const TPoint at = byUser ? BarCursorPos() : Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    const TzbBarItemControlPainter& p = fManager->PainterClass();
    r = KeepOnWorkArea(r, GetMonitorWorkArea(ToQPoint(at)), p.GetFloatingFrameHeight() + p.GetFloatingCaptionHeight());
  }
  fPlacing = true;
  if (fWidget->geometry() != ToQRect(r)) fWidget->setGeometry(ToQRect(r));
  fPlacing = false;
  Invalidate();
  WritePositionUnlessMoving();
}

void TzbBarControl::WindowMoved() {
  UpdateShadow();
  if (!fPlacing) WritePositionUnlessMoving();
}

void TzbBarControl::WritePositionUnlessMoving() {
  TzbBarScreen* screen = TzbBarScreen::Of(*fManager);
  if (!screen || screen->MovingWindow() != this) WritePosition();
}

void TzbBarControl::WritePosition() {
  if (!fWidget || fManager->IsDestroying() || fClosing) return;
  fBar->TakeDockFromWindow(fDockingStyle, fDock);
  if (fDockingStyle == dsNone) {
    const TRect w = WindowRect();
    const TRect c = ClientRect();
    fBar->FloatLeft = w.Left;
    fBar->FloatTop = w.Top;
    fBar->FloatClientWidth = c.Width();
    fBar->FloatClientHeight = c.Height();
  } else if (fDock) {
    const int row = fDock->RowOf(this);
    if (row >= 0) {
      fBar->SetRow(row);
      fBar->OneOnRow = fDock->CountInRow(row) == 1;
    }
    fBar->SetDockedLeft(fWidget->x());
    fBar->SetDockedTop(fWidget->y());
  }
  // An open quick-customization window stays joined to the mark.
  if (fQuickControl) {
    fQuickControl->OwnerRect = MarkScreenRect();
    fQuickControl->UpdateShadow();
    fQuickControl->Invalidate();
  }
}

TRect FloatingNonClientSizes(const TzbBarItemControlPainter& p) {
  const int fw = p.GetFloatingFrameWidth(), fh = p.GetFloatingFrameHeight();
  return Rect(fw + p.GetFloatingSideBorder(), fh + p.GetFloatingCaptionHeight() + p.GetFloatingTopBorder(),
              fw + p.GetFloatingSideBorder(), fh + p.GetFloatingBottomBorder());
}

TRect TzbBarControl::NonClientSizes(TzbBarDockingStyle style) const {
  const TzbBarItemControlPainter& p = fManager->PainterClass();
  if (style == dsNone) return FloatingNonClientSizes(p);
  if (fBar->BorderStyle == bbsSingle) {
    TRect b = p.GetDockedBorderSizes(*fBar, style);
    const int grip = CanBeMoved() ? fManager->GripAreaSize() : p.GetNoGripIndent(*fBar);
    if (IsVerticalStyle(style))
      b.Top += grip;
    else
      b.Left += grip;
    return b;
  }
  if (fBar->CanHaveSizeGrip() && style == dsBottom)
    return Rect(0, p.GetStatusBarTopBorder(), SizeGripShown() ? SizeGripWidth() : 0, 0);
  return TRect{};
}

int TzbBarControl::SizeGripWidth() const {
  int w = 0, h = 0;
  fManager->PainterClass().GetSizeGripSize(*fManager, w, h);
  return w;
}

bool TzbBarControl::SizeGripShown() const { return fBar->SizeGripVisible(); }

QFont TzbBarControl::GetFontHandle() const { return fBar->GetFont(); }

bool TzbBar::SizeGripVisible() const {
  if (!CanHaveSizeGrip() || !SizeGrip) return false;
  const QWidget* form = Manager().Form();
  if (!form || form->isMaximized() || form->isFullScreen()) return false;
  const auto* window = dynamic_cast<const TzbBarControl*>(GetBarControl());
  const TzbDockControl* dock = window ? window->DockControl() : nullptr;
  if (!dock || !dock->Widget()) return true;
  // The bar's row is the dock's last, and the dock lies in the corner of every parent up to the form.
  if (dock->RowOf(window) != dock->RowCount() - 1) return false;
  for (const QWidget* c = dock->Widget(); c && c != form && !c->isWindow(); c = c->parentWidget()) {
    const QWidget* parent = c->parentWidget();
    if (!parent || !parent->isVisible()) break;
    if (c->geometry().right() < parent->width() - 1 || c->geometry().bottom() < parent->height() - 1) return false;
  }
  return true;
}

TRect TzbBarControl::SizeGripRect() const {
  if (!fWidget || fDockingStyle != dsBottom || fBar->BorderStyle != bbsNone || !SizeGripShown()) return TRect{};
  const int top = fManager->PainterClass().GetStatusBarTopBorder();
  return Rect(fWidget->width() - SizeGripWidth(), top, fWidget->width(), fWidget->height());
}

TRect TzbBarControl::FloatingCaptionRect() const {
  if (!fWidget) return TRect{};
  const TzbBarItemControlPainter& p = fManager->PainterClass();
  const int fw = p.GetFloatingFrameWidth(), fh = p.GetFloatingFrameHeight();
  return Rect(fw, fh, fWidget->width() - fw, fh + p.GetSmallCaptionHeight());
}

TRect TzbBarControl::CloseButtonRect() const {
  const TRect c = FloatingCaptionRect();
  const TzbBarItemControlPainter& painter = fManager->PainterClass();
  const int size = painter.GetSmallCaptionHeight();
  return painter.CloseButtonRectIn(Rect(c.Right - size, c.Top, c.Right, c.Top + size));
}

bool TzbBarControl::FormActive() const { return FormLooksActive(*fManager); }

bool TzbBarControl::ShowsGrip() const { return IsDocked() && fBar->BorderStyle == bbsSingle; }

TBrush TzbBarControl::GetBackgroundBrush() const { return fManager->PainterClass().GetToolbarBrush(*this); }

TPoint TzbBarControl::ClientOriginInDock() const {
  if (!fDock || !fWidget) return TPoint{};
  const TRect in = ClientInsets();
  return Point(fWidget->x() + in.Left, fWidget->y() + in.Top);
}

TPoint TzbBarControl::WindowOriginInDock() const {
  if (!fDock || !fWidget) return TPoint{};
  return Point(fWidget->x(), fWidget->y());
}

bool TzbBarControl::InStatusBarLook() const {
  return IsDocked() && fBar->BorderStyle == bbsNone && fBar->CanHaveSizeGrip();
}

void TzbBarControl::PaintBackgroundInRegion(TCanvas& dc, const QRegion& region) {
  if (!fWidget || region.isEmpty()) return;
  QPainter& painter = dc.Painter();
  painter.save();
  painter.setClipRegion(region, Qt::IntersectClip);
  const TRect in = ClientInsets();
  painter.translate(in.Left, in.Top);  // the background is laid in client coordinates
  PaintBackground(dc, Rect(-in.Left, -in.Top, fWidget->width() - in.Left, fWidget->height() - in.Top), false);
  painter.restore();
}

void TzbBarControl::PaintBackground(TCanvas& canvas, const TRect& r, bool) {
  const TzbBarItemControlPainter& p = fManager->PainterClass();
  if (fBar && !fBar->BackgroundBitmap().isNull()) {
    FillBackground(canvas, r, ClientRect(), fBar->BackgroundBitmap(), GetBackgroundBrush());
    return;
  }
  if (fBar && InStatusBarLook()) {
    if (!fManager->Backgrounds().Bar().isNull())
      FillBackground(canvas, r, ClientRect(), fManager->Backgrounds().Bar(), GetBackgroundBrush());
    else
      p.DrawStatusBarBackground(*this, canvas, GetBackgroundBrush(), r);
    return;
  }
  if (fBar && fBar->Color != clDefault) {  // a colour of the bar's own
    TzbBarItemControlPainter::FillWith(canvas, r, SolidBrush(fBar->Color));
    return;
  }
  if (IsDocked() && fDock)
    p.DrawDockedBarBackground(*this, canvas, GetBackgroundBrush(), r, ClientRect());
  else
    p.DrawFloatingBarBackground(*this, canvas, GetBackgroundBrush(), r, ClientRect());
}

bool TzbBarControl::HasPlainBackground() const {
  if (fBar && (fBar->Color != clDefault || !fBar->BackgroundBitmap().isNull())) return false;
  if (IsDocked() && fDock) return !fDock->HasBackground();
  return fManager->Backgrounds().Bar().isNull();
}

bool TzbBarControl::OpensMenus() const { return fOpenedByClick || fManager->IsCustomizing(); }

bool TzbBarControl::ClickableAt(const TPoint& client) const {
  if (!PtInRect(ClientRect(), client)) return false;
  const TzbBarItemControl* c = ControlAt(client);
  // A control that can be neither selected nor clicked (a static that takes no clicks) is part of
  // the bar's empty surface: a press there drags the bar instead of entering the menu mode with
  // nothing selected. While customizing every control takes the press.
  return c && ((c->Enabled() && (c->CanSelect() || c->CanClickItem())) || fManager->IsCustomizing());
}

TRect TzbBarControl::GetDragHandleZone() const {
  if (!IsDocked() || fBar->BorderStyle != bbsSingle) return TRect{};
  return IsVertical() ? Rect(-100, -100, 100, 0) : Rect(-100, -100, 0, 100);
}

bool TzbBarControl::CanBeMoved() const {
  const TzbBarDockingStyles all =
      DockingSet(dsNone) | DockingSet(dsLeft) | DockingSet(dsTop) | DockingSet(dsRight) | DockingSet(dsBottom);
  return (fBar->NotDocking & all) != all;
}

TzbBarHitCode TzbBarControl::HitTest(const TPoint& wp) const {
  const TRect in = ClientInsets();
  const TPoint client = Point(wp.X - in.Left, wp.Y - in.Top);
  if (ClickableAt(client)) return htClient;
  if (WindowButtonAt(client) >= 0) return htNowhere;  // the buttons take their own presses
  // The mark takes its press under every look, also where the painter offers no quick
  // customization (the Standard look): there the mark exists only on a cut toolbar and shows the
  // chevrons of its hidden buttons, and its window is the only way to reach them.
  if (PtInRect(MarkHitRect(), wp)) return htMark;
  if (PtInRect(SizeGripRect(), wp)) return htBottomRight;
  if (IsFloating() && fWidget) {
    const TzbBarItemControlPainter& p = fManager->PainterClass();
    if (fBar->CanBeListed() && PtInRect(CloseButtonRect(), wp)) return htClose;
    const int fw = p.GetFloatingFrameWidth(), fh = p.GetFloatingFrameHeight();
    if (wp.Y < fh) return htTop;
    if (wp.Y >= fWidget->height() - fh) return htBottom;
    if (wp.X < fw) return htLeft;
    if (wp.X >= fWidget->width() - fw) return htRight;
    return htCaption;
  }
  return CanBeMoved() ? htCaption : htNowhere;
}

TRect TzbBarControl::GetItemRect(const TzbBarItemControl* control) const {
  if (!control) return TRect{};
  TRect r = control->Link().ItemRect;
  if (IsRectEmpty(r)) return r;
  const int thick = control->LineThickness;
  if (IsVertical()) {
    const int own = r.Width();
    if (thick > own) {
      r.Left -= (thick - own) / 2;
      r.Right = r.Left + thick;
    }
  } else {
    const int own = r.Height();
    if (thick > own) {
      r.Top -= (thick - own) / 2;
      r.Bottom = r.Top + thick;
    }
  }
  return r;
}

// ---------------------------------------------------------------- item layout

bool TzbBarControl::Wraps() const { return fDockingStyle == dsNone || fBar->MultiLine(); }

bool TzbBarControl::IsLastControl(const TzbBarItemControl& control) const {
  const auto& visible = fLinks->VisibleLinks();
  return !visible.empty() && visible.back() == &control.Link();
}

bool TzbBarControl::MarkExists() const {
  return fBar->ShowMark &&
         (fTruncated || (fManager->PainterClass().AllowsQuickCustomizing() && fBar->AllowQuickCustomizing));
}

void TzbBarControl::CalcItemRects() {
  fLinks->ClearItemRects();
  CreateItemControls();
  const bool vertical = IsVertical();
  const bool wraps = Wraps();
  const TRect client = ClientRect();
  const int along = vertical ? client.Height() : client.Width();
  const int across = vertical ? client.Width() : client.Height();
  int avail = along;
  if (MarkExists() && (!wraps || IsDocked())) avail -= kMarkZone;
  // A one-line bar keeps the window buttons' length free; a wrapping bar puts them after its last
  // line, unless an aligned item reserves them on its own line.
  const int buttons = WindowButtonsLength();
  bool buttonsReserved = !wraps;
  if (!wraps) avail -= buttons;
  int lineThick = wraps ? 0 : across;
  int lineOffset = 0, pos = 0;
  const int sepSize = GetSeparatorSize();
  std::vector<TzbBarItemLink*> line;
  TzbBarItemControl* prev = nullptr;
  auto centre = [&]() {
    for (TzbBarItemLink* l : line) {
      TzbBarItemControl* c = l->Control();
      const int own = vertical ? l->ItemRect.Width() : l->ItemRect.Height();
      const int d = (lineThick - own) / 2;
      if (vertical)
        OffsetRect(l->ItemRect, -d, 0);
      else
        OffsetRect(l->ItemRect, 0, d);
      c->LineThickness = lineThick;
    }
  };
  const auto& shown = fLinks->ShownLinks();
  // A link the line has no room for keeps no flag of an earlier layout.
  for (TzbBarItemLink* link : shown)
    if (TzbBarItemControl* c = link->Control()) c->LastInLine = false;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    TzbBarItemLink* link = shown[i];
    TzbBarItemControl* c = link->Control();
    if (!c) continue;
    const int len = vertical ? c->GetHeight() : c->GetWidth();
    const int th = vertical ? c->GetWidth() : c->GetHeight();
    int sep = link->GetBeginGroup() && pos > 0 ? sepSize : 0;
    if (pos > 0 && (pos + sep + len > avail || (wraps && c->StartsLine))) {
      if (!wraps) break;
      if (prev) prev->LastInLine = true;
      centre();
      line.clear();
      lineOffset += lineThick + sep;
      pos = 0;
      sep = 0;
      lineThick = 0;
    }
    TRect r;
    if (wraps && !vertical)
      r = Bounds(pos + sep, lineOffset, len, th);
    else if (wraps)
      r = Bounds(client.Width() - lineOffset - th, pos + sep, th, len);
    else if (!vertical)
      r = Bounds(pos + sep, (lineThick - th) / 2, len, th);
    else
      r = Bounds((lineThick - th) / 2, pos + sep, th, len);
    const TzbBarItemAlign align = link->Item() ? link->Item()->Align() : iaLeft;
    if (align != iaLeft && !buttonsReserved && buttons > 0 && (vertical ? r.Bottom : r.Right) + buttons <= avail) {
      avail -= buttons;
      buttonsReserved = true;
    }
    const int farEdge = (vertical ? r.Bottom : r.Right);
    if (align == iaLeft) {
      pos += sep + len;
    } else {
      int shift = 0;
      if (align == iaCenter)
        shift = (avail - farEdge) / 2;
      else if (align == iaRight)
        shift = avail - farEdge;
      if (align == iaClient) {
        const int nearEdge = vertical ? r.Top : r.Left;
        const int newFar = std::max(avail, nearEdge + (vertical ? c->GetMinHeight() : c->GetMinWidth()));
        if (vertical)
          r.Bottom = newFar;
        else
          r.Right = newFar;
      } else if (vertical) {
        OffsetRect(r, 0, shift);
      } else {
        OffsetRect(r, shift, 0);
      }
      pos = avail;
      if (i + 1 < shown.size()) fTruncated = true;
    }
    link->ItemRect = r;
    c->LineThickness = lineThick;
    line.push_back(link);
    lineThick = std::max(lineThick, th);
    prev = c;
  }
  if (prev) prev->LastInLine = true;
  if (wraps) centre();
}

int TzbBarControl::GetMinWidth(TzbBarDockingStyle style) {
  const bool oneLine = !(IsVerticalStyle(style) || style == dsNone || fBar->MultiLine());
  // A one-line bar shows at least one control when cut: its most recently used link.
  fLinks->SetRecentLimit(oneLine ? 1 : -1);
  CreateItemControls();
  int w = 0;
  const auto& links = oneLine ? fLinks->ShownLinks() : fLinks->VisibleLinks();
  for (TzbBarItemLink* l : links)
    if (TzbBarItemControl* c = l->Control()) {
      w = std::max(w, c->GetWidth());
      if (oneLine) break;
    }
  if (links.empty()) w = fManager->ButtonWidth();
  if (WindowButtonsShown()) {
    const int buttons = IsVerticalStyle(style) ? WindowButtonWidth : WindowButtonsLengthFor(false);
    w = oneLine ? w + buttons : std::max(w, buttons);
  }
  if (!IsVerticalStyle(style) && style != dsNone && MarkExists()) w += kMarkZone;
  fLinks->RestoreRecentLimit();
  return w;
}

int TzbBarControl::GetMinHeight(TzbBarDockingStyle style) {
  const bool oneLine = IsVerticalStyle(style) && !fBar->MultiLine();
  fLinks->SetRecentLimit(oneLine ? 1 : -1);
  CreateItemControls();
  int h = 0;
  const auto& links = oneLine ? fLinks->ShownLinks() : fLinks->VisibleLinks();
  for (TzbBarItemLink* l : links)
    if (TzbBarItemControl* c = l->Control()) {
      h = std::max(h, c->GetHeight());
      if (oneLine) break;
    }
  if (links.empty()) h = fManager->ButtonHeight();
  if (WindowButtonsShown()) {
    const int buttons = IsVerticalStyle(style) ? WindowButtonsLengthFor(true) : WindowButtonHeight;
    h = oneLine ? h + buttons : std::max(h, buttons);
  }
  if (IsVerticalStyle(style) && MarkExists()) h += kMarkZone;
  fLinks->RestoreRecentLimit();
  return h;
}

int TzbBarControl::GetMaxWidth(TzbBarDockingStyle style) {
  const int min = GetMinWidth(style);
  fLinks->SetRecentLimit(-1);
  CreateItemControls();
  int w = 0;
  const int sep = GetSeparatorSize();
  const bool vertical = IsVerticalStyle(style);
  // The window buttons' width: their whole length along a horizontal bar, one button across a
  // vertical one.
  const int buttons = WindowButtonsShown() ? (vertical ? WindowButtonWidth : WindowButtonsLengthFor(false)) : 0;
  if (!vertical || fBar->MultiLine()) {
    for (TzbBarItemLink* l : fLinks->VisibleLinks())
      if (l->Control()) w += l->Control()->GetWidth() + (l->StoredBeginGroup() ? sep : 0);
    w += buttons;
    if (!vertical && style != dsNone && MarkExists()) w += kMarkZone;
  } else {
    for (TzbBarItemLink* l : fLinks->VisibleLinks())
      if (l->Control()) w = std::max(w, l->Control()->GetWidth());
    w = std::max(w, buttons);
  }
  fLinks->RestoreRecentLimit();
  return std::max(min, w);
}

int TzbBarControl::GetMaxHeight(TzbBarDockingStyle style) {
  const int min = GetMinHeight(style);
  fLinks->SetRecentLimit(-1);
  CreateItemControls();
  int h = 0;
  const int sep = GetSeparatorSize();
  const bool vertical = IsVerticalStyle(style);
  const int buttons = WindowButtonsShown() ? (vertical ? WindowButtonsLengthFor(true) : WindowButtonHeight) : 0;
  if (vertical || style == dsNone || fBar->MultiLine()) {
    for (TzbBarItemLink* l : fLinks->VisibleLinks())
      if (l->Control()) h += l->Control()->GetHeight() + (l->StoredBeginGroup() ? sep : 0);
    h += buttons;
    if (vertical && MarkExists()) h += kMarkZone;
  } else {
    for (TzbBarItemLink* l : fLinks->VisibleLinks())
      if (l->Control()) h = std::max(h, l->Control()->GetHeight());
    h = std::max(h, buttons);
  }
  fLinks->RestoreRecentLimit();
  return std::max(min, h);
}

void TzbBarControl::CalcWrappedSize(TzbBarDockingStyle style, int length, TzbSize& size) {
  const bool vertical = IsVerticalStyle(style);
  auto along = [vertical](const TzbBarItemControl* c) { return vertical ? c->GetHeight() : c->GetWidth(); };
  auto across = [vertical](const TzbBarItemControl* c) { return vertical ? c->GetWidth() : c->GetHeight(); };
  const int minAlong = vertical ? size.Height : size.Width;
  const int minAcross = vertical ? size.Width : size.Height;
  length = std::max(length, minAlong);
  if (MarkExists()) length -= kMarkZone;
  const auto& shown = fLinks->ShownLinks();
  const int n = static_cast<int>(shown.size());
  const int sepSize = GetSeparatorSize();
  for (TzbBarItemLink* l : shown)
    if (l->Control()) l->Control()->StartsLine = false;
  int lineLen = 0, lineThick = 0, longest = 0, sum = 0;
  // The group that began in the present line: its link, and the line's length and thickness before it.
  int groupStart = -1, groupLen = 0, groupThick = 0;
  // A group that does not fit in the rest of a line moves to the next line as a whole (going back
  // to its start). A group that had to be split over lines (it began its line already) lets the next
  // group begin a new line as well: may go back stays False until a group moved as a whole.
  bool mayGoBack = true, goingBack = false;
  for (int i = 0; i < n; ++i) {
    TzbBarItemControl* c = shown[i]->Control();
    if (!c) continue;
    const int len = along(c), th = across(c);
    const bool group = shown[i]->GetBeginGroup() && lineLen > 0;
    const int sep = group ? sepSize : 0;
    if (group) {
      groupStart = i;
      groupLen = lineLen;
      groupThick = lineThick;
    }
    if ((lineLen > 0 && lineLen + sep + len > length) || goingBack || (sep > 0 && !mayGoBack)) {
      c->StartsLine = true;
      mayGoBack = false;
      if (groupStart >= 0) {
        if (!goingBack) {
          // The whole group goes to the next line: the walk takes it again from its start.
          for (int j = groupStart; j < i; ++j)
            if (TzbBarItemControl* g = shown[j]->Control()) g->StartsLine = false;
          c->StartsLine = false;
          lineLen = groupLen;
          lineThick = groupThick;
          mayGoBack = true;
          goingBack = true;
          i = groupStart - 1;
          groupStart = -1;
          continue;
        }
        mayGoBack = true;
        goingBack = false;
      }
      longest = std::max(longest, lineLen);
      sum += sep + lineThick;
      groupStart = -1;
      lineLen = len;
      lineThick = th;
      continue;
    }
    c->StartsLine = false;
    lineLen += sep + len;
    lineThick = std::max(lineThick, th);
  }
  int resultAcross = n > 0 ? sum + lineThick : std::max(minAcross, sum + lineThick);
  // The window buttons extend the last line when they fit after it, else they take a line of their own.
  if (WindowButtonsShown()) {
    const int buttons = WindowButtonsLengthFor(vertical);
    const int buttonsAcross = vertical ? WindowButtonWidth : WindowButtonHeight;
    if (lineLen + buttons <= length) {
      lineLen += buttons;
      resultAcross = std::max(resultAcross, sum + std::max(lineThick, buttonsAcross));
    } else {
      resultAcross += buttonsAcross;
      longest = std::max(longest, buttons);
    }
  }
  longest = std::max(longest, lineLen);
  // The mark zone taken off the length above is added back: the result is the whole client length,
  // and the layout keeps the zone free at the end. Without it a docked multi-line bar with a mark
  // would push its last item out of the size it was given, and a floating bar with a mark would
  // shrink by the zone at each sizing.
  const int resultAlong = std::max(minAlong, longest + (MarkExists() ? kMarkZone : 0));
  size = vertical ? TzbSize{resultAcross, resultAlong} : TzbSize{resultAlong, resultAcross};
  CalcItemRects();
}

int TzbBarControl::MeasureLine(int length, int& thickness, bool& exceeded, bool vertical) {
  const int sep = GetSeparatorSize();
  int total = 0, count = 0;
  thickness = 0;
  exceeded = false;
  for (TzbBarItemLink* l : fLinks->ShownLinks()) {
    TzbBarItemControl* c = l->Control();
    if (!c) continue;
    const int add = (vertical ? c->GetHeight() : c->GetWidth()) + (l->StoredBeginGroup() ? sep : 0);
    if (count > 0 && total + add > length) {
      exceeded = true;
      break;
    }
    total += add;
    thickness = std::max(thickness, vertical ? c->GetWidth() : c->GetHeight());
    ++count;
  }
  return total;
}

TzbSize TzbBarControl::OneLineSize(TzbBarDockingStyle style, int length, bool vertical) {
  TzbSize size{GetMinWidth(style), GetMinHeight(style)};
  const int minAlong = vertical ? size.Height : size.Width;
  const int mark = MarkExists() && !fLinks->VisibleLinks().empty() ? kMarkZone : 0;
  const int buttons = WindowButtonsShown() ? WindowButtonsLengthFor(vertical) : 0;
  length = std::max(length, minAlong) - buttons - mark;
  int thickness = 0, measured = 0;
  bool exceeded = false;
  if (!fLinks->RecentItemsActive() || fManager->Designing) {
    fLinks->SetRecentLimit(-1);
    CreateItemControls();
    measured = MeasureLine(length, thickness, exceeded, vertical);
  } else {
    // As many of the most recently used links as fit.
    const int n = static_cast<int>(fLinks->VisibleLinks().size());
    int keep = -1;
    for (int limit = 1; limit <= n; ++limit) {
      fLinks->SetRecentLimit(limit);
      CreateItemControls();
      MeasureLine(length, thickness, exceeded, vertical);
      if (exceeded) {
        keep = limit - 1;
        break;
      }
    }
    fLinks->SetRecentLimit(keep);
    CreateItemControls();
    measured = MeasureLine(length, thickness, exceeded, vertical);
    if (keep != -1) fTruncated = true;
  }
  if (exceeded) fTruncated = true;
  int resultAlong = std::max(minAlong, measured + mark + buttons);
  int resultAcross = thickness > 0 ? thickness : (vertical ? size.Width : size.Height);
  if (buttons > 0) resultAcross = std::max(resultAcross, vertical ? WindowButtonWidth : WindowButtonHeight);
  return vertical ? TzbSize{resultAcross, resultAlong} : TzbSize{resultAlong, resultAcross};
}

// A wrapping bar asked for its size across: from its full length it gets shorter, one pixel at a
// time, while it stays thinner than asked and its size still changes.
TzbSize TzbBarControl::WrappedSizeForAcross(TzbBarDockingStyle style, int wanted, bool vertical) {
  auto sizeFor = [&](int length) {
    TzbSize s{GetMinWidth(style), GetMinHeight(style)};
    fLinks->SetRecentLimit(-1);
    CreateItemControls();
    CalcWrappedSize(style, length, s);
    return s;
  };
  TzbSize s = sizeFor(vertical ? GetMaxHeight(style) : GetMaxWidth(style));
  auto acrossOf = [vertical](const TzbSize& z) { return vertical ? z.Width : z.Height; };
  auto alongOf = [vertical](const TzbSize& z) { return vertical ? z.Height : z.Width; };
  while (acrossOf(s) < wanted) {
    const TzbSize next = sizeFor(alongOf(s) - 1);
    if (alongOf(next) == alongOf(s)) break;
    s = next;
  }
  return s;
}

void TzbBarControl::LayOutAllLinks() {
  fLinks->SetRecentLimit(-1);
  CalcItemRects();
  fLinks->RestoreRecentLimit();
}

TzbSize TzbBarControl::GetSizeForWidth(TzbBarDockingStyle style, int width) {
  LayOutAllLinks();
  const bool vertical = IsVerticalStyle(style);
  const bool wraps = style == dsNone || fBar->MultiLine();
  if (wraps && !vertical) {
    TzbSize size{GetMinWidth(style), GetMinHeight(style)};
    fLinks->SetRecentLimit(-1);
    CreateItemControls();
    CalcWrappedSize(style, width, size);
    return size;
  }
  if (wraps) return WrappedSizeForAcross(style, width, true);
  if (vertical) return {GetMinWidth(style), GetMaxHeight(style)};
  return OneLineSize(style, width, false);
}

TzbSize TzbBarControl::GetSizeForHeight(TzbBarDockingStyle style, int height) {
  LayOutAllLinks();
  const bool vertical = IsVerticalStyle(style);
  const bool wraps = style == dsNone || fBar->MultiLine();
  if (wraps && vertical) {
    TzbSize size{GetMinWidth(style), GetMinHeight(style)};
    fLinks->SetRecentLimit(-1);
    CreateItemControls();
    CalcWrappedSize(style, height, size);
    return size;
  }
  if (wraps) return WrappedSizeForAcross(style, height, false);
  if (!vertical) return {GetMaxWidth(style), GetMinHeight(style)};
  return OneLineSize(style, height, true);
}

TzbSize TzbBarControl::GetWindowSize(TzbBarDockingStyle style) {
  const int recentLimit = fLinks->RecentLimit();
  const TRect nc = NonClientSizes(style);
  const int ncw = nc.Left + nc.Right, nch = nc.Top + nc.Bottom;
  TzbSize s;
  if (style == dsNone) {
    s = GetSizeForWidth(dsNone, fBar->FloatClientWidth);
    s.Width += ncw;
    s.Height += nch;
  } else if (IsVerticalStyle(style)) {
    const int dockHeight = fDock && fDock->Widget() ? fDock->Widget()->height() : 0;
    const int h = fBar->WholeRow() ? dockHeight - nch : GetMaxHeight(style);
    s = GetSizeForHeight(style, h);
    s.Width += ncw;
    s.Height = fBar->WholeRow() ? dockHeight : s.Height + nch;
  } else {
    const int dockWidth = fDock && fDock->Widget() ? fDock->Widget()->width() : 0;
    const int w = fBar->WholeRow() ? dockWidth - ncw : GetMaxWidth(style);
    s = GetSizeForWidth(style, w);
    s.Width = fBar->WholeRow() ? dockWidth : s.Width + ncw;
    s.Height += nch;
  }
  fLinks->SetRecentLimit(recentLimit);
  CalcItemRects();
  return s;
}

TPoint TzbBarControl::GetGrabOffset(TzbBarDockingStyle style) {
  TzbBarScreen* screen = TzbBarScreen::Of(*fManager);
  if (screen && screen->MovingWindow() == this && style == screen->MoveStartStyle()) return screen->MoveOffset();
  // Scaled to the size the window has in that style, not to its widget now: a docked bar dragged
  // out is asked before its floating widget got its size.
  const TzbSize w = GetWindowSize(style);
  const int width = std::max(1, fGrabSize.Width), height = std::max(1, fGrabSize.Height);
  return Point(fGrab.X * std::max(1, w.Width) / width, fGrab.Y * std::max(1, w.Height) / height);
}

void TzbBarControl::RebuildLayout() {
  fStatusBackground = QImage();
  if (fClosing || fBar->BarLock() || !fWidget) return;
  // In customizing the selected control is selected again at its link's place once the controls
  // are made anew; outside customizing the selection goes with the old controls.
  //
  // An active selected control (the one the mouse or the keys work on: its menu may be open, its
  // text be edited) keeps all controls as they are. Making the controls anew would free it: its
  // open menu would close and the typed text be lost under the user's hands, and an OnPopup handler
  // that shows or hides another entry of the bar would free the very control whose menu is
  // opening, so that menu could never be opened.
  TzbBarItemControl* keep = fSelected;
  const int keepIndex = keep && fManager->Customizing() ? fLinks->IndexOf(&keep->Link()) : -1;
  const bool keepActive = keep && keep->Active;
  if (!keepActive) {
    DestroyItemControls();
    CreateItemControls();
    if (keepIndex >= 0 && keepIndex < fLinks->Count()) fSelected = fLinks->Items(keepIndex)->Control();
  }
  UpdateFont();
  if (fDock) {
    fDock->UpdateDock();
  } else {
    const TzbSize s = GetSizeForWidth(dsNone, ClientRect().Width());
    const TRect nc = NonClientSizes(dsNone);
    fPlacing = true;
    fWidget->resize(s.Width + nc.Left + nc.Right, s.Height + nc.Top + nc.Bottom);
    fPlacing = false;
    // The bar keeps the new client size: the saved layout and the next showing take it from there.
    // A hidden window writes it when it is shown (its resize is told then).
    if (fWidget->isVisible()) WritePositionUnlessMoving();
  }
  CalcItemRects();
  Invalidate();
}

// ---------------------------------------------------------------- menu mode

void TzbBarControl::EnterMenuMode(TzbBarItemControl* control) {
  // The form whose menu the user reaches from another of the programme's windows comes to the top.
  // Otherwise the form is left where it is: the window manager raises a form later than the menus
  // it is about to open are shown, and would lay it over them.
  if (QWidget* form = fManager->Form(); form && !fManager->IsCustomizing() && form->isVisible()) {
    QWidget* active = QApplication::activeWindow();
    if (active && active != form->window()) form->window()->raise();
  }
  CancelWindowButtons(*fManager);
  // With no control given the first link whose control can be selected is taken, not merely the
  // first link with a control: a static item (or any control that cannot be selected) heading the
  // bar would become the selected control of menu mode, an entry that shows no selection and that
  // neither Enter nor the arrows can use, so Alt would seem to do nothing. The keyboard's Alt
  // enters menu mode with the first selectable entry.
  if (!control) {
    TzbBarItemLink* first = fLinks->FirstSelectable();
    control = first ? first->Control() : nullptr;
  }
  if (MenuModeBarRef() && MenuModeBarRef() != this) {
    // Leaving closes the other bar's open menu and runs its item's close-up code, which may free
    // this window or the control.
    TzxObjectLink* kept = control ? AddObjectLink(control) : nullptr;
    MenuModeBarRef()->LeaveMenuMode();
    const bool controlKept = !kept || kept->Target != nullptr;
    if (kept) RemoveObjectLink(kept);
    if (!IsBarControlAlive(this)) return;
    if (!controlKept || (control && !ControlAlive(this, control))) return;
  }
  MenuModeBarRef() = this;
  fManager->SetKeyboardModeBar(this);
  SelectItem(control);
  if (!IsBarControlAlive(this)) return;
  SetActive(true);
}

void TzbBarControl::LeaveMenuMode() {
  if (MenuModeBarRef() != this) {
    if (fActive) TCustomzbBarControl::SetActive(false);
    return;
  }
  MenuModeBarRef() = nullptr;
  if (fManager->KeyboardModeBar() == this) fManager->SetKeyboardModeBar(nullptr);
  fOpenedByClick = false;
  SelectItem(nullptr);
  if (!IsBarControlAlive(this)) return;
  TCustomzbBarControl::SetActive(false);
  // The bar window under the pointer shows its hot item again without waiting for a move.
  if (TCustomzbBarControl* under = AtScreenPoint(BarCursorPos())) under->PostMouseMove();
}

void TzbBarControl::SetActive(bool value) {
  if (!value) {
    // While customizing the selection goes as with the mouse: an open menu of the selected title
    // closes with it (the customized link keeps its frame).
    if (fManager->IsCustomizing() && fSelected) {
      HotTrackItem(nullptr);
      if (!IsBarControlAlive(this)) return;
    }
    if (fSelected && fSelected->Active) {
      if (auto* b = dynamic_cast<TzbBarButtonControl*>(fSelected); b && b->DroppedDown()) b->ControlInactivate(true);
      if (!IsBarControlAlive(this)) return;
    }
    if (fOpenedByClick) {
      fOpenedByClick = false;
      if (!fManager->IsCustomizing() && MenuModeBarRef() == this) {
        LeaveMenuMode();
        return;
      }
    }
  }
  TCustomzbBarControl::SetActive(value);
}

void TzbBarControl::SelectItem(TzbBarItemControl* control) {
  TzbBarItemControl* previous = fSelected;
  TCustomzbBarControl::SelectItem(control);
  if (!IsBarControlAlive(this)) return;
  if (control && control != previous && fSelected == control && !control->Active && !fManager->IsCustomizing()) {
    if (control->HasSubMenu())
      control->BeforeClick(false);
    else
      control->ControlActivate(true);
  }
}

void TzbBarControl::CloseChain() {
  if (ChildMenu) {
    CloseChildMenu();
    if (!IsBarControlAlive(this)) return;
  }
  if (fSelected && fSelected->Active) fSelected->ControlInactivate(true);
  if (!IsBarControlAlive(this)) return;
  LeaveMenuMode();
}

bool TzbBarControl::SwitchBar(bool backwards) {
  if (GetRootBarControl() != this) return true;
  TzbBars& bars = fManager->Bars();
  const int count = bars.Count();
  const int current = fBar->Index();
  for (int step = 1; step < count; ++step) {
    const int i = ((current + (backwards ? -step : step)) % count + count) % count;
    TzbBar* other = bars.Items(i);
    auto* window = dynamic_cast<TzbBarControl*>(other->GetBarControl());
    TzbBarItemLink* first = window ? other->ItemLinks().FirstSelectable() : nullptr;
    if (!first || !first->Control()) continue;
    LeaveMenuMode();
    if (IsBarControlAlive(window)) window->EnterMenuMode(first->Control());
    return true;
  }
  return true;
}

bool TzbBarControl::KeyDown(int key, unsigned shift) {
  if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (shift & ssCtrl))
    return SwitchBar(key == Qt::Key_Backtab || (shift & ssShift));
  // A key the selected control wants is its own before the window moves the selection.
  if (fSelected && fSelected->WantsKey(key) && fSelected->KeyDown(key)) return true;
  if (!IsBarControlAlive(this)) return true;
  if (TCustomzbBarControl::KeyDown(key, shift)) return true;
  if (!IsBarControlAlive(this)) return true;
  if (fSelected && fSelected->KeyDown(key)) return true;
  if (!IsBarControlAlive(this)) return true;
  // On a vertical bar the arrows turn as they do for moving the selection: Left acts as Up and
  // Right as Down, and they open a selected sub-item's menu.
  if (IsVertical()) {
    if (key == Qt::Key_Left)
      key = Qt::Key_Up;
    else if (key == Qt::Key_Right)
      key = Qt::Key_Down;
    else if (key == Qt::Key_Up || key == Qt::Key_Down)
      return false;
  }
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (!fSelected) return true;
      if (fSelected->HasSubMenu()) {
        fOpenedByClick = true;
        fSelected->Click(false);
      } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        fSelected->Click(false);
      }
      return true;
    case Qt::Key_Escape:
      HideAll();
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- mouse

void TzbBarControl::CustomizingMouseMessage() {
  // A docked bar is a part of the customized form: the customizing form comes to the front before
  // the message is handled (a floating bar is a window of its own and takes no activation).
  if (fManager->Customizing() && IsDocked()) BringCustomizingFormToFront(*fManager);
}

void TzbBarControl::MouseDown(const TPoint& p, TzbMouseButton button) {
  CustomizingMouseMessage();
  if (!IsBarControlAlive(this)) return;
  // A press on a floating bar that is not in menu mode brings it above the other floating bars;
  // its shadow follows it.
  if (IsFloating() && !fActive)
    if (QWidget* w = Widget()) {
      w->raise();
      Shadow().PlaceBelowOwner();
    }
  if (fManager->Customizing()) {
    // A left press on an entry of a bar that is not in menu mode enters menu mode with that entry
    // first; the customizing (selection, frame, drag) follows. A press on an entry that is not
    // customized (another manager's, the system-menu entry of a child window) does nothing.
    if (button == mbLeft && !fActive && !IgnoreNextButtonUp && ClickableAt(p) &&
        ControlAt(p)->CanSelectInCustomizing()) {
      EnterMenuMode(ControlAt(p));
      if (!IsBarControlAlive(this)) return;
    }
    // A right press leaves the menu mode of the window before the customizing popup opens.
    if (button == mbRight) {
      SetActive(false);
      if (!IsBarControlAlive(this)) return;
    }
    if (CustomizingMouseDown(*this, p, button == mbRight)) return;
  }
  const TRect in = ClientInsets();
  const TPoint wp = Point(p.X + in.Left, p.Y + in.Top);
  if (button == mbRight) {
    if (fActive) HideAll();
    if (IsBarControlAlive(this) && !fManager->IsCustomizing()) ShowToolbarsPopup(*fManager, BarCursorPos());
    return;
  }
  if (button != mbLeft || IgnoreNextButtonUp) return;
  // A floating bar that stays shown while its form is inactive brings the form back to the front.
  if (IsFloating() && !fManager->HideFloatingBarsWhenInactive() && !dynamic_cast<TzbBarQuickControl*>(this))
    if (QWidget* form = GetOwnerForm(); form && form->isVisible() && !form->isActiveWindow()) form->activateWindow();
  if (WindowButtonMouseDown(p)) return;
  const TzbBarHitCode hit = HitTest(wp);
  if (hit == htClient) {
    TzbBarItemControl* c = ControlAt(p);
    if (fActive) {
      // An edit that is selected but not edited takes the press as another control would: it
      // starts editing instead of closing the menu mode.
      const auto* edit = dynamic_cast<const TzbBarEditControl*>(c);
      if (c != fSelected || (edit && !edit->Focused())) {
        fOpenedByClick = false;
        SelectItem(c);
        if (!IsBarControlAlive(this)) return;
      } else if (!dynamic_cast<TzbBarButtonControl*>(c) && fOpenedByClick) {
        HideAll();
        return;
      }
    } else {
      EnterMenuMode(c);
      if (!IsBarControlAlive(this)) return;
    }
    // The selection may have moved on while the press ran the item's code (the control may be
    // gone): only the control still selected takes the press.
    if (fSelected != c) return;
    if (!c->HasTextWindow()) fOpenedByClick = true;
    TCustomzbBarControl::MouseDown(p, button);
    return;
  }
  if (fActive) {
    HideAll();
    if (!IsBarControlAlive(this)) return;
  }
  TzbBarScreen* screen = TzbBarScreen::Of(*fManager);
  if (hit == htCaption) {
    if (screen) {
      const TPoint cursor = BarCursorPos();
      const TRect w = WindowRect();
      SetGrab(Point(cursor.X - w.Left, cursor.Y - w.Top));
      screen->DragBar(*this, cursor);
    }
    return;
  }
  if (hit == htMark) {
    if (fMarkClosedByPress)
      fMarkClosedByPress = false;
    else
      SetMarkState(fMarkState == 2 ? 1 : 2);
    return;
  }
  // While customizing a press outside the items moves the bar by its caption or handle and does
  // nothing more: the frame, the close button and the size grip do not react.
  if (fManager->IsCustomizing()) return;
  switch (hit) {
    case htBottomRight:
      // The size grip of a status-bar-like bar sizes the form.
      if (QWidget* form = GetOwnerForm(); form && form->windowHandle())
        form->windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
      break;
    case htClose:
      fCloseTracking = true;
      fCloseState = 2;
      Invalidate();
      break;
    case htLeft:
    case htRight:
    case htTop:
    case htBottom:
      if (screen && IsFloating()) screen->SizeBar(*this, hit, BarCursorPos());
      break;
    default:
      break;
  }
}

void TzbBarControl::MouseMove(const TPoint& p) {
  const TRect in = ClientInsets();
  const TPoint wp = Point(p.X + in.Left, p.Y + in.Top);
  if (WindowButtonMouseMove(p)) return;
  if (!fCloseTracking && fManager->Customizing() && CustomizingMouseMove(*this, p)) return;
  // The grip of a bar that may be moved shows the move cursor (the moves over it arrive here, left
  // of or above the client area).
  if (!fDragging) ShowBarCursorAt(*this, p);
  if (fCloseTracking) {
    const int state = PtInRect(CloseButtonRect(), wp) ? 2 : 1;
    if (state != fCloseState) {
      fCloseState = state;
      Invalidate();
    }
    return;
  }
  // A move from the client area onto the frame, the caption or the drag handle leaves the client
  // area as a move out of the window does: the mouse-leave handling runs once (a hot button goes
  // cold), unless the close button is hot.
  const bool inClient = PtInRect(ClientRect(), p);
  if (!inClient && fPointerInClient && fCloseState == 0) {
    MouseLeave();
    if (!IsBarControlAlive(this)) return;
  }
  fPointerInClient = inClient;
  // Cold while a bar is in menu mode (in design mode the moves come here also while another bar is).
  if (IsFloating() && fBar->CanBeListed() && fManager->PainterClass().TracksCloseButton() && !fActive &&
      !MenuModeBar()) {
    const int state = PtInRect(CloseButtonRect(), wp) ? 1 : 0;
    if (state != fCloseState) {
      fCloseState = state;
      Invalidate();
    }
  }
  TCustomzbBarControl::MouseMove(p);
  if (!IsBarControlAlive(this)) return;
  // The mark turns hot under the mouse (not while its window is open, nor while this or another
  // bar is in menu mode), under every look as it takes its press (HitTest).
  if (!fActive && !MenuModeBar() && fMarkState != 2 && MarkExists()) SetMarkState(PtInRect(MarkHitRect(), wp) ? 1 : 0);
}

void TzbBarControl::MouseUp(const TPoint& p, TzbMouseButton button) {
  CustomizingMouseMessage();
  if (!IsBarControlAlive(this)) return;
  if (button == mbLeft && WindowButtonMouseUp(p)) return;
  if (!fCloseTracking && fManager->Customizing() && CustomizingMouseUp(*this, p)) return;
  if (fCloseTracking && button == mbLeft) {
    const TRect in = ClientInsets();
    const bool close = fCloseState == 2 && PtInRect(CloseButtonRect(), Point(p.X + in.Left, p.Y + in.Top));
    fCloseTracking = false;
    fCloseState = 0;
    Invalidate();
    if (close) {
      TzbBarManager* manager = fManager;
      TzbBar* bar = fBar;
      bar->SetVisible(false);  // frees this window
      if (manager->OnBarClose) manager->OnBarClose(*manager, *bar);
    }
    return;
  }
  TCustomzbBarControl::MouseUp(p, button);
}

void TzbBarControl::DoubleClick(const TPoint& p) {
  CustomizingMouseMessage();
  if (!IsBarControlAlive(this)) return;
  const TRect in = ClientInsets();
  const TzbBarHitCode hit = HitTest(Point(p.X + in.Left, p.Y + in.Top));
  if (hit == htCaption && !fManager->Designing) {
    ToggleFloating();
    return;
  }
  // On the mark the double click counts as the press it stands for: no separate press comes for
  // the second click.
  if (hit == htMark) {
    MouseDown(p, mbLeft);
    return;
  }
  TCustomzbBarControl::DoubleClick(p);
}

void TzbBarControl::ToggleFloating() {
  TzbBar* bar = fBar;
  TzbBarManager& m = *fManager;
  if (IsDocked()) {
    if (!m.CanDocking(*bar, dsNone, nullptr)) return;
    // A bar that floated before floats again at its last floating place (which its floating
    // window wrote back, with its client size); one that never floated and has no place of its
    // own yet floats where it stood docked.
    const bool placed = bar->FloatClientHeight > 0 || bar->FloatLeft != 0 || bar->FloatTop != 0;
    if (!placed) {
      const TRect w = WindowRect();
      bar->FloatLeft = w.Left;
      bar->FloatTop = w.Top;
    }
    if (bar->FloatClientWidth <= 0) bar->FloatClientWidth = ClientRect().Width();
    bar->SetDockingStyle(dsNone);  // frees this window
    return;
  }
  const bool first = !bar->EverDocked();
  // Back into the dock control the bar came from, or the edge dock of its docked style.
  TzbBarDockControl* docked = first ? nullptr : bar->DockedDockControl();
  const TzbBarDockingStyle target = docked                                         ? docked->DockingStyle()
                                    : first || bar->DockedDockingStyle() == dsNone ? dsTop
                                                                                   : bar->DockedDockingStyle();
  if (!m.CanDocking(*bar, target, docked)) return;
  if (first) {
    // Docked for the first time: alone on a new row after the rows there are.
    TzbBarScreen* screen = TzbBarScreen::Of(m);
    bar->OneOnRow = true;
    bar->SetRow(screen && screen->Dock(target) ? screen->Dock(target)->RowCount() : 0);
  }
  if (docked)
    bar->SetDockControl(docked);  // frees this window
  else
    bar->SetDockingStyle(target);  // frees this window
}

void TzbBarControl::MouseLeave() {
  fPointerInClient = false;
  WindowButtonMouseLeave();
  // In menu mode (Alt, F10 or a press on a menu title) the bar keeps its selection when the
  // pointer leaves it: the keyboard goes on from the selected entry, and an open menu stays joined
  // to its title. Only outside menu mode the hot control goes cold.
  if (fActive) return;
  if (fMarkState == 1) {
    SetMarkState(0);
    if (!IsBarControlAlive(this)) return;
  }
  if (fCloseState == 1 && !fCloseTracking) {
    fCloseState = 0;
    Invalidate();
  }
  TCustomzbBarControl::MouseLeave();
}

// ---------------------------------------------------------------- painting

void TzbBarControl::Paint() {
  TCanvas& wdc = WindowCanvas();
  TCanvas& dc = Canvas();
  const TzbBarItemControlPainter& p = fManager->PainterClass();
  const TRect window = Rect(0, 0, fWidget ? fWidget->width() : 0, fWidget ? fWidget->height() : 0);
  const TBrush brush = GetBackgroundBrush();
  fItemBrush = brush;
  TzbBarItemControlPainter::FillWith(wdc, window, brush);
  const TRect in = ClientInsets();
  const QRect client(in.Left, in.Top, window.Width() - in.Left - in.Right, window.Height() - in.Top - in.Bottom);
  if (IsFloating()) {
    p.DrawFloatingBorder(*this, wdc, brush, window);
    // The ring inside the frame takes the bar's background.
    const QRect inner = client.adjusted(-p.GetFloatingSideBorder(), -p.GetFloatingTopBorder(), p.GetFloatingSideBorder(),
                                        p.GetFloatingBottomBorder());
    PaintBackgroundInRegion(wdc, QRegion(inner).subtracted(QRegion(client)));
    p.DrawFloatingCaption(*this, wdc, brush, FloatingCaptionRect());
  } else if (fBar->BorderStyle == bbsSingle) {
    // The drag handle and the inner border lie on the bar's background; the painter draws them.
    const TRect b = p.GetBarBorderInsets(*this);
    const QRect shrunk(b.Left, b.Top, window.Width() - b.Left - b.Right, window.Height() - b.Top - b.Bottom);
    PaintBackgroundInRegion(wdc, QRegion(shrunk).subtracted(QRegion(client)));
    p.DrawBarBorder(*this, wdc, brush, window);
  } else if (InStatusBarLook()) {
    const int top = p.GetStatusBarTopBorder();
    p.DrawStatusBarTopBorder(*this, wdc, brush, Rect(0, 0, window.Right, top));
    if (SizeGripShown())
      p.DrawSizeGripArea(*this, wdc, brush, Rect(window.Right - SizeGripWidth(), top, window.Right, window.Bottom));
  }
  PaintBackground(dc, ClientRect(), false);
  PaintItems(dc, brush);
  PaintWindowButtons(dc);
  if (IsDocked() && MarkExists()) p.DrawQuickButton(*this, dc, brush, p.GetQuickButtonRect(*this));
  NotifyUnplacedLinks();
}

int TzbBarControl::GetSeparatorSize() const { return fManager->PainterClass().GetToolbarSeparatorSize(); }

void TzbBarControl::PaintItems(TCanvas& dc, const TBrush& brush) {
  const TzbBarItemControlPainter& p = fManager->PainterClass();
  const TRect client = ClientRect();
  const bool vertical = IsVertical();
  const int sepSize = GetSeparatorSize();
  // Lines across the bar leave out the mark's zone at its end.
  const int markZone = IsDocked() && MarkExists() ? 11 : 0;
  bool first = true;
  for (TzbBarItemLink* link : fLinks->ShownLinks()) {
    TzbBarItemControl* c = link->Control();
    if (!c) continue;
    c->SeparatorRect = TRect{};
    const TRect r = GetItemRect(c);
    if (IsRectEmpty(r)) continue;
    if (link->GetBeginGroup() && !first) {
      TRect sep;
      bool verticalLine;
      if (!vertical) {
        if (r.Left == 0 && r.Top > 0) {
          sep = Rect(0, r.Top - sepSize, client.Width() - markZone, r.Top);
          verticalLine = false;
        } else {
          sep = Rect(r.Left - sepSize, r.Top, r.Left, r.Bottom);
          verticalLine = true;
        }
      } else if (r.Top > 0) {
        sep = Rect(r.Left, r.Top - sepSize, r.Right, r.Top);
        verticalLine = false;
      } else {
        sep = Rect(r.Right, 0, r.Right + sepSize, client.Height() - markZone);
        verticalLine = true;
      }
      p.DrawSeparator(*this, dc, !verticalLine, brush, sep);  // the painter is told a horizontal line
      c->SeparatorRect = sep;
    }
    PaintItem(*c);
    first = false;
  }
}

}  // namespace zyn
