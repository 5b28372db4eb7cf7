/*
 * Folds case, trims, parses and formats single-byte text. Comparisons and UpperCase fold only
 * ASCII, while AnsiUpperCase also moves the Windows-1252 accented letters; integer parsing is
 * checked against the 32-bit range, and rounding clamps out-of-range values.
 */
#include "model/base/TextUtils.h"

#include "model/base/Cp1252.h"
#include "model/base/Errors.h"

#include <cmath>
#include <cstdint>

namespace zyn {

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

int CompareText(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(UpperAscii(a[i]));
    const auto cb = static_cast<unsigned char>(UpperAscii(b[i]));
    // Bytes are compared unsigned after folding, so "abc" against "ABD" gives -1 and a byte of
    // 0x80 or above sorts after every ASCII letter.
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

std::string AnsiUpperCase(std::string_view s) {
  std::string out(s);
  for (char& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') {
      ch = static_cast<char>(c - 0x20);
    } else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
      ch = static_cast<char>(c - 0x20);
    } else if (c == 0x9A || c == 0x9C || c == 0x9E) {
      ch = static_cast<char>(c - 0x10);
    } else if (c == 0xFF) {
      ch = static_cast<char>(0x9F);
    }
  }
  return out;
}

bool AnsiSameText(std::string_view a, std::string_view b) {
  // Upper-casing keeps the length, so texts of different sizes return false without folding.
  return a.size() == b.size() && AnsiUpperCase(a) == AnsiUpperCase(b);
}

std::string Trim(std::string_view s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && static_cast<unsigned char>(s[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(s[end - 1]) <= ' ') --end;
  return std::string(s.substr(begin, end - begin));
}

std::string TrimBlanks(std::string_view s) {
  const size_t begin = s.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  // find_last_not_of finds a byte whenever find_first_not_of did, so the length is at least 1.
  return std::string(s.substr(begin, s.find_last_not_of(" \t") - begin + 1));
}

int StrToInt(const std::string& text) {
  const std::string t = Trim(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  int64_t value = 0;
  bool digits = i < t.size();
  for (; i < t.size() && digits; ++i) {
    // Accumulation stops once the value exceeds 2147483648, so it cannot overflow; a text with
    // only a sign, or nothing, has no digits and throws. Example: "-2147483648" gives the lowest
    // int, while "2147483648" throws.
    if (t[i] < '0' || t[i] > '9' || value > 2147483648LL)
      digits = false;
    else
      value = value * 10 + (t[i] - '0');
  }
  if (!digits || (!negative && value > 2147483647LL) || value > 2147483648LL)
    throw EZYNError("'" + text + Ansi("' ist kein gültiger Integerwert"));
  return static_cast<int>(negative ? -value : value);
}

long long RoundEven(double value) {
  if (std::isnan(value)) return 0;
  // Clamps below the 64-bit limit of about 9.22e18 so the cast never overflows; infinities are
  // caught here too. Under the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
  if (value >= 9.2e18) return 9200000000000000000LL;
  if (value <= -9.2e18) return -9200000000000000000LL;
  return static_cast<long long>(std::nearbyint(value));
}

std::string ZeroPad(long long value, int width) {
  if (width < 0) width = 0;
  if (width > 20) width = 20;
  const bool negative = value < 0;
  std::string digits =
      std::to_string(negative ? -static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value));
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

std::string ShortText(std::string text) {
  if (text.size() > 255) text.resize(255);
  return text;
}

}  // namespace zyn
