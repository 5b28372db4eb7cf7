/*
 * Tests the folder browse dialog in two ways. Pure helpers are called directly: the option-to-flag
 * mapping, the start folder identifiers, path shortening and placement arithmetic. The
 * BrowseRunTest fixture runs the real modal dialog instead. Each run installs an OnInit handler
 * that reaches the dialog through DialogHandle, finds its buttons and edit by object name, and
 * posts a zero-delay timer that clicks or rejects from inside Execute's event loop, so Execute
 * returns without a user. Results are then read from the dialog object after it has closed, when
 * DialogHandle is null again.
 */
#include "BrowsePlacement.h"
#include "TestSupport.h"
#include "widgets/controls/ZCLApplication.h"
#include "widgets/controls/ZCLBrowseDlg.h"

#include <QDialog>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

namespace zyn {
namespace {

using namespace zyn::test;

// SetOptions replaces the option set rather than adding to it: after it the default's 0x0001 no
// longer appears, so each BrowseFlags value below comes only from the options just passed.
TEST(BrowseDlg, DefaultsGiveOnlyFileSystemFolders) {
  EnsureApp();
  TZCLBrowseDlg dlg;
  EXPECT_EQ(dlg.Options(), 272);
  EXPECT_EQ(dlg.BrowseFlags(), 0x0001u);
  EXPECT_EQ(dlg.StartFolder(), bfoDesktopExpanded);
  EXPECT_EQ(dlg.Position(), bpCenter);
  EXPECT_EQ(dlg.RelatePos(), brActiveWindow);
  dlg.SetOptions(BrowseOption(doAllowEdit));
  EXPECT_EQ(dlg.BrowseFlags(), 0x0030u);
  dlg.SetOptions(BrowseOption(doNewGUI) | BrowseOption(doNewGUINoNewFolderBtn) | BrowseOption(doShowFiles));
  EXPECT_EQ(dlg.BrowseFlags(), 0x4240u);
}

// Each start folder maps to one fixed identifier, so any change to the mapping shows up here.
TEST(BrowseDlg, ShellFolderIdentifiers) {
  EXPECT_EQ(TZCLBrowseDlg::ShellFolderId(bfoMyComputer), 17);
  EXPECT_EQ(TZCLBrowseDlg::ShellFolderId(bfoInternet), 1);
  EXPECT_EQ(TZCLBrowseDlg::ShellFolderId(bfoDesktopExpanded), 0xFEFE);
  EXPECT_EQ(TZCLBrowseDlg::ShellFolderId(bfpProfiles), 62);
  EXPECT_EQ(TZCLBrowseDlg::ShellFolderId(bfoCDBurnArea), 59);
}

TEST(BrowseDlg, ShortenPathCutsLeadingFolders) {
  // Worked example: the path has 52 characters. Keeping the drive, "...\" and the last four
  // folders gives 3 + 4 + 30 = 37 characters, which fits 40. Also keeping "Gebaeude\" gives 46, so
  // that folder is cut at 40 and kept at 46.
  const QString path = QStringLiteral("E:\\Programme\\Gebaeude\\Daten\\System\\Vorlagen\\Projekte");
  ASSERT_EQ(path.size(), 52);
  EXPECT_EQ(TZCLBrowseDlg::ShortenPath(path, 40), QStringLiteral("E:\\...\\Daten\\System\\Vorlagen\\Projekte"));
  EXPECT_EQ(TZCLBrowseDlg::ShortenPath(path, 46),
            QStringLiteral("E:\\...\\Gebaeude\\Daten\\System\\Vorlagen\\Projekte"));
  // A path already within the limit comes back unchanged.
  EXPECT_EQ(TZCLBrowseDlg::ShortenPath(QStringLiteral("E:\\Daten\\Projekte"), 40),
            QStringLiteral("E:\\Daten\\Projekte"));
  // When even the drive, the ellipsis and the last name exceed the limit, only the last name is
  // returned, here all 45 characters of it; an empty path stays empty.
  const QString name(45, QLatin1Char('n'));
  EXPECT_EQ(TZCLBrowseDlg::ShortenPath(QStringLiteral("E:\\") + name, 40), name);
  EXPECT_EQ(TZCLBrowseDlg::ShortenPath(QString(), 40), QString());
  // Forward slashes stay as separators: 1 + 4 + 30 = 35 characters fit 40, while also keeping
  // "installateur/" would give 48.
  EXPECT_EQ(TZCLBrowseDlg::ShortenPath(QStringLiteral("/home/installateur/Gebaeude/Daten/System/Projekte"), 40),
            QStringLiteral("/.../Gebaeude/Daten/System/Projekte"));
}

// Each case places a 300 x 200 dialog relative to a rectangle given as left, top, right and
// bottom, then keeps it on a 1024 x 768 desktop. bpCenter in (100,100)-(500,500) centres on
// 300,300 and subtracts half the size, giving 150,200. bpBottomLeft in a rectangle ending at 900
// would start at 700 and is clamped to 768 − 200 = 568. bpTopRight in a rectangle 200 wide would
// start at −100 and is clamped to 0.
TEST(BrowseDlg, PlacementStaysOnTheDesktop) {
  struct Case {
    TZCLDlgPosition position;
    TRect relation;
    TPoint expected;
  };
  const Case cases[] = {
      {bpTopRight, Rect(0, 0, 200, 400), {0, 0}},         {bpCenter, Rect(100, 100, 500, 500), {150, 200}},
      {bpBottomRight, Rect(0, 0, 1024, 768), {724, 568}}, {bpBottomLeft, Rect(0, 600, 400, 900), {0, 568}},
      {bpTopCenter, Rect(900, 0, 1200, 300), {724, 0}},
  };
  for (const Case& c : cases) {
    const TPoint p = TZCLBrowseDlg::PlaceInRect(c.position, c.relation, 300, 200, 1024, 768);
    // Streaming the position into the failure message shows which case failed.
    EXPECT_EQ(p, c.expected) << c.position;
  }
}

// Each test gets a fresh temporary folder holding one subfolder, Projekte. fTarget is its path
// with native separators, the form in which the dialog's folder is compared.
class BrowseRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    ASSERT_TRUE(fDir.isValid());
    ASSERT_TRUE(QDir(fDir.path()).mkpath(QStringLiteral("Projekte")));
    fTarget = QDir::toNativeSeparators(QDir(fDir.path()).filePath(QStringLiteral("Projekte")));
  }
  // Buttons are found by object name, so renaming them in the dialog breaks these tests.
  static QPushButton* Button(QDialog* d, const char* name) {
    return d->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  QTemporaryDir fDir;
  QString fTarget;
};

TEST_F(BrowseRunTest, ReturnsTheChosenFolderAndShowsThePreselection) {
  TZCLBrowseDlg dlg;
  dlg.SetCaptionTitle(QStringLiteral("Projektverzeichnis wählen"));
  dlg.SetCaption(QStringLiteral("Bitte wählen Sie den Ordner."));
  dlg.SetSelectedFolder(fTarget);
  bool okEnabled = false;
  QString title, status;
  int selections = 0;
  dlg.OnSelectionChanged = [&](QObject*, QDialog*, const QString&) { ++selections; };
  // OnInit runs while the dialog is set up, so the title, the OK state and the status text
  // recorded here are the initial ones.
  dlg.OnInit = [&](QObject* sender) {
    auto* self = static_cast<TZCLBrowseDlg*>(sender);
    QDialog* d = self->DialogHandle();
    title = d->windowTitle();
    okEnabled = Button(d, "OkButton")->isEnabled();
    status = self->StatusText();
    // A valid preselected folder can be confirmed at once.
    QTimer::singleShot(0, d, [d] { Button(d, "OkButton")->click(); });
  };
  EXPECT_TRUE(dlg.Execute(nullptr));
  EXPECT_EQ(title, QStringLiteral("Projektverzeichnis wählen"));
  EXPECT_TRUE(okEnabled);
  // The status line shows the preselected folder shortened to 40 characters, so a long temporary
  // path still compares equal.
  EXPECT_EQ(status, TZCLBrowseDlg::ShortenPath(fTarget, 40));
  EXPECT_GE(selections, 1);
  EXPECT_EQ(dlg.SelectedFolder(), fTarget);
  EXPECT_EQ(dlg.SelectedDisplayName(), QStringLiteral("Projekte"));
  // Once Execute has returned the dialog is gone, and DialogHandle reports null.
  EXPECT_EQ(dlg.DialogHandle(), nullptr);
}

TEST_F(BrowseRunTest, CancelChangesNothing) {
  TZCLBrowseDlg dlg;
  dlg.SetSelectedFolder(fTarget);
  dlg.OnInit = [&](QObject* sender) {
    QDialog* d = static_cast<TZCLBrowseDlg*>(sender)->DialogHandle();
    // Moving the selection while open and then cancelling keeps the old folder.
    static_cast<TZCLBrowseDlg*>(sender)->SetSelectedFolder(QDir::toNativeSeparators(fDir.path()));
    QTimer::singleShot(0, d, [d] { Button(d, "CancelButton")->click(); });
  };
  EXPECT_FALSE(dlg.Execute(nullptr));
  // The folder set from OnInit is what SelectedFolder reports after cancelling, while the display
  // name stays empty.
  EXPECT_EQ(dlg.SelectedFolder(), QDir::toNativeSeparators(fDir.path()));
  EXPECT_EQ(dlg.SelectedDisplayName(), QString());
}

// A folder set while the dialog is open stays selected when the folders finish loading, and the
// hidden folders of the home (where the programme keeps its data) are listed to be browsed to.
TEST_F(BrowseRunTest, FolderSetWhileOpenStaysAndHiddenFoldersAreListed) {
  ASSERT_TRUE(QDir(fDir.path()).mkpath(QStringLiteral("Kunden")));
  ASSERT_TRUE(QDir(fDir.path()).mkpath(QStringLiteral(".local/share")));
  const QString other = QDir::toNativeSeparators(QDir(fDir.path()).filePath(QStringLiteral("Kunden")));
  TZCLBrowseDlg dlg;
  dlg.SetSelectedFolder(fTarget);
  QStringList listed;
  bool loaded = false;
  dlg.OnInit = [&](QObject* sender) {
    auto* self = static_cast<TZCLBrowseDlg*>(sender);
    QDialog* d = self->DialogHandle();
    auto* model = d->findChild<QFileSystemModel*>();
    ASSERT_TRUE(model);
    // Only the load of the temporary folder itself counts. Its rows are collected at that point,
    // because the model fills them asynchronously.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, d, [&, model](const QString& path) {
      if (QDir(path) != QDir(fDir.path())) return;
      loaded = true;
      const QModelIndex parent = model->index(fDir.path());
      for (int r = 0; r < model->rowCount(parent); ++r) listed << model->index(r, 0, parent).data().toString();
    });
    self->SetSelectedFolder(other);
    // The OK click waits in the event loop, up to 5 seconds, until the temporary folder has
    // loaded. This checks that the selection made above survives the loading.
    QTimer::singleShot(0, d, [&, d] {
      EXPECT_TRUE(QTest::qWaitFor([&] { return loaded; }, 5000)) << "the folder was not loaded";
      Button(d, "OkButton")->click();
    });
  };
  EXPECT_TRUE(dlg.Execute(nullptr));
  EXPECT_EQ(dlg.SelectedFolder(), other);
  listed.sort();
  // Only direct children are listed, so .local appears but share, which lies inside it, does not.
  EXPECT_EQ(listed, (QStringList{".local", "Kunden", "Projekte"}));
}

