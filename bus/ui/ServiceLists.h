#pragma once
// The list items of the service pages: an item carries its model object, and its colour follows
// the module's presence.

#include "model/Modul.h"

#include <QApplication>
#include <QColor>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace zyn {

template <class T>
T* ItemObject(const QListWidgetItem* item) {
  return item ? static_cast<T*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

inline QListWidgetItem* AddObjectItem(QListWidget* list, const QString& text, void* object) {
  auto* item = new QListWidgetItem(text);
  item->setData(Qt::UserRole, QVariant::fromValue(object));
  list->addItem(item);
  return item;
}

// Undefined black, missing red, present blue.
inline QColor PresenceColor(TModulState state) {
  switch (state) {
    case TModulState::msPresent:
      return QColor(0, 0, 255);
    case TModulState::msMissing:
      return QColor(255, 0, 0);
    default:
      return QColor(0, 0, 0);
  }
}

// An item with this role set keeps its own colour when it is selected; the others are drawn white
// on the selection.
constexpr int kKeepsColourRole = Qt::UserRole + 1;

// The height of a row of the service pages' lists, in pixels.
constexpr int kServiceRowHeight = 16;

// Draws a selected item that keeps its colour (a missing module's red, a present one's blue, a
// rising edge's red) in that colour on the selection; every row is rowHeight pixels high (the
// style's height when 0), its text kTextLeft pixels from the row's left edge, or beside the row's
// lamp, which stands at its top left.
class TKeepColourDelegate : public QStyledItemDelegate {
 public:
  static constexpr int kTextLeft = 2;
  static constexpr int kLampGap = 6;  // between a lamp and the text

  explicit TKeepColourDelegate(QObject* parent, int rowHeight = 0) : QStyledItemDelegate(parent), fRowHeight(rowHeight) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (fRowHeight > 0) size.setHeight(fRowHeight);
    return size;
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    // The style draws the row (its selection and focus); a lamp stands at the row's top left, the
    // text 2 pixels from the left edge, or the lamp's width + 6 beside a lamp.
    const QString text = item.text;
    const QIcon icon = item.icon;
    const bool lamp = (item.features & QStyleOptionViewItem::HasDecoration) && !icon.isNull();
    item.text.clear();
    item.icon = QIcon();
    item.features &= ~QStyleOptionViewItem::HasDecoration;
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    int textLeft = kTextLeft;
    if (lamp) {
      const QPixmap picture = icon.pixmap(item.decorationSize);
      painter->drawPixmap(item.rect.topLeft(), picture);
      textLeft = static_cast<int>(picture.deviceIndependentSize().width()) + kLampGap;
    }
    const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (item.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive;
    const QPalette::ColorRole role = (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(group, role));
    painter->drawText(item.rect.adjusted(textLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      text);
    painter->restore();
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(kKeepsColourRole).toBool()) return;
    const QVariant foreground = index.data(Qt::ForegroundRole);
    if (!foreground.isValid()) return;
    const QColor colour = foreground.value<QBrush>().color();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      option->palette.setColor(group, QPalette::HighlightedText, colour);
  }

 private:
  int fRowHeight;
};

// The list draws its items through TKeepColourDelegate, in rows of the given height (the style's
// when 0). Items that do not ask to keep their colour are drawn as the list's style draws them.
inline void KeepColoursWhenSelected(QListWidget* list, int rowHeight = 0) {
  list->setItemDelegate(new TKeepColourDelegate(list, rowHeight));
}

// Gives the item its colour; with keep, a colour other than black stays when it is selected.
inline void SetItemColour(QListWidgetItem* item, const QColor& colour, bool keep) {
  item->setForeground(colour);
  item->setData(kKeepsColourRole, keep && colour != QColor(0, 0, 0));
}

// Colours every item of the list by its module's presence. missingOnly: present black, the others
// red. keepWhenSelected: red and blue stay on the selection (black turns white).
inline void ColourByPresence(QListWidget* list, bool missingOnly = false, bool keepWhenSelected = false) {
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    const TModul* m = ItemObject<TModul>(item);
    if (!m) continue;
    TModulState s = m->Present;
    if (missingOnly) s = s == TModulState::msPresent ? TModulState::msUndefined : TModulState::msMissing;
    SetItemColour(item, PresenceColor(s), keepWhenSelected);
  }
}

}  // namespace zyn
