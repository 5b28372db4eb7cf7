/*
 * Merges the menus of the active MDI child's bar manager into the main menu bar of the manager
 * that owns the MDI area. While that child is maximized, it also puts a system-menu entry at the
 * front of the bar. TzbBarMdiClient registers itself in a process-wide list and watches each
 * sub-window's state changes and destruction. On each activation or zoom change it calls
 * MergeChild to unmerge the leaving child and merge the new one, holding the update lock so the
 * bar is laid out once. TSystemMenuSubItem rebuilds its entries from the child's QMenu system menu
 * on every popup, and its control draws the child's icon and runs the default system command on
 * double-click.
 */
#include "widgets/bars/BarMdi.h"

#include "platform/MdiWindows.h"
#include "platform/QtText.h"
#include "widgets/bars/BarControl.h"
#include "widgets/bars/BarItemAction.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarScreen.h"
#include "widgets/bars/BarToolbarControl.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace zyn {

namespace {

// Every live client; constructors add themselves and destructors remove themselves, and Of
// searches the list linearly. A function-local static means the list exists before the first
// client registers.
std::vector<TzbBarMdiClient*>& Clients() {
  static std::vector<TzbBarMdiClient*> list;
  return list;
}

// "Strg+F4", "Umschalt+Alt+X": the shortcut of a menu entry's text after its tab.
TShortCut ParseShortCutText(QString text) {
  // Maps the German modifier names onto those PortableText parses, so "Umschalt+Alt+X" becomes
  // "Shift+Alt+X".
  text.replace(QStringLiteral("Strg"), QStringLiteral("Ctrl"))
      .replace(QStringLiteral("Umschalt"), QStringLiteral("Shift"));
  return ShortCutOfSequence(QKeySequence::fromString(text, QKeySequence::PortableText));
}

// Runs a menu entry's action once the click that chose it is over (the command may merge the menus
// anew and free the entries).
void TriggerLater(const QPointer<QAction>& a) {
  if (!a) return;
  // The action is the timer's context, so Qt drops the call if the action is destroyed first. The
  // QPointer and enabled checks also cover it being deleted or disabled in between.
  QTimer::singleShot(0, a.data(), [a]() {
    if (a && a->isEnabled()) a->trigger();
  });
}

}  // namespace

// Black strokes on a 16 x 16 magenta field for the four window commands. Any other command gets a
// null image, so the caller falls back to the action's own icon.
QImage SystemCommandGlyph(int command) {
  if (command != scClose && command != scRestore && command != scMaximize && command != scMinimize) return QImage();
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(QColor(255, 0, 255));
  QPainter p(&image);
  p.setPen(Qt::black);
  switch (command) {
    case scClose:
      // Two lines one pixel apart make each stroke of the cross two pixels wide.
      for (int i = 0; i < 2; ++i) {
        p.drawLine(4 + i, 4, 11 + i, 11);
        p.drawLine(11 + i, 4, 4 + i, 11);
      }
      break;
    case scMinimize:
      p.fillRect(4, 10, 7, 2, Qt::black);
      break;
    case scMaximize:
      p.drawRect(3, 3, 9, 9);
      p.fillRect(3, 3, 10, 2, Qt::black);
      break;
    case scRestore:
      p.drawRect(5, 2, 7, 6);
      p.fillRect(5, 2, 8, 2, Qt::black);
      // Clears the front window's area to the background colour, so the back window's outline does
      // not show through the overlap.
      p.fillRect(2, 6, 8, 7, QColor(255, 0, 255));
      p.drawRect(2, 6, 7, 6);
      p.fillRect(2, 6, 8, 2, Qt::black);
      break;
    default:
      break;
  }
  return image;
}

// ---------------------------------------------------------------- the system-menu entry

TSystemMenuSubItem::TSystemMenuSubItem(TzbBarManager& manager, QMdiSubWindow* child)
    : TCustomzbBarSubItem(manager), fChild(child) {
  SetCaption(child ? FromQString(child->windowTitle()) : std::string());
  // Entries are read anew on each opening, so they follow the system menu's current checked and
  // enabled states.
  OnPopup = [this](TzbBarItem&) { ReadSystemMenu(); };
}

TSystemMenuSubItem::~TSystemMenuSubItem() {
  // While the manager is being destroyed, the entries are not freed here.
  if (!BarManager().IsDestroying()) FreeEntries();
}

