/*
 * Implements a single-line edit that draws its own text, with an optional password mask,
 * horizontal scrolling, an automatic height, speed buttons inside its right edge and hooks into an
 * autocomplete helper. TZCLSpecialButtons owns its TZCLSpecialButton items, and each item creates
 * one speed button on the collection's owner. A property change on an item calls Update; for an
 * edit owner that becomes LayoutButtons, and ShrinkTextArea reserves the buttons' width and places
 * them. Text changes pass through TextChangedAt, which rebuilds FDisplayText first. Measuring,
 * caret placement and painting all use FDisplayText with MeasureFont, so their widths agree.
 */
#include "widgets/controls/ZCLCustomEdit.h"

#include "platform/QtText.h"
#include "widgets/controls/ZCL3DCaption.h"
#include "widgets/controls/ZCLEditAutoComplete.h"
#include "widgets/controls/ZCLSpeedButton.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>

#include <algorithm>

namespace zyn {

// The button takes the item's index as its Tag so that Delete can renumber both together. When the
// owner is an edit, the button adopts the edit's button style and, with CustomButtonParentCtlXP,
// the edit's CtlXP.
TZCLSpecialButton::TZCLSpecialButton(TZCLSpecialButtons* collection, int index)
    : fCollection(collection), fButton(new TZCLSpeedButton(collection->Owner())), fIndex(index) {
  fButton->SetCtlXP(false);
  fButton->SetColor(clBtnFace);
  fButton->setCursor(Qt::ArrowCursor);
  fButton->SetTag(index);
  fButton->SetHideHint(false);
  auto* edit = qobject_cast<TZCLCustomEdit*>(collection->Owner());
  if (edit) {
    fButton->SetButtonStyle(edit->CustomButtonsStyle());
    if (edit->CustomButtonParentCtlXP()) fButton->SetCtlXP(edit->CtlXP());
  }
  // fIndex is read at click time, so a renumbering by Delete is followed. An edit owner dispatches
  // through ButtonClick, which calls both handlers; any other owner calls only the item's OnClick.
  fButton->OnClick = [this](QObject*) {
    if (auto* owner = qobject_cast<TZCLCustomEdit*>(fCollection->Owner()))
      owner->ButtonClick(fIndex);
    else if (const TZCLOnCustomBtnClick onClick = OnClick)  // a copy: the handler may delete the item
      onClick(fButton, fIndex);
  };
  fButton->show();
}

TZCLSpecialButton::~TZCLSpecialButton() {
  // The item may go inside its button's own click: the button leaves at once and is freed once
  // that click has returned.
  fButton->hide();
  fButton->deleteLater();
}

// Setters that can change a button's size or look end here; SetHint and SetCursor do not call it.
void TZCLSpecialButton::Changed() { fCollection->Update(); }

void TZCLSpecialButton::SetCaption(const QString& caption) {
  fButton->SetCaption(caption);
  Changed();
}
void TZCLSpecialButton::SetGlyph(const QImage& glyph) {
  fButton->SetGlyph(glyph);
  Changed();
}
void TZCLSpecialButton::SetEnabled(bool enabled) {
  fButton->setEnabled(enabled);
  Changed();
}
void TZCLSpecialButton::SetGroupIndex(int group) {
  fButton->SetGroupIndex(group);
  Changed();
}
void TZCLSpecialButton::SetAllowAllUp(bool value) {
  fButton->SetAllowAllUp(value);
  Changed();
}
void TZCLSpecialButton::SetHint(const QString& hint) { fButton->setToolTip(hint); }
void TZCLSpecialButton::SetCtlXP(bool value) {
  fButton->SetCtlXP(value);
  Changed();
}
void TZCLSpecialButton::SetCursor(const QCursor& cursor) { fButton->setCursor(cursor); }
void TZCLSpecialButton::SetFont(const QFont& font) {
  fButton->setFont(font);
  Changed();
}
void TZCLSpecialButton::SetParentFont(bool value) {
  // The attribute is cleared while ParentFont is on. With ParentFont on, the owner's current font
  // is also copied to the button at once.
  fButton->setAttribute(Qt::WA_SetFont, !value);
  if (value && fCollection->Owner()) fButton->setFont(fCollection->Owner()->font());
  Changed();
}
TZCLButtonLayout& TZCLSpecialButton::Layout() { return fButton->ButtonLayout(); }
TZCLFxCaption& TZCLSpecialButton::FontFX() { return fButton->FontFX(); }

// Destroying each item hides its button and schedules the button's deletion.
TZCLSpecialButtons::~TZCLSpecialButtons() { Clear(); }

TZCLSpecialButton* TZCLSpecialButtons::Add() {
  // The new index is the count before insertion, so indexes stay 0..Count-1 in vector order.
  fItems.push_back(std::make_unique<TZCLSpecialButton>(this, Count()));
  Update();
  return fItems.back().get();
}

// Out-of-range indexes are ignored. After the erase, every item is renumbered, index and Tag
// together, so click dispatch keeps matching positions: deleting 1 from [0,1,2] leaves two items
// numbered 0 and 1.
void TZCLSpecialButtons::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  fItems.erase(fItems.begin() + index);
  for (int i = 0; i < Count(); ++i) {
    fItems[i]->fIndex = i;
    fItems[i]->fButton->SetTag(i);
  }
  Update();
}

