/*
 * Declares the controls and the interfaces through which callers drive them. Single-channel
 * controls answer GetStatus and SetStatus only for the binding held in VisuData. The summary
 * control folds its Kanaele items into one state, and the index control answers HandleIndex and
 * exposes two TIndexInfo entries. Design holds the shape, frame and colours that both painting and
 * storing use. Tooltips are rebuilt on designing changes and after Loaded, because binding texts
 * are read after the hint.
 */
#pragma once
// The channel controls of a visualisation page: the base TVisuControl with its geometry and
// frame, the shape LEDs, the text indicator, the minute timer and cycle counter, the summary
// status, the text label and the index control. Each paints itself.

#include "visu/ui/VisuDesigner.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace zyn {

// Base of the single-channel controls: one binding in VisuData, geometry from Design, and status
// through IVisuStatus.
class TVisuControl : public QWidget,
                     public TVisuComponent,
                     public TVisuDesignerBase,
                     public IDispatchConnector,
                     public IVisuStatus,
                     public IVisuInvalidate {
 public:
  explicit TVisuControl(QWidget* parent = nullptr);

  // Shape, frame and colours, stored under the Design. prefix.
  TVisuDesign Design{this};
  // Binding and current state; starts as kaAusgang and is stored under the VisuData. prefix.
  TVisuData VisuData{this, TKanalArt::kaAusgang};
  int32_t UserLevel = 0;
  TVisuFont Font;  // white, bold; not stored
  bool ShowHint() const { return fShowHint; }
  void SetShowHint(bool on);

  // IDispatchConnector
  void GetBinding(int32_t& steuermodul, int32_t& modul, int32_t& kanal, TKanalArt& kind, std::string& name) override;
  void SetBinding(int32_t steuermodul, int32_t modul, int32_t kanal, TKanalArt kind, const std::string& name) override;
  // IVisuStatus
  TVisuState GetStatus(int32_t steuermodul, int32_t modul, int32_t kanal, TKanalArt kind) override;
  void SetStatus(int32_t steuermodul, int32_t modul, int32_t kanal, TKanalArt kind, TVisuState state) override;
  // True only when all four values match the binding.
  bool IsBoundTo(int32_t steuermodul, int32_t modul, int32_t kanal, TKanalArt kind) const;

  // Schedules a Qt repaint.
  void Invalidate() override { update(); }
  void SetHint(const std::string& hint) override;

  // Geometry (frame width FW, border width BW from Design).
  QRect GetFullRect() const { return QRect(0, 0, width(), height()); }
  // The inner metrics subtract frame and border only when FrameStyle is not fsNone.
  int GetFrameOffset() const;
  QRect GetInnerRect() const;
  int GetInnerWidth() const;
  int GetInnerHeight() const;
  // Virtual so subclasses can frame differently; paints nothing when FrameStyle is fsNone.
  virtual void DrawFrame(QPainter& p);

 protected:
  bool ReadProperty(std::string_view name, const TFilerValue& value) override;
  void WriteProperties(std::vector<TPropertyRecord>& out) const override;
  void DesigningChanged() override { UpdateToolTip(); }
  // The binding's texts are read after the hint: the tip follows them once the record is read.
  void Loaded() override { UpdateToolTip(); }
  void UpdateToolTip();
  // The colour of the current state (fuchsia when unbound in the designer).
  QColor CurrentStateColor() const { return VisuColor(StateColor(Design, VisuData, Designing())); }

 private:
  // Private so every change goes through SetShowHint and refreshes the tooltip.
  bool fShowHint = false;
};

// Draws the LED shapes in the state colour; the shape subclasses only set shape and size.
class TVisuGraphicsControl : public TVisuControl {
 public:
  using TVisuControl::TVisuControl;
  // Largest square centred in the inner area, used for circles and square shapes.
  QRect GetSquareRect() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  // Virtual hook for the status text, drawn when Design.ShowText() is set.
  virtual void DrawStatusText(QPainter& p);
};

