/*
 * Draws the entries of the commands list in the look of the manager's item painter. The base
 * painter holds the whole drawing path for button entries and edit entries in the standard
 * colours, and the flat, Office 2003 and XP painters override only colours, the glyph column,
 * frames and the focus rectangle. CustomizingFormPainterOf picks one of four function-local
 * singleton painters by the dynamic type of the manager's painter. DrawCommandEntry then draws one
 * entry with it in the manager's bar font and puts the canvas's font and brush back afterwards.
 */
#include "widgets/bars/BarCustomizingFormPainters.h"

#include "platform/QtText.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarEditItems.h"
#include "widgets/bars/BarFlatPainter.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarOffice11Painter.h"
#include "widgets/bars/BarUtils.h"
#include "widgets/bars/BarXPPainter.h"
#include "widgets/bars/Office11Colors.h"
#include "widgets/bars/ThemeManager.h"

#include <algorithm>

namespace zyn {

namespace {

// Parts and states of the visual style used by the XP form painter.
constexpr int kCustFormToolbarButtonPart = 1, kCustFormToolbarHotState = 2;
constexpr int kCustFormEditTextPart = 1, kCustFormEditNormalState = 1;

// True only for a TzbBarButton whose ButtonStyle is bsDropDown; any other item kind gives false.
bool IsDropDownButton(const TzbBarItem& item) {
  const auto* button = dynamic_cast<const TzbBarButton*>(&item);
  return button && button->ButtonStyle() == bsDropDown;
}

// Whether the entry of the item ends with the arrow of a menu: a sub-item that is not a container
// item, or a container item that is not shown in parentheses.
bool OpensMenu(const TzbBarItem& item) {
  // A container item is decided by HasFixedBeginGroup alone and never reaches the sub-item test.
  if (const auto* container = dynamic_cast<const TCustomzbBarContainerItem*>(&item))
    return !container->HasFixedBeginGroup();
  return dynamic_cast<const TCustomzbBarSubItem*>(&item) != nullptr;
}

// Such items get their caption drawn as "(caption)" in DrawButtonItem.
bool ShownInParentheses(const TzbBarItem& item) {
  const auto* container = dynamic_cast<const TCustomzbBarContainerItem*>(&item);
  return container && container->HasFixedBeginGroup();
}

}  // namespace

// Drops each single ampersand and keeps one of each doubled pair: "&File" gives "File", "Save &&
// Exit" gives "Save & Exit", and a trailing lone "&" is dropped.
QString CaptionWithoutAccelerators(const QString& caption) {
  QString out;
  for (int i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) out += caption[++i];
      continue;
    }
    out += caption[i];
  }
  return out;
}

// ---------------------------------------------------------------- base and Standard

const TzbBarCustomizingFormPainter& TzbBarCustomizingFormPainter::Instance() {
  // Built once, on the first call, and shared by every later caller.
  static const TzbBarCustomizingFormPainter painter;
  return painter;
}

QImage TzbBarCustomizingFormPainter::GlyphOf(const TzbBarItem& item) {
  // Buttons report their glyph through their own Glyph; every other item through
  // TzbBarItem::Glyph.
  if (auto* b = dynamic_cast<const TzbBarButton*>(&item)) return b->Glyph();
  return item.Glyph();
}

void TzbBarCustomizingFormPainter::FillSolid(TCanvas& dc, const TRect& r, TColor color) {
  dc.Brush = SolidBrush(color);
  dc.FillRect(r);
}

void TzbBarCustomizingFormPainter::DrawGlyph(TCanvas& dc, const TRect& area, const QImage& glyph) {
  // The glyph's background colour (its lower left pixel) stays transparent, as on the bars.
  QImage shown = glyph.convertToFormat(QImage::Format_ARGB32);
  // Callers pass only non-null glyphs (DrawButtonItem checks first). Every pixel whose full ARGB
  // value equals the key becomes fully transparent.
  const QRgb key = shown.pixel(0, shown.height() - 1);
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) == key) shown.setPixel(x, y, qRgba(0, 0, 0, 0));
  // Centred in the area: a 16×16 glyph in a 23×22 column starts 3 pixels right and 3 down.
  dc.Draw(area.Left + (area.Width() - shown.width()) / 2, area.Top + (area.Height() - shown.height()) / 2, shown);
}

