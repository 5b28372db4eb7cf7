#pragma once
// The application of the GUI tests: one QApplication for the whole test programme, made on the
// first call in the isolated home (TestHome.h). It lives until the programme ends: the input
// devices that QTest registers must outlive it.

#include <gtest/gtest.h>

#include <functional>

class QApplication;

namespace zyn::test {

void EnsureApp();
// The maker of the application object that EnsureApp makes first, when it is called before (the
// journeys take the programme's own); a plain QApplication otherwise.
void SetAppMaker(std::function<QApplication*(int& argc, char** argv)> make);

// A test fixture whose tests run with the application.
class AppTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureApp(); }
};

}  // namespace zyn::test
