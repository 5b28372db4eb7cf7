#include "model/base/Cp1252.h"
#include "model/base/Filer.h"
#include "model/base/StreamBeside.h"
#include "model/base/Streams.h"
#include "model/base/ZStream.h"
#include "project/SystemHelpers.h"
#include "tests/project/ProjectFixture.h"
#include "tests/project/ProjectFixtureParts.h"
#include "tests/support/Files.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TestHome.h"
#include "visu/VisuPage.h"
#include "visu/VisuProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zyn {
namespace {

namespace fs = std::filesystem;

// The offset of the first differing byte, -1 when equal.
long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(n);
}

class ProjektTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(basis.Load(test::BuiltSystemData()));
    ASSERT_EQ(basis.Problems().size(), 0u);
  }
  std::string File(const std::string& name) const { return folder.File(name); }

  const test::TempFolder folder{"projekt"};
  const fs::path dir = folder.Dir();
  // Keeps the trash inside the test folder.
  const test::ScopedEnv trash{"XDG_DATA_HOME", (dir / "xdg").string()};
  TBasisDaten basis;
  TUniqueNames names;
};

TEST_F(ProjektTest, RichProjectRoundTripsByteIdenticalInBothForms) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 4, 1);
  test::AddDisplayAndPage(p);
  ASSERT_EQ(p.Steuermodule.Count(), 4);
  ASSERT_GE(p.Steuermodule.GetSteuermodul(0)->Module.Count(), 8);

  ASSERT_TRUE(p.SaveProjectFile(File("a.zpf"), false));
  p.SaveZippedProjectFile(File("a.zcf"));
  const std::vector<uint8_t> plain = ReadFileBytes(File("a.zpf"));
  // The stream starts with the integer tag and "3NYZ".
  ASSERT_GE(plain.size(), 5u);
  EXPECT_EQ(std::vector<uint8_t>(plain.begin(), plain.begin() + 5), (std::vector<uint8_t>{4, '3', 'N', 'Y', 'Z'}));
  const std::vector<uint8_t> packed = ReadFileBytes(File("a.zcf"));
  EXPECT_EQ(packed[0], 0x78);
  EXPECT_EQ(packed[1], 0xDA);          // zlib header of the maximum level
  EXPECT_EQ(packed, p.ZippedBytes());  // packed while written: the same bytes as packed whole

  TZYNProjekt q;
  q.LoadProjectFile(File("a.zpf"));
  EXPECT_FALSE(q.Zipped);
  ASSERT_TRUE(q.SaveProjectFile(File("b.zpf"), false));
  EXPECT_EQ(FirstDifference(ReadFileBytes(File("b.zpf")), plain), -1);

  TZYNProjekt z;
  z.LoadZippedProjectFile(File("a.zcf"));
  EXPECT_TRUE(z.Zipped);
  EXPECT_EQ(z.StreamBytes(), plain);
  z.SaveZippedProjectFile(File("b.zcf"));
  EXPECT_EQ(ReadFileBytes(File("b.zcf")), packed);

  EXPECT_EQ(z.ProjektGUID, p.ProjektGUID);
  EXPECT_EQ(z.ProjektDaten.ProjektName, p.ProjektDaten.ProjektName);
  EXPECT_EQ(z.VisuProject().PageCount(), 1);
  EXPECT_EQ(test::DisplayCount(z), 1);
  EXPECT_EQ(z.GetObjectCount(), p.GetObjectCount());

  // An independent inflater gives the plain file's bytes.
  const std::string cmd =
      "python3 -c \"import zlib,sys; a=open(sys.argv[1],'rb').read(); "
      "b=open(sys.argv[2],'rb').read(); sys.exit(0 if zlib.decompress(a)==b else 1)\" " +
      File("a.zcf") + " " + File("a.zpf");
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(ProjektTest, ProbeAndMagic) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 1, 1);
  p.SaveProjectFile(File("p.zpf"), false);
  p.SaveZippedProjectFile(File("p.zcf"));
  EXPECT_TRUE(TZYNProjekt::IsProjectFile(File("p.zpf"), false));
  EXPECT_TRUE(TZYNProjekt::IsProjectFile(File("p.zcf"), true));
  EXPECT_FALSE(TZYNProjekt::IsProjectFile(File("p.zcf"), false));
  EXPECT_FALSE(TZYNProjekt::IsProjectFile(File("p.zpf"), true));
  EXPECT_THROW(TZYNProjekt::IsProjectFile(File("fehlt.zpf"), false), EReadError);

  // Wrong signature: reported, and the project refuses to be saved afterwards.
  std::vector<uint8_t> bytes = ReadFileBytes(File("p.zpf"));
  bytes[1] = '4';
  WriteFileAtomic(File("x.zpf"), bytes.data(), bytes.size());
  EXPECT_FALSE(TZYNProjekt::IsProjectFile(File("x.zpf"), false));
  TZYNProjekt q;
  EXPECT_THROW(q.LoadProjectFile(File("x.zpf")), EReadError);
  EXPECT_TRUE(q.Damaged());
  EXPECT_THROW(q.SaveProjectFile(File("x.zpf"), false), EWriteError);
  EXPECT_EQ(ReadFileBytes(File("x.zpf")), bytes);
}

// A file larger than any project the programme writes is refused by its size, in both forms,
// before anything is read: a project's head followed by 3 GB (sparse, so the test writes next to
// nothing). The probe of the head still answers at once.
TEST_F(ProjektTest, AFileLargerThanAnyProjectIsRefusedByItsSize) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 1, 1);
  ASSERT_TRUE(p.SaveProjectFile(File("p.zpf"), false));
  p.SaveZippedProjectFile(File("p.zcf"));
  const uint64_t huge = 3ull << 30;
  for (const bool zipped : {false, true}) {
    SCOPED_TRACE(zipped);
    const std::string file = File(zipped ? "riesig.zcf" : "riesig.zpf");
    fs::copy_file(File(zipped ? "p.zcf" : "p.zpf"), file);
    fs::resize_file(file, huge);
    EXPECT_TRUE(TZYNProjekt::IsProjectFile(file, zipped));
    TZYNProjekt q;
    try {
      zipped ? q.LoadZippedProjectFile(file) : q.LoadProjectFile(file);
      ADD_FAILURE() << "read";
    } catch (const EProjectTooLarge& e) {
      EXPECT_NE(std::string(e.what()).find(Ansi("\"") + file + Ansi("\" ist mit 3,0 GB größer als jedes Projekt")),
                std::string::npos)
          << e.what();
    }
    EXPECT_EQ(fs::file_size(file), huge);
  }
  // The largest size the programme writes is still read.
  const std::string edge = File("rand.zpf");
  fs::copy_file(File("p.zpf"), edge);
  fs::resize_file(edge, static_cast<uintmax_t>(TZYNProjekt::kMaxProjectFileSize));
  EXPECT_NO_THROW(TZYNProjekt::CheckProjectFileSize(edge));
  fs::resize_file(edge, static_cast<uintmax_t>(TZYNProjekt::kMaxProjectFileSize) + 1);
  EXPECT_THROW(TZYNProjekt::CheckProjectFileSize(edge), EProjectTooLarge);
}

