// The side bar: groups counted absolutely and over visible groups, six sample groups,
// item clicks with their frame keys, selection, scrolling, hot tracking, hints, the store, the
// layout metrics, a collapsed side bar and the stored layout with damaged values.

#include "BarTestSupport.h"
#include "SideBarTestSupport.h"
#include "model/base/Cp1252.h"
#include "platform/QtText.h"
#include "widgets/bars/BarTexts.h"
#include "widgets/bars/SideBarAnimation.h"
#include "widgets/bars/SideBarDragObject.h"
#include "widgets/bars/SideBarGroup.h"
#include "widgets/bars/SideBarGroups.h"
#include "widgets/bars/SideBarItem.h"
#include "widgets/bars/SideBarItems.h"
#include "widgets/bars/SideBarPainter.h"
#include "widgets/bars/SideBarSettings.h"
#include "widgets/bars/SideBarStore.h"
#include "widgets/bars/SideBarStoredItem.h"
#include "widgets/bars/SideBarViewInfo.h"
#include "widgets/bars/SideBarXPPainter.h"

#include <QAction>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace zyn {
namespace {

using test::BuildSampleSideBar;
using test::GroupCentre;
using test::ItemCentre;
using test::SampleFrame;
using test::SampleGroups;

class SideBarTest : public ::testing::Test {
 protected:
  bool appReady = (test::EnsureApplication(), true);
  TzbSideBarImageList images{32, 32};
  TzbSideBar bar;
  int activeChanges = 0;

  void SetUp() override {
    bar.resize(140, 420);
    bar.OnChangeActiveGroup = [this](TzbSideBar&) { ++activeChanges; };
  }

  TzbSideGroup* Group(int index) { return bar.Groups()[index]; }
  std::string ActiveCaption() { return bar.ActiveGroup() ? bar.ActiveGroup()->Caption() : std::string("<none>"); }

  // As the main window with a project open: the first group hidden, the other five shown.
  void ProjectState() {
    bar.Groups().BeginUpdate();
    Group(0)->SetVisible(false);
    for (int i = 1; i < 6; ++i) Group(i)->SetVisible(true);
    bar.Groups().EndUpdate();
  }

  void MakeGroups(int n) {
    for (int i = 0; i < n; ++i) bar.Groups().Add()->SetCaption("G" + std::to_string(i));
  }
};

TEST_F(SideBarTest, SixGroupsKeepTheirCaptionsItemsAndFrameKeys) {
  BuildSampleSideBar(bar, images);
  ASSERT_EQ(bar.GroupCount(), 6);
  const auto& expected = SampleGroups();
  const int counts[] = {2, 10, 4, 3, 3, 5};
  for (int g = 0; g < 6; ++g) {
    SCOPED_TRACE(g);
    EXPECT_EQ(AnsiToUtf8(Group(g)->Caption()), expected[g].Caption);
    ASSERT_EQ(Group(g)->Items().Count(), counts[g]);
    for (int i = 0; i < counts[g]; ++i) {
      EXPECT_EQ(Group(g)->Items()[i]->CustomData, expected[g].Items[i].Frame);
      EXPECT_EQ(Group(g)->Items()[i]->Tag, expected[g].Items[i].Tag);
    }
  }
  EXPECT_EQ(Group(4)->Caption(), Ansi("Übergabe"));
  // The first group opened when it was added; the index counts visible groups.
  EXPECT_EQ(bar.ActiveGroup(), Group(0));
  EXPECT_EQ(bar.ActiveGroupIndex(), 0);
  EXPECT_THROW(bar.Groups()[6], std::out_of_range);
  EXPECT_THROW(Group(0)->Items()[2], std::out_of_range);
}

// The captions that a new group and a new stored item take show on the side bar, so they pass the
// library's translator; a stored item that still has that caption takes its action's text.
TEST_F(SideBarTest, NewGroupsAndStoredItemsTakeTheTranslatedCaptions) {
  struct TTranslatorScope {
    TzbBarTextTranslator Previous = SetBarTextTranslator([](const std::string& english) {
      return english == "New Group" ? std::string("Neue Gruppe")
             : english == "New Item" ? std::string("Neuer Befehl")
                                     : english;
    });
    ~TTranslatorScope() { SetBarTextTranslator(Previous); }
  } scope;
  bar.Groups().Add();
  EXPECT_EQ(Group(0)->Caption(), "Neue Gruppe");
  TzbSideBarStore store;
  TzbStoredSideItem* stored = store.CreateItem();
  EXPECT_EQ(stored->Caption(), "Neuer Befehl");
  QAction action(QStringLiteral("Öffnen"));
  stored->ActionChange(action, true);
  EXPECT_EQ(stored->Caption(), Ansi("Öffnen"));
}

TEST_F(SideBarTest, ActiveGroupIndexCountsVisibleGroupsOnly) {
  BuildSampleSideBar(bar, images);
  ProjectState();
  activeChanges = 0;
  // Visible group 3 is "Übergabe" (absolute index 4).
  bar.SetActiveGroupIndex(3);
  EXPECT_EQ(bar.ActiveGroup(), Group(4));
  EXPECT_EQ(bar.ActiveGroupIndex(), 3);
  EXPECT_EQ(activeChanges, 1);
  EXPECT_EQ(bar.IndexOfVisibleGroup(Group(0)), -1);
  EXPECT_EQ(bar.IndexOfVisibleGroup(Group(1)), 0);
  EXPECT_EQ(bar.GetVisibleGroup(1), Group(2));
  EXPECT_EQ(bar.GetVisibleGroupCount(), 5);
  // Setting the open group again changes nothing and fires nothing.
  bar.SetActiveGroupIndex(3);
  EXPECT_EQ(activeChanges, 1);
  // The third group: visible group 1.
  bar.SetActiveGroupIndex(1);
  EXPECT_EQ(ActiveCaption(), Ansi("Abläufe"));
  // Out of range opens the first visible group and reads back 0.
  bar.SetActiveGroupIndex(7);
  EXPECT_EQ(bar.ActiveGroup(), Group(1));
  EXPECT_EQ(bar.ActiveGroupIndex(), 0);
  // A group object: a hidden one opens the first visible group.
  bar.SetActiveGroup(Group(5));
  EXPECT_EQ(bar.ActiveGroupIndex(), 4);
  bar.SetActiveGroup(Group(0));
  EXPECT_EQ(bar.ActiveGroup(), Group(1));
}

// Without an open group, asking for none opens none; removing the open group opens the first
// visible one.
TEST_F(SideBarTest, NoGroupAskedForWhileNoneIsOpenOpensNone) {
  MakeGroups(3);
  ASSERT_EQ(bar.ActiveGroup(), Group(0));
  Group(1)->SetVisible(false);
  Group(2)->SetVisible(false);
  bar.Groups().Delete(0);  // the open group goes while no other one shows
  ASSERT_EQ(bar.ActiveGroup(), nullptr);
  Group(0)->SetVisible(true);
  activeChanges = 0;
  bar.SetActiveGroup(nullptr);
  EXPECT_EQ(bar.ActiveGroup(), nullptr);
  EXPECT_EQ(activeChanges, 0);
  bar.SetActiveGroup(Group(1));  // hidden: counts as none
  EXPECT_EQ(bar.ActiveGroup(), nullptr);
  bar.SetActiveGroup(Group(0));
  EXPECT_EQ(bar.ActiveGroup(), Group(0));
  Group(1)->SetVisible(true);
  bar.Groups().Delete(0);
  EXPECT_EQ(bar.ActiveGroup(), Group(0));  // the former second group, the first visible one
}

TEST_F(SideBarTest, HidingTheOpenGroupKeepsItUntilTheIndexIsSetAgain) {
  MakeGroups(3);
  bar.SetActiveGroupIndex(2);
  ASSERT_EQ(bar.ActiveGroup(), Group(2));
  Group(1)->SetVisible(false);
  EXPECT_EQ(bar.ActiveGroup(), Group(2));  // not re-evaluated
  // The same index again opens the visible group now at that place: none (index 2 of 2 visible).
  bar.SetActiveGroupIndex(2);
  EXPECT_EQ(bar.ActiveGroup(), Group(2));
  Group(2)->SetVisible(false);
  bar.SetActiveGroupIndex(2);
  EXPECT_EQ(bar.ActiveGroup(), Group(2));
  bar.SetActiveGroupIndex(0);
  EXPECT_EQ(bar.ActiveGroup(), Group(0));
  // Hiding the open first group: setting its index again opens the group now first.
  Group(1)->SetVisible(true);
  Group(0)->SetVisible(false);
  bar.SetActiveGroupIndex(0);
  EXPECT_EQ(bar.ActiveGroup(), Group(1));
  EXPECT_EQ(bar.ActiveGroupIndex(), 0);
}

TEST_F(SideBarTest, NoVisibleGroupStoresTheIndexAndOpensNothing) {
  MakeGroups(2);
  Group(0)->SetVisible(false);
  Group(1)->SetVisible(false);
  bar.SetActiveGroupIndex(1);
  EXPECT_EQ(bar.ActiveGroupIndex(), 1);
  bar.SetActiveGroup(nullptr);
  EXPECT_EQ(bar.ActiveGroup(), nullptr);
  EXPECT_EQ(bar.ActiveGroupIndex(), -1);
  Group(1)->SetVisible(true);
  bar.SetActiveGroupIndex(0);
  EXPECT_EQ(bar.ActiveGroup(), Group(1));
}

TEST_F(SideBarTest, RemovingTheOpenGroupOpensTheFirstVisibleGroup) {
  MakeGroups(4);
  Group(0)->SetVisible(false);
  bar.SetActiveGroupIndex(2);
  ASSERT_EQ(bar.ActiveGroup(), Group(3));
  bar.Groups().Delete(3);
  EXPECT_EQ(bar.ActiveGroup(), Group(1));
  EXPECT_EQ(bar.ActiveGroupIndex(), 0);
  bar.Groups().Delete(0);  // a hidden group before the open one: the index follows
  EXPECT_EQ(bar.ActiveGroup(), Group(0));
  EXPECT_EQ(bar.ActiveGroupIndex(), 0);
  bar.Groups().Clear();
  EXPECT_EQ(bar.ActiveGroup(), nullptr);
  EXPECT_EQ(bar.ActiveGroupIndex(), -1);
}

class SideBarMouse : public SideBarTest {
 protected:
  std::vector<TzbSideBarItem*> clicked;

