// An installer looking round the pages: at the default window size the template page's sheet tabs
// can all be reached, a dimmer curve is added, renamed by F2 and saved, and a display with a long
// name stays readable in the narrow display list; at the maximised window a clock's long name,
// the visualisation designer's left tabs, a navigation button's caption and the graphic editor's
// tools show whole, and the file dialog's columns hold a long project name, the date, every
// column's title and every entry's size and type.

#include "display/ui/FrameDispBearb.h"
#include "display/ui/Grafikeditor.h"
#include "tests/journeys/DesignerJourney.h"
#include "visu/ui/FrameVisuEntwurf.h"
#include "visu/ui/VisuButtons.h"
#include "visu/ui/VisuPageFrame.h"
#include "frames/FrEditKennlinie.h"
#include "frames/FrUhren.h"
#include "frames/KennlinienEditor.h"
#include "logic/TemplatePage.h"
#include "tests/journeys/Journey.h"
#include "tests/support/Files.h"
#include "tests/support/TestHome.h"

#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QHeaderView>
#include <QTreeView>
#include <QTreeWidget>

#include <filesystem>

namespace zyn::test {
namespace {

class Layout : public TDesignerJourney {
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

TEST_F(Layout, CutTextsAtTheMaximisedWindow) {
  StartGlobals();
  StartProgram();
  const QRect screen = Main().screen()->availableGeometry();
  const QSize frame = Main().frameGeometry().size() - Main().size();
  ASSERT_NO_FATAL_FAILURE(ResizeWindow(screen.size() - frame, QPoint(0, 0)));
  OpenFixtureProject("Zweihaus.zpf");

  // A daily clock with a long name: its list entry shows whole once the name is taken.
  ASSERT_NO_FATAL_FAILURE(
      AddNamedObject("FrTagesUhren", {"Bearbeiten1", "Uhren1"}, QString::fromUtf8("Außenbeleuchtung Garten")));
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrTagesUhren"));
  auto* clocks = Find<TFrTagesUhren>(QStringLiteral("FrTagesUhren"));
  ASSERT_NE(clocks, nullptr);
  QTreeWidgetItem* clock = NodeWith(clocks->MTV, QString::fromUtf8("Außenbeleuchtung Garten"));
  ASSERT_NE(clock, nullptr);
  const int clockText = clocks->MTV->fontMetrics().horizontalAdvance(clock->text(0));
  EXPECT_TRUE(WaitFor([&] { return clocks->MTV->visualItemRect(clock).left() + clockText <= clocks->MTV->viewport()->width(); }))
      << Screenshot("Layout-ClockList") << ": the entry needs " << clockText << " pixels in a list "
      << clocks->MTV->viewport()->width() << " wide";

  // The visualisation designer: the six tabs on the left whole, a navigation button's caption shown.
  SideBarClick("FrVisuEntwurf");
  ASSERT_TRUE(WaitForPage("FrVisuEntwurf"));
  auto* designer = Find<TFrVisuEntwurf>(QStringLiteral("FrVisuEntwurf"));
  ASSERT_NE(designer, nullptr);
  QTabBar* left = designer->LeftTabs->tabBar();
  ASSERT_TRUE(WaitFor([&] { return left->isVisible(); }));
  for (int i = 0; i < left->count(); ++i) {
    const QRect tab = left->tabRect(i);
    EXPECT_TRUE(tab.left() >= 0 && tab.right() < left->width() &&
                tab.width() >= left->fontMetrics().horizontalAdvance(left->tabText(i)))
        << Screenshot("Layout-VisuTabs") << ": the tab " << left->tabText(i).toStdString() << " lies at "
        << tab.left() << ".." << tab.right() << " in a bar " << left->width() << " wide";
  }
  TVisuDesignFrame* page = PlaceRoundLedOnANewPage(designer);
  ASSERT_NE(page, nullptr);
  TNavigationButton* navigation = PlaceNavigationButton(designer, page, QPoint(220, 190), QStringLiteral("Erdgeschoss"));
  ASSERT_NE(navigation, nullptr);
  EXPECT_EQ(navigation->Caption(), "Erdgeschoss");
  // The caption's ink on the screen: dark pixels in the middle of the button.
  const auto captionInk = [&] {
    const QImage shown = ShownOnScreen(*navigation);
    int dark = 0;
    for (int y = 4; y < shown.height() - 4; ++y)
      for (int x = 4; x < shown.width() - 4; ++x)
        if (qGray(shown.pixel(x, y)) < 100) ++dark;
    return dark;
  };
  EXPECT_TRUE(WaitFor([&] { return captionInk() > 20; }))
      << Screenshot("Layout-VisuNavigation") << ": the button shows " << captionInk() << " dark pixels";

  // The display designer's graphic editor: every tool of its tool bar in sight, none behind "»".
  ASSERT_NO_FATAL_FAILURE(OpenDesignerOnANewDisplay());
  Click(Designer()->BEditor);
  TGraphicEditor* editor = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (editor = Designer()->findChild<TGraphicEditor*>()) && editor->isVisible(); }));
  ASSERT_TRUE(WaitFor([&] { return editor->ToolButtons[0]->isVisible(); }));
  for (QToolBar* bar : editor->findChildren<QToolBar*>()) {
    for (QAction* action : bar->actions()) {
      QWidget* shown = bar->widgetForAction(action);
      EXPECT_TRUE(action->isSeparator() || (shown && shown->isVisible()))
          << Screenshot("Layout-GraphicEditor") << ": the tool " << action->text().toStdString()
          << " is only behind the overflow button of a bar " << bar->width() << " wide";
    }
  }
  editor->close();

