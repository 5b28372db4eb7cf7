#include "platform/ProcessAffinity.h"

#include <dirent.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdlib>
#include <string>

namespace zyn {

std::vector<int> FirstProcessorOnly(const std::vector<int>& allowed) {
  if (allowed.size() <= 1) return allowed;
  int first = allowed.front();
  for (const int cpu : allowed) first = cpu < first ? cpu : first;
  return {first};
}

std::vector<int> AllowedProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  return cpus;
}

bool RestrictToFirstProcessor() {
  const std::vector<int> allowed = AllowedProcessors();
  if (allowed.size() <= 1) return false;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(FirstProcessorOnly(allowed).front(), &set);
  // The affinity is a thread's: every thread there is now (the libraries may have started some)
  // gets it, and threads started later inherit it from the one that starts them.
  bool restricted = false;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(tasks)) {
      const pid_t tid = static_cast<pid_t>(std::atoi(entry->d_name));
      if (tid > 0 && sched_setaffinity(tid, sizeof set, &set) == 0) restricted = true;
    }
    closedir(tasks);
  }
  if (sched_setaffinity(0, sizeof set, &set) == 0) restricted = true;
  return restricted;
}

}  // namespace zyn
