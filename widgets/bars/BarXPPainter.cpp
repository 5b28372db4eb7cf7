/*
 * Paints bar items, docks, menus, status bars and drop-down windows through the theme engine, with
 * fixed fallbacks when a theme query fails. Size getters ask the theme for a part's size or
 * content inset and fall back to a constant. Draw methods mostly fill the area with a brush first
 * and then lay a themed part over it, turning the item's enabled, pressed, selected and down flags
 * into a theme state number. Several methods forward to the shared instances of the flat, standard
 * or enhanced painters. Docks and status bars keep an image cache on their window, rebuilt only
 * when its size or key changes, and copy from it on each paint.
 */
#include "widgets/bars/BarXPPainter.h"

#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarDockControl.h"
#include "widgets/bars/BarEnhancedPainter.h"
#include "widgets/bars/BarFlatPainter.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarStandardPainter.h"
#include "widgets/bars/BarToolbarControl.h"
#include "widgets/bars/BarUtils.h"
#include "widgets/bars/BarWindow.h"
#include "widgets/bars/Office11Colors.h"
#include "widgets/bars/PaintUtils.h"
#include "widgets/bars/ThemeManager.h"

namespace zyn {

namespace {
// ToolBar parts and states.
constexpr int TP_BUTTON = 1, TP_SPLITBUTTON = 3, TP_SPLITBUTTONDROPDOWN = 4, TP_SEPARATOR = 5, TP_SEPARATORVERT = 6;
constexpr int RP_GRIPPER = 1, RP_GRIPPERVERT = 2;
constexpr int WP_SMALLCLOSEBUTTON = 19;
constexpr int SP_GRIPPER = 3;

// Maps button flags to a toolbar theme state, checked in priority order: a disabled button gives 4
// whatever its other flags, then pressed gives 3, down 5 and selected 2, otherwise 1. For example
// an enabled button that is both pressed and selected gives 3.
int ButtonThemeState(bool enabled, const TzbButtonState& s) {
  if (!enabled) return 4;
  if (s.Pressed) return 3;
  if (s.Down) return 5;
  if (s.Selected) return 2;
  return 1;
}

// Returns the theme's size for the part and state, or fallback when the query fails, so callers
// always get a usable size even when the theme has no data for that part.
TThemeSize PartSize(TThemeKind kind, int part, int state, TThemeSizeKind sizeKind, TThemeSize fallback) {
  TThemeSize size;
  if (GetThemePartSize(ThemeHandle(kind), part, state, sizeKind, size)) return size;
  return fallback;
}
}  // namespace

// Wraps the namespace-level SolidBrush; the qualification is needed because this static member
// hides that function inside the class.
TBrush TzbBarItemControlXPPainter::SolidBrush(TColor color) { return zyn::SolidBrush(color); }

// Function-local static: one shared, immutable painter built on the first call and returned on
// every later one.
const TzbBarItemControlXPPainter& TzbBarItemControlXPPainter::Instance() {
  static const TzbBarItemControlXPPainter painter;
  return painter;
}

TBrush TzbBarItemControlXPPainter::GetBarBrush(const TzbBarWindow& w) const {
  return SolidBrush(w.Manager().ThemeBrushColor());
}

bool TzbBarItemControlXPPainter::HasFloatingFrame(const TzbBarWindow& w) const { return w.IsFloating(); }

// Grip thickness is the rebar gripper's true width, 3 when the theme gives none.
int TzbBarItemControlXPPainter::GetGripWidth() const { return PartSize(totRebar, RP_GRIPPER, 1, TS_TRUE, {3, 3}).cx; }

// Measures how much the split-button part's content rect trims from a 100x100 box vertically: a
// content height of 92 gives a margin of 8. A failed query gives 6.
int TzbBarItemControlXPPainter::GetButtonHeightMargin() const {
  TRect content;
  if (!GetThemeBackgroundContentRect(ThemeHandle(totToolBar), TP_SPLITBUTTON, 1, Rect(0, 0, 100, 100), content))
    return 6;
  return 100 - content.Height();
}

// Separator thickness is the separator part's minimum width, 6 by default; GetSeparatorMargin in
// the header is derived from it.
int TzbBarItemControlXPPainter::GetToolbarSeparatorSize() const {
  return PartSize(totToolBar, TP_SEPARATOR, 1, TS_MIN, {6, 6}).cx;
}

// Uses the true width of the combo box theme's part 1 when available, otherwise the base painter's
// width for zeroWidth.
int TzbBarItemControlXPPainter::GetComboButtonWidth(int zeroWidth) const {
  TThemeSize s;
  if (GetThemePartSize(ThemeHandle(totComboBox), 1, 1, TS_TRUE, s)) return s.cx;
  return TzbBarItemControlPainter::GetComboButtonWidth(zeroWidth);
}

int TzbBarItemControlXPPainter::GetEditHeightMargin() const {
  TRect content;
  // If the edit content query fails, the margin is 6.
  if (!GetThemeBackgroundContentRect(ThemeHandle(totEdit), 1, 1, Rect(0, 0, 100, 100), content)) return 6;
  // Sums the left and right insets of the edit part's content in a 100-wide box, plus 5: insets of
  // 2 and 2 give 9.
  return content.Left + (100 - content.Right) + 5;
}

int TzbBarItemControlXPPainter::GetMenuSeparatorHeight() const {
  // Height of the vertical separator part, 6 if the theme gives none; DrawMenuSeparator reserves
  // exactly this many pixels above each separator item.
  return PartSize(totToolBar, TP_SEPARATORVERT, 1, TS_TRUE, {6, 6}).cy;
}

TColor TzbBarItemControlXPPainter::GetDisabledImageColor(const TzbBarWindow&) const {
  // The disabled glyph colour blends the style's toolbar fill with the button shadow, passing 70
  // as the mix amount, so it follows the style's fill rather than the palette alone.
  return MixColors(GetToolbarThemeFillColor(), clBtnShadow, 70);
}

bool TzbBarItemControlXPPainter::IsMenuBarTitle(const TzbBarItemControl& c) const {
  // True only for controls on a main-menu bar, not inside a menu window, whose item is a sub-item;
  // DrawButtonEdge gives these a solid highlight.
  const TzbBarWindow& w = c.Parent();
  return !w.IsMenuWindow() && w.Bar() && w.Bar()->IsMainMenu() && c.Link().Item() &&
         c.Link().Item()->InheritsFrom(TCustomzbBarSubItem::kClassName);
}

namespace {
// The perceived lightness of a colour, 0 to 255.
int Lightness(TColor color) {
  const TColor rgb = ColorToRGB(color);
  // The weights 299, 587 and 114 sum to 1000, so white gives 255 and pure red gives 255*299/1000 =
  // 76 after integer division.
  return (GetRValue(rgb) * 299 + GetGValue(rgb) * 587 + GetBValue(rgb) * 114) / 1000;
}
}  // namespace

bool TzbBarItemControlXPPainter::EmbossReadableOnToolbars() {
  // Example: a fill of 230, a highlight of 255 and a shadow of 160 pass (255 >= 230, and 230 - 160
  // = 70 >= 48); a shadow of 200 leaves a gap of 30 and fails.
  const int fill = Lightness(GetToolbarThemeFillColor());
  return Lightness(clBtnHighlight) >= fill && fill - Lightness(clBtnShadow) >= 48;
}

void TzbBarItemControlXPPainter::GetCaptionColors(const TzbBarItemControl& c, bool enabled, bool selectedLook,
                                                  bool flatDisabled, TColor& first, TColor& second) const {
  // Menu windows, selected-look items and disabled captions whose emboss stays readable keep the
  // base painter's colours.
  if (c.Parent().IsMenuWindow() || selectedLook || (!enabled && EmbossReadableOnToolbars())) {
    // Disabled captions embossed (highlight one pixel down and right, shadow on top), as in the
    // classic looks.
    TzbBarItemControlPainter::GetCaptionColors(c, enabled, selectedLook, flatDisabled, first, second);
    return;
  }
  // Themed bars stand on the style's own light fill, which does not follow the desktop palette.
  // Their captions take the style's text colours: a dark palette's light button text would vanish
  // on that fill, and its emboss (a dark highlight under a dark shadow) would read as a blurred
  // double text, so there a disabled caption is the style's flat grey instead of embossed.
  first = second = GetToolbarThemeTextColor(enabled ? 1 : 4);
}

TBrush TzbBarItemControlXPPainter::GetButtonBrush(const TzbBarItemControl& c, const TzbButtonState& s) const {
  // A selected, not-down item with no glyph in view 1 gets the bar's highlight brush, which
  // DrawButtonEdge then fills flat; every other case uses the window's current brush.
  if (s.View == 1 && s.Selected && !s.Down && s.NoGlyph) return GetBarHighlightBrush(c.Parent());
  return c.Parent().CurrentBrush();
}

void TzbBarItemControlXPPainter::DrawButtonEdge(const TzbBarItemControl& c, TCanvas& dc, const TRect& r,
                                                const TBrush& brush, const TzbButtonState& s) const {
  // In view 1 a glyph-less item that is selected or non-recent, and not down, is only filled with
  // the brush and gets no themed edge.
  if (s.View == 1 && s.NoGlyph && (s.Selected || c.NonRecent) && !s.Down) {
    FillWith(dc, r, brush);
    return;
  }
  // The item background goes down first so the themed part is laid over the item's own fill.
  FillItemBackground(c, dc, false, brush, r);
  // Top-level menu titles outside view 1 get a solid system-highlight fill instead of a themed
  // button when pressed, selected or down.
  if (IsMenuBarTitle(c) && s.View != 1 && (s.Pressed || s.Selected || s.Down)) {
    FillWith(dc, r, SolidBrush(clHighlight));
    return;
  }
  // Items with a drop-down use the split-button part, all others the plain button part.
  DrawThemeBackground(ThemeHandle(totToolBar), dc, s.DropDown ? TP_SPLITBUTTON : TP_BUTTON,
                      ButtonThemeState(c.Enabled(), s), r);
}

void TzbBarItemControlXPPainter::DrawImageCell(const TzbBarItemControl& c, TCanvas& dc, const TBrush& brush, TRect r,
                                               const TRect& glyphRect, const QImage& glyph, bool fromImageList,
                                               const TzbButtonState& s) const {
  // When the glyph fits, the cell shrinks by one pixel on each side before the glyph arguments are
  // computed from it.
  if (s.Fits) InflateRect(r, -1, -1);
  TzbGlyphArgs a = ImageCellGlyphArgs(c, brush, r, glyphRect, glyph, fromImageList, s);
  // The glyph is drawn transparent and in the flat look over whatever background the edge drawing
  // left.
  a.Transparent = true;
  a.FlatLook = true;
  DrawGlyph(dc, a);
}

void TzbBarItemControlXPPainter::DrawCheckSign(const TzbBarItemControl& c, TCanvas& dc, int scale, int left,
                                               int top) const {
  // Check signs look as in the flat painter.
  TzbBarItemControlFlatPainter::Instance().DrawCheckSign(c, dc, scale, left, top);
}

void TzbBarItemControlXPPainter::DrawMenuButton(const TzbBarItemControl& c, TCanvas& dc, const TRect& r, bool selected,
                                                bool down, bool) const {
  // Delegates to the shared standard menu-button routine, passing this painter as the one to draw
  // with.
  StandardDrawMenuButton(*this, c, dc, r, selected, down);
}

void TzbBarItemControlXPPainter::DrawLoweredFrame(const TzbBarItemControl& c, TCanvas& dc, TRect& r) const {
  // Lowered frames are the standard painter's; r is passed on by reference, so it is adjusted as
  // that painter does.
  TzbBarItemControlStandardPainter::Instance().DrawLoweredFrame(c, dc, r);
}

void TzbBarItemControlXPPainter::DrawSizeGrip(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                              const TRect& r) const {
  // The window's background is painted first, then the status gripper part over it; brush is not
  // used.
  PaintWindowBackground(w, dc, r);
  DrawThemeBackground(ThemeHandle(totStatus), dc, SP_GRIPPER, 0, r);
}

void TzbBarItemControlXPPainter::DrawQuickButtonBackground(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                           const TRect& rect) const {
  // The whole rect is filled first, because the themed button may then be drawn smaller.
  FillWith(dc, rect, brush);
  TRect r = rect;
  // Borderless bars inset the button by 2 pixels across the bar: left and right on vertical bars,
  // top and bottom on horizontal ones.
  if (w.Bar() && w.Bar()->BorderStyle == bbsNone) {
    if (w.IsVertical())
      InflateRect(r, -2, 0);
    else
      InflateRect(r, 0, -2);
  }
  // The window's quick-button state plus one gives the theme state.
  DrawThemeBackground(ThemeHandle(totToolBar), dc, TP_BUTTON, w.QuickButtonState() + 1, r);
}

void TzbBarItemControlXPPainter::DrawQuickButtonContent(const TzbBarWindow& w, TCanvas& dc, const TRect& r) const {
  // The quick button's content comes from the enhanced painter.
  TzbBarItemControlEnhancedPainter::Instance().DrawQuickButtonContent(w, dc, r);
}

void TzbBarItemControlXPPainter::DrawDockBackground(TCanvas& dc, const TBrush&, const TRect& r) const {
  // Plain dock backgrounds draw the rebar background part; the brush is ignored.
  DrawThemeBackground(ThemeHandle(totRebar), dc, 0, 1, r);
}

void TzbBarItemControlXPPainter::DrawDockBackgroundOf(const TzbDockControl& dock, TCanvas& dc, const TBrush&,
                                                      const TRect& r) const {
  // The cache lives on the dock, so each dock keeps its own picture across paints.
  QImage& cache = dock.BackgroundCache();
  constexpr std::uint64_t kKey = std::uint64_t{'X'} << 56;  // the theme's rebar background
  // Rebuilt when there is no image, when r's size differs from it, or when the dock's stored key
  // is not this look's key; otherwise the image is reused as is.
  if (cache.isNull() || cache.width() != r.Width() || cache.height() != r.Height() ||
      dock.BackgroundCacheKey() != kKey) {
    // The key is stored before rendering so the next paint at the same size reuses the image.
    dock.BackgroundCacheKey() = kKey;
    std::vector<TzbDockRow> rows;
    for (int i = 0; i < dock.RowCount(); ++i) {
      TzbDockRow row;
      row.Rect = dock.GetRowRect(i);
      // Each row starts borderless and becomes bordered if any bar in it has a border style other
      // than bbsNone; empty slots and windows without a bar are skipped.
      row.HasBorder = false;
      for (int k = 0; k < dock.CountInRow(i); ++k)
        if (const TzbBarControl* w = dock.WindowAt(i, k); w && w->Bar() && w->Bar()->BorderStyle != bbsNone)
          row.HasBorder = true;
      rows.push_back(row);
    }
    cache = RenderDockBackground(r.Width(), r.Height(), dock.DockingStyle(), rows);
  }
  // The image is drawn with its top-left corner at r's top-left corner.
  dc.Painter().drawImage(r.Left, r.Top, cache);
}

QImage TzbBarItemControlXPPainter::RenderDockBackground(int width, int height, TzbBarDockingStyle style,
                                                        const std::vector<TzbDockRow>& rows) const {
  // Zero or negative sizes are raised to 1 so the image is never null; the theme call still gets
  // the requested size.
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  // Button face goes under the theme, so whatever the rebar part leaves uncovered shows the system
  // face colour.
  image.fill(ToQColor(clBtnFace));
  TCanvas dc(&image);
  DrawThemeBackground(ThemeHandle(totRebar), dc, 0, 1, Rect(0, 0, width, height));
  // Left and right docks stack rows side by side, so their lines run vertically along each row's
  // left and right edges.
  const bool vertical = style == dsLeft || style == dsRight;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TzbDockRow& row = rows[i];
    if (!row.HasBorder) continue;
    const bool first = i == 0, last = i + 1 == rows.size();
    // The first row gets no highlight line on top and left docks; the last row gets no shadow line
    // on top, bottom and right docks. For a top dock with two bordered rows, row 0 gets only its
    // bottom shadow and row 1 only its top highlight.
    const bool highlight = !(first && (style == dsTop || style == dsLeft));
    const bool shadow = !(last && (style == dsTop || style == dsBottom || style == dsRight));
    const TRect& r = row.Rect;
    // The highlight is one pixel along the row's top edge, or its left edge when vertical; the
    // shadow is one pixel along the bottom or right edge.
    if (highlight)
      FillWith(dc, vertical ? Rect(r.Left, r.Top, r.Left + 1, r.Bottom) : Rect(r.Left, r.Top, r.Right, r.Top + 1),
               SolidBrush(clBtnHighlight));
    if (shadow)
      FillWith(dc,
               vertical ? Rect(r.Right - 1, r.Top, r.Right, r.Bottom) : Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom),
               SolidBrush(clBtnShadow));
  }
  return image;
}

