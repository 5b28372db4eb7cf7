// The isolated home of a test programme, and of a programme a test runs again for a death test:
// that one ends with _Exit, so it cannot remove its home itself; the home must lie inside the one
// of the programme that started it, which removes both.
#include "tests/support/Files.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

TEST(TestHome, AProgrammeRunAgainForADeathTestMakesItsHomeInsideThisOne) {
  // A mark in this programme's home that the child looks for above its own home.
  const fs::path mark = fs::path(TestHome()) / "parent-home-mark";
  std::ofstream(mark) << "here";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const fs::path childHome = fs::path(TestHome()).parent_path();  // without the trailing "/"
        std::error_code ec;
        std::_Exit(fs::exists(childHome.parent_path() / "parent-home-mark", ec) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // The child's home lies in this one: it goes when this one is emptied or removed.
  int childHomes = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(TestHome()))
    if (entry.path().filename().string().rfind("zyn_home_", 0) == 0) ++childHomes;
  EXPECT_EQ(childHomes, 1);
  EmptyTestHome();
}

}  // namespace
}  // namespace zyn::test
