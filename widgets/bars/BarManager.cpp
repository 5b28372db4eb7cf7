/*
 * Manages the bars of one form. The constructor checks the form and refuses a second manager for
 * it, adds itself to a process-wide list, then builds the backgrounds, popup links, painter, a
 * "Default" category, the bar collection and the theme and look-and-feel watchers, and takes the
 * system menu font. The destructor saves the stored layout and then takes these down in a fixed
 * order. Items live in fItems in creation order, and FreeItem unlinks each one before it is freed.
 * A look change runs StyleChanged: painter, metrics, image sizes, relayout, brushes, repaint. The
 * redraw lock (SetLockUpdate, TzbBarLockScope) stops dock painting and holds back a Loaded call
 * until the lock is released.
 */
#include "widgets/bars/BarManager.h"

#include "model/base/TextUtils.h"
#include "platform/MainForm.h"
#include "platform/MdiWindows.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarControl.h"
#include "widgets/bars/BarCustomizing.h"
#include "widgets/bars/BarCustomizingEditors.h"
#include "widgets/bars/BarCustomizingForm.h"
#include "widgets/bars/BarDockControl.h"
#include "widgets/bars/BarEnhancedPainter.h"
#include "widgets/bars/BarFlatPainter.h"
#include "widgets/bars/BarHint.h"
#include "widgets/bars/BarLayout.h"
#include "widgets/bars/BarOffice11Painter.h"
#include "widgets/bars/BarPopupMenu.h"
#include "widgets/bars/BarPopupMenuLinks.h"
#include "widgets/bars/BarQuickControl.h"
#include "widgets/bars/BarStandardPainter.h"
#include "widgets/bars/BarToolbarControl.h"
#include "widgets/bars/BarUnit.h"
#include "widgets/bars/BarUtils.h"
#include "widgets/bars/BarWindow.h"
#include "widgets/bars/BarXPPainter.h"
#include "widgets/bars/SideBarImageList.h"
#include "widgets/bars/LookAndFeels.h"
#include "widgets/bars/Office11Colors.h"
#include "widgets/bars/ThemeManager.h"

#include <QApplication>
#include <QFontInfo>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace zyn {

namespace {

// A function-local static, so the list exists on first use whatever the static initialisation
// order. It holds raw pointers: the constructor adds the manager and the destructor removes it.
std::vector<TzbBarManager*>& ManagerList() {
  static std::vector<TzbBarManager*> list;
  return list;
}

// Scales each channel by num/den with integer division after converting to RGB; a channel of 128
// scaled by 8/10 gives 1024/10 = 102.
TColor ScaleChannels(TColor c, int num, int den) {
  c = ColorToRGB(c);
  return RGB(GetRValue(c) * num / den, GetGValue(c) * num / den, GetBValue(c) * num / den);
}

// Moves each channel toward 255 by percent of its remaining distance; with 16 a channel of 200
// gains MulDiv(55, 16, 100), about 9, giving about 209, and 255 stays 255.
TColor RaiseChannels(TColor c, int percent) {
  c = ColorToRGB(c);
  auto up = [percent](int v) { return v + MulDiv(255 - v, percent, 100); };
  return RGB(up(GetRValue(c)), up(GetGValue(c)), up(GetBValue(c)));
}

}  // namespace

// The theme parts passed to ThemesUsable when the painter is chosen; the XP painter is used only
// when this check succeeds.
const TThemeKinds kBarThemeKinds = ThemeSet(totComboBox) | ThemeSet(totEdit) | ThemeSet(totProgress) |
                                   ThemeSet(totRebar) | ThemeSet(totScrollBar) | ThemeSet(totSpin) |
                                   ThemeSet(totStatus) | ThemeSet(totToolBar) | ThemeSet(totWindow);

// The named main form wins; otherwise the form of the first manager still listed, and nullptr when
// there is neither.
QWidget* TzbBarManager::MainForm() {
  if (QWidget* named = ApplicationMainForm()) return named;
  TzbBarManager* first = TzbBarManagerList::Items(0);
  return first ? first->Form() : nullptr;
}

