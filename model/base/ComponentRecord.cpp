/*
 * Reads, checks and writes a binary component stream: a tree of component records, each with a
 * class name, a name, typed property values and child records. TValueParser turns the tagged bytes
 * from a TReader into TFilerValue and TComponentRecord objects. Scalar values keep their whole
 * encoding, tag byte included, in fRaw, while lists, sets and collections are held as element
 * vectors. Writing first runs the Check functions over the whole tree, then the Emit functions
 * build the bytes in memory, and only then hands them to the TWriter in one call. The TFilerValue
 * factories pick the narrowest encoding for a value, and the As accessors decode it, throwing
 * EReadError when the stored type does not fit.
 */
#include "model/base/ComponentRecord.h"

#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/TextUtils.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace zyn {

namespace {

// Nesting of lists, collections and child components that a reader accepts; deeper input is
// refused instead of exhausting the stack.
constexpr int kMaxDepth = 200;

// Raised for malformed input while reading, and by the As accessors when a value has another type;
// callers see an EReadError.
[[noreturn]] void InvalidValue() { throw EReadError(Ansi("Ungültiger Eigenschaftswert")); }

// Raised by the checks before writing, so a record that would not read back the same way is
// refused before any byte reaches the writer.
[[noreturn]] void InvalidRecord(const std::string& what) {
  throw EWriteError(Ansi("Die Komponente kann nicht geschrieben werden: ") + what);
}

uint8_t ReadByte(TReader& r) {
  uint8_t b = 0;
  r.Read(&b, 1);
  return b;
}

// Appends n bytes; large counts are taken in pieces so that a damaged length cannot demand
// more memory than the source really holds.
void ReadBytes(TReader& r, uint64_t n, std::vector<uint8_t>& out) {
  constexpr uint64_t kChunk = 64 * 1024;
  // Example: n = 150000 is read as 65536, 65536 and 18928 bytes, each piece grown in out just
  // before it is filled.
  while (n > 0) {
    const size_t part = static_cast<size_t>(std::min(n, kChunk));
    const size_t at = out.size();
    out.resize(at + part);
    r.Read(out.data() + at, part);
    n -= part;
  }
}

// The length bytes are appended to raw as well, so the stored encoding holds them and can be
// written back unchanged; the result is assembled little-endian from the four bytes just appended.
uint32_t ReadU32(TReader& r, std::vector<uint8_t>& raw) {
  const size_t at = raw.size();
  ReadBytes(r, 4, raw);
  return uint32_t(raw[at]) | uint32_t(raw[at + 1]) << 8 | uint32_t(raw[at + 2]) << 16 | uint32_t(raw[at + 3]) << 24;
}

// A length of 0 gives an empty string without calling the reader.
std::string ReadChars(TReader& r, size_t n) {
  std::string s(n, '\0');
  if (n > 0) r.Read(s.data(), n);
  return s;
}

std::string ReadShortString(TReader& r) { return ReadChars(r, ReadByte(r)); }

void PutLE(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint64_t GetLE(const std::vector<uint8_t>& in, size_t at, int bytes) {
  uint64_t v = 0;
  // in.at() throws std::out_of_range when the bytes run past the buffer.
  for (int i = 0; i < bytes; ++i) v |= uint64_t(in.at(at + i)) << (8 * i);
  return v;
}

// The size is cast to one byte, so a string over 255 bytes would lose its length; CheckShortName
// and the callers keep names and short strings within 255.
void PutShort(std::vector<uint8_t>& out, std::string_view s) {
  out.push_back(static_cast<uint8_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

void PutLong(std::vector<uint8_t>& out, const void* data, size_t size) {
  PutLE(out, size, 4);
  const auto* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + size);
}

// 80-bit extended precision: 64-bit significand with its explicit integer bit, then the sign
// and the 15-bit exponent biased by 16383.
void PutExtended(std::vector<uint8_t>& out, long double v) {
  uint64_t mant = 0;
  unsigned exp = 0;
  const bool negative = std::signbit(v);
  if (std::isnan(v)) {
    exp = 0x7FFF;
    mant = 0xC000000000000000ull;
  } else if (std::isinf(v)) {
    exp = 0x7FFF;
    mant = 0x8000000000000000ull;
  } else if (v != 0) {
    int e = 0;
    // Example: 1.0 gives m = 0.5 and e = 1, so biased is 16383 and the significand is 0.5·2^64 =
    // 2^63, the integer bit alone.
    const long double m = std::frexp(std::fabs(v), &e);  // m in [0.5, 1)
    const int biased = e - 1 + 16383;
    // Beyond the exponent range: written as infinity with the value's sign.
    if (biased >= 0x7FFF) {
      exp = 0x7FFF;
      mant = 0x8000000000000000ull;
    } else if (biased <= 0) {
      // Below the normal exponent range: the significand is scaled without the integer bit and the
      // exponent stays 0.
      mant = static_cast<uint64_t>(std::ldexp(std::fabs(v), 16445));  // denormal
    } else {
      exp = static_cast<unsigned>(biased);
      mant = static_cast<uint64_t>(std::ldexp(m, 64));
    }
  }
  PutLE(out, mant, 8);
  PutLE(out, (negative ? 0x8000u : 0u) | exp, 2);
}

long double GetExtended(const std::vector<uint8_t>& in, size_t at) {
  const uint64_t mant = GetLE(in, at, 8);
  const unsigned se = static_cast<unsigned>(GetLE(in, at + 8, 2));
  const int exp = static_cast<int>(se & 0x7FFF);
  const bool negative = (se & 0x8000) != 0;
  long double v;
  if (exp == 0x7FFF) {
    // An all-ones exponent with no bits besides the integer bit is infinity; any other significand
    // is NaN.
    v = (mant << 1) == 0 ? HUGE_VALL : std::nanl("");
  } else {
    // Exponent 0 counts as 1, so denormals take the scale of the smallest normals; 63 places the
    // binary point after the integer bit. Example: mant 2^63 with exp 16383 gives 2^63·2^-63 = 1.
    v = std::ldexp(static_cast<long double>(mant), (exp == 0 ? 1 : exp) - 16383 - 63);
  }
  return negative ? -v : v;
}

}  // namespace

// Reads and checks the parts of values and records.
class TValueParser {
 public:
  // Wraps an encoding that already starts with its tag byte.
  static TFilerValue FromEncoding(TValueType type, std::vector<uint8_t> raw) {
    TFilerValue v;
    v.fType = type;
    v.fRaw = std::move(raw);
    return v;
  }

  // Reads the payload of a value whose tag byte was already read; the tag becomes the type
  // unchanged and, for scalars, the first byte of fRaw.
  static TFilerValue Body(TReader& r, uint8_t tag, int depth) {
    if (depth > kMaxDepth) InvalidValue();
    TFilerValue v;
    v.fType = static_cast<TValueType>(tag);
    auto& raw = v.fRaw;
    raw.clear();
    switch (tag) {
      // Tags without payload: the tag byte is the whole encoding.
      case 0:
      case 8:
      case 9:
      case 13:
        raw.push_back(tag);
        break;
      case 2:
      case 3:
      case 4:
      case 5:
      case 15:
      case 16:
      case 17:
      case 19: {
        // Payload sizes by tag for the fixed-size scalars; only the entries of the listed tags are
        // used.
        static const uint8_t kSizes[20] = {0, 0, 1, 2, 4, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 8, 8, 0, 8};
        raw.push_back(tag);
        ReadBytes(r, kSizes[tag], raw);
        break;
      }
      // A one-byte length, then that many bytes.
      case 6:
      case 7: {
        raw.push_back(tag);
        const uint8_t n = ReadByte(r);
        raw.push_back(n);
        ReadBytes(r, n, raw);
        break;
      }
      // A four-byte length, then that many bytes.
      case 10:
      case 12:
      case 20: {
        raw.push_back(tag);
        ReadBytes(r, ReadU32(r, raw), raw);
        break;
      }
      // A four-byte count of two-byte units; widened before doubling so a count near 2^32 does not
      // wrap.
      case 18: {
        raw.push_back(tag);
        ReadBytes(r, uint64_t(ReadU32(r, raw)) * 2, raw);
        break;
      }
      // A list: values with their own tags until a 0 byte; each nested value counts one level
      // deeper.
      case 1:
        for (uint8_t b = ReadByte(r); b != 0; b = ReadByte(r)) {
          v.fList.push_back(Body(r, b, depth + 1));
        }
        break;
      // A set: element names, each with a one-byte length, until a length of 0, which is why an
      // empty element cannot be written.
      case 11:
        for (uint8_t n = ReadByte(r); n != 0; n = ReadByte(r)) v.fSet.push_back(ReadChars(r, n));
        break;
      // A collection: per item an optional integer index, then the marker 1 and the item's
      // properties; any other byte where the marker belongs is refused.
      case 14:
        for (uint8_t b = ReadByte(r); b != 0; b = ReadByte(r)) {
          TCollectionItemRecord& item = v.fItems.emplace_back();
          if (b == 2 || b == 3 || b == 4) {
            item.Index = Body(r, b, depth + 1);
            b = ReadByte(r);
          }
          if (b != 1) InvalidValue();
          Properties(r, item.Properties, depth + 1);
        }
        break;
      default:
        InvalidValue();
    }
    return v;
  }

  // A property whose value could not be read is not kept: only whole properties are.
  static void Properties(TReader& r, std::vector<TPropertyRecord>& props, int depth) {
    // Each property starts with its name's length and a 0 ends the list, so a property cannot have
    // an empty name.
    for (uint8_t n = ReadByte(r); n != 0; n = ReadByte(r)) {
      TPropertyRecord p;
      p.Name = ReadChars(r, n);
      // Property values go one level deeper; a record passes its own depth to its property list.
      p.Value = Body(r, ReadByte(r), depth + 1);
      props.push_back(std::move(p));
    }
  }

  // A record whose first byte (prefix or length of the class name) has been read. A child that
  // fails is kept with what was read of it once its class and name are known, so what is kept
  // can be written again.
  static void Record(TReader& r, TComponentRecord& rec, uint8_t first, int depth, bool* named = nullptr) {
    if (depth > kMaxDepth) InvalidValue();
    // A first byte of 0xF0 or more is a prefix whose low four bits are the filer flags; with the
    // child-position flag an integer position follows, then the real class-name length.
    if (first >= 0xF0) {
      rec.HasPrefix = true;
      rec.FilerFlags = first & 0x0F;
      if (rec.FilerFlags & TComponentRecord::ffChildPos) {
        TFilerValue pos = Body(r, ReadByte(r), depth + 1);
        if (pos.Type() != TValueType::vaInt8 && pos.Type() != TValueType::vaInt16 &&
            pos.Type() != TValueType::vaInt32) {
          InvalidValue();
        }
        rec.ChildPos = std::move(pos);
      }
      first = ReadByte(r);
    }
    rec.ClassName = ReadChars(r, first);
    rec.Name = ReadShortString(r);
    if (named) *named = true;
    Properties(r, rec.Properties, depth);
    // Child records follow the properties until a 0 byte.
    for (uint8_t b = ReadByte(r); b != 0; b = ReadByte(r)) {
      TComponentRecord child;
      bool childNamed = false;
      try {
        Record(r, child, b, depth + 1, &childNamed);
      } catch (...) {
        // The partly read child is attached before the error passes on, so the caller's tree shows
        // how far reading got.
        if (childNamed) rec.Children.push_back(std::move(child));
        throw;
      }
      rec.Children.push_back(std::move(child));
    }
  }
};

namespace {

// Names are written with a one-byte length: 300 bytes would come out as length 44, so anything
// over 255 is refused; the message quotes only the first 40 bytes.
void CheckShortName(const std::string& name, const char* what) {
  if (name.size() > 255) InvalidRecord(std::string(what) + " \"" + name.substr(0, 40) + "...\"");
}

void CheckProperties(const std::vector<TPropertyRecord>& props);

// Only the containers need checks; scalar encodings are written exactly as stored.
void CheckValue(const TFilerValue& v) {
  switch (v.Type()) {
    case TValueType::vaSet:
      for (const auto& e : v.SetElements()) {
        // An empty element would write the length 0 that ends the set.
        if (e.empty()) InvalidRecord(Ansi("leeres Element einer Menge"));
        CheckShortName(e, "Element");
      }
      break;
    case TValueType::vaList:
      for (const auto& item : v.ListValues()) {
        // Inside a list the tag 0 ends the list, so it cannot stand for a value there.
        if (item.Type() == TValueType::vaNull) InvalidRecord(Ansi("Null-Wert in einer Liste"));
        CheckValue(item);
      }
      break;
    case TValueType::vaCollection:
      for (const auto& item : v.Items()) {
        if (item.Index && !(item.Index->Type() == TValueType::vaInt8 || item.Index->Type() == TValueType::vaInt16 ||
                            item.Index->Type() == TValueType::vaInt32)) {
          InvalidRecord(Ansi("Index eines Sammlungselements ist keine Zahl"));
        }
        CheckProperties(item.Properties);
      }
      break;
    default:
      break;
  }
}

void CheckProperties(const std::vector<TPropertyRecord>& props) {
  for (const auto& p : props) {
    if (p.Name.empty()) InvalidRecord(Ansi("leerer Eigenschaftsname"));
    CheckShortName(p.Name, "Eigenschaft");
    CheckValue(p.Value);
  }
}

// child is true for every nested record; only the root may have an empty class name without a
// prefix.
void CheckRecord(const TComponentRecord& rec, bool child) {
  CheckShortName(rec.ClassName, "Klasse");
  CheckShortName(rec.Name, "Name");
  if (rec.HasPrefix) {
    // The flags must fit the low nibble because EmitRecord ORs them into 0xF0.
    if (rec.FilerFlags > 0x0F) InvalidRecord("Filer-Flags");
    const bool wantPos = (rec.FilerFlags & TComponentRecord::ffChildPos) != 0;
    // The position must be present exactly when the flag asks for it, and be one of the integer
    // kinds the reader accepts there, which leaves out Int64.
    if (wantPos != rec.ChildPos.has_value()) InvalidRecord("Position " + rec.Name);
    if (rec.ChildPos && !rec.ChildPos->IsInteger()) InvalidRecord("Position " + rec.Name);
    if (rec.ChildPos && rec.ChildPos->Type() == TValueType::vaInt64) InvalidRecord("Position " + rec.Name);
  } else {
    if (rec.FilerFlags != 0 || rec.ChildPos) InvalidRecord("Filer-Flags " + rec.Name);
    // Without the prefix the first byte is the length of the class name: it must neither look
    // like a prefix nor, for a child, like the end of the child list.
    if (rec.ClassName.size() >= 0xF0) InvalidRecord("Klasse " + rec.ClassName.substr(0, 40));
    if (child && rec.ClassName.empty()) InvalidRecord(Ansi("leerer Klassenname"));
  }
  CheckProperties(rec.Properties);
  for (const auto& c : rec.Children) CheckRecord(c, true);
}

void EmitProperties(std::vector<uint8_t>& out, const std::vector<TPropertyRecord>& props);

// Containers are written element by element with their closing 0; every other value is its stored
// encoding, tag included.
void EmitValue(std::vector<uint8_t>& out, const TFilerValue& v) {
  switch (v.Type()) {
    case TValueType::vaList:
      out.push_back(1);
      for (const auto& item : v.ListValues()) EmitValue(out, item);
      out.push_back(0);
      break;
    case TValueType::vaSet:
      out.push_back(11);
      for (const auto& e : v.SetElements()) PutShort(out, e);
      out.push_back(0);
      break;
    case TValueType::vaCollection:
      out.push_back(14);
      for (const auto& item : v.Items()) {
        if (item.Index) EmitValue(out, *item.Index);
        out.push_back(1);
        EmitProperties(out, item.Properties);
      }
      out.push_back(0);
      break;
    default:
      out.insert(out.end(), v.Encoded().begin(), v.Encoded().end());
  }
}

void EmitProperties(std::vector<uint8_t>& out, const std::vector<TPropertyRecord>& props) {
  for (const auto& p : props) {
    PutShort(out, p.Name);
    EmitValue(out, p.Value);
  }
  out.push_back(0);
}

// Layout: optional prefix and position, class name, name, properties, children, then the 0 that
// ends the child list.
void EmitRecord(std::vector<uint8_t>& out, const TComponentRecord& rec) {
  if (rec.HasPrefix) {
    out.push_back(static_cast<uint8_t>(0xF0 | rec.FilerFlags));
    if (rec.ChildPos) EmitValue(out, *rec.ChildPos);
  }
  PutShort(out, rec.ClassName);
  PutShort(out, rec.Name);
  EmitProperties(out, rec.Properties);
  for (const auto& c : rec.Children) EmitRecord(out, c);
  out.push_back(0);
}

TFilerValue Scalar(TValueType type, std::vector<uint8_t> raw);

}  // namespace

// ---- TFilerValue ----------------------------------------------------------------------------

TFilerValue::TFilerValue() : fRaw{0} {}
TFilerValue::TFilerValue(const TFilerValue&) = default;
TFilerValue::TFilerValue(TFilerValue&&) noexcept = default;
TFilerValue& TFilerValue::operator=(const TFilerValue&) = default;
TFilerValue& TFilerValue::operator=(TFilerValue&&) noexcept = default;
TFilerValue::~TFilerValue() = default;

// Type and stored bytes are compared as well, so equal numbers stored at different widths are
// unequal.
bool TFilerValue::operator==(const TFilerValue& o) const {
  return fType == o.fType && fRaw == o.fRaw && fSet == o.fSet && fList == o.fList && fItems == o.fItems;
}

namespace {
// Puts the tag byte in front of the payload, so fRaw has the layout the reader produces.
TFilerValue Scalar(TValueType type, std::vector<uint8_t> raw) {
  raw.insert(raw.begin(), static_cast<uint8_t>(type));
  return TValueParser::FromEncoding(type, std::move(raw));
}
}  // namespace

// Picks the narrowest width that holds the value: 100 takes one byte, 200 two, 40000 four.
TFilerValue TFilerValue::Integer(int32_t value) {
  std::vector<uint8_t> raw;
  if (value >= -128 && value <= 127) {
    PutLE(raw, static_cast<uint64_t>(value), 1);
    return Scalar(TValueType::vaInt8, raw);
  }
  if (value >= -32768 && value <= 32767) {
    PutLE(raw, static_cast<uint64_t>(value), 2);
    return Scalar(TValueType::vaInt16, raw);
  }
  PutLE(raw, static_cast<uint64_t>(value), 4);
  return Scalar(TValueType::vaInt32, raw);
}

// Values within the 32-bit range go through Integer, so Int64(5) is stored in one byte; only wider
// values use eight.
TFilerValue TFilerValue::Int64(int64_t value) {
  if (value >= INT32_MIN && value <= INT32_MAX) return Integer(static_cast<int32_t>(value));
  std::vector<uint8_t> raw;
  PutLE(raw, static_cast<uint64_t>(value), 8);
  return Scalar(TValueType::vaInt64, raw);
}

// Text that HasHighBytes reports is converted to UTF-8 with a four-byte length; otherwise up to
// 255 bytes take the one-byte length and longer text, say 300 bytes, the four-byte length.
TFilerValue TFilerValue::String(std::string_view ansi) {
  std::vector<uint8_t> raw;
  if (HasHighBytes(ansi)) {
    const std::string utf8 = AnsiToUtf8(ansi);
    PutLong(raw, utf8.data(), utf8.size());
    return Scalar(TValueType::vaUTF8String, raw);
  }
  if (ansi.size() <= 255) {
    PutShort(raw, ansi);
    return Scalar(TValueType::vaString, raw);
  }
  PutLong(raw, ansi.data(), ansi.size());
  return Scalar(TValueType::vaLString, raw);
}

TFilerValue TFilerValue::WideString(std::u16string_view text) {
  // Falls back to String when Utf8Length is below two bytes per code unit, for three units below
  // 6; otherwise each unit is written as two bytes after a four-byte count.
  if (Utf8Length(text) < 2 * text.size()) return String(Utf16ToAnsi(text));
  std::vector<uint8_t> raw;
  PutLE(raw, text.size(), 4);
  for (char16_t c : text) PutLE(raw, c, 2);
  return Scalar(TValueType::vaWString, raw);
}

// These four words, compared without case, get their own payload-free tags, so "true" is stored
// like Boolean(true); any other word is cut to 255 bytes for its one-byte length.
TFilerValue TFilerValue::Ident(std::string_view word) {
  if (SameText(word, "False")) return Scalar(TValueType::vaFalse, {});
  if (SameText(word, "True")) return Scalar(TValueType::vaTrue, {});
  if (SameText(word, "nil")) return Scalar(TValueType::vaNil, {});
  if (SameText(word, "Null")) return Scalar(TValueType::vaNull, {});
  std::vector<uint8_t> raw;
  PutShort(raw, word.substr(0, 255));
  return Scalar(TValueType::vaIdent, raw);
}

TFilerValue TFilerValue::Boolean(bool value) { return Scalar(value ? TValueType::vaTrue : TValueType::vaFalse, {}); }

TFilerValue TFilerValue::Extended(long double value) {
  std::vector<uint8_t> raw;
  PutExtended(raw, value);
  return Scalar(TValueType::vaExtended, raw);
}

TFilerValue TFilerValue::Single(float value) {
  std::vector<uint8_t> raw;
  PutLE(raw, std::bit_cast<uint32_t>(value), 4);
  return Scalar(TValueType::vaSingle, raw);
}

// The scaled integer is stored as given; AsFloat divides by 10000, so 12345 reads as 1.2345.
TFilerValue TFilerValue::Currency(int64_t scaled) {
  std::vector<uint8_t> raw;
  PutLE(raw, static_cast<uint64_t>(scaled), 8);
  return Scalar(TValueType::vaCurrency, raw);
}

TFilerValue TFilerValue::Date(double value) {
  std::vector<uint8_t> raw;
  PutLE(raw, std::bit_cast<uint64_t>(value), 8);
  return Scalar(TValueType::vaDate, raw);
}

TFilerValue TFilerValue::Binary(std::vector<uint8_t> bytes) {
  std::vector<uint8_t> raw;
  PutLong(raw, bytes.data(), bytes.size());
  return Scalar(TValueType::vaBinary, raw);
}

TFilerValue TFilerValue::Nil() { return Scalar(TValueType::vaNil, {}); }

// Containers keep no encoding: fRaw is cleared and EmitValue builds their bytes from the elements.
TFilerValue TFilerValue::Set(std::vector<std::string> elements) {
  TFilerValue v;
  v.fType = TValueType::vaSet;
  v.fRaw.clear();
  v.fSet = std::move(elements);
  return v;
}

TFilerValue TFilerValue::List(std::vector<TFilerValue> values) {
  TFilerValue v;
  v.fType = TValueType::vaList;
  v.fRaw.clear();
  v.fList = std::move(values);
  return v;
}

TFilerValue TFilerValue::Collection(std::vector<TCollectionItemRecord> items) {
  TFilerValue v;
  v.fType = TValueType::vaCollection;
  v.fRaw.clear();
  v.fItems = std::move(items);
  return v;
}

bool TFilerValue::IsInteger() const {
  return fType == TValueType::vaInt8 || fType == TValueType::vaInt16 || fType == TValueType::vaInt32 ||
         fType == TValueType::vaInt64;
}

// Sign-extends the width stored after the tag byte; Int64 and all non-integer types throw, so
// callers wanting any integer width use AsInt64.
int32_t TFilerValue::AsInteger() const {
  switch (fType) {
    case TValueType::vaInt8:
      return static_cast<int8_t>(fRaw[1]);
    case TValueType::vaInt16:
      return static_cast<int16_t>(GetLE(fRaw, 1, 2));
    case TValueType::vaInt32:
      return static_cast<int32_t>(GetLE(fRaw, 1, 4));
    default:
      InvalidValue();
  }
}

int64_t TFilerValue::AsInt64() const {
  if (fType == TValueType::vaInt64) return static_cast<int64_t>(GetLE(fRaw, 1, 8));
  return AsInteger();
}

// The offsets skip the tag and the length, one byte for the short form and four for the long ones;
// UTF-8 and wide text are converted back to ANSI.
std::string TFilerValue::AsString() const {
  switch (fType) {
    case TValueType::vaString:
      return std::string(fRaw.begin() + 2, fRaw.end());
    case TValueType::vaLString:
      return std::string(fRaw.begin() + 5, fRaw.end());
    case TValueType::vaUTF8String:
      return Utf8ToAnsi(std::string_view(reinterpret_cast<const char*>(fRaw.data()) + 5, fRaw.size() - 5));
    case TValueType::vaWString: {
      std::u16string text;
      // The bound at + 1 < size leaves out a trailing odd byte.
      for (size_t at = 5; at + 1 < fRaw.size(); at += 2) text.push_back(static_cast<char16_t>(GetLE(fRaw, at, 2)));
      return Utf16ToAnsi(text);
    }
    default:
      InvalidValue();
  }
}

// The payload-free tags come back as their words in this spelling, matching what Ident accepts.
std::string TFilerValue::AsIdent() const {
  switch (fType) {
    case TValueType::vaIdent:
      return std::string(fRaw.begin() + 2, fRaw.end());
    case TValueType::vaNull:
      return "Null";
    case TValueType::vaFalse:
      return "False";
    case TValueType::vaTrue:
      return "True";
    case TValueType::vaNil:
      return "nil";
    default:
      InvalidValue();
  }
}

bool TFilerValue::AsBoolean() const {
  if (fType == TValueType::vaTrue) return true;
  if (fType == TValueType::vaFalse) return false;
  InvalidValue();
}

long double TFilerValue::AsFloat() const {
  switch (fType) {
    case TValueType::vaExtended:
      return GetExtended(fRaw, 1);
    case TValueType::vaSingle:
      return std::bit_cast<float>(static_cast<uint32_t>(GetLE(fRaw, 1, 4)));
    case TValueType::vaCurrency:
      return static_cast<long double>(static_cast<int64_t>(GetLE(fRaw, 1, 8))) / 10000;
    case TValueType::vaDate:
      return std::bit_cast<double>(GetLE(fRaw, 1, 8));
    default:
      // Any type not listed falls through to AsInt64, which throws for non-integers.
      return static_cast<long double>(AsInt64());
  }
}

std::vector<uint8_t> TFilerValue::AsBinary() const {
  if (fType != TValueType::vaBinary) InvalidValue();
  // Skips the tag and the four length bytes.
  return std::vector<uint8_t>(fRaw.begin() + 5, fRaw.end());
}

TFilerValue TFilerValue::Read(TReader& reader) { return TValueParser::Body(reader, ReadByte(reader), 0); }

// The whole value is checked before any bytes are built, so a value that fails leaves the writer
// untouched.
void TFilerValue::Write(TWriter& writer) const {
  CheckValue(*this);
  std::vector<uint8_t> out;
  EmitValue(out, *this);
  writer.Write(out.data(), out.size());
}

// ---- property lists ---------------------------------------------------------------------------

const TPropertyRecord* FindProperty(const std::vector<TPropertyRecord>& props, std::string_view name) {
  // Exact, case-sensitive match; the first property of that name wins.
  for (const auto& p : props) {
    if (p.Name == name) return &p;
  }
  return nullptr;
}

TPropertyRecord* FindProperty(std::vector<TPropertyRecord>& props, std::string_view name) {
  for (auto& p : props) {
    if (p.Name == name) return &p;
  }
  return nullptr;
}

// Replaces the value of the first property of that name in place, keeping its position; otherwise
// appends at the end.
void SetProperty(std::vector<TPropertyRecord>& props, std::string_view name, TFilerValue value) {
  if (TPropertyRecord* p = FindProperty(props, name)) {
    p->Value = std::move(value);
  } else {
    props.push_back(TPropertyRecord{std::string(name), std::move(value)});
  }
}

// ---- TComponentRecord -------------------------------------------------------------------------

const TPropertyRecord* TComponentRecord::FindProperty(std::string_view name) const {
  return zyn::FindProperty(Properties, name);
}

TPropertyRecord* TComponentRecord::FindProperty(std::string_view name) { return zyn::FindProperty(Properties, name); }

void TComponentRecord::SetProperty(std::string_view name, TFilerValue value) {
  zyn::SetProperty(Properties, name, std::move(value));
}

// Removes only the first property of that name and reports whether one was found.
bool TComponentRecord::RemoveProperty(std::string_view name) {
  for (auto it = Properties.begin(); it != Properties.end(); ++it) {
    if (it->Name == name) {
      Properties.erase(it);
      return true;
    }
  }
  return false;
}

void TComponentRecord::Read(TReader& reader) {
  *this = TComponentRecord{};
  // The record was reset just before, so after an error it holds only what this read got, with a
  // failed child attached once its class and name were read.
  TValueParser::Record(reader, *this, ReadByte(reader), 0);
}

void TComponentRecord::Write(TWriter& writer) const {
  CheckRecord(*this, false);
  std::vector<uint8_t> out;
  EmitRecord(out, *this);
  writer.Write(out.data(), out.size());
}

// Checks the four-byte signature before the root record; any other start throws before the record
// is read.
void TComponentRecord::ReadRoot(TReader& reader) {
  char sig[4];
  reader.Read(sig, 4);
  if (std::memcmp(sig, "TPF0", 4) != 0) throw EReadError(Ansi("Ungültiges Stream-Format"));
  Read(reader);
}

void TComponentRecord::WriteRoot(TWriter& writer) const {
  CheckRecord(*this, false);
  // Signature and record go into one buffer after the check, so a failed check writes neither.
  std::vector<uint8_t> out{'T', 'P', 'F', '0'};
  EmitRecord(out, *this);
  writer.Write(out.data(), out.size());
}

}  // namespace zyn
