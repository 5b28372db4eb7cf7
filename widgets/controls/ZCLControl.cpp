/*
 * Implements the library's base widget and the image- and bevel-aware controls built on it.
 * Property setters skip equal values and call Change, which repaints unless the control is
 * updating. paintEvent hands a TCanvas to the virtual Paint, and while the control is loading,
 * both painting and bounds notices are suppressed. SetBounds gathers the move and resize events
 * that setGeometry raises into one BoundsChanged call with combined flags. TZCLBaseControl adds an
 * image list joined through a registered link, a background effect object and streaming of the
 * list reference. TZCLGraphicControl paints a bevel over an optional transparent background.
 */
#include "widgets/controls/ZCLControl.h"

#include "model/base/Filer.h"
#include "platform/QtText.h"
#include "widgets/controls/ZCLApplication.h"
#include "widgets/controls/ZCLCustomContainer.h"
#include "widgets/controls/ZCLImageList.h"

#include <QEnterEvent>
#include <QMoveEvent>
#include <QResizeEvent>

namespace zyn {

TZCLControl::TZCLControl(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  // Mouse tracking lets the widget get mouse moves without a pressed button.
  setMouseTracking(true);
}

void TZCLControl::EndLoading() {
  fLoading = false;
  // The first point where bounds and paint notices flow again; changes made while loading only
  // reach Loaded.
  Loaded();
}

void TZCLControl::SetColor(TColor value) {
  if (value == fColor) return;
  fColor = value;
  Change();
}

void TZCLControl::SetFontColor(TColor value) {
  if (value == fFontColor) return;
  fFontColor = value;
  Change();
}

void TZCLControl::SetCtlXP(bool value) {
  if (value == fCtlXP) return;
  fCtlXP = value;
  Change();
}

void TZCLControl::SetCaption(const QString& value) {
  if (value == fCaption) return;
  fCaption = value;
  Change();
}

void TZCLControl::SetBounds(int left, int top, int w, int h) {
  fInSetBounds = true;
  fPendingFlags = 0;
  setGeometry(left, top, w, h);
  fInSetBounds = false;
  // Moves and resizes raised inside setGeometry were collected rather than sent, so the handler
  // gets one call. For example, a move plus a resize gives bcMoved | bcResized; an unchanged
  // geometry gives 0 and no call.
  const int flags = fPendingFlags;
  fPendingFlags = 0;
  if (flags && !fLoading) BoundsChanged(flags);
}

void TZCLControl::Change() {
  // While updating, nothing is repainted here.
  if (!IsUpdating()) update();
}

void TZCLControl::BoundsChanged(int flags) {
  if (OnBoundsChanged) OnBoundsChanged(this, flags);
}

void TZCLControl::MouseEntered() {
  if (isEnabled() && OnMouseEnter) OnMouseEnter(this);
}

void TZCLControl::MouseLeft() {
  if (isEnabled() && OnMouseExit) OnMouseExit(this);
}

void TZCLControl::Paint(TCanvas&) {}

bool TZCLControl::event(QEvent* event) {
  // The custom visual-style event is consumed here and not passed on to QWidget.
  if (event->type() == CM_ZCLVISUALSTYLECHANGED) {
    VisualStyleChanged();
    return true;
  }
  return QWidget::event(event);
}

void TZCLControl::paintEvent(QPaintEvent*) {
  if (fLoading) return;
  TCanvas canvas(static_cast<QPaintDevice*>(this));
  canvas.Font.Font = font();
  Paint(canvas);
}

void TZCLControl::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (fInSetBounds)
    fPendingFlags |= bcMoved;
  else if (!fLoading)
    BoundsChanged(bcMoved);
}

void TZCLControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (fInSetBounds)
    fPendingFlags |= bcResized;
  else if (!fLoading)
    BoundsChanged(bcResized);
}

void TZCLControl::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  MouseEntered();
}

void TZCLControl::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  MouseLeft();
}

