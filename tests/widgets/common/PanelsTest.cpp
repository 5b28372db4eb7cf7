#include "tests/support/AppFixture.h"
#include "widgets/common/AlignLayout.h"
#include "widgets/common/FoldPanel.h"
#include "widgets/common/Paneles.h"
#include "widgets/common/PlainScrollArea.h"
#include "widgets/common/ZsSplitter.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace zyn {
namespace {

// The main window's arrangement: a side panel at the left, the splitter, and the page area.
struct AppFirst {
  AppFirst() { test::EnsureApp(); }
};

struct SideBarWindow : AppFirst {
  SideBarWindow() {
    window.resize(800, 500);
    auto* layout = new TAlignLayout(&window);
    fold = new TFoldPanel(&window);
    fold->resize(200, 500);
    fold->SetBevelOuter(TBevelCut::bvNone);
    fold->SetSeperated(false);
    fold->SetOrientation(foHorizontal);
    splitter = new TzsSplitter(&window);
    splitter->SetMinSize(130);
    splitter->SetResizeStyle(rsUpdate);
    client = new QWidget(&window);
    layout->AddWidget(fold, alLeft);
    layout->AddWidget(splitter, alLeft);
    layout->AddWidget(client, alClient);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  QPoint ButtonCentre() const { return ToQRect(splitter->ButtonRect()).center(); }
  void ClickButton() { QTest::mouseClick(splitter, Qt::LeftButton, {}, ButtonCentre()); }
  // The pointer moves in screen coordinates while the bar follows it.
  void Drag(int dx, QPoint from = QPoint(5, 20)) {
    const QPoint start = splitter->mapToGlobal(from);
    const auto local = [&](int d) { return splitter->mapFromGlobal(start + QPoint(d, 0)); };
    QTest::mousePress(splitter, Qt::LeftButton, {}, from);
    QTest::mouseMove(splitter, local(dx / 2));
    QTest::mouseMove(splitter, local(dx));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, local(dx));
  }
  QWidget window;
  TFoldPanel* fold;
  TzsSplitter* splitter;
  QWidget* client;
};

TEST(FoldPanel, FoldsToItsStripAndUnfoldsToItsWidth) {
  SideBarWindow w;
  EXPECT_EQ(w.fold->width(), 200);
  EXPECT_EQ(w.fold->Client()->y(), 12);  // below the fold bar (the height of the glyph)
  std::vector<std::string> log;
  w.fold->BeforeCollaps = [&](QObject*) { log.push_back("before collaps"); };
  w.fold->AfterCollaps = [&](QObject*) { log.push_back("after collaps"); };
  w.fold->AfterExpand = [&](QObject*) { log.push_back("after expand"); };
  QTest::mouseClick(w.fold, Qt::LeftButton, {}, w.fold->GlyphRect().center());
  EXPECT_EQ(w.fold->FoldStatus(), fsCollapsed);
  EXPECT_EQ(w.fold->width(), 12);
  EXPECT_FALSE(w.fold->Client()->isVisible());
  EXPECT_EQ(w.splitter->x(), 12);  // the layout follows
  // while folded the width cannot change, the height still follows the layout
  w.fold->resize(300, 500);
  EXPECT_EQ(w.fold->width(), 12);
  w.window.resize(800, 600);
  QApplication::processEvents();
  EXPECT_EQ(w.fold->height(), 600);
  QTest::mouseClick(w.fold, Qt::LeftButton, {}, w.fold->GlyphRect().center());
  EXPECT_EQ(w.fold->FoldStatus(), fsExpanded);
  EXPECT_EQ(w.fold->width(), 200);
  EXPECT_TRUE(w.fold->Client()->isVisible());
  EXPECT_EQ(log, (std::vector<std::string>{"before collaps", "after collaps", "after expand"}));
}

TEST(FoldPanel, UnfoldReturnsToTheWidthTheSplitterGaveIt) {
  SideBarWindow w;
  w.Drag(60);
  EXPECT_EQ(w.fold->width(), 260);
  w.fold->SetFoldStatus(fsCollapsed);
  w.fold->SetFoldStatus(fsCollapsed);  // the current value does nothing
  w.fold->SetFoldStatus(fsExpanded);
  EXPECT_EQ(w.fold->width(), 260);
}

// A panel given its width and folded before its window is first shown (the main window opening
// a project whose first page hides the side bar) unfolds to that width.
TEST(FoldPanel, APanelFoldedBeforeItIsShownUnfoldsToTheWidthItWasGiven) {
  test::EnsureApp();
  QWidget window;
  window.resize(600, 300);
  auto* layout = new TAlignLayout(&window);
  TFoldPanel fold(&window);
  fold.SetOrientation(foHorizontal);
  fold.resize(130, 300);
  layout->AddWidget(&fold, alLeft);
  fold.SetFoldStatus(fsCollapsed);
  window.show();
  QApplication::processEvents();
  ASSERT_EQ(fold.FoldStatus(), fsCollapsed);
  fold.SetFoldStatus(fsExpanded);
  EXPECT_EQ(fold.width(), 130);
}

TEST(FoldPanel, VetoesAndRefusals) {
  SideBarWindow w;
  // a release outside the glyph does not fold
  QTest::mousePress(w.fold, Qt::LeftButton, {}, w.fold->GlyphRect().center());
  QTest::mouseRelease(w.fold, Qt::LeftButton, {}, QPoint(150, 200));
  EXPECT_EQ(w.fold->FoldStatus(), fsExpanded);
  // OnFoldClick keeps the status
  w.fold->OnFoldClick = [](QObject*, TFoldStatus s, bool& doFold) {
    EXPECT_EQ(s, fsExpanded);
    doFold = false;
  };
  QTest::mouseClick(w.fold, Qt::LeftButton, {}, w.fold->GlyphRect().center());
  EXPECT_EQ(w.fold->FoldStatus(), fsExpanded);
  w.fold->OnFoldClick = nullptr;
  // without folding the panel stays open
  w.fold->SetFolding(false);
  w.fold->SetFoldStatus(fsCollapsed);
  EXPECT_EQ(w.fold->FoldStatus(), fsExpanded);
  EXPECT_EQ(w.fold->Client()->geometry(), QRect(0, 0, 200, w.fold->height()));
}

TEST(FoldPanel, InnerPanelMouseEventsArriveInFoldPanelCoordinates) {
  SideBarWindow w;
  std::vector<QPoint> downs;
  int clicks = 0;
  w.fold->OnMouseDown = [&](QObject* sender, Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& p) {
    EXPECT_EQ(sender, w.fold);
    downs.push_back(p);
  };
  w.fold->OnClick = [&](QObject*) { ++clicks; };
  QTest::mouseClick(w.fold->Client(), Qt::LeftButton, {}, QPoint(20, 30));
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0], QPoint(20, 30 + w.fold->Client()->y()));
  EXPECT_EQ(clicks, 1);
  // a move without a button arrives too
  std::vector<QPoint> moves;
  w.fold->OnMouseMove = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& p) { moves.push_back(p); };
  QTest::mouseMove(w.fold->Client(), QPoint(40, 50));
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back(), QPoint(40, 50 + w.fold->Client()->y()));
}

