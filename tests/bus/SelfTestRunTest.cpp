// The self test with the backup and restore of the program against the simulator on a
// pseudo-terminal, and the backup file.
#include "bus/SelfTestRun.h"

#include "bus/BusWait.h"
#include "bus/ClockService.h"
#include "model/base/Cp1252.h"
#include "tests/bus/FakePcClock.h"
#include "tests/bus/SimFixture.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <random>

namespace zyn {
namespace {

class SelfTestRunTest : public SimFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    comm.SetA_Steuermodul(0);
  }

  // A transferred program of `length` bytes (its length in the first word) and an information
  // block, the rest of the program memory erased.
  void LoadProgram(uint16_t lengthWord, size_t length) {
    auto lock = sim.Lock();
    auto& mem = sim.ControlModule(0).Memory;
    std::fill(mem.begin() + 0x4000, mem.end(), 0xFF);
    std::mt19937 random(7);
    for (size_t i = 0; i < length; ++i) mem[0x4000 + i] = static_cast<uint8_t>(random());
    mem[0x4000] = static_cast<uint8_t>(lengthWord >> 8);
    mem[0x4001] = static_cast<uint8_t>(lengthWord & 0xFF);
    for (size_t i = 0; i < 138; ++i) mem[0xBD00 + i] = static_cast<uint8_t>(i * 3 + 1);
  }
  std::vector<uint8_t> Memory() {
    auto lock = sim.Lock();
    return sim.ControlModule(0).Memory;
  }
  bool SawCommand(uint8_t command) {
    for (const auto& t : Received())
      if (t.size() > 2 && t[2] == command) return true;
    return false;
  }

  TSelfTestSession Session() {
    TSelfTestSession s;
    s.ProgramTag = " ZORV ZYN V\xFF";
    s.RestoreText = " ZORV ZYN V\xFF";
    s.BackupPath = folder.File("stm0.bak");
    return s;
  }

  test::TempFolder folder{"selftest"};
  std::vector<std::string> log;
  // The clock goes back at the full minute by this clock, without waiting.
  test::TFakePcClock pcClock;
};

TEST_F(SelfTestRunTest, BackupAndRestoreLeaveTheMemoryByteIdentical) {
  LoadProgram(0x0A31, 0x0A31);
  const std::vector<uint8_t> before = Memory();
  const TSelfTestReport report = RunSelfTestWithBackup(comm, log, {}, Session());
  EXPECT_TRUE(report.Started);
  EXPECT_TRUE(report.Passed);
  EXPECT_TRUE(report.BackupMade);
  EXPECT_TRUE(report.Restored) << report.Message;
  const std::vector<uint8_t> after = Memory();
  // Everything but the production record the test writes at 0xBEA0.
  EXPECT_TRUE(std::equal(before.begin() + 0x4000, before.begin() + 0xBEA0, after.begin() + 0x4000));
  EXPECT_TRUE(std::equal(before.begin() + 0xBEF0, before.end(), after.begin() + 0xBEF0));
  EXPECT_EQ(after[0xBEA0 + 68], 1);
  // The backup above the test's lines, the restore below them, then the clock.
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(log.front().rfind(Ansi("Programm des Steuermoduls gesichert: 2609 Bytes ab $4000"), 0), 0u) << log.front();
  EXPECT_EQ(log[1], "Steuermodul Adresse $00 wird getestet");
  EXPECT_EQ(log[log.size() - 4], "Test Steuermodul Adresse $00 ohne Fehler beendet");
  EXPECT_EQ(log[log.size() - 3], Ansi("Programm des Steuermoduls zurückgespielt: 2609 Bytes ab $4000"));
  EXPECT_EQ(log[log.size() - 2],
            Ansi("Die Uhr des Steuermoduls wird zur nächsten vollen Minute auf die Zeit des PCs gestellt."));
  EXPECT_TRUE(report.OfferPowerOnRelease);
  // The test set the clock to 31.12.1999 23:59; it is the PC's time again, and the log says so.
  EXPECT_TRUE(report.ClockRestored);
  EXPECT_EQ(log.back().rfind(Ansi("Die Uhr des Steuermoduls wurde auf die Zeit des PCs gestellt"), 0), 0u) << log.back();
  {
    // The module's date and time as a local time, against the PC's now: a run across midnight or
    // the turn of the year compares whole times, not the minute of the day.
    std::tm set{};
    {
      auto lock = sim.Lock();
      const auto& m = sim.ControlModule(0);
      set.tm_year = m.Year + 100;
      set.tm_mon = m.Month - 1;
      set.tm_mday = m.Day;
      set.tm_hour = m.Hour;
      set.tm_min = m.Minute;
      set.tm_isdst = -1;
    }
    const std::time_t module = std::mktime(&set);
    const std::time_t now = std::time(nullptr);
    EXPECT_LE(std::abs(static_cast<long long>(now - module)), 120) << "module clock " << std::asctime(&set);
  }
  // The backup file holds the same program.
  TSelfTestBackup file;
  EXPECT_EQ(file.LoadFromFile(folder.File("stm0.bak")), "");
  EXPECT_EQ(file.Length, 0x0A31);
  EXPECT_TRUE(std::equal(file.Image.begin(), file.Image.end(), before.begin() + 0x4000));
  EXPECT_TRUE(std::equal(file.Info.begin(), file.Info.end(), before.begin() + 0xBD00));
  auto lock = sim.Lock();
  EXPECT_EQ(sim.ControlModule(0).Text, " ZORV ZYN V\xFF ");  // padded to 16 positions
  EXPECT_TRUE(sim.ControlModule(0).Running);
}

