#pragma once
// Graphic buttons: states (up, disabled, hot, down, pushed, dropped down), hot tracking, auto
// repeat, groups of latching buttons, a drop-down menu, glyph and caption; the speed button
// draws its face in one of the library's button styles.

#include "widgets/controls/ZCLApplication.h"
#include "widgets/controls/ZCLControl.h"
#include "widgets/controls/ZCLGraph.h"

#include <QImage>
#include <QPointer>

#include <memory>

class QMenu;

namespace zyn {

class TZCLButtonLayout;
class TZCLFxCaption;
class TZCLGlyph;

class TZCLBaseGraphicButton : public TZCLBaseControl {
  Q_OBJECT
 public:
  explicit TZCLBaseGraphicButton(QWidget* parent = nullptr);
  ~TZCLBaseGraphicButton() override;

  TZCLNotifyEvent OnDropDown;

  int State() const { return FState; }
  // Changes the state; repaints where the look changes. force: also when equal.
  void SetState(int state, bool force = false);
  bool Pressed() const { return FPressed; }
  // Latching needs a GroupIndex; releasing a latched button needs AllowAllUp.
  void SetPressed(bool value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int value);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool value);
  bool RepeatedClick() const { return FRepeatedClick; }
  void SetRepeatedClick(bool value) { FRepeatedClick = value; }
  int RepeatingDelay() const { return FRepeatingDelay; }
  void SetRepeatingDelay(int value) { FRepeatingDelay = value; }
  int RepeatingInterval() const { return FRepeatingInterval; }
  void SetRepeatingInterval(int value) { FRepeatingInterval = value; }
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool value) { FHotTrack = value; }
  bool DropDownCombo() const { return FDropDownCombo; }
  void SetDropDownCombo(bool value);
  int DropDownComboWidth() const { return FDropDownComboWidth; }
  void SetDropDownComboWidth(int value);
  QMenu* DropDownMenu() const;
  void SetDropDownMenu(QMenu* menu);
  bool UseCaption() const { return FUseCaption; }
  void SetUseCaption(bool value);
  TColor EnterColor() const { return FEnterColor; }
  void SetEnterColor(TColor value) { FEnterColor = value; }
  bool EnterColorChange() const { return FEnterColorChange; }
  void SetEnterColorChange(bool value) { FEnterColorChange = value; }
  // The glyph bitmap and the number of images in it, kept by the glyph object.
  QImage Glyph() const;
  void SetGlyph(const QImage& glyph);
  int NumGlyphs() const;
  void SetNumGlyphs(int value);
  TZCLGlyph& GlyphObject() { return *fGlyph; }
  // Where glyph, caption and the drop-down arrow go, and the caption's 3D effect; their changes
  // redraw the button.
  TZCLButtonLayout& ButtonLayout() { return *fButtonLayout; }
  TZCLFxCaption& FontFX() { return *fFontFX; }
  int DropDownIndent() const { return FDropDownIndent; }
  void SetDropDownIndent(int value) { FDropDownIndent = value; }
  bool DropDownRight() const { return FDropDownRight; }
  void SetDropDownRight(bool value) { FDropDownRight = value; }
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool value);
  bool HideHint() const { return FHideHint; }
  void SetHideHint(bool value) { FHideHint = value; }
  // Whether the repeat and hover timers run in the application's timer pool.
  bool UseGlobalTimer() const { return FUseGlobalTimer; }
  void SetUseGlobalTimer(bool value) { FUseGlobalTimer = value; }
  bool Repeating() const { return fRepeatTimer != nullptr; }
  int RepeatTimerInterval() const { return fRepeatTimer ? fRepeatTimer->Interval() : 0; }
  bool HoverCheckRunning() const { return fHoverTimer != nullptr; }
  // Whether the button lies in an MDI form while the application is inactive.
  bool InInactiveMdiForm() const;
  // The hover-check timer's tick: a pointer that left makes a hot button up again.
  void HoverTick();
  // The repeat timer's tick, as the timer runs it.
  void RepeatTick();
  // Runs the click (OnClick).
  virtual void Click();
  void DropDown();
  // The accelerator of a caption: the character after a single "&" ("&&" is a plain "&"), upper
  // case; null when there is none.
  static QChar AcceleratorOf(const QString& caption);
  // A pressed accelerator key (Alt+key): true when it is the caption's and the button acted: a
  // drop-down button drops down or closes, a grouped one toggles Pressed and clicks when it became
  // pressed, any other clicks.
  bool DialogChar(QChar key);

 protected:
  bool IsSplit() const { return !FDropDownMenu.isNull() && FDropDownCombo; }
  bool IsInside(const QPointF& p) const;
  virtual bool FlatFace() const { return true; }
  void ReleaseGroupMates();
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  void Change() override;
  void MouseEntered() override;
  void MouseLeft() override;

  int FState = bstUp;
  int FOldState = bstUp;
  bool FPressed = false;
  int FGroupIndex = 0;
  int FShortcutId = 0;
  QChar FShortcutKey;
  bool FAllowAllUp = false;
  bool FRepeatedClick = false;
  int FRepeatingDelay = 500;
  int FRepeatingInterval = 100;
  bool FHotTrack = false;
  bool FDropDownCombo = false;
  int FDropDownComboWidth = 12;
  int FDropDownIndent = 0;
  bool FDropDownRight = false;
  QPointer<QMenu> FDropDownMenu;
  bool FUseCaption = true;
  TColor FEnterColor = clCaptionText;
  bool FEnterColorChange = false;
  bool FMultiLine = false;
  bool FMouseDown = false;
  bool FHideHint = true;
  bool fReevaluating = false;  // the pointer's check after a click
  bool FUseGlobalTimer = false;
  std::unique_ptr<TZCLGlyph> fGlyph;
  std::unique_ptr<TZCLButtonLayout> fButtonLayout;
  std::unique_ptr<TZCLFxCaption> fFontFX;
  // The repeat timer while the button is held with RepeatedClick; the hover-check timer while the
  // button is hot.
  std::unique_ptr<TZCLTimer> fRepeatTimer;
  std::unique_ptr<TZCLTimer> fHoverTimer;
};

