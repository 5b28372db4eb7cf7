/*
 * A combo item for bars whose drop-down is a tree of nodes. TzbBarTreeViewCombo owns a
 * TzbBarTreeViewPopup frame, and the frame holds a TzbBarTreeView. Each node keeps its image,
 * selected and state indexes and a data pointer in item data roles. In the pop-up tree, selection
 * moves, expansion and collapse are first put to the combo's handlers. Enter, a click or a double
 * click chooses the current node, which sets the combo's text. A click with no OnClick handler
 * opens a modal dialog over a cloned tree. Event-depth counters let a combo freed inside a
 * drop-down handler leave the frame to be deleted later.
 */
#include "widgets/bars/BarTreeItems.h"

#include "model/base/Cp1252.h"
#include "model/base/TextUtils.h"
#include "platform/PopupWindows.h"
#include "platform/QtText.h"
#include "widgets/bars/BarColorItems.h"
#include "widgets/bars/BarControl.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/BarTexts.h"
#include "widgets/bars/PaintUtils.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstring>

namespace zyn {

namespace {

// Column-0 roles. The three indexes are stored one higher than given, so an unset role (toInt
// gives 0) reads back as -1, meaning no image.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedRole = Qt::UserRole + 2;
constexpr int kStateRole = Qt::UserRole + 3;
constexpr int kDataRole = Qt::UserRole + 4;

// Undoes the +1 offset. For example, SetNodeImageIndex(n, 2) stores 3 and this returns 2; a role
// never set and a null node both give -1.
int RoleIndex(const TTreeNode* node, int role) { return node ? node->data(0, role).toInt() - 1 : -1; }

// Checks each child, then that child's subtree, before the next child, and returns the first match
// or nullptr. The node passed must not be null.
TTreeNode* FindIn(const TTreeNode* node, const std::string& text) {
  for (int i = 0; i < node->childCount(); ++i) {
    TTreeNode* child = node->child(i);
    if (AnsiSameText(FromQString(child->text(0)), text)) return child;
    if (TTreeNode* found = FindIn(child, text)) return found;
  }
  return nullptr;
}

// Returns null for a node outside any tree or inside a QTreeWidget that is not a TzbBarTreeView.
TzbBarTreeView* TreeOf(const TTreeNode* node) {
  return node ? dynamic_cast<TzbBarTreeView*>(node->treeWidget()) : nullptr;
}

// A node of the combo's trees: shows the picture its tree chooses and sorts in its tree's order.
class TItemNode : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // The picture is asked of the tree each time it is needed, so it follows the node's selection
  // and the combo's current image lists without an icon stored on the node.
  QVariant data(int column, int role) const override {
    if (column == 0 && role == Qt::DecorationRole)
      if (const TzbBarTreeView* tree = TreeOf(this)) return tree->NodeIcon(this);
    return QTreeWidgetItem::data(column, role);
  }
  // sortItems orders nodes through this operator, so the combo's CompareNodes (with its fSortData)
  // decides the order. A node outside such a tree falls back to Qt's text comparison.
  bool operator<(const QTreeWidgetItem& other) const override {
    if (const TzbBarTreeView* tree = TreeOf(this)) return tree->CompareNodes(this, &other) < 0;
    return QTreeWidgetItem::operator<(other);
  }
  // The copy constructor leaves the children out, so the clone recurses. Every copy stays a
  // TItemNode, which keeps the icon and sort overrides in the dialog's tree.
  QTreeWidgetItem* clone() const override {
    auto* copy = new TItemNode(*this);  // the values without the children
    for (int i = 0; i < childCount(); ++i) copy->addChild(child(i)->clone());
    return copy;
  }
};

// The selection of the pop-up tree: another node becomes the current (and selected) one only when
// the combo allows the change.
class TNodeSelection : public QItemSelectionModel {
 public:
  // Built on the tree's own model and parented to the tree, so it is deleted with the tree.
  TNodeSelection(TzbBarTreeView& tree, TzbBarTreeViewCombo& combo)
      : QItemSelectionModel(tree.model(), &tree), fTree(tree), fCombo(combo) {}
  using QItemSelectionModel::select;
  // The tree goes: its nodes leave without questions.
  void Detach() { fDetached = true; }
  // A move to another valid index is put to OnChanging. If refused, the current index stays and
  // fRefused remembers the index. fChanging marks the base call, so the select it makes for the
  // new index passes straight through instead of being rerouted here. Once detached (the tree or
  // combo going) no question is asked.
  void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
    fRefused = QPersistentModelIndex();
    if (!fDetached && index.isValid() && index != currentIndex() &&
        !fCombo.AllowNodeChange(fTree.itemFromIndex(index))) {
      fRefused = index;
      return;
    }
    fChanging = true;
    QItemSelectionModel::setCurrentIndex(index, command);
    fChanging = false;
  }
  // A select that leaves out the current index is turned into a current-index change, so current
  // and selected cannot split and each such move is asked. For example, selecting B by code while
  // A is current goes to setCurrentIndex(B); if refused, a later select of B returns without
  // selecting.
  void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override {
    if (!fChanging && (command & QItemSelectionModel::Select) && !selection.isEmpty() &&
        !selection.contains(currentIndex())) {
      // After a refused change the selection stays where it is; a node selected directly (by
      // code) becomes the current one, when that is allowed.
      if (fRefused.isValid() && selection.contains(fRefused)) return;
      // Only the first index counts, since the tree uses single selection.
      setCurrentIndex(selection.indexes().constFirst(),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      return;
    }
    // Deselects, clears and selects that include the current index pass unchanged.
    QItemSelectionModel::select(selection, command);
  }

 private:
  TzbBarTreeView& fTree;
  TzbBarTreeViewCombo& fCombo;
  // fChanging is true only during the base setCurrentIndex call. fDetached, once set, is never
  // cleared.
  bool fChanging = false, fDetached = false;
  QPersistentModelIndex fRefused;  // the node of the change refused last
};

// Depth first: each top-level node, then its children, before the next top-level node.
TTreeNode* FindNodeIn(const QTreeWidget& tree, const std::string& text) {
  return FindIn(tree.invisibleRootItem(), text);
}

// Makes the first matching node current; otherwise the first top-level node, scrolled into view.
// An empty tree is left with nothing current.
void SelectForText(QTreeWidget& tree, const std::string& text) {
  if (TTreeNode* node = FindNodeIn(tree, text)) {
    tree.setCurrentItem(node);
  } else if (tree.topLevelItemCount() > 0) {
    tree.setCurrentItem(tree.topLevelItem(0));
    tree.scrollToItem(tree.topLevelItem(0));
  }
}


// The dialog keeps its tree and buttons laid out when it is resized.
class TTreeDialog : public QDialog {
 public:
  // Set by ShowSelectionDialog. U is the button width, H the button height and M the margin, as
  // resizeEvent uses them.
  TzbBarTreeView* Tree = nullptr;
  QPushButton *Ok = nullptr, *Cancel = nullptr;
  int U = 0, H = 0, M = 0;

