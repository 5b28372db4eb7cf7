// A newcomer's first hour on a fresh install: "Neues Projekt" with a customer typed in (umlauts
// and all), modules added and applied, one link made, the project built, saved, closed and opened
// again with its link, every step without an error box and with the side bar on the page shown;
// the command-list editor and the flag viewer open from their menu entries.

#include "frames/FrCompile.h"
#include "frames/FrProjektDateien.h"
#include "frames/core/ProjectTables.h"
#include "logic/FrFunktion.h"
#include "logic/LinkListView.h"
#include "tests/journeys/IndependentReaders.h"
#include "tests/journeys/Journey.h"
#include "tests/support/Files.h"
#include "tests/support/ProgramImage.h"
#include "tests/support/ProjectFileNames.h"
#include "widgets/bars/BarControl.h"
#include "widgets/common/Mkgrid.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <filesystem>

namespace zyn::test {
namespace {

using Newcomer = TJourney;

// The modules the project file holds, read by the tests' own reader; -1 while it does not read.
int NewcomerModulesSaved(const std::string& file) {
  try {
    const std::vector<TNamedRecord> records = ReadProjectFileNames(file);
    return static_cast<int>(
        std::count_if(records.begin(), records.end(), [](const TNamedRecord& r) { return r.Kind == "Modul"; }));
  } catch (const std::exception&) {
    return -1;
  }
}

TEST_F(Newcomer, FromAFreshInstallToACompiledSavedProject) {
  const QString customer = QStringLiteral("Müller Söhne");
  const std::string projectFile = DataFolder() + "projects/P-2026-017.zpf";
  StartProgram();
  for (const char* folder : {"projects", "database", "plugins", "downloads", "Grafiken"})
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder() + folder)) << folder;

  // "Neues Projekt" with a customer typed in.
  MenuCommand({"Datei1", "Neu1"});
  ASSERT_TRUE(WaitForPage("FrNeu"));
  EXPECT_EQ(HighlightedPage(), "FrNeu");
  QWidget* page = Main().FM->GetFrame(QStringLiteral("FrNeu"));
  auto* number = Find<QLineEdit>(QStringLiteral("PEdit_NR"), page);
  ASSERT_TRUE(WaitFor([&] { return number->hasFocus(); })) << "the page does not start in the project number";
  Type(QStringLiteral("P-2026-017"));
  Click(Find<QLineEdit>(QStringLiteral("PEdit_PN"), page));
  Type(QStringLiteral("Neubau Müller"));
  ClickTab(Find<QTabWidget>(QStringLiteral("PageControl1"), page), QStringLiteral("Kundendaten"));
  Click(Find<QToolButton>(QStringLiteral("NavInsert"), page));
  auto* name = Find<QLineEdit>(QStringLiteral("KEdit_N"), page);
  Click(name);
  Type(customer);
  ASSERT_TRUE(WaitFor([&] { return name->text() == customer; }))
      << "the customer name was not taken: " << name->text().toStdString();
  Click(Find<QPushButton>(QStringLiteral("BtnOK"), page));
  ASSERT_TRUE(WaitForPage("FrStmBearb"));
  EXPECT_EQ(HighlightedPage(), CurrentPage());
  EXPECT_TRUE(std::filesystem::exists(projectFile));
  {
    // The tables as python3-dbfread reads them: the project's row names the customer typed in by
    // its number; beside the table's own record "ohne Kundendaten", the customer's row.
    const auto customers = DbfTableRows(KundenTableFile(DataFolder() + "database/"));
    QStringList numbers;
    for (const auto& row : customers)
      if (row.value(QStringLiteral("NAME")) == customer) numbers << row.value(QStringLiteral("NUMMER"));
    ASSERT_EQ(numbers.size(), 1) << "not one row of the customer";
    const auto projects = DbfTableRows(ProjekteTableFile(DataFolder() + "database/"));
    ASSERT_EQ(projects.size(), 1u);
    EXPECT_EQ(projects[0].value(QStringLiteral("PROJEKTNUM")), QStringLiteral("P-2026-017"));
    EXPECT_EQ(projects[0].value(QStringLiteral("PROJEKTNAM")), QStringLiteral("Neubau Müller"));
    EXPECT_EQ(projects[0].value(QStringLiteral("KUNDENNUMM")), numbers[0]);
  }

