/*
 * Finds the programme's own file and the per-user configuration and data folders, and provides the
 * small path helpers they share. The folders follow the XDG variables, then HOME, then the passwd
 * entry, and all folder results end in '/'.
 */
#include "model/base/ProgramPaths.h"

#include "model/base/Streams.h"
#include "model/base/TextUtils.h"

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zyn {

std::string ProgramFilePath(const char* argv0) {
  std::vector<char> buf(PATH_MAX + 1);
  // readlink writes no terminating NUL, so the string is built from the returned length n.
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n > 0) return std::string(buf.data(), static_cast<size_t>(n));
  if (argv0 && *argv0) {
    // realpath with a null buffer allocates the result, which is freed with free after being
    // copied.
    if (char* resolved = ::realpath(argv0, nullptr)) {
      std::string path(resolved);
      std::free(resolved);
      return path;
    }
    return argv0;
  }
  return {};
}

std::string ExtractFilePath(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ChangeFileExt(const std::string& path, const std::string& extension) {
  const size_t slash = path.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // The dot must come after the first character of the name, so "/x/.bashrc" with ".xml" gives
  // "/x/.bashrc.xml".
  const size_t dot = path.rfind('.');
  if (dot != std::string::npos && dot > nameStart) return path.substr(0, dot) + extension;
  return path + extension;
}

std::string IncludeTrailingPathDelimiter(const std::string& path) {
  if (path.empty() || path.back() == '/') return path;
  return path + "/";
}

bool ForceDirectories(const std::string& folder) {
  if (folder.empty()) return false;
  std::string path;
  size_t pos = 0;
  while (pos != std::string::npos) {
    // The search starts one past pos, so a leading '/' never yields an empty "" step; "/a/b"
    // checks "/a", then "/a/b" (substr with npos takes the rest).
    pos = folder.find('/', pos + 1);
    path = folder.substr(0, pos);
    if (path.empty()) continue;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return false;
      continue;
    }
    if (::mkdir(path.c_str(), 0755) != 0) {
      // A failed mkdir still counts when the folder exists afterwards, for example when it was
      // created in the meantime.
      if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    }
  }
  return true;
}

namespace {

// $name when it holds an absolute folder, else the home folder followed by fallback.
std::string XdgBaseFolder(const char* name, const char* fallback) {
  // A relative value in the variable is ignored.
  if (const char* xdg = std::getenv(name); xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
  }
  return IncludeTrailingPathDelimiter(home ? home : "/tmp") + fallback;
}

}  // namespace

std::string UserConfigFolder() {
  return IncludeTrailingPathDelimiter(XdgBaseFolder("XDG_CONFIG_HOME", ".config")) + "ZYN Systemsoftware/";
}

std::string UserDataFolder() {
  return IncludeTrailingPathDelimiter(XdgBaseFolder("XDG_DATA_HOME", ".local/share")) + "ZYN Systemsoftware/";
}

std::string OptionFilePath(const std::string& programPath) {
  const size_t slash = programPath.rfind('/');
  const std::string name = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
  // "/usr/bin/zyn" gives UserConfigFolder() + "zyn.xml"; a path ending in '/' has an empty name
  // and falls back to "zyn".
  return UserConfigFolder() + ChangeFileExt(name.empty() ? std::string("zyn") : name, ".xml");
}

std::string SystemDataFolder() { return UserDataFolder() + "data/system/"; }

std::string FindFileNoCase(const std::string& folder, const std::string& name) {
  const std::string dir = folder.empty() ? std::string("./") : IncludeTrailingPathDelimiter(folder);
  // The exact name is tried first, so the folder is read only when that fails; the scan then
  // returns the first SameText match in readdir order.
  if (FileExists(dir + name)) return dir + name;
  std::string found;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (SameText(e->d_name, name) && FileExists(dir + e->d_name)) {
        found = dir + e->d_name;
        break;
      }
    }
    closedir(d);
  }
  return found;
}

}  // namespace zyn
