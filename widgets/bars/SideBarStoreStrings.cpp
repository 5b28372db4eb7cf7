/*
 * Keeps the category names of a side-bar store as an ordered list, and the store's items hold an
 * index into it as their category. Each change of order (insert, delete, exchange, move) renumbers
 * every item's category through Renumber, so each item keeps pointing at the same name. A name an
 * item still uses cannot be deleted or cleared away; that raises EzbSideBarError. Outside loading,
 * an emptied list is refilled with "Default", so at least one category remains.
 */
#include "widgets/bars/SideBarStoreStrings.h"

#include "widgets/bars/BarTexts.h"
#include "widgets/bars/SideBarStore.h"
#include "widgets/bars/SideBarStoredItem.h"

#include <utility>

namespace zyn {

// A new list starts with the single name "Default", which is index 0, the category of a new stored
// item.
TStoredSideBarItemsStoreStrings::TStoredSideBarItemsStoreStrings(TzbSideBarStore& store) : fStore(&store) {
  fNames.push_back(kSideBarDefaultCategory);
}

const std::string& TStoredSideBarItemsStoreStrings::operator[](int index) const {
  CheckIndex(index);
  return fNames[static_cast<std::size_t>(index)];
}

// A linear search, so with duplicate names the first index wins; -1 when the name is absent.
int TStoredSideBarItemsStoreStrings::IndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < fNames.size(); ++i)
    if (fNames[i] == name) return static_cast<int>(i);
  return -1;
}

// Duplicates are not checked, and no item needs renumbering because the indices before the new
// name stay the same.
int TStoredSideBarItemsStoreStrings::Add(const std::string& name) {
  fNames.push_back(name);
  return Count() - 1;
}

// index == Count() is allowed and appends. Items at or after index shift up: inserting at 1 turns
// category 1 into 2 and leaves 0 as it is.
void TStoredSideBarItemsStoreStrings::Insert(int index, const std::string& name) {
  if (index < 0 || index > Count()) SideBarListIndexError(index);
  fNames.insert(fNames.begin() + index, name);
  Renumber([](int c, int at, int) { return c >= at ? c + 1 : c; }, index, 0);
}

// Items above the deleted index shift down: deleting 1 of 3 names turns category 2 into 1.
void TStoredSideBarItemsStoreStrings::Delete(int index) {
  CheckIndex(index);
  if (InUse(index)) throw EzbSideBarError(BarText(kSideBarCantDeleteCategory));
  fNames.erase(fNames.begin() + index);
  Renumber([](int c, int at, int) { return c > at ? c - 1 : c; }, index, 0);
  RefillDefault();
}

void TStoredSideBarItemsStoreStrings::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(fNames[static_cast<std::size_t>(index1)], fNames[static_cast<std::size_t>(index2)]);
  // The items' categories swap too: items of category index1 now hold index2 and the other way
  // round, so they follow their names.
  Renumber([](int c, int a, int b) { return c == a ? b : c == b ? a : c; }, index1, index2);
}

void TStoredSideBarItemsStoreStrings::Move(int curIndex, int newIndex) {
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  if (curIndex == newIndex) return;
  std::string name = fNames[static_cast<std::size_t>(curIndex)];
  fNames.erase(fNames.begin() + curIndex);
  fNames.insert(fNames.begin() + newIndex, std::move(name));
  // Moving 1 to 3 turns category 1 into 3, categories 2 and 3 into 1 and 2, and leaves 0 as it is.
  Renumber(
      [](int c, int from, int to) {
        if (c == from) return to;
        if (from < to && c > from && c <= to) return c - 1;
        if (to < from && c >= to && c < from) return c + 1;
        return c;
      },
      curIndex, newIndex);
}

// While the store loads, RefillDefault adds nothing, so the list may stay empty until loading
// ends.
void TStoredSideBarItemsStoreStrings::Clear() {
  if (!fStore->IsLoading() && fStore->Count() > 0) throw EzbSideBarError(BarText(kSideBarCantDeleteCategory));
  fNames.clear();
  RefillDefault();
}

void TStoredSideBarItemsStoreStrings::Assign(const std::vector<std::string>& names) {
  if (names.empty()) {
    Clear();
    return;
  }
  // Only names past the new count must be unused; items in the kept indices keep their index even
  // where the name there changes, so nothing is renumbered.
  for (int i = static_cast<int>(names.size()); i < Count(); ++i)
    if (InUse(i)) throw EzbSideBarError(BarText(kSideBarCantDeleteCategory));
  fNames = names;
}

void TStoredSideBarItemsStoreStrings::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) SideBarListIndexError(index);
}

bool TStoredSideBarItemsStoreStrings::InUse(int index) const {
  for (int i = 0; i < fStore->Count(); ++i)
    if (fStore->GetItem(i)->Category() == index) return true;
  return false;
}

void TStoredSideBarItemsStoreStrings::Renumber(int (*map)(int, int, int), int a, int b) {
  for (int i = 0; i < fStore->Count(); ++i) {
    TzbStoredSideItem* item = fStore->GetItem(i);
    // SetCategoryDirect skips SetCategory's range check, which would reject the new index against
    // the list's count.
    item->SetCategoryDirect(map(item->Category(), a, b));
  }
}

void TStoredSideBarItemsStoreStrings::RefillDefault() {
  if (fNames.empty() && !fStore->IsLoading()) fNames.push_back(kSideBarDefaultCategory);
}

}  // namespace zyn
