/*
 * Gives bar buttons, sub-items and container items their behaviour: a button's down state, group,
 * style, paint style and drop-down menu, a sub-item's detaching bar and its placement rules, and a
 * container's expansion of its own links into a target collection. Setters return early on an
 * unchanged value. Outside loading they report the change to the linked controls through
 * TellControls, Changed or LayoutChanged. Checked buttons that share a nonzero group index act as
 * one radio group, found by scanning all of the manager's items. The helpers at the end check an
 * item's class name, then cast it to read its paint style, width or link collections.
 */
#include "widgets/bars/BarButtons.h"

#include "widgets/bars/BarControl.h"
#include "widgets/bars/BarEditItems.h"
#include "widgets/bars/BarItemControls.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarPopupMenu.h"
#include "widgets/bars/BarSubMenuControl.h"
#include "widgets/bars/PaintUtils.h"
#include "widgets/bars/BarWindow.h"

#include <cstring>

namespace zyn {

// While set, container items ignore changes to their own links (see OwnLinksChanged).
bool GzbBarResetting = false;

// ---------------------------------------------------------------- TzbBarButton

bool TzbBarButton::InheritsFrom(const char* c) const { return IsClassName(c, kClassName) || TzbBarItem::InheritsFrom(c); }

// Deregisters from the menu, so that freeing the menu later does not call Notification on a
// destroyed button.
TzbBarButton::~TzbBarButton() {
  if (fDropDownMenu) fDropDownMenu->RemoveFreeNotification(*this);
}

// Moves the free notification from the old menu to the new one, so that Notification clears
// fDropDownMenu when that menu is freed.
void TzbBarButton::SetDropDownMenu(TzbBarPopupMenu* value) {
  if (value == fDropDownMenu) return;
  if (fDropDownMenu) fDropDownMenu->RemoveFreeNotification(*this);
  fDropDownMenu = value;
  if (fDropDownMenu) fDropDownMenu->FreeNotification(*this);
}

// Notices for any other menu are ignored.
void TzbBarButton::Notification(TzbBarPopupMenu& removed) {
  if (&removed != fDropDownMenu) return;
  fDropDownMenu = nullptr;
  // A control that shows the menu open lets go of it.
  for (TzbBarItemLink* link : fLinks)
    if (auto* c = dynamic_cast<TzbBarButtonControl*>(link->Control()); c && c->DroppedDown()) c->CloseDropDown();
}

// Returns true only when the menu outlived its popup, has a menu window, and the button and
// control still exist. Only then is the window tied to the control and entered as the bar window's
// ChildMenu. Without a bar window the screen rectangle stays empty and no exclusion area is
// passed.
bool TzbBarButton::DropDown(TzbBarButtonControl& control, TPoint position, bool byMouse) {
  if (!fDropDownMenu) return false;
  TCustomzbBarControl* w = BarWindowOf(control);
  TRect screen{};
  if (w) {
    const TRect r = w->GetItemRect(&control);
    const TPoint tl = w->ClientToScreen(r.TopLeft());
    screen = Bounds(tl.X, tl.Y, r.Width(), r.Height());
  }
  // Below for a horizontal toolbar, beside for a menu or a vertical bar. For example, an 80x22
  // control keeps 22 clear below it on a horizontal bar, and 80 clear beside it otherwise.
  const bool below = w && !w->IsMenuWindow() && !w->IsVertical();
  // Opened from a bar item: the control's bar window owns the menu while it is placed.
  TzbBarPopupMenu* dropped = fDropDownMenu;
  dropped->OwnerBarControl = w;
  dropped->DroppedFromButton = true;
  // The menu's OnPopup may free the menu, this button or the control (and with them the menu's
  // notice clears fDropDownMenu): what went is not touched afterwards.
  TzxObjectLink* menuLink = AddObjectLink(dropped);
  TzxObjectLink* buttonLink = AddObjectLink(static_cast<TzbBarItem*>(this));
  TzxObjectLink* controlLink = AddObjectLink(&control);
  // The control's rectangle is kept clear: below it by its height, beside it by its width.
  dropped->PopupEx(position.X, position.Y, w ? &screen : nullptr, byMouse, below ? screen.Height() : 0,
                   below ? 0 : screen.Width());
  // Read before the links are removed: a null Target means that object was freed during the popup.
  const bool menuKept = menuLink->Target != nullptr;
  const bool controlKept = buttonLink->Target != nullptr && controlLink->Target != nullptr;
  RemoveObjectLink(menuLink);
  RemoveObjectLink(buttonLink);
  RemoveObjectLink(controlLink);
  if (!menuKept) return false;
  // Reset only on a menu that still exists.
  dropped->OwnerBarControl = nullptr;
  dropped->DroppedFromButton = false;
  TzbBarSubMenuControl* menu = dropped->GetMenuWindow();
  if (!menu) return false;
  if (!controlKept) {
    // The menu belongs to no control any more: it closes.
    dropped->ItemLinks().DestroyBarControl();
    return false;
  }
  menu->OwnerControl = &control;
  // When opened by keyboard, the first selectable item that has a control starts selected.
  if (!byMouse)
    if (TzbBarItemLink* first = menu->ItemLinks().FirstSelectable(); first && first->Control())
      menu->SelectItem(first->Control());
  if (w) w->ChildMenu = menu;
  return true;
}

// The new value is written straight into the field of every button in the same nonzero group, with
// no recursion. Group 0 changes only this button.
void TzbBarButton::SetAllowAllUp(bool value) {
  if (value == fAllowAllUp) return;
  fAllowAllUp = value;
  if (fGroupIndex == 0) return;
  for (int i = 0; i < fManager->GetItemCount(); ++i) {
    TzbBarItem* item = fManager->GetItem(i);
    if (!item->InheritsFrom(kClassName)) continue;
    auto* b = static_cast<TzbBarButton*>(item);
    if (b->fGroupIndex == fGroupIndex) b->fAllowAllUp = value;
  }
}

void TzbBarButton::SetButtonStyle(TzbBarButtonStyle value) {
  if (value == fButtonStyle) return;
  fButtonStyle = value;
  // Runs after the style is stored, so a button that is no longer bsChecked always goes up here.
  SetDown(false);
  if (!fLoading) ButtonStyleChanged();
  NotifyDesigner();
}

void TzbBarButton::ButtonStyleChanged() { TellControls(TzbControlChange::ButtonStyle); }
void TzbBarButton::DownChanged() { TellControls(TzbControlChange::Down); }
void TzbBarButton::DropDownEnabledChanged() { TellControls(TzbControlChange::DropDownEnabled); }

void TzbBarButton::PaintStyleChanged() {
  for (TzbBarItemLink* link : fLinks)
    if (link->Control() && !(link->UserDefine() & UserDefineBit(udPaintStyle)))
      link->Control()->Changed(TzbControlChange::PaintStyle);
}

// Only bsChecked buttons keep a group. For example, SetGroupIndex(3) on a bsDefault button stores
// 0.
void TzbBarButton::SetGroupIndex(int value) {
  if (value == fGroupIndex) return;
  fGroupIndex = fButtonStyle == bsChecked ? value : 0;
  SetDown(false);
}

// Only a bsChecked button can go down. In a group, going down records the first other down button,
// which is released after this change is reported. Going up is refused when AllowAllUp is off and
// no other button of the group is down. While loading, only the field changes and nothing is
// released.
void TzbBarButton::SetDown(bool value) {
  if (value == fDown || (value && fButtonStyle != bsChecked)) return;
  TzbBarButton* release = nullptr;
  if (!fLoading && fButtonStyle == bsChecked && fGroupIndex != 0) {
    bool otherDown = false;
    for (int i = 0; i < fManager->GetItemCount(); ++i) {
      TzbBarItem* item = fManager->GetItem(i);
      if (item == this || !item->InheritsFrom(kClassName)) continue;
      auto* b = static_cast<TzbBarButton*>(item);
      if (b->fButtonStyle != bsChecked || b->fGroupIndex != fGroupIndex || !b->fDown) continue;
      if (value && !release) release = b;
      otherDown = true;
    }
    if (!value && !fAllowAllUp && !otherDown) return;
  }
  fDown = value;
  if (fLoading) return;
  DownChanged();
  // Example: A is down in group 2 and B.SetDown(true) runs. B goes down and reports it, then
  // A.SetDown(false) finds B down, so A may go up even without AllowAllUp.
  if (release) release->SetDown(false);
}

void TzbBarButton::SetDropDownEnabled(bool value) {
  if (value == fDropDownEnabled) return;
  fDropDownEnabled = value;
  if (!fLoading) DropDownEnabledChanged();
}

void TzbBarButton::SetLowered(bool value) {
  if (value == fLowered) return;
  fLowered = value;
  if (!fLoading) LayoutChanged();
}

void TzbBarButton::SetPaintStyle(TzbBarPaintStyle value) {
  if (value == fPaintStyle) return;
  fPaintStyle = value;
  if (!fLoading) PaintStyleChanged();
}

void TzbBarButton::DirectClick() {
  // Toggles before the base click, so click handlers see the new state.
  if (GetEnabled() && fButtonStyle == bsChecked) SetDown(!fDown);
  TzbBarItem::DirectClick();
}

// Disabled never; in menus and sub-items always. On a bar, only when the link's paint style or the
// control's effective style shows the caption.
bool TzbBarButton::CanUseAccel(const TzbBarItemLink& link) const {
  if (!GetEnabled()) return false;
  if (link.Collection().OwnerKind() != TzbBarItemLinks::okBar) return true;
  const auto showsCaption = [](TzbBarPaintStyle ps) { return ps == psCaption || ps == psCaptionGlyph; };
  if (showsCaption(link.RealPaintStyle())) return true;
  // A standard button without a picture shows its caption on the toolbar.
  const auto* c = dynamic_cast<const TzbBarButtonControl*>(link.Control());
  return c && showsCaption(c->EffectivePaintStyle());
}

bool TzbBarButton::CanBePlacedIn(const TzbBarItemLinks& links) const {
  // Refuses links owned by an item that this button's drop-down menu contains.
  if (!fDropDownMenu) return true;
  const TzbBarItem* owner = links.OwnerItem();
  return !(owner && fDropDownMenu->ItemLinks().ContainsItem(*owner));
}

bool TzbBarButton::ContainsItem(const TzbBarItem& item) const {
  return fDropDownMenu && fDropDownMenu->ItemLinks().ContainsItem(item);
}

// ---------------------------------------------------------------- sub-items

TCustomzbBarSubItem::TCustomzbBarSubItem(TzbBarManager& manager)
    : TzbBarItem(manager),
      fLinks(std::make_unique<TzbBarItemLinks>(manager, TzbBarItemLinks::okSubItem, nullptr, this)) {}

// Deregisters, so the bar keeps no pointer to a freed sub-item.
TCustomzbBarSubItem::~TCustomzbBarSubItem() {
  if (fDetachingBar) fDetachingBar->RemoveDetachingSubItem(this);
}

bool TCustomzbBarSubItem::InheritsFrom(const char* c) const { return IsClassName(c, kClassName) || TzbBarItem::InheritsFrom(c); }
bool TzbBarSubItem::InheritsFrom(const char* c) const {
  return IsClassName(c, kClassName) || TCustomzbBarSubItem::InheritsFrom(c);
}

void TCustomzbBarSubItem::BarManagerChanged() { fLinks->SetManager(*fManager); }

void TCustomzbBarSubItem::DoPaintBar(TCanvas& canvas, const TRect& r) {
  if (OnPaintBar) OnPaintBar(*this, canvas, r);
}
void TCustomzbBarSubItem::DoPopup() {
  if (OnPopup) OnPopup(*this);
}
void TCustomzbBarSubItem::DoCloseUp() {
  if (OnCloseUp) OnCloseUp(*this);
}
void TCustomzbBarSubItem::DoDetaching() {
  if (OnDetaching) OnDetaching(*this);
}

int TCustomzbBarSubItem::DetachingBar() const { return fDetachingBar ? fDetachingBar->Index() : -1; }

// Out-of-range indexes become -1 (no bar); for example -2, or 5 with 3 bars. The bar's
// registration follows the pointer.
void TCustomzbBarSubItem::SetDetachingBar(int index) {
  TzbBars& bars = fManager->Bars();
  if (index < -1 || index >= bars.Count()) index = -1;
  if (index == DetachingBar()) return;
  if (fDetachingBar) fDetachingBar->RemoveDetachingSubItem(this);
  fDetachingBar = index < 0 ? nullptr : bars.Items(index);
  if (fDetachingBar) fDetachingBar->AddDetachingSubItem(this);
}

void TCustomzbBarSubItem::BarNotification(TzbBar& bar) {
  // The bar being freed drops out without deregistering.
  if (&bar == fDetachingBar) fDetachingBar = nullptr;
}

void TCustomzbBarSubItem::SetShowCaption(bool value) {
  if (value == fShowCaption) return;
  fShowCaption = value;
  if (!fLoading) LayoutChanged();
}

// Links with no owner item accept it. A sub-item owner is refused if it is this item or its links
// contain it.
bool TCustomzbBarSubItem::CanBePlacedIn(const TzbBarItemLinks& links) const {
  const TzbBarItem* owner = links.OwnerItem();
  if (!owner) return true;
  return owner != this && !fLinks->ContainsItem(*owner);
}

bool TCustomzbBarSubItem::ContainsItem(const TzbBarItem& item) const { return fLinks->ContainsItem(item); }

// ---------------------------------------------------------------- containers

TCustomzbBarContainerItem::~TCustomzbBarContainerItem() = default;

bool TCustomzbBarContainerItem::InheritsFrom(const char* c) const {
  return IsClassName(c, kClassName) || TCustomzbBarSubItem::InheritsFrom(c);
}
bool TzbBarContainerItem::InheritsFrom(const char* c) const {
  return IsClassName(c, kClassName) || TCustomzbBarContainerItem::InheritsFrom(c);
}

void TCustomzbBarContainerItem::AddListedItemLinks(TzbBarItemLinks&, int, TzbBarItemLink*, bool fireEvent) {
  // OnGetData runs with fGettingData set, so the link changes the handler makes do not trigger
  // VisibleChanged through OwnLinksChanged.
  if (NeedsClear) ClearItemsData();
  if (fireEvent && OnGetData) {
    fGettingData = true;
    try {
      OnGetData(*this);
    } catch (...) {
      // the menu is built with whatever the handler left
    }
    fGettingData = false;
  }
}

void TCustomzbBarContainerItem::OwnLinksChanged() {
  // Skipped while data is being fetched, during a reset, and while the item or its manager is
  // loading.
  if (fGettingData || GzbBarResetting || fLoading || fManager->IsLoading()) return;
  VisibleChanged();
}

// The item's own links are copied into target from index on; for example 3 links at index 4 fill
// positions 4, 5 and 6. Each copy keeps sourceLink. When HasFixedBeginGroup is set, the first copy
// gets a stored begin group.
void TzbBarContainerItem::AddListedItemLinks(TzbBarItemLinks& target, int index, TzbBarItemLink* sourceLink,
                                             bool fireEvent) {
  TCustomzbBarContainerItem::AddListedItemLinks(target, index, sourceLink, fireEvent);
  // Its own collection is never expanded into itself.
  if (&target == &ItemLinks()) return;
  for (int i = 0; i < ItemLinks().Count(); ++i) {
    TzbBarItemLink* own = ItemLinks().Items(i);
    TzbBarItemLink* link = target.Insert(index + i);
    link->SetSourceLink(sourceLink);
    link->Assign(*own);
    if (i == 0 && HasFixedBeginGroup()) link->SetStoredBeginGroup(true);
  }
  target.RefreshLists();  // the last link got its item after the collection's last update
}

// Deletes Count links at the same index, because each deletion moves the next link into that slot.
// For example, with 3 own links at index 4, position 4 is deleted three times.
void TzbBarContainerItem::DeleteListedItemLinks(TzbBarItemLinks& target, int index) {
  if (&target == &ItemLinks()) return;
  for (int i = 0; i < ItemLinks().Count(); ++i)
    if (TzbBarItemLink* l = target.Items(index)) target.Delete(l);
}

bool TzbBarContainerItem::HasVisibleLinks() const {
  for (int i = 0; i < ItemLinks().Count(); ++i) {
    TzbBarItem* item = ItemLinks().Items(i)->Item();
    if (item && item->ActualVisible()) return true;
  }
  return false;
}

// With OnGetData the contents arrive only when shown, so the item may be visible while it has no
// visible links.
bool TzbBarContainerItem::CanBeVisible() const { return static_cast<bool>(OnGetData) || HasVisibleLinks(); }

// ---------------------------------------------------------------- helpers

TzbBarPaintStyle ItemPaintStyle(const TzbBarItem& item) {
  // Items that are not buttons count as psStandard.
  if (item.InheritsFrom(TzbBarButton::kClassName)) return static_cast<const TzbBarButton&>(item).PaintStyle();
  return psStandard;
}

int ItemWidth(const TzbBarItem& item) {
  // Only edit items have a width; all others give 0.
  if (item.InheritsFrom(TzbBarEdit::kClassName)) return static_cast<const TzbBarEdit&>(item).Width();
  return 0;
}

TzbBarItemLinks* SubItemLinksOf(TzbBarItem& item) {
  if (item.InheritsFrom(TCustomzbBarSubItem::kClassName)) return &static_cast<TCustomzbBarSubItem&>(item).ItemLinks();
  return nullptr;
}

TzbBarItemLinks* DropDownLinksOf(TzbBarItem& item) {
  // Only bsDropDown buttons with a menu give links; other buttons and non-buttons give nullptr.
  if (!item.InheritsFrom(TzbBarButton::kClassName)) return nullptr;
  auto& b = static_cast<TzbBarButton&>(item);
  return b.ButtonStyle() == bsDropDown && b.DropDownMenu() ? &b.DropDownMenu()->ItemLinks() : nullptr;
}

void ContainerLinksChanged(TzbBarItem& item) {
  // Only container items react; any other item is left untouched.
  if (item.InheritsFrom(TzbBarContainerItem::kClassName)) static_cast<TzbBarContainerItem&>(item).OwnLinksChanged();
}

}  // namespace zyn
