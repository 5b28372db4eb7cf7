/*
 * Extends the enhanced list view with extended styles (grid lines, sub-item pictures, underlines,
 * check boxes, click activation, hot tracking, tips), per-column header pictures and resize locks,
 * column order, state pictures and a virtual mode. SetExtendedStyles turns the style set into
 * selection behaviour, header, mouse tracking and check boxes on the items. In virtual mode the
 * rows are empty placeholders sized by SetVirtualItemCount; PrepareItem and paintEvent fill them
 * through OnVMGetItemInfo, selection changes go back in runs through OnVMStateChanged, and search
 * and caption edits are handed to the owner. The mouse handlers share the pressed item, the
 * selection anchor and the hot item to decide Shift ranges, hover selection and click activation.
 * Column order is stored and loaded next to the base class's settings.
 */
#include "widgets/common/ExtListView.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <climits>

namespace zyn {
namespace {

// Style bit i corresponds to kFlags[i]; bits 0 to 8 keep their value, but from bit 9 on the table
// skips values, so bit 9 gives 1024 and bit 12 gives 16384.
constexpr std::array<unsigned, 13> kFlags = {1, 2, 4, 8, 16, 32, 64, 128, 256, 1024, 2048, 4096, 16384};

// Grid lines between the cells of a view with lvxGridLines; the pictures of sub-items only with
// lvxSubItemImages.
class GridLineDelegate : public TEnhItemDelegate {
 public:
  // fView keeps the derived type so the delegate can ask for the extended styles and the hot item.
  explicit GridLineDelegate(TCustomExtListView* view) : TEnhItemDelegate(view), fView(view) {}
  // Sub-item cells lose icon, decoration flag and decoration size unless lvxSubItemImages is set,
  // so by default only column 0 shows a picture and the other cells take no room for one.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    TEnhItemDelegate::initStyleOption(option, index);
    if (index.column() > 0 && !fView->HasStyle(lvxSubItemImages)) {
      option->features &= ~QStyleOptionViewItem::HasDecoration;
      option->icon = QIcon();
      option->decorationSize = QSize();
    }
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // the activation styles underline the item under the pointer (hot) or every other one (cold)
    QStyleOptionViewItem shown(option);
    // Only top-level rows can be hot, because HotItem is a top-level row index; a child row with
    // the same row number does not count.
    const bool hot = !index.parent().isValid() && index.row() == fView->HotItem();
    // With only lvxUnderlineCold every row except the hot one is underlined; with both underline
    // styles every row is.
    if ((hot && fView->HasStyle(lvxUnderlineHot)) || (!hot && fView->HasStyle(lvxUnderlineCold)))
      shown.font.setUnderline(true);
    TEnhItemDelegate::paint(painter, shown, index);
    if (!fView->HasStyle(lvxGridLines)) return;
    // save and restore keep the grid pen from leaking into the painting of later cells.
    painter->save();
    painter->setPen(option.palette.color(QPalette::Midlight));
    // Each cell draws only its right and bottom edge, so the lines of neighbouring cells join into
    // one grid without drawing any edge twice.
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
  }

 private:
  TCustomExtListView* fView;
};

}  // namespace

// For each of the 13 style bits that is set, the matching table value is ORed in; e.g. styles with
// bits 0 and 9 give 1 | 1024 = 1025. Bits above 12 are dropped.
unsigned ExtendedStyleFlags(TLVExtendedStyles styles) {
  unsigned flags = 0;
  for (size_t i = 0; i < kFlags.size(); ++i)
    if (styles & (1u << i)) flags |= kFlags[i];
  return flags;
}

// The reverse mapping: 1025 gives bits 0 and 9 again; flag bits not in the table, such as 512, are
// ignored.
TLVExtendedStyles ExtendedStylesFromFlags(unsigned flags) {
  TLVExtendedStyles styles = 0;
  for (size_t i = 0; i < kFlags.size(); ++i)
    if (flags & kFlags[i]) styles |= 1u << i;
  return styles;
}

// std::array compares element by element, so the major number decides first: 4.71 and 5.0 pass,
// 4.8 fails because 8 < 70.
bool ComCtlVersionSufficient(int major, int minor, int release, int build) {
  const std::array<int, 4> have = {major, minor, release, build}, need = {4, 70, 0, 0};
  return have >= need;
}