TEST_F(BrowseRunTest, NewFolderButtonMakesAndSelectsNumberedFolders) {
  TZCLBrowseDlg dlg;
  dlg.SetSelectedFolder(fTarget);
  dlg.SetOptions(dlg.Options() | BrowseOption(doNewGUI));
  // With "Neuer Ordner (3)" taken, the first click still gets the plain "Neuer Ordner".
  ASSERT_TRUE(QDir(fTarget).mkdir(QStringLiteral("Neuer Ordner (3)")));  // names skip nothing but taken ones
  bool hadButton = false;
  dlg.OnInit = [&](QObject* sender) {
    QDialog* d = static_cast<TZCLBrowseDlg*>(sender)->DialogHandle();
    QPushButton* make = Button(d, "NewFolderButton");
    hadButton = make && make->isEnabled();
    if (!make) return;
    // Two clicks in a row: the first folder is made below fTarget and selected, and the second is
    // made below that one.
    make->click();
    make->click();
    QTimer::singleShot(0, d, [d] { Button(d, "OkButton")->click(); });
  };
  ASSERT_TRUE(dlg.Execute(nullptr));
  EXPECT_TRUE(hadButton);
  // Each new folder is made below the selection and selected, so the second lies in the first.
  const QString first = QDir(fTarget).filePath(QStringLiteral("Neuer Ordner"));
  EXPECT_TRUE(QDir(first).exists(QStringLiteral("Neuer Ordner")));
  EXPECT_EQ(dlg.SelectedFolder(), QDir::toNativeSeparators(QDir(first).filePath(QStringLiteral("Neuer Ordner"))));
  // Worked example: fTarget now holds "Neuer Ordner" and "Neuer Ordner (3)", so the next free name
  // is "Neuer Ordner (2)".
  EXPECT_EQ(TZCLBrowseDlg::NewFolderName(fTarget), QStringLiteral("Neuer Ordner (2)"));
  // The old style and the option without the button show none.
  const TZCLBrowseDlgOptions withoutButton[] = {
      BrowseOption(doReturnFileSysDirs),
      static_cast<TZCLBrowseDlgOptions>(BrowseOption(doNewGUI) | BrowseOption(doNewGUINoNewFolderBtn))};
  // The same dialog object is reused; for each option set OnInit is replaced and the dialog is
  // rejected at once.
  for (TZCLBrowseDlgOptions options : withoutButton) {
    dlg.SetOptions(options);
    bool present = true;
    dlg.OnInit = [&](QObject* sender) {
      QDialog* d = static_cast<TZCLBrowseDlg*>(sender)->DialogHandle();
      present = Button(d, "NewFolderButton") != nullptr;
      QTimer::singleShot(0, d, [d] { d->reject(); });
    };
    dlg.Execute(nullptr);
    EXPECT_FALSE(present);
  }
}