// The modules keep no seconds: the clock goes back to the PC's time when the PC's next minute
// begins, with that minute, never to the minute under way (which left the module up to 59 s slow).
TEST_F(SelfTestRunTest, TheClockGoesBackAtThePcsNextFullMinute) {
  LoadProgram(0x0A31, 0x0A31);
  test::TFakePcClock pc(test::LocalTimePoint(2026, 3, 10, 10, 20, 37, 400));
  const TSelfTestReport report = RunSelfTestWithBackup(comm, log, {}, Session());
  ASSERT_TRUE(report.Started);
  EXPECT_TRUE(report.ClockRestored);
  // The fake PC clock's time that the routine asked it to wait (not a measured wall time): from
  // 10:20:37.4 to the full minute, 22.6 s, and not a whole minute more.
  EXPECT_GE(pc.Waited(), std::chrono::milliseconds(22600)) << "the clock was set before the full minute";
  EXPECT_LT(pc.Waited(), std::chrono::milliseconds(23000));
  {
    auto lock = sim.Lock();
    const auto& m = sim.ControlModule(0);
    EXPECT_EQ(m.Hour * 100 + m.Minute, 1021);
    EXPECT_EQ(m.Day * 10000 + m.Month * 100 + m.Year, 100326);
  }
  EXPECT_EQ(log.back(), Ansi("Die Uhr des Steuermoduls wurde auf die Zeit des PCs gestellt: 10.03.26 10:21"));
}

TEST_F(SelfTestRunTest, RestoreSwitchesOnAsTheFirmwareAsks) {
  struct Case {
    char version;
    uint8_t command;
  } cases[] = {{'8', 0xFE}, {'9', 0xFC}};
  for (const auto& c : cases) {
    LoadProgram(0x0040, 0x0040);
    {
      auto lock = sim.Lock();
      sim.ControlModule(0).Version = {'7', static_cast<uint8_t>(c.version)};
    }
    TSelfTestBackup backup;
    ASSERT_EQ(BackupProgram(comm, backup), TBackupResult::Ok);
    ClearReceived();
    EXPECT_TRUE(RestoreProgram(comm, backup, " ZORV ZYN V\xFF"));
    const auto sent = Received();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back()[2], c.command) << "firmware 7" << c.version;
  }
}

// A restore whose image write fails still gives the module its text and switches it on, as after
// a restore that worked: the module shows it holds no program from the test; the restore fails.
TEST_F(SelfTestRunTest, AFailedRestoreStillWritesTheModuleTextAndSwitchesOn) {
  LoadProgram(0x0040, 0x0040);
  TSelfTestBackup backup;
  ASSERT_EQ(BackupProgram(comm, backup), TBackupResult::Ok);
  {
    auto lock = sim.Lock();
    sim.ControlModule(0).ProgramAreaProtected = true;
  }
  ClearReceived();
  EXPECT_FALSE(RestoreProgram(comm, backup, " ZORV ZYN V\xFF"));
  EXPECT_TRUE(SawCommand(0x17)) << "no module text after the failed write";
  const auto sent = Received();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back()[2], 0xFE) << "not switched on";
}

