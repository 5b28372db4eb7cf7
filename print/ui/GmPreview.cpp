/*
 * Wires a scrolling preview around a paper image that draws the page list's current page. The
 * constructor routes the paper image's mouse and drag callbacks, and the page list's events, to
 * the preview's own handlers and to the linked thumbnail strips. Every zoom change goes through
 * ApplyZoom, which clamps the value, keeps the scroll position in percent and resizes the paper
 * through UpdateScrollRange. A selected object is framed after each paint and can be dragged with
 * the left button; the move is applied on release. Printing hands the page list to the active
 * printer and wraps the owner's print events and progress handler around the job.
 */
#include "print/ui/GmPreview.h"

#include "print/GmTypes.h"
#include "print/ui/GmThumbnails.h"
#include "widgets/bars/Components.h"

#include <QApplication>
#include <QBitmap>
#include <QKeyEvent>
#include <QPainter>
#include <QMouseEvent>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace zyn {

// Draws a 32-pixel magnifier: a white ring with a handle towards the bottom right and a horizontal
// bar, plus a vertical bar only for zooming in. The hot spot (10, 10) is the ring's centre,
// because the ellipse at (2, 2) is 16 pixels wide.
QCursor GmZoomCursor(bool in) {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(Qt::white);
  p.drawEllipse(2, 2, 16, 16);
  p.drawLine(16, 16, 26, 26);
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(6, 10, 14, 10);
  if (in) p.drawLine(10, 6, 10, 14);
  p.end();
  return QCursor(picture, 10, 10);
}

