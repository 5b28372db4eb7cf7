/*
 * A side-bar widget that shows groups of items, with one group open at a time, and laid out and
 * painted by a painter made for the current paint style. Mouse and drag events move the hot,
 * pressed, focused and selected state, open groups, scroll the open group, click items, and carry
 * items between side bars. The widget also runs in-place caption edits and item hints. The group
 * and item collections report their changes through the notification methods at the end, which
 * keep the side bar's item and group pointers current. Any user handler may free the side bar or
 * an item, so each call to one is guarded by a QPointer or a TWeakItem. LayoutChanged invalidates
 * the painter's view info and recalculates it unless loading; every paint goes through fFrame, the
 * picture that the group-change animation starts from.
 */
#include "widgets/bars/SideBar.h"

#include "platform/QtText.h"
#include "widgets/bars/PaintUtils.h"
#include "widgets/bars/SideBarAnimation.h"
#include "widgets/bars/SideBarDragObject.h"
#include "widgets/bars/SideBarGroup.h"
#include "widgets/bars/SideBarGroups.h"
#include "widgets/bars/SideBarImageList.h"
#include "widgets/bars/SideBarItem.h"
#include "widgets/bars/SideBarItems.h"
#include "widgets/bars/SideBarPainter.h"
#include "widgets/bars/SideBarSettings.h"
#include "widgets/bars/SideBarStore.h"
#include "widgets/bars/SideBarStoredItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace zyn {

namespace {
// Milliseconds a shown hint stays up: the hint timer's interval, restarted by each new hint, after
// which HideHint runs.
constexpr int kHintTimeout = 3000;

// A weak link to an item that a user's handler may free: taken before the handler runs, it
// answers nil afterwards when the item went. (The side bar itself is watched by a QPointer.)
class TWeakItem {
 public:
  // A null item takes no link, so Get answers null for it from the start.
  explicit TWeakItem(TzbSideBarItem* item) : fItem(item), fLink(item ? AddObjectLink(item) : nullptr) {}
  ~TWeakItem() {
    if (fLink) RemoveObjectLink(fLink);
  }
  // Copies are forbidden because two destructors would each remove the same link.
  TWeakItem(const TWeakItem&) = delete;
  TWeakItem& operator=(const TWeakItem&) = delete;
  // fItem is only handed back, never read, so it stays harmless once the item is freed; the link's
  // target decides whether it is handed back at all.
  TzbSideBarItem* Get() const { return fLink && fLink->Target ? fItem : nullptr; }

 private:
  TzbSideBarItem* fItem;
  TzxObjectLink* fLink;
};
}  // namespace

// The timers are children of the widget and are deleted with it. Mouse tracking feeds the hot
// group and hot item without a pressed button. The widget is marked opaque because paintEvent
// covers every pixel from fFrame or the animation frame.
TzbSideBar::TzbSideBar(QWidget* parent)
    : QWidget(parent),
      fBackground(std::make_unique<TzbSideBarBackGround>()),
      fGroups(std::make_unique<TzbSideGroups>(*this)) {
  fBackground->OnChange = [this] { LayoutChanged(); };
  fGroupFont.Font = font();
  fGroupFont.Color = clWindowText;
  fItemFont.Font = font();
  fItemFont.Color = clWindow;
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  fScrollTimer = new QTimer(this);
  fScrollTimer->setInterval(fScrollDelay);
  QObject::connect(fScrollTimer, &QTimer::timeout, this, [this] { ScrollTimerTick(); });
  fHintTimer = new QTimer(this);
  fHintTimer->setInterval(kHintTimeout);
  QObject::connect(fHintTimer, &QTimer::timeout, this, [this] { HideHint(); });
  fAnimationTimer = new QTimer(this);
  // An interval of 0 runs the next animation step each time the event loop is idle, so the pace
  // comes from the animation clock rather than the timer.
  fAnimationTimer->setInterval(0);
  QObject::connect(fAnimationTimer, &QTimer::timeout, this, [this] { GroupAnimationStep(); });
}

// The timers stop first so that no tick reaches a half-torn-down widget. The settings are saved
// while the groups still exist. fDestroying then turns LayoutChanged and Repaint into no-ops, and
// it makes the removal notifications skip their handlers and focus changes.
TzbSideBar::~TzbSideBar() {
  fScrollTimer->stop();
  fHintTimer->stop();
  fAnimationTimer->stop();
  if (StoreInRegistry && !RegistryPath.empty()) SaveToRegistry(RegistryPath);
  fDestroying = true;
  // With fEditor null, EndEdit does nothing during the group teardown below; the line edit is a
  // child widget and goes with the side bar.
  fEditor = nullptr;
  fEditGroup = nullptr;
  fEditItem = nullptr;
  if (fHintFilterInstalled) qApp->removeEventFilter(this);
  // Detaching removes the change links, so the image lists no longer call back into this side bar;
  // the LayoutChanged inside AttachImages does nothing now.
  AttachImages(fLargeImages, fLargeLink, nullptr);
  AttachImages(fSmallImages, fSmallLink, nullptr);
  if (fStore) fStore->RemoveSideBar(this);
  fActiveGroup = fPrevActiveGroup = fHotGroup = nullptr;
  // The groups go while Groups() still answers: OnDeleteItem handlers read the side bar's groups.
  fGroups->DestroyAll();
  fGroups.reset();
  fPainter.reset();
}

// --- properties ---

void TzbSideBar::SetBkPicture(const QImage& value) {
  // No equality test on the picture: each assignment repaints, without a relayout.
  fBkPicture = value;
  Repaint();
}

void TzbSideBar::SetColor(TColor value) {
  if (fColor == value) return;
  fColor = value;
  Repaint();
}

void TzbSideBar::SetCanSelected(bool value) {
  if (fCanSelected == value) return;
  // The selection is cleared under the old setting: turning selection off first sends the clearing
  // to OnChangeSelectedItem, while turning it on finds SelectItem answering at once. The flag
  // stays unchanged if that handler freed the side bar.
  if (!SelectItem(nullptr)) return;
  fCanSelected = value;
}

void TzbSideBar::SetGroupFont(const TFont& value) {
  fGroupFont = value;
  LayoutChanged();
}

void TzbSideBar::SetItemFont(const TFont& value) {
  fItemFont = value;
  LayoutChanged();
}

void TzbSideBar::SetGroupHeightOffSet(int value) {
  // Only 0 to 9 are taken; other values are ignored without notice.
  if (value < 0 || value > 9 || value == fGroupHeightOffSet) return;
  fGroupHeightOffSet = value;
  LayoutChanged();
}

