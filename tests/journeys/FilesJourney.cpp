// The files a user meets around a project: the program file the build names in the status bar,
// and what that line says once the project is saved under another name.

#include "frames/FrProjektDateien.h"
#include "tests/journeys/Journey.h"
#include "tests/support/SmallProject.h"
#include "widgets/common/ZsStatusBar.h"

#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

namespace zyn::test {
namespace {

using Files = TJourney;

TEST_F(Files, AfterSaveAsTheStatusBarNoLongerNamesTheOldProgramFile) {
  StartGlobals();
  const std::string project = SaveSmallProject("Haus.zpf");
  StartProgram(project);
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
  // Beside the first project, where the save page opened.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(project).parent_path() / "Haus 2.zpf"));
}

}  // namespace
}  // namespace zyn::test
