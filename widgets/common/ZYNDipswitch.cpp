/*
 * Draws an integer as a row of DIP switches, and refuses values that do not fit the switch count.
 * Every setter stores its field and calls update() only when the value really changes. paintEvent
 * works out its layout from Measure on each paint, using the font, border and widget size.
 * SlotOfBit and LeverRect place each bit's lever: up when the bit is set, down when it is clear. A
 * refused value goes to OnInvalidValue or to an error box, and mouse presses are only passed on to
 * the handlers.
 */
#include "widgets/common/ZYNDipswitch.h"

#include "platform/Canvas.h"
#include "platform/MessageDlg.h"

#include <QFontMetrics>
#include <QMouseEvent>

namespace zyn {

TZYNDipswitch::TZYNDipswitch(QWidget* parent) : QWidget(parent) {
  resize(110, 50);
  // Qt does not clear the background before painting, so paintEvent has to fill the whole
  // rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  QFont f = font();
  f.setPointSize(8);
  f.setBold(true);
  setFont(f);
}

bool TZYNDipswitch::SetValue(int value) {
  // The 1LL keeps the shift out of int overflow; with 5 switches the limit is 32, so values 0 to
  // 31 pass.
  const long long limit = 1LL << fDipCount;
  if (value >= 0 && value < limit) {
    fLastError.clear();
    if (value != fValue) {
      fValue = value;
      update();
    }
    return true;
  }
  // the refusal is shown as it stands, without the translation table
  fLastError = QStringLiteral("Die Eingabe %1 ist nicht zulässig. Erlaubt sind Werte von 0 bis %2.").arg(value).arg(limit - 1);
  // A handler replaces the modal box entirely, so a caller can report the refusal its own way.
  if (OnInvalidValue)
    OnInvalidValue(this, fLastError);
  else
    MessageDlg(this, fLastError, QStringLiteral("Fehler"), MB_CANCEL | MB_ICONERROR);
  return false;
}

void TZYNDipswitch::SetDipCount(int count) {
  // Counts outside 1..30 are ignored without a message; 30 keeps the largest accepted value, 2^30
  // - 1, inside int.
  if (count == fDipCount || count < 1 || count > 30) return;
  fDipCount = count;
  // The width grows 15 px per switch plus 35, so 5 switches give 110, the constructor's default
  // width.
  resize(count * 15 + 35, height());
  update();
}

void TZYNDipswitch::SetStyle(TOrientation style) {
  fStyle = style;
  // Changing the style also resets the counter start: dsozyn numbers from 1, the other style from
  // 0; a later SetCounterStart overrides this.
  fCounterStart = style == dsozyn ? 1 : 0;
  update();
}

void TZYNDipswitch::SetCounterStart(int start) {
  if (start == fCounterStart) return;
  fCounterStart = start;
  update();
}

void TZYNDipswitch::SetONText(const QString& text) {
  if (text == fOnText) return;
  fOnText = text;
  update();
}

void TZYNDipswitch::SetOFFText(const QString& text) {
  if (text == fOffText) return;
  fOffText = text;
  update();
}

#define ZYN_COLOR_SETTER(Name, field)           \
  void TZYNDipswitch::Set##Name(TColor color) { \
    if (color == field) return;                 \
    field = color;                              \
    update();                                   \
  }
ZYN_COLOR_SETTER(BGColor, fBGColor)
ZYN_COLOR_SETTER(DipBGColor, fDipBGColor)
ZYN_COLOR_SETTER(DipColor, fDipColor)
ZYN_COLOR_SETTER(TextColor, fTextColor)
#undef ZYN_COLOR_SETTER

void TZYNDipswitch::SetBorderStyle(TDspBorderStyle style) {
  if (style == fBorderStyle) return;
  fBorderStyle = style;
  update();
}

void TZYNDipswitch::SetBorderWidth(int width) {
  if (width == fBorderWidth) return;
  fBorderWidth = width;
  update();
}

