/*
 * Declares the themed painter as a subclass of TzbBarItemControlPainter whose single shared
 * instance is reached through Instance. Its overrides fall into three groups: inline ones that
 * return fixed metrics or derive them from other overrides, inline ones that forward to the flat
 * painter's shared instance, and those defined in BarXPPainter.cpp that query and draw theme
 * parts. TzbDockRow carries each dock row's rectangle and border flag from the dock into
 * RenderDockBackground.
 */
#pragma once
// The visual-style look: toolbar buttons, split buttons, separators, grips, dock and status-bar
// backgrounds, size grips and caption buttons are painted by the theme engine, while drop-down
// menus keep a flat look. Chosen only while themes are usable.

#include "widgets/bars/BarFlatPainter.h"
#include "widgets/bars/BarPainter.h"

#include <vector>

namespace zyn {

// One row of toolbars in a dock: its rectangle in the dock and whether any of its bars has a border.
struct TzbDockRow {
  // In the dock's coordinates as GetRowRect gives them; RenderDockBackground draws the row's edge
  // lines at these coordinates in the image.
  TRect Rect;
  // Rows without a border get no highlight or shadow line; the dock painting resets this to false
  // and sets it only when a bar in the row has a border.
  bool HasBorder = true;
};

// Every member function is const or static, so the one shared instance holds no per-paint state;
// the caches it uses live on the dock and bar windows.
class TzbBarItemControlXPPainter : public TzbBarItemControlPainter {
 public:
  // The dock's cached background: the rebar background of the whole client area with a highlight
  // line before and a shadow line after each row of bordered toolbars.
  QImage RenderDockBackground(int width, int height, TzbBarDockingStyle style,
                              const std::vector<TzbDockRow>& rows) const;
  // Returns the one painter, built on first use.
  static const TzbBarItemControlXPPainter& Instance();
  const char* ClassName() const override { return "TzbBarItemControlXPPainter"; }

