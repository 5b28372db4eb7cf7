// An installer looking round the pages at the programme's default window size: the template
// page's sheet tabs can all be reached, a dimmer curve is added, renamed by F2 and saved, and a
// display with a long name stays readable in the narrow display list.

#include "display/ui/FrameDispBearb.h"
#include "frames/FrEditKennlinie.h"
#include "frames/KennlinienEditor.h"
#include "logic/TemplatePage.h"
#include "tests/journeys/Journey.h"
#include "tests/support/Files.h"
#include "tests/support/TestHome.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>

namespace zyn::test {
namespace {

class Layout : public TJourney {
 protected:
  // The committed two-house project (tests/journeys/fixtures), copied into the home.
  static std::string FixtureCopy(const std::string& name) {
    const std::string file = TestHome() + name;
    std::filesystem::copy_file(std::string(ZYN_SOURCE_DIR) + "/tests/journeys/fixtures/" + name, file,
                               std::filesystem::copy_options::overwrite_existing);
    return file;
  }
  // Every tab of the bar is inside it, or the bar offers its scroll arrows.
  static bool EveryTabReachable(QTabBar* bar) {
    const QRect last = bar->tabRect(bar->count() - 1);
    if (last.right() < bar->width() && bar->tabRect(0).left() >= 0) return true;
    for (QToolButton* arrow : bar->findChildren<QToolButton*>())
      if (arrow->isVisible()) return true;
    return false;
  }
};

TEST_F(Layout, SheetTabsCurvesAndLongNamesAtTheDefaultWindowSize) {
  StartGlobals();
  StartProgram(FixtureCopy("Zweihaus.zpf"));
  ASSERT_TRUE(WaitForPage("FrStmBearb"));

  // The template page: each of the nine sheets can be reached.
  SideBarClick("FrBasis");
  ASSERT_TRUE(WaitForPage("FrBasis"));
  auto* basis = Find<TFrBasis>(QStringLiteral("FrBasis"));
  ASSERT_NE(basis, nullptr);
  ASSERT_TRUE(WaitFor([&] { return basis->FPage->isVisible(); }));
  Screenshot("Layout-FrBasis");
  EXPECT_TRUE(EveryTabReachable(basis->FPage->tabBar()))
      << "the sheet tabs end at " << basis->FPage->tabBar()->tabRect(basis->FPage->count() - 1).right()
      << " in a bar " << basis->FPage->tabBar()->width() << " wide, without scroll arrows";

  // A new dimmer curve renamed by F2; its chart is titled with the new name.
  MenuCommand({"Bearbeiten1", "edKennlinie"});
  ASSERT_TRUE(WaitForPage("FrEditKennlinie"));
  auto* curves = Find<TFrEditKennlinie>(QStringLiteral("FrEditKennlinie"));
  ASSERT_NE(curves, nullptr);
  const int before = curves->KTV->topLevelItemCount();
  Click(curves->BtnAdd);
  ASSERT_TRUE(WaitFor([&] { return curves->KTV->topLevelItemCount() == before + 1; }));
  QTreeWidgetItem* added = curves->KTV->topLevelItem(before);
  Click(curves->KTV->viewport(), curves->KTV->visualItemRect(added).center());
  ASSERT_TRUE(WaitFor([&] { return curves->KTV->currentItem() == added && curves->KTV->hasFocus(); }));
  Key(QStringLiteral("F2"));
  QLineEdit* editor = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (editor = curves->KTV->findChild<QLineEdit*>()) && editor->isVisible(); }))
      << "F2 opens no editor on the curve's name";
  Keys({QStringLiteral("ctrl+a")});
  Type(QStringLiteral("Flur Wandleuchte"));
  Key(QStringLiteral("Return"));
  EXPECT_TRUE(WaitFor([&] { return added->text(0) == QStringLiteral("Flur Wandleuchte"); }));
  EXPECT_TRUE(WaitFor([&] { return curves->KE->Margins.Caption() == QStringLiteral("Flur Wandleuchte"); }))
      << "the chart is titled " << curves->KE->Margins.Caption().toStdString();
  Screenshot("Layout-FrEditKennlinie");
  Click(curves->BtnOK);
  const std::string saved = DataFolder() + "system/Kennlinien.xml";
  EXPECT_TRUE(WaitFor([&] { return ReadWholeFile(saved).find("Flur Wandleuchte") != std::string::npos; }))
      << saved << " does not name the renamed curve";

  // The display list: a long name scrolls sideways instead of being cut.
  SideBarClick("FrDispBearb");
  ASSERT_TRUE(WaitForPage("FrDispBearb"));
  auto* displays = Find<TFrDispBearb>(QStringLiteral("FrDispBearb"));
  ASSERT_NE(displays, nullptr);
  if (displays->Tree->topLevelItemCount() == 0) {
    Click(displays->BAdd);
    ASSERT_TRUE(WaitFor([&] { return displays->Tree->topLevelItemCount() == 1; }));
  }
  Click(displays->EName);
  Keys({QStringLiteral("ctrl+a")});
  Type(QString::fromUtf8("Display im Treppenhaus des Nebengebäudes neben der Garage"));
  QTreeWidgetItem* node = displays->Tree->currentItem();
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(WaitFor([&] { return node->text(0).endsWith(QStringLiteral("Garage")); }));
  Screenshot("Layout-FrDispBearb");
  const int needed = displays->Tree->fontMetrics().horizontalAdvance(node->text(0));
  if (needed > displays->Tree->viewport()->width()) {
    EXPECT_TRUE(WaitFor([&] { return displays->Tree->horizontalScrollBar()->maximum() > 0; }))
        << "the list cuts the name instead of scrolling";
  }
  EXPECT_GE(displays->Tree->visualItemRect(node).width(), needed);
  Answer(QStringLiteral("Displaydaten wurden geändert"), QStringLiteral("Nein"));
  Click(displays->BCancel);
  ASSERT_TRUE(WaitForDialogsHandled());
  EndProgram();
}

}  // namespace
}  // namespace zyn::test
