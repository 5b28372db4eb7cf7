// The erase command waits ten seconds for its answer; what a fault around it costs is counted in
// telegrams and in the answers the link still waits for, never in time. A lost erase whose
// repetition is answered leaves nothing to wait for; an answer with a wrong sender is not the
// answer, its repetition goes out at once and the right answer ends the erase; a late block write
// after it is told with the wait the user can set.

#include "SimFixture.h"
#include "model/base/Cp1252.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace zyn {
namespace {

class EraseWait : public SimFixture {
 protected:
  size_t ErasesSeen() {
    size_t n = 0;
    for (const auto& t : RawReceived()) n += t.size() > 2 && t[2] == 0x0F ? 1 : 0;
    return n;
  }
  // Waits for the condition with a deadline far beyond what it needs when the link is sound, and
  // far below the erase's ten seconds.
  static bool Until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    return done();
  }
};

// The erase telegram is lost on its way (the module never saw it); its repetition is answered at
// once. The erase succeeds with two sends, and the link waits for no answer of the lost one (it
// waited out its late window of eleven and a half seconds before the next telegram).
TEST_F(EraseWait, ALostEraseWhoseRepetitionIsAnsweredLeavesNothingToWaitFor) {
  SetFault([](sim::TSimFaults& f) {
    f.After = 1;  // the service mode's answer
    f.Deaf = 1;   // the erase
  });
  ASSERT_TRUE(comm.EraseProgramMemory());
  EXPECT_EQ(comm.Exchange().LastSends(), 2);
  EXPECT_EQ(ErasesSeen(), 1u) << "the module saw the repetition only";
  EXPECT_TRUE(Until([this] { return comm.Exchange().Outstanding() == 0; }))
      << "the link still waits for an answer of the lost erase";
  ClearReceived();
  EXPECT_TRUE(comm.GetModuleStatus());
  EXPECT_EQ(comm.Exchange().LastSends(), 1);
}

// The module's answer to the erase comes with another sender byte: that is no answer. The
// repetition goes out at once (not after the ten seconds), and its right answer ends the erase; a
// module that always answers with the wrong sender never has its erase confirmed.
TEST_F(EraseWait, AWrongSenderIsNoAnswerAndTheRightOneEndsTheErase) {
  SetFault([](sim::TSimFaults& f) {
    f.After = 1;
    f.WrongStation = 1;
  });
  auto erased = std::async(std::launch::async, [this] { return comm.EraseProgramMemory(); });
  EXPECT_TRUE(Until([this] { return ErasesSeen() >= 2; })) << "the repetition waited for the erase's time-out";
  EXPECT_TRUE(erased.get());
  EXPECT_EQ(comm.Exchange().LastSends(), 2);
  EXPECT_EQ(ErasesSeen(), 2u);

  ClearReceived();
  SetFault([](sim::TSimFaults& f) {
    f = {};
    f.After = 1;
    f.WrongStation = -1;
  });
  erased = std::async(std::launch::async, [this] { return comm.EraseProgramMemory(); });
  EXPECT_TRUE(Until([this] { return ErasesSeen() >= 1u + kRepeats; })) << "the repetitions waited for the time-out";
  EXPECT_FALSE(erased.get()) << "an answer with a wrong sender confirmed the erase";
  EXPECT_EQ(ErasesSeen(), 1u + kRepeats);
}

// After an erase whose repetition was answered, a block write answered only after its wait is
// told with the acknowledgement wait of the options, the setting that helps, not with the erase's
// fixed wait.
TEST_F(EraseWait, ALateWriteAfterTheEraseNamesTheAcknowledgementWait) {
  SetFault([](sim::TSimFaults& f) {
    f.After = 1;
    f.Deaf = 1;
  });
  ASSERT_TRUE(comm.EraseProgramMemory());
  comm.SetP_SendRepeat(0);
  SetFault([](sim::TSimFaults& f) {
    f = {};
    f.DelayMs = kTimeout + 300;
    f.Delayed = 1;
    f.DelayCommand = 0x01;
  });
  const std::vector<uint8_t> block(16, 0x5A);
  EXPECT_FALSE(comm.WriteModuleMemory(block.data(), 0x4000, static_cast<uint32_t>(block.size()), 1));
  const std::string late = comm.LateAnswerText();
  EXPECT_NE(late.find(Ansi("\"Max. Wartezeit für Quittung auf ein Telegramm\"")), std::string::npos) << late;
  EXPECT_EQ(late.find("fest vorgegeben"), std::string::npos) << late;
}

}  // namespace
}  // namespace zyn
