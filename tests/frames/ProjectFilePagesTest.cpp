// The new, open and save-as pages on the real main window: a project made on the new page, saved
// under other names plain and compressed, opened again and saved back byte for byte; failures
// that keep the project's name; files of the wrong kind refused.

#include "frames/DbfNavigator.h"
#include "frames/FrProjektDateien.h"
#include "frames/FrStmBearb.h"
#include "frames/FrTabellen.h"
#include "frames/core/ProjectTables.h"
#include "model/base/Cp1252.h"
#include "model/Anzeigetext.h"
#include "model/Gruppe.h"
#include "model/Merker.h"
#include "model/Modul.h"
#include "model/Observer.h"
#include "model/Uhr.h"
#include "model/Verbindung.h"
#include "model/base/ZYNOptionen.h"
#include "model/db/DbfTable.h"
#include "platform/MessageDlg.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/SystemHelpers.h"
#include "tests/frames/PageFixture.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/LanguageTable.h"
#include "tests/support/TestHome.h"
#include "platform/RecentDocuments.h"

#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

namespace zyn::test {
namespace {

// Types the text into the widget key by key, as a keyboard with those letters would.
void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, c.isLetter() ? Qt::Key_A : Qt::Key_Space, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, c.isLetter() ? Qt::Key_A : Qt::Key_Space, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

class ProjectFilePagesTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    TPathItem& path = GOptionFile->Optionen().Path->First();
    oldPaths = {path.ProjectPath, path.DatabasePath};
    path.ProjectPath = dir.Path() + "projekte";
    path.DatabasePath = dir.Path() + "db";
    std::filesystem::create_directories(path.ProjectPath);
    std::filesystem::create_directories(path.DatabasePath);
    GProjekt->Modified = false;
    form->CloseProject();
    form->NotifyProjectState(1, 0);
    // A run that has used no folder yet: the file pages start in the projects folder.
    RememberFileDialogFolder(std::string());
  }
  void TearDown() override {
    PageTest::TearDown();
    TPathItem& path = GOptionFile->Optionen().Path->First();
    path.ProjectPath = oldPaths.first;
    path.DatabasePath = oldPaths.second;
  }
  std::string Projects() const { return dir.Path() + "projekte/"; }

  TFrNeu* NewProject(const char* number, const char* name) {
    auto* page = ShowPage<TFrNeu>("FrNeu");
    EXPECT_FALSE(page->BtnOK->isEnabled());
    page->PEdit_NR->setText(QString::fromUtf8(number));
    EXPECT_FALSE(page->BtnOK->isEnabled());
    page->PEdit_PN->setText(QString::fromUtf8(name));
    EXPECT_TRUE(page->BtnOK->isEnabled());
    Screenshot(page, "FrNeu");
    page->BtnOK->click();
    QApplication::processEvents();
    return page;
  }

  TFrSaveAs* SaveAs(const char* name, int type, std::vector<int> replies) {
    form->FM->SaveFrame();
    auto* page = ShowPage<TFrSaveAs>("FrSaveAs");
    page->Chooser->SetTypeIndex(type);
    page->FN->setText(QString::fromUtf8(name));
    answers = std::move(replies);
    page->Button1->click();
    QApplication::processEvents();
    return page;
  }

  TempFolder dir{"filepages"};
  std::pair<std::string, std::string> oldPaths;
};

// Dates in the tables are shown as dd.MM.yyyy and typed with or without the century; a two-digit
// year is one of 1930 to 2029.
TEST(ProjectTableDates, ShortDatesAndTwoDigitYears) {
  EXPECT_EQ(DbfDateToShort("20240309"), "09.03.2024");
  EXPECT_EQ(DbfDateToShort(""), "");
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"09.03.2024", "20240309"}, {"9.3.2024", "20240309"}, {"09.03.24", "20240309"},
               {"1.1.29", "20290101"},     {"1.1.30", "19300101"},   {"31.12.99", "19991231"},
               {"", ""}};
  for (const auto& c : cases) {
    std::string stored = "x";
    EXPECT_TRUE(ShortToDbfDate(c.typed, stored)) << c.typed;
    EXPECT_EQ(stored, c.stored) << c.typed;
  }
  std::string stored;
  EXPECT_FALSE(ShortToDbfDate("31.02.2024", stored));
}

TEST_F(ProjectFilePagesTest, NewProjectSaveAsPlainAndCompressedOpenAgainByteIdentical) {
  NewProject("2004.01", "Bürohaus");
  ASSERT_TRUE(GProjekt);
  EXPECT_EQ(GProjekt->FileName, Projects() + "2004.01.zpf");  // the number's dot belongs to it
  ASSERT_EQ(GProjekt->Steuermodule.Count(), 1);
  EXPECT_EQ(GProjekt->Steuermodule.GetSteuermodul(0)->Adresse(), 0);
  EXPECT_EQ(GProjekt->Steuermodule.GetSteuermodul(0)->DisplayName(), "Steuermodul 0");
  EXPECT_EQ(GProjekt->CurrentFrame.FrameName, "FrStmBearb");
  EXPECT_EQ(GProjekt->ProjektGUID.size(), 38u);
  EXPECT_TRUE(std::filesystem::exists(GProjekt->FileName));
  EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrStmBearb"));
  {
    TDbfTable projekte;
    projekte.Open(ProjekteTableFile(dir.Path() + "db/"));
    ASSERT_EQ(projekte.ReadAll().size(), 1u);
    EXPECT_EQ(projekte.Read(1).Values[pdProjektnum], "2004.01");
    EXPECT_EQ(projekte.Read(1).Values[pdKundennumm], "0");
  }

  shown.clear();
  SaveAs("kopie.zcf", 0, {7});  // GUID kept; the other type's extension gives way
  const std::string plain = Projects() + "kopie.zpf";
  EXPECT_EQ(GProjekt->FileName, plain);
  EXPECT_EQ(GProjekt->ProjektDaten.ProjektNummer, "kopie");
  EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrStmBearb"));  // back to the page before
  // The user was told of the new number; the project table keeps the old number's record for the
  // file 2004.01.zpf and gives the new number a copy of its own.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QStringLiteral("Die Projektnummer ändert sich mit dem Dateinamen von \"2004.01\" in "
                                     "\"kopie\".\nSoll die eindeutige Projektkennung geändert werden?"));
  {
    TDbfTable projekte;
    projekte.Open(ProjekteTableFile(dir.Path() + "db/"));
    ASSERT_EQ(projekte.ReadAll().size(), 2u);
    EXPECT_EQ(projekte.Read(1).Values[pdProjektnum], "2004.01");
    EXPECT_EQ(projekte.Read(2).Values[pdProjektnum], "kopie");
    EXPECT_EQ(projekte.Read(2).Values[pdProjektnam], "B\xFCrohaus");
    EXPECT_EQ(projekte.Read(2).Values[pdKundennumm], "0");
    EXPECT_NE(projekte.Read(2).Values[pdIndex], projekte.Read(1).Values[pdIndex]);
    // No page fills the creation date: the new number's record has none, as the new page's has none.
    EXPECT_EQ(projekte.Read(1).Values[pdErstellt], "");
    EXPECT_EQ(projekte.Read(2).Values[pdErstellt], "");
  }
  shown.clear();
  SaveAs("kopie", 1, {7});
  ASSERT_EQ(shown.size(), 1u);  // the same number: only the question
  EXPECT_EQ(shown[0], QStringLiteral("Soll die eindeutige Projektkennung geändert werden?"));
  const std::string packed = Projects() + "kopie.zcf";
  EXPECT_EQ(GProjekt->FileName, packed);
  EXPECT_TRUE(GProjekt->Zipped);
  // Independently inflated, the compressed file is the plain one.
  const std::string cmd =
      "python3 -c \"import zlib,sys; a=open(sys.argv[1],'rb').read(); "
      "b=zlib.decompress(open(sys.argv[2],'rb').read()); sys.exit(0 if a==b else 1)\" " +
      plain + " " + packed;
  ASSERT_EQ(std::system("python3 -c 'import zlib' 2>/dev/null"), 0) << "python3 with zlib is missing";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "python3's zlib does not inflate the compressed file into the plain one";

  const std::string before = ReadWholeFile(plain);
  form->CloseProject();
  form->NotifyProjectState(1, 0);
  auto* open = ShowPage<TFrOpen>("FrOpen");
  EXPECT_FALSE(open->BtnWeiter->isEnabled());
  open->Chooser->SelectFile("kopie.zpf");
  EXPECT_TRUE(open->BtnWeiter->isEnabled());
  Screenshot(open, "FrOpen");
  open->BtnWeiter->click();
  ASSERT_TRUE(GProjekt);
  EXPECT_FALSE(form->Locked());
  EXPECT_EQ(GProjekt->FileName, plain);
  SaveAs("kopie.zpf", 0, {7, 6});  // GUID kept, overwrite: yes
  EXPECT_EQ(ReadWholeFile(plain), before);
}

