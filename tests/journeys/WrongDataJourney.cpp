// What the installer meets with a project folder whose name holds an umlaut: a control module
// exported into "Müller Haus" and imported from there again, and the project saved; the files are
// read by the tests' own reader. And on the display designer: a character the panel cannot show is
// refused with a message that names it.

#include "display/Zeichensatz.h"
#include "frames/FrStmBearb.h"
#include "tests/journeys/DesignerJourney.h"
#include "tests/support/ProjectFileNames.h"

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
  stmPage->ConverterLibrary = DataFolder() + "kein Konverter/libzynconvert.so";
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