  void SetUp() override {
    SideBarTest::SetUp();
    BuildSampleSideBar(bar, images);
    bar.OnItemClick = [this](TzbSideBar&, TzbSideBarItem& item) { clicked.push_back(&item); };
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  }
};

TEST_F(SideBarMouse, ACaptionClickOpensTheGroupAndAnItemClickPassesItsFrameKey) {
  ProjectState();
  bar.SetActiveGroupIndex(0);
  activeChanges = 0;
  QTest::mouseClick(&bar, Qt::LeftButton, {}, GroupCentre(bar, *Group(4)));
  ASSERT_EQ(bar.ActiveGroup(), Group(4));
  EXPECT_EQ(activeChanges, 1);
  EXPECT_EQ(bar.ActiveGroupIndex(), 3);
  TzbSideBarItem* transfer = Group(4)->Items()[0];
  QTest::mouseClick(&bar, Qt::LeftButton, {}, ItemCentre(bar, *transfer));
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0]->CustomData, SampleFrame(4, 0));
  EXPECT_EQ(clicked[0]->Tag, 140);
  EXPECT_EQ(bar.SelectedItem(), transfer);
}

TEST_F(SideBarMouse, AnExceptionOfTheClickHandlerReachesTheExceptionHandler) {
  std::string message;
  bar.OnItemClick = [](TzbSideBar&, TzbSideBarItem&) { throw std::runtime_error("Rahmen fehlt"); };
  bar.OnException = [&](const std::exception& e) { message = e.what(); };
  QTest::mouseClick(&bar, Qt::LeftButton, {}, ItemCentre(bar, *Group(0)->Items()[0]));
  EXPECT_EQ(message, "Rahmen fehlt");
  // The side bar goes on working.
  message.clear();
  QTest::mouseClick(&bar, Qt::LeftButton, {}, ItemCentre(bar, *Group(0)->Items()[1]));
  EXPECT_EQ(message, "Rahmen fehlt");
}

TEST_F(SideBarMouse, PressAndReleaseOnDifferentItemsOrOnADisabledItemFireNoClick) {
  TzbSideBarItem* first = Group(0)->Items()[0];
  TzbSideBarItem* second = Group(0)->Items()[1];
  QTest::mousePress(&bar, Qt::LeftButton, {}, ItemCentre(bar, *first));
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, ItemCentre(bar, *second));
  EXPECT_TRUE(clicked.empty());
  second->SetEnabled(false);
  int selections = 0;
  bar.OnChangeSelectedItem = [&](TzbSideBar&) { ++selections; };
  QTest::mouseClick(&bar, Qt::LeftButton, {}, ItemCentre(bar, *second));
  EXPECT_TRUE(clicked.empty());
  EXPECT_EQ(bar.SelectedItem(), second);  // selected, though not drawn so
  EXPECT_EQ(selections, 1);
  // A stored item's own handler takes the click in place of OnItemClick.
  TzbSideBarStore store;
  TzbStoredSideItem* stored = store.CreateItem();
  int storedClicks = 0;
  stored->OnClick = [&](TzbSideBar&, TzbSideBarItem&) { ++storedClicks; };
  bar.SetStore(&store);  // a new store clears the groups
  EXPECT_EQ(bar.GroupCount(), 0);
  TzbSideBarItem* item = bar.Groups().Add()->Items().Add();
  item->SetStoredItem(stored);
  QTest::mouseClick(&bar, Qt::LeftButton, {}, ItemCentre(bar, *item));
  EXPECT_EQ(storedClicks, 1);
  EXPECT_TRUE(clicked.empty());
  bar.SetStore(nullptr);
}

TEST_F(SideBarMouse, ScrollButtonsAppearWhenItemsOverflowAndScrollOneItemPerTick) {
  bar.resize(140, 300);
  ProjectState();
  bar.SetActiveGroupIndex(0);  // "Bauteile", ten items
  TzbSideBarViewInfo& vi = bar.ViewInfo();
  ASSERT_TRUE(vi.HasScrollDown());
  EXPECT_FALSE(vi.HasScrollUp());
  const int shown = static_cast<int>(vi.Items().size());
  ASSERT_LT(shown, 10);
  QTest::mousePress(&bar, Qt::LeftButton, {}, ToQRect(vi.ScrollDownRect).center());
  EXPECT_EQ(Group(1)->TopVisibleItem(), 1);
  EXPECT_TRUE(bar.ScrollDownPressed());
  EXPECT_TRUE(bar.ScrollTimerActive());
  EXPECT_TRUE(bar.ViewInfo().HasScrollUp());
  // A drop target (an item drag's) goes at the next scroll step: the items move under it.
  bar.SetDropTarget(Group(1)->Items()[5], dpAfter);
  bar.ScrollTimerTick();
  EXPECT_EQ(bar.DropTarget(), nullptr);
  EXPECT_EQ(bar.DropPosition(), dpNone);
  int ticks = 0;
  while (bar.ScrollTimerActive() && ticks < 20) {
    bar.ScrollTimerTick();
    ++ticks;
  }
  EXPECT_LT(ticks, 20);
  TzbSideBarItem* last = Group(1)->Items()[9];
  EXPECT_TRUE(last->IsFullyVisible());
  EXPECT_FALSE(bar.ViewInfo().HasScrollDown());
  EXPECT_FALSE(bar.ScrollDownPressed());
  // One step less would have left the last item cut off.
  const int top = Group(1)->TopVisibleItem();
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(70, 150));
  QTest::mouseClick(&bar, Qt::LeftButton, {}, ToQRect(bar.ViewInfo().ScrollUpRect).center());
  EXPECT_EQ(Group(1)->TopVisibleItem(), top - 1);
  EXPECT_FALSE(last->IsFullyVisible());
  EXPECT_FALSE(bar.ScrollUpPressed());
}

TEST_F(SideBarMouse, MakeVisibleScrollsTheOpenGroupOnly) {
  bar.resize(140, 300);
  ProjectState();
  bar.SetActiveGroupIndex(0);
  TzbSideBarItem* last = Group(1)->Items()[9];
  EXPECT_FALSE(Group(2)->Items()[3]->MakeVisible());  // a closed group: nothing scrolls
  EXPECT_EQ(Group(2)->TopVisibleItem(), 0);
  EXPECT_FALSE(last->MakeVisible());
  EXPECT_GT(Group(1)->TopVisibleItem(), 0);
  EXPECT_TRUE(last->IsFullyVisible());
  EXPECT_TRUE(last->MakeVisible());
  TzbSideBarItem* first = Group(1)->Items()[0];
  EXPECT_FALSE(first->MakeVisible());
  EXPECT_EQ(Group(1)->TopVisibleItem(), 0);
}

TEST_F(SideBarMouse, HotTrackingFollowsThePointerOverItemsAndCaptions) {
  TzbSideBarItem* item = Group(0)->Items()[1];
  int focusChanges = 0;
  bar.OnChangeFocusedItem = [&](TzbSideBar&) { ++focusChanges; };
  QTest::mouseMove(&bar, ItemCentre(bar, *item));
  EXPECT_EQ(bar.FocusedItem(), item);
  EXPECT_FALSE(bar.HotItemPressed());
  EXPECT_EQ(focusChanges, 1);
  // The XP look draws the hot item's picture on the selection colour inside a highlight frame.
  const QImage shot = bar.grab().toImage();
  const TRect frame = bar.ViewInfo().FindItem(item)->ImageFrameRect();
  EXPECT_EQ(FromQColor(shot.pixelColor(frame.Left + 2, frame.Top + 2)), TzbSideBarXPPainter::SelectionColor());
  EXPECT_EQ(FromQColor(shot.pixelColor(frame.Left, frame.Top + 2)), ColorToRGB(clHighlight));
  QTest::mouseMove(&bar, GroupCentre(bar, *Group(1)));
  EXPECT_EQ(bar.HotGroup(), Group(1));
  EXPECT_EQ(bar.FocusedItem(), nullptr);
  EXPECT_EQ(bar.cursor().shape(), Qt::PointingHandCursor);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&bar, &leave);
  EXPECT_EQ(bar.HotGroup(), nullptr);
  EXPECT_EQ(bar.FocusedItem(), nullptr);
  // Pressing a caption and moving off it un-presses it; releasing elsewhere opens nothing.
  QTest::mousePress(&bar, Qt::LeftButton, {}, GroupCentre(bar, *Group(1)));
  EXPECT_TRUE(bar.HotGroupPressed());
  QMouseEvent away(QEvent::MouseMove, QPointF(70, 100), bar.mapToGlobal(QPointF(70, 100)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&bar, &away);
  EXPECT_FALSE(bar.HotGroupPressed());
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(70, 100));
  EXPECT_EQ(bar.ActiveGroup(), Group(0));
}

// Records the region of every paint of a widget.
class TPaintRegions : public QObject {
 public:
  QRegion Region;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) Region += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
};

