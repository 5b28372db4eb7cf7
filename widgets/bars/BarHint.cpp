/*
 * Keeps one hint window and one set of timers for every manager in a single function-local static
 * state. UpdateHint and ShowBarHintText record which hint is wanted and start the show delay. When
 * that delay ends, ShowHintNow checks that the wish still holds, builds the text, sizes and places
 * the window, and reuses the same timer as the hide delay. HintTimerFired tells the two phases
 * apart by Shown. HideHint can open a short grace period in which the next wanted hint shows at
 * once; EndBarHintOf and FreeBarHintWindow reset the state for one manager or for all.
 */
#include "widgets/bars/BarHint.h"

#include "platform/Canvas.h"
#include "platform/PopupWindows.h"
#include "platform/QtText.h"
#include "widgets/bars/BarControl.h"
#include "widgets/bars/BarItem.h"
#include "widgets/bars/BarItemControls.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarUtils.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace zyn {

// Milliseconds, read each time a timer starts, so a change takes effect with the next hint.
int TzbBarHintDelays::Show = 1000;
int TzbBarHintDelays::Hide = 10000;
int TzbBarHintDelays::RecentlyHidden = 400;

namespace {

class TzbBarHintWindow : public QWidget {
 public:
  TzbBarHintWindow() {
    MakeNonActivatingPopup(this);
    // Clicks and the mouse pass through the hint to what lies below it.
    setWindowFlag(Qt::WindowTransparentForInput);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  QString Text;

 protected:
  // The text is inset 3 pixels on each side, which is why ShowHintNow adds 6 to the measured width
  // and height.
  void paintEvent(QPaintEvent*) override {
    TCanvas dc(static_cast<QPaintDevice*>(this));
    TRect r = Rect(0, 0, width(), height());
    dc.Brush.Color = clInfoBk;
    dc.FillRect(r);
    TRect edge = r;
    dc.DrawEdge(edge, BDR_RAISEDOUTER, BF_RECT);
    dc.Font.Font = font();
    dc.Font.Color = clInfoText;
    dc.Brush.Style = bsClear;
    TRect text = Rect(3, 3, width() - 3, height() - 3);
    dc.DrawText(Text, text, DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP);
  }
};

// Owner is the manager whose hint is wanted or shown. WantedWindow and WantedControl are the item
// it is for, both null for an explicit text. Shown decides whether the next timeout shows or
// hides.
struct THintState {
  QPointer<TzbBarHintWindow> Window;
  QPointer<QTimer> Timer;        // show delay, then auto-hide
  QPointer<QTimer> RecentTimer;  // the grace after a hide
  bool RecentlyHidden = false;
  bool Shown = false;
  TzbBarManager* Owner = nullptr;
  TCustomzbBarControl* WantedWindow = nullptr;
  TzbBarItemControl* WantedControl = nullptr;
  std::string ExplicitText;  // a hint of the library itself ("More Buttons"), not of an item
  // The last text shown; it stays after a hide until EndBarHintOf or FreeBarHintWindow clears it.
  std::string Text;
};

THintState& HintState() {
  static THintState s;
  return s;
}

void ShowHintNow();
void HideHint(bool show);

// The single-shot timer is made on first use and parented to the application; it is connected only
// when created, so restarting it never adds a second connection.
QTimer* MakeTimer(QPointer<QTimer>& slot, void (*fire)()) {
  if (!slot) {
    slot = new QTimer(qApp);
    slot->setSingleShot(true);
    QObject::connect(slot, &QTimer::timeout, fire);
  }
  return slot;
}

// One timer serves both delays: before the hint is up a timeout shows it, afterwards the same
// timeout hides it.
void HintTimerFired() {
  THintState& s = HintState();
  if (s.Shown) {
    if (s.Owner) HideBarHint(*s.Owner);
    return;
  }
  ShowHintNow();
}

void RecentTimerFired() { HintState().RecentlyHidden = false; }

void ShowHintNow() {
  THintState& s = HintState();
  const TPoint cursor = BarCursorPos();
  std::string hint;
  if (!s.ExplicitText.empty()) {
    if (!s.Owner) return;
    hint = s.ExplicitText;
  } else {
    TCustomzbBarControl* w = s.WantedWindow;
    // A wish that no longer holds is dropped without showing anything: the window is gone or in
    // menu mode, or there is no control.
    if (!s.Owner || !TCustomzbBarControl::IsBarControlAlive(w) || w->IsActive() || !s.WantedControl) return;
    TzbBarItemControl* c = w->SelectedControl();
    // The hint shows only if the control is still the selection and still under the cursor.
    if (c != s.WantedControl) return;
    if (w->ControlAt(w->ScreenToClient(cursor)) != c) return;
    hint = c->GetHint();
    // Only the part before '|' is shown: "Open|Opens a file" gives "Open".
    if (const auto bar = hint.find('|'); bar != std::string::npos) hint.resize(bar);
    if (hint.empty() || !s.Owner->CanShowHint(c->Item())) {
      HideBarHint(*s.Owner);
      return;
    }
    if (s.Owner->ShowShortCutInHint && c->Item().ShortCut())
      hint += " (" + FromQString(ShortCutToText(c->Item().ShortCut())) + ")";
  }
  if (!s.Window) s.Window = new TzbBarHintWindow;
  TzbBarHintWindow& hw = *s.Window;
  hw.Text = ToQString(hint);
  s.Text = hint;
  QFont f = s.Owner->UseSystemFont ? QApplication::font() : s.Owner->Font;
  hw.setFont(f);
  // Placed 20 pixels below the cursor and pulled left at the right edge; at the bottom edge it
  // flips above the cursor. With the cursor at y 1060, a work area ending at 1080 and a height of
  // 26, top becomes 1080 - 26 - 20 = 1034, so the hint ends at the cursor.
  const TPoint at = Point(cursor.X, cursor.Y + 20);
  const TRect area = GetMonitorWorkArea(ToQPoint(at));  // the monitor nearest the point
  // The wrap width is the whole work area, so only text wider than the monitor wraps.
  const QRect measured = QFontMetrics(f).boundingRect(QRect(0, 0, area.Width(), 10000), Qt::TextWordWrap, hw.Text);
  const int width = measured.width() + 6, height = measured.height() + 6;
  int left = at.X, top = at.Y;
  if (left + width > area.Right) left = area.Right - width;
  if (top + height > area.Bottom) top = at.Y - height - 20;
  left = std::max(left, area.Left);
  top = std::max(top, area.Top);
  hw.setGeometry(left, top, width, height);
  hw.show();
  hw.update();
  s.Shown = true;
  // Shown is now true, so this restart makes the next timeout hide the hint.
  MakeTimer(s.Timer, HintTimerFired)->start(TzbBarHintDelays::Hide);
}

}  // namespace

void UpdateHint(TzbBarManager& manager, TCustomzbBarControl* window, TzbBarItemControl* control) {
  THintState& s = HintState();
  if (manager.IsCustomizing() || !manager.ShowHint) return;
  const bool wanted = control && window && !window->IsActive() && control->ShowsHint();
  if (!wanted) {
    // An item of a window not in menu mode that has no hint withdraws it; no item (or menu mode)
    // hides it with the grace for the next item.
    if (control && window && !window->IsActive())
      HideBarHint(manager);
    else
      HideHint(true);
    return;
  }
  // Stopping the pending delay keeps the previous item's timeout from firing for this one.
  if (s.Timer) s.Timer->stop();
  s.Owner = &manager;
  s.WantedWindow = window;
  s.WantedControl = control;
  s.ExplicitText.clear();
  // A hint already visible, or one asked for within the grace, is replaced at once without the
  // show delay.
  if ((s.Window && s.Window->isVisible()) || s.RecentlyHidden) {
    s.Shown = false;
    ShowHintNow();
    return;
  }
  s.Shown = false;
  MakeTimer(s.Timer, HintTimerFired)->start(TzbBarHintDelays::Show);
}

// Hides without starting the grace.
void HideBarHint(TzbBarManager&) { HideHint(false); }

namespace {

// Hides the hint; when a hint was wanted for another place (show) a hint asked for within the
// grace shows at once.
void HideHint(bool show) {
  // The grace starts only when a hint was actually visible and show is set.
  THintState& s = HintState();
  if (s.Timer) s.Timer->stop();
  const bool wasShown = s.Window && s.Window->isVisible();
  s.WantedWindow = nullptr;
  s.WantedControl = nullptr;
  s.ExplicitText.clear();
  s.Shown = false;
  if (wasShown) {
    s.Window->hide();
    if (show) {
      s.RecentlyHidden = true;
      MakeTimer(s.RecentTimer, RecentTimerFired)->start(TzbBarHintDelays::RecentlyHidden);
    }
  }
}

}  // namespace

// Like UpdateHint, but for a fixed text; an empty text is ignored and does not hide a current
// hint.
void ShowBarHintText(TzbBarManager& manager, const std::string& text) {
  THintState& s = HintState();
  if (manager.IsCustomizing() || !manager.ShowHint || text.empty()) return;
  if (s.Timer) s.Timer->stop();
  s.Owner = &manager;
  s.WantedWindow = nullptr;
  s.WantedControl = nullptr;
  s.ExplicitText = text;
  s.Shown = false;
  if ((s.Window && s.Window->isVisible()) || s.RecentlyHidden) {
    ShowHintNow();
    return;
  }
  MakeTimer(s.Timer, HintTimerFired)->start(TzbBarHintDelays::Show);
}

// Ignored for a manager that owns nothing; stopping the grace keeps it from making another
// manager's hint appear at once.
void EndBarHintOf(TzbBarManager& manager) {
  THintState& s = HintState();
  if (s.Owner != &manager) return;
  HideBarHint(manager);
  if (s.RecentTimer) s.RecentTimer->stop();
  s.RecentlyHidden = false;
  s.Owner = nullptr;
  s.Text.clear();
}

// Deleting through the QPointer leaves it null, so the next ShowHintNow makes a new window.
void FreeBarHintWindow() {
  THintState& s = HintState();
  if (s.Timer) s.Timer->stop();
  if (s.RecentTimer) s.RecentTimer->stop();
  s.RecentlyHidden = s.Shown = false;
  s.Owner = nullptr;
  s.WantedWindow = nullptr;
  s.WantedControl = nullptr;
  s.ExplicitText.clear();
  s.Text.clear();
  delete s.Window.data();  // the window runs no code of its own that could be under way now
}

// Compares pointers only; while an explicit text is wanted WantedWindow is null, so a null window
// argument hides that hint.
void CancelBarHint(TzbBarManager& manager, TCustomzbBarControl* window) {
  THintState& s = HintState();
  if (s.WantedWindow == window) HideBarHint(manager);
}

// Null while the window exists but is hidden.
QWidget* BarHintWindow() {
  THintState& s = HintState();
  return s.Window && s.Window->isVisible() ? s.Window.data() : nullptr;
}

std::string BarHintText() { return HintState().Text; }

std::string BarExplicitHintText() { return HintState().ExplicitText; }

void ClearBarExplicitHintText() { HintState().ExplicitText.clear(); }

}  // namespace zyn