// The paper image only holds pointers to the shadow, grid and margins view, so these members must
// outlive it; the event filter feeds panning.
TGmPreview::TGmPreview(QWidget* parent) : TGmScrollingWinControl("TGmPreview", parent), fPaper(new TGmPaperImage) {
  setWidgetResizable(false);
  setWidget(fPaper);
  setBackgroundRole(QPalette::Dark);
  setFocusPolicy(Qt::StrongFocus);
  fPaper->SetShadow(&fShadow);
  fPaper->SetGrid(&fGrid);
  fPaper->SetMargins(&fMarginsView);
  fPaper->installEventFilter(this);
  fPaper->SetPage(fList.Current());
  // The margins view asks the active printer each time, so a later UsePrinter is reflected without
  // rewiring.
  fMarginsView.PrinterMargins = [this](bool landscape) {
    const TGmPrinterInfo::TSides s = fPrinter->Info().MarginsInches(landscape);
    return QMarginsF(s.Left, s.Top, s.Right, s.Bottom);
  };
  // Objects placed from the printer margins are shifted by the printer's unprintable left and top
  // margins for the list's orientation.
  fList.PrinterMargins = [this](TGmOrientation o) {
    const TGmPrinterInfo::TSides s = fPrinter->Info().MarginsInches(o == gmLandscape);
    return GmPoint(static_cast<TGmExtended>(s.Left), static_cast<TGmExtended>(s.Top));
  };
  // Points arrive in inches on the page. A left press on the already selected object starts a drag
  // and withholds OnPageMouseDown; OnObjectMouseDown is still raised for any object under the
  // press.
  fPaper->OnPageMouseDown = [this](Qt::MouseButton b, QPointF p) {
    setFocus();
    TGmVisibleObject* object = ObjectAt(p);
    if (object && OnObjectMouseDown) OnObjectMouseDown(b, p, object);
    if (b == Qt::LeftButton && fSelected && object == fSelected) {
      fDragging = true;
      fDragStart = fDragNow = p;
      return;
    }
    if (OnPageMouseDown) OnPageMouseDown(b, p);
  };
  fPaper->OnPageMouseMove = [this](QPointF p) {
    if (OnPageMouseMove) OnPageMouseMove(p);
    if (!fDragging) return;
    fDragNow = p;
    fPaper->update();
  };
  // A mouse release always ends panning. A release that ends a drag moves the object by the
  // distance in inches, marks it changed and tells the strips, and does not raise OnPageMouseUp. A
  // release at the press point moves nothing.
  fPaper->OnPageMouseUp = [this](Qt::MouseButton b, QPointF p) {
    StopPanning();
    if (fDragging) {
      fDragging = false;
      const QPointF d = p - fDragStart;
      if (fSelected && !d.isNull()) {
        fSelected->Offset(gmInches, d.x(), d.y());
        fSelected->Changed();
      }
      fPaper->update();
      ToStrips(gmMsgPageChanged);
      return;
    }
    if (OnPageMouseUp) OnPageMouseUp(b, p);
  };
  fPaper->OnPageDragOver = [this](QPointF p, const QMimeData* data) {
    return OnPageDragOver && OnPageDragOver(p, data);
  };
  fPaper->OnPageDragDrop = [this](QPointF p, const QMimeData* data) {
    if (OnPageDragDrop) OnPageDragDrop(p, data);
  };
  fPaper->OnMouseEnter = [this] {
    if (OnMouseEnter) OnMouseEnter();
  };
  fPaper->OnMouseLeave = [this] {
    StopPanning();
    if (OnMouseLeave) OnMouseLeave();
  };
  // The selection frame is drawn after the page, so it lies on top of the page content.
  fPaper->AfterPaint = [this](QPainter& painter) { PaintSelection(painter); };
  TGmPageListEvents& ev = fList.Events();
  ev.OnCurrentPageChanged = [this] { CurrentPageChanged(); };
  ev.OnPageCountChanged = [this] { ToStrips(gmMsgPageCount); };
  // A changed page may have a new size, so the paper is re-sized before the strips are told.
  ev.OnPageChanged = [this] {
    fPaper->SetPage(fList.Current());
    UpdateScrollRange();
    ToStrips(gmMsgPageChanged);
  };
  ev.OnHeaderFooterChanged = [this] {
    fPaper->update();
    ToStrips(gmMsgRepaint);
  };
  ev.OnMarginsChanged = [this] {
    fPaper->update();
    ToStrips(gmMsgRepaint);
  };
  ev.OnNewPage = [this] {
    if (OnNewPage) OnNewPage();
    if (OnDrawHeader) OnDrawHeader(fList.HeaderRect(), fList.Canvas());
    if (OnDrawFooter) OnDrawFooter(fList.FooterRect(), fList.Canvas());
  };
  ev.OnOrientationChanged = [this] {
    ToStrips(gmMsgOrientation);
    fPaper->update();
    if (OnOrientationChanged) OnOrientationChanged();
  };
  ev.OnPaperSizeChanged = [this] {
    fPaper->SetPage(fList.Current());
    UpdateScrollRange();
    ToStrips(gmMsgPaperSize);
  };
  ev.OnCleared = [this] {
    // The pages and their objects are gone, whoever cleared the list.
    fSelected = nullptr;
    fDragging = false;
    fPaper->SetPage(fList.Current());
    if (OnClear) OnClear();
  };
  ev.OnPrintProgress = [this](int printed, int total) {
    if (OnPrintProgress) OnPrintProgress(printed, total);
  };
  ev.OnNeedRichEdit = [this]() -> std::unique_ptr<TGmRichEdit> {
    return OnNeedRichEdit ? OnNeedRichEdit() : nullptr;
  };
  fPaper->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) {
    setFocus();
    if (OnMouseDown) OnMouseDown(b, m, p);
  };
  fPaper->OnMouseMove = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) {
    if (OnMouseMove) OnMouseMove(b, m, p);
  };
  fPaper->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) {
    if (OnMouseUp) OnMouseUp(b, m, p);
  };
  fOwnPrinter.OnChangePrinter = [this] { PrinterChanged(); };
  // The cursor registry is shared, so only the first preview registers the two zoom cursors.
  if (!ScreenCursorRegistered(crGmZoomIn)) RegisterScreenCursor(crGmZoomIn, GmZoomCursor(true));
  if (!ScreenCursorRegistered(crGmZoomOut)) RegisterScreenCursor(crGmZoomOut, GmZoomCursor(false));
  // A preview holds at least one page from its creation on.
  if (fList.Count() == 0) fList.Clear(false, false);
  fPaper->SetPage(fList.Current());
  UpdateScrollRange();
}

