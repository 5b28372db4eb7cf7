#include "project/Global.h"

#include "compiler/toollib/FunktionsListe.h"
#include "display/DispObserver.h"
#include "model/BasisDaten.h"
#include "model/CharSet.h"
#include "model/EAFunktionen.h"
#include "model/Kennlinien.h"
#include "model/LinkMaintenance.h"
#include "model/Observer.h"
#include "model/UniqueNames.h"
#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/OptionFolders.h"
#include "model/base/ProgramPaths.h"
#include "model/base/Streams.h"
#include "model/base/Translator.h"
#include "model/base/ZYNOptionen.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"
#include "project/SystemHelpers.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

namespace zyn {

std::unique_ptr<TBasisDaten> GBasisDaten;
std::unique_ptr<TZYNKennlinienListe> GKennlinien;
std::unique_ptr<TCustomObserver> GModulObserver, GUhrenObserver, GMerkerObserver, GTextObserver, GGruppenObserver,
    GSpareObserver;
std::unique_ptr<TZYNProjekt> GProjekt;
std::unique_ptr<TZYNFunktionsListe> GSystemTools;
std::unique_ptr<TZYNFunktionsListe> GUserTools;
bool GPortOpen = false;
bool GShowObjectHints = true;
std::string GVersionText;
std::string GProgramTitle;
std::string GProgramTag;
std::array<std::string, 3> GPORStateNames;
std::array<std::string, 2> GYesNoNames;
std::array<std::string, 3> GAlignmentNames;

namespace {

namespace fs = std::filesystem;

bool gInitialised = false;
std::string gOptionFileName;
std::string gProgramFile;
// False while the options file is damaged and no copy of it could be kept: it is not written over.
bool gOptionFileWritable = true;
std::string gDefaultSystemData;  // the installed defaults the system data folder was seeded from
std::unique_ptr<TDisplayObserver> gDisplayObserver;
std::string gLastFileDialogFolder;  // with a trailing "/"

std::string T(const char* utf8) { return TranslateText(Ansi(utf8)); }

void Report(const TGlobalSetup& setup, const std::string& text, TStartMessageButton button = TStartMessageButton::OK) {
  if (setup.OnMessage) setup.OnMessage(text, button);
}

// A message about the system data, with the folder they are looked for in.
std::string InSystemFolder(const std::string& text, const std::string& folder) {
  return text + "\n" + T("Ordner der Systemdaten:") + " " + Utf8ToAnsi(folder);
}

// Loads a tool library of the system data folder (its name matched without regard to case).
// False when the file is missing. A damaged file is reported with the tool that does not read;
// the tools before it are loaded (the pages and the tool editor show them), the rest is missing.
bool LoadToolLibrary(const TGlobalSetup& setup, TZYNFunktionsListe& list, const std::string& folder,
                     const std::string& name) {
  const std::string file = FindFileNoCase(folder, name);
  if (file.empty() || !FileExists(file)) return false;
  const std::string damage = list.LoadReadableTools(file);
  // Each tool is one object of the library: a parent tool shows, uses and saves the library's
  // own sub-tool, not the copy that was current when the parent was saved.
  list.BindSubFunctions();
  if (!damage.empty()) {
    std::string text = Ansi("Die Funktionsbibliothek \"") + name + Ansi("\" ist beschädigt: ") + damage;
    if (list.Count() > 0) {
      text += "\n" + T("Geladen wurden die Tools davor:");
      for (int i = 0; i < list.Count(); ++i) text += (i ? ", \"" : " \"") + list.Key(i) + "\"";
      text += ".";
    }
    Report(setup, InSystemFolder(text, folder));
  }
  return true;  // present: a damage was reported instead of "not found"
}

// The names of the values that took their default, grouped by their group ("Path: SystemPath,
// GfxPath; Optionen: ConfirmDelete").
std::string ValueNamesText(const std::vector<std::string>& names) {
  std::vector<std::pair<std::string, std::string>> groups;
  for (const std::string& name : names) {
    const size_t dot = name.find('.');
    const std::string group = dot == std::string::npos ? std::string() : name.substr(0, dot);
    const std::string key = dot == std::string::npos ? name : name.substr(dot + 1);
    auto at = std::find_if(groups.begin(), groups.end(), [&group](const auto& g) { return g.first == group; });
    if (at == groups.end())
      groups.emplace_back(group, key);
    else
      at->second += ", " + key;
  }
  std::string text;
  for (const auto& [group, keys] : groups) text += (text.empty() ? "" : "; ") + (group.empty() ? keys : group + ": " + keys);
  return text;
}

// A damaged options file: a copy of it is kept, every value that reads is taken and only the
// others have their defaults; the message names them all. Without a copy the file is not written
// over, neither now nor later in the run (gOptionFileWritable). The message for the user.
std::string StartWithReadableOptions(const std::string& fileName) {
  std::string text = T("Die Optionsdatei") + " \"" + Utf8ToAnsi(fileName) + "\" " + T("ist beschädigt.");
  try {
    const std::string copy = KeepDamagedCopy(fileName);
    text += "\n" + T("Sie wurde aufbewahrt als") + " \"" + Utf8ToAnsi(copy) + "\".";
  } catch (const EWriteError& e) {
    text += "\n" + std::string(e.what()) + "\n" +
            T("Da keine Kopie von ihr angelegt werden kann, wird sie nicht überschrieben: Änderungen an den "
              "Einstellungen werden in dieser Sitzung nicht gespeichert.");
    gOptionFileWritable = false;
  }
  std::vector<std::string> unreadable;
  try {
    unreadable = GOptionFile->LoadReadableValues(fileName);
  } catch (const std::exception&) {
    GOptionFile->StartWithDefaults();
    unreadable = TZYNOptionFile::AllValueNames();
  }
  if (unreadable.empty()) {
    text += "\n" + T("Alle Einstellungen, die sie enthält, wurden gelesen.");
  } else if (unreadable.size() >= TZYNOptionFile::AllValueNames().size()) {
    text += "\n" + T("Keine ihrer Einstellungen konnte gelesen werden; alle haben ihren Standardwert.");
  } else {
    text += "\n" + T("Diese Einstellungen konnten nicht gelesen werden und haben ihren Standardwert:") + " " +
            ValueNamesText(unreadable) + ".\n" + T("Alle anderen wurden übernommen.");
  }
  if (gOptionFileWritable) {
    try {
      GOptionFile->SaveToFile(fileName);
    } catch (const std::exception& e) {
      text += "\n" + std::string(e.what());
    }
  }
  return text;
}

}  // namespace

void InitGlobalTexts() {
  GProgramTag = T(" ZORV ZYN V") + std::string(1, static_cast<char>(255));
  GPORStateNames = {T("Aus"), T("Memory"), T("Ein")};
  GYesNoNames = {T("Nein"), T("Ja")};
  GAlignmentNames = {T("linksbündig"), T("rechtsbündig"), T("zentriert")};
}

const std::string& OptionFileName() { return gOptionFileName; }

const std::string& StartedProgramFile() { return gProgramFile; }

std::string FileDialogFolder() {
  std::error_code ec;
  if (GProjekt && !GProjekt->FileName.empty()) {
    const fs::path folder = fs::path(GProjekt->FileName).parent_path();
    if (!folder.empty() && fs::is_directory(folder, ec)) return IncludeTrailingPathDelimiter(folder.string());
  }
  if (!gLastFileDialogFolder.empty() && fs::is_directory(gLastFileDialogFolder, ec)) return gLastFileDialogFolder;
  return GOptionFile ? GetProjectPath() : std::string();
}

void RememberFileDialogFolder(const std::string& file) {
  const fs::path folder = fs::path(file).parent_path();
  gLastFileDialogFolder = folder.empty() ? std::string() : IncludeTrailingPathDelimiter(folder.string());
}

void WriteOptionFile() {
  if (!GOptionFile || gOptionFileName.empty()) return;
  if (!gOptionFileWritable)
    throw EWriteError(T("Die Optionsdatei") + " \"" + Utf8ToAnsi(gOptionFileName) + "\" " +
                      T("ist beschädigt und wird nicht überschrieben, da keine Kopie von ihr angelegt werden konnte. "
                        "Die Einstellungen wurden nicht gespeichert."));
  GOptionFile->SaveToFile(gOptionFileName);
}

namespace {

// Copies the file unless the target exists; true when it was copied.
bool SeedFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (fs::exists(to, ec)) return false;
  try {
    const std::vector<uint8_t> bytes = ReadFileBytes(from.string());
    WriteFileAtomic(to.string(), bytes.data(), bytes.size());
    return true;
  } catch (const std::exception&) {
    // A file that cannot be copied is missed like any other missing file.
    return false;
  }
}

}  // namespace

