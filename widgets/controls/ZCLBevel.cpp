/*
 * Computes and paints the frame of a bevel panel in one of four modes. Every setter clamps or
 * compares its value, stores it and calls Changed. Changed first recomputes the cached left/top
 * extent and right/bottom extent through Recalculate, then notifies through the base object.
 * ClientRectOf insets a rectangle by those cached extents, while PaintBevel draws the mode's frame
 * from the outside in and returns what is left inside it. The setters keep the inner and outer
 * shadow styles paired, and the extent and painting code relies on that pairing.
 */
#include "widgets/controls/ZCLBevel.h"

#include <algorithm>

namespace zyn {
namespace {

// Frame styles take one pixel more than their bevel width in the extent sums of Recalculate.
bool IsFrame(TZCLBevelStyle s) { return s == bvFrameLowered || s == bvFrameRaised; }

// Indexed directly by the enum value, so e must be one of the eight TZCLEdgeStyle values; the
// result is the edge argument passed to DrawEdge.
unsigned EdgeOf(TZCLEdgeStyle e) {
  static const unsigned edges[] = {4, 1, 8, 2, 9, 6, 5, 10};
  return edges[e];
}

// Translates the fs side bits into the BF_ flags that DrawEdge takes; an empty set gives zero
// flags.
unsigned SideFlags(TZCLFrameSides sides) {
  unsigned f = 0;
  if (sides & fsLeft) f |= BF_LEFT;
  if (sides & fsTop) f |= BF_TOP;
  if (sides & fsRight) f |= BF_RIGHT;
  if (sides & fsBottom) f |= BF_BOTTOM;
  return f;
}

}  // namespace

// Computes the extents from the member defaults: bmCustom with both styles bvNone gives
// fBorderWidth + fBorderInnerWidth, which is 0 by default.
TZCLBevel::TZCLBevel() { Recalculate(); }

// Recalculate must run first so that anyone notified already reads the new extents.
void TZCLBevel::Changed() {
  Recalculate();
  TZCLObject::Changed();
}

void TZCLBevel::Recalculate() {
  switch (fMode) {
    case bmCustom:
      // A shadow frame's left and top extent is only the inner width plus the inner border; e.g.
      // inner width 2, outer width 3 and inner border 1 give 3 here and 6 for fExtentRight below.
      if (fStyleInner == bvShadow) {
        fExtent = fWidthInner + fBorderInnerWidth;
      } else {
        fExtent = fBorderWidth + fBorderInnerWidth;
        if (fStyleInner != bvNone || fStyleOuter != bvNone) {
          // Example: outer bvFrameRaised width 2, inner bvNone, border width 3 and inner border 1
          // give 3 + 1 + 2 + 1 = 7.
          if (fStyleOuter != bvNone) fExtent += fWidthOuter + (IsFrame(fStyleOuter) ? 1 : 0);
          if (fStyleInner != bvNone) fExtent += fWidthInner + (IsFrame(fStyleInner) ? 1 : 0);
        }
      }
      break;
    case bmStandard:
      fExtent = StandardBorderWidth(fStandardStyle) + fBorderInnerWidth;
      break;
    case bmEdge:
      fExtent = (fBorderSides ? 2 : 0) + fBorderInnerWidth;
      break;
    case bmWindows:
      // With the window border the frame takes nothing from the client area, and PaintBevel then
      // draws nothing because the extent is 0.
      fExtent = fUseWindowBorder ? 0 : fBorderInnerWidth + 2;
      break;
  }
  fExtentRight = fExtent;
  // Only the custom shadow frame differs on the right and bottom; every other case uses the same
  // extent on all four sides.
  if (fMode == bmCustom && fStyleOuter == bvShadow) fExtentRight = fWidthInner + fWidthOuter + fBorderInnerWidth;
}

void TZCLBevel::SetStyleInner(TZCLBevelStyle value) {
  if (value == fStyleInner) return;
  const TZCLBevelStyle old = fStyleInner;
  fStyleInner = value;
  // Switching to the shadow pulls the other style along, and leaving it sets the other to bvNone,
  // so the setters keep both styles bvShadow or neither.
  if (value == bvShadow)
    fStyleOuter = bvShadow;
  else if (old == bvShadow)
    fStyleOuter = bvNone;
  Changed();
}

void TZCLBevel::SetStyleOuter(TZCLBevelStyle value) {
  if (value == fStyleOuter) return;
  const TZCLBevelStyle old = fStyleOuter;
  fStyleOuter = value;
  if (value == bvShadow)
    fStyleInner = bvShadow;
  else if (old == bvShadow)
    fStyleInner = bvNone;
  Changed();
}

void TZCLBevel::SetWidthInner(int value) {
  // The clamp runs before the equality test, so setting 60 on a width that is already 50 changes
  // nothing.
  value = std::clamp(value, 0, 50);
  if (value == fWidthInner) return;
  fWidthInner = value;
  Changed();
}

void TZCLBevel::SetWidthOuter(int value) {
  value = std::clamp(value, 0, 50);
  if (value == fWidthOuter) return;
  fWidthOuter = value;
  Changed();
}

void TZCLBevel::SetColor(int index, TColor value) {
  // Indices outside 0..2 are ignored without notice.
  if (index < 0 || index > 2 || fColors[index] == value) return;
  fColors[index] = value;
  Changed();
}

void TZCLBevel::SetBorderSides(TZCLFrameSides value) {
  if (value == fBorderSides) return;
  fBorderSides = value;
  Changed();
}

void TZCLBevel::SetBorderWidth(int value) {
  value = std::clamp(value, 0, 255);
  if (value == fBorderWidth) return;
  fBorderWidth = value;
  Changed();
}

void TZCLBevel::SetBorderInnerWidth(int value) {
  value = std::clamp(value, 0, 255);
  if (value == fBorderInnerWidth) return;
  fBorderInnerWidth = value;
  Changed();
}

void TZCLBevel::SetEdgeStyle(TZCLEdgeStyle value) {
  if (value == fEdgeStyle) return;
  fEdgeStyle = value;
  Changed();
}

void TZCLBevel::SetMode(TZCLBevelMode value) {
  if (value == fMode) return;
  fMode = value;
  Changed();
}

void TZCLBevel::SetStandardStyle(TZCLBorderStyle value) {
  if (value == fStandardStyle) return;
  fStandardStyle = value;
  // The standard style only counts towards the extent in bmStandard, so in the other modes the
  // extents are recomputed without notifying anyone.
  if (fMode == bmStandard)
    Changed();
  else
    Recalculate();
}

void TZCLBevel::SetUseWindowBorder(bool value) {
  if (value == fUseWindowBorder) return;
  fUseWindowBorder = value;
  Changed();
}

QString TZCLBevel::GetDescription() const {
  static const char* names[] = {"Custom style", "Standard style", "Edged style", "Windows style"};
  // names follows the order of TZCLBevelMode, so fMode must be a valid mode.
  return QStringLiteral("{%1}").arg(QString::fromLatin1(names[fMode]));
}

TRect TZCLBevel::ClientRectOf(const TRect& r) const {
  // These are the same insets that Recalculate stores in fExtent and fExtentRight for the shadow
  // case.
  if (fMode == bmCustom && fStyleInner == bvShadow) {
    const int lt = fWidthInner + fBorderInnerWidth;
    const int rb = fWidthInner + fWidthOuter + fBorderInnerWidth;
    return Rect(r.Left + lt, r.Top + lt, r.Right - rb, r.Bottom - rb);
  }
  return Rect(r.Left + fExtent, r.Top + fExtent, r.Right - fExtentRight, r.Bottom - fExtentRight);
}

void TZCLBevel::PaintBorder(TCanvas& canvas, TRect& r, int width, bool transparent) const {
  // A transparent border only shrinks r by width on each side and leaves the pixels beneath
  // untouched.
  if (transparent) {
    InflateRect(r, -width, -width);
    return;
  }
  const TBrush old = canvas.Brush;
  canvas.Brush = TBrush{fColors[0], bsSolid, QImage()};
  // Draws width nested one-pixel frames in the border colour, shrinking r after each one; width 0
  // draws nothing and leaves r as it was.
  for (int i = 0; i < width; ++i) {
    canvas.FrameRect(r);
    InflateRect(r, -1, -1);
  }
  canvas.Brush = old;
}

TRect TZCLBevel::PaintBevel(TCanvas& canvas, const TRect& rect, bool transparent) {
  TRect r = rect;
  // A zero extent means there is nothing to draw in any mode, so the rectangle comes back
  // unchanged.
  if (fExtent == 0) return r;
  switch (fMode) {
    case bmCustom:
      if (fStyleInner == bvShadow) {
        DrawShadowFrame(canvas, r, fColors[1], transparent, fWidthInner, fWidthOuter, fColors[0], fColors[2]);
      } else {
        // Draws the outer bevel, then the plain border, then the inner bevel, each receiving r as
        // the previous step left it.
        DrawBevelFrame(canvas, r, fStyleOuter, fWidthOuter, fColors[2], fColors[1]);
        PaintBorder(canvas, r, fBorderWidth, transparent);
        DrawBevelFrame(canvas, r, fStyleInner, fWidthInner, fColors[2], fColors[1]);
      }
      break;
    case bmStandard:
      DrawStandardBorder(canvas, r, fStandardStyle);
      break;
    case bmEdge:
      if (fBorderSides) {
        const unsigned sides = SideFlags(fBorderSides);
        // Once any side has an edge, the extent reserves 2 pixels on every side. The sides without
        // an edge are therefore filled with the canvas's current brush; on a side that has an edge
        // the strip has zero width.
        if (!transparent) {
          const TRect outer = r;
          TRect inner = r;
          if (!(sides & BF_LEFT)) inner.Left += 2;
          if (!(sides & BF_TOP)) inner.Top += 2;
          if (!(sides & BF_RIGHT)) inner.Right -= 2;
          if (!(sides & BF_BOTTOM)) inner.Bottom -= 2;
          canvas.FillRect(Rect(outer.Left, outer.Top, inner.Left, outer.Bottom));
          canvas.FillRect(Rect(inner.Right, outer.Top, outer.Right, outer.Bottom));
          canvas.FillRect(Rect(outer.Left, outer.Top, outer.Right, inner.Top));
          canvas.FillRect(Rect(outer.Left, inner.Bottom, outer.Right, outer.Bottom));
        }
        // DrawEdge gets a copy so that r is shrunk only here, by 2 pixels on each side that has an
        // edge.
        TRect e = r;
        canvas.DrawEdge(e, EdgeOf(fEdgeStyle), sides);
        if (sides & BF_LEFT) r.Left += 2;
        if (sides & BF_TOP) r.Top += 2;
        if (sides & BF_RIGHT) r.Right -= 2;
        if (sides & BF_BOTTOM) r.Bottom -= 2;
      }
      break;
    case bmWindows:
      DrawStandardBorder(canvas, r, lsLoweredExt);
      break;
  }
  // The inner border comes last in every mode, inside whatever the mode drew.
  PaintBorder(canvas, r, fBorderInnerWidth, transparent);
  return r;
}

// Copies the frame settings and notifies once at the end through Changed, which also recomputes
// the extents.
void TZCLBevel::Assign(const TZCLBevel& other) {
  fStyleInner = other.fStyleInner;
  fStyleOuter = other.fStyleOuter;
  fWidthInner = other.fWidthInner;
  fWidthOuter = other.fWidthOuter;
  for (int i = 0; i < 3; ++i) fColors[i] = other.fColors[i];
  fBorderSides = other.fBorderSides;
  fBorderWidth = other.fBorderWidth;
  fBorderInnerWidth = other.fBorderInnerWidth;
  fEdgeStyle = other.fEdgeStyle;
  fMode = other.fMode;
  fStandardStyle = other.fStandardStyle;
  Changed();
}

}  // namespace zyn
