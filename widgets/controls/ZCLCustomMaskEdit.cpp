#include "widgets/controls/ZCLCustomMaskEdit.h"

#include "platform/GermanQt.h"
#include "widgets/controls/ZCLApplication.h"
#include "widgets/controls/ZCLProcs.h"

#include <QFocusEvent>
#include <QLocale>
#include <QPointer>
#include <QTime>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace zyn {
namespace {

const QString kDigits = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// The value's text as the float type writes it, to 15 significant digits, without an exponent:
// a sum of steps such as 0.7 + 0.1 (0.7999999999999999 in binary) is written 0.8, the number it
// stands for, and not cut back to 0.7.
QString FloatText(double value) {
  const double rounded = QString::number(value, 'g', 15).toDouble();
  return QString::number(rounded, 'f', QLocale::FloatingPointShortest);
}

QString PlatformTimeText(const QTime& time) { return QLocale().toString(time, PlatformTimeFormat()); }

// The time of a fraction of a day (the whole days left out), to the millisecond.
QTime TimeOfDay(double value) {
  return QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::llround((value - std::floor(value)) * 86400000.0)) %
                                         86400000);
}

QTime ParseTime(const QString& text) {
  const QLocale locale;
  const QString trimmed = text.trimmed();
  for (const QString& f : {PlatformTimeFormat(), locale.timeFormat(QLocale::ShortFormat)}) {
    const QTime t = locale.toTime(trimmed, f);
    if (t.isValid()) return t;
  }
  for (const QString& f : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
    const QTime t = QTime::fromString(trimmed, f);
    if (t.isValid()) return t;
  }
  return QTime();
}

// The platform's time separator: the first character of its short time format that is no field
// letter, no space and no quote (":" when there is none).
QChar TimeSeparator() {
  for (const QChar c : QLocale().timeFormat(QLocale::ShortFormat))
    if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\'')) return c;
  return QLatin1Char(':');
}

int DigitValue(QChar c) { return static_cast<int>(kDigits.indexOf(c.toUpper())); }

struct MaskPosition {
  QChar cls;
  bool literal = false;
  bool required = false;
};

std::vector<MaskPosition> ParseMask(const QString& mask) {
  std::vector<MaskPosition> out;
  bool required = false;
  for (int i = 0; i < mask.size(); ++i) {
    const QChar c = mask[i];
    if (c == QLatin1Char('!')) {
      required = true;
      continue;
    }
    if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
      out.push_back({mask[++i], true, required});
    } else {
      out.push_back({c, false, required});
    }
    required = false;
  }
  return out;
}

bool FitsClass(QChar cls, QChar c) {
  switch (cls.unicode()) {
    case '#':
      return c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-');
    case '*':
      return (c >= QLatin1Char('1') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-');
    case '0':
      return c.isDigit();
    case '1':
      return c == QLatin1Char('0') || c == QLatin1Char('1');
    case '8':
      return c.isDigit() || c == QLatin1Char(' ');
    case '9':
      return c >= QLatin1Char('1') && c <= QLatin1Char('9');
    case 'A':
      return c.isLetter() && c.isUpper();
    case 'a':
      return c.isLetter() && c.isLower();
    case 'b':
      return c.isLetter();
    case 'c':
      return c.isLetterOrNumber();
    case 'v':
      return c == QLatin1Char('+') || c == QLatin1Char('-');
    default:
      return c == cls;
  }
}

}  // namespace

TZCLCustomMaskEdit::TZCLCustomMaskEdit(QWidget* parent) : TZCLCustomEdit(parent) {
  FCurrencySettings.OnChange = [this](QObject*) {
    if (FDataType == mdCurrency) SetText(FormatNumber(static_cast<double>(AsCurrency()) / 10000.0));
  };
  // A new date format: the date shown is read under the old format first and written again in the
  // new one (its padded form, as the edit shows a date).
  FDateFormat.OnChanging = [this](QObject*) {
    FDateBeforeFormat = FDataType == mdDate ? FDateFormat.Parse(FText) : QDate();
  };
  FDateFormat.OnChange = [this](QObject*) {
    if (FDataType != mdDate) return;
    const QDate date = FDateBeforeFormat.isValid() ? FDateBeforeFormat : FDateFormat.Parse(FText);
    FDateBeforeFormat = QDate();
    FDateDigits.clear();
    if (date.isValid()) SetText(FDateFormat.FormatDate(date, true));
  };
  const QLocale locale;
  FDecimalSeparator = locale.decimalPoint().at(0);
  FThousandSeparator = locale.groupSeparator().isEmpty() ? QLatin1Char(',') : locale.groupSeparator().at(0);
}

void TZCLCustomMaskEdit::ValidationError() {
  if (OnValidationError) OnValidationError(this);
}

bool TZCLCustomMaskEdit::IsBaseDigit(QChar c) const {
  const int v = DigitValue(c);
  return v >= 0 && v < FBase;
}

QString TZCLCustomMaskEdit::SuffixOf() const { return HasSuffix() ? FSuffix : QString(); }

QString TZCLCustomMaskEdit::TextWithoutSuffix() const {
  const QString suffix = SuffixOf();
  if (!suffix.isEmpty() && FText.endsWith(suffix)) return FText.left(FText.size() - suffix.size());
  return FText;
}

bool TZCLCustomMaskEdit::CaretInSuffix() const {
  const QString suffix = SuffixOf();
  if (suffix.isEmpty() || !FText.endsWith(suffix)) return false;
  // The caret right behind the number stands before the suffix, as for Backspace and Delete.
  return FCaretPos > FText.size() - suffix.size() + 1;
}

void TZCLCustomMaskEdit::KeepSuffixOutOfSelection() {
  const QString suffix = SuffixOf();
  if (suffix.isEmpty() || !FText.endsWith(suffix)) return;
  const int bodyEnd = static_cast<int>(FText.size() - suffix.size());
  if (FSelLength > 0 && FSelStart + FSelLength - 1 > bodyEnd) FSelLength = std::max(0, bodyEnd + 1 - FSelStart);
}

void TZCLCustomMaskEdit::SetBase(int value) {
  value = std::clamp(value, 2, 36);
  if (value == FBase) return;
  FBase = value;
}

