/*
 * Paints bars, items, docks and drop-down menus in one style, taking every colour and brush from
 * the Office 11 colour set and overriding the flat painter's hooks, with one shared const
 * instance. Toolbars get a gradient tube from FillWithBar, and hand-placed pixels round their ends
 * against the dock's gradient (FillWithDock, DockColorAt). The quick-customize button's gradient
 * can take over the far end and spill over the bar's frame, so its hit rectangle and invalidation
 * grow to match. Menus get an image column gradient from DrawMenuBackgroundPart, which items,
 * separators and the area below the last item keep continuous. Status-bar, size-grip and
 * text-button drawing go to the XP painter while the matching theme is usable, otherwise to the
 * flat painter.
 */
#include "widgets/bars/BarOffice11Painter.h"

#include "platform/QtText.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarDockControl.h"
#include "widgets/bars/BarItemControls.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarXPPainter.h"
#include "widgets/bars/Bars.h"
#include "widgets/bars/Office11Colors.h"
#include "widgets/bars/ThemeManager.h"

#include <QRegion>

#include <algorithm>

namespace zyn {

namespace {

// Every colour and brush below comes through this accessor, read anew on each call rather than
// stored in the painter.
const TOffice11Colors& C() { return Office11Colors(); }

// True only when the window has a bar and that bar is the main menu; a window without a bar gives
// false.
bool IsMainMenuWindow(const TzbBarWindow& w) { return w.Bar() && w.Bar()->IsMainMenu(); }

// A one-pixel fill; the rounded bar ends and the corner blends below are built pixel by pixel with
// it.
void SetPixel(TCanvas& dc, int x, int y, TColor color) { FillRectWithColor(dc, Rect(x, y, x + 1, y + 1), color); }

}  // namespace

// One painter for all callers, built on first use as a function-local static; it keeps no
// per-window state, so every method is const.
const TzbBarItemControlOffice11Painter& TzbBarItemControlOffice11Painter::Instance() {
  static const TzbBarItemControlOffice11Painter painter;
  return painter;
}

// ---------------------------------------------------------------- brushes and colours

TBrush TzbBarItemControlOffice11Painter::GetBarBrush(const TzbBarWindow&) const {
  return C().Office11MenuBrush;
}
TBrush TzbBarItemControlOffice11Painter::GetToolbarBrush(const TzbBarWindow& w) const {
  // The main menu bar and any bar that can have a size grip take the plain button face; every
  // other toolbar takes the menu brush.
  if (IsMainMenuWindow(w) || (w.Bar() && w.Bar()->CanHaveSizeGrip())) return SolidBrush(clBtnFace);
  return C().Office11MenuBrush;
}
TBrush TzbBarItemControlOffice11Painter::GetBarCheckedBrush(const TzbBarWindow&) const {
  return C().Office11PressedBrush;
}
TBrush TzbBarItemControlOffice11Painter::GetBarFaceBrush(const TzbBarWindow&) const {
  return C().Office11ItemBrush1;
}
TBrush TzbBarItemControlOffice11Painter::GetBarHighlightBrush(const TzbBarWindow&) const {
  return C().Office11SelectedBrush;
}
TBrush TzbBarItemControlOffice11Painter::GetLightFaceBrush(const TzbBarManager&) const {
  return C().Office11CheckedBrush;
}
TBrush TzbBarItemControlOffice11Painter::GetMenuFrameBrush(const TzbBarWindow&) const {
  return C().Office11MenuBrush;
}
TBrush TzbBarItemControlOffice11Painter::GetQuickWindowBrush(const TzbBarWindow&) const {
  return C().Office11MenuBrush;
}
TBrush TzbBarItemControlOffice11Painter::GetInPlaceSubItemBrush() const {
  return C().Office11MoreButtonsShadowBrush;
}
TBrush TzbBarItemControlOffice11Painter::GetStaticBorderBrush(const TzbBarItemControl&, TzbBarStaticBorderStyle) const {
  return C().Office11BorderBrush;
}
TBrush TzbBarItemControlOffice11Painter::GetFlatShadowBrush(const TzbBarWindow&) const {
  return C().Office11SeparatorDarkBrush;
}
void TzbBarItemControlOffice11Painter::FrameBarWindow(const TzbBarWindow&, TCanvas& dc, const TRect& r) const {
  FrameWith(dc, r, C().Office11BorderBrush);
}
void TzbBarItemControlOffice11Painter::DrawSelectionFrame(TCanvas& dc, const TRect& r) const {
  FrameSelectedRect(dc, r);
}
void TzbBarItemControlOffice11Painter::FillOwnerGap(const TzbBarWindow& w, TCanvas& dc) const {
  // The gap where a menu window meets its owning item; an empty gap rectangle paints nothing.
  const TRect gap = w.OwnerGapRect();
  if (!IsRectEmpty(gap)) FillWith(dc, gap, C().Office11MenuBrush);
}

TColor TzbBarItemControlOffice11Painter::GetDisabledImageColor(const TzbBarWindow&) const {
  // The disabled image colour is the first entry of the more-buttons colours, whatever the window.
  return C().Office11MoreButtonsColors1[0];
}
TColor TzbBarItemControlOffice11Painter::GetCaptionColor(bool) const { return C().Office11BarBorderColor4; }
TColor TzbBarItemControlOffice11Painter::GetCaptionTextColor() const { return C().Office11LightTextColor; }
TColor TzbBarItemControlOffice11Painter::GetCaptionArrowColor(const TzbBarWindow&, int state) const {
  // States 1 and 2 take the two dark text colours; every other state, out-of-range values
  // included, takes the light one.
  if (state == 1) return C().Office11DarkTextColor1;
  if (state == 2) return C().Office11DarkTextColor2;
  return C().Office11LightTextColor;
}
TColor TzbBarItemControlOffice11Painter::GetCalendarHeaderColor() const { return C().Office11DockColor3; }
// Down captions are highlighted except under the XP variant of the colour scheme.
bool TzbBarItemControlOffice11Painter::HighlightsDownCaption() const { return !Office11XPScheme(); }

void TzbBarItemControlOffice11Painter::GetEditColors(const TzbBarItemControl& c, TColor& text,
                                                     TColor& background) const {
  // Enabled edits show scheme text on the window colour, disabled ones disabled text on the button
  // face.
  if (c.Enabled()) {
    text = C().Office11TextColor;
    background = clWindow;
  } else {
    text = C().Office11DisabledTextColor;
    background = clBtnFace;
  }
}

void TzbBarItemControlOffice11Painter::GetCaptionColors(const TzbBarItemControl&, bool enabled, bool selectedLook,
                                                        bool flatDisabled, TColor& first, TColor& second) const {
  // Disabled wins over everything; then the selected look, unless flatDisabled is set; otherwise
  // plain scheme text.
  if (!enabled)
    first = C().Office11DisabledTextColor;
  else if (selectedLook && !flatDisabled)
    first = C().Office11SelectedTextColor;
  else
    first = C().Office11TextColor;
  // When FaceIsWhite holds, enabled selected text turns white, overriding the selected-text colour
  // picked just above.
  if (enabled && selectedLook && !flatDisabled && FaceIsWhite()) first = clWhite;
  second = first;  // no embossing
}

TBrush TzbBarItemControlOffice11Painter::GetButtonBrush(const TzbBarItemControl& c, const TzbButtonState& s) const {
  // In menus (view 1) a button takes its window's current brush, so its face matches the menu
  // around it; on bars the flat painter decides.
  if (s.View == 1) return c.Parent().CurrentBrush();
  return TzbBarItemControlFlatPainter::GetButtonBrush(c, s);
}

// ---------------------------------------------------------------- items

void TzbBarItemControlOffice11Painter::FillStateGradient(TCanvas& dc, const TRect& r, int view, bool hot,
                                                         bool pressedOrDown) const {
  // In menus (view 1) both ends are one flat colour: checked when pressed or down, hot otherwise.
  // On bars, pressed and hot runs the pressed pair reversed, pressed alone runs it forward, and
  // hover uses the hot pair.
  TColor a, b;
  if (view == 1) {
    a = b = pressedOrDown ? C().Office11CheckedColor : C().Office11HotColor1;
  } else if (pressedOrDown && hot) {
    a = C().Office11PressedColor2;
    b = C().Office11PressedColor1;
  } else if (pressedOrDown) {
    a = C().Office11PressedColor1;
    b = C().Office11PressedColor2;
    // When the scheme's two pressed colours are equal, both ends switch to the single pressed
    // colour, so the fill is that flat colour.
    if (a == b) a = b = C().Office11PressedColor;
  } else {
    a = C().Office11HotColor1;
    b = C().Office11HotColor2;
  }
  // The last argument is true only for view 2, which DrawComboButton passes for vertical bars.
  FillGradient(dc, r, a, b, view == 2);
}

namespace {

// A button whose style keeps it checked (down) while it is on.
bool IsCheckedButton(const TzbBarItemControl& c) {
  // Links without an item, and items that are not buttons, count as not checked.
  const auto* button = c.Link().Item() ? dynamic_cast<const TzbBarButton*>(c.Link().Item()) : nullptr;
  return button && button->ButtonStyle() == bsChecked;
}

}  // namespace

void TzbBarItemControlOffice11Painter::DrawButtonEdge(const TzbBarItemControl& c, TCanvas& dc, const TRect& r,
                                                      const TBrush& brush, const TzbButtonState& s) const {
  // View 1 is a drop-down menu window; menu entries and bar buttons take different branches below.
  const bool inMenu = s.View == 1;
  // Only selected, image-less menu entries that are not down take this early return; everything
  // else goes through the fill and frame steps below.
  if (inMenu && s.Selected && s.NoGlyph && !s.Down) {
    // A hot menu entry without image is highlighted from its left edge on: its image cell takes the
    // highlight brush of its text area, not the menu's own brush (the button brush of menu items),
    // which would leave a square of the menu colour inside the selection frame.
    FillWith(dc, r, GetBarHighlightBrush(c.Parent()));
    return;
  }
  // A bar button counts as open while its drop-down part has its menu open, or while it owns a
  // sub-menu and is the active control. Menu entries are never open here.
  const bool open = !inMenu && ((s.DropDown && s.DropDownOpen) || (c.HasSubMenu() && c.Active));
  // The open look is the third-to-fourth toolbar gradient, the same pair FillBarFrameGap uses for
  // the joint with the menu.
  if (open) {
    FillGradient(dc, r, C().Office11ToolbarColor3, C().Office11ToolbarColor4, s.View == 2);
  } else if (!inMenu && (s.Down || s.Selected || s.Pressed)) {
    // Hot comes from Selected; pressed and down are passed together as one flag.
    FillStateGradient(dc, r, s.View, s.Selected, s.Pressed || s.Down);
  } else {
    // Menu entries and idle bar buttons get the item background, told whether any state flag is
    // set.
    FillItemBackground(c, dc, s.Down || s.Selected || s.Pressed, brush, r);
  }
  // Down items get a frame everywhere, selected ones only on bars; a selected menu entry that is
  // not down gets no frame from this method.
  if (s.Down || (s.Selected && !inMenu)) {
    // When set, s.OpenRect is the part of the button that joins the menu; an empty one falls back
    // to the whole button rectangle.
    if (s.DropDown && s.DropDownOpen && !inMenu) {
      // The button's frame joins its open menu.
      DrawBarFrameWithOwner(c.Parent(), dc, c.Parent().OpenChildMenu(), &c, IsRectEmpty(s.OpenRect) ? r : s.OpenRect);
    } else if (s.Selected || IsCheckedButton(c)) {
      // Selected items and buttons whose style keeps them checked get the selection frame.
      FrameSelectedRect(dc, r);
      // The joint is filled only for an open button, over the overlap of the parent's child-menu
      // gap with this button; no overlap leaves it unpainted.
      TRect gap;
      if (open && IntersectRect(gap, c.Parent().ChildMenuGapRect(), r)) FillBarFrameGap(c.Parent(), dc, &c, gap, r);
    } else {
      FrameWith(dc, r, C().Office11BorderBrush);  // other items that are down
    }
  } else if (s.Fits) {
    // Reached only when s.Fits: idle items get the background's frame; pressed bar items and
    // non-recent entries ask for the state look.
    FrameItemBackground(c, dc, !inMenu && (s.Pressed || c.NonRecent), brush, r);  // in menus: the gradient column
  }
}

void TzbBarItemControlOffice11Painter::FillBarFrameGap(const TzbBarWindow& w, TCanvas& dc, const TzbBarItemControl* c,
                                                       const TRect& r, const TRect& ownerRect) const {
  // c may be null or not a button control; button is then null and the drop-down test is skipped.
  const auto* button = dynamic_cast<const TzbBarButtonControl*>(c);
  // Only items on bars, not in menus, that own a sub-menu or whose drop-down is open get the
  // gradient joint; every other case uses the flat painter's gap.
  const bool openItem = c && !c->Parent().IsMenuWindow() && (c->HasSubMenu() || (button && button->DroppedDown()));
  if (!openItem) {
    TzbBarItemControlFlatPainter::FillBarFrameGap(w, dc, c, r, ownerRect);
    return;
  }
  // The joint takes the colour of the item's gradient at the end it lies at: the gradient runs
  // across the bar, from the third toolbar colour (top, left) to the fourth (bottom, right). So a gap
  // below the item's centre line takes the fourth colour. The third colour there would go against
  // that rule (the colour of the end it lies at) and show a seam between the open item's bottom and
  // the menu under it.
  const bool farEnd = c->Parent().IsVertical() ? r.Left >= (ownerRect.Left + ownerRect.Right) / 2
                                               : r.Top >= (ownerRect.Top + ownerRect.Bottom) / 2;
  // For example, a horizontal item from Top 10 to Bottom 32 has its centre at 21: a gap with Top
  // 32 takes the fourth colour, and a gap with Top 8 takes the third.
  FillRectWithColor(dc, r, farEnd ? C().Office11ToolbarColor4 : C().Office11ToolbarColor3);
}

void TzbBarItemControlOffice11Painter::DrawImageCell(const TzbBarItemControl& c, TCanvas& dc, const TBrush& brush,
                                                     TRect r, const TRect& glyphRect, const QImage& glyph,
                                                     bool fromImageList, const TzbButtonState& s) const {
  // When s.Fits, the cell shrinks by one pixel on each side before the glyph arguments are built
  // from it.
  if (s.Fits) InflateRect(r, -1, -1);
  TzbGlyphArgs a = ImageCellGlyphArgs(c, brush, r, glyphRect, glyph, fromImageList, s);
  // The glyph is drawn transparent, without the flat look or shadow that the arguments built above
  // may ask for.
  a.Transparent = true;
  a.FlatLook = false;
  a.Shadowed = false;
  DrawGlyph(dc, a);
}

void TzbBarItemControlOffice11Painter::GetDropButtonColorValues(const TzbBarItemControl& c, bool selected, bool pressed,
                                                                TColor& arrowColor, TBrush& brush) const {
  const TzbBarWindow& w = c.Parent();
  // Disabled buttons get grey text on the button face, whatever their selection.
  if (!c.Enabled()) {
    arrowColor = C().Office11DisabledTextColor;
    brush = SolidBrush(clBtnFace);
    return;
  }
  arrowColor = C().Office11TextColor;
  // Unselected enabled buttons keep the window's current brush and the scheme text colour.
  if (!selected) {
    brush = w.CurrentBrush();
    return;
  }
  // Selected buttons take the face brush when pressed and the highlight brush on hover.
  brush = pressed ? GetBarFaceBrush(w) : GetBarHighlightBrush(w);
  // Arrow colour on selected buttons: white on a white face; highlight text when pressed outside
  // the XP scheme; otherwise the scheme text colour set above.
  if (FaceIsWhite())
    arrowColor = clWhite;
  else if (pressed && !Office11XPScheme())
    arrowColor = clHighlightText;
}

void TzbBarItemControlOffice11Painter::GetComboButtonColorValues(const TzbBarItemControl& c, bool selected,
                                                                 bool pressed, TColor& arrowColor,
                                                                 TBrush& brush) const {
  GetDropButtonColorValues(c, selected, pressed, arrowColor, brush);
  // Disabled combos keep the button face chosen by the drop values.
  if (!c.Enabled()) return;
  // Selected and pressed: the face brush from the drop values becomes the highlight. Pressed but
  // unselected: the current brush becomes the face brush. Selected but not pressed keeps the
  // highlight it already has.
  if (selected && pressed)
    brush = GetBarHighlightBrush(c.Parent());
  else if (pressed)
    brush = GetBarFaceBrush(c.Parent());
}

namespace {

// The system colour index nearest to an arrow colour of the scheme.
int ArrowColorIndex(TColor arrowColor, bool enabled) {
  // Only the highlight-text colour maps to its own index; every other enabled colour, white and
  // the scheme text included, maps to the button-text index.
  if (!enabled) return COLOR_GRAYTEXT;
  return arrowColor == clHighlightText ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT;
}

}  // namespace

void TzbBarItemControlOffice11Painter::GetDropButtonColors(const TzbBarItemControl& c, bool selected, bool pressed,
                                                           int& arrowColorIndex, TBrush& brush) const {
  // clBtnText is only a starting value: GetDropButtonColorValues sets the arrow colour in every
  // branch.
  TColor arrow = clBtnText;
  GetDropButtonColorValues(c, selected, pressed, arrow, brush);
  arrowColorIndex = ArrowColorIndex(arrow, c.Enabled());
}

void TzbBarItemControlOffice11Painter::GetComboButtonColors(const TzbBarItemControl& c, bool selected, bool pressed,
                                                            int& arrowColorIndex, TBrush& brush) const {
  TColor arrow = clBtnText;
  GetComboButtonColorValues(c, selected, pressed, arrow, brush);
  arrowColorIndex = ArrowColorIndex(arrow, c.Enabled());
}

void TzbBarItemControlOffice11Painter::DrawComboButton(TzbBarItemControl& c, TCanvas& dc, bool selected, bool pressed,
                                                       const TRect& r) const {
  // The drawn rectangle is stored in the control's ButtonRect before painting; colours and brush
  // come from the combo values.
  c.ButtonRect = r;
  TColor arrow = C().Office11TextColor;
  TBrush colours;
  GetComboButtonColorValues(c, selected, pressed, arrow, colours);
  const bool enabled = c.Enabled();
  // Selected enabled buttons get a selection frame one pixel outside r and the state gradient
  // inside r.
  if (selected && enabled) {
    TRect frame = r;
    InflateRect(frame, 1, 1);
    FrameSelectedRect(dc, frame);
    // In a drop-down menu the menu's flat state colours, elsewhere the gradient across the bar.
    const TzbBarWindow& w = c.Parent();
    // View 1 for menus, 2 for vertical bars and 0 for horizontal ones, the views FillStateGradient
    // tells apart.
    FillStateGradient(dc, r, w.IsMenuWindow() ? 1 : w.IsVertical() ? 2 : 0, true, pressed);
  } else {
    // Otherwise r is edged in the window colour (the combo brush when disabled), and the column
    // just left of r takes the same edge.
    const TBrush edge = enabled ? SolidBrush(clWindow) : colours;
    FrameWith(dc, r, edge);
    FillWith(dc, Rect(r.Left - 1, r.Top, r.Left, r.Bottom), edge);
    TRect inner = r;
    InflateRect(inner, -1, -1);
    // Enabled combos in menus are filled with the checked colour; all others get the item
    // background, asked for the state look only when disabled.
    if (enabled && c.Parent().IsMenuWindow())
      FillRectWithColor(dc, inner, C().Office11CheckedColor);
    else
      FillItemBackground(c, dc, !enabled, colours, inner);
  }
  // The arrow is drawn one pixel inside r, whichever branch painted the background.
  TRect inner = r;
  InflateRect(inner, -1, -1);
  DrawComboArrowInColor(dc, inner, enabled, pressed, arrow);
}

void TzbBarItemControlOffice11Painter::DrawEditFrame(const TzbBarItemControl& c, TCanvas& dc, TRect& r, int view,
                                                     bool selected, bool) const {
  // A one-pixel frame chosen by state; r then shrinks by one, so the caller receives the rectangle
  // inside the frame.
  if (selected)
    FrameSelectedRect(dc, r);
  else if (!c.Enabled())
    FrameRectWithColor(dc, r, C().Office11DisabledTextColor);
  else if (view == 1)
    FrameRectWithColor(dc, r, C().Office11CheckedColor);
  else
    FrameItemBackground(c, dc, false, c.Parent().CurrentBrush(), r);
  InflateRect(r, -1, -1);
}

int TzbBarItemControlOffice11Painter::GetEditCaptionWidth(const TzbBarItemControl& c, int textWidth) const {
  int width = TzbBarItemControlFlatPainter::GetEditCaptionWidth(c, textWidth);
  // In menus the caption width grows by the menu text indent plus one pixel.
  if (c.Parent().IsMenuWindow()) width += MenuTextIndent(c.Parent()) + 1;
  return width;
}

int TzbBarItemControlOffice11Painter::MenuTextIndent(const TzbBarWindow& w) const {
  // The indent is the side strip, plus one line height for the image cell, plus 2, plus whatever
  // AdjustMenuLineSize adds to zero.
  int adjustment = 0;
  AdjustMenuLineSize(adjustment);
  return w.SideStripWidth() + w.ItemHeight() + 2 + adjustment;
}

int TzbBarItemControlOffice11Painter::GetProgressOffset(const TzbBarItemControl& c, bool showsGlyph) const {
  // A progress bar starts at offset zero when it shows a glyph or sits on a bar; in a menu without
  // a glyph it starts at the text indent.
  if (showsGlyph || !c.Parent().IsMenuWindow()) return 0;
  return MenuTextIndent(c.Parent());
}

// ---------------------------------------------------------------- docks, bars, separators

TRect TzbBarItemControlOffice11Painter::GetDockedBorderSizes(const TzbBar& bar, TzbBarDockingStyle style) const {
  // Bars other than the main menu use the style-wide sizes. The main menu gets 2 pixels on both
  // sides across the bar: left and right on side docks, top and bottom otherwise.
  if (!bar.IsMainMenu()) return GetDockedBorderSizes();
  return (style == dsLeft || style == dsRight) ? Rect(2, 0, 2, 0) : Rect(0, 2, 0, 2);
}

TRect TzbBarItemControlOffice11Painter::GetBarBorderInsets(const TzbBarWindow& w) const {
  // Windows without a bar use the flat insets; bar windows take the docked sizes for their bar and
  // current docking style.
  if (!w.Bar()) return TzbBarItemControlFlatPainter::GetBarBorderInsets(w);
  return GetDockedBorderSizes(*w.Bar(), w.DockingStyle());
}

void TzbBarItemControlOffice11Painter::DrawDottedGrip(TCanvas& dc, const TRect& r, bool vertical) const {
  DrawGripDots(dc, r, vertical);
}

void TzbBarItemControlOffice11Painter::DrawDockBackground(TCanvas& dc, const TBrush&, const TRect& r) const {
  // The generic dock background ignores the brush and draws the two dock colours as a gradient.
  FillGradient(dc, r, C().Office11DockColor1, C().Office11DockColor2, true);
}

namespace {

// The two ends of a dock's gradient by the dock's side.
void DockColors(TzbBarDockingStyle side, TColor& first, TColor& second) {
  // Left docks use the first colour at both ends and right docks the second, so side docks show
  // one flat colour; other sides keep the two-colour gradient.
  first = C().Office11DockColor1;
  second = C().Office11DockColor2;
  if (side == dsLeft) second = first;
  if (side == dsRight) first = second;
}

}  // namespace

void TzbBarItemControlOffice11Painter::DrawDockBackgroundOf(const TzbDockControl& dock, TCanvas& dc, const TBrush&,
                                                            const TRect& r) const {
  TColor first, second;
  DockColors(dock.DockingStyle(), first, second);
  // The dock keeps its gradient as a picture, drawn anew for a new size or new colours; the
  // requested part is copied from it.
  first = ColorToRGB(first);
  // Colours are resolved to RGB before keying, so the key compares actual colour values.
  second = ColorToRGB(second);
  // The key holds a character tag in the top eight bits, the first colour's 24 RGB bits shifted
  // left by 24, and the second colour's in the low 24 bits; any change to either resolved colour
  // gives a new key.
  const std::uint64_t key = (std::uint64_t{'O'} << 56) | (std::uint64_t(first & 0xFFFFFF) << 24) | (second & 0xFFFFFF);
  QImage& cache = dock.BackgroundCache();
  // The picture is rebuilt when it is empty, of another size, or keyed differently; it survives
  // while only r's position changes.
  if (cache.isNull() || cache.width() != r.Width() || cache.height() != r.Height() ||
      dock.BackgroundCacheKey() != key) {
    // The picture is never smaller than 1 x 1, even for an empty r.
    cache = QImage(std::max(r.Width(), 1), std::max(r.Height(), 1), QImage::Format_RGB32);
    TCanvas picture(&cache);
    FillGradient(picture, Rect(0, 0, r.Width(), r.Height()), first, second, true);
    // The key is stored only after the picture is drawn; the dock hands out its cache and key as
    // writable even through a const reference.
    dock.BackgroundCacheKey() = key;
  }
  // The whole picture is drawn at r's top-left corner; after the check above it has r's size.
  dc.Painter().drawImage(r.Left, r.Top, cache);
}

TColor TzbBarItemControlOffice11Painter::DockColorAt(const TzbBarWindow& w, int x) const {
  const TzbDockControl* dock = w.DockControl();
  // With no dock or dock widget, the first dock colour is returned as a flat value.
  if (!dock || !dock->Widget()) return ColorToRGB(C().Office11DockColor1);
  TColor first, second;
  DockColors(dock->DockingStyle(), first, second);
  // The dock's gradient is sampled at x, moved into dock coordinates by the window's origin in the
  // dock, so edge pixels mix with the dock colour right next to them.
  return GradientColorAt(Rect(0, 0, dock->Widget()->width(), dock->Widget()->height()), w.WindowOriginInDock().X + x,
                         first, second, true);
}

void TzbBarItemControlOffice11Painter::FillWithDock(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                    const TRect& part) const {
  if (IsRectEmpty(part)) return;
  // With a dock, the dock paints its own background at the window's offset; without one, a single
  // colour taken at part's left edge fills the part.
  if (const TzbDockControl* dock = w.DockControl())
    dock->PaintBackgroundAt(dc, brush, part, w.WindowOriginInDock());
  else
    FillRectWithColor(dc, part, DockColorAt(w, part.Left));
}

void TzbBarItemControlOffice11Painter::FillWithBar(const TzbBarWindow& w, TCanvas& dc, const TRect& part,
                                                   const TRect& r) const {
  // An empty part paints nothing.
  if (IsRectEmpty(part)) return;
  TRect tube = r;
  // The tube is r shrunk by one pixel across the bar. Clipped to part, any piece gets the colours
  // it has in the whole tube: for a horizontal r from 0 to 26 the tube spans 1 to 25, and a part
  // over rows 10 to 12 takes the middle of that gradient.
  if (w.IsVertical())
    InflateRect(tube, -1, 0);
  else
    InflateRect(tube, 0, -1);
  // Save and restore bracket the clip, so the caller's clip is unchanged afterwards.
  dc.Painter().save();
  dc.Painter().setClipRect(ToQRect(part), Qt::IntersectClip);
  FillTubeGradient(dc, tube, C().Office11ToolbarColor1, C().Office11ToolbarColor2, w.IsVertical());
  dc.Painter().restore();
}

bool TzbBarItemControlOffice11Painter::HasFloatingFrame(const TzbBarWindow& w) const {
  // Only menu windows can have the floating frame here, and only when the flat painter also gives
  // one.
  return w.IsMenuWindow() && TzbBarItemControlFlatPainter::HasFloatingFrame(w);
}

void TzbBarItemControlOffice11Painter::DrawDockedBarBackground(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                               const TRect& r, const TRect& barRect) const {
  const TzbBar* bar = w.Bar();
  // Windows without a bar, main menu bars, borderless bars and menu windows keep the flat
  // background.
  if (!bar || bar->IsMainMenu() || bar->BorderStyle == bbsNone || w.IsMenuWindow()) {
    TzbBarItemControlFlatPainter::DrawDockedBarBackground(w, dc, brush, r, barRect);
    return;
  }
  // The gradient spans the whole window (frame included), so that the client area and the frame
  // that DrawBarBorder paints continue each other.
  TRect whole = barRect;
  // When docked, the rectangle grows left and up by the client's offset from the window origin,
  // and right and down by the border sizes. A client 2 pixels in and a right border of 2 turn
  // barRect 0..100 into -2..102.
  if (w.DockControl()) {
    const TPoint client = w.ClientOriginInDock(), window = w.WindowOriginInDock();
    const TRect b = GetDockedBorderSizes(*bar, w.DockingStyle());
    whole = Rect(barRect.Left - (client.X - window.X), barRect.Top - (client.Y - window.Y), barRect.Right + b.Right,
                 barRect.Bottom + b.Bottom);
  }
  // r limits what is painted; whole sets the gradient's extent.
  FillWithBar(w, dc, r, whole);
}

void TzbBarItemControlOffice11Painter::DrawFloatingBarBackground(const TzbBarWindow& w, TCanvas& dc,
                                                                 const TBrush& brush, const TRect& r,
                                                                 const TRect& barRect) const {
  // Menu windows, and managers with a bar background image, keep the flat painter's floating
  // background.
  if (w.IsMenuWindow() || !w.Manager().Backgrounds().Bar().isNull()) {
    TzbBarItemControlFlatPainter::DrawFloatingBarBackground(w, dc, brush, r, barRect);
    return;
  }
  dc.Painter().save();
  dc.Painter().setClipRect(ToQRect(r), Qt::IntersectClip);
  // The gradient spans barRect while the clip limits painting to r.
  FillGradient(dc, barRect, C().Office11ToolbarColor1, C().Office11ToolbarColor2, false);
  dc.Painter().restore();
}

void TzbBarItemControlOffice11Painter::DrawBarBorder(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                     const TRect& r) const {
  const TzbBar* bar = w.Bar();
  // Main menu bars take the dock's background over their whole frame; other bars get a frame only
  // with the single border style.
  if (bar && bar->IsMainMenu()) {
    // No rounded ends: the frame shows the dock, as the bar's client area does.
    FillWithDock(w, dc, brush, r);
  } else {
    // Other border styles return before the grip, so those bars draw no grip here.
    if (!bar || bar->BorderStyle != bbsSingle) return;
    // The tube comes first, then the dock-coloured ends and frame pixels drawn over it.
    FillWithBar(w, dc, r, r);
    if (w.IsVertical())
      DrawVerticalBarBorder(w, dc, brush, r);
    else
      DrawHorizontalBarBorder(w, dc, brush, r);
  }
  // The grip sits two pixels inside the frame, at the grip indent along the bar and 3 pixels in
  // across it.
  if (!w.ShowsGrip()) return;
  TRect b = r;
  InflateRect(b, -2, -2);
  const int i = GetGripIndent(), gw = GetGripWidth();
  // The dots run across the bar: down a horizontal bar's grip, along a vertical bar's.
  if (w.IsVertical())
    DrawDottedGrip(dc, Rect(b.Left + 3, b.Top + i, b.Right - 3, b.Top + i + gw), false);
  else
    DrawDottedGrip(dc, Rect(b.Left + i, b.Top + 3, b.Left + i + gw, b.Bottom - 3), true);
}

// A horizontal toolbar: the start end lies on the dock with rounded corners, the top edge is the
// bar's gradient, the bottom edge a line in the first frame colour, and the far end either rounded
// or, with the quick-customize button, the button's gradient over the frame.
void TzbBarItemControlOffice11Painter::DrawHorizontalBarBorder(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                               const TRect& r) const {
  const TOffice11Colors& c = C();
  const bool q = w.HasQuickButton();
  // QuickButtonState is clamped to 0..2 because it indexes the more-buttons colour arrays read
  // just below.
  const int state = std::clamp(w.QuickButtonState(), 0, 2);
  const TColor f1 = c.Office11BarFrameColor1, f2 = c.Office11BarFrameColor2;
  const TColor c1 = c.Office11MoreButtonsColors1[state], c3 = c.Office11MoreButtonsColors3[state],
               c4 = c.Office11MoreButtonsColors4[state];
  // The tube is r less one row at the top and bottom; gt samples its vertical gradient at a row to
  // blend corner pixels.
  const TRect tube = Rect(r.Left, r.Top + 1, r.Right, r.Bottom - 1);
  auto gt = [&](int y) { return GradientColorAt(tube, y, c.Office11ToolbarColor1, c.Office11ToolbarColor2, false); };
  auto dock = [&](const TRect& part) { FillWithDock(w, dc, brush, part); };
  auto barPart = [&](const TRect& part) { FillWithBar(w, dc, part, r); };
  const int rt = r.Right, b = r.Bottom;
  // 1. The start end.
  dock(Rect(r.Left, r.Top, r.Left + GetExtraGripIndent(), b));
  // l is where the bar proper starts, after the extra grip indent filled with the dock; t is the
  // first row below the one-row dock strip along the top.
  const int l = r.Left + GetExtraGripIndent();
  dock(Rect(l, r.Top, rt, r.Top + 1));
  const int t = r.Top + 1;
  // Two diagonal dock pixels cut the lower corner of the start end.
  dock(Rect(l, b - 2, l + 1, b - 1));
  dock(Rect(l + 1, b - 1, l + 2, b));
  // The start column between its rounded corners shows the tube.
  barPart(Rect(l, t + 2, l + 1, b - 3));
  // Corner pixels: f2 on the lower diagonal, and half-and-half mixes of the dock colour at l with
  // f2 below or with the tube colour at t+1 above, which soften the rounding.
  SetPixel(dc, l + 1, b - 3, f2);
  SetPixel(dc, l, b - 3, MixColors(DockColorAt(w, l), f2, 50));
  SetPixel(dc, l + 1, b - 2, MixColors(DockColorAt(w, l), f2, 50));
  SetPixel(dc, l, t + 1, MixColors(DockColorAt(w, l), gt(t + 1), 50));
  SetPixel(dc, l + 1, t, MixColors(DockColorAt(w, l), gt(t + 1), 50));
  // 2. The top edge.
  barPart(Rect(l + 2, t, rt - 2 - (q ? 11 : 0), t + 1));
  // With the quick button, its third colour c3 marks where the top edge meets it, mixed toward the
  // tube and the dock. Without it, the top corner mixes dock and tube.
  if (q) {
    SetPixel(dc, rt - 12, t, c3);
    SetPixel(dc, rt - 2, t + 1, c3);
    SetPixel(dc, rt - 13, t, MixColors(c3, gt(t + 1), 50));
    SetPixel(dc, rt - 2, t, MixColors(c3, DockColorAt(w, rt), 50));
    SetPixel(dc, rt - 1, t + 1, MixColors(c3, DockColorAt(w, rt), 50));
  } else {
    SetPixel(dc, rt - 2, t, MixColors(DockColorAt(w, rt), gt(t + 1), 50));
    SetPixel(dc, rt - 1, t + 1, MixColors(DockColorAt(w, rt), gt(t + 1), 50));
  }
  // 3. The far end.
  if (!q) {
    // Without the button, the last two columns show the tube, stepped one row in at each end for
    // the rounding.
    barPart(Rect(rt - 2, t + 1, rt - 1, b - 2));
    barPart(Rect(rt - 1, t + 2, rt, b - 1));
  } else {
    // With the button, a clip region of its frame pieces (top row, right columns, bottom rows)
    // carries a c1-to-c4 gradient over the last 12 columns, so the button's colours run onto the
    // bar's frame.
    QRegion clip(ToQRect(Rect(rt - 11, t, rt - 2, t + 1)));
    clip += ToQRect(Rect(rt - 2, t + 2, rt, b - 2));
    clip += ToQRect(Rect(rt - 12, b - 1, rt - 2, b));
    clip += ToQRect(Rect(rt - 11, b - 2, rt - 1, b - 1));
    dc.Painter().save();
    dc.Painter().setClipRegion(clip, Qt::IntersectClip);
    FillTubeGradient(dc, Rect(rt - 12, t, rt, b), c1, c4, false);
    dc.Painter().restore();
    // The lower far corner mixes the button's c4 with the dock.
    SetPixel(dc, rt - 1, b - 2, MixColors(c4, DockColorAt(w, rt), 50));
    SetPixel(dc, rt - 2, b - 1, MixColors(c4, DockColorAt(w, rt), 50));
  }
  // 4. The bottom edge.
  barPart(Rect(l + 2, b - 2, rt - 2 - (q ? 11 : 0), b - 1));
  // For example, with r 100 wide and l = 2, the f1 line covers columns 4..86 with a quick button
  // and 4..97 without one.
  FillRectWithColor(dc, Rect(l + 2, b - 1, q ? rt - 13 : rt - 2, b), f1);
  // Where the bottom line meets the button, mixes of c4 and f2 plus one f2 pixel close the joint;
  // without a button, f2 and dock mixes round the far corner.
  if (q) {
    SetPixel(dc, rt - 13, b - 1, MixColors(c4, f2, 50));
    SetPixel(dc, rt - 12, b - 2, MixColors(c4, f2, 50));
    SetPixel(dc, rt - 13, b - 2, f2);
  } else {
    SetPixel(dc, rt - 2, b - 1, MixColors(f2, DockColorAt(w, rt), 50));
    SetPixel(dc, rt - 1, b - 2, MixColors(f2, DockColorAt(w, rt), 50));
    SetPixel(dc, rt - 2, b - 2, f2);
  }
  // 5. The corners.
  for (const TPoint p : {Point(l, t), Point(rt - 1, t), Point(l, b - 1), Point(rt - 1, b - 1)})
    dock(Rect(p.X, p.Y, p.X + 1, p.Y + 1));
}

// A vertical toolbar: the same turned, the start end at the top, the far end at the bottom.
void TzbBarItemControlOffice11Painter::DrawVerticalBarBorder(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                             const TRect& r) const {
  const TOffice11Colors& c = C();
  const bool q = w.HasQuickButton();
  const int state = std::clamp(w.QuickButtonState(), 0, 2);
  const TColor f1 = c.Office11BarFrameColor1, f2 = c.Office11BarFrameColor2;
  const TColor c1 = c.Office11MoreButtonsColors1[state], c3 = c.Office11MoreButtonsColors3[state],
               c4 = c.Office11MoreButtonsColors4[state];
  // The tube here is r less one column on each side; gv samples its horizontal gradient at a
  // column.
  const TRect tube = Rect(r.Left + 1, r.Top, r.Right - 1, r.Bottom);
  auto gv = [&](int x) { return GradientColorAt(tube, x, c.Office11ToolbarColor1, c.Office11ToolbarColor2, true); };
  auto dock = [&](const TRect& part) { FillWithDock(w, dc, brush, part); };
  auto barPart = [&](const TRect& part) { FillWithBar(w, dc, part, r); };
  const int rt = r.Right, b = r.Bottom;
  // 6. The start end.
  dock(Rect(r.Left, r.Top, rt, r.Top + GetExtraGripIndent()));
  // t starts after the extra grip indent at the top; l starts after the one-column dock strip down
  // the left side.
  const int t = r.Top + GetExtraGripIndent();
  dock(Rect(r.Left, t, r.Left + 1, b));
  const int l = r.Left + 1;
  // The left column of the tube stops 11 pixels higher when the quick button takes the bottom.
  barPart(Rect(l, t + 2, l + 1, b - 2 - (q ? 11 : 0)));
  barPart(Rect(l + 2, t, rt - 2, t + 1));
  // The top corners mirror the horizontal start end turned: f2 on the right diagonal, and dock
  // mixes with f2 and with the tube colour.
  SetPixel(dc, rt - 2, t + 1, f2);
  SetPixel(dc, rt - 2, t, MixColors(DockColorAt(w, l), f2, 50));
  SetPixel(dc, rt - 1, t + 1, MixColors(DockColorAt(w, l), f2, 50));
  SetPixel(dc, l, t + 1, MixColors(DockColorAt(w, l), gv(l), 50));
  SetPixel(dc, l + 1, t, MixColors(DockColorAt(w, l), gv(l), 50));
  // 7. The bottom-left corner.
  if (q) {
    // With the quick button, c3 marks where the left edge meets it at b-12, mixed toward the tube
    // and the dock.
    SetPixel(dc, l, b - 12, c3);
    SetPixel(dc, l + 1, b - 2, c3);
    SetPixel(dc, l, b - 13, MixColors(c3, gv(l + 1), 50));
    SetPixel(dc, l, b - 2, MixColors(c3, DockColorAt(w, l), 50));
    SetPixel(dc, l + 1, b - 1, MixColors(c3, DockColorAt(w, l), 50));
  } else {
    // Without the button, the lower-left corner mixes dock and tube.
    SetPixel(dc, l, b - 2, MixColors(DockColorAt(w, l), gv(l + 1), 50));
    SetPixel(dc, l + 1, b - 1, MixColors(DockColorAt(w, l), gv(l + 1), 50));
  }
  // 8. The far end.
  barPart(Rect(rt - 2, t + 2, rt - 1, b - 2 - (q ? 11 : 0)));
  // Without the button, the bottom row shows the tube. With it, a clip region of the left column,
  // bottom rows and right columns carries the button's c1-to-c4 gradient over the last 12 rows.
  if (!q) {
    barPart(Rect(l + 2, b - 1, rt - 1, b));
  } else {
    QRegion clip(ToQRect(Rect(l, b - 11, l + 1, b - 2)));
    clip += ToQRect(Rect(l + 2, b - 2, rt - 2, b));
    clip += ToQRect(Rect(rt - 2, b - 11, rt - 1, b - 1));
    clip += ToQRect(Rect(rt - 1, b - 12, rt, b - 2));
    dc.Painter().save();
    dc.Painter().setClipRegion(clip, Qt::IntersectClip);
    FillTubeGradient(dc, Rect(l, b - 12, rt, b), c1, c4, true);
    dc.Painter().restore();
    // The lower-right corner mixes the button's c4 with the dock.
    SetPixel(dc, rt - 1, b - 2, MixColors(c4, DockColorAt(w, rt), 50));
    SetPixel(dc, rt - 2, b - 1, MixColors(c4, DockColorAt(w, rt), 50));
  }
  // 9. The right edge.
  if (!q) barPart(Rect(l + 1, b - 2, rt - 2, b - 1));
  // The right-most column is the f1 line, stopping 13 rows above the bottom with the button and 2
  // without it.
  FillRectWithColor(dc, Rect(rt - 1, t + 2, rt, q ? b - 13 : b - 2), f1);
  // Where the right line meets the button, c4-f2 mixes and one f2 pixel close the joint; without a
  // button, f2 and dock mixes round the corner.
  if (q) {
    SetPixel(dc, rt - 1, b - 13, MixColors(c4, f2, 50));
    SetPixel(dc, rt - 2, b - 12, MixColors(c4, f2, 50));
    SetPixel(dc, rt - 2, b - 13, f2);
  } else {
    SetPixel(dc, rt - 2, b - 1, MixColors(f2, DockColorAt(w, rt), 50));
    SetPixel(dc, rt - 1, b - 2, MixColors(f2, DockColorAt(w, rt), 50));
    SetPixel(dc, rt - 2, b - 2, f2);
  }
  // 10. The corners.
  for (const TPoint p : {Point(l, t), Point(rt - 1, t), Point(l, b - 1), Point(rt - 1, b - 1)})
    dock(Rect(p.X, p.Y, p.X + 1, p.Y + 1));
}

// Docked bar windows repaint the tube gradient under the separator, so the band continues the
// bar's background; menus, floating windows and windows without a bar fill the band with the
// brush.
void TzbBarItemControlOffice11Painter::DrawSeparator(const TzbBarWindow& w, TCanvas& dc, bool vertical,
                                                     const TBrush& brush, const TRect& r) const {
  // The bar's own background under the band, then a dark line with a light one beside it.
  if (!w.IsMenuWindow() && w.Bar() && !w.IsFloating())
    DrawDockedBarBackground(w, dc, brush, r, w.ClientRect());
  else
    FillWith(dc, r, brush);
  // A dark line from 3 pixels after the start to 4 before the end, the light one beside it from 4
  // after the start to 3 before the end.
  const int m = GetSeparatorMargin();
  if (vertical) {
    // With vertical set the lines lie horizontally, m pixels below the band's top; the light line
    // sits one row lower and is shifted one pixel right.
    const int y = r.Top + m;
    FillRectWithColor(dc, Rect(r.Left + 3, y, r.Right - 4, y + 1), C().Office11SeparatorDarkColor);
    FillRectWithColor(dc, Rect(r.Left + 4, y + 1, r.Right - 3, y + 2), C().Office11SeparatorLightColor);
  } else {
    // Otherwise the same pair runs downwards, m pixels right of the band's left edge, with the
    // light line one column to the right.
    const int x = r.Left + m;
    FillRectWithColor(dc, Rect(x, r.Top + 3, x + 1, r.Bottom - 4), C().Office11SeparatorDarkColor);
    FillRectWithColor(dc, Rect(x + 1, r.Top + 4, x + 2, r.Bottom - 3), C().Office11SeparatorLightColor);
  }
}

void TzbBarItemControlOffice11Painter::DrawQuickButtonBackground(const TzbBarWindow& w, TCanvas& dc,
                                                                 const TBrush& brush, const TRect& r) const {
  // Floating windows keep the flat painter's button.
  if (w.IsFloating()) {
    TzbBarItemControlFlatPainter::DrawQuickButtonBackground(w, dc, brush, r);
    return;
  }
  const TOffice11Colors& c = C();
  const int state = std::clamp(w.QuickButtonState(), 0, 2);
  const bool vertical = w.IsVertical();
  TRect g = r;
  const TzbBar* bar = w.Bar();
  // Only docked-style bars with a frame that are not the main menu stretch the button over the
  // frame.
  if (bar && bar->BorderStyle != bbsNone && !bar->IsMainMenu()) {
    // Over the bar's frame: the button's gradient reaches the window's edges; its first two columns
    // (rows on a vertical bar) keep the bar's background.
    const TRect client = w.ClientRect();
    const TColor c3 = c.Office11MoreButtonsColors3[state];
    if (vertical) {
      // Vertical bars: the first two rows keep the bar's background, and the gradient starts below
      // them and spreads 2 pixels left and right over the frame.
      DrawDockedBarBackground(w, dc, brush, Rect(r.Left, r.Top, r.Right, r.Top + 2), client);
      g = Rect(r.Left - 2, r.Top + 2, r.Right + 2, r.Bottom);
      // gv is the tube's colour two columns into the button, with the tube taken as the client
      // widened by one column each way; the corner pixel mixes it half and half with c3.
      const TColor gv = GradientColorAt(Rect(client.Left - 1, client.Top, client.Right + 1, client.Bottom), r.Left + 2,
                                        c.Office11ToolbarColor1, c.Office11ToolbarColor2, true);
      SetPixel(dc, r.Left, r.Top + 1, MixColors(c3, gv, 50));
    } else {
      // Horizontal bars: the first two columns keep the bar's background, and the gradient spreads
      // 2 pixels above and below.
      DrawDockedBarBackground(w, dc, brush, Rect(r.Left, r.Top, r.Left + 2, r.Bottom), client);
      g = Rect(r.Left + 2, r.Top - 2, r.Right, r.Bottom + 2);
      const TColor gt = GradientColorAt(Rect(client.Left, client.Top - 1, client.Right, client.Bottom + 1), r.Top + 2,
                                        c.Office11ToolbarColor1, c.Office11ToolbarColor2, false);
      SetPixel(dc, r.Left + 1, r.Top, MixColors(c3, gt, 50));
    }
  }
  // The first-to-second more-buttons gradient fills g, which is r itself when the button does not
  // reach the frame.
  FillTubeGradient(dc, g, c.Office11MoreButtonsColors1[state], c.Office11MoreButtonsColors2[state], vertical);
}

TRect TzbBarItemControlOffice11Painter::GetQuickButtonHitRect(const TzbBarWindow& w) const {
  TRect r = GetQuickButtonRect(w);
  const TzbBar* bar = w.Bar();
  // Empty rectangles and bars where the button does not reach the frame keep the drawn rectangle.
  if (w.IsFloating() || !bar || bar->BorderStyle == bbsNone || bar->IsMainMenu() || IsRectEmpty(r)) return r;
  // Vertical bars answer one pixel further on each side and 2 at the bottom; horizontal ones one
  // at the top and bottom and 2 at the right. A horizontal button at 80,2 - 91,24 answers over
  // 80,1 - 93,25.
  if (w.IsVertical()) {
    r.Left -= 1;
    r.Right += 1;
    r.Bottom += 2;
  } else {
    r.Top -= 1;
    r.Right += 2;
    r.Bottom += 1;
  }
  return r;
}

void TzbBarItemControlOffice11Painter::DrawQuickButtonContent(const TzbBarWindow& w, TCanvas& dc,
                                                              const TRect& r) const {
  // Floating windows keep the flat painter's symbols.
  if (w.IsFloating()) {
    TzbBarItemControlFlatPainter::DrawQuickButtonContent(w, dc, r);
    return;
  }
  // The drop arrow and the chevrons near the far end, each first in the shadow colour one pixel
  // right and down, then in the symbol colour.
  const TOffice11Colors& c = C();
  // Pen and brush are saved here and restored at the end, because both passes change them.
  const TPen savedPen = dc.Pen;
  const TBrush savedBrush = dc.Brush;
  const bool vertical = w.IsVertical();
  // Pass 0 draws one pixel right and down in the shadow colour; pass 1 draws in place in the
  // symbol colour over it.
  for (int pass = 0; pass < 2; ++pass) {
    const int d = pass == 0 ? 1 : 0;
    const TColor color = pass == 0 ? c.Office11SymbolShadowColor : c.Office11SymbolColor;
    dc.Pen = TPen{color, 1, psSolid};
    dc.Brush = SolidBrush(color);
    if (vertical) {
      // The arrow points right, at the bottom of the button; the chevrons point down above it.
      const int x = r.Right - 7 + d, y = r.Top + (r.Height() - 5) / 2 + d;
      // For example, a button 13 high with Top 40 puts the triangle's top at 44, its tip 2 pixels
      // right at row 46, and its bottom at 48.
      dc.Polygon({Point(x, y), Point(x + 2, y + 2), Point(x, y + 4)});
      // Chevrons appear only when the bar has hidden links: two of them 4 pixels apart, each made
      // of two polylines one pixel apart.
      if (w.HasHiddenLinks())
        for (int k = 0; k < 2; ++k) {
          const int cy = r.Top + 2 + 4 * k + d, cx = r.Left + 3 + d;
          dc.Polyline({Point(cx, cy), Point(cx + 2, cy + 2), Point(cx + 5, cy - 1)});
          dc.Polyline({Point(cx, cy + 1), Point(cx + 2, cy + 3), Point(cx + 5, cy)});
        }
    } else {
      // Horizontal bars: a downward triangle 5 wide and 3 high, centred across the button, 7
      // pixels above its bottom.
      const int x = r.Left + (r.Width() - 5) / 2 + d, y = r.Bottom - 7 + d;
      dc.Polygon({Point(x, y), Point(x + 4, y), Point(x + 2, y + 2)});
      // The chevrons stand side by side, 4 pixels apart, each made of two polylines one column
      // apart.
      if (w.HasHiddenLinks())
        for (int k = 0; k < 2; ++k) {
          const int cx = r.Left + 2 + 4 * k + d, cy = r.Top + 4 + d;
          dc.Polyline({Point(cx, cy), Point(cx + 2, cy + 2), Point(cx - 1, cy + 5)});
          dc.Polyline({Point(cx + 1, cy), Point(cx + 3, cy + 2), Point(cx, cy + 5)});
        }
    }
  }
  dc.Pen = savedPen;
  dc.Brush = savedBrush;
}

void TzbBarItemControlOffice11Painter::DrawFloatingBorder(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                          const TRect& r) const {
  const TOffice11Colors& c = C();
  TRect b = r;
  // Menus get one ring in the border colour, then the remaining frame width in rings of the brush;
  // a frame width of 3 gives two brush rings.
  if (w.IsMenuWindow()) {
    FrameRectWithColor(dc, b, c.Office11BorderColor);
    for (int i = 1; i < GetFloatingFrameWidth(); ++i) {
      InflateRect(b, -1, -1);
      FrameWith(dc, b, brush);
    }
    return;
  }
  // Bars get two rings of the first bar border colour and one of the second; the four corner
  // pixels just inside are then set to the first colour.
  FrameRectWithColor(dc, b, c.Office11BarBorderColor1);
  InflateRect(b, -1, -1);
  FrameRectWithColor(dc, b, c.Office11BarBorderColor1);
  InflateRect(b, -1, -1);
  FrameRectWithColor(dc, b, c.Office11BarBorderColor2);
  InflateRect(b, -1, -1);
  for (const TPoint p :
       {Point(b.Left, b.Top), Point(b.Right - 1, b.Top), Point(b.Left, b.Bottom - 1), Point(b.Right - 1, b.Bottom - 1)})
    SetPixel(dc, p.X, p.Y, c.Office11BarBorderColor1);
}

void TzbBarItemControlOffice11Painter::DrawCaptionButtonBackground(const TzbBarWindow&, TCanvas& dc, int state,
                                                                   const TRect& r) const {
  // Only states 1 and 2 get a selection frame; every other state is filled with the caption
  // colour.
  if (state != 1 && state != 2) {
    FillRectWithColor(dc, r, GetCaptionColor(true));
    return;
  }
  FrameSelectedRect(dc, r);
  TRect inner = r;
  InflateRect(inner, -1, -1);
  // State 1 fills with the first hot colour, state 2 with the second.
  FillRectWithColor(dc, inner, state == 1 ? C().Office11HotColor1 : C().Office11HotColor2);
}

void TzbBarItemControlOffice11Painter::DrawFloatingCaption(const TzbBarWindow& w, TCanvas& dc, const TBrush&,
                                                           const TRect& r) const {
  // The brush passed in is replaced by the third bar border colour before the flat painter draws
  // the caption.
  TzbBarItemControlFlatPainter::DrawFloatingCaption(w, dc, SolidBrush(C().Office11BarBorderColor3), r);
}

void TzbBarItemControlOffice11Painter::InvalidateQuickButton(TzbBarWindow& w) const {
  // Beyond what the flat painter invalidates, docked bars repaint the button rectangle grown by 2
  // pixels each way, which covers the gradient DrawQuickButtonBackground spreads over the frame.
  TzbBarItemControlFlatPainter::InvalidateQuickButton(w);
  if (w.IsFloating()) return;
  TRect r = GetQuickButtonRect(w);
  if (IsRectEmpty(r)) return;
  InflateRect(r, 2, 2);
  w.InvalidateClientRect(r);
}

// ---------------------------------------------------------------- arrows, split and spin buttons

void TzbBarItemControlOffice11Painter::DrawDropPartArrow(TCanvas& dc, const TRect& r, bool down, bool enabled,
                                                         bool selected, bool) const {
  DrawDropDownArrow(dc, r, down, enabled, selected);
}

void TzbBarItemControlOffice11Painter::DrawArrow(TCanvas& dc, const TRect& r, bool down, int size, bool selected,
                                                 bool enabled, bool) const {
  // The triangle of the arrow size, centred in the rectangle (the drop-down triangle takes its
  // size from the rectangle's extent across the arrow).
  const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  // across is twice the size plus 10 for down arrows, 8 otherwise. For example, size 2 pointing
  // down gives a 14-pixel-wide strip centred on r at r's full height.
  const int across = 2 * size + (down ? 10 : 8);
  const TRect a = down ? Rect(cx - across / 2, r.Top, cx - across / 2 + across, r.Bottom)
                       : Rect(r.Left, cy - across / 2, r.Right, cy - across / 2 + across);
  DrawDropDownArrow(dc, a, down, enabled, selected);
}

void TzbBarItemControlOffice11Painter::FrameDropPart(const TzbBarItemControl& c, TCanvas& dc, const TRect& r,
                                                     const TzbButtonState& s) const {
  // Selected parts get the selection frame, menu parts a dark separator line, and others the item
  // background's frame.
  if (s.Selected)
    FrameSelectedRect(dc, r);
  else if (s.View == 1)
    FrameRectWithColor(dc, r, C().Office11SeparatorDarkColor);
  else
    FrameItemBackground(c, dc, false, c.Parent().CurrentBrush(), r);
}

void TzbBarItemControlOffice11Painter::DrawSpinButtonFrame(const TzbBarItemControl& c, TCanvas& dc, bool pressed, bool,
                                                           bool selected, TRect& r) const {
  // Each branch frames r, shrinks it by one pixel and fills inside; the caller gets r back inset
  // by one.
  const TzbBarWindow& w = c.Parent();
  if (selected) {
    FrameSelectedRect(dc, r);
    InflateRect(r, -1, -1);
    FillWith(dc, r, pressed ? GetBarFaceBrush(w) : GetBarHighlightBrush(w));
  } else if (c.Enabled()) {
    FrameWith(dc, r, w.CurrentBrush());
    InflateRect(r, -1, -1);
    FillRectWithColor(dc, r, C().Office11CheckedColor);
  } else {
    FrameRectWithColor(dc, r, C().Office11DisabledTextColor);
    InflateRect(r, -1, -1);
    FillWith(dc, r, SolidBrush(clBtnFace));
  }
}

// ---------------------------------------------------------------- drop-down menus

int TzbBarItemControlOffice11Painter::MenuImageColumnRight(const TzbBarWindow& w) {
  // Items start 2 pixels after the side strip; their image cell (one line high and wide) lies one
  // pixel inside, the two-pixel column follows it.
  return w.SideStripWidth() + 2 + 1 + w.ItemHeight() + 2;
}

void TzbBarItemControlOffice11Painter::DrawMenuBackgroundFill(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                              const TRect& r) const {
  // The generic fill paints the recent part, never the dark pair.
  DrawMenuBackgroundPart(w, dc, brush, r, false);
}

void TzbBarItemControlOffice11Painter::DrawMenuBackgroundPart(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                              const TRect& r, bool nonRecent) const {
  if (IsRectEmpty(r)) return;
  // A menu background bitmap takes precedence over the column gradient.
  if (w.MenuBackgroundBitmap()) {
    TzbBarItemControlFlatPainter::DrawMenuBackgroundFill(w, dc, brush, r);
    return;
  }
  const TOffice11Colors& c = C();
  // Non-recent entries use the dark pair of background colours.
  const TColor first = nonRecent ? c.Office11BackgroundDarkColor1 : c.Office11BackgroundColor1;
  const TColor second = nonRecent ? c.Office11BackgroundDarkColor2 : c.Office11BackgroundColor2;
  const TRect client = w.ClientRect();
  const int strip = client.Left + w.SideStripWidth();
  // In client coordinates, clipped to r: the side strip, then the gradient up to the column's
  // right edge, then the brush. With no side strip and item height 20, the column spans
  // client.Left to client.Left+25.
  const int column = client.Left + MenuImageColumnRight(w);
  dc.Painter().save();
  dc.Painter().setClipRect(ToQRect(r), Qt::IntersectClip);
  // A side strip, when present, is solid in the second colour.
  if (strip > client.Left) FillRectWithColor(dc, Rect(client.Left, r.Top, strip, r.Bottom), second);
  FillTubeGradient(dc, Rect(strip, r.Top, column, r.Bottom), first, second, true);
  dc.Painter().restore();
  TRect rest = r;
  // The brush covers only what lies right of the column; a part entirely inside the column is
  // already done.
  rest.Left = std::max(rest.Left, column);
  if (!IsRectEmpty(rest)) FillWith(dc, rest, brush);
}

void TzbBarItemControlOffice11Painter::DrawMenuFrame(const TzbBarWindow& w, TCanvas& dc, const TRect& r) const {
  FrameWith(dc, r, C().Office11BorderBrush);
  FillOwnerGap(w, dc);
  // Without the tear-off band, only the frame and the owner gap are drawn.
  if (!w.HasTearOffBand()) return;
  // The band area inside the frame: framed in the menu colour, its top two rows and its bottom row
  // filled with it, then the band itself.
  TRect inner = r;
  InflateRect(inner, -1, -1);
  // The band area runs from the inner top down the caption height plus 5 pixels.
  const TRect area = Rect(inner.Left, inner.Top, inner.Right, inner.Top + w.BandCaptionHeight() + 5);
  const TColor menu = C().Office11MenuColor;
  FrameRectWithColor(dc, area, menu);
  FillRectWithColor(dc, Rect(area.Left, area.Top, area.Right, area.Top + 2), menu);
  FillRectWithColor(dc, Rect(area.Left, area.Bottom - 1, area.Right, area.Bottom), menu);
  FillTearOffBand(w, dc, TearOffBandIn(w, r));
}

void TzbBarItemControlOffice11Painter::DrawMenuClientFrame(const TzbBarWindow& w, TCanvas& dc, const TBrush&,
                                                           const TRect& r) const {
  const TColor menu = C().Office11MenuColor;
  // With a bitmap or a side strip, the whole client ring is in the menu colour. Otherwise the top,
  // bottom and right edges are, and the left column between them takes the first background
  // colour.
  if (w.MenuBackgroundBitmap() || w.SideStripWidth() > 0) {
    FrameRectWithColor(dc, r, menu);
    return;
  }
  FillRectWithColor(dc, Rect(r.Left, r.Top, r.Right, r.Top + 1), menu);
  FillRectWithColor(dc, Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), menu);
  FillRectWithColor(dc, Rect(r.Right - 1, r.Top, r.Right, r.Bottom), menu);
  FillRectWithColor(dc, Rect(r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1), C().Office11BackgroundColor1);
}

