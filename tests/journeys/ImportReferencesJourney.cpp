// What an imported control module refers to: the maintainer exports a control module whose logic
// links ask a flag, an input and a clock, imports it back into its own project as a second control
// module, deletes there the flag that the links ask, saves, and imports the same file into a new
// project, saved too. The tests' own reader of the project files finds every condition, group
// member and tool entry naming an object of its own control module in its own project, by name
// and by number.

#include "frames/FrStmBearb.h"
#include "tests/journeys/Journey.h"
#include "tests/support/ProjectFileNames.h"

#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

class ImportReferences : public TJourney {
 protected:
  template <class T>
  T* PageAs(const char* key) const {
    return dynamic_cast<T*>(Main().FM->GetFrame(QString::fromLatin1(key)));
  }
  // The node of the page's object tree whose text ends with "-" and the name.
  static QTreeWidgetItem* ObjectNode(QTreeWidget* tree, const QString& name) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->text(0).endsWith(QLatin1Char('-') + name)) return *it;
    return nullptr;
  }
  // The records and links of a saved file; nothing while it does not read.
  static bool ReadSaved(const std::string& file, std::vector<TNamedRecord>& records, std::vector<TLinkRecord>& links) {
    try {
      records = ReadProjectFileNames(file);
      links = ReadProjectFileLinks(file);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  // The internal name of the record of that kind and name in control module stm.
  static std::string NameOf(const std::vector<TNamedRecord>& records, int stm, const std::string& kind,
                            const std::string& name) {
    for (const TNamedRecord& r : records)
      if (r.Stm == stm && r.Kind == kind && r.DisplayName == name) return r.InternalName;
    return "(no " + kind + " " + name + " in " + std::to_string(stm) + ")";
  }
  // The link of control module stm from the input with that channel number.
  static const TLinkRecord* LinkFrom(const std::vector<TLinkRecord>& links, int stm, int channel) {
    for (const TLinkRecord& l : links)
      if (l.Stm == stm && l.Source.ObjType < 8 && l.Source.Kanal == channel) return &l;
    return nullptr;
  }
  // The page's control-module file chosen for the import into the selected control module, the
  // questions answered "Ja", the import applied.
  void ImportInto(TFrStmBearb* page, QTreeWidgetItem* node, const std::string& file) {
    ASSERT_NO_FATAL_FAILURE(ClickTreeItem(page->MTV, node));
    ASSERT_TRUE(WaitFor([&] { return page->BtnImport->isEnabled(); })) << "the import stays disabled";
    Answer(QStringLiteral("Beta- Status"), QStringLiteral("Ja"));
    AnswerFileDialog(QStringLiteral("Steuermodul importieren"), file);
    Answer(QStringLiteral("durch das importierte Steuermodul ersetzen"), QStringLiteral("Ja"));
    Click(page->BtnImport);
    ASSERT_TRUE(WaitForDialogsHandled());
    if (page->BtnOK->isEnabled()) {
      Click(page->BtnOK);
      ASSERT_TRUE(WaitFor([&] { return !page->BtnOK->isEnabled(); })) << "the import was not applied";
    }
  }
};

// "Bedingungshaus": control module 0 with "Taster 1" -> "Licht 1" WENN "Merker 5", "Taster 2" and
// the clock "Morgens" are on, SONST "Licht 2"; "Taster 3" -> "Licht 3" WENN "Merker 5" is on; the
// group "Flur" with "Licht 4".
TEST_F(ImportReferences, AnImportedControlModulesConditionsNameItsOwnObjectsInBothProjects) {
  StartProgram();
  const std::string source = OpenFixtureProject("Bedingungshaus.zpf");
  ASSERT_FALSE(HasFatalFailure());
  const std::string exported = DataFolder() + "projects/Bedingungen.stm";

  // Exported and imported into the project it came from, as control module 1.
  MenuCommand({"Bearbeiten1", "Steuermodule1"});
  ASSERT_TRUE(WaitForPage("FrStmBearb"));
  auto* stmPage = PageAs<TFrStmBearb>("FrStmBearb");
  ASSERT_NE(stmPage, nullptr);
  ExportAndImportControlModule(exported);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(stmPage->MTV->topLevelItemCount(), 2);

  // The flag page: "Merker 5" of the imported control module deleted (its links ask it), applied.
  MenuCommand({"Bearbeiten1", "Merker1"});
  ASSERT_TRUE(WaitForPage("FrMerker"));
  QWidget* flags = Main().FM->GetFrame(QStringLiteral("FrMerker"));
  auto* flagTabs = Find<QTabBar>(QStringLiteral("TC"), flags);
  auto* flagTree = Find<QTreeWidget>(QStringLiteral("MTV"), flags);
  auto* deleteButton = Find<QToolButton>(QStringLiteral("BtnDelete"), flags);
  ASSERT_TRUE(flagTabs && flagTree && deleteButton);
  ASSERT_NO_FATAL_FAILURE(ClickTab(flagTabs, QStringLiteral("Steuermodul 1")));
  ASSERT_TRUE(WaitFor([&] { return ObjectNode(flagTree, QStringLiteral("Merker 5")) != nullptr; }));
  QTreeWidgetItem* flag = ObjectNode(flagTree, QStringLiteral("Merker 5"));
  // The only flag of the tab is selected already (a click on it would open its name for editing).
  if (flagTree->currentItem() != flag) ClickTreeItem(flagTree, flag);
  ASSERT_TRUE(WaitFor([&] { return flagTree->currentItem() == flag && deleteButton->isEnabled(); }));
  // The question names the links that lose the flag as a condition, each below its count.
  auto question = std::make_shared<QString>();
  OnDialog(QStringLiteral("Soll der Merker"), [this, question](QWidget* dialog) {
    *question = DialogText(dialog);
    ClickButton(dialog, QStringLiteral("Ja"));
  });
  Click(deleteButton);
  ASSERT_TRUE(WaitForDialogsHandled());
  // The link that asks only the flag goes with it; the other one keeps its other conditions.
  EXPECT_TRUE(question->contains(QStringLiteral("Mit dem Merker gehen: 1 Verbindung\n    STM.01.")))
      << question->toStdString();
  EXPECT_TRUE(question->contains(QStringLiteral("Ohne diese Bedingung bleiben: 1 Verbindung\n    STM.01.")))
      << question->toStdString();
  ASSERT_TRUE(WaitFor([&] { return ObjectNode(flagTree, QStringLiteral("Merker 5")) == nullptr; }));
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrMerker"));

  MenuCommand({"Datei1", "Speichern1"});
  std::vector<TNamedRecord> sourceRecords;
  std::vector<TLinkRecord> sourceLinks;
  ASSERT_TRUE(WaitFor([&] {
    if (!ReadSaved(source, sourceRecords, sourceLinks)) return false;
    return std::count_if(sourceRecords.begin(), sourceRecords.end(),
                         [](const TNamedRecord& r) { return r.Kind == "Steuermodul"; }) == 2 &&
           std::none_of(sourceRecords.begin(), sourceRecords.end(),
                        [](const TNamedRecord& r) { return r.Kind == "Merker" && r.Stm == 1; });
  }, 20000)) << "the saved file does not hold the import without its flag";

  // Closed; a new project: the same file imported into its one control module, saved.
  MenuCommand({"Datei1", "Schlieen1"});
  ASSERT_TRUE(WaitFor([&] { return !ItemEnabled("Speichern1"); })) << "the project stayed open";
  const std::string fresh = NewProject(QStringLiteral("W-2026-0701"), QStringLiteral("Neubau"));
  ASSERT_FALSE(HasFatalFailure());
  stmPage = PageAs<TFrStmBearb>("FrStmBearb");
  ASSERT_NE(stmPage, nullptr);
  ASSERT_TRUE(WaitFor([&] { return stmPage->MTV->topLevelItemCount() == 1; }));
  ASSERT_NO_FATAL_FAILURE(ImportInto(stmPage, stmPage->MTV->topLevelItem(0), exported));
  MenuCommand({"Datei1", "Speichern1"});
  std::vector<TNamedRecord> freshRecords;
  std::vector<TLinkRecord> freshLinks;
  ASSERT_TRUE(WaitFor([&] { return ReadSaved(fresh, freshRecords, freshLinks) && freshLinks.size() == 2; }, 20000))
      << "the new project's file does not hold the imported links";

  // Every reference of both files names an object of its own control module.
  EXPECT_EQ(ReferencesNotHeld(sourceRecords, sourceLinks), std::vector<std::string>{});
  EXPECT_EQ(ReferencesNotHeld(freshRecords, freshLinks), std::vector<std::string>{});

  // The project it came from: control module 0 as it was; in control module 1 the first link asks
  // its own "Taster 2" and "Morgens" and keeps its else target, the second, which asked only the
  // deleted flag, went with it (without a condition it would switch regardless of the flag).
  const auto conditions = [](const TLinkRecord* link) {
    std::vector<std::pair<int, std::string>> held;
    if (link)
      for (const TConditionRecord& c : link->Conditions) held.emplace_back(c.Type, c.Name);
    std::sort(held.begin(), held.end());
    return held;
  };
  const auto asked = [&](const std::vector<TNamedRecord>& records, int stm, bool withFlag) {
    std::vector<std::pair<int, std::string>> names{{1, NameOf(records, stm, "Eingang", "Taster 2")},
                                                   {26, NameOf(records, stm, "Uhr", "Morgens")}};
    if (withFlag) names.emplace_back(25, NameOf(records, stm, "Merker", "Merker 5"));
    std::sort(names.begin(), names.end());
    return names;
  };
  const TLinkRecord* first0 = LinkFrom(sourceLinks, 0, 0);
  const TLinkRecord* first1 = LinkFrom(sourceLinks, 1, 0);
  const TLinkRecord* second1 = LinkFrom(sourceLinks, 1, 2);
  ASSERT_TRUE(first0 && first1);
  EXPECT_EQ(conditions(first0), asked(sourceRecords, 0, true));
  EXPECT_EQ(conditions(first1), asked(sourceRecords, 1, false));
  EXPECT_EQ(first1->Kind, 2);
  EXPECT_EQ(first1->Else, (TLinkEnd{first1->Target.ObjType, 1, first1->Target.ModulAdresse, 1}));
  EXPECT_EQ(second1, nullptr) << "a link left without its only condition stayed";

  // The new project: both links ask the new project's own objects, none of the source's.
  const TLinkRecord* firstNew = LinkFrom(freshLinks, 0, 0);
  const TLinkRecord* secondNew = LinkFrom(freshLinks, 0, 2);
  ASSERT_TRUE(firstNew && secondNew);
  EXPECT_EQ(conditions(firstNew), asked(freshRecords, 0, true));
  ASSERT_EQ(secondNew->Conditions.size(), 1u);
  EXPECT_EQ(secondNew->Conditions[0].Name, NameOf(freshRecords, 0, "Merker", "Merker 5"));
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test