void TZCLCustomMaskEdit::SetDecimals(int value) {
  if (value < 0 || value == FDecimals) return;
  FDecimals = value;
}

void TZCLCustomMaskEdit::SetSuffix(const QString& value) {
  if (value == FSuffix) return;
  const QString body = TextWithoutSuffix();
  FSuffix = value;
  SetText(body + SuffixOf());
}

void TZCLCustomMaskEdit::SetMask(const QString& value) {
  if (value == FMask) return;
  FMask = value;
  if (FDataType == mdCustomMask) SetText(MaskTemplate());
}

QString TZCLCustomMaskEdit::MaskTemplate() const {
  QString out;
  for (const MaskPosition& p : ParseMask(FMask)) out += p.literal ? p.cls : FPlaceholder;
  return out;
}

bool TZCLCustomMaskEdit::FitsMask(const QString& text) const {
  const auto positions = ParseMask(FMask);
  if (text.size() > static_cast<int>(positions.size())) return false;
  for (int i = 0; i < text.size(); ++i) {
    const MaskPosition& p = positions[i];
    if (p.literal ? text[i] != p.cls : !(text[i] == FPlaceholder || FitsPosition(p.cls, text[i], i + 1))) return false;
  }
  return true;
}

bool TZCLCustomMaskEdit::FitsPosition(QChar cls, QChar c, int position) const {
  if (cls != QLatin1Char('r')) return FitsClass(cls, c);
  return !OnCustomCheck || OnCustomCheck(const_cast<TZCLCustomMaskEdit*>(this), position, c);
}

bool TZCLCustomMaskEdit::SelectionBeforeSuffix() const {
  const QString suffix = SuffixOf();
  if (suffix.isEmpty() || !FText.endsWith(suffix)) return true;
  const int bodyEnd = static_cast<int>(FText.size() - suffix.size());
  return FSelStart + FSelLength <= bodyEnd + 1;
}

void TZCLCustomMaskEdit::CutToClipboard() {
  if (SelectionBeforeSuffix()) TZCLCustomEdit::CutToClipboard();
}

void TZCLCustomMaskEdit::PasteFromClipboard() {
  if (SelectionBeforeSuffix()) TZCLCustomEdit::PasteFromClipboard();
}

void TZCLCustomMaskEdit::SetTextKeepSuffix(const QString& value) { SetText(value + SuffixOf()); }

double TZCLCustomMaskEdit::DateTimeValue() {
  switch (FDataType) {
    case mdFloat:
    case mdFixed:
    case mdNumber: {
      bool ok = false;
      const double v = ParseFloat(TextWithoutSuffix(), &ok);  // thousands separators removed
      return ok ? v : 0.0;
    }
    case mdCurrency:
      return static_cast<double>(AsCurrency()) / 10000.0;
    case mdDate:
      return AsDate();
    case mdTime:
      return AsTime();
    default:
      return 0.0;
  }
}

void TZCLCustomMaskEdit::SetDateTimeValue(double value) {
  FNegativePending = false;  // a "-" typed before belongs to the amount that is replaced
  switch (FDataType) {
    case mdFloat:
    case mdFixed:
    case mdNumber: {
      QString s = QString::number(value, 'g', 15);
      s.replace(QLatin1Char('.'), FDecimalSeparator);
      SetTextKeepSuffix(s);
      break;
    }
    case mdCurrency:
      SetText(FormatNumber(value));
      break;
    case mdDate:
      SetText(FDateFormat.FormatDate(TZCLDateFormat::FromValue(value)));
      break;
    case mdTime:
      SetText(PlatformTimeText(TimeOfDay(value)));
      break;
    default:
      break;
  }
}

void TZCLCustomMaskEdit::SetDataType(TZCLMaskDataType value) {
  if (value == FDataType) return;
  FDataType = value;
  if (value == mdFixed || value == mdNumber || value == mdCurrency) FBase = 10;
  try {
    ResetText();
  } catch (const std::exception&) {
    ValidationError();
    // The date and time types show today's date or the current time then.
    if (FDataType == mdDate)
      SetText(FDateFormat.FormatDate(QDate::currentDate(), true));
    else if (FDataType == mdTime)
      SetText(PlatformTimeText(QTime::currentTime()));
  }
}

void TZCLCustomMaskEdit::ResetText() {
  FNegativePending = false;
  switch (FDataType) {
    case mdInteger:
    case mdUnsignedInteger:
    case mdFloat:
      SetText(QStringLiteral("0") + SuffixOf());
      break;
    case mdFixed:
    case mdNumber:
    case mdCurrency:
      SetText(FormatNumber(0) + SuffixOf());
      break;
    case mdCustomMask:
      SetText(MaskTemplate());
      break;
    case mdDate: {
      const QDate kept = FDateFormat.Parse(FText);
      FSelectionAllowed = false;
      SetText(FDateFormat.FormatDate(kept.isValid() && !FText.isEmpty() ? kept : QDate::currentDate(), true));
      break;
    }
    case mdTime: {
      const QTime kept = ParseTime(FText);
      SetText(PlatformTimeText(kept.isValid() ? kept : QTime::currentTime()));
      break;
    }
    default:
      break;
  }
}

double TZCLCustomMaskEdit::AsTime() {
  if (FDataType != mdTime) throw EZCLWrongDataType("No time entered");
  if (FText.trimmed().isEmpty()) return 0;
  const QTime t = ParseTime(FText);
  if (!t.isValid()) {
    ValidationError();
    return 0;
  }
  return t.msecsSinceStartOfDay() / 86400000.0;
}

double TZCLCustomMaskEdit::AsDate() {
  if (FDataType != mdDate) throw EZCLWrongDataType("No date entered");
  if (FText.trimmed().isEmpty()) return 0;
  const QDate d = FDateFormat.Parse(FText);
  return d.isValid() ? TZCLDateFormat::ToValue(d) : 0;
}

