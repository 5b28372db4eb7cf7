/*
 * Reads and writes collections of items as a fixed-layout XML text, driven by each item class's
 * sorted property table. Writing runs GetXML, GetDTD and GetItemDTD, GetBody, GetItemsXML and
 * ItemToXML, and GetPropertyXML escapes or formats each value. Reading finds item blocks and
 * property elements by plain text search, not by a parser. LoadFromXML replaces all items, while
 * MergeFromXML overlays values onto existing items and collects the names of properties it could
 * not read. ReadFile wraps LoadFromXML for files, classifies them as missing, whole or damaged,
 * and always ends with FileLoaded.
 */
#include "model/base/XMLCollection.h"

#include "model/base/Cp1252.h"
#include "model/base/Streams.h"
#include "model/base/TextUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zyn {

namespace {

constexpr const char* kCrLf = "\r\n";

// ASCII-only case mapping, independent of the C locale, so Windows-1252 bytes above 127 stay
// unchanged.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Case-insensitive order compared as unsigned bytes; a prefix sorts first, so "Name" comes before
// "NameList".
bool LessTextAscii(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(AsciiUpper(x)) < static_cast<unsigned char>(AsciiUpper(y));
  });
}

// The bytes XMLEncode writes unescaped. Every other byte, including '<', '&' and non-ASCII
// letters, becomes an escape.
bool KeepsRaw(unsigned char c) {
  return c == ' ' || c == ',' || c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The value of one escaped hexadecimal digit, as the decoder of the collection files reads it:
// digits give their value, other characters from "a" on their code minus 87, the rest 0.
int DecodeDigit(char c) {
  // A letter past 'f' gives more than 15, for example 'z' gives 35. The sum in XMLDecode can then
  // exceed a byte and is masked there.
  const unsigned char l = static_cast<unsigned char>(AsciiLower(c));
  if (l >= '0' && l <= '9') return l - '0';
  if (l >= 'a') return l - 87;
  return 0;
}

[[noreturn]] void ThrowBadInteger(std::string_view text) {
  throw EReadError("'" + std::string(text) + Ansi("' ist kein gültiger Integerwert"));
}

// Parses an optionally signed decimal or hexadecimal ("$", "0x", "0X") number into a 64-bit
// magnitude; hexadecimal numbers may use the full unsigned width of `bits`.
int64_t ParseInteger(std::string_view text, int bits) {
  // The untouched text is kept for the error message while the sign and the base prefix are
  // stripped from s.
  std::string_view s = text;
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s[0] == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) ThrowBadInteger(text);
  uint64_t magnitude = 0;
  // The whole remainder must be consumed, so "12a", "1 " or a second sign raise EReadError.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  if (ec != std::errc() || end != s.data() + s.size()) ThrowBadInteger(text);
  // For 32 bits, signedMax is 2147483647 and unsignedMax is 4294967295.
  const uint64_t signedMax = (uint64_t{1} << (bits - 1)) - 1;
  const uint64_t unsignedMax = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
  // Positive hexadecimal may fill the whole width and wraps into the negative range. With 32 bits,
  // "$FFFFFFFF" gives -1 and "0x80000000" gives -2147483648.
  if (base == 16 && !negative) {
    if (magnitude > unsignedMax) ThrowBadInteger(text);
    if (bits == 32) return static_cast<int32_t>(static_cast<uint32_t>(magnitude));
    return static_cast<int64_t>(magnitude);
  }
  // A negative number may go one past signedMax: "-2147483648" passes for 32 bits, "-2147483649"
  // raises. Negating in unsigned arithmetic avoids signed overflow. Negative hexadecimal such as
  // "-$10" takes this path and gives -16.
  if (negative) {
    if (magnitude > signedMax + 1) ThrowBadInteger(text);
    return static_cast<int64_t>(0 - magnitude);
  }
  if (magnitude > signedMax) ThrowBadInteger(text);
  return static_cast<int64_t>(magnitude);
}

