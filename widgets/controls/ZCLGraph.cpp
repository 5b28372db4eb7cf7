/*
 * Drawing helpers shared by the controls. They cover bevelled, shadowed and standard borders,
 * small arrows, colour blending, gradient tables and fills, and button frames in classic, Office
 * and themed looks. They also make grey, disabled and stock glyphs, draw bitmaps with colour keys
 * or masks, and provide small text and font utilities. Border and frame routines take the
 * rectangle by reference and leave in it the area inside what they drew, so callers chain them
 * from the outside in. Most routines save the canvas brush or pen they change and put it back
 * before returning.
 */
#include "widgets/controls/ZCLGraph.h"

#include "platform/RasterOps.h"
#include "widgets/controls/ZCLApplication.h"
#include "widgets/controls/ZCLProcs.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zyn {

// Nothing is drawn and r stays as it is for bvNone, bvShadow, or a width of 0 or less. Lowered
// styles swap the light and shadow colours, and bvNormal draws both sides black.
void DrawBevelFrame(TCanvas& canvas, TRect& r, TZCLBevelStyle style, int width, TColor shadow, TColor light) {
  if (style == bvNone || style == bvShadow || width <= 0) return;
  TColor topLeft = light, bottomRight = shadow;
  if (style == bvLowered || style == bvFrameLowered) std::swap(topLeft, bottomRight);
  if (style == bvNormal) topLeft = bottomRight = clBlack;
  const TBrush oldBrush = canvas.Brush;
  const TPen oldPen = canvas.Pen;
  if (style == bvFrameLowered || style == bvFrameRaised) {
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Bitmap = QImage();
    // Each pass k draws one shadow frame starting k + 1 pixels down-right and one light frame
    // ending k + 1 short of the far corner, which builds width nested rings. r then shrinks by
    // width + 1 on each side.
    for (int k = 0; k < width; ++k) {
      canvas.Brush.Color = bottomRight;
      canvas.FrameRect(Rect(r.Left + k + 1, r.Top + k + 1, r.Right, r.Bottom));
      canvas.Brush.Color = topLeft;
      canvas.FrameRect(Rect(r.Left, r.Top, r.Right - k - 1, r.Bottom - k - 1));
    }
    r = Rect(r.Left + width + 1, r.Top + width + 1, r.Right - width - 1, r.Bottom - width - 1);
  } else if (width == 1) {
    canvas.Pen = TPen{topLeft, 1, psSolid};
    canvas.Polyline({{r.Left, r.Bottom - 1}, {r.Left, r.Top}, {r.Right - 1, r.Top}});
    canvas.Pen.Color = bottomRight;
    canvas.Polyline({{r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}});
    InflateRect(r, -1, -1);
  } else {
    // Wider bevels fill two mitred polygons with the pen off. The shadow polygon goes first, so
    // where the two touch the light colour is drawn last.
    canvas.Pen.Style = psClear;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Bitmap = QImage();
    canvas.Brush.Color = bottomRight;
    canvas.Polygon({{r.Right, r.Top},
                    {r.Right, r.Bottom},
                    {r.Left, r.Bottom},
                    {r.Left + width, r.Bottom - width},
                    {r.Right - width, r.Bottom - width},
                    {r.Right - width, r.Top + width}});
    canvas.Brush.Color = topLeft;
    canvas.Polygon({{r.Left, r.Bottom},
                    {r.Left, r.Top},
                    {r.Right, r.Top},
                    {r.Right - width, r.Top + width},
                    {r.Left + width, r.Top + width},
                    {r.Left + width, r.Bottom - width}});
    InflateRect(r, -width, -width);
  }
  canvas.Brush = oldBrush;
  canvas.Pen = oldPen;
}

void DrawShadowFrame(TCanvas& canvas, TRect& r, TColor frameColor, bool transparent, int frames, int shadowWidth,
                     TColor cornerColor, TColor shadowColor) {
  const TBrush old = canvas.Brush;
  canvas.Brush = TBrush{shadowColor, bsSolid, QImage()};
  // The shadow strips are s pixels wide on the right and bottom and start s pixels in from the top
  // and left, so the shadow looks offset. The two corners this leaves uncovered get cornerColor
  // unless transparent is set.
  const int s = shadowWidth;
  canvas.FillRect(Rect(r.Right - s, r.Top + s, r.Right, r.Bottom));
  canvas.FillRect(Rect(r.Left + s, r.Bottom - s, r.Right, r.Bottom));
  if (!transparent) {
    canvas.Brush.Color = cornerColor;
    canvas.FillRect(Rect(r.Right - s, r.Top, r.Right, r.Top + s));
    canvas.FillRect(Rect(r.Left, r.Bottom - s, r.Left + s, r.Bottom));
  }
  // r first loses the shadow strips. Then frames rings are drawn inward one pixel at a time, and r
  // ends inside the last ring.
  r = Rect(r.Left, r.Top, r.Right - s, r.Bottom - s);
  canvas.Brush.Color = frameColor;
  for (int i = 0; i < frames; ++i) {
    canvas.FrameRect(r);
    InflateRect(r, -1, -1);
  }
  canvas.Brush = old;
}

int StandardBorderWidth(TZCLBorderStyle style) {
  switch (style) {
    case lsNone:
      return 0;
    case lsSingle:
    case lsSingleRaised:
    case lsSingleLowered:
      return 1;
    default:
      return 2;
  }
}