// A project opened on the open page has every module, clock, flag, display text and group of every
// control module observed by the observer of its kind, so that a module that moves takes the link
// aimed at it along.
TEST_F(ProjectFilePagesTest, AProjectOpenedOnTheOpenPageHasEveryObjectObserved) {
  std::filesystem::copy_file(SaveSampleProject("beobachtet.zpf"), Projects() + "beobachtet.zpf");
  auto* open = ShowPage<TFrOpen>("FrOpen");
  open->Chooser->SelectFile("beobachtet.zpf");
  open->BtnWeiter->click();
  ASSERT_TRUE(GProjekt);
  ASSERT_EQ(GProjekt->FileName, Projects() + "beobachtet.zpf");
  int observed = 0;
  auto expectObserved = [&](TBaseObject& object, const TCustomObserver* observer, const std::string& what) {
    EXPECT_GE(object.Observers().IndexOfObserver(observer), 0) << what;
    ++observed;
  };
  for (int s = 0; s < GProjekt->Steuermodule.Count(); ++s) {
    TSteuermodul& stm = *GProjekt->Steuermodule.GetSteuermodul(s);
    const std::string in = " of control module " + std::to_string(s);
    for (int i = 0; i < stm.Module.Count(); ++i)
      expectObserved(*stm.Module.GetModul(i), GModulObserver.get(), "module " + std::to_string(i) + in);
    for (int i = 0; i < stm.Uhren.Count(); ++i)
      expectObserved(*stm.Uhren.GetUhr(i), GUhrenObserver.get(), "clock " + std::to_string(i) + in);
    for (int i = 0; i < stm.Merker.Count(); ++i)
      expectObserved(*stm.Merker.GetMerker(i), GMerkerObserver.get(), "flag " + std::to_string(i) + in);
    for (int i = 0; i < stm.Texte.Count(); ++i)
      expectObserved(*stm.Texte.GetAnzeigetext(i), GTextObserver.get(), "text " + std::to_string(i) + in);
    for (int i = 0; i < stm.Gruppen.Count(); ++i)
      expectObserved(*stm.Gruppen.GetGruppe(i), GGruppenObserver.get(), "group " + std::to_string(i) + in);
  }
  EXPECT_EQ(observed, 2 + 3 + 4 + 2 + 1);  // the sample's objects, the flag of control module 1 among them

  // The output module moves from address 5 to 6: the link from the push button follows it.
  TModulListe& modules = GProjekt->Steuermodule.GetSteuermodul(0)->Module;
  TModul* out = modules.FindModul("OUT", 5);
  ASSERT_NE(out, nullptr);
  TModul* in = modules.FindModul("INP", 1);
  ASSERT_NE(in, nullptr);
  const TVerbindungsListe& links = in->Eingaenge().GetItem(1)->Verbindungen();
  ASSERT_EQ(links.Count(), 1);
  ASSERT_EQ(links.GetVerbindung(0)->Target().ModulAdresse(), 5);
  modules.ChangeAddress(out, 6);
  EXPECT_EQ(links.GetVerbindung(0)->Target().ModulAdresse(), 6);
  GProjekt->Modified = false;
}

// Packing a large project at the highest level takes longer than the window may stand still: the
// compressed save lets the window's events go on while it packs, with the main window's commands
// and the page locked meanwhile, and writes the file only when the packing has ended.
TEST_F(ProjectFilePagesTest, ACompressedSaveLetsTheWindowGoOnWhileItPacks) {
  NewProject("2004.01", "Bürohaus");
  ASSERT_TRUE(GProjekt);
  const std::string packed = Projects() + "gepackt.zcf";
  bool ran = false, fileThere = true, locked = false, pageUsable = true;
  TFrSaveAs* page = nullptr;
  // The last question before the save ("Soll die eindeutige Projektkennung geändert werden?")
  // leaves an event waiting; the save's own waiting lets it run.
  SetMessageDlgHook([&](const QString& text, const QString&, unsigned) {
    shown.push_back(text);
    QTimer::singleShot(0, form.get(), [&] {
      if (ran) return;
      ran = true;
      fileThere = std::filesystem::exists(packed);
      locked = form->Locked();
      pageUsable = page && page->Button1->isEnabled();
    });
    return 7;
  });
  form->FM->SaveFrame();
  page = ShowPage<TFrSaveAs>("FrSaveAs");
  page->Chooser->SetTypeIndex(1);
  page->FN->setText(QStringLiteral("gepackt"));
  page->Button1->click();
  EXPECT_TRUE(ran) << "the save never let the event loop turn";
  EXPECT_FALSE(fileThere) << "the event ran only after the file was written";
  EXPECT_TRUE(locked);
  EXPECT_FALSE(pageUsable);
  // Then the file is there, packed whole, and the window usable again.
  EXPECT_EQ(GProjekt->FileName, packed);
  EXPECT_FALSE(form->Locked());
  TZYNProjekt back;
  back.BasisDaten = GBasisDaten.get();
  ASSERT_NO_THROW(back.LoadZippedProjectFile(packed));
  EXPECT_EQ(back.ProjektDaten.ProjektName, GProjekt->ProjektDaten.ProjektName);
}

TEST_F(ProjectFilePagesTest, ANewProjectGetsItsTableRecordAlsoWhenTheFolderCameLate) {
  // The database folder is missing while the page is shown (its message names the table) and is
  // there when the project is made.
  std::filesystem::remove_all(dir.Path() + "db");
  shown.clear();
  auto* page = ShowPage<TFrNeu>("FrNeu");
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(shown[0].contains(QString::fromStdString(dir.Path() + "db/Kunden.dbf"))) << shown[0].toStdString();
  std::filesystem::create_directories(dir.Path() + "db");
  page->PEdit_NR->setText(QStringLiteral("P-2026-017"));
  page->PEdit_PN->setText(QStringLiteral("Neubau"));
  shown.clear();
  page->BtnOK->click();
  ASSERT_TRUE(GProjekt);
  EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
  TDbfTable projekte;
  projekte.Open(ProjekteTableFile(dir.Path() + "db/"));
  ASSERT_EQ(projekte.ReadAll().size(), 1u);
  EXPECT_EQ(projekte.Read(1).Values[pdProjektnum], "P-2026-017");
}

