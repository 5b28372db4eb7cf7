/*
 * Implements the visualisation's clickable controls. Telegram buttons send a stored telegram
 * through a handler when released. Push buttons read and write their caption, font, position lock
 * and user level as property records. The navigating controls, a drawn button and a patterned
 * segment, call Navigate on release. The remaining buttons are the TVNButton with its target and
 * run-time buttons that connect or disconnect controllers or end the application. Most controls
 * ignore the mouse while Designing() is true and draw a focus rectangle while DesignFocus() is
 * set. Each ReadProperty takes its own names and hands the rest to its base, and WriteProperties
 * puts the same names back.
 */
#include "visu/ui/VisuButtons.h"

#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "platform/QtText.h"
#include "shell/GlobalGui.h"
#include "widgets/controls/ZCLApplication.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace zyn {

namespace {

// Draws the widget style's focus frame around the whole widget with the caller's painter.
void FocusRect(QWidget* w, QPainter& p) {
  QStyleOptionFocusRect opt;
  opt.initFrom(w);
  opt.rect = w->rect();
  w->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, w);
}

// Strips only spaces, not tabs; for example "  P1 " gives "P1", and a string of spaces gives an
// empty string.
std::string Trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

// ---- telegram handling --------------------------------------------------------------------------

void TTeleHandlerBase::EmitTelegram(TTeleType type, int32_t s, int32_t m, int32_t value, int32_t parameter) {
  // Without a handler the telegram is dropped; the handler gets Sender() as its source.
  if (fHandler) fHandler(Sender(), type, s, m, value, parameter);
}

void TTeleHandlerBase::SetTelegram(TTeleType type, int32_t s, int32_t m, int32_t k, int32_t befehl, int32_t shift,
                                   int32_t parameter) {
  Telegram.TeleType = type, Telegram.Steuermodul = s, Telegram.Modul = m, Telegram.Kanal = k;
  Telegram.Befehl = befehl, Telegram.Shift = shift, Telegram.Parameter = parameter;
}

void TTeleHandlerBase::GetTelegram(TTeleType& type, int32_t& s, int32_t& m, int32_t& k, int32_t& befehl, int32_t& shift,
                                   int32_t& parameter) {
  type = Telegram.TeleType, s = Telegram.Steuermodul, m = Telegram.Modul, k = Telegram.Kanal;
  befehl = Telegram.Befehl, shift = Telegram.Shift, parameter = Telegram.Parameter;
}

void TTeleHandlerBase::EmitStored() {
  // Kanal, Befehl and Shift are not sent on their own: the handler gets Telegram.Value() together
  // with type, controller module, module and parameter.
  EmitTelegram(Telegram.TeleType, Telegram.Steuermodul, Telegram.Modul, Telegram.Value(), Telegram.Parameter);
}

// ---- TVisuLEDTeleButton -------------------------------------------------------------------------

TVisuLEDTeleButton::TVisuLEDTeleButton(QWidget* parent) : TVisuControl(parent) {
  // The border width sets how far the LED face sits inside the inner rectangle.
  resize(80, 37);
  Design.SetBorderWidth(7);
  Design.SetFrameStyle(TFrameStyle::fsNone);
}

// Pressing only changes the look; the telegram goes out on release.
void TVisuLEDTeleButton::mousePressEvent(QMouseEvent* e) {
  if (Designing() || e->button() != Qt::LeftButton) return;
  fPressed = true;
  update();
}

// Only the left button clears the pressed look, but any mouse button's release outside design mode
// sends the stored telegram.
void TVisuLEDTeleButton::mouseReleaseEvent(QMouseEvent* e) {
  if (Designing()) return;
  if (e->button() == Qt::LeftButton) {
    fPressed = false;
    update();
  }
  EmitStored();
}

void TVisuLEDTeleButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The LED and its text move one pixel down and right while pressed. For an inner rectangle from
  // (2,2) to (77,34) with border width 7, the LED spans (9,9) to (70,27), and (10,10) to (71,28)
  // while pressed.
  const int pr = fPressed ? 1 : 0;
  const QRect r = GetInnerRect();
  FillOutline(p, r, VisuColor(Color));
  const int bw = Design.BorderWidth();
  const QRect led(QPoint(r.left() + bw + pr, r.top() + bw + pr),
                  QPoint(r.right() + 1 - bw + pr - 1, r.bottom() + 1 - bw + pr - 1));
  const QColor state = CurrentStateColor();
  FillOutline(p, led, state);
  // A ring one pixel outside the LED gets a black and white 3-D frame.
  QRect around = led.adjusted(-1, -1, 1, 1);
  Frame3D(p, around, VisuColor(TVisuColors::clBlack), VisuColor(TVisuColors::clWhite), 1);
  if (Design.ShowText()) {
    p.setFont(VisuQFont(Font));
    p.setPen(VisuColor(Font.Color));
    DrawCentred(p, rect().translated(pr, pr), ToQString(StateText(Design, VisuData.Status())));
  }
  const QColor white = VisuColor(TVisuColors::clWhite), dark = VisuColor(static_cast<int32_t>(0xFF000015u));
  QRect all = rect();
  // The outer frame swaps its light and dark edges while pressed, so the button looks sunk.
  Frame3D(p, all, fPressed ? dark : white, fPressed ? white : dark, 1);
  if (DesignFocus()) FocusRect(this, p);
}

bool TVisuLEDTeleButton::ReadProperty(std::string_view name, const TFilerValue& v) {
  // The 9-character prefix is cut off and the rest goes to the telegram; for example
  // "Telegram.Modul" becomes "Modul".
  if (StartsWith(name, "Telegram.")) return Telegram.ReadProperty(name.substr(9), v);
  return TVisuControl::ReadProperty(name, v);
}

void TVisuLEDTeleButton::WriteProperties(std::vector<TPropertyRecord>& out) const {
  TVisuControl::WriteProperties(out);
  Telegram.WriteProperties("Telegram.", out);
}

// ---- push buttons -------------------------------------------------------------------------------

TVisuPushButton::TVisuPushButton(QWidget* parent, TDesignPolicy policy, bool storesUserLevel)
    : QPushButton(parent), TVisuComponent(this), TVisuDesignerBase(*this, policy), StoresUserLevel(storesUserLevel) {
  // Tab focus only: a mouse click does not take the focus.
  setFocusPolicy(Qt::TabFocus);
}

std::string TVisuPushButton::Caption() const { return FromQString(text()); }
void TVisuPushButton::SetCaption(const std::string& caption) { setText(ToQString(caption)); }

// Only grows the button to the size hint, never shrinks it; an empty caption leaves the size
// alone.
void TVisuPushButton::FitCaption() {
  if (text().isEmpty()) return;
  const QSize hint = sizeHint();
  resize(std::max(width(), hint.width()), std::max(height(), hint.height()));
}

// The font is kept in fFont, so WriteProperties writes "Font." entries only once a font has been
// set.
void TVisuPushButton::SetFont(const TVisuFont& font) {
  fFont = font;
  setFont(VisuQFont(font));
}

bool TVisuPushButton::ReadProperty(std::string_view name, const TFilerValue& v) {
  if (StartsWith(name, "Font.")) {
    // Each "Font." entry starts from the current font or a default one, changes one field and sets
    // the font again, so several entries add up. An unknown field name returns false.
    TVisuFont font = fFont.value_or(TVisuFont{});
    if (!font.ReadProperty(name.substr(5), v)) return false;
    SetFont(font);
    return true;
  }
  if (name == "Caption")
    SetCaption(v.AsString());
  else if (name == "DontMove")
    DontMove = v.AsBoolean();
  else if (name == "UserLevel" && StoresUserLevel)
    UserLevel = v.AsInteger();
  else
    return TVisuComponent::ReadProperty(name, v);
  return true;
}

void TVisuPushButton::WriteProperties(std::vector<TPropertyRecord>& out) const {
  // "Enabled" is not stored: a button follows the design flag (enabled in the designer, disabled
  // when switched out of it), and a page stored with its buttons disabled would give the run time
  // an exit or connect button that can never be pressed.
  PutText(out, "Caption", Caption());
  if (fFont) fFont->WriteProperties("Font.", out);
  PutBool(out, "DontMove", DontMove);
  // Written only under the same flag that ReadProperty checks.
  if (StoresUserLevel) PutInt(out, "UserLevel", UserLevel);
}

