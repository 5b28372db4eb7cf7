#include "widgets/bars/BarSubMenuControl.h"

#include "platform/PopupWindows.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarCustomizing.h"
#include "widgets/bars/BarEditItems.h"
#include "widgets/bars/BarHint.h"
#include "widgets/bars/BarItemControls.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/BarTexts.h"
#include "widgets/bars/BarUtils.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace zyn {

TzbBarSubMenuControl::TzbBarSubMenuControl(TzbBarManager& manager, TzbBarItemLinks& links)
    : TCustomzbBarControl(manager, links) {
  QWidget* w = CreateBarWidget(*this, nullptr);
  MakeNonActivatingPopup(w);
  w->resize(50, 30);
  SetWidget(w);
  CalcMetrics();
}

TzbBarSubMenuControl::~TzbBarSubMenuControl() {
  fClosing = true;
  FinishAnimation(false);  // closing during the animation skips the final placement
  delete fScrollTimer;
  delete fExpandTimer;
  DestroyItemControls();
  CollapseContainers();
  if (TzbBarItemControl* pending = TzbBarSubItemControl::PendingControl())
    for (TzbBarItemLink* link : fLinks->ShownLinks())
      if (link->Control() == pending) TzbBarSubItemControl::CancelPending();
  CloseChildMenu();
  fSelected = nullptr;
  TCustomzbBarControl::SetActive(false);
  if (ParentBar && IsBarControlAlive(ParentBar)) {
    if (ParentBar->ChildMenu == this) ParentBar->ChildMenu = nullptr;
    bool closeOwnerChain = false;
    if (OwnerControl) {
      OwnerControl->Active = false;
      if (auto* b = dynamic_cast<TzbBarButtonControl*>(OwnerControl)) {
        // The press on the button's arrow that closes the menu does not open it again when it
        // comes up; a toolbar whose drop-down menu closed leaves its menu mode.
        if (b->MouseOnDropDownPart()) ParentBar->IgnoreNextButtonUp = true;
        b->CloseDropDown();
        closeOwnerChain = !ParentBar->IsMenuWindow() && !ParentBar->IsClosing();
      }
      ParentBar->Invalidate();
    }
    if (closeOwnerChain) ParentBar->HideAll();
  }
  if (OnCloseUp) OnCloseUp();
}

void TzbBarSubMenuControl::Close() {
  if (fClosing) return;
  if (OwnerControl) {
    OwnerControl->ControlInactivate(true);
    return;
  }
  fLinks->DestroyBarControl();
}

void TzbBarSubMenuControl::CalcMetrics() {
  TCustomzbBarControl::CalcMetrics();
  // The painter measures from the line height (the flat looks from one pixel more) but leaves the
  // menu's line height as the base metrics made it ("0" + 6): entries grow by AdjustMenuLineSize.
  int lh = fLineHeight;
  fManager->PainterClass().CalcMenuMetrics(*this, lh, fDropArrowWidth, fExpandHeight, fGlyphReference);
}

TBrush TzbBarSubMenuControl::GetBackgroundBrush() const { return fManager->PainterClass().GetMenuFrameBrush(*this); }

TBrush TzbBarSubMenuControl::ItemBrush() const {
  return fManager->PainterClass().GetMenuItemBrush(*this, GetBackgroundBrush());
}

bool TzbBarSubMenuControl::IsPopupChain() const {
  // A nested menu opens with its entry's width as owner width: it answers as the menu it opens from.
  if (auto* parent = dynamic_cast<const TzbBarSubMenuControl*>(ParentBar)) return parent->IsPopupChain();
  return !OwnerWidth && !OwnerHeight;
}

// ---------------------------------------------------------------- container items

void TzbBarSubMenuControl::ExpandContainers() {
  if (fManager->IsCustomizing() || !fExpanded.empty()) return;
  fExpanding = true;
  std::vector<const TzbBarItem*> seen;
  for (int i = 0; i < fLinks->Count(); ++i) {
    TzbBarItemLink* link = fLinks->Items(i);
    TzbBarItem* item = link->Item();
    if (!item || !item->InheritsFrom(TCustomzbBarContainerItem::kClassName) || !link->Visible() ||
        !item->ActualVisible())
      continue;
    auto* container = static_cast<TCustomzbBarContainerItem*>(item);
    const bool first = std::find(seen.begin(), seen.end(), item) == seen.end();
    seen.push_back(item);
    const int before = fLinks->Count();
    container->AddListedItemLinks(*fLinks, i + 1, link, first);
    const int added = fLinks->Count() - before;
    // A container with a fixed group start (every one but the in-place sub-item) leaves the links
    // while its entries stand in its place, so it answers no accelerator; the walk goes on at its
    // place.
    int recent = -1;
    if (container->HasFixedBeginGroup()) recent = fLinks->TakeOut(link);
    fExpanded.push_back({link, i, recent});
    i += recent >= 0 ? added - 1 : added;
  }
  fExpanding = false;
}