  // The control-module export's file dialog: the name column shows a typical project's name whole.
  const QString typical = QString::fromUtf8("Einfamilienhaus Müller Hauptstraße 12.stm");
  WriteWholeFile(DataFolder() + "projects/" + typical.toStdString(), "ZYN");
  OnDialog(QStringLiteral("Steuermodul exportieren"), [&](QWidget* dialog) {
    auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(WaitFor([&] { return files->isVisible(); }));
    const int needed = files->fontMetrics().horizontalAdvance(typical) + files->iconSize().width() + 8;
    EXPECT_GE(files->header()->sectionSize(0), needed) << Screenshot("Layout-FileDialog");
    // Every column in sight, the date column last.
    QHeaderView* header = files->header();
    // The dialog grows to its columns once the folder's entries are measured.
    EXPECT_TRUE(WaitFor([&] {
      return header->sectionViewportPosition(3) + header->sectionSize(3) <= files->viewport()->width();
    })) << Screenshot("Layout-FileDialog") << ": the columns end at "
        << header->sectionViewportPosition(3) + header->sectionSize(3) << " in a list " << files->viewport()->width()
        << " wide";
    // Every column's title whole, with the sort mark beside it where it shows; the size, type and
    // date of every entry whole in its cell, once the folder is read.
    QAbstractItemModel* model = files->model();
    const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int mark = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    const int textMargin = files->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, files) + 1;
    const auto firstCut = [&]() -> std::string {
      for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) continue;
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        const bool sorted = header->isSortIndicatorShown() && header->sortIndicatorSection() == c;
        const int needed = header->fontMetrics().horizontalAdvance(title) + 2 * headerMargin + (sorted ? mark + headerMargin : 0);
        if (header->sectionSize(c) < needed) return "the title " + title.toStdString();
      }
      for (int r = 0; r < model->rowCount(files->rootIndex()); ++r)
        for (int c = 1; c < header->count(); ++c) {
          const QString cell = model->index(r, c, files->rootIndex()).data().toString();
          if (header->sectionSize(c) < files->fontMetrics().horizontalAdvance(cell) + 2 * textMargin)
            return "the entry " + cell.toStdString() + " in a column " + std::to_string(header->sectionSize(c)) + " wide";
        }
      return {};
    };
    EXPECT_TRUE(WaitFor([&] { return model->rowCount(files->rootIndex()) >= 1 && firstCut().empty(); }))
        << Screenshot("Layout-FileDialog") << ": " << firstCut() << " is cut";
    Dismiss(dialog);
  });
  SideBarClick("FrStmBearb");
  ASSERT_TRUE(WaitForPage("FrStmBearb"));
  auto* controlModules = Find<QTreeWidget>(QStringLiteral("STV"));
  ASSERT_NE(controlModules, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickTreeItem(controlModules, controlModules->topLevelItem(0)));
  auto* exportButton = Find<QToolButton>(QStringLiteral("BtnExport"));
  ASSERT_TRUE(WaitFor([&] { return exportButton->isEnabled(); }));
  Click(exportButton);
  ASSERT_TRUE(WaitForDialogsHandled());
  EndProgram(QStringLiteral("Nein"));
}

}  // namespace
}  // namespace zyn::test
