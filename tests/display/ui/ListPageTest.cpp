// The display list page: a working copy of the project's displays, merged back on OK or on the
// apply question, dropped on Cancel.

#include "DesignerFixture.h"
#include "display/DisplayProjekt.h"
#include "display/ui/DisplayMain.h"
#include "display/ui/FrameDispBearb.h"
#include "platform/MessageDlg.h"
#include "project/Global.h"
#include "project/Projekt.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace zyn::test {
namespace {

// Fixture for the display list page, created on demand through Page() and destroyed before the
// base fixture tears down.
class ListPageTest : public DesignerTest {
 protected:
  // Builds, shows and activates the page on the first call only, so a test can change the project
  // first (as the address test does). Later calls return the same page.
  TFrDispBearb& Page() {
    if (!page) {
      page = std::make_unique<TFrDispBearb>();
      page->show();
      page->FrameActivate();
    }
    return *page;
  }
  // The page is reset before the base teardown runs, so it never outlives what that teardown
  // clears.
  void TearDown() override {
    page.reset();
    DesignerTest::TearDown();
  }
  // Stays empty until Page() is first called.
  std::unique_ptr<TFrDispBearb> page;
};

// With the fixture's single display on number 0, Add is off because no number is free. OK is off
// because nothing has been edited yet.
TEST_F(ListPageTest, OneDisplayFillsThePoolAndTheCaption) {
  TFrDispBearb& p = Page();
  ASSERT_EQ(p.Tree->topLevelItemCount(), 1);
  EXPECT_EQ(p.Tree->topLevelItem(0)->text(0), QStringLiteral("DSP 00-Display 0"));
  EXPECT_EQ(p.GDisplays->title(), QStringLiteral(" Displays (001/001) "));
  EXPECT_FALSE(p.BAdd->isEnabled());
  EXPECT_TRUE(p.BDelete->isEnabled());
  EXPECT_FALSE(p.BOK->isEnabled());
  EXPECT_EQ(p.EName->text(), QStringLiteral("Display 0"));
  EXPECT_EQ(p.CBAddress->currentText(), QStringLiteral("DSP.00"));
}

// A long name in the narrow list scrolls sideways instead of being cut.
TEST_F(ListPageTest, ALongNameScrollsInsteadOfBeingCut) {
  TFrDispBearb& p = Page();
  p.EName->setText(QStringLiteral("Display im Treppenhaus des Nebengebäudes neben der Garage"));
  QTreeWidgetItem* node = p.Tree->topLevelItem(0);
  // The rename above has already changed the node's text. processEvents lets the 120-pixel width
  // take effect before the item rectangle and the scroll range are read.
  p.Tree->setFixedWidth(120);
  QApplication::processEvents();
  // Width the full name needs in the tree's font. The node's rectangle must reach it.
  const int needed = p.Tree->fontMetrics().horizontalAdvance(node->text(0));
  EXPECT_GE(p.Tree->visualItemRect(node).width(), needed);
  EXPECT_GT(p.Tree->horizontalScrollBar()->maximum(), 0);
}

TEST_F(ListPageTest, DeletingTheOnlyDisplayAndCancellingRestoresIt) {
  TFrDispBearb& p = Page();
  // Dialog answers are used in order. IDYES confirms the delete and IDNO declines the apply
  // question on Cancel, so the copy is dropped. That is why the apply question is the second shown
  // message.
  answers = {IDYES, IDNO};
  p.DeleteDisplay();
  EXPECT_EQ(p.Tree->topLevelItemCount(), 0);
  EXPECT_FALSE(p.EName->isEnabled());
  EXPECT_TRUE(p.BAdd->isEnabled());
  EXPECT_EQ(GProjekt->DisplayProjekt().Count(), 1u);  // only the copy lost it
  p.CancelEdits();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], QStringLiteral("Die Displaydaten wurden geändert.\nSollen die Änderungen übernommen werden?"));
  EXPECT_EQ(p.Tree->topLevelItemCount(), 1);
  // Cancel rebuilt the copy from the project, so nothing counts as changed.
  EXPECT_FALSE(p.IsModified());
  EXPECT_EQ(GProjekt->DisplayProjekt().Count(), 1u);
}

