/*
 * Paints and stores the channel controls of a visualisation page. Single-channel controls keep
 * their binding in VisuData and take a status only for that exact binding. They then repaint in
 * the colour of that state. Counters add a count that Tick or SetStatus advance, the summary
 * control reduces the states of its channel items to one, and the index control switches between
 * two colours on HandleIndex. Each ReadProperty strips a dotted prefix, hands the rest to the
 * matching sub-object and falls back to its base class. Each WriteProperties emits its records in
 * name order.
 */
#include "visu/ui/VisuControls.h"

#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "platform/Colors.h"
#include "platform/QtText.h"

#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <cstdio>

namespace zyn {

namespace {

// Default design policy shared by every control in this file except TIndexControl, which uses
// kIndexPolicy.
const TDesignPolicy kControlPolicy{};

// Routes a prefixed property name to its sub-object: "Design.Shape" reaches design as "Shape" (7
// is the length of "Design."), and "VisuData.Kanal" reaches data as "Kanal" (9 characters
// stripped). Returns false for any other name, and for a VisuData. name when data is null, so the
// caller can try its own names next.
bool ReadDesignOrData(TVisuDesign& design, TVisuData* data, std::string_view name, const TFilerValue& v) {
  if (StartsWith(name, "Design.")) return design.ReadProperty(name.substr(7), v);
  if (data && StartsWith(name, "VisuData.")) return data->ReadProperty(name.substr(9), v);
  return false;
}

// Draws the platform style's focus frame around r, taking palette and widget state from w.
void DrawFocusRect(QWidget* w, QPainter& p, const QRect& r) {
  QStyleOptionFocusRect opt;
  opt.initFrom(w);
  opt.rect = r;
  w->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, w);
}

// The shape of a round LED in r, in the painter's pen and brush.
void DrawRoundShape(QPainter& p, TShapeType shape, const QRect& r, int radius) {
  // Rounded shapes use half the given radius as corner radius, so radius 15 gives 7.5-pixel
  // corners; every other shape becomes an ellipse. The rect is shrunk by one pixel on the right
  // and bottom so the outline stays inside r.
  if (shape == TShapeType::stRoundRect || shape == TShapeType::stRoundSquare)
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), radius / 2.0, radius / 2.0);
  else
    p.drawEllipse(r.adjusted(0, 0, -1, -1));
}

}  // namespace

// ---- TVisuControl -------------------------------------------------------------------------------

TVisuControl::TVisuControl(QWidget* parent)
    : QWidget(parent), TVisuComponent(this), TVisuDesignerBase(*this, kControlPolicy) {
  // Font starts white and bold; TVisuTextIndicator draws its state text in it and copies it for
  // its caption.
  Font.Color = TVisuColors::clWhite;
  Font.Style = TVisuFont::fsBold;
  // Qt paints no background under the control, so whatever paintEvent leaves unfilled shows what
  // lies beneath.
  setAttribute(Qt::WA_NoSystemBackground);
}

// The tooltip is recomputed only by these setters, DesigningChanged and Loaded, so it is rebuilt
// here at once.
void TVisuControl::SetShowHint(bool on) {
  fShowHint = on;
  UpdateToolTip();
}

// The base call stores the hint first; UpdateToolTip then reads it back through Hint().
void TVisuControl::SetHint(const std::string& hint) {
  TVisuComponent::SetHint(hint);
  UpdateToolTip();
}

void TVisuControl::UpdateToolTip() {
  // In the designer the hint names the bound channel; at run time it is the control's own.
  const std::string& text = Designing() ? VisuData.Hint : Hint();
  // While designing, the tip is always shown so the bound channel can be seen; at run time only
  // when ShowHint is set.
  setToolTip(fShowHint || Designing() ? HintToolTip(text) : QString());
  // 10000 ms in the designer; -1 lets Qt choose the duration from the text length at run time.
  setToolTipDuration(Designing() ? 10000 : -1);
}

// The channel name is kept in VisuData.Hint, which is also the text of the designer tooltip.
void TVisuControl::GetBinding(int32_t& s, int32_t& m, int32_t& k, TKanalArt& kind, std::string& name) {
  s = VisuData.Steuermodul, m = VisuData.Modul, k = VisuData.Kanal, kind = VisuData.KanalArt, name = VisuData.Hint;
}

void TVisuControl::SetBinding(int32_t s, int32_t m, int32_t k, TKanalArt kind, const std::string& name) {
  VisuData.Steuermodul = s, VisuData.Modul = m, VisuData.Kanal = k, VisuData.KanalArt = kind;
  VisuData.Hint = name;
  // Binding a channel turns ShowHint on, which also refreshes the tooltip with the new name.
  SetShowHint(true);
}

// All four values must match; the same numbers with a different TKanalArt count as a different
// channel.
bool TVisuControl::IsBoundTo(int32_t s, int32_t m, int32_t k, TKanalArt kind) const {
  return s == VisuData.Steuermodul && m == VisuData.Modul && k == VisuData.Kanal && kind == VisuData.KanalArt;
}

