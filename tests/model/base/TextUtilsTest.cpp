// The shared text helpers: the ASCII case rules, the two trims, integer parsing with its limits,
// rounding half to even with its clamps, zero-filled numbers and the UTF-8 length.
#include "model/base/TextUtils.h"

#include "model/base/Cp1252.h"
#include "model/base/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zyn {
namespace {

// SameText and CompareText fold only A to Z. UpperCase leaves the accented letter as it stands,
// while AnsiUpperCase raises it too, as the two expected strings show.
TEST(TextUtils, CaseRulesAreAsciiOnly) {
  EXPECT_TRUE(SameText("Taster.01", "TASTER.01"));
  EXPECT_FALSE(SameText("Taster", "Taster "));
  EXPECT_FALSE(SameText(Ansi("ä"), Ansi("Ä")));  // accented letters compare as they stand
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  EXPECT_GT(CompareText("abcd", "ABC"), 0);
  EXPECT_EQ(UpperCase(Ansi("grün & blau")), Ansi("GRüN & BLAU"));
  EXPECT_EQ(AnsiUpperCase(Ansi("grün ÿ")), Ansi("GRÜN Ÿ"));
}

// Each row's pair is compared with AnsiSameText. A letter and its upper-case form match, while a
// letter and its unaccented form, or two different signs, stay unequal, and two empty strings are
// equal.
TEST(TextUtils, AnsiSameTextFoldsAccentedLettersToo) {
  const struct {
    const char* A;
    const char* B;
    bool Same;
  } cases[] = {
      {"Ärger", "ärger", true},     {"STRAßE", "straße", true},  {"Œuvre", "œuvre", true},
      {"Šalter", "šalter", true},   {"Ÿ", "ÿ", true},            {"Taster.01", "TASTER.01", true},
      {"Ärger", "Arger", false},    {"Taster", "Taster ", false}, {"÷", "×", false},
      {"", "", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AnsiSameText(Ansi(c.A), Ansi(c.B)), c.Same) << c.A << " / " << c.B;
}

// Trim removes every control character at both ends as well as blanks, so the \x01 goes.
// TrimBlanks stops at the "\r\n" and takes only blanks and tabs.
TEST(TextUtils, TrimTakesControlsTrimBlanksOnlyBlanksAndTabs) {
  EXPECT_EQ(Trim(" \t\r\n Lampe \x01\n"), "Lampe");
  EXPECT_EQ(Trim("\r\n"), "");
  EXPECT_EQ(TrimBlanks(" \tLampe\r\n \t"), "Lampe\r\n");
  EXPECT_EQ(TrimBlanks(" \t "), "");
}

// The good rows reach both ends of int32. The lowest is written as -2147483647 - 1 because
// 2147483648 is no int literal. One step past either end, an inner blank or no digits at all
// throws EZYNError.
TEST(TextUtils, StrToIntTakesThe32BitRangeAndRefusesTheRest) {
  struct Case {
    const char* text;
    int value;
  } good[] = {{"0", 0}, {" +17 ", 17}, {"-5", -5}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}};
  for (const Case& c : good) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
  for (const char* bad : {"", " ", "-", "1a", "1 2", "2147483648", "-2147483649", "-21474836480", "99999999999"})
    EXPECT_THROW(StrToInt(bad), EZYNError) << bad;
  try {
    StrToInt("x1");
    ADD_FAILURE() << "no error";
  } catch (const EZYNError& e) {
    EXPECT_EQ(std::string(e.what()), Ansi("'x1' ist kein gültiger Integerwert"));
  }
}

// Values past the clamp, infinity included, give plus or minus 9200000000000000000, and NaN gives
// 0.
TEST(TextUtils, RoundEvenTakesHalvesToTheEvenNeighbourAndHoldsTheEnds) {
  EXPECT_EQ(RoundEven(2.5), 2);
  EXPECT_EQ(RoundEven(3.5), 4);
  EXPECT_EQ(RoundEven(-2.5), -2);
  EXPECT_EQ(RoundEven(2.4999), 2);
  EXPECT_EQ(RoundEven(1e300), 9200000000000000000LL);
  EXPECT_EQ(RoundEven(-std::numeric_limits<double>::infinity()), -9200000000000000000LL);
  EXPECT_EQ(RoundEven(std::nan("")), 0);
}

// The sign stands before the zeros and does not count toward the width, so -7 at width 3 gives
// "-007". A width below the digit count leaves the number whole, even the lowest long long, whose
// magnitude no positive long long holds.
TEST(TextUtils, ZeroPadFillsToTheWidth) {
  EXPECT_EQ(ZeroPad(7, 3), "007");
  EXPECT_EQ(ZeroPad(-7, 3), "-007");
  EXPECT_EQ(ZeroPad(1234, 2), "1234");
  EXPECT_EQ(ZeroPad(5, -1), "5");
  EXPECT_EQ(ZeroPad(std::numeric_limits<long long>::min(), 1), "-9223372036854775808");
}

// The length counts 1 byte per unit below 0x80, 2 up to 0x7FF and 3 otherwise, while a surrogate
// pair counts 4. So "aä€" gives 6.
TEST(TextUtils, Utf8LengthCountsWithoutConverting) {
  EXPECT_EQ(Utf8Length(u""), 0u);
  EXPECT_EQ(Utf8Length(u"aä€"), 1u + 2u + 3u);
  EXPECT_EQ(Utf8Length(u"\U0001F600"), 4u);
  EXPECT_EQ(Utf8Length(std::u16string(1, char16_t(0xD800))), 3u);  // a lone surrogate
}

}  // namespace
}  // namespace zyn
