#include "tests/support/AppFixture.h"
#include "widgets/common/ExtListView.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QToolTip>
#include <QHelpEvent>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <set>

namespace zyn {
namespace {

QStringList Captions(const TCustomEnhListView& view, int column = 0) {
  QStringList out;
  for (int i = 0; i < view.ItemCount(); ++i) out << TCustomEnhListView::CellText(view.Item(i), column);
  return out;
}

TEST(SmartSort, TableOfComparisons) {
  const QLocale de(QLocale::German);
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"9", "10", -1},
      {"100", "10", 1},
      {"01.02.2003", "15.01.2003", 1},
      {"2.000", "1.500,5", -1},  // 2.000 reads as 2 at once, 1.500,5 only in the second reading as 1500.5
      {"1,250", "2,5", -1},      // 1,250 is 1.25, never 1250
      {"12:30", "9:15", 1},
      {"01.02.2003 10:00", "01.02.2003 09:00", 1},
      {"abc", "10", 1},
      {"3 Stück", "20 Stück", -1},
      {"x", "x", 0},
  };
  for (const Case& c : cases) {
    const int r = SmartCompareTexts(c.a, c.b, assSmart, de);
    EXPECT_EQ((r > 0) - (r < 0), c.expected) << c.a << " vs " << c.b;
  }
  double v = 0;
  EXPECT_TRUE(ReadSortNumber("1.500,5", de, v));
  EXPECT_DOUBLE_EQ(v, 1500.5);
  EXPECT_TRUE(ReadSortNumber("2.000", de, v));
  EXPECT_DOUBLE_EQ(v, 2.0);
  EXPECT_TRUE(ReadSortNumber("1,250", de, v));
  EXPECT_DOUBLE_EQ(v, 1.25);
  EXPECT_FALSE(ReadSortDateTime("1.500,5", de, v));
  EXPECT_TRUE(ReadSortDateTime("30.12.1899", de, v));
  EXPECT_DOUBLE_EQ(v, 0.0);
  EXPECT_TRUE(ReadSortDateTime("31.12.1899 12:00", de, v));
  EXPECT_DOUBLE_EQ(v, 1.5);
  // the text-only style never reads numbers
  EXPECT_LT(SmartCompareTexts("100", "9", assDefault, de), 0);
}

QImage Solid(int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

// The leftmost and rightmost x of a colour in an image (-1, -1 when absent).
std::pair<int, int> Span(const QImage& img, QColor c) {
  int lo = -1, hi = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == c) {
        if (lo < 0 || x < lo) lo = x;
        hi = std::max(hi, x);
      }
  return {lo, hi};
}

class ListView : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureApp();
    view = std::make_unique<TzsExtListView>();
    view->Locale = QLocale(QLocale::German);
    view->AddColumn("Adresse", 80);
    view->AddColumn("Bezeichnung", 180);
    for (const char* a : {"10", "9", "100"}) view->AddItem(a, {QString("Kanal ") + a});
  }
  std::unique_ptr<TzsExtListView> view;
};

TEST_F(ListView, ToggleSortByHeaderClicks) {
  view->SetAutoColumnSort(acsSortToggle);
  view->Loaded();  // column 0 becomes the sort column
  EXPECT_EQ(view->CurrentSortColumn(), 0);
  EXPECT_EQ(Captions(*view), (QStringList{"9", "10", "100"}));
  view->ColumnClick(0);  // the current sort column: reverses
  EXPECT_EQ(Captions(*view), (QStringList{"100", "10", "9"}));
  view->ColumnClick(1);  // another column: ascending
  EXPECT_EQ(Captions(*view, 1), (QStringList{"Kanal 10", "Kanal 100", "Kanal 9"}));
  view->ColumnClick(1);
  EXPECT_EQ(Captions(*view, 1), (QStringList{"Kanal 9", "Kanal 100", "Kanal 10"}));
}

// Sorting moves the selected items with their selection.
TEST_F(ListView, SortingKeepsTheSelection) {
  view->setSelectionMode(QAbstractItemView::MultiSelection);
  view->Item(1)->setSelected(true);  // 9
  view->Item(2)->setSelected(true);  // 100
  view->SortNow(0, true);
  ASSERT_EQ(Captions(*view), (QStringList{"9", "10", "100"}));
  EXPECT_EQ(view->selectedItems().size(), 2);
  EXPECT_TRUE(view->Item(0)->isSelected());
  EXPECT_TRUE(view->Item(2)->isSelected());
}

// Sorting waits until the window is created or the form is loaded: what a page fills in first
// keeps its order, and sorting starts with the window or with the loaded step.
TEST_F(ListView, SortingWaitsForTheWindowOrTheLoadedStep) {
  for (const bool shown : {true, false}) {
    SetUp();
    view->SetAutoColumnSort(acsSort);
    view->SetCurrentSortColumn(0);
    view->Resort();
    view->AddItem("1");
    EXPECT_EQ(Captions(*view), (QStringList{"10", "9", "100", "1"})) << shown;
    if (shown) {
      view->show();
      view->AddItem("5");
      EXPECT_EQ(Captions(*view), (QStringList{"1", "5", "9", "10", "100"}));
    } else {
      view->Loaded();
      EXPECT_EQ(Captions(*view), (QStringList{"1", "9", "10", "100"}));
    }
  }
}

TEST_F(ListView, ItemsAddedInsideAnUpdateAreSortedOnceAtTheEnd) {
  view->show();
  view->SetAutoColumnSort(acsSort);
  view->SetCurrentSortColumn(0);
  int sorts = 0;
  view->OnSortFinished = [&](QObject*, int, bool) { ++sorts; };
  view->BeginUpdate();
  view->AddItem("5");
  view->AddItem("1");
  EXPECT_EQ(sorts, 0);
  view->EndUpdate();
  EXPECT_EQ(sorts, 1);
  EXPECT_EQ(Captions(*view), (QStringList{"1", "5", "9", "10", "100"}));
}

// Items the pages add through the tree's own routines sort by their sub-items too.
TEST_F(ListView, ItemsAddedByTheTreeSortByTheirSubItems) {
  view->clear();
  for (const char* name : {"Kanal 3", "Kanal 20", "Kanal 1"}) new QTreeWidgetItem(view.get(), {"x", name});
  EXPECT_EQ(TCustomEnhListView::CellText(view->Item(0), 1), "Kanal 3");
  view->SortNow(1, true);
  EXPECT_EQ(Captions(*view, 1), (QStringList{"Kanal 1", "Kanal 20", "Kanal 3"}));
  view->SortNow(1, false);
  EXPECT_EQ(Captions(*view, 1), (QStringList{"Kanal 3", "Kanal 20", "Kanal 1"}));
}

