#include "widgets/bars/BarEditItems.h"

#include "model/base/TextUtils.h"
#include "platform/PopupWindows.h"
#include "platform/QtText.h"
#include "widgets/bars/BarControl.h"
#include "widgets/bars/BarCustomizingFormPainters.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/BarUtils.h"
#include "widgets/bars/Bars.h"
#include "widgets/bars/PaintUtils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>
#include <limits>

namespace zyn {

namespace {


// Runs a handler of the control's item; false when it freed the control (and this filter with it).
template <typename F>
bool ControlSurvives(const TzbBarEditControl& control, F&& handler) {
  TzxObjectLink* self = AddObjectLink(&control);
  handler();
  const bool kept = self->Target != nullptr;
  RemoveObjectLink(self);
  return kept;
}

// The edit window's keys, focus changes and text changes go to its control. A handler that frees
// the item (or hides it) frees the control and this filter: the event ends there, nothing of
// either is read.
class TEditFilter : public QObject {
 public:
  explicit TEditFilter(TzbBarEditControl& control) : fControl(control) {}
  bool eventFilter(QObject*, QEvent* event) override {
    TzbBarWindowItem& item = fControl.Edit();
    switch (event->type()) {
      case QEvent::KeyPress: {
        if (fPassing) return false;
        auto* e = static_cast<QKeyEvent*>(event);
        int key = e->key();
        if (!ControlSurvives(fControl, [&] { item.KeyDown(key, ShiftOf(e->modifiers())); })) return true;
        if (key == 0) return true;
        if (!e->text().isEmpty() && item.OnKeyPress) {
          QChar c = e->text().at(0);
          if (!ControlSurvives(fControl, [&] { item.KeyPress(c); })) return true;
          if (c.isNull()) return true;
          if (c != e->text().at(0)) {
            QKeyEvent changed(QEvent::KeyPress, e->key(), e->modifiers(), QString(c));
            if (fControl.EditKeyDown(changed)) return true;
            // The changed key goes to the edit window past this filter: the item's key events ran
            // for it already (run again, a handler that swaps the case would swap it back and forth
            // without end). A text-change handler may free the control and this filter with it.
            QPointer<TEditFilter> self(this);
            fPassing = true;
            QApplication::sendEvent(fControl.Editor(), &changed);
            if (self) fPassing = false;
            return true;
          }
        }
        return fControl.EditKeyDown(*e);
      }
      case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(event);
        int key = e->key();
        item.KeyUp(key, ShiftOf(e->modifiers()));
        return key == 0;  // (nothing of the control is read after the handler)
      }
      case QEvent::Wheel: {
        const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
        return dy != 0 && fControl.EditWheel(dy > 0 ? -1 : 1);
      }
      case QEvent::FocusIn:
        item.DoEnter();
        return false;
      case QEvent::FocusOut:
        if (ControlSurvives(fControl, [&] { item.DoExit(); }) && fControl.Focused()) fControl.FocusLost();
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        // A right press is the bar window's (the toolbars popup, the customizing popup).
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::RightButton) return false;
        fControl.RightButtonDown(FromQPoint(e->globalPosition().toPoint()));
        return true;
      }
      case QEvent::ContextMenu:
        return true;  // the edit window has no menu of its own
      default:
        return false;
    }
  }

 private:
  TzbBarEditControl& fControl;
  bool fPassing = false;  // a key changed by OnKeyPress on its way to the edit window
};

// The rows of a combo's list drawn by the combo (its painter or its OnDrawItem) and measured by it.
class TComboDelegate : public QStyledItemDelegate {
 public:
  explicit TComboDelegate(TzbBarCustomCombo& combo, QObject* parent) : QStyledItemDelegate(parent), fCombo(combo) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    TCanvas canvas(painter);
    canvas.Font.Font = option.font;
    fCombo.DrawItem(canvas, index.row(), FromQRect(option.rect), option.state & QStyle::State_Selected);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    int h = 0;
    fCombo.MeasureItem(index.row(), h);
    return QSize(option.rect.width(), h);
  }

 private:
  TzbBarCustomCombo& fCombo;
};

int StartsWithLength(const std::string& entry, const std::string& text) {
  const std::string a = AnsiUpperCase(entry), b = AnsiUpperCase(text);
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return static_cast<int>(n);
}

}  // namespace

QAbstractItemDelegate* NewComboListDelegate(TzbBarCustomCombo& combo, QObject* parent) {
  return new TComboDelegate(combo, parent);
}

// ---------------------------------------------------------------- items

bool TzbBarWindowItem::InheritsFrom(const char* c) const { return IsClassName(c, kClassName) || TzbBarItem::InheritsFrom(c); }
bool TzbBarEdit::InheritsFrom(const char* c) const { return IsClassName(c, kClassName) || TzbBarWindowItem::InheritsFrom(c); }
bool TCustomzbBarCombo::InheritsFrom(const char* c) const { return IsClassName(c, kClassName) || TzbBarEdit::InheritsFrom(c); }
bool TzbBarCustomCombo::InheritsFrom(const char* c) const {
  return IsClassName(c, kClassName) || TCustomzbBarCombo::InheritsFrom(c);
}
bool TzbBarCombo::InheritsFrom(const char* c) const { return IsClassName(c, kClassName) || TzbBarCustomCombo::InheritsFrom(c); }

void TzbBarWindowItem::SetText(const std::string& value) {
  if (value == fText) return;
  fText = value;
  // The control being edited shows the new text in its edit window.
  for (int i = 0; i < LinkCount(); ++i)
    if (auto* c = dynamic_cast<TzbBarEditControl*>(GetLink(i)->Control()); c && c->Focused()) c->SetText(value);
  UpdateControls();
  // The handler may free the item (from a mouse handler of its own drop-down window too).
  TzxObjectLink* self = AddObjectLink(static_cast<TzbBarItem*>(this));
  Change();
  const bool kept = self->Target != nullptr;
  RemoveObjectLink(self);
  // What an OnChange handler changed is shown as well.
  if (kept) UpdateControls();
}

