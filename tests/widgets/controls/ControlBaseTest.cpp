// User move and resize of the control bases: hit codes, the size grip, dragging and the moved
// handler.

#include "ClassicLook.h"
#include "TestSupport.h"
#include "widgets/controls/ZCLCustomControl.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

using namespace zyn::test;

class ControlBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    fWindow = std::make_unique<QWidget>();
    fWindow->resize(400, 300);
    fPanel = new TZCLCustomBevelPanel(fWindow.get());
    fPanel->setGeometry(50, 40, 120, 80);
    ShowActive(*fWindow);
  }
  std::unique_ptr<QWidget> fWindow;
  TZCLCustomBevelPanel* fPanel = nullptr;
};

TEST_F(ControlBaseTest, HitCodesOfGripBordersAndMovableArea) {
  EXPECT_EQ(fPanel->UserHitTest(QPoint(118, 78)), 1);  // all off: plain client
  fPanel->SetSizeGrip(true);
  EXPECT_EQ(fPanel->SizeGripRect(), Rect(104, 64, 120, 80));
  EXPECT_EQ(fPanel->UserHitTest(QPoint(110, 70)), 1);  // the grip of a control that is not resizable
  fPanel->SetUserResizable(true);
  EXPECT_EQ(fPanel->UserHitTest(QPoint(110, 70)), 17);
  EXPECT_EQ(fPanel->UserHitTest(QPoint(60, 40)), 1);
  fPanel->SetUserMovable(true);
  const struct {
    QPoint p;
    int code;
  } cases[] = {{{118, 40}, 11}, {{1, 40}, 10},  {{60, 1}, 12}, {{60, 78}, 15},
               {{1, 1}, 13},    {{118, 1}, 14}, {{1, 78}, 16}, {{60, 40}, 2}};
  for (const auto& c : cases) EXPECT_EQ(fPanel->UserHitTest(c.p), c.code) << c.p.x() << "," << c.p.y();
  // Not over child controls when so set.
  auto* child = new QWidget(fPanel);
  child->setGeometry(30, 30, 20, 20);
  child->show();
  fPanel->SetMoveOverChildren(false);
  EXPECT_EQ(fPanel->UserHitTest(QPoint(40, 40)), 1);
  EXPECT_EQ(fPanel->UserHitTest(QPoint(70, 40)), 2);
}

TEST_F(ControlBaseTest, DraggingTheGripResizesAndTheClientAreaMoves) {
  int moved = 0;
  fPanel->OnMoved = [&](QObject*) { ++moved; };
  fPanel->SetSizeGrip(true);
  // Not resizable, the grip takes no drag.
  Mouse(fPanel, QEvent::MouseButtonPress, QPoint(110, 70));
  Mouse(fPanel, QEvent::MouseMove, QPoint(140, 90), Qt::NoButton, Qt::LeftButton);
  Mouse(fPanel, QEvent::MouseButtonRelease, QPoint(140, 90), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(fPanel->geometry(), QRect(50, 40, 120, 80));
  fPanel->SetUserResizable(true);
  Mouse(fPanel, QEvent::MouseButtonPress, QPoint(110, 70));
  Mouse(fPanel, QEvent::MouseMove, QPoint(140, 90), Qt::NoButton, Qt::LeftButton);
  Mouse(fPanel, QEvent::MouseButtonRelease, QPoint(140, 90), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(fPanel->geometry(), QRect(50, 40, 150, 100));
  EXPECT_EQ(moved, 1);
  // Without the movable setting the client area does nothing.
  Mouse(fPanel, QEvent::MouseButtonPress, QPoint(20, 20));
  Mouse(fPanel, QEvent::MouseMove, QPoint(40, 30), Qt::NoButton, Qt::LeftButton);
  Mouse(fPanel, QEvent::MouseButtonRelease, QPoint(40, 30), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(fPanel->pos(), QPoint(50, 40));
  fPanel->SetUserMovable(true);
  Mouse(fPanel, QEvent::MouseButtonPress, QPoint(20, 20));
  Mouse(fPanel, QEvent::MouseMove, QPoint(40, 30), Qt::NoButton, Qt::LeftButton);
  Mouse(fPanel, QEvent::MouseButtonRelease, QPoint(40, 30), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(fPanel->pos(), QPoint(70, 50));
  EXPECT_EQ(moved, 2);
  // A resize never makes the control smaller than twice the border width.
  Mouse(fPanel, QEvent::MouseButtonPress, QPoint(148, 50));
  Mouse(fPanel, QEvent::MouseMove, QPoint(-300, 50), Qt::NoButton, Qt::LeftButton);
  Mouse(fPanel, QEvent::MouseButtonRelease, QPoint(-300, 50), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(fPanel->width(), 8);
}

TEST_F(ControlBaseTest, SizeGripIsPaintedInTheCornerInTheLookOfTheVisualStyle) {
  fPanel->SetSizeGrip(true);
  // Pixels of a colour in the grip's corner and in the middle of the panel.
  const auto count = [&](const QImage& image, TColor colour, int left, int top, int right, int bottom) {
    int n = 0;
    for (int x = left; x < right; ++x)
      for (int y = top; y < bottom; ++y) n += FromQColor(image.pixelColor(x, y)) == colour ? 1 : 0;
    return n;
  };
  const TColor classicDark = ColorToRGB(clBtnShadow);
  const TColor gripperDark = RGB(193, 190, 179);  // the built-in style's status gripper
  {
    TClassicLook classic;
    const QImage image = Render(fPanel);
    EXPECT_GT(count(image, classicDark, 104, 64, 120, 80), 0);
    EXPECT_EQ(count(image, gripperDark, 104, 64, 120, 80), 0);
    EXPECT_EQ(count(image, classicDark, 40, 20, 80, 50), 0);
  }
  ZCLApplication().SetVisualStyles(true);
  ASSERT_TRUE(fPanel->EffectiveVisualStyles());
  const QImage image = Render(fPanel);
  EXPECT_GT(count(image, gripperDark, 104, 64, 120, 80), 0);
  EXPECT_EQ(count(image, classicDark, 104, 64, 120, 80), 0);
  EXPECT_EQ(count(image, gripperDark, 40, 20, 80, 50), 0);
  ZCLApplication().RefreshVisualStyles();
}

}  // namespace
}  // namespace zyn