// The form is checked before the manager joins the list, so a throw leaves the list unchanged. The
// painter is set (UpdatePainterClass) before CalcImageSizes, which reads its margins.
TzbBarManager::TzbBarManager(QWidget* form) : fCategories(*this) {
  InitializeBarUnit();
  if (!form) form = MainForm();
  // A form is a window, or the form of a child window inside another form's client area.
  if (!form || (!form->isWindow() && !MdiChildOf(form)))
    throw std::runtime_error("TzbBarManager should have as its Owner - TForm (TCustomForm)");
  // One manager per form: a second one for the same form throws here, before any member is built.
  if (TzbBarManagerList::FindBarManager(form))
    throw std::runtime_error("A Form should contain only a single TzbBarManager");
  fForm = form;
  ManagerList().push_back(this);
  fBackgrounds = std::make_unique<TzbBarBackgrounds>(*this);
  fPopupMenuLinks = std::make_unique<TzbBarPopupMenuLinks>(*this);
  Office11ColorsAddRef();
  // Runs before fLookAndFeel exists; GetRealStyle treats the missing look-and-feel as ultra-flat,
  // but the default style bmsEnhanced does not consult it anyway.
  UpdatePainterClass();
  // fReady must be true before DesignerModified counts anything, so nothing earlier in
  // construction is counted.
  fReady = true;
  fCategories.Add("Default");
  fBars = std::make_unique<TzbBars>(*this);
  fThemeNotificator = std::make_unique<TzbThemeChangedNotificator>();
  // The lambda captures this; the destructor resets the notificator early, so no theme event
  // reaches a half-destroyed manager.
  fThemeNotificator->OnThemeChanged = [this]() { StyleChanged(); };
  CalcStartUseCount();
  CalcImageSizes();
  fLookAndFeel = std::make_unique<TzxLookAndFeel>(this);
  fLookAndFeel->OnChanged = [this](TzxLookAndFeel&, TzxLookAndFeelValues) {
    // While the manager is going, look-and-feel changes are ignored, because StyleChanged would
    // relayout bars that are being torn down.
    if (!fDestroying) StyleChanged();
  };
  StyleChanged();
  // UseSystemFont starts false, so the setter sees a change and runs UpdateFontFromSystem, which
  // assigns the menu font through AssignFont and FontChanged.
  SetUseSystemFont(true);
  CreateGDIObjects();
}

TzbBarManager::~TzbBarManager() {
  // An open quick-customization window goes first: its temporary bar is no part of the layout.
  if (TzbBarQuickControl* quick = TzbBarQuickControl::Current(); quick && &quick->Manager() == this)
    quick->Owner().CloseQuickControl();
  try {
    // Runs while every bar, item and dock still exists, so the stored layout sees the full state.
    SaveStoredLayout();
  } catch (...) {
    // A layout that cannot be written is not worth more than the form's own one.
  }
  // From here DesignerModified, TellItemsOfImages and the look-and-feel callback do nothing.
  fDestroying = true;
  // Each linked image list drops the manager's change link, so a later change or destruction of
  // the list calls nothing on this object.
  for (TImageListLink* slot : {&fImages, &fDisabledImages, &fLargeImages, &fDisabledLargeImages, &fHotImages})
    if (slot->List) slot->List->RemoveChangeLink(slot->Link);
  EndBarHintOf(*this);
  // The popup menus outlive the manager in their owners' hands: they let go of it, the last first.
  while (!fPopupMenus.empty()) fPopupMenus.back()->ManagerDestroyed();
  fLookAndFeel.reset();
  fThemeNotificator.reset();
  if (fCustomizing) {
    EndCustomizingState(*this);
    HideCustomizingForm(*this);
  }
  fCustomizing = false;
  DestroyGDIObjects();
  // Groups go before items, so no group still refers to an item when the items are freed.
  fGroups.clear();
  fBars.reset();
  while (!fItems.empty()) FreeItem(fItems.back().get());
  DetachDockControls();
  auto& list = ManagerList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The shared hint window is freed only when the last live manager goes.
  if (list.empty()) FreeBarHintWindow();
  Office11ColorsRelease();
}

// ---------------------------------------------------------------- items

void TzbBarManager::FreeItem(TzbBarItem* item) {
  // Returns when the item is not registered here (index -1) or is already being destroyed.
  const int index = IndexOfItem(item);
  // An item already going (its OnDestroy frees it again) is freed once, by the call under way.
  if (index < 0 || item->IsDestroying()) return;
  // Computed before the item is destroyed, because the item cannot be asked afterwards; only items
  // listed in an open customizing form cause a removal notice.
  const bool listed = fCustomizing && item->Category() >= 0;
  SubMenuEditorItemGone(item);
  CustomizingItemGone(item);
  item->BeforeDestroy();
  for (auto& g : fGroups) g->Remove(item);
  // The index may have moved while the links went (an OnDestroy handler may free other items).
  const int now = IndexOfItem(item);
  if (now < 0) return;
  // Moved out and erased first, so the item's destructor runs while fItems no longer holds it and
  // lookups made meanwhile do not find it.
  std::unique_ptr<TzbBarItem> owned = std::move(fItems[now]);
  fItems.erase(fItems.begin() + now);
  owned.reset();
  if (listed) NotifyCustomizingItemRemoved(*this);
}

TzbBarItem* TzbBarManager::GetItem(int index) const {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return fItems[index].get();
}

// Returns the first item whose Name matches by SameText, in registry order, or nullptr.
TzbBarItem* TzbBarManager::GetItemByName(const std::string& name) const {
  for (const auto& item : fItems)
    if (SameText(item->Name, name)) return item.get();
  return nullptr;
}

// A linear search by pointer; -1 when the item is not in this manager.
int TzbBarManager::IndexOfItem(const TzbBarItem* item) const {
  for (int i = 0; i < GetItemCount(); ++i)
    if (fItems[i].get() == item) return i;
  return -1;
}

void TzbBarManager::GetItemsByCategory(int category, std::vector<TzbBarItem*>& list) const {
  // The list is cleared first, so an out-of-range category yields an empty list rather than stale
  // contents.
  list.clear();
  if (category < 0 || category >= fCategories.Count()) return;
  for (const auto& item : fItems)
    if (item->Category() == category) list.push_back(item.get());
}