// A double click as the window system delivers it: press, release, the second press (a double
// click) and its release.
TEST(FoldPanel, DoubleClickFiresOnDblClickAndClicksOnlyOnce) {
  SideBarWindow w;
  std::vector<std::string> log;
  w.fold->OnDblClick = [&](QObject* sender) {
    EXPECT_EQ(sender, w.fold);
    log.push_back("dblclick");
  };
  w.fold->OnClick = [&](QObject*) { log.push_back("click"); };
  w.fold->OnMouseDown = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, const QPoint&) { log.push_back("down"); };
  w.fold->OnFoldClick = [&](QObject*, TFoldStatus, bool&) { log.push_back("glyph"); };
  const auto dclick = [&](QWidget* on, QPoint at) {
    QTest::mouseDClick(w.window.windowHandle(), Qt::LeftButton, {}, on->mapTo(&w.window, at));
  };
  // on the glyph: one fold, not a fold and an unfold (the point lies in both glyphs)
  const QPoint glyph(5, 5);
  ASSERT_TRUE(w.fold->GlyphRect().contains(glyph));
  dclick(w.fold, glyph);
  EXPECT_EQ(w.fold->FoldStatus(), fsCollapsed);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "glyph", "dblclick", "down"}));
  // a single click still unfolds
  log.clear();
  QTest::mouseClick(w.fold, Qt::LeftButton, {}, glyph);
  EXPECT_EQ(w.fold->FoldStatus(), fsExpanded);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "glyph"}));
  // on the panel beside the glyph and on the inner panel: one click, then the double click
  for (QWidget* on : {static_cast<QWidget*>(w.fold), static_cast<QWidget*>(w.fold->Client())}) {
    SCOPED_TRACE(on->metaObject()->className());
    const QPoint at = on == w.fold ? QPoint(150, 6) : QPoint(50, 50);
    log.clear();
    dclick(on, at);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click", "dblclick", "down"}));
    // the next press clicks again
    log.clear();
    QTest::mouseClick(on, Qt::LeftButton, {}, at);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click"}));
  }
  EXPECT_EQ(w.fold->FoldStatus(), fsExpanded);
}