void TVisuPushButton::paintEvent(QPaintEvent* e) {
  QPushButton::paintEvent(e);
  if (DesignFocus()) {
    QPainter p(this);
    FocusRect(this, p);
  }
}

namespace {
const TDesignPolicy kTeleButtonPolicy{.usesDontMove = true};
}

// Tele buttons store their user level and start 30 by 30.
TBaseTeleButton::TBaseTeleButton(QWidget* parent) : TVisuPushButton(parent, kTeleButtonPolicy, true) { resize(30, 30); }

// A tooltip duration of -1 lets Qt derive how long the tooltip stays from the length of its text.
TTeleButton::TTeleButton(QWidget* parent) : TBaseTeleButton(parent) { setToolTipDuration(-1); }

void TTeleButton::mousePressEvent(QMouseEvent* e) {
  if (Designing()) return;
  QPushButton::mousePressEvent(e);
  if (e->button() == Qt::LeftButton) fPressed = true;
}

void TTeleButton::mouseReleaseEvent(QMouseEvent* e) {
  if (Designing()) return;
  QPushButton::mouseReleaseEvent(e);
  if (e->button() != Qt::LeftButton) return;
  fPressed = false;
  update();
  // A zero Shift is replaced in Telegram itself (5 for vtAusTele, 4 for vtEinEmu), so the new
  // value stays and WriteProperties saves it.
  if (Telegram.TeleType == TTeleType::vtAusTele && Telegram.Shift == 0) Telegram.Shift = 5;
  if (Telegram.TeleType == TTeleType::vtEinEmu && Telegram.Shift == 0) Telegram.Shift = 4;
  EmitStored();
}

bool TTeleButton::ReadProperty(std::string_view name, const TFilerValue& v) {
  if (StartsWith(name, "Telegram.")) return Telegram.ReadProperty(name.substr(9), v);
  return TBaseTeleButton::ReadProperty(name, v);
}

void TTeleButton::WriteProperties(std::vector<TPropertyRecord>& out) const {
  TBaseTeleButton::WriteProperties(out);
  Telegram.WriteProperties("Telegram.", out);
}

// ---- navigating controls -------------------------------------------------------------------------

namespace {
const TDesignPolicy kNavButtonPolicy{.focusIgnored = true, .enabledFollows = true, .mouseAlways = true};
const TDesignPolicy kSegmentPolicy{.mouseAlways = true};
}  // namespace

TNavigatingControl::TNavigatingControl(QWidget* parent, TDesignPolicy policy)
    : QWidget(parent), TVisuComponent(this), TVisuDesignerBase(*this, policy) {
  // With Qt::WA_Hover set, Qt repaints the widget when the mouse enters or leaves it.
  setAttribute(Qt::WA_Hover);
}

// An unchanged target returns early; an empty target clears the tooltip.
void TNavigatingControl::SetTarget(const std::string& target) {
  if (target == Ziel) return;
  Ziel = target;
  SetHint(target);
  setToolTip(target.empty() ? QString() : ToQString(target));
}

// fHot drives the hot look of the navigation button and the visibility of the segment's pattern.
void TNavigatingControl::enterEvent(QEnterEvent*) {
  fHot = true;
  update();
}

void TNavigatingControl::leaveEvent(QEvent*) {
  fHot = false;
  update();
}

void TNavigatingControl::mousePressEvent(QMouseEvent* e) {
  if (Designing() || e->button() != Qt::LeftButton) return;
  fPressed = true;
  update();
}

// Any mouse button's release outside design mode navigates; only the left button clears the
// pressed look.
void TNavigatingControl::mouseReleaseEvent(QMouseEvent* e) {
  if (Designing()) return;
  if (e->button() == Qt::LeftButton) {
    fPressed = false;
    update();
  }
  Navigate(this);
}

TNavigationButton::TNavigationButton(QWidget* parent) : TNavigatingControl(parent, kNavButtonPolicy) {
  resize(75, 25);
  Font.Color = TVisuColors::clWindowText;
}

void TNavigationButton::SetCaption(const std::string& caption) {
  if (caption == fCaption) return;
  fCaption = caption;
  update();
}

