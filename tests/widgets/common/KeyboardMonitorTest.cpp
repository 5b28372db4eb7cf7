#include "platform/MessageDlg.h"
#include "tests/support/AppFixture.h"
#include "widgets/common/ZSKb.h"
#include "widgets/common/ZsStatusBar.h"

#include <QDir>
#include <QKeyEvent>
#include <QLibrary>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

namespace zyn {
namespace {

// The registrations the fake library itself counted (only asked while the link holds it loaded).
int LibraryCount() {
  auto f = reinterpret_cast<int (*)()>(QLibrary::resolve(ZYN_FAKE_KBMON, "FakeRegisteredCount"));
  return f ? f() : -1;
}

TEST(KeyboardMonitor, BarRegistersWithTheLibraryAndTakesItsMessages) {
  test::EnsureApp();
  ZSKbSetLibraryName(ZYN_FAKE_KBMON);
  {
    TzsStatusBar bar;
    bar.resize(400, 20);
    TzsStatusPanel* caps = bar.AddPanel();
    caps->SetPanelType(sptCapsLock);
    TzsStatusPanel* num = bar.AddPanel();
    num->SetPanelType(sptNumLock);
    bar.SetUseMonitorDLL(true);
    ASSERT_TRUE(bar.UseMonitorDLL());
    EXPECT_TRUE(ZSKbLoaded());
    EXPECT_EQ(LibraryCount(), 1);  // one registration per bar
    EXPECT_EQ(bar.MonitorMessageNumber(), 0xC000);
    EXPECT_TRUE(bar.MonitorMessage(0xC000, VK_NUMLOCK, 1));
    EXPECT_TRUE(num->LockKeyState());
    EXPECT_TRUE(bar.MonitorMessage(0xC000, 0x14, 0));  // any other key is caps lock
    EXPECT_FALSE(caps->LockKeyState());
    EXPECT_TRUE(bar.MonitorMessage(0xC000, 0x14, 1));
    EXPECT_TRUE(caps->LockKeyState());
    EXPECT_FALSE(bar.MonitorMessage(0xC001, 0x14, 0));  // not the bar's message
    num->SetEnabled(false);
    EXPECT_EQ(LibraryCount(), 1);
    caps->SetEnabled(false);  // the last user deregisters and unloads the library
    EXPECT_EQ(ZSKbRegisteredCount(), 0);
    EXPECT_FALSE(ZSKbLoaded());
    caps->SetEnabled(true);
    EXPECT_TRUE(ZSKbLoaded());
    EXPECT_EQ(ZSKbRegisteredCount(), 1);
    EXPECT_EQ(LibraryCount(), 1);
    bar.SetUseMonitorDLL(false);  // back to the bar's own watch
    EXPECT_FALSE(ZSKbLoaded());
  }
  EXPECT_EQ(ZSKbRegisteredCount(), 0);
  ZSKbSetLibraryName("ZSKbMon");
}

// The library is shared by every status bar of the process: a bar that leaves takes only its own
// window off the list, and the library goes with the last bar. A bar that asks for the library
// without a key panel does not let go of it while another bar uses it.
TEST(KeyboardMonitor, TwoBarsShareTheLibraryUntilTheLastLeaves) {
  test::EnsureApp();
  ZSKbSetLibraryName(ZYN_FAKE_KBMON);
  {
    TzsStatusBar first;
    TzsStatusPanel* caps = first.AddPanel();
    caps->SetPanelType(sptCapsLock);
    first.SetUseMonitorDLL(true);
    ASSERT_TRUE(ZSKbLoaded());
    const int message = first.MonitorMessageNumber();
    {
      TzsStatusBar second;
      TzsStatusPanel* num = second.AddPanel();
      num->SetPanelType(sptNumLock);
      second.SetUseMonitorDLL(true);
      EXPECT_EQ(ZSKbRegisteredCount(), 2);
      EXPECT_EQ(LibraryCount(), 2);
      num->SetEnabled(false);  // the second bar leaves
      ASSERT_TRUE(ZSKbLoaded());
      EXPECT_EQ(ZSKbRegisteredCount(), 1);
      EXPECT_EQ(LibraryCount(), 1);
      num->SetEnabled(true);
      EXPECT_EQ(LibraryCount(), 2);
    }  // and ends
    EXPECT_TRUE(ZSKbLoaded());
    EXPECT_EQ(ZSKbRegisteredCount(), 1);
    EXPECT_EQ(LibraryCount(), 1);
    {
      TzsStatusBar third;  // no key panel: it never uses the library
      third.SetUseMonitorDLL(true);
      EXPECT_TRUE(ZSKbLoaded());
      EXPECT_EQ(LibraryCount(), 1);
    }
    EXPECT_TRUE(ZSKbLoaded());
    EXPECT_TRUE(first.MonitorMessage(message, 0x14, 1));
    EXPECT_TRUE(caps->LockKeyState());
  }
  EXPECT_FALSE(ZSKbLoaded());
  EXPECT_EQ(ZSKbRegisteredCount(), 0);
  EXPECT_EQ(ZSKbUserCount(), 0);
  ZSKbSetLibraryName("ZSKbMon");
}

// The library tells the bar of a key from a thread of its own; the bar's panel follows once the
// message has come through the bar's event queue, and a bar that has left hears nothing more.
TEST(KeyboardMonitor, TheLibrarysMessagesReachTheBar) {
  test::EnsureApp();
  ZSKbSetLibraryName(ZYN_FAKE_KBMON);
  const auto press = [](int key, int on) {
    auto f = reinterpret_cast<int (*)(int, int)>(QLibrary::resolve(ZYN_FAKE_KBMON, "FakeLockKeyChanged"));
    int told = -1;
    std::thread library([&] { told = f ? f(key, on) : -1; });
    library.join();
    return told;
  };
  {
    TzsStatusBar bar;
    bar.resize(400, 20);
    TzsStatusPanel* caps = bar.AddPanel();
    caps->SetPanelType(sptCapsLock);
    TzsStatusPanel* scroll = bar.AddPanel();
    scroll->SetPanelType(sptScrollLock);
    bar.SetUseMonitorDLL(true);
    ASSERT_TRUE(bar.UseMonitorDLL());
    bar.show();
    for (const bool on : {true, false, true}) {
      ASSERT_EQ(press(VK_CAPITAL, on), 1);
      EXPECT_TRUE(QTest::qWaitFor([&] { return caps->LockKeyState() == on; }, 5000)) << on;
    }
    ASSERT_EQ(press(VK_SCROLL, 1), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scroll->LockKeyState(); }, 5000));
    EXPECT_TRUE(caps->LockKeyState());
    // the panel is painted in the state the library reported: the bar's font colour when on,
    // grey when off
    const auto inked = [&](int index) {
      TRect r = bar.PanelRect(index);
      InflateRect(r, -1, -1);
      const QImage img = bar.grab(ToQRect(r)).toImage();
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
          if (FromQColor(img.pixelColor(x, y)) == ColorToRGB(clBtnText)) return true;
      return false;
    };
    EXPECT_TRUE(inked(0));
    ASSERT_EQ(press(VK_CAPITAL, 0), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !caps->LockKeyState(); }, 5000));
    EXPECT_FALSE(inked(0));
    caps->SetEnabled(false);
    scroll->SetEnabled(false);  // the bar leaves the library
  }
  EXPECT_EQ(ZSKbRegisteredCount(), 0);
  ZSKbSetLibraryName("ZSKbMon");
}