// No Update is called here, so the owner is not laid out again.
void TZCLSpecialButtons::Clear() { fItems.clear(); }

// The grid sizes every cell from the first button. Example: a 100-pixel content width, 24x24 cells
// and 5 items give columns = clamp(100/24 = 4, 1, 5) = 4 and rows = (5+3)/4 = 2. The owner is
// resized to 96 by 48 plus its frame, and item 4 goes to column 0, row 1. The empty check keeps
// clamp's upper bound at least 1; max(1, …) avoids dividing by a zero width.
void TZCLSpecialButtons::Update() {
  if (!fAutoLayout || !fOwner) return;
  if (auto* edit = qobject_cast<TZCLCustomEdit*>(fOwner)) {
    edit->LayoutButtons();
    return;
  }
  if (fItems.empty()) return;
  const QSize cell = fItems.front()->fButton->size();
  const int columns = std::clamp(fOwner->contentsRect().width() / std::max(1, cell.width()), 1, Count());
  const int rows = (Count() + columns - 1) / columns;
  fOwner->resize(columns * cell.width() + fOwner->width() - fOwner->contentsRect().width(),
                 rows * cell.height() + fOwner->height() - fOwner->contentsRect().height());
  const QPoint origin = fOwner->contentsRect().topLeft();
  for (int i = 0; i < Count(); ++i)
    fItems[i]->fButton->move(origin.x() + (i % columns) * cell.width(), origin.y() + (i / columns) * cell.height());
}

// Add has already laid the buttons out; AdjustHeight follows because with AutoSize the minimum
// width depends on the button count.
TZCLSpecialButton* TZCLCustomEdit::AddCustomButton() {
  TZCLSpecialButton* item = FCustomButtons->Add();
  AdjustHeight();
  return item;
}

// Delete's Update lays the buttons out again, but AdjustHeight is not called here.
void TZCLCustomEdit::DeleteCustomButton(int index) { FCustomButtons->Delete(index); }

// Lays the buttons out again through DoLayout, then schedules a repaint.
void TZCLCustomEdit::LayoutButtons() {
  DoLayout();
  update();
}

// Turning the link off leaves each button's current CtlXP as it is. Turning it on copies the
// edit's value to every button directly, without an item-level Update.
void TZCLCustomEdit::SetCustomButtonParentCtlXP(bool value) {
  if (value == FCustomButtonParentCtlXP) return;
  FCustomButtonParentCtlXP = value;
  if (value)
    for (int i = 0; i < CustomButtonCount(); ++i) CustomButton(i)->Button()->SetCtlXP(CtlXP());
}

// The base setter runs first so that CtlXP() already returns the new value when it is copied.
void TZCLCustomEdit::SetCtlXP(bool value) {
  TZCLBaseEdit::SetCtlXP(value);
  if (FCustomButtonParentCtlXP)
    for (int i = 0; i < CustomButtonCount(); ++i) CustomButton(i)->Button()->SetCtlXP(CtlXP());
}

// If ReadButtonStyle does not accept the name, nothing changes. The themed flag reaches only the
// first button, and only if one exists at that moment.
void TZCLCustomEdit::ReadCustomButtonStyle(const QString& name) {
  TZCLUserButtonStyle style = ubsIntegrated;
  bool themed = false;
  if (!ReadButtonStyle(name, style, themed)) return;
  SetCustomButtonsStyle(style);
  if (themed && CustomButtonCount() > 0) CustomButton(0)->SetCtlXP(true);
}