// Margin example: a style button margin of 6 gives 10 pixels per side, so a 50-pixel caption needs
// a width of at least 70. The height needs the font height plus 8. Both only grow.
void TNavigationButton::FitCaption() {
  if (fCaption.empty()) return;
  // The caption beside the 3-D frame and the inner mark on both sides, as a push button's margin.
  const QFontMetrics metrics(VisuQFont(Font));
  const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this) + 4;
  resize(std::max(width(), metrics.horizontalAdvance(ToQString(fCaption)) + 2 * margin),
         std::max(height(), metrics.height() + 8));
}

void TNavigationButton::Loaded() {
  // At run time a button whose target is empty or only spaces is disabled; in the designer it
  // stays enabled and gets the fuchsia mark instead.
  if (Trimmed(Ziel).empty() && !Designing()) setEnabled(false);
}

void TNavigationButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor brush = VisuColor(Color);
  const QColor pen = Designing() && Trimmed(Ziel).empty() ? VisuColor(TVisuColors::clFuchsia) : brush;
  p.setFont(VisuQFont(Font));
  // This branch returns early, so the fuchsia mark and the 3-D frame are drawn only without visual
  // styles.
  if (ZCLApplication().UseVisualStyles()) {
    // The platform's push button: pressed, else hot, else normal, with the caption in it.
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = rect();
    option.text = ToQString(fCaption);
    option.fontMetrics = p.fontMetrics();
    option.palette.setColor(QPalette::Button, brush);
    option.palette.setColor(QPalette::ButtonText, VisuColor(Font.Color));
    // The state bits that initFrom took over are cleared, then exactly one look is set; focus is
    // never drawn.
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_Raised | QStyle::State_HasFocus);
    if (fPressed)
      option.state |= QStyle::State_Sunken;
    else if (fHot)
      option.state |= QStyle::State_MouseOver | QStyle::State_Raised;
    else
      option.state |= QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
    return;
  }
  p.fillRect(rect(), brush);
  // Inside the 3-D frame, so that the designer's mark of a button without target stays visible.
  p.setPen(pen);
  p.drawRect(rect().adjusted(1, 1, -2, -2));
  // A disabled button's caption takes the palette's disabled text colour.
  p.setPen(isEnabled() ? VisuColor(Font.Color) : palette().color(QPalette::Disabled, QPalette::WindowText));
  const int d = fPressed ? 1 : 0;
  DrawCentred(p, rect().translated(d, d), ToQString(fCaption), true);
  const QColor white = VisuColor(TVisuColors::clWhite), dark = VisuColor(static_cast<int32_t>(0xFF000015u));
  QRect all = rect();
  Frame3D(p, all, fPressed ? dark : white, fPressed ? white : dark, 1);
}

bool TNavigationButton::ReadProperty(std::string_view name, const TFilerValue& v) {
  if (StartsWith(name, "Font.")) return Font.ReadProperty(name.substr(5), v);
  if (name == "Caption")
    fCaption = v.AsString();
  else if (name == "UserLevel")
    UserLevel = v.AsInteger();
  else if (name == "Ziel")
    Ziel = v.AsString();
  else
    return TVisuComponent::ReadProperty(name, v);
  return true;
}

void TNavigationButton::WriteProperties(std::vector<TPropertyRecord>& out) const {
  PutText(out, "Caption", fCaption);
  Font.WriteProperties("Font.", out);
  PutInt(out, "UserLevel", UserLevel);
  PutText(out, "Ziel", Ziel);
}

// ---- TSegmentControl ----------------------------------------------------------------------------