void TzbBarSubMenuControl::CollapseContainers() {
  if (fExpanded.empty()) return;
  fExpanding = true;
  const std::vector<TExpanded> expanded = fExpanded;
  fExpanded.clear();
  for (auto it = expanded.rbegin(); it != expanded.rend(); ++it) {
    TzbBarItemLink* link = it->Link;
    const bool takenOut = it->Recent >= 0;
    // A link freed meanwhile (with its item) is neither back nor in the links.
    if (takenOut ? !fLinks->IsTakenOut(link) : fLinks->IndexOf(link) != it->Index) continue;
    if (!link->Item()) continue;
    static_cast<TCustomzbBarContainerItem*>(link->Item())
        ->DeleteListedItemLinks(*fLinks, it->Index + (takenOut ? 0 : 1));
    if (takenOut) fLinks->PutBack(link, it->Index, it->Recent);
  }
  for (const TExpanded& e : expanded)
    if (fLinks->IndexOf(e.Link) >= 0 && e.Link->Item())
      static_cast<TCustomzbBarContainerItem*>(e.Link->Item())->NeedsClear = true;
  fExpanding = false;
}

void TzbBarSubMenuControl::PostRecalculate() {
  if (fExpanding || fClosing) return;
  TCustomzbBarControl::PostRecalculate();
}

// ---------------------------------------------------------------- layout and placement

void TzbBarSubMenuControl::CalcItemRects(bool measuring, int* width, int* height) {
  fLinks->ClearItemRects();
  CreateItemControls();
  const TzbBarItemControlPainter& p = fManager->PainterClass();
  TRect start;
  int bottomLimit = 0;
  p.GetMenuItemsRect(*this, measuring, start, bottomLimit);
  const auto& shown = fLinks->ShownLinks();
  int top = start.Top, widest = 0;
  bool first = true, previousNonRecent = false;
  // Scrolled, the up arrow takes the first place: the entry after it starts without a separator.
  bool afterUpArrow = false;
  for (std::size_t i = static_cast<std::size_t>(std::max(0, fTopIndex)); i < shown.size(); ++i) {
    TzbBarItemLink* link = shown[i];
    TzbBarItemControl* c = link->Control();
    if (!c) continue;
    const bool nonRecent =
        RecentMode() && MenusExpanded() && fRecentCount >= 0 && link->RecentIndex() >= fRecentCount;
    // A block of less used entries (or the first entry after one) starts one pixel lower where the
    // painter draws a border between the blocks.
    const bool blockStart = first ? nonRecent && HasTearOffBand() : nonRecent != previousNonRecent;
    if (blockStart && p.HasNonRecentBlockBorder()) ++top;
    if (link->GetBeginGroup() && !first && !afterUpArrow) top += GetSeparatorSize();
    afterUpArrow = first && fTopIndex > 0 && !measuring;
    const int h = c->GetHeight();
    if (!measuring && top + h > bottomLimit) break;
    link->ItemRect = Rect(start.Left, top, start.Right, top + h);
    c->NonRecent = nonRecent;
    previousNonRecent = nonRecent;
    widest = std::max(widest, c->GetWidth());
    top += h;
    first = false;
  }
  if (!measuring) {
    // The arrows take the places of the first and the last entry laid out.
    std::vector<TzbBarItemLink*> laid;
    for (std::size_t i = static_cast<std::size_t>(std::max(0, fTopIndex)); i < shown.size(); ++i)
      if (!IsRectEmpty(shown[i]->ItemRect)) laid.push_back(shown[i]);
    const std::size_t remaining = shown.size() - std::min(shown.size(), static_cast<std::size_t>(std::max(0, fTopIndex)));
    fUpShown = fTopIndex > 0 && !laid.empty();
    fDownShown = laid.size() < remaining && !laid.empty();
    fUpRect = fDownRect = TRect{};
    fDownBlockLine = 0;
    if (fUpShown) {
      fUpRect = laid.front()->ItemRect;
      laid.front()->ItemRect = TRect{};
    }
    if (fDownShown && laid.size() > (fUpShown ? 1u : 0u)) {
      fDownRect = GetItemFullRect(laid.back()->Control(), true);
      // Down to the bottom margin, above the expand button when the menu shows one.
      fDownRect.Bottom = ShowsExpandButton() ? ExpandButtonRect().Top : ClientRect().Height() - 2;
      // The entry in the button's place begins a block of rarely used entries, or a frequently used
      // one follows such a block: the painter draws the line between the blocks above the button.
      const std::size_t before = laid.size() - 2;
      if (laid.size() >= 2 && !(fUpShown && before == 0)) {
        const TzbBarItemControl* below = laid.back()->Control();
        const TzbBarItemControl* above = laid[before]->Control();
        if (below && above && below->NonRecent != above->NonRecent) fDownBlockLine = below->NonRecent ? 1 : 2;
      }
      laid.back()->ItemRect = TRect{};
    } else {
      fDownShown = false;
    }
  }
  if (width && height) {
    // The painter's width is the window's: its margins count the frame (an empty menu is 100 pixels
    // wide). Its height leaves out the frame, which lies around it here with the tear-off band.
    p.CalcMenuSize(*this, widest, top - start.Top, *width, *height);
    *height -= TearOffBandHeight();  // the painter counts the band, which lies in the frame here
    const TRect in = ClientInsets();
    *height += in.Top + in.Bottom;
  }
}

