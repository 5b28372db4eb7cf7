// The project file on "Speichern": a plain project's previous file goes to the desktop trash at
// every save, also when nothing changed; a compressed project's file is overwritten and leaves
// nothing in the trash. The trash folder and the files' bytes are looked at from outside.

#include "frames/FrProjektDateien.h"
#include "tests/journeys/IndependentReaders.h"
#include "tests/journeys/Journey.h"
#include "tests/support/Files.h"
#include "tests/support/ProjectFileNames.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

using ProjectFile = TJourney;

// The files in the trash, each with its bytes.
std::vector<std::string> TrashedContents() {
  std::vector<std::string> contents;
  std::error_code ec;
  for (fs::directory_iterator it(DesktopTrashFolder() / "files", ec), end; !ec && it != end; it.increment(ec))
    contents.push_back(ReadWholeFile(it->path()));
  return contents;
}

TEST_F(ProjectFile, APlainProjectsPreviousFileGoesToTheTrashAtEverySaveACompressedOneIsOverwritten) {
  StartProgram();
  const std::string project = NewProject(QStringLiteral("P-17"), QStringLiteral("Haus Fischer"));
  ASSERT_FALSE(HasFatalFailure());
  fs::remove_all(DesktopTrashFolder());
  const std::string first = ReadWholeFile(project);

  // "Speichern" twice without a change: each time the previous file goes to the trash.
  for (size_t saves = 1; saves <= 2; ++saves) {
    MenuCommand({"Datei1", "Speichern1"});
    ASSERT_TRUE(WaitFor([&] { return TrashedContents().size() == saves; })) << "save " << saves;
  }
  for (const std::string& kept : TrashedContents()) EXPECT_EQ(kept, first);
  EXPECT_EQ(ReadWholeFile(project), first);

  // Saved as a compressed project, changed and saved over its file: it is overwritten, the trash
  // gets nothing of it.
  fs::remove_all(DesktopTrashFolder());
  MenuCommand({"Datei1", "Speichernunter1"});
  ASSERT_TRUE(WaitForPage("FrSaveAs"));
  auto* saveAs = dynamic_cast<TFrSaveAs*>(Main().FM->GetFrame(QStringLiteral("FrSaveAs")));
  ASSERT_TRUE(saveAs);
  ASSERT_NO_FATAL_FAILURE(ChooseStarting(saveAs->Chooser->FCB, QStringLiteral("ZYN komprimierte Projektdatei")));
  TypeOver(saveAs->FN, QStringLiteral("P-17"));
  Answer(QStringLiteral("Soll die eindeutige Projektkennung geändert werden?"), QStringLiteral("Nein"));
  Click(saveAs->Button1);
  ASSERT_TRUE(WaitForDialogsHandled());
  const std::string compressed = fs::path(project).replace_extension(".zcf").string();
  ASSERT_TRUE(WaitFor([&] { return fs::exists(compressed) && CurrentPage() != "FrSaveAs"; }, 30000));
  const std::string packed = ReadWholeFile(compressed);

  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  ASSERT_NO_FATAL_FAILURE(AddInputAndOutputModule());
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return ReadWholeFile(compressed) != packed; }));
  MenuCommand({"Datei1", "Speichern1"});  // unchanged
  ASSERT_TRUE(WaitForDialogsHandled());
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  EXPECT_TRUE(TrashedContents().empty()) << TrashedContents().size() << " files in the trash";
  int modules = 0;
  for (const TNamedRecord& r : ReadProjectFileNames(InflateFile(compressed, project + ".inflated.zpf")))
    modules += r.Kind == "Modul";
  EXPECT_EQ(modules, 2);
}

}  // namespace
}  // namespace zyn::test
