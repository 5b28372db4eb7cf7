#include "widgets/bars/BarScreen.h"

#include "platform/AppEventFilter.h"
#include "platform/MdiWindows.h"
#include "platform/PopupWindows.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarCustomizing.h"
#include "widgets/bars/BarCustomizingForm.h"
#include "widgets/bars/BarDockControl.h"
#include "widgets/bars/BarEditItems.h"
#include "widgets/bars/BarHelp.h"
#include "widgets/bars/BarHint.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarMdi.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/BarPopupMenu.h"
#include "widgets/bars/BarPopupMenuLinks.h"
#include "widgets/bars/BarQuickControl.h"
#include "widgets/bars/BarQuickItems.h"
#include "widgets/bars/BarShadow.h"
#include "widgets/bars/BarSubMenuControl.h"
#include "widgets/bars/BarTexts.h"
#include "widgets/bars/BarToolbarControl.h"
#include "widgets/bars/BarUtils.h"
#include "widgets/bars/LookAndFeels.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QErrorMessage>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace zyn {

namespace {

std::vector<TzbBarScreen*>& Screens() {
  static std::vector<TzbBarScreen*> list;
  return list;
}

int DockIndex(TzbBarDockingStyle side) {
  switch (side) {
    case dsLeft:
      return 0;
    case dsTop:
      return 1;
    case dsRight:
      return 2;
    case dsBottom:
      return 3;
    default:
      return -1;
  }
}

// Whether a top-level window is a form of the programme: an ordinary window or dialog (an input
// or progress window of the programme included), not a bar window, menu, hint or tool window, and
// not the message box or one of the desktop's standard dialogs.
bool IsProgrammeForm(const QWidget* w) {
  if (!w || !w->isWindow() || TCustomzbBarControl::FromWidget(w)) return false;
  const Qt::WindowType type = w->windowType();
  if (type != Qt::Window && type != Qt::Dialog) return false;
  return !qobject_cast<const QMessageBox*>(w) && !qobject_cast<const QFileDialog*>(w) &&
         !qobject_cast<const QColorDialog*>(w) && !qobject_cast<const QFontDialog*>(w) &&
         !qobject_cast<const QErrorMessage*>(w);
}

// The form lost the activation to another window (nil: another programme): the menus of its bars
// close, and for a form with child windows those of the children's bars too (unless an edit item
// in one is being typed in). Nothing closes when the activation went to a window of this manager,
// nor while the pointer is on one of the manager's open menus.
void CloseMenusOfDeactivatedForm(TzbBarManager& m, QWidget* form, QWidget* now) {
  TzbBarControl::CancelWindowButtons(m);
  TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl();
  if (!head || m.IsCustomizing() || MdiChildOf(form)) return;  // a child's form: its parent's rule
  if (now)
    if (TCustomzbBarControl* w = TCustomzbBarControl::FromWidget(now); w && &w->Manager() == &m) return;
  if (&head->Manager() == &m) {
    // The activation went to the open menu under the pointer (a window manager whose focus follows
    // the pointer): the menus stay until the pointer leaves them.
    if (!TCustomzbBarControl::OnOpenMenu(m, FromQPoint(QCursor::pos()))) head->HideAll();
    return;
  }
  QWidget* headForm = head->Manager().Form();
  if (!headForm || !MdiChildOf(headForm) || MdiChildOf(headForm)->window() != form) return;
  const auto* edit = dynamic_cast<const TzbBarEditControl*>(head->SelectedControl());
  if (!edit || !edit->Focused()) head->HideAll();
}

// The floating bar windows of the manager.
std::vector<TzbBarControl*> FloatingBarWindows(TzbBarManager& m) {
  std::vector<TzbBarControl*> list;
  for (int i = 0; i < m.Bars().Count(); ++i)
    if (auto* w = dynamic_cast<TzbBarControl*>(m.Bars().Items(i)->GetBarControl()); w && w->IsFloating() && w->Widget())
      list.push_back(w);
  return list;
}

// The form of a screen takes part in the activation of the desktop's windows (the form of a child
// window follows its child's activation instead, BarMdi.h).
bool TakesWindowActivation(const QWidget* form) { return form && form->isWindow() && !MdiChildOf(form); }

class TFormFilter : public QObject {
 public:
  explicit TFormFilter(TzbBarScreen& screen) : fScreen(&screen) {}
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Resize:
        fScreen->LayoutForm();
        break;
      case QEvent::Show:
        fScreen->LayoutForm();
        fScreen->ShowFloatingBars(true);
        break;
      case QEvent::Hide: {
        TzbBarManager& m = fScreen->Manager();
        TzbBarControl::CancelWindowButtons(m);
        // A hidden form keeps none of its menus open, wherever the pointer is (the pointer's rule
        // is for a change of the activation only).
        if (TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl();
            head && &head->Manager() == &m && !m.IsCustomizing())
          head->HideAll();
        fScreen->ShowFloatingBars(false);
        break;
      }
      case QEvent::WindowActivate:
        if (TakesWindowActivation(fScreen->Manager().Form())) {
          fScreen->Manager().SetFormActive(true);
          fScreen->Manager().FormActivated(true, false, nullptr);
        }
        break;
      case QEvent::WindowDeactivate:
        if (TakesWindowActivation(fScreen->Manager().Form())) {
          fScreen->Manager().SetFormActive(false);
          fScreen->Manager().FormActivated(false, false, QApplication::activeWindow());
        } else {
          CloseMenusOfDeactivatedForm(fScreen->Manager(), fScreen->Manager().Form(), QApplication::activeWindow());
        }
        break;
      case QEvent::WindowStateChange:
        fScreen->ShowFloatingBars(!static_cast<QWidget*>(fScreen->Manager().Form())->isMinimized());
        break;
      case QEvent::ApplicationFontChange:
        fScreen->SystemFontChanged();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  TzbBarScreen* fScreen;
};

// State of the key part of the input filter (one keyboard for the whole program).
struct TKeyState {
  bool DeliveringKeyUp = false;  // a key-up is being sent to the active bar window
  bool AltPending = false;
  bool KeyForwarded = false;
  int ForwardedKey = 0;
};

TKeyState& Keys() {
  static TKeyState k;
  return k;
}

// Whether the focused control claims the key for itself: it accepts the key's shortcut override
// (the event Qt sends before it runs a shortcut).
bool FocusClaimsKey(QWidget* focus, const QKeyEvent& key) {
  QKeyEvent offer(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                  key.nativeModifiers(), key.text(), key.isAutoRepeat(), static_cast<quint16>(key.count()));
  offer.ignore();
  QApplication::sendEvent(focus, &offer);
  return offer.isAccepted();
}

// Whether the bar is shown and its window is on the screen (a floating bar's window hides while
// its form is minimized or inactive).
bool BarWindowShown(const TzbBar& bar) {
  const auto* window = dynamic_cast<const TCustomzbBarControl*>(bar.GetBarControl());
  return bar.Visible() && window && window->Widget() && window->Widget()->isVisible();
}

// The item whose shortcut this is, on the manager's main menu bar or one of its shown bars.
TzbBarItem* ShortCutItemOnBars(TzbBarManager& m, TShortCut sc) {
  TzbBar* menuBar = m.MainMenuBar();
  if (TzbBarItem* item = menuBar ? menuBar->ItemLinks().FindShortCut(sc) : nullptr) return item;
  for (int i = 0; i < m.Bars().Count(); ++i) {
    TzbBar* bar = m.Bars().Items(i);
    if (bar == menuBar || !BarWindowShown(*bar)) continue;
    if (TzbBarItem* item = bar->ItemLinks().FindShortCut(sc)) return item;
  }
  return nullptr;
}

// An item shortcut on the manager's main menu bar or one of its shown bars runs the item.
bool ShortCutOnBars(TzbBarManager& m, TShortCut sc) {
  TzbBarItem* item = ShortCutItemOnBars(m, sc);
  if (item) item->Click();
  return item != nullptr;
}

// The link with the accelerator on the manager's shown main menu bar, else on its shown bars.
TzbBarItemLink* AcceleratorOnBars(TzbBarManager& m, int vk, unsigned plain) {
  TzbBar* menuBar = m.MainMenuBar();
  TzbBarItemLink* link = nullptr;
  if (menuBar && menuBar->GetBarControl()) link = menuBar->ItemLinks().FindAccelerator(vk, plain, nullptr);
  for (int i = 0; !link && i < m.Bars().Count(); ++i) {
    TzbBar* bar = m.Bars().Items(i);
    if (bar == menuBar || !BarWindowShown(*bar)) continue;
    link = bar->ItemLinks().FindAccelerator(vk, plain, nullptr);
  }
  return link;
}

// The control whose edit window this is, among the controls of the bar window.
TzbBarEditControl* EditControlOf(const TCustomzbBarControl& window, const QWidget* editor) {
  const TzbBarItemLinks& links = window.ItemLinks();
  for (int i = 0; i < links.Count(); ++i)
    if (auto* c = dynamic_cast<TzbBarEditControl*>(links.Items(i)->Control()); c && c->Editor() == editor) return c;
  return nullptr;
}

}  // namespace