void TzbBarItemControlXPPainter::DrawSeparator(const TzbBarWindow&, TCanvas& dc, bool vertical, const TBrush& brush,
                                               const TRect& r) const {
  // Fills with the brush, then draws the vertical or horizontal separator part; the window is
  // unused.
  FillWith(dc, r, brush);
  DrawThemeBackground(ThemeHandle(totToolBar), dc, vertical ? TP_SEPARATORVERT : TP_SEPARATOR, 1, r);
}

void TzbBarItemControlXPPainter::DrawCloseButton(const TzbBarWindow& w, TCanvas& dc, const TRect& r) const {
  // Caption-button state plus one gives the small close button's theme state.
  DrawThemeBackground(ThemeHandle(totWindow), dc, WP_SMALLCLOSEBUTTON, w.CaptionButtonState() + 1, r);
}

void TzbBarItemControlXPPainter::DrawBarBorder(const TzbBarWindow& w, TCanvas& dc, const TBrush&,
                                               const TRect& r) const {
  TRect b = r;
  // Works inside a 2-pixel inset of r and draws no border lines, only the grip, and nothing at all
  // when the window shows no grip.
  InflateRect(b, -2, -2);
  if (!w.ShowsGrip()) return;
  // With indent 0 and a width of 3, a horizontal bar with r = (0,0,100,26) gets the grip at
  // (2,2,5,24); vertical bars put it across the top instead.
  const int gw = GetGripWidth(), i = GetGripIndent();
  if (w.IsVertical())
    DrawThemeBackground(ThemeHandle(totRebar), dc, RP_GRIPPERVERT, 1, Rect(b.Left, b.Top + i, b.Right, b.Top + i + gw));
  else
    DrawThemeBackground(ThemeHandle(totRebar), dc, RP_GRIPPER, 1, Rect(b.Left + i, b.Top, b.Left + i + gw, b.Bottom));
}

