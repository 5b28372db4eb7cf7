#pragma once
// The one place where the user-interface thread waits for the bus: until a condition holds or a
// deadline passes. While it waits it calls the process-events hook, through which the GUI keeps
// its window alive; without a hook (tests, tools) it sleeps on the condition variable.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace zyn {

class TBusWait {
 public:
  using Clock = std::chrono::steady_clock;

  // The GUI installs a function that processes its pending events; empty disables it.
  static void SetProcessEventsHook(std::function<void()> hook);
  static bool HasProcessEventsHook();

  // Waits on cond (lock held by the caller) until done() or the deadline. Returns done().
  // With a hook, the lock is released while the hook runs and the wait is cut into short
  // slices so that events are processed meanwhile.
  static bool WaitUntil(std::condition_variable& cond, std::unique_lock<std::mutex>& lock, Clock::time_point deadline,
                        const std::function<bool()>& done);

  // A wait with a hook passes it once per slice: often enough for a responsive window (50 passes
  // a second), seldom enough that a wait does not keep a core busy passing the event loop.
  static constexpr std::chrono::milliseconds HookSlice{20};

  // Pauses for ms milliseconds, processing events through the hook meanwhile: the pause is cut
  // into slices from its start, and the hook runs once at the start of each slice not yet past.
  static void Delay(int ms);

  // Calls the hook once when one is installed.
  static void ProcessEvents();
};

}  // namespace zyn