void TGmPreview::Loaded() {
  // The list's new-page event is raised by hand for the page that already existed before the
  // owner's handlers were wired.
  if (fList.Events().OnNewPage) fList.Events().OnNewPage();
}

TGmPreview::~TGmPreview() {
  // An outside printer would otherwise call PrinterChanged on a destroyed preview; the preview's
  // own printer is destroyed along with it.
  if (fPrinter != &fOwnPrinter) fPrinter->OnChangePrinter = nullptr;
  // The strips are walked over a copy, so a strip that unlinks itself while it is being told does
  // not disturb the loop.
  for (TGmThumbnails* s : std::vector<TGmThumbnails*>(fStrips)) s->PreviewDestroyed();
}

void TGmPreview::UsePrinter(TGmPrinter& printer) {
  // Only one outside printer at a time holds a callback into this preview.
  if (fPrinter != &fOwnPrinter) fPrinter->OnChangePrinter = nullptr;
  fPrinter = &printer;
  fPrinter->OnChangePrinter = [this] { PrinterChanged(); };
  // Repaints and tells the strips at once, since margins and paper may differ on the new printer.
  PrinterChanged();
}

void TGmPreview::PrinterChanged() {
  ToStrips(gmMsgPrinter);
  fPaper->update();
}

void TGmPreview::ToStrips(TGmStripMessage message) {
  // Strips hear nothing while the page list is inside an update; BeginUpdate and EndUpdate send
  // them their own bracket messages.
  if (fList.IsUpdating()) return;
  for (TGmThumbnails* s : std::vector<TGmThumbnails*>(fStrips)) s->PreviewMessage(message);
}

TGmVisibleObject* TGmPreview::ObjectAt(QPointF inches) const {
  const TGmPage* page = fList.Current();
  return page ? page->ObjectAt(gmInches, inches.x(), inches.y()) : nullptr;
}

void TGmPreview::SelectObject(TGmVisibleObject* object) {
  fSelected = object;
  fDragging = false;
  fPaper->update();
}

// BoundsRect(96) gives screen pixels at 100 %, which are scaled by the zoom and shifted to the
// page's origin on the paper. For example, at zoom 150 the frame grows by round(15) = 15 pixels on
// each side, and a drag of 0.5 inch draws the dotted frame 0.5 × 96 × 1.5 = 72 pixels away.
void TGmPreview::PaintSelection(QPainter& painter) {
  if (!fSelected) return;
  const double f = Zoom() / 100.0;
  const QRect b = fSelected->BoundsRect(96);
  const QRect page = fPaper->PageRect();
  const int grow = static_cast<int>(GmRound(f * 10));
  QRectF r(page.left() + b.left() * f - 1, page.top() + b.top() * f - 1, b.width() * f + 1, b.height() * f + 1);
  r.adjust(-grow, -grow, grow + 1, grow + 1);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::red, 1));
  painter.drawRect(r);
  if (fDragging) {
    const QPointF d = (fDragNow - fDragStart) * 96 * f;
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(r.translated(d));
  }
}

void TGmPreview::SetZoom(int zoom) {
  // An explicit zoom ends the page-width fit that resizeEvent would otherwise redo.
  fFitWidth = false;
  ApplyZoom(zoom);
}

void TGmPreview::ApplyZoom(int zoom) {
  // Clamped first: with the default range of 5..400, a request for 500 becomes 400. An unchanged
  // zoom returns early, so nothing is resized.
  zoom = std::max(std::min(zoom, fMaxZoom), fMinZoom);
  if (zoom == Zoom()) return;
  // The position is read before the paper changes size and is restored afterwards, so the same
  // part of the page stays in view.
  const auto [v, h] = ScrollPercent();
  fPaper->SetZoom(zoom);
  UpdateScrollRange();
  ScrollToPercent(v, h);
}

