// The page pattern through a small page over the display texts: names, the Modified state, the
// apply question and its Cancel, the address pool and the main window's commands.

#include "PageFixture.h"
#include "frames/ListPage.h"
#include "model/Anzeigetext.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "project/Global.h"
#include "project/Steuermodul.h"
#include "widgets/bars/BarItem.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace zyn::test {
namespace {

const TObjectPageTexts kTexts{"TXT",
                              "Text %3.3d",
                              128,
                              "Texte (%3.3d/%3.3d)",
                              "Die Anzeigetexte wurden geändert.",
                              "Soll der Anzeigetext \"%s\" wirklich gelöscht werden",
                              true,
                              true};

class TSmallPage : public TListPage<TTextListe, TAnzeigetext> {
 public:
  TSmallPage() : TListPage("FrSmall", kTexts, &TSteuermodul::Texte, [] { return GTextObserver.get(); }) {}
};

class ObjectPatternTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = std::make_unique<TSmallPage>();
    page->resize(800, 500);
    page->show();
    page->FrameActivate();
  }
  void TearDown() override {
    page.reset();
    PageTest::TearDown();
  }
  TSteuermodul& Stm0() { return *GProjekt->Steuermodule.GetSteuermodul(0); }
  void TypeName(const QString& text) {
    page->EName->setFocus();
    page->EName->selectAll();
    QTest::keyClicks(page->EName, text);
  }
  std::unique_ptr<TSmallPage> page;
};

TEST_F(ObjectPatternTest, LoadsTheFirstControlModuleWithCounterAndFirstObjectShown) {
  ASSERT_EQ(page->TC->count(), 2);
  EXPECT_EQ(page->TC->tabText(0), QStringLiteral("Steuermodul 0"));
  ASSERT_EQ(page->MTV->topLevelItemCount(), 2);
  EXPECT_EQ(page->MTV->topLevelItem(0)->text(0), QStringLiteral("TXT.000-Begruessung"));
  EXPECT_EQ(page->GList->title(), QStringLiteral(" Texte (002/128) "));
  EXPECT_EQ(page->EName->text(), QStringLiteral("Begruessung"));
  EXPECT_EQ(page->CAdresse->currentText(), QStringLiteral("TXT.000"));
  EXPECT_FALSE(page->Modified());
  EXPECT_FALSE(page->BtnOK->isEnabled());
  EXPECT_EQ(page->AskApplyChanges(), 6);
  EXPECT_TRUE(shown.empty());
}

// Display names are the user's own: a name another object has is taken as typed, by the edit and
// in place in the tree, and two objects keep it through the apply and the saved file.
TEST_F(ObjectPatternTest, ANameAnotherObjectHasIsTakenAsTyped) {
  TypeName(QStringLiteral("Alarm"));  // the other text's name
  QTest::keyClick(page->EName, Qt::Key_Return);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(page->EName->text(), QStringLiteral("Alarm"));
  EXPECT_EQ(page->MTV->topLevelItem(0)->text(0), QStringLiteral("TXT.000-Alarm"));
  EXPECT_TRUE(page->Modified());
  // In place in the tree likewise; the node shows the formatted node text.
  QTreeWidgetItem* node = page->MTV->topLevelItem(0);
  node->setText(0, QStringLiteral("ALARM"));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(node->text(0), QStringLiteral("TXT.000-ALARM"));
  EXPECT_EQ(page->EName->text(), QStringLiteral("ALARM"));
  node->setText(0, QStringLiteral("Alarm"));
  page->BtnOK->click();
  EXPECT_EQ(Stm0().Texte.FindByAddress(0)->DisplayName(), "Alarm");
  auto saved = SaveAndReload();
  TTextListe& texts = saved->Steuermodule.GetSteuermodul(0)->Texte;
  ASSERT_EQ(texts.Count(), 2);
  EXPECT_EQ(texts.GetItem(0)->DisplayName(), "Alarm");
  EXPECT_EQ(texts.GetItem(1)->DisplayName(), "Alarm");
  EXPECT_NE(texts.GetItem(0)->InternalName(), texts.GetItem(1)->InternalName());
}

