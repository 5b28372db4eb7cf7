/*
 * Keeps a number as an edit item's text and changes it by steps. TzbBarSpinEdit formats and parses
 * that text with the prefix and value type, clamps it when limits are set, and writes stepped
 * values into the text being edited. TzbBarSpinEditControl paints the two buttons and turns
 * clicks, Up and Down keys and wheel turns into Spin calls. For press-and-hold repeat, a
 * TSpinWatcher installed on the bar window and the edit reports mouse moves and button and key
 * releases, and it also receives the delay and repeat timer ticks.
 */
#include "widgets/bars/BarSpinEdit.h"

#include "platform/QtText.h"
#include "widgets/bars/BarControl.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/PaintUtils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimerEvent>

#include <cmath>
#include <cstring>

namespace zyn {

namespace {

QLocale NumberLocale() {
  QLocale l;
  // Formatted numbers carry no thousands separators, so the written text stays one plain number.
  l.setNumberOptions(QLocale::OmitGroupSeparator);
  return l;
}

// The bar window's mouse and the edit window's key releases while a button is held or pressed by a
// key, and the repeat timers.
class TSpinWatcher : public QObject {
 public:
  explicit TSpinWatcher(TzbBarSpinEditControl& control) : fControl(control) {}
  // Every event goes on unchanged; the watcher only reports to the control.
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseMove:
        if (fControl.PressedButton() != sbNone) {
          const QPoint p = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
          fControl.MouseMoved(Point(p.x(), p.y()));
        }
        return false;
      case QEvent::MouseButtonRelease:
        // Releasing the left button anywhere ends a mouse hold, even away from the buttons.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) fControl.StopPressing();
        return false;
      case QEvent::KeyRelease:
        fControl.KeyReleased(static_cast<QKeyEvent*>(event)->key());
        return false;
      default:
        return false;
    }
  }

 protected:
  void timerEvent(QTimerEvent* e) override { fControl.TimerTick(e->timerId()); }

 private:
  TzbBarSpinEditControl& fControl;
};

}  // namespace

// ---------------------------------------------------------------- item

TzbBarSpinEdit::TzbBarSpinEdit(TzbBarManager& manager) : TzbBarEdit(manager) { fText = "0"; }

bool TzbBarSpinEdit::InheritsFrom(const char* c) const {
  return std::strcmp(c, kClassName) == 0 || TzbBarEdit::InheritsFrom(c);
}

// Integer mode truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
double TzbBarSpinEdit::Normalized(double x) const { return fValueType == svtInteger ? std::trunc(x) : x; }

std::string TzbBarSpinEdit::WithoutPrefix(const std::string& s) const {
  if (fPrefix.empty()) return s;
  std::string rest = s;
  // Only the first occurrence is removed, wherever it stands and whatever PrefixPlace says. With
  // the prefix " kg", "5 kg" becomes "5".
  if (const size_t at = rest.find(fPrefix); at != std::string::npos) rest.erase(at, fPrefix.size());
  return rest;
}

bool TzbBarSpinEdit::Converts(const std::string& s) const {
  const QString text = ToQString(WithoutPrefix(s)).trimmed();
  bool ok = false;
  // Integer mode accepts only base-10 whole numbers, so "2.5" fails there.
  if (fValueType == svtFloat)
    NumberLocale().toDouble(text, &ok);
  else
    text.toLongLong(&ok, 10);
  return ok;
}

std::string TzbBarSpinEdit::FormatValue(double x) const {
  // Floats keep up to 15 significant digits, and integers are truncated before printing.
  const QString number = fValueType == svtFloat ? NumberLocale().toString(x, 'g', 15)
                                                : QString::number(static_cast<long long>(std::trunc(x)));
  const std::string text = FromQString(number);
  return fPrefixPlace == ppEnd ? text + fPrefix : fPrefix + text;
}

double TzbBarSpinEdit::ParseValue(const std::string& s) const {
  const QString text = ToQString(WithoutPrefix(s)).trimmed();
  bool ok = false;
  const double value =
      fValueType == svtFloat ? NumberLocale().toDouble(text, &ok) : static_cast<double>(text.toLongLong(&ok, 10));
  // A text that is no number reads as MinValue, which is 0 while no limits are set.
  return ok ? value : fMinValue;
}

