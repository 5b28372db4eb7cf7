#pragma once
// The list view in report style: automatic sorting by the clicked column with a
// smart comparison (dates, then numbers, then text), sort arrows in the header, keyboard search
// in the sort column, blocking of column resizing, item moves, and saving of column widths, sort
// state and view style in the settings.

#include "platform/Canvas.h"
#include "widgets/common/WidgetTypes.h"

#include <QHeaderView>
#include <QLocale>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <array>
#include <functional>
#include <memory>

class QSettings;

namespace zyn {

enum TAutoColumnSort { acsNoSort, acsSort, acsSortToggle };
enum TAutoSortStyle { assSmart, assDefault };
enum TLVStyle { lvStandard, lvOwnerDrawFixed };
enum TSortAs { saNone, saString, saNumeric, saDateTime };
enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

// Reading a column text as a number: the text up to its first blank, with "." as the decimal
// point, else without the locale's thousands separators and with its decimal separator as ".".
bool ReadSortNumber(const QString& text, const QLocale& locale, double& value);
// Reading a column text as a date, a time or both (days since 30.12.1899 with the time as the
// fraction of a day).
bool ReadSortDateTime(const QString& text, const QLocale& locale, double& value);
// The smart comparison of two column texts (<0, 0, >0).
int SmartCompareTexts(const QString& a, const QString& b, TAutoSortStyle style, const QLocale& locale);

// The state of an owner-drawn row.
enum : unsigned { odSelected = 1, odFocused = 2, odDisabled = 4 };
using TOwnerDrawState = unsigned;

struct TzsEnhLVSaveSettings {
  virtual ~TzsEnhLVSaveSettings() = default;
  bool AutoSave = false;
  QString RegistryKey;
  bool SaveColumnSizes = true;
  bool SaveCurrentSort = true;
  bool SaveViewStyle = true;
};

class TCustomEnhListView;

// The header of the list view: draws its items through the list view while header owner-draw is on.
class TEnhListHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit TEnhListHeader(TCustomEnhListView* view);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  TCustomEnhListView* fView;
};

// The item drawing of the list view: an item's small image shows its overlay picture.
class TEnhItemDelegate : public QStyledItemDelegate {
 public:
  explicit TEnhItemDelegate(TCustomEnhListView* view);
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  TCustomEnhListView* fView;
};