// An ordinal outside the name list gives an empty name, written as an empty element.
std::string EnumName(const TXMLProperty& p, int64_t ordinal) {
  if (ordinal < 0 || ordinal >= static_cast<int64_t>(p.EnumNames.size())) return {};
  return p.EnumNames[static_cast<size_t>(ordinal)];
}

// Finds the next "<" at or after pos that is not followed by "/".
size_t NextXMLTag(std::string_view text, size_t pos) {
  // Closing tags are skipped, so the scan steps from one opening tag to the next. A '<' as the
  // text's last character still counts as an opening tag.
  for (size_t i = text.find('<', pos); i != std::string_view::npos; i = text.find('<', i + 1)) {
    if (i + 1 >= text.size() || text[i + 1] != '/') return i;
  }
  return std::string::npos;
}

}  // namespace

std::string XMLEncode(std::string_view text) {
  // Each escaped byte is written as its high and low nibble: '<' (0x3C) becomes "&#x3C;".
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (KeepsRaw(c)) {
      out.push_back(ch);
    } else {
      out += "&#x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
      out.push_back(';');
    }
  }
  return out;
}

std::string XMLDecode(std::string_view text) {
  // Scanned from the end: the text already processed is kept reversed, so a decoded character
  // can take part in an escape that starts further to the left, as in a scan that replaces in place.
  std::string rev;
  rev.reserve(text.size());
  for (size_t i = text.size(); i-- > 0;) {
    rev.push_back(text[i]);
    const size_t m = rev.size();
    // Reversed, "&#xHH;" sits as ";HHx#&". Once '&' arrives after "#x", the two characters below
    // are decoded and the six replaced by one byte. For "A&#x3C;B", rev is "B;C3x#&" when '&'
    // arrives. The code is 3*16+12=60, which is '<', so rev becomes "B<", then "B<A", and reverses
    // to "A<B".
    if (m >= 6 && rev[m - 1] == '&' && rev[m - 2] == '#' && rev[m - 3] == 'x') {
      const int code = DecodeDigit(rev[m - 4]) * 16 + DecodeDigit(rev[m - 5]);
      rev.resize(m - 6);
      rev.push_back(static_cast<char>(code & 0xFF));
    }
  }
  std::reverse(rev.begin(), rev.end());
  // Trimming comes after decoding, so an escaped blank at either end is removed as well.
  return Trim(rev);
}

std::string_view XMLTagContent(std::string_view text, size_t from, std::string_view name) {
  // A start past the end gives an empty result instead of making substr throw.
  if (from > text.size()) return {};
  std::string closeTag;
  closeTag.reserve(name.size() + 3);
  closeTag.append("</").append(name).append(">");
  // Only the closing tag is searched for. The content may hold other elements, as a nested
  // collection's items do.
  const size_t end = text.find(closeTag, from);
  return end == std::string_view::npos ? std::string_view() : text.substr(from, end - from);
}

// ParseInteger already bounded the value to 32 bits, so this cast keeps it.
int32_t XMLStrToInt(std::string_view text) { return static_cast<int32_t>(ParseInteger(text, 32)); }

int64_t XMLStrToInt64(std::string_view text) { return ParseInteger(text, 64); }

std::string XMLFloatToStr(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Zero, negative zero included, is written as "0".
  if (value == 0) return "0";
  char buf[64];
  // Up to 15 significant digits: 0.1 gives "0.1", and 1e20 gives "1e+20" before the exponent is
  // rewritten below.
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string s(buf, res.ptr);
  const size_t e = s.find('e');
  if (e == std::string::npos) return s;
  // "1.5e-07" becomes "1.5E-7", "1e+20" becomes "1E20".
  std::string mantissa = s.substr(0, e);
  std::string exponent = s.substr(e + 1);
  bool negative = false;
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
    negative = exponent[0] == '-';
    exponent.erase(0, 1);
  }
  // Leading zeros go, but at least one digit stays: "07" becomes "7", "20" stays "20".
  exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
  return mantissa + "E" + (negative ? "-" : "") + exponent;
}

