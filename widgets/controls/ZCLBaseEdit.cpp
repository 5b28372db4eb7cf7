/*
 * Implements the caret settings and a single-line edit drawn on a bevel panel. Text positions are
 * 1-based: FCaretPos, FSelStart and FAnchor run from 1 to size + 1, and FSelLength counts
 * characters from FSelStart. Every edit ends in ReplaceSelection, which widens the range over CR
 * LF, filters the text, checks MaxLength, records undo and then moves the caret. Keys, the
 * clipboard, the context menu, mouse drag-moves and the edit-message interface all lead there.
 * Caret blinking and drag-selection run on TZCLTimer objects, and keyPressEvent publishes shift
 * and ctrl in the application's input mode, where SetCaretPos reads them.
 */
#include "widgets/controls/ZCLBaseEdit.h"

#include "model/base/Cp1252.h"
#include "platform/LibraryTexts.h"
#include "platform/QtText.h"
#include "widgets/controls/ZCL3DCaption.h"
#include "widgets/controls/ZCLApplication.h"
#include "widgets/controls/ZCLFaceController.h"
#include "widgets/controls/ZCLGraph.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <cstring>

namespace zyn {

// Qt's cursor flash time is a full on-off cycle, so half of it is one phase. It is kept at least 1
// ms.
TZCLCaret::TZCLCaret() : fBlinkRate(std::max(1, QApplication::cursorFlashTime() / 2)) {}

void TZCLCaret::SetBlinkRate(int value) {
  if (value == fBlinkRate) return;
  fBlinkRate = value;
  // Changed reaches the edit's OnChange handler, which restarts a shown caret with the new
  // settings.
  Changed();
}

void TZCLCaret::SetStyle(TZCLCaretStyle value) {
  if (value == fStyle) return;
  fStyle = value;
  Changed();
}

void TZCLCaret::SetWidth(int value) {
  if (value == fWidth) return;
  fWidth = value;
  Changed();
}

void TZCLCaret::SetHeight(int value) {
  if (value == fHeight) return;
  fHeight = value;
  Changed();
}

void TZCLCaret::SetCaretBmpMode(TZCLCaretBitmap value) {
  if (value == fBmpMode) return;
  fBmpMode = value;
  Changed();
}

void TZCLCaret::SetBitmap(const QImage& value) {
  fBitmap = value;
  Changed();
}

QImage TZCLCaret::CaretImage() const {
  // With no bitmap, or in cbBmpSize mode, the picture is used at its own size. Otherwise it is
  // tiled or stretched onto a white Width x Height image, each side at least 1 pixel.
  if (fBitmap.isNull() || fBmpMode == cbBmpSize) return fBitmap;
  QImage work(std::max(1, fWidth), std::max(1, fHeight), QImage::Format_RGB32);
  work.fill(Qt::white);
  TCanvas canvas(&work);
  DrawBitmapRect(canvas, Rect(0, 0, work.width(), work.height()), fBitmap, fBmpMode == cbTile ? bdfTile : bdfStretch,
                 clNone);
  return work;
}

// Copies blink rate, size and style; the bitmap and its mode stay as they are.
void TZCLCaret::Assign(const TZCLCaret& other) {
  fBlinkRate = other.fBlinkRate;
  fWidth = other.fWidth;
  fHeight = other.fHeight;
  fStyle = other.fStyle;
  Changed();
}

TZCLBaseEdit::TZCLBaseEdit(QWidget* parent) : TZCLCustomBevelPanel(parent) {
  Bevel().SetMode(bmWindows);
  SetColor(clWindow);
  resize(width(), 21);
  setCursor(Qt::IBeamCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, true);
  fCaret.SetOwner(this);
  // A caret change restarts blinking only while the caret is shown.
  fCaret.OnChange = [this](QObject*) {
    if (FCaretShown) StartCaret();
  };
  fFont3D = std::make_unique<TZCL3DCaption>();
  fFont3D->SetOwner(this);
  fFont3D->OnChange = [this](QObject*) { Font3DChanged(); };
  // Computes the frame and text rectangles for the starting size.
  DoLayout();
}

TZCLBaseEdit::~TZCLBaseEdit() = default;

void TZCLBaseEdit::Font3DChanged() {
  DoLayout();
  if (hasFocus()) UpdateCaret();
  update();
}

void TZCLBaseEdit::SelectionTick() {
  if (FDragMove) return;
  // Runs every 200 ms while the left button is down and moves the caret to the last mouse x,
  // extending the selection only when selection is allowed. It does nothing during a drag-move.
  FExtendSelection = FSelectionAllowed && FSelLength >= 0;
  SetCaretPos(CharAtX(fLastMouseX));
  FExtendSelection = false;
}

void TZCLBaseEdit::DoLayout() {
  FFrameRect = BevelClientRect();
  FTextArea = FFrameRect;
  ShrinkTextArea(FTextArea);
  // eoNarrowHeight drops the one-pixel inset at top and bottom; the text is always 1 pixel in from
  // the text area on the left and right.
  FVerticalInset = (FOptions & eoNarrowHeight) ? 0 : 1;
  FTextRect =
      Rect(FTextArea.Left + 1, FTextArea.Top + FVerticalInset, FTextArea.Right - 1, FTextArea.Bottom - FVerticalInset);
}

// A face controller's 3D caption, when it supplies one for this edit, overrides the edit's own.
const TZCL3DCaption& TZCLBaseEdit::EffectiveFont3D() const {
  if (TZCLFaceController* controller = FaceController())
    if (const TZCL3DCaption* caption = controller->Get3DCaption(this)) return *caption;
  return *fFont3D;
}

int TZCLBaseEdit::TextHeight() const {
  int h = QFontMetrics(EffectiveFont()).height();
  const TZCL3DCaption& font3D = EffectiveFont3D();
  const TZCLThreeDStyle style = font3D.Style();
  // Shadow styles make the line taller by the shadow depth.
  if (style == tdSunkenShadow || style == tdRaisedShadow || style == tdShadow) h += font3D.ShadowDepth();
  return h;
}

void TZCLBaseEdit::StoreText(const QString& text) {
  FText = text;
  // Sets the text directly: no undo record, no modified flag, and caret and selection go back to
  // 1.
  FCaretPos = 1;
  FAnchor = 1;
  FSelStart = 1;
  FSelLength = 0;
  TextSetNotification();
}

void TZCLBaseEdit::ChangeNotification() {
  if (OnChange) OnChange(this);
}

void TZCLBaseEdit::CursorPosNotification() {
  UpdateCaret();
  if (OnCursorPosChanged) OnCursorPosChanged(this);
}

void TZCLBaseEdit::TextChangedAt(int position) {
  // The repaint is skipped while updating. The change events are skipped while loading as well.
  if (!IsUpdating()) update();
  if (IsLoading() || IsUpdating()) return;
  if (OnTextChangedAt) OnTextChangedAt(this, position);
  ChangeNotification();
}

void TZCLBaseEdit::ReplaceSelection(const QString& text) {
  // Stored before MayInsert runs, which may refuse the insertion.
  FInserting = text;
  if (!MayInsert()) return;
  QString s = text;
  // With OEMConvert the text goes to the OEM code page and back: what that code page cannot hold
  // (the euro sign, typographic quotes and dashes) becomes '?', as a file written for DOS will.
  if (FOEMConvert) {
    QString converted;
    converted.reserve(s.size());
    for (char32_t cp : s.toUcs4()) {
      const char32_t back = AnsiOemRoundTrip(cp);
      converted += QString::fromUcs4(&back, 1);
    }
    s = converted;
  }
  // The range to replace.
  int start = FSelStart;
  int length = FSelLength;
  const int size = static_cast<int>(FText.size());
  if (length > 0) {
    if (start + length - 2 >= 0 && start + length - 2 < size && FText[start + length - 2] == QLatin1Char('\r') &&
        start + length - 1 < size)
      ++length;
    if (start >= 2 && FText[start - 2] == QLatin1Char('\n')) {
      --start;
      ++length;
    }
  } else {
    if (start >= 2 && FText[start - 2] == QLatin1Char('\n')) --start;
    // In overwrite mode, typing replaces the character right of the caret, or both characters of a
    // CR LF pair. At the end (start = size + 1) nothing is replaced.
    if (Overwriting() && !s.isEmpty() && start <= size) {
      length = (FText[start - 1] == QLatin1Char('\r') && start < size) ? 2 : 1;
    }
  }
  // Keeps the range inside the text after the widening.
  start = std::clamp(start, 1, size + 1);
  length = std::clamp(length, 0, size + 1 - start);
  // FilterText sees the widened range. The caller's selection is then restored, so the undo record
  // below stores what the user had selected.
  const int savedStart = FSelStart, savedLength = FSelLength;
  FSelStart = start;
  FSelLength = length;
  s = FilterText(s);
  FSelStart = savedStart;
  FSelLength = savedLength;
  // A text that would not fit is refused before anything changes.
  if (FMaxLength != 0 && size - length + s.size() > FMaxLength) return;
  // Nothing removed and nothing inserted: no change.
  if (length == 0 && s.isEmpty()) return;

  BeforeChange();
  // The record holds the new text, the replaced text, the caller's selection, the new length and
  // the caret. Nothing is pushed while Undo replays, so an undo records no undo of itself.
  if (!FUndoing) {
    fUndo.Push({s, FText.mid(start - 1, length), FSelStart, FSelLength, static_cast<int>(s.size()), FCaretPos});
    FCanUndo = true;
  }
  const int oldSelStart = FSelStart;
  BeforeDelete(start, FText.mid(start - 1, length));
  FText.remove(start - 1, length);
  FSelLength = 0;
  FText.insert(start - 1, s);
  const int newCaret = start + static_cast<int>(s.size());
  SetModified(true);
  TextChangedAt(oldSelStart);
  // The anchor takes the caret from before the change.
  FAnchor = FCaretPos;
  // The caret lands after the inserted text: "xy" inserted at 3 puts it at 5, and it never goes
  // past size + 1.
  FCaretPos = std::min(newCaret, static_cast<int>(FText.size()) + 1);
  FSelLength = 0;
  FSelStart = FCaretPos;
  // An empty text scrolls back to the start.
  if (FText.isEmpty()) FScrollX = 0;
  AfterChange();
  CursorPosNotification();
  update();
}

void TZCLBaseEdit::Undo() {
  if (!FCanUndo || fUndo.Empty()) return;
  // The record's SelStart and NewLength select the text that went in, and ReplaceSelection puts
  // the replaced text back. Caret and selection then come from the record, clamped to the current
  // text.
  const TZCLUndoRecord r = *fUndo.Pop();
  FSelStart = r.SelStart;
  FSelLength = r.NewLength;
  // The record's start is where the new text went in; with a grown range use the record's values.
  FUndoing = true;
  ReplaceSelection(r.ReplacedText);
  FUndoing = false;
  // Undo stays available while records remain.
  FCanUndo = !fUndo.Empty();
  FCaretPos = std::clamp(r.CaretPos, 1, static_cast<int>(FText.size()) + 1);
  FSelStart = r.SelStart;
  FSelLength = std::min(r.SelLength, static_cast<int>(FText.size()) + 1 - FSelStart);
  CursorPosNotification();
  update();
}

void TZCLBaseEdit::CopyToClipboard() {
  // Nothing is copied when nothing is selected.
  if (!MayCopy() || FSelLength == 0) return;
  QApplication::clipboard()->setText(SelText());
}

void TZCLBaseEdit::CutToClipboard() {
  if (!MayCopy() || FSelLength == 0) return;
  // Deleting goes through ReplaceSelection and so can be undone. The callers here check MayEdit
  // before cutting.
  CopyToClipboard();
  DeleteSelection();
}

void TZCLBaseEdit::PasteFromClipboard() {
  if (!MayCopy()) return;
  const QString text = QApplication::clipboard()->text();
  // Empty clipboard text is ignored.
  if (!text.isEmpty()) ReplaceSelection(text);
}

void TZCLBaseEdit::DeleteSelection() {
  if (FSelLength > 0) ReplaceSelection(QString());
}

void TZCLBaseEdit::SelectAll() {
  // With SelectAllToEnd the caret moves to the end as well.
  if (FSelectAllToEnd) {
    FCaretPos = static_cast<int>(FText.size()) + 1;
  }
  FSelStart = 1;
  FSelLength = static_cast<int>(FText.size());
  FSelectionHiddenNow = false;
  CursorPosNotification();
  update();
}

void TZCLBaseEdit::SetSelStart(int value) {
  // The selection length is cut down to fit the new start.
  value = std::clamp(value, 1, static_cast<int>(FText.size()) + 1);
  if (value == FSelStart) return;
  FSelStart = value;
  FSelLength = std::min(FSelLength, static_cast<int>(FText.size()) + 1 - FSelStart);
  update();
}

void TZCLBaseEdit::SetSelLength(int value) {
  // Clamped to what lies after SelStart; a length of 0 moves SelStart to the caret.
  value = std::clamp(value, 0, static_cast<int>(FText.size()) + 1 - FSelStart);
  if (value == FSelLength) return;
  FSelLength = value;
  if (value == 0) FSelStart = FCaretPos;
  update();
}

// Index 0 sets the maximum length, 1 the selection start, 2 its length and 5 the caret; every
// other index does nothing.
void TZCLBaseEdit::SetSelIndexed(int index, int value) {
  switch (index) {
    case 0:
      SetMaxLength(value);
      break;
    case 1:
      SetSelStart(value);
      break;
    case 2:
      SetSelLength(value);
      break;
    case 5:
      SetCaretPos(value);
      break;
    default:
      break;
  }
}

void TZCLBaseEdit::SetEditFlag(int index, bool value) {
  switch (index) {
    case 0:
      SetHideSelection(value);
      break;
    case 1:
      SetReadOnly(value);
      break;
    case 2:
      SetModified(value);
      break;
    case 4:
      SetAutoSelect(value);
      break;
    case 5:
      SetOEMConvert(value);
      break;
    case 6:
      SetFocusOnMouseAbove(value);
      break;
    default:
      break;
  }
}

// Clamped to 1 .. size + 1. The old caret becomes the anchor.
void TZCLBaseEdit::SetCaretPos(int value) {
  value = std::clamp(value, 1, static_cast<int>(FText.size()) + 1);
  const int old = FCaretPos;
  FAnchor = old;
  FCaretPos = value;
  // While typing or drag-moving, the selection is left to the caller.
  if (!FTyping && !FDragMove) {
    // When selection is not allowed, shift is cleared, so shift+arrow only moves the caret.
    if (!FSelectionAllowed) ZCLApplication().ClearShift();
    // Grows from the fixed end. With nothing selected that end is the old caret; otherwise it is
    // the selection end the old caret is not on. With selection start 3, length 3 and the caret at
    // 6, moving to 8 gives start 3, length 5, and moving to 1 gives start 1, length 2.
    if (ZCLApplication().ShiftDown() || FExtendSelection) {
      if (FSelLength == 0) {
        FSelStart = std::min(FAnchor, value);
        FSelLength = std::abs(value - FAnchor);
      } else {
        const int a = FSelStart, b = FSelStart + FSelLength;
        const int fixed = (old == a) ? b : a;
        FSelStart = std::min(fixed, value);
        FSelLength = std::abs(value - fixed);
      }
    } else {
      FSelStart = value;
      FSelLength = 0;
    }
  }
  CursorPosNotification();
  update();
}

// Negative values become 0, which ReplaceSelection treats as no limit.
void TZCLBaseEdit::SetMaxLength(int value) { FMaxLength = std::max(0, value); }

void TZCLBaseEdit::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  FReadOnly = value;
  update();
}