TEST_F(ProjectFilePagesTest, KeysOnTheCustomerTabAreTakenOrTheHintSaysWhy) {
  auto* page = ShowPage<TFrNeu>("FrNeu");
  EXPECT_EQ(page->focusWidget(), page->PEdit_NR);
  page->PageControl1->setCurrentIndex(1);
  // Browsing: the field does not take the key, and the hint says what to do.
  Type(page->KEdit_N, QStringLiteral("Meier"));
  EXPECT_EQ(page->KEdit_N->text(), QStringLiteral("ohne Kundendaten"));
  EXPECT_TRUE(page->DBNavigator1->Hint()->text().contains(QStringLiteral("Datensatz einfügen")))
      << page->DBNavigator1->Hint()->text().toStdString();
  Type(page->KEdit_KN, QStringLiteral("7"));
  EXPECT_TRUE(page->DBNavigator1->Hint()->text().contains(QStringLiteral("vom Programm vergeben")));
  // A new customer typed in goes with the project.
  page->DBNavigator1->Button(nbInsert)->click();
  EXPECT_TRUE(page->DBNavigator1->Hint()->text().isEmpty());
  Type(page->KEdit_N, QStringLiteral("Elektro Müller"));
  Type(page->KEdit_ORT, QStringLiteral("Köln"));
  EXPECT_EQ(page->KEdit_N->text(), QStringLiteral("Elektro Müller"));
  page->PageControl1->setCurrentIndex(0);
  page->PEdit_NR->setText(QStringLiteral("4712"));
  page->PEdit_PN->setText(QStringLiteral("Werkstatt"));
  page->BtnOK->click();
  ASSERT_TRUE(GProjekt);
  EXPECT_EQ(GProjekt->KundenDaten.FirmenName, "Elektro M\xFCller");
  EXPECT_EQ(GProjekt->KundenDaten.Ort, "K\xF6ln");
  EXPECT_EQ(GProjekt->KundenDaten.KundenNr, "1");
  TDbfTable kunden;
  kunden.Open(KundenTableFile(dir.Path() + "db/"));
  ASSERT_EQ(kunden.ReadAll().size(), 2u);
  EXPECT_EQ(kunden.Read(2).Values[kdName], "Elektro M\xFCller");
}

TEST_F(ProjectFilePagesTest, FailedOrDeclinedSaveAsKeepsTheOldName) {
  NewProject("4711", "Halle");
  ASSERT_TRUE(GProjekt);
  const std::string original = GProjekt->FileName;
  const std::string guid = GProjekt->ProjektGUID;

  // A folder below a regular file cannot be written to, not even by root.
  WriteWholeFile(dir.File("datei"), "x");
  form->FM->SaveFrame();
  auto* page = ShowPage<TFrSaveAs>("FrSaveAs");
  page->Chooser->SetFolder(dir.File("datei") + "/");
  page->FN->setText(QStringLiteral("neu"));
  answers = {6};  // a new GUID: yes, but the save fails
  shown.clear();
  page->Button1->click();
  EXPECT_EQ(GProjekt->FileName, original);
  EXPECT_EQ(GProjekt->ProjektDaten.ProjektNummer, "4711");
  EXPECT_EQ(GProjekt->ProjektGUID, guid);
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(shown.back().contains(QStringLiteral("datei/neu.zpf"))) << shown.back().toStdString();
  EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrSaveAs"));  // the page stays for another try

  // A save of either type over an existing file asks first, Enter ("Nein", the default) keeps the
  // file; No writes nothing and keeps the name. The page is left and shown again: it starts in the
  // project's folder, not in the one that failed.
  page->Button2->click();
  for (const auto& [name, type] : {std::pair{"alt.zcf", 1}, std::pair{"alt.zpf", 0}}) {
    SCOPED_TRACE(name);
    WriteWholeFile(Projects() + name, "alter Inhalt");
    std::vector<std::pair<QString, unsigned>> asked;
    const TMessageDlgHook pageHook = SetMessageDlgHook({});
    SetMessageDlgHook([&](const QString& text, const QString& caption, unsigned flags) {
      asked.emplace_back(text, flags);
      return pageHook(text, caption, flags);
    });
    SaveAs("alt", type, {7, 7});
    SetMessageDlgHook(pageHook);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].first.contains(QStringLiteral("existiert schon"))) << asked[1].first.toStdString();
    EXPECT_EQ(asked[1].second & (MB_DEFBUTTON2 | MB_DEFBUTTON3), unsigned(MB_DEFBUTTON2));
    EXPECT_EQ(ReadWholeFile(Projects() + name), "alter Inhalt");
    EXPECT_EQ(GProjekt->FileName, original);
    EXPECT_FALSE(GProjekt->Zipped);
  }
}

// A typed project extension (".zpf", ".zcf") gives way to the type's, any other dot belongs to the
// name; a typed folder counts relative to the folder shown, one that does not exist is refused naming it.
TEST_F(ProjectFilePagesTest, SaveAsKeepsTheTypedNameAndFolder) {
  NewProject("4712", "Berger");
  ASSERT_TRUE(GProjekt);
  const std::string first = GProjekt->FileName;
  const std::string firstBytes = ReadWholeFile(first);

  // The page starts in the open project's folder: each name is typed relative to the folder the
  // last copy went to.
  struct TCase {
    std::string typed;
    int type;
    std::string expected;
  };
  std::filesystem::create_directories(Projects() + "sub");
  std::filesystem::create_directories(dir.Path() + "anderer");
  const std::vector<TCase> cases = {
      {"Plan.txt", 0, Projects() + "Plan.txt.zpf"},
      {"Haus Berger v1.5", 0, Projects() + "Haus Berger v1.5.zpf"},
      {"Haus Berger v1.5.zpf", 1, Projects() + "Haus Berger v1.5.zcf"},
      {"Haus.Berger.ZPF", 1, Projects() + "Haus.Berger.zcf"},
      {"sub/x", 0, Projects() + "sub/x.zpf"},
      {"../../anderer/y.1", 0, dir.Path() + "anderer/y.1.zpf"},
      {dir.Path() + "anderer/z", 1, dir.Path() + "anderer/z.zcf"},
      {"../projekte/w", 0, Projects() + "w.zpf"},
  };
  for (const TCase& c : cases) {
    SaveAs(c.typed.c_str(), c.type, {7});
    EXPECT_EQ(GProjekt->FileName, c.expected) << c.typed;
    EXPECT_TRUE(std::filesystem::exists(c.expected)) << c.typed;
  }
  EXPECT_EQ(GProjekt->ProjektDaten.ProjektNummer, "w");
  EXPECT_FALSE(std::filesystem::exists(Projects() + "Plan.zpf"));
  EXPECT_FALSE(std::filesystem::exists(Projects() + "Haus Berger v1.zpf"));
  EXPECT_FALSE(std::filesystem::exists(Projects() + "x.zpf"));

  // A folder that does not exist: refused with its name, nothing written, the name kept.
  const std::string before = GProjekt->FileName;
  shown.clear();
  SaveAs("fehlt/v", 0, {7});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains(QString::fromStdString(Projects() + "fehlt"))) << shown[0].toStdString();
  EXPECT_FALSE(std::filesystem::exists(Projects() + "v.zpf"));
  EXPECT_FALSE(std::filesystem::exists(Projects() + "fehlt"));
  EXPECT_EQ(GProjekt->FileName, before);
  EXPECT_EQ(ReadWholeFile(first), firstBytes);
}