TEST_F(ProjektTest, Zyn2FileLoadsWithoutVisualisationAndOldFileWithoutGuid) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 1, 1);
  // A "ZYN2" stream: the same values without the visualisation part, and without a GUID.
  TMemoryStream s;
  {
    TWriter w(s);
    w.WriteInteger(('Z' << 24) | ('Y' << 16) | ('N' << 8) | '2');
    p.CurrentFrame.WriteData(w);
    for (const auto& [text, number] : p.Navigation) {
      w.WriteString(text);
      w.WriteInteger(number);
    }
    for (int i = 0; i < 2; ++i) w.WriteString("");
    w.WriteDate(1.0);
    w.WriteDate(2.0);
    for (int i = 0; i < 5; ++i) w.WriteString("");
    w.WriteString("K1");
    w.WriteDate(3.0);
    for (int i = 0; i < 11; ++i) w.WriteString("");
    p.Steuermodule.WriteData(w);
    p.Tools.WriteData(w);
    test::WriteDisplayPart(p, w);
  }
  s.SaveToFile(File("old.zpf"));
  TZYNProjekt q;
  q.ProjektGUID = "{unverändert}";
  q.LoadProjectFile(File("old.zpf"));
  EXPECT_EQ(q.ProjektGUID, "{unverändert}");
  EXPECT_EQ(q.KundenDaten.KundenNr, "K1");
  EXPECT_EQ(q.VisuProject().PageCount(), 0);
  EXPECT_EQ(q.Steuermodule.Count(), 1);
  EXPECT_FALSE(q.Damaged());
}

TEST_F(ProjektTest, DamagedVisualisationIsReportedAndNeverSavedBack) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 1, 1);
  test::AddDisplayAndPage(p);
  std::vector<uint8_t> bytes = p.StreamBytes();
  bytes.resize(bytes.size() - 3);  // the visualisation part is cut short
  WriteFileAtomic(File("cut.zpf"), bytes.data(), bytes.size());
  TZYNProjekt q;
  EXPECT_THROW(q.LoadProjectFile(File("cut.zpf")), EReadError);
  EXPECT_THROW(q.StreamBytes(), EWriteError);
}

// Passes bytes on up to a limit and refuses the write that would go beyond it, as a full disk or
// the refusal of an oversized project does.
class TRefusingStream : public TStream {
 public:
  TRefusingStream(TStream& out, int64_t limit) : fOut(out), fLimit(limit) {}
  size_t Read(void*, size_t) override { return 0; }
  void Write(const void* buffer, size_t count) override {
    if (fPassed + static_cast<int64_t>(count) > fLimit) throw EWriteError("Platte voll");
    fPassed += static_cast<int64_t>(count);
    fOut.Write(buffer, count);
  }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override { return fOut.Seek(offset, origin); }
  int64_t Size() override { return fOut.Size(); }
  bool CanSeek() override { return false; }

 private:
  TStream& fOut;
  int64_t fLimit;
  int64_t fPassed = 0;
};

// A stream that refuses the writer's last block (at most 1 KiB, written as the stream ends) fails
// the project's stream: a cut project is never taken for a whole one, neither when written
// directly nor when it streams on a thread beside the packing, as the compressed save does.
TEST_F(ProjektTest, AFailureOfTheLastBlockReachesTheSave) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 1, 1);
  const std::vector<uint8_t> whole = p.StreamBytes();
  ASSERT_GT(whole.size(), 2048u);
  const int64_t limit = static_cast<int64_t>(whole.size()) - 1;  // every block passes but the last
  TMemoryStream direct;
  TRefusingStream refusing(direct, limit);
  EXPECT_THROW(p.WriteStream(refusing, 1024), EWriteError);
  EXPECT_LT(direct.Size(), limit);

  EXPECT_THROW(StreamBeside(
                   [&](TStream& out) {
                     TRefusingStream beside(out, limit);
                     p.WriteStream(beside, 1024);
                   },
                   [](const uint8_t*, size_t) {}),
               EWriteError);
}

TEST_F(ProjektTest, SaveWithQuestionAndTrash) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 1, 1);
  const std::vector<uint8_t> old = {1, 2, 3};
  WriteFileAtomic(File("q.zpf"), old.data(), old.size());
  std::string asked;
  p.OnQuestion = [&](const std::string& text) {
    asked = text;
    return 7;
  };
  EXPECT_FALSE(p.SaveProjectFile(File("q.zpf"), true));
  EXPECT_EQ(ReadFileBytes(File("q.zpf")), old);
  EXPECT_NE(asked.find("existiert schon.\rSoll"), std::string::npos);
  // The question is model text: a file name with umlauts appears in Windows-1252, not as UTF-8.
  WriteFileAtomic(File("Jörg.zpf"), old.data(), old.size());
  EXPECT_FALSE(p.SaveProjectFile(File("Jörg.zpf"), true));
  EXPECT_NE(asked.find(Utf8ToAnsi("\"" + File("Jörg.zpf") + "\" existiert schon.")), std::string::npos) << asked;
  EXPECT_EQ(asked.find("\xC3"), std::string::npos);

  p.OnQuestion = [](const std::string&) { return 6; };
  EXPECT_TRUE(p.SaveProjectFile(File("q.zpf"), true));
  EXPECT_EQ(ReadFileBytes(File("q.zpf")), p.StreamBytes());
  // The old content went to the freedesktop trash with its info file.
  const fs::path trash = dir / "xdg" / "Trash";
  EXPECT_EQ(ReadFileBytes((trash / "files" / "q.zpf").string()), old);
  std::ifstream info(trash / "info" / "q.zpf.trashinfo");
  std::string first;
  std::getline(info, first);
  EXPECT_EQ(first, "[Trash Info]");

  // DeleteToRecycleBin moves a file; a second file of the same name gets its own trash name.
  WriteFileAtomic(File("q.zpf"), old.data(), old.size());
  EXPECT_TRUE(DeleteToRecycleBin(File("q.zpf")));
  EXPECT_FALSE(fs::exists(File("q.zpf")));
  EXPECT_TRUE(fs::exists(trash / "files" / "q.zpf.1"));
  EXPECT_FALSE(DeleteToRecycleBin(File("fehlt.zpf")));
}