class TVisuRoundLED : public TVisuGraphicsControl {
 public:
  explicit TVisuRoundLED(QWidget* parent = nullptr);
  ZYN_VISU_CLASS(TVisuRoundLED)
};
class TVisuSquareLED : public TVisuGraphicsControl {
 public:
  explicit TVisuSquareLED(QWidget* parent = nullptr);
  ZYN_VISU_CLASS(TVisuSquareLED)
};
class TVisuRectLED : public TVisuGraphicsControl {
 public:
  explicit TVisuRectLED(QWidget* parent = nullptr);
  ZYN_VISU_CLASS(TVisuRectLED)
};
// Derives from TVisuRectLED and changes only the shape, to stRoundRect.
class TVisuRectRoundLED : public TVisuRectLED {
 public:
  explicit TVisuRectRoundLED(QWidget* parent = nullptr);
  ZYN_VISU_CLASS(TVisuRectRoundLED)
};
class TVisuSquareRoundLED : public TVisuSquareLED {
 public:
  explicit TVisuSquareRoundLED(QWidget* parent = nullptr);
  ZYN_VISU_CLASS(TVisuSquareRoundLED)
};

// A caption beside a coloured indicator area that moves with the caption position; ITranslator
// exposes the caption as text 0.
class TVisuTextIndicator : public TVisuControl, public ITranslator {
 public:
  explicit TVisuTextIndicator(QWidget* parent = nullptr);
  ZYN_VISU_CLASS(TVisuTextIndicator)
  TCaptionData Caption{this};
  // Stored under Color; the paint code takes its background from Caption.Color().
  int32_t Color = TVisuColors::clBtnFace;
  // The indicator area (the coloured part) by the caption position.
  QRect IndicatorRect() const;

  std::string GetText(int i) override { return i == 0 ? Caption.Caption() : std::string(); }
  int GetTextCount() override { return 1; }
  void SetText(int i, const std::string& text) override {
    if (i == 0) Caption.SetCaption(text);
  }

 protected:
  bool ReadProperty(std::string_view name, const TFilerValue& value) override;
  void WriteProperties(std::vector<TPropertyRecord>& out) const override;
  void paintEvent(QPaintEvent*) override;
};

// Base of the counters: a count, a running flag set by SetStatus, and an abstract CountText for
// display.
class TVisuCounter : public TVisuControl, public IVisuCounter {
 public:
  using TVisuControl::TVisuControl;
  int32_t GetCount() override { return fCount; }
  void SetCount(int32_t count) override;
  // Adds one while the state is vsOn; TVisuMinuteTimer overrides it to use fRunning.
  void Tick() override;
  bool Running() const { return fRunning; }
  void SetStatus(int32_t steuermodul, int32_t modul, int32_t kanal, TKanalArt kind, TVisuState state) override;
  // The value as shown.
  virtual std::string CountText() const = 0;

 protected:
  void paintEvent(QPaintEvent*) override;
  // Shown count, changed by SetCount, Tick and TVisuCycleCounter::SetStatus.
  int32_t fCount = 0;
  // True when the last bound status was vsOn.
  bool fRunning = false;
};

// Counts one per Tick while running and shows the count split at 60.
class TVisuMinuteTimer : public TVisuCounter {
 public:
  explicit TVisuMinuteTimer(QWidget* parent = nullptr);
  ZYN_VISU_CLASS(TVisuMinuteTimer)
  void Tick() override;
  std::string CountText() const override;  // "h:mm"
};

// Counts bound vsOn reports instead of ticks.
class TVisuCycleCounter : public TVisuCounter {
 public:
  explicit TVisuCycleCounter(QWidget* parent = nullptr);
  ZYN_VISU_CLASS(TVisuCycleCounter)
  void SetStatus(int32_t steuermodul, int32_t modul, int32_t kanal, TKanalArt kind, TVisuState state) override;
  std::string CountText() const override;
};

// Summary over several channels: each Kanaele item has its own binding and state, and fVisuState
// holds the combined state.
class TVisuSummenControl : public QWidget,
                           public TVisuComponent,
                           public TVisuDesignerBase,
                           public IVisuSummary,
                           public IVisuStatus,
                           public IVisuInvalidate {
 public:
  explicit TVisuSummenControl(QWidget* parent = nullptr);
  TVisuDesign Design{this};
  // Owned channel items, replaced as a whole when read.
  std::vector<std::unique_ptr<TVisuDataCollectionItem>> Kanaele;
  int32_t UserLevel = 0;
  // Plain field: setting it does not refresh the tooltip by itself.
  bool ShowHint = false;
  TVisuState VisuState() const { return fVisuState; }

  int GetChannelCount() override { return static_cast<int>(Kanaele.size()); }
  void GetChannel(int i, int32_t& steuermodul, int32_t& modul, int32_t& kanal, TKanalArt& kind,
                  std::string& name) override;
  void AddChannel(int32_t steuermodul, int32_t modul, int32_t kanal, TKanalArt kind, const std::string& name) override;
  // Ignores the binding and returns the combined state for any channel.
  TVisuState GetStatus(int32_t, int32_t, int32_t, TKanalArt) override { return fVisuState; }
  void SetStatus(int32_t steuermodul, int32_t modul, int32_t kanal, TKanalArt kind, TVisuState state) override;
  void Invalidate() override { update(); }
  void SetHint(const std::string& hint) override;

 protected:
  bool ReadProperty(std::string_view name, const TFilerValue& value) override;
  void WriteProperties(std::vector<TPropertyRecord>& out) const override;
  void DesigningChanged() override { UpdateToolTip(); }
  // The binding's texts are read after the hint: the tip follows them once the record is read.
  void Loaded() override { UpdateToolTip(); }
  void UpdateToolTip();
  // After SetStatus it is vsOn if any item is on and vsUnknown otherwise; ReadProperty can also
  // set vsOff.
  TVisuState fVisuState = TVisuState::vsUnknown;
};