// A project below "Kunden/Müller Haus": save as, the control module's export and import and, once
// it is closed, the open page start in its folder, not in the projects folder.
TEST_F(ProjectFilePagesTest, FilePagesStartInTheProjectsFolderOrTheOneLastUsed) {
  const std::string customer = Projects() + "Kunden/M\u00fcller Haus/";
  std::filesystem::create_directories(customer);
  NewProject("4713", "M\u00fcller");
  ASSERT_TRUE(GProjekt);
  SaveAs("Kunden/M\u00fcller Haus/Haus M\u00fcller", 0, {7});
  ASSERT_EQ(GProjekt->FileName, customer + "Haus M\u00fcller.zpf");

  form->FM->SaveFrame();
  auto* saveAs = ShowPage<TFrSaveAs>("FrSaveAs");
  EXPECT_EQ(saveAs->Chooser->Folder(), customer);
  EXPECT_EQ(saveAs->FN->text(), QStringLiteral("Haus M\u00fcller.zpf"));
  Screenshot(saveAs, "FrSaveAsInTheProjectsFolder");
  saveAs->Button2->click();

  auto* stm = ShowPage<TFrStmBearb>("FrStmBearb");
  ASSERT_NE(stm, nullptr);
  stm->MTV->setCurrentItem(stm->MTV->topLevelItem(0));
  std::string exportFolder = "-", importFolder = "-";
  stm->OnChooseExportFile = [&](const std::string& folder) {
    exportFolder = folder;
    return std::string();  // cancelled
  };
  stm->OnChooseImportFile = [&](const std::string& folder, int&) {
    importFolder = folder;
    return std::string();
  };
  stm->BtnExport->click();
  ASSERT_TRUE(stm->BtnImport->isEnabled());
  answers = {IDYES};  // the import's warning
  stm->BtnImport->click();
  EXPECT_EQ(exportFolder, customer);
  EXPECT_EQ(importFolder, customer);

  GProjekt->Modified = false;
  form->CloseProject();
  form->NotifyProjectState(1, 0);
  auto* open = ShowPage<TFrOpen>("FrOpen");
  EXPECT_EQ(open->Chooser->Folder(), customer);
  open->Chooser->SelectFile("Haus M\u00fcller.zpf");
  open->BtnWeiter->click();
  ASSERT_TRUE(GProjekt);
  EXPECT_EQ(GProjekt->FileName, customer + "Haus M\u00fcller.zpf");

  // A folder last used that is gone gives way to the projects folder.
  GProjekt->Modified = false;
  form->CloseProject();
  form->NotifyProjectState(1, 0);
  std::filesystem::remove_all(Projects() + "Kunden");
  open = ShowPage<TFrOpen>("FrOpen");
  EXPECT_EQ(open->Chooser->Folder(), Projects());
}

// ".." leaves the folder shown, step by step up to the root, on the open and the save-as page.
TEST_F(ProjectFilePagesTest, TheParentFolderEntryGoesUpOneFolder) {
  for (const char* key : {"FrOpen", "FrSaveAs"}) {
    SCOPED_TRACE(key);
    auto* page = dynamic_cast<QWidget*>(form->FM->GetFrame(QString::fromLatin1(key)));
    ASSERT_NE(page, nullptr);
    auto* chooser = page->findChild<TProjectFileChooser*>();
    ASSERT_NE(chooser, nullptr);
    const std::filesystem::path deep = dir.Dir() / "a" / "b" / "c";
    std::filesystem::create_directories(deep);
    chooser->SetFolder(deep.string() + "/");
    const auto up = [&] {
      const QList<QListWidgetItem*> found = chooser->DLB->findItems(QStringLiteral(".."), Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      emit chooser->DLB->itemActivated(found.first());
    };
    up();
    EXPECT_EQ(chooser->Folder(), (dir.Dir() / "a" / "b").string() + "/");
    up();
    EXPECT_EQ(chooser->Folder(), (dir.Dir() / "a").string() + "/");
    EXPECT_EQ(chooser->PathLabel->text().toStdString(), chooser->Folder());
    chooser->SetFolder("/");
    EXPECT_TRUE(chooser->DLB->findItems(QStringLiteral(".."), Qt::MatchExactly).isEmpty()) << "the root has a parent";
  }
}

TEST_F(ProjectFilePagesTest, OpenRefusesOtherFilesAndKeepsTheInterfaceUsable) {
  const std::string plain = SaveSampleProject("fremd.zpf");
  std::filesystem::copy_file(plain, Projects() + "probe.zpf");
  WriteWholeFile(Projects() + "probe.zcf", ReadWholeFile(plain));  // plain content, compressed name
  std::string damaged = ReadWholeFile(plain);
  damaged.resize(damaged.size() / 2);
  WriteWholeFile(Projects() + "kaputt.zpf", damaged);
  {
    TZYNProjekt packed;  // compressed content, plain name
    packed.LoadProjectFile(plain);
    ASSERT_TRUE(packed.SaveZippedProjectFile(Projects() + "gepackt.zpf"));
  }

  auto* open = ShowPage<TFrOpen>("FrOpen");
  for (const auto& [name, type] : {std::pair{"probe.zcf", 1}, std::pair{"kaputt.zpf", 0}}) {
    open->Chooser->SetTypeIndex(type);
    open->Chooser->SelectFile(name);
    shown.clear();
    EXPECT_FALSE(open->OpenSelected()) << name;
    EXPECT_FALSE(GProjekt) << name;
    EXPECT_FALSE(form->Locked()) << name;
    ASSERT_EQ(shown.size(), 1u) << name;
  }
  EXPECT_TRUE(shown.back().contains(QStringLiteral("kaputt.zpf")));

  // A project of the other form is recognised by its content: the message says which type to
  // choose (a ".zcf" renamed ".zpf", and the reverse).
  for (const auto& [name, type, wanted] :
       {std::tuple{"gepackt.zpf", 0, "ein komprimiertes ZYN- Projekt.\nBitte wählen Sie als Dateityp \"ZYN "
                                     "komprimierte Projektdatei (*.zcf)\"."},
        std::tuple{"probe.zcf", 1, "ein nicht komprimiertes ZYN- Projekt.\nBitte wählen Sie als Dateityp \"ZYN "
                                   "Projektdatei (*.zpf)\"."}}) {
    open->Chooser->SetTypeIndex(type);
    open->Chooser->SelectFile(name);
    shown.clear();
    EXPECT_FALSE(open->OpenSelected()) << name;
    EXPECT_FALSE(GProjekt) << name;
    ASSERT_EQ(shown.size(), 1u) << name;
    EXPECT_TRUE(shown[0].contains(QString::fromUtf8(wanted))) << shown[0].toStdString();
  }
  open->Chooser->SetTypeIndex(0);
  open->Chooser->SelectFile("probe.zpf");
  EXPECT_TRUE(open->OpenSelected());
  ASSERT_TRUE(GProjekt);
  EXPECT_EQ(GProjekt->ProjektGUID, "GUID-PAGES-0001");
}

// A large project takes longer to read than the window may stand still: "Weiter >>" lets the
// window's events go on while the file is read, with the commands locked and the page disabled,
// before the project is put in place.
TEST_F(ProjectFilePagesTest, OpenHandlesTheWindowsEventsWhileTheFileIsRead) {
  std::filesystem::copy_file(SaveSampleProject("gross.zpf"), Projects() + "gross.zpf");
  auto* open = ShowPage<TFrOpen>("FrOpen");
  open->Chooser->SetTypeIndex(0);
  open->Chooser->SelectFile("gross.zpf");
  struct TSeen {
    bool Project, Locked, PageEnabled;
  };
  std::vector<TSeen> seen;
  SetProcessEventsHook([&] {
    seen.push_back({GProjekt != nullptr, form->Locked(), open->isEnabled()});
    QApplication::processEvents();
  });
  const bool opened = open->OpenSelected();
  SetProcessEventsHook([] { QApplication::processEvents(); });
  ASSERT_TRUE(opened);
  ASSERT_FALSE(seen.empty());
  // The first waits come while the file is read: nothing is open yet, nothing can be started.
  EXPECT_FALSE(seen.front().Project);
  for (const TSeen& s : seen) {
    EXPECT_TRUE(s.Locked);
    EXPECT_FALSE(s.PageEnabled);
  }
  EXPECT_FALSE(form->Locked());
  EXPECT_TRUE(open->isEnabled());
  EXPECT_EQ(GProjekt->FileName, Projects() + "gross.zpf");
}

// Opening a project through the page lists it among the desktop's recent documents
// (recently-used.xbel, read by xmllint); the entries of other programs stay, opening it again renews
// its entry, and a damaged list is left as it is while the project opens.
TEST_F(ProjectFilePagesTest, OpeningAProjectListsItAmongTheDesktopsRecentDocuments) {
  ScopedEnv data("XDG_DATA_HOME", dir.Path() + "share");
  const std::string list = dir.Path() + "share/recently-used.xbel";
  ASSERT_EQ(RecentDocsFile(), list);
  std::filesystem::create_directories(dir.Path() + "share");
  ASSERT_TRUE(WriteWholeFile(
      list,
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
      "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <bookmark href=\"file:///tmp/brief.odt\" added=\"2026-01-02T10:00:00Z\" modified=\"2026-01-02T10:00:00Z\""
      " visited=\"2026-01-02T10:00:00Z\">\n"
      "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"text/plain\"/>"
      "<bookmark:applications><bookmark:application name=\"Schreiber\" exec=\"&apos;schreiber %u&apos;\""
      " modified=\"2026-01-02T10:00:00Z\" count=\"3\"/></bookmark:applications></metadata></info>\n"
      "  </bookmark>\n"
      "</xbel>\n"));
  std::filesystem::copy_file(SaveSampleProject("liste.zpf"), Projects() + "liste.zpf");
  auto xpath = [&](const std::string& expression) {
    std::string out = CommandOutput("xmllint --xpath '" + expression + "' '" + list + "'");
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
  };
  const std::string ours = "//bookmark[@href=\"file://" + Projects() + "liste.zpf\"]";
  auto openList = [&] {
    auto* open = ShowPage<TFrOpen>("FrOpen");
    open->Chooser->SetTypeIndex(0);
    open->Chooser->SelectFile("liste.zpf");
    ASSERT_TRUE(open->BtnWeiter->isEnabled());
    open->BtnWeiter->click();
    ASSERT_TRUE(GProjekt);
    EXPECT_EQ(GProjekt->FileName, Projects() + "liste.zpf");
  };
  ASSERT_NO_FATAL_FAILURE(openList());
  EXPECT_TRUE(XmllintAccepts(list));
  EXPECT_EQ(xpath("count(//bookmark)"), "2");
  EXPECT_EQ(xpath("string(//bookmark[1]/@href)"), "file:///tmp/brief.odt");
  EXPECT_EQ(xpath("string(//*[local-name()=\"application\" and @name=\"Schreiber\"]/@count)"), "3");
  EXPECT_EQ(xpath("count(" + ours + ")"), "1");
  EXPECT_EQ(xpath("string(" + ours + "//*[local-name()=\"application\"]/@name)"),
            QCoreApplication::applicationName().toStdString());
  EXPECT_EQ(xpath("string(" + ours + "//*[local-name()=\"application\"]/@count)"), "1");

  // Opened again: the same entry, counted twice.
  form->CloseProject();
  form->NotifyProjectState(1, 0);
  ASSERT_NO_FATAL_FAILURE(openList());
  EXPECT_EQ(xpath("count(//bookmark)"), "2");
  EXPECT_EQ(xpath("string(" + ours + "//*[local-name()=\"application\"]/@count)"), "2");

  // A damaged list stays byte for byte; the project opens all the same.
  const std::string damaged = "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\">\n  <bookmark href=\"file:///tmp/a";
  ASSERT_TRUE(WriteWholeFile(list, damaged));
  form->CloseProject();
  form->NotifyProjectState(1, 0);
  shown.clear();
  ASSERT_NO_FATAL_FAILURE(openList());
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(ReadWholeFile(list), damaged);
}

// On the new page's project tab Return moves on as Tab does, through the customer box too.
// The order date and the deadline take only a date: another text is refused with its message
// and the field keeps the date it had; a date typed is the project's and its record's.
TEST_F(ProjectFilePagesTest, TheProjectDatesTakeOnlyADate) {
  auto* page = ShowPage<TFrNeu>("FrNeu");
  const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
  EXPECT_EQ(page->PEAuftrag->text(), today);
  EXPECT_EQ(page->PETermin->text(), today);
  for (QLineEdit* field : {page->PEAuftrag, page->PETermin}) {
    shown.clear();
    field->setFocus();
    field->setText(QStringLiteral("31.02.26"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("31.02.26 ist kein gültiges Datum!"));
    EXPECT_EQ(field->text(), today);
  }
  shown.clear();
  page->PETermin->setFocus();
  page->PETermin->setText(QStringLiteral("15.09.2027"));
  QTest::keyClick(page->PETermin, Qt::Key_Return);
  EXPECT_TRUE(shown.empty());
  page->PEdit_NR->setText(QStringLiteral("4711"));
  page->PEdit_PN->setText(QStringLiteral("Halle"));
  page->BtnOK->click();
  QApplication::processEvents();
  ASSERT_TRUE(GProjekt);
  const double days = static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(2027, 9, 15)));
  EXPECT_EQ(GProjekt->ProjektDaten.ZielDatum, days);
  EXPECT_EQ(GProjekt->ProjektDaten.AuftragsDatum,
            static_cast<double>(QDate(1899, 12, 30).daysTo(QDate::currentDate())));
  TDbfTable projekte;
  projekte.Open(ProjekteTableFile(dir.Path() + "db/"));
  ASSERT_EQ(projekte.RecordCount(), 1);
  EXPECT_EQ(projekte.Read(1).Values[pdTermin], "20270915");
}