void TZCLBaseControl::SetImageIndex(int value) {
  // Negative indexes are ignored rather than stored.
  if (value < 0 || value == fImageIndex) return;
  fImageIndex = value;
  ImageChanged();
}

void TZCLBaseControl::SetListIndex(int value) {
  if (value < 0 || value == fListIndex) return;
  fListIndex = value;
  ImageChanged();
}

TZCLBaseControl::TZCLBaseControl(QWidget* parent)
    : TZCLControl(parent), fBackFX(std::make_unique<TZCLBitmapEffectObject>()) {
  // Effect changes repaint the control, and image list changes go through ImageChanged.
  fBackFX->OnChange = [this](QObject*) { Change(); };
  fImageLink.OnChange = [this](QObject*) { ImageChanged(); };
}

TZCLBaseControl::~TZCLBaseControl() {
  // Unregistering keeps the list from calling back into a destroyed control through the link.
  if (ImageList()) fImageList->UnregisterLink(&fImageLink);
}

void TZCLBaseControl::SetImageList(TZCLCustomImageList* list) {
  if (list == ImageList()) return;
  // The link moves from the old list to the new one, so only the current list reports changes.
  if (ImageList()) fImageList->UnregisterLink(&fImageLink);
  fImageList = list;
  if (fImageList) fImageList->RegisterLink(&fImageLink);
  ImageChanged();
}

QImage TZCLBaseControl::LinkedImage() const {
  TZCLCustomImageList* list = ImageList();
  // An invalid list and index pair gives a null QImage instead of reading the list.
  if (!list || !list->IsValidImage(fListIndex, fImageIndex)) return QImage();
  return list->GetBitmap(fListIndex, fImageIndex);
}

// Nothing is written when the list has no reference text, for example when no list is set.
bool TZCLBaseControl::InternalStored() const { return !TZCLContainer::WriteListReference(ImageList()).isEmpty(); }

void TZCLBaseControl::WriteInternal(TWriter& writer) const {
  writer.WriteString(FromQString(TZCLContainer::WriteListReference(ImageList())));
}

void TZCLBaseControl::ReadInternal(TReader& reader) {
  const QString text = ToQString(reader.ReadString());
  // A reference that does not resolve to an image list makes the cast return null and detaches the
  // current list.
  SetImageList(dynamic_cast<TZCLCustomImageList*>(TZCLContainer::ReadListReference(text)));
}

QImage TZCLBaseControl::BackgroundBitmap() const {
  return ZCLBackgroundPicture(const_cast<TZCLBaseControl*>(this), FaceTransparent(), Color(), fBackFX.get());
}

void TZCLBaseControl::PaintBackground(TCanvas& canvas, const TRect& r, TColor color) {
  ZCLPaintBackground(this, canvas, r, FaceTransparent(), color, fBackFX.get());
}

void TZCLBaseControl::BoundsChanged(int flags) {
  if (UsesBackground() || fBackFX->IsActive()) update();  // another part of the picture lies under it
  TZCLControl::BoundsChanged(flags);
}

TZCLBaseGraphicControl::TZCLBaseGraphicControl(QWidget* parent) : TZCLBaseControl(parent) { resize(30, 30); }

void TZCLBaseGraphicControl::SetTransparentFace(bool value) {
  if (value == fTransparent) return;
  fTransparent = value;
  Change();
}

TZCLGraphicControl::TZCLGraphicControl(QWidget* parent)
    : TZCLBaseGraphicControl(parent), fBevel(std::make_unique<TZCLBevel>()) {
  fBevel->SetOwner(this);
  fBevel->OnChange = [this](QObject*) { update(); };
}

void TZCLGraphicControl::Paint(TCanvas& canvas) {
  if (IsLoading()) return;
  if (IsTransparent()) PaintBackground(canvas, Rect(0, 0, width(), height()), Color());
  // A transparent control with a zero-width bevel shows only the background.
  if (IsTransparent() && fBevel->BevelExtent() == 0) return;
  fBevel->PaintBevel(canvas, Rect(0, 0, width(), height()), IsTransparent());
}

}  // namespace zyn
