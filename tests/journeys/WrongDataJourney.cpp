// What the installer meets with a project folder whose name holds an umlaut: a control module
// exported into "Müller Haus" and imported from there again, and the project saved; the files are
// read by the tests' own reader. A control module exported and imported again keeps the input
// events its links were made with, on the link page, in the saved file and in the printout. And on
// the display designer: a character the panel cannot show is
// refused with a message that names it. Deleting a module that others use names what goes with it.

#include "display/Zeichensatz.h"
#include "frames/FrModulBearb.h"
#include "frames/FrStmBearb.h"
#include "logic/FrFunktion.h"
#include "logic/LinkListView.h"
#include "project/Steuermodul.h"
#include "shell/FrameManager.h"
#include "tests/journeys/DesignerJourney.h"
#include "tests/journeys/IndependentReaders.h"
#include "tests/support/Files.h"
#include "tests/support/ProjectFileNames.h"
#include "visu/ui/FrameVisuEntwurf.h"
#include "visu/ui/VisuPageFrame.h"
#include "widgets/common/Mkgrid.h"

#include <QAbstractButton>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

class WrongData : public TJourney {};

// "Importhaus" opened; its control module exported into the folder "Müller Haus" and imported
// from there into a new control module; saved: the export lies in that folder under the chosen
// name, and the saved file holds both control modules.
TEST_F(WrongData, ControlModuleExportAndImportWorkInAFolderWithAnUmlaut) {
  StartProgram();
  const std::string project = OpenFixtureProject("Importhaus.zpf");
  ASSERT_FALSE(HasFatalFailure());
  const std::string folder = DataFolder() + "M\xc3\xbcller Haus";
  fs::create_directories(fs::path(folder));
  const std::string exported = folder + "/Haus.stm";
  MenuCommand({"Bearbeiten1", "Steuermodule1"});
  ASSERT_TRUE(WaitForPage("FrStmBearb"));
  auto* stmPage = dynamic_cast<TFrStmBearb*>(Main().FM->GetFrame(QStringLiteral("FrStmBearb")));
  ASSERT_NE(stmPage, nullptr);
  ExportAndImportControlModule(exported);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(fs::exists(fs::path(exported)));
  ASSERT_EQ(stmPage->MTV->topLevelItemCount(), 2);

  MenuCommand({"Datei1", "Speichern1"});
  int controlModules = 0;
  ASSERT_TRUE(WaitFor([&] {
    try {
      controlModules = 0;
      for (const TNamedRecord& r : ReadProjectFileNames(project)) controlModules += r.Kind == "Steuermodul";
    } catch (const std::exception&) {
    }
    return controlModules == 2;
  }, 20000)) << "the saved file holds " << controlModules << " control modules";
}