TEST_F(BrowseRunTest, WithoutPreselectionOkStartsDisabled) {
  TZCLBrowseDlg dlg;
  bool okEnabled = true;
  dlg.OnInit = [&](QObject* sender) {
    QDialog* d = static_cast<TZCLBrowseDlg*>(sender)->DialogHandle();
    okEnabled = Button(d, "OkButton")->isEnabled();
    QTimer::singleShot(0, d, [d] { d->reject(); });
  };
  EXPECT_FALSE(dlg.Execute(nullptr));
  EXPECT_FALSE(okEnabled);
  // doEnableOK makes OK usable even without a preselected folder.
  dlg.SetOptions(dlg.Options() | BrowseOption(doEnableOK));
  dlg.OnInit = [&](QObject* sender) {
    QDialog* d = static_cast<TZCLBrowseDlg*>(sender)->DialogHandle();
    okEnabled = Button(d, "OkButton")->isEnabled();
    QTimer::singleShot(0, d, [d] { d->reject(); });
  };
  dlg.Execute(nullptr);
  EXPECT_TRUE(okEnabled);
}

// A handler that raises while the dialog runs: the dialog closes, the exception comes out of
// Execute, and the dialog is gone; a refused typed name chooses nothing.
TEST_F(BrowseRunTest, AHandlersExceptionInsideTheDialogComesOutOfExecute) {
  ASSERT_TRUE(QDir(fTarget).mkpath(QStringLiteral("Unter")));
  const QString below =
      QDir::toNativeSeparators(QDir(QDir::fromNativeSeparators(fTarget)).filePath(QStringLiteral("Unter")));
  // The selection moved by the user; then a typed name the handler refuses by raising.
  for (int which = 0; which < 2; ++which) {
    TZCLBrowseDlg dlg;
    dlg.SetOptions(dlg.Options() | BrowseOption(doAllowEdit));
    dlg.SetSelectedFolder(fTarget);
    bool running = false;
    // The running flag keeps the handler from raising for selection changes made during setup;
    // only the move made from the timer throws.
    if (which == 0)
      dlg.OnSelectionChanged = [&](QObject*, QDialog*, const QString&) {
        if (running) throw std::runtime_error("Auswahl fehlgeschlagen");
      };
    else
      dlg.OnValidate = [&](QObject*, const QString&, bool&) { throw std::runtime_error("Prüfung fehlgeschlagen"); };
    dlg.OnInit = [&](QObject* sender) {
      auto* self = static_cast<TZCLBrowseDlg*>(sender);
      QDialog* d = self->DialogHandle();
      QTimer::singleShot(0, d, [&, self, d] {
        running = true;
        if (which == 0) {
          self->SetSelectedFolder(below);
        } else {
          d->findChild<QLineEdit*>(QStringLiteral("EditBox"))->setText(QStringLiteral("gibtsnicht"));
          Button(d, "OkButton")->click();
        }
      });
    };
    // Each exception passes through the event loop and out of Execute, and the dialog is destroyed
    // on the way out.
    EXPECT_THROW(dlg.Execute(nullptr), std::runtime_error) << which;
    EXPECT_EQ(dlg.DialogHandle(), nullptr);
    // A name refused by raising is not stored, so the preselected folder remains.
    if (which == 1) EXPECT_EQ(dlg.SelectedFolder(), fTarget);  // nothing chosen
  }
}