void TzbBarSubMenuControl::Place() {
  int w = 0, h = 0;
  CalcItemRects(true, &w, &h);
  int left = AlignRight ? fRequested.X - w : fRequested.X, top = fRequested.Y;
  const TRect a = GetMonitorWorkArea(ToQPoint(fRequested));
  fFlippedLeft = fFlippedUp = false;
  if (a.Right < left + w) {
    if (!OwnerWidth) {
      left = a.Right - w;
    } else if (a.Right - left < left - OwnerWidth - a.Left) {
      left = left - OwnerWidth - w;
      fFlippedLeft = true;
    }
  }
  if (left < a.Left) {
    if (!OwnerWidth)
      left = a.Left;
    else if (!OpensToTheRight && a.Right - (left + w + OwnerWidth) > a.Left - left) {
      left = left + w + OwnerWidth;
      fFlippedLeft = true;
    }
  }
  left = std::max(a.Left, std::min(left, a.Right - w));
  if (a.Bottom < top + h) {
    if (OwnerHeight) {
      if (a.Bottom - top < top - OwnerHeight - a.Top) {
        top = top - OwnerHeight - h;
        fFlippedUp = true;
      } else {
        h = a.Bottom - top;
      }
    } else if (OwnerWidth || top - h < a.Top) {
      top = a.Bottom - h;
    } else {
      top -= h;
      fFlippedUp = true;
    }
  }
  if (top < a.Top) {
    const int below = fRequested.Y, above = fRequested.Y - OwnerHeight;  // the owning item's edges
    if (!OpensDownwards && OwnerHeight && a.Bottom - below > above - a.Top) {
      // A menu that opens upwards goes below its item when there is more room there.
      top = below;
      h = std::min(h, a.Bottom - top);
      fFlippedUp = true;
    } else {
      if (OpensDownwards && fFlippedUp) h -= a.Top - top;
      top = a.Top;
      h = std::min(h, a.Bottom - top);
    }
  }
  fWidget->setGeometry(left, top, w, h);
  CalcItemRects(false);
}

QFont TzbBarSubMenuControl::GetFontHandle() const {
  if (UseOwnFont) return OwnFont;
  if (ParentBar && IsBarControlAlive(ParentBar)) return ParentBar->GetFontHandle();
  return TCustomzbBarControl::GetFontHandle();
}

void TzbBarSubMenuControl::ShowAt(const TPoint& position, int ownerWidth, int ownerHeight) {
  if (!fWidget) return;
  OwnerWidth = ownerWidth;
  OwnerHeight = ownerHeight;
  fRequested = position;
  if (OnPopup) {
    OnPopup();
    if (!IsBarControlAlive(this)) return;
  }
  UpdateFont();  // the window it was opened from is known now
  SetActive(true);
  DestroyItemControls();
  ShowPlaced(AnimationAllowed);
}

