// The timers and flags of a control module read and written against the simulator on a
// pseudo-terminal.
#include "bus/STMViewerService.h"

#include "tests/bus/SimFixture.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

// Takes the simulator, the link and the record of received telegrams from SimFixture as they are;
// the tests below only set up cases on them.
class STMViewerServiceTest : public SimFixture {};

TEST_F(STMViewerServiceTest, AnUnreadableTimerIsNeitherListedNorWritten) {
  {
    // The simulator's lock lasts only for this block, so it is released before ReadAll talks to
    // the simulator over the link.
    auto lock = sim.Lock();
    auto& timers = sim.ControlModule(1).Timers;
    timers.assign(3, {});
    timers[0] = {0, 0, 0x1F, 6, 30, 0x1F, 22, 0, 0};
    // A first byte of 0xFF makes this timer count as missing: ReadAll leaves number 1 out of its
    // result and logs a failure line for it instead.
    timers[1] = {0xFF, 0, 0, 0, 0, 0, 0, 0, 0};  // answers as "no such timer"
    timers[2] = {2, 0, 0x60, 9, 15, 0x60, 18, 45, 0};
  }
  TSTMTimerTable table;
  std::vector<std::string> log;
  // ReadAll returns only the numbers of the timers it read, here 0 and 2, and appends one log line
  // per timer in timer order.
  const auto numbers = table.ReadAll(comm, 1, log);
  EXPECT_EQ(numbers, (std::vector<int>{0, 2}));
  EXPECT_EQ(log, (std::vector<std::string>{"Timer 000 erforlgreich ausgelesen", "Fehler beim Auslesen von Timer 001",
                                           "Timer 002 erforlgreich ausgelesen"}));
  // Record 2 holds 9 and 15 in bytes 3 and 4 and 18 and 45 in bytes 6 and 7, which SwitchTime
  // gives as "09:15" for the on edge (true) and "18:45" for the off edge (false).
  EXPECT_EQ(TSTMTimerTable::SwitchTime(table.Record(2), true), "09:15");
  EXPECT_EQ(TSTMTimerTable::SwitchTime(table.Record(2), false), "18:45");
  EXPECT_EQ(TSTMTimerTable::DayMask(table.Record(2), false), 0x60);

  // Changes only the local copy of timer 2's on edge (day mask 0x7F, 7:05); the simulator sees it
  // only after WriteAll.
  TSTMTimerTable::SetEdge(table.Record(2), true, 0x7F, "7:5");
  ClearReceived();
  log.clear();
  EXPECT_TRUE(table.WriteAll(comm, 1, numbers, log));
  EXPECT_EQ(log.size(), 2u);
  size_t writes = 0;
  // Telegrams with third byte 0x16 are counted; two are expected, one per number handed to
  // WriteAll, so timer 1 is never written.
  for (const auto& t : Received())
    if (t[2] == 0x16) ++writes;
  EXPECT_EQ(writes, 2u);
  auto lock = sim.Lock();
  const auto& timers = sim.ControlModule(1).Timers;
  // Bytes 2 to 4 carry the new on edge, while the off edge in bytes 5 to 7 keeps its old values.
  EXPECT_EQ(timers[2], (std::array<uint8_t, 9>{2, 0, 0x7F, 7, 5, 0x60, 18, 45, 0}));
  EXPECT_EQ(timers[1][0], 0xFF);
}

TEST(STMTimerEdit, SwitchTimeTexts) {
  struct Case {
    const char* text;
    int hour, minute;
  } cases[] = {{"7:5", 7, 5}, {"12", 6, 30}, {"ab:45", 6, 30}, {"23:xx", 23, 30}, {" 8:09", 8, 9}, {"30:70", 6, 30},
                 {"30:15", 6, 30}, {"9:70", 9, 30}};
  // Every case starts from 6:30. "12" has no colon and changes nothing, "23:xx" takes the hour and
  // keeps minute 30, "9:70" keeps 30 for the bad minute, and "30:70" and "30:15" keep both because
  // the hour is out of range. The mask is written in every case.
  for (const auto& c : cases) {
    TTimerRecord r{0, 0, 0, 6, 30, 0, 0, 0, 0};
    TSTMTimerTable::SetEdge(r, true, 0x15, c.text);
    EXPECT_EQ(r[2], 0x15) << c.text;
    // Hour times 100 plus minute compares both parts at once, e.g. "7:5" gives 705.
    EXPECT_EQ(r[3] * 100 + r[4], c.hour * 100 + c.minute) << c.text;
  }
}

TEST_F(STMViewerServiceTest, FlagsAreReadWithABufferThatHoldsTheAnswer) {
  {
    auto lock = sim.Lock();
    auto& flags = sim.ControlModule(0).Flags;
    flags.fill(1);
    flags[9] = 0;
    flags[1023] = 255;
  }
  // The buffer is set smaller than the flags' answer, and ReadSTMFlags is expected to raise it to
  // at least 1030.
  comm.SetP_RecBuffSize(1024);
  std::array<uint8_t, 1024> flags{};
  ASSERT_TRUE(ReadSTMFlags(comm, flags));
  EXPECT_GE(comm.P_RecBuffSize(), 1030);
  // Only a flag byte of 0 reads "EIN"; both 1 and 255 read "AUS".
  EXPECT_STREQ(FlagText(flags[9]), "EIN");
  EXPECT_STREQ(FlagText(flags[8]), "AUS");
  EXPECT_STREQ(FlagText(flags[1023]), "AUS");
  // FlagHeader gives a byte index as "$" and two hex digits; 9 / 8 = 1 is the byte that holds flag
  // 9.
  EXPECT_EQ(FlagHeader(9 / 8), "$01");
  EXPECT_EQ(FlagHeader(127), "$7F");

  // The viewer follows changes.
  {
    auto lock = sim.Lock();
    sim.ControlModule(0).Flags[9] = 1;
  }
  // A second read of the same array picks up the simulator's change to flag 9.
  ASSERT_TRUE(ReadSTMFlags(comm, flags));
  EXPECT_STREQ(FlagText(flags[9]), "AUS");
}

}  // namespace
}  // namespace zyn
