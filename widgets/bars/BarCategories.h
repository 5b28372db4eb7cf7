#pragma once
// The manager's item categories with their visibility records, and groups that switch the enabled
// and visible state of a set of items and nested groups together.

#include "widgets/bars/BarTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace zyn {

class TzbBarManagerCategories {
 public:
  struct TRecord {
    TzbBarItemVisible ItemsVisible = ivAlways;
    TzbBarItemVisible PendingItemsVisible = ivAlways;
    bool Visible = true;
    bool HasPending = false;
  };

  explicit TzbBarManagerCategories(TzbBarManager& manager) : fManager(&manager) {}

  int Count() const { return static_cast<int>(fNames.size()); }
  const std::string& Strings(int index) const { return fNames.at(index); }
  int IndexOf(const std::string& name) const;
  int Add(const std::string& name);
  void Insert(int index, const std::string& name);
  void Delete(int index);  // frees the category's items and renumbers the later ones
  void Exchange(int index1, int index2);
  void Move(int curIndex, int newIndex);
  void Clear();

  // The items' visibility and the visibility of every category, in order, as a stored form keeps
  // them. Setting them goes category by category through the manager's SetCategoryItemsVisible and
  // SetCategoryVisible (while the form loads only recorded) until the values end; values for
  // categories beyond the list are ignored.
  std::vector<int> ItemsVisibles() const;
  void SetItemsVisibles(const std::vector<int>& values);
  std::vector<bool> Visibles() const;
  void SetVisibles(const std::vector<bool>& values);

  // The record of a category, nil when it has none.
  TRecord* Record(int index);
  const TRecord* Record(int index) const;
  TRecord& EnsureRecord(int index);

 private:
  void RenumberItems(int from, int to);
  TzbBarManager* fManager;
  std::vector<std::string> fNames;
  std::vector<std::unique_ptr<TRecord>> fRecords;
  bool fMoving = false;
};

class TzbBarGroup;

// A member of a group: an item or a group.
struct TzbBarGroupMember {
  TzbBarItem* Item = nullptr;
  TzbBarGroup* Group = nullptr;
};

class TzbBarGroup {
 public:
  explicit TzbBarGroup(TzbBarManager& manager) : fManager(&manager) {}
  // Clears every weak link to this group (AddObjectLink): an editor listing it learns it went.
  ~TzbBarGroup();
  const std::string& Name() const { return fName; }
  // A new name is stored and the customizing dialogs' lists that show it follow.
  void SetName(const std::string& value);
  TzbBarManager& Manager() const { return *fManager; }
  // The manager's AddGroup gives the group its manager.
  void SetManager(TzbBarManager& manager) { fManager = &manager; }

  // A member is an item or a group. Adding a group that is this group or contains it throws.
  void Add(TzbBarItem* item);
  void Add(TzbBarGroup* group);
  void Remove(const void* member);
  int Count() const { return static_cast<int>(fMembers.size()); }
  // The member at the index (an empty member outside 0..Count-1).
  TzbBarGroupMember Items(int index) const;
  // The position of an item or group among the members, -1 when it is none.
  int IndexOf(const void* member) const;
  // Moves the member at curIndex to newIndex (indexes out of range do nothing).
  void Move(int curIndex, int newIndex);
  // The position in the manager's group list; setting it moves the group there.
  int Index() const;
  void SetIndex(int value);
  bool Contains(const TzbBarGroup* group) const;  // at any depth
  bool ContainsMember(const void* member) const;

  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool value);
  TzbBarItemVisible Visible() const { return fVisible; }
  void SetVisible(TzbBarItemVisible value);

 private:
  using TMember = TzbBarGroupMember;
  TzbBarManager* fManager;
  std::string fName;
  std::vector<TMember> fMembers;
  bool fEnabled = true;
  TzbBarItemVisible fVisible = ivAlways;
};

}  // namespace zyn
