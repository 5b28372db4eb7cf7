// The main window as the user meets it: its bars, the project of the command line, the close
// question, the set-up wizard, the recent files and the window's bounds.

#include "MainWindowFixture.h"
#include "compiler/toollib/FunktionsListe.h"
#include "compiler/toollib/Real48.h"
#include "compiler/toollib/ZYNFunction.h"
#include "model/ModulListe.h"
#include "model/Observer.h"
#include "model/base/ComponentRecord.h"
#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/Streams.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/SystemHelpers.h"
#include "project/Steuermodul.h"
#include "visu/VisuProject.h"
#include "shell/Einrichtungsexperte.h"
#include "shell/FormSplash.h"
#include "shell/GlobalGui.h"
#include "shell/RecentFiles.h"
#include "tests/support/Files.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarColorItems.h"
#include "widgets/bars/BarItem.h"
#include "widgets/bars/BarMRUListItem.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/LookAndFeels.h"
#include "widgets/bars/BarTexts.h"
#include "widgets/bars/BarToolbarControl.h"
#include "widgets/bars/SideBar.h"
#include "widgets/bars/SideBarGroup.h"
#include "widgets/bars/SideBarGroups.h"
#include "widgets/common/BrowseDr.h"
#include "widgets/common/FoldPanel.h"
#include "widgets/common/GPanel.h"
#include "widgets/common/ZsStatusBar.h"
#include "widgets/controls/ZCLApplication.h"
#include "tests/widgets/controls/BrowsePlacement.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QSet>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <numeric>
#include <filesystem>
#include <stdexcept>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

TEST_F(MainWindowTest, BuildsWithMenusToolbarsSideBarAndStatusBar) {
  TMainForm form;
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(GetMessageHandler(), static_cast<IMessageHandler*>(&form));
  ASSERT_NE(form.MainMenu, nullptr);
  EXPECT_TRUE(form.MainMenu->IsMainMenu());
  ASSERT_EQ(form.Toolbars.size(), 5u);
  for (TzbBar* bar : form.Toolbars) EXPECT_TRUE(bar->Visible());
  for (const char* name : {"Datei1", "Bearbeiten1", "Steuermodul1", "Datenbanken1", "Einstellungen1", "Hilfe1",
                           "Erstellen", "Speichern1", "Schlieen1", "NOpen", "berZYN1", "btnHelpRequest"})
    EXPECT_NE(form.Item(name), nullptr) << name;
  EXPECT_EQ(form.SB->Groups().Count(), 6);
  EXPECT_EQ(form.SB->GetVisibleGroupCount(), 1);  // no project: only "Projekt"
  EXPECT_TRUE(form.SB->isVisibleTo(&form));
  EXPECT_TRUE(form.FP->isVisibleTo(&form));
  // The page host has no bevel of its own: an empty host is button shadow up to its edges.
  EXPECT_EQ(form.FM->frameWidth(), 0);
  EXPECT_EQ(form.FM->contentsRect(), form.FM->rect());
  EXPECT_EQ(form.StatusBar1->PanelCount(), 3);
  EXPECT_TRUE(form.StatusBar1->isVisibleTo(&form));
  EXPECT_GE(form.width(), 640);
  EXPECT_GE(form.height(), 480);
  // Without a project nothing that needs one is enabled; opening is.
  EXPECT_FALSE(form.Item("Speichern1")->GetEnabled());
  EXPECT_FALSE(form.Item("Erstellen")->GetEnabled());
  EXPECT_TRUE(form.Item("ffnen1")->GetEnabled());
  EXPECT_TRUE(form.Item("berZYN1")->GetEnabled());

  const QImage shot = form.grab().toImage();
  shot.save(QString::fromLatin1(ZYN_BINARY_DIR) + QStringLiteral("/main_window.png"));
  QSet<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 3)
    for (int x = 0; x < shot.width(); x += 3) colours.insert(shot.pixel(x, y));
  EXPECT_GT(colours.size(), 8);  // bars, side bar and panels were painted
}

TEST_F(MainWindowTest, CommandLineProjectShowsItsNameAndEnablesTheProjectCommands) {
  for (const char* name : {"klein.zpf", "klein.zcf"}) {
    const std::string file = SaveSmallProject(name);
    TMainForm form(file);
    form.show();
    QApplication::processEvents();
    ASSERT_NE(GProjekt, nullptr) << name;
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(" - [") + QString::fromLatin1(name) + QStringLiteral("]")))
        << form.windowTitle().toStdString();
    EXPECT_EQ(GProjekt->Zipped, std::string(name).find(".zcf") != std::string::npos);
    EXPECT_EQ(GProjekt->Steuermodule.Count(), 1);
    EXPECT_EQ(form.RecentFiles().front(), file);
    EXPECT_TRUE(form.Item("Speichern1")->GetEnabled());
    EXPECT_TRUE(form.Item("Erstellen")->GetEnabled());
    EXPECT_FALSE(form.Item("ffnen1")->GetEnabled());
    EXPECT_EQ(form.SB->GetVisibleGroupCount(), 5);
    EXPECT_TRUE(shown.empty());
    form.close();
    EXPECT_EQ(GProjekt, nullptr);
  }
}

// A project named relative to the folder the programme starts in is kept under its full name:
// the recent-files list, read at a later start from another folder, still leads to it.
TEST_F(MainWindowTest, ARelativeCommandLineNameIsKeptAsTheFullName) {
  const std::string file = SaveSmallProject("relativ.zpf");
  const fs::path before = fs::current_path();
  fs::current_path(fs::path(file).parent_path());
  struct TBack {
    fs::path Folder;
    ~TBack() { fs::current_path(Folder); }
  } back{before};
  TMainForm form("./relativ.zpf");
  ASSERT_NE(GProjekt, nullptr);
  EXPECT_EQ(fs::path(GProjekt->FileName), fs::path(file).lexically_normal());
  ASSERT_FALSE(form.RecentFiles().empty());
  EXPECT_EQ(fs::path(form.RecentFiles().front()), fs::path(file).lexically_normal());
  GProjekt->Modified = false;
  EXPECT_TRUE(form.close());
}

TEST_F(MainWindowTest, BadCommandLineFilesStartWithoutProject) {
  {
    // A missing file and a link in a loop are named with their cause.
    TMainForm missing(TestHome() + "fehlt.zpf");
    EXPECT_EQ(GProjekt, nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].contains(QString::fromStdString("\"" + TestHome() + "fehlt.zpf\" konnte nicht ge")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("(Datei oder Ordner nicht gefunden)"))) << shown[0].toStdString();
    fs::create_symlink("schleife.zpf", fs::path(TestHome()) / "schleife.zpf");
    TMainForm loop(TestHome() + "schleife.zpf");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[1].contains(QStringLiteral("symbolischer Verkn"))) << shown[1].toStdString();
    shown.clear();
  }

  const std::string junk = TestHome() + "kein_projekt.zpf";
  WriteFileAtomic(junk, std::string("das ist kein Projekt"));
  TMainForm form(junk);
  EXPECT_EQ(GProjekt, nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("keine ZYN Projektdatei")));
}

struct CloseCase {
  int Answer;
  bool Saved;
  bool Closed;
};

