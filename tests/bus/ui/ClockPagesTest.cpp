// The clock, self-test and viewer pages against the simulator on a pseudo-terminal, with a
// project of two control modules and scripted answers for every message box.
#include "bus/ui/ClockPages.h"
#include "bus/ui/BusPage.h"

#include "bus/BusSerialSettings.h"
#include "bus/ClockService.h"
#include "bus/Fcs16.h"
#include "bus/SelfTestRun.h"
#include "bus/ZYNComm.h"
#include "bus/VaComm.h"
#include "bus/ui/FrEditSTMUhren.h"
#include "bus/ui/FrNewService.h"
#include "bus/ui/FrSelbstTest.h"
#include "bus/ui/FrSetClock.h"
#include "bus/ui/FrmSTMTimeCheck.h"
#include "model/Modul.h"
#include "model/Uhr.h"
#include "model/base/Translator.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"
#include "tests/bus/FakePcClock.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Files.h"
#include "tests/support/LanguageTable.h"
#include "tools/zynsim/core/SimFrameCodec.h"
#include "tools/zynsim/core/SimPort.h"
#include "widgets/common/MaskEdit.h"
#include "widgets/common/PageTabBar.h"
#include "widgets/common/WeekdayBox.h"

#include <QLabel>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace zyn {
namespace {

void EnsureGlobals() {
  static bool done = false;
  if (done) return;
  done = true;
  static test::TempFolder home("bus_ui_home");
  TGlobalSetup setup;
  setup.ProgramPath = home.File("zyn");
  setup.DefaultSystemData = std::string(ZYN_BINARY_DIR) + "/data/system";
  setup.OnMessage = [](const std::string&, TStartMessageButton) {};
  InitGlobals(setup);
  RegisterClockPages();
}

template <typename T>
T* Named(std::unique_ptr<T>& p, const std::string& internal, const std::string& display) {
  p->SetInternalName(internal);
  p->SetDisplayName(display);
  return p.get();
}

class ClockPagesTest : public test::AppTest {
 protected:
  void SetUp() override {
    // The pseudo-terminal has no converter that needs the pause after closing (300 ms at each close).
    TVaCustomComm::SetDefaultCloseDelay(0);
    EnsureGlobals();
    path = port.OpenPty();
    port.Start();
    setenv("ZYN_BUS_DEVICE", path.c_str(), 1);
    SetMessageDlgHook([this](const QString& text, const QString&, unsigned type) {
      shown.push_back(text);
      types.push_back(type);
      if (answers.empty()) return static_cast<int>(IDOK);
      const int a = answers.front();
      answers.erase(answers.begin());
      return a;
    });
    GProjekt = std::make_unique<TZYNProjekt>();
    GProjekt->FileName = folder.File("Anlage.zpf");
    for (int a = 0; a < 2; ++a) {
      auto stm = std::make_unique<TSteuermodul>();
      Named(stm, "STM" + std::to_string(a), "Steuermodul " + std::to_string(a));
      stm->SetAdresse(a);
      GProjekt->Steuermodule.Add(std::move(stm));
    }
    TSteuermodul& s0 = *GProjekt->Steuermodule.GetSteuermodul(0);
    auto m = std::make_unique<TModul>();
    Named(m, "OUT5", "Relais");
    m->BasisKlasse = 2;
    m->SetAdresse(5);
    for (int a = 0; a < 3; ++a) {
      auto out = std::make_unique<TAusgang>();
      out->SetAdresse(a);
      m->Ausgaenge().Add(std::move(out));
    }
    auto in = std::make_unique<TEingang>();
    in->SetAdresse(0);
    m->Eingaenge().Add(std::move(in));
    module = s0.Module.Add(std::move(m));
    const int times[][4] = {{6, 30, 22, 0}, {0, 0, 7, 45}};
    for (int i = 0; i < 2; ++i) {
      auto u = std::make_unique<TUhr>();
      Named(u, "UHR" + std::to_string(i), "Uhr " + std::to_string(i));
      u->SetAdresse(i);
      u->EinTage = 127;
      u->EinStunde = times[i][0], u->EinMinute = times[i][1];
      u->AusTage = 127;
      u->AusStunde = times[i][2], u->AusMinute = times[i][3];
      s0.Uhren.Add(std::move(u));
    }
  }

  void TearDown() override {
    TVaCustomComm::SetDefaultCloseDelay(300);
    GProjekt.reset();
    SetMessageDlgHook({});
    unsetenv("ZYN_BUS_DEVICE");
    port.Stop();
  }

  sim::TSimControlModule Module(int n) {
    auto lock = sim.Lock();
    return sim.ControlModule(n);
  }
  template <typename F>
  void Sim(F&& f) {
    auto lock = sim.Lock();
    f(sim);
  }
  // The page's PC clock put at second 57.5 of a minute; the next full minute. The click that
  // follows must come before the minute ends: two and a half seconds leave a busy machine room.
  static TZYNDateTime StandAtSecond57(TFrSetClock& page) {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 60000;
    page.ClockOffset = std::chrono::milliseconds((57500 - ms + 60000) % 60000);
    const TZYNDateTime start = page.Now();
    EXPECT_GE(start.Second, 57);
    return AddMinutes(TZYNDateTime{start.Year, start.Month, start.Day, start.Hour, start.Minute, 0}, 1);
  }
  bool ShownContains(const char* text) const {
    for (const auto& s : shown)
      if (s.contains(QString::fromUtf8(text))) return true;
    return false;
  }
  // Processes events until done() holds (at most twenty seconds).
  static bool Until(const std::function<bool()>& done) { return QTest::qWaitFor(done, 20000); }

