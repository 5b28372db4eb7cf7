// What a new user needs to find what the programme has: the build's picture has a hint that names
// it, the build's page ends with a line that
// says what was built, the add button of the control modules says why
// it is grey at four, and the recent list leaves out the projects whose file is gone.

#include "frames/FrCompile.h"
#include "frames/FrStmBearb.h"
#include "shell/RecentFiles.h"
#include "tests/journeys/Journey.h"

#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

class Finding : public TJourney {};

// "Zweihaus": two control modules, each with an input and an output module and one link.
TEST_F(Finding, TheBuildPageEndsSayingWhatWasBuilt) {
  StartProgram();
  OpenFixtureProject("Zweihaus.zpf");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(ToolbarHint("Erstellen"), "Projekt erstellen") << "the build's picture has no hint that names it";
  ToolbarCommand("Erstellen");
  auto* page = dynamic_cast<TFrCompVerb*>(Main().FM->GetFrame(QStringLiteral("FrCompVerb")));
  ASSERT_TRUE(page);
  ASSERT_TRUE(WaitFor([&] {
    return ItemEnabled("Erstellen") && CurrentPage() == "FrCompVerb" &&
           page->Memo1->toPlainText().contains(QStringLiteral("Fertig"));
  }, 30000)) << "the build page has no closing line: " << page->Memo1->toPlainText().toStdString();
  const QStringList lines = page->Memo1->toPlainText().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), page->Count() + 3) << page->Memo1->toPlainText().toStdString();
  EXPECT_EQ(page->Count(), 2);
  EXPECT_EQ(lines[2], QStringLiteral("Fertig: 2 Steuermodulprogramme mit 2 Verbindungen, 0 Displayprogramme."));
  EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Der Zähler oben zählt die 2 Zeilen des Protokolls")))
      << lines[3].toStdString();
  EXPECT_EQ(page->Label1->text(), QStringLiteral("2 Verbindungen erzeugt"));
}

// Two control modules added to the two of "Zweihaus": the add button greys out at four, and its
// hint says why.
TEST_F(Finding, TheFifthControlModulesButtonSaysFourAreTheMost) {
  StartProgram();
  OpenFixtureProject("Zweihaus.zpf");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrStmBearb", {"Bearbeiten1", "Steuermodule1"}, QStringLiteral("Garage")));
  ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrStmBearb", {"Bearbeiten1", "Steuermodule1"}, QStringLiteral("Keller")));
  auto* page = dynamic_cast<TFrStmBearb*>(Main().FM->GetFrame(QStringLiteral("FrStmBearb")));
  ASSERT_TRUE(page);
  ASSERT_EQ(page->MTV->topLevelItemCount(), 4);
  EXPECT_TRUE(WaitFor([&] { return !page->BtnAdd->isEnabled(); })) << "a fifth control module can be added";
  EXPECT_EQ(page->BtnAdd->toolTip(), QStringLiteral("Neues Objekt anlegen - Ein Projekt hat höchstens 4 Steuermodule."));
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrStmBearb"));
}

// The recent list holds a project that exists and one whose file is gone; with "Fehlende Ziele
// entfernen" (ticked from the start) the list shown leaves the gone one out, and so does the list
// written at the end.
TEST_F(Finding, TheRecentListLeavesOutProjectsWhoseFileIsGone) {
  StartGlobals();
  const std::string kept = DataFolder() + "projects/Zweihaus.zpf";
  fs::create_directories(fs::path(kept).parent_path());
  fs::copy_file(std::string(ZYN_SOURCE_DIR) + "/tests/journeys/fixtures/Zweihaus.zpf", kept,
                fs::copy_options::overwrite_existing);
  const std::string gone = DataFolder() + "projects/Weg.zpf";
  const std::string listFile = RecentFilesPath();
  fs::create_directories(fs::path(listFile).parent_path());
  {
    std::ofstream list(listFile, std::ios::binary);
    list << gone << "\n" << kept << "\n";
  }
  StartProgram();
  ASSERT_EQ(Main().RecentFiles(), (std::vector<std::string>{gone, kept}));
  MenuCommand({"Datei1", "NOpen"});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(WaitFor([&] { return Main().RecentFiles() == std::vector<std::string>{kept}; }))
      << "the list shown still holds " << gone;
  Keys({QStringLiteral("Escape"), QStringLiteral("Escape")});
  ASSERT_TRUE(WaitForKeyHandled(Qt::Key_Escape));
  EndProgram();
  std::ifstream written(listFile, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, kept + "\n");
}

}  // namespace
}  // namespace zyn::test