TEST_F(MainWindowTest, CloseAsksToSaveAModifiedProject) {
  for (const CloseCase c : {CloseCase{6, true, true}, CloseCase{7, false, true}, CloseCase{2, false, false}}) {
    const std::string file = SaveSmallProject("frage.zpf");
    const std::string before = ReadWholeFile(file);
    TMainForm form(file);
    form.show();
    QApplication::processEvents();
    ASSERT_NE(GProjekt, nullptr);
    GProjekt->ProjektDaten.ProjektName = "Neu";
    GProjekt->Modified = true;
    shown.clear();
    answers = {c.Answer};
    const bool closed = form.close();
    ASSERT_EQ(shown.size(), 1u) << c.Answer;
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Das Projekt wurde geändert.")));
    EXPECT_EQ(closed, c.Closed) << c.Answer;
    EXPECT_EQ(ReadWholeFile(file) != before, c.Saved) << c.Answer;
    EXPECT_EQ(GProjekt != nullptr, !c.Closed) << c.Answer;
    EXPECT_EQ(form.isVisible(), !c.Closed) << c.Answer;
    if (!c.Closed) {
      // The project stays with its caption; an unmodified close then goes through.
      EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("[frage.zpf]")));
      GProjekt->Modified = false;
      EXPECT_TRUE(form.close());
    }
  }
}

TEST_F(MainWindowTest, CloseIsRefusedWhileLockedOrWhileABusPortIsOpen) {
  TMainForm form(SaveSmallProject("gesperrt.zpf"));
  form.show();
  form.LockUserInterface();
  EXPECT_FALSE(form.Item("Speichern1")->GetEnabled());
  EXPECT_FALSE(form.close());
  form.UnlockUserInterface();
  EXPECT_TRUE(form.Item("Speichern1")->GetEnabled());
  GPortOpen = true;
  EXPECT_FALSE(form.close());
  // Refused without a word; once the port is closed the user closes again.
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.StatusBar1->Panel(0)->Text().isEmpty()) << form.StatusBar1->Panel(0)->Text().toStdString();
  EXPECT_TRUE(form.isVisible());
  GPortOpen = false;
  EXPECT_NE(GProjekt, nullptr);
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.close());
  EXPECT_TRUE(shown.empty());
}

// Until it is finished the wizard comes back at an activation of the main window, once the user
// has worked in the main window and been in another application; the main window's own
// activation as the wizard closes does not bring it back (which would show it again at once,
// without end).
TEST_F(MainWindowTest, ACancelledWizardComesBackAfterTheUserWasInAnotherApplication) {
  SetBoolOption(boConfigAssist, false);
  TMainForm form;
  form.show();
  auto* app = static_cast<QGuiApplication*>(QCoreApplication::instance());
  // Every wizard is cancelled as it comes; with leaveMeanwhile the user first goes to another
  // application while it is open.
  int wizards = 0;
  bool leaveMeanwhile = false;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* w = qobject_cast<TFormEinrichtungsexperte*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible()) return;
    ++wizards;
    if (leaveMeanwhile) emit app->applicationStateChanged(Qt::ApplicationInactive);
    w->reject();
  });
  watch.start();
  // The main window becomes the active window, its queued activation runs.
  auto activate = [&] {
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
  };
  form.RunSetupWizardWhenDue();
  EXPECT_EQ(wizards, 1);
  EXPECT_FALSE(GetBoolOption(boConfigAssist));
  // The activation as the wizard closes; the moment before it, with no window of ours active.
  emit app->applicationStateChanged(Qt::ApplicationInactive);
  activate();
  EXPECT_EQ(wizards, 1);
  // A click in the main window, from there into another application and back.
  QTest::mouseClick(form.TP, Qt::LeftButton);
  emit app->applicationStateChanged(Qt::ApplicationInactive);
  emit app->applicationStateChanged(Qt::ApplicationActive);
  leaveMeanwhile = true;
  activate();
  EXPECT_EQ(wizards, 2);
  // Left while it was open: closing it does not bring it back.
  leaveMeanwhile = false;
  activate();
  EXPECT_EQ(wizards, 2);
  QApplication::processEvents();

  // Once the options record it as completed, it does not come, neither at a new start nor after
  // the user was in another application.
  SetBoolOption(boConfigAssist, true);
  QTest::mouseClick(form.TP, Qt::LeftButton);
  emit app->applicationStateChanged(Qt::ApplicationInactive);
  activate();
  TMainForm next;
  next.show();
  next.RunSetupWizardWhenDue();
  QApplication::processEvents();
  EXPECT_EQ(wizards, 2);
}

