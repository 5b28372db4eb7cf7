// "Projekt erstellen" from the main window: the program file of a small project, and a project
// that does not compile.

#include "MainWindowFixture.h"
#include "compiler/Bindata.h"
#include "compiler/CompileDriver.h"
#include "model/base/Streams.h"
#include "platform/MessageDlg.h"
#include "project/Global.h"
#include "tests/support/ProgramImage.h"
#include "widgets/bars/BarItem.h"

#include <QApplication>

#include <filesystem>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

TEST_F(MainWindowTest, CompileOnlyWritesTheProgramFileOfTheProject) {
  const std::string file = SaveSmallProject("erstellen.zpf");
  const std::string prg = TCompileDriver::ProgramFileName(file);
  fs::remove(prg);
  TMainForm form(file);
  form.show();
  ASSERT_NE(GProjekt, nullptr);
  ASSERT_TRUE(form.CompileOnly());
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(form.Locked());
  EXPECT_TRUE(form.Item("Erstellen")->GetEnabled());
  ASSERT_TRUE(fs::exists(prg));
  const std::vector<uint8_t> written = ReadFileBytes(prg);
  EXPECT_EQ(written.size(), 32768u * static_cast<size_t>(GProjekt->Steuermodule.Count()));

  // The same project compiled by the driver alone.
  TZYNProjekt copy;
  copy.LoadProjectFile(file);
  TCompileDriver driver(copy);
  driver.ProgramTitle = GProgramTitle;
  driver.CompileProject(true);
  const std::vector<uint8_t> expected = driver.ProgramBytes();
  ASSERT_EQ(expected.size(), written.size());
  EXPECT_TRUE(std::equal(written.begin(), written.begin() + 64, expected.begin()));
  // The link from the input was compiled and removed again from the open project.
  EXPECT_EQ(GProjekt->Steuermodule.Count(), 1);
  GProjekt->Modified = false;
  EXPECT_TRUE(form.close());
}

// After "Projekt erstellen" every control module holds its program: the image the program file
// holds for it. A build that fails leaves no control module with a program.
TEST_F(MainWindowTest, CompileGivesEveryControlModuleItsProgram) {
  const std::string file = SaveTwoModuleProject("programm.zpf");
  const std::string prg = TCompileDriver::ProgramFileName(file);
  TMainForm form(file);
  form.show();
  ASSERT_NE(GProjekt, nullptr);
  TSteuermodulListe& list = GProjekt->Steuermodule;
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetSteuermodul(0)->Programm, nullptr);
  ASSERT_TRUE(form.CompileOnly());
  EXPECT_EQ(TProgramImage::ReadProgramFile(prg).size(), 2u);  // the file's images are whole
  const std::vector<uint8_t> written = ReadFileBytes(prg);
  ASSERT_EQ(written.size(), 2u * kImageSize);
  for (int i = 0; i < 2; ++i) {
    const TSteuermodul& stm = *list.GetSteuermodul(i);
    ASSERT_NE(stm.Programm, nullptr) << stm.DisplayName();
    EXPECT_EQ(stm.Programm->StmNummer(), stm.Adresse());
    EXPECT_TRUE(std::equal(stm.Programm->Bytes(), stm.Programm->Bytes() + kImageSize,
                           written.begin() + std::ptrdiff_t(i) * std::ptrdiff_t(kImageSize)))
        << stm.DisplayName();
  }
  // Two control modules at one address do not build: neither keeps the program of the last build.
  list.GetSteuermodul(1)->SetAdresse(0);
  EXPECT_FALSE(form.CompileOnly());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].indexOf(QStringLiteral("mehreren Steuermodulen")), -1) << shown[0].toStdString();
  EXPECT_EQ(list.GetSteuermodul(0)->Programm, nullptr);
  EXPECT_EQ(list.GetSteuermodul(1)->Programm, nullptr);
  list.GetSteuermodul(1)->SetAdresse(1);
  GProjekt->Modified = false;
  EXPECT_TRUE(form.close());
}

TEST_F(MainWindowTest, CompileErrorIsShownAndWritesNoProgramFile) {
  const std::string file = SaveSmallProject("fehlerhaft.zpf", {.BadLink = true});
  const std::string prg = TCompileDriver::ProgramFileName(file);
  fs::remove(prg);
  TMainForm form(file);
  form.show();
  ASSERT_NE(GProjekt, nullptr);
  EXPECT_FALSE(form.CompileOnly());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Das Projekt konnte nicht erstellt werden.")))
      << shown[0].toStdString();
  EXPECT_FALSE(fs::exists(prg));
  EXPECT_FALSE(form.Locked());
  EXPECT_TRUE(form.Item("Speichern1")->GetEnabled());
  GProjekt->Modified = false;
  EXPECT_TRUE(form.close());
}

// The error box of a failed build comes once the build is over: the hourglass is gone and the
// window's commands can be used while the box is read.
TEST_F(MainWindowTest, CompileErrorIsShownAfterTheCursorAndTheWindowAreFreed) {
  const std::string file = SaveSmallProject("fehlerbox.zpf", {.BadLink = true});
  TMainForm form(file);
  form.show();
  ASSERT_NE(GProjekt, nullptr);
  struct TSeen {
    bool Locked = true;
    bool Hourglass = true;
    bool SaveEnabled = false;
  };
  std::vector<TSeen> seen;
  SetMessageDlgHook([&](const QString& text, const QString&, unsigned) {
    shown.push_back(text);
    seen.push_back({form.Locked(), QApplication::overrideCursor() != nullptr, form.Item("Speichern1")->GetEnabled()});
    return static_cast<int>(IDOK);
  });
  EXPECT_FALSE(form.CompileOnly());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Das Projekt konnte nicht erstellt werden.")))
      << shown[0].toStdString();
  EXPECT_FALSE(seen[0].Locked) << "the window was still locked while the error was shown";
  EXPECT_FALSE(seen[0].Hourglass) << "the hourglass was still shown with the error";
  EXPECT_TRUE(seen[0].SaveEnabled);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  GProjekt->Modified = false;
  EXPECT_TRUE(form.close());
}

TEST_F(MainWindowTest, CompileOfAProjectWithoutFileNameAsksToSaveFirst) {
  TMainForm form;
  form.show();
  GProjekt = std::make_unique<TZYNProjekt>();
  FillSmallProject(*GProjekt);
  EXPECT_FALSE(form.CompileOnly());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QStringLiteral("Das Projekt muss zuerst gespeichert werden."));
  EXPECT_FALSE(fs::exists(".prg"));
  GProjekt.reset();
}

}  // namespace
}  // namespace zyn::test