// Callers whose channel is not bound here get vsUnknown, not this control's state, so every
// control can be asked and only the bound one answers.
TVisuState TVisuControl::GetStatus(int32_t s, int32_t m, int32_t k, TKanalArt kind) {
  return IsBoundTo(s, m, k, kind) ? VisuData.Status() : TVisuState::vsUnknown;
}

void TVisuControl::SetStatus(int32_t s, int32_t m, int32_t k, TKanalArt kind, TVisuState state) {
  if (IsBoundTo(s, m, k, kind)) VisuData.SetStatus(state);  // repaints only on a change
}

// Width of the 3D frame in pixels, or 0 when FrameStyle is fsNone.
int TVisuControl::GetFrameOffset() const {
  return Design.FrameStyle() != TFrameStyle::fsNone ? Design.FrameWidth() : 0;
}

// Inset by frame plus border on each side. Example: 100x40 with FrameWidth 2 and BorderWidth 1
// gives d = 3 and the rect (3,3)-(96,36), 94x34, matching GetInnerWidth and GetInnerHeight.
// Without a frame the border is ignored and the full rect is returned.
QRect TVisuControl::GetInnerRect() const {
  if (Design.FrameStyle() == TFrameStyle::fsNone) return GetFullRect();
  const int d = Design.FrameWidth() + Design.BorderWidth();
  return QRect(QPoint(d, d), QPoint(width() - d - 1, height() - d - 1));
}

// Like GetInnerRect, the border is subtracted only when a frame is present.
int TVisuControl::GetInnerWidth() const {
  if (Design.FrameStyle() == TFrameStyle::fsNone) return width();
  return width() - 2 * Design.FrameWidth() - 2 * Design.BorderWidth();
}

int TVisuControl::GetInnerHeight() const {
  if (Design.FrameStyle() == TFrameStyle::fsNone) return height();
  return height() - 2 * Design.FrameWidth() - 2 * Design.BorderWidth();
}

void TVisuControl::DrawFrame(QPainter& p) {
  if (Design.FrameStyle() == TFrameStyle::fsNone) return;
  // Sunken frames are dark at top-left and light at bottom-right; raised frames are the reverse.
  const bool sunken = Design.FrameStyle() == TFrameStyle::fsSunken;
  const QColor tl = VisuColor(sunken ? TVisuColors::clBlack : TVisuColors::clWhite);
  const QColor br = VisuColor(sunken ? TVisuColors::clWhite : TVisuColors::clBlack);
  const int fw = Design.FrameWidth();
  const TShapeType shape = Design.Shape();
  // Rectangular shapes get a plain 3D frame around the whole control.
  if (shape == TShapeType::stRectangle || shape == TShapeType::stSquare) {
    QRect r = GetFullRect();
    Frame3D(p, r, tl, br, fw);
    return;
  }
  // For round shapes the radius is half the smaller inner side, the same value paintEvent uses for
  // a round shape without a frame.
  const int radius = std::min(GetInnerWidth(), GetInnerHeight()) / 2;
  const QRect r(QPoint(fw, fw), QPoint(width() - 1, height() - 1));
  const int w = width(), h = height();
  QPainterPath above, below;
  // The two triangles split the control along the diagonal from top-right to bottom-left. The
  // shape is drawn once clipped to each half, so its upper-left arc takes tl and its lower-right
  // arc takes br. The brush the caller set stays in effect, so the shape is also filled.
  above.addPolygon(QPolygonF({QPointF(0, 0), QPointF(w, 0), QPointF(0, h)}));
  below.addPolygon(QPolygonF({QPointF(w, 0), QPointF(w, h), QPointF(0, h)}));
  // save and restore keep the clip path and pen from leaking into the caller's later drawing.
  p.save();
  p.setClipPath(above);
  p.setPen(QPen(tl, fw));
  DrawRoundShape(p, shape, r, radius);
  p.setClipPath(below);
  p.setPen(QPen(br, fw));
  DrawRoundShape(p, shape, r, radius);
  p.restore();
}

// ShowHint goes through SetShowHint so the tooltip follows. Unknown names go to TVisuComponent,
// whose result is returned.
bool TVisuControl::ReadProperty(std::string_view name, const TFilerValue& v) {
  if (ReadDesignOrData(Design, &VisuData, name, v)) return true;
  if (name == "ShowHint")
    SetShowHint(v.AsBoolean());
  else if (name == "UserLevel")
    UserLevel = v.AsInteger();
  else
    return TVisuComponent::ReadProperty(name, v);
  return true;
}

// Records in name order: Design.*, ShowHint, UserLevel, VisuData.*. Font is not written.
void TVisuControl::WriteProperties(std::vector<TPropertyRecord>& out) const {
  Design.WriteProperties("Design.", out);
  PutBool(out, "ShowHint", fShowHint);
  PutInt(out, "UserLevel", UserLevel);
  VisuData.WriteProperties("VisuData.", out);
}

// ---- TVisuGraphicsControl -----------------------------------------------------------------------

