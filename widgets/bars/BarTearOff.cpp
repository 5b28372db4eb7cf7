// Detachable menus: the tear-off band of a drop-down menu and the drag that turns the menu into
// its sub-item's floating detaching bar.

#include "platform/AppEventFilter.h"
#include "platform/PopupWindows.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarHint.h"
#include "widgets/bars/BarItemControls.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/BarSubMenuControl.h"
#include "widgets/bars/BarTexts.h"
#include "widgets/bars/BarToolbarControl.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace zyn {

namespace {

// Pixels added on each side of the band to form the drag's Zone; leaving the zone tears the menu
// off, and coming back into it gives the menu back. For example, band (10,5)-(110,12) in a window
// at (200,300) gives the zone (195,290)-(325,327).
constexpr int kTearOffZone = 15;

// The one tear-off drag of the program.
struct TTearOff {
  // Set only by TearOffMouseDown; while it holds, TearOffEvent swallows mouse presses and all key
  // events.
  bool Running = false;
  TzbBarManager* Manager = nullptr;
  TzbBar* Bar = nullptr;                       // the detaching bar
  TCustomzbBarControl* OwnerWindow = nullptr;  // the window of the owning sub-item control
  TzbBarItemControl* Owner = nullptr;
  TRect Zone;  // the band in screen coordinates, 15 pixels wider on each side
  bool TornOff = false;
  // Starts at the pointer's position at the press, so a move reported at that same point does
  // nothing.
  TPoint Last{-1, -1};
  // The id from TAppEventFilter::AddHandler; EndTearOff removes the handler with it.
  int Handler = 0;
  // A QPointer becomes null if the capture widget is destroyed, so EndTearOff never touches a
  // deleted widget.
  QPointer<QWidget> Capture;
};

// A function-local static: the single drag state that every menu and TearingOff share.
TTearOff& Drag() {
  static TTearOff d;
  return d;
}

// The owning control may be gone once its menu has closed, so this checks that the owner window is
// still a live bar control and one of its shown links still has this control before d.Owner is
// used.
bool OwnerAlive(const TTearOff& d) {
  if (!TCustomzbBarControl::IsBarControlAlive(d.OwnerWindow)) return false;
  for (TzbBarItemLink* link : d.OwnerWindow->ItemLinks().ShownLinks())
    if (link->Control() == d.Owner) return true;
  return false;
}

// Checks that the manager is still registered and still lists the bar before d.Bar is
// dereferenced.
bool BarAlive(const TTearOff& d) {
  if (!TzbBarManagerList::Contains(d.Manager)) return false;
  for (int i = 0; i < d.Manager->Bars().Count(); ++i)
    if (d.Manager->Bars().Items(i) == d.Bar) return true;
  return false;
}

// Hides the floating bar only if this drag tore it off, then activates the owner, which opens the
// menu again.
void ReopenMenu(TTearOff& d) {
  if (d.TornOff && BarAlive(d)) d.Bar->SetVisible(false);
  d.TornOff = false;
  if (OwnerAlive(d)) d.Owner->ControlActivate(true);
}

// The floating bar under the pointer: the pointer at its horizontal middle, half a caption below
// its top.
void PlaceBar(TTearOff& d, const TPoint& cursor) {
  auto* window = dynamic_cast<TzbBarControl*>(d.Bar->GetBarControl());
  // Only a floating bar control is moved; a missing or docked one stays where it is.
  if (!window || !window->IsFloating()) return;
  const TRect w = window->WindowRect();
  const int caption = d.Manager->PainterClass().GetFloatingCaptionHeight();
  // For example, a bar 120 wide with an 18-pixel caption and the pointer at (500,400) goes to left
  // 440, top 391.
  window->SetBounds(Bounds(cursor.X - w.Width() / 2, cursor.Y - caption / 2, w.Width(), w.Height()));
}

void TearOff(TTearOff& d, const TPoint& cursor) {
  // Closing the menu runs first and may free things, so the bar is checked only afterwards.
  if (OwnerAlive(d)) d.Owner->ControlInactivate(true);  // the menu closes
  if (!BarAlive(d)) return;
  // A docked bar is hidden before it is undocked, so it appears only once, as a floating bar.
  if (d.Bar->DockingStyle() != dsNone) {
    d.Bar->SetVisible(false);
    d.Bar->SetDockingStyle(dsNone);
  }
  // A bar that is already floating and visible keeps its place. A hidden one appears 100 pixels
  // left of the pointer and half a caption above it: with the pointer at (500,400) and an 18-pixel
  // caption, that is (400,391).
  if (!d.Bar->Visible()) {
    d.Bar->FloatLeft = cursor.X - 100;
    d.Bar->FloatTop = cursor.Y - d.Manager->PainterClass().GetFloatingCaptionHeight() / 2;
    d.Bar->SetVisible(true);
  }
  d.TornOff = true;
}

void EndTearOff(bool keep) {
  TTearOff& d = Drag();
  if (!d.Running) return;
  // Cleared before the cleanup, so any nested call returns at once.
  d.Running = false;
  TAppEventFilter::RemoveHandler(d.Handler);
  if (d.Capture) {
    d.Capture->releaseMouse();
    d.Capture->deleteLater();
  }
  if (d.TornOff && BarAlive(d)) {
    if (keep) {
      // Keeping the bar closes the open menu chain of the same manager through its active head
      // window.
      if (TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl(); head && &head->Manager() == d.Manager)
        head->HideAll();
    } else {
      d.Bar->SetVisible(false);
    }
  }
  // Resets every field, so no pointer from this drag survives into the next one.
  d = TTearOff{};
}

bool TearOffEvent(QEvent* event) {
  TTearOff& d = Drag();
  if (!d.Running) return false;
  switch (event->type()) {
    case QEvent::MouseMove: {
      const TPoint p = FromQPoint(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      // Repeated moves to the same point are swallowed without effect.
      if (p == d.Last) return true;
      d.Last = p;
      SetBarCursorPos(p);
      const bool inZone = PtInRect(d.Zone, p);
      // The move that tears the menu off shows the bar where TearOff put it; the moves after it
      // carry the bar with the pointer.
      if (!d.TornOff) {
        // The first move outside the zone tears the menu off.
        if (!inZone) TearOff(d, p);
      } else if (inZone) {
        ReopenMenu(d);
        EndTearOff(false);
      } else if (BarAlive(d)) {
        PlaceBar(d, p);
      }
      return true;
    }
    case QEvent::MouseButtonRelease:
      // Only the left button ends the drag; other releases are swallowed.
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) EndTearOff(true);
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // Esc acts on whichever of press or release comes first; the other event finds Running false
      // and passes through.
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        ReopenMenu(d);
        EndTearOff(false);
      }
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool TzbBarSubMenuControl::TearingOff() { return Drag().Running; }

// A band is shown only under an owner whose item is a detachable sub-item, and never while
// customizing.
bool TzbBarSubMenuControl::HasTearOffBand() const {
  if (!OwnerControl || fManager->IsCustomizing()) return false;
  const TzbBarItem& item = OwnerControl->Item();
  return item.InheritsFrom(TCustomzbBarSubItem::kClassName) && static_cast<const TCustomzbBarSubItem&>(item).Detachable;
}

int TzbBarSubMenuControl::BandCaptionHeight() const {
  // Half the font height, made odd: 16 gives 8 and then 9, while 15 gives 7 and stays 7.
  int h = QFontMetrics(fManager->BarFont()).height() / 2;
  if (h % 2 == 0) ++h;
  return h;
}

int TzbBarSubMenuControl::TearOffBandHeight() const {
  return HasTearOffBand() ? fManager->PainterClass().GetTearOffBandHeight(*this) : 0;
}

TRect TzbBarSubMenuControl::TearOffBandRect() const {
  if (!HasTearOffBand() || !fWidget) return TRect{};
  return fManager->PainterClass().TearOffBandIn(*this, Rect(0, 0, fWidget->width(), fWidget->height()));
}

bool TzbBarSubMenuControl::TearOffMouseMove(const TPoint& client) {
  if (!HasTearOffBand()) return false;
  const TRect in = ClientInsets();
  // The band lies in the frame above the client area, so the client point is shifted by the insets
  // into window coordinates.
  const bool hot = PtInRect(TearOffBandRect(), Point(client.X + in.Left, client.Y + in.Top));
  if (hot != fTearOffHot) {
    fTearOffHot = hot;
    if (hot) {
      // Clearing the hot item can destroy this menu, so fWidget is used only after the aliveness
      // check.
      HotTrackItem(nullptr);
      if (!IsBarControlAlive(this)) return true;
      fWidget->setCursor(Qt::SizeAllCursor);
      ShowBarHintText(*fManager, BarText("Drag to make this menu float"));
    } else {
      fWidget->unsetCursor();
      HideBarHint(*fManager);
    }
    Invalidate();
  }
  return hot;
}

void TzbBarSubMenuControl::MouseLeave() {
  StopScrolling();  // the pointer has left the arrows with the menu
  if (fTearOffHot) {
    fTearOffHot = false;
    if (fWidget) fWidget->unsetCursor();
    HideBarHint(*fManager);
    Invalidate();
  }
  TCustomzbBarControl::MouseLeave();
}

bool TzbBarSubMenuControl::TearOffMouseDown(const TPoint& client) {
  // Only a press on the hot band starts a drag, and never while another drag runs.
  if (!fTearOffHot || !HasTearOffBand() || TearingOff()) return false;
  TzbBarItemControl* owner = OwnerControl;
  auto& item = static_cast<TCustomzbBarSubItem&>(owner->Item());
  TCustomzbBarControl* ownerWindow = ParentBar;
  if (item.OnDetaching) {
    item.DoDetaching();
    // The OnDetaching handler may close this menu; the press still counts as the band's.
    if (!IsBarControlAlive(this)) return true;
  }
  const int index = item.DetachingBar();
  TzbBar* bar = index >= 0 ? fManager->Bars().Items(index) : nullptr;
  // The bar that holds the sub-item cannot be its own detached content.
  TCustomzbBarControl* top = GetRootBarControl();
  // With no bar to detach, the press is still consumed, but no drag starts.
  if (!bar || !ownerWindow || (top && bar->GetBarControl() == top)) return true;
  TTearOff& d = Drag();
  d = TTearOff{};
  d.Running = true;
  d.Manager = fManager;
  d.Bar = bar;
  d.OwnerWindow = ownerWindow;
  d.Owner = owner;
  const TRect band = TearOffBandRect();
  const TRect w = WindowRect();
  d.Zone = Rect(w.Left + band.Left - kTearOffZone, w.Top + band.Top - kTearOffZone, w.Left + band.Right + kTearOffZone,
                w.Top + band.Bottom + kTearOffZone);
  // The press point, so a first move at that same point is ignored.
  d.Last = BarCursorPos();
  const TPoint cursor = BarCursorPos();
  // The capture keeps move events coming while the pointer is outside the menu.
  d.Capture = CreateMouseCapture(cursor, Qt::SizeAllCursor);  // the input filter sees the moves
  d.Handler = TAppEventFilter::AddHandler([](QWidget*, QEvent* e) { return TearOffEvent(e); });
  return true;
}

}  // namespace zyn