// slot is fLargeImages or fSmallImages, so both callbacks reach a member of this side bar. The
// first callback relayouts on a change of the list; the second empties the slot when the list
// goes. Without an attached list, link is 0.
void TzbSideBar::AttachImages(TzbSideBarImageList*& slot, int& link, TzbSideBarImageList* value) {
  if (slot == value) return;
  if (slot) slot->RemoveChangeLink(link);
  slot = value;
  link = 0;
  if (value) {
    link = value->AddChangeLink([this] { LayoutChanged(); },
                                [this, &slot] {
                                  slot = nullptr;
                                  LayoutChanged();
                                });
  }
  LayoutChanged();
}

void TzbSideBar::SetLargeImages(TzbSideBarImageList* value) { AttachImages(fLargeImages, fLargeLink, value); }

void TzbSideBar::SetSmallImages(TzbSideBarImageList* value) { AttachImages(fSmallImages, fSmallLink, value); }

// An image list set on the side bar wins; otherwise the store's list is used, and null is returned
// when there is no store.
TzbSideBarImageList* TzbSideBar::GetLargeImages() const {
  return fLargeImages ? fLargeImages : (fStore ? fStore->LargeImages() : nullptr);
}

TzbSideBarImageList* TzbSideBar::GetSmallImages() const {
  return fSmallImages ? fSmallImages : (fStore ? fStore->SmallImages() : nullptr);
}

// The painter is dropped so that the next Painter() call builds one for the new style. Any border
// other than none is reset, which relayouts; otherwise the side bar only repaints.
void TzbSideBar::SetPaintStyle(TzbsbPaintStyle value) {
  if (fPaintStyle == value) return;
  fPaintStyle = value;
  fPainter.reset();
  if (fBorderStyle != bbsNone)
    SetBorderStyle(bbsNone);
  else
    Repaint();
}

void TzbSideBar::SetScrollDelay(int value) {
  // Non-positive delays are ignored; the running timer's interval follows at once.
  if (value <= 0) return;
  fScrollDelay = value;
  fScrollTimer->setInterval(value);
}

void TzbSideBar::SetSpaceHeight(int value) {
  // Values up to 4 are refused.
  if (value <= 4 || value == fSpaceHeight) return;
  fSpaceHeight = value;
  LayoutChanged();
}

void TzbSideBar::SetStore(TzbSideBarStore* value) {
  if (fStore == value) return;
  // While loading, the store and the groups arrive together (Assign sets the store before the
  // groups), so the groups are kept then; otherwise they are cleared because they belong to the
  // old store.
  if (!fLoading) fGroups->Clear();
  fActiveGroup = nullptr;
  fHotGroup = nullptr;
  if (fStore) fStore->RemoveSideBar(this);
  fStore = value;
  if (fStore) fStore->AddSideBar(this);
  LayoutChanged();
}

// Called when the store goes away: the pointer is dropped without RemoveSideBar, and the image
// lists fall back to the side bar's own.
void TzbSideBar::StoreDestroyed() {
  fStore = nullptr;
  LayoutChanged();
}

void TzbSideBar::SetTransparentImages(bool value) {
  if (fTransparentImages == value) return;
  fTransparentImages = value;
  LayoutChanged();
}

void TzbSideBar::SetShowGroups(bool value) {
  if (fShowGroups == value) return;
  fShowGroups = value;
  LayoutChanged();
}

void TzbSideBar::SetBorderStyle(TzbBarBorderStyle value) {
  if (fBorderStyle == value) return;
  fBorderStyle = value;
  LayoutChanged();
}

// Assigning to itself does nothing. Because fLoading is set, the setters below only invalidate and
// schedule a paint. The first visible group is opened only after the old loading flag is back.
void TzbSideBar::Assign(const TzbSideBar& source) {
  if (&source == this) return;
  const bool wasLoading = fLoading;
  fLoading = true;  // no relayout while the parts arrive
  SetStore(source.fStore);
  fGroups->Assign(*source.fGroups);
  SetSmallImages(source.fSmallImages);
  SetLargeImages(source.fLargeImages);
  fLoading = wasLoading;
  SetActiveGroupIndex(0);
  LayoutChanged();
}

// The side bar's state goes through a settings object on SettingsFile; path selects the place
// inside it.
void TzbSideBar::LoadFromRegistry(const std::string& path) { TzbSideBarSettings(SettingsFile).Load(*this, path); }

bool TzbSideBar::SaveToRegistry(const std::string& path) const {
  return TzbSideBarSettings(SettingsFile).Save(*this, path);
}

// --- groups ---

TzbSideGroup* TzbSideBar::GetVisibleGroup(int n) const {
  // n counts visible groups only: with A visible, B hidden and C visible, n = 1 gives C. A
  // negative n or one past the last visible group gives null.
  if (n < 0) return nullptr;
  int count = 0;
  for (int i = 0; i < fGroups->Count(); ++i) {
    TzbSideGroup* g = (*fGroups)[i];
    if (!g->Visible()) continue;
    if (count == n) return g;
    ++count;
  }
  return nullptr;
}

// This is the inverse of GetVisibleGroup: in the same example C gives 1, and B, or a group not in
// this side bar, gives -1.
int TzbSideBar::IndexOfVisibleGroup(const TzbSideGroup* group) const {
  int count = 0;
  for (int i = 0; i < fGroups->Count(); ++i) {
    const TzbSideGroup* g = (*fGroups)[i];
    if (!g->Visible()) continue;
    if (g == group) return count;
    ++count;
  }
  return -1;
}

int TzbSideBar::GetVisibleGroupCount() const {
  int count = 0;
  for (int i = 0; i < fGroups->Count(); ++i)
    if ((*fGroups)[i]->Visible()) ++count;
  return count;
}

int TzbSideBar::GroupCount() const { return fGroups->Count(); }

// An out-of-range value falls back to 0 only when some group is visible. With none visible the
// value is kept as given (for example -1) and nothing opens. The call into SetActiveGroup comes
// back here from ChangeActiveGroup, and that nested call ends at ChangeActiveGroup's early return,
// because the group is already open.
void TzbSideBar::SetActiveGroupIndex(int value) {
  const int visible = GetVisibleGroupCount();
  if (value != fActiveGroupIndex) {
    if ((value < 0 || value >= visible) && visible > 0) value = 0;
    fActiveGroupIndex = value;
  }
  if (visible == 0) return;
  if (fActiveGroupIndex < visible) SetActiveGroup(GetVisibleGroup(fActiveGroupIndex));
}

// false only when the focus handler freed the side bar. The cursor is left alone during a drag,
// which sets its own cursor.
bool TzbSideBar::ClearPointerState() {
  if (!SetFocusedItem(nullptr)) return false;
  fDropTarget = nullptr;
  fDropPosition = dpNone;
  fHotItemPressed = false;
  if (fHotGroup && !IsDragging()) unsetCursor();
  fHotGroup = nullptr;
  fHotGroupPressed = false;
  return true;
}

void TzbSideBar::SetActiveGroup(TzbSideGroup* group) { ChangeActiveGroup(group, false); }

