/*
 * Converts between text and numbers for the name=value lists kept in page streams, and writes and
 * reads the length-prefixed blocks of those streams. TGmValueList stores lines of the form
 * "name=value", and its typed readers and writers all go through RawValue and SetRaw: strings are
 * escaped so each value stays on one line, points and rectangles are stored as integer
 * thousandths, and floats use a fixed three-decimal form. TGmWriter writes a list as one block of
 * lines ending in CR LF; TGmReader reads it back, splitting at any line end, and checks counts and
 * block lengths against the bytes left in a seekable stream before allocating. Parse failures
 * throw EGmConvertError, and bad counts or lengths throw EReadError.
 */
#include "print/GmStream.h"

#include "model/base/Cp1252.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace zyn {

namespace {

// The message quotes the rejected text and names what it failed to be.
[[noreturn]] void ConvertFailure(std::string_view text, const char* kind) {
  throw EGmConvertError(Ansi("„") + std::string(text) + Ansi("“ ist ") + Ansi(kind));
}

// Backslash, CR and LF are escaped, so a value can never break its line in the list.
std::string EscapeText(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A backslash followed by any character other than r or n yields that character; a lone trailing
// backslash is kept as it is.
std::string UnescapeText(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '\\' && i + 1 < value.size()) {
      const char n = value[++i];
      c = n == 'r' ? '\r' : n == 'n' ? '\n' : n;
    }
    out += c;
  }
  return out;
}

}  // namespace

// Spaces are trimmed and one leading '+' is accepted, and the rest must be all digits: " +12 "
// gives 12. "12a", an empty text and values outside int all throw.
int GmParseInt(std::string_view text) {
  std::string_view t = text;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) ConvertFailure(text, "keine gültige ganze Zahl");
  return v;
}

// Only fixed notation is read, so "1e3" stops at 'e' and throws, as do empty and non-finite
// values.
TGmExtended GmParseFloat(std::string_view text) {
  std::string_view t = text;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
    ConvertFailure(text, "keine gültige Zahl");
  return v;
}

std::string GmFloatText(TGmExtended value) {
  // Locale-independent: the decimal separator is always "." and no process-wide setting changes.
  char buf[64];
  // Three decimals, so 1.23456 gives "1.235".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, 3);
  if (ec != std::errc()) return "0.000";
  std::string s(buf, end);
  // Tiny negative values such as -0.0004 round to "-0.000", which is written as "0.000".
  if (s == "-0.000") s = "0.000";
  return s;
}

