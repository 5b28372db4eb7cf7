/*
 * Converts dates to and from day counts and text, and builds the bars' date pickers on that: a
 * month grid (the navigator), the month list it pops up over its title, the date combo item, and
 * the key handling of the combo's edit. A TDateTime here counts days from 30 Dec 1899, with
 * NullDate meaning no date; the combo's SetText runs every value through TextToDate, ClampDate and
 * DateToText. On drop-down, PrepareDropDown loads the combo's date, buttons and font into the
 * navigator. The navigator's OnDateChosen callback carries the selection back through
 * ApplyNavigatorDate and SetDate. DoClick without a handler opens a modal dialog that pairs a
 * second navigator with a line edit kept in step. The first weekday is one process-wide value read
 * by WeekColumn, the grid painting and the keys.
 */
#include "widgets/bars/BarDateItems.h"

#include "platform/Canvas.h"
#include "platform/PopupWindows.h"
#include "platform/QtText.h"
#include "widgets/bars/BarColorItems.h"
#include "widgets/bars/BarControl.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarPainter.h"
#include "widgets/bars/BarTexts.h"
#include "widgets/bars/Office11Colors.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zyn {

namespace {

// Day 0 of every TDateTime, so 31 Dec 1899 is 1 and 1 Jan 1900 is 2; dates before it give negative
// counts.
const QDate kEpoch(1899, 12, 30);

QColor Qc(TColor c) { return ToQColor(c); }

// The client edge of a window (2 pixels sunken) around the child placed at (2, 2).
class TClientEdge : public QWidget {
 public:
  using QWidget::QWidget;
  static constexpr int Width = 2;
  // Takes over the child and fixes its own size from the child's size at this moment, so the child
  // must already have its final size (the dialog calls CalcMetrics first).
  void Hold(QWidget& child) {
    child.setParent(this);
    child.move(Width, Width);
    setFixedSize(child.width() + 2 * Width, child.height() + 2 * Width);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter qp(this);
    TCanvas dc(&qp);
    TRect r = Rect(0, 0, width(), height());
    // Paints only the edge; the child placed at (Width, Width) covers the rest.
    dc.DrawEdge(r, EDGE_SUNKEN, BF_RECT);
  }
};

// A function-local static, so one value is shared by all calendars; it is read from the system
// locale on the first call and then changed only by SetBarFirstDayOfWeek.
int& FirstDay() {
  // The locale's first weekday, Qt's 1 = Monday .. 7 = Sunday, as 0 = Sunday .. 6 = Saturday.
  static int day = static_cast<int>(QLocale::system().firstDayOfWeek()) % 7;
  return day;
}

QString TodayText() { return BarQText("Today"); }
QString ClearText() { return BarQText("Clear"); }

// The locale's short date with the whole year: "dd.MM.yy" would lose the century.
QString FourDigitYearFormat(const QLocale& locale) {
  // Any run of 'y' becomes "yyyy", so "M/d/yy" turns into "M/d/yyyy"; a format that already has
  // "yyyy" is left as it is.
  QString format = locale.dateFormat(QLocale::ShortFormat);
  if (!format.contains(QLatin1String("yyyy")))
    format.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
  return format;
}

// The title of the navigator header and of each month-list row, for example the standalone long
// month name, a blank, then the four-digit year.
QString MonthTitle(const QDate& d) {
  return QLocale().standaloneMonthName(d.month(), QLocale::LongFormat) + QLatin1Char(' ') + QString::number(d.year());
}

}  // namespace

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must lie in 1..12, since it indexes the table directly without a check.
int DaysPerMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return days[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

// n is split into whole years and leftover months; C++ division truncates toward zero, so a
// negative n gives a negative remainder that the branches wrap. Example: 31 Jan 2024 with n = -1
// gives month 0, which becomes December 2023; with n = 1 it gives February 2024.
QDate IncMonth(const QDate& date, int n) {
  int year = date.year() + n / 12;
  int month = date.month() + n % 12;
  if (month > 12) {
    month -= 12;
    ++year;
  } else if (month < 1) {
    month += 12;
    --year;
  }
  // The day is cut to the target month's length, so 31 Jan + 1 month is 29 Feb 2024 rather than an
  // invalid date.
  return QDate(year, month, std::clamp(date.day(), 1, DaysPerMonth(year, month)));
}

// An invalid QDate maps to NullDate, and any other date to its whole-day distance from kEpoch.
TDateTime DateToDateTime(const QDate& date) {
  return date.isValid() ? static_cast<TDateTime>(kEpoch.daysTo(date)) : NullDate;
}

QDate DateTimeToDate(TDateTime value) {
  if (value == NullDate || !std::isfinite(value)) return QDate();
  // floor drops a time fraction toward the earlier day, so 45000.75 and 45000 give the same date
  // and -0.5 gives 29 Dec 1899.
  return kEpoch.addDays(static_cast<qint64>(std::floor(value)));
}

TDateTime Today() { return DateToDateTime(QDate::currentDate()); }
int BarFirstDayOfWeek() { return FirstDay(); }
// Folds any integer into 0..6, even a negative one: -1 gives 6 and 8 gives 1.
void SetBarFirstDayOfWeek(int day) { FirstDay() = ((day % 7) + 7) % 7; }

// Answers the date's column 0..6 in a week that starts on FirstDay. Example with Monday first (1):
// a Sunday has Qt day 7, so dayOfWeek 1 and d 0, which maps to column 6; a Monday has dayOfWeek 2
// and d 1, which maps to column 0.
int WeekColumn(const QDate& date) {
  const int dayOfWeek = date.dayOfWeek() % 7 + 1;  // 1 = Sunday .. 7 = Saturday
  const int d = dayOfWeek - FirstDay();
  return d > 0 ? d - 1 : d + 6;
}

// NullDate or a non-finite value yields an empty string; showDay puts the short weekday name and a
// blank before the date.
std::string DateToText(TDateTime value, bool showDay) {
  const QDate d = DateTimeToDate(value);
  if (!d.isValid()) return {};
  const QLocale locale;
  QString text = locale.toString(d, FourDigitYearFormat(locale));
  if (showDay) text = locale.dayName(d.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') + text;
  return FromQString(text);
}

TDateTime TextToDate(const std::string& textIn) {
  QString text = ToQString(textIn).trimmed();
  const int blank = text.indexOf(QLatin1Char(' '));
  // A first word without a digit is dropped, so text that DateToText wrote with showDay (weekday
  // first) parses back.
  if (blank >= 0 && !text.left(blank).contains(QRegularExpression(QStringLiteral("\\d")))) text = text.mid(blank + 1);
  text.replace(QLatin1Char('.'), QLatin1Char(' '))
      .replace(QLatin1Char('/'), QLatin1Char(' '))
      .replace(QLatin1Char('-'), QLatin1Char(' '));
  // Dots, slashes, dashes and blanks all separate fields; SkipEmptyParts makes "1.  2.2024" count
  // as three parts.
  const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // Exactly three integer fields are needed: "12.2024" or "1.2.2024 x" gives NullDate.
  if (parts.size() != 3) return NullDate;
  int numbers[3];
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    numbers[i] = parts[i].toInt(&ok);
    if (!ok) return NullDate;
  }
  // The order of day, month and year as the locale's short date writes them.
  const QString format = QLocale().dateFormat(QLocale::ShortFormat);
  const int dPos = format.indexOf(QLatin1Char('d')), mPos = format.indexOf(QLatin1Char('M')),
            yPos = format.indexOf(QLatin1Char('y'));
  // A field's index is how many of the three field letters come before it. Example: "dd.MM.yyyy"
  // has dPos 0, mPos 3 and yPos 6, so rank gives day 0, month 1 and year 2.
  auto rank = [&](int pos) { return (pos > dPos) + (pos > mPos) + (pos > yPos); };
  int day = 0, month = 0, year = 0;
  for (int i = 0; i < 3; ++i) {
    if (rank(dPos) == i) day = numbers[i];
    if (rank(mPos) == i) month = numbers[i];
    if (rank(yPos) == i) year = numbers[i];
  }
  // Only a year typed with at most two digits is widened: "24" gives 2024 and "99" gives 1999,
  // while "0024" stays year 24.
  if (year < 100 && parts[rank(yPos)].size() <= 2) year += year < 50 ? 2000 : 1900;
  const QDate d(year, month, day);
  // Impossible combinations such as 31.02 make an invalid QDate and therefore NullDate.
  return d.isValid() ? DateToDateTime(d) : NullDate;
}

// ---------------------------------------------------------------- calendar

TzbBarCustomCalendar::TzbBarCustomCalendar(QWidget* parent) : QWidget(parent) {
  // The shown month and both ends of the selection start at today.
  fFirstDate = fSelStart = fSelFinish = QDate::currentDate();
}

void TzbBarCustomCalendar::SetStyle(int value) {
  fStyle = value;
  update();
}

// The earlier end of the selection; when one end is invalid the other is answered, and when both
// are, an invalid date.
QDate TzbBarCustomCalendar::GetRealFirstDate() const {
  if (!fSelFinish.isValid()) return fSelStart;
  if (!fSelStart.isValid()) return fSelFinish;
  return std::min(fSelStart, fSelFinish);
}

QDate TzbBarCustomCalendar::GetRealLastDate() const {
  if (!fSelFinish.isValid()) return fSelStart;
  if (!fSelStart.isValid()) return fSelFinish;
  return std::max(fSelStart, fSelFinish);
}

void TzbBarCustomCalendar::SetFirstDate(const QDate& value) {
  if (value == fFirstDate) return;
  fFirstDate = value;
  update();
}

// fSelFinish is cleared first so SetSelFinish never takes its equal-value early return and always
// runs CheckFirstDate. An invalid value matches the cleared finish and so leaves nothing selected.
void TzbBarCustomCalendar::SetSelStart(const QDate& value) {
  fSelStart = value;
  fSelFinish = QDate();
  SetSelFinish(value);
  update();
}

void TzbBarCustomCalendar::SetSelFinish(const QDate& value) {
  // An unchanged finish returns here, before any scrolling or repaint.
  if (value == fSelFinish) return;
  CheckFirstDate();
  fSelFinish = value;
  CheckFirstDate();
  update();
}

void TzbBarCustomCalendar::mousePressEvent(QMouseEvent* e) {
  // The press belonging to a double click is handled by the double-click path instead.
  if (fDoubleClick) return;
  const QDate d = PosToDateTime(e->position().toPoint());
  // fDragDate keeps the selection from before the press, so a drag that leaves the grid or a
  // release off it can restore it.
  fDragDate = fSelStart;
  fMouseDown = true;
  if (d.isValid()) SetSelStart(d);
}

// Fakes a left release at (-1, -1), outside every rectangle, so the release handler takes its
// cancel path (for a date drag, restoring fDragDate). This runs only while a press is pending.
void TzbBarCustomCalendar::CancelAll() {
  if (!fMouseDown) return;
  const QPointF outside(-1, -1);
  QMouseEvent up(QEvent::MouseButtonRelease, outside, mapToGlobal(outside), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  mouseReleaseEvent(&up);
  fMouseDown = false;
}

bool TzbBarCustomCalendar::event(QEvent* e) {
  // Deletion happens inside this event, so it skips the depth count, which would otherwise be
  // written after the object is gone.
  if (e->type() == QEvent::DeferredDelete) return QWidget::event(e);  // the calendar goes in it
  // fEventDepth is non-zero exactly while a handler of this calendar runs, which the combo's
  // destructor checks before freeing the navigator.
  ++fEventDepth;
  const bool handled = HandleEvent(e);
  --fEventDepth;
  return handled;
}

bool TzbBarCustomCalendar::HandleEvent(QEvent* e) {
  switch (e->type()) {
    // Losing visibility, input or activation ends any press in progress.
    case QEvent::WindowBlocked:
    case QEvent::Hide:
      CancelMode();
      break;
    case QEvent::ActivationChange:
      if (!isActiveWindow()) CancelMode();
      break;
    default:
      break;
  }
  return QWidget::event(e);
}

// ---------------------------------------------------------------- navigator

TzbBarDateNavigator::TzbBarDateNavigator(TzbBarDateCombo* combo, bool popup, QWidget* parent)
    : TzbBarCustomCalendar(parent), fCombo(combo), fPopup(popup) {
  if (popup) {
    // Shown below the combo like its list: the edit keeps the focus and hands the keys over.
    setProperty("zbDropDownWindow", true);
    MakeNonActivatingPopup(this);
    setFocusPolicy(Qt::NoFocus);
  }
  const QDate today = QDate::currentDate();
  // The shown month is always stored as its first day.
  fFirstDate = QDate(today.year(), today.month(), 1);
  hide();
  // CalcMetrics fixes the widget size, so it must run again whenever font, style or buttons
  // change.
  CalcMetrics();
}

TzbBarDateNavigator::~TzbBarDateNavigator() = default;

int TzbBarDateNavigator::GetStyle() const {
  // Style 1 is shown as the flat style 2 when the combo's painter reports calendar buttons;
  // without a combo the stored style stands.
  if (fStyle == 1 && fCombo && fCombo->BarManager().PainterClass().ReportsCalendarButtons()) return 2;
  return fStyle;
}

// Cuts every path back to the combo (callback, repeat timer, mouse grab) so the navigator can
// outlive it until its deferred deletion.
void TzbBarDateNavigator::ComboGoes() {
  fCombo = nullptr;
  OnDateChosen = nullptr;
  fArrowTimer.stop();
  if (QWidget::mouseGrabber() == this) releaseMouse();
  hide();
}

// Every measure derives from the width of '0' and the line height. Example: zw 7, zh 16 and style
// 1 give columns 21, sides 14, rows 18, header 21, weekday row 19 and frame 4, so the size is 179
// x 153 before the buttons region.
void TzbBarDateNavigator::CalcMetrics() {
  const QFontMetrics fm(font());
  const int zw = fm.horizontalAdvance(QLatin1Char('0')), zh = fm.height();
  const int style = GetStyle();
  fColWidth = 3 * zw;
  fSideWidth = 2 * zw;
  fRowHeight = zh + 2;
  fHeaderHeight = zh + 4 + (style != 0 ? 1 : 0);
  fDaysOfWeekHeight = fRowHeight + 1;
  fTodayWidth = fm.horizontalAdvance(TodayText()) + fColWidth;
  fClearWidth = fm.horizontalAdvance(ClearText()) + fColWidth;
  // Point size when the font has one, otherwise pixels times 3/4; at least 1. An 8-point font
  // gives offset 4, button height 20 and a region of 6 + 20 + 4 = 30.
  const int fontSize = std::max(1, font().pointSize() > 0 ? font().pointSize() : font().pixelSize() * 3 / 4);
  fButtonsOffset = fontSize / 2;
  fButtonsHeight = MulDiv(fontSize, 5, 2);
  fButtonsRegionHeight = fontSize * 3 / 4 + fButtonsHeight + fButtonsOffset;
  const int frame = 2 * FrameWidth();
  const int w = frame + 2 * fSideWidth + 7 * fColWidth;
  int h = frame + fHeaderHeight + fDaysOfWeekHeight + 6 * fRowHeight + 1 + (style == 0 ? 1 : 0);
  if (HasButtons()) h += fButtonsRegionHeight;
  setFixedSize(w, h);
}

void TzbBarDateNavigator::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange) CalcMetrics();
  QWidget::changeEvent(e);
}

