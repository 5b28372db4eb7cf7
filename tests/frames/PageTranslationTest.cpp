// With a language file the main window and its pages are translated when they are built: the
// pages' named components (trimmed, with or without an entry), the menus, toolbars and their
// items, the side bar's groups, items and hints, and the title shown without a page.

#include "PageFixture.h"
#include "frames/FrModulBearb.h"
#include "frames/FrStmBearb.h"
#include "model/base/Cp1252.h"
#include "platform/QtText.h"
#include "shell/FrameManager.h"
#include "tests/support/Files.h"
#include "tests/support/LanguageTable.h"
#include "widgets/bars/BarItem.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/Bars.h"
#include "widgets/bars/SideBar.h"
#include "widgets/bars/SideBarGroup.h"
#include "widgets/bars/SideBarGroups.h"
#include "widgets/bars/SideBarItem.h"
#include "widgets/bars/SideBarItems.h"
#include "widgets/common/GPanel.h"
#include "widgets/common/ZYNDipswitch.h"

#include <QGroupBox>
#include <gtest/gtest.h>

#include <optional>

namespace zyn::test {
namespace {

class PageTranslationTest : public PageTest {
 protected:
  void SetUp() override {
    table.emplace(folder.File("LANGUAGE.TXML"),
                  std::vector<std::pair<std::string, std::string>>{{"Moduldaten", "Module data"},
                                                                   {"&Komponenten", "&Components"},
                                                                   {"Dateimen\xFC", "File bar"},
                                                                   {"Projekt", "Project"},
                                                                   {"Module", "Modules"},
                                                                   {"&Speichern", "&Save"},
                                                                   {"ZORV ZYN", "ZORV ZYN (en)"},
                                                                   {"Zufallszeiten der Simulation", "Random times"},
                                                                   {"ON", "EIN"},
                                                                   {"OFF", "AUS"}});
    PageTest::SetUp();
  }
  void TearDown() override {
    PageTest::TearDown();
    table.reset();
  }
  TempFolder folder;
  std::optional<TLanguageTable> table;
};

// The DIP switches of the module and control-module pages show their "ON" and "OFF" through the
// table, as every caption of a page's components (the display list page: tests/display/ui).
TEST_F(PageTranslationTest, TheDipSwitchesCaptionsAreTranslated) {
  for (const char* page : {"FrModulBearb", "FrStmBearb"}) {
    SCOPED_TRACE(page);
    QWidget* frame = form->FM->GetFrame(QString::fromLatin1(page));
    ASSERT_NE(frame, nullptr);
    const auto* switches = frame->findChild<TZYNDipswitch*>(QStringLiteral("DS"));
    ASSERT_NE(switches, nullptr);
    EXPECT_EQ(switches->ONText(), QStringLiteral("EIN"));
    EXPECT_EQ(switches->OFFText(), QStringLiteral("AUS"));
  }
}

// A page's group boxes are built without a name, their captions framed by blanks: they are
// translated and trimmed as the named ones.
TEST_F(PageTranslationTest, APagesGroupBoxesWithoutANameAreTranslated) {
  QWidget* options = form->FM->GetFrame(QStringLiteral("FrOptionen"));
  ASSERT_NE(options, nullptr);
  QStringList titles;
  for (const QGroupBox* box : options->findChildren<QGroupBox*>())
    if (box->objectName().isEmpty()) titles << box->title();
  EXPECT_TRUE(titles.contains(QStringLiteral("Random times"))) << titles.join(QStringLiteral("|")).toStdString();
  EXPECT_TRUE(titles.contains(QStringLiteral("Standardvariablentexte")))
      << titles.join(QStringLiteral("|")).toStdString();
  for (const QString& title : titles) EXPECT_EQ(title, title.trimmed());
}

TEST_F(PageTranslationTest, PagesBarsSideBarAndTitleAreTranslatedWhenBuilt) {
  // A page's named component: trimmed and looked up; trimmed also without an entry.
  auto* modules = dynamic_cast<TFrModulBearb*>(form->FM->GetFrame(QStringLiteral("FrModulBearb")));
  ASSERT_NE(modules, nullptr);
  EXPECT_EQ(modules->Details->title(), QStringLiteral("Module data"));
  auto* stms = dynamic_cast<TFrStmBearb*>(form->FM->GetFrame(QStringLiteral("FrStmBearb")));
  ASSERT_NE(stms, nullptr);
  EXPECT_EQ(stms->Details->title(), QStringLiteral("Steuermoduldaten"));

  // Menus, items and toolbars.
  ASSERT_NE(form->Item("Bearbeiten1"), nullptr);
  EXPECT_EQ(form->Item("Bearbeiten1")->Caption(), "&Components");
  EXPECT_EQ(form->Item("Speichern1")->Caption(), "&Save");
  bool barTranslated = false;
  for (int i = 0; i < form->BM->Bars().Count(); ++i) barTranslated |= form->BM->Bars().Items(i)->Caption() == "File bar";
  EXPECT_TRUE(barTranslated);

  // The side bar's groups, items and hints.
  TzbSideGroup* project = form->SB->Groups().GetItem(0);
  EXPECT_EQ(project->Caption(), "Project");
  TzbSideGroup* components = form->SB->Groups().GetItem(1);
  bool itemTranslated = false;
  for (int i = 0; i < components->Items().Count(); ++i) {
    TzbSideBarItem* item = components->Items().GetItem(i);
    if (item->Caption() != "Modules") continue;
    itemTranslated = true;
    EXPECT_EQ(item->Hint(), "Modules");
  }
  EXPECT_TRUE(itemTranslated);

  // The title shown without a page.
  EXPECT_EQ(form->FM->DefaultTitle(), QStringLiteral("ZORV ZYN (en)"));
}

}  // namespace
}  // namespace zyn::test
