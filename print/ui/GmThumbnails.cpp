#include "print/ui/GmThumbnails.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace zyn {

TGmThumbnail::TGmThumbnail(TGmThumbnails* strip, int index) : TGmPaperImage(strip), fStrip(strip), fIndex(index) {}

void TGmThumbnail::SetSelected(bool s) {
  if (s == fSelected) return;
  fSelected = s;
  update();
}

QString TGmThumbnail::Caption() const {
  QString text = QString::fromStdString(fStrip->PageCaptions());
  return text.replace(QLatin1Char('#'), QString::number(fIndex + 1));
}

void TGmThumbnail::paintEvent(QPaintEvent* e) {
  if (fStrip->Updating()) return;
  if (fSelected && fStrip->HighlightStyle() == gmBackground) {
    QPainter p(this);
    p.fillRect(rect(), fStrip->SelectedColor());
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  TGmPaperImage::paintEvent(e);
}

void TGmThumbnail::PaintExtras(QPainter& painter) {
  if (fStrip->ShowCaption()) {
    painter.setFont(fStrip->CaptionFont());
    QColor colour = palette().color(QPalette::WindowText);
    if (fSelected) colour = fStrip->SelectedColor();
    if (colour == fStrip->SelectedColor() && fStrip->HighlightStyle() == gmBackground)
      colour = GmToQColor(ContrastColour(GmFromQColor(colour)));
    painter.setPen(colour);
    const int y = height() - Gutter().bottom() + 4;
    painter.drawText(QRect(0, y, width(), Gutter().bottom()), Qt::AlignHCenter | Qt::AlignTop, Caption());
  }
  if (fSelected && fStrip->HighlightStyle() != gmBackground) {
    painter.setPen(QPen(fStrip->SelectedColor(), fStrip->HighlightStyle() == gmThickLine ? 2 : 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(PageRect());
  }
}

void TGmThumbnail::mousePressEvent(QMouseEvent* e) {
  fStrip->ThumbClicked(fIndex);  // any button selects the page
  TGmPaperImage::mousePressEvent(e);
}

void TGmThumbnail::contextMenuEvent(QContextMenuEvent* e) { fStrip->ShowPopup(fIndex, e->globalPos()); }

TGmThumbnails::TGmThumbnails(QWidget* parent)
    : TGmScrollingWinControl("TGmThumbnails", parent), fBox(new QWidget), fMore(new QTimer(this)) {
  fMore->setSingleShot(true);
  fMore->setInterval(0);
  connect(fMore, &QTimer::timeout, this, [this] { AddThumbs(); });
  fShadow.SetWidth(2);
  // A change of the shadow repaints every thumbnail (each shows the strip's one shadow).
  fShadow.SetOnChange([this] { Repaint(); });
  setWidget(fBox);
  setWidgetResizable(false);
  setBackgroundRole(QPalette::Dark);
  resize(240, 115);
}

TGmThumbnails::~TGmThumbnails() {
  if (fPreview) fPreview->UnlinkThumbnails(this);
}

void TGmThumbnails::SetPreview(TGmPreview* preview) {
  if (fPreview) {
    Free();
    fPreview->UnlinkThumbnails(this);
  }
  fPreview = preview;
  if (fPreview) {
    fPreview->LinkThumbnails(this);
    Rebuild();
  }
}

void TGmThumbnails::PreviewDestroyed() {
  Free();
  fPreview = nullptr;
}

void TGmThumbnails::SetGridWidth(int width) {
  if (width == fGridWidth) return;
  fGridWidth = width;
  LayoutThumbs();
}

void TGmThumbnails::SetLayout(TGmThumbNailLayout layout) {
  if (layout == fLayout) return;
  fLayout = layout;
  LayoutThumbs();
}

void TGmThumbnails::SetShowCaption(bool show) {
  fShowCaption = show;
  Rebuild();
}

void TGmThumbnails::SetThumbSize(int size) {
  fThumbSize = size;
  Rebuild();
}

void TGmThumbnails::SetThumbSpacing(int spacing) {
  fThumbSpacing = spacing;
  Rebuild();
}

void TGmThumbnails::SetCaptionFont(const QFont& font) {
  fCaptionFont = font;
  Rebuild();
}

void TGmThumbnails::SetHighlight(bool on) {
  fHighlight = on;
  Repaint();
}

void TGmThumbnails::SetHighlightStyle(TGmHighlightStyle style) {
  fHighlightStyle = style;
  Repaint();
}

void TGmThumbnails::SetPageCaptions(const std::string& captions) {
  fPageCaptions = captions;
  Repaint();
}

void TGmThumbnails::SetPlainPages(bool plain) {
  fPlain = plain;
  for (TGmThumbnail* t : fThumbs) t->SetDrawObjects(!plain);
}

void TGmThumbnails::SetSelectedColor(const QColor& colour) {
  fSelectedColor = colour;
  Repaint();
}

void TGmThumbnails::SetShadow(const TGmShadow& shadow) { fShadow.Assign(shadow); }

void TGmThumbnails::ShowPopup(int index, const QPoint& globalPos) {
  if (!fPopup) return;
  fPopupIndex = index;
  fPopup->popup(globalPos);
}

void TGmThumbnails::Free() {
  fMore->stop();
  for (TGmThumbnail* t : fThumbs) delete t;
  fThumbs.clear();
  fSelected = -1;
}

bool TGmThumbnails::Complete() const { return !fPreview || Count() == fPreview->PageCount(); }

void TGmThumbnails::Rebuild() {
  Free();
  if (!fPreview) return;
  ++fRebuilds;
  // Below the page: 4 pixels and the caption font's pixel height (its em, without the leading).
  fCaptionSpace = fShowCaption ? QFontInfo(fCaptionFont).pixelSize() + 4 : 0;
  fBox->resize(1, 1);
  AddThumbs();
  Select(fPreview->CurrentPage() - 1);
}

void TGmThumbnails::AddThumbs() {
  // While the preview's pages are being made anew the strip waits: the update's end rebuilds it.
  if (!fPreview || fUpdate > 0) return;
  const int pages = fPreview->PageCount();
  const int begin = Count(), end = std::min(pages, begin + kThumbSlice);
  int right = fBox->width(), bottom = fBox->height();
  for (int i = begin; i < end; ++i) {
    auto* t = new TGmThumbnail(this, i);
    t->setParent(fBox);
    t->SetShadow(&fShadow);
    fShadow.SetOnChange([this] { Repaint(); });
    t->SetPage(fPreview->Pages().GetPage(i + 1));
    t->SetGutter(QMargins(fThumbSpacing, fThumbSpacing, fThumbSpacing, fThumbSpacing + fCaptionSpace));
    t->SetZoom(fThumbSize + 2);
    t->SetDrawObjects(!fPlain);
    t->resize(t->sizeHint());
    fThumbs.push_back(t);
    t->move(PlaceOf(fThumbs.size() - 1));
    t->show();
    right = std::max(right, t->x() + t->width());
    bottom = std::max(bottom, t->y() + t->height());
  }
  fBox->resize(right, bottom);
  // The selected page's thumbnail, made in this slice, is highlighted and brought into view.
  if (fSelected >= begin && fSelected < end) {
    TGmThumbnail* selected = fThumbs[static_cast<size_t>(fSelected)];
    if (fHighlight) selected->SetSelected(true);
    if (ScrollIntoView) ensureWidgetVisible(selected, 0, 0);
  }
  if (Count() < pages) fMore->start();
}

QPoint TGmThumbnails::PlaceOf(size_t index) const {
  if (index == 0) return {0, 0};
  const TGmThumbnail* before = fThumbs[index - 1];
  const bool nextRow =
      fLayout == gmThumbVert || (fLayout == gmThumbGrid && index % static_cast<size_t>(std::max(1, fGridWidth)) == 0);
  if (nextRow) return {0, before->y() + before->height() - 1};
  return {before->x() + before->width() - 1, before->y()};
}

void TGmThumbnails::LayoutThumbs() {
  int right = 0, bottom = 0;
  for (size_t i = 0; i < fThumbs.size(); ++i) {
    TGmThumbnail* t = fThumbs[i];
    t->move(PlaceOf(i));
    t->show();
    right = std::max(right, t->x() + t->width());
    bottom = std::max(bottom, t->y() + t->height());
  }
  fBox->resize(std::max(right, 1), std::max(bottom, 1));
}

void TGmThumbnails::Select(int index) {
  if (index == fSelected) return;
  if (fSelected >= 0 && fSelected < Count()) fThumbs[static_cast<size_t>(fSelected)]->SetSelected(false);
  fSelected = index;
  if (index >= 0 && index < Count()) {
    if (fHighlight) fThumbs[static_cast<size_t>(index)]->SetSelected(true);
    if (fPreview && ScrollIntoView) ensureWidgetVisible(fThumbs[static_cast<size_t>(index)], 0, 0);
  }
}

void TGmThumbnails::PreviewMessage(TGmStripMessage message) {
  switch (message) {
    case gmMsgUpdateBegins:
      ++fUpdate;
      break;
    case gmMsgUpdateEnds:
      if (fUpdate > 0) --fUpdate;
      if (fUpdate == 0) Rebuild();
      break;
    case gmMsgRepaint:
      Repaint();
      break;
    case gmMsgPageCount:
    case gmMsgPaperSize:
      if (fUpdate == 0) Rebuild();
      break;
    case gmMsgPageChanged:
      Select(-1);
      if (fPreview) Select(fPreview->CurrentPage() - 1);
      Repaint();
      break;
    case gmMsgCurrentPage:
      if (fPreview) Select(fPreview->CurrentPage() - 1);
      break;
    case gmMsgPagesPerSheet:
    case gmMsgOrientation:
    case gmMsgPrinter:
      break;  // the thumbnails show pages, not sheets
  }
}

void TGmThumbnails::Repaint() {
  for (TGmThumbnail* t : fThumbs) t->update();
}

void TGmThumbnails::ThumbClicked(int index) {
  if (fUpdate > 0) return;
  Select(index);
  if (fPreview) fPreview->SetCurrentPage(index + 1);
}

}  // namespace zyn
