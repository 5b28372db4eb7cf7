/*
 * Click, hint and paint behaviour of the quick-customization entries. Each check entry's link
 * keeps in its Data a link of the owner toolbar, which OwnerLink accepts only while that link is
 * still among the owner's links. A click flips that link's visibility and repaints the entry. The
 * entry's control paints a square check column before the ordinary button, with a check sign while
 * the link is visible.
 */
#include "widgets/bars/BarQuickItems.h"

#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/BarWindow.h"

#include <cstring>

namespace zyn {

// ---------------------------------------------------------------- items

TzbBarQuickCustItem::TzbBarQuickCustItem(TzbBarManager& manager, TzbBarItemLinks& ownerLinks)
    : TzbBarButton(manager), fOwnerLinks(&ownerLinks) {
  CloseSubMenuOnClick = false;
}

TzbBarItemLink* TzbBarQuickCustItem::OwnerLink(const TzbBarItemLink& entry) const {
  // Data is compared with the owner's current links before use, so a link removed from the toolbar
  // since the menu was filled gives nil and the click does nothing.
  auto* link = reinterpret_cast<TzbBarItemLink*>(entry.Data);
  return link && fOwnerLinks->IndexOf(link) >= 0 ? link : nullptr;
}

void TzbBarQuickCustItem::DoClick() {
  TzbBarItemLink* entry = ClickItemLink;
  TzbBarItemLink* owner = entry ? OwnerLink(*entry) : nullptr;
  if (!owner) return;
  owner->SetVisible(!owner->Visible());
  // The entry is repainted at once so its check column shows the new visibility.
  if (TzbBarItemControl* c = entry->Control()) c->Parent().RepaintControl(*c);
}

bool TzbBarQuickCustItem::InheritsFrom(const char* c) const { return IsClassName(c, kClassName) || TzbBarButton::InheritsFrom(c); }

bool TzbBarQuickCustExtButton::InheritsFrom(const char* c) const {
  return IsClassName(c, kClassName) || TzbBarButton::InheritsFrom(c);
}

TzbBarQuickSubItem::TzbBarQuickSubItem(TzbBarManager& manager) : TzbBarSubItem(manager) {
  KeepLinksFixed = true;
  // Each popup hands the sub-item to OnFill, which rebuilds its links from the toolbar's current
  // state.
  OnPopup = [this](TzbBarItem&) {
    if (OnFill) OnFill(*this);
  };
}

bool TzbBarQuickSubItem::InheritsFrom(const char* c) const { return IsClassName(c, kClassName) || TzbBarSubItem::InheritsFrom(c); }

// ---------------------------------------------------------------- controls

int TzbBarQuickCustExtButtonControl::CheckColumnWidth() const { return GetHeight(); }

// The check column is as wide as the control is high, so a 22-pixel-high entry is 22 pixels wider
// than its button.
int TzbBarQuickCustExtButtonControl::GetWidth() const { return TzbBarButtonControl::GetWidth() + CheckColumnWidth(); }

void TzbBarQuickCustExtButtonControl::Paint(const TRect& rect, int view) {
  // A zero-width rect paints nothing.
  if (rect.Left == rect.Right) return;
  TzbBarWindow& w = Parent();
  TCanvas& dc = w.Canvas();
  const TzbBarItemControlPainter& p = w.Manager().PainterClass();
  const bool selected = IsDrawnSelected();
  TRect cell = Rect(rect.Left, rect.Top, rect.Left + CheckColumnWidth(), rect.Bottom);
  TzbBarItemControlPainter::FillWith(dc, cell, w.CurrentBrush());
  int cellRight = cell.Right;
  // cellRight is passed by reference; the button and the frame below start from the edge it
  // returns, not from cell.Right.
  p.DrawQuickCheckCell(*this, dc, selected, cellRight, cell);
  if (Checked()) {
    // Below 16 points the sign is 9×7; at 16 or more, 18×14. In a 24-pixel cell it starts (24-9)/2
    // = 7 pixels in.
    const int scale = w.FontPointSize() < 16 ? 1 : 2;
    const int signWidth = 9 * scale, signHeight = 7 * scale;
    p.DrawCheckSign(*this, dc, scale, cell.Left + (cell.Width() - signWidth) / 2,
                    cell.Top + (cell.Height() - signHeight) / 2);
  }
  TzbBarButtonControl::Paint(Rect(cellRight, rect.Top, rect.Right, rect.Bottom), view);
  p.DrawQuickItemFrame(*this, dc, selected, Rect(rect.Left, rect.Top, cellRight, rect.Bottom), rect);
}

TzbBarItemLink* TzbBarQuickCustItemControl::OwnerLink() const {
  const auto* item = dynamic_cast<const TzbBarQuickCustItem*>(&Item());
  return item ? item->OwnerLink(Link()) : nullptr;
}

bool TzbBarQuickCustItemControl::Checked() const {
  const TzbBarItemLink* owner = OwnerLink();
  return owner && owner->Visible();
}

std::string TzbBarQuickCustItemControl::GetHint() const {
  const TzbBarItemLink* owner = OwnerLink();
  // With the owner link gone or without an item, the hint is empty and the shortcut below is 0.
  return owner && owner->Item() ? owner->Item()->Hint() : std::string();
}

TShortCut TzbBarQuickCustItemControl::ShownShortCut() const {
  const TzbBarItemLink* owner = OwnerLink();
  return owner && owner->Item() ? owner->Item()->ShortCut() : 0;
}

}  // namespace zyn
