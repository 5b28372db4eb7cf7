/*
 * Builds the shared world of the page tests: a temporary home made once per process and removed
 * after the last test, one QApplication, and one start of the globals and page registrations. It
 * also builds the sample project in memory and saves it. Each PageTest opens that saved sample in
 * a fresh main window, answers message boxes from a queue, and leaves no project or main window
 * behind. SaveAndReload and Screenshot use the window that SetUp made, so they need SetUp to have
 * run.
 */
#include "PageFixture.h"

#include "frames/FramePages.h"
#include "frames/ProjectPages.h"
#include "model/Anzeigetext.h"
#include "model/BasisDaten.h"
#include "model/Gruppe.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "project/Global.h"
#include "tests/compiler/CompilerFixture.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <filesystem>
#include <unistd.h>

namespace zyn::test {

namespace fs = std::filesystem;

namespace {

class HomeCleanup : public ::testing::Environment {
 public:
  // Runs once, after every test has finished; the error_code overload keeps a folder that is
  // already gone from failing the run.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(PageTestHome(), ec);
  }
};
// Registering during static initialisation hands the environment to gtest; the pointer is kept
// only so that the call runs.
const auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new HomeCleanup);

}  // namespace

const std::string& PageTestHome() {
  // Made on the first call only. The process id keeps parallel runs apart (e.g.
  // /tmp/zyn_pages_1234/), and leftovers of an earlier run with the same id are removed first.
  static const std::string home = [] {
    const fs::path dir = fs::temp_directory_path() / ("zyn_pages_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string() + "/";
  }();
  return home;
}

void EnsurePageGlobals() {
  if (!qApp) {
    // argc and argv are static because the QApplication refers to them for as long as it lives; an
    // application made elsewhere is used as it is.
    static int argc = 1;
    static char name[] = "pages_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives until the process ends
  }
  // Every SetUp calls this function, but the globals are initialised and the pages registered only
  // once per process.
  static bool done = false;
  if (done) return;
  done = true;
  // Set before InitGlobals, so that anything written under XDG_DATA_HOME lands inside the test
  // home.
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(PageTestHome() + "xdg"));
  TGlobalSetup setup;
  setup.ProgramPath = PageTestHome() + "zyn";
  setup.DefaultSystemData = std::string(ZYN_BINARY_DIR) + "/data/system";
  // Start messages are swallowed, so initialisation never waits on a dialog.
  setup.OnMessage = [](const std::string&, TStartMessageButton) {};
  InitGlobals(setup);
  TMainForm::SetRegistrationWait(0);
  TMainForm::SetCompileWait(0);
  RegisterObjectPages();
  RegisterProjectPages();
}

void FillSampleProject(TZYNProjekt& projekt) {
  TProjectBuilder b;
  projekt.ProjektGUID = "GUID-PAGES-0001";
  for (int a = 0; a < 2; ++a) {
    auto stm = std::make_unique<TSteuermodul>();
    stm->SetInternalName("STM" + std::to_string(a));
    stm->SetDisplayName("Steuermodul " + std::to_string(a));
    stm->SetAdresse(a);
    projekt.Steuermodule.Add(std::move(stm));
  }
  TSteuermodul& s0 = *projekt.Steuermodule.GetSteuermodul(0);
  TSteuermodul& s1 = *projekt.Steuermodule.GetSteuermodul(1);
  TModul& in = b.AddModul(s0, 0, 1, "INP", 3, 0, 0, {0, 1, 2}, {}, {}, "INPUT 8");
  in.SetDisplayName("Taster Flur");
  TModul& out = b.AddModul(s0, 2, 5, "OUT", 0, 5, 3, {}, {1, 2}, {}, "OUTPUT 8");
  out.SetDisplayName("Relais Keller");
  for (int n : {0, 1, 5}) b.AddMerker(s0, n).SetInternalName("MRK" + std::to_string(n));
  s0.Merker.FindByAddress(5)->SetDisplayName("Licht");
  b.AddMerker(s1, 0).SetInternalName("MRK1-0");
  // Input 0 of the input module goes to flag 5, and input 1 goes to channel 1 of the output
  // module.
  TVerbindung& toFlag = LinkFromInput(*in.Eingaenge().GetItem(0), in, 0, 1);
  SetObjectEndpoint(toFlag.Target(), kObjMerker, 0, "MRK", 5, 2);
  TVerbindung& toOut = LinkFromInput(*in.Eingaenge().GetItem(1), in, 0, 1);
  SetModuleEndpoint(toOut.Target(), out, 0, 1, 5, 2);
  TUhr& day = b.AddUhr(s0, 0, 31, 6, 30, 31, 22, 0);
  day.UhrenTyp = TUhrenTyp::utTag;
  TUhr& week = b.AddUhr(s0, 1, 1, 7, 0, 16, 18, 15);
  week.UhrenTyp = TUhrenTyp::utWoche;
  TUhr& blind = b.AddUhr(s0, 2, 127, 7, 30, 127, 20, 45);
  blind.UhrenTyp = TUhrenTyp::utRollade;
  b.AddText(s0, 0, "Guten Morgen", 2, "Licht an", 0).SetDisplayName("Begruessung");
  b.AddText(s0, 5, "Alarm", 1, "Keller", 2).SetDisplayName("Alarm");
  auto group = std::make_unique<TGruppe>();
  group->SetInternalName("GRP0");
  group->SetDisplayName("Alle Relais");
  group->SetAdresse(0);
  s0.Gruppen.Add(std::move(group));
}