bool SameRegion(const QRegion& a, const QRegion& b) { return a.subtracted(b).isEmpty() && b.subtracted(a).isEmpty(); }

TEST_F(SideBarMouse, HotTrackingRepaintsOnlyTheItemsAndCaptionsItChanges) {
  struct TCase {
    TzbsbPaintStyle Style;
    bool CaptionRepaints;  // the kinds other than XP repaint the item's caption with its picture
    bool HotGroups;        // the kind tracks hot group captions
  };
  for (const TCase& c : {TCase{sbpsXP, false, true}, TCase{sbpsStandard, true, false}, TCase{sbpsFlat, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.Style));
    bar.SetPaintStyle(c.Style);
    // The pointer starts on the empty part of the open group (its two items stand at the top).
    const TRect start = bar.ViewInfo().ItemsArea;
    QTest::mouseMove(&bar, QPoint(start.Left + 2, start.Bottom - 3));
    TPaintRegions paints;
    bar.installEventFilter(&paints);
    QApplication::processEvents();
    paints.Region = QRegion();
    TzbSideBarItem* item = Group(0)->Items()[1];
    QTest::mouseMove(&bar, ItemCentre(bar, *item));
    QApplication::processEvents();
    const TzbSideItemViewInfo& info = *bar.ViewInfo().FindItem(item);
    const QRegion area(ToQRect(bar.ViewInfo().ItemsArea));
    ASSERT_FALSE(paints.Region.isEmpty());
    EXPECT_TRUE(paints.Region.contains(ToQRect(info.ImageFrameRect())));
    EXPECT_EQ(paints.Region.intersects(ToQRect(info.CaptionRect)), c.CaptionRepaints);
    EXPECT_TRUE(paints.Region.subtracted(area).isEmpty());  // no caption of a group, no other item
    for (const auto& other : bar.ViewInfo().Items())
      if (other->Item != item) EXPECT_FALSE(paints.Region.intersects(ToQRect(other->ImageFrameRect())));
    // Onto a caption: the item left and (where captions track the pointer) that caption repaint.
    const QRegion itemRegion = paints.Region;
    paints.Region = QRegion();
    QTest::mouseMove(&bar, GroupCentre(bar, *Group(1)));
    QApplication::processEvents();
    const QRegion caption(ToQRect(bar.ViewInfo().FindGroup(Group(1))->CaptionRect));
    EXPECT_TRUE(SameRegion(paints.Region, c.HotGroups ? itemRegion + caption : itemRegion));
    bar.removeEventFilter(&paints);
  }
}

TEST_F(SideBarMouse, AnItemHintShowsBelowTheItemAndAKeyHidesIt) {
  TzbSideBarItem* item = Group(0)->Items()[0];
  QTest::mouseMove(&bar, ItemCentre(bar, *item));
  ASSERT_TRUE(bar.HintShown());
  ASSERT_NE(bar.HintWindow(), nullptr);
  EXPECT_TRUE(bar.HintWindow()->isVisible());
  EXPECT_EQ(bar.HintWindow()->text(), QStringLiteral("Übersicht 1"));
  const TRect caption = bar.ViewInfo().FindItem(item)->CaptionRect;
  EXPECT_EQ(bar.HintWindow()->geometry().top(), bar.mapToGlobal(QPoint(0, caption.Bottom + 2 - 1)).y());
  QTest::keyClick(&bar, Qt::Key_A);
  EXPECT_FALSE(bar.HintShown());
  EXPECT_FALSE(bar.HintWindow()->isVisible());
}

TEST_F(SideBarMouse, ARightClickOpensTheItemOrGroupMenu) {
  QMenu groupMenu, itemMenu;
  bar.GroupPopupMenu = &groupMenu;
  QTest::mouseClick(&bar, Qt::RightButton, {}, ItemCentre(bar, *Group(0)->Items()[0]));
  EXPECT_TRUE(groupMenu.isVisible());
  groupMenu.hide();
  bar.ItemPopupMenu = &itemMenu;
  QTest::mouseClick(&bar, Qt::RightButton, {}, ItemCentre(bar, *Group(0)->Items()[0]));
  EXPECT_TRUE(itemMenu.isVisible());
  EXPECT_FALSE(groupMenu.isVisible());
  itemMenu.hide();
  QTest::mouseClick(&bar, Qt::RightButton, {}, GroupCentre(bar, *Group(1)));
  EXPECT_TRUE(groupMenu.isVisible());
  groupMenu.hide();
  EXPECT_TRUE(clicked.empty());
  EXPECT_EQ(bar.ActiveGroup(), Group(0));
}

TEST_F(SideBarTest, AssignCopiesGroupsAndOpensTheFirstVisibleGroup) {
  BuildSampleSideBar(bar, images);
  TzbSideBar copy;
  copy.Groups().Add()->SetCaption("alt");
  copy.Assign(bar);
  ASSERT_EQ(copy.GroupCount(), 6);
  EXPECT_EQ(copy.Groups()[5]->Items()[4]->CustomData, SampleFrame(5, 4));
  EXPECT_EQ(copy.Groups()[5]->Items()[4]->Tag, 154);
  EXPECT_EQ(copy.ActiveGroup(), copy.Groups()[0]);
  EXPECT_EQ(copy.LargeImages(), &images);
}

// Item drags: the pointer moves with the left button held; every event goes to the side bar that
// took the press, as the platform's mouse capture does.
class SideBarDrag : public SideBarTest {
 protected:
  QWidget window;
  TzbSideBar* left = nullptr;
  TzbSideBar* right = nullptr;
  struct TDrop {
    TzbSideBarItem *Source, *Target;
    bool IsCopy;
  };
  std::vector<TDrop> drops;

  void SetUp() override {
    SideBarTest::SetUp();
    window.resize(300, 420);
    left = new TzbSideBar(&window);
    right = new TzbSideBar(&window);
    left->setGeometry(0, 0, 140, 420);
    right->setGeometry(150, 0, 140, 420);
    for (TzbSideBar* b : {left, right}) Fill(b);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // Dragging allowed, clicked items selected, drops recorded; groups "A" and "B" of three items.
  void Fill(TzbSideBar* b) {
    b->DragMode = sbdmAutomatic;
    b->SetCanSelected(true);
    b->OnDragDropItem = [this](TzbSideBarDragObject&, TzbSideBarItem* s, TzbSideBarItem* t, bool c) {
      drops.push_back({s, t, c});
    };
    for (int g = 0; g < 2; ++g) {
      TzbSideGroup* group = b->Groups().Add();
      for (int i = 0; i < 3; ++i) group->Items().Add()->SetCaption(std::string(1, char('A' + g)) + std::to_string(i));
    }
  }

  static void Send(TzbSideBar* source, QEvent::Type type, QPoint local, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(local), QPointF(source->mapToGlobal(local)), button, buttons, modifiers);
    QApplication::sendEvent(source, &e);
  }

  // Presses on an item of source, moves to `to` (in target coordinates) and releases there.
  void Drag(TzbSideBar* source, TzbSideBarItem* item, TzbSideBar* target, QPoint to,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPoint from = ItemCentre(*source, *item);
    Send(source, QEvent::MouseButtonPress, from, Qt::LeftButton);
    Send(source, QEvent::MouseMove, from + QPoint(0, 6), Qt::LeftButton, modifiers);
    const QPoint local = source->mapFromGlobal(target->mapToGlobal(to));
    Send(source, QEvent::MouseMove, local, Qt::LeftButton, modifiers);
    Send(source, QEvent::MouseButtonRelease, local, Qt::NoButton, modifiers);
  }

  std::string Captions(TzbSideBar* b, int group) {
    std::string text;
    TzbSideBarItems& items = b->Groups()[group]->Items();
    for (int i = 0; i < items.Count(); ++i) text += items[i]->Caption() + " ";
    return text;
  }
};

TEST_F(SideBarDrag, MovingFivePixelsStartsNoDragSixDo) {
  TzbSideBarItem* item = left->Groups()[0]->Items()[0];
  const QPoint from = ItemCentre(*left, *item);
  Send(left, QEvent::MouseButtonPress, from, Qt::LeftButton);
  Send(left, QEvent::MouseMove, from + QPoint(5, 5), Qt::LeftButton);
  EXPECT_FALSE(left->IsDragging());
  Send(left, QEvent::MouseMove, from + QPoint(0, 6), Qt::LeftButton);
  ASSERT_TRUE(left->IsDragging());
  EXPECT_EQ(TzbSideBarDragObject::Current()->Item, item);
  Send(left, QEvent::MouseButtonRelease, from + QPoint(0, 6), Qt::NoButton);
  EXPECT_FALSE(left->IsDragging());
  // Dropped on its own place: nothing moves, the event reports no target.
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].Target, nullptr);
  EXPECT_EQ(Captions(left, 0), "A0 A1 A2 ");
  // With the manual drag mode nothing starts.
  left->DragMode = sbdmManual;
  Send(left, QEvent::MouseButtonPress, from, Qt::LeftButton);
  Send(left, QEvent::MouseMove, from + QPoint(0, 30), Qt::LeftButton);
  EXPECT_FALSE(left->IsDragging());
  Send(left, QEvent::MouseButtonRelease, from + QPoint(0, 30), Qt::NoButton);
}