double XMLStrToFloat(std::string_view text) {
  std::string s(text);
  // A comma is taken as the decimal separator: "2,5" reads as 2.5.
  std::replace(s.begin(), s.end(), ',', '.');
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // from_chars does not accept a leading '+', so it is skipped here. "NAN", "INF" and "-INF" from
  // XMLFloatToStr read back through from_chars.
  if (first != last && *first == '+') ++first;
  double value = 0;
  const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  // An empty text raises as well, and so does trailing text such as "1.5x".
  if (s.empty() || ec != std::errc() || end != last) {
    throw EReadError("'" + std::string(text) + Ansi("' ist kein gültiger Gleitkommawert"));
  }
  return value;
}

// ---------------------------------------------------------------------------------------------

TXMLItemClass::TXMLItemClass(std::string className, TFactory factory, std::vector<TXMLProperty> properties)
    : fClassName(std::move(className)), fFactory(std::move(factory)), fProperties(std::move(properties)) {
  // The sort is stable, so names equal apart from case keep the builder's order. This order is the
  // one written in every item and in the DTD.
  std::stable_sort(fProperties.begin(), fProperties.end(),
                   [](const TXMLProperty& a, const TXMLProperty& b) { return LessTextAscii(a.Name, b.Name); });
}

// Only the first character is dropped: "TLanguageEntry" gives "LanguageEntry".
std::string TXMLItemClass::ElementName() const { return fClassName.empty() ? "" : fClassName.substr(1); }

const TXMLProperty* TXMLItemClass::FindProperty(std::string_view name) const {
  for (const auto& p : fProperties) {
    if (SameText(p.Name, name)) return &p;
  }
  return nullptr;
}

// -1 for an item without a collection. While LoadFromXML reads an item, its fCollection is already
// set but it is not yet in fItems, so it also gives -1.
int TXMLCollectionItem::Index() const { return fCollection ? fCollection->IndexOf(this) : -1; }

// ---------------------------------------------------------------------------------------------

TXMLCollection::TXMLCollection(std::string className, const TXMLItemClass* itemClass)
    : fClassName(std::move(className)), fItemClass(itemClass) {}

TXMLCollection::~TXMLCollection() = default;

std::unique_ptr<TXMLCollectionItem> TXMLCollection::CreateItem() const { return RequireItemClass().CreateItem(); }

TXMLCollectionItem* TXMLCollection::Add() {
  // The collection owns the item. The returned pointer stays valid across later Adds, because only
  // the owning pointers move.
  fItems.push_back(CreateItem());
  fItems.back()->fCollection = this;
  return fItems.back().get();
}

TXMLCollectionItem* TXMLCollection::GetItem(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return fItems[static_cast<size_t>(index)].get();
}

int TXMLCollection::IndexOf(const TXMLCollectionItem* item) const {
  for (size_t i = 0; i < fItems.size(); ++i) {
    if (fItems[i].get() == item) return static_cast<int>(i);
  }
  return -1;
}

void TXMLCollection::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  // Destroys the item; every later item moves down one index.
  fItems.erase(fItems.begin() + index);
}

void TXMLCollection::Clear() { fItems.clear(); }

const TXMLItemClass& TXMLCollection::RequireItemClass() const {
  if (!fItemClass) throw EXMLException("Collection Item must descend from TXMLCollectionItemClass");
  return *fItemClass;
}

std::string TXMLCollection::GetElementName() const { return fClassName.empty() ? "" : fClassName.substr(1); }

// The header line, the optional comment, the DTD and the body, in that order. The DTD needs the
// item class.
std::string TXMLCollection::GetXML() const {
  std::string xml = "<?xml version = \"1.0\" standalone = \"yes\"?>";
  xml += kCrLf;
  if (!fComment.empty()) xml += "<!-- " + fComment + " -->" + kCrLf;
  xml += GetDTD();
  xml += GetBody();
  return xml;
}