// The first grid cell: back from the 1st of the month by its column, or by a whole week when the
// 1st falls in column 0. So row 0 always opens with days of the previous month.
QDate TzbBarDateNavigator::GridStart() const {
  const QDate first(fFirstDate.year(), fFirstDate.month(), 1);
  const int column = WeekColumn(first);
  return first.addDays(-(column == 0 ? 7 : column));
}

QDate TzbBarDateNavigator::GetFirstVisibleDate() const { return GridStart(); }
// Six rows of seven cells make 42 dates, the last one 41 days after the first.
QDate TzbBarDateNavigator::GetLastVisibleDate() const { return GridStart().addDays(41); }
QDate TzbBarDateNavigator::GetLastDate() const {
  return QDate(fFirstDate.year(), fFirstDate.month(), DaysPerMonth(fFirstDate.year(), fFirstDate.month()));
}

void TzbBarDateNavigator::SetFirstDate(const QDate& value) {
  // Normalized to the 1st of its month; an invalid date passes through unchanged.
  TzbBarCustomCalendar::SetFirstDate(value.isValid() ? QDate(value.year(), value.month(), 1) : value);
}

void TzbBarDateNavigator::CheckFirstDate() {
  if (!fSelStart.isValid()) return;
  // A selection before the grid shows the month before the selection's month; a selection after
  // the grid shows its own month.
  if (fSelStart < GetFirstVisibleDate()) SetFirstDate(IncMonth(fSelStart, -1));
  if (fSelStart > GetLastVisibleDate()) SetFirstDate(fSelStart);
}

