/*
 * Walks a project file's tagged value stream once, in the exact order its fields come, keeping
 * names and links and reading past everything else. TStreamWalk is the cursor: every read checks
 * the tag and the remaining length and throws with the byte position. TNameCollector drives it
 * from the project down through control modules, modules, channels and tools. It stamps each
 * record with the current control module and collects each channel's links with their conditions.
 * The public functions then check these records against each other: references that point at no
 * object, and internal names used more than once.
 */
#include "tests/support/ProjectFileNames.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>

namespace zyn::test {
namespace {

// The tags of the value stream.
enum : uint8_t {
  // A value is a tag byte and its payload: integers little-endian in 1, 2 or 4 bytes, text after a
  // 1-byte or 4-byte length, extended values 10 bytes, dates 8 bytes; kTagEnd closes a list.
  kTagEnd = 0,
  kTagList = 1,
  kTagInt8 = 2,
  kTagInt16 = 3,
  kTagInt32 = 4,
  kTagExtended = 5,
  kTagString = 6,
  kTagFalse = 8,
  kTagTrue = 9,
  kTagLString = 12,
  kTagDate = 17,
  kTagUtf8 = 20,
};

// Sizes of the fixed blocks.
constexpr size_t kModuleMapBytes = 256;
constexpr size_t kModuleCounterBytes = 32;
constexpr size_t kLinkHeader = 448;
// A link holds 448 header bytes and a table of 3060 bytes, that is, 51 conditions of 60 bytes.
constexpr size_t kLinkBytes = kLinkHeader + 3060;
constexpr size_t kToolInfoBlock = 701;
constexpr size_t kReserved256 = 256;

class TStreamWalk {
 public:
  explicit TStreamWalk(std::vector<uint8_t> bytes) : fBytes(std::move(bytes)) {}

  uint8_t Peek() const {
    Need(1);
    return fBytes[fPos];
  }
  uint8_t Byte() {
    Need(1);
    return fBytes[fPos++];
  }
  // Little-endian: the bytes 0x34 0x12 give 0x1234.
  uint64_t Little(int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t{Byte()} << (8 * i);
    return v;
  }
  void Skip(size_t n) {
    Need(n);
    fPos += n;
  }
  std::vector<uint8_t> Raw(size_t n) {
    Need(n);
    std::vector<uint8_t> raw(fBytes.begin() + static_cast<std::ptrdiff_t>(fPos),
                             fBytes.begin() + static_cast<std::ptrdiff_t>(fPos + n));
    fPos += n;
    return raw;
  }
  // Each width is sign-extended: tag 2 followed by 0xFF gives -1.
  int64_t Int() {
    switch (Byte()) {
      case kTagInt8:
        return static_cast<int8_t>(Byte());
      case kTagInt16:
        return static_cast<int16_t>(Little(2));
      case kTagInt32:
        return static_cast<int32_t>(Little(4));
      default:
        Fail("integer value expected");
    }
    // Not reached, since Fail throws.
    return 0;
  }
  // Short strings have a 1-byte length and the other two kinds a 4-byte one; the bytes are kept as
  // they are, without conversion.
  std::string Str() {
    size_t n = 0;
    switch (Byte()) {
      case kTagString:
        n = Byte();
        break;
      case kTagLString:
      case kTagUtf8:
        n = static_cast<size_t>(Little(4));
        break;
      default:
        Fail("text value expected");
    }
    Need(n);
    std::string s(fBytes.begin() + static_cast<std::ptrdiff_t>(fPos), fBytes.begin() + static_cast<std::ptrdiff_t>(fPos + n));
    fPos += n;
    return s;
  }
  bool Bool() {
    const uint8_t t = Byte();
    if (t != kTagFalse && t != kTagTrue) Fail("boolean value expected");
    return t == kTagTrue;
  }
  // Only the 10-byte payload's place is passed; the value itself is never needed.
  void Float() {
    if (Byte() != kTagExtended) Fail("extended value expected");
    Skip(10);
  }
  void Date() {
    if (Byte() != kTagDate) Fail("date value expected");
    Skip(8);
  }
  void ListBegin() {
    if (Byte() != kTagList) Fail("list begin expected");
  }
  // True (and the end marker taken) at the end of a list.
  bool ListEnds() {
    if (Peek() != kTagEnd) return false;
    ++fPos;
    return true;
  }
  template <class F>
  void List(F item) {
    ListBegin();
    while (!ListEnds()) item();
  }
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error("project file, byte " + std::to_string(fPos) + ": " + what);
  }