TEST_F(SideBarDrag, AnItemMovesWithinItsGroupAndShowsTheDropIndicator) {
  TzbSideBarItems& items = left->Groups()[0]->Items();
  TzbSideBarItem* a0 = items[0];
  const QPoint from = ItemCentre(*left, *a0);
  Send(left, QEvent::MouseButtonPress, from, Qt::LeftButton);
  Send(left, QEvent::MouseMove, from + QPoint(0, 6), Qt::LeftButton);
  // Below the last item: after it, with the indicator drawn there.
  const TzbSideItemViewInfo& last = *left->ViewInfo().FindItem(items[2]);
  const QPoint below(70, last.Bottom() + 3);
  Send(left, QEvent::MouseMove, below, Qt::LeftButton);
  EXPECT_EQ(left->DropTarget(), items[2]);
  EXPECT_EQ(left->DropPosition(), dpAfter);
  const TRect indicator = left->Painter().DropIndicatorRect();
  EXPECT_EQ(indicator.Top, last.Bottom());
  const QImage shot = left->grab().toImage();
  EXPECT_EQ(FromQColor(shot.pixelColor(70, indicator.Top + 4)), clBlack);
  // On the middle item: it takes that item's place.
  Send(left, QEvent::MouseMove, ItemCentre(*left, *items[2]), Qt::LeftButton);
  EXPECT_EQ(left->DropTarget(), items[2]);
  EXPECT_EQ(left->DropPosition(), dpNone);
  Send(left, QEvent::MouseButtonRelease, ItemCentre(*left, *items[2]), Qt::NoButton);
  EXPECT_EQ(Captions(left, 0), "A1 A2 A0 ");
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].Target, a0);
  EXPECT_FALSE(drops[0].IsCopy);
  EXPECT_EQ(left->SelectedItem(), a0);
  EXPECT_EQ(left->DropPosition(), dpNone);
}

TEST_F(SideBarDrag, CtrlCopiesAndAPlainDropOnAnotherSideBarMoves) {
  TzbSideBarItem* a1 = left->Groups()[0]->Items()[1];
  a1->CustomData = "FrMerker";
  a1->Tag = 5;
  Drag(left, a1, right, ItemCentre(*right, *right->Groups()[0]->Items()[0]), Qt::ControlModifier);
  EXPECT_EQ(Captions(left, 0), "A0 A1 A2 ");
  EXPECT_EQ(Captions(right, 0), "A1 A0 A1 A2 ");
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_TRUE(drops[0].IsCopy);
  EXPECT_EQ(drops[0].Target->CustomData, "FrMerker");
  EXPECT_EQ(drops[0].Target->Tag, 5);
  Drag(left, a1, right, ItemCentre(*right, *right->Groups()[0]->Items()[3]));
  EXPECT_EQ(Captions(left, 0), "A0 A2 ");
  EXPECT_EQ(Captions(right, 0), "A1 A0 A1 A1 A2 ");
  // A side bar that refuses drops in its OnDragOver takes nothing.
  right->OnDragOver = [](TzbSideBar&, const TPoint&, bool& accept) { accept = false; };
  Drag(left, left->Groups()[0]->Items()[0], right, ItemCentre(*right, *right->Groups()[0]->Items()[0]));
  EXPECT_EQ(Captions(left, 0), "A0 A2 ");
  EXPECT_EQ(Captions(right, 0), "A1 A0 A1 A1 A2 ");
  // A drop beside every side bar moves nothing.
  TzbSideBarItem* a0 = left->Groups()[0]->Items()[0];
  Drag(left, a0, left, QPoint(145, 200));
  EXPECT_EQ(Captions(left, 0), "A0 A2 ");
  EXPECT_FALSE(left->IsDragging());
}

// Handlers of a drop that free what the drop stands on: the new item, the dragged item or the side
// bar taking it (OnDragDropItem), the side bar the drag started from (OnEndDrag), and an
// OnDeleteItem of the moved item that removes it again and another item. The drop ends without
// reading what went (ASan), and every item goes once.
TEST_F(SideBarDrag, DropHandlersThatFreeWhatTheDropStandsOn) {
  QPointer<TzbSideBar> source = left, target = right;
  const auto dragA1 = [&](Qt::KeyboardModifiers modifiers) {
    Drag(source, source->Groups()[0]->Items()[1], target, ItemCentre(*target, *target->Groups()[0]->Items()[0]),
         modifiers);
  };
  {
    SCOPED_TRACE("the new item");
    right->OnDragDropItem = [](TzbSideBarDragObject&, TzbSideBarItem*, TzbSideBarItem* made, bool) {
      made->Collection().Remove(made);
    };
    dragA1(Qt::ControlModifier);
    EXPECT_EQ(Captions(left, 0), "A0 A1 A2 ");
    EXPECT_EQ(Captions(right, 0), "A0 A1 A2 ");
    EXPECT_EQ(right->SelectedItem(), nullptr);
  }
  {
    SCOPED_TRACE("the dragged item");
    right->OnDragDropItem = [](TzbSideBarDragObject&, TzbSideBarItem* dragged, TzbSideBarItem*, bool) {
      dragged->Collection().Remove(dragged);
    };
    dragA1(Qt::NoModifier);
    EXPECT_EQ(Captions(left, 0), "A0 A2 ");
    EXPECT_EQ(Captions(right, 0), "A1 A0 A1 A2 ");
  }
  {
    SCOPED_TRACE("an OnDeleteItem that removes the moved item again and another one");
    right->OnDragDropItem = nullptr;
    std::vector<std::string> deleted;
    left->OnDeleteItem = [&](TzbSideBar&, TzbSideBarItem& item) {
      deleted.push_back(item.Caption());
      TzbSideBarItems& items = item.Collection();
      items.Remove(&item);
      if (items.Count() > 1) items.Remove(items[items.Count() - 1] == &item ? items[0] : items[items.Count() - 1]);
    };
    dragA1(Qt::NoModifier);  // moves A2
    EXPECT_EQ(deleted, (std::vector<std::string>{"A2", "A0"}));
    EXPECT_EQ(Captions(left, 0), "");
    EXPECT_EQ(Captions(right, 0), "A2 A1 A0 A1 A2 ");
    left->OnDeleteItem = nullptr;
    left->Groups()[0]->Items().Add()->SetCaption("N0");
    left->Groups()[0]->Items().Add()->SetCaption("N1");
  }
  {
    SCOPED_TRACE("the side bar taking the drop");
    right->OnDragDropItem = [&](TzbSideBarDragObject&, TzbSideBarItem*, TzbSideBarItem*, bool) { delete target.data(); };
    dragA1(Qt::NoModifier);
    EXPECT_TRUE(target.isNull());
    EXPECT_FALSE(left->IsDragging());
    EXPECT_EQ(Captions(left, 0), "N0 N1 ");
  }
  {
    SCOPED_TRACE("the side bar the drag started from");
    int ended = 0;
    left->OnEndDrag = [&](TzbSideBar&, TzbSideBar*, const TPoint&) {
      ++ended;
      delete source.data();
    };
    Drag(source, source->Groups()[0]->Items()[0], source, ItemCentre(*source, *source->Groups()[0]->Items()[1]));
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(source.isNull());
  }
}

// Handlers that free what the side bar stands on while it handles the pointer: the side bar
// itself or the item under the pointer, from the focus, selection, group and leave events of a
// press, a release, a move, a leave and a drop. The side bar reads nothing of what went (ASan).
// `left` takes the pointer; a drop goes from `left` to `right`.
struct TFreeingHandler {
  const char* Name;
  // Sets the handler and gives the pointer input (a drop's drag follows).
  void (*Run)(TzbSideBar* left, TzbSideBar* right, QPointer<TzbSideBar>& l, QPointer<TzbSideBar>& r);
  // Checked afterwards, with the side bars that are left.
  void (*Check)(const QPointer<TzbSideBar>& l, const QPointer<TzbSideBar>& r);
};

class SideBarFreeingHandler : public SideBarDrag, public ::testing::WithParamInterface<TFreeingHandler> {
 public:
  static void RemoveItem(TzbSideBarItem* item) {
    if (item) item->Collection().Remove(item);
  }
  static std::string Captions0(TzbSideBar* b) {
    std::string text;
    TzbSideBarItems& items = b->Groups()[0]->Items();
    for (int i = 0; i < items.Count(); ++i) text += items[i]->Caption() + " ";
    return text;
  }
  static void Press(TzbSideBar* b, QPoint at) { Send(b, QEvent::MouseButtonPress, at, Qt::LeftButton); }
  static void Release(TzbSideBar* b, QPoint at) { Send(b, QEvent::MouseButtonRelease, at, Qt::NoButton); }
  static void Move(TzbSideBar* b, QPoint at) { Send(b, QEvent::MouseMove, at, Qt::NoButton); }
  static QPoint OnItem(TzbSideBar* b, int index) { return ItemCentre(*b, *b->Groups()[0]->Items()[index]); }
  void DragA1(TzbSideBar* from, TzbSideBar* to) { Drag(from, from->Groups()[0]->Items()[1], to, OnItem(to, 0)); }
};

