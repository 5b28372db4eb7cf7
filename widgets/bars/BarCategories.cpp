/*
 * Keeps the manager's category list as two parallel vectors, names and optional visibility
 * records, and implements groups. Whenever category positions shift through Insert, Delete,
 * Exchange or Move, every item's category number is rewritten first so that each item still points
 * at the same category, and then the change is reported through DesignerModified. Groups hold
 * items and nested groups. Their enabled and visible switches cascade to every member under a
 * redraw lock. The manager's group reordering lives here too.
 */
#include "widgets/bars/BarCategories.h"

#include "widgets/bars/BarCustomizing.h"
#include "widgets/bars/BarItem.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarQuickControl.h"
#include "widgets/bars/PaintUtils.h"

#include <algorithm>
#include <stdexcept>

namespace zyn {

namespace {
// A category number that no real category has, since indexes start at 0. Exchange and Move park
// one category's items here, so renumbering the other categories cannot mix those items in with
// theirs.
constexpr int kParked = -1000;

}  // namespace

// Exact, case-sensitive comparison. The first matching name wins when names repeat.
int TzbBarManagerCategories::IndexOf(const std::string& name) const {
  for (int i = 0; i < Count(); ++i)
    if (fNames[i] == name) return i;
  return -1;
}

// The new category starts with no record; EnsureRecord creates one on demand. The result is the
// new last index.
int TzbBarManagerCategories::Add(const std::string& name) {
  fNames.push_back(name);
  fRecords.push_back(nullptr);
  fManager->DesignerModified();
  return Count() - 1;
}

// Rewrites only the items whose category equals from, and uses SetCategoryDirect to do it. Several
// calls in a row must be ordered so that a target number is never still held by items that have
// not yet moved.
void TzbBarManagerCategories::RenumberItems(int from, int to) {
  for (int i = 0; i < fManager->GetItemCount(); ++i) {
    TzbBarItem* item = fManager->GetItem(i);
    if (item->Category() == from) item->SetCategoryDirect(to);
  }
}

// index may equal Count(), which appends. Any other out-of-range index is ignored without a
// change.
void TzbBarManagerCategories::Insert(int index, const std::string& name) {
  if (index < 0 || index > Count()) return;
  // Shifts from the top down. With 3 categories and index 1, category 2 becomes 3 and then 1
  // becomes 2. Going bottom up would turn 1 into 2 and then carry those items on to 3 together
  // with category 2's own.
  if (!fMoving)
    for (int c = Count() - 1; c >= index; --c) RenumberItems(c, c + 1);
  fNames.insert(fNames.begin() + index, name);
  fRecords.insert(fRecords.begin() + index, nullptr);
  fManager->DesignerModified();
}

void TzbBarManagerCategories::Delete(int index) {
  if (index >= 0 && index < Count()) {
    if (!fMoving) {
      std::vector<TzbBarItem*> items;
      fManager->GetItemsByCategory(index, items);
      for (TzbBarItem* item : items) fManager->FreeItem(item);
      // Runs upward, so each step lands on a number that is already empty. Deleting 1 of 4 turns 2
      // into 1, then 3 into 2. The deleted category's own items were freed just before.
      for (int c = index + 1; c < Count(); ++c) RenumberItems(c, c - 1);
    }
    fNames.erase(fNames.begin() + index);
    fRecords.erase(fRecords.begin() + index);
    fManager->DesignerModified();
  }
  // Runs even for an out-of-range index. A list left empty, outside a Move, gets a "Default"
  // category, so at least one category remains.
  if (!fMoving && fNames.empty()) Add("Default");
}

void TzbBarManagerCategories::Exchange(int index1, int index2) {
  if (index1 < 0 || index1 >= Count() || index2 < 0 || index2 >= Count()) return;
  // Items of index1 are parked, index2's items take index1, and the parked items take index2. The
  // names and records are then swapped, so each record stays with its name.
  RenumberItems(index1, kParked);
  RenumberItems(index2, index1);
  RenumberItems(kParked, index2);
  std::swap(fNames[index1], fNames[index2]);
  std::swap(fRecords[index1], fRecords[index2]);
  fManager->DesignerModified();
}

void TzbBarManagerCategories::Move(int curIndex, int newIndex) {
  if (curIndex < 0 || curIndex >= Count() || newIndex < 0 || newIndex >= Count() || curIndex == newIndex) return;
  RenumberItems(curIndex, kParked);
  // Example with curIndex 1 and newIndex 3: items of 1 are parked, 2 becomes 1, 3 becomes 2, and
  // the parked items become 3. The vectors below follow the same erase-and-insert order.
  if (curIndex < newIndex)
    for (int c = curIndex + 1; c <= newIndex; ++c) RenumberItems(c, c - 1);
  else
    for (int c = curIndex - 1; c >= newIndex; --c) RenumberItems(c, c + 1);
  RenumberItems(kParked, newIndex);
  fMoving = true;
  std::string name = fNames[curIndex];
  // The record's ownership travels with its name; the erased slot is left empty before it is
  // removed.
  std::unique_ptr<TRecord> record = std::move(fRecords[curIndex]);
  fNames.erase(fNames.begin() + curIndex);
  fRecords.erase(fRecords.begin() + curIndex);
  fNames.insert(fNames.begin() + newIndex, name);
  fRecords.insert(fRecords.begin() + newIndex, std::move(record));
  fMoving = false;
  fManager->DesignerModified();
}

// Unlike Delete, this frees no items, renumbers nothing and adds no "Default" category.
void TzbBarManagerCategories::Clear() {
  fRecords.clear();
  fNames.clear();
  fManager->DesignerModified();
}

std::vector<int> TzbBarManagerCategories::ItemsVisibles() const {
  std::vector<int> values;
  for (int i = 0; i < Count(); ++i) values.push_back(fManager->GetCategoryItemsVisible(i));
  return values;
}

void TzbBarManagerCategories::SetItemsVisibles(const std::vector<int>& values) {
  for (int i = 0; i < Count() && i < static_cast<int>(values.size()); ++i)
    if (values[i] >= ivNever && values[i] <= ivAlways)
      fManager->SetCategoryItemsVisible(i, static_cast<TzbBarItemVisible>(values[i]));
}

std::vector<bool> TzbBarManagerCategories::Visibles() const {
  std::vector<bool> values;
  for (int i = 0; i < Count(); ++i) values.push_back(fManager->GetCategoryVisible(i));
  return values;
}

void TzbBarManagerCategories::SetVisibles(const std::vector<bool>& values) {
  for (int i = 0; i < Count() && i < static_cast<int>(values.size()); ++i) fManager->SetCategoryVisible(i, values[i]);
}

TzbBarManagerCategories::TRecord* TzbBarManagerCategories::Record(int index) {
  if (index < 0 || index >= Count()) return nullptr;
  return fRecords[index].get();
}

const TzbBarManagerCategories::TRecord* TzbBarManagerCategories::Record(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return fRecords[index].get();
}

// at() throws for an index out of range. A category without a record gets a default one here:
// ivAlways and visible.
TzbBarManagerCategories::TRecord& TzbBarManagerCategories::EnsureRecord(int index) {
  if (!fRecords.at(index)) fRecords[index] = std::make_unique<TRecord>();
  return *fRecords[index];
}

// ---------------------------------------------------------------- TzbBarGroup

TzbBarGroup::~TzbBarGroup() { ResetObjectLinks(this); }

void TzbBarGroup::SetName(const std::string& value) {
  if (value == fName) return;
  fName = value;
  fManager->DesignerModified();
  NotifyCustomizingGroupRenamed(*this);
}

void TzbBarGroup::Add(TzbBarItem* item) {
  // A null member or a member already present is ignored, so a member is listed at most once.
  if (!item || ContainsMember(item)) return;
  fMembers.push_back({item, nullptr});
}

void TzbBarGroup::Add(TzbBarGroup* group) {
  if (!group || ContainsMember(group)) return;
  // Contains searches nested groups at any depth. If B already holds A, then A.Add(B) throws
  // before anything is added.
  if (group == this || group->Contains(this)) throw std::runtime_error("You cannot create recursive groups");
  fMembers.push_back({nullptr, group});
}

// Removes every entry whose item or group pointer matches.
void TzbBarGroup::Remove(const void* member) {
  fMembers.erase(std::remove_if(fMembers.begin(), fMembers.end(),
                                [&](const TMember& m) { return m.Item == member || m.Group == member; }),
                 fMembers.end());
}

TzbBarGroupMember TzbBarGroup::Items(int index) const {
  if (index < 0 || index >= Count()) return {};
  return fMembers[index];
}

int TzbBarGroup::IndexOf(const void* member) const {
  for (int i = 0; i < Count(); ++i)
    if (fMembers[i].Item == member || fMembers[i].Group == member) return i;
  return -1;
}

void TzbBarGroup::Move(int curIndex, int newIndex) {
  if (curIndex < 0 || curIndex >= Count() || newIndex < 0 || newIndex >= Count() || curIndex == newIndex) return;
  // The member is copied before the erase; newIndex then counts positions in the shortened list.
  const TMember moved = fMembers[curIndex];
  fMembers.erase(fMembers.begin() + curIndex);
  fMembers.insert(fMembers.begin() + newIndex, moved);
}

int TzbBarGroup::Index() const { return fManager->IndexOfGroup(this); }

void TzbBarGroup::SetIndex(int value) { fManager->MoveGroup(Index(), value); }

int TzbBarManager::IndexOfGroup(const TzbBarGroup* group) const {
  for (int i = 0; i < GetGroupCount(); ++i)
    if (fGroups[i].get() == group) return i;
  return -1;
}

void TzbBarManager::MoveGroup(int curIndex, int newIndex) {
  const int count = GetGroupCount();
  if (curIndex < 0 || curIndex >= count || newIndex < 0 || newIndex >= count || curIndex == newIndex) return;
  // The group's ownership moves within the manager's list; its pointer, as held by other groups,
  // stays the same.
  std::unique_ptr<TzbBarGroup> moved = std::move(fGroups[curIndex]);
  fGroups.erase(fGroups.begin() + curIndex);
  fGroups.insert(fGroups.begin() + newIndex, std::move(moved));
  DesignerModified();
}

bool TzbBarGroup::ContainsMember(const void* member) const {
  for (const TMember& m : fMembers)
    if (m.Item == member || m.Group == member) return true;
  return false;
}

bool TzbBarGroup::Contains(const TzbBarGroup* group) const {
  for (const TMember& m : fMembers)
    if (m.Group && (m.Group == group || m.Group->Contains(group))) return true;
  return false;
}

void TzbBarGroup::SetEnabled(bool value) {
  // The value is stored before the cascade, so a nested group that is reached twice ends in the
  // same state.
  fEnabled = value;
  // An open quick-customization window must not be built anew under it.
  const bool lockRedraw = !TzbBarQuickControl::Current() && !fManager->IsLoading() && !fManager->IsDestroying();
  TzbBarLockScope lock(*fManager, lockRedraw);
  for (const TMember& m : fMembers) {
    if (m.Item) m.Item->SetEnabled(value);
    if (m.Group) m.Group->SetEnabled(value);
  }
}

void TzbBarGroup::SetVisible(TzbBarItemVisible value) {
  fVisible = value;
  // Unlike SetEnabled, this locks whether or not a quick-customization window is open; loading and
  // destroying still skip the lock.
  TzbBarLockScope lock(*fManager, !fManager->IsLoading() && !fManager->IsDestroying());
  for (const TMember& m : fMembers) {
    if (m.Item) m.Item->SetVisible(value);
    if (m.Group) m.Group->SetVisible(value);
  }
}

}  // namespace zyn