void TGmPreview::SetMinZoom(int z) {
  // The minimum is never raised above the maximum, and the current zoom is pulled into the new
  // range.
  fMinZoom = std::min(z, fMaxZoom);
  if (Zoom() < fMinZoom) ApplyZoom(fMinZoom);
}

void TGmPreview::SetMaxZoom(int z) {
  fMaxZoom = std::max(z, fMinZoom);
  if (Zoom() > fMaxZoom) ApplyZoom(fMaxZoom);
}

namespace {
// The fallbacks of 8.26 and 11.69 inches are used only when the list has no current page.
double PageW(const TGmPageList& l) { return l.Current() ? static_cast<double>(l.Current()->Width()) : 8.26; }
double PageH(const TGmPageList& l) { return l.Current() ? static_cast<double>(l.Current()->Height()) : 11.69; }
}  // namespace

void TGmPreview::ZoomToWidth() {
  const QMargins g = fPaper->Gutter();
  // 20 pixels are left for the scroll bar and frame. Example: a width of 900, gutters of 10 and a
  // page 8.26 inches wide give (900 − 20 − 20) / (8.26 × 96) × 100 ≈ 108.
  ApplyZoom(static_cast<int>((width() - g.left() - g.right() - 20) / (PageW(fList) * 96) * 100));
  // Set after ApplyZoom, so resizeEvent fits again until SetZoom clears the flag.
  fFitWidth = true;
}

void TGmPreview::ZoomToHeight() {
  const QMargins g = fPaper->Gutter();
  SetZoom(static_cast<int>((height() - g.top() - g.bottom() - 20) / (PageH(fList) * 96) * 100));
}

void TGmPreview::ZoomToPage() {
  const QMargins g = fPaper->Gutter();
  const double fw = (width() - g.left() - g.right() - 20) / (PageW(fList) * 96);
  const double fh = (height() - g.top() - g.bottom() - 20) / (PageH(fList) * 96);
  // The smaller of the two factors makes the whole page fit both ways.
  SetZoom(static_cast<int>(std::min(fw, fh) * 100));
}

void TGmPreview::Clear() {
  fSelected = nullptr;
  fDragging = false;
  // The paper image shows no page while the old ones are freed and the first new one is made.
  fPaper->SetPage(nullptr);
  fList.Clear();
  fPaper->SetPage(fList.Current());
  UpdateScrollRange();
}

void TGmPreview::SetOrientation(TGmOrientation orientation) {
  // The paper's update count is kept balanced even when the list throws, and the exception still
  // reaches the caller.
  fPaper->BeginUpdate();
  try {
    fList.SetOrientation(orientation);
  } catch (...) {
    fPaper->EndUpdate();
    throw;
  }
  fPaper->EndUpdate();
  fPaper->SetPage(fList.Current());
  UpdateScrollRange();
}

void TGmPreview::SetPagesPerSheet(TGmPagesPerSheet pps) {
  fList.SetPagesPerSheet(pps);
  ToStrips(gmMsgPagesPerSheet);
}

void TGmPreview::SetCurrentPage(int number) {
  // Numbers are 1-based. Out-of-range numbers and the page already shown are ignored, so PrevPage
  // on page 1 and NextPage on the last page do nothing.
  if (number < 1 || number > fList.Count() || number == fList.CurrentPage()) return;
  fList.SetCurrentPage(number);
}

void TGmPreview::CurrentPageChanged() {
  // The selection points into the page that was shown, so it is dropped along with any drag.
  fSelected = nullptr;
  fDragging = false;
  fPaper->SetPage(fList.Current());
  fPaper->SetPageCount(fList.Count());
  UpdateScrollRange();
  // The owner hears of every change; the strips only outside an update of the page list.
  if (OnPageChanged) OnPageChanged();
  if (fList.IsUpdating()) return;
  ToStrips(gmMsgCurrentPage);
}

void TGmPreview::UpdateScrollRange() {
  const QSize hint = fPaper->sizeHint();
  const QSize view = viewport()->size();
  // With widgetResizable off, the scroll ranges follow the paper's size; it is never smaller than
  // the viewport, so a small page still fills the background.
  fPaper->resize(std::max(hint.width(), view.width()), std::max(hint.height(), view.height()));
  fPaper->update();
}

