/*
 * Serves a project to the transfer. It lists the control modules and displays as targets, builds
 * the programs for the run, then hands out each module's and display's image, the project
 * information and the input modules whose output states a handler sets. ModuleImage gives bytes
 * only after a successful Compile, because the images come from the build kept in fCompile.
 */
#include "bus/TransferProject.h"

#include "compiler/ProjectCompile.h"
#include "display/DisplayProjekt.h"
#include "model/Modul.h"
#include "model/ModulClass.h"
#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"

namespace zyn {

TProjectTransferSource::TProjectTransferSource(TZYNProjekt& projekt) : fProjekt(projekt) {}

TProjectTransferSource::~TProjectTransferSource() = default;

std::vector<TTransferTarget> TProjectTransferSource::Targets() const {
  std::vector<TTransferTarget> targets;
  // Control modules come first, then the displays, each with its address and display name.
  for (int i = 0; i < fProjekt.Steuermodule.Count(); ++i) {
    const TSteuermodul* stm = fProjekt.Steuermodule.GetSteuermodul(i);
    targets.push_back({TTransferTarget::TKind::Steuermodul, stm->Adresse(), stm->DisplayName()});
  }
  TDisplayProjekt& displays = fProjekt.DisplayProjekt();
  for (size_t i = 0; i < displays.Count(); ++i)
    targets.push_back({TTransferTarget::TKind::Display, displays[i].Adresse, displays[i].DisplayName});
  return targets;
}

int TProjectTransferSource::ControlModuleCount() const { return fProjekt.Steuermodule.Count(); }

bool TProjectTransferSource::Modified() const { return fProjekt.Modified; }

TOwnFileSave TProjectTransferSource::Save() { return fProjekt.SaveOverOwnFile(); }

bool TProjectTransferSource::Compile(std::string& programFileProblem) {
  TProjectCompileInputs inputs;
  inputs.Tools = Tools;
  inputs.Conflicts = Conflicts;
  inputs.Progress = Progress;
  // Once the tools are generated and the conflicts passed, the program build page shows the
  // build of the images and the displays.
  inputs.BeforeImages = [this] {
    if (OnShowPage) OnShowPage("FrCompVerb");
  };
  // The program file is written here, so that a failure of it does not stop the transfer.
  inputs.WriteProgramFile = false;
  // The build object is kept for the run so ModuleImage can hand out its images.
  fCompile = std::make_unique<TProjectCompile>(fProjekt, std::move(inputs));
  fCompile->Driver().ProgramTitle = ProgramTitle;
  if (OnShowPage) OnShowPage("FrCompile");
  if (!fCompile->Build()) {
    // A failed build drops the object, so ModuleImage then returns empty images.
    fCompile.reset();
    return false;
  }
  fProgramFile.clear();
  // A project without a file name writes no program file and fProgramFile stays empty; an export
  // exception only fills programFileProblem, and Compile still returns true.
  if (!fProjekt.FileName.empty()) {
    try {
      const std::string file = TCompileDriver::ProgramFileName(fProjekt.FileName);
      fCompile->Driver().ExportPrograms(file);
      fProgramFile = file;
    } catch (const std::exception& e) {
      programFileProblem = e.what();
    }
  }
  return true;
}

TModuleImage TProjectTransferSource::ModuleImage(int adresse) const {
  TModuleImage image;
  // The program of the control module at that address, as this run's build left it.
  const TSteuermodul* stm = fCompile ? fProjekt.Steuermodule.FindByAddress(adresse) : nullptr;
  const TBinData* data = stm ? stm->Programm.get() : nullptr;
  // No build, no module at that address or no program gives a default image with no bytes.
  if (data == nullptr) return image;
  // kImageSize bytes are copied from the program; Length and the 16-bit Checksum, the low half of
  // the build's checksum, tell how much of them counts.
  image.Bytes.assign(data->Bytes(), data->Bytes() + kImageSize);
  image.Length = static_cast<uint32_t>(data->ImageLength());
  image.Checksum = static_cast<uint16_t>(data->ImageChecksum() & 0xFFFF);
  return image;
}

TDisplayImage TProjectTransferSource::DisplayImage(int adresse) const {
  TDisplayImage image;
  TDisplayProjekt& displays = fProjekt.DisplayProjekt();
  for (size_t i = 0; i < displays.Count(); ++i) {
    const TDisplayObjekt& d = displays[i];
    if (d.Adresse != adresse) continue;
    // A negative PrgLaenge counts as 0, and the length is capped at the memory held: PrgLaenge 300
    // with 256 stored bytes copies 256.
    const size_t length = std::min(static_cast<size_t>(std::max(d.PrgLaenge, 0)), d.Speicher.size());
    image.Bytes.assign(d.Speicher.begin(), d.Speicher.begin() + static_cast<std::ptrdiff_t>(length));
    image.Startadresse = static_cast<uint32_t>(d.Startadresse);
    // Only the first display with the address is used; none gives an empty image.
    break;
  }
  return image;
}

TProjektInfo TProjectTransferSource::ProjectInfo() const {
  // Only ProjektName, Ausfuehrung, Planung and ProgramTitle are set; the other fields keep their
  // defaults.
  TProjektInfo info;
  info.ProjektName = fProjekt.ProjektDaten.ProjektName;
  info.Ausfuehrung = fProjekt.ProjektDaten.Ausfuehrung;
  info.Planung = fProjekt.ProjektDaten.Planung;
  info.ProgramTitle = ProgramTitle;
  return info;
}

std::vector<TInputModuleRef> TProjectTransferSource::InputModules(int adresse) {
  std::vector<TInputModuleRef> refs;
  for (int i = 0; i < fProjekt.Steuermodule.Count(); ++i) {
    TSteuermodul* stm = fProjekt.Steuermodule.GetSteuermodul(i);
    if (stm->Adresse() != adresse) continue;
    for (int k = 0; k < stm->Module.Count(); ++k) {
      TModul* m = stm->Module.GetModul(k);
      // Only input modules of control modules at that address are listed; several control modules
      // sharing the address all contribute.
      if (m->BasisKlasse != bcEingangsModule) continue;
      const std::string name = m->InternalName();
      refs.push_back({static_cast<uint8_t>(m->BusKey()), [stm, name](int state) {
                        // Looked up again: the handler never holds a module that may be gone.
                        TModul* module = stm->FindModul(name);
                        if (module == nullptr) return;
                        for (int c = 0; c < module->Ausgaenge().Count(); ++c)
                          module->Ausgaenge().GetAusgang(c)->ServiceState = c < 16 && ((state >> c) & 1) != 0;
                      }});
    }
  }
  return refs;
}

}  // namespace zyn
