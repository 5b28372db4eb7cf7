/*
 * Keeps the ordered collections of item links that bars, sub-items and pop-up menus show, and each
 * link's state for that place: its item, user overrides of caption, glyph, paint style and width,
 * visibility, group start and use count. A collection owns its links and derives three views from
 * them in RefreshLists (available, visible, shown), next to the most-recently-used order fRecent.
 * Links create and destroy their controls in the collection's bar window. Changes end in Changed
 * or Update, which post a relayout, mark the designer modified and call the manager's handlers.
 * Links can be taken out and put back, and a link derived from a source link passes its uses on to
 * that source.
 */
#include "widgets/bars/BarItemLinks.h"

#include "platform/QtText.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarControl.h"
#include "widgets/bars/BarCustomizing.h"
#include "widgets/bars/BarEditItems.h"
#include "widgets/bars/BarItem.h"
#include "widgets/bars/BarItemControls.h"
#include "widgets/bars/BarItemRegistry.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarTexts.h"
#include "widgets/bars/BarMdi.h"
#include "widgets/bars/BarWindow.h"
#include "widgets/bars/Bars.h"
#include "widgets/bars/PaintUtils.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace zyn {

namespace {

// Position by pointer, or -1 when absent; the four index getters and the shown-order sort rest on
// it.
int IndexIn(const std::vector<TzbBarItemLink*>& list, const TzbBarItemLink* link) {
  const auto it = std::find(list.begin(), list.end(), link);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The accelerator character: the one after the last single "&" ("&&" is a literal "&"); 0 = none.
char AcceleratorOf(const std::string& caption) {
  // Each single '&' overwrites found, so "&File &Edit" gives 'E' and "a&&b" gives 0. The loop
  // stops one short of the end, so a trailing '&' marks nothing.
  char found = 0;
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    found = caption[i + 1];
  }
  return found;
}

// 'A' to 'Z', and bytes 0xC0 to 0xDE other than 0xD7, gain 32; every other byte comes back
// unchanged. IsAccelerator compares the result with its input to tell whether the character was
// upper case.
char AnsiLower(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
  if ((u >= 0xC0 && u <= 0xDE) && u != 0xD7) return static_cast<char>(u + 32);
  return c;
}

}  // namespace

// ---------------------------------------------------------------- TzbBarItemLink

TzbBarItemLink::TzbBarItemLink(TzbBarItemLinks& owner) : fOwner(&owner) { UseCount = owner.Manager().StartUseCount(); }

// Unhooks from the source link and nulls SourceLink in every derived link, so no link keeps a
// pointer to this one, then drops object links and customizing references to it.
TzbBarItemLink::~TzbBarItemLink() {
  SetSourceLink(nullptr);
  for (TzbBarItemLink* derived : fDerivedLinks) derived->SourceLink = nullptr;
  ResetObjectLinks(this);
  CustomizingLinkGone(this);
  // The control was selected in its window's manager (a merged menu's window belongs to the form's).
  if (fControl) fControl->Parent().Manager().ForgetSelectedItem(fControl.get());
}

// Keeps the relation two-way: a link with a source is listed once in that source's fDerivedLinks,
// which the destructor walks.
void TzbBarItemLink::SetSourceLink(TzbBarItemLink* source) {
  if (source == SourceLink) return;
  if (SourceLink) {
    auto& d = SourceLink->fDerivedLinks;
    d.erase(std::remove(d.begin(), d.end(), this), d.end());
  }
  SourceLink = source;
  if (source) source->fDerivedLinks.push_back(this);
}

// The old item is released first. A null value deletes this link through its owner, so nothing may
// touch it after. An item that cannot be placed in the owner throws after the release.
void TzbBarItemLink::SetItem(TzbBarItem* value) {
  if (value == fItem) return;
  if (fItem) {
    auto& l = fItem->fLinks;
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    fItem = nullptr;
  }
  if (!value) {
    fOwner->Delete(this);
    return;
  }
  if (!value->CanBePlacedIn(*fOwner)) throw std::runtime_error(BarText("You cannot create recursive subitems"));
  fItem = value;
  value->fLinks.push_back(this);
  fOwner->RefreshLists();
  // While loading, usage comes from the stored state (ApplyLoadedState), so ResetUsage is skipped.
  if (!fOwner->Manager().IsLoading()) ResetUsage();
  Changed();
}

// The first shown link never begins a group, and a link that is not shown returns its stored flag.
// Example: available A, B (group), C with shown A, C: from 0, to 2, B is checked and C reports
// true.
bool TzbBarItemLink::GetBeginGroup() const {
  const int shown = ShownIndex();
  if (shown == 0) return false;
  if (shown < 0) return fBeginGroup;
  if (fBeginGroup) return true;
  // Links hidden by the recent filter between the previous shown link and this one.
  const auto& shownList = fOwner->ShownLinks();
  const auto& avail = fOwner->AvailableLinks();
  const int from = IndexIn(avail, shownList[shown - 1]);
  const int to = IndexIn(avail, this);
  for (int i = from + 1; i < to; ++i)
    if (avail[i]->fBeginGroup) return true;
  return false;
}

