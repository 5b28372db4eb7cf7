/*
 * Tests of the currency settings, which hold amounts as 64-bit integers in ten-thousandths and
 * turn them into text and back by a positive and a negative template. UseEuro puts one settings
 * object into a fixed user look. The other settings are built from a filled-in lconv through
 * TConventions, or from the process's locale after switching it with setlocale.
 */
#include "widgets/controls/ZCLCurrencySettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <set>
#include <string>

namespace zyn {
namespace {

// User settings: "EUR" after the number, "," decimals, "." thousands, the negative template of
// the given number.
void UseEuro(TZCLCurrencySettings& c, int negative) {
  // User mode comes first; the symbol, separators and templates set after it make up the euro look
  // that the checks expect.
  c.SetSystemDefaults(cmUser);
  c.SetSymbol(QStringLiteral("EUR"));
  c.SetSeparators(QLatin1Char(','), QLatin1Char('.'));
  // Template 3 puts the number first, then a space and the symbol, as the "1,00 EUR" of the copy
  // shows.
  c.SetPositiveFormatStr(TZCLCurrencySettings::PositiveTemplate(3));
  c.SetNegativeFormatStr(TZCLCurrencySettings::NegativeTemplate(negative));
}

TEST(Currency, TemplatesFormatAndRead) {
  TZCLCurrencySettings c;
  UseEuro(c, 0);
  EXPECT_EQ(c.NegativeFormatStr(), QString::fromUtf8("(¤1,1)"));
  // 12345678900 ten-thousandths is 1234567.89, grouped by "." in threes, with "," before the two
  // decimals.
  EXPECT_EQ(c.Format(12345678900), QStringLiteral("1.234.567,89 EUR"));
  // -15999 is -1.5999; the two digits kept are cut to 1,59, and negative template 0 wraps the
  // symbol and number in parentheses with no minus.
  EXPECT_EQ(c.Format(-15999), QStringLiteral("(EUR1,59)"));  // cut, not rounded
  bool ok = false;
  // Read takes the sign only from a minus, so the parentheses leave 1,59 positive: 15900.
  EXPECT_EQ(c.Read(QStringLiteral("(EUR1,59)"), &ok), 15900);  // no "-": positive
  EXPECT_TRUE(ok);
  EXPECT_EQ(c.Read(QStringLiteral("-1.234,5 EUR")), -12345000);
  EXPECT_EQ(c.Read(QStringLiteral("--2")), 20000);
  // The symbol alone has no digits to read, so ok comes back false.
  c.Read(QStringLiteral("EUR"), &ok);
  EXPECT_FALSE(ok);
  TZCLCurrencySettings copy;
  copy.Assign(c);
  EXPECT_EQ(copy.Format(10000), QStringLiteral("1,00 EUR"));
}

// Amounts at and beyond the ends of ten-thousandths in 64 bits: read exactly up to the largest, a
// longer number (twenty digits) converts to nothing; the smallest amount is written; values beyond
// the range are written as the nearest limit.
TEST(Currency, AmountsAtAndBeyondTheEndsOfTheRange) {
  TZCLCurrencySettings c;
  UseEuro(c, 8);
  struct TRead {
    const char* text;
    bool ok;
    std::int64_t amount;
  };
  // LLONG_MAX is 922337203685477.5807 in ten-thousandths; one unit more, or twenty digits, fails
  // and gives 0.
  const TRead reads[] = {
      {"922.337.203.685.477,5807 EUR", true, LLONG_MAX},
      {"-922.337.203.685.477,5807 EUR", true, -LLONG_MAX},
      {"922.337.203.685.477,5808 EUR", false, 0},
      {"12.345.678.901.234.567.890,00 EUR", false, 0},
      {"-12345678901234567890", false, 0},
      {"0,00005", true, 1},  // rounded at the fifth decimal
      {"0,00004", true, 0},
      {"1,2,3", false, 0},
  };
  for (const TRead& r : reads) {
    SCOPED_TRACE(r.text);
    // ok starts as the opposite of the expected result, so the check proves that Read sets it.
    bool ok = !r.ok;
    EXPECT_EQ(c.Read(QString::fromLatin1(r.text), &ok), r.amount);
    EXPECT_EQ(ok, r.ok);
  }
  // LLONG_MIN ends in ,5808; with two digits kept and the rest cut, it is written as ,58.
  EXPECT_EQ(c.Format(LLONG_MIN), QStringLiteral("-922.337.203.685.477,58 EUR"));
  EXPECT_EQ(c.Format(LLONG_MAX), QStringLiteral("922.337.203.685.477,58 EUR"));
  // AmountOf scales by 10000 and rounds: 1.23456789 becomes 12345.6789, then 12346; values past
  // the range give the limit, with -LLONG_MAX on the negative side.
  EXPECT_EQ(TZCLCurrencySettings::AmountOf(1e20), LLONG_MAX);
  EXPECT_EQ(TZCLCurrencySettings::AmountOf(-1e20), -LLONG_MAX);
  EXPECT_EQ(TZCLCurrencySettings::AmountOf(1.23456789), 12346);
}

// Conventions of a locale as the C library gives them.
struct TConventions {
  const char* symbol;
  char symbolFirst, spaced, negativeFirst, negativeSpaced, signPosition;
  const char* grouping;
  char digits;
  const char* thousands;
  const char* decimal;
  // Only the listed fields of a zeroed lconv are filled. The const_casts are needed because lconv
  // holds plain char pointers, which here point at the case's literals.
  std::lconv Get() const {
    std::lconv c{};
    c.currency_symbol = const_cast<char*>(symbol);
    c.p_cs_precedes = symbolFirst;
    c.p_sep_by_space = spaced;
    c.n_cs_precedes = negativeFirst;
    c.n_sep_by_space = negativeSpaced;
    c.n_sign_posn = signPosition;
    c.mon_grouping = const_cast<char*>(grouping);
    c.frac_digits = digits;
    c.mon_thousands_sep = const_cast<char*>(thousands);
    c.decimal_point = const_cast<char*>(decimal);
    return c;
  }
};

TEST(Currency, SystemDefaultsFollowTheLocalesConventions) {
  // CHAR_MAX marks a numeric field the locale leaves unset, as in the C case, which then expects
  // the defaults.
  const char x = CHAR_MAX;
  struct TCase {
    const char* name;
    TConventions conventions;
    const char* positive;
    const char* negative;
    int grouping, digits;
    QChar thousands, decimal;
    const char* amount;  // -1234567.89
  };
  const TCase cases[] = {
      {"German", {"€", 0, 1, 0, 1, 1, "\3\3", 2, ".", ","}, "1,1 ¤", "-1,1 ¤", 3, 2, u'.', u',', "-1.234.567,89 €"},
      {"US", {"$", 1, 0, 1, 0, 1, "\3\3", 2, ",", "."}, "¤1,1", "-¤1,1", 3, 2, u',', u'.', "-$1,234,567.89"},
      {"parentheses", {"$", 1, 0, 1, 0, 0, "\3", 2, ",", "."}, "¤1,1", "(¤1,1)", 3, 2, u',', u'.', "($1,234,567.89)"},
      {"sign after the symbol", {"Fr.", 1, 1, 1, 1, 4, "\3", 2, "'", "."}, "¤ 1,1", "¤ -1,1", 3, 2, u'\'', u'.',
       "Fr. -1'234'567.89"},
      {"sign before the symbol", {"kr", 0, 1, 0, 1, 3, "\3", 2, ".", ","}, "1,1 ¤", "1,1- ¤", 3, 2, u'.', u',',
       "1.234.567,89- kr"},
      {"sign at the end", {"R", 1, 0, 1, 0, 2, "\3", 2, " ", ","}, "¤1,1", "¤1,1-", 3, 2, u' ', u',', "R1 234 567,89-"},
      {"groups of 3 then 2", {"₹", 1, 1, 1, 1, 1, "\3\2", 2, ",", "."}, "¤ 1,1", "-¤ 1,1", 3, 2, u',', u'.',
       "-₹ 1,234,567.89"},
      {"no decimals, narrow space", {"¥", 0, 0, 0, 0, 1, "\4", 0, "\u202F", "."}, "1,1¤", "-1,1¤", 4, 0, QChar(0x202F),
       u'.', "-123\u202F4567¥"},
      {"C", {"", x, x, x, x, x, "", x, "", "."}, "¤1,1", "-¤1,1", 3, 2, u',', u'.', "-1,234,567.89"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TZCLCurrencySettings s;
    s.LoadConventions(c.conventions.Get());
    EXPECT_EQ(s.PositiveFormatStr(), QString::fromUtf8(c.positive));
    EXPECT_EQ(s.NegativeFormatStr(), QString::fromUtf8(c.negative));
    EXPECT_EQ(s.Grouping(), c.grouping);
    EXPECT_EQ(s.Digits(), c.digits);
    EXPECT_EQ(s.ThousandSeparator(), c.thousands);
    EXPECT_EQ(s.DecimalSeparator(), c.decimal);
    EXPECT_EQ(s.Format(-12345678900), QString::fromUtf8(c.amount));
  }
  // All sixteen negative formats are reachable.
  std::set<int> numbers;
  // Symbol first or last, spaced or not, and five sign positions give twenty combinations, which
  // must land on sixteen distinct format numbers.
  for (int first : {0, 1})
    for (int spaced : {0, 1})
      for (int sign = 0; sign <= 4; ++sign) numbers.insert(TZCLCurrencySettings::NegativeFormatNumber(first, spaced, sign));
  EXPECT_EQ(numbers.size(), 16u);
}

// The settings take the process's locale at construction and when they return to the system's.
TEST(Currency, SystemDefaultsComeFromTheProcesssLocale) {
  // The names are copied before any switch, because setlocale may overwrite the string it returns
  // on the next call; they restore the locale at the end.
  const std::string monetary = std::setlocale(LC_MONETARY, nullptr);
  const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_MONETARY, "C");
  std::setlocale(LC_NUMERIC, "C");
  TZCLCurrencySettings s;
  EXPECT_EQ(s.NegativeFormatStr(), QString::fromUtf8("-¤1,1"));
  // 15000 is 1.5; under the C locale the text has "." and two decimals, with no symbol.
  EXPECT_EQ(s.Format(15000), QStringLiteral("1.50"));
  s.SetSystemDefaults(cmUser);
  s.SetNegativeFormatStr(TZCLCurrencySettings::NegativeTemplate(0));
  // Going back to cmSystem reloads the locale's conventions and drops the user's negative
  // template.
  s.SetSystemDefaults(cmSystem);
  EXPECT_EQ(s.NegativeFormatStr(), QString::fromUtf8("-¤1,1"));
  std::setlocale(LC_MONETARY, monetary.c_str());
  std::setlocale(LC_NUMERIC, numeric.c_str());
}

}  // namespace
}  // namespace zyn