 protected:
  // The tree fills the left side and the buttons stack at the right. For example, w=400, h=300,
  // U=84, H=25, M=6: the tree is 298 by 288 at (6,6), OK is at (310,6) and Cancel at (310,37).
  // Before Tree is set, nothing is placed.
  void resizeEvent(QResizeEvent* e) override {
    QDialog::resizeEvent(e);
    if (!Tree) return;
    const int w = width(), h = height();
    Tree->setGeometry(M, M, std::max(1, w - U - 3 * M), std::max(1, h - 2 * M));
    Ok->setGeometry(w - M - U, M, U, H);
    Cancel->setGeometry(w - M - U, M + H + M, U, H);
  }
};

}  // namespace

// ---------------------------------------------------------------- tree

TzbBarTreeView::TzbBarTreeView(TzbBarTreeViewCombo* combo, bool popup, QWidget* parent)
    : QTreeWidget(parent), fCombo(combo), fPopup(popup) {
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setExpandsOnDoubleClick(true);
  // The pop-up tree never takes focus; keys reach it from the frame's keyPressEvent.
  if (popup) {
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
  }
  resize(200, 150);
  // Dialog trees and trees without a combo keep Qt's selection model and expand without asking.
  if (!popup || !combo) return;
  // The events of the pop-up tree: the selection asks before it moves, opening and closing a node
  // ask before they happen.
  QItemSelectionModel* old = selectionModel();
  // setSelectionModel does not delete the model it replaces, so the old one is deleted here after
  // the swap.
  auto* selection = new TNodeSelection(*this, *combo);
  setSelectionModel(selection);
  delete old;
  // The tree widget follows only the selection it was built with: its item signals and the
  // nodes' selected flags are joined to the new one the same way.
  // Qt's own joining slots are used where this Qt version has them; otherwise the item signals are
  // given from here.
  if (!connect(selection, SIGNAL(currentChanged(QModelIndex, QModelIndex)), this,
               SLOT(_q_emitCurrentItemChanged(QModelIndex, QModelIndex))))
    connect(selection, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
              // The fallback turns the model indexes back into items for the widget's own signal.
              emit currentItemChanged(itemFromIndex(current), itemFromIndex(previous));
            });
  if (!connect(selection, SIGNAL(selectionChanged(QItemSelection, QItemSelection)), this,
               SLOT(_q_selectionChanged(QItemSelection, QItemSelection))))
    connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { emit itemSelectionChanged(); });
  // itemExpanded and itemCollapsed arrive after the change, so NodeExpandedOrCollapsed undoes and
  // redoes it.
  connect(this, &QTreeWidget::itemExpanded, this, [this](TTreeNode* node) { NodeExpandedOrCollapsed(node, true); });
  connect(this, &QTreeWidget::itemCollapsed, this, [this](TTreeNode* node) { NodeExpandedOrCollapsed(node, false); });
}

// Example: the user expands N, and Qt has already expanded it. N is collapsed again with signals
// blocked and OnExpanding is asked. If refused, N stays collapsed; otherwise it is expanded
// silently and OnExpanded runs. The blocker keeps these setExpanded calls from re-entering this
// handler.
void TzbBarTreeView::NodeExpandedOrCollapsed(TTreeNode* node, bool expanded) {
  {
    // The question is asked on the node as it was.
    const QSignalBlocker block(this);
    node->setExpanded(!expanded);
  }
  if (!fCombo->AllowExpansion(node, expanded)) return;
  {
    const QSignalBlocker block(this);
    node->setExpanded(expanded);
  }
  // Only the handler of the direction taken runs, and only when it is set.
  if (const auto& done = expanded ? fCombo->OnExpanded : fCombo->OnCollapsed) done(*fCombo, node);
}

// Parents are collected first, so the iterator is not running while the expansion handlers fire
// for each node.
void TzbBarTreeView::ExpandFully() {
  std::vector<TTreeNode*> parents;
  for (QTreeWidgetItemIterator it(this); *it; ++it)
    if ((*it)->childCount() > 0) parents.push_back(*it);
  for (TTreeNode* node : parents) node->setExpanded(true);
}

