/*
 * Keeps the side bar's groups as an owned, ordered list and reports each change to the side bar.
 * Add and Delete call the side bar's GroupAdded, GroupRemoving and GroupRemoved hooks around the
 * change. Every change ends in Update, which calls GroupsUpdated at once or, inside a
 * BeginUpdate/EndUpdate bracket, only marks it pending so that the last EndUpdate sends a single
 * notice. Clear and Assign wrap their work in such a bracket, while the destructor frees the
 * groups with no side-bar hook at all.
 */
#include "widgets/bars/SideBarGroups.h"

#include "widgets/bars/SideBar.h"
#include "widgets/bars/SideBarGroup.h"

namespace zyn {

TzbSideGroups::TzbSideGroups(TzbSideBar& sideBar) : fSideBar(&sideBar) {}

TzbSideGroups::~TzbSideGroups() { DestroyAll(); }

TzbSideGroup* TzbSideGroups::GetItem(int index) const {
  // An index outside 0..Count()-1 goes to SideBarListIndexError before the vector is read.
  if (index < 0 || index >= Count()) SideBarListIndexError(index);
  return fGroups[static_cast<std::size_t>(index)].get();
}

int TzbSideGroups::IndexOf(const TzbSideGroup* group) const {
  for (std::size_t i = 0; i < fGroups.size(); ++i)
    if (fGroups[i].get() == group) return static_cast<int>(i);
  return -1;
}

TzbSideGroup* TzbSideGroups::Add() {
  fGroups.push_back(std::make_unique<TzbSideGroup>(*this));
  TzbSideGroup* group = fGroups.back().get();
  fSideBar->GroupAdded(*group);
  Update();
  return group;
}

void TzbSideGroups::Delete(int index) {
  TzbSideGroup* group = GetItem(index);
  // The group is marked before the side bar hears of it, so IsDestroying answers true for the
  // group all through its removal.
  group->MarkDestroying();
  fSideBar->GroupRemoving(*group);
  // Read while the group is still listed and alive; GroupRemoved gets the answer afterwards.
  const bool wasActive = fSideBar->ActiveGroup() == group;
  // The owner is moved out and the slot erased before the group is freed, so while its destructor
  // runs the list no longer holds it.
  std::unique_ptr<TzbSideGroup> owned = std::move(fGroups[static_cast<std::size_t>(index)]);
  fGroups.erase(fGroups.begin() + index);
  owned.reset();
  fSideBar->GroupRemoved(group, wasActive);
  Update();
}

void TzbSideGroups::Remove(TzbSideGroup* group) {
  const int index = IndexOf(group);
  if (index >= 0) Delete(index);
}

void TzbSideGroups::Clear() {
  BeginUpdate();
  while (!fGroups.empty()) Delete(Count() - 1);
  EndUpdate();
}

void TzbSideGroups::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  // Both indices are checked before anything moves; newIndex is the position after removal, so
  // moving 0 to 2 in [A,B,C] gives [B,C,A].
  GetItem(curIndex);
  GetItem(newIndex);
  std::unique_ptr<TzbSideGroup> group = std::move(fGroups[static_cast<std::size_t>(curIndex)]);
  fGroups.erase(fGroups.begin() + curIndex);
  fGroups.insert(fGroups.begin() + newIndex, std::move(group));
  Update();
}

void TzbSideGroups::Assign(const TzbSideGroups& source) {
  if (&source == this) return;
  BeginUpdate();
  Clear();
  // Add hooks each new group into the side bar before its Assign copies the source group.
  for (const auto& g : source.fGroups) Add()->Assign(*g);
  EndUpdate();
  // The first group added became the open one before it took its visibility: the first visible
  // group opens instead.
  fSideBar->SetActiveGroupIndex(0);
}

void TzbSideGroups::EndUpdate() {
  // An unmatched EndUpdate does nothing; only the call that brings the count to zero notifies, and
  // only if a change came in meanwhile.
  if (fUpdateCount > 0 && --fUpdateCount == 0 && fPending) Update();
}

// Frees the groups from last to first with no side-bar hook, marking each one destroying first.
void TzbSideGroups::DestroyAll() {
  while (!fGroups.empty()) {
    std::unique_ptr<TzbSideGroup> group = std::move(fGroups.back());
    fGroups.pop_back();
    group->MarkDestroying();
    group.reset();
  }
}

void TzbSideGroups::Update() {
  if (fUpdateCount > 0) {
    fPending = true;
    return;
  }
  fPending = false;
  fSideBar->GroupsUpdated();
}

}  // namespace zyn
