#include "widgets/controls/ZCLWndProcComponent.h"

#include "platform/ThemeEngine.h"
#include "widgets/controls/ZCLApplication.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace zyn {

namespace {

// The kind of form a control is: the widget of an MDI sub-window is an MDI child, a main
// window whose central widget is an MDI area an MDI parent.
TZCLWndProcComponent::TFormKind FormKindOf(QWidget* owner) {
  if (!owner) return TZCLWndProcComponent::fkNone;
  if (qobject_cast<QMdiSubWindow*>(owner) || qobject_cast<QMdiSubWindow*>(owner->parentWidget()))
    return TZCLWndProcComponent::fkMDIChild;
  if (auto* main = qobject_cast<QMainWindow*>(owner); main && qobject_cast<QMdiArea*>(main->centralWidget()))
    return TZCLWndProcComponent::fkMDIParent;
  return TZCLWndProcComponent::fkNone;
}

}  // namespace

TZCLWndProcComponent::TZCLWndProcComponent(QWidget* owner)
    : TZCLCustomComponent(owner), fOwner(owner), fFormKind(FormKindOf(owner)) {}

TZCLWndProcComponent::~TZCLWndProcComponent() {
  fDestroying = true;
  RemoveHook();
}

void TZCLWndProcComponent::SetHookEnabled(bool value) {
  if (value == fHookEnabled) return;
  fHookEnabled = value;
  if (!value) RemoveHook();
  EnabledToggled();
}

void TZCLWndProcComponent::SetActiveAtDesignTime(bool value) {
  if (value == fActiveAtDesignTime) return;
  fActiveAtDesignTime = value;
  DesignActivationChanged();
}

QWidget* TZCLWndProcComponent::ClientWindow() const {
  auto* main = qobject_cast<QMainWindow*>(fOwner.data());
  auto* area = main ? qobject_cast<QMdiArea*>(main->centralWidget()) : nullptr;
  return area ? area->viewport() : nullptr;
}

void TZCLWndProcComponent::Hook() {
  fDestroying = false;
  if (fHookApplication && QCoreApplication::instance()) {
    QCoreApplication::instance()->installEventFilter(this);
    fApplicationHooked = true;
  }
  QWidget* target = fOwner;
  if (fFormKind == fkMDIParent && !fMDIHandling)
    if (QWidget* client = ClientWindow()) target = client;
  target->installEventFilter(this);
  fHooked = target;
  fInstalled = true;
}

bool TZCLWndProcComponent::InstallHook() {
  if (!fHookEnabled || !fOwner || fInstalled) return fInstalled;
  try {
    Hook();
  } catch (...) {
    RemoveHook();
    return false;
  }
  return true;
}

void TZCLWndProcComponent::RemoveHook() {
  if (!fSuppressRestore && fInstalled && fOwner && fHooked) fHooked->removeEventFilter(this);
  fInstalled = false;
  fHooked = nullptr;
  if (fApplicationHooked) {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    fApplicationHooked = false;
  }
  fSuppressRestore = false;
  fDestroying = false;
}

void TZCLWndProcComponent::Notification(QObject* component, bool removing) {
  if (removing && component == this) RemoveHook();
}

bool TZCLWndProcComponent::eventFilter(QObject* watched, QEvent* event) {
  if (fApplicationHooked && watched == QCoreApplication::instance()) {
    if (HookApplicationMessage(event)) return true;
  } else if (fInstalled && watched == fHooked && !fDestroying) {
    // The owner lets go of this component (it is given another parent): the hook goes with it.
    if (event->type() == QEvent::ChildRemoved && static_cast<QChildEvent*>(event)->child() == this) {
      Notification(this, true);
      return false;
    }
    if (WindowProcedure(event)) return true;
  }
  return TZCLCustomComponent::eventFilter(watched, event);
}

bool TLMZBPThemeManager::event(QEvent* event) {
  if (event->type() == QEvent::ThemeChange) {
    WindowProcedure(event);
    return true;
  }
  return TZCLWndProcComponent::event(event);
}

bool TLMZBPThemeManager::eventFilter(QObject* watched, QEvent* event) {
  if (watched == QCoreApplication::instance() && watched == parent()) {
    // of the application only the desktop's theme change (a style or palette change may be the
    // visual-style switch's own doing)
    if (event->type() == QEvent::ThemeChange) WindowProcedure(event);
    return false;
  }
  return TZCLWndProcComponent::eventFilter(watched, event);
}

namespace {

QPointer<TLMZBPThemeManager>& LibraryThemeManager() {
  static QPointer<TLMZBPThemeManager> manager;
  return manager;
}

}  // namespace

TLMZBPThemeManager* ZCLThemeManager() {
  QPointer<TLMZBPThemeManager>& manager = LibraryThemeManager();
  QCoreApplication* app = QCoreApplication::instance();
  if (!manager && app) {
    // The platform's theme switch reaches the manager as a theme change sent to it, as the desktop
    // tells every window; one receiver serves every manager the library makes in the process.
    static const int receiver = AddThemeChangeReceiver([] {
      if (TLMZBPThemeManager* current = LibraryThemeManager()) {
        QEvent change(QEvent::ThemeChange);
        QCoreApplication::sendEvent(current, &change);
      }
    });
    (void)receiver;
    manager = new TLMZBPThemeManager(nullptr);
    manager->setParent(app);
    app->installEventFilter(manager);
    manager->WindowCreated();
  }
  return manager;
}

void TLMZBPThemeManager::WindowCreated() { TZCLApplication::Instance().RefreshVisualStyles(); }

bool TLMZBPThemeManager::WindowProcedure(QEvent* event) {
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::ApplicationPaletteChange ||
      event->type() == QEvent::ThemeChange) {
    TZCLApplication& app = TZCLApplication::Instance();
    if (app.SwitchingStyles()) return false;  // the switch's own changes
    if (app.UseVisualStyles()) {
      app.SetVisualStyleSupport(false);
      app.SetVisualStyleSupport(true);
    }
    ++fChanges;
  }
  return false;
}

}  // namespace zyn