std::string TzbBarWindowItem::GetCurText() const {
  for (int i = 0; i < LinkCount(); ++i)
    if (auto* c = dynamic_cast<TzbBarEditControl*>(GetLink(i)->Control()); c && c->Focused()) return c->GetText();
  return Text();
}

void TzbBarWindowItem::SetCurText(const std::string& text) {
  for (int i = 0; i < LinkCount(); ++i)
    if (auto* c = dynamic_cast<TzbBarEditControl*>(GetLink(i)->Control()); c && c->Focused()) {
      if (c->GetText() != text) {
        c->SetText(text);
        CurChange();
      }
      return;
    }
  SetText(text);
}

TzbBarItemLink* TzbBarWindowItem::FocusedItemLink() const {
  TzbBarItemLink* link = CurItemLink();
  auto* c = link ? dynamic_cast<TzbBarEditControl*>(link->Control()) : nullptr;
  return c && c->Focused() && c->Editor() && c->Editor()->hasFocus() ? link : nullptr;
}

void TzbBarWindowItem::Focus(bool visibleOnly) {
  for (int i = 0; i < LinkCount(); ++i) {
    auto* c = dynamic_cast<TzbBarEditControl*>(GetLink(i)->Control());
    if (!c) continue;
    auto* w = dynamic_cast<TCustomzbBarControl*>(&c->Parent());
    if (!w) continue;
    if (visibleOnly && !(w->Widget() && w->Widget()->isVisible())) continue;
    w->SelectItem(c);
    if (w->SelectedControl() == c) c->Click(false);
    return;
  }
}

void TzbBarWindowItem::Change() {
  if (OnChange && !IsLoading()) OnChange(*this);
}
void TzbBarWindowItem::CurChange() {
  if (OnCurChange) OnCurChange(*this);
}
void TzbBarWindowItem::DoEnter() {
  if (OnEnter) OnEnter(*this);
}
void TzbBarWindowItem::KeyDown(int& key, unsigned shift) {
  if (OnKeyDown) OnKeyDown(*this, key, shift);
}
void TzbBarWindowItem::KeyPress(QChar& key) {
  if (OnKeyPress) OnKeyPress(*this, key);
}
void TzbBarWindowItem::KeyUp(int& key, unsigned shift) {
  if (OnKeyUp) OnKeyUp(*this, key, shift);
}
void TzbBarWindowItem::DoExit() {
  if (OnExit) OnExit(*this);
}

void TzbBarEdit::SetShowCaption(bool value) {
  if (value == fShowCaption) return;
  fShowCaption = value;
  if (!IsLoading()) LayoutChanged();
}

void TzbBarEdit::SetWidth(int value) {
  value = std::max(value, 20);
  if (value == fWidth) return;
  fWidth = value;
  if (!IsLoading()) WidthChanged();
}

void TzbBarEdit::WidthChanged() {
  for (int i = 0; i < LinkCount(); ++i)
    if (TzbBarItemLink* l = GetLink(i); !(l->UserDefine() & UserDefineBit(udWidth)) && l->Control())
      l->Control()->Changed(TzbControlChange::Layout);
}

void TzbBarEdit::DrawItemText(int, TCanvas& canvas, const TzbBarItemControl& control, const TRect& rect,
                              const QString& text) {
  BarManager().PainterClass().DrawEditText(control, canvas, rect, text, ReadOnly);
}

bool TzbBarEdit::CanUseAccel(const TzbBarItemLink& link) const {
  if (!GetEnabled()) return false;
  const TzbBarWindow* w = link.Collection().BarControl();
  return (w && w->IsMenuWindow()) || fShowCaption;
}

TCustomzbBarCombo::~TCustomzbBarCombo() = default;

void TCustomzbBarCombo::SetShowEditor(bool value) {
  if (value == !fHideEditor) return;
  fHideEditor = !value;
  UpdateControls();
}

bool TCustomzbBarCombo::CheckKeyForDropDownWindow(int key, unsigned shift) {
  bool accept = key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Return && key != Qt::Key_Enter &&
                key != Qt::Key_Escape;
  if (OnCheckKeyForDropDownWindow) OnCheckKeyForDropDownWindow(*this, key, shift, accept);
  return accept;
}

QWidget* TCustomzbBarCombo::GetDropDownWindow() {
  QWidget* w = nullptr;
  if (OnGetDropDownWindow) OnGetDropDownWindow(*this, w);
  return w;
}

void TCustomzbBarCombo::CloseUp() {
  if (QWidget* w = GetDropDownWindow()) w->hide();
  if (OnCloseUp) OnCloseUp(*this);
}

void TCustomzbBarCombo::DropDown(int x, int y, const TRect& item, bool toRight) {
  if (OnDropDown) OnDropDown(*this);
  QWidget* w = GetDropDownWindow();
  if (!w) return;
  PrepareDropDown();
  const TRect work = GetMonitorWorkArea(QPoint(x, y));
  const int width = w->width(), height = w->height();
  if (toRight) {
    if (x + width > work.Right && item.Left - work.Left > work.Right - item.Right)
      x = x - width - item.Width();
    if (y + height > work.Bottom) y = work.Bottom - height;
  } else {
    if (x + width > work.Right) x = work.Right - width;
    if (y + height > work.Bottom && item.Top - work.Top > work.Bottom - item.Bottom) y = y - item.Height() - height;
  }
  x = std::max(x, work.Left);
  y = std::max(y, work.Top);
  w->move(x, y);
  w->setAttribute(Qt::WA_ShowWithoutActivating);  // the edit window keeps the focus
  w->show();
  DropDownShown();
}

TzbBarCustomCombo::TzbBarCustomCombo(TzbBarManager& manager) : TCustomzbBarCombo(manager) {}

bool TzbBarCustomCombo::CheckKeyForDropDownWindow(int key, unsigned shift) {
  return shift == 0 && (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down);
}

TzbBarCustomCombo::~TzbBarCustomCombo() = default;

TzbBarDropDownListBox* TzbBarCustomCombo::ListBox() const { return fList.get(); }