TEST(RecentFiles, AddMovesTrimsAndComparesExactly) {
  struct Case {
    std::vector<std::string> List;
    std::string Name;
    int Max;
    std::vector<std::string> Expected;
  };
  const Case cases[] = {
      {{}, "/p/a.zpf", 4, {"/p/a.zpf"}},
      {{"/p/a.zpf", "/p/b.zpf"}, "/p/b.zpf", 4, {"/p/b.zpf", "/p/a.zpf"}},  // moves, no duplicate
      {{"/p/a.zpf"}, "/p/A.zpf", 4, {"/p/A.zpf", "/p/a.zpf"}},              // case makes another file
      {{"1", "2", "3", "4"}, "5", 4, {"5", "1", "2", "3"}},                 // the last one drops out
      {{"1", "2"}, "3", 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> list = c.List;
    AddRecentFile(list, 0, c.Name, c.Max);
    EXPECT_EQ(list, c.Expected) << c.Name;
  }
  std::vector<std::string> six = {"1", "2", "3", "4", "5", "6"};
  TrimRecentFiles(six, 4);
  EXPECT_EQ(six, (std::vector<std::string>{"1", "2", "3", "4"}));
  TrimRecentFiles(six, -3);
  EXPECT_TRUE(six.empty());
}

TEST_F(MainWindowTest, RecentFilesAreReadTrimmedAndAnEmptyListLeavesTheFile) {
  const std::string mru = GetSystemPath() + "MRUList.cfg";
  WriteFileAtomic(mru, std::string("/p/1.zpf\r\n/p/2.zpf\n\n/p/3.zpf\n/p/4.zpf\n/p/5.zpf\n/p/6.zpf\n"));
  EXPECT_EQ(LoadRecentFiles(mru).size(), 6u);
  {
    TMainForm form;
    form.show();
    EXPECT_EQ(form.RecentFiles(), (std::vector<std::string>{"/p/1.zpf", "/p/2.zpf", "/p/3.zpf", "/p/4.zpf"}));
    EXPECT_TRUE(form.Item("NOpen")->GetEnabled());
    // A missing entry is removed with a message that names its file.
    form.OpenRecent(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("Das Projekt konnte nicht gefunden werden!\n/p/2.zpf"));
    EXPECT_EQ(form.RecentFiles(), (std::vector<std::string>{"/p/1.zpf", "/p/3.zpf", "/p/4.zpf"}));
    EXPECT_TRUE(form.close());
  }
  EXPECT_EQ(ReadWholeFile(mru), "/p/1.zpf\n/p/3.zpf\n/p/4.zpf\n");
  {
    TMainForm form;
    form.show();
    for (int i = 0; i < 3; ++i) form.OpenRecent(0);  // every entry is missing
    EXPECT_TRUE(form.RecentFiles().empty());
    EXPECT_FALSE(form.Item("NOpen")->GetEnabled());
    EXPECT_TRUE(form.close());
  }
  EXPECT_EQ(ReadWholeFile(mru), "/p/1.zpf\n/p/3.zpf\n/p/4.zpf\n") << "an empty list writes nothing";
  // With a maximum of 0 the list is always empty: the file stays as it is.
  int& max = GOptionFile->Optionen().FileMenu->First().MaxItems;
  const int before = max;
  max = 0;
  {
    TMainForm form;
    form.show();
    EXPECT_TRUE(form.RecentFiles().empty());
    EXPECT_TRUE(form.close());
  }
  max = before;
  EXPECT_EQ(ReadWholeFile(mru), "/p/1.zpf\n/p/3.zpf\n/p/4.zpf\n");
}

// The splash bar runs from 0 to 35 and steps once per registered page: 42 pages, so it stays full
// for the last seven.
TEST_F(MainWindowTest, TheSplashBarStepsOncePerPageAndStaysFullAtTheEnd) {
  TSplash splash;
  std::vector<int> steps;
  QObject::connect(splash.PB, &QProgressBar::valueChanged, [&](int v) { steps.push_back(v); });
  TMainForm form({}, &splash);
  EXPECT_EQ(splash.PB->minimum(), 0);
  EXPECT_EQ(splash.PB->maximum(), 35);
  std::vector<int> expected(36);  // 0, then one step per page up to 35
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(MainFrameTable().size(), 42u);
}

// The recent-projects list is the only entry of "Neu öffnen", which the user cannot fill, and is
// offered under "Projekt" by its own caption.
TEST_F(MainWindowTest, TheRecentListIsNamedInTheProjectCategoryAndItsSubMenuIsClosed) {
  TMainForm form;
  EXPECT_EQ(form.MRU->Caption(), Utf8ToAnsi("Neu öffnen"));
  EXPECT_EQ(form.MRU->Category(), 2);
  EXPECT_EQ(form.BM->Categories().Strings(2), "Projekt");
  auto* nopen = dynamic_cast<TzbBarSubItem*>(form.Item("NOpen"));
  ASSERT_NE(nopen, nullptr);
  EXPECT_FALSE(nopen->AllowCustomizing);
  ASSERT_EQ(nopen->ItemLinks().Count(), 1);
  EXPECT_EQ(nopen->ItemLinks().Items(0)->Item(), form.MRU);
}

// Two programmes on one project: the second one saved over the file since this one opened it.
// "Speichern" asks, naming the file; "Abbrechen" keeps the other's work, "Überschreiben" writes.
// The status bar shows the whole line of its font: an underscore is not cut off into a space, at
// small and large font sizes alike.
TEST_F(MainWindowTest, TheStatusBarHoldsTheWholeLineOfItsFont) {
  const QFont before = QApplication::font();
  for (const int points : {8, 10, 14}) {
    SCOPED_TRACE(points);
    QFont font = before;
    font.setPointSize(points);
    QApplication::setFont(font);
    TMainForm form;
    form.show();
    QApplication::processEvents();
    // The text panel's inner area (inside its edge and its border) holds the font's whole line.
    const TRect panel = form.StatusBar1->PanelRect(0);
    const int inner = panel.Height() - 2 - 2 * form.StatusBar1->Panel(0)->BorderWidth();
    EXPECT_GE(inner, QFontMetrics(form.StatusBar1->font()).height()) << "underscores and descenders are cut off";
    EXPECT_TRUE(form.close());
  }
  QApplication::setFont(before);
}

TEST_F(MainWindowTest, SavingOverAFileAnotherProgrammeChangedAsksFirst) {
  const std::string file = SaveSmallProject("zwei.zpf");
  TMainForm form(file);
  form.show();
  QApplication::processEvents();
  ASSERT_NE(GProjekt, nullptr);
  {
    TZYNProjekt other;
    other.BasisDaten = GProjekt->BasisDaten;
    other.LoadProjectFile(file);
    other.ProjektDaten.Remarks = "vom anderen Programm";
    ASSERT_TRUE(other.SaveProjectFile(file, false));
  }
  const std::string theirs = ReadWholeFile(file);
  GProjekt->ProjektDaten.Remarks = "von hier";
  GProjekt->Modified = true;

  shown.clear();
  answers = {2};
  form.SaveCommand();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains(QString::fromStdString(file))) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(QStringLiteral("von einem anderen Programm oder Fenster geändert"))) << shown[0].toStdString();
  // Enter takes the safe answer: "Abbrechen", the third button.
  ASSERT_FALSE(shownTypes.empty());
  EXPECT_EQ(shownTypes.back() & (MB_DEFBUTTON2 | MB_DEFBUTTON3), unsigned(MB_DEFBUTTON3));
  EXPECT_EQ(ReadWholeFile(file), theirs) << "cancel wrote over the other programme's work";
  EXPECT_TRUE(GProjekt->Modified);

  answers = {6};
  form.SaveCommand();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(ReadWholeFile(file), theirs);
  EXPECT_FALSE(GProjekt->Modified);
  // Its own save is no change of someone else's: the next save asks nothing.
  GProjekt->Modified = true;
  form.SaveCommand();
  EXPECT_EQ(shown.size(), 2u);
  GProjekt->Modified = false;
  EXPECT_TRUE(form.close());
}

// Two programmes end one after the other: the list the first one wrote keeps its new names when the
// second one writes its own; a name the second one removed stays away.
TEST_F(MainWindowTest, TheRecentFilesOfTwoProgrammesAreMergedAtTheEnd) {
  const std::string mru = GetSystemPath() + "MRUList.cfg";
  SaveRecentFiles(mru, {"/p/alt.zpf", "/p/weg.zpf"});
  TMainForm form;
  form.show();
  form.OpenRecent(1);  // missing: removed from the list with a message
  ASSERT_EQ(form.RecentFiles(), std::vector<std::string>{"/p/alt.zpf"});
  // The other programme ends first, with a project of its own on top.
  SaveRecentFiles(mru, {"/p/anderes.zpf", "/p/alt.zpf", "/p/weg.zpf"});
  EXPECT_TRUE(form.close());
  EXPECT_EQ(LoadRecentFiles(mru), (std::vector<std::string>{"/p/alt.zpf", "/p/anderes.zpf"}));
}

TEST_F(MainWindowTest, OpeningARecentProjectPutsItOnTop) {
  const std::string a = SaveSmallProject("zuletzt_a.zpf");
  const std::string b = SaveSmallProject("zuletzt_b.zcf");
  SaveRecentFiles(GetSystemPath() + "MRUList.cfg", {a, b});
  TMainForm form;
  form.show();
  form.OpenRecent(1);
  ASSERT_NE(GProjekt, nullptr);
  EXPECT_TRUE(GProjekt->Zipped);
  EXPECT_EQ(form.RecentFiles(), (std::vector<std::string>{b, a}));
  EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("[zuletzt_b.zcf]")));
  EXPECT_TRUE(form.Item("Speichern1")->GetEnabled());
  form.CloseCommand();
  EXPECT_EQ(GProjekt, nullptr);
  EXPECT_FALSE(form.windowTitle().contains(QStringLiteral("[")));
  EXPECT_TRUE(shown.empty());
}