TCustomExtListView::TCustomExtListView(QWidget* parent) : TCustomEnhListView(parent) {
  setItemDelegate(new GridLineDelegate(this));
  // itemChanged fires for any data change in any column; only column 0 of a check-box list counts,
  // changes the view makes itself are skipped, and the last reported state in UserRole + 2 keeps a
  // text edit on a checked item from reporting again.
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (fUpdatingChecks || column != 0 || !HasStyle(lvxCheckboxes)) return;
    const bool checked = item->checkState(0) == Qt::Checked;
    if (item->data(0, Qt::UserRole + 2).toBool() == checked) return;
    item->setData(0, Qt::UserRole + 2, checked);
    if (OnItemChecked) OnItemChecked(this, indexOfTopLevelItem(item), checked);
  });
  // Every selection change feeds the virtual state report, which returns at once outside virtual
  // mode.
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { ReportStateChanges(); });
  // Keyboard and double-click activation go to Activate here; a click that mouseReleaseEvent
  // already treats as activation sets fActivatedByClick, so Activate is not called twice.
  connect(this, &QTreeWidget::itemActivated, this, [this] {
    if (!fActivatedByClick) Activate();
  });
  // Applies the initial style set so selection behaviour, header and tracking match fStyles from
  // the start.
  SetExtendedStyles(fStyles);
}

TCustomExtListView::~TCustomExtListView() {
  // Virtual dispatch inside this destructor reaches this class's StoreSettings, so the column
  // order is stored together with the base class's values.
  if (fExtSaveSettings.AutoSave) StoreSettings();
  fExtSaveSettings.AutoSave = false;
}