double TzbBarSpinEdit::ClampValue(double x) const {
  x = Normalized(x);
  // Without limits (both 0) any value passes. With limits 0 to 10 in integer mode, 12.7 becomes 12
  // and then 10.
  if (HasBounds()) {
    if (x < fMinValue) x = fMinValue;
    if (x > fMaxValue) x = fMaxValue;
  }
  return x;
}

void TzbBarSpinEdit::SetValue(double value) {
  const double v = ClampValue(value);
  // Value parses Text again, so an equal value leaves the stored text untouched.
  if (v != Value()) TzbBarEdit::SetText(FormatValue(v));
}

void TzbBarSpinEdit::SetText(const std::string& value) {
  if (!Converts(value)) return;
  TzbBarEdit::SetText(FormatValue(ClampValue(ParseValue(value))));
}

void TzbBarSpinEdit::SetIncrement(double value) {
  value = Normalized(value);
  // In integer mode 0.5 truncates to 0, which becomes 1. Float mode keeps 0.5 but turns 0 or a
  // negative step into 1.
  if (fValueType == svtInteger ? value < 1 : value <= 0) value = 1;
  fIncrement = value;
}

void TzbBarSpinEdit::SetMaxValue(double value) {
  value = Normalized(value);
  if (value == fMaxValue) return;
  fMaxValue = value;
  // Moving one limit past the other drags it along. Then the stored value is clamped again, and so
  // is the text being edited when it holds a number.
  if (fMinValue > fMaxValue) fMinValue = fMaxValue;
  SetValue(Value());
  const std::string cur = GetCurText();
  if (Converts(cur)) SetCurText(FormatValue(ClampValue(ParseValue(cur))));
}

void TzbBarSpinEdit::SetMinValue(double value) {
  value = Normalized(value);
  if (value == fMinValue) return;
  fMinValue = value;
  if (fMaxValue < fMinValue) fMaxValue = fMinValue;
  SetValue(Value());
  const std::string cur = GetCurText();
  if (Converts(cur)) SetCurText(FormatValue(ClampValue(ParseValue(cur))));
}

void TzbBarSpinEdit::SetPrefix(const std::string& value) {
  if (value == fPrefix) return;
  // Read before the prefix changes, because parsing strips the old prefix.
  const double v = Value();
  fPrefix = value;
  TzbBarEdit::SetText(FormatValue(v));
}

void TzbBarSpinEdit::SetPrefixPlace(TzbBarSpinEditPrefixPlace value) {
  if (value == fPrefixPlace) return;
  const double v = Value();
  fPrefixPlace = value;
  TzbBarEdit::SetText(FormatValue(v));
}

void TzbBarSpinEdit::SetValueType(TzbBarSpinEditValueType value) {
  if (value == fValueType) return;
  const double v = Value();
  const std::string cur = GetCurText();
  // Both values are parsed under the old type; "2.5" read as an integer would fail and fall back
  // to MinValue.
  const double curValue = ParseValue(cur);
  fValueType = value;
  // Switching to float leaves the texts as they are, since any integer text also parses as a
  // float.
  if (value != svtInteger) return;
  SetIncrement(fIncrement);
  fMinValue = std::trunc(fMinValue);
  fMaxValue = std::trunc(fMaxValue);
  TzbBarEdit::SetText(FormatValue(ClampValue(v)));
  SetCurText(FormatValue(ClampValue(curValue)));
}

void TzbBarSpinEdit::Spin(TzbBarSpinEditButton button) {
  const std::string cur = GetCurText();
  // Steps from the text being edited, not from the stored value. OnButtonClick fires even when a
  // limit keeps the text unchanged.
  double v = ParseValue(cur);
  if (button == sbUp) v += fIncrement;
  if (button == sbDown) v -= fIncrement;
  const std::string text = FormatValue(ClampValue(v));
  if (text != cur) SetCurText(text);
  if (OnButtonClick) OnButtonClick(*this, button);
}