// A file name with an umlaut stays one through open, the recent-files menu and save; a recent
// project that cannot be read leaves the open project as it was.
TEST_F(MainWindowTest, RecentProjectsKeepTheirNamesAndAreReadBeforeTheOpenOneCloses) {
  const std::string good = SaveSmallProject("Anlage M\xC3\xBCller.zpf");
  const std::string bad = TestHome() + "kaputt.zpf";
  std::vector<uint8_t> bytes = ReadFileBytes(good);
  bytes.resize(bytes.size() / 2);
  WriteFileAtomic(bad, bytes.data(), bytes.size());
  SaveRecentFiles(GetSystemPath() + "MRUList.cfg", {good, bad});
  TMainForm form;
  form.show();
  form.OpenRecent(0);
  ASSERT_NE(GProjekt, nullptr);
  const TZYNProjekt* opened = GProjekt.get();
  EXPECT_EQ(GProjekt->FileName, good);
  EXPECT_TRUE(form.windowTitle().contains(QString::fromUtf8("Anlage M\xC3\xBCller.zpf")))
      << form.windowTitle().toStdString();
  EXPECT_EQ(ToQString(form.MRU->GetDisplayText(good)), QString::fromUtf8("Anlage M\xC3\xBCller.zpf"));

  // Damaged in its own data: refused; damaged further on: its readable parts are offered, and
  // declining them keeps the open project too.
  std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 20);
  WriteFileAtomic(bad, head.data(), head.size());
  EXPECT_THROW(form.OpenRecent(1), EReadError);
  EXPECT_EQ(GProjekt.get(), opened);
  WriteFileAtomic(bad, bytes.data(), bytes.size());
  answers = {7};
  form.OpenRecent(1);
  EXPECT_EQ(GProjekt.get(), opened);

  GProjekt->Modified = true;
  form.SaveCommand();
  EXPECT_FALSE(GProjekt->Modified);
  EXPECT_TRUE(fs::exists(fs::u8path(good)));
  EXPECT_EQ(form.RecentFiles().front(), good);
  form.CloseCommand();
}

// A project file damaged in a module record is offered with its readable parts: No opens
// nothing, Yes opens them as a changed project without a file name.
TEST_F(MainWindowTest, ADamagedProjectIsOfferedWithItsReadableParts) {
  const std::string file = SaveSmallProject("beschaedigt.zpf");
  TZYNProjekt probe;
  probe.LoadProjectFile(file);
  ASSERT_GE(probe.Steuermodule.GetSteuermodul(0)->Module.Count(), 2);
  const std::string damaged = probe.Steuermodule.GetSteuermodul(0)->Module.GetModul(1)->InternalName();
  std::vector<uint8_t> bytes = ReadFileBytes(file);
  auto at = std::search(bytes.begin(), bytes.end(), damaged.begin(), damaged.end());
  ASSERT_NE(at, bytes.end());
  ASSERT_EQ(at[-2], 6);
  at[-2] = 11;
  WriteFileAtomic(file, bytes.data(), bytes.size());
  TMainForm form;
  form.show();
  answers = {7};
  EXPECT_FALSE(form.OpenProject(file));
  EXPECT_EQ(GProjekt, nullptr);
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(shown.back().contains(QStringLiteral("STM.00, Module"))) << shown.back().toStdString();
  EXPECT_TRUE(shown.back().contains(QStringLiteral("beschaedigt.zpf")));
  answers = {6};
  ASSERT_TRUE(form.OpenProject(file));
  ASSERT_NE(GProjekt, nullptr);
  EXPECT_TRUE(GProjekt->FileName.empty());
  EXPECT_TRUE(GProjekt->Modified);
  // The window says that it holds only the readable parts, and of which file.
  EXPECT_TRUE(form.windowTitle().contains(QString::fromUtf8("(unvollständig: lesbare Teile von \"beschaedigt.zpf\")")))
      << form.windowTitle().toStdString();
  ASSERT_EQ(GProjekt->Steuermodule.Count(), 1);
  EXPECT_EQ(GProjekt->Steuermodule.GetSteuermodul(0)->Module.Count(), 1);
  GProjekt->Modified = false;
  form.CloseCommand();
}

// A project with a tool that cannot take a value of its file opens with the tool named: Yes opens
// the rest without the tool, as a project that is saved under a new name.
TEST_F(MainWindowTest, AProjectWithADefectiveToolNamesItAndOpensTheRest) {
  const std::string file = SaveSmallProject("werkzeug.zpf");
  {
    TZYNProjekt withTool;
    withTool.LoadProjectFile(file);
    auto tool = std::make_unique<TZYNFunction>();
    tool->InternalName = "tool_defekt";
    tool->SetName("Flurlicht");
    auto var = std::make_unique<TVariable>();
    var->VarName = "GRENZE";
    var->SetVarType(vtTimeSek);
    var->Multiplier = TReal48::FromValue(1.0L);
    tool->Variables.Add(std::move(var));
    withTool.Steuermodule.GetSteuermodul(0)->Tools.Add("tool_defekt", std::move(tool));
    auto zentral = std::make_unique<TZYNFunction>();  // read after the defective tool
    zentral->InternalName = "tool_zentral";
    zentral->SetName("Zentral");
    withTool.Tools.Add("tool_zentral", std::move(zentral));
    ASSERT_TRUE(withTool.SaveProjectFile(file, false));
  }
  // The variable's multiplier (the extended value after the empty unit) far beyond the range of
  // the 6-byte real.
  std::vector<uint8_t> bytes = ReadFileBytes(file);
  const std::string name = "GRENZE";
  auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
  ASSERT_NE(at, bytes.end());
  const size_t value = static_cast<size_t>(at - bytes.begin()) + name.size() + 6;
  ASSERT_EQ(bytes[value], 5);
  bytes[value + 9] = 0xFE;
  bytes[value + 10] = 0x7F;
  WriteFileAtomic(file, bytes.data(), bytes.size());

  TMainForm form;
  form.show();
  answers = {6};
  ASSERT_TRUE(form.OpenProject(file));
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(shown.back().contains(QStringLiteral("Defektes Tool entdeckt: Flurlicht"))) << shown.back().toStdString();
  EXPECT_TRUE(shown.back().contains(QStringLiteral("werkzeug.zpf")));
  ASSERT_NE(GProjekt, nullptr);
  EXPECT_TRUE(GProjekt->FileName.empty());
  EXPECT_TRUE(GProjekt->Modified);
  EXPECT_EQ(GProjekt->Steuermodule.GetSteuermodul(0)->Tools.Count(), 0);
  ASSERT_EQ(GProjekt->Tools.Count(), 1);
  EXPECT_EQ(GProjekt->Tools.GetFunction(0)->GetFunctionName(), "Zentral");
  EXPECT_TRUE(form.windowTitle().contains(QString::fromUtf8("(unvollständig: lesbare Teile von \"werkzeug.zpf\")")))
      << form.windowTitle().toStdString();
  EXPECT_EQ(ReadFileBytes(file), bytes);
  GProjekt->Modified = false;
  form.CloseCommand();
}

