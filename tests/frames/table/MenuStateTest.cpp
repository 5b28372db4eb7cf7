// The enabling rules of the main window's commands, row by row for the shapes a project can have,
// with every page of the programme registered: what a project without control modules, with
// inputs but no outputs, with both, or with a display enables, what a command that is not allowed
// yet (F off) keeps disabled, the support request that a blank mail server hides, a side-bar
// click on the page already shown, and the toolbars standing one behind the other.

#include "app/ProgramStart.h"
#include "bus/ui/FrTransfer.h"
#include "widgets/common/PageTabBar.h"
#include "display/DisplayProjekt.h"
#include "model/BasisDaten.h"
#include "model/ModulListe.h"
#include "model/base/ZYNOptionen.h"
#include "project/Global.h"
#include "project/Steuermodul.h"
#include "shell/FormMain.h"
#include "shell/FrameManager.h"
#include "tests/frames/PageFixture.h"
#include "widgets/bars/BarItem.h"
#include "widgets/bars/BarToolbarControl.h"
#include "widgets/bars/Bars.h"
#include "widgets/bars/SideBar.h"
#include "widgets/bars/SideBarGroup.h"
#include "widgets/bars/SideBarGroups.h"
#include "widgets/bars/SideBarItem.h"
#include "widgets/bars/SideBarItems.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <map>

namespace zyn::test {
namespace {

class MenuStateTest : public PageTest {
 protected:
  void SetUp() override {
    EnsurePageGlobals();
    RegisterProgramPages();
    PageTest::SetUp();
  }

  enum class Shape { None, NoControlModule, ControlModuleOnly, InputsOnly, InputsAndOutputs, WithDisplay };

  // Opens a project of the shape as the programme does when a project is opened or made.
  void Open(Shape shape) {
    if (GProjekt) GProjekt->Modified = false;
    form->FM->SetCurrentFrame(QString());
    form->CloseProject();
    form->NotifyProjectState(1, 0);
    if (shape == Shape::None) return;
    std::unique_ptr<TZYNProjekt> projekt;
    if (shape == Shape::ControlModuleOnly) {
      projekt = NewProjectWithOneControlModule("regeln.zpf");
    } else {
      projekt = std::make_unique<TZYNProjekt>();
      projekt->BasisDaten = GBasisDaten.get();
      projekt->FileName = PageTestHome() + "regeln.zpf";
    }
    if (shape != Shape::ControlModuleOnly && shape != Shape::NoControlModule) {
      FillSampleProject(*projekt);
      // inputs but no outputs: no output modules, and no flags or groups (which links can set)
      if (shape == Shape::InputsOnly)
        for (int i = 0; i < projekt->Steuermodule.Count(); ++i) {
          TSteuermodul& stm = *projekt->Steuermodule.GetSteuermodul(i);
          for (int m = stm.Module.Count() - 1; m >= 0; --m)
            if (stm.Module.GetModul(m)->Ausgaenge().Count() > 0) stm.Module.Remove(stm.Module.GetModul(m));
          stm.Merker.Clear();
          stm.Gruppen.Clear();
        }
      if (shape == Shape::WithDisplay) projekt->DisplayProjekt().AddNewDisplay();
    }
    form->InstallProject(std::move(projekt));
    form->NotifyProjectState(2, 1);
  }