  void DrawButtonEdge(const TzbBarItemControl& c, TCanvas& dc, const TRect& r, const TBrush& brush,
                      const TzbButtonState& s) const override;
  void DrawCheckSign(const TzbBarItemControl& c, TCanvas& dc, int scale, int left, int top) const override;
  void DrawImageCell(const TzbBarItemControl& c, TCanvas& dc, const TBrush& brush, TRect r, const TRect& glyphRect,
                     const QImage& glyph, bool fromImageList, const TzbButtonState& s) const override;
  TColor GetDisabledImageColor(const TzbBarWindow& w) const override;
  bool IsMenuBarTitle(const TzbBarItemControl& c) const override;
  // On bars (themed backgrounds) captions take the style's text colours, in menus the system's;
  // disabled captions on bars are embossed where the palette keeps that readable on the style's fill.
  void GetCaptionColors(const TzbBarItemControl& c, bool enabled, bool selectedLook, bool flatDisabled, TColor& first,
                        TColor& second) const override;
  // Whether the palette's highlight is at least as light as the style's toolbar fill and its shadow
  // clearly darker, so that an embossed caption reads as engraved.
  static bool EmbossReadableOnToolbars();
  void DrawSizeGrip(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush, const TRect& r) const override;
  void DrawQuickButtonBackground(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                 const TRect& r) const override;
  void DrawQuickButtonContent(const TzbBarWindow& w, TCanvas& dc, const TRect& r) const override;
  void DrawMenuButton(const TzbBarItemControl& c, TCanvas& dc, const TRect& r, bool selected, bool down,
                      bool checkedStyle) const override;
  void DrawLoweredFrame(const TzbBarItemControl& c, TCanvas& dc, TRect& r) const override;
  TBrush GetButtonBrush(const TzbBarItemControl& c, const TzbButtonState& s) const override;
  int GetDownGlyphOffset() const override { return 1; }
  // A pressed glyph moves one pixel, or not at all when it is also down.
  int GetPressedGlyphOffset(const TzbBarItemControl&, bool down) const override { return down ? 0 : 1; }
  // No grip indent, so the grip starts right at the bar's inset edge in DrawBarBorder.
  int GetGripIndent() const override { return 0; }
  // Indent plus grip width plus 2: with the fallback grip width of 3, 5 pixels.
  int GetGripAreaSize() const override { return GetGripIndent() + GetGripWidth() + 2; }
  int GetGripWidth() const override;
  // Three pixels wider than the base painter's drop arrows, for both the normal and the large
  // size.
  int GetDropArrowWidth(const TzbBarManager& m) const override {
    return TzbBarItemControlPainter::GetDropArrowWidth(m) + 3;
  }
  int GetLargeDropArrowWidth(const TzbBarManager& m) const override {
    return TzbBarItemControlPainter::GetLargeDropArrowWidth(m) + 3;
  }
  void DrawDockBackground(TCanvas& dc, const TBrush& brush, const TRect& r) const override;
  // A dock's background comes from the dock's cached picture (RenderDockBackground of its rows),
  // made when the dock has none.
  void DrawDockBackgroundOf(const TzbDockControl& dock, TCanvas& dc, const TBrush& brush,
                            const TRect& r) const override;
  bool HasOwnBackgrounds() const override { return true; }
  bool HasFloatingFrame(const TzbBarWindow& w) const override;
  TBrush GetBarBrush(const TzbBarWindow& w) const override;
  // Toolbars use the same theme-colour brush as other bars.
  TBrush GetToolbarBrush(const TzbBarWindow& w) const override { return GetBarBrush(w); }
  int GetComboButtonWidth(int zeroWidth) const override;
  int GetEditHeightMargin() const override;
  bool TracksCloseButton() const override { return true; }
  bool AllowsQuickCustomizing() const override { return true; }
  // Half of the separator size less one, rounded down: a size of 6 gives 2.
  int GetSeparatorMargin() const override { return (GetToolbarSeparatorSize() - 1) / 2; }
  int GetToolbarSeparatorSize() const override;
  // No border width: DrawBarBorder draws only the grip.
  int GetBarBorderWidth() const override { return 0; }
  void DrawSeparator(const TzbBarWindow& w, TCanvas& dc, bool vertical, const TBrush& brush,
                     const TRect& r) const override;
  void DrawCloseButton(const TzbBarWindow& w, TCanvas& dc, const TRect& r) const override;
  void DrawBarBorder(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush, const TRect& r) const override;
  void DrawFloatingBorder(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush, const TRect& r) const override;
  TRect GetQuickButtonRect(const TzbBarWindow& w) const override;
  int GetButtonHeightMargin() const override;
  // The width margin equals the themed height margin.
  int GetButtonWidthMargin() const override { return GetButtonHeightMargin(); }
  void DrawDropDownPart(const TzbBarItemControl& c, TCanvas& dc, const TRect& r, const TzbButtonState& s,
                        bool dropDownEnabled, const TBrush& brush) const override;
  void OffsetCaptionForDown(const TzbBarItemControl& c, bool pressed, bool down, TRect& r) const override;
  void OffsetContentForPressed(const TzbBarItemControl& c, bool pressed, TRect& r) const override;
  int GetDropDownListBorder() const override { return 2; }
  void DrawDropDownListBorder(TCanvas& dc, const TRect& r) const override;
  TColor GetProgressColor() const override;
  int GetProgressHeight() const override;
  void DrawProgressBar(const TzbBarItemControl& c, TCanvas& dc, const TRect& r, TColor color, int orientation,
                       bool smooth, int position, int min, int max) const override;
  // One pixel for the menu's bottom margin, and one for the overlap of a submenu with its parent.
  int GetMenuBottomMargin() const override { return 1; }
  int GetMenuSeparatorHeight() const override;
  int GetSubMenuOverlap() const override { return 1; }
  // Menu frames, and menu items below, both use a solid clMenu brush whatever brush is passed in.
  TBrush GetMenuFrameBrush(const TzbBarWindow& w) const override { return SolidBrush(clMenu); }
  void DrawMenuFrame(const TzbBarWindow& w, TCanvas& dc, const TRect& r) const override;
  void DrawTextButton(TCanvas& dc, bool pushed, const QString& text, const TRect& r) const override;
  void DrawMenuClientFrame(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush, const TRect& r) const override;
  TBrush GetMenuItemBrush(const TzbBarWindow& w, const TBrush&) const override { return SolidBrush(clMenu); }
  void DrawMenuSeparator(const TzbBarWindow& w, TzbBarItemControl& c, int sideStrip, const TRect& r,
                         TCanvas& dc) const override;