void TzbBarItemControlXPPainter::DrawFloatingBorder(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                    const TRect& r) const {
  // Floating borders follow the flat painter.
  TzbBarItemControlFlatPainter::Instance().DrawFloatingBorder(w, dc, brush, r);
}

TRect TzbBarItemControlXPPainter::GetQuickButtonRect(const TzbBarWindow& w) const {
  // AdjustCaptionForArrow uses this rect to keep caption text clear of the quick button.
  return TzbBarItemControlFlatPainter::Instance().GetQuickButtonRect(w);
}

void TzbBarItemControlXPPainter::DrawDropDownPart(const TzbBarItemControl& c, TCanvas& dc, const TRect& r,
                                                  const TzbButtonState& s, bool dropDownEnabled, const TBrush&) const {
  int index = COLOR_BTNTEXT;
  TBrush b;
  // GetDropButtonColors fills b from the selected and pressed flags; that brush backs the
  // drop-down part.
  GetDropButtonColors(c, s.Selected, s.Pressed, index, b);
  FillItemBackground(c, dc, c.NonRecent, b, r);
  const bool enabled = c.Enabled() && dropDownEnabled;
  // State 4 when either the item or its drop-down is disabled; an open drop-down or a press gives
  // 3, selection 2, otherwise 1.
  const int state = !enabled ? 4 : (s.DropDownOpen || s.Pressed) ? 3 : s.Selected ? 2 : 1;
  // View 1 draws a plain themed button with an arrow on top; other views use the split-button
  // drop-down part alone.
  if (s.View == 1) {
    DrawThemeBackground(ThemeHandle(totToolBar), dc, TP_BUTTON, state, r);
    DrawArrow(dc, r, false, c.Parent().ArrowSize(), false, enabled, true);
  } else {
    DrawThemeBackground(ThemeHandle(totToolBar), dc, TP_SPLITBUTTONDROPDOWN, state, r);
  }
}