// In the pop-up tree with images, OnGetImageIndex (and, for a selected node, OnGetSelectedIndex)
// run first and may change the node's indexes. A selected node uses its selected index when the
// list holds it, else its image index, else no image.
QIcon TzbBarTreeView::NodeIcon(const TTreeNode* node) const {
  const TzbSideBarImageList* images = fCombo ? fCombo->Images() : nullptr;
  const TzbSideBarImageList* states = fCombo ? fCombo->StateImages() : nullptr;
  if (!images && !states) return {};
  const bool selected = node->isSelected();
  if (fPopup && images) {
    // The handlers take a non-const node.
    auto* n = const_cast<TTreeNode*>(node);
    if (fCombo->OnGetImageIndex) fCombo->OnGetImageIndex(*fCombo, n);
    if (selected && fCombo->OnGetSelectedIndex) fCombo->OnGetSelectedIndex(*fCombo, n);
  }
  int index = -1;
  if (images) {
    index = selected ? TzbBarTreeViewCombo::NodeSelectedIndex(node) : -1;
    if (!images->IsValid(index)) index = TzbBarTreeViewCombo::NodeImageIndex(node);
    if (!images->IsValid(index)) index = -1;
  }
  // Without state images the icon is the image alone.
  if (!states) return index >= 0 ? QIcon(QPixmap::fromImage(images->Image(index))) : QIcon();
  // With state images each node's picture has the state image on the left, then the image.
  const int state = TzbBarTreeViewCombo::NodeStateIndex(node);
  const bool hasState = states->IsValid(state);
  if (!hasState && index < 0) return {};
  // Drawn at the tree's icon size, which RefreshIcons sets to the state width plus the image
  // width. Example: 16x16 state images and 16x20 images give 32x20; the state image goes at y=2
  // and the image at x=16, y=0.
  QImage picture(iconSize(), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  if (hasState) painter.drawImage(0, (picture.height() - states->Height()) / 2, states->Image(state));
  if (index >= 0) painter.drawImage(states->Width(), (picture.height() - images->Height()) / 2, images->Image(index));
  painter.end();
  return QIcon(QPixmap::fromImage(picture));
}

// Without a combo this is a case-sensitive text comparison.
int TzbBarTreeView::CompareNodes(const TTreeNode* a, const TTreeNode* b) const {
  auto* x = const_cast<TTreeNode*>(a);
  auto* y = const_cast<TTreeNode*>(b);
  return fCombo ? fCombo->CompareNodes(x, y, fCombo->fSortData) : QString::compare(a->text(0), b->text(0));
}

TzbBarTreeView::~TzbBarTreeView() {
  // Detached first, so nodes removed while the tree goes do not call into OnChanging. Taking from
  // the end keeps the lower indexes valid.
  if (auto* selection = dynamic_cast<TNodeSelection*>(selectionModel())) selection->Detach();
  // The nodes go from the last to the first.
  for (int i = topLevelItemCount() - 1; i >= 0; --i) delete takeTopLevelItem(i);
}

// Called from the combo's destructor when the tree outlives it. From then on the tree reads fCombo
// as null and its selection stops asking.
void TzbBarTreeView::ComboGoes() {
  fCombo = nullptr;
  if (auto* selection = dynamic_cast<TNodeSelection*>(selectionModel())) selection->Detach();
}

// The depth of the handlers running: a combo freed inside one leaves the tree to go afterwards.
bool TzbBarTreeView::event(QEvent* e) {
  // Not counted, because the object is destroyed inside the call and a later decrement would touch
  // freed memory.
  if (e->type() == QEvent::DeferredDelete) return QTreeWidget::event(e);  // the tree goes in it
  // Nonzero while any handler runs; the combo's destructor checks HandlingEvent to put off freeing
  // the drop-down.
  ++fEventDepth;
  const bool handled = QTreeWidget::event(e);
  --fEventDepth;
  return handled;
}

// Mouse handlers run from viewport events, so these are counted too.
bool TzbBarTreeView::viewportEvent(QEvent* e) {
  ++fEventDepth;
  const bool handled = QTreeWidget::viewportEvent(e);
  --fEventDepth;
  return handled;
}

// A point on the row but outside the node's visual rectangle (such as the indentation where the
// box is drawn) gives nullptr, so such clicks do not choose.
TTreeNode* TzbBarTreeView::NodeOnItemArea(const QPoint& p) const {
  TTreeNode* node = itemAt(p);
  return node && visualItemRect(node).contains(p) ? node : nullptr;
}

// Only nodes OnCanSelectNode allows are chosen. The pop-up tree hands the node to the combo; a
// dialog's tree accepts the dialog, whose caller then reads the current item.
void TzbBarTreeView::ChooseSelected() {
  TTreeNode* node = currentItem();
  if (!node || !fCombo || !fCombo->CanSelectNode(node)) return;
  if (fPopup) {
    fCombo->NodeChosen(node);
  } else if (auto* dialog = qobject_cast<QDialog*>(window())) {
    dialog->accept();
  }
}

// Draws one indentation column per depth level. Example: indent 19 and a rect 57 wide give 3
// columns: column 2 is the node's own, column 1 its parent's, column 0 its grandparent's.
void TzbBarTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  const TTreeNode* node = itemFromIndex(index);
  if (!node) return;
  const int indent = indentation();
  const int columns = indent > 0 ? rect.width() / indent : 0;
  const QColor lineColor = ToQColor(clBtnShadow);
  // True when n is not the last of its siblings, so its vertical line continues below its row.
  auto hasNextSibling = [this](const TTreeNode* n) {
    const TTreeNode* parent = n->parent();
    return parent ? parent->indexOfChild(const_cast<TTreeNode*>(n)) < parent->childCount() - 1
                  : indexOfTopLevelItem(const_cast<TTreeNode*>(n)) < topLevelItemCount() - 1;
  };
  // Steps along one axis only, vertically when x0 == x1, setting pixels where x+y is even, so dots
  // on neighbouring rows interleave. For example, (10,0) to (10,5) sets y=0, 2 and 4.
  auto dotted = [&](int x0, int y0, int x1, int y1) {
    for (int x = x0, y = y0; x <= x1 && y <= y1; x0 == x1 ? ++y : ++x)
      if (((x + y) & 1) == 0) painter->fillRect(x, y, 1, 1, lineColor);
  };
  const int top = rect.top(), bottom = rect.bottom(), cy = rect.top() + rect.height() / 2;
  // The node's own column is the last; the columns before it belong to its ancestors.
  const TTreeNode* n = node;
  // Stops when the columns or the ancestors run out.
  for (int column = columns - 1; column >= 0 && n; --column, n = n->parent()) {
    const int left = rect.left() + column * indent, cx = left + indent / 2;
    if (!ShowLines) continue;
    // The node's own column: a vertical line from the top (from the middle for the very first
    // top-level node) to the bottom if a sibling follows, else to the middle, plus a horizontal
    // line to the column's right edge.
    if (n == node) {
      const bool first = !n->parent() && indexOfTopLevelItem(const_cast<TTreeNode*>(n)) == 0;
      dotted(cx, first ? cy : top, cx, hasNextSibling(n) ? bottom : cy);
      dotted(cx, cy, left + indent - 1, cy);
    } else if (hasNextSibling(n)) {
      dotted(cx, top, cx, bottom);
    }
  }
  // The box is drawn only for nodes with children.
  if (!ShowButtons || node->childCount() == 0 || columns == 0) return;
  const int cx = rect.left() + (columns - 1) * indent + indent / 2;
  // A 9x9 box centred on the node's column, drawn over the lines. A 5-pixel minus is drawn, and a
  // vertical bar turns it into a plus when the node is collapsed.
  const QRect box(cx - 4, cy - 4, 9, 9);
  painter->fillRect(box, ToQColor(clWindow));
  painter->setPen(lineColor);
  painter->drawRect(box.adjusted(0, 0, -1, -1));
  painter->fillRect(cx - 2, cy, 5, 1, ToQColor(clWindowText));
  if (!node->isExpanded()) painter->fillRect(cx, cy - 2, 1, 5, ToQColor(clWindowText));
}