// As an ordinary user: a write-protected project file is refused by name in both forms and left
// as it was; a writable one is replaced, and its old content of either form goes to the trash.
TEST_F(ProjektTest, AWriteProtectedProjectFileIsNeverReplaced) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 1, 1);
  const test::TOrdinaryUserRun run = test::RunAsOrdinaryUser([&p](const std::string& folder) {
    std::string failures;
    auto check = [&](bool ok, const std::string& what) {
      if (!ok) failures += what + "\n";
    };
    for (const char* name : {"schutz.zpf", "schutz.zcf"}) {
      const std::string file = folder + "/" + name;
      const bool zipped = std::string(name).ends_with(".zcf");
      auto save = [&] {
        if (zipped)
          p.SaveZippedProjectFile(file);
        else
          p.SaveProjectFile(file, false);
      };
      save();
      const std::vector<uint8_t> before = ReadFileBytes(file);
      fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      p.ProjektDaten.ProjektName = "Geaendert";
      try {
        save();
        check(false, std::string(name) + ": a write-protected file was replaced");
      } catch (const EWriteError& e) {
        const std::string text = e.what();
        check(text.find("\"" + file + "\"") != std::string::npos, "the message names no file: " + text);
        check(text.find(Ansi("schreibgeschützt")) != std::string::npos, "the message says no protection: " + text);
      }
      check(ReadFileBytes(file) == before, std::string(name) + ": the protected file changed");
      check((fs::status(file).permissions() & fs::perms::all) ==
                (fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read),
            std::string(name) + ": the protection changed");
      // Writable again: the save replaces it, the old content goes to the trash.
      fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
      save();
      const std::string kept = folder + "/xdg/Trash/files/" + name;
      check(fs::exists(kept) && ReadFileBytes(kept) == before, std::string(name) + ": no copy in the trash");
      p.ProjektDaten.ProjektName.clear();
    }
    return failures;
  });
  if (!run.Skipped.empty()) GTEST_SKIP() << run.Skipped;
  EXPECT_EQ(run.Failures, "");
}

// Two programmes on one project file: each sees when the other saved over the file it read, in
// both file forms, and neither takes another file or a file that is gone for a change.
TEST_F(ProjektTest, AFileSavedByAnotherProjectCountsAsChangedOnDisk) {
  TUniqueNames names;
  TZYNProjekt p;
  test::FillProject(p, basis, names, 1, 1);
  for (const bool zipped : {false, true}) {
    SCOPED_TRACE(zipped ? "zcf" : "zpf");
    const std::string file = File(zipped ? "beide.zcf" : "beide.zpf");
    const auto save = [&](TZYNProjekt& into) {
      if (zipped)
        into.SaveZippedProjectFile(file);
      else
        ASSERT_TRUE(into.SaveProjectFile(file, false));
    };
    const auto load = [&](TZYNProjekt& into) {
      into.BasisDaten = &basis;
      if (zipped)
        into.LoadZippedProjectFile(file);
      else
        into.LoadProjectFile(file);
    };
    save(p);
    TZYNProjekt first, second;
    load(first);
    load(second);
    EXPECT_FALSE(first.ChangedOnDisk(file));
    EXPECT_FALSE(second.ChangedOnDisk(file));

    first.ProjektDaten.Remarks = "erste";
    save(first);
    EXPECT_FALSE(first.ChangedOnDisk(file)) << "its own save counts as a change";
    EXPECT_TRUE(second.ChangedOnDisk(file)) << "the other programme's save went unnoticed";
    EXPECT_FALSE(second.ChangedOnDisk(File("anders.zpf")));

    // The second one writes over it after all (the user said so): now the first one is behind.
    second.ProjektDaten.Remarks = "zweite";
    save(second);
    EXPECT_FALSE(second.ChangedOnDisk(file));
    EXPECT_TRUE(first.ChangedOnDisk(file));
    // Opened again, it is even.
    load(first);
    EXPECT_FALSE(first.ChangedOnDisk(file));
    EXPECT_EQ(first.ProjektDaten.Remarks, "zweite");
    // A file that is gone is no conflict: saving makes it anew.
    fs::remove(file);
    EXPECT_FALSE(first.ChangedOnDisk(file));
  }
}

// Streaming, packing and writing a large project take longer than the window may stand still: a
// compressed save writes its file on a thread of its own while the window's events go on (the
// process-events hook), also once the new file is complete and the old one still in place.
TEST_F(ProjektTest, ACompressedSaveWritesItsFileWhileTheWindowsEventsGoOn) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 4, 2);
  const std::string file = File("beiseite.zcf");
  ASSERT_TRUE(p.SaveProjectFile(file, false));  // the old content, plain
  std::mutex lock;
  std::condition_variable changed;
  bool atStep = false, eventSeen = false, oldFileThen = false;
  std::thread::id writer;
  p.OnSaveStep = [&](int step) {
    if (step != 1) return;
    std::unique_lock<std::mutex> guard(lock);
    writer = std::this_thread::get_id();
    atStep = true;
    oldFileThen = TZYNProjekt::IsProjectFile(file, false);
    changed.wait_for(guard, std::chrono::seconds(20), [&] { return eventSeen; });
  };
  SetProcessEventsHook([&] {
    const std::lock_guard<std::mutex> guard(lock);
    if (atStep) eventSeen = true;
    changed.notify_all();
  });
  const bool saved = p.SaveZippedProjectFile(file);
  SetProcessEventsHook({});
  p.OnSaveStep = nullptr;
  ASSERT_TRUE(saved);
  EXPECT_TRUE(eventSeen) << "no event of the window while the file was written";
  EXPECT_NE(writer, std::this_thread::get_id());
  EXPECT_TRUE(oldFileThen);
  EXPECT_EQ(ReadFileBytes(file), p.ZippedBytes());
}

TEST_F(ProjektTest, InterruptedSaveLeavesOldOrNewFileComplete) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 2, 1);
  ASSERT_TRUE(p.SaveProjectFile(File("k.zpf"), false));
  const std::vector<uint8_t> oldBytes = ReadFileBytes(File("k.zpf"));
  p.ProjektDaten.ProjektName = "Neu";
  const std::vector<uint8_t> newBytes = p.StreamBytes();
  for (int step = 1; step <= 3; ++step) {
    WriteFileAtomic(File("k.zpf"), oldBytes.data(), oldBytes.size());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      p.OnSaveStep = [step](int reached) {
        if (reached == step) ::kill(::getpid(), SIGKILL);
      };
      p.SaveProjectFile(File("k.zpf"), false);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << step;
    const std::vector<uint8_t> now = ReadFileBytes(File("k.zpf"));
    EXPECT_TRUE(now == oldBytes || now == newBytes) << step;
    EXPECT_EQ(now == newBytes, step == 3) << step;
  }
}

// The names in the folder other than the given ones.
std::vector<std::string> OtherFiles(const fs::path& dir, std::initializer_list<std::string> keep) {
  std::vector<std::string> others;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (std::find(keep.begin(), keep.end(), name) == keep.end()) others.push_back(name);
  }
  return others;
}

