/*
 * Draws one curve of 256 byte values in a chart and lets a left click set points on it. The
 * TMargins and TAxis setters store a value and repaint the owner only when it changes.
 * UpdateGeometry turns the widget size, the margins and the axis maxima and steps into the
 * TChartGeometry that paintEvent and the mouse handlers share. Mouse movement turns the pixel
 * position into a curve index and value and reports them through OnCoordinates. A press on an
 * editable curve stores that value in fPoints, and Interpolate rewrites the curve bytes from the
 * set points.
 */
#include "frames/KennlinienEditor.h"

#include "model/Kennlinien.h"
#include "model/base/TextUtils.h"
#include "platform/QtText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zyn {

void TMargins::Set(int& field, int v) {
  if (field == v) return;
  field = v;
  fOwner->update();
}

void TMargins::SetCaption(const QString& v) {
  if (fCaption == v) return;
  fCaption = v;
  fOwner->update();
}

// Only the stored value changes and the owner repaints; the cached geometry keeps the old scale
// until UpdateGeometry runs or the widget is resized.
void TAxis::Set(double& field, double v) {
  if (field == v) return;
  field = v;
  fOwner->update();
}

void TAxis::SetCaption(const QString& v) {
  if (fCaption == v) return;
  fCaption = v;
  fOwner->update();
}

TKennlinienEditor::TKennlinienEditor(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("KE"));
  resize(100, 100);
  // Move events then arrive without a pressed button, which the crosshair and the coordinate
  // reports need.
  setMouseTracking(true);
  // paintEvent fills contentsRect itself with fColor.
  setAutoFillBackground(false);
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(11);
  setFont(f);
}

TKennlinienEditor::~TKennlinienEditor() = default;

void TKennlinienEditor::SetKennlinie(TZYNKennlinie* curve) {
  if (curve == fKennlinie) return;
  fKennlinie = curve;
  // A nullptr curve leaves the previous caption in place.
  if (curve) Margins.SetCaption(ToQString(curve->DisplayName));
  fPoints = NoSetPoints();
  // With no curve fBlank is false; otherwise it follows whether IsBlankCurve finds the bytes
  // blank.
  fBlank = curve && IsBlankCurve(curve->Werte);
  update();
}

void TKennlinienEditor::SetColor(const QColor& color) {
  if (color == fColor) return;
  fColor = color;
  update();
}

void TKennlinienEditor::SetCrossHair(bool on) {
  if (fCrossHair == on) return;
  fCrossHair = on;
  update();
}

void TKennlinienEditor::Interpolate() {
  // Without a curve this only repaints.
  if (fKennlinie) InterpolateCurve(fPoints, fKennlinie->Werte, fBlank);
  update();
}

void TKennlinienEditor::Clear() {
  if (fKennlinie) fKennlinie->Werte.fill(0);
  fPoints = NoSetPoints();
  // After the zero fill the curve counts as blank, so its bytes behind the last set point follow
  // that point; with no curve nothing was filled and fBlank stays false.
  fBlank = fKennlinie != nullptr;
  update();
}

void TKennlinienEditor::UpdateGeometry() {
  fGeometry = ChartGeometry(width(), height(), Margins.LeftMargin(), Margins.RightMargin(), Margins.TopMargin(),
                            Margins.BottomMargin(), XAxis.Max(), XAxis.Step(), YAxis.Max(), YAxis.Step());
  // The cursor values were worked out against the old geometry.
  fCursorPos = 0;
  fCursorValue = 0;
}

void TKennlinienEditor::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  UpdateGeometry();
}