std::pair<double, double> TGmPreview::ScrollPercent() const {
  auto pct = [](const QScrollBar* bar) {
    // A bar with no range counts as 0 %, which avoids dividing by zero.
    return bar->maximum() > 0 ? static_cast<double>(bar->value()) / bar->maximum() * 100 : 0.0;
  };
  return {pct(verticalScrollBar()), pct(horizontalScrollBar())};
}

void TGmPreview::ScrollToPercent(double vertical, double horizontal) {
  // Halfway to the even pixel, as every rounding of the print library.
  verticalScrollBar()->setValue(static_cast<int>(GmRound(verticalScrollBar()->maximum() * vertical / 100)));
  horizontalScrollBar()->setValue(static_cast<int>(GmRound(horizontalScrollBar()->maximum() * horizontal / 100)));
}

void TGmPreview::BeginUpdate() {
  // Calls nest. Only the outermost BeginUpdate and the matching EndUpdate reach the strips, and
  // both are sent even though ToStrips is muted while the list updates.
  if (fUpdate++ == 0)
    for (TGmThumbnails* s : std::vector<TGmThumbnails*>(fStrips)) s->PreviewMessage(gmMsgUpdateBegins);
  fList.BeginUpdate();
  fPaper->BeginUpdate();
}

void TGmPreview::EndUpdate() {
  fList.EndUpdate();
  fPaper->EndUpdate();
  // A surplus EndUpdate does not push the count below zero.
  if (fUpdate > 0 && --fUpdate == 0)
    for (TGmThumbnails* s : std::vector<TGmThumbnails*>(fStrips)) s->PreviewMessage(gmMsgUpdateEnds);
}

void TGmPreview::StartPanning() {
  if (fPanning) return;
  fPanning = true;
  // The start is kept in preview coordinates together with the scroll values at that moment; moves
  // are measured from there.
  fPanStart = mapFromGlobal(QCursor::pos());
  fPanScroll = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
  // The override cursor is pushed once per pan, since StopPanning pops it only when panning.
  QApplication::setOverrideCursor(Qt::ClosedHandCursor);
}

void TGmPreview::StopPanning() {
  if (!fPanning) return;
  fPanning = false;
  QApplication::restoreOverrideCursor();
}

bool TGmPreview::eventFilter(QObject* watched, QEvent* e) {
  if (watched == fPaper && e->type() == QEvent::MouseMove && fPanning) {
    const QPoint now = mapFromGlobal(QCursor::pos());
    // Scroll values move opposite to the mouse. Example: scroll 200, start x 100, now 60 gives
    // 240, so dragging left shows more of the right side.
    horizontalScrollBar()->setValue(fPanScroll.x() + (fPanStart.x() - now.x()));
    verticalScrollBar()->setValue(fPanScroll.y() + (fPanStart.y() - now.y()));
  }
  // The event is not swallowed, so the paper image still receives the move.
  return QScrollArea::eventFilter(watched, e);
}

void TGmPreview::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  // While fitting the width, each resize recomputes the zoom before the scroll range is updated.
  if (fFitWidth) ZoomToWidth();
  UpdateScrollRange();
}

QScrollBar* TGmPreview::KeyBar() const {
  // Keys and the wheel act on the vertical bar whenever it is shown, and on the horizontal bar
  // only otherwise.
  return verticalScrollBar()->isVisible()     ? verticalScrollBar()
         : horizontalScrollBar()->isVisible() ? horizontalScrollBar()
                                              : nullptr;
}

