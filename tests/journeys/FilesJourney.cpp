// The files a user meets around a project: the program file the build names in the status bar,
// and what that line says once the project is saved under another name; an edited project that
// no page puts aside unsaved.

#include "frames/FrProjektDateien.h"
#include "bus/ui/FrTransfer.h"
#include "frames/browser/FrBrowser.h"
#include "tests/journeys/Journey.h"
#include "tests/support/ProjectFileNames.h"
#include "widgets/common/ZsStatusBar.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <filesystem>

namespace zyn::test {
namespace {

using Files = TJourney;

TEST_F(Files, AfterSaveAsTheStatusBarNoLongerNamesTheOldProgramFile) {
  StartProgram();
  const std::string project = NewProject(QStringLiteral("Haus"), QStringLiteral("Haus"));
  ASSERT_FALSE(HasFatalFailure());
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  ASSERT_NO_FATAL_FAILURE(AddInputAndOutputModule());
  auto status = [this] { return Main().StatusBar1->Panel(0)->Text(); };

  ToolbarCommand("Erstellen");
  ASSERT_TRUE(WaitFor([&] { return status().startsWith(QStringLiteral("Das Projekt wurde erstellt")); }, 60000))
      << status().toStdString();
  EXPECT_TRUE(status().contains(QStringLiteral("Haus.prg"))) << status().toStdString();

  // "Speichern unter" with the name "Haus 2"; the project identity stays.
  Answer(QStringLiteral("eindeutige Projektkennung"), QStringLiteral("Nein"));
  MenuCommand({"Datei1", "Speichernunter1"});
  ASSERT_TRUE(WaitForPage("FrSaveAs"));
  auto* page = dynamic_cast<TFrSaveAs*>(Main().FM->GetFrame(QStringLiteral("FrSaveAs")));
  ASSERT_TRUE(page);
  Click(page->FN);
  Keys({"ctrl+a"});
  Type(QStringLiteral("Haus 2"));
  Click(page->Button1);
  ASSERT_TRUE(WaitFor([&] { return Main().windowTitle().contains(QStringLiteral("Haus 2")); }))
      << Main().windowTitle().toStdString();
  EXPECT_FALSE(status().contains(QStringLiteral("Haus.prg"))) << "still named: " << status().toStdString();
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  // Beside the first project, where the save page opened, with the modules made in the window.
  const std::filesystem::path second = std::filesystem::path(project).parent_path() / "Haus 2.zpf";
  ASSERT_TRUE(std::filesystem::exists(second));
  const std::vector<TNamedRecord> records = ReadProjectFileNames(second.string());
  EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const TNamedRecord& r) { return r.Kind == "Modul"; }), 2);
}

// The homepage, opened from the open page without a project, remembers that page; once a project
// is open and edited, the transfer page's "Zurück" does not bring the open page back over it, and
// the edit reaches the file through the save question when the project is closed.
TEST_F(Files, AnEditedProjectIsNotPutAsideByAPageRememberedWithoutIt) {
  StartProgram();
  const std::string first = CopyFixtureProject("Zweihaus.zpf");
  const std::string second = CopyFixtureProject("Getrennthaus.zpf");
  SideBarClick("FrOpen");
  ASSERT_TRUE(WaitForPage("FrOpen"));
  MenuCommand({"Hilfe1", "zbBarButton2"});
  ASSERT_TRUE(WaitForPage("FrBrowser"));
  auto* browser = dynamic_cast<TFrBrowser*>(Main().FM->GetFrame(QStringLiteral("FrBrowser")));
  ASSERT_TRUE(browser);
  Click(browser->BC);
  ASSERT_TRUE(WaitForPage("FrOpen")) << "shown instead: " << CurrentPage();
  OpenOnOpenPage("Zweihaus.zpf");
  ASSERT_FALSE(HasFailure());

  // The edit: a new flag, applied.
  ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrMerker", {"Bearbeiten1", "Merker1"}, QStringLiteral("Kellerlicht")));
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrMerker"));

  SideBarClick("FrTransfer");
  ASSERT_TRUE(WaitForPage("FrTransfer"));
  auto* transfer = dynamic_cast<TFrTransfer*>(Main().FM->GetFrame(QStringLiteral("FrTransfer")));
  ASSERT_TRUE(transfer);
  Click(transfer->BtnOK);  // "Zurück"
  ASSERT_TRUE(WaitFor([&] { return CurrentPage() != "FrTransfer"; })) << "the transfer page stayed";
  EXPECT_NE(CurrentPage(), "FrOpen") << "the open page came back while the project is open";

  // The other project opened as a user then can: on the open page where it came back, else after
  // "Schließen". Either way the edited project is offered for saving first.
  Answer(QStringLiteral("Das Projekt wurde geändert."), QStringLiteral("Ja"));
  if (CurrentPage() != "FrOpen") {
    MenuCommand({"Datei1", "Schlieen1"});
    ASSERT_TRUE(WaitFor([&] { return !ItemEnabled("Speichern1"); })) << "the project was not closed";
    SideBarClick("FrOpen");
    ASSERT_TRUE(WaitForPage("FrOpen"));
  }
  OpenOnOpenPage("Getrennthaus.zpf");
  EXPECT_TRUE(WaitForDialogsHandled()) << "the edited project was put aside without the save question";
  EXPECT_TRUE(WaitFor([&] {
    return Main().windowTitle().contains(QStringLiteral("Getrennthaus.zpf"));
  })) << Main().windowTitle().toStdString();

  std::vector<TNamedRecord> records;
  ASSERT_NO_THROW(records = ReadProjectFileNames(first));
  EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const TNamedRecord& r) {
    return r.Kind == "Merker" && r.DisplayName == "Kellerlicht";
  })) << "the saved " << first << " has no flag \"Kellerlicht\"";
  EXPECT_NO_THROW(ReadProjectFileNames(second));
  EndProgram();
}

}  // namespace
}  // namespace zyn::test
