/*
 * Keeps every row's size hint as wide as HorizontalExtent, so the list's horizontal scroll range
 * follows its widest text. Each item stores its object pointer as an integer under Qt::UserRole.
 * fMaxWidth only grows while items are added and is measured again over all items when one is
 * removed. SetHorizontalExtent overrides it until Clear.
 */
#include "widgets/common/ScrollingListBox.h"

#include <QFontMetrics>
#include <QScrollBar>

namespace zyn {

TScrollingListBox::TScrollingListBox(QWidget* parent) : QListWidget(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Only a wider text resizes every row; a narrower one keeps the current extent.
void TScrollingListBox::Measure(const QString& text) {
  const int w = QFontMetrics(font()).horizontalAdvance(text);
  if (w > fMaxWidth) {
    fMaxWidth = w;
    ApplyExtent();
  }
}

void TScrollingListBox::ApplyExtent() {
  // every row is as wide as the widest item, so the view scrolls exactly that far
  const int rowWidth = HorizontalExtent();
  // Each row is the font's height plus 2 pixels.
  const int rowHeight = QFontMetrics(font()).height() + 2;
  for (int i = 0; i < count(); ++i) item(i)->setSizeHint(QSize(rowWidth, rowHeight));
}

int TScrollingListBox::AddItem(const QString& text, void* object) {
  auto* it = new QListWidgetItem(text, this);
  it->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
  // The item is already in the list, so a growing width resizes it inside ApplyExtent; the next
  // line sizes it when the width did not grow.
  Measure(text);
  it->setSizeHint(QSize(HorizontalExtent(), QFontMetrics(font()).height() + 2));
  return count() - 1;
}

void TScrollingListBox::InsertItem(int index, const QString& text, void* object) {
  auto* it = new QListWidgetItem(text);
  it->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
  // The index is clamped: a negative one inserts at the front, and one past the end appends.
  insertItem(std::clamp(index, 0, count()), it);
  Measure(text);
  it->setSizeHint(QSize(HorizontalExtent(), QFontMetrics(font()).height() + 2));
}

void TScrollingListBox::DeleteItem(int index) {
  if (index < 0 || index >= count()) return;
  delete takeItem(index);
  // The removed item may have been the widest, so all items are measured again: widths 80 and 120
  // give an extent of 145, and deleting the 120 one leaves 105.
  fMaxWidth = 0;
  const QFontMetrics fm(font());
  for (int i = 0; i < count(); ++i) fMaxWidth = std::max(fMaxWidth, fm.horizontalAdvance(item(i)->text()));
  ApplyExtent();
}

void TScrollingListBox::Clear() {
  clear();
  fMaxWidth = 0;
  fSetExtent = -1;
}

void TScrollingListBox::SetHorizontalExtent(int width) {
  // A negative width becomes 0, which still overrides the measured extent.
  fSetExtent = std::max(0, width);
  ApplyExtent();
}

void* TScrollingListBox::Object(int index) const {
  const QListWidgetItem* it = item(index);
  // The pointer comes back as it was stored; the list never deletes the object.
  return it ? reinterpret_cast<void*>(it->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

}  // namespace zyn