// Case example: the open group was hidden, and group is that group. It now counts as none, passes
// the early return, and the first visible group opens in its place.
void TzbSideBar::ChangeActiveGroup(TzbSideGroup* group, bool activeGone, bool openGroupRemoved) {
  // The stored items take their actions' state first.
  if (fStore)
    for (int i = 0; i < fStore->Count(); ++i)
      if (TzbSideBarItemActionLink* link = fStore->GetItem(i)->ActionLink()) link->Update();
  if (group && !group->Visible()) group = nullptr;
  // Nothing to do for the open group, or for none while none is open; the open group that was
  // hidden since gives way to the given one (the first visible group for none).
  if (group == fActiveGroup) {
    if (fDestroying || (fActiveGroup && fActiveGroup->Visible())) return;
    // The open group removed is a change even when no visible group is left to open.
    if (!fActiveGroup && !openGroupRemoved && (!activeGone || GetVisibleGroupCount() == 0)) return;
  }
  // The snapshot is taken before the layout changes. fGroupChangeDepth makes a change started from
  // OnChangeActiveGroup share the outer change's animation: CaptureAnimationStart skips nested
  // calls, and only the outermost call, returning to depth 0, runs the animation.
  CaptureAnimationStart();
  if (fAnimating) FinishGroupAnimation();  // the running animation gives way to the new layout
  ++fGroupChangeDepth;
  // The focused item's handler may free the side bar, or the group it is to open.
  const QPointer<TzbSideBar> self(this);
  // A false answer means the side bar is gone, so none of its members is touched.
  if (!ClearPointerState()) return;
  // The focus handler may have removed the requested group; the first visible group is then used.
  if (group && fGroups->IndexOf(group) < 0) group = nullptr;
  fPrevActiveGroup = fActiveGroup;
  fActiveGroup = group ? group : GetVisibleGroup(0);
  if (fActiveGroup) {
    // The opened group starts scrolled to its first item.
    fActiveGroup->SetTopVisibleItemDirect(0);
    SetActiveGroupIndex(IndexOfVisibleGroup(fActiveGroup));
  } else {
    SetActiveGroupIndex(-1);
  }
  // If the handler throws, the depth is undone, the pending animation is dropped and the layout is
  // redone before the exception goes on.
  try {
    if (OnChangeActiveGroup) OnChangeActiveGroup(*this);
  } catch (...) {
    if (self) {
      --fGroupChangeDepth;
      fAnimationPending = false;
      LayoutChanged();
    }
    throw;
  }
  if (!self) return;
  LayoutChanged();
  if (--fGroupChangeDepth == 0 && fAnimationPending) RunGroupAnimation();
}

void TzbSideBar::CaptureAnimationStart() {
  if (fAnimationPending || fGroupChangeDepth > 0 || fAnimating) return;
  // The frame must have the widget's size, so that it matches the layout whose caption rectangles
  // are recorded below.
  if (!isVisible() || fLoading || fDestroying || !fShowGroups || !fActiveGroup || fFrame.size() != size()) return;
  if (!fPainter || !fPainter->ViewInfo().Ready()) return;
  const TzbSideBarViewInfo& vi = fPainter->ViewInfo();
  if (vi.Groups().empty()) return;
  fOldCaptions.clear();
  // The old caption rectangle of every laid-out group and the old items area are kept for
  // RunGroupAnimation to measure the band from.
  for (const TzbSideGroupViewInfo& g : vi.Groups()) fOldCaptions.emplace_back(g.Group, g.CaptionRect);
  fOldItemsArea = vi.ItemsArea;
  fAnimationFrom = fActiveGroup;
  fAnimationPending = true;
}

void TzbSideBar::RunGroupAnimation() {
  fAnimationPending = false;
  TzbSideGroup* from = fAnimationFrom;
  TzbSideGroup* to = fActiveGroup;
  fAnimationFrom = nullptr;
  // fFrame still holds the picture painted before the change, since LayoutChanged only scheduled a
  // paint.
  if (!from || !to || from == to || !isVisible() || fDestroying) return;
  const TRect* oldTo = nullptr;
  for (const auto& [group, rect] : fOldCaptions)
    if (group == to) oldTo = &rect;
  TzbSideBarViewInfo& vi = ViewInfo();
  if (!oldTo || vi.Groups().empty()) return;
  // Down the list: the band from the old items area to the opened caption moves up; up the list:
  // the band from the opened caption to the closed caption's new place moves down.
  const bool up = to->Index() > from->Index();
  TRect band;
  if (up) {
    band = Rect(0, fOldItemsArea.Top, width(), oldTo->Bottom);
  } else {
    const TzbSideGroupViewInfo* newFrom = vi.FindGroup(from);
    band = Rect(0, oldTo->Bottom, width(), newFrom ? newFrom->CaptionRect.Bottom : vi.ItemsArea.Bottom);
  }
  fAnimation = std::make_unique<TzbSideBarAnimation>(fFrame, band, up, vi.GetGroupHeight());
  fAnimationClock.start();
  fAnimating = true;
  // The first step at once, the others from the timer, each shown before the next.
  GroupAnimationStep();
  // The timer starts only if the first step has not already finished the animation.
  if (fAnimating) fAnimationTimer->start();
}

void TzbSideBar::GroupAnimationStep() {
  if (!fAnimation) return;
  // Step draws on the frame, filling uncovered parts with the painter's background, and reads the
  // elapsed milliseconds; a false answer ends the animation.
  const bool stepped = fAnimation->Step([this](TCanvas& canvas, const TRect& r) { Painter().FillBackground(canvas, r); },
                                        [this] { return fAnimationClock.elapsed(); });
  if (!stepped || !isVisible() || fDestroying) {
    FinishGroupAnimation();
    return;
  }
  QPointer<TzbSideBar> alive(this);
  // repaint() paints at once, so each step is shown before the next; paint code may free the
  // widget, hence the QPointer check.
  repaint();
  if (alive && fAnimation && fAnimation->Done()) FinishGroupAnimation();
}

void TzbSideBar::FinishGroupAnimation() {
  // The timer stops even when no animation runs, so a stray tick cannot start a step.
  fAnimationTimer->stop();
  if (!fAnimating) return;
  fAnimating = false;
  fAnimation.reset();
  // The final paint comes from the live layout through fFrame.
  if (!fDestroying) update();
}

// --- items ---

bool TzbSideBar::SelectItem(TzbSideBarItem* item) {
  // With selection off, the call reports success and changes nothing.
  if (!fCanSelected) return true;
  TzbSideBarItem* previous = fSelectedItem;
  const bool changed = fSelectedItem != item;
  fSelectedItem = item;
  if (previous && previous != item) Painter().InvalidateItem(previous);
  // The handler runs only for a real change, and the selection is read again afterwards because
  // the handler may have changed or cleared it. false means the side bar was freed.
  if (changed && OnChangeSelectedItem) {
    const QPointer<TzbSideBar> self(this);
    OnChangeSelectedItem(*this);
    if (!self) return false;
  }
  // (An item the handler removed is no longer the selected one.)
  if (fSelectedItem && fSelectedItem->GetEnabled()) Painter().InvalidateItem(fSelectedItem);
  return true;
}