void TzbBarManager::GetCustomizingItemsByCategory(int category, std::vector<TzbBarItem*>& list) const {
  GetItemsByCategory(category, list);
  // At design time every item of the category is listed; otherwise items not actually visible or
  // marked hidden for customizing are dropped.
  if (Designing) return;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](TzbBarItem* i) { return !i->ActualVisible() || i->HiddenInCustomizingList(); }),
             list.end());
}

void TzbBarManager::MoveItem(int curIndex, int newIndex) {
  // Both indexes must be valid; otherwise nothing happens and nothing is reported as modified.
  if (curIndex < 0 || curIndex >= GetItemCount() || newIndex < 0 || newIndex >= GetItemCount()) return;
  auto item = std::move(fItems[curIndex]);
  fItems.erase(fItems.begin() + curIndex);
  // Inserting after the erase puts the item exactly at newIndex: moving index 1 to 3 in
  // [a,b,c,d,e] gives [a,c,d,b,e].
  fItems.insert(fItems.begin() + newIndex, std::move(item));
  DesignerModified();
}

void TzbBarManager::ExchangeItems(int index1, int index2) {
  if (index1 < 0 || index1 >= GetItemCount() || index2 < 0 || index2 >= GetItemCount()) return;
  std::swap(fItems[index1], fItems[index2]);
  DesignerModified();
}

QFont TzbBarManager::BarFont() const { return CreateBarFontHandle(Font, Scaled); }

void TzbBarManager::SetFont(const QFont& value) { AssignFont(value); }

void TzbBarManager::AssignFont(const QFont& value) {
  // An equal font changes nothing and sends no change.
  if (value == Font) return;
  Font = value;
  // fFontEventDetached is set only while FontChanged re-reads the system font, so that nested
  // assignment sends no second FontChanged.
  if (!fFontEventDetached) FontChanged();
}

void TzbBarManager::FontChanged() {
  // A font set from outside (fSystemFont false) ends UseSystemFont; one taken from the system
  // keeps it.
  if (!fSystemFont) UseSystemFont = false;
  if (Scaled) {
    // With Scaled the height is taken from the menu font again; the flag stops AssignFont from
    // running FontChanged a second time.
    fFontEventDetached = true;
    UpdateFontFromSystem();
    fFontEventDetached = false;
  }
  if (!fBars) return;
  for (int i = 0; i < fBars->Count(); ++i) {
    fBars->Items(i)->ManagerFontChanged();
    if (TzbBarWindow* w = fBars->Items(i)->GetBarControl()) w->RebuildLayout();
  }
  // Iterates a copy, so a menu that joins or leaves fPopupMenus while it relays out does not
  // invalidate the loop.
  for (TzbBarPopupMenu* menu : std::vector<TzbBarPopupMenu*>(fPopupMenus)) menu->ManagerFontChanged();
}

TzbBarPopupMenu* TzbBarManager::PopupMenus(int index) const {
  if (index < 0 || index >= PopupMenuCount()) return nullptr;
  return fPopupMenus[index];
}

void TzbBarManager::AddPopupMenu(TzbBarPopupMenu* menu) {
  if (menu && std::find(fPopupMenus.begin(), fPopupMenus.end(), menu) == fPopupMenus.end())
    fPopupMenus.push_back(menu);
}

void TzbBarManager::RemovePopupMenu(TzbBarPopupMenu* menu) { std::erase(fPopupMenus, menu); }

void TzbBarManager::UpdateFontFromSystem() {
  // Trace for a new manager: UseSystemFont is true, so the font becomes the menu font; FontChanged
  // keeps UseSystemFont, and its Scaled re-read finds an equal font and stops.
  const QFont menu = QApplication::font("QMenu");
  QFont font = Font;
  if (UseSystemFont) {
    font = menu;
  } else if (Scaled) {
    const int pixels = QFontInfo(menu).pixelSize();
    // A menu font with no pixel size leaves the font unchanged.
    if (pixels <= 0) return;
    font.setPixelSize(pixels);
  } else {
    return;
  }
  // Marks the assignment as system-made, so FontChanged keeps UseSystemFont.
  fSystemFont = true;
  AssignFont(font);
  fSystemFont = false;
}

void TzbBarManager::SetUseSystemFont(bool value) {
  if (value == UseSystemFont) return;
  UseSystemFont = value;
  // Only switching on takes the system font; switching off keeps the current font.
  if (value) UpdateFontFromSystem();
}

void TzbBarManager::SetScaled(bool value) {
  if (value == Scaled) return;
  Scaled = value;
  // With UseSystemFont the whole menu font is already followed, so only the non-system case needs
  // its height updated here.
  if (value && !UseSystemFont) UpdateFontFromSystem();
}

bool TzbBarManager::CanShowHint(const TzbBarItem& item) const {
  // No hint when hints are off or the item has no text; a disabled item gets one only with
  // ShowHintForDisabledItems.
  if (!ShowHint || item.Hint().empty()) return false;
  return item.GetEnabled() || ShowHintForDisabledItems;
}

