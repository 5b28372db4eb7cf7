#pragma once
// Items that edit text inside a bar or a menu: the edit item (a one-line edit with an optional
// caption) and the combo items (an edit with a button that drops down a list). Their controls
// paint frame, caption and text themselves and show a real edit window only while the text is
// being edited; Enter stores the edited text, Esc leaves it, Tab moves on to the next item.

#include "platform/Canvas.h"
#include "widgets/bars/BarItem.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
class QAbstractItemDelegate;
class QKeyEvent;
class QObject;
class QWidget;

namespace zyn {

class TCustomzbBarControl;

class TzbBarWindowItem : public TzbBarItem {
 public:
  static constexpr const char* kClassName = "TzbBarWindowItem";
  using TzbBarItem::TzbBarItem;
  const char* ClassName() const override { return kClassName; }
  bool InheritsFrom(const char* className) const override;
  // An edit or combo is no command: a shortcut never clicks it (its accelerator starts editing).
  bool CanClicked() const override { return false; }

  const std::string& Text() const { return fText; }
  // A changed text reaches the controls of every link and fires OnChange.
  virtual void SetText(const std::string& value);
  bool HideEditor() const { return fHideEditor; }
  // The text of the control being edited, else Text.
  virtual std::string GetCurText() const;
  // Into the control being edited (OnCurChange when it changes), else SetText.
  virtual void SetCurText(const std::string& text);
  // The link whose control is being edited and has the input focus, else nil.
  TzbBarItemLink* FocusedItemLink() const;
  // The first link with a window control (with visibleOnly: whose bar window is shown) is selected
  // in its window and its control starts editing; no other link is tried.
  void Focus(bool visibleOnly = false);

  std::function<void(TzbBarItem&)> OnChange, OnCurChange, OnEnter, OnExit;
  // A handler that sets the key to 0 swallows it.
  std::function<void(TzbBarItem&, int&key, unsigned shift)> OnKeyDown, OnKeyUp;
  std::function<void(TzbBarItem&, QChar& key)> OnKeyPress;

  virtual void Change();
  void CurChange();  // the text in an open edit window changed
  void DoEnter();
  void DoExit();
  // The key events of the edit window, each relayed to its handler when assigned (a key set to 0
  // is swallowed).
  void KeyDown(int& key, unsigned shift);
  void KeyPress(QChar& key);
  void KeyUp(int& key, unsigned shift);

 protected:
  std::string fText;
  bool fHideEditor = false;
};

class TzbBarEdit : public TzbBarWindowItem {
 public:
  static constexpr const char* kClassName = "TzbBarEdit";
  using TzbBarWindowItem::TzbBarWindowItem;
  const char* ClassName() const override { return kClassName; }
  bool InheritsFrom(const char* className) const override;

  int MaxLength() const { return fMaxLength; }
  void SetMaxLength(int value) { fMaxLength = value <= 0 ? 0 : value; }  // 0: no limit
  // Draws the text of a control of the item (view 0 horizontal bar, 1 menu, 2 vertical bar): the
  // painter's edit text.
  virtual void DrawItemText(int view, TCanvas& canvas, const TzbBarItemControl& control, const TRect& rect,
                            const QString& text);
  bool ReadOnly = false;
  bool ShowCaption() const { return fShowCaption; }
  void SetShowCaption(bool value);
  int Width() const { return fWidth; }
  void SetWidth(int value);  // at least 20
  bool CanUseAccel(const TzbBarItemLink& link) const override;

 protected:
  virtual void WidthChanged();

 private:
  int fMaxLength = 0;
  bool fShowCaption = false;
  int fWidth = 100;
};

using TzbBarCheckKeyForDropDownWindowEvent =
    std::function<void(TzbBarItem& sender, int key, unsigned shift, bool& acceptKey)>;
using TzbBarGetDropDownWindowEvent = std::function<void(TzbBarItem& sender, QWidget*& window)>;

class TCustomzbBarCombo : public TzbBarEdit {
 public:
  static constexpr const char* kClassName = "TCustomzbBarCombo";
  using TzbBarEdit::TzbBarEdit;
  ~TCustomzbBarCombo() override;
  const char* ClassName() const override { return kClassName; }
  bool InheritsFrom(const char* className) const override;

