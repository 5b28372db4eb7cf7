// Clock setting, control-module search, the clock test and state telegrams against the
// simulator on a pseudo-terminal.
#include "bus/ClockService.h"

#include "bus/Fcs16.h"
#include "tests/bus/SimFixture.h"
#include "tools/zynsim/core/SimFrameCodec.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace zyn {
namespace {

// The fixture's simulator runs behind a lock, so every look at a control module here goes through
// that lock.
class ClockServiceTest : public SimFixture {
 protected:
  // Returns a copy of control module n taken under the simulator's lock, so the test can read its
  // fields afterwards without holding it.
  sim::TSimControlModule Module(int n) {
    auto lock = sim.Lock();
    return sim.ControlModule(n);
  }
};

// Dates must exist: 31 February never does, 29.02.24 falls in a leap year, and 2100 is no leap
// year because it is divisible by 100 but not by 400. A four-digit year is accepted, and a date
// without a year is refused.
TEST(ClockDates, ImpossibleDatesAndTimesAreRefused) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {{"31.02.26", false}, {"29.02.24", true},   {"29.02.2100", false}, {"00.01.26", false},
               {"10.13.26", false}, {"10.12.2026", true}, {"1.2.", false},       {"aa.bb.cc", false}};
  for (const auto& c : cases) EXPECT_EQ(ParseClockDate(c.text).has_value(), c.valid) << c.text;
  TZYNDateTime dt;
  EXPECT_TRUE(ParseClockTime("07:05:09", dt));
  // Packs hour, minute and second into one number: 7 × 10000 + 5 × 100 + 9 = 70509.
  EXPECT_EQ(dt.Hour * 10000 + dt.Minute * 100 + dt.Second, 70509);
  EXPECT_FALSE(ParseClockTime("24:00:00", dt));
  EXPECT_FALSE(ParseClockTime("12:60", dt));
  // A refused time leaves dt as the last successful parse set it.
  EXPECT_EQ(dt.Hour, 7);
  // A position of the field left blank is no time: neither 12:03 nor 12:30.
  for (const char* incomplete : {"12:3 :00", "12: 3:00", "12:30: 5", "1 :30:00", "  :30:00", "12:30"})
    EXPECT_EQ(ParseClockTime(incomplete, dt), std::string(incomplete) == "12:30") << incomplete;
  // A leading blank in the hour is accepted, so " 9:05:00" gives 9 × 100 + 5 = 905.
  EXPECT_TRUE(ParseClockTime(" 9:05:00", dt));
  EXPECT_EQ(dt.Hour * 100 + dt.Minute, 905);
}

TEST(ClockDates, EdgeStartIsOneMinuteBeforeTheEdge) {
  // 2024 is a leap year, so the edge at 00:00 starts on 29 February at 23:59.
  const TZYNDateTime day{2024, 3, 1, 15, 42, 17};
  struct Case {
    const char* edge;
    TZYNDateTime expected;
  } cases[] = {
      {"00:00", {2024, 2, 29, 23, 59, 0}}, {"12:30", {2024, 3, 1, 12, 29, 0}}, {"07:00", {2024, 3, 1, 6, 59, 0}}};
  for (const auto& c : cases) {
    const auto t = ClockEdgeStart(day, c.edge);
    ASSERT_TRUE(t) << c.edge;
    EXPECT_EQ(FormatClockDate(*t) + " " + FormatClockTime(*t),
              FormatClockDate(c.expected) + " " + FormatClockTime(c.expected))
        << c.edge;
  }
  EXPECT_FALSE(ClockEdgeStart(day, "25:00"));
  // The minute before midnight on New Year's Day falls in the old year, and the date keeps two
  // year digits.
  const auto newYear = ClockEdgeStart(TZYNDateTime{2027, 1, 1, 0, 0, 0}, "00:00");
  EXPECT_EQ(FormatClockDate(*newYear), "31.12.26");
  // The results fit (60 − s) × 1000 + 100: 20 gives 40100, and 0 gives a whole 60100 rather than
  // 100.
  EXPECT_EQ(MillisecondsToFullMinute(20), 40100);
  EXPECT_EQ(MillisecondsToFullMinute(0), 60100);
}