// Negative or unchanged widths are ignored, and the layout is skipped while loading or updating.
void TZCLCustomEdit::SetCustomButtonWidth(int value) {
  if (value == FCustomButtonWidth || value < 0) return;
  FCustomButtonWidth = value;
  if (!IsLoading() && !IsUpdating()) LayoutButtons();
}

void TZCLCustomEdit::SetCustomButtonsStyle(TZCLUserButtonStyle value) {
  if (value == FCustomButtonsStyle) return;
  FCustomButtonsStyle = value;
  // Each button takes the new style before any layout is done.
  for (int i = 0; i < CustomButtonCount(); ++i) CustomButton(i)->Button()->SetButtonStyle(value);
  if (!IsLoading() && !IsUpdating()) LayoutButtons();
}

// Both handlers get the edit as sender, and the item's handler runs first.
void TZCLCustomEdit::ButtonClick(int index) {
  if (index < 0 || index >= CustomButtonCount()) return;
  TZCLSpecialButton* item = CustomButton(index);
  // The item's handler may delete the item (its button lives until this click has returned).
  TZCLSpeedButton* button = item->Button();
  if (const TZCLOnCustomBtnClick onClick = item->OnClick) onClick(this, index);
  if (OnBtnClick) OnBtnClick(this, button, index);
}

// Example: 2 buttons of width 16 with area.Right at 200. Right becomes 200 - 33 = 167, leaving a
// one-pixel gap, and the buttons land at x 168 and 184, ending at 200.
void TZCLCustomEdit::ShrinkTextArea(TRect& area) {
  TZCLBaseEdit::ShrinkTextArea(area);
  if (CustomButtonCount() == 0) return;
  area.Right -= CustomButtonCount() * FCustomButtonWidth + 1;
  // Without visual styles the buttons of the Windows border reach its top.
  const int top = Bevel().Mode() == bmWindows && !GetThemedLook() ? 0 : area.Top;
  for (int i = 0; i < CustomButtonCount(); ++i)
    CustomButton(i)->Button()->setGeometry(area.Right + 1 + i * FCustomButtonWidth, top, FCustomButtonWidth,
                                           area.Height());
}

// The collection gets this edit as owner, so items find it through qobject_cast and route layout
// and clicks to it.
TZCLCustomEdit::TZCLCustomEdit(QWidget* parent)
    : TZCLBaseEdit(parent), FCustomButtons(std::make_unique<TZCLSpecialButtons>(this)) {
  FSelectAllToEnd = true;
}

TZCLCustomEdit::~TZCLCustomEdit() {
  // A suggestion list open for this edit would stay on the desktop.
  if (PopupActive() && FAutoComplete->ServedEdit() == this) FAutoComplete->ClosePopup();
  FCustomButtons->Clear();
}

// A mask replaces each character one for one, so display positions match text positions. A null
// character means no mask.
void TZCLCustomEdit::RefreshDisplayText() {
  FDisplayText = FPasswordChar.isNull() ? FText : QString(FText.size(), FPasswordChar);
}

// MaxLength 0 means no limit. The comparison follows the truncation, so a longer text whose first
// MaxLength characters equal the current text changes nothing.
void TZCLCustomEdit::SetText(const QString& value) {
  QString text = value;
  if (FMaxLength != 0 && text.size() > FMaxLength) text.truncate(FMaxLength);
  if (text == FText) return;
  StoreText(text);
}

// Positions are 1-based: position 1 reports the whole text as changed. UpdateCaret would return
// without focus anyway.
void TZCLCustomEdit::TextSetNotification() {
  FSelLength = 0;
  FScrollX = 0;
  RefreshDisplayText();
  TextChangedAt(1);
  if (hasFocus()) UpdateCaret();
}

// The display text is rebuilt before the base class reacts, so anything the base does measures the
// new masked text.
void TZCLCustomEdit::TextChangedAt(int position) {
  RefreshDisplayText();
  TZCLBaseEdit::TextChangedAt(position);
}

void TZCLCustomEdit::SetPasswordChar(QChar value) {
  if (value == FPasswordChar) return;
  FPasswordChar = value;
  // A new mask changes every shown character, hence position 1.
  TextChangedAt(1);
}

