/*
 * Encodes the conditions of logic links (kinds 1 and 2) as byte pairs ended by 0. It stores each
 * list once in the logic area of the target's image and writes the list's offset back to the link.
 * While encoding, a condition on an input or blind feedback adds generated links to that channel,
 * so the channel keeps its state flag. Outputs a condition queries are marked as used in the
 * image. The CompileCombinations overloads walk modules, flags and clocks down to each channel's
 * links.
 */
#include "compiler/ZYNCompiler.h"

#include "compiler/CompileContext.h"
#include "compiler/CompileError.h"
#include "model/ModelText.h"
#include "model/Modul.h"
#include "model/ModulListe.h"
#include "model/ObjektListen.h"
#include "model/Verbindung.h"
#include "model/base/Cp1252.h"
#include "project/Projekt.h"

#include <memory>
#include <string>

namespace zyn {

namespace {

// One automatic link: the source event's function number and text, and the target's text and
// function number. Both texts are translated when the link is built.
struct TAutoLink {
  int SourceFunction;
  const char* SourceText;
  const char* TargetText;
  int TargetFunction;
};

// The input flag is set on function 2 and cleared on functions 3 and 5.
const TAutoLink kInputFlagLinks[] = {
    {2, "Ein > 0 Sekunden", "Eingangsmerker setzen", 0},
    {3, "Aus < 1 Sekunden", "Eingangsmerker löschen", 1},
    {5, "Aus > 1 Sekunden", "Eingangsmerker löschen", 1},
};

// AddBlindLinks takes entries 0 to 3 for feedback addresses below 4, and entries 4 to 6 from
// address 4 upwards.
const TAutoLink kBlindLinks[] = {
    {2, "Heben eingeschaltet", "Kanalmerker setzen", 0},
    {3, "Senken eingeschaltet", "Kanalmerker setzen", 0},
    {4, "Heben ausgeschaltet", "Kanalmerker löschen", 1},
    {5, "Senken ausgeschaltet", "Kanalmerker löschen", 1},
    {6, "Zeitmessung Statusflag EIN", "Kanalmerker setzen", 0},
    {7, "Zeitmessung abgebrochen", "Kanalmerker löschen", 1},
    {8, "Zeitmessung Statusflag AUS", "Kanalmerker löschen", 1},
};

// Builds a generated kind-0 link from the channel's event to its own flag target on the same
// module and control module. The target object type is the module's class + 8 and uses the output
// shift. Returns 1 when the link is added and 0 when an equal link is already there. Repeated
// queries of the same channel therefore add nothing new.
int AddAutoLink(TKanal& channel, const TModul& modul, int stm, const TAutoLink& entry) {
  auto link = std::make_unique<TVerbindung>(true);
  link->SetGenerated(true);
  link->SetKind(0);
  TLinkEndpoint s = link->Source();
  s.SetObjType(modul.BasisKlasse);
  s.SetStmNummer(stm);
  s.SetModulKennung(modul.ModulKennung);
  s.SetModulAdresse(modul.Adresse());
  s.SetKanalNummer(channel.Adresse());
  s.SetShift(modul.EinShift);
  s.SetFunctionNumber(entry.SourceFunction);
  s.SetFunctionText(ModelTranslate(entry.SourceText));
  TLinkEndpoint t = link->Target();
  t.SetObjType(modul.BasisKlasse + 8);
  t.SetStmNummer(stm);
  t.SetModulKennung(modul.ModulKennung);
  t.SetModulAdresse(modul.Adresse());
  t.SetKanalNummer(channel.Adresse());
  t.SetShift(modul.AusShift);
  t.SetFunctionNumber(entry.TargetFunction);
  t.SetFunctionText(ModelTranslate(entry.TargetText));
  if (channel.Verbindungen().FindDuplicate(link.get()) >= 0) return 0;
  channel.Verbindungen().Add(std::move(link));
  return 1;
}

// A snapshot of the link pointers. CompileCombination can add generated links to any queried
// channel, including this one, and those are not visited in this pass.
std::vector<TVerbindung*> LinksOf(TKanal& channel) {
  std::vector<TVerbindung*> links;
  for (int i = 0; i < channel.Verbindungen().Count(); ++i) links.push_back(channel.Verbindungen().GetVerbindung(i));
  return links;
}

}  // namespace

int TZYNCompiler::AddInputFlagLinks(TEingang& input, const TModul& modul, int stm) {
  int added = 0;
  for (const TAutoLink& entry : kInputFlagLinks) added += AddAutoLink(input, modul, stm, entry);
  return added;
}

int TZYNCompiler::AddBlindLinks(TRueckmeldung& feedback, const TModul& modul, int stm) {
  int added = 0;
  // For example, address 5 adds entries 4, 5 and 6 (functions 6, 7 and 8), and address 2 adds
  // entries 0 to 3.
  const size_t first = feedback.Adresse() >= 4 ? 4 : 0;
  const size_t last = feedback.Adresse() >= 4 ? 7 : 4;
  for (size_t i = first; i < last; ++i) added += AddAutoLink(feedback, modul, stm, kBlindLinks[i]);
  return added;
}

// Tries every start from 0 up to the current length where the code still fits inside Limit, and
// returns the first start whose bytes match. Otherwise it appends at the old length. Because every
// list ends in 0, a match can be an existing list or its tail. For example, code 07 33 00 found at
// offset 2 in 05 12 07 33 00 returns 2.
size_t TZYNCompiler::AddCombinationCode(TTelegrammBuffer& area, const std::vector<uint8_t>& code) {
  const size_t length = area.Length();
  const size_t capacity = area.Limit();
  for (size_t s = 0; s <= length && s + code.size() <= capacity; ++s) {
    bool same = true;
    for (size_t k = 0; k < code.size() && same; ++k) same = area.At(s + k) == code[k];
    if (same) return s;
  }
  area.AppendBytes(code);
  return length;
}

// Types up to 16 put the module address in the high nibble and the channel in the low one: address
// 3, channel 2 gives 0x32. Higher types use address × 8 plus channel & 7: address 3, channel 2
// gives 0x1A.
uint8_t TZYNCompiler::ChannelCondition(const uint8_t* entry, std::vector<TUsedOutput>& used) {
  const TLogicEntry e(const_cast<uint8_t*>(entry));
  const int type = e.LogicType();
  const std::string name = e.LogicChannelName();
  const TNameIndex& p = fContext.Names;
  if (type <= 16) {
    TSteuermodul* stm = nullptr;
    TModul* modul = nullptr;
    TEingang* input = p.FindEingang(name, &stm, &modul);
    TRueckmeldung* feedback = nullptr;
    // When no input has the name, it is looked up as an output, and the module's feedback at the
    // same address is taken.
    if (input == nullptr && modul == nullptr) {
      TAusgang* output = p.FindAusgang(name, &stm, &modul);
      if (output != nullptr && modul != nullptr) feedback = modul->FindRueckmeldung(output->Adresse());
    }
    if (modul != nullptr && stm != nullptr) {
      // JRM modules with such a feedback get blind links, and otherwise an input gets input-flag
      // links. How many links were added does not change the returned byte.
      if (SameText(modul->ModulKlasse, "JRM") && feedback != nullptr) {
        AddBlindLinks(*feedback, *modul, stm->Adresse());
      } else if (input != nullptr) {
        AddInputFlagLinks(*input, *modul, stm->Adresse());
      }
    }
    return static_cast<uint8_t>((e.ModulAdresse() << 4) | e.KanalNummer());
  }
  TModul* modul = nullptr;
  TAusgang* output = p.FindAusgang(name, nullptr, &modul);
  // Collected so CompileCombination can mark the output in the target image, not in the image that
  // holds the source.
  if (output != nullptr && modul != nullptr) used.push_back({modul->BasisKlasse, modul->Adresse(), output->Adresse()});
  return static_cast<uint8_t>((e.ModulAdresse() << 3) | (e.KanalNummer() & 7));
}

uint8_t TZYNCompiler::ClockCondition(TVerbindung& link, const uint8_t* entry) {
  const TLogicEntry e(const_cast<uint8_t*>(entry));
  const std::string name = e.LogicChannelName();
  // An empty name keeps the stored channel number. Otherwise the clock's index found by name is
  // used, and a clock that is gone is an error.
  if (name.empty()) return e.KanalNummer();
  TSteuermodul* stm = nullptr;
  int index = -1;
  TUhr* clock = fContext.Names.FindUhr(name, &stm, &index);
  if (clock == nullptr || stm == nullptr) {
    throw ECompileError(Ansi("Die Verbindung \"") + LinkText(link) +
                        Ansi("\" fragt eine Schaltuhr ab, die im Projekt nicht mehr vorhanden ist."));
  }
  return static_cast<uint8_t>(index);
}

void TZYNCompiler::CompileCombination(TVerbindung& link) {
  // Only kinds 1 and 2 carry a combination. Report is called only for these.
  if (link.Kind() != 1 && link.Kind() != 2) return;
  fContext.Report(1, &link);
  // The image holds the conditions in their sorted order; the project keeps the order the user
  // entered them in (the documentation prints the first after "WENN", the others after the
  // combining word), so a copy is sorted.
  TVerbindung sorted(link.IsGenerated());
  sorted.CopyRecordFrom(link);
  sorted.SortLogic();
  std::vector<uint8_t> code;
  std::vector<TUsedOutput> used;
  for (int i = 0; i < kLogicEntryCount; ++i) {
    const TLogicEntry e = sorted.Logic(i);
    if (Trim(e.LogicCode()).empty()) continue;
    const int type = e.LogicType();
    uint8_t second = 0;
    if (type >= 1 && type <= 24) {
      second = ChannelCondition(e.Bytes(), used);
    } else if (type == kObjMerker) {
      second = e.KanalNummer();
    } else if (type == kObjUhr) {
      second = ClockCondition(link, e.Bytes());
    } else {
      continue;
    }
    // A condition with state 0 gets bit 7, and OR links flip that bit. For example, type 5 with
    // state 0 gives 0x85 in an AND link and 0x05 in an OR link.
    const uint8_t off = e.LogicState() == 0 ? 0x80 : 0;
    const uint8_t state = link.LogicOr() ? static_cast<uint8_t>(off ^ 0x80) : off;
    code.push_back(static_cast<uint8_t>(type | state));
    code.push_back(second);
  }
  // The closing 0 is part of the searched code, so a match always ends where a stored list ends.
  code.push_back(0);
  // The combination lies in the image that evaluates it: the one of the link's target.
  TBinData& image = fContext.ImageFor(link.Target().StmNummer(), link);
  for (const TUsedOutput& o : used) image.PorArea.SetOutputUsed(o.BasisKlasse, o.Adresse, o.Kanal);
  // The address is the list's offset within the image's logic area, cut to 16 bits.
  link.SetCombinationAddress(static_cast<uint16_t>(AddCombinationCode(image.LogicArea, code)));
}

void TZYNCompiler::CompileCombinations(TKanal& channel) {
  for (TVerbindung* link : LinksOf(channel)) CompileCombination(*link);
}

void TZYNCompiler::CompileCombinations(TModul& modul) {
  // Lists without any links are skipped as a whole.
  if (modul.Eingaenge().VerbindungsCount() > 0) {
    for (int i = 0; i < modul.Eingaenge().Count(); ++i) CompileCombinations(*modul.Eingaenge().GetEingang(i));
  }
  if (modul.Rueckmeldungen().VerbindungsCount() > 0) {
    for (int i = 0; i < modul.Rueckmeldungen().Count(); ++i) {
      CompileCombinations(*modul.Rueckmeldungen().GetRueckmeldung(i));
    }
  }
}

void TZYNCompiler::CompileCombinations(TModulListe& module) {
  for (int i = 0; i < module.Count(); ++i) CompileCombinations(*module.GetModul(i));
}

void TZYNCompiler::CompileCombinations(TMerkerListe& flags) {
  for (int i = 0; i < flags.Count(); ++i) CompileCombinations(*flags.GetMerker(i));
}

void TZYNCompiler::CompileCombinations(TUhrenListe& clocks) {
  for (int i = 0; i < clocks.Count(); ++i) CompileCombinations(*clocks.GetUhr(i));
}

}  // namespace zyn