void TCustomExtListView::SetExtendedStyles(TLVExtendedStyles styles) {
  // The underline styles need an activation style: cold always forces one-click, hot adds
  // one-click only when neither activation style is set, so UnderlineHot with TwoClickActivate
  // stays as given.
  if ((styles & Lvx(lvxUnderlineCold)) && !(styles & Lvx(lvxOneClickActivate))) styles |= Lvx(lvxOneClickActivate);
  if ((styles & Lvx(lvxUnderlineHot)) && !(styles & (Lvx(lvxOneClickActivate) | Lvx(lvxTwoClickActivate))))
    styles |= Lvx(lvxOneClickActivate);
  // Computed from the old and new sets before fStyles is overwritten.
  const bool subItemImagesChanged = ((styles ^ fStyles) & Lvx(lvxSubItemImages)) != 0;
  fStyles = styles;
  // the sub-items' pictures come or go: the rows are measured and drawn again
  if (subItemImagesChanged) scheduleDelayedItemsLayout();
  setSelectionBehavior(HasStyle(lvxFullRowSelect) ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  header()->setSectionsMovable(HasStyle(lvxHeaderDragDrop));
  // Mouse tracking is needed so that moves without a pressed button reach mouseMoveEvent and
  // tooltips for hot items, underlines, hover selection and label tips.
  setMouseTracking(HasStyle(lvxTrackSelect) || HasStyle(lvxOneClickActivate) || HasStyle(lvxTwoClickActivate) ||
                   HasStyle(lvxUnderlineHot) || HasStyle(lvxUnderlineCold) || HasStyle(lvxLabelTip));
  // Dropping one-click activation resets the hand cursor at once instead of at the next hot-item
  // change.
  if (!HasStyle(lvxOneClickActivate)) viewport()->unsetCursor();
  // fUpdatingChecks keeps the itemChanged handler from reporting the check states set here through
  // OnItemChecked.
  fUpdatingChecks = true;
  for (int i = 0; i < ItemCount(); ++i) {
    // Item calls PrepareItem, so in virtual mode each row is filled from its owner before its
    // check box is set.
    QTreeWidgetItem* item = Item(i);
    if (HasStyle(lvxCheckboxes)) {
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      // Only items without a check state get Unchecked, so switching the style on again keeps
      // existing states.
      if (item->data(0, Qt::CheckStateRole).isNull()) item->setCheckState(0, Qt::Unchecked);
    } else {
      // Clearing the check-state data removes the box; the user-checkable flag stays on the item.
      item->setData(0, Qt::CheckStateRole, QVariant());
    }
  }
  fUpdatingChecks = false;
  viewport()->update();
}

void TCustomExtListView::SetColumnsFormat(const TzsExtListColumns& formats) {
  // AllowResize is copied with the picture settings: a copy without it would drop a column's
  // resize lock.
  fFormats = formats;
  // Reapplies every header section's resize mode from the new AllowResize values.
  ApplyColumnFormats();
}

void TCustomExtListView::SetColumnImageIndex(int column, int imageIndex) {
  if (column < 0) return;
  // A format for a column beyond the list grows it with default entries; negative columns are
  // ignored.
  if (column >= int(fFormats.size())) fFormats.resize(size_t(column + 1));
  fFormats[size_t(column)].ImageIndex = imageIndex;
  ApplyColumnFormats();
}

void TCustomExtListView::SetColumnImageAlignment(int column, TColumnImageAlign alignment) {
  if (column < 0) return;
  if (column >= int(fFormats.size())) fFormats.resize(size_t(column + 1));
  fFormats[size_t(column)].ImageAlignment = alignment;
  ApplyColumnFormats();
}

bool TCustomExtListView::ColumnResizable(int column) const {
  if (NoColumnResize()) return false;
  // A column without a format entry is resizable unless NoColumnResize is on; e.g. with two
  // formats, column 3 is resizable.
  return column < 0 || column >= int(fFormats.size()) || fFormats[size_t(column)].AllowResize;
}

void TCustomExtListView::ApplyColumnFormats() {
  // Updating both the header's viewport and the header repaints changed header pictures.
  for (int c = 0; c < columnCount(); ++c)
    header()->setSectionResizeMode(c, ColumnResizable(c) ? QHeaderView::Interactive : QHeaderView::Fixed);
  header()->viewport()->update();
  header()->update();
}

void TCustomExtListView::SetSmallImages(std::vector<QImage> images) {
  // The images decide which header items are owner-drawn, the header pictures and the height of
  // owner-drawn rows, so all three are refreshed.
  fSmallImages = std::move(images);
  UpdateHeaderOwnerDraw();
  ApplyColumnFormats();
  MeasureRowsAgain();
}

int TCustomExtListView::SmallImagesHeight() const {
  // The tallest small image sets the height; an empty list gives 0.
  int h = 0;
  for (const QImage& image : fSmallImages) h = std::max(h, image.height());
  return h;
}

bool TCustomExtListView::HeaderPicture(int column, QImage& picture, bool& rightOfText) const {
  // No picture when the column has no format, its ImageIndex is outside the small images or the
  // image is null; rightOfText is true only for ciaRightOfText.
  if (column < 0 || column >= int(fFormats.size())) return false;
  const TzsExtListColumn& format = fFormats[size_t(column)];
  if (format.ImageIndex < 0 || format.ImageIndex >= int(fSmallImages.size())) return false;
  picture = fSmallImages[size_t(format.ImageIndex)];
  rightOfText = format.ImageAlignment == ciaRightOfText;
  return !picture.isNull();
}

bool TCustomExtListView::HeaderItemOwnerDrawn(int column) const {
  QImage picture;
  // Only the return value of HeaderPicture matters here; picture and side are discarded.
  bool right = true;
  // A column with a picture is drawn by the list view as well: the picture may lie right of the text.
  return HeaderOwnerDraw() || HeaderPicture(column, picture, right);
}

bool TCustomExtListView::ArrowShownFor(int column) const {
  // The arrow shows only on the sort column and only while sorting can happen, through automatic
  // column sorting or an OnSortItems handler.
  return ShowSortArrows() && column == CurrentSortColumn() && (AutoColumnSort() != acsNoSort || bool(OnSortItems));
}

void TCustomExtListView::DefaultDrawItem(TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state,
                                     bool fullRowSelect) {
  // Lists that are not virtual use the enhanced view's own drawing.
  if (!fVirtualMode) {
    TCustomEnhListView::DefaultDrawItem(canvas, index, rect, state, fullRowSelect);
    return;
  }
  // A virtual list sets the colours and leaves every cell to OnDrawSubItem.
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = clWindow;
  canvas.FillRect(rect);
  const bool focused = hasFocus();
  // The selection shows only while focused or with HideSelection off; unfocused it uses the
  // button-face colours.
  const bool selectionShown = (state & odSelected) && (focused || !HideSelection);
  // Without full-row select only the cell at display position 0 is highlighted, which after a
  // header drag need not be column 0.
  TRect selection = fullRowSelect ? rect : ColumnSpan(ColumnAtPosition(0), rect);
  if (selectionShown) {
    canvas.Brush.Color = focused ? clHighlight : clBtnFace;
    canvas.FillRect(selection);
    canvas.Font.Color = focused ? clHighlightText : clBtnText;
  }
  // Cells are handed to OnDrawSubItem in display order; the first cell's right edge moves 2 pixels
  // in, every other cell's left edge 4 pixels in. Without a handler nothing is drawn in the cells,
  // whatever defaultDrawing says.
  for (int p = 0; p < columnCount(); ++p) {
    const int column = ColumnAtPosition(p);
    TRect cell = ColumnSpan(column, rect);
    if (p == 0)
      cell.Right -= 2;
    else
      cell.Left += 4;
    bool defaultDrawing = true;
    if (OnDrawSubItem) OnDrawSubItem(this, canvas, index, column, cell, state, defaultDrawing);
  }
}

std::vector<int> TCustomExtListView::ColumnOrder() const {
  // The logical column at each display position; after column 2 is dragged to the front of three
  // columns this gives {2, 0, 1}.
  std::vector<int> order;
  for (int p = 0; p < columnCount(); ++p) order.push_back(header()->logicalIndex(p));
  return order;
}

void TCustomExtListView::SetColumnOrder(const std::vector<int>& order) {
  // Columns are moved to their positions from left to right, so earlier positions are final before
  // later ones are set; e.g. {2, 0, 1} moves column 2 to position 0, then column 0 to position 1,
  // leaving column 1 at 2. Invalid entries are skipped and extra entries ignored.
  for (int p = 0; p < int(order.size()) && p < columnCount(); ++p) {
    const int logical = order[size_t(p)];
    if (logical < 0 || logical >= columnCount()) continue;
    header()->moveSection(header()->visualIndex(logical), p);
  }
  viewport()->update();
}

int TCustomExtListView::ColumnAtPosition(int position) const { return header()->logicalIndex(position); }

int TCustomExtListView::PositionOfColumn(int column) const {
  // visualIndex gives -1 for an unknown column, which maps to position 0.
  const int p = header()->visualIndex(column);
  return p < 0 ? 0 : p;
}

void TCustomExtListView::SetVirtualMode(bool on) {
  fVirtualMode = on;
  // fFilling keeps PrepareItem and ReportStateChanges from reacting while the rows are removed.
  fFilling = true;
  clear();
  fFilling = false;
  fVirtualStates.clear();
  // An item count set before keeps: the virtual list starts with that many rows.
  if (fVirtualMode && fVirtualCount > 0) ResizeVirtualItems();
}

TLVVMItemInfo TCustomExtListView::ItemInfo(int item, int subItem, TLVVMMaskItems mask) const {
  TLVVMItemInfo info;
  info.Mask = mask;
  // Only Mask is set beforehand, so without OnVMGetItemInfo the caller gets the default field
  // values.
  if (OnVMGetItemInfo) OnVMGetItemInfo(const_cast<TCustomExtListView*>(this), item, subItem, info);
  return info;
}

void TCustomExtListView::PrepareItem(QTreeWidgetItem* item, int index) const {
  // the item object of a virtual list is filled from its owner whenever it is asked for
  if (fVirtualMode && !fFilling) FillVirtualItem(item, index);
}

void TCustomExtListView::FillShownVirtualItems() {
  const int count = topLevelItemCount();
  if (count == 0 || !OnVMGetItemInfo) return;
  // The rows at the top and bottom of the viewport give the shown range; when the bottom is empty
  // space the last row is used. With 1000 rows and rows 10 to 30 shown, the hint is 10 to 30 and
  // 21 rows are filled.
  QTreeWidgetItem* first = itemAt(QPoint(0, 0));
  QTreeWidgetItem* last = itemAt(QPoint(0, viewport()->height() - 1));
  const int from = first ? indexOfTopLevelItem(first) : 0;
  const int to = last ? indexOfTopLevelItem(last) : count - 1;
  // The cache hint is sent only when the shown range changes; each paint still fills the rows.
  if (from != fHintedFrom || to != fHintedTo) {
    fHintedFrom = from;
    fHintedTo = to;
    if (OnVMCacheHint) {
      TLVVMCacheHint hint{from, to};
      OnVMCacheHint(this, hint);
    }
  }
  // the rows are painted right after: the model need not tell the view of the new texts
  const QSignalBlocker quiet(model());
  for (int i = from; i <= to; ++i) FillVirtualItem(topLevelItem(i), i);
}

void TCustomExtListView::paintEvent(QPaintEvent* event) {
  // Filling first lets the rows about to be painted show the owner's current data.
  if (fVirtualMode) FillShownVirtualItems();
  TCustomEnhListView::paintEvent(event);
}

void TCustomExtListView::FillVirtualItem(QTreeWidgetItem* item, int index) const {
  // One call fetches caption, image, param, state and indent, then one text call per sub-item
  // column, so a row of n columns takes n calls.
  const TLVVMItemInfo info = ItemInfo(index, 0, lvifText | lvifImage | lvifParam | lvifState | lvifIndent);
  item->setText(0, info.Text);
  // An image index outside the small images leaves the row without an icon.
  if (info.Image >= 0 && info.Image < int(fSmallImages.size()))
    item->setIcon(0, QIcon(QPixmap::fromImage(fSmallImages[size_t(info.Image)])));
  else
    item->setIcon(0, QIcon());
  // the owner's overlay (1 to 4, 0 for none) is asked once the callback mask holds its bits
  SetItemOverlayIndex(item, (fCallbackMask & lvisOverlayMask) ? info.OverlayImage - 1 : -1);
  item->setData(0, Qt::UserRole + 3, QVariant::fromValue<qlonglong>(info.Param));
  item->setData(0, Qt::UserRole + 4, info.Indent);
  for (int k = 1; k < columnCount(); ++k) item->setText(k, ItemInfo(index, k, lvifText).Text);
  // UserRole + 1 holds the number of sub-items, the columns minus one, and 0 with no columns.
  item->setData(0, Qt::UserRole + 1, std::max(columnCount() - 1, 0));
}

qintptr TCustomExtListView::ItemData(int index) const {
  QTreeWidgetItem* item = Item(index);
  // Reads the param that FillVirtualItem stores in UserRole + 3; 0 for an index with no item.
  return item ? qintptr(item->data(0, Qt::UserRole + 3).toLongLong()) : 0;
}

void TCustomExtListView::SetVirtualItemCount(int count, unsigned flags) {
  // A negative count becomes 0, and only the no-invalidate and no-scroll flags are kept.
  fVirtualCount = std::max(count, 0);
  fVirtualCountFlags = flags & (lvsicfNoInvalidateAll | lvsicfNoScroll);
  if (fVirtualMode) ResizeVirtualItems();
}

void TCustomExtListView::ResizeVirtualItems() {
  // Rows are added or taken at the end: the rows that stay keep their selection and their place,
  // so the owner's selection (told through OnVMStateChanged) stays true. Empty rows: their texts
  // are asked when they are shown or their item is asked for.
  const int scrollX = horizontalScrollBar()->value();
  // Scroll positions are taken before the rows change so lvsicfNoScroll can restore them.
  const int scrollY = verticalScrollBar()->value();
  BeginUpdate();
  fFilling = true;
  const int before = topLevelItemCount();
  if (fVirtualCount > before) {
    QList<QTreeWidgetItem*> rows;
    rows.reserve(fVirtualCount - before);
    // New rows are empty items; their texts are asked for when shown.
    for (int i = before; i < fVirtualCount; ++i) rows.append(new QTreeWidgetItem);
    insertTopLevelItems(before, rows);
  } else {
    // Rows are taken from the end backwards so the indexes of those still to be removed do not
    // shift; each taken item is deleted.
    for (int i = before - 1; i >= fVirtualCount; --i) delete takeTopLevelItem(i);
  }
  // New rows start with state 0, unselected; removed rows drop their recorded state.
  fVirtualStates.resize(size_t(fVirtualCount), 0);
  // -1 makes the next paint send a cache hint even for an unchanged range.
  fHintedFrom = fHintedTo = -1;
  fFilling = false;
  EndUpdate();
  if (fVirtualCountFlags & lvsicfNoScroll) {
    horizontalScrollBar()->setValue(scrollX);
    verticalScrollBar()->setValue(scrollY);
  } else if (QTreeWidgetItem* current = currentItem()) {
    scrollToItem(current);
  }
  if (!(fVirtualCountFlags & lvsicfNoInvalidateAll)) viewport()->update();
}

void TCustomExtListView::ReportStateChanges() {
  // Each row's selection is compared with the last recorded one, and neighbouring rows that
  // changed the same way form one report; e.g. rows 3 to 5 newly selected and row 6 unchanged give
  // one report {3, 5, selected, 0}.
  if (!fVirtualMode || fFilling) return;
  const int count = ItemCount();
  fVirtualStates.resize(size_t(count), 0);
  int i = 0;
  while (i < count) {
    // Only the selected bit is tracked; no other state bit is ever recorded here.
    const unsigned now = topLevelItem(i)->isSelected() ? lvisSelected : 0u;
    const unsigned before = fVirtualStates[size_t(i)];
    if (now == before) {
      ++i;
      continue;
    }
    // one report for each run of items that changed alike
    int j = i;
    while (j + 1 < count && (topLevelItem(j + 1)->isSelected() ? lvisSelected : 0u) == now &&
           fVirtualStates[size_t(j + 1)] == before && now != before)
      ++j;
    for (int k = i; k <= j; ++k) fVirtualStates[size_t(k)] = now;
    if (OnVMStateChanged) {
      TLVVMStateInfo info{i, j, now, before};
      OnVMStateChanged(this, info);
    }
    i = j + 1;
  }
}

QTreeWidgetItem* TCustomExtListView::FindByPrefix(const QString& text, int column) {
  // With OnVMFindItem in virtual mode the owner chooses the item, starting from the selected
  // index; a found index of -1 or out of range gives nullptr and leaves the selection alone.
  if (!fVirtualMode || !OnVMFindItem) return TCustomEnhListView::FindByPrefix(text, column);
  TLVVMFindInfo info;
  info.Text = text;
  info.Start = SelectedIndex();
  int found = -1;
  OnVMFindItem(this, info, found);
  QTreeWidgetItem* item = Item(found);
  if (!item) return nullptr;
  clearSelection();
  item->setSelected(true);
  setCurrentItem(item);
  scrollToItem(item);
  return item;
}

void TCustomExtListView::keyboardSearch(const QString& search) {
  if (!fVirtualMode || !OnVMFindItem) {
    TCustomEnhListView::keyboardSearch(search);
    return;
  }
  if (search.isEmpty()) return;
  // TickCount must be set. Keys typed within the platform's keyboard input interval add to fTyped;
  // a longer pause starts a new text.
  const qint64 now = TickCount();
  if (now - fTypedAt > QApplication::keyboardInputInterval()) fTyped.clear();
  fTypedAt = now;
  const bool more = !fTyped.isEmpty();
  fTyped += search;
  // A first letter searches from the item after the current one, a longer text from the current
  // one on (it may still match); the owner wraps round to the first item.
  TLVVMFindInfo info;
  info.Text = fTyped;
  const int current = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
  // With the current item at 5 a first letter passes Start 5 and a longer text Start 4, so item 5
  // itself can match again.
  info.Start = more ? current - 1 : current;
  int found = -1;
  OnVMFindItem(this, info, found);
  QTreeWidgetItem* item = Item(found);
  if (!item) return;
  clearSelection();
  item->setSelected(true);
  setCurrentItem(item);
  scrollToItem(item);
}

void TCustomExtListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (!fVirtualMode) {
    TCustomEnhListView::closeEditor(editor, hint);
    return;
  }
  // The text is read before the base class closes the editor; an editor that is not a line edit
  // counts as cancelled.
  QTreeWidgetItem* item = currentItem();
  auto* line = qobject_cast<QLineEdit*>(editor);
  const QString text = line ? line->text() : QString();
  const bool canceled = hint == QAbstractItemDelegate::RevertModelCache || !line;
  // QTreeWidget's closeEditor is called directly, so the enhanced view's cancel report and resort
  // are skipped for virtual rows.
  QTreeWidget::closeEditor(editor, hint);
  if (!item) return;
  const int index = indexOfTopLevelItem(item);
  if (OnVMCaptionEdited) OnVMCaptionEdited(this, index, canceled, canceled ? QString() : text);
  // the owner of the items decides what the caption is now
  FillVirtualItem(item, index);
}

