// The visualisation pages of an open project in the main window with every page registered: they
// are child windows of the designer's page host, hidden until the designer shows one, back there
// when the designer is left, and none is left there once the project is closed.

#include "app/ProgramStart.h"
#include "project/Global.h"
#include "shell/FormMain.h"
#include "shell/FrameManager.h"
#include "tests/frames/PageFixture.h"
#include "visu/VisuProject.h"
#include "visu/ui/FrameVisuEntwurf.h"
#include "visu/ui/VisuPageFrame.h"

#include <QApplication>
#include <QScrollArea>
#include <gtest/gtest.h>

namespace zyn::test {
namespace {

class VisuPageHostTest : public PageTest {
 protected:
  void SetUp() override {
    EnsurePageGlobals();
    RegisterProgramPages();
    PageTest::SetUp();
  }
};

TEST_F(VisuPageHostTest, ThePagesOfAnOpenedProjectLiveInTheDesignersPageHost) {
  if (GProjekt) GProjekt->Modified = false;
  form->FM->SetCurrentFrame(QString());
  form->CloseProject();
  form->NotifyProjectState(1, 0);
  auto projekt = std::make_unique<TZYNProjekt>();
  projekt->BasisDaten = GBasisDaten.get();
  projekt->FileName = PageTestHome() + "seiten.zpf";
  FillSampleProject(*projekt);
  for (const char* name : {"Seite1", "Seite2"}) {
    std::unique_ptr<TVisuPage> page = MakeVisuDesignPage();
    dynamic_cast<TVisuBaseFrame&>(*page).SetPageName(name);
    projekt->VisuProject().AddPage(std::move(page));
  }
  form->InstallProject(std::move(projekt));
  form->NotifyProjectState(2, 1);  // as after opening it

  auto* designer = dynamic_cast<TFrVisuEntwurf*>(form->FM->GetFrame(QStringLiteral("FrVisuEntwurf")));
  ASSERT_NE(designer, nullptr);
  TVisuProject& visu = GProjekt->VisuProject();
  ASSERT_EQ(visu.PageCount(), 2);
  auto pageWidget = [&](int i) { return dynamic_cast<QWidget*>(visu.GetPage(i)); };
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(pageWidget(i), nullptr) << i;
    EXPECT_EQ(pageWidget(i)->parentWidget(), designer->ScrollBox) << i;
    EXPECT_TRUE(pageWidget(i)->isHidden()) << i;
  }
  ShowFrame("FrVisuEntwurf");
  ASSERT_NE(designer->CurrentPage(), nullptr);
  EXPECT_FALSE(designer->CurrentPage()->isHidden());
  ShowFrame("FrStmBearb");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(pageWidget(i)->parentWidget(), designer->ScrollBox) << i;
    EXPECT_TRUE(pageWidget(i)->isHidden()) << i;
  }
  // Closed, the project frees its pages: none is left in the host.
  GProjekt->Modified = false;
  form->CloseProject();
  for (QObject* child : designer->ScrollBox->children()) EXPECT_EQ(dynamic_cast<TVisuPage*>(child), nullptr);
}

}  // namespace
}  // namespace zyn::test