TzbBarScreen::TzbBarScreen(TzbBarManager& manager) : fManager(&manager), fForm(manager.Form()) {
  Screens().push_back(this);
  static const TzbBarDockingStyle sides[4] = {dsLeft, dsTop, dsRight, dsBottom};
  // The sizes the form gave its docks (left, right, top, bottom) stand until bars come into them.
  const std::array<int, 4> presets = manager.DockControlHeights();
  static const int presetIndex[4] = {0, 2, 1, 3};
  for (int i = 0; i < 4; ++i) {
    fDocks[i] = std::make_unique<TzbDockControl>(manager, fForm, sides[i]);
    if (presets[presetIndex[i]] > 0) fDocks[i]->SetPresetSize(presets[presetIndex[i]]);
    fDocks[i]->OnSizeChanged = [this]() { LayoutForm(); };
    manager.AddDockControl(fDocks[i].get());
  }
  manager.WindowFactory = [this](TzbBarItemLinks& links) -> std::unique_ptr<TzbBarWindow> {
    if (links.OwnerKind() == TzbBarItemLinks::okBar && links.OwnerBar())
      return std::make_unique<TzbBarControl>(*fManager, *links.OwnerBar());
    return std::make_unique<TzbBarSubMenuControl>(*fManager, links);
  };
  // The system colours (the application's palette) change for every window at once.
  fPaletteNotifier = std::make_unique<TzxSystemPaletteChangedNotifier>(false);
  fPaletteNotifier->OnSystemPaletteChanged = [this]() { SystemColorsChanged(); };
  fFormFilter = std::make_unique<TFormFilter>(*this);
  if (fForm) fForm->installEventFilter(fFormFilter.get());
  // When the application loses the activation (another program comes to the front), the open
  // menus close and the menu bar leaves menu mode: menus stay on top of every window otherwise.
  // With the pointer on an open menu the activation went to that menu under a window manager whose
  // focus follows the pointer: the menus stay until the pointer leaves them
  // (TCustomzbBarControl::PointerLeftWhileInactive).
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, fFormFilter.get(),
                   [this](Qt::ApplicationState state) {
                     if (!ManagerAlive()) return;
                     // Floating bars hide while another program is in front, and come back with the
                     // programme unless another form of it is in front.
                     const bool shown = fForm && fForm->isVisible() && !fForm->isMinimized();
                     if (!TakesWindowActivation(fForm)) {
                       // The form of a child window: its floating bars go and come with the programme.
                       if (fManager->HideFloatingBarsWhenInactive() && shown)
                         ShowFloatingBars(state == Qt::ApplicationActive);
                     } else if (state == Qt::ApplicationActive) {
                       QWidget* now = QApplication::activeWindow();
                       if (shown && (!now || !IsProgrammeForm(now) || now == fForm.data()))
                         fManager->FormActivated(true, false, nullptr);
                     } else if (shown) {
                       fManager->FormActivated(false, false, nullptr);
                     }
                     if (state == Qt::ApplicationActive) return;
                     HideBarHint(*fManager);
                     TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl();
                     if (head && &head->Manager() == fManager) {
                       if (TCustomzbBarControl::OnOpenMenu(*fManager, FromQPoint(QCursor::pos()))) return;
                       head->HideAll();
                     }
                     ClearHotControls();
                   });
  // A changed screen (resolution, a panel, a monitor unplugged) brings floating bars back.
  auto watch = [this](QScreen* screen) {
    QObject::connect(screen, &QScreen::availableGeometryChanged, fFormFilter.get(), [this](const QRect&) {
      if (ManagerAlive()) FitFloatingBarsToWorkArea();
    });
  };
  for (QScreen* screen : QGuiApplication::screens()) watch(screen);
  QObject::connect(qApp, &QGuiApplication::screenAdded, fFormFilter.get(), [this, watch](QScreen* screen) {
    watch(screen);
    if (ManagerAlive()) FitFloatingBarsToWorkArea();
  });
  QObject::connect(qApp, &QGuiApplication::screenRemoved, fFormFilter.get(), [this](QScreen*) {
    // The screen goes after this signal: fit once the platform has moved the windows.
    QTimer::singleShot(0, fFormFilter.get(), [this]() {
      if (ManagerAlive()) FitFloatingBarsToWorkArea();
    });
  });
  fInputHandler = TAppEventFilter::AddHandler([this](QWidget* receiver, QEvent* e) {
    if (!ManagerAlive()) return false;
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) return KeyEvent(receiver, e);
    if (MouseEvent(receiver, e)) return true;
    // The right button on an enabled control of the form that a popup-menu link covers: the menu
    // opens with the release; the press goes nowhere (the control opens no menu of its own).
    const bool press = e->type() == QEvent::MouseButtonPress;
    if ((!press && e->type() != QEvent::MouseButtonRelease) || !receiver || !fForm ||
        receiver->window() != fForm.data())
      return false;
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() != Qt::RightButton || fManager->IsCustomizing() || TCustomzbBarControl::ActiveBarControl())
      return false;
    const QPoint at = m->globalPosition().toPoint();
    QWidget* control = receiver->childAt(receiver->mapFromGlobal(at));
    if (!control) control = receiver;
    if (!control->isEnabled()) return false;
    TzbBarPopupMenuLinks& links = fManager->PopupMenuLinks();
    // The release goes where its press went, also when the link's OnAction refuses the menu.
    if (press || !links.Covers(control)) return press && links.Covers(control);
    links.Popup(control, control, at);
    return true;
  });
  // Bars made visible before the screen existed waited for it: they get their windows now, from the
  // last to the first. Their docks take them by their rows (the rows up to a bar's own one wait for
  // their bars), so the first of bars that stand at the same place in a row comes first in it.
  {
    const TzbBarsLoadingScope loading(manager.Bars());
    for (int i = manager.Bars().Count() - 1; i >= 0; --i) {
      TzbBar* bar = manager.Bars().Items(i);
      if (bar->Visible() && !bar->GetBarControl()) bar->ItemLinks().CreateBarControl();
    }
  }
  for (int i = 0; i < manager.GetDockControlCount(); ++i) manager.GetDockControl(i)->UpdateDock();
  LayoutForm();
}