void TzbBarItemControlOffice11Painter::DrawMenuButton(const TzbBarItemControl& c, TCanvas& dc, const TRect& r,
                                                      bool selected, bool down, bool) const {
  const TzbBarWindow& w = c.Parent();
  const TBrush current = w.CurrentBrush();
  const TBrush highlight = GetBarHighlightBrush(w);
  TRect inner = r;
  InflateRect(inner, -1, -1);
  // The image cell is as wide as one line but never wider than the inner height, and never
  // narrower than 1 pixel.
  const int columnWidth = std::max(1, std::min(inner.Height(), w.ItemHeight()));
  const TRect cell = Rect(inner.Left, inner.Top, std::min(inner.Right, inner.Left + columnWidth), inner.Bottom);
  // Unselected, the ring shows the menu's background: the image column's gradient beside the
  // cell, the menu colour under the text. A ring in the plain current brush all round would cut a
  // pixel line of the menu colour across the image column at the top and bottom of every item:
  // the column would show stripes instead of running through.
  if (selected)
    FrameSelectedRect(dc, r);
  else
    FrameItemBackground(c, dc, false, current, r);
  // The image cell goes first, then a two-pixel column, then the text area, each filled in the
  // selected or menu look.
  DrawMenuImageCell(c, cell, selected, down);
  const TRect column = Rect(cell.Right, inner.Top, cell.Right + 2, inner.Bottom);
  FillItemBackground(c, dc, selected, highlight, column);
  const TRect text = Rect(column.Right, inner.Top, inner.Right, inner.Bottom);
  FillItemBackground(c, dc, selected, selected ? highlight : current, text);
  TRect caption = text;
  // The caption starts 8 pixels into the text area.
  caption.Left += 8;
  DrawCaption(c, dc, ToQString(c.GetCaption()), caption, 0, c.Enabled(), selected, false, false,
              !FaceIsWhite());
}