void TKennlinienEditor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TChartGeometry& g = fGeometry;
  // The fill stays inside the frame, which is drawn last over the chart.
  p.fillRect(contentsRect(), fColor);
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(g.Left, g.Bottom, g.Left, g.Top);
  p.drawLine(g.Left, g.Bottom, g.Right, g.Bottom);
  const QFontMetrics fm(font());
  // Callers give the top of the text; adding the ascent turns that into the baseline that drawText
  // expects.
  const auto text = [&](int x, int y, const QString& s) { p.drawText(x, y + fm.ascent(), s); };
  const QString zero = QStringLiteral("0");
  text(g.Left - fm.horizontalAdvance(zero) - 2, g.Bottom - fm.height() / 2, zero);
  const QPen dotted(QColor(192, 192, 192), 1, Qt::DotLine);
  // A spacing of zero or less would never reach Top, so the grid is skipped.
  if (g.YGrid > 0) {
    double r = g.Bottom - g.YGrid;
    // Lines run upwards from Bottom and stop within one pixel of Top, so none is drawn on the top
    // edge. Example: Bottom 200, Top 10 and YGrid 20 give lines at 180, 160, … 20, labelled Step,
    // 2·Step, and so on.
    for (int k = 1; r > g.Top + 1; ++k, r -= g.YGrid) {
      const int y = static_cast<int>(RoundEven(r));
      p.setPen(dotted);
      p.drawLine(g.Left, y, g.Right, y);
      p.setPen(Qt::black);
      const QString label = QString::number(RoundEven(k * YAxis.Step()));
      text(g.Left - fm.horizontalAdvance(label) - 2, y - fm.height() / 2, label);
    }
  }
  p.setPen(Qt::black);
  text(g.Left + fm.horizontalAdvance(zero) / 2, g.Bottom + 2, zero);
  if (g.XGrid > 0) {
    double r = g.Left + g.XGrid;
    for (int k = 1; r < g.Right - 1; ++k, r += g.XGrid) {
      const int x = static_cast<int>(RoundEven(r));
      p.setPen(dotted);
      p.drawLine(x, g.Top, x, g.Bottom);
      p.setPen(Qt::black);
      const QString label = QString::number(RoundEven(k * XAxis.Step()));
      text(x - fm.horizontalAdvance(label) / 2, g.Bottom + 2, label);
    }
  }
  if (fKennlinie) {
    p.setPen(QPen(Qt::red, 1));
    for (int i = 0; i < 256; ++i) {
      const int v = fPoints[static_cast<size_t>(i)];
      // Entries of -1 are unset positions and get no cross.
      if (v == -1) continue;
      // Index i runs rightwards from Left by XScale, and value v runs upwards from Bottom by
      // YScale; each cross is 5 pixels wide and high.
      const int px = static_cast<int>(RoundEven(i * g.XScale)) + g.Left;
      const int py = g.Bottom - static_cast<int>(RoundEven(v * g.YScale));
      p.drawLine(px - 2, py, px + 2, py);
      p.drawLine(px, py - 2, px, py + 2);
    }
    p.setPen(QPen(Qt::blue, 2));
    QPolygon line;
    for (int i = 0; i < 256; ++i)
      line << QPoint(static_cast<int>(RoundEven(i * g.XScale)) + g.Left,
                     g.Bottom - static_cast<int>(RoundEven(fKennlinie->Werte[static_cast<size_t>(i)] * g.YScale)));
    p.drawPolyline(line);
  }
  p.setPen(Qt::black);
  text((width() - fm.horizontalAdvance(Margins.Caption())) / 2, Margins.CaptionMargin(), Margins.Caption());
  text((width() - fm.horizontalAdvance(XAxis.Caption())) / 2, g.Bottom + 15, XAxis.Caption());
  p.save();
  // The y caption starts 5 pixels from the left edge at half the height and reads upwards.
  p.translate(5, height() / 2);
  p.rotate(-90);  // written upwards
  p.drawText(0, fm.ascent(), YAxis.Caption());
  p.restore();
  // fMouseX stays -1 until the mouse has first been inside the plot's x range.
  if (fCrossHair && fMouseX >= 0 && InPlot(g, fMouseX, fMouseY)) {
    p.setPen(QPen(Qt::red, 1));
    p.drawLine(fMouseX, g.Top, fMouseX, g.Bottom);
    p.drawLine(g.Left, fMouseY, g.Right, fMouseY);
  }
  // The frame is drawn last so that it covers the edge of the fill.
  drawFrame(&p);
}

void TKennlinienEditor::MouseMoved(int x, int y, Qt::KeyboardModifiers shift) {
  const TChartGeometry& g = fGeometry;
  // Both values are computed even outside the plot; a press filters out those beyond 0..255.
  fCursorPos = zyn::CursorPosition(g, x);
  fCursorValue = zyn::CursorValue(g, YAxis.Max(), y);
  // Each coordinate is kept only while it lies within the plot, so the stored pair holds the last
  // position inside it.
  if (x >= g.Left && x <= g.Right) fMouseX = x;
  if (y >= g.Top && y <= g.Bottom) fMouseY = y;
  if (fCrossHair) {
    if (InPlot(g, x, y)) {
      // Inside the plot the red crosshair replaces the pointer.
      setCursor(Qt::BlankCursor);
      update();
    } else {
      setCursor(Qt::ArrowCursor);
    }
  }
  // The handler receives the curve position and value as its x and y, not pixels.
  if (OnCoordinates) OnCoordinates(this, shift, fCursorPos, fCursorValue);
}

void TKennlinienEditor::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  MouseMoved(pos.x(), pos.y(), event->modifiers());
}

void TKennlinienEditor::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // Running the move handling first makes the position and value match the click point even when
  // no move event came before it.
  MouseMoved(pos.x(), pos.y(), event->modifiers());
  if (!fKennlinie || !fKennlinie->CanEdit || event->button() != Qt::LeftButton) return;
  if (fCursorPos < 0 || fCursorPos > 255 || fCursorValue < 0 || fCursorValue > 255) return;
  // Example: a click that maps to position 100 and value 180 sets fPoints[100] = 180. Interpolate
  // then redraws the curve through it.
  fPoints[static_cast<size_t>(fCursorPos)] = fCursorValue;
  Interpolate();
  // Unlike OnCoordinates, this handler gets the pixel position of the click.
  if (OnSetPoint) OnSetPoint(this, event->button(), event->modifiers(), pos.x(), pos.y());
}

}  // namespace zyn