void TZCLBaseEdit::SetModified(bool value) {
  if (value == FModified) return;
  FModified = value;
  // OnModified fires only when the flag actually changes.
  if (OnModified) OnModified(this);
}

void TZCLBaseEdit::SetHideSelection(bool value) {
  if (value == FHideSelection) return;
  FHideSelection = value;
  update();
}

void TZCLBaseEdit::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  // A new alignment resets the horizontal scroll.
  FScrollX = 0;
  UpdateCaret();
  update();
}

void TZCLBaseEdit::SetOptions(unsigned value) {
  if (value == FOptions) return;
  FOptions = value;
  DoLayout();
  update();
}

void TZCLBaseEdit::SetHighlightText(TColor value) {
  FHighlightText = value;
  update();
}

void TZCLBaseEdit::SetHighlightBack(TColor value) {
  FHighlightBack = value;
  update();
}

void TZCLBaseEdit::InsertTyped(QChar ch) {
  // The character case is applied before the character reaches ReplaceSelection.
  if (FCharCase == ecUpperCase)
    ch = ch.toUpper();
  else if (FCharCase == ecLowerCase)
    ch = ch.toLower();
  FTyping = true;
  ReplaceSelection(QString(ch));
  FTyping = false;
}

void TZCLBaseEdit::KeyPress(QChar ch) {
  if (!MayEdit()) return;
  if (OnKeyPress) OnKeyPress(this, ch);
  // OnKeyPress sees control characters too; characters below 32 and DEL are then dropped.
  if (ch.isNull() || ch.unicode() < 32 || ch.unicode() == 127) return;
  InsertTyped(ch);
}

