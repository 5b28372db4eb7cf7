// A control module imported from a ".stm" file is watched like every other: the maintainer imports
// one through the control-module page (no converter of version-1.x projects installed), deletes
// one of its modules and renumbers its flag on the object pages, builds and saves. The saved file's
// links and the built image name only objects that exist, at their new numbers. The import works
// without the converter, and the build leaves the order of a link's conditions as entered.

#include "frames/FrStmBearb.h"
#include "model/Modul.h"
#include "model/ModulListe.h"
#include "model/VerbindungsListe.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"
#include "tests/journeys/Journey.h"
#include "tests/support/Files.h"
#include "tests/support/ProgramImage.h"
#include "tests/support/ProjectFileNames.h"
#include "widgets/common/ZsStatusBar.h"

#include <QComboBox>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <filesystem>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

class Faults : public TJourney {
 protected:
  template <class T>
  T* PageAs(const char* key) const {
    return dynamic_cast<T*>(Main().FM->GetFrame(QString::fromLatin1(key)));
  }
  QWidget* Page(const char* key) const { return Main().FM->GetFrame(QString::fromLatin1(key)); }
  // The node of the page's object tree whose text ends with "-" and the name.
  static QTreeWidgetItem* ObjectNode(QTreeWidget* tree, const QString& name) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->text(0).endsWith(QLatin1Char('-') + name)) return *it;
    return nullptr;
  }
  // The links the saved file holds; empty while it does not read.
  static std::vector<TLinkRecord> Links(const std::string& file) {
    try {
      return ReadProjectFileLinks(file);
    } catch (const std::exception&) {
      return {};
    }
  }
};

