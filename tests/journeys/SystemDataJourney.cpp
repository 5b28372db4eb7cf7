// The system data and the files a user keeps: a damaged user library met in the function editor,
// a project saved while the trash cannot take its previous version (told once), a dotted name typed
// in "Speichern unter" (kept whole), and an options file with one bad value read back on the
// options pages. The files' bytes are compared before and after.

#include "compiler/ui/FormFEdit.h"
#include "frames/BusDeviceBox.h"
#include "frames/FrOptionen.h"
#include "frames/FrProjektDateien.h"
#include "model/base/Streams.h"
#include "tests/journeys/Journey.h"
#include "tests/support/Files.h"
#include "tests/support/ProjectFileNames.h"
#include "widgets/controls/ZCLSpinEdit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <filesystem>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

using SystemData = TJourney;

int ModulesIn(const std::string& file) {
  const std::vector<TNamedRecord> records = ReadProjectFileNames(file);
  return static_cast<int>(
      std::count_if(records.begin(), records.end(), [](const TNamedRecord& r) { return r.Kind == "Modul"; }));
}

TEST_F(SystemData, TheEditorKeepsADamagedLibraryAndAnEmptyOneIsWrittenOnlyWhenConfirmed) {
  StartProgram();
  const std::string library = DataFolder() + "system/userfuncs.zyb";
  ASSERT_TRUE(fs::exists(library));
  const std::string whole = ReadWholeFile(library);
  const std::string damaged = whole.substr(0, whole.size() / 2);
  EndProgram();
  ASSERT_TRUE(WriteWholeFile(library, damaged));
  const std::string copy = library + ".besch\xC3\xA4" "digt";
  // The programme starts with the damaged library: it says so, and the library is empty.
  QString startMessage;
  OnDialog(QStringLiteral("ist besch"), [&](QWidget* box) {
    startMessage = DialogText(box);
    ClickButton(box, QStringLiteral("OK"));
  });
  StartProgram();
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(startMessage.contains(QStringLiteral("userfuncs.zyb"))) << startMessage.toStdString();

  // The editor reads the damaged library: the error names the copy kept beside it.
  QString error;
  OnDialog(QStringLiteral("konnte nicht gelesen werden"), [&](QWidget* box) {
    error = DialogText(box);
    ClickButton(box, QStringLiteral("OK"));
  });
  OnDialog(QStringLiteral("Funktionseditor"), [&](QWidget* dialog) {
    auto* editor = qobject_cast<TFrmFEdit*>(dialog);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->LB->count(), 0);
    EXPECT_EQ(ReadWholeFile(copy), damaged);
    // "Änderungen speichern" onto the library itself, the file dialog's question to replace it
    // answered; then the editor's own question.
    auto saveOver = [&](const QString& answer) {
      AnswerFileDialog(QStringLiteral("Änderungen speichern"), library);
      OnDialog(QStringLiteral("userfuncs.zyb"), [this](QWidget* replace) {
        ClickButton(replace, Button(replace, QStringLiteral("Ja")) ? QStringLiteral("Ja") : QStringLiteral("Yes"));
      });
      Answer(QStringLiteral("Die Bibliothek enthält keine Tools. Trotzdem speichern?"), answer);
      Click(editor->BtnSave);
      ASSERT_TRUE(WaitForDialogsHandled());
    };
    ASSERT_NO_FATAL_FAILURE(saveOver(QStringLiteral("Nein")));
    EXPECT_EQ(ReadWholeFile(library), damaged) << "written over after \"Nein\"";
    ASSERT_NO_FATAL_FAILURE(saveOver(QStringLiteral("Ja")));
    EXPECT_NE(ReadWholeFile(library), damaged);
    Click(editor->BtnClose);
  });
  MenuCommand({"Einstellungen1", "Entwicklung1", "FEditUser"});
  ASSERT_TRUE(WaitForDialogsHandled(60000));
  EXPECT_TRUE(error.contains(QString::fromStdString(copy))) << error.toStdString();
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  // The damaged library stays, byte for byte, in its copy.
  EXPECT_EQ(ReadWholeFile(copy), damaged);
  EXPECT_LT(ReadWholeFile(library).size(), damaged.size());
}