// Skips the delimiters left of the caret, then the word. In "ab cd" with the caret at 6, it stops
// at 4, before 'c'.
void TZCLBaseEdit::WordLeft() {
  int p = FCaretPos;
  while (p > 1 && IsDelimiter(FText[p - 2])) --p;
  while (p > 1 && !IsDelimiter(FText[p - 2])) --p;
  SetCaretPos(p);
}

void TZCLBaseEdit::WordRight() {
  const int n = static_cast<int>(FText.size());
  int p = FCaretPos;
  // Steps over one delimiter, then runs to the next delimiter or the end. In "ab cd" from 1, it
  // stops at 3, before the space.
  if (p <= n && IsDelimiter(FText[p - 1])) ++p;
  while (p <= n && !IsDelimiter(FText[p - 1])) ++p;
  SetCaretPos(p);
}

void TZCLBaseEdit::SelectWordAtCaret() {
  const int n = static_cast<int>(FText.size());
  int s = FCaretPos, e = FCaretPos;
  while (s > 1 && !IsDelimiter(FText[s - 2])) --s;
  while (e <= n && !IsDelimiter(FText[e - 1])) ++e;
  // The update lock holds off repaints until all three fields are set.
  BeginUpdate();
  FCaretPos = e;
  FSelStart = s;
  FSelLength = e - s;
  EndUpdate(true);
  CursorPosNotification();
}