TzbBarDropDownListBox::TzbBarDropDownListBox(TzbBarCustomCombo& combo) : fCombo(combo) {
  setProperty("zbDropDownWindow", true);
  MakeNonActivatingPopup(this);
  setFocusPolicy(Qt::NoFocus);
  setItemDelegate(new TComboDelegate(combo, this));
  setUniformItemSizes(false);
  setFrameShape(QFrame::NoFrame);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  UpdateBorder();
}

void TzbBarDropDownListBox::mouseMoveEvent(QMouseEvent* e) {
  if (QListWidgetItem* under = itemAt(e->position().toPoint()); under && under != currentItem()) {
    const QSignalBlocker quiet(this);  // a selection, not yet a choice
    setCurrentItem(under);
    viewport()->update();
  }
  if (e->buttons() != Qt::NoButton) QListWidget::mouseMoveEvent(e);
}

void TzbBarDropDownListBox::keyPressEvent(QKeyEvent* e) {
  // With nothing selected a key starts from the top row in view (the list may show the entry the
  // text comes nearest to), not from the first entry far above it.
  if (currentRow() < 0 && count() > 0) {
    const QListWidgetItem* top = itemAt(QPoint(1, 1));
    setCurrentRow(top ? row(top) : 0);
  }
  QListWidget::keyPressEvent(e);
}

void TzbBarDropDownListBox::UpdateBorder() {
  fBorder = fCombo.BarManager().PainterClass().GetDropDownListBorder();
  setViewportMargins(fBorder, fBorder, fBorder, fBorder);
  update();
}

bool TzbBarDropDownListBox::event(QEvent* e) {
  if (e->type() != QEvent::Paint) return QListWidget::event(e);
  // Only the border lies outside the rows (the list's own paint events go to its viewport).
  QPainter painter(this);
  TCanvas canvas(&painter);
  fCombo.BarManager().PainterClass().DrawDropDownListBorder(canvas, FromQRect(rect()));
  return true;
}

QWidget* TzbBarCustomCombo::GetDropDownWindow() {
  if (QWidget* w = TCustomzbBarCombo::GetDropDownWindow()) return w;
  if (!fList) fList = std::make_unique<TzbBarDropDownListBox>(*this);
  return fList.get();
}