TEST_F(ClockServiceTest, SettingTheClockGivesTheChosenModulesThePcTime) {
  // The service is handed a closed link and still reaches the modules, so it opens the link
  // itself.
  comm.CloseLink();
  const TZYNDateTime now = LocalDateTime(std::chrono::system_clock::now());
  // The four flags choose control modules 0 to 3, and the result reports each module that took the
  // time.
  const auto done = SetModuleClocks(comm, {false, true, false, true}, now);
  EXPECT_EQ(done, (std::array<bool, 4>{false, true, false, true}));
  for (int n : {1, 3}) {
    const auto m = Module(n);
    EXPECT_EQ(m.Hour, now.Hour);
    EXPECT_EQ(m.Minute, now.Minute);
    EXPECT_EQ(m.Day, now.Day);
    EXPECT_EQ(m.Month, now.Month);
    // The module holds the year in two digits.
    EXPECT_EQ(m.Year, now.Year - 2000);
  }
  // A module that was not chosen keeps its clock.
  EXPECT_EQ(Module(0).Hour, 12);
  EXPECT_EQ(Module(0).Day, 10);
}

TEST_F(ClockServiceTest, AnImpossibleDateIsNeverSent) {
  comm.CloseLink();
  ClearReceived();
  // 31 February is refused before any telegram goes out, so no module is reported as set.
  const auto done = SetModuleClocks(comm, {true, true, true, true}, TZYNDateTime{2026, 2, 31, 10, 0, 0});
  EXPECT_EQ(done, (std::array<bool, 4>{}));
  EXPECT_EQ(Sends(), 0u);
  EXPECT_EQ(Module(0).Day, 10);
}

TEST_F(ClockServiceTest, SetFailsForAModuleThatStopsAnswering) {
  comm.CloseLink();
  comm.SetP_RecTimeout(kShortTimeout);
  {
    auto lock = sim.Lock();
    // Module 2 no longer answers, so only module 0 is set, and each attempt fails after the short
    // time-out.
    sim.ControlModule(2).Present = false;
  }
  const auto done = SetModuleClocks(comm, {true, false, true, false}, TZYNDateTime{2026, 6, 1, 8, 15, 0});
  EXPECT_EQ(done, (std::array<bool, 4>{true, false, false, false}));
  EXPECT_EQ(Module(0).Hour, 8);
}