// "Importhaus": control module 0 with the push buttons "Taster" (INPUT 8), the lights "Licht"
// (OUTPUT 8) and "Merker 5" between them (Taster 3 sets the flag, the flag switches Licht 4). Its
// export is imported into a new control module at address 1; there "Licht" is deleted and the flag
// becomes number 7.
TEST_F(Faults, AnImportedControlModuleFollowsADeletedModuleAndARenumberedFlag) {
  StartProgram();
  const std::string project = OpenFixtureProject("Importhaus.zpf");
  ASSERT_FALSE(HasFatalFailure());
  const std::string program = DataFolder() + "projects/Importhaus.prg";
  const std::string exported = DataFolder() + "Haus.stm";
  MenuCommand({"Bearbeiten1", "Steuermodule1"});
  ASSERT_TRUE(WaitForPage("FrStmBearb"));
  auto* stmPage = PageAs<TFrStmBearb>("FrStmBearb");
  ASSERT_NE(stmPage, nullptr);
  // This installation has no converter of version-1.x projects (none lies beside the programme):
  // the import offers control-module files only, and imports them.
  const QStringList offered = ExportAndImportControlModule(exported);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(offered, QStringList{QStringLiteral("ZYN Steuermodul (*.stm)")}) << offered.join('|').toStdString();
  ASSERT_EQ(stmPage->MTV->topLevelItemCount(), 2);

  // The module page: "Licht" of the imported control module deleted, applied.
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  QWidget* modules = Page("FrModulBearb");
  auto* moduleTabs = Find<QTabBar>(QStringLiteral("TC"), modules);
  auto* moduleTree = Find<QTreeWidget>(QStringLiteral("MTV"), modules);
  ASSERT_TRUE(moduleTabs && moduleTree);
  ASSERT_NO_FATAL_FAILURE(ClickTab(moduleTabs, QStringLiteral("Steuermodul 1")));
  ASSERT_TRUE(WaitFor([&] { return ObjectNode(moduleTree, QStringLiteral("Licht")) != nullptr; }));
  ClickTreeItem(moduleTree, ObjectNode(moduleTree, QStringLiteral("Licht")));
  Answer(QStringLiteral("wirklich gelöscht"), QStringLiteral("Ja"));
  Click(Find<QToolButton>(QStringLiteral("BtnDelete"), modules));
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_TRUE(WaitFor([&] { return ObjectNode(moduleTree, QStringLiteral("Licht")) == nullptr; }));
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrModulBearb"));

  // The flag page: "Merker 5" of the imported control module takes number 7, applied.
  MenuCommand({"Bearbeiten1", "Merker1"});
  ASSERT_TRUE(WaitForPage("FrMerker"));
  QWidget* flags = Page("FrMerker");
  auto* flagTabs = Find<QTabBar>(QStringLiteral("TC"), flags);
  auto* flagTree = Find<QTreeWidget>(QStringLiteral("MTV"), flags);
  auto* address = Find<QComboBox>(QStringLiteral("CAdresse"), flags);
  ASSERT_TRUE(flagTabs && flagTree && address);
  ASSERT_NO_FATAL_FAILURE(ClickTab(flagTabs, QStringLiteral("Steuermodul 1")));
  ASSERT_TRUE(WaitFor([&] { return ObjectNode(flagTree, QStringLiteral("Merker 5")) != nullptr; }));
  QTreeWidgetItem* flag = ObjectNode(flagTree, QStringLiteral("Merker 5"));
  // The only flag of the tab is selected already (a click on it would open its name for editing).
  if (flagTree->currentItem() != flag) ClickTreeItem(flagTree, flag);
  ASSERT_TRUE(WaitFor([&] { return flagTree->currentItem() == flag && address->isEnabled(); }));
  QString seven;
  for (int i = 0; i < address->count() && seven.isEmpty(); ++i)
    if (address->itemText(i).endsWith(QStringLiteral("007"))) seven = address->itemText(i);
  ASSERT_FALSE(seven.isEmpty()) << "number 7 is not offered";
  ASSERT_NO_FATAL_FAILURE(Choose(address, seven));
  ASSERT_TRUE(WaitFor([&] { return flag->text(0).startsWith(seven + QLatin1Char('-')); }))
      << flag->text(0).toStdString();
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrMerker"));

  // "Projekt erstellen", then saved.
  fs::remove(program);
  ToolbarCommand("Erstellen");
  ASSERT_TRUE(WaitFor([&] { return Main().StatusBar1->Panel(0)->Text().startsWith(QStringLiteral("Das Projekt wurde erstellt")); }, 60000))
      << Main().StatusBar1->Panel(0)->Text().toStdString();
  MenuCommand({"Datei1", "Speichern1"});
  std::vector<TLinkRecord> links;
  ASSERT_TRUE(WaitFor([&] {
    links = Links(project);
    return std::count_if(links.begin(), links.end(), [](const TLinkRecord& l) { return l.Stm == 1; }) == 1;
  }, 20000)) << "the saved file does not hold the one link left in control module 1";

  // The saved file: control module 0 as before; control module 1 keeps only "Taster 3" -> flag 7,
  // and the flag's link to the deleted light is gone.
  const auto inStm = [&](int stm) {
    std::vector<TLinkRecord> held;
    for (const TLinkRecord& l : links)
      if (l.Stm == stm) held.push_back(l);
    return held;
  };
  const std::vector<TLinkRecord> own = inStm(0), imported = inStm(1);
  ASSERT_EQ(own.size(), 2u);
  ASSERT_EQ(imported.size(), 1u);
  const TLinkRecord& toFlag = own[0].Target.ObjType == 25 ? own[0] : own[1];
  EXPECT_EQ(toFlag.Target, (TLinkEnd{25, 0, 0, 5}));
  EXPECT_EQ(imported[0].Source.Stm, 1);
  EXPECT_EQ(imported[0].Source.ModulAdresse, toFlag.Source.ModulAdresse);
  EXPECT_EQ(imported[0].Source.Kanal, toFlag.Source.Kanal);
  EXPECT_EQ(imported[0].Target, (TLinkEnd{25, 1, 0, 7})) << "the link does not name the flag's new number";

  // The image of control module 1: the push button's event only (no event of the flag that
  // switched the deleted light).
  ASSERT_TRUE(fs::exists(program));
  const std::vector<TProgramImage> images = TProgramImage::ReadProgramFile(program);
  ASSERT_EQ(images.size(), 2u);
  const std::vector<TImageEvent> events0 = images[0].Events(), events1 = images[1].Events();
  ASSERT_EQ(events1.size(), 1u) << "control module 1 programs an event of the deleted light's link";
  const auto button = std::find_if(events0.begin(), events0.end(), [&](const TImageEvent& e) {
    return e.ModuleKey == events1[0].ModuleKey && e.EventByte == events1[0].EventByte;
  });
  ASSERT_NE(button, events0.end()) << "the push button's event differs";
  // Its one operation sets the flag: the operation of control module 0 that sets flag 5, with 7.
  ASSERT_EQ(events1[0].Ops.size(), 1u);
  const TImageOp& set7 = events1[0].Ops[0];
  int matching = 0;
  for (const TImageOp& op : button->Ops) {
    if (op.Code != set7.Code || op.Bytes.size() != set7.Bytes.size()) continue;
    int renumbered = 0, other = 0;
    for (size_t i = 0; i < op.Bytes.size(); ++i)
      if (op.Bytes[i] != set7.Bytes[i]) ++(op.Bytes[i] == 5 && set7.Bytes[i] == 7 ? renumbered : other);
    if (renumbered == 1 && other == 0) ++matching;
  }
  EXPECT_EQ(matching, 1) << "the push button's list does not set flag 7 where control module 0 sets flag 5";
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// The control module's own file comes back without the converter of version-1.x projects, which
// the installed programme does not hold: the open dialog offers control-module files only and
// takes a name typed without its extension; a control module that is not empty keeps the import
// grey, and its hint says why.
TEST_F(Faults, AnExportedControlModuleComesBackWithoutAConverter) {
  StartProgram();
  const std::string project = OpenFixtureProject("Importhaus.zpf");
  ASSERT_FALSE(HasFatalFailure());
  const auto modulesIn = [&project] {
    const std::vector<TNamedRecord> records = ReadProjectFileNames(project);
    return static_cast<int>(
        std::count_if(records.begin(), records.end(), [](const TNamedRecord& r) { return r.Kind == "Modul"; }));
  };
  const int modules = modulesIn();
  ASSERT_GT(modules, 0);
  const std::string exported = DataFolder() + "Haus.stm";
  MenuCommand({"Bearbeiten1", "Steuermodule1"});
  ASSERT_TRUE(WaitForPage("FrStmBearb"));
  auto* page = PageAs<TFrStmBearb>("FrStmBearb");
  ASSERT_NE(page, nullptr);
  const QStringList offered = ExportAndImportControlModule(exported);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(offered, QStringList{QStringLiteral("ZYN Steuermodul (*.stm)")}) << offered.join('|').toStdString();
  ASSERT_EQ(page->MTV->topLevelItemCount(), 2);
  // The imported control module is selected and holds modules: the import is grey and says why.
  EXPECT_FALSE(page->BtnImport->isEnabled());
  EXPECT_TRUE(page->BtnImport->toolTip().contains(QStringLiteral("nur in ein leeres Steuermodul")))
      << page->BtnImport->toolTip().toStdString();

  // A third control module takes the same file, its name typed without ".stm".
  Click(page->BtnAdd);
  ASSERT_TRUE(WaitFor([&] { return page->MTV->topLevelItemCount() == 3; }));
  ASSERT_NO_FATAL_FAILURE(ClickTreeItem(page->MTV, page->MTV->topLevelItem(2)));
  ASSERT_TRUE(WaitFor([&] { return page->BtnImport->isEnabled(); })) << "the import stays disabled";
  Answer(QStringLiteral("Beta- Status"), QStringLiteral("Ja"));
  AnswerFileDialog(QStringLiteral("Steuermodul importieren"), DataFolder() + "Haus");
  Answer(QStringLiteral("durch das importierte Steuermodul ersetzen"), QStringLiteral("Ja"));
  Click(page->BtnImport);
  ASSERT_TRUE(WaitForDialogsHandled());
  if (page->BtnOK->isEnabled()) ASSERT_NO_FATAL_FAILURE(ApplyPage("FrStmBearb"));
  MenuCommand({"Datei1", "Speichern1"});
  int saved = 0;
  ASSERT_TRUE(WaitFor([&] {
    try {
      saved = modulesIn();
    } catch (const std::exception&) {
      saved = 0;
    }
    return saved == 3 * modules;
  }, 20000)) << saved << " modules saved, not " << 3 * modules;
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// "Projekt erstellen" leaves the conditions of the logical links in the order they were entered:
// the image takes them sorted, the saved project as it had them. "Bedingungshaus" with its first
// link's conditions entered the other way round: the clock, the flag, the push button.
TEST_F(Faults, TheBuildKeepsTheOrderOfALinksConditionsInTheSavedProject) {
  StartGlobals();
  const std::string project = CopyFixtureProject("Bedingungshaus.zpf");
  {
    TZYNProjekt entered;
    entered.BasisDaten = GBasisDaten.get();
    entered.LoadProjectFile(project);
    // The link that asks three conditions: "Taster 1" -> "Licht 1".
    TVerbindung* link = nullptr;
    const TModulListe& modules = entered.Steuermodule.GetSteuermodul(0)->Module;
    for (int m = 0; m < modules.Count() && !link; ++m)
      for (int c = 0; c < modules.GetModul(m)->Eingaenge().Count() && !link; ++c) {
        const TVerbindungsListe& links = modules.GetModul(m)->Eingaenge().GetItem(c)->Verbindungen();
        for (int l = 0; l < links.Count() && !link; ++l)
          if (links.GetVerbindung(l)->GetLogicCount() == 3) link = links.GetVerbindung(l);
      }
    ASSERT_NE(link, nullptr);
    std::swap_ranges(link->Logic(0).Bytes(), link->Logic(0).Bytes() + kLogicEntrySize, link->Logic(2).Bytes());
    ASSERT_TRUE(entered.SaveProjectFile(project, false));
  }
  StartProgram();
  MenuCommand({"Datei1", "ffnen1"});
  ASSERT_TRUE(WaitForPage("FrOpen"));
  ASSERT_NO_FATAL_FAILURE(OpenOnOpenPage("Bedingungshaus.zpf"));
  const auto conditions = [](const std::vector<TLinkRecord>& links) {
    std::vector<std::vector<TConditionRecord>> all;
    for (const TLinkRecord& l : links) all.push_back(l.Conditions);
    return all;
  };
  const std::vector<std::vector<TConditionRecord>> before = conditions(Links(project));
  const auto entered = std::find_if(before.begin(), before.end(), [](const auto& c) { return c.size() == 3; });
  ASSERT_NE(entered, before.end());
  ASSERT_EQ((*entered)[0].Code, "UHR");
  ASSERT_EQ((*entered)[2].Code, "INP");

  ToolbarCommand("Erstellen");
  ASSERT_TRUE(WaitFor([&] { return Main().StatusBar1->Panel(0)->Text().startsWith(QStringLiteral("Das Projekt wurde erstellt")); }, 60000))
      << Main().StatusBar1->Panel(0)->Text().toStdString();
  const unsigned long long opened = FileInode(project);
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return FileInode(project) != opened; }, 20000)) << "not saved";
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_EQ(conditions(Links(project)), before);
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
