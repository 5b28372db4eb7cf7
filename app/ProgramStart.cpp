#include "app/ProgramStart.h"

#include "bus/ZYNComm.h"
#include "bus/ui/BusPage.h"
#include "bus/ui/FrSTMMonitor.h"
#include "bus/ui/ClockPages.h"
#include "bus/ui/ServicePages.h"
#include "bus/ui/TransferPages.h"
#include "compiler/ui/CompilerDialogs.h"
#include "display/ui/DisplayPages.h"
#include "frames/FramePages.h"
#include "frames/ProjectPages.h"
#include "frames/browser/FrBrowser.h"
#include "logic/LogicPages.h"
#include "logic/TemplatePages.h"
#include "model/base/Translator.h"
#include "platform/ExceptionHandler.h"
#include "platform/GermanQt.h"
#include "platform/MessageDlg.h"
#include "platform/ModelTextGuard.h"
#include "print/ui/FrPrintVorschau.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "shell/BarLibraryTexts.h"
#include "shell/FormMain.h"
#include "shell/FormSplash.h"
#include "shell/Translation.h"
#include "visu/ui/FrameVisuPages.h"
#include "visu/ui/VisuComponent.h"
#include "widgets/common/WidgetText.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <exception>

#include <unistd.h>

namespace zyn {

TProgramApplication::TProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TProgramApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    const std::exception_ptr fault = std::current_exception();
    std::string text;
    try {
      std::rethrow_exception(fault);
    } catch (const std::exception& e) {
      text = e.what();
    } catch (...) {
      // of no known kind: the handler names it as an unknown error
    }
    if (std::find(fShowing.begin(), fShowing.end(), text) != fShowing.end()) return false;
    fShowing.push_back(text);
    ApplicationHandleException(fault);  // never throws
    fShowing.pop_back();
    return false;
  }
}

std::string DefaultSystemData(const std::string& programPath) {
  const QDir dir = QFileInfo(QString::fromStdString(programPath)).absoluteDir();
  for (const char* relative : {"../data/system", "../share/zyn/system"}) {
    const QString candidate = QDir::cleanPath(dir.filePath(QString::fromLatin1(relative)));
    if (QFileInfo(candidate + QStringLiteral("/funcs.zyb")).exists()) return candidate.toStdString();
  }
  return {};
}

void RestartWithGermanDates(char** argv) {
  if (PreferGermanSystemDates()) ::execv("/proc/self/exe", argv);
}

void PrepareProgramProcess() {
  PrepareBrowserEngine();
  PreferGermanSystemDates();
}

void RegisterProgramPages() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterObjectPages();
  RegisterDisplayPages();
  RegisterCompilerDialogs();
  RegisterVisuClasses();  // pages read from a project build their controls by class name
  RegisterVisuPages();
  RegisterProjectPages();
  RegisterBrowserPage();
  RegisterLogicPages();
  RegisterTemplatePages();
  RegisterPrintPages();
  RegisterServicePages();
  RegisterClockPages();
  RegisterTransferPages();
  InstallSerialPortExceptionHandler();
}

void StartProgramGlobals(const std::string& programPath, const std::string& defaultSystemData,
                         TStartMessage onMessage) {
  LoadInstalledLanguageFile(defaultSystemData);
  InstallBarLibraryTexts();  // the libraries' menus and dialogs speak German from the start
  InstallModelTextGuard(TellRefusedCharacter);  // no entry takes a character the project cannot hold
  TGlobalSetup setup;
  setup.ProgramPath = programPath;
  setup.DefaultSystemData = defaultSystemData;
  setup.OnMessage = std::move(onMessage);
  InitGlobals(setup);
  RegisterProgramPages();
}

std::unique_ptr<TMainForm> CreateMainWindow(const std::string& projectFile) {
  auto splash = std::make_unique<TSplash>();
  splash->show();
  QApplication::processEvents();
  auto main = std::make_unique<TMainForm>(projectFile, splash.get());
  // A page of the table that could not be made leaves its commands and side-bar items disabled:
  // the user learns which pages are missing instead of meeting grey items.
  const std::vector<std::string> missing = main->MissingPages();
  if (!missing.empty()) {
    QStringList titles;
    for (const std::string& title : missing) titles << TranslatedText(title.c_str());
    splash.reset();
    MessageDlg(nullptr,
               TranslatedText("Diese Seiten konnten nicht angelegt werden und fehlen im Programm:") +
                   QStringLiteral("\n") + titles.join(QStringLiteral("\n")),
               TranslatedText("Fehler"), MB_OK | MB_ICONERROR);
  }
  return main;
}

bool RequestProgramStop(TMainForm& form) {
  TZYNComm::CancelAllLinks(true);
  form.OnCloseKept = [] { TZYNComm::CancelAllLinks(false); };
  // The monitor listens on the port's thread with nothing waiting on the window's: it stops here.
  if (auto* monitor = dynamic_cast<TFrSTMMonitor*>(form.FM->GetFrame(QStringLiteral("FrSTMMonitor"))))
    if (monitor->Listening()) monitor->BtnStopClick();
  if (form.close()) return true;
  // The window refuses to close while the cancelled bus work still holds the port or a compile
  // keeps it locked; the stop request is not lost: the window is closed once that work has ended.
  // (A "Abbrechen" to the save question keeps the project: then nothing waits.)
  if (!GPortOpen && !form.Locked()) return false;
  auto* wait = form.findChild<QTimer*>(QStringLiteral("StopRequestWait"), Qt::FindDirectChildrenOnly);
  if (!wait) {
    wait = new QTimer(&form);
    wait->setObjectName(QStringLiteral("StopRequestWait"));
    wait->setInterval(100);
    QObject::connect(wait, &QTimer::timeout, &form, [&form, wait] {
      if (GPortOpen || form.Locked()) return;
      wait->stop();
      form.close();
    });
  }
  wait->start();
  return false;
}

void EndProgramGlobals() {
  GProjekt.reset();
  FreeGlobals();
  GLanguageFile.reset();
}

}  // namespace zyn