void TCustomExtListView::SetRequireComCtlUpdate(bool require) {
  // The list view of this programme is Qt's own; it offers every style the forms ask for.
  fRequireComCtl = require;
}

void TCustomExtListView::ItemInserted(QTreeWidgetItem* item) {
  // fUpdatingChecks keeps the new row's initial unchecked state from being reported; UserRole + 2
  // stays unset and reads as unchecked, so the first check is reported.
  if (!HasStyle(lvxCheckboxes)) return;
  fUpdatingChecks = true;
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(0, Qt::Unchecked);
  fUpdatingChecks = false;
}

bool TCustomExtListView::ItemChecked(int index) const {
  QTreeWidgetItem* item = Item(index);
  // Only a check-box list has checked items: without the style the state index is 0, which would
  // count every item of a plain list as checked.
  if (!item || !HasStyle(lvxCheckboxes)) return false;
  // With owner-supplied state images, state index 1 counts as unchecked and any other index as
  // checked.
  if (fVirtualMode && (fCallbackMask & lvisStateImageMask)) return StateIndex(index) != 1;
  return item->checkState(0) == Qt::Checked;
}

int TCustomExtListView::StateIndex(int index) const {
  // 0 means no box or an index out of range, 1 unchecked, 2 checked; in virtual mode with the
  // state bit the owner's value is used.
  if (index < 0 || index >= ItemCount()) return 0;
  if (fVirtualMode && (fCallbackMask & lvisStateImageMask)) return ItemInfo(index, 0, lvifState).StateImage;
  QTreeWidgetItem* item = topLevelItem(index);
  if (!HasStyle(lvxCheckboxes) || item->data(0, Qt::CheckStateRole).isNull()) return 0;
  return item->checkState(0) == Qt::Checked ? 2 : 1;
}