// f adds the caller's edge flags to the first edge of most styles. The Ext and window-border
// styles also move one pair of r's sides by a pixel themselves.
void DrawStandardBorder(TCanvas& canvas, TRect& r, TZCLBorderStyle style, unsigned f) {
  const unsigned sa = BF_SOFT | BF_ADJUST;
  switch (style) {
    case lsNone:
      break;
    case lsSingle:
      canvas.DrawEdge(r, BDR_SUNKENOUTER, f | sa | BF_TOPLEFT);
      canvas.DrawEdge(r, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
      break;
    case lsLowered:
      canvas.DrawEdge(r, EDGE_SUNKEN, f | sa | BF_RECT);
      break;
    case lsRaised:
      canvas.DrawEdge(r, EDGE_RAISED, f | sa | BF_RECT);
      break;
    case lsRaisedspb:
      canvas.DrawEdge(r, BDR_RAISEDOUTER, f | sa | BF_RECT);
      canvas.DrawEdge(r, BDR_RAISEDINNER, BF_ADJUST | BF_BOTTOMRIGHT);
      break;
    case lsLoweredspb:
      canvas.DrawEdge(r, BDR_SUNKENOUTER, f | BF_ADJUST | BF_RECT);
      canvas.DrawEdge(r, BDR_SUNKENINNER, f | BF_ADJUST | BF_TOPLEFT);
      break;
    case lsRaisedExt:
      canvas.DrawEdge(r, BDR_RAISEDOUTER, f | sa | BF_RECT);
      canvas.DrawEdge(r, BDR_RAISEDINNER, BF_ADJUST | BF_BOTTOMRIGHT);
      ++r.Left;
      ++r.Top;
      break;
    case lsLoweredExt:
      canvas.DrawEdge(r, BDR_SUNKENOUTER, f | BF_ADJUST | BF_RECT);
      canvas.DrawEdge(r, BDR_SUNKENINNER, BF_ADJUST | BF_TOPLEFT);
      --r.Right;
      --r.Bottom;
      break;
    case lsFrameInset:
      canvas.DrawEdge(r, EDGE_ETCHED, f | BF_ADJUST | BF_RECT);
      break;
    case lsFrameOffset:
      canvas.DrawEdge(r, BDR_RAISEDINNER, f | BF_ADJUST | BF_RECT);
      canvas.DrawEdge(r, BDR_SUNKENOUTER, f | BF_ADJUST | BF_RECT);
      break;
    case lsWindowBorder:
      canvas.DrawEdge(r, BDR_RAISEDOUTER, f | BF_ADJUST | BF_BOTTOMRIGHT);
      ++r.Left;
      ++r.Top;
      canvas.DrawEdge(r, BDR_RAISEDINNER, f | BF_ADJUST | BF_RECT);
      break;
    case lsSingleRaised:
      canvas.DrawEdge(r, BDR_RAISEDINNER, f | BF_ADJUST | BF_RECT);
      break;
    case lsSingleLowered:
      canvas.DrawEdge(r, BDR_SUNKENOUTER, f | BF_ADJUST | BF_RECT);
      break;
    case lsDoubleRaised:
      canvas.DrawEdge(r, BDR_RAISEDINNER, f | BF_ADJUST | BF_RECT);
      canvas.DrawEdge(r, BDR_RAISEDINNER, f | BF_ADJUST | BF_RECT);
      break;
    case lsDoubleLowered:
      canvas.DrawEdge(r, BDR_SUNKENOUTER, f | BF_ADJUST | BF_RECT);
      canvas.DrawEdge(r, BDR_SUNKENOUTER, f | BF_ADJUST | BF_RECT);
      break;
  }
}

// Sizes outside 2..15 draw nothing. A downward arrow is size - 1 shrinking rows plus a tip pixel,
// about 2 x size - 1 pixels wide; an upward arrow grows by a row per step from its middle.
void DrawSmallArrow(TCanvas& canvas, int x, int y, int size, TColor color, bool downward, bool enabled) {
  if (size < 2 || size > 15) return;
  const TPen old = canvas.Pen;
  auto draw = [&](int ox, int oy, TColor c) {
    canvas.Pen = TPen{c, 1, psSolid};
    if (downward) {
      for (int k = 0; k <= size - 2; ++k) {
        canvas.MoveTo(ox + k, oy + k);
        canvas.LineTo(ox + 2 * size - k - 1, oy + k);
      }
      canvas.SetPixel(ox + size - 1, oy + size - 1, c);
    } else {
      const int m = ox + size / 2;
      for (int k = 0; k <= size - 1; ++k) {
        canvas.MoveTo(m - k, oy + k);
        canvas.LineTo(m + k + 1, oy + k);
      }
    }
  };
  // A disabled arrow is drawn twice: first a highlight copy one pixel down-right, then the grey
  // arrow over it.
  if (!enabled) draw(x + 1, y + 1, clHighlightText);
  draw(x, y, enabled ? color : clGrayText);
  canvas.Pen = old;
}

// Linear step from c1 to c2; for example, step 1 of 4 between channel values 0 and 200 gives 50.
// System colours are resolved to RGB first, and steps must not be 0.
TColor BlendColor(TColor c1, TColor c2, int step, int steps) {
  const TColor a = ColorToRGB(c1), b = ColorToRGB(c2);
  auto channel = [&](int ca, int cb) {
    return static_cast<int>(std::lround(static_cast<double>(step) * (cb - ca) / steps + ca));
  };
  return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
             channel(GetBValue(a), GetBValue(b)));
}