int SeedFolder(const std::string& source, const std::string& target) {
  std::error_code ec;
  if (source.empty() || !fs::is_directory(source, ec)) return 0;
  fs::create_directories(target, ec);
  int copied = 0;
  for (const auto& entry : fs::directory_iterator(source, ec))
    if (entry.is_regular_file(ec) && SeedFile(entry.path(), fs::path(target) / entry.path().filename())) ++copied;
  return copied;
}

void LoadInstalledLanguageFile(const std::string& defaultSystemData) {
  const std::string installed =
      defaultSystemData.empty() ? std::string() : FindFileNoCase(defaultSystemData, "LANGUAGE.TXML");
  // A user's own file, under any spelling, is kept: it is the one read.
  if (!installed.empty() && FindFileNoCase(SystemDataFolder(), "LANGUAGE.TXML").empty()) {
    std::error_code ec;
    fs::create_directories(SystemDataFolder(), ec);
    SeedFile(installed, SystemDataFolder() + "LANGUAGE.TXML");
  }
  LoadLanguageFile();
}

std::string InstalledDefaultOf(const std::string& systemFile) {
  std::error_code ec;
  const fs::path file(systemFile);
  if (gDefaultSystemData.empty() || !fs::equivalent(file.parent_path(), fs::path(GetSystemPath()), ec)) return {};
  return FindFileNoCase(IncludeTrailingPathDelimiter(gDefaultSystemData), file.filename().string());
}