int TzbBarDateNavigator::FrameWidth() const {
  // Style 0 has no frame of its own; style 1 a raised 3-D edge, style 2 a single flat line.
  const int style = GetStyle();
  return style == 0 ? 0 : style == 1 ? 2 : 1;
}

// The client area: the navigator less its frame on each side. Every rectangle below is measured in
// it (W x H its size) and answered in the navigator's own coordinates, so the frame covers none of it.
QRect TzbBarDateNavigator::ClientRect() const {
  // Style 0 has a frame width of 0, so the client area is the whole widget.
  const int f = FrameWidth();
  return rect().adjusted(f, f, -f, -f);
}

QRect TzbBarDateNavigator::HeaderRect() const {
  const QRect c = ClientRect();
  return QRect(c.left(), c.top(), c.width(), fHeaderHeight);
}

QRect TzbBarDateNavigator::LeftArrowRect() const {
  const QRect c = ClientRect();
  // One column wide at the header's left, inset by a pixel; both corners are inclusive QRect
  // points.
  return QRect(c.topLeft() + QPoint(1, 1), c.topLeft() + QPoint(fColWidth - 2, fHeaderHeight - 2));
}

QRect TzbBarDateNavigator::RightArrowRect() const {
  const QRect c = ClientRect();
  // Style 0 keeps the header's dark right line out of the arrow.
  const int b = GetStyle() == 0 ? 1 : 0;
  return QRect(c.topLeft() + QPoint(c.width() - fColWidth, 1),
               c.topLeft() + QPoint(c.width() - b - 2, fHeaderHeight - 2));
}

QRect TzbBarDateNavigator::TitleRect() const {
  const QRect c = ClientRect();
  const int b = GetStyle() == 0 ? 1 : 0;
  // Between the arrows, ending just above the month area (bottom and right exclusive here).
  const int bottom = MonthTop() - b - 1;
  return QRect(QPoint(c.left() + fColWidth, bottom - fHeaderHeight + 2),
               QPoint(c.right() - b - fColWidth, bottom - 1));
}