TRect AlignRect(TZCLAlignment alignment, const TRect& inner, const TRect& outer) {
  const int w = inner.Width(), h = inner.Height();
  const int W = outer.Width(), H = outer.Height();
  // The alignment value is read as a 3 x 3 grid: value % 3 picks left, centre or right, and value
  // / 3 picks top, middle or bottom. Example: value 4, inner 20x10, outer 100x50 at (0, 0) gives
  // offsets 40 and 20.
  const int column = static_cast<int>(alignment) % 3;
  const int row = static_cast<int>(alignment) / 3;
  const int dx = column == 0 ? 0 : column == 1 ? (W - w) / 2 : W - w;
  const int dy = row == 0 ? 0 : row == 1 ? (H - h) / 2 : H - h;
  return Bounds(outer.Left + dx, outer.Top + dy, w, h);
}

void BuildColorRange(TColor from, TColor to, int count, bool restart, std::vector<TColor>& table) {
  if (count <= 0) return;
  if (restart) table.clear();
  const TColor a = ColorToRGB(from), b = ColorToRGB(to);
  // A restart clears the table and writes count colours from from to to, both ends included.
  // Without a restart the first colour is skipped, because it equals the end of the previous run.
  // Example: count 3 from 0 to 200 gives 0, 100, 200, or 100, 200 when appending.
  for (int k = restart ? 0 : 1; k < count; ++k) {
    // The count == 1 case avoids dividing by count - 1 = 0 and gives the start colour.
    auto ch = [&](int ca, int cb) { return count == 1 ? ca : ca + MulDiv(k, cb - ca, count - 1); };
    table.push_back(
        RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)), ch(GetBValue(a), GetBValue(b))));
  }
}

void GradientFill(TCanvas& canvas, const TRect& r, TZCLGradientStyle style, const std::vector<TColor>& table,
                  unsigned flags, std::uint32_t clipOffset) {
  const int n = static_cast<int>(table.size());
  if (n == 0 || IsRectEmpty(r)) return;
  // Clipping and offscreen painting wrap a plain recursive call with flags 0 in a saved painter
  // state, so the clip added here is removed again on return.
  if (flags & (gfClip | gfOffscreen)) {
    QPainter& p = canvas.Painter();
    p.save();
    if (flags & gfClip) {
      TRect clip = r;
      // clipOffset packs a signed 16-bit x shift in its low half and a y shift in its high half.
      // For example, 0xFFFF0005 moves the clip 5 right and 1 up.
      OffsetRect(clip, static_cast<std::int16_t>(clipOffset & 0xFFFF), static_cast<std::int16_t>(clipOffset >> 16));
      p.setClipRect(ToQRect(clip), Qt::IntersectClip);
    }
    if (flags & gfOffscreen) {
      // Painted at the origin of a bitmap of the rectangle's size, then copied to its top-left.
      QImage off(r.Width(), r.Height(), QImage::Format_RGB32);
      off.fill(Qt::black);
      {
        TCanvas oc(&off);
        GradientFill(oc, Rect(0, 0, r.Width(), r.Height()), style, table, 0, 0);
      }
      p.drawImage(r.Left, r.Top, off);
    } else {
      GradientFill(canvas, r, style, table, 0, 0);
    }
    p.restore();
    return;
  }
  const TBrush oldBrush = canvas.Brush;
  const TPen oldPen = canvas.Pen;
  canvas.Brush = TBrush{clBlack, bsSolid, QImage()};
  canvas.Pen.Style = psClear;
  const int w = r.Width(), h = r.Height();
  const int cx = r.Left + w / 2, cy = r.Top + h / 2;
  // Horizontal draws n strips side by side across the width; with w 100 and n 4, strip 1 covers x
  // 25..50.
  if (style == gstHorizontal) {
    for (int i = 0; i < n; ++i) {
      canvas.Brush.Color = table[i];
      canvas.FillRect(Rect(r.Left + MulDiv(i, w, n), r.Top, r.Left + MulDiv(i + 1, w, n), r.Bottom));
    }
  } else {
    canvas.Painter().save();
    canvas.SetClipRect(r);
    // The other styles paint the largest shape, for the last table entry, first and each smaller
    // one over it, so the first colour ends on top at the centre or corner. Painting is clipped to
    // r because the ellipse and the diagonals reach beyond it.
    for (int i = n - 1; i >= 0; --i) {
      canvas.Brush.Color = table[i];
      const int sw = MulDiv(i + 1, w, n), sh = MulDiv(i + 1, h, n);
      switch (style) {
        case gstVertical:
          canvas.FillRect(Rect(r.Left, r.Top + MulDiv(i, h, n), r.Right, r.Top + MulDiv(i + 1, h, n)));
          break;
        case gstSquare:
          canvas.FillRect(Rect(cx - sw / 2, cy - sh / 2, cx + sw / 2 + 2, cy + sh / 2 + 2));
          break;
        case gstElliptic: {
          // Dividing by 1.4 makes the outermost ellipse's half-axes about 0.71 of the full width
          // and height, so it still covers the rectangle's corners.
          const int ax = static_cast<int>(std::lround(sw / 1.4)), ay = static_cast<int>(std::lround(sh / 1.4));
          canvas.Ellipse(Rect(cx - ax, cy - ay, cx + ax, cy + ay));
          break;
        }
        case gstTopLeft:
          canvas.FillRect(Rect(r.Left, r.Top, r.Left + sw, r.Top + sh));
          break;
        case gstTopRight:
          canvas.FillRect(Rect(r.Right - sw, r.Top, r.Right, r.Top + sh));
          break;
        case gstBottomLeft:
          canvas.FillRect(Rect(r.Left, r.Bottom - sh, r.Left + sw, r.Bottom));
          break;
        case gstBottomRight:
          canvas.FillRect(Rect(r.Right - sw, r.Bottom - sh, r.Right, r.Bottom));
          break;
        case gstTopLeftDiagonal:
          // Each triangle's legs are twice the step size, so the hypotenuse of the largest one
          // passes through the far corner of r.
          canvas.Polygon({{r.Left, r.Top}, {r.Left + 2 * sw, r.Top}, {r.Left, r.Top + 2 * sh}});
          break;
        case gstTopRightDiagonal:
          canvas.Polygon({{r.Right, r.Top}, {r.Right - 2 * sw, r.Top}, {r.Right, r.Top + 2 * sh}});
          break;
        default:
          break;
      }
    }
    canvas.Painter().restore();
  }
  canvas.Brush = oldBrush;
  canvas.Pen = oldPen;
}