namespace {
const char* const kBrushStyles[] = {"bsSolid",     "bsClear",     "bsHorizontal", "bsVertical",
                                    "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};
// Any value outside the eight styles gives no brush.
Qt::BrushStyle QtBrush(TBrushStyle s) {
  switch (s) {
    case bsSolid:
      return Qt::SolidPattern;
    case bsClear:
      return Qt::NoBrush;
    case bsHorizontal:
      return Qt::HorPattern;
    case bsVertical:
      return Qt::VerPattern;
    case bsFDiagonal:
      return Qt::BDiagPattern;  // the class library's "forward" runs up
    case bsBDiagonal:
      return Qt::FDiagPattern;
    case bsCross:
      return Qt::CrossPattern;
    case bsDiagCross:
      return Qt::DiagCrossPattern;
  }
  return Qt::NoBrush;
}
}  // namespace

// Only the values 0 to 7 have names; any other value gives an empty string, which WriteProperties
// then writes as an integer.
std::string EnumName(TBrushStyle v) {
  const int i = static_cast<int>(v);
  return i >= 0 && i < 8 ? kBrushStyles[i] : std::string();
}

TSegmentControl::TSegmentControl(QWidget* parent) : TNavigatingControl(parent, kSegmentPolicy) { resize(75, 50); }

void TSegmentControl::SetPattern(TBrushStyle v) {
  // The setters repaint only when the value actually changes.
  if (v != fPattern) fPattern = v, update();
}
void TSegmentControl::SetPatternColor(int32_t v) {
  if (v != fPatternColor) fPatternColor = v, update();
}
void TSegmentControl::SetPatternOnMouse(bool v) {
  if (v != fPatternOnMouse) fPatternOnMouse = v, update();
}

void TSegmentControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor c = VisuColor(fPatternColor);
  QPen pen(c, 3);
  pen.setJoinStyle(Qt::MiterJoin);
  QBrush brush(c, QtBrush(fPattern));
  // The designer always shows outline and pattern. At run time, a segment whose pattern is bsClear
  // or that has PatternOnMouse set is invisible until the mouse is over it. Over it, bsClear shows
  // only the outline. For example, PatternOnMouse with bsCross shows outline and cross-hatching
  // only while hot.
  if (!Designing()) {
    const bool hidden = fPattern == bsClear || fPatternOnMouse;
    if (!fHot) {
      if (hidden) pen = Qt::NoPen, brush = Qt::NoBrush;
    } else if (fPattern == bsClear) {
      brush = Qt::NoBrush;
    }
  }
  p.setPen(pen);
  p.setBrush(brush);
  p.drawRect(rect().adjusted(1, 1, -2, -2));
  if (DesignFocus()) FocusRect(this, p);
}

bool TSegmentControl::ReadProperty(std::string_view name, const TFilerValue& v) {
  if (name == "Pattern") {
    // The pattern may come as an integer or as one of the eight identifiers; any other identifier
    // throws EReadError.
    if (v.IsInteger())
      fPattern = TBrushStyle(v.AsInteger());
    else {
      const std::string id = v.AsIdent();
      int found = -1;
      for (int i = 0; i < 8; ++i)
        if (id == kBrushStyles[i]) found = i;
      if (found < 0) throw EReadError(Ansi("Ungültiger Eigenschaftswert"));
      fPattern = TBrushStyle(found);
    }
  } else if (name == "PatternColor")
    fPatternColor = ReadColorValue(v);
  else if (name == "PatternOnMouse")
    fPatternOnMouse = v.AsBoolean();
  else if (name == "UserLevel")
    UserLevel = v.AsInteger();
  else if (name == "Ziel")
    Ziel = v.AsString();
  else
    return TVisuComponent::ReadProperty(name, v);
  return true;
}

void TSegmentControl::WriteProperties(std::vector<TPropertyRecord>& out) const {
  const std::string pattern = EnumName(fPattern);
  // A named style is written as an identifier, any other value as its integer.
  out.push_back({"Pattern", pattern.empty() ? TFilerValue::Integer(int32_t(fPattern)) : TFilerValue::Ident(pattern)});
  PutColor(out, "PatternColor", fPatternColor);
  PutBool(out, "PatternOnMouse", fPatternOnMouse);
  PutInt(out, "UserLevel", UserLevel);
  PutText(out, "Ziel", Ziel);
}

// ---- TVNButton ----------------------------------------------------------------------------------

namespace {
const TDesignPolicy kVNButtonPolicy{
    .repaintFocus = false, .enabledFollows = true, .mouseAlways = true, .dragAlways = true, .usesDontMove = true};
const TDesignPolicy kRunTimeButtonPolicy{
    .enabledFollows = true, .mouseAlways = true, .dragIgnored = true, .usesDontMove = true};
}  // namespace