// An item a page adds through the tree's own routines is set up and sorted in like one the view
// adds itself: the check box of a check-box list, and its place under automatic sorting.
TEST_F(ListView, ItemsAddedByTheTreeAreSetUpAndSortedIn) {
  view->SetExtendedStyles(Lvx(lvxCheckboxes));
  view->SetAutoColumnSort(acsSort);
  view->Loaded();  // column 0 becomes the sort column
  EXPECT_EQ(Captions(*view), (QStringList{"9", "10", "100"}));
  view->addTopLevelItem(new QTreeWidgetItem(QStringList{"5", "Kanal 5"}));
  view->insertTopLevelItems(0, {new QTreeWidgetItem(QStringList{"50", "Kanal 50"}),
                                new QTreeWidgetItem(QStringList{"1", "Kanal 1"})});
  EXPECT_EQ(Captions(*view), (QStringList{"1", "5", "9", "10", "50", "100"}));
  for (int i = 0; i < view->ItemCount(); ++i) {
    EXPECT_TRUE(view->Item(i)->flags() & Qt::ItemIsUserCheckable) << i;
    EXPECT_EQ(view->Item(i)->checkState(0), Qt::Unchecked) << i;
  }
  view->SetAutoResort(false);
  view->addTopLevelItem(new QTreeWidgetItem(QStringList{"2"}));
  EXPECT_EQ(view->Item(view->ItemCount() - 1)->text(0), "2");  // stays where it was put
}

// Owner-drawn rows are as high as the small images when they are higher than the text, and take
// the new height as soon as the images change.
TEST_F(ListView, OwnerDrawnRowsFollowTheSmallImagesHeight) {
  view->SetStyle(lvOwnerDrawFixed);
  view->resize(300, 300);
  view->show();
  const int textHeight = view->OwnerDrawRowHeight();
  const auto rowHeight = [&] {
    QApplication::processEvents();
    return view->visualItemRect(view->Item(0)).height();
  };
  EXPECT_EQ(rowHeight(), textHeight);
  QImage tall(16, textHeight + 12, QImage::Format_ARGB32);
  tall.fill(Qt::red);
  view->SetSmallImages({tall});
  EXPECT_EQ(view->OwnerDrawRowHeight(), textHeight + 12);
  EXPECT_EQ(rowHeight(), textHeight + 12);
  view->SetSmallImages({});
  EXPECT_EQ(rowHeight(), textHeight);
}

TEST_F(ListView, CustomComparisonAndSortAs) {
  view->OnSortItems = [](QObject*, QTreeWidgetItem*, QTreeWidgetItem*, int column, TSortAs& as, int&) {
    EXPECT_EQ(column, -1);
    as = saString;
  };
  view->SortNow(0, true);
  EXPECT_EQ(Captions(*view), (QStringList{"10", "100", "9"}));
}

// Sorting again without a sort column keeps it so: a custom comparison is asked with no column
// (-2, one before the captions) and orders alone; texts it leaves to the view are all empty then.
TEST_F(ListView, SortAgainWithoutASortColumnLeavesTheOrderToTheCustomComparison) {
  view->show();  // sorting no longer waits
  std::set<int> columns;
  view->OnSortItems = [&](QObject*, QTreeWidgetItem* a, QTreeWidgetItem* b, int column, TSortAs&, int& result) {
    columns.insert(column);
    result = b->text(0).toInt() - a->text(0).toInt();  // by number, largest first
  };
  view->Resort();
  EXPECT_EQ(view->CurrentSortColumn(), -1);
  EXPECT_EQ(columns, (std::set<int>{-2}));
  EXPECT_EQ(Captions(*view), (QStringList{"100", "10", "9"}));
  view->OnSortItems = [](QObject*, QTreeWidgetItem*, QTreeWidgetItem*, int, TSortAs& as, int&) { as = saNumeric; };
  view->AddItem("5");  // sorts again: nothing to compare, the order stays
  EXPECT_EQ(view->CurrentSortColumn(), -1);
  EXPECT_EQ(Captions(*view), (QStringList{"100", "10", "9", "5"}));
}

TEST_F(ListView, ColumnSearchWithinASecond) {
  qint64 now = 5000;
  view->TickCount = [&] { return now; };
  view->SetColumnSearch(true);
  view->SetCurrentSortColumn(1);
  view->clear();
  for (const char* t : {"Abend", "Licht", "abseits", "Bad"}) view->AddItem(t, {t});
  view->Item(0)->setSelected(true);
  QTest::keyClicks(view.get(), "a");
  EXPECT_EQ(view->SelectedIndex(), 2);  // after the selection, either case
  now += 300;
  QTest::keyClicks(view.get(), "b");
  EXPECT_EQ(view->SelectedIndex(), 0);  // "ab" goes on after abseits and wraps to Abend
  now += 1500;                          // a pause starts a new search
  QTest::keyClicks(view.get(), "b");
  EXPECT_EQ(view->SelectedIndex(), 3);
  now += 100;
  QTest::keyClicks(view.get(), "x");  // "bx" matches nothing: selection stays
  EXPECT_EQ(view->SelectedIndex(), 3);
}

TEST_F(ListView, MoveItemKeepsItsSelection) {
  view->Item(0)->setSelected(true);
  view->MoveItem(0, 2);
  EXPECT_EQ(Captions(*view), (QStringList{"9", "100", "10"}));
  EXPECT_TRUE(view->Item(2)->isSelected());
  view->MoveItem(0, 3);  // beyond the last item: nothing
  EXPECT_EQ(Captions(*view), (QStringList{"9", "100", "10"}));
  EXPECT_EQ(view->FindBySubstring("anal 1", 1), view->Item(1));
}

// A move is an insertion: with automatic sorting the moved item takes its sorted place again at
// the end, keeping its selection; without sorting again after insertions the move stays.
TEST_F(ListView, AMovedItemIsSortedBackUnderAutomaticSorting) {
  view->SetAutoColumnSort(acsSort);
  view->Loaded();  // column 0 becomes the sort column
  ASSERT_EQ(Captions(*view), (QStringList{"9", "10", "100"}));
  view->Item(0)->setSelected(true);
  view->MoveItem(0, 2);
  EXPECT_EQ(Captions(*view), (QStringList{"9", "10", "100"}));
  EXPECT_TRUE(view->Item(0)->isSelected());
  view->SetAutoResort(false);
  view->MoveItem(0, 2);
  EXPECT_EQ(Captions(*view), (QStringList{"10", "100", "9"}));
  EXPECT_TRUE(view->Item(2)->isSelected());
}

TEST_F(ListView, CancelledCaptionEditIsReported) {
  QTreeWidgetItem* item = view->Item(0);
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  view->show();
  view->setCurrentItem(item);
  std::vector<QTreeWidgetItem*> cancelled;
  view->OnEditCanceled = [&](QObject*, QTreeWidgetItem* it) { cancelled.push_back(it); };
  view->editItem(item, 0);
  QWidget* editor = view->itemWidget(item, 0) ? view->itemWidget(item, 0) : QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(cancelled, (std::vector<QTreeWidgetItem*>{item}));
}