// Style 0 adds one pixel for the dark line drawn under the header.
int TzbBarDateNavigator::MonthTop() const { return ClientRect().top() + (GetStyle() == 0 ? 1 : 0) + fHeaderHeight; }

QRect TzbBarDateNavigator::DayRect(int column, int row) const {
  // Columns 0..6 and rows 0..5 sit below the weekday row, indented by fSideWidth.
  return QRect(ClientRect().left() + fSideWidth + column * fColWidth,
               MonthTop() + fDaysOfWeekHeight + row * fRowHeight, fColWidth, fRowHeight);
}

int TzbBarDateNavigator::ButtonsRegionTop() const { return ClientRect().bottom() + 1 - fButtonsRegionHeight; }

QRect TzbBarDateNavigator::TodayButtonRect() const {
  // Empty when the button is off; alone it is centered, and beside Clear the leftover width splits
  // into three equal gaps.
  if (!HasButtons() || !ShowTodayButton) return {};
  const QRect c = ClientRect();
  const int top = ButtonsRegionTop() + fButtonsOffset;
  if (!ShowClearButton) return QRect(c.left() + (c.width() - fTodayWidth) / 2, top, fTodayWidth, fButtonsHeight);
  // Example: client width 175, Today 50 and Clear 45 give a gap of 26, so Today starts 26 pixels
  // in and Clear ends 26 pixels before the right edge.
  const int gap = (c.width() - fTodayWidth - fClearWidth) / 3;
  return QRect(c.left() + gap, top, fTodayWidth, fButtonsHeight);
}

QRect TzbBarDateNavigator::ClearButtonRect() const {
  if (!HasButtons() || !ShowClearButton) return {};
  const QRect c = ClientRect();
  const int top = ButtonsRegionTop() + fButtonsOffset;
  if (!ShowTodayButton) return QRect(c.left() + (c.width() - fClearWidth) / 2, top, fClearWidth, fButtonsHeight);
  const int gap = (c.width() - fTodayWidth - fClearWidth) / 3;
  return QRect(c.right() + 1 - gap - fClearWidth, top, fClearWidth, fButtonsHeight);
}

QDate TzbBarDateNavigator::PosToDateTime(const QPoint& p) const {
  // The grid's bounds are the union of its first and last cell; points outside it, including the
  // side margins, give no date.
  const QRect grid = DayRect(0, 0).united(DayRect(6, 5));
  if (!grid.contains(p)) return QDate();
  // Plain division picks the cell: 30 pixels right of the grid with 21-pixel columns is column 1.
  const int column = (p.x() - grid.left()) / fColWidth, row = (p.y() - grid.top()) / fRowHeight;
  return GridStart().addDays(7 * row + column);
}

void TzbBarDateNavigator::StepMonth(int n) { SetFirstDate(IncMonth(fFirstDate, n)); }

// Clears the arrow repeat, the month list and both button press states; used on cancel and on
// close-up.
void TzbBarDateNavigator::ResetTransientState() {
  fArrowTimer.stop();
  fArrowStep = 0;
  fMonthList.reset();
  fTodayActive = fTodayPressed = fClearActive = fClearPressed = false;
  update();
}

TColor TzbBarDateNavigator::FlatHighlight() const {
  return fCombo ? fCombo->BarManager().BrushColor(5) : BlendSystemColors(-2, 30, 72);
}