void TzbBarItemControlXPPainter::OffsetCaptionForDown(const TzbBarItemControl&, bool pressed, bool down,
                                                      TRect& r) const {
  // The caption shifts one pixel right and down when pressed or down, while content shifts only
  // when pressed, in OffsetContentForPressed.
  if (pressed || down) OffsetRect(r, 1, 1);
}

void TzbBarItemControlXPPainter::OffsetContentForPressed(const TzbBarItemControl&, bool pressed, TRect& r) const {
  if (pressed) OffsetRect(r, 1, 1);
}

void TzbBarItemControlXPPainter::DrawMenuFrame(const TzbBarWindow& w, TCanvas& dc, const TRect& r) const {
  // A one-pixel button-shadow frame is always drawn; the tear-off band is added only when the
  // window has one.
  FrameWith(dc, r, SolidBrush(clBtnShadow));
  if (!w.HasTearOffBand()) return;
  // The band area inside the frame (band height + 1 high) framed in the menu colour, then the band.
  TRect inner = r;
  InflateRect(inner, -1, -1);
  // The strip is BandCaptionHeight + 1 high, the same height GetTearOffBandHeight reports.
  FrameWith(dc, Rect(inner.Left, inner.Top, inner.Right, inner.Top + w.BandCaptionHeight() + 1), SolidBrush(clMenu));
  // TearOffBandIn gets the outer rect r, not the inset one.
  FillTearOffBand(w, dc, TearOffBandIn(w, r));
}