void TzbBarTreeView::keyPressEvent(QKeyEvent* e) {
  // Return and Enter choose in both trees; Escape closes only the pop-up.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    ChooseSelected();
    return;
  }
  if (fPopup && fCombo && e->key() == Qt::Key_Escape) {
    fCombo->CloseDropDowns();
    return;
  }
  QTreeWidget::keyPressEvent(e);
}

void TzbBarTreeView::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // The double click expands or collapses the node first: a handler of that may free the node (or
  // the combo), which is followed through its model index.
  TTreeNode* node = NodeOnItemArea(p);
  // A persistent index turns invalid if its row is removed, so a freed node is never read back.
  const QPersistentModelIndex index = node ? indexFromItem(node) : QModelIndex();
  QTreeWidget::mouseDoubleClickEvent(e);
  node = index.isValid() ? itemFromIndex(index) : nullptr;
  // Only the left button chooses, and only when ChooseByDblClick is set.
  if (node && fCombo && fCombo->ChooseByDblClick && e->button() == Qt::LeftButton) {
    setCurrentItem(node);
    ChooseSelected();
  }
}

void TzbBarTreeView::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // The base handler runs first, so its own current-item change comes before the choice.
  QTreeWidget::mouseReleaseEvent(e);
  // With ChooseByDblClick off, a single left release on a node chooses it; a release off the item
  // area does nothing.
  if (e->button() != Qt::LeftButton || !fCombo || fCombo->ChooseByDblClick) return;
  if (TTreeNode* node = NodeOnItemArea(p)) {
    setCurrentItem(node);
    ChooseSelected();
  }
}

// ---------------------------------------------------------------- pop-up frame

TzbBarTreeViewPopup::TzbBarTreeViewPopup(TzbBarTreeViewCombo& combo)
    : fCombo(combo), fTree(new TzbBarTreeView(&combo, true, this)) {
  setProperty("zbDropDownWindow", true);
  MakeNonActivatingPopup(this);
  // Tracking gives moves without a pressed button, for the close button's hot state and the grip's
  // cursor.
  setMouseTracking(true);
  resize(combo.DropDownWidth(), combo.DropDownHeight());
  PlaceTree();
  hide();
}

// The item rectangle is kept for re-laying out after a palette change. The painter works out
// fCorner, the corner the grip sits in, from the window and the item; the client rectangle it
// returns is not used.
void TzbBarTreeViewPopup::LayOut(const TRect& itemOnScreen) {
  fItemOnScreen = itemOnScreen;
  const QPoint origin = mapToGlobal(QPoint(0, 0));
  const TRect window = Bounds(origin.x(), origin.y(), width(), height());
  TRect client;
  fCombo.BarManager().PainterClass().CalcDropDownWindowNC(window, client, fCombo.AllowResizing, &itemOnScreen, fCorner);
  PlaceTree();
}

void TzbBarTreeViewPopup::PlaceTree() {
  // A one-pixel border is left on each side.
  TRect client = Rect(1, 1, width() - 1, height() - 1);
  if (fCombo.AllowResizing) {
    const int strip = fCombo.BarManager().PainterClass().GetDropDownStripHeight();
    // The strip is at the top when the grip is at the top (corners 0 and 1), else at the bottom.
    // For example, 200x150 with a 10-pixel strip and corner 2 gives a tree 198x138 at (1,1).
    if (fCorner == 0 || fCorner == 1)
      client.Top += strip;
    else
      client.Bottom -= strip;
  }
  fTree->setGeometry(ToQRect(client));
  update();
}

void TzbBarTreeViewPopup::resizeEvent(QResizeEvent*) { PlaceTree(); }

// PlaceTree is called directly because a hidden widget's resize event is held back until it is
// shown.
void TzbBarTreeViewPopup::Resize(int width, int height) {
  if (size() == QSize(width, height)) return;
  resize(width, height);
  PlaceTree();
}

// The painter returns fGripRect and fCloseRect in screen coordinates, which the mouse handlers
// compare with global positions. The close button looks hot while hovered or pressed, and pressed
// only while tracked and under the pointer.
void TzbBarTreeViewPopup::paintEvent(QPaintEvent*) {
  QPainter qp(this);
  TCanvas dc(&qp);
  TzbDropDownWindowGeometry g;
  g.Width = width();
  g.Height = height();
  g.Client = FromQRect(fTree->geometry());
  g.ScreenOrigin = FromQPoint(mapToGlobal(QPoint(0, 0)));
  fCombo.BarManager().PainterClass().DrawDropDownWindowNC(dc, g, fCombo.AllowResizing, fCorner, fGripRect, fCloseRect,
                                                          fCloseHot || fCloseTracking, fCloseTracking && fCloseHot);
}

// A press on the grip starts sizing from the pointer's start and the current geometry. A press on
// the close button starts tracking it, like a push button.
void TzbBarTreeViewPopup::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const TPoint p = FromQPoint(e->globalPosition().toPoint());
  if (PtInRect(fGripRect, p)) {
    fSizing = true;
    fSizingStart = e->globalPosition().toPoint();
    fSizingGeometry = geometry();
  } else if (PtInRect(fCloseRect, p)) {
    fCloseTracking = true;
    fCloseHot = true;
    update();
  }
}

// The grip counts only when resizing is allowed. These codes choose the cursor in mouseMoveEvent.
int TzbBarTreeViewPopup::HitTest(const QPoint& global) const {
  const TPoint p = FromQPoint(global);
  if (fCombo.AllowResizing && PtInRect(fGripRect, p)) return GripCornerHitTest(fCorner);
  if (PtInRect(fCloseRect, p)) return 20;
  return 1;
}

void TzbBarTreeViewPopup::mouseMoveEvent(QMouseEvent* e) {
  const QPoint global = e->globalPosition().toPoint();
  // Over the grip the pointer shows the resize shape of its corner (kept while sizing).
  if (!fSizing) setCursor(SizingCursorOfHitTest(HitTest(global)));
  if (fSizing) {
    // The edge on the grip's side moves by the pointer's travel, and width and height stay at
    // least 100. Example: corner 3, geometry 200x150, a drag of (+30,-80): the width becomes 230
    // and the height would be 70, so it is held at 100.
    const QPoint d = global - fSizingStart;
    QRect g = fSizingGeometry;
    const bool left = fCorner == 0 || fCorner == 2, top = fCorner == 0 || fCorner == 1;
    if (left)
      g.setLeft(std::min(g.left() + d.x(), g.right() + 1 - 100));
    else
      g.setRight(std::max(g.right() + d.x(), g.left() + 99));
    if (top)
      g.setTop(std::min(g.top() + d.y(), g.bottom() + 1 - 100));
    else
      g.setBottom(std::max(g.bottom() + d.y(), g.top() + 99));
    setGeometry(g);
    return;
  }
  // Repaints only when the hot state changes.
  const bool hot = PtInRect(fCloseRect, FromQPoint(global));
  if (hot != fCloseHot) {
    fCloseHot = hot;
    update();
  }
}