TEST_F(SelfTestRunTest, ALengthBeyondTheProgramAreaIsRefusedBeforeTheTest) {
  LoadProgram(0x8001, 0x100);
  const std::vector<uint8_t> before = Memory();
  ClearReceived();
  const TSelfTestReport report = RunSelfTestWithBackup(comm, log, {}, Session());
  EXPECT_FALSE(report.Started);
  EXPECT_NE(report.Message.find("32768"), std::string::npos);
  EXPECT_FALSE(SawCommand(0x0D));
  EXPECT_FALSE(SawCommand(0x0F));
  EXPECT_EQ(Memory(), before);
}

TEST_F(SelfTestRunTest, WithoutProgramTheTestRunsAndNothingIsWrittenBack) {
  {
    auto lock = sim.Lock();
    auto& mem = sim.ControlModule(0).Memory;
    std::fill(mem.begin() + 0x4000, mem.end(), 0xFF);
  }
  const TSelfTestReport report = RunSelfTestWithBackup(comm, log, {}, Session());
  EXPECT_TRUE(report.Started);
  EXPECT_FALSE(report.BackupMade);
  EXPECT_EQ(report.Message, "");
  for (const auto& t : Received())
    EXPECT_FALSE(t.size() > 4 && t[2] == 0x01 && t[4] == 0x40) << "program block written";
}

// Without a program nothing is written back, but a module that refuses the service mode after
// the test still gets the box that the project cannot be restored.
TEST_F(SelfTestRunTest, WithoutProgramARefusedServiceModeIsReported) {
  {
    auto lock = sim.Lock();
    auto& mem = sim.ControlModule(0).Memory;
    std::fill(mem.begin() + 0x4000, mem.end(), 0xFF);
  }
  TSelfTestSession session = Session();
  session.OnPhase = [this](bool restoring) {
    if (!restoring) return;
    comm.SetP_RecTimeout(kShortTimeout);
    auto lock = sim.Lock();
    sim.ControlModule(0).Present = false;
  };
  const TSelfTestReport report = RunSelfTestWithBackup(comm, log, {}, session);
  EXPECT_TRUE(report.Started);
  EXPECT_FALSE(report.BackupMade);
  EXPECT_EQ(report.Message.rfind(Ansi("Das Projekt kann nicht restauriert werden!\nSie müssen das Projekt neu übertragen!"), 0),
            0u)
      << report.Message;
}

TEST_F(SelfTestRunTest, ABrokenParallelEepromEndsTheLogButTheBackupIsRestored) {
  LoadProgram(0x0100, 0x0100);
  const std::vector<uint8_t> before = Memory();
  {
    auto lock = sim.Lock();
    sim.ControlModule(0).ParallelEepromBroken = true;
  }
  const TSelfTestReport report = RunSelfTestWithBackup(comm, log, {}, Session());
  EXPECT_TRUE(report.Started);
  EXPECT_FALSE(report.Passed);
  EXPECT_TRUE(report.Restored);
  ASSERT_GE(log.size(), 4u);
  // The test log ends after the failed step; the restore and the clock's two lines follow it.
  EXPECT_EQ(log[log.size() - 4], "Teste parallelels EEProm                         FEHLER");
  EXPECT_EQ(log[log.size() - 4].find("FEHLER"), 49u);
  EXPECT_TRUE(report.ClockRestored);
  const std::vector<uint8_t> after = Memory();
  EXPECT_TRUE(std::equal(before.begin() + 0x4000, before.begin() + 0x4100, after.begin() + 0x4000));
  EXPECT_TRUE(std::equal(before.begin() + 0xBD00, before.begin() + 0xBD8A, after.begin() + 0xBD00));
}

