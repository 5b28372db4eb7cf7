// An installer maintaining projects: a control module with a tool exported and imported into a new
// control module, saved, and the file read back by the tests' own reader finds every internal name
// once; a project saved two folders up through ".." on "Speichern unter" and opened again from
// there through ".." on "Projekt öffnen".

#include "frames/FrProjektDateien.h"
#include "frames/FrStmBearb.h"
#include "logic/TemplatePage.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "tests/journeys/Journey.h"
#include "tests/support/Files.h"
#include "tests/support/ProjectFileNames.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <map>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

class Maintenance : public TJourney {
 protected:
  // "Neues Projekt" with the project number typed in; the page of the control modules follows.
  std::string NewProject(const QString& number) {
    MenuCommand({"Datei1", "Neu1"});
    EXPECT_TRUE(WaitForPage("FrNeu"));
    QWidget* page = Main().FM->GetFrame(QStringLiteral("FrNeu"));
    auto* edit = Find<QLineEdit>(QStringLiteral("PEdit_NR"), page);
    EXPECT_TRUE(WaitFor([&] { return edit->hasFocus(); }));
    Type(number);
    Click(Find<QLineEdit>(QStringLiteral("PEdit_PN"), page));
    Type(QStringLiteral("Wartung"));
    auto* ok = Find<QPushButton>(QStringLiteral("BtnOK"), page);
    EXPECT_TRUE(WaitFor([&] { return ok->isEnabled(); }));
    Click(ok);
    EXPECT_TRUE(WaitForPage("FrStmBearb"));
    return DataFolder() + "projects/" + number.toStdString() + ".zpf";
  }
  // The folder list's ".." entry, double-clicked, until the chooser shows the folder.
  void GoUp(TProjectFileChooser* chooser, const std::string& expected) {
    QList<QListWidgetItem*> up;
    ASSERT_TRUE(WaitFor([&] { return !(up = chooser->DLB->findItems(QStringLiteral(".."), Qt::MatchExactly)).isEmpty(); }))
        << "no \"..\" in " << chooser->Folder();
    DoubleClick(chooser->DLB->viewport()->mapToGlobal(chooser->DLB->visualItemRect(up.first()).center()));
    ASSERT_TRUE(WaitFor([&] { return chooser->Folder() == expected; }))
        << "\"..\" led to " << chooser->Folder() << " instead of " << expected;
  }
};

QTreeWidgetItem* FirstLeaf(QTreeWidgetItem* node) {
  if (node->childCount() == 0) return node;
  for (int i = 0; i < node->childCount(); ++i)
    if (QTreeWidgetItem* leaf = FirstLeaf(node->child(i))) return leaf;
  return nullptr;
}

// A tool placed on "Basisprogrammierung" in control module 0, the control module exported and
// imported into a new control module 1, the project saved: every object, tool and control module
// of the file has an internal name of its own.
TEST_F(Maintenance, AnImportedControlModuleWithAToolSavesEveryInternalNameOnce) {
  StartProgram();
  const std::string projectFile = NewProject(QStringLiteral("W-2026-064"));
  const std::string exported = DataFolder() + "projects/STM0.stm";

  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  ASSERT_NO_FATAL_FAILURE(AddInputAndOutputModule());

  // A tool of the system library dragged into the program tree.
  ASSERT_TRUE(WaitFor([&] { return ItemEnabled("Basis"); })) << "the template page stayed disabled";
  SideBarClick("FrBasis");
  ASSERT_TRUE(WaitForPage("FrBasis"));
  auto* basis = dynamic_cast<TFrBasis*>(Main().FM->GetFrame(QStringLiteral("FrBasis")));
  ASSERT_NE(basis, nullptr);
  QTreeWidgetItem* tool = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    return basis->VTV->isVisible() && basis->VTV->topLevelItemCount() > 0 &&
           (tool = FirstLeaf(basis->VTV->invisibleRootItem())) != nullptr;
  })) << "the library shows no tool";
  basis->VTV->scrollToItem(tool);
  // The new tool's name is offered for a change; it keeps the library's name.
  OnDialog(QStringLiteral("Funktionsbezeichnung ändern"), [this](QWidget* dialog) { Dismiss(dialog); });
  Drag(basis->VTV->viewport(), basis->VTV->visualItemRect(tool).center(), basis->PTV->viewport(),
       QPoint(basis->PTV->viewport()->width() / 2, basis->PTV->viewport()->height() / 2));
  ASSERT_TRUE(WaitFor([&] { return basis->PTV->topLevelItemCount() == 1; })) << "the tool was not placed";
  ASSERT_TRUE(WaitForDialogsHandled());

  // Export control module 0, add control module 1, import into it.
  SideBarClick("FrStmBearb");
  ASSERT_TRUE(WaitForPage("FrStmBearb"));
  auto* page = Find<TFrStmBearb>(QStringLiteral("FrStmBearb"));
  ASSERT_NE(page, nullptr);
  ExportAndImportControlModule(exported);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(page->MTV->topLevelItemCount(), 2);
  // The two control modules carry two names on the page.
  EXPECT_NE(page->MTV->topLevelItem(0)->text(0), page->MTV->topLevelItem(1)->text(0));

  const auto before = fs::last_write_time(projectFile);
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return fs::last_write_time(projectFile) != before; })) << "the project was not saved";
  EndProgram();

  const std::vector<TNamedRecord> records = ReadProjectFileNames(projectFile);
  EXPECT_EQ(RepeatedInternalNames(records), std::vector<std::string>{});
  std::map<std::string, int> count;
  std::map<int, std::string> stmNames;
  for (const TNamedRecord& r : records) {
    ++count[r.Kind + " " + std::to_string(r.Stm)];
    if (r.Kind == "Steuermodul") stmNames[r.Stm] = r.DisplayName;
  }
  EXPECT_EQ(count["Steuermodul 0"], 1);
  EXPECT_EQ(count["Steuermodul 1"], 1);
  EXPECT_EQ(count["Tool 0"], 1);
  EXPECT_EQ(count["Tool 1"], 1) << "the imported control module lost its tool";
  EXPECT_NE(stmNames[0], stmNames[1]) << "both control modules are named " << stmNames[0];
  EXPECT_TRUE(Unexpected().empty());
}