void TCustomExtListView::SetStateImages(std::vector<QImage> images) {
  // the items keep their check states: they live in the items, not in the pictures
  fStateImages = std::move(images);
  // The state bit of the callback mask depends on whether there are state pictures.
  SetCallbackMask();
  viewport()->update();
}

void TCustomExtListView::SetCallbackMask() {
  // The overlay and state bits are added only once the window exists; the state bit is cleared
  // whenever the pictures are gone, while the overlay bit stays once set.
  if (WindowCreated()) fCallbackMask |= lvisOverlayMask;
  if (fStateImages.empty())
    fCallbackMask &= ~unsigned(lvisStateImageMask);
  else if (WindowCreated())
    fCallbackMask |= lvisStateImageMask;
}

void TCustomExtListView::showEvent(QShowEvent* event) {
  // The base class marks the window created first, which SetCallbackMask needs.
  TCustomEnhListView::showEvent(event);
  SetCallbackMask();
}

void TCustomExtListView::Loaded() {
  // After the base class has loaded, the loaded column formats and the callback mask are applied.
  TCustomEnhListView::Loaded();
  ApplyColumnFormats();
  SetCallbackMask();
}

bool TCustomExtListView::StatePicture(int index, QImage& picture) const {
  if (fStateImages.empty()) return false;
  const int state = StateIndex(index);
  // The state index picks the picture, so a checked item needs at least three pictures to show
  // one.
  if (state < 0 || state >= int(fStateImages.size())) return false;
  picture = fStateImages[size_t(state)];
  return true;
}

