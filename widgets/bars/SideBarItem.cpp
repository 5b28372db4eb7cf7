/*
 * A side-bar item holds its caption, hint, images, enabled state, Tag and CustomData, and can be
 * bound to a stored item of the side bar's store. While FollowsStored() is true the getters answer
 * the stored item's values. The setters always write the item's own fields and clear fIsDefault
 * when the new value differs from the stored one. Group, side bar and index come through the
 * owning item collection. The setters ask for a relayout or repaint only when the item is shown,
 * and MakeVisible scrolls the open group until the item fits.
 */
#include "widgets/bars/SideBarItem.h"

#include "widgets/bars/PaintUtils.h"
#include "widgets/bars/SideBar.h"
#include "widgets/bars/SideBarGroup.h"
#include "widgets/bars/SideBarItems.h"
#include "widgets/bars/SideBarStore.h"
#include "widgets/bars/SideBarStoredItem.h"
#include "widgets/bars/SideBarViewInfo.h"

namespace zyn {

TzbSideBarItem::TzbSideBarItem(TzbSideBarItems& collection) : fCollection(&collection) {}

// The weak links to the item (AddObjectLink) answer nil from now on.
TzbSideBarItem::~TzbSideBarItem() { ResetObjectLinks(this); }

TzbSideGroup& TzbSideBarItem::Group() const { return fCollection->Group(); }

TzbSideBar& TzbSideBarItem::SideBar() const { return fCollection->SideBar(); }

int TzbSideBarItem::Index() const { return fCollection->IndexOf(this); }

void TzbSideBarItem::SetIndex(int value) { fCollection->Move(Index(), value); }

std::string TzbSideBarItem::Caption() const { return FollowsStored() ? fStoredItem->Caption() : fCaption; }

void TzbSideBarItem::SetCaption(const std::string& value) {
  if (fCaption == value) return;
  fCaption = value;
  // A caption other than the stored item's ends the default state; an equal one leaves the flag as
  // it was.
  if (fStoredItem && fStoredItem->Caption() != value) fIsDefault = false;
  RelayoutWhenLaidOut();
}

std::string TzbSideBarItem::Hint() const { return FollowsStored() ? fStoredItem->Hint() : fHint; }

void TzbSideBarItem::SetHint(const std::string& value) {
  if (fHint == value) return;
  fHint = value;
  if (fStoredItem && fStoredItem->Hint() != value) fIsDefault = false;
}

int TzbSideBarItem::LargeImage() const { return FollowsStored() ? fStoredItem->LargeImage() : fLargeImage; }

void TzbSideBarItem::SetLargeImage(int value) {
  if (fLargeImage == value) return;
  fLargeImage = value;
  if (fStoredItem && fStoredItem->LargeImage() != value) fIsDefault = false;
  // A change in a group that is not active asks for no repaint.
  if (Group().IsActive()) SideBar().Repaint();
}

int TzbSideBarItem::SmallImage() const { return FollowsStored() ? fStoredItem->SmallImage() : fSmallImage; }

void TzbSideBarItem::SetSmallImage(int value) {
  if (fSmallImage == value) return;
  fSmallImage = value;
  if (fStoredItem && fStoredItem->SmallImage() != value) fIsDefault = false;
  if (Group().IsActive()) SideBar().Repaint();
}

bool TzbSideBarItem::GetEnabled() const { return FollowsStored() ? fStoredItem->Enabled() : fEnabled; }

void TzbSideBarItem::SetEnabled(bool value) {
  if (fEnabled == value) return;
  fEnabled = value;
  if (fStoredItem && fStoredItem->Enabled() != value) fIsDefault = false;
  if (SideBar().IsItemLaidOut(this)) SideBar().Repaint();
}

void TzbSideBarItem::SetIsDefault(bool value) {
  fIsDefault = value;
  // Setting false, or setting true with no stored item, only stores the flag.
  if (!value || !fStoredItem) return;
  // Each setter below can clear fIsDefault while the values still differ, so the flag is set true
  // again after all five copies.
  TzbStoredSideItem* s = fStoredItem;
  SetCaption(s->Caption());
  SetHint(s->Hint());
  SetEnabled(s->Enabled());
  SetLargeImage(s->LargeImage());
  SetSmallImage(s->SmallImage());
  fIsDefault = true;
}

void TzbSideBarItem::SetStoredItem(TzbStoredSideItem* value) {
  if (fStoredItem == value) return;
  fStoredItem = value;
  // While the side bar loads, binding only records the stored item and leaves the item's loaded
  // values alone.
  if (!value || SideBar().IsLoading()) return;
  // Hint and Enabled are not copied here.
  fCaption = value->Caption();
  fSmallImage = value->SmallImage();
  fLargeImage = value->LargeImage();
  Tag = value->Tag;
  fIsDefault = true;
  SideBar().LayoutChanged();
}

bool TzbSideBarItem::IsFullyVisible() const {
  const TzbSideItemViewInfo* info = SideBar().ViewInfo().FindItem(this);
  return info && SideBar().ViewInfo().IsFullyVisible(*info);
}

// Returns true only when the item's group is active and the item is already fully visible; in the
// active group it otherwise scrolls and returns false.
bool TzbSideBarItem::MakeVisible() {
  TzbSideBar& bar = SideBar();
  TzbSideGroup& group = Group();
  const bool active = bar.ActiveGroup() == &group;
  const bool result = active && IsFullyVisible();
  if (result || !active) return result;
  TzbSideBarViewInfo& vi = bar.ViewInfo();
  const int index = Index();
  int top = group.TopVisibleItem();
  // With no laid-out items the group scrolls to its first item.
  if (vi.Items().empty()) {
    top = 0;
  } else if (index < vi.Items().front()->Item->Index()) {
    top = index;
  } else {
    // Below the view, each later top is tried until a layout shows the item fully, stopping at the
    // last item: with top 2 and the item fitting once top is 4, top ends at 4.
    const int last = group.Items().Count() - 1;
    const int saved = group.TopVisibleItem();
    while (top < last) {
      ++top;
      // Each trial is laid out without notifying; the saved top is put back and laid out again
      // before SetTopVisibleItem applies the chosen top.
      group.SetTopVisibleItemDirect(top);
      vi.Calculate();
      if (IsFullyVisible()) break;
    }
    group.SetTopVisibleItemDirect(saved);
    vi.Calculate();
  }
  group.SetTopVisibleItem(top);
  return result;
}

void TzbSideBarItem::Assign(const TzbSideBarItem& source) {
  // A stored item of another store is not taken: that store would not free this copy with it. The
  // copy keeps the values the source shows.
  TzbStoredSideItem* stored = source.fStoredItem;
  if (stored && SideBar().Store() != &stored->Store()) stored = nullptr;
  fStoredItem = stored;
  // Values come through the source's getters, so a source that follows its stored item gives the
  // stored values.
  fHint = source.Hint();
  fIsDefault = source.fIsDefault;
  fCaption = source.Caption();
  Tag = source.Tag;
  CustomData = source.CustomData;
  fLargeImage = source.LargeImage();
  fSmallImage = source.SmallImage();
  fEnabled = source.GetEnabled();
}

void TzbSideBarItem::RelayoutWhenLaidOut() {
  if (SideBar().IsItemLaidOut(this)) SideBar().LayoutChanged();
}

}  // namespace zyn