bool TzbBarSpinEdit::AcceptsChar(QChar c) const {
  if (c.isDigit() || c == QChar(8)) return true;
  // A minus sign is accepted only with a negative lower limit, so it is refused while no limits
  // are set.
  if (c == QLatin1Char('-')) return fMinValue < 0;
  if (fValueType == svtFloat) return QString(c) == NumberLocale().decimalPoint();
  return false;
}

// ---------------------------------------------------------------- control

TzbBarSpinEditControl::TzbBarSpinEditControl(TzbBarItemLink& link, TzbBarWindow& parent)
    : TzbBarEditControl(link, parent), fFilter(std::make_unique<TSpinWatcher>(*this)) {}

// The watcher goes with the control; Qt drops deleted event filters by itself.
TzbBarSpinEditControl::~TzbBarSpinEditControl() {
  // Both timers deliver to the watcher, so they stop here, before it is destroyed.
  fDelay.stop();
  fRepeat.stop();
}

TzbBarSpinEdit& TzbBarSpinEditControl::Spin() const { return static_cast<TzbBarSpinEdit&>(Item()); }

// Height 22 gives c 11, d 4 and a width of 19; height 10 gives 7.
int TzbBarSpinEditControl::ButtonsWidth(int height) {
  const int c = height / 2;
  const int d = (c - 2) / 2;
  return 4 * d + 3;
}

void TzbBarSpinEditControl::Paint(const TRect& r, int view) {
  TRect edit = r;
  fButtons = TRect{};
  const int h = r.Height(), c = h / 2, d = (c - 2) / 2;
  const int width = ButtonsWidth(h);
  // Buttons appear only when they take less than half the width; otherwise fButtons stays empty
  // and HitTest finds no button.
  if (width < r.Width() / 2) {
    edit.Right -= width;
    TRect strip = Rect(edit.Right, r.Top, r.Right, r.Bottom);
    TCanvas& dc = Parent().Canvas();
    const TzbBarItemControlPainter& p = Parent().Manager().PainterClass();
    p.DrawSpinEditSides(*this, dc, strip);
    fButtons = strip;
    const bool selected = IsSelected() && !Parent().Manager().IsCustomizing();
    for (int button : {1, 2})
      p.DrawSpinButton(*this, dc, strip, 2 * d - 1, d, c, selected, button, static_cast<int>(fPressed), fPressedLook);
  }
  TzbBarEditControl::Paint(edit, view);
}

TzbBarSpinEditButton TzbBarSpinEditControl::HitTest(const TPoint& p) const {
  if (Spin().ReadOnly || !PtInRect(fButtons, p)) return sbNone;
  // The upper half steps up and the lower half down. With buttons from y 0 to 22, y 10 is Up and y
  // 11 is Down.
  return p.Y < fButtons.Top + fButtons.Height() / 2 ? sbUp : sbDown;
}

void TzbBarSpinEditControl::BeforeClick(bool byMouse) {
  TzbBarSpinEditButton button = sbNone;
  TCustomzbBarControl* w = Window();
  // Hit-tested before the base click, since that click may move focus.
  if (byMouse && w) button = HitTest(w->ScreenToClient(BarCursorPos()));
  // The focus (OnEnter) and the first step (OnCurChange, OnButtonClick) may free this control: no
  // repeat is started for a freed one.
  TzxObjectLink* self = AddObjectLink(this);
  TzbBarEditControl::BeforeClick(byMouse);
  // A hold starts only once the edit has focus and no other press runs. The filter on the bar
  // window then supplies moves and the release.
  if (self->Target && button != sbNone && Focused() && fPressed == sbNone) {
    if (w->Widget()) w->Widget()->installEventFilter(fFilter.get());
    Press(button);
    Spin().Spin(button);
  } else {
    button = sbNone;
  }
  // The link's Target turns null if the control was freed; in that case no member may be touched
  // after RemoveObjectLink.
  const bool kept = self->Target != nullptr;
  RemoveObjectLink(self);
  if (!kept || button == sbNone) return;
  // The first repeat waits the double-click interval less 100 ms, but at least 100 ms: an interval
  // of 400 gives 300.
  fDelay.start(std::max(100, QApplication::styleHints()->mouseDoubleClickInterval() - 100), fFilter.get());
}