  sim::TSTMSimulator sim;
  sim::TSimPort port{sim};
  std::string path;
  test::TempFolder folder{"bus_ui"};
  std::vector<QString> shown;
  std::vector<unsigned> types;  // the boxes' types, their default button among them
  std::vector<int> answers;
  TModul* module = nullptr;
  // The clock tests set the module clock back at the full minute by this clock, without waiting.
  test::TFakePcClock pcClock;
};

TEST_F(ClockPagesTest, SetClockFindsTheModulesAndGivesTheChosenOnesThePcTime) {
  Sim([](auto& s) {
    s.ControlModule(2).Present = false;
    s.ControlModule(3).Present = false;
  });
  TFrSetClock page;
  page.FrameActivate();
  for (int a = 0; a < 4; ++a) {
    EXPECT_EQ(page.ST[static_cast<size_t>(a)]->isEnabled(), a < 2) << a;
    EXPECT_EQ(page.ST[static_cast<size_t>(a)]->isChecked(), a < 2) << a;
  }
  EXPECT_TRUE(page.BtnTrans->isEnabled());
  EXPECT_FALSE(page.EDate->isEnabled());
  page.ST[1]->setChecked(false);
  page.SCB->setChecked(false);
  const TZYNDateTime before = LocalDateTime(std::chrono::system_clock::now());
  page.BtnTrans->click();
  const TZYNDateTime after = LocalDateTime(std::chrono::system_clock::now());
  const auto m0 = Module(0);
  const auto same = [&](const TZYNDateTime& pc) {
    return m0.Hour == pc.Hour && m0.Minute == pc.Minute && m0.Day == pc.Day && m0.Month == pc.Month &&
           m0.Year == pc.Year - 2000;
  };
  EXPECT_TRUE(same(before) || same(after)) << "the module got the PC's date and time";
  EXPECT_EQ(Module(1).Hour, 12) << "an unchecked module keeps its time";
  EXPECT_TRUE(shown.empty());
  page.FrameDeactivate();
  EXPECT_FALSE(page.Link().Active());
}

// The search window names each address in the translated text, and a click on "Suchen" while
// the search runs starts no second search on the link.
TEST_F(ClockPagesTest, SearchNamesEachAddressAndRunsOnlyOnce) {
  const test::TLanguageTable table(folder.File("LANGUAGE.TXML"),
                                   {{"Steuermodul %2.2d", "Control module %2.2d"}});
  TFrSetClock page;
  page.show();
  page.FrameActivate();
  const auto sends = [this] {
    auto lock = sim.Lock();
    return sim.Received().size();
  };
  const size_t start = sends();
  page.BtnRefresh->click();
  const size_t once = sends() - start;
  ASSERT_GT(once, 0u);

  QStringList labels;
  bool clicked = false, enabledMeanwhile = false;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* search = qobject_cast<TFrmSearchSTM*>(w);
      if (!search || !search->isVisible() || !search->Label2->text().startsWith(QStringLiteral("Control"))) continue;
      if (labels.isEmpty() || labels.back() != search->Label2->text()) labels << search->Label2->text();
      if (clicked) continue;
      clicked = true;
      enabledMeanwhile = page.BtnRefresh->isEnabled();
      page.BtnRefresh->click();
      page.BtnRefreshClick();
    }
  });
  watch.start();
  const size_t second = sends();
  page.BtnRefresh->click();
  watch.stop();
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(enabledMeanwhile);
  EXPECT_TRUE(page.BtnRefresh->isEnabled());
  EXPECT_EQ(labels, (QStringList{"Control module 00", "Control module 01", "Control module 02", "Control module 03"}));
  EXPECT_EQ(sends() - second, once);
}

TEST_F(ClockPagesTest, WithSecondsTheClockIsSetAtTheNextFullMinute) {
  TFrSetClock page;
  page.FrameActivate();
  const TZYNDateTime next = StandAtSecond57(page);
  ASSERT_TRUE(page.SZ->isChecked() && page.SCB->isChecked());
  page.BtnTrans->click();
  EXPECT_FALSE(page.BtnTrans->isEnabled()) << "waiting for the full minute";
  EXPECT_EQ(Module(0).Hour, 12) << "nothing sent before the full minute";
  // The wait is set from the second it began to end a tenth of a second after the full minute.
  ASSERT_TRUE(page.Timer2->isActive());
  EXPECT_EQ(page.Timer2->interval(), MillisecondsToFullMinute(page.PB->minimum()));
  ASSERT_TRUE(Until([&] { return page.BtnTrans->isEnabled(); }));
  EXPECT_EQ(page.Now().Minute, next.Minute);
  const auto m = Module(0);
  EXPECT_EQ(m.Hour * 100 + m.Minute, next.Hour * 100 + next.Minute);
  EXPECT_EQ(m.Day, next.Day);
  page.FrameDeactivate();
}

// A wait for the full minute whose timer ends early (as a coarse timer of a minute does, by
// a fraction of a second) still gives the modules the new minute, not the old one.
TEST_F(ClockPagesTest, ATimerThatEndsEarlyStillSetsTheNewMinute) {
  TFrSetClock page;
  page.FrameActivate();
  const TZYNDateTime next = StandAtSecond57(page);
  page.BtnTrans->click();
  ASSERT_TRUE(page.Timer2->isActive());
  // The timer ends 150 ms before the full minute (the case needs the minute still ahead by more:
  // a condition of the set-up, not a bound on the page).
  const auto clock = std::chrono::system_clock::now() + page.ClockOffset;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(
      std::chrono::floor<std::chrono::minutes>(clock) + std::chrono::minutes(1) - clock);
  ASSERT_GT(left.count(), 150);
  page.Timer2->start(static_cast<int>(left.count()) - 150);
  ASSERT_TRUE(Until([&] { return page.BtnTrans->isEnabled(); }));
  const auto m = Module(0);
  EXPECT_EQ(m.Hour * 100 + m.Minute, next.Hour * 100 + next.Minute) << "the old minute was sent";
  EXPECT_TRUE(page.Result->text().contains(QString::fromLatin1(FormatClockTime(next).substr(0, 5).c_str())))
      << page.Result->text().toStdString();
  page.FrameDeactivate();
}

