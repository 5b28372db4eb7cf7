#pragma once
// The list view that the forms place: the enhanced list view with the extended styles (grid
// lines, full-row selection, check boxes, info tips and others), per-column header pictures and
// resize permission, the column order, a virtual mode whose items come from an event, and the
// column order in the saved settings.

#include "widgets/common/EnhListView.h"

#include <QStyledItemDelegate>
#include <QTimer>

namespace zyn {

enum TLVExtendedStyle {
  lvxGridLines,
  lvxSubItemImages,
  lvxCheckboxes,
  lvxTrackSelect,
  lvxHeaderDragDrop,
  lvxFullRowSelect,
  lvxOneClickActivate,
  lvxTwoClickActivate,
  lvxFlatScrollBar,
  lvxInfoTip,
  lvxUnderlineHot,
  lvxUnderlineCold,
  lvxLabelTip
};
// A set of extended styles, bit i for value i.
using TLVExtendedStyles = unsigned;
constexpr TLVExtendedStyles Lvx(TLVExtendedStyle s) { return 1u << s; }
// The platform's flag of each style.
unsigned ExtendedStyleFlags(TLVExtendedStyles styles);
TLVExtendedStyles ExtendedStylesFromFlags(unsigned flags);

enum TColumnImageAlign { ciaLeftOfText, ciaRightOfText };

struct TzsExtListColumn {
  int ImageIndex = -1;
  TColumnImageAlign ImageAlignment = ciaRightOfText;
  bool AllowResize = true;
};
// The column formats: item i belongs to column i.
using TzsExtListColumns = std::vector<TzsExtListColumn>;

enum : unsigned { lvifText = 1, lvifImage = 2, lvifParam = 4, lvifState = 8, lvifIndent = 16 };
// Item state bits of the virtual-mode events.
enum : unsigned { lvisFocused = 1, lvisSelected = 2 };
using TLVVMMaskItems = unsigned;

// What OnVMGetItemInfo is asked for and answers (the var parameters of the event).
struct TLVVMItemInfo {
  TLVVMMaskItems Mask = 0;
  int Image = -1;
  int OverlayImage = 0;  // the item's overlay picture + 1 (0: none)
  int StateImage = 0;
  qintptr Param = 0;
  unsigned State = 0;
  unsigned StateMask = 0;
  int Indent = 0;
  QString Text;
};
// The range of items the view is about to ask for.
struct TLVVMCacheHint {
  int From = 0;
  int To = -1;
};
// A search the view asks the owner of the items to carry out.
struct TLVVMFindInfo {
  QString Text;
  int Start = 0;        // the item after which the search begins
  bool Partial = true;  // the item's caption starts with Text (else it contains it)
  bool Wrap = true;     // the search goes on from the first item
};
// A change of the selection state of a range of items.
struct TLVVMStateInfo {
  int From = 0;
  int To = 0;
  unsigned NewState = 0;
  unsigned OldState = 0;
};

struct TzsExtLVSaveSettings : TzsEnhLVSaveSettings {
  bool SaveColumnOrder = true;
};

// True when a library of version (major, minor, release, build) is at least 4.70.0.0.
bool ComCtlVersionSufficient(int major, int minor, int release, int build);

class TCustomExtListView : public TCustomEnhListView {
  Q_OBJECT
 public:
  explicit TCustomExtListView(QWidget* parent = nullptr);
  ~TCustomExtListView() override;

  TLVExtendedStyles ExtendedStyles() const { return fStyles; }
  void SetExtendedStyles(TLVExtendedStyles styles);
  bool HasStyle(TLVExtendedStyle s) const { return (fStyles & Lvx(s)) != 0; }

  const TzsExtListColumns& ColumnsFormat() const { return fFormats; }
  void SetColumnsFormat(const TzsExtListColumns& formats);
  // A change of a column's picture or its side applies the formats of all columns (a column
  // without a format gets one).
  void SetColumnImageIndex(int column, int imageIndex);
  void SetColumnImageAlignment(int column, TColumnImageAlign alignment);
  void ApplyColumnFormats();
  // Whether the column's divider may be dragged: not while NoColumnResize is on, nor where the
  // column's format forbids it.
  bool ColumnResizable(int column) const override;

  std::vector<int> ColumnOrder() const;
  void SetColumnOrder(const std::vector<int>& order);

