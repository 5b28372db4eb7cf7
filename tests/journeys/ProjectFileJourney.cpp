// The project file on "Speichern": a plain project's previous file goes to the desktop trash,
// unless the trash's newest copy of it holds that version already, so that repeated saves never
// push the older versions out; a compressed project's file is overwritten and leaves nothing in
// the trash. The trash folder and the files' bytes are looked at from outside.

#include "frames/FrProjektDateien.h"
#include "tests/journeys/IndependentReaders.h"
#include "tests/journeys/Journey.h"
#include "tests/support/Files.h"
#include "tests/support/ProjectFileNames.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <filesystem>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

using ProjectFile = TJourney;

TEST_F(ProjectFile, RepeatedSavesKeepTheOlderVersionInTheTrashACompressedOneIsOverwritten) {
  StartProgram();
  const std::string project = NewProject(QStringLiteral("P-17"), QStringLiteral("Haus Fischer"));
  ASSERT_FALSE(HasFatalFailure());
  fs::remove_all(DesktopTrashFolder());
  const std::string first = ReadWholeFile(project);

  // A change saved (an input and an output module added): the version before it goes to the trash.
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  ASSERT_NO_FATAL_FAILURE(AddInputAndOutputModule());
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return TrashedContents().size() == 1; }));
  EXPECT_TRUE(TrashedContents() == std::vector<std::string>{first}) << "the trash holds other bytes";
  const std::string second = ReadWholeFile(project);

  // Ctrl+S ten times without a change: each save replaces the file; the trash takes the saved
  // version once and keeps the one before it.
  for (int saves = 1; saves <= 10; ++saves) {
    const unsigned long long before = FileInode(project);
    Keys({"ctrl+s"});
    ASSERT_TRUE(WaitFor([&] { return FileInode(project) != before; })) << "save " << saves;
  }
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_EQ(ReadWholeFile(project), second);
  std::vector<std::string> kept = TrashedContents();
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> expected{first, second};
  std::sort(expected.begin(), expected.end());
  // Compared whole, not printed: each is a project's bytes.
  EXPECT_TRUE(kept == expected) << kept.size() << " files in the trash, not the two versions";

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

  ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrMerker", {"Bearbeiten1", "Merker1"}, QStringLiteral("Nachtbetrieb")));
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrMerker"));
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return ReadWholeFile(compressed) != packed; }));
  const unsigned long long changed = FileInode(compressed);
  MenuCommand({"Datei1", "Speichern1"});  // unchanged
  ASSERT_TRUE(WaitFor([&] { return FileInode(compressed) != changed; }));
  ASSERT_TRUE(WaitForDialogsHandled());
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  EXPECT_TRUE(TrashedContents().empty()) << TrashedContents().size() << " files in the trash";
  int modules = 0, flags = 0;
  for (const TNamedRecord& r : ReadProjectFileNames(InflateFile(compressed, project + ".inflated.zpf"))) {
    modules += r.Kind == "Modul";
    flags += r.Kind == "Merker";
  }
  EXPECT_EQ(modules, 2);
  EXPECT_EQ(flags, 1);
}

}  // namespace
}  // namespace zyn::test