// "Tasterhaus": the link from "Taster 1" to "Licht 1" stores its input event as "Taste gedrückt"
// (command 1, which the installed list calls "EIN"). The control module exported and imported
// into a new control module 1: on the link page the copy's link shows "Taste gedrückt"; saved, the
// file's copy of the link holds command 1 with that text (the tests' own reader); the printed
// documentation, read by pdftotext, says it for both control modules.
TEST_F(WrongData, AnImportedLinkKeepsItsInputEventOnThePageInTheFileAndInThePrintout) {
  StartProgram();
  const std::string project = OpenFixtureProject("Tasterhaus.zpf");
  ASSERT_FALSE(HasFatalFailure());
  MenuCommand({"Bearbeiten1", "Steuermodule1"});
  ASSERT_TRUE(WaitForPage("FrStmBearb"));
  auto* stmPage = dynamic_cast<TFrStmBearb*>(Main().FM->GetFrame(QStringLiteral("FrStmBearb")));
  ASSERT_NE(stmPage, nullptr);
  ExportAndImportControlModule(DataFolder() + "projects/Tasterhaus.stm");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(stmPage->MTV->topLevelItemCount(), 2);

  // The link page: the imported control module's tab, its first push button.
  const QString pressed = QStringLiteral("Taste gedrückt");
  SideBarClick("FrFunktion");
  ASSERT_TRUE(WaitForPage("FrFunktion"));
  auto* links = dynamic_cast<TFrFunktion*>(Main().FM->GetFrame(QStringLiteral("FrFunktion")));
  ASSERT_NE(links, nullptr);
  QString copyTab;
  ASSERT_TRUE(WaitFor([&] {
    for (int i = 0; i < links->TC->count(); ++i) {
      const auto* stm = static_cast<const TSteuermodul*>(links->TC->tabData(i).value<void*>());
      if (stm && stm->Adresse() == 1) copyTab = links->TC->tabText(i);
    }
    return !copyTab.isEmpty();
  })) << "the link page has no tab of the imported control module";
  ClickTab(links->TC, copyTab);
  ASSERT_TRUE(WaitFor([&] { return links->InputStm() && links->InputStm()->Adresse() == 1; }));
  ASSERT_TRUE(WaitFor([&] { return RowWith(links->EGrid, QStringLiteral("Taster 1")) >= 0; }));
  ClickRowWith(links->EGrid, QStringLiteral("Taster 1"));
  ASSERT_TRUE(WaitFor([&] { return links->LVerbindungen->count() == 1; })) << "the copy's push button shows no link";
  const QString shown = links->LVerbindungen->item(0)->text();
  EXPECT_TRUE(shown.contains(QLatin1Char('.') + pressed + QStringLiteral("  --->"))) << shown.toStdString();

  // Saved: both control modules' links hold command 1 with the stored text.
  const auto savedAt = fs::last_write_time(project);
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return fs::last_write_time(project) != savedAt; })) << "not saved";
  const std::vector<TLinkRecord> saved = ReadProjectFileLinks(project);
  ASSERT_EQ(saved.size(), 2u);
  for (const TLinkRecord& link : saved) {
    EXPECT_EQ(link.SourceCommand, 1) << "in control module " << link.Stm;
    EXPECT_EQ(link.SourceText, "Taste gedr\xfc" "ckt") << "in control module " << link.Stm;
  }
  EXPECT_EQ(saved[0].Stm + saved[1].Stm, 1) << "the links are not in control modules 0 and 1";

  // The documentation: each control module's link names the event as stored.
  MenuCommand({"Datei1", "Drucken1"});
  ASSERT_TRUE(WaitForPage("FrPrintVorschau")) << "shown instead: " << CurrentPage();
  AllowDialog(QStringLiteral("Die Projektdokumentation wird"));
  const QString pdf = SaveDocumentationPdf(QStringLiteral("Tasterhaus.pdf"));
  const QString text = ToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  QStringList conditions;
  for (const QString& line : text.split(QLatin1Char('\n')))
    if (line.trimmed().startsWith(QStringLiteral("WENN"))) conditions << line.trimmed();
  EXPECT_EQ(conditions.size(), 2) << text.toStdString();
  for (const QString& line : conditions) EXPECT_TRUE(line.endsWith(QLatin1Char(':') + pressed)) << line.toStdString();
}

