/*
 * Produces the pattern in use from the platform locale or the custom string, writes a date by
 * walking that pattern in runs of one repeated letter, and reads the fields back by the same walk.
 * FormatDate in padded mode, Fields and FieldAt share one layout: number fields two wide and name
 * fields as wide as the locale's longest name. Both setters call OnChanging before storing, so the
 * old pattern can still read the current text. Dates map to day numbers counted from 30 December
 * 1899.
 */
#include "widgets/controls/ZCLDateFormat.h"

#include <QLocale>

#include <cmath>

namespace zyn {
namespace {

const QDate kBase(1899, 12, 30);

// The first non-letter of the platform's short pattern, so "." for "dd.MM.yyyy"; "." also when the
// pattern holds only letters.
QChar Separator() {
  const QString f = QLocale().dateFormat(QLocale::ShortFormat);
  for (QChar c : f)
    if (!c.isLetter()) return c;
  return QLatin1Char('.');
}

// The widest of the 12 month or 7 day names in the chosen form; padded name fields and Fields both
// use it, so every name fills the same span.
int LongestName(bool month, bool longForm) {
  const QLocale locale;
  int n = 0;
  for (int i = 1; i <= (month ? 12 : 7); ++i) {
    const QString name = month ? locale.monthName(i, longForm ? QLocale::LongFormat : QLocale::ShortFormat)
                               : locale.dayName(i, longForm ? QLocale::LongFormat : QLocale::ShortFormat);
    n = std::max(n, static_cast<int>(name.size()));
  }
  return n;
}

}  // namespace

// The changing handler runs for a new Format too (not only for FormatStr): without it an owner
// could not read its date under the old format and would lose it.
void TZCLDateFormat::SetFormat(TZCLDateFormats value) {
  if (value == fFormat) return;
  if (OnChanging) OnChanging(this);
  fFormat = value;
  Changed();
}

void TZCLDateFormat::SetFormatStr(const QString& value) {
  if (value == fFormatStr) return;
  if (OnChanging) OnChanging(this);
  fFormatStr = value;
  // A new FormatStr only alters the pattern under dfCustom, so Changed fires only then, while
  // OnChanging fires for any new string.
  if (fFormat == dfCustom) Changed();
}

QString TZCLDateFormat::Pattern() const {
  switch (fFormat) {
    case dfShortSystem:
      return QLocale().dateFormat(QLocale::ShortFormat);
    case dfLongSystem:
      return QLocale().dateFormat(QLocale::LongFormat);
    case dfCustom: {
      QString p = fFormatStr;
      p.replace(QLatin1Char('/'), Separator());
      return p;
    }
  }
  return QString();
}

QString TZCLDateFormat::FormatDate(const QDate& date, bool padded) const {
  const QLocale locale;
  const QString pattern = Pattern();
  QString out;
  // Letters compare case-insensitively, so "dd.MM.yyyy" splits into the runs dd, ., MM, ., yyyy;
  // anything other than D, M or Y is copied as it stands.
  for (int i = 0; i < pattern.size();) {
    const QChar c = pattern[i].toUpper();
    int run = 1;
    while (i + run < pattern.size() && pattern[i + run].toUpper() == c) ++run;
    if (c != QLatin1Char('D') && c != QLatin1Char('M') && c != QLatin1Char('Y')) {
      out += pattern.mid(i, run);
      i += run;
      continue;
    }
    QString field;
    if (c == QLatin1Char('Y')) {
      // Only "YY" gives two digits (2024 writes "24"); every other run length writes the full
      // year.
      field = run == 2 ? QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'))
                       : QString::number(date.year());
    } else {
      const bool day = c == QLatin1Char('D');
      const int value = day ? date.day() : date.month();
      // A single D or M has no leading zero; padded, 5 becomes " 5" so it keeps the two columns
      // Fields gives it.
      if (run == 1) {
        field = QString::number(value);
        if (padded) field = field.rightJustified(2, QLatin1Char(' '));
      } else if (run == 2) {
        field = QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
      } else {
        // Three letters take the short name, four or more the long name.
        const auto form = run == 3 ? QLocale::ShortFormat : QLocale::LongFormat;
        field = day ? locale.dayName(date.dayOfWeek(), form) : locale.monthName(value, form);
        if (padded) field = field.leftJustified(LongestName(!day, run != 3), QLatin1Char(' '));
      }
    }
    out += field;
    i += run;
  }
  return out;
}

QDate TZCLDateFormat::Parse(const QString& text) const {
  int day = 1, month = 1, year = 1900;
  if (!ReadFields(text, day, month, year)) return QDate();
  return Compose(day, month, year);
}

QDate TZCLDateFormat::Compose(int day, int month, int year) {
  if (month < 1 || month > 12 || day < 1) return QDate();
  // Only February days are clipped: 30 February of a common year becomes the 28th, while 31 April
  // stays and yields an invalid QDate.
  if (month == 2 && day > 28) day = std::min(day, QDate::isLeapYear(year) ? 29 : 28);
  return QDate(year, month, day);
}

bool TZCLDateFormat::ReadFields(const QString& text, int& day, int& month, int& year) const {
  const QLocale locale;
  const QString pattern = Pattern();
  day = 1;
  month = 1;
  year = 1900;
  int t = 0;
  auto skipSpaces = [&] {
    while (t < text.size() && text[t] == QLatin1Char(' ')) ++t;
  };
  for (int i = 0; i < pattern.size();) {
    const QChar c = pattern[i].toUpper();
    int run = 1;
    while (i + run < pattern.size() && pattern[i + run].toUpper() == c) ++run;
    if (c != QLatin1Char('D') && c != QLatin1Char('M') && c != QLatin1Char('Y')) {
      // A literal consumes one character after the spaces; a space of the pattern is the spaces
      // themselves (else ", " of a long format would swallow the digit after the space).
      for (int k = 0; k < run; ++k) {
        skipSpaces();
        // A literal skips one character without checking that it matches the pattern.
        if (c != QLatin1Char(' ') && t < text.size()) ++t;
      }
      i += run;
      continue;
    }
    skipSpaces();
    if (run >= 3 && c != QLatin1Char('Y')) {
      const bool dayName = c == QLatin1Char('D');
      const auto form = run == 3 ? QLocale::ShortFormat : QLocale::LongFormat;
      bool found = false;
      // Names match case-insensitively; a day name is only skipped, since the day number comes
      // from a numeric field.
      for (int k = 1; k <= (dayName ? 7 : 12) && !found; ++k) {
        const QString name = dayName ? locale.dayName(k, form) : locale.monthName(k, form);
        if (text.mid(t, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
          t += static_cast<int>(name.size());
          if (!dayName) month = k;
          found = true;
        }
      }
      if (!found) return false;
    } else {
      // A "YYYY" run takes up to four digits and every other run up to two, so "123" under "DD"
      // reads 12 and leaves the 3 for the next step.
      const int maxDigits = run == 4 ? 4 : 2;
      int digits = 0, value = 0;
      while (t < text.size() && digits < maxDigits && text[t].isDigit()) {
        value = value * 10 + text[t].digitValue();
        ++t;
        ++digits;
      }
      if (digits == 0) return false;
      if (c == QLatin1Char('D'))
        day = value;
      else if (c == QLatin1Char('M'))
        month = value;
      else if (digits <= 2) {
        // Two-digit years fall into the previous century above the pivot: with fYearDelta 50 in
        // century 20, "51" reads 1951 and "50" reads 2050; a negative fYearDelta uses the current
        // two-digit year plus 3.
        const int century = QDate::currentDate().year() / 100;
        const int pivot = fYearDelta >= 0 ? fYearDelta : (QDate::currentDate().year() % 100) + 3;
        year = value > pivot ? value + 100 * (century - 1) : value + 100 * century;
      } else {
        year = value;
      }
    }
    i += run;
  }
  return true;
}

std::vector<TZCLDateField> TZCLDateFormat::Fields() const {
  std::vector<TZCLDateField> fields;
  const QString pattern = Pattern();
  int pos = 0;
  for (int i = 0; i < pattern.size();) {
    const QChar c = pattern[i].toUpper();
    int run = 1;
    while (i + run < pattern.size() && pattern[i + run].toUpper() == c) ++run;
    int width = run;
    if (c == QLatin1Char('D') || c == QLatin1Char('M')) {
      width = run <= 2 ? 2 : LongestName(c == QLatin1Char('M'), run != 3);
      // Kind is 0, 10 or 20 for day, month or year plus the run length capped at 4, so "MMMMM"
      // gives 14; literals advance pos by their run length.
      fields.push_back({(c == QLatin1Char('D') ? 0 : 10) + std::min(run, 4), pos, pos + width});
    } else if (c == QLatin1Char('Y')) {
      width = run == 2 ? 2 : 4;
      fields.push_back({20 + std::min(run, 4), pos, pos + width});
    }
    pos += width;
    i += run;
  }
  return fields;
}

bool TZCLDateFormat::IsSeparator(QChar c) const {
  // The pattern is rebuilt on each call; letters, digits and spaces never count even when the
  // pattern holds them.
  return !c.isLetterOrNumber() && !c.isSpace() && Pattern().contains(c);
}

int TZCLDateFormat::FieldAt(int position) const {
  const std::vector<TZCLDateField> fields = Fields();
  if (fields.empty()) return -1;
  // The first field ending after the position, so a literal between fields maps to the field after
  // it.
  for (int i = 0; i < static_cast<int>(fields.size()); ++i)
    if (position < fields[i].End) return i;
  return static_cast<int>(fields.size()) - 1;
}

double TZCLDateFormat::ToValue(const QDate& date) {
  // An invalid date gives 0, the same value as 30 December 1899 itself.
  return date.isValid() ? static_cast<double>(kBase.daysTo(date)) : 0;
}

// Floor drops the fraction of a day, rounding negatives down: -0.5 gives 29 December 1899.
QDate TZCLDateFormat::FromValue(double value) { return kBase.addDays(static_cast<qint64>(std::floor(value))); }

}  // namespace zyn