// Nothing is repainted here; callers invalidate the items concerned. The answer is false only when
// OnChangeFocusedItem freed the side bar.
bool TzbSideBar::SetFocusedItem(TzbSideBarItem* item) {
  if (fFocusedItem == item) return true;
  fFocusedItem = item;
  if (!OnChangeFocusedItem) return true;
  const QPointer<TzbSideBar> self(this);
  OnChangeFocusedItem(*this);
  return self;
}

// The hot item is the focused item. The old one repaints unless it is the selected item, which
// keeps its selected look. On a change the old hint goes before the focus moves, and the new
// item's hint comes up only when it is not pressed.
bool TzbSideBar::SetHotItem(TzbSideBarItem* item, bool pressed) {
  if (item == fFocusedItem && pressed == fHotItemPressed) return true;
  if (fFocusedItem && fFocusedItem != item && fFocusedItem != fSelectedItem) Painter().InvalidateItem(fFocusedItem);
  const bool changed = item != fFocusedItem;
  if (ShowHint && changed) ShowItemHint(false);
  const TWeakItem weak(item);
  if (!SetFocusedItem(item)) return false;
  item = weak.Get();  // nil when the handler freed it (the focus then went with it)
  if (ShowHint && !pressed && changed) ShowItemHint(true);
  fHotItemPressed = pressed;
  if (item && item != fSelectedItem && item->GetEnabled()) Painter().InvalidateItem(item);
  return true;
}

// Captions take a hand cursor. The previous caption repaints even when the group stays the same,
// because its pressed state may have changed.
void TzbSideBar::SetHotGroup(TzbSideGroup* group, bool pressed) {
  if (group == fHotGroup && pressed == fHotGroupPressed) return;
  TzbSideGroup* previous = fHotGroup;
  fHotGroup = group;
  fHotGroupPressed = pressed;
  if (group)
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
  if (Painter().HotTrackGroups()) {
    Painter().InvalidateGroupCaption(previous);
    if (group != previous) Painter().InvalidateGroupCaption(group);
  }
}

// Disabled items ignore clicks. A stored item's Click answering true keeps OnItemClick from
// running.
void TzbSideBar::DoItemClick(TzbSideBarItem& item) {
  if (!item.GetEnabled()) return;
  bool handled = false;
  if (TzbStoredSideItem* stored = item.StoredItem()) {
    // The stored item's action may free the item (its stored item goes with its side-bar items)
    // or this side bar: the side bar's click then has nothing left to report.
    const QPointer<TzbSideBar> self(this);
    const TWeakItem weak(&item);
    handled = stored->Click(*this, item);
    if (!self || !weak.Get()) return;
  }
  if (!handled && OnItemClick) OnItemClick(*this, item);
}

void TzbSideBar::ScrollActiveGroup(int delta) {
  if (fActiveGroup) fActiveGroup->SetTopVisibleItem(fActiveGroup->TopVisibleItem() + delta);
}

bool TzbSideBar::ScrollTimerActive() const { return fScrollTimer->isActive(); }

// A direction's pressed flag drops once the group cannot scroll further that way. When neither
// flag is set, the timer stops. The drop target is cleared because the items move under the
// pointer.
void TzbSideBar::ScrollTimerTick() {
  TzbSideBarViewInfo& vi = ViewInfo();
  if (fScrollUpPressed && !vi.HasScrollUp()) fScrollUpPressed = false;
  if (fScrollDownPressed && !vi.HasScrollDown()) fScrollDownPressed = false;
  if (!fScrollUpPressed && !fScrollDownPressed) {
    fScrollTimer->stop();
    return;
  }
  SetDropTarget(nullptr, dpNone);
  if (fScrollUpPressed) ScrollActiveGroup(-1);
  if (fScrollDownPressed) ScrollActiveGroup(1);
}

// --- item drag and drop ---

namespace {

// The walk goes from the widget under the point up through its parents, so a point over a child
// such as the caption editor still finds its side bar.
TzbSideBar* SideBarAt(const QPoint& globalPos) {
  for (QWidget* w = QApplication::widgetAt(globalPos); w; w = w->parentWidget())
    if (auto* bar = dynamic_cast<TzbSideBar*>(w)) return bar;
  return nullptr;
}

}  // namespace

// This asks the drag-object class rather than this side bar's fDragObject, so it also holds during
// a drag started by another side bar.
bool TzbSideBar::IsDragging() const { return TzbSideBarDragObject::Current() != nullptr; }

void TzbSideBar::SetDropTarget(TzbSideBarItem* item, TzbSideBarDropPosition position) {
  if (item == fDropTarget && position == fDropPosition) return;
  // The old and the new indicator rectangles repaint.
  const bool ready = fPainter && fPainter->ViewInfo().Ready() && !fDestroying;
  const TRect old = ready ? Painter().DropIndicatorRect() : TRect{};
  fDropTarget = item;
  fDropPosition = position;
  if (!ready) {
    Repaint();
    return;
  }
  if (!IsRectEmpty(old)) update(ToQRect(old));
  if (const TRect now = Painter().DropIndicatorRect(); !IsRectEmpty(now)) update(ToQRect(now));
}

bool TzbSideBar::DragOver(const TPoint& p) {
  // The decision's handlers (the opened group's, the focused item's) may free the side bar.
  const QPointer<TzbSideBar> self(this);
  bool accept = DecideDrop(p);
  if (self && OnDragOver) OnDragOver(*this, p, accept);
  return accept;
}

void TzbSideBar::EnableScrollTimer() {
  // Calls while the timer is running leave its countdown alone.
  if (!fScrollTimer->isActive()) fScrollTimer->start(fScrollDelay);
}

bool TzbSideBar::DecideDrop(const TPoint& p) {
  // Outside a drag, the answer is true only when no group is open. With no open group a drop is
  // accepted, and DropItem makes a group for it.
  if (!IsDragging() || !fActiveGroup) return !fActiveGroup;
  TzbSideBarViewInfo& vi = ViewInfo();
  // Dragging over a caption opens that group and refuses a drop on the caption itself.
  if (TzbSideGroup* group = vi.GroupAt(p)) {
    SetActiveGroup(group);
    return false;
  }
  // Enabled, not restarted: the drag's every move would otherwise put the next scroll step off.
  EnableScrollTimer();
  fScrollUpPressed = fScrollDownPressed = false;
  // Example: with fSpaceHeight 6, the top and bottom 22 pixels of the items area scroll the group.
  // When both directions apply, the upward one wins.
  const int zone = fSpaceHeight + 16;
  if ((vi.HasScrollUp() && p.Y < vi.ItemsArea.Top + zone) ||
      (vi.HasScrollDown() && p.Y >= vi.ItemsArea.Bottom - zone)) {
    (vi.HasScrollUp() && p.Y < vi.ItemsArea.Top + zone ? fScrollUpPressed : fScrollDownPressed) = true;
    if (!SetHotItem(nullptr, false)) return false;
    SetDropTarget(nullptr, dpNone);
    return false;
  }
  if (!SetHotItem(vi.ItemAt(p), false)) return false;
  TzbSideBarViewInfo& laidOut = ViewInfo();  // the handler may have laid the side bar out anew
  TzbSideBarItem* target = nullptr;
  const TzbSideBarDropPosition position = laidOut.DropPositionAt(p, target);
  SetDropTarget(target, position);
  // A drop is accepted with a position or with a target item.
  return position != dpNone || target != nullptr;
}