void TzbBarDateNavigator::paintEvent(QPaintEvent*) {
  QPainter qp(this);
  TCanvas dc(&qp);
  dc.Font.Font = font();
  const int style = GetStyle();
  const QRect client = ClientRect();
  // Painting order: background, header with title and arrows, weekday letters and their rule, the
  // 42 day cells, the buttons, and the frame last so it lies over the fills.
  qp.fillRect(rect(), Qc(clWindow));
  // Header with title and arrows.
  const QRect header = HeaderRect();
  const TColor headerColor = fCombo ? fCombo->BarManager().PainterClass().GetCalendarHeaderColor() : clBtnFace;
  qp.fillRect(header, Qc(headerColor));
  QRect raised = header;
  if (style == 0) {
    // Without a frame of its own the header ends in a dark line along its bottom and right end.
    qp.setPen(Qc(clBtnText));
    qp.drawLine(header.left(), header.bottom(), header.right(), header.bottom());
    qp.drawLine(header.right(), header.top(), header.right(), header.bottom());
    raised.adjust(0, 0, -1, -1);
  }
  if (style == 2) {
    qp.setPen(Qc(clBtnShadow));
    qp.drawLine(header.left(), header.bottom(), header.right(), header.bottom());
  } else {
    TRect edge = FromQRect(raised);
    dc.DrawEdge(edge, BDR_RAISEDINNER, BF_RECT);
  }
  qp.setPen(Qc(clBtnText));
  qp.drawText(header, Qt::AlignCenter, MonthTitle(fFirstDate));
  qp.setBrush(Qc(clBtnText));
  int ah = fHeaderHeight / 2;
  // The arrow height is made odd so each triangle has a middle pixel row on cy: a header of 21
  // gives 10, then 9.
  if (ah % 2 == 0) --ah;
  const int cy = header.center().y();
  for (int side : {0, 1}) {
    // Each apex sits at the inner edge of the side margin and the base lies toward the title, so
    // the arrows point outward.
    const int apex = side == 0 ? client.left() + fSideWidth - 1 : client.right() + 1 - fSideWidth;
    const int base = side == 0 ? apex + ah / 2 + 1 : apex - ah / 2 - 1;
    const QPoint tri[3] = {QPoint(apex, cy), QPoint(base, cy - ah / 2), QPoint(base, cy + ah / 2)};
    qp.drawPolygon(tri, 3);
  }
  // Weekday row.
  const QLocale locale;
  qp.setPen(Qc(clWindowText));
  for (int c = 0; c < 7; ++c) {
    // Turns the column into Qt's day: with Sunday first (0), column 0 gives (0 + 0 + 6) % 7 + 1 =
    // 7, Qt's Sunday.
    const int qtDay = (FirstDay() + c + 6) % 7 + 1;  // Qt: 1 = Monday
    const QRect cell(client.left() + fSideWidth + c * fColWidth, MonthTop(), fColWidth - 3, fDaysOfWeekHeight - 1);
    qp.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, locale.dayName(qtDay, QLocale::ShortFormat).left(1));
  }
  qp.setPen(Qc(clBtnShadow));
  const int line = MonthTop() + fDaysOfWeekHeight - 1;
  qp.drawLine(client.left() + fSideWidth, line, client.right() - fSideWidth, line);
  // Days.
  const QDate start = GridStart(), today = QDate::currentDate(), selA = GetRealFirstDate(), selB = GetRealLastDate();
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 7; ++c) {
      const QDate d = start.addDays(7 * r + c);
      QRect cell = DayRect(c, r);
      // The selection is inclusive at both ends; an invalid first end selects nothing.
      const bool selected = selA.isValid() && d >= selA && d <= selB;
      const TColor back = selected ? (style == 0 ? clHighlight : style == 1 ? clBtnFace : FlatHighlight()) : clWindow;
      // Today's cell gets a one-pixel maroon frame, and its fill and text shrink inside it.
      if (d == today) {
        qp.setPen(Qc(clMaroon));
        qp.setBrush(Qt::NoBrush);
        qp.drawRect(cell.adjusted(0, 0, -1, -1));
        cell.adjust(1, 1, -1, -1);
      }
      qp.fillRect(cell, Qc(back));
      // Days of the neighbouring months are gray; selected days use highlight text in every style
      // but 2.
      TColor text = d.month() != fFirstDate.month() ? clGrayText : clWindowText;
      if (selected && style != 2) text = clHighlightText;
      qp.setPen(Qc(text));
      qp.drawText(cell.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, QString::number(d.day()));
    }
  if (HasButtons()) {
    qp.setPen(Qc(clBtnShadow));
    const int y = ButtonsRegionTop();
    qp.drawLine(client.left() + fSideWidth, y, client.right() - fSideWidth, y);
    const TzbBarItemControlPainter& p =
        fCombo ? fCombo->BarManager().PainterClass() : TzbBarItemControlPainter::Instance();
    // A button looks pressed only while it is both active and under the pointer.
    if (ShowTodayButton) p.DrawTextButton(dc, fTodayActive && fTodayPressed, TodayText(), FromQRect(TodayButtonRect()));
    if (ShowClearButton) p.DrawTextButton(dc, fClearActive && fClearPressed, ClearText(), FromQRect(ClearButtonRect()));
  }
  // The frame around the client area.
  if (style == 1) {
    TRect frame = FromQRect(rect());
    dc.DrawEdge(frame, EDGE_RAISED, BF_RECT);
  } else if (style == 2) {
    qp.setPen(Qc(clBtnShadow));
    qp.setBrush(Qt::NoBrush);
    qp.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void TzbBarDateNavigator::mousePressEvent(QMouseEvent* e) { LeftButtonDown(e, false); }

// Every left press, the second of a double click too: the buttons, the month list and the arrows
// answer each; only choosing a date ignores the double click.
void TzbBarDateNavigator::LeftButtonDown(QMouseEvent* e, bool doubleClick) {
  const QPoint p = e->position().toPoint();
  // Only the left button does anything; every other press is ignored here.
  if (e->button() != Qt::LeftButton) return;
  if (HasButtons()) {
    const bool today = TodayButtonRect().contains(p);
    if (today || ClearButtonRect().contains(p)) {
      // A release off the button returns to the selection as it is now.
      fDragDate = fSelStart;
      if (today)
        fTodayActive = fTodayPressed = true;
      else
        fClearActive = fClearPressed = true;
      update();
      return;
    }
    // The rest of the buttons region, between and around the buttons, takes no press.
    if (p.y() >= ButtonsRegionTop()) return;
  }
  if (!doubleClick) {
    // The base press selects the date under the pointer and records fDragDate; fDoubleClick is
    // cleared afterwards, ready for the next click.
    TzbBarCustomCalendar::mousePressEvent(e);
    fDoubleClick = false;
  }
  if (TitleRect().contains(p) && !LeftArrowRect().contains(p) && !RightArrowRect().contains(p)) {
    // Seven months around the shown one: the list's top is three months earlier, so June is listed
    // from March to September with June in the middle row.
    fMonthList = std::make_unique<TAMonthListBox>(*this, IncMonth(fFirstDate, -3));
    const QPoint center = mapToGlobal(TitleRect().center());
    fMonthList->move(center.x() - fMonthList->width() / 2, center.y() - fMonthList->height() / 2);
    fMonthList->show();
    return;
  }
  for (int step : {-1, 1}) {
    if ((step < 0 ? LeftArrowRect() : RightArrowRect()).contains(p)) {
      StepMonth(step);
      fArrowStep = step;
      // The month steps at once, then every 170 ms while the button is held over the same arrow.
      fArrowTimer.start(170, this);
      return;
    }
  }
}

void TzbBarDateNavigator::timerEvent(QTimerEvent* e) {
  if (e->timerId() != fArrowTimer.timerId()) return QWidget::timerEvent(e);
  // The repeat only steps while the cursor stays over the arrow; moving off pauses it without
  // stopping the timer.
  const QPoint p = mapFromGlobal(QCursor::pos());
  if ((fArrowStep < 0 ? LeftArrowRect() : RightArrowRect()).contains(p)) StepMonth(fArrowStep);
}

void TzbBarDateNavigator::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) return;
  const QPoint p = e->position().toPoint();
  // While the list is open every move goes to it, since its hot row and auto-scroll follow the
  // pointer.
  if (fMonthList) {
    fMonthList->MouseAt(mapToGlobal(p));
    return;
  }
  // Holding an arrow never starts a selection drag.
  if (fArrowTimer.isActive()) return;
  if (fTodayActive || fClearActive) {
    const bool over = (fTodayActive ? TodayButtonRect() : ClearButtonRect()).contains(p);
    bool& pressed = fTodayActive ? fTodayPressed : fClearPressed;
    if (over != pressed) {
      pressed = over;
      update();
    }
    return;
  }
  // Dragging out of the client area puts back the selection from before the press.
  if (!ClientRect().contains(p)) {
    SetSelStart(fDragDate);
    return;
  }
  const QDate d = PosToDateTime(p);
  if (d.isValid()) SetSelFinish(d);
}

void TzbBarDateNavigator::CancelMode() {
  ResetTransientState();
  TzbBarCustomCalendar::CancelMode();
}

