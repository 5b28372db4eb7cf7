#include "tests/support/AppFixture.h"
#include "widgets/common/TabRows.h"

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace zyn {
namespace {

class TabRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureApp();
    host = std::make_unique<QWidget>();
    layout = new QVBoxLayout(host.get());
    tabs = new QTabWidget(host.get());
    for (const char* caption : {"Vorlagen", "Eigene Vorlagen", "Eingänge", "Ausgänge", "Rückmeldungen", "Uhren",
                                "Merker", "Gruppen", "Funktionen"})
      tabs->addTab(new QLabel(QString::fromUtf8(caption)), QString::fromUtf8(caption));
    layout->addWidget(tabs, 1);
    host->resize(240, 300);
    host->show();
    QApplication::processEvents();
  }
  std::unique_ptr<QWidget> host;
  QVBoxLayout* layout = nullptr;
  QTabWidget* tabs = nullptr;
};

// Rows where one does not hold the tabs: each tab whole, the pages below the rows, a click chooses
// its page; switched off, the tab widget's own bar again.
TEST_F(TabRowsTest, TabsThatDoNotFitGoIntoFurtherRows) {
  EXPECT_EQ(ShownTabRows(tabs), nullptr);
  SetTabRows(tabs, layout, true);
  QApplication::processEvents();
  TTabRows* rows = ShownTabRows(tabs);
  ASSERT_NE(rows, nullptr);
  EXPECT_TRUE(rows->isVisible());
  EXPECT_FALSE(tabs->tabBar()->isVisible());
  EXPECT_GT(rows->Rows(), 2);
  EXPECT_EQ(rows->height(), rows->heightForWidth(rows->width()));
  int previousBottom = 0;
  for (int i = 0; i < tabs->count(); ++i) {
    const QRect tab = rows->TabRect(i);
    EXPECT_TRUE(tab.left() >= 0 && tab.right() < rows->width()) << i;
    EXPECT_GE(tab.width(), rows->fontMetrics().horizontalAdvance(tabs->tabText(i))) << i;
    EXPECT_GE(tab.top(), i == 0 ? 0 : rows->TabRect(i - 1).top()) << i;  // row after row
    previousBottom = std::max(previousBottom, tab.bottom());
  }
  EXPECT_LT(previousBottom, rows->height());
  // The pages below the rows, with the room the hidden bar took.
  EXPECT_GE(tabs->y(), rows->y() + rows->height());
  EXPECT_LE(tabs->currentWidget()->mapTo(tabs, QPoint(0, 0)).y(), 4);
  QTest::mouseClick(rows, Qt::LeftButton, {}, rows->TabRect(7).center());
  EXPECT_EQ(tabs->currentIndex(), 7);

  SetTabRows(tabs, layout, false);
  QApplication::processEvents();
  EXPECT_EQ(ShownTabRows(tabs), nullptr);
  EXPECT_TRUE(tabs->tabBar()->isVisible());
  EXPECT_GT(tabs->currentWidget()->mapTo(tabs, QPoint(0, 0)).y(), 4);
}

// Wide enough for every tab: one row.
TEST_F(TabRowsTest, OneRowWhereAllFit) {
  host->resize(2000, 300);
  SetTabRows(tabs, layout, true);
  QApplication::processEvents();
  TTabRows* rows = ShownTabRows(tabs);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->Rows(), 1);
}

}  // namespace
}  // namespace zyn
