// The whole demo form as the main window shows it: menu bar, five toolbars and the six-group side
// bar in the client area, driven together by mouse input through the form's windows.

#include "BarDemoWindow.h"
#include "model/base/Cp1252.h"
#include "widgets/bars/SideBarGroup.h"
#include "widgets/bars/SideBarGroups.h"
#include "widgets/bars/SideBarItem.h"
#include "widgets/bars/SideBarItems.h"
#include "widgets/bars/SideBarXPPainter.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace zyn {
namespace {

using test::BarDemoWindow;

class BarDemoSideBar : public ::testing::Test, public BarDemoWindow {
 protected:
  TzbSideGroup* Group(int index) const { return SideBar->Groups()[index]; }
  bool ChainClosed() const { return TCustomzbBarControl::ActiveBarControl() == nullptr; }
  void ClickGroup(int index) { Click(SideBarGroupPoint(*Group(index))); }
  std::string ActiveCaption() const {
    return SideBar->ActiveGroup() ? AnsiToUtf8(SideBar->ActiveGroup()->Caption()) : std::string("<none>");
  }
};

TEST_F(BarDemoSideBar, TheSideBarFillsTheLeftOfTheClientAreaBelowTheDocks) {
  ASSERT_NE(SideBar, nullptr);
  EXPECT_EQ(SideBar->parentWidget(), Client);
  EXPECT_EQ(SideBar->GroupCount(), 6);
  const QPoint topLeft = SideBar->mapTo(&Form, QPoint(0, 0));
  EXPECT_EQ(topLeft, QPoint(0, Client->y()));
  EXPECT_EQ(SideBar->width(), SideBarWidth);
  EXPECT_EQ(SideBar->height(), Client->height());
  EXPECT_GE(Client->y(), WindowOf(Toolbars[0])->WindowRect().Bottom - Form.mapToGlobal(QPoint(0, 0)).y());
}

TEST_F(BarDemoSideBar, TheActiveGroupIndexCountsTheVisibleGroupsOnly) {
  // As with a project open: the first group is hidden, the other five stay.
  Group(0)->SetVisible(false);
  QApplication::processEvents();
  struct TCase {
    int Group;
    int VisibleIndex;
    const char* Caption;
  };
  for (const TCase& c : {TCase{4, 3, "Übergabe"}, TCase{1, 0, "Bauteile"}, TCase{5, 4, "Wartung"}}) {
    SCOPED_TRACE(c.Caption);
    ClickGroup(c.Group);
    EXPECT_EQ(ActiveCaption(), c.Caption);
    EXPECT_EQ(SideBar->ActiveGroupIndex(), c.VisibleIndex);
  }
  // Showing the first group again leaves the open group alone; the next group opened counts it again.
  Group(0)->SetVisible(true);
  EXPECT_EQ(ActiveCaption(), "Wartung");
  ClickGroup(2);
  EXPECT_EQ(ActiveCaption(), "Abläufe");
  EXPECT_EQ(SideBar->ActiveGroupIndex(), 2);
  // Setting the index opens the group at that visible place.
  Group(0)->SetVisible(false);
  SideBar->SetActiveGroupIndex(1);
  EXPECT_EQ(ActiveCaption(), "Abläufe");
  EXPECT_EQ(SideBar->ActiveGroupIndex(), 1);
}

TEST_F(BarDemoSideBar, AnItemClickPassesTheItemsFrameKeyBesideTheBarEvents) {
  ClickGroup(4);
  ASSERT_EQ(ActiveCaption(), "Übergabe");
  Events.clear();
  Click(SideBarItemPoint(*Group(4)->Items()[0]));
  Click(SideBarItemPoint(*Group(4)->Items()[2]));
  ClickControl(*ControlIn(WindowOf(Toolbars[3]), "Inhalt1"));
  EXPECT_EQ(Events, (std::vector<std::string>{"OnItemClick:" + test::SampleFrame(4, 0),
                                              "OnItemClick:" + test::SampleFrame(4, 2), "OnClickItem:Inhalt1",
                                              "OnClick:Inhalt1"}));
}

TEST_F(BarDemoSideBar, AClickOnTheSideBarClosesTheOpenMenusAndStillReachesIt) {
  ClickControl(*MenuBarEntry("Datei1"));
  ClickControl(*ControlIn(MenuOf("Datei1"), "Informationen1"));
  ASSERT_NE(MenuOf("Informationen1"), nullptr);
  Events.clear();
  ClickGroup(3);
  EXPECT_EQ(MenuOf("Informationen1"), nullptr);
  EXPECT_EQ(MenuOf("Datei1"), nullptr);
  EXPECT_TRUE(ChainClosed());
  // The press closed the menus without running a command and went on to the side bar, which
  // opened the group; an item click then reaches it as usual.
  EXPECT_TRUE(Events.empty());
  EXPECT_EQ(ActiveCaption(), "Ansichten");
  Click(SideBarItemPoint(*Group(3)->Items()[1]));
  EXPECT_EQ(Events, std::vector<std::string>{"OnItemClick:" + test::SampleFrame(3, 1)});
}

TEST_F(BarDemoSideBar, AMenuOverTheSideBarTakesTheClickItself) {
  // The "Projekt" menu drops over the side bar; a click on its entry runs the command and the side
  // bar below hears nothing.
  ClickControl(*MenuBarEntry("Datei1"));
  TzbBarItemControl* neu = ControlIn(MenuOf("Datei1"), "Drucken1");
  ASSERT_NE(neu, nullptr);
  ASSERT_TRUE(SideBar->rect().contains(SideBar->mapFromGlobal(CenterOf(*neu))));
  Events.clear();
  ClickControl(*neu);
  EXPECT_EQ(Events, (std::vector<std::string>{"OnClickItem:Drucken1", "OnClick:Drucken1"}));
  EXPECT_TRUE(ChainClosed());
}

// The XP look fills and frames the picture of the selected item also when the item is disabled
// (a press on a disabled item selects it).
TEST_F(BarDemoSideBar, APressedDisabledItemShowsTheSelection) {
  TzbSideBarItem* item = SideBar->ActiveGroup()->Items()[1];
  item->SetEnabled(false);
  Click(SideBarItemPoint(*item));
  ASSERT_EQ(SideBar->SelectedItem(), item);
  Move(Client->mapToGlobal(QPoint(Client->width() - 5, Client->height() - 5)));  // off the side bar
  ASSERT_NE(SideBar->FocusedItem(), item);
  const QImage shot = SideBar->grab().toImage();
  const TRect frame = SideBar->ViewInfo().FindItem(item)->ImageFrameRect();
  EXPECT_EQ(FromQColor(shot.pixelColor(frame.Left + 2, frame.Top + 2)), TzbSideBarXPPainter::SelectionColor());
  EXPECT_EQ(FromQColor(shot.pixelColor(frame.Left, frame.Top + 2)), ColorToRGB(clHighlight));
}

// While an item is dragged over the scroll zone the down button scrolls the group but does not
// look pushed.
TEST_F(BarDemoSideBar, AScrollButtonUnderAnItemDragDoesNotLookPushed) {
  SideBar->DragMode = sbdmAutomatic;
  TzbSideGroup* group = SideBar->ActiveGroup();
  while (!SideBar->ViewInfo().HasScrollDown()) {
    group->Items().Add()->SetCaption("Mehr");
    QApplication::processEvents();
  }
  const QRect down = ToQRect(SideBar->ViewInfo().ScrollDownRect);
  const QImage idle = SideBar->grab(down).toImage();
  TzbSideBarItem* item = group->Items()[0];
  const QPoint from = SideBarItemPoint(*item);
  Press(from);
  Move(from + QPoint(0, 8));
  ASSERT_TRUE(SideBar->IsDragging());
  Move(SideBar->mapToGlobal(down.center()));
  ASSERT_TRUE(SideBar->ScrollDownPressed());
  EXPECT_EQ(SideBar->grab(down).toImage(), idle);
  Release(SideBar->mapToGlobal(down.center()));
}

// The open group goes while its caption is being edited, its last item selected under the mouse:
// the editor closes, each item tells OnDeleteItem while the group's list still answers, the
// selection and focus events find the lists there, and another group opens. When the side bar
// itself goes, OnDeleteItem still finds its groups (ASan).
TEST_F(BarDemoSideBar, TheOpenGroupGoingWhileItsCaptionIsEditedTellsTheHandlersWithTheListsThere) {
  TzbSideGroup* open = SideBar->ActiveGroup();
  ASSERT_NE(open, nullptr);
  const int count = open->Items().Count();
  ASSERT_GT(count, 0);
  TzbSideBarItem* last = open->Items()[count - 1];
  Move(SideBarItemPoint(*last));
  Click(SideBarItemPoint(*last));
  QApplication::processEvents();
  ASSERT_EQ(SideBar->SelectedItem(), last);
  std::vector<int> left;  // the items the group's list holds as each is deleted
  int groupsSeen = 0, selectionChanges = 0;
  SideBar->OnDeleteItem = [&](TzbSideBar& bar, TzbSideBarItem& item) {
    left.push_back(item.Group().Items().Count());
    groupsSeen = bar.Groups().Count();
  };
  SideBar->OnChangeSelectedItem = [&](TzbSideBar& bar) {
    ++selectionChanges;
    if (bar.ActiveGroup()) (void)bar.ActiveGroup()->Items().Count();
  };
  SideBar->OnChangeFocusedItem = [&](TzbSideBar& bar) {
    if (bar.ActiveGroup()) (void)bar.ActiveGroup()->Items().Count();
  };
  ASSERT_TRUE(SideBar->EditGroupCaption(open));
  ASSERT_TRUE(SideBar->IsEditing());
  SideBar->Groups().Remove(open);
  QApplication::processEvents();
  std::vector<int> expected;
  for (int n = count; n > 0; --n) expected.push_back(n);
  EXPECT_EQ(left, expected);
  EXPECT_EQ(selectionChanges, 1);
  EXPECT_EQ(SideBar->SelectedItem(), nullptr);
  EXPECT_FALSE(SideBar->IsEditing());
  EXPECT_EQ(SideBar->GroupCount(), 5);
  ASSERT_NE(SideBar->ActiveGroup(), nullptr);
  EXPECT_NE(SideBar->ActiveGroup(), open);

  const int remaining = SideBar->ActiveGroup()->Items().Count();
  left.clear();
  groupsSeen = -1;
  delete SideBar;
  SideBar = nullptr;
  EXPECT_GE(static_cast<int>(left.size()), remaining);
  EXPECT_EQ(groupsSeen, 0);
}

// Removing any item or group ends a caption edit without taking the typed text, also when the
// edited caption is another one's.
TEST_F(BarDemoSideBar, RemovingAnItemOrAGroupEndsAnyCaptionEditWithoutItsText) {
  TzbSideGroup* open = SideBar->ActiveGroup();
  ASSERT_NE(open, nullptr);
  ASSERT_GT(open->Items().Count(), 1);
  TzbSideBarItem* edited = open->Items()[0];
  const std::string caption = edited->Caption();
  ASSERT_TRUE(SideBar->EditItemCaption(edited));
  SideBar->Editor()->setText(QStringLiteral("Getippt"));
  open->Items().Remove(open->Items()[open->Items().Count() - 1]);
  EXPECT_FALSE(SideBar->IsEditing());
  EXPECT_EQ(edited->Caption(), caption);

  const std::string groupCaption = open->Caption();
  ASSERT_TRUE(SideBar->EditGroupCaption(open));
  SideBar->Editor()->setText(QStringLiteral("Getippt"));
  TzbSideGroup* other = Group(5) == open ? Group(4) : Group(5);
  SideBar->Groups().Remove(other);
  EXPECT_FALSE(SideBar->IsEditing());
  EXPECT_EQ(open->Caption(), groupCaption);
}

// The open group removed: the first visible group opens and OnChangeActiveGroup tells it, also
// when no visible group is left to open.
TEST_F(BarDemoSideBar, RemovingTheOpenGroupOpensTheFirstVisibleOneAndTellsIt) {
  int changes = 0;
  SideBar->OnChangeActiveGroup = [&](TzbSideBar&) { ++changes; };
  ClickGroup(3);
  ASSERT_EQ(SideBar->ActiveGroup(), Group(3));
  changes = 0;
  Group(0)->SetVisible(false);
  SideBar->Groups().Remove(Group(3));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(SideBar->ActiveGroup(), Group(1));
  EXPECT_EQ(SideBar->ActiveGroupIndex(), 0);
  // Only the hidden group and the open one left.
  while (SideBar->GroupCount() > 2) SideBar->Groups().Remove(Group(SideBar->GroupCount() - 1));
  ASSERT_EQ(SideBar->ActiveGroup(), Group(1));
  changes = 0;
  SideBar->Groups().Remove(Group(1));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(SideBar->ActiveGroup(), nullptr);
  EXPECT_EQ(SideBar->ActiveGroupIndex(), -1);
}

// Assigning groups whose first one is hidden opens the first visible one.
TEST_F(BarDemoSideBar, AssignedGroupsOpenTheirFirstVisibleGroup) {
  TzbSideBar other;
  other.Groups().Add()->SetCaption("Verborgen");
  other.Groups().Add()->SetCaption("Sichtbar");
  other.Groups()[0]->SetVisible(false);
  SideBar->Groups().Assign(other.Groups());
  ASSERT_EQ(SideBar->GroupCount(), 2);
  EXPECT_FALSE(Group(0)->Visible());
  EXPECT_EQ(SideBar->ActiveGroup(), Group(1));
  EXPECT_EQ(SideBar->ActiveGroupIndex(), 0);
}

// An item dragged to another group: OnStartDrag when it starts, OnDragDrop on the side bar that
// takes it, OnEndDrag on the one it came from; a move shows the side bar's DragCursor.
TEST_F(BarDemoSideBar, AnItemDragTellsItsStartDropAndEnd) {
  SideBar->DragMode = sbdmAutomatic;
  SideBar->DragCursor = Qt::ClosedHandCursor;
  std::vector<std::string> events;
  SideBar->OnStartDrag = [&](TzbSideBar&) { events.push_back("start"); };
  SideBar->OnDragDrop = [&](TzbSideBar& sender, TzbSideBar& source, const TPoint&) {
    events.push_back(&sender == SideBar && &source == SideBar ? "drop" : "drop?");
  };
  SideBar->OnEndDrag = [&](TzbSideBar&, TzbSideBar* target, const TPoint&) {
    events.push_back(target == SideBar ? "end" : "end:nil");
  };
  TzbSideGroup* open = SideBar->ActiveGroup();
  ASSERT_GT(open->Items().Count(), 1);
  TzbSideBarItem* item = open->Items()[0];
  TzbSideBarItem* target = open->Items()[1];
  const QPoint from = SideBarItemPoint(*item);
  Press(from);
  Move(from + QPoint(0, 8));
  ASSERT_TRUE(SideBar->IsDragging());
  EXPECT_EQ(events, std::vector<std::string>{"start"});
  const QPoint to = SideBarItemPoint(*target);
  Move(to);
  EXPECT_EQ(SideBar->cursor().shape(), Qt::ClosedHandCursor);
  Release(to);
  QApplication::processEvents();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "drop", "end"}));

  // Dropped outside any side bar: only the end, without a target.
  events.clear();
  item = open->Items()[0];
  Press(SideBarItemPoint(*item));
  Move(SideBarItemPoint(*item) + QPoint(0, 8));
  ASSERT_TRUE(SideBar->IsDragging());
  const QPoint away = SideBar->mapToGlobal(QPoint(SideBar->width() + 150, SideBar->height() / 2));
  Move(away);
  Release(away);
  QApplication::processEvents();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end:nil"}));
}

TEST_F(BarDemoSideBar, TheWholeFormIsSavedForReview) {
  // A picture for people to look at, not compared: the text depends on the fonts of the machine.
  ClickGroup(1);
  QApplication::processEvents();
  const QImage shot = Form.grab().toImage();
  ASSERT_EQ(shot.size(), Form.size() * Form.devicePixelRatio());
  const QString path = QStringLiteral(ZYN_BINARY_DIR "/bar_demo_window.png");
  QFile::remove(path);
  ASSERT_TRUE(shot.save(path, "PNG"));
  const QImage back(path);
  EXPECT_EQ(back.size(), shot.size());
  // The side bar's gradient and the docks are on it: the top-left pixel below the docks differs
  // from the one at the right of the client area.
  const QPoint side = SideBar->mapTo(&Form, QPoint(2, SideBar->height() - 2));
  const QPoint rest = Client->mapTo(&Form, QPoint(Client->width() - 2, Client->height() - 2));
  EXPECT_NE(back.pixel(side), back.pixel(rest));
}

}  // namespace
}  // namespace zyn
