/*
 * Draws the classic-look parts of bars and menus in system colours: glyph cells, buttons,
 * captions, separators, menu frames and backgrounds, edit, combo and spin pieces, progress bars
 * and floating captions. A button takes one path: DrawButton picks and scales the glyph and finds
 * its rectangle, then DrawButtonFace picks the brush and paint order and calls the virtual
 * DrawButtonEdge and the image-cell painters. Subclasses change the look by overriding virtual
 * hooks such as HasOwnBackgrounds, KeepsImageCellClear, GetButtonBrush and the colour getters; the
 * base methods call them rather than fixed colours. Most drawing methods save the canvas pen,
 * brush, font or clip and restore them afterwards, so the caller's canvas state is unchanged.
 */
#include "widgets/bars/BarPainter.h"

#include "platform/QtText.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarDockControl.h"
#include "widgets/bars/BarItem.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarUtils.h"
#include "widgets/bars/BarWindow.h"
#include "widgets/bars/Office11Colors.h"
#include "widgets/bars/PaintUtils.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace zyn {

// A function-local static: built on the first call and shared by every caller after that.
const TzbBarItemControlPainter& TzbBarItemControlPainter::Instance() {
  static const TzbBarItemControlPainter painter;
  return painter;
}

// Draws a one-pixel ring as four fills. The top and bottom rows span the full width and the side
// columns leave out the corners, so no pixel is painted twice. For r = (0,0,10,5) the fills are
// (0,0,10,1), (0,4,10,5), (0,1,1,4) and (9,1,10,4). The canvas brush is put back afterwards.
void TzbBarItemControlPainter::FrameWith(TCanvas& dc, const TRect& r, const TBrush& brush) {
  if (IsRectEmpty(r)) return;
  const TBrush saved = dc.Brush;
  dc.Brush = brush;
  dc.FillRect(Rect(r.Left, r.Top, r.Right, r.Top + 1));
  dc.FillRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
  dc.FillRect(Rect(r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1));
  dc.FillRect(Rect(r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1));
  dc.Brush = saved;
}

// Fills r with the given brush, then puts back the canvas brush the caller had set; an empty
// rectangle draws nothing.
void TzbBarItemControlPainter::FillWith(TCanvas& dc, const TRect& r, const TBrush& brush) {
  if (IsRectEmpty(r)) return;
  const TBrush saved = dc.Brush;
  dc.Brush = brush;
  dc.FillRect(r);
  dc.Brush = saved;
}

// Uses the link's own glyph first. Only when that is null does it ask the parent window for the
// item's image in the given view. fromImageList is true only when the image came from that second
// source. A link without an item gives a null image and false.
QImage TzbBarItemControlPainter::GlyphOf(const TzbBarItemControl& c, int view, bool& fromImageList) {
  fromImageList = false;
  QImage glyph = c.Link().RealGlyph();
  if (!glyph.isNull()) return glyph;
  if (!c.Link().Item()) return QImage();
  glyph = c.Parent().ImageOf(*c.Link().Item(), view);
  fromImageList = !glyph.isNull();
  return glyph;
}

// ---------------------------------------------------------------- glyph cells

void TzbBarItemControlPainter::DrawEmptyImageCell(const TzbBarItemControl& c, TCanvas& dc, TRect r, const TBrush& brush,
                                                  const TzbButtonState& s) const {
  // When the cell has a pixel to spare on each side, it shrinks by one so the edge drawn around it
  // stays visible.
  if (s.Fits) InflateRect(r, -1, -1);
  // Painters that draw their own backgrounds leave the cell as the edge painting left it.
  if (!HasOwnBackgrounds()) {
    // Active states (pressed, down, selected) get a solid fill unless the painter keeps the image
    // cell clear; rarely used items are always solid.
    const bool solid = (!KeepsImageCellClear() && (s.Pressed || s.Down || s.Selected)) || c.NonRecent;
    FillItemBackground(c, dc, solid, brush, r);
  }
  // A down item in the menu view (view 1) without a glyph shows a check sign instead. The sign is
  // 9 by 7 pixels, doubled at font sizes of 16 points and up, and centred. For a 20 by 20 cell at
  // scale 1 it starts 5 pixels in from the left and 6 down from the top.
  if (s.View == 1 && s.Down) {
    const bool small = c.Parent().FontPointSize() < 16;
    const int scale = small ? 1 : 2;
    const int w = 9 * scale, h = 7 * scale;
    DrawCheckSign(c, dc, scale, r.Left + (r.Width() - w) / 2, r.Top + (r.Height() - h) / 2);
  }
}

void TzbBarItemControlPainter::DrawImageCell(const TzbBarItemControl& c, TCanvas& dc, const TBrush& brush, TRect r,
                                             const TRect& glyphRect, const QImage& glyph, bool fromImageList,
                                             const TzbButtonState& s) const {
  // As for the empty cell, the cell shrinks by one pixel when it fits, so the glyph background
  // stays inside the edge.
  if (s.Fits) InflateRect(r, -1, -1);
  bool painted = false;
  // The background is painted here only for recent items on windows that do not have a plain
  // background; otherwise the glyph is drawn over whatever is already there.
  if (!c.NonRecent && !c.Parent().HasPlainBackground()) {
    const bool solid = (!KeepsImageCellClear() && (s.Pressed || s.Down || s.Selected)) || c.NonRecent;
    FillItemBackground(c, dc, solid, brush, r);
    painted = true;
  }
  TzbGlyphArgs a = ImageCellGlyphArgs(c, brush, r, glyphRect, glyph, fromImageList, s);
  // The glyph is drawn transparent only when this method has just painted the background under it.
  a.Transparent = painted;
  DrawGlyph(dc, a);
}

// The helper takes noEmboss before enabled and selected, so its argument order differs from this
// method's own parameters.
void TzbBarItemControlPainter::DrawDropPartArrow(TCanvas& dc, const TRect& r, bool down, bool enabled, bool selected,
                                                 bool noEmboss) const {
  DrawArrowInRect(dc, r, down, noEmboss, enabled, selected);
}

// Same reordering as above, with the arrow size passed last.
void TzbBarItemControlPainter::DrawArrow(TCanvas& dc, const TRect& r, bool down, int size, bool selected, bool enabled,
                                         bool noEmboss) const {
  DrawArrowOfSize(dc, r, down, noEmboss, enabled, selected, size);
}

// A disabled edit takes the window's current brush colour as its background, so it blends with the
// bar, and gray text.
void TzbBarItemControlPainter::GetEditColors(const TzbBarItemControl& c, TColor& text, TColor& background) const {
  if (c.Enabled()) {
    text = clWindowText;
    background = clWindow;
  } else {
    text = clGrayText;
    background = c.Parent().CurrentBrush().Color;
  }
}

// When the manager asks for faded disabled images, the tint is a 70 mix of button shadow and
// white; otherwise clNone is returned.
TColor TzbBarItemControlPainter::GetDisabledImageColor(const TzbBarWindow& w) const {
  return w.Manager().MakeDisabledImagesFaded() ? MixColors(clBtnShadow, clWhite, 70) : clNone;
}

// first is drawn one pixel down and right under second (see DrawCaption), which gives an embossed
// look only when the two differ. Enabled text is one colour, highlight text for a selected look
// unless flatDisabled is set. Disabled text with a selected look or flat disabling is flat gray.
// Any other disabled text is embossed highlight over shadow.
void TzbBarItemControlPainter::GetCaptionColors(const TzbBarItemControl&, bool enabled, bool selectedLook,
                                                bool flatDisabled, TColor& first, TColor& second) const {
  if (enabled) {
    first = second = (selectedLook && !flatDisabled) ? clHighlightText : clBtnText;
  } else if (selectedLook || flatDisabled) {
    first = second = clGrayText;
  } else {
    first = clBtnHighlight;
    second = clBtnShadow;
  }
}

// ---------------------------------------------------------------- quick button, grip, arrows

void TzbBarItemControlPainter::DrawSizeGrip(const TzbBarWindow& w, TCanvas& dc, const TBrush&, const TRect& r) const {
  // The window's own background goes down first so the classic grip lines are drawn over a clean
  // area.
  PaintWindowBackground(w, dc, r);
  DrawClassicSizeGrip(dc, r);
}

void TzbBarItemControlPainter::PaintWindowBackground(const TzbBarWindow& w, TCanvas& dc, const TRect& r) {
  // The window's PaintBackground is non-const, while painters receive const windows; the cast
  // bridges that.
  const_cast<TzbBarWindow&>(w).PaintBackground(dc, r, false);
}

void TzbBarItemControlPainter::DrawCaptionArrow(const TzbBarWindow& w, TCanvas& dc, const TRect& r) const {
  // Centres a 7-pixel-wide, 4-row triangle and rounds its top down when the height sum is odd. For
  // r from (0,0) to (17,11): x = 5 and sum = 7, so y = 3 + 1 = 4. The points are (5,4), (11,4) and
  // (8,7).
  const int x = (r.Left + r.Right - 7) / 2;
  const int sum = r.Top + r.Bottom - 4;
  const int y = sum / 2 + ((sum % 2 != 0) ? 1 : 0);
  // The colour follows the window's quick-button state, so a subclass can colour hot or pressed
  // arrows differently.
  const TColor color = GetCaptionArrowColor(w, w.QuickButtonState());
  const TPen pen = dc.Pen;
  const TBrush brush = dc.Brush;
  dc.Pen = TPen{color, 1, psSolid};
  dc.Brush = SolidBrush(color);
  dc.Polygon({{x, y}, {x + 6, y}, {x + 3, y + 3}});
  dc.Pen = pen;
  dc.Brush = brush;
}