void TzbBarCustomizingFormPainter::DrawDownArrow(TCanvas& dc, const TRect& r, TColor color) {
  // Three rows, 5, 3 and 1 pixels wide, centred in r.
  const int cx = r.Left + (r.Width() - 1) / 2, top = r.Top + (r.Height() - 3) / 2;
  dc.Brush = SolidBrush(color);
  for (int row = 0; row < 3; ++row) dc.FillRect(Rect(cx - 2 + row, top + row, cx + 3 - row, top + row + 1));
}

void TzbBarCustomizingFormPainter::DrawArrow(TCanvas& dc, int x, int y, bool) const {
  // In the current text colour, outline and inside: rows 1, 2, 3, 4, 3, 2 and 1 pixels wide.
  const TColor color = dc.Font.Color;
  // Pen and brush are saved and restored so that frames drawn after the arrow use the caller's
  // settings. The base ignores the selection flag and draws in whatever font colour is set.
  const TPen pen = dc.Pen;
  const TBrush brush = dc.Brush;
  dc.Pen = TPen{color, 1, psSolid};
  dc.Brush = SolidBrush(color);
  dc.Polygon({{x, y}, {x, y + ArrowHeight}, {x + ArrowWidth, y + ArrowWidth}});
  dc.Pen = pen;
  dc.Brush = brush;
}

TColor TzbBarCustomizingFormPainter::GetBackgroundColor(bool selected, const TzbBarItem*) const {
  // The item is not consulted in the standard look.
  return selected ? clHighlight : clBtnFace;
}

TColor TzbBarCustomizingFormPainter::GetTextColor(bool selected) const {
  return selected ? clHighlightText : clBtnText;
}

TRect TzbBarCustomizingFormPainter::GlyphArea(const TRect& r) const {
  // A fixed 23-pixel glyph column at the left; FillGlyphArea paints one pixel more at its right
  // edge as the separator line.
  return Rect(r.Left, r.Top, r.Left + 23, r.Bottom);
}

void TzbBarCustomizingFormPainter::FillGlyphArea(TCanvas& dc, const TRect& area, const TzbBarItem& item,
                                                 bool hasGlyph, bool selected) const {
  // The area and a line at its right edge in one colour: the selected background only for a
  // selected entry without glyph; a selected glyph stands raised.
  const TColor color = GetBackgroundColor(selected && !hasGlyph, &item);
  FillSolid(dc, Rect(area.Left, area.Top, area.Right + 1, area.Bottom), color);
  if (selected && hasGlyph) {
    TRect edge = area;
    dc.DrawEdge(edge, BDR_RAISEDINNER, BF_RECT);
  }
}

void TzbBarCustomizingFormPainter::FrameArrowPart(TCanvas& dc, const TRect& part, const TzbBarItem&, bool) const {
  TRect edge = part;
  dc.DrawEdge(edge, BDR_RAISEDINNER, BF_RECT);
}