class TCustomEnhListView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TCustomEnhListView(QWidget* parent = nullptr);
  ~TCustomEnhListView() override;

  // Columns and items. Column 0 is the caption, column c > 0 sub-item c - 1.
  void AddColumn(const QString& caption, int width, TTextAlignment alignment = TTextAlignment::taLeftJustify);
  int ColumnCount() const { return columnCount(); }
  TTextAlignment ColumnAlignment(int column) const;
  QTreeWidgetItem* AddItem(const QString& caption, const QStringList& subItems = {});
  QTreeWidgetItem* InsertItem(int index, const QString& caption, const QStringList& subItems = {});
  int ItemCount() const { return topLevelItemCount(); }
  // The item object at an index (a virtual list fills it from its owner first).
  QTreeWidgetItem* Item(int index) const {
    QTreeWidgetItem* item = topLevelItem(index);
    if (item) PrepareItem(item, index);
    return item;
  }
  // The overlay index of an item: -1 for none, else 0 to 3, the overlay picture drawn over the
  // item's small image.
  static int ItemOverlayIndex(const QTreeWidgetItem* item);
  static void SetItemOverlayIndex(QTreeWidgetItem* item, int overlay);
  // The four overlay pictures of the small images (overlay indexes 0 to 3; a null picture draws nothing).
  static constexpr int kOverlayCount = 4;
  const QImage& OverlayPicture(int overlay) const;
  void SetOverlayPicture(int overlay, const QImage& picture);
  // A small image in the given mode with the picture of an overlay index drawn over it at its top
  // left corner; a null pixmap for no small image (then no overlay either).
  QPixmap SmallPicture(const QIcon& icon, int overlay, const QSize& size, QIcon::Mode mode) const;
  // The text of an item in a column (empty for a missing sub-item).
  static QString CellText(const QTreeWidgetItem* item, int column);
  void SetCellText(QTreeWidgetItem* item, int column, const QString& text);
  int SelectedIndex() const;

  TAutoColumnSort AutoColumnSort() const { return fAutoColumnSort; }
  void SetAutoColumnSort(TAutoColumnSort sort);
  TAutoSortStyle AutoSortStyle() const { return fAutoSortStyle; }
  void SetAutoSortStyle(TAutoSortStyle style);
  bool AutoResort() const { return fAutoResort; }
  void SetAutoResort(bool resort) { fAutoResort = resort; }
  bool AutoSortAscending() const { return fAutoSortAscending; }
  void SetAutoSortAscending(bool ascending);
  bool ReverseSortArrows() const { return fReverseSortArrows; }
  void SetReverseSortArrows(bool reverse);
  TLVStyle Style() const { return fStyle; }
  void SetStyle(TLVStyle style);
  bool ShowSortArrows() const { return fShowSortArrows; }
  virtual void SetShowSortArrows(bool show);
  bool ColumnSearch() const { return fColumnSearch; }
  void SetColumnSearch(bool search) { fColumnSearch = search; }
  bool NoColumnResize() const { return fNoColumnResize; }
  void SetNoColumnResize(bool block);
  // Whether the column's divider may be dragged (and double-clicked); adding a column and
  // switching NoColumnResize set each column's header mode from it.
  virtual bool ColumnResizable(int column) const { return !fNoColumnResize; }
  virtual QString Version() const { return QStringLiteral("TzsEnhListView v3.72"); }
  TViewStyle ViewStyle() const { return fViewStyle; }
  void SetViewStyle(TViewStyle style) { fViewStyle = style; }
  QLocale Locale;  // the locale of the smart comparison
  // The rows show the selection only while the view has the focus unless this is off.
  bool HideSelection = true;

  int CurrentSortColumn() const { return fSortColumn; }
  void SetCurrentSortColumn(int column);
  bool CurrentSortAscending() const { return fSortAscending; }
  void SetCurrentSortAscending(bool ascending);

  virtual void SortNow(int column, bool ascending);
  void SortByColumn(int column, bool ascending);
  void Resort();
  void BeginUpdate();
  void EndUpdate();
  void SizeColumns(bool fitContent);
  void MoveItem(int from, int to);
  // Column search: selects and returns the next item whose text in the column starts with (or
  // contains) the text; nullptr when none.
  virtual QTreeWidgetItem* FindByPrefix(const QString& text, int column);
  QTreeWidgetItem* FindBySubstring(const QString& text, int column);
  // A column click as the header reports it.
  void ColumnClick(int column);

  // Settings.
  TzsEnhLVSaveSettings& SaveSettings() { return fSaveSettings; }
  // The settings that saving and loading follow (a derived view may publish its own).
  virtual const TzsEnhLVSaveSettings& CurrentSaveSettings() const { return fSaveSettings; }
  // The settings file (empty: the programme's user settings).
  QString SettingsFile;
  virtual void StoreSettings();
  // Returns true when settings were found and applied.
  virtual bool LoadSettings();
  // After the form is loaded: settings or the first column as sort column.
  virtual void Loaded();

  // The clock of the column search in ms; the tests set their own.
  std::function<qint64()> TickCount;

  using TLVSortItemsEvent =
      std::function<void(QObject*, QTreeWidgetItem*, QTreeWidgetItem*, int sortColumn, TSortAs& sortAs, int& result)>;
  using TLVSortStatusEvent = std::function<void(QObject*, int sortColumn, bool ascending)>;
  using TLVMeasureItemEvent = std::function<void(QObject*, int& height)>;
  using TLVEditCanceled = std::function<void(QObject*, QTreeWidgetItem*)>;
  TLVSortItemsEvent OnSortItems;
  TLVSortStatusEvent OnSortBegin, OnSortFinished;
  std::function<void(QObject*, int column)> OnColumnClick;
  TLVMeasureItemEvent OnMeasureItem;
  TLVEditCanceled OnEditCanceled;

  // Owner drawing. Rows: only with Style lvOwnerDrawFixed. The header: while OnDrawHeader is
  // assigned or the sort arrows are shown. A handler that clears defaultDrawing draws itself.
  using TLVDrawItemEvent = std::function<void(QObject* control, TCanvas& canvas, int index, const TRect& rect,
                                              TOwnerDrawState state, bool& defaultDrawing, bool& fullRowSelect)>;
  using TLVDrawSubItemEvent = std::function<void(QObject* control, TCanvas& canvas, int index, int subItem,
                                                 const TRect& rect, TOwnerDrawState state, bool& defaultDrawing)>;
  using TLVAfterDrawItemEvent =
      std::function<void(QObject* control, TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state)>;
  TLVDrawItemEvent OnDrawItem;
  TLVDrawSubItemEvent OnDrawSubItem;
  TLVAfterDrawItemEvent OnAfterDefaultDrawItem;
  using TLVHDrawItemEvent = std::function<void(QObject* control, TCanvas& canvas, int index, TRect& rect, bool selected,
                                               bool& defaultDrawing)>;
  const TLVHDrawItemEvent& OnDrawHeader() const { return fOnDrawHeader; }
  void SetOnDrawHeader(TLVHDrawItemEvent handler);
  // Whether the header's items are drawn by the list view.
  bool HeaderOwnerDraw() const { return fHeaderOwnerDraw; }
  // The row height of owner-drawn rows: "Wy" + 1 in the control's font, or the small images'
  // height when that is larger, then OnMeasureItem.
  int OwnerDrawRowHeight();
  // The up and down arrow pictures of the sort column (empty for a font below 7 pixels).
  const QImage& ArrowUp() const { return fArrowUp; }
  const QImage& ArrowDown() const { return fArrowDown; }

  // Draws header item `column` into rect (called by the header).
  void DrawHeaderItem(QPainter* painter, const QRect& rect, int column, bool pressed);

 protected:
  friend class TEnhListHeader;
  // The column shown at a display position and back.
  virtual int ColumnAtPosition(int position) const;
  virtual int PositionOfColumn(int column) const;
  int Compare(QTreeWidgetItem* a, QTreeWidgetItem* b, int column) const;
  // Called before an item object is handed out (a virtual list fills it here).
  virtual void PrepareItem(QTreeWidgetItem* item, int index) const {}
  // Whether the sort state and the view style are saved also without columns.
  virtual bool SavesSortWithoutColumns() const { return false; }
  // A new item before it is sorted in, whichever routine added it.
  virtual void ItemInserted(QTreeWidgetItem* item) {}
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  // The height of the small images (0 without them).
  virtual int SmallImagesHeight() const { return 0; }
  // The state picture of an owner-drawn row (false while there are no state images).
  virtual bool StatePicture(int index, QImage& picture) const { return false; }
  // Owner-drawn rows take their height anew (after the font or the small images changed).
  void MeasureRowsAgain();
  void keyPressEvent(QKeyEvent* event) override;
  // Whether the window was created (the view shown) or the form loaded.
  bool WindowCreated() const { return fWindowCreated; }
  // The first showing creates the window: sorting no longer waits.
  void showEvent(QShowEvent* event) override;
  // The rows are drawn anew when the focus comes or goes: selection and focus rectangle follow it.
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // The arrow pictures follow the font and the system colours.
  void changeEvent(QEvent* event) override;
  // The end of a caption edit: a cancelled edit is reported, a finished one sorts again.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  std::unique_ptr<QSettings> OpenSettings() const;
  void ApplySortIndicator();
  // Header owner-draw for a column: on for every column while it is switched on.
  virtual bool HeaderItemOwnerDrawn(int column) const { return fHeaderOwnerDraw; }
  void SetHeaderOwnerDraw(bool on);
  void UpdateHeaderOwnerDraw();
  virtual void DefaultDrawHeader(TCanvas& canvas, int column, TRect rect, bool pressed);
  // Draws the caption (and, when it is the sort column, the arrow) of a header item into area.
  void DrawHeaderCaption(TCanvas& canvas, int column, const TRect& area, const TRect& item, bool arrowShown);
  virtual bool ArrowShownFor(int column) const;
  virtual bool ArrowAtTextEnd() const { return false; }
  // The picture of a column's header item and its side; false when it has none.
  virtual bool HeaderPicture(int column, QImage& picture, bool& rightOfText) const { return false; }
  void MakeArrows();
  // Owner-drawn rows.
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  virtual bool InitialFullRowSelect() const { return false; }
  virtual void DefaultDrawItem(TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state,
                               bool fullRowSelect);
  // Draws one cell text (caption or sub-item) through OnDrawSubItem or by default.
  void DrawCellText(TCanvas& canvas, int index, int column, TRect rect, TOwnerDrawState state);
  // The state of row `index` as the row painting sees it.
  TOwnerDrawState RowState(int index) const;
  // The left edge and width of a column in viewport coordinates.
  TRect ColumnSpan(int column, const TRect& row) const;

  TzsEnhLVSaveSettings fSaveSettings;

 private:
  std::vector<TTextAlignment> fAlignments;
  TAutoColumnSort fAutoColumnSort = acsNoSort;
  TAutoSortStyle fAutoSortStyle = assSmart;
  bool fAutoResort = true;
  bool fAutoSortAscending = true;
  bool fReverseSortArrows = false;
  TLVStyle fStyle = lvStandard;
  bool fShowSortArrows = false;
  bool fColumnSearch = false;
  bool fNoColumnResize = false;
  TViewStyle fViewStyle = vsReport;
  int fSortColumn = -1;
  bool fSortAscending = true;
  // Sorting waits until the window is created or the form is loaded.
  int fSortLock = 1;
  bool fWindowCreated = false;
  bool fSortPending = false;
  QString fSearchText;
  qint64 fLastSearch = -100000;
  TLVHDrawItemEvent fOnDrawHeader;
  bool fHeaderOwnerDraw = false;
  QImage fArrowUp, fArrowDown;
  std::array<QImage, kOverlayCount> fOverlayPictures;
  bool fMovingItems = false;  // the view itself puts items back in a new order
};

}  // namespace zyn