QString TZCLCustomMaskEdit::FormatNumber(double value) const {
  auto toBase = [this](qint64 v) {
    if (v == 0) return QStringLiteral("0");
    const bool negative = v < 0;
    quint64 u = negative ? static_cast<quint64>(-(v + 1)) + 1 : static_cast<quint64>(v);
    QString s;
    while (u > 0) {
      s.prepend(kDigits[static_cast<int>(u % FBase)]);
      u /= FBase;
    }
    return negative ? QLatin1Char('-') + s : s;
  };
  switch (FDataType) {
    case mdInteger:
      return toBase(WholeNumberOf(value));  // beyond 64 bits the nearest limit
    case mdUnsignedInteger:
      return toBase(std::llabs(WholeNumberOf(value)));
    case mdFloat: {
      if (FBase == 10) {
        QString s = QString::number(value, 'g', 15);
        s.replace(QLatin1Char('.'), FDecimalSeparator);
        return s;
      }
      const double ip = std::trunc(value);
      QString s = toBase(WholeNumberOf(ip));
      if (value < 0 && ip == 0) s.prepend(QLatin1Char('-'));
      // The fraction is written digit by digit in the base (multiplied by the base, the whole
      // part taken off), as the reading sums digit / base^position: 0.5 is "0.8" in base 16. Its
      // decimal digits written as one number in the base would read back as another value.
      double frac = std::fabs(value - ip);
      if (frac > 0) {
        s += FDecimalSeparator;
        for (int i = 0; i < 15 && frac > 0; ++i) {
          frac *= FBase;
          const int d = static_cast<int>(frac);
          s += kDigits[d];
          frac -= d;
        }
      }
      return s;
    }
    case mdCurrency:
      return FCurrencySettings.Format(TZCLCurrencySettings::AmountOf(value));
    case mdFixed:
    case mdNumber: {
      // The value's text as a float, its decimals cut (never rounded) or padded with "0"s.
      const int decimals = std::max(FDecimals, 0);
      const QString s = FloatText(value);
      QString intPart = s.section(QLatin1Char('.'), 0, 0);
      QString frac = s.contains(QLatin1Char('.')) ? s.section(QLatin1Char('.'), 1) : QString();
      if (frac.size() > decimals)
        frac.truncate(decimals);
      else
        frac += QString(decimals - frac.size(), QLatin1Char('0'));
      if (FDataType != mdFixed) {
        // The groups are counted over the digits alone: a "-" counted with them would stand
        // apart as a group of its own ("-,123,456").
        const bool negative = intPart.startsWith(QLatin1Char('-'));
        QString digits = negative ? intPart.mid(1) : intPart;
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, FThousandSeparator);
        intPart = negative ? QLatin1Char('-') + digits : digits;
      }
      return frac.isEmpty() ? intPart : intPart + FDecimalSeparator + frac;
    }
    default:
      return QString::number(value);
  }
}

qint64 TZCLCustomMaskEdit::ParseInteger(const QString& source, bool* ok) const {
  QString text = source;
  text.remove(FThousandSeparator);
  *ok = true;
  if (text.isEmpty()) return 0;
  const bool negative = text.startsWith(QLatin1Char('-'));
  if (FBase == 10) {
    const qint64 v = text.toLongLong(ok);
    if (*ok) return v;
  }
  QStringView digits(text);
  if (negative || (FBase == 10 && digits.startsWith(QLatin1Char('+')))) digits = digits.mid(1);
  if (digits.isEmpty()) {
    *ok = false;
    return 0;
  }
  // A number beyond 64 bits reads as the end of the range on its side.
  const qint64 end = negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
  qint64 v = 0;
  bool beyond = false;
  for (QChar c : digits) {
    if (!IsBaseDigit(c)) {
      *ok = false;
      return 0;
    }
    const int digit = negative ? -DigitValue(c) : DigitValue(c);
    beyond =
        beyond || __builtin_mul_overflow(v, static_cast<qint64>(FBase), &v) || __builtin_add_overflow(v, digit, &v);
  }
  *ok = true;
  return beyond ? end : v;
}

double TZCLCustomMaskEdit::ParseFloat(const QString& source, bool* ok) const {
  QString text = source;
  if (FThousandSeparator != FDecimalSeparator) text.remove(FThousandSeparator);
  *ok = true;
  if (text.isEmpty() || text == QLatin1String("-")) return 0;
  bool negative = text.startsWith(QLatin1Char('-'));
  if (negative) text.remove(0, 1);
  const int sep = static_cast<int>(text.indexOf(FDecimalSeparator));
  const QString intText = sep < 0 ? text : text.left(sep);
  const QString fracText = sep < 0 ? QString() : text.mid(sep + 1);
  double value = 0;
  for (QChar c : intText) {
    if (!IsBaseDigit(c)) {
      *ok = false;
      return 0;
    }
    value = value * FBase + DigitValue(c);
  }
  double frac = 0;
  for (int i = static_cast<int>(fracText.size()) - 1; i >= 0; --i) {
    if (!IsBaseDigit(fracText[i])) {
      *ok = false;
      return 0;
    }
    frac = (frac + DigitValue(fracText[i])) / FBase;
  }
  value += frac;
  return negative ? -value : value;
}

qint64 TZCLCustomMaskEdit::AsInteger() {
  if (FDataType != mdInteger) throw EZCLWrongDataType("No integer entered");
  return ReadIntegerText();
}

qint64 TZCLCustomMaskEdit::ReadIntegerText() {
  bool ok = true;
  const qint64 v = ParseInteger(TextWithoutSuffix(), &ok);
  if (!ok) {
    ValidationError();
    return 0;
  }
  return v;
}

std::int64_t TZCLCustomMaskEdit::AsCurrency() {
  if (FText.isEmpty()) return 0;
  bool ok = true;
  const std::int64_t amount = FCurrencySettings.Read(FText, &ok);
  if (!ok) {
    ValidationError();
    return 0;
  }
  return amount;
}

double TZCLCustomMaskEdit::AsFloat() {
  if (FDataType != mdFloat && FDataType != mdFixed && FDataType != mdNumber)
    throw EZCLWrongDataType("No float entered");
  bool ok = true;
  const double v = ParseFloat(TextWithoutSuffix(), &ok);
  if (!ok) {
    ValidationError();
    return 0;
  }
  return v;
}