void TzbBarManager::DoClickItem(TzbBarItem& item) {
  if (OnClickItem) OnClickItem(*this, item);
}

// ---------------------------------------------------------------- categories

TzbBarItemVisible TzbBarManager::GetCategoryItemsVisible(int index) const {
  // An out-of-range category reports ivNever; a category without a record reports the default
  // ivAlways.
  if (index < 0 || index >= fCategories.Count()) return ivNever;
  const auto* r = fCategories.Record(index);
  return r ? r->ItemsVisible : ivAlways;
}

void TzbBarManager::SetCategoryItemsVisible(int index, TzbBarItemVisible value) {
  if (index < 0 || index >= fCategories.Count()) return;
  const TzbBarItemVisible old = GetCategoryItemsVisible(index);
  auto& record = fCategories.EnsureRecord(index);
  // While loading, the value is only recorded; LoadedStep applies it once fLoading is false, so it
  // is not deferred again.
  if (fLoading) {
    record.PendingItemsVisible = value;
    record.HasPending = true;
    return;
  }
  record.ItemsVisible = value;
  // Bars already without visible links before the change are remembered, so hiding the category
  // does not auto-hide them.
  std::vector<TzbBar*> emptyBefore;
  const bool autoHide = !Designing && fAutoHideEmptyBars;
  {
    // One redraw lock around the whole change, so the bar windows relayout once on release and not
    // per item.
    TzbBarLockScope lock(*this);
    if (autoHide)
      for (int i = 0; i < fBars->Count(); ++i)
        if (!fBars->Items(i)->HasVisibleLinks()) emptyBefore.push_back(fBars->Items(i));
    std::vector<TzbBarItem*> items;
    GetItemsByCategory(index, items);
    if (value == ivAlways) std::reverse(items.begin(), items.end());
    for (TzbBarItem* item : items)
      if (item->Visible() == old) item->SetVisible(value);
    if (autoHide) {
      for (int i = 0; i < fBars->Count(); ++i) {
        TzbBar* bar = fBars->Items(i);
        const bool wasEmpty = std::find(emptyBefore.begin(), emptyBefore.end(), bar) != emptyBefore.end();
        // A bar the user had closed is flagged as well: it comes back with the category's items.
        if (value == ivNever && !bar->HasVisibleLinks() && !wasEmpty) {
          bar->SetVisible(false);
          bar->SetAutoHidden(true);
        } else if (value == ivAlways && bar->HasVisibleLinks() && bar->AutoHidden()) {
          bar->SetVisible(true);
          bar->SetAutoHidden(false);
        }
      }
    }
  }
  if (value != old) DesignerModified();
}

bool TzbBarManager::GetCategoryVisible(int index) const {
  if (index < 0 || index >= fCategories.Count()) return false;
  const auto* r = fCategories.Record(index);
  // Categories without a record are visible.
  return r ? r->Visible : true;
}

void TzbBarManager::SetCategoryVisible(int index, bool value) {
  if (index < 0 || index >= fCategories.Count()) return;
  fCategories.EnsureRecord(index).Visible = value;
  DesignerModified();
}

int TzbBarManager::GetCategoryRealIndex(int visibleIndex) const {
  // At design time every category counts, so the index maps to itself.
  if (Designing) return visibleIndex;
  int n = -1;
  for (int i = 0; i < fCategories.Count(); ++i) {
    if (!GetCategoryVisible(i)) continue;
    // Counts visible categories only: with categories 0 and 2 visible and 1 hidden, visibleIndex 1
    // gives real index 2; out of range gives -1.
    if (++n == visibleIndex) return i;
  }
  return -1;
}

void TzbBarManager::SetAutoHideEmptyBars(bool value) {
  fAutoHideEmptyBars = value;
  // Switching off clears every AutoHidden flag but leaves the bars' Visible state as it is.
  if (!value)
    for (int i = 0; i < fBars->Count(); ++i) fBars->Items(i)->SetAutoHidden(false);
}

// ---------------------------------------------------------------- bars and groups

TzbBar* TzbBarManager::BarByCaption(const std::string& caption) const {
  for (int i = 0; i < fBars->Count(); ++i)
    if (fBars->Items(i)->Caption() == caption) return fBars->Items(i);
  return nullptr;
}

TzbBar* TzbBarManager::BarByName(const std::string& name) const {
  if (!fBars) return nullptr;
  for (int i = 0; i < fBars->Count(); ++i)
    if (fBars->Items(i)->Name() == name) return fBars->Items(i);
  return nullptr;
}

bool TzbBarManager::CanDocking(const TzbBar& bar, TzbBarDockingStyle style) const {
  return CanDocking(bar, style, nullptr);
}

TzbBarGroup* TzbBarManager::CreateGroup() { return AddGroup(std::make_unique<TzbBarGroup>(*this)); }

TzbBarGroup* TzbBarManager::AddGroup(std::unique_ptr<TzbBarGroup> group) {
  // The new group is adopted and appended; it keeps its place until RemoveGroup.
  if (!group || IndexOfGroup(group.get()) >= 0) return nullptr;
  TzbBarGroup* raw = group.get();
  raw->SetManager(*this);
  fGroups.push_back(std::move(group));
  return raw;
}

