/*
 * Converts text between Windows-1252 bytes and Unicode (UTF-8, UTF-16) and between code points and
 * the OEM code page, and checks or measures UTF-8. Each conversion goes through a single code
 * point: the byte-to-code-point functions look up the two tables only for bytes of 0x80 or above,
 * and the reverse functions search the same tables linearly. Unicode input is first decoded to
 * code points, and anything without a byte becomes '?'. The functions hold no state and can be
 * called in any order.
 */
#include "model/base/Cp1252.h"

#include <array>

namespace zyn {

namespace {

// Code points of the bytes 0x80 to 0x9F; the undefined bytes keep their own value.
constexpr std::array<char16_t, 32> kHighControl = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes one code point as 1 to 4 UTF-8 bytes, chosen by its size; for example U+20AC (at least
// 0x800, below 0x10000) becomes the three bytes E2 82 AC. Callers pass only code points from the
// tables or single bytes, so the 4-byte branch is used only when a caller passes a larger value.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Used wherever a code point must become exactly one output byte, so no character is ever dropped.
char AnsiOrQuestionMark(char32_t cp) {
  const int b = CodePointToAnsi(cp);
  return static_cast<char>(b < 0 ? '?' : b);
}

// Decodes one UTF-8 sequence at text[i]; advances i. Returns 0xFFFFFFFF for a malformed one.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
  // The index is advanced before validation, so a bad lead byte consumes one byte and the caller's
  // loop always moves forward.
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return 0xFFFFFFFF;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size()) return 0xFFFFFFFF;
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) != 0x80) return 0xFFFFFFFF;
    cp = (cp << 6) | (c & 0x3F);
    ++i;
  }
  // Rejects overlong forms (such as C0 80 for U+0000, which gives cp 0 < 0x80), values above
  // U+10FFFF and surrogates, so each of these becomes one '?' in Utf8ToAnsi.
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFFFFFF;
  return cp;
}

}  // namespace

char32_t AnsiToCodePoint(unsigned char c) {
  // Only 0x80 to 0x9F need the table; every other byte already equals its code point.
  if (c >= 0x80 && c <= 0x9F) return kHighControl[c - 0x80];
  return c;
}

// Code points from 0x80 to 0x9F are matched only through the table search, so such a value gets a
// byte only when the table lists it; otherwise the result is -1.
int CodePointToAnsi(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (size_t k = 0; k < kHighControl.size(); ++k) {
    if (kHighControl[k] == cp) return static_cast<int>(0x80 + k);
  }
  return -1;
}

namespace {
// Bytes 0x80 to 0xFF of code page 850; below 0x80 it is ASCII.
constexpr std::array<char16_t, 128> kOemHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};
}  // namespace

char32_t OemToCodePoint(unsigned char c) { return c < 0x80 ? c : kOemHigh[c - 0x80]; }

// Everything below 0x80 is the same in both code pages; above that, the byte is the table position
// plus 0x80, found by a linear search.
int CodePointToOem(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (size_t k = 0; k < kOemHigh.size(); ++k)
    if (kOemHigh[k] == cp) return static_cast<int>(0x80 + k);
  return -1;
}

// The ANSI byte is turned back into a code point before the OEM lookup. 'A' (0x41) goes through
// unchanged as 'A', while U+1F600 has no ANSI byte and gives '?' at the first step.
char32_t AnsiOemRoundTrip(char32_t cp) {
  const int ansi = CodePointToAnsi(cp);
  if (ansi < 0) return U'?';
  const int oem = CodePointToOem(AnsiToCodePoint(static_cast<unsigned char>(ansi)));
  return oem < 0 ? U'?' : OemToCodePoint(static_cast<unsigned char>(oem));
}

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  // Only bytes of 0x80 or above grow (to 2 or 3 bytes), so a quarter extra is just a starting
  // size.
  out.reserve(ansi.size() + ansi.size() / 4);
  for (char c : ansi) AppendUtf8(out, AnsiToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::u16string AnsiToUtf16(std::string_view ansi) {
  std::u16string out;
  out.reserve(ansi.size());
  // Every table entry fits in one UTF-16 unit, so each byte gives exactly one unit.
  for (char c : ansi) out.push_back(static_cast<char16_t>(AnsiToCodePoint(static_cast<unsigned char>(c))));
  return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const char32_t cp = DecodeUtf8(utf8, i);
    out.push_back(cp == 0xFFFFFFFF ? '?' : AnsiOrQuestionMark(cp));
  }
  return out;
}

std::string Utf16ToAnsi(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    // A valid high/low pair counts as one character and gives one '?', not two; a lone surrogate
    // of either kind also gives one '?'.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      ++i;  // a pair beyond the BMP: no Windows-1252 byte
      out.push_back('?');
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      out.push_back('?');
    } else {
      out.push_back(AnsiOrQuestionMark(u));
    }
  }
  return out;
}

bool HasHighBytes(std::string_view ansi) {
  for (char c : ansi) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

size_t Utf8Length(std::u16string_view utf16) {
  size_t n = 0;
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t c = utf16[i];
    if (c < 0x80) {
      n += 1;
    } else if (c < 0x800) {
      n += 2;
    } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
      n += 4;
      ++i;
    } else {
      n += 3;
    }
  }
  return n;
}

// Checks the bytes without decoding them.
bool IsUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // Needs the last continuation byte at i + extra to lie inside the text: a 2-byte lead as the
    // final byte fails here.
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto t = static_cast<unsigned char>(text[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace zyn