// The stored flag is set even when unchanged; the control and the window are told every time.
void TzbBarItemLink::SetBeginGroup(bool value) {
  fBeginGroup = value;
  if (fControl) fControl->Changed(TzbControlChange::BeginGroup);
  Changed();
}

// While the manager loads or the collection assigns, the value is parked in LoadedVisible for
// ApplyLoadedVisible.
void TzbBarItemLink::SetVisible(bool value) {
  if (fOwner->Manager().IsLoading() || fOwner->Assigning()) {
    LoadedVisible = value;
    return;
  }
  if (value == fVisible) return;
  fVisible = value;
  // In design mode the views hold every link whatever its visibility, so there is nothing to
  // refresh.
  if (!fOwner->Manager().Designing) fOwner->RefreshLists();
  // Showing is a use that does not raise the count: the link moves to the front of the recent
  // list. Hiding sends it to the end. A control exists only while the collection has a window.
  if (value) {
    UseLink(false);
    if (fOwner->BarControl()) {
      CreateControl();
      if (fControl) fControl->Changed(TzbControlChange::Visible);
    }
  } else {
    MoveToRecentEnd();
    if (fControl) {
      fControl->Changed(TzbControlChange::Visible);
      DestroyControl();
    }
  }
  Changed();
}

// ResetUsage either restarts the count at the manager's start count and moves the link to the
// front, or zeroes it and moves it to the end; the window recalculates at once rather than by a
// post.
void TzbBarItemLink::SetMostRecentlyUsed(bool value) {
  if (value == fMostRecentlyUsed) return;
  fMostRecentlyUsed = value;
  ResetUsage();
  if (fOwner->BarControl()) fOwner->BarControl()->Recalculate();
  Changed();
}

void TzbBarItemLink::SetUserCaption(const std::string& value) {
  // Returns early only when the same caption is already user-defined; setting the item's own
  // caption still marks it as user-defined.
  if (value == fUserCaption && (fUserDefine & UserDefineBit(udCaption))) return;
  fUserCaption = value;
  fUserDefine |= UserDefineBit(udCaption);
  if (fControl) fControl->Changed(TzbControlChange::Caption);
  Changed();
}

void TzbBarItemLink::SetUserGlyph(const QImage& value) {
  fUserGlyph = value;
  fUserDefine |= UserDefineBit(udGlyph);
  if (fControl) fControl->Changed(TzbControlChange::Glyph);
  Changed();
}

void TzbBarItemLink::SetUserPaintStyle(TzbBarPaintStyle value) {
  // A style equal to the current real style changes nothing, and the udPaintStyle bit stays as it
  // was.
  if (value == RealPaintStyle()) return;
  fUserPaintStyle = value;
  fUserDefine |= UserDefineBit(udPaintStyle);
  if (fControl) fControl->Changed(TzbControlChange::PaintStyle);
  Changed();
}

void TzbBarItemLink::SetUserWidth(int value) {
  // Widths below 20 become 20. A value equal to RealWidth (user or item width) leaves the override
  // bit as it was.
  if (value < 20) value = 20;
  if (value == RealWidth()) return;
  fUserWidth = value;
  fUserDefine |= UserDefineBit(udWidth);
  if (fControl) fControl->Changed(TzbControlChange::Layout);
  Changed();
}

void TzbBarItemLink::SetUserDefine(TzbBarUserDefines value) {
  // A cleared bit also drops its stored value, so the Real getters fall back to the item.
  fUserDefine = value;
  if (!(value & UserDefineBit(udCaption))) fUserCaption.clear();
  if (!(value & UserDefineBit(udGlyph))) fUserGlyph = QImage();
  if (!(value & UserDefineBit(udPaintStyle))) fUserPaintStyle = psStandard;
  if (!(value & UserDefineBit(udWidth))) fUserWidth = 0;
  // The window may build its controls anew on the first change.
  if (fControl) fControl->Changed(TzbControlChange::Caption);
  if (fControl) fControl->Changed(TzbControlChange::Glyph);
  Changed();
}

// The Real getters return the user value when its bit is set, else the item's value, with empty,
// psStandard or 0 when there is no item.
std::string TzbBarItemLink::RealCaption() const {
  if (fUserDefine & UserDefineBit(udCaption)) return fUserCaption;
  return fItem ? fItem->Caption() : std::string();
}

QImage TzbBarItemLink::RealGlyph() const {
  // Without an item the stored user glyph is returned even when its bit is clear.
  if ((fUserDefine & UserDefineBit(udGlyph)) || !fItem) return fUserGlyph;
  return fItem->Glyph();
}

TzbBarPaintStyle TzbBarItemLink::RealPaintStyle() const {
  if (fUserDefine & UserDefineBit(udPaintStyle)) return fUserPaintStyle;
  return fItem ? ItemPaintStyle(*fItem) : psStandard;
}