// The programme lost the activation: a control of a bar that the pointer left hot (the desktop
// switched windows by keyboard, so no leave came) is left as the pointer leaving its bar leaves it,
// and the selection goes. The windows of an open menu chain keep theirs.
void TzbBarScreen::ClearHotControls() {
  for (int i = 0; i < fManager->Bars().Count(); ++i) {
    auto* w = dynamic_cast<TCustomzbBarControl*>(fManager->Bars().Items(i)->GetBarControl());
    if (!w || !w->SelectedControl() || w->IsInChain()) continue;
    w->MouseLeave();
    if (!ManagerAlive()) return;
    if (TCustomzbBarControl::IsBarControlAlive(w) && w->SelectedControl() && !w->IsInChain()) w->HotTrackItem(nullptr);
    if (!ManagerAlive()) return;
  }
}

bool TzbBarScreen::ManagerAlive() const { return TzbBarManagerList::Contains(fManager); }

TzbBarScreen::~TzbBarScreen() {
  EndDrag();
  fMdiClient.reset();
  if (!ManagerAlive()) {
    // The manager went first and took its windows with it.
    TAppEventFilter::RemoveHandler(fInputHandler);
    if (fSizeHandler) TAppEventFilter::RemoveHandler(fSizeHandler);
    fPopupLinks.release();  // its items and windows went with the manager
    if (fForm) fForm->removeEventFilter(fFormFilter.get());
    auto& list = Screens();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    return;
  }
  if (fSizeHandler) TAppEventFilter::RemoveHandler(fSizeHandler);
  TAppEventFilter::RemoveHandler(fInputHandler);
  if (fPopupLinks) fPopupLinks->DestroyBarControl();
  // The windows need the docks: they go first (the bars stay visible and get windows again from a
  // new screen). The docks do not lay their rows out meanwhile: the windows that stay a moment
  // longer would write the rows left by the others into their bars (a layout stored afterwards
  // would then move the toolbars above the menu bar).
  {
    const TzbBarLockScope lock(*fManager);
    for (int i = 0; i < fManager->Bars().Count(); ++i) fManager->Bars().Items(i)->ItemLinks().DestroyBarControl();
  }
  // The docks the form placed stay: they collapse now that their bar windows are gone.
  for (int i = 0; i < fManager->GetDockControlCount(); ++i)
    if (fManager->GetDockControl(i)->AsUserDock()) fManager->GetDockControl(i)->UpdateDock();
  for (int i = 0; i < fManager->GetItemCount(); ++i)
    if (TzbBarItemLinks* links = SubItemLinksOf(*fManager->GetItem(i))) links->DestroyBarControl();
  fPopupLinks.reset();
  for (auto& dock : fDocks) fManager->RemoveDockControl(dock.get());
  fManager->WindowFactory = nullptr;
  if (fForm) fForm->removeEventFilter(fFormFilter.get());
  auto& list = Screens();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

TzbBarScreen* TzbBarScreen::Of(const TzbBarManager& manager) {
  for (TzbBarScreen* s : Screens())
    if (s->fManager == &manager) return s;
  return nullptr;
}

TzbDockControl* TzbBarScreen::Dock(TzbBarDockingStyle side) const {
  const int i = DockIndex(side);
  return i < 0 ? nullptr : fDocks[i].get();
}

void TzbBarScreen::SetClientWidget(QWidget* widget) {
  fClient = widget;
  fMdiClient.reset();
  if (auto* area = qobject_cast<QMdiArea*>(widget)) fMdiClient = std::make_unique<TzbBarMdiClient>(*fManager, *area);
  LayoutForm();
}

void TzbBarScreen::LayoutForm() {
  if (!fForm || fLayingOut) return;
  fLayingOut = true;
  for (int pass = 0; pass < 3; ++pass) {
    const int w = fForm->width(), h = fForm->height();
    const int top = Dock(dsTop)->GetDockSize(), bottom = Dock(dsBottom)->GetDockSize();
    const int left = Dock(dsLeft)->GetDockSize(), right = Dock(dsRight)->GetDockSize();
    const QRect tops[4] = {QRect(0, top, left, std::max(0, h - top - bottom)), QRect(0, 0, w, top),
                           QRect(w - right, top, right, std::max(0, h - top - bottom)),
                           QRect(0, h - bottom, w, bottom)};
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
      QWidget* dw = fDocks[i]->Widget();
      if (!dw) continue;
      const bool lengthChanged =
          fDocks[i]->IsHorizontal() ? dw->width() != tops[i].width() : dw->height() != tops[i].height();
      dw->setGeometry(tops[i]);
      if (lengthChanged) {
        const int before = fDocks[i]->GetRowsSize();
        fDocks[i]->UpdateDock();
        changed = changed || fDocks[i]->GetRowsSize() != before;
      }
    }
    if (fClient) fClient->setGeometry(left, top, std::max(0, w - left - right), std::max(0, h - top - bottom));
    if (!changed) break;
  }
  fLayingOut = false;
}

void TzbBarScreen::SystemColorsChanged() {
  if (!ManagerAlive()) return;
  UpdateColorDepth();
  fManager->RefreshGDIObjects();
  // Open menus repaint too (the docked and floating bars did already).
  std::vector<TzbBarWindow*> roots;
  for (int i = 0; i < fManager->Bars().Count(); ++i) roots.push_back(fManager->Bars().Items(i)->GetBarControl());
  if (fPopupLinks) roots.push_back(fPopupLinks->BarControl());
  for (TzbBarWindow* root : roots) {
    auto* w = dynamic_cast<TCustomzbBarControl*>(root);
    if (w && w->IsMenuWindow()) w->Recalculate();
    for (TCustomzbBarControl* menu = w ? w->ChildMenu : nullptr; menu; menu = menu->ChildMenu) menu->Recalculate();
  }
}

