/*
 * Converts a locale's monetary conventions into text templates, in which "¤" marks the symbol and
 * "1,1" the number, and uses them to format and read amounts held as 64-bit ten-thousandths.
 * LoadConventions runs the lconv fields through the two format-number functions, and the two
 * template functions turn those numbers into strings. Format fills a template with an amount;
 * Read, IsNegativeText and NumberPosition work from text back to an amount or a position. Each
 * setter calls Changed only when the value really differs, and Assign copies the values only in
 * user mode.
 */
#include "widgets/controls/ZCLCurrencySettings.h"

#include "widgets/controls/ZCLProcs.h"

#include <QString>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace zyn {

QString TZCLCurrencySettings::NegativeTemplate(int number) {
  static const char* const t[] = {"(¤1,1)", "-¤1,1",  "¤-1,1",  "¤1,1-",  "(1,1¤)", "-1,1¤",  "1,1-¤",   "1,1¤-",
                                  "-1,1 ¤", "-¤ 1,1", "1,1 ¤-", "¤ 1,1-", "¤ -1,1", "1,1- ¤", "(¤ 1,1)", "(1,1 ¤)"};
  // A number outside 0 .. 15 falls back to template 1, "-¤1,1".
  return (number >= 0 && number < 16) ? QString::fromUtf8(t[number]) : QString::fromUtf8(t[1]);
}

QString TZCLCurrencySettings::PositiveTemplate(int number) {
  static const char* const t[] = {"¤1,1", "1,1¤", "¤ 1,1", "1,1 ¤"};
  // A number outside 0 .. 3 falls back to template 0, "¤1,1".
  return (number >= 0 && number < 4) ? QString::fromUtf8(t[number]) : QString::fromUtf8(t[0]);
}

namespace {

// A convention's number, or fallback where the locale gives none.
int Given(int value, int fallback) { return value == CHAR_MAX || value < 0 ? fallback : value; }

// The first character of a convention's text, or fallback when it is empty.
QChar FirstOf(const char* text, QChar fallback) {
  const QString s = text ? QString::fromLocal8Bit(text) : QString();
  return s.isEmpty() ? fallback : s.at(0);
}

}  // namespace

// Trace: symbolPrecedes 1, separatedBySpace 0, signPosition 1 give numbers[1][0][1] = 1, which is
// "-¤1,1". A sign position above 4 is clamped to 4. A separatedBySpace of 2 counts as not spaced,
// because only 1 selects the spaced row.
int TZCLCurrencySettings::NegativeFormatNumber(int symbolPrecedes, int separatedBySpace, int signPosition) {
  // By symbol first, space between symbol and number, and the sign's place: in parentheses,
  // before all, after all, right before the symbol, right after it.
  static const int numbers[2][2][5] = {{{4, 5, 7, 6, 7}, {15, 8, 10, 13, 10}}, {{0, 1, 3, 1, 2}, {14, 9, 11, 9, 12}}};
  const int first = Given(symbolPrecedes, 1) != 0 ? 1 : 0;
  const int spaced = Given(separatedBySpace, 0) == 1 ? 1 : 0;
  const int sign = std::min(Given(signPosition, 1), 4);
  return numbers[first][spaced][sign];
}

int TZCLCurrencySettings::PositiveFormatNumber(int symbolPrecedes, int separatedBySpace) {
  const int first = Given(symbolPrecedes, 1) != 0 ? 1 : 0;
  const int spaced = Given(separatedBySpace, 0) == 1 ? 1 : 0;
  // Trace: symbol after the number and spaced gives 1 + 2 = 3, which is "1,1 ¤".
  return (first ? 0 : 1) + (spaced ? 2 : 0);
}

void TZCLCurrencySettings::LoadConventions(const std::lconv& c) {
  fSymbol = c.currency_symbol ? QString::fromLocal8Bit(c.currency_symbol) : QString();
  fPositive = PositiveTemplate(PositiveFormatNumber(c.p_cs_precedes, c.p_sep_by_space));
  fNegative = NegativeTemplate(NegativeFormatNumber(c.n_cs_precedes, c.n_sep_by_space, c.n_sign_posn));
  // The grouping is its first group (the number before ";" of the monetary grouping).
  const int group = c.mon_grouping ? static_cast<unsigned char>(c.mon_grouping[0]) : 0;
  // The first grouping byte is read unsigned. Both 0 and CHAR_MAX, which means no further
  // grouping, fall back to groups of 3.
  fGrouping = group > 0 && group != CHAR_MAX ? group : 3;
  fDigits = Given(c.frac_digits, 2);
  fDecimal = FirstOf(c.decimal_point, QLatin1Char('.'));
  fThousand = FirstOf(c.mon_thousands_sep, QLatin1Char(','));
}