TEST_F(MainWindowTest, BoundsAreRestoredWithTheMinimumSize) {
  SetIntOption(0, 20);
  SetIntOption(1, 30);
  SetIntOption(2, 500);
  SetIntOption(3, 300);
  SetIntOption(4, 1);  // minimised: a normal window with the stored bounds
  TMainForm form;
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.width(), 640);
  EXPECT_EQ(form.height(), 480);
  EXPECT_FALSE(form.isMinimized());
  form.resize(900, 700);
  EXPECT_TRUE(form.close());
  EXPECT_EQ(GetIntOption(2), 900);
  EXPECT_EQ(GetIntOption(3), 700);
  EXPECT_EQ(GetIntOption(4), 0);
}

// The control library's dialogs placed relative to the main form find the programme's main window,
// also while another window is open; once the window is gone there is no main form.
TEST_F(MainWindowTest, TheControlLibraryPlacesDialogsOverTheMainWindow) {
  QWidget other;
  other.setGeometry(300, 200, 200, 150);
  {
    TMainForm form;
    form.move(25, 35);
    form.show();
    other.show();
    QApplication::processEvents();
    EXPECT_EQ(ZCLApplication().MainForm(), &form);
    TZCLBrowseDlg dlg;
    EXPECT_EQ(PlacedOverMainForm(dlg, &form), form.frameGeometry().topLeft());
    // The bar library knows the same main form: a manager made without a form attaches to the
    // main window, which already holds the programme's manager.
    EXPECT_EQ(TzbBarManager::MainForm(), &form);
    try {
      TzbBarManager second(nullptr);
      ADD_FAILURE() << "a second manager on the main window";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "A Form should contain only a single TzbBarManager");
    }
  }
  EXPECT_EQ(ZCLApplication().MainForm(), nullptr);
}

// While the programme waits (WaitMilliseconds) the window's pending events run.
TEST_F(MainWindowTest, WaitingLetsTheWindowsPendingEventsRun) {
  TMainForm form;
  bool ran = false;
  QTimer::singleShot(0, &form, [&ran] { ran = true; });
  WaitMilliseconds(30);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(form.close());
}

TEST_F(MainWindowTest, UnlockAppliesTheEnablingRulesAgain) {
  TMainForm form(SaveSmallProject("regeln.zpf"));
  form.show();
  form.LockUserInterface();
  form.UpdateMenuState(true);  // no effect while locked
  EXPECT_FALSE(form.Item("Erstellen")->GetEnabled());
  EXPECT_FALSE(form.SB->isEnabled());
  form.UnlockUserInterface();
  EXPECT_TRUE(form.Item("Erstellen")->GetEnabled());
  EXPECT_TRUE(form.SB->isEnabled());
  // Pages that are not part of the programme yet keep their commands disabled.
  EXPECT_FALSE(form.Item("Module1")->GetEnabled());
  EXPECT_FALSE(form.Item("Transfer")->GetEnabled());
  GProjekt->Modified = false;
  EXPECT_TRUE(form.close());
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

// A page whose apply question answers what the test says.
class AnsweringPage : public QWidget, public IFrameMessage {
 public:
  int Answer = 6;
  int Asked = 0;
  void FrameActivate() override {}
  void FrameDeactivate() override {}
  int AskApplyChanges() override {
    ++Asked;
    return Answer;
  }
};

TEST_F(MainWindowTest, CancelInThePagesApplyQuestionStopsTheClose) {
  TMainForm form(SaveSmallProject("seite.zpf"));
  form.show();
  auto* page = new AnsweringPage;
  page->setObjectName(QStringLiteral("FrTestSeite"));
  ASSERT_GE(form.FM->AddFrame(page, QStringLiteral("Testseite"), faClient), 0);
  form.FM->SetCurrentFrame(QStringLiteral("FrTestSeite"));
  GProjekt->Modified = true;
  page->Answer = 2;
  EXPECT_FALSE(form.close());
  EXPECT_EQ(page->Asked, 1);
  EXPECT_TRUE(shown.empty());  // the save question did not come
  EXPECT_NE(GProjekt, nullptr);
  page->Answer = 6;
  answers = {7};
  EXPECT_TRUE(form.close());
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(GProjekt, nullptr);
}

TEST_F(MainWindowTest, ObserversAreHookedForEveryProjectOpened) {
  const std::string a = SaveSmallProject("beobachtet_a.zpf");
  const std::string b = SaveSmallProject("beobachtet_b.zpf");
  SaveRecentFiles(GetSystemPath() + "MRUList.cfg", {a, b});
  TMainForm form;
  form.show();
  form.OpenRecent(0);
  ASSERT_NE(GProjekt, nullptr);
  EXPECT_TRUE(static_cast<bool>(GModulObserver->OnClientDeleted));
  form.CloseCommand();
  EXPECT_FALSE(static_cast<bool>(GModulObserver->OnClientDeleted));
  form.OpenRecent(1);
  ASSERT_NE(GProjekt, nullptr);
  for (auto* o : {GModulObserver.get(), GUhrenObserver.get(), GMerkerObserver.get(), GTextObserver.get(),
                  GGruppenObserver.get()}) {
    EXPECT_TRUE(static_cast<bool>(o->OnClientDeleted));
    EXPECT_TRUE(static_cast<bool>(o->OnClientValueChanged));
  }
  EXPECT_TRUE(form.close());
}

TEST_F(MainWindowTest, AMaximisedWindowKeepsItsNormalBounds) {
  TMainForm form;
  form.show();
  QApplication::processEvents();
  form.setGeometry(50, 60, 700, 500);
  QApplication::processEvents();
  const QRect normal = form.geometry();
  // The stored place is the frame's top-left corner, the stored size the client area's.
  const QPoint place = form.frameGeometry().topLeft();
  form.showMaximized();
  QApplication::processEvents();
  if (!form.isMaximized()) GTEST_SKIP() << "the platform does not maximise windows";
  EXPECT_TRUE(form.close());
  EXPECT_EQ(GetIntOption(4), 2);
  EXPECT_EQ(GetIntOption(0), place.x());
  EXPECT_EQ(GetIntOption(1), place.y());
  EXPECT_EQ(GetIntOption(2), normal.width());
  EXPECT_EQ(GetIntOption(3), normal.height());
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

class ChosenFolder : public TzsBrowseDirectoryDlg {
 public:
  explicit ChosenFolder(QString folder) : fFolder(std::move(folder)) {}
  bool Execute(QWidget*) override {
    Selection = fFolder;
    return !fFolder.isEmpty();
  }

 private:
  QString fFolder;
};

TEST_F(MainWindowTest, RunTimeExportWritesIntoTheChosenFolder) {
  TMainForm form(SaveSmallProject("laufzeit.zpf"));
  form.show();
  ASSERT_NE(GProjekt, nullptr);
  EXPECT_TRUE(form.Item("MnuCreateRT")->GetEnabled());  // the project has inputs and outputs
  const fs::path folder = fs::path(TestHome()) / "laufzeit";
  fs::create_directories(folder);
  form.VSD = std::make_unique<ChosenFolder>(QString::fromStdString(folder.string()));
  // The project has no start page: the user is warned and may stop.
  answers = {7};
  form.CreateRunTimeCommand();
  EXPECT_FALSE(fs::exists(folder / "ZYNVisu.ini"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8("Für die Visualisierung ist keine Startseite festgelegt.")));
  answers = {6};
  form.CreateRunTimeCommand();
  EXPECT_TRUE(fs::exists(folder / "ZYNVisu.ini"));
  // With a start page nothing is asked; cancelling the folder dialog writes nothing.
  auto page = std::make_unique<TVisuPage>();
  page->Record().Name = "Page1";
  GProjekt->VisuProject().AddPage(std::move(page));
  GProjekt->VisuProject().FirstPage = "Page1";
  shown.clear();
  const fs::path other = fs::path(TestHome()) / "nicht";
  form.VSD = std::make_unique<ChosenFolder>(QString());
  form.CreateRunTimeCommand();
  EXPECT_FALSE(fs::exists(other));
  EXPECT_TRUE(shown.empty());
  GProjekt->Modified = false;
  EXPECT_TRUE(form.close());
}

// The text panel of the status bar carries the hint "..." (shown over it like every panel hint).
TEST_F(MainWindowTest, TheStatusBarsTextPanelShowsItsHint) {
  SetBoolOption(boShowHint, true);
  TMainForm form;
  form.show();
  QApplication::processEvents();
  const TRect panel = form.StatusBar1->PanelRect(0);
  const QPoint at(panel.Left + 5, panel.Top + panel.Height() / 2);
  QHelpEvent help(QEvent::ToolTip, at, form.StatusBar1->mapToGlobal(at));
  QApplication::sendEvent(form.StatusBar1, &help);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("..."));
  QToolTip::hideText();
}

// "Laufzeitumgebung erzeugen" asks for the folder with its status text shown whole, also where a
// large font makes it wider than the dialog's status line, and under the normal cursor.
TEST_F(MainWindowTest, TheRunTimeFolderDialogShowsItsWholeStatusText) {
  const QFont before = QApplication::font();
  QFont large = before;
  large.setPointSize(24);
  QApplication::setFont(large);
  TMainForm form(SaveSmallProject("laufzeit_status.zpf"));
  form.show();
  ASSERT_NE(GProjekt, nullptr);
  QString status, caption;
  bool busyCursor = true;
  QTimer::singleShot(0, [&] {
    if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      if (auto* line = d->findChild<QLabel*>(QStringLiteral("statusText"))) status = line->text();
      caption = d->windowTitle();
      busyCursor = QApplication::overrideCursor() != nullptr;
      d->reject();
    }
  });
  answers = {6};  // no start page: generate all the same
  form.CreateRunTimeCommand();
  QApplication::setFont(before);
  EXPECT_EQ(caption, QStringLiteral("Visuprojekt erzeugen"));
  EXPECT_EQ(status, QString::fromUtf8("Verzeichnis zur Projektablage wählen"));
  EXPECT_FALSE(busyCursor) << "the folder dialog is shown under the hourglass";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  GProjekt->Modified = false;
  EXPECT_TRUE(form.close());
}