QRect TVisuGraphicsControl::GetSquareRect() const {
  // Centres the largest square in the inner area. Example: 120x30 without a frame gives iw 120, ih
  // 30, side 30, left (120-30)/2 = 45 and top 0, so the square is (45,0,30,30).
  const int iw = GetInnerWidth(), ih = GetInnerHeight();
  const int side = std::min(iw, ih);
  const int off = GetFrameOffset() + Design.BorderWidth();
  int left, top;
  // The test compares the outer size but offsets by the inner difference; both agree because frame
  // and border are taken equally from width and height.
  if (height() < width()) {
    left = (iw - ih) / 2 + off;
    top = off;
  } else {
    left = off;
    top = (ih - iw) / 2 + off;
  }
  return QRect(left, top, side, side);
}

// Status text in Design's font, centred over the whole control rather than over the shape.
void TVisuGraphicsControl::DrawStatusText(QPainter& p) {
  p.setFont(VisuQFont(Design.Font()));
  p.setPen(VisuColor(Design.Font().Color));
  DrawCentred(p, GetFullRect(), ToQString(StateText(Design, VisuData.Status())));
}

void TVisuGraphicsControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Pen and brush both take the state colour, so the shapes drawn below are outlined and filled in
  // it.
  const QColor fill = CurrentStateColor();
  p.setPen(fill);
  p.setBrush(fill);
  const TShapeType shape = Design.Shape();
  // Circles and square shapes are drawn in the centred square; rectangles and rounded rectangles
  // use the inner rect.
  const bool square =
      shape == TShapeType::stSquare || shape == TShapeType::stRoundSquare || shape == TShapeType::stCircle;
  const QRect area = square ? GetSquareRect() : GetInnerRect();
  // Rectangular shapes: the area is filled first, then the 3D frame is drawn over it.
  if (shape == TShapeType::stRectangle || shape == TShapeType::stSquare) {
    FillOutline(p, area, fill);
    DrawFrame(p);
  } else if (Design.FrameStyle() == TFrameStyle::fsNone) {
    DrawRoundShape(p, shape, area, std::min(GetInnerWidth(), GetInnerHeight()) / 2);
  } else {
    // A framed round shape is filled and outlined by DrawFrame alone. DrawFrame keeps the
    // state-colour brush set above and changes only the pen for each half.
    DrawFrame(p);
  }
  if (Design.ShowText()) DrawStatusText(p);
  // In the designer the focused control gets a one-pixel outline in the state colour rather than
  // the style's focus frame.
  if (DesignFocus()) {
    p.setPen(fill);
    p.setBrush(Qt::NoBrush);
    p.drawRect(GetFullRect().adjusted(0, 0, -1, -1));
  }
}

// ---- LEDs ---------------------------------------------------------------------------------------

namespace {
// Sets default size and shape; LEDs start without a frame.
void InitLED(TVisuControl& c, int w, int h, TShapeType shape) {
  c.resize(w, h);
  c.Design.SetShape(shape);
  c.Design.SetFrameStyle(TFrameStyle::fsNone);
}
}  // namespace

TVisuRoundLED::TVisuRoundLED(QWidget* parent) : TVisuGraphicsControl(parent) {
  InitLED(*this, 30, 30, TShapeType::stCircle);
}
TVisuSquareLED::TVisuSquareLED(QWidget* parent) : TVisuGraphicsControl(parent) {
  InitLED(*this, 30, 30, TShapeType::stSquare);
}
TVisuRectLED::TVisuRectLED(QWidget* parent) : TVisuGraphicsControl(parent) {
  InitLED(*this, 120, 30, TShapeType::stRectangle);
}
// Runs after the TVisuRectLED constructor and replaces its shape with stRoundRect, keeping the
// 120x30 size.
TVisuRectRoundLED::TVisuRectRoundLED(QWidget* parent) : TVisuRectLED(parent) {
  InitLED(*this, 120, 30, TShapeType::stRoundRect);
}
// Runs after the TVisuSquareLED constructor and replaces its shape with stRoundSquare.
TVisuSquareRoundLED::TVisuSquareRoundLED(QWidget* parent) : TVisuSquareLED(parent) {
  InitLED(*this, 30, 30, TShapeType::stRoundSquare);
}

// ---- TVisuTextIndicator -------------------------------------------------------------------------

TVisuTextIndicator::TVisuTextIndicator(QWidget* parent) : TVisuControl(parent) {
  resize(140, 36);
  Caption.SetCaption("Status mit Text");
  // With the caption on the right, the indicator square sits at the left; see IndicatorRect.
  Caption.SetPosition(TCaptionPos::cpRight);
  // The caption font starts as a copy of the control's Font but is drawn in black.
  TVisuFont f = Font;
  f.Color = TVisuColors::clBlack;
  f.Style = TVisuFont::fsBold;
  Caption.SetFont(f);
  // The frame goes around the indicator area only; without this flag, paintEvent frames the whole
  // inner rect.
  Design.SetIndicatorFrame(true);
}

