#include "project/SystemHelpers.h"

#include "model/base/Streams.h"
#include "model/base/VersionInfo.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zyn {

namespace {

namespace fs = std::filesystem;

TProcessEventsHook& Hook() {
  static TProcessEventsHook hook;
  return hook;
}

fs::path TrashFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return fs::path(xdg) / "Trash";
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  return fs::path(home) / ".local" / "share" / "Trash";
}

std::string PercentEncode(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Reserves a free name in the trash by creating its .trashinfo file exclusively; empty on failure.
std::string ReserveTrashName(const fs::path& trash, const fs::path& original) {
  std::error_code ec;
  fs::create_directories(trash / "files", ec);
  fs::create_directories(trash / "info", ec);
  const std::string stem = original.filename().string();
  char date[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  for (int n = 0; n < 1000; ++n) {
    const std::string name = n == 0 ? stem : stem + "." + std::to_string(n);
    const fs::path info = trash / "info" / (name + ".trashinfo");
    if (fs::exists(trash / "files" / name, ec)) continue;
    FILE* f = std::fopen(info.c_str(), "wx");
    if (!f) continue;
    std::fprintf(f, "[Trash Info]\nPath=%s\nDeletionDate=%s\n", PercentEncode(original.string()).c_str(), date);
    const bool ok = std::fclose(f) == 0;
    if (ok) return name;
    fs::remove(info, ec);
  }
  return {};
}

struct TTrashEntry {
  std::string Date;
  fs::file_time_type Made;  // of the info file: orders entries of the same second
  std::string Name;
};

// The trash entries of one original file, oldest first.
std::vector<TTrashEntry> TrashEntriesOf(const fs::path& trash, const fs::path& original) {
  std::error_code ec;
  const std::string wanted = "Path=" + PercentEncode(original.string());
  std::vector<TTrashEntry> entries;
  for (fs::directory_iterator it(trash / "info", ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path info = it->path();
    if (info.extension() != ".trashinfo") continue;
    std::ifstream in(info);
    std::string line, path, date;
    while (std::getline(in, line)) {
      if (line.rfind("Path=", 0) == 0) path = line;
      if (line.rfind("DeletionDate=", 0) == 0) date = line.substr(13);
    }
    std::error_code timeError;
    if (path == wanted) entries.push_back({date, fs::last_write_time(info, timeError), info.stem().string()});
  }
  std::sort(entries.begin(), entries.end(), [](const TTrashEntry& a, const TTrashEntry& b) {
    return a.Date != b.Date                 ? a.Date < b.Date
           : a.Made != b.Made               ? a.Made < b.Made
           : a.Name.size() != b.Name.size() ? a.Name.size() < b.Name.size()
                                            : a.Name < b.Name;
  });
  return entries;
}

// Removes the oldest trash entries of the same original file until at most `keep` remain.
void LimitTrashCopies(const fs::path& trash, const fs::path& original, int keep) {
  const std::vector<TTrashEntry> entries = TrashEntriesOf(trash, original);
  if (static_cast<int>(entries.size()) <= keep) return;
  std::error_code ec;
  for (size_t i = 0; i + keep < entries.size(); ++i) {
    fs::remove(trash / "files" / entries[i].Name, ec);
    fs::remove(trash / "info" / (entries[i].Name + ".trashinfo"), ec);
  }
}

// Whether two files hold the same bytes: the same file (a second name of it) at once, else
// compared piece by piece.
bool SameContents(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  const auto size = fs::file_size(a, ec);
  if (ec || size != fs::file_size(b, ec) || ec) return false;
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  if (!x || !y) return false;
  std::vector<char> p(1 << 16), q(1 << 16);
  while (x && y) {
    x.read(p.data(), static_cast<std::streamsize>(p.size()));
    y.read(q.data(), static_cast<std::streamsize>(q.size()));
    if (x.gcount() != y.gcount() || std::memcmp(p.data(), q.data(), static_cast<size_t>(x.gcount())) != 0)
      return false;
  }
  return x.eof() && y.eof();
}

// Whether the newest copy of the file in the trash holds what the file holds now.
bool NewestCopyIsTheSame(const fs::path& trash, const fs::path& original) {
  const std::vector<TTrashEntry> entries = TrashEntriesOf(trash, original);
  return !entries.empty() && SameContents(trash / "files" / entries.back().Name, original);
}

bool ToTrash(const std::string& fileName, bool keepOriginal) {
  try {
    std::error_code ec;
    const fs::path original = fs::absolute(fileName, ec);
    if (ec || !fs::is_regular_file(original, ec)) return false;
    const fs::path trash = TrashFolder();
    if (trash.empty()) return false;
    // The version the trash holds already as its newest copy of the file (a save without a
    // change, one cut short after the copy) adds no copy that would push an older one out.
    if (keepOriginal && NewestCopyIsTheSame(trash, original)) return true;
    LimitTrashCopies(trash, original, kTrashCopiesPerFile - 1);
    const std::string name = ReserveTrashName(trash, original);
    if (name.empty()) return false;
    const fs::path target = trash / "files" / name;
    bool done = false;
    if (keepOriginal) {
      // On the same file system the trash gets a second name of the same data, at no cost even
      // for a large or sparse file; elsewhere a copy.
      // (A symbolic link is followed: the trash keeps the data, not the link.)
      done = ::linkat(AT_FDCWD, original.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
      if (!done) done = fs::copy_file(original, target, fs::copy_options::none, ec) && !ec;
    } else {
      fs::rename(original, target, ec);
      done = !ec;
      if (!done) {  // another file system: copy, then remove the original
        ec.clear();
        done = fs::copy_file(original, target, fs::copy_options::none, ec) && !ec && fs::remove(original, ec);
      }
    }
    if (!done) fs::remove(trash / "info" / (name + ".trashinfo"), ec);
    return done;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool DeleteToRecycleBin(const std::string& fileName) { return ToTrash(fileName, false); }

bool CopyToRecycleBin(const std::string& fileName) { return ToTrash(fileName, true); }

std::string RecycleBinFolder() { return TrashFolder().string(); }

int RemoveLeftSaveCopies(const std::string& projectFile) {
  int removed = RemoveStaleTempFiles(projectFile);
  const std::string copy = projectFile + ".~zyn";
  removed += RemoveStaleTempFiles(copy);
  std::error_code ec;
  if (fs::is_regular_file(copy, ec) && fs::remove(copy, ec)) ++removed;
  return removed;
}

std::string GetProgramVersion() {
  const TVersionResource v = OwnVersionResource();
  char text[32];
  std::snprintf(text, sizeof text, "%d.%d", static_cast<int>(v.Fixed.FileVersionMS >> 16),
                static_cast<int>(v.Fixed.FileVersionMS & 0xFFFF));
  return text;
}

void SetProcessEventsHook(TProcessEventsHook hook) { Hook() = std::move(hook); }

void RunBeside(const std::function<void()>& work) {
  std::mutex lock;
  std::condition_variable ended;
  bool done = false;
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    const std::lock_guard<std::mutex> guard(lock);
    done = true;
    ended.notify_one();
  });
  try {
    std::unique_lock<std::mutex> wait(lock);
    do {
      wait.unlock();
      if (Hook()) Hook()();
      wait.lock();
    } while (!ended.wait_for(wait, std::chrono::milliseconds(5), [&] { return done; }));
  } catch (...) {
    // The work uses this frame's variables: it ends before the hook's exception goes on.
    worker.join();
    throw;
  }
  worker.join();
  if (failure) std::rethrow_exception(failure);
}

void WaitMilliseconds(double milliseconds) {
  if (!(milliseconds > 0)) return;
  // The clock's nearest tick to the time; beyond some thirty years the wait is cut there.
  const auto span = std::chrono::round<std::chrono::steady_clock::duration>(
      std::chrono::duration<double, std::milli>(std::min(milliseconds, 1e12)));
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    if (Hook()) Hook()();
    const auto left = end - std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(5)));
  }
}

}  // namespace zyn