bool TSystemMenuSubItem::InheritsFrom(const char* className) const {
  // RemoveSystemMenuLink relies on this match to recognise the entry on the menu bar.
  return std::strcmp(className, kClassName) == 0 || TCustomzbBarSubItem::InheritsFrom(className);
}

void TSystemMenuSubItem::FreeEntries() {
  // Links go first, so the temporary items are left unlinked and FreeUnlinkedTemporaryItems can
  // free them.
  ItemLinks().Clear();
  FreeUnlinkedTemporaryItems();
}

void TSystemMenuSubItem::ReadSystemMenu() {
  // Without this, each popup would append a second copy of the entries.
  FreeEntries();
  if (!fChild || !fChild->systemMenu()) return;
  TzbBarManager& m = BarManager();
  // A std::function so the lambda can call itself for submenus, filling the sub item's links.
  std::function<void(QMenu&, TzbBarItemLinks&)> read = [&](QMenu& menu, TzbBarItemLinks& links) {
    // Set by a separator; the next visible entry begins a group, unless it is the first link.
    // Leading separators therefore add nothing, and a run of separators adds one break.
    bool group = false;
    for (QAction* a : menu.actions()) {
      if (a->isSeparator()) {
        group = true;
        continue;
      }
      if (!a->isVisible()) continue;
      // "Close\tStrg+F4" gives the caption "Close" and the shortcut text "Strg+F4".
      const QStringList parts = a->text().split(QLatin1Char('\t'));
      TzbBarItem* item = nullptr;
      if (a->menu()) {
        auto* sub = m.CreateItem<TzbBarSubItem>();
        AddTemporaryItem(*sub);
        read(*a->menu(), sub->ItemLinks());
        item = sub;
      } else {
        auto* b = m.CreateItem<TzbBarButton>();
        AddTemporaryItem(*b);
        if (a->isCheckable()) {
          b->SetButtonStyle(bsChecked);
          b->SetDown(a->isChecked());
        }
        // The action's data as an integer is the system command number; data that is no integer
        // gives 0 and thus no drawn glyph.
        b->Tag = a->data().toInt();
        QImage glyph = SystemCommandGlyph(b->Tag);
        if (glyph.isNull() && !a->icon().isNull()) glyph = a->icon().pixmap(16, 16).toImage();
        if (!glyph.isNull()) b->SetGlyph(glyph);
        // Guarded pointer: a click after the system menu dropped the action does nothing.
        b->OnClick = [action = QPointer<QAction>(a)](TzbBarItem&) { TriggerLater(action); };
        item = b;
      }
      item->SetCaption(FromQString(parts.value(0)));
      item->SetEnabled(a->isEnabled());
      if (parts.size() > 1) item->SetShortCut(ParseShortCutText(parts.value(1)));
      TzbBarItemLink* link = links.Add();
      link->SetItem(item);
      if (group && links.Count() > 1) link->SetBeginGroup(true);
      group = false;
    }
  };
  read(*fChild->systemMenu(), ItemLinks());
}

// The control is a square whose side is the style's small icon size.
int TSystemMenuSubItemControl::GetWidth() const { return QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize); }

int TSystemMenuSubItemControl::GetHeight() const { return GetWidth(); }

void TSystemMenuSubItemControl::Paint(const TRect& r, int view) {
  if (IsRectEmpty(r)) return;
  TCanvas& dc = Parent().Canvas();
  Parent().PaintBackground(dc, r, false);
  // Assumes this control is only created for a TSystemMenuSubItem.
  const auto* item = static_cast<const TSystemMenuSubItem*>(&Item());
  const QIcon icon = MdiChildIcon(item->Child());
  if (icon.isNull()) return;
  // The small icon, else the large one, made 16 x 16 and stretched into the control's own square
  // (the line may be thicker than the control).
  const int side = std::min(r.Width(), r.Height());
  // For example, r of 40 x 24 gives side 24, and the square starts 8 pixels in from the left.
  const TRect square = Bounds(r.Left + (r.Width() - side) / 2, r.Top + (r.Height() - side) / 2, side, side);
  dc.StretchDraw(square, icon.pixmap(16, 16).toImage().scaled(16, 16));
}

bool TSystemMenuSubItemControl::CanSelect() const { return !Parent().Manager().IsCustomizing(); }