  bool ShowEditor() const { return !fHideEditor; }
  void SetShowEditor(bool value);
  TzbBarCheckKeyForDropDownWindowEvent OnCheckKeyForDropDownWindow;
  std::function<void(TzbBarItem&)> OnCloseUp, OnDropDown;
  TzbBarGetDropDownWindowEvent OnGetDropDownWindow;

  // Whether a key pressed while the list is open goes to the list instead of the edit.
  virtual bool CheckKeyForDropDownWindow(int key, unsigned shift);
  virtual QWidget* GetDropDownWindow();
  virtual void PrepareDropDown() {}
  virtual void DropDownShown() {}
  virtual void CloseUp();
  // Shows the drop-down window at the screen point, kept on the work area of its monitor; item is
  // the screen rectangle of the control it drops from, inMenu whether it drops to the right.
  virtual void DropDown(int x, int y, const TRect& itemRect, bool toRight);
};

class TzbBarCustomCombo;
using TzbBarDrawItemEvent = std::function<void(TzbBarItem& sender, int index, const TRect& rect, bool selected)>;
using TzbBarMeasureItemEvent = std::function<void(TzbBarItem& sender, int index, int& height)>;

// The drop-down list of a combo item: a top-level list without activation whose border is the
// painter's drop-down list border, its rows drawn and measured by the combo.
class TzbBarDropDownListBox : public QListWidget {
 public:
  explicit TzbBarDropDownListBox(TzbBarCustomCombo& combo);
  TzbBarCustomCombo& Combo() const { return fCombo; }
  // The border takes the painter's width (called before each drop-down).
  void UpdateBorder();
  int BorderWidth() const { return fBorder; }

 protected:
  // The frame around the rows: the painter's DrawDropDownListBorder.
  bool event(QEvent* e) override;
  // The row under the mouse is selected as the mouse moves (the combo takes it only when clicked).
  void mouseMoveEvent(QMouseEvent* e) override;
  // A key with no row selected first selects the top row in view.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TzbBarCustomCombo& fCombo;
  int fBorder = 0;
};

class TzbBarCustomCombo : public TCustomzbBarCombo {
 public:
  static constexpr const char* kClassName = "TzbBarCustomCombo";
  explicit TzbBarCustomCombo(TzbBarManager& manager);
  ~TzbBarCustomCombo() override;
  const char* ClassName() const override { return kClassName; }
  bool InheritsFrom(const char* className) const override;

  int DropDownCount = 8;
  int DropDownWidth = 0;  // 0: as wide as the widest entry
  int ItemHeight = 0;     // 0: the text height
  bool Sorted() const { return fSorted; }
  void SetSorted(bool value);
  const std::vector<std::string>& Items() const { return fItems; }
  void SetItems(const std::vector<std::string>& items);
  // Adds one entry, at its sorted place when Sorted, else at the end, and answers its index; the
  // other entries keep what belongs to them (the selected entry, an image combo's images).
  int AddItem(const std::string& text);
  int ItemIndex() const { return fItemIndex; }
  void SetItemIndex(int value);  // out of range: -1
  void SetText(const std::string& value) override;
  // The entry shown while a control is being edited, else ItemIndex.
  int GetCurItemIndex() const;
  // Draws a row of the list and the entry of a control: the handler draws on GetItemCanvas.
  TzbBarDrawItemEvent OnDrawItem;
  TzbBarMeasureItemEvent OnMeasureItem;
  // The canvas being painted while DrawItem runs (a list row or a control's text part), else nil.
  virtual TCanvas* GetItemCanvas() const { return fItemCanvas; }