std::intptr_t TZCLCustomEdit::EditMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  // Only the low byte of wParam is used, and zero clears the mask. The answer for
  // EM_GETPASSWORDCHAR is the first byte of the converted character, or 0 when the conversion
  // gives nothing.
  if (message == EM_SETPASSWORDCHAR) {
    const char c = static_cast<char>(wParam & 0xFF);
    SetPasswordChar(c == 0 ? QChar() : ToQString(std::string_view(&c, 1)).at(0));
    return 0;
  }
  if (message == EM_GETPASSWORDCHAR) {
    if (FPasswordChar.isNull()) return 0;
    const std::string c = FromQString(QString(FPasswordChar));
    return c.empty() ? 0 : static_cast<unsigned char>(c[0]);
  }
  return TZCLBaseEdit::EditMessage(message, wParam, lParam);
}

void TZCLCustomEdit::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  AdjustHeight();
}

// Example: a TextHeight of 15 gives h = 75/4 = 18. With the Windows bevel the height is 23;
// otherwise it is 18 + 2*BevelExtent. The width never shrinks and grows to at least buttons *
// width + 30, for example 62 for two 16-pixel buttons.
void TZCLCustomEdit::AdjustHeight() {
  if (!FAutoSize || IsLoading()) return;
  const int h = TextHeight() * 5 / 4;
  const int extra = Bevel().Mode() == bmWindows ? 5 : 2 * Bevel().BevelExtent();
  resize(std::max(width(), CustomButtonCount() * FCustomButtonWidth + 30), h + extra);
}

QFont TZCLCustomEdit::MeasureFont() const {
  QFont f = EffectiveFont();
  // The character spacing is the Font3D tracing, when measuring as when drawing.
  const int tracing = EffectiveFont3D().Tracing();
  if (tracing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, tracing);
  return f;
}

// count is a number of leading display characters; 0 gives width 0.
int TZCLCustomEdit::PrefixWidth(int count) const {
  return QFontMetrics(MeasureFont()).horizontalAdvance(FDisplayText.left(count));
}

int TZCLCustomEdit::CaretDepth() const {
  const TZCL3DCaption& font3D = EffectiveFont3D();
  switch (font3D.Style()) {
    case tdSunken:
    case tdSunkenShadow:
      return font3D.ShadowDepth();
    case tdRaised:
    case tdRaisedShadow:
      return font3D.LightDepth();
    default:
      return 0;
  }
}

// Example: a 100-pixel text rectangle starting at 4 and a text width of 60 give 44 when
// right-justified and 4 + 20 = 24 when centred; the scroll offset is then subtracted.
int TZCLCustomEdit::TextOrigin() const {
  const int textWidth = PrefixWidth(static_cast<int>(FDisplayText.size()));
  int x = FTextRect.Left;
  if (FAlignment == taRightJustify)
    x = FTextRect.Right - textWidth;
  else if (FAlignment == taCenter)
    x = FTextRect.Left + (FTextRect.Width() - textWidth) / 2;
  return x - FScrollX;
}

// edge is the midpoint of character i, so the result is the 1-based caret position before the
// first character whose midpoint lies at or right of x. Example: 10-pixel characters from origin
// 0, x = 7 gives 2; past the last midpoint the result is n+1.
int TZCLCustomEdit::CharAtX(int x) {
  const int origin = TextOrigin();
  const int n = static_cast<int>(FDisplayText.size());
  const QFontMetrics fm(MeasureFont());
  for (int i = 1; i <= n; ++i) {
    const int edge = PrefixWidth(i) + origin - fm.horizontalAdvance(FDisplayText.at(i - 1)) / 2;
    if (edge >= x) return i;
  }
  return n + 1;
}

void TZCLCustomEdit::UpdateCaret() {
  // An edit without the focus keeps its view: the caret and the scrolling follow when it comes.
  if (!hasFocus() || !FCaretShown) return;
  // TextOrigin already subtracts FScrollX and FScrollX is added back, so c stays valid after the
  // scrolling below changes FScrollX.
  const int c = TextOrigin() + FScrollX - 1 + CaretDepth();
  int x = c + PrefixWidth(FCaretPos - 1) - FScrollX;
  const int L = FTextRect.Left, R = FTextRect.Right;
  if (x > R) {
    // Example: L 4, R 104 and a caret x of 110 scroll by 110 - 104 + 4 + 2 = 12, so the caret ends
    // inside the right edge.
    FScrollX += x - R + L + 2;
    update();
  } else if (x < L && FScrollX != 0) {
    // Scrolling back never goes below 0.
    FScrollX = std::max(0, FScrollX - std::abs(x) - L - 2);
    update();
  }
  // x is computed again with the new offset; the caret is drawn one pixel right of it, at the text
  // rectangle's top.
  x = c + PrefixWidth(FCaretPos - 1) - FScrollX;
  FCaretX = x + 1;
  FCaretY = FTextRect.Top;
}