// Returns true when the key is consumed; false leaves it to keyPressEvent's text handling and to
// the form.
bool TZCLBaseEdit::KeyCommand(int key, Qt::KeyboardModifiers modifiers) {
  const bool shift = modifiers & Qt::ShiftModifier;
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool alt = modifiers & Qt::AltModifier;
  const int n = static_cast<int>(FText.size());
  switch (key) {
    case Qt::Key_Backspace:
      // Backspace at position 1 with nothing selected changes nothing but is still consumed.
      if (MayEdit() && !FReadOnly && !(FCaretPos == 1 && FSelLength == 0)) {
        if (FSelLength == 0) {
          int len = 1;
          // Right after a CR LF both are removed: in "ab\r\ncd" with the caret at 5, start 3,
          // length 2 is deleted.
          if (FCaretPos > 2 && FText[FCaretPos - 2] == QLatin1Char('\n') && FText[FCaretPos - 3] == QLatin1Char('\r'))
            len = 2;
          FSelStart = FCaretPos - len;
          FSelLength = len;
        }
        DeleteSelection();
        if (FText.isEmpty()) FScrollX = 0;
      }
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (FTabOnEnter && !ctrl) {
        focusNextPrevChild(true);
        return true;
      }
      return false;
    case Qt::Key_Escape:
      // Collapses the selection but returns false, so the form still gets Escape.
      SetSelLength(0);
      return false;
    case Qt::Key_End: {
      // End goes to the next CR or to the end of the text. Home goes just past the previous LF,
      // and Ctrl+Home goes to 1.
      int p = static_cast<int>(FText.indexOf(QLatin1Char('\r'), FCaretPos - 1));
      SetCaretPos(p < 0 ? n + 1 : p + 1);
      return true;
    }
    case Qt::Key_Home:
      if (ctrl)
        SetCaretPos(1);
      else {
        const int p = FCaretPos >= 2 ? static_cast<int>(FText.lastIndexOf(QLatin1Char('\n'), FCaretPos - 2)) : -1;
        SetCaretPos(p < 0 ? 1 : p + 2);
      }
      return true;
    case Qt::Key_Left:
      if (ctrl)
        WordLeft();
      else if (FCaretPos == 1 && !shift)
        SetSelLength(0);
      else {
        int step = 1;
        // Right after an LF the caret steps over the pair: from 5 in "ab\r\ncd" to 3.
        if (FCaretPos > 2 && FText[FCaretPos - 2] == QLatin1Char('\n')) step = 2;
        SetCaretPos(FCaretPos - step);
      }
      return true;
    case Qt::Key_Right:
      if (ctrl)
        WordRight();
      else if (FCaretPos == n + 1 && !shift)
        SetSelLength(0);
      else {
        int step = 1;
        // Before a CR that has a following character the caret steps over the pair: from 3 in
        // "ab\r\ncd" to 5.
        if (FCaretPos <= n - 1 && FText[FCaretPos - 1] == QLatin1Char('\r')) step = 2;
        SetCaretPos(FCaretPos + step);
      }
      return true;
    case Qt::Key_Insert:
      // Shift+Insert pastes, Ctrl+Insert copies, and Insert alone toggles the shared insert mode.
      if (shift) {
        if (MayEdit()) PasteFromClipboard();
      } else if (ctrl) {
        CopyToClipboard();
      } else if (!alt) {
        ZCLApplication().ToggleInsertMode();
      }
      return true;
    case Qt::Key_Delete:
      if (MayEdit()) {
        if (shift)
          CutToClipboard();
        else if (!FReadOnly && !FText.isEmpty()) {
          // With nothing selected, the character right of the caret is deleted, or both characters
          // of a CR LF pair.
          if (FSelLength == 0 && FCaretPos <= n) {
            FSelStart = FCaretPos;
            FSelLength = (FText[FCaretPos - 1] == QLatin1Char('\r') && FCaretPos < n) ? 2 : 1;
          }
          DeleteSelection();
        }
      }
      return true;
    default:
      break;
  }
  // Ctrl with Alt is left out, so characters typed with both are not taken as shortcuts.
  if (ctrl && !alt) {
    switch (key) {
      case Qt::Key_A:
        SelectAll();
        return true;
      case Qt::Key_C:
        CopyToClipboard();
        return true;
      case Qt::Key_V:
        if (MayEdit()) PasteFromClipboard();
        return true;
      case Qt::Key_X:
        if (MayEdit()) CutToClipboard();
        return true;
      default:
        break;
    }
  }
  return false;
}