// The field loses the focus to another control.
void LeaveField(QWidget* field) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(field, &out);
}

TEST_F(ClockPagesTest, AnImpossibleDateIsRefusedAndNeverSent) {
  TFrSetClock page;
  page.FrameActivate();
  page.SZ->click();
  EXPECT_TRUE(page.EDate->isEnabled());
  EXPECT_FALSE(page.SCB->isEnabled());
  page.EDate->setText(QStringLiteral("31.02.26"));
  LeaveField(page.EDate);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QStringLiteral("31.02.26 ist kein gültiges Datum!"));
  EXPECT_EQ(page.EDate->text(), QString::fromLatin1(FormatClockDate(LocalDateTime(std::chrono::system_clock::now()))));
  page.ETime->setText(QStringLiteral("25:61:00"));
  LeaveField(page.ETime);
  EXPECT_TRUE(ShownContains("25:61:00 ist keine gültige Uhrzeit!"));

  // A typed date is sent at once; an impossible one that reaches the transfer is refused.
  Sim([](auto& s) { s.ClearReceived(); });
  {
    const QSignalBlocker block(page.EDate);
    page.EDate->setText(QStringLiteral("30.02.27"));
  }
  page.ETime->setText(QStringLiteral("08:15:00"));
  EXPECT_FALSE(page.SetClocks());
  EXPECT_TRUE(ShownContains("ungültig"));
  Sim([](auto& s) { EXPECT_TRUE(s.Received().empty()); });
  {
    const QSignalBlocker block(page.EDate);
    page.EDate->setText(QStringLiteral("28.02.27"));
  }
  page.BtnTrans->click();
  EXPECT_EQ(Module(0).Hour, 8);
  EXPECT_EQ(Module(0).Minute, 15);
  EXPECT_EQ(Module(0).Day, 28);
  EXPECT_EQ(Module(0).Month, 2);
  EXPECT_EQ(Module(0).Year, 27);
  page.FrameDeactivate();
}

TEST_F(ClockPagesTest, TimeCheckShowsTheModuleClockAndEmptiesForASilentModule) {
  Sim([](auto& s) { s.ControlModule(3).Present = false; });
  TFrmSTMTimeCheck dialog;
  dialog.show();
  EXPECT_TRUE(dialog.Link().Active());
  EXPECT_EQ(dialog.STMDate->text(), QStringLiteral("Do 10.12.26"));
  EXPECT_EQ(dialog.STMTime->text(), QStringLiteral("12:00"));
  EXPECT_FALSE(dialog.PCTime->text().isEmpty());
  Sim([](auto& s) { s.ControlModule(0).Minute = 7; });
  EXPECT_TRUE(Until([&] { return dialog.STMTime->text() == QStringLiteral("12:07"); })) << "renewed every second";
  dialog.ChooseModule(3);
  // Both fields empty; the line below names the silent module.
  EXPECT_TRUE(dialog.STMDate->text().isEmpty()) << dialog.STMDate->text().toStdString();
  EXPECT_TRUE(dialog.STMTime->text().isEmpty());
  EXPECT_EQ(dialog.StatusText->text(), QStringLiteral("STM 3 antwortet nicht"));
  // The timer keeps them empty while the module stays silent.
  dialog.Timer1Timer();
  EXPECT_TRUE(dialog.STMDate->text().isEmpty() && dialog.STMTime->text().isEmpty());
  // The link leaves its texts untranslated and the port flag alone.
  EXPECT_FALSE(dialog.Link().OnTranslate);
  EXPECT_FALSE(dialog.Link().OnOpen);
  dialog.accept();
  EXPECT_FALSE(dialog.Link().Active());
}

// The first read when the dialog comes is bus work like every later one: a click on another
// module while it waits for its answer is not taken, and the dialog shows module 0's clock.
TEST_F(ClockPagesTest, TimeCheckTakesNoClickOnAnotherModuleDuringItsFirstRead) {
  Sim([](auto& s) {
    s.Faults().DelayMs = 40;
    s.ControlModule(1).Minute = 33;
  });
  TFrmSTMTimeCheck dialog;
  bool clicked = false;
  QTimer during;
  QObject::connect(&during, &QTimer::timeout, [&] {
    if (clicked || !dialog.Link().Active()) return;
    clicked = true;
    QTest::mouseClick(dialog.STMGroup->button(1), Qt::LeftButton);
  });
  during.start(1);
  dialog.show();
  during.stop();
  ASSERT_TRUE(clicked) << "the click came while the first read waited";
  EXPECT_TRUE(dialog.STMGroup->button(0)->isChecked());
  EXPECT_EQ(dialog.Link().A_Steuermodul(), 0);
  EXPECT_EQ(dialog.STMTime->text().toStdString(), "12:00");
  dialog.accept();
  EXPECT_FALSE(dialog.Link().Active());
}