void TzbBarItemControlXPPainter::DrawTextButton(TCanvas& dc, bool pushed, const QString& text,
                                                const TRect& rect) const {
  // A window-coloured fill under a themed button in state 3 when pushed, 2 otherwise.
  FillWith(dc, rect, SolidBrush(clWindow));
  DrawThemeBackground(ThemeHandle(totToolBar), dc, TP_BUTTON, pushed ? 3 : 2, rect);
  DrawCenteredText(dc, rect, false, text, pushed ? 1 : 0);  // transparent, one pixel down when pushed
}

void TzbBarItemControlXPPainter::DrawMenuClientFrame(const TzbBarWindow&, TCanvas& dc, const TBrush&,
                                                     const TRect& r) const {
  // The client frame is a single clMenu outline; the brush is ignored.
  FrameWith(dc, r, SolidBrush(clMenu));
}

void TzbBarItemControlXPPainter::DrawMenuSeparator(const TzbBarWindow& w, TzbBarItemControl& c, int, const TRect& r,
                                                   TCanvas& dc) const {
  const int h = GetMenuSeparatorHeight();
  // The separator takes the h pixels directly above r.Top: with h = 6 and r.Top = 40, band covers
  // rows 34 to 39.
  const TRect band = Rect(r.Left, r.Top - h, r.Right, r.Top);
  // Stored on the control as its separator area.
  c.SeparatorRect = band;
  // Solid inside a rarely used block; the band before its first item belongs to the part above.
  FillItemBackground(c, dc, c.NonRecent && !StartsNonRecentBlock(c), w.CurrentBrush(), band);
  DrawThemeBackground(ThemeHandle(totToolBar), dc, TP_SEPARATORVERT, 1, band);
}

void TzbBarItemControlXPPainter::GetMenuItemsRect(const TzbBarWindow& w, bool scrolling, TRect& start,
                                                  int& bottomLimit) const {
  // Menu item layout and menu size follow the flat painter.
  TzbBarItemControlFlatPainter::Instance().GetMenuItemsRect(w, scrolling, start, bottomLimit);
}

void TzbBarItemControlXPPainter::CalcMenuSize(const TzbBarWindow& w, int itemsWidth, int itemsHeight, int& width,
                                              int& height) const {
  TzbBarItemControlFlatPainter::Instance().CalcMenuSize(w, itemsWidth, itemsHeight, width, height);
}

void TzbBarItemControlXPPainter::FillFloatingCaption(const TzbBarWindow& w, TCanvas& dc, const TBrush&,
                                                     const TRect& r) const {
  // Floating captions take the active or inactive caption colour depending on whether the form is
  // active.
  FillWith(dc, r, SolidBrush(w.FormActive() ? clActiveCaption : clInactiveCaption));
}

void TzbBarItemControlXPPainter::AdjustCaptionForArrow(const TzbBarWindow& w, TRect& textRect) const {
  textRect.Left += 2;  // 2 pixels further right than the plain caption's start
  // The right edge is cut back to the quick button's left so caption text stops before it.
  textRect.Right = std::min(textRect.Right, GetQuickButtonRect(w).Left);
}

void TzbBarItemControlXPPainter::DrawDropDownListBorder(TCanvas& dc, const TRect& r) const {
  // Drop-down list borders are the flat painter's; GetDropDownListBorder reports their width as 2.
  TzbBarItemControlFlatPainter::Instance().DrawDropDownListBorder(dc, r);
}

TColor TzbBarItemControlXPPainter::GetProgressColor() const {
  TColor c;
  // Fill colour of progress part 3 in state 0, the part DrawProgressBar uses for horizontal
  // chunks, or clHighlight if the theme gives none.
  if (GetThemeColor(ThemeHandle(totProgress), 3, 0, TMT_FILLCOLOR, c)) return c;
  return clHighlight;
}

