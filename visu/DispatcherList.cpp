/*
 * Keeps a list of channel entries (control module, module, channel, channel kind and name) and
 * moves it between a binary stream, through TReader and TWriter, and an XML file in Windows-1252.
 * Only the binary form carries InternalName, by which IndexOfInternalName finds an entry. The XML
 * is written one element per line and read back by a line-based parser. The parser skips the
 * DOCTYPE block, matches tags in upper case and takes each value up to the next "<", so a name
 * comes back upper-cased.
 */
#include "visu/DispatcherList.h"

#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/TextUtils.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace zyn {

namespace {

// The names are written as Windows-1252 bytes; the declaration says so, or an XML parser would
// take them for UTF-8 and refuse the file at the first umlaut.
const char kHeader[] =
    "<?xml version = \"1.0\" encoding = \"windows-1252\" standalone = \"yes\"?>\n"
    "<!-- ZYN- Visualisierung - Liste der zu visualisierenden Kanaele -->\n"
    "<!DOCTYPE XMLDispatcherObjectList [\n"
    "<!ELEMENT XMLDispatcherObjectList (XMLDispatcherObject*) >\n"
    "<!ELEMENT XMLDispatcherObject (Steuermodul, Modul, Kanal, KanalArt, KanalName) >\n"
    "<!ELEMENT Steuermodul (#PCDATA) >\n"
    "<!ELEMENT Modul (#PCDATA) >\n"
    "<!ELEMENT Kanal (#PCDATA) >\n"
    "<!ELEMENT KanalArt (#PCDATA) >\n"
    "<!ELEMENT KanalName (#PCDATA) >\n"
    "]>\n"
    "\r\n";

// Element text on one line: a line break or another control character inside a name would end
// the element's line for the line-based readers and lose the entry, so it becomes a blank; "&",
// "<" and ">" are written as their entities, so that a name holding them neither breaks the XML
// nor ends the value early for the readers, which take a value up to the next "<".
std::string ElementText(const std::string& ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (char c : ansi) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  }
  return out;
}

// The entities of ElementText read back (the value is upper-cased by then).
std::string ElementValue(const std::string& upper) {
  std::string out;
  for (size_t i = 0; i < upper.size(); ++i) {
    // Example: "A&AMP;B" gives "A&B"; an entity not in the list, such as "&QUOT;", is copied as it
    // stands.
    if (upper[i] == '&') {
      bool replaced = false;
      for (const auto& [entity, c] : {std::pair{"&AMP;", '&'}, std::pair{"&LT;", '<'}, std::pair{"&GT;", '>'}}) {
        const std::string_view e(entity);
        if (upper.compare(i, e.size(), e) == 0) {
          out += c;
          // The loop's own ++i then moves past the entity's last character.
          i += e.size() - 1;
          replaced = true;
          break;
        }
      }
      if (replaced) continue;
    }
    out += upper[i];
  }
  return out;
}

int32_t ToInteger(const std::string& value) {
  const std::string t = Trim(value);
  // A single leading sign is allowed; an empty string or a lone sign leaves no digit and fails.
  size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  bool ok = i < t.size();
  int64_t v = 0;
  for (; ok && i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9')
      ok = false;
    else
      v = v * 10 + (t[i] - '0');
    // Stopping once past 2^31 keeps the int64 from overflowing on long digit strings while still
    // letting "-2147483648" through; "2147483648" is refused below.
    if (v > 2147483648ll) ok = false;
  }
  if (ok && t[0] == '-') v = -v;
  if (!ok || v > INT32_MAX || v < INT32_MIN) {
    throw EReadError("'" + value + Ansi("' ist kein gültiger Integerwert"));
  }
  return static_cast<int32_t>(v);
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The <= makes the text after the last line break a line of its own: "a\r\nb" gives "a" and "b",
  // and a text ending in a break gives a final empty line.
  while (start <= text.size()) {
    size_t lf = text.find('\n', start);
    if (lf == std::string::npos) lf = text.size();
    std::string line = text.substr(start, lf - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = lf + 1;
  }
  return lines;
}

}  // namespace

void TXMLDispatcherObject::ReadData(TReader& reader) {
  // The six fields are read in the order WriteData writes them, so the two must be changed
  // together.
  Steuermodul = reader.ReadInteger();
  Modul = reader.ReadInteger();
  Kanal = reader.ReadInteger();
  KanalArt = reader.ReadInteger();
  KanalName = reader.ReadString();
  InternalName = reader.ReadString();
}

void TXMLDispatcherObject::WriteData(TWriter& writer) const {
  writer.WriteInteger(Steuermodul);
  writer.WriteInteger(Modul);
  writer.WriteInteger(Kanal);
  writer.WriteInteger(KanalArt);
  writer.WriteString(KanalName);
  writer.WriteString(InternalName);
}