const TFreeingHandler kFreeingHandlers[] = {
    {"PressFocusFreesTheSideBar",
     [](TzbSideBar* a, TzbSideBar*, QPointer<TzbSideBar>& l, QPointer<TzbSideBar>&) {
       a->OnChangeFocusedItem = [&l](TzbSideBar&) { delete l.data(); };
       SideBarFreeingHandler::Press(a, SideBarFreeingHandler::OnItem(a, 1));
     },
     [](const QPointer<TzbSideBar>& l, const QPointer<TzbSideBar>&) { EXPECT_TRUE(l.isNull()); }},
    {"PressFocusFreesThePressedItem",
     [](TzbSideBar* a, TzbSideBar*, QPointer<TzbSideBar>&, QPointer<TzbSideBar>&) {
       a->OnChangeFocusedItem = [](TzbSideBar& bar) { SideBarFreeingHandler::RemoveItem(bar.FocusedItem()); };
       const QPoint at = SideBarFreeingHandler::OnItem(a, 1);
       SideBarFreeingHandler::Press(a, at);
       a->OnChangeFocusedItem = nullptr;
       SideBarFreeingHandler::Release(a, at);
     },
     [](const QPointer<TzbSideBar>& l, const QPointer<TzbSideBar>&) {
       ASSERT_FALSE(l.isNull());
       EXPECT_EQ(SideBarFreeingHandler::Captions0(l), "A0 A2 ");
       EXPECT_EQ(l->SelectedItem(), nullptr);
     }},
    {"PressSelectionFreesTheSideBar",
     [](TzbSideBar* a, TzbSideBar*, QPointer<TzbSideBar>& l, QPointer<TzbSideBar>&) {
       a->OnChangeSelectedItem = [&l](TzbSideBar&) { delete l.data(); };
       SideBarFreeingHandler::Press(a, SideBarFreeingHandler::OnItem(a, 1));
     },
     [](const QPointer<TzbSideBar>& l, const QPointer<TzbSideBar>&) { EXPECT_TRUE(l.isNull()); }},
    {"ReleaseOnACaptionGroupHandlerFreesTheSideBar",
     [](TzbSideBar* a, TzbSideBar*, QPointer<TzbSideBar>& l, QPointer<TzbSideBar>&) {
       a->OnChangeActiveGroup = [&l](TzbSideBar&) { delete l.data(); };
       const QPoint caption = GroupCentre(*a, *a->Groups()[1]);
       SideBarFreeingHandler::Press(a, caption);
       SideBarFreeingHandler::Release(a, caption);
     },
     [](const QPointer<TzbSideBar>& l, const QPointer<TzbSideBar>&) { EXPECT_TRUE(l.isNull()); }},
    {"MoveFocusFreesTheSideBar",
     [](TzbSideBar* a, TzbSideBar*, QPointer<TzbSideBar>& l, QPointer<TzbSideBar>&) {
       a->OnChangeFocusedItem = [&l](TzbSideBar&) { delete l.data(); };
       SideBarFreeingHandler::Move(a, SideBarFreeingHandler::OnItem(a, 2));
     },
     [](const QPointer<TzbSideBar>& l, const QPointer<TzbSideBar>&) { EXPECT_TRUE(l.isNull()); }},
    {"MoveFocusFreesTheItemUnderThePointer",
     [](TzbSideBar* a, TzbSideBar*, QPointer<TzbSideBar>&, QPointer<TzbSideBar>&) {
       a->OnChangeFocusedItem = [](TzbSideBar& bar) { SideBarFreeingHandler::RemoveItem(bar.FocusedItem()); };
       SideBarFreeingHandler::Move(a, SideBarFreeingHandler::OnItem(a, 2));
     },
     [](const QPointer<TzbSideBar>& l, const QPointer<TzbSideBar>&) {
       ASSERT_FALSE(l.isNull());
       EXPECT_EQ(SideBarFreeingHandler::Captions0(l), "A0 A1 ");
     }},
    {"LeaveFocusFreesTheSideBar",
     [](TzbSideBar* a, TzbSideBar*, QPointer<TzbSideBar>& l, QPointer<TzbSideBar>&) {
       SideBarFreeingHandler::Move(a, SideBarFreeingHandler::OnItem(a, 0));
       a->OnChangeFocusedItem = [&l](TzbSideBar&) { delete l.data(); };
       QEvent leave(QEvent::Leave);
       QApplication::sendEvent(a, &leave);
     },
     [](const QPointer<TzbSideBar>& l, const QPointer<TzbSideBar>&) { EXPECT_TRUE(l.isNull()); }},
    {"DropSelectionFreesTheSideBarTakingIt",
     [](TzbSideBar*, TzbSideBar* b, QPointer<TzbSideBar>&, QPointer<TzbSideBar>& r) {
       b->OnChangeSelectedItem = [&r](TzbSideBar&) { delete r.data(); };
     },
     [](const QPointer<TzbSideBar>& l, const QPointer<TzbSideBar>& r) {
       EXPECT_TRUE(r.isNull());
       ASSERT_FALSE(l.isNull());
       EXPECT_FALSE(l->IsDragging());
     }},
    {"DropSelectionFreesTheNewItem",
     [](TzbSideBar*, TzbSideBar* b, QPointer<TzbSideBar>&, QPointer<TzbSideBar>&) {
       b->OnChangeSelectedItem = [](TzbSideBar& bar) { SideBarFreeingHandler::RemoveItem(bar.SelectedItem()); };
     },
     [](const QPointer<TzbSideBar>& l, const QPointer<TzbSideBar>& r) {
       ASSERT_FALSE(l.isNull());
       ASSERT_FALSE(r.isNull());
       EXPECT_EQ(SideBarFreeingHandler::Captions0(r), "A0 A1 A2 ");
       EXPECT_EQ(SideBarFreeingHandler::Captions0(l), "A0 A1 A2 ");  // the dragged item stays: its copy went
       EXPECT_FALSE(l->IsDragging());
     }},
};

TEST_P(SideBarFreeingHandler, TheSideBarReadsNothingOfWhatWent) {
  const TFreeingHandler& k = GetParam();
  QPointer<TzbSideBar> l = left, r = right;
  k.Run(left, right, l, r);
  if (std::string(k.Name).rfind("Drop", 0) == 0) DragA1(left, right);
  k.Check(l, r);
}

INSTANTIATE_TEST_SUITE_P(Cases, SideBarFreeingHandler, ::testing::ValuesIn(kFreeingHandlers),
                         [](const ::testing::TestParamInfo<TFreeingHandler>& info) { return info.param.Name; });

// A drag resting on a scroll zone enables the scroll timer once: the drag's further moves there
// leave it running as it is (restarted by every move, it would not tick while the pointer moves).
TEST_F(SideBarDrag, MovesOverTheScrollZoneLeaveTheRunningScrollTimerAlone) {
  for (int i = 3; i < 30; ++i) left->Groups()[0]->Items().Add()->SetCaption("A" + std::to_string(i));
  left->SetScrollDelay(100000);
  QTimer* scroll = nullptr;
  for (QTimer* t : left->findChildren<QTimer*>())
    if (t->interval() == 100000) scroll = t;
  ASSERT_NE(scroll, nullptr);
  scroll->setTimerType(Qt::PreciseTimer);  // its remaining time exact to the millisecond
  TzbSideBarViewInfo& vi = left->ViewInfo();
  ASSERT_TRUE(vi.HasScrollDown());
  const QPoint from = ItemCentre(*left, *left->Groups()[0]->Items()[0]);
  Send(left, QEvent::MouseButtonPress, from, Qt::LeftButton);
  Send(left, QEvent::MouseMove, from + QPoint(0, 6), Qt::LeftButton);
  ASSERT_TRUE(left->IsDragging());
  const QPoint zone(70, left->ViewInfo().ItemsArea.Bottom - 4);
  Send(left, QEvent::MouseMove, zone, Qt::LeftButton);
  ASSERT_TRUE(scroll->isActive());
  EXPECT_TRUE(left->ScrollDownPressed());
  // The timer has run a little of its time; the next moves in the zone take none of it back.
  ASSERT_TRUE(QTest::qWaitFor([scroll] { return scroll->remainingTime() < 100000 - 20; }, 5000));
  const int left1 = scroll->remainingTime();
  Send(left, QEvent::MouseMove, zone + QPoint(0, 1), Qt::LeftButton);
  Send(left, QEvent::MouseMove, zone + QPoint(3, 1), Qt::LeftButton);
  EXPECT_TRUE(scroll->isActive());
  EXPECT_LE(scroll->remainingTime(), left1);
  Send(left, QEvent::MouseButtonRelease, zone, Qt::NoButton);
  EXPECT_FALSE(left->IsDragging());
}

TEST_F(SideBarDrag, DraggingOverACaptionOpensThatGroup) {
  TzbSideBarItem* a0 = left->Groups()[0]->Items()[0];
  const QPoint from = ItemCentre(*left, *a0);
  Send(left, QEvent::MouseButtonPress, from, Qt::LeftButton);
  Send(left, QEvent::MouseMove, from + QPoint(0, 6), Qt::LeftButton);
  Send(left, QEvent::MouseMove, GroupCentre(*left, *left->Groups()[1]), Qt::LeftButton);
  EXPECT_EQ(left->ActiveGroup(), left->Groups()[1]);
  const QPoint onB1 = ItemCentre(*left, *left->Groups()[1]->Items()[1]);
  Send(left, QEvent::MouseMove, onB1, Qt::LeftButton);
  Send(left, QEvent::MouseButtonRelease, onB1, Qt::NoButton);
  EXPECT_EQ(Captions(left, 0), "A1 A2 ");
  EXPECT_EQ(Captions(left, 1), "B0 A0 B1 B2 ");
}