class TZCLCustomSpeedButton : public TZCLBaseGraphicButton {
  Q_OBJECT
 public:
  explicit TZCLCustomSpeedButton(QWidget* parent = nullptr);
  ~TZCLCustomSpeedButton() override;

  // Whether the button paints with the platform's visual styles: CtlXP and the application allow
  // them and the style is there.
  bool UsesVisualStyles() const;
  // The theme data of the style's class while the button paints themed (0 otherwise).
  HTHEME Theme() const { return FTheme; }
  // The theme class of a button style: "BUTTON", the combo box's or "TOOLBAR".
  static QString ThemeClassOf(TZCLUserButtonStyle style);

  TZCLUserButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TZCLUserButtonStyle value);
  TZCLGlyphKind GlyphKind() const { return FGlyphKind; }
  void SetGlyphKind(TZCLGlyphKind value);
  // The obsolete stored "Style": its value sets ButtonStyle; an old themed style switches CtlXP on.
  void ReadStyle(const QString& name);

 protected:
  bool FlatFace() const override;
  void Paint(TCanvas& canvas) override;
  bool FaceTransparent() const override;
  void PaintContent(TCanvas& canvas, const TRect& r, int state);
  // The theme data of the style's class, opened when the button paints themed; closed again.
  void OpenTheme();
  void CloseTheme();
  void changeEvent(QEvent* event) override;
  void VisualStyleChanged() override;
  // A custom glyph comes from the linked image list when one is set.
  void ImageChanged() override;

  TZCLUserButtonStyle FButtonStyle = ubsWin40;
  TZCLGlyphKind FGlyphKind = gkCustom;
  bool FDesignFrame = true;
  HTHEME FTheme = 0;
};

class TZCLSpeedButton : public TZCLCustomSpeedButton {
  Q_OBJECT
 public:
  explicit TZCLSpeedButton(QWidget* parent = nullptr) : TZCLCustomSpeedButton(parent) {}
};

}  // namespace zyn
