// Every row of the main window's page table has its page once the programme's pages are
// registered: a page that could not be made would otherwise only leave grey items behind.

#include "app/ProgramStart.h"
#include "shell/FormMain.h"
#include "shell/FrameManager.h"
#include "tests/frames/PageFixture.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace zyn::test {
namespace {

TEST(PageTable, EveryRowHasItsPage) {
  EnsurePageGlobals();
  RegisterProgramPages();
  TMainForm form;
  QApplication::processEvents();
  for (const TFrameRegistration& row : MainFrameTable())
    EXPECT_NE(form.FM->GetFrame(QString::fromLatin1(row.Key)), nullptr) << "no page " << row.Key << " (" << row.Title << ")";
  EXPECT_TRUE(form.MissingPages().empty());
}

}  // namespace
}  // namespace zyn::test