// "Abbruch" while the parallel EEPROM's test waits for a module that takes seconds: the step ends at
// once (its thirty seconds are not waited out), the test ends with "Test abgebrochen" and sends no
// further step, the link's cancel is cleared again, and the program goes back. Each step told its
// number and the longest it may wait.
TEST_F(SelfTestRunTest, ACancelDuringALongStepEndsTheTestAndTheProgramGoesBack) {
  LoadProgram(0x0100, 0x0100);
  const std::vector<uint8_t> before = Memory();
  SetFault([](sim::TSimFaults& f) {
    f.DelayMs = 3000;
    f.DelayCommand = 0x0D;
    f.Delayed = 1;
  });
  std::vector<std::pair<int, int>> steps;  // number, longest wait
  TSelfTestProgress progress;
  progress.OnStep = [&](const std::string&, int position, int, int longestWaitMs) {
    steps.emplace_back(position, longestWaitMs);
  };
  bool called = false;
  TBusWait::SetProcessEventsHook([&] {
    if (!called && SawCommand(0x0D)) called = true, comm.SetCancel(true);
  });
  const auto waited = comm.Exchange().Waited();
  const TSelfTestReport report = RunSelfTestWithBackup(comm, log, {}, Session(), progress);
  TBusWait::SetProcessEventsHook(nullptr);
  ASSERT_TRUE(called);
  EXPECT_TRUE(report.Started);
  EXPECT_FALSE(report.Passed);
  EXPECT_FALSE(comm.Cancel());
  EXPECT_EQ(comm.Exchange().Waited().Timeouts, waited.Timeouts) << "a wait of the called-off step ran out";
  EXPECT_NE(std::find(log.begin(), log.end(), "Test abgebrochen"), log.end());
  EXPECT_EQ(std::find_if(log.begin(), log.end(),
                         [](const std::string& line) { return line.rfind("Teste parallelels EEProm", 0) == 0; }),
            log.end());
  EXPECT_FALSE(SawCommand(0x0E));
  EXPECT_FALSE(SawCommand(0x0A));
  EXPECT_TRUE(report.Restored) << report.Message;
  const std::vector<uint8_t> after = Memory();
  EXPECT_TRUE(std::equal(before.begin() + 0x4000, before.begin() + 0x4100, after.begin() + 0x4000));
  EXPECT_TRUE(std::equal(before.begin() + 0xBD00, before.begin() + 0xBD8A, after.begin() + 0xBD00));
  // Steps 1 to 4, then the end; step 4 may wait its thirty seconds and the status request, each
  // with every repetition.
  const std::vector<std::pair<int, int>> told{
      {1, 3 * 3 * kTimeout}, {2, 3 * kTimeout}, {3, 3 * kTimeout}, {4, 3 * (kTimeout + 30000)}, {0, 0}};
  EXPECT_EQ(steps, told);
}

// The test passes but the program cannot be written back: the log says so last, no power-on
// release is offered, and the message names the backup file and the page that sets the clock.
TEST_F(SelfTestRunTest, AFailedRestoreEndsTheLogAndOffersNoRelease) {
  LoadProgram(0x0100, 0x0100);
  {
    auto lock = sim.Lock();
    sim.ControlModule(0).ProgramAreaProtected = true;
  }
  const TSelfTestReport report = RunSelfTestWithBackup(comm, log, {}, Session());
  EXPECT_TRUE(report.Started);
  EXPECT_TRUE(report.Passed);
  EXPECT_TRUE(report.BackupMade);
  EXPECT_FALSE(report.Restored);
  EXPECT_FALSE(report.OfferPowerOnRelease);
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log.front().rfind(Ansi("Programm des Steuermoduls gesichert: 256 Bytes ab $4000"), 0), 0u) << log.front();
  EXPECT_NE(std::find(log.begin(), log.end(), Ansi("Das Programm konnte nicht in das Steuermodul zurückgespielt werden.")),
            log.end());
  EXPECT_EQ(log.back().rfind(Ansi("Selbsttest beendet, aber das Steuermodul hat sein Programm nicht zurück"), 0), 0u)
      << log.back();
  EXPECT_NE(log.back().find("stm0.bak"), std::string::npos) << log.back();
  EXPECT_NE(report.Message.find(Ansi("Sie müssen das Projekt neu übertragen!")), std::string::npos);
}