TEST_F(BrowseRunTest, RejectedTypedNameKeepsTheDialogWhenTheHandlerCancels) {
  TZCLBrowseDlg dlg;
  dlg.SetOptions(dlg.Options() | BrowseOption(doAllowEdit));
  dlg.SetSelectedFolder(fTarget);
  int validations = 0;
  dlg.OnValidate = [&](QObject*, const QString& path, bool& cancel) {
    ++validations;
    EXPECT_EQ(path, QStringLiteral("gibtsnicht"));
    // The first call cancels, which keeps the dialog open. The second does not cancel; the dialog
    // then closes, Execute still returns false and SelectedFolder keeps fTarget.
    cancel = validations == 1;
  };
  dlg.OnInit = [&](QObject* sender) {
    QDialog* d = static_cast<TZCLBrowseDlg*>(sender)->DialogHandle();
    QTimer::singleShot(0, d, [d] {
      d->findChild<QLineEdit*>(QStringLiteral("EditBox"))->setText(QStringLiteral("gibtsnicht"));
      Button(d, "OkButton")->click();  // refused, the dialog stays
      EXPECT_TRUE(d->isVisible());
      Button(d, "OkButton")->click();  // refused again, the handler lets it close
    });
  };
  EXPECT_FALSE(dlg.Execute(nullptr));
  EXPECT_EQ(validations, 2);
  EXPECT_EQ(dlg.SelectedFolder(), fTarget);
}