std::unique_ptr<TzbBarGroup> TzbBarManager::RemoveGroup(TzbBarGroup* group) {
  const int index = IndexOfGroup(group);
  if (index < 0) return nullptr;
  // The group first leaves every group that contains it, so no member list keeps a pointer to it;
  // the caller then owns it.
  for (auto& g : fGroups) g->Remove(group);
  std::unique_ptr<TzbBarGroup> taken = std::move(fGroups[index]);
  fGroups.erase(fGroups.begin() + index);
  return taken;
}

void TzbBarManager::SetSelectedItem(TzbBarItemControl* control) {
  fSelectedItem = control;
  // While customizing, the selected control's link is also framed in the customizing form.
  if (fCustomizing) SetCustomizingSelectedLink(control ? &control->Link() : nullptr);
}

TzbBarGroup* TzbBarManager::GetGroup(int index) const {
  if (index < 0 || index >= GetGroupCount()) return nullptr;
  return fGroups[index].get();
}

// ---------------------------------------------------------------- loading and customizing

void TzbBarManager::BeginLoading() {
  // While fLoading is set, DesignerModified and the image-list handlers do nothing, and category
  // visibility changes wait for LoadedStep.
  fLoading = true;
  for (auto& item : fItems) item->BeginLoading();
}

void TzbBarManager::Loaded() {
  // Under the redraw lock nothing happens yet: the step runs when the lock is released.
  if (fLockUpdate) {
    // SetLockUpdate calls Loaded again when the lock is released.
    fLoadedPending = true;
    return;
  }
  fLoadedPending = false;
  LoadedStep();
  // The docks lay out their rows once all bars are in them.
  for (TzbDockControl* dock : fDockControls) dock->UpdateDock();
}

void TzbBarManager::LoadedStep() {
  // fLoading false means no BeginLoading came first: the bars were built by code, so the links
  // take their recent-use order without stored data.
  if (!fLoading) {
    // A manager whose bars were built by code: the links take their recent-use order as stored
    // ones do.
    for (int i = 0; i < fBars->Count(); ++i) fBars->Items(i)->ItemLinks().ApplyLoadedState(false);
    for (auto& item : fItems)
      if (TzbBarItemLinks* sub = SubItemLinksOf(*item)) sub->ApplyLoadedState(false);
    TakeDesignState();
    // The stored layout is read as part of the load: its docking changes are no user's
    // (OnBarDockingStyleChange stays silent) and the docks take its bars by their stored rows.
    const TzbBarsLoadingScope loading(*fBars);
    RestoreStoredLayout();
    return;
  }
  // Cleared before the pending category settings below, so SetCategoryItemsVisible applies them
  // instead of deferring them again.
  fLoading = false;
  {
    // The bars' loading flag is cleared after the stored layout was read.
    const TzbBarsLoadingScope loading(*fBars);
    for (auto& item : fItems) item->Loaded();
    for (int i = 0; i < GetItemCount(); ++i) {
      TzbBarItem* item = GetItem(i);
      if (TzbBarItemLinks* sub = SubItemLinksOf(*item)) sub->ApplyLoadedState(true);
      // Each item takes the visibility it was loaded with, now that loading is over.
      item->SetVisible(item->LoadedVisible());
    }
    for (int i = 0; i < fBars->Count(); ++i) fBars->Items(i)->ApplyLoaded();
    // The stored layout comes before the categories' pending item visibility.
    TakeDesignState();
    RestoreStoredLayout();
  }
  // Pending category visibility runs last, after the loading scope has closed, so its changes work
  // on the restored layout.
  for (int i = 0; i < fCategories.Count(); ++i)
    if (auto* r = fCategories.Record(i); r && r->HasPending) {
      r->HasPending = false;
      SetCategoryItemsVisible(i, r->PendingItemsVisible);
    }
}

void TzbBarManager::SetCustomizing(bool value) {
  if (value == fCustomizing) return;
  // Refused while any customizing form is open, since only one is allowed in the process.
  if (value && CustomizingForm()) return;  // one customizing form in the process
  // Open menus close before the mode changes, so no menu keeps controls built for the old mode.
  if (TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl()) head->HideAll();
  if (!value) EndCustomizingState(*this);
  fCustomizing = value;
  // The link lists are refreshed after fCustomizing changes, so they are built for the new mode;
  // bar windows then recalculate and the form opens or closes.
  for (int i = 0; i < fBars->Count(); ++i) fBars->Items(i)->ItemLinks().RefreshLists();
  for (auto& item : fItems)
    if (TzbBarItemLinks* sub = SubItemLinksOf(*item)) sub->RefreshLists();
  for (TzbBarPopupMenu* menu : fPopupMenus) menu->ItemLinks().RefreshLists();
  for (int i = 0; i < fBars->Count(); ++i)
    if (TzbBarWindow* w = fBars->Items(i)->GetBarControl()) w->Recalculate();
  if (value)
    ShowCustomizingForm(*this);
  else
    HideCustomizingForm(*this);
}