TEST_F(ClockPagesTest, SelfTestRestoresTheProgramAndTheInformationBlock) {
  Sim([](auto& s) {
    auto& mem = s.ControlModule(0).Memory;
    for (size_t i = 0; i < 0x0400; ++i) mem[0x4000 + i] = static_cast<uint8_t>(i * 7 + 3);
    mem[0x4000] = 0x04, mem[0x4001] = 0x00;
    for (size_t i = 0; i < 138; ++i) mem[0xBD00 + i] = static_cast<uint8_t>(200 - i);
  });
  const auto before = Module(0).Memory;
  TFrSelbstTest page;
  page.FrameActivate();
  ASSERT_EQ(page.TC->count(), 2);
  page.TC->setCurrentIndex(1);
  EXPECT_EQ(page.TC->currentIndex(), 0);
  EXPECT_TRUE(ShownContains("Adresse 0 eingestellt sind!"));
  shown.clear();
  types.clear();
  answers = {IDYES, IDNO};
  page.BtnStart->click();
  ASSERT_EQ(shown.size(), 2u) << "the confirmation and the power-on question only";
  // The module and the backup file named, the question in two lines, neither with a blank at
  // the break; "Nein" is the default.
  EXPECT_EQ(shown[0], QStringLiteral("Selbsttest von Steuermodul 0\n\n"
                                     "Wollen Sie den Test wirklich starten?\n"
                                     "Der Test löscht den gesamten Speicher des Steuermoduls!\n\n"
                                     "Das Programm wird vorher in die Datei \"%1\" gesichert.")
                          .arg(QString::fromStdString(page.BackupFilePath())));
  EXPECT_TRUE(types[0] & MB_DEFBUTTON2);
  EXPECT_TRUE(page.Memo1->toPlainText().contains(QStringLiteral("ohne Fehler beendet")));
  const auto after = Module(0).Memory;
  EXPECT_TRUE(std::equal(before.begin() + 0x4000, before.begin() + 0xBEA0, after.begin() + 0x4000));
  EXPECT_EQ(Module(0).PowerOnReleases, 0);
  EXPECT_TRUE(std::filesystem::exists(page.BackupFilePath()));
  EXPECT_FALSE(page.Link().Active());

  // "No" leaves everything untouched.
  Sim([](auto& s) { s.ClearReceived(); });
  answers = {IDNO};
  page.BtnStart->click();
  Sim([](auto& s) { EXPECT_TRUE(s.Received().empty()); });
}

TEST_F(ClockPagesTest, ABackupFileClaimingMoreThanTheProgramAreaIsRefused) {
  TSelfTestBackup b;
  b.Length = 2;
  b.Image = {0, 2};
  const std::string file = folder.File("zu-lang.zsb");
  ASSERT_EQ(b.SaveToFile(file), "");
  std::string bytes = test::ReadWholeFile(file);
  bytes[9] = '\x90';  // 0x9002 bytes
  ASSERT_TRUE(test::WriteWholeFile(file, bytes));
  TFrSelbstTest page;
  page.FrameActivate();
  page.RestoreFromFile(file);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("36866")));
  EXPECT_TRUE(shown[0].contains(QStringLiteral("zu-lang.zsb")));
  Sim([](auto& s) { EXPECT_TRUE(s.Received().empty()); });

  // A good file: the question names the file and the module, "Nein" the default; "Nein" sends
  // nothing, "Ja" writes it back.
  ASSERT_EQ(b.SaveToFile(file), "");
  shown.clear();
  types.clear();
  answers = {IDNO};
  page.RestoreFromFile(file);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QStringLiteral("Soll die Sicherung aus der Datei \"%1\" in Steuermodul 0 zurückgespielt werden?\n\n"
                                     "Das Programm, das jetzt in Steuermodul 0 steht, wird dabei ersetzt.")
                          .arg(QString::fromStdString(file)));
  EXPECT_TRUE(types[0] & MB_DEFBUTTON2);
  Sim([](auto& s) { EXPECT_TRUE(s.Received().empty()); });
  shown.clear();
  answers = {IDYES};
  page.RestoreFromFile(file);
  EXPECT_TRUE(ShownContains("zurückgespielt"));
  EXPECT_EQ(Module(0).Memory[0x4001], 2);
}