void TzbBarDateNavigator::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  fMouseDown = false;
  const QPoint p = e->position().toPoint();
  // The release is checked in order: arrow repeat, month list, buttons, then the grid.
  if (fArrowTimer.isActive()) {  // an arrow click only changes the shown month
    fArrowTimer.stop();
    return;
  }
  // The release that picks a month from the month list only shows that month: the list covers the
  // day grid, so a release there is not on a date of the grid (taking the date under it would close
  // the drop-down on the old date whenever a month in the list's lower half was picked).
  if (fMonthList) {
    const QDate month = fMonthList->HotDate();
    fMonthList.reset();
    if (month.isValid()) SetFirstDate(month);
    return;
  }
  bool onButton = false;
  if (fTodayActive || fClearActive) {
    const bool today = fTodayActive, pressed = fTodayActive ? fTodayPressed : fClearPressed;
    fTodayActive = fTodayPressed = fClearActive = fClearPressed = false;
    update();
    // Today selects the current date and Clear an invalid one, but only when the pointer is still
    // on the button.
    if (pressed) SetSelStart(today ? QDate::currentDate() : QDate());
    onButton = pressed;
  }
  // The release that ends a double click chooses nothing; the first click's release already did.
  if (fDoubleClick) {
    fDoubleClick = false;
    return;
  }
  // A release inside the client area chooses when it follows a button or lies on a day cell; a
  // release elsewhere restores fDragDate.
  if (ClientRect().contains(p) && (onButton || PosToDateTime(p).isValid()))
    DoDateChanged();
  else if (!onButton)
    SetSelStart(fDragDate);
}

void TzbBarDateNavigator::mouseDoubleClickEvent(QMouseEvent* e) {
  fDoubleClick = true;
  LeftButtonDown(e, true);
  // In the dialog, a double click on a date also accepts the dialog.
  if (!fPopup && PosToDateTime(e->position().toPoint()).isValid())
    if (auto* dialog = qobject_cast<QDialog*>(window())) dialog->accept();
}

bool TzbBarDateNavigator::NavigateKey(int key, Qt::KeyboardModifiers modifiers) {
  // Keys move from the selection's first end, or from today when nothing is selected.
  QDate d = GetRealFirstDate();
  if (!d.isValid()) d = QDate::currentDate();
  // Ctrl counts only when Shift and Alt are both up.
  const bool ctrl = (modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Return and Enter choose the selection unless the month list is open, and are taken either
      // way.
      if (!fMonthList) DoDateChanged();
      return true;
    case Qt::Key_PageUp:
      d = IncMonth(d, -1);
      break;
    case Qt::Key_PageDown:
      d = IncMonth(d, 1);
      break;
    case Qt::Key_Home:
      // Home moves to the week's first column, or with Ctrl to the 1st of the month. Example with
      // Monday first: a Wednesday has column 2, so it moves back two days.
      d = ctrl ? QDate(d.year(), d.month(), 1) : d.addDays(-WeekColumn(d));
      break;
    case Qt::Key_End:
      d = ctrl ? QDate(d.year(), d.month(), DaysPerMonth(d.year(), d.month())) : d.addDays(6 - WeekColumn(d));
      break;
    case Qt::Key_Left:
      d = d.addDays(-1);
      break;
    case Qt::Key_Right:
      d = d.addDays(1);
      break;
    case Qt::Key_Up:
      d = d.addDays(-7);
      break;
    case Qt::Key_Down:
      d = d.addDays(7);
      break;
    default:
      // Unknown keys are reported as not handled so the caller can pass them on.
      return false;
  }
  SetSelStart(d);
  return true;
}