std::unique_ptr<TZYNProjekt> NewProjectWithOneControlModule(const std::string& fileName) {
  auto projekt = std::make_unique<TZYNProjekt>();
  projekt->BasisDaten = GBasisDaten.get();
  projekt->FileName = PageTestHome() + fileName;
  auto stm = std::make_unique<TSteuermodul>();
  stm->SetInternalName("STM-NEU");
  stm->SetDisplayName("Steuermodul 0");
  stm->SetAdresse(0);
  // Address 0 is marked in the address set as well as given to the module.
  projekt->Steuermodule.Adressen.SetUsed(0);
  projekt->Steuermodule.Add(std::move(stm));
  return projekt;
}

std::string SaveSampleProject(const std::string& name) {
  TZYNProjekt projekt;
  FillSampleProject(projekt);
  const std::string file = PageTestHome() + name;
  projekt.SaveProjectFile(file, false);
  return file;
}

void PageTest::SetUp() {
  EnsurePageGlobals();
  SetBoolOption(boConfigAssist, true);
  GOptionFile->Optionen().Optionen->First().TrashNotice = true;  // told at an earlier save
  SetBoolOption(boConfirmDelete, false);
  // Records each text and type. Answers are taken front first, and an empty queue gives IDOK; e.g.
  // with answers {7, 6} the boxes return 7, 6, then IDOK.
  SetMessageDlgHook([this](const QString& text, const QString&, unsigned type) {
    shown.push_back(text);
    shownTypes.push_back(type);
    if (answers.empty()) return static_cast<int>(IDOK);
    const int a = answers.front();
    answers.erase(answers.begin());
    return a;
  });
  form = std::make_unique<TMainForm>();
  form->resize(1000, 700);
  form->show();
  QApplication::processEvents();
  // The sample is saved again before every test, so changes from an earlier test never carry over.
  form->OpenProject(SaveSampleProject("sample.zpf"));
  form->UpdateSideBarGroups();
}

void PageTest::TearDown() {
  if (form) {
    // Clearing the flag keeps closing from stopping on a question about saving changes.
    if (GProjekt) GProjekt->Modified = false;
    form->FM->SetCurrentFrame(QString());
    form->CloseProject();
    form.reset();
  }
  // Removed only after the window is gone; the hook captures this test, so it must not outlive it.
  SetMessageDlgHook({});
  GProjekt.reset();
}

QWidget* PageTest::ShowFrame(const char* key) {
  form->FM->SetCurrentFrame(QString::fromLatin1(key));
  QApplication::processEvents();
  return form->FM->GetFrame(QString::fromLatin1(key));
}

std::unique_ptr<TZYNProjekt> PageTest::SaveAndReload() {
  const std::string file = PageTestHome() + "saved.zpf";
  // An old file is removed first, so a failed save cannot let the reload read an earlier test's
  // project.
  std::remove(file.c_str());
  EXPECT_TRUE(GProjekt->SaveProjectFile(file, false));
  auto reread = std::make_unique<TZYNProjekt>();
  reread->LoadProjectFile(file);
  return reread;
}

void PageTest::Screenshot(QWidget* page, const std::string& name) {
  const QString folder = QStringLiteral(ZYN_BINARY_DIR) + QStringLiteral("/screenshots");
  QDir().mkpath(folder);
  const QSize old = form->size();
  // The window is enlarged only for the picture; processing events lets the layout follow before
  // grabbing and after restoring.
  form->resize(1280, 860);
  QApplication::processEvents();
  page->grab().save(folder + "/" + QString::fromStdString(name) + ".png");
  form->resize(old);
  QApplication::processEvents();
}

}  // namespace zyn::test