void TCustomExtListView::SetItemChecked(int index, bool checked) {
  QTreeWidgetItem* item = Item(index);
  if (!item || !HasStyle(lvxCheckboxes)) return;
  // The item is made checkable too; fUpdatingChecks is off, so the change reaches OnItemChecked.
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

bool TCustomExtListView::CaptionShownWhole(int index) const {
  QTreeWidgetItem* item = Item(index);
  if (!item) return false;
  // Only the caption cell counts: the row is cut to column 0's span, and a column scrolled out
  // gives an empty cell.
  const QRect cell = visualItemRect(item).intersected(QRect(columnViewportPosition(0), 0, columnWidth(0), INT_MAX));
  if (cell.isEmpty()) return false;
  // the text's margins as the style draws them, then the check box and the picture before it
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  // With a 100-pixel cell and a margin of 3, room is 94; a check box 13 wide leaves 75 and a
  // 16-pixel icon 53, and the caption must be at most 53 pixels wide.
  int room = cell.width() - 2 * margin;
  if (item->flags() & Qt::ItemIsUserCheckable)
    room -= style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 2 * margin;
  if (!item->icon(0).isNull()) room -= iconSize().width() + 2 * margin;
  return fontMetrics().horizontalAdvance(item->text(0)) <= room;
}

QString TCustomExtListView::InfoTip(int index, int subItem) const {
  QTreeWidgetItem* item = Item(index);
  if (!item) return {};
  // The handler gets the caption, or an empty text when it is cut, and fills in additional; the
  // tip is the two joined.
  if (OnInfoTip) {
    // the caption goes first when it is shown whole; a cut one is left to the addition
    const QString current = CaptionShownWhole(index) ? item->text(0) : QString();
    QString additional;
    OnInfoTip(const_cast<TCustomExtListView*>(this), index, subItem, current, additional);
    return current + additional;
  }
  // The caption alone, not appended to the text the tip already holds: that is the caption too,
  // and the tip would show it twice.
  return fVirtualMode ? QString() : item->text(0);
}

bool TCustomExtListView::viewportEvent(QEvent* event) {
  // Tooltip events are taken over whenever either tip style is set and return true even when no
  // tip shows, so the base class shows none of its own.
  if (event->type() == QEvent::ToolTip && (HasStyle(lvxInfoTip) || HasStyle(lvxLabelTip))) {
    auto* help = static_cast<QHelpEvent*>(event);
    QTreeWidgetItem* item = itemAt(help->pos());
    const int index = item ? indexOfTopLevelItem(item) : -1;
    const int column = columnAt(help->pos().x());
    QString tip = item && HasStyle(lvxInfoTip) ? InfoTip(index, column) : QString();
    // a label tip shows a cut caption whole
    if (tip.isEmpty() && item && column == 0 && HasStyle(lvxLabelTip) && !CaptionShownWhole(index))
      tip = Item(index)->text(0);
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, viewport());
    return true;
  }
  return TCustomEnhListView::viewportEvent(event);
}