void TZCLCustomEdit::SetShowEndUnfocused(bool value) {
  if (value == FShowEndUnfocused) return;
  FShowEndUnfocused = value;
  // Without focus the scroll is reset only when the option is turned off; PaintText computes it
  // while the option is on.
  if (!value && !hasFocus()) FScrollX = 0;
  update();
}

void TZCLCustomEdit::PaintText(TCanvas& canvas) {
  if (IsUpdating()) return;
  // The scroll puts the text end 2 pixels inside Right. Example: Left 4, Right 104 and a text of
  // 150 give 4 + 150 - 104 + 2 = 52; a short text gives 0.
  if (FShowEndUnfocused && !hasFocus() && FAlignment == taLeftJustify)
    FScrollX = std::max(0, FTextRect.Left + PrefixWidth(static_cast<int>(FDisplayText.size())) - FTextRect.Right + 2);
  canvas.Painter().save();
  canvas.SetClipRect(FTextArea);
  FillBackground(canvas, FTextArea, EffectiveColor());
  // A scrolled text stays inside the text rectangle, off the margin of the text area.
  if (FScrollX != 0) canvas.SetClipRect(FTextRect);
  canvas.Font.Font = EffectiveFont();
  canvas.Font.Color = FontColor();
  canvas.Brush.Style = bsClear;
  const int origin = TextOrigin();
  // The selection band covers the text and its 3D depths.
  const TZCL3DCaption& font3D = EffectiveFont3D();
  // The band is as tall as the text plus both 3D depths, kept within the text rectangle.
  int h = TextHeight();
  if (font3D.Style() != tdNone) h += font3D.LightDepth() + font3D.ShadowDepth();
  const TRect textBox = Rect(origin, FTextRect.Top,
                             std::max(FTextRect.Right, origin + PrefixWidth(static_cast<int>(FDisplayText.size())) + 8),
                             FTextRect.Bottom);
  const unsigned flags = isEnabled() ? unsigned(dtfEnabled) : 0u;
  const unsigned format = DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
  Draw3DText(canvas, FDisplayText, &font3D, TRect{}, flags, format, textBox);
  // The selection is hidden only when all three hold: FSelectionHiddenNow, FHideSelection and no
  // focus.
  const bool showSelection = FSelLength > 0 && !(FSelectionHiddenNow && FHideSelection && !hasFocus());
  if (showSelection) {
    const int x1 = origin + PrefixWidth(FSelStart - 1);
    const int x2 = origin + PrefixWidth(FSelStart - 1 + FSelLength);
    const TRect band = Rect(std::max(x1, FTextRect.Left), FTextRect.Top, std::min(x2, FTextRect.Right),
                            std::min(FTextRect.Top + h, FTextRect.Bottom));
    // The selection is drawn by filling the band and then drawing the whole text again, clipped to
    // the band, in the highlight colour. This way the selected characters change colour without
    // splitting the string.
    canvas.Brush = TBrush{FHighlightBack, bsSolid, QImage()};
    canvas.FillRect(band);
    canvas.Painter().save();
    canvas.SetClipRect(band);
    canvas.Brush.Style = bsClear;
    canvas.Font.Color = FHighlightText;
    Draw3DText(canvas, FDisplayText, &font3D, TRect{}, flags, format, textBox);
    canvas.Painter().restore();
  }
  canvas.Painter().restore();
}

// The QPointer turns null when the helper is destroyed, which makes this false.
bool TZCLCustomEdit::PopupActive() const { return FAutoComplete && FAutoComplete->PopupOpen(); }