TEST_F(ListPageTest, EditsReachTheProjectOnlyWhenApplied) {
  TFrDispBearb& p = Page();
  // Cleared here so that the later check proves applying set it.
  GProjekt->Modified = false;
  // keyClicks appends to the existing "Display 0".
  QTest::keyClicks(p.EName, QStringLiteral(" Flur"));
  EXPECT_EQ(p.Tree->topLevelItem(0)->text(0), QStringLiteral("DSP 00-Display 0 Flur"));
  p.MNotes->setPlainText(QStringLiteral("im Eingang"));
  EXPECT_TRUE(p.BOK->isEnabled());
  EXPECT_EQ(GProjekt->DisplayProjekt()[0].DisplayName, "Display 0");

  // IDCANCEL keeps the copy's edits and leaves the project untouched. IDYES then merges them.
  answers = {IDCANCEL};
  EXPECT_EQ(p.AskApplyChanges(), IDCANCEL);
  EXPECT_TRUE(p.IsModified());
  answers = {IDYES};
  EXPECT_EQ(p.AskApplyChanges(), IDYES);
  EXPECT_EQ(GProjekt->DisplayProjekt()[0].DisplayName, "Display 0 Flur");
  EXPECT_EQ(GProjekt->DisplayProjekt()[0].Notizen, "im Eingang");
  EXPECT_TRUE(GProjekt->Modified);
  // The screens of the display stay as they were.
  EXPECT_EQ(GProjekt->DisplayProjekt()[0].Bildschirme.Count(), 1u);
}

TEST_F(ListPageTest, ADeletedDisplayCanBeAddedAgainAndApplied) {
  TFrDispBearb& p = Page();
  // Only the delete confirmation asks a question.
  answers = {IDYES};
  p.DeleteDisplay();
  p.AddDisplay();
  ASSERT_EQ(p.Tree->topLevelItemCount(), 1);
  // A newly added display is captioned with a dot, "DSP.00", unlike the loaded one's "DSP 00".
  EXPECT_EQ(p.Tree->topLevelItem(0)->text(0), QStringLiteral("DSP.00-Display 0"));
  EXPECT_FALSE(p.BAdd->isEnabled());
  p.Apply();
  EXPECT_FALSE(p.IsModified());
  ASSERT_EQ(GProjekt->DisplayProjekt().Count(), 1u);
  EXPECT_NE(GProjekt->DisplayProjekt()[0].InternalName, "");
}

// A display whose address has bit 4 set (kept beside the switch number when the address is
// chosen) takes the pool's number of its low four bits; deleting it gives that number back.
TEST_F(ListPageTest, DeletingADisplayWithTheHighAddressBitFreesItsNumber) {
  // Set before Page() builds the copy. 16 has bit 4 set and low four bits 0, so the list shows 16
  // while the address box shows DSP.00 and number 0 counts as taken.
  GProjekt->DisplayProjekt()[0].Adresse = 16;
  TFrDispBearb& p = Page();
  EXPECT_EQ(p.Tree->topLevelItem(0)->text(0), QStringLiteral("DSP 16-Display 0"));
  EXPECT_EQ(p.CBAddress->currentText(), QStringLiteral("DSP.00"));
  EXPECT_FALSE(p.BAdd->isEnabled());
  answers = {IDYES};
  p.DeleteDisplay();
  EXPECT_EQ(p.Tree->topLevelItemCount(), 0);
  EXPECT_TRUE(p.BAdd->isEnabled()) << "number 0 is free again";
  p.AddDisplay();
  ASSERT_EQ(p.Tree->topLevelItemCount(), 1);
  EXPECT_EQ(p.Tree->topLevelItem(0)->text(0), QStringLiteral("DSP.00-Display 0"));
}

}  // namespace
}  // namespace zyn::test