int TzbBarItemLink::RealWidth() const {
  if (fUserDefine & UserDefineBit(udWidth)) return fUserWidth;
  return fItem ? ItemWidth(*fItem) : 0;
}

void TzbBarItemLink::UseLink(bool count) {
  // Links without an item, with an item that is not actually visible, or hidden themselves, record
  // no use. MoveInRecentList refreshes the views, so a link that was filtered out may now be
  // shown; only then does a docked bar using recent items post a relayout.
  if (!fItem || !fItem->ActualVisible() || !fVisible) return;
  const bool wasShown = ShownIndex() >= 0;
  fOwner->MoveInRecentList(this, 0);
  if (count) ++UseCount;
  TzbBarWindow* w = fOwner->BarControl();
  if (!wasShown && w && fOwner->OwnerKind() == TzbBarItemLinks::okBar && w->IsDocked() &&
      fOwner->Manager().CanUseRecentItems())
    w->PostRecalculate();
  // The use climbs to the link through which the sub-item owning this collection is open.
  if (fOwner->OwnerKind() == TzbBarItemLinks::okSubItem && fOwner->OwnerItem()) {
    // The opener is the sub-item's current link, or that link's source when it is derived. The
    // check against this keeps a link from counting itself.
    TzbBarItemLink* opener = fOwner->OwnerItem()->CurItemLink();
    if (opener && opener->SourceLink) opener = opener->SourceLink;
    if (opener && opener != this) opener->UseLink(count);
  } else if (fOwner->OwnerKind() != TzbBarItemLinks::okBar && w) {
    // A menu dropped from a button: the button's link is used as well.
    TzbBarItemLink* opener = w->OpenerLink();
    if (opener && opener->SourceLink) opener = opener->SourceLink;
    // The collection check keeps the use from coming back into this same collection.
    if (opener && opener != this && &opener->Collection() != fOwner) opener->UseLink(count);
  }
}

// Most-recently-used links start again at the manager's start count at the front of the recent
// list; the others drop to 0 at its end.
void TzbBarItemLink::ResetUsage() {
  if (fMostRecentlyUsed) {
    UseCount = fOwner->Manager().StartUseCount();
    UseLink(false);
  } else {
    UseCount = 0;
    MoveToRecentEnd();
  }
}

void TzbBarItemLink::MoveToRecentEnd() {
  // Moving to the end can drop the link from the shown view, so a relayout is posted only when it
  // was shown before.
  const bool wasShown = ShownIndex() >= 0;
  fOwner->MoveInRecentList(this, static_cast<int>(fOwner->fRecent.size()) - 1);
  TzbBarWindow* w = fOwner->BarControl();
  if (wasShown && w && fOwner->OwnerKind() == TzbBarItemLinks::okBar && w->IsDocked() &&
      fOwner->Manager().CanUseRecentItems())
    w->PostRecalculate();
}

// Each index getter gives the position in one view, -1 when the link is not in it.
int TzbBarItemLink::RecentIndex() const { return IndexIn(fOwner->fRecent, this); }
int TzbBarItemLink::AvailableIndex() const { return IndexIn(fOwner->fAvailable, this); }
int TzbBarItemLink::VisibleIndex() const { return IndexIn(fOwner->fVisible, this); }
int TzbBarItemLink::ShownIndex() const { return IndexIn(fOwner->fShown, this); }

bool TzbBarItemLink::IsAccelerator(int key, unsigned shift) const {
  // For an upper-case accelerator Shift is taken out of the pressed state, because the lower-case
  // character is looked up. Example: "&Save" gives 'S', lowered to 's'; Shift+S arrives with Alt
  // already removed by FindAccelerator. After Shift is dropped it matches the S key when 's' needs
  // no modifiers.
  char c = AcceleratorOf(RealCaption());
  if (!c) return false;
  const char lower = AnsiLower(c);
  if (lower != c) shift &= ~ssShift;
  c = lower;
  // The key of the character on the keyboard layout ("&Über": the Ü key) with the modifiers that
  // type it there ("&!": Shift+1), none for a lower-case letter or a digit.
  const char32_t ch = ToQString(std::string(1, c)).at(0).unicode();
  const int vk = VirtualKeyOfCharacter(ch);
  return vk != 0 && key == vk && shift == ShiftStateOfCharacter(ch);
}

bool TzbBarItemLink::ContainsItem(const TzbBarItem& item) const {
  // True when this link's item is the item or, as the item reports it, holds it among its entries.
  if (!fItem) return false;
  return fItem == &item || fItem->ContainsItem(item);
}

void TzbBarItemLink::CreateControl() {
  TzbBarWindow* w = fOwner->BarControl();
  // Needs a window and an item, and does nothing when a control already exists.
  if (!w || !fItem || fControl) return;
  // On a vertical main menu bar, which shows captions only, an edit or combo is a plain button.
  const TzbBar* bar = w->Bar();
  if (bar && bar->IsMainMenu() && w->IsVertical() && fItem->InheritsFrom(TzbBarWindowItem::kClassName)) {
    fControl = std::make_unique<TzbBarButtonControl>(*this, *w);
    return;
  }
  // The control class comes from the registry by the item's class name; an unregistered class
  // leaves the link without a control.
  const TzbBarItemControlFactory factory = ControlClassOf(fItem->ClassName());
  if (factory) fControl = factory(*this, *w);
}