  bool VirtualMode() const { return fVirtualMode; }
  void SetVirtualMode(bool on);
  // Virtual mode: the number of items. The items are asked from OnVMGetItemInfo only when they
  // are needed: when shown (each time they are painted) or when their item object is asked for.
  // The items that stay keep their selection; flags: lvsicfNoInvalidateAll (only the rows that
  // came or went are repainted), lvsicfNoScroll (the view stays where it is; without it, it
  // scrolls to keep the current item in sight). Other bits are ignored.
  enum : unsigned { lvsicfNoInvalidateAll = 1, lvsicfNoScroll = 2 };
  void SetVirtualItemCount(int count, unsigned flags = 0);
  int VirtualItemCount() const { return fVirtualCount; }
  unsigned VirtualItemCountFlags() const { return fVirtualCountFlags; }

  // Several items can be selected (with Shift and Ctrl).
  bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
  void SetMultiSelect(bool on) {
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  }

  // The item a Shift click selects from (-1: none); a plain click on an item makes it the anchor.
  int SelectionAnchor() const { return fSelectionAnchor; }
  void SetSelectionAnchor(int index);

  // Track select: how long the pointer rests on an item before it is selected (-1: 400 ms).
  int HoverTime() const { return fHoverTime; }
  void SetHoverTime(int ms) { fHoverTime = ms; }
  bool RequireComCtlUpdate() const { return fRequireComCtl; }
  void SetRequireComCtlUpdate(bool require);

  bool ItemChecked(int index) const;
  void SetItemChecked(int index, bool checked);
  // The tip of an item: with OnInfoTip its addition, after the caption when the caption is shown
  // whole (the handler gets it as Current) or alone when the caption is cut; without a handler the
  // caption.
  QString InfoTip(int index, int subItem) const;
  // Whether the item's caption is shown whole in its column.
  bool CaptionShownWhole(int index) const;
  // The item under the pointer while the activation or underline styles follow it (-1: none).
  int HotItem() const { return fHotItem; }

  QString Version() const override { return QStringLiteral("TzsExtListView v3.72"); }
  // The settings saved: the enhanced list view's and the column order. The view's own settings
  // object of the enhanced list view is not published and keeps SaveCurrentSort on, so column 0
  // becomes the sort column after loading only when no settings were loaded.
  TzsExtLVSaveSettings& SaveSettings() { return fExtSaveSettings; }
  const TzsEnhLVSaveSettings& CurrentSaveSettings() const override { return fExtSaveSettings; }
  void StoreSettings() override;
  bool LoadSettings() override;

  using TLVItemCheckedEvent = std::function<void(QObject*, int itemIndex, bool checked)>;
  using TLVInfoTipEvent =
      std::function<void(QObject*, int itemIndex, int subItem, const QString& current, QString& additional)>;
  using TLVVMGetItemInfoEvent = std::function<void(QObject*, int item, int subItem, TLVVMItemInfo& info)>;
  using TLVVMCacheHintEvent = std::function<void(QObject*, TLVVMCacheHint& hint)>;
  using TLVVMFindItemEvent = std::function<void(QObject*, TLVVMFindInfo& findInfo, int& found)>;
  using TLVVMStateChangedEvent = std::function<void(QObject*, TLVVMStateInfo& stateInfo)>;
  using TLVVMCaptionEditedEvent = std::function<void(QObject*, int item, bool canceled, const QString& text)>;
  using TLVMarqueeBeginEvent = std::function<void(QObject*, bool& canBegin)>;
  using TLVHotTrackEvent =
      std::function<void(QObject*, int& itemIndex, int subItemIndex, const QPoint& location, bool& allowSelect)>;
  TLVItemCheckedEvent OnItemChecked;
  TLVInfoTipEvent OnInfoTip;
  TSenderEvent OnItemActivate;
  // Virtual mode: the item's caption (subItem 0) with its image, overlay, data and indent, or the
  // text of a sub-item; info.Mask tells what is asked.
  TLVVMGetItemInfoEvent OnVMGetItemInfo;
  TLVVMCacheHintEvent OnVMCacheHint;
  // Found starts as -1; the handler sets the index of the matching item.
  TLVVMFindItemEvent OnVMFindItem;
  TLVVMStateChangedEvent OnVMStateChanged;
  TLVVMCaptionEditedEvent OnVMCaptionEdited;
  // A rubber-band selection is about to start on the empty area; canBegin starts true.
  TLVMarqueeBeginEvent OnMarqueeBegin;
  // The pointer rests on another item (with lvxTrackSelect the item is then selected unless
  // allowSelect is cleared; the handler may also name another item).
  TLVHotTrackEvent OnHotTrack;