TEST_F(ProjektTest, SaveKeepsALinkTheModeAndTheFolderClean) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 1, 1);
  // Through a symbolic link: the file it names gets the project, the link stays a link.
  fs::create_directories(dir / "ablage");
  ASSERT_TRUE(p.SaveProjectFile((dir / "ablage" / "echt.zpf").string(), false));
  fs::create_symlink(dir / "ablage" / "echt.zpf", dir / "link.zpf");
  p.ProjektDaten.ProjektName = "Geaendert";
  ASSERT_TRUE(p.SaveProjectFile(File("link.zpf"), false));
  EXPECT_TRUE(fs::is_symlink(dir / "link.zpf"));
  EXPECT_EQ(ReadFileBytes((dir / "ablage" / "echt.zpf").string()), p.StreamBytes());
  p.SaveZippedProjectFile(File("link.zpf"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.zpf"));

  // A file readable by its owner only stays so, in both forms.
  for (const char* name : {"privat.zpf", "privat.zcf"}) {
    ASSERT_TRUE(p.SaveProjectFile(File(name), false));
    fs::permissions(File(name), fs::perms::owner_read | fs::perms::owner_write);
    if (std::string(name).ends_with(".zcf"))
      p.SaveZippedProjectFile(File(name));
    else
      ASSERT_TRUE(p.SaveProjectFile(File(name), false));
    EXPECT_EQ(fs::status(File(name)).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << name;
  }
  EXPECT_EQ(OtherFiles(dir, {"ablage", "link.zpf", "privat.zpf", "privat.zcf", "xdg"}), std::vector<std::string>{});

  // A save that fails names the project, not a temporary file.
  try {
    p.SaveProjectFile(File("fehlt/p.zpf"), false);
    FAIL() << "saved into a missing folder";
  } catch (const EWriteError& e) {
    EXPECT_NE(std::string(e.what()).find("fehlt/p.zpf\""), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find(".tmp"), std::string::npos) << e.what();
  }
}

TEST_F(ProjektTest, TheTrashKeepsABoundedNumberOfCopies) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 1, 1);
  for (int i = 0; i < kTrashCopiesPerFile + 3; ++i) {
    p.ProjektDaten.ProjektName = "Fassung " + std::to_string(i);  // each save a new version
    ASSERT_TRUE(p.SaveProjectFile(File("t.zpf"), false));
  }
  int copies = 0;
  for (const auto& e : fs::directory_iterator(dir / "xdg" / "Trash" / "info"))
    copies += e.path().extension() == ".trashinfo";
  EXPECT_EQ(copies, kTrashCopiesPerFile);
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "xdg" / "Trash" / "files")) ++files;
  EXPECT_EQ(files, kTrashCopiesPerFile);
}

// Rounds of a change saved and the same version saved again: the trash keeps the ten versions
// before the current one, none of them the file itself, in both forms; a file of the same length
// with other bytes is another version.
TEST_F(ProjektTest, TheTrashKeepsTheTenVersionsBeforeTheCurrentOne) {
  const fs::path trash = dir / "xdg" / "Trash";
  auto kept = [&] {
    std::vector<std::vector<uint8_t>> files;
    for (const auto& e : fs::directory_iterator(trash / "files")) files.push_back(ReadFileBytes(e.path().string()));
    std::sort(files.begin(), files.end());
    return files;
  };
  for (const bool zipped : {false, true}) {
    SCOPED_TRACE(zipped);
    fs::remove_all(trash);
    TZYNProjekt p;
    test::FillProject(p, basis, names, 1, 1);
    const std::string file = File(zipped ? "r.zcf" : "r.zpf");
    auto save = [&] { ASSERT_TRUE(zipped ? p.SaveZippedProjectFile(file) : p.SaveProjectFile(file, false)); };
    std::vector<std::vector<uint8_t>> versions;
    for (int round = 0; round < 12; ++round) {
      p.ProjektDaten.ProjektName = "Fassung " + std::to_string(10 + round);  // the same length each time
      save();
      save();  // unchanged
      versions.push_back(ReadFileBytes(file));
    }
    if (!zipped) ASSERT_EQ(versions[10].size(), versions[11].size());  // told apart by their bytes
    std::vector<std::vector<uint8_t>> expected(versions.begin() + 1, versions.end() - 1);
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(kept() == expected) << "the trash does not hold the ten versions before the current one";
  }
}

// A save of either form puts the previous file into the trash, as the same data (a second name of
// it on the same file system), unless the save writes the bytes the file holds already or the
// newest copy there holds them: saves without a change add no copy, and a save cut short after its
// copy adds one in all. A trash that cannot take it does not stop the save, asks nothing and is
// told of after the save.
TEST_F(ProjektTest, ASaveOfEitherFormTrashesThePreviousFile) {
  const fs::path trash = dir / "xdg" / "Trash";
  auto copies = [&] {
    int n = 0;
    std::error_code ec;
    for (fs::directory_iterator it(trash / "files", ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
  };
  for (const bool zipped : {false, true}) {
    SCOPED_TRACE(zipped);
    fs::remove_all(trash);
    TZYNProjekt p;
    test::FillProject(p, basis, names, 1, 1);
    const std::string file = File(zipped ? "u.zcf" : "u.zpf");
    auto save = [&] { return zipped ? p.SaveZippedProjectFile(file) : p.SaveProjectFile(file, false); };
    int asked = 0;
    p.OnQuestion = [&](const std::string&) { return ++asked, 7; };
    std::vector<std::string> notKept, trashed;
    p.OnOldVersionNotKept = [&](const std::string& name) { notKept.push_back(name); };
    p.OnOldVersionTrashed = [&](const std::string& name) { trashed.push_back(name); };
    ASSERT_TRUE(save());
    const std::vector<uint8_t> first = ReadFileBytes(file);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(save());  // unchanged: the file holds that version
    EXPECT_EQ(ReadFileBytes(file), first);
    EXPECT_EQ(copies(), 0);
    EXPECT_TRUE(trashed.empty());
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    // A changed save puts the version before it into the trash.
    p.ProjektDaten.ProjektName = "Gekürzt";
    ASSERT_TRUE(save());
    EXPECT_EQ(copies(), 1);
    EXPECT_EQ(trashed, std::vector<std::string>{file});
    const fs::path kept = trash / "files" / fs::path(file).filename();
    EXPECT_EQ(ReadFileBytes(kept.string()), first);
    struct stat inTrash {};
    ASSERT_EQ(::stat(kept.c_str(), &inTrash), 0);
    EXPECT_EQ(inTrash.st_ino, before.st_ino) << "the old file itself went to the trash";
    // The next change is cut short after its copy to the trash (the file stays as it was): that
    // copy is the one the save after it would make, which adds none.
    const std::vector<uint8_t> shortened = ReadFileBytes(file);
    p.ProjektDaten.ProjektName = "Abgebrochen";
    p.OnSaveStep = [](int step) {
      if (step == 2) throw EWriteError("abgebrochen");
    };
    EXPECT_THROW(save(), EWriteError);
    p.OnSaveStep = nullptr;
    EXPECT_EQ(ReadFileBytes(file), shortened);
    EXPECT_EQ(copies(), 2);
    ASSERT_TRUE(save());
    EXPECT_EQ(copies(), 2);
    EXPECT_TRUE(notKept.empty());

    // The trash cannot be written (a file where its folder of files belongs): saved all the same.
    fs::remove_all(trash);
    fs::create_directories(trash);
    WriteFileAtomic((trash / "files").string(), std::string("kein Ordner"));
    p.ProjektDaten.ProjektName = "Zweite Fassung";
    ASSERT_TRUE(save());
    EXPECT_EQ(ReadFileBytes(file), zipped ? p.ZippedBytes() : p.StreamBytes());
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().extension(), ".tmp") << e.path();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(notKept, std::vector<std::string>{file});
    fs::remove(trash / "files");
  }

  // A project saved through a symbolic link: the trash keeps the old data, not the link.
  fs::remove_all(trash);
  TZYNProjekt p;
  test::FillProject(p, basis, names, 1, 1);
  ASSERT_TRUE(p.SaveProjectFile(File("ziel.zpf"), false));
  fs::create_symlink(File("ziel.zpf"), File("verweis.zpf"));
  const std::vector<uint8_t> before = ReadFileBytes(File("ziel.zpf"));
  p.ProjektDaten.ProjektName = "Neu";
  ASSERT_TRUE(p.SaveProjectFile(File("verweis.zpf"), false));
  EXPECT_TRUE(fs::is_symlink(File("verweis.zpf")));
  const fs::path kept = trash / "files" / "verweis.zpf";
  EXPECT_FALSE(fs::is_symlink(kept));
  EXPECT_EQ(ReadFileBytes(kept.string()), before);
}

// Saves killed at random moments: the project file is always whole (the old or the new one), and
// what the killed saves left beside it is gone after the next open.
TEST_F(ProjektTest, KilledSavesLeaveOneWholeProjectAndNoCopyAfterTheNextOpen) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 4, 2);
  ASSERT_TRUE(p.SaveProjectFile(File("k.zpf"), false));
  const std::vector<uint8_t> oldBytes = ReadFileBytes(File("k.zpf"));
  p.ProjektDaten.ProjektName = "Neu";
  const std::vector<uint8_t> newBytes = p.StreamBytes();
  // Earlier builds left a copy ".~zyn" beside the project; it goes too.
  WriteFileAtomic(File("k.zpf.~zyn"), newBytes.data(), newBytes.size());
  std::srand(7);
  int interrupted = 0;
  for (int run = 0; run < 40; ++run) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        p.SaveProjectFile(File("k.zpf"), false);
        p.SaveZippedProjectFile(File("k.zpf"));
        p.SaveProjectFile(File("k.zpf"), false);
      }
    }
    ::usleep(static_cast<useconds_t>(200 + std::rand() % 20000));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::vector<uint8_t> now = ReadFileBytes(File("k.zpf"));
    if (now != oldBytes && now != newBytes) {
      // Killed between the packed save and the next plain one: the packed project is whole.
      TZYNProjekt q;
      q.BasisDaten = &basis;
      ASSERT_NO_THROW(q.LoadZippedProjectFile(File("k.zpf"))) << run;
      EXPECT_EQ(q.StreamBytes(), newBytes) << run;
    }
    interrupted += OtherFiles(dir, {"k.zpf", "xdg"}).empty() ? 0 : 1;
  }
  EXPECT_GT(interrupted, 0) << "no save was ever caught midway";
  TZYNProjekt q;
  q.BasisDaten = &basis;
  if (TZYNProjekt::IsProjectFile(File("k.zpf"), false))
    q.LoadProjectFile(File("k.zpf"));
  else
    q.LoadZippedProjectFile(File("k.zpf"));
  EXPECT_EQ(OtherFiles(dir, {"k.zpf", "xdg"}), std::vector<std::string>{});
}