void TzbBarScreen::SystemFontChanged() {
  if (ManagerAlive()) fManager->UpdateFontFromSystem();
}

void TzbBarManager::FormActivated(bool active, bool force, QWidget* otherWindow) {
  if (fInActivation) return;
  fInActivation = true;
  struct TEndActivation {
    bool& Flag;
    ~TEndActivation() { Flag = false; }
  } end{fInActivation};
  TzbBarScreen* screen = TzbBarScreen::Of(*this);
  if (!fHideFloatingBarsWhenInactive && !force)
    for (TzbBarControl* w : FloatingBarWindows(*this)) w->Invalidate();  // the caption's active state
  if (active) {
    if (screen && fForm && fForm->isVisible() && !fForm->isMinimized()) screen->ShowFloatingBars(true);
    return;
  }
  // A window the form owns that is no form (a message box, a combo's list) leaves everything.
  const bool otherIsForm = IsProgrammeForm(otherWindow);
  if (otherWindow && !otherIsForm && otherWindow->parentWidget() && otherWindow->parentWidget()->window() == fForm)
    return;
  CloseMenusOfDeactivatedForm(*this, fForm, otherWindow);
  if (!TzbBarManagerList::Contains(this) || (!fHideFloatingBarsWhenInactive && !force)) return;
  // The bars stay for the programme's windows that are not forms, and for the customizing form.
  if (otherWindow && (!otherIsForm || (fCustomizing && otherWindow == CustomizingFormWindow()))) return;
  if (screen) screen->ShowFloatingBars(false);
}

void TzbBarScreen::ShowFloatingBars(bool show) {
  for (int i = 0; i < fManager->Bars().Count(); ++i) {
    auto* w = dynamic_cast<TzbBarControl*>(fManager->Bars().Items(i)->GetBarControl());
    if (!w || !w->IsFloating() || !w->Widget()) continue;
    if (show) {
      w->Widget()->show();
      w->UpdateShadow();
      // The window system may have restacked the bar with its form meanwhile: its shadow goes
      // directly below it again.
      w->Shadow().PlaceBelowOwner();
    } else {
      w->Widget()->hide();
      w->UpdateShadow();
    }
  }
}

// ---------------------------------------------------------------- input filter

