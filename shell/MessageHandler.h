#pragma once
// The contract through which every page and dialog talks back to the main window. A page asks
// for it whenever it needs it (GetMessageHandler) and keeps no reference. Every operation does
// nothing while the programme is shutting down, because pages call it from their own clean-up.

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <string>

namespace zyn {

class IMessageHandler {
 public:
  virtual ~IMessageHandler() = default;
  // Disables every menu item, toolbar button and the side bar for a long operation.
  virtual void LockUserInterface() = 0;
  // Enables them again and applies the enabling rules of the open project.
  virtual void UnlockUserInterface() = 0;
  // Whether they are locked now.
  virtual bool UserInterfaceLocked() const { return false; }
  virtual void CollapseSideBar() = 0;
  virtual void ExpandSideBar() = 0;
  // The panel that holds the side bar (its fold glyph folds and unfolds it); nullptr without one.
  // A page's poll that leaves the side bar usable names it among the controls the poll lets through.
  virtual QWidget* SideBarPanel() const { return nullptr; }
  // Leaves no page shown (the page being left may refuse).
  virtual void ClearCurrentFrame() = 0;
  // kind 1 project closed, 2 opened or created (argument 0: open page, 1: new project), 3 back to
  // the saved page, 4 saved under a new name.
  virtual void NotifyProjectState(int kind, int argument) = 0;
  // The recent-files list takes its maximum from the options again.
  virtual void RefreshRecentList() = 0;
};

// The main window's handler; nullptr when no main window exists.
IMessageHandler* GetMessageHandler();

// Locks the main window's commands for a long operation that lets the event loop turn (so that
// nothing can close the project or start other work meanwhile) and unlocks them when it ends, also
// on failure. Nothing when they are locked already (the operation runs inside another one, which
// unlocks them) or without a main window.
class TUserInterfaceLock {
 public:
  TUserInterfaceLock() : fHandler(GetMessageHandler()) {
    if (fHandler && fHandler->UserInterfaceLocked()) fHandler = nullptr;
    if (fHandler) fHandler->LockUserInterface();
  }
  ~TUserInterfaceLock() {
    if (fHandler) fHandler->UnlockUserInterface();
  }
  TUserInterfaceLock(const TUserInterfaceLock&) = delete;
  TUserInterfaceLock& operator=(const TUserInterfaceLock&) = delete;

 private:
  IMessageHandler* fHandler;
};

// Keeps a widget (a page, the page area) disabled while a long operation lets the event loop turn,
// so that no edit or second start comes in between; then gives it back its former state.
// The field that had the keyboard focus has it again afterwards.
class TDisabledWhile {
 public:
  explicit TDisabledWhile(QWidget* widget)
      : fWidget(widget), fEnabled(widget && widget->isEnabled()), fFocus(QApplication::focusWidget()) {
    if (fWidget) fWidget->setEnabled(false);
  }
  ~TDisabledWhile() {
    if (fWidget) fWidget->setEnabled(fEnabled);
    if (fFocus && fFocus->isEnabled() && fFocus->isVisible()) fFocus->setFocus();
  }
  TDisabledWhile(const TDisabledWhile&) = delete;
  TDisabledWhile& operator=(const TDisabledWhile&) = delete;

 private:
  QPointer<QWidget> fWidget;
  bool fEnabled;
  QPointer<QWidget> fFocus;
};

// Before a page puts another project in place of the open one: the open project is closed as the
// main window closes it (its changes offered for saving; Cancel keeps it), the page stays shown.
// True when no project is open any more; false when the user kept it, or without a main window.
bool CloseOpenProject();

// Tells the main window that the open project changed (objects applied, undone, deleted or
// imported): its menus, toolbars and side bar follow. Nothing without a main window.
void NotifyProjectChanged();

// A page's check box "Outlookbar automatisch ausblenden": stores the choice under the page's name
// (frame option kind 0) and folds the side bar (checked) or unfolds it at once.
void ApplySideBarStyle(const std::string& page, bool checked);

}  // namespace zyn