void TZCLCustomMaskEdit::WriteValue(double value) {
  // A "-" typed before flagged the amount being typed; a written value carries its own sign, and
  // the next digit typed must not turn it negative.
  FNegativePending = false;
  if (FDataType == mdDate) {
    SetText(FDateFormat.FormatDate(TZCLDateFormat::FromValue(value), true));
    return;
  }
  if (FDataType == mdTime) {
    SetText(PlatformTimeText(TimeOfDay(value)));
    return;
  }
  if (FDataType == mdCustomMask || FDataType == mdFreeText) return;
  SetText(FormatNumber(value) + SuffixOf());
}

void TZCLCustomMaskEdit::KeyPress(QChar ch) {
  if (!MayEdit()) return;
  if (CaretInSuffix()) return;
  KeepSuffixOutOfSelection();
  if (OnKeyPress) OnKeyPress(this, ch);
  if (ch.isNull() || ch.unicode() < 32) return;
  const QString body = TextWithoutSuffix();
  const int caret = FCaretPos;
  const QChar atCaret = caret <= body.size() ? body[caret - 1] : QChar();
  const bool minus = ch == QLatin1Char('-');
  switch (FDataType) {
    case mdInteger:
    case mdFloat:
    case mdFixed:
    case mdNumber:
      if (minus) {
        // Only an integer's selection is replaced by the "-"; in the float types the sign toggles
        // whatever is selected (replacing a selected digit would give "1,5" for "12,5", or "1-,5").
        if (FSelLength > 0 && FDataType == mdInteger) {
          InsertTyped(ch);
        } else if (body.startsWith(QLatin1Char('-'))) {
          FTyping = true;
          const int keep = FCaretPos;
          FSelStart = 1;
          FSelLength = 1;
          ReplaceSelection(QString());
          FTyping = false;
          SetCaretPos(std::max(1, keep - 1));
        } else {
          const int keep = FCaretPos;
          FTyping = true;
          FSelStart = 1;
          FSelLength = 0;
          FCaretPos = 1;
          // The sign goes in front also in overwrite mode: it must not replace the first digit.
          FInsertAlways = true;
          ReplaceSelection(QStringLiteral("-"));
          FInsertAlways = false;
          FTyping = false;
          SetCaretPos(keep + 1);
        }
        return;
      }
      if (IsBaseDigit(ch)) {
        // A digit typed over a selection that starts at the sign replaces it for every type, the
        // integer too: otherwise a selected negative value of a spin edit could not be typed over.
        if (atCaret == QLatin1Char('-') && !(FSelLength > 0 && FSelStart == 1)) return;
        InsertTyped(ch);
        return;
      }
      if (FDataType != mdInteger && ch == FDecimalSeparator) {
        const int existing = static_cast<int>(body.indexOf(FDecimalSeparator));
        if (existing >= 0 && FSelLength == 0) {
          SetCaretPos(existing + 2);
          return;
        }
        // Typed over a selection, the separator is refused while another one stays outside it:
        // fixed and number would otherwise show "3,,".
        if (existing >= 0 && (existing < FSelStart - 1 || existing >= FSelStart - 1 + FSelLength)) return;
        if (atCaret == QLatin1Char('-')) return;
        InsertTyped(ch);
      }
      return;
    case mdUnsignedInteger:
      if (IsBaseDigit(ch)) InsertTyped(ch);
      return;
    case mdCurrency:
      TypeCurrencyChar(ch);
      return;
    case mdDate:
      TypeDateChar(ch);
      return;
    case mdTime:
      if ((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == TimeSeparator()) InsertTyped(ch);
      return;
    case mdCustomMask: {
      // A mask is typed over: the application-wide input mode turns to overwrite.
      ZCLApplication().SetInsertMode(false);
      // A selection is cut to its first character, which the typed one replaces.
      const int at = FSelLength > 0 ? FSelStart : caret;
      const auto positions = ParseMask(FMask);
      if (at > static_cast<int>(positions.size())) return;
      const MaskPosition& p = positions[at - 1];
      if (p.literal ? ch != p.cls : !(ch == FPlaceholder || FitsPosition(p.cls, ch, at))) return;
      FSelStart = at;
      FSelLength = at <= FText.size() ? 1 : 0;
      FTyping = true;
      ReplaceSelection(QString(ch));
      FTyping = false;
      return;
    }
    default:
      InsertTyped(ch);
      return;
  }
}

QString TZCLCustomMaskEdit::FilterText(const QString& source) {
  QString s = source;
  if (s.isEmpty()) return s;
  const QString body = TextWithoutSuffix();
  switch (FDataType) {
    case mdInteger: {
      if (s.startsWith(QLatin1Char('-'))) {
        const bool replacesSign = FSelLength > 0 && FSelStart == 1;
        if (body.startsWith(QLatin1Char('-')) && !replacesSign) return QString();
        // A leading "-" inserted at the start of the text is kept: "-12" pasted over the whole text
        // gives -12, not 12. Anywhere else it is removed and the digits go in.
        const QString digits = s.mid(1);
        for (QChar c : digits)
          if (!IsBaseDigit(c)) return QString();
        return FSelStart == 1 ? s : digits;
      }
      for (QChar c : s)
        if (!IsBaseDigit(c)) return QString();
      if (FSelLength == 0 && FSelStart <= body.size() && body[FSelStart - 1] == QLatin1Char('-') && FSelStart == 1)
        return QString();
      return s;
    }
    case mdUnsignedInteger:
      for (QChar c : s)
        if (!IsBaseDigit(c)) return QString();
      return s;
    case mdFloat: {
      // A separator or "-" is refused when the text keeps one beside the insertion. The range
      // the insertion replaces (the selection, or the character overwritten) does not count: a
      // separator overwritten by one stays single. One standing right at the caret in insert
      // mode counts, as inserting beside it would make a second one that no reading takes.
      // (Fixed and number take any text and write it again in their own form after the change.)
      const QString rest = body.left(FSelStart - 1) + body.mid(FSelStart - 1 + FSelLength);
      for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('-')) {
          if (i != 0 || FSelStart > 1 || rest.contains(QLatin1Char('-'))) return QString();
        } else if (c == FDecimalSeparator) {
          if (rest.contains(FDecimalSeparator)) return QString();
        } else if (!IsBaseDigit(c)) {
          return QString();
        }
      }
      return s;
    }
    case mdCustomMask: {
      const QString after = FText.left(FSelStart - 1) + s + FText.mid(FSelStart - 1 + FSelLength);
      return FitsMask(after) ? s : QString();
    }
    default:
      return s;
  }
}