// ---------------------------------------------------------------- look

void TzbBarManager::SetStyle(TzbBarManagerStyle value) {
  if (value == fStyle) return;
  fStyle = value;
  StyleChanged();
}

TzbBarManagerStyle TzbBarManager::GetRealStyle() const {
  // Only bmsUseLookAndFeel consults the look-and-feel. A native style with usable themes maps to
  // XP; otherwise each kind maps to a style, and an unlisted kind gives bmsStandard.
  if (fStyle != bmsUseLookAndFeel) return fStyle;
  if (fLookAndFeel && fLookAndFeel->NativeStyle() && fThemesUsable) return bmsXP;
  switch (fLookAndFeel ? fLookAndFeel->Kind() : lfUltraFlat) {
    case lfFlat:
      return bmsEnhanced;
    case lfStandard:
      return bmsStandard;
    case lfUltraFlat:
      return bmsFlat;
    case lfOffice11:
      return bmsOffice11;
  }
  return bmsStandard;
}

const TzbBarItemControlPainter& TzbBarManager::GetPainterClass() const {
  switch (GetRealStyle()) {
    case bmsFlat:
      return TzbBarItemControlFlatPainter::Instance();
    case bmsXP:
      // bmsXP set directly still falls back to the enhanced painter when themes cannot be used.
      if (fThemesUsable) return TzbBarItemControlXPPainter::Instance();
      return TzbBarItemControlEnhancedPainter::Instance();
    case bmsEnhanced:
      return TzbBarItemControlEnhancedPainter::Instance();
    case bmsOffice11:
      return TzbBarItemControlOffice11Painter::Instance();
    default:
      return TzbBarItemControlStandardPainter::Instance();
  }
}

void TzbBarManager::UpdatePainterClass() {
  // Must run before GetPainterClass, which reads fThemesUsable in GetRealStyle and the XP case.
  fThemesUsable = zyn::ThemesUsable(kBarThemeKinds);
  fPainter = &GetPainterClass();
}

void TzbBarBackgrounds::SetBar(const QImage& value) {
  // Clearing an already empty background sends no change; any other change rebuilds the look.
  const bool notify = !value.isNull() || !fBar.isNull();
  fBar = value;
  if (notify) fManager->StyleChanged();
}

void TzbBarManager::StyleChanged() {
  // The painter is chosen first, because the grip metrics and CalcImageSizes read it; bar windows
  // relayout with the new sizes, then the brushes are rebuilt, which repaints.
  ++StyleChangeCount;
  fStyleChanging = true;
  UpdatePainterClass();
  fGripIndent = fPainter->GetGripIndent();
  fGripAreaSize = fPainter->GetGripAreaSize();
  fMenuSeparatorIndent = fPainter->GetMenuSeparatorIndent();
  CalcImageSizes();
  if (fBars)
    for (int i = 0; i < fBars->Count(); ++i)
      if (TzbBarWindow* w = fBars->Items(i)->GetBarControl()) w->RebuildLayout();
  CreateGDIObjects();
  fStyleChanging = false;
  if (fCustomizing) NotifyCustomizingLookChanged(*this);
}

void TzbBarManager::CalcImageSizes() {
  // Small icons use 16; large icons use the LargeImages width when UseLargeImagesForLargeIcons is
  // on and a list is set, else 32. A width of 24 gives 24 plus the painter's margins for the
  // button size.
  if (!fLargeIcons)
    fImageSize = 16;
  else
    fImageSize = (UseLargeImagesForLargeIcons && LargeImagesWidth() > 0) ? LargeImagesWidth() : 32;
  fButtonWidth = fImageSize + fPainter->GetButtonWidthMargin();
  fButtonHeight = fImageSize + fPainter->GetButtonHeightMargin();
  fDropArrowWidth = fPainter->GetDropArrowWidth(*this);
}

// ---------------------------------------------------------------- image lists

void TzbBarManager::SetImageList(TImageListLink& slot, TzbSideBarImageList* value, void (TzbBarManager::*changed)()) {
  if (slot.List == value) return;
  // The old list drops its link before the slot is reused, so the old list no longer reaches this
  // manager.
  if (slot.List) slot.List->RemoveChangeLink(slot.Link);
  slot.List = value;
  slot.Link = 0;
  if (value) {
    TImageListLink* held = &slot;
    // Two callbacks: one for a change of the list, one for the list going; held points at the
    // slot, a member of this manager, so both act on this manager.
    slot.Link = value->AddChangeLink([this, changed] { (this->*changed)(); },
                                     [this, held, changed] {
                                       // The list goes: it is cleared as by the setter.
                                       held->List = nullptr;
                                       held->Link = 0;
                                       (this->*changed)();
                                     });
  }
  (this->*changed)();
}

