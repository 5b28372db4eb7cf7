/*
 * Owns the bus modules of one control module as an ordered list of entries, each pairing a lookup
 * key with its module. Beside it sits a 256-byte occupancy map, one byte per base class 0..7 times
 * address 0..31, and a count of modules per base class. Add and Remove keep map and counters in
 * step through Take and Release, while ChangeAddress and AllocAddress touch only the map.
 * MergeFrom brings an edited copy back into the live list and keeps the live modules whose keys
 * match. The link maintenance calls fan out to each module's inputs and feedback channels.
 */
#include "model/ModulListe.h"

#include "model/ModelText.h"
#include "model/base/Filer.h"

namespace zyn {

// Each module is moved out before its entry is popped, so the entry is already gone from the list
// when the module is freed at the end of the loop body; modules go from last to first.
TModulListe::~TModulListe() {
  while (!fEntries.empty()) {
    std::unique_ptr<TModul> modul = std::move(fEntries.back().modul);
    fEntries.pop_back();
  }
}

// Class 2, address 5 gives 2*32+5 = 69; anything outside 0..7 or 0..31 gives -1, and the callers
// then leave the map alone.
int TModulListe::MapIndex(int baseClass, int address) {
  if (baseClass < 0 || baseClass > 7 || address < 0 || address > 31) return -1;
  return baseClass * 32 + address;
}

void TModulListe::Take(const TModul& modul) {
  const int index = MapIndex(modul.BasisKlasse, modul.Adresse());
  if (index >= 0) fMap[static_cast<size_t>(index)] = 1;
  // The counter follows the base class even when the address was out of range and no map byte was
  // marked.
  if (modul.BasisKlasse >= 0 && modul.BasisKlasse < 8) ++fCounters[static_cast<size_t>(modul.BasisKlasse)];
}

void TModulListe::Release(const TModul& modul) {
  const int index = MapIndex(modul.BasisKlasse, modul.Adresse());
  if (index >= 0) fMap[static_cast<size_t>(index)] = 0;
  if (modul.BasisKlasse >= 0 && modul.BasisKlasse < 8) --fCounters[static_cast<size_t>(modul.BasisKlasse)];
}

TModul* TModulListe::GetModul(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return fEntries[static_cast<size_t>(index)].modul.get();
}

// Searches the stored keys. These hold the internal name from the time of Add or of the last
// RefreshKeys, so a module renamed since then is found under its new name only after RefreshKeys.
int TModulListe::IndexOfName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i) {
    if (SameText(KeyAt(i), name)) return i;
  }
  return -1;
}

TModul* TModulListe::FindByInternalName(const std::string& name) const {
  for (const auto& entry : fEntries) {
    if (entry.modul->InternalName() == name) return entry.modul.get();
  }
  return nullptr;
}

int TModulListe::IndexOfModul(const TModul* modul) const {
  for (size_t i = 0; i < fEntries.size(); ++i) {
    if (fEntries[i].modul.get() == modul) return static_cast<int>(i);
  }
  return -1;
}

int32_t TModulListe::ClassCount(int baseClass) const {
  if (baseClass < 0 || baseClass > 7) return 0;
  return fCounters[static_cast<size_t>(baseClass)];
}

TModul* TModulListe::Add(std::unique_ptr<TModul> modul) {
  modul->SetSteuermodul(Steuermodul);
  Take(*modul);
  // The key is taken before the module is moved into the entry. Take has already marked its
  // address and counted its class.
  std::string key = modul->InternalName();
  fEntries.push_back(Entry{std::move(key), std::move(modul)});
  return fEntries.back().modul.get();
}

// Moves the mark from the old address to the new one within the same base class, and the class
// counters stay as they are. The module's address is set last because the old mark is found
// through its current address.
void TModulListe::ChangeAddress(TModul* modul, int32_t newAddress) {
  const int oldIndex = MapIndex(modul->BasisKlasse, modul->Adresse());
  if (oldIndex >= 0) fMap[static_cast<size_t>(oldIndex)] = 0;
  const int newIndex = MapIndex(modul->BasisKlasse, newAddress);
  if (newIndex >= 0) fMap[static_cast<size_t>(newIndex)] = 1;
  modul->SetAdresse(newAddress);
}