bool TZCLCustomMaskEdit::MayInsert() {
  if (!TZCLCustomEdit::MayInsert()) return false;
  if (FInMayInsert || FUndoing || (FDataType != mdFixed && FDataType != mdNumber && FDataType != mdCurrency))
    return true;
  const QChar separator = FDataType == mdCurrency ? FCurrencySettings.DecimalSeparator() : FDecimalSeparator;
  const int size = static_cast<int>(FText.size());
  const bool deleting = FInserting.isEmpty();
  const int at = FSelStart - 1;  // 0-based position of the selection or caret
  auto stepOver = [&] {
    const int caret = FLastKey == Qt::Key_Backspace ? FSelStart : FSelStart + 1;
    FSelLength = 0;
    SetCaretPos(caret);
  };
  if (deleting && FSelLength == 1 && at >= 0 && at < size) {
    // The separator alone is never deleted: the caret steps over it.
    if (FText[at] == separator) {
      stepOver();
      return false;
    }
    // The only digit before the separator becomes a 0 instead of going away.
    if (at + 1 < size && FText[at + 1] == separator) {
      bool before = false;
      for (int i = 0; i < at; ++i)
        if (FText[i].isDigit() || FText[i] == QLatin1Char('-') || FText[i] == separator) before = true;
      if (!before) {
        // A 0 there already stays as it is (no change, nothing to undo); the caret steps on all the
        // same, so that Delete walks on over "0,5" as over any other digit.
        if (FText[at] != QLatin1Char('0')) {
          FInMayInsert = true;
          ReplaceSelection(QStringLiteral("0"));
          FInMayInsert = false;
        } else {
          FSelLength = 0;
        }
        SetCaretPos(FLastKey == Qt::Key_Backspace ? at + 1 : at + 2);
        return false;
      }
    }
  }
  if (!deleting && FSelLength == 0 && Overwriting()) {
    // Overwriting at the separator steps over it first.
    if (at >= 0 && at < size && FText[at] == separator) {
      if (at + 1 >= size) return false;
      FSelStart += 1;
      FCaretPos = FSelStart;
    }
    // Currency: left of the separator only digits, the sign and the separator are overwritten.
    const int pos = FSelStart - 1;
    const int sepAt = static_cast<int>(FText.indexOf(separator));
    if (FDataType == mdCurrency && pos >= 0 && pos < size && (sepAt < 0 || pos < sepAt)) {
      const QChar c = FText[pos];
      if (!c.isDigit() && c != QLatin1Char('-') && c != separator) {
        SetCaretPos(FSelStart + 1);
        return false;
      }
    }
  }
  return true;
}

bool TZCLCustomMaskEdit::KeyCommand(int key, Qt::KeyboardModifiers modifiers) {
  FLastKey = key;
  // With Enter-validates, Enter runs the checks of focus loss: the edit loses the focus and takes it
  // back, so that everything of leaving and entering runs (OnExit and OnAfterExit, the checks,
  // OnEnter, the date's padded form, AutoSelect). A text that passes the checks lets the key go on
  // to the form (its default button), a failed one keeps it in the edit.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FEnterValidates) {
    if (!hasFocus()) return !CheckOnExit();
    const QPointer<TZCLCustomMaskEdit> self(this);
    FExitChecksPassed = true;
    clearFocus();  // the handlers of leaving may free the edit
    if (!self) return true;
    setFocus(Qt::OtherFocusReason);
    if (!self) return true;
    return !FExitChecksPassed;
  }
  if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
    KeepSuffixOutOfSelection();
    const QString suffix = SuffixOf();
    if (!suffix.isEmpty() && FText.endsWith(suffix)) {
      const int bodyEnd = static_cast<int>(FText.size() - suffix.size());
      if (key == Qt::Key_Delete && FSelLength == 0 && FCaretPos > bodyEnd) return true;
      if (key == Qt::Key_Backspace && FSelLength == 0 && FCaretPos > bodyEnd + 1) return true;
    }
    if (FDataType == mdCustomMask && !FReadOnly && MayEdit()) {
      const QString tmpl = MaskTemplate();
      int start = FSelStart, length = FSelLength;
      if (length == 0) {
        if (key == Qt::Key_Backspace) {
          if (FCaretPos == 1) return true;
          start = FCaretPos - 1;
        }
        length = 1;
      }
      // The caret stays, except after a Backspace without selection: it steps back onto the
      // position it cleared, else a second Backspace would clear the same position again and the
      // key would do nothing more.
      const int keep = key == Qt::Key_Backspace && FSelLength == 0 ? FCaretPos - 1 : FCaretPos;
      QString text = FText;
      // Positions of the template return to it; characters beyond the template (a text set longer
      // than the mask) have no template character and stay, as the suffix does.
      for (int i = start; i < start + length && i <= text.size() && i <= tmpl.size(); ++i) text[i - 1] = tmpl[i - 1];
      if (text != FText) {
        FSelStart = 1;
        FSelLength = static_cast<int>(FText.size());
        FTyping = true;
        ReplaceSelection(text);
        FTyping = false;
      }
      SetCaretPos(keep);
      return true;
    }
  }
  if (FDataType == mdDate) {
    switch (key) {
      case Qt::Key_Backspace:
      case Qt::Key_Delete:
      case Qt::Key_Home:
      case Qt::Key_End:
        return true;
      case Qt::Key_Left:
      case Qt::Key_Right: {
        const int index = FDateFormat.FieldAt((FSelLength > 0 ? FSelStart : FCaretPos) - 1);
        const int count = static_cast<int>(FDateFormat.Fields().size());
        if (index >= 0) SelectDateField(std::clamp(index + (key == Qt::Key_Left ? -1 : 1), 0, count - 1));
        return true;
      }
      case Qt::Key_Up:
      case Qt::Key_Down:
        if (!FReadOnly) StepDateField(key == Qt::Key_Up ? 1 : -1);
        return true;
      default:
        break;
    }
  }
  if (key == Qt::Key_Up || key == Qt::Key_Down) return true;
  return TZCLCustomEdit::KeyCommand(key, modifiers);
}

