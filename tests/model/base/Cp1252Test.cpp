#include "model/base/Cp1252.h"

#include <gtest/gtest.h>

#include <utility>

namespace zyn {
namespace {

TEST(Cp1252, EveryByteSurvivesUtf8AndUtf16) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
  EXPECT_EQ(Utf16ToAnsi(AnsiToUtf16(all)), all);
}

TEST(Cp1252, KnownMappings) {
  struct Case {
    unsigned char byte;
    char32_t cp;
  };
  const Case cases[] = {{'A', U'A'},       {0x80, 0x20AC},    {0x81, 0x0081}, {0x8D, 0x008D},
                        {0x8F, 0x008F},    {0x90, 0x0090},    {0x9D, 0x009D}, {0x9F, 0x0178},
                        {0xFC, U'\u00FC'}, {0xDF, U'\u00DF'}, {0xA0, 0x00A0}, {0x96, 0x2013}};
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiToCodePoint(c.byte), c.cp) << int(c.byte);
    EXPECT_EQ(CodePointToAnsi(c.cp), c.byte) << int(c.byte);
  }
  EXPECT_EQ(CodePointToAnsi(0x4E2D), -1);
  EXPECT_EQ(CodePointToAnsi(0x0080), -1);  // U+0080 has no byte: 0x80 is the euro sign
}

// Code page 850: every byte has its character and comes back; a round trip from model text keeps
// what both code pages hold and makes the rest '?'.
TEST(Cp1252, OemCodePage850) {
  for (int b = 0; b < 256; ++b) EXPECT_EQ(CodePointToOem(OemToCodePoint(static_cast<unsigned char>(b))), b) << b;
  const std::pair<unsigned char, char32_t> known[] = {
      {0x81, U'\u00FC'}, {0x84, U'\u00E4'}, {0x8E, U'\u00C4'}, {0x94, U'\u00F6'}, {0x99, U'\u00D6'}, {0x9A, U'\u00DC'},
      {0xE1, U'\u00DF'}, {0xD5, 0x0131},    {0xB0, 0x2591},    {0x9F, 0x0192},    {0xFF, 0x00A0},    {0xEE, 0x00AF}};
  for (const auto& [byte, cp] : known) EXPECT_EQ(OemToCodePoint(byte), cp) << int(byte);
  EXPECT_EQ(CodePointToOem(0x20AC), -1);
  for (const char32_t kept : {U'a', U'\u00E4', U'\u00DF', U'\u00BD', U'\u00B5', U'\u0192', char32_t(13)})
    EXPECT_EQ(AnsiOemRoundTrip(kept), kept) << unsigned(kept);
  // The euro sign, the en dash and typographic quotes of Windows-1252, a box-drawing character
  // and the dotless i that Windows-1252 lacks.
  for (const char32_t lost : {char32_t(0x20AC), char32_t(0x2013), char32_t(0x201E), char32_t(0x2591), char32_t(0x0131)})
    EXPECT_EQ(AnsiOemRoundTrip(lost), U'?') << unsigned(lost);
}

TEST(Cp1252, GermanLiteralsAndUnmappableText) {
  EXPECT_EQ(Ansi("Ungültiger Eigenschaftswert"), std::string("Ung\xFCltiger Eigenschaftswert"));
  EXPECT_EQ(AnsiToUtf8("Gr\xFC\xDF"
                       "e \x80"),
            "Grüße €");
  EXPECT_EQ(Utf8ToAnsi("中文"), "??");
  EXPECT_EQ(Utf8ToAnsi("a\xC3"), "a?");              // truncated sequence
  EXPECT_EQ(Utf8ToAnsi("\xC0\xAF"), "?");            // an overlong form is rejected as one sequence
  EXPECT_EQ(Utf16ToAnsi(u"x\xD83D\xDE00y"), "x?y");  // pair outside the code page
  EXPECT_EQ(Utf16ToAnsi(std::u16string(1, char16_t(0xDC00))), "?");
  EXPECT_TRUE(HasHighBytes("a\xE4"));
  EXPECT_FALSE(HasHighBytes("plain"));
}

}  // namespace
}  // namespace zyn