TEST_F(ClockPagesTest, TimerViewerShowsAndWritesTheModuleTimers) {
  Sim([](auto& s) {
    auto& t = s.ControlModule(0).Timers;
    t.assign(3, {});
    t[0] = {0, 0, 0x1F, 6, 30, 0x1F, 22, 0, 0};
    t[1] = {0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    t[2] = {2, 0, 0x60, 9, 15, 0x60, 18, 45, 0};
  });
  TFrEditSTMUhren page;
  page.FrameActivate();
  page.BtnOK->click();
  ASSERT_EQ(page.LBTimer->count(), 2);
  EXPECT_EQ(page.LBTimer->item(1)->text(), QStringLiteral("Timer 002"));
  EXPECT_TRUE(page.Memo1->toPlainText().contains(QStringLiteral("Fehler beim Auslesen von Timer 001")));
  EXPECT_TRUE(page.ToolButton2->isEnabled());
  page.LBTimer->setCurrentRow(1);
  EXPECT_EQ(page.EDTimer->text(), QStringLiteral("Timer 002"));
  EXPECT_EQ(page.EinMaske->Time(), QStringLiteral("09:15"));
  EXPECT_EQ(page.AusMaske->DayMask(), 0x60);
  page.EinMaske->SetTime(QStringLiteral("7:5"));
  page.EinMaske->SetDayMask(0x7F);
  page.EdgeChanged(true);
  page.ToolButton2->click();
  Sim([](auto& s) {
    EXPECT_EQ(s.ControlModule(0).Timers[2], (std::array<uint8_t, 9>{2, 0, 0x7F, 7, 5, 0x60, 18, 45, 0}));
  });
  // The viewer follows the module: a new read shows what it holds now.
  Sim([](auto& s) { s.ControlModule(0).Timers[0][3] = 5; });
  page.BtnOK->click();
  page.LBTimer->setCurrentRow(0);
  EXPECT_EQ(page.EinMaske->Time(), QStringLiteral("05:30"));
  // Another tab empties the list.
  page.TC->setCurrentIndex(1);
  EXPECT_EQ(page.LBTimer->count(), 0);
  // A silent module: the message, an empty list.
  page.Link().SetP_RecTimeout(60);
  Sim([](auto& s) { s.ControlModule(1).Present = false; });
  page.BtnOK->click();
  EXPECT_TRUE(ShownContains("Das Steuermodul kann nicht angesprochen werden"));
  EXPECT_FALSE(page.ToolButton2->isEnabled());
  page.FrameDeactivate();
}

// The options' answer time-out and repetitions (100 ms and 3 by default) are the transfer's: the
// clock setting's and the viewers' links wait 500 ms for each answer, five times over. With every
// answer 300 ms late each page sends the very telegrams it sends to a module that answers at once,
// none of them again (one repetition is let pass for a machine that holds the simulator back; the
// options' wait would repeat every telegram two or three times).
TEST_F(ClockPagesTest, LateAnswersAreWaitedForWithoutRepetitions) {
  ASSERT_EQ(BusSerialSettingsFromOptions().MaxTimeout, 100);
  ASSERT_EQ(BusSerialSettingsFromOptions().MaxRepeat, 3);
  Sim([](auto& s) {
    auto& t = s.ControlModule(0).Timers;
    t.assign(1, {});
    t[0] = {0, 0, 0x1F, 6, 30, 0x1F, 22, 0, 0};
    s.ControlModule(0).Flags.fill(0);
    s.ControlModule(0).Flags[9] = 1;
  });
  const auto once = [](size_t sent, size_t expected) { return sent >= expected && sent <= expected + 1; };
  // The telegrams act sends with every answer delayMs late.
  const auto telegrams = [this](int delayMs, const std::function<void()>& act) {
    Sim([&](auto& s) {
      s.ClearReceived();
      s.Faults().DelayMs = delayMs;
    });
    act();
    size_t n = 0;
    Sim([&](auto& s) {
      n = s.Received().size();
      s.Faults().DelayMs = 0;
    });
    return n;
  };

  TFrEditSTMUhren timers;
  timers.FrameActivate();
  const size_t timersAtOnce = telegrams(0, [&] { timers.BtnOK->click(); });
  EXPECT_PRED2(once, telegrams(300, [&] { timers.BtnOK->click(); }), timersAtOnce);
  ASSERT_EQ(timers.LBTimer->count(), 1);
  timers.FrameDeactivate();

  TFrmEditSTMMerker flags;
  flags.FrameActivate();
  EXPECT_PRED2(once, telegrams(300, [&] { flags.BtnRefresh->click(); }), 1u) << "the flags asked once";
  ASSERT_NE(flags.MG->item(1, 1), nullptr);
  EXPECT_EQ(flags.MG->item(1, 1)->text(), QStringLiteral("AUS"));

  // The search runs at its own 75 ms with one repetition; the setting of the clocks at the link's.
  TFrSetClock clocks;
  clocks.FrameActivate();
  clocks.SCB->setChecked(false);
  const size_t clocksAtOnce = telegrams(0, [&] { clocks.BtnTrans->click(); });
  EXPECT_PRED2(once, telegrams(300, [&] { clocks.BtnTrans->click(); }), clocksAtOnce);
  EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
  clocks.FrameDeactivate();
}

// Opening the page sends nothing: the timers are read only on "Uhren auslesen".
TEST_F(ClockPagesTest, TimerViewerReadsOnlyOnRequest) {
  Sim([](auto& s) {
    auto& t = s.ControlModule(0).Timers;
    t.assign(1, {});
    t[0] = {0, 0, 0x1F, 6, 30, 0x1F, 22, 0, 0};
    s.ClearReceived();
  });
  TFrEditSTMUhren page;
  page.show();
  page.FrameActivate();
  ASSERT_TRUE(page.BtnOK->isEnabled());
  // Whatever the page posted for after showing has run.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(page.LBTimer->count(), 0);
  Sim([](auto& s) { EXPECT_TRUE(s.Received().empty()); });
  EXPECT_FALSE(page.Link().Active());
  page.BtnOK->click();
  EXPECT_EQ(page.LBTimer->count(), 1);
  EXPECT_EQ(page.EinMaske->Time(), QStringLiteral("06:30"));
  page.FrameDeactivate();
}

// The test passes but the program cannot go back: the log ends with that, the box names the
// backup file, and no power-on release is offered.
TEST_F(ClockPagesTest, SelfTestWithAFailedRestoreOffersNoRelease) {
  Sim([](auto& s) {
    auto& mem = s.ControlModule(0).Memory;
    mem[0x4000] = 0x01, mem[0x4001] = 0x00;
    s.ControlModule(0).ProgramAreaProtected = true;
  });
  TFrSelbstTest page;
  page.FrameActivate();
  answers = {IDYES, IDOK, IDYES};
  page.BtnStart->click();
  ASSERT_EQ(shown.size(), 2u) << "the confirmation and the failure, no power-on question";
  EXPECT_TRUE(shown[1].contains(QStringLiteral("Das Projekt kann nicht restauriert werden!")));
  EXPECT_FALSE(shown[1].contains(QStringLiteral("Uhrzeit stellen")));
  const QStringList log = page.Memo1->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_FALSE(log.isEmpty());
  EXPECT_TRUE(log.front().startsWith(QStringLiteral("Programm des Steuermoduls gesichert: 256 Bytes"))) << log.front().toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Das Programm konnte nicht in das Steuermodul zurückgespielt werden.")));
  EXPECT_TRUE(log.back().startsWith(QStringLiteral("Selbsttest beendet, aber das Steuermodul hat sein Programm nicht zurück")))
      << log.back().toStdString();
  EXPECT_EQ(Module(0).PowerOnReleases, 0);
}

// The adapter pulled while the self test writes the backup back: the link's message of the lost
// port and the failure's box are never covered by the progress window (it steps aside while a box
// is up and is not kept above every window).
TEST_F(ClockPagesTest, SelfTestBoxesDuringTheRestoreAreNotHiddenByTheProgressWindow) {
  Sim([](auto& s) {
    auto& mem = s.ControlModule(0).Memory;
    for (size_t i = 0; i < 0x0100; ++i) mem[0x4000 + i] = static_cast<uint8_t>(i * 5 + 1);
    mem[0x4000] = 0x01, mem[0x4001] = 0x00;
    // The third block of the restore (sequence 3 at 0x4020) is the last one on the line.
    s.AddFrameCommand({true, {0xC0, 0xFE, 0x00, 0x01, 0x03, 0x40, 0x20}, 1, "hangup"});
  });
  TFrSelbstTest page;
  page.show();
  page.FrameActivate();
  std::vector<QString> covered;
  SetMessageDlgHook([&](const QString& text, const QString&, unsigned) {
    shown.push_back(text);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* progress = qobject_cast<TFrmBackupProgress*>(w); progress && progress->isVisible())
        covered.push_back(text);
    return shown.size() == 1 ? static_cast<int>(IDYES) : static_cast<int>(IDOK);
  });
  page.BtnStart->click();
  EXPECT_TRUE(ShownContains("Das Projekt kann nicht restauriert werden!"));
  EXPECT_GE(shown.size(), 3u) << "the confirmation, the lost port's message and the failure";
  EXPECT_TRUE(covered.empty()) << "a progress window stood over: " << covered.front().toStdString();
  EXPECT_TRUE(page.BtnStart->isEnabled());
  EXPECT_FALSE(page.Link().Active());
}

