/*
 * Shows one recorded page as a white sheet on a widget and turns mouse and drag positions into
 * inches of that page. The shadow, grid and margins-view helpers hold drawing settings, and each
 * setter that alters a value, and each Assign, calls their one change callback. SetShadow, SetGrid
 * and SetMargins install a callback that repaints the image through a QPointer, so a destroyed
 * image is skipped. Inches become pixels at 96 per inch times the zoom percent, and PixelToPage
 * uses the same factor in reverse. BeginUpdate and EndUpdate nest a lock that stops painting and
 * mouse-move handling until the last EndUpdate repaints.
 */
#include "print/ui/GmPaperImage.h"

#include <QDragMoveEvent>
#include <QLocale>
#include <QDropEvent>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace zyn {

QString GmLibraryVersionText() {
  QString number = QLocale().toString(2.96, 'f', 3);  // "0.00#": a third decimal only when not 0
  // With the fixed three decimals, 2.96 gives "2.960", the trailing zero is chopped to "2.96", and
  // the result is "2.96.6" (with the locale's separator inside the number).
  if (number.endsWith(QLatin1Char('0'))) number.chop(1);
  return number + QStringLiteral(".6");
}

QString GmControlAbout(const char* className) {
  return QString::fromLatin1(className) + QStringLiteral(" v") + GmLibraryVersionText();
}

TGmScrollingWinControl::TGmScrollingWinControl(const char* className, QWidget* parent)
    : QScrollArea(parent), fClassName(className) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

