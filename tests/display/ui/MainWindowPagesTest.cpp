// The display pages in the main window: registered under their keys, the designer shows the
// opened project's display and takes the keys typed anywhere in the window.

#include "DesignerFixture.h"
#include "display/DisplayProjekt.h"
#include "display/ui/Anzeige.h"
#include "display/ui/DisplayMain.h"
#include "display/ui/DisplayPages.h"
#include "display/ui/FrameDispBearb.h"
#include "model/Kanal.h"
#include "model/Modul.h"
#include "model/base/Streams.h"
#include "model/base/ZYNOptionen.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"
#include "shell/FormMain.h"
#include "tests/support/Files.h"
#include "tests/support/LanguageTable.h"
#include "widgets/common/GPanel.h"
#include "widgets/common/ZYNDipswitch.h"
#include "widgets/common/ZsStatusBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidget>

#include <algorithm>

namespace zyn::test {
namespace {

// The tests start the main window several times: no pause after each page's registration.
[[maybe_unused]] const bool kNoRegistrationWait = [] {
  TMainForm::SetRegistrationWait(0);
  TMainForm::SetCompileWait(0);
  return true;
}();

// A click of the left button at a point of the widget, with no move between press and release
// (a move with the button held would start the channel's drag).
void PressAndRelease(QWidget* w, const QPoint& at) {
  const QPointF global = w->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

TEST_F(DesignerTest, MainWindowHostsTheDesignerAndTheListPage) {
  RegisterDisplayPages();
  TempFolder folder("mainwindow");
  const std::string file = folder.File("anlage.zpf");
  ASSERT_TRUE(GProjekt->SaveProjectFile(file, false));
  GProjekt.reset();
  {
    TMainForm form;
    form.show();
    form.OpenProject(file);
    ASSERT_TRUE(GProjekt);
    form.FM->SetCurrentFrame(QStringLiteral("Display"));
    auto* d = dynamic_cast<TDisplay*>(form.FM->GetFrame(QStringLiteral("Display")));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->DesignerActive());
    EXPECT_EQ(d->LTitle->Caption(), QStringLiteral("Bildschirm: Startbildschirm"));

    d->View->DropAt(TViewDrag::Text, 0, 0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("K"));
    QApplication::sendEvent(form.StatusBar1, &press);
    ASSERT_NE(d->View->EntryText(), nullptr);
    EXPECT_EQ(d->View->EntryText()->Text, "K");
    QKeyEvent enter(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form.StatusBar1, &enter);
    EXPECT_FALSE(d->View->TextEntryRunning());

    // Leaving the designer folds the display's change into the project.
    form.FM->SetCurrentFrame(QStringLiteral("FrDispBearb"));
    EXPECT_TRUE(GProjekt->Modified);
    auto* list = dynamic_cast<TFrDispBearb*>(form.FM->GetFrame(QStringLiteral("FrDispBearb")));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->Copy(), nullptr);
    EXPECT_EQ(list->Copy()->Count(), 1u);
    form.FM->SetCurrentFrame(QString());
    GProjekt->Modified = false;
    form.CloseProject();
  }
}

// With a language file the display list page's DIP switches show their "ON" and "OFF" through the
// table, as every caption of the page's components (the frame manager translates the page when it
// is registered).
TEST_F(DesignerTest, TheListPagesDipSwitchesAreTranslated) {
  RegisterDisplayPages();
  TempFolder folder("language");
  const TLanguageTable table(folder.File("LANGUAGE.TXML"), {{"ON", "EIN"}, {"OFF", "AUS"}});
  TMainForm form;
  auto* page = dynamic_cast<TFrDispBearb*>(form.FM->GetFrame(QStringLiteral("FrDispBearb")));
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->Dip, nullptr);
  EXPECT_EQ(page->Dip->ONText(), QStringLiteral("EIN"));
  EXPECT_EQ(page->Dip->OFFText(), QStringLiteral("AUS"));
}