// Example on a 140x36 control with no frame: inner rect (0,0)-(139,35), right 140, bottom 36.
// cpLeft gives (104,0)-(139,35), a square at the right end, and cpRight gives (0,0)-(35,35) at the
// left end. cpTop gives the lower half from y 18, and cpBottom the upper half down to y 17.
QRect TVisuTextIndicator::IndicatorRect() const {
  const QRect r = GetInnerRect();
  const int right = r.right() + 1, bottom = r.bottom() + 1;  // exclusive edges
  switch (Caption.Position()) {
    case TCaptionPos::cpLeft:
      return QRect(QPoint(right - bottom, r.top()), QPoint(right - 1, bottom - 1));
    case TCaptionPos::cpTop:
      return QRect(QPoint(r.left(), bottom / 2), QPoint(right - 1, bottom - 1));
    case TCaptionPos::cpRight:
      return QRect(QPoint(r.left(), r.top()), QPoint(bottom - 1, bottom - 1));
    case TCaptionPos::cpBottom:
      return QRect(QPoint(r.left(), r.top()), QPoint(right - 1, bottom / 2 - 1));
  }
  // Reached only for a position value outside the four handled cases.
  return r;
}

void TVisuTextIndicator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = GetInnerRect();
  const QRect ind = IndicatorRect();
  const int W = width(), H = height(), FO = GetFrameOffset(), ih = GetInnerHeight();
  // Background first, then the indicator, then the texts, then the frame, so the frame is never
  // painted over.
  if (!Caption.Transparent()) FillOutline(p, r, VisuColor(Caption.Color()));
  const QColor state = CurrentStateColor();
  FillOutline(p, ind, state);
  // The caption.
  p.setFont(VisuQFont(Caption.Font()));
  p.setPen(VisuColor(Caption.Font().Color));
  const QString cap = ToQString(Caption.Caption());
  QSize ts = TextSize(p, cap);
  // The caption sits 5 pixels inside the frame on the left, or 5 pixels past the indicator on the
  // right. For top and bottom it is centred in the upper or lower half.
  int x = 0, y = 0;
  switch (Caption.Position()) {
    case TCaptionPos::cpLeft:
      x = FO + 5, y = (H - ts.height()) / 2;
      break;
    case TCaptionPos::cpTop:
      x = (W - ts.width()) / 2, y = FO + (ih / 2 - ts.height()) / 2;
      break;
    case TCaptionPos::cpRight:
      x = ind.right() + 1 + 5, y = (H - ts.height()) / 2;
      break;
    case TCaptionPos::cpBottom:
      x = (W - ts.width()) / 2, y = ih / 2 + (ih / 2 - ts.height()) / 2;
      break;
  }
  p.drawText(QRect(x, y, ts.width() + 1, ts.height()), Qt::AlignLeft | Qt::AlignTop, cap);
  // The state text on the state colour.
  if (Design.ShowText()) {
    p.setFont(VisuQFont(Font));
    p.setPen(VisuColor(Font.Color));
    const QString st = ToQString(StateText(Design, VisuData.Status()));
    ts = TextSize(p, st);
    // The state text is centred on the indicator: across a square of side H for left and right,
    // and across the full width for top and bottom.
    switch (Caption.Position()) {
      case TCaptionPos::cpLeft:
        x = ind.left() + (H - ts.width()) / 2, y = (H - ts.height()) / 2;
        break;
      case TCaptionPos::cpTop:
        x = (W - ts.width()) / 2, y = ih / 2 + (ih / 2 - ts.height()) / 2;
        break;
      case TCaptionPos::cpRight:
        x = (H - ts.width()) / 2, y = (H - ts.height()) / 2;
        break;
      case TCaptionPos::cpBottom:
        x = (W - ts.width()) / 2, y = FO + (ih / 2 - ts.height()) / 2;
        break;
    }
    // The patch behind the state text takes the state colour only where it overlaps the indicator.
    p.fillRect(QRect(x, y, ts.width(), ts.height()).intersected(ind), state);
    p.drawText(QRect(x, y, ts.width() + 1, ts.height()), Qt::AlignLeft | Qt::AlignTop, st);
  }
  if (Design.FrameStyle() != TFrameStyle::fsNone) {
    const bool sunken = Design.FrameStyle() == TFrameStyle::fsSunken;
    const QColor dark = VisuColor(TVisuColors::clBtnShadow), white = VisuColor(TVisuColors::clWhite);
    // IndicatorFrame chooses between framing the indicator and framing the whole inner area.
    QRect fr = Design.IndicatorFrame() ? ind : r;
    Frame3D(p, fr, sunken ? dark : white, sunken ? white : dark, Design.FrameWidth());
  }
  if (DesignFocus()) DrawFocusRect(this, p, GetFullRect());
}

bool TVisuTextIndicator::ReadProperty(std::string_view name, const TFilerValue& v) {
  // Caption.* names reach Caption with the 8-character prefix stripped; all names other than Color
  // go on to TVisuControl.
  if (StartsWith(name, "Caption.")) return Caption.ReadProperty(name.substr(8), v);
  if (name == "Color")
    Color = ReadColorValue(v);
  else
    return TVisuControl::ReadProperty(name, v);
  return true;
}