void TzbBarSubMenuControl::ShowPlaced(bool animate) {
  ExpandContainers();
  CreateItemControls();
  ApplyRecentLimit();
  CreateItemControls();
  fTopIndex = 0;
  Place();
  Invalidate();
  const TzbBarMenuAnimations animation = ChooseAnimation();
  if ((animation == maUnfold || animation == maSlide) && animate && !fLinks->VisibleLinks().empty() &&
      !fManager->IsCustomizing())
    StartAnimation(animation);
  else if (animation == maFade)
    FadeInMenu(*fWidget);
  fWidget->show();
  UpdateShadow();
  if (ShowsExpandButton() && fManager->ShowFullMenusAfterDelay) StartExpandTimer(ExpandDelay);
  // Every showing of a new window sounds, also the menu expanded and made anew in place.
  PlayBarSound(0);
}

// ---------------------------------------------------------------- personalized menus

int TzbBarSubMenuControl::ExpandDelay = 4000;
int TzbBarSubMenuControl::ExpandHotDelay = 1000;

bool TzbBarSubMenuControl::RecentMode() const {
  return fManager->RecentItemsFirst() && fLinks->RecentItemsActive() && !fManager->IsCustomizing();
}

void TzbBarSubMenuControl::ApplyRecentLimit() {
  fRecentCount = RecentMode() ? fLinks->CalcRecentCount() : -1;
  fLinks->SetRecentLimit(RecentMode() && !MenusExpanded() ? fRecentCount : -1);
}

bool TzbBarSubMenuControl::ShowsExpandButton() const {
  return RecentMode() && fLinks->ShownLinks().size() < fLinks->VisibleLinks().size();
}

TRect TzbBarSubMenuControl::ExpandButtonRect() const {
  if (!ShowsExpandButton()) return TRect{};
  const TRect client = ClientRect();
  const int inset = fManager->PainterClass().GetMenuItemInset();
  const int bottom = client.Height() - inset - 1;
  return Rect(SideStripWidth() + inset + 1, bottom - fExpandHeight, client.Width() - inset - 1, bottom);
}

TRect TzbBarSubMenuControl::GetItemFullRect(const TzbBarItemControl* control, bool withSeparator) const {
  TRect r = GetItemRect(control);
  if (!control || !withSeparator || !control->Link().GetBeginGroup()) return r;
  // The first entry laid out, and the one right after the up arrow, have no separator band.
  const auto& shown = fLinks->ShownLinks();
  const auto at = std::find(shown.begin(), shown.end(), &control->Link());
  const int place = static_cast<int>(at - shown.begin());
  if (at == shown.end() || place <= std::max(0, fTopIndex) + (fTopIndex > 0 ? 1 : 0)) return r;
  r.Top -= GetSeparatorSize();
  return r;
}

int TzbBarSubMenuControl::GetSeparatorSize() const { return fManager->PainterClass().GetMenuSeparatorHeight(); }

TBrush TzbBarSubMenuControl::NonRecentBrush() const {
  const TColor face = ColorToRGB(clBtnFace);
  auto up = [](int v) { return std::min(255, v + 20); };
  return SolidBrush(RGB(up(GetRValue(face)), up(GetGValue(face)), up(GetBValue(face))));
}

void TzbBarSubMenuControl::StartExpandTimer(int delay, bool hotOnly) {
  fExpandHotOnly = hotOnly;
  if (!fExpandTimer) {
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    TzbBarSubMenuControl* self = this;
    QObject::connect(timer, &QTimer::timeout, [self]() {
      if (!IsBarControlAlive(self)) return;
      if (!self->fExpandHotOnly) {
        self->Expand();  // also while a sub-menu is open: it closes as the menu is made anew
        return;
      }
      // Restarted by a selection change: the expand button only offers itself.
      if (self->ChildMenu || !self->ShowsExpandButton()) return;
      self->fExpandHot = true;
      self->Invalidate();
    });
    fExpandTimer = timer;
  }
  static_cast<QTimer*>(fExpandTimer)->start(delay);
}

void TzbBarSubMenuControl::MakeExpandButtonHot() {
  fExpandHot = true;
  Invalidate();
  if (fManager->ShowFullMenusAfterDelay)
    StartExpandTimer(ExpandHotDelay);
  else
    ShowBarHintText(*fManager, BarText("Expand (Ctrl-Down)"));
}