void TGmScrollingWinControl::SetBorderStyle(TBorderStyle style) {
  if (style == fBorderStyle) return;
  fBorderStyle = style;
  // The early return keeps an unchanged style from resetting the frame; Single maps to a sunken
  // styled panel, None to no frame.
  setFrameStyle(style == TBorderStyle::Single ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
}

void TGmShadow::SetColor(const QColor& color) {
  if (color == fColor) return;
  fColor = color;
  Changed();
}

void TGmShadow::SetWidth(int width) {
  if (width == fWidth) return;
  fWidth = width;
  Changed();
}

void TGmShadow::SetVisible(bool visible) {
  if (visible == fVisible) return;
  fVisible = visible;
  Changed();
}

void TGmShadow::Assign(const TGmShadow& source) {
  fColor = source.fColor;
  fWidth = source.fWidth;
  fVisible = source.fVisible;
  Changed();
}

void TGmShadow::Draw(QPainter& painter, const QRect& page) const {
  // A hidden shadow, or a width of zero or less, draws nothing.
  if (!fVisible || fWidth <= 0) return;
  const QRect& r = page;
  const int w = fWidth;
  // Both strips lie one pixel off the page: a one-pixel gap to its right and bottom edges.
  painter.fillRect(QRect(QPoint(r.right() + 2, r.top() + w + 1), QPoint(r.right() + w + 1, r.bottom() + 1)), fColor);
  // The points are inclusive. For a page whose right edge is at 129 and a width of 3, the right
  // strip covers x 131 to 133. It starts w+1 below the top, so the top corner stays clear.
  painter.fillRect(QRect(QPoint(r.left() + w + 1, r.bottom() + 2), QPoint(r.right() + w + 1, r.bottom() + w + 1)),
                   fColor);
}

void TGmPageGrid::Draw(QPainter& painter, double pageWidth, double pageHeight, double ppi) const {
  if (fStyle == gmNoGrid) return;
  painter.setPen(fPen);
  const double step = static_cast<double>(fSpacing);
  // The counts are rounded, not truncated. A width of 8.5 in at a spacing of 10/25.4 in gives
  // 21.59, so 22 lines; a last line past the edge is cut off by the sheet clip that paintEvent
  // sets.
  const int n = static_cast<int>(std::lround(pageWidth / step));
  const int m = static_cast<int>(std::lround(pageHeight / step));
  if (fStyle == gmDots) {
    // Dots sit at each crossing, rounded to whole pixels; lines below keep fractional coordinates.
    for (int k = 1; k <= n; ++k)
      for (int l = 1; l <= m; ++l)
        painter.drawPoint(
            QPoint(static_cast<int>(std::lround(k * step * ppi)), static_cast<int>(std::lround(l * step * ppi))));
  } else {
    for (int k = 1; k <= n; ++k)
      painter.drawLine(QPointF(k * step * ppi, 0), QPointF(k * step * ppi, pageHeight * ppi));
    for (int l = 1; l <= m; ++l)
      painter.drawLine(QPointF(0, l * step * ppi), QPointF(pageWidth * ppi, l * step * ppi));
  }
}

void TGmMarginsView::Draw(QPainter& painter, const TGmMargins& m, double pageWidth, double pageHeight, bool landscape,
                          double ppi) const {
  const auto in = [](const TGmValue& v) { return static_cast<double>(v.AsInches()); };
  painter.setBrush(Qt::NoBrush);
  if (fVisible) {
    painter.setPen(fPen);
    // The rectangle is the page inset by its four margins, scaled from inches to pixels by ppi.
    painter.drawRect(QRectF(in(m.Left()) * ppi, in(m.Top()) * ppi, (pageWidth - in(m.Left()) - in(m.Right())) * ppi,
                            (pageHeight - in(m.Top()) - in(m.Bottom())) * ppi));
  }
  // The printer's margins are drawn only when the callback is set, and it is asked on every paint
  // with the page's orientation.
  if (fShowPrinterMargins && PrinterMargins) {
    const QMarginsF pm = PrinterMargins(landscape);
    painter.setPen(fPrinterMarginPen);
    painter.drawRect(QRectF(pm.left() * ppi, pm.top() * ppi, (pageWidth - pm.left() - pm.right()) * ppi,
                            (pageHeight - pm.top() - pm.bottom()) * ppi));
  }
}

void TGmPageGrid::SetGridStyle(TGmGridStyle style) {
  if (style == fStyle) return;
  fStyle = style;
  Changed();
}

void TGmPageGrid::SetGridPen(const QPen& pen) {
  if (pen == fPen) return;
  fPen = pen;
  Changed();
}

void TGmPageGrid::SetSpacingInches(TGmExtended inches) {
  if (inches == fSpacing) return;
  fSpacing = inches;
  Changed();
}

void TGmPageGrid::Assign(const TGmPageGrid& source) {
  fStyle = source.fStyle;
  fPen = source.fPen;
  fSpacing = source.fSpacing;
  Changed();
}

TGmPaperImage::TGmPaperImage(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAcceptDrops(true);
}

void TGmPaperImage::SetShadow(TGmShadow* shadow) {
  fShadow = shadow;
  if (shadow)
    shadow->SetOnChange([image = QPointer<TGmPaperImage>(this)] {
      if (image) image->update();
    });
  update();
}

void TGmMarginsView::SetVisible(bool visible) {
  if (visible == fVisible) return;
  fVisible = visible;
  Changed();
}

void TGmMarginsView::SetPen(const QPen& pen) {
  if (pen == fPen) return;
  fPen = pen;
  Changed();
}

void TGmMarginsView::SetShowPrinterMargins(bool show) {
  if (show == fShowPrinterMargins) return;
  fShowPrinterMargins = show;
  Changed();
}

void TGmMarginsView::SetPrinterMarginPen(const QPen& pen) {
  if (pen == fPrinterMarginPen) return;
  fPrinterMarginPen = pen;
  Changed();
}

void TGmMarginsView::Assign(const TGmMarginsView& source) {
  fVisible = source.fVisible;
  fPen = source.fPen;
  fShowPrinterMargins = source.fShowPrinterMargins;
  fPrinterMarginPen = source.fPrinterMarginPen;
  Changed();
}

void TGmPaperImage::SetMargins(TGmMarginsView* margins) {
  fMargins = margins;
  if (margins)
    margins->SetOnChange([image = QPointer<TGmPaperImage>(this)] {
      if (image) image->update();
    });
  update();
}

void TGmPaperImage::SetGrid(TGmPageGrid* grid) {
  fGrid = grid;
  if (grid)
    grid->SetOnChange([image = QPointer<TGmPaperImage>(this)] {
      if (image) image->update();
    });
  update();
}

QPointF TGmPaperImage::NoteMouse(const QPoint& p) {
  const QPointF at = PixelToPage(p);
  // The position is stored for MousePos and also returned for the page handlers.
  fMousePos.X().SetInches(at.x());
  fMousePos.Y().SetInches(at.y());
  return at;
}

QPointF TGmPaperImage::NoteDrag(const QPoint& p) {
  const QPointF at = PixelToPage(p);
  fDragPos.X().SetInches(at.x());
  fDragPos.Y().SetInches(at.y());
  return at;
}

void TGmPaperImage::SetPage(const TGmPage* page) {
  fPage = page;
  // sizeHint depends on the page, the zoom and the gutter, so each of these setters calls
  // updateGeometry before repainting.
  updateGeometry();
  update();
}

void TGmPaperImage::SetZoom(int zoom) {
  if (zoom == fZoom) return;
  fZoom = zoom;
  updateGeometry();
  update();
}

void TGmPaperImage::SetGutter(const QMargins& gutter) {
  if (gutter == fGutter) return;
  fGutter = gutter;
  updateGeometry();
  update();
}

void TGmPaperImage::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate changes nothing; only the call that brings the
  // count back to zero repaints.
  if (fLock > 0 && --fLock == 0) update();
}