TEST_F(ObjectPatternTest, ModifiedFollowsEditApplyUndoAndCancel) {
  TypeName(QStringLiteral("Hallo"));
  EXPECT_TRUE(page->Modified());
  EXPECT_TRUE(page->BtnOK->isEnabled());
  EXPECT_EQ(page->MTV->topLevelItem(0)->text(0), QStringLiteral("TXT.000-Hallo"));
  EXPECT_EQ(Stm0().Texte.FindByAddress(0)->DisplayName(), "Begruessung");  // not yet in the project
  // Undo in the edit brings the old name back: the page stays modified, and leaving the tab asks.
  QTest::keyClick(page->EName, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(page->EName->text(), QStringLiteral("Begruessung"));
  EXPECT_TRUE(page->Modified());
  EXPECT_TRUE(page->BtnOK->isEnabled());
  EXPECT_TRUE(page->BtnCancel->isEnabled());
  answers = {2};
  page->TC->setCurrentIndex(1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(page->TC->currentIndex(), 0);
  EXPECT_TRUE(page->Modified());
  // An object added and deleted again leaves the page modified too.
  page->BtnAdd->click();
  page->BtnDelete->click();
  EXPECT_EQ(page->MTV->topLevelItemCount(), 2);
  EXPECT_TRUE(page->Modified());
  page->MTV->setCurrentItem(page->MTV->topLevelItem(0));
  // Edit and apply.
  TypeName(QStringLiteral("Hallo"));
  GProjekt->Modified = false;
  page->BtnOK->click();
  EXPECT_FALSE(page->Modified());
  EXPECT_TRUE(GProjekt->Modified);
  EXPECT_EQ(Stm0().Texte.FindByAddress(0)->DisplayName(), "Hallo");
  // Edit and discard: "Ja" in the discard question.
  page->MRemarks->setPlainText(QStringLiteral("Notiz"));
  EXPECT_TRUE(page->Modified());
  answers = {IDYES};
  page->BtnCancel->click();
  EXPECT_FALSE(page->Modified());
  EXPECT_EQ(Stm0().Texte.FindByAddress(0)->Bemerkungen, "");
  EXPECT_EQ(page->MRemarks->toPlainText(), QString());
  // Nothing pending: applying later brings nothing discarded back.
  page->BtnOK->click();
  EXPECT_EQ(Stm0().Texte.FindByAddress(0)->Bemerkungen, "");
}

TEST_F(ObjectPatternTest, CancelInTheApplyQuestionKeepsTabPageAndEdits) {
  TypeName(QStringLiteral("Hallo"));
  answers = {2};
  page->TC->setCurrentIndex(1);
  EXPECT_EQ(page->TC->currentIndex(), 0);
  EXPECT_EQ(page->EName->text(), QStringLiteral("Hallo"));
  EXPECT_TRUE(page->Modified());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QString::fromUtf8("Die Anzeigetexte wurden geändert.\nSollen die Änderungen übernommen werden?"));
  // The discard button asks too; "Nein" keeps the edits.
  answers = {IDNO};
  page->BtnCancel->click();
  EXPECT_EQ(page->EName->text(), QStringLiteral("Hallo"));
  EXPECT_TRUE(page->Modified());
  // Yes stores into the control module of the tab being left.
  answers = {6};
  page->TC->setCurrentIndex(1);
  EXPECT_EQ(page->TC->currentIndex(), 1);
  EXPECT_EQ(Stm0().Texte.FindByAddress(0)->DisplayName(), "Hallo");
  EXPECT_EQ(page->MTV->topLevelItemCount(), 0);
  EXPECT_EQ(page->GList->title(), QStringLiteral(" Texte (000/128) "));
}

TEST_F(ObjectPatternTest, TheAddressPoolLimitsAddingAndAFreedNumberComesBack) {
  page->TC->setCurrentIndex(1);
  for (int i = 0; i < 128; ++i) page->BtnAdd->click();
  EXPECT_EQ(page->MTV->topLevelItemCount(), 128);
  EXPECT_FALSE(page->BtnAdd->isEnabled());
  QTest::keyClick(page->MTV, Qt::Key_Insert);
  EXPECT_EQ(page->MTV->topLevelItemCount(), 128);
  page->MTV->setCurrentItem(page->MTV->topLevelItem(7));
  page->BtnDelete->click();
  EXPECT_TRUE(page->BtnAdd->isEnabled());
  page->BtnAdd->click();
  EXPECT_EQ(page->MTV->currentItem()->text(0), QStringLiteral("TXT.007-Text 007"));
  EXPECT_EQ(page->CAdresse->currentText(), QStringLiteral("TXT.007"));
}

TEST_F(ObjectPatternTest, ReAddressingOffersTheFreeNumbersAndRenamesTheNode) {
  EXPECT_EQ(page->CAdresse->count(), 127);  // 126 free numbers and its own
  EXPECT_EQ(page->CAdresse->findText(QStringLiteral("TXT.005")), -1);
  page->CAdresse->setCurrentText(QStringLiteral("TXT.009"));
  EXPECT_EQ(page->MTV->topLevelItem(0)->text(0), QStringLiteral("TXT.009-Begruessung"));
  EXPECT_TRUE(page->Modified());
  page->BtnOK->click();
  EXPECT_NE(Stm0().Texte.FindByAddress(9), nullptr);
  EXPECT_EQ(Stm0().Texte.FindByAddress(0), nullptr);
}

TEST_F(ObjectPatternTest, DraggingMovesTheObjectInFrontOfTheTargetInTreeAndList) {
  page->TC->setCurrentIndex(1);
  for (int i = 0; i < 3; ++i) page->BtnAdd->click();
  QTreeWidgetItem* first = page->MTV->topLevelItem(0);
  QTreeWidgetItem* third = page->MTV->topLevelItem(2);
  page->MTV->setCurrentItem(first);
  ASSERT_TRUE(page->MTV->OnMoveNode(first, third));
  EXPECT_EQ(page->MTV->topLevelItem(1), first);
  EXPECT_EQ(page->WorkList().GetItem(1)->DisplayName(), "Text 000");
  EXPECT_EQ(page->WorkList().GetItem(0)->DisplayName(), "Text 001");
}

TEST_F(ObjectPatternTest, WithoutAProjectThePageIsEmpty) {
  form->FM->SetCurrentFrame(QString());
  form->CloseProject();
  // The check box and the list width still follow the stored settings.
  page->FrameDeactivate();
  SetFrameOption("FrSmall", 0, true);
  SetFrameTreeWidth("FrSmall", 260);
  page->FrameActivate();
  EXPECT_EQ(page->TC->count(), 0);
  EXPECT_EQ(page->MTV->topLevelItemCount(), 0);
  EXPECT_FALSE(page->BtnAdd->isEnabled());
  EXPECT_FALSE(page->Details->isEnabled());
  EXPECT_TRUE(page->FStyle->isChecked());
  EXPECT_EQ(page->Panel1->width(), 260);
  SetFrameOption("FrSmall", 0, false);
}

TEST_F(PageTest, TheMainWindowEnablesARegisteredPagesCommandsOnlyWithAProject) {
  TzbBarItem* flags = form->Item("Merker1");
  ASSERT_NE(flags, nullptr);
  EXPECT_TRUE(flags->GetEnabled());
  ASSERT_NE(form->FM->GetFrame(QStringLiteral("FrMerker")), nullptr);
  form->FM->SetCurrentFrame(QString());
  form->CloseProject();
  form->UpdateSideBarGroups();
  EXPECT_FALSE(flags->GetEnabled());
}

}  // namespace
}  // namespace zyn::test
