#include "compiler/ui/CompilerDialogs.h"

#include "compiler/toollib/FunktionsListe.h"
#include "compiler/ui/FormFEdit.h"
#include "compiler/ui/FormModulKlassen.h"
#include "model/BasisDaten.h"
#include "model/base/Cp1252.h"
#include "model/base/ProgramPaths.h"
#include "model/base/ZYNOptionen.h"
#include "project/Global.h"
#include "shell/FormMain.h"
#include "shell/Translation.h"

namespace zyn {

namespace {

// The library file of that name in the system data folder (matched without regard to case when
// it exists, else the name as given).
std::string LibraryFile(const std::string& name) {
  const std::string folder = GetSystemPath();
  const std::string found = FindFileNoCase(folder, name);
  return found.empty() ? folder + name : found;
}

// The editor works on the programme's library itself; the views of the libraries follow it once
// it closes (saved or not, its edits stay in memory).
void EditLibrary(QWidget* parent, const std::string& name, bool withCommands,
                 std::unique_ptr<TZYNFunktionsListe>& global) {
  if (!global) global = std::make_unique<TZYNFunktionsListe>();
  {
    TFrmFEdit editor(*global, LibraryFile(name), withCommands && GBasisDaten ? &GBasisDaten->BefehlsListen : nullptr,
                     parent);
    editor.exec();
  }
  ToolLibraryChanged();
}

}  // namespace

void RegisterCompilerDialogs() {
  RegisterCommand("Modulklassen1", [](QWidget* parent) {
    TFrmModulKlassen editor(GetSystemPath(), parent);
    editor.exec();
  });
  RegisterCommand("FEditStandard", [](QWidget* parent) { EditLibrary(parent, "funcs.zyb", true, GSystemTools); });
  RegisterCommand("FEditUser", [](QWidget* parent) { EditLibrary(parent, "userfuncs.zyb", false, GUserTools); });
}

}  // namespace zyn