void TZCLBaseEdit::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if (OnKeyDown) OnKeyDown(this, key, modifiers);
  // OnKeyDown may set the key to 0, which ends all handling.
  if (key == 0) return;
  const int oldLength = FSelLength;
  // Shift+F10 opens the menu at the caret; the keypad modifier does not count.
  if (key == Qt::Key_F10 && (modifiers & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
    if (isEnabled()) ShowContextMenu(KeyboardMenuPoint());
    return;
  }
  bool handled = false;
  if (isEnabled()) {
    // The modifiers are published in the application's input mode for the command, where
    // SetCaretPos reads shift, and cleared afterwards. The insert bit survives both calls.
    ZCLApplication().SetModifiers(modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier,
                                  modifiers & Qt::AltModifier);
    handled = KeyCommand(key, modifiers);
    ZCLApplication().SetModifiers(false, false, false);
  }
  // Enter, Escape and Tab belong to the form (its default and cancel buttons, the focus chain): the
  // edit keeps only the arrows and selection keys. Enter is taken only when the edit moves the focus
  // itself (TabOnEnter) or a descendant handled it above.
  const bool formKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab ||
                       key == Qt::Key_Backtab;
  if (!handled && !formKey) {
    const QString text = event->text();
    // Text counts as typed only without Ctrl or Alt, and each character goes through KeyPress.
    if (!text.isEmpty() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
      for (QChar ch : text) KeyPress(ch);
      handled = true;
    }
  }
  if (oldLength != FSelLength) update();
  // An ignored event goes on to the parent.
  if (!handled) event->ignore();
}

void TZCLBaseEdit::StartCaret() {
  FCaretShown = true;
  FCaretPhase = true;
  // The old timer, and any global slot it holds, is freed before the new one is made.
  fBlinkTimer.reset();
  fBlinkTimer = std::make_unique<TZCLTimer>(
      std::max(1, fCaret.BlinkRate()),
      [this](QObject*) {
        FCaretPhase = !FCaretPhase;
        update();
      },
      true, FUseGlobalTimer);
  update();
}

void TZCLBaseEdit::StopCaret() {
  FCaretShown = false;
  fBlinkTimer.reset();
  update();
}

void TZCLBaseEdit::focusInEvent(QFocusEvent* event) {
  const QPointer<TZCLBaseEdit> self(this);
  TZCLCustomBevelPanel::focusInEvent(event);  // OnEnter may free the edit
  if (!self) return;
  DoLayout();
  StartCaret();
  FSelectionHiddenNow = false;
  // The focus coming back from a context menu keeps the selection the menu's command acts on.
  if (FAutoSelect && event->reason() != Qt::MouseFocusReason && !IsPopupFocusChange(event)) SelectAll();
  UpdateCaret();
  update();
}

void TZCLBaseEdit::focusOutEvent(QFocusEvent* event) {
  const QPointer<TZCLBaseEdit> self(this);
  TZCLCustomBevelPanel::focusOutEvent(event);  // OnExit may free the edit
  if (!self) return;
  if (FHideSelection && !IsPopupFocusChange(event)) FSelectionHiddenNow = true;  // shown while its menu is up
  StopCaret();
}

void TZCLBaseEdit::mousePressEvent(QMouseEvent* event) {
  if (!isEnabled()) return;
  const int x = static_cast<int>(event->position().x());
  // The position is kept for other buttons too, since SelectionTick reads it.
  fLastMouseX = x;
  if (event->button() != Qt::LeftButton) return;
  FMouseDown = true;
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  const int p = CharAtX(x);
  // A press strictly inside the selection starts a drag-move; a press on its ends places the
  // caret.
  if (FDragMoveEnabled && FSelLength > 0 && p > FSelStart && p < FSelStart + FSelLength) {
    FDragMove = true;
    setCursor(Qt::DragMoveCursor);
  } else {
    // Shift+click extends the selection through the shared input mode.
    ZCLApplication().SetModifiers((event->modifiers() & Qt::ShiftModifier) && FSelectionAllowed, false, false);
    SetCaretPos(p);
    ZCLApplication().SetModifiers(false, false, false);
  }
  // Each press replaces the previous selection timer; release destroys it.
  fSelectionTimer = std::make_unique<TZCLTimer>(
      200, [this](QObject*) { SelectionTick(); }, true, FUseGlobalTimer);
}

void TZCLBaseEdit::mouseMoveEvent(QMouseEvent* event) {
  fLastMouseX = static_cast<int>(event->position().x());
  // Only with the left button alone, after a press here, and not during a drag-move.
  if (event->buttons() != Qt::LeftButton || !FMouseDown || FDragMove) return;
  FExtendSelection = FSelectionAllowed;
  SetCaretPos(CharAtX(fLastMouseX));
  FExtendSelection = false;
}

void TZCLBaseEdit::mouseReleaseEvent(QMouseEvent* event) {
  const int x = static_cast<int>(event->position().x());
  if (event->button() == Qt::RightButton && isEnabled()) {
    ShowContextMenu(event->globalPosition().toPoint());
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  fSelectionTimer.reset();
  FMouseDown = false;
  if (!FDragMove) return;
  FDragMove = false;
  setCursor(Qt::IBeamCursor);
  int drop = CharAtX(x);
  const int a = FSelStart, b = FSelStart + FSelLength;
  // A drop inside the selection, its ends included, only moves the caret.
  if (drop >= a && drop <= b) {
    SetCaretPos(drop);
    return;
  }
  QString moved = SelText();
  // A trailing CR stays behind and is not moved.
  if (moved.endsWith(QLatin1Char('\r'))) {
    moved.chop(1);
    --FSelLength;
  }
  const int movedLength = static_cast<int>(moved.size());
  DeleteSelection();
  // A drop after the selection shifts left by the moved length. In "abcdef" with "bc" (start 2,
  // length 2) dropped at 6, deletion gives "adef", and insertion at 4 gives "adebcf".
  if (drop > a) drop -= movedLength;
  // Caret and an empty selection at the drop make ReplaceSelection insert there.
  FCaretPos = drop;
  FSelStart = drop;
  FSelLength = 0;
  ReplaceSelection(moved);
  SetCaretPos(drop);
}

void TZCLBaseEdit::ShowContextMenu(QPoint screenPoint) {
  bool handled = false;
  // The handler can claim the request, and eoSuppressDefaultMenu shows nothing.
  if (OnContextPopup) OnContextPopup(this, screenPoint, handled);
  if (handled || (FOptions & eoSuppressDefaultMenu)) return;
  if (contextMenuPolicy() == Qt::CustomContextMenu) {
    // With a custom policy the owner gets the point in local coordinates instead of the default
    // menu.
    emit customContextMenuRequested(mapFromGlobal(screenPoint));
    return;
  }
  QMenu* menu = CreateDefaultMenu(this);
  // The menu deletes itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(screenPoint);
}

void TZCLBaseEdit::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() != QContextMenuEvent::Keyboard) {
    // The release of the right button shows the menu; the parent shows none of its own.
    event->setAccepted(!(FOptions & eoSuppressDefaultMenu));
    return;
  }
  event->accept();
  if (isEnabled()) ShowContextMenu(KeyboardMenuPoint());
}