void TzbBarSubMenuControl::Expand() {
  if (fExpandTimer) static_cast<QTimer*>(fExpandTimer)->stop();
  fExpandHot = false;
  if (!ShowsExpandButton() || !fWidget) return;
  WaitForAnimation();
  MenusExpanded() = true;
  // The menu is made anew in place: its sub-menu closes, its entries are created again for all its
  // links, and it is placed at its requested position and shown again (unfolding or sliding out as
  // a menu that opens). The selected link stays selected.
  CloseChildMenu();
  if (!IsBarControlAlive(this)) return;
  TzbBarItemLink* selected = fSelected ? &fSelected->Link() : nullptr;
  DestroyItemControls();
  CollapseContainers();
  ShowPlaced(true);
  if (selected && fLinks->IndexOf(selected) >= 0 && selected->Control()) SelectItem(selected->Control());
}

void TzbBarSubMenuControl::RebuildLayout() {
  if (fClosing || fExpanding || !fWidget) return;
  // In customizing the selected control is selected again at its link's place once the controls
  // are made anew; outside customizing the selection goes with the old controls.
  TzbBarItemControl* keep = fSelected;
  const int keepIndex = keep && fManager->Customizing() ? fLinks->IndexOf(&keep->Link()) : -1;
  DestroyItemControls();
  if (fWidget->isVisible()) {
    CollapseContainers();
    ExpandContainers();
  }
  CreateItemControls();
  ApplyRecentLimit();
  CreateItemControls();
  if (keepIndex >= 0 && keepIndex < fLinks->Count()) fSelected = fLinks->Items(keepIndex)->Control();
  // A scrolled menu measures from its top index: one that lost entries shrank, so it takes the
  // entries above back while that keeps the down arrow away, and fills up again.
  //
  // A shown menu is placed anew where it is, not shown again through Show: Show runs the popup
  // callback (OnPopup), whose handler commonly clears and fills the menu's links, and the changed
  // links post the menu another rebuild: the menu would rebuild and call its handler without end.
  const auto layOut = [this] {
    if (fWidget->isVisible())
      Place();
    else
      CalcItemRects(false);
  };
  layOut();
  if (fTopIndex > 0 && !fDownShown) {
    while (fTopIndex > 0) {
      --fTopIndex;
      layOut();
      if (fDownShown) {
        ++fTopIndex;
        layOut();
        break;
      }
    }
  }
  Invalidate();
  UpdateShadow();
}

// ---------------------------------------------------------------- painting

TzbBarItemLinks* TzbBarSubMenuControl::ParentLinks() const {
  return ParentBar && IsBarControlAlive(ParentBar) ? &ParentBar->ItemLinks() : nullptr;
}

TzbBarItemLink* TzbBarSubMenuControl::OpenerLink() const { return OwnerControl ? &OwnerControl->Link() : nullptr; }

const QImage* TzbBarSubMenuControl::MenuBackgroundBitmap() const {
  return OwnBackground.isNull() ? TCustomzbBarControl::MenuBackgroundBitmap() : &OwnBackground;
}

void TzbBarSubMenuControl::PaintNonClient(TCanvas& dc) {
  const TzbBarItemControlPainter& p = fManager->PainterClass();
  const TRect window = Rect(0, 0, fWidget ? fWidget->width() : 0, fWidget ? fWidget->height() : 0);
  // The painter fills the tear-off band inside the frame; the band is active while it is hot.
  fPaintingBand = HasTearOffBand();
  p.DrawMenuFrame(*this, dc, window);
  fPaintingBand = false;
}