TzbSideBarItem* TzbSideBar::DropItem(TzbSideBarDragObject& drag, bool copy) {
  // ItemRemoving sets Cancel when the dragged item was removed during the drag.
  if (drag.Cancel) return nullptr;
  // Adding a group opens it through GroupAdded when not loading; the result is checked in case no
  // group opened.
  if (!fActiveGroup) fGroups->Add();
  TzbSideGroup* group = fActiveGroup;
  if (!group) return nullptr;
  TzbSideBarItems& items = group->Items();
  // The target's index is used. Over no item in a non-empty group, -1 leaves everything in place;
  // an empty group takes the item at 0.
  int index = fDropTarget ? fDropTarget->Index() : (items.Count() > 0 ? -1 : 0);
  TzbSideBarItem* dragged = drag.Item;
  const bool own = dragged && &dragged->Group() == group;
  TzbSideBarItem* result = nullptr;
  if (index < 0 || (!copy && own && dragged->Index() == index)) {
    // nothing moves
  } else if (!copy && own) {
    dragged->SetIndex(index);
    result = dragged;
  } else if (dragged || (drag.StoredItem && &drag.StoredItem->Store() == fStore)) {
    // A stored item alone is taken only from this side bar's own store.
    if (fDropPosition == dpAfter) ++index;
    result = items.Add();
    if (dragged)
      result->Assign(*dragged);  // keeps a stored item of this store only
    else
      result->SetStoredItem(drag.StoredItem);
    result->SetIndex(std::min(index, items.Count() - 1));
  }
  SetDropTarget(nullptr, dpNone);
  // The handlers of the drop and of the selection may free the new item, the dragged one or this
  // side bar: what they freed is not touched afterwards.
  const QPointer<TzbSideBar> self(this);
  const TWeakItem weakResult(result), weakDragged(dragged);
  if (OnDragDropItem) {
    OnDragDropItem(drag, dragged, result, copy);
    if (!self) return nullptr;
    result = weakResult.Get();
    dragged = weakDragged.Get();
  }
  if (result) {
    if (!SelectItem(result)) return nullptr;
    result = weakResult.Get();
    dragged = weakDragged.Get();
  }
  // In a move to another group or side bar, the source item is removed only after the new item
  // exists and has been selected. drag.Item is then cleared, so the drag no longer refers to it.
  if (result && dragged && result != dragged && !copy) {
    dragged->Collection().Remove(dragged);  // a move to another group or side bar
    drag.Item = nullptr;
  }
  if (!SetFocusedItem(nullptr)) return nullptr;
  LayoutChanged();
  // Null when the focus handler freed the result.
  return weakResult.Get();
}

void TzbSideBar::BeginItemDrag() {
  // Only one drag per side bar, and it needs a focused item.
  if (!fFocusedItem || fDragObject) return;
  HideHint();
  QPointer<TzbSideBar> alive(this);
  if (OnStartDrag) OnStartDrag(*this);
  if (!alive || !fFocusedItem || fDragObject) return;  // the handler took the item away
  // The drag object holds this side bar, the focused item and that item's stored item.
  fDragObject = std::make_unique<TzbSideBarDragObject>(this, fFocusedItem, fFocusedItem->StoredItem());
}

void TzbSideBar::DragMove(const QPoint& globalPos, Qt::KeyboardModifiers modifiers) {
  TzbSideBarDragObject& drag = *fDragObject;
  TzbSideBar* target = SideBarAt(globalPos);
  // The side bars' handlers may free either side bar (the drag object goes with this one).
  const QPointer<TzbSideBar> self(this);
  // A side bar the pointer has left loses its drop indicator and hot item.
  if (drag.Target && drag.Target != target) {
    drag.Target->SetDropTarget(nullptr, dpNone);
    drag.Target->SetHotItem(nullptr, false);
    if (!self) return;
  }
  drag.Target = target;
  // Only the side bar under the pointer decides, in its own coordinates; elsewhere the drag is
  // refused.
  drag.Accepted = target && target->DragOver(FromQPoint(target->mapFromGlobal(globalPos)));
  if (!self || !fDragObject) return;
  UpdateDragCursor(modifiers);
}

void TzbSideBar::UpdateDragCursor(Qt::KeyboardModifiers modifiers) {
  TzbSideBarDragObject& drag = *fDragObject;
  Qt::CursorShape shape = Qt::ForbiddenCursor;
  // Cursors: a cross for deletion, a copy cursor with Ctrl or for a drag without an item (a stored
  // item alone), DragCursor for a move, and the forbidden cursor when the drop is refused.
  if (drag.Accepted) {
    if (drag.DeleteItem)
      shape = Qt::CrossCursor;
    else if ((modifiers & Qt::ControlModifier) || !drag.Item)
      shape = Qt::DragCopyCursor;
    else
      shape = DragCursor;
  }
  // DeleteItem holds for one cursor update only and must be set again for the next move.
  drag.DeleteItem = false;
  setCursor(shape);
}

void TzbSideBar::EndItemDrag(const QPoint& globalPos, Qt::KeyboardModifiers modifiers) {
  // fDragObject is emptied first, so the handlers of the drop find no drag running here; the drag
  // object lives until this method returns.
  std::unique_ptr<TzbSideBarDragObject> drag = std::move(fDragObject);
  QPointer<TzbSideBar> target = SideBarAt(globalPos);
  const TPoint atTarget = target ? FromQPoint(target->mapFromGlobal(globalPos)) : TPoint{};
  // The drop is decided once more at the release point.
  const bool accepted = target && target->DragOver(atTarget);
  QPointer<TzbSideBar> self(this);
  if (target && accepted) {
    target->DropItem(*drag, modifiers & Qt::ControlModifier);
    if (target && self && target->OnDragDrop) target->OnDragDrop(*target, *this, atTarget);
  }
  if (!self) return;
  // Both the source and the target lose their indicator and scroll state, whichever of them
  // received the drop.
  for (TzbSideBar* bar : {static_cast<TzbSideBar*>(this), target.data()}) {
    if (!bar) continue;
    bar->SetDropTarget(nullptr, dpNone);
    bar->fScrollUpPressed = bar->fScrollDownPressed = false;
  }
  // With no target, nothing has relaid out this side bar.
  if (!target) LayoutChanged();
  unsetCursor();
  if (OnEndDrag) {
    // The point is in the taking side bar's coordinates, or in this side bar's when the drop was
    // refused.
    TzbSideBar* taker = accepted ? target.data() : nullptr;
    OnEndDrag(*this, taker, taker ? atTarget : FromQPoint(mapFromGlobal(globalPos)));
  }
}

