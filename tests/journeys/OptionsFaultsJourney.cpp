// Wrong data and false successes met through the window: an options file cut short or holding a
// yes/no that is neither (each value that took its default named, the defaults shown on the pages,
// the file kept and rewritten whole), an older options file lacking keys (read without a word), a
// folder where the options file belongs (told at start), a damaged options file that cannot be
// copied (never written over), "Neues Projekt" with the number of an existing project (Enter keeps the project and the
// page keeps what was typed), and a file far too large to be a project (refused by its size).
// The ends are read by xmllint and by the files' bytes.

#include "frames/FrOptionen.h"
#include "frames/FrProjektDateien.h"
#include "model/base/ZYNOptionen.h"
#include "tests/journeys/Journey.h"
#include "tests/support/Files.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

#include <filesystem>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

class OptionsFaults : public TJourney {
 protected:
  // The options file a first start wrote, with the values set; fails when a key is not there.
  static std::string OptionsWith(const std::vector<std::pair<std::string, std::string>>& values) {
    std::string xml = ReadWholeFile(OptionsFile());
    for (const auto& [key, value] : values) {
      const size_t open = xml.find("<" + key + ">");
      const size_t close = xml.find("</" + key + ">", open);
      EXPECT_TRUE(open != std::string::npos && close != std::string::npos) << key;
      if (open == std::string::npos || close == std::string::npos) continue;
      xml.replace(open + key.size() + 2, close - open - key.size() - 2, value);
    }
    return xml;
  }
  static std::string DamagedCopy() { return OptionsFile() + ".besch\xC3\xA4" "digt"; }
  // Starts the programme, which must tell of the damaged options file; the message's text.
  QString StartWithDamagedOptions() {
    QString said;
    OnDialog(QStringLiteral("Optionsdatei"), [&](QWidget* box) {
      said = DialogText(box);
      ClickButton(box, QStringLiteral("OK"));
    });
    StartProgram();
    EXPECT_TRUE(WaitForDialogsHandled());
    return said;
  }
};

TEST_F(OptionsFaults, ACutOptionsFileNamesEveryValueThatTookItsDefault) {
  StartProgram();
  EndProgram();
  // The file as a user's earlier runs left it, cut off inside the company's fax number.
  const std::string whole = OptionsWith({{"Bearbeiter", "Jens Rasch"}, {"Fax", "0711 123"},
                                         {"Firma1", "Elektro Rasch"}, {"DevicePath", "/dev/ttyUSB3"}});
  const std::string cut = whole.substr(0, whole.find("<Fax>") + 7);
  ASSERT_TRUE(WriteWholeFile(OptionsFile(), cut));

  const QString said = StartWithDamagedOptions();
  // Every value from the cut on is named, by its group; the values before it are not.
  for (const char* named : {"Fax, Firma1, Firma2", "Path: ", "DevicePath", "ConfigAssist", "ConfirmDelete"})
    EXPECT_TRUE(said.contains(QString::fromUtf8(named))) << named << "\n" << said.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("Bearbeiter"))) << said.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("Alle Einstellungen"))) << said.toStdString();

  // The company page shows the value read and the defaults after the cut.
  MenuCommand({"Einstellungen1", "Basisdaten1"});
  ASSERT_TRUE(WaitForPage("FrBasisDaten"));
  auto* company = dynamic_cast<TFrBasisDaten*>(Main().FM->GetFrame(QStringLiteral("FrBasisDaten")));
  ASSERT_TRUE(company);
  EXPECT_EQ(company->B3->text(), QStringLiteral("Jens Rasch"));
  EXPECT_EQ(company->B1->text(), QString());
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  EXPECT_EQ(ReadWholeFile(DamagedCopy()), cut);
  // The file written again is whole, with the value read and the defaults.
  EXPECT_EQ(StoredOption("Bearbeiter"), "Jens Rasch");
  EXPECT_EQ(StoredOption("ConfirmDelete"), "True");
  EXPECT_EQ(StoredOption("FirstRun"), "True");
}