TEST_F(ListView, ExtendedStylesAndInfoTips) {
  view->SetExtendedStyles(Lvx(lvxUnderlineHot));
  EXPECT_EQ(view->ExtendedStyles(), Lvx(lvxOneClickActivate) | Lvx(lvxUnderlineHot));
  EXPECT_EQ(ExtendedStyleFlags(Lvx(lvxGridLines) | Lvx(lvxFullRowSelect) | Lvx(lvxInfoTip)), 1u | 32u | 1024u);
  EXPECT_EQ(ExtendedStylesFromFlags(16384 | 2), Lvx(lvxLabelTip) | Lvx(lvxSubItemImages));
  view->SetExtendedStyles(Lvx(lvxGridLines) | Lvx(lvxFullRowSelect) | Lvx(lvxInfoTip) | Lvx(lvxCheckboxes));
  EXPECT_EQ(view->InfoTip(1, 0), "9");
  std::vector<std::pair<int, bool>> checks;
  view->OnItemChecked = [&](QObject*, int i, bool c) { checks.emplace_back(i, c); };
  view->SetItemChecked(1, true);
  EXPECT_TRUE(view->ItemChecked(1));
  EXPECT_EQ(checks, (std::vector<std::pair<int, bool>>{{1, true}}));
  // the handler gets the caption as Current while it is shown whole, and its addition follows it;
  // a cut caption leaves the tip to the addition
  QString current;
  view->OnInfoTip = [&](QObject*, int, int, const QString& now, QString& add) {
    current = now;
    add = " (mehr)";
  };
  view->resize(300, 200);
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  view->SetCellText(view->Item(1), 0, "Kanal mit einem langen Namen");
  view->setColumnWidth(0, 280);
  ASSERT_TRUE(view->CaptionShownWhole(1));
  EXPECT_EQ(view->InfoTip(1, 0), "Kanal mit einem langen Namen (mehr)");
  EXPECT_EQ(current, "Kanal mit einem langen Namen");
  view->setColumnWidth(0, 30);
  ASSERT_FALSE(view->CaptionShownWhole(1));
  EXPECT_EQ(view->InfoTip(1, 0), " (mehr)");
  EXPECT_EQ(current, "");
  EXPECT_TRUE(ComCtlVersionSufficient(4, 70, 0, 0));
  EXPECT_FALSE(ComCtlVersionSufficient(4, 71 - 2, 9, 9));
}

// One-click activate: a click on an item activates it, and the item under the pointer shows the
// hand; two-click activate: only a click on an item already selected does. Without either, a click
// activates nothing.
TEST_F(ListView, ClickActivationStyles) {
  view->resize(300, 200);
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  int activations = 0;
  view->OnItemActivate = [&](QObject*) { ++activations; };
  const QPoint on = view->visualItemRect(view->Item(1)).center();
  const auto click = [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, on); };
  click();
  EXPECT_EQ(activations, 0);
  view->SetExtendedStyles(Lvx(lvxOneClickActivate));
  view->clearSelection();
  click();
  EXPECT_EQ(activations, 1);
  QTest::mouseMove(view->viewport(), on);
  EXPECT_EQ(view->HotItem(), 1);
  EXPECT_EQ(view->viewport()->cursor().shape(), Qt::PointingHandCursor);
  view->SetExtendedStyles(Lvx(lvxTwoClickActivate));
  view->clearSelection();
  click();  // selects
  EXPECT_EQ(activations, 1);
  click();  // on the selected item: activates
  EXPECT_EQ(activations, 2);
  QTest::mouseMove(view->viewport(), QPoint(1, view->viewport()->height() - 1));  // leave the items
}

// The hot item is underlined with lvxUnderlineHot, every other item with lvxUnderlineCold.
TEST_F(ListView, UnderlineHotAndCold) {
  view->resize(300, 200);
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  const auto rowPicture = [&](int row) {
    return view->viewport()->grab(view->visualItemRect(view->Item(row))).toImage();
  };
  const QImage plain0 = rowPicture(0), plain1 = rowPicture(1);
  view->SetExtendedStyles(Lvx(lvxUnderlineHot));
  QTest::mouseMove(view->viewport(), view->visualItemRect(view->Item(1)).center());
  ASSERT_EQ(view->HotItem(), 1);
  EXPECT_NE(rowPicture(1), plain1);  // hot: underlined
  EXPECT_EQ(rowPicture(0), plain0);
  view->SetExtendedStyles(Lvx(lvxUnderlineCold));
  EXPECT_EQ(rowPicture(1), plain1);
  EXPECT_NE(rowPicture(0), plain0);  // cold: underlined
  QTest::mouseMove(view->viewport(), QPoint(1, view->viewport()->height() - 1));  // leave the items
}

// A label tip shows a cut caption whole; a caption shown whole needs none.
TEST_F(ListView, LabelTipShowsACutCaption) {
  view->SetExtendedStyles(Lvx(lvxLabelTip));
  view->resize(300, 200);
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  view->SetCellText(view->Item(0), 0, "Beleuchtung Wohnzimmer Decke");
  view->setColumnWidth(0, 280);
  const auto tipAt = [&](int row) {
    QToolTip::hideText();
    const QPoint p = view->visualItemRect(view->Item(row)).topLeft() + QPoint(4, 4);
    QHelpEvent help(QEvent::ToolTip, p, view->viewport()->mapToGlobal(p));
    QApplication::sendEvent(view->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(tipAt(0), "");
  view->setColumnWidth(0, 40);
  EXPECT_EQ(tipAt(0), "Beleuchtung Wohnzimmer Decke");
  QToolTip::hideText();
}

// A Shift click selects from the selection anchor, which a plain click or the setter places.
TEST_F(ListView, ShiftClickSelectsFromTheAnchor) {
  for (int i = 0; i < 5; ++i) view->AddItem(QString::number(200 + i));
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->resize(300, 300);
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  const auto at = [&](int row) { return view->visualItemRect(view->Item(row)).center(); };
  const auto selected = [&] {
    std::vector<int> rows;
    for (int i = 0; i < view->ItemCount(); ++i)
      if (view->Item(i)->isSelected()) rows.push_back(i);
    return rows;
  };
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(1));
  EXPECT_EQ(view->SelectionAnchor(), 1);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(3));
  EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3}));
  view->SetSelectionAnchor(6);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(4));
  EXPECT_EQ(selected(), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(view->SelectionAnchor(), 6);
  QTest::mouseMove(view->viewport(), QPoint(1, view->viewport()->height() - 1));  // leave the items
}

// Changing a column's picture or its side applies the formats: the header shows it at once.
TEST_F(ListView, ColumnPictureChangesShowInTheHeader) {
  view->SetSmallImages({Solid(8, 8, Qt::red)});
  view->resize(300, 200);
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  const auto redSpan = [&] { return Span(view->header()->grab().toImage(), QColor(Qt::red)); };
  EXPECT_EQ(redSpan().first, -1);
  view->SetColumnImageIndex(1, 0);
  const auto right = redSpan();
  ASSERT_GE(right.first, view->columnViewportPosition(1));
  view->SetColumnImageAlignment(1, ciaLeftOfText);
  const auto left = redSpan();
  ASSERT_GE(left.first, 0);
  EXPECT_LT(left.first, right.first);
  view->SetColumnImageIndex(1, -1);
  EXPECT_EQ(redSpan().first, -1);
}