// Splits at every comma and parses each item, so "1,,2" and an empty text throw on their empty
// item.
std::vector<int> GmParseIntList(std::string_view text) {
  std::vector<int> out;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    out.push_back(GmParseInt(text.substr(start, comma == std::string_view::npos ? comma : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

// The first line whose text before its first '=' equals the name exactly; lines without '=' never
// match.
int TGmValueList::Find(std::string_view name) const {
  for (size_t i = 0; i < fLines.size(); ++i) {
    const std::string& l = fLines[i];
    const size_t eq = l.find('=');
    if (eq != std::string::npos && std::string_view(l).substr(0, eq) == name) return static_cast<int>(i);
  }
  return -1;
}

bool TGmValueList::RawValue(std::string_view name, std::string& out) const {
  const int i = Find(name);
  if (i < 0) return false;
  const std::string& l = fLines[static_cast<size_t>(i)];
  // Everything after the first '=', so the value itself may contain '='.
  out = l.substr(l.find('=') + 1);
  return true;
}

// Replaces the first line with that name, or appends a new one.
void TGmValueList::SetRaw(std::string_view name, std::string value) {
  std::string line = std::string(name) + "=" + value;
  const int i = Find(name);
  if (i >= 0)
    fLines[static_cast<size_t>(i)] = std::move(line);
  else
    fLines.push_back(std::move(line));
}

int TGmValueList::ReadInteger(std::string_view name, int def) const {
  std::string v;
  return RawValue(name, v) ? GmParseInt(v) : def;
}

bool TGmValueList::ReadBool(std::string_view name, bool def) const { return ReadInteger(name, def ? 1 : 0) != 0; }

TGmExtended TGmValueList::ReadFloat(std::string_view name, TGmExtended def) const {
  std::string v;
  return RawValue(name, v) ? GmParseFloat(v) : def;
}

std::string TGmValueList::ReadString(std::string_view name, const std::string& def) const {
  std::string v;
  return RawValue(name, v) ? UnescapeText(v) : def;
}

TGmPoint TGmValueList::ReadPoint(std::string_view name, const TGmPoint& def) const {
  std::string v;
  if (!RawValue(name, v)) return def;
  const std::vector<int> n = GmParseIntList(v);
  if (n.size() != 2) ConvertFailure(v, "kein gültiger Punkt");
  // Stored as thousandths: "1500,-250" gives (1.5, -0.25).
  return {n[0] / 1000.0L, n[1] / 1000.0L};
}

TGmRect TGmValueList::ReadRect(std::string_view name, const TGmRect& def) const {
  std::string v;
  if (!RawValue(name, v)) return def;
  // An empty value gives an empty rectangle, not the default.
  if (v.empty()) return {};
  const std::vector<int> n = GmParseIntList(v);
  if (n.size() != 4) ConvertFailure(v, "kein gültiges Rechteck");
  return {n[0] / 1000.0L, n[1] / 1000.0L, n[2] / 1000.0L, n[3] / 1000.0L};
}

void TGmValueList::WriteInteger(std::string_view name, int value) { SetRaw(name, std::to_string(value)); }
void TGmValueList::WriteFloat(std::string_view name, TGmExtended value) { SetRaw(name, GmFloatText(value)); }
void TGmValueList::WriteString(std::string_view name, std::string_view value) { SetRaw(name, EscapeText(value)); }

namespace {
// Rounds to thousandths (2.5 gives 2500) and clamps to the int32 range so that GmParseInt can read
// it back.
std::string Thousandths(TGmExtended v) {
  std::int64_t n = GmRound(v * 1000.0L);
  if (n > INT32_MAX) n = INT32_MAX;
  if (n < INT32_MIN) n = INT32_MIN;
  return std::to_string(n);
}
}  // namespace

void TGmValueList::WritePoint(std::string_view name, const TGmPoint& value) {
  SetRaw(name, Thousandths(value.X) + "," + Thousandths(value.Y));
}

void TGmValueList::WriteRect(std::string_view name, const TGmRect& value) {
  SetRaw(name, Thousandths(value.Left) + "," + Thousandths(value.Top) + "," + Thousandths(value.Right) + "," +
                   Thousandths(value.Bottom));
}

void TGmValueList::SaveToStream(TStream& stream) const { TGmWriter(stream).WriteValueList(*this); }
void TGmValueList::LoadFromStream(TStream& stream) { TGmReader(stream).ReadValueList(*this); }

void TGmWriter::WriteBlock(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw EWriteError(Ansi("Der Datenblock ist zu groß"));
  // A block is its int32 length followed by its bytes.
  fStream.WriteI32(static_cast<std::int32_t>(bytes.size()));
  if (!bytes.empty()) fStream.WriteBuffer(bytes.data(), bytes.size());
}

void TGmWriter::WriteValueList(const TGmValueList& list) {
  std::vector<std::uint8_t> text;
  for (const std::string& l : list.Lines()) {
    text.insert(text.end(), l.begin(), l.end());
    text.push_back('\r');
    text.push_back('\n');
  }
  WriteBlock(text);
}

std::int64_t TGmReader::Remaining() {
  // An unseekable stream has no known end, so the limits below always pass for it.
  if (!fStream.CanSeek()) return std::numeric_limits<std::int64_t>::max();
  const std::int64_t left = fStream.Size() - fStream.Position();
  return left < 0 ? 0 : left;
}

std::int32_t TGmReader::ReadCount(std::int64_t minItemBytes) {
  const std::int32_t n = fStream.ReadI32();
  // With 100 bytes left and 8 bytes per item, at most 12 items are accepted. A minimum of 0 checks
  // only the sign.
  if (n < 0 || (minItemBytes > 0 && n > Remaining() / minItemBytes))
    throw EReadError(Ansi("Ungültige Anzahl im Seitendatenstrom: ") + std::to_string(n));
  return n;
}

std::vector<std::uint8_t> TGmReader::ReadBlock() {
  const std::int32_t n = fStream.ReadI32();
  // The length may not exceed the bytes left, so a corrupt length is refused before allocating.
  if (n < 0 || n > Remaining())
    throw EReadError(Ansi("Ungültige Blocklänge im Seitendatenstrom: ") + std::to_string(n));
  std::vector<std::uint8_t> bytes(static_cast<size_t>(n));
  if (n > 0) fStream.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

void TGmReader::ReadStream(TMemoryStream& target) {
  const std::vector<std::uint8_t> bytes = ReadBlock();
  if (!bytes.empty()) target.Write(bytes.data(), bytes.size());
}

void TGmReader::ReadValueList(TGmValueList& list) {
  const std::vector<std::uint8_t> bytes = ReadBlock();
  // Lines end with CR LF, a lone CR or a lone LF, as a text file's loader reads them.
  std::vector<std::string> lines;
  std::string cur;
  bool open = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(cur));
      cur.clear();
      open = false;
      // CR LF counts as a single line end: "a\r\nb" gives two lines, and "\n\n" gives two empty
      // lines.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      cur += c;
      open = true;
    }
  }
  // Text after the last line end is kept as a final line, and "a\r\n" gives just one line.
  if (open) lines.push_back(std::move(cur));
  list.SetLines(std::move(lines));
}

}  // namespace zyn