// Caption.* and Color sort before the base's Design.* records, so name order is kept.
void TVisuTextIndicator::WriteProperties(std::vector<TPropertyRecord>& out) const {
  Caption.WriteProperties("Caption.", out);
  PutColor(out, "Color", Color);
  TVisuControl::WriteProperties(out);
}

// ---- counters -----------------------------------------------------------------------------------

void TVisuCounter::SetCount(int32_t count) {
  // An equal value skips the repaint.
  if (count == fCount) return;
  fCount = count;
  update();
}

void TVisuCounter::Tick() {
  // Counts one step per Tick, but only while the bound status is vsOn.
  if (VisuData.Status() != TVisuState::vsOn) return;
  ++fCount;
  update();
}

// Replaces the base version; besides storing the state, it records whether the counter runs, which
// TVisuMinuteTimer::Tick checks.
void TVisuCounter::SetStatus(int32_t s, int32_t m, int32_t k, TKanalArt kind, TVisuState state) {
  if (!IsBoundTo(s, m, k, kind)) return;
  VisuData.SetStatus(state);
  fRunning = state == TVisuState::vsOn;
}

// UndefColor fills the inner area. A square at its left, from the inner top-left to x =
// r.bottom(), shows the state colour. The count is right-aligned 5 pixels inside the frame and
// centred vertically.
void TVisuCounter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = GetInnerRect();
  FillOutline(p, r, VisuColor(Design.UndefColor()));
  FillOutline(p, QRect(QPoint(r.left(), r.top()), QPoint(r.bottom(), r.bottom())), CurrentStateColor());
  DrawFrame(p);
  p.setFont(VisuQFont(Design.Font()));
  p.setPen(VisuColor(Design.Font().Color));
  const QString text = ToQString(CountText());
  const QSize ts = TextSize(p, text);
  p.drawText(
      QRect(width() - ts.width() - GetFrameOffset() - 5, (height() - ts.height()) / 2, ts.width() + 1, ts.height()),
      Qt::AlignLeft | Qt::AlignTop, text);
  if (DesignFocus()) DrawFocusRect(this, p, GetFullRect());
}

TVisuMinuteTimer::TVisuMinuteTimer(QWidget* parent) : TVisuCounter(parent) {
  resize(80, 22);
  // The count is drawn in Design's font, whose colour is set to white here.
  TVisuFont f = Design.Font();
  f.Color = TVisuColors::clWhite;
  Design.SetFont(f);
}

void TVisuMinuteTimer::Tick() {
  // Counts by fRunning, which only SetStatus sets, rather than by reading the status.
  if (!fRunning) return;
  ++fCount;
  update();
}

std::string TVisuMinuteTimer::CountText() const {
  char buf[32];
  // Quotient by 60 before the colon and the remainder after it, padded to two digits: 125 gives
  // "2:05" and 59 gives "0:59".
  std::snprintf(buf, sizeof buf, "%d:%2.2d", fCount / 60, fCount % 60);
  return buf;
}

TVisuCycleCounter::TVisuCycleCounter(QWidget* parent) : TVisuCounter(parent) {
  resize(80, 22);
  TVisuFont f = Design.Font();
  f.Color = TVisuColors::clWhite;
  Design.SetFont(f);
}

void TVisuCycleCounter::SetStatus(int32_t s, int32_t m, int32_t k, TKanalArt kind, TVisuState state) {
  if (!IsBoundTo(s, m, k, kind)) return;
  VisuData.SetStatus(state);
  fRunning = state == TVisuState::vsOn;
  // Each vsOn report for the bound channel adds one, a repeated vsOn included; other states only
  // store the state.
  if (state == TVisuState::vsOn) {
    ++fCount;
    update();
  }
}

std::string TVisuCycleCounter::CountText() const { return std::to_string(fCount); }

// ---- summary ------------------------------------------------------------------------------------

TVisuSummenControl::TVisuSummenControl(QWidget* parent)
    : QWidget(parent), TVisuComponent(this), TVisuDesignerBase(*this, kControlPolicy) {
  TVisuFont f = Design.Font();
  // The summary's state text is drawn white and bold in Design's font.
  f.Color = TVisuColors::clWhite;
  f.Style = TVisuFont::fsBold;
  Design.SetFont(f);
}

void TVisuSummenControl::GetChannel(int i, int32_t& s, int32_t& m, int32_t& k, TKanalArt& kind, std::string& name) {
  // An out-of-range i leaves every output unchanged.
  if (i < 0 || i >= GetChannelCount()) return;
  const auto& c = *Kanaele[size_t(i)];
  s = c.Steuermodul, m = c.Modul, k = c.Kanal, kind = c.KanalArt, name = c.Hint;
}

