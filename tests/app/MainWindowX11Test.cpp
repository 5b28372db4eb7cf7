// The main window on a real X server with a window manager: the test runs itself again under Xvfb
// on the xcb platform with twm managing the windows, so that the window frame and its title bar
// are real. Without Xvfb or twm the test fails: a machine that cannot run it has not passed it.

#include "MainWindowFixture.h"
#include "model/base/ZYNOptionen.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Files.h"
#include "tests/support/XvfbRun.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace zyn::test {
namespace {

TEST(MainWindowX11, TheWindowFrameIsOnTheScreenUnderAWindowManager) {
  if (InXvfbChild()) GTEST_SKIP() << "this is the run under Xvfb";
  const QString missing = MissingTools({QStringLiteral("Xvfb"), QStringLiteral("twm")});
  ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
  EnsureApp();
  const TXvfbRun run = RunSelfUnderXvfb(QStringLiteral("MainWindowX11Child*"), true);
  ASSERT_TRUE(run.Finished) << run.Output;
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("[  PASSED  ] 3 tests"), std::string::npos) << run.Output;
}

class MainWindowX11Child : public MainWindowTest {
 protected:
  void SetUp() override {
    if (!InXvfbChild()) GTEST_SKIP() << "runs only under Xvfb, started by MainWindowX11";
    MainWindowTest::SetUp();
  }

  // Shows the window and waits until the window manager has framed it; the frame's place on the
  // screen.
  static QRect ShownFrame(TMainForm& form) {
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.frameGeometry().top() < form.geometry().top(); }))
        << "the window manager put no title bar on the window: frame " << form.frameGeometry().y() << " client "
        << form.geometry().y();
    // Once framed, the window fits its frame on the screen.
    const QRect area = form.screen()->availableGeometry();
    static_cast<void>(QTest::qWaitFor([&] { return area.contains(form.frameGeometry()); }, 5000));
    return form.frameGeometry();
  }
};

// A first start (the options' defaults: the corner of the screen, 640 x 480) and a stored place
// too large for the screen: the whole frame with its title bar is on the screen.
TEST_F(MainWindowX11Child, TheFirstStartShowsTheWholeTitleBar) {
  TOptionItem fresh;
  fresh.SetDefaults("");
  for (int i = 0; i < 5; ++i) SetIntOption(i, fresh.GetInt(i));
  TMainForm form;
  const QRect frame = ShownFrame(form);
  const QRect area = form.screen()->availableGeometry();
  EXPECT_GE(frame.top(), area.top());
  EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  EXPECT_TRUE(form.close());
}

TEST_F(MainWindowX11Child, AStoredSizeLargerThanTheScreenStillShowsTheWholeFrame) {
  SetIntOption(0, -50);
  SetIntOption(1, -80);
  SetIntOption(2, 1024);
  SetIntOption(3, 768);
  TMainForm form;
  const QRect frame = ShownFrame(form);
  const QRect area = form.screen()->availableGeometry();
  EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  EXPECT_TRUE(form.close());
}

// Start after start the window comes back where it was: each start reads the options file the
// previous one wrote at its end, and neither the stored place nor the size wanders.
TEST_F(MainWindowX11Child, TheWindowKeepsItsPlaceStartAfterStart) {
  SetIntOption(0, 200);
  SetIntOption(1, 150);
  SetIntOption(2, 700);
  SetIntOption(3, 500);
  SetIntOption(4, 0);
  const TempFolder folder("x11start");
  const std::string optionFile = folder.File("ZYN.cfg");
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    {
      TMainForm form;
      const QRect frame = ShownFrame(form);
      EXPECT_EQ(frame.topLeft(), QPoint(200, 150)) << frame.x() << "," << frame.y();
      EXPECT_EQ(form.size(), QSize(700, 500));
      EXPECT_TRUE(form.screen()->availableGeometry().contains(frame));
      EXPECT_TRUE(form.close());
    }
    ASSERT_NO_THROW(GOptionFile->SaveToFile(optionFile));
    SetIntOption(0, -1);  // the next start knows only what the file holds
    ASSERT_TRUE(GOptionFile->LoadFromFile(optionFile));
    EXPECT_EQ(GetIntOption(0), 200);
    EXPECT_EQ(GetIntOption(1), 150);
    EXPECT_EQ(GetIntOption(2), 700);
    EXPECT_EQ(GetIntOption(3), 500);
    EXPECT_EQ(GetIntOption(4), 0);
  }
}

}  // namespace
}  // namespace zyn::test