void TZCLCustomMaskEdit::SelectDateField(int index) {
  const std::vector<TZCLDateField> fields = FDateFormat.Fields();
  if (index < 0 || index >= static_cast<int>(fields.size())) return;
  if (index != FDateFieldIndex) FDateDigits.clear();
  FDateFieldIndex = index;
  const TZCLDateField& f = fields[index];
  const int start = std::min(f.Start + 1, static_cast<int>(FText.size()) + 1);
  FCaretPos = start;
  FSelStart = start;
  FSelLength = std::max(0, std::min(f.Width(), static_cast<int>(FText.size()) + 1 - start));
  CursorPosNotification();
  update();
}

void TZCLCustomMaskEdit::TypeDateChar(QChar ch) {
  const std::vector<TZCLDateField> fields = FDateFormat.Fields();
  const int index = FDateFormat.FieldAt((FSelLength > 0 ? FSelStart : FCaretPos) - 1);
  if (index < 0) return;
  if (!ch.isDigit()) {
    // A separator of the date format ends the field; other characters are not typed.
    if (!FDateFormat.IsSeparator(ch)) return;
    SelectDateField(std::min(index + 1, static_cast<int>(fields.size()) - 1));
    FDateDigits.clear();
    return;
  }
  if (index != FDateFieldIndex) {
    FDateFieldIndex = index;
    FDateDigits.clear();
  }
  const TZCLDateField& f = fields[index];
  if (f.IsDay() && f.IsName()) return;  // day names are not typed
  QString typed = FDateDigits;
  const int limit = f.IsYear() ? (f.Width() == 2 ? 2 : 4) : 2;
  if (typed.size() >= limit) typed.clear();
  if (typed.size() == 1 && !f.IsYear()) {
    const QChar first = typed[0];
    bool second = false;
    if (f.IsDay())
      second = (first >= QLatin1Char('0') && first <= QLatin1Char('2')) ||
               (first == QLatin1Char('3') && (ch == QLatin1Char('0') || ch == QLatin1Char('1')));
    else
      second =
          first == QLatin1Char('0') || (first == QLatin1Char('1') && ch >= QLatin1Char('0') && ch <= QLatin1Char('2'));
    if (!second) return;
  }
  typed += ch;
  QString field;
  if (f.IsMonth() && f.IsName()) {
    const int month = typed.toInt();
    if (month < 1 || month > 12) return;
    field = QLocale()
                .monthName(month, (f.Kind % 10) == 3 ? QLocale::ShortFormat : QLocale::LongFormat)
                .leftJustified(f.Width(), QLatin1Char(' '));
  } else if (f.IsYear()) {
    field = typed.rightJustified(f.Width(), QLatin1Char(' '));
  } else {
    field = typed.rightJustified(2, (f.Kind % 10) == 2 ? QLatin1Char('0') : QLatin1Char(' '));
  }
  QString text = FText;
  if (text.size() < f.End) text = text.leftJustified(f.End, QLatin1Char(' '));
  text.replace(f.Start, f.Width(), field);
  FSelStart = 1;
  FSelLength = static_cast<int>(FText.size());
  FTyping = true;
  ReplaceSelection(text);
  FTyping = false;
  FDateDigits = typed;
  FDateFieldIndex = index;
  SelectDateField(index);
}

void TZCLCustomMaskEdit::StepDateField(int step) {
  const std::vector<TZCLDateField> fields = FDateFormat.Fields();
  const int index = FDateFormat.FieldAt((FSelLength > 0 ? FSelStart : FCaretPos) - 1);
  if (index < 0) return;
  const QDate date = FDateFormat.Parse(FText);
  if (!date.isValid()) {
    ValidationError();
    return;
  }
  const TZCLDateField& f = fields[index];
  QDate next;
  if (f.IsDay()) {
    next = date.addDays(step);
  } else if (f.IsMonth()) {
    // The month wraps within its year; a day the new month lacks (31 January up) is no date.
    next = QDate(date.year(), (date.month() - 1 + step + 12) % 12 + 1, date.day());
  } else {
    next = QDate(date.year() + step, date.month(), date.day());  // 29 February a year on is no date
  }
  if (!next.isValid()) {
    ValidationError();
    return;
  }
  SetText(FDateFormat.FormatDate(next, true));
  SelectDateField(index);
}

void TZCLCustomMaskEdit::TypeCurrencyChar(QChar ch) {
  if (ch == QLatin1Char('-')) {
    const std::int64_t amount = AsCurrency();
    // The "-" toggles: on a negative amount, or on a zero already flagged, the flag goes again.
    // Kept set, the reformatting after each change would turn the amount negative again, and a
    // negative amount could never become positive.
    FNegativePending = !(amount < 0 || (amount == 0 && FNegativePending));
    // Read amounts lie within +-(2^63 - 1): the sign turns without overflow.
    FReformatting = true;
    const QString text = FCurrencySettings.Format(amount == 0 ? 0 : -amount);
    FReformatting = false;
    if (amount != 0) {
      const int keep = FCaretPos;
      FSelStart = 1;
      FSelLength = static_cast<int>(FText.size());
      FTyping = true;
      ReplaceSelection(text);
      FTyping = false;
      // The caret stays right of the symbol and sign that the new template puts before the number.
      const int first = FCurrencySettings.NumberPosition(amount > 0) + 1;
      SetCaretPos(std::max(std::min(keep, static_cast<int>(FText.size()) + 1), first));
    }
    return;
  }
  const QChar separator = FCurrencySettings.DecimalSeparator();
  if ((ch == separator || ch == FDecimalSeparator) && FSelLength == 0) {
    // The existing separator moves to the caret; the digits behind it become the decimals.
    const int existing = static_cast<int>(FText.indexOf(separator));
    QString text = FText;
    int caret = FCaretPos;
    if (existing >= 0) {
      text.remove(existing, 1);
      if (existing < caret - 1) --caret;
    }
    text.insert(caret - 1, separator);
    FSelStart = 1;
    FSelLength = static_cast<int>(FText.size());
    FTyping = true;
    ReplaceSelection(text);
    FTyping = false;
    const int at = static_cast<int>(FText.indexOf(separator));
    SetCaretPos(at >= 0 ? at + 2 : static_cast<int>(FText.size()) + 1);
    return;
  }
  InsertTyped(ch);
}

