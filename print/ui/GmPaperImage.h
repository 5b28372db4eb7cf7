#pragma once
// A recorded page on screen: the white sheet at a zoom, centred in its gutter, with the page's
// objects, the margins, a page grid and a drop shadow; mouse positions reported in inches of the
// page. The preview shows its current page on one, each thumbnail on its own.

#include "print/GmPageList.h"

#include <QColor>
#include <QMargins>
#include <QMimeData>
#include <QPen>
#include <QScrollArea>
#include <QWidget>

#include <functional>

namespace zyn {

// The print library's version text: 2.96 in the form "0.00#" with the locale's decimal separator,
// ".", and the build number 6.
QString GmLibraryVersionText();
// The read-only About text of the library's scrolling controls (preview and thumbnails): the class
// name, " v" and the library's version text.
QString GmControlAbout(const char* className);

// The scrolling base of the preview and the thumbnail strip: a single sunken border by default
// (none on request), and the read-only About text naming the control.
class TGmScrollingWinControl : public QScrollArea {
  Q_OBJECT
 public:
  enum class TBorderStyle { None, Single };
  TGmScrollingWinControl(const char* className, QWidget* parent);

  // The class name, " v" and the library's version text.
  QString About() const { return GmControlAbout(fClassName); }
  TBorderStyle BorderStyle() const { return fBorderStyle; }
  void SetBorderStyle(TBorderStyle style);

 private:
  const char* fClassName;
  TBorderStyle fBorderStyle = TBorderStyle::Single;
};

// The drop shadow right of and below the sheet. Every setter that changes a value, and Assign,
// call the change callback (the paper image showing it repaints).
class TGmShadow {
 public:
  TGmShadow() = default;
  // A copy takes the values, not the callback.
  TGmShadow(const TGmShadow& other) : fColor(other.fColor), fWidth(other.fWidth), fVisible(other.fVisible) {}
  TGmShadow& operator=(const TGmShadow&) = delete;

  QColor Color() const { return fColor; }
  void SetColor(const QColor& color);
  int Width() const { return fWidth; }
  void SetWidth(int width);
  bool Visible() const { return fVisible; }
  void SetVisible(bool visible);
  void Assign(const TGmShadow& source);
  void SetOnChange(std::function<void()> onChange) { fOnChange = std::move(onChange); }
  // When visible: the strips right of and below the page rectangle (pixels), each moved one
  // pixel right and down.
  void Draw(QPainter& painter, const QRect& page) const;

 private:
  void Changed() {
    if (fOnChange) fOnChange();
  }
  QColor fColor = Qt::black;
  int fWidth = 3;
  bool fVisible = true;
  std::function<void()> fOnChange;
};

enum TGmGridStyle { gmNoGrid, gmDots, gmLines };

// The grid drawn over the page; its setters, a change of its pen or of its spacing, and Assign
// call the change callback.
class TGmPageGrid {
 public:
  TGmPageGrid() = default;
  TGmPageGrid(const TGmPageGrid&) = delete;
  TGmPageGrid& operator=(const TGmPageGrid&) = delete;

  TGmGridStyle GridStyle() const { return fStyle; }
  void SetGridStyle(TGmGridStyle style);
  const QPen& GridPen() const { return fPen; }
  void SetGridPen(const QPen& pen);
  // The spacing, 10 mm after creation.
  TGmExtended SpacingInches() const { return fSpacing; }
  void SetSpacingInches(TGmExtended inches);
  void Assign(const TGmPageGrid& source);
  void SetOnChange(std::function<void()> onChange) { fOnChange = std::move(onChange); }
  // The lines or dots at every multiple of the spacing over a page of that size (inches), at the
  // resolution; nothing for gmNoGrid.
  void Draw(QPainter& painter, double pageWidth, double pageHeight, double ppi) const;

 private:
  void Changed() {
    if (fOnChange) fOnChange();
  }
  TGmGridStyle fStyle = gmNoGrid;
  QPen fPen{QColor(192, 192, 192), 1};
  TGmExtended fSpacing = 10 / 25.4L;
  std::function<void()> fOnChange;
};

// How the margins are drawn on the sheet. The values and the clipping to them are the
// document's own (TGmMargins of its page list); the printer's unprintable margins come from the
// printer, in inches for an orientation (true: landscape).
// Each change of a pen, of Visible or of ShowPrinterMargins calls the change callback (the paper
// image that draws the margins repaints).
class TGmMarginsView {
 public:
  TGmMarginsView() = default;
  TGmMarginsView(const TGmMarginsView&) = delete;
  TGmMarginsView& operator=(const TGmMarginsView&) = delete;

