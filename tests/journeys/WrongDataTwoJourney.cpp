// Wrong data the installer met through the window, walked as the installer walks it: "Speichern
// unter" with a new number leaves the old project its record in "Projekte.dbf" and gives the new
// one its own (read by python3-dbfread); a channel whose name holds an "ß" dragged onto the
// display's screen becomes a text without it, with the message a typed "ß" gives; Ctrl+S while a
// visualisation page's name is typed saves the new name; Ctrl+S while a channel name is typed in the
// module page's grid saves that name.

#include "display/Daten.h"
#include "display/Zeichensatz.h"
#include "frames/FrModulBearb.h"
#include "frames/FrProjektDateien.h"
#include "frames/core/ProjectTables.h"
#include "tests/journeys/DesignerJourney.h"
#include "tests/journeys/IndependentReaders.h"
#include "tests/support/Files.h"
#include "tests/support/ProjectFileNames.h"
#include "visu/ui/FrameVisuEntwurf.h"
#include "visu/ui/VisuPageFrame.h"
#include "widgets/common/Mkgrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <filesystem>
#include <map>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

class WrongDataTwo : public TJourney {
 protected:
  // The project page (the tool bar's "Projekt...") of the open project: the project number it shows
  // once it has found the project's record.
  QString ProjectPageNumber() {
    ToolbarCommand("Projektdaten1");
    if (!WaitForPage("FrProjekte")) return QStringLiteral("(the project page did not come)");
    auto* number = Find<QLineEdit>(QStringLiteral("PN"), Main().FM->GetFrame(QStringLiteral("FrProjekte")));
    if (!number) return QStringLiteral("(no project number field)");
    WaitFor([&] { return !number->text().isEmpty(); });
    return number->text();
  }
};