void TzbBarCustomCombo::SortItems() {
  std::stable_sort(fItems.begin(), fItems.end(),
                   [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
}

int TzbBarCustomCombo::IndexOfText() const {
  const auto it = std::find(fItems.begin(), fItems.end(), fText);
  return it == fItems.end() ? -1 : static_cast<int>(it - fItems.begin());
}

void TzbBarCustomCombo::SetSorted(bool value) {
  if (value == fSorted) return;
  fSorted = value;
  if (fSorted) SortItems();
  // The text's entry becomes the index through its setter: the controls repaint and OnChange tells
  // of the moved entry.
  const int index = IndexOfText();
  if (index != fItemIndex)
    SetItemIndex(index);
  else
    UpdateControls();
}

void TzbBarCustomCombo::SetItems(const std::vector<std::string>& items) {
  fItems = items;
  if (fSorted) {
    SortItems();
    fItemIndex = IndexOfText();
  }
  ItemsChanged();
}

int TzbBarCustomCombo::AddItem(const std::string& text) {
  auto at = fItems.end();
  if (fSorted)
    at = std::upper_bound(fItems.begin(), fItems.end(), text,
                          [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  const int index = static_cast<int>(at - fItems.begin());
  fItems.insert(at, text);
  if (fItemIndex >= index) ++fItemIndex;
  EntryInserted(index);
  ItemsChanged();
  return index;
}

void TzbBarCustomCombo::ItemsChanged() {
  if (fItemIndex >= static_cast<int>(fItems.size()))
    SetItemIndex(-1);
  else
    UpdateControls();
}

void TzbBarCustomCombo::SetItemIndex(int value) {
  // An asked-for entry beyond the list is a change too: it ends as -1 and clears a free text.
  if (value == fItemIndex) return;
  if (value < 0 || value >= static_cast<int>(fItems.size())) value = -1;
  fItemIndex = value;
  const std::string text = value < 0 ? std::string() : fItems[value];
  if (text != fText) {
    SetText(text);
  } else {
    UpdateControls();
    Change();
  }
}

void TzbBarCustomCombo::SetText(const std::string& value) {
  if (fItemIndex < 0 || fItemIndex >= static_cast<int>(fItems.size()) || fItems[fItemIndex] != value) {
    auto it = std::find(fItems.begin(), fItems.end(), value);
    fItemIndex = it == fItems.end() ? -1 : static_cast<int>(it - fItems.begin());
  }
  TzbBarWindowItem::SetText(value);
}

int TzbBarCustomCombo::GetCurItemIndex() const {
  for (int i = 0; i < LinkCount(); ++i)
    if (auto* c = dynamic_cast<TzbBarComboControl*>(GetLink(i)->Control()); c && c->Focused()) return c->CurrentIndex();
  return fItemIndex;
}

int TzbBarCustomCombo::FindEntry(const std::string& text) const {
  int best = -1, bestLength = 0;
  for (size_t i = 0; i < fItems.size(); ++i) {
    const int n = StartsWithLength(fItems[i], text);
    if (n == static_cast<int>(text.size()) && !text.empty()) return static_cast<int>(i);
    if (n > bestLength) best = static_cast<int>(i), bestLength = n;
  }
  return best;
}

void TzbBarCustomCombo::DrawItem(TCanvas& canvas, int index, const TRect& rect, bool selected) {
  if (OnDrawItem) {
    TCanvas* previous = fItemCanvas;
    fItemCanvas = &canvas;
    try {
      OnDrawItem(*this, index, rect, selected);
    } catch (...) {
      fItemCanvas = previous;
      throw;
    }
    fItemCanvas = previous;
    // The list keeps its canvas: the font the handler set stays on it for the measuring.
    if (!PaintingInEdit) fListCanvasFont = canvas.Font.Font;
    if (selected && !PaintingInEdit) canvas.DrawFocusRect(rect);
    return;
  }
  const QString text = index >= 0 && index < static_cast<int>(fItems.size()) ? ToQString(fItems[index])
                       : index < 0                                           ? ToQString(fText)
                                                                             : QString();
  BarManager().PainterClass().DrawComboListItem(canvas, rect, text, selected);
  // The current entry of the list is marked as in the handler's drawing (not the edit part).
  if (selected && !PaintingInEdit) canvas.DrawFocusRect(rect);
}

void TzbBarCustomCombo::MeasureItem(int index, int& height) {
  if (ItemHeight > 0) {
    height = ItemHeight;
  } else {
    // The height of "Qq" on the item canvas: the canvas being painted, else the list's canvas
    // with the font the last OnDrawItem handler left on it.
    if (TCanvas* painted = GetItemCanvas()) {
      height = painted->TextHeight(QStringLiteral("Qq"));
    } else {
      height = QFontMetrics(fListCanvasFont.value_or(ListFont())).height();
    }
  }
  if (OnMeasureItem) OnMeasureItem(*this, index, height);
}

void TzbBarCustomCombo::MeasureItemWidth(int index, int& width) {
  width = QFontMetrics(ListFont()).horizontalAdvance(ToQString(fItems[index])) + 2;
}

QFont TzbBarCustomCombo::ListFont() const {
  // The control that drops the list down, else the one being edited: its bar window's font (a
  // bar with a font of its own passes it on to its combos' lists).
  const TCustomzbBarComboControl* shown = nullptr;
  for (int i = 0; i < LinkCount(); ++i)
    if (auto* c = dynamic_cast<const TCustomzbBarComboControl*>(GetLink(i)->Control()))
      if (c->DroppedDown() || (!shown && c->Focused())) shown = c;
  if (shown)
    if (const auto* w = dynamic_cast<const TCustomzbBarControl*>(&shown->Parent())) return w->GetFontHandle();
  return BarManager().BarFont();
}

int TzbBarCustomCombo::GetDropDownWidth() {
  if (DropDownWidth > 0) return DropDownWidth;
  const bool scrolls = static_cast<int>(fItems.size()) > DropDownCount;
  const int scrollWidth = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  int width = 0;
  for (int i = 0; i < LinkCount(); ++i)
    if (auto* c = dynamic_cast<TzbBarComboControl*>(GetLink(i)->Control()); c && c->Focused())
      width = c->Link().ItemRect.Width() - c->CaptionWidth() - 4;
  if (scrolls) width -= scrollWidth;
  for (int i = 0; i < static_cast<int>(fItems.size()); ++i) {
    int w = 0;
    MeasureItemWidth(i, w);
    width = std::max(width, w);
  }
  width += 4;
  if (scrolls) width += scrollWidth;
  return width;
}

void TzbBarCustomCombo::PrepareDropDown() {
  TzbBarDropDownListBox* list = ListBox();
  if (!list) return;
  list->UpdateBorder();
  list->clear();
  for (const std::string& s : fItems) list->addItem(ToQString(s));
  list->setFont(ListFont());
  int height = 4;
  const int shown = std::min<int>(static_cast<int>(fItems.size()), DropDownCount);
  for (int i = 0; i < shown; ++i) {
    int h = 0;
    MeasureItem(i, h);
    height += h;
  }
  list->setVerticalScrollBarPolicy(static_cast<int>(fItems.size()) > DropDownCount ? Qt::ScrollBarAlwaysOn
                                                                                   : Qt::ScrollBarAlwaysOff);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->resize(GetDropDownWidth(), height);
}

void TzbBarCustomCombo::DropDown(int x, int y, const TRect& item, bool toRight) {
  GetDropDownWindow();
  TCustomzbBarCombo::DropDown(x, y, item, toRight);
}

// While the button that dropped the list is held, the list takes the mouse: releasing it over an
// entry chooses that entry.
class TListCapture : public QObject {
 public:
  explicit TListCapture(QListWidget& list) : QObject(&list), fList(list) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonRelease || QWidget::mouseGrabber() != fList.viewport()) return false;
    fList.viewport()->releaseMouse();
    const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (QListWidgetItem* item = fList.viewport()->rect().contains(p) ? fList.itemAt(p) : nullptr) {
      emit fList.itemClicked(item);
      return true;
    }
    return false;
  }

 private:
  QListWidget& fList;
};

void TzbBarCustomCombo::DropDownShown() {
  if (!fList || !(QApplication::mouseButtons() & Qt::LeftButton)) return;
  if (!fList->property("zbCapture").toBool()) {
    fList->setProperty("zbCapture", true);
    fList->viewport()->installEventFilter(new TListCapture(*fList));
  }
  fList->viewport()->grabMouse();
}

void TzbBarCustomCombo::CloseUp() {
  if (fList && QWidget::mouseGrabber() == fList->viewport()) fList->viewport()->releaseMouse();
  TCustomzbBarCombo::CloseUp();
}

// ---------------------------------------------------------------- edit control

TzbBarEditControl::TzbBarEditControl(TzbBarItemLink& link, TzbBarWindow& parent) : TzbBarItemControl(link, parent) {}

TzbBarEditControl::~TzbBarEditControl() { DestroyEditWindow(); }

void TzbBarEditControl::CreateEditWindow(QWidget& parentWidget) {
  if (fEdit) return;
  fEdit = new QLineEdit(&parentWidget);
  fEdit->setProperty("zbInPlaceEdit", true);
  fEdit->setFrame(false);
  fEdit->hide();
  fFilter = std::make_unique<TEditFilter>(*this);
  fEdit->installEventFilter(fFilter.get());
  QObject::connect(fEdit.data(), &QLineEdit::textChanged, fFilter.get(), [this]() { EditTextChanged(); });
}

void TzbBarEditControl::DestroyEditWindow() {
  // Editing ends as it does on leaving the edit: the typed text is kept under AlwaysSaveText,
  // OnExit runs and the focus goes back.
  if (fFocused) TzbBarEditControl::SetFocused(false);
  fFocused = false;
  if (fEdit) {
    // The edit window's last focus and key events must not reach a control that is going.
    fEdit->removeEventFilter(fFilter.get());
    QObject::disconnect(fEdit.data(), nullptr, fFilter.get(), nullptr);
    fEdit->hide();
    // Later: the control may go while the edit window handles its own focus or key event.
    fEdit->deleteLater();
  }
  fEdit.clear();
}

TzbBarEdit& TzbBarEditControl::Edit() const { return static_cast<TzbBarEdit&>(Item()); }

TCustomzbBarControl* TzbBarEditControl::Window() const { return dynamic_cast<TCustomzbBarControl*>(&Parent()); }

bool TzbBarEditControl::CaptionShown() const { return Parent().IsMenuWindow() || Edit().ShowCaption(); }

int TzbBarEditControl::CaptionWidth() const {
  if (!CaptionShown()) return 0;
  const int text = Parent().Canvas().TextWidth(CaptionWithoutAccelerators(ToQString(Edit().Caption())));
  return Parent().Manager().PainterClass().GetEditCaptionWidth(*this, text);
}

int TzbBarEditControl::GetHeight() const {
  // The window's edit height, on a bar as in a menu (where the caption is always shown): a shown
  // caption needs at least a line. The menu's own item height (its line height) is not the edit's:
  // a look whose edit frame is taller than a line gives the edit's row that height.
  const TCustomzbBarControl* w = Window();
  int h = w ? w->EditHeight() : Parent().ItemHeight();
  if (CaptionShown() && w) h = std::max(h, w->LineHeight());
  return h;
}

int TzbBarEditControl::GetWidth() const {
  const int width = (Link().UserDefine() & UserDefineBit(udWidth)) ? Link().UserWidth() : Edit().Width();
  return CaptionWidth() + width;
}

int TzbBarEditControl::GetMinWidth() const { return CaptionWidth() + 20; }

bool TzbBarEditControl::IsDrawnSelected() const { return IsSelected() && !Parent().Manager().IsCustomizing(); }

void TzbBarEditControl::Paint(const TRect& r, int view) {
  TCanvas& dc = Parent().Canvas();
  const TzbBarItemControlPainter& p = Parent().Manager().PainterClass();
  const bool selected = IsDrawnSelected();
  TRect rr = r;
  if (CaptionShown()) p.DrawEditCaption(*this, dc, ToQString(Item().Caption()), selected, view, rr);
  p.DrawEditFrame(*this, dc, rr, view, selected, Edit().ReadOnly);
  fEditRect = Enabled() ? rr : TRect{};
  PaintText(dc, rr, view);  // a combo narrows the edit rectangle to its text part
  // The open edit window moves with the text area. The painter prepared it (PrepareEditWindow)
  // when the editing began; it is not prepared again at each paint, as nothing but the painter
  // sets its margins and a new look rebuilds the bar's controls, which ends the editing.
  if (fFocused && Enabled()) PlaceEditor();
}

void TzbBarEditControl::PaintText(TCanvas& dc, const TRect& r, int view) {
  if (fFocused && Enabled()) return;
  Edit().DrawItemText(view, dc, *this, r, ToQString(Edit().Text()));
}

void TzbBarEditControl::PlaceEditor() {
  if (!fEdit) return;
  TRect in;
  if (const TCustomzbBarControl* w = Window()) in = w->ClientInsets();
  TRect r = fEditRect;
  if (Edit().HideEditor()) r.Right = r.Left;
  fEdit->setGeometry(ToQRect(r).translated(in.Left, in.Top));
}

void TzbBarEditControl::Changed(TzbControlChange change) {
  // Ending the editing runs OnExit, which may free this control.
  if (change == TzbControlChange::Enabled && !Enabled() && fFocused &&
      !ControlSurvives(*this, [this] { SetFocused(false); }))
    return;
  TzbBarItemControl::Changed(change);
}

void TzbBarEditControl::FocusLost() {
  // The focus went elsewhere while editing: editing ends and the menus close.
  TCustomzbBarControl* w = Window();
  TzxObjectLink* self = AddObjectLink(this);
  SetFocused(false);
  const bool kept = self->Target != nullptr;
  RemoveObjectLink(self);
  if (kept && w && TCustomzbBarControl::IsBarControlAlive(w)) w->HideAll();
}

void TzbBarEditControl::RightButtonDown(const TPoint& screen) {
  TCustomzbBarControl* w = Window();
  if (w && TCustomzbBarControl::IsBarControlAlive(w)) w->MouseDown(w->ScreenToClient(screen), mbRight);
}

void TzbBarEditControl::SetFocused(bool value, bool byEscape) {
  if (value == fFocused || fEnding) return;
  TzbBarManager& m = Parent().Manager();
  if (value) {
    TCustomzbBarControl* w = Window();
    QWidget* parentWidget = w ? w->Widget() : nullptr;
    if (!parentWidget) return;
    fSavedFocus = QApplication::focusWidget();
    if (!fSavedFocus || !fSavedFocus->isVisible()) fSavedFocus = m.Form();
    CreateEditWindow(*parentWidget);  // the edit window comes with the first editing
    fFocused = true;
    SystemKeysDown = 0;
    Active = true;
    fEdit->setFont(w->GetFontHandle());  // the bar window's font, its own one included
    fEdit->setMaxLength(Edit().MaxLength() > 0 ? Edit().MaxLength() : std::numeric_limits<int>::max());
    fEdit->setReadOnly(Edit().ReadOnly || Edit().HideEditor());
    PlaceEditor();
    fEdit->show();
    m.PainterClass().PrepareEditWindow(*fEdit);
    SetText(Edit().Text());
    fEdit->setFocus(Qt::OtherFocusReason);
    Parent().RepaintControl(*this);
    return;
  }
  fEnding = true;
  fFocused = false;
  Active = false;
  const std::string text = GetText();
  if (fEdit) fEdit->hide();
  // Handing the focus back runs the item's OnExit (the edit window loses the focus), which may free
  // the item or this control; while the control is being destroyed only the item's link tells.
  TzxObjectLink* self = AddObjectLink(this);
  TzxObjectLink* item = AddObjectLink(static_cast<const TzbBarItem*>(&Edit()));
  if (fSavedFocus && fSavedFocus->isVisible())
    fSavedFocus->setFocus(Qt::OtherFocusReason);
  else if (m.Form())
    m.Form()->setFocus(Qt::OtherFocusReason);
  bool kept = self->Target && item->Target;
  RemoveObjectLink(item);
  if (kept) {
    fEnding = false;
    if (m.AlwaysSaveText && !byEscape && !Edit().IsDestroying()) {
      // The item's OnChange may free this control (the customizing popup closes on a new name).
      Edit().SetText(text);
      kept = self->Target != nullptr;
    }
  }
  RemoveObjectLink(self);
  if (!kept) return;
  Parent().RepaintControl(*this);
}

// The whole text of the edit window: cutting it at 255 characters would lose what was typed
// beyond them when the text is stored into the item.
std::string TzbBarEditControl::GetText() const { return fEdit ? FromQString(fEdit->text()) : Edit().Text(); }

void TzbBarEditControl::SetText(const std::string& text) {
  if (!fEdit) return;
  const bool changed = FromQString(fEdit->text()) != text;
  fSettingText = true;
  fEdit->setText(ToQString(text));
  fSettingText = false;
  if (Edit().HideEditor()) Parent().RepaintControl(*this);
  Parent().Manager().PainterClass().SelectEditText(*fEdit, changed);
}

bool TzbBarEditControl::CanClickItem() const {
  const TzbBarWindow& w = Parent();
  return !w.IsMenuWindow() && w.IsVertical() && w.Bar() && w.Bar()->RotateWhenVertical;
}

void TzbBarEditControl::BeforeClick(bool) {
  if (CanClickItem()) return;
  SetFocused(true);
  if (fEdit && fFocused) fEdit->selectAll();
}

void TzbBarEditControl::ControlInactivate(bool force) {
  if (!ControlSurvives(*this, [this] { SetFocused(false); })) return;  // freed by OnExit or OnChange
  TzbBarItemControl::ControlInactivate(force);
}

void TzbBarEditControl::StoreText() { Edit().SetText(GetText()); }

bool TzbBarEditControl::StoreTextKeepsControl() {
  TzxObjectLink* self = AddObjectLink(this);
  StoreText();
  const bool kept = self->Target != nullptr;
  RemoveObjectLink(self);
  return kept;
}

void TzbBarEditControl::EditTextChanged() {
  if (!fSettingText) Edit().CurChange();
}

bool TzbBarEditControl::EditKeyDown(QKeyEvent& e) {
  const int key = e.key();
  TCustomzbBarControl* w = Window();
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    // Storing the text may run a command that closes the window or frees this control.
    const bool kept = StoreTextKeepsControl();
    if (!w || !TCustomzbBarControl::IsBarControlAlive(w)) return true;
    if (kept) SetFocused(false);
    if (TCustomzbBarControl::IsBarControlAlive(w)) w->KeyDown(key, ShiftOf(e.modifiers()));
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    SourceLink().UseLink(true);
    const bool kept = StoreTextKeepsControl();
    if (!w || !TCustomzbBarControl::IsBarControlAlive(w)) return true;
    if (kept) SetFocused(false);
    if (TCustomzbBarControl::IsBarControlAlive(w)) w->HideAll();
    return true;
  }
  if (key == Qt::Key_Escape) {
    // Esc held together with Ctrl or Alt ends the editing as leaving it does (the text is kept
    // under AlwaysSaveText). OnExit may free this control: then nothing is selected.
    const bool byEscape = !(e.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool kept = ControlSurvives(*this, [this, byEscape] { SetFocused(false, byEscape); });
    if (kept && w && TCustomzbBarControl::IsBarControlAlive(w)) w->SelectItem(this);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- combo controls

TCustomzbBarComboControl::~TCustomzbBarComboControl() {
  if (fDroppedDown) {
    fDroppedDown = false;
    CustomCombo().CloseUp();
  }
}

void TCustomzbBarComboControl::GetDropDownColors(bool selected, bool pressed, int& arrowColorIndex,
                                                 TBrush& brush) const {
  Parent().Manager().PainterClass().GetComboButtonColors(*this, selected, pressed, arrowColorIndex, brush);
}

TRect TzbBarEditControl::GetEditRect() const {
  if (!Enabled()) return TRect{};
  TRect r = fEditRect;
  if (Edit().HideEditor()) r.Right = r.Left;
  return r;
}

TCustomzbBarCombo& TCustomzbBarComboControl::CustomCombo() const { return static_cast<TCustomzbBarCombo&>(Item()); }

void TCustomzbBarComboControl::PaintText(TCanvas& dc, const TRect& r, int view) {
  const TzbBarItemControlPainter& p = Parent().Manager().PainterClass();
  const int buttonWidth = p.GetComboButtonWidth(dc.TextWidth(QStringLiteral("0")));
  TRect text = r;
  text.Right -= buttonWidth + p.GetComboButtonGap();
  TRect button = r;
  button.Left = text.Right + p.GetComboButtonGap();
  ButtonRect = button;
  // Without a visible editor the entry stays drawn while the control is being edited.
  if (!Focused() || !Enabled() || CustomCombo().HideEditor()) {
    fPaintView = view;
    PaintEntry(dc, text);
  }
  p.DrawComboButton(*this, dc, IsDrawnSelected() || fDroppedDown, fDroppedDown, button);
  if (Enabled()) fEditRect = text;
}

void TCustomzbBarComboControl::PaintEntry(TCanvas& dc, const TRect& text) {
  const std::string shown = Focused() ? GetText() : CustomCombo().Text();
  CustomCombo().DrawItemText(fPaintView, dc, *this, text, ToQString(shown));
}

void TCustomzbBarComboControl::SetFocused(bool value, bool byEscape) {
  if (!value && fDroppedDown) SetDroppedDown(false);
  TzbBarEditControl::SetFocused(value, byEscape);
  if (value && Focused() && Enabled()) {
    // The text part ends at the button.
    Parent().RepaintControl(*this);
  }
}

void TCustomzbBarComboControl::SetDroppedDown(bool value) {
  // A read-only combo never drops down, but a list that is open (it was opened before the combo
  // became read-only) may still close.
  if (value == fDroppedDown || (value && CustomCombo().ReadOnly)) return;
  fDroppedDown = value;
  Parent().RepaintControl(*this);
  if (!value) {
    DropDownChanged(false);
    CustomCombo().CloseUp();
    return;
  }
  TCustomzbBarControl* w = Window();
  if (!w) return;
  const TRect r = Link().ItemRect;
  const bool toRight = Parent().IsMenuWindow() || Parent().IsVertical();
  const TPoint corner = toRight ? Point(r.Right, r.Top) : Point(r.Left + CaptionWidth(), r.Bottom);
  const TPoint screen = w->ClientToScreen(corner);
  const TPoint topLeft = w->ClientToScreen(Point(r.Left, r.Top));
  const TRect onScreen = Rect(topLeft.X, topLeft.Y, topLeft.X + r.Width(), topLeft.Y + r.Height());
  CustomCombo().DropDown(screen.X, screen.Y, onScreen, toRight);
  DropDownChanged(true);
}

bool TCustomzbBarComboControl::CursorOnButton() const {
  TCustomzbBarControl* w = Window();
  if (!w) return false;
  const TPoint p = w->ScreenToClient(BarCursorPos());
  const TRect item = Link().ItemRect;
  return CustomCombo().HideEditor() ? p.X >= item.Left + CaptionWidth() && PtInRect(item, p)
                                    : PtInRect(ButtonRect, p);
}

void TCustomzbBarComboControl::BeforeClick(bool byMouse) {
  const bool wasOpen = fDroppedDown;
  fPressedWhileOpen = false;
  TzbBarEditControl::BeforeClick(byMouse);
  if (!byMouse || CanClickItem()) return;
  if (wasOpen) {
    fPressedWhileOpen = fDroppedDown && CursorOnButton();
    return;
  }
  if (CursorOnButton()) SetDroppedDown(true);
}

void TCustomzbBarComboControl::DoClick() {
  // The release of a press on the open list's button closes the list when it is still there.
  const bool closes = fPressedWhileOpen && fDroppedDown && CursorOnButton();
  fPressedWhileOpen = false;
  if (closes) {
    SetDroppedDown(false);
    return;
  }
  TzbBarEditControl::DoClick();
}

void TCustomzbBarComboControl::ControlInactivate(bool force) {
  SetDroppedDown(false);
  TzbBarEditControl::ControlInactivate(force);
}

bool TCustomzbBarComboControl::EditKeyDown(QKeyEvent& e) {
  const int key = e.key();
  const unsigned shift = ShiftOf(e.modifiers());
  if (key == Qt::Key_F4 || ((shift & ssAlt) && (key == Qt::Key_Up || key == Qt::Key_Down))) {
    SetDroppedDown(!fDroppedDown);
    return true;
  }
  if (fDroppedDown && CustomCombo().CheckKeyForDropDownWindow(key, shift)) {
    if (QWidget* window = CustomCombo().GetDropDownWindow()) {
      QKeyEvent copy(e.type(), e.key(), e.modifiers(), e.text());
      QApplication::sendEvent(window, &copy);
      return true;
    }
  }
  return TzbBarEditControl::EditKeyDown(e);
}

TzbBarComboControl::~TzbBarComboControl() {
  QObject::disconnect(fClicked);
  QObject::disconnect(fRowChanged);
}

TzbBarCustomCombo& TzbBarComboControl::Combo() const { return static_cast<TzbBarCustomCombo&>(Item()); }

// The text area shows the current entry as the list draws it (the item's DrawItem: its OnDrawItem
// or the painter's list entry), in the edit colours and inside the text area.
void TzbBarComboControl::PaintEntry(TCanvas& dc, const TRect& text) {
  TColor textColor = clWindowText, background = clWindow;
  Parent().Manager().PainterClass().GetEditColors(*this, textColor, background);
  dc.Brush.Color = background;
  dc.Brush.Style = bsSolid;
  dc.Font.Color = textColor;
  struct Scope {
    TCanvas& Dc;
    TzbBarCustomCombo& Combo;
    ~Scope() {
      Combo.PaintingInEdit = false;
      Dc.Painter().restore();
    }
  } scope{dc, Combo()};
  dc.Painter().save();
  dc.Painter().setClipRect(ToQRect(text), Qt::IntersectClip);
  Combo().PaintingInEdit = true;
  Combo().DrawItem(dc, Combo().GetCurItemIndex(), text, false);
}

void TzbBarComboControl::SetFocused(bool value, bool byEscape) {
  const bool gaining = value && !Focused();
  const int index = Combo().ItemIndex();
  if (gaining) fCurrentIndex = index < 0 ? -1 : index;
  TCustomzbBarComboControl::SetFocused(value, byEscape);
  // The edit shows the entry of the index, not the item's text: after new entries the text may be
  // an old one, which Enter would store as a free text. (Putting the text in looked for its entry.)
  if (gaining && Focused() && index >= 0 && index < static_cast<int>(Combo().Items().size())) {
    fCurrentIndex = index;
    SetText(Combo().Items()[index]);
  }
}

void TzbBarComboControl::DropDownChanged(bool open) {
  QObject::disconnect(fClicked);
  QObject::disconnect(fRowChanged);
  QListWidget* list = Combo().ListBox();
  if (!open || !list || !list->isVisible()) return;
  fClicked = QObject::connect(list, &QListWidget::itemClicked, list,
                              [this, list](QListWidgetItem* item) { ListChosen(list->row(item)); });
  fRowChanged = QObject::connect(list, &QListWidget::currentRowChanged, list, [this](int row) { ListRowChanged(row); });
  SyncSelection();
}

void TzbBarComboControl::ShowEntry(int index) {
  fCurrentIndex = index;
  // OnCurChange may free this control (a handler that hides the combo), also from the text set (the
  // flat look reports that change at once): nothing of it is read then.
  TzxObjectLink* self = AddObjectLink(this);
  SetText(index >= 0 ? Combo().Items()[index] : std::string());
  if (self->Target) Combo().CurChange();
  const bool kept = self->Target != nullptr;
  RemoveObjectLink(self);
  if (kept && Editor()) Editor()->selectAll();
}

bool TzbBarComboControl::EditKeyDown(QKeyEvent& e) {
  const int key = e.key();
  const unsigned shift = ShiftOf(e.modifiers());
  const int count = static_cast<int>(Combo().Items().size());
  const bool toggles = key == Qt::Key_F4 || ((shift & ssAlt) && (key == Qt::Key_Up || key == Qt::Key_Down));
  if (toggles || (DroppedDown() && Combo().CheckKeyForDropDownWindow(key, shift)))
    return TCustomzbBarComboControl::EditKeyDown(e);
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) && fCurrentIndex >= 0 &&
      fCurrentIndex < count && Combo().Items()[fCurrentIndex] == GetText()) {
    SetDroppedDown(false);
    // The item's OnChange may free this control (hiding the item destroys it): the key ends there.
    TzxObjectLink* self = AddObjectLink(this);
    Combo().SetItemIndex(fCurrentIndex);
    const bool kept = self->Target != nullptr;
    RemoveObjectLink(self);
    if (!kept) return true;
  }
  if (!DroppedDown() && shift == 0 && (key == Qt::Key_Up || key == Qt::Key_Down)) {
    const int next = fCurrentIndex + (key == Qt::Key_Up ? -1 : 1);
    if (next >= 0 && next < count && !(fCurrentIndex < 0 && key == Qt::Key_Up))
      ShowEntry(next);
    else if (fCurrentIndex < 0 && key == Qt::Key_Down && count > 0)
      ShowEntry(0);
    return true;
  }
  return TCustomzbBarComboControl::EditKeyDown(e);
}

bool TzbBarComboControl::EditWheel(int lines) {
  if (DroppedDown()) {
    if (QListWidget* list = Combo().ListBox())
      list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() + lines);
    return true;
  }
  const int next = fCurrentIndex + lines;
  if (next >= 0 && next < static_cast<int>(Combo().Items().size())) ShowEntry(next);
  return true;
}

void TzbBarComboControl::StoreText() {
  const std::string text = GetText();
  if (fCurrentIndex >= 0 && fCurrentIndex < static_cast<int>(Combo().Items().size()) &&
      Combo().Items()[fCurrentIndex] == text && Combo().ItemIndex() != fCurrentIndex)
    Combo().SetItemIndex(fCurrentIndex);
  else
    Combo().SetText(text);  // at the kept index too: after new entries the item may hold an old text
}

void TzbBarComboControl::EditTextChanged() {
  // OnCurChange may free this control: the list is then not followed.
  TzxObjectLink* self = AddObjectLink(this);
  TzbBarEditControl::EditTextChanged();
  const bool kept = self->Target != nullptr;
  RemoveObjectLink(self);
  if (kept && !fSettingText) SyncSelection();
}

void TzbBarComboControl::SyncSelection() {
  const std::string text = GetText();
  const auto& items = Combo().Items();
  if (!(fCurrentIndex >= 0 && fCurrentIndex < static_cast<int>(items.size()) && items[fCurrentIndex] == text))
    fCurrentIndex = Combo().FindEntry(text);
  QListWidget* list = Combo().ListBox();
  if (!DroppedDown() || !list) return;
  const QSignalBlocker block(list);
  if (fCurrentIndex >= 0 && AnsiSameText(items[fCurrentIndex], text)) {
    list->setCurrentRow(fCurrentIndex);
  } else {
    list->clearSelection();
    list->setCurrentRow(-1);
    if (fCurrentIndex >= 0) list->scrollToItem(list->item(fCurrentIndex));
  }
}

void TzbBarComboControl::ListRowChanged(int row) {
  if (row < 0 || row >= static_cast<int>(Combo().Items().size())) return;
  fCurrentIndex = row;
  TzxObjectLink* self = AddObjectLink(this);  // as in ShowEntry
  SetText(Combo().Items()[row]);
  if (self->Target) Combo().CurChange();
  RemoveObjectLink(self);
}

TzbBarComboControl* ComboControlOf(const TzbBarItem& item, bool dropped) {
  for (int i = 0; i < item.LinkCount(); ++i)
    if (auto* c = dynamic_cast<TzbBarComboControl*>(item.GetLink(i)->Control());
        c && (dropped ? c->DroppedDown() : c->Focused()))
      return c;
  return nullptr;
}

void TzbBarCustomCombo::TakeDropDownChoice(const std::function<void()>& take) {
  TzbBarComboControl* c = ComboControlOf(*this, true);
  if (!c) c = ComboControlOf(*this, false);
  if (!c) {
    CloseUp();
    take();
    return;
  }
  auto* w = dynamic_cast<TCustomzbBarControl*>(&c->Parent());
  TzxObjectLink* self = AddObjectLink(c);
  TzxObjectLink* item = AddObjectLink(this);
  c->SetDroppedDown(false);
  if (self->Target) c->SetFocused(false, true);
  if (self->Target && w && TCustomzbBarControl::IsBarControlAlive(w)) w->HideAll();
  const bool kept = item->Target != nullptr;
  RemoveObjectLink(self);
  RemoveObjectLink(item);
  if (kept) take();
}

void TzbBarComboControl::ListChosen(int row) {
  if (row < 0 || row >= static_cast<int>(Combo().Items().size())) return;
  fCurrentIndex = row;
  SetText(Combo().Items()[row]);
  // The link is used and the menus close before the entry becomes the item's index: OnCloseUp and
  // OnChange may free the item, this control or the bar, none of which is touched after it. The
  // editing ends without storing the text (as by Esc): the chosen index is stored last.
  TzbBarCustomCombo& combo = Combo();
  TCustomzbBarControl* w = Window();
  TzxObjectLink* self = AddObjectLink(this);
  TzxObjectLink* item = AddObjectLink(&combo);
  SetDroppedDown(false);
  if (self->Target) SourceLink().UseLink(true);
  if (self->Target) SetFocused(false, true);
  if (self->Target && w && TCustomzbBarControl::IsBarControlAlive(w)) w->HideAll();
  if (item->Target) combo.SetItemIndex(row);
  RemoveObjectLink(self);
  RemoveObjectLink(item);
}

}  // namespace zyn