void TzbBarCustomizingFormPainter::DrawButtonItem(TCanvas& dc, const TRect& r, const TzbBarItem& item,
                                                  const QString& caption, bool selected) const {
  // Order matters: background, glyph column, glyph, drop-down part, caption, arrow, then the entry
  // frame on top.
  FillSolid(dc, r, GetBackgroundColor(selected, &item));
  const QImage glyph = GlyphOf(item);
  const TRect area = GlyphArea(r);
  FillGlyphArea(dc, area, item, !glyph.isNull(), selected);
  if (!glyph.isNull()) DrawGlyph(dc, area, glyph);

  const bool dropDown = IsDropDownButton(item);
  const bool arrow = dropDown || OpensMenu(item);
  // Twelve pixels are left for the menu arrow; with a drop-down part the text ends 2 pixels before
  // that part instead.
  int textRight = r.Right - 12;
  if (dropDown) {
    const TRect part = Rect(r.Right - ArrowPartWidth, r.Top, r.Right, r.Bottom);
    FrameArrowPart(dc, part, item, selected);
    textRight = part.Left - 2;
  }
  dc.Font.Color = GetTextColor(selected);
  // Clear brush so the caption does not paint a box over the background; set back to solid for the
  // fills and frames that follow.
  dc.Brush.Style = bsClear;
  TRect text = Rect(r.Left + TextIndent(r), r.Top, textRight, r.Bottom);
  dc.DrawText(ShownInParentheses(item) ? QLatin1Char('(') + caption + QLatin1Char(')') : caption, text,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  dc.Brush.Style = bsSolid;
  // Arrow placed 9 pixels from the right edge and 7 below the top, sized for the 22-pixel entries.
  if (arrow) DrawArrow(dc, r.Right - 9, r.Top + 7, selected);
  FrameEntry(dc, r, item, selected);
}

// Contract used by DrawEditItem: the frame is drawn on box, then box shrinks by one pixel on each
// side so only its inside is filled.
void TzbBarCustomizingFormPainter::FrameEditBox(TCanvas& dc, TRect& box, const TzbBarItem&, bool selected) const {
  if (selected) {
    dc.DrawEdge(box, BDR_SUNKENOUTER, BF_RECT);
  } else {
    dc.Brush = SolidBrush(clBtnShadow);
    dc.FrameRect(box);
  }
  InflateRect(box, -1, -1);
}

void TzbBarCustomizingFormPainter::DrawComboButton(TCanvas& dc, const TRect& r, const TzbBarItem&, bool) const {
  dc.DrawFrameControl(r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
}

void TzbBarCustomizingFormPainter::DrawEditItem(TCanvas& dc, const TRect& r, const TzbBarItem& item,
                                                const QString& caption, bool selected) const {
  // The entry takes the unselected background; only the caption area, its text width plus
  // EditCaptionExtra, takes the selected colour.
  FillSolid(dc, r, GetBackgroundColor(false, &item));
  const TRect captionArea = Rect(r.Left, r.Top, r.Left + dc.TextWidth(caption) + EditCaptionExtra(), r.Bottom);
  FillSolid(dc, captionArea, GetBackgroundColor(selected, &item));
  dc.Font.Color = GetTextColor(selected);
  dc.Brush.Style = bsClear;
  TRect text = Rect(captionArea.Left + EditTextIndent(), r.Top, captionArea.Right, r.Bottom);
  dc.DrawText(caption, text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  dc.Brush.Style = bsSolid;
  // The edit box starts 4 pixels right of the caption and is inset one pixel at top, bottom and
  // right.
  TRect box = Rect(captionArea.Right + 4, r.Top + 1, r.Right - 1, r.Bottom - 1);
  // A box narrower than 4 pixels gets neither frame, fill nor combo button.
  if (box.Width() < 4) return;
  FrameEditBox(dc, box, item, selected);
  FillSolid(dc, box, clWindow);
  // The combo button sits at the right of the already shrunk box and only when the box is wider
  // than it.
  if (dynamic_cast<const TCustomzbBarCombo*>(&item) && box.Width() > ComboButtonWidth)
    DrawComboButton(dc, Rect(box.Right - ComboButtonWidth, box.Top, box.Right, box.Bottom), item, selected);
}

// The base draws no focus rectangle; the standard and XP painters override this.
void TzbBarCustomizingFormPainter::DrawFocusRect(TCanvas&, const TRect&, const TzbBarItem&) const {}

const TzbBarCustomizingFormStandardPainter& TzbBarCustomizingFormStandardPainter::Instance() {
  static const TzbBarCustomizingFormStandardPainter painter;
  return painter;
}

void TzbBarCustomizingFormStandardPainter::DrawFocusRect(TCanvas& dc, const TRect& r, const TzbBarItem&) const {
  TRect focus = r;
  // Two pixels inside the entry, clear of the edges drawn by the painter.
  InflateRect(focus, -2, -2);
  dc.DrawFocusRect(focus);
}

// ---------------------------------------------------------------- Flat

const TzbBarCustomizingFormFlatPainter& TzbBarCustomizingFormFlatPainter::Instance() {
  static const TzbBarCustomizingFormFlatPainter painter;
  return painter;
}

void TzbBarCustomizingFormFlatPainter::DrawArrow(TCanvas& dc, int x, int y, bool selected) const {
  // The colour is set first because the base arrow draws in the current font colour.
  dc.Font.Color = GetTextColor(selected);
  TzbBarCustomizingFormPainter::DrawArrow(dc, x, y, selected);
}

TColor TzbBarCustomizingFormFlatPainter::GetBackgroundColor(bool selected, const TzbBarItem* item) const {
  if (!selected) return clWindow;
  // A selected entry takes the manager's BrushColor(5); without an item it falls back to the
  // highlight colour.
  return item ? item->BarManager().BrushColor(5) : clHighlight;
}

TColor TzbBarCustomizingFormFlatPainter::GetTextColor(bool selected) const {
  // Only when FaceIsWhite holds does selected text switch to the button face colour; otherwise
  // both states use the button text colour.
  return selected && FaceIsWhite() ? clBtnFace : clBtnText;
}

TRect TzbBarCustomizingFormFlatPainter::GlyphArea(const TRect& r) const {
  // A square glyph column, as wide as the entry is high: 22 pixels in the command list.
  return Rect(r.Left, r.Top, r.Left + r.Height(), r.Bottom);
}

void TzbBarCustomizingFormFlatPainter::FillGlyphArea(TCanvas& dc, const TRect& area, const TzbBarItem&, bool,
                                                     bool selected) const {
  // A selected entry keeps the background DrawButtonItem already filled; hasGlyph is not consulted
  // and no separator line is drawn.
  if (!selected) FillSolid(dc, area, clBtnFace);
}

void TzbBarCustomizingFormFlatPainter::FrameArrowPart(TCanvas& dc, const TRect& part, const TzbBarItem&,
                                                      bool selected) const {
  if (selected) {
    TzbBarItemControlFlatPainter::Instance().DrawSelectionFrame(dc, part);
  } else {
    dc.Brush = SolidBrush(clBtnShadow);
    dc.FrameRect(part);
  }
}

void TzbBarCustomizingFormFlatPainter::FrameEntry(TCanvas& dc, const TRect& r, const TzbBarItem&,
                                                  bool selected) const {
  // Unselected entries get no frame in the flat look.
  if (selected) TzbBarItemControlFlatPainter::Instance().DrawSelectionFrame(dc, r);
}

void TzbBarCustomizingFormFlatPainter::FrameEditBox(TCanvas& dc, TRect& box, const TzbBarItem& item,
                                                    bool selected) const {
  // The edit box is framed as the arrow part of a drop-down button is.
  FrameArrowPart(dc, box, item, selected);
  // FrameArrowPart does not change box, so the one-pixel inset happens here.
  InflateRect(box, -1, -1);
}

void TzbBarCustomizingFormFlatPainter::DrawComboButton(TCanvas& dc, const TRect& r, const TzbBarItem& item,
                                                       bool selected) const {
  FillSolid(dc, r, selected ? item.BarManager().BrushColor(5) : clBtnFace);
  DrawDownArrow(dc, r, GetTextColor(selected));
}

// ---------------------------------------------------------------- Office 2003

const TzbBarCustomizingFormOffice11Painter& TzbBarCustomizingFormOffice11Painter::Instance() {
  static const TzbBarCustomizingFormOffice11Painter painter;
  return painter;
}

TColor TzbBarCustomizingFormOffice11Painter::GetBackgroundColor(bool selected, const TzbBarItem*) const {
  // Both colours come from Office11Colors on every call.
  return selected ? Office11Colors().Office11SelectedColor : Office11Colors().Office11MenuColor;
}

TColor TzbBarCustomizingFormOffice11Painter::GetTextColor(bool selected) const {
  return selected && FaceIsWhite() ? clBtnFace : Office11Colors().Office11TextColor;
}

void TzbBarCustomizingFormOffice11Painter::FillGlyphArea(TCanvas& dc, const TRect& area, const TzbBarItem&, bool,
                                                         bool selected) const {
  // Only unselected entries get the toolbar gradient in the glyph column; selected ones keep the
  // selected background.
  if (!selected)
    FillTubeGradient(dc, area, Office11Colors().Office11ToolbarColor1, Office11Colors().Office11ToolbarColor2, true);
}

void TzbBarCustomizingFormOffice11Painter::FrameArrowPart(TCanvas& dc, const TRect& part, const TzbBarItem&,
                                                          bool selected) const {
  // Selected parts use the selection frame; others a one-pixel frame in the Office checked colour.
  if (selected)
    FrameSelectedRect(dc, part);
  else
    FrameRectWithColor(dc, part, Office11Colors().Office11CheckedColor);
}

void TzbBarCustomizingFormOffice11Painter::FrameEntry(TCanvas& dc, const TRect& r, const TzbBarItem&,
                                                      bool selected) const {
  if (selected) FrameSelectedRect(dc, r);
}

void TzbBarCustomizingFormOffice11Painter::DrawComboButton(TCanvas& dc, const TRect& r, const TzbBarItem&,
                                                           bool selected) const {
  const TOffice11Colors& o = Office11Colors();
  if (selected)
    FillGradient(dc, r, o.Office11HotColor1, o.Office11HotColor2, false);
  else
    FillTubeGradient(dc, r, o.Office11ToolbarColor1, o.Office11ToolbarColor2, true);
  // The arrow stays in the Office text colour whether selected or not.
  DrawDownArrow(dc, r, o.Office11TextColor);
}

// ---------------------------------------------------------------- XP

const TzbBarCustomizingFormXPPainter& TzbBarCustomizingFormXPPainter::Instance() {
  static const TzbBarCustomizingFormXPPainter painter;
  return painter;
}

void TzbBarCustomizingFormXPPainter::FillGlyphArea(TCanvas& dc, const TRect& area, const TzbBarItem& item,
                                                   bool hasGlyph, bool selected) const {
  // Everything except a selected entry with a glyph is drawn as in the base look.
  if (!(selected && hasGlyph)) {
    TzbBarCustomizingFormPainter::FillGlyphArea(dc, area, item, hasGlyph, selected);
    return;
  }
  // A selected glyph stands on the toolbar button of the visual style.
  FillSolid(dc, Rect(area.Left, area.Top, area.Right + 1, area.Bottom), GetBackgroundColor(false, &item));
  if (!DrawThemeBackground(ThemeHandle(totToolBar), dc, kCustFormToolbarButtonPart, kCustFormToolbarHotState, area)) {
    TRect edge = area;
    dc.DrawEdge(edge, BDR_RAISEDINNER, BF_RECT);
  }
}

void TzbBarCustomizingFormXPPainter::FrameEditBox(TCanvas& dc, TRect& box, const TzbBarItem& item,
                                                  bool selected) const {
  const HTHEME theme = ThemeHandle(totEdit);
  TRect content = box;
  // Without a themed edit frame, the base frame and its one-pixel inset apply. Otherwise box
  // becomes the theme's content rect, or a one-pixel inset when that rect cannot be had.
  if (!DrawThemeBackground(theme, dc, kCustFormEditTextPart, kCustFormEditNormalState, box)) {
    TzbBarCustomizingFormPainter::FrameEditBox(dc, box, item, selected);
    return;
  }
  if (!GetThemeBackgroundContentRect(theme, kCustFormEditTextPart, kCustFormEditNormalState, box, content))
    InflateRect(content, -1, -1);
  box = content;
}

void TzbBarCustomizingFormXPPainter::DrawFocusRect(TCanvas& dc, const TRect& r, const TzbBarItem& item) const {
  // Entries with a glyph keep the focus off the glyph area and its line.
  TRect focus = r;
  // 24 pixels is the 23-pixel glyph column plus its separator line; edit items and entries without
  // a glyph keep the full-width focus.
  if (!dynamic_cast<const TzbBarEdit*>(&item) && !GlyphOf(item).isNull()) focus.Left += 24;
  dc.DrawFocusRect(focus);
}

// ---------------------------------------------------------------- choice and entries

const TzbBarCustomizingFormPainter& CustomizingFormPainterOf(const TzbBarManager& manager) {
  const TzbBarItemControlPainter& painter = manager.PainterClass();
  // Tested in order XP, Office 2003, flat: the first matching type wins, and any other painter
  // gets the standard one.
  if (dynamic_cast<const TzbBarItemControlXPPainter*>(&painter)) return TzbBarCustomizingFormXPPainter::Instance();
  if (dynamic_cast<const TzbBarItemControlOffice11Painter*>(&painter))
    return TzbBarCustomizingFormOffice11Painter::Instance();
  if (dynamic_cast<const TzbBarItemControlFlatPainter*>(&painter)) return TzbBarCustomizingFormFlatPainter::Instance();
  return TzbBarCustomizingFormStandardPainter::Instance();
}

void DrawCommandEntry(TCanvas& dc, const TRect& r, const TzbBarManager& manager, const TzbBarItem& item,
                      bool selected, bool focused) {
  const TzbBarCustomizingFormPainter& painter = CustomizingFormPainterOf(manager);
  const TFont font = dc.Font;
  const TBrush brush = dc.Brush;
  // The entry is drawn in the manager's bar font with accelerator ampersands removed from the
  // caption.
  dc.Font.Font = manager.BarFont();
  const QString caption = CaptionWithoutAccelerators(ToQString(item.Caption()));
  if (dynamic_cast<const TzbBarEdit*>(&item))
    painter.DrawEditItem(dc, r, item, caption, selected);
  else
    painter.DrawButtonItem(dc, r, item, caption, selected);
  // The focus rectangle is drawn last, over the finished entry.
  if (focused) painter.DrawFocusRect(dc, r, item);
  // Font and brush are restored so the list's own drawing is not affected; DrawArrow restores the
  // pen itself.
  dc.Font = font;
  dc.Brush = brush;
}

}  // namespace zyn