TEST_F(ClockServiceTest, SearchFindsTheAnsweringModulesAndRestoresTheSettings) {
  comm.CloseLink();
  {
    auto lock = sim.Lock();
    sim.ControlModule(1).Present = false;
    sim.ControlModule(3).Present = false;
  }
  std::vector<int> probed;
  // Every address from 0 to 3 is probed, including the two that stay silent.
  comm.OnSTMSearch = [&](int a) { probed.push_back(a); };
  EXPECT_EQ(SearchControlModules(comm), (std::array<bool, 4>{true, false, true, false}));
  EXPECT_EQ(probed, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(comm.P_RecTimeout(), kTimeout);
  EXPECT_EQ(comm.P_SendRepeat(), kRepeats);
  EXPECT_FALSE(comm.Active());
}

TEST_F(ClockServiceTest, ClockTestSetsEachEdgeAndStopsOnAbort) {
  const TZYNDateTime today{2026, 12, 10, 9, 0, 0};
  // The clock switches on at 06:30 and off at 00:00. Each edge is set one minute early, so on 10
  // December the module ends at 06:29 on the 10th or 23:59 on the 9th.
  const TClockTestClock clock{"Flur", "06:30", "00:00"};
  struct Case {
    TClockEdges edges;
    int stopAfter;  // waits before the abort (0: none)
    int waits;
    int hour, minute, day;
  } cases[] = {{TClockEdges::Both, 0, 2, 23, 59, 9},
               {TClockEdges::On, 0, 1, 6, 29, 10},
               {TClockEdges::Off, 0, 1, 23, 59, 9},
               {TClockEdges::Both, 1, 1, 6, 29, 10}};
  for (const auto& c : cases) {
    int waits = 0;
    bool openWhileWaiting = false;
    std::vector<std::string> log;
    TClockTestRun run(
        comm,
        [&] {
          openWhileWaiting = openWhileWaiting || comm.Active();
          // Returning false aborts the run. When stopAfter is 0 this never happens, because waits
          // is at least 1 after the increment.
          return ++waits != c.stopAfter;
        },
        [&](const std::string& l) { log.push_back(l); });
    EXPECT_EQ(run.TestClock(clock, c.edges, today), c.stopAfter == 0);
    EXPECT_EQ(waits, c.waits);
    // The port is open only for the date and time telegram: the programme can be closed meanwhile.
    EXPECT_FALSE(openWhileWaiting);
    EXPECT_FALSE(comm.Active());
    EXPECT_EQ(run.Failures(), 0);
    const auto m = Module(0);
    EXPECT_EQ(m.Hour * 10000 + m.Minute * 100 + m.Day, c.hour * 10000 + c.minute * 100 + c.day);
    ASSERT_FALSE(log.empty());
    // The first log line names the first edge set: switching off when only that edge is tested,
    // otherwise switching on.
    EXPECT_EQ(log.front(), c.edges == TClockEdges::Off ? "Flur : Ausschalten" : "Flur : Einschalten");
  }
}

TEST_F(ClockServiceTest, StateTelegramsReachTheListenerWhileThePortIsOpen) {
  std::mutex mutex;
  std::vector<TStateTelegram> seen;
  comm.SetT_GetAll(true);
  // The mutex guards seen, because the callback and the polling loop below both touch it.
  comm.OnBlock = [&](const uint8_t* b, int n) {
    if (auto t = DecodeStateTelegram(b, n)) {
      std::lock_guard<std::mutex> g(mutex);
      seen.push_back(*t);
    }
  };
  // The first frame is a state telegram from sender 1 with module key 0x45, outputs 0x8005 and
  // inputs 0x0003, high byte first. The second frame carries command 0x12 and is not decoded as
  // state, so one entry is expected.
  port.WriteRaw(sim::EncodeFrame({0x01, sim.PCAddress(), 0x20, 0x00, 0x45, 0x80, 0x05, 0x00, 0x03}));
  port.WriteRaw(sim::EncodeFrame({0x01, sim.PCAddress(), 0x12, 0x09}));
  // Polls every 5 ms for up to 5 s, releasing the lock before each sleep.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    {
      std::lock_guard<std::mutex> g(mutex);
      if (!seen.empty() || std::chrono::steady_clock::now() > deadline) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // An ordinary exchange afterwards still gets its own answer.
  EXPECT_TRUE(comm.GetModuleStatus());
  // The callback is cleared before the locals it captures are checked.
  comm.OnBlock = nullptr;
  std::lock_guard<std::mutex> g(mutex);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Sender, 0x01);
  EXPECT_EQ(seen[0].ModuleKey, 0x45);
  EXPECT_EQ(seen[0].Outputs, 0x8005);
  EXPECT_EQ(seen[0].Inputs, 0x0003);
  const uint8_t shortFrame[] = {0x01, 0xFE, 0x20, 0x00};
  EXPECT_FALSE(DecodeStateTelegram(shortFrame, 4));
  // A damaged frame (the link passes it on whatever its settings) is no state telegram.
  std::vector<uint8_t> frame{0x01, 0xFE, 0x20, 0x00, 0x45, 0x80, 0x05, 0x00, 0x03};
  const uint16_t fcs = Fcs16(frame.data(), frame.size());
  // The checksum is appended low byte first. Flipping a bit of byte 6 (the low output byte) then
  // breaks it.
  frame.push_back(static_cast<uint8_t>(fcs & 0xFF));
  frame.push_back(static_cast<uint8_t>(fcs >> 8));
  ASSERT_TRUE(DecodeStateTelegram(frame.data(), static_cast<int>(frame.size())));
  frame[6] ^= 0x01;
  EXPECT_FALSE(DecodeStateTelegram(frame.data(), static_cast<int>(frame.size())));
}

}  // namespace
}  // namespace zyn