void TzbBarManager::SetImages(TzbSideBarImageList* value) { SetImageList(fImages, value, &TzbBarManager::ImageListChanged); }
void TzbBarManager::SetDisabledImages(TzbSideBarImageList* value) {
  SetImageList(fDisabledImages, value, &TzbBarManager::DisabledImageListChanged);
}
void TzbBarManager::SetLargeImages(TzbSideBarImageList* value) {
  SetImageList(fLargeImages, value, &TzbBarManager::LargeImageListChanged);
}
void TzbBarManager::SetDisabledLargeImages(TzbSideBarImageList* value) {
  SetImageList(fDisabledLargeImages, value, &TzbBarManager::DisabledLargeImageListChanged);
}
void TzbBarManager::SetHotImages(TzbSideBarImageList* value) {
  SetImageList(fHotImages, value, &TzbBarManager::HotImageListChanged);
}

int TzbBarManager::ImageCount() const { return fImages.List ? fImages.List->Count() : 0; }

int TzbBarManager::LargeImagesWidth() const { return fLargeImages.List ? fLargeImages.List->Width() : 0; }

int TzbBarManager::LargeImagesHeight() const { return fLargeImages.List ? fLargeImages.List->Height() : 0; }

void TzbBarManager::TellItemsOfImages(bool byImageIndex, bool hot) {
  // Nothing while loading or going. The lock makes all items relayout once on release.
  if (fLoading || fDestroying) return;
  TzbBarLockScope lock(*this);
  for (const auto& item : fItems) {
    if (byImageIndex) {
      // Images and DisabledImages: only items with an ImageIndex (0 or more) are told their glyph
      // changed.
      if (item->ImageIndex() >= 0) item->GlyphUpdated();
    } else if (hot) {
      if (item->NeedsHotImagesNotify()) item->HotImagesChanged();
    } else if (item->NeedsImagesNotify()) {
      item->ImagesChanged();
    }
  }
}

void TzbBarManager::ImageListChanged() { TellItemsOfImages(true, false); }
void TzbBarManager::DisabledImageListChanged() { TellItemsOfImages(true, false); }
void TzbBarManager::LargeImageListChanged() {
  TellItemsOfImages(false, false);
  // The image size depends on LargeImages only when large icons take their size from it, so only
  // then is it recomputed and every bar window relaid out.
  if (fLargeIcons && UseLargeImagesForLargeIcons && !fLoading && !fDestroying) {
    CalcImageSizes();
    RelayoutBarWindows();
  }
}
void TzbBarManager::HotImageListChanged() { TellItemsOfImages(false, true); }
void TzbBarManager::DisabledLargeImageListChanged() { TellItemsOfImages(false, false); }

// ---------------------------------------------------------------- option setters

void TzbBarManager::CloseButtonChanged() {
  if (!fMainMenuBar) return;
  // Only a main menu bar whose window is a TzbBarControl is affected: window buttons are
  // cancelled, then the bar recalculates.
  if (auto* w = dynamic_cast<TzbBarControl*>(fMainMenuBar->GetBarControl())) {
    TzbBarControl::CancelWindowButtons(*this);
    w->Recalculate();
  }
}

void TzbBarManager::DockColorChanged() {
  for (TzbDockControl* dock : fDockControls) dock->UpdateColor();
}

void TzbBarManager::SunkenBorderChanged() {
  for (TzbDockControl* dock : fDockControls) dock->UpdateBorder();
}

void TzbBarManager::OptionsChanged() {
  DesignerModified();
  NotifyCustomizingOptionsChanged(*this);
}

void TzbBarManager::HideAll() {
  if (TCustomzbBarControl* head = TCustomzbBarControl::ActiveBarControl()) head->HideAll();
}

void TzbBarManager::RepaintBarWindows() { TCustomzbBarControl::InvalidateWindowsOf(*this); }

void TzbBarManager::RelayoutBarWindows() {
  if (!fBars) return;
  for (int i = 0; i < fBars->Count(); ++i)
    if (TzbBarWindow* w = fBars->Items(i)->GetBarControl()) w->RebuildLayout();
}

void TzbBarManager::SetButtonArrowWidth(int value) {
  // Values below 2 and unchanged values are ignored.
  if (value < 2 || value == fButtonArrowWidth) return;
  fButtonArrowWidth = value;
  CalcImageSizes();
  RelayoutBarWindows();
}

void TzbBarManager::SetLargeButtonArrowWidth(int value) {
  if (value < 2 || value == fLargeButtonArrowWidth) return;
  fLargeButtonArrowWidth = value;
  RelayoutBarWindows();
}

void TzbBarManager::SetMakeDisabledImagesFaded(bool value) {
  if (value == fMakeDisabledImagesFaded) return;
  fMakeDisabledImagesFaded = value;
  RelayoutBarWindows();
}

void TzbBarManager::SetHideFloatingBarsWhenInactive(bool value) {
  if (value == fHideFloatingBarsWhenInactive) return;
  fHideFloatingBarsWhenInactive = value;
  // Passing fFormActive || !value makes switching off act as an activation, so floating bars
  // hidden earlier show again; switching on while inactive hides them now.
  FormActivated(fFormActive || !value, false, nullptr);
}

void TzbBarManager::SetMostRecentItemsPercents(int value) {
  // Clamped to 0..100 before the start use count is derived from it.
  fMostRecentItemsPercents = std::clamp(value, 0, 100);
  CalcStartUseCount();
}

void TzbBarManager::SetLargeIcons(bool value) {
  if (value == fLargeIcons) return;
  fLargeIcons = value;
  LargeIconsChanged();
}

