#pragma once
// The objects that live for the whole run of the programme, independent of any project: names,
// base data, dimmer curves, options, observers, and a few translated program texts and word
// tables. InitGlobals brings them up in order at start, FreeGlobals takes them down at the end.
// Messages for the user go through a callback that the main window supplies.

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace zyn {

class TBasisDaten;
class TZYNKennlinienListe;
class TCustomObserver;
class TDisplayObserver;
class TSteuermodul;
class TZYNProjekt;
class TZYNFunktionsListe;

// Buttons of a start-up message: an error box with the single button Cancel or OK.
enum class TStartMessageButton { Cancel, OK };
using TStartMessage = std::function<void(const std::string& text, TStartMessageButton button)>;

struct TGlobalSetup {
  // The programme's own file; the options file is its name with ".xml" in the user's
  // configuration folder. Nothing is ever written into the programme's folder.
  std::string ProgramPath;
  // The built default system data folder; every file of it missing in the system data folder
  // named by the options is copied there (nothing is ever overwritten). Empty: no seeding.
  std::string DefaultSystemData;
  TStartMessage OnMessage;
};

extern std::unique_ptr<TBasisDaten> GBasisDaten;
extern std::unique_ptr<TZYNKennlinienListe> GKennlinien;
extern std::unique_ptr<TCustomObserver> GModulObserver, GUhrenObserver, GMerkerObserver, GTextObserver,
    GGruppenObserver, GSpareObserver;
extern std::unique_ptr<TZYNProjekt> GProjekt;
// The system tool library ("funcs.zyb") and the user tool library ("userfuncs.zyb").
extern std::unique_ptr<TZYNFunktionsListe> GSystemTools;
extern std::unique_ptr<TZYNFunktionsListe> GUserTools;
// Views of the two tool libraries listen for changes: the tool editor changes a library's tools in
// place (adds, renames, frees them) and tells every listener when it closes, so that no view keeps
// a tool that is gone or shows one as it was. The id removes the listener again.
int AddToolLibraryListener(std::function<void()> listener);
void RemoveToolLibraryListener(int id);
void ToolLibraryChanged();
extern bool GPortOpen;
extern bool GShowObjectHints;
extern std::string GVersionText;
extern std::string GProgramTitle;
extern std::string GProgramTag;
extern std::array<std::string, 3> GPORStateNames;
extern std::array<std::string, 2> GYesNoNames;
extern std::array<std::string, 3> GAlignmentNames;

// The folder a file dialog or file page of the programme starts in (open, save as, a control
// module's export and import, the bus pages' files): the open project's folder; without a project
// (or when its folder is gone) the folder last used by one of them; else the projects folder of
// the options. UTF-8 with a trailing "/"; "" only before the options are read. An installer whose
// projects lie in "Kunden/Müller Haus" no longer climbs down to them from the projects folder at
// every dialog.
std::string FileDialogFolder();
// Takes the folder of a file the user opened, saved, exported or imported as the folder last used
// (the file itself need not exist yet).
void RememberFileDialogFolder(const std::string& file);

// Runs once; later calls do nothing until FreeGlobals.
void InitGlobals(const TGlobalSetup& setup);
void FreeGlobals();
void InitGlobalTexts();
// The options file of the running programme ("" before InitGlobals).
const std::string& OptionFileName();
// The programme's own file as the start named it (TGlobalSetup::ProgramPath; "" before
// InitGlobals): what it installs beside itself is looked for in its folder.
const std::string& StartedProgramFile();
// Writes GOptionFile to the options file. EWriteError (German, naming the file) when it cannot be
// written, or when it is a damaged file of which no copy could be kept: that file is never written
// over (the message at start said so).
void WriteOptionFile();

// Attaches the five model observers to the objects of GProjekt; detaching clears the display
// observer first.
void AttachObservers();
// The same for the objects of one control module that joined the open project (an import).
void AttachObservers(TSteuermodul& stm);
void DetachObservers();
// Takes the value-changed and deleted handlers off the five model observers.
void ClearObserverEvents();
// Gives the five model observers the project's reactions: a deleted module, flag, clock, text
// or group leaves every link, group and tool of GProjekt; a renumbering (one object, or all
// objects of an accepted list edit together) is carried into every link. `run` wraps each
// reaction (the main window shows a wait cursor and lets nothing run while it closes); without
// it the reactions run as they are. A failing reaction leaves the links as they are.
using TReactionRunner = std::function<void(const std::function<void()>& reaction)>;
void HookObserverReactions(TReactionRunner run = {});

// Copies every file of source missing in target; the number of files copied.
int SeedFolder(const std::string& source, const std::string& target);

// Loads the language file (LoadLanguageFile) after seeding it: the "LANGUAGE.TXML" of the installed
// default system data is copied into the folder the language file is read from when none lies
// there, so that the first start, the set-up wizard included, speaks the language of the file it
// seeds. A file already there (the user's own) is kept. Runs before InitGlobals, whose texts pass
// the table.
void LoadInstalledLanguageFile(const std::string& defaultSystemData);

// The installed default of a file of the system data folder: the file of the same name (without
// regard to case) in the default system data the programme was started with; "" when the file lies
// in another folder or the programme brings no such file.
std::string InstalledDefaultOf(const std::string& systemFile);
// Puts the installed default in place of a damaged system data file, so that no installer has to
// delete a file by hand: the damaged file is first kept as its copy ("<name>.beschädigt",
// KeepDamagedCopy), then replaced safely by the default's bytes. Answers the copy's name (UTF-8).
// EWriteError (nothing written) when there is no default, no copy can be made or the file cannot
// be written.
std::string RestoreInstalledDefault(const std::string& systemFile);

}  // namespace zyn