TEST(FoldPanel, InnerPanelKeysReachTheFoldPanelButNotThoseOfItsChildren) {
  SideBarWindow w;
  std::vector<std::string> log;
  w.fold->OnKeyDown = [&](QObject* s, int& key, Qt::KeyboardModifiers) {
    EXPECT_EQ(s, w.fold);
    log.push_back("down " + std::to_string(key));
  };
  w.fold->OnKeyPress = [&](QObject*, QChar& c) { log.push_back(std::string("press ") + char(c.unicode())); };
  w.fold->OnKeyUp = [&](QObject*, int& key, Qt::KeyboardModifiers) { log.push_back("up " + std::to_string(key)); };
  w.fold->OnEnter = [&](QObject*) { log.push_back("enter"); };
  w.fold->SetTabStop(true);
  w.window.activateWindow();
  w.fold->Client()->setFocus();
  QApplication::processEvents();
  QTest::keyClick(w.fold->Client(), Qt::Key_A);
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "down 65", "press a", "up 65"}));
  // a key typed into an edit on the panel stays the edit's
  auto* edit = new QLineEdit(w.fold);
  QApplication::processEvents();
  edit->setFocus();
  log.clear();
  QTest::keyClick(edit, Qt::Key_B);
  QTest::keyClick(edit, Qt::Key_Escape);  // ignored by the edit, passed up to the inner panel
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_EQ(edit->text(), "b");
}