// A damaged module record in the second control module: the load names the control module and
// the list; the parts read before it can be kept as a new project and saved under a new name.
TEST_F(ProjektTest, ADamagedModuleRecordLeavesTheReadPartsToRescue) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 2, 1);
  ASSERT_TRUE(p.SaveProjectFile(File("d.zpf"), false));
  std::vector<uint8_t> bytes = ReadFileBytes(File("d.zpf"));
  const TSteuermodul* second = p.Steuermodule.GetSteuermodul(1);
  const std::string stmName = second->InternalName();
  const std::string modName = second->Module.GetModul(0)->InternalName();
  auto stmAt = std::search(bytes.begin(), bytes.end(), stmName.begin(), stmName.end());
  ASSERT_NE(stmAt, bytes.end());
  auto modAt = std::search(stmAt, bytes.end(), modName.begin(), modName.end());
  ASSERT_NE(modAt, bytes.end());
  ASSERT_EQ(modAt[-2], 6);  // the short string of the module's name
  modAt[-2] = 11;           // a set where the name belongs
  WriteFileAtomic(File("d.zpf"), bytes.data(), bytes.size());

  TZYNProjekt q;
  try {
    q.LoadProjectFile(File("d.zpf"));
    FAIL() << "a damaged module record was read";
  } catch (const EProjectPartlyRead& e) {
    EXPECT_NE(std::string(e.what()).find("STM.01, Module"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(q.Damaged());
  EXPECT_THROW(q.StreamBytes(), EWriteError);  // nothing half-read is written unasked
  ASSERT_GE(q.Steuermodule.Count(), 1);
  EXPECT_EQ(q.Steuermodule.GetSteuermodul(0)->Module.Count(), p.Steuermodule.GetSteuermodul(0)->Module.Count());

  q.KeepReadParts(File("d.zpf"));
  EXPECT_TRUE(q.FileName.empty());
  EXPECT_TRUE(q.Modified);
  EXPECT_EQ(q.PartlyReadFrom(), File("d.zpf"));
  std::vector<std::string> questions;
  int answer = 7;
  q.OnQuestion = [&](const std::string& text) {
    questions.push_back(text);
    return answer;
  };
  ASSERT_TRUE(q.SaveProjectFile(File("gerettet.zpf"), false));
  EXPECT_TRUE(questions.empty()) << "another name is saved without a question";
  TZYNProjekt r;
  r.LoadProjectFile(File("gerettet.zpf"));
  EXPECT_EQ(r.Steuermodule.GetSteuermodul(0)->Module.Count(), p.Steuermodule.GetSteuermodul(0)->Module.Count());
  EXPECT_EQ(ReadFileBytes(File("d.zpf")), bytes);  // the damaged file is untouched

  // Onto the damaged file itself, in either form and by another spelling of its name, only after
  // the question says Yes; the mark stays.
  EXPECT_FALSE(q.SaveProjectFile(File("d.zpf"), true));
  EXPECT_FALSE(q.SaveZippedProjectFile(File("./d.zpf")));
  EXPECT_EQ(ReadFileBytes(File("d.zpf")), bytes);
  ASSERT_EQ(questions.size(), 2u) << "the damaged file's question replaces the question for an existing file";
  EXPECT_NE(questions[0].find(Ansi("nur teilweise gelesen")), std::string::npos) << questions[0];
  EXPECT_NE(questions[0].find(Utf8ToAnsi(File("d.zpf"))), std::string::npos) << questions[0];
  answer = 6;
  ASSERT_TRUE(q.SaveProjectFile(File("d.zpf"), false));
  ASSERT_TRUE(q.SaveProjectFile(File("d.zpf"), false));
  EXPECT_EQ(questions.size(), 3u);
  EXPECT_EQ(q.PartlyReadFrom(), File("d.zpf"));
  TZYNProjekt replaced;
  replaced.LoadProjectFile(File("d.zpf"));
  EXPECT_EQ(replaced.Steuermodule.Count(), q.Steuermodule.Count());
}

// A project cut in its own data cannot be rescued; the message names the cause.
TEST_F(ProjektTest, AProjectCutInItsOwnDataNamesTheCause) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 1, 1);
  ASSERT_TRUE(p.SaveProjectFile(File("ganz.zpf"), false));
  const std::vector<uint8_t> whole = ReadFileBytes(File("ganz.zpf"));
  const std::vector<uint8_t> head(whole.begin(), whole.begin() + 60);
  WriteFileAtomic(File("kurz.zpf"), head.data(), head.size());
  TZYNProjekt q;
  try {
    q.LoadProjectFile(File("kurz.zpf"));
    FAIL() << "a cut file was read";
  } catch (const EProjectPartlyRead& e) {
    FAIL() << "offered for rescue: " << e.what();
  } catch (const EReadError& e) {
    const std::string text = e.what();
    EXPECT_TRUE(text.ends_with(
        Ansi(": Stream-Lesefehler (die Datei endet, bevor das Projekt vollständig gelesen ist)")))
        << text;
    EXPECT_TRUE(text.starts_with("Projekt")) << text;  // the part of the project is named
  }
  EXPECT_TRUE(q.Damaged());

  // Damage in the customer data, cut there or with a value of no known type: the part is named.
  p.KundenDaten.FirmenName = "KUNDE-XYZ";
  ASSERT_TRUE(p.SaveProjectFile(File("kunde.zpf"), false));
  const std::vector<uint8_t> bytes = ReadFileBytes(File("kunde.zpf"));
  const std::string text(bytes.begin(), bytes.end());
  const size_t at = text.find("KUNDE-XYZ");
  ASSERT_NE(at, std::string::npos);
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(at) + 3);
  std::vector<uint8_t> spoilt = bytes;
  spoilt[at - 2] = 0xEE;  // the value type before the string's length byte
  for (const auto& damaged : {cut, spoilt}) {
    WriteFileAtomic(File("kaputt.zpf"), damaged.data(), damaged.size());
    TZYNProjekt r;
    try {
      r.LoadProjectFile(File("kaputt.zpf"));
      ADD_FAILURE() << "a damaged file was read";
    } catch (const EProjectPartlyRead& e) {
      ADD_FAILURE() << "offered for rescue: " << e.what();
    } catch (const EReadError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with("Kundendaten: ")) << e.what();
    }
  }
}