QPoint TZCLBaseEdit::KeyboardMenuPoint() const {
  // At the caret x, kept within the text rectangle, and at the rectangle's bottom edge.
  return mapToGlobal(QPoint(std::clamp(FCaretX, FTextRect.Left, FTextRect.Right), FTextRect.Bottom));
}

void TZCLBaseEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && FSelectionAllowed) SelectWordAtCaret();
}

void TZCLBaseEdit::enterEvent(QEnterEvent* event) {
  TZCLCustomBevelPanel::enterEvent(event);
  // With FocusOnMouseAbove, the mouse entering takes the focus.
  if (FFocusOnMouseAbove && isEnabled() && !hasFocus()) setFocus(Qt::MouseFocusReason);
}

void TZCLBaseEdit::changeEvent(QEvent* event) {
  TZCLCustomBevelPanel::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    DoLayout();
    update();
  }
  if (event->type() == QEvent::EnabledChange && FLabel) FLabel->setEnabled(isEnabled());
  // The label reads in the edit's direction and goes with it to a new parent.
  if (event->type() == QEvent::LayoutDirectionChange && FLabel) FLabel->setLayoutDirection(layoutDirection());
  // A new parent moves the label with the edit.
  if (event->type() == QEvent::ParentChange) PlaceLabel();
}

void TZCLBaseEdit::SetSubLabel(QWidget* label) {
  FLabel = label;
  PlaceLabel();
}

void TZCLBaseEdit::SetLabelPosition(int value) {
  // 0 puts the label above, 1 below, 2 left and 3 right; other values are ignored.
  if (value < 0 || value > 3 || value == FLabelPosition) return;
  FLabelPosition = value;
  PlaceLabel();
}

void TZCLBaseEdit::SetLabelSpacing(int value) {
  if (value == FLabelSpacing) return;
  FLabelSpacing = value;
  PlaceLabel();
}

void TZCLBaseEdit::SetLabelSizeFollow(bool value) {
  if (value == FLabelSizeFollow) return;
  FLabelSizeFollow = value;
  PlaceLabel();
}

void TZCLBaseEdit::PlaceLabel() {
  if (!FLabel) return;
  // The label moves to the edit's parent, so both use the same coordinates.
  if (FLabel->parentWidget() != parentWidget()) FLabel->setParent(parentWidget());
  int w = FLabel->width(), h = FLabel->height();
  // The label takes the edit's width when above or below, and its height when left or right.
  if (FLabelSizeFollow) {
    if (FLabelPosition <= 1)
      w = width();
    else
      h = height();
  }
  int x = this->x(), y = this->y();
  switch (FLabelPosition) {
    case 0:
      y = this->y() - h - FLabelSpacing;
      break;
    case 1:
      y = this->y() + height() + FLabelSpacing;
      break;
    case 2:
      x = this->x() - w - FLabelSpacing;
      break;
    default:
      x = this->x() + width() + FLabelSpacing;
      break;
  }
  FLabel->setGeometry(x, y, w, h);
  FLabel->setEnabled(isEnabled());
  FLabel->setLayoutDirection(layoutDirection());
  // The label is visible only while the edit is.
  FLabel->setVisible(isVisibleTo(parentWidget() ? parentWidget() : this) && !isHidden());
}

void TZCLBaseEdit::moveEvent(QMoveEvent* event) {
  TZCLCustomBevelPanel::moveEvent(event);
  PlaceLabel();
}

void TZCLBaseEdit::showEvent(QShowEvent* event) {
  TZCLCustomBevelPanel::showEvent(event);
  if (FLabel) FLabel->show();
}

void TZCLBaseEdit::hideEvent(QHideEvent* event) {
  TZCLCustomBevelPanel::hideEvent(event);
  if (FLabel) FLabel->hide();
}

QMenu* TZCLBaseEdit::CreateDefaultMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  const bool selection = FSelLength > 0;
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  // Paste is offered whenever the clipboard holds text.
  const bool clipboardText = mime && mime->hasText();
  menu->addAction(LibraryQText("&Undo"), this, [this] { Undo(); })->setEnabled(CanUndo());
  menu->addSeparator();
  // Cut, paste and delete change the text: like their keys they need may-edit (a spin edit whose
  // editor is off takes no text from the menu either).
  const bool mayEdit = MayEdit();
  menu->addAction(LibraryQText("&Cut"), this,
                  [this] {
                    if (MayEdit()) CutToClipboard();
                  })
      ->setEnabled(selection && !FReadOnly && mayEdit);
  menu->addAction(LibraryQText("&Copy"), this, [this] { CopyToClipboard(); })->setEnabled(selection);
  menu->addAction(LibraryQText("&Paste"), this,
                  [this] {
                    if (MayEdit()) PasteFromClipboard();
                  })
      ->setEnabled(clipboardText && !FReadOnly && mayEdit);
  menu->addAction(LibraryQText("&Delete"), this,
                  [this] {
                    if (MayEdit()) DeleteSelection();
                  })
      ->setEnabled(selection && mayEdit);
  menu->addSeparator();
  // Select all is offered only when there is text.
  menu->addAction(LibraryQText("Select all"), this, [this] { SelectAll(); })->setEnabled(!FText.isEmpty());
  return menu;
}