TEST_F(ProjectFilePagesTest, ReturnMovesThroughTheProjectTabAsTabDoes) {
  auto* page = ShowPage<TFrNeu>("FrNeu");
  page->PEdit_NR->setFocus();
  const std::vector<QWidget*> order{page->PEdit_NR,  page->PEdit_PN,     page->DBLookupComboBox1, page->PEAuftrag,
                                    page->PETermin, page->PEdit_LEITER, page->PEdit_AUSF,        page->PMemo_REM};
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    ASSERT_EQ(page->focusWidget(), order[i]) << i;
    QTest::keyClick(order[i], Qt::Key_Return);
  }
  EXPECT_EQ(page->focusWidget(), page->PMemo_REM);
  EXPECT_TRUE(shown.empty());
}

// The open page, shown while a project is open (through a page remembered before it), first offers
// the open project for saving: Cancel keeps it and the page with what was chosen; Yes saves it, then
// the other project comes. A page that was remembered before is forgotten once a project comes. The
// new-project page does nothing while a project is open.
TEST_F(ProjectFilePagesTest, APageReplacingTheOpenProjectOffersItForSavingFirst) {
  const std::string kept = Projects() + "offen.zpf";
  std::filesystem::copy_file(SaveSampleProject("offen.zpf"), kept);
  std::filesystem::copy_file(kept, Projects() + "andere.zpf");
  ASSERT_TRUE(form->OpenProject(kept));
  form->NotifyProjectState(2, 0);
  GProjekt->ProjektDaten.Remarks = "Nachtrag";
  GProjekt->Modified = true;
  const TZYNProjekt* edited = GProjekt.get();

  auto* open = ShowPage<TFrOpen>("FrOpen");
  form->FM->SaveFrame();  // as the homepage remembers the page it was opened from
  open->Chooser->SelectFile("andere.zpf");
  shown.clear();
  answers = {2};
  EXPECT_FALSE(open->OpenSelected());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8("Das Projekt wurde geändert."))) << shown[0].toStdString();
  EXPECT_EQ(GProjekt.get(), edited);
  EXPECT_EQ(form->FM->CurrentFrame(), QStringLiteral("FrOpen"));
  EXPECT_FALSE(form->Locked());

  // The new-project page does nothing while a project is open: no question, no file.
  auto* neu = ShowPage<TFrNeu>("FrNeu");
  neu->PEdit_NR->setText(QStringLiteral("4711"));
  neu->PEdit_PN->setText(QStringLiteral("Neubau"));
  shown.clear();
  neu->BtnOK->click();
  QApplication::processEvents();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(GProjekt.get(), edited);
  EXPECT_FALSE(std::filesystem::exists(Projects() + "4711.zpf"));

  open = ShowPage<TFrOpen>("FrOpen");
  open->Chooser->SelectFile("andere.zpf");
  answers = {6};
  ASSERT_TRUE(open->OpenSelected());
  ASSERT_TRUE(GProjekt);
  EXPECT_EQ(GProjekt->FileName, Projects() + "andere.zpf");
  EXPECT_TRUE(form->FM->SavedFrame().isEmpty()) << form->FM->SavedFrame().toStdString();
  TZYNProjekt reread;
  reread.LoadProjectFile(kept);
  EXPECT_EQ(reread.ProjektDaten.Remarks, "Nachtrag");
}