void TzbBarItemLink::DestroyControl() {
  // The window deselects the control, is told it goes, and the manager forgets it as selected, all
  // before the control is freed at the end of scope.
  if (!fControl) return;
  TzbBarWindow& w = fControl->Parent();
  if (w.SelectedControl() == fControl.get()) w.DeselectControl();
  w.ControlGoes(*fControl);
  w.Manager().ForgetSelectedItem(fControl.get());
  // The control going ends its editing, which runs the item's handlers: they may free this link,
  // so the control is released from it first and nothing of the link is read after.
  std::unique_ptr<TzbBarItemControl> going = std::move(fControl);
}

void TzbBarItemLink::Changed() {
  // The relayout is posted rather than run, so a burst of changes lays out once.
  TzbBarManager& m = fOwner->Manager();
  // The window showing the links lays them out again once the change is complete.
  if (TzbBarWindow* w = fOwner->BarControl(); w && !m.IsDestroying()) w->PostRecalculate();
  // Links of a library pop-up do not mark the designer modified; OnItemLinkChange is not called
  // during loading.
  if (fOwner->OwnerKind() != TzbBarItemLinks::okLibraryPopup) m.DesignerModified();
  if (!m.IsLoading() && m.OnItemLinkChange) m.OnItemLinkChange(m, *this);
}

void TzbBarItemLink::Assign(const TzbBarItemLink& source) {
  // Copies data and user overrides. For sub-item and pop-up collections, an item of another
  // manager is replaced by the item of the same name in this manager; when none is found the link
  // keeps its current item.
  Data = source.Data;
  fUserCaption = source.fUserCaption;
  fUserGlyph = source.fUserGlyph;
  fUserPaintStyle = source.fUserPaintStyle;
  fUserWidth = source.fUserWidth;
  TzbBarItem* item = source.fItem;
  if (item &&
      (fOwner->OwnerKind() == TzbBarItemLinks::okSubItem || fOwner->OwnerKind() == TzbBarItemLinks::okPopupMenu) &&
      &item->BarManager() != &fOwner->Manager()) {
    item = fOwner->Manager().GetItemByName(item->Name);
  }
  if (item && item != fItem) {
    if (!item->CanBePlacedIn(*fOwner)) throw std::runtime_error(BarText("You cannot create recursive subitems"));
    if (fItem) {
      auto& l = fItem->fLinks;
      l.erase(std::remove(l.begin(), l.end(), this), l.end());
    }
    fItem = item;
    item->fLinks.push_back(this);
  }
  fUserDefine = source.fUserDefine;
  // Takes the source's effective group start, which counts groups begun by links the recent filter
  // hides.
  fBeginGroup = source.GetBeginGroup();
  // While the owner assigns, SetVisible only parks the value; TzbBarItemLinks::Assign applies it
  // when all links are in.
  SetVisible(source.fVisible);
}

void TzbBarItemLink::ApplyLoadedVisible() { SetVisible(LoadedVisible); }

// ---------------------------------------------------------------- TzbBarItemLinks

TzbBarItemLinks::TzbBarItemLinks(TzbBarManager& manager, TOwnerKind kind, TzbBar* bar, TzbBarItem* item)
    : fManager(&manager), fKind(kind), fBar(bar), fItem(item) {}

TzbBarItemLinks::~TzbBarItemLinks() {
  // Clear deletes the taken-out links as well as the listed ones.
  ResetObjectLinks(this);
  fWindow.reset();
  Clear();
}

TzbBarItemLink* TzbBarItemLinks::Add() { return Insert(Count()); }

TzbBarItemLink* TzbBarItemLinks::Insert(int index) {
  // The index is clamped to 0..Count(). A new link starts visible after loading and joins the end
  // of the recent list.
  index = std::clamp(index, 0, Count());
  auto link = std::make_unique<TzbBarItemLink>(*this);
  TzbBarItemLink* raw = link.get();
  raw->LoadedVisible = true;
  fLinks.insert(fLinks.begin() + index, std::move(link));
  LinkCreated(raw);
  Update();
  return raw;
}

void TzbBarItemLinks::LinkCreated(TzbBarItemLink* link) {
  fRecent.push_back(link);
  // OnItemLinkAdd is not called during loading.
  if (!fManager->IsLoading() && fManager->OnItemLinkAdd) fManager->OnItemLinkAdd(*fManager, *link);
}

namespace {

template <class TOwned>
auto FindOwned(TOwned& links, const TzbBarItemLink* link) {
  return std::find_if(links.begin(), links.end(), [link](const auto& l) { return l.get() == link; });
}

}  // namespace

