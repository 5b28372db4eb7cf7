/*
 * Keeps each bar's settings in step with its window, the manager and the customizing form. Setters
 * return early on an unchanged value, refresh the window owned by the bar's links, and tell the
 * manager's designer of the change. The window is created by showing the bar and destroyed by
 * hiding it. While the manager loads, the docking style and visibility are only recorded;
 * ApplyLoaded applies them in the Loaded step. TzbBars owns its bars in list order and raises the
 * manager's add and delete events around them.
 */
#include "widgets/bars/Bars.h"

#include "widgets/bars/BarCustomizing.h"
#include "widgets/bars/BarItem.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarUserDockControl.h"
#include "widgets/bars/BarWindow.h"
#include "widgets/bars/PaintUtils.h"

#include <algorithm>

namespace zyn {

TzbBar::TzbBar(TzbBars& owner)
    : fOwner(&owner),
      fLinks(std::make_unique<TzbBarItemLinks>(owner.Manager(), TzbBarItemLinks::okBar, this, nullptr)) {
  TzbBarManager& m = owner.Manager();
  // Any change to the links marks the designer modified.
  fLinks->OnChange = [&m]() { m.DesignerModified(); };
  // Starts with a copy of the manager's font. fUseOwnFont stays false, so GetFont keeps returning
  // the manager's bar font until a font of its own is set.
  fFont = m.Font;
}

TzbBar::~TzbBar() {
  ResetObjectLinks(this);
  TzbBarManager& m = Manager();
  // A main-menu bar that goes takes the manager's main-menu reference with it.
  if (m.MainMenuBar() == this) m.SetMainMenuBar(nullptr);
  // A window that shows the links without owning them (the quick-customization window) closes
  // while the links are still there.
  if (TzbBarWindow* external = fLinks->ExternalBarControl()) external->Closing();
  fLinks->DestroyBarControl();
  fVisible = false;
  // Sub-items registered as detaching are told newest first, after the window is gone and the bar
  // is marked hidden.
  for (auto it = fDetachingSubItems.rbegin(); it != fDetachingSubItems.rend(); ++it) (*it)->BarNotification(*this);
}

TzbBarManager& TzbBar::Manager() const { return fOwner->Manager(); }

int TzbBar::Index() const { return fOwner->IndexOf(this); }

void TzbBar::SetCaption(const std::string& value) {
  if (value == fCaption) return;
  // A caption another bar already has is refused silently (exact comparison). The bar keeps its
  // old caption and no one is told.
  for (int i = 0; i < fOwner->Count(); ++i)
    if (fOwner->Items(i) != this && fOwner->Items(i)->fCaption == value) return;
  fCaption = value;
  // Only a bar still without a name gets one, and never while the manager loads.
  if (fName.empty() && !Manager().IsLoading()) {
    // A new bar without name is named after its caption (with a number when that name is taken).
    std::string candidate = value;
    // Each try appends a fresh number to the caption itself: for caption "Edit" with bars "Edit"
    // and "Edit1" present, it tries "Edit", then "Edit1", and ends with "Edit2".
    for (int n = 1; Manager().BarByName(candidate); ++n) candidate = value + std::to_string(n);
    fName = candidate;
  }
  if (TzbBarWindow* w = GetBarControl()) w->CaptionChanged();
  if (Manager().Customizing()) NotifyCustomizingBarChanged(*this);
  Manager().DesignerModified();
}

void TzbBar::AllowCloseChanged() {
  // Only a floating window (dsNone) is laid out again, since the close button belongs to it.
  if (TzbBarWindow* w = GetBarControl(); w && fDockingStyle == dsNone) w->Recalculate();
  if (Manager().Customizing()) NotifyCustomizingBarChanged(*this);
}

void TzbBar::QuickCustomizingChanged() {
  // Without recent items the window has nothing to change.
  if (Manager().CanUseRecentItems()) WindowChanged();
}

void TzbBar::AlphaBlendChanged() {
  if (TzbBarWindow* w = GetBarControl()) w->AlphaBlendChanged();
}

void TzbBar::WindowChanged() {
  if (TzbBarWindow* w = GetBarControl()) w->Recalculate();
}

void TzbBar::WindowFontChanged() {
  if (TzbBarWindow* w = GetBarControl()) w->FontChanged();
}

void TzbBar::SetMultiLine(bool value) {
  if (value == fMultiLine) return;
  fMultiLine = value;
  // Only a docked window reflows; a floating one ignores MultiLine here.
  if (TzbBarWindow* w = GetBarControl(); w && fDockingStyle != dsNone) w->Recalculate();
}

void TzbBar::SetWholeRow(bool value) {
  if (value == fWholeRow) return;
  fWholeRow = value;
  // Hiding and showing a docked bar rebuilds its window, so it takes a row of its own or returns
  // to a shared one.
  if (fDockingStyle != dsNone && GetBarControl() && fVisible) {
    SetVisible(false);
    SetVisible(true);
  }
}

void TzbBar::StoredValueChanged() { Manager().DesignerModified(); }

void TzbBar::SetDockedLeft(int value) {
  // Negative positions clamp to 0: setting -5 on a bar at 0 changes nothing and tells no one.
  value = value < 0 ? 0 : value;
  if (value == fDockedLeft) return;
  fDockedLeft = value;
  StoredValueChanged();
}

void TzbBar::SetDockedTop(int value) {
  value = value < 0 ? 0 : value;
  if (value == fDockedTop) return;
  fDockedTop = value;
  StoredValueChanged();
}

void TzbBar::SetUseRecentItems(bool value) {
  if (value == fLinks->UseRecentItems) return;
  fLinks->UseRecentItems = value;
  WindowChanged();
}

void TzbBar::SetFont(const QFont& value) {
  if (value == fFont) return;
  fFont = value;
  BarFontChanged();
}

void TzbBar::BarFontChanged() {
  // A font set from outside (fFontChanging false) makes the font the bar's own; a copy the bar
  // takes itself does not.
  if (!fFontChanging) fUseOwnFont = true;
  WindowFontChanged();
}

void TzbBar::SetUseOwnFont(bool value) {
  if (value == fUseOwnFont) return;
  // Switching on keeps the current fFont and goes through BarFontChanged, which sets the flag and
  // refreshes the window.
  if (value) {
    BarFontChanged();
    return;
  }
  // Switching off copies the manager's font while fFontChanging marks the copy as the bar's own
  // doing.
  fFontChanging = true;
  fUseOwnFont = false;
  fFont = Manager().Font;
  fFontChanging = false;
  WindowFontChanged();
}

void TzbBar::ManagerFontChanged() {
  // A bar with its own font ignores the manager's. The window is not told here.
  if (fUseOwnFont) return;
  fFontChanging = true;
  fFont = Manager().Font;
  fFontChanging = false;
}

QFont TzbBar::GetFont() const { return fUseOwnFont ? fFont : Manager().BarFont(); }

void TzbBar::SetBackgroundBitmap(const QImage& value) {
  fBackgroundBitmap = value;
  WindowChanged();
}

void TzbBar::SetIsMainMenu(bool value) {
  if (value == fIsMainMenu) return;
  TzbBarManager& m = Manager();
  // The lock holds while the old main-menu bar is demoted and this one is set up.
  TzbBarLockScope lock(m);
  // The bar that was the main menu bar so far stops being it first (its window follows).
  if (TzbBar* other = m.MainMenuBar(); value && other && other != this) other->SetIsMainMenu(false);
  fIsMainMenu = value;
  if (value)
    m.SetMainMenuBar(this);
  else if (m.MainMenuBar() == this)
    m.SetMainMenuBar(nullptr);
  // A main menu is always multi-line and whole-row; leaving it clears both, whatever they were
  // before.
  SetMultiLine(value);
  SetWholeRow(value);
  // While loading, the window is neither rebuilt nor reported to the customizing form.
  if (m.IsLoading()) return;
  if (TzbBarWindow* w = GetBarControl(); w && fDockingStyle != dsNone) w->RebuildLayout();
  if (m.Customizing()) NotifyCustomizingBarChanged(*this);
}

void TzbBar::SetAllowClose(bool value) {
  if (value == AllowClose) return;
  AllowClose = value;  // the property's change runs AllowCloseChanged
  Manager().DesignerModified();
}

void TzbBar::SetDockingStyle(TzbBarDockingStyle value) {
  if (value == fDockingStyle) return;
  TzbBarManager& m = Manager();
  // While loading, the style is kept for ApplyLoaded and the bar is not moved.
  if (m.IsLoading()) {
    fLoadedDockingStyle = value;
    fDockingStyleLoaded = true;
    return;
  }
  const bool wasVisible = fVisible;
  // A visible bar is hidden and shown again so its window is rebuilt in the new place.
  if (wasVisible) SetVisible(false);
  fDockingStyle = value;
  // The last docked style is remembered for docking a floating bar again.
  if (value != dsNone) fDockedDockingStyle = value, fEverDocked = true;
  if (!fDockingChange) fDockControl = nullptr;  // the style names an edge dock, or floating
  fLinks->SetRecentLimit(-1);
  if (wasVisible) SetVisible(true);
  // Inside a TzbBarsLoadingScope the style change raises no event and no designer change.
  if (!fOwner->Loading) {
    if (m.OnBarDockingStyleChange) m.OnBarDockingStyleChange(m, *this);
    m.DesignerModified();
  }
}

void TzbBar::SetVisible(bool value) {
  TzbBarManager& m = Manager();
  // Showing is refused while the manager is destroyed; hiding still runs.
  if (value && m.IsDestroying()) return;
  // While loading, only the wish is stored; ApplyLoaded shows or hides the bar later.
  if (m.IsLoading()) {
    fLoadedVisible = value;
    return;
  }
  if (value == fVisible) return;
  // Any real change ends an auto-hidden state.
  fAutoHidden = false;
  if (!value) {
    // The window is told it closes before the links destroy it.
    if (TzbBarWindow* w = GetBarControl()) w->Closing();
    fVisible = false;
    fLinks->DestroyBarControl();
  } else {
    fVisible = true;
    fLinks->CreateBarControl();
  }
  if (m.Customizing()) NotifyCustomizingBarChanged(*this);
  // No visibility event while the manager is destroyed.
  if (!m.IsDestroying() && m.OnBarVisibleChange) m.OnBarVisibleChange(m, *this);
  if (!fOwner->Loading) m.DesignerModified();
}

void TzbBar::SetBarLock(bool value) {
  if (value == fBarLock) return;
  fBarLock = value;
  // Only releasing the lock recalculates; setting it only stores it.
  if (!value)
    if (TzbBarWindow* w = GetBarControl()) w->Recalculate();
}

void TzbBar::AddDetachingSubItem(TzbBarItem* item) {
  // A sub-item is registered once at most.
  if (std::find(fDetachingSubItems.begin(), fDetachingSubItems.end(), item) == fDetachingSubItems.end())
    fDetachingSubItems.push_back(item);
}

void TzbBar::RemoveDetachingSubItem(TzbBarItem* item) {
  // Removes every occurrence; an unknown item leaves the list as it was.
  fDetachingSubItems.erase(std::remove(fDetachingSubItems.begin(), fDetachingSubItems.end(), item),
                           fDetachingSubItems.end());
}

void TzbBar::Assign(const TzbBar& source) {
  AllowClose = source.AllowClose;
  AllowCustomizing = source.AllowCustomizing;
  AllowQuickCustomizing = source.AllowQuickCustomizing;
  AllowReset = source.AllowReset;
  SetCaption(source.fCaption);
  SetDockedDockControl(source.fDockedDockControl);
  fDockedDockingStyle = source.fDockedDockingStyle;
  fDockedLeft = source.fDockedLeft;
  fDockedTop = source.fDockedTop;
  FloatLeft = source.FloatLeft;
  FloatTop = source.FloatTop;
  FloatClientWidth = source.FloatClientWidth;
  FloatClientHeight = source.FloatClientHeight;
  Hidden = source.Hidden;
  // SetIsMainMenu also sets WholeRow. fWholeRow is then copied directly, without hiding and
  // showing the bar.
  SetIsMainMenu(source.fIsMainMenu);
  fLinks->Assign(*source.fLinks);
  NotDocking = source.NotDocking;
  OneOnRow = source.OneOnRow;
  RotateWhenVertical = source.RotateWhenVertical;
  fRow = source.fRow;
  fWholeRow = source.fWholeRow;
  // Style and dock are set together, so a copied dock control survives the style change.
  SetDocking(source.fDockingStyle, source.fDockControl);
  SetUseRecentItems(source.fLinks->UseRecentItems);
  UseRestSpace = source.UseRestSpace;
  Color = source.Color;
  // The font, then whether it is the bar's own: a source font equal to this bar's leaves SetFont
  // without effect, and the flag must still be copied.
  if (source.fUseOwnFont) {
    SetFont(source.fFont);
    SetUseOwnFont(true);
  } else {
    SetUseOwnFont(false);
  }
  // Visibility is copied last, so a window created here is built after every other value is in
  // place.
  SetVisible(source.fVisible);
}

void TzbBar::ApplyLoaded() {
  // The links take their loaded state first.
  fLinks->ApplyLoadedState(true);
  if (fDockControlLoaded) {
    fDockControlLoaded = false;
    // A loaded dock control docks the bar with its style.
    SetDockControl(fLoadedDockControl);
  }
  // The loaded style applies only to a bar left without a dock control.
  if (fDockingStyleLoaded && !fDockControl) {
    fDockingStyleLoaded = false;
    SetDockingStyle(fLoadedDockingStyle);
  }
  // Visibility comes last, now that the manager no longer counts as loading.
  SetVisible(fLoadedVisible);
}

TzbBars::~TzbBars() {
  while (!fBars.empty()) Delete(fBars.back().get());
}

TzbBar* TzbBars::Add() {
  fBars.push_back(std::make_unique<TzbBar>(*this));
  TzbBar* bar = fBars.back().get();
  // The add event and the designer change are skipped while loading.
  if (!fManager->IsLoading()) {
    if (fManager->OnBarAdd) fManager->OnBarAdd(*fManager, *bar);
    fManager->DesignerModified();
  }
  return bar;
}

void TzbBars::Delete(TzbBar* bar) {
  const int index = IndexOf(bar);
  // A bar not in this collection is ignored.
  if (index < 0) return;
  if (!fManager->IsDestroying()) {
    fManager->DesignerModified();
    if (fManager->OnBarDelete) fManager->OnBarDelete(*fManager, *bar);
  }
  // The bar is hidden first, so its window closes while the bar is still listed.
  bar->SetVisible(false);
  // The owning pointer keeps the bar alive after it leaves the list, so the customizing form is
  // told of a bar that still exists.
  std::unique_ptr<TzbBar> owned = std::move(fBars[index]);
  fBars.erase(fBars.begin() + index);
  if (fManager->Customizing()) NotifyCustomizingBarRemoved(*bar);
  // The bar's destructor runs only now.
  owned.reset();
}

TzbBar* TzbBars::Items(int index) const {
  // Out-of-range indexes, negative ones included, give nullptr.
  if (index < 0 || index >= Count()) return nullptr;
  return fBars[index].get();
}

int TzbBars::IndexOf(const TzbBar* bar) const {
  // Linear search by address; -1 when absent.
  for (int i = 0; i < Count(); ++i)
    if (fBars[i].get() == bar) return i;
  return -1;
}

}  // namespace zyn