int TzbBarItemControlXPPainter::GetProgressHeight() const {
  // Chunk height (12 by default) plus the track's left and right content insets in a 100-wide box:
  // a chunk of 12 with insets of 3 and 3 gives 18; if the inset query fails, the chunk height
  // alone.
  const TThemeSize chunk = PartSize(totProgress, 3, 0, TS_TRUE, {8, 12});
  TRect content;
  if (!GetThemeBackgroundContentRect(ThemeHandle(totProgress), 1, 0, Rect(0, 0, 100, 100), content)) return chunk.cy;
  return chunk.cy + content.Left + (100 - content.Right);
}

void TzbBarItemControlXPPainter::DrawProgressBar(const TzbBarItemControl& c, TCanvas& dc, const TRect& r, TColor color,
                                                 int orientation, bool smooth, int position, int min, int max) const {
  // Empty rects draw nothing.
  if (IsRectEmpty(r)) return;
  // Orientation 2 is vertical; any other value draws horizontally.
  const bool vertical = orientation == 2;
  const HTHEME theme = ThemeHandle(totProgress);
  const int barPart = vertical ? 2 : 1, chunkPart = vertical ? 4 : 3;
  // Where the track part has see-through areas, the parent's background is painted first so they
  // show the bar.
  if (IsThemeBackgroundPartiallyTransparent(theme, barPart, 0)) c.Parent().PaintBackground(dc, r, c.NonRecent);
  TRect content = r;
  // content starts as r and is narrowed to the track's inside, where the fill goes.
  GetThemeBackgroundContentRect(theme, barPart, 0, r, content);
  const int length = vertical ? content.Height() : content.Width();
  // Position is clamped to [min, max] and scaled to the inside length: length 200, min 0, max 120
  // and position 30 give 50. A range with max <= min fills nothing.
  const int filled = max > min ? MulDiv(length, std::clamp(position, min, max) - min, max - min) : 0;
  if (vertical)
    content.Bottom = content.Top + filled;
  else
    content.Right = content.Left + filled;
  // The whole track is drawn before the fill, so the fill lies on top.
  DrawThemeBackground(theme, dc, barPart, 0, r);
  if (filled <= 0) return;
  // Smooth bars get a solid fill in color; otherwise the themed chunk part is drawn over the
  // filled length.
  if (smooth)
    FillWith(dc, content, SolidBrush(color));
  else
    DrawThemeBackground(theme, dc, chunkPart, 0, content);
}

// Matches the strip DrawMenuFrame frames: caption height plus one.
int TzbBarItemControlXPPainter::GetTearOffBandHeight(const TzbBarWindow& w) const { return w.BandCaptionHeight() + 1; }

// ---------------------------------------------------------------- edit, combo and spin items

namespace {
constexpr int CP_DROPDOWNBUTTON = 1, EP_EDITTEXT = 1, SPNP_UP = 1, SPNP_DOWN = 2;
}  // namespace

void TzbBarItemControlXPPainter::DrawComboButton(TzbBarItemControl& c, TCanvas& dc, bool selected, bool pressed,
                                                 const TRect& r) const {
  // The button rect is recorded on the control before drawing.
  c.ButtonRect = r;
  // Disabled gives 4, pressed 3, selected 2, otherwise 1.
  const int state = !c.Enabled() ? 4 : pressed ? 3 : selected ? 2 : 1;
  DrawThemeBackground(ThemeHandle(totComboBox), dc, CP_DROPDOWNBUTTON, state, r);
}

void TzbBarItemControlXPPainter::DrawEditFrame(const TzbBarItemControl& c, TCanvas& dc, TRect& r, int view,
                                               bool selected, bool readOnly) const {
  // Frame and text use the same state derived from enabled and read-only, so DrawEditText's
  // colours match the frame.
  const int state = GetEditThemeState(c.Enabled(), readOnly);
  TRect content = r;
  // If the inset query fails, the inside is r deflated by 2 on each side.
  if (!GetThemeBackgroundContentRect(ThemeHandle(totEdit), EP_EDITTEXT, state, r, content))
    InflateRect(content, -2, -2);
  QPainter& p = dc.Painter();
  // The clip is saved so the exclusion below applies only to this frame drawing.
  p.save();
  // Excluding the inside keeps the frame paint off the text area.
  ExcludeClipRect(dc, content);
  // View 1, selected or disabled edits get the themed edit frame; the others only frame the item
  // background with the window's current brush.
  if (view == 1 || selected || !c.Enabled())
    DrawThemeBackground(ThemeHandle(totEdit), dc, EP_EDITTEXT, state, r);
  else
    FrameItemBackground(c, dc, c.NonRecent, c.Parent().CurrentBrush(), r);
  p.restore();
  // On return r is the inside, where the caller places the text.
  r = content;
}

