#pragma once
// The programme's start and end, shared by the entry point and the journey tests, so that a test's
// main window is the one the user gets: the language file, the globals with the options beside the
// programme, every page, dialog command and visualisation class registered with the main window's
// tables, and the globals taken down again at the end (which saves the options).

#include "project/Global.h"

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

namespace zyn {

class TMainForm;

// The programme's application object. Every exception that a handler of an event lets escape into
// the event loop (of the main loop or of a dialog's) goes to the application's exception handler,
// which the main window makes the German error box, and the programme goes on: an exception
// leaving the loop would end the process at once, with the project unsaved and the options never
// written. The same fault repeated while its box is still open (a paint that fails each time) is
// not shown again in a box of its own.
class TProgramApplication : public QApplication {
 public:
  TProgramApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  std::vector<std::string> fShowing;  // the texts of the faults whose boxes are open
};

// The default system data that came with the programme: beside it in the build tree
// ("../data/system") or in the installed share folder ("../share/zyn/system"); empty when neither
// holds the tool library.
std::string DefaultSystemData(const std::string& programPath);

// The process settings that must be made before the application object exists (the browser
// page's web engine: shared OpenGL contexts, no sandbox as root; German dates in Qt's dialogs
// unless the environment names a language); the entry point and the journeys
// call it before their QApplication.
void PrepareProgramProcess();

// The first step of the entry point: where the environment names no language, chooses German dates
// and starts the programme anew with that environment and the same arguments (Qt reads the language
// of its dates once, while its libraries are initialised, before main runs). Returns when no new
// start was needed, or when it failed (the dates then stay as the environment has them).
void RestartWithGermanDates(char** argv);

// Registers every working page, dialog command and visualisation class (once per process; a second
// call changes nothing).
void RegisterProgramPages();

// Loads the language file (seeded from defaultSystemData first, LoadInstalledLanguageFile), brings
// up the globals for the programme at programPath (its options file is programPath + ".xml"; the
// system data is seeded from defaultSystemData) and registers the pages.
void StartProgramGlobals(const std::string& programPath, const std::string& defaultSystemData,
                         TStartMessage onMessage);

// Makes the main window behind the splash form, as at every start: its pages are made, the
// observers hooked and the project named (may be "") opened. Throws when the window cannot be made.
std::unique_ptr<TMainForm> CreateMainWindow(const std::string& projectFile);

// A request to end the programme (SIGTERM, SIGINT): the bus work under way is cancelled (a
// monitor stops listening, every link's telegrams end at once) and the window is closed as
// "Beenden" closes it, the save question included; while the bus port is still open or the window
// locked (the window refuses to close then) it is closed once the work has ended. The cancel
// ends when the user keeps the project. True when the window closed at once.
bool RequestProgramStop(TMainForm& form);

// Closes the open project and takes the globals down in the programme's order.
void EndProgramGlobals();

}  // namespace zyn