void TzbBarSubMenuControl::Paint() {
  TCanvas& dc = Canvas();
  const TzbBarItemControlPainter& p = fManager->PainterClass();
  PaintNonClient(WindowCanvas());
  const TBrush brush = GetBackgroundBrush();
  fItemBrush = brush;
  const TRect client = ClientRect();
  p.DrawMenuClientFrame(*this, dc, brush, client);
  TRect inner = client;
  InflateRect(inner, -1, -1);
  if (fLinks->VisibleLinks().empty()) {
    // An empty menu: the background right of the side strip, then the strip.
    TRect rest = inner;
    rest.Left = std::min(rest.Right, rest.Left + SideStrip);
    PaintBackground(dc, rest, false);
    PaintSideStrip(dc, inner);
    return;
  }
  CalcItemRects(false);
  int lastBottom = inner.Top;
  bool first = true, previousNonRecent = false;
  // The entry before the down arrow, or the last one, ends its line.
  const TzbBarItemLink* lastLaid = nullptr;
  for (TzbBarItemLink* link : fLinks->ShownLinks())
    if (link->Control() && !IsRectEmpty(link->ItemRect)) lastLaid = link;
  for (TzbBarItemLink* link : fLinks->ShownLinks()) {
    TzbBarItemControl* c = link->Control();
    if (!c) continue;
    c->SeparatorRect = TRect{};
    c->SetVisibleInMenu(!IsRectEmpty(link->ItemRect));
    if (!IsBarControlAlive(this)) return;
    if (IsRectEmpty(link->ItemRect)) continue;
    const bool beginsGroup = link->GetBeginGroup() && !first;
    fItemBrush = c->NonRecent && !p.PaintsNonRecentItems() ? NonRecentBrush() : brush;
    // The gap between the side strip (or the frame) and the item.
    const int leftMargin = std::max(0, link->ItemRect.Left - (inner.Left + SideStrip));
    if (beginsGroup) {
      p.DrawMenuSeparator(*this, *c, leftMargin, link->ItemRect, dc);
    }
    TzbMenuItemPlace place;
    place.PreviousNonRecent = previousNonRecent;
    place.First = first;
    place.Last = link == lastLaid;
    place.BeginsGroup = beginsGroup;
    place.LeftMargin = leftMargin;
    place.ClientBottom = inner.Bottom;
    fItemBrush = c->NonRecent && !p.PaintsNonRecentItems() ? NonRecentBrush() : brush;
    p.DrawMenuItemDecoration(*this, *c, place, link->ItemRect, dc);
    c->LastInLine = link == lastLaid;
    PaintItem(*c);
    lastBottom = link->ItemRect.Bottom;
    previousNonRecent = c->NonRecent;
    first = false;
  }
  fItemBrush = brush;
  if (fDownShown) lastBottom = std::max(lastBottom, fDownRect.Bottom);
  const TRect expand = ExpandButtonRect();
  const int restBottom = IsRectEmpty(expand) ? inner.Bottom : expand.Top;
  // The painter paints the uncovered rest, the expand button and the scroll buttons.
  p.DrawMenuBackground(*this, dc, Rect(inner.Left, lastBottom, inner.Right, std::max(lastBottom, restBottom)), expand,
                       fExpandHot);
  PaintSideStrip(dc, inner);
  NotifyUnplacedLinks();
}

void TzbBarSubMenuControl::PaintSideStrip(TCanvas& dc, const TRect& inner) {
  if (SideStrip <= 0) return;
  const TRect strip = Rect(inner.Left, inner.Top, std::min(inner.Right, inner.Left + SideStrip), inner.Bottom);
  if (fManager->Designing)
    TzbBarItemControlPainter::FillWith(dc, strip, SolidBrush(clBtnShadow));  // the library shows where it lies
  else if (OnPaintSideStrip)
    OnPaintSideStrip(dc, strip);
}

// ---------------------------------------------------------------- input

int TzbBarSubMenuControl::ScrollInterval = 80;

void TzbBarSubMenuControl::Scroll(int direction) {
  if (fScrollDirection == direction) return;
  fScrollDirection = direction;
  HotTrackItem(nullptr);
  if (!IsBarControlAlive(this)) return;
  if (!fScrollTimer) {
    auto* timer = new QTimer;
    TzbBarSubMenuControl* self = this;
    QObject::connect(timer, &QTimer::timeout, [self]() {
      if (IsBarControlAlive(self)) self->ScrollTick();
    });
    fScrollTimer = timer;
  }
  static_cast<QTimer*>(fScrollTimer)->start(ScrollInterval);
}

void TzbBarSubMenuControl::ScrollTick() {
  if (!fScrollDirection) return;
  // The pointer itself decides, not the last move the menu heard of: a pointer that left the menu
  // from its arrow may have sent the menu nothing more. A customizing drag has its own pointer.
  TzbBarDragAndDrop* drag = fManager->Customizing() ? TzbBarDragAndDrop::Current() : nullptr;
  if (drag && &drag->Manager() != fManager) drag = nullptr;
  const TPoint pointer = drag ? drag->LastPoint() : FromQPoint(QCursor::pos());
  const TPoint at = ScreenToClient(pointer);
  const bool onArrow =
      fScrollDirection < 0 ? fUpShown && PtInRect(fUpRect, at) : fDownShown && PtInRect(fDownRect, at);
  if (!onArrow) {
    // Off the arrow: the scrolling stops and the menu (or the drag) follows the pointer again.
    StopScrolling();
    if (drag) {
      if (QWidget* form = fManager->Form()) {
        const QPoint global = ToQPoint(pointer);
        QCoreApplication::postEvent(form, new QMouseEvent(QEvent::MouseMove, QPointF(form->mapFromGlobal(global)),
                                                          QPointF(global), Qt::NoButton, Qt::LeftButton,
                                                          Qt::NoModifier));
      }
    } else {
      MouseMove(at);
    }
    return;
  }
  const int shownCount = static_cast<int>(fLinks->ShownLinks().size());
  if (fScrollDirection < 0)
    --fTopIndex;
  else if (fTopIndex < shownCount - 1)
    ++fTopIndex;
  else
    return;
  CalcItemRects(false);
  Invalidate();
}