TEST_F(SideBarMouse, ACaptionEditTakesItsTextOnReturnOrAPressAndDropsItOnEscOrRemoval) {
  std::vector<std::string> renamed;
  int afterEdits = 0;
  bar.OnChangeGroupCaption = [&](TzbSideGroup& sender, TzbSideGroup& group) {
    EXPECT_EQ(&sender, &group);
    renamed.push_back(group.Caption());
  };
  bar.OnAfterEdit = [&](TzbSideBar&) { ++afterEdits; };
  ASSERT_TRUE(bar.EditGroupCaption(Group(1)));
  bar.Editor()->setText(QStringLiteral("Teile"));
  QTest::keyClick(bar.Editor(), Qt::Key_Return);
  EXPECT_FALSE(bar.IsEditing());
  EXPECT_EQ(Group(1)->Caption(), "Teile");
  EXPECT_EQ(renamed, std::vector<std::string>{"Teile"});
  TzbSideBarItem* item = Group(0)->Items()[0];
  ASSERT_TRUE(bar.EditItemCaption(item));
  bar.Editor()->setText(QStringLiteral("Weg damit"));
  QTest::keyClick(bar.Editor(), Qt::Key_Escape);
  EXPECT_EQ(AnsiToUtf8(item->Caption()), "Übersicht 1");
  // An empty text never becomes a caption; a press elsewhere ends the edit taking the text.
  ASSERT_TRUE(bar.EditItemCaption(item));
  bar.Editor()->setText(QString());
  QTest::mouseClick(&bar, Qt::LeftButton, {}, ItemCentre(bar, *Group(0)->Items()[1]));
  EXPECT_FALSE(bar.IsEditing());
  EXPECT_TRUE(clicked.empty());
  EXPECT_EQ(AnsiToUtf8(item->Caption()), "Übersicht 1");
  ASSERT_TRUE(bar.EditItemCaption(item));
  bar.Editor()->setText(QStringLiteral("Neu"));
  QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(70, 300));
  EXPECT_EQ(item->Caption(), "Neu");
  // Removing the edited item ends the edit without its text.
  ASSERT_TRUE(bar.EditItemCaption(item));
  Group(0)->Items().Delete(0);
  EXPECT_FALSE(bar.IsEditing());
  EXPECT_EQ(afterEdits, 5);
  bar.OnBeforeEdit = [](TzbSideBar&, bool& allow) { allow = false; };
  EXPECT_FALSE(bar.EditGroupCaption(Group(0)));
  EXPECT_FALSE(bar.EditItemCaption(Group(2)->Items()[0]));  // not laid out
}

// The action of a stored item may free the side-bar item it was clicked through, or the side bar
// itself; so may the handler that follows a caption edit. The side bar then reports nothing more
// and touches nothing of what went (the address sanitizer watches).
TEST_F(SideBarTest, HandlersThatFreeTheClickedItemOrTheSideBarEndTheClickOrTheEdit) {
  TzbSideBarStore store;
  TzbStoredSideItem* stored = store.CreateItem();
  stored->Name = "Senden";
  QAction action(QStringLiteral("Senden"));
  stored->SetAction(&action);
  std::vector<std::string> reported;
  const auto report = [&](TzbSideBar&, TzbSideBarItem& item) { reported.push_back(item.Caption()); };
  {
    SCOPED_TRACE("the item");
    bar.SetStore(&store);
    MakeGroups(1);
    TzbSideBarItem* item = Group(0)->Items().Add();
    item->SetStoredItem(stored);
    bar.OnItemClick = report;
    const QMetaObject::Connection c =
        QObject::connect(&action, &QAction::triggered, [&] { item->Collection().Remove(item); });
    bar.DoItemClick(*item);
    QObject::disconnect(c);
    EXPECT_EQ(Group(0)->Items().Count(), 0);
    EXPECT_TRUE(reported.empty());
    // An action that leaves the item alone is followed by the side bar's click.
    TzbSideBarItem* kept = Group(0)->Items().Add();
    kept->SetStoredItem(stored);
    bar.DoItemClick(*kept);
    EXPECT_EQ(reported, std::vector<std::string>{"Senden"});
    Group(0)->Items().Remove(kept);
    bar.SetStore(nullptr);
  }
  reported.clear();
  {
    SCOPED_TRACE("the side bar by the action");
    auto* other = new TzbSideBar;
    other->SetStore(&store);
    other->Groups().Add()->SetCaption("G");
    TzbSideBarItem* item = other->Groups()[0]->Items().Add();
    item->SetStoredItem(stored);
    other->OnItemClick = report;
    const QMetaObject::Connection c = QObject::connect(&action, &QAction::triggered, [&] { delete other; });
    other->DoItemClick(*item);
    QObject::disconnect(c);
    EXPECT_TRUE(reported.empty());
  }
  {
    SCOPED_TRACE("the side bar after a caption edit");
    auto* other = new TzbSideBar;
    other->resize(140, 420);
    other->Groups().Add()->SetCaption("G");
    other->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other));
    QPointer<TzbSideBar> watch(other);
    other->OnAfterEdit = [&](TzbSideBar& sender) { delete &sender; };
    ASSERT_TRUE(other->EditGroupCaption(other->Groups()[0]));
    other->Editor()->setText(QStringLiteral("Neu"));
    other->EndEdit(true);
    EXPECT_TRUE(watch.isNull());
  }
}

TEST(SideBarAnimation, TheBandSlidesInGrowingStepsUntilOneCaptionHeightRemains) {
  test::EnsureApplication();
  // A picture with a red caption at the bottom of a 100-pixel band.
  QImage frame(20, 120, QImage::Format_RGB32);
  frame.fill(Qt::white);
  for (int y = 80; y < 100; ++y)
    for (int x = 0; x < 20; ++x) frame.setPixelColor(x, y, Qt::red);
  TzbSideBarAnimation animation(frame, Rect(0, 0, 20, 100), true, 20);
  std::int64_t now = 0;
  std::vector<int> captionTops;
  QImage last;
  const int steps =
      animation.Run([](TCanvas& canvas, const TRect& r) { canvas.Painter().fillRect(ToQRect(r), Qt::green); },
                    [&](const QImage& picture) {
                      int top = -1;
                      for (int y = 0; y < 100 && top < 0; ++y)
                        if (picture.pixelColor(5, y) == QColor(Qt::red)) top = y;
                      captionTops.push_back(top);
                      last = picture;
                    },
                    [&] { return now += 30; });  // 30 ms per reading: the amount grows every second step
  ASSERT_EQ(steps, static_cast<int>(captionTops.size()));
  // Amounts 1, 1, 3, 3, 5, 5, 7, 7, 9, 9, 11, 11, ...: the caption moves up by them.
  ASSERT_GE(captionTops.size(), 4u);
  EXPECT_EQ(captionTops[0], 79);
  EXPECT_EQ(captionTops[1], 78);
  EXPECT_EQ(captionTops[2], 75);
  EXPECT_EQ(captionTops[3], 72);
  EXPECT_LE(captionTops.back(), 0 + 2);                   // ended with at most one caption height left
  EXPECT_EQ(last.pixelColor(5, 99), QColor(Qt::green));   // the uncovered strip shows the background
  EXPECT_EQ(last.pixelColor(5, 110), QColor(Qt::white));  // outside the band nothing moved
}

TEST_F(SideBarMouse, AfterTheGroupChangeAnimationTheSideBarShowsTheNewLayout) {
  QTest::mouseClick(&bar, Qt::LeftButton, {}, GroupCentre(bar, *Group(4)));
  ASSERT_EQ(bar.ActiveGroup(), Group(4));
  QTest::mouseClick(&bar, Qt::LeftButton, {}, GroupCentre(bar, *Group(1)));
  ASSERT_EQ(bar.ActiveGroup(), Group(1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !bar.IsAnimating(); }, 10000));
  const QImage shown = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QImage expected(bar.size(), QImage::Format_RGB32);
  TCanvas canvas(&expected);
  bar.PaintTo(canvas);
  EXPECT_EQ(shown, expected);
}

// The group change returns at once; its animation then runs one shown step per turn of the event
// loop, so a click during it is taken: on an item of the opened group it fires that item, on a
// caption it opens that group and the animation in progress gives way to the new layout.
TEST_F(SideBarMouse, TheGroupChangeAnimationLeavesTheInputFree) {
  const auto shownPicture = [&] { return bar.grab().toImage().convertToFormat(QImage::Format_RGB32); };
  const auto layoutPicture = [&] {
    QImage expected(bar.size(), QImage::Format_RGB32);
    TCanvas canvas(&expected);
    bar.PaintTo(canvas);
    return expected;
  };
  struct TCase {
    int From, To;
    bool ClickItem;  // else a click on the first group's caption during the animation
  };
  for (const TCase& c : {TCase{0, 4, true}, TCase{4, 1, true}, TCase{1, 4, false}}) {
    SCOPED_TRACE(testing::Message() << c.From << " -> " << c.To);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, GroupCentre(bar, *Group(c.From)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar.IsAnimating(); }, 10000));
    ASSERT_EQ(bar.ActiveGroup(), Group(c.From));
    clicked.clear();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, GroupCentre(bar, *Group(c.To)));
    ASSERT_EQ(bar.ActiveGroup(), Group(c.To));
    EXPECT_TRUE(bar.IsAnimating()) << "the whole animation ran inside the click";
    // Frames follow one another while the event loop turns.
    const QImage first = shownPicture();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar.IsAnimating() || shownPicture() != first; }, 10000));
    if (c.ClickItem) {
      TzbSideBarItem* item = Group(c.To)->Items()[0];
      QTest::mouseClick(&bar, Qt::LeftButton, {}, ItemCentre(bar, *item));
      ASSERT_EQ(clicked.size(), 1u);
      EXPECT_EQ(clicked[0], item);
      ASSERT_TRUE(QTest::qWaitFor([&] { return !bar.IsAnimating(); }, 10000));
    } else {
      QTest::mouseClick(&bar, Qt::LeftButton, {}, GroupCentre(bar, *Group(0)));
      EXPECT_EQ(bar.ActiveGroup(), Group(0));
      // The second change shows its layout without an animation of its own.
      EXPECT_FALSE(bar.IsAnimating());
      ASSERT_TRUE(QTest::qWaitFor([&] { return !bar.IsAnimating(); }, 10000));
    }
    EXPECT_EQ(shownPicture(), layoutPicture());
  }
}

