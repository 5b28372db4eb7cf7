// The files a user meets around a project: the program file the build names in the status bar,
// and what that line says once the project is saved under another name.

#include "frames/FrProjektDateien.h"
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

}  // namespace
}  // namespace zyn::test