TVNButton::TVNButton(QWidget* parent) : TVisuPushButton(parent, kVNButtonPolicy, true) {}

// Unlike TNavigatingControl::SetTarget, this sets no tooltip and has no early return for an
// unchanged target.
void TVNButton::SetTarget(const std::string& target) {
  Target = target;
  SetHint(target);
}

bool TVNButton::ReadProperty(std::string_view name, const TFilerValue& v) {
  if (name == "Target")
    Target = v.AsString();
  else
    return TVisuPushButton::ReadProperty(name, v);
  return true;
}

void TVNButton::WriteProperties(std::vector<TPropertyRecord>& out) const {
  TVisuPushButton::WriteProperties(out);
  PutText(out, "Target", Target);
}

// ---- run-time buttons ---------------------------------------------------------------------------

TVisuSTMConnectButton::TVisuSTMConnectButton(QWidget* parent) : TVisuPushButton(parent, kRunTimeButtonPolicy, false) {}

// Each of these four forwards to its callback; without one set, the call does nothing.
void TVisuSTMConnectButton::ConnectAllStm(QObject* sender) {
  if (fConnectAll) fConnectAll(sender);
}
void TVisuSTMConnectButton::ConnectStm(QObject* sender, int32_t number) {
  if (fConnect) fConnect(sender, number);
}
void TVisuSTMConnectButton::DisconnectAllStm(QObject* sender) {
  if (fDisconnectAll) fDisconnectAll(sender);
}
void TVisuSTMConnectButton::DisconnectStm(QObject* sender, int32_t number) {
  if (fDisconnect) fDisconnect(sender, number);
}
void TVisuSTMConnectButton::SetSTMConnectEvents(TSTMAllEvent connectAll, TSTMAllEvent disconnectAll,
                                                TSTMOneEvent connect, TSTMOneEvent disconnect) {
  fConnectAll = std::move(connectAll), fDisconnectAll = std::move(disconnectAll);
  fConnect = std::move(connect), fDisconnect = std::move(disconnect);
}

// The base click handling runs first. At run time any mouse button's release connects all
// controllers for ctConnect and disconnects all for any other type.
void TVisuSTMConnectButton::mouseReleaseEvent(QMouseEvent* e) {
  QPushButton::mouseReleaseEvent(e);
  if (Designing()) return;
  if (ConnectType == TConnectType::ctConnect)
    ConnectAllStm(this);
  else
    DisconnectAllStm(this);
}

bool TVisuSTMConnectButton::ReadProperty(std::string_view name, const TFilerValue& v) {
  // An integer is taken as it stands; an identifier must be "ctConnect" or "ctDisconnect", or
  // EReadError is thrown.
  if (name == "ConnectType") {
    if (v.IsInteger())
      ConnectType = TConnectType(v.AsInteger());
    else {
      const std::string id = v.AsIdent();
      if (id == "ctConnect")
        ConnectType = TConnectType::ctConnect;
      else if (id == "ctDisconnect")
        ConnectType = TConnectType::ctDisconnect;
      else
        throw EReadError(Ansi("Ungültiger Eigenschaftswert"));
    }
    return true;
  }
  return TVisuPushButton::ReadProperty(name, v);
}

void TVisuSTMConnectButton::WriteProperties(std::vector<TPropertyRecord>& out) const {
  TVisuPushButton::WriteProperties(out);
  // Always written as an identifier: any type other than ctConnect is written as "ctDisconnect".
  out.push_back(
      {"ConnectType", TFilerValue::Ident(ConnectType == TConnectType::ctConnect ? "ctConnect" : "ctDisconnect")});
}

TExitButton::TExitButton(QWidget* parent) : TVisuPushButton(parent, kRunTimeButtonPolicy, false) {}

void TExitButton::mouseReleaseEvent(QMouseEvent* e) {
  QPushButton::mouseReleaseEvent(e);
  if (Designing()) return;
  // The application exits only if the main form widget implements IApplicationExit; otherwise the
  // click does nothing.
  if (auto* exit = dynamic_cast<IApplicationExit*>(MainFormWidget())) exit->ExitApplication();
}

}  // namespace zyn
