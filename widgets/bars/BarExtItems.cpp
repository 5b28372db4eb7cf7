/*
 * Implements the static, progress and large button items and the controls that size and paint
 * their links. Each item setter returns early on an unchanged value, stores the new one, then asks
 * the bars to lay the item out anew when its size can change or only repaints its controls when
 * just the look changes; while loading, the static and progress setters (and progress range
 * handling) skip this step. The controls compute their size along and across a horizontal toolbar
 * and swap the two for vertical toolbars, and every drawing step goes through the manager's
 * painter. The large button couples ImageIndex and LargeImageIndex while SyncImageIndex is on, and
 * uses flags set by the Read methods until Loaded clears them.
 */
#include "widgets/bars/BarExtItems.h"

#include "platform/QtText.h"
#include "widgets/bars/BarControl.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/SideBarImageList.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/BarUtils.h"
#include "widgets/bars/BarWindow.h"

#include <algorithm>
#include <cstring>

namespace zyn {

namespace {


// Measured on the parent window's canvas with ampersands stripped, so an accelerator marker adds
// no width.
int TextWidthOf(const TzbBarItemControl& c, const std::string& text) {
  return c.Parent().Canvas().TextWidth(ToQString(StripAmpersands(text)));
}

// A null list or an index the list rejects both count as no image.
bool ImageIn(const TzbSideBarImageList* list, int index) { return list && list->IsValid(index); }

// Swaps the axes of a rectangle inside a vertical bar's frame: (x, y) → (y, x).
TRect Swapped(const TRect& r) { return Rect(r.Top, r.Left, r.Bottom, r.Right); }

}  // namespace

// The result is counted on both sides of a rectangle, so an etched static loses 4 pixels in each
// direction.
int StaticBorderWidth(TzbBarStaticBorderStyle style) {
  switch (style) {
    case sbsLowered:
    case sbsRaised:
      return 1;
    case sbsEtched:
    case sbsBump:
      return 2;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------- static

bool TzbBarStatic::InheritsFrom(const char* c) const { return IsClassName(c, kClassName) || TzbBarItem::InheritsFrom(c); }

// Relayout makes the bars lay the item out again, while Repaint only updates its controls; the
// counters record how often each happened.
void TzbBarStatic::Relayout() {
  ++LayoutCount;
  LayoutChanged();
}

void TzbBarStatic::Repaint() {
  ++RepaintCount;
  UpdateControls();
}

// Alignment only moves the caption inside an unchanged rectangle, so a repaint is enough.
void TzbBarStatic::SetAlignment(TAlignment value) {
  if (value == fAlignment) return;
  fAlignment = value;
  if (!IsLoading()) Repaint();
}

void TzbBarStatic::SetBorderStyle(TzbBarStaticBorderStyle value) {
  if (value == fBorderStyle) return;
  fBorderStyle = value;
  if (IsLoading()) return;
  // Only a static of fixed width and height keeps its size when its border changes.
  if (Width() != 0 && Height() != 0)
    Repaint();
  else
    Relayout();
}

// Hiding or showing the caption changes the computed width and height, hence a relayout even for a
// fixed-size static.
void TzbBarStatic::SetShowCaption(bool value) {
  if (value == fShowCaption) return;
  fShowCaption = value;
  if (!IsLoading()) Relayout();
}

// Index 0 to 3 is left indent, right indent, width and height; SetWidth(-5) stores 0, which means
// a computed width.
void TzbBarStatic::SetSize(int index, int value) {
  value = std::max(0, value);
  if (value == fSizes[index]) return;
  fSizes[index] = value;
  if (!IsLoading()) Relayout();
}

// A glyph image or an image index valid for the manager's image count.
bool TzbBarStatic::HasGlyph() const { return !Glyph().isNull() || IsImageAssigned(BarManager().ImageCount()); }

// ---------------------------------------------------------------- progress item

bool TzbBarProgressItem::InheritsFrom(const char* c) const {
  return IsClassName(c, kClassName) || TzbBarStatic::InheritsFrom(c);
}

// Invalidates only the bar part of each link's control, skipping links with another kind of
// control or an empty ItemRect; view is 2 in a vertical toolbar, 1 in a menu window and 0
// otherwise, the same codes Paint receives.
void TzbBarProgressItem::RepaintBar() {
  ++RepaintCount;
  for (int i = 0; i < LinkCount(); ++i) {
    auto* c = dynamic_cast<TzbBarProgressControl*>(GetLink(i)->Control());
    if (!c) continue;
    const TRect r = GetLink(i)->ItemRect;
    if (IsRectEmpty(r)) continue;
    c->Parent().InvalidateClientRect(c->BarRect(r, c->Parent().IsVertical() ? 2 : c->Parent().IsMenuWindow() ? 1 : 0));
  }
}

void TzbBarProgressItem::SetColor(TColor value) {
  if (value == fColor) return;
  fColor = value;
  RepaintBar();
}

void TzbBarProgressItem::SetSmooth(bool value) {
  if (value == fSmooth) return;
  fSmooth = value;
  RepaintBar();
}

// Max below Min pulls Min down (Min 50, SetMax(30) gives 30..30); Min above Max pushes Max up (Max
// 100, SetMin(120) gives 120..120).
void TzbBarProgressItem::SetMax(int value) { SetParams(std::min(value, fMin), value); }
void TzbBarProgressItem::SetMin(int value) { SetParams(value, std::max(fMax, value)); }

// Called directly it can store Max below Min; ApplyRange repairs that, or Loaded does once reading
// has finished.
void TzbBarProgressItem::SetParams(int min, int max) {
  if (min == fMin && max == fMax) return;
  fMin = min;
  fMax = max;
  if (IsLoading()) return;
  ApplyRange();
}

// With the range 80..20, Min becomes 20 and a position of 50 is set to 20; SetPosition repaints on
// a change, so the bar is repainted here only when the position already lies in range.
void TzbBarProgressItem::ApplyRange() {
  if (fMax < fMin) fMin = fMax;
  if (fPosition < fMin)
    SetPosition(fMin);
  else if (fPosition > fMax)
    SetPosition(fMax);
  else
    RepaintBar();
}

// The lower bound min(fMin, fMax) keeps std::clamp's low bound at or below its high bound while
// loading may hold Max below Min; with 0..100, SetPosition(150) stores 100.
void TzbBarProgressItem::SetPosition(int value) {
  value = std::clamp(value, std::min(fMin, fMax), fMax);
  if (value == fPosition) return;
  fPosition = value;
  RepaintBar();
}

// While reading, SetParams stored the range without applying it, so the position may still lie
// outside it here.
void TzbBarProgressItem::Loaded() {
  TzbBarStatic::Loaded();
  // The range read from the form is applied as a new one (no value past the integer range is made
  // up to force it: a Max of the largest integer is a range like any other).
  ApplyRange();
}

// ---------------------------------------------------------------- large button

bool TzbBarLargeButton::InheritsFrom(const char* c) const { return IsClassName(c, kClassName) || TzbBarButton::InheritsFrom(c); }

// Unlike the static, the large button keeps no layout counter.
void TzbBarLargeButton::Relayout() { LayoutChanged(); }

// Graying only changes how the glyph is drawn, so the size stays and the controls are just
// updated.
void TzbBarLargeButton::SetAutoGrayScale(bool value) {
  if (value == fAutoGrayScale) return;
  fAutoGrayScale = value;
  UpdateControls();
}

void TzbBarLargeButton::SetGlyphLayout(TzbBarGlyphLayout value) {
  if (value == fGlyphLayout) return;
  fGlyphLayout = value;
  Relayout();
}

// Negative values are dropped; 0 lets SizeAlong compute the size from glyph and caption.
void TzbBarLargeButton::SetWidth(int value) {
  if (value < 0 || value == fWidth) return;
  fWidth = value;
  Relayout();
}

void TzbBarLargeButton::SetHeight(int value) {
  if (value < 0 || value == fHeight) return;
  fHeight = value;
  Relayout();
}

void TzbBarLargeButton::SetShowCaption(bool value) {
  if (value == fShowCaption) return;
  fShowCaption = value;
  Relayout();
}

// Images are stored without comparison and always relayout, since the glyph size decides the
// control's size.
void TzbBarLargeButton::SetHotGlyph(const QImage& value) {
  fHotGlyph = value;
  Relayout();
}

void TzbBarLargeButton::SetLargeGlyph(const QImage& value) {
  fLargeGlyph = value;
  Relayout();
}

void TzbBarLargeButton::SetHotImageIndex(int value) {
  if (value == fHotImageIndex) return;
  fHotImageIndex = value;
  Relayout();
}

// With sync on and not already inside a coupling: while loading, if ImageIndex was read from the
// stream, sync stays on only when both indices agree (ImageIndex 3 then LargeImageIndex 5 turns it
// off); otherwise the large index is copied through the base setter under fCoupling, so the
// override's reverse coupling does not run back into this method.
void TzbBarLargeButton::LargeImageIndexChanged() {
  if (fSyncImageIndex && !fCoupling) {
    if (IsLoading() && fImageIndexRead) {
      fSyncImageIndex = fLargeImageIndex == ImageIndex();
    } else {
      fCoupling = true;
      TzbBarButton::SetImageIndex(fLargeImageIndex);
      fCoupling = false;
    }
  }
  Relayout();
}

void TzbBarLargeButton::SetLargeImageIndex(int value) {
  if (value == fLargeImageIndex) return;
  fLargeImageIndex = value;
  LargeImageIndexChanged();
}

// The base setter always runs first. While loading with no large index yet, and sync on or not
// read, the value also becomes the large index (a stream with only ImageIndex 4 gives
// LargeImageIndex 4). Otherwise, unless sync came from the stream, setting the image index turns
// sync off, at run time too, since Loaded clears the read flags.
void TzbBarLargeButton::SetImageIndex(int value) {
  TzbBarButton::SetImageIndex(value);
  if (fCoupling) return;
  if (IsLoading() && fLargeImageIndex == -1 && (fSyncImageIndex || !fSyncImageIndexRead)) {
    fCoupling = true;
    SetLargeImageIndex(value);
    fCoupling = false;
  } else if (!fSyncImageIndexRead) {
    fSyncImageIndex = false;
  }
}

// Turning sync on copies the large index into the image index; turning it off leaves both indices
// as they are.
void TzbBarLargeButton::SetSyncImageIndex(bool value) {
  if (value == fSyncImageIndex) return;
  fSyncImageIndex = value;
  if (value) LargeImageIndexChanged();
}

// Each Read method marks its property as read from the stream before using the ordinary setter, so
// the coupling above can tell stream values from defaults.
void TzbBarLargeButton::ReadImageIndex(int value) {
  fImageIndexRead = true;
  SetImageIndex(value);
}

void TzbBarLargeButton::ReadLargeImageIndex(int value) {
  fLargeImageIndexRead = true;
  SetLargeImageIndex(value);
}

void TzbBarLargeButton::ReadSyncImageIndex(bool value) {
  fSyncImageIndexRead = true;
  SetSyncImageIndex(value);
}

// Cleared after loading so that later calls behave as setters without a stream.
void TzbBarLargeButton::Loaded() {
  TzbBarButton::Loaded();
  fImageIndexRead = fLargeImageIndexRead = fSyncImageIndexRead = false;
}

// On a bar owner a button without caption offers no accelerator; menus and captioned links follow
// the base rule.
bool TzbBarLargeButton::CanUseAccel(const TzbBarItemLink& link) const {
  if (link.Collection().OwnerKind() == TzbBarItemLinks::okBar && !fShowCaption) return false;
  return TzbBarButton::CanUseAccel(link);
}

// ---------------------------------------------------------------- static control

TzbBarStatic& TzbBarStaticControl::Static() const { return static_cast<TzbBarStatic&>(Item()); }

// Only customizing selects a static by hover or keys; a press still selects a clickable one (it
// takes clicks), so that the button-up clicks it.
bool TzbBarStaticControl::CanSelect() const {
  return Parent().Manager().IsCustomizing() && TzbBarItemControl::CanSelect();
}

// A static of fixed width keeps its size when the caption changes, so only its control is
// repainted; every other change goes to the base handling.
void TzbBarStaticControl::Changed(TzbControlChange change) {
  if (change == TzbControlChange::Caption && Static().Width() != 0)
    Parent().RepaintControl(*this);
  else
    TzbBarItemControl::Changed(change);
}

// Caption 40 wide with a glyph and ButtonWidth 23 gives 40 + 23 + 4 = 67; with no glyph and
// ItemHeight 22 it gives 40 + 11 = 51; without caption it is ButtonWidth alone; indents and the
// border on both sides are added last.
int TzbBarStaticControl::ContentWidth() const {
  const TzbBarStatic& s = Static();
  const TzbBarWindow& w = Parent();
  int width = s.ShowCaption() ? TextWidthOf(*this, Link().RealCaption()) : 0;
  if (s.HasGlyph() || !s.ShowCaption())
    width += w.Manager().ButtonWidth() + (s.ShowCaption() ? 4 : 0);
  else
    width += w.ItemHeight() / 2;
  return width + s.LeftIndent() + s.RightIndent() + 2 * s.BorderWidth();
}

int TzbBarStaticControl::SizeAlong() const { return Static().Width() != 0 ? Static().Width() : ContentWidth(); }

// A fixed Height wins; in a menu the item height is used; on a toolbar a glyph or a missing
// caption gives ButtonHeight, a caption at least ItemHeight − 3 (ButtonHeight 22, ItemHeight 24,
// lowered border: max(22, 21) + 2 = 24).
int TzbBarStaticControl::SizeAcross() const {
  const TzbBarStatic& s = Static();
  const TzbBarWindow& w = Parent();
  if (s.Height() != 0) return s.Height();
  int h;
  if (w.IsMenuWindow()) {
    h = w.ItemHeight();
  } else {
    h = (s.HasGlyph() || !s.ShowCaption()) ? w.Manager().ButtonHeight() : 0;
    if (h == 0) h = w.ItemHeight() - 3;
    if (s.ShowCaption()) h = std::max(h, w.ItemHeight() - 3);
  }
  return h + 2 * s.BorderWidth();
}

// Menu windows never count as vertical, so width and height are swapped only in vertical toolbars.
bool TzbBarStaticControl::InVerticalBar() const { return !Parent().IsMenuWindow() && Parent().IsVertical(); }
int TzbBarStaticControl::GetWidth() const { return InVerticalBar() ? SizeAcross() : SizeAlong(); }
int TzbBarStaticControl::GetHeight() const { return InVerticalBar() ? SizeAlong() : SizeAcross(); }

// The indent strips lie at the start and end along the bar: top and bottom in a vertical view,
// left and right otherwise, and the rest of the painting uses what remains.
void TzbBarStaticControl::PaintStatic(TRect r, int view, bool forProgress) {
  if (IsRectEmpty(r)) return;
  TzbBarWindow& w = Parent();
  TCanvas& dc = w.Canvas();
  const TzbBarItemControlPainter& p = w.Manager().PainterClass();
  const TzbBarStatic& s = Static();
  const bool vertical = Vertical(view);
  const TBrush brush = w.CurrentBrush();
  // The indent strips show the bar's background.
  if (vertical) {
    p.FillItemBackground(*this, dc, false, brush, Rect(r.Left, r.Top, r.Right, r.Top + s.LeftIndent()));
    p.FillItemBackground(*this, dc, false, brush, Rect(r.Left, r.Bottom - s.RightIndent(), r.Right, r.Bottom));
    r.Top += s.LeftIndent();
    r.Bottom -= s.RightIndent();
  } else {
    p.FillItemBackground(*this, dc, false, brush, Rect(r.Left, r.Top, r.Left + s.LeftIndent(), r.Bottom));
    p.FillItemBackground(*this, dc, false, brush, Rect(r.Right - s.RightIndent(), r.Top, r.Right, r.Bottom));
    r.Left += s.LeftIndent();
    r.Right -= s.RightIndent();
  }
  p.DrawStaticBorder(*this, dc, s.BorderStyle(), s.BorderWidth(), r);
  TRect text = r;
  int margin;
  // With a caption the glyph cell is a square of the rectangle's height in a menu (view 1),
  // ButtonHeight tall at the top in a vertical view, ButtonWidth wide at the left otherwise; the
  // caption gets the remainder.
  if (s.HasGlyph()) {
    TRect cell = r;
    if (s.ShowCaption()) {
      if (view == 1) {
        cell.Right = cell.Left + r.Height();
        text.Left = cell.Right;
      } else if (vertical) {
        cell.Bottom = cell.Top + w.Manager().ButtonHeight();
        text.Top = cell.Bottom;
      } else {
        cell.Right = cell.Left + w.Manager().ButtonWidth();
        text.Left = cell.Right;
      }
    }
    // A progress item in a menu without caption still gets a square cell, not the whole rectangle.
    if (forProgress && view == 1 && !s.ShowCaption()) cell.Right = cell.Left + r.Height();
    TzbButtonState st;
    st.View = view;
    // A static centres its glyph in the cell as laid out above (without caption the whole
    // rectangle); a progress item keeps the button-wide cell at the start of its content, else its
    // glyph would stand under the bar.
    p.DrawButton(*this, cell, st, false, !forProgress);
    margin = 2;
  } else {
    p.FillItemBackground(*this, dc, false, brush, r);
    margin = w.ItemHeight() / 4;
  }
  if (!s.ShowCaption()) return;
  // The margin goes on the start side for left alignment and on the end side for right alignment;
  // a centred caption gets none.
  const TAlignment align = forProgress ? taLeftJustify : s.Alignment();
  if (align == taLeftJustify || forProgress)
    (vertical ? text.Top : text.Left) += margin;
  else if (align == taRightJustify)
    (vertical ? text.Bottom : text.Right) -= margin;
  // 0, 1 and 2 are left, centre and right for DrawCaption.
  const int flag = align == taLeftJustify ? 0 : align == taCenter ? 1 : 2;
  p.DrawCaption(*this, dc, ToQString(Link().RealCaption()), text, flag, Enabled(), false, vertical, true, true);
}

void TzbBarStaticControl::Paint(const TRect& r, int view) { PaintStatic(r, view, false); }

// ---------------------------------------------------------------- progress control

TzbBarProgressItem& TzbBarProgressControl::Progress() const { return static_cast<TzbBarProgressItem&>(Item()); }

int TzbBarProgressControl::ProgressOffset() const {
  return Parent().Manager().PainterClass().GetProgressOffset(*this, Progress().HasGlyph());
}

// A computed width gets 152 extra pixels (154 without caption): the default 150-pixel bar plus the
// 2 or 4 pixel gap BarRect keeps.
int TzbBarProgressControl::ProgressAlong() const {
  const TzbBarProgressItem& s = Progress();
  const int extra = s.Width() == 0 ? 152 + (s.ShowCaption() ? 0 : 2) : 0;
  return SizeAlong() + extra + ProgressOffset();
}

// At least the painter's progress height, the border on both sides and 2 more.
int TzbBarProgressControl::ProgressAcross() const {
  return std::max(SizeAcross(),
                  Parent().Manager().PainterClass().GetProgressHeight() + 2 * Progress().BorderWidth() + 2);
}

int TzbBarProgressControl::GetWidth() const { return InVerticalBar() ? ProgressAcross() : ProgressAlong(); }
int TzbBarProgressControl::GetHeight() const { return InVerticalBar() ? ProgressAlong() : ProgressAcross(); }

// The rectangle is worked out as in a horizontal bar and swapped back for a vertical view. The bar
// is 150 long unless a fixed width or client alignment gives length = space − content width − gap,
// not below 0, where space is the real rectangle width in a menu or when client aligned. Its
// thickness is two thirds of the inner height, raised by one to match the height's parity so
// centring is exact: height 20 and border 1 give 12, top offset 4. It ends 2 pixels inside the
// right indent and border and is shortened by the offset.
TRect TzbBarProgressControl::BarRect(const TRect& rect, int view) const {
  const TzbBarProgressItem& s = Progress();
  const bool vertical = Vertical(view);
  const TRect r = vertical ? Swapped(rect) : rect;  // worked out along a horizontal bar
  const int offset = ProgressOffset();
  int length = 150;
  if (s.Width() != 0 || s.Align() == iaClient) {
    const int space = (view == 1 || s.Align() == iaClient) ? r.Width() : s.Width();
    length = std::max(0, space - ContentWidth() - (s.ShowCaption() ? 2 : 4));
  }
  const int h = r.Height();
  int thickness = MulDiv(h - 2 * s.BorderWidth(), 2, 3);
  if ((thickness & 1) != (h & 1)) ++thickness;
  const int right = r.Right - s.RightIndent() - s.BorderWidth() - 2;
  const int top = r.Top + (h - thickness) / 2;
  const TRect bar = Rect(right - std::max(0, length - offset), top, right, top + thickness);
  return vertical ? Swapped(bar) : bar;
}

// The bar's rectangle is clipped out while the static part paints, so background and caption
// cannot cover the bar; the clip is restored before the bar itself is drawn.
void TzbBarProgressControl::Paint(const TRect& rect, int view) {
  if (IsRectEmpty(rect)) return;
  TzbBarWindow& w = Parent();
  TCanvas& dc = w.Canvas();
  const TzbBarItemControlPainter& p = w.Manager().PainterClass();
  const TzbBarProgressItem& s = Progress();
  const TRect bar = BarRect(rect, view);
  dc.Painter().save();
  QRegion clip(ToQRect(rect));
  dc.Painter().setClipRegion(clip.subtracted(QRegion(ToQRect(bar))), Qt::IntersectClip);
  TRect r = rect;
  const int offset = ProgressOffset();
  // The painter's offset strip shows the bar background and is cut off before the static content.
  if (offset > 0) {
    const TRect strip =
        Vertical(view) ? Rect(r.Left, r.Top, r.Right, r.Top + offset) : Rect(r.Left, r.Top, r.Left + offset, r.Bottom);
    p.FillItemBackground(*this, dc, false, w.CurrentBrush(), strip);
    (Vertical(view) ? r.Top : r.Left) += offset;
  }
  PaintStatic(r, view, true);
  dc.Painter().restore();
  // clDefault takes the painter's colour; other colours are turned into RGB first.
  const TColor color = s.Color() == clDefault ? p.GetProgressColor() : ColorToRGB(s.Color());
  p.DrawProgressBar(*this, dc, bar, color, Vertical(view) ? 2 : 0, s.Smooth(), s.Position(), s.Min(), s.Max());
}

// ---------------------------------------------------------------- large button control

bool TzbBarLargeButtonControl::OnToolbar() const { return !Parent().IsMenuWindow(); }

TzbBarLargeButton& TzbBarLargeButtonControl::Large() const { return static_cast<TzbBarLargeButton&>(Item()); }

// A large glyph is the item's own large image, else the manager's large list entry, preferring the
// disabled large list when the control is disabled and that list has the index.
QImage TzbBarLargeButtonControl::ChosenGlyph() const {
  const TzbBarLargeButton& b = Large();
  const TzbBarManager& m = Parent().Manager();
  auto large = [&]() -> QImage {
    if (!b.LargeGlyph().isNull()) return b.LargeGlyph();
    if (ImageIn(m.LargeImages(), b.LargeImageIndex())) {
      if (!Enabled() && ImageIn(m.DisabledLargeImages(), b.LargeImageIndex()))
        return m.DisabledLargeImages()->Image(b.LargeImageIndex());
      return m.LargeImages()->Image(b.LargeImageIndex());
    }
    return {};
  };
  auto hot = [&]() -> QImage {
    if (!b.HotGlyph().isNull()) return b.HotGlyph();
    if (ImageIn(m.HotImages(), b.HotImageIndex())) return m.HotImages()->Image(b.HotImageIndex());
    return {};
  };
  // Hot first also when disabled: the painter draws a disabled button's glyph in its disabled look,
  // and the button keeps the size it has when hot.
  if (IsDrawnSelected()) {
    const QImage h = hot();
    if (!h.isNull()) return h;
  }
  const QImage l = large();
  return l.isNull() ? hot() : l;
}

// Without any glyph the large list's image size, then the hot list's, then 20×20 keeps the button
// sized as if it had one.
QSize TzbBarLargeButtonControl::GlyphSize() const {
  const QImage g = ChosenGlyph();
  if (!g.isNull()) return g.size();
  const TzbBarManager& m = Parent().Manager();
  if (m.LargeImages()) return QSize(m.LargeImages()->Width(), m.LargeImages()->Height());
  if (m.HotImages()) return QSize(m.HotImages()->Width(), m.HotImages()->Height());
  return QSize(20, 20);
}

// The size along (width) or across (height) a horizontal toolbar.
int TzbBarLargeButtonControl::SizeAlong(bool width) const {
  const TzbBarLargeButton& b = Large();
  TzbBarWindow& w = const_cast<TzbBarLargeButtonControl*>(this)->Parent();
  const bool glyph = !ChosenGlyph().isNull();
  const QSize gs = GlyphSize();
  const bool beside = b.GlyphLayout() == glLeft || b.GlyphLayout() == glRight;
  int size;
  // A glyph 32 wide with a 50-pixel caption on top gives max(42, 66) = 66; a caption beside the
  // glyph adds its width plus 6 instead.
  if (width) {
    size = b.Width() != 0 ? b.Width() : glyph ? gs.width() + 10 : 30;
    if (b.Width() == 0 && b.ShowCaption()) {
      const int cw = TextWidthOf(*this, Link().RealCaption());
      size = beside ? size + cw + 6 : std::max(size, cw + 16);
    }
  } else {
    // A glyph 32 high with a 16-pixel caption below gives 38 + 16 + 1 = 55; beside it the height
    // is only raised to at least text height plus 6.
    size = b.Height() != 0 ? b.Height() : glyph ? gs.height() + 6 : 26;
    if (b.Height() == 0 && b.ShowCaption()) {
      const int ch = w.Canvas().TextHeight(QStringLiteral("Qq"));
      size = beside ? std::max(size, ch + 6) : size + ch + 1;
    }
  }
  // The lowered frame adds the painter's border size on both sides, whatever fixed size was set.
  if (b.Lowered()) size += 2 * w.Manager().PainterClass().GetLoweredBorderSize();
  return size;
}

// In a menu window the ordinary button size applies; in a vertical toolbar with caption the width
// comes from the height rule, and the drop-down part adds to the size along the bar.
int TzbBarLargeButtonControl::GetWidth() const {
  if (!OnToolbar()) return TzbBarButtonControl::GetWidth();
  const bool exchange = Parent().IsVertical() && Large().ShowCaption();
  int width = SizeAlong(!exchange);
  if (Large().ButtonStyle() == bsDropDown && !Parent().IsVertical()) width += GetDropDownWidth();
  return width;
}

// Mirror of GetWidth: in a vertical toolbar the drop-down part lengthens the height.
int TzbBarLargeButtonControl::GetHeight() const {
  if (!OnToolbar()) return TzbBarButtonControl::GetHeight();
  const bool exchange = Parent().IsVertical() && Large().ShowCaption();
  int height = SizeAlong(exchange);
  if (Large().ButtonStyle() == bsDropDown && Parent().IsVertical()) height += GetDropDownWidth();
  return height;
}

// Without caption the glyph sits 4 pixels in and 2 down and the caption rectangle is empty. In
// view 2 the layout turns: glTop puts the glyph at the right edge with the caption to its left;
// glLeft and glRight leave a 3-pixel gap and align the caption left (0) or right (2), the others
// centre it (1).
void TzbBarLargeButtonControl::Places(const TRect& c, int view, TRect& g, TRect& t, int& alignment) const {
  const TzbBarLargeButton& b = Large();
  const QSize gs = GlyphSize();
  const int gw = gs.width(), gh = gs.height();
  const int cx = c.Left + (c.Width() - gw) / 2, cy = c.Top + (c.Height() - gh) / 2;
  t = c;
  alignment = 1;
  if (!b.ShowCaption()) {
    g = Rect(c.Left + 4, c.Top + 2, c.Left + 4 + gw, c.Top + 2 + gh);
    t = TRect{};
    return;
  }
  const bool vertical = view == 2;
  switch (b.GlyphLayout()) {
    case glTop:
      if (vertical) {
        g = Rect(c.Right - 2 - gw, cy, c.Right - 2, cy + gh);
        t.Right = g.Left;
      } else {
        g = Rect(cx, c.Top + 2, cx + gw, c.Top + 2 + gh);
        t.Top = g.Bottom;
      }
      break;
    case glBottom:
      if (vertical) {
        g = Rect(c.Left + 2, cy, c.Left + 2 + gw, cy + gh);
        t.Left = g.Right;
      } else {
        g = Rect(cx, c.Bottom - 2 - gh, cx + gw, c.Bottom - 2);
        t.Bottom = g.Top;
      }
      break;
    case glLeft:
      alignment = 0;
      if (vertical) {
        g = Rect(cx, c.Top + 4, cx + gw, c.Top + 4 + gh);
        t.Top = g.Bottom + 3;
      } else {
        g = Rect(c.Left + 4, cy, c.Left + 4 + gw, cy + gh);
        t.Left = g.Right + 3;
      }
      break;
    case glRight:
      alignment = 2;
      if (vertical) {
        g = Rect(cx, c.Bottom - 4 - gh, cx + gw, c.Bottom - 4);
        t.Bottom = g.Top - 3;
      } else {
        g = Rect(c.Right - 4 - gw, cy, c.Right - 4, cy + gh);
        t.Right = g.Left - 3;
      }
      break;
  }
}

// Menu windows use the ordinary button painting; on a toolbar the face excludes the drop-down part
// at the end along the view.
void TzbBarLargeButtonControl::Paint(const TRect& rect, int view) {
  if (!OnToolbar()) {
    TzbBarButtonControl::Paint(rect, view);
    return;
  }
  if (IsRectEmpty(rect)) return;
  TzbBarWindow& w = Parent();
  TCanvas& dc = w.Canvas();
  const TzbBarItemControlPainter& p = w.Manager().PainterClass();
  const TzbBarLargeButton& b = Large();
  TRect r = rect;
  if (b.Lowered()) p.DrawLoweredFrame(*this, dc, r);
  const bool dropStyle = b.ButtonStyle() == bsDropDown;
  TRect face = r;
  if (dropStyle) (view == 2 ? face.Bottom : face.Right) -= GetDropDownWidth();
  // Held down by the mouse any large button looks pressed (a check button too, until the release
  // toggles it) while its menu is not dropped down; during the click a check button shows its
  // Down state instead.
  const bool pressedLook = (!DroppedDown() && w.HoldsPressOn(*this)) || (Pressed && b.ButtonStyle() != bsChecked);
  TzbButtonState s;
  s.View = view;
  s.Selected = IsDrawnSelected();
  s.Pressed = pressedLook;
  s.Down = b.Down() || (p.UsesFlatSelection() && DroppedDown());
  // With flat selection an open drop-down draws the face over the whole rectangle, including the
  // drop-down part, in the Down state.
  if (p.UsesFlatSelection() && DroppedDown()) face = r;
  s.DropDown = dropStyle;
  s.DropDownOpen = DroppedDown();
  // The content is inset by 1 and shifted by the painter for a pressed or down look before glyph
  // and caption are placed.
  TRect content = face;
  InflateRect(content, -1, -1);
  p.OffsetCaptionForDown(*this, pressedLook, b.Down(), content);
  TRect glyphBox, captionRect;
  int alignment = 1;
  Places(content, view, glyphBox, captionRect, alignment);
  const QImage glyph = ChosenGlyph();
  s.NoGlyph = glyph.isNull();
  // Auto gray scale grays only an enabled button that is not drawn selected.
  s.Grayed = b.AutoGrayScale() && Enabled() && !IsDrawnSelected();
  p.DrawButtonFace(*this, face, glyphBox, glyph, false, s);
  if (b.ShowCaption())
    p.DrawCaption(*this, dc, ToQString(Link().RealCaption()), captionRect, alignment, Enabled(), false, view == 2,
                  false, true);
  // The arrow part is a strip of the drop-down width at the end, coloured by the painter for its
  // selected and open states.
  if (dropStyle) {
    int arrowColor = 0;
    TBrush brush = w.CurrentBrush();
    p.GetDropButtonColors(*this, IsDrawnSelected(), DroppedDown(), arrowColor, brush);
    s.OpenRect = TRect{};
    const TRect part = view == 2 ? Rect(r.Left, r.Bottom - GetDropDownWidth(), r.Right, r.Bottom)
                                 : Rect(r.Right - GetDropDownWidth(), r.Top, r.Right, r.Bottom);
    p.DrawDropDownPart(*this, dc, part, s, b.DropDownEnabled(), brush);
  }
}

}  // namespace zyn
