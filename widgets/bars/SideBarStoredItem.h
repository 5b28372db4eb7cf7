#pragma once
// A template that side-bar items can follow: caption, hint, pictures, enabled state, a category
// of its store and a click handler of its own. It always belongs to a store.

#include "widgets/bars/SideBarTypes.h"

#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QMenu;

namespace zyn {

class TzbStoredSideItem;

// The tie between a stored item and an action (QAction): the item follows the action's changes,
// runs it when clicked without a handler of its own, and lets go of it when the action goes.
class TzbSideBarItemActionLink {
 public:
  TzbSideBarItemActionLink(TzbStoredSideItem& client, QAction& action);
  ~TzbSideBarItemActionLink();
  TzbSideBarItemActionLink(const TzbSideBarItemActionLink&) = delete;
  TzbSideBarItemActionLink& operator=(const TzbSideBarItemActionLink&) = delete;
  QAction* Action() const { return fAction; }
  // The action's state is taken again (before a side bar opens a group).
  void Update() const;
  void Execute() const;

 private:
  TzbStoredSideItem* fClient;
  QPointer<QAction> fAction;
  QMetaObject::Connection fChanged, fDestroyed;
};

class TzbStoredSideItem {
 public:
  explicit TzbStoredSideItem(TzbSideBarStore& store);
  ~TzbStoredSideItem();
  TzbStoredSideItem(const TzbStoredSideItem&) = delete;
  TzbStoredSideItem& operator=(const TzbStoredSideItem&) = delete;

  TzbSideBarStore& Store() const { return *fStore; }
  void JoinStore(TzbSideBarStore& store) { fStore = &store; }  // by TzbSideBarStore::MoveItemTo
  std::string Name;  // matched without regard to case when a side bar's layout is read back

  const std::string& Caption() const { return fCaption; }
  void SetCaption(const std::string& value);
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool value);
  const std::string& Hint() const { return fHint; }
  void SetHint(const std::string& value);
  int LargeImage() const { return fLargeImage; }
  void SetLargeImage(int value);
  int SmallImage() const { return fSmallImage; }
  void SetSmallImage(int value);
  int Category() const { return fCategory; }
  // Accepts 0 <= value < number of store categories (any value while the store loads).
  void SetCategory(int value);
  void SetCategoryDirect(int value) { fCategory = value; }  // renumbering by the category list
  int Tag = 0;
  QPointer<QMenu> PopupMenu;
  bool AvailableInCustomizeForm = true;

  std::function<void(TzbSideBar&, TzbSideBarItem&)> OnClick;
  // Runs the click for a side-bar item: OnClick when assigned (true: it took the click), else the
  // action is executed (false: the side bar's OnItemClick still fires).
  bool Click(TzbSideBar& sideBar, TzbSideBarItem& item);

  // The action the item follows (nil: none). Setting it takes the action's state; an action that
  // goes clears it.
  QAction* Action() const;
  void SetAction(QAction* action);
  TzbSideBarItemActionLink* ActionLink() const { return fActionLink.get(); }
  // Takes the action's caption (with checkDefaults only while the caption is still "New Item"),
  // enabled state (while enabled), hint (while empty) and large picture (while -1; the action's
  // dynamic property "ImageIndex").
  void ActionChange(QAction& action, bool checkDefaults);

 private:
  void Changed();
  TzbSideBarStore* fStore;
  std::string fCaption;  // a new stored item: the translated "New Item"
  std::string fHint;
  bool fEnabled = true;
  int fLargeImage = -1;
  int fSmallImage = -1;
  int fCategory = 0;
  std::unique_ptr<TzbSideBarItemActionLink> fActionLink;
};

}  // namespace zyn