// The pictures of sub-items show only while lvxSubItemImages is set; the caption's picture always.
// (The pictures sit in a row that is not the current one: that one is drawn tinted.)
TEST_F(ListView, SubItemPicturesOnlyWithTheirStyle) {
  view->Item(2)->setIcon(0, QIcon(QPixmap::fromImage(Solid(16, 16, Qt::green))));
  view->Item(2)->setIcon(1, QIcon(QPixmap::fromImage(Solid(16, 16, Qt::red))));
  view->resize(300, 200);
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  const auto shown = [&](QColor colour, int column) {
    const QRect row = view->visualItemRect(view->Item(2));
    const QRect cell(view->columnViewportPosition(column), row.top(), view->columnWidth(column), row.height());
    return Span(view->viewport()->grab(cell).toImage(), colour).first >= 0;
  };
  EXPECT_TRUE(shown(Qt::green, 0));
  EXPECT_FALSE(shown(Qt::red, 1));
  // setting the style repaints the view with the pictures
  int paints = 0;
  struct PaintCounter : QObject {
    int* paints;
    explicit PaintCounter(int* p) : paints(p) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++*paints;
      return false;
    }
  } filter(&paints);
  view->viewport()->installEventFilter(&filter);
  view->SetExtendedStyles(view->ExtendedStyles() | Lvx(lvxSubItemImages));
  EXPECT_TRUE(QTest::qWaitFor([&] { return paints > 0; }));
  EXPECT_TRUE(shown(Qt::red, 1));
  EXPECT_TRUE(shown(Qt::green, 0));
  view->SetExtendedStyles(view->ExtendedStyles() & ~Lvx(lvxSubItemImages));
  EXPECT_FALSE(shown(Qt::red, 1));
  EXPECT_TRUE(shown(Qt::green, 0));
}

TEST_F(ListView, ColumnFormatForbidsResizing) {
  view->SetColumnsFormat({TzsExtListColumn{-1, ciaRightOfText, false}, TzsExtListColumn{}});
  EXPECT_EQ(view->header()->sectionResizeMode(0), QHeaderView::Fixed);
  EXPECT_EQ(view->header()->sectionResizeMode(1), QHeaderView::Interactive);
  view->SetNoColumnResize(true);
  EXPECT_EQ(view->header()->sectionResizeMode(1), QHeaderView::Fixed);
  // Switching the block off again and adding a column keep what the formats say; a format given
  // before its column exists holds once the column is added.
  view->SetColumnsFormat({TzsExtListColumn{-1, ciaRightOfText, false}, TzsExtListColumn{},
                          TzsExtListColumn{-1, ciaRightOfText, false}});
  view->SetNoColumnResize(false);
  view->AddColumn("Notiz", 60);
  view->AddColumn("Frei", 60);
  const std::vector<QHeaderView::ResizeMode> expected{QHeaderView::Fixed, QHeaderView::Interactive,
                                                      QHeaderView::Fixed, QHeaderView::Interactive};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(view->header()->sectionResizeMode(c), expected[size_t(c)]) << c;
}

// A selected row shows the selection while the view has the focus; without it only when
// HideSelection is off.
TEST(ListViewSelection, HiddenWithoutTheFocusUnlessHideSelectionIsOff) {
  test::EnsureApp();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* view = new TzsExtListView;
  auto* edit = new QLineEdit;
  layout->addWidget(view);
  layout->addWidget(edit);
  view->AddColumn("Adresse", 80);
  view->AddColumn("Bezeichnung", 180);
  view->SetExtendedStyles(Lvx(lvxFullRowSelect));
  view->setRootIsDecorated(false);
  for (const char* a : {"1", "2"}) view->AddItem(a, {QString("Kanal ") + a});
  QPalette palette = view->palette();
  palette.setColor(QPalette::Highlight, Qt::red);  // every colour group
  view->setPalette(palette);
  window.resize(300, 200);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  view->setCurrentItem(view->Item(0));
  ASSERT_TRUE(view->Item(0)->isSelected());
  const auto marked = [&] {
    const QImage shown = view->viewport()->grab().toImage();
    const QRect row = view->visualItemRect(view->Item(0));
    int red = 0;
    for (int x = row.left(); x <= row.right(); ++x) {
      const QColor c = shown.pixelColor(x, row.center().y());  // the style may shade the highlight a little
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
    }
    return red > row.width() / 2;
  };
  struct Case {
    bool hideSelection;
    bool focused;
    bool shown;
  } cases[] = {{true, true, true}, {true, false, false}, {false, false, true}, {false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "HideSelection " << c.hideSelection << ", focused " << c.focused);
    view->HideSelection = c.hideSelection;
    QWidget* focus = c.focused ? static_cast<QWidget*>(view) : edit;
    focus->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return focus->hasFocus(); }, 5000));
    EXPECT_EQ(marked(), c.shown);
  }
}

TEST_F(ListView, SettingsRoundTrip) {
  QTemporaryDir dir;
  const QString file = dir.filePath("lv.ini");
  {
    TzsExtListView v;
    v.SettingsFile = file;
    v.SaveSettings().AutoSave = true;
    v.SaveSettings().RegistryKey = "Software\\ZORV\\Test";
    for (int c = 0; c < 4; ++c) v.AddColumn(QString("S%1").arg(c), 50 + c);
    v.SetColumnOrder({2, 0, 1, 3});
    v.setColumnWidth(2, 77);
  }
  {
    QSettings s(file, QSettings::IniFormat);
    EXPECT_EQ(s.value("Software/ZORV/Test/Columns/Order").toString(), "2,0,1,3");
    EXPECT_EQ(s.value("Software/ZORV/Test/Columns/Sizes").toString(), "77,50,51,53");
    s.setValue("Software/ZORV/Test/Columns/Sizes", "100,x,60,70");
  }
  TzsExtListView v;
  v.SettingsFile = file;
  v.SaveSettings().AutoSave = true;
  v.SaveSettings().RegistryKey = "Software\\ZORV\\Test";
  for (int c = 0; c < 4; ++c) v.AddColumn(QString("S%1").arg(c), 40);
  v.SaveSettings().SaveCurrentSort = false;
  v.Loaded();
  // settings were loaded: column 0 is not made the sort column although the sort is not saved
  EXPECT_EQ(v.CurrentSortColumn(), -1);
  EXPECT_EQ(v.ColumnOrder(), (std::vector<int>{2, 0, 1, 3}));
  EXPECT_EQ(v.columnWidth(2), 100);
  EXPECT_EQ(v.columnWidth(0), 40);  // "x" leaves the width
  EXPECT_EQ(v.columnWidth(1), 60);
  v.SaveSettings().AutoSave = false;
  // a view without columns still keeps its sort state and view style (and writes no widths)
  {
    TzsExtListView bare;
    bare.SettingsFile = file;
    bare.SaveSettings().RegistryKey = "Software\\ZORV\\Bare";
    bare.SetCurrentSortAscending(false);
    bare.SetViewStyle(vsList);
    bare.StoreSettings();
  }
  QSettings s(file, QSettings::IniFormat);
  EXPECT_EQ(s.value("Software/ZORV/Bare/Sort/Ascending").toString(), "0");
  EXPECT_EQ(s.value("Software/ZORV/Bare/ViewStyle/ViewStyle").toString(), "2");
  EXPECT_FALSE(s.contains("Software/ZORV/Bare/Columns/Sizes"));
}

