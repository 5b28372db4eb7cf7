/*
 * Keeps a visualisation page as a component record and edits the bindings its controls hold.
 * EditBindings finds the pairs "<prefix>Steuermodul" and "<prefix>Modul" in a property list,
 * including inside collections, and hands each pair to an edit lambda. EditControlRecords runs
 * such an edit over every control record below the page, so ChangeModuleAddress, ModuleDeleted,
 * CountModuleControls and ChannelRenamed differ only in their lambda. TRecordChannel and
 * TRecordIndexControl present a record as the connector interfaces that VisitLinkControls'
 * visitors take. ResourceBytes and RecordFromResource put the resource header around the record
 * that SaveToFile and LoadFromFile store in a ".vpg" file.
 */
#include "visu/VisuPage.h"

#include "model/base/Cp1252.h"
#include "model/base/Errors.h"

#include <algorithm>

namespace zyn {

namespace {

// Calls edit(props, prefix) for every binding to (s, modul) in the property list: a pair
// "<prefix>Steuermodul" and "<prefix>Modul" of integers (prefix "" in collection items,
// "VisuData.", "Telegram.", "EinIndex.", ... in controls), also inside collections. An item of a
// collection for which edit answers true is removed. Returns the number of bindings found.
using TBindingEdit = std::function<bool(std::vector<TPropertyRecord>& props, const std::string& prefix)>;

// Only the recursive calls pass dropItem, so an edit answering true on a control's own properties
// removes nothing. Example: "VisuData.Steuermodul"=0 and "VisuData.Modul"=3 with s=0, modul=3 give
// the prefix "VisuData.".
int EditBindings(std::vector<TPropertyRecord>& props, int32_t s, int32_t modul, const TBindingEdit& edit,
                 bool* dropItem) {
  static const std::string kS = "Steuermodul";
  int found = 0;
  std::vector<std::string> prefixes;
  for (auto& p : props) {
    if (p.Value.Type() == TValueType::vaCollection) {
      auto& items = p.Value.Items();
      for (auto it = items.begin(); it != items.end();) {
        bool drop = false;
        found += EditBindings(it->Properties, s, modul, edit, &drop);
        // erase hands back the next item, so the loop neither skips an item nor reads a removed
        // one.
        it = drop ? items.erase(it) : it + 1;
      }
      continue;
    }
    // A name such as "XSteuermodul" passes this suffix test but is refused below, because its
    // prefix "X" does not end in '.'.
    if (p.Name.size() < kS.size() || p.Name.compare(p.Name.size() - kS.size(), kS.size(), kS) != 0) continue;
    std::string prefix = p.Name.substr(0, p.Name.size() - kS.size());
    if (!prefix.empty() && prefix.back() != '.') continue;
    // IsInteger is tested first, so a value of another kind skips the binding instead of throwing
    // from AsInt64.
    if (!p.Value.IsInteger() || p.Value.AsInt64() != s) continue;
    const TPropertyRecord* m = FindProperty(props, prefix + "Modul");
    if (m == nullptr || !m->Value.IsInteger() || m->Value.AsInt64() != modul) continue;
    prefixes.push_back(std::move(prefix));
  }
  // Edited afterwards: an edit may add properties to the list.
  for (const std::string& prefix : prefixes) {
    // Counts every binding matched, whatever the edit answers.
    ++found;
    if (edit(props, prefix) && dropItem != nullptr) *dropItem = true;
  }
  return found;
}

// The property holding the text that names the binding: a telegram's is the control's hint.
std::string HintOf(const std::string& prefix) { return prefix == "Telegram." ? "Hint" : prefix + "Hint"; }

bool StartsWithText(const std::string& s, std::string_view head) { return s.compare(0, head.size(), head) == 0; }

// A channel control as its record holds it.
class TRecordChannel : public IDispatchConnector {
 public:
  // The wrapper holds a copy: SetBinding changes only fData, and the record stays as it was.
  explicit TRecordChannel(const TComponentRecord& rec) : fData(nullptr, TKanalArt::kaAusgang) {
    for (const TPropertyRecord& p : rec.Properties) {
      if (!StartsWithText(p.Name, "VisuData.")) continue;
      try {
        // "VisuData." has 9 characters, so "VisuData.Kanal" is read as "Kanal".
        fData.ReadProperty(std::string_view(p.Name).substr(9), p.Value);
      } catch (const EReadError&) {
        // A value of the wrong kind binds nothing; the rest of the binding is read.
      }
    }
  }
  void GetBinding(int32_t& s, int32_t& m, int32_t& k, TKanalArt& kind, std::string& name) override {
    s = fData.Steuermodul, m = fData.Modul, k = fData.Kanal, kind = fData.KanalArt, name = fData.Hint;
  }
  void SetBinding(int32_t s, int32_t m, int32_t k, TKanalArt kind, const std::string& name) override {
    fData.Steuermodul = s, fData.Modul = m, fData.Kanal = k, fData.KanalArt = kind, fData.Hint = name;
  }