std::string RestoreInstalledDefault(const std::string& systemFile) {
  const std::string source = InstalledDefaultOf(systemFile);
  if (source.empty())
    throw EWriteError(Ansi("Für \"") + Utf8ToAnsi(systemFile) +
                      Ansi("\" ist keine mitgelieferte Fassung installiert."));
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadFileBytes(source);
  } catch (const EReadError& e) {
    throw EWriteError(e.what());
  }
  const std::string copy = KeepDamagedCopy(systemFile);
  WriteFileAtomic(systemFile, bytes.data(), bytes.size());
  return copy;
}

void InitGlobals(const TGlobalSetup& setup) {
  if (gInitialised) return;
  gInitialised = true;
  // 1, 2: program texts and title.
  InitGlobalTexts();
  GVersionText = " V" + GetProgramVersion();
  GProgramTitle = T("ZORV ZYN Systemsoftware") + GVersionText;

  // 3: names, base data, curves, options.
  GUniqueNames = std::make_unique<TUniqueNames>();
  GBasisDaten = std::make_unique<TBasisDaten>();
  GKennlinien = std::make_unique<TZYNKennlinienListe>();
  GOptionFile = std::make_unique<TZYNOptionFile>(UserDataFolder());

  // 4, 5: the options file; its defaults on the first run, saved at once.
  gProgramFile = setup.ProgramPath;
  gOptionFileName = OptionFilePath(setup.ProgramPath);
  ForceDirectories(ExtractFilePath(gOptionFileName));
  gOptionFileWritable = true;
  if (GOptionFile->LoadOptionFile(gOptionFileName) == TXMLCollection::TFileState::Damaged)
    Report(setup, StartWithReadableOptions(gOptionFileName), TStartMessageButton::OK);
  try {
    // A damaged file was read over the defaults (FirstRun set); one without a copy is never written.
    if (gOptionFileWritable) GOptionFile->ApplyFirstRun(gOptionFileName);
  } catch (const std::exception& e) {
    // The defaults stay applied in memory; the file is tried again at the end of the run. The user
    // learns now that the settings will not last (a folder where the file belongs, a folder that
    // cannot be written): else the set-up wizard would come back at every start unexplained.
    Report(setup,
           T("Die Optionsdatei kann nicht geschrieben werden:") + "\n" + e.what() + "\n" +
               T("Die Einstellungen gelten nur bis zum Ende dieser Sitzung."),
           TStartMessageButton::OK);
  }

  // Every data folder the options name exists before anything is read or written there.
  for (const TFolderProblem& problem : EnsureOptionFolders(GOptionFile->Optionen().Path->First(), gOptionFileName))
    Report(setup, problem.Message, TStartMessageButton::OK);

  const std::string systemPath = GetSystemPath();
  gDefaultSystemData = setup.DefaultSystemData;
  SeedFolder(setup.DefaultSystemData, systemPath);

  // 6, 7: the tool libraries; the user library is optional.
  GSystemTools = std::make_unique<TZYNFunktionsListe>();
  if (!LoadToolLibrary(setup, *GSystemTools, systemPath, "funcs.zyb"))
    Report(setup, InSystemFolder(T("Die Funktionsmakros wurden nicht gefunden") + " (\"funcs.zyb\")", systemPath),
           TStartMessageButton::Cancel);
  GUserTools = std::make_unique<TZYNFunktionsListe>();
  LoadToolLibrary(setup, *GUserTools, systemPath, "userfuncs.zyb");

  // 8: base data; every problem names its file.
  if (!GBasisDaten->Load(systemPath)) {
    std::string text = T("Die Basisdaten wurden nicht gefunden");
    for (const std::string& problem : GBasisDaten->Problems()) text += "\n" + problem;
    Report(setup, InSystemFolder(text, systemPath), TStartMessageButton::Cancel);
  } else {
    for (const std::string& problem : GBasisDaten->Problems()) Report(setup, InSystemFolder(problem, systemPath));
  }
  if (GBasisDaten->CatalogueIdentWrong())
    Report(setup, InSystemFolder(T("Keine gültige Modulklassendatei") + " (\"MODULE.ZBC\")", systemPath),
           TStartMessageButton::Cancel);
  // The special display characters are read by the transfer; damage is told now.
  const std::string chars = FindFileNoCase(systemPath, "chars.zyb");
  std::vector<TZYNCharSet> charSets;
  if (!chars.empty() && ReadCharSets(chars, charSets) == TCharFileState::Damaged)
    Report(setup, InSystemFolder(T("Die Sonderzeichen \"chars.zyb\" sind beschädigt; nur die lesbaren Zeichensätze "
                                   "werden verwendet."),
                                 systemPath));

  // 9: dimmer curves; a missing file is told before the standard curves are made and saved.
  GKennlinien->LoadOrCreate(systemPath + "Kennlinien.xml", *GUniqueNames,
                            [&setup](const std::string& text) { Report(setup, text, TStartMessageButton::OK); });

  // 10: observers.
  GModulObserver = std::make_unique<TCustomObserver>();
  GUhrenObserver = std::make_unique<TCustomObserver>();
  GMerkerObserver = std::make_unique<TCustomObserver>();
  GTextObserver = std::make_unique<TCustomObserver>();
  GGruppenObserver = std::make_unique<TCustomObserver>();
  GSpareObserver = std::make_unique<TCustomObserver>();
  gDisplayObserver = std::make_unique<TDisplayObserver>();
  GDisplayObserver = gDisplayObserver.get();

  // 11.
  GShowObjectHints = true;
  GPortOpen = false;
}