void TzbBarItemControlPainter::DrawQuickButtonContent(const TzbBarWindow& w, TCanvas& dc, const TRect& r) const {
  // The chevrons appear only while some links are hidden. Two are drawn 4 pixels apart: near the
  // bottom on vertical bars and near the left on horizontal ones.
  if (!w.HasHiddenLinks()) return;
  if (w.IsVertical()) {
    DrawQuickButtonChevron(w, dc, r.Bottom - 9);
    DrawQuickButtonChevron(w, dc, r.Bottom - 5);
  } else {
    DrawQuickButtonChevron(w, dc, r.Left + 2);
    DrawQuickButtonChevron(w, dc, r.Left + 6);
  }
}

void TzbBarItemControlPainter::DrawTriangle(TCanvas& dc, int colorIndex, int width, int top, int left) const {
  // Resolves the system colour index and draws with the colour variant.
  DrawTriangleInColor(dc, SystemColor(colorIndex), width, top, left);
}

void TzbBarItemControlPainter::DrawTriangleInColor(TCanvas& dc, TColor color, int width, int top, int left) const {
  // Converts the colour to RGB so system colour constants give a real colour for the pen and
  // brush.
  color = ColorToRGB(color);
  const TPen pen = dc.Pen;
  const TBrush brush = dc.Brush;
  dc.Pen = TPen{color, 1, psSolid};
  dc.Brush = SolidBrush(color);
  // The top edge is width pixels long and the apex lies width/2 rows below it. For width 7 the
  // points are (0,0), (6,0) and (3,3), relative to left and top.
  dc.Polygon({{left, top}, {left + width - 1, top}, {left + width / 2, top + width / 2}});
  dc.Pen = pen;
  dc.Brush = brush;
}

void TzbBarItemControlPainter::DrawMenuExpandButton(const TzbBarWindow& w, TCanvas& dc, bool selected, const TRect& r,
                                                    int expandHeight) const {
  // Draws n polylines as two chevrons. The first half of the lines are consecutive rows from y0,
  // and the second half are shifted down by n/2 more rows. For n = 4 the rows are y0, y0+1, y0+4
  // and y0+5. A selected expand button on a white face uses the button face colour, so it stays
  // visible against the highlight.
  const int n = GetExpandChevronLines(expandHeight);
  const TColor color = (FaceIsWhite() && selected) ? clBtnFace : clBtnText;
  // Centres the n+1 pixel span horizontally, and the 2n-row block vertically in expandHeight.
  const int x = (r.Left + r.Right - n - 1) / 2;
  const int y0 = r.Top + (expandHeight - 2 * n) / 2;
  const TPen saved = dc.Pen;
  dc.Pen = TPen{color, 1, psSolid};
  for (int i = 0; i < n; ++i) {
    const int y = y0 + i + (i >= n / 2 ? n / 2 : 0);
    dc.Polyline({{x, y}, {x + n / 2, y + n / 2}, {x + n + 1, y - 1}});
  }
  dc.Pen = saved;
}

