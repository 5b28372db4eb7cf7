#include "widgets/common/InPlaceEditors.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QPointer>
#include <QWidget>

namespace zyn {

namespace {

// The view's editing state, which it keeps to itself: an item's editor is open while the user types.
struct TViewState : QAbstractItemView {
  static bool Editing(const QAbstractItemView* view) {
    return (view->*(&TViewState::state))() == QAbstractItemView::EditingState;
  }
};

// The item an open editor among the viewport's children edits: the widget the view holds for an
// item (the current one, or the one under it). A closed editor waits hidden for its deletion.
QModelIndex EditedIndex(QAbstractItemView* view, QWidget* child) {
  if (child->isHidden()) return {};
  for (const QModelIndex& index : {view->currentIndex(), view->indexAt(child->geometry().center())})
    if (index.isValid() && view->indexWidget(index) == child) return index;
  return {};
}

void CommitEditorsOf(const QPointer<QAbstractItemView>& view) {
  // Only an editor the user opened puts the view into its editing state; the item widgets of a view
  // stay as they are.
  if (!TViewState::Editing(view)) return;
  QList<QPointer<QWidget>> children;
  for (QWidget* child : view->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) children.append(child);
  for (const QPointer<QWidget>& child : children) {
    // A handler of the taken text may free the view, or refill it and close its editor.
    if (!view) return;
    if (!child) continue;
    const QPersistentModelIndex index = EditedIndex(view, child);
    if (!index.isValid()) continue;
    const QPointer<QAbstractItemDelegate> delegate = view->itemDelegateForIndex(index);
    emit delegate->commitData(child);
    if (view && child && delegate && index.isValid() && view->indexWidget(index) == child)
      emit delegate->closeEditor(child, QAbstractItemDelegate::NoHint);
  }
}

}  // namespace

void CommitInPlaceEditors(QWidget* root) {
  if (!root) return;
  QList<QPointer<QAbstractItemView>> views;
  if (auto* self = qobject_cast<QAbstractItemView*>(root)) views.append(self);
  for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) views.append(view);
  for (const QPointer<QAbstractItemView>& view : views)
    if (view) CommitEditorsOf(view);
}

}  // namespace zyn