QSize TGmPaperImage::PagePixels() const {
  // With no page, a fixed fallback size in inches is used.
  const double w = fPage ? static_cast<double>(fPage->Width()) : 8.26;
  const double h = fPage ? static_cast<double>(fPage->Height()) : 11.69;
  // A page 8.5 in wide at zoom 50 becomes 8.5*96*50/100 = 408 pixels.
  return {static_cast<int>(std::lround(w * 96 * fZoom / 100)), static_cast<int>(std::lround(h * 96 * fZoom / 100))};
}

QRect TGmPaperImage::PageRect() const {
  const QSize s = PagePixels();
  // A widget 600 wide with gutters of 30 and a page of 408 gives left = 30 + (600-60-408)/2 = 96.
  // A widget narrower than the page makes the offset negative.
  const int left = fGutter.left() + (width() - fGutter.left() - fGutter.right() - s.width()) / 2;
  const int top = fGutter.top() + (height() - fGutter.top() - fGutter.bottom() - s.height()) / 2;
  return {left, top, s.width(), s.height()};
}

QSize TGmPaperImage::sizeHint() const {
  const QSize s = PagePixels();
  return {s.width() + fGutter.left() + fGutter.right(), s.height() + fGutter.top() + fGutter.bottom()};
}

QPointF TGmPaperImage::PixelToPage(const QPoint& p) const {
  const QRect r = PageRect();
  const double f = 96.0 * fZoom / 100;
  // Points off the sheet give negative values, or values beyond the page size.
  return {(p.x() - r.left()) / f, (p.y() - r.top()) / f};
}

void TGmPaperImage::paintEvent(QPaintEvent*) {
  // While locked, nothing is painted; EndUpdate repaints when the lock ends.
  if (fLock > 0) return;
  QPainter painter(this);
  const QRect r = PageRect();
  painter.fillRect(r, Qt::white);
  painter.save();
  painter.setClipRect(r);
  painter.translate(r.topLeft());
  const double ppi = 96.0 * fZoom / 100;
  const TGmPageList* list = fPage ? fPage->PageList() : nullptr;
  // The objects are clipped to the document's margins inside the sheet, and only when the page
  // belongs to a list.
  if (fPage && list) list->Margins().Clip(fPage->Width(), fPage->Height(), ppi, ppi, painter, Qt::IntersectClip);
  if (fPage && fDrawObjects) {
    painter.setRenderHint(QPainter::Antialiasing, fZoom >= 50);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The page's own drawing is kept inside save and restore, so its painter state cannot affect
    // the margins and the grid.
    painter.save();
    fPage->Draw(painter, ppi, ppi, true);
    painter.restore();
  }
  // The clip widens to the whole sheet, in translated coordinates, so the margin outlines and the
  // grid may pass the document margins but not the sheet.
  painter.setClipRect(QRect(QPoint(0, 0), r.size()));
  const double pw = fPage ? static_cast<double>(fPage->Width()) : 0, ph = fPage ? static_cast<double>(fPage->Height()) : 0;
  if (fMargins && fPage && list) fMargins->Draw(painter, list->Margins(), pw, ph, fPage->Orientation(), ppi);
  if (fGrid && fPage) fGrid->Draw(painter, pw, ph, ppi);
  // This restore removes the translation and the clip, so the border, shadow and band are drawn in
  // widget pixels.
  painter.restore();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 0));
  // Shrinking by one keeps the outline inside the page rectangle.
  painter.drawRect(r.adjusted(0, 0, -1, -1));
  if (fShadow) fShadow->Draw(painter, r);
  if (fRubberBand) {
    painter.save();
    // The band is kept inside the black border.
    painter.setClipRect(r.adjusted(1, 1, -1, -1));
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(RubberBandRect());
    painter.restore();
  }
  // Subclasses draw here, after the sheet, border, shadow and band, in widget pixels.
  PaintExtras(painter);
  if (AfterPaint) {
    // The callback draws on the sheet only, in the control's own pixels.
    painter.save();
    painter.resetTransform();
    painter.setClipRect(r);
    painter.setBrush(Qt::NoBrush);
    AfterPaint(painter);
    painter.restore();
  }
}