// A new project saved as "Oben.zpf" two folders above the projects folder, reached through ".."
// twice on "Speichern unter", closed, and opened from there through ".." on "Projekt öffnen".
TEST_F(Maintenance, ParentFolderEntriesSaveAndOpenAProjectTwoFoldersUp) {
  StartProgram();
  NewProject(QStringLiteral("W-2026-065"));
  const std::string projects = DataFolder() + "projects/";
  const std::string oneUp = DataFolder();
  // The folder above the data folder ("…/ZYN Systemsoftware/").
  const std::string twoUp = std::filesystem::path(oneUp).parent_path().parent_path().string() + "/";

  MenuCommand({"Datei1", "Speichernunter1"});
  ASSERT_TRUE(WaitForPage("FrSaveAs"));
  auto* saveAs = dynamic_cast<TFrSaveAs*>(Main().FM->GetFrame(QStringLiteral("FrSaveAs")));
  ASSERT_NE(saveAs, nullptr);
  ASSERT_TRUE(WaitFor([&] { return saveAs->Chooser->Folder() == projects; })) << saveAs->Chooser->Folder();
  GoUp(saveAs->Chooser, oneUp);
  GoUp(saveAs->Chooser, twoUp);
  Click(saveAs->FN);
  Keys({QStringLiteral("ctrl+a")});
  Type(QStringLiteral("Oben"));
  Answer(QStringLiteral("Die Projektnummer ändert sich"), QStringLiteral("Nein"));
  Click(saveAs->Button1);
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_TRUE(WaitFor([&] { return fs::exists(twoUp + "Oben.zpf"); })) << "nothing was saved two folders up";
  ASSERT_TRUE(WaitFor([&] { return CurrentPage() != "FrSaveAs"; }));
  MenuCommand({"Datei1", "Schlieen1"});
  ASSERT_TRUE(WaitFor([&] { return !ItemEnabled("Speichern1"); }));

  MenuCommand({"Datei1", "ffnen1"});
  ASSERT_TRUE(WaitForPage("FrOpen"));
  auto* open = dynamic_cast<TFrOpen*>(Main().FM->GetFrame(QStringLiteral("FrOpen")));
  ASSERT_NE(open, nullptr);
  // The open page starts where the project last closed lies, two folders up.
  ASSERT_TRUE(WaitFor([&] { return open->Chooser->Folder() == twoUp; })) << open->Chooser->Folder();
  QListWidgetItem* file = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    const auto found = open->Chooser->FLB->findItems(QStringLiteral("Oben.zpf"), Qt::MatchExactly);
    return !found.isEmpty() && (file = found.first()) != nullptr;
  })) << "the project two folders up is not offered";
  Click(open->Chooser->FLB->viewport()->mapToGlobal(open->Chooser->FLB->visualItemRect(file).center()));
  ASSERT_TRUE(WaitFor([&] { return open->BtnWeiter->isEnabled(); }));
  Click(open->BtnWeiter);
  ASSERT_TRUE(WaitFor([&] { return ItemEnabled("Speichern1") && CurrentPage() != "FrOpen"; })) << "the project did not open";
  EXPECT_TRUE(Main().windowTitle().contains(QStringLiteral("Oben.zpf"))) << Main().windowTitle().toStdString();
  EndProgram();
  // The file up there is a whole project.
  const std::vector<TNamedRecord> records = ReadProjectFileNames(twoUp + "Oben.zpf");
  EXPECT_EQ(RepeatedInternalNames(records), std::vector<std::string>{});
  // The project saved there: its one control module, and the number that follows the file's name
  // (a string value of the stream: tag 6, its length, its characters).
  EXPECT_EQ(std::count_if(records.begin(), records.end(),
                          [](const TNamedRecord& r) { return r.Kind == "Steuermodul" && r.Stm == 0; }),
            1);
  EXPECT_NE(ReadWholeFile(twoUp + "Oben.zpf").find(std::string("\x06\x04") + "Oben"), std::string::npos)
      << "the file two folders up does not hold the project numbered \"Oben\"";
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