// A visualisation page with a few controls and properties of several kinds.
TComponentRecord RescuePage(const std::string& name) {
  TComponentRecord page;
  page.ClassName = TVisuPage::kClassName;
  page.Name = name;
  page.SetProperty("DisplayName", TFilerValue::String(Ansi("Übersicht ") + name));
  page.SetProperty("Bitmap.Data", TFilerValue::Binary(std::vector<uint8_t>(40, 0x42)));
  for (int i = 0; i < 4; ++i) {
    TComponentRecord led;
    led.ClassName = "TVisuRoundLED";
    led.Name = "LED" + std::to_string(i + 1);
    led.SetProperty("Left", TFilerValue::Integer(10 + 40 * i));
    led.SetProperty("VisuData.Steuermodul", TFilerValue::Integer(0));
    led.SetProperty("VisuData.Modul", TFilerValue::Integer(69));
    led.SetProperty("Design.OnColor", TFilerValue::Ident("clRed"));
    led.SetProperty("Design.Font.Style", TFilerValue::Set({"fsBold"}));
    led.SetProperty("Hint", TFilerValue::String(Ansi("Leuchte im Flur ") + std::to_string(i)));
    page.Children.push_back(led);
  }
  return page;
}

// A project cut anywhere in its visualisation pages: the readable parts, taken as a new project,
// save in both forms under a new name and read back whole, with every page before the cut and
// what was read of the page the cut falls in.
TEST_F(ProjektTest, AProjectCutInItsPagesIsRescuedAndSavesInBothForms) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 1, 1);
  ASSERT_TRUE(p.SaveProjectFile(File("ohne.zpf"), false));
  const size_t pagesAt = ReadFileBytes(File("ohne.zpf")).size() - 1;  // before the list's end
  for (const char* name : {"Seite1", "Seite2", "Seite3"})
    p.VisuProject().AddPage(std::make_unique<TVisuPage>(RescuePage(name)));
  ASSERT_TRUE(p.SaveProjectFile(File("voll.zpf"), false));
  const std::vector<uint8_t> whole = ReadFileBytes(File("voll.zpf"));
  ASSERT_GT(whole.size(), pagesAt + 600);

  int rescued = 0;
  for (size_t cut = pagesAt; cut < whole.size(); cut += 50) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    const std::vector<uint8_t> head(whole.begin(), whole.begin() + static_cast<long>(cut));
    WriteFileAtomic(File("kaputt.zpf"), head.data(), head.size());
    TZYNProjekt q;
    q.BasisDaten = &basis;
    try {
      q.LoadProjectFile(File("kaputt.zpf"));
      FAIL() << "a cut file was read whole";
    } catch (const EProjectPartlyRead& e) {
      // The cause is named, not a bare stream error.
      EXPECT_NE(std::string(e.what()).find(Ansi("die Datei endet")), std::string::npos) << e.what();
    }
    q.KeepReadParts();
    const int pages = q.VisuProject().PageCount();
    ASSERT_LE(pages, 3);
    for (int i = 0; i + 1 < pages; ++i)
      EXPECT_EQ(q.VisuProject().GetPage(i)->Record(), p.VisuProject().GetPage(i)->Record());
    if (pages > 0) {
      // The page the cut falls in keeps its name and the controls read before the cut.
      const TComponentRecord& part = q.VisuProject().GetPage(pages - 1)->Record();
      const TComponentRecord& full = p.VisuProject().GetPage(pages - 1)->Record();
      EXPECT_EQ(part.Name, full.Name);
      ASSERT_LE(part.Children.size(), full.Children.size());
      for (size_t c = 0; c + 1 < part.Children.size(); ++c) EXPECT_EQ(part.Children[c], full.Children[c]);
    }

    ASSERT_NO_THROW(q.SaveProjectFile(File("gerettet.zpf"), false));
    ASSERT_NO_THROW(q.SaveZippedProjectFile(File("gerettet.zcf")));
    TZYNProjekt plain;
    ASSERT_NO_THROW(plain.LoadProjectFile(File("gerettet.zpf")));
    TZYNProjekt zipped;
    ASSERT_NO_THROW(zipped.LoadZippedProjectFile(File("gerettet.zcf")));
    EXPECT_EQ(plain.StreamBytes(), q.StreamBytes());
    EXPECT_EQ(zipped.StreamBytes(), q.StreamBytes());
    EXPECT_EQ(plain.VisuProject().PageCount(), pages);
    EXPECT_EQ(plain.Steuermodule.GetSteuermodul(0)->Module.Count(), p.Steuermodule.GetSteuermodul(0)->Module.Count());
    EXPECT_EQ(ReadFileBytes(File("kaputt.zpf")), head);  // the damaged file is untouched
    rescued += pages;
  }
  EXPECT_GT(rescued, 0);  // some cuts fell after a whole page
}