// Loading applies the saved sort state also when it is missing: ascending by column 0, whether
// other settings (the widths) were found or none at all.
TEST_F(ListView, LoadingAppliesTheSortDefaultsWhenNoSortIsStored) {
  for (const bool withSizes : {true, false}) {
    SetUp();
    QTemporaryDir dir;
    const QString file = dir.filePath("lv.ini");
    if (withSizes) QSettings(file, QSettings::IniFormat).setValue("Test/Columns/Sizes", "70,90");
    view->SettingsFile = file;
    view->SaveSettings().RegistryKey = "Test";
    view->SaveSettings().AutoSave = true;
    view->SetAutoColumnSort(acsSort);
    view->SetCurrentSortAscending(false);
    view->Loaded();
    EXPECT_EQ(view->columnWidth(0), withSizes ? 70 : 80);
    EXPECT_EQ(view->CurrentSortColumn(), 0) << withSizes;
    EXPECT_TRUE(view->CurrentSortAscending()) << withSizes;
    EXPECT_EQ(Captions(*view), (QStringList{"9", "10", "100"})) << withSizes;
    view->SaveSettings().AutoSave = false;  // nothing written into the removed folder
  }
}

TEST_F(ListView, VirtualModeAsksForTheTexts) {
  view->SetVirtualMode(true);
  EXPECT_EQ(view->ItemCount(), 0);
  view->OnVMGetItemInfo = [](QObject*, int item, int sub, TLVVMItemInfo& info) {
    EXPECT_EQ(info.Mask, sub == 0 ? (lvifText | lvifImage | lvifParam | lvifState | lvifIndent) : unsigned(lvifText));
    info.Text = QString("%1/%2").arg(item).arg(sub);
  };
  view->SetVirtualItemCount(3);
  ASSERT_EQ(view->ItemCount(), 3);
  EXPECT_EQ(TCustomEnhListView::CellText(view->Item(2), 1), "2/1");
  EXPECT_EQ(view->InfoTip(0, 0), "");  // no caption tips in virtual mode
}

// A count set before the list turns virtual is kept: the list starts with that many rows.
TEST_F(ListView, AnItemCountSetBeforeVirtualModeIsKept) {
  view->OnVMGetItemInfo = [](QObject*, int item, int, TLVVMItemInfo& info) { info.Text = QString("Zeile %1").arg(item); };
  const int rows = view->ItemCount();
  view->SetVirtualItemCount(4);
  EXPECT_EQ(view->ItemCount(), rows);  // not virtual yet: the count waits
  view->SetVirtualMode(true);
  ASSERT_EQ(view->ItemCount(), 4);
  EXPECT_EQ(view->VirtualItemCount(), 4);
  EXPECT_EQ(view->Item(3)->text(0), "Zeile 3");
}

TEST_F(ListView, VirtualItemGetsCaptionPictureDataAndSubItemsFromTheEvent) {
  view->AddColumn("Typ", 60);
  view->SetSmallImages({Solid(8, 8, Qt::red), Solid(8, 8, Qt::blue)});
  view->SetVirtualMode(true);
  std::vector<std::pair<int, int>> asked;
  std::vector<std::pair<int, int>> hints;
  view->OnVMCacheHint = [&](QObject*, TLVVMCacheHint& h) { hints.emplace_back(h.From, h.To); };
  view->OnVMGetItemInfo = [&](QObject*, int item, int sub, TLVVMItemInfo& info) {
    asked.emplace_back(item, sub);
    info.Text = sub == 0 ? QString("Modul %1").arg(item) : QString("S%1.%2").arg(item).arg(sub);
    if (sub == 0) {
      info.Image = item == 5 ? 1 : 7;  // 7 lies outside the image list
      info.Param = 1000 + item;
    }
  };
  view->SetVirtualItemCount(6);
  EXPECT_TRUE(asked.empty());  // nothing is asked before it is needed
  EXPECT_TRUE(hints.empty());
  QTreeWidgetItem* five = view->Item(5);
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{5, 0}, {5, 1}, {5, 2}}));
  EXPECT_EQ(five->text(0), "Modul 5");
  EXPECT_EQ(TCustomEnhListView::CellText(five, 2), "S5.2");
  EXPECT_EQ(view->ItemData(5), 1005);
  EXPECT_EQ(five->icon(0).pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::blue));
  EXPECT_TRUE(view->Item(4)->icon(0).isNull());
}

// A virtual list asks for the rows it shows when it paints them, with a cache hint for the shown
// range, and shows what the owner answers now; rows out of sight are not asked for.
TEST_F(ListView, VirtualListAsksForTheShownRowsWhenItPaints) {
  view->SetVirtualMode(true);
  QString word = "alt";
  std::set<int> asked;
  std::vector<std::pair<int, int>> hints;
  view->OnVMCacheHint = [&](QObject*, TLVVMCacheHint& h) { hints.emplace_back(h.From, h.To); };
  view->OnVMGetItemInfo = [&](QObject*, int item, int sub, TLVVMItemInfo& info) {
    asked.insert(item);
    info.Text = sub == 0 ? QString("%1 %2").arg(word).arg(item) : QString();
  };
  view->SetVirtualItemCount(100000);
  view->resize(300, 200);
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  const QImage first = view->viewport()->grab().toImage();
  ASSERT_FALSE(asked.empty());
  EXPECT_LT(asked.size(), 100u);  // the shown rows, not the hundred thousand
  ASSERT_FALSE(hints.empty());
  EXPECT_EQ(hints.back().first, 0);
  EXPECT_EQ(hints.back().second, *asked.rbegin());
  EXPECT_EQ(view->topLevelItem(0)->text(0), "alt 0");
  // the owner's data change shows at the next painting
  word = "neu";
  const QImage second = view->viewport()->grab().toImage();
  EXPECT_EQ(view->topLevelItem(0)->text(0), "neu 0");
  EXPECT_NE(first, second);
  // scrolling down asks for the rows that come into sight, with a new hint
  asked.clear();
  view->scrollToItem(view->topLevelItem(5000), QAbstractItemView::PositionAtTop);
  view->viewport()->grab();
  EXPECT_EQ(asked.count(5000), 1u);
  EXPECT_EQ(hints.back().first, 5000);
}

// A new item count keeps the items that stay with their selection (nothing to report to the
// owner) and, with lvsicfNoScroll, the view where it was; without it the view keeps the current
// item in sight. The owner is told of no change it did not make.
TEST_F(ListView, AVirtualItemCountKeepsTheSelectionAndHonoursItsFlags) {
  view->SetVirtualMode(true);
  view->SetMultiSelect(true);
  view->OnVMGetItemInfo = [](QObject*, int item, int sub, TLVVMItemInfo& info) {
    info.Text = sub == 0 ? QString("Zeile %1").arg(item) : QString();
  };
  std::vector<std::tuple<int, int, unsigned, unsigned>> changes;
  view->OnVMStateChanged = [&](QObject*, TLVVMStateInfo& s) {
    changes.emplace_back(s.From, s.To, s.NewState, s.OldState);
  };
  view->SetVirtualItemCount(200);
  view->resize(300, 200);
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  view->setCurrentItem(view->Item(3));
  view->Item(3)->setSelected(true);
  ASSERT_EQ(changes, (std::vector<std::tuple<int, int, unsigned, unsigned>>{{3, 3, lvisSelected, 0u}}));
  changes.clear();
  view->scrollToItem(view->Item(100), QAbstractItemView::PositionAtTop);
  const int scrolled = view->verticalScrollBar()->value();
  ASSERT_GT(scrolled, 0);

  view->SetVirtualItemCount(250, TzsExtListView::lvsicfNoScroll | 4u);
  EXPECT_EQ(view->VirtualItemCountFlags(), TzsExtListView::lvsicfNoScroll);  // other bits are dropped
  EXPECT_EQ(view->ItemCount(), 250);
  EXPECT_EQ(view->verticalScrollBar()->value(), scrolled);
  EXPECT_TRUE(view->Item(3)->isSelected());
  EXPECT_TRUE(changes.empty());

  // without the flag the current item comes into sight
  view->SetVirtualItemCount(150);
  EXPECT_EQ(view->ItemCount(), 150);
  EXPECT_TRUE(view->Item(3)->isSelected());
  EXPECT_TRUE(view->visualItemRect(view->Item(3)).intersects(view->viewport()->rect()));
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(view->topLevelItem(3)->text(0), "Zeile 3");
}