TEST_F(SideBarTest, SelectionNeedsCanSelected) {
  MakeGroups(1);
  TzbSideBarItem* item = Group(0)->Items().Add();
  int selections = 0;
  bar.OnChangeSelectedItem = [&](TzbSideBar&) { ++selections; };
  bar.SelectItem(item);
  EXPECT_EQ(bar.SelectedItem(), nullptr);
  EXPECT_EQ(selections, 0);
  bar.SetCanSelected(true);
  bar.SelectItem(item);
  EXPECT_EQ(bar.SelectedItem(), item);
  Group(0)->Items().Delete(0);
  EXPECT_EQ(bar.SelectedItem(), nullptr);
  EXPECT_EQ(selections, 2);
}

// An item that follows a stored item and is copied (Ctrl) or moved to a side bar of another store
// keeps what it shows there but does not follow that stored item: freeing the stored item later
// frees its followers in its own store's side bars and leaves the copy alone (ASan).
TEST_F(SideBarDrag, AnItemTakenToASideBarOfAnotherStoreNoLongerFollowsItsStoredItem) {
  for (const bool copy : {true, false}) {
    SCOPED_TRACE(copy ? "copy" : "move");
    TzbSideBarStore own, other;
    TzbStoredSideItem* stored = own.CreateItem();
    stored->SetCaption("Senden");
    stored->SetLargeImage(2);
    left->SetStore(&own);  // a new store clears the groups
    right->SetStore(&other);
    left->Groups().Add()->Items().Add()->SetStoredItem(stored);
    right->Groups().Add()->Items().Add()->SetCaption("B0");
    left->SetActiveGroupIndex(0);
    right->SetActiveGroupIndex(0);
    QApplication::processEvents();
    TzbSideBarItem* follower = left->Groups()[0]->Items()[0];
    Drag(left, follower, right, ItemCentre(*right, *right->Groups()[0]->Items()[0]),
         copy ? Qt::ControlModifier : Qt::NoModifier);
    ASSERT_EQ(Captions(right, 0), "Senden B0 ");
    TzbSideBarItem* taken = right->Groups()[0]->Items()[0];
    EXPECT_EQ(taken->StoredItem(), nullptr);
    EXPECT_EQ(taken->LargeImage(), 2);
    EXPECT_EQ(left->Groups()[0]->Items().Count(), copy ? 1 : 0);
    own.FreeItem(stored);
    EXPECT_EQ(left->Groups()[0]->Items().Count(), 0);
    EXPECT_EQ(Captions(right, 0), "Senden B0 ");
    right->repaint();
    // Within the same store the copy follows the stored item.
    TzbStoredSideItem* shared = other.CreateItem();
    shared->SetCaption("Teilen");
    right->Groups()[0]->Items()[1]->SetStoredItem(shared);
    QApplication::processEvents();
    Drag(right, right->Groups()[0]->Items()[1], right, ItemCentre(*right, *right->Groups()[0]->Items()[0]),
         Qt::ControlModifier);
    ASSERT_EQ(Captions(right, 0), "Teilen Senden Teilen ");
    EXPECT_EQ(right->Groups()[0]->Items()[0]->StoredItem(), shared);
    left->SetStore(nullptr);
    right->SetStore(nullptr);
    drops.clear();
  }
}

TEST_F(SideBarTest, AnItemFollowsItsStoredItemUntilItsOwnValueDiffers) {
  TzbSideBarStore store;
  TzbStoredSideItem* stored = store.CreateItem();
  stored->Name = "Transfer";
  stored->SetCaption("Senden");
  stored->SetLargeImage(3);
  bar.SetStore(&store);
  {
    // The store's pictures serve a side bar without its own, and their end is noticed.
    TzbSideBarImageList storeImages(24, 24);
    store.SetLargeImages(&storeImages);
    EXPECT_EQ(bar.GetLargeImages(), &storeImages);
    EXPECT_EQ(bar.ViewInfo().ImageWidth(true), 24);
  }
  EXPECT_EQ(store.LargeImages(), nullptr);
  EXPECT_EQ(bar.ViewInfo().ImageWidth(true), 32);
  MakeGroups(1);
  TzbSideBarItem* item = Group(0)->Items().Add();
  item->SetStoredItem(stored);
  EXPECT_TRUE(item->IsDefault());
  EXPECT_EQ(item->Caption(), "Senden");
  EXPECT_EQ(item->LargeImage(), 3);
  stored->SetEnabled(false);
  EXPECT_FALSE(item->GetEnabled());
  item->SetCaption("Anders");
  EXPECT_FALSE(item->IsDefault());
  EXPECT_EQ(item->Caption(), "Anders");
  EXPECT_EQ(store.FindByName("TRANSFER"), stored);
  // A category in use cannot go; freeing the stored item frees its followers.
  EXPECT_THROW(store.Categories().Delete(0), EzbSideBarError);
  EXPECT_THROW(store.Categories().Clear(), EzbSideBarError);
  store.Categories().Insert(0, "Vorne");
  EXPECT_EQ(stored->Category(), 1);
  std::vector<std::string> deleted;
  bar.OnDeleteItem = [&](TzbSideBar&, TzbSideBarItem& i) { deleted.push_back(i.Caption()); };
  // Moving the stored item to another store frees its followers here as well.
  TzbSideBarStore other;
  TzbSideBarItem* follower = Group(0)->Items().Add();
  follower->SetStoredItem(stored);
  store.MoveItemTo(stored, other);
  EXPECT_EQ(&stored->Store(), &other);
  EXPECT_EQ(store.Count(), 0);
  EXPECT_EQ(stored->Category(), 0);
  EXPECT_EQ(Group(0)->Items().Count(), 0);
  EXPECT_EQ(deleted, (std::vector<std::string>{"Senden", "Anders"}));
  // Freeing it frees the followers it has gained since.
  other.MoveItemTo(stored, store);
  Group(0)->Items().Add()->SetStoredItem(stored);
  store.FreeItem(stored);
  EXPECT_EQ(Group(0)->Items().Count(), 0);
  EXPECT_EQ(deleted.size(), 3u);
  store.Categories().Clear();
  EXPECT_EQ(store.Categories().Names(), std::vector<std::string>{"Default"});
}

TEST_F(SideBarTest, PropertySettersRefuseValuesOutsideTheirRange) {
  bar.SetSpaceHeight(4);
  EXPECT_EQ(bar.SpaceHeight(), 7);
  bar.SetSpaceHeight(5);
  EXPECT_EQ(bar.SpaceHeight(), 5);
  bar.SetGroupHeightOffSet(10);
  EXPECT_EQ(bar.GroupHeightOffSet(), 0);
  bar.SetScrollDelay(0);
  EXPECT_EQ(bar.ScrollDelay(), 300);
  bar.BkGround().SetStep(0);
  EXPECT_EQ(bar.BkGround().Step(), 2);
  // GroupHeightOffSet 3 gives captions 6 pixels plus the font height in every style.
  bar.SetGroupHeightOffSet(3);
  const int fontHeight = QFontMetrics(bar.GroupFont().Font).height();
  for (TzbsbPaintStyle style : {sbpsStandard, sbpsFlat, sbpsXP, sbpsW2K}) {
    bar.SetPaintStyle(style);
    EXPECT_EQ(bar.ViewInfo().GetGroupHeight(), 6 + fontHeight) << style;
  }
}

TEST_F(SideBarTest, LayoutOfCaptionsItemsAndTheItemsArea) {
  MakeGroups(3);
  bar.SetPaintStyle(sbpsXP);
  for (int i = 0; i < 2; ++i) Group(1)->Items().Add()->SetCaption("Eintrag");
  bar.SetActiveGroupIndex(1);
  TzbSideBarViewInfo& vi = bar.ViewInfo();
  const int h = vi.GetGroupHeight();
  ASSERT_EQ(vi.Groups().size(), 3u);
  EXPECT_EQ(vi.Groups()[0].CaptionRect, Rect(1, 1, 139, 1 + h));
  EXPECT_EQ(vi.Groups()[1].CaptionRect, Rect(1, 1 + h, 139, 1 + 2 * h));
  EXPECT_EQ(vi.Groups()[2].CaptionRect, Rect(1, 419 - h, 139, 419));  // stacked against the bottom
  EXPECT_EQ(vi.ItemsArea, Rect(2, 1 + 2 * h, 138, 419 - h));
  ASSERT_EQ(vi.Items().size(), 2u);
  // No picture list: a 32 x 32 box centred in the client rectangle.
  const TRect image = vi.Items()[0]->ImageRect;
  EXPECT_EQ(image, Bounds(1 + (138 - 32) / 2, vi.ItemsArea.Top + 7 + 7, 32, 32));
  EXPECT_EQ(vi.Items()[0]->CaptionRect.Top, image.Bottom + 7);
  // Without captions the items area is the client rectangle deflated by 1.
  bar.SetShowGroups(false);
  EXPECT_TRUE(bar.ViewInfo().Groups().empty());
  EXPECT_EQ(bar.ViewInfo().ItemsArea, Rect(2, 1, 138, 419));
  // Small icons: the caption beside the picture.
  bar.SetShowGroups(true);
  Group(1)->SetIconType(zbsgSmallIcon);
  const TzbSideItemViewInfo& small = *bar.ViewInfo().Items()[0];
  EXPECT_EQ(small.ImageRect.Left, 1 + 7);
  EXPECT_EQ(small.CaptionRect.Left, small.ImageRect.Right + 7);
}