  bool Visible() const { return fVisible; }
  void SetVisible(bool visible);
  const QPen& Pen() const { return fPen; }
  void SetPen(const QPen& pen);
  bool ShowPrinterMargins() const { return fShowPrinterMargins; }
  void SetShowPrinterMargins(bool show);
  const QPen& PrinterMarginPen() const { return fPrinterMarginPen; }
  void SetPrinterMarginPen(const QPen& pen);
  std::function<QMarginsF(bool landscape)> PrinterMargins;
  void SetOnChange(std::function<void()> onChange) { fOnChange = std::move(onChange); }
  // When Visible, the margins outlined with Pen; with ShowPrinterMargins, the printer's printable
  // area for the orientation with PrinterMarginPen (page size in inches, at the resolution).
  void Draw(QPainter& painter, const TGmMargins& margins, double pageWidth, double pageHeight, bool landscape,
            double ppi) const;
  // Copies both pens, ShowPrinterMargins and Visible, then calls the change callback.
  void Assign(const TGmMarginsView& source);

 private:
  void Changed() {
    if (fOnChange) fOnChange();
  }
  bool fVisible = false;
  QPen fPen{QColor(192, 192, 192), 0, Qt::DotLine};
  bool fShowPrinterMargins = false;
  QPen fPrinterMarginPen{QColor(192, 192, 192), 0, Qt::DotLine};
  std::function<void()> fOnChange;
};

class TGmPaperImage : public QWidget {
  Q_OBJECT
 public:
  explicit TGmPaperImage(QWidget* parent = nullptr);

  void SetPage(const TGmPage* page);
  const TGmPage* Page() const { return fPage; }
  int Zoom() const { return fZoom; }
  void SetZoom(int zoom);
  QMargins Gutter() const { return fGutter; }
  void SetGutter(const QMargins& gutter);
  // The shadow and the grid drawn; their change callback repaints this image from now on.
  void SetShadow(TGmShadow* shadow);
  void SetGrid(TGmPageGrid* grid);
  // The margins' view drawn; its change callback repaints this image from now on.
  void SetMargins(TGmMarginsView* margins);
  void SetDrawObjects(bool draw) {
    fDrawObjects = draw;
    update();
  }
  void SetPageCount(int count) { fPageCount = count; }
  void BeginUpdate() { ++fLock; }
  void EndUpdate();

  // The page's size in pixels at 96 pixels per inch and the zoom.
  QSize PagePixels() const;
  // The page's rectangle, centred inside the gutter.
  QRect PageRect() const;
  // The smallest widget size that shows the page with its gutter.
  QSize sizeHint() const override;
  // A point of the widget in inches of the page.
  QPointF PixelToPage(const QPoint& p) const;
  // The keys held at the last mouse press.
  Qt::KeyboardModifiers Modifiers() const { return fModifiers; }
  // Where the last mouse press was, in widget pixels.
  QPoint PressPoint() const { return fPressAt; }

  // The rubber band: while it is on, the mouse drags a dotted rectangle from the point where it
  // started; it is drawn inside the page only.
  void StartRubberBand(const QPoint& at);
  // Ends it; the rectangle in widget pixels (normalised).
  QRect EndRubberBand();
  bool RubberBand() const { return fRubberBand; }
  QRect RubberBandRect() const { return QRect(fBandStart, fBandEnd).normalized(); }

  // Where the mouse and a drag over the image were last, in inches of the page.
  const TGmValuePoint& MousePos() const { return fMousePos; }
  const TGmValuePoint& DragPos() const { return fDragPos; }

  // Mouse events with the position in the image's pixels; each comes before the page event.
  using TMouseEvent = std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)>;
  TMouseEvent OnMouseDown, OnMouseMove, OnMouseUp;
  // Page mouse and drag events with the position in inches; the mouse entering and leaving; an
  // after-paint hook in widget pixels. A drag over the page is taken when OnPageDragOver says so.
  std::function<void(Qt::MouseButton, QPointF)> OnPageMouseDown;
  std::function<void(QPointF)> OnPageMouseMove;
  std::function<void(Qt::MouseButton, QPointF)> OnPageMouseUp;
  std::function<bool(QPointF, const QMimeData*)> OnPageDragOver;
  std::function<void(QPointF, const QMimeData*)> OnPageDragDrop;
  std::function<void()> OnMouseEnter, OnMouseLeave;
  std::function<void(QPainter&)> AfterPaint;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

  virtual void PaintExtras(QPainter&) {}

 private:
  const TGmPage* fPage = nullptr;
  int fZoom = 20;
  QMargins fGutter{30, 30, 30, 30};
  // Both positions in inches; TGmValue holds lengths that may be negative (left of the page).
  QPointF NoteMouse(const QPoint& p);
  QPointF NoteDrag(const QPoint& p);

  const TGmShadow* fShadow = nullptr;
  const TGmPageGrid* fGrid = nullptr;
  TGmValuePoint fMousePos, fDragPos;
  TGmMarginsView* fMargins = nullptr;
  bool fDrawObjects = true;
  int fPageCount = 0;
  int fLock = 0;
  Qt::KeyboardModifiers fModifiers;
  QPoint fPressAt;
  bool fRubberBand = false;
  QPoint fBandStart, fBandEnd;
};

}  // namespace zyn
