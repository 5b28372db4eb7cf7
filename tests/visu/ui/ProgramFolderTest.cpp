// The run time's folder (user file, logger histories) is a file name: UTF-8 bytes, also when the
// folder's name has an umlaut. The test programme starts itself from such a folder (a hard link,
// or a copy where no link can be made) and compares the folder with the kernel's path of itself.

#include "tests/support/AppFixture.h"
#include "visu/ui/VisuLogger.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChild = "ZYN_PROGRAM_FOLDER_CHILD";

std::string OwnPath() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

TEST(VisuProgramFolder, IsTheProgrammesFolderInUtf8) {
  const std::string self = OwnPath();
  ASSERT_FALSE(self.empty());
  if (std::getenv(kChild)) {
    EnsureApp();
    EXPECT_EQ(VisuProgramFolder(), fs::path(self).parent_path().string() + "/");
    return;
  }
  const fs::path folder = fs::path(self).parent_path() / ("Zähler und Läufer " + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path copy = folder / fs::path(self).filename();
  std::error_code ec;
  fs::create_hard_link(self, copy, ec);
  if (ec) fs::copy_file(self, copy, ec);
  ASSERT_FALSE(ec) << ec.message();
  const std::string command = std::string(kChild) + "=1 '" + copy.string() +
                              "' --gtest_filter=VisuProgramFolder.IsTheProgrammesFolderInUtf8 > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  fs::remove_all(folder);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the folder the programme names is not its own";
}

}  // namespace
}  // namespace zyn::test
