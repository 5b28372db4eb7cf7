/*
 * Sets up a QTreeView for long names in three ways. One helper lets the column grow to its longest
 * entry behind a horizontal scroll bar. Another installs a delegate that widens the rename box to
 * the visible list and selects the whole name again after the opening click. The last measures the
 * width the list needs to show every entry whole.
 */
#include "widgets/common/ScrollingTree.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace zyn {

void ScrollLongNames(QTreeView* tree) {
  // With ResizeToContents and no stretched last section, the column is exactly as wide as its
  // widest entry, so a long name widens it past the viewport and the scroll bar appears.
  tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tree->header()->setStretchLastSection(false);
  tree->setTextElideMode(Qt::ElideNone);
  tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

namespace {

class TWholeNameDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      // The box is framed and fills its background, so the entry beneath it does not show through
      // where the box reaches past the cell.
      edit->setFrame(true);
      edit->setAutoFillBackground(true);
    }
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    QStyledItemDelegate::setEditorData(editor, index);
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit) return;
    edit->selectAll();
    // The click that opened the editor reaches it afterwards and would put the caret where it
    // fell: the whole name is selected again once that is done.
    QTimer::singleShot(0, edit, [edit = QPointer<QLineEdit>(edit)] {
      if (edit) edit->selectAll();
    });
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
    QRect r = option.rect;
    // The right edge is stretched to the viewport's last pixel column; a cell that is already
    // wider keeps its own width.
    if (QWidget* viewport = editor->parentWidget()) r.setRight(std::max(r.right(), viewport->width() - 1));
    r.setHeight(std::max(r.height(), editor->sizeHint().height()));
    editor->setGeometry(r);
  }
};

}  // namespace

// The delegate is a child of the tree and is deleted with it.
void RenameWholeNames(QTreeView* tree) { tree->setItemDelegate(new TWholeNameDelegate(tree)); }

int ListWidthForEntries(const QTreeView* tree) {
  const QAbstractItemView* view = tree;  // the column's size hint is public through the base
  // Called through the base pointer, sizeHintForColumn still dispatches to the tree's override;
  // the frame counts on both sides, plus 2 pixels of slack.
  return view->sizeHintForColumn(0) + 2 * tree->frameWidth() + tree->verticalScrollBar()->sizeHint().width() + 2;
}

}  // namespace zyn
