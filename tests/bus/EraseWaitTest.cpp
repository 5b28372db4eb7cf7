// The erase command waits ten seconds for its answer; what a fault around it costs is counted in
// telegrams and in the answers the link still waits for, never in time. A lost erase whose
// repetition is answered leaves nothing to wait for; an answer with a wrong sender is not the
// answer, its repetition goes out at once and the right answer ends the erase; a late block write
// after it is told with the wait the user can set.

#include "SimFixture.h"
#include "bus/BusSerialSettings.h"
#include "bus/BusWait.h"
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

// An erase answered only after its wait, by a module that carries out the repetition too (it
// erases again and answers again, as late): the late answer names the first send by its sequence
// byte and is not taken for the repetition's. The request waits for the repetition's own answer,
// stretched by the time the module was seen to need, and then leaves the module free: the block
// written next is confirmed at its first send, without a time-out. The erase's own ten seconds are
// shortened here to a request of the same shape.
TEST_F(EraseWait, ALateEraseAnswerBelongsToItsSendAndTheRepetitionsOwnEndsTheErase) {
  ASSERT_TRUE(comm.EnterServiceMode());
  constexpr uint16_t kWait = 300;
  SetFault([](sim::TSimFaults& f) {
    f = {};
    f.DelayMs = kWait * 3 / 2;
    f.DelayCommand = 0x0F;
    f.Delayed = -1;
  });
  TZYNRequest erase;
  erase.Station = 0;
  erase.Bytes = {0x0F, 0x00};
  erase.Answer.Success = {0x00};
  erase.Answer.SequenceMayLack = true;
  erase.AnswerLength = 4;
  erase.Timeout = kWait;
  erase.Repeats = 3;
  erase.SequenceAt = 1;
  const auto answer = comm.Exchange().Transact(erase, [] { return false; });
  ASSERT_TRUE(answer.has_value());
  ASSERT_EQ(answer->size(), 4u);
  EXPECT_EQ((*answer)[3], 1) << "the first send's late answer was taken for the repetition's";
  EXPECT_EQ(comm.Exchange().LastSends(), 2);
  EXPECT_EQ(ErasesSeen(), 2u);
  // The repetition carried the next number.
  std::vector<int> numbers;
  for (const auto& t : RawReceived())
    if (t.size() > 3 && t[2] == 0x0F) numbers.push_back(t[3]);
  EXPECT_EQ(numbers, (std::vector<int>{0, 1}));

  SetFault([](sim::TSimFaults& f) { f = {}; });
  const auto before = comm.Exchange().Waited();
  const std::vector<uint8_t> block(16, 0x5A);
  EXPECT_TRUE(comm.WriteModuleMemory(block.data(), 0x4000, static_cast<uint32_t>(block.size()), 1));
  EXPECT_EQ(comm.Exchange().LastSends(), 1);
  EXPECT_EQ(comm.Exchange().Waited().Timeouts, before.Timeouts) << "the write waited for a module still erasing";
}

// A cancel ends the long wait of a module's test or erase at once, without its answer; the wait of
// an ordinary request ends only at its next repetition, which is not sent.
TEST_F(EraseWait, ACancelEndsALongWaitAtOnce) {
  ASSERT_TRUE(comm.EnterServiceMode());
  SetFault([](sim::TSimFaults& f) {
    f = {};
    f.After = 1;  // the stop before the erase is answered
    f.Silent = -1;
  });
  TBusWait::SetProcessEventsHook([this] {
    if (ErasesSeen() > 0) comm.SetCancel(true);
  });
  const auto before = comm.Exchange().Waited();
  const bool erased = comm.EraseProgramMemory();
  TBusWait::SetProcessEventsHook(nullptr);
  comm.SetCancel(false);
  EXPECT_FALSE(erased);
  EXPECT_EQ(comm.E_TransError(), errCancel);
  EXPECT_EQ(comm.Exchange().Waited().Timeouts, before.Timeouts) << "the erase's ten seconds were waited out";
  EXPECT_EQ(ErasesSeen(), 1u);
}

// The message of a long wait quotes the figures the link uses; it names the options' settings only
// when the link took them from the options.
TEST_F(EraseWait, TheLongWaitNamesTheOptionsOnlyForTheirFigures) {
  const TZYNLongWait wait{0x00, 0x0F, 10000, kTimeout, 1, kRepeats};
  std::string text = AnsiToUtf8(comm.LongWaitText(wait));
  EXPECT_NE(text.find("länger als die Wartezeit von 400 ms für ein Telegramm"), std::string::npos) << text;
  EXPECT_NE(text.find("Wiederholung 1 von 2."), std::string::npos) << text;
  EXPECT_EQ(text.find("Max. Wartezeit"), std::string::npos) << text;
  EXPECT_EQ(text.find("Anzahl Wiederholungen"), std::string::npos) << text;

  TBusSerialSettings options;
  options.DevicePath = path;
  options.MaxTimeout = kTimeout;
  options.MaxRepeat = kRepeats;
  comm.CloseLink();
  comm.ApplySerialSettings(options);
  text = AnsiToUtf8(comm.LongWaitText(wait));
  EXPECT_NE(text.find("\"Max. Wartezeit für Quittung auf ein Telegramm\" von 400 ms"), std::string::npos) << text;
  EXPECT_NE(text.find("Wiederholung 1 von 2 (\"Anzahl Wiederholungen"), std::string::npos) << text;
  // Another wait than the options' is not theirs.
  comm.SetP_RecTimeout(500);
  text = AnsiToUtf8(comm.LongWaitText(TZYNLongWait{0x00, 0x0F, 10000, 500, 1, 5}));
  EXPECT_EQ(text.find("Max. Wartezeit"), std::string::npos) << text;
  EXPECT_EQ(text.find("Anzahl Wiederholungen"), std::string::npos) << text;
}

}  // namespace
}  // namespace zyn