bool TzbBarScreen::KeyEvent(QWidget* receiver, QEvent* event) {
  auto* e = static_cast<QKeyEvent*>(event);
  const bool down = e->type() == QEvent::KeyPress;
  const int key = e->key();
  TKeyState& k = Keys();
  if (key == 0 || key == Qt::Key_unknown) return false;
  if (TzbBarControl::WindowButtonHeld()) return true;  // a window button of the menu bar is held down
  // The in-place edit window of an edit or combo item takes its own keys. Of the system keys (with
  // Alt, the Alt key itself, F10), a key held with Alt goes to the bars only when an item's shortcut
  // or a menu accelerator answers it, else it is the edit's (Alt+Up/Down open a combo's list); Alt
  // alone and F10 close the menu chain, which ends the editing, and go on as keys of the form
  // (Shift+F10 goes nowhere). The system keys going down while editing are counted: a key-up
  // without its press (an Alt pressed before the editing began) goes nowhere.
  if (QWidget* edit = QApplication::focusWidget(); edit && edit->property("zbInPlaceEdit").toBool() && edit->isVisible()) {
    const bool system = key == Qt::Key_Alt || key == Qt::Key_F10 || (e->modifiers() & Qt::AltModifier);
    TCustomzbBarControl* edited = TCustomzbBarControl::FromWidget(edit->parentWidget());
    if (!edited || &edited->Manager() != fManager || !fForm) return false;
    if (!system) return false;
    TzbBarEditControl* control = EditControlOf(*edited, edit);
    int noCount = 0;
    int& pressed = control ? control->SystemKeysDown : noCount;
    if (down) {
      ++pressed;
    } else {
      if (pressed == 0) return true;
      --pressed;
    }
    if (key == Qt::Key_Alt && down) {
      k.AltPending = true;  // an Alt going down never reaches the edit window
      return true;
    }
    if (key == Qt::Key_Alt ? !k.AltPending : !down) return false;  // Alt after another key; a release
    if (key != Qt::Key_Alt && (e->modifiers() & Qt::AltModifier)) {
      k.AltPending = false;
      if (!KeyAnswersBars(key, ShiftOf(e->modifiers()))) return false;
    }
    pressed = 0;
    const bool altUp = key == Qt::Key_Alt && k.AltPending;
    edited->HideAll();
    if (!TzbBarManagerList::Contains(fManager)) return true;
    k.AltPending = altUp;
    if (key == Qt::Key_F10 && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) return true;
    receiver = fForm.data();
  }
  // While another modal window is up the keys are its own: no accelerator of the form's bars, and
  // an Alt that the dialog used for its own accelerator leaves no menu mode behind.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != fForm.data()) {
    k.AltPending = false;
    return false;
  }
  if (k.KeyForwarded && key == k.ForwardedKey && !down) {
    k.KeyForwarded = false;
    return true;
  }
  TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl();
  if (head && &head->Manager() != fManager) return false;
  if (head && fManager->IsCustomizing()) {
    // While customizing no key reaches the bar window, so none runs a command: Escape lets the
    // mouse go (a press held on the window ends) and is swallowed, the other keys go on.
    if (key != Qt::Key_Escape) head = nullptr;
    else {
      if (down && TCustomzbBarControl::CaptureHolder() == head) head->CancelMode();
      return true;
    }
  }
  if (head) {
    if (down) {
      k.KeyForwarded = true;
      k.ForwardedKey = key;
      if (key == Qt::Key_F1 && ShiftOf(e->modifiers()) == 0) {
        ShowActiveBarHelp(*head);  // closes the menus; the key's release is swallowed
        return true;
      }
      head->KeyDown(key, ShiftOf(e->modifiers()));
      // A key whose release went elsewhere meanwhile (to a dialog the entry's command opened)
      // leaves nothing to swallow.
      if (TCustomzbBarControl::ActiveBarControl() || !TAppEventFilter::KeyIsDown(*e)) k.KeyForwarded = false;
    } else if (QWidget* w = head->Widget(); w && !k.DeliveringKeyUp) {
      // A key going up goes to the active bar window (its key-down went there too).
      k.DeliveringKeyUp = true;
      QKeyEvent up(QEvent::KeyRelease, key, e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                   e->nativeModifiers(), e->text(), e->isAutoRepeat(), static_cast<quint16>(e->count()));
      QApplication::sendEvent(w, &up);
      k.DeliveringKeyUp = false;
      k.KeyForwarded = false;  // the key is no longer down
    } else if (k.DeliveringKeyUp) {
      return false;  // the key-up on its way to the bar window
    }
    return true;
  }
  // While a window holds the mouse (a button held down on any control, an explicit grab, the
  // library's own bar drag or sizing) the keys go their normal way: no shortcut, accelerator or
  // menu activation starts in the middle of a mouse action.
  if (fMoving || fSizing || QWidget::mouseGrabber() || QGuiApplication::mouseButtons() != Qt::NoButton) return false;
  // The context-menu key and Shift+F10 open the menu of a popup-menu link over the focused control.
  QWidget* focus = QApplication::focusWidget();
  if (focus && fForm && focus->window() == fForm.data()) {
    // The context-menu key opens the menu when it goes up; its press then goes nowhere else.
    const bool contextKey = key == Qt::Key_Menu;
    const bool shiftF10 = down && key == Qt::Key_F10 && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
    if ((contextKey || shiftF10) && !fManager->IsCustomizing()) {
      if (contextKey && down) return fManager->PopupMenuLinks().Covers(focus);
      if (fManager->PopupMenuLinks().Popup(focus, focus, QPoint(-1, -1))) return true;
    }
  }
  // The keys of this screen's form (and of its floating bars); with AllowCallFromAnotherForm the
  // keys of another form without a manager as well (its parent form's manager first).
  QWidget* target = receiver;
  if (!target || !fForm) return false;
  // (A window the form owns that is no form of its own, a floating bar, counts as the form.)
  const bool ownForm = target == fForm.data() || target->window() == fForm.data() ||
                       (target->parentWidget() == fForm.data() && !IsProgrammeForm(target));
  TzbBarManager* managers[2] = {ActiveMdiChildManager(*fManager), fManager};
  if (!ownForm) {
    TzbBarManager* first = KeysOfAnotherFormFirstManager(target->window());
    if (!first) return false;
    managers[0] = first == fManager ? nullptr : first;
  }
  QWidget* keyForm = ownForm ? fForm.data() : target->window();
  if (fManager->IsCustomizing() || fManager->Designing) return false;

  const unsigned shift = ShiftOf(e->modifiers());
  // F1 is a help request at the pointer's own place: over an entry of a bar window it asks for that
  // entry's help; over any other window it is that window's key.
  if (down && ownForm && key == Qt::Key_F1 && shift == 0 && ShowBarHelpAt(*fManager, FromQPoint(QCursor::pos())))
    return true;
  if (down) {
    if (key == Qt::Key_Alt) {
      k.AltPending = true;
      return false;
    }
    k.AltPending = false;
    if (e->isAutoRepeat() && key == Qt::Key_Alt) return false;
    const int vk = VirtualKeyOf(key);
    if (!vk) return false;
    const TShortCut sc = TzbBarPopupMenu::ShortCutOf(vk, shift);
    // A key that the focused control claims for itself (a text being typed, an edit's own keys)
    // is its own, as with any shortcut of the desktop: it is offered first, as Qt offers it.
    if (focus && focus->window() == keyForm && FocusClaimsKey(focus, *e)) return false;
    // The popup menu bound to the focused control first, then the bars.
    if (ownForm && focus && focus->window() == fForm.data() && fManager->PopupMenuLinks().IsShortCut(focus, sc))
      return true;
    // The form of the active child window first (its own bars), then this form.
    for (TzbBarManager* m : managers)
      if (m && ShortCutOnBars(*m, sc)) return true;
    if (!(shift & ssAlt)) return false;
    const unsigned plain = shift & ~ssAlt;
    TzbBarItemLink* link = nullptr;
    for (TzbBarManager* m : managers)
      if (m && !link) link = AcceleratorOnBars(*m, vk, plain);
    if (!link || !link->Item() || !link->Item()->GetEnabled() || !link->Control()) return link != nullptr;
    const bool unique = link->Collection().FindAccelerator(vk, plain, link) == link;
    auto* window = dynamic_cast<TzbBarControl*>(link->Collection().BarControl());
    TzbBarItemControl* c = link->Control();
    if (!window) return true;
    // A control with a text window (an edit or combo) takes no direct accelerator click: like a
    // letter shared by several links it is only selected in keyboard mode, where Enter or a click
    // starts the editing inside the menu mode of its bar.
    if (!unique || c->HasTextWindow()) {
      window->EnterMenuMode(c);
      return true;
    }
    if (c->HasSubMenu()) {
      window->EnterMenuMode(c);
      if (!TCustomzbBarControl::IsBarControlAlive(window) || window->SelectedControl() != c) return true;
      window->SetOpenedByClick(true);
      c->Click(false);
    } else {
      c->Click(false);
    }
    return true;
  }
  bool enter = false;
  if (key == Qt::Key_Alt && k.AltPending && !AnyKeyDown()) enter = true;
  if (fManager->UseF10ForMenu && key == Qt::Key_F10 && shift == 0) enter = true;
  k.AltPending = false;
  TzbBar* menuBar = fManager->MainMenuBar();
  auto* window = menuBar ? dynamic_cast<TzbBarControl*>(menuBar->GetBarControl()) : nullptr;
  if (!enter || !window) return false;
  window->EnterMenuMode(nullptr);
  return true;
}

bool TzbBarScreen::KeyAnswersBars(int key, unsigned shift) const {
  const int vk = VirtualKeyOf(key);
  if (!vk) return false;
  const TShortCut sc = TzbBarPopupMenu::ShortCutOf(vk, shift);
  TzbBarManager* managers[2] = {ActiveMdiChildManager(*fManager), fManager};
  for (TzbBarManager* m : managers)
    if (m && ShortCutItemOnBars(*m, sc)) return true;
  for (TzbBarManager* m : managers)
    if (m && AcceleratorOnBars(*m, vk, shift & ~ssAlt)) return true;
  return false;
}

TzbBarManager* TzbBarScreen::KeysOfAnotherFormFirstManager(QWidget* form) const {
  // Only the main form's manager takes them, with AllowCallFromAnotherForm and while the main form
  // is enabled (no modal window over it); the other form is enabled and has no manager of its own.
  if (!form || !fForm || fForm.data() != TzbBarManager::MainForm() || !fManager->AllowCallFromAnotherForm) return nullptr;
  if (!fForm->isEnabled() || QApplication::activeModalWidget()) return nullptr;
  if (!IsProgrammeForm(form) || !form->isEnabled() || MdiChildOf(form) || TzbBarManagerList::FindBarManager(form))
    return nullptr;
  QWidget* parent = form->parentWidget() ? form->parentWidget()->window() : nullptr;
  TzbBarManager* first = parent ? TzbBarManagerList::FindBarManager(parent) : nullptr;
  return first ? first : fManager;
}

