/*
 * Carries out the shared painting helpers: the grip corner, sizing cursor and grip picture of
 * resizable drop-down windows, a painter canvas that turns frame, fill and text requests into
 * calls on a TCanvas and its QPainter, glyph rotation, and the weak object links. The painter
 * canvas keeps no state of its own. Frames and fills draw with the canvas brush, so SetBrushColor
 * must come before FillRect when no colour is passed. All links live in one list that is created
 * on first use and exists only while at least one link does.
 */
#include "widgets/bars/PaintUtils.h"

#include "widgets/bars/Office11Colors.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <memory>
#include <vector>

namespace zyn {

namespace {

// Fills through the painter with the colour itself, so the canvas brush stays unchanged.
void Fill(TCanvas& c, const TRect& r, TColor color) {
  if (IsRectEmpty(r)) return;
  c.Painter().fillRect(ToQRect(r), ToQColor(color));
}

// Owns every link handed out, so a link's address stays valid until RemoveObjectLink erases it.
struct TzxObjectLinkController {
  std::vector<std::unique_ptr<TzxObjectLink>> links;
};

std::unique_ptr<TzxObjectLinkController>& Controller() {
  static std::unique_ptr<TzxObjectLinkController> controller;
  return controller;
}

}  // namespace

// The taller of a scroll-bar height plus two and a caption-button height, plus one: max(16 + 2,
// 18) + 1 = 19.
int DropDownFrameHeight() { return std::max(SM_CYHSCROLL_VALUE + 2, SM_CYSIZE_VALUE) + 1; }

// The grip goes right when the drop-down reaches past the edit's left edge, and to the bottom when
// it reaches below the edit. The table turns the index bits (right 2, bottom 1) into the corner
// numbering (right 1, bottom 2). Edit (0, 0, 100, 20) and drop-down (0, 20, 100, 200): 0 < 100
// gives 2, 20 < 200 adds 1, and index 3 is bottom-right.
DropDownCorner GripCornerForRects(const TRect& editRect, const TRect& dropDownRect) {
  int index = 0;
  if (editRect.Left < dropDownRect.Right) index = 2;
  if (editRect.Bottom < dropDownRect.Bottom) index += 1;
  static const int kCorner[4] = {0, 2, 1, 3};
  return kCorner[index];
}

int GripCornerHitTest(DropDownCorner corner) {
  static const int kHit[4] = {13, 14, 16, 17};
  // Clamping keeps any corner value inside the table.
  return kHit[std::clamp(corner, 0, 3)];
}

Qt::CursorShape SizingCursorOfHitTest(int hitTest) {
  switch (hitTest) {
    case 13:  // top-left
    case 17:  // bottom-right
      return Qt::SizeFDiagCursor;
    case 14:  // top-right
    case 16:  // bottom-left
      return Qt::SizeBDiagCursor;
    default:
      return Qt::ArrowCursor;
  }
}

void PaintSizeGrip(TCanvas& canvas, const TRect& rect, DropDownCorner corner) {
  const bool right = corner == 1 || corner == 3, bottom = corner == 2 || corner == 3;
  TRect r = rect;
  if (right)
    r.Left = r.Right - SM_CXVSCROLL_VALUE;
  else
    r.Right = r.Left + SM_CXVSCROLL_VALUE;
  if (bottom)
    r.Top = r.Bottom - SM_CYHSCROLL_VALUE;
  else
    r.Bottom = r.Top + SM_CYHSCROLL_VALUE;
  // The style draws the grip facing the lower right, so for a left or top corner the picture is
  // mirrored to face that corner.
  const bool mirrorX = !right, mirrorY = !bottom;
  // 2-pixel face strips on the outer sides.
  if (mirrorX) {
    Fill(canvas, Rect(r.Left, r.Top, r.Left + 2, r.Bottom), clBtnFace);
    r.Left += 2;
  } else {
    Fill(canvas, Rect(r.Right - 2, r.Top, r.Right, r.Bottom), clBtnFace);
    r.Right -= 2;
  }
  if (mirrorY) {
    Fill(canvas, Rect(r.Left, r.Top, r.Right, r.Top + 2), clBtnFace);
    r.Top += 2;
  } else {
    Fill(canvas, Rect(r.Left, r.Bottom - 2, r.Right, r.Bottom), clBtnFace);
    r.Bottom -= 2;
  }
  // The 2-pixel strips may leave nothing to draw.
  if (IsRectEmpty(r)) return;
  QImage grip(r.Width(), r.Height(), QImage::Format_RGB32);
  grip.fill(ToQColor(clBtnFace));  // the grip's face parts are button face, never stale memory
  {
    TCanvas gc(&grip);
    gc.DrawFrameControl(Rect(0, 0, r.Width(), r.Height()), DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  }
  canvas.Painter().drawImage(r.Left, r.Top, grip.mirrored(mirrorX, mirrorY));
}

TColor BlendedSelectedColor() { return NearestScreenColor(BlendSystemColors(-2, 30, 72)); }
TColor BlendedPressedColor() { return NearestScreenColor(BlendSystemColors(14, 44, 40)); }

// Left and top alignment add no bit because they are the format's default. The prefix sense is
// reversed (no zxShowPrefix means DT_NOPREFIX), and zxDontPrint only measures.
unsigned PainterTextFlagsToDrawText(PainterTextFlags f) {
  unsigned d = 0;
  if (f & zxAlignRight) d |= DT_RIGHT;
  if (f & zxAlignHCenter) d |= DT_CENTER;
  if (f & zxAlignBottom) d |= DT_BOTTOM;
  if (f & zxAlignVCenter) d |= DT_VCENTER;
  if (f & zxSingleLine) d |= DT_SINGLELINE;
  if (f & zxDontClip) d |= DT_NOCLIP;
  if (f & zxExpandTabs) d |= DT_EXPANDTABS;
  if (!(f & zxShowPrefix)) d |= DT_NOPREFIX;
  if (f & zxWordBreak) d |= DT_WORDBREAK | DT_EDITCONTROL;
  if (f & zxShowEndEllipsis) d |= DT_END_ELLIPSIS;
  if (f & zxDontPrint) d |= DT_CALCRECT;
  if (f & zxShowPathEllipsis) d |= DT_PATH_ELLIPSIS;
  return d;
}

// Leaves the brush untouched when it is already a solid brush of this colour without a bitmap.
void TPainterCanvas::SetBrushColor(TColor color) {
  // A clear brush left by text drawing would paint nothing: the style is made solid too.
  if (Canvas->Brush.Color != color || Canvas->Brush.Style != bsSolid || !Canvas->Brush.Bitmap.isNull()) {
    Canvas->Brush.Color = color;
    Canvas->Brush.Style = bsSolid;
    Canvas->Brush.Bitmap = QImage();
  }
}

void TPainterCanvas::FillRect(const TRect& r, const QImage& bitmap) {
  if (IsRectEmpty(r)) return;
  if (bitmap.isNull() || bitmap.width() == 0 || bitmap.height() == 0) {
    Canvas->FillRect(r);
    return;
  }
  const int w = bitmap.width(), h = bitmap.height();
  QPainter& p = Canvas->Painter();
  p.save();
  p.setClipRect(ToQRect(r), Qt::IntersectClip);
  // Tiles start on a multiple of the bitmap size at or before the edge, so neighbouring fills line
  // up. Integer division truncates toward zero, hence the extra step back for negative edges: Top
  // -5 with h 10 starts at 0 - 10 = -10. The clip cuts the tiles to r, and restore drops it.
  for (int y = (r.Top / h) * h - (r.Top < 0 ? h : 0); y < r.Bottom; y += h)
    for (int x = (r.Left / w) * w - (r.Left < 0 ? w : 0); x < r.Right; x += w) p.drawImage(x, y, bitmap);
  p.restore();
}

// clDefault keeps the current brush colour. Each side is a strip width pixels deep, cut to the
// rectangle, and the strips overlap at the corners.
void TPainterCanvas::FrameRect(const TRect& r, TColor color, unsigned sides, int width) {
  if (IsRectEmpty(r)) return;
  if (color != clDefault) SetBrushColor(color);
  if (sides & zxBordLeft) Canvas->FillRect(Rect(r.Left, r.Top, std::min(r.Left + width, r.Right), r.Bottom));
  if (sides & zxBordRight) Canvas->FillRect(Rect(std::max(r.Right - width, r.Left), r.Top, r.Right, r.Bottom));
  if (sides & zxBordTop) Canvas->FillRect(Rect(r.Left, r.Top, r.Right, std::min(r.Top + width, r.Bottom)));
  if (sides & zxBordBottom) Canvas->FillRect(Rect(r.Left, std::max(r.Bottom - width, r.Top), r.Right, r.Bottom));
}

void TPainterCanvas::FrameAndFill(const TRect& rect, const TPainterBackground& background, int width, TColor color,
                                  unsigned sides) {
  FrameRect(rect, color, sides, width);
  TRect r = rect;
  if (sides & zxBordLeft) r.Left += width;
  if (sides & zxBordTop) r.Top += width;
  if (sides & zxBordRight) r.Right -= width;
  if (sides & zxBordBottom) r.Bottom -= width;
  // Set only after the frame, since FrameRect changes the brush colour.
  SetBrushColor(background.Color);
  FillRect(r, background.Bitmap);
}

void TPainterCanvas::DrawComplexFrame(const TRect& r, TColor leftTop, TColor rightBottom, unsigned sides, int width) {
  // Right and bottom are drawn last, so the top-right and bottom-left corner pixels take
  // rightBottom.
  if (sides & zxBordLeft) FrameRect(r, leftTop, zxBordLeft, width);
  if (sides & zxBordTop) FrameRect(r, leftTop, zxBordTop, width);
  if (sides & zxBordRight) FrameRect(r, rightBottom, zxBordRight, width);
  if (sides & zxBordBottom) FrameRect(r, rightBottom, zxBordBottom, width);
}

void TPainterCanvas::DrawEdge(const TRect& r, bool sunken, bool outer, unsigned sides) {
  if (sunken)
    DrawComplexFrame(r, outer ? clBtnShadow : cl3DDkShadow, outer ? clBtnHighlight : cl3DLight, sides, 1);
  else
    DrawComplexFrame(r, outer ? cl3DLight : clBtnHighlight, outer ? cl3DDkShadow : clBtnShadow, sides, 1);
}

void TPainterCanvas::DrawText(const QString& text, const TRect& rect, PainterTextFlags flags, bool enabled) {
  if (text.isEmpty() || IsRectEmpty(rect)) return;
  unsigned format = PainterTextFlagsToDrawText(flags);
  TRect measure = rect;
  // Measuring first lets text that fits be drawn without clipping.
  Canvas->DrawText(text, measure, format | DT_CALCRECT);
  if (measure.Width() <= rect.Width() && measure.Height() <= rect.Height()) format |= DT_NOCLIP;
  TRect r = rect;
  const bool single = format & DT_SINGLELINE;
  if (!single || !(format & DT_NOPREFIX) || (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS))) {
    // Several lines aligned at the bottom or centred: the block of lines is measured and its top
    // moved there (one pixel higher when disabled).
    if (!single && (format & (DT_BOTTOM | DT_VCENTER))) {
      TRect block = rect;
      if (!enabled) --block.Right;
      Canvas->DrawText(text, block, (format | DT_CALCRECT) & ~(DT_VCENTER | DT_BOTTOM));
      const int height = block.Height();
      // Example of centring: a rect with Top 10 and Height 40, and a block 20 high, gives r.Top =
      // 10 + (40 - 20) / 2 = 20. The flags are then cleared because the top already holds the
      // alignment.
      r.Top = (format & DT_BOTTOM) ? rect.Bottom - height - (enabled ? 0 : 1) : rect.Top + (rect.Height() - height) / 2;
      format &= ~(DT_BOTTOM | DT_VCENTER);
    }
  } else {
    // One plain line: aligned right or centred only when narrower than the rectangle (a wider text
    // starts at its left edge), at the bottom or in the middle only when lower than it.
    if (measure.Width() >= rect.Width()) format &= ~(DT_RIGHT | DT_CENTER);
    if (measure.Height() >= rect.Height()) format &= ~(DT_BOTTOM | DT_VCENTER);
  }
  const TFont savedFont = Canvas->Font;
  const TBrush savedBrush = Canvas->Brush;
  if (!enabled) {
    Canvas->Brush.Style = bsClear;
    // Only the left and top edges move for the light copy; the dark copy is that rectangle moved
    // back by one pixel, so it ends one pixel short at the right and bottom (right-aligned and
    // centred text keeps the light copy to the lower right of the dark one).
    TRect light = r;
    ++light.Left;
    ++light.Top;
    Canvas->Font.Color = clBtnHighlight;
    Canvas->DrawText(text, light, format);
    Canvas->Font.Color = clBtnShadow;
    TRect dark = light;
    OffsetRect(dark, -1, -1);
    Canvas->DrawText(text, dark, format);
  } else {
    Canvas->DrawText(text, r, format);
  }
  // Restoring keeps the clear brush and the shadow colours of disabled text out of later painting.
  Canvas->Font = savedFont;
  Canvas->Brush = savedBrush;
}

void TPainterCanvas::CopyRect(const TRect& dest, const TCanvas& sourceCanvas, const TRect& source) {
  if (const QImage* picture = sourceCanvas.Image()) {
    const QImage copy = picture->copy();  // the source may be this canvas's own picture
    Canvas->CopyRect(dest, copy, source);
  }
}

void TPainterCanvas::ExcludeClipRect(const TRect& r) {
  if (IsRectEmpty(r)) return;
  QPainter& p = Canvas->Painter();
  // Without clipping the whole device is the starting region, so everything but r stays paintable.
  QRegion current = p.hasClipping() ? p.clipRegion() : QRegion(0, 0, p.device()->width(), p.device()->height());
  p.setClipRegion(current.subtracted(QRegion(ToQRect(r))));
}

QSize TPainterCanvas::TextExtent(const QString& text) const {
  return QSize(Canvas->TextWidth(text), Canvas->TextHeight(text));
}

void TPainterCanvas::InvertRect(const TRect& r) {
  if (IsRectEmpty(r)) return;
  QPainter& p = Canvas->Painter();
  p.save();
  // This mode inverts the destination whatever the fill colour.
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  p.fillRect(ToQRect(r), Qt::black);
  p.restore();
}

// Works on an ARGB32 copy so pixel reads do not depend on the format. Rotations 1 and 2 swap width
// and height. Pixel (c, r) moves as follows. Rotation 0 flips vertically. Rotation 1 turns a
// quarter anticlockwise, or transposes with mirror. Rotation 2 turns a quarter clockwise, or flips
// about the other diagonal with mirror. Any other value turns a half, or flips horizontally with
// mirror.
void RotateBitmap(QImage& bitmap, int rotation, bool mirror) {
  if ((rotation == 0 && !mirror) || bitmap.isNull()) return;
  const QImage src = bitmap.convertToFormat(QImage::Format_ARGB32);
  const int W = src.width(), H = src.height();
  const bool swap = rotation == 1 || rotation == 2;
  QImage dst(swap ? H : W, swap ? W : H, QImage::Format_ARGB32);
  for (int r = 0; r < H; ++r)
    for (int c = 0; c < W; ++c) {
      int nr = r, nc = c;
      switch (rotation) {
        case 0:
          nr = H - r - 1;
          nc = c;
          break;
        case 1:
          nr = mirror ? c : W - c - 1;
          nc = r;
          break;
        case 2:
          nr = mirror ? W - c - 1 : c;
          nc = H - r - 1;
          break;
        default:
          if (mirror) {
            nr = r;
            nc = W - c - 1;
          } else {
            nr = H - r - 1;
            nc = W - c - 1;
          }
          break;
      }
      dst.setPixel(nc, nr, src.pixel(c, r));
    }
  bitmap = dst;
}

TzxObjectLink* AddObjectLink(const void* object) {
  auto& c = Controller();
  if (!c) c = std::make_unique<TzxObjectLinkController>();
  c->links.push_back(std::make_unique<TzxObjectLink>());
  c->links.back()->Target = object;
  return c->links.back().get();
}

// Null and unknown links are ignored, and removing the last link frees the list.
void RemoveObjectLink(TzxObjectLink* link) {
  auto& c = Controller();
  if (!c || !link) return;
  c->links.erase(std::remove_if(c->links.begin(), c->links.end(), [&](const auto& l) { return l.get() == link; }),
                 c->links.end());
  if (c->links.empty()) c.reset();
}

// Matching links are cleared but kept, so holders see a null target until they remove their link.
void ResetObjectLinks(const void* object) {
  auto& c = Controller();
  if (!c) return;
  for (auto& l : c->links)
    if (l->Target == object) l->Target = nullptr;
}

int ObjectLinkCount() { return Controller() ? static_cast<int>(Controller()->links.size()) : 0; }

}  // namespace zyn
