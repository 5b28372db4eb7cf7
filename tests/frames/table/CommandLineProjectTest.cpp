// The project named on the command line, opened while the splash form shows: the window starts on
// the control modules, and no other page is entered and left on the way; the group the user opens
// next enters its first page.

#include "app/ProgramStart.h"
#include "platform/MessageDlg.h"
#include "shell/FormMain.h"
#include "shell/FrameManager.h"
#include "tests/frames/PageFixture.h"
#include "widgets/bars/SideBar.h"
#include "widgets/bars/SideBarGroup.h"
#include "widgets/bars/SideBarGroups.h"

#include <QApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace zyn::test {
namespace {

// The pages of the main window as they are entered, in order (the page manager takes each page it
// enters as its child; the window is not shown yet).
class ShownPages : public QObject {
 public:
  explicit ShownPages(const QStringList& keys) : fKeys(keys) { qApp->installEventFilter(this); }
  ~ShownPages() override { qApp->removeEventFilter(this); }
  QStringList Shown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ParentChange && watched->isWidgetType() && watched->parent() &&
        fKeys.contains(watched->objectName()))
      Shown << watched->objectName();
    return QObject::eventFilter(watched, event);
  }

 private:
  QStringList fKeys;
};

TEST(CommandLineProject, OpensOnTheControlModulesWithoutEnteringAnotherPage) {
  EnsurePageGlobals();
  RegisterProgramPages();
  std::vector<QString> boxes;
  SetMessageDlgHook([&](const QString& text, const QString&, unsigned) {
    boxes.push_back(text);
    return static_cast<int>(IDNO);
  });
  const std::string file = SaveSampleProject("kommandozeile.zpf");
  QStringList keys;
  for (const TFrameRegistration& row : MainFrameTable()) keys << QString::fromLatin1(row.Key);
  ShownPages pages(keys);
  {
    TMainForm form(file);
    ASSERT_NE(GProjekt, nullptr);
    EXPECT_EQ(pages.Shown, QStringList{QStringLiteral("FrStmBearb")}) << pages.Shown.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(form.FM->CurrentFrame(), QStringLiteral("FrStmBearb"));
    // The flag went with that one group change: the next group the user opens enters its first page.
    pages.Shown.clear();
    form.SB->SetActiveGroup(form.SB->Groups().GetItem(4));  // "Übertragen"
    EXPECT_EQ(form.FM->CurrentFrame(), QStringLiteral("FrTransfer"));
    EXPECT_EQ(pages.Shown, QStringList{QStringLiteral("FrTransfer")});
    GProjekt->Modified = false;
  }
  GProjekt.reset();
  SetMessageDlgHook({});
  EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();
}

}  // namespace
}  // namespace zyn::test
