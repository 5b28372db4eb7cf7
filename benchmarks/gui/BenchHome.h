#pragma once
// What the benchmarks of the programme's windows share: the clock, a home of their own and the
// application started in it.

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <string>

namespace zyn::bench {

using Clock = std::chrono::steady_clock;

inline double Millis(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// A home of its own, so that the programme's options and data never touch the user's.
inline std::string Home() {
  static const std::string home = [] {
    char pattern[] = "/tmp/zyn_bench_XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made ? made : "/tmp");
  }();
  return home;
}

// The application (off screen unless the environment names a platform) with that home. Never
// destroyed: as a static it would go among the exit handlers, after the statics of the GUI library
// that its clean-up still uses (the run ended in a crash).
inline QApplication& HomeApp(const char* name) {
  static std::string program = name;
  static int argc = 1;
  static char* argv[] = {program.data(), nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("HOME", Home().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (Home() + "/.config").c_str(), 1);
  setenv("XDG_DATA_HOME", (Home() + "/.local/share").c_str(), 1);
  static QApplication* const app = new QApplication(argc, argv);
  return *app;
}

}  // namespace zyn::bench