void TzbBarItemLinks::Delete(TzbBarItemLink* link) {
  // A taken-out link is freed quietly: no OnItemLinkDelete, no Update, no relayout. A link found
  // in neither list is ignored.
  const int index = IndexOf(link);
  if (index < 0) {
    // A link taken out while its container's entries stand in its place goes with its item.
    const auto out = FindOwned(fTakenOut, link);
    if (out == fTakenOut.end()) return;
    link->DestroyControl();
    if (TzbBarItem* item = link->fItem) {
      auto& l = item->fLinks;
      l.erase(std::remove(l.begin(), l.end(), link), l.end());
    }
    std::unique_ptr<TzbBarItemLink> owned = std::move(*out);
    fTakenOut.erase(out);
    return;
  }
  if (!fManager->IsDestroying() && fManager->OnItemLinkDelete) fManager->OnItemLinkDelete(*fManager, *link);
  // The link dragged away in customizing leaves its group separator where it was: the next visible
  // link takes over its group start, or gives up its own when the dragged link was the first.
  TzbBarItemLink* takesGroup = nullptr;
  // Example: visible A, B (group), C with B dragged and C not beginning a group: C becomes
  // takesGroup and its stored flag flips to true. When B is first and C begins a group, C's flag
  // flips off.
  if (const TzbBarDragAndDrop* drag = TzbBarDragAndDrop::Current(); drag && drag->Link() == link) {
    const auto it = std::find(fVisible.begin(), fVisible.end(), link);
    if (it != fVisible.end() && it + 1 != fVisible.end()) {
      TzbBarItemLink* next = *(it + 1);
      const bool first = it == fVisible.begin();
      if ((first && next->GetBeginGroup()) || (!first && link->GetBeginGroup() && !next->GetBeginGroup()))
        takesGroup = next;
    }
  }
  link->DestroyControl();
  if (TzbBarItem* item = link->fItem) {
    auto& l = item->fLinks;
    l.erase(std::remove(l.begin(), l.end(), link), l.end());
  }
  fRecent.erase(std::remove(fRecent.begin(), fRecent.end(), link), fRecent.end());
  // The link is freed before the flip, since the flags were read while it was still listed.
  std::unique_ptr<TzbBarItemLink> owned = std::move(fLinks[index]);
  fLinks.erase(fLinks.begin() + index);
  owned.reset();
  if (takesGroup) takesGroup->SetStoredBeginGroup(!takesGroup->StoredBeginGroup());
  // While Clear or Assign deletes, Update and the relayout are skipped and run once by the caller.
  if (fClearing) return;
  Update();
  if (TzbBarWindow* w = BarControl(); w && !fManager->IsDestroying()) w->Recalculate();
}

void TzbBarItemLinks::Clear() {
  // fClearing makes each Delete skip its Update; the views are emptied directly afterwards.
  fClearing = true;
  while (!fTakenOut.empty()) Delete(fTakenOut.back().get());
  while (!fLinks.empty()) Delete(fLinks.back().get());
  fClearing = false;
  fAvailable.clear();
  fVisible.clear();
  fShown.clear();
  fRecent.clear();
}

TzbBarItemLink* TzbBarItemLinks::Items(int index) const {
  // Out-of-range indices give nullptr.
  if (index < 0 || index >= Count()) return nullptr;
  return fLinks[index].get();
}

int TzbBarItemLinks::IndexOf(const TzbBarItemLink* link) const {
  for (int i = 0; i < Count(); ++i)
    if (fLinks[i].get() == link) return i;
  return -1;
}

int TzbBarItemLinks::TakeOut(TzbBarItemLink* link) {
  // Returns the link's position in the recent list so PutBack can restore it: -1 for a link not in
  // this collection, fRecent.size() when it is listed but not recent. The control goes and the
  // link stays owned in fTakenOut.
  const int index = IndexOf(link);
  if (index < 0) return -1;
  link->DestroyControl();
  const auto at = std::find(fRecent.begin(), fRecent.end(), link);
  const int recent = static_cast<int>(at - fRecent.begin());
  if (at != fRecent.end()) fRecent.erase(at);
  fTakenOut.push_back(std::move(fLinks[index]));
  fLinks.erase(fLinks.begin() + index);
  Update();
  return recent;
}

bool TzbBarItemLinks::PutBack(TzbBarItemLink* link, int index, int recentIndex) {
  // False when the link was not taken out; both indices are clamped to the current sizes.
  const auto out = FindOwned(fTakenOut, link);
  if (out == fTakenOut.end()) return false;
  fLinks.insert(fLinks.begin() + std::clamp(index, 0, Count()), std::move(*out));
  fTakenOut.erase(out);
  fRecent.insert(fRecent.begin() + std::clamp(recentIndex, 0, static_cast<int>(fRecent.size())), link);
  Update();
  return true;
}

bool TzbBarItemLinks::IsTakenOut(const TzbBarItemLink* link) const {
  return FindOwned(fTakenOut, link) != fTakenOut.end();
}

void TzbBarItemLinks::Move(int curIndex, int newIndex) {
  // Invalid or equal indices are ignored; newIndex is the position after the link is removed.
  if (curIndex < 0 || curIndex >= Count() || newIndex < 0 || newIndex >= Count() || curIndex == newIndex) return;
  auto link = std::move(fLinks[curIndex]);
  fLinks.erase(fLinks.begin() + curIndex);
  fLinks.insert(fLinks.begin() + newIndex, std::move(link));
  Update();
}

