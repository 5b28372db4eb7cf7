/*
 * Sets up the tests of the direct-link page. A one-time global setup registers the logic pages,
 * and a fixture builds a small two-module project, saves it to the test home and opens it in a
 * real main window on the "FrFunktion" page. Message boxes and logic dialogs are routed through
 * hooks, so no modal window blocks a test. The helpers pick combo entries and select grid rows the
 * way a user would, then pump the event queue so the page reacts before the test checks it.
 */
#include "tests/logic/LinkPageFixture.h"

#include "widgets/common/Mkgrid.h"

#include "logic/LogicDialogs.h"
#include "logic/LogicPages.h"
#include "model/Gruppe.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "project/Global.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestHome.h"
#include "widgets/common/Mkgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QTableWidget>

#include <cstdio>

namespace zyn::test {

void EnsureLinkGlobals() {
  // The application is ensured on every call, before the flag check; the globals and page
  // registration run only on the first call in the process.
  EnsureApp();
  static bool done = false;
  if (done) return;
  done = true;
  TGlobalSetup setup;
  setup.ProgramPath = TestHome() + "/zyn";
  setup.DefaultSystemData = std::string(ZYN_BINARY_DIR) + "/data/system";
  // Startup messages are dropped, so the setup never waits for an answer.
  setup.OnMessage = [](const std::string&, TStartMessageButton) {};
  InitGlobals(setup);
  // Every test starts the main window again: without the pause after each page's registration
  // (the splash bar's pace, 42 x 100 ms) and the compile page's pause, as every other harness.
  TMainForm::SetRegistrationWait(0);
  TMainForm::SetCompileWait(0);
  // Registration comes after InitGlobals and the two wait settings, so the pages are registered
  // against the set-up globals.
  RegisterLogicPages();
}

namespace {

// Sets the command list a channel offers and the name shown for it.
void Name(TKanal& k, const std::string& list, const std::string& name) {
  k.BefehlsListe = list;
  k.SetDisplayName(name);
}

}  // namespace

void FillLinkProject(TProjectBuilder& b) {
  b.NamePrefix = "L";
  TSteuermodul& s0 = b.AddStm(0);
  TSteuermodul& s1 = b.AddStm(1);
  TModul& in = b.AddModul(s0, 0, 1, "INP", 3, 0, 0, {0, 1, 2}, {}, {}, "INP");
  for (int i = 0; i < 3; ++i) Name(*in.FindEingang(i), "Eingangsfunktionen Taster", "Taster " + std::to_string(i));
  TModul& pir = b.AddModul(s0, 0, 2, "PIR", 3, 0, 0, {0}, {}, {}, "Input PIR");
  Name(*pir.FindEingang(0), "Eingangsfunktionen Bewegungsmelder", "Melder");
  TModul& out = b.AddModul(s0, 2, 5, "OUT", 0, 5, 3, {}, {1, 2, 3, 4}, {}, "OUT");
  for (int i = 1; i <= 3; ++i) Name(*out.FindAusgang(i), "Ausgangsfunktionen Schalter", "Licht " + std::to_string(i));
  Name(*out.FindAusgang(4), "Ausgangsfunktionen Dimmer", "Dimmer 4");
  for (int n = 0; n < 3; ++n) b.AddMerker(s0, n);
  s0.Merker.FindByAddress(2)->SetReserviert(true);
  b.AddUhr(s0, 0, 31, 6, 30, 31, 22, 0).SetDisplayName("Morgens");
  b.AddText(s0, 0, "Guten Morgen", 2, "", 0).SetDisplayName("Gruss");
  b.AddGruppe(s0, 0, {out.FindAusgang(1)}).SetDisplayName("Alle Lichter");
  TModul& in1 = b.AddModul(s1, 0, 3, "INP", 3, 0, 0, {0}, {}, {}, "INP");
  Name(*in1.FindEingang(0), "Eingangsfunktionen Taster", "Taster B");
  TModul& out1 = b.AddModul(s1, 2, 7, "OUT", 0, 5, 3, {}, {1}, {}, "OUT");
  Name(*out1.FindAusgang(1), "Ausgangsfunktionen Schalter", "Licht B");
}

void LinkPageTest::SetUp() {
  EnsureLinkGlobals();
  SetBoolOption(boConfigAssist, true);
  // This runs before the project opens, so the window and page are built with these options
  // already in place.
  GOptionFile->Optionen().Optionen->First().TrashNotice = true;  // told at an earlier save
  // Each message text is recorded in `shown` and answered IDOK, so tests can assert on what would
  // have been shown.
  SetMessageDlgHook([this](const QString& text, const QString&, unsigned) {
    shown.push_back(text);
    return static_cast<int>(IDOK);
  });
  SetLogicDialogHook([this](QDialog& dialog) {
    if (dialogs.empty()) return 1;
    auto next = dialogs.front();
    dialogs.erase(dialogs.begin());
    return next(dialog);
  });
  TProjectBuilder builder;
  FillLinkProject(builder);
  projectFile = TestHome() + "/links.zpf";
  // The project goes to disk and is opened through the form, as a user's project would be.
  builder.Projekt.SaveProjectFile(projectFile, false);
  form = std::make_unique<TMainForm>();
  form->resize(1100, 760);
  form->show();
  // Lets the shown window settle before the project is opened into it.
  QApplication::processEvents();
  form->OpenProject(projectFile);
  form->FM->SetCurrentFrame(QStringLiteral("FrFunktion"));
  QApplication::processEvents();
  // ASSERT_NE only ends SetUp, so the test body still runs and must not rely on a null page.
  page = dynamic_cast<TFrFunktion*>(form->FM->GetFrame(QStringLiteral("FrFunktion")));
  ASSERT_NE(page, nullptr);
}

void LinkPageTest::TearDown() {
  if (form) {
    // Clears the modified flag before closing, so the close sees no unsaved changes.
    if (GProjekt) GProjekt->Modified = false;
    // Leaves the page before the project is closed.
    form->FM->SetCurrentFrame(QString());
    form->CloseProject();
    form.reset();
  }
  // Both hooks capture `this`, so they are reset before the fixture is destroyed.
  SetLogicDialogHook({});
  SetMessageDlgHook({});
  GProjekt.reset();
  std::remove(projectFile.c_str());
}

bool LinkPageTest::Pick(QComboBox* box, const QString& text) {
  // findText gives -1 when no entry matches, and the box is then left unchanged.
  const int index = box->findText(text);
  if (index < 0) return false;
  box->setCurrentIndex(index);
  // Processes the change signal, so the page's grid shows the picked object before rows are
  // selected.
  QApplication::processEvents();
  return true;
}

// The row is zero-based among data rows; for example, with one fixed row, row 0 becomes grid row
// 1.
void LinkPageTest::SelectInput(const QString& object, int row) {
  ASSERT_TRUE(Pick(page->OEingang, object)) << object.toStdString();
  // Below the grid's title row.
  page->EGrid->setCurrentCell(row + page->EGrid->FixedRows(), 0);
  page->EGrid->selectRow(row + page->EGrid->FixedRows());
}

// Rows must not be empty, since front() sets the current cell; the first row listed becomes
// current.
void LinkPageTest::SelectOutputs(const QString& object, const std::vector<int>& rows) {
  ASSERT_TRUE(Pick(page->OAusgang, object)) << object.toStdString();
  TMKGrid* grid = page->AGrid;
  const int first = grid->FixedRows();  // below the title row
  grid->clearSelection();
  grid->setCurrentCell(rows.front() + first, 0);
  // Select|Rows adds each whole row without clearing the others, so several outputs end up
  // selected together.
  for (int r : rows)
    grid->selectionModel()->select(grid->model()->index(r + first, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void LinkPageTest::Reactivate() {
  // Switching to no frame and back makes the page activate again.
  form->FM->SetCurrentFrame(QString());
  form->FM->SetCurrentFrame(QStringLiteral("FrFunktion"));
  QApplication::processEvents();
}

}  // namespace zyn::test