void TzbBarDateNavigator::keyPressEvent(QKeyEvent* e) {
  // Escape closes the combo's drop-down; apart from that, only the popup navigates by key.
  if (fPopup && e->key() == Qt::Key_Escape && fCombo) {
    fCombo->CloseUp();
    return;
  }
  if (!fPopup || !NavigateKey(e->key(), e->modifiers())) QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------- month list

TAMonthListBox::TAMonthListBox(TzbBarDateNavigator& navigator, const QDate& topDate)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      fItemHeight(navigator.HeaderHeight() - 2),
      fTopDate(QDate(topDate.year(), topDate.month(), 1)) {
  // A top-level tool-tip window that takes no activation, so the navigator keeps the mouse while
  // the list shows. It has seven rows of header height minus 2 and a one-pixel border.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFont(navigator.font());
  setFixedSize(6 * navigator.ColumnWidth() + 2, 7 * fItemHeight + 2);
}

// The month of the row under the pointer, or an invalid date when no row is hot.
QDate TAMonthListBox::HotDate() const { return fHotRow < 0 ? QDate() : IncMonth(fTopDate, fHotRow); }

int TAMonthListBox::ScrollInterval() const {
  // Faster at larger steps: |fStep| 1 waits 500 ms, 4 waits 50 ms; step 0 does not scroll.
  static const int intervals[] = {500, 250, 100, 50};
  return fStep == 0 ? 0 : intervals[std::abs(fStep) - 1];
}

void TAMonthListBox::MouseAt(const QPoint& screen) {
  const QPoint p = mapFromGlobal(screen);
  int y = 0;
  // y is how far the pointer lies above (negative) or below (positive) the list, and 0 while it is
  // level with it.
  if (p.y() < 0)
    y = p.y();
  else if (p.y() >= height())
    y = p.y() - height() + 1;
  if (y == 0) {
    fTimer.stop();
    fStep = 0;
    // The 1-pixel border is taken off before dividing; a pointer left or right of the list marks
    // no row.
    const int row = p.x() >= 0 && p.x() < width() ? std::clamp((p.y() - 1) / fItemHeight, 0, 6) : -1;
    if (row != fHotRow) {
      fHotRow = row;
      update();
    }
    return;
  }
  if (fHotRow != -1) {
    fHotRow = -1;
    update();
  }
  // The speed grows by one step per 12 pixels of distance: 30 pixels below gives 1 + 2 = 3 (100
  // ms), 5 pixels above gives -1 (500 ms).
  int step = (y > 0 ? 1 : -1) + y / 12;
  step = std::clamp(step, -4, 4);
  // A move that keeps the same speed leaves the running timer alone, so its interval does not
  // restart on every move.
  if (step == fStep && fTimer.isActive()) return;
  fStep = step;
  fTimer.start(ScrollInterval(), this);
}

void TAMonthListBox::timerEvent(QTimerEvent* e) {
  if (e->timerId() != fTimer.timerId()) return QWidget::timerEvent(e);
  // Each tick scrolls the list one month in fStep's direction.
  fTopDate = IncMonth(fTopDate, fStep > 0 ? 1 : -1);
  update();
}

void TAMonthListBox::paintEvent(QPaintEvent*) {
  QPainter qp(this);
  qp.fillRect(rect(), Qc(clWindow));
  qp.setPen(Qc(clWindowText));
  qp.drawRect(rect().adjusted(0, 0, -1, -1));
  for (int row = 0; row < 7; ++row) {
    const QRect r(1, 1 + row * fItemHeight, width() - 2, fItemHeight);
    const bool hot = row == fHotRow;
    // The hot row is drawn inverted: text colour behind, window colour for the text.
    if (hot) qp.fillRect(r, Qc(clWindowText));
    qp.setPen(Qc(hot ? clWindow : clWindowText));
    qp.drawText(r, Qt::AlignCenter, MonthTitle(IncMonth(fTopDate, row)));
  }
}

// ---------------------------------------------------------------- date combo

std::function<bool(QDialog&)> TzbBarDateCombo::RunDialog = [](QDialog& d) { return d.exec() == QDialog::Accepted; };

TzbBarDateCombo::TzbBarDateCombo(TzbBarManager& manager) : TzbBarCustomCombo(manager) {
  // The navigator is a popup bound to this combo; today is set quietly, so fDateOnStart stays as
  // it is.
  SetGlyph(ComboKindGlyph("date"));
  fNavigator = std::make_unique<TzbBarDateNavigator>(this, true);
  fNavigator->OnDateChosen = [this]() { ApplyNavigatorDate(); };
  SetDateQuietly(zyn::Today());
}

TzbBarDateCombo::~TzbBarDateCombo() {
  // An OnChange that frees the combo runs inside the navigator's own mouse or key handler: the
  // navigator, cut off from the combo, goes once that handler has returned.
  if (fNavigator && fNavigator->HandlingEvent()) {
    fNavigator->ComboGoes();
    // release() hands the navigator to Qt's deferred deletion; otherwise the unique_ptr would
    // delete it while its handler is still on the stack.
    fNavigator.release()->deleteLater();
  }
}

bool TzbBarDateCombo::InheritsFrom(const char* c) const {
  // Matches this class's name, then asks the base chain.
  return std::strcmp(c, kClassName) == 0 || TzbBarCustomCombo::InheritsFrom(c);
}

TDateTime TzbBarDateCombo::ClampDate(TDateTime d) const {
  // Both bounds at 0 means there are no limits. Example: min 45000 and max 45010 turn 44990 into
  // 45000 and 45020 into 45010.
  if (fMinDate == 0 && fMaxDate == 0) return d;
  if (d == NullDate) return d;  // an empty date stays empty
  if (d < fMinDate) d = fMinDate;
  if (d > fMaxDate) d = fMaxDate;
  return d;
}

void TzbBarDateCombo::SetText(const std::string& value) {
  // Any text is parsed, clamped and rewritten, so text that does not parse ends up empty.
  const std::string text = DateToText(ClampDate(TextToDate(value)), fShowDayText);
  // A direct set switches the start mode to bdsCustom; sets made through SetDateQuietly keep it.
  if (!fSettingDate) fDateOnStart = bdsCustom;
  TzbBarCustomCombo::SetText(text);
}

void TzbBarDateCombo::SetDateQuietly(TDateTime value) {
  fSettingDate = true;
  SetText(DateToText(value, fShowDayText));
  fSettingDate = false;
}

void TzbBarDateCombo::SetDate(TDateTime value) { SetText(DateToText(ClampDate(value), fShowDayText)); }

void TzbBarDateCombo::SetMinDate(TDateTime value) {
  // The minimum never passes the maximum, and a current date now out of range is moved inside it.
  if (value > fMaxDate) value = fMaxDate;
  if (value == fMinDate) return;
  fMinDate = value;
  const TDateTime d = Date();
  if (ClampDate(d) != d) SetDate(ClampDate(d));
}

void TzbBarDateCombo::SetMaxDate(TDateTime value) {
  // The maximum never drops below the minimum; the current date is re-clamped the same way.
  if (value < fMinDate) value = fMinDate;
  if (value == fMaxDate) return;
  fMaxDate = value;
  const TDateTime d = Date();
  if (ClampDate(d) != d) SetDate(ClampDate(d));
}

void TzbBarDateCombo::SetShowDayText(bool value) {
  if (value == fShowDayText) return;
  // The date is read before the switch and written back quietly in the new format.
  const TDateTime d = Date();
  fShowDayText = value;
  SetDateQuietly(d);
}

void TzbBarDateCombo::SetDateOnStart(TzbBarDateOnStart value) {
  fDateOnStart = value;
  // The mode is stored even while loading, and Loaded applies it once loading is done.
  if (IsLoading()) return;
  switch (value) {
    case bdsToday:
      SetDateQuietly(zyn::Today());
      break;
    case bdsNullDate:
      SetDateQuietly(NullDate);
      break;
    case bdsCustom:
      SetDateQuietly(Date());
      break;
  }
}

void TzbBarDateCombo::Loaded() {
  TzbBarCustomCombo::Loaded();
  SetDateOnStart(fDateOnStart);
}

bool TzbBarDateCombo::CheckKeyForDropDownWindow(int key, unsigned shift) {
  // Return and Enter go to the drop-down window, where the navigator takes them as a choice.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  return TCustomzbBarCombo::CheckKeyForDropDownWindow(key, shift);
}

QWidget* TzbBarDateCombo::GetDropDownWindow() {
  // A window from the base combo comes first; otherwise the navigator serves as the list.
  if (QWidget* w = TCustomzbBarCombo::GetDropDownWindow()) return w;
  return fNavigator.get();
}

void TzbBarDateCombo::PrepareDropDown() {
  TzbBarDateNavigator& n = *fNavigator;
  QDate d = DateTimeToDate(Date());
  if (!d.isValid()) d = QDate::currentDate();
  n.ShowTodayButton = ShowTodayButton;
  n.ShowClearButton = ShowClearButton;
  // Font, then CalcMetrics, then the month: the size must be fixed before the drop-down is placed.
  n.setFont(BarManager().BarFont());
  n.CalcMetrics();
  n.SetFirstDate(d);
  n.SetSelStart(d);
  // The callback is set again here because ComboGoes clears it.
  n.OnDateChosen = [this]() { ApplyNavigatorDate(); };
}

void TzbBarDateCombo::CloseUp() {
  if (fNavigator->isVisible()) {
    if (QWidget::mouseGrabber() == fNavigator.get()) fNavigator->releaseMouse();
    // A grab left from a drag is released and its press states cleared before the navigator hides.
    fNavigator->ResetTransientState();
  }
  // The controls that show the list open close it (which ends in TCustomzbBarCombo::CloseUp).
  for (int i = 0; i < LinkCount(); ++i)
    if (auto* c = dynamic_cast<TzbBarComboControl*>(GetLink(i)->Control()); c && c->DroppedDown()) {
      c->SetDroppedDown(false);
      return;
    }
  // No control shows the list open, so it is closed directly.
  TCustomzbBarCombo::CloseUp();
}

void TzbBarDateCombo::ApplyNavigatorDate() {
  // The selection's first end, or NullDate after Clear; TakeDropDownChoice is given the setting as
  // a callback.
  const TDateTime d = DateToDateTime(fNavigator->GetRealFirstDate());
  TakeDropDownChoice([this, d] { SetDate(d); });
}

void TzbBarDateCombo::DoClick() {
  TzbBarCustomCombo::DoClick();
  // The dialog opens only for a combo with no OnClick handler that is not read-only.
  if (!OnClick && !ReadOnly) ShowDateDialog();
}

void TzbBarDateCombo::ShowDateDialog() {
  // The left column has the edit above a style-0 navigator in a client edge; the right column has
  // OK and Cancel at the top and Today and Clear at the bottom. The edit and the navigator follow
  // each other, and only the edit's text becomes the date on OK.
  QDialog dialog;
  dialog.setWindowTitle(BarQText("Select the date"));
  dialog.setFont(BarManager().BarFont());
  auto* edit = new QLineEdit(&dialog);
  auto* nav = new TzbBarDateNavigator(nullptr, false, &dialog);
  nav->SetStyle(0);
  nav->setFont(dialog.font());
  nav->CalcMetrics();
  // Style 0 draws no frame of its own: the navigator's window has the client edge.
  auto* navWindow = new TClientEdge(&dialog);
  navWindow->Hold(*nav);
  nav->show();
  auto* ok = new QPushButton(BarQText("OK"), &dialog);
  auto* cancel = new QPushButton(BarQText("Cancel"), &dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  const QFontMetrics fm(dialog.font());
  // Pixel-sized fonts fall back to 8 here.
  const int fontSize = std::max(1, dialog.font().pointSize() > 0 ? dialog.font().pointSize() : 8);
  const int buttonsHeight = MulDiv(fontSize, 5, 2);
  // Buttons are 1.5 times the Today text plus one grid column; the margin is a quarter of the
  // button height, at least 2.
  const int bw = MulDiv(fm.horizontalAdvance(TodayText()) + nav->ColumnWidth(), 3, 2);
  const int bh = std::max(MulDiv(buttonsHeight, 7, 6), fm.height() + 6);
  const int m = std::max(2, buttonsHeight / 4);
  const int eh = edit->sizeHint().height();
  // Width is the navigator plus one button column and three margins; height is the edit plus the
  // navigator and three margins.
  dialog.setFixedSize(navWindow->width() + bw + 3 * m, 3 * m + eh + navWindow->height());
  edit->setGeometry(m, m, navWindow->width(), eh);
  navWindow->move(m, 2 * m + eh);
  ok->setGeometry(edit->geometry().right() + 1 + m, m, bw, bh);
  cancel->setGeometry(ok->x(), m + bh + m, bw, bh);
  auto apply = [edit, nav](const QDate& d) {
    // Selects the date in the navigator and writes it, without weekday, into the edit while the
    // edit's signals are blocked; an invalid date clears the edit.
    nav->SetSelStart(d);
    const QSignalBlocker block(edit);
    edit->setText(ToQString(DateToText(DateToDateTime(d), false)));
  };
  const int h = dialog.height();
  if (ShowTodayButton) {
    auto* today = new QPushButton(TodayText(), &dialog);
    // Today sits one button above Clear, both measured up from the dialog's bottom.
    today->setGeometry(ok->x(), h - 2 * m - 2 * bh, bw, bh);
    QObject::connect(today, &QPushButton::clicked, &dialog, [apply]() { apply(QDate::currentDate()); });
  }
  if (ShowClearButton) {
    auto* clear = new QPushButton(ClearText(), &dialog);
    clear->setGeometry(ok->x(), h - m - bh, bw, bh);
    QObject::connect(clear, &QPushButton::clicked, &dialog, [apply]() { apply(QDate()); });
  }
  edit->setText(ToQString(Text()));
  const QDate start = DateTimeToDate(Date());
  nav->SetFirstDate(start.isValid() ? start : QDate::currentDate());
  // An empty date shows today's month with nothing selected.
  nav->SetSelStart(start);
  QObject::connect(edit, &QLineEdit::textEdited, nav, [nav](const QString& text) {
    const TDateTime d = TextToDate(FromQString(text));
    // Typed text moves the selection only when it parses, or clears it when blank; half-typed text
    // leaves the navigator as it is.
    if (d != NullDate || text.trimmed().isEmpty()) nav->SetSelStart(DateTimeToDate(d));
  });
  nav->OnDateChosen = [edit, nav]() {
    edit->setText(ToQString(DateToText(DateToDateTime(nav->GetRealFirstDate()), false)));
  };
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    dialog.move(screen->availableGeometry().center() - dialog.rect().center());
  // On OK the edit's text is parsed, and SetDate clamps it; text that does not parse gives
  // NullDate.
  if (RunDialog(dialog)) SetDate(TextToDate(FromQString(edit->text())));
}

// ---------------------------------------------------------------- date combo control

bool TzbBarDateComboControl::EditKeyDown(QKeyEvent& e) {
  // Plus and minus step the edit's date by one day and report the change; they are taken even when
  // the text is not a date.
  if (e.text() == QLatin1String("+") || e.text() == QLatin1String("-")) {
    const TDateTime d = TextToDate(GetText());
    if (d != NullDate) {
      auto& combo = static_cast<TzbBarDateCombo&>(Item());
      SetText(DateToText(d + (e.text() == QLatin1String("+") ? 1 : -1), combo.ShowDayText()));
      combo.CurChange();
    }
    return true;
  }
  // With the list open, Enter is handed to the navigator, which chooses its selection.
  if (DroppedDown() && (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter)) {
    static_cast<TzbBarDateCombo&>(Item()).Navigator().NavigateKey(e.key(), e.modifiers());
    return true;
  }
  return TzbBarComboControl::EditKeyDown(e);
}

}  // namespace zyn