bool TzbBarTreeViewPopup::event(QEvent* e) {
  // Not counted for the same reason as the tree's DeferredDelete.
  if (e->type() == QEvent::DeferredDelete) return QWidget::event(e);  // the frame goes in it
  ++fEventDepth;
  const bool handled = QWidget::event(e);
  --fEventDepth;
  return handled;
}

void TzbBarTreeViewPopup::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // The final size goes to the combo, which clamps it to at least 100 and calls Resize; a size
  // already held is skipped.
  if (fSizing) {
    fSizing = false;
    fCombo.SetDropDownSize(width(), height());
    return;
  }
  if (!fCloseTracking) return;
  fCloseTracking = false;
  // The close acts only if released over the button.
  const bool over = PtInRect(fCloseRect, FromQPoint(e->globalPosition().toPoint()));
  fCloseHot = false;
  update();
  if (over) fCombo.CloseDropDowns();
}

void TzbBarTreeViewPopup::leaveEvent(QEvent*) {
  // A pressed close button stays hot until the release.
  if (!fCloseHot || fCloseTracking) return;
  fCloseHot = false;
  update();
}

// The tree has no focus, so keys reach this frame and are sent on to it. A key the tree ignores
// propagates back to its parent, this frame, and fPassingKey stops that from looping.
void TzbBarTreeViewPopup::keyPressEvent(QKeyEvent* e) {
  if (fPassingKey) {  // the tree left it: it goes no further
    e->ignore();
    return;
  }
  fPassingKey = true;
  QApplication::sendEvent(fTree, e);
  fPassingKey = false;
}

void TzbBarTreeViewPopup::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // Hiding ends any press or sizing, so the next showing starts with none.
  fCloseHot = fCloseTracking = fSizing = false;
}

void TzbBarTreeViewPopup::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::PaletteChange && e->type() != QEvent::ApplicationPaletteChange) return;
  // The frame, its grip and its close button are laid out and drawn anew in the new colours.
  fCloseHot = fCloseTracking = false;
  if (isVisible())
    LayOut(fItemOnScreen);
  else
    PlaceTree();
  update();
  fTree->viewport()->update();
}

// ---------------------------------------------------------------- combo

std::function<bool(QDialog&)> TzbBarTreeViewCombo::RunDialog = [](QDialog& d) { return d.exec() == QDialog::Accepted; };

TzbBarTreeViewCombo::TzbBarTreeViewCombo(TzbBarManager& manager) : TzbBarCustomCombo(manager) {
  fPopup = std::make_unique<TzbBarTreeViewPopup>(*this);  // after the sizes it reads
  // The context object of the connections below. Resetting it disconnects every lambda that
  // captures this.
  fSignals = std::make_unique<QObject>();
  fHideEditor = true;
  SetGlyph(ComboKindGlyph("tree"));
  // OnTreeViewChange runs for every current-node change. The edit follows the node only while the
  // drop-down is visible and a control is editing.
  QObject::connect(&Tree(), &QTreeWidget::currentItemChanged, fSignals.get(), [this](QTreeWidgetItem* node) {
    if (OnTreeViewChange) OnTreeViewChange(*this, node);
    // While the combo is being edited the edit shows the node under the cursor at once.
    if (!node || !fPopup->isVisible()) return;
    if (TzbBarComboControl* c = ComboControlOf(*this, false)) {
      c->SetText(FromQString(node->text(0)));
      CurChange();
    }
  });
  // A renamed current node renames the combo's text.
  QObject::connect(&Tree(), &QTreeWidget::itemChanged, fSignals.get(), [this](QTreeWidgetItem* node) {
    if (node == fCurrentNode) UpdateTextFromNode();
  });
  // A changed text or data sorts the nodes anew when the sort type asks for it.
  QObject::connect(Tree().model(), &QAbstractItemModel::dataChanged, fSignals.get(),
                   [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                     // An empty role list means every role changed. Text roles resort by text and
                     // kDataRole by data, as SortIf decides.
                     const bool all = roles.isEmpty();
                     SortIf(all || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole),
                            all || roles.contains(kDataRole));
                   });
  // A node removed in any way is no longer the current one (its text stays).
  QObject::connect(Tree().model(), &QAbstractItemModel::rowsAboutToBeRemoved, fSignals.get(),
                   [this](const QModelIndex& parent, int first, int last) {
                     // Walks from the current node up through its ancestors, so the current node
                     // is cleared when it lies anywhere inside a removed subtree. Example: current
                     // C under B, and B is row 1 of the removed rows 1..2 under the same parent.
                     for (const TTreeNode* n = fCurrentNode; n; n = n->parent()) {
                       const QModelIndex index = Tree().indexFromItem(n);
                       if (index.parent() == parent && index.row() >= first && index.row() <= last) {
                         fCurrentNode = nullptr;
                         return;
                       }
                     }
                   });
  // The tree emptied as a whole (its clear) frees every node without removing rows one by one.
  QObject::connect(Tree().model(), &QAbstractItemModel::modelAboutToBeReset, fSignals.get(),
                   [this] { fCurrentNode = nullptr; });
}

TzbBarTreeViewCombo::~TzbBarTreeViewCombo() {
  // The change links are dropped, so the image lists no longer call into this combo.
  if (fImages) fImages->RemoveChangeLink(fImagesLink);
  if (fStateImages) fStateImages->RemoveChangeLink(fStateImagesLink);
  // An OnChange that frees the combo runs inside a mouse or key handler of its drop-down: the
  // drop-down, cut off from the combo, goes once that handler has returned.
  if (fPopup && (fPopup->HandlingEvent() || fPopup->Tree().HandlingEvent())) {
    // Without this branch the frame is freed at once by its unique_ptr.
    fSignals.reset();
    fPopup->Tree().ComboGoes();
    fPopup->hide();
    fPopup.release()->deleteLater();
  }
}

bool TzbBarTreeViewCombo::InheritsFrom(const char* c) const {
  // The class-name check chains to the base classes.
  return std::strcmp(c, kClassName) == 0 || TzbBarCustomCombo::InheritsFrom(c);
}

