#pragma once
// How long input waits for the window's thread. A thread of its own posts one event at a time to
// an object of the window's thread and notes how long the event waited until that thread handled
// it, as a key or a click of the user waits: every turn of an event loop handles it, the loop of a
// dialog and a wait that processes the window's events included. The next event is posted a
// millisecond after the last was handled, so a block of the thread is seen to within that.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace zyn::bench {

class TWindowWaitProbe : public QObject {
 public:
  // Starts posting; the object lives on the thread that makes it (the window's).
  TWindowWaitProbe() : fEventType(static_cast<QEvent::Type>(QEvent::registerEventType())) {
    fPoster = std::thread([this] { Post(); });
  }
  ~TWindowWaitProbe() override {
    {
      const std::lock_guard<std::mutex> guard(fLock);
      fStop = true;
    }
    fChanged.notify_all();
    fPoster.join();
    // An event still queued goes with this object (Qt removes the posted events of a deleted one).
  }
  TWindowWaitProbe(const TWindowWaitProbe&) = delete;
  TWindowWaitProbe& operator=(const TWindowWaitProbe&) = delete;

  // The longest wait counts from now: an event posted before waits from now on.
  void Reset() {
    const std::lock_guard<std::mutex> guard(fLock);
    fLongest = 0;
    fLong.clear();
    if (!fHandled) fPosted = Clock::now();
  }
  // The longest wait in milliseconds since Reset, an event still waiting included.
  double Longest() const {
    const std::lock_guard<std::mutex> guard(fLock);
    return std::max(fLongest, fHandled ? 0.0 : Millis(fPosted, Clock::now()));
  }
  // The waits of at least `ms` since Reset, each as its start and end on the monotonic clock
  // (seconds), to find the work that held the thread (a profile of the same run, say).
  std::vector<std::pair<double, double>> WaitsOver(double ms) const {
    const std::lock_guard<std::mutex> guard(fLock);
    std::vector<std::pair<double, double>> found;
    for (const auto& [from, to] : fLong)
      if (Millis(from, to) >= ms) found.emplace_back(Seconds(from), Seconds(to));
    return found;
  }
  // How many events were handled since the start: shows that the probe ran.
  long Handled() const {
    const std::lock_guard<std::mutex> guard(fLock);
    return fCount;
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != fEventType) return QObject::event(e);
    {
      const std::lock_guard<std::mutex> guard(fLock);
      const auto now = Clock::now();
      fLongest = std::max(fLongest, Millis(fPosted, now));
      if (Millis(fPosted, now) >= 10) fLong.emplace_back(fPosted, now);
      fHandled = true;
      ++fCount;
    }
    fChanged.notify_all();
    return true;
  }

 private:
  using Clock = std::chrono::steady_clock;
  static double Millis(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
  }
  static double Seconds(Clock::time_point at) { return std::chrono::duration<double>(at.time_since_epoch()).count(); }

  void Post() {
    std::unique_lock<std::mutex> lock(fLock);
    while (!fStop) {
      fHandled = false;
      fPosted = Clock::now();
      lock.unlock();
      QCoreApplication::postEvent(this, new QEvent(fEventType));
      lock.lock();
      fChanged.wait(lock, [this] { return fHandled || fStop; });
      fChanged.wait_for(lock, std::chrono::milliseconds(1), [this] { return fStop; });
    }
  }

  const QEvent::Type fEventType;
  mutable std::mutex fLock;
  std::condition_variable fChanged;
  bool fStop = false;
  bool fHandled = true;
  Clock::time_point fPosted = Clock::now();
  double fLongest = 0;
  std::vector<std::pair<Clock::time_point, Clock::time_point>> fLong;  // the waits of 10 ms or more
  long fCount = 0;
  std::thread fPoster;
};

}  // namespace zyn::bench