// OnEnter and OnExit follow the focus into and out of any control on the panel; moving between
// two of its controls is neither.
TEST(FoldPanel, EnterAndExitFollowTheFocusIntoAndOutOfItsControls) {
  SideBarWindow w;
  auto* outside = new QLineEdit(w.client);
  auto* first = new QLineEdit(w.fold->Client());
  auto* second = new QLineEdit(w.fold->Client());
  second->move(0, 40);
  for (QWidget* edit : {static_cast<QWidget*>(outside), static_cast<QWidget*>(first), static_cast<QWidget*>(second)})
    edit->show();
  w.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
  outside->setFocus();
  QApplication::processEvents();
  std::vector<std::string> log;
  w.fold->OnEnter = [&](QObject* s) { log.push_back(s == w.fold ? "enter" : "?"); };
  w.fold->OnExit = [&](QObject* s) { log.push_back(s == w.fold ? "exit" : "?"); };
  for (QLineEdit* edit : {first, second, outside, second}) {
    edit->setFocus();
    QApplication::processEvents();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit", "enter"}));
}

TEST(FoldPanel, InnerPanelDragEventsArriveInFoldPanelCoordinates) {
  SideBarWindow w;
  QMimeData data;
  data.setText("Kanal");
  QWidget* client = w.fold->Client();
  const QPoint at(15, 25);
  // without OnDragOver nothing may be dropped
  QDragEnterEvent refused(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(client, &refused);
  EXPECT_FALSE(refused.isAccepted());

  std::vector<std::tuple<TDragState, QPoint, bool>> overs;
  w.fold->OnDragOver = [&](QObject* s, QObject*, int x, int y, TDragState state, bool& accept) {
    EXPECT_EQ(s, w.fold);
    overs.emplace_back(state, QPoint(x, y), accept);
    accept = x > 10;
  };
  std::vector<QPoint> drops;
  w.fold->OnDragDrop = [&](QObject*, QObject*, int x, int y) { drops.emplace_back(x, y); };
  const QPoint inFold = at + QPoint(0, client->y());
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(client, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDragMoveEvent move(QPoint(5, 25), Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(client, &move);
  EXPECT_FALSE(move.isAccepted());  // the handler refuses left of x = 10
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(client, &drop);
  ASSERT_EQ(overs.size(), 2u);
  EXPECT_EQ(overs[0], std::make_tuple(dsDragEnter, inFold, true));
  EXPECT_EQ(std::get<0>(overs[1]), dsDragMove);
  EXPECT_EQ(std::get<1>(overs[1]), QPoint(5, 25 + client->y()));
  EXPECT_EQ(drops, (std::vector<QPoint>{inFold}));
}

TEST(FoldPanel, AutomaticDragStartsBeyondTheDragDistanceAndReportsTheTarget) {
  // The platform's drag loop is replaced by a drop on a chosen object.
  struct Dragged : TFoldPanel {
    using TFoldPanel::TFoldPanel;
    QObject* ExecDrag(QPoint& dropPos) override {
      ++drags;
      dropPos = DropPos;
      return Target;
    }
    QObject* Target = nullptr;
    QPoint DropPos;
    int drags = 0;
  };
  test::EnsureApp();
  QWidget window;
  window.resize(600, 400);
  auto* panel = new Dragged(&window);
  panel->setGeometry(0, 0, 200, 300);
  auto* other = new TFoldPanel(&window);
  other->setGeometry(300, 0, 200, 300);
  window.show();
  std::vector<std::string> log;
  panel->OnStartDrag = [&](QObject* s) { log.push_back(s == panel ? "start" : "start?"); };
  panel->OnEndDrag = [&](QObject*, QObject* target, int x, int y) {
    log.push_back(std::string("end ") +
                  (target == other ? "other"
                   : target        ? "?"
                                   : "none") +
                  " " + std::to_string(x) + "," + std::to_string(y));
  };
  QWidget* client = panel->Client();
  const QPoint at(40, 40);
  const int far = QApplication::startDragDistance() + 2;
  // manual mode: no drag
  QTest::mousePress(client, Qt::LeftButton, {}, at);
  QTest::mouseMove(client, at + QPoint(far, 0));
  QTest::mouseRelease(client, Qt::LeftButton, {}, at + QPoint(far, 0));
  EXPECT_EQ(panel->drags, 0);

  panel->SetDragMode(dmAutomatic);
  panel->Target = other->Client();  // dropped on the other panel's content: the other panel counts
  panel->DropPos = QPoint(5, 6);
  QTest::mousePress(client, Qt::LeftButton, {}, at);
  QTest::mouseMove(client, at + QPoint(1, 0));  // within the drag distance
  EXPECT_EQ(panel->drags, 0);
  QTest::mouseMove(client, at + QPoint(far, 0));
  QTest::mouseMove(client, at + QPoint(far * 2, 0));  // one drag per press
  QTest::mouseRelease(client, Qt::LeftButton, {}, at + QPoint(far * 2, 0));
  EXPECT_EQ(panel->drags, 1);
  const QPoint inOther = QPoint(5, 6) + other->Client()->pos();
  const std::string expected = "end other " + std::to_string(inOther.x()) + "," + std::to_string(inOther.y());
  EXPECT_EQ(log, (std::vector<std::string>{"start", expected}));

  log.clear();
  panel->Target = nullptr;  // cancelled
  panel->BeginDrag();
  EXPECT_EQ(log, (std::vector<std::string>{"start", "end none 5,6"}));
}

TEST(FoldPanel, GlyphAtTheRightKeepsTheRightEdge) {
  test::EnsureApp();
  QWidget parent;
  parent.resize(600, 300);
  TFoldPanel fold(&parent);
  fold.setGeometry(300, 0, 200, 300);
  fold.SetOrientation(foHorizontal);
  fold.SetFoldPosition(fpRightTop);
  fold.SetFoldStatus(fsCollapsed);
  EXPECT_EQ(fold.geometry().right(), 499);
  EXPECT_EQ(fold.width(), 12 + 2);  // the glyph plus the raised outer bevel on both sides
  fold.SetFoldStatus(fsExpanded);
  EXPECT_EQ(fold.geometry(), QRect(300, 0, 200, 300));
}

// Turning a folded panel the other way unfolds it to the size it had, then folds it in the new
// dimension; unfolded again it has both its sizes of before.
TEST(FoldPanel, AFoldedPanelTurnedTheOtherWayKeepsItsSizes) {
  test::EnsureApp();
  for (const TFoldOrientation from : {foVertical, foHorizontal}) {
    SCOPED_TRACE(from == foVertical ? "vertical to horizontal" : "horizontal to vertical");
    QWidget parent;
    parent.resize(600, 400);
    TFoldPanel fold(&parent);
    fold.SetOrientation(from);
    fold.setGeometry(10, 20, 200, 150);
    fold.SetFoldStatus(fsCollapsed);
    ASSERT_EQ(from == foVertical ? fold.height() : fold.width(), 12 + 2);
    const TFoldOrientation to = from == foVertical ? foHorizontal : foVertical;
    fold.SetOrientation(to);
    EXPECT_EQ(fold.FoldStatus(), fsCollapsed);
    EXPECT_EQ(fold.size(), to == foHorizontal ? QSize(14, 150) : QSize(200, 14));
    fold.SetFoldStatus(fsExpanded);
    EXPECT_EQ(fold.geometry(), QRect(10, 20, 200, 150));
  }
}

// The border's width is a frame in the panel's colour between the outer and the inner bevel; the
// glyph, the inner panel and the folded strip are laid out as without it.
TEST(FoldPanel, TheBorderWidthInsetsTheFoldBarAndTheInnerPanel) {
  test::EnsureApp();
  struct Case {
    TFoldOrientation orientation;
    TFoldPosition position;
    QRect glyph, client;
  };
  // Glyph 41 x 12 (horizontal) or 12 x 41 (vertical), the raised outer bevel 1, the separator 2;
  // folded, the strip is the glyph plus the bevel on both sides.
  const Case cases[] = {
      {foHorizontal, fpLeftTop, QRect(1, 1, 41, 12), QRect(0, 15, 200, 285)},
      {foHorizontal, fpRightBottom, QRect(200 - 41 - 1, 300 - 12 - 1, 41, 12), QRect(0, 0, 200, 285)},
      {foVertical, fpLeftTop, QRect(1, 1, 12, 41), QRect(15, 0, 185, 300)},
      {foVertical, fpRightBottom, QRect(200 - 12 - 1, 300 - 41 - 1, 12, 41), QRect(0, 0, 185, 300)},
  };
  for (const Case& c : cases) {
    for (const int border : {0, 4}) {
      SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << ", position " << c.position << ", border "
                                      << border);
      QWidget parent;
      parent.resize(600, 400);
      TFoldPanel fold(&parent);
      fold.setGeometry(0, 0, 200, 300);
      fold.SetOrientation(c.orientation);
      fold.SetFoldPosition(c.position);
      fold.SetBorderWidth(border);
      parent.show();  // laid out as shown
      EXPECT_EQ(fold.BorderWidth(), border);
      EXPECT_EQ(fold.GlyphRect(), c.glyph);
      EXPECT_EQ(fold.Client()->geometry(), c.client);
      fold.SetFoldStatus(fsCollapsed);
      EXPECT_EQ(c.orientation == foHorizontal ? fold.width() : fold.height(), 12 + 2);
      fold.SetFoldStatus(fsExpanded);
      EXPECT_EQ(fold.Client()->geometry(), c.client);
    }
  }

  // Painted: the outer bevel at the edge, then the border in the panel's colour, then the inner
  // bevel; seen at the right edge of the fold bar, beside the glyph.
  QWidget parent;
  parent.resize(600, 400);
  TFoldPanel fold(&parent);
  fold.setGeometry(0, 0, 200, 300);
  fold.SetOrientation(foHorizontal);
  fold.SetBevelInner(TBevelCut::bvRaised);
  fold.SetBevelOuter(TBevelCut::bvRaised);
  fold.SetBorderWidth(3);
  const QImage img = fold.grab().toImage();
  const QColor face = img.pixelColor(100, 6);
  EXPECT_NE(img.pixelColor(199, 6), face);  // the outer bevel
  for (int x = 196; x <= 198; ++x) EXPECT_EQ(img.pixelColor(x, 6), face) << "x " << x;
  EXPECT_NE(img.pixelColor(195, 6), face);  // the inner bevel
}

// The pointer on the glyph shows it highlighted; once the pointer is elsewhere, also without a
// move over the panel, the shared hover check shows the normal glyph again.
TEST(FoldPanel, TheHoverCheckShowsTheNormalGlyphOnceThePointerLeft) {
  SideBarWindow w;
  const QPoint glyph = w.fold->GlyphRect().center();
  QCursor::setPos(w.fold->mapToGlobal(glyph));
  QTest::mouseMove(w.fold, glyph);
  ASSERT_TRUE(w.fold->GlyphHighlighted());
  QCursor::setPos(w.client->mapToGlobal(w.client->rect().center()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.fold->GlyphHighlighted(); }, 5000));
}

// A control placed on the fold panel moves onto the inner panel with its own coordinates, below
// the fold bar: at once when it is shown, at the next pass of the event loop otherwise.
TEST(FoldPanel, DroppedControlEndsUpOnTheInnerPanel) {
  SideBarWindow w;
  ASSERT_GT(w.fold->Client()->y(), 0);  // the fold bar is above the inner panel
  auto* label = new QLabel("Seitenleiste", w.fold);
  label->move(0, 0);
  label->show();
  EXPECT_EQ(label->parentWidget(), w.fold->Client());
  EXPECT_EQ(label->pos(), QPoint(0, 0));
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->mapTo(w.fold, QPoint(0, 0)), w.fold->Client()->pos());

  auto* later = new QLabel("Unten", w.fold);
  later->move(4, 30);
  QApplication::processEvents();
  EXPECT_EQ(later->parentWidget(), w.fold->Client());
  EXPECT_EQ(later->pos(), QPoint(4, 30));
  EXPECT_TRUE(later->isVisible());
}

// The fold panel's background picture, its holder and its client bevels are the inner panel's.
TEST(FoldPanel, PictureHolderAndClientBevelsAreTheInnerPanels) {
  SideBarWindow w;
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const int paints = w.fold->Client()->PaintCount();
  w.fold->SetBitmap(picture);
  EXPECT_EQ(w.fold->Client()->Bitmap(), picture);
  EXPECT_EQ(w.fold->Bitmap(), picture);
  TBitmapHolder holder;
  w.fold->SetBitmapHolder(&holder);
  EXPECT_EQ(w.fold->Client()->BitmapHolder(), &holder);
  EXPECT_EQ(w.fold->BitmapHolder(), &holder);
  w.fold->SetClientBevelInner(TBevelCut::bvRaised);
  w.fold->SetClientBevelOuter(TBevelCut::bvLowered);
  w.fold->SetClientBevelWidth(2);
  EXPECT_EQ(w.fold->Client()->BevelInner(), TBevelCut::bvRaised);
  EXPECT_EQ(w.fold->Client()->BevelOuter(), TBevelCut::bvLowered);
  EXPECT_EQ(w.fold->Client()->BevelWidth(), 2);
  EXPECT_EQ(w.fold->ClientBevelWidth(), 2);
  // the panel's own bevels stay as they were
  EXPECT_EQ(w.fold->BevelOuter(), TBevelCut::bvNone);
  QApplication::processEvents();
  EXPECT_GT(w.fold->Client()->PaintCount(), paints);
  w.fold->SetBitmapHolder(nullptr);
  int resized = 0;
  w.fold->OnResize = [&](QObject* sender) {
    EXPECT_EQ(sender, w.fold);
    ++resized;
  };
  w.fold->SetFoldStatus(fsCollapsed);
  EXPECT_GT(resized, 0);
  w.fold->SetFoldStatus(fsExpanded);
  w.fold->OnResize = nullptr;
}

// A tool bar in a sideways strip above a stretching area: narrowed, the strip scrolls and grows by
// its scroll bar's height while its buttons keep their whole captions; widened again, it shrinks
// back to the row's height.
TEST(SidewaysScrollArea, ScrollsRatherThanSqueezingAndMakesRoomForItsScrollBar) {
  test::EnsureApp();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  QScrollArea* strip = NewSidewaysScrollArea();
  auto* row = new QWidget(strip);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  std::vector<QPushButton*> buttons;
  for (const char* caption : {"Variable", "Grafikeditor", "Navigationsinformationen anzeigen"}) {
    buttons.push_back(new QPushButton(QString::fromLatin1(caption)));
    rowLayout->addWidget(buttons.back());
  }
  rowLayout->addStretch();
  strip->setWidget(row);
  layout->addWidget(strip);
  layout->addWidget(new QWidget, 1);
  const int rowHeight = row->minimumSizeHint().height();
  const int barHeight = strip->horizontalScrollBar()->sizeHint().height();
  window.resize(row->minimumSizeHint().width() + 200, 300);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const auto settled = [&](int height) { return QTest::qWaitFor([&] { return strip->height() == height; }); };
  EXPECT_TRUE(settled(rowHeight)) << strip->height();
  EXPECT_FALSE(strip->horizontalScrollBar()->isVisible());

  window.resize(row->minimumSizeHint().width() / 2, 300);
  EXPECT_TRUE(settled(rowHeight + barHeight)) << strip->height();
  EXPECT_TRUE(strip->horizontalScrollBar()->isVisible());
  EXPECT_EQ(strip->viewport()->height(), rowHeight);  // nothing of the row lies under the scroll bar
  for (QPushButton* b : buttons) EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->text().toStdString();
  strip->horizontalScrollBar()->setValue(strip->horizontalScrollBar()->maximum());
  EXPECT_GE(buttons.back()->mapTo(strip->viewport(), QPoint(buttons.back()->width(), 0)).x(), 0);
  EXPECT_LE(buttons.back()->mapTo(strip->viewport(), QPoint(buttons.back()->width(), 0)).x(), strip->viewport()->width());

  window.resize(row->minimumSizeHint().width() + 200, 300);
  EXPECT_TRUE(settled(rowHeight)) << strip->height();
}

TEST(Splitter, ButtonTogglesAndRestores) {
  SideBarWindow w;
  std::vector<std::string> log;
  w.splitter->OnMaximize = [&](QObject*) { log.push_back("max"); };
  w.splitter->OnRestore = [&](QObject*) { log.push_back("restore"); };
  w.ClickButton();
  EXPECT_TRUE(w.splitter->Maximized());
  EXPECT_EQ(w.fold->width(), 130);
  w.ClickButton();
  EXPECT_FALSE(w.splitter->Maximized());
  EXPECT_EQ(w.fold->width(), 200);
  EXPECT_EQ(log, (std::vector<std::string>{"max", "restore"}));
}

// The minimise button of a bar whose neighbour went meanwhile (hidden) still restores: the bar is
// no longer minimised, shows its minimise button again and says so.
TEST(Splitter, RestoringFromMinimisedNeedsNoNeighbour) {
  SideBarWindow w;
  w.splitter->SetButtonStyle(bsWindows);
  std::vector<std::string> log;
  w.splitter->OnMinimize = [&](QObject*) { log.push_back("min"); };
  w.splitter->OnRestore = [&](QObject*) { log.push_back("restore"); };
  const QPoint minimise(4, 22);  // the third caption button down the bar
  QTest::mouseClick(w.splitter, Qt::LeftButton, {}, minimise);
  ASSERT_TRUE(w.splitter->Minimized());
  EXPECT_EQ(w.fold->width(), 130);
  w.fold->hide();
  QTest::mouseClick(w.splitter, Qt::LeftButton, {}, minimise);
  EXPECT_FALSE(w.splitter->Minimized());
  EXPECT_EQ(log, (std::vector<std::string>{"min", "restore"}));
}

TEST(Splitter, AtItsMinimumTheButtonOnlyFlipsTheState) {
  SideBarWindow w;
  w.Drag(-200);  // stops at the minimum of 130, even with AutoSnap
  EXPECT_EQ(w.fold->width(), 130);
  EXPECT_TRUE(w.splitter->Maximized());  // a drag that ends at the minimum
  w.Drag(120);
  EXPECT_EQ(w.fold->width(), 250);
  EXPECT_FALSE(w.splitter->Maximized());
  w.ClickButton();
  EXPECT_EQ(w.fold->width(), 130);
  w.ClickButton();
  EXPECT_EQ(w.fold->width(), 250);
}

TEST(Splitter, PressOnButtonAndMovingResizesInsteadOfToggling) {
  SideBarWindow w;
  w.Drag(10, w.ButtonCentre());
  EXPECT_FALSE(w.splitter->Maximized());
  EXPECT_EQ(w.fold->width(), 210);
}

TEST(Splitter, SnapsClosedOnlyWithMinSizeZero) {
  SideBarWindow w;
  w.splitter->SetMinSize(0);
  w.Drag(-250);
  EXPECT_EQ(w.fold->width(), 0);
}

// Escape ends a drag of the bar while another control has the focus: the neighbour goes back to
// its size before the drag, and moving or releasing the mouse afterwards changes nothing.
TEST(Splitter, EscapeEndsTheDragWhileAnotherControlHasTheFocus) {
  SideBarWindow w;
  auto* edit = new QLineEdit(w.client);
  edit->show();
  w.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w.window; }));
  edit->setFocus();
  ASSERT_TRUE(edit->hasFocus());
  const QPoint from(5, 20);
  const QPoint start = w.splitter->mapToGlobal(from);
  QTest::mousePress(w.splitter, Qt::LeftButton, {}, from);
  QTest::mouseMove(w.splitter, w.splitter->mapFromGlobal(start + QPoint(60, 0)));
  ASSERT_EQ(w.fold->width(), 260);
  QTest::keyClick(w.window.windowHandle(), Qt::Key_Escape);
  EXPECT_EQ(w.fold->width(), 200);
  QTest::mouseMove(w.splitter, w.splitter->mapFromGlobal(start + QPoint(90, 0)));
  QTest::mouseRelease(w.splitter, Qt::LeftButton, {}, w.splitter->mapFromGlobal(start + QPoint(90, 0)));
  EXPECT_EQ(w.fold->width(), 200);
  EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
  QTest::keyClick(w.window.windowHandle(), Qt::Key_A);  // the keys reach the focused control again
  EXPECT_EQ(edit->text(), "a");
}