void TzbBarItemControlPainter::DrawCenteredText(TCanvas& dc, const TRect& r, bool opaque, const QString& text,
                                                int offset) const {
  TRect t = r;
  // offset moves the text right and down by the same amount; pushed text buttons pass 1 for a
  // sunken look.
  OffsetRect(t, offset, offset);
  const TFont font = dc.Font;
  const TBrush brush = dc.Brush;
  dc.Font.Color = clBtnText;
  // The text's background is the button face when opaque, else nothing: never the brush the
  // caller left on the canvas (a white box over the face or over a themed button).
  if (opaque) {
    FillWith(dc, r, SolidBrush(clBtnFace));
    dc.Brush = SolidBrush(clBtnFace);
  } else {
    dc.Brush.Style = bsClear;
    dc.Brush.Bitmap = QImage();
  }
  // Clips to r so long text does not spill out of the button; the save and restore keep the
  // caller's clip.
  dc.Painter().save();
  dc.Painter().setClipRect(ToQRect(r), Qt::IntersectClip);
  dc.DrawText(text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc.Painter().restore();
  dc.Font = font;
  dc.Brush = brush;
}

// ---------------------------------------------------------------- item backgrounds and buttons

void TzbBarItemControlPainter::FillItemBackground(const TzbBarItemControl& c, TCanvas& dc, bool solid,
                                                  const TBrush& brush, const TRect& r) const {
  // A solid request fills with the brush. Otherwise the parent window repaints its own background
  // for that rectangle, passing whether the item is rarely used, so gradients or bitmaps line up
  // with the rest of the bar.
  if (IsRectEmpty(r)) return;
  if (solid)
    FillWith(dc, r, brush);
  else
    c.Parent().PaintBackground(dc, r, c.NonRecent);
}

// Frames the same four strips as FrameWith (rows in full width, columns without the corners). When
// not solid, each strip is filled with the window's own background instead of a brush.
void TzbBarItemControlPainter::FrameItemBackground(const TzbBarItemControl& c, TCanvas& dc, bool solid,
                                                   const TBrush& brush, const TRect& r) const {
  if (IsRectEmpty(r)) return;
  if (solid) {
    FrameWith(dc, r, brush);
    return;
  }
  FillItemBackground(c, dc, false, brush, Rect(r.Left, r.Top, r.Right, r.Top + 1));
  FillItemBackground(c, dc, false, brush, Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
  FillItemBackground(c, dc, false, brush, Rect(r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1));
  FillItemBackground(c, dc, false, brush, Rect(r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1));
}

// A disabled dot or block is a flat fill in the button shadow colour.
void TzbBarItemControlPainter::DrawDisabledRect(TCanvas& dc, const TRect& r) const {
  FillWith(dc, r, SolidBrush(clBtnShadow));
}

void TzbBarItemControlPainter::DrawButton(const TzbBarItemControl& c, const TRect& r, const TzbButtonState& state,
                                          bool captionOnly, bool wholeRect) const {
  // Works on a copy of the state, so the NoGlyph flag set below does not reach the caller.
  TzbButtonState s = state;
  const TzbBarManager& m = c.Parent().Manager();
  TRect cell = r;
  // Unless the whole rectangle is wanted, the glyph cell is limited to the manager's button width
  // in view 0 and to its height in view 2. The caption part of the button is then left outside the
  // cell.
  if (!wholeRect) {
    if (s.View == 0) cell.Right = std::min(r.Right, r.Left + m.ButtonWidth());
    if (s.View == 2) cell.Bottom = std::min(r.Bottom, r.Top + m.ButtonHeight());
  }
  bool fromList = false;
  QImage glyph = captionOnly ? QImage() : GlyphOf(c, s.View, fromList);
  // The flag travels in the state to DrawButtonFace, which then chooses the empty cell and
  // measures against the manager's image size.
  s.NoGlyph = captionOnly || glyph.isNull();
  TRect glyphRect;
  if (!s.NoGlyph) {
    int gw = glyph.width(), gh = glyph.height();
    // In menus with stretched glyphs, the glyph grows with the cell relative to the window's glyph
    // reference. For a 24 by 24 cell, reference 19 and a 16 by 16 glyph, it becomes 24*16/19 = 20
    // pixels a side. The image is rescaled only when both sides stay positive and the size
    // changes.
    if (s.View == 1 && m.StretchGlyphs) {
      const int reference = c.Parent().GlyphReference();
      gw = cell.Width() * gw / reference;
      gh = cell.Height() * gh / reference;
      if (gw > 0 && gh > 0 && (gw != glyph.width() || gh != glyph.height())) glyph = glyph.scaled(gw, gh);
    } else if (s.View != 1 && m.LargeIcons()) {
      if (m.UseLargeImagesForLargeIcons && m.LargeImagesWidth() > 0 && m.LargeImagesHeight() > 0)
        gw = m.LargeImagesWidth(), gh = m.LargeImagesHeight();
      else
        gw *= 2, gh *= 2;
      glyph = glyph.scaled(gw, gh);
    }
    glyphRect = Bounds(cell.Left + (cell.Width() - gw) / 2, cell.Top + (cell.Height() - gh) / 2, gw, gh);
    // The down and pressed offsets add up, shifting the glyph right and down by the same amount.
    int offset = 0;
    if (s.Down) offset += GetDownGlyphOffset();
    if (s.Pressed) offset += GetPressedGlyphOffset(c, s.Down);
    OffsetRect(glyphRect, offset, offset);
  }
  // The face covers the whole button rectangle (a caption button's hot frame and fill run under its
  // caption too); only the glyph is centred in the cell. An open drop-down button shows one face over
  // the button and its arrow part.
  DrawButtonFace(c, IsRectEmpty(s.OpenRect) ? r : s.OpenRect, glyphRect, glyph, fromList, s);
}

void TzbBarItemControlPainter::DrawButtonFace(const TzbBarItemControl& c, const TRect& r, const TRect& glyphRect,
                                              const QImage& glyph, bool fromImageList, TzbButtonState s) const {
  TCanvas& dc = c.Parent().Canvas();
  const TBrush brush = GetButtonBrush(c, s);
  // Without a glyph, the fit test uses the manager's image size, so an empty cell behaves like one
  // with a glyph of the usual size.
  const int inner = s.NoGlyph ? c.Parent().Manager().ImageSize() : 0;
  const int gw = s.NoGlyph ? inner : glyphRect.Width(), gh = s.NoGlyph ? inner : glyphRect.Height();
  // The cell fits when the rectangle is at least two pixels larger than the glyph both ways. A 22
  // by 22 rectangle fits a 16 by 16 glyph; a 17 by 22 one does not.
  s.Fits = r.Width() >= gw + 2 && r.Height() >= gh + 2;
  auto cell = [&]() {
    if (s.NoGlyph)
      DrawEmptyImageCell(c, dc, r, brush, s);
    else
      DrawImageCell(c, dc, brush, r, glyphRect, glyph, fromImageList, s);
  };
  // Painters with their own backgrounds draw the edge (their gradient fill) first and the cell
  // over it. Others draw the cell first and the edge last, on top of it.
  if (HasOwnBackgrounds()) {
    DrawButtonEdge(c, dc, r, brush, s);
    cell();
  } else {
    cell();
    DrawButtonEdge(c, dc, r, brush, s);
  }
}

void TzbBarItemControlPainter::DrawCaption(const TzbBarItemControl& c, TCanvas& dc, const QString& text, const TRect& r,
                                           int alignment, bool enabled, bool selectedLook, bool vertical, bool clip,
                                           bool notSelected) const {
  TColor first, second;
  // Flat disabling applies only to painters that use the flat selection look and only when the
  // item is not selected.
  GetCaptionColors(c, enabled, selectedLook, UsesFlatSelection() && notSelected, first, second);
  // Alignment 1 centres and 2 aligns right; any other value aligns left.
  unsigned flags = DT_SINGLELINE | DT_VCENTER | (alignment == 1 ? DT_CENTER : alignment == 2 ? DT_RIGHT : DT_LEFT);
  if (!clip) flags |= DT_NOCLIP;
  const TFont font = dc.Font;
  const TBrush brush = dc.Brush;
  // A clear brush keeps DrawText from filling a box behind the text.
  dc.Brush.Style = bsClear;
  if (clip) {
    dc.Painter().save();
    dc.Painter().setClipRect(ToQRect(r), Qt::IntersectClip);
  }
  if (vertical) {
    // Rotated text of a vertical bar, reading downwards: placed by its extent (centred across,
    // aligned along), the accelerator underlined by hand.
    QString plain;
    int accel = -1;
    // Removes the accelerator marks and remembers where the first single mark stood; a doubled
    // mark stays as one ampersand and is not underlined. "Fi&le" gives "File" with index 2; "A&&B"
    // gives "A&B" and no index.
    for (int i = 0; i < text.size(); ++i) {
      if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
        ++i;
        if (text[i] != QLatin1Char('&') && accel < 0) accel = static_cast<int>(plain.size());
      }
      plain += text[i];
    }
    const QFontMetrics fm(dc.Font.Font);
    const int along = fm.horizontalAdvance(plain), across = fm.height();
    // Positions the text along the rectangle's height: centred, bottom-aligned or at the top, as
    // in the horizontal case.
    const int start = alignment == 1 ? (r.Height() - along) / 2 : alignment == 2 ? r.Height() - along : 0;
    auto paint = [&](TColor color, int shift) {
      QPainter& p = dc.Painter();
      p.save();
      // After a 90-degree turn the text extends towards smaller x by its height, so starting at
      // left + (width + height)/2 centres it across. A shift of 1 moves the embossed copy right
      // and down on screen.
      p.translate(r.Left + (r.Width() + across) / 2 + shift, r.Top + start + shift);
      p.rotate(90);
      p.setFont(dc.Font.Font);
      p.setPen(ToQColor(color));
      p.drawText(QRect(0, 0, along, across), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, plain);
      // The underline goes one row below the ascent, under the marked character, and is measured
      // in the rotated coordinates.
      if (accel >= 0)
        p.fillRect(QRect(fm.horizontalAdvance(plain.left(accel)), fm.ascent() + 1,
                         fm.horizontalAdvance(plain.mid(accel, 1)), 1),
                   ToQColor(color));
      p.restore();
    };
    if (first != second) paint(first, 1);
    paint(second, 0);
  } else {
    // The first colour goes down first, one pixel down and right, so the main text covers it
    // except at the bottom-right.
    if (first != second) {
      TRect shifted = r;
      OffsetRect(shifted, 1, 1);
      dc.Font.Color = first;
      dc.DrawText(text, shifted, flags);
    }
    TRect place = r;
    dc.Font.Color = second;
    dc.DrawText(text, place, flags);
  }
  if (clip) dc.Painter().restore();
  dc.Font = font;
  dc.Brush = brush;
}

void TzbBarItemControlPainter::DrawStaticBorder(const TzbBarItemControl&, TCanvas& dc, TzbBarStaticBorderStyle style,
                                                int width, TRect& r) const {
  // Each edge style draws its edge and then shrinks r by width, so the caller gets the space
  // inside it. sbsBump shrinks by exactly two pixels whatever width is, and sbsNone leaves r
  // unchanged.
  switch (style) {
    case sbsNone:
      return;
    case sbsLowered: {
      TRect e = r;
      dc.DrawEdge(e, BDR_SUNKENOUTER, BF_RECT);
      InflateRect(r, -width, -width);
      return;
    }
    case sbsRaised: {
      TRect e = r;
      dc.DrawEdge(e, BDR_RAISEDINNER, BF_RECT);
      InflateRect(r, -width, -width);
      return;
    }
    case sbsEtched: {
      TRect e = r;
      dc.DrawEdge(e, EDGE_ETCHED, BF_RECT);
      InflateRect(r, -width, -width);
      return;
    }
    case sbsBump: {
      TRect e = r;
      dc.DrawEdge(e, BDR_RAISEDINNER, BF_RECT);
      InflateRect(r, -1, -1);
      e = r;
      dc.DrawEdge(e, BDR_SUNKENOUTER, BF_RECT);
      InflateRect(r, -1, -1);
      return;
    }
  }
}

void TzbBarItemControlPainter::GetDropButtonColors(const TzbBarItemControl& c, bool, bool, int& arrowColorIndex,
                                                   TBrush& brush) const {
  // The base look ignores the selected and pressed flags: button text colour on the window's
  // current brush.
  arrowColorIndex = COLOR_BTNTEXT;
  brush = c.Parent().CurrentBrush();
}

void TzbBarItemControlPainter::GetDropButtonColorValues(const TzbBarItemControl& c, bool selected, bool pressed,
                                                        TColor& arrowColor, TBrush& brush) const {
  // Resolves the index after the virtual call, so a subclass that overrides only the index variant
  // also changes the colour values.
  int index = COLOR_BTNTEXT;
  GetDropButtonColors(c, selected, pressed, index, brush);
  arrowColor = SystemColor(index);
}

void TzbBarItemControlPainter::GetComboButtonColorValues(const TzbBarItemControl& c, bool selected, bool pressed,
                                                         TColor& arrowColor, TBrush& brush) const {
  // Same as for drop buttons: the index from the virtual getter is turned into a colour here.
  int index = COLOR_BTNTEXT;
  GetComboButtonColors(c, selected, pressed, index, brush);
  arrowColor = SystemColor(index);
}

TBrush TzbBarItemControlPainter::GetButtonBrush(const TzbBarItemControl& c, const TzbButtonState&) const {
  return c.Parent().CurrentBrush();
}

int TzbBarItemControlPainter::GetMenuImageColumnWidth(const TzbBarItemControl& c) const {
  // Menu windows reserve a column one pixel wider than a line's height for the image; other
  // windows reserve none.
  return c.Parent().IsMenuWindow() ? c.Parent().ItemHeight() + 1 : 0;
}

int TzbBarItemControlPainter::GetDropArrowWidth(const TzbBarManager& m) const {
  // The width is forced odd so the arrow has a centre column. A width of 8 with large icons gives
  // 16 and then 17.
  int w = m.ButtonArrowWidth() * (m.LargeIcons() ? 2 : 1);
  if (w % 2 == 0) ++w;
  return w;
}

int TzbBarItemControlPainter::GetLargeDropArrowWidth(const TzbBarManager& m) const { return m.LargeButtonArrowWidth(); }

// ---------------------------------------------------------------- backgrounds and brushes

void TzbBarItemControlPainter::DrawDockBackground(TCanvas& dc, const TBrush& brush, const TRect& r) const {
  // The base dock is a flat fill in the given brush.
  FillWith(dc, r, brush);
}

TBrush TzbBarItemControlPainter::GetLightFaceBrush(const TzbBarManager& m) const { return SolidBrush(m.BrushColor(2)); }

void TzbBarItemControlPainter::DrawDockedBarBackground(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                       const TRect& r, const TRect&) const {
  // Inside a dock control, the dock paints the part at the window's client origin in the dock, so
  // its background continues across the bar. Without a dock the brush fills the area.
  if (const TzbDockControl* dock = w.DockControl())
    dock->PaintBackgroundAt(dc, brush, r, w.ClientOriginInDock());
  else
    FillWith(dc, r, brush);
}

void TzbBarItemControlPainter::FillOwnerGap(const TzbBarWindow& w, TCanvas& dc) const {
  // Nothing is drawn when the window has no owner gap.
  const TRect gap = w.OwnerGapRect();
  if (!IsRectEmpty(gap)) FillWith(dc, gap, GetLightFaceBrush(w.Manager()));
}

void TzbBarItemControlPainter::InvalidateQuickButton(TzbBarWindow& w) const {
  const TRect r = GetQuickButtonRect(w);
  if (IsRectEmpty(r)) return;
  // On a docked bar the button is in the client area and is repainted later through invalidation.
  // On a floating bar it is in the frame, so it is drawn on the frame canvas and shown at once.
  if (!w.IsFloating()) {
    w.InvalidateClientRect(r);
    return;
  }
  DrawCaptionArrowButton(w, w.FrameCanvas(), r);
  w.ShowFrameNow(r);
}
// The classic bar, face, checked and highlight brushes come from fixed system colours and do not
// depend on the window.
TBrush TzbBarItemControlPainter::GetBarBrush(const TzbBarWindow&) const { return SolidBrush(clBtnFace); }
TBrush TzbBarItemControlPainter::GetBarCheckedBrush(const TzbBarWindow&) const { return CheckedBrush(); }
TBrush TzbBarItemControlPainter::GetBarFaceBrush(const TzbBarWindow&) const { return SolidBrush(clBtnFace); }
TBrush TzbBarItemControlPainter::GetBarHighlightBrush(const TzbBarWindow&) const { return SolidBrush(clHighlight); }

// ---------------------------------------------------------------- bar windows

void TzbBarItemControlPainter::DrawSeparator(const TzbBarWindow& w, TCanvas& dc, bool vertical, const TBrush& brush,
                                             const TRect& r) const {
  // The margins at both ends are filled with the brush and the etched line is drawn on the rest.
  // With vertical set, the margins are at the top and bottom and the line runs along the top of
  // the rest. Otherwise they are at the sides and the line runs down its left.
  const int m = GetSeparatorMargin();
  TRect rest = r;
  if (vertical) {
    FillWith(dc, Rect(r.Left, r.Top, r.Right, r.Top + m), brush);
    FillWith(dc, Rect(r.Left, r.Bottom - m, r.Right, r.Bottom), brush);
    rest.Top += m;
    rest.Bottom -= m;
    dc.DrawEdge(rest, EDGE_ETCHED, BF_TOP);
  } else {
    FillWith(dc, Rect(r.Left, r.Top, r.Left + m, r.Bottom), brush);
    FillWith(dc, Rect(r.Right - m, r.Top, r.Right, r.Bottom), brush);
    rest.Left += m;
    rest.Right -= m;
    dc.DrawEdge(rest, EDGE_ETCHED, BF_LEFT);
  }
}

void TzbBarItemControlPainter::DrawCaptionButtonBackground(const TzbBarWindow& w, TCanvas& dc, int state,
                                                           const TRect& r) const {
  // State 0 is a flat fill in the caption colour of the active or inactive form. Any other state
  // gets a highlight frame, filled with the highlight brush for state 1 and the face brush
  // otherwise.
  if (state == 0) {
    FillWith(dc, r, SolidBrush(GetCaptionColor(w.FormActive())));
    return;
  }
  FrameWith(dc, r, SolidBrush(clHighlight));
  TRect inner = r;
  InflateRect(inner, -1, -1);
  FillWith(dc, inner, state == 1 ? GetBarHighlightBrush(w) : GetBarFaceBrush(w));
}

void TzbBarItemControlPainter::FillFloatingCaption(const TzbBarWindow&, TCanvas& dc, const TBrush& brush,
                                                   const TRect& r) const {
  FillWith(dc, r, brush);
}

void TzbBarItemControlPainter::AdjustCaptionForArrow(const TzbBarWindow& w, TRect& textRect) const {
  // The caption text starts 3 pixels right of the quick button, so the two never overlap.
  textRect.Left = GetQuickButtonRect(w).Right + 3;
}

// Centres the close button in the square, but only along an axis where the button is smaller;
// along any other axis the square's extent is kept. A 9 by 9 button in a 14 by 14 square starts 2
// pixels in and ends 9 later.
TRect TzbBarItemControlPainter::CloseButtonRectIn(const TRect& square) const {
  int width = 0, height = 0;
  GetCloseButtonSize(width, height);
  TRect r = square;
  if (width < square.Width()) {
    r.Left += (square.Width() - width) / 2;
    r.Right = r.Left + width;
  }
  if (height < square.Height()) {
    r.Top += (square.Height() - height) / 2;
    r.Bottom = r.Top + height;
  }
  return r;
}

QFont TzbBarItemControlPainter::FloatingCaptionFont(const TzbBarManager& m) {
  // The desktop's small-caption font is the application's general font here.
  QFont f = QApplication::font();
  // With the system font, the application font is used as it is. Otherwise only the family is
  // taken from the manager, and text at 10 pixels or smaller is raised to 11.
  if (m.UseSystemFont) return f;
  f.setFamily(m.Font.family());
  if (QFontInfo(f).pixelSize() <= 10) f.setPixelSize(11);
  return f;
}

void TzbBarItemControlPainter::DrawFloatingCaption(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                   const TRect& r) const {
  // The row just below the caption is filled first, so no stale pixels stay between the caption
  // and the bar below.
  FillWith(dc, Rect(r.Left, r.Bottom, r.Right, r.Bottom + 1), brush);
  if (FillsFloatingCaption()) FillFloatingCaption(w, dc, brush, r);
  TRect text = r;
  text.Left += 2;
  const TzbBar* bar = w.Bar();
  // Only bars that can be listed get a close button: a square of the small caption height at the
  // right end, which the text stops before.
  if (bar && bar->CanBeListed()) {
    const int size = GetSmallCaptionHeight();
    const TRect square = Rect(r.Right - size, r.Top, r.Right, r.Bottom);
    DrawCloseButton(w, dc, CloseButtonRectIn(square));
    text.Right = square.Left;
  }
  if (w.ShowsQuickButton()) AdjustCaptionForArrow(w, text);
  const TFont font = dc.Font;
  const TBrush saved = dc.Brush;
  dc.Font.Font = FloatingCaptionFont(w.Manager());
  dc.Font.Color = GetCaptionTextColor();
  // When the caption is not filled as a whole, only the text area is filled. That happens after
  // the close button and quick button have been taken out of it.
  if (!FillsFloatingCaption()) {
    FillWith(dc, text, SolidBrush(GetCaptionColor(w.FormActive())));
  }
  dc.Brush.Style = bsClear;
  dc.Painter().save();
  dc.Painter().setClipRect(ToQRect(text), Qt::IntersectClip);
  TRect place = text;
  if (bar) dc.DrawText(ToQString(bar->Caption()), place, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
  dc.Painter().restore();
  dc.Font = font;
  dc.Brush = saved;
  // The quick button is drawn last, over the caption fill.
  if (w.ShowsQuickButton()) DrawCaptionArrowButton(w, dc, GetQuickButtonRect(w));
}

// ---------------------------------------------------------------- menus

TBrush TzbBarItemControlPainter::GetMenuFrameBrush(const TzbBarWindow&) const { return SolidBrush(clBtnFace); }

void TzbBarItemControlPainter::DrawMenuFrame(const TzbBarWindow& w, TCanvas& dc, const TRect& r) const {
  // The left column stops one row above the bottom, where the raised edge along the bottom takes
  // over.
  FillWith(dc, Rect(r.Left, r.Top, r.Left + 1, r.Bottom - 1), SolidBrush(clBtnFace));
  FillWith(dc, Rect(r.Left, r.Top, r.Right, r.Top + 1), SolidBrush(clBtnFace));
  TRect e = r;
  dc.DrawEdge(e, BDR_RAISEDOUTER, BF_RIGHT | BF_BOTTOM);
  if (!w.HasTearOffBand()) return;
  // The tear-off band lies in the frame above the client area: a raised inner edge at the left, top
  // and right, a ring in the button face, and the band inside it.
  TRect b = r;
  InflateRect(b, -1, -1);
  e = b;
  dc.DrawEdge(e, BDR_RAISEDINNER, BF_LEFT | BF_TOP | BF_RIGHT);
  InflateRect(b, -1, -1);
  // The face ring around the band is one row shorter than the band height, so it ends where the
  // client frame begins.
  b.Bottom = b.Top + GetTearOffBandHeight(w) - 1;
  FrameWith(dc, b, SolidBrush(clBtnFace));
  FillTearOffBand(w, dc, TearOffBandIn(w, r));
}

TRect TzbBarItemControlPainter::TearOffBandIn(const TzbBarWindow& w, const TRect& window) const {
  // Starts from a window-sized rectangle at the origin, lets the virtual AdjustTearOffBandRect
  // inset it and then cuts it to the band caption height. With the inset of 2 and 4 of the Office
  // 2003 painter, a 120 by 200 window gives left 2, top 4 and right 118.
  TRect band = Rect(0, 0, window.Width(), window.Height());
  AdjustTearOffBandRect(w, band);
  band.Bottom = band.Top + w.BandCaptionHeight();
  return band;
}

void TzbBarItemControlPainter::DrawMenuClientFrame(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                   const TRect& rect) const {
  TRect r = rect;
  // With a tear-off band, the client frame starts two rows higher, so it meets the band's ring
  // without a gap.
  if (w.HasTearOffBand()) r.Top -= 2;
  TRect e = r;
  dc.DrawEdge(e, BDR_RAISEDINNER, BF_RECT);
  InflateRect(r, -1, -1);
  // Inside the raised edge, a one-pixel ring in the menu brush separates the edge from the items.
  FrameWith(dc, r, brush);
}

void TzbBarItemControlPainter::DrawMenuBackground(const TzbBarWindow& w, TCanvas& dc, const TRect& rest,
                                                  const TRect& expand, bool expandHot) const {
  // The space below the last entry reaches down to the bottom margin; the client frame's ring below it
  // stays as the frame drew it.
  TRect uncovered = rest;
  // Keeps the bottom from dropping below the top, so the area shrinks at worst to empty. With rest
  // from 100 to 150, a client height of 140 and a margin of 2, the bottom becomes 138.
  uncovered.Bottom = std::max(uncovered.Top, std::min(uncovered.Bottom, w.ClientRect().Height() - GetMenuBottomMargin()));
  DrawMenuBackgroundFill(w, dc, w.CurrentBrush(), uncovered);  // the manager's sub-menu background when set
  if (!IsRectEmpty(expand)) DrawMenuExpandStrip(w, dc, expand, expandHot);
  DrawMenuScrollButtons(w, dc);
}

void TzbBarItemControlPainter::DrawMenuExpandStrip(const TzbBarWindow& w, TCanvas& dc, const TRect& expand,
                                                   bool expandHot) const {
  // A hot expand strip gets a raised edge and the rarely-used brush inside it; otherwise it is
  // filled in the current brush. Its chevrons are then drawn selected exactly when it is hot.
  if (expandHot) {
    TRect e = expand;
    dc.DrawEdge(e, BDR_RAISEDINNER, BF_RECT);
    TRect inner = expand;
    InflateRect(inner, -1, -1);
    FillWith(dc, inner, w.NonRecentBrush());
  } else {
    FillWith(dc, expand, w.CurrentBrush());
  }
  DrawMenuExpandButton(w, dc, expandHot, expand, expand.Height());
}

void TzbBarItemControlPainter::DrawMenuScrollButtons(const TzbBarWindow& w, TCanvas& dc) const {
  // Either scroll button may be absent (empty rectangle); each present one is filled and gets its
  // arrow.
  const TRect up = w.MenuScrollButtonRect(true), down = w.MenuScrollButtonRect(false);
  if (!IsRectEmpty(up)) {
    FillWith(dc, up, w.CurrentBrush());
    DrawMenuScrollArrow(w, dc, true, up);
  }
  if (IsRectEmpty(down)) return;
  FillWith(dc, down, w.CurrentBrush());
  // A line value of 0 draws no line; 1 draws it in the shadow colour and any other value in the
  // highlight colour.
  if (const int line = w.DownScrollBlockLine()) {
    // The line between the blocks: in the pixel row a painter keeps between them, else in the
    // button's top row.
    const int y = HasNonRecentBlockBorder() ? down.Top - 1 : down.Top;
    FillWith(dc, Rect(down.Left, y, down.Right, y + 1), SolidBrush(line == 1 ? clBtnShadow : clBtnHighlight));
  }
  DrawMenuScrollArrow(w, dc, false, down);
}

// Walks the shown links in order up to c's own link and keeps the last one before it that has a
// control and a non-empty rectangle. c starts a block when it is rarely used and that item is
// missing or not rarely used. When c's link is not among the shown links, the walk runs to the
// end.
bool TzbBarItemControlPainter::StartsNonRecentBlock(const TzbBarItemControl& c) {
  if (!c.NonRecent) return false;
  const TzbBarItemControl* previous = nullptr;
  for (const TzbBarItemLink* link : c.Link().Collection().ShownLinks()) {
    if (link == &c.Link()) break;
    if (link->Control() && !IsRectEmpty(link->ItemRect)) previous = link->Control();
  }
  return !previous || !previous->NonRecent;
}

void TzbBarItemControlPainter::DrawMenuSeparator(const TzbBarWindow& w, TzbBarItemControl& c, int sideStripGap,
                                                 const TRect& r, TCanvas& dc) const {
  // The separator occupies a band of the separator height just above the item rectangle, and the
  // band is recorded on the control as its separator rectangle.
  const int h = GetMenuSeparatorHeight();
  const TRect band = Rect(r.Left, r.Top - h, r.Right, r.Top);
  c.SeparatorRect = band;
  const int indent = GetMenuSeparatorIndent();
  // The first item of a rarely used block: its band still belongs to the part above it (the bar
  // brush, not solid); inside the block the band is solid in the block's brush.
  const bool blockStart = StartsNonRecentBlock(c);
  const bool solid = c.NonRecent && !blockStart;
  const TBrush brush = blockStart ? GetBarBrush(w) : w.CurrentBrush();
  // The background reaches left over the gap between the side strip (or the frame) and the items,
  // as beside the item itself, so a rarely used block stays one piece; the block's first band leaves
  // the gap to the part above. The line keeps to the item's width.
  const int left = blockStart ? band.Left : band.Left - sideStripGap;
  // The band's top 4 and bottom 4 rows and both sides up to the indent are background; the line
  // lies between them. With a band of height 9, the line rectangle is one row high.
  FillItemBackground(c, dc, solid, brush, Rect(left, band.Top, band.Right, band.Top + 4));
  FillItemBackground(c, dc, solid, brush, Rect(left, band.Bottom - 4, band.Right, band.Bottom));
  FillItemBackground(c, dc, solid, brush, Rect(left, band.Top + 4, band.Left + indent, band.Bottom - 4));
  FillItemBackground(c, dc, solid, brush, Rect(band.Right - indent, band.Top + 4, band.Right, band.Bottom - 4));
  TRect line = Rect(band.Left + indent, band.Top + 4, band.Right - indent, band.Bottom - 4);
  dc.DrawEdge(line, EDGE_ETCHED, BF_TOP);
}

// ---------------------------------------------------------------- text buttons and progress bars

void TzbBarItemControlPainter::DrawTextButton(TCanvas& dc, bool pushed, const QString& text, const TRect& rect) const {
  // A pushed button uses the platform's pushed frame. An unpushed one is drawn by hand: button
  // text colour along the outer bottom and right, face along the outer top and left, shadow inside
  // the bottom and right, highlight inside the top and left, and one face pixel at the inner
  // top-right corner.
  TRect r = rect;
  if (pushed) {
    dc.DrawFrameControl(r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
  } else {
    FillWith(dc, Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), SolidBrush(clBtnText));
    FillWith(dc, Rect(r.Right - 1, r.Top, r.Right, r.Bottom), SolidBrush(clBtnText));
    FillWith(dc, Rect(r.Left, r.Top, r.Right - 1, r.Top + 1), SolidBrush(clBtnFace));
    FillWith(dc, Rect(r.Left, r.Top, r.Left + 1, r.Bottom - 1), SolidBrush(clBtnFace));
    FillWith(dc, Rect(r.Left + 1, r.Bottom - 2, r.Right - 1, r.Bottom - 1), SolidBrush(clBtnShadow));
    FillWith(dc, Rect(r.Right - 2, r.Top + 1, r.Right - 1, r.Bottom - 1), SolidBrush(clBtnShadow));
    FillWith(dc, Rect(r.Left + 1, r.Top + 1, r.Right - 2, r.Top + 2), SolidBrush(clBtnHighlight));
    FillWith(dc, Rect(r.Left + 1, r.Top + 1, r.Left + 2, r.Bottom - 2), SolidBrush(clBtnHighlight));
    FillWith(dc, Bounds(r.Right - 2, r.Top + 1, 1, 1), SolidBrush(clBtnFace));
  }
  // The text keeps inside the two-pixel border. It is drawn opaque on the face and moved one pixel
  // when pushed.
  InflateRect(r, -2, -2);
  DrawCenteredText(dc, r, true, text, pushed ? 1 : 0);
}

void TzbBarItemControlPainter::DrawProgressBar(const TzbBarItemControl& c, TCanvas& dc, const TRect& r, TColor color,
                                               int orientation, bool smooth, int position, int min, int max) const {
  if (IsRectEmpty(r)) return;
  // Orientation 2 runs from top to bottom; anything else runs from left to right.
  const bool vertical = orientation == 2;
  const int length = vertical ? r.Height() : r.Width();
  const int thickness = vertical ? r.Width() : r.Height();
  // An empty range fills nothing (no division by zero); positions outside the range are clamped.
  int filled = max > min ? MulDiv(length, std::clamp(position, min, max) - min, max - min) : 0;
  filled = std::clamp(filled, 0, length);
  auto part = [&](int from, int to) {
    return vertical ? Rect(r.Left, r.Top + from, r.Right, r.Top + to)
                    : Rect(r.Left + from, r.Top, r.Left + to, r.Bottom);
  };
  const TBrush background = c.Parent().CurrentBrush();
  if (smooth) {
    FillWith(dc, part(0, filled), SolidBrush(color));
  } else {
    // Blocks are two thirds of the thickness, at least one pixel, with 2-pixel gaps in the
    // background brush. For thickness 12 and filled 40, the blocks are 8 long at 0, 10, 20 and 30,
    // and the last is followed by the gap 38 to 40.
    const int block = std::max(1, thickness * 2 / 3);
    for (int a = 0; a < filled; a += block + 2) {
      FillWith(dc, part(a, std::min(a + block, filled)), SolidBrush(color));
      FillWith(dc, part(std::min(a + block, filled), std::min(a + block + 2, filled)), background);
    }
  }
  // The part beyond the filled length is always cleared to the background, so a shrinking bar
  // leaves no old blocks.
  FillWith(dc, part(filled, length), background);
}

// ---------------------------------------------------------------- sub-items and menu measures

int TzbBarItemControlPainter::GetTearOffBandHeight(const TzbBarWindow& w) const { return w.BandCaptionHeight() + 3; }

namespace {
// Only sub-items have a caption switch; any other item shows its caption.
bool SubItemShowsCaption(const TzbBarItemControl& c) {
  const TzbBarItem* item = c.Link().Item();
  if (item && item->InheritsFrom(TCustomzbBarSubItem::kClassName))
    return static_cast<const TCustomzbBarSubItem*>(item)->ShowCaption();
  return true;
}
// Measured on the parent window's canvas with the accelerator marks removed, so the width matches
// the painted text.
int CaptionTextWidth(const TzbBarItemControl& c) {
  return c.Parent().Canvas().TextWidth(ToQString(StripAmpersands(c.GetCaption())));
}
bool OnMainMenuBar(const TzbBarItemControl& c) { return c.Parent().Bar() && c.Parent().Bar()->IsMainMenu(); }
}  // namespace

// A negative indent of half the font height: an item without a glyph moves its caption left by
// this much, and its width shrinks by twice it. A font height of 14 gives -7.
int TzbBarItemControlPainter::GetSubItemTextIndent(const TzbBarItemControl& c) const {
  return -c.Parent().FontHeightValue() / 2;
}

// Outside menus, a sub-item with a glyph or without a caption is the button extent across the bar:
// button width on vertical bars, button height on horizontal ones. A shown caption raises the
// height to at least the item height. A glyph, caption, button height 22 and item height 20 give
// 22.
int TzbBarItemControlPainter::GetSubItemHeight(const TzbBarItemControl& c) const {
  const TzbBarWindow& w = c.Parent();
  if (w.IsMenuWindow()) return w.ItemHeight();
  const TzbBarManager& m = w.Manager();
  bool fromList = false;
  const bool glyph = !GlyphOf(c, 0, fromList).isNull();
  const int extent = w.IsVertical() ? m.ButtonWidth() : m.ButtonHeight();
  int h = 0;
  if (glyph || !SubItemShowsCaption(c)) h = extent;
  if (SubItemShowsCaption(c)) h = std::max(h, w.ItemHeight());
  return h;
}

// In a menu the width is the text plus two line heights plus 3. Elsewhere the caption text is
// measured. A glyph, or a missing caption, adds the button extent along the bar, plus 4 when there
// is a caption. A caption without a glyph adds twice the negative text indent. Off the main menu
// bar, half an item height is added for the drop arrow. Text 40, button width 23 and item height
// 20 give 40 + 23 + 4 + 10 = 77.
int TzbBarItemControlPainter::GetSubItemWidth(const TzbBarItemControl& c) const {
  const TzbBarWindow& w = c.Parent();
  if (w.IsMenuWindow()) return CaptionTextWidth(c) + 2 * w.ItemHeight() + 3;
  const TzbBarManager& m = w.Manager();
  bool fromList = false;
  const bool glyph = !GlyphOf(c, 0, fromList).isNull();
  const bool caption = SubItemShowsCaption(c);
  int width = caption ? CaptionTextWidth(c) : 0;
  if (glyph || !caption)
    width += (w.IsVertical() ? m.ButtonHeight() : m.ButtonWidth()) + (caption ? 4 : 0);
  else
    width += 2 * GetSubItemTextIndent(c);
  if (!OnMainMenuBar(c)) width += w.ItemHeight() / 2;
  return width;
}

void TzbBarItemControlPainter::DrawSubItem(const TzbBarItemControl& c, TCanvas& dc, int view, bool selected,
                                           bool pressed, const TRect& r) const {
  // A menu-bar title that the painter fills with the highlight colour shows its caption in the
  // highlight text colour.
  TzbSubItemLook look;
  look.SelectedLook = IsMenuBarTitle(c) && (selected || pressed);
  look.FlatDisabled = !selected;
  // Flat disabling applies only to items that are not selected; the light arrow only to selected
  // items in menus.
  look.LightArrow = view == 1 && selected;
  DrawSubItemWithLook(c, dc, view, selected, pressed, r, look);
}

void TzbBarItemControlPainter::DrawSubItemWithLook(const TzbBarItemControl& c, TCanvas& dc, int view, bool selected,
                                                   bool pressed, const TRect& r, const TzbSubItemLook& look) const {
  TzbBarWindow& w = c.Parent();
  // In a menu, the item is a menu button with its arrow pointing to the side, in a square of the
  // row's height at the right.
  if (view == 1) {
    DrawMenuButton(c, dc, r, selected, false, false);
    const int a = w.ArrowSize();
    DrawArrow(dc, Rect(r.Right - r.Height(), r.Top, r.Right, r.Bottom), false, a, look.LightArrow, c.Enabled(), true);
    return;
  }
  TzbButtonState s;
  s.View = view;
  s.Selected = selected;
  s.Pressed = pressed;
  bool fromList = false;
  const bool glyph = !GlyphOf(c, view, fromList).isNull();
  // The button covers the whole rectangle and is drawn caption-only when there is no glyph, so the
  // caption and arrow lie on its face.
  DrawButton(c, r, s, !glyph, true);
  TRect caption = r;
  // On a vertical bar the caption runs downwards after the glyph.
  const bool vertical = view == 2;
  if (vertical)
    caption.Top += glyph ? w.Manager().ButtonHeight() : GetSubItemTextIndent(c);
  else
    caption.Left += glyph ? w.Manager().ButtonWidth() : GetSubItemTextIndent(c);
  // A pressed item's caption moves one pixel right and down, except for menu-bar titles.
  if (pressed && !IsMenuBarTitle(c)) OffsetRect(caption, 1, 1);
  if (SubItemShowsCaption(c))
    DrawCaption(c, dc, ToQString(c.GetCaption()), caption, 0, c.Enabled(), look.SelectedLook, vertical, false,
                look.FlatDisabled);
  // The drop arrow follows the caption along the bar: right of it, on a vertical bar below it.
  if (!OnMainMenuBar(c)) {
    // The arrow starts 2 pixels after the caption's measured width and is one pixel smaller than
    // the window's arrow size.
    const int after = CaptionTextWidth(c) + 2;
    const TRect arrow = vertical ? Rect(r.Left, caption.Top + after, r.Right, r.Bottom)
                                 : Rect(caption.Left + after, r.Top, r.Right, r.Bottom);
    DrawArrow(dc, arrow, true, w.ArrowSize() - 1, look.LightArrow, c.Enabled(), false);
  }
}

void TzbBarItemControlPainter::CalcMenuMetrics(const TzbBarWindow& w, int& lineHeight, int& dropArrowWidth,
                                               int& expandHeight, int& glyphReference) const {
  // The line height is taken as given. The drop arrow width is three quarters of it plus one: a
  // line height of 20 gives 16.
  dropArrowWidth = lineHeight / 4 * 3 + 1;
  expandHeight = w.ZeroHeight() + 1;
  const int lines = GetExpandChevronLines(expandHeight);
  // An odd chevron count forces the expand height to 2 * lines + 4.
  if (lines % 2 != 0) expandHeight = 2 * lines + 4;
  // The reference size that DrawButton divides by when it stretches glyphs in menus.
  glyphReference = 19;
}

void TzbBarItemControlPainter::GetMenuItemsRect(const TzbBarWindow& w, bool scrolling, TRect& start,
                                                int& bottomLimit) const {
  const TRect client = w.ClientRect();
  // Without a tear-off band, the items start 2 pixels down; with one they start at the top of the
  // client area.
  const int top = w.HasTearOffBand() ? 0 : 2;
  // start has no height yet (top equals bottom). Its sides leave a 2-pixel margin after the side
  // strip and before the right edge.
  start = Rect(w.SideStripWidth() + 2, top, client.Width() - 2, top);
  // While scrolling there is no limit; otherwise the items stop 2 pixels above the bottom, and one
  // line higher when the expand button is shown.
  bottomLimit =
      scrolling ? std::numeric_limits<int>::max() : client.Height() - 2 - (w.ShowsExpandButton() ? w.ItemHeight() : 0);
}

void TzbBarItemControlPainter::CalcMenuSize(const TzbBarWindow& w, int itemsWidth, int itemsHeight, int& width,
                                            int& height) const {
  // An empty menu is 100 pixels wide. Otherwise the width is the items, the side strip and 6
  // pixels of frame and margin. Items 150 by 60 with no side strip, no expand button and no
  // tear-off band give 156 by 64.
  width = itemsWidth == 0 && itemsHeight == 0 ? 100 : itemsWidth + w.SideStripWidth() + 6;
  // One line is added for the expand button, or when the items are less than 3 pixels high, so an
  // empty menu still has one row.
  if (itemsHeight < 3 || w.ShowsExpandButton()) itemsHeight += w.ItemHeight();
  height = itemsHeight + 4 + (w.HasTearOffBand() ? GetTearOffBandHeight(w) : 0);
}

void TzbBarItemControlPainter::DrawMenuScrollArrow(const TzbBarWindow& w, TCanvas& dc, bool up, const TRect& r) const {
  const int h = w.ItemHeight();
  // For an item height of 18, e = 4 (the half width) and d = 5; item heights below 9 make e less
  // than 1 and draw no arrow.
  const int e = h / 3 - 2, d = h / 3 - 1;
  if (e < 1) return;
  // Centred in the area to the right of the side strip.
  const int cx = w.SideStripWidth() + (r.Right - w.SideStripWidth()) / 2;
  std::vector<TPoint> pts;
  if (up) {
    // For item height 18 and d = 5, the base lies 10 rows below the button top and the apex 4 rows
    // above the base.
    const int base = r.Top + (h - d) / 2 + d - 1;
    pts = {{cx - e, base}, {cx + e, base}, {cx, base - e}};
  } else {
    // Measured from the client area's bottom unless the expand button lies below the arrow.
    const int bottom = w.ShowsExpandButton() ? r.Bottom : w.ClientRect().Height();
    const int base = bottom - ((h - d) / 2 + d);
    pts = {{cx - e, base}, {cx + e, base}, {cx, base + e}};
  }
  const TPen pen = dc.Pen;
  const TBrush brush = dc.Brush;
  dc.Pen = TPen{clBtnText, 1, psSolid};
  dc.Brush = SolidBrush(clBtnText);
  dc.Polygon(pts);
  dc.Pen = pen;
  dc.Brush = brush;
  // The arrow stays out of the clip region for the rest of the menu's painting: the triangle grown
  // by one pixel on its sides.
  const int grow = up ? 1 : -1;
  const QPolygon grown({QPoint(pts[0].X - 1, pts[0].Y + grow), QPoint(pts[1].X + 1, pts[1].Y + grow),
                        QPoint(pts[2].X, pts[2].Y - grow)});
  QPainter& p = dc.Painter();
  // Without clipping the whole device is the starting region, so the triangle is still cut out of
  // it.
  const QRegion region = p.hasClipping() ? p.clipRegion() : QRegion(0, 0, p.device()->width(), p.device()->height());
  p.setClipRegion(region.subtracted(QRegion(grown, Qt::WindingFill)));
}

// ---------------------------------------------------------------- flat look

void TzbBarItemControlPainter::DrawSelectionFrame(TCanvas& dc, const TRect& r) const {
  // On a black face, or a face whose text is coloured on black, the frame uses the highlight text
  // colour so it stays visible; otherwise it uses the highlight.
  FrameWith(dc, r, SolidBrush((FaceIsBlack() || FaceBlackTextColored()) ? clHighlightText : clHighlight));
}

TBrush TzbBarItemControlPainter::GetFlatShadowBrush(const TzbBarWindow&) const { return SolidBrush(clBtnShadow); }

TzbGlyphArgs TzbBarItemControlPainter::ImageCellGlyphArgs(const TzbBarItemControl& c, const TBrush& brush,
                                                          const TRect& r, const TRect& glyphRect, const QImage& glyph,
                                                          bool fromImageList, const TzbButtonState& s) const {
  // Maps the button state onto the glyph arguments: a selected item is hot and a pressed one has
  // no shadow. Transparency is left for DrawImageCell to set.
  TzbGlyphArgs a;
  a.BackgroundBrush = brush;
  a.Area = r;
  a.GlyphRect = glyphRect;
  a.Image = glyph;
  a.FromImageList = fromImageList;
  a.ImageBackground = c.Parent().Manager().ImageListBkColor;
  a.TintColor = GetDisabledImageColor(c.Parent());
  a.KeepColours = c.HasDisabledImage(s.View);
  a.Hot = s.Selected;
  a.Down = s.Down;
  a.NoShadow = s.Pressed;
  a.Grayed = s.Grayed;
  return a;
}

// ---------------------------------------------------------------- edit, combo and spin items

namespace {

// The caption without its accelerator marks ("&&" stays one "&", a final "&" stays).
QString WithoutAmpersands(const QString& text) {
  // Removing a mark and then stepping on skips the character it marked, which is how a doubled
  // mark survives; the loop stops before the last character. "a&&b&" becomes "a&b&".
  QString s = text;
  for (int i = 0; i + 1 < s.size(); ++i)
    if (s[i] == QLatin1Char('&')) s.remove(i, 1);
  return s;
}

}  // namespace

void TzbBarItemControlPainter::DrawEditItemText(TCanvas& canvas, TRect r, const QString& text) const {
  // The whole rectangle is filled with the canvas brush the caller set, then the text is drawn
  // transparent inside a 2-pixel padding at each side.
  canvas.FillRect(r);
  r.Left += 2;
  r.Right -= 2;
  AdjustListItemTextRect(r);
  const TBrush brush = canvas.Brush;
  canvas.Brush.Style = bsClear;
  canvas.DrawText(text, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  canvas.Brush = brush;
}

void TzbBarItemControlPainter::DrawComboListItem(TCanvas& canvas, const TRect& r, const QString& text,
                                                 bool selected) const {
  // selected is not used here: the canvas's current brush and font colour decide the look, and the
  // text starts 2 pixels from the left at the top.
  canvas.FillRect(r);
  canvas.TextOut(r.Left + 2, r.Top, text);
}

void TzbBarItemControlPainter::DrawEditFrame(const TzbBarItemControl& c, TCanvas& dc, TRect& r, int view, bool selected,
                                             bool) const {
  const TBrush current = c.Parent().CurrentBrush();
  // The outer ring is a sunken edge when selected and the window background otherwise (solid for
  // rarely used items). The inner ring is solid when selected, rarely used or disabled, and in the
  // highlight colour when disabled. r ends two pixels smaller on each side, ready for the text.
  if (selected) {
    TRect e = r;
    dc.DrawEdge(e, BDR_SUNKENOUTER, BF_RECT);
  } else {
    FrameItemBackground(c, dc, c.NonRecent, current, r);
  }
  InflateRect(r, -1, -1);
  const bool enabled = c.Enabled();
  FrameItemBackground(c, dc, selected || c.NonRecent || !enabled, enabled ? current : SolidBrush(clBtnHighlight), r);
  InflateRect(r, -1, -1);
}

void TzbBarItemControlPainter::DrawEditCaption(const TzbBarItemControl& c, TCanvas& dc, const QString& caption,
                                               bool selected, int view, TRect& r) const {
  const bool inMenu = view == 1;
  const TBrush current = c.Parent().CurrentBrush();
  TRect part = r;
  // The caption part is its text width plus 2, capped at r. With r.Left 10 and text 30 wide, it
  // runs 10 to 42, the gap runs 42 to 46, and r.Left becomes 46 for the edit box.
  part.Right = std::min(r.Right, r.Left + dc.TextWidth(WithoutAmpersands(caption)) + 2);
  const bool highlight = selected && inMenu;
  // In menus the caption part is solid when selected (in the highlight brush) or rarely used;
  // elsewhere it takes the window's background.
  FillItemBackground(c, dc, inMenu && (selected || c.NonRecent), highlight ? GetBarHighlightBrush(c.Parent()) : current,
                     part);
  DrawCaption(c, dc, caption, part, 0, c.Enabled(), highlight, false, false, !highlight);
  const TRect gap = Rect(part.Right, r.Top, std::min(r.Right, part.Right + 4), r.Bottom);
  FillItemBackground(c, dc, inMenu && c.NonRecent, current, gap);
  r.Left = gap.Right;
}

void TzbBarItemControlPainter::PaintEditText(TCanvas& dc, const TRect& r, const QString& text, TColor textColor,
                                             TColor background) const {
  if (IsRectEmpty(r)) return;
  QPainter& p = dc.Painter();
  // The clip and colours are set only for this call and restored, so DrawEditItemText fills with
  // this background and not the caller's brush.
  p.save();
  p.setClipRect(ToQRect(r), Qt::IntersectClip);
  const TBrush brush = dc.Brush;
  const TColor fontColor = dc.Font.Color;
  dc.Brush = SolidBrush(background);
  dc.Font.Color = textColor;
  DrawEditItemText(dc, r, text);
  dc.Brush = brush;
  dc.Font.Color = fontColor;
  p.restore();
}

void TzbBarItemControlPainter::DrawEditText(const TzbBarItemControl& c, TCanvas& dc, const TRect& r,
                                            const QString& text, bool) const {
  TColor textColor = clWindowText, background = clWindow;
  // Starts from window colours and lets the virtual getter replace them, for example with gray on
  // the bar colour when disabled.
  GetEditColors(c, textColor, background);
  PaintEditText(dc, r, text, textColor, background);
}

void TzbBarItemControlPainter::SelectEditText(QLineEdit& edit, bool) const { edit.selectAll(); }

void TzbBarItemControlPainter::DrawComboArrow(TCanvas& dc, const TRect& inner, bool enabled, bool pressed,
                                              int colorIndex) const {
  DrawComboArrowInColor(dc, inner, enabled, pressed, SystemColor(colorIndex));
}

void TzbBarItemControlPainter::DrawComboArrowInColor(TCanvas& dc, const TRect& inner, bool enabled, bool pressed,
                                                     TColor color) const {
  // The arrow is half the inner width, made odd, and w/2 + 1 rows high. For an inner area of 12 by
  // 16, w = 7, and it starts 2 pixels in and 6 down.
  int w = inner.Width() / 2;
  if (w % 2 == 0) ++w;
  int left = inner.Left + (inner.Width() - w) / 2;
  int top = inner.Top + (inner.Height() - (w / 2 + 1)) / 2;
  if (pressed) {
    ++left;
    ++top;
  }
  if (enabled) {
    DrawTriangleInColor(dc, color, w, top, left);
  } else {
    DrawTriangle(dc, COLOR_BTNHIGHLIGHT, w, top + 1, left + 1);
    DrawTriangle(dc, COLOR_BTNSHADOW, w, top, left);
  }
}

void TzbBarItemControlPainter::DrawClassicComboButton(TzbBarItemControl& c, TCanvas& dc, bool selected, bool pressed,
                                                      const TRect& r) const {
  // The button rectangle is recorded on the control before drawing.
  c.ButtonRect = r;
  int index = COLOR_BTNTEXT;
  TBrush face;
  GetComboButtonColors(c, selected, pressed, index, face);
  const TBrush current = c.Parent().CurrentBrush();
  const bool enabled = c.Enabled();
  TBrush gap = current;
  // An enabled, selected button gets a sunken edge when pressed and a raised one otherwise. Any
  // other button gets a ring: highlight when enabled, the window brush when disabled.
  if (enabled && selected) {
    TRect e = r;
    dc.DrawEdge(e, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  } else {
    gap = enabled ? SolidBrush(clBtnHighlight) : current;
    FrameWith(dc, r, gap);
  }
  // The column just left of the button takes the same brush as the ring, separating it from the
  // edit part.
  FillWith(dc, Rect(r.Left - 1, r.Top, r.Left, r.Bottom), gap);
  TRect inner = r;
  InflateRect(inner, -1, -1);
  FillWith(dc, inner, face);
  DrawComboArrow(dc, inner, enabled, pressed, index);
}

void TzbBarItemControlPainter::DrawColorComboButton(const TzbBarItemControl& c, TCanvas& dc, const TRect& rect,
                                                    TRect& inner, bool selected, bool pressed) const {
  const TBrush current = c.Parent().CurrentBrush();
  TRect r = rect;
  // Two background rings, the second inset only vertically, then one more pixel all round; the
  // result is returned as inner.
  FrameItemBackground(c, dc, false, current, r);
  InflateRect(r, 0, -1);
  FrameItemBackground(c, dc, false, current, r);
  InflateRect(r, -1, -1);
  inner = r;
  TRect face = r;
  DrawSpinButtonFrame(c, dc, pressed, selected, selected, face);
  // The dots sit one dot height above the bottom; on a white face a selected button uses the face
  // colour for them.
  DrawColorComboDots(c, dc, r, selected, pressed, 1, FaceIsWhite() && selected ? COLOR_BTNFACE : COLOR_BTNTEXT);
}

void TzbBarItemControlPainter::DrawColorComboDots(const TzbBarItemControl& c, TCanvas& dc, const TRect& r,
                                                  bool selected, bool pressed, int dotsAboveBottom,
                                                  int colorIndex) const {
  // Dots are a seventh of the width and spaced two dots apart. A width of 21 gives 3-pixel dots at
  // 3, 9 and 15, starting 6 rows above the bottom for one dot above the bottom; widths under 7
  // draw none.
  const int d = r.Width() / 7;
  if (d <= 0) return;
  TRect dot = Bounds(r.Left + d, r.Bottom - (dotsAboveBottom + 1) * d, d, d);
  OffsetContentForPressed(c, pressed, dot);
  for (int i = 0; i < 3; ++i) {
    if (c.Enabled())
      FillWith(dc, dot, SolidBrush(SystemColor(colorIndex)));
    else
      DrawDisabledRect(dc, dot);
    OffsetRect(dot, 2 * d, 0);
  }
}

void TzbBarItemControlPainter::CalcDropDownWindowNC(const TRect& window, TRect& client, bool hasStrip,
                                                    const TRect* itemOnScreen, int& corner) const {
  // The client area is one pixel in from the window. The grip strip is taken off only when there
  // is a strip and the item's screen rectangle is known. Corners 0 and 1 put it at the top, the
  // others at the bottom. corner is written only in that case.
  client = window;
  InflateRect(client, -1, -1);
  if (!hasStrip || !itemOnScreen) return;
  corner = GripCornerForRects(*itemOnScreen, window);
  if (corner == 0 || corner == 1)
    client.Top += GetDropDownStripHeight();
  else
    client.Bottom -= GetDropDownStripHeight();
}

void TzbBarItemControlPainter::DrawDropDownWindowNC(TCanvas& dc, const TzbDropDownWindowGeometry& window, bool hasStrip,
                                                    int corner, TRect& gripRect, TRect& closeRect, bool hot,
                                                    bool pressed) const {
  DrawDropDownWindowFrame(dc, window, hasStrip, false, corner, gripRect, closeRect, hot, pressed);
}

int TzbBarItemControlPainter::GetDropDownStripHeight() const { return DropDownFrameHeight(); }

TRect TzbBarItemControlPainter::SpinButtonPart(const TRect& r, int halfHeight, int button, bool extraRow) {
  // Button 1 is the upper half, one row taller when extraRow is set; any other button is the part
  // from halfHeight down.
  if (button == 1) return Rect(r.Left, r.Top, r.Right, r.Top + halfHeight + (extraRow ? 1 : 0));
  return Rect(r.Left, r.Top + halfHeight, r.Right, r.Bottom);
}

void TzbBarItemControlPainter::DrawSpinArrow(TCanvas& dc, const TRect& part, int arrowWidth, int arrowSize, bool up,
                                             bool pressed, TColor color) {
  int x = part.Left + (part.Width() - arrowWidth) / 2;
  int y = part.Top + (part.Height() - arrowSize) / 2;
  if (pressed) {
    ++x;
    ++y;
  }
  const int d = arrowSize;
  std::vector<TPoint> pts;
  if (up)
    pts = {{x + d - 1, y}, {x, y + d - 1}, {x + 2 * d - 2, y + d - 1}};
  else
    pts = {{x, y}, {x + 2 * d - 2, y}, {x + d - 1, y + d - 1}};
  const TPen pen = dc.Pen;
  const TBrush brush = dc.Brush;
  dc.Pen = TPen{color, 1, psSolid};
  dc.Brush = zyn::SolidBrush(color);
  dc.Polygon(pts);
  dc.Pen = pen;
  dc.Brush = brush;
}

void TzbBarItemControlPainter::DrawSpinButton(const TzbBarItemControl& c, TCanvas& dc, const TRect& r, int arrowWidth,
                                              int arrowSize, int halfHeight, bool selected, int button,
                                              int pressedButton, bool pressedLook) const {
  TRect part = SpinButtonPart(r, halfHeight, button, false);
  const bool pressed = pressedLook && pressedButton == button;
  TRect inner = part;
  // The frame is drawn on a copy, so the arrow is centred in the whole part and not in the frame's
  // inside.
  DrawSpinButtonFrame(c, dc, pressed, selected, selected, inner);
  if (c.Enabled()) {
    DrawSpinArrow(dc, part, arrowWidth, arrowSize, button == 1, pressed, clBtnText);
  } else {
    TRect shifted = part;
    OffsetRect(shifted, 1, 1);
    // A disabled arrow is embossed: highlight shifted by one, then shadow over it.
    DrawSpinArrow(dc, shifted, arrowWidth, arrowSize, button == 1, pressed, clBtnHighlight);
    DrawSpinArrow(dc, part, arrowWidth, arrowSize, button == 1, pressed, clBtnShadow);
  }
}

void TzbBarItemControlPainter::DrawSpinEditSides(const TzbBarItemControl& c, TCanvas& dc, TRect& r) const {
  // The one-pixel columns at both sides take the window background, and r is narrowed past them.
  FillItemBackground(c, dc, false, c.Parent().CurrentBrush(), Rect(r.Left, r.Top, r.Left + 1, r.Bottom));
  FillItemBackground(c, dc, false, c.Parent().CurrentBrush(), Rect(r.Right - 1, r.Top, r.Right, r.Bottom));
  r.Left += 1;
  r.Right -= 1;
}

// ---------------------------------------------------------------- status bars, menu fills, sub-items

void TzbBarItemControlPainter::GetSizeGripSize(const TzbBarManager&, int& width, int& height) const {
  width = SM_CXVSCROLL_VALUE;  // the scroll bar's width and height
  height = SM_CYHSCROLL_VALUE;
}

void TzbBarItemControlPainter::DrawSizeGripArea(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                const TRect& r) const {
  int gw = 0, gh = 0;
  GetSizeGripSize(w.Manager(), gw, gh);
  // The grip takes the bottom rows at the grip height and the rest above is filled with the brush.
  // When r is shorter than the grip, all of r is the grip. For r from 0 to 40 and a grip height of
  // 17, the grip starts at 23.
  const int top = std::max(r.Top, r.Bottom - gh);
  FillWith(dc, Rect(r.Left, r.Top, r.Right, top), brush);
  DrawSizeGrip(w, dc, brush, Rect(r.Left, top, r.Right, r.Bottom));
}

void TzbBarItemControlPainter::FillTearOffBand(const TzbBarWindow& w, TCanvas& dc, const TRect& r) const {
  // The band follows the window's activity in the active or inactive caption colour.
  FillWith(dc, r, SolidBrush(w.IsActive() ? clActiveCaption : clInactiveCaption));
}

void TzbBarItemControlPainter::DrawMenuBackgroundFill(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                      const TRect& r) const {
  const QImage* bitmap = w.MenuBackgroundBitmap();
  // A menu background bitmap is placed relative to the client rectangle, so parts painted
  // separately line up; without one, a null image is passed.
  FillBackground(dc, r, w.ClientRect(), bitmap ? *bitmap : QImage(), brush);
}

void TzbBarItemControlPainter::DrawFloatingBarBackground(const TzbBarWindow& w, TCanvas& dc, const TBrush& brush,
                                                         const TRect& r, const TRect& barRect) const {
  // The manager's bar background image is placed relative to the whole bar rectangle, not just the
  // part being painted.
  FillBackground(dc, r, barRect, w.Manager().Backgrounds().Bar(), brush);
}

TBrush TzbBarItemControlPainter::GetInPlaceSubItemBrush() const { return SolidBrush(clBtnShadow); }

void TzbBarItemControlPainter::DrawInPlaceSubItem(const TzbBarItemControl& c, TCanvas& dc, const TRect& r,
                                                  const QString& caption, bool expanded, bool selected) const {
  // The bottom row takes the window brush, separating one in-place sub-item from the next. The
  // body is highlighted when selected and otherwise uses the in-place brush. The caption starts 5
  // pixels in.
  if (IsRectEmpty(r)) return;
  const TzbBarWindow& w = c.Parent();
  FillWith(dc, Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), w.CurrentBrush());
  const TRect body = Rect(r.Left, r.Top, r.Right, r.Bottom - 1);
  FillWith(dc, body, selected ? GetBarHighlightBrush(w) : GetInPlaceSubItemBrush());
  TRect text = body;
  text.Left += 5;
  DrawCaption(c, dc, caption, text, 0, c.Enabled(), selected, false, false, !selected);
  // The arrow is drawn only for enabled items, in an area 2*size + 2 wide at the right; expanded
  // sets its direction.
  if (c.Enabled()) {
    const int size = w.ArrowSize();
    DrawArrow(dc, Rect(body.Right - 2 * size - 2, body.Top, body.Right, body.Bottom), expanded, size, selected, true,
              true);
  }
}

}  // namespace zyn