void TZCLCustomMaskEdit::ReformatFloat() {
  const QString body = TextWithoutSuffix();
  if (body.isEmpty() || body == QLatin1String("-")) return;
  QString cut = body;
  const int sep = static_cast<int>(cut.indexOf(FDecimalSeparator));
  if (sep >= 0 && cut.size() - sep - 1 > FDecimals) cut.truncate(sep + 1 + FDecimals);
  bool ok = true;
  QString plain = cut;
  plain.remove(FThousandSeparator);
  const double value = ParseFloat(plain, &ok);
  if (!ok) {
    ValidationError();
    return;
  }
  QString canonical = FormatNumber(value);
  if (body.startsWith(QLatin1Char('-')) && !canonical.startsWith(QLatin1Char('-')))
    canonical.prepend(QLatin1Char('-'));  // "-0.5" keeps its sign
  if (FMaxLength > 0 && canonical.size() > FMaxLength) canonical.truncate(FMaxLength);
  if (canonical == body) return;
  auto separatorsBefore = [this](const QString& s, int caret) {
    int n = 0;
    for (int i = 0; i < caret - 1 && i < s.size(); ++i) n += s[i] == FThousandSeparator ? 1 : 0;
    return n;
  };
  const int before = separatorsBefore(body, FCaretPos);
  const int caret = FCaretPos;
  FReformatting = true;
  FText = canonical + SuffixOf();
  FReformatting = false;
  int next = std::min(caret, static_cast<int>(canonical.size()) + 1);
  const int after = separatorsBefore(canonical, next);
  if (after > before) next += after - before;
  FCaretPos = std::min(next, static_cast<int>(canonical.size()) + 1);
  FSelStart = FCaretPos;
  FSelLength = 0;
  RefreshDisplayText();
  update();
}

void TZCLCustomMaskEdit::BeforeDelete(int start, const QString& deleted) {
  TZCLCustomEdit::BeforeDelete(start, deleted);
  FKeptText = FText;
  FKeptCaret = FCaretPos;
  FKeptSelStart = FSelStart;
  FKeptSelLength = FSelLength;
}

void TZCLCustomMaskEdit::AfterChange() {
  TZCLCustomEdit::AfterChange();
  if (!FReformatting && !FUndoing && !FInMayInsert) {
    if (FDataType == mdCustomMask)
      TakeBackUnfitMaskText();
    else
      ProcessTextChange();
  }
  FAcceptedText = FText;
}

void TZCLCustomMaskEdit::TextSetNotification() {
  // A text set through Text, SetText, a written value or a message is processed as a typed one,
  // before the change is told, so that OnChange sees the text as it stands. While loading, only
  // the date is (the other types are mended when loading ends, with their settings complete).
  if (!FReformatting && (!IsLoading() || FDataType == mdDate)) {
    if (FDataType == mdCustomMask) {
      if (!FitsMask(FText) && FText != FAcceptedText) {
        // A text that does not fit the mask is not taken: the text stays as it was, and nothing
        // changed that could be told.
        FReformatting = true;
        FText = FAcceptedText;
        FReformatting = false;
        RefreshDisplayText();
        update();
        return;
      }
    } else {
      ProcessTextChange();
    }
  }
  FAcceptedText = FText;
  TZCLCustomEdit::TextSetNotification();
}

void TZCLCustomMaskEdit::TakeBackUnfitMaskText() {
  // A deletion shifts every later character one position left, where it may no longer fit its
  // class: the text returns to what it was before, and the change leaves no undo record.
  if (FitsMask(FText) || FKeptText == FText) return;
  FReformatting = true;
  FText = FKeptText;
  FReformatting = false;
  DropNewestUndo();
  FCaretPos = std::clamp(FKeptCaret, 1, static_cast<int>(FText.size()) + 1);
  FSelStart = FKeptSelStart;
  FSelLength = FKeptSelLength;
  RefreshDisplayText();
  TextChangedAt(FSelStart);
}

void TZCLCustomMaskEdit::ProcessTextChange() {
  if (FDataType == mdFixed || FDataType == mdNumber) {
    ReformatFloat();
    return;
  }
  if (FDataType == mdDate) {
    ProcessDateText();
    return;
  }
  if (FDataType == mdCurrency) ProcessCurrencyText();
}

void TZCLCustomMaskEdit::ProcessDateText() {
  // A complete date (month 1 to 12, day 1 to 31, a year after 1898) is converted at once, typed
  // or pasted: one that does not exist (31 November) is reported now, not only when the focus
  // leaves. One that was not typed field by field (pasted, say) is written in its padded form
  // and the caret's field selected again; typing writes the padded form itself.
  if (IsLoading() && FText.isEmpty()) return;
  int day = 0, month = 0, year = 0;
  if (!FDateFormat.ReadFields(FText, day, month, year)) return;
  if (month < 1 || month > 12 || day < 1 || day > 31 || year <= 1898) return;
  const QDate date = TZCLDateFormat::Compose(day, month, year);
  if (!date.isValid()) {
    ValidationError();
    return;
  }
  if (FTyping) return;
  const QString padded = FDateFormat.FormatDate(date, true);
  if (padded == FText) return;
  int field = 0;  // the fields that end before the caret
  for (int i = 0; i < FCaretPos - 1 && i < FText.size(); ++i)
    if (!FText[i].isLetterOrNumber() && !FText[i].isSpace() && i > 0 && FText[i - 1].isLetterOrNumber()) ++field;
  FReformatting = true;
  FText = padded;
  FReformatting = false;
  RefreshDisplayText();
  SelectDateField(std::min(field, static_cast<int>(FDateFormat.Fields().size()) - 1));
}