TEST_F(OptionsFaults, AYesNoOptionTheFileCannotReadTakesItsDefaultAndOneItLacksIsNotNamed) {
  StartProgram();
  EndProgram();
  std::string xml = OptionsWith({{"ShowHint", "vielleicht"}, {"Firma1", "Elektro Rasch"}});
  const size_t open = xml.find("<ConfirmDelete>");
  ASSERT_NE(open, std::string::npos);
  xml.erase(open, xml.find("</ConfirmDelete>") + 16 - open);
  ASSERT_TRUE(WriteWholeFile(OptionsFile(), xml));

  const QString said = StartWithDamagedOptions();
  EXPECT_FALSE(said.contains(QStringLiteral("ConfirmDelete"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("ShowHint"))) << said.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("Firma1"))) << said.toStdString();

  // "Sicherheitsabfrage beim Löschen" and "Hilfetexte anzeigen" are on, as their defaults are.
  MenuCommand({"Einstellungen1", "Allgemein1"});
  ASSERT_TRUE(WaitForPage("FrOptionen"));
  auto* options = dynamic_cast<TFrOptionen*>(Main().FM->GetFrame(QStringLiteral("FrOptionen")));
  ASSERT_TRUE(options);
  EXPECT_TRUE(options->SAL->isChecked());
  EXPECT_TRUE(options->HTA->isChecked());
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  EXPECT_EQ(ReadWholeFile(DamagedCopy()), xml);
  EXPECT_EQ(StoredOption("ConfirmDelete"), "True");
  EXPECT_EQ(StoredOption("ShowHint"), "True");
  EXPECT_EQ(StoredOption("Firma1"), "Elektro Rasch");
}

// An options file written before "TrashNotice", "SupportAddress" and "DevicePath" existed is read
// without a word: no message, no copy; what it holds is kept, the keys it lacks have the values of
// a fresh options item.
TEST_F(OptionsFaults, AnOptionsFileFromBeforeNewKeysIsReadWithoutAWord) {
  StartProgram();
  EndProgram();
  std::string xml = OptionsWith({{"Firma1", "Elektro Rasch"}, {"MaxTimeout", "250"}});
  for (const std::string key : {"TrashNotice", "SupportAddress", "DevicePath"}) {
    const size_t open = xml.find("<" + key + ">");
    ASSERT_NE(open, std::string::npos) << key;
    xml.erase(open, xml.find("</" + key + ">") + key.size() + 3 - open);
  }
  ASSERT_TRUE(WriteWholeFile(OptionsFile(), xml));

  StartProgram();  // a message at start would be a dialog nobody expected
  ASSERT_TRUE(WaitForDialogsHandled());
  MenuCommand({"Einstellungen1", "Basisdaten1"});
  ASSERT_TRUE(WaitForPage("FrBasisDaten"));
  auto* company = dynamic_cast<TFrBasisDaten*>(Main().FM->GetFrame(QStringLiteral("FrBasisDaten")));
  ASSERT_TRUE(company);
  EXPECT_EQ(company->B1->text(), QStringLiteral("Elektro Rasch"));
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  EXPECT_FALSE(fs::exists(DamagedCopy()));
  EXPECT_EQ(StoredOption("Firma1"), "Elektro Rasch");
  EXPECT_EQ(StoredOption("MaxTimeout"), "250");
  EXPECT_EQ(StoredOption("SupportAddress"), TInternetItem::DefaultSupportAddress());
}

// A folder where the options file belongs: the start says that the settings cannot be stored,
// naming the file, instead of letting the set-up wizard come back at every start unexplained.
TEST_F(OptionsFaults, AFolderWhereTheOptionsFileBelongsIsToldAtStart) {
  fs::create_directories(OptionsFile());
  QString said;
  OnDialog(QStringLiteral("Optionsdatei"), [&](QWidget* box) {
    said = DialogText(box);
    ClickButton(box, QStringLiteral("OK"));
  });
  StartProgram();
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(said.contains(QString::fromStdString(OptionsFile()))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("Ordner"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("nur bis zum Ende dieser Sitzung"))) << said.toStdString();
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  EXPECT_TRUE(fs::is_directory(OptionsFile()));
}

TEST_F(OptionsFaults, ADamagedOptionsFileThatCannotBeCopiedIsNotWrittenOver) {
  StartProgram();
  EndProgram();
  const std::string xml = ReadWholeFile(OptionsFile());
  const std::string cut = xml.substr(0, xml.size() / 2);
  ASSERT_TRUE(WriteWholeFile(OptionsFile(), cut));
  // A folder where the copy belongs: no copy can be made.
  fs::create_directories(fs::path(DamagedCopy()) / "belegt");

  const QString said = StartWithDamagedOptions();
  EXPECT_TRUE(said.contains(QStringLiteral("nicht überschrieben"))) << said.toStdString();
  EXPECT_EQ(ReadWholeFile(OptionsFile()), cut);
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  EXPECT_EQ(ReadWholeFile(OptionsFile()), cut);
}

