// What the programme keeps of a user's files: the older versions of a project in the desktop trash
// over rounds of a change saved and saved again, a user tool library cut half way (the tools before
// the cut shown in the tool editor, whose save dialog opens where the libraries are read from),
// and a compressed project missing its last byte opened with what it holds. The trash folder's
// files, the library's bytes and the project file (inflated by python3's zlib, read by the tests'
// own records reader) are looked at from outside.

#include "compiler/ui/FormFEdit.h"
#include "frames/FrProjektDateien.h"
#include "tests/journeys/IndependentReaders.h"
#include "tests/journeys/Journey.h"
#include "tests/support/Files.h"
#include "tests/support/ProjectFileNames.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

using FileKeeping = TJourney;

// Twelve rounds of a flag added, Strg+S, and Strg+S again without a change: the trash holds the
// ten versions before the current one, never the file's own version.
TEST_F(FileKeeping, RoundsOfChangedAndUnchangedSavesKeepTheTenOlderVersionsInTheTrash) {
  StartProgram();
  const std::string project = NewProject(QStringLiteral("P-21"), QStringLiteral("Haus Weber"));
  ASSERT_FALSE(HasFatalFailure());
  fs::remove_all(DesktopTrashFolder());
  std::vector<std::string> versions{ReadWholeFile(project)};
  for (int round = 1; round <= 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_NO_FATAL_FAILURE(
        AddNamedObject("FrMerker", {"Bearbeiten1", "Merker1"}, QStringLiteral("Merker %1").arg(round)));
    ASSERT_NO_FATAL_FAILURE(ApplyPage("FrMerker"));
    Keys({"ctrl+s"});
    ASSERT_TRUE(WaitFor([&] { return ReadWholeFile(project) != versions.back(); })) << "not saved";
    versions.push_back(ReadWholeFile(project));
    const unsigned long long before = FileInode(project);
    Keys({"ctrl+s"});  // unchanged
    ASSERT_TRUE(WaitFor([&] { return FileInode(project) != before; })) << "not saved again";
    ASSERT_TRUE(WaitForDialogsHandled());
    ASSERT_EQ(ReadWholeFile(project), versions.back());
  }
  Screenshot("FileKeeping-trash-rounds");
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  std::vector<std::string> kept = TrashedContents();
  std::sort(kept.begin(), kept.end());
  // The versions before the current one (versions[12]); of those the last ten.
  std::vector<std::string> expected(versions.end() - 11, versions.end() - 1);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(std::count(kept.begin(), kept.end(), versions.back()), 0) << "the trash holds the current version";
  // Compared whole, not printed: each is a project's bytes.
  EXPECT_TRUE(kept == expected) << kept.size() << " files in the trash, not the ten versions before the current one";
  // Read from the trash, the kept versions hold two to eleven flags; the file holds twelve.
  std::vector<int> flags;
  for (const std::string& bytes : kept) {
    const std::string scratch = project + ".aus-dem-papierkorb.zpf";
    ASSERT_TRUE(WriteWholeFile(scratch, bytes));
    flags.push_back(CountRecords(ReadProjectFileNames(scratch), "Merker"));
  }
  std::sort(flags.begin(), flags.end());
  EXPECT_EQ(flags, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(CountRecords(ReadProjectFileNames(project), "Merker"), 12);
}

// The tool names of a raw tool library in the order of their records: each tool's group and name
// follow one another as counted strings ("Neue Funktion" is the group of a new tool); the offset
// of each name found.
size_t NameAt(const std::string& library, const std::string& name, size_t from = 0) {
  const std::string counted = std::string(1, static_cast<char>(name.size())) + name;
  return library.find(counted, from);
}

// A user library of five tools made in the tool editor and saved by its name alone in the folder
// its dialog opens in; cut half way outside the programme; the next start names the tool the cut
// falls in and loads the one before it, which the editor shows and saves.
TEST_F(FileKeeping, AUserLibraryCutHalfWayShowsItsReadableToolsInTheEditor) {
  StartProgram();
  const std::string library = DataFolder() + "system/userfuncs.zyb";
  ASSERT_TRUE(fs::exists(library));
  const std::vector<QString> added = {QStringLiteral("Licht Flur"), QStringLiteral("Licht Bad"),
                                      QStringLiteral("Licht Diele"), QStringLiteral("Licht Keller")};
  // "Änderungen speichern": the dialog opens in the system data folder; the library's name typed
  // alone saves it there, over the library the programme reads (the dialog's question answered).
  auto saveByName = [&](TFrmFEdit* editor) {
    QString folder;
    OnDialog(QStringLiteral("Änderungen speichern"), [&](QWidget* dialog) {
      auto* chooser = qobject_cast<QFileDialog*>(dialog);
      ASSERT_TRUE(chooser);
      folder = chooser->directory().absolutePath();
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_TRUE(name);
      Screenshot("FileKeeping-library-save-dialog");
      TypeOver(name, QStringLiteral("userfuncs.zyb"));
      OnDialog(QStringLiteral("userfuncs.zyb"), [this](QWidget* replace) {
        ClickButton(replace, Button(replace, QStringLiteral("Ja")) ? QStringLiteral("Ja") : QStringLiteral("Yes"));
      });
      Keys({"Return"});
    });
    Click(editor->BtnSave);
    ASSERT_TRUE(WaitForDialogsHandled());
    EXPECT_EQ(folder.toStdString() + "/", DataFolder() + "system/");
  };
  const std::string before = ReadWholeFile(library);
  OnDialog(QStringLiteral("Funktionseditor"), [&](QWidget* dialog) {
    auto* editor = qobject_cast<TFrmFEdit*>(dialog);
    ASSERT_TRUE(editor);
    for (const QString& name : added) {
      const int count = editor->LB->count();
      Click(editor->BtnNew);
      ASSERT_TRUE(WaitFor([&] { return editor->LB->count() == count + 1; }));
      TypeOver(editor->EdName, name);
      ASSERT_TRUE(WaitFor([&] { return editor->LB->currentItem()->text() == name; }));
    }
    ASSERT_NO_FATAL_FAILURE(saveByName(editor));
    Click(editor->BtnClose);
  });
  MenuCommand({"Einstellungen1", "Entwicklung1", "FEditUser"});
  ASSERT_TRUE(WaitForDialogsHandled(60000));
  EndProgram();
  const std::string whole = ReadWholeFile(library);
  ASSERT_NE(whole, before) << "the library the programme reads was not saved";
  ASSERT_GE(whole.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(whole[0]) | static_cast<unsigned char>(whole[1]) << 8, 5);

  // Cut half way: the cut falls in a tool whose name lies before it; the tools before it are whole.
  const std::string cut = whole.substr(0, whole.size() / 2);
  ASSERT_TRUE(WriteWholeFile(library, cut));
  std::vector<std::string> names{"Dimmer Taster"};
  for (const QString& n : added) names.push_back(n.toStdString());
  size_t broken = 0;
  while (broken + 1 < names.size() && NameAt(whole, names[broken + 1]) < cut.size()) ++broken;
  ASSERT_LT(NameAt(whole, names[broken]), cut.size());
  ASSERT_GT(broken, 0u) << "no whole tool before the cut";
  const std::vector<std::string> readable(names.begin(), names.begin() + static_cast<long>(broken));

  // The start names the broken tool and the tools it loaded.
  QString startMessage;
  OnDialog(QStringLiteral("ist besch"), [&](QWidget* box) {
    startMessage = DialogText(box);
    Screenshot("FileKeeping-library-start-message");
    ClickButton(box, QStringLiteral("OK"));
  });
  StartProgram();
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(startMessage.contains(QString::fromStdString("\"" + names[broken] + "\""))) << startMessage.toStdString();
  for (const std::string& name : readable)
    EXPECT_TRUE(startMessage.contains(QString::fromStdString(name))) << startMessage.toStdString();

  // The editor says the file is damaged, and shows the readable tools; saved, they replace it (the
  // damaged file kept beside it).
  QString error;
  OnDialog(QStringLiteral("konnte nicht gelesen werden"), [&](QWidget* box) {
    error = DialogText(box);
    ClickButton(box, QStringLiteral("OK"));
  });
  std::vector<std::string> shown;
  OnDialog(QStringLiteral("Funktionseditor"), [&](QWidget* dialog) {
    auto* editor = qobject_cast<TFrmFEdit*>(dialog);
    ASSERT_TRUE(editor);
    Screenshot("FileKeeping-library-editor");
    for (int i = 0; i < editor->LB->count(); ++i) shown.push_back(editor->LB->item(i)->text().toStdString());
    ASSERT_NO_FATAL_FAILURE(saveByName(editor));
    Click(editor->BtnClose);
  });
  MenuCommand({"Einstellungen1", "Entwicklung1", "FEditUser"});
  ASSERT_TRUE(WaitForDialogsHandled(60000));
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  EXPECT_EQ(shown, readable);
  EXPECT_TRUE(error.contains(QString::fromStdString(names[broken]))) << error.toStdString();
  EXPECT_EQ(ReadWholeFile(library + ".beschädigt"), cut);
  const std::string saved = ReadWholeFile(library);
  ASSERT_GE(saved.size(), 2u);
  EXPECT_EQ(static_cast<size_t>(static_cast<unsigned char>(saved[0]) | static_cast<unsigned char>(saved[1]) << 8),
            readable.size());
  for (const std::string& name : readable) EXPECT_NE(NameAt(saved, name), std::string::npos) << name;
  EXPECT_EQ(NameAt(saved, names[broken]), std::string::npos);
}

// A compressed project that lost its last byte is opened with what it holds, as one cut earlier
// is, and saved under a new name: every module and flag is there.
TEST_F(FileKeeping, ACompressedProjectMissingItsLastByteOpensWithWhatItHolds) {
  StartProgram();
  NewProject(QStringLiteral("P-30"), QStringLiteral("Haus Lang"));
  ASSERT_FALSE(HasFatalFailure());
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  ASSERT_NO_FATAL_FAILURE(AddInputAndOutputModule());
  ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrMerker", {"Bearbeiten1", "Merker1"}, QStringLiteral("Nachtbetrieb")));
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrMerker"));

  const std::string packed = SaveAsCompressed(QStringLiteral("P-30"));
  ASSERT_FALSE(HasFailure());
  MenuCommand({"Datei1", "Schlieen1"});
  ASSERT_TRUE(WaitFor([&] { return !ItemEnabled("Speichern1"); })) << "the project stayed open";

  // The file loses its last byte outside the programme.
  const std::string whole = ReadWholeFile(packed);
  const std::string damaged = whole.substr(0, whole.size() - 1);
  ASSERT_TRUE(WriteWholeFile(packed, damaged));

  // "Öffnen": the damage is named and the readable parts are offered; "Ja".
  QString offer;
  OnDialog(QStringLiteral("lesbaren Teile"), [&](QWidget* box) {
    offer = DialogText(box);
    Screenshot("FileKeeping-zcf-offer");
    ClickButton(box, QStringLiteral("Ja"));
  });
  MenuCommand({"Datei1", "ffnen1"});
  ASSERT_TRUE(WaitForPage("FrOpen"));
  auto* open = dynamic_cast<TFrOpen*>(Main().FM->GetFrame(QStringLiteral("FrOpen")));
  ASSERT_TRUE(open);
  ASSERT_NO_FATAL_FAILURE(ChooseStarting(open->Chooser->FCB, QStringLiteral("ZYN komprimierte Projektdatei")));
  OpenOnOpenPage("P-30.zcf");
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(offer.contains(QString::fromStdString(packed))) << offer.toStdString();
  EXPECT_TRUE(offer.contains(QString::fromUtf8("unvollständig"))) << offer.toStdString();

  // Saved under a new name, compressed.
  const std::string rescued = SaveAsCompressed(QStringLiteral("P-30 gerettet"));
  ASSERT_FALSE(HasFailure());
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  EXPECT_EQ(ReadWholeFile(packed), damaged) << "the damaged file was changed";
  const std::vector<TNamedRecord> records = ReadProjectFileNames(InflateFile(rescued, rescued + ".zpf"));
  EXPECT_EQ(CountRecords(records, "Modul"), 2);
  EXPECT_EQ(CountRecords(records, "Merker"), 1);
}

}  // namespace
}  // namespace zyn::test