// With the line style the neighbour keeps its size while the bar is dragged; a line shows where
// the bar goes, and the size changes when the mouse is released.
TEST(Splitter, LineStyleShowsWhereTheBarGoesAndResizesOnRelease) {
  SideBarWindow w;
  w.splitter->SetResizeStyle(rsLine);
  const QPoint from(5, 20);
  const QPoint start = w.splitter->mapToGlobal(from);
  const QRect bar = w.splitter->geometry();
  QTest::mousePress(w.splitter, Qt::LeftButton, {}, from);
  QTest::mouseMove(w.splitter, w.splitter->mapFromGlobal(start + QPoint(60, 0)));
  EXPECT_EQ(w.fold->width(), 200);
  QWidget* line = w.splitter->DragLine();
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isVisible());
  EXPECT_EQ(line->geometry(), bar.translated(60, 0));
  QTest::mouseRelease(w.splitter, Qt::LeftButton, {}, w.splitter->mapFromGlobal(start + QPoint(60, 0)));
  EXPECT_EQ(w.fold->width(), 260);
  EXPECT_FALSE(line->isVisible());
}

TEST(Splitter, ButtonGeometry) {
  SideBarWindow w;
  const TRect b = w.splitter->ButtonRect();
  EXPECT_EQ(b.Width(), 8);  // a 10-pixel bar
  EXPECT_EQ(b.Height(), 100);
  w.splitter->SetButtonWidthType(btwPercentage);
  w.splitter->SetButtonWidth(150);
  EXPECT_EQ(w.splitter->ButtonWidth(), 100);
  w.splitter->SetButtonWidthType(btwPixels);
  w.splitter->SetButtonWidth(-5);
  EXPECT_EQ(w.splitter->ButtonWidth(), 0);
  EXPECT_TRUE(IsRectEmpty(w.splitter->ButtonRect()));
  w.splitter->SetAutoHighlightColor(true);
  EXPECT_EQ(w.splitter->ButtonHighlightColor(), TzsSplitter::DerivedHighlightColor());
}

