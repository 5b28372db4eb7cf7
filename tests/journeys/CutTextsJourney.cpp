// Texts an installer found cut or squeezed, looked at through the real window at the programme's
// start size: the side bar's captions, the display-text preview's lower line, the link details, the
// bus dialogs' buttons at their bottom, a placed navigation button's caption.

#include "frames/FrTexte.h"
#include "widgets/common/Mkedit.h"
#include "logic/FrFunktion.h"
#include "logic/FrmVerbDetail.h"
#include "logic/LinkListView.h"
#include "logic/TemplatePage.h"
#include "shell/FormMain.h"
#include "tests/journeys/Journey.h"
#include "visu/ui/FrameVisuEntwurf.h"
#include "visu/ui/VisuButtons.h"
#include "visu/ui/VisuComponent.h"
#include "visu/ui/VisuPageFrame.h"
#include "widgets/bars/SideBar.h"
#include "widgets/bars/SideBarGroup.h"
#include "widgets/bars/SideBarItem.h"
#include "widgets/bars/SideBarItems.h"
#include "widgets/bars/SideBarViewInfo.h"
#include "widgets/common/STMDisplay.h"
#include "widgets/common/TabRows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zyn::test {
namespace {

class CutTexts : public TJourney {
 protected:
  // The widget as it is drawn, kept beside the screenshots for a look.
  static void Keep(QWidget* widget, const std::string& name) {
    widget->grab().save(QString::fromStdString(std::string(ZYN_BINARY_DIR) + "/journeys/" + name + ".png"));
  }
  // On the link page every link's details: the controls fill the dialog as its layout places them,
  // without an empty band below them or between their rows.
  void LookAtEveryLinksDetails(const std::string& name) {
    SideBarClick("FrFunktion");
    ASSERT_TRUE(WaitForPage("FrFunktion"));
    auto* links = Find<TFrFunktion>(QStringLiteral("FrFunktion"));
    ASSERT_NE(links, nullptr);
    if (!links->BtnSumme->isChecked()) Click(links->BtnSumme);
    ASSERT_TRUE(WaitFor([&] { return links->LVerbindungen->count() > 0; }));
    for (int row = 0; row < links->LVerbindungen->count(); ++row) {
      SCOPED_TRACE(row);
      OnDialog(QStringLiteral("Verbindungsdetails"), [&](QWidget* dialog) {
        ASSERT_TRUE(WaitFor([&] { return dialog->isVisible(); }));
        const std::string shot = "CutTexts-LinkDetails-" + name + std::to_string(row);
        Keep(dialog, shot);
        auto* details = qobject_cast<TFrmVerbDetail*>(dialog);
        ASSERT_NE(details, nullptr);
        QWidget* page = details->Notebook1->currentWidget();
        EXPECT_LE(EmptyBelow(dialog), 12) << Screenshot(shot);
        EXPECT_LE(WidestGap(page), 2 * page->layout()->spacing() + 8) << Screenshot(shot);
        ClickButton(dialog, QStringLiteral("Schließen"));
      });
      const QRect entry = links->LVerbindungen->visualItemRect(links->LVerbindungen->item(row));
      DoubleClick(links->LVerbindungen->viewport()->mapToGlobal(entry.center()));
      ASSERT_TRUE(WaitForDialogsHandled());
    }
  }
  // The largest empty band between two rows of the page's visible children.
  static int WidestGap(QWidget* page) {
    std::vector<std::pair<int, int>> spans;
    for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isVisible()) spans.emplace_back(w->y(), w->y() + w->height());
    std::sort(spans.begin(), spans.end());
    int gap = 0, bottom = spans.empty() ? 0 : spans.front().second;
    for (const auto& [top, end] : spans) {
      gap = std::max(gap, top - bottom);
      bottom = std::max(bottom, end);
    }
    return gap;
  }
  // How far the lowest visible control of the window (a widget without a layout of its own) ends
  // above the window's bottom edge, the layout's own bottom margin subtracted.
  static int EmptyBelow(QWidget* window) {
    int bottom = 0;
    for (QWidget* w : window->findChildren<QWidget*>())
      if (w->isVisible() && !w->isWindow() && !w->layout()) bottom = std::max(bottom, w->mapTo(window, QPoint(0, w->height())).y());
    const int margin = window->layout() ? window->layout()->contentsMargins().bottom() : 0;
    return window->height() - margin - bottom;
  }
};