 private:
  void Need(size_t n) const {
    if (fPos + n > fBytes.size()) Fail("the file ends early");
  }
  std::vector<uint8_t> fBytes;
  size_t fPos = 0;
};

// stm is the number of the control module being read and goes onto every record made; it is -1
// outside a control module.
class TNameCollector {
 public:
  explicit TNameCollector(TStreamWalk& s) : s(s) {}

  // Each call consumes its values even when they are thrown away, so this order must match the
  // file field by field.
  void Project() {
    s.Int();                                            // magic
    // The GUID is optional and read only when a short string comes next.
    if (s.Peek() == kTagString) s.Str();                // GUID
    s.Int(), s.Int(), s.Str();                          // page shown
    for (int i = 0; i < 10; ++i) s.Str(), s.Int();      // navigation
    s.Str(), s.Str(), s.Date(), s.Date();               // project record
    for (int i = 0; i < 5; ++i) s.Str();
    s.Str(), s.Date();                                  // customer record
    for (int i = 0; i < 11; ++i) s.Str();
    ListHeader();
    s.List([&] { ControlModule(); });
    // Tools read after the control modules are project-wide and get -1, which ReferencesNotHeld
    // leaves unchecked.
    stm = -1;
    Tools();
  }

  std::vector<TNamedRecord> records;
  std::vector<TLinkRecord> links;