// "Neues Projekt" 4711 "Haus Schmidt"; "Speichern unter" the name "Schmidt", the question about the
// new number answered "Ja". Python3-dbfread reads "Projekte.dbf": 4711 keeps its row, Schmidt has
// one of its own with the project's name. The project page of Schmidt shows Schmidt's record;
// closed, 4711 opened again through "Öffnen": its project page shows 4711's record, not Schmidt's.
TEST_F(WrongDataTwo, SaveAsGivesTheNewNumberARecordOfItsOwnAndTheOldKeepsItsRecord) {
  StartProgram();
  const std::string original = NewProject(QStringLiteral("4711"), QStringLiteral("Haus Schmidt"));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(fs::exists(original));
  const std::string table = ProjekteTableFile(DataFolder() + "database/");
  const size_t rowsBefore = DbfTableRows(table).size();  // 4711's, and any a journey before left
  ASSERT_GE(rowsBefore, 1u);

  MenuCommand({"Datei1", "Speichernunter1"});
  ASSERT_TRUE(WaitForPage("FrSaveAs"));
  auto* page = dynamic_cast<TFrSaveAs*>(Main().FM->GetFrame(QStringLiteral("FrSaveAs")));
  ASSERT_NE(page, nullptr);
  QString asked;
  OnDialog(QStringLiteral("eindeutige Projektkennung"), [&](QWidget* dialog) {
    asked = DialogText(dialog);
    ClickButton(dialog, QStringLiteral("Ja"));
  });
  TypeOver(page->FN, QStringLiteral("Schmidt"));
  Click(page->Button1);
  ASSERT_TRUE(WaitForDialogsHandled()) << "no question about the project number";
  EXPECT_TRUE(asked.contains(QStringLiteral("von \"4711\" in \"Schmidt\""))) << asked.toStdString();
  const std::string copy = (fs::path(original).parent_path() / "Schmidt.zpf").string();
  ASSERT_TRUE(WaitFor([&] { return fs::exists(copy) && CurrentPage() != "FrSaveAs"; }, 20000)) << "not saved as Schmidt";

  std::map<QString, QString> names;  // PROJEKTNUM -> PROJEKTNAM
  const auto rows = DbfTableRows(table);
  for (const auto& row : rows) names[row.value(QStringLiteral("PROJEKTNUM"))] = row.value(QStringLiteral("PROJEKTNAM"));
  EXPECT_EQ(rows.size(), rowsBefore + 1);
  EXPECT_EQ(names[QStringLiteral("4711")], QStringLiteral("Haus Schmidt")) << "4711 lost its record";
  EXPECT_EQ(names[QStringLiteral("Schmidt")], QStringLiteral("Haus Schmidt")) << "Schmidt has no record";

  EXPECT_EQ(ProjectPageNumber(), QStringLiteral("Schmidt"));
  MenuCommand({"Datei1", "Schlieen1"});
  ASSERT_TRUE(WaitFor([&] { return !ItemEnabled("Speichern1"); })) << "the project did not close";
  MenuCommand({"Datei1", "ffnen1"});
  ASSERT_TRUE(WaitForPage("FrOpen"));
  OpenOnOpenPage("4711.zpf");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(ProjectPageNumber(), QStringLiteral("4711")) << "4711's project page shows another project's record";
  EXPECT_EQ(DbfTableRows(table).size(), rowsBefore + 1);
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// A visualisation page's name typed in the page list ("Keller") and Ctrl+S pressed before Return:
// the file saved holds the new name, and the list shows it.
TEST_F(WrongDataTwo, CtrlSWhileAVisualisationPageIsRenamedSavesTheNewName) {
  StartProgram();
  const std::string project = OpenFixtureProject("Importhaus.zpf");
  ASSERT_FALSE(HasFatalFailure());
  auto* designer = OpenVisuDesigner();
  ASSERT_NE(designer, nullptr) << "the visualisation designer did not open";
  QListWidget* pages = designer->PageList;
  const int before = pages->count();
  Click(designer->BtnNewPage);
  ASSERT_TRUE(WaitFor([&] { return pages->count() == before + 1; })) << "no new page";
  const int row = before;
  DoubleClick(pages->viewport()->mapToGlobal(pages->visualItemRect(pages->item(row)).center()));
  ASSERT_TRUE(WaitFor([&] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }))
      << "the page's name did not open for editing";
  Keys({QStringLiteral("ctrl+a")});
  Type(QStringLiteral("Keller"));
  ASSERT_TRUE(WaitForKeyHandled(Qt::Key_R));
  const auto savedAt = fs::last_write_time(project);
  Keys({QStringLiteral("ctrl+s")});
  ASSERT_TRUE(WaitFor([&] { return fs::last_write_time(project) != savedAt; }, 20000)) << "Ctrl+S did not save";
  EXPECT_NE(ReadWholeFile(project).find("Keller"), std::string::npos) << "the saved file lacks the new name";
  EXPECT_TRUE(WaitFor([&] { return pages->item(row)->text() == QStringLiteral("Keller"); }))
      << pages->item(row)->text().toStdString();
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// "Neues Projekt" with an output module whose first output is named "Flur", applied and saved; the
// second output's cell double-clicked, "Treppe" typed and Ctrl+S pressed before Return: the module
// page asks whether its changes are taken ("Ja"), and the file saved, read by the tests' own reader
// of its records, holds the output "Treppe" beside "Flur".
TEST_F(WrongDataTwo, CtrlSWhileAChannelNameIsTypedInTheModuleGridSavesTheName) {
  StartProgram();
  const std::string project = NewProject(QStringLiteral("Kanal-1"), QStringLiteral("Haus"));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(ResizeWindow(QSize(1240, 940)));
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  ASSERT_GE(AddModuleWithNames(QStringLiteral("Ausgangsmodule"), QStringLiteral("Ausgänge"), {QStringLiteral("Flur")}),
            0);
  ASSERT_FALSE(HasFailure());
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrModulBearb"));
  auto* page = dynamic_cast<TFrModulBearb*>(Main().FM->GetFrame(QStringLiteral("FrModulBearb")));
  ASSERT_NE(page, nullptr);
  TMKGrid* grid = page->AV;
  QTableWidgetItem* cell = grid->item(2, 2);
  ASSERT_NE(cell, nullptr);
  const QString before = grid->Cells(2, 2);
  ASSERT_NE(before, QStringLiteral("Treppe"));
  DoubleClick(grid->viewport()->mapToGlobal(grid->visualItemRect(cell).center()));
  ASSERT_TRUE(WaitFor([&] {
    QWidget* focus = QApplication::focusWidget();
    return focus && grid->viewport()->isAncestorOf(focus);
  })) << "the channel's cell did not open for typing";
  Keys({QStringLiteral("ctrl+a")});
  Type(QStringLiteral("Treppe"));
  ASSERT_TRUE(WaitForKeyHandled(Qt::Key_E));
  const auto savedAt = fs::last_write_time(project);
  Answer(QStringLiteral("Die Moduldaten wurden geändert."), QStringLiteral("Ja"));
  Keys({QStringLiteral("ctrl+s")});
  ASSERT_TRUE(WaitFor([&] { return fs::last_write_time(project) != savedAt; }, 20000)) << "Ctrl+S did not save";
  EXPECT_TRUE(WaitForDialogsHandled()) << "the module page did not ask for the typed name";
  std::vector<TNamedRecord> records;
  ASSERT_NO_THROW(records = ReadProjectFileNames(project));
  std::vector<std::string> outputs;
  for (const TNamedRecord& r : records)
    if (r.Kind == "Ausgang") outputs.push_back(r.DisplayName);
  EXPECT_NE(std::find(outputs.begin(), outputs.end(), "Flur"), outputs.end());
  EXPECT_NE(std::find(outputs.begin(), outputs.end(), "Treppe"), outputs.end()) << "the saved file lacks the typed name";
  EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("Treppe"));
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

class WrongDataTwoOnTheDisplay : public TDesignerJourney {};

// An output module whose first output is named "Große Straße"; on the designer that output dragged
// from the outputs' tree onto an empty place of the screen: the message names the "ß" as it does
// for a typed one, and the text on the screen is "Groe Strae", each of its cells dark; saved, the
// file holds that text and not the name with the "ß".
TEST_F(WrongDataTwoOnTheDisplay, AChannelNameDroppedOnTheScreenLosesTheCharacterThePanelCannotShow) {
  ASSERT_LT(GlyphOf(0xDF), 0) << "the panel shows a sharp s after all";
  StartProgram();
  const std::string project = NewProject(QStringLiteral("Display-3"), QStringLiteral("Haus"));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(ResizeWindow(QSize(1240, 940)));
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  const QString street = QStringLiteral("Große Straße");
  ASSERT_GE(AddModuleWithNames(QStringLiteral("Ausgangsmodule"), QStringLiteral("Ausgänge"), {street}), 0);
  ASSERT_FALSE(HasFailure());
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrModulBearb"));
  ASSERT_NO_FATAL_FAILURE(OpenDesignerOnANewDisplay());
  TDisplay* d = Designer();
  TView& view = *d->View;

  ClickTab(d->FoldTabs, QStringLiteral("Ausgänge"));
  QTreeWidgetItem* output = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (QTreeWidgetItemIterator it(d->TVOutputs); *it && !output; ++it)
      if ((*it)->childCount() == 0 && (*it)->text(0).contains(street)) output = *it;
    return output != nullptr;
  })) << "the output is not in the designer's tree";
  QString told;
  OnDialog(QStringLiteral("kann auf dem Display nicht dargestellt werden"), [&](QWidget* dialog) {
    told = DialogText(dialog);
    ClickButton(dialog, QStringLiteral("OK"));
  });
  ASSERT_EQ(Ink(0, 16, 239, 40), 0);
  Drag(CenterOf(d->TVOutputs, output), At(1, 17));
  ASSERT_TRUE(WaitForDialogsHandled()) << "the dropped name lost its character without a word";
  EXPECT_TRUE(told.contains(QStringLiteral("\u201E\u00DF\u201C"))) << told.toStdString();

  // The text on the screen: ten characters, each of their cells shows ink.
  const TText* text = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (size_t i = 0; view.Screen && i < view.Screen->Objekte.Count() && !text; ++i)
      if (view.Screen->Objekte[i].Art() == TObjektArt::Text) text = static_cast<const TText*>(&view.Screen->Objekte[i]);
    return text != nullptr;
  })) << "no text was placed";
  EXPECT_EQ(text->Text, "Groe Strae");
  EXPECT_EQ(text->Laenge, 10);
  for (int cell = 0; cell < 10; ++cell) {
    if (cell == 4) continue;  // the blank
    EXPECT_GT(Ink(text->X + 6 * cell, text->Y, text->X + 6 * cell + 5, text->Y + 7), 0) << "cell " << cell << " is empty";
  }

  const auto savedAt = fs::last_write_time(project);
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return fs::last_write_time(project) != savedAt; }, 20000)) << "not saved";
  const std::string bytes = ReadWholeFile(project);
  EXPECT_NE(bytes.find("Groe Strae"), std::string::npos) << "the saved file lacks the text";
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