bool TZCLCustomEdit::KeyCommand(int key, Qt::KeyboardModifiers modifiers) {
  // Escape is consumed here, while Enter accepts the choice and still goes on to the base edit and
  // to AddUnknown below.
  if (PopupActive()) {
    // The suggestion list takes Up and Down on their release; Enter and Esc close it.
    if (key == Qt::Key_Up || key == Qt::Key_Down) return true;
    if (key == Qt::Key_Escape) {
      FAutoComplete->CancelPopup();
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) FAutoComplete->AcceptPopup();
  }
  // In a single line, Up and Down move like Left and Right.
  if (key == Qt::Key_Up)
    key = Qt::Key_Left;
  else if (key == Qt::Key_Down)
    key = Qt::Key_Right;
  // With text completion a Backspace over the completed rest also takes the typed character.
  if (key == Qt::Key_Backspace && TextCompletionActive() && FSelLength > 0 && FSelStart > 1) {
    // Example: after typing "ab", the completion "abcde" selects "cde" from position 3. A
    // Backspace then widens the selection to start at 2 with length 4, leaving "a".
    --FSelStart;
    ++FSelLength;
  }
  const bool handled = TZCLBaseEdit::KeyCommand(key, modifiers);
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FAutoComplete && FAutoComplete->Enabled() &&
      (FAutoComplete->AddUnknownOn() & aaControlReturn))
    FAutoComplete->AddUnknown(this, FText);
  return handled;
}

TZCLEditAutoComplete* TZCLCustomEdit::AutoComplete() const { return FAutoComplete.data(); }

// The helper is not owned: the QPointer only watches it and clears itself when the helper is
// destroyed.
void TZCLCustomEdit::SetAutoComplete(TZCLEditAutoComplete* value) { FAutoComplete = value; }

bool TZCLCustomEdit::TextCompletionActive() const {
  return FAutoComplete && FAutoComplete->Enabled() && (FAutoComplete->Mode() & amText);
}

void TZCLCustomEdit::keyReleaseEvent(QKeyEvent* event) {
  if (PopupActive() && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
    // Up moves the suggestion selection by -1 and Down by +1, on release only.
    FAutoComplete->MoveSelection(event->key() == Qt::Key_Up ? -1 : 1);
    return;
  }
  TZCLBaseEdit::keyReleaseEvent(event);
}

void TZCLCustomEdit::AfterChange() {
  TZCLBaseEdit::AfterChange();
  // While a completion is being inserted or an undo runs, neither the popup nor the completion
  // reacts.
  if (FAutoComplete && FAutoComplete->Enabled() && (FAutoComplete->Mode() & amPopup) && !FCompleting && !FUndoing)
    FAutoComplete->UpdatePopup(this, FText);
  // After every change by the user (typing, deleting, pasting), not while undoing one.
  if (!TextCompletionActive() || FCompleting || FUndoing) return;
  const QString typed = FText;
  const QString entry = FAutoComplete->FindCompletion(typed);
  // Only entries longer than the typed text are taken.
  if (entry.size() <= typed.size()) return;
  // FCompleting stays set across TextChangedAt so that this method ignores its own change if
  // re-entered.
  FCompleting = true;
  FText = entry;
  // Example: typed "ab" and entry "abcde" give typedEnd 3: the caret goes to 3 and the selection
  // covers "cde" with length 3.
  const int typedEnd = static_cast<int>(typed.size()) + 1;
  TextChangedAt(typedEnd);
  FCaretPos = typedEnd;
  FSelStart = typedEnd;
  FSelLength = static_cast<int>(entry.size() - typed.size());
  FCompleting = false;
  update();
}

void TZCLCustomEdit::focusOutEvent(QFocusEvent* event) {
  if (PopupActive()) FAutoComplete->CancelPopup();
  // The QPointer turns null if the base handler's OnExit frees the edit, so nothing after that
  // call touches it.
  const QPointer<TZCLCustomEdit> self(this);
  TZCLBaseEdit::focusOutEvent(event);  // OnExit may free the edit
  // A focus change reported by IsPopupFocusChange adds no unknown entry.
  if (!self || IsPopupFocusChange(event)) return;
  if (FAutoComplete && FAutoComplete->Enabled() && (FAutoComplete->AddUnknownOn() & aaControlExit))
    FAutoComplete->AddUnknown(this, FText);
}

void TZCLCustomEdit::Loaded() {
  TZCLBaseEdit::Loaded();
  // AdjustHeight does nothing while loading, so the height of a loaded edit is first applied here.
  AdjustHeight();
}

void TZCLCustomEdit::BevelChanged() {
  TZCLBaseEdit::BevelChanged();
  // The bevel feeds the extra height of AdjustHeight.
  AdjustHeight();
}

void TZCLCustomEdit::changeEvent(QEvent* event) {
  TZCLBaseEdit::changeEvent(event);
  // A font change alters TextHeight and so the automatic height.
  if (event->type() == QEvent::FontChange) AdjustHeight();
}

}  // namespace zyn