 private:
  void Named(const char* kind) {
    TNamedRecord r;
    r.Kind = kind;
    r.InternalName = s.Str();
    r.DisplayName = s.Str();
    r.Stm = stm;
    records.push_back(std::move(r));
  }
  // An address range low to high with one boolean per address: low 1 and high 16 give 16 booleans;
  // a negative count or one above 100000 is rejected.
  void ListHeader() {
    s.Str(), s.Int(), s.Str(), s.Str();
    const int64_t low = s.Int(), high = s.Int();
    if (high - low + 1 < 0 || high - low + 1 > 100000) s.Fail("address range");
    for (int64_t a = low; a <= high; ++a) s.Bool();
  }
  template <class F>
  void ObjectList(F item) {
    ListHeader();
    s.List(item);
  }
  void ControlModule() {
    // Named pushes the record before the module's number is read, so the index is kept and Stm set
    // once the number is known; an index stays valid when later pushes reallocate.
    const size_t at = records.size();
    Named("Steuermodul");
    s.Str(), s.Bool();
    stm = static_cast<int>(s.Int());
    records[at].Stm = stm;
    s.Skip(kModuleMapBytes + kModuleCounterBytes);
    s.List([&] { Module(); });
    ObjectList([&] { Channel("Merker"); });
    ObjectList([&] {
      Channel("Uhr");
      // records.back() is the clock that Channel just pushed; its seven integers follow it.
      for (int i = 0; i < 7; ++i) records.back().Numbers.push_back(s.Int());
    });
    ObjectList([&] {
      Named("Anzeigetext");
      // The reference is taken right after Named and used before anything else is pushed.
      TNamedRecord& text = records.back();
      text.Numbers.push_back(s.Int());
      text.Texts.push_back(s.Str());
      text.Texts.push_back(s.Str());
      text.Numbers.push_back(s.Int());
      text.Texts.push_back(s.Str());
      text.Numbers.push_back(s.Int());
    });
    ObjectList([&] {
      Named("Gruppe");
      s.Int(), s.Str();
      s.List([&] {
        Named("Gruppenobjekt");
        TNamedRecord& member = records.back();
        for (int i = 0; i < 4; ++i) member.Texts.push_back(s.Str());
      });
    });
    Tools();
  }
  void Module() {
    Named("Modul");
    s.Int(), s.Str(), s.Str(), s.Str();
    for (int i = 0; i < 5; ++i) s.Int();
    for (const char* kind : {"Eingang", "Ausgang", "Rueckmeldung"}) ObjectList([&] { Channel(kind); });
    s.Bool(), s.Bool();
    s.Int(), s.Int(), s.Str(), s.Int(), s.Int(), s.Str();
    for (int i = 0; i < 10; ++i) s.Int();
  }
  void Channel(const char* kind) {
    Named(kind);
    // Address, command list, default text, remarks, power-on state, reserved.
    TNamedRecord& channel = records.back();
    // Numbers[0] is the channel's address, which ReferencesNotHeld compares with a condition's
    // number; Numbers[1] is its power-on state.
    channel.Numbers.push_back(s.Int());
    s.Str(), s.Str(), s.Str();
    channel.Numbers.push_back(s.Int());
    s.Bool();
    const std::string owner = channel.InternalName;
    s.List([&] {
      s.Str();
      const std::vector<uint8_t> header = s.Raw(kLinkHeader);
      const std::vector<uint8_t> table = s.Raw(kLinkBytes - kLinkHeader);
      const auto end = [&](size_t at) {
        return TLinkEnd{header[at], header[at + 1], header[at + 98], header[at + 99]};
      };
      // A short string: a length byte, then the characters, at most the capacity.
      const auto shortString = [](const std::vector<uint8_t>& bytes, size_t at, size_t capacity) {
        // The length is capped at the field's capacity: a length byte of 7 in a 3-character field
        // gives 3 characters.
        const size_t length = std::min<size_t>(bytes[at], capacity);
        return std::string(bytes.begin() + static_cast<long>(at + 1), bytes.begin() + static_cast<long>(at + 1 + length));
      };
      // The source end from byte 1: its command text a short string of 60 characters at its
      // byte 6, its command number at its byte 101. The else end from byte 208: its code a short
      // string of 3 characters at its byte 2.
      TLinkRecord link{stm, owner, header[0], end(1), end(103), end(208), header[1 + 101], shortString(header, 1 + 6, 60),
                       shortString(header, 208 + 2, 3), {}};
      // The conditions: 51 entries of 60 bytes; type, control module, module address, channel,
      // state, the code (3 characters) at byte 5 and the name (50 characters) at byte 9.
      for (size_t at = 0; at + 60 <= table.size(); at += 60) {
        // A condition whose code has length 0 is an empty slot and is skipped.
        if (table[at + 5] == 0) continue;
        link.Conditions.push_back(TConditionRecord{table[at], table[at + 1], table[at + 2], table[at + 3], table[at + 4],
                                                 shortString(table, at + 5, 3), shortString(table, at + 9, 50)});
      }
      links.push_back(std::move(link));
    });
  }
  // Each tool gets one record, then its variables; the three lists after them are read and
  // dropped.
  void Tools() {
    s.List([&] {
      TNamedRecord r;
      r.Kind = "Tool";
      r.InternalName = s.Str();
      r.Stm = stm;
      s.Str();
      r.DisplayName = s.Str();
      // An index, not a reference, since Variable may push sub-tool records and reallocate.
      const size_t tool = records.size();
      records.push_back(std::move(r));
      for (int i = 0; i < 7; ++i) s.Str();
      s.Bool(), s.Int(), s.Str(), s.Str();
      s.Skip(kToolInfoBlock);
      s.List([&] { Variable(tool); });
      s.List([&] {
        s.Str(), s.Int(), s.Str(), s.Str(), s.Str(), s.Str(), s.Int();
        s.Skip(kReserved256);
        s.Str(), s.Str();
      });
      s.List([&] {
        s.Int(), s.Int(), s.Str(), s.Int(), s.Int();
        s.Skip(kReserved256);
        for (int i = 0; i < 4; ++i) s.Str();
      });
      s.List([&] { s.Str(); });
    });
  }
  // One variable of the tool records[tool]; the entries of an object variable go into the tool's
  // texts (by index: a sub-tool reference adds a record of its own).
  void Variable(size_t tool) {
    s.Str();
    const int64_t type = s.Int();
    s.Int(), s.Str(), s.Float(), s.Float(), s.Float();
    for (int i = 0; i < 4; ++i) s.Int();
    s.Skip(8);
    s.Int(), s.Int(), s.Bool(), s.Int();
    s.Skip(8 + 232);
    // Every type's payload must be consumed for the walk to stay in step: lists for the types
    // named here, 10 bytes for type 9, 2 bytes otherwise.
    switch (type) {
      case 1:   // class list
      case 17:  // inputs
      case 18:  // outputs
      case 21:  // flags
      case 22:  // clocks
      case 25:  // feedback channels
        s.List([&] {
          std::string entry = s.Str();
          if (type != 1) records[tool].Texts.push_back(std::move(entry));
        });
        break;
      case 23:  // sub-tools: name, the tool's internal name, its own internal name
        s.List([&] {
          TNamedRecord r;
          r.Kind = "Untertool";
          r.DisplayName = s.Str();
          s.Str();
          r.InternalName = s.Str();
          r.Stm = stm;
          records.push_back(std::move(r));
        });
        break;
      case 24:  // objects: kind and name
        s.List([&] {
          s.Int();
          records[tool].Texts.push_back(s.Str());
        });
        break;
      case 9:  // blind-motor value
        s.Skip(10);
        break;
      default:
        s.Skip(2);
        break;
    }
  }