// A name typed into a virtual list is searched by the owner, letter by letter (the view knows no
// texts of the rows not yet shown); a pause starts a new search.
TEST_F(ListView, ATypedSearchOfAVirtualListAsksTheOwner) {
  QStringList source;
  for (int i = 0; i < 500; ++i) source << QString("Kanal %1").arg(i);
  source[400] = "Lampe Flur";
  source[450] = "Licht Bad";
  view->SetVirtualMode(true);
  view->OnVMGetItemInfo = [&](QObject*, int item, int sub, TLVVMItemInfo& info) {
    info.Text = sub == 0 ? source[item] : QString();
  };
  std::vector<QString> finds;
  view->OnVMFindItem = [&](QObject*, TLVVMFindInfo& f, int& found) {
    finds.push_back(f.Text + "@" + QString::number(f.Start));
    for (int k = 1; k <= source.size(); ++k) {
      const int i = (f.Start + k + int(source.size())) % int(source.size());
      if (source[i].startsWith(f.Text, Qt::CaseInsensitive)) {
        found = i;
        return;
      }
    }
  };
  view->SetVirtualItemCount(int(source.size()));
  qint64 now = 100000;
  view->TickCount = [&] { return now; };
  view->resize(300, 200);
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  view->setFocus();
  view->setCurrentItem(view->Item(0));
  QTest::keyClicks(view.get(), "li");
  EXPECT_EQ(view->SelectedIndex(), 450);
  EXPECT_EQ(finds, (std::vector<QString>{"l@0", "li@399"}));
  EXPECT_TRUE(view->visualItemRect(view->Item(450)).intersects(view->viewport()->rect()));
  now += 5000;  // a pause: "l" again searches on from the current item
  finds.clear();
  QTest::keyClicks(view.get(), "l");
  EXPECT_EQ(finds, (std::vector<QString>{"l@450"}));
  EXPECT_EQ(view->SelectedIndex(), 400);
}

TEST_F(ListView, VirtualFindSelectionAndCaptionEditGoToTheOwner) {
  QStringList source = {"Licht", "Rollo", "Heizung", "Lampe"};
  view->SetVirtualMode(true);
  view->OnVMGetItemInfo = [&](QObject*, int item, int sub, TLVVMItemInfo& info) {
    info.Text = sub == 0 ? source[item] : QString();
  };
  view->SetVirtualItemCount(4);
  std::vector<QString> finds;
  view->OnVMFindItem = [&](QObject*, TLVVMFindInfo& f, int& found) {
    finds.push_back(f.Text + "@" + QString::number(f.Start));
    for (int k = 1; k <= source.size(); ++k) {
      const int i = (f.Start + k) % source.size();
      if (source[i].startsWith(f.Text, Qt::CaseInsensitive)) {
        found = i;
        return;
      }
    }
  };
  view->Item(0)->setSelected(true);
  EXPECT_EQ(view->FindByPrefix("l", 0), view->Item(3));
  EXPECT_EQ(finds, (std::vector<QString>{"l@0"}));
  EXPECT_EQ(view->FindByPrefix("x", 0), nullptr);
  EXPECT_EQ(view->SelectedIndex(), 3);

  std::vector<std::tuple<int, int, unsigned, unsigned>> changes;
  view->OnVMStateChanged = [&](QObject*, TLVVMStateInfo& s) {
    changes.emplace_back(s.From, s.To, s.NewState, s.OldState);
  };
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->clearSelection();
  changes.clear();
  view->selectionModel()->select(QItemSelection(view->model()->index(0, 0), view->model()->index(2, 0)),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_EQ(changes, (std::vector<std::tuple<int, int, unsigned, unsigned>>{{0, 2, lvisSelected, 0u}}));

  // a caption edit is handed to the owner, and the item shows what the owner then answers
  std::vector<std::pair<QString, bool>> edits;
  view->OnVMCaptionEdited = [&](QObject*, int item, bool canceled, const QString& text) {
    edits.emplace_back(text, canceled);
    if (!canceled) source[item] = text.toUpper();
  };
  QTreeWidgetItem* item = view->Item(1);
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  view->show();
  view->setCurrentItem(item);
  view->editItem(item, 0);
  auto* editor = view->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("Jalousie");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the delegate commits through a queued call
  EXPECT_EQ(edits, (std::vector<std::pair<QString, bool>>{{"Jalousie", false}}));
  EXPECT_EQ(view->Item(1)->text(0), "JALOUSIE");
  view->editItem(item, 0);
  QApplication::processEvents();  // the closed editor goes away
  editor = view->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("weg");
  QTest::keyClick(editor, Qt::Key_Escape);
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_TRUE(edits[1].second);
  EXPECT_EQ(view->Item(1)->text(0), "JALOUSIE");
}

TEST_F(ListView, OwnerDrawnRowsGoThroughTheDrawEvents) {
  view->SetExtendedStyles(Lvx(lvxFullRowSelect));
  view->resize(300, 200);
  view->SetStyle(lvOwnerDrawFixed);
  std::vector<int> items, after;
  std::vector<std::pair<int, int>> cells;
  bool fullRowAtStart = false;
  view->OnDrawItem = [&](QObject* c, TCanvas& canvas, int index, const TRect& r, TOwnerDrawState, bool& def,
                         bool& full) {
    EXPECT_EQ(c, view.get());
    items.push_back(index);
    fullRowAtStart = full;
    EXPECT_FALSE(def);  // a handler draws unless it asks for the default drawing
    def = index != 1;
    if (index == 1) {  // this row draws itself
      def = false;
      canvas.Brush.Color = 0x0000FF;  // red in the platform's byte order
      canvas.FillRect(r);
    }
  };
  view->OnDrawSubItem = [&](QObject*, TCanvas&, int index, int sub, const TRect&, TOwnerDrawState, bool&) {
    cells.emplace_back(index, sub);
  };
  view->OnAfterDefaultDrawItem = [&](QObject*, TCanvas&, int index, const TRect&, TOwnerDrawState) {
    after.push_back(index);
  };
  const QImage shot = view->viewport()->grab().toImage();
  EXPECT_EQ(items, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(fullRowAtStart);
  EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {2, 0}, {2, 1}}));
  EXPECT_EQ(after, (std::vector<int>{0, 2}));
  const int rowH = view->visualItemRect(view->Item(1)).height();
  EXPECT_EQ(rowH, view->OwnerDrawRowHeight());
  const QRect row1 = view->visualItemRect(view->Item(1));
  EXPECT_EQ(shot.pixelColor(5, row1.center().y()), QColor(Qt::red));
  EXPECT_NE(shot.pixelColor(5, view->visualItemRect(view->Item(0)).center().y()), QColor(Qt::red));

  // the item's picture is drawn 2 pixels in, and the caption cell starts after it
  QImage green(16, 16, QImage::Format_RGB32);
  green.fill(Qt::green);
  view->Item(0)->setIcon(0, QIcon(QPixmap::fromImage(green)));
  TRect captionCell;
  view->OnDrawSubItem = [&](QObject*, TCanvas&, int index, int sub, const TRect& r, TOwnerDrawState, bool&) {
    if (index == 0 && sub == 0) captionCell = r;
  };
  const QImage withIcon = view->viewport()->grab().toImage();
  const QRect row0 = view->visualItemRect(view->Item(0));
  EXPECT_EQ(withIcon.pixelColor(2, row0.center().y()), QColor(Qt::green));
  EXPECT_NE(withIcon.pixelColor(1, row0.center().y()), QColor(Qt::green));
  EXPECT_EQ(captionCell.Left, 18);

  // a larger font makes taller rows; OnMeasureItem has the last word
  QFont big = view->font();
  big.setPixelSize(40);
  view->setFont(big);
  view->viewport()->grab();
  EXPECT_GE(view->visualItemRect(view->Item(1)).height(), 41);
  view->OnMeasureItem = [](QObject*, int& h) { h = 30; };
  view->SetStyle(lvOwnerDrawFixed);
  view->viewport()->grab();
  EXPECT_EQ(view->visualItemRect(view->Item(1)).height(), 30);
}