  bool Enabled(const char* item) {
    TzbBarItem* i = form->Item(item);
    EXPECT_NE(i, nullptr) << item;
    return i && i->GetEnabled();
  }
  // Items 0 to 3 of the side bar's group "Programmierung".
  std::vector<bool> ProgrammingItems() {
    std::vector<bool> on;
    TzbSideBarItems& items = form->SB->Groups().GetItem(2)->Items();
    for (int i = 0; i < 4; ++i) on.push_back(items.GetItem(i)->GetEnabled());
    return on;
  }
};

// P: a project is open; M: with a control module; O: with inputs or outputs; L: with inputs and
// outputs; D: with a display.
TEST_F(MenuStateTest, EnablingRulesFollowTheProjectsShape) {
  struct Row {
    Shape shape;
    const char* name;
    bool p, m, o, l, d;
  };
  const Row rows[] = {
      {Shape::None, "kein Projekt", false, false, false, false, false},
      {Shape::NoControlModule, "ohne Steuermodul", true, false, false, false, false},
      {Shape::ControlModuleOnly, "nur Steuermodul", true, true, false, false, false},
      {Shape::InputsOnly, "Eingänge ohne Ausgänge", true, true, true, false, false},
      {Shape::InputsAndOutputs, "Eingänge und Ausgänge", true, true, true, true, false},
      {Shape::WithDisplay, "mit Display", true, true, true, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Open(r.shape);
    ASSERT_EQ(GProjekt != nullptr, r.p);
    const std::map<const char*, bool> expected = {
        {"Neu1", !r.p},          {"ffnen1", !r.p},       {"Speichern1", r.p},   {"Speichernunter1", r.p},
        {"Schlieen1", r.p},      {"Steuermodule1", r.p}, {"Erstellen", r.p},    {"Transfer", r.p},
        {"Projektdaten1", r.p},  {"Module1", r.m},       {"Merker1", r.m},      {"Uhren1", r.m},
        {"Uhren2", r.m},         {"Uhren3", r.m},        {"Texte1", r.m},       {"Gruppen1", r.o},
        {"POR1", r.o},           {"MnuCreateRT", r.o},   {"Basis", r.l},        {"Funktion", r.l},
        {"BtnDisplayProg", r.d},
    };
    for (const auto& [item, on] : expected) EXPECT_EQ(Enabled(item), on) << item;
    if (r.p) {
      EXPECT_EQ(ProgrammingItems(), (std::vector<bool>{r.l, r.l, r.d, r.o}));
    }
  }
}

// A command that is not allowed yet (F off) keeps the F items disabled; the items that need only
// the project, and the side bar's programming items, do not depend on it.
TEST_F(MenuStateTest, WithoutFTheCommandsWaitButTheProjectItemsAndTheSideBarDoNot) {
  Open(Shape::WithDisplay);
  form->UpdateMenuState(false);
  for (const char* item : {"Speichern1", "Speichernunter1", "Schlieen1", "Steuermodule1", "Erstellen", "Transfer",
                           "Module1", "Merker1", "Gruppen1", "POR1", "MnuCreateRT", "Basis", "Funktion"})
    EXPECT_FALSE(Enabled(item)) << item;
  EXPECT_TRUE(Enabled("Projektdaten1"));
  EXPECT_TRUE(Enabled("BtnDisplayProg"));
  EXPECT_EQ(ProgrammingItems(), (std::vector<bool>{true, true, true, true}));
  form->UpdateMenuState(true);
  EXPECT_TRUE(Enabled("Basis"));
}

// "Supportanfrage senden..." is there only while a mail server is set; a blank one hides it.
TEST_F(MenuStateTest, ABlankMailServerHidesTheSupportRequest) {
  std::string& server = GOptionFile->Optionen().Internet->First().MailServer;
  const std::string before = server;
  for (const std::string& s : {std::string("mail.example.org"), std::string("   "), std::string()}) {
    server = s;
    form->UpdateMenuState(true);
    const bool set = s == "mail.example.org";
    EXPECT_EQ(Enabled("btnHelpRequest"), set) << '"' << s << '"';
    EXPECT_EQ(form->Item("btnHelpRequest")->Visible(), set ? ivAlways : ivNever) << '"' << s << '"';
  }
  server = before;
}

// A click on the side-bar entry of the page already shown does nothing, and neither does the
// toolbar's "Übertragen": the transfer page is not refreshed, so the control module the user chose
// on it stays chosen.
TEST_F(MenuStateTest, TheEntryOfThePageShownDoesNotRefreshIt) {
  Open(Shape::InputsAndOutputs);
  TzbSideBarItem* transfer = nullptr;
  for (int g = 0; g < form->SB->Groups().Count(); ++g) {
    TzbSideBarItems& items = form->SB->Groups().GetItem(g)->Items();
    for (int i = 0; i < items.Count(); ++i)
      if (items.GetItem(i)->CustomData == "FrTransfer") transfer = items.GetItem(i);
  }
  ASSERT_NE(transfer, nullptr);
  form->SBItemClick(*transfer);
  ASSERT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrTransfer"));
  auto* page = dynamic_cast<TFrTransfer*>(form->FM->GetFrame(QStringLiteral("FrTransfer")));
  ASSERT_NE(page, nullptr);
  ASSERT_GE(page->TC->count(), 2);  // the two control modules (and "Alles übertragen")
  page->TC->setCurrentIndex(1);
  shown.clear();
  form->SBItemClick(*transfer);
  EXPECT_EQ(page->TC->currentIndex(), 1);
  form->FrameCommand(33);  // the toolbar's "Übertragen"
  EXPECT_EQ(page->TC->currentIndex(), 1);
  EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrTransfer"));
  EXPECT_TRUE(shown.empty());
}

// The five toolbars share the row below the menu bar, each starting where the one before it ends.
TEST_F(MenuStateTest, TheToolbarsStandOneBehindTheOther) {
  ASSERT_EQ(form->Toolbars.size(), 5u);
  int end = 0;
  for (TzbBar* bar : form->Toolbars) {
    SCOPED_TRACE(bar->Caption());
    auto* w = dynamic_cast<TzbBarControl*>(bar->GetBarControl());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(bar->Row(), 1);
    EXPECT_EQ(w->LayoutLeft, end);
    end = w->LayoutLeft + w->LayoutWidth;
  }
}

}  // namespace
}  // namespace zyn::test