void TZCLBaseEdit::Paint(TCanvas& canvas) {
  // Nothing is painted while updating.
  if (IsUpdating()) return;
  TZCLCustomBevelPanel::Paint(canvas);
  PaintText(canvas);
  // The caret is drawn only in its shown phase and while the edit has focus.
  if (FCaretShown && FCaretPhase && hasFocus()) {
    const int h = TextHeight();
    // The default caret is a 1-pixel bar as tall as a text line.
    int w = 1, ch = h, y = FCaretY;
    switch (fCaret.Style()) {
      case csBlock:
        w = fCaret.Width();
        ch = fCaret.Height();
        break;
      case csUnder:
        w = fCaret.Width();
        ch = 1;
        y += h - 3;
        break;
      case csOver:
        w = fCaret.Width();
        ch = 1;
        break;
      case csUnderBlock:
        w = fCaret.Width();
        ch = fCaret.Height();
        // A block whose bottom sits 2 pixels above the bottom of the line.
        y += h - fCaret.Height() - 2;
        break;
      case csBitmap: {
        const QImage picture = fCaret.CaretImage();
        if (!picture.isNull()) {
          // The picture is drawn at its own size in place of the bar; a null picture falls back to
          // the 1-pixel bar.
          canvas.Painter().drawImage(FCaretX, y, picture);
          return;
        }
        break;
      }
      default:
        break;
    }
    // The caret is filled in the font colour.
    canvas.Painter().fillRect(QRect(FCaretX, y, w, ch), ToQColor(FontColor()));
  }
}

void TZCLBaseEdit::BevelChanged() {
  // The rectangles are computed again before the inherited handler runs.
  DoLayout();
  TZCLCustomBevelPanel::BevelChanged();
}

void TZCLBaseEdit::Loaded() {
  DoLayout();
  PlaceLabel();
  update();
}

void TZCLBaseEdit::resizeEvent(QResizeEvent* event) {
  TZCLCustomBevelPanel::resizeEvent(event);
  DoLayout();
  UpdateCaret();
  PlaceLabel();
}

// ---------------------------------------------------------------- undo stream, line copy