void TVisuSummenControl::AddChannel(int32_t s, int32_t m, int32_t k, TKanalArt kind, const std::string& name) {
  auto item = std::make_unique<TVisuDataCollectionItem>();
  // The item is tied to this control and its kind before its numbers are set. Adding a channel
  // turns ShowHint on and refreshes the tooltip.
  item->Init(this, kind);
  item->Steuermodul = s, item->Modul = m, item->Kanal = k, item->Hint = name;
  Kanaele.push_back(std::move(item));
  ShowHint = true;
  UpdateToolTip();
}

void TVisuSummenControl::SetStatus(int32_t s, int32_t m, int32_t k, TKanalArt kind, TVisuState state) {
  // Every item matching all four values takes the state, duplicates included. The summary is then
  // vsOn if any item is vsOn and vsUnknown otherwise, never vsOff. Repaints on every call, whether
  // or not an item matched.
  bool anyOn = false;
  for (auto& c : Kanaele) {
    if (c->KanalArt == kind && c->Steuermodul == s && c->Modul == m && c->Kanal == k) c->SetStatus(state);
    anyOn = anyOn || c->Status() == TVisuState::vsOn;
  }
  fVisuState = anyOn ? TVisuState::vsOn : TVisuState::vsUnknown;
  update();
}

void TVisuSummenControl::SetHint(const std::string& hint) {
  TVisuComponent::SetHint(hint);
  UpdateToolTip();
}

void TVisuSummenControl::UpdateToolTip() {
  // In the designer each channel name is appended after a "\r", following the control's own hint.
  std::string text = Hint();
  if (Designing())
    for (const auto& c : Kanaele) text += "\r" + c->Hint;
  setToolTip(ShowHint || Designing() ? HintToolTip(text) : QString());
  setToolTipDuration(Designing() ? 10000 : -1);
}

bool TVisuSummenControl::ReadProperty(std::string_view name, const TFilerValue& v) {
  // A null data pointer means only Design. names are routed; VisuData. names fall through to the
  // later checks.
  if (ReadDesignOrData(Design, nullptr, name, v)) return true;
  if (name == "Kanaele") {
    // Kanaele must be a collection, else EReadError is thrown. The list is replaced, not extended.
    // Each item starts as kaUnknown, and then its properties are applied one by one, with their
    // results ignored.
    if (v.Type() != TValueType::vaCollection) throw EReadError(Ansi("Ungültiger Eigenschaftswert"));
    Kanaele.clear();
    for (const auto& rec : v.Items()) {
      auto item = std::make_unique<TVisuDataCollectionItem>();
      item->Init(this, TKanalArt::kaUnknown);
      for (const auto& p : rec.Properties) item->ReadProperty(p.Name, p.Value);
      Kanaele.push_back(std::move(item));
    }
  } else if (name == "ShowHint") {
    ShowHint = v.AsBoolean();
  } else if (name == "UserLevel") {
    UserLevel = v.AsInteger();
  } else if (name == "VisuState") {
    // Accepts an integer, cast straight to TVisuState, or an identifier; any identifier other than
    // vsOn and vsOff reads as vsUnknown.
    const std::string id = v.IsInteger() ? std::string() : v.AsIdent();
    fVisuState = v.IsInteger()   ? TVisuState(v.AsInteger())
                 : id == "vsOn"  ? TVisuState::vsOn
                 : id == "vsOff" ? TVisuState::vsOff
                                 : TVisuState::vsUnknown;
  } else {
    return TVisuComponent::ReadProperty(name, v);
  }
  return true;
}

// Name order: Design.*, then Kanaele as a collection of each item's properties, then ShowHint and
// UserLevel. Last comes VisuState as an identifier, which ReadProperty reads back.
void TVisuSummenControl::WriteProperties(std::vector<TPropertyRecord>& out) const {
  Design.WriteProperties("Design.", out);
  std::vector<TCollectionItemRecord> items;
  for (const auto& c : Kanaele) items.push_back(TCollectionItemRecord{std::nullopt, c->Properties()});
  out.push_back({"Kanaele", TFilerValue::Collection(std::move(items))});
  PutBool(out, "ShowHint", ShowHint);
  PutInt(out, "UserLevel", UserLevel);
  out.push_back({"VisuState", TFilerValue::Ident(EnumName(fVisuState))});
}

TSummenStatus::TSummenStatus(QWidget* parent) : TVisuSummenControl(parent) {
  resize(120, 50);
  // Border 7 is the inset of the state area from the left, right and bottom edges in paintEvent.
  Design.SetBorderWidth(7);
  Design.SetFrameStyle(TFrameStyle::fsNone);
  CaptionFont.Color = TVisuColors::clBlack;
  CaptionFont.Style = TVisuFont::fsBold;
}

void TSummenStatus::SetText(int i, const std::string& text) {
  // Only text 0, the caption, can be set; other indices are ignored.
  if (i != 0) return;
  Caption = text;
  update();
}