void TzbBarItemControlOffice11Painter::DrawMenuSeparator(const TzbBarWindow& w, TzbBarItemControl& c, int,
                                                         const TRect& r, TCanvas& dc) const {
  // The image column runs on through the separator band; the line starts beside it. The band takes
  // the menu's background (the column's gradient at the left), not the plain current brush, which
  // would break the column at every separator into stripes.
  const int h = GetMenuSeparatorHeight();
  // The band lies above r, h rows ending at r.Top, and is kept in SeparatorRect.
  const TRect band = Rect(r.Left, r.Top - h, r.Right, r.Top);
  c.SeparatorRect = band;
  FillItemBackground(c, dc, false, w.CurrentBrush(), band);
  // The line starts after the image column plus the separator indent, runs one pixel past the
  // band's right edge, and sits on the middle row. With h 7 and r.Top 50, the band covers rows
  // 43..49 and the line sits on row 46.
  const int column = r.Left + GetMenuImageColumnWidth(c);
  const int mid = band.Top + h / 2;
  FillRectWithColor(dc, Rect(column + GetMenuSeparatorIndent(), mid, band.Right + 1, mid + 1),
                    C().Office11SeparatorDarkColor);
}

void TzbBarItemControlOffice11Painter::DrawMenuBackground(const TzbBarWindow& w, TCanvas& dc, const TRect& rest,
                                                          const TRect& expand, bool expandHot) const {
  // Below the last item and behind the expand button the image column runs on to the bottom.
  TRect uncovered = rest;
  // The bottom is clamped to the client height less one and never rises above the top, so the
  // rectangle cannot invert; rest 100..200 in a client 150 high ends at 149.
  uncovered.Bottom = std::max(uncovered.Top, std::min(uncovered.Bottom, w.ClientRect().Height() - 1));
  DrawMenuBackgroundPart(w, dc, w.CurrentBrush(), uncovered, false);
  // A hot expand button gets a selection frame with the highlight brush inside; otherwise the menu
  // background continues behind it.
  if (!IsRectEmpty(expand)) {
    if (expandHot) {
      FrameSelectedRect(dc, expand);
      TRect inner = expand;
      InflateRect(inner, -1, -1);
      FillWith(dc, inner, GetBarHighlightBrush(w));
    } else {
      DrawMenuBackgroundPart(w, dc, w.CurrentBrush(), expand, false);
    }
    DrawMenuExpandButton(w, dc, expandHot, expand, expand.Height());
  }
  // Scroll buttons are drawn last, over the background.
  DrawMenuScrollButtons(w, dc);
}

