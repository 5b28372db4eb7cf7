// The author's job, from an empty home on a fresh install, only through the window: the first start
// with its set-up wizard, a new project with a customer, an input and an output module with their
// channels given their default names, a flag, a display text, a direct link, "Projekt erstellen", saved, closed and opened again, and the
// project documentation saved as a PDF file. Readers that are not the programme's own code check
// the end: the customer's row of the customer table (python3-dbfread) and the documentation's text
// (pdftotext).

#include "logic/FrFunktion.h"
#include "frames/ObjectPage.h"
#include "logic/LinkListView.h"
#include "tests/journeys/Journey.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWizard>

#include <filesystem>

namespace zyn::test {
namespace {

// The output of a programme of the system, read as UTF-8.
QString AuthorToolOutput(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString() << " did not end";
  EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Every row of every dBase table of the folder, one line each ("table: value|value|..."), as the
// dBase reader of python3-dbfread reads them (Windows-1252).
QString AuthorDbfRows(const std::string& folder) {
  static const char* script =
      "import sys, glob, os, dbfread\n"
      "for f in sorted(glob.glob(os.path.join(sys.argv[1], '*.dbf')) + glob.glob(os.path.join(sys.argv[1], '*.DBF'))):\n"
      "    for r in dbfread.DBF(f, encoding='cp1252', char_decode_errors='replace'):\n"
      "        print(os.path.basename(f) + ': ' + '|'.join(str(v).strip() for v in r.values()))\n";
  return AuthorToolOutput(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-c"), QString::fromLatin1(script), QString::fromStdString(folder)});
}

// Whether the project file holds the text as one whole string value of the value stream: an
// ASCII text as tag 6, its length byte and its characters; a text with a character beyond ASCII as
// tag 20, the 32-bit little-endian length of its UTF-8 bytes and those bytes.
bool AuthorHasStringValue(const std::string& file, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  std::string value;
  if (utf8.size() == text.size()) {
    value += static_cast<char>(6);
    value += static_cast<char>(utf8.size());
  } else {
    value += static_cast<char>(20);
    for (int shift = 0; shift < 32; shift += 8) value += static_cast<char>((utf8.size() >> shift) & 0xFF);
  }
  value += utf8.toStdString();
  QFile f(QString::fromStdString(file));
  if (!f.open(QIODevice::ReadOnly)) return false;
  return f.readAll().toStdString().find(value) != std::string::npos;
}

class Author : public TJourney {
 protected:
  QWidget* Page(const char* key) const { return Main().FM->GetFrame(QString::fromLatin1(key)); }

  // The set-up wizard of the first start, through every page to "Fertigstellen".
  void ExpectTheWizard() {
    OnDialog(QStringLiteral("ZYN Einrichtungsassistent"), [this](QWidget* dialog) {
      auto* wizard = qobject_cast<QWizard*>(dialog);
      ASSERT_TRUE(wizard);
      for (int page = 0; page < 10; ++page) {
        QAbstractButton* next = Button(wizard, QStringLiteral("&Weiter >"));
        if (!next || !next->isEnabled()) break;
        const int before = wizard->currentId();
        ClickButton(wizard, QStringLiteral("&Weiter >"));
        ASSERT_TRUE(WaitFor([&] { return wizard->currentId() != before; })) << "the wizard stayed on page " << before;
      }
      ClickButton(wizard, QStringLiteral("&Fertigstellen"));
    });
  }

  // On a list page of the control module (flags, display texts): "Neues Objekt anlegen" and the
  // new object's name typed over its default; the page's OK is left to the caller.
  void AddNamedObject(const char* key, const std::vector<std::string>& menu, const QString& name) {
    MenuCommand(menu);
    ASSERT_TRUE(WaitForPage(key)) << "shown instead: " << CurrentPage();
    QWidget* page = Page(key);
    auto* tree = Find<QTreeWidget>(QStringLiteral("MTV"), page);
    ASSERT_TRUE(tree);
    const int before = tree->topLevelItemCount();
    Click(Find<QToolButton>(QStringLiteral("BtnAdd"), page));
    ASSERT_TRUE(WaitFor([&] { return tree->topLevelItemCount() == before + 1; })) << "no new object on " << key;
    auto* objects = dynamic_cast<TObjectPage*>(page);
    ASSERT_TRUE(objects);
    QLineEdit* edit = objects->EName;
    Click(edit);
    Keys({QStringLiteral("ctrl+a")});
    Type(name);
    ASSERT_TRUE(WaitFor([&] { return edit->text() == name; })) << edit->text().toStdString();
  }

  // The page's "Änderungen übernehmen".
  void ApplyPage(const char* key) {
    auto* ok = Find<QToolButton>(QStringLiteral("BtnOK"), Page(key));
    ASSERT_TRUE(WaitFor([&] { return ok->isEnabled(); })) << "nothing to apply on " << key;
    Click(ok);
    ASSERT_TRUE(WaitFor([&] { return !ok->isEnabled(); })) << "the changes on " << key << " were not applied";
  }

  // The documentation shown and saved as a PDF file through its file dialog; the file's name.
  QString SaveDocumentation(const QString& name) {
    MenuCommand({"Datei1", "Drucken1"});
    EXPECT_TRUE(WaitForPage("FrPrintVorschau")) << "shown instead: " << CurrentPage();
    AllowDialog(QStringLiteral("Die Projektdokumentation wird"));
    const QString target = QDir::home().filePath(name);
    OnDialog(QStringLiteral("als PDF speichern"), [this, target](QWidget* dialog) {
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(edit, nullptr);
      Click(edit);
      Keys({QStringLiteral("ctrl+a")});
      Type(target);
      Keys({QStringLiteral("Return")});
    });
    Answer(QStringLiteral("als PDF-Datei gespeichert"), QStringLiteral("OK"));
    Click(Find<QToolButton>(QStringLiteral("BtnPdf"), Page("FrPrintVorschau")));
    EXPECT_TRUE(WaitForDialogsHandled(60000));
    return target;
  }
};

TEST_F(Author, FromAnEmptyHomeToADocumentedProject) {
  const QString customer = QStringLiteral("Elektro Größer GmbH");
  ExpectTheWizard();
  StartProgram({}, false);
  // The first save over the project tells once where its previous version went.
  AlwaysAnswer(QStringLiteral("liegt jetzt im Papierkorb"), QStringLiteral("OK"));
  ASSERT_TRUE(WaitForDialogsHandled());

  // --- a new project with a customer ---
  ASSERT_NO_FATAL_FAILURE(NewProject(QStringLiteral("A-2026-001"), QStringLiteral("Haus Größer"), customer));
  const std::string projectFile = DataFolder() + "projects/A-2026-001.zpf";

  // --- an input and an output module, their channels named, applied ---
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  ASSERT_NO_FATAL_FAILURE(AddInputAndOutputModule());

  // --- a flag and a display text with its first line ---
  ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrMerker", {"Bearbeiten1", "Merker1"}, QStringLiteral("Nachtabsenkung")));
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrMerker"));
  ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrTexte", {"Bearbeiten1", "Texte1"}, QStringLiteral("Begrüßung")));
  auto* line = Find<QLineEdit>(QStringLiteral("EZ1"), Page("FrTexte"));
  ASSERT_TRUE(line);
  Click(line);
  Type(QStringLiteral("Guten Tag"));
  ASSERT_TRUE(WaitFor([&] { return line->text().contains(QStringLiteral("Guten Tag")); })) << line->text().toStdString();
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrTexte"));

  // --- a direct link on "Funktionsprogrammierung": the first input, the first output ---
  ASSERT_TRUE(WaitFor([&] { return ItemEnabled("Funktion"); })) << "the link page stayed disabled";
  SideBarClick("FrFunktion");
  ASSERT_TRUE(WaitForPage("FrFunktion"));
  auto* links = dynamic_cast<TFrFunktion*>(Page("FrFunktion"));
  ASSERT_TRUE(links);
  ASSERT_TRUE(WaitFor([&] { return links->EGrid->rowCount() > 0 && links->AGrid->rowCount() > 0; }));
  for (QTableWidget* grid : {links->EGrid, links->AGrid}) {
    Click(grid->viewport(), grid->visualItemRect(grid->item(0, 1)).center());
    ASSERT_TRUE(WaitFor([&] { return grid->currentRow() == 0; }));
  }
  ASSERT_TRUE(WaitFor([&] { return links->BtnVerbinde->isEnabled(); }));
  Click(links->BtnVerbinde);
  ASSERT_TRUE(WaitFor([&] { return links->LVerbindungen->count() == 1; })) << "no link was made";

  // --- "Projekt erstellen" ---
  ToolbarCommand("Erstellen");
  ASSERT_TRUE(WaitFor([&] { return ItemEnabled("Erstellen") && CurrentPage() == "FrCompVerb"; }, 60000))
      << "the build did not end on its page";

  // --- saved, closed, opened again from the command line of a new start ---
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(projectFile); }));
  EndProgram();
  StartProgram(projectFile);
  ASSERT_TRUE(WaitForPage("FrStmBearb"));
  const QString pdf = SaveDocumentation(QStringLiteral("Haus.pdf"));
  EndProgram();

  // --- the independent readers ---
  // The customer's row, as a dBase reader reads the customer table.
  const QString rows = AuthorDbfRows(DataFolder() + "database");
  EXPECT_TRUE(rows.contains(customer)) << "no row of the customer in the tables:\n" << rows.toStdString();
  // The project file: the customer, the flag and the text as string values of the value stream.
  for (const QString& expected : {customer, QStringLiteral("Nachtabsenkung"), QStringLiteral("Begrüßung"),
                                   QStringLiteral("Haus Größer")})
    EXPECT_TRUE(AuthorHasStringValue(projectFile, expected)) << expected.toStdString() << " is not in the project file";
  // The documentation: the project, the customer and the control module by their names.
  const QString text = AuthorToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  for (const QString& expected : {QStringLiteral("Haus Größer"), customer, QStringLiteral("A-2026-001"),
                                   QStringLiteral("Nachtabsenkung"), QStringLiteral("Begrüßung"), QStringLiteral("Guten Tag")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " is not in the documentation";
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
