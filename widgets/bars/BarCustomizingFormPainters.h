#pragma once
// The painters of the customizing form's command list: each draws one command entry (a command
// of the selected category) in the look of the manager's item painter. They are stateless; each
// kind has one constant instance (`Instance()`), and `CustomizingFormPainterOf` picks the one for a
// manager: the XP item painter gives the XP form painter, Office 2003 the Office 2003 one, Flat the
// Flat one, every other look the Standard one.

#include "platform/Canvas.h"

#include <QImage>
#include <QString>

namespace zyn {

class TzbBarItem;
class TzbBarManager;

class TzbBarCustomizingFormPainter {
 public:
  virtual ~TzbBarCustomizingFormPainter() = default;
  static const TzbBarCustomizingFormPainter& Instance();

  // A filled triangle pointing right with the corners (x, y), (x, y + 6) and (x + 3, y + 3).
  virtual void DrawArrow(TCanvas& dc, int x, int y, bool selected) const;
  // The background of an entry; item may be nil (the list below its last entry).
  virtual TColor GetBackgroundColor(bool selected, const TzbBarItem* item) const;
  // A command that is not an edit: glyph area, caption, the arrow part of a drop-down button and
  // the arrow of an entry that opens a menu.
  virtual void DrawButtonItem(TCanvas& dc, const TRect& r, const TzbBarItem& item, const QString& caption,
                              bool selected) const;
  // An edit (and its descendants): the caption, then the edit box; combos add their button.
  virtual void DrawEditItem(TCanvas& dc, const TRect& r, const TzbBarItem& item, const QString& caption,
                            bool selected) const;
  virtual void DrawFocusRect(TCanvas& dc, const TRect& r, const TzbBarItem& item) const;
  virtual TColor GetTextColor(bool selected) const;

  // The look's measures (fixed per kind).
  static constexpr int ArrowPartWidth = 13;  // the arrow part of a drop-down button
  static constexpr int ArrowHeight = 6;
  static constexpr int ArrowWidth = 3;
  static constexpr int ComboButtonWidth = 12;

 protected:
  TzbBarCustomizingFormPainter() = default;
  // The glyph area at the left of a button entry (the glyph is drawn afterwards) and where the
  // caption starts.
  virtual TRect GlyphArea(const TRect& r) const;
  virtual void FillGlyphArea(TCanvas& dc, const TRect& area, const TzbBarItem& item, bool hasGlyph,
                             bool selected) const;
  virtual int TextIndent(const TRect& r) const { return 26; }
  // The frame of the arrow part of a drop-down button and the selection frame of a whole entry.
  virtual void FrameArrowPart(TCanvas& dc, const TRect& part, const TzbBarItem& item, bool selected) const;
  virtual void FrameEntry(TCanvas& dc, const TRect& r, const TzbBarItem& item, bool selected) const {}
  // Edit items: the extra width of the caption area, the text indent in it, the box frame (r
  // shrinks to the box's inside) and the combo button.
  virtual int EditCaptionExtra() const { return 3; }
  virtual int EditTextIndent() const { return 2; }
  virtual void FrameEditBox(TCanvas& dc, TRect& box, const TzbBarItem& item, bool selected) const;
  virtual void DrawComboButton(TCanvas& dc, const TRect& r, const TzbBarItem& item, bool selected) const;

  // Shared steps.
  static QImage GlyphOf(const TzbBarItem& item);
  static void DrawGlyph(TCanvas& dc, const TRect& area, const QImage& glyph);
  static void DrawDownArrow(TCanvas& dc, const TRect& r, TColor color);
  static void FillSolid(TCanvas& dc, const TRect& r, TColor color);
};

class TzbBarCustomizingFormStandardPainter : public TzbBarCustomizingFormPainter {
 public:
  static const TzbBarCustomizingFormStandardPainter& Instance();
  void DrawFocusRect(TCanvas& dc, const TRect& r, const TzbBarItem& item) const override;

 protected:
  TzbBarCustomizingFormStandardPainter() = default;
};

class TzbBarCustomizingFormFlatPainter : public TzbBarCustomizingFormPainter {
 public:
  static const TzbBarCustomizingFormFlatPainter& Instance();
  void DrawArrow(TCanvas& dc, int x, int y, bool selected) const override;
  TColor GetBackgroundColor(bool selected, const TzbBarItem* item) const override;
  TColor GetTextColor(bool selected) const override;

 protected:
  TzbBarCustomizingFormFlatPainter() = default;
  TRect GlyphArea(const TRect& r) const override;
  void FillGlyphArea(TCanvas& dc, const TRect& area, const TzbBarItem& item, bool hasGlyph,
                     bool selected) const override;
  int TextIndent(const TRect& r) const override { return r.Height() + 6; }
  void FrameArrowPart(TCanvas& dc, const TRect& part, const TzbBarItem& item, bool selected) const override;
  void FrameEntry(TCanvas& dc, const TRect& r, const TzbBarItem& item, bool selected) const override;
  int EditCaptionExtra() const override { return 11; }
  int EditTextIndent() const override { return 5; }
  void FrameEditBox(TCanvas& dc, TRect& box, const TzbBarItem& item, bool selected) const override;
  void DrawComboButton(TCanvas& dc, const TRect& r, const TzbBarItem& item, bool selected) const override;
};

class TzbBarCustomizingFormOffice11Painter : public TzbBarCustomizingFormFlatPainter {
 public:
  static const TzbBarCustomizingFormOffice11Painter& Instance();
  TColor GetBackgroundColor(bool selected, const TzbBarItem* item) const override;
  TColor GetTextColor(bool selected) const override;

 protected:
  TzbBarCustomizingFormOffice11Painter() = default;
  void FillGlyphArea(TCanvas& dc, const TRect& area, const TzbBarItem& item, bool hasGlyph,
                     bool selected) const override;
  void FrameArrowPart(TCanvas& dc, const TRect& part, const TzbBarItem& item, bool selected) const override;
  void FrameEntry(TCanvas& dc, const TRect& r, const TzbBarItem& item, bool selected) const override;
  int EditCaptionExtra() const override { return 16; }
  int EditTextIndent() const override { return 10; }
  void DrawComboButton(TCanvas& dc, const TRect& r, const TzbBarItem& item, bool selected) const override;
};

class TzbBarCustomizingFormXPPainter : public TzbBarCustomizingFormPainter {
 public:
  static const TzbBarCustomizingFormXPPainter& Instance();
  void DrawFocusRect(TCanvas& dc, const TRect& r, const TzbBarItem& item) const override;

 protected:
  TzbBarCustomizingFormXPPainter() = default;
  void FillGlyphArea(TCanvas& dc, const TRect& area, const TzbBarItem& item, bool hasGlyph,
                     bool selected) const override;
  void FrameEditBox(TCanvas& dc, TRect& box, const TzbBarItem& item, bool selected) const override;
};

// The caption without its accelerator prefixes ("&&" stands for one "&").
QString CaptionWithoutAccelerators(const QString& caption);

// The form painter for the manager's item painter.
const TzbBarCustomizingFormPainter& CustomizingFormPainterOf(const TzbBarManager& manager);

// Draws one entry of the command list: the caption without accelerator prefixes, an edit item
// with DrawEditItem, every other item with DrawButtonItem, then the focus rectangle of a focused
// entry.
void DrawCommandEntry(TCanvas& dc, const TRect& r, const TzbBarManager& manager, const TzbBarItem& item,
                      bool selected, bool focused);

}  // namespace zyn
