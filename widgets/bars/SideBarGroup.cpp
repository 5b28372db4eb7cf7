/*
 * Implements a group's setters. Each stores its value and then asks the owning side bar to
 * relayout or report the caption change. These calls are skipped while the side bar is loading,
 * and for caption and icon type also during Assign. Index and SetIndex go through the collection,
 * which holds the order. Assign copies through the same setters with fAssigning set.
 */
#include "widgets/bars/SideBarGroup.h"

#include "widgets/bars/BarTexts.h"
#include "widgets/bars/SideBar.h"
#include "widgets/bars/SideBarGroups.h"
#include "widgets/bars/SideBarItems.h"

namespace zyn {

TzbSideGroup::TzbSideGroup(TzbSideGroups& collection)
    : fCollection(&collection), fItems(std::make_unique<TzbSideBarItems>(*this)), fCaption(BarText(kSideBarNewGroup)) {}

TzbSideGroup::~TzbSideGroup() {
  fDestroying = true;
  // The items go while Items() still answers: OnDeleteItem handlers read the group's list.
  fItems->DestroyAll();
  fItems.reset();
}

TzbSideBar& TzbSideGroup::SideBar() const { return fCollection->SideBar(); }

int TzbSideGroup::Index() const { return fCollection->IndexOf(this); }

// The collection moves the group from its current position to value.
void TzbSideGroup::SetIndex(int value) { fCollection->Move(Index(), value); }

bool TzbSideGroup::IsActive() const { return SideBar().ActiveGroup() == this; }

void TzbSideGroup::SetCaption(const std::string& value) {
  if (fCaption == value) return;
  fCaption = value;
  TzbSideBar& bar = SideBar();
  // A caption set while loading or while the side bar is being destroyed is stored but not
  // reported.
  if (fAssigning || bar.IsLoading() || bar.IsDestroying()) return;
  bar.GroupCaptionChanged(*this);
}

void TzbSideGroup::SetIconType(TzbSideGroupIconType value) {
  if (fIconType == value) return;
  fIconType = value;
  // Any change of icon type sends the scroll position back to the first item.
  fTopVisibleItem = 0;
  if (fAssigning || SideBar().IsLoading()) return;
  // Only the open group's items are laid out, so a closed group needs no relayout.
  if (IsActive()) SideBar().LayoutChanged();
}

void TzbSideGroup::SetVisible(bool value) {
  if (fVisible == value) return;
  fVisible = value;
  if (!SideBar().IsLoading()) SideBar().LayoutChanged();
}

void TzbSideGroup::SetItems(const TzbSideBarItems& value) {
  // The scroll position restarts at 0 because the new list may be shorter than the old one.
  fTopVisibleItem = 0;
  fItems->Assign(value);
}

void TzbSideGroup::SetTopVisibleItem(int value) {
  // Out-of-range values are ignored; with 5 items, both 5 and -1 leave the position unchanged.
  if (value == fTopVisibleItem || value < 0 || value >= fItems->Count()) return;
  fTopVisibleItem = value;
  if (!SideBar().IsLoading() && IsActive()) SideBar().LayoutChanged();
}

void TzbSideGroup::Assign(const TzbSideGroup& source) {
  // Assigning a group to itself does nothing and leaves fAssigning untouched.
  if (&source == this) return;
  fAssigning = true;
  SetCaption(source.fCaption);
  SetIconType(source.fIconType);
  SetVisible(source.fVisible);
  SetItems(*source.fItems);
  fAssigning = false;
}

}  // namespace zyn
