// The clock pages as an installer meets them, with the control-module simulator on a
// pseudo-terminal as the installation: the date typed on "Uhrzeit übertragen" with a slip of the
// finger, and the control-module tabs of the clock test, the self test and the timer viewer.

#include "bus/ui/FrEditSTMUhren.h"
#include "bus/ui/FrNewService.h"
#include "bus/ui/FrSelbstTest.h"
#include "bus/ui/FrSetClock.h"
#include "tests/journeys/Journey.h"
#include "tools/zynsim/core/SimPort.h"
#include "widgets/common/MaskEdit.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>

#include <cstdlib>

namespace zyn::test {
namespace {

class ClockPages : public TJourney {
 protected:
  void SetUp() override {
    TJourney::SetUp();
    setenv("ZYN_BUS_DEVICE", port.OpenPty().c_str(), 1);
    port.Start();
  }
  void TearDown() override {
    TJourney::TearDown();
    unsetenv("ZYN_BUS_DEVICE");
    port.Stop();
  }

  // The simulator's control module, read under its lock.
  sim::TSimControlModule Module(int n) {
    auto lock = sim.Lock();
    return sim.ControlModule(n);
  }

  template <class T>
  T* Page(const char* key) {
    if (!WaitForPage(key)) return nullptr;
    return dynamic_cast<T*>(Main().FM->GetFrame(QString::fromLatin1(key)));
  }

  sim::TSTMSimulator sim;
  sim::TSimPort port{sim};
};

// A date typed with a letter among its digits: the field takes the digits only, so the date the
// installer meant reaches both control modules.
TEST_F(ClockPages, TheDateFieldRefusesALetterAndTheTypedDateReachesTheModules) {
  StartProgram();
  OpenFixtureProject("Zweihaus.zpf");
  ASSERT_TRUE(WaitFor([&] { return Main().windowTitle().contains(QStringLiteral("Zweihaus")); }));
  SideBarClick("FrSetClock");
  auto* clock = Page<TFrSetClock>("FrSetClock");
  ASSERT_TRUE(clock);
  ASSERT_TRUE(WaitFor([&] { return clock->ST[0]->isChecked() && clock->ST[1]->isChecked(); }, 20000))
      << "the page did not find both control modules";
  Toggle(clock->SZ);  // "Systemzeit verwenden" off: the fields take typed values
  ASSERT_TRUE(WaitFor([&] { return clock->EDate->isEnabled(); }));

  Click(clock->EDate);
  ASSERT_TRUE(WaitFor([&] { return clock->EDate->hasFocus(); }));
  Keys({QStringLiteral("ctrl+a")});
  Type(QStringLiteral("1x5.06.25"));
  ASSERT_TRUE(WaitFor([&] { return clock->EDate->displayText() == QStringLiteral("15.06.25"); }))
      << clock->EDate->displayText().toStdString();
  Click(clock->ETime);
  ASSERT_TRUE(WaitFor([&] { return clock->ETime->hasFocus(); }));
  Keys({QStringLiteral("ctrl+a")});
  Type(QStringLiteral("08:1a5:00"));
  ASSERT_TRUE(WaitFor([&] { return clock->ETime->displayText() == QStringLiteral("08:15:00"); }))
      << clock->ETime->displayText().toStdString();
  Click(clock->BtnTrans);

  // The simulated control modules' own clocks.
  for (int n : {0, 1}) {
    EXPECT_TRUE(WaitFor([&] {
      const auto m = Module(n);
      return m.Day == 15 && m.Month == 6 && m.Year == 25 && m.Hour == 8 && m.Minute == 15;
    })) << "control module " << n << " stands at " << int(Module(n).Day) << "." << int(Module(n).Month) << "."
        << int(Module(n).Year) << " " << int(Module(n).Hour) << ":" << int(Module(n).Minute);
  }
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// What the X server shows of a widget.
QImage TabsOnScreen(QWidget* w) {
  const QPoint at = w->mapToGlobal(QPoint(0, 0));
  return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage();
}

// The pure blue pixels of a tab's caption on the screen.
int BluePixels(QTabBar* tabs, int index) {
  const QImage image = TabsOnScreen(tabs);
  const QRect r = tabs->tabRect(index).adjusted(3, 3, -3, -3);
  int blue = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.blue() > 160 && c.red() < 90 && c.green() < 90) ++blue;
    }
  return blue;
}

bool ActiveTabBlue(QTabBar* tabs, int active) {
  return tabs->currentIndex() == active && BluePixels(tabs, active) > 20 && BluePixels(tabs, 1 - active) == 0;
}

// Each of the three pages marks the chosen control module's tab in blue on the screen; the clock
// test and the timer viewer follow a click on the other tab, the self test keeps the first.
TEST_F(ClockPages, TheControlModuleTabsShowTheChosenOneInBlue) {
  StartProgram();
  OpenFixtureProject("Zweihaus.zpf");
  ASSERT_TRUE(WaitFor([&] { return Main().windowTitle().contains(QStringLiteral("Zweihaus")); }));

  SideBarClick("FrNewService");
  auto* clockTest = Page<TFrNewService>("FrNewService");
  ASSERT_TRUE(clockTest);
  ASSERT_EQ(clockTest->TC->count(), 2);
  EXPECT_TRUE(WaitFor([&] { return ActiveTabBlue(clockTest->TC, 0); }));
  ClickTab(clockTest->TC, QStringLiteral("Steuermodul 1"));
  EXPECT_TRUE(WaitFor([&] { return ActiveTabBlue(clockTest->TC, 1); }));

  MenuCommand({"Steuermodul1", "BtnEditSTMUhren"});
  auto* timers = Page<TFrEditSTMUhren>("FrEditSTMUhren");
  ASSERT_TRUE(timers);
  ASSERT_TRUE(WaitFor([&] { return timers->BtnOK->isEnabled() && timers->TC->count() == 2; }, 60000));
  EXPECT_TRUE(WaitFor([&] { return ActiveTabBlue(timers->TC, 0); }));
  ClickTab(timers->TC, QStringLiteral("Steuermodul 1"));
  EXPECT_TRUE(WaitFor([&] { return ActiveTabBlue(timers->TC, 1); }));

  MenuCommand({"Steuermodul1", "Selbsttest"});
  auto* selfTest = Page<TFrSelbstTest>("FrSelbstTest");
  ASSERT_TRUE(selfTest);
  ASSERT_EQ(selfTest->TC->count(), 2);
  EXPECT_TRUE(WaitFor([&] { return ActiveTabBlue(selfTest->TC, 0); }));
  Answer(QStringLiteral("Adresse 0 eingestellt sind!"), QStringLiteral("Abbrechen"));
  Click(selfTest->TC, selfTest->TC->tabRect(1).center());
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(WaitFor([&] { return ActiveTabBlue(selfTest->TC, 0); }));
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