void TSystemMenuSubItemControl::DblClick() {
  // Taken before HideAll, which closes the open menus first.
  QPointer<QMdiSubWindow> child = static_cast<TSystemMenuSubItem&>(Item()).Child();
  if (auto* w = dynamic_cast<TCustomzbBarControl*>(&Parent())) w->HideAll();
  if (!child) return;
  // Deferred until the double-click event is over; a child closed meanwhile is skipped.
  QTimer::singleShot(0, child, [child]() {
    if (child) SendSystemCommand(child, DefaultSystemCommand(child));
  });
}

// ---------------------------------------------------------------- merging

TzbBarMdiClient::TzbBarMdiClient(TzbBarManager& manager, QMdiArea& area)
    : fManager(&manager), fArea(&area), fContext(std::make_unique<QObject>()) {
  Clients().push_back(this);
  PrepareMdiClient(area);
  // The connection is owned by fContext, so resetting it in the destructor drops the connection
  // before this object goes away.
  QObject::connect(&area, &QMdiArea::subWindowActivated, fContext.get(),
                   [this](QMdiSubWindow*) { MDIActiveChildChanged(); });
  // Syncs with whatever sub-window is already current.
  MDIActiveChildChanged();
}

TzbBarMdiClient::~TzbBarMdiClient() {
  auto& list = Clients();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // Disconnects every signal first, so nothing re-enters during the unmerge below.
  fContext.reset();
  if (!TzbBarManagerList::Contains(fManager) || fManager->IsDestroying()) return;
  // Stored so the unmerge restores this lock state.
  fLockBefore = fManager->LockUpdate();
  if (fActive) MergeChild(fActive, false, false);
}

TzbBarMdiClient* TzbBarMdiClient::Of(const TzbBarManager& manager) {
  for (TzbBarMdiClient* c : Clients())
    if (c->fManager == &manager) return c;
  return nullptr;
}

void TzbBarMdiClient::Watch(QMdiSubWindow* child) {
  // The property holds the context that already watches the child; connections are therefore made
  // only once per client and child.
  const char* key = "zbMdiWatched";
  if (child->property(key).value<QObject*>() == fContext.get()) return;
  child->setProperty(key, QVariant::fromValue<QObject*>(fContext.get()));
  // Maximizing, minimizing and restoring; the active flag alone changes while the activation moves
  // to another child, which the area reports once it is over (between the two, no child is active).
  QObject::connect(child, &QMdiSubWindow::windowStateChanged, fContext.get(),
                   [this, child](Qt::WindowStates before, Qt::WindowStates now) {
                     // The XOR keeps only the state bits that changed.
                     if ((before ^ now) & Qt::WindowMinimized) ChildMinimizedChanged(child);
                     // Any change besides the active flag, such as maximize or restore, reruns the
                     // sync.
                     if ((before ^ now) & ~Qt::WindowActive) MDIActiveChildChanged();
                   });
  // A child that goes: its form and manager go with it; the menu bar follows afterwards.
  QObject::connect(child, &QObject::destroyed, fContext.get(), [this](QObject* gone) {
    // fActiveRaw is only compared by address; this flag forces a change even if a new sub-window
    // later has the same address.
    if (gone == fActiveRaw) fActiveGone = true;
    // Deferred so the area's list no longer holds the destroyed child.
    QTimer::singleShot(0, fContext.get(), [this]() { MDIActiveChildChanged(); });
  });
}