// A compressed project cut short is inflated as far as it goes and offered like a plain one: its
// readable parts save under a new name and read back whole.
TEST_F(ProjektTest, ACompressedProjectCutShortIsRescuedLikeAPlainOne) {
  // A small project, as the compressed file of a new installation is.
  TZYNProjekt p;
  auto stm = std::make_unique<TSteuermodul>();
  stm->SetInternalName("S0");
  stm->SetDisplayName("Steuermodul 0");
  p.Steuermodule.Add(std::move(stm));
  p.VisuProject().UserData.AddDefaultUser();
  for (const char* name : {"Seite1", "Seite2", "Seite3"})
    p.VisuProject().AddPage(std::make_unique<TVisuPage>(RescuePage(name)));
  p.SaveZippedProjectFile(File("voll.zcf"));
  const std::vector<uint8_t> whole = ReadFileBytes(File("voll.zcf"));
  int rescued = 0;
  int pages = 0;
  for (const int percent : {30, 50, 70, 80, 90, 95, 99}) {
    const size_t cut = whole.size() * static_cast<size_t>(percent) / 100;
    SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(whole.size()));
    const std::vector<uint8_t> head(whole.begin(), whole.begin() + static_cast<long>(cut));
    WriteFileAtomic(File("kaputt.zcf"), head.data(), head.size());
    EXPECT_TRUE(TZYNProjekt::IsProjectFile(File("kaputt.zcf"), true));
    TZYNProjekt q;
    q.BasisDaten = &basis;
    try {
      q.LoadZippedProjectFile(File("kaputt.zcf"));
      ADD_FAILURE() << "a cut file was read whole";
    } catch (const EProjectPartlyRead& e) {
      EXPECT_NE(std::string(e.what()).find(Ansi("unvollständig")), std::string::npos) << e.what();
    } catch (const EReadError& e) {
      // Cut within the project's own data: nothing to rescue, but the cut is named.
      EXPECT_NE(std::string(e.what()).find(Ansi("unvollständig")), std::string::npos) << e.what();
      continue;
    }
    q.KeepReadParts();
    ASSERT_NO_THROW(q.SaveZippedProjectFile(File("gerettet.zcf")));
    TZYNProjekt back;
    ASSERT_NO_THROW(back.LoadZippedProjectFile(File("gerettet.zcf")));
    // What was read comes back; a project that never reached its visualisation gains its default
    // user when read, as a new project does.
    ASSERT_EQ(back.Steuermodule.Count(), q.Steuermodule.Count());
    for (int i = 0; i < q.Steuermodule.Count(); ++i) {
      TSteuermodul* a = back.Steuermodule.GetSteuermodul(i);
      TSteuermodul* b = q.Steuermodule.GetSteuermodul(i);
      EXPECT_EQ(a->Module.Count(), b->Module.Count());
      EXPECT_EQ(a->Merker.Count(), b->Merker.Count());
      EXPECT_EQ(a->Texte.Count(), b->Texte.Count());
    }
    EXPECT_EQ(back.VisuProject().PageCount(), q.VisuProject().PageCount());
    ++rescued;
    pages += q.VisuProject().PageCount();
  }
  EXPECT_GE(rescued, 6);
  // The pages at the stream's end come from the last bytes unpacked before the cut.
  EXPECT_GT(pages, 0);
}

// A compressed project whose last bytes (its check value) are cut or spoilt holds the whole
// project: it is offered as a damaged file like one cut earlier, and what it offers is all of it.
TEST_F(ProjektTest, ACompressedProjectDamagedInItsLastBytesIsOfferedWhole) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 2, 1);
  test::AddDisplayAndPage(p);
  ASSERT_TRUE(p.SaveZippedProjectFile(File("voll.zcf")));
  const std::vector<uint8_t> whole = ReadFileBytes(File("voll.zcf"));
  std::vector<uint8_t> spoilt = whole;
  spoilt.back() ^= 0x5A;
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* cause;
  } cases[] = {
      {"the last byte missing", {whole.begin(), whole.end() - 1}, "unvollständig"},
      {"the last two bytes missing", {whole.begin(), whole.end() - 2}, "unvollständig"},
      {"the check value missing", {whole.begin(), whole.end() - 4}, "unvollständig"},
      {"the last byte spoilt", spoilt, "beschädigt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileAtomic(File("kaputt.zcf"), c.bytes.data(), c.bytes.size());
    EXPECT_TRUE(TZYNProjekt::IsProjectFile(File("kaputt.zcf"), true));
    TZYNProjekt q;
    q.BasisDaten = &basis;
    try {
      q.LoadZippedProjectFile(File("kaputt.zcf"));
      ADD_FAILURE() << "a damaged file was read without a word";
    } catch (const EProjectPartlyRead& e) {
      EXPECT_NE(std::string(e.what()).find(Ansi(c.cause)), std::string::npos) << e.what();
    } catch (const EReadError& e) {
      ADD_FAILURE() << "refused whole: " << e.what();
      continue;
    }
    q.KeepReadParts(File("kaputt.zcf"));
    EXPECT_EQ(q.StreamBytes(), p.StreamBytes());
    ASSERT_TRUE(q.SaveZippedProjectFile(File("gerettet.zcf")));
    TZYNProjekt back;
    ASSERT_NO_THROW(back.LoadZippedProjectFile(File("gerettet.zcf")));
    EXPECT_EQ(back.StreamBytes(), p.StreamBytes());
    EXPECT_EQ(ReadFileBytes(File("kaputt.zcf")), c.bytes);  // the damaged file is untouched
  }
}

TEST_F(ProjektTest, ADisplayKeyWithADamagedValueLeavesTheRestOfTheProjectRead) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 1, 1);
  test::AddDisplayAndPage(p);
  test::AddDisplayJumpKey(p);
  ASSERT_TRUE(p.SaveProjectFile(File("k.zpf"), false));
  std::vector<uint8_t> bytes = ReadFileBytes(File("k.zpf"));
  // The jump key's function: kind 1, jump parameter 4, target "ZIEL". The parameter becomes an
  // empty text of the same length.
  const std::vector<uint8_t> function = {0x02, 0x01, 0x02, 0x04, 0x06, 4, 'Z', 'I', 'E', 'L'};
  auto at = std::search(bytes.begin(), bytes.end(), function.begin(), function.end());
  ASSERT_NE(at, bytes.end());
  at[2] = 0x06;
  at[3] = 0x00;
  WriteFileAtomic(File("k.zpf"), bytes.data(), bytes.size());

  TZYNProjekt q;
  ASSERT_NO_THROW(q.LoadProjectFile(File("k.zpf")));
  EXPECT_FALSE(q.Damaged());
  EXPECT_EQ(test::DisplayCount(q), 1);
  EXPECT_EQ(test::DisplayScreens(q), 2u);
  EXPECT_EQ(test::DisplaySkipped(q), 1u);
  EXPECT_EQ(q.VisuProject().PageCount(), 1);
  EXPECT_NE(test::DisplayWarning(q).find("Taste F3: Funktion"), std::string::npos) << test::DisplayWarning(q);
}