void TGmPreview::keyPressEvent(QKeyEvent* e) {
  QScrollBar* bar = KeyBar();
  if (!bar) return QScrollArea::keyPressEvent(e);
  switch (e->key()) {
    case Qt::Key_PageUp:
      // Page Up and Page Down move by ten small steps rather than by the bar's page step.
      bar->setValue(bar->value() - 10 * bar->singleStep());
      break;
    case Qt::Key_PageDown:
      bar->setValue(bar->value() + 10 * bar->singleStep());
      break;
    case Qt::Key_Home:
      verticalScrollBar()->setValue(0);
      horizontalScrollBar()->setValue(0);
      break;
    case Qt::Key_End:
      verticalScrollBar()->setValue(verticalScrollBar()->maximum());
      horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
      break;
    default:
      QScrollArea::keyPressEvent(e);
  }
}

void TGmPreview::wheelEvent(QWheelEvent* e) {
  // One notch (120) moves the bar by one increment, with or without a key held.
  fWheelRest += e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
  // Partial deltas add up across events. Two events of 60 give 0 notches and then 1; the remainder
  // keeps its sign, since −60 / 120 is 0.
  const int notches = fWheelRest / 120;
  fWheelRest -= notches * 120;
  e->accept();
  if (notches == 0) return;
  // A positive delta (wheel forward) lowers the value and scrolls up or left.
  if (QScrollBar* bar = KeyBar()) bar->setValue(bar->value() - notches * bar->singleStep());
}

void TGmPreview::LinkThumbnails(TGmThumbnails* strip) {
  // Null and duplicate strips are ignored, so each strip is told only once per message.
  if (strip && std::find(fStrips.begin(), fStrips.end(), strip) == fStrips.end()) fStrips.push_back(strip);
}

void TGmPreview::UnlinkThumbnails(TGmThumbnails* strip) {
  fStrips.erase(std::remove(fStrips.begin(), fStrips.end(), strip), fStrips.end());
}

TGmPrintProgress TGmPreview::WithProgress(const TGmPrintProgress& progress) {
  // The owner's OnPrintProgress sees every step. Without a caller's handler the job goes on;
  // otherwise that handler's false stops it.
  return [this, progress](int printed, int total) {
    if (OnPrintProgress) OnPrintProgress(printed, total);
    return progress ? progress(printed, total) : true;
  };
}

bool TGmPreview::PrintAll(QPrinter& printer, const TGmPrintProgress& progress) {
  return PrintRange(1, PageCount(), printer, progress);
}

namespace {
// The preview's print events around one job of the printer.
struct TPrintEvents {
  TGmPrinter& printer;
  std::function<void()> before, after;
  TPrintEvents(TGmPrinter& p, const std::function<void()>& b, const std::function<void()>& a)
      : printer(p), before(p.BeforePrint), after(p.AfterPrint) {
    // Preview handlers are nested inside whatever the printer already had: its BeforePrint runs
    // first and its AfterPrint last. The destructor puts the previous handlers back.
    printer.BeforePrint = [b, outer = before] {
      if (outer) outer();
      if (b) b();
    };
    printer.AfterPrint = [a, outer = after] {
      if (a) a();
      if (outer) outer();
    };
  }
  ~TPrintEvents() {
    printer.BeforePrint = before;
    printer.AfterPrint = after;
  }
};
}  // namespace

bool TGmPreview::PrintCurrentPage(QPrinter& printer, const TGmPrintProgress& progress) {
  TPrintEvents events(*fPrinter, BeforePrint, AfterPrint);
  return fPrinter->Print(fList, {CurrentPage()}, printer, WithProgress(progress));
}

bool TGmPreview::PrintRange(int from, int to, QPrinter& printer, const TGmPrintProgress& progress) {
  // Both ends are clamped to 1..PageCount. A from greater than to prints in descending order
  // through PageRange.
  from = std::clamp(from, 1, PageCount());
  to = std::clamp(to, 1, PageCount());
  BeginUpdate();
  // EndUpdate runs on every exit, including a throw from Print, so the strips are always told that
  // the update ended.
  struct TEnd {
    TGmPreview& p;
    ~TEnd() { p.EndUpdate(); }
  } end{*this};
  TPrintEvents events(*fPrinter, BeforePrint, AfterPrint);
  return fPrinter->Print(fList, PageRange(from, to), printer, WithProgress(progress));
}

}  // namespace zyn