TZYNDipswitch::Metrics TZYNDipswitch::Measure() const {
  const QFontMetrics fm(font());
  Metrics m{};
  m.b = fBorderWidth;
  m.n = fDipCount;
  m.L = std::max(fm.horizontalAdvance(fOnText), fm.horizontalAdvance(fOffText));
  m.t = fm.height();
  // d is the slot width: the widget width plus the border, less the caption column L and 12 px,
  // shared among n switches; e.g. width 110, b 1, L 20, n 5 gives (110 + 1 - 20 - 12) / 5 = 11.
  m.d = (width() + m.b - m.L - 12) / m.n;
  // H is the height above the number row, and q, a third of it, is the lever height.
  m.H = height() - m.t - 2 * m.b;
  m.q = m.H / 3;
  return m;
}

// dsozyn puts bit 0 in the leftmost slot; the other style mirrors the row so that bit 0 is the
// rightmost.
int TZYNDipswitch::SlotOfBit(int bit) const { return fStyle == dsozyn ? bit : fDipCount - 1 - bit; }

QRect TZYNDipswitch::LeverRect(int bit) const {
  const Metrics m = Measure();
  const int x = m.b + SlotOfBit(bit) * m.d + 3;
  const bool set = (fValue >> bit) & 1;
  // A set bit's lever spans y 6 to q + 5, a clear bit's spans H - q to H - 1; both are inset 3 px
  // inside the slot.
  const TRect r = set ? Rect(x + 3, 6, x + m.d - 3, m.q + 5) : Rect(x + 3, m.H - m.q, x + m.d - 3, m.H - 1);
  return ToQRect(r);
}

int TZYNDipswitch::NumberUnderSlot(int slot) const {
  // Uses the same mirroring as SlotOfBit, shifted by the counter start.
  return fStyle == dsozyn ? slot + fCounterStart : (fDipCount - 1 - slot) + fCounterStart;
}

void TZYNDipswitch::paintEvent(QPaintEvent*) {
  TCanvas c(this);
  c.Font.Font = font();
  const Metrics m = Measure();
  c.Brush.Style = bsSolid;
  c.Brush.Color = fBGColor;
  c.FillRect(Rect(0, 0, width(), height()));
  c.Brush.Color = fDipBGColor;
  for (int k = 0; k < m.n; ++k) c.FillRect(Rect(m.b + k * m.d + 5, 5, m.b + k * m.d + m.d + 1, m.H));
  c.Brush.Color = fDipColor;
  // Levers are drawn after the slot backgrounds so that they lie on top of them.
  for (int bit = 0; bit < m.n; ++bit) c.FillRect(FromQRect(LeverRect(bit)));
  TRect edge = Rect(0, 0, width(), height());
  if (fBorderStyle == bsBevelLowered)
    c.DrawEdge(edge, BDR_SUNKENOUTER, BF_RECT);
  else if (fBorderStyle == bsBevelRaised)
    c.DrawEdge(edge, BDR_RAISEDOUTER, BF_RECT);
  c.Font.Color = fTextColor;
  c.Brush.Color = fBGColor;
  const int y = height() - (m.t + m.b);
  for (int k = 0; k < m.n; ++k) {
    // Number k + CounterStart goes under the slot of bit k, so the labels follow the mirroring of
    // the style.
    const int slot = fStyle == dsozyn ? k : m.n - 1 - k;
    const QString number = QString::number(k + fCounterStart);
    const int tw = c.TextWidth(QString::number(k + 1));
    const int left = m.b + slot * m.d + 5;
    c.TextOut(left + (m.d - 4 - tw) / 2, y, number);
  }
  // The ON and OFF captions sit right of the last slot: ON at the top, OFF above the number row.
  const int x = m.b + m.n * m.d + 5;
  c.TextOut(x, 5, fOnText);
  c.TextOut(x, m.H - (m.t + m.b), fOffText);
}

void TZYNDipswitch::mousePressEvent(QMouseEvent* event) {
  // The base handler runs first, then the optional handler; a click never changes the value.
  QWidget::mousePressEvent(event);
  if (OnMouseDown) OnMouseDown(this, event);
}

void TZYNDipswitch::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (OnMouseUp) OnMouseUp(this, event);
}

}  // namespace zyn
