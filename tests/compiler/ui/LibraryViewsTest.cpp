// The tool editor as the development menu opens it works on the programme's libraries in memory,
// and the template page that shows them follows at once: after a tool was deleted and the library
// saved, or after an edit that was not saved, every template is selected, dragged and dropped
// without touching a tool that is gone.

#include "EditorFixture.h"
#include "compiler/toollib/FunktionsListe.h"
#include "compiler/toollib/ZYNFunction.h"
#include "compiler/ui/CompilerDialogs.h"
#include "compiler/ui/FormFEdit.h"
#include "logic/TemplatePage.h"
#include "model/base/Cp1252.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"
#include "shell/FormMain.h"
#include "tests/support/SmallProject.h"
#include "tests/support/TestHome.h"
#include "widgets/common/FthHint.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>

namespace zyn::test {
namespace {

class LibraryViewsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    data = std::make_unique<ScopedEnv>("XDG_DATA_HOME", folder.Path() + "xdg");
    config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", folder.Path() + "xdg-config");
    TGlobalSetup setup;
    setup.ProgramPath = folder.Path() + "zyn";
    setup.DefaultSystemData = std::string(ZYN_BINARY_DIR) + "/data/system";
    setup.OnMessage = [](const std::string&, TStartMessageButton) {};
    InitGlobals(setup);
    ASSERT_TRUE(GSystemTools);
    SetBoolOption(boDirectRename, false);  // no rename dialog after each drop
    SetBoolOption(boLogicTest, false);
    GProjekt = std::make_unique<TZYNProjekt>();
    FillSmallProject(*GProjekt);
    RegisterCompilerDialogs();
    page = std::make_unique<TFrBasis>();
    page->FrameActivate();
    ASSERT_GT(page->TC->count(), 0);
  }
  void TearDown() override {
    page.reset();
    GProjekt.reset();
    FreeGlobals();
    config.reset();
    data.reset();
    EditorTest::TearDown();
  }

  QTreeWidgetItem* Template(QTreeWidget* tree, const char* utf8Name) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->text(0) == QString::fromUtf8(utf8Name)) return *it;
    return nullptr;
  }
  static int Row(const TFrmFEdit& editor, const char* utf8Name) {
    for (int i = 0; i < editor.LB->count(); ++i)
      if (editor.LB->item(i)->text() == QString::fromUtf8(utf8Name)) return i;
    return -1;
  }
  // Selects, drags (the drag's acceptance) and drops every template of the tree; the names placed.
  std::vector<std::string> PlaceEveryTemplate(QTreeWidget* tree) {
    std::vector<std::string> placed;
    std::vector<QTreeWidgetItem*> templates;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->parent()) templates.push_back(*it);
    for (QTreeWidgetItem* item : templates) {
      tree->setCurrentItem(item);  // the hint shows the template's help
      if (!page->CanDrop(tree, item, nullptr)) continue;
      page->Drop(tree, item, nullptr);
      placed.push_back(FromQString(item->text(0)));
    }
    return placed;
  }

  std::unique_ptr<ScopedEnv> data, config;
  std::unique_ptr<TFrBasis> page;
};

TEST_F(LibraryViewsTest, AToolDeletedAndSavedInTheEditorLeavesTheTemplatesAtOnce) {
  QTreeWidgetItem* doomed = Template(page->VTV, "Zentral Aus");
  ASSERT_NE(doomed, nullptr);
  page->FPage->setCurrentWidget(page->VTV);
  page->VTV->setCurrentItem(doomed);
  EXPECT_FALSE(page->HintPanel->Caption().isEmpty());
  EXPECT_EQ(page->HintPanel->Options().PanelImage(), piInformation);
  const std::string file = GetSystemPath() + "funcs.zyb";
  const int before = GSystemTools->Count();

  WhenModal<TFrmFEdit>([&](TFrmFEdit& editor) {
    editor.LB->setCurrentRow(Row(editor, "Zentral Aus"));
    editor.DeleteTool();
    EXPECT_TRUE(editor.SaveTo(editor.FileName()));
    editor.close();
  });
  RegisteredCommand("FEditStandard")(page.get());

  // The library in memory and its file lost the tool; the page shows the library as saved.
  EXPECT_EQ(GSystemTools->Count(), before - 1);
  EXPECT_EQ(GSystemTools->FindByName("Zentral Aus"), nullptr);
  TZYNFunktionsListe saved;
  ASSERT_TRUE(saved.LoadFromFile(file));
  EXPECT_EQ(saved.Count(), before - 1);
  EXPECT_EQ(Template(page->VTV, "Zentral Aus"), nullptr);
  EXPECT_TRUE(page->HintPanel->Caption().isEmpty());
  EXPECT_EQ(page->HintPanel->Options().PanelImage(), piCustom);

  const std::vector<std::string> placed = PlaceEveryTemplate(page->VTV);
  EXPECT_EQ(static_cast<int>(placed.size()), before - 1);
  TSteuermodul& stm = *GProjekt->Steuermodule.GetSteuermodul(0);
  EXPECT_EQ(stm.Tools.Count(), before - 1);
  for (int i = 0; i < stm.Tools.Count(); ++i) EXPECT_NE(stm.Tools.GetFunction(i)->GetFunctionName(), "Zentral Aus");
}

TEST_F(LibraryViewsTest, EditsLeftUnsavedStayInMemoryAndAreOfferedAsTemplates) {
  const std::string file = GetSystemPath() + "userfuncs.zyb";
  const std::string original = Bytes(file);
  const int before = GUserTools->Count();
  answers = {IDNO};  // "Sollen die Änderungen gespeichert werden?"
  WhenModal<TFrmFEdit>([&](TFrmFEdit& editor) {
    editor.NewTool();
    for (auto [edit, text] : {std::pair{editor.EdName, "Rollladen Zeit"}, std::pair{editor.EdGroup, "Beschattung"}}) {
      edit->setText(QString::fromUtf8(text));
      emit edit->textEdited(edit->text());  // as typed
    }
    editor.close();
  });
  RegisteredCommand("FEditUser")(page.get());

  EXPECT_TRUE(Shown("Sollen die Änderungen gespeichert werden?"));
  EXPECT_EQ(Bytes(file), original);  // nothing written
  ASSERT_EQ(GUserTools->Count(), before + 1);
  EXPECT_NE(GUserTools->FindByName("Rollladen Zeit"), nullptr);
  QTreeWidgetItem* fresh = Template(page->UVTV, "Rollladen Zeit");
  ASSERT_NE(fresh, nullptr);
  ASSERT_NE(fresh->parent(), nullptr);
  EXPECT_EQ(fresh->parent()->text(0), QStringLiteral("Beschattung"));
  const std::vector<std::string> placed = PlaceEveryTemplate(page->UVTV);
  EXPECT_EQ(static_cast<int>(placed.size()), before + 1);

  // Opened again, the editor shows the edit it left.
  WhenModal<TFrmFEdit>([&](TFrmFEdit& editor) {
    EXPECT_GE(Row(editor, "Rollladen Zeit"), 0);
    editor.close();
  });
  RegisteredCommand("FEditUser")(page.get());
}

}  // namespace
}  // namespace zyn::test
