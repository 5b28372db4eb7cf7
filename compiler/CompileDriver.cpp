/*
 * Drives a whole build. PrepareImages makes a new image for each control-module address. Run then
 * compiles the logic combinations, the flag links, the module and clock links and the
 * visualisation's output bits; it then lays out every image and only afterwards resolves the
 * cross-module references and the DCF77 mask. CompileProject wraps Run: it hands each control
 * module its image only on success and, when asked, removes the generated links, also after an
 * error. BuildProject orders the steps around the compile (tool links, visualisation import,
 * conflict question, displays, program file), and ProgramBytes reads the images back through each
 * control module's Programm.
 */
#include "compiler/CompileDriver.h"

#include "compiler/ClockTable.h"
#include "compiler/CompileContext.h"
#include "compiler/CompileError.h"
#include "compiler/CompileInterfaces.h"
#include "compiler/EACompiler.h"
#include "compiler/ZYNCompiler.h"
#include "model/LinkSet.h"
#include "model/Modul.h"
#include "model/base/Cp1252.h"
#include "model/base/Streams.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/SystemHelpers.h"
#include "visu/VisuLinks.h"

#include <algorithm>
#include <unordered_map>

namespace zyn {

TCompileDriver::TCompileDriver(TZYNProjekt& projekt) : ProgramTitle(GProgramTitle), fProjekt(projekt) {}

TCompileDriver::~TCompileDriver() = default;

// An address outside 0..3 gives nullptr instead of indexing past the array.
const TBinData* TCompileDriver::Image(int stmAdresse) const {
  if (stmAdresse < 0 || stmAdresse > 3) return nullptr;
  return fImages[static_cast<size_t>(stmAdresse)].get();
}

// The raw pointers stay valid while fImages holds the shared images; empty slots stay nullptr.
TStmImages TCompileDriver::ImageTable() const {
  TStmImages table{};
  for (size_t i = 0; i < fImages.size(); ++i) table[i] = fImages[i].get();
  return table;
}

// Every Programm is reset before the first check can throw, so a failed preparation leaves no
// control module with a program. An invalid or already used address throws at the first control
// module that has it.
void TCompileDriver::PrepareImages() {
  for (auto& image : fImages) image.reset();
  // All 16 bits start set, and each control module without DCF77 clears bit a. For example,
  // modules 0 and 2 without DCF77 give 0xFFFF & ~1 & ~4 = 0xFFFA.
  fDcf77Mask = 0xFFFF;
  // The programs of the last build no longer hold once the project is built again.
  for (int i = 0; i < fProjekt.Steuermodule.Count(); ++i) fProjekt.Steuermodule.GetSteuermodul(i)->Programm.reset();
  for (int i = 0; i < fProjekt.Steuermodule.Count(); ++i) {
    const TSteuermodul& stm = *fProjekt.Steuermodule.GetSteuermodul(i);
    const int a = stm.Adresse();
    if (a < 0 || a > 3) {
      throw ECompileError(Ansi("Das Steuermodul \"") + stm.DisplayName() + Ansi("\" hat die ungültige Adresse ") +
                          std::to_string(a) + Ansi("."));
    }
    if (fImages[static_cast<size_t>(a)]) {
      throw ECompileError(Ansi("Die Adresse ") + std::to_string(a) + Ansi(" ist mehreren Steuermodulen zugeordnet."));
    }
    // Each build starts from a new image, its power-on and used-output bits (which an image only
    // ever sets) included: bits kept from an earlier build would still switch the outputs of a
    // module or logic combination deleted since.
    fImages[static_cast<size_t>(a)] = std::make_shared<TBinData>(a);
    if (!stm.DCF77) fDcf77Mask = static_cast<uint16_t>(fDcf77Mask & ~(1u << a));
  }
}

void TCompileDriver::CompileProject(bool removeGenerated, ICompileProgress* progress) {
  // Both fields are cleared first, so a run that throws reports not compiled and 0 links.
  fCompiled = false;
  fLinksBuilt = 0;
  try {
    PrepareImages();
    TCompileContext context(fProjekt, ImageTable(), progress);
    Run(context);
    fLinksBuilt = context.LinksBuilt;
    fCompiled = true;
    // This point is reached only after Run has returned, so either every control module gets its
    // image or none does. Each address was already checked in PrepareImages.
    for (int i = 0; i < fProjekt.Steuermodule.Count(); ++i) {
      TSteuermodul& stm = *fProjekt.Steuermodule.GetSteuermodul(i);
      stm.Programm = fImages[static_cast<size_t>(stm.Adresse())];
    }
  } catch (...) {
    if (removeGenerated) RemoveGeneratedLinks();
    throw;
  }
  if (removeGenerated) RemoveGeneratedLinks();
}

void TCompileDriver::Run(TCompileContext& context) {
  TSteuermodulListe& list = fProjekt.Steuermodule;
  // The flags' list addresses are cleared before any link is emitted. FlagList treats 0 as "no
  // list", so an address left from an earlier run would otherwise be used.
  for (int i = 0; i < list.Count(); ++i) list.GetSteuermodul(i)->Merker.ResetAll();

  // The group links' conditions are compiled in their place among the channel's links; their
  // member links, made when the channel's links are emitted, share the group link's combination.
  TZYNCompiler compiler(context);
  for (int i = 0; i < list.Count(); ++i) {
    TSteuermodul& stm = *list.GetSteuermodul(i);
    compiler.CompileCombinations(stm.Module);
    compiler.CompileCombinations(stm.Merker);
    compiler.CompileCombinations(stm.Uhren);
  }
  // Records each logic area's length once all combinations are compiled; everything appended after
  // this comes from the logic links.
  for (const auto& image : fImages) {
    if (image) image->LogicArea.LogicStart = image->LogicArea.Length();
  }

  // Flags first, so that the links that set or clear a flag find the flag's lists.
  for (int i = 0; i < list.Count(); ++i) {
    TSteuermodul& stm = *list.GetSteuermodul(i);
    // No null check is needed: PrepareImages made an image for the address of every control module
    // in the list.
    TLinkEmitter emitter(context, *fImages[static_cast<size_t>(stm.Adresse())]);
    for (int f = 0; f < stm.Merker.Count(); ++f) emitter.CompileLinks(*stm.Merker.GetMerker(f), true);
  }
  // The modules of every control module are compiled after all flags. The visualisation pass comes
  // last and only sets output bits.
  for (int i = 0; i < list.Count(); ++i) CompileModules(context, i);
  CompileVisuLinks(context);

  // Every image is finalised before any cross reference is resolved, because a jump into another
  // control module needs that image's sections at their final addresses.
  for (int i = 0; i < list.Count(); ++i) {
    fImages[static_cast<size_t>(list.GetSteuermodul(i)->Adresse())]->FinalizeImage(fProjekt.ProjektGUID, ProgramTitle);
  }
  const TStmImages table = ImageTable();
  for (int i = 0; i < list.Count(); ++i) {
    const TSteuermodul& stm = *list.GetSteuermodul(i);
    TBinData& image = *fImages[static_cast<size_t>(stm.Adresse())];
    image.ResolveCrossReferences(table);
    // Only control modules with DCF77 get the mask written into their header.
    if (stm.DCF77) image.SetDcf77Mask(fDcf77Mask);
  }
}

void TCompileDriver::CompileModules(TCompileContext& context, int index) {
  TSteuermodul& stm = *fProjekt.Steuermodule.GetSteuermodul(index);
  TBinData& image = *fImages[static_cast<size_t>(stm.Adresse())];
  TLinkEmitter emitter(context, image);
  for (int m = 0; m < stm.Module.Count(); ++m) {
    TModul& modul = *stm.Module.GetModul(m);
    // Type 0..7 and address 0..31 are the same bounds that ModuleKey checks, so type*32+address
    // fits into one byte.
    if (modul.BasisKlasse < 0 || modul.BasisKlasse > 7 || modul.Adresse() < 0 || modul.Adresse() > 31) {
      throw ECompileError(Ansi("Das Modul \"") + modul.DisplayName() + Ansi("\" hat eine ungültige Busadresse."));
    }
    // A module gets a link-table entry only when one of its inputs or feedbacks has links. The
    // entry is the bus key plus a word, and the previous chain word is pointed at the entry. For
    // example, an entry at offset 0x90 sets the previous chain word to kModuleBase + 0x90, and the
    // next entry is chained from offset 0x91.
    if (modul.Eingaenge().VerbindungsCount() > 0 || modul.Rueckmeldungen().VerbindungsCount() > 0) {
      TVerbLinkBuffer& table = image.Image;
      const size_t position = table.Length();
      const uint8_t entry[3] = {static_cast<uint8_t>(modul.BusKey()), 0, 0};
      table.AppendBytes(entry, 3);
      table.WriteWordBE(table.ChainPos, static_cast<uint16_t>(kModuleBase + position));
      table.ChainPos = position + 1;
      for (int i = 0; i < modul.Eingaenge().Count(); ++i) emitter.CompileLinks(*modul.Eingaenge().GetEingang(i), false);
      for (int i = 0; i < modul.Rueckmeldungen().Count(); ++i) {
        emitter.CompileLinks(*modul.Rueckmeldungen().GetRueckmeldung(i), false);
      }
      // 0xFF ends the module's event entries, which is why EventByte refuses event 255.
      table.AppendByte(0xFF);
    }
    // Power-on states are set for every output, whether or not the module has any links.
    for (int i = 0; i < modul.Ausgaenge().Count(); ++i) {
      const TAusgang& output = *modul.Ausgaenge().GetAusgang(i);
      image.PorArea.SetPORState(modul.BasisKlasse, modul.Adresse(), output.PORStatus, output.Adresse());
    }
  }
  BuildClockTable(context, image, stm.Uhren);
}

void TCompileDriver::CompileVisuLinks(TCompileContext& context) {
  if (Visu == nullptr) return;
  // Only connector controls are visited. Each binding to a channel 0..15 of an output, on a module
  // and control module that exist, marks that output as used in the image's power-on area; every
  // other binding is skipped.
  Visu->VisitLinkControls({}, [&](IDispatchConnector& connector) {
    int32_t s = -1, key = 0, kanal = 0;
    TKanalArt kind = TKanalArt::kaUnknown;
    std::string name;
    connector.GetBinding(s, key, kanal, kind, name);
    if (kind != TKanalArt::kaAusgang || kanal < 0 || kanal > 15) return;
    const TSteuermodul* stm = fProjekt.Steuermodule.FindByAddress(s);
    const TModul* modul = stm != nullptr ? stm->FindModulByKey(key) : nullptr;
    TBinData* image = (s >= 0 && s < 4) ? context.Images[static_cast<size_t>(s)] : nullptr;
    if (modul == nullptr || image == nullptr) return;
    image->PorArea.SetOutputUsed(modul->BasisKlasse, modul->Adresse(), kanal);
  });
}

// Adds one generated link for each index that has a command. Its source is the bound input,
// feedback, clock or flag, with the command as its event; its target is control module 254, with
// the index as the parameter word, which EmitPlainLink turns into a telegram.
int TCompileDriver::ImportVisuLinks() {
  if (Visu == nullptr) return 0;
  int added = 0;
  Visu->VisitLinkControls(
      [&](IIndexTeleHandler& handler) {
        for (int i = 0; i < handler.GetIndexCount(); ++i) {
          int32_t s = -1, key = 0, number = 0, shift = 0;
          TKanalArt kind = TKanalArt::kaUnknown;
          handler.GetIndexBinding(i, s, key, number, shift, kind);
          // An index without a command has no event that could send its telegram.
          const int32_t event = handler.GetCommand(i);
          if (event < 0) continue;
          TSteuermodul* stm = fProjekt.Steuermodule.FindByAddress(s);
          if (stm == nullptr) continue;
          TModul* modul = nullptr;
          TKanal* object = nullptr;
          // The link is made before the kind is known; when no object is found, the unique_ptr
          // drops it at the continue.
          auto link = std::make_unique<TVerbindung>(true);
          link->SetGenerated(true);
          TLinkEndpoint source = link->Source();
          switch (kind) {
            case TKanalArt::kaEingang:
            case TKanalArt::kaRueckmeldung:
              modul = stm->FindModulByKey(key);
              if (modul == nullptr) break;
              if (kind == TKanalArt::kaEingang) {
                object = modul->FindEingang(number);
              } else {
                object = modul->FindRueckmeldung(number);
              }
              source.SetObjType(modul->BasisKlasse);
              source.SetModulKennung(modul->ModulKennung);
              source.SetModulAdresse(modul->Adresse());
              // Inputs and feedbacks carry the module's own shift, which EventByte later applies
              // to the channel address.
              source.SetShift(kind == TKanalArt::kaEingang ? modul->EinShift : modul->RMEShift);
              break;
            case TKanalArt::kaUhr:
              object = stm->Uhren.FindByAddress(number);
              source.SetObjType(kObjUhr);
              source.SetModulKennung("UHR");
              break;
            case TKanalArt::kaMerker:
              object = stm->Merker.FindByAddress(number);
              source.SetObjType(kObjMerker);
              source.SetModulKennung("MRK");
              break;
            default:
              break;
          }
          if (object == nullptr) continue;
          source.SetStmNummer(stm->Adresse());
          source.SetKanalNummer(object->Adresse());
          source.SetFunctionNumber(event);
          source.SetFunctionText(handler.GetCommandName(i));
          link->Target().SetStmNummer(254);
          link->SetTargetParamWord(static_cast<uint16_t>(handler.GetIndex(i)));
          // A link of an earlier import that was kept is not added again.
          if (TLinkSet(object->Verbindungen()).Contains(*link)) continue;
          object->Verbindungen().Add(std::move(link));
          ++added;
        }
      },
      {});
  return added;
}

int TCompileDriver::RemoveGeneratedLinks() {
  int removed = 0;
  for (int i = 0; i < fProjekt.Steuermodule.Count(); ++i) {
    TSteuermodul& stm = *fProjekt.Steuermodule.GetSteuermodul(i);
    removed += stm.Module.DeleteGeneratedLinks();
    removed += stm.Merker.DeleteGeneratedLinks();
    removed += stm.Uhren.DeleteGeneratedLinks();
  }
  return removed;
}

// The tool links and the visualisation links are generated before the conflict question, so they
// are removed when either step throws or when the user stops. After that point, CompileProject
// removes them itself.
bool TCompileDriver::BuildProject(const TBuildSteps& steps) {
  std::vector<std::string> conflicts;
  try {
    if (steps.Tools != nullptr) steps.Tools->GenerateTools(fProjekt, conflicts);
    ImportVisuLinks();
  } catch (...) {
    RemoveGeneratedLinks();
    throw;
  }
  // Conflicts stop the build only when a handler is given and it answers anything other than 1.
  if (!conflicts.empty() && steps.Conflicts != nullptr && steps.Conflicts->ShowLogicConflicts(conflicts) != 1) {
    RemoveGeneratedLinks();
    return false;
  }
  // CompileProject throws on error, so the displays and the program file are only produced after a
  // completed compile.
  if (steps.BeforeImages) steps.BeforeImages();
  CompileProject(true, steps.Progress);
  if (steps.CompileDisplays) steps.CompileDisplays();
  if (!steps.ProgramFile.empty()) ExportPrograms(steps.ProgramFile);
  return true;
}

std::vector<uint8_t> TCompileDriver::ProgramBytes() const {
  // Both failing checks give the same error; the images are concatenated in list order, kImageSize
  // bytes each.
  const auto notBuilt = [] { return ECompileError(Ansi("Das Projekt muss zuerst fehlerfrei erstellt werden.")); };
  if (!fCompiled) throw notBuilt();
  std::vector<uint8_t> bytes;
  for (int i = 0; i < fProjekt.Steuermodule.Count(); ++i) {
    const TBinData* image = fProjekt.Steuermodule.GetSteuermodul(i)->Programm.get();
    if (image == nullptr) throw notBuilt();
    bytes.insert(bytes.end(), image->Bytes(), image->Bytes() + kImageSize);
  }
  return bytes;
}

void TCompileDriver::ExportPrograms(const std::string& fileName) const {
  // The bytes are collected first, so a project that is not compiled throws before the file is
  // touched.
  const std::vector<uint8_t> bytes = ProgramBytes();
  // Writing and syncing the file can wait on the disk for long: it is done beside the window's
  // thread, whose events go on (the build and the transfer keep the window locked meanwhile).
  RunBeside([&fileName, &bytes] { WriteFileAtomic(fileName, bytes.data(), bytes.size()); });
}

// Only a dot after the last slash or backslash counts as an extension. For example, "C:\a.b\proj"
// gives "C:\a.b\proj.prg", and "proj.zyn" gives "proj.prg".
std::string TCompileDriver::ProgramFileName(const std::string& projectFile) {
  const size_t slash = projectFile.find_last_of("/\\");
  const size_t dot = projectFile.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? projectFile.substr(0, dot) : projectFile) + StmProgramFile;
}

}  // namespace zyn