void TZCLCustomMaskEdit::ProcessCurrencyText() {
  // The amount is written again in its template; the caret keeps the digits right of it.
  bool ok = false;
  std::int64_t amount = FCurrencySettings.Read(FText, &ok);
  if (!ok) {
    // Typed or pasted, a text that holds no amount is reported; an emptied text is not.
    if (!FText.isEmpty()) ValidationError();
    return;
  }
  // A text in a negative template without "-" (parentheses) reads as a positive amount; it keeps
  // its sign here, else a negative amount written or set would turn positive at once.
  if ((FNegativePending || FCurrencySettings.IsNegativeText(FText)) && amount > 0) amount = -amount;
  // A zero flagged negative takes the negative template: the pending sign stays in view.
  const bool negative = amount < 0 || (amount == 0 && FNegativePending);
  const QString text = FCurrencySettings.Format(amount, FNegativePending);
  if (text == FText) return;
  auto digitsFrom = [](const QString& s, int position) {
    int n = 0;
    for (int i = position - 1; i < s.size(); ++i) n += s[i].isDigit() ? 1 : 0;
    return n;
  };
  const int right = digitsFrom(FText, FCaretPos);
  // The caret keeps its digits on the right but never goes left of where the template puts the
  // number (a deleted space behind the symbol comes back in front of the caret).
  int caret = FCurrencySettings.NumberPosition(negative) + 1;
  while (caret <= text.size() && digitsFrom(text, caret) > right) ++caret;
  FReformatting = true;
  FText = text;
  FReformatting = false;
  FCaretPos = caret;
  FSelStart = caret;
  FSelLength = 0;
  RefreshDisplayText();
  update();
}

void TZCLCustomMaskEdit::focusOutEvent(QFocusEvent* event) {
  const QPointer<TZCLCustomMaskEdit> self(this);
  TZCLCustomEdit::focusOutEvent(event);  // OnExit may free the edit
  // A context menu coming up is no leaving: the text is checked when the focus really goes.
  if (self && !IsPopupFocusChange(event)) FExitChecksPassed = CheckOnExit();
}

void TZCLCustomMaskEdit::focusInEvent(QFocusEvent* event) {
  const QPointer<TZCLCustomMaskEdit> self(this);
  TZCLCustomEdit::focusInEvent(event);  // OnEnter may free the edit
  if (!self || IsPopupFocusChange(event)) return;
  // The date is edited in its padded form.
  if (FDataType == mdDate) {
    const QDate d = FDateFormat.Parse(FText);
    if (d.isValid() && FDateFormat.FormatDate(d, true) != FText) SetText(FDateFormat.FormatDate(d, true));
  }
}

void TZCLCustomMaskEdit::wheelEvent(QWheelEvent* event) {
  if (FDataType == mdDate && !FReadOnly && isEnabled()) {
    // One day, month or year per whole notch of the wheel.
    const int notches = TakeWheelNotches(event);
    for (int i = 0; i < std::abs(notches); ++i) StepDateField(notches > 0 ? 1 : -1);
    event->accept();
    return;
  }
  TZCLCustomEdit::wheelEvent(event);
}

bool TZCLCustomMaskEdit::CheckOnExit() {
  if (FDataType == mdCustomMask) {
    const auto positions = ParseMask(FMask);
    for (int i = 0; i < static_cast<int>(positions.size()); ++i) {
      const MaskPosition& p = positions[i];
      if (!p.required || p.literal) continue;
      const QChar c = i < FText.size() ? FText[i] : FPlaceholder;
      if (c == FPlaceholder || !FitsPosition(p.cls, c, i + 1)) {
        FCaretPos = i + 2;
        FSelStart = i + 1;
        FSelLength = 1;
        QMetaObject::invokeMethod(
            this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
        return false;
      }
    }
    return true;
  }
  if (FDataType == mdDate) {
    const QDate d = FDateFormat.Parse(FText);
    if (!d.isValid()) {
      ValidationError();
      QMetaObject::invokeMethod(
          this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
      return false;
    }
    SetText(FDateFormat.FormatDate(d, true));
  } else if (FDataType == mdTime) {
    if (!ParseTime(FText).isValid()) {
      ValidationError();
      QMetaObject::invokeMethod(
          this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
      return false;
    }
  } else if (FDataType > mdCurrency) {
    return true;
  } else if (TextWithoutSuffix() == QLatin1String("-")) {
    SetText(SuffixOf());
  }
  // The range check reads dates and times too (as day numbers and parts of a day).
  if (!FRangeCheck) return true;
  double v = 0;
  if (FDataType == mdDate)
    v = AsDate();
  else if (FDataType == mdTime)
    v = AsTime();
  else if (FDataType == mdInteger || FDataType == mdUnsignedInteger)
    v = static_cast<double>(ReadIntegerText());  // AsInteger takes the integer type only
  else if (FDataType == mdCurrency)
    v = static_cast<double>(AsCurrency()) / 10000.0;
  else
    v = AsFloat();
  if (v > FMaxValue) {
    if (OnRangeError) OnRangeError(this, v, FMinValue, FMaxValue);
    WriteValue(FMaxValue);
  } else if (v < FMinValue) {
    if (OnRangeError) OnRangeError(this, v, FMinValue, FMaxValue);
    WriteValue(FMinValue);
  }
  return true;
}

void TZCLCustomMaskEdit::Loaded() {
  TZCLCustomEdit::Loaded();
  if (FDataType == mdFloat || FDataType == mdFixed || FDataType == mdNumber) {
    // A stored float text that does not convert (written with another decimal separator): its
    // first character outside the base's digits becomes the decimal separator; a leading sign
    // stays.
    bool ok = true;
    QString body = TextWithoutSuffix();
    ParseFloat(body, &ok);
    if (!ok) {
      for (int i = 0; i < body.size(); ++i) {
        if (IsBaseDigit(body[i]) || (i == 0 && body[i] == QLatin1Char('-'))) continue;
        body[i] = FDecimalSeparator;
        SetTextKeepSuffix(body);
        break;
      }
    }
  }
  // The template shows over an empty text only: a text set while loading is kept, nothing lost.
  if (FDataType == mdCustomMask && FText.isEmpty()) SetText(MaskTemplate());
  if (FDataType == mdDate) FSelectionAllowed = false;
  if (FDataType == mdCurrency && FCurrencySettings.SystemDefaults() == cmSystem) {
    // The stored text is read with the settings it was written with, then written with the
    // platform's settings of now.
    bool ok = false;
    const std::int64_t amount = FCurrencySettings.Read(FText, &ok);
    FCurrencySettings.LoadSystemDefaults();
    if (ok) SetText(FCurrencySettings.Format(amount));
  }
}

}  // namespace zyn