namespace {

// The expand bitmap of the colour set, or the picture recoloured now while the set is not in use.
QImage SubMenuExpandBitmap() {
  // While the colour set holds no bitmap, the base picture is recoloured on each call with the two
  // toolbar colours.
  const QImage& b = C().Office11SubMenuExpandBitmap;
  return b.isNull() ? RecolorSubMenuExpandBitmap(Office11SubMenuExpandImage(), C().Office11ToolbarColor1,
                                                 C().Office11ToolbarColor2)
                    : b;
}

}  // namespace

void TzbBarItemControlOffice11Painter::DrawMenuExpandButton(const TzbBarWindow&, TCanvas& dc, bool, const TRect& r,
                                                            int) const {
  // Every pixel with the top-left pixel's colour becomes fully transparent; that corner pixel is
  // treated as the background.
  QImage b = SubMenuExpandBitmap().convertToFormat(QImage::Format_ARGB32);
  const QRgb background = b.pixel(0, 0);
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.pixel(x, y) == background) b.setPixel(x, y, qRgba(0, 0, 0, 0));
  TRect a = r;
  InflateRect(a, -1, -1);
  dc.Painter().drawImage((a.Left + a.Right - b.width()) / 2, a.Top, b);  // centred across, at the top
}

void TzbBarItemControlOffice11Painter::CalcMenuMetrics(const TzbBarWindow& w, int& lineHeight, int& dropArrowWidth,
                                                       int& expandHeight, int& glyphReference) const {
  TzbBarItemControlFlatPainter::CalcMenuMetrics(w, lineHeight, dropArrowWidth, expandHeight, glyphReference);
  // The expand row is the bitmap's height plus 2, replacing the flat value; the other metrics stay
  // as the flat painter computed them.
  expandHeight = SubMenuExpandBitmap().height() + 2;
}