bool TzbBarSubMenuControl::DragScroll(const TPoint& p) {
  if (fUpShown && PtInRect(fUpRect, p)) {
    Scroll(-1);
  } else if (fDownShown && PtInRect(fDownRect, p)) {
    Scroll(1);
  } else {
    StopScrolling();
  }
  return IsBarControlAlive(this) && Scrolling();
}

void TzbBarSubMenuControl::StopScrolling() {
  if (!fScrollDirection) return;
  fScrollDirection = 0;
  if (fScrollTimer) static_cast<QTimer*>(fScrollTimer)->stop();
  fLastMouse = Point(-1, -1);
}

void TzbBarSubMenuControl::KeepOwnerSelected() {
  TCustomzbBarControl* parent = ParentBar;
  TzbBarItemControl* owner = OwnerControl;
  if (!owner || !IsBarControlAlive(parent) || parent->ChildMenu != this) return;
  // A delayed close of the owner or a delayed open of the entry the pointer crossed on its way here
  // is dropped: the pointer has reached this menu.
  if (TzbBarItemControl* pending = TzbBarSubItemControl::PendingControl()) {
    const TzbBarItemLinks& links = parent->ItemLinks();
    for (int i = 0; i < links.Count(); ++i)
      if (links.Items(i)->Control() == pending) TzbBarSubItemControl::CancelPending();
  }
  TzbBarItemControl* crossed = parent->SelectedControl();
  if (crossed == owner) return;
  if (crossed && crossed->Active) {
    crossed->ControlInactivate(true);
    if (!IsBarControlAlive(this) || !IsBarControlAlive(parent) || parent->ChildMenu != this) return;
  }
  owner->SelectedByMouse = true;
  owner->Active = true;
  parent->SetSelectedControl(owner);
}

void TzbBarSubMenuControl::MouseMove(const TPoint& p) {
  // A move the menu ignores anyway (the pointer where it was last seen, or customizing) leaves a
  // running opening animation alone: a menu unfolding under the resting pointer keeps unfolding.
  if (fAnimating && IgnoreMouseMove(ClientToScreen(p))) return;
  WaitForAnimation();
  if (TearOffMouseMove(p)) return;
  if (fManager->Customizing() && CustomizingMouseMove(*this, p)) return;
  if (PtInRect(ClientRect(), p)) {
    KeepOwnerSelected();
    if (!IsBarControlAlive(this)) return;
  }
  const TRect expand = ExpandButtonRect();
  if (!IsRectEmpty(expand) && PtInRect(expand, p)) {
    // The button does not offer itself while an edit of the menu is being edited.
    const auto* edit = dynamic_cast<const TzbBarEditControl*>(fSelected);
    if (!fExpandHot && !(edit && edit->Focused())) {
      HotTrackItem(nullptr);
      if (!IsBarControlAlive(this)) return;
      MakeExpandButtonHot();
    }
    return;
  }
  if (fExpandHot) {
    fExpandHot = false;
    if (!fManager->ShowFullMenusAfterDelay) HideBarHint(*fManager);
    if (fExpandTimer) static_cast<QTimer*>(fExpandTimer)->stop();
    Invalidate();
  }
  if (fUpShown && PtInRect(fUpRect, p)) {
    Scroll(-1);
    return;
  }
  if (fDownShown && PtInRect(fDownRect, p)) {
    Scroll(1);
    return;
  }
  StopScrolling();
  TCustomzbBarControl::MouseMove(p);
}

