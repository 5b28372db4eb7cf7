#pragma once
// The popup menu component: a context menu built from item links of a bar manager's items, shown
// at a screen point by code, through the manager's popup-menu links, or as the drop-down menu of a
// split button. The menu itself is a drop-down menu window; Popup returns when it has closed.

#include "platform/Canvas.h"
#include "widgets/bars/BarTypes.h"

#include <QFont>
#include <QImage>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class QEventLoop;

namespace zyn {

class TzbBarSubMenuControl;
class TzbBarButton;
class TCustomzbBarControl;

class TzbBarPopupMenu {
 public:
  // The manager of the owner's form, else the first live manager; throws std::runtime_error
  // "There are no TzbBarManagers available" when there is none.
  explicit TzbBarPopupMenu(QWidget* owner = nullptr);
  ~TzbBarPopupMenu();
  TzbBarPopupMenu(const TzbBarPopupMenu&) = delete;
  TzbBarPopupMenu& operator=(const TzbBarPopupMenu&) = delete;

  // The component name by which a copied popup-menu link finds the menu on its own form.
  std::string Name;
  // The window the menu was made for (nil without one, or once it has gone).
  QWidget* Owner() const { return fOwner.data(); }
  // Nil once the manager has gone before the menu.
  TzbBarManager* BarManager() const { return fManager; }
  // Nil is ignored; another manager takes the links with it (the menu leaves the old manager's
  // list of popup menus and joins the new one's).
  void SetBarManager(TzbBarManager* manager);
  // Throws std::logic_error once the manager has gone and no other was given.
  TzbBarItemLinks& ItemLinks() const;
  // The manager's font changed: without a font of its own the menu takes it.
  void ManagerFontChanged();
  // The manager goes first: the menu closes, its links go and it lets go of the manager.
  void ManagerDestroyed();

  QImage BackgroundBitmap;  // else the manager's sub-menu background
  int BarSize() const { return fBarSize; }
  void SetBarSize(int value) { fBarSize = value < 0 ? 0 : value; }
  const QFont& Font() const { return fFont; }
  // A font of its own switches UseOwnFont on.
  void SetFont(const QFont& font);
  bool UseOwnFont() const { return fUseOwnFont; }
  // False takes the manager's font again.
  void SetUseOwnFont(bool value);
  bool UseRecentItems() const;
  void SetUseRecentItems(bool value);

  std::function<void(TzbBarPopupMenu&)> OnPopup, OnCloseUp;
  std::function<void(TzbBarPopupMenu&, TCanvas&, const TRect&)> OnPaintBar;

  // Shows the menu at the screen point and returns when it has closed; nothing while it is open.
  void Popup(int x, int y);
  // exclusion: the screen rectangle the menu must not cover (the item it drops from), or nil.
  void PopupEx(int x, int y, const TRect* exclusion, bool animate, int ownerHeight, int ownerWidth);
  // The enabled item with the shortcut is clicked (sub-menus and split-button menus searched too).
  // A key without a key code is no shortcut.
  bool IsShortCut(int virtualKey, unsigned shift);
  bool IsShortCut(TShortCut shortCut);
  // The key code plus 8192 with Shift, 16384 with Ctrl and 32768 with Alt: the one rule by which a
  // pressed key is looked up among the items' shortcuts.
  static TShortCut ShortCutOf(int virtualKey, unsigned shift);
  TzbBarSubMenuControl* GetMenuWindow() const;
  bool IsOpen() const { return fOpen; }
  bool Animate() const { return fAnimate; }
  // Set by a split button around PopupEx: Popup then returns without waiting, and the menu opens
  // as a child of the button's bar window (OwnerBarControl) without closing the open menus.
  bool DroppedFromButton = false;
  TCustomzbBarControl* OwnerBarControl = nullptr;
  // Buttons whose drop-down menu this is: each is told when the menu goes.
  void FreeNotification(TzbBarButton& button);
  void RemoveFreeNotification(TzbBarButton& button);

 private:
  TzbBarManager* fManager = nullptr;
  std::unique_ptr<TzbBarItemLinks> fLinks;
  QPointer<QWidget> fOwner;
  int fBarSize = 0;
  QFont fFont;
  bool fUseOwnFont = false;
  bool fUseRecentItems = false;
  bool fOpen = false;
  bool fAnimate = true;
  const TRect* fExclusion = nullptr;
  int fOwnerHeight = 0, fOwnerWidth = 0;
  QEventLoop* fLoop = nullptr;  // while Popup waits
  bool* fDestroyed = nullptr;   // told by the destructor while Popup waits
  std::vector<TzbBarButton*> fFreeNotifies;
};

}  // namespace zyn