// Owner-drawn rows of a check-box list show the state picture of each item's check state
// (1 unchecked, 2 checked) 2 pixels in, the caption after it; the state pictures come and go
// without touching the check states, and a virtual list takes the state from its owner while the
// callback mask holds the state bits.
TEST_F(ListView, StateImagesShowTheCheckStatesOfOwnerDrawnRows) {
  view->SetExtendedStyles(Lvx(lvxCheckboxes));
  view->SetStyle(lvOwnerDrawFixed);
  view->resize(300, 200);
  view->SetItemChecked(1, true);
  EXPECT_EQ(view->CallbackMask(), 0u);
  view->SetStateImages({Solid(10, 10, Qt::yellow), Solid(10, 10, Qt::blue), Solid(10, 10, Qt::red)});
  EXPECT_EQ(view->CallbackMask(), 0u);  // no window yet
  view->show();
  EXPECT_EQ(view->CallbackMask(), 3840u | 61440u);
  EXPECT_EQ((std::vector<int>{view->StateIndex(0), view->StateIndex(1)}), (std::vector<int>{1, 2}));
  TRect captionCell;
  view->OnDrawSubItem = [&](QObject*, TCanvas&, int index, int sub, const TRect& r, TOwnerDrawState, bool&) {
    if (index == 0 && sub == 0) captionCell = r;
  };
  const auto leftColour = [&](int row, int x) {
    const QImage shot = view->viewport()->grab().toImage();
    return shot.pixelColor(x, view->visualItemRect(view->Item(row)).center().y());
  };
  EXPECT_EQ(leftColour(0, 2), QColor(Qt::blue));
  EXPECT_EQ(leftColour(1, 2), QColor(Qt::red));
  EXPECT_NE(leftColour(1, 1), QColor(Qt::red));
  EXPECT_EQ(captionCell.Left, 12);
  view->SetStateImages({});
  EXPECT_EQ(view->CallbackMask(), 3840u);
  EXPECT_NE(leftColour(1, 2), QColor(Qt::red));
  EXPECT_TRUE(view->ItemChecked(1));
  EXPECT_FALSE(view->ItemChecked(0));

  view->SetVirtualMode(true);
  view->OnVMGetItemInfo = [](QObject*, int item, int, TLVVMItemInfo& info) {
    info.Text = QString::number(item);
    if (info.Mask & lvifState) info.StateImage = item == 2 ? 2 : 1;
  };
  view->SetVirtualItemCount(3);
  EXPECT_FALSE(view->ItemChecked(2));  // without state pictures the view keeps the states itself
  view->SetStateImages({Solid(10, 10, Qt::yellow), Solid(10, 10, Qt::blue), Solid(10, 10, Qt::red)});
  EXPECT_TRUE(view->ItemChecked(2));
  EXPECT_FALSE(view->ItemChecked(1));
}

// The four overlay pictures, each a 6 x 6 corner of its own colour on a clear 16 x 16 picture.
const QColor kOverlayColours[4] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(255, 255, 0), QColor(255, 0, 255)};
void SetOverlayCorners(TCustomEnhListView& view) {
  for (int o = 0; o < 4; ++o) {
    QImage corner(16, 16, QImage::Format_ARGB32);
    corner.fill(Qt::transparent);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) corner.setPixelColor(x, y, kOverlayColours[o]);
    view.SetOverlayPicture(o, corner);
  }
}

// No item selected or current: every picture is drawn in its own colours.
void UnselectAll(TCustomEnhListView& view) {
  view.clearSelection();
  view.setCurrentItem(nullptr);
}

// The overlay colours a row shows (as indexes 0 to 3), and whether its green picture shows.
std::pair<std::vector<int>, bool> RowPictures(TCustomEnhListView& view, int row) {
  const QImage shot = view.viewport()->grab(view.visualItemRect(view.Item(row))).toImage();
  std::vector<int> overlays;
  for (int o = 0; o < 4; ++o)
    if (Span(shot, kOverlayColours[o]).first >= 0) overlays.push_back(o);
  return {overlays, Span(shot, QColor(Qt::green)).first >= 0};
}

