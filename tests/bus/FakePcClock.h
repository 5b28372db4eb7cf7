#pragma once
// A PC clock of the tests' own for the clock routines: its time moves only by the waits they
// make, so a wait for the full minute costs no real time and is counted. While it lives it is the
// clock of RestoreModuleClock (PcClock()); the one before comes back after.

#include "bus/ClockService.h"

#include <chrono>
#include <ctime>

namespace zyn::test {

class TFakePcClock {
 public:
  explicit TFakePcClock(std::chrono::system_clock::time_point start = std::chrono::system_clock::now())
      : fTime(start), fSaved(PcClock()) {
    PcClock() = Clock();
  }
  ~TFakePcClock() { PcClock() = fSaved; }
  TFakePcClock(const TFakePcClock&) = delete;
  TFakePcClock& operator=(const TFakePcClock&) = delete;

  TPcClock Clock() {
    return {[this] { return fTime; },
            [this](int ms) {
              fTime += std::chrono::milliseconds(ms);
              fWaited += std::chrono::milliseconds(ms);
              return true;
            }};
  }
  std::chrono::system_clock::time_point Time() const { return fTime; }
  // The time all waits took together.
  std::chrono::milliseconds Waited() const { return fWaited; }

 private:
  std::chrono::system_clock::time_point fTime;
  std::chrono::milliseconds fWaited{0};
  TPcClock fSaved;
};

// A local time on a given day as a point of the system clock.
inline std::chrono::system_clock::time_point LocalTimePoint(int year, int month, int day, int hour, int minute,
                                                            int second, int ms = 0) {
  std::tm tm{};
  tm.tm_year = year - 1900, tm.tm_mon = month - 1, tm.tm_mday = day;
  tm.tm_hour = hour, tm.tm_min = minute, tm.tm_sec = second;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(ms);
}

}  // namespace zyn::test