TEST_F(SystemData, ASaveTheTrashCannotTakeSaysSoOnceAndADotTypedStaysInTheName) {
  StartProgram();
  const std::string project = NewProject(QStringLiteral("Haus"), QStringLiteral("Haus Berger"));
  ASSERT_FALSE(HasFatalFailure());
  const std::string saved = ReadWholeFile(project);

  // The trash cannot take a file: a file lies where its folder of files belongs.
  const fs::path trash = DesktopTrashFolder();
  fs::remove_all(trash);
  fs::create_directories(trash);
  ASSERT_TRUE(WriteWholeFile(trash / "files", "kein Ordner"));

  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  ASSERT_NO_FATAL_FAILURE(AddInputAndOutputModule());

  // "Speichern" writes the project, then says that its previous version could not be kept.
  QString said;
  OnDialog(QStringLiteral("konnte nicht in den Papierkorb"), [&](QWidget* box) {
    said = DialogText(box);
    ClickButton(box, QStringLiteral("OK"));
  });
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return ReadWholeFile(project) != saved; }));
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(said.contains(QString::fromStdString(project))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("gespeichert"))) << said.toStdString();
  EXPECT_EQ(ModulesIn(project), 2);
  // Said once for the file: a second save writes without a word (a dialog would be one nobody
  // expected).
  const unsigned long long first = FileInode(project);
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return FileInode(project) != first; }));
  ASSERT_TRUE(WaitForDialogsHandled());

  // "Speichern unter" with a name that holds a dot of its own: the dot belongs to the name.
  fs::remove(trash / "files");
  Answer(QStringLiteral("eindeutige Projektkennung"), QStringLiteral("Nein"));
  MenuCommand({"Datei1", "Speichernunter1"});
  ASSERT_TRUE(WaitForPage("FrSaveAs"));
  auto* page = dynamic_cast<TFrSaveAs*>(Main().FM->GetFrame(QStringLiteral("FrSaveAs")));
  ASSERT_TRUE(page);
  Click(page->FN);
  Keys({"ctrl+a"});
  Type(QStringLiteral("Haus Berger v1.5"));
  Click(page->Button1);
  ASSERT_TRUE(WaitFor([&] { return Main().windowTitle().contains(QStringLiteral("Haus Berger v1.5.zpf")); }))
      << Main().windowTitle().toStdString();
  ASSERT_TRUE(WaitForDialogsHandled());
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  const fs::path folder = fs::path(project).parent_path();
  ASSERT_TRUE(fs::exists(folder / "Haus Berger v1.5.zpf"));
  EXPECT_FALSE(fs::exists(folder / "Haus Berger v1.zpf"));
  EXPECT_EQ(ModulesIn((folder / "Haus Berger v1.5.zpf").string()), 2);
}

TEST_F(SystemData, OneBadValueInTheOptionsFileCostsOnlyThatValue) {
  StartProgram();
  EndProgram();
  // The company, the serial device and a recent-files count, then one value spoilt.
  std::string xml = ReadWholeFile(OptionsFile());
  auto set = [&xml](const std::string& key, const std::string& value) {
    const size_t open = xml.find("<" + key + ">");
    const size_t close = xml.find("</" + key + ">", open);
    ASSERT_TRUE(open != std::string::npos && close != std::string::npos) << key;
    xml.replace(open + key.size() + 2, close - open - key.size() - 2, value);
  };
  ASSERT_NO_FATAL_FAILURE(set("Firma1", "Elektro Rasch"));
  ASSERT_NO_FATAL_FAILURE(set("DevicePath", "/dev/ttyUSB3"));
  ASSERT_NO_FATAL_FAILURE(set("MaxItems", "abc"));
  ASSERT_TRUE(WriteWholeFile(OptionsFile(), xml));

  QString said;
  OnDialog(QStringLiteral("Optionsdatei"), [&](QWidget* box) {
    said = DialogText(box);
    ClickButton(box, QStringLiteral("OK"));
  });
  StartProgram();
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(said.contains(QStringLiteral("MaxItems"))) << said.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("Firma1"))) << said.toStdString();

  // The options pages read back what the file held, and the default for the bad value.
  MenuCommand({"Einstellungen1", "Allgemein1"});
  ASSERT_TRUE(WaitForPage("FrOptionen"));
  auto* options = dynamic_cast<TFrOptionen*>(Main().FM->GetFrame(QStringLiteral("FrOptionen")));
  ASSERT_TRUE(options);
  EXPECT_EQ(options->DeviceBox->Device(), "/dev/ttyUSB3");
  EXPECT_EQ(options->ADM->StoredValue(), 4);
  MenuCommand({"Einstellungen1", "Basisdaten1"});
  ASSERT_TRUE(WaitForPage("FrBasisDaten"));
  auto* company = dynamic_cast<TFrBasisDaten*>(Main().FM->GetFrame(QStringLiteral("FrBasisDaten")));
  ASSERT_TRUE(company);
  EXPECT_EQ(company->B1->text(), QStringLiteral("Elektro Rasch"));
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  // The damaged file stays as it was in its copy.
  EXPECT_EQ(ReadWholeFile(OptionsFile() + ".besch\xC3\xA4" "digt"), xml);
}

}  // namespace
}  // namespace zyn::test