bool TzbBarScreen::MouseEvent(QWidget* receiver, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* e = static_cast<QMouseEvent*>(event);
    // The release of a swallowed press goes nowhere either.
    if (fSwallowedButtons & e->button()) {
      fSwallowedButtons &= ~e->button();
      return true;
    }
    const TPoint p = FromQPoint(e->globalPosition().toPoint());
    TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl();
    if (!head || &head->Manager() != fManager) return false;
    // The release of the press that opened a popup is not a click in it, wherever it lands.
    const bool ignoreUp = head->IgnoreNextButtonUp;
    if (head->IgnoreNextButtonUp && !PtInRect(head->WindowRect(), p)) head->IgnoreNextButtonUp = false;
    auto inChain = [&p](TCustomzbBarControl* from) {
      for (TCustomzbBarControl* w = from; w; w = w->ParentBar)
        if (w->Widget() && w->Widget()->isVisible() && PtInRect(w->WindowRect(), p)) return true;
      return false;
    };
    // A right or middle button released outside the open menus is swallowed, unless it is over an
    // item control of a bar window (another bar's, docked or floating).
    if (e->button() != Qt::LeftButton) {
      const TCustomzbBarControl* bar = TCustomzbBarControl::AtScreenPoint(p);
      return !inChain(head) && !(bar && bar->ControlAt(bar->ScreenToClient(p)));
    }
    // A left button released outside the chain, not over an item control, closes a bar in menu
    // mode or a menu opened from another bar window (not a popup menu of its own, nor while a drag
    // runs or the bars are customized), until the point lies in the chain. The quick-customization
    // window stays open over its owner's mark.
    if (ignoreUp || fManager->IsCustomizing() || TzbBarDragAndDrop::Current()) return false;
    TCustomzbBarControl* under = receiver ? TCustomzbBarControl::FromWidget(receiver) : nullptr;
    if (under && under->ControlAt(under->ScreenToClient(p))) return false;
    const QPointer<QWidget> target(receiver);
    for (int guard = 0; guard < 16; ++guard) {
      head = TCustomzbBarControl::ActiveBarControl();
      if (!head || &head->Manager() != fManager || head->ChildMenu || inChain(head)) break;
      if (!dynamic_cast<TzbBarControl*>(head) && !head->ParentBar) break;
      if (auto* quick = dynamic_cast<TzbBarQuickControl*>(head); quick && PtInRect(quick->OwnerMarkRect(), p)) break;
      head->HideAll();
    }
    return target && !target->isVisible();
  }
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
  auto* e = static_cast<QMouseEvent*>(event);
  fSwallowedButtons &= ~e->button();  // a new press: its release follows it
  if (receiver && receiver->window()->property("zbDropDownWindow").toBool()) return false;  // a combo's list
  const TPoint p = FromQPoint(e->globalPosition().toPoint());
  SetBarCursorPos(p);
  Keys().AltPending = false;
  auto insideChain = [&p]() {
    for (TCustomzbBarControl* w = TCustomzbBarControl::ActiveBarControl(); w; w = w->ParentBar)
      if (w->Widget() && w->Widget()->isVisible() && PtInRect(w->WindowRect(), p)) return true;
    return false;
  };
  TCustomzbBarControl* active = TCustomzbBarControl::ActiveBarControl();
  // An open quick-customization window closes on a press outside it, also once it is no longer the
  // active bar window: a press on an empty part of it deactivates it, and it would stay open over
  // whatever the user turns to next. While it heads the open chain the chain closes below. A left
  // press on its owner's mark is the mark's own.
  if (TzbBarQuickControl* quick = TzbBarQuickControl::Current(); quick && &quick->Manager() == fManager) {
    const bool fromQuick = active && active->GetRootBarControl() == quick;
    const bool onMark = PtInRect(quick->OwnerMarkRect(), p) && e->button() != Qt::RightButton;
    if (!fromQuick && !onMark && !PtInRect(quick->WindowRect(), p)) {
      const QPointer<QWidget> pressed(receiver);
      quick->Owner().CloseQuickControl();
      if (receiver && !pressed) return true;  // the press's window went with it
      active = TCustomzbBarControl::ActiveBarControl();
    }
  }
  if (!active || &active->Manager() != fManager) return false;
  const QPointer<QWidget> target(receiver);
  const bool targetShown = receiver && receiver->isVisible();
  const TCustomzbBarControl* bar = TCustomzbBarControl::AtScreenPoint(p);
  const bool onItemControl = bar && bar->ControlAt(bar->ScreenToClient(p));
  // The manager's own bar windows and docks take a right press anywhere (a toolbar's empty part or
  // grip, a dock): it closes the menus and opens the list of toolbars there.
  QWidget* under = receiver ? receiver->childAt(receiver->mapFromGlobal(e->globalPosition().toPoint())) : nullptr;
  const TzbDockControl* dock = TzbDockControl::OfWidget(under ? under : receiver);
  const bool onOwnBars = (bar && &bar->Manager() == fManager) || (dock && dock->BarManager() == fManager);
  bool closed = false;
  for (int guard = 0; guard < 16; ++guard) {
    TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl();
    if (!head || &head->Manager() != fManager || insideChain()) break;
    head->HideAll();
    closed = true;
  }
  // A right or middle press that closed the open menus is swallowed, and its release with it: the
  // widget under the pointer opens no context menu of its own and pastes nothing. An item control of
  // a bar window (another bar's, docked or floating) gets it as usual, and so do the manager's own
  // bar windows and docks.
  if (closed && e->button() != Qt::LeftButton && !onItemControl && !onOwnBars) {
    fSwallowedButtons |= e->button();
    return true;
  }
  // A press on a window that went with the closed bar windows reaches nothing.
  return targetShown && (!target || !target->isVisible());
}

// ---------------------------------------------------------------- bar drag

namespace {

// Whether no other window of its form covers the widget at the screen point (true also where the
// point lies outside the widget: the margin of a dock's zone).
bool IsTopmostAt(const QWidget& widget, const QPoint& screen) {
  if (!widget.rect().contains(widget.mapFromGlobal(screen))) return true;
  const QWidget* form = widget.window();
  const QWidget* hit = form->childAt(form->mapFromGlobal(screen));
  return hit == &widget || widget.isAncestorOf(hit);
}

}  // namespace

TzbDockControl* TzbBarScreen::FindDockAt(const TPoint& cursor, const TzbBar& bar, bool ctrl) const {
  if (ctrl) return nullptr;
  if (TzbDockControl* d = FindDockAtPoint(cursor, bar)) return d;
  // A bar being moved, docked or floating, docks also where the window's origin lies in a dock's
  // zone: a floating bar docks when its edge reaches a dock, a docked one leaves it only when its
  // origin has left the zone too.
  if (fMoving) return FindDockAtPoint(Point(cursor.X - fOffset.X, cursor.Y - fOffset.Y), bar);
  return nullptr;
}

TzbDockControl* TzbBarScreen::FindDockAtPoint(const TPoint& cursor, const TzbBar& bar) const {
  for (TzbBarDockingStyle side : {dsLeft, dsRight, dsTop, dsBottom}) {
    TzbDockControl* d = Dock(side);
    if (d && d->CanDocking(bar) && fManager->CanDocking(bar, side) && PtInRect(d->GetDockZone(), cursor)) return d;
    // Then the dock controls the form placed itself, of that side: the one on top at the point
    // (one that another window covers there does not take the bar).
    for (int i = 0; i < fManager->GetDockControlCount(); ++i) {
      TzbDockControl* user = fManager->GetDockControl(i);
      if (!user->AsUserDock() || user->DockingStyle() != side || !user->Widget() || !user->Widget()->isVisible() ||
          !user->Widget()->isEnabled() || !user->CanDocking(bar) || !fManager->CanDocking(bar, side, user))
        continue;
      if (PtInRect(user->GetDockZone(), cursor) && IsTopmostAt(*user->Widget(), ToQPoint(cursor))) return user;
    }
  }
  return nullptr;
}

