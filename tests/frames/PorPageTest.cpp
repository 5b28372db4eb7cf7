// The power-on state page: states go straight into the project's outputs.

#include "PageFixture.h"
#include "frames/FrPOR.h"
#include "project/Global.h"
#include "tests/compiler/CompilerFixture.h"

#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

namespace zyn::test {
namespace {

TEST_F(PageTest, PowerOnStatesAreSetForTheSelectedOutputsAtOnce) {
  TProjectBuilder b;
  TSteuermodul& s0 = *GProjekt->Steuermodule.GetSteuermodul(0);
  b.AddModul(s0, 0, 2, "PIR", 3, 0, 0, {0}, {}, {}, "INPUT PIR");
  TModul& out = *s0.Module.FindModul("OUT", 5);
  out.Ausgaenge().GetItem(0)->SetDisplayName("Licht Flur");
  auto* page = ShowPage<TFrPOR>("FrPOR");
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->MTV->topLevelItemCount(), 2);  // not the motion detector
  EXPECT_EQ(page->MTV->topLevelItem(1)->text(0), QStringLiteral("OUT.05-Relais Keller"));
  page->MTV->setCurrentItem(page->MTV->topLevelItem(1));
  ASSERT_EQ(page->PAView->topLevelItemCount(), 2);
  EXPECT_EQ(page->PAView->topLevelItem(0)->text(0), QStringLiteral("STM.00.OUT.05.01-Licht Flur"));
  EXPECT_EQ(page->PAView->topLevelItem(0)->text(1), QStringLiteral("Aus"));
  Screenshot(page, "FrPOR");
  GProjekt->Modified = false;
  page->PAView->topLevelItem(0)->setSelected(true);
  page->PAView->topLevelItem(1)->setSelected(true);
  page->SetState(2);
  EXPECT_TRUE(GProjekt->Modified);
  EXPECT_EQ(page->PAView->topLevelItem(1)->text(1), QStringLiteral("Ein"));
  page->PAView->topLevelItem(0)->setSelected(false);
  page->AdvanceState();  // Ein -> Aus
  EXPECT_EQ(page->PAView->topLevelItem(1)->text(1), QStringLiteral("Aus"));
  // An output reserved by a tool keeps its reservation.
  out.Ausgaenge().GetItem(1)->SetReserviert(true);
  page->SetState(1);
  EXPECT_EQ(out.Ausgaenge().GetItem(1)->PORStatus, porReserved);
  EXPECT_EQ(page->AskApplyChanges(), 6);
  auto saved = SaveAndReload();
  TModul* o = saved->Steuermodule.GetSteuermodul(0)->Module.FindModul("OUT", 5);
  EXPECT_EQ(o->Ausgaenge().GetItem(0)->PORStatus, porON);
}

// The output list draws grid lines between its cells and selects whole rows.
TEST_F(PageTest, PowerOnListDrawsGridLines) {
  auto* page = ShowPage<TFrPOR>("FrPOR");
  ASSERT_NE(page, nullptr);
  page->MTV->setCurrentItem(page->MTV->topLevelItem(1));
  ASSERT_EQ(page->PAView->topLevelItemCount(), 2);
  QTreeWidget* list = page->PAView;
  list->resize(400, 200);
  ASSERT_TRUE(QTest::qWaitFor([list] { return list->viewport()->width() > 100; }));
  const QColor line = list->palette().color(QPalette::Midlight);
  ASSERT_NE(line.name(), list->palette().color(QPalette::Base).name());  // a line that can be told from the ground
  const QImage picture = list->viewport()->grab().toImage();
  const QRect first = list->visualItemRect(list->topLevelItem(0));
  const int x = list->columnWidth(0) / 2;
  // Below the first row, across the channel column, and at the channel column's right edge.
  EXPECT_EQ(picture.pixelColor(x, first.bottom()).name(), line.name());
  EXPECT_EQ(picture.pixelColor(list->columnWidth(0) - 1, first.center().y()).name(), line.name());
  EXPECT_NE(picture.pixelColor(x, first.bottom() - 2).name(), line.name());
  EXPECT_TRUE(list->allColumnsShowFocus());
  EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
}

// The channel column follows the list's width and leaves 50 pixels to the state, or as much as
// the caption "Status" and the widest state ("Memory") need in the font in use; the two columns
// end at the list's edge, with no scroll bar.
TEST_F(PageTest, PowerOnChannelColumnFollowsTheListWidth) {
  auto* page = ShowPage<TFrPOR>("FrPOR");
  ASSERT_NE(page, nullptr);
  for (const int width : {400, 650, 300}) {
    page->PAView->setMinimumWidth(width);
    page->PAView->setMaximumWidth(width);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->PAView->width() == width; })) << page->PAView->width();
    QTreeWidget* list = page->PAView;
    const int memory = list->fontMetrics().horizontalAdvance(QStringLiteral("Memory"));
    const int status = std::max({50, list->header()->sectionSizeHint(1), memory});
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return list->columnWidth(0) + list->columnWidth(1) == list->viewport()->width() &&
             list->columnWidth(1) >= status && list->columnWidth(1) <= status + 24;
    })) << width
        << ": " << list->columnWidth(0) << " and " << list->columnWidth(1) << " of " << list->viewport()->width();
    EXPECT_EQ(list->header()->length(), list->viewport()->width()) << width;
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << width;
  }
}

}  // namespace
}  // namespace zyn::test