// After a failed restore the backup file is the only good copy of the program: the next test does
// not start (nothing is sent) and leaves the file as it is. Once it is marked written back, the
// next test replaces it and keeps it beside the new one.
TEST_F(SelfTestRunTest, TheOnlyGoodCopyIsNeverWrittenOverAndAReplacedBackupIsKept) {
  LoadProgram(0x0100, 0x0100);
  const std::vector<uint8_t> program = Memory();
  {
    auto lock = sim.Lock();
    sim.ControlModule(0).ProgramAreaProtected = true;
  }
  ASSERT_FALSE(RunSelfTestWithBackup(comm, log, {}, Session()).Restored);
  const std::string path = Session().BackupPath;
  const std::string onlyCopy = test::ReadWholeFile(path);
  EXPECT_TRUE(IsOnlyGoodCopy(path));
  {
    auto lock = sim.Lock();
    sim.ControlModule(0).ProgramAreaProtected = false;
  }
  ClearReceived();
  const TSelfTestReport refused = RunSelfTestWithBackup(comm, log, {}, Session());
  EXPECT_FALSE(refused.Started);
  EXPECT_TRUE(refused.OnlyGoodCopyKept);
  EXPECT_NE(refused.Message.find("stm0.bak"), std::string::npos) << refused.Message;
  EXPECT_TRUE(Received().empty()) << "a test that would write over the only good copy sent something";
  EXPECT_EQ(test::ReadWholeFile(path), onlyCopy);

  // Played back (as the page does), the file is a copy like any other.
  TSelfTestBackup backup;
  ASSERT_EQ(backup.LoadFromFile(path), "");
  ASSERT_TRUE(RestoreProgram(comm, backup, " ZORV ZYN V\xFF"));
  ASSERT_EQ(MarkWrittenBack(path), "");
  EXPECT_FALSE(IsOnlyGoodCopy(path));
  const std::string writtenBack = test::ReadWholeFile(path);
  const TSelfTestReport again = RunSelfTestWithBackup(comm, log, {}, Session());
  EXPECT_TRUE(again.Restored) << again.Message;
  EXPECT_FALSE(IsOnlyGoodCopy(path));
  EXPECT_EQ(test::ReadWholeFile(PreviousBackupPath(path)), writtenBack);
  const std::vector<uint8_t> after = Memory();
  EXPECT_TRUE(std::equal(program.begin() + 0x4000, program.begin() + 0x4100, after.begin() + 0x4000));
  EXPECT_EQ(PreviousBackupPath("/a/Haus-STM0-Sicherung.zsb"), "/a/Haus-STM0-Sicherung-vorher.zsb");
}

// A backup is written back only while its content gives the length and checksum it was taken with.
TEST_F(SelfTestRunTest, ABackupWhoseContentDoesNotFitItsLengthOrChecksumIsNotWrittenBack) {
  LoadProgram(0x0040, 0x0040);
  TSelfTestBackup taken;
  ASSERT_EQ(BackupProgram(comm, taken), TBackupResult::Ok);
  EXPECT_EQ(taken.Check(), "");
  const std::string path = folder.File("taken.zsb");
  ASSERT_EQ(taken.SaveToFile(path), "");
  const std::string bytes = test::ReadWholeFile(path);

  struct Case {
    const char* name;
    std::function<void(TSelfTestBackup&)> spoil;
  } cases[] = {
      {"an image byte changed", [](TSelfTestBackup& b) { b.Image[20] ^= 0x10; }},
      {"the information block changed", [](TSelfTestBackup& b) { b.Info[3] ^= 1; }},
      {"the image's own length word differs", [](TSelfTestBackup& b) {
         b.Image[1] = 0x3F;
         b.Checksum = b.ContentChecksum();
       }},
      {"an image shorter than its length", [](TSelfTestBackup& b) {
         b.Image.pop_back();
         b.Checksum = b.ContentChecksum();
       }},
  };
  for (const Case& c : cases) {
    TSelfTestBackup spoilt = taken;
    c.spoil(spoilt);
    EXPECT_NE(spoilt.Check(), "") << c.name;
    ClearReceived();
    EXPECT_FALSE(RestoreProgram(comm, spoilt, " ZORV ZYN V\xFF")) << c.name;
    EXPECT_TRUE(Received().empty()) << c.name << ": something was sent";
  }
  // In the file: a changed byte is found when it is read.
  std::string changed = bytes;
  changed[11 + 20] = static_cast<char>(changed[11 + 20] ^ 0x10);
  ASSERT_TRUE(test::WriteWholeFile(folder.File("changed.zsb"), changed));
  TSelfTestBackup read;
  const std::string message = read.LoadFromFile(folder.File("changed.zsb"));
  EXPECT_NE(message.find(Ansi("Prüfsumme")), std::string::npos) << message;
  EXPECT_NE(message.find("changed.zsb"), std::string::npos) << message;
  // A file of the first version (no checksum) is still read.
  std::string first = bytes.substr(0, bytes.size() - 3);
  first[8] = 1;
  ASSERT_TRUE(test::WriteWholeFile(folder.File("first.zsb"), first));
  ASSERT_EQ(read.LoadFromFile(folder.File("first.zsb")), "");
  EXPECT_EQ(read.Image, taken.Image);
  EXPECT_EQ(read.Check(), "");
}

