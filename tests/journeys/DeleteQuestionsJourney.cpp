// Deleting an object that a link uses: the question names what goes with it. The installer's flag
// "Nacht" is the only condition of a logical link WENN "Taster Flur" UND "Nacht" DANN "Licht Flur"
// EIN. On the flag page "Löschen" asks, naming the link that goes with the flag; "Nein" keeps the
// flag, "Ja" and "Änderungen übernehmen" delete it and the link with it (a link without its only
// condition would switch the light regardless). The saved file is read by the tests' own reader of
// the project file's records.

#include "frames/FrMerker.h"
#include "frames/FrModulBearb.h"
#include "logic/FrFunktion.h"
#include "logic/FrmVerknwahl.h"
#include "logic/LinkListView.h"
#include "tests/journeys/Journey.h"
#include "tests/support/ProjectFileNames.h"
#include "widgets/common/Mkgrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace zyn::test {
namespace {

// The records and links of a saved project file; empty while it does not read.
struct TSavedProject {
  std::vector<TNamedRecord> Records;
  std::vector<TLinkRecord> Links;
};

TSavedProject ReadSaved(const std::string& file) {
  try {
    return {ReadProjectFileNames(file), ReadProjectFileLinks(file)};
  } catch (const std::exception&) {
    return {};
  }
}

std::vector<std::string> NamesOf(const TSavedProject& saved, const std::string& kind) {
  std::vector<std::string> names;
  for (const TNamedRecord& r : saved.Records)
    if (r.Kind == kind) names.push_back(r.DisplayName);
  std::sort(names.begin(), names.end());
  return names;
}

class DeleteQuestions : public TJourney {
 protected:
  template <class T>
  T* PageAs(const char* key) const {
    return dynamic_cast<T*>(Main().FM->GetFrame(QString::fromLatin1(key)));
  }
  // "Speichern", until the saved file shows what the condition waits for.
  TSavedProject Save(const std::string& file, const std::function<bool(const TSavedProject&)>& saved) {
    MenuCommand({"Datei1", "Speichern1"});
    TSavedProject project;
    EXPECT_TRUE(WaitFor([&] { return saved(project = ReadSaved(file)); }, 20000)) << "not saved: " << file;
    return project;
  }
  // "Löschen" on the page with its object chosen; the question's text, answered by the button.
  QString DeleteAnswering(TObjectPage* page, const QString& button) {
    auto asked = std::make_shared<QString>();
    OnDialog(QStringLiteral("wirklich gelöscht"), [this, asked, button](QWidget* dialog) {
      *asked = DialogText(dialog);
      ClickButton(dialog, button);
    });
    Click(page->BtnDelete);
    EXPECT_TRUE(WaitForDialogsHandled()) << "no delete question";
    return *asked;
  }
};

TEST_F(DeleteQuestions, AFlagThatALinkNeedsIsDeletedOnlyWithTheLinkTheQuestionNames) {
  StartProgram();
  // The first save over the project tells once where its previous version went.
  AlwaysAnswer(QStringLiteral("liegt jetzt im Papierkorb"), QStringLiteral("OK"));
  const std::string file = NewProject(QStringLiteral("Merker"), QStringLiteral("Merker"));
  ASSERT_FALSE(HasFatalFailure());

  // A push button "Taster Flur", a light "Licht Flur" and the flag "Nacht".
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  AddModuleWithNames(QStringLiteral("Eingangsmodule"), QStringLiteral("Eingänge"), {QStringLiteral("Taster Flur")});
  AddModuleWithNames(QStringLiteral("Ausgangsmodule"), QStringLiteral("Ausgänge"), {QStringLiteral("Licht Flur")});
  ASSERT_FALSE(HasFailure());
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrModulBearb"));
  ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrMerker", {"Bearbeiten1", "Merker1"}, QStringLiteral("Nacht")));
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrMerker"));

  // WENN "Taster Flur" UND the flag "Nacht" is on, DANN "Licht Flur" EIN: the flag dragged into
  // the conditions of the builder.
  ASSERT_TRUE(WaitFor([&] { return ItemEnabled("Funktion"); })) << "the link page stayed disabled";
  SideBarClick("FrFunktion");
  ASSERT_TRUE(WaitForPage("FrFunktion"));
  auto* links = PageAs<TFrFunktion>("FrFunktion");
  ASSERT_TRUE(links);
  ASSERT_TRUE(WaitFor([&] { return RowWith(links->EGrid, QStringLiteral("Taster Flur")) >= 0; }));
  ASSERT_NO_FATAL_FAILURE(ChooseStarting(links->OEingang, QStringLiteral("Eingangsmodul")));
  ASSERT_NO_FATAL_FAILURE(ChooseStarting(links->OAusgang, QStringLiteral("Schaltmodul")));
  ASSERT_NO_FATAL_FAILURE(ClickRowWith(links->EGrid, QStringLiteral("Taster Flur")));
  ASSERT_TRUE(WaitFor([&] { return RowWith(links->AGrid, QStringLiteral("Licht Flur")) >= 0; }));
  ASSERT_NO_FATAL_FAILURE(ClickRowWith(links->AGrid, QStringLiteral("Licht Flur")));
  ASSERT_NO_FATAL_FAILURE(ChooseStarting(links->BAusgang, QStringLiteral("EIN")));
  OnDialog(QStringLiteral("Verknüpfung erstellen"), [this](QWidget* dialog) {
    auto* builder = qobject_cast<TFrmVerknwahl*>(dialog);
    ASSERT_TRUE(builder);
    ASSERT_NO_FATAL_FAILURE(ExpandTree(builder->OTV));
    QTreeWidgetItem* flag = NodeWith(builder->OTV, QStringLiteral("Nacht"));
    ASSERT_TRUE(flag) << "the flag is not offered";
    builder->OTV->scrollToItem(flag);
    Answer(QStringLiteral("Zustand abfragen"), QStringLiteral("OK"));
    Drag(builder->OTV->viewport(), builder->OTV->visualItemRect(flag).center(), builder->LVBedingungen->viewport(),
         builder->LVBedingungen->viewport()->rect().center());
    ASSERT_TRUE(WaitFor([&] { return builder->LVBedingungen->topLevelItemCount() == 1; })) << "no condition";
    ASSERT_TRUE(WaitFor([&] { return builder->BtnOK->isEnabled(); }));
    ClickButton(dialog, QStringLiteral("OK"));
  });
  Click(links->BtnLogisch);
  ASSERT_TRUE(WaitForDialogsHandled(40000));
  ASSERT_TRUE(WaitFor([&] { return links->LVerbindungen->count() == 1; })) << "no logical link was made";

  // Saved: the flag and the logical link from the push button to the light.
  TSavedProject saved = Save(file, [](const TSavedProject& p) { return p.Links.size() == 1; });
  ASSERT_EQ(saved.Links.size(), 1u);
  const TLinkRecord made = saved.Links[0];
  EXPECT_EQ(made.Kind, 1) << "not a logical link";
  EXPECT_EQ(NamesOf(saved, "Merker"), std::vector<std::string>{"Nacht"});

  // On the flag page: "Löschen" names the link that goes with the flag; "Nein" keeps everything.
  SideBarClick("FrMerker");
  ASSERT_TRUE(WaitForPage("FrMerker"));
  auto* flags = PageAs<TFrMerker>("FrMerker");
  ASSERT_TRUE(flags);
  QTreeWidgetItem* nacht = NodeWith(flags->MTV, QStringLiteral("Nacht"));
  ASSERT_TRUE(nacht);
  ASSERT_NO_FATAL_FAILURE(ClickTreeItem(flags->MTV, nacht));
  const QString question = DeleteAnswering(flags, QStringLiteral("Nein"));
  EXPECT_TRUE(question.contains(QStringLiteral("Mit dem Merker gehen: 1 Verbindung\n    "))) << question.toStdString();
  // The link itself is named below its count: from the push button to the light.
  const QString named = question.section(QLatin1Char('\n'), 1, 1);
  EXPECT_TRUE(named.contains(QStringLiteral("INP.00.00.EIN  --->  STM.00.OUT.00.00.EIN"))) << question.toStdString();
  EXPECT_TRUE(question.contains(QStringLiteral("Soll der Merker \"Nacht\" wirklich gelöscht werden")))
      << question.toStdString();
  EXPECT_EQ(NodeWith(flags->MTV, QStringLiteral("Nacht")), nacht) << "\"Nein\" deleted the flag";
  EXPECT_FALSE(flags->BtnOK->isEnabled()) << "\"Nein\" changed the page";

  // "Ja" and "Änderungen übernehmen": the flag goes, and the link with it.
  EXPECT_EQ(DeleteAnswering(flags, QStringLiteral("Ja")), question);
  ASSERT_TRUE(WaitFor([&] { return NodeWith(flags->MTV, QStringLiteral("Nacht")) == nullptr; }));
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrMerker"));

  // The link page shows no link of the push button any more.
  SideBarClick("FrFunktion");
  ASSERT_TRUE(WaitForPage("FrFunktion"));
  ASSERT_TRUE(WaitFor([&] { return RowWith(links->EGrid, QStringLiteral("Taster Flur")) >= 0; }));
  ASSERT_NO_FATAL_FAILURE(ClickRowWith(links->EGrid, QStringLiteral("Taster Flur")));
  EXPECT_TRUE(WaitFor([&] { return links->LVerbindungen->count() == 0; })) << "the link is still listed";

  // The saved file: no flag, no link; the modules and their channels stay.
  saved = Save(file, [](const TSavedProject& p) { return p.Links.empty() && NamesOf(p, "Merker").empty(); });
  EXPECT_TRUE(saved.Links.empty()) << "a link without its condition was kept";
  EXPECT_TRUE(NamesOf(saved, "Merker").empty());
  const std::vector<std::string> inputs = NamesOf(saved, "Eingang");
  const std::vector<std::string> outputs = NamesOf(saved, "Ausgang");
  EXPECT_NE(std::find(inputs.begin(), inputs.end(), "Taster Flur"), inputs.end());
  EXPECT_NE(std::find(outputs.begin(), outputs.end(), "Licht Flur"), outputs.end());
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
