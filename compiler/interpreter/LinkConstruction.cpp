// The second phase of a block: for every target object and every source object one generated
// link, with its target, logic entries, source and else target, checked for duplicates and
// logic conflicts and filed in the link list of its source object (or in the given list).

#include "compiler/interpreter/BlockState.h"
#include "compiler/interpreter/ToolExpansion.h"
#include "compiler/toollib/SubFunction.h"
#include "compiler/toollib/Variable.h"
#include "compiler/toollib/ZYNFunction.h"
#include "model/BasisDaten.h"
#include "model/Kanal.h"
#include "model/Merker.h"
#include "model/ModelText.h"
#include "model/Modul.h"
#include "model/Uhr.h"
#include "model/Verbindung.h"
#include "model/VerbindungsListe.h"
#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "project/Projekt.h"

#include <cmath>
#include <memory>

namespace zyn {

namespace {

// Returns the text before the first '#', or the whole text when there is none; "EIN#12" gives
// "EIN", so a target entry's command text loses its appended parameter.
std::string CutBeforeHash(const std::string& text) {
  const size_t hash = text.find('#');
  return hash == std::string::npos ? text : text.substr(0, hash);
}

// Round(Multiplier x Value) of a parameter variable; a multiplier of 0 gives 0 here.
int ScaledValue(const TVariable& v) {
  // The product is formed in long double before rounding, so a fractional multiplier does not lose
  // precision before RoundEven sees it; callers then narrow the int to uint16_t.
  return static_cast<int>(RoundEven(v.Multiplier.Value() * static_cast<long double>(v.Value)));
}

// A channel found again in the project by its internal name, with its module and control module.
struct TFound {
  // Null when the lookup found nothing; Modul and Stm are filled through the lookup's
  // out-parameters and are checked by RequirePlace whenever Channel is set.
  TKanal* Channel = nullptr;
  TModul* Modul = nullptr;
  TSteuermodul* Stm = nullptr;
};

// A found channel must come with both its module and its control module, because
// FillChannelEndpoint and BuildLogic dereference both without further checks.
void RequirePlace(const TFound& f, const std::string& name) {
  if (f.Modul == nullptr || f.Stm == nullptr)
    throw EZYNError(Ansi("Zum Kanal \"") + name + Ansi("\" fehlt das Modul oder das Steuermodul."));
}

// An object with no internal name or of another class than TAusgang gives an empty result without
// a lookup; a name with no match also gives an empty result, which callers treat as "no target"
// rather than as an error.
TFound FindOutput(const TExpandContext& c, const TToolObject& o) {
  TFound f;
  const std::string name = InternalNameOf(o);
  if (name.empty() || ObjectAs<TAusgang>(o) == nullptr) return f;
  f.Channel = c.Names.FindAusgang(name, &f.Stm, &f.Modul);
  if (f.Channel) RequirePlace(f, name);
  return f;
}

// Unlike FindOutput there is no class check: the name is looked up first among inputs and, when
// none matches, among feedback channels, so a feedback channel can stand where an input is
// expected.
TFound FindInput(const TExpandContext& c, const TToolObject& o) {
  TFound f;
  const std::string name = InternalNameOf(o);
  if (name.empty()) return f;
  f.Channel = c.Names.FindEingang(name, &f.Stm, &f.Modul);
  if (!f.Channel) f.Channel = c.Names.FindRueckmeldung(name, &f.Stm, &f.Modul);
  if (f.Channel) RequirePlace(f, name);
  return f;
}

// A non-flag object gives nullptr without touching *stm, so callers start stm at nullptr; a flag
// found without a control module throws.
TMerker* FindFlag(const TExpandContext& c, const TToolObject& o, TSteuermodul** stm) {
  const TMerker* m = ObjectAs<TMerker>(o);
  TMerker* found = m ? c.Names.FindMerker(m->InternalName(), stm) : nullptr;
  if (found && *stm == nullptr) throw EZYNError(Ansi("Zum Merker \"") + m->InternalName() + Ansi("\" fehlt das Steuermodul."));
  return found;
}

// Same contract as FindFlag; the module out-parameter of the clock lookup is not requested.
TUhr* FindClock(const TExpandContext& c, const TToolObject& o, TSteuermodul** stm) {
  const TUhr* u = ObjectAs<TUhr>(o);
  TUhr* found = u ? c.Names.FindUhr(u->InternalName(), stm, nullptr) : nullptr;
  if (found && *stm == nullptr) throw EZYNError(Ansi("Zur Uhr \"") + u->InternalName() + Ansi("\" fehlt das Steuermodul."));
  return found;
}

// The tool of the sub-tool entry at `index`, nullptr when the entry is no sub-tool with a tool.
TZYNFunction* SubTool(const TVariable& v, int index, const TExpandContext& c) {
  // EntryObject throws for an index outside the variable, so an invalid index is an error here,
  // not a nullptr result.
  const TZYNSubFunction* sub = ObjectAs<TZYNSubFunction>(EntryObject(v, index, c));
  return sub ? sub->FunctionPtr() : nullptr;
}

// The priority mask of a blind-motor parameter (level 0..5 gives 1, 3, 7, 15, 31, 63).
uint8_t PriorityMask(uint8_t mode, uint8_t level) {
  // Mode 11 passes the level through unchecked as the mask; otherwise the mask has level+1 low
  // bits set, e.g. level 2 gives (1 << 3) - 1 = 7.
  if (mode == 11) return level;
  if (level > 5) throw EZYNError(Ansi("Ungültige Prioritätsebene ") + std::to_string(level) + Ansi(" im Rolladenparameter."));
  return static_cast<uint8_t>((1 << (level + 1)) - 1);
}

// The number of a command or event in the object's command list; an unknown one is refused
// (stored, it would become a command or event 255 that does something else in the module).
int RequireCommand(const TExpandContext& c, const TKanal& object, const TModul* modul, const std::string& text,
                   bool event) {
  // A negative number means the text is not in the object's command list; any non-negative number
  // is returned as is.
  const int number = FindCommandNumber(c.Basis, object, text);
  if (number >= 0) return number;
  std::string where = Ansi("\"") + object.DisplayName() + Ansi("\"");
  if (modul != nullptr) where += Ansi(" des Moduls \"") + modul->DisplayName() + Ansi("\"");
  throw EZYNError(Ansi(event ? "Das Ereignis \"" : "Der Befehl \"") + text + Ansi("\" ist in der Befehlsliste \"") +
       object.BefehlsListe + Ansi("\" von ") + where + Ansi(" nicht vorhanden."));
}

// The command is checked first, so an unknown command throws before any endpoint field is written;
// the caller picks the shift (output, input or feedback shift of the module) that fits the
// endpoint's role.
void FillChannelEndpoint(TLinkEndpoint e, const TFound& f, const TExpandContext& c, const std::string& text, int shift,
                         bool event) {
  const int number = RequireCommand(c, *f.Channel, f.Modul, text, event);
  e.SetObjType(f.Modul->BasisKlasse);
  e.SetStmNummer(f.Stm->Adresse());
  e.SetModulKennung(f.Modul->ModulKennung);
  e.SetFunctionText(GetCommandDisplayName(c.Basis, *f.Channel, text));
  e.SetModulAdresse(f.Modul->Adresse());
  e.SetKanalNummer(f.Channel->Adresse());
  e.SetShift(shift);
  e.SetFunctionNumber(number);
}

// The output target (or else target) with its parameter. `param` gives a plain value, `blind`
// (a type-9 variable) the blind-motor data.
void FillOutput(TVerbindung& link, bool elseSide, const TFound& f, const TExpandContext& c, const std::string& text,
                const TVariable* param, const TVariable* blind, const TBlockState& s) {
  // The endpoint is filled for every command; the parameter part below applies only when the
  // command has a dialog, so commands without one ignore both parameter arguments.
  FillChannelEndpoint(elseSide ? link.ElseTarget() : link.Target(), f, c, text, f.Modul->AusShift, false);
  if (!CommandHasDialog(c.Basis, *f.Channel, text)) return;
  // Callers pass the same variable as `param` and `blind` on the target side, so its type decides
  // between blind-motor data and a plain value.
  if (blind != nullptr && blind->VarType() == vtRollade) {
    const std::array<uint8_t, 10>& rv = blind->RolladenValue;
    // Bytes 3 and 4 form a little-endian word: rv[3] = 0x10 and rv[4] = 0x02 give 0x0210 = 528.
    const int word = rv[3] | (rv[4] << 8);
    // First part: the priority mask, 0, the byte 2; second part: 0, then the bytes 3..8.
    const TVerbindung::TExtra extra = {PriorityMask(rv[0], rv[1]), 0, rv[2], 0, rv[3], rv[4], rv[5], rv[6], rv[7], rv[8]};
    if (!elseSide) {
      link.SetTargetFactor(1.0);
      // The caption is the first 30 characters of the block line last read, not the command text.
      link.SetTargetParamCaption(s.LastLine.substr(0, 30));
      link.SetTargetParamMode(rv[0]);
      link.SetTargetExtra(extra);
      link.SetTargetParam(word);
      link.SetHasTargetParam(true);
    } else {
      link.SetElseFactor(1.0);
      link.SetElseParamCaption(s.LastLine.substr(0, 30));
      link.SetElseParamMode(rv[0]);
      link.SetElseExtra(extra);
      link.SetElseParam(word);
      link.SetHasElseParam(true);
    }
    return;
  }
  // A dialog command that is not a blind motor needs a plain parameter; none is an error rather
  // than a link with an empty parameter.
  if (param == nullptr) throw EZYNError(Ansi("Der Befehl \"") + text + Ansi("\" braucht einen Parameter, das Tool nennt keinen."));
  // The scaled value is narrowed to 16 bits for the parameter word.
  const uint16_t value = static_cast<uint16_t>(ScaledValue(*param));
  if (!elseSide) {
    link.SetTargetParamWord(value);
    link.SetHasTargetParam(true);
  } else {
    link.SetElseParamWord(value);
    link.SetHasElseParam(true);
  }
}

// `text` is taken by value because the target side rewrites it before the on/off decision.
void FillFlagTarget(TLinkEndpoint e, const TMerker& flag, const TSteuermodul& stm, std::string text, bool elseSide) {
  const std::string upper = AnsiUpperCase(text);
  // On the target side several set-flag spellings and the translated SETZEN are folded into the
  // translated EIN; the else side keeps its text as given.
  if (!elseSide && (upper == AnsiUpperCase(ModelTranslate("SETZEN")) || upper == "SET FLAG" || upper == "FLAG SET" ||
                    upper == "SET MARKER" || upper == "MARKER SET"))
    text = AnsiUpperCase(ModelTranslate("EIN"));
  // Every text other than EIN after folding counts as off, giving function number 0 and the clear
  // text.
  const bool on = AnsiUpperCase(text) == AnsiUpperCase(ModelTranslate("EIN"));
  e.SetObjType(kObjMerker);
  e.SetStmNummer(stm.Adresse());
  e.SetModulKennung(ModelTranslate("MRK"));
  if (elseSide)
    e.SetFunctionText(on ? ModelTranslate("SETZEN") : ModelTranslate("LÖSCHEN"));
  else
    e.SetFunctionText(on ? ModelTranslate("Merker setzen") : ModelTranslate("Merker löschen"));
  e.SetFunctionNumber(on ? 1 : 0);
  // A flag has no module, so the module address is 0 and the flag's own address goes into the
  // channel number.
  e.SetModulAdresse(0);
  e.SetKanalNummer(flag.Adresse());
}

// Marks a link that cannot be completed: it is dropped, and with `endSources` the remaining
// sources of this target are skipped.
struct TOutcome {
  bool Drop = false;
  bool EndSources = false;
  // Set when the block's logic cannot be resolved; Run then stops building logic for every later
  // link of this run.
  bool EndLogic = false;
};

// Builds the links of one block: Run walks every target entry against every source entry, and each
// pair goes through target, logic, source, else target and filing, with TOutcome deciding whether
// the pair is dropped or the target's remaining sources are skipped.
class TConstruction {
 public:
  // Only references are kept, so the tool, the block state, the context and the caption must
  // outlive the construction; Run also writes into the block state.
  TConstruction(TZYNFunction& tool, TBlockState& s, const TExpandContext& c, const std::string& caption)
      : fTool(tool), s(s), c(c), fCaption(caption) {}