void TGmPaperImage::StartRubberBand(const QPoint& at) {
  fRubberBand = true;
  // The band starts empty; mouse moves extend fBandEnd.
  fBandStart = fBandEnd = at;
  update();
}

QRect TGmPaperImage::EndRubberBand() {
  // The rectangle is read before the band is switched off.
  const QRect band = RubberBandRect();
  fRubberBand = false;
  update();
  return band;
}

void TGmPaperImage::mousePressEvent(QMouseEvent* e) {
  fModifiers = e->modifiers();
  fPressAt = e->position().toPoint();
  // The pixel callback runs first; then the position is noted in inches and the page callback gets
  // it.
  if (OnMouseDown) OnMouseDown(e->button(), e->modifiers(), fPressAt);
  const QPointF at = NoteMouse(fPressAt);
  if (OnPageMouseDown) OnPageMouseDown(e->button(), at);
  QWidget::mousePressEvent(e);
}

void TGmPaperImage::mouseMoveEvent(QMouseEvent* e) {
  // While locked, the move callbacks and band tracking are skipped, but the base class still
  // receives the event.
  if (fLock == 0) {
    const QPoint p = e->position().toPoint();
    if (OnMouseMove) OnMouseMove(e->button(), e->modifiers(), p);
    if (fRubberBand) {
      fBandEnd = p;
      update();
    }
    const QPointF at = NoteMouse(p);
    if (OnPageMouseMove) OnPageMouseMove(at);
  }
  QWidget::mouseMoveEvent(e);
}

void TGmPaperImage::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // The end point is updated without a repaint; EndRubberBand reads it.
  if (fRubberBand) fBandEnd = p;
  if (OnMouseUp) OnMouseUp(e->button(), e->modifiers(), p);
  const QPointF at = NoteMouse(p);
  if (OnPageMouseUp) OnPageMouseUp(e->button(), at);
  QWidget::mouseReleaseEvent(e);
}

void TGmPaperImage::enterEvent(QEnterEvent* e) {
  if (OnMouseEnter) OnMouseEnter();
  QWidget::enterEvent(e);
}

void TGmPaperImage::leaveEvent(QEvent* e) {
  if (OnMouseLeave) OnMouseLeave();
  QWidget::leaveEvent(e);
}

void TGmPaperImage::dragEnterEvent(QDragEnterEvent* e) {
  const QPointF at = NoteDrag(e->position().toPoint());
  // A drag is accepted only when a handler exists and returns true; otherwise it is ignored and no
  // drop is offered here.
  if (OnPageDragOver && OnPageDragOver(at, e->mimeData()))
    e->acceptProposedAction();
  else
    e->ignore();
}

void TGmPaperImage::dragMoveEvent(QDragMoveEvent* e) {
  const QPointF at = NoteDrag(e->position().toPoint());
  if (OnPageDragOver && OnPageDragOver(at, e->mimeData()))
    e->acceptProposedAction();
  else
    e->ignore();
}

void TGmPaperImage::dropEvent(QDropEvent* e) {
  const QPointF at = NoteDrag(e->position().toPoint());
  // Without a drop handler the drop is ignored, though its position has already been recorded in
  // DragPos.
  if (!OnPageDragDrop) return e->ignore();
  OnPageDragDrop(at, e->mimeData());
  e->acceptProposedAction();
}

}  // namespace zyn