TEST_F(MainWindowTest, AModuleMovedOrDeletedInTheOpenProjectReachesTheVisualisation) {
  TMainForm form(SaveSmallProject("visu_modul.zpf"));
  form.show();
  ASSERT_NE(GProjekt, nullptr);
  // A page as a project holds it without the designer: an LED on output 1 of OUT.05 (byte 69).
  TComponentRecord led;
  led.ClassName = "TVisuRoundLED";
  led.Properties = {{"VisuData.Hint", TFilerValue::String("STM.00.OUT.05.01\rLicht")},
                    {"VisuData.Modul", TFilerValue::Integer(69)},
                    {"VisuData.Steuermodul", TFilerValue::Integer(0)}};
  auto page = std::make_unique<TVisuPage>();
  page->Record().Children.push_back(led);
  TVisuProject& visu = GProjekt->VisuProject();
  visu.AddPage(std::move(page));
  visu.DispatcherList.Add(std::make_unique<TXMLDispatcherObject>(TXMLDispatcherObject{0, 69, 1, 2, "Licht", "x"}));
  const TComponentRecord& bound = visu.GetPage(0)->Record().Children[0];

  TModulListe& modules = GProjekt->Steuermodule.GetSteuermodul(0)->Module;
  modules.ChangeAddress(modules.GetModul(1), 6);  // the observers carry it on
  EXPECT_EQ(bound.FindProperty("VisuData.Modul")->Value.AsInteger(), 70);
  EXPECT_EQ(bound.FindProperty("VisuData.Hint")->Value.AsString(), "STM.00.OUT.06.01\rLicht");
  EXPECT_EQ(visu.DispatcherList.Item(0).Modul, 70);

  modules.Remove(modules.GetModul(1));
  EXPECT_EQ(bound.FindProperty("VisuData.Steuermodul")->Value.AsInteger(), -1);
  EXPECT_EQ(visu.DispatcherList.Count(), 0);
  GProjekt->Modified = false;
  EXPECT_TRUE(form.close());
}

TEST_F(MainWindowTest, BatteryWarningOffersToSave) {
  const std::string file = SaveSmallProject("batterie.zpf");
  TMainForm form(file);
  form.show();
  GProjekt->ProjektDaten.ProjektName = "Neu";
  GProjekt->Modified = true;
  answers = {7};
  form.PowerSaveBatteryLow();
  EXPECT_TRUE(GProjekt->Modified);
  answers = {6};
  form.PowerSaveBatteryLow();
  EXPECT_FALSE(GProjekt->Modified);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Der Bateriestand ist niedrig!")));
  TZYNProjekt reread;
  reread.LoadProjectFile(file);
  EXPECT_EQ(reread.ProjektDaten.ProjektName, "Neu");
  EXPECT_TRUE(form.close());
}

// Without a project the low battery is told all the same, as a warning without the save question.
TEST_F(MainWindowTest, BatteryWarningWithoutAProjectAsksNothing) {
  TMainForm form;
  form.show();
  ASSERT_EQ(GProjekt, nullptr);
  form.PowerSaveBatteryLow();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QStringLiteral("Der Bateriestand ist niedrig!"));
  ASSERT_EQ(shownTypes.size(), 1u);
  EXPECT_EQ(shownTypes[0] & 0xFu, static_cast<unsigned>(MB_OK)) << "the warning asks a question";
  EXPECT_EQ(shownTypes[0] & 0xF0u, static_cast<unsigned>(MB_ICONWARNING));
  EXPECT_EQ(GProjekt, nullptr);
  EXPECT_TRUE(form.close());
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