TEST_F(OptionsFaults, NeuesProjektWithAnExistingNumberKeepsTheProjectAndWhatWasTyped) {
  StartProgram();
  const std::string file = NewProject(QStringLiteral("4711"), QStringLiteral("Haus Berger"));
  EndProgram();
  const std::string before = ReadWholeFile(file);
  ASSERT_FALSE(before.empty());

  StartProgram();
  MenuCommand({"Datei1", "Neu1"});
  ASSERT_TRUE(WaitForPage("FrNeu"));
  QWidget* page = Main().FM->GetFrame(QStringLiteral("FrNeu"));
  auto* number = Find<QLineEdit>(QStringLiteral("PEdit_NR"), page);
  auto* name = Find<QLineEdit>(QStringLiteral("PEdit_PN"), page);
  auto* leader = Find<QLineEdit>(QStringLiteral("PEdit_LEITER"), page);
  auto* notes = Find<QPlainTextEdit>(QStringLiteral("PMemo_REM"), page);
  ASSERT_TRUE(number && name && leader && notes);
  ASSERT_TRUE(WaitFor([&] { return number->hasFocus(); }));
  Type(QStringLiteral("4711"));
  Click(name);
  Type(QStringLiteral("Haus Weber"));
  Click(leader);
  Type(QStringLiteral("Jens Rasch"));
  Click(notes);
  Type(QStringLiteral("Altbau"));
  ASSERT_TRUE(WaitFor([&] { return notes->toPlainText() == QStringLiteral("Altbau"); }));

  // The question to write over the project is answered with Enter: its default keeps the project.
  QString asked;
  OnDialog(QStringLiteral("existiert schon"), [&](QWidget* box) {
    asked = DialogText(box);
    ASSERT_TRUE(WaitFor([&] { return box->isActiveWindow(); }));
    Keys({QStringLiteral("Return")});
  });
  Click(Find<QPushButton>(QStringLiteral("BtnOK"), page));
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(asked.contains(QStringLiteral("4711.zpf"))) << asked.toStdString();
  EXPECT_EQ(CurrentPage(), "FrNeu");
  EXPECT_FALSE(ItemEnabled("Speichern1"));  // no project opened
  EXPECT_EQ(number->text(), QStringLiteral("4711"));
  EXPECT_EQ(name->text(), QStringLiteral("Haus Weber"));
  EXPECT_EQ(leader->text(), QStringLiteral("Jens Rasch"));
  EXPECT_EQ(notes->toPlainText(), QStringLiteral("Altbau"));
  EXPECT_EQ(ReadWholeFile(file), before);
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  EXPECT_EQ(ReadWholeFile(file), before);
}

TEST_F(OptionsFaults, AFileFarLargerThanAnyProjectIsRefusedByItsSize) {
  StartProgram();
  // A project's head followed by 3 GB, as a broken copy or a disk image renamed leaves it: a sparse
  // file, so that the test writes next to nothing.
  const std::string fixture = std::string(ZYN_SOURCE_DIR) + "/tests/journeys/fixtures/Zweihaus.zpf";
  const std::string head = ReadWholeFile(fixture).substr(0, 64);
  const std::string file = DataFolder() + "projects/Riesig.zpf";
  fs::create_directories(DataFolder() + "projects");
  ASSERT_TRUE(WriteWholeFile(file, head));
  fs::resize_file(file, 3ull << 30);

  MenuCommand({"Datei1", "ffnen1"});
  ASSERT_TRUE(WaitForPage("FrOpen"));
  auto* open = dynamic_cast<TFrOpen*>(Main().FM->GetFrame(QStringLiteral("FrOpen")));
  ASSERT_TRUE(open);
  QListWidget* files = open->Chooser->FLB;
  QListWidgetItem* item = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    const auto found = files->findItems(QStringLiteral("Riesig.zpf"), Qt::MatchExactly);
    return !found.isEmpty() && (item = found.first()) != nullptr;
  }));
  Click(files->viewport(), files->visualItemRect(item).center());
  ASSERT_TRUE(WaitFor([&] { return open->BtnWeiter->isEnabled(); }));
  QString said;
  OnDialog(QStringLiteral("Riesig.zpf"), [&](QWidget* box) {
    said = DialogText(box);
    ClickButton(box, QStringLiteral("OK"));
  });
  Click(open->BtnWeiter);
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(said.contains(QStringLiteral("3,0 GB"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("größer als jedes Projekt"))) << said.toStdString();
  EXPECT_FALSE(ItemEnabled("Speichern1"));  // nothing opened
  EXPECT_EQ(CurrentPage(), "FrOpen");
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
  EXPECT_EQ(fs::file_size(file), 3ull << 30);
}

}  // namespace
}  // namespace zyn::test