TEST_F(CutTexts, AtTheStartSizeNoCaptionPreviewOrDialogIsCut) {
  StartProgram();
  OpenFixtureProject("Servicehaus.zpf");
  ASSERT_FALSE(HasFailure()) << "the project did not open";
  Keep(&Main(), "CutTexts-Main");

  // The side bar: every caption of every group lies whole between the bar's edges.
  TzbSideBar& bar = *Main().SB;
  for (const char* key : {"FrStmBearb", "FrVisuProjekt", "FrFunktion", "FrTransfer"}) {
    SCOPED_TRACE(key);
    SideBarClick(key);
    ASSERT_TRUE(WaitForPage(key));
    TzbSideBarItem* item = SideBarItemOf(key);
    ASSERT_NE(item, nullptr);
    TzbSideGroup& group = item->Group();
    Keep(&bar, std::string("CutTexts-SideBar-") + key);
    for (int i = 0; i < group.Items().Count(); ++i) {
      const TzbSideItemViewInfo* info = bar.ViewInfo().FindItem(group.Items()[i]);
      if (!info) continue;
      const TRect caption = info->CaptionRect;
      EXPECT_TRUE(caption.Left >= 0 && caption.Right <= bar.width())
          << "\"" << group.Items()[i]->Caption() << "\" lies at " << caption.Left << ".." << caption.Right
          << " in a bar " << bar.width() << " wide";
    }
  }

  // The display-text preview: the lower line below the upper one's cell and whole above the edge.
  ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrTexte", {"Bearbeiten1", "Texte1"}, QStringLiteral("Gruss")));
  auto* texts = Find<TFrTexte>(QStringLiteral("FrTexte"));
  ASSERT_NE(texts, nullptr);
  ScrollIntoSight(texts->EZ2, QPoint(4, 4));
  Click(texts->EZ2);
  Type(QStringLiteral("gjpqy Tag"));
  ASSERT_TRUE(WaitFor([&] { return texts->SD->Zeile2().contains(QStringLiteral("gjpqy")); }));
  Keep(texts->SD, "CutTexts-Preview");
  {
    const QFontMetrics metrics(texts->SD->font());
    EXPECT_GE(texts->SD->LineTop(2), texts->SD->LineTop(1) + metrics.height()) << "the lines overlap";
    EXPECT_LE(texts->SD->LineTop(2) + metrics.height(), texts->SD->height() - texts->SD->BorderWidth())
        << "the lower line starts at " << texts->SD->LineTop(2) << ", is " << metrics.height()
        << " pixels high, in a preview " << texts->SD->height() << " high";
  }
  ApplyPage("FrTexte");

  // The link details of the direct link: its controls fill the dialog.
  ASSERT_NO_FATAL_FAILURE(LookAtEveryLinksDetails("Direkt"));

  // The bus's erase dialogs: their buttons close the dialog at the bottom.
  const struct {
    const char* title;
    const char* command;
    const char* shot;
  } eraseDialogs[] = {{"Speicher eines Steuermodul", "Loeschen", "CutTexts-Erase"},
                      {"Displayspeicher", "DelDispFlash", "CutTexts-EraseDisplay"}};
  for (const auto& erase : eraseDialogs) {
    OnDialog(QString::fromUtf8(erase.title), [&](QWidget* dialog) {
      ASSERT_TRUE(WaitFor([&] { return dialog->isVisible(); }));
      Keep(dialog, erase.shot);
      EXPECT_LE(EmptyBelow(dialog), 4) << Screenshot(erase.shot);
      ClickButton(dialog, QStringLiteral("Schließen"));
    });
    MenuCommand({"Steuermodul1", erase.command});
    ASSERT_TRUE(WaitForDialogsHandled());
  }

  // A navigation button placed on a visualisation page with a long caption shows it whole.
  TFrVisuEntwurf* designer = OpenVisuDesigner();
  ASSERT_NE(designer, nullptr);
  TVisuDesignFrame* page = PlaceRoundLedOnANewPage(designer);
  ASSERT_NE(page, nullptr);
  const QString caption = QString::fromUtf8("Obergeschoss Kinderzimmer");
  TNavigationButton* navigation = PlaceNavigationButton(designer, page, QPoint(20, 150), caption);
  ASSERT_NE(navigation, nullptr);
  Keep(navigation, "CutTexts-Navigation");
  EXPECT_GE(navigation->width(), QFontMetrics(VisuQFont(navigation->Font)).horizontalAdvance(caption) + 8)
      << Screenshot("CutTexts-Navigation");
  EndProgram(QStringLiteral("Nein"));
}