// After "Test … ohne Fehler beendet" the page waits for the full minute to set the module clock
// back: the log shows the test's end and a line counting the seconds down meanwhile, and "Abbruch"
// (a real click, while the rest of the window is held) stops the wait; the log and the box then say
// that the clock was not set.
TEST_F(ClockPagesTest, SelfTestCountsTheWaitForTheFullMinuteDownAndAbbruchStopsIt) {
  test::TFakePcClock clock(test::LocalTimePoint(2026, 12, 10, 12, 0, 30));
  Sim([](auto& s) {
    auto& mem = s.ControlModule(0).Memory;
    mem[0x4000] = 0x00, mem[0x4001] = 0x40;
  });
  TFrSelbstTest page;
  page.show();
  page.FrameActivate();
  std::vector<QString> countdown;
  bool endShown = false;
  QObject::connect(page.Memo1, &QPlainTextEdit::textChanged, &page, [&] {
    const QString text = page.Memo1->toPlainText();
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty() || !lines.back().startsWith(QStringLiteral("Noch "))) return;
    if (countdown.empty() || countdown.back() != lines.back()) countdown.push_back(lines.back());
    endShown = endShown || text.contains(QStringLiteral("ohne Fehler beendet"));
    if (countdown.size() == 3 && page.BtnStop->isEnabled()) QTest::mouseClick(page.BtnStop, Qt::LeftButton);
  });
  answers = {IDYES, IDOK, IDNO};  // the confirmation, the clock not set, no power-on release
  page.BtnStart->click();
  ASSERT_GE(countdown.size(), 3u) << "the wait for the full minute did not show";
  EXPECT_EQ(countdown[0], QStringLiteral("Noch 30 s bis zur vollen Minute."));
  EXPECT_EQ(countdown[1], QStringLiteral("Noch 29 s bis zur vollen Minute."));
  EXPECT_TRUE(endShown) << "the test's end was not in sight while the page waited";
  EXPECT_EQ(countdown.size(), 3u) << "\"Abbruch\" did not stop the wait";
  const QString log = page.Memo1->toPlainText();
  EXPECT_TRUE(log.contains(QStringLiteral("Das Warten auf die volle Minute wurde abgebrochen."))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("Noch "))) << "the countdown line stayed: " << log.toStdString();
  EXPECT_LT(clock.Waited(), std::chrono::seconds(30));
  EXPECT_TRUE(ShownContains("Die Uhr des Steuermoduls konnte nicht auf die Zeit des PCs gestellt werden."));
  EXPECT_FALSE(page.BtnStop->isEnabled());
  EXPECT_TRUE(page.BtnStart->isEnabled());
}

// The adapter is pulled during the test (at its erase step): the rest ends at once. No send waits
// out a time-out on the dead link and no wait for the full minute follows; the log's last lines
// name the lost port.
TEST_F(ClockPagesTest, SelfTestEndsAtOnceOnALostPort) {
  test::TFakePcClock clock(test::LocalTimePoint(2026, 12, 10, 12, 0, 10));
  Sim([](auto& s) {
    auto& mem = s.ControlModule(0).Memory;
    mem[0x4000] = 0x00, mem[0x4001] = 0x40;
    s.AddFrameCommand({true, {0xC0, 0xFE, 0x00, 0x0F}, 1, "hangup"});
  });
  TFrSelbstTest page;
  page.FrameActivate();
  const int timeoutsBefore = page.Link().Exchange().Waited().Timeouts;
  answers = {IDYES};
  page.BtnStart->click();
  EXPECT_EQ(page.Link().Exchange().Waited().Timeouts - timeoutsBefore, 0) << "a send waited on the dead link";
  EXPECT_EQ(clock.Waited(), std::chrono::milliseconds(0)) << "the page waited for the full minute";
  const QString log = page.Memo1->toPlainText();
  EXPECT_TRUE(log.contains(QStringLiteral("Die Uhr des Steuermoduls konnte nicht auf die Zeit des PCs gestellt werden.")))
      << log.toStdString();
  EXPECT_TRUE(log.contains(QString::fromStdString(path))) << "the lost port is not named: " << log.toStdString();
  EXPECT_TRUE(page.BtnStart->isEnabled());
}