void TzbBarScreen::DragBar(TzbBarControl& window, const TPoint& cursor) {
  if (fMoving) return;
  if (!window.CanBeMoved()) return;
  fMoving = &window;
  fStartStyle = window.DockingStyle();
  const TRect w = window.WindowRect();
  fOffset = Point(cursor.X - w.Left, cursor.Y - w.Top);
  // The rows take a docked bar by the middle of its row's zone, wherever in the bar it was gripped.
  fRowOffset = TPoint{};
  if (TzbDockControl* dock = window.DockControl(); dock && dock->RowOf(&window) >= 0) {
    const TPoint snap = dock->GetRowSnapPoint(dock->RowOf(&window), false, cursor);
    fRowOffset = Point(snap.X - cursor.X, snap.Y - cursor.Y);
  }
  fDockingTimerFired = false;
  fCapture = CreateMouseCapture(cursor, Qt::SizeAllCursor);  // the input filter sees the moves
  fDragHandler = TAppEventFilter::AddHandler([this](QWidget*, QEvent* e) { return DragEvent(e); });
  window.SetDragging(true);
}

bool TzbBarScreen::DragEvent(QEvent* event) {
  if (!fMoving) return false;
  switch (event->type()) {
    case QEvent::MouseMove: {
      const TPoint p = FromQPoint(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      if (p == BarCursorPos()) return true;
      SetBarCursorPos(p);
      MoveBarTo(*fMoving, p, false);
      return true;
    }
    case QEvent::MouseButtonRelease:
      // Only the left button that holds the bar lets it go; another button's release changes
      // nothing, and the bar stays on the pointer.
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return true;
      SetBarCursorPos(FromQPoint(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()));
      EndDrag();
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Escape)
        EndDrag();
      else if (key == Qt::Key_Control)
        MoveBarTo(*fMoving, BarCursorPos(), false);
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return true;
    default:
      return false;
  }
}

void TzbBarScreen::MoveBarTo(TzbBarControl& window, const TPoint& cursor, bool timerFired) {
  TzbBar& bar = *window.Bar();
  const bool ctrl = (QApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
  TzbDockControl* dock = FindDockAt(cursor, bar, ctrl);
  if (timerFired) fDockingTimerFired = true;
  if (window.IsFloating() && !fDockingTimerFired && dock) {
    if (!fDockingTimer) {
      auto* timer = new QTimer(qApp);
      timer->setSingleShot(true);
      QObject::connect(timer, &QTimer::timeout, [this]() {
        if (fMoving) MoveBarTo(*fMoving, BarCursorPos(), true);
      });
      fDockingTimer = timer;
    }
    static_cast<QTimer*>(fDockingTimer.data())->start(fManager->WaitForDockingTime());
    dock = nullptr;
  }
  const TzbBarDockingStyle style = dock ? dock->DockingStyle() : dsNone;
  const TPoint rowPoint = Point(cursor.X + fRowOffset.X, cursor.Y + fRowOffset.Y);
  if (dock == window.DockControl() && style == window.DockingStyle()) {
    if (dock) {
      dock->MoveBar(window, rowPoint);
    } else {
      const TRect w = window.WindowRect();
      const TPoint g = window.GetGrabOffset(dsNone);
      window.SetBounds(Bounds(cursor.X - g.X, std::max(-15, cursor.Y - g.Y), w.Width(), w.Height()));
    }
    return;
  }
  // A bar that may not float stays where it is.
  if (style == dsNone && !fManager->CanDocking(bar, dsNone, nullptr)) return;
  if (window.IsDocked() && bar.FloatClientWidth <= 0) bar.FloatClientWidth = window.ClientRect().Width();
  window.ChangeDockingStyle(style, dock);
  if (dock) {
    if (fStartStyle == dsNone) dock->DraggedIn = &window;
    window.Widget()->show();
    dock->InsertBar(window, rowPoint, true, false);
    dock->DraggedIn = nullptr;
  } else {
    const TzbSize s = window.GetWindowSize(dsNone);
    TPoint g = window.GetGrabOffset(dsNone);
    if (fStartStyle != dsNone) {
      const int captionMiddle =
          fManager->PainterClass().GetFloatingFrameHeight() + fManager->PainterClass().GetFloatingCaptionHeight() / 2;
      g = Point(std::min(g.X, s.Width - 1), captionMiddle);
    }
    window.SetBounds(Bounds(cursor.X - g.X, std::max(-15, cursor.Y - g.Y), s.Width, s.Height));
    // Taken out of a dock, the window is held by its caption from now on: the next moves only move
    // it, with the pointer where it was placed.
    if (fStartStyle != dsNone) window.SetGrab(g);
    window.CalcItemRects();
    window.Widget()->show();
    window.UpdateShadow();
  }
  window.Invalidate();
}

void TzbBarScreen::EndDrag() {
  if (fDragHandler) TAppEventFilter::RemoveHandler(fDragHandler);
  fDragHandler = 0;
  if (fDockingTimer) static_cast<QTimer*>(fDockingTimer.data())->stop();
  if (fCapture) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) fCapture->releaseMouse();
    fCapture->deleteLater();
    fCapture = nullptr;
  }
  TzbBarControl* w = fMoving;
  fMoving = nullptr;
  if (!w || !TCustomzbBarControl::IsBarControlAlive(w)) return;
  if (w->DockControl()) w->DockControl()->UpdateDock();
  w->SetDragging(false);
}

// ---------------------------------------------------------------- sizing floating bars

void TzbBarScreen::SizeBar(TzbBarControl& window, int hitCode, const TPoint& cursor) {
  if (fSizing) return;
  fSizing = &window;
  fSizeEdge = hitCode;
  fSizeStart = window.WindowRect();
  fSizeCursor = cursor;
  fSizeHandler = TAppEventFilter::AddHandler([this](QWidget*, QEvent* e) { return SizeEvent(e); });
}