void TZCLCurrencySettings::LoadSystemDefaults() { LoadConventions(*std::localeconv()); }

// Switching to cmSystem reloads every value from the locale. Switching to cmUser keeps the values
// the control already has.
void TZCLCurrencySettings::SetSystemDefaults(TZCLCurrencyMode value) {
  if (value == fMode) return;
  fMode = value;
  if (value == cmSystem) LoadSystemDefaults();
  Changed();
}

void TZCLCurrencySettings::SetPositiveFormatStr(const QString& value) {
  if (value == fPositive) return;
  fPositive = value;
  Changed();
}

void TZCLCurrencySettings::SetNegativeFormatStr(const QString& value) {
  if (value == fNegative) return;
  fNegative = value;
  Changed();
}

void TZCLCurrencySettings::SetSymbol(const QString& value) {
  if (value == fSymbol) return;
  fSymbol = value;
  Changed();
}

namespace {

// Digits with at most one decimal point ("1234.5") in ten-thousandths, rounded half up at the fifth
// decimal; false without a digit, with a second point, or beyond 64 bits.
bool ReadTenThousandths(const QString& digits, std::int64_t& amount) {
  // Trace: "12.34567" gives whole "12" and fraction "34567". Pushing 1, 2, 3, 4, 5, 6 gives
  // 123456, and the fifth decimal, 7, rounds this up to 123457. Decimals after the fifth are
  // ignored. ".5" alone reads as 5000.
  if (digits.count(QLatin1Char('.')) > 1) return false;
  const qsizetype dot = digits.indexOf(QLatin1Char('.'));
  const QString whole = dot < 0 ? digits : digits.left(dot);
  const QString fraction = dot < 0 ? QString() : digits.mid(dot + 1);
  if (whole.isEmpty() && fraction.isEmpty()) return false;
  std::int64_t v = 0;
  const auto push = [&v](int digit) {
    // Every step is checked for overflow, so a number that does not fit in 64 bits returns false
    // instead of wrapping.
    return !__builtin_mul_overflow(v, 10, &v) && !__builtin_add_overflow(v, digit, &v);
  };
  for (QChar c : whole)
    if (!push(c.digitValue())) return false;
  for (int i = 0; i < 4; ++i)
    if (!push(i < fraction.size() ? fraction[i].digitValue() : 0)) return false;
  if (fraction.size() > 4 && fraction[4].digitValue() >= 5 && __builtin_add_overflow(v, 1, &v)) return false;
  amount = v;
  return true;
}

}  // namespace

QString TZCLCurrencySettings::Format(std::int64_t amount, bool negativeFlag) const {
  // With negativeFlag, an amount of 0 is drawn with the negative template, for example "-¤0.00".
  const bool negative = amount < 0 || (amount == 0 && negativeFlag);
  // The magnitude in unsigned arithmetic: the smallest amount has no positive counterpart.
  const std::uint64_t a = amount < 0 ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
  // Cut, not rounded, to the currency digits.
  const std::uint64_t units = a / 10000;
  const std::uint64_t frac = a % 10000;
  // The four digits of frac keep their leading zeros. They are cut to fDigits, and zeros are added
  // when fDigits is above 4. Trace: -1234567 with 2 digits gives units 123, frac 4567 and fraction
  // "45", so "-¤1,1" becomes "-$123.45" for the symbol "$".
  QString fraction = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0')).left(std::min(fDigits, 4));
  while (fraction.size() < fDigits) fraction += QLatin1Char('0');
  QString whole = QString::number(units);
  if (fGrouping > 0)
    for (int i = static_cast<int>(whole.size()) - fGrouping; i > 0; i -= fGrouping) whole.insert(i, fThousand);
  const QString number = fDigits > 0 ? whole + fDecimal + fraction : whole;
  QString out = negative ? fNegative : fPositive;
  // The number's place is marked first, and the number goes in last. This keeps the digits and
  // separators of the number, such as "1,100", out of reach of both replacements.
  out.replace(QStringLiteral("1,1"), QStringLiteral("\x01"));
  out.replace(QString::fromUtf8("¤"), fSymbol);
  out.replace(QStringLiteral("\x01"), number);
  return out;
}

