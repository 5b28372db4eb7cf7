#include "tests/support/TestHome.h"

#include "tests/support/Files.h"

#include <cstdlib>
#include <filesystem>
#include <stdlib.h>
#include <vector>

namespace zyn::test {

namespace fs = std::filesystem;

namespace {

fs::path gHome;

void RemoveHome() { RemoveFolder(gHome); }

const struct {
  const char* variable;
  const char* folder;
} kXdg[] = {{"XDG_CONFIG_HOME", ".config"},
            {"XDG_DATA_HOME", ".local/share"},
            {"XDG_CACHE_HOME", ".cache"},
            {"XDG_STATE_HOME", ".local/state"},
            {"XDG_RUNTIME_DIR", "run"}};

void MakeXdgFolders() {
  for (const auto& x : kXdg) {
    const fs::path dir = gHome / x.folder;
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
  }
}

// The variable through which a test programme tells the programmes it starts where its home is.
constexpr const char* kParentHome = "ZYN_TEST_HOME";

// Where this programme makes its home: inside the home of the test programme that started it, if
// one did (a death test runs the programme again, and the child ends with _Exit, so no exit
// handler of its own removes its home: the parent's removes it with its own), else in the
// temporary folder.
fs::path HomeParent() {
  std::error_code ec;
  const char* parent = std::getenv(kParentHome);
  if (parent && *parent && fs::is_directory(parent, ec)) return fs::path(parent);
  return fs::temp_directory_path();
}

}  // namespace

const std::string& TestHome() {
  static const std::string home = [] {
    gHome = MakeUniqueFolder(HomeParent(), "home");
    // Registered before the tests make any static object, so it runs after their exit handlers
    // and destructors: files they write on the way out land in the home and go with it.
    std::atexit(RemoveHome);
    ::setenv("HOME", gHome.c_str(), 1);
    MakeXdgFolders();
    for (const auto& x : kXdg) ::setenv(x.variable, (gHome / x.folder).c_str(), 1);
    ::setenv(kParentHome, gHome.c_str(), 1);
    return gHome.string() + "/";
  }();
  return home;
}

void EmptyTestHome() {
  TestHome();
  std::error_code ec;
  std::vector<fs::path> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(gHome, ec)) entries.push_back(entry.path());
  for (const fs::path& entry : entries) RemoveFolder(entry);
  MakeXdgFolders();
}

ScopedEnv::ScopedEnv(const std::string& name, const std::string& value) : fName(name) {
  const char* former = std::getenv(name.c_str());
  fWasSet = former != nullptr;
  if (former) fFormer = former;
  ::setenv(name.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (fWasSet)
    ::setenv(fName.c_str(), fFormer.c_str(), 1);
  else
    ::unsetenv(fName.c_str());
}

}  // namespace zyn::test