// "Importhaus" (a link from "Merker 5" to the fourth light) with a group "Flurlicht" of "Licht 1":
// deleting the output module "Licht" on the module page asks a question that names the link and
// the group; "Ja", applied and saved: the file holds neither the module, nor a link to it, nor a
// member of it in the group.
TEST_F(WrongData, DeletingAModuleOthersUseNamesWhatGoesAndTheFileKeepsNoneOfIt) {
  StartProgram();
  const std::string project = OpenFixtureProject("Importhaus.zpf");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(AddGroup(QStringLiteral("Flurlicht"), {QStringLiteral("Licht 1")}));
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  auto* modules = dynamic_cast<TFrModulBearb*>(Main().FM->GetFrame(QStringLiteral("FrModulBearb")));
  ASSERT_NE(modules, nullptr);
  QTreeWidgetItem* light = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    const QList<QTreeWidgetItem*> found = modules->MTV->findItems(QStringLiteral("-Licht"), Qt::MatchEndsWith | Qt::MatchRecursive);
    light = found.size() == 1 ? found.first() : nullptr;
    return light != nullptr;
  }));
  ClickTreeItem(modules->MTV, light);
  QString asked;
  OnDialog(QStringLiteral("wirklich gelöscht"), [&](QWidget* dialog) {
    asked = DialogText(dialog);
    ClickButton(dialog, QStringLiteral("Ja"));
  });
  Click(modules->BtnDelete);
  ASSERT_TRUE(WaitForDialogsHandled()) << "no question before the module went";
  EXPECT_TRUE(asked.contains(QStringLiteral("Mit dem Modul gehen: 1 Verbindung"))) << asked.toStdString();
  EXPECT_TRUE(asked.contains(QStringLiteral("1 Gruppe verliert 1 Mitglied"))) << asked.toStdString();
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrModulBearb"));

  MenuCommand({"Datei1", "Speichern1"});
  std::vector<TNamedRecord> records;
  ASSERT_TRUE(WaitFor([&] {
    try {
      records = ReadProjectFileNames(project);
    } catch (const std::exception&) {
      return false;
    }
    return std::none_of(records.begin(), records.end(), [](const TNamedRecord& r) { return r.Kind == "Modul" && r.DisplayName == "Licht"; });
  }, 20000)) << "the saved file still holds the module";
  EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const TNamedRecord& r) { return r.Kind == "Gruppe" && r.DisplayName == "Flurlicht"; }));
  for (const TNamedRecord& r : records) {
    EXPECT_NE(r.Kind, "Gruppenobjekt") << "the group still holds " << r.DisplayName;
    EXPECT_FALSE(r.Kind == "Ausgang" && r.DisplayName.starts_with("Licht")) << r.DisplayName;
  }
  // Left: the link from the third push button to the flag; the one from the flag to the light went.
  const std::vector<TLinkRecord> links = ReadProjectFileLinks(project);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].Target.ObjType, 25) << "the link left does not end at the flag";
}

class WrongDataOnTheDisplay : public TDesignerJourney {};

// "Straße" typed into a text on the display's screen: the panel's character set has no "ß"; a
// message names it, the text takes the other letters, and the screen shows them.
TEST_F(WrongDataOnTheDisplay, ACharacterThePanelCannotShowIsRefusedWithAMessageNamingIt) {
  ASSERT_LT(GlyphOf(0xDF), 0) << "the panel shows a sharp s after all";
  StartProgram();
  NewProject(QStringLiteral("Display-2"), QStringLiteral("Haus"));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(OpenDesignerOnANewDisplay());
  TDisplay* d = Designer();
  TView& view = *d->View;
  Drag(d->BText, d->BText->rect().center(), &view, view.mapFromGlobal(At(1, 1)));
  ASSERT_TRUE(WaitFor([&] { return view.TextEntryRunning(); })) << "no text entry";
  QString told;
  OnDialog(QStringLiteral("kann auf dem Display nicht dargestellt werden"), [&](QWidget* dialog) {
    told = DialogText(dialog);
    ClickButton(dialog, QStringLiteral("OK"));
  });
  Type(QStringLiteral("Straß"));
  ASSERT_TRUE(WaitForDialogsHandled()) << "the refused character was dropped without a word";
  EXPECT_TRUE(told.contains(QStringLiteral("\u201E\u00DF\u201C"))) << told.toStdString();
  Type(QStringLiteral("e"));
  ASSERT_TRUE(WaitForKeyHandled(Qt::Key_E));
  ASSERT_TRUE(view.TextEntryRunning());
  EXPECT_EQ(view.EntryText()->Text, "Strae");
  Key(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([&] { return !view.TextEntryRunning(); }));
  // The screen shows the five letters: dark panel pixels in the text's cells.
  const QImage& picture = view.Picture();
  const int s = view.Scale();
  int ink = 0;
  for (int y = 1; y < 9; ++y)
    for (int x = 1; x < 1 + 5 * 6; ++x)
      if (picture.valid(x * s + s / 2, y * s + s / 2) && qGray(picture.pixel(x * s + s / 2, y * s + s / 2)) < 100) ++ink;
  EXPECT_GT(ink, 0) << "the screen does not show the text";
}

}  // namespace
}  // namespace zyn::test
