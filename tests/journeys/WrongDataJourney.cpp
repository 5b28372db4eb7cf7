// What the installer meets with a project folder whose name holds an umlaut: a control module
// exported into "Müller Haus" and imported from there again, and the project saved; the files are
// read by the tests' own reader.

#include "frames/FrStmBearb.h"
#include "tests/journeys/Journey.h"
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

}  // namespace
}  // namespace zyn::test
