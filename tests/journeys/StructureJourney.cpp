// Changes to the structure of a project keep every reference right through the real pages: a
// module deleted on the module page leaves no ghost member in a group, and the group goes on
// taking channels; a control module exported and imported at another address builds with
// "Projekt erstellen" into an image whose links are its own.

#include "frames/FrGruppen.h"
#include "frames/FrModulBearb.h"
#include "frames/FrStmBearb.h"
#include "logic/FrFunktion.h"
#include "logic/LinkListView.h"
#include "tests/journeys/Journey.h"
#include "tests/support/ProgramImage.h"
#include "tests/support/ProjectFileNames.h"
#include "widgets/common/Mkgrid.h"
#include "widgets/common/ZYNDipswitch.h"
#include "widgets/common/ZsStatusBar.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> StructureRows(const QTreeWidget* list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i) rows.push_back(list->topLevelItem(i)->text(0).toStdString());
  return rows;
}

std::vector<uint8_t> StructureFileBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The records of a saved project file; empty while it does not read.
std::vector<TNamedRecord> StructureRecords(const std::string& file) {
  try {
    return ReadProjectFileNames(file);
  } catch (const std::exception&) {
    return {};
  }
}

std::vector<std::string> StructureNames(const std::vector<TNamedRecord>& records, const std::string& kind, int stm = -2) {
  std::vector<std::string> names;
  for (const TNamedRecord& r : records)
    if (r.Kind == kind && (stm == -2 || r.Stm == stm)) names.push_back(r.DisplayName);
  std::sort(names.begin(), names.end());
  return names;
}

class Structure : public TJourney {
 protected:
  template <class T>
  T* PageAs(const char* key) const {
    return dynamic_cast<T*>(Main().FM->GetFrame(QString::fromLatin1(key)));
  }
  // "Speichern", until the saved file shows the records the condition waits for.
  std::vector<TNamedRecord> Save(const std::string& file, const std::function<bool(const std::vector<TNamedRecord>&)>& saved) {
    MenuCommand({"Datei1", "Speichern1"});
    std::vector<TNamedRecord> records;
    EXPECT_TRUE(WaitFor([&] { return saved(records = StructureRecords(file)); }, 20000)) << "not saved: " << file;
    return records;
  }
  // "Speichern"; the saved file holds two control modules, each with the push button, the light
  // and the flag of the fixture "Importhaus".
  void SaveAndExpectTwoHouseControlModules(const std::string& project) {
    const std::vector<TNamedRecord> records = Save(project, [](const std::vector<TNamedRecord>& r) {
      return StructureNames(r, "Steuermodul").size() == 2;
    });
    for (int stm : {0, 1}) {
      EXPECT_EQ(StructureNames(records, "Modul", stm), (std::vector<std::string>{"Licht", "Taster"})) << "control module " << stm;
      EXPECT_EQ(StructureNames(records, "Merker", stm), std::vector<std::string>{"Merker 5"}) << "control module " << stm;
    }
  }
};