std::string TXMLCollection::GetDTD() const {
  const std::string element = GetElementName();
  std::string dtd = "  <!DOCTYPE " + element + " [" + kCrLf;
  dtd += "    <!ELEMENT " + element + " (" + RequireItemClass().ElementName() + "*) >" + kCrLf;
  dtd += GetItemDTD();
  dtd += std::string("  ]>") + kCrLf;
  return dtd;
}

std::string TXMLCollection::GetItemDTD() const {
  const TXMLItemClass& cls = RequireItemClass();
  std::string names;
  for (const auto& p : cls.Properties()) {
    if (!names.empty()) names += ",";
    names += p.Name;
  }
  std::string dtd = "    <!ELEMENT " + cls.ElementName() + " (" + names + ") >" + kCrLf;
  for (const auto& p : cls.Properties()) {
    // A nested collection's element is described from the first item's nested collection only, and
    // is left out when this collection is empty.
    if (p.Kind != TXMLPropKind::Collection) {
      dtd += "    <!ELEMENT " + p.Name + " (#PCDATA)>" + kCrLf;
    } else if (Count() > 0) {
      const TXMLCollection& nested = p.Nested(*fItems.front());
      dtd += "    <!ELEMENT " + p.Name + " (" + nested.RequireItemClass().ElementName() + "*)>" + kCrLf;
      dtd += nested.GetItemDTD();
    }
  }
  return dtd;
}

std::string TXMLCollection::GetBody() const {
  const std::string element = GetElementName();
  return "<" + element + ">" + kCrLf + GetItemsXML() + "</" + element + ">" + kCrLf;
}

std::string TXMLCollection::GetItemsXML() const {
  std::string xml;
  for (size_t i = 0; i < fItems.size(); ++i) {
    xml += ItemToXML(*fItems[i]);
    if (OnSaveProgress) {
      try {
        // An exception from the handler is swallowed, so the text is still built in full.
        OnSaveProgress(const_cast<TXMLCollection&>(*this), Count(), static_cast<int>(i));
      } catch (...) {
        // A progress display must not stop the save.
      }
    }
  }
  return xml;
}

std::string TXMLCollection::GetPropertyXML(const TXMLProperty& p, const TXMLCollectionItem& item) {
  switch (p.Kind) {
    case TXMLPropKind::Integer:
    case TXMLPropKind::Int64:
      // Ordinals are written in decimal, so a 64-bit value reads back through XMLStrToInt64.
      return std::to_string(p.GetOrdinal(item));
    case TXMLPropKind::Float:
      return XMLFloatToStr(p.GetFloat(item));
    case TXMLPropKind::Enumeration:
      // Booleans are written by name, "False" or "True", as their table lists them.
      return XMLEncode(EnumName(p, p.GetOrdinal(item)));
    case TXMLPropKind::Char:
      // A character is written as a one-byte text, escaped like any other.
      return XMLEncode(std::string(1, static_cast<char>(p.GetOrdinal(item))));
    case TXMLPropKind::Text:
      return XMLEncode(p.GetText(item));
    case TXMLPropKind::Collection:
      // A nested collection's item blocks go inside the property element, and two blanks come
      // before its closing tag.
      return std::string(kCrLf) + kCrLf + p.Nested(const_cast<TXMLCollectionItem&>(item)).GetItemsXML() + "  ";
  }
  return {};
}

std::string TXMLCollection::ItemToXML(const TXMLCollectionItem& item) const {
  std::string xml;
  const std::string element = item.GetElementName();
  xml.append("  <").append(element).append(">").append(kCrLf);
  for (const auto& p : RequireItemClass().Properties()) {
    xml.append("  <").append(p.Name).append(">");
    xml += GetPropertyXML(p, item);
    xml.append("</").append(p.Name).append(">").append(kCrLf);
  }
  // The empty line after each item only separates the blocks; the readers search for tags and
  // ignore it.
  xml.append("  </").append(element).append(">").append(kCrLf).append(kCrLf);
  return xml;
}