TEST_F(MainWindowTest, OpenedProjectShowsTheGroupItsOutputsCallFor) {
  TMainForm form;
  form.show();
  struct Case {
    bool Outputs;
    int Argument;
    const char* Group;
  };
  for (const Case c : {Case{true, 0, "Programmierung"}, Case{false, 0, "Komponenten"}, Case{true, 1, "Komponenten"}}) {
    auto projekt = std::make_unique<TZYNProjekt>();
    FillSmallProject(*projekt);
    if (!c.Outputs)
      for (int i = 0; i < projekt->Steuermodule.Count(); ++i) {
        TModulListe& module = projekt->Steuermodule.GetSteuermodul(i)->Module;
        for (int m = module.Count() - 1; m >= 0; --m)
          if (module.GetModul(m)->Ausgaenge().Count() > 0) module.Remove(module.GetModul(m));
      }
    projekt->FileName = TestHome() + "gruppe.zpf";
    GProjekt = std::move(projekt);
    form.NotifyProjectState(2, c.Argument);
    ASSERT_NE(form.SB->ActiveGroup(), nullptr);
    EXPECT_EQ(form.SB->ActiveGroup()->Caption(), c.Group) << c.Outputs << c.Argument;
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("[gruppe.zpf]")));
    EXPECT_EQ(form.RecentFiles().front(), TestHome() + "gruppe.zpf");
    GProjekt->Modified = false;
    form.CloseCommand();
    EXPECT_EQ(form.SB->GetVisibleGroupCount(), 1);
  }
  EXPECT_TRUE(form.close());
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

TEST_F(MainWindowTest, EnteringAPageShowsItsTitleAndFoldsTheSideBarByItsOption) {
  TMainForm form;
  form.show();
  auto* folding = new AnsweringPage;
  folding->setObjectName(QStringLiteral("FrFaltet"));
  auto* open = new AnsweringPage;
  open->setObjectName(QStringLiteral("FrOffen"));
  ASSERT_GE(form.FM->AddFrame(folding, QStringLiteral("Faltende Seite"), faClient), 0);
  ASSERT_GE(form.FM->AddFrame(open, QStringLiteral("Offene Seite"), faClient), 0);
  SetFrameOption("FrFaltet", 0, true);
  SetFrameOption("FrOffen", 0, false);
  form.FM->SetCurrentFrame(QStringLiteral("FrFaltet"));
  EXPECT_EQ(form.TP->Caption(), QStringLiteral("Faltende Seite"));
  EXPECT_EQ(form.FP->FoldStatus(), fsCollapsed);
  form.FM->SetCurrentFrame(QStringLiteral("FrOffen"));
  EXPECT_EQ(form.TP->Caption(), QStringLiteral("Offene Seite"));
  EXPECT_EQ(form.FP->FoldStatus(), fsExpanded);
  form.CollapseSideBar();
  form.ClearCurrentFrame();
  EXPECT_TRUE(form.FM->CurrentFrame().isEmpty());
  EXPECT_EQ(form.FP->FoldStatus(), fsExpanded);
  EXPECT_EQ(form.TP->Caption(), form.FM->DefaultTitle());
  EXPECT_TRUE(form.close());
}

TEST(Install, PutsTheProgrammeItsDesktopEntryAndIconsInPlace) {
  const TempFolder folder("install");
  const fs::path prefix = folder.Dir();
  const std::string command =
      "cmake --install '" + std::string(ZYN_BINARY_DIR) + "' --prefix '" + prefix.string() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(fs::exists(prefix / "bin" / "zyn"));
  EXPECT_TRUE(fs::exists(prefix / "share" / "zyn" / "system" / "funcs.zyb"));
  const std::string desktop = ReadWholeFile((prefix / "share" / "applications" / "zyn.desktop").string());
  for (const char* line :
       {"[Desktop Entry]\n", "Type=Application\n", "Name=ZYN Systemsoftware\n", "Exec=zyn %f\n", "Icon=zyn\n"})
    EXPECT_NE(desktop.find(line), std::string::npos) << line;
  const QImage icon(QString::fromStdString((prefix / "share/icons/hicolor/64x64/apps/zyn.png").string()));
  EXPECT_EQ(icon.size(), QSize(64, 64));
  EXPECT_EQ(icon.pixelColor(32, 32).alpha(), 255);
  EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);
  const fs::path svg = prefix / "share/icons/hicolor/scalable/apps/zyn.svg";
  EXPECT_TRUE(fs::exists(svg));
  if (std::system("command -v xmllint > /dev/null") == 0) {
    EXPECT_TRUE(XmllintAccepts(svg));
  }
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

class KeyPage : public AnsweringPage {
 public:
  std::vector<int> Keys;

 protected:
  void keyPressEvent(QKeyEvent* event) override { Keys.push_back(event->key()); }
};