// The group "Alle Lichter" has its first member on the output module "Flur" and its second on
// "Keller". The module page deletes "Flur" (the question about its link answered) and applies:
// the group page lists only the member on "Keller", and takes a further output of "Keller".
TEST_F(Structure, AGroupsFirstModuleDeletedTheGroupGoesOnTakingChannels) {
  StartProgram();
  const std::string file = NewProject(QStringLiteral("Gruppen"), QStringLiteral("Gruppen"));
  ASSERT_FALSE(HasFatalFailure());

  // A push-button module "Taster" and the output modules "Flur" and "Keller", named on the module page.
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  auto* modules = PageAs<TFrModulBearb>("FrModulBearb");
  ASSERT_TRUE(modules);
  struct TMade {
    QString Name, BaseClass, Sheet;
    QStringList Channels;
  };
  for (const TMade& made :
       {TMade{QStringLiteral("Taster"), QStringLiteral("Eingangsmodule"), QStringLiteral("Eingänge"), {QStringLiteral("Taster 1")}},
        TMade{QStringLiteral("Flur"), QStringLiteral("Ausgangsmodule"), QStringLiteral("Ausgänge"), {QStringLiteral("Flur 1")}},
        TMade{QStringLiteral("Keller"), QStringLiteral("Ausgangsmodule"), QStringLiteral("Ausgänge"),
              {QStringLiteral("Keller 1"), QStringLiteral("Keller 2"), QStringLiteral("Keller 3")}}}) {
    AddModuleWithNames(made.BaseClass, made.Sheet, made.Channels);
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(TypeOver(modules->EName, made.Name));
  }
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrModulBearb"));

  // "Taster 1" switches "Flur 1".
  ASSERT_TRUE(WaitFor([&] { return ItemEnabled("Funktion"); })) << "the link page stayed disabled";
  SideBarClick("FrFunktion");
  ASSERT_TRUE(WaitForPage("FrFunktion"));
  auto* links = PageAs<TFrFunktion>("FrFunktion");
  ASSERT_TRUE(links);
  ASSERT_TRUE(WaitFor([&] { return RowWith(links->EGrid, QStringLiteral("Taster 1")) >= 0; }));
  ASSERT_NO_FATAL_FAILURE(ClickRowWith(links->EGrid, QStringLiteral("Taster 1")));
  ASSERT_TRUE(WaitFor([&] { return RowWith(links->AGrid, QStringLiteral("Flur 1")) >= 0; }));
  ASSERT_NO_FATAL_FAILURE(ClickRowWith(links->AGrid, QStringLiteral("Flur 1")));
  ASSERT_TRUE(WaitFor([&] { return links->BtnVerbinde->isEnabled(); }));
  Click(links->BtnVerbinde);
  ASSERT_TRUE(WaitFor([&] { return links->LVerbindungen->count() == 1; })) << "no link was made";

  // The group "Alle Lichter" with "Flur 1" and "Keller 2".
  ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrGruppen", {"Bearbeiten1", "Gruppen1"}, QStringLiteral("Alle Lichter")));
  auto* groups = PageAs<TFrGruppen>("FrGruppen");
  ASSERT_TRUE(groups);
  TFrGruppenKanal& channels = *groups->Kanal;
  const auto takeChannel = [&](const QString& name) {
    ASSERT_NO_FATAL_FAILURE(ExpandTree(channels.MTV));
    QTreeWidgetItem* node = NodeWith(channels.MTV, name);
    ASSERT_TRUE(node) << name.toStdString() << " is not offered";
    const int before = channels.KLV->topLevelItemCount();
    channels.MTV->scrollToItem(node);
    DoubleClick(channels.MTV->viewport()->mapToGlobal(channels.MTV->visualItemRect(node).center()));
    ASSERT_TRUE(WaitFor([&] { return channels.KLV->topLevelItemCount() == before + 1; }))
        << "the group did not take " << name.toStdString();
  };
  ASSERT_TRUE(WaitFor([&] { return groups->AddBtn->isEnabled(); }));
  Click(groups->AddBtn);
  ASSERT_TRUE(WaitFor([&] { return channels.isVisible() && channels.MTV->topLevelItemCount() > 0; }));
  ASSERT_NO_FATAL_FAILURE(takeChannel(QStringLiteral("Flur 1")));
  ASSERT_NO_FATAL_FAILURE(takeChannel(QStringLiteral("Keller 2")));
  Click(channels.BtnTake);
  ASSERT_TRUE(WaitFor([&] { return !channels.isVisible(); })) << "the members page stayed";
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrGruppen"));

  // The group page shows both members.
  SideBarClick("FrGruppen");
  ASSERT_TRUE(WaitForPage("FrGruppen"));
  ClickTreeItem(groups->MTV, groups->MTV->topLevelItem(0));
  ASSERT_TRUE(WaitFor([&] { return groups->KGKL->topLevelItemCount() == 2; }));
  const std::vector<std::string> members = StructureRows(groups->KGKL);

  // The module page deletes "Flur" and applies.
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  const QList<QTreeWidgetItem*> found =
      modules->MTV->findItems(QStringLiteral("-Flur"), Qt::MatchEndsWith | Qt::MatchRecursive);
  ASSERT_EQ(found.size(), 1);
  ClickTreeItem(modules->MTV, found.first());
  Answer(QStringLiteral("wirklich gelöscht"), QStringLiteral("Ja"));
  Click(modules->BtnDelete);
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrModulBearb"));
  EXPECT_TRUE(modules->MTV->findItems(QStringLiteral("-Flur"), Qt::MatchEndsWith | Qt::MatchRecursive).isEmpty());
  EXPECT_EQ(modules->MTV->findItems(QStringLiteral("-Keller"), Qt::MatchEndsWith | Qt::MatchRecursive).size(), 1);

  // Back on the group page: no ghost of the deleted module.
  SideBarClick("FrGruppen");
  ASSERT_TRUE(WaitForPage("FrGruppen"));
  ClickTreeItem(groups->MTV, groups->MTV->topLevelItem(0));
  ASSERT_TRUE(WaitFor([&] { return groups->KGKL->topLevelItemCount() > 0; }));
  EXPECT_EQ(StructureRows(groups->KGKL), std::vector<std::string>{members[1]})
      << "a member of the deleted module is still listed";

  // "Kanäle bearbeiten": the third output of "Keller" goes to the group by a double click.
  Click(groups->AddBtn);
  ASSERT_TRUE(WaitFor([&] { return groups->FM->CurrentFrame() == QLatin1String("FrGruppenKanal"); }));
  ASSERT_NO_FATAL_FAILURE(takeChannel(QStringLiteral("Keller 3")));
  ASSERT_EQ(channels.KLV->topLevelItemCount(), 2);
  Click(channels.BtnTake);
  ASSERT_TRUE(WaitFor([&] { return groups->FM->CurrentFrame() == QLatin1String("FrGruppenDaten"); }));
  ASSERT_TRUE(WaitFor([&] { return groups->KGKL->topLevelItemCount() == 2; }));
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrGruppen"));

  // The saved file: "Flur" gone, the group's members are the two outputs of "Keller".
  const std::vector<TNamedRecord> records = Save(file, [](const std::vector<TNamedRecord>& r) {
    return StructureNames(r, "Modul").size() == 2 && StructureNames(r, "Gruppenobjekt").size() == 2;
  });
  EXPECT_EQ(StructureNames(records, "Modul"), (std::vector<std::string>{"Keller", "Taster"}));
  EXPECT_EQ(StructureNames(records, "Gruppe"), std::vector<std::string>{"Alle Lichter"});
  EXPECT_EQ(StructureNames(records, "Gruppenobjekt"), (std::vector<std::string>{"Keller 2", "Keller 3"}));
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// The installation "Importhaus" (a committed fixture): control module 0 with a flag between a
// push button and a light. It is exported to "Haus.stm" and imported into a new, empty control
// module at address 1; "Projekt erstellen" builds without an error. The program file holds two
// images; the imported one is the very image of control module 0 (its flag links name its own
// address, none jumps into control module 0).
TEST_F(Structure, AControlModuleImportedAtAnotherAddressBuildsWithItsOwnLinks) {
  // The installer put the converter of version-1.x projects beside the programme.
  ASSERT_NO_FATAL_FAILURE(InstallConverter());
  StartProgram();
  const std::string project = OpenFixtureProject("Importhaus.zpf");
  ASSERT_FALSE(HasFatalFailure());
  const std::string program = DataFolder() + "projects/Importhaus.prg";
  const std::string exported = DataFolder() + "Haus.stm";
  MenuCommand({"Bearbeiten1", "Steuermodule1"});
  ASSERT_TRUE(WaitForPage("FrStmBearb"));
  auto* page = PageAs<TFrStmBearb>("FrStmBearb");
  ASSERT_NE(page, nullptr);
  // Control module 0 exported, a new control module at address 1 takes the import.
  // The converter of version-1.x projects lies beside the programme: the import offers them too.
  const QStringList offered = ExportAndImportControlModule(exported);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(offered.contains(QStringLiteral("ZYN Projekt Version V1.x (*.prj)"))) << offered.join('|').toStdString();
  ASSERT_EQ(page->MTV->topLevelItemCount(), 2);
  // Control module 0 gets the radio clock, the imported one has none: the two images then differ
  // in the radio-clock word alone.
  ClickTreeItem(page->MTV, page->MTV->topLevelItem(1));
  ASSERT_TRUE(WaitFor([&] { return page->DS->Value() == 1; })) << "control module 1 is not shown";
  EXPECT_FALSE(page->CDCF77->isChecked()) << "the imported control module has the radio clock";
  ClickTreeItem(page->MTV, page->MTV->topLevelItem(0));
  ASSERT_TRUE(WaitFor([&] { return page->DS->Value() == 0; })) << "control module 0 is not shown";
  ASSERT_FALSE(page->CDCF77->isChecked()) << "the fixture's control module already has the radio clock";
  Click(page->CDCF77);
  ASSERT_TRUE(WaitFor([&] { return page->CDCF77->isChecked(); }));
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrStmBearb"));

  // "Projekt erstellen".
  fs::remove(program);
  ToolbarCommand("Erstellen");
  ASSERT_TRUE(WaitFor([&] { return Main().StatusBar1->Panel(0)->Text().startsWith(QStringLiteral("Das Projekt wurde erstellt")); }, 60000))
      << Main().StatusBar1->Panel(0)->Text().toStdString();
  ASSERT_TRUE(fs::exists(program));
  std::vector<TProgramImage> images;
  ASSERT_NO_THROW(images = TProgramImage::ReadProgramFile(program));
  ASSERT_EQ(images.size(), 2u);
  // Each image read on its own: the push button's one event sets flag 5 and goes on with the
  // flag's list in the same image, which switches the fourth light; nothing jumps into another
  // control module.
  for (size_t i = 0; i < images.size(); ++i) {
    SCOPED_TRACE("image " + std::to_string(i));
    const TProgramImage& image = images[i];
    std::vector<TImageEvent> events;
    ASSERT_NO_THROW(events = image.Events());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].EventByte >> 3, 2) << "not the third push button";
    const std::vector<TImageOp>& ops = events[0].Ops;
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_TRUE(ops[0].Code == 3 || ops[0].Code == 4) << int(ops[0].Code);
    EXPECT_EQ(ops[0].Bytes, std::vector<uint8_t>{5}) << "not flag 5";
    ASSERT_EQ(ops[1].Code, 132) << "no continuation with the flag's list";
    std::vector<TImageOp> flagList;
    ASSERT_NO_THROW(flagList = image.ListAt(ops[1].Word(0)));
    ASSERT_EQ(flagList.size(), 1u);
    ASSERT_EQ(flagList[0].Code, 1);
    ASSERT_GE(flagList[0].Bytes.size(), 3u);
    EXPECT_EQ(flagList[0].Bytes[0] / 32, 2) << "the flag's list commands no output module";
    EXPECT_EQ(flagList[0].Bytes[2] >> 5, 3) << "the flag's list commands not the fourth light";
  }
  // The radio-clock word: control module 0 with the receiver, module 1's bit cleared; module 1
  // keeps the word unset. Apart from it the imported control module built into the same bytes.
  EXPECT_EQ(images[0].Word(30), 0xFFFD);
  EXPECT_EQ(images[1].Word(30), 0xFFFF);
  const std::vector<uint8_t> written = StructureFileBytes(program);
  std::vector<size_t> differing;
  for (size_t i = 0; i < TProgramImage::kSize; ++i)
    if (written[i] != written[TProgramImage::kSize + i]) differing.push_back(i);
  EXPECT_EQ(differing, (std::vector<size_t>{31})) << "the imported control module compiled into another image";

  // The saved file holds both control modules, each with its push button, light and flag.
  SaveAndExpectTwoHouseControlModules(project);
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// An old project of version 1.x: the installer, with the converter beside the programme, chooses
// the file type "ZYN Projekt Version V1.x" in the import's dialog and the project's file; its two
// control modules take the addresses 0 and 1. The old project is what the test converter reads:
// the control-module files it stands for and its tool list (here an empty list: its begin and end
// marks).
TEST_F(Structure, AVersionOneProjectChosenByItsFileTypeBringsItsControlModules) {
  ASSERT_NO_FATAL_FAILURE(InstallConverter());
  StartProgram();
  const std::string project = OpenFixtureProject("Importhaus.zpf");
  ASSERT_FALSE(HasFatalFailure());
  MenuCommand({"Bearbeiten1", "Steuermodule1"});
  ASSERT_TRUE(WaitForPage("FrStmBearb"));
  auto* page = PageAs<TFrStmBearb>("FrStmBearb");
  ASSERT_NE(page, nullptr);
  const std::string exported = DataFolder() + "Haus.stm";
  ASSERT_NO_FATAL_FAILURE(ExportControlModule(exported));
  const fs::path old = fs::path(DataFolder()) / "Altbau";
  fs::create_directories(old);
  {
    std::ofstream tools(old / "Werkzeuge.lst", std::ios::binary);
    tools.put(1).put(0);
    std::ofstream prj(old / "Altbau.prj");
    prj << "TOOLS " << (old / "Werkzeuge.lst").string() << "\n" << exported << "\n" << exported << "\n";
  }
  // The import goes into an empty control module, and the old project's two need the addresses 0
  // and 1: a new control module added, control module 0 deleted, applied.
  Click(page->BtnAdd);
  ASSERT_TRUE(WaitFor([&] { return page->MTV->topLevelItemCount() == 2; })) << "no control module was added";
  ASSERT_NO_FATAL_FAILURE(ClickTreeItem(page->MTV, page->MTV->topLevelItem(0)));
  Answer(QStringLiteral("wirklich gelöscht"), QStringLiteral("Ja"));
  Click(page->BtnDelete);
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_EQ(StructureRows(page->MTV), std::vector<std::string>{"STM.01-Steuermodul 1"});
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrStmBearb"));
  ASSERT_NO_FATAL_FAILURE(ClickTreeItem(page->MTV, page->MTV->topLevelItem(0)));
  ASSERT_TRUE(WaitFor([&] { return page->BtnImport->isEnabled(); })) << "the import stays disabled";
  Answer(QStringLiteral("Beta- Status"), QStringLiteral("Ja"));
  AnswerFileDialog(QStringLiteral("Steuermodul importieren"), (old / "Altbau.prj").string(), nullptr,
                   QStringLiteral("ZYN Projekt Version V1.x (*.prj)"));
  Answer(QStringLiteral("durch das importierte Steuermodul ersetzen"), QStringLiteral("Ja"));
  Click(page->BtnImport);
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_EQ(StructureRows(page->MTV), (std::vector<std::string>{"STM.00-Steuermodul 0", "STM.01-Steuermodul 0"}));
  if (page->BtnOK->isEnabled()) {
    Click(page->BtnOK);
    ASSERT_TRUE(WaitFor([&] { return !page->BtnOK->isEnabled(); })) << "the import was not applied";
  }
  // The saved file holds both converted control modules, each with its push button, light and flag.
  SaveAndExpectTwoHouseControlModules(project);
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