void TzbBarItemControlXPPainter::DrawEditCaption(const TzbBarItemControl& c, TCanvas& dc, const QString& caption,
                                                 bool selected, int view, TRect& r) const {
  const bool inMenu = view == 1;
  const bool highlight = selected && inMenu;
  QString plain = caption;
  // Ampersands are removed before measuring, so the width matches the shown text rather than the
  // raw caption.
  plain.remove(QLatin1Char('&'));
  TRect part = r;
  // The caption part is the text width plus 11 from GetEditCaptionWidth, capped at r.Right: a
  // 40-pixel text in a 200-wide r gets 51 pixels.
  part.Right = std::min(r.Right, r.Left + GetEditCaptionWidth(c, dc.TextWidth(plain)));
  // In view 1 the fill is solid when selected or non-recent, and selected items there use the
  // highlight brush.
  FillItemBackground(c, dc, inMenu && (selected || c.NonRecent),
                     highlight ? GetBarHighlightBrush(c.Parent()) : c.Parent().CurrentBrush(), part);
  TRect text = part;
  // Text stops 5 pixels short of the part's right edge.
  text.Right -= 5;
  DrawCaption(c, dc, caption, text, 0, c.Enabled(), highlight, false, false, !highlight);
  // r now starts where the caption ends, leaving the rest to the edit.
  r.Left = part.Right;
}

void TzbBarItemControlXPPainter::DrawEditText(const TzbBarItemControl& c, TCanvas& dc, const TRect& r,
                                              const QString& text, bool readOnly) const {
  const int state = GetEditThemeState(c.Enabled(), readOnly);
  // Text and fill colours come from the same edit theme state as the frame.
  PaintEditText(dc, r, text, GetEditThemeTextColor(state), GetEditThemeFillColor(state));
}

void TzbBarItemControlXPPainter::DrawColorComboButton(const TzbBarItemControl& c, TCanvas& dc, const TRect& rect,
                                                      TRect& inner, bool selected, bool pressed) const {
  const TBrush current = c.Parent().CurrentBrush();
  TRect r = rect;
  // The outer rect and a copy inset by one pixel top and bottom are both outlined in the current
  // brush; what remains after a further one-pixel inset on every side becomes inner and holds the
  // themed edge and the colour dots.
  FrameItemBackground(c, dc, false, current, r);
  InflateRect(r, 0, -1);
  FrameItemBackground(c, dc, false, current, r);
  InflateRect(r, -1, -1);
  inner = r;
  TzbButtonState s;
  s.Selected = selected;
  s.Pressed = pressed;
  // The state handed to DrawButtonEdge carries only the caller's selected and pressed flags.
  DrawButtonEdge(c, dc, r, current, s);
  DrawColorComboDots(c, dc, r, selected, pressed, 2, COLOR_BTNTEXT);
}

int TzbBarItemControlXPPainter::GetDropDownStripHeight() const {
  int cw, ch, gw, gh;
  GetThemedCloseButtonSize(cw, ch);
  GetThemedSizeGripSize(gw, gh);
  // Tall enough for the close button with 4 pixels spare and for the grip with 1: a close height
  // of 13 and a grip height of 16 give 17.
  return std::max(ch + 4, gh + 1);
}

void TzbBarItemControlXPPainter::DrawDropDownWindowNC(TCanvas& dc, const TzbDropDownWindowGeometry& window,
                                                      bool hasStrip, int corner, TRect& gripRect, TRect& closeRect,
                                                      bool hot, bool pressed) const {
  TRect w = Rect(0, 0, window.Width, window.Height);
  // The window always gets a one-pixel shadow frame.
  FrameWith(dc, w, SolidBrush(clBtnShadow));
  // Both output rects are cleared first, so without a strip the caller gets empty grip and close
  // areas.
  gripRect = TRect{};
  closeRect = TRect{};
  if (!hasStrip) return;
  // The client's left offset is taken as the border width on every side.
  const int b = window.Client.Left;
  InflateRect(w, -b, -b);
  const int height = GetDropDownStripHeight();
  // Corners 0 and 1 put the strip at the top with a shadow line under it; other corners put it at
  // the bottom with the line above.
  const bool top = corner == 0 || corner == 1;
  TRect strip = w;
  if (top) {
    strip.Bottom = strip.Top + height - 1;
    FillWith(dc, Rect(strip.Left, strip.Bottom, strip.Right, strip.Bottom + 1), SolidBrush(clBtnShadow));
  } else {
    strip.Top = strip.Bottom - height + 1;
    FillWith(dc, Rect(strip.Left, strip.Top - 1, strip.Right, strip.Top), SolidBrush(clBtnShadow));
  }
  QPainter& p = dc.Painter();
  p.save();
  // Order matters: grip and close button are drawn, each is then excluded from the clip, and only
  // after that is the strip filled, so the fill cannot paint over them.
  DrawThemedSizeGrip(dc, strip, corner);
  TRect grip = ThemedSizeGripRect(strip, corner);
  ExcludeClipRect(dc, grip);
  // The grip's hit area is 2 pixels larger on every side but kept within the strip vertically,
  // then moved to screen coordinates.
  InflateRect(grip, 2, 2);
  grip.Top = std::max(grip.Top, strip.Top);
  grip.Bottom = std::min(grip.Bottom, strip.Bottom);
  gripRect = grip;
  OffsetRect(gripRect, window.ScreenOrigin.X, window.ScreenOrigin.Y);
  // The close button looks hot while hot or pressed, and pushed only when both.
  DrawThemedCloseButton(dc, strip, hot || pressed, corner, hot && pressed);
  const TRect close = ThemedCloseButtonRect(strip, corner);
  ExcludeClipRect(dc, close);
  closeRect = close;
  OffsetRect(closeRect, window.ScreenOrigin.X, window.ScreenOrigin.Y);
  FillWith(dc, strip, SolidBrush(clBtnFace));
  // Restoring the painter drops the clip exclusions for later drawing.
  p.restore();
  // With both scroll bars and the strip at the bottom, the square corner between the scroll bars,
  // just above the strip's line, is filled with button face.
  if (!top && window.BothScrollBars)
    FillWith(dc, Rect(strip.Right - SM_CXVSCROLL_VALUE, strip.Top - 1 - SM_CYHSCROLL_VALUE, strip.Right, strip.Top - 1),
             SolidBrush(clBtnFace));
}

