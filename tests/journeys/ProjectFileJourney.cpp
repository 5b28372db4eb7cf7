// The project file on "Speichern": the previous file of a plain or a compressed project goes to
// the desktop trash, unless the save writes that very version again or the trash's newest copy of
// it holds it already, so that repeated saves never push the older versions out. The trash folder
// (its files and their info records) and the files' bytes are looked at from outside.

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
#include <fstream>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

using ProjectFile = TJourney;

// The "Path=" lines of the trash's info records.
std::vector<std::string> TrashedPaths() {
  std::vector<std::string> paths;
  std::error_code ec;
  for (fs::directory_iterator it(DesktopTrashFolder() / "info", ec), end; !ec && it != end; it.increment(ec)) {
    std::ifstream in(it->path());
    for (std::string line; std::getline(in, line);)
      if (line.rfind("Path=", 0) == 0) paths.push_back(line.substr(5));
  }
  return paths;
}

// The records of a compressed project's bytes, inflated by python3's zlib.
std::vector<TNamedRecord> CompressedRecords(const std::string& bytes, const std::string& scratch) {
  EXPECT_TRUE(WriteWholeFile(scratch + ".zcf", bytes));
  return ReadProjectFileNames(InflateFile(scratch + ".zcf", scratch + ".zpf"));
}

TEST_F(ProjectFile, RepeatedSavesKeepTheOlderVersionInTheTrashInBothForms) {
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

  // Ctrl+S ten times without a change: each save replaces the file with the same version, which
  // the trash does not take; it keeps the one before it.
  for (int saves = 1; saves <= 10; ++saves) {
    const unsigned long long before = FileInode(project);
    Keys({"ctrl+s"});
    ASSERT_TRUE(WaitFor([&] { return FileInode(project) != before; })) << "save " << saves;
  }
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_EQ(ReadWholeFile(project), second);
  std::vector<std::string> kept = TrashedContents();
  // Compared whole, not printed: each is a project's bytes.
  EXPECT_TRUE(kept == std::vector<std::string>{first}) << kept.size() << " files in the trash, not the version before";

  // Saved as a compressed project, changed and saved over its file: the compressed file's previous
  // version goes to the trash as well.
  fs::remove_all(DesktopTrashFolder());
  const std::string compressed = SaveAsCompressed(QStringLiteral("P-17"));
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(compressed, fs::path(project).replace_extension(".zcf").string());
  const std::string packed = ReadWholeFile(compressed);

  EXPECT_TRUE(TrashedContents().empty()) << "a new file has no previous version";

  ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrMerker", {"Bearbeiten1", "Merker1"}, QStringLiteral("Nachtbetrieb")));
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrMerker"));
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return ReadWholeFile(compressed) != packed; }));
  ASSERT_TRUE(WaitFor([&] { return TrashedContents().size() == 1; })) << "no previous .zcf in the trash";
  EXPECT_TRUE(TrashedContents() == std::vector<std::string>{packed}) << "the trash holds other bytes";
  const std::string changed = ReadWholeFile(compressed);
  const unsigned long long inode = FileInode(compressed);
  MenuCommand({"Datei1", "Speichern1"});  // unchanged
  ASSERT_TRUE(WaitFor([&] { return FileInode(compressed) != inode; }));
  ASSERT_TRUE(WaitForDialogsHandled());
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  EXPECT_EQ(ReadWholeFile(compressed), changed);
  kept = TrashedContents();
  EXPECT_TRUE(kept == std::vector<std::string>{packed}) << kept.size() << " files in the trash, not the version before";
  // The info record names the compressed file it came from.
  const std::vector<std::string> paths = TrashedPaths();
  EXPECT_EQ(paths.size(), 1u);
  for (const std::string& path : paths) EXPECT_TRUE(path.ends_with("/P-17.zcf")) << path;
  // The version before the flag, read back from the trash, holds both modules and no flag; the
  // file holds the flag too.
  const std::vector<TNamedRecord> before = CompressedRecords(packed, project + ".trashed");
  EXPECT_EQ(CountRecords(before, "Modul"), 2);
  EXPECT_EQ(CountRecords(before, "Merker"), 0);
  const std::vector<TNamedRecord> after = ReadProjectFileNames(InflateFile(compressed, project + ".inflated.zpf"));
  EXPECT_EQ(CountRecords(after, "Modul"), 2);
  EXPECT_EQ(CountRecords(after, "Merker"), 1);
}

}  // namespace
}  // namespace zyn::test