std::string TXMLDispatcherObject::GetXML() const {
  // Each value sits on its own line with its tags, which is the layout ParseXML reads back.
  std::string s = "  <XMLDispatcherObject>\n";
  s += "    <Steuermodul>" + std::to_string(Steuermodul) + "</Steuermodul>\n";
  s += "    <Modul>" + std::to_string(Modul) + "</Modul>\n";
  s += "    <Kanal>" + std::to_string(Kanal) + "</Kanal>\n";
  s += "    <KanalArt>" + std::to_string(KanalArt) + "</KanalArt>\n";
  s += "    <KanalName>" + ElementText(KanalName) + "</KanalName>\n";
  s += "  </XMLDispatcherObject>\n\n";
  return s;
}

int32_t TXMLDispatcherObjectList::Add(std::unique_ptr<TXMLDispatcherObject> entry) {
  fItems.push_back(std::move(entry));
  // Returns the index of the new entry.
  return Count() - 1;
}

// index must lie within the list.
void TXMLDispatcherObjectList::Delete(int32_t index) { fItems.erase(fItems.begin() + static_cast<long>(index)); }

int32_t TXMLDispatcherObjectList::IndexOfInternalName(const std::string& name) const {
  // The first match wins; -1 when no entry has the name.
  for (size_t i = 0; i < fItems.size(); ++i) {
    if (fItems[i]->InternalName == name) return static_cast<int32_t>(i);
  }
  return -1;
}

void TXMLDispatcherObjectList::ReadData(TReader& reader) {
  // Entries read here are appended to those already in the list.
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    auto entry = std::make_unique<TXMLDispatcherObject>();
    entry->ReadData(reader);
    Add(std::move(entry));
  }
  reader.ReadListEnd();
}

void TXMLDispatcherObjectList::WriteData(TWriter& writer) const {
  writer.WriteListBegin();
  for (const auto& e : fItems) e->WriteData(writer);
  writer.WriteListEnd();
}

std::string TXMLDispatcherObjectList::GetXML() const {
  std::string s = kHeader;
  s += "<XMLDispatcherObjectList>\n\n";
  for (const auto& e : fItems) s += e->GetXML();
  s += "</XMLDispatcherObjectList>\r\n";
  return s;
}

void TXMLDispatcherObjectList::WriteXML(const std::string& fileName) const { WriteFileAtomic(fileName, GetXML()); }

void TXMLDispatcherObjectList::ReadXML(const std::string& fileName) {
  const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
  ParseXML(std::string(bytes.begin(), bytes.end()));
}

void TXMLDispatcherObjectList::ParseXML(const std::string& text) {
  const std::vector<std::string> lines = SplitLines(text);
  size_t i = 0;
  while (i < lines.size() && lines[i].find("]>") == std::string::npos) ++i;
  for (++i; i < lines.size(); ++i) {
    // The opening tag is matched together with its ">", so "<XMLDISPATCHEROBJECTLIST>" does not
    // start an entry.
    if (UpperCase(lines[i]).find("<XMLDISPATCHEROBJECT>") == std::string::npos) continue;
    TXMLDispatcherObject& entry = *fItems.emplace_back(std::make_unique<TXMLDispatcherObject>());
    for (++i; i < lines.size(); ++i) {
      const std::string line = Trim(lines[i]);
      const std::string upper = UpperCase(line);
      // The closing check has no ">", so the list's own closing tag also ends an entry left open.
      if (upper.find("</XMLDISPATCHEROBJECT") != std::string::npos) break;
      if (line.empty()) continue;
      const size_t close = line.find('>');
      if (close == std::string::npos) continue;
      // Example: in "<Kanal>7</Kanal>", close is 6, so the tag is "KANAL"; next is 8, so the value
      // is "7".
      const std::string tag = upper.substr(1, close - 1);
      const size_t next = line.find('<', close + 1);
      // The value is read from the upper-cased line and ends at the next "<".
      const std::string value = upper.substr(close + 1, (next == std::string::npos ? line.size() : next) - close - 1);
      // Lines with other tags are ignored; ToInteger throws EReadError on a value that is no
      // integer.
      if (tag == "STEUERMODUL")
        entry.Steuermodul = ToInteger(value);
      else if (tag == "MODUL")
        entry.Modul = ToInteger(value);
      else if (tag == "KANAL")
        entry.Kanal = ToInteger(value);
      else if (tag == "KANALART")
        entry.KanalArt = ToInteger(value);
      else if (tag == "KANALNAME")
        entry.KanalName = ElementValue(value);
    }
  }
}

}  // namespace zyn