TEST_F(SideBarTest, ACollapsedSideBarLaysOutAndPaintsWithoutDividingByZero) {
  BuildSampleSideBar(bar, images);
  bar.show();
  for (QSize size : {QSize(0, 0), QSize(0, 300), QSize(140, 0), QSize(3, 3)}) {
    SCOPED_TRACE(size.width() * 1000 + size.height());
    bar.resize(size);
    TzbSideBarViewInfo& vi = bar.ViewInfo();
    EXPECT_TRUE(vi.Items().empty() || size.height() > 0);
    QImage target(8, 8, QImage::Format_RGB32);
    target.fill(Qt::black);
    TCanvas canvas(&target);
    bar.PaintTo(canvas);
    Group(0)->Items()[1]->MakeVisible();
    bar.ScrollActiveGroup(1);
    bar.SetActiveGroupIndex(2);
    bar.SetActiveGroupIndex(0);
  }
  // A zero-width bar's vertical gradient has no extent: a picture box outside it shows the begin colour.
  bar.resize(0, 300);
  QImage target(40, 40, QImage::Format_RGB32);
  TCanvas canvas(&target);
  bar.Painter().FillBackground(canvas, Rect(0, 0, 40, 40));
  EXPECT_EQ(FromQColor(target.pixelColor(39, 20)), ColorToRGB(clBtnShadow));
}

TEST_F(SideBarTest, GradientShadesAcrossTheWidthAndEqualColoursPaintSolid) {
  bar.resize(100, 50);
  bar.BkGround().SetFillStyle(bfsVert);
  bar.BkGround().SetBeginColor(RGB(0, 0, 0));
  bar.BkGround().SetEndColor(RGB(200, 100, 0));
  bar.BkGround().SetStep(1);
  QImage target(100, 50, QImage::Format_RGB32);
  TCanvas canvas(&target);
  bar.Painter().FillBackground(canvas, Rect(0, 0, 100, 50));
  EXPECT_EQ(FromQColor(target.pixelColor(0, 10)), RGB(0, 0, 0));
  EXPECT_EQ(FromQColor(target.pixelColor(50, 10)), RGB(100, 50, 0));
  EXPECT_EQ(FromQColor(target.pixelColor(99, 40)), RGB(198, 99, 0));
  bar.BkGround().SetEndColor(RGB(0, 0, 0));
  bar.SetColor(clRed);
  bar.Painter().FillBackground(canvas, Rect(0, 0, 100, 50));
  EXPECT_EQ(FromQColor(target.pixelColor(50, 10)), clRed);
}

class SideBarSettingsTest : public SideBarTest {
 protected:
  QTemporaryDir dir;
  QString file;
  int writes = 0;
  void SetUp() override {
    SideBarTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    file = dir.filePath(QStringLiteral("sidebar.ini"));
    bar.SettingsFile = file;
  }
  // Each text goes to a new file: the settings cache would not notice a rewrite of equal size
  // within the same second.
  void WriteIni(const char* text) {
    file = dir.filePath(QStringLiteral("damaged%1.ini").arg(++writes));
    bar.SettingsFile = file;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  }
};

TEST_F(SideBarSettingsTest, TheLayoutComesBackAsItWasStored) {
  BuildSampleSideBar(bar, images);
  Group(2)->SetIconType(zbsgSmallIcon);
  ASSERT_TRUE(bar.SaveToRegistry("Software\\ZORV\\SideBar"));
  TzbSideBar other;
  other.SettingsFile = file;
  other.Groups().Add()->SetCaption("vorher");
  other.LoadFromRegistry("Software\\ZORV\\SideBar");
  ASSERT_EQ(other.GroupCount(), 6);
  for (int g = 0; g < 6; ++g) {
    ASSERT_EQ(other.Groups()[g]->Items().Count(), Group(g)->Items().Count());
    EXPECT_EQ(other.Groups()[g]->Caption(), Group(g)->Caption());
    for (int i = 0; i < Group(g)->Items().Count(); ++i) {
      const TzbSideBarItem& a = *Group(g)->Items()[i];
      const TzbSideBarItem& b = *other.Groups()[g]->Items()[i];
      EXPECT_EQ(b.Caption(), a.Caption());
      EXPECT_EQ(b.CustomData, a.CustomData);
      EXPECT_EQ(b.Tag, a.Tag);
      EXPECT_EQ(b.LargeImage(), a.LargeImage());
    }
  }
  EXPECT_EQ(other.Groups()[2]->IconType(), zbsgSmallIcon);
  EXPECT_EQ(other.ActiveGroup(), other.Groups()[0]);
  // Saving again drops groups that are gone.
  bar.Groups().Delete(5);
  ASSERT_TRUE(bar.SaveToRegistry("Software\\ZORV\\SideBar"));
  QSettings check(file, QSettings::IniFormat);
  EXPECT_FALSE(check.contains(QStringLiteral("Software/ZORV/SideBar/Group5/Caption")));
  EXPECT_EQ(check.value(QStringLiteral("Software/ZORV/SideBar/GroupCount")).toInt(), 5);
}

TEST_F(SideBarSettingsTest, DamagedValuesFallBackToDefaultsAndCountsAreClamped) {
  MakeGroups(2);
  WriteIni(
      "[SideBar]\n"
      "GroupCount=3\n"
      "Group0\\Caption=Eins\n"
      "Group0\\IconType=7\n"
      "Group0\\ItemCount=-4\n"
      "Group1\\IconType=klein\n"
      "Group1\\ItemCount=2000000000\n"
      "Group1\\Item0\\Caption=Gut\n"
      "Group1\\Item0\\LargeImage=-80\n"
      "Group1\\Item0\\SmallImage=abc\n"
      "Group1\\Item0\\Tag=12x\n"
      "Group1\\Item0\\IsDefault=vielleicht\n"
      "Group1\\Item1\\LargeImage=4\n");
  bar.LoadFromRegistry("SideBar");
  ASSERT_EQ(bar.GroupCount(), 3);
  EXPECT_EQ(Group(0)->Caption(), "Eins");
  EXPECT_EQ(Group(0)->IconType(), zbsgLargeIcon);
  EXPECT_EQ(Group(0)->Items().Count(), 0);
  EXPECT_EQ(Group(1)->Caption(), kSideBarNewGroup);
  EXPECT_EQ(Group(1)->IconType(), zbsgLargeIcon);
  EXPECT_EQ(Group(1)->Items().Count(), TzbSideBarSettings::kMaxItems);
  const TzbSideBarItem& item = *Group(1)->Items()[0];
  EXPECT_EQ(item.Caption(), "Gut");
  EXPECT_EQ(item.LargeImage(), -1);
  EXPECT_EQ(item.SmallImage(), -1);
  EXPECT_EQ(item.Tag, 0);
  EXPECT_TRUE(item.IsDefault());
  EXPECT_EQ(Group(1)->Items()[1]->LargeImage(), 4);
  EXPECT_EQ(Group(2)->Items().Count(), 0);  // a missing group key keeps its defaults
  // A malformed or missing group count leaves the side bar as it is.
  WriteIni("[SideBar]\nGroupCount=viele\n");
  bar.LoadFromRegistry("SideBar");
  EXPECT_EQ(bar.GroupCount(), 3);
  bar.LoadFromRegistry("Anderswo");
  EXPECT_EQ(bar.GroupCount(), 3);
  WriteIni("[SideBar]\nGroupCount=99999\n");
  bar.LoadFromRegistry("SideBar");
  EXPECT_EQ(bar.GroupCount(), TzbSideBarSettings::kMaxGroups);
}

// A path naming the root of the store is refused: the other settings there (bar layouts, list
// views) stay, also when the side bar writes its layout as it ends.
TEST_F(SideBarSettingsTest, ThePathOfTheStoresRootIsRefusedAndLeavesTheOtherSettings) {
  BuildSampleSideBar(bar, images);
  for (const char* path : {"/", "\\", "", "\\/"}) {
    SCOPED_TRACE(path);
    WriteIni("[Bars]\nCount=5\n[ListView]\nColumns=3\n");
    EXPECT_FALSE(bar.SaveToRegistry(path));
    {
      TzbSideBar ending;
      ending.SettingsFile = file;
      ending.BeginLoading();
      ending.Groups().Add()->SetCaption("A");
      ending.Loaded();
      ending.StoreInRegistry = true;
      ending.RegistryPath = path;
    }
    QSettings stored(file, QSettings::IniFormat);
    EXPECT_EQ(stored.childGroups(), (QStringList{QStringLiteral("Bars"), QStringLiteral("ListView")}));
    EXPECT_EQ(stored.value(QStringLiteral("Bars/Count")).toInt(), 5);
    EXPECT_FALSE(stored.contains(QStringLiteral("GroupCount")));
  }
}

TEST_F(SideBarSettingsTest, LoadedReadsTheStoredLayoutAndTheEndWritesIt) {
  {
    TzbSideBar first;
    first.SettingsFile = file;
    first.StoreInRegistry = true;
    first.RegistryPath = "ZYN\\SB";
    first.BeginLoading();
    first.Groups().Add()->SetCaption("A");
    first.Groups().Add()->SetCaption("B");
    first.Loaded();
    EXPECT_EQ(first.ActiveGroup(), first.Groups()[0]);
  }
  TzbSideBar second;
  second.SettingsFile = file;
  second.StoreInRegistry = true;
  second.RegistryPath = "ZYN\\SB";
  second.BeginLoading();
  second.Loaded();
  ASSERT_EQ(second.GroupCount(), 2);
  EXPECT_EQ(second.Groups()[1]->Caption(), "B");
  EXPECT_EQ(second.ActiveGroup(), second.Groups()[0]);
  second.StoreInRegistry = false;
}

}  // namespace
}  // namespace zyn
