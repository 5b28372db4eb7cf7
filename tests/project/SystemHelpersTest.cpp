#include "project/SystemHelpers.h"

#include <gtest/gtest.h>

#include <chrono>

namespace zyn {
namespace {

TEST(SystemHelpers, WaitRunsTheEventHookAndVersionHasTwoParts) {
  int calls = 0;
  SetProcessEventsHook([&] { ++calls; });
  WaitMilliseconds(2);
  SetProcessEventsHook({});
  EXPECT_GT(calls, 0);
  WaitMilliseconds(0);  // no hook, no wait
  WaitMilliseconds(-1.5);
  // The programme is version 2.8.x.y.
  EXPECT_EQ(GetProgramVersion(), "2.8");
}

// Fractions of a millisecond are waited for, not cut off.
TEST(SystemHelpers, WaitTakesFractionsOfAMillisecond) {
  for (const double milliseconds : {0.6, 2.7}) {
    const auto start = std::chrono::steady_clock::now();
    WaitMilliseconds(milliseconds);
    const std::chrono::duration<double, std::milli> waited = std::chrono::steady_clock::now() - start;
    // A lower bound only: the wait lasts at least what was asked (a busy machine makes it longer).
    EXPECT_GE(waited.count(), milliseconds);
  }
}

}  // namespace
}  // namespace zyn