void TzbBarSubMenuControl::SetSelectedControl(TzbBarItemControl* control) {
  const bool selectionChanged = control != fSelected;
  TCustomzbBarControl::SetSelectedControl(control);
  // Every selection change while the expand button is normal starts the delay anew.
  if (selectionChanged && IsBarControlAlive(this) && !fClosing && !fExpandHot && fManager->ShowFullMenusAfterDelay &&
      ShowsExpandButton() && !MenusExpanded())
    StartExpandTimer(ExpandDelay, true);
  if (!control || fClosing || !IsBarControlAlive(this)) return;
  // A control selected by the keyboard scrolls into view.
  const auto& shown = fLinks->ShownLinks();
  const int place = static_cast<int>(std::find(shown.begin(), shown.end(), &control->Link()) - shown.begin());
  if (place >= static_cast<int>(shown.size())) return;
  bool changed = false;
  if (fUpShown && place <= fTopIndex) {
    fTopIndex = std::max(0, place - 1);
    changed = true;
    CalcItemRects(false);
  }
  for (int guard = 0; fDownShown && IsRectEmpty(control->Link().ItemRect) && place > fTopIndex && guard < 1000;
       ++guard) {
    ++fTopIndex;
    changed = true;
    CalcItemRects(false);
  }
  if (changed) Invalidate();
}

void TzbBarSubMenuControl::MouseDown(const TPoint& p, TzbMouseButton button) {
  WaitForAnimation();
  if (fManager->Customizing() && CustomizingMouseDown(*this, p, button == mbRight)) return;
  if (fScrollDirection) return;
  if (button == mbRight && IsPopupChain()) button = mbLeft;
  if (button == mbLeft && TearOffMouseDown(p)) return;
  if (button == mbLeft && !IgnoreNextButtonUp && PtInRect(ExpandButtonRect(), p)) {
    // A hot button expands the menu; a normal one first clears the selection and becomes hot.
    if (fExpandHot) {
      Expand();
      return;
    }
    // The press ends the editing of an edit first: the mouse does not take the selection from it.
    if (auto* edit = dynamic_cast<TzbBarEditControl*>(fSelected); edit && edit->Focused()) {
      edit->ControlInactivate(false);
      if (!IsBarControlAlive(this)) return;
    }
    HotTrackItem(nullptr);
    if (!IsBarControlAlive(this)) return;
    MakeExpandButtonHot();
    return;
  }
  TCustomzbBarControl::MouseDown(p, button);
}

void TzbBarSubMenuControl::MouseUp(const TPoint& p, TzbMouseButton button) {
  if (button == mbRight && IsPopupChain()) button = mbLeft;
  TCustomzbBarControl::MouseUp(p, button);
}

bool TzbBarSubMenuControl::KeyDown(int key, unsigned shift) {
  WaitForAnimation();
  if (ShowsExpandButton()) {
    if (key == Qt::Key_Down && (shift & ssCtrl)) {
      Expand();
      return true;
    }
    const auto& shown = fLinks->ShownLinks();
    if ((key == Qt::Key_Down || key == Qt::Key_Tab) && shift == 0 && fSelected && !shown.empty() &&
        &fSelected->Link() == shown.back()) {
      Expand();
      return !IsBarControlAlive(this) || KeyDown(key, shift);
    }
  }
  // A key the selected control wants is its own before the window moves the selection.
  if (fSelected && fSelected->WantsKey(key) && fSelected->KeyDown(key)) return true;
  if (!IsBarControlAlive(this)) return true;
  if (TCustomzbBarControl::KeyDown(key, shift)) return true;
  if (!IsBarControlAlive(this)) return true;
  if (fSelected && fSelected->KeyDown(key)) return true;
  if (!IsBarControlAlive(this)) return true;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (fSelected) fSelected->Click(false);
      return true;
    case Qt::Key_Escape: {
      TCustomzbBarControl* parent = ParentBar;
      if (parent && parent->SelectedControl() && OwnerControl) {
        parent->SelectedControl()->ControlInactivate(true);
        if (IsBarControlAlive(parent)) parent->MenuClosedByKey();
      } else {
        Close();
      }
      return true;
    }
    case Qt::Key_Left: {
      TCustomzbBarControl* parent = ParentBar;
      if (!parent || !parent->SelectedControl()) return true;
      if (parent->IsMenuWindow()) {
        parent->SelectedControl()->ControlInactivate(true);
        return true;
      }
      if (parent->IsVertical()) return KeyDown(Qt::Key_Escape, 0);
      parent->KeyDown(Qt::Key_Left, 0);
      return true;
    }
    case Qt::Key_Right: {
      TCustomzbBarControl* top = GetRootBarControl();
      if (top != this && !top->IsMenuWindow()) top->KeyDown(Qt::Key_Right, 0);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace zyn