void TzbBarItemLinks::Assign(const TzbBarItemLinks& source) {
  // The system-menu entry of a maximized child window stays first on the menu bar.
  TzbBarItem* systemMenu = nullptr;
  // The system-menu link is deleted with the rest and inserted at 0 again at the end, but only if
  // the manager still holds its item.
  if (!fLinks.empty() && fLinks[0]->fItem && fLinks[0]->fItem->InheritsFrom(TSystemMenuSubItem::kClassName))
    systemMenu = fLinks[0]->fItem;
  // With fAssigning set, each link's SetVisible parks the value; finish applies them in list
  // order.
  fAssigning = true;
  fClearing = true;
  while (!fLinks.empty()) Delete(fLinks.back().get());
  fClearing = false;
  fRecent.clear();
  const auto finish = [&] {
    fAssigning = false;
    for (const auto& l : fLinks) l->ApplyLoadedVisible();
    Update();
    if (systemMenu && fManager->IndexOfItem(systemMenu) >= 0) Insert(0)->SetItem(systemMenu);
  };
  try {
    // Each link is listed and announced before it copies its source, so a throw leaves it in the
    // list; finish still runs before the exception goes on.
    for (const auto& src : source.fLinks) {
      auto link = std::make_unique<TzbBarItemLink>(*this);
      TzbBarItemLink* raw = link.get();
      fLinks.push_back(std::move(link));
      LinkCreated(raw);
      raw->Assign(*src);
    }
  } catch (...) {
    // A link that cannot be taken (a recursive sub-item) leaves the links shown as far as taken.
    finish();
    throw;
  }
  finish();
}

void TzbBarItemLinks::RefreshLists() {
  // In design mode every link with an item is available, visible and shown. fRecentLimit -1 means
  // no filter (shown equals visible); 0 leaves nothing shown.
  fAvailable.clear();
  fVisible.clear();
  fShown.clear();
  const bool designing = fManager->Designing;
  for (const auto& up : fLinks) {
    TzbBarItemLink* l = up.get();
    if (!l->fItem || !(designing || l->fItem->ActualVisible())) continue;
    fAvailable.push_back(l);
    if (!(designing || l->fVisible)) continue;
    fVisible.push_back(l);
    if (designing || fRecentLimit == -1) fShown.push_back(l);
  }
  if (designing || fRecentLimit < 1) return;
  // A positive limit takes the first visible links of the recent list and sorts them back into
  // visible order. Example: visible A, B, C, D, recent C, A, D, B, limit 2: shown A, C.
  for (TzbBarItemLink* l : fRecent) {
    if (static_cast<int>(fShown.size()) >= fRecentLimit) break;
    if (IndexIn(fVisible, l) >= 0) fShown.push_back(l);
  }
  std::sort(fShown.begin(), fShown.end(),
            [&](TzbBarItemLink* a, TzbBarItemLink* b) { return IndexIn(fVisible, a) < IndexIn(fVisible, b); });
}

bool TzbBarItemLinks::RecentItemsActive() const {
  // When the manager does not allow recent items, nothing is filtered.
  if (!fManager->CanUseRecentItems()) return false;
  // A sub-item's menu open inside another menu or bar answers as the collection of that window.
  if (fKind == okSubItem && BarControl())
    if (const TzbBarItemLinks* parent = BarControl()->ParentLinks(); parent && parent != this)
      return parent->RecentItemsActive();
  return UseRecentItems;
}

// Returns how many of the most recent links to show, or -1 to show all. Threshold = lo + (hi - lo)
// * (100 - percents) / 100; the recent list, capped at n, is scanned from its end for the last
// link at or above it. Example: counts 0 to 10, 70 percent: threshold 3.
int TzbBarItemLinks::CalcRecentCount() const {
  if (!RecentItemsActive()) return -1;
  if (fVisible.empty()) return -1;
  int lo = fVisible.front()->UseCount, hi = lo;
  for (TzbBarItemLink* l : fVisible) {
    lo = std::min(lo, l->UseCount);
    hi = std::max(hi, l->UseCount);
  }
  const int threshold = lo + MulDiv(hi - lo, 100 - fManager->MostRecentItemsPercents(), 100);
  const int n = static_cast<int>(fVisible.size());
  int answer = 0;
  for (int i = std::min(n, static_cast<int>(fRecent.size())) - 1; i >= 0; --i) {
    TzbBarItemLink* l = fRecent[i];
    if (&l->Collection() == this && l->UseCount >= threshold) {
      answer = i + 1;
      break;
    }
  }
  return answer == n ? -1 : answer;
}

void TzbBarItemLinks::SetRecentLimit(int count) {
  // Saves one level: RestoreRecentLimit undoes only the last call. Inactive collections get -1.
  fSavedRecentLimit = fRecentLimit;
  fRecentLimit = RecentItemsActive() ? count : -1;
  RefreshLists();
}