void TSummenStatus::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect();
  // The whole control is filled with CaptionColor and framed. The caption goes at the top and the
  // state area below it.
  FillOutline(p, r, VisuColor(CaptionColor));
  const QColor dark = VisuColor(static_cast<int32_t>(0xFF000015u)), white = VisuColor(TVisuColors::clWhite);
  if (Design.FrameStyle() == TFrameStyle::fsSunken)
    Frame3D(p, r, dark, white, Design.FrameWidth());
  else if (Design.FrameStyle() == TFrameStyle::fsRaised)
    Frame3D(p, r, white, dark, Design.FrameWidth());
  TVisuFont canvasFont = CaptionFont;  // the font the canvas holds while this control paints
  p.setFont(VisuQFont(canvasFont));
  p.setPen(VisuColor(canvasFont.Color));
  const QString cap = ToQString(Caption);
  const QSize ts = TextSize(p, cap);
  p.save();
  // The clip keeps a long caption inside the control.
  p.setClipRect(r);
  p.drawText(QRect(r.left(), r.top() + 5, r.width(), ts.height()), Qt::AlignHCenter | Qt::AlignTop, cap);
  p.restore();
  const int bw = Design.BorderWidth();
  // The state area starts 10 pixels below the caption's height and is inset by the border width.
  // Example: 120x50, border 7, caption 13 pixels high gives (7,23)-(112,42).
  QRect state(QPoint(r.left() + bw, r.top() + ts.height() + 10), QPoint(r.right() - bw, r.bottom() - bw));
  // A control too small for the area shows only the caption; returning here also skips the focus
  // frame.
  if (state.width() <= 0 || state.height() <= 0) return;
  const int32_t color = fVisuState == TVisuState::vsOn    ? Design.OnColor()
                        : fVisuState == TVisuState::vsOff ? Design.OffColor()
                                                          : Design.UndefColor();
  FillOutline(p, state, VisuColor(color));
  {
    // The state text borrows the canvas font in the design's font and gives it back afterwards.
    const TVisuFont& f = Design.Font();
    const TFontSave borrowed(canvasFont, f.Style, f.Size, f.Color, f.Name);
    p.setFont(VisuQFont(canvasFont));
    p.setPen(VisuColor(canvasFont.Color));
    DrawCentred(p, state, ToQString(StateText(Design, fVisuState)));
  }
  // borrowed has restored canvasFont on leaving the block, so the caption font is set again for
  // later drawing.
  p.setFont(VisuQFont(canvasFont));
  QRect fr = state.adjusted(-1, -1, 1, 1);
  // A one-pixel sunken frame just outside the state area.
  Frame3D(p, fr, dark, white, 1);
  if (DesignFocus()) DrawFocusRect(this, p, rect());
}

// ---- TVisuText ----------------------------------------------------------------------------------

TVisuText::TVisuText(QWidget* parent)
    : QWidget(parent), TVisuComponent(this), TVisuDesignerBase(*this, kControlPolicy) {
  resize(60, 18);
  Font.Color = TVisuColors::clBlack;
}

void TVisuText::SetCaption(const std::string& caption) {
  fCaption = caption;
  // Resizes to the new text before the repaint.
  AdjustSize();
  update();
}

void TVisuText::SetAutoSize(bool on) {
  fAutoSize = on;
  AdjustSize();
}

void TVisuText::AdjustSize() {
  // Does nothing with AutoSize off or while the page is being read. Width is the text's advance
  // plus 10, and height is one line: text 50 pixels wide gives a 60-pixel control.
  if (!fAutoSize || Reading()) return;
  const QFontMetrics fm(VisuQFont(Font));
  resize(fm.horizontalAdvance(ToQString(fCaption)) + 10, fm.height());
}

void TVisuText::paintEvent(QPaintEvent*) {
  // Nothing is painted while the page is being read.
  if (Reading()) return;
  QPainter p(this);
  if (!Transparent) p.fillRect(rect(), VisuColor(Color));
  p.setFont(VisuQFont(Font));
  p.setPen(VisuColor(Font.Color));
  DrawCentred(p, rect(), ToQString(fCaption), true);
  if (DesignFocus()) DrawFocusRect(this, p, rect());
}

bool TVisuText::ReadProperty(std::string_view name, const TFilerValue& v) {
  // Font.* names go to Font. AutoSize and Caption set the fields directly, so reading never
  // resizes the control.
  if (StartsWith(name, "Font.")) return Font.ReadProperty(name.substr(5), v);
  if (name == "AutoSize")
    fAutoSize = v.AsBoolean();
  else if (name == "Caption")
    fCaption = v.AsString();
  else if (name == "Color")
    Color = ReadColorValue(v);
  else if (name == "Transparent")
    Transparent = v.AsBoolean();
  else
    return TVisuComponent::ReadProperty(name, v);
  return true;
}

void TVisuText::WriteProperties(std::vector<TPropertyRecord>& out) const {
  // Name order: AutoSize, Caption, Color, Font.*, Transparent.
  PutBool(out, "AutoSize", fAutoSize);
  PutText(out, "Caption", fCaption);
  PutColor(out, "Color", Color);
  Font.WriteProperties("Font.", out);
  PutBool(out, "Transparent", Transparent);
}

// ---- TIndexControl ------------------------------------------------------------------------------