bool TzbBarScreen::SizeEvent(QEvent* event) {
  if (!fSizing || !TCustomzbBarControl::IsBarControlAlive(fSizing)) {
    fSizing = nullptr;
    return false;
  }
  switch (event->type()) {
    case QEvent::MouseMove:
      SizeTo(FromQPoint(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()));
      return true;
    case QEvent::MouseButtonRelease: {
      SizeTo(FromQPoint(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()));
      TzbBarControl* w = fSizing;
      fSizing = nullptr;
      TAppEventFilter::RemoveHandler(fSizeHandler);
      fSizeHandler = 0;
      w->WritePosition();
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return true;
    default:
      return false;
  }
}

void TzbBarScreen::SizeTo(const TPoint& cursor) {
  TzbBarControl& w = *fSizing;
  SetBarCursorPos(cursor);
  const TRect nc = w.NonClientSizes(dsNone);
  const int ncw = nc.Left + nc.Right, nch = nc.Top + nc.Bottom;
  const int dx = cursor.X - fSizeCursor.X, dy = cursor.Y - fSizeCursor.Y;
  TRect r = fSizeStart;
  if (fSizeEdge == htLeft || fSizeEdge == htRight) {
    const int width = fSizeEdge == htLeft ? fSizeStart.Width() - dx : fSizeStart.Width() + dx;
    const TzbSize s = w.GetSizeForWidth(dsNone, std::max(1, width - ncw));
    if (fSizeEdge == htLeft) r.Left = fSizeStart.Right - (s.Width + ncw);
    r.Right = r.Left + s.Width + ncw;
    r.Bottom = r.Top + s.Height + nch;
  } else if (fSizeEdge == htTop || fSizeEdge == htBottom) {
    const int height = (fSizeEdge == htTop ? fSizeStart.Height() - dy : fSizeStart.Height() + dy) - nch;
    // The size for the new client height decides both; the items are laid out for its width.
    const TzbSize s = w.GetSizeForHeight(dsNone, std::max(1, height));
    w.GetSizeForWidth(dsNone, s.Width);
    if (fSizeEdge == htTop) r.Top = fSizeStart.Bottom - (s.Height + nch);
    r.Bottom = r.Top + s.Height + nch;
    r.Right = r.Left + s.Width + ncw;
  }
  if (r.Top < -15) OffsetRect(r, 0, -15 - r.Top);
  w.SetBounds(r);
  w.CalcItemRects();
  w.UpdateShadow();
  w.Bar()->FloatClientWidth = r.Width() - ncw;
  w.Bar()->FloatClientHeight = r.Height() - nch;
}

// ---------------------------------------------------------------- toolbars popup

void TzbBarScreen::ShowToolbarsPopup(const TPoint& point) {
  if (fPopupLinks) {
    fPopupLinks->DestroyBarControl();
    fPopupLinks->Clear();
  }
  FreeUnlinkedTemporaryItems();
  if (!fPopupLinks)
    fPopupLinks = std::make_unique<TzbBarItemLinks>(*fManager, TzbBarItemLinks::okLibraryPopup, nullptr, nullptr);
  std::vector<TzbBarItem*> made;
  FillToolbarsPopup(*fManager, *fPopupLinks, made);
  for (TzbBarItem* item : made) AddTemporaryItem(*item);
  if (fManager->OnShowToolbarsPopup) fManager->OnShowToolbarsPopup(*fManager, *fPopupLinks);
  if (!ManagerAlive() || fPopupLinks->Count() == 0) return;
  fManager->HideAll();
  fPopupLinks->CreateBarControl();
  if (auto* menu = dynamic_cast<TzbBarSubMenuControl*>(fPopupLinks->BarControl())) {
    menu->IgnoreNextButtonUp = QApplication::mouseButtons() != Qt::NoButton;
    menu->ShowAt(point, 0, 0);
  }
}

void ToolbarsPopupClick(TzbBarManager& manager, TzbBarItem& item) {
  if (item.Tag == 1000) {
    manager.SetCustomizing(true);
    return;
  }
  if (TzbBar* bar = manager.Bars().Items(item.Tag)) bar->SetVisible(!bar->Visible());
}

void FillToolbarsPopup(TzbBarManager& manager, TzbBarItemLinks& links, std::vector<TzbBarItem*>& temporaries) {
  for (int i = 0; i < manager.Bars().Count(); ++i) {
    TzbBar* bar = manager.Bars().Items(i);
    if (!bar->CanBeListed() || bar->Hidden) continue;
    auto* button = manager.CreateItem<TzbBarButton>();
    button->SetCaption(bar->Caption());
    button->Tag = i;
    button->SetButtonStyle(bsChecked);
    button->SetDown(bar->Visible());
    TzbBarManager* m = &manager;
    button->OnClick = [m](TzbBarItem& item) { ToolbarsPopupClick(*m, item); };
    temporaries.push_back(button);
    links.Add()->SetItem(button);
  }
  if (TzbBarItem* customize = AddCustomizeItem(manager, links, true)) temporaries.push_back(customize);
}

TzbBarItem* AddCustomizeItem(TzbBarManager& manager, TzbBarItemLinks& links, bool beginGroup, bool quickEntry) {
  if (!manager.CanCustomize) return nullptr;
  TzbBarButton* button = quickEntry ? manager.CreateItem<TzbBarQuickCustExtButton>() : manager.CreateItem<TzbBarButton>();
  button->SetCaption(BarText("&Customize..."));
  button->Tag = 1000;
  // Only one customizing form exists in the process: while another form's bars are being
  // customized the entry is grey, since entering would be refused.
  button->SetEnabled(CustomizingForm() == nullptr);
  TzbBarManager* m = &manager;
  button->OnClick = [m](TzbBarItem& item) { ToolbarsPopupClick(*m, item); };
  TzbBarItemLink* link = links.Add();
  link->SetItem(button);
  link->SetBeginGroup(beginGroup);
  return button;
}

void ShowToolbarsPopup(TzbBarManager& manager, const TPoint& point) {
  if (TzbBarScreen* screen = TzbBarScreen::Of(manager)) screen->ShowToolbarsPopup(point);
}

void TzbBarScreen::FitFloatingBarsToWorkArea() {
  const QPoint centre = fForm ? fForm->mapToGlobal(fForm->rect().center()) : QPoint(0, 0);
  const TRect area = GetMonitorWorkArea(centre);
  if (IsRectEmpty(area)) return;
  for (int i = 0; i < fManager->Bars().Count(); ++i) {
    TzbBar* bar = fManager->Bars().Items(i);
    if (bar->DockingStyle() != dsNone) continue;
    auto* window = dynamic_cast<TzbBarControl*>(bar->GetBarControl());
    TRect r;
    if (window && window->Widget()) {
      r = window->WindowRect();
    } else {
      const TRect nc = FloatingNonClientSizes(fManager->PainterClass());
      r = Bounds(bar->FloatLeft, bar->FloatTop, bar->FloatClientWidth + nc.Left + nc.Right,
                 bar->FloatClientHeight + nc.Top + nc.Bottom);
    }
    int dx = 0, dy = 0;
    if (r.Bottom > area.Bottom) dy = area.Bottom - r.Bottom;
    if (r.Top + dy < area.Top) dy = area.Top - r.Top;
    if (r.Right > area.Right) dx = area.Right - r.Right;
    if (r.Left + dx < area.Left) dx = area.Left - r.Left;
    if (dx == 0 && dy == 0) continue;
    OffsetRect(r, dx, dy);
    if (window && window->Widget()) {
      window->SetBounds(r);
    } else {
      bar->FloatLeft = r.Left;
      bar->FloatTop = r.Top;
    }
  }
}

}  // namespace zyn
