// "Basisprogrammierung" in the main window: its side-bar check box folds the side bar at once and
// is kept; "Aufklappen" opens the whole branch; the hint panel shows a template's help beside the
// information picture; the flag-list node is bold and not blue.

#include "PageFixture.h"
#include "logic/TemplatePage.h"
#include "model/base/ZYNOptionen.h"
#include "widgets/common/FoldPanel.h"
#include "widgets/common/FthHint.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace zyn::test {
namespace {

class TemplatePageWindow : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    SetFrameOption("FrBasis", 0, false);
    SetBoolOption(boDirectRename, false);  // no rename dialog after a drop
    page = new TFrBasis;
    ASSERT_GE(form->FM->AddFrame(page, QStringLiteral("Basisprogrammierung"), faClient), 0);
    form->ExpandSideBar();
    ShowFrame("FrBasis");
    ASSERT_GT(page->TC->count(), 0);
  }
  QTreeWidgetItem* Node(QTreeWidget* tree, const QString& text) const {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->text(0) == text) return *it;
    return nullptr;
  }
  TFrBasis* page = nullptr;
};

TEST_F(TemplatePageWindow, TheSideBarBoxFoldsTheSideBarAtOnceAndIsKept) {
  ASSERT_FALSE(page->FStyle->isChecked());
  page->FStyle->click();
  EXPECT_EQ(form->FP->FoldStatus(), fsCollapsed);
  EXPECT_TRUE(GetFrameOption("FrBasis", 0));
  page->FStyle->click();
  EXPECT_EQ(form->FP->FoldStatus(), fsExpanded);
  EXPECT_FALSE(GetFrameOption("FrBasis", 0));

  // Stored ticked: coming back to the page ticks the box and folds the side bar.
  page->FStyle->click();
  ShowFrame("FrStmBearb");
  form->ExpandSideBar();
  page->FStyle->setChecked(false);
  ShowFrame("FrBasis");
  EXPECT_TRUE(page->FStyle->isChecked());
  EXPECT_EQ(form->FP->FoldStatus(), fsCollapsed);
}

// With a large desktop font the side-bar box still shows its whole caption on a page as narrow as
// at the smallest window: the left part starts wide enough for it.
TEST_F(TemplatePageWindow, TheSideBarBoxIsWholeWithALargeFont) {
  const QFont before = QApplication::font();
  QFont large = before;
  large.setPointSizeF(before.pointSizeF() * 1.6);
  QApplication::setFont(large);
  {
    QWidget window;  // placed as the main window places a page at 640 x 480
    window.resize(470, 360);
    TFrBasis wide(&window);
    wide.setGeometry(0, 0, 470, 360);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    ASSERT_GT(wide.FStyle->sizeHint().width(), 260);
    EXPECT_GE(wide.FStyle->width(), wide.FStyle->sizeHint().width());
    EXPECT_GE(wide.FStyle->visibleRegion().boundingRect().width(), wide.FStyle->sizeHint().width());
  }
  QApplication::setFont(before);
}

// A level holding "Treppenhauslicht": the level, the tool, its slots and the parameter value below
// a slot are four generations; "Aufklappen" on the level opens all of them.
TEST_F(TemplatePageWindow, AufklappenOpensTheNodeWithAllItsDescendants) {
  page->OnAskLevelName = [](std::string& name) {
    name = "Erdgeschoss";
    return true;
  };
  page->SpeedButton2Click();
  QTreeWidgetItem* level = Node(page->PTV, QStringLiteral("Erdgeschoss"));
  ASSERT_NE(level, nullptr);
  QTreeWidgetItem* templ = Node(page->VTV, QStringLiteral("Treppenhauslicht"));
  ASSERT_NE(templ, nullptr);
  ASSERT_TRUE(page->PTVDragOver(page->VTV, templ, level));
  page->PTVDragDrop(page->VTV, templ, level);
  ASSERT_EQ(level->childCount(), 1);
  QTreeWidgetItem* tool = level->child(0);
  bool value = false;
  for (int i = 0; i < tool->childCount(); ++i) value = value || tool->child(i)->childCount() > 0;
  ASSERT_TRUE(value) << "no slot with a parameter value below it";

  page->PTV->collapseAll();
  page->PTV->setCurrentItem(level);
  // The menu's "Aufklappen" chosen once the menu is up.
  std::function<void()> choose = [&choose] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) {
      QTimer::singleShot(10, choose);
      return;
    }
    for (QAction* a : menu->actions())
      if (a->text() == QStringLiteral("Aufklappen")) a->trigger();
    menu->close();
  };
  QTimer::singleShot(0, choose);
  emit page->PTV->customContextMenuRequested(page->PTV->visualItemRect(level).center());
  std::function<int(QTreeWidgetItem*)> closed = [&](QTreeWidgetItem* node) {
    int n = node->childCount() > 0 && !node->isExpanded() ? 1 : 0;
    for (int i = 0; i < node->childCount(); ++i) n += closed(node->child(i));
    return n;
  };
  EXPECT_EQ(closed(level), 0) << "a descendant stayed closed";
}

TEST_F(TemplatePageWindow, TheHintShowsTheTemplatesHelpWithTheInformationPicture) {
  QTreeWidgetItem* templ = Node(page->VTV, QStringLiteral("Taster schaltet Licht"));
  ASSERT_NE(templ, nullptr);
  page->VTV->setCurrentItem(templ);
  EXPECT_FALSE(page->HintPanel->Caption().isEmpty());
  EXPECT_EQ(page->HintPanel->Options().PanelImage(), piInformation);
  page->VTV->setCurrentItem(templ->parent());  // a category: no tool
  EXPECT_TRUE(page->HintPanel->Caption().isEmpty());
  EXPECT_EQ(page->HintPanel->Options().PanelImage(), piCustom);
}

TEST_F(TemplatePageWindow, TheFlagListNodeIsBoldAndNotBlue) {
  QTreeWidgetItem* flags = page->MTV->topLevelItemCount() > 0 ? page->MTV->topLevelItem(0) : nullptr;
  ASSERT_NE(flags, nullptr);
  EXPECT_GT(flags->childCount(), 0);
  EXPECT_TRUE(flags->font(0).bold());
  EXPECT_NE(flags->foreground(0).color(), QColor(Qt::blue));
}

}  // namespace
}  // namespace zyn::test