TEST(Splitter, WithoutDragTheButtonStillWorks) {
  SideBarWindow w;
  w.splitter->SetAllowDrag(false);
  w.Drag(50);
  EXPECT_EQ(w.fold->width(), 200);
  w.ClickButton();
  EXPECT_EQ(w.fold->width(), 130);
}

// The caption buttons of the bsWindows style: a click acts on the button whose square is drawn
// under the pointer, up to the first and the last pixel of each square; the pixel between two
// squares belongs to none. Close, maximise, minimise down a vertical bar; minimise, maximise, close
// along a horizontal one, 10 pixels thick: squares of 8 pixels, one pixel apart.
TEST(Splitter, CaptionButtonsActOnTheSquareUnderThePointer) {
  AppFirst app;
  struct Case {
    TAlign align;
    int along;  // y on a vertical bar, x on a horizontal one
    const char* action;
  };
  const Case cases[] = {
      {alLeft, 1, "close"}, {alLeft, 8, "close"}, {alLeft, 9, ""},       {alLeft, 10, "max"},
      {alLeft, 17, "max"},  {alLeft, 18, ""},     {alLeft, 19, "min"},   {alLeft, 25, "min"},
      {alTop, 774, "min"},  {alTop, 781, "min"},  {alTop, 782, ""},      {alTop, 783, "max"},
      {alTop, 790, "max"},  {alTop, 791, ""},     {alTop, 792, "close"}, {alTop, 798, "close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.align == alLeft ? "vertical " : "horizontal ") << c.along);
    QWidget window;
    window.resize(800, 500);
    auto* layout = new TAlignLayout(&window);
    auto* neighbour = new QWidget(&window);
    neighbour->resize(200, 200);
    auto* splitter = new TzsSplitter(&window);
    if (c.align == alTop) splitter->resize(800, 10);
    splitter->SetMinSize(50);
    splitter->SetResizeStyle(rsUpdate);
    splitter->SetButtonStyle(bsWindows);
    layout->AddWidget(neighbour, c.align);
    layout->AddWidget(splitter, c.align);
    layout->AddWidget(new QWidget(&window), alClient);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::string action;
    splitter->OnClose = [&](QObject*) { action += "close"; };
    splitter->OnMaximize = [&](QObject*) { action += "max"; };
    splitter->OnMinimize = [&](QObject*) { action += "min"; };
    splitter->OnRestore = [&](QObject*) { action += "restore"; };
    const QPoint at = c.align == alLeft ? QPoint(4, c.along) : QPoint(c.along, 4);
    QTest::mouseClick(splitter, Qt::LeftButton, {}, at);
    EXPECT_EQ(action, c.action);
  }
}

TEST(Paneles, HolderPicturesAndTiles) {
  test::EnsureApp();
  TBitmapHolder holder;
  QImage pic(16, 16, QImage::Format_RGB32);
  pic.fill(Qt::red);
  auto a = std::make_unique<TPaneles>();
  TPaneles b;
  a->SetBitmapHolder(&holder);
  b.SetBitmapHolder(&holder);
  QImage own(4, 4, QImage::Format_RGB32);
  own.fill(Qt::green);
  b.SetBitmap(own);
  EXPECT_TRUE(a->ListensToHolder());
  EXPECT_FALSE(b.ListensToHolder());  // an own picture takes over
  int changes = 0;
  TLinkChange probe;
  probe.OnChange = [&](QObject* sender) {
    EXPECT_EQ(sender, &holder);
    ++changes;
  };
  holder.RegisterLink(&probe);
  holder.SetBitmap(pic);
  EXPECT_EQ(changes, 1);
  b.SetBitmap(QImage());
  EXPECT_TRUE(b.ListensToHolder());  // the holder serves again
  a->resize(40, 20);
  EXPECT_EQ(a->grab().toImage().pixelColor(20, 10), QColor(Qt::red));
  // destroying the holder leaves the panels with their plain colour
  {
    TBitmapHolder shortLived;
    a->SetBitmapHolder(&shortLived);
  }
  EXPECT_EQ(a->BitmapHolder(), nullptr);
  EXPECT_EQ(FromQColor(a->grab().toImage().pixelColor(20, 10)), ColorToRGB(clBtnFace));

  const std::vector<QRect> tiles = TilePlacement(QSize(16, 16), Rect(0, 0, 40, 20));
  EXPECT_EQ(tiles, (std::vector<QRect>{QRect(0, 0, 16, 16), QRect(16, 0, 16, 16), QRect(32, 0, 8, 16),
                                       QRect(0, 16, 16, 4), QRect(16, 16, 16, 4), QRect(32, 16, 8, 4)}));
}

}  // namespace
}  // namespace zyn