bool HasHotLook(TZCLUserButtonStyle style) {
  switch (style) {
    case ubsDelphi:
    case ubsDelphiFlat:
    case ubsFlat:
    case ubsNavigator:
    case ubsExplorer:
    case ubsExplorerColored:
    case ubsOffice:
    case ubsOfficeTransp:
      return true;
    default:
      return false;
  }
}

bool IsFlatStyle(TZCLUserButtonStyle style) {
  // Relies on the enum order: every style from ubsDelphiFlat through ubsExplorerColored, and every
  // style from ubsOffice on, counts as flat.
  return (style >= ubsDelphiFlat && style <= ubsExplorerColored) || style >= ubsOffice;
}

int ContentInset(TZCLUserButtonStyle style) {
  switch (style) {
    case ubsWin31:
      return 3;
    case ubsWin40:
    case ubsDelphi:
    case ubsDelphiFlat:
    case ubsNavigator:
    case ubsIntegrated:
    case ubsWin40Ext:
      return 2;
    default:
      return 1;
  }
}

namespace {

// bstDown, the latched state, counts as pressed here, along with pushed, dropped and
// disabled-down.
bool IsPressedState(int state) {
  return state == bstPushed || state == bstDropped || state == bstDisabledDown || state == bstDown;
}

bool IsExplorer(TZCLUserButtonStyle style) { return style == ubsExplorer || style == ubsExplorerColored; }

void Fill(TCanvas& canvas, const TRect& r, TColor color) {
  const TBrush old = canvas.Brush;
  canvas.Brush = TBrush{color, bsSolid, QImage()};
  canvas.FillRect(r);
  canvas.Brush = old;
}

void Frame(TCanvas& canvas, const TRect& r, TColor color) {
  const TBrush old = canvas.Brush;
  canvas.Brush = TBrush{color, bsSolid, QImage()};
  canvas.FrameRect(r);
  canvas.Brush = old;
}

void FocusRect(TCanvas& canvas, const TRect& r) { canvas.DrawFocusRect(r); }

}  // namespace