void TXMLCollection::LoadFromXML(std::string_view text) {
  // Clearing first means a text without a single item block leaves the collection empty.
  Clear();
  const std::string element = RequireItemClass().ElementName();
  const std::string openTag = "<" + element + ">";
  const std::string closeTag = "</" + element + ">";
  size_t pos = 0;
  for (;;) {
    const size_t open = text.find(openTag, pos);
    const size_t close = text.find(closeTag, pos);
    // Reading stops at the first missing tag, or at a closing tag that comes before the next
    // opening tag.
    if (open == std::string_view::npos || close == std::string_view::npos || open >= close) break;
    // The block starts at the item's opening tag and ends just before its closing tag.
    const std::string_view block = text.substr(open, close - open);
    pos = close + closeTag.size();
    // Read apart and added only when whole: an item that fails half-way is never kept.
    std::unique_ptr<TXMLCollectionItem> item = CreateItem();
    item->fCollection = this;
    ItemFromXML(*item, block);
    fItems.push_back(std::move(item));
    // The path for item n, for example "TLanguageContainer[0]" for the first item read.
    if (OnLoad) OnLoad(*this, GetNamePath() + "[" + std::to_string(Count() - 1) + "]");
  }
}

void TXMLCollection::ItemFromXML(TXMLCollectionItem& item, std::string_view block) const {
  const TXMLItemClass& cls = RequireItemClass();
  // Skips the block's own opening tag so it is not taken for a property.
  size_t pos = block.find('>');
  pos = pos == std::string_view::npos ? block.size() : pos + 1;
  for (;;) {
    const size_t lt = NextXMLTag(block, pos);
    if (lt == std::string_view::npos) break;
    const size_t gt = block.find('>', lt + 1);
    if (gt == std::string_view::npos) break;
    const std::string_view name = block.substr(lt + 1, gt - lt - 1);
    // With no matching closing tag the content is empty. A number property then raises EReadError,
    // and a text property is set empty.
    const std::string_view content = XMLTagContent(block, gt + 1, name);
    pos = gt + 1;

    const TXMLProperty* p = cls.FindProperty(name);
    // Unknown elements are ignored, so a file may hold properties this class does not have.
    if (!p) continue;
    if (p->Kind == TXMLPropKind::Collection) {
      p->Nested(item).LoadFromXML(content);
      continue;
    }
    SetPropertyXML(*p, item, XMLDecode(content));
  }
}

void TXMLCollection::SetPropertyXML(const TXMLProperty& p, TXMLCollectionItem& item, const std::string& value) {
  switch (p.Kind) {
    case TXMLPropKind::Integer:
      p.SetOrdinal(item, XMLStrToInt(value));
      break;
    case TXMLPropKind::Int64:
      p.SetOrdinal(item, XMLStrToInt64(value));
      break;
    case TXMLPropKind::Float:
      p.SetFloat(item, XMLStrToFloat(value));
      break;
    case TXMLPropKind::Char:
      // Only the first byte of a character value is kept; an empty text gives 0.
      p.SetOrdinal(item, value.empty() ? 0 : static_cast<unsigned char>(value[0]));
      break;
    case TXMLPropKind::Enumeration:
      // An unknown value name leaves the property as it is.
      for (size_t i = 0; i < p.EnumNames.size(); ++i) {
        // Names compare without regard to ASCII case, so "true" sets a Boolean just as "True"
        // does.
        if (SameText(p.EnumNames[i], value)) {
          p.SetOrdinal(item, static_cast<int64_t>(i));
          break;
        }
      }
      break;
    case TXMLPropKind::Text:
      p.SetText(item, value);
      break;
    case TXMLPropKind::Collection:
      break;
  }
}