void FreeGlobals() {
  if (!gInitialised) return;
  gLastFileDialogFolder.clear();
  ClearObserverEvents();
  GDisplayObserver = nullptr;
  gDisplayObserver.reset();
  for (auto* o :
       {&GModulObserver, &GUhrenObserver, &GMerkerObserver, &GTextObserver, &GGruppenObserver, &GSpareObserver})
    o->reset();
  GKennlinien.reset();
  GBasisDaten.reset();
  GSystemTools.reset();
  GUserTools.reset();
  GUniqueNames.reset();
  if (GOptionFile) {
    try {
      WriteOptionFile();
    } catch (const std::exception&) {
      // Nothing to tell at program end (a damaged file without a copy was told at start).
    }
    GOptionFile.reset();
  }
  GProgramTitle.clear();
  GProgramTag.clear();
  GVersionText.clear();
  gOptionFileName.clear();
  gProgramFile.clear();
  gDefaultSystemData.clear();
  gInitialised = false;
}

namespace {
std::vector<std::pair<int, std::function<void()>>>& ToolLibraryListeners() {
  static std::vector<std::pair<int, std::function<void()>>> listeners;
  return listeners;
}
}  // namespace

int AddToolLibraryListener(std::function<void()> listener) {
  static int next = 0;
  ToolLibraryListeners().emplace_back(++next, std::move(listener));
  return next;
}