// The details of logical links, one with an ELSE output and one without.
TEST_F(CutTexts, TheLinkDetailsOfLogicalLinksFitTheirControls) {
  StartProgram();
  OpenFixtureProject("Bedingungshaus.zpf");
  ASSERT_FALSE(HasFailure()) << "the project did not open";
  ASSERT_NO_FATAL_FAILURE(LookAtEveryLinksDetails("Logisch"));
  EndProgram();
}

// "Mehrzeilig" on the template page's sheet tabs at the start size: the nine sheets do not fit the
// page's left part in one row, so they take more rows, each tab whole; switched off, one row again.
TEST_F(CutTexts, MultiLineSheetTabsGoIntoRows) {
  StartProgram();
  OpenFixtureProject("Zweihaus.zpf");
  ASSERT_FALSE(HasFailure()) << "the project did not open";
  SideBarClick("FrBasis");
  ASSERT_TRUE(WaitForPage("FrBasis"));
  auto* basis = Find<TFrBasis>(QStringLiteral("FrBasis"));
  ASSERT_NE(basis, nullptr);
  QTabBar* bar = basis->FPage->tabBar();
  ASSERT_TRUE(WaitFor([&] { return bar->isVisible(); }));
  OnMenu(QStringLiteral("Mehrzeilig"));
  RightClick(bar, bar->tabRect(bar->currentIndex()).center());
  ASSERT_TRUE(WaitForDialogsHandled());
  // Every sheet's caption whole in sight: in the rows that replace the bar.
  TTabRows* rows = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (rows = ShownTabRows(basis->FPage)) != nullptr && rows->isVisible(); }))
      << Screenshot("CutTexts-SheetRows") << ": the tabs stay in one row of a bar " << bar->width() << " wide";
  Keep(rows->parentWidget(), "CutTexts-SheetRows");
  EXPECT_FALSE(bar->isVisible());
  EXPECT_GT(rows->Rows(), 1);
  QWidget* left = basis->FPage->parentWidget();
  for (int i = 0; i < basis->FPage->count(); ++i) {
    const QRect tab = rows->TabRect(i);
    const QRect inLeft(rows->mapTo(left, tab.topLeft()), tab.size());
    EXPECT_TRUE(tab.left() >= 0 && tab.right() < rows->width() && left->rect().contains(inLeft) &&
                tab.width() >= rows->fontMetrics().horizontalAdvance(basis->FPage->tabText(i)))
        << basis->FPage->tabText(i).toStdString() << " lies at " << tab.left() << ".." << tab.right()
        << " in rows " << rows->width() << " wide";
  }
  // The pages below the rows, the rows' tab chooses its page.
  EXPECT_GE(basis->FPage->mapTo(left, QPoint(0, 0)).y(), rows->mapTo(left, QPoint(0, rows->height())).y());
  const int last = basis->FPage->count() - 1;
  Click(rows, rows->TabRect(last).center());
  EXPECT_TRUE(WaitFor([&] { return basis->FPage->currentIndex() == last; }));
  // Switched off through the rows' own menu: one row with its scroll arrows again.
  OnMenu(QStringLiteral("Mehrzeilig"));
  RightClick(rows, rows->TabRect(0).center());
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(WaitFor([&] { return bar->isVisible() && ShownTabRows(basis->FPage) == nullptr; }));

  // The visualisation designer's tabs on the left: "Mehrzeilig" from their menu gives rows there too.
  TFrVisuEntwurf* designer = OpenVisuDesigner();
  ASSERT_NE(designer, nullptr);
  QTabBar* leftBar = designer->LeftTabs->tabBar();
  ASSERT_TRUE(WaitFor([&] { return leftBar->isVisible(); }));
  OnMenu(QStringLiteral("Mehrzeilig"));
  RightClick(leftBar, leftBar->tabRect(0).center());
  ASSERT_TRUE(WaitForDialogsHandled());
  TTabRows* leftRows = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (leftRows = ShownTabRows(designer->LeftTabs)) != nullptr && leftRows->isVisible(); }))
      << Screenshot("CutTexts-VisuRows");
  for (int i = 0; i < designer->LeftTabs->count(); ++i)
    EXPECT_TRUE(leftRows->rect().contains(leftRows->TabRect(i))) << designer->LeftTabs->tabText(i).toStdString();
  // Off again through the rows' menu.
  OnMenu(QStringLiteral("Mehrzeilig"));
  RightClick(leftRows, leftRows->TabRect(0).center());
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(WaitFor([&] { return leftBar->isVisible() && ShownTabRows(designer->LeftTabs) == nullptr; }));
  EndProgram();
}

}  // namespace
}  // namespace zyn::test