void TzbBarItemLinks::RestoreRecentLimit() {
  fRecentLimit = fSavedRecentLimit;
  RefreshLists();
}

void TzbBarItemLinks::MoveInRecentList(TzbBarItemLink* link, int index) {
  // Links not in the recent list are ignored; the index is clamped after the removal.
  const int cur = IndexIn(fRecent, link);
  if (cur < 0) return;
  fRecent.erase(fRecent.begin() + cur);
  index = std::clamp(index, 0, static_cast<int>(fRecent.size()));
  fRecent.insert(fRecent.begin() + index, link);
  RefreshLists();
}

void TzbBarItemLinks::ApplyLoadedState(bool applyVisible) {
  // Going from last to first, most-recently-used links each move to the front, so they end in
  // collection order.
  for (int i = Count() - 1; i >= 0; --i)
    if (fLinks[i]->fItem) fLinks[i]->ResetUsage();
  if (applyVisible)
    for (int i = Count() - 1; i >= 0; --i) fLinks[i]->ApplyLoadedVisible();
  // Loaded positions are placed in ascending order, so each insert lands at its saved index. The
  // checked links take their stored counts, and their loaded index is cleared.
  for (int index = 0; index < Count(); ++index) {
    for (const auto& l : fLinks) {
      if (l->LoadedRecentIndex != index) continue;
      l->UseCount = std::max(0, l->LoadedUseCount);  // a stored count below 0 counts as unused
      MoveInRecentList(l.get(), index);
      l->LoadedRecentIndex = -1;
    }
  }
}

void TzbBarItemLinks::AssignUsage(const TzbBarItemLinks& source) {
  // Copies the flags by position; extra links on either side keep their state.
  std::vector<bool> flags;
  for (const auto& l : source.fLinks) flags.push_back(l->fMostRecentlyUsed);
  AssignUsage(flags);
}

void TzbBarItemLinks::AssignUsage(const std::vector<bool>& mostRecentlyUsed) {
  for (int i = 0; i < Count() && i < static_cast<int>(mostRecentlyUsed.size()); ++i)
    fLinks[i]->fMostRecentlyUsed = mostRecentlyUsed[i];
  ApplyLoadedState(false);
  CompactRecentList();
}

void TzbBarItemLinks::CompactRecentList() {
  // Visible links move ahead of hidden ones, each group keeping its relative order.
  std::stable_partition(fRecent.begin(), fRecent.end(), [&](TzbBarItemLink* l) { return IndexIn(fVisible, l) >= 0; });
  RefreshLists();
}

bool TzbBarItemLinks::IsShortCut(TShortCut shortCut) {
  // Clicks the item found first, and reports whether there was one.
  TzbBarItem* item = FindShortCut(shortCut);
  if (item) item->Click();
  return item != nullptr;
}

TzbBarItem* TzbBarItemLinks::FindShortCut(TShortCut shortCut) const {
  // Shortcut 0 never matches. Disabled items are skipped, and a sub-item's links are searched
  // depth-first before the next link.
  if (shortCut == 0) return nullptr;
  for (TzbBarItemLink* l : fAvailable) {
    TzbBarItem* item = l->fItem;
    if (!item || !item->GetEnabled()) continue;
    if (TzbBarItemLinks* sub = SubItemLinksOf(*item)) {
      if (TzbBarItem* found = sub->FindShortCut(shortCut)) return found;
    } else if (item->CanClicked() && item->ShortCut() == shortCut) {
      return item;
    } else if (TzbBarItemLinks* menu = DropDownLinksOf(*item); menu && menu != this) {
      // the drop-down menu of a split button searches its links
      if (TzbBarItem* found = menu->FindShortCut(shortCut)) return found;
    }
  }
  return nullptr;
}

TzbBarItemLink* TzbBarItemLinks::FindAccelerator(int key, unsigned shift, TzbBarItemLink* startLink) const {
  // Alt is removed, since only the character's own modifiers must match.
  shift &= ~ssAlt;
  if (fKind == okBar && BarControl()) {
    // A bar window walks its selectable links from the one after the start, once round.
    TzbBarItemLink* first = startLink ? NextSelectable(startLink) : FirstSelectable();
    for (TzbBarItemLink* l = first; l;) {
      if (l->fItem && l->fItem->CanUseAccel(*l) && l->IsAccelerator(key, shift)) return l;
      l = NextSelectable(l);
      if (l == first) break;
    }
    return nullptr;
  }
  // Over the visible links: a personalized menu may hide the match (it is then shown first).
  const std::vector<TzbBarItemLink*>& list = fVisible;
  const int n = static_cast<int>(list.size());
  if (n == 0) return nullptr;
  const int start = startLink ? IndexIn(list, startLink) : -1;
  for (int k = 1; k <= n; ++k) {
    // Starts after startLink and wraps, so the start link is checked last; an unknown or null
    // start begins at index 0.
    TzbBarItemLink* l = list[((start < 0 ? -1 : start) + k + n) % n];
    if (l->fItem && l->fItem->CanUseAccel(*l) && l->IsAccelerator(key, shift)) return l;
  }
  return nullptr;
}