void TCustomExtListView::mousePressEvent(QMouseEvent* event) {
  // The pressed item and whether it was already selected are recorded before the base handler
  // changes the selection; two-click activation in mouseReleaseEvent needs both.
  QTreeWidgetItem* hit = itemAt(event->position().toPoint());
  fPressedItem = hit ? indexOfTopLevelItem(hit) : -1;
  fPressedOnSelected = hit && hit->isSelected();
  const bool multi = selectionMode() == QAbstractItemView::ExtendedSelection ||
                     selectionMode() == QAbstractItemView::MultiSelection;
  // Shift-click with a valid anchor selects whole rows from the anchor to the clicked item, e.g.
  // anchor 7 and click 3 select rows 3 to 7; the base handler is not called.
  if (hit && event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier) && multi &&
      topLevelItem(fSelectionAnchor)) {
    // Shift selects from the anchor to the clicked item (Ctrl keeps the rest of the selection)
    const int from = std::min(fSelectionAnchor, fPressedItem), to = std::max(fSelectionAnchor, fPressedItem);
    if (!(event->modifiers() & Qt::ControlModifier)) clearSelection();
    selectionModel()->select(QItemSelection(model()->index(from, 0), model()->index(to, 0)),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current item without changing the selection just made.
    setCurrentItem(hit, 0, QItemSelectionModel::NoUpdate);
    event->accept();
    return;
  }
  // Only left clicks without Shift move the anchor, so repeated Shift clicks all extend from the
  // same row.
  if (hit && event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier))
    fSelectionAnchor = fPressedItem;
  const bool onEmpty = !hit;
  // A left press on empty space in a multi-selection list may start a marquee; a handler that
  // refuses it swallows the press.
  if (onEmpty && event->button() == Qt::LeftButton && OnMarqueeBegin &&
      (selectionMode() == QAbstractItemView::ExtendedSelection ||
       selectionMode() == QAbstractItemView::MultiSelection)) {
    bool canBegin = true;
    OnMarqueeBegin(this, canBegin);
    if (!canBegin) {
      event->accept();
      return;
    }
  }
  TCustomEnhListView::mousePressEvent(event);
}