  // An input and an output module, their channels named, applied.
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  EXPECT_EQ(HighlightedPage(), "FrModulBearb");
  EXPECT_FALSE(ItemEnabled("Funktion"));
  ASSERT_NO_FATAL_FAILURE(AddInputAndOutputModule());

  // One link on "Funktionsprogrammierung": the first input, the first output, "Verbinden".
  ASSERT_TRUE(WaitFor([&] { return ItemEnabled("Funktion"); })) << "the link page stayed disabled";
  SideBarClick("FrFunktion");
  ASSERT_TRUE(WaitForPage("FrFunktion"));
  EXPECT_EQ(HighlightedPage(), "FrFunktion");
  auto* links = dynamic_cast<TFrFunktion*>(Main().FM->GetFrame(QStringLiteral("FrFunktion")));
  ASSERT_TRUE(links);
  // The first object of each grid is in its second row, below the titles.
  ASSERT_TRUE(WaitFor([&] { return !links->EGrid->Cells(1, 1).isEmpty() && !links->AGrid->Cells(1, 1).isEmpty(); }))
      << "the link page shows no inputs or no outputs";
  Click(links->EGrid->viewport(), links->EGrid->visualItemRect(links->EGrid->item(1, 1)).center());
  ASSERT_TRUE(WaitFor([&] { return links->EGrid->currentRow() == 1; }));
  Click(links->AGrid->viewport(), links->AGrid->visualItemRect(links->AGrid->item(1, 1)).center());
  ASSERT_TRUE(WaitFor([&] { return links->AGrid->currentRow() == 1 && links->BtnVerbinde->isEnabled(); }));
  Click(links->BtnVerbinde);
  ASSERT_TRUE(WaitFor([&] { return links->LVerbindungen->count() == 1; })) << "no link was made";
  const QString linkText = links->LVerbindungen->item(0)->text();
  EXPECT_FALSE(linkText.isEmpty());

  // "Projekt erstellen": the build page shows the link, the program image is written.
  ToolbarCommand("Erstellen");
  ASSERT_TRUE(WaitFor([&] { return ItemEnabled("Erstellen") && CurrentPage() == "FrCompVerb"; }, 30000))
      << "the build did not end on its page";
  auto* build = dynamic_cast<TFrCompVerb*>(Main().FM->GetFrame(QStringLiteral("FrCompVerb")));
  ASSERT_TRUE(build);
  EXPECT_TRUE(WaitFor([&] { return build->PendingLines() == 0; }));
  EXPECT_GE(build->Count(), 1);
  EXPECT_FALSE(build->Memo1->toPlainText().trimmed().isEmpty());
  // The program file, read by the tests' own reader (its header checked): the link's event on the
  // first input (base class 0, channel 0) commands the first output (base class 2, channel 0).
  std::vector<TProgramImage> images;
  ASSERT_NO_THROW(images = TProgramImage::ReadProgramFile(DataFolder() + "projects/P-2026-017.prg"));
  ASSERT_EQ(images.size(), 1u);
  std::vector<TImageEvent> events;
  ASSERT_NO_THROW(events = images[0].Events());
  ASSERT_EQ(events.size(), 1u) << "not the one link's event";
  EXPECT_EQ(events[0].ModuleKey / 32, 0) << "not an input module's event";
  EXPECT_EQ(events[0].EventByte >> 3, 0) << "not the first input's event";
  ASSERT_EQ(events[0].Ops.size(), 1u);
  const TImageOp& command = events[0].Ops[0];
  ASSERT_EQ(command.Code, 1) << "no module command";
  ASSERT_GE(command.Bytes.size(), 3u);
  EXPECT_EQ(command.Bytes[0] / 32, 2) << "not the output module";
  EXPECT_EQ(command.Bytes[1], 1) << "not one command";
  EXPECT_EQ(command.Bytes[2] >> 5, 0) << "not the first output";

