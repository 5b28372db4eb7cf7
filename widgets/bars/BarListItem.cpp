/*
 * Turns the list's strings into buttons when a menu holding the item is expanded: each entry other
 * than "-" gets one button and one link inserted at the given index, and "-" marks the next link
 * as starting a group. Buttons are made on the first expansion and reused by position afterwards.
 * Each button's Tag holds its entry's index in Items, so a click sets ItemIndex and clicks the
 * list item itself. Data indexes count only real entries, skipping separators.
 */
#include "widgets/bars/BarListItem.h"

#include "widgets/bars/BarManager.h"

#include <algorithm>
#include <cstring>

namespace zyn {

TzbBarListItem::~TzbBarListItem() {
  // The entry buttons of the last expansion go with the list (the manager's own end frees them).
  if (NeedsClear && !fManager->IsDestroying()) ClearItemsData();
  // The handlers capture this list, so they are cleared on buttons that outlive it.
  for (TzbBarButton* b : fEntryButtons) {
    b->OnClick = nullptr;
    b->OnDestroy = nullptr;
  }
}

bool TzbBarListItem::InheritsFrom(const char* c) const {
  return std::strcmp(c, kClassName) == 0 || TCustomzbBarContainerItem::InheritsFrom(c);
}

void TzbBarListItem::SetItems(const std::vector<std::string>& items, const std::vector<void*>& objects) {
  Items = items;
  ItemObjects = objects;
  // Objects beyond the last entry are dropped, so ItemObjects is never longer than Items.
  if (ItemObjects.size() > Items.size()) ItemObjects.resize(Items.size());
  ItemsChanged();
}

void* TzbBarListItem::ItemObject(int index) const {
  return index >= 0 && index < static_cast<int>(std::min(Items.size(), ItemObjects.size())) ? ItemObjects[index]
                                                                                             : nullptr;
}

int TzbBarListItem::IndexOfObject(const void* object) const {
  for (int i = 0; i < static_cast<int>(Items.size()); ++i)
    if (ItemObject(i) == object) return i;
  return -1;
}

void TzbBarListItem::DeleteItem(int index) {
  if (index < 0 || index >= static_cast<int>(Items.size())) return;
  Items.erase(Items.begin() + index);
  if (index < static_cast<int>(ItemObjects.size())) ItemObjects.erase(ItemObjects.begin() + index);
  ItemsChanged();
}

void TzbBarListItem::ItemsChanged() {
  if (!fGettingData) VisibleChanged();
}

// Counts real entries up to ItemIndex: with {"a","-","b"} and ItemIndex 2, n becomes 2 and 1 is
// returned; ItemIndex 1 (the "-") gives 0, the entry before it.
int TzbBarListItem::GetDataIndex() const {
  if (ItemIndex < 0 || ItemIndex >= static_cast<int>(Items.size())) return -1;
  int n = 0;
  for (int i = 0; i <= ItemIndex; ++i)
    if (Items[i] != "-") ++n;
  return n - 1;
}

// The inverse walk: with {"a","-","b"}, n = 1 sets ItemIndex to 2; an n past the last real entry
// leaves -1.
void TzbBarListItem::SetDataIndex(int n) {
  ItemIndex = -1;
  if (n < 0) return;
  for (int i = 0; i < static_cast<int>(Items.size()); ++i) {
    if (Items[i] == "-") continue;
    if (n-- == 0) {
      ItemIndex = i;
      return;
    }
  }
}

std::string TzbBarListItem::NumberPrefix(int n) {
  // n 0..8 gives '1'..'9', then n 9 gives 'A' and 10 gives 'B'.
  const char c = n < 9 ? static_cast<char>('1' + n) : static_cast<char>('A' + (n - 9));
  return std::string("&") + c + " ";
}

void TzbBarListItem::AddListedItemLinks(TzbBarItemLinks& target, int index, TzbBarItemLink* sourceLink,
                                        bool fireEvent) {
  TCustomzbBarContainerItem::AddListedItemLinks(target, index, sourceLink, fireEvent);
  const bool creating = fEntryButtons.empty();
  bool beginGroup = false;
  int n = 0;
  for (int i = 0; i < static_cast<int>(Items.size()); ++i) {
    const std::string& entry = Items[i];
    if (entry == "-") {
      beginGroup = true;
      continue;
    }
    if (creating) {
      TzbBarButton* b = fManager->CreateItem<TzbBarButton>();
      fEntryButtons.push_back(b);
      if (ShowCheck && i == ItemIndex) {
        b->SetButtonStyle(bsChecked);
        b->SetDown(true);
      }
      b->BeginLoading();  // the caption is written without the hint coupling
      b->SetCaption(ShowNumbers ? NumberPrefix(n) + GetDisplayText(entry) : GetDisplayText(entry));
      b->EndLoading();
      // The index counts separators too, so it can be copied straight into ItemIndex on click.
      b->Tag = i;
      b->OnClick = [this](TzbBarItem& button) { EntryClick(button); };
      // A button freed elsewhere removes itself, so fEntryButtons holds only live buttons.
      b->OnDestroy = [this](TzbBarItem& button) {
        fEntryButtons.erase(std::remove(fEntryButtons.begin(), fEntryButtons.end(), &button), fEntryButtons.end());
      };
      b->SetEnabled(GetEnabled());
    }
    // Fewer buttons than real entries means some were freed; the remaining entries get no link.
    if (n >= static_cast<int>(fEntryButtons.size())) break;
    TzbBarItemLink* link = target.Insert(index + n);
    link->SetSourceLink(sourceLink);
    link->SetItem(fEntryButtons[n]);
    // The first link, and any that follows a "-", opens a group.
    if (n == 0 || beginGroup) link->SetStoredBeginGroup(true);
    beginGroup = false;
    ++n;
  }
}

void TzbBarListItem::DeleteListedItemLinks(TzbBarItemLinks& target, int index) {
  for (const std::string& entry : Items) {
    if (entry == "-") continue;
    // Each delete shifts the later links down, so one link per real entry is taken at the same
    // index.
    if (TzbBarItemLink* l = target.Items(index)) target.Delete(l);
  }
}

void TzbBarListItem::ClearItemsData() {
  // Buttons are freed only once the first has no link left; walking a copy, with OnDestroy
  // cleared, keeps the loop from changing the vector it walks.
  if (!fEntryButtons.empty() && fEntryButtons.front()->LinkCount() == 0) {
    const std::vector<TzbBarButton*> buttons = fEntryButtons;
    fEntryButtons.clear();
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
      (*it)->OnDestroy = nullptr;
      fManager->FreeItem(*it);
    }
  }
  TCustomzbBarContainerItem::ClearItemsData();
}

void TzbBarListItem::EntryClick(TzbBarItem& button) {
  ItemIndex = button.Tag;
  DirectClick();
}

void TzbBarListItem::DirectClick() {
  if (CurItemLink() == nullptr) TzbBarItem::DirectClick();
}

}  // namespace zyn
