// A first start on an empty home: the set-up wizard, then the main window; the options file
// records the wizard, and the next start goes straight to the main window. The programme's folder
// is writable and stays empty: the options lie in the user's configuration folder, the data
// folders in the user's data folder.

#include "model/base/ZYNOptionen.h"
#include "tests/journeys/Journey.h"
#include "tests/support/Files.h"
#include "widgets/common/GPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QWizard>

#include <filesystem>

namespace zyn::test {
namespace {

using FirstStart = TJourney;

TEST_F(FirstStart, TheWizardComesOnceThenTheMainWindow) {
  bool wizardSeen = false;
  OnDialog(QStringLiteral("ZYN Einrichtungsassistent"), [&](QWidget* dialog) {
    wizardSeen = true;
    auto* wizard = qobject_cast<QWizard*>(dialog);
    ASSERT_TRUE(wizard);
    // Through every page with "Weiter >", then "Fertigstellen".
    for (int page = 0; page < 10 && Button(wizard, QStringLiteral("&Weiter >")) &&
                       Button(wizard, QStringLiteral("&Weiter >"))->isEnabled();
         ++page) {
      const int before = wizard->currentId();
      ClickButton(wizard, QStringLiteral("&Weiter >"));
      ASSERT_TRUE(WaitFor([&] { return wizard->currentId() != before; })) << "the wizard stayed on page " << before;
    }
    ClickButton(wizard, QStringLiteral("&Fertigstellen"));
  });
  TMainForm& main = StartProgram({}, false);
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(wizardSeen);
  EXPECT_TRUE(main.isVisible());
  EXPECT_TRUE(main.windowTitle().contains(QStringLiteral("ZYN")));
  EXPECT_TRUE(std::filesystem::exists(OptionsFile())) << OptionsFile();
  for (const char* folder : {"system", "projects", "database", "plugins", "downloads", "Grafiken"})
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder() + folder)) << folder;
  // Without a project the pages of a project stay closed.
  EXPECT_FALSE(ItemEnabled("Speichern1"));
  EXPECT_FALSE(ItemEnabled("Funktion"));
  EXPECT_TRUE(ItemEnabled("Neu1"));
  EndProgram();

  // The second start: no wizard (a wizard would fail the journey as a dialog nobody expected).
  StartProgram({}, false);
  EXPECT_TRUE(Main().isVisible());
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  // Nothing was written beside the programme.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ProgramFolder()))
    ADD_FAILURE() << "written into the programme's folder: " << entry.path();
}

// Another programme's window (xlogo in the screen's lower right corner), ended with the journey.
class TOtherProgramme {
 public:
  TOtherProgramme() {
    fLogo.start(QStringLiteral("xlogo"), {QStringLiteral("-geometry"), QStringLiteral("120x120-0-0")});
    EXPECT_TRUE(fLogo.waitForStarted(10000)) << "xlogo could not be started (is x11-apps installed?)";
  }
  ~TOtherProgramme() {
    fLogo.terminate();
    if (!fLogo.waitForFinished(10000)) fLogo.kill();
    fLogo.waitForFinished(10000);
  }

 private:
  QProcess fLogo;
};

// A wizard cancelled at the first start does not come back as it closes, nor while the user goes on
// in the main window, but when the user comes back to the main window from another programme.
TEST_F(FirstStart, ACancelledWizardComesBackWhenTheUserReturnsFromAnotherProgramme) {
  int wizards = 0;
  AlwaysOnDialog(QStringLiteral("ZYN Einrichtungsassistent"), [&](QWidget* dialog) {
    ++wizards;
    ClickButton(dialog, QStringLiteral("Abbrechen"));
  });
  TMainForm& main = StartProgram({}, false);
  // The user clicks once the main window is active again, as its title bar shows. A click before
  // that reached the window while the window system still took the programme for one without an
  // active window: that moment, which the toolkit reports only after a pause for a focus still
  // under way, counted as a visit to another programme after work in the main window.
  ASSERT_TRUE(WaitFor([&] { return wizards == 1 && !QApplication::activeModalWidget() && main.isActiveWindow(); }))
      << "wizards: " << wizards;
  // The user goes on in the main window: a click into it, a key through the X server; by the time
  // the programme took the key, a wizard that came back with the activation is up.
  Click(main.TP);
  ASSERT_TRUE(WaitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }))
      << "the main window did not become active";
  Key(QStringLiteral("shift"));
  ASSERT_TRUE(WaitForKeyHandled(Qt::Key_Shift));
  EXPECT_TRUE(wizards == 1 && !QApplication::activeModalWidget()) << "the wizard came back as it closed";

  // The user goes over to another programme: its window gets the focus.
  TOtherProgramme other;
  QProcess tool;
  tool.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                         QStringLiteral("XLogo"), QStringLiteral("windowfocus"), QStringLiteral("--sync")});
  ASSERT_TRUE(tool.waitForStarted(10000)) << "xdotool could not be started";
  ASSERT_TRUE(WaitFor([&] { return tool.state() == QProcess::NotRunning; }, 20000)) << "xdotool did not end";
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  ASSERT_TRUE(WaitFor([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }))
      << "the programme stayed in front of xlogo";
  EXPECT_EQ(wizards, 1);
  Click(main.TP);  // back in the main window
  EXPECT_TRUE(WaitFor([&] { return wizards == 2 && !QApplication::activeModalWidget() && main.isActiveWindow(); }))
      << "the wizard did not come back: " << wizards;
  // Back to work in the main window: the wizard does not come a third time.
  Click(main.TP);
  ASSERT_TRUE(WaitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
  Key(QStringLiteral("shift"));
  ASSERT_TRUE(WaitForKeyHandled(Qt::Key_Shift));
  EXPECT_TRUE(wizards == 2 && !QApplication::activeModalWidget()) << "wizards: " << wizards;
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
