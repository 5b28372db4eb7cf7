/*
 * Indexes the channels, flags and clocks of a project by internal name for quick look-ups. The
 * constructor walks the control modules in project order once and fills one hash map per kind,
 * keyed by the upper-cased name. Each entry records the object, its module and control module, and
 * its list position. Put and Get upper-case the name on the way in and out, and Found turns an
 * entry into the typed result and out-parameters. Look-ups by address, control-module name,
 * identifier or command list are passed straight to the project and search it on each call.
 */
#include "project/NameIndex.h"

#include "model/Kanal.h"
#include "model/Merker.h"
#include "model/ModelText.h"
#include "model/Modul.h"
#include "model/Uhr.h"
#include "project/Projekt.h"

namespace zyn {

TNameIndex::TNameIndex(TZYNProjekt& projekt) : fProjekt(projekt) {
  TSteuermodulListe& list = projekt.Steuermodule;
  for (int s = 0; s < list.Count(); ++s) {
    TSteuermodul* stm = list.GetSteuermodul(s);
    for (int m = 0; m < stm->Module.Count(); ++m) {
      TModul* modul = stm->Module.GetModul(m);
      // Channels of the three kinds go to separate maps, so an input and an output may share a
      // name without hiding each other; i is the channel's position in that module's list of its
      // kind.
      const auto put = [&](TMap& map, const TZYNListe& channels) {
        for (int i = 0; i < channels.Count(); ++i) {
          Put(map, channels.KeyAt(i), {static_cast<TKanal*>(channels.ItemAt(i)), modul, stm, i});
        }
      };
      put(fEingaenge, modul->Eingaenge());
      put(fAusgaenge, modul->Ausgaenge());
      put(fRueckmeldungen, modul->Rueckmeldungen());
    }
    // Flags and clocks have no module, so Modul stays nullptr; Index is the position in the
    // control module's own list.
    for (int i = 0; i < stm->Merker.Count(); ++i)
      Put(fMerker, stm->Merker.KeyAt(i), {stm->Merker.GetMerker(i), nullptr, stm, i});
    for (int i = 0; i < stm->Uhren.Count(); ++i)
      Put(fUhren, stm->Uhren.KeyAt(i), {stm->Uhren.GetUhr(i), nullptr, stm, i});
  }
}

void TNameIndex::Put(TMap& map, const std::string& name, const TPlace& place) {
  // emplace never replaces a key: with "Licht" in control module 0 and "LICHT" in control module
  // 2, the key "LICHT" keeps the entry of control module 0.
  map.emplace(UpperCase(name), place);  // the first in project order stays
}

const TNameIndex::TPlace* TNameIndex::Get(const TMap& map, const std::string& name) {
  const auto it = map.find(UpperCase(name));
  return it == map.end() ? nullptr : &it->second;
}

// Each out-parameter may be null to skip it; when nothing is found, every given one is set to
// nullptr. The cast relies on each map holding only objects of its own kind.
template <class T>
T* TNameIndex::Found(const TPlace* place, TSteuermodul** stm, TModul** modul) {
  if (stm) *stm = place ? place->Stm : nullptr;
  if (modul) *modul = place ? place->Modul : nullptr;
  return place ? static_cast<T*>(place->Object) : nullptr;
}

TEingang* TNameIndex::FindEingang(const std::string& name, TSteuermodul** stm, TModul** modul) const {
  return Found<TEingang>(Get(fEingaenge, name), stm, modul);
}

TAusgang* TNameIndex::FindAusgang(const std::string& name, TSteuermodul** stm, TModul** modul) const {
  return Found<TAusgang>(Get(fAusgaenge, name), stm, modul);
}

TRueckmeldung* TNameIndex::FindRueckmeldung(const std::string& name, TSteuermodul** stm, TModul** modul) const {
  return Found<TRueckmeldung>(Get(fRueckmeldungen, name), stm, modul);
}

TUhr* TNameIndex::FindUhr(const std::string& name, TSteuermodul** stm, int* index) const {
  const TPlace* place = Get(fUhren, name);
  // A clock that is not found answers index -1.
  if (index) *index = place ? place->Index : -1;
  return Found<TUhr>(place, stm, nullptr);
}

TMerker* TNameIndex::FindMerker(const std::string& name, TSteuermodul** stm) const {
  return Found<TMerker>(Get(fMerker, name), stm, nullptr);
}

int TNameIndex::StmNummerByName(const std::string& stmName) const { return fProjekt.StmNummerByName(stmName); }

TModul* TNameIndex::FindModulInStm(const std::string& stmName, const std::string& modulName) const {
  return fProjekt.FindModulInStm(stmName, modulName);
}

TAusgang* TNameIndex::FindAusgangInStm(const std::string& stmName, const std::string& kanalName) const {
  return fProjekt.FindAusgangInStm(stmName, kanalName);
}

TModul* TNameIndex::FindModul(const std::string& modulName) const { return fProjekt.FindModul(modulName, nullptr); }

TGruppe* TNameIndex::FindGruppeByAddress(int stmNummer, int number) const {
  return fProjekt.FindGruppeByAddress(stmNummer, number);
}

TMerker* TNameIndex::FindMerkerByAddress(int stmNummer, int number) const {
  return fProjekt.FindMerkerByAddress(stmNummer, number);
}

TModul* TNameIndex::FindModulByKennung(int stmNummer, const std::string& kennung, int address) const {
  return fProjekt.FindModulByKennung(stmNummer, kennung, address);
}

bool TNameIndex::FindCommand(const std::string& listName, int command, TCommandTexts& result) const {
  return fProjekt.FindCommand(listName, command, result);
}

bool TNameIndex::HasCommandList(const std::string& listName) const { return fProjekt.HasCommandList(listName); }

}  // namespace zyn