TEST_F(ClockPagesTest, FlagViewerShowsTheModuleFlagsAndFollowsChanges) {
  Sim([](auto& s) {
    s.ControlModule(0).Flags.fill(1);
    s.ControlModule(0).Flags[9] = 0;
  });
  TFrmEditSTMMerker page;
  page.FrameActivate();
  // The control-module tabs are drawn as on every bus page (the active one bold and blue).
  EXPECT_NE(dynamic_cast<TPageTabBar*>(page.TC), nullptr);
  // The link leaves its texts untranslated and the port flag alone.
  EXPECT_FALSE(page.Link().OnTranslate);
  EXPECT_FALSE(page.Link().OnOpen);
  page.BtnRefresh->click();
  ASSERT_NE(page.MG->item(1, 1), nullptr);
  EXPECT_EQ(page.MG->item(1, 1)->text(), QStringLiteral("EIN"));
  EXPECT_EQ(page.MG->item(0, 0)->text(), QStringLiteral("AUS"));
  EXPECT_EQ(page.MG->verticalHeaderItem(127)->text(), QStringLiteral("$7F"));
  EXPECT_GE(page.Link().P_RecBuffSize(), 1030);
  Sim([](auto& s) { s.ControlModule(0).Flags[9] = 255; });
  page.TC->setCurrentIndex(1);
  EXPECT_EQ(page.MG->item(1, 1)->text(), QStringLiteral("EIN")) << "kept until the next refresh";
  page.TC->setCurrentIndex(0);
  page.BtnRefresh->click();
  EXPECT_EQ(page.MG->item(1, 1)->text(), QStringLiteral("AUS"));
}

// The flag viewer's side-bar box shows the stored option and can be clicked, but a click
// neither stores the option nor moves the side bar.
TEST_F(ClockPagesTest, FlagViewerStyleBoxShowsTheOptionWithoutAction) {
  ASSERT_TRUE(GOptionFile);
  const bool before = GetFrameOption("FrmEditSTMMerker", 0);
  SetFrameOption("FrmEditSTMMerker", 0, true);
  TFrmEditSTMMerker page;
  page.show();
  page.FrameActivate();
  EXPECT_TRUE(page.FStyle->isChecked());
  EXPECT_TRUE(page.FStyle->isEnabled());
  page.FStyle->click();
  EXPECT_TRUE(GetFrameOption("FrmEditSTMMerker", 0)) << "the click stores nothing";
  page.FrameActivate();
  EXPECT_TRUE(page.FStyle->isChecked());
  SetFrameOption("FrmEditSTMMerker", 0, before);
}

// The link's telegram event as the port's thread raises it: the page takes a copy of the bytes to
// the user-interface thread.
void RaiseBlockOnPortThread(TZYNComm& link, std::vector<uint8_t> frame) {
  const uint16_t fcs = Fcs16(frame.data(), frame.size());
  frame.push_back(static_cast<uint8_t>(fcs & 0xFF));
  frame.push_back(static_cast<uint8_t>(fcs >> 8));
  std::thread port([&] { link.OnBlock(frame.data(), static_cast<int>(frame.size())); });
  port.join();
}

TEST_F(ClockPagesTest, ClockTestSetsTheEdgesWithThePortOpenOnlyForTheTelegrams) {
  TFrNewService page;
  page.TickMs = 1;
  page.FrameActivate();
  EXPECT_FALSE(page.Link().Active()) << "the page holds no port while nothing is sent";
  EXPECT_FALSE(GPortOpen) << "so the main window can be closed";
  ASSERT_EQ(page.ULV->topLevelItemCount(), 2);
  EXPECT_TRUE(page.Button3->isEnabled());
  EXPECT_FALSE(page.Button1->isEnabled()) << "\"Abbruch\" has nothing to stop while no test runs";

  // "Uhr testen" without a chosen clock.
  page.ULV->setCurrentItem(nullptr);
  page.Button3->click();
  EXPECT_TRUE(ShownContains("Sie müssen zuerst eine Uhr auswählen"));

  page.ULV->setCurrentItem(page.ULV->topLevelItem(1));
  page.RFlanke->button(1)->setChecked(true);  // "Ein": the 00:00 edge only
  Sim([](auto& s) { s.ClearReceived(); });
  bool openWhileWaiting = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout,
                   [&] { openWhileWaiting = openWhileWaiting || (page.Timer1->isActive() && GPortOpen); });
  watch.start(0);
  page.Button3->click();
  watch.stop();
  EXPECT_FALSE(openWhileWaiting) << "the port is closed during the wait";
  // The module was set to 23:59 for the edge, then back to the PC's time, and the log says so.
  std::vector<std::vector<uint8_t>> settings;
  Sim([&](auto& s) {
    for (const auto& t : s.Received())
      if (t.size() > 4 && t[2] == 0x04) settings.emplace_back(t.begin() + 3, t.begin() + 5);
  });
  ASSERT_EQ(settings.size(), 2u);
  EXPECT_EQ(settings[0], (std::vector<uint8_t>{23, 59}));
  EXPECT_FALSE(page.Button1->isEnabled()) << "the test is over";
  const TZYNDateTime pc = LocalDateTime(std::chrono::system_clock::now());
  const auto m = Module(0);
  // Minutes of the day apart, around midnight too (23:59 and 00:00 are one minute apart).
  const int apart = std::abs((pc.Hour * 60 + pc.Minute) - (m.Hour * 60 + m.Minute));
  EXPECT_LE(std::min(apart, 24 * 60 - apart), 1) << "the module clock is the PC's again";
  EXPECT_TRUE(page.USLB->item(0)->text().startsWith(QStringLiteral("005: Die Uhr des Steuermoduls wurde auf die Zeit des PCs gestellt")))
      << page.USLB->item(0)->text().toStdString();
  EXPECT_EQ(page.USLB->item(1)->text(),
            QStringLiteral("004: Die Uhr des Steuermoduls wird zur nächsten vollen Minute auf die Zeit des PCs gestellt."));
  EXPECT_EQ(page.USLB->item(2)->text(), QStringLiteral("003: Test abgeschlossen"));
  EXPECT_EQ(page.USLB->item(page.USLB->count() - 1)->text(), QStringLiteral("000: Uhr 1 : Einschalten"));
  EXPECT_FALSE(page.Link().Active());
  EXPECT_FALSE(GPortOpen);

  // "Alle testen", aborted during the first wait.
  shown.clear();
  answers = {IDYES, IDOK};
  page.RFlanke->button(0)->setChecked(true);
  QTimer::singleShot(30, &page, [&page] { page.Button1->click(); });
  page.TickMs = 50;
  page.Button2->click();
  EXPECT_EQ(page.USLB->item(2)->text().mid(5), QStringLiteral("Test abgebrochen"));
  EXPECT_TRUE(page.USLB->item(0)->text().mid(5).startsWith(QStringLiteral("Die Uhr des Steuermoduls wurde")));
  // The box says what happens: the clock goes back, so the last edge sent does not switch any more.
  EXPECT_TRUE(ShownContains("wird wieder auf die Zeit des PCs gestellt"));
  EXPECT_TRUE(ShownContains("wird daher nicht mehr ausgeführt"));
  EXPECT_FALSE(ShownContains("auf jeden Fall"));
  EXPECT_FALSE(page.Running());
  page.FrameDeactivate();
  EXPECT_FALSE(page.Link().Active());
  EXPECT_FALSE(GPortOpen);
}