  // Save, close, and open again through "Öffnen".
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return NewcomerModulesSaved(projectFile) == 2; }, 20000)) << "the modules were not saved";
  // The project file's text values with characters beyond ASCII are UTF-8 strings of the stream.
  EXPECT_NE(ReadWholeFile(projectFile).find(customer.toStdString()), std::string::npos)
      << "the customer is not in the project file";
  MenuCommand({"Datei1", "Schlieen1"});
  ASSERT_TRUE(WaitFor([&] { return !ItemEnabled("Speichern1"); }));
  EXPECT_EQ(HighlightedPage(), CurrentPage());
  MenuCommand({"Datei1", "ffnen1"});
  ASSERT_TRUE(WaitForPage("FrOpen"));
  auto* open = dynamic_cast<TFrOpen*>(Main().FM->GetFrame(QStringLiteral("FrOpen")));
  ASSERT_TRUE(open);
  QListWidget* files = open->Chooser->FLB;
  QListWidgetItem* file = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    const auto found = files->findItems(QStringLiteral("P-2026-017"), Qt::MatchStartsWith);
    return !found.isEmpty() && (file = found.first()) != nullptr;
  })) << "the project is not offered";
  Click(files->viewport(), files->visualItemRect(file).center());
  ASSERT_TRUE(WaitFor([&] { return open->BtnWeiter->isEnabled(); }));
  Click(open->BtnWeiter);
  ASSERT_TRUE(WaitFor([&] { return ItemEnabled("Speichern1") && CurrentPage() != "FrOpen"; })) << "the project did not open";
  EXPECT_EQ(HighlightedPage(), CurrentPage());
  // "Informationen" > "Kunde..." shows the project's customer.
  MenuCommand({"Datei1", "Informationen1", "Kundendaten1"});
  ASSERT_TRUE(WaitForPage("FrKunden"));
  auto* shownCustomer = Find<QLineEdit>(QStringLiteral("EVorname"), Main().FM->GetFrame(QStringLiteral("FrKunden")));
  ASSERT_TRUE(shownCustomer);
  EXPECT_TRUE(WaitFor([&] { return shownCustomer->text() == customer; })) << shownCustomer->text().toStdString();

  // The link is still there.
  SideBarClick("FrFunktion");
  ASSERT_TRUE(WaitForPage("FrFunktion"));
  ASSERT_TRUE(WaitFor([&] { return !links->EGrid->Cells(1, 1).isEmpty(); }));
  Click(links->EGrid->viewport(), links->EGrid->visualItemRect(links->EGrid->item(1, 1)).center());
  EXPECT_TRUE(WaitFor([&] { return links->LVerbindungen->count() == 1; })) << "the link was lost";
  if (links->LVerbindungen->count() == 1) {
    EXPECT_EQ(links->LVerbindungen->item(0)->text(), linkText);
  }
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

TEST_F(Newcomer, TheCommandListEditorAndTheFlagViewerOpenFromTheirMenus) {
  StartProgram();
  NewProject(QStringLiteral("Neubau"), QStringLiteral("Neubau"));
  ASSERT_TRUE(WaitForPage("FrStmBearb"));
  // "Einstellungen" > "Entwicklung" > "Eingangsfunktionen...": a menu in a menu, opened as the
  // pointer rests on "Entwicklung". The window manager gives the focus to the window under the
  // pointer; the menus stay open on their own windows all the same.
  MenuCommand({"Einstellungen1", "Entwicklung1", "mnuFunctionEdit"});
  EXPECT_TRUE(WaitForPage("FrFunctionEdit"));
  // Leaving the open menus for another place of the screen closes them.
  MenuCommand({"Einstellungen1", "Entwicklung1"});
  MoveTo(QPoint(1200, 1000));
  EXPECT_TRUE(WaitFor([] { return TCustomzbBarControl::ActiveBarControl() == nullptr; }))
      << "the menus stayed open after the pointer left them";
  ASSERT_TRUE(ItemEnabled("mnuEditSTMMerker"));
  MenuCommand({"Steuermodul1", "mnuEditSTMMerker"});
  EXPECT_TRUE(WaitForPage("FrmEditSTMMerker"));
  EXPECT_EQ(HighlightedPage(), "");  // the side bar has no entry for it
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