void TXMLCollection::MergeFromXML(std::string_view text, std::vector<std::string>& unreadable,
                                  const std::string& prefix, std::vector<std::string>* absent) {
  const std::string element = RequireItemClass().ElementName();
  const std::string openTag = "<" + element + ">";
  const std::string closeTag = "</" + element + ">";
  size_t pos = 0;
  int index = 0;
  for (;; ++index) {
    const size_t open = text.find(openTag, pos);
    if (open == std::string_view::npos) break;
    // The closing tag is searched from the opening tag onward, so a stray closing tag earlier in
    // the text does not end the reading.
    const size_t close = text.find(closeTag, open);
    // An item cut off by the end of the text is read as far as it goes.
    const std::string_view block =
        close == std::string_view::npos ? text.substr(open) : text.substr(open, close - open);
    // The text's n-th block lands on the n-th existing item; blocks beyond Count add new items.
    TXMLCollectionItem* item = index < Count() ? fItems[static_cast<size_t>(index)].get() : Add();
    MergeItemFromXML(*item, block, close != std::string_view::npos, unreadable, prefix, absent);
    if (close == std::string_view::npos) {
      // A cut-off block is the last one read. Advancing index keeps the loop below from naming
      // that item's properties again.
      ++index;
      break;
    }
    pos = close + closeTag.size();
  }
  // The items the text does not reach keep every value they had.
  for (; index < Count(); ++index) NameAllProperties(*fItems[static_cast<size_t>(index)], unreadable, prefix);
}