  // Only Page Up, Page Down, Up and Down without shift keys go to the list.
  bool CheckKeyForDropDownWindow(int key, unsigned shift) override;
  virtual void DrawItem(TCanvas& canvas, int index, const TRect& rect, bool selected);
  virtual void MeasureItem(int index, int& height);
  virtual void MeasureItemWidth(int index, int& width);
  // The font of the drop-down list: the font of the bar window whose control drops it down (or
  // is being edited), else the manager's bar font.
  QFont ListFont() const;
  virtual int GetDropDownWidth();
  QWidget* GetDropDownWindow() override;
  void PrepareDropDown() override;
  void DropDownShown() override;
  void CloseUp() override;
  void DropDown(int x, int y, const TRect& itemRect, bool toRight) override;
  TzbBarDropDownListBox* ListBox() const;
  // Whether the combo draws its entries itself, also the one shown in its control.
  virtual bool DrawsEntries() const { return false; }
  bool PaintingInEdit = false;  // DrawItem runs for the control's text part
  // The entry that the text names: the first entry starting with the whole text (case ignored),
  // else the one sharing the longest prefix (the earliest on ties); -1 when none shares the first
  // character.
  int FindEntry(const std::string& text) const;

 protected:
  // An entry was inserted at index (the later ones moved up by one).
  virtual void EntryInserted(int index) {}
  // Ends a choice made in the drop-down of a kind that drops its own window (a date, a tree node)
  // as a chosen list entry ends: the drop-down closes, the editing ends without storing the edit's
  // text and the menus of the link close; then take() makes the choice the item's value, unless a
  // handler (OnCloseUp) freed the item on the way. Nothing of the item is touched after take().
  void TakeDropDownChoice(const std::function<void()>& take);

 private:
  void ItemsChanged();
  void SortItems();
  // The first entry equal to Text, -1 for none.
  int IndexOfText() const;
  std::vector<std::string> fItems;
  int fItemIndex = -1;
  bool fSorted = false;
  std::unique_ptr<TzbBarDropDownListBox> fList;
  TCanvas* fItemCanvas = nullptr;
  // The font on the list's canvas after the last row an OnDrawItem handler drew (none before).
  std::optional<QFont> fListCanvasFont;
};

// The rows of a list that the combo draws and measures (its painter or its OnDrawItem).
QAbstractItemDelegate* NewComboListDelegate(TzbBarCustomCombo& combo, QObject* parent);

class TzbBarCombo : public TzbBarCustomCombo {
 public:
  static constexpr const char* kClassName = "TzbBarCombo";
  using TzbBarCustomCombo::TzbBarCustomCombo;
  const char* ClassName() const override { return kClassName; }
  bool InheritsFrom(const char* className) const override;
};

// The control of an edit item's link; the edit window exists while it is being edited.
class TzbBarEditControl : public TzbBarItemControl {
 public:
  TzbBarEditControl(TzbBarItemLink& link, TzbBarWindow& parent);
  ~TzbBarEditControl() override;
  TzbBarEdit& Edit() const;

  int GetWidth() const override;
  int GetHeight() const override;
  int GetMinWidth() const override;
  void Paint(const TRect& r, int view) override;
  void BeforeClick(bool byMouse) override;
  void ControlInactivate(bool force) override;
  // On a vertical bar with rotated captions no edit window is shown: a click is the item's click.
  bool CanClickItem() const override;
  bool CanCloseMenus() const override { return false; }
  bool HasTextWindow() const override { return true; }
  bool IsIdle() const override { return false; }  // never drawn as a pressed button
  // Selected and not customizing: while the bars are customized a selected edit draws no hot look.
  bool IsDrawnSelected() const override;
  void Changed(TzbControlChange change) override;

  bool Focused() const { return fFocused; }
  QLineEdit* Editor() const { return fEdit.data(); }
  // The system keys (with Alt, Alt itself, F10) gone down and not yet up since the editing began.
  int SystemKeysDown = 0;
  TRect EditRect() const { return fEditRect; }
  // The edit rectangle when enabled (no width when the editor is hidden), else empty.
  TRect GetEditRect() const;
  // The edit window: a hidden child of the bar window, subclassed by the control (its keys, focus
  // and text changes come to the control); created with the first editing, destroyed with the
  // control.
  virtual void CreateEditWindow(QWidget& parentWidget);
  virtual void DestroyEditWindow();
  // Starts (true) or ends (false) editing; ending by Esc keeps the item's text.
  virtual void SetFocused(bool value, bool byEscape = false);
  // The edit window lost the focus while editing: editing ends and the menu chain closes.
  void FocusLost();
  // A right press on the edit window: handled as a right press in the bar window.
  void RightButtonDown(const TPoint& screen);
  // The edit window's whole text.
  std::string GetText() const;
  void SetText(const std::string& text);
  bool CaptionShown() const;
  int CaptionWidth() const;
  // A key for the edit window; true swallows it.
  virtual bool EditKeyDown(QKeyEvent& e);
  // The mouse wheel over the edit window (lines: -1 up, 1 down); true takes it.
  virtual bool EditWheel(int lines) { return false; }
  virtual void EditTextChanged();

