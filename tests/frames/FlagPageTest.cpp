// The flag page in the main window: create, fill, rename, delete a flag that a link uses, and
// the saved project read back.

#include "PageFixture.h"
#include "model/UniqueNames.h"
#include "frames/FrMerker.h"
#include "model/Merker.h"
#include "platform/MessageDlg.h"
#include "project/Global.h"
#include "project/Steuermodul.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <fstream>
#include <iterator>
#include <string>

namespace zyn::test {
namespace {

TEST_F(PageTest, FlagPageCreatesRenamesDeletesAndSavesExactlyTheEdits) {
  auto* page = ShowPage<TFrMerker>("FrMerker");
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->MTV->topLevelItemCount(), 3);
  EXPECT_EQ(page->MTV->topLevelItem(2)->text(0), QStringLiteral("MRK.005-Licht"));
  EXPECT_EQ(page->GList->title(), QStringLiteral(" Merker (003/256) "));
  // The flag's notes are its "Bemerkungen ".
  auto* form = qobject_cast<QFormLayout*>(page->Details->layout());
  ASSERT_NE(form, nullptr);
  auto* notes = qobject_cast<QLabel*>(form->labelForField(page->MRemarks));
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->text(), QStringLiteral("Bemerkungen "));
  Screenshot(page, "FrMerker");

  page->BtnAdd->click();  // gets number 2
  EXPECT_EQ(page->MTV->currentItem()->text(0), QStringLiteral("MRK.002-Merker 002"));
  page->EName->selectAll();
  QTest::keyClicks(page->EName, QStringLiteral("Nachtbetrieb"));
  // Flag 0 takes the name "Licht" that flag 5 has: names may be shared.
  page->MTV->setCurrentItem(page->MTV->topLevelItem(0));
  page->MTV->topLevelItem(0)->setText(0, QStringLiteral("Licht"));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(page->MTV->topLevelItem(0)->text(0), QStringLiteral("MRK.000-Licht"));
  // Delete flag 5, the target of a link of input 0: asked although the option is off, naming the link.
  page->MTV->setCurrentItem(page->MTV->topLevelItem(2));
  ASSERT_EQ(page->EName->text(), QStringLiteral("Licht"));
  answers = {IDYES};
  page->BtnDelete->click();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Mit dem Merker gehen: 1 Verbindung\n    "))) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].endsWith(QString::fromUtf8("\nSoll der Merker \"Licht\" wirklich gelöscht werden")))
      << shown[0].toStdString();
  EXPECT_EQ(shown[0].count(QLatin1Char('\n')), 2) << "the line of the link that goes";
  EXPECT_EQ(page->GList->title(), QStringLiteral(" Merker (003/256) "));
  page->BtnOK->click();
  EXPECT_TRUE(GProjekt->Modified);

  auto saved = SaveAndReload();
  TSteuermodul& s0 = *saved->Steuermodule.GetSteuermodul(0);
  ASSERT_EQ(s0.Merker.Count(), 3);
  EXPECT_EQ(s0.Merker.FindByAddress(0)->DisplayName(), "Licht");
  EXPECT_EQ(s0.Merker.FindByAddress(2)->DisplayName(), "Nachtbetrieb");
  EXPECT_EQ(s0.Merker.FindByAddress(5), nullptr);
  EXPECT_FALSE(s0.Merker.Adressen.IsUsed(5));
  // The link to the deleted flag went with it; the other link stays.
  TModul* in = s0.Module.FindModul("INP", 1);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->Eingaenge().GetItem(0)->Verbindungen().Count(), 0);
  EXPECT_EQ(in->Eingaenge().GetItem(1)->Verbindungen().Count(), 1);
  // The other control module is untouched.
  EXPECT_EQ(saved->Steuermodule.GetSteuermodul(1)->Merker.Count(), 1);
}

// A deleted flag's internal name stays registered, so a later flag never takes it over from a tool
// slot or visualisation binding that still names the deleted one.
TEST_F(PageTest, ADeletedFlagKeepsItsNameInTheRegistry) {
  auto* page = ShowPage<TFrMerker>("FrMerker");
  ASSERT_NE(page, nullptr);
  page->BtnAdd->click();
  page->BtnOK->click();
  const TMerker* added = GProjekt->Steuermodule.GetSteuermodul(0)->Merker.FindByAddress(2);
  ASSERT_NE(added, nullptr);
  const std::string name = added->InternalName();
  EXPECT_GE(GUniqueNames->IndexOf(name), 0);
  const auto items = page->MTV->findItems(QStringLiteral("MRK.002-"), Qt::MatchStartsWith);
  ASSERT_EQ(items.size(), 1);
  page->MTV->setCurrentItem(items[0]);
  ASSERT_EQ(page->SelectedObject()->InternalName(), name);
  page->BtnDelete->click();
  page->BtnOK->click();
  EXPECT_EQ(GProjekt->Steuermodule.GetSteuermodul(0)->Merker.FindByAddress(2), nullptr);
  EXPECT_GE(GUniqueNames->IndexOf(name), 0);
}

