// The programme's start keeps the whole process, every thread of it, on the first processor its
// affinity allows.

#include "platform/ProcessAffinity.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace zyn {
namespace {

TEST(ProcessAffinity, MoreThanOneProcessorIsCutToTheFirst) {
  const struct {
    std::vector<int> Allowed, Kept;
  } cases[] = {
      {{0, 1, 2, 3}, {0}},
      {{3, 5}, {3}},   // the first allowed one, also when that is not processor 0
      {{2}, {2}},      // one processor: unchanged
      {{}, {}},        // unreadable: unchanged
  };
  for (const auto& c : cases) EXPECT_EQ(FirstProcessorOnly(c.Allowed), c.Kept);
}

// Every thread of the process, also one that was running before, ends on the first processor.
// It runs in a child process of its own, so that the tests' process keeps its processors.
TEST(ProcessAffinity, EveryThreadOfTheProcessIsRestricted) {
  const std::vector<int> before = AllowedProcessors();
  ASSERT_FALSE(before.empty());
  if (before.size() < 2) GTEST_SKIP() << "only one processor allowed here";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::mutex m;
    std::condition_variable cv;
    bool restricted = false, checked = false;
    std::vector<int> seenByThread;
    std::thread other([&] {
      std::unique_lock<std::mutex> lock(m);
      cv.wait(lock, [&] { return restricted; });
      seenByThread = AllowedProcessors();
      checked = true;
      cv.notify_all();
    });
    const bool first = RestrictToFirstProcessor();
    {
      std::lock_guard<std::mutex> lock(m);
      restricted = true;
    }
    cv.notify_all();
    {
      std::unique_lock<std::mutex> lock(m);
      cv.wait(lock, [&] { return checked; });
    }
    other.join();
    const std::vector<int> only{before.front()};
    int code = 0;
    if (!first) code |= 1;
    if (AllowedProcessors() != only) code |= 2;
    if (seenByThread != only) code |= 4;
    if (RestrictToFirstProcessor()) code |= 8;  // one processor left: nothing more to do
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not restricted, 2: main thread, 4: other thread, 8: restricted twice";
  EXPECT_EQ(AllowedProcessors(), before);
}

}  // namespace
}  // namespace zyn
