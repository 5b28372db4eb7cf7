#include "widgets/bars/BarPopupMenu.h"

#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarPopupMenuLinks.h"
#include "widgets/bars/BarSubMenuControl.h"
#include "widgets/bars/PaintUtils.h"

#include <QApplication>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>

#include <stdexcept>

namespace zyn {

TzbBarPopupMenu::TzbBarPopupMenu(QWidget* owner) : fOwner(owner) {
  if (TzbBarManagerList::Count() == 0) throw std::runtime_error("There are no TzbBarManagers available");
  fManager = owner ? TzbBarManagerList::FindBarManager(owner->window()) : nullptr;
  if (!fManager) fManager = TzbBarManagerList::Items(0);
  fFont = fManager->Font;
  fLinks = std::make_unique<TzbBarItemLinks>(*fManager, TzbBarItemLinks::okPopupMenu, nullptr, nullptr);
  fLinks->UseRecentItems = false;
  fManager->AddPopupMenu(this);
}

TzbBarPopupMenu::~TzbBarPopupMenu() {
  // Code that ran a handler of this menu (OnPopup) learns through its weak links that it went.
  ResetObjectLinks(this);
  // A Popup waiting in its loop (a click handler deleted the menu) returns without touching it.
  if (fDestroyed) *fDestroyed = true;
  if (fLoop) fLoop->quit();
  // The buttons that drop this menu down let go of it first.
  const std::vector<TzbBarButton*> buttons = std::move(fFreeNotifies);
  fFreeNotifies.clear();
  for (TzbBarButton* b : buttons) b->Notification(*this);
  if (fLinks) fLinks->DestroyBarControl();
  // No popup-menu link keeps the menu that goes.
  for (int i = 0; i < TzbBarManagerList::Count(); ++i) TzbBarManagerList::Items(i)->PopupMenuLinks().MenuRemoved(this);
  fLinks.reset();
  if (fManager) fManager->RemovePopupMenu(this);
}

void TzbBarPopupMenu::ManagerDestroyed() {
  if (!fManager) return;
  if (fLoop) fLoop->quit();
  if (fLinks) fLinks->DestroyBarControl();
  fOpen = false;
  fLinks.reset();
  fManager->RemovePopupMenu(this);
  fManager = nullptr;
}

void TzbBarPopupMenu::ManagerFontChanged() {
  if (fUseOwnFont || !fManager) return;
  fFont = fManager->Font;
}

TzbBarItemLinks& TzbBarPopupMenu::ItemLinks() const {
  if (!fLinks) throw std::logic_error("The popup menu has no bar manager");
  return *fLinks;
}

void TzbBarPopupMenu::FreeNotification(TzbBarButton& button) {
  for (TzbBarButton* b : fFreeNotifies)
    if (b == &button) return;
  fFreeNotifies.push_back(&button);
}

void TzbBarPopupMenu::RemoveFreeNotification(TzbBarButton& button) {
  std::erase(fFreeNotifies, &button);
}

void TzbBarPopupMenu::SetBarManager(TzbBarManager* manager) {
  if (!manager || manager == fManager) return;
  if (fManager) {
    // The links go with the menu to the new manager. A link's item may stay one of the old
    // manager's: an item that goes takes its links with it, these too.
    fLinks->DestroyBarControl();
    fManager->RemovePopupMenu(this);
    fLinks->SetManager(*manager);
  } else {
    fLinks = std::make_unique<TzbBarItemLinks>(*manager, TzbBarItemLinks::okPopupMenu, nullptr, nullptr);
    fLinks->UseRecentItems = fUseRecentItems;
  }
  fManager = manager;
  manager->AddPopupMenu(this);
  if (!fUseOwnFont) fFont = manager->Font;
}

void TzbBarPopupMenu::SetFont(const QFont& font) {
  fFont = font;
  fUseOwnFont = true;
}

void TzbBarPopupMenu::SetUseOwnFont(bool value) {
  if (value == fUseOwnFont) return;
  fUseOwnFont = value;
  if (!value && fManager) fFont = fManager->Font;
}

bool TzbBarPopupMenu::UseRecentItems() const { return fUseRecentItems; }
void TzbBarPopupMenu::SetUseRecentItems(bool value) {
  fUseRecentItems = value;
  if (fLinks) fLinks->UseRecentItems = value;
}

TzbBarSubMenuControl* TzbBarPopupMenu::GetMenuWindow() const {
  return fLinks ? dynamic_cast<TzbBarSubMenuControl*>(fLinks->BarControl()) : nullptr;
}

TShortCut TzbBarPopupMenu::ShortCutOf(int virtualKey, unsigned shift) {
  int value = virtualKey & 0xFF;
  if (shift & ssShift) value += 8192;
  if (shift & ssCtrl) value += 16384;
  if (shift & ssAlt) value += 32768;
  return static_cast<TShortCut>(value);
}

bool TzbBarPopupMenu::IsShortCut(int virtualKey, unsigned shift) {
  if (virtualKey == 0) return false;
  return IsShortCut(ShortCutOf(virtualKey, shift));
}

bool TzbBarPopupMenu::IsShortCut(TShortCut shortCut) {
  if ((shortCut & 0xFF) == 0 || !fLinks) return false;
  return fLinks->IsShortCut(shortCut);
}

void TzbBarPopupMenu::PopupEx(int x, int y, const TRect* exclusion, bool animate, int ownerHeight, int ownerWidth) {
  fExclusion = exclusion;
  fAnimate = animate;
  fOwnerHeight = ownerHeight;
  fOwnerWidth = ownerWidth;
  TzxObjectLink* self = AddObjectLink(this);
  Popup(x, y);
  const bool kept = self->Target != nullptr;
  RemoveObjectLink(self);
  if (!kept) return;  // its OnPopup freed the menu
  fExclusion = nullptr;
  fOwnerHeight = fOwnerWidth = 0;
  fAnimate = true;
}

void TzbBarPopupMenu::Popup(int x, int y) {
  if (!fLinks || fLinks->BarControl()) return;
  // A bar window holding the mouse cancels its press and whatever holds the mouse lets it go, also
  // for a menu dropped from a button. Open menus of the form close, except for a menu dropped from
  // a button, which opens as a child of the button's window.
  if (TCustomzbBarControl* holder = TCustomzbBarControl::CaptureHolder()) holder->CancelMode();
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  if (!DroppedFromButton)
    if (TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl()) head->HideAll();
  fLinks->CreateBarControl();
  TzbBarSubMenuControl* menu = GetMenuWindow();
  if (!menu) return;
  if (OwnerBarControl) menu->ParentBar = OwnerBarControl;
  // The menu's window belongs to the owner's window (kept above it).
  if (QWidget* w = menu->Widget(); w && fOwner)
    if (QWindow* ownerWindow = fOwner->window()->windowHandle()) {
      w->winId();
      if (QWindow* own = w->windowHandle()) own->setTransientParent(ownerWindow);
    }
  menu->OnPopup = [this]() {
    fOpen = true;
    if (OnPopup) OnPopup(*this);
  };
  menu->OnCloseUp = [this]() {
    fOpen = false;
    if (fLoop) fLoop->quit();
    if (OnCloseUp) OnCloseUp(*this);
  };
  if (fExclusion) menu->OwnerRect = *fExclusion;
  menu->SideStrip = fBarSize;
  menu->AnimationAllowed = fAnimate;
  menu->OnPaintSideStrip = [this](TCanvas& canvas, const TRect& r) {
    if (OnPaintBar) OnPaintBar(*this, canvas, r);
  };
  if (fUseOwnFont) {
    // The menu measures and draws with the popup menu's own font.
    menu->UseOwnFont = true;
    menu->OwnFont = fFont;
    if (menu->Widget()) menu->Widget()->setFont(fFont);
    menu->UpdateFont();
    menu->RebuildLayout();
  }
  menu->OwnBackground = BackgroundBitmap;
  menu->ShowsStatusHint = !DroppedFromButton;
  menu->IgnoreNextButtonUp = QApplication::mouseButtons() != Qt::NoButton;
  // OnPopup runs inside ShowAt and may free this menu: nothing of it is read then.
  TzxObjectLink* self = AddObjectLink(this);
  menu->ShowAt(Point(x, y), fOwnerWidth, fOwnerHeight);
  const bool kept = self->Target != nullptr;
  RemoveObjectLink(self);
  if (!kept || DroppedFromButton || !fOpen) return;
  // The menu's own loop: it ends when the menu closes. When the application quits meanwhile, the
  // loop ends too and the menu is closed.
  QEventLoop loop;
  bool destroyed = false;
  fLoop = &loop;
  fDestroyed = &destroyed;
  loop.exec();
  if (destroyed) return;
  fDestroyed = nullptr;
  fLoop = nullptr;
  if (fOpen && fLinks) fLinks->DestroyBarControl();
}

}  // namespace zyn