  void GetMenuItemsRect(const TzbBarWindow& w, bool scrolling, TRect& start, int& bottomLimit) const override;
  void CalcMenuSize(const TzbBarWindow& w, int itemsWidth, int itemsHeight, int& width, int& height) const override;
  int GetTearOffBandHeight(const TzbBarWindow& w) const override;
  bool FillsFloatingCaption() const override { return true; }
  bool OpensQuickWindowLeftAligned() const override { return true; }
  void FillFloatingCaption(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush, const TRect& r) const override;
  void AdjustCaptionForArrow(const TzbBarWindow& w, TRect& textRect) const override;

  // Edit, combo and spin items, drop-down windows.
  int GetComboButtonGap() const override { return 0; }
  void DrawComboButton(TzbBarItemControl& c, TCanvas& dc, bool selected, bool pressed, const TRect& r) const override;
  // List items, edit window style, edit preparation and text selection all follow the flat
  // painter's shared instance.
  void DrawComboListItem(TCanvas& canvas, const TRect& r, const QString& text, bool selected) const override {
    TzbBarItemControlFlatPainter::Instance().DrawComboListItem(canvas, r, text, selected);
  }
  // Caption width is the text width plus 11, which DrawEditCaption caps at the available rect.
  int GetEditCaptionWidth(const TzbBarItemControl&, int textWidth) const override { return textWidth + 11; }
  void DrawEditFrame(const TzbBarItemControl& c, TCanvas& dc, TRect& r, int view, bool selected,
                     bool readOnly = false) const override;
  void DrawEditCaption(const TzbBarItemControl& c, TCanvas& dc, const QString& caption, bool selected, int view,
                       TRect& r) const override;
  void DrawEditText(const TzbBarItemControl& c, TCanvas& dc, const TRect& r, const QString& text,
                    bool readOnly = false) const override;
  unsigned GetEditWindowStyle() const override { return TzbBarItemControlFlatPainter::Instance().GetEditWindowStyle(); }
  void PrepareEditWindow(QLineEdit& edit) const override {
    TzbBarItemControlFlatPainter::Instance().PrepareEditWindow(edit);
  }
  void SelectEditText(QLineEdit& edit, bool changed) const override {
    TzbBarItemControlFlatPainter::Instance().SelectEditText(edit, changed);
  }
  void DrawColorComboButton(const TzbBarItemControl& c, TCanvas& dc, const TRect& r, TRect& inner, bool selected,
                            bool pressed) const override;
  void DrawDropDownWindowNC(TCanvas& dc, const TzbDropDownWindowGeometry& window, bool hasStrip, int corner,
                            TRect& gripRect, TRect& closeRect, bool hot, bool pressed) const override;
  int GetDropDownStripHeight() const override;
  bool ReportsCalendarButtons() const override { return true; }
  void DrawSpinButton(const TzbBarItemControl& c, TCanvas& dc, const TRect& r, int arrowWidth, int arrowSize,
                      int halfHeight, bool selected, int button, int pressedButton, bool pressedLook) const override;
  // Spin edits get no extra side drawing, and the rect is left unchanged.
  void DrawSpinEditSides(const TzbBarItemControl&, TCanvas&, TRect&) const override {}
  void GetCloseButtonSize(int& width, int& height) const override;
  void GetSizeGripSize(const TzbBarManager& m, int& width, int& height) const override;
  void DrawStatusBarBackground(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush, const TRect& r) const override;
  void DrawMDIButton(const TzbBarWindow& w, int kind, const TRect& r, TCanvas& dc, bool selected, bool pressed,
                     bool enabled = true) const override;
  // Menu lines are one pixel taller than the caller's measure.
  void AdjustMenuLineSize(int& size) const override { size += 1; }
  // The tear-off band rect shrinks by 2 on every side.
  void AdjustTearOffBandRect(const TzbBarWindow&, TRect& r) const override { InflateRect(r, -2, -2); }

 protected:
  // Protected so that Instance is the only way to obtain a painter.
  TzbBarItemControlXPPainter() = default;
  // Brush helper used throughout the drawing code; inside the class it hides the namespace
  // function of the same name.
  static TBrush SolidBrush(TColor color);
};

}  // namespace zyn