void TzbBarMdiClient::MDIActiveChildChanged() {
  // fBusy blocks re-entry from signals that the merging itself raises.
  if (fBusy || !fArea || !TzbBarManagerList::Contains(fManager) || fManager->IsDestroying()) return;
  fBusy = true;
  for (QMdiSubWindow* c : fArea->subWindowList()) Watch(c);
  QMdiSubWindow* active = fArea->currentSubWindow();
  const bool wasZoomed = fZoomed;
  const bool zoomed = active && active->isMaximized();
  // The lock state on entry, set back once the activation change is handled.
  const bool lock = fManager->LockUpdate();
  fLockBefore = lock;
  // The previous child may be gone (its pointer is then empty, its links went with its manager).
  const bool changed = active != fActiveRaw || fActiveGone;
  if (!TzbBarManagerList::Contains(fActiveManager)) fActiveManager = nullptr;
  fZoomed = zoomed;
  if (!changed) {
    // Same child, zoom changed. With AlwaysMerge the menus stay merged and only the system-menu
    // entry comes or goes. Otherwise maximizing merges and restoring unmerges.
    if (active && zoomed != wasZoomed) MergeChild(active, zoomed, fManager->AlwaysMerge);
  } else {
    // The child that leaves keeps the menu bar locked until the new one has come: the bar is laid
    // out once, with the new child's menus.
    MergeChild(fActive, false, false, true);
    if (active) MergeChild(active, true, false);
  }
  // The form of the child that leaves goes inactive among its siblings, the new child's form active.
  TzbBarManager* before = changed && fActive ? TzbBarManagerList::FindBarManager(fActive->widget()) : nullptr;
  TzbBarManager* after = changed && active ? TzbBarManagerList::FindBarManager(active->widget()) : nullptr;
  fActive = active;
  fActiveRaw = active;
  fActiveGone = false;
  // The main manager is never told, and neither is a manager that is also the new active one.
  if (before && before != fManager && before != after) MdiChildFormActivated(*before, false);
  if (after && after != fManager && TzbBarManagerList::Contains(after)) MdiChildFormActivated(*after, true);
  fManager->SetLockUpdate(lock);
  // The bar is only laid out again when the child or its zoom changed.
  if (changed || zoomed != wasZoomed)
    if (TzbBar* bar = fManager->MainMenuBar())
      if (TzbBarWindow* w = bar->GetBarControl()) w->RebuildLayout();
  fBusy = false;
}

void TzbBarMdiClient::ChildMinimizedChanged(QMdiSubWindow* child) {
  // Minimizing a child hides its floating bars. Restoring shows them, unless they hide while
  // inactive and the child is not current.
  TzbBarManager* m = TzbBarManagerList::FindBarManager(child->widget());
  TzbBarScreen* screen = m && m != fManager ? TzbBarScreen::Of(*m) : nullptr;
  if (!screen) return;
  if (child->isMinimized())
    screen->ShowFloatingBars(false);
  else if (!m->HideFloatingBarsWhenInactive() || (fArea && fArea->currentSubWindow() == child))
    screen->ShowFloatingBars(true);
}

void TzbBarMdiClient::RemoveSystemMenuLink() {
  TzbBar* bar = fManager->MainMenuBar();
  // MergeChild always inserts the entry at index 0, so only the first link is checked.
  if (!bar || bar->ItemLinks().Count() == 0) return;
  TzbBarItemLink* first = bar->ItemLinks().Items(0);
  if (!first->Item() || !first->Item()->InheritsFrom(TSystemMenuSubItem::kClassName)) return;
  TzbBarLockScope scope(*fManager);
  fManager->FreeItem(first->Item());  // takes its link along
}