bool TZCLCurrencySettings::IsNegativeText(const QString& text) const {
  // A template that contains "-" is left to Read, which counts the minus signs instead.
  if (fNegative.contains(QLatin1Char('-'))) return false;
  const auto ends = [this](const QString& templ, QString& before, QString& after) {
    const qsizetype at = templ.indexOf(QStringLiteral("1,1"));
    if (at < 0) return false;
    before = templ.left(at);
    after = templ.mid(at + 3);
    before.replace(QString::fromUtf8("¤"), fSymbol);
    after.replace(QString::fromUtf8("¤"), fSymbol);
    return true;
  };
  QString nb, na, pb, pa;
  // A template without "1,1", or with nothing around the number, cannot tell negative text apart.
  if (!ends(fNegative, nb, na) || (nb.isEmpty() && na.isEmpty())) return false;
  const auto matches = [&text](const QString& b, const QString& a) {
    return text.size() >= b.size() + a.size() && text.startsWith(b) && text.endsWith(a);
  };
  if (!matches(nb, na)) return false;
  // Trace: negative "(¤1,1)", positive "¤1,1" and symbol "$" give the negative ends "($" and ")".
  // The text "($5.00)" matches these. The positive ends "$" and "" match too, but they are shorter
  // (1 < 2), so the result is true.
  return !ends(fPositive, pb, pa) || !matches(pb, pa) || pb.size() + pa.size() < nb.size() + na.size();
}

int TZCLCurrencySettings::NumberPosition(bool negative) const {
  QString before = negative ? fNegative : fPositive;
  const qsizetype at = before.indexOf(QStringLiteral("1,1"));
  if (at < 0) return 0;
  before.truncate(at);
  before.replace(QString::fromUtf8("¤"), fSymbol);
  // Trace: "-¤ 1,1" with the symbol "EUR" leaves "-EUR ", so the number starts at 5.
  return static_cast<int>(before.size());
}

std::int64_t TZCLCurrencySettings::Read(const QString& source, bool* ok) const {
  QString text = source;
  // The symbol is removed before scanning, so digits or a decimal character inside it are not read
  // as part of the number.
  if (!fSymbol.isEmpty()) text.remove(fSymbol);
  const int minus = static_cast<int>(text.count(QLatin1Char('-')));
  QString digits;
  // Only digits and the decimal separator are kept. Thousands separators, spaces and parentheses
  // are dropped. Trace: "-$1,234.50" keeps "1234.50" and becomes -12345000.
  for (QChar c : text) {
    if (c.isDigit())
      digits += c;
    else if (c == fDecimal)
      digits += QLatin1Char('.');
  }
  // The digits are read exactly, in ten-thousandths rounded at the fifth decimal; a number beyond
  // 64 bits (a twenty-digit amount) does not convert, as any other text that holds no amount.
  std::int64_t amount = 0;
  const bool good = ReadTenThousandths(digits, amount);
  if (ok) *ok = good;
  if (!good) return 0;
  // Each "-" in the text flips the sign, so "--5" reads as positive.
  return (minus % 2) ? -amount : amount;
}

// Trace: 1.23456 times 10000 is 12345.6, which rounds to 12346.
std::int64_t TZCLCurrencySettings::AmountOf(double value) { return WholeNumberOf(std::round(value * 10000.0)); }

void TZCLCurrencySettings::Assign(const TZCLCurrencySettings& other) {
  fMode = other.fMode;
  // In system mode only the mode is copied, and the values are reloaded from the current locale
  // instead. Changed is then reported once.
  if (fMode == cmUser) {
    fSymbol = other.fSymbol;
    fDigits = other.fDigits;
    fGrouping = other.fGrouping;
    fDecimal = other.fDecimal;
    fThousand = other.fThousand;
    fPositive = other.fPositive;
    fNegative = other.fNegative;
  } else {
    LoadSystemDefaults();
  }
  Changed();
}

}  // namespace zyn