  TStreamWalk& s;
  int stm = -1;
};

// Names are compared without regard to case by turning them into capitals byte by byte.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The whole file walked once.
TNameCollector WalkProjectFile(const std::string& file, TStreamWalk& walk) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + file);
  walk = TStreamWalk(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
  TNameCollector collector(walk);
  collector.Project();
  return collector;
}

}  // namespace

std::vector<TNamedRecord> ReadProjectFileNames(const std::string& file) {
  TStreamWalk walk({});
  return WalkProjectFile(file, walk).records;
}

int CountRecords(const std::vector<TNamedRecord>& records, const std::string& kind) {
  return static_cast<int>(
      std::count_if(records.begin(), records.end(), [&kind](const TNamedRecord& r) { return r.Kind == kind; }));
}

std::vector<TLinkRecord> ReadProjectFileLinks(const std::string& file) {
  TStreamWalk walk({});
  return WalkProjectFile(file, walk).links;
}

// Keyed by control module and name in capitals; a second record under the same key replaces the
// first in held.
std::vector<std::string> ReferencesNotHeld(const std::vector<TNamedRecord>& records,
                                           const std::vector<TLinkRecord>& links) {
  // The records of each control module by name in capitals (names compare without regard to case).
  std::map<std::pair<int, std::string>, const TNamedRecord*> held;
  for (const TNamedRecord& r : records) held[{r.Stm, Upper(r.InternalName)}] = &r;
  const auto find = [&](int stm, const std::string& name, std::initializer_list<const char*> kinds) -> const TNamedRecord* {
    const auto at = held.find({stm, Upper(name)});
    if (at == held.end()) return nullptr;
    for (const char* kind : kinds)
      if (at->second->Kind == kind) return at->second;
    return nullptr;
  };
  std::vector<std::string> dead;
  for (const TLinkRecord& link : links) {
    for (size_t i = 0; i < link.Conditions.size(); ++i) {
      const TConditionRecord& c = link.Conditions[i];
      const TNamedRecord* object = nullptr;
      // Types 1 to 16 name an input or output, 17 to 24 an output, 25 a flag and 26 a clock; any
      // other type finds nothing and is always reported.
      if (c.Type >= 1 && c.Type <= 16)
        object = find(link.Stm, c.Name, {"Eingang", "Ausgang"});
      else if (c.Type >= 17 && c.Type <= 24)
        object = find(link.Stm, c.Name, {"Ausgang"});
      else if (c.Type == 25)
        object = find(link.Stm, c.Name, {"Merker"});
      else if (c.Type == 26)
        object = find(link.Stm, c.Name, {"Uhr"});
      // The object must also have the condition's number as its address, and the condition must
      // name the link's own control module.
      const bool number = object && !object->Numbers.empty() && object->Numbers[0] == c.Kanal;
      if (!object || !number || c.Stm != link.Stm)
        dead.push_back("condition " + std::to_string(i) + " of a link of " + link.Owner + " in control module " +
                       std::to_string(link.Stm) + ": type " + std::to_string(c.Type) + ", control module " +
                       std::to_string(c.Stm) + ", number " + std::to_string(c.Kanal) + ", name " + c.Name);
    }
  }
  for (const TNamedRecord& r : records) {
    // A group member's first three texts name a control module, a module and an output, each
    // looked up in the member's own control module.
    if (r.Kind == "Gruppenobjekt" && r.Texts.size() >= 3) {
      const TNamedRecord* stm = find(r.Stm, r.Texts[0], {"Steuermodul"});
      const TNamedRecord* modul = find(r.Stm, r.Texts[1], {"Modul"});
      const TNamedRecord* output = find(r.Stm, r.Texts[2], {"Ausgang"});
      if (!stm || !modul || !output)
        dead.push_back("group member " + r.InternalName + " in control module " + std::to_string(r.Stm) + ": " +
                       r.Texts[0] + ", " + r.Texts[1] + ", " + r.Texts[2]);
    }
    // "Ausgang%Licht:ein" gives "Licht", and "Licht#3" gives "Licht"; a record of any kind
    // satisfies these entries.
    if (r.Kind == "Tool" && r.Stm >= 0) {
      for (const std::string& entry : r.Texts) {
        // "kind%name:command", "name#times": the name between the "%" and the first ":" or "#".
        const size_t percent = entry.find('%');
        const size_t begin = percent == std::string::npos ? 0 : percent + 1;
        const size_t end = std::min(entry.find_first_of(":#", begin), entry.size());
        const std::string name = entry.substr(begin, end - begin);
        if (name.empty()) continue;
        if (held.find({r.Stm, Upper(name)}) == held.end())
          dead.push_back("entry " + entry + " of the tool " + r.DisplayName + " in control module " +
                         std::to_string(r.Stm));
      }
    }
  }
  return dead;
}

// Groups names across all control modules without regard to case: "Licht" as an output in 0 and a
// flag in 1 gives "Licht (Ausgang in 0, Merker in 1)".
std::vector<std::string> RepeatedInternalNames(const std::vector<TNamedRecord>& records) {
  std::map<std::string, std::vector<const TNamedRecord*>> byName;
  for (const TNamedRecord& r : records) byName[Upper(r.InternalName)].push_back(&r);
  std::vector<std::string> repeated;
  for (const auto& [name, holders] : byName) {
    if (holders.size() < 2) continue;
    std::string line = holders.front()->InternalName + " (";
    for (size_t i = 0; i < holders.size(); ++i)
      line += (i ? ", " : "") + holders[i]->Kind + " in " + std::to_string(holders[i]->Stm);
    repeated.push_back(line + ")");
  }
  return repeated;
}

}  // namespace zyn::test