TEST_F(MainWindowTest, TheDisplayDesignerGetsEveryKeyWhileItIsShown) {
  TMainForm form;
  form.show();
  auto* designer = new KeyPage;
  designer->setObjectName(QStringLiteral("Display"));
  auto* other = new KeyPage;
  other->setObjectName(QStringLiteral("FrAndere"));
  ASSERT_GE(form.FM->AddFrame(designer, QStringLiteral("Displayprogrammierung"), faClient), 0);
  ASSERT_GE(form.FM->AddFrame(other, QStringLiteral("Andere"), faClient), 0);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  form.FM->SetCurrentFrame(QStringLiteral("Display"));
  QApplication::sendEvent(form.StatusBar1, &press);
  EXPECT_EQ(designer->Keys, std::vector<int>{Qt::Key_A});
  form.FM->SetCurrentFrame(QStringLiteral("FrAndere"));
  QApplication::sendEvent(form.StatusBar1, &press);
  EXPECT_EQ(designer->Keys.size(), 1u);
  EXPECT_TRUE(other->Keys.empty());
  EXPECT_TRUE(form.close());
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {

// The documentation page and the page set-up are offered whatever print queues the machine has:
// the documentation with an open project, the page set-up always, both only once the printing
// library registered them.
TEST_F(MainWindowTest, TheDocumentationAndThePageSetUpNeedNoPrintQueue) {
  {
    TMainForm form;
    form.show();
    EXPECT_FALSE(form.Item("Druckereinrichten1")->GetEnabled()) << "no page set-up registered";
  }
  RegisterFrameMaker("FrPrintVorschau", [] { return new QWidget; });
  int setups = 0;
  RegisterCommand("Druckereinrichten1", [&](QWidget*) { ++setups; });
  struct TUnregister {
    ~TUnregister() {
      RegisterFrameMaker("FrPrintVorschau", {});
      RegisterCommand("Druckereinrichten1", {});
    }
  } unregister;
  {
    TMainForm form;
    form.show();
    EXPECT_FALSE(form.Item("Drucken1")->GetEnabled());
    EXPECT_TRUE(form.Item("Druckereinrichten1")->GetEnabled());
    form.Item("Druckereinrichten1")->Click();
    EXPECT_EQ(setups, 1);
  }
  TMainForm form(SaveSmallProject("doku.zpf"));
  form.show();
  QApplication::processEvents();
  ASSERT_NE(GProjekt, nullptr);
  EXPECT_TRUE(form.Item("Drucken1")->GetEnabled());
  EXPECT_TRUE(form.Item("Druckereinrichten1")->GetEnabled());
  form.close();
}

namespace {

// The manager of the main window: F10 leaves the menu bar alone (Alt alone still selects its first
// entry), disabled buttons show their hints (a grey command says why), toolbars emptied by a
// category go, nine categories, and the side bar scrolls every 100 ms.
TEST_F(MainWindowTest, TheBarManagerTakesTheMainWindowsSettings) {
  TMainForm form;
  form.show();
  QApplication::processEvents();
  TzbBarManager& m = *form.BM;
  EXPECT_FALSE(m.UseF10ForMenu);
  EXPECT_TRUE(m.ShowHintForDisabledItems);
  EXPECT_EQ(m.RegistryPath, "Software\\ZORV\\ZYN Systemsoftware");
  EXPECT_FALSE(m.StoreInRegistry);
  EXPECT_FALSE(m.StoreInIniFile);
  EXPECT_TRUE(m.AutoHideEmptyBars());
  EXPECT_FALSE(m.UseSystemFont);
  EXPECT_EQ(m.LookAndFeel().Kind(), lfUltraFlat);
  EXPECT_FALSE(m.LookAndFeel().NativeStyle());
  EXPECT_EQ(m.Font.family(), QStringLiteral("Tahoma"));  // the window's own face, not the menu font's
  const std::vector<std::string> categories = {"Entwicklung", "Default",       "Projekt", "Komponenten", "System",
                                               "Datenbanken", "Einstellungen", "Hilfe",   "Menus"};
  ASSERT_EQ(m.Categories().Count(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(m.Categories().Strings(i), categories[i]);
  EXPECT_EQ(form.Item("Neu1")->Category(), 2);  // "Projekt"
  EXPECT_EQ(form.Item("Modulklassen1")->Category(), 0);
  EXPECT_EQ(form.Item("Datei1")->Category(), 8);
  EXPECT_EQ(form.SB->ScrollDelay(), 100);
  EXPECT_EQ(form.SB->GroupFont().Color, clBlack);
  EXPECT_EQ(form.SB->ItemFont().Color, clWhite);

  QTest::keyClick(form.windowHandle(), Qt::Key_F10);
  EXPECT_EQ(TzbBarControl::MenuModeBar(), nullptr);
  EXPECT_EQ(TCustomzbBarControl::ActiveBarControl(), nullptr);
  QTest::keyClick(form.windowHandle(), Qt::Key_Alt);
  EXPECT_NE(TzbBarControl::MenuModeBar(), nullptr);
  QTest::keyClick(form.windowHandle(), Qt::Key_Alt);
  EXPECT_EQ(TzbBarControl::MenuModeBar(), nullptr);

  // Hiding the items of the "Hilfe" category empties the toolbar "Hilfe", which goes and comes back.
  TzbBar* help = m.BarByCaption("Hilfe");
  ASSERT_NE(help, nullptr);
  m.SetCategoryItemsVisible(m.Categories().IndexOf("Hilfe"), ivNever);
  EXPECT_FALSE(help->Visible());
  m.SetCategoryItemsVisible(m.Categories().IndexOf("Hilfe"), ivAlways);
  EXPECT_TRUE(help->Visible());

  const TzbBarItem* disabled = form.Item("Speichern1");
  ASSERT_FALSE(disabled->GetEnabled());
  EXPECT_TRUE(m.CanShowHint(*disabled));
}

// The bar library's own texts are English; the main window shows them in German through the
// translation table.
// "Hilfetexte anzeigen" off: the window shows no tool tip, and neither the bars nor the side bar
// their hints; switched on again, as the options page leaves, they come back at once. The main
// window is the one whose cursor the shared routine sets, not another window of the programme.
TEST_F(MainWindowTest, HintsFollowTheirOptionAndTheCursorIsTheMainWindows) {
  SetBoolOption(boShowHint, false);
  TMainForm form;
  form.show();
  QApplication::processEvents();
  EXPECT_FALSE(form.ShowHint());
  EXPECT_FALSE(form.BM->ShowHint);
  EXPECT_FALSE(form.SB->ShowHint);
  // A control of the window with a tool tip: whether the tool-tip request reaches it.
  auto* probe = new QWidget(form.StatusBar1);
  probe->setToolTip(QStringLiteral("Hinweis"));
  probe->resize(20, 10);
  probe->show();
  struct TSeen : QObject {
    bool Seen = false;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::ToolTip) Seen = true;
      return false;
    }
  } seen;
  probe->installEventFilter(&seen);
  const auto toolTipShown = [&] {
    seen.Seen = false;
    const QPoint at(5, 5);
    QHelpEvent help(QEvent::ToolTip, at, probe->mapToGlobal(at));
    QApplication::sendEvent(probe, &help);
    return seen.Seen;
  };
  EXPECT_FALSE(toolTipShown());

  SetBoolOption(boShowHint, true);
  form.RefreshRecentList();  // what the options page sends when it is left
  EXPECT_TRUE(form.ShowHint());
  EXPECT_TRUE(form.BM->ShowHint);
  EXPECT_TRUE(form.SB->ShowHint);
  EXPECT_TRUE(toolTipShown());

  QWidget editor;  // another window of the programme
  editor.show();
  SetMainFormCursor(Qt::WaitCursor);
  EXPECT_EQ(form.cursor().shape(), Qt::WaitCursor);
  EXPECT_FALSE(editor.testAttribute(Qt::WA_SetCursor));
  SetMainFormCursor(Qt::ArrowCursor);
  EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MainWindowTest, TheBarLibrarysTextsAppearInGerman) {
  TMainForm form;
  EXPECT_EQ(BarText("&Customize..."), "&Anpassen...");
  EXPECT_EQ(BarText("Black"), "Schwarz");
  EXPECT_EQ(BarText("White"), Ansi("Weiß"));
  // The hints of a personalized menu's expand button and of a menu's tear-off band.
  EXPECT_EQ(BarText("Expand (Ctrl-Down)"), "Erweitern (Strg+Pfeil nach unten)");
  EXPECT_EQ(BarText("Drag to make this menu float"), Ansi("Ziehen, um dieses Menü frei schweben zu lassen"));
  EXPECT_EQ(BarQText("Are you sure you want to delete the '%s' toolbar?", QStringLiteral("Hilfe")),
            QStringLiteral("Soll die Symbolleiste 'Hilfe' wirklich gelöscht werden?"));
  EXPECT_EQ(BarText("a text the table does not know"), "a text the table does not know");
  // The caption of the main menu bar, shown while it floats.
  EXPECT_EQ(form.MainMenu->Caption(), Ansi("Hauptmenü"));
  TzbBarColorCombo colours(*form.BM);
  EXPECT_EQ(colours.Items()[0], "Schwarz");
  colours.SetShowAutoColor(true);
  EXPECT_EQ(colours.Items()[0], "(automatisch)");
}

// A bar item's click that throws reaches the application's handler: the message box with the text.
TEST_F(MainWindowTest, AnExceptionOfABarItemsClickIsShownAsAnError) {
  TMainForm form;
  auto* item = form.BM->CreateItem<TzbBarButton>();
  item->OnClick = [](TzbBarItem&) { throw std::runtime_error("Kaputt"); };
  QString shown;
  const TMessageDlgHook previous = SetMessageDlgHook([&](const QString& text, const QString&, unsigned) {
    shown = text;
    return IDOK;
  });
  EXPECT_NO_THROW(item->Click());
  EXPECT_EQ(shown, QStringLiteral("Kaputt"));
  item->OnClick = [](TzbBarItem&) { throw 42; };
  EXPECT_NO_THROW(item->Click());
  SetMessageDlgHook(previous);
  EXPECT_EQ(shown, QStringLiteral("Ein unbekannter Fehler ist aufgetreten."));
}

}  // namespace
}  // namespace zyn::test