TEST_F(PageTest, FlagFillButtonTakesEveryFreeNumberInOrder) {
  auto* page = ShowPage<TFrMerker>("FrMerker");
  ASSERT_NE(page, nullptr);
  // Flag 0 named as flag 2 will be: every new flag takes its default name all the same.
  page->MTV->setCurrentItem(page->MTV->topLevelItem(0));
  page->MTV->topLevelItem(0)->setText(0, QStringLiteral("Merker 002"));
  EXPECT_EQ(page->FillAll(), 253);
  // New nodes follow the existing ones, in ascending numbers.
  EXPECT_EQ(page->MTV->topLevelItem(2)->text(0), QStringLiteral("MRK.005-Licht"));
  EXPECT_EQ(page->MTV->topLevelItem(3)->text(0), QStringLiteral("MRK.002-Merker 002"));
  EXPECT_EQ(page->MTV->topLevelItem(6)->text(0), QStringLiteral("MRK.006-Merker 006"));
  EXPECT_FALSE(page->BtnAdd->isEnabled());
  EXPECT_FALSE(page->ToolButton4->isEnabled());
  EXPECT_EQ(page->GList->title(), QStringLiteral(" Merker (256/256) "));
  EXPECT_EQ(page->FillAll(), 0);
  // Leaving the page asks; Yes stores all 256 flags.
  answers = {6};
  form->FM->SetCurrentFrame(QString());
  EXPECT_EQ(GProjekt->Steuermodule.GetSteuermodul(0)->Merker.Count(), 256);
  EXPECT_EQ(shown.size(), 1u);
}

std::string FileBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(PageTest, FlagPageCancelInTheQuestionKeepsPageAndProjectOnPageChangeSaveAndClose) {
  auto* page = ShowPage<TFrMerker>("FrMerker");
  ASSERT_NE(page, nullptr);
  const std::string file = GProjekt->FileName;
  const std::string before = FileBytes(file);
  ASSERT_FALSE(before.empty());
  page->BtnAdd->click();
  TZYNProjekt* projekt = GProjekt.get();
  auto keptEverything = [&] {
    EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrMerker"));
    EXPECT_TRUE(page->Modified());
    EXPECT_EQ(GProjekt.get(), projekt);
    EXPECT_EQ(GProjekt->Steuermodule.GetSteuermodul(0)->Merker.Count(), 3);
    EXPECT_EQ(FileBytes(file), before);
  };
  answers = {2};
  form->FM->SetCurrentFrame(QStringLiteral("FrStmBearb"));
  keptEverything();
  answers = {2};
  form->SaveCommand();
  keptEverything();
  answers = {2};
  EXPECT_EQ(form->CloseProject(), 2);
  keptEverything();
  answers = {2};
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->isVisible());
  keptEverything();
  EXPECT_TRUE(answers.empty());  // each of the four asked the question
}

// A flag's name typed in the tree's in-place editor, the editor still open: saving, switching the
// page and closing the project each take the typed name first, so the apply question comes and the
// project gets the name.
TEST_F(PageTest, AFlagNameStillTypedInTheTreeIsTakenBySaveSwitchAndClose) {
  struct Case {
    const char* command;
    const char* name;
  };
  for (const Case& c : {Case{"save", "Ferienbetrieb"}, Case{"switch", "Gaestemodus"}, Case{"close", "Putzlicht"}}) {
    SCOPED_TRACE(c.command);
    auto* page = ShowPage<TFrMerker>("FrMerker");
    ASSERT_NE(page, nullptr);
    const std::string file = GProjekt->FileName;
    QTreeWidgetItem* node = page->MTV->topLevelItem(0);
    page->MTV->setCurrentItem(node);
    page->MTV->setFocus();
    QTest::keyClick(page->MTV, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (editor = qobject_cast<QLineEdit*>(QApplication::focusWidget())) != nullptr; }))
        << "F2 opens no editor";
    ASSERT_TRUE(page->MTV->viewport()->isAncestorOf(editor));
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromLatin1(c.name));
    answers = {IDYES, IDYES};
    shown.clear();
    if (std::string(c.command) == "save") form->SaveCommand();
    if (std::string(c.command) == "switch") form->FM->SetCurrentFrame(QStringLiteral("FrStmBearb"));
    if (std::string(c.command) == "close") ASSERT_NE(form->CloseProject(), 2);
    ASSERT_FALSE(shown.empty()) << "nothing was asked; " << node->text(0).toStdString();
    EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8("Die Merker wurden geändert."))) << shown[0].toStdString();
    if (std::string(c.command) == "switch") {
      const TMerkerListe& flags = GProjekt->Steuermodule.GetSteuermodul(0)->Merker;
      bool found = false;
      for (int i = 0; i < flags.Count(); ++i) found = found || flags.GetItem(i)->DisplayName() == c.name;
      EXPECT_TRUE(found) << "the project lacks the typed name";
    } else {
      EXPECT_NE(FileBytes(file).find(c.name), std::string::npos) << "the saved file lacks the typed name";
    }
    if (!GProjekt) break;  // closed: the last case
  }
}

}  // namespace
}  // namespace zyn::test