namespace {

void NameOnce(std::vector<std::string>& names, const std::string& name) {
  // Keeps the first occurrence only, so a name reported by several items appears once.
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

void TXMLCollection::NameAllProperties(TXMLCollectionItem& item, std::vector<std::string>& names,
                                       const std::string& prefix) const {
  for (const TXMLProperty& p : RequireItemClass().Properties()) NameProperty(p, item, names, prefix);
}

void TXMLCollection::NameProperty(const TXMLProperty& p, TXMLCollectionItem& item, std::vector<std::string>& names,
                                  const std::string& prefix) const {
  if (p.Kind != TXMLPropKind::Collection) {
    NameOnce(names, prefix + p.Name);
    return;
  }
  // A nested collection names its items' properties; one without items is named itself.
  TXMLCollection& nested = p.Nested(item);
  // With prefix "" and a nested property "List" whose items have "Name", the name is "List.Name".
  // An empty "List" is named "List".
  if (nested.Count() == 0) NameOnce(names, prefix + p.Name);
  for (int i = 0; i < nested.Count(); ++i)
    nested.NameAllProperties(*nested.fItems[static_cast<size_t>(i)], names, prefix + p.Name + ".");
}

void TXMLCollection::MergeItemFromXML(TXMLCollectionItem& item, std::string_view block, bool whole,
                                      std::vector<std::string>& unreadable, const std::string& prefix,
                                      std::vector<std::string>* absent) const {
  const TXMLItemClass& cls = RequireItemClass();
  const auto miss = [&unreadable, &prefix](const std::string& name) { NameOnce(unreadable, prefix + name); };
  // Every property the block does not hold whole keeps what it was, and is named as well: a
  // value cut off by the end of the text, and every value after it, is no value read; a property
  // that a whole block lacks is named apart.
  std::vector<const TXMLProperty*> seen;
  size_t pos = block.find('>');
  pos = pos == std::string_view::npos ? block.size() : pos + 1;
  for (;;) {
    const size_t lt = NextXMLTag(block, pos);
    if (lt == std::string_view::npos) break;
    const size_t gt = block.find('>', lt + 1);
    const std::string_view name =
        block.substr(lt + 1, (gt == std::string_view::npos ? block.size() : gt) - lt - 1);
    const TXMLProperty* p = cls.FindProperty(name);
    if (gt == std::string_view::npos) break;  // the text ends inside the tag
    const std::string closeTag = "</" + std::string(name) + ">";
    const size_t end = block.find(closeTag, gt + 1);
    // Scanning goes on after the property's closing tag, so tags inside a nested collection's
    // content are never read as this item's properties. A missing closing tag ends the scan.
    pos = end == std::string_view::npos ? block.size() : end + closeTag.size();
    if (!p) continue;
    if (p->Kind == TXMLPropKind::Collection) {
      // A nested collection counts as seen even when it is cut. Its own merge names what it could
      // not read, under the dotted prefix.
      seen.push_back(p);
      p->Nested(item).MergeFromXML(
          end == std::string_view::npos ? block.substr(gt + 1) : block.substr(gt + 1, end - gt - 1), unreadable,
          prefix + p->Name + ".", absent);
      continue;
    }
    seen.push_back(p);
    if (end == std::string_view::npos) {  // the value is cut off, or its closing tag is missing
      miss(p->Name);
      continue;
    }
    const std::string value = XMLDecode(block.substr(gt + 1, end - gt - 1));
    // A name that is no value of the enumeration (a yes/no that is neither) is not read either.
    if (p->Kind == TXMLPropKind::Enumeration &&
        std::none_of(p->EnumNames.begin(), p->EnumNames.end(),
                     [&value](const std::string& known) { return SameText(known, value); })) {
      miss(p->Name);
      continue;
    }
    try {
      // A value that fails to parse is named, and its property keeps what it had. The merge goes
      // on with the next property, where LoadFromXML would stop.
      SetPropertyXML(*p, item, value);
    } catch (const std::exception&) {
      miss(p->Name);
    }
  }
  // What a whole item's text does not hold was never written (a file older than the property):
  // that is no damage. What a cut item lacks may have been cut off.
  std::vector<std::string> notNamed;
  // A cut block's unseen properties go to unreadable, and a whole block's go to absent when given.
  // Otherwise they go to a local list that is dropped.
  std::vector<std::string>& lacking = !whole ? unreadable : absent ? *absent : notNamed;
  for (const TXMLProperty& p : cls.Properties())
    if (std::find(seen.begin(), seen.end(), &p) == seen.end()) NameProperty(p, item, lacking, prefix);
}

bool TXMLCollection::HoldsWholeElement(std::string_view text) const {
  const std::string element = GetElementName();
  // Only checks that the collection's opening tag is followed somewhere by its closing tag; the
  // items themselves are not checked.
  const size_t open = text.find("<" + element + ">");
  return open != std::string_view::npos && text.find("</" + element + ">", open) != std::string_view::npos;
}

TXMLCollection::TFileState TXMLCollection::ReadFile(const std::string& fileName, bool& parsed) {
  parsed = false;
  TFileState state = TFileState::Missing;
  // A missing file is neither read nor cleared, so the items stay as they were.
  if (FileExists(fileName)) {
    state = TFileState::Damaged;
    try {
      const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
      // Each byte becomes one char; no code page conversion happens here.
      const std::string text(bytes.begin(), bytes.end());
      // Checked before loading, so a text whose items all parse but whose collection element is
      // not closed still counts as Damaged.
      const bool whole = HoldsWholeElement(text);
      LoadFromXML(text);
      parsed = true;
      if (whole) state = TFileState::Whole;
    } catch (...) {
      // Damaged; the items read whole until then stay.
    }
  }
  // Runs in every case, including a missing or damaged file.
  FileLoaded();
  return state;
}

bool TXMLCollection::LoadFromFile(const std::string& fileName) {
  bool parsed = false;
  // A parsed file without the collection's closing tag still gives true here; only LoadCheckedFile
  // tells that case apart.
  ReadFile(fileName, parsed);
  return parsed;
}

TXMLCollection::TFileState TXMLCollection::LoadCheckedFile(const std::string& fileName) {
  bool parsed = false;
  return ReadFile(fileName, parsed);
}

void TXMLCollection::SaveToFile(const std::string& fileName) const { WriteFileAtomic(fileName, GetXML()); }

}  // namespace zyn