// While the clock test waits its minute the window's event loop sleeps until the next event (a
// tick of the wait, a click): it runs a pass for each event, not one after the other without rest.
TEST_F(ClockPagesTest, TheClockTestsMinuteWaitsForTheWindowsEvents) {
  TFrNewService page;
  page.TickMs = 5;
  page.FrameActivate();
  page.ULV->setCurrentItem(page.ULV->topLevelItem(1));
  page.RFlanke->button(1)->setChecked(true);  // "Ein": one edge, one wait of 100 ticks
  int ticks = 0;
  int passes = 0;
  QObject::connect(page.Timer1, &QTimer::timeout, [&] { ++ticks; });
  const QMetaObject::Connection counting = QObject::connect(
      QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] { passes += page.Timer1->isActive(); });
  page.Button3->click();
  QObject::disconnect(counting);
  ASSERT_GE(ticks, 100);
  EXPECT_LE(passes, 4 * ticks) << "the wait passed the event loop " << passes << " times for " << ticks << " ticks";
  page.FrameDeactivate();
}

// The state telegrams the link passes on reach the model on the user-interface thread: those of
// the current control module for one of its modules, no other, and none after the project closed.
TEST_F(ClockPagesTest, ClockTestAppliesStateTelegramsOnlyWhileItsProjectIsOpen) {
  TFrNewService page;
  page.FrameActivate();
  // Outputs 0 and 2, input 0 of module 5 of base class 2.
  RaiseBlockOnPortThread(page.Link(), {0x00, sim.PCAddress(), 0x20, 0x00, 2 * 32 + 5, 0x00, 0x05, 0x00, 0x01});
  EXPECT_TRUE(Until([&] { return module->Ausgaenge().GetItem(2)->ServiceState; }));
  EXPECT_TRUE(module->Ausgaenge().GetItem(0)->ServiceState);
  EXPECT_FALSE(module->Ausgaenge().GetItem(1)->ServiceState);
  EXPECT_TRUE(module->Eingaenge().GetItem(0)->ServiceState);
  // From another control module nothing changes; the module's own next telegram is applied.
  RaiseBlockOnPortThread(page.Link(), {0x01, sim.PCAddress(), 0x20, 0x00, 2 * 32 + 5, 0x00, 0x00, 0x00, 0x00});
  RaiseBlockOnPortThread(page.Link(), {0x00, sim.PCAddress(), 0x20, 0x00, 2 * 32 + 5, 0x00, 0x06, 0x00, 0x01});
  EXPECT_TRUE(Until([&] { return module->Ausgaenge().GetItem(1)->ServiceState; }));
  EXPECT_TRUE(module->Ausgaenge().GetItem(2)->ServiceState);
  EXPECT_FALSE(module->Ausgaenge().GetItem(0)->ServiceState);

  // A telegram on its way when the user closes the project ("Schließen": the page is left, the
  // project freed) finds no control module any more.
  RaiseBlockOnPortThread(page.Link(), {0x00, sim.PCAddress(), 0x20, 0x00, 2 * 32 + 5, 0x00, 0x00, 0x00, 0x00});
  page.FrameDeactivate();
  GProjekt.reset();
  module = nullptr;
  QApplication::processEvents();
  EXPECT_EQ(page.CurrentStm(), nullptr);
}

// At the width the pages have in the main window (about 470 pixels) the buttons and the device in
// the row of "Outlookbar automatisch ausblenden" show their whole text; the box's text gives way.
TEST_F(ClockPagesTest, TheTopRowKeepsItsButtonsAndTheDeviceWhole) {
  const auto whole = [](QWidget& page) {
    // Placed as the main window places a page: its geometry set, whatever its layout would ask.
    QWidget window;
    window.resize(470, 360);
    page.setParent(&window);
    page.setGeometry(0, 0, 470, 360);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(page.width(), 470);
    auto* box = page.findChild<QCheckBox*>(QStringLiteral("FStyle"));
    ASSERT_NE(box, nullptr);
    const int row = box->geometry().center().y();
    int checked = 0;
    for (QWidget* w : page.findChildren<QWidget*>()) {
      const bool rowWidget = qobject_cast<QAbstractButton*>(w) || qobject_cast<TBusDeviceLabel*>(w);
      if (w == box || !rowWidget || !w->isVisible() || w->parentWidget() != &page ||
          std::abs(w->geometry().center().y() - row) > 8)
        continue;
      ++checked;
      EXPECT_GE(w->width(), w->sizeHint().width()) << page.objectName().toStdString() << ": " << w->objectName().toStdString();
    }
    EXPECT_GE(checked, 1) << page.objectName().toStdString();
    page.setParent(nullptr);
  };
  {
    TFrSelbstTest page;
    whole(page);
  }
  {
    TFrSetClock page;
    whole(page);
  }
}

}  // namespace
}  // namespace zyn