// --- in-place caption edit ---

bool TzbSideBar::OpenEditor(const TRect& r, const std::string& text) {
  bool allow = true;
  // OnBeforeEdit can veto the edit, and no editor is made then.
  if (OnBeforeEdit) OnBeforeEdit(*this, allow);
  if (!allow) return false;
  fEditor = new QLineEdit(this);
  fEditor->setText(ToQString(text));
  fEditor->setGeometry(ToQRect(r));
  fEditor->selectAll();
  // The filter lets Enter, Escape and focus loss end the edit in eventFilter.
  fEditor->installEventFilter(this);
  fEditor->show();
  fEditor->setFocus();
  return true;
}

bool TzbSideBar::EditGroupCaption(TzbSideGroup* group) {
  // A running edit is finished with its text taken. A group that is not laid out cannot be edited.
  if (fEditor) EndEdit(true);
  const TzbSideGroupViewInfo* info = group ? ViewInfo().FindGroup(group) : nullptr;
  if (!info) return false;
  fEditGroup = group;
  if (OpenEditor(info->CaptionRect, group->Caption())) return true;
  fEditGroup = nullptr;
  return false;
}

bool TzbSideBar::EditItemCaption(TzbSideBarItem* item) {
  if (fEditor) EndEdit(true);
  const TzbSideItemViewInfo* info = item ? ViewInfo().FindItem(item) : nullptr;
  if (!info) return false;
  TRect r = info->CaptionRect;
  // Example: with a font 13 pixels high, the editor is at least 19 pixels tall. For an items area
  // from 0 to 150, it spans at least from 2 to 148.
  const int h = QFontMetrics(fItemFont.Font).height() + 6;
  if (r.Height() < h) r.Bottom = r.Top + h;
  r.Left = std::min(r.Left, ViewInfo().ItemsArea.Left + 2);
  r.Right = std::max(r.Right, ViewInfo().ItemsArea.Right - 2);
  fEditItem = item;
  if (OpenEditor(r, item->Caption())) return true;
  fEditItem = nullptr;
  return false;
}

void TzbSideBar::EndEdit(bool accept) {
  if (!fEditor) return;
  QLineEdit* editor = fEditor;
  // The group and item are also cleared before any code that can re-enter.
  fEditor = nullptr;  // a focus change while closing must not end the edit twice
  TzbSideGroup* group = fEditGroup;
  TzbSideBarItem* item = fEditItem;
  fEditGroup = nullptr;
  fEditItem = nullptr;
  const std::string text = FromQString(editor->text());
  editor->removeEventFilter(this);
  editor->hide();
  // deleteLater, because this may run inside the editor's own event filter.
  editor->deleteLater();
  // Empty text leaves the caption unchanged even when accepted.
  if (accept && !text.empty()) {
    if (group) group->SetCaption(text);
    if (item) item->SetCaption(text);
  }
  if (OnAfterEdit) {
    const QPointer<TzbSideBar> self(this);  // the handler may free the side bar
    OnAfterEdit(*this);
    if (!self) return;
  }
  LayoutChanged();
}

// --- hints ---

void TzbSideBar::ShowItemHint(bool show) {
  fHintShown = false;
  if (IsDragging()) {
    HideHint();
    return;
  }
  QString text;
  // Only the part before the first '|' is shown: "Open|Opens the file" shows "Open".
  if (show && fFocusedItem) text = ToQString(fFocusedItem->Hint()).section(QLatin1Char('|'), 0, 0);
  if (fHintWindow && fHintWindow->isVisible()) fHintWindow->hide();
  const TzbSideItemViewInfo* info = fFocusedItem ? ViewInfo().FindItem(fFocusedItem) : nullptr;
  if (text.isEmpty() || !info) {
    HideHint();
    return;
  }
  if (!fHintWindow) {
    fHintWindow = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
    fHintWindow->setWordWrap(true);
    fHintWindow->setAutoFillBackground(true);
  }
  QPalette palette = fHintWindow->palette();
  palette.setColor(QPalette::Window, ToQColor(clInfoBk));
  palette.setColor(QPalette::WindowText, ToQColor(clInfoText));
  fHintWindow->setPalette(palette);
  // The hint sits 2 pixels below the caption when the item is fully visible, and below its image
  // otherwise.
  const int anchor = (ViewInfo().IsFullyVisible(*info) ? info->CaptionRect.Bottom : info->ImageRect.Bottom) + 2;
  const int maxWidth = std::max(1, width() - 2 * fSpaceHeight);
  // The tall rectangle leaves only the width, at most the side bar's width less two spaces, to
  // limit the wrapped text.
  const QRect measured =
      fHintWindow->fontMetrics().boundingRect(QRect(0, 0, maxWidth, 1 << 20), Qt::TextWordWrap, text);
  const bool small = fFocusedItem->Group().IconType() == zbsgSmallIcon;
  // In small-icon groups the hint starts one space from the left; otherwise it is centred on the
  // side bar.
  const int offset = small ? fSpaceHeight : (width() - measured.width()) / 2;
  QRect r(offset, anchor, measured.width(), measured.height());
  r.adjust(-1, -1, 1, 1);
  fHintWindow->setText(text);
  // The label is a top-level tool window, so its place is in global coordinates.
  fHintWindow->setGeometry(QRect(mapToGlobal(r.topLeft()), r.size()));
  fHintWindow->show();
  fHintShown = true;
  fHintTimer->start(kHintTimeout);
  // The application-wide filter lets any key, click, wheel or activation change anywhere hide the
  // hint.
  if (!fHintFilterInstalled) {
    qApp->installEventFilter(this);
    fHintFilterInstalled = true;
  }
}

void TzbSideBar::HideHint() {
  // Removing the filter stops this side bar from seeing every application event once the hint is
  // gone.
  fHintTimer->stop();
  if (fHintWindow && fHintWindow->isVisible()) fHintWindow->hide();
  fHintShown = false;
  if (fHintFilterInstalled) {
    qApp->removeEventFilter(this);
    fHintFilterInstalled = false;
  }
}