 private:
  TVisuData fData;
};

// An index control as its record holds it: index 0 "EinIndex", index 1 "AusIndex".
class TRecordIndexControl : public IIndexTeleHandler {
 public:
  explicit TRecordIndexControl(const TComponentRecord& rec) {
    for (const TPropertyRecord& p : rec.Properties) {
      const int i = StartsWithText(p.Name, "EinIndex.") ? 0 : StartsWithText(p.Name, "AusIndex.") ? 1 : -1;
      if (i < 0) continue;
      try {
        // "EinIndex." and "AusIndex." both have 9 characters, so one cut serves both.
        fInfo[i].ReadProperty(std::string_view(p.Name).substr(9), p.Value);
      } catch (const EReadError&) {
        // As for a channel control.
      }
    }
  }
  // An index other than 0 or 1 yields -1, an empty name or nullptr in the getters below, and the
  // setters ignore it.
  int32_t GetCommand(int i) override { return Valid(i) ? fInfo[i].Command : -1; }
  std::string GetCommandName(int i) override { return Valid(i) ? fInfo[i].CommandName : std::string(); }
  int32_t GetIndex(int i) override { return Valid(i) ? fInfo[i].Index : -1; }
  int32_t GetIndexCount() override { return 2; }
  void GetIndexBinding(int i, int32_t& s, int32_t& m, int32_t& k, int32_t& shift, TKanalArt& kind) override {
    // With an invalid index the outputs keep the values the caller passed in.
    if (!Valid(i)) return;
    s = fInfo[i].Steuermodul, m = fInfo[i].Modul, k = fInfo[i].Kanal, shift = fInfo[i].Shift, kind = fInfo[i].KanalArt;
  }
  TIndexInfo* GetIndexInfo(int i) override { return Valid(i) ? &fInfo[i] : nullptr; }
  void HandleIndex(int32_t) override {}
  // AllowedType is a bit set, tested against the bit of the kind.
  bool IsKindAllowed(int i, TKanalArt kind) override { return Valid(i) && (fInfo[i].AllowedType & KanalArtBit(kind)); }
  void SetCommand(int i, int32_t command, const std::string& name) override {
    if (Valid(i)) fInfo[i].Command = command, fInfo[i].CommandName = name;
  }
  void SetIndex(int i, int32_t index) override {
    if (Valid(i)) fInfo[i].Index = index;
  }
  void SetIndexBinding(int i, int32_t s, int32_t m, int32_t k, int32_t shift, TKanalArt kind) override {
    if (Valid(i)) fInfo[i].Steuermodul = s, fInfo[i].Modul = m, fInfo[i].Kanal = k, fInfo[i].Shift = shift,
                  fInfo[i].KanalArt = kind;
  }

