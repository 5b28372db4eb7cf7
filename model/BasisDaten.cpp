/*
 * Loads the system data files into the three containers and answers the command look-ups of
 * channels and other objects. Load must run first. Every look-up finds a list by name in
 * BefehlsListen, then a command inside it. Each free function falls back to a fixed value (-1, the
 * given name, defaultText, false or an empty vector) when the list or the command is absent.
 */
#include "model/BasisDaten.h"

#include "model/Anzeigetext.h"
#include "model/Gruppe.h"
#include "model/Kanal.h"
#include "model/Merker.h"
#include "model/Uhr.h"
#include "model/base/Cp1252.h"
#include "model/base/ProgramPaths.h"
#include "model/base/Streams.h"
#include "model/base/Translator.h"

namespace zyn {

namespace {

// Returns the first hit of the five look-ups in turn, so a name matching one command's
// InternalName and another's DisplayName gives the former. Only the OldName look-up is tried a
// second time, with the translated name.
TEABaseFunction* FindForNumber(const TEAFunctionList& list, const std::string& name) {
  if (auto* f = list.FindByInternalName(name)) return f;
  if (auto* f = list.FindByDisplayName(name)) return f;
  if (auto* f = list.FindByOldName(name)) return f;
  if (auto* f = list.FindByOldName(TranslateText(name))) return f;
  return list.FindByGermanFunc(name);
}

// A system data file read damaged is kept as its copy before anything (an editor's save, the
// installed default put back) can write over it; the sentence that names the copy, or why none
// could be made.
std::string KeptDamagedCopy(const std::string& file) {
  // When KeepDamagedCopy raises, its message takes the place of the sentence, so the damage is
  // still reported.
  try {
    return "\n" + Ansi("Die beschädigte Datei wurde aufbewahrt als \"") + Utf8ToAnsi(KeepDamagedCopy(file)) + "\".";
  } catch (const std::exception& e) {
    return "\n" + std::string(e.what());
  }
}

}  // namespace

bool TBasisDaten::Load(const std::string& folder) {
  // Both are reset so that each Load reports only its own files.
  fProblems.clear();
  fCatalogueIdentWrong = false;
  const std::string xml = FindFileNoCase(folder, "EAFUNCS.XML");
  if (!xml.empty()) {
    try {
      // The second argument selects the XML form: the container swaps the extension for ".xml" and
      // looks the file up again without regard to case.
      BefehlsListen.LoadFromFile(xml, true);
    } catch (const std::exception& e) {
      fProblems.push_back(e.what() + KeptDamagedCopy(xml));
    }
  } else {
    fProblems.push_back(Ansi("Die Befehlslisten \"EAFUNCS.XML\" wurden nicht gefunden."));
  }
  const std::string zbc = FindFileNoCase(folder, "MODULE.ZBC");
  if (!zbc.empty()) {
    try {
      Katalog.LoadFromFile(zbc);
    } catch (const EWrongCatalogueIdent&) {
      fCatalogueIdentWrong = true;
    } catch (const std::exception& e) {
      fProblems.push_back(Ansi("Der Modulkatalog \"MODULE.ZBC\" konnte nicht gelesen werden: ") + e.what() +
                          KeptDamagedCopy(zbc));
    }
  } else {
    fProblems.push_back(Ansi("Der Modulkatalog \"MODULE.ZBC\" wurde nicht gefunden."));
  }
  // The base classes are read too, so that damage to them is told at start and not only when the
  // module-class editor meets it; a missing file is no problem (the editor names the classes by
  // number then).
  const std::string basis = FindFileNoCase(folder, "BASIS.ZBC");
  if (!basis.empty()) {
    try {
      BasisModule.LoadFromFile(basis);
    } catch (const std::exception& e) {
      fProblems.push_back(Ansi("Die Basisklassen \"BASIS.ZBC\" konnten nicht gelesen werden: ") + e.what() +
                          KeptDamagedCopy(basis));
    }
  }
  // The result depends on the command lists alone. A missing or damaged catalogue or base-class
  // file still returns true once a list was read, for example the whole lists of a damaged
  // EAFUNCS.XML.
  return BefehlsListen.Count() > 0;
}

TEAFunctionList* TBasisDaten::ListOf(const TKanal& channel) const {
  // The channel's BefehlsListe is compared by SameText with each ListName.
  return BefehlsListen.FindList(channel.BefehlsListe);
}

bool TBasisDaten::FindCommand(const std::string& listName, int command, TCommandTexts& result) const {
  const TEAFunctionList* list = BefehlsListen.FindList(listName);
  const TEABaseFunction* f = list ? list->FindByCommand(command) : nullptr;
  if (!f) return false;
  result.DisplayName = f->DisplayName;
  result.InternalName = f->InternalName;
  return true;
}

int FindCommandNumber(const TBasisDaten& basis, const TKanal& channel, const std::string& name) {
  const TEAFunctionList* list = basis.ListOf(channel);
  const TEABaseFunction* f = list ? FindForNumber(*list, name) : nullptr;
  return f ? f->Command : -1;
}

std::string GetCommandDisplayName(const TBasisDaten& basis, const TKanal& channel, const std::string& name) {
  const TEAFunctionList* list = basis.ListOf(channel);
  const TEABaseFunction* f = list ? FindForNumber(*list, name) : nullptr;
  return f ? f->DisplayName : name;
}

std::string GetCommandNameByNumber(const TBasisDaten& basis, const TKanal& channel, int number,
                                   const std::string& defaultText) {
  const TEAFunctionList* list = basis.ListOf(channel);
  const TEABaseFunction* f = list ? list->FindByCommand(number) : nullptr;
  return f ? f->DisplayName : defaultText;
}

bool CommandHasDialog(const TBasisDaten& basis, const TKanal& channel, const std::string& name) {
  const TEAFunctionList* list = basis.ListOf(channel);
  if (!list) return false;
  // The order differs from FindForNumber: GetFunctionByName is tried and the translated OldName is
  // not. Dialog defaults to -1, so a command without a dialog value counts as having none.
  const TEABaseFunction* f = list->FindByInternalName(name);
  if (!f) f = list->FindByDisplayName(name);
  if (!f) f = list->GetFunctionByName(name);
  if (!f) f = list->FindByOldName(name);
  if (!f) f = list->FindByGermanFunc(name);
  return f && f->Dialog > 0;
}

std::string CommandListName(const TZYNBaseObject& object, bool inputSide) {
  // The clock, flag and display-text tests run before the channel test, so those kinds get their
  // fixed list names even if they are also a TKanal.
  if (dynamic_cast<const TUhr*>(&object)) return inputSide ? "Eingangsfunktionen Uhren" : "Ausgangsfunktionen Uhren";
  if (dynamic_cast<const TMerker*>(&object))
    return inputSide ? "Eingangsfunktionen Merker" : "Ausgangsfunktionen Merker";
  if (dynamic_cast<const TAnzeigetext*>(&object)) return "Ausgangsfunktionen Anzeigetexte";
  if (auto* k = dynamic_cast<const TKanal*>(&object)) return k->BefehlsListe;
  return {};
}

std::vector<std::string> FillCommandList(const TBasisDaten& basis, const TZYNBaseObject& object, bool inputSide) {
  std::vector<std::string> out;
  // An object without a list name is looked up under the empty name; the result is empty when no
  // list is found.
  const TEAFunctionList* list = basis.BefehlsListen.FindList(CommandListName(object, inputSide));
  if (!list) return out;
  for (int i = 0; i < list->Count(); ++i) out.push_back(list->GetFunction(i)->DisplayName);
  return out;
}

std::vector<std::string> FillCommandList(const TBasisDaten& basis, const TZYNBaseObject& object, bool inputSide,
                                         const IModelLookup& lookup) {
  const auto* gruppe = dynamic_cast<const TGruppe*>(&object);
  // Anything that is not a TGruppe takes the plain overload; a group's list comes from the members
  // through lookup.
  if (gruppe == nullptr) return FillCommandList(basis, object, inputSide);
  std::vector<std::string> out;
  const TEAFunctionList* list = basis.BefehlsListen.FindList(gruppe->GetCommonBefehlsListe(lookup));
  if (!list) return out;
  for (int i = 0; i < list->Count(); ++i) out.push_back(list->GetFunction(i)->DisplayName);
  return out;
}

}  // namespace zyn