namespace {

void PutInt(TZCLBufferBytes& out, std::int32_t v) {
  // Little-endian, low byte first: 258 is written as 02 01 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

void PutText(TZCLBufferBytes& out, const QString& text) {
  const std::string ansi = FromQString(text);
  PutInt(out, static_cast<std::int32_t>(ansi.size()));
  out.insert(out.end(), ansi.begin(), ansi.end());
}

bool GetInt(const TZCLBufferBytes& in, std::size_t& pos, std::int32_t& v) {
  // Fails when fewer than 4 bytes remain, and then leaves pos unchanged.
  if (in.size() < pos + 4) return false;
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(in[pos + i]) << (8 * i);
  v = static_cast<std::int32_t>(u);
  pos += 4;
  return true;
}

bool GetText(const TZCLBufferBytes& in, std::size_t& pos, QString& text) {
  std::int32_t n = 0;
  // Rejects a negative length, or one longer than what remains.
  if (!GetInt(in, pos, n) || n < 0 || in.size() - pos < static_cast<std::size_t>(n)) return false;
  text = ToQString(std::string_view(reinterpret_cast<const char*>(in.data() + pos), static_cast<std::size_t>(n)));
  pos += static_cast<std::size_t>(n);
  return true;
}

// One undo record: new text, replaced text (each a 32-bit length and Windows-1252 bytes), then
// SelStart, SelLength, the new text's length and the caret position as 32-bit numbers.
TZCLBufferBytes UndoRecordBytes(const TZCLUndoRecord& r) {
  TZCLBufferBytes out;
  PutText(out, r.NewText);
  PutText(out, r.ReplacedText);
  PutInt(out, r.SelStart);
  PutInt(out, r.SelLength);
  PutInt(out, r.NewLength);
  PutInt(out, r.CaretPos);
  return out;
}

std::optional<TZCLUndoRecord> UndoRecordOf(const TZCLBufferBytes& in) {
  TZCLUndoRecord r;
  std::size_t pos = 0;
  std::int32_t v[4];
  if (!GetText(in, pos, r.NewText) || !GetText(in, pos, r.ReplacedText)) return std::nullopt;
  for (std::int32_t& x : v)
    if (!GetInt(in, pos, x)) return std::nullopt;
  // The whole buffer must be consumed. SelStart and CaretPos must be at least 1 and both lengths
  // non-negative.
  if (pos != in.size() || v[0] < 1 || v[1] < 0 || v[2] < 0 || v[3] < 1) return std::nullopt;
  r.SelStart = v[0];
  r.SelLength = v[1];
  r.NewLength = v[2];
  r.CaretPos = v[3];
  return r;
}

}  // namespace

// The undo list is written with the record encoder above and read back with its checking decoder.
TZCLBufferBytes TZCLBaseEdit::SaveUndoToStream() const { return fUndo.SaveToStream(UndoRecordBytes); }

bool TZCLBaseEdit::LoadUndoFromStream(const TZCLBufferBytes& stream) {
  return fUndo.LoadFromStream(stream, UndoRecordOf);
}

int TZCLBaseEdit::GetLine(char* buffer, int bufferSize) const {
  if (!buffer || bufferSize <= 0) return 0;
  const std::string ansi = FromQString(FText);
  // Copies at most bufferSize bytes with no terminator and returns the count.
  const int n = std::min(bufferSize, static_cast<int>(ansi.size()));
  std::memcpy(buffer, ansi.data(), static_cast<std::size_t>(n));
  return n;
}

// Answers edit-control messages for the single line. Their positions are 0-based, so each maps to
// FSelStart - 1 and the like.
std::intptr_t TZCLBaseEdit::EditMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  const int length = static_cast<int>(FText.size());
  switch (message) {
    case WM_GETTEXTLENGTH:
    case EM_LINELENGTH:
      return length;
    case WM_CUT:
      CutToClipboard();
      return 0;
    case WM_COPY:
      CopyToClipboard();
      return 0;
    case WM_PASTE:
      if (MayEdit()) PasteFromClipboard();
      return 0;
    case WM_CLEAR:
      DeleteSelection();
      return 0;
    case EM_GETSEL: {
      const std::uint32_t start = static_cast<std::uint32_t>(FSelStart - 1);
      const std::uint32_t end = static_cast<std::uint32_t>(FSelStart - 1 + FSelLength);
      if (wParam) *reinterpret_cast<std::uint32_t*>(wParam) = start;
      if (lParam) *reinterpret_cast<std::uint32_t*>(lParam) = end;
      // End in the high word, start in the low 16 bits: start 3, length 2 gives 2 and 4, so
      // 0x00040002.
      return static_cast<std::intptr_t>((end << 16) | (start & 0xFFFF));
    }
    case EM_SETSEL: {
      const auto start = static_cast<std::int32_t>(wParam);
      const auto end = static_cast<std::int32_t>(lParam);
      // -1 clears the selection, and (0, -1) selects everything. Otherwise (1, 4) puts the caret
      // and SelStart at 2 with length 4 - 2 + 1 = 3, clamped to the text.
      if (start == -1) {
        SetSelLength(0);
      } else if (start == 0 && end == -1) {
        SelectAll();
      } else {
        SetCaretPos(start + 1);
        FSelStart = FCaretPos;
        FSelLength = std::clamp(end - FSelStart + 1, 0, length + 1 - FSelStart);
        update();
      }
      return 0;
    }
    case EM_GETRECT:
      if (lParam) *reinterpret_cast<TRect*>(lParam) = FTextRect;
      return 0;
    case EM_GETMODIFY:
      return FModified ? 1 : 0;
    case EM_SETMODIFY:
      SetModified(wParam != 0);
      return 0;
    case EM_GETLINECOUNT:
      // There is always one line, so the line queries answer 0.
      return 1;
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR:
    case EM_GETFIRSTVISIBLELINE:
      return 0;
    case EM_REPLACESEL: {
      const char* text = reinterpret_cast<const char*>(lParam);
      ReplaceSelection(text ? ToQString(std::string_view(text)) : QString());
      // wParam 0 means the replacement cannot be undone.
      if (wParam == 0) ClearUndo();
      return 0;
    }
    case EM_GETLINE: {
      // The first 16-bit word of the buffer holds its size in characters.
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (!buffer) return 0;
      std::uint16_t size = 0;
      // The size is read from the buffer's first two bytes, and the line then overwrites them with
      // no terminator.
      std::memcpy(&size, buffer, sizeof(size));
      return GetLine(buffer, size);
    }
    case EM_LIMITTEXT:
      SetMaxLength(static_cast<int>(wParam));
      return 0;
    case EM_GETLIMITTEXT:
      return FMaxLength;
    case EM_CANUNDO:
      return FCanUndo ? 1 : 0;
    case EM_UNDO:
      Undo();
      // Returns whether more undo records remain.
      return FCanUndo ? 1 : 0;
    case EM_EMPTYUNDOBUFFER:
      EmptyUndoBuffer();
      return 0;
    case EM_SETREADONLY:
      SetReadOnly(wParam != 0);
      return 1;
    case EM_POSFROMCHAR: {
      const int n = std::clamp(static_cast<int>(wParam), 0, length);
      // The x of character n is the width of the text before it, plus the text rectangle's left,
      // minus the scroll, returned as 16 bits.
      const int x = QFontMetrics(EffectiveFont()).horizontalAdvance(FText.left(n)) + FTextRect.Left - FScrollX;
      return static_cast<std::intptr_t>(static_cast<std::uint16_t>(x));
    }
    case WM_CHAR: {
      // A typed character (Windows-1252), as a key press brings it.
      if (!MayEdit()) return 0;
      // Only the low byte counts, read as one Windows-1252 character.
      const char c = static_cast<char>(wParam & 0xFF);
      const QString typed = ToQString(std::string_view(&c, 1));
      if (!typed.isEmpty()) KeyPress(typed.at(0));
      return 0;
    }
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const char*>(lParam);
      // Goes through StoreText: no undo record and no modified flag.
      StoreText(text ? ToQString(text) : QString());
      return 1;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      const int size = static_cast<int>(wParam);
      if (!buffer || size <= 0) return 0;
      const std::string ansi = FromQString(FText);
      // At most size - 1 bytes are copied and then terminated; the count returned leaves out the
      // terminator.
      const int n = std::min(static_cast<int>(ansi.size()), size - 1);
      std::memcpy(buffer, ansi.data(), static_cast<size_t>(n));
      buffer[n] = '\0';
      return n;
    }
    case WM_GETDLGCODE:
      return 0x1 | 0x8;  // the arrows and the selection are the edit's
    case WM_ERASEBKGND:
      return 1;  // nothing erased: the paint fills the background
    case EM_GETHANDLE:
    case EM_GETTHUMB:
    case EM_GETWORDBREAKPROC:
    case EM_GETMARGINS:
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
    case EM_SCROLL:
    case EM_LINESCROLL:
    case EM_SCROLLCARET:
    case EM_SETHANDLE:
    case EM_FMTLINES:
    case EM_SETTABSTOPS:
    case EM_SETWORDBREAKPROC:
    case EM_SETMARGINS:
      return 0;  // a single line: nothing to do
    default:
      return 0;
  }
}

}  // namespace zyn