void TzbBarSpinEditControl::Press(TzbBarSpinEditButton button) {
  fPressed = button;
  fPressedLook = true;
  Parent().RepaintControl(*this);
}

void TzbBarSpinEditControl::TimerTick(int timerId) {
  // The one-shot delay hands over to a 100 ms repeat.
  if (timerId == fDelay.timerId()) {
    fDelay.stop();
    fRepeat.start(100, fFilter.get());
  } else if (timerId == fRepeat.timerId()) {
    // Ticks are counted even while the pointer is off the button, but steps happen only while the
    // button looks pressed.
    ++fRepeatTicks;
    // A step's handler may free this control (and the watcher whose timer runs this): it is the last
    // thing done here.
    if (fPressedLook && fPressed != sbNone) Spin().Spin(fPressed);
  }
}

void TzbBarSpinEditControl::MouseMoved(const TPoint& screen) {
  TCustomzbBarControl* w = Window();
  // A key hold keeps its look whatever the mouse does.
  if (fKeyPressed || !w) return;
  const bool over = HitTest(w->ScreenToClient(screen)) == fPressed;
  if (over == fPressedLook) return;
  fPressedLook = over;
  Parent().RepaintControl(*this);
}

void TzbBarSpinEditControl::StopPressing() {
  fDelay.stop();
  fRepeat.stop();
  if (TCustomzbBarControl* w = Window(); w && w->Widget()) w->Widget()->removeEventFilter(fFilter.get());
  // A key hold keeps its pressed state through a mouse release; only KeyReleased ends it.
  if (fPressed == sbNone || fKeyPressed) return;
  fPressed = sbNone;
  fPressedLook = false;
  Parent().RepaintControl(*this);
}

void TzbBarSpinEditControl::KeyReleased(int key) {
  if (!fKeyPressed || (key != Qt::Key_Up && key != Qt::Key_Down)) return;
  fKeyPressed = false;
  fPressed = sbNone;
  fPressedLook = false;
  Parent().RepaintControl(*this);
}

void TzbBarSpinEditControl::SetFocused(bool value, bool byEscape) {
  if (!value) {
    // Cleared first so that StopPressing also resets a key hold when focus goes.
    fKeyPressed = false;
    StopPressing();
  }
  TzbBarEditControl::SetFocused(value, byEscape);
  // The property marks the editor as watched, so focusing it again does not install the filter
  // twice.
  if (value && Editor() && !Editor()->property("zbSpinWatched").toBool()) {
    Editor()->setProperty("zbSpinWatched", true);
    Editor()->installEventFilter(fFilter.get());
  }
}

bool TzbBarSpinEditControl::EditKeyDown(QKeyEvent& e) {
  TzbBarSpinEdit& spin = Spin();
  if (!spin.ReadOnly && (e.key() == Qt::Key_Up || e.key() == Qt::Key_Down)) {
    // Each auto-repeated key-down of a held key steps again, while a running mouse hold blocks key
    // steps.
    if (fPressed == sbNone || fKeyPressed) {
      fKeyPressed = true;
      const TzbBarSpinEditButton button = e.key() == Qt::Key_Up ? sbUp : sbDown;
      Press(button);
      spin.Spin(button);
    }
    return true;
  }
  if (!spin.ReadOnly && !e.text().isEmpty() && !(e.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    const QChar c = e.text().at(0);
    // Refused characters are swallowed. Ctrl or Alt combinations and other non-printing keys go on
    // to the edit.
    if ((c.isPrint() || c == QChar(8)) && !spin.AcceptsChar(c)) return true;
  }
  return TzbBarEditControl::EditKeyDown(e);
}

bool TzbBarSpinEditControl::EditWheel(int lines) {
  if (Spin().ReadOnly) return true;
  // A negative count steps up and any other count steps down; the wheel is consumed even when
  // read-only.
  Spin().Spin(lines < 0 ? sbUp : sbDown);
  return true;
}

}  // namespace zyn