void TzbBarTreeViewCombo::SetDropDownHeight(int value) {
  // Width and height are each at least 100; the frame follows at once.
  fDropDownHeight = std::max(value, 100);
  fPopup->Resize(fDropDownWidth, fDropDownHeight);
}

void TzbBarTreeViewCombo::SetDropDownSize(int width, int height) {
  fDropDownWidth = std::max(width, 100);
  // The height setter does the single resize for both.
  SetDropDownHeight(height);
}

void TzbBarTreeViewCombo::SetDropDownWidth(int value) {
  fDropDownWidth = std::max(value, 100);
  fPopup->Resize(fDropDownWidth, fDropDownHeight);
}

// Shared by both image slots. slot and link refer to this combo's members, captured by reference
// in the free callback, which clears them when the list goes. Setting the list already held
// returns early; each change refreshes the icons.
void TzbBarTreeViewCombo::AttachImages(TzbSideBarImageList*& slot, int& link, TzbSideBarImageList* value) {
  if (slot == value) return;
  if (slot) slot->RemoveChangeLink(link);
  slot = value;
  link = 0;
  if (slot)
    link = slot->AddChangeLink([this] { RefreshIcons(); },
                               [this, &slot, &link] {
                                 slot = nullptr;
                                 link = 0;
                                 RefreshIcons();
                               });
  RefreshIcons();
}

void TzbBarTreeViewCombo::SetImages(TzbSideBarImageList* value) { AttachImages(fImages, fImagesLink, value); }
void TzbBarTreeViewCombo::SetStateImages(TzbSideBarImageList* value) {
  AttachImages(fStateImages, fStateImagesLink, value);
}

// The icon size is the state width plus the image width, by the larger height. For example, 16x16
// state images and 20x18 images give 36x18. With neither list the size is empty and the old icon
// size stays.
void TzbBarTreeViewCombo::RefreshIcons() {
  TzbBarTreeView& tree = Tree();
  QSize size(0, 0);
  if (fStateImages) size = QSize(fStateImages->Width(), fStateImages->Height());
  if (fImages) size = QSize(size.width() + fImages->Width(), std::max(size.height(), fImages->Height()));
  if (!size.isEmpty()) tree.setIconSize(size);
  tree.viewport()->update();
  // Layout is not redone while loading.
  if (!IsLoading()) LayoutChanged();
}

int TzbBarTreeViewCombo::Indent() const { return Tree().indentation(); }
void TzbBarTreeViewCombo::SetIndent(int value) { Tree().setIndentation(value); }
bool TzbBarTreeViewCombo::ShowButtons() const { return Tree().ShowButtons; }
void TzbBarTreeViewCombo::SetShowButtons(bool value) {
  Tree().ShowButtons = value;
  Tree().viewport()->update();
}
bool TzbBarTreeViewCombo::ShowLines() const { return Tree().ShowLines; }
void TzbBarTreeViewCombo::SetShowLines(bool value) {
  Tree().ShowLines = value;
  Tree().viewport()->update();
}
bool TzbBarTreeViewCombo::ShowRoot() const { return Tree().rootIsDecorated(); }
void TzbBarTreeViewCombo::SetShowRoot(bool value) { Tree().setRootIsDecorated(value); }

void TzbBarTreeViewCombo::SetShowImageInEdit(bool value) {
  if (value == fShowImageInEdit) return;
  fShowImageInEdit = value;
  if (fImages || fStateImages) LayoutChanged();
}

void TzbBarTreeViewCombo::SetSortType(TSortType value) {
  if (value == fSortType) return;
  fSortType = value;
  SortIf(true, true);
}

void TzbBarTreeViewCombo::SortIf(bool textChanged, bool dataChanged) {
  const bool byText = fSortType == stText || fSortType == stBoth;
  // Data sorting needs OnCompare, since the default comparison reads only text. For example, with
  // stData and no OnCompare, data changes never resort.
  const bool byData = (fSortType == stData || fSortType == stBoth) && OnCompare;
  if ((textChanged && byText) || (dataChanged && byData)) AlphaSort();
}

void TzbBarTreeViewCombo::AlphaSort(int data) {
  // Read by the tree's CompareNodes through TItemNode::operator< during sortItems, and reset to 0
  // afterwards.
  fSortData = data;
  Tree().sortItems(0, Qt::AscendingOrder);
  fSortData = 0;
}

int TzbBarTreeViewCombo::CompareNodes(TTreeNode* node1, TTreeNode* node2, int data) {
  if (OnCompare) {
    int compare = 0;
    // compare starts at 0, so a handler that leaves it alone makes the two nodes equal.
    OnCompare(*this, node1, node2, data, compare);
    return compare;
  }
  const QString a = node1->text(0), b = node2->text(0);
  // Ties are broken case-sensitively, so "abc" and "ABC" get a fixed order.
  if (const int c = QString::compare(a, b, Qt::CaseInsensitive)) return c;
  return QString::compare(a, b, Qt::CaseSensitive);
}

bool TzbBarTreeViewCombo::AllowNodeChange(TTreeNode* node) {
  // Allowed unless OnChanging sets it to false.
  bool allow = true;
  if (OnChanging) OnChanging(*this, node, allow);
  return allow;
}

bool TzbBarTreeViewCombo::AllowExpansion(TTreeNode* node, bool expand) {
  bool allow = true;
  // Only the handler of the direction asked runs; without one the change is allowed.
  if (const auto& ask = expand ? OnExpanding : OnCollapsing) ask(*this, node, allow);
  return allow;
}

namespace {
bool SetRole(TTreeNode* node, int role, const QVariant& value) {
  // Reports whether the value changed; an equal value is skipped, with no dataChanged and no
  // control update.
  if (!node || node->data(0, role) == value) return false;
  node->setData(0, role, value);
  return true;
}
}  // namespace

void TzbBarTreeViewCombo::SetNodeImageIndex(TTreeNode* node, int index) {
  // Stored one higher (see RoleIndex); passing -1 stores 0, the same as unset.
  if (SetRole(node, kImageRole, index + 1)) UpdateControls();
}

void TzbBarTreeViewCombo::SetNodeSelectedIndex(TTreeNode* node, int index) {
  if (SetRole(node, kSelectedRole, index + 1)) UpdateControls();
}

void TzbBarTreeViewCombo::SetNodeStateIndex(TTreeNode* node, int index) {
  if (SetRole(node, kStateRole, index + 1)) UpdateControls();
}