// A caption above a state area coloured by fVisuState.
class TSummenStatus : public TVisuSummenControl, public ITranslator {
 public:
  explicit TSummenStatus(QWidget* parent = nullptr);
  ZYN_VISU_CLASS(TSummenStatus)
  // Not stored: a page read back shows "Sammelstatus" again.
  std::string Caption = "Sammelstatus";
  // Background of the whole control.
  int32_t CaptionColor = TVisuColors::clBtnFace;
  // Caption font, black and bold from the constructor; the state text uses Design's font.
  TVisuFont CaptionFont;

  std::string GetText(int i) override { return i == 0 ? Caption : std::string(); }
  int GetTextCount() override { return 1; }
  void SetText(int i, const std::string& text) override;

 protected:
  void paintEvent(QPaintEvent*) override;
};

// Text label that can size itself to its caption.
class TVisuText : public QWidget, public TVisuComponent, public TVisuDesignerBase {
 public:
  explicit TVisuText(QWidget* parent = nullptr);
  ZYN_VISU_CLASS(TVisuText)
  const std::string& Caption() const { return fCaption; }
  void SetCaption(const std::string& caption);
  bool AutoSize() const { return fAutoSize; }
  void SetAutoSize(bool on);
  // Background, painted unless Transparent is set.
  int32_t Color = TVisuColors::clBtnFace;
  TVisuFont Font;
  bool Transparent = false;

 protected:
  bool ReadProperty(std::string_view name, const TFilerValue& value) override;
  void WriteProperties(std::vector<TPropertyRecord>& out) const override;
  void paintEvent(QPaintEvent*) override;
  void AdjustSize();

 private:
  // Private so SetCaption can resize and repaint.
  std::string fCaption = "TVisuText";
  bool fAutoSize = true;
};

// Shows on or off in red or green from index values passed to HandleIndex. EinIndex is entry 0 and
// AusIndex entry 1, both for texts and for indexes.
class TIndexControl : public QWidget,
                      public TVisuComponent,
                      public TVisuDesignerBase,
                      public ITranslator,
                      public IIndexTeleHandler {
 public:
  explicit TIndexControl(QWidget* parent = nullptr);
  ZYN_VISU_CLASS(TIndexControl)
  TIndexInfo EinIndex, AusIndex;
  bool ShownOn() const { return fOn; }

  std::string GetText(int i) override;
  // Two texts, one per index entry.
  int GetTextCount() override { return 2; }
  void SetText(int i, const std::string& text) override;

  int32_t GetCommand(int i) override;
  std::string GetCommandName(int i) override;
  int32_t GetIndex(int i) override;
  // Two entries, EinIndex and AusIndex.
  int32_t GetIndexCount() override { return 2; }
  void GetIndexBinding(int i, int32_t& steuermodul, int32_t& modul, int32_t& kanal, int32_t& shift,
                       TKanalArt& kind) override;
  TIndexInfo* GetIndexInfo(int i) override;
  void HandleIndex(int32_t index) override;
  bool IsKindAllowed(int i, TKanalArt kind) override;
  void SetCommand(int i, int32_t command, const std::string& name) override;
  void SetIndex(int i, int32_t index) override;
  void SetIndexBinding(int i, int32_t steuermodul, int32_t modul, int32_t kanal, int32_t shift,
                       TKanalArt kind) override;

 protected:
  bool ReadProperty(std::string_view name, const TFilerValue& value) override;
  void WriteProperties(std::vector<TPropertyRecord>& out) const override;
  void paintEvent(QPaintEvent*) override;

 private:
  // Set by HandleIndex; starts false, so the control starts green.
  bool fOn = false;
};

}  // namespace zyn