void TzbBarItemControlOffice11Painter::FillTearOffBand(const TzbBarWindow& w, TCanvas& dc, const TRect& r) const {
  TRect band = r;
  // An active band gets a selection frame and the selected colour; an inactive one gets the second
  // item colour.
  if (w.IsActive()) {
    FrameSelectedRect(dc, band);
    InflateRect(band, -1, -1);
    FillRectWithColor(dc, band, C().Office11SelectedColor);
  } else {
    FillRectWithColor(dc, band, C().Office11ItemColor2);
  }
  TRect dots = band;
  // The dots cover the middle half, a quarter cut from each end, inset 1 pixel top and bottom when
  // active and 2 when not; a band 80 wide gets dots from 20 to 60.
  const int quarter = band.Width() / 4;
  const int across = w.IsActive() ? 1 : 2;
  dots.Left += quarter;
  dots.Right -= quarter;
  dots.Top += across;
  dots.Bottom -= across;
  DrawDottedGrip(dc, dots, false);  // the dots run across the band
}

void TzbBarItemControlOffice11Painter::DrawDropDownListBorder(TCanvas& dc, const TRect& r) const {
  // The outer border ring, then a ring of the menu colour just inside it.
  FrameWith(dc, r, C().Office11BorderBrush);
  TRect inner = r;
  InflateRect(inner, -1, -1);
  FrameRectWithColor(dc, inner, C().Office11MenuColor);
}