// Owner-drawn rows draw an item's overlay picture (overlay index 0 to 3) over its small image, at
// the picture's top left corner; an item without an overlay, an overlay without a picture or an
// item without a small image shows none.
TEST_F(ListView, OwnerDrawnRowsDrawTheOverlayOverTheSmallImage) {
  view->SetStyle(lvOwnerDrawFixed);
  view->resize(300, 300);
  for (int i = view->ItemCount(); i < 6; ++i) view->AddItem(QString::number(i));
  SetOverlayCorners(*view);
  view->SetOverlayPicture(3, QImage());  // overlay 3 has no picture
  const QIcon green(QPixmap::fromImage(Solid(16, 16, Qt::green)));
  const int overlayOf[6] = {0, 1, 2, 3, -1, 1};
  for (int i = 0; i < 6; ++i) {
    if (i != 5) view->Item(i)->setIcon(0, green);  // item 5 has no small image
    TCustomEnhListView::SetItemOverlayIndex(view->Item(i), overlayOf[i]);
    EXPECT_EQ(TCustomEnhListView::ItemOverlayIndex(view->Item(i)), overlayOf[i]);
  }
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  UnselectAll(*view);
  const std::vector<std::pair<std::vector<int>, bool>> expected = {
      {{0}, true}, {{1}, true}, {{2}, true}, {{}, true}, {{}, true}, {{}, false}};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(RowPictures(*view, i), expected[size_t(i)]) << "row " << i;
  // the corner lies over the picture's top left corner, 2 pixels into the row
  const QRect row0 = view->visualItemRect(view->Item(0));
  const QImage shot = view->viewport()->grab(row0).toImage();
  const int top = (row0.height() - 16) / 2;
  EXPECT_EQ(shot.pixelColor(2, top), kOverlayColours[0]);
  EXPECT_EQ(shot.pixelColor(7, top + 5), kOverlayColours[0]);
  EXPECT_EQ(shot.pixelColor(8, top + 6), QColor(Qt::green));
  // a changed overlay index shows at once
  TCustomEnhListView::SetItemOverlayIndex(view->Item(4), 2);
  EXPECT_EQ(RowPictures(*view, 4), (std::pair<std::vector<int>, bool>{{2}, true}));
  TCustomEnhListView::SetItemOverlayIndex(view->Item(0), -1);
  EXPECT_EQ(RowPictures(*view, 0), (std::pair<std::vector<int>, bool>{{}, true}));
}

// A virtual list draws the overlay that OnVMGetItemInfo answers (OverlayImage 1 to 4 for the
// overlay pictures 0 to 3, 0 for none) over the item's small image.
TEST_F(ListView, VirtualListDrawsTheOverlayItsOwnerAnswers) {
  view->SetSmallImages({Solid(16, 16, Qt::green)});
  SetOverlayCorners(*view);
  view->SetVirtualMode(true);
  int overlayShift = 0;
  view->OnVMGetItemInfo = [&](QObject*, int item, int sub, TLVVMItemInfo& info) {
    if (sub != 0) return;
    EXPECT_EQ(info.OverlayImage, 0);  // asked with no overlay
    info.Text = QString::number(item);
    info.Image = 0;
    info.OverlayImage = (item + overlayShift) % 5;
  };
  view->SetVirtualItemCount(5);
  view->resize(300, 300);
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  UnselectAll(*view);
  EXPECT_EQ(RowPictures(*view, 0), (std::pair<std::vector<int>, bool>{{}, true}));
  for (int i = 1; i < 5; ++i)
    EXPECT_EQ(RowPictures(*view, i), (std::pair<std::vector<int>, bool>{{i - 1}, true})) << "row " << i;
  EXPECT_EQ(TCustomEnhListView::ItemOverlayIndex(view->Item(3)), 2);
  // the owner's next answer shows at the next painting
  overlayShift = 1;
  EXPECT_EQ(RowPictures(*view, 0), (std::pair<std::vector<int>, bool>{{0}, true}));
  EXPECT_EQ(RowPictures(*view, 4), (std::pair<std::vector<int>, bool>{{}, true}));
}

TEST_F(ListView, HotTrackSelectsUnlessRefusedAndMarqueeCanBeRefused) {
  view->SetExtendedStyles(Lvx(lvxTrackSelect) | Lvx(lvxFullRowSelect));
  view->resize(300, 200);
  view->show();
  view->SetHoverTime(0);  // select at once
  std::vector<int> hot;
  view->OnHotTrack = [&](QObject*, int& item, int, const QPoint&, bool& allow) {
    hot.push_back(item);
    allow = item != 2;
  };
  const auto centre = [&](int i) { return view->visualItemRect(view->Item(i)).center(); };
  QTest::mouseMove(view->viewport(), centre(1));
  EXPECT_EQ(view->SelectedIndex(), 1);
  QTest::mouseMove(view->viewport(), centre(1) + QPoint(3, 0));  // the same item: no second report
  QTest::mouseMove(view->viewport(), centre(2));
  EXPECT_EQ(view->SelectedIndex(), 1);  // refused by the handler
  EXPECT_EQ(hot, (std::vector<int>{1, 2}));
  view->SetHoverTime(60000);  // the pointer has not rested long enough yet
  QTest::mouseMove(view->viewport(), centre(0));
  EXPECT_EQ(view->SelectedIndex(), 1);

  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  int asked = 0;
  view->OnMarqueeBegin = [&](QObject*, bool& can) {
    ++asked;
    can = false;
  };
  const QPoint empty(10, view->viewport()->height() - 5);
  ASSERT_EQ(view->itemAt(empty), nullptr);
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, empty);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, empty);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(view->SelectedIndex(), 1);  // a refused marquee leaves the selection
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(0));
  EXPECT_EQ(asked, 1);  // a press on an item is no marquee
}

TEST_F(ListView, HeaderDrawingEventPicturesAndArrows) {
  view->resize(400, 200);
  EXPECT_FALSE(view->HeaderOwnerDraw());
  std::vector<int> drawn;
  view->SetOnDrawHeader([&](QObject*, TCanvas& canvas, int index, TRect& r, bool, bool& def) {
    drawn.push_back(index);
    if (index == 1) {
      def = false;
      canvas.Brush.Color = 0x00FF00;
      canvas.FillRect(r);
    }
  });
  EXPECT_TRUE(view->HeaderOwnerDraw());
  QImage shot = view->header()->grab().toImage();
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), 0), drawn.end());
  const int s1 = view->header()->sectionViewportPosition(1);
  EXPECT_EQ(shot.pixelColor(s1 + 10, shot.height() / 2), QColor(0, 255, 0));
  EXPECT_EQ(Span(shot, QColor(0, 255, 0)).first, s1);

  // arrows keep the header drawn by the view even without a handler
  view->SetOnDrawHeader(nullptr);
  EXPECT_FALSE(view->HeaderOwnerDraw());
  view->SetShowSortArrows(true);
  EXPECT_TRUE(view->HeaderOwnerDraw());
  EXPECT_FALSE(view->ArrowUp().isNull());
  EXPECT_EQ(view->ArrowUp().size(), view->ArrowDown().size());
  view->SetShowSortArrows(false);
  EXPECT_FALSE(view->HeaderOwnerDraw());
  EXPECT_TRUE(view->ArrowUp().isNull());

  // a column picture sits left or right of the caption as its format says
  const QColor blue(0, 0, 255);
  view->SetSmallImages({Solid(10, 10, blue)});
  view->SetColumnsFormat({TzsExtListColumn{0, ciaLeftOfText, true}});
  const auto left = Span(view->header()->grab().toImage(), blue);
  view->SetColumnsFormat({TzsExtListColumn{0, ciaRightOfText, true}});
  const auto right = Span(view->header()->grab().toImage(), blue);
  ASSERT_GE(left.first, 0);
  ASSERT_GE(right.first, 0);
  EXPECT_EQ(left.second - left.first, 9);
  EXPECT_LT(left.first, right.first);
  EXPECT_LT(right.second, view->header()->sectionSize(0));             // inside column 0
  view->SetColumnsFormat({TzsExtListColumn{3, ciaLeftOfText, true}});  // no such picture
  EXPECT_EQ(Span(view->header()->grab().toImage(), blue).first, -1);
}

}  // namespace
}  // namespace zyn