TEST_F(ProjektTest, LookupsAndModuleTable) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 2, 1);
  TSteuermodul* stm1 = p.Steuermodule.GetSteuermodul(1);
  TModul* m = stm1->Module.GetModul(2);
  TSteuermodul* found = nullptr;
  EXPECT_EQ(p.FindModul(m->InternalName(), &found), m);
  EXPECT_EQ(found, stm1);
  TModul* holder = nullptr;
  TAusgang* out = nullptr;
  for (int i = 0; i < stm1->Module.Count() && !out; ++i)
    if (stm1->Module.GetModul(i)->Ausgaenge().Count() > 0) out = stm1->Module.GetModul(i)->Ausgaenge().GetItem(0);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(p.FindAusgang(out->InternalName(), &found, &holder), out);
  EXPECT_EQ(found, stm1);
  EXPECT_EQ(p.FindMerkerByAddress(1, 3), stm1->Merker.FindByAddress(3));
  EXPECT_EQ(p.FindMerkerByAddress(7, 3), nullptr);
  EXPECT_EQ(p.FindText(1, 0), stm1->Texte.GetAnzeigetext(0));
  EXPECT_EQ(p.FindUhrByDisplayName("Uhr 2", &found), p.Steuermodule.GetSteuermodul(0)->Uhren.GetUhr(2));
  EXPECT_EQ(p.Steuermodule.FindByAddress(4), nullptr);
  EXPECT_EQ(stm1->GetAddressText(), "STM.01");

  // Module table: base class 2 at address 5 and base class 0 at address 31 give 2, 69, 31.
  TSteuermodul t;
  for (auto [cls, addr] : {std::pair{2, 5}, std::pair{0, 31}}) {
    auto mod = std::make_unique<TModul>();
    mod->InitFromClass(*basis.Katalog.GetClass(0), names);
    mod->BasisKlasse = cls;
    mod->SetAdresse(addr);
    t.Module.Add(std::move(mod));
  }
  std::string message;
  ASSERT_TRUE(t.BuildModuleTable(message));
  EXPECT_EQ(t.ModuleTable[0], 2);
  EXPECT_EQ(t.ModuleTable[1], 69);
  EXPECT_EQ(t.ModuleTable[2], 31);

  // More modules than the table holds are refused with a message.
  TSteuermodul big;
  for (int cls = 0; cls < 3; ++cls)
    for (int a = 0; a < 22; ++a) {
      auto mod = std::make_unique<TModul>();
      mod->InitFromClass(*basis.Katalog.GetClass(0), names);
      mod->BasisKlasse = cls;
      mod->SetAdresse(a);
      big.Module.Add(std::move(mod));
    }
  EXPECT_FALSE(big.BuildModuleTable(message));
  EXPECT_NE(message.find("64"), std::string::npos);
  EXPECT_EQ(big.ModuleTable[0], 0);
}

TEST_F(ProjektTest, DeletionsAndAddressChangesReachEveryControlModule) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 2, 1);
  TSteuermodul* stm0 = p.Steuermodule.GetSteuermodul(0);
  // A link in control module 1 whose target is a flag of control module 0.
  TSteuermodul* stm1 = p.Steuermodule.GetSteuermodul(1);
  TModul* inputs = stm1->Module.GetModul(0);
  ASSERT_GT(inputs->Eingaenge().Count(), 0);
  auto link = std::make_unique<TVerbindung>();
  link->Target().SetObjType(kObjMerker);
  link->Target().SetStmNummer(0);
  link->Target().SetKanalNummer(4);
  inputs->Eingaenge().GetItem(0)->Verbindungen().Add(std::move(link));
  TLinkReport report;
  EXPECT_EQ(p.FindLinks(report, kObjMerker, 0, 0, 4), 1);

  p.ObjectAddressChanged(0, kObjMerker, nullptr, 4, 9);
  report.clear();
  EXPECT_EQ(p.FindLinks(report, kObjMerker, 0, 0, 9), 1);

  TMerker* merker = stm0->Merker.FindByAddress(4);
  ASSERT_NE(merker, nullptr);
  stm0->Merker.ChangeAddress(merker, 9);
  p.MerkerDeleted(0, *merker);
  report.clear();
  EXPECT_EQ(p.FindLinks(report, kObjMerker, 0, 0, 9), 0);

  // A deleted module takes the links that target it, in every control module.
  TModul* target = nullptr;
  for (int i = 0; i < stm1->Module.Count() && !target; ++i)
    if (stm1->Module.GetModul(i)->Ausgaenge().Count() > 0) target = stm1->Module.GetModul(i);
  report.clear();
  ASSERT_GT(p.FindLinks(report, target->BasisKlasse, 1, target->Adresse(), 0), 0);
  p.ModulDeleted(1, *target);
  report.clear();
  EXPECT_EQ(p.FindLinks(report, target->BasisKlasse, 1, target->Adresse(), 0), 0);
}

class CountingObserver : public TCustomObserver {};

TEST_F(ProjektTest, ObserversAttachAndDetach) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 2, 1);
  CountingObserver o;
  p.AttachMerkerObserver(&o);
  TMerker* merker = p.Steuermodule.GetSteuermodul(1)->Merker.GetMerker(0);
  EXPECT_EQ(merker->Observers().Count(), 1);
  p.DetachMerkerObserver(&o);
  EXPECT_EQ(merker->Observers().Count(), 0);
  p.AttachModulObserver(&o);
  EXPECT_EQ(p.Steuermodule.GetSteuermodul(0)->Module.GetModul(0)->Observers().Count(), 1);
  p.DetachModulObserver(&o);
  EXPECT_EQ(p.Steuermodule.GetSteuermodul(0)->Module.GetModul(0)->Observers().Count(), 0);
}

TEST_F(ProjektTest, MergeOfSwappedAndMissingControlModules) {
  TZYNProjekt p;
  test::FillProject(p, basis, names, 3, 1);
  TSteuermodulListe copy;
  copy.CopyFrom(p.Steuermodule);
  // Swap the first two in the copy and drop the third.
  TSteuermodul* a = p.Steuermodule.GetSteuermodul(0);
  TSteuermodul* b = p.Steuermodule.GetSteuermodul(1);
  copy.MoveByName(copy.GetSteuermodul(1)->InternalName(), copy.GetSteuermodul(0)->InternalName());
  copy.Remove(copy.GetSteuermodul(2));
  p.Steuermodule.MergeFrom(copy, nullptr);
  ASSERT_EQ(p.Steuermodule.Count(), 2);
  EXPECT_EQ(p.Steuermodule.GetSteuermodul(0), b);
  EXPECT_EQ(p.Steuermodule.GetSteuermodul(1), a);
  EXPECT_EQ(p.Steuermodule.Adressen.FirstFree(), 2);
}

}  // namespace
}  // namespace zyn