void RemoveToolLibraryListener(int id) {
  std::erase_if(ToolLibraryListeners(), [id](const auto& l) { return l.first == id; });
}

void ToolLibraryChanged() {
  // A listener may add or remove listeners: each is called from a copy.
  const auto listeners = ToolLibraryListeners();
  for (const auto& l : listeners) l.second();
}

void AttachObservers(TSteuermodul& stm) {
  for (int i = 0; i < stm.Module.Count(); ++i) stm.Module.GetModul(i)->AttachObserver(GModulObserver.get());
  for (int i = 0; i < stm.Uhren.Count(); ++i) stm.Uhren.GetUhr(i)->AttachObserver(GUhrenObserver.get());
  for (int i = 0; i < stm.Merker.Count(); ++i) stm.Merker.GetMerker(i)->AttachObserver(GMerkerObserver.get());
  for (int i = 0; i < stm.Texte.Count(); ++i) stm.Texte.GetAnzeigetext(i)->AttachObserver(GTextObserver.get());
  for (int i = 0; i < stm.Gruppen.Count(); ++i) stm.Gruppen.GetGruppe(i)->AttachObserver(GGruppenObserver.get());
}

void AttachObservers() {
  if (!GProjekt) return;
  GProjekt->AttachModulObserver(GModulObserver.get());
  GProjekt->AttachUhrenObserver(GUhrenObserver.get());
  GProjekt->AttachMerkerObserver(GMerkerObserver.get());
  GProjekt->AttachTextObserver(GTextObserver.get());
  GProjekt->AttachGruppenObserver(GGruppenObserver.get());
}

namespace {

// The control module and the kind (base class, 25, 26, 253, 254) of an observed object.
bool ObservedKind(TBaseObject* s, int& stm, int& kind) {
  if (auto* m = dynamic_cast<TModul*>(s); m && m->Steuermodul()) {
    stm = m->Steuermodul()->Adresse();
    kind = m->BasisKlasse;
    return true;
  }
  const TSteuermodul* owner = nullptr;
  if (auto* u = dynamic_cast<TUhr*>(s)) {
    owner = u->Steuermodul;
    kind = kObjUhr;
  } else if (auto* f = dynamic_cast<TMerker*>(s)) {
    owner = f->Steuermodul;
    kind = kObjMerker;
  } else if (auto* t = dynamic_cast<TAnzeigetext*>(s)) {
    owner = t->Steuermodul;
    kind = kObjAnzeigetext;
  } else if (auto* g = dynamic_cast<TGruppe*>(s)) {
    owner = g->Steuermodul;
    kind = kObjGruppe;
  }
  if (owner == nullptr) return false;
  stm = owner->Adresse();
  return true;
}

// Each group of changes of one kind in one control module goes to the project as one map.
void NumbersChanged(const std::vector<TValueChange>& changes) {
  std::vector<std::pair<std::pair<int, int>, TRenumberMap>> groups;
  for (const TValueChange& c : changes) {
    int stm = 0;
    int kind = 0;
    if (!ObservedKind(c.Sender, stm, kind)) continue;
    const bool modul = kind >= 0 && kind <= 7;
    const TRenumbering r{modul ? LogicTypeOfModul(kind, c.OldValue) : kind, c.OldValue, c.NewValue,
                         modul ? c.Sender : nullptr};
    auto at = std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
      return g.first == std::pair{stm, kind};
    });
    if (at == groups.end()) {
      groups.push_back({{stm, kind}, {}});
      at = groups.end() - 1;
    }
    at->second.push_back(r);
  }
  for (const auto& [key, map] : groups) GProjekt->ObjectAddressesChanged(key.first, key.second, map);
}

}  // namespace