TEST_F(ProjectFilePagesTest, AProjectWithADamagedModuleOpensWholeAsARescueAndKeepsItsFile) {
  // The input module's record is spoilt in its last value; everything after it is whole.
  TZYNProjekt sample;
  FillSampleProject(sample);
  TModul& input = *sample.Steuermodule.GetSteuermodul(0)->Module.GetModul(0);
  input.AnalogDaten.LokalZeitPositiv = 111;
  input.AnalogDaten.LokalZeitAuf = 99;
  const std::vector<uint8_t> damaged = WithLastValueSpoilt(sample.StreamBytes(), input);
  const std::string file = Projects() + "modul.zpf";
  WriteFileAtomic(file, damaged.data(), damaged.size());

  auto* open = ShowPage<TFrOpen>("FrOpen");
  open->Chooser->SetTypeIndex(0);
  open->Chooser->SelectFile("modul.zpf");
  shown.clear();
  answers = {IDYES};
  ASSERT_TRUE(open->OpenSelected());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains(QString::fromUtf8("ist beschädigt"))) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(QStringLiteral("Modul \"Taster Flur\" nur teilweise gelesen"))) << shown[0].toStdString();
  ASSERT_TRUE(GProjekt);
  // Reading went on: the module keeps what was read, the rest of the project is all there.
  const TSteuermodul& s0 = *GProjekt->Steuermodule.GetSteuermodul(0);
  ASSERT_EQ(s0.Module.Count(), 2);
  EXPECT_EQ(s0.Module.GetModul(0)->AnalogDaten.LokalZeitPositiv, 111);
  EXPECT_EQ(s0.Module.GetModul(0)->AnalogDaten.LokalZeitAuf, TAnalogDaten().LokalZeitAuf);
  EXPECT_EQ(s0.Module.GetModul(1)->DisplayName(), "Relais Keller");
  EXPECT_EQ(s0.Uhren.Count(), 3);
  EXPECT_EQ(s0.Gruppen.Count(), 1);
  ASSERT_EQ(GProjekt->Steuermodule.Count(), 2);
  EXPECT_EQ(GProjekt->Steuermodule.GetSteuermodul(1)->Merker.Count(), 1);
  // A rescue: no file of its own, changed, and the damaged file as it was.
  EXPECT_TRUE(GProjekt->FileName.empty());
  EXPECT_TRUE(GProjekt->Modified);
  EXPECT_EQ(GProjekt->PartlyReadFrom(), file);
  EXPECT_EQ(ReadFileBytes(file), damaged);
  GProjekt->Modified = false;
}

TEST_F(ProjectFilePagesTest, DeclinedOverwriteCreatesNoProjectAndPostsNoRecord) {
  WriteWholeFile(Projects() + "4711.zpf", "vorhanden");
  answers = {7};
  auto* page = NewProject("4711", "Halle");
  EXPECT_FALSE(GProjekt);
  EXPECT_EQ(ReadWholeFile(Projects() + "4711.zpf"), "vorhanden");
  // The page keeps what was typed: another number can be given without typing the rest again.
  EXPECT_EQ(page->PEdit_NR->text(), QStringLiteral("4711"));
  EXPECT_EQ(page->PEdit_PN->text(), QStringLiteral("Halle"));
  TDbfTable projekte;
  projekte.Open(ProjekteTableFile(dir.Path() + "db/"));
  EXPECT_EQ(projekte.ReadAll().size(), 0u);
  TDbfTable kunden;
  kunden.Open(KundenTableFile(dir.Path() + "db/"));
  ASSERT_EQ(kunden.ReadAll().size(), 1u);  // the seed record of a fresh installation
  EXPECT_EQ(kunden.Read(1).Values[kdName], "ohne Kundendaten");
  kunden.Close();

  // Deleting a customer on this page asks first; No keeps the record.
  answers = {7};
  shown.clear();
  page->DBNavigator1->Delete();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QStringLiteral("Datensatz löschen"));
  EXPECT_EQ(page->DBNavigator1->Count(), 1);
}

// Numbers and names that share a file ("2004" and "2004.zpf" both give 2004.zpf) never replace
// it unasked: the new page and the save-as page ask for either type; No leaves the file as it was.
TEST_F(ProjectFilePagesTest, ASharedFileNameIsNeverReplacedUnasked) {
  NewProject("2004", "Halle");
  ASSERT_TRUE(GProjekt);
  EXPECT_EQ(GProjekt->FileName, Projects() + "2004.zpf");
  EXPECT_EQ(GProjekt->ProjektDaten.ProjektNummer, "2004");
  const std::string first = ReadWholeFile(Projects() + "2004.zpf");
  GProjekt->Modified = false;
  form->CloseProject();
  form->NotifyProjectState(1, 0);

  answers = {7};
  shown.clear();
  auto* page = NewProject("2004.zpf", "Lager");
  EXPECT_FALSE(GProjekt);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains(QString::fromStdString(Projects() + "2004.zpf"))) << shown[0].toStdString();
  EXPECT_EQ(ReadWholeFile(Projects() + "2004.zpf"), first);
  EXPECT_EQ(page->PEdit_PN->text(), QStringLiteral("Lager"));  // kept for another number
  page->Button2->click();  // "Abbrechen" empties the page

  NewProject("4715", "Werk");
  ASSERT_TRUE(GProjekt);
  for (const int type : {0, 1}) {
    SCOPED_TRACE(type);
    const std::string target = Projects() + (type == 0 ? "2004.zpf" : "2004.zcf");
    WriteWholeFile(Projects() + "2004.zcf", "alter Inhalt");
    const std::string before = ReadWholeFile(target);
    shown.clear();
    SaveAs(type == 0 ? "2004.ZCF" : "2004", type, {7, 7});  // no new GUID, no overwrite
    EXPECT_EQ(ReadWholeFile(target), before);
    EXPECT_EQ(GProjekt->FileName, Projects() + "4715.zpf");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[1].contains(QStringLiteral("existiert schon"))) << shown[1].toStdString();
  }
}

TEST_F(ProjectFilePagesTest, TheOverwriteQuestionTakesATranslationWithOtherPlaceholders) {
  // A translation with a stray "%n" and one "%s" too many: the name and the line break fill the
  // first two "%s", the rest stays as it stands.
  const TLanguageTable language(dir.File("LANGUAGE.TXML"),
                                {{Ansi("Die Datei \"%s\" existiert schon.%sSoll die Datei überschrieben werden?"),
                                  "Fichier \"%s\" %n existe.%s%s%d Remplacer?"}});
  WriteWholeFile(Projects() + "4712.zpf", "vorhanden");
  answers = {7};
  shown.clear();
  NewProject("4712", "Halle");
  EXPECT_FALSE(GProjekt);
  EXPECT_EQ(ReadWholeFile(Projects() + "4712.zpf"), "vorhanden");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0], QString::fromUtf8("Fichier \"" + Projects() + "4712.zpf\" %n existe.\n%s%d Remplacer?"));
}