TEST(KeyboardMonitor, LibraryWithoutDeregisterEntryUnloadsWithAWarning) {
  test::EnsureApp();
  QStringList messages;
  const TMessageDlgHook previous = SetMessageDlgHook([&](const QString& text, const QString&, unsigned) {
    messages << text;
    return IDOK;
  });
  ZSKbSetLibraryName(ZYN_REGISTER_ONLY_KBMON);
  {
    TzsStatusBar bar;
    TzsStatusPanel* caps = bar.AddPanel();
    caps->SetPanelType(sptCapsLock);
    TzsStatusPanel* num = bar.AddPanel();
    num->SetPanelType(sptNumLock);
    bar.SetUseMonitorDLL(true);
    ASSERT_TRUE(ZSKbLoaded());
    EXPECT_EQ(bar.MonitorMessageNumber(), 0xC100);
    EXPECT_EQ(ZSKbRegisteredCount(), 1);
    num->SetEnabled(false);
    caps->SetEnabled(false);  // the last user leaves: the library is let go of
    EXPECT_FALSE(ZSKbLoaded());
    EXPECT_EQ(ZSKbRegisteredCount(), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral(ZYN_REGISTER_ONLY_KBMON))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QString::fromUtf8("Tastaturüberwachung"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("DeregisterKeyboardHook")));
    // and the programme goes on: the bar takes the library again and lets it go again
    caps->SetEnabled(true);
    EXPECT_TRUE(ZSKbLoaded());
    EXPECT_EQ(ZSKbRegisteredCount(), 1);
  }  // the bar's end lets go of it once more
  EXPECT_FALSE(ZSKbLoaded());
  EXPECT_EQ(ZSKbRegisteredCount(), 0);
  EXPECT_EQ(messages.size(), 2);
  // a library with both entries is told of every window and warns of nothing
  ZSKbSetLibraryName(ZYN_FAKE_KBMON);
  ASSERT_TRUE(ZSKbLoad());
  ZSKbRegisterWindow(7);
  ZSKbRegisterWindow(8);
  ZSKbUnload();
  EXPECT_FALSE(ZSKbLoaded());
  EXPECT_EQ(ZSKbRegisteredCount(), 0);
  EXPECT_EQ(messages.size(), 2);
  ZSKbSetLibraryName("ZSKbMon");
  SetMessageDlgHook(previous);
}

TEST(KeyboardMonitor, OwnWatchFollowsTheLockKeys) {
  test::EnsureApp();
  if (QDir("/sys/class/leds").entryList({"*::capslock"}, QDir::Dirs).size() > 0)
    GTEST_SKIP() << "the keyboard shows its lock state; the followed state is not used";
  TzsStatusBar bar;
  TzsStatusPanel* caps = bar.AddPanel();
  caps->SetPanelType(sptCapsLock);
  const bool before = caps->LockKeyState();
  QWidget target;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier);
  QApplication::sendEvent(&target, &press);
  EXPECT_NE(caps->LockKeyState(), before);
  QKeyEvent again(QEvent::KeyPress, Qt::Key_CapsLock, Qt::NoModifier);
  again.setTimestamp(press.timestamp() + 1);
  QApplication::sendEvent(&target, &again);
  EXPECT_EQ(caps->LockKeyState(), before);
}

}  // namespace
}  // namespace zyn
