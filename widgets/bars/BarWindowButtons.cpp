// The window buttons of the main menu bar: minimize, restore and close of the form's maximized
// child window, or the close button alone.

#include "platform/MdiWindows.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarMdi.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/BarToolbarControl.h"
#include "widgets/bars/BarUtils.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QWidget>

namespace zyn {

namespace {

// Indexed by button: 0 minimize, 1 restore, 2 close; the same index picks the system-menu entry
// that decides enabling and the command a click sends.
constexpr int kCommands[3] = {scMinimize, scRestore, scClose};

// One pressed button at a time in the whole program.
struct TWindowButtonState {
  TzbBarControl* Owner = nullptr;  // the bar whose button is hot or pressed
  bool Pressed = false;
  // The pressed button is drawn down only while the pointer is still over it; Pressed stays set
  // when it moves off.
  bool PressedLook = false;
  int PressedButton = -1;
  int HotButton = -1;
};

// A function-local static, so every bar shares one state that exists from its first use.
TWindowButtonState& ButtonState() {
  static TWindowButtonState s;
  return s;
}

}  // namespace

int TzbBarControl::HotWindowButton() { return ButtonState().HotButton; }
// -1 while nothing is pressed, even if PressedButton still holds an older index.
int TzbBarControl::PressedWindowButton() { return ButtonState().Pressed ? ButtonState().PressedButton : -1; }
bool TzbBarControl::WindowButtonPressedLook() { return ButtonState().Pressed && ButtonState().PressedLook; }
// Only while the left button is down: a release that never came (the grab was lost) must not keep
// every key swallowed.
bool TzbBarControl::WindowButtonHeld() { return ButtonState().Pressed && IsBarControlAlive(ButtonState().Owner) && LeftButtonDown(); }

// All three buttons appear only on the main-menu bar while a maximized child window with a system
// menu exists.
bool TzbBarControl::AllWindowButtonsShown() const {
  if (!fBar->IsMainMenu()) return false;
  QMdiSubWindow* child = MaximizedMdiChild(*fManager);
  return child && child->systemMenu();
}

bool TzbBarControl::WindowButtonsShown() const {
  return fBar->IsMainMenu() && (AllWindowButtonsShown() || fManager->ShowCloseButton);
}

int TzbBarControl::WindowButtonsLength() const { return WindowButtonsShown() ? WindowButtonsLengthFor(IsVertical()) : 0; }

// Three buttons plus a 2-pixel gap before close: with a width of 16 that gives 3 * 16 + 2 = 50;
// the close button alone gives 16.
int TzbBarControl::WindowButtonsLengthFor(bool vertical) const {
  const int along = vertical ? WindowButtonHeight : WindowButtonWidth;
  return AllWindowButtonsShown() ? 3 * along + 2 : along;
}

TRect TzbBarControl::WindowButtonRect(int index) const {
  if (index < 0 || index > 2 || !WindowButtonsShown()) return TRect{};
  const bool all = AllWindowButtonsShown();
  // With the close button alone, minimize and restore have empty rectangles.
  if (!all && index != 2) return TRect{};
  const bool vertical = IsVertical();
  const TRect client = ClientRect();
  // Computed as on a horizontal bar and turned for a vertical one.
  const int w = vertical ? WindowButtonHeight : WindowButtonWidth;
  const int h = vertical ? WindowButtonWidth : WindowButtonHeight;
  int end = vertical ? client.Height() : client.Width();
  // The mark zone at the far end of a docked bar stays free.
  if (IsDocked() && MarkExists()) end -= kMarkZone;
  // With end 200, width 16 and all shown: minimize starts at 150, restore at 166, close at 182 + 2
  // = 184 and ends at 200.
  int start = all ? end - WindowButtonsLength() + index * w + (index == 2 ? 2 : 0) : end - w;
  const int across = vertical ? client.Width() : client.Height();
  int top = (across - h) / 2;
  if (Wraps()) {
    // Centred across the last line when the buttons share it with items, else at the far edge.
    const auto& shown = fLinks->ShownLinks();
    TzbBarItemControl* last = nullptr;
    // The last shown link that has a control and a non-empty rectangle marks the last line.
    for (auto it = shown.rbegin(); it != shown.rend() && !last; ++it)
      if ((*it)->Control() && !IsRectEmpty((*it)->ItemRect)) last = (*it)->Control();
    if (last) {
      const TRect r = GetItemRect(last);
      const int lineStart = vertical ? across - r.Right : r.Top;
      const int lineEnd = vertical ? across - r.Left : r.Bottom;
      const int itemsEnd = vertical ? r.Bottom : r.Right;
      // If the items end before the buttons begin, the buttons are centred across that line;
      // otherwise they go to the far edge of the bar.
      top = itemsEnd <= end - WindowButtonsLength() ? lineStart + (lineEnd - lineStart - h) / 2 : across - h;
    }
  }
  if (!vertical) return Bounds(start, top, w, h);
  // Turned for a vertical bar: the horizontal start becomes y, and top is counted from the right
  // edge of the client area.
  return Bounds(client.Width() - (top + h), start, h, w);
}

bool TzbBarControl::WindowButtonEnabled(int index) const {
  if (index < 0 || index > 2 || IsRectEmpty(WindowButtonRect(index))) return false;
  // Restore, and the close button shown alone, are always enabled; minimize and close follow the
  // child's system-menu entry, and count as enabled when there is no entry.
  if (index == 1 || !AllWindowButtonsShown()) return true;
  const QAction* entry = SystemMenuEntry(MaximizedMdiChild(*fManager), kCommands[index]);
  return !entry || entry->isEnabled();
}

int TzbBarControl::WindowButtonAt(const TPoint& client) const {
  if (!WindowButtonsShown()) return -1;
  for (int i = 0; i < 3; ++i)
    if (PtInRect(WindowButtonRect(i), client)) return i;
  return -1;
}

bool TzbBarControl::WindowButtonMouseDown(const TPoint& client) {
  if (fManager->IsCustomizing()) return false;
  const int i = WindowButtonAt(client);
  if (i < 0) return false;
  // A disabled button still swallows the click.
  if (!WindowButtonEnabled(i)) return true;
  if (fActive) {
    HideAll();
    // HideAll may free this control, so nothing of it is touched afterwards.
    if (!IsBarControlAlive(this)) return true;
  }
  TWindowButtonState& s = ButtonState();
  // Resetting drops any hot button another bar held before this one takes the press.
  s = TWindowButtonState{};
  s.Owner = this;
  s.Pressed = true;
  s.PressedLook = true;
  s.PressedButton = i;
  Invalidate();
  return true;
}

bool TzbBarControl::WindowButtonMouseMove(const TPoint& client) {
  TWindowButtonState& s = ButtonState();
  // The left button is up without a release having come here, so the press is dropped.
  if (s.Pressed && !LeftButtonDown()) {  // the release went elsewhere
    s = TWindowButtonState{};
    Invalidate();
  }
  if (s.Pressed && s.Owner == this) {
    const bool look = PtInRect(WindowButtonRect(s.PressedButton), client);
    if (look != s.PressedLook) {
      s.PressedLook = look;
      Invalidate();
    }
    return true;
  }
  // Another bar holds a press: no hot tracking here.
  if (s.Pressed) return false;
  int hot = WindowButtonAt(client);
  if (hot >= 0 && !WindowButtonEnabled(hot)) hot = -1;
  const int old = s.Owner == this ? s.HotButton : -1;
  if (hot != old) {
    // Losing the hot button leaves another bar's ownership untouched.
    s.Owner = hot >= 0 ? this : (s.Owner == this ? nullptr : s.Owner);
    s.HotButton = hot;
    Invalidate();
  }
  return false;
}

bool TzbBarControl::WindowButtonMouseUp(const TPoint& client) {
  TWindowButtonState& s = ButtonState();
  if (!s.Pressed || s.Owner != this) return false;
  const int i = s.PressedButton;
  const bool over = PtInRect(WindowButtonRect(i), client);
  const bool all = AllWindowButtonsShown();
  // The state is cleared before the command is sent, so a command that changes the form finds no
  // press held.
  s = TWindowButtonState{};
  Invalidate();
  // Releasing off the pressed button cancels it but still consumes the release.
  if (!over) return true;
  if (all) {
    SendSystemCommand(MaximizedMdiChild(*fManager), kCommands[i]);
  } else if (fManager->OnCloseButtonClick) {
    fManager->OnCloseButtonClick(*fManager);
  }
  return true;
}

void TzbBarControl::WindowButtonMouseLeave() {
  TWindowButtonState& s = ButtonState();
  if (s.Owner != this || s.Pressed || s.HotButton < 0) return;
  s = TWindowButtonState{};
  Invalidate();
}

void TzbBarControl::CancelWindowButtons(const TzbBarManager& manager) {
  TWindowButtonState& s = ButtonState();
  TzbBarControl* owner = s.Owner;
  // Nothing happens unless some button is hot or pressed, its bar is alive and belongs to this
  // manager.
  if ((!s.Pressed && s.HotButton < 0) || !IsBarControlAlive(owner) || &owner->Manager() != &manager) return;
  s = TWindowButtonState{};
  // A grab the owner's widget still holds is released.
  if (QWidget* w = owner->Widget(); w && QWidget::mouseGrabber() == w) w->releaseMouse();
  owner->Invalidate();
}

bool TzbBarControl::HoldsMouse() const {
  const TWindowButtonState& s = ButtonState();
  // The close tracking, this bar's pressed window button or the base class's own hold keeps the
  // mouse.
  return fCloseTracking || (s.Owner == this && s.Pressed) || TCustomzbBarControl::HoldsMouse();
}

void TzbBarControl::CancelMode() {
  if (fCloseTracking) {
    fCloseTracking = false;
    fCloseState = 0;
    Invalidate();
  }
  if (ButtonState().Owner == this) CancelWindowButtons(*fManager);
  TCustomzbBarControl::CancelMode();
}

void TzbBarControl::ForgetWindowButtons() {
  // Unlike CancelWindowButtons, this neither repaints nor touches the mouse grab.
  if (ButtonState().Owner == this) ButtonState() = TWindowButtonState{};
}

void TzbBarControl::PaintWindowButtons(TCanvas& dc) {
  if (!WindowButtonsShown()) return;
  const TWindowButtonState& s = ButtonState();
  const TzbBarItemControlPainter& p = fManager->PainterClass();
  for (int i = 0; i < 3; ++i) {
    const TRect r = WindowButtonRect(i);
    if (IsRectEmpty(r)) continue;
    const bool mine = s.Owner == this;
    // A press is drawn down only on this bar and only while the pointer is over it; the hot look
    // appears only while nothing is pressed.
    const bool pressed = mine && s.Pressed && s.PressedButton == i && s.PressedLook;
    const bool selected = pressed || (mine && !s.Pressed && s.HotButton == i);
    p.DrawMDIButton(*this, i, r, dc, selected, pressed, WindowButtonEnabled(i));
  }
}

}  // namespace zyn