namespace {
// Sets these five policy fields explicitly; the rest keep their defaults.
const TDesignPolicy kIndexPolicy{
    .repaintFocus = false, .repaintDesigning = false, .mouseAlways = true, .dragAlways = true, .usesDontMove = true};
}

TIndexControl::TIndexControl(QWidget* parent)
    : QWidget(parent), TVisuComponent(this), TVisuDesignerBase(*this, kIndexPolicy) {
  resize(40, 40);
  // Both index entries accept the same four channel kinds; IsKindAllowed tests against this set.
  const TKanalArtSet allowed = KanalArtBit(TKanalArt::kaEingang) | KanalArtBit(TKanalArt::kaAusgang) |
                               KanalArtBit(TKanalArt::kaUhr) | KanalArtBit(TKanalArt::kaMerker);
  EinIndex.IndexName = Ansi("Index für Kanal eingeschaltet");
  AusIndex.IndexName = Ansi("Index für Kanal ausgeschaltet");
  EinIndex.AllowedType = AusIndex.AllowedType = allowed;
}

namespace {
template <class C>
auto* InfoOf(C& c, int i) {
  return i == 0 ? &c.EinIndex : i == 1 ? &c.AusIndex : nullptr;
}
}  // namespace

std::string TIndexControl::GetText(int i) {
  // For an i other than 0 or 1, the getters return an empty string, -1 or null, and the setters do
  // nothing.
  const TIndexInfo* info = InfoOf(*this, i);
  return info ? info->IndexName : std::string();
}
void TIndexControl::SetText(int i, const std::string& text) {
  if (TIndexInfo* info = InfoOf(*this, i)) info->IndexName = text;
}
int32_t TIndexControl::GetCommand(int i) {
  const TIndexInfo* info = InfoOf(*this, i);
  return info ? info->Command : -1;
}
std::string TIndexControl::GetCommandName(int i) {
  const TIndexInfo* info = InfoOf(*this, i);
  return info ? info->CommandName : std::string();
}
int32_t TIndexControl::GetIndex(int i) {
  const TIndexInfo* info = InfoOf(*this, i);
  return info ? info->Index : -1;
}
void TIndexControl::GetIndexBinding(int i, int32_t& s, int32_t& m, int32_t& k, int32_t& shift, TKanalArt& kind) {
  if (const TIndexInfo* info = InfoOf(*this, i))
    s = info->Steuermodul, m = info->Modul, k = info->Kanal, shift = info->Shift, kind = info->KanalArt;
}
TIndexInfo* TIndexControl::GetIndexInfo(int i) { return InfoOf(*this, i); }
void TIndexControl::HandleIndex(int32_t index) {
  // An index equal to EinIndex.Index switches the control on, and one equal to AusIndex.Index
  // switches it off; if both are equal, on wins. Any other index returns without a repaint.
  if (index == EinIndex.Index)
    fOn = true;
  else if (index == AusIndex.Index)
    fOn = false;
  else
    return;
  update();
}
bool TIndexControl::IsKindAllowed(int i, TKanalArt kind) {
  const TIndexInfo* info = InfoOf(*this, i);
  // False for an invalid i; otherwise whether kind's bit is in AllowedType.
  return info && (info->AllowedType & KanalArtBit(kind)) != 0;
}
void TIndexControl::SetCommand(int i, int32_t command, const std::string& name) {
  if (TIndexInfo* info = InfoOf(*this, i)) info->Command = command, info->CommandName = name;
}
void TIndexControl::SetIndex(int i, int32_t index) {
  if (TIndexInfo* info = InfoOf(*this, i)) info->Index = index;
}
void TIndexControl::SetIndexBinding(int i, int32_t s, int32_t m, int32_t k, int32_t shift, TKanalArt kind) {
  if (TIndexInfo* info = InfoOf(*this, i))
    info->Steuermodul = s, info->Modul = m, info->Kanal = k, info->Shift = shift, info->KanalArt = kind;
}

void TIndexControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Red when on and green when off, over the whole control.
  FillOutline(p, rect(), VisuColor(fOn ? TVisuColors::clRed : TVisuColors::clGreen));
}

bool TIndexControl::ReadProperty(std::string_view name, const TFilerValue& v) {
  // AusIndex.* and EinIndex.* names are handed on with the 9-character prefix stripped.
  if (StartsWith(name, "AusIndex.")) return AusIndex.ReadProperty(name.substr(9), v);
  if (StartsWith(name, "EinIndex.")) return EinIndex.ReadProperty(name.substr(9), v);
  if (name == "DontMove")
    DontMove = v.AsBoolean();
  else
    return TVisuComponent::ReadProperty(name, v);
  return true;
}

void TIndexControl::WriteProperties(std::vector<TPropertyRecord>& out) const {
  // Name order: AusIndex.*, DontMove, EinIndex.*.
  AusIndex.WriteProperties("AusIndex.", out);
  PutBool(out, "DontMove", DontMove);
  EinIndex.WriteProperties("EinIndex.", out);
}

}  // namespace zyn