void TzbBarManager::LargeIconsChanged() {
  CalcImageSizes();
  DesignerModified();
  RelayoutBarWindows();
  if (fCustomizing) NotifyCustomizingLookChanged(*this);
}

void TzbBarManager::CalcStartUseCount() {
  // At 100 percent the loop below could never end, so the count is 0.
  if (fMostRecentItemsPercents == 100) {
    fStartUseCount = 0;
    return;
  }
  int n = 1;
  while (n * (100 - fMostRecentItemsPercents) / 100 <= 0) ++n;
  fStartUseCount = n;
}

void TzbBarManager::CreateGDIObjects() {
  // Brush 1 is the button shadow at 8/10 of each channel, brush 2 the button face raised 16
  // percent toward white.
  fBrushColors[0] = ScaleChannels(clBtnShadow, 8, 10);
  fBrushColors[1] = RaiseChannels(clBtnFace, 16);
  fBrushColors[2] = BlendSystemColors(11, 9, 73);
  fBrushColors[3] = BlendSystemColors(14, 44, 40);
  fBrushColors[4] = BlendSystemColors(-2, 30, 72);
  // The theme fill colour only when themes are usable, else the button face colour.
  fThemeBrushColor = fThemesUsable ? GetToolbarThemeFillColor() : ColorToRGB(clBtnFace);
  Office11ColorsRefresh();
  // Every dock and bar window repaints with the new colours.
  RepaintBars();
}

void TzbBarManager::DestroyGDIObjects() {
  // The colours fall back to the button face until CreateGDIObjects runs again.
  for (TColor& c : fBrushColors) c = clBtnFace;
  fThemeBrushColor = clBtnFace;
}

TzbBarWindow* TzbBarManager::GetMainMenuControl() const { return fMainMenuBar ? fMainMenuBar->GetBarControl() : nullptr; }

void TzbBarManager::RefreshGDIObjects() { CreateGDIObjects(); }

void TzbBarManager::RepaintBars() {
  ++RepaintCount;
  for (TzbDockControl* dock : fDockControls)
    if (QWidget* w = dock->Widget()) w->update();
  if (!fBars) return;
  for (int i = 0; i < fBars->Count(); ++i)
    if (TzbBarWindow* w = fBars->Items(i)->GetBarControl()) w->Recalculate();
  // Open menus take the new look too.
  TCustomzbBarControl::InvalidateWindowsOf(*this);
}

void TzbBarManager::SetLockUpdate(bool value) {
  if (value == fLockUpdate) return;
  // Both taking and releasing change the docks' painting; a repeated value does nothing.
  fLockUpdate = value;
  // The docks draw nothing while the lock is held.
  for (TzbDockControl* dock : fDockControls)
    if (QWidget* w = dock->Widget(); w && w->isVisible()) w->setUpdatesEnabled(!value);
  if (!fBars) return;
  // Docked bars take the lock alone (their windows recalculate below, after the docks realigned);
  // floating bars through their lock operation, which relayouts a released window.
  for (int i = 0; i < fBars->Count(); ++i) {
    TzbBar* bar = fBars->Items(i);
    if (bar->DockingStyle() == dsNone)
      bar->SetBarLock(value);
    else
      bar->StoreBarLock(value);
  }
  // Taking the lock ends here. On release the visible docks realign, then docked bar windows
  // recalculate in the realigned docks.
  if (value) return;
  ++LockReleaseCount;
  for (TzbDockControl* dock : fDockControls)
    if (QWidget* w = dock->Widget(); w && w->isVisible()) {
      dock->UpdateDock();
      w->update();
    }
  for (int i = 0; i < fBars->Count(); ++i)
    if (TzbBar* bar = fBars->Items(i); bar->DockingStyle() != dsNone)
      if (TzbBarWindow* w = bar->GetBarControl()) w->Recalculate();
  // A Loaded call made under the lock runs now.
  if (fLoadedPending) Loaded();
}

void TzbBarManager::DesignerModified() {
  // Nothing counts while loading, while going, or during construction before fReady.
  if (fLoading || fDestroying || !fReady) return;
  if (Designing) ++DesignerModifiedCount;
}

// ---------------------------------------------------------------- manager list

int TzbBarManagerList::Count() { return static_cast<int>(ManagerList().size()); }

TzbBarManager* TzbBarManagerList::Items(int index) {
  // An out-of-range index gives nullptr.
  if (index < 0 || index >= Count()) return nullptr;
  return ManagerList()[index];
}

bool TzbBarManagerList::Contains(const TzbBarManager* manager) {
  const auto& list = ManagerList();
  // nullptr is never contained.
  return manager && std::find(list.begin(), list.end(), manager) != list.end();
}

TzbBarManager* TzbBarManagerList::FindBarManager(const QWidget* form) {
  // The form's manager, found by comparing each manager's Form; nullptr for a null form or a form
  // without a manager.
  if (!form) return nullptr;
  for (TzbBarManager* m : ManagerList())
    if (m->Form() == form) return m;
  return nullptr;
}

}  // namespace zyn
