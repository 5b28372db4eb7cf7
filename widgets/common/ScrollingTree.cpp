#include "widgets/common/ScrollingTree.h"

#include <QHeaderView>
#include <QTreeView>

namespace zyn {

void ScrollLongNames(QTreeView* tree) {
  tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tree->header()->setStretchLastSection(false);
  tree->setTextElideMode(Qt::ElideNone);
  tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

}  // namespace zyn