 protected:
  virtual void PaintText(TCanvas& dc, const TRect& r, int view);
  virtual void StoreText();
  // Stores the text; false when the item's change handler freed this control.
  bool StoreTextKeepsControl();
  TCustomzbBarControl* Window() const;
  TRect fEditRect;
  bool fSettingText = false;

 private:
  void PlaceEditor();
  QPointer<QLineEdit> fEdit;
  std::unique_ptr<QObject> fFilter;
  QPointer<QWidget> fSavedFocus;
  bool fFocused = false;
  bool fEnding = false;
};

// The control of a combo's link: an edit with a button that drops down the item's window.
class TCustomzbBarComboControl : public TzbBarEditControl {
 public:
  using TzbBarEditControl::TzbBarEditControl;
  ~TCustomzbBarComboControl() override;
  TCustomzbBarCombo& CustomCombo() const;
  bool DroppedDown() const { return fDroppedDown; }
  // Nothing when unchanged or for a read-only item; opening drops the window at the upper right
  // corner (menus, vertical bars) or below the text part.
  virtual void SetDroppedDown(bool value);
  // A press on the button (anywhere right of the caption without edit box) opens the closed list;
  // with the list open it only notes that the release there closes it (DoClick).
  void BeforeClick(bool byMouse) override;
  void DoClick() override;
  void ControlInactivate(bool force) override;
  void SetFocused(bool value, bool byEscape = false) override;
  // F4 and Alt+Up/Down open and close; while open the keys the item accepts go to its window.
  bool EditKeyDown(QKeyEvent& e) override;
  // The painter's combo-button colours.
  void GetDropDownColors(bool selected, bool pressed, int& arrowColorIndex, TBrush& brush) const override;

 protected:
  void PaintText(TCanvas& dc, const TRect& r, int view) override;
  // The text part (the button has been placed); combos that draw their entries draw them here.
  virtual void PaintEntry(TCanvas& dc, const TRect& text);
  // The window has dropped down (true) or is about to close (false).
  virtual void DropDownChanged(bool open) {}

 private:
  // Whether the cursor is over the part whose press opens the list.
  bool CursorOnButton() const;
  bool fDroppedDown = false;
  bool fPressedWhileOpen = false;  // the button was pressed while the list was open
  int fPaintView = 0;  // the view of the paint that draws the entry
};

class TzbBarComboControl : public TCustomzbBarComboControl {
 public:
  using TCustomzbBarComboControl::TCustomzbBarComboControl;
  ~TzbBarComboControl() override;
  TzbBarCustomCombo& Combo() const;
  int CurrentIndex() const { return fCurrentIndex; }
  void SetFocused(bool value, bool byEscape = false) override;
  bool EditKeyDown(QKeyEvent& e) override;
  // Closed: the neighbouring entry; open: the list scrolls by a line.
  bool EditWheel(int lines) override;
  void EditTextChanged() override;
  // An entry of the open list was chosen with the mouse.
  void ListChosen(int row);
  void ListRowChanged(int row);

 protected:
  void PaintEntry(TCanvas& dc, const TRect& text) override;
  void DropDownChanged(bool open) override;
  void StoreText() override;

 private:
  void SyncSelection();
  void ShowEntry(int index);
  int fCurrentIndex = -1;
  QMetaObject::Connection fClicked, fRowChanged;  // to the open list
};

// The combo control of one of the item's links whose list is dropped down (dropped) or that is
// being edited (not dropped); nil when there is none.
TzbBarComboControl* ComboControlOf(const TzbBarItem& item, bool dropped);

}  // namespace zyn