bool TzbSideBar::eventFilter(QObject* watched, QEvent* event) {
  if (fEditor && watched == fEditor) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Enter and Return keep the text, Escape drops it, and the key is consumed so that the line
      // edit does not act on it.
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        EndEdit(key != Qt::Key_Escape);
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // OnAfterEdit may free the side bar and the editor with it: the event then goes no further.
      const QPointer<TzbSideBar> self(this);
      EndEdit(true);
      if (!self) return true;
    }
  }
  // Events of every object pass here while the filter is installed for the hint; they are only
  // watched and always go on.
  if (fHintShown) {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::NonClientAreaMouseMove:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::WindowActivate:
      case QEvent::WindowDeactivate:
      case QEvent::ApplicationDeactivate:
        HideHint();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// --- loading, layout, painting ---

void TzbSideBar::Loaded() {
  // Runs once loading ends: registry settings are applied, the first visible group opens if none
  // did, and a relayout follows, which loading held back.
  fLoading = false;
  if (StoreInRegistry && !RegistryPath.empty()) LoadFromRegistry(RegistryPath);
  if (!fActiveGroup) SetActiveGroupIndex(0);
  LayoutChanged();
}

TzbSideBarPainter& TzbSideBar::Painter() {
  // Made on first use for the current style; SetPaintStyle drops it for the next call to rebuild.
  if (!fPainter) fPainter = TzbSideBarPainter::Create(*this, fPaintStyle);
  return *fPainter;
}

TzbSideBarViewInfo& TzbSideBar::ViewInfo() {
  TzbSideBarViewInfo& vi = Painter().ViewInfo();
  // Calculated on demand, so callers always get a layout that matches the current state.
  if (!vi.Ready()) vi.Calculate();
  return vi;
}

void TzbSideBar::LayoutChanged() {
  // While loading, the layout is only invalidated; the recalculation waits for a later call.
  if (fDestroying) return;
  if (fPainter) fPainter->ViewInfo().Invalidate();
  if (!fLoading) ViewInfo();
  update();
}

void TzbSideBar::Repaint() {
  if (!fDestroying) update();
}

void TzbSideBar::PaintTo(TCanvas& canvas) {
  Painter().Paint(canvas);
  // fPrevActiveGroup lives only until the next paint after a group change.
  fPrevActiveGroup = nullptr;
}

bool TzbSideBar::event(QEvent* event) {
  // An exception from a handler running inside event handling goes to OnException and counts the
  // event as handled; without that handler it goes on.
  try {
    return QWidget::event(event);
  } catch (const std::exception& e) {
    if (!OnException) throw;
    OnException(e);
    return true;
  }
}

void TzbSideBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // During the animation its frame is shown unchanged, and the side bar is not painted.
  if (fAnimating && fAnimation) {
    painter.drawImage(0, 0, fAnimation->Frame());
    return;
  }
  // Painted through a picture of the whole side bar, which the group-change animation starts from.
  if (fFrame.size() != size()) fFrame = QImage(size(), QImage::Format_RGB32);
  if (!fFrame.isNull()) {
    TCanvas canvas(&fFrame);
    PaintTo(canvas);
  }
  painter.drawImage(0, 0, fFrame);
}

void TzbSideBar::resizeEvent(QResizeEvent* event) {
  // The animation frame has the old size, so the animation ends; the layout is only invalidated
  // and is recalculated by the next ViewInfo call.
  FinishGroupAnimation();
  if (fPainter) fPainter->ViewInfo().Invalidate();
  QWidget::resizeEvent(event);
}

// --- notifications ---

bool TzbSideBar::IsItemLaidOut(const TzbSideBarItem* item) const {
  // This checks only a layout that is already ready, and never recalculates one.
  return fPainter && fPainter->ViewInfo().Ready() && fPainter->ViewInfo().FindItem(item);
}

void TzbSideBar::ItemRemoving(TzbSideBarItem& item) {
  // Pointers to the item are dropped before it goes. A drag of this item is cancelled, so DropItem
  // takes nothing.
  if (fPressedItem == &item) fPressedItem = nullptr;
  if (fDropTarget == &item) fDropTarget = nullptr;
  // Any caption edit ends without taking its text: the edited item or group may be renumbered or
  // laid out anew by the removal.
  if (!fDestroying) EndEdit(false);
  if (TzbSideBarDragObject* drag = TzbSideBarDragObject::Current(); drag && drag->Item == &item) {
    drag->Item = nullptr;
    drag->Cancel = true;
  }
  // During destruction the focus and selection are cleared without handlers; otherwise the focus
  // change reaches OnChangeFocusedItem.
  if (fDestroying) {
    if (fFocusedItem == &item) fFocusedItem = nullptr;
    if (fSelectedItem == &item) fSelectedItem = nullptr;
  } else if (fFocusedItem == &item) {
    fHotItemPressed = false;
    SetFocusedItem(nullptr);
  }
  if (OnDeleteItem) OnDeleteItem(*this, item);
}

void TzbSideBar::ItemRemoved(const TzbSideBarItem* item, bool wasLaidOut) {
  if (fPainter) fPainter->ViewInfo().Invalidate();
  if (fDestroying) return;
  // The selection handler is called directly rather than through SelectItem, since the item is
  // already gone.
  if (fSelectedItem == item) {
    fSelectedItem = nullptr;
    if (OnChangeSelectedItem) OnChangeSelectedItem(*this);
  }
  // Only an item that was laid out changes what is shown.
  if (wasLaidOut) LayoutChanged();
}

void TzbSideBar::ItemsUpdated(const TzbSideGroup& group) {
  // Only changes to the open group's items alter the layout.
  if (fPainter && fActiveGroup == &group) fPainter->ViewInfo().Invalidate();
  if (!fLoading && fActiveGroup == &group) LayoutChanged();
}

void TzbSideBar::GroupAdded(TzbSideGroup& group) {
  if (fLoading) return;
  // The first group added to an empty side bar opens.
  if (!fActiveGroup) SetActiveGroup(&group);
  LayoutChanged();
}

void TzbSideBar::GroupRemoving(TzbSideGroup& group) {
  // Pointers to the group are dropped before it goes, so no later paint, press or animation uses
  // them.
  if (fPainter) fPainter->ViewInfo().Invalidate();
  if (fHotGroup == &group) {
    fHotGroup = nullptr;
    fHotGroupPressed = false;
  }
  if (fPrevActiveGroup == &group) fPrevActiveGroup = nullptr;
  if (fAnimationFrom == &group) fAnimationFrom = nullptr;
  EndEdit(false);  // any caption edit ends without taking its text
}

void TzbSideBar::GroupRemoved(const TzbSideGroup* group, bool wasActive) {
  if (fPainter) fPainter->ViewInfo().Invalidate();
  if (fDestroying) return;
  // With fActiveGroup already null, the openGroupRemoved flag carries the call past
  // ChangeActiveGroup's early return, and the first visible group, or none, opens.
  if (wasActive) {
    fActiveGroup = nullptr;
    ChangeActiveGroup(nullptr, true, true);
  }
  fActiveGroupIndex = IndexOfVisibleGroup(fActiveGroup);
  LayoutChanged();
}