void TCustomExtListView::mouseMoveEvent(QMouseEvent* event) {
  TCustomEnhListView::mouseMoveEvent(event);
  // The hot item is followed only when a style or an OnHotTrack handler needs it.
  const bool follows = HasStyle(lvxTrackSelect) || OnHotTrack || HasStyle(lvxOneClickActivate) ||
                       HasStyle(lvxTwoClickActivate) || HasStyle(lvxUnderlineHot) || HasStyle(lvxUnderlineCold);
  if (!follows) return;
  const QPoint pos = event->position().toPoint();
  QTreeWidgetItem* item = itemAt(pos);
  int index = item ? indexOfTopLevelItem(item) : -1;
  if (index == fHotItem) return;
  SetHotItem(index);
  if (index < 0) return;
  bool allowSelect = true;
  if (OnHotTrack) OnHotTrack(this, index, columnAt(pos.x()), pos, allowSelect);
  SetHotItem(index);  // the handler may have named another item
  // Hover selection needs permission, lvxTrackSelect, an existing row and no held left button;
  // otherwise any pending hover timer is stopped.
  if (!allowSelect || !HasStyle(lvxTrackSelect) || !topLevelItem(index) || (event->buttons() & Qt::LeftButton)) {
    if (fHoverTimer) fHoverTimer->stop();
    return;
  }
  // A negative hover time means 400 ms and 0 selects at once; the single-shot timer restarts with
  // each new hot item, so only the row the pointer rests on is selected.
  const int delay = fHoverTime < 0 ? 400 : fHoverTime;
  if (delay == 0) {
    SelectHotItem();
    return;
  }
  if (!fHoverTimer) {
    fHoverTimer = new QTimer(this);
    fHoverTimer->setSingleShot(true);
    connect(fHoverTimer, &QTimer::timeout, this, [this] { SelectHotItem(); });
  }
  fHoverTimer->start(delay);
}

void TCustomExtListView::mouseReleaseEvent(QMouseEvent* event) {
  QTreeWidgetItem* hit = itemAt(event->position().toPoint());
  const int index = hit ? indexOfTopLevelItem(hit) : -1;
  // one-click activate: any click on an item; two-click: a click on an item already selected
  const bool activates = event->button() == Qt::LeftButton && index >= 0 && index == fPressedItem &&
                         (HasStyle(lvxOneClickActivate) || (HasStyle(lvxTwoClickActivate) && fPressedOnSelected));
  // The flag is set around the base handler so its itemActivated signal does not call Activate;
  // Activate then runs once afterwards.
  fActivatedByClick = activates;
  TCustomEnhListView::mouseReleaseEvent(event);
  fActivatedByClick = false;
  fPressedItem = -1;
  if (activates) Activate();
}

void TCustomExtListView::leaveEvent(QEvent* event) {
  TCustomEnhListView::leaveEvent(event);
  // Leaving the view clears the hot item, its underline and the hand cursor.
  SetHotItem(-1);
}

void TCustomExtListView::Activate() {
  if (OnItemActivate) OnItemActivate(this);
}

void TCustomExtListView::SetSelectionAnchor(int index) { fSelectionAnchor = index; }

void TCustomExtListView::SetHotItem(int index) {
  if (index == fHotItem) return;
  const int old = fHotItem;
  fHotItem = index;
  // the hot and cold underlines change on both rows; one-click activation shows the hand
  for (int row : {old, index})
    if (QTreeWidgetItem* item = topLevelItem(row)) viewport()->update(visualItemRect(item));
  if (HasStyle(lvxOneClickActivate) && index >= 0)
    viewport()->setCursor(Qt::PointingHandCursor);
  else
    viewport()->unsetCursor();
}

void TCustomExtListView::SelectHotItem() {
  // Selects only the hot row and makes it current without a further selection change.
  QTreeWidgetItem* hot = topLevelItem(fHotItem);
  if (!hot) return;
  clearSelection();
  hot->setSelected(true);
  setCurrentItem(hot, 0, QItemSelectionModel::NoUpdate);
}

void TCustomExtListView::StoreSettings() {
  auto s = OpenSettings();
  // The order is stored as logical column indexes joined by commas, e.g. "2,0,1".
  if (columnCount() > 0 && fExtSaveSettings.SaveColumnOrder) {
    QStringList order;
    for (int c : ColumnOrder()) order << QString::number(c);
    s->setValue(QStringLiteral("Columns/Order"), order.join(QLatin1Char(',')));
  }
  // This settings object is closed before the base class opens its own.
  s.reset();
  TCustomEnhListView::StoreSettings();
}

bool TCustomExtListView::LoadSettings() {
  bool found = false;
  if (fExtSaveSettings.SaveColumnOrder) {
    auto s = OpenSettings();
    std::vector<int> order;
    if (s->contains(QStringLiteral("Columns/Order"))) {
      found = true;
      // Parts that are not numbers read as 0 and negative or too large indexes are skipped by
      // SetColumnOrder.
      for (const QString& part : s->value(QStringLiteral("Columns/Order")).toString().split(QLatin1Char(',')))
        order.push_back(part.trimmed().toInt());
    } else {
      // Without a stored order the natural order is applied, undoing any header drag.
      for (int c = 0; c < columnCount(); ++c) order.push_back(c);
    }
    SetColumnOrder(order);
  }
  // True when either the base class found settings or a column order was stored.
  return TCustomEnhListView::LoadSettings() || found;
}

}  // namespace zyn