// The first control module's name comes from a language file: a translation whose items do not
// fit the number fills only its number items; the rest stays as it stands.
TEST_F(ProjectFilePagesTest, TheFirstControlModuleTakesATranslatedNameWithOtherPlaceholders) {
  const TLanguageTable language(dir.File("LANGUAGE.TXML"), {{"Steuermodul %1.1d", "Modul %d von %s"}});
  NewProject("4720", "Halle");
  ASSERT_TRUE(GProjekt);
  ASSERT_EQ(GProjekt->Steuermodule.Count(), 1);
  EXPECT_EQ(GProjekt->Steuermodule.GetSteuermodul(0)->DisplayName(), "Modul 0 von %s");
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

std::string ReadWithDbfread(const std::string& table) {
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys, dbfread; t = dbfread.DBF(sys.argv[1], encoding='cp1252'); "
      "[print(r['NUMMER'], r['NAME'], r['ANLAGEDATU'], repr(r['KONTAKT1'])[:30]) for r in t]\" " +
      table;
  return CommandOutput(cmd);
}

TEST_F(ProjectFilePagesTest, CustomerPageNumbersChecksAndWritesReadableRecords) {
  auto* page = ShowPage<TFrKunden>("FrKunden");
  ASSERT_TRUE(page);
  Screenshot(page, "FrKunden");
  TDbfNavigator& nav = *page->DBNavigator1;
  ASSERT_EQ(nav.Count(), 1);
  EXPECT_EQ(page->EVorname->text(), QStringLiteral("ohne Kundendaten"));
  nav.Insert();
  EXPECT_EQ(page->ENummer->text(), QStringLiteral("1"));
  EXPECT_EQ(page->Datum->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
  shown.clear();
  EXPECT_FALSE(nav.Post());  // no name
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QStringLiteral("Eingabe eines Kundennamens erforderlich"));
  EXPECT_EQ(nav.State(), TDataState::Insert);
  page->EVorname->setText(QStringLiteral("Müller Elektro"));
  page->EName->setText(QStringLiteral("Frau Schäfer"));
  page->MKontakt1->setPlainText(QStringLiteral("Rückruf\r\nbis Freitag"));
  EXPECT_TRUE(nav.Post());
  EXPECT_EQ(nav.Count(), 2);
  // Typing starts an edit; deleting asks nothing on this page.
  nav.First();
  page->EStrasse->setText(QStringLiteral("Hauptstraße 1"));
  emit page->EStrasse->textEdited(page->EStrasse->text());
  EXPECT_EQ(nav.State(), TDataState::Edit);
  EXPECT_TRUE(nav.Post());
  nav.First();
  shown.clear();
  nav.Delete();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(nav.Count(), 1);
  form->FM->SetCurrentFrame(QString());  // closes the table

  const std::string out = ReadWithDbfread(KundenTableFile(dir.Path() + "db/"));
  ASSERT_EQ(out.find("No module"), std::string::npos) << "python3-dbfread is missing: " << out;
  EXPECT_NE(out.find("1 Müller Elektro " + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString() +
                     " 'Rückruf\\nbis Freitag"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("ohne Kundendaten"), std::string::npos) << out;  // deleted
}

// An insert left with "Bearbeitung abbrechen": the numbering walked the table to its end, so the
// page shows the last record, not the one shown before.
TEST_F(ProjectFilePagesTest, CustomerPageAfterACancelledInsertShowsTheLastRecord) {
  {
    EnsureKundenTable(KundenTableFile(dir.Path() + "db/"), "ohne Kundendaten");
    TDbfTable kunden;
    kunden.OpenOrCreate(KundenTableFile(dir.Path() + "db/"), KundenFields());
    for (const char* number : {"7", "3"}) {
      std::vector<std::string> v(kdColumnCount);
      v[kdNummer] = number;
      v[kdName] = std::string("Kunde ") + number;
      InsertRecord(kunden, v);
    }
  }
  auto* page = ShowPage<TFrKunden>("FrKunden");
  ASSERT_TRUE(page);
  TDbfNavigator& nav = *page->DBNavigator1;
  ASSERT_EQ(page->ENummer->text(), QStringLiteral("0"));
  nav.Button(nbInsert)->click();
  EXPECT_EQ(page->ENummer->text(), QStringLiteral("8"));  // 0, 7 and 3 in the table
  nav.Button(nbCancel)->click();
  EXPECT_EQ(nav.State(), TDataState::Browse);
  EXPECT_EQ(page->ENummer->text(), QStringLiteral("3"));
  EXPECT_EQ(page->EVorname->text(), QStringLiteral("Kunde 3"));
  EXPECT_FALSE(nav.Button(nbNext)->isEnabled());
  EXPECT_EQ(nav.Count(), 3);
}

// "Kunde..." with a project open shows that project's customer, not the first record.
TEST_F(ProjectFilePagesTest, CustomerPageShowsTheOpenProjectsCustomer) {
  {
    EnsureKundenTable(KundenTableFile(dir.Path() + "db/"), "ohne Kundendaten");
    TDbfTable kunden;
    kunden.OpenOrCreate(KundenTableFile(dir.Path() + "db/"), KundenFields());
    for (const char* name : {"Becker", "Schulz"}) {
      std::vector<std::string> v(kdColumnCount);
      v[kdNummer] = name[0] == 'B' ? "1" : "2";
      v[kdName] = name;
      InsertRecord(kunden, v);
    }
  }
  form->OpenProject(SaveSampleProject("kunde.zpf"));
  GProjekt->KundenDaten.KundenNr = "2";
  auto* page = ShowPage<TFrKunden>("FrKunden");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->ENummer->text(), QStringLiteral("2"));
  EXPECT_EQ(page->EVorname->text(), QStringLiteral("Schulz"));
  form->FM->SetCurrentFrame(QString());
  // Without a customer of its own ("0", from a project made without one): the seed record.
  GProjekt->KundenDaten.KundenNr = "0";
  page = ShowPage<TFrKunden>("FrKunden");
  EXPECT_EQ(page->EVorname->text(), QStringLiteral("ohne Kundendaten"));
}

TEST_F(ProjectFilePagesTest, ProjectPageCopiesOnlyTheOpenProjectsRecord) {
  form->OpenProject(SaveSampleProject("eigen.zpf"));
  GProjekt->ProjektDaten.ProjektNummer = "Haus";
  GProjekt->ProjektDaten.ZielDatum = 99;
  {
    EnsureKundenTable(KundenTableFile(dir.Path() + "db/"), "ohne Kundendaten");
    TDbfTable projekte;
    projekte.OpenOrCreate(ProjekteTableFile(dir.Path() + "db/"), ProjekteFields());
    std::vector<std::string> v(pdColumnCount);
    v[pdProjektnum] = "Fremd";
    v[pdProjektnam] = "Anderes";
    InsertRecord(projekte, v);
    v[pdProjektnum] = "HAUS";
    v[pdProjektnam] = "Eigenes";
    v[pdKundennumm] = "0";
    InsertRecord(projekte, v);
  }
  auto* page = ShowPage<TFrProjekte>("FrProjekte");
  ASSERT_TRUE(page);
  TDbfNavigator& nav = *page->DBNavigator1;
  EXPECT_EQ(page->PN->text(), QStringLiteral("HAUS"));  // positioned without regard to case
  nav.First();
  nav.Edit();
  page->EProjektname->setText(QStringLiteral("Anderes 2"));
  GProjekt->Modified = false;
  EXPECT_TRUE(nav.Post());
  EXPECT_FALSE(GProjekt->Modified);  // another project's record is not copied
  nav.Last();
  nav.Edit();
  page->EProjektname->setText(QStringLiteral("Eigenes Haus"));
  page->ETermin->clear();
  EXPECT_TRUE(nav.Post());
  EXPECT_TRUE(GProjekt->Modified);
  EXPECT_EQ(GProjekt->ProjektDaten.ProjektName, "Eigenes Haus");
  EXPECT_EQ(GProjekt->ProjektDaten.ZielDatum, 0);  // an empty date is no date
  EXPECT_EQ(GProjekt->KundenDaten.FirmenName, "ohne Kundendaten");
}

// The customer box follows the navigator's state: "Datensatz bearbeiten" opens it, so an existing
// record takes another customer; posting or cancelling closes it again.
TEST_F(ProjectFilePagesTest, ProjectPageGivesAnExistingRecordAnotherCustomer) {
  form->OpenProject(SaveSampleProject("kunde.zpf"));
  GProjekt->ProjektDaten.ProjektNummer = "Haus";
  {
    EnsureKundenTable(KundenTableFile(dir.Path() + "db/"), "ohne Kundendaten");
    TDbfTable kunden;
    kunden.OpenOrCreate(KundenTableFile(dir.Path() + "db/"), KundenFields());
    std::vector<std::string> k(kdColumnCount);
    k[kdNummer] = "1";
    k[kdName] = "Becker Bau";
    k[kdFirma] = "Herr Becker";
    InsertRecord(kunden, k);
    TDbfTable projekte;
    projekte.OpenOrCreate(ProjekteTableFile(dir.Path() + "db/"), ProjekteFields());
    std::vector<std::string> v(pdColumnCount);
    v[pdProjektnum] = "Haus";
    v[pdProjektnam] = "Wohnhaus";
    v[pdKundennumm] = "0";
    InsertRecord(projekte, v);
  }
  auto* page = ShowPage<TFrProjekte>("FrProjekte");
  ASSERT_TRUE(page);
  TDbfNavigator& nav = *page->DBNavigator1;
  ASSERT_EQ(page->PN->text(), QStringLiteral("Haus"));
  EXPECT_FALSE(page->DBLC->isEnabled());
  EXPECT_EQ(page->DBLC->currentData().toString(), QStringLiteral("0"));

  // Edit and cancel: the box opens and closes with the record's customer unchanged.
  nav.Button(nbEdit)->click();
  EXPECT_TRUE(page->DBLC->isEnabled());
  nav.Button(nbCancel)->click();
  EXPECT_FALSE(page->DBLC->isEnabled());

  nav.Button(nbEdit)->click();
  ASSERT_TRUE(page->DBLC->isEnabled());
  page->DBLC->setFocus();
  QTest::keyClick(page->DBLC, Qt::Key_Down);  // "1  Becker Bau  Herr Becker"
  EXPECT_EQ(page->DBLC->currentData().toString(), QStringLiteral("1"));
  GProjekt->Modified = false;
  nav.Button(nbPost)->click();
  EXPECT_EQ(nav.State(), TDataState::Browse);
  EXPECT_FALSE(page->DBLC->isEnabled());
  EXPECT_EQ(page->DBLC->currentData().toString(), QStringLiteral("1"));
  EXPECT_TRUE(GProjekt->Modified);
  EXPECT_EQ(GProjekt->KundenDaten.KundenNr, "1");
  EXPECT_EQ(GProjekt->KundenDaten.FirmenName, "Becker Bau");
  EXPECT_EQ(GProjekt->KundenDaten.Ansprechpartner, "Herr Becker");
  form->FM->SetCurrentFrame(QString());  // closes the tables

  const std::string projects = CommandOutput(
      "/usr/bin/python3 -c \"import sys, dbfread; [print(r['PROJEKTNUM'], r['KUNDENNUMM']) for r in "
      "dbfread.DBF(sys.argv[1], encoding='cp1252')]\" " +
      ProjekteTableFile(dir.Path() + "db/"));
  EXPECT_EQ(projects, "Haus 1\n");
}

// A customer record the table refuses stops the project: nothing is saved and the user can correct it.
TEST_F(ProjectFilePagesTest, ARefusedCustomerRecordStopsTheNewProject) {
  auto* page = ShowPage<TFrNeu>("FrNeu");
  page->PageControl1->setCurrentIndex(1);
  page->DBNavigator1->Button(nbInsert)->click();
  Type(page->KEdit_ORT, QStringLiteral("Bonn"));  // no name
  page->PageControl1->setCurrentIndex(0);
  page->PEdit_NR->setText(QStringLiteral("4713"));
  page->PEdit_PN->setText(QStringLiteral("Lager"));
  shown.clear();
  page->BtnOK->click();
  QApplication::processEvents();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0], QStringLiteral("Eingabe eines Kundennamens erforderlich"));
  EXPECT_FALSE(GProjekt);
  EXPECT_FALSE(std::filesystem::exists(Projects() + "4713.zpf"));
  EXPECT_EQ(page->DBNavigator1->State(), TDataState::Insert);
  EXPECT_EQ(page->KEdit_ORT->text(), QStringLiteral("Bonn"));
  EXPECT_EQ(page->PEdit_NR->text(), QStringLiteral("4713"));

  // With the name given the same page creates the project with the stored customer.
  page->PageControl1->setCurrentIndex(1);
  Type(page->KEdit_N, QStringLiteral("Bau AG"));
  page->BtnOK->click();
  QApplication::processEvents();
  ASSERT_TRUE(GProjekt);
  EXPECT_EQ(GProjekt->KundenDaten.KundenNr, "1");
  EXPECT_EQ(GProjekt->KundenDaten.FirmenName, "Bau AG");
  EXPECT_TRUE(std::filesystem::exists(Projects() + "4713.zpf"));
  form->CloseProject();
  form->FM->SetCurrentFrame(QString());  // closes the tables

  const std::string out = ReadWithDbfread(KundenTableFile(dir.Path() + "db/"));
  ASSERT_EQ(out.find("No module"), std::string::npos) << "python3-dbfread is missing: " << out;
  EXPECT_NE(out.find("0 ohne Kundendaten"), std::string::npos) << out;
  EXPECT_NE(out.find("1 Bau AG"), std::string::npos) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;  // no record without a name
  // The project's row names the customer the project took, not the table's own record "0".
  const std::string projects = CommandOutput(
      "/usr/bin/python3 -c \"import sys, dbfread; [print(r['PROJEKTNUM'], r['KUNDENNUMM']) for r in "
      "dbfread.DBF(sys.argv[1], encoding='cp1252')]\" " +
      ProjekteTableFile(dir.Path() + "db/"));
  EXPECT_EQ(projects, "4713 1\n");
}