TEST_F(SelfTestRunTest, ASilentModuleIsNotTouched) {
  comm.SetP_RecTimeout(kShortTimeout);
  {
    auto lock = sim.Lock();
    sim.ControlModule(0).Present = false;
  }
  const TSelfTestReport report = RunSelfTestWithBackup(comm, log, {}, Session());
  EXPECT_FALSE(report.Started);
  EXPECT_EQ(report.Message, "Das Steuermodul konnte nicht angesprochen werden!");
  EXPECT_TRUE(log.empty());
}

TEST(SelfTestBackupFile, FilesThatClaimTooMuchOrAreDamagedAreRefused) {
  test::TempFolder folder{"backupfile"};
  TSelfTestBackup b;
  b.Length = 4;
  b.Image = {1, 2, 3, 4};
  b.HasInfo = true;
  b.Info[0] = 9;
  const std::string path = folder.File("ok.bak");
  ASSERT_EQ(b.SaveToFile(path), "");
  TSelfTestBackup read;
  ASSERT_EQ(read.LoadFromFile(path), "");
  EXPECT_EQ(read.Image, b.Image);
  EXPECT_EQ(read.Info, b.Info);

  std::string bytes = test::ReadWholeFile(path);
  std::string tooLong = bytes;
  tooLong[9] = '\x80', tooLong[10] = '\x01';
  tooLong.insert(11, std::string(0x8001 - 4, '\0'));
  ASSERT_TRUE(test::WriteWholeFile(folder.File("long.bak"), tooLong));
  TSelfTestBackup refused = b;
  const std::string message = refused.LoadFromFile(folder.File("long.bak"));
  EXPECT_NE(message.find("32769"), std::string::npos) << message;
  EXPECT_NE(message.find("long.bak"), std::string::npos);
  EXPECT_EQ(refused.Image, b.Image) << "a refused file changes nothing";

  ASSERT_TRUE(test::WriteWholeFile(folder.File("cut.bak"), bytes.substr(0, bytes.size() - 5)));
  EXPECT_NE(read.LoadFromFile(folder.File("cut.bak")).find("besch"), std::string::npos);
  ASSERT_TRUE(test::WriteWholeFile(folder.File("other.bak"), "PK\x03\x04 something else"));
  EXPECT_NE(read.LoadFromFile(folder.File("other.bak")), "");
  EXPECT_NE(read.LoadFromFile(folder.File("missing.bak")), "");

  // A restore never writes a backup that claims more than the program area.
  TSelfTestBackup big;
  big.Length = 0x8001;
  big.Image.assign(0x8001, 0);
  TZYNComm comm;
  EXPECT_FALSE(RestoreProgram(comm, big, ""));
}

TEST(SelfTestProductionRecord, CarriesTheTextsAndTheResult) {
  TSelfTestOptions o;
  o.Hersteller = "ZORV";
  o.SerienNummer = "12345678901234567";
  const auto r = BuildProductionRecord(o, TZYNDateTime{2026, 12, 11, 0, 5, 9}, true);
  EXPECT_EQ(r[0], 4);
  EXPECT_EQ(std::string(r.begin() + 1, r.begin() + 5), "ZORV");
  EXPECT_EQ(std::string(r.begin() + 21, r.begin() + 21 + r[20]), "11.12.2026 00:05:09");
  EXPECT_EQ(r[40], 13);  // cut to its field
  EXPECT_EQ(r[68], 1);
  EXPECT_EQ(r[79], 0xFF);
  EXPECT_EQ(BuildProductionRecord(o, {}, false)[68], 0);
}

}  // namespace
}  // namespace zyn