void TzbSideBar::GroupsUpdated() {
  if (fLoading || fDestroying || fGroups->Count() == 0) return;
  // The first group is passed even if hidden; ChangeActiveGroup then treats it as none and opens
  // the first visible group.
  if (!fActiveGroup || fActiveGroup->IsDestroying())
    ChangeActiveGroup((*fGroups)[0], true);
  else
    LayoutChanged();
}

void TzbSideBar::GroupCaptionChanged(TzbSideGroup& group) {
  // The changed group is passed as both arguments.
  if (OnChangeGroupCaption) OnChangeGroupCaption(group, group);
  Repaint();
}

// --- mouse ---

void TzbSideBar::mousePressEvent(QMouseEvent* event) {
  const TPoint p = FromQPoint(event->position().toPoint());
  // The stored item's menu wins, then the item menu. A click off the items, or on an item with
  // neither menu, falls back to the group menu.
  if (event->button() == Qt::RightButton) {
    QMenu* menu = nullptr;
    if (TzbSideBarItem* item = ViewInfo().ItemAt(p)) {
      TzbStoredSideItem* stored = item->StoredItem();
      menu = stored && stored->PopupMenu ? stored->PopupMenu.data() : ItemPopupMenu.data();
    }
    if (!menu) menu = GroupPopupMenu.data();
    if (menu) menu->popup(event->globalPosition().toPoint());
  }
  QWidget::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  // A left click while editing only ends the edit, keeping its text.
  if (fEditor) {
    EndEdit(true);
    return;
  }
  TzbSideBarViewInfo& vi = ViewInfo();
  // A caption is only marked pressed here; it opens on release over the same caption.
  if (TzbSideGroup* group = vi.GroupAt(p)) {
    SetHotGroup(group, true);
    return;
  }
  // A scroll button steps once at once, and the timer repeats the step until release.
  if (PtInRect(vi.ScrollUpRect, p) || PtInRect(vi.ScrollDownRect, p)) {
    const bool up = PtInRect(vi.ScrollUpRect, p);
    (up ? fScrollUpPressed : fScrollDownPressed) = true;
    EnableScrollTimer();
    ScrollActiveGroup(up ? -1 : 1);
    Painter().InvalidateScrollButtons();
    return;
  }
  if (TzbSideBarItem* item = vi.ItemAt(p)) {
    // The focus's and the selection's handlers may free the item or the side bar.
    const TWeakItem weak(item);
    if (!SetHotItem(item, true) || !weak.Get()) return;
    // The pressed item, the selection on press and the press point feed the click on release and
    // the drag start in mouseMoveEvent.
    fPressedItem = fFocusedItem;
    if (fCanSelected && (!SelectItem(item) || !weak.Get())) return;
    fMouseDownOnItem = true;
    fMouseDownPoint = p;
  }
}

void TzbSideBar::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || fEditor) return;
  // A running drag ends with the drop at the release point.
  if (fDragObject) {
    // The drop's and the drag's handlers may free this side bar.
    const QPointer<TzbSideBar> alive(this);
    EndItemDrag(event->globalPosition().toPoint(), event->modifiers());
    if (alive) fPressedItem = nullptr;
    return;
  }
  const TPoint p = FromQPoint(event->position().toPoint());
  TzbSideBarViewInfo& vi = ViewInfo();
  if (fHotGroup) {
    TzbSideGroup* group = fHotGroup;
    fHotGroupPressed = false;
    // A group opens only when released over the caption it was pressed on.
    if (vi.GroupAt(p) == group) {
      // The group opens and the side bar is laid out anew; the group's handler may free the
      // group or the side bar.
      const QPointer<TzbSideBar> self(this);
      SetActiveGroup(group);
      if (!self) return;
    } else {
      SetHotGroup(nullptr, false);
      Painter().InvalidateGroupCaption(group);
    }
  } else if (fScrollUpPressed || fScrollDownPressed) {
    fScrollUpPressed = fScrollDownPressed = false;
    Painter().InvalidateScrollButtons();
  } else if (fMouseDownOnItem) {
    fMouseDownOnItem = false;
    TzbSideBarItem* item = vi.ItemAt(p);
    // The click happens only when released over the item that was pressed.
    if (item && item == fPressedItem) {
      fPressedItem = nullptr;
      fHotItemPressed = false;
      Painter().InvalidateItem(item);
      QPointer<TzbSideBar> alive(this);
      DoItemClick(*item);
      if (!alive) return;
    }
  }
  fPressedItem = nullptr;
  fMouseDownOnItem = false;
}

void TzbSideBar::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  if (fDragObject) {
    DragMove(event->globalPosition().toPoint(), event->modifiers());
    return;
  }
  const TPoint p = FromQPoint(event->position().toPoint());
  TzbSideBarViewInfo& vi = ViewInfo();
  TzbSideGroup* group = vi.GroupAt(p);
  if (event->buttons() & Qt::LeftButton) {
    // With the button held, the pressed caption stays hot, and its pressed look follows whether
    // the pointer is over it.
    if (fHotGroup) SetHotGroup(fHotGroup, group == fHotGroup);
  } else {
    SetHotGroup(group, false);
  }
  // The hot item does not change while an item press is held; a false answer means the side bar
  // was freed.
  if (!fMouseDownOnItem && !SetHotItem(ViewInfo().ItemAt(p), false)) return;
  // An item drag starts when the pointer leaves the items or moves more than 5 pixels.
  if (DragMode != sbdmAutomatic || !fShowGroups || !fMouseDownOnItem || !(event->buttons() & Qt::LeftButton)) return;
  TzbSideBarItem* under = ViewInfo().ItemAt(p);
  // Example: pressed at (10, 10) and moved to (16, 10) is 6 pixels away, so the drag starts.
  const bool far = std::abs(p.X - fMouseDownPoint.X) > 5 || std::abs(p.Y - fMouseDownPoint.Y) > 5;
  if ((!under && fFocusedItem) || (under && far)) {
    // Focus lost during the press goes back to the pressed item before the drag takes it.
    if (!fFocusedItem && !SetFocusedItem(fPressedItem)) return;
    fMouseDownOnItem = false;
    BeginItemDrag();
    // The first DragMove runs at once, so the cursor and the target's indicator show without
    // waiting for the next move.
    if (fDragObject) DragMove(event->globalPosition().toPoint(), event->modifiers());
  }
}

void TzbSideBar::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (OnMouseEnter) OnMouseEnter(*this);
}

void TzbSideBar::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  // During a drag only the drop indicator clears and the hot item stays; otherwise the hot item
  // clears, and a false answer means the side bar was freed.
  if (IsDragging())
    SetDropTarget(nullptr, dpNone);
  else if (!SetHotItem(nullptr, false))
    return;
  if (OnMouseLeave) {
    const QPointer<TzbSideBar> self(this);
    OnMouseLeave(*this);
    if (!self) return;
  }
  // The hot group clears last, after OnMouseLeave.
  SetHotGroup(nullptr, false);
}

}  // namespace zyn
