// A project opened from the command line, every page of the side bar visited and every menu command
// that opens a page or a dialog used, with a few keys pressed on each; a page that crashes, hangs or
// leaves an error box fails. Then the programme is closed with and without the save question.

#include "model/base/Streams.h"
#include "shell/FormMain.h"
#include "tests/journeys/Journey.h"
#include "tests/support/ProjectFileNames.h"
#include "widgets/bars/SideBar.h"
#include "widgets/bars/SideBarGroup.h"
#include "widgets/bars/SideBarGroups.h"
#include "widgets/bars/SideBarItem.h"
#include "widgets/bars/SideBarItems.h"

#include <QApplication>

#include <algorithm>
#include <utility>

namespace zyn::test {
namespace {

class PageTour : public TJourney {
 protected:
  int fUnreachedBoxes = 0;  // "Das Steuermodul konnte nicht angesprochen werden" answered so far
  // Keys a user presses on a page without meaning to change anything: through the controls, in
  // lists, a letter taken back, and Escape. Once the programme took the last key, the programme
  // still runs, the page is still shown and no dialog stayed open.
  void PressKeysOnPage(const std::string& page) {
    // A key that changes a tab may bring up a box (a control module that cannot be reached): as a
    // user does, the next keys come once the programme took the key before and its box is answered.
    const std::pair<QStringList, int> groups[] = {
        {{QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Down"), QStringLiteral("Up")}, Qt::Key_Up},
        {{QStringLiteral("Right")}, Qt::Key_Right},
        {{QStringLiteral("Left")}, Qt::Key_Left},
        {{QStringLiteral("x"), QStringLiteral("BackSpace"), QStringLiteral("Escape")}, Qt::Key_Escape}};
    for (const auto& [keys, last] : groups) {
      const int before = fUnreachedBoxes;
      Keys(keys);
      // A modal box that came up at the key takes its release: the box answered counts as taken.
      EXPECT_TRUE(WaitFor([&, last = last] { return fUnreachedBoxes > before || WaitForKeyHandled(last, 0); }, 10000))
          << "the keys never reached the programme: " << keys.join(' ').toStdString();
      EXPECT_TRUE(WaitForDialogsHandled());
    }
    EXPECT_TRUE(Main().isVisible());
    EXPECT_EQ(CurrentPage(), page) << "the keys took the page away";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a dialog stayed open";
  }

  // Every item of the side bar's shown groups: a disabled one is a page the user cannot reach.
  std::vector<std::string> SideBarPages() {
    std::vector<std::string> pages;
    TzbSideBar& bar = *Main().SB;
    for (int g = 0; g < bar.Groups().Count(); ++g) {
      TzbSideGroup* group = bar.Groups().GetItem(g);
      if (!group->Visible()) continue;
      for (int i = 0; i < group->Items().Count(); ++i) {
        TzbSideBarItem* item = group->Items().GetItem(i);
        if (item->CustomData == "FrOpen") continue;  // opening a project has its file dialog
        EXPECT_TRUE(item->GetEnabled()) << "the side-bar item of " << item->CustomData << " is disabled";
        pages.push_back(item->CustomData);
      }
    }
    return pages;
  }
};

TEST_F(PageTour, EveryPageOfTheSideBarTakesKeys) {
  StartProgram();
  // With a display panel, so that every item of the side bar has something to show.
  OpenFixtureProject("Servicehaus.zpf");
  ASSERT_FALSE(HasFailure()) << "the project did not open";
  // No bus is there: a page that a key makes read the second control module says so.
  AlwaysOnDialog(QStringLiteral("Das Steuermodul konnte nicht angesprochen werden"), [this](QWidget* box) {
    ClickButton(box, QStringLiteral("Abbrechen"));
    ++fUnreachedBoxes;
  });
  // Questions a user answers on the way: edits made by the keys are not kept.
  AlwaysAnswer(QStringLiteral("übernommen"), QStringLiteral("Nein"));
  AlwaysAnswer(QStringLiteral("gespeichert werden"), QStringLiteral("Nein"));
  const std::vector<std::string> pages = SideBarPages();
  EXPECT_GE(pages.size(), 20u);
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    SideBarClick(page);
    ASSERT_TRUE(WaitForPage(page)) << "shown instead: " << CurrentPage();
    EXPECT_EQ(HighlightedPage(), page);
    PressKeysOnPage(page);
    ASSERT_TRUE(Main().isVisible());
  }
  EndProgram();
}

TEST_F(PageTour, TheDisplayDesignerTakesKeys) {
  StartProgram();
  OpenFixtureProject("Servicehaus.zpf");
  ASSERT_FALSE(HasFailure()) << "the project did not open";
  SideBarClick("Display");
  ASSERT_TRUE(WaitForPage("Display"));
  Click(Main().FM->GetFrame(QStringLiteral("Display")));
  Keys({QStringLiteral("a"), QStringLiteral("Tab"), QStringLiteral("Down"), QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForKeyHandled(Qt::Key_S)) << "the keys never reached the programme";
  EXPECT_TRUE(Main().isVisible());
  EXPECT_EQ(CurrentPage(), "Display");
  Screenshot("PageTour.TheDisplayDesignerTakesKeys");
  EndProgram();
}

// The commands of the menus that show a page or open a dialog; a dialog is closed as a user does who
// wants nothing of it.
struct TMenuStep {
  std::vector<std::string> Path;
  const char* Page;          // the page the command shows, or nullptr for a dialog
  const char* Dialog = "";  // the title of the dialog the command opens
};

TEST_F(PageTour, EveryMenuCommandThatOpensAPageOrADialog) {
  StartProgram();
  OpenFixtureProject("Zweihaus.zpf");
  ASSERT_FALSE(HasFailure()) << "the project did not open";
  AlwaysAnswer(QStringLiteral("übernommen"), QStringLiteral("Nein"));
  AlwaysAnswer(QStringLiteral("gespeichert werden"), QStringLiteral("Nein"));
  const std::vector<TMenuStep> steps = {
      {{"Datei1", "Speichernunter1"}, "FrSaveAs"},
      {{"Datei1", "Transfer"}, "FrTransfer"},
      {{"Bearbeiten1", "Steuermodule1"}, "FrStmBearb"},
      {{"Bearbeiten1", "Displaybearbeiten"}, "FrDispBearb"},
      {{"Bearbeiten1", "Module1"}, "FrModulBearb"},
      {{"Bearbeiten1", "Uhren1"}, "FrTagesUhren"},
      {{"Bearbeiten1", "Uhren2"}, "FrWochenUhren"},
      {{"Bearbeiten1", "Uhren3"}, "FrJRMUhren"},
      {{"Bearbeiten1", "Texte1"}, "FrTexte"},
      {{"Bearbeiten1", "Merker1"}, "FrMerker"},
      {{"Bearbeiten1", "Gruppen1"}, "FrGruppen"},
      {{"Bearbeiten1", "POR1"}, "FrPOR"},
      {{"Bearbeiten1", "edKennlinie"}, "FrEditKennlinie"},
      {{"Einstellungen1", "Allgemein1"}, "FrOptionen"},
      {{"Einstellungen1", "Basisdaten1"}, "FrBasisDaten"},
      {{"Einstellungen1", "Konfigurationsassistent"}, nullptr, "ZYN Einrichtungsassistent"},
      {{"Hilfe1", "berZYN1"}, nullptr, "Über ZYN- Systemsoftware"},
  };
  for (const TMenuStep& step : steps) {
    SCOPED_TRACE(step.Path.back());
    if (!step.Page) OnDialog(QString::fromUtf8(step.Dialog), [this](QWidget* dialog) { Dismiss(dialog); });
    MenuCommand(step.Path);
    if (step.Page) {
      ASSERT_TRUE(WaitForPage(step.Page)) << "shown instead: " << CurrentPage();
      PressKeysOnPage(step.Page);
    } else {
      EXPECT_TRUE(WaitForDialogsHandled()) << "no dialog \"" << step.Dialog << "\" came";
    }
    ASSERT_TRUE(Main().isVisible());
  }
  EndProgram();
}

// The modules the project file holds, read by the tests' own reader of its records.
size_t ModuleRecords(const std::string& file) {
  std::vector<TNamedRecord> records;
  EXPECT_NO_THROW(records = ReadProjectFileNames(file));
  return static_cast<size_t>(std::count_if(records.begin(), records.end(), [](const TNamedRecord& r) { return r.Kind == "Modul"; }));
}

// Closing: a changed project asks whether to save; "Ja" writes it, a project without changes
// closes without a question.
TEST_F(PageTour, ClosingAsksToSaveAChangedProjectOnly) {
  StartProgram();
  const std::string project = OpenFixtureProject("Zweihaus.zpf");
  ASSERT_FALSE(HasFailure()) << "the project did not open";
  EndProgram();  // unchanged: no question (one would fail the journey)

  const size_t before = ModuleRecords(project);
  StartProgram(project);
  ASSERT_TRUE(WaitForPage("FrStmBearb"));
  // A change: two modules added on the module page and applied.
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  ASSERT_NO_FATAL_FAILURE(AddInputAndOutputModule());
  EndProgram(QStringLiteral("Ja"));
  EXPECT_EQ(ModuleRecords(project), before + 2) << "\"Ja\" did not write the two modules into the project";
}

}  // namespace
}  // namespace zyn::test
