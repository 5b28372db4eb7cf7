/*
 * Declares the bevel object and the enums it uses. Setters skip unchanged values and go through
 * Changed, which recomputes the cached extents before notifying. Layout code reads BevelExtent,
 * BevelExtentRight or ClientRectOf, and painting goes through PaintBevel.
 */
#pragma once
// The frame of every bevel panel: four drawing schemes (custom bevels, standard borders, edges
// and the platform's window border) and the extent they take from the control's client area.

#include "widgets/controls/ZCLGraph.h"
#include "widgets/controls/ZCLObject.h"

#include <QString>

namespace zyn {

enum TZCLBevelMode { bmCustom, bmStandard, bmEdge, bmWindows };
enum TZCLEdgeStyle { etRaisedInner, etRaisedOuter, etSunkenInner, etSunkenOuter, etBump, etEtched, etRaised, etSunken };
// These bit values combine into a TZCLFrameSides set, which SideFlags converts for DrawEdge.
enum TZCLFrameSide { fsBottom = 1, fsLeft = 2, fsRight = 4, fsTop = 8 };
using TZCLFrameSides = unsigned;
using TZCLBevelWidth = int;   // 0 .. 50
using TZCLBorderWidth = int;  // 0 .. 255

class TZCLBevel : public TZCLObject {
 public:
  TZCLBevel();

  TZCLBevelStyle StyleInner() const { return fStyleInner; }
  void SetStyleInner(TZCLBevelStyle value);
  TZCLBevelStyle StyleOuter() const { return fStyleOuter; }
  void SetStyleOuter(TZCLBevelStyle value);
  TZCLBevelWidth WidthInner() const { return fWidthInner; }
  void SetWidthInner(TZCLBevelWidth value);
  TZCLBevelWidth WidthOuter() const { return fWidthOuter; }
  void SetWidthOuter(TZCLBevelWidth value);
  TColor BorderColor() const { return fColors[0]; }
  TColor LightColor() const { return fColors[1]; }
  TColor ShadowColor() const { return fColors[2]; }
  void SetColor(int index, TColor value);  // 0 border, 1 light, 2 shadow
  TZCLFrameSides BorderSides() const { return fBorderSides; }
  void SetBorderSides(TZCLFrameSides value);
  TZCLBorderWidth BorderWidth() const { return fBorderWidth; }
  void SetBorderWidth(TZCLBorderWidth value);
  TZCLBorderWidth BorderInnerWidth() const { return fBorderInnerWidth; }
  void SetBorderInnerWidth(TZCLBorderWidth value);
  TZCLEdgeStyle EdgeStyle() const { return fEdgeStyle; }
  void SetEdgeStyle(TZCLEdgeStyle value);
  TZCLBevelMode Mode() const { return fMode; }
  void SetMode(TZCLBevelMode value);
  TZCLBorderStyle StandardStyle() const { return fStandardStyle; }
  void SetStandardStyle(TZCLBorderStyle value);

  bool UseWindowBorder() const { return fUseWindowBorder; }
  void SetUseWindowBorder(bool value);

  // Both values are cached by Recalculate: the inset of the left and top sides, and of the right
  // and bottom sides, which differ only for the custom shadow frame.
  int BevelExtent() const { return fExtent; }
  int BevelExtentRight() const { return fExtentRight; }
  QString GetDescription() const override;

  // Paints the frame into r and returns the rectangle inside it.
  TRect PaintBevel(TCanvas& canvas, const TRect& r, bool transparent);
  // Insets r by the cached extents without drawing anything.
  TRect ClientRectOf(const TRect& r) const;
  void Assign(const TZCLBevel& other);
  void Changed() override;

 private:
  // Derives fExtent and fExtentRight from the mode, widths and styles; the constructor, Changed
  // and SetStandardStyle call it.
  void Recalculate();
  // Paints width one-pixel frames in the border colour, or, when transparent, only shrinks r.
  void PaintBorder(TCanvas& canvas, TRect& r, int width, bool transparent) const;

  // SetStyleInner and SetStyleOuter keep these two either both bvShadow or neither.
  TZCLBevelStyle fStyleInner = bvNone;
  TZCLBevelStyle fStyleOuter = bvNone;
  int fWidthInner = 1;
  int fWidthOuter = 1;
  // Indexed 0 border, 1 light, 2 shadow, matching the index SetColor takes.
  TColor fColors[3] = {clBtnFace, clBtnHighlight, clBtnShadow};
  // All four sides are set by default.
  TZCLFrameSides fBorderSides = fsBottom | fsLeft | fsRight | fsTop;
  int fBorderWidth = 0;
  int fBorderInnerWidth = 0;
  TZCLEdgeStyle fEdgeStyle = etEtched;
  TZCLBevelMode fMode = bmCustom;
  TZCLBorderStyle fStandardStyle = lsSingleLowered;
  bool fUseWindowBorder = false;
  // A value of 0 makes PaintBevel return its rectangle untouched.
  int fExtent = 0;
  int fExtentRight = 0;
};

}  // namespace zyn