// Draws the non-themed, non-Office looks in three layers: the face fill, then the optional default
// or focus outline, then the style's edges. r comes back as the content area.
void DrawClassicButtonFrame(TCanvas& canvas, bool hot, TRect& r, TColor color, unsigned flags, int state,
                            TZCLUserButtonStyle style) {
  const bool pressed = IsPressedState(state);
  const bool focused = flags & bfFocused;
  // A latched button is filled with the application's checkered pattern, or with plain colour when
  // a flat style is hot. Explorer styles leave the background unpainted in every state.
  if (state == bstDown) {
    if (!IsExplorer(style)) {
      if (IsFlatStyle(style) && hot)
        Fill(canvas, r, color);
      else {
        const TBrush old = canvas.Brush;
        canvas.Brush.Bitmap = ZCLApplication().GetPatternBitmap(color);  // the latched face's checkered brush
        canvas.FillRect(r);
        canvas.Brush = old;
      }
    }
  } else if (!IsExplorer(style)) {
    Fill(canvas, r, color);
  }
  // An unpressed focused or default button gets a window-frame outline, and everything after it
  // moves one pixel in. With bfWin31Corners, ubsWin31 also rounds that outline's corners.
  if (!pressed && (focused || (flags & bfDefault))) {
    Frame(canvas, r, clWindowFrame);
    if (style == ubsWin31 && (flags & bfWin31Corners)) {
      canvas.SetPixel(r.Left, r.Top, clBtnFace);
      canvas.SetPixel(r.Right - 1, r.Top, clBtnFace);
      canvas.SetPixel(r.Left, r.Bottom - 1, clBtnFace);
      canvas.SetPixel(r.Right - 1, r.Bottom - 1, clBtnFace);
    }
    InflateRect(r, -1, -1);
  }
  // outer keeps the rectangle inside the outline, and the edges are drawn on the copy e. So the
  // focus and content rectangles are measured from outer, not from wherever the edges left e.
  const TRect outer = r;
  TRect e = r;
  switch (style) {
    case ubsWin31:
      canvas.DrawEdge(e, BDR_SUNKENOUTER, 0x1003);
      canvas.DrawEdge(e, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
      // The old look has round corners: the edges' corner pixels go back to the face colour.
      canvas.SetPixel(e.Left, e.Top, clBtnFace);
      canvas.SetPixel(e.Right - 1, e.Top, clBtnFace);
      canvas.SetPixel(e.Left, e.Bottom - 1, clBtnFace);
      canvas.SetPixel(e.Right - 1, e.Bottom - 1, clBtnFace);
      InflateRect(e, -1, -1);
      if (pressed)
        canvas.DrawEdge(e, BDR_SUNKENINNER, BF_TOPLEFT);
      else {
        canvas.DrawEdge(e, BDR_RAISEDINNER, 0x200F);
        canvas.DrawEdge(e, BDR_RAISEDINNER, 0x200F);
      }
      break;
    case ubsWin40:
      if (flags & bfSpaced) {
        if (!pressed)
          DrawStandardBorder(canvas, e, lsRaisedspb, BF_RECT);
        else if (flags & bfSunkenPressed)
          canvas.DrawEdge(e, EDGE_SUNKEN, BF_RECT);
        else
          DrawStandardBorder(canvas, e, lsLowered);
      } else if (pressed) {
        Frame(canvas, e, clBlack);
        InflateRect(e, -1, -1);
        Frame(canvas, e, clGray);
      } else if (focused) {
        canvas.DrawEdge(e, BDR_RAISEDOUTER, 0x300F);
        canvas.DrawEdge(e, BDR_RAISEDINNER, 0x200C);
      } else {
        DrawStandardBorder(canvas, e, lsRaisedspb);
      }
      break;
    case ubsDelphi:
      Frame(canvas, e, clBlack);
      InflateRect(e, -1, -1);
      if (pressed) {
        Fill(canvas, Rect(e.Left, e.Top, e.Right, e.Top + 1), clGray);
        Fill(canvas, Rect(e.Left, e.Top, e.Left + 1, e.Bottom), clGray);
      } else {
        canvas.DrawEdge(e, BDR_RAISEDINNER, 0x200F);
      }
      break;
    case ubsIntegrated:
    case ubsCombo:
      if (pressed) {
        Frame(canvas, e, clGray);
      } else {
        Frame(canvas, e, clBlack);
        InflateRect(e, -1, -1);
        Fill(canvas, Rect(e.Left, e.Top, e.Right, e.Top + 1), clBtnFace);
        Fill(canvas, Rect(e.Left, e.Top, e.Left + 1, e.Bottom), clBtnFace);
        Frame(canvas, Rect(e.Left + 1, e.Top + 1, e.Right, e.Bottom), clWhite);
        Fill(canvas, Rect(e.Right - 1, e.Top + 1, e.Right, e.Bottom), clGray);
        Fill(canvas, Rect(e.Left + 1, e.Bottom - 1, e.Right, e.Bottom), clGray);
      }
      break;
    case ubsWin40Ext:
      if (pressed)
        canvas.DrawEdge(e, EDGE_SUNKEN, BF_RECT);
      else if (hot)
        DrawStandardBorder(canvas, e, lsRaisedspb);
      else
        canvas.DrawEdge(e, BDR_RAISEDINNER, 0x200F);
      break;
    default:  // the flat styles
      if ((style == ubsNavigator || style == ubsDelphiFlat) && (pressed || hot)) {
        const TPen old = canvas.Pen;
        canvas.Brush.Style = bsClear;
        canvas.Rectangle(e);
        canvas.Brush.Style = bsSolid;
        canvas.Pen = old;
        InflateRect(e, -1, -1);
      }
      if (pressed)
        canvas.DrawEdge(e, BDR_SUNKENOUTER, 0x200F);
      else if (!hot) {
        if (!IsExplorer(style)) Fill(canvas, e, color);
      } else {
        canvas.DrawEdge(e, BDR_RAISEDINNER, 0x200F);
      }
      break;
  }
  if (focused) {
    TRect f = outer;
    // The focus rectangle sits 3 pixels inside outer, or 4 when pressed, so it follows the shifted
    // face.
    const int inset = pressed ? 4 : 3;
    InflateRect(f, -inset, -inset);
    FocusRect(canvas, f);
  }
  r = outer;
  // The content area ends 3 pixels inside outer, or 4 for ubsWin31. It moves one pixel down-right
  // while pressed, so glyph and text look pushed in.
  const int content = style == ubsWin31 ? 4 : 3;
  InflateRect(r, -content, -content);
  if (pressed) OffsetRect(r, 1, 1);
}

int ButtonThemeState(bool hot, unsigned flags, int state, TZCLUserButtonStyle style) {
  // Maps the button state to a theme state number. Hot or bfHotLook gives the hot state, pressed
  // overrides it, and disabled overrides everything. Example: ubsCombo, hot and not pressed gives
  // 2; the same button disabled gives 4.
  const bool hotLook = hot || (flags & bfHotLook);
  const bool pressed = IsPressedState(state);
  const bool disabled = state == bstDisabled || state == bstDisabledDown;
  int result = 1;
  switch (style) {
    case ubsWin31:
    case ubsWin40:
    case ubsDelphi:
    case ubsIntegrated:
    case ubsWin40Ext:
      result = hotLook ? 2 : (flags & bfDefault) ? 5 : 1;
      if (pressed) result = 3;
      break;
    case ubsCombo:
      result = hotLook ? 2 : 1;
      if (pressed) result = 3;
      break;
    default:
      // Flat styles tell a latched button apart: bstDown gives 6 when hot and 5 otherwise, and
      // only the other pressed states give 3.
      result = hotLook ? (state == bstDown ? 6 : 2) : (state == bstDown ? 5 : 1);
      if (state == bstPushed || state == bstDropped || state == bstDisabledDown) result = 3;
      break;
  }
  if (disabled) result = 4;
  return result;
}

void DrawButtonFrame(TCanvas& canvas, bool hot, TColor color, unsigned flags, int state, TZCLUserButtonStyle style,
                     TRect& r) {
  // With a zero theme handle the themed path below is never taken.
  DrawButtonFrame(canvas, hot, 0, color, flags, state, style, r);
}

namespace {

// The frame's content lies 3 pixels inside; a focused button shows its focus rectangle there.
void ShrinkToContentWithFocus(TCanvas& canvas, unsigned flags, TRect& r) {
  InflateRect(r, -3, -3);
  if (flags & bfFocused) {
    canvas.Font.Color = clBlack;
    canvas.DrawFocusRect(r);
  }
}

}  // namespace

// Chooses one of three looks: the theme engine, the Office styles, or DrawClassicButtonFrame. Each
// of them leaves r as the content rectangle.
void DrawButtonFrame(TCanvas& canvas, bool hot, HTHEME theme, TColor color, unsigned flags, int state,
                     TZCLUserButtonStyle style, TRect& r) {
  TThemeEngine* engine = GetThemeEngine();
  // The themed path needs bfVisualStyles, a theme handle and a theme engine; without all three,
  // the Office or classic drawing runs.
  if ((flags & bfVisualStyles) && theme && engine) {
    int part = 1;
    const bool toolStyle =
        (style >= ubsDelphiFlat && style <= ubsExplorerColored) || style == ubsOffice || style == ubsOfficeTransp;
    // Tool-like styles that are split into a main part and a drop-down part use theme parts 3 and
    // 4; everything else uses part 1.
    if (toolStyle && (flags & bfSplitMain)) part = (flags & bfSplitPart) ? 4 : 3;
    const int themeState = ButtonThemeState(hot, flags, state, style);
    switch (style) {
      case ubsWin31:
      case ubsWin40:
      case ubsDelphi:
      case ubsIntegrated:
      case ubsWin40Ext:
        // The classic push-button styles draw their theme background one pixel larger on every
        // side. r then shrinks to the content, 3 pixels in from that larger rectangle.
        InflateRect(r, 1, 1);
        break;
      default:
        break;
    }
    engine->DrawThemeBackground(theme, canvas, part, themeState, r);
    ShrinkToContentWithFocus(canvas, flags, r);
    return;
  }
  if (style == ubsOffice || style == ubsOfficeTransp) {
    const bool pressed = IsPressedState(state);
    TColor fill = color;
    // When hot, a latched button gets a stronger fill. A pressed button that is not hot gets a
    // light fill, and otherwise the face colour stays.
    if (hot || (flags & bfHotLook))
      fill = state == bstDown ? 0xE0A88D : 0xEFD3C6;
    else if (pressed)
      fill = 0xF7DFD6;
    const TBrush oldBrush = canvas.Brush;
    const TPen oldPen = canvas.Pen;
    // The colours are compared by value. A hot or pressed fill gets a bordered rectangle, an idle
    // ubsOffice button a plain fill, and an idle ubsOfficeTransp button nothing. A face colour
    // equal to the chosen fill draws like the idle state.
    if (fill != color) {
      canvas.Brush = TBrush{fill, bsSolid, QImage()};
      canvas.Pen = TPen{0xC66931, 1, psSolid};
      canvas.Rectangle(r);
    } else if (style == ubsOffice) {
      canvas.Brush = TBrush{color, bsSolid, QImage()};
      canvas.FillRect(r);
    }
    canvas.Brush = oldBrush;
    canvas.Pen = oldPen;
    ShrinkToContentWithFocus(canvas, flags, r);
    if (pressed) OffsetRect(r, 1, 1);
    return;
  }
  DrawClassicButtonFrame(canvas, hot, r, color, flags, state, style);
}

QImage MakeGrayGlyph(const QImage& source) {
  QImage result = source.convertToFormat(QImage::Format_RGB32);
  if (result.isNull()) return result;
  // The top-left pixel is taken as the background, and every pixel of exactly that colour is left
  // untouched and kept out of the mean.
  const QRgb background = result.pixel(0, 0);
  const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
  const QRgb light = ToQColor(clBtnHighlight).rgb(), shadow = ToQColor(clBtnShadow).rgb();
  // The mean of R + G + B over the picture's pixels sets the thresholds of all of them.
  long long total = 0, count = 0;
  for (int y = 0; y < result.height(); ++y)
    for (int x = 0; x < result.width(); ++x) {
      const QRgb p = result.pixel(x, y);
      if (p == background) continue;
      total += qRed(p) + qGreen(p) + qBlue(p);
      ++count;
    }
  // A picture with only background pixels has no mean and comes back converted but otherwise
  // unchanged.
  if (count == 0) return result;
  // c shifts the thresholds by the mean brightness less 200. A mean R + G + B of 300 gives c =
  // 100, so sums above 650 become white, above 350 light, above 150 shadow, and the rest black.
  const int c = -static_cast<int>(std::lround(200 - static_cast<double>(total) / count));
  for (int y = 0; y < result.height(); ++y) {
    for (int x = 0; x < result.width(); ++x) {
      const QRgb p = result.pixel(x, y);
      if (p == background) continue;
      const int sum = qRed(p) + qGreen(p) + qBlue(p);
      QRgb v = black;
      if (sum > c + 550)
        v = white;
      else if (sum > c + 250)
        v = light;
      else if (sum > c + 50)
        v = shadow;
      result.setPixel(x, y, v);
    }
  }
  return result;
}

QImage MakeDisabledGlyph(const QImage& source, TColor transparent) {
  // The result starts filled with the transparent colour, so the area outside the picture's two
  // shifted copies keeps that colour.
  QImage target(source.size(), QImage::Format_RGB32);
  target.fill(ToQColor(transparent));
  QImage mask = MonochromeMask(source, transparent);
  PatBlt(mask, Rect(0, 0, mask.width(), mask.height()), DSTINVERT);
  // The picture is white in the mask now: there the brush is painted, elsewhere the target stays.
  BitBlt(target, 1, 1, source.width(), source.height(), mask, 0, 0, 0x00E20746, clBtnHighlight);
  // The shadow copy at (0, 0) is drawn over the highlight copy at (1, 1), so the highlight shows
  // only along the lower-right edges.
  BitBlt(target, 0, 0, source.width(), source.height(), mask, 0, 0, 0x00E20746, clBtnShadow);
  return target;
}

QImage StockGlyph(TZCLGlyphKind kind) {
  if (kind == gkCustom) return QImage();
  // Stock glyphs are 13x14 on a fuchsia background; gkCustom has no stock picture and gives a null
  // image.
  QImage image(13, 14, QImage::Format_RGB32);
  image.fill(ToQColor(clFuchsia));
  QPainter p(&image);
  const QColor ink(Qt::black);
  switch (kind) {
    case gkEllipsis:
      for (int i = 0; i < 3; ++i) p.fillRect(QRect(2 + 4 * i, 9, 2, 2), ink);
      break;
    case gkFile:
      p.setPen(ink);
      p.setBrush(Qt::white);
      p.drawRect(2, 1, 8, 11);
      p.drawLine(4, 4, 8, 4);
      p.drawLine(4, 6, 8, 6);
      p.drawLine(4, 8, 8, 8);
      break;
    case gkFolder:
      p.setPen(ink);
      p.setBrush(QColor(0xFF, 0xFF, 0x80));
      p.drawRect(1, 4, 11, 7);
      p.drawRect(1, 2, 4, 2);
      break;
    case gkCalculator:
      p.setPen(ink);
      p.setBrush(Qt::white);
      p.drawRect(2, 1, 8, 11);
      for (int y = 5; y <= 9; y += 2)
        for (int x = 4; x <= 8; x += 2) p.fillRect(QRect(x, y, 1, 1), ink);
      p.fillRect(QRect(4, 3, 5, 1), ink);
      break;
    case gkCalender:
      p.setPen(ink);
      p.setBrush(Qt::white);
      p.drawRect(1, 2, 10, 10);
      p.fillRect(QRect(2, 3, 9, 2), QColor(0x80, 0, 0));
      for (int y = 6; y <= 10; y += 2)
        for (int x = 3; x <= 9; x += 2) p.fillRect(QRect(x, y, 1, 1), ink);
      break;
    case gkSearch:
      p.setPen(QPen(ink, 1));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(1, 1, 7, 7);
      p.drawLine(7, 7, 11, 11);
      p.drawLine(8, 7, 11, 10);
      break;
    case gkColor:
      p.fillRect(QRect(1, 1, 5, 5), Qt::red);
      p.fillRect(QRect(7, 1, 5, 5), Qt::green);
      p.fillRect(QRect(1, 7, 5, 5), Qt::blue);
      p.fillRect(QRect(7, 7, 5, 5), Qt::yellow);
      break;
    case gkFont: {
      QFont f = p.font();
      f.setPixelSize(12);
      f.setBold(true);
      p.setFont(f);
      p.setPen(ink);
      p.drawText(QRect(0, 0, 13, 14), Qt::AlignCenter, QStringLiteral("A"));
      break;
    }
    default:
      break;
  }
  return image;
}

// ---------------------------------------------------------------- bitmaps, fonts, button base

void MakeMaskPair(const QImage& source, TColor transparent, QImage& image, QImage& mask) {
  // image becomes ARGB, with every pixel of the key colour made fully transparent; alpha is
  // ignored when matching. mask, the same size as source, is white at those pixels and black
  // elsewhere.
  image = source.convertToFormat(QImage::Format_ARGB32);
  mask = QImage(source.size(), QImage::Format_RGB32);
  const QRgb key = ToQColor(ColorToRGB(transparent)).rgb() & 0xFFFFFF;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    auto* m = reinterpret_cast<QRgb*>(mask.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const bool see = (line[x] & 0xFFFFFF) == key;
      if (see) line[x] = 0;
      m[x] = see ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
  }
}

TRect DrawBitmapRect(TCanvas& canvas, const TRect& target, const QImage& bitmap, unsigned flags, TColor color,
                     const QImage& mask) {
  // A null bitmap or an empty target draws nothing and returns target.
  if (bitmap.isNull() || IsRectEmpty(target)) return target;
  QImage image = bitmap;
  if (flags & bdfMasked) {
    // Black mask pixels show the image, white ones the target.
    image = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QImage m = mask.isNull() ? QImage() : mask.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height() && !m.isNull() && y < m.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      const auto* ml = reinterpret_cast<const QRgb*>(m.constScanLine(y));
      for (int x = 0; x < image.width() && x < m.width(); ++x)
        if (qGray(ml[x]) > 127) line[x] = 0;
    }
  } else if (flags & (bdfTransparent | bdfColorMask)) {
    // bdfTransparent takes the key colour from the bitmap's bottom-left pixel, while bdfColorMask
    // uses the given colour.
    const TColor key = (flags & bdfTransparent) ? FromQColor(bitmap.pixelColor(0, bitmap.height() - 1)) : color;
    QImage ignored;
    MakeMaskPair(bitmap, key, image, ignored);
  }
  const int w = image.width(), h = image.height();
  TRect placed = Bounds(target.Left, target.Top, w, h);
  QPainter& p = canvas.Painter();
  p.save();
  if (flags & bdfClip) p.setClipRect(ToQRect(target), Qt::IntersectClip);
  // Stretching fills target, or keeps the aspect ratio. With both aspect flags the bitmap is
  // fitted inside target; with one flag, that side of target is kept and the other is scaled.
  // Example: a 32x16 bitmap with bdfAspectFromHeight into a target 40 high gets width 80.
  if (flags & bdfStretch) {
    placed = target;
    const bool fromHeight = flags & bdfAspectFromHeight, fromWidth = flags & bdfAspectFromWidth;
    if (fromHeight && fromWidth) {
      placed = FitRect(w, h, target);
    } else if (fromHeight) {
      placed.Right = placed.Left + MulDiv(w, target.Height(), std::max(1, h));
    } else if (fromWidth) {
      placed.Bottom = placed.Top + MulDiv(h, target.Width(), std::max(1, w));
    }
    p.drawImage(ToQRect(placed), image);
  } else if (flags & bdfTile) {
    p.setClipRect(ToQRect(target), Qt::IntersectClip);
    // Tiling draws one column and one row beyond what fits, and the clip cuts off the overhang;
    // the returned rectangle is the whole target.
    const int columns = target.Width() / w + 1, rows = target.Height() / h + 1;
    for (int row = 0; row <= rows; ++row)
      for (int column = 0; column <= columns; ++column)
        p.drawImage(target.Left + column * w, target.Top + row * h, image);
    placed = target;
  } else {
    if (flags & bdfCenter)
      placed = Bounds(target.Left + (target.Width() - w) / 2, target.Top + (target.Height() - h) / 2, w, h);
    p.drawImage(placed.Left, placed.Top, image);
  }
  p.restore();
  // Returns where the bitmap landed, or target when that came out empty.
  return IsRectEmpty(placed) ? target : placed;
}