TEST_F(DesignerTest, AProjectWithADamagedKeyOpensWithItsDisplayAndSaysWhatWasSkipped) {
  RegisterDisplayPages();
  auto* key = Start().DefaultButtons.Add(std::make_unique<TFunktButton>("F2"));
  key->Label1->Text = "Hin";
  key->Funktion.Funktion = fkSprung;
  key->Funktion.SprungParameter = 4;
  key->Funktion.ZielBildschirm = "NIRGENDS";
  TempFolder folder("damagedkey");
  const std::string file = folder.File("anlage.zpf");
  ASSERT_TRUE(GProjekt->SaveProjectFile(file, false));
  std::vector<uint8_t> bytes = ReadFileBytes(file);
  // The jump parameter 4 becomes an empty text.
  const std::vector<uint8_t> function = {0x02, 0x01, 0x02, 0x04, 0x06, 8, 'N', 'I', 'R', 'G'};
  auto at = std::search(bytes.begin(), bytes.end(), function.begin(), function.end());
  ASSERT_NE(at, bytes.end());
  at[2] = 0x06;
  at[3] = 0x00;
  WriteFileAtomic(file, bytes.data(), bytes.size());
  GProjekt.reset();
  {
    TMainForm form;
    form.show();
    ASSERT_TRUE(form.OpenProject(file));
    ASSERT_TRUE(GProjekt);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Das Display \"Display 0\" ist beschädigt")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Bildschirm \"Startbildschirm\", Taste F2: Funktion")))
        << shown[0].toStdString();
    EXPECT_FALSE(GProjekt->Modified);
    form.FM->SetCurrentFrame(QStringLiteral("Display"));
    auto* d = dynamic_cast<TDisplay*>(form.FM->GetFrame(QStringLiteral("Display")));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->DesignerActive());
    const TFunktButton* read = GProjekt->DisplayProjekt()[0].StartBildschirm->DefaultButtons.Find("F2");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Funktion.ZielBildschirm, "NIRGENDS");
    form.FM->SetCurrentFrame(QString());
    GProjekt->Modified = false;
    form.CloseProject();
  }
}

// A channel pressed in "Eingänge" is dragged only while it exists: after the page was left and
// the channel's module deleted, or another project opened, a press on empty space of the tree
// drags nothing, and a drop on a state variable binds nothing (the programme runs under the
// address sanitizer: a freed channel read anywhere fails the test).
TEST_F(DesignerTest, AChannelPressedBeforeItsModuleWentIsNeverDraggedAgain) {
  RegisterDisplayPages();
  SetBoolOption(boConfigAssist, true);  // no set-up wizard when the window comes up
  TempFolder folder("dragchannel");
  const std::string file = folder.File("anlage.zpf");
  ASSERT_TRUE(GProjekt->SaveProjectFile(file, false));
  GProjekt.reset();
  struct TCase {
    const char* Name;
    std::function<void(TMainForm&)> Away;
  };
  const std::vector<TCase> cases = {
      {"module deleted",
       [](TMainForm&) {
         TSteuermodul* stm = GProjekt->Steuermodule.GetSteuermodul(0);
         stm->Module.Remove(stm->Module.FindByInternalName("INP"));
       }},
      {"another project opened",
       [&file](TMainForm& form) {
         GProjekt->Modified = false;
         form.CloseProject();
         ASSERT_TRUE(form.OpenProject(file));
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMainForm form;
    form.resize(1100, 700);
    form.show();
    ASSERT_TRUE(form.OpenProject(file));
    form.FM->SetCurrentFrame(QStringLiteral("Display"));
    auto* d = dynamic_cast<TDisplay*>(form.FM->GetFrame(QStringLiteral("Display")));
    ASSERT_NE(d, nullptr);
    d->FoldTabs->setCurrentIndex(1);
    d->TVInputs->expandAll();
    QApplication::processEvents();
    QTreeWidgetItem* node = nullptr;
    for (QTreeWidgetItemIterator it(d->TVInputs); *it; ++it)
      if ((*it)->text(0) == QStringLiteral("INP.03.02-Taster 2")) node = *it;
    ASSERT_NE(node, nullptr);
    const QPoint at = d->TVInputs->visualItemRect(node).center();
    PressAndRelease(d->TVInputs->viewport(), at);
    ASSERT_EQ(d->EAText, "Taster 2");
    ASSERT_EQ(d->EADragItemType, TKanalTyp::otEingang);

    form.FM->SetCurrentFrame(QStringLiteral("FrDispBearb"));
    c.Away(form);
    form.FM->SetCurrentFrame(QStringLiteral("Display"));
    ASSERT_TRUE(d->DesignerActive());
    d->FoldTabs->setCurrentIndex(1);
    QApplication::processEvents();
    const QPoint empty(4, d->TVInputs->viewport()->height() - 4);
    ASSERT_EQ(d->TVInputs->itemAt(empty), nullptr);
    PressAndRelease(d->TVInputs->viewport(), empty);
    EXPECT_EQ(d->EAText, "");
    EXPECT_EQ(d->EADragItemType, TKanalTyp::otNone);

    TDisplayObjekt& display = GProjekt->DisplayProjekt()[0];
    d->View->DropAt(TViewDrag::Variable, 13, 25);
    ASSERT_EQ(display.StartBildschirm->Objekte.Count(), 1u);
    d->View->DropAt(TViewDrag::Channel, 13, 25);
    EXPECT_FALSE(display.StartBildschirm->Objekte[0].IsLinked());
    form.FM->SetCurrentFrame(QString());
    GProjekt->Modified = false;
    form.CloseProject();
  }
}

}  // namespace
}  // namespace zyn::test