// The customer chosen in the project tab's box is the one the project takes, also while the
// customer tab holds a change not yet posted: the change goes into the table first, and a change
// the table refuses keeps the box on the tab's customer.
TEST_F(ProjectFilePagesTest, TheChosenCustomerIsTheProjectsCustomerWhileTheTabHoldsAChange) {
  auto* page = ShowPage<TFrNeu>("FrNeu");
  page->PageControl1->setCurrentIndex(1);
  page->DBNavigator1->Button(nbInsert)->click();
  Type(page->KEdit_N, QStringLiteral("Alt GmbH"));
  page->DBNavigator1->Button(nbPost)->click();
  ASSERT_EQ(page->KEdit_KN->text(), QStringLiteral("1"));
  // The box shows the customer posted on the tab.
  EXPECT_EQ(page->DBLookupComboBox1->currentData().toString(), QStringLiteral("1"));

  // A change refused by the table: the message says why and the box stays with the tab's customer.
  page->DBNavigator1->Button(nbEdit)->click();
  page->KEdit_N->clear();
  page->PageControl1->setCurrentIndex(0);
  page->DBLookupComboBox1->setFocus();
  shown.clear();
  QTest::keyClick(page->DBLookupComboBox1, Qt::Key_Up);  // "0  ohne Kundendaten"
  QApplication::processEvents();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0], QStringLiteral("Eingabe eines Kundennamens erforderlich"));
  EXPECT_EQ(page->DBLookupComboBox1->currentData().toString(), QStringLiteral("1"));
  EXPECT_EQ(page->DBNavigator1->State(), TDataState::Edit);

  // A change the table takes: posted, then the tab moves to the customer chosen.
  page->PageControl1->setCurrentIndex(1);
  Type(page->KEdit_N, QStringLiteral("Neu AG"));
  page->PageControl1->setCurrentIndex(0);
  page->DBLookupComboBox1->setFocus();
  QTest::keyClick(page->DBLookupComboBox1, Qt::Key_Up);
  const QString chosen = page->DBLookupComboBox1->currentData().toString();
  EXPECT_EQ(chosen, QStringLiteral("0"));
  EXPECT_EQ(page->DBNavigator1->State(), TDataState::Browse);
  EXPECT_EQ(page->KEdit_KN->text(), chosen);
  page->PEdit_NR->setText(QStringLiteral("4714"));
  page->PEdit_PN->setText(QStringLiteral("Halle"));
  page->BtnOK->click();
  ASSERT_TRUE(GProjekt);
  EXPECT_EQ(QString::fromStdString(GProjekt->KundenDaten.KundenNr), chosen);
  form->CloseProject();
  form->FM->SetCurrentFrame(QString());  // closes the tables
  const std::string out = ReadWithDbfread(KundenTableFile(dir.Path() + "db/"));
  EXPECT_NE(out.find("1 Neu AG"), std::string::npos) << out;
}

}  // namespace
}  // namespace zyn::test