TRect DrawBitmapClipped(TCanvas& canvas, const TRect& target, const QImage& bitmap, unsigned flags, TColor color,
                        std::uint32_t clipOffset, const QImage& mask) {
  QPainter& p = canvas.Painter();
  p.save();
  if (flags & bdfClip) {
    TRect clip = target;
    // Uses the same packed offset as GradientFill: a signed 16-bit x in the low half and y in the
    // high half.
    OffsetRect(clip, static_cast<std::int16_t>(clipOffset & 0xFFFF), static_cast<std::int16_t>(clipOffset >> 16));
    p.setClipRect(ToQRect(clip), Qt::IntersectClip);
  }
  // bdfClip is masked off, so DrawBitmapRect does not clip again to the unshifted target.
  const TRect placed = DrawBitmapRect(canvas, target, bitmap, flags & ~bdfClip, color, mask);
  p.restore();
  return placed;
}

TRect DrawBitmapSimple(TCanvas& canvas, const TRect& target, const QImage& bitmap) {
  return DrawBitmapRect(canvas, target, bitmap, 0, clNone);
}

// The pointer stays valid only while text lives unchanged.
const char* StrOrNil(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

QString CopyText(const QString& text, int start, int count) {
  // start is 1-based, so CopyText("abcdef", 2, 3) gives "bcd". A start below 1 or past the end, or
  // a non-positive count, gives an empty string; a count past the end is cut short by mid.
  if (start < 1 || count <= 0 || start > text.size()) return QString();
  return text.mid(start - 1, count);
}

QString InsertText(const QString& text, const QString& inserted, int position) {
  QString out = text;
  // position is 1-based and clamped: 1 or less inserts at the front, and anything beyond size + 1
  // appends.
  out.insert(std::clamp(position - 1, 0, static_cast<int>(text.size())), inserted);
  return out;
}

void FillBitmapRect(QImage& bitmap, const TRect& r, TColor color) {
  // Replaces bitmap with a new image of r's size, with negative sizes taken as 0, filled with the
  // colour resolved to RGB.
  bitmap = QImage(std::max(0, r.Width()), std::max(0, r.Height()), QImage::Format_RGB32);
  bitmap.fill(ToQColor(ColorToRGB(color)));
}

// Measuring "Wq" includes a tall capital and a descender, so the height covers a full line of
// glyphs.
int FontHeight(const QFont& font) { return QFontMetrics(font).boundingRect(QStringLiteral("Wq")).height(); }

bool IsTrueTypeFont(const TCanvas& canvas) {
  const QFontInfo info(canvas.Font.Font);
  // Returns true when the font resolves to a named family and is not asked to prefer bitmap fonts.
  return !info.family().isEmpty() && canvas.Font.Font.styleStrategy() != QFont::PreferBitmap;
}

bool ReadButtonStyle(const QString& name, TZCLUserButtonStyle& style, bool& visualStyles) {
  // Three names are aliases for a style, and only they set visualStyles. Other names match by
  // their index in kNames, and an unknown name returns false with both outputs untouched.
  if (name == QLatin1String("ubsWinXP"))
    style = ubsWin40;
  else if (name == QLatin1String("ubsWinXPCombo"))
    style = ubsCombo;
  else if (name == QLatin1String("ubsWinXPTool"))
    style = ubsExplorer;
  else {
    static const char* const kNames[] = {
        "ubsWin31",         "ubsWin40",     "ubsDelphi",       "ubsDelphiFlat",      "ubsFlat",
        "ubsFlatUnColored", "ubsNavigator", "ubsExplorer",     "ubsExplorerColored", "ubsIntegrated",
        "ubsCombo",         "ubsOffice",    "ubsOfficeTransp", "ubsWin40Ext"};
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
      if (name == QLatin1String(kNames[i])) {
        style = static_cast<TZCLUserButtonStyle>(i);
        return true;
      }
    return false;
  }
  visualStyles = true;
  return true;
}

QImage LoadButtonGlyph(int cell) {
  // Cells outside 1..gkFont give a null image; the rest go to StockGlyph by their number.
  if (cell < 1 || cell > gkFont) return QImage();
  return StockGlyph(static_cast<TZCLGlyphKind>(cell));
}

}  // namespace zyn