void* TzbBarTreeViewCombo::NodeData(const TTreeNode* node) {
  // The pointer is kept as a quintptr in the variant; a null node gives nullptr.
  return node ? reinterpret_cast<void*>(node->data(0, kDataRole).value<quintptr>()) : nullptr;
}

void TzbBarTreeViewCombo::SetNodeData(TTreeNode* node, void* data) {
  // Controls are not updated here; a changed value can still resort through dataChanged.
  SetRole(node, kDataRole, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
}

TTreeNode* TzbBarTreeViewCombo::AddNode(TTreeNode* parent, const std::string& text, int imageIndex, int selectedIndex,
                                        int stateIndex) {
  return InsertNode(parent, text, nullptr, imageIndex, selectedIndex, stateIndex);
}

TTreeNode* TzbBarTreeViewCombo::AddNodeObject(TTreeNode* parent, const std::string& text, void* data) {
  return InsertNode(parent, text, data, -1, -1, -1);
}

TTreeNode* TzbBarTreeViewCombo::InsertNode(TTreeNode* parent, const std::string& text, void* data, int imageIndex,
                                           int selectedIndex, int stateIndex) {
  auto* node = new TItemNode(QStringList(ToQString(text)));
  // Roles set before the node joins the tree raise no model signals; the single SortIf after
  // insertion covers the new node.
  node->setData(0, kDataRole, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
  node->setData(0, kImageRole, imageIndex + 1);
  node->setData(0, kSelectedRole, selectedIndex + 1);
  node->setData(0, kStateRole, stateIndex + 1);
  if (parent)
    parent->addChild(node);
  else
    Tree().addTopLevelItem(node);
  SortIf(true, true);
  return node;
}

int TzbBarTreeViewCombo::NodeImageIndex(const TTreeNode* node) { return RoleIndex(node, kImageRole); }
int TzbBarTreeViewCombo::NodeSelectedIndex(const TTreeNode* node) { return RoleIndex(node, kSelectedRole); }
int TzbBarTreeViewCombo::NodeStateIndex(const TTreeNode* node) { return RoleIndex(node, kStateRole); }

void TzbBarTreeViewCombo::DeleteNode(TTreeNode* node) {
  // Clears the current node when it is the deleted node or one of its descendants.
  for (const TTreeNode* n = fCurrentNode; n; n = n->parent())
    if (n == node) {
      fCurrentNode = nullptr;
      break;
    }
  delete node;
}

void TzbBarTreeViewCombo::ClearNodes() {
  // Cleared before clear, which resets the model.
  fCurrentNode = nullptr;
  Tree().clear();
}

TTreeNode* TzbBarTreeViewCombo::FindNode(const std::string& text) const { return FindNodeIn(Tree(), text); }

void TzbBarTreeViewCombo::SetCurrentNode(TTreeNode* node) {
  // Setting the same node does nothing, not even a text update.
  if (node == fCurrentNode) return;
  fCurrentNode = node;
  UpdateTextFromNode();
}

void TzbBarTreeViewCombo::UpdateTextFromNode() {
  // fSettingText stops SetText from looking the node up again by text, which with duplicate texts
  // could land on another node.
  fSettingText = true;
  const std::string text = fCurrentNode ? FromQString(fCurrentNode->text(0)) : std::string();
  // The change handler may free the combo: nothing of it is touched then.
  TzxObjectLink* self = AddObjectLink(static_cast<TzbBarItem*>(this));
  // When the text is unchanged but the node changed, Change still runs so handlers see the new
  // node.
  if (text != Text())
    SetText(text);
  else
    Change();
  // The link's Target is null once the combo has been freed; only a surviving combo resets its
  // flag and updates its controls.
  const bool kept = self->Target != nullptr;
  RemoveObjectLink(self);
  if (!kept) return;
  fSettingText = false;
  UpdateControls();
}

void TzbBarTreeViewCombo::SetText(const std::string& value) {
  // Equal text returns before any node lookup.
  if (value == Text()) return;
  if (IsLoading()) {
    // The nodes may come later: the text is set when loading ends.
    fLoadedText = value;
    fHasLoadedText = true;
    return;
  }
  // The current node becomes the first depth-first match for the text, or none.
  if (!fSettingText) fCurrentNode = FindNode(value);
  TzbBarCustomCombo::SetText(value);
}

void TzbBarTreeViewCombo::Loaded() {
  // The saved text is applied after the base has finished loading.
  TzbBarCustomCombo::Loaded();
  if (!fHasLoadedText) return;
  fHasLoadedText = false;
  SetText(fLoadedText);
}

bool TzbBarTreeViewCombo::CanSelectNode(TTreeNode* node) {
  bool canSelect = true;
  // Allowed unless OnCanSelectNode sets it to false.
  if (OnCanSelectNode) OnCanSelectNode(*this, node, canSelect);
  return canSelect;
}

void TzbBarTreeViewCombo::NodeChosen(TTreeNode* node) {
  TakeDropDownChoice([this, node] { SetCurrentNode(node); });
}

bool TzbBarTreeViewCombo::CheckKeyForDropDownWindow(int key, unsigned shift) {
  // Return and Enter go to the open tree, which chooses its current node.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  // Every other key but Tab and Escape goes to the open tree (arrows, Home, End, typed letters).
  return TCustomzbBarCombo::CheckKeyForDropDownWindow(key, shift);
}

QWidget* TzbBarTreeViewCombo::GetDropDownWindow() {
  // The base's window is preferred; the tree frame is the fallback.
  if (QWidget* w = TCustomzbBarCombo::GetDropDownWindow()) return w;
  return fPopup.get();
}

void TzbBarTreeViewCombo::PrepareDropDown() {
  TzbBarTreeView& tree = Tree();
  tree.setFont(ListFont());  // the font of the bar window the tree drops from
  fPopup->Resize(fDropDownWidth, fDropDownHeight);
  if (FullExpand) tree.ExpandFully();
  // With signals blocked, OnTreeViewChange and the edit update do not run. setCurrentItem still
  // goes through the selection model, so OnChanging can refuse these moves.
  const QSignalBlocker block(&tree);
  // Priority: the combo's current node or the first match for its text, then a node matching text
  // typed into the edit (if it differs), then the first top-level node.
  TTreeNode* node = fCurrentNode ? fCurrentNode : FindNode(Text());
  tree.setCurrentItem(node);
  if (node) tree.scrollToItem(node);
  if (const TzbBarComboControl* c = ComboControlOf(*this, false); c && c->GetText() != Text())
    if (TTreeNode* typed = FindNode(c->GetText())) tree.setCurrentItem(typed);
  if (!tree.currentItem() && tree.topLevelItemCount() > 0) {
    tree.setCurrentItem(tree.topLevelItem(0));
    tree.scrollToItem(tree.topLevelItem(0));
  }
}

void TzbBarTreeViewCombo::DropDown(int x, int y, const TRect& itemRect, bool toRight) {
  TzbBarCustomCombo::DropDown(x, y, itemRect, toRight);
  // Laid out only once the base has actually shown the frame.
  if (fPopup->isVisible()) fPopup->LayOut(itemRect);
}

void TzbBarTreeViewCombo::CloseDropDowns() {
  // When ComboControlOf finds a control, closing goes through it; otherwise CloseUp runs directly.
  if (TzbBarComboControl* c = ComboControlOf(*this, true)) {
    c->SetDroppedDown(false);
    return;
  }
  CloseUp();
}

void TzbBarTreeViewCombo::CloseUp() {
  // A grab held by the frame is released before the base closes.
  if (QWidget::mouseGrabber() == fPopup.get()) fPopup->releaseMouse();
  TzbBarCustomCombo::CloseUp();
}

void TzbBarTreeViewCombo::DrawItem(TCanvas& canvas, int index, const TRect& rect, bool selected) {
  if (!DrawsEntries()) return TzbBarCustomCombo::DrawItem(canvas, index, rect, selected);
  const TzbBarComboControl* editing = ComboControlOf(*this, false);
  // While editing, the tree's current item is drawn, following the cursor; otherwise the chosen
  // node.
  const TTreeNode* node = editing ? Tree().currentItem() : fCurrentNode;
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(rect);
  TRect r = rect;
  r.Left += 1;
  if (fStateImages && fStateImages->IsValid(NodeStateIndex(node))) {
    fStateImages->Draw(canvas, r.Left, r.Top + (r.Height() - fStateImages->Height()) / 2, NodeStateIndex(node));
    r.Left += fStateImages->Width();
  }
  if (fImages) {
    int image = NodeSelectedIndex(node);
    if (!fImages->IsValid(image)) image = NodeImageIndex(node);
    if (fImages->IsValid(image)) fImages->Draw(canvas, r.Left, r.Top + (r.Height() - fImages->Height()) / 2, image);
    // The image column is reserved even when the node has no valid image, so texts line up. With
    // 16-wide state images and images, the text starts 38 pixels in.
    r.Left += fImages->Width() + 3;
  }
  const std::string text = editing ? editing->GetText() : Text();
  TRect t = Rect(r.Left + 2, r.Top, r.Right - 2, r.Bottom);
  canvas.Brush.Style = bsClear;
  canvas.DrawText(ToQString(text), t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
  canvas.Brush.Style = bsSolid;
}

void TzbBarTreeViewCombo::DoClick() {
  TzbBarCustomCombo::DoClick();
  // The dialog opens only with no OnClick handler and when not read-only.
  if (!OnClick && !ReadOnly) ShowSelectionDialog();
}

void TzbBarTreeViewCombo::ShowSelectionDialog() {
  TTreeDialog dialog;
  dialog.setWindowTitle(BarQText("Select item"));
  dialog.setFont(BarManager().BarFont());
  if (AllowResizing) dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  const QFontMetrics fm(dialog.font());
  // Example: with '0' 7 pixels wide and a 15-pixel line, U=84, H=25 and M=6.
  dialog.U = fm.horizontalAdvance(QLatin1Char('0')) * 12;
  dialog.H = MulDiv(fm.height(), 5, 3);
  dialog.M = dialog.H / 4;
  const TzbBarTreeView& popupTree = Tree();
  // Not a pop-up, so the dialog's tree keeps Qt's selection and expands without asking; it mirrors
  // the pop-up tree's look and holds clones of its nodes.
  auto* tree = new TzbBarTreeView(this, false, &dialog);
  tree->setIconSize(popupTree.iconSize());
  tree->setIndentation(popupTree.indentation());
  tree->ShowButtons = popupTree.ShowButtons;
  tree->ShowLines = popupTree.ShowLines;
  tree->setRootIsDecorated(popupTree.rootIsDecorated());
  for (int i = 0; i < popupTree.topLevelItemCount(); ++i) tree->addTopLevelItem(popupTree.topLevelItem(i)->clone());
  tree->resize(popupTree.size());
  dialog.Tree = tree;
  dialog.Ok = new QPushButton(BarQText("OK"), &dialog);
  dialog.Cancel = new QPushButton(BarQText("Cancel"), &dialog);
  dialog.Ok->setDefault(true);
  QObject::connect(dialog.Ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(dialog.Cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  // The inverse of TTreeDialog's layout: the tree plus the button column and three margins wide,
  // the tree plus two margins high.
  const QSize client(tree->width() + dialog.U + 3 * dialog.M, tree->height() + 2 * dialog.M);
  if (AllowResizing)
    dialog.resize(client);
  else
    dialog.setFixedSize(client);
  if (FullExpand) tree->expandAll();
  SelectForText(*tree, Text());
  // Centred on the primary screen's available area.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    dialog.move(screen->availableGeometry().center() - dialog.rect().center());
  // RunDialog is a static std::function that runs exec by default. SetText then takes the first
  // node matching the chosen text.
  if (RunDialog(dialog) && tree->currentItem()) SetText(FromQString(tree->currentItem()->text(0)));
  // A resized dialog resizes the drop-down.
  const QSize frame = fPopup->size() - popupTree.size();
  SetDropDownSize(tree->width() + frame.width(), tree->height() + frame.height());
}

// ---------------------------------------------------------------- control

int TzbBarTreeViewComboControl::GetHeight() const {
  int h = TzbBarComboControl::GetHeight();
  const auto& combo = static_cast<const TzbBarTreeViewCombo&>(Item());
  // Only in horizontal, non-menu bars that draw entries is the height raised to fit the taller
  // image plus 6. For example, a base height of 22 with 20-pixel images gives 26.
  if (combo.DrawsEntries() && !Parent().IsMenuWindow() && !Parent().IsVertical()) {
    int images = 0;
    if (combo.Images()) images = combo.Images()->Height();
    if (combo.StateImages()) images = std::max(images, combo.StateImages()->Height());
    h = std::max(h, images + 6);
  }
  return h;
}

}  // namespace zyn
