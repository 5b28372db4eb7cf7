/*
 * Implements a control module: five object lists that point back to it, copying and merging, the
 * compiler's module table, lookups, link upkeep and streaming. Link upkeep hands the lists,
 * through Listen, to shared functions. ReadData reads the header, then the five lists, then the
 * tools, in the same order WriteData writes them. A read error is rethrown with the module's
 * address text and the list's name in front. The list's ReadData keeps a partly read module when
 * its address was valid and not yet taken, then passes the error on.
 */
#include "project/Steuermodul.h"

#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/Filer.h"
#include "model/base/Translator.h"

#include <cstdio>
#include <functional>

namespace zyn {

// Reads the fields in the order WriteData writes them, so changing one of the two means changing
// the other.
void TFrameSaveData::ReadData(TReader& reader) {
  GroupIndex = reader.ReadInteger();
  ItemIndex = reader.ReadInteger();
  FrameName = reader.ReadString();
}

void TFrameSaveData::WriteData(TWriter& writer) const {
  writer.WriteInteger(GroupIndex);
  writer.WriteInteger(ItemIndex);
  writer.WriteString(FrameName);
}

TSteuermodul::TSteuermodul() { SetBackRefs(); }

// The lists are emptied while the control module is still whole: the reactions to each deleted
// object read its control module's address.
TSteuermodul::~TSteuermodul() {
  Module.Clear();
  Merker.Clear();
  Uhren.Clear();
  Texte.Clear();
  Gruppen.Clear();
}

// Each list gets this pointer; the destructor relies on it staying valid while the lists are
// cleared.
void TSteuermodul::SetBackRefs() {
  Module.Steuermodul = this;
  Merker.Steuermodul = this;
  Uhren.Steuermodul = this;
  Texte.Steuermodul = this;
  Gruppen.Steuermodul = this;
}

// Flags count both here and in AusgangsCount. Inputs are module inputs, RME channels, flags and
// clocks.
int TSteuermodul::EingangsCount() const {
  return Module.EingangsCount() + Module.RMECount() + Merker.Count() + Uhren.Count();
}

int TSteuermodul::AusgangsCount() const { return Merker.Count() + Module.AusgangsCount() + Gruppen.Count(); }

TStmListen TSteuermodul::Listen() { return TStmListen{&Module, &Merker, &Uhren, &Texte, &Gruppen}; }

void TSteuermodul::CopyFrom(const TSteuermodul& source) {
  // Tools, Programm and ModuleTable are left as they are in this object.
  TZYNBaseObject::CopyFrom(source);
  Bemerkungen = source.Bemerkungen;
  DCF77 = source.DCF77;
  fAdresse = source.fAdresse;
  Module.CopyFrom(source.Module);
  Merker.CopyFrom(source.Merker);
  Uhren.CopyFrom(source.Uhren);
  Texte.CopyFrom(source.Texte);
  Gruppen.CopyFrom(source.Gruppen);
}

void TSteuermodul::UpdateFrom(const TSteuermodul& source, TCustomObserver* modulObserver,
                              TCustomObserver* merkerObserver, TCustomObserver* uhrenObserver,
                              TCustomObserver* textObserver, TCustomObserver* gruppenObserver) {
  // Unlike CopyFrom, the lists are merged, and each list's observer goes to its MergeFrom. The
  // one-argument overload passes null for all five observers.
  TZYNBaseObject::UpdateFrom(source);
  Bemerkungen = source.Bemerkungen;
  DCF77 = source.DCF77;
  fAdresse = source.fAdresse;
  Module.MergeFrom(source.Module, modulObserver);
  Merker.MergeFrom(source.Merker, merkerObserver);
  Uhren.MergeFrom(source.Uhren, uhrenObserver);
  Texte.MergeFrom(source.Texte, textObserver);
  Gruppen.MergeFrom(source.Gruppen, gruppenObserver);
}

bool TSteuermodul::BuildModuleTable(std::string& message) {
  // Cleared first, so a failure leaves only zeros. For example, three modules with bus keys 5, 9
  // and 12 give 3, 5, 9, 12, then zeros.
  ModuleTable.fill(0);
  message.clear();
  // The array holds one count byte and at most kMaxModuleTable key bytes, so a larger count would
  // write past its end.
  if (Module.Count() > kMaxModuleTable) {
    char text[200];
    std::snprintf(text, sizeof text, "%s enthält %d Module; ein Steuermodul verwaltet höchstens %d Module.",
                  GetAddressText().c_str(), Module.Count(), kMaxModuleTable);
    message = Ansi(text);
    return false;
  }
  ModuleTable[0] = static_cast<uint8_t>(Module.Count());
  for (int i = 0; i < Module.Count(); ++i)
    ModuleTable[static_cast<size_t>(i + 1)] = static_cast<uint8_t>(Module.GetModul(i)->BusKey());
  return true;
}

// Linear search with exact string comparison: the first match wins, and null is returned when
// nothing matches.
TMerker* TSteuermodul::FindMerkerByDisplayName(const std::string& text) const {
  for (int i = 0; i < Merker.Count(); ++i)
    if (Merker.GetMerker(i)->DisplayName() == text) return Merker.GetMerker(i);
  return nullptr;
}

TUhr* TSteuermodul::FindUhrByDisplayName(const std::string& text) const {
  for (int i = 0; i < Uhren.Count(); ++i)
    if (Uhren.GetUhr(i)->DisplayName() == text) return Uhren.GetUhr(i);
  return nullptr;
}

TModul* TSteuermodul::FindModul(const std::string& name) const { return Module.GetModul(Module.IndexOfName(name)); }

// Returns the first module whose bus key equals key, or null.
TModul* TSteuermodul::FindModulByKey(int key) const {
  for (int i = 0; i < Module.Count(); ++i)
    if (Module.GetModul(i)->BusKey() == key) return Module.GetModul(i);
  return nullptr;
}

int TSteuermodul::FindLinks(TLinkReport& report, int kind, int stm, int modulAdresse, int number) {
  return zyn::FindLinks(Listen(), report, kind, stm, modulAdresse, number);
}

std::string TSteuermodul::GetAddressText() const {
  char text[64];
  // The format string is used as a lookup key; an unchanged result means there is no translation.
  const std::string format = TranslateText("STM.%2.2d");
  // The untranslated form pads to two digits: address 2 gives "STM.02". A formatting failure
  // returns an empty string.
  if (std::snprintf(text, sizeof text, "STM.%2.2d", fAdresse) < 0) return {};
  if (format != "STM.%2.2d") {
    // A translated form keeps its own wording; only "%2.2d" is filled in.
    const size_t pos = format.find("%2.2d");
    // A translation without the placeholder is returned as it stands, with no number.
    if (pos == std::string::npos) return format;
    char number[16];
    std::snprintf(number, sizeof number, "%2.2d", fAdresse);
    // 5 is the length of "%2.2d", which is cut out and replaced by the number.
    return format.substr(0, pos) + number + format.substr(pos + 5);
  }
  return text;
}

bool TSteuermodul::ContainsLink(const TVerbindung* link) { return zyn::ContainsLink(Listen(), link); }

void TSteuermodul::RenumberInLinks(const IModelLookup& lookup, int stm, int kind, int logicType, int oldNumber,
                                   int newNumber) {
  zyn::RenumberInLinks(Listen(), lookup, stm, kind, logicType, oldNumber, newNumber);
}

void TSteuermodul::RenumberInLinks(const IModelLookup& lookup, int stm, int kind, const TRenumberMap& map) {
  zyn::RenumberInLinks(Listen(), lookup, stm, kind, map);
}

int TSteuermodul::RemoveModulFromLinks(const IModelLookup& lookup, int stm, int baseClass, int logicType, int address) {
  return zyn::RemoveModulFromLinks(Listen(), lookup, stm, baseClass, logicType, address);
}

void TSteuermodul::RefreshLinkTexts(const IModelLookup& lookup) { zyn::RefreshLinkTexts(Listen(), lookup); }

// Passes the former number together with the current address.
void TSteuermodul::RenumberLinks(int formerNumber) { zyn::RenumberLinks(Listen(), formerNumber, fAdresse); }

void TSteuermodul::ReadData(TReader& reader) {
  TZYNBaseObject::ReadData(reader);
  Bemerkungen = reader.ReadString();
  DCF77 = reader.ReadBoolean();
  fAdresse = reader.ReadInteger();
  // A record is only counted as having its header read when the address is in 0..3.
  // TSteuermodulListe::ReadData relies on this to decide whether a broken record may be kept.
  fHeaderRead = fAdresse >= 0 && fAdresse <= 3;
  // A failure names the control module and the list it happened in.
  auto list = [this](const char* what, const std::function<void()>& read) {
    try {
      read();
    } catch (const EReadError& e) {
      // The message gets a prefix, for example "STM.01, Merker: " followed by the original text.
      throw EReadError(GetAddressText() + ", " + Ansi(what) + ": " + e.what());
    }
  };
  list("Module", [&] { Module.ReadData(reader); });
  list("Merker", [&] { Merker.ReadData(reader); });
  list("Uhren", [&] { Uhren.ReadData(reader); });
  list("Anzeigetexte", [&] { Texte.ReadData(reader); });
  list("Gruppen", [&] { Gruppen.ReadData(reader); });
  // Cleared before the tools are read, so it only reflects this read.
  fDroppedTools.clear();
  list("Tools", [&] {
    ReadToolList(reader, Tools, Ansi("Die Tools von ") + GetAddressText() + Ansi(" sind beschädigt:"), fDroppedTools);
  });
}

void TSteuermodul::WriteData(TWriter& writer) const {
  // The write order must match ReadData exactly: base data, remarks, DCF77, address, the five
  // lists, then the tools.
  TZYNBaseObject::WriteData(writer);
  writer.WriteString(Bemerkungen);
  writer.WriteBoolean(DCF77);
  writer.WriteInteger(fAdresse);
  Module.WriteData(writer);
  Merker.WriteData(writer);
  Uhren.WriteData(writer);
  Texte.WriteData(writer);
  Gruppen.WriteData(writer);
  Tools.WriteData(writer);
}

void ReadToolList(TReader& reader, TZYNFunktionsListe& tools, const std::string& heading,
                  std::vector<std::string>& dropped) {
  // A tool that cannot be read would be lost at the next save: the caller reports it, and the
  // project is read as far as it can be, but never written back over its file unasked.
  std::vector<std::string> messages;
  // complete tells whether the list was read to its end; messages names the defective tools.
  const bool complete = tools.ReadData(reader, &messages);
  // With no messages, dropped is left untouched.
  if (messages.empty()) return;
  if (complete) {
    dropped.push_back(heading);
    dropped.insert(dropped.end(), messages.begin(), messages.end());
    return;
  }
  // The heading comes first, and each message follows on its own line, separated by carriage
  // returns.
  messages.push_back(Ansi("Die Tools konnten nicht vollständig gelesen werden."));
  std::string text = heading;
  for (const std::string& m : messages) text += "\r" + m;
  throw EReadError(text);
}

void TSteuermodulListe::ReadData(TReader& reader) {
  TZYNListe::ReadData(reader);
  ReadListItems(reader, [&] {
    auto item = std::make_unique<TSteuermodul>();
    try {
      item->ReadData(reader);
    } catch (const EReadError&) {
      // The partly read module is kept only when its address is valid and not used yet, so two
      // modules never share an address. The error is rethrown either way.
      if (item->HeaderRead() && !FindByAddress(item->Adresse())) Add(std::move(item));
      throw;
    }
    Add(std::move(item));
  });
}

TSteuermodul* TSteuermodulListe::FindByName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->InternalName() == name) return GetItem(i);
  return nullptr;
}

TModul* TSteuermodulListe::FindModul(const std::string& name, TSteuermodul** steuermodul) const {
  for (int i = 0; i < Count(); ++i) {
    // Control modules are searched in list order, and the first one holding the name wins.
    if (TModul* m = GetItem(i)->FindModul(name)) {
      if (steuermodul) *steuermodul = GetItem(i);
      return m;
    }
  }
  // The out parameter is reset so the caller never sees a stale module.
  if (steuermodul) *steuermodul = nullptr;
  return nullptr;
}

int TSteuermodulListe::FindLinks(TLinkReport& report, int kind, int stm, int modulAdresse, int number) const {
  int total = 0;
  // Every control module adds its hits to the same report, and the counts are summed.
  for (int i = 0; i < Count(); ++i) total += GetItem(i)->FindLinks(report, kind, stm, modulAdresse, number);
  return total;
}

}  // namespace zyn