int32_t TModulListe::AllocAddress(int baseClass) {
  if (baseClass < 0 || baseClass > 7) return -1;
  for (int address = 0; address < 32; ++address) {
    // The byte is marked at once, so two calls in a row on an empty class return 0 and then 1.
    uint8_t& byte = fMap[static_cast<size_t>(baseClass * 32 + address)];
    if (byte == 0) {
      byte = 1;
      return address;
    }
  }
  return -1;
}

void TModulListe::Remove(TModul* modul) {
  // A module not in the list is neither released nor deleted.
  const int index = IndexOfModul(modul);
  if (index < 0) return;
  Release(*modul);
  // The module is freed while its entry still names it: the reactions to its deletion (links,
  // group members) look it up by its internal name. Then the entry goes.
  delete modul;
  for (size_t i = 0; i < fEntries.size(); ++i) {
    if (fEntries[i].modul.get() != modul) continue;
    (void)fEntries[i].modul.release();  // already freed above
    fEntries.erase(fEntries.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
}

void TModulListe::Clear() {
  // Goes through Remove from the last entry down, so every module gives back its map byte and
  // counter, and the indices still to visit stay valid.
  for (int i = Count() - 1; i >= 0; --i) Remove(GetModul(i));
}

// The source's map is taken first. The entries are then added after any already present, and each
// Add marks its module's address again.
void TModulListe::CopyFrom(const TModulListe& source) {
  fMap = source.fMap;
  for (const auto& entry : source.fEntries) {
    auto modul = std::make_unique<TModul>();
    modul->CopyFrom(*entry.modul);
    Add(std::move(modul));
  }
}

void TModulListe::MoveEntry(int from, int to) {
  Entry entry = std::move(fEntries[static_cast<size_t>(from)]);
  fEntries.erase(fEntries.begin() + from);
  fEntries.insert(fEntries.begin() + to, std::move(entry));
}

void TModulListe::MergeFrom(const TModulListe& copy, TCustomObserver* observer) {
  const std::array<uint8_t, 256> copyMap = copy.fMap;
  for (auto& entry : fEntries) entry.modul->SetSteuermodul(Steuermodul);
  // Runs backwards so that removing entry i does not shift the entries still to be checked. A live
  // module whose key is not in the copy (compared without case) is removed together with its map
  // byte and counter.
  for (int i = Count() - 1; i >= 0; --i) {
    if (copy.IndexOfName(KeyAt(i)) < 0) Remove(GetModul(i));
  }
  // The observers learn of all new addresses together, once every module carries its own; the
  // new modules are announced after that (deletions, names, addresses, then registrations).
  std::vector<TModul*> added;
  {
    TObserverBatch batch;
    batch.Hold(observer);
    for (const auto& entry : fEntries) batch.HoldAll(entry.modul->Observers());
    for (const auto& entry : copy.fEntries) {
      const int index = IndexOfName(entry.modul->InternalName());
      // A name unknown to the live list gets a fresh module copied from the copy's. A known name
      // is updated in place, so pointers to that module stay valid.
      if (index < 0) {
        auto modul = std::make_unique<TModul>();
        modul->CopyFrom(*entry.modul);
        added.push_back(modul.get());
        Add(std::move(modul));
      } else {
        TModul* live = GetModul(index);
        const int oldClass = live->BasisKlasse;
        live->UpdateFrom(*entry.modul);
        live->SetSteuermodul(Steuermodul);
        // UpdateFrom may change the base class, and the counters move with it: a change from class
        // 0 to 5 takes one from counter 0 and adds one to counter 5. The map is not touched here.
        if (oldClass != live->BasisKlasse) {
          if (oldClass >= 0 && oldClass < 8) --fCounters[static_cast<size_t>(oldClass)];
          if (live->BasisKlasse >= 0 && live->BasisKlasse < 8) ++fCounters[static_cast<size_t>(live->BasisKlasse)];
        }
      }
    }
  }
  // Only the newly added modules are attached here, after the batch has ended.
  if (observer != nullptr)
    for (TModul* modul : added) modul->AttachObserver(observer);
  // Puts the live entries into the copy's order by moving each copy key in turn to its position.
  // Live [B, A] against copy [A, B] moves A from 1 to 0 and then finds B already at 1.
  for (int i = 0; i < copy.Count(); ++i) {
    const int from = IndexOfName(copy.KeyAt(i));
    if (from >= 0 && from != i) MoveEntry(from, i);
  }
  // After the merge the map is the copy's map.
  fMap = copyMap;
}

void TModulListe::MoveByName(const std::string& name, const std::string& otherName) {
  const int from = IndexOfName(name);
  const int to = IndexOfName(otherName);
  // The entry named first takes the position of the second, and those in between shift by one.
  // Unknown names or equal positions change nothing.
  if (from >= 0 && to >= 0 && from != to) MoveEntry(from, to);
}

// Returns the first module with this identifier and address; the identifier is compared exactly.
TModul* TModulListe::FindModul(const std::string& kennung, int32_t address) const {
  for (const auto& entry : fEntries) {
    if (entry.modul->ModulKennung == kennung && entry.modul->Adresse() == address) return entry.modul.get();
  }
  return nullptr;
}

// Finds the owning module first and then the channel in it; nullptr when no module has an input of
// that name.
TEingang* TModulListe::FindEingang(const std::string& name) const {
  TModul* modul = FindModulOfEingang(name);
  return modul ? modul->Eingaenge().FindByInternalName(name) : nullptr;
}

TAusgang* TModulListe::FindAusgang(const std::string& name) const {
  TModul* modul = FindModulOfAusgang(name);
  return modul ? modul->Ausgaenge().FindByInternalName(name) : nullptr;
}

TRueckmeldung* TModulListe::FindRueckmeldung(const std::string& name) const {
  TModul* modul = FindModulOfRueckmeldung(name);
  return modul ? modul->Rueckmeldungen().FindByInternalName(name) : nullptr;
}

TModul* TModulListe::FindModulOfEingang(const std::string& name) const {
  for (const auto& entry : fEntries) {
    if (entry.modul->Eingaenge().IndexOfName(name) >= 0) return entry.modul.get();
  }
  return nullptr;
}

TModul* TModulListe::FindModulOfAusgang(const std::string& name) const {
  for (const auto& entry : fEntries) {
    if (entry.modul->Ausgaenge().IndexOfName(name) >= 0) return entry.modul.get();
  }
  return nullptr;
}

TModul* TModulListe::FindModulOfRueckmeldung(const std::string& name) const {
  for (const auto& entry : fEntries) {
    if (entry.modul->Rueckmeldungen().IndexOfName(name) >= 0) return entry.modul.get();
  }
  return nullptr;
}

int TModulListe::CountOfClass(const std::string& className) const {
  int count = 0;
  for (const auto& entry : fEntries) {
    if (entry.modul->ModulKlasse == className) ++count;
  }
  return count;
}

int TModulListe::AusgangsCount() const {
  int count = 0;
  for (const auto& entry : fEntries) count += entry.modul->Ausgaenge().UsedCount();
  return count;
}

int TModulListe::EingangsCount() const {
  int count = 0;
  for (const auto& entry : fEntries) count += entry.modul->Eingaenge().UsedCount();
  return count;
}

int TModulListe::RMECount() const {
  int count = 0;
  for (const auto& entry : fEntries) count += entry.modul->Rueckmeldungen().UsedCount();
  return count;
}

int TModulListe::VerbindungsCount() const {
  int count = 0;
  for (const auto& entry : fEntries) count += entry.modul->VerbindungsCount();
  return count;
}

int TModulListe::FindLinks(TLinkReport& report, int targetType, int stmNummer, int modulAdresse, int number) const {
  int count = 0;
  for (const auto& entry : fEntries)
    count += entry.modul->FindLinks(report, targetType, stmNummer, modulAdresse, number);
  return count;
}

// Visits inputs and feedback channels only, not outputs, and adds up what f returns for each
// channel.
template <class F>
int TModulListe::ForEachChannel(F f) const {
  int count = 0;
  for (const auto& entry : fEntries) {
    TModul& modul = *entry.modul;
    for (int i = 0; i < modul.Eingaenge().Count(); ++i) count += f(*modul.Eingaenge().GetItem(i));
    for (int i = 0; i < modul.Rueckmeldungen().Count(); ++i) count += f(*modul.Rueckmeldungen().GetItem(i));
  }
  return count;
}

bool TModulListe::RemoveLink(TVerbindung* link) {
  for (const auto& entry : fEntries) {
    if (entry.modul->RemoveLinkFromChannels(link)) return true;
  }
  return false;
}

bool TModulListe::ContainsLink(const TVerbindung* link) const {
  for (const auto& entry : fEntries) {
    if (entry.modul->Eingaenge().ContainsLink(link) || entry.modul->Rueckmeldungen().ContainsLink(link)) return true;
  }
  return false;
}

int TModulListe::DeleteGeneratedLinks() {
  return ForEachChannel([](TKanal& k) { return k.Verbindungen().DeleteGeneratedLinks(); });
}

int TModulListe::GruppeDeleted(int stm, int group) {
  return ForEachChannel([&](TKanal& k) { return k.Verbindungen().GruppeDeleted(stm, group); });
}

int TModulListe::MerkerDeleted(int stm, int flag) {
  return ForEachChannel([&](TKanal& k) { return k.Verbindungen().MerkerDeleted(stm, flag); });
}

int TModulListe::TextDeleted(int stm, int text) {
  return ForEachChannel([&](TKanal& k) { return k.Verbindungen().TextDeleted(stm, text); });
}

int TModulListe::UhrDeleted(int stm, int clock) {
  return ForEachChannel([&](TKanal& k) { return k.Verbindungen().UhrDeleted(stm, clock); });
}

int TModulListe::ModulDeleted(int stm, int baseClass, int logicType, int address) {
  return ForEachChannel([&](TKanal& k) { return k.Verbindungen().ModulDeleted(stm, baseClass, logicType, address); });
}

void TModulListe::RemapLinks(int stm, int kind, const TRenumberMap& map) {
  ForEachChannel([&](TKanal& k) {
    k.Verbindungen().RemapLinks(stm, kind, map);
    return 0;
  });
}

void TModulListe::RenumberStm(int oldNumber, int newNumber) {
  for (const auto& entry : fEntries) {
    entry.modul->Eingaenge().RenumberStm(oldNumber, newNumber);
    entry.modul->Rueckmeldungen().RenumberStm(oldNumber, newNumber);
  }
}

void TModulListe::RefreshLinkTexts(const IModelLookup& lookup) {
  for (const auto& entry : fEntries) {
    entry.modul->Eingaenge().RefreshLinkTexts(lookup);
    entry.modul->Rueckmeldungen().RefreshLinkTexts(lookup);
  }
}

void TModulListe::ReadData(TReader& reader) {
  // The map is taken as stored. The 32 counter bytes after it are read past, and each Add below
  // marks its module's address again and rebuilds the counters.
  reader.Read(fMap.data(), fMap.size());
  uint8_t counters[32];
  reader.Read(counters, sizeof counters);  // counted again from the modules read
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    auto modul = std::make_unique<TModul>();
    modul->ReadData(reader);
    Add(std::move(modul));
  }
  reader.ReadListEnd();
}

void TModulListe::WriteData(TWriter& writer) const {
  writer.Write(fMap.data(), fMap.size());
  uint8_t counters[32];
  // Each of the 8 counters is stored as 4 bytes, lowest first: a counter of 3 for class 1 gives
  // bytes 4..7 = 3, 0, 0, 0.
  for (size_t i = 0; i < 8; ++i) {
    const auto v = static_cast<uint32_t>(fCounters[i]);
    for (size_t b = 0; b < 4; ++b) counters[i * 4 + b] = static_cast<uint8_t>(v >> (8 * b));
  }
  writer.Write(counters, sizeof counters);
  writer.WriteListBegin();
  for (const auto& entry : fEntries) entry.modul->WriteData(writer);
  writer.WriteListEnd();
}

std::vector<std::string> TModulListe::PartlyReadModules() const {
  std::vector<std::string> lines;
  for (const auto& entry : fEntries) {
    const TModul& modul = *entry.modul;
    // A module with an empty ReadError was read whole and gives no line.
    if (!modul.ReadError().empty())
      lines.push_back("Modul \"" + modul.DisplayName() + "\" nur teilweise gelesen: " + modul.ReadError());
  }
  return lines;
}

}  // namespace zyn
