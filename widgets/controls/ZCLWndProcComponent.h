#pragma once
// A component that hears every event of its owner control before the control does (an event
// filter standing in for a window-procedure hook), and the theme manager built on it.

#include "widgets/controls/ZCLObject.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace zyn {

class TZCLWndProcComponent : public TZCLCustomComponent {
  Q_OBJECT
 public:
  // The owner's kind of form, taken when the component is made.
  enum TFormKind : std::uint8_t { fkNone = 0, fkMDIChild = 1, fkMDIParent = 2 };

  explicit TZCLWndProcComponent(QWidget* owner);
  ~TZCLWndProcComponent() override;

  // The hook is installed when the component is loaded.
  bool HookEnabled() const { return fHookEnabled; }
  void SetHookEnabled(bool value);
  // Whether the hook is also installed while the component is being designed. The library has
  // no design state at run time, so the flag only tells DesignActivationChanged.
  bool ActiveAtDesignTime() const { return fActiveAtDesignTime; }
  void SetActiveAtDesignTime(bool value);
  // When set, removing the hook leaves the owner's events to it (used while the owner goes).
  bool SuppressRestore() const { return fSuppressRestore; }
  void SetSuppressRestore(bool value) { fSuppressRestore = value; }
  // When set, an MDI parent form is hooked like any other form; else its client area is.
  bool MDIHandling() const { return fMDIHandling; }
  void SetMDIHandling(bool value) { fMDIHandling = value; }
  // Also hear the application object's own events (HookApplicationMessage).
  bool HookApplication() const { return fHookApplication; }
  void SetHookApplication(bool value) { fHookApplication = value; }
  bool ApplicationHooked() const { return fApplicationHooked; }
  TFormKind FormKind() const { return fFormKind; }
  bool Destroying() const { return fDestroying; }
  bool Installed() const { return fInstalled; }
  // The window whose events the hook hears while installed.
  QWidget* HookedWindow() const { return fHooked; }

  // Installs the hook when enabled, the owner is a control and nothing is installed yet; true
  // when installed. A failure removes what was installed.
  virtual bool InstallHook();
  virtual void RemoveHook();
  // The owner tells its components that one is removed: when it is this one, the hook goes.
  void Notification(QObject* component, bool removing);

 protected:
  // An event of the application object; true stops it. Only with HookApplication.
  virtual bool HookApplicationMessage(QEvent*) { return true; }
  // Every event of the hooked window; true stops it before the window sees it. Nothing is
  // heard while the component is being destroyed.
  virtual bool WindowProcedure(QEvent*) { return false; }
  virtual void DesignActivationChanged() {}
  virtual void EnabledToggled() {}
  void Loaded() override { InstallHook(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Hook();
  // The MDI client area of an MDI parent form, null for any other owner.
  QWidget* ClientWindow() const;

  QPointer<QWidget> fOwner;
  QPointer<QWidget> fHooked;
  bool fHookEnabled = true;
  bool fActiveAtDesignTime = false;
  bool fSuppressRestore = false;
  bool fMDIHandling = false;
  bool fHookApplication = false;
  bool fApplicationHooked = false;
  TFormKind fFormKind = fkNone;
  bool fDestroying = false;
  bool fInstalled = false;
};

// Switches the application object's visual styles off and on again when the desktop's style or
// palette changes while the application uses visual styles, so that every control repaints with
// the new look. With an owner it hears the owner's events; the library's own one (ZCLThemeManager)
// hears the platform's theme switch (a theme change sent to the manager itself) and the theme
// change that the application object is sent.
class TLMZBPThemeManager : public TZCLWndProcComponent {
  Q_OBJECT
 public:
  explicit TLMZBPThemeManager(QWidget* owner) : TZCLWndProcComponent(owner) {}
  int ThemeChanges() const { return fChanges; }
  // The manager's window was made: the application object takes its visual-styles flag from
  // the platform's test (whether visual styles are there).
  void WindowCreated();

 protected:
  bool WindowProcedure(QEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int fChanges = 0;
};

// The library's one theme manager, made with the application (null before there is one).
TLMZBPThemeManager* ZCLThemeManager();

}  // namespace zyn