int TzbBarItemLinks::GetFitCount() const {
  // Collections without a bar window count every shown link. On a bar the count stops at the first
  // link whose rect is empty or not wholly inside the client area.
  if (fKind != okBar || !BarControl()) return static_cast<int>(fShown.size());
  const TRect client = BarControl()->ClientRect();
  int count = 0;
  for (TzbBarItemLink* l : fShown) {
    if (IsRectEmpty(l->ItemRect)) break;
    TRect common;
    if (!IntersectRect(common, l->ItemRect, client) || !(common == l->ItemRect)) break;
    ++count;
  }
  return count;
}

namespace {
// A link is selectable only while it has a control that allows selection.
bool Selectable(const TzbBarItemLink* l) { return l->Control() && l->Control()->CanSelect(); }
}  // namespace

TzbBarItemLink* TzbBarItemLinks::FirstSelectable() const {
  const int n = GetFitCount();
  for (int i = 0; i < n; ++i)
    if (Selectable(fShown[i])) return fShown[i];
  return nullptr;
}

TzbBarItemLink* TzbBarItemLinks::LastSelectable() const {
  for (int i = GetFitCount() - 1; i >= 0; --i)
    if (Selectable(fShown[i])) return fShown[i];
  return nullptr;
}

// Wraps round the fitted links; an unknown link starts from the first.
TzbBarItemLink* TzbBarItemLinks::NextSelectable(TzbBarItemLink* link) const {
  const int n = GetFitCount();
  if (n == 0) return nullptr;
  const int start = IndexIn(fShown, link);
  for (int k = 1; k <= n; ++k) {
    TzbBarItemLink* l = fShown[((start < 0 ? -1 : start) + k) % n];
    if (Selectable(l)) return l;
  }
  return nullptr;
}

TzbBarItemLink* TzbBarItemLinks::PrevSelectable(TzbBarItemLink* link) const {
  const int n = GetFitCount();
  if (n == 0) return nullptr;
  const int start = IndexIn(fShown, link);
  for (int k = 1; k <= n; ++k) {
    // An unknown link starts from the last; the double modulo keeps the index non-negative.
    TzbBarItemLink* l = fShown[(((start < 0 ? 0 : start) - k) % n + n) % n];
    if (Selectable(l)) return l;
  }
  return nullptr;
}

bool TzbBarItemLinks::ContainsItem(const TzbBarItem& item) const {
  for (const auto& l : fLinks)
    if (l->ContainsItem(item)) return true;
  return false;
}

void TzbBarItemLinks::ClearItemRects() {
  for (const auto& l : fLinks) l->ItemRect = TRect{};
}

void TzbBarItemLinks::CreateBarControl() {
  // The manager's window factory makes the window; without a factory nothing is created. Controls
  // are made only for shown links.
  if (BarControl()) return;
  // A drop-down menu belongs to the manager of the link through which its sub-item is open: a
  // merged child's menu opened from the form's bar takes the form's look.
  TzbBarManager* manager = fManager;
  if (fKind == okSubItem && fItem)
    if (TzbBarItemLink* opener = fItem->CurItemLink()) manager = &opener->Collection().Manager();
  if (!manager->WindowFactory) return;
  fWindow = manager->WindowFactory(*this);
  if (!fWindow) return;
  for (TzbBarItemLink* l : fShown) l->CreateControl();
  fWindow->ControlsCreated();
}

bool TzbBarItemLinks::DestroyControls() {
  // A control being edited ends its editing as it goes (OnExit, OnChange under AlwaysSaveText): a
  // handler may free or add links of this list, or free the list, so the list is searched anew
  // after each control.
  TzxObjectLink* self = AddObjectLink(this);
  for (;;) {
    auto shown = std::find_if(fLinks.begin(), fLinks.end(), [](const auto& l) { return l->Control() != nullptr; });
    if (shown == fLinks.end()) break;
    (*shown)->DestroyControl();
    if (!self->Target) break;
  }
  const bool kept = self->Target != nullptr;
  RemoveObjectLink(self);
  return kept;
}

void TzbBarItemLinks::DestroyBarControl() {
  // The window is released only when the collection survived its controls' removal.
  if (DestroyControls()) fWindow.reset();
}

void TzbBarItemLinks::SetExternalBarControl(TzbBarWindow* window) {
  // Detaching destroys the controls first and returns without touching members if the collection
  // was freed meanwhile.
  if (!window && !DestroyControls()) return;
  fExternalWindow = window;
}

// Marks the designer modified when the collection notifies it, then refreshes the views, tells a
// sub-item's containers that its links changed and calls OnChange.
void TzbBarItemLinks::Update() {
  if (NotifiesDesigner()) fManager->DesignerModified();
  RefreshLists();
  if (fKind == okSubItem && fItem) ContainerLinksChanged(*fItem);
  if (OnChange) OnChange();
}

}  // namespace zyn