// merge adds the system entry for a maximized child and copies the child's menu links in. Without
// merge, the entry and the copied links are removed. keep stops after the system entry, and
// leaving keeps the lock held.
void TzbBarMdiClient::MergeChild(QMdiSubWindow* child, bool merge, bool keep, bool leaving) {
  TzbBar* menuBar = fManager->MainMenuBar();
  if (!menuBar) return;
  if (merge && child && child->isMaximized()) {
    // Replaces any existing entry, so the bar holds at most one.
    RemoveSystemMenuLink();
    if (child->systemMenu()) {
      TzbBarLockScope scope(*fManager);
      auto* item = fManager->CreateItem<TSystemMenuSubItem>(child);
      AddTemporaryItem(*item);
      menuBar->ItemLinks().Insert(0)->SetItem(item);
    }
  } else if (!merge) {
    RemoveSystemMenuLink();
  }
  if (keep) return;
  TzbBarManager* childManager = nullptr;
  // With no child (the leaving one is gone), the manager recorded at merge time is used.
  if (child)
    childManager = TzbBarManagerList::FindBarManager(child->widget());
  else if (TzbBarManagerList::Contains(fActiveManager))
    childManager = fActiveManager;
  if (!childManager || childManager == fManager) return;
  TzbBar* childBar = childManager->MainMenuBar();
  if (!childBar) return;
  if (merge) {
    if (!fManager->AlwaysMerge && !child->isMaximized()) return;
    if (fActiveManager == childManager) return;  // merged already
    // Remembered so the unmerge can show the child's bar again.
    fChildBarVisible = childBar->Visible();
    fActiveManager = childManager;
    // A handler replaces the built-in copying of links.
    if (fManager->OnMenuMerge) {
      fManager->OnMenuMerge(*fManager, *childManager, true);
    } else {
      // Locked until the activation change is over (MDIActiveChildChanged takes the lock back).
      fManager->SetLockUpdate(true);
      TzbBarItemLinks& source = childBar->ItemLinks();
      // Copies are appended after the main bar's own links. Their items still belong to the
      // child's manager, which is how the unmerge finds them.
      for (int i = 0; i < source.Count(); ++i) menuBar->ItemLinks().Add()->Assign(*source.Items(i));
    }
    childBar->SetVisible(false);
    return;
  }
  if (fActiveManager != childManager) return;  // not merged
  fManager->SetLockUpdate(true);
  TzbBarItemLinks& links = menuBar->ItemLinks();
  // Walks backwards so that deleting a link does not shift the ones still unvisited.
  for (int i = links.Count() - 1; i >= 0; --i) {
    TzbBarItemLink* link = links.Items(i);
    if (link->Item() && &link->Item()->BarManager() == childManager) links.Delete(link);
  }
  // A child that leaves for another one keeps the lock (the merge of the next child follows).
  if (!leaving) fManager->SetLockUpdate(fLockBefore);
  fActiveManager = nullptr;
  if (fManager->OnMenuMerge) fManager->OnMenuMerge(*fManager, *childManager, false);
  // The bar is shown again only if it was visible before the merge; under AlwaysMerge it stays
  // hidden.
  if (!fManager->AlwaysMerge && !childBar->Visible() && fChildBarVisible) childBar->SetVisible(true);
}

void MdiChildFormActivated(TzbBarManager& manager, bool active) {
  if (!active) {
    // The menus the child's bars opened close with its activation.
    TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl();
    // Only closes the menus if the active bar control belongs to this manager.
    if (head && &head->Manager() == &manager) head->HideAll();
    // The manager may be gone after HideAll.
    if (!TzbBarManagerList::Contains(&manager)) return;
    TzbBarControl::CancelWindowButtons(manager);
  }
  const QWidget* form = manager.Form();
  const bool shown = form && form->isVisible() && !form->isMinimized();
  for (int i = 0; i < manager.Bars().Count(); ++i) {
    auto* w = dynamic_cast<TzbBarControl*>(manager.Bars().Items(i)->GetBarControl());
    if (w && w->IsFloating()) w->Invalidate();  // its caption in the new active state
  }
  // Nothing to do if the manager keeps floating bars shown while inactive. A hidden or minimized
  // form that becomes active leaves its bars hidden.
  if (!manager.HideFloatingBarsWhenInactive() || (active && !shown)) return;
  if (TzbBarScreen* screen = TzbBarScreen::Of(manager)) screen->ShowFloatingBars(active);
}

bool MdiFormActive(const QWidget* form) {
  if (!form) return false;
  // A window the form owns (a floating bar) that took the activation leaves the form active.
  const QWidget* top = form->window();
  bool active = top->isActiveWindow();
  // Climbs from the active window through the windows of its parents. A floating bar parented into
  // the form's window thus counts as the form being active.
  for (const QWidget* w = QApplication::activeWindow(); w && !active;
       w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
    active = w == top;
  if (!active) return false;
  const QMdiSubWindow* child = MdiChildOf(form);
  // A form outside an MDI area is active by its window alone; inside one, it must also be the
  // current sub-window.
  return !child || !child->mdiArea() || child->mdiArea()->currentSubWindow() == child;
}

TzbBarManager* ActiveMdiChildManager(const TzbBarManager& manager) {
  TzbBarMdiClient* c = TzbBarMdiClient::Of(manager);
  QMdiSubWindow* child = c && c->Area() ? c->Area()->currentSubWindow() : nullptr;
  TzbBarManager* m = child ? TzbBarManagerList::FindBarManager(child->widget()) : nullptr;
  // The main manager itself does not count as a child's manager.
  return m == &manager ? nullptr : m;
}

QMdiSubWindow* MaximizedMdiChild(const TzbBarManager& manager) {
  TzbBarMdiClient* c = TzbBarMdiClient::Of(manager);
  // The active child is only returned while the client reports it zoomed.
  return c && c->Zoomed() ? c->ActiveChild() : nullptr;
}

}  // namespace zyn