void HookObserverReactions(TReactionRunner run) {
  auto guarded = [run](std::function<void()> reaction) {
    auto safe = [reaction] {
      try {
        if (GProjekt) reaction();
      } catch (const std::exception&) {
        // The links keep their references; nothing else depends on it.
      }
    };
    if (run)
      run(safe);
    else
      safe();
  };
  if (GModulObserver)
    GModulObserver->OnClientDeleted = [guarded](TBaseObject* s) {
      if (auto* m = dynamic_cast<TModul*>(s); m && m->Steuermodul())
        guarded([m] { GProjekt->ModulDeleted(m->Steuermodul()->Adresse(), *m); });
    };
  if (GUhrenObserver)
    GUhrenObserver->OnClientDeleted = [guarded](TBaseObject* s) {
      if (auto* u = dynamic_cast<TUhr*>(s); u && u->Steuermodul)
        guarded([u] { GProjekt->UhrDeleted(u->Steuermodul->Adresse(), *u); });
    };
  if (GMerkerObserver)
    GMerkerObserver->OnClientDeleted = [guarded](TBaseObject* s) {
      if (auto* f = dynamic_cast<TMerker*>(s); f && f->Steuermodul)
        guarded([f] { GProjekt->MerkerDeleted(f->Steuermodul->Adresse(), *f); });
    };
  if (GTextObserver)
    GTextObserver->OnClientDeleted = [guarded](TBaseObject* s) {
      if (auto* t = dynamic_cast<TAnzeigetext*>(s); t && t->Steuermodul)
        guarded([t] { GProjekt->TextDeleted(t->Steuermodul->Adresse(), *t); });
    };
  if (GGruppenObserver)
    GGruppenObserver->OnClientDeleted = [guarded](TBaseObject* s) {
      if (auto* g = dynamic_cast<TGruppe*>(s); g && g->Steuermodul)
        guarded([g] { GProjekt->GruppeDeleted(g->Steuermodul->Adresse(), *g); });
    };
  // A renamed channel (its module tells), clock or flag (each tells itself): every copy of its name
  // follows.
  for (auto* o : {GModulObserver.get(), GUhrenObserver.get(), GMerkerObserver.get()}) {
    if (o == nullptr) continue;
    o->OnViewChanged = [guarded](TBaseObject* s, const std::string&, const std::string& newText) {
      if (auto* k = dynamic_cast<TKanal*>(s))
        guarded([name = k->InternalName(), newText] { GProjekt->ChannelRenamed(name, newText); });
    };
  }
  for (auto* o : {GModulObserver.get(), GUhrenObserver.get(), GMerkerObserver.get(), GTextObserver.get(),
                  GGruppenObserver.get()}) {
    if (o == nullptr) continue;
    o->OnClientValueChanged = [guarded](TBaseObject* s, int32_t oldValue, int32_t newValue) {
      guarded([=] { NumbersChanged({TValueChange{s, oldValue, newValue}}); });
    };
    o->OnClientValuesChanged = [guarded](const std::vector<TValueChange>& changes) {
      guarded([changes] { NumbersChanged(changes); });
    };
  }
}

void ClearObserverEvents() {
  for (auto* o : {&GModulObserver, &GUhrenObserver, &GMerkerObserver, &GTextObserver, &GGruppenObserver}) {
    if (!*o) continue;
    (*o)->OnClientValueChanged = nullptr;
    (*o)->OnClientValuesChanged = nullptr;
    (*o)->OnClientDeleted = nullptr;
    (*o)->OnViewChanged = nullptr;
  }
}

void DetachObservers() {
  if (GDisplayObserver) GDisplayObserver->Clear();
  if (!GProjekt) return;
  GProjekt->DetachModulObserver(GModulObserver.get());
  GProjekt->DetachMerkerObserver(GMerkerObserver.get());
  GProjekt->DetachUhrenObserver(GUhrenObserver.get());
  GProjekt->DetachTextObserver(GTextObserver.get());
  GProjekt->DetachGruppenObserver(GGruppenObserver.get());
}

}  // namespace zyn
