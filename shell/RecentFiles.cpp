/*
 * Keeps the recent-files list as a vector of names, most recent first. Adding moves or inserts a
 * name and trims the list to a maximum. Loading and saving go through a text file of one name per
 * line, and merging combines this run's list with what the file holds now.
 */
#include "shell/RecentFiles.h"

#include "model/base/Streams.h"
#include "model/base/ZYNOptionen.h"

#include <algorithm>
#include <fstream>

namespace zyn {

void TrimRecentFiles(std::vector<std::string>& list, int max) {
  // A negative max counts as 0 and empties the list.
  const size_t limit = static_cast<size_t>(std::max(max, 0));
  if (list.size() > limit) list.resize(limit);
}

bool DropMissingRecentFiles(std::vector<std::string>& list) {
  const size_t before = list.size();
  list.erase(std::remove_if(list.begin(), list.end(), [](const std::string& name) { return !FileExists(name); }),
             list.end());
  return list.size() != before;
}

void AddRecentFile(std::vector<std::string>& list, int position, const std::string& name, int max) {
  if (name.empty()) return;
  // Removing an equal entry first turns the add into a move; position is then clamped to the
  // shortened list, so with three other names left, position 10 puts the name at index 3.
  list.erase(std::remove(list.begin(), list.end(), name), list.end());
  const size_t at = std::min(static_cast<size_t>(std::max(position, 0)), list.size());
  list.insert(list.begin() + static_cast<long>(at), name);
  TrimRecentFiles(list, max);
}

std::vector<std::string> LoadRecentFiles(const std::string& fileName) {
  std::vector<std::string> list;
  // A file that cannot be opened reads as an empty list.
  std::ifstream in(fileName, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // Drops the carriage return of a CRLF line, so names do not end in it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) list.push_back(line);
  }
  return list;
}

void SaveRecentFiles(const std::string& fileName, const std::vector<std::string>& list) {
  std::string text;
  for (const std::string& name : list) text += name + "\n";
  WriteFileAtomic(fileName, text);
}

std::vector<std::string> MergeRecentFiles(const std::vector<std::string>& ours, const std::vector<std::string>& atStart,
                                          const std::vector<std::string>& onDisk, int max) {
  std::vector<std::string> merged = ours;
  const auto holds = [](const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  // For example, ours {A,B}, atStart {A,C} and onDisk {C,D,A}: C was removed here and stays out, A
  // is already held, and D is appended, giving {A,B,D}.
  for (const std::string& name : onDisk)
    if (!holds(merged, name) && !holds(atStart, name)) merged.push_back(name);
  TrimRecentFiles(merged, max);
  return merged;
}

std::string RecentFilesPath() { return GetSystemPath() + "MRUList.cfg"; }

}  // namespace zyn
