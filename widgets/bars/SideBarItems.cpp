/*
 * The ordered, owned list of one group's items, and the path by which an item leaves it. Delete
 * records the item in fRemoving while the side bar's ItemRemoving runs, so a handler that removes
 * the same item again, or clears the list, steps over it. After the handler the item is looked up
 * again by pointer, since other items may have gone. Changes end in Update, which calls the side
 * bar's ItemsUpdated unless an update bracket is open or the side bar or the group is being
 * destroyed.
 */
#include "widgets/bars/SideBarItems.h"

#include "widgets/bars/SideBar.h"
#include "widgets/bars/SideBarGroup.h"
#include "widgets/bars/SideBarItem.h"

#include <algorithm>

namespace zyn {

TzbSideBarItems::TzbSideBarItems(TzbSideGroup& group) : fGroup(&group) {}

TzbSideBarItems::~TzbSideBarItems() { DestroyAll(); }

void TzbSideBarItems::DestroyAll() {
  // The count is set, not raised, and no EndUpdate follows, so every Update during destruction
  // stays silent.
  fUpdateCount = 1;
  DeleteAll();
}

bool TzbSideBarItems::IsRemoving(const TzbSideBarItem* item) const {
  return std::find(fRemoving.begin(), fRemoving.end(), item) != fRemoving.end();
}

void TzbSideBarItems::DeleteAll() {
  for (;;) {
    int index = Count() - 1;
    while (index >= 0 && IsRemoving(fItems[static_cast<std::size_t>(index)].get())) --index;
    if (index < 0) return;
    Delete(index);
  }
}

TzbSideBar& TzbSideBarItems::SideBar() const { return fGroup->SideBar(); }

TzbSideBarItem* TzbSideBarItems::GetItem(int index) const {
  if (index < 0 || index >= Count()) SideBarListIndexError(index);
  return fItems[static_cast<std::size_t>(index)].get();
}

int TzbSideBarItems::IndexOf(const TzbSideBarItem* item) const {
  for (std::size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i].get() == item) return static_cast<int>(i);
  return -1;
}

TzbSideBarItem* TzbSideBarItems::Add() { return Insert(Count()); }

TzbSideBarItem* TzbSideBarItems::Insert(int index) {
  // Index Count() is accepted and appends, which is what Add uses.
  if (index < 0 || index > Count()) SideBarListIndexError(index);
  auto item = std::make_unique<TzbSideBarItem>(*this);
  TzbSideBarItem* raw = item.get();
  fItems.insert(fItems.begin() + index, std::move(item));
  Update();
  return raw;
}

// No range check: callers pass an index they have just checked or looked up.
std::unique_ptr<TzbSideBarItem> TzbSideBarItems::Take(int index) {
  auto it = fItems.begin() + index;
  std::unique_ptr<TzbSideBarItem> item = std::move(*it);
  fItems.erase(it);
  return item;
}

void TzbSideBarItems::Delete(int index) {
  TzbSideBarItem* item = GetItem(index);
  // An item whose OnDeleteItem removes it again goes once, by the removal under way.
  if (IsRemoving(item)) return;
  TzbSideBar& bar = SideBar();
  fRemoving.push_back(item);
  bar.ItemRemoving(*item);
  // std::erase drops every entry equal to the item.
  std::erase(fRemoving, item);
  // The items of a group that ends are not laid out one by one: the group's removal lays out once.
  const bool laidOut = !bar.IsDestroying() && !fGroup->IsDestroying() && bar.IsItemLaidOut(item);
  const int now = IndexOf(item);  // the handler may have removed other items
  // The handler already removed this item, so there is nothing left to free.
  if (now < 0) return;
  std::unique_ptr<TzbSideBarItem> owned = Take(now);
  owned.reset();
  bar.ItemRemoved(item, laidOut);
  Update();
}

void TzbSideBarItems::Remove(TzbSideBarItem* item) {
  const int index = IndexOf(item);
  if (index >= 0) Delete(index);
}

void TzbSideBarItems::Clear() {
  BeginUpdate();
  DeleteAll();
  EndUpdate();
}

void TzbSideBarItems::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  // Both indices are checked first; newIndex is the position after the item is taken out.
  GetItem(curIndex);
  GetItem(newIndex);
  std::unique_ptr<TzbSideBarItem> item = Take(curIndex);
  fItems.insert(fItems.begin() + newIndex, std::move(item));
  Update();
}

void TzbSideBarItems::Assign(const TzbSideBarItems& source) {
  if (&source == this) return;
  BeginUpdate();
  Clear();
  // Add links each copy to this collection before Assign copies the source item's values.
  for (const auto& s : source.fItems) Add()->Assign(*s);
  EndUpdate();
}

void TzbSideBarItems::EndUpdate() {
  // The count reaching zero always calls Update, whether or not anything changed in the bracket.
  if (fUpdateCount > 0 && --fUpdateCount == 0) Update();
}

void TzbSideBarItems::Update() {
  if (fUpdateCount > 0) return;
  TzbSideBar& bar = SideBar();
  // No notice while the side bar or the group is being destroyed.
  if (bar.IsDestroying() || fGroup->IsDestroying()) return;
  bar.ItemsUpdated(*fGroup);
}

}  // namespace zyn