// Related to the main form, the dialog is placed in the bounds of the programme's main window, not
// in another window that happens to be open; without a main window it is placed on the screen.
TEST_F(BrowseRunTest, MainFormRelationTakesTheProgrammesMainWindow) {
  QWidget main;
  main.setGeometry(30, 40, 700, 500);
  QWidget other;
  // A second window is shown elsewhere, so placing the dialog relative to the wrong window would
  // give a different corner.
  other.setGeometry(120, 90, 300, 200);
  struct Case {
    bool mainFormSet;
    bool mainShown;
  };
  const Case cases[] = {{true, true}, {true, false}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mainFormSet ? (c.mainShown ? "main form shown" : "main form hidden") : "no main form");
    ZCLApplication().SetMainForm(c.mainFormSet ? &main : nullptr);
    main.setVisible(c.mainShown);
    other.show();
    TZCLBrowseDlg dlg;
    dlg.SetSelectedFolder(fTarget);
    // the main form's outer bounds (with the frame once it was shown), else the screen's corner
    const QPoint expected = c.mainFormSet ? main.frameGeometry().topLeft() : QPoint(0, 0);
    // PlacedOverMainForm asks for the top-left corner relative to the main form and returns
    // (-1,-1) if the dialog was confirmed instead of cancelled.
    EXPECT_EQ(PlacedOverMainForm(dlg, nullptr), expected);
  }
  // The main form is application-wide, so it is cleared here for later tests.
  ZCLApplication().SetMainForm(nullptr);
}

}  // namespace
}  // namespace zyn
