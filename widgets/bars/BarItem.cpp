/*
 * Holds the item model and the controls that show it. Each item keeps its values and the links
 * that place it on bars and menus. Setters mostly return early when nothing changes and skip
 * notifications while loading; the change handlers pass changes to the linked controls through
 * TellControls and to the customizing dialog and designer. A control exists for each shown link,
 * and its Changed decides between a repaint and a layout rebuild. Items the library makes for its
 * own popups sit in a process-wide list until FreeUnlinkedTemporaryItems frees the unlinked ones.
 * DirectClick runs click handlers even if a handler frees the item, and routes their exceptions.
 */
#include "widgets/bars/BarItem.h"

#include "platform/ExceptionHandler.h"
#include "widgets/bars/BarCustomizing.h"
#include "widgets/bars/BarItemAction.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/BarWindow.h"
#include "widgets/bars/PaintUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>

namespace zyn {

namespace {

// Only the first '&' and the first "..." go: "&Open..." gives "Open", "A&&B" gives "A&B".
std::string PlainCaptionOf(const std::string& caption) {
  std::string s = caption;
  const auto amp = s.find('&');
  if (amp != std::string::npos) s.erase(amp, 1);
  const auto dots = s.find("...");
  if (dots != std::string::npos) s.erase(dots, 3);
  return s;
}

std::vector<TzbBarItem*>& TemporaryItems() {
  static std::vector<TzbBarItem*> items;
  return items;
}

void RemoveTemporaryItem(const TzbBarItem* item) {
  auto& items = TemporaryItems();
  items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

}  // namespace

// Adding an item twice keeps one entry.
void AddTemporaryItem(TzbBarItem& item) {
  if (!IsTemporaryItem(&item)) TemporaryItems().push_back(&item);
}

bool IsTemporaryItem(const TzbBarItem* item) {
  const auto& items = TemporaryItems();
  return std::find(items.begin(), items.end(), item) != items.end();
}

void FreeUnlinkedTemporaryItems() {
  // Pass after pass while the list shrinks: freeing a sub-item leaves its entries without link.
  for (std::size_t before = SIZE_MAX; TemporaryItems().size() < before;) {
    // before starts at SIZE_MAX so the first pass always runs; the loop ends after a pass that
    // leaves the size unchanged.
    before = TemporaryItems().size();
    // A copy: freeing one item may free others (its OnDestroy, its entries), which leave the list.
    const std::vector<TzbBarItem*> items = TemporaryItems();
    for (TzbBarItem* item : items) {
      // Skipped: items already gone from the list, being destroyed, or still linked somewhere.
      if (!IsTemporaryItem(item) || item->IsDestroying() || item->LinkCount() > 0) continue;
      TzbBarManager& manager = item->BarManager();
      if (manager.IsDestroying()) continue;  // the manager frees its items itself
      manager.FreeItem(item);
    }
  }
}

TzbBarItem::TzbBarItem(TzbBarManager& manager) : fManager(&manager) {}

// The item leaves the list of temporary items (BeforeDestroy took it out already, unless it was
// never freed by its manager), and the weak links to it (the customizing form's entries) answer nil
// from now on.
TzbBarItem::~TzbBarItem() {
  RemoveTemporaryItem(this);
  ResetObjectLinks(this);
}

// Here only an exact match with kClassName counts.
bool TzbBarItem::InheritsFrom(const char* className) const { return IsClassName(className, kClassName); }

bool TzbBarItem::IsClassName(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The flag is set first so other code sees the item as dying; OnDestroy runs while the links still
// exist, and only then are they removed.
void TzbBarItem::BeforeDestroy() {
  fDestroying = true;
  if (OnDestroy) OnDestroy(*this);
  RemoveTemporaryItem(this);
  ClearLinks();
}

// The manager lock is taken only when a link sits on a live bar window and the manager itself is
// not being destroyed.
void TzbBarItem::ClearLinks() {
  bool onToolbar = false;
  for (TzbBarItemLink* link : fLinks)
    if (link->Collection().OwnerKind() == TzbBarItemLinks::okBar && link->Collection().BarControl()) onToolbar = true;
  const bool lock = onToolbar && !fManager->IsDestroying();
  TzbBarLockScope scope(*fManager, lock);
  // The loop ends only because Delete takes the link out of fLinks; it works from the back.
  while (!fLinks.empty()) {
    TzbBarItemLink* link = fLinks.back();
    link->Collection().Delete(link);
  }
}

// Out of range gives null.
TzbBarItemLink* TzbBarItem::GetLink(int index) const {
  if (index < 0 || index >= LinkCount()) return nullptr;
  return fLinks[index];
}

// The first link whose control is Active, or null.
TzbBarItemLink* TzbBarItem::CurItemLink() const {
  for (TzbBarItemLink* link : fLinks)
    if (link->Control() && link->Control()->Active) return link;
  return nullptr;
}

bool TzbBarItem::HasControls() const {
  for (TzbBarItemLink* link : fLinks)
    if (link->Control()) return true;
  return false;
}

int TzbBarItem::GetIndex() const { return fManager->IndexOfItem(this); }

std::string TzbBarItem::GetPlainCaption() const { return PlainCaptionOf(fCaption); }

void TzbBarItem::SetName(const std::string& value) {
  if (value == Name) return;
  Name = value;
  NameChanged();
  // An open customizing dialog lists the items anew.
  if (fManager->Customizing()) NotifyCustomizingItemChanged(*this);
}

void TzbBarItem::SetCaption(const std::string& value) {
  if (value == fCaption) return;
  bool hintFollows = false;
  // The hint follows the caption when it is empty or its short part equals the old plain caption.
  // Caption "&Save" with hint "Save|Writes the file", set to "Save &As...", gives "Save As|Writes
  // the file". Sub-items keep their hint.
  if (!InheritsFrom("TCustomzbBarSubItem")) {
    if (fHint.empty()) {
      hintFollows = true;
    } else {
      const std::string shortHint = fHint.substr(0, fHint.find('|'));
      hintFollows = shortHint == PlainCaptionOf(fCaption);
    }
  }
  fCaption = value;
  // While loading only the caption is stored; neither the hint nor the controls change.
  if (fLoading) return;
  if (hintFollows) {
    const auto bar = fHint.find('|');
    const std::string shortHint = PlainCaptionOf(fCaption);
    fHint = bar == std::string::npos ? shortHint : shortHint + fHint.substr(bar);
  }
  CaptionChanged();
}

void TzbBarItem::SetDescription(const std::string& value) {
  if (value == fDescription) return;
  fDescription = value;
  NotifyDesigner();
}

// While loading any value is stored unchecked; otherwise an out-of-range or unchanged index is
// ignored silently.
void TzbBarItem::SetCategory(int value) {
  if (fLoading) {
    fCategory = value;
    return;
  }
  if (value < 0 || value >= fManager->Categories().Count() || value == fCategory) return;
  fCategory = value;
  if (fManager->Customizing()) NotifyCustomizingItemCategory(*this);
  NotifyDesigner();
}

bool TzbBarItem::GetEnabled() const {
  // In run-time customizing, though not at design time, every item with a category reports enabled
  // whatever fEnabled says.
  if (fManager->Customizing() && !fManager->Designing && fCategory >= 0) return true;
  return fEnabled;
}

void TzbBarItem::SetEnabled(bool value) {
  if (value == fEnabled) return;
  fEnabled = value;
  if (!fLoading) EnabledChanged();
}

void TzbBarItem::SetVisible(TzbBarItemVisible value) {
  // While loading the value only goes to fLoadedVisible; fVisible is left as it was.
  if (fLoading || fManager->IsLoading()) {
    fLoadedVisible = value;
    return;
  }
  if (value == fVisible) return;
  fVisible = value;
  VisibleChanged();
}

bool TzbBarItem::ActualVisible() const {
  // ivAlways is visible when CanBeVisible or while customizing, ivInCustomizing only while
  // customizing, any other value never.
  switch (fVisible) {
    case ivAlways:
      return CanBeVisible() || fManager->IsCustomizing();
    case ivInCustomizing:
      return fManager->IsCustomizing();
    default:
      return false;
  }
}

void TzbBarItem::SetImageIndex(int value) {
  if (value == fImageIndex) return;
  fImageIndex = value;
  // While the item is read its controls and the designer are not told.
  if (!fLoading) GlyphUpdated();
}

// No equality check: every call notifies, even during loading.
void TzbBarItem::SetGlyph(const QImage& value) {
  fGlyph = value;
  GlyphUpdated();
}

void TzbBarItem::SetShortCut(TShortCut value) {
  if (value == fShortCut) return;
  fShortCut = value;
  if (!fLoading) ShortCutChanged();
}

void TzbBarItem::SetAlign(TzbBarItemAlign value) {
  if (value == fAlign) return;
  fAlign = value;
  AlignChanged();
}

void TzbBarItem::NotifyDesigner() { fManager->DesignerModified(); }

// A control whose link overrides the caption or glyph is not told, since what it shows does not
// change.
void TzbBarItem::TellControls(TzbControlChange change, bool skipCaptionOverride, bool skipGlyphOverride) {
  // A copy: a control's reaction may change the link list.
  const std::vector<TzbBarItemLink*> links = fLinks;
  for (TzbBarItemLink* link : links) {
    if (!link->Control()) continue;
    if (skipCaptionOverride && (link->UserDefine() & UserDefineBit(udCaption))) continue;
    if (skipGlyphOverride && (link->UserDefine() & UserDefineBit(udGlyph))) continue;
    link->Control()->Changed(change);
  }
}

void TzbBarItem::CaptionChanged() {
  TellControls(TzbControlChange::Caption, true, false);
  if (fManager->Customizing()) NotifyCustomizingItemChanged(*this);
  NotifyDesigner();
}

void TzbBarItem::EnabledChanged() { TellControls(TzbControlChange::Enabled); }

void TzbBarItem::GlyphUpdated() {
  TellControls(TzbControlChange::Glyph, false, true);
  if (fManager->Customizing()) NotifyCustomizingItemChanged(*this);
  NotifyDesigner();
}

void TzbBarItem::ShortCutChanged() {
  TellControls(TzbControlChange::ShortCut);
  NotifyDesigner();
}

// The selected control of a window in menu mode is not repainted.
void TzbBarItem::UpdateControls() {
  for (TzbBarItemLink* link : fLinks) {
    TzbBarItemControl* c = link->Control();
    if (!c) continue;
    TzbBarWindow& w = c->Parent();
    if (w.SelectedControl() == c && w.IsActive()) continue;
    w.RepaintControl(*c);
  }
}

// Rebuilds the window of each link, even a link without a control, except where the link's control
// is the active selection.
void TzbBarItem::LayoutChanged() {
  for (TzbBarItemLink* link : fLinks) {
    TzbBarItemControl* c = link->Control();
    TzbBarWindow* w = link->Collection().BarControl();
    if (!w) continue;
    if (c && w->SelectedControl() == c && w->IsActive()) continue;
    w->RebuildLayout();
  }
}

void TzbBarItem::AlignChanged() {
  if (fLoading) return;
  for (TzbBarItemLink* link : fLinks)
    if (link->Control()) link->Control()->Changed(TzbControlChange::Align);
}

void TzbBarItem::VisibleChanged() {
  // At design time nothing is created or destroyed.
  if (fManager->Designing) return;
  {
    TzbBarLockScope lock(*fManager);
    // A copy: creating or destroying controls may change the link list.
    const std::vector<TzbBarItemLink*> links = fLinks;
    for (TzbBarItemLink* link : links) {
      link->Collection().RefreshLists();
      if (ActualVisible()) {
        link->SetVisible(true);
        if (!link->Control()) link->CreateControl();
        if (link->Control()) link->Control()->Changed(TzbControlChange::Visible);
      } else {
        link->SetVisible(false);
        if (link->Control()) {
          // Told before it is destroyed so its window rebuilds the layout.
          link->Control()->Changed(TzbControlChange::Visible);
          link->DestroyControl();
        }
      }
    }
  }
  if (fManager->Customizing()) NotifyCustomizingItemChanged(*this);
  NotifyDesigner();
}

void TzbBarItem::Click() {
  if (CanClicked()) DirectClick();
}

void TzbBarItem::DirectClick() {
  if (!GetEnabled()) return;
  // Nothing a click handler throws leaves here: the manager's handler or the application's
  // exception handler shows it. The manager's OnClickItem may free the item: its own click then
  // does not run, and nothing of it is read.
  TzbBarManager* manager = fManager;
  // The object link outlives the item; its Target turns null when the item is destroyed
  // (ResetObjectLinks).
  TzxObjectLink* self = AddObjectLink(this);
  try {
    manager->DoClickItem(*this);
    if (self->Target) DoClick();
  } catch (const std::exception& e) {
    if (manager->OnException)
      manager->OnException(e);
    else
      ApplicationHandleException(std::current_exception());
  } catch (...) {
    ApplicationHandleException(std::current_exception());
  }
  // self stays valid here even if a handler freed the item.
  RemoveObjectLink(self);
}

// OnClick takes precedence; the action never runs at design time.
void TzbBarItem::DoClick() {
  // A handler of the item's own; without one the action runs.
  if (OnClick)
    OnClick(*this);
  else if (fActionLink && !fManager->Designing)
    fActionLink->Execute();
}

TzbBarItem& TzbBarItemControl::Item() const { return *fLink->Item(); }

void TzbBarItemControl::GetDropDownColors(bool selected, bool pressed, int& arrowColorIndex, TBrush& brush) const {
  fParent->Manager().PainterClass().GetDropButtonColors(*this, selected, pressed, arrowColorIndex, brush);
}

std::string TzbBarItemControl::GetHint() const { return fLink->Item() ? fLink->Item()->Hint() : std::string(); }

// Menu windows never show hints, and an empty hint never shows.
bool TzbBarItemControl::ShowsHint() const { return !GetHint().empty() && !fParent->IsMenuWindow(); }

std::string TzbBarItemControl::GetCaption() const { return fLink->Item() ? fLink->RealCaption() : std::string(); }

bool TzbBarItemControl::BelongsToManager() const {
  return fLink->Item() && &fLink->Item()->BarManager() == &fParent->Manager();
}

bool TzbBarWindow::IsFlatLook() const { return Manager().PainterClass().JoinsMenuToOwner(*this); }

bool TzbBarItemControl::IsFlatLook() const { return fParent->IsFlatLook(); }

bool TzbBarItemControl::WantsDoubleClick() const { return fParent->Manager().Designing || HasSubMenu(); }

// While customizing, only controls of items of this window's manager can be selected.
bool TzbBarItemControl::CanSelect() const { return !fParent->Manager().IsCustomizing() || BelongsToManager(); }

bool TzbBarItemControl::Enabled() const { return fLink->Item() && fLink->Item()->GetEnabled(); }

// An enabled control always answers true; a disabled one only when the manager has disabled images
// and the link has no glyph of its own. The index is not used.
bool TzbBarItemControl::HasDisabledImage(int) const {
  if (Enabled()) return true;
  const TzbBarManager& m = fParent->Manager();
  return m.DisabledImages() != nullptr && fLink->RealGlyph().isNull();
}

void TzbBarItemControl::Changed(TzbControlChange change) {
  // Counted for every change, including those that end up doing nothing.
  ++ChangeCount;
  switch (change) {
    case TzbControlChange::Enabled:
      // A control that is now disabled (or can no longer be selected) stops being the selection.
      if ((!Enabled() || !CanSelect()) && fParent->SelectedControl() == this) fParent->DeselectControl();
      fParent->RepaintControl(*this);
      break;
    case TzbControlChange::Visible:
    case TzbControlChange::Layout:
    case TzbControlChange::Align:
    case TzbControlChange::PaintStyle:
    case TzbControlChange::ButtonStyle:
      fParent->RebuildLayout();
      break;
    case TzbControlChange::Caption:
      // A caption stretched over the rest of its line keeps its size; others take a new one.
      if (EffectiveAlign() == iaClient)
        fParent->RepaintControl(*this);
      else
        fParent->RebuildLayout();
      break;
    case TzbControlChange::Glyph:
      ImageChanged();
      break;
    case TzbControlChange::ShortCut:
      // Menus show the shortcut texts beside the captions; bars do not show them.
      if (fParent->IsMenuWindow()) fParent->RebuildLayout();
      break;
    default:
      fParent->RepaintControl(*this);
      break;
  }
}

void TzbBarItemControl::ImageChanged() { fParent->RepaintControl(*this); }

void TzbBarItemControl::PressedChanged() {
  // Repaints only on release.
  if (!Pressed) fParent->RepaintControl(*this);
}

TzbBarItemAlign TzbBarItemControl::EffectiveAlign() const {
  const TzbBarItem* item = fLink->Item();
  // Without an item, with iaLeft, or when the control is not the last of its window, the result is
  // iaLeft.
  if (!item || item->Align() == iaLeft || !fParent->IsLastControl(*this)) return iaLeft;
  return item->Align();
}

}  // namespace zyn