  // The pictures of the small image list; a column format's ImageIndex refers to them.
  const std::vector<QImage>& SmallImages() const { return fSmallImages; }
  void SetSmallImages(std::vector<QImage> images);
  // The state pictures of owner-drawn rows: an item shows the picture of its state index (with
  // check boxes 1 unchecked, 2 checked; in virtual mode the StateImage OnVMGetItemInfo answers).
  // Setting them keeps the items' check states; the callback mask gains or loses the state bits.
  const std::vector<QImage>& StateImages() const { return fStateImages; }
  void SetStateImages(std::vector<QImage> images);
  // The item state bits the owner is asked for: the overlay bits once the view is shown or loaded,
  // the state-image bits while there are state images.
  enum : unsigned { lvisOverlayMask = 3840, lvisStateImageMask = 61440 };
  unsigned CallbackMask() const { return fCallbackMask; }
  // The state index of an item: in virtual mode with the state-image bits in the callback mask the
  // owner's answer, else 2 for a checked and 1 for an unchecked item of a check-box list, else 0.
  int StateIndex(int index) const;
  void Loaded() override;
  // The item info of one item and sub-item as OnVMGetItemInfo answers it.
  TLVVMItemInfo ItemInfo(int item, int subItem, TLVVMMaskItems mask) const;
  QTreeWidgetItem* FindByPrefix(const QString& text, int column) override;
  // The data (Param) of an item of a virtual list.
  qintptr ItemData(int index) const;

 protected:
  int ColumnAtPosition(int position) const override;
  int PositionOfColumn(int column) const override;
  bool viewportEvent(QEvent* event) override;
  void ItemInserted(QTreeWidgetItem* item) override;
  int SmallImagesHeight() const override;
  bool StatePicture(int index, QImage& picture) const override;
  void showEvent(QShowEvent* event) override;
  void PrepareItem(QTreeWidgetItem* item, int index) const override;
  bool SavesSortWithoutColumns() const override { return true; }
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool HeaderItemOwnerDrawn(int column) const override;
  bool HeaderPicture(int column, QImage& picture, bool& rightOfText) const override;
  bool ArrowShownFor(int column) const override;
  bool ArrowAtTextEnd() const override { return true; }
  bool InitialFullRowSelect() const override { return HasStyle(lvxFullRowSelect); }
  void DefaultDrawItem(TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state,
                       bool fullRowSelect) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  // A typed search of a virtual list is the owner's (OnVMFindItem): the view knows no texts.
  void keyboardSearch(const QString& search) override;

 private:
  void ResizeVirtualItems();
  void FillVirtualItem(QTreeWidgetItem* item, int index) const;
  void ReportStateChanges();

  TLVExtendedStyles fStyles = Lvx(lvxInfoTip);
  TzsExtListColumns fFormats;
  bool fVirtualMode = false;
  int fVirtualCount = 0;
  unsigned fVirtualCountFlags = 0;
  QString fTyped;           // the typed search so far
  qint64 fTypedAt = -100000;  // when its last key came (TickCount)
  int fHoverTime = -1;
  bool fRequireComCtl = false;
  bool fUpdatingChecks = false;
  std::vector<QImage> fSmallImages;
  std::vector<QImage> fStateImages;
  TzsExtLVSaveSettings fExtSaveSettings;
  unsigned fCallbackMask = 0;
  void SetCallbackMask();
  std::vector<unsigned> fVirtualStates;  // the selection state last reported per item
  bool fFilling = false;
  int fHotItem = -1;
  QTimer* fHoverTimer = nullptr;  // track select: the hot item is selected when it fires
  void SelectHotItem();
  void SetHotItem(int index);
  void Activate();
  // The rows a virtual list shows now, asked from the owner (with a cache hint when they changed).
  void FillShownVirtualItems();
  int fSelectionAnchor = -1;
  int fHintedFrom = -1, fHintedTo = -1;
  bool fPressedOnSelected = false;  // two-click activate: the press hit an item already selected
  int fPressedItem = -1;
  bool fActivatedByClick = false;   // the click's activation is not repeated by the view's own signal
};

// The list view that the forms place.
class TzsExtListView : public TCustomExtListView {
  Q_OBJECT
 public:
  explicit TzsExtListView(QWidget* parent = nullptr) : TCustomExtListView(parent) {}
};

}  // namespace zyn