void TzbBarItemControlOffice11Painter::DrawStatusBarBackground(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                               const TRect& r) const {
  // While the status theme is usable, the XP painter draws the status bar; otherwise the flat
  // painter does.
  if (ThemesUsable(ThemeSet(totStatus)))
    TzbBarItemControlXPPainter::Instance().DrawStatusBarBackground(w, dc, brush, r);
  else
    TzbBarItemControlFlatPainter::DrawStatusBarBackground(w, dc, brush, r);
}

void TzbBarItemControlOffice11Painter::DrawSizeGrip(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                    const TRect& r) const {
  // The size grip follows the same status-theme test as the status bar background.
  if (ThemesUsable(ThemeSet(totStatus)))
    TzbBarItemControlXPPainter::Instance().DrawSizeGrip(w, dc, brush, r);
  else
    TzbBarItemControlFlatPainter::DrawSizeGrip(w, dc, brush, r);
}

void TzbBarItemControlOffice11Painter::GetSizeGripSize(const TzbBarManager& m, int& width, int& height) const {
  // The grip's size is taken from the same painter that draws it, so measuring and drawing agree.
  if (ThemesUsable(ThemeSet(totStatus)))
    TzbBarItemControlXPPainter::Instance().GetSizeGripSize(m, width, height);
  else
    TzbBarItemControlFlatPainter::GetSizeGripSize(m, width, height);
}

void TzbBarItemControlOffice11Painter::DrawTextButton(TCanvas& dc, bool pushed, const QString& text,
                                                      const TRect& r) const {
  // Text buttons follow the button theme rather than the status theme.
  if (ThemesUsable(ThemeSet(totButton)))
    TzbBarItemControlXPPainter::Instance().DrawTextButton(dc, pushed, text, r);
  else
    TzbBarItemControlFlatPainter::DrawTextButton(dc, pushed, text, r);
}

}  // namespace zyn