void TzbBarItemControlXPPainter::DrawSpinButton(const TzbBarItemControl& c, TCanvas& dc, const TRect& r, int, int,
                                                int halfHeight, bool selected, int button, int pressedButton,
                                                bool pressedLook) const {
  // The part for this button comes from SpinButtonPart and gets the item background before the
  // themed arrow.
  const TRect part = SpinButtonPart(r, halfHeight, button, true);
  FillItemBackground(c, dc, false, c.Parent().CurrentBrush(), part);
  // Only the button that was pressed looks pressed, and only while pressedLook is set.
  const bool pressed = pressedLook && pressedButton == button;
  const int state = !c.Enabled() ? 4 : pressed ? 3 : selected ? 2 : 1;
  // Button 1 is the up arrow; any other value is the down arrow.
  DrawThemeBackground(ThemeHandle(totSpin), dc, button == 1 ? SPNP_UP : SPNP_DOWN, state, part);
}

// ---------------------------------------------------------------- status bars and MDI buttons

void TzbBarItemControlXPPainter::GetCloseButtonSize(int& width, int& height) const {
  // True size of the small close button, 13x13 when the theme gives none.
  const TThemeSize s = PartSize(totWindow, WP_SMALLCLOSEBUTTON, 1, TS_TRUE, {13, 13});
  width = s.cx;
  height = s.cy;
}

void TzbBarItemControlXPPainter::GetSizeGripSize(const TzbBarManager&, int& width, int& height) const {
  // True size of the status gripper, 16x16 by default; the manager argument is unused.
  const TThemeSize s = PartSize(totStatus, SP_GRIPPER, 0, TS_TRUE, {16, 16});
  width = s.cx;
  height = s.cy;
}

void TzbBarItemControlXPPainter::DrawStatusBarBackground(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                         const TRect& r) const {
  // The status background of the whole bar, of which r is a part: rendered once into the window's
  // bitmap (again for another size), then copied piecewise.
  const TRect bar = w.ClientRect();
  // Without a cache the whole bar's background is drawn clipped to r on every call, falling back
  // to a plain brush fill of r if the theme draw fails.
  QImage* cache = w.StatusBackgroundCache();
  if (!cache) {
    dc.Painter().save();
    dc.Painter().setClipRect(ToQRect(r), Qt::IntersectClip);
    if (!DrawThemeBackground(ThemeHandle(totStatus), dc, 0, 0, bar)) FillWith(dc, r, brush);
    dc.Painter().restore();
    return;
  }
  // Sizes below 1 become 1 so the cached image is never empty.
  const QSize size(std::max(1, bar.Width()), std::max(1, bar.Height()));
  // Only a change in the bar's size redraws the cache; at the same size the old image is reused.
  if (cache->size() != size) {
    *cache = QImage(size, QImage::Format_RGB32);
    cache->fill(ToQColor(brush.Color));  // what a failed theme call leaves
    TCanvas bitmap(cache);
    DrawThemeBackground(ThemeHandle(totStatus), bitmap, 0, 0, Rect(0, 0, size.width(), size.height()));
  }
  // The source rect is r moved into bar coordinates: with the bar at (4,0) and r = (104,2,204,20),
  // cache pixels (100,2) to (200,20) are copied into r.
  dc.Painter().drawImage(QPoint(r.Left, r.Top), *cache, ToQRect(r).translated(-bar.Left, -bar.Top));
}

void TzbBarItemControlXPPainter::DrawMDIButton(const TzbBarWindow& w, int kind, const TRect& r, TCanvas& dc,
                                               bool selected, bool pressed, bool enabled) const {
  constexpr int WP_MDIMINBUTTON = 16, WP_MDICLOSEBUTTON = 20, WP_MDIRESTOREBUTTON = 22;
  // The bar window's own background under the button.
  const auto* bar = dynamic_cast<const TCustomzbBarControl*>(&w);
  // Bar controls use their own background brush; other windows fall back to GetBarBrush.
  FillWith(dc, r, bar ? bar->GetBackgroundBrush() : GetBarBrush(w));
  // kind 0 is minimize, 1 restore, and any other value close.
  const int part = kind == 0 ? WP_MDIMINBUTTON : kind == 1 ? WP_MDIRESTOREBUTTON : WP_MDICLOSEBUTTON;
  // Pressed counts only while selected: pressed but not selected gives state 1.
  const int state = !enabled ? 4 : (selected && pressed) ? 3 : selected ? 2 : 1;
  DrawThemeBackground(ThemeHandle(totWindow), dc, part, state, r);
}

}  // namespace zyn