 private:
  static bool Valid(int i) { return i == 0 || i == 1; }
  TIndexInfo fInfo[2];
};

bool HasPropertyStarting(const TComponentRecord& rec, std::string_view head) {
  return std::any_of(rec.Properties.begin(), rec.Properties.end(),
                     [&](const TPropertyRecord& p) { return StartsWithText(p.Name, head); });
}

// A record with both index and "VisuData." properties reaches both visitors, index first. Each
// wrapper lives only for its visitor call.
void VisitRecord(const TComponentRecord& rec, const TIndexTeleVisitor& index, const TDispatchVisitor& channel) {
  if (index && (HasPropertyStarting(rec, "EinIndex.") || HasPropertyStarting(rec, "AusIndex."))) {
    TRecordIndexControl control(rec);
    index(control);
  }
  if (channel && HasPropertyStarting(rec, "VisuData.")) {
    TRecordChannel control(rec);
    channel(control);
  }
  for (const TComponentRecord& child : rec.Children) VisitRecord(child, index, channel);
}

// Pre-order: the record is edited before its children, and the changes of the whole subtree are
// summed.
int EditRecordTree(TComponentRecord& rec, const std::function<int(TComponentRecord&)>& edit) {
  int changed = edit(rec);
  for (auto& child : rec.Children) changed += EditRecordTree(child, edit);
  return changed;
}

[[noreturn]] void BadResource() { throw EReadError(Ansi("Ungültiges Stream-Format")); }

}  // namespace

// A new page has the page class name but an empty component name.
TVisuPage::TVisuPage() { fRecord.ClassName = kClassName; }
TVisuPage::TVisuPage(TComponentRecord record) : fRecord(std::move(record)) {}
TVisuPage::~TVisuPage() = default;

// A missing or non-text DisplayName both give "".
std::string TVisuPage::DisplayName() const {
  const TPropertyRecord* p = fRecord.FindProperty("DisplayName");
  if (p == nullptr) return {};
  try {
    return p->Value.AsString();
  } catch (const EReadError&) {
    return {};
  }
}

TComponentRecord TVisuPage::MakeRecord() const { return fRecord; }

void TVisuPage::SetRecord(TComponentRecord record) { fRecord = std::move(record); }

int TVisuPage::EditControlRecords(const TRecordEdit& edit) {
  // The page's own properties are not bindings; its controls are its children.
  int changed = 0;
  for (auto& child : fRecord.Children) changed += EditRecordTree(child, edit);
  return changed;
}

// Index infos, summary channels and the controls inside frames move as well: left at the old module
// byte they would watch and drive a module that is no longer there, or another one.
int TVisuPage::ChangeModuleAddress(int32_t steuermodul, int32_t oldModul, int32_t newModul,
                                   const std::string& modulKennung) {
  // Equal addresses change nothing and count 0 bindings.
  if (oldModul == newModul) return 0;
  // The Modul property moves even when there is no hint text to renumber; answering false keeps
  // every collection item.
  const auto move = [&](std::vector<TPropertyRecord>& props, const std::string& prefix) {
    SetProperty(props, prefix + "Modul", TFilerValue::Integer(newModul));
    TPropertyRecord* hint = FindProperty(props, HintOf(prefix));
    if (hint == nullptr || modulKennung.empty()) return false;
    try {
      // The name carries the module byte modulo 32, so bytes 35 and 2 are written as "03" and
      // "02".
      hint->Value =
          TFilerValue::String(RenumberBindingName(hint->Value.AsString(), modulKennung, oldModul % 32, newModul % 32));
    } catch (const EReadError&) {
      // Not a text: nothing names the binding.
    }
    return false;
  };
  return EditControlRecords([&](TComponentRecord& rec) {
    return EditBindings(rec.Properties, steuermodul, oldModul, move, nullptr);
  });
}

int TVisuPage::ModuleDeleted(int32_t steuermodul, int32_t modul) {
  const auto unbind = [&](std::vector<TPropertyRecord>& props, const std::string& prefix) {
    // An empty prefix is a binding inside a collection item; true makes EditBindings remove that
    // item.
    if (prefix.empty()) return true;  // a summary control's channel goes
    // Emptied rather than left out: a live control reads back only what the record holds.
    SetProperty(props, HintOf(prefix), TFilerValue::String(""));
    // A telegram keeps its control module and module; only its type stops it sending.
    if (prefix == "Telegram.") {
      SetProperty(props, prefix + "TeleType", TFilerValue::Ident(EnumName(TTeleType::vtNone)));
      return false;
    }
    SetProperty(props, prefix + "Steuermodul", TFilerValue::Integer(-1));
    // Only an index info has a "Command" property; a plain channel binding keeps its Modul.
    if (FindProperty(props, prefix + "Command") != nullptr) {  // an index info
      SetProperty(props, prefix + "Modul", TFilerValue::Integer(-1));
      SetProperty(props, prefix + "Command", TFilerValue::Integer(-1));
      SetProperty(props, prefix + "CommandName", TFilerValue::String(""));
    }
    return false;
  };
  return EditControlRecords(
      [&](TComponentRecord& rec) { return EditBindings(rec.Properties, steuermodul, modul, unbind, nullptr); });
}

int TVisuPage::CountModuleControls(int32_t steuermodul, int32_t modul) {
  int controls = 0;
  const auto keep = [](std::vector<TPropertyRecord>&, const std::string&) { return false; };
  EditControlRecords([&](TComponentRecord& rec) {
    // The lambda returns 0, so EditControlRecords' sum is unused. Each record with any match
    // counts once, and nested controls count as their own records.
    std::vector<TPropertyRecord> copy = rec.Properties;  // counted on a copy: nothing changes
    if (EditBindings(copy, steuermodul, modul, keep, nullptr) > 0) ++controls;
    return 0;
  });
  return controls;
}

int TVisuPage::ChannelRenamed(int32_t steuermodul, int32_t modul, int32_t kanal, const std::string& newName) {
  int changed = 0;
  const auto rename = [&](std::vector<TPropertyRecord>& props, const std::string& prefix) {
    const TPropertyRecord* k = FindProperty(props, prefix + "Kanal");
    // Only bindings to this channel number are touched; a new name equal to the old one changes
    // nothing.
    if (k == nullptr || !k->Value.IsInteger() || k->Value.AsInt64() != kanal) return false;
    TPropertyRecord* hint = FindProperty(props, HintOf(prefix));
    if (hint == nullptr) return false;
    try {
      const std::string before = hint->Value.AsString();
      const std::string after = RenamedBindingName(before, newName);
      if (after != before) {
        hint->Value = TFilerValue::String(after);
        ++changed;
      }
    } catch (const EReadError&) {
      // Not a text: nothing names the binding.
    }
    return false;
  };
  EditControlRecords([&](TComponentRecord& rec) {
    const int before = changed;
    EditBindings(rec.Properties, steuermodul, modul, rename, nullptr);
    // Returns this record's share of changed, so the sum EditControlRecords forms matches the
    // count.
    return changed - before;
  });
  return changed;
}

void TVisuPage::VisitLinkControls(const TIndexTeleVisitor& index, const TDispatchVisitor& channel) const {
  // MakeRecord is virtual, so a visual page's visitors see a record built from its controls.
  const TComponentRecord rec = MakeRecord();
  for (const TComponentRecord& child : rec.Children) VisitRecord(child, index, channel);
}

std::string RenumberBindingName(const std::string& name, const std::string& modulKennung, int32_t oldAddress,
                                int32_t newAddress) {
  // Pads to two digits: 3 gives "03", while 12 and 123 stay as they are.
  const auto twoDigits = [](int32_t v) {
    std::string t = std::to_string(v);
    return t.size() < 2 ? "0" + t : t;
  };
  // Both finds give npos when there is no line break, and so does their minimum.
  const size_t lineEnd = std::min(name.find('\r'), name.find('\n'));
  const std::string from = "." + modulKennung + "." + twoDigits(oldAddress) + ".";
  const size_t at = name.find(from);
  // Only a match starting in the first line is replaced, and only the first one. Example:
  // "STM.00.OUT.00.03\r\nLamp", code "OUT", 0 to 5 finds ".OUT.00." at 6 and gives
  // "STM.00.OUT.05.03\r\nLamp".
  if (modulKennung.empty() || at == std::string::npos || (lineEnd != std::string::npos && at > lineEnd)) return name;
  std::string result = name;
  result.replace(at, from.size(), "." + modulKennung + "." + twoDigits(newAddress) + ".");
  return result;
}

std::vector<uint8_t> TVisuPage::ResourceBytes(const TComponentRecord& root, std::string_view name) {
  TMemoryStream body;
  {
    TWriter writer(body);
    root.WriteRoot(writer);
  }
  std::vector<uint8_t> out{0xFF, 10, 0};
  // Only ASCII letters are upper-cased, and at most 63 characters are kept: "TVisuDesignFrame"
  // becomes "TVISUDESIGNFRAME".
  for (char c : name.substr(0, 63)) {
    out.push_back(static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
  }
  out.push_back(0);
  out.push_back(0x30);
  out.push_back(0x10);
  const uint32_t size = static_cast<uint32_t>(body.Bytes().size());
  // Low byte first: a length of 300 is written as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(size >> (8 * i)));
  out.insert(out.end(), body.Bytes().begin(), body.Bytes().end());
  return out;
}

TComponentRecord TVisuPage::RecordFromResource(const std::vector<uint8_t>& bytes, std::string* failure) {
  TComponentRecord rec;
  try {
    if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 10 || bytes[2] != 0) BadResource();
    size_t at = 3;
    while (at < bytes.size() && bytes[at] != 0) ++at;
    at += 1 + 2;  // the zero byte and the flags
    if (at + 4 > bytes.size()) BadResource();
    const uint32_t size = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                          uint32_t(bytes[at + 3]) << 24;
    at += 4;
    // A resource cut short is read as far as it goes, so that what it holds can be kept.
    const bool cutShort = size > bytes.size() - at;
    const size_t end = cutShort ? bytes.size() : at + size;
    TMemoryStream body(std::vector<uint8_t>(bytes.begin() + long(at), bytes.begin() + long(end)));
    TReader reader(body);
    rec.ReadRoot(reader);
    if (cutShort) BadResource();
  } catch (const EZYNError& e) {
    // Without failure the error propagates; with it, rec holds whatever ReadRoot filled in before
    // the error.
    if (!failure) throw;
    *failure = e.what();
  }
  return rec;
}

void TVisuPage::SaveToFile(const std::string& fileName) const {
  // The resource is named after the page class, not the page.
  const std::vector<uint8_t> bytes = ResourceBytes(MakeRecord(), kClassName);
  WriteFileAtomic(fileName, bytes.data(), bytes.size());
}

// No failure pointer is given, so a damaged file throws and the page keeps its old record.
void TVisuPage::LoadFromFile(const std::string& fileName) { SetRecord(RecordFromResource(ReadFileBytes(fileName))); }

// "\r\n", a lone "\r" or a lone "\n" ends the first line: "STM.00.OUT.05.03\r\nLamp" with "Pump"
// gives "STM.00.OUT.05.03\r\nPump".
std::string RenamedBindingName(const std::string& name, const std::string& newName) {
  size_t lineEnd = name.find_first_of("\r\n");
  if (lineEnd == std::string::npos) return name;
  if (name[lineEnd] == '\r' && lineEnd + 1 < name.size() && name[lineEnd + 1] == '\n') ++lineEnd;
  return name.substr(0, lineEnd + 1) + newName;
}

}  // namespace zyn