  void Run();

 private:
  int SourceCount() const;
  TOutcome BuildTarget(TVerbindung& link, int kind, int d, int f);
  TOutcome BuildLogic(TVerbindung& link, int f);
  TOutcome BuildElse(TVerbindung& link, int d);
  // Source, filing and else target. The else target is completed before the duplicate test, so
  // that the test sees the whole link (a link of kind 2 equals no link of kind 0 or 1, so a link
  // completed after the test would come again with every run). An else entry without object
  // leaves the link as it is: it is filed all the same, and then the sources of this target end.
  TOutcome FileLink(std::unique_ptr<TVerbindung> link, int d, int f);
  void File(std::unique_ptr<TVerbindung> link, TVerbindungsListe& own, bool conflictCheck, bool byText);

  TZYNFunction& fTool;
  TBlockState& s;
  const TExpandContext& c;
  const std::string& fCaption;
  // The parameter variable in use: the block's first parameter, a target entry's "#" parameter, or
  // the variable a sub-tool of the target names.
  TVariable* fParam1 = nullptr;
  std::unique_ptr<TVariable> fTargetParam;  // the parameter of a target entry ("...#12")
  // Shared by all targets and sources of a run; once false, no later link gets logic entries.
  bool fLogicApplies = true;
  // Handed to RecordConflict with each conflict, for all links of one run.
  bool fConflictLogged = false;
};

int TConstruction::SourceCount() const {
  // Types in the list count Repeats + 1 when Repeats is set (not -1), otherwise the entry count;
  // e.g. Repeats 3 gives 4 sources; any other type counts as one source.
  auto count = [](const TVariable& v, std::initializer_list<int> types) {
    for (int t : types)
      if (v.VarType() == t) return v.Repeats != -1 ? v.Repeats + 1 : v.Count();
    return 1;
  };
  int n = 1;
  if (s.SourceVar) n = count(*s.SourceVar, {vtEingang, vtAusgang, vtMerker, vtUhr});
  // A sub-tool source variable overrides the count of the plain source variable when both are set.
  if (s.SourceSubVar) n = count(*s.SourceSubVar, {vtEingang, vtAusgang, vtMerker, vtUhr, vtFunction});
  return n;
}

void TConstruction::Run() {
  // Without a target variable, or without any source variable, the block produces no links.
  if (s.TargetVar == nullptr || (s.SourceVar == nullptr && s.SourceSubVar == nullptr)) return;
  const int sources = SourceCount();
  int targets = 1;
  int targetKind = 0;
  // At most one listed type matches; any other target type keeps one target and kind 0, which
  // BuildTarget drops.
  for (int t : {vtEingang, vtAusgang, vtMerker, vtFunction, vtObject}) {
    if (s.TargetVar->VarType() == t) {
      targets = s.TargetVar->Count();
      targetKind = t;
    }
  }
  // An empty variable gives a count of 0, and then no link is built.
  if (sources <= 0 || targets <= 0) return;
  fParam1 = s.Param1Var;

  for (int d = 0; d < targets; ++d) {
    // In this mode each target entry carries its command text and, after '#', its parameter: up to
    // six characters are read as a number, which becomes a value with multiplier 1 and replaces
    // fParam1 for this target's sources.
    if (s.VerbMode) {
      // The message gives the zero-based entry number.
      if (d >= s.TargetVar->Count()) throw EZYNError(Ansi("Die Zielvariable hat keinen Eintrag ") + std::to_string(d) + ".");
      const std::string entry = s.TargetVar->Objects()[static_cast<size_t>(d)].Text;
      s.TargetText = CutBeforeHash(TZYNFunction::LineText(entry));
      const size_t hash = entry.find('#');
      if (hash != std::string::npos) {
        fTargetParam = std::make_unique<TVariable>();
        std::string rest;
        fTargetParam->Value = static_cast<uint16_t>(TZYNFunction::TakeNumber(entry.substr(hash + 1, 6), rest));
        fTargetParam->Multiplier = TReal48::FromValue(1.0L);
        fParam1 = fTargetParam.get();
      }
    }
    for (int f = 0; f < sources; ++f) {
      if (s.VerbMode) {
        // This mode needs the plain source variable even when the count came from a sub-tool
        // variable.
        if (s.SourceVar == nullptr || f >= s.SourceVar->Count())
          throw EZYNError(Ansi("Die Quellvariable hat keinen Eintrag ") + std::to_string(f) + ".");
        s.SourceText = TZYNFunction::LineText(s.SourceVar->Objects()[static_cast<size_t>(f)].Text);
      }
      // A new link for every target and source pair; it is filled step by step and handed on to
      // FileLink, or destroyed when dropped.
      auto link = std::make_unique<TVerbindung>(true);
      if (s.SingleTag == "FLSINGLE") link->SetSingleEntry(true);
      int kind = targetKind;
      // With a variable of mixed objects, the kind is chosen per entry by the object's class; a
      // feedback channel counts as an input, and a clock or an unknown object gives kind 0 or a
      // clock kind, both of which BuildTarget drops.
      if (targetKind == vtObject) {
        const TToolObject o = EntryObject(*s.TargetVar, d, c);
        kind = ObjectAs<TEingang>(o) || ObjectAs<TRueckmeldung>(o) ? vtEingang
               : ObjectAs<TAusgang>(o)                             ? vtAusgang
               : ObjectAs<TMerker>(o)                              ? vtMerker
               : ObjectAs<TUhr>(o)                                 ? vtUhr
                                                                   : 0;
      }
      // With an IF reference the source variable in the block state is replaced, for this source,
      // by the named variable of the source's sub-tool; with no such sub-tool or variable it
      // becomes nullptr, and FileLink then files nothing.
      if (!s.IfHash.empty()) {
        TZYNFunction* sub = s.SourceSubVar ? SubTool(*s.SourceSubVar, f, c) : nullptr;
        s.SourceVar = sub ? sub->FindVariable(s.IfHash) : nullptr;
      }
      if (!s.Param1Hash.empty()) {
        TZYNFunction* sub = SubTool(*s.TargetVar, d, c);
        // A target entry without a sub-tool ends the sources of this target; the partly built link
        // is discarded.
        if (sub == nullptr) break;
        fParam1 = sub->FindVariable(s.Param1Hash);
      }
      if (!s.Cpara1.empty()) {
        if (fParam1 == nullptr) throw EZYNError(Ansi("CPARA1 ohne Parametervariable."));
        // CPARA1 is resolved into the current parameter variable, with the target variable and
        // entry as context, before the target is filled.
        fTool.ResolveParameter(*fParam1, s.Cpara1, s.TargetVar, d);
      }
      if (!s.Cpara2.empty()) {
        if (s.Param2Var == nullptr) throw EZYNError(Ansi("CPARA2 ohne Parametervariable."));
        // CPARA2 resolves the second parameter against the else variable, which BuildElse later
        // uses as blind-motor data.
        fTool.ResolveParameter(*s.Param2Var, s.Cpara2, s.ElseVar, d);
      }
      TOutcome out = BuildTarget(*link, kind, d, f);
      // Logic is built only for a target that was not dropped, and not after an earlier link ended
      // the logic.
      if (!out.Drop && s.LogicVar && fLogicApplies) out = BuildLogic(*link, f);
      // EndLogic is taken over before the break below, so it also holds when the sources end.
      if (out.EndLogic) fLogicApplies = false;
      if (out.EndSources) break;
      if (out.Drop) continue;
      // In CIF mode the source command text is replaced by the module's entry from the CIF list,
      // for input and output sources.
      if (s.CifMode && s.SourceVar && (s.SourceVar->VarType() == vtEingang || s.SourceVar->VarType() == vtAusgang)) {
        const TFound src = s.SourceVar->VarType() == vtEingang ? FindInput(c, EntryObject(*s.SourceVar, f, c))
                                                               : FindOutput(c, EntryObject(*s.SourceVar, f, c));
        if (src.Modul) s.SourceText = src.Modul->LookupKennungEntry(s.CifList);
      }
      // FileLink takes ownership; the link cannot be used after this call.
      out = FileLink(std::move(link), d, f);
      if (out.EndSources) break;
    }
    // The parameter of a target entry belongs to that target only, so it is cleared before the
    // next target is read.
    if (s.VerbMode) {
      fParam1 = nullptr;
      fTargetParam.reset();
    }
  }
}

// Fills the target endpoint by the entry's kind; a target that cannot be found drops the link, and
// for a sub-tool target whose THEN variable gives no output the remaining sources and the logic
// also end.
TOutcome TConstruction::BuildTarget(TVerbindung& link, int kind, int d, int f) {
  switch (kind) {
    case vtAusgang: {
      const TFound out = FindOutput(c, EntryObject(*s.TargetVar, d, c));
      if (!out.Channel) return {true, false, false};  // no target: the link would lead nowhere
      FillOutput(link, false, out, c, s.TargetText, fParam1, fParam1, s);
      return {};
    }
    case vtMerker: {
      TSteuermodul* stm = nullptr;
      TMerker* flag = FindFlag(c, EntryObject(*s.TargetVar, d, c), &stm);
      if (!flag) return {true, false, false};
      FillFlagTarget(link.Target(), *flag, *stm, s.TargetText, false);
      return {};
    }
    case vtFunction: {
      TZYNFunction* sub = SubTool(*s.TargetVar, d, c);
      const TVariable* then = sub ? sub->FindVariable(s.ThenHash) : nullptr;
      const TFound out = then && then->Count() > 0 ? FindOutput(c, EntryObject(*then, 0, c)) : TFound{};
      if (!out.Channel) return {true, true, true};
      FillOutput(link, false, out, c, s.TargetText, fParam1, fParam1, s);
      return {};
    }
    case vtEingang: {
      // An input list as target: the current source looked up as output.
      const TFound out = s.SourceVar ? FindOutput(c, EntryObject(*s.SourceVar, f, c)) : TFound{};
      if (!out.Channel) return {true, false, false};
      FillOutput(link, false, out, c, s.TargetText, fParam1, fParam1, s);
      return {};
    }
    default:
      // Clock targets and kind 0 have no target endpoint and are dropped.
      return {true, false, false};
  }
}

TOutcome TConstruction::BuildLogic(TVerbindung& link, int f) {
  const TVariable& logic = *s.LogicVar;
  // Kind 1 marks a link with logic entries; an empty logic variable leaves kind 0.
  link.SetKind(logic.Count() > 0 ? 1 : 0);
  // The current source object, compared by internal name for ANDNOTSELF; empty when the source
  // variable is missing or too short.
  const TToolObject self = s.SourceVar && f < s.SourceVar->Count() ? EntryObject(*s.SourceVar, f, c) : TToolObject{};
  const std::string on = AnsiUpperCase(ModelTranslate("EIN"));
  int slot = 0;
  for (int i = 0; i < logic.Count(); ++i) {
    const std::string& text = logic.Objects()[static_cast<size_t>(i)].Text;
    std::string state;
    // The state is the three characters after the colon in this mode ("X:EIN" gives "EIN"),
    // otherwise the text after '%' or the whole text; only the translated EIN gives state 1.
    if (s.VerbMode) {
      const size_t colon = text.find(':');
      state = AnsiUpperCase(text.substr(colon == std::string::npos ? 0 : colon + 1, 3));
    } else {
      const size_t pct = text.find('%');
      state = AnsiUpperCase(pct == std::string::npos ? text : text.substr(pct + 1));
    }
    TToolObject o = logic.Objects()[static_cast<size_t>(i)].Object;
    bool subTool = false;
    // A sub-tool entry stands for the first entry of its AND variable; when there is none the link
    // is dropped and both the sources and the logic end.
    if (const TZYNSubFunction* sub = ObjectAs<TZYNSubFunction>(o)) {
      const TVariable* v = sub->FunctionPtr() ? sub->FunctionPtr()->FindVariable(s.AndHash) : nullptr;
      o = v && v->Count() > 0 ? EntryObject(*v, 0, c) : TToolObject{};
      if (IsNone(o)) return {true, true, true};
      subTool = true;
    }
    int type = -1, stmNr = 0, modulAdr = 0, number = 0;
    std::string code, name;
    if (ObjectAs<TEingang>(o) || ObjectAs<TRueckmeldung>(o)) {
      // Feedback channels share the input test but are skipped and take no slot.
      if (ObjectAs<TRueckmeldung>(o)) continue;
      const TFound in = FindInput(c, o);
      if (!in.Channel) continue;
      // ANDNOTSELF skips an input equal to the current source, but only for direct entries, not
      // for those reached through a sub-tool.
      if (!subTool && s.AndNotSelf && InternalNameOf(o) == InternalNameOf(self)) continue;
      // Inputs use odd types per base class, one higher for module addresses above 15: base class
      // 3 gives 7 at address 15 and 8 at address 20.
      type = 2 * in.Modul->BasisKlasse + 1 + (in.Modul->Adresse() > 15 ? 1 : 0);
      stmNr = in.Stm->Adresse();
      modulAdr = in.Modul->Adresse();
      number = in.Channel->Adresse();
      code = in.Modul->ModulKennung;
      name = in.Channel->InternalName();
    } else if (ObjectAs<TAusgang>(o)) {
      const TFound out = FindOutput(c, o);
      if (!out.Channel) continue;
      // Outputs are numbered from 17 up by base class: base class 3 gives 20.
      type = out.Modul->BasisKlasse + 17;
      stmNr = out.Stm->Adresse();
      modulAdr = out.Modul->Adresse();
      number = out.Channel->Adresse();
      code = out.Modul->ModulKennung;
      name = out.Channel->InternalName();
    } else if (ObjectAs<TMerker>(o)) {
      TSteuermodul* stm = nullptr;
      TMerker* flag = FindFlag(c, o, &stm);
      if (!flag) continue;
      type = kObjMerker;
      stmNr = stm->Adresse();
      number = flag->Adresse();
      code = ModelTranslate("MRK");
      name = flag->InternalName();
    } else if (ObjectAs<TUhr>(o)) {
      TSteuermodul* stm = nullptr;
      TUhr* clock = FindClock(c, o, &stm);
      if (!clock) continue;
      type = kObjUhr;
      stmNr = stm->Adresse();
      number = clock->Adresse();
      code = ModelTranslate("UHR");
      name = clock->InternalName();
    } else {
      // Other objects, like entries that cannot be found, are skipped without taking a slot.
      continue;
    }
    // Slots are counted only for entries that resolve, so entries beyond the limit throw rather
    // than being cut off.
    if (slot >= kLogicEntryCount)
      throw EZYNError(Ansi("Die Verknüpfung hat mehr als ") + std::to_string(kLogicEntryCount) + Ansi(" Bedingungen."));
    TLogicEntry e = link.Logic(slot++);
    e.SetLogicType(type);
    e.SetStmNummer(stmNr);
    e.SetModulAdresse(modulAdr);
    e.SetKanalNummer(number);
    e.SetLogicState(state == on ? 1 : 0);
    e.SetLogicCode(code);
    // The channel name is cut to 50 characters.
    e.SetLogicChannelName(name.substr(0, 50));
  }
  return {};
}

// Adds the else target when the else variable names one, and sets kind 2; a missing output or flag
// leaves the link unchanged, while an empty output entry also ends the sources.
TOutcome TConstruction::BuildElse(TVerbindung& link, int d) {
  std::string text = s.ElseText;
  const TVariable* param = fParam1;
  std::unique_ptr<TVariable> entryParam;
  if (s.VerbMode) {
    // In this mode the else text is the first entry of the else variable, and its parameter comes
    // from the '#' of the first target entry, not of entry d.
    if (s.ElseVar->Count() == 0) throw EZYNError(Ansi("Die Variable des Sonst-Ziels hat keinen Eintrag."));
    text = CutBeforeHash(TZYNFunction::LineText(s.ElseVar->Objects()[0].Text));
    const std::string& first = s.TargetVar->Count() > 0 ? s.TargetVar->Objects()[0].Text : std::string();
    const size_t hash = first.find('#');
    if (hash != std::string::npos) {
      entryParam = std::make_unique<TVariable>();
      std::string rest;
      entryParam->Value = static_cast<uint16_t>(TZYNFunction::TakeNumber(first.substr(hash + 1, 6), rest));
      entryParam->Multiplier = TReal48::FromValue(1.0L);
      param = entryParam.get();
    }
  }
  TFound out;
  switch (s.ElseVar->VarType()) {
    case vtAusgang: {
      const TToolObject o = EntryObject(*s.ElseVar, d, c);
      // An else entry with no object leaves the link as it is but ends the sources of this target.
      if (IsNone(o)) return {false, true, false};  // the link stays as it is
      out = FindOutput(c, o);
      break;
    }
    case vtMerker: {
      TSteuermodul* stm = nullptr;
      TMerker* flag = FindFlag(c, EntryObject(*s.ElseVar, d, c), &stm);
      if (!flag) return {};
      FillFlagTarget(link.ElseTarget(), *flag, *stm, text, true);
      // Kind 2 marks a link with an else target; it replaces kind 0 or 1.
      link.SetKind(2);
      return {};
    }
    case vtFunction: {
      TZYNFunction* sub = SubTool(*s.ElseVar, d, c);
      const TVariable* then = sub ? sub->FindVariable(s.ThenHash) : nullptr;
      if (then && then->Count() > 0) out = FindOutput(c, EntryObject(*then, 0, c));
      break;
    }
    default:
      return {};
  }
  if (!out.Channel) return {};  // no else target: the link keeps its kind
  // The else side takes the plain parameter from fParam1 or the entry, and blind-motor data from
  // the second parameter variable.
  FillOutput(link, true, out, c, text, param, s.Param2Var, s);
  link.SetKind(2);
  return {};
}

TOutcome TConstruction::FileLink(std::unique_ptr<TVerbindung> link, int d, int f) {
  // Without a source variable the type is -1, and the link is destroyed at the end unfiled.
  const int type = s.SourceVar ? s.SourceVar->VarType() : -1;
  const std::string& text = s.SourceText;
  // The else target, then the filing. The sources of the target end after an else entry without
  // object also when the link was a duplicate, so that a second run makes what the first made.
  auto completeAndFile = [&](TVerbindungsListe& own, bool conflictCheck, bool byText) -> TOutcome {
    const TOutcome e = s.ElseVar ? BuildElse(*link, d) : TOutcome{};
    File(std::move(link), own, conflictCheck, byText);
    return {false, e.EndSources, false};
  };

  if (type == vtEingang) {
    const TToolObject o = EntryObject(*s.SourceVar, f, c);
    const TFound in = FindInput(c, o);
    // An input that cannot be found drops the link, but the remaining sources go on; an unknown
    // output, flag or clock ends them.
    if (!in.Channel) return {};
    FillChannelEndpoint(link->Source(), in, c, text, in.Modul->EinShift, true);
    // Input links are checked for logic conflicts and appended to the input's list.
    return completeAndFile(in.Channel->Verbindungen(), true, false);
  }
  if (type == vtAusgang) {
    const TToolObject o = EntryObject(*s.SourceVar, f, c);
    const TFound out = FindOutput(c, o);
    if (!out.Channel) return {false, true, false};
    // The output's own feedback channel is the one with its channel number, as in the presence
    // simulation: taken at that list position, a class that numbers its channels from 1 would give
    // each output the next output's feedback and its last output none.
    TRueckmeldung* rme = out.Modul->FindRueckmeldung(out.Channel->Adresse());
    if (rme == nullptr)
      throw EZYNError(Ansi("Zum Ausgang \"") + out.Channel->DisplayName() + Ansi("\" gibt es keine Rückmeldung."));
    TFound fb{rme, out.Modul, out.Stm};
    FillChannelEndpoint(link->Source(), fb, c, text, out.Modul->RMEShift, true);
    // Feedback links skip the conflict check and are placed by their text in the feedback
    // channel's list.
    return completeAndFile(rme->Verbindungen(), false, true);
  }
  if (type == vtMerker || type == vtUhr) {
    const TToolObject o = EntryObject(*s.SourceVar, f, c);
    TSteuermodul* stm = nullptr;
    // Flags and clocks share the channel base, so one path fills both kinds of source.
    TKanal* object = type == vtMerker ? static_cast<TKanal*>(FindFlag(c, o, &stm)) : FindClock(c, o, &stm);
    if (object == nullptr) return {false, true, false};
    std::string sourceText = text;
    // In CIF mode a clock source uses EIN when a CIF line reads exactly "UHR_EIN", otherwise AUS.
    if (type == vtUhr && s.CifMode) {
      bool on = false;
      for (const std::string& line : s.CifList) on = on || line == "UHR_EIN";
      sourceText = AnsiUpperCase(on ? ModelTranslate("EIN") : ModelTranslate("AUS"));
    }
    TLinkEndpoint e = link->Source();
    e.SetObjType(type == vtMerker ? kObjMerker : kObjUhr);
    e.SetStmNummer(stm->Adresse());
    e.SetModulKennung(type == vtMerker ? ModelTranslate("MRK") : ModelTranslate("UHR"));
    e.SetModulAdresse(0);
    e.SetKanalNummer(object->Adresse());
    // Without a module the error message names only the flag or clock; this check comes after the
    // location fields are set.
    const int number = RequireCommand(c, *object, nullptr, sourceText, true);
    e.SetFunctionText(GetCommandDisplayName(c.Basis, *object, sourceText));
    e.SetFunctionNumber(number);
    return completeAndFile(object->Verbindungen(), true, false);
  }
  return {};
}

// Without a common link list a link already in its object's list is dropped before the conflict
// check; with one, the common list does its own duplicate test and the object's list is left
// untouched.
void TConstruction::File(std::unique_ptr<TVerbindung> link, TVerbindungsListe& own, bool conflictCheck, bool byText) {
  if (c.LinkList == nullptr && own.FindDuplicate(link.get()) >= 0) return;
  if (conflictCheck && !link->CheckLogic()) fTool.RecordConflict(c.Log, fCaption, fConflictLogged, link->GetDisplayText());
  if (c.LinkList != nullptr) {
    link->CheckLogic();
    c.LinkList->AddCheckDuplicate(std::move(link));
    return;
  }
  if (byText) {
    // With ordering by text the link goes to the index the list gives for its text; with no such
    // index it is appended.
    const int at = own.IndexOfText(link.get());
    if (at >= 0) {
      own.InsertAt(at, std::move(link));
      return;
    }
  }
  own.Add(std::move(link));
}

}  // namespace

// The message counts entries from 1, while `index` counts from 0; the context is not used.
TToolObject EntryObject(const TVariable& v, int index, const TExpandContext&) {
  if (index < 0 || index >= v.Count())
    throw EZYNError(Ansi("Die Variable \"") + v.VarName + Ansi("\" hat keinen Eintrag ") + std::to_string(index + 1) + ".");
  return v.Objects()[static_cast<size_t>(index)].Object;
}

// Each call builds a fresh construction, so only the block state carries results over to later
// calls.
void ConstructLinks(TZYNFunction& tool, TBlockState& state, const TExpandContext& context, const std::string& caption) {
  TConstruction(tool, state, context, caption).Run();
}

}  // namespace zyn
