// The control-module page: add, rename, the receiver flag, deleting (always asked), export and
// import of a control module, and a damaged file that changes nothing.

#include "PageFixture.h"
#include "tests/model/ModelTestSupport.h"
#include "compiler/toollib/FunktionsListe.h"
#include "compiler/toollib/SubFunction.h"
#include "compiler/toollib/Variable.h"
#include "compiler/toollib/ZYNFunction.h"
#include "frames/FrStmBearb.h"
#include "model/Merker.h"
#include "model/base/Filer.h"
#include "model/base/Streams.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "project/Global.h"
#include "project/StmImport.h"
#include "tests/compiler/CompilerFixture.h"
#include "tests/support/Files.h"
#include "tests/support/ProjectFileNames.h"
#include "widgets/common/ZYNDipswitch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <filesystem>

namespace zyn::test {
namespace {

// Every link of a control module as its display text.
std::vector<std::string> LinkTexts(TSteuermodul& stm) {
  std::vector<std::string> texts;
  for (int m = 0; m < stm.Module.Count(); ++m) {
    TModul* modul = stm.Module.GetModul(m);
    for (int i = 0; i < modul->Eingaenge().Count(); ++i) {
      TVerbindungsListe& links = modul->Eingaenge().GetItem(i)->Verbindungen();
      for (int k = 0; k < links.Count(); ++k) texts.push_back(links.GetVerbindung(k)->GetDisplayText());
    }
  }
  return texts;
}

// The open dialog of the import answered with the control-module file.
void ChooseControlModuleFile(TFrStmBearb& page, const std::string& file) {
  page.OnChooseImportFile = [file](const std::string&, int& filter) {
    filter = 1;
    return file;
  };
}

// The address switches of control modules and modules are numbered 1 to 5 from the left, bit 0
// at the left, as on the devices.
TEST_F(PageTest, AddressSwitchesOfControlModulesAndModulesCountFromOne) {
  for (const char* key : {"FrStmBearb", "FrModulBearb"}) {
    SCOPED_TRACE(key);
    auto* page = ShowPage<QWidget>(key);
    ASSERT_NE(page, nullptr);
    auto* ds = page->findChild<TZYNDipswitch*>(QStringLiteral("DS"));
    ASSERT_NE(ds, nullptr);
    EXPECT_EQ(ds->DipCount(), 5);
    EXPECT_EQ(ds->Style(), dsozyn);
    EXPECT_EQ(ds->CounterStart(), 1);
  }
}

TEST_F(PageTest, ControlModulePageAddsRenamesAndStoresTheReceiverFlag) {
  auto* page = ShowPage<TFrStmBearb>("FrStmBearb");
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->MTV->topLevelItemCount(), 2);
  EXPECT_EQ(page->MTV->topLevelItem(1)->text(0), QStringLiteral("STM.01-Steuermodul 1"));
  EXPECT_EQ(page->GList->title(), QStringLiteral(" STM (002/004) "));
  EXPECT_FALSE(page->CAdresse->isEnabled());
  Screenshot(page, "FrStmBearb");
  page->BtnAdd->click();
  EXPECT_EQ(page->MTV->currentItem()->text(0), QStringLiteral("STM.02-Steuermodul 2"));
  EXPECT_EQ(page->DS->Value(), 2);
  EXPECT_EQ(page->CAdresse->currentText(), QStringLiteral("STM.02"));
  page->BtnAdd->click();
  EXPECT_FALSE(page->BtnAdd->isEnabled());
  QTest::keyClick(page->MTV, Qt::Key_Insert);
  EXPECT_EQ(page->MTV->topLevelItemCount(), 4);
  // The new one at address 3 may take the name of another one.
  page->MTV->currentItem()->setText(0, QStringLiteral("Steuermodul 0"));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(page->MTV->currentItem()->text(0), QStringLiteral("STM.03-Steuermodul 0"));
  page->EName->selectAll();
  QTest::keyClicks(page->EName, QStringLiteral("Keller"));
  page->CDCF77->setChecked(true);
  page->BtnOK->click();
  auto saved = SaveAndReload();
  ASSERT_EQ(saved->Steuermodule.Count(), 4);
  TSteuermodul* keller = saved->Steuermodule.GetSteuermodul(3);
  EXPECT_EQ(keller->DisplayName(), "Keller");
  EXPECT_EQ(keller->Adresse(), 3);
  EXPECT_TRUE(keller->DCF77);
  EXPECT_FALSE(saved->Steuermodule.GetSteuermodul(2)->DCF77);
  // The modules of control module 0 survived the merge with their links.
  EXPECT_EQ(saved->Steuermodule.GetSteuermodul(0)->Module.Count(), 2);
  EXPECT_EQ(LinkTexts(*saved->Steuermodule.GetSteuermodul(0)).size(), 2u);
}

TEST_F(PageTest, ControlModuleDeletionAlwaysAsksAndKeepsTheLastOne) {
  SetBoolOption(boConfirmDelete, false);
  auto* page = ShowPage<TFrStmBearb>("FrStmBearb");
  ASSERT_NE(page, nullptr);
  page->MTV->setCurrentItem(page->MTV->topLevelItem(1));
  answers = {IDNO};
  page->BtnDelete->click();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QStringLiteral("Soll die Steuerung \"Steuermodul 1\" wirklich gelöscht werden"));
  EXPECT_EQ(page->MTV->topLevelItemCount(), 2);
  answers = {IDYES};
  page->BtnDelete->click();
  EXPECT_EQ(page->MTV->topLevelItemCount(), 1);
  EXPECT_FALSE(page->BtnDelete->isEnabled());
  QTest::keyClick(page->MTV, Qt::Key_Delete);
  EXPECT_EQ(page->MTV->topLevelItemCount(), 1);
  answers = {IDYES};
  form->FM->SetCurrentFrame(QString());  // leaving applies after the question
  ASSERT_EQ(GProjekt->Steuermodule.Count(), 1);
  EXPECT_EQ(GProjekt->Steuermodule.GetSteuermodul(0)->DisplayName(), "Steuermodul 0");
}

// A project without a control module shows an empty page with its tree grey; the first control
// module added enables it.
TEST_F(PageTest, WithoutAControlModuleTheTreeIsDisabledUntilOneIsAdded) {
  const std::string file = PageTestHome() + "ohne-steuermodul.zpf";
  {
    TZYNProjekt empty;
    empty.BasisDaten = GBasisDaten.get();
    ASSERT_TRUE(empty.SaveProjectFile(file, false));
  }
  GProjekt->Modified = false;
  form->CloseProject();
  ASSERT_TRUE(form->OpenProject(file));
  ASSERT_EQ(GProjekt->Steuermodule.Count(), 0);
  auto* page = ShowPage<TFrStmBearb>("FrStmBearb");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->MTV->topLevelItemCount(), 0);
  EXPECT_FALSE(page->MTV->isEnabled());
  EXPECT_FALSE(page->Details->isEnabled());
  EXPECT_TRUE(page->EName->text().isEmpty());
  ASSERT_TRUE(page->BtnAdd->isEnabled());
  page->BtnAdd->click();
  EXPECT_EQ(page->MTV->topLevelItemCount(), 1);
  EXPECT_TRUE(page->MTV->isEnabled());
  EXPECT_TRUE(page->Details->isEnabled());
  std::remove(file.c_str());
}

// A name typed without ".stm" in the export dialog is the file with it: when that file exists, the
// dialog asks before it is replaced; "Nein" keeps it.
TEST_F(PageTest, TheExportDialogAsksBeforeReplacingAFileNamedWithoutItsExtension) {
  auto* page = ShowPage<TFrStmBearb>("FrStmBearb");
  ASSERT_NE(page, nullptr);
  const std::string file = PageTestHome() + "modul.stm";
  ASSERT_TRUE(WriteWholeFile(file, "alt"));
  bool asked = false;
  QTimer::singleShot(0, page, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    QTimer::singleShot(0, dialog, [&, dialog] {
      auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      asked = question != nullptr;
      if (question) question->button(QMessageBox::No)->click();
      dialog->reject();
    });
    dialog->selectFile(QStringLiteral("modul"));
    static_cast<QDialog*>(dialog)->accept();  // as its "Speichern" button does
  });
  EXPECT_EQ(page->OnChooseExportFile(PageTestHome()), "");
  EXPECT_TRUE(asked) << "the dialog replaced modul.stm without asking";
  EXPECT_EQ(ReadWholeFile(file), "alt");
}

TEST_F(PageTest, ExportThenImportGivesTheSameObjectsAndLinks) {
  auto* page = ShowPage<TFrStmBearb>("FrStmBearb");
  ASSERT_NE(page, nullptr);
  const std::string file = PageTestHome() + "stm0.stm";
  page->MTV->setCurrentItem(page->MTV->topLevelItem(0));
  page->OnChooseExportFile = [&](const std::string&) { return PageTestHome() + "stm0"; };
  page->BtnExport->click();
  ASSERT_TRUE(FileExists(file));
  // A new, empty control module takes the import.
  page->BtnAdd->click();
  EXPECT_TRUE(page->BtnImport->isEnabled());  // a control-module file needs no converter library
  EXPECT_FALSE(page->ConverterPresent());
  const QString importHint = QStringLiteral("Steuermodul oder V1.x\nProjekt importieren");
  EXPECT_EQ(page->BtnImport->toolTip(), importHint);
  page->MTV->setCurrentItem(page->MTV->topLevelItem(1));
  EXPECT_FALSE(page->BtnImport->isEnabled());  // it holds a flag, and the hint says what to choose
  EXPECT_EQ(page->BtnImport->toolTip(),
            importHint + QString::fromUtf8("\nImportiert wird nur in ein leeres Steuermodul: wählen Sie zuerst ein "
                                           "Steuermodul ohne Module, Merker, Uhren und Gruppen."));
  page->MTV->setCurrentItem(page->MTV->topLevelItem(2));
  EXPECT_TRUE(page->BtnImport->isEnabled());
  EXPECT_EQ(page->BtnImport->toolTip(), importHint);
  ChooseControlModuleFile(*page, file);
  answers = {IDYES, IDYES};
  GProjekt->Modified = false;
  ASSERT_TRUE(page->Modified());  // the control module added on the page
  page->BtnImport->click();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("Beta- Status")));
  EXPECT_TRUE(shown[0].contains(QString::fromUtf8("Der Import kann fehlerháft sein und erfolgt auf eigene Gefahr!")));
  EXPECT_TRUE(GProjekt->Modified);
  EXPECT_EQ(GProjekt->ProjektDaten.SoftCreated, "V2.I");
  EXPECT_TRUE(page->Modified());  // the import leaves the page's own state as it was
  EXPECT_TRUE(page->BtnOK->isEnabled());
  ASSERT_EQ(page->MTV->topLevelItemCount(), 3);
  // A stored name other than "Steuermodul" stays as it is.
  EXPECT_EQ(page->MTV->currentItem()->text(0), QStringLiteral("STM.02-Steuermodul 0"));

  auto saved = SaveAndReload();
  ASSERT_EQ(saved->Steuermodule.Count(), 3);
  TSteuermodul& original = *saved->Steuermodule.GetSteuermodul(0);
  TSteuermodul& imported = *saved->Steuermodule.FindByAddress(2);
  EXPECT_NE(imported.InternalName(), original.InternalName());
  ASSERT_EQ(imported.Module.Count(), original.Module.Count());
  for (int m = 0; m < original.Module.Count(); ++m) {
    // The copy in the same project takes fresh internal names: no name is there twice.
    EXPECT_NE(imported.Module.GetModul(m)->InternalName(), original.Module.GetModul(m)->InternalName());
    EXPECT_EQ(imported.Module.GetModul(m)->DisplayName(), original.Module.GetModul(m)->DisplayName());
    EXPECT_EQ(imported.Module.GetModul(m)->Adresse(), original.Module.GetModul(m)->Adresse());
  }
  ASSERT_EQ(imported.Merker.Count(), original.Merker.Count());
  EXPECT_EQ(imported.Merker.FindByAddress(5)->DisplayName(), "Licht");
  EXPECT_EQ(imported.Uhren.Count(), original.Uhren.Count());
  EXPECT_EQ(imported.Texte.Count(), original.Texte.Count());
  EXPECT_EQ(imported.Gruppen.Count(), original.Gruppen.Count());
  // The links are the same, now naming control module 2.
  std::vector<std::string> expected = LinkTexts(original);
  for (std::string& t : expected)
    for (size_t at; (at = t.find("STM.00")) != std::string::npos;) t.replace(at, 6, "STM.02");
  EXPECT_EQ(LinkTexts(imported), expected);
  EXPECT_EQ(expected.size(), 2u);
}

// The conditions of the links of control module `stm` in the saved file; every reference of the
// file checked against the file's own objects.
std::vector<TConditionRecord> SavedConditions(const std::string& file, int stm) {
  EXPECT_EQ(ReferencesNotHeld(ReadProjectFileNames(file), ReadProjectFileLinks(file)), std::vector<std::string>{});
  std::vector<TConditionRecord> conditions;
  for (const TLinkRecord& link : ReadProjectFileLinks(file))
    if (link.Stm == stm) conditions.insert(conditions.end(), link.Conditions.begin(), link.Conditions.end());
  return conditions;
}

// The internal name of the record of that kind and number in control module `stm` of the file.
std::string SavedName(const std::string& file, int stm, const std::string& kind, int number) {
  for (const TNamedRecord& r : ReadProjectFileNames(file))
    if (r.Stm == stm && r.Kind == kind && !r.Numbers.empty() && r.Numbers[0] == number) return r.InternalName;
  return "(no " + kind + " " + std::to_string(number) + ")";
}

// A logic link of control module 0 asks flag 5, input 1 and the daily clock 0 by their internal
// names besides their numbers. Exported and imported into the project it came from (control
// module 2) and into a new project (control module 0), each condition names the imported object
// of its number, not the exporting control module's: an old name is another control module's
// object, or nothing, in the project that takes the file.
TEST_F(PageTest, ImportedLinkConditionsNameTheImportedObjects) {
  TSteuermodul& s0 = *GProjekt->Steuermodule.GetSteuermodul(0);
  TModul& in = *s0.Module.FindModul("INP", 1);
  TModul& out = *s0.Module.FindModul("OUT", 5);
  TVerbindung& link = LinkFromInput(*in.Eingaenge().GetItem(2), in, 0, 1, 2);
  SetModuleEndpoint(link.Target(), out, 0, 1, out.AusShift, 1);
  SetModuleEndpoint(link.ElseTarget(), out, 0, 2, out.AusShift, 1);
  SetCondition(link, 0, kObjMerker, 0, 0, 5, 1, "MRK", s0.Merker.FindByAddress(5)->InternalName());
  SetCondition(link, 1, 2 * in.BasisKlasse + 1, 0, in.Adresse(), 1, 0, in.ModulKennung,
               in.Eingaenge().FindByAddress(1)->InternalName());
  SetCondition(link, 2, kObjUhr, 0, 0, 0, 1, "UHR", s0.Uhren.FindByAddress(0)->InternalName());
  in.Eingaenge().GetItem(2)->Verbindungen().RefreshKeys();
  const std::string exported = PageTestHome() + "logik.stm";
  auto* page = ShowPage<TFrStmBearb>("FrStmBearb");
  ASSERT_NE(page, nullptr);
  page->MTV->setCurrentItem(page->MTV->topLevelItem(0));
  ASSERT_TRUE(page->ExportTo(exported));

  const auto expectOwnNames = [](const std::string& file, int stm) {
    SCOPED_TRACE(file);
    const std::vector<TConditionRecord> conditions = SavedConditions(file, stm);
    ASSERT_EQ(conditions.size(), 3u);
    // In the table's order as the link sorts it: code, then type and the numbers.
    const std::vector<TConditionRecord> expected{
        {1, stm, 1, 1, 0, "INP", SavedName(file, stm, "Eingang", 1)},
        {kObjMerker, stm, 0, 5, 1, "MRK", SavedName(file, stm, "Merker", 5)},
        {kObjUhr, stm, 0, 0, 1, "UHR", SavedName(file, stm, "Uhr", 0)},
    };
    for (const TConditionRecord& c : expected)
      EXPECT_NE(std::find(conditions.begin(), conditions.end(), c), conditions.end()) << c.Code << " " << c.Name;
  };

  // Into the project it came from, as control module 2.
  page->BtnAdd->click();
  page->MTV->setCurrentItem(page->MTV->topLevelItem(2));
  ChooseControlModuleFile(*page, exported);
  answers = {IDYES, IDYES};
  page->BtnImport->click();
  ASSERT_NE(GProjekt->Steuermodule.FindByAddress(2), nullptr);
  const std::string source = PageTestHome() + "quelle.zpf";
  ASSERT_TRUE(GProjekt->SaveProjectFile(source, false));
  expectOwnNames(source, 2);
  expectOwnNames(source, 0);  // the exporting control module keeps its own

  // Into a new project with its one empty control module 0. The page still holds the control
  // module added on it (the import replaced it in the project directly): No drops it.
  GProjekt->Modified = false;
  answers = {IDNO};
  form->FM->SetCurrentFrame(QString());
  form->CloseProject();
  form->InstallProject(NewProjectWithOneControlModule("neu.zpf"));
  form->NotifyProjectState(2, 1);
  page = ShowPage<TFrStmBearb>("FrStmBearb");
  ASSERT_NE(page, nullptr);
  page->MTV->setCurrentItem(page->MTV->topLevelItem(0));
  ASSERT_TRUE(page->BtnImport->isEnabled());
  ChooseControlModuleFile(*page, exported);
  answers = {IDYES, IDYES};
  page->BtnImport->click();
  const std::string fresh = PageTestHome() + "neu.zpf";
  ASSERT_TRUE(GProjekt->SaveProjectFile(fresh, false));
  expectOwnNames(fresh, 0);
}

// The export writes the project's control module at the selected one's address: edits on the
// page not yet applied are not part of it.
TEST_F(PageTest, ExportWritesTheProjectsControlModuleAtTheSelectedAddress) {
  auto* page = ShowPage<TFrStmBearb>("FrStmBearb");
  ASSERT_NE(page, nullptr);
  page->MTV->setCurrentItem(page->MTV->topLevelItem(1));
  page->EName->setFocus();
  page->EName->selectAll();
  QTest::keyClicks(page->EName, QStringLiteral("Keller"));
  page->CDCF77->setChecked(true);
  ASSERT_TRUE(page->Modified());
  const std::string file = PageTestHome() + "working.stm";
  ASSERT_TRUE(page->ExportTo(file));
  // Read back with the model's own reader.
  TMemoryStream stream;
  stream.LoadFromFile(file);
  TSteuermodul exported;
  TReader reader(stream, 1024);
  exported.ReadData(reader);
  TSteuermodul& live = *GProjekt->Steuermodule.FindByAddress(1);
  EXPECT_EQ(exported.DisplayName(), "Steuermodul 1");
  EXPECT_FALSE(exported.DCF77);
  EXPECT_EQ(exported.Adresse(), 1);
  EXPECT_EQ(exported.InternalName(), live.InternalName());
  EXPECT_EQ(exported.Merker.Count(), live.Merker.Count());
  EXPECT_EQ(ControlModuleBytes(exported), ControlModuleBytes(live));
  answers = {IDNO};
}

TEST_F(PageTest, ADamagedImportFileIsRefusedAndTheProjectStaysByteIdentical) {
  auto* page = ShowPage<TFrStmBearb>("FrStmBearb");
  ASSERT_NE(page, nullptr);
  page->MTV->setCurrentItem(page->MTV->topLevelItem(0));
  const std::string whole = PageTestHome() + "whole.stm";
  ASSERT_TRUE(page->ExportTo(whole));
  // Cut in half, and whole but for a module spoilt in its last value (read on with defaults).
  std::vector<uint8_t> cut = ReadFileBytes(whole);
  cut.resize(cut.size() / 2);
  const std::vector<uint8_t> spoilt =
      WithLastValueSpoilt(ReadFileBytes(whole), *GProjekt->Steuermodule.GetSteuermodul(0)->Module.GetModul(0));
  page->BtnAdd->click();
  page->ConverterLibrary = ZYN_FAKE_CONVERTER;
  page->UpdatePage();
  const std::vector<uint8_t> before = GProjekt->StreamBytes();
  for (const auto& [name, bytes] : {std::pair{"cut.stm", cut}, std::pair{"spoilt.stm", spoilt}}) {
    const std::string file = PageTestHome() + name;
    WriteFileAtomic(file, bytes.data(), bytes.size());
    ChooseControlModuleFile(*page, file);
    shown.clear();
    answers = {IDYES, IDYES};
    page->BtnImport->click();
    ASSERT_EQ(shown.size(), 2u) << name;
    EXPECT_TRUE(shown[1].contains(QString::fromUtf8("enthält kein vollständiges Steuermodul"))) << shown[1].toStdString();
    EXPECT_TRUE(shown[1].contains(QString::fromUtf8(name))) << name;
    EXPECT_EQ(GProjekt->StreamBytes(), before) << name;
    EXPECT_EQ(page->MTV->topLevelItemCount(), 3) << name;
    EXPECT_FALSE(form->Locked()) << name;
  }
  EXPECT_TRUE(shown[1].contains(QStringLiteral("Modul \"Taster Flur\" nur teilweise gelesen"))) << shown[1].toStdString();
}

// The addresses of the project's control modules, in list order.
std::vector<int> ControlModuleAddresses(const TZYNProjekt& projekt) {
  std::vector<int> addresses;
  for (int i = 0; i < projekt.Steuermodule.Count(); ++i) addresses.push_back(projekt.Steuermodule.GetItem(i)->Adresse());
  return addresses;
}

// The control-module page with control module 0 exported to a file.
class StmImportTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = ShowPage<TFrStmBearb>("FrStmBearb");
    ASSERT_NE(page, nullptr);
    page->MTV->setCurrentItem(page->MTV->topLevelItem(0));
    ASSERT_TRUE(page->ExportTo(file));
  }
  TFrStmBearb* page = nullptr;
  const std::string file = PageTestHome() + "stm0.stm";
};

// A control module deleted on the page but not applied still holds its address in the project: an
// import takes the lowest address free on the page and in the project, so that discarding the page
// leaves no two control modules on one bus address.
TEST_F(StmImportTest, TakesNoAddressAControlModuleDeletedOnThePageStillHolds) {
  page->BtnAdd->click();  // a new, empty control module at 2
  page->MTV->setCurrentItem(page->MTV->topLevelItem(0));
  answers = {IDYES};
  page->BtnDelete->click();  // control module 0, not yet applied
  ASSERT_EQ(page->MTV->topLevelItemCount(), 2);
  page->MTV->setCurrentItem(page->MTV->topLevelItem(1));
  ASSERT_EQ(page->MTV->currentItem()->text(0), QStringLiteral("STM.02-Steuermodul 2"));
  ASSERT_TRUE(page->BtnImport->isEnabled());
  ChooseControlModuleFile(*page, file);
  answers = {IDYES, IDYES};
  page->BtnImport->click();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(page->MTV->currentItem()->text(0), QStringLiteral("STM.02-Steuermodul 0"));
  EXPECT_EQ(ControlModuleAddresses(*GProjekt), (std::vector<int>{0, 1, 2}));
  // The page's deletion discarded: control module 0 stays, the imported one beside it.
  answers = {IDYES};
  page->BtnCancel->click();
  auto saved = SaveAndReload();
  EXPECT_EQ(ControlModuleAddresses(*saved), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(saved->Steuermodule.FindByAddress(2)->Module.Count(), 2);
}

// Only the stored name "Steuermodul" takes the new address; any other name stays. The import changes
// the project itself: the project counts as modified, while the page's OK and Cancel stay as they were.
TEST_F(StmImportTest, OnlyTheStoredNameSteuermodulTakesTheAddressAndThePageStaysAsItWas) {
  const std::string plainFile = PageTestHome() + "plain.stm";
  GProjekt->Steuermodule.GetSteuermodul(0)->SetDisplayName("Steuermodul");
  ASSERT_TRUE(page->ExportTo(plainFile));
  GProjekt->Steuermodule.GetSteuermodul(0)->SetDisplayName("Steuermodul 0");
  const std::vector<std::pair<std::string, QString>> cases = {{plainFile, QStringLiteral("STM.02-Steuermodul 2")},
                                                              {file, QStringLiteral("STM.03-Steuermodul 0")}};
  for (const auto& [source, expected] : cases) {
    page->BtnAdd->click();  // a new, empty control module, applied
    page->BtnOK->click();
    page->MTV->setCurrentItem(page->MTV->topLevelItem(page->MTV->topLevelItemCount() - 1));
    ASSERT_FALSE(page->Modified());
    ASSERT_TRUE(page->BtnImport->isEnabled());
    ChooseControlModuleFile(*page, source);
    GProjekt->Modified = false;
    answers = {IDYES, IDYES};
    page->BtnImport->click();
    EXPECT_EQ(page->MTV->currentItem()->text(0), expected);
    EXPECT_TRUE(GProjekt->Modified);
    EXPECT_EQ(GProjekt->ProjektDaten.SoftCreated, "V2.I");
    EXPECT_FALSE(page->Modified()) << source;
    EXPECT_FALSE(page->BtnOK->isEnabled());
    EXPECT_FALSE(page->BtnCancel->isEnabled());
  }
}

// With every address held on the page or in the project by another control module the import is
// refused before anything changes.
TEST_F(StmImportTest, WithoutAFreeAddressIsRefusedAndChangesNothing) {
  page->BtnAdd->click();
  page->BtnAdd->click();
  page->BtnOK->click();  // the project holds control modules 0 to 3
  for (int i = 0; i < 3; ++i) {
    page->MTV->setCurrentItem(page->MTV->topLevelItem(1));
    answers = {IDYES};
    page->BtnDelete->click();  // 1, 2 and 3, not yet applied
  }
  page->BtnAdd->click();  // a new one at 1
  ASSERT_EQ(page->MTV->currentItem()->text(0), QStringLiteral("STM.01-Steuermodul 1"));
  const std::vector<uint8_t> before = GProjekt->StreamBytes();
  ChooseControlModuleFile(*page, file);
  shown.clear();
  answers = {IDYES, IDYES};
  page->BtnImport->click();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].startsWith(QString::fromUtf8("Für das importierte Steuermodul ist keine Adresse frei")))
      << shown[1].toStdString();
  EXPECT_EQ(GProjekt->StreamBytes(), before);
  EXPECT_EQ(page->MTV->topLevelItemCount(), 2);
  EXPECT_FALSE(form->Locked());
}

// Deleting a control module asks once whatever the deletion option says, and leaves the option
// as the user set it.
TEST_F(PageTest, DeletingAControlModuleLeavesTheDeletionOptionAlone) {
  for (const bool option : {true, false}) {
    SCOPED_TRACE(option);
    SetBoolOption(boConfirmDelete, option);
    auto* page = ShowPage<TFrStmBearb>("FrStmBearb");
    ASSERT_NE(page, nullptr);
    page->BtnAdd->click();
    shown.clear();
    answers = {IDYES, IDYES};
    page->BtnDelete->click();
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(page->MTV->topLevelItemCount(), 2);
    EXPECT_EQ(GetBoolOption(boConfirmDelete), option);
    answers = {IDNO};
    form->FM->SetCurrentFrame(QString());
  }
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

class ProjectImportTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = ShowPage<TFrStmBearb>("FrStmBearb");
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->ConverterPresent());
    page->ConverterLibrary = ZYN_FAKE_CONVERTER;
    ASSERT_TRUE(page->ConverterPresent());
    for (int i = 0; i < 2; ++i) {
      page->MTV->setCurrentItem(page->MTV->topLevelItem(i));
      ASSERT_TRUE(page->ExportTo(PageTestHome() + "part" + std::to_string(i) + ".stm"));
    }
    TZYNFunktionsListe().SaveToOvrFile(PageTestHome() + "tools.lst");
  }
  std::string Project(const std::string& name, int count) {
    std::string text = "TOOLS " + PageTestHome() + "tools.lst\n";
    for (int i = 0; i < count; ++i) text += PageTestHome() + "part" + std::to_string(i) + ".stm\n";
    const std::string file = PageTestHome() + name;
    WriteFileAtomic(file, text);
    return file;
  }
  // Control module 1 deleted on the page (applied), control module 0 selected: the import of two
  // control modules replaces it and takes the free address 1.
  void ReplaceFirstOnly() {
    page->MTV->setCurrentItem(page->MTV->topLevelItem(1));
    answers = {IDYES};
    page->BtnDelete->click();
    page->BtnOK->click();
    page->MTV->setCurrentItem(page->MTV->topLevelItem(0));
  }
  // The converter's place holds a file that is no library.
  void UseUnloadableConverter() {
    page->ConverterLibrary = PageTestHome() + "kaputt.so";
    WriteFileAtomic(page->ConverterLibrary, std::string("keine Bibliothek"));
  }
  TFrStmBearb* page = nullptr;
};

TEST_F(ProjectImportTest, AddressesTakenByOtherControlModulesAreReportedAndNothingChanges) {
  page->MTV->setCurrentItem(page->MTV->topLevelItem(0));
  const std::vector<uint8_t> before = GProjekt->StreamBytes();
  answers = {IDYES};
  EXPECT_FALSE(page->ImportProject(Project("alt.prj", 2)));
  ASSERT_EQ(shown.size(), 2u);  // the question, then the refusal
  EXPECT_EQ(shown[1], QString::fromUtf8("Das Projekt enthält 2 Steuermodule; die Adressen STM.01 sind schon belegt. "
                                        "Der Import wurde nicht ausgeführt."));
  EXPECT_EQ(GProjekt->StreamBytes(), before);
  // A project the converter cannot read.
  answers = {IDYES};
  EXPECT_FALSE(page->ImportProject(PageTestHome() + "fehlt.prj"));
  EXPECT_EQ(shown.back(), QStringLiteral("Das Projekt konnte nicht importiert werden!"));
  EXPECT_EQ(GProjekt->StreamBytes(), before);
  // A library that cannot be loaded is reported once, as such.
  UseUnloadableConverter();
  shown.clear();
  answers = {IDYES};
  EXPECT_FALSE(page->ImportProject(Project("alt.prj", 2)));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], QString::fromUtf8("Uups: Falsches oder ungültiges ZYN- Plugin!"));
  EXPECT_EQ(GProjekt->StreamBytes(), before);
}

// A tool of the converted tool list that cannot be taken (here a multiplier beyond the range of
// the 6-byte real) is told by its name and left out; the other tools and the control modules are
// imported. A file without a tool list is refused as a whole.
TEST_F(ProjectImportTest, ADamagedToolIsToldAndLeftOutAndTheRestIsImported) {
  TZYNFunktionsListe tools;
  for (const char* name : {"Kaputt", "Heil"}) {
    auto tool = std::make_unique<TZYNFunction>();
    tool->InternalName = std::string("tool_") + name;
    tool->Info.FunctionName = name;
    auto variable = std::make_unique<TVariable>();
    variable->VarName = "ZEIT";
    variable->Einheit.SetText("Sek");
    tool->Variables.Add(std::move(variable));
    const std::string key = tool->InternalName;
    tools.Add(key, std::move(tool));
  }
  tools.SaveToOvrFile(PageTestHome() + "tools.lst");
  std::vector<uint8_t> bytes = ReadFileBytes(PageTestHome() + "tools.lst");
  // The first tool's multiplier: the unit, then the extended value (tag 5, eight bytes of
  // mantissa, then sign and exponent).
  const std::string unit = "Sek";
  const auto at = std::search(bytes.begin(), bytes.end(), unit.begin(), unit.end()) - bytes.begin() +
                  static_cast<long>(unit.size());
  ASSERT_LT(static_cast<size_t>(at) + 10, bytes.size());
  ASSERT_EQ(bytes[static_cast<size_t>(at)], 5);
  bytes[static_cast<size_t>(at) + 8] = 0x80;  // a mantissa of 1
  bytes[static_cast<size_t>(at) + 9] = 0xFE;  // and an exponent far beyond the 6-byte real
  bytes[static_cast<size_t>(at) + 10] = 0x7F;
  WriteFileAtomic(PageTestHome() + "tools.lst", bytes.data(), bytes.size());

  ReplaceFirstOnly();
  const int before = GProjekt->Tools.Count();
  shown.clear();
  answers = {IDYES, IDOK};
  ASSERT_TRUE(page->ImportProject(Project("alt.prj", 2)));
  EXPECT_EQ(GProjekt->Steuermodule.Count(), 2);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), QStringLiteral("Defektes Tool entdeckt: Kaputt"));
  EXPECT_EQ(GProjekt->Tools.Count(), before + 1);
  EXPECT_EQ(GProjekt->Tools.FindByName("Kaputt"), nullptr);
  EXPECT_NE(GProjekt->Tools.FindByName("Heil"), nullptr);

  // No tool list at all: nothing is imported.
  WriteFileAtomic(PageTestHome() + "tools.lst", std::string("keine Liste"));
  const std::vector<uint8_t> kept = GProjekt->StreamBytes();
  shown.clear();
  answers = {IDYES};
  EXPECT_FALSE(page->ImportProject(Project("alt.prj", 2)));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], QString::fromUtf8("Die Datei \"TOOLS.OVR\" enthält keine lesbare Tool-Liste."));
  EXPECT_EQ(GProjekt->StreamBytes(), kept);
}

// The converter writes several control modules by bare names into the current folder: the page
// makes that the project's folder for the call and sets the one before back afterwards.
TEST_F(ProjectImportTest, AConvertedProjectReplacesTheSelectedControlModule) {
  const std::filesystem::path started = std::filesystem::current_path();
  ASSERT_NE(std::filesystem::canonical(started), std::filesystem::canonical(PageTestHome()));
  ReplaceFirstOnly();
  answers = {IDYES};
  ASSERT_TRUE(page->ImportProject(Project("alt.prj", 2)));
  EXPECT_EQ(std::filesystem::current_path(), started);
  EXPECT_TRUE(FileExists(PageTestHome() + "STM.1"));
  EXPECT_TRUE(FileExists(PageTestHome() + "TOOLS.OVR"));
  EXPECT_EQ(GProjekt->ProjektDaten.SoftCreated, "V2.I");
  ASSERT_EQ(GProjekt->Steuermodule.Count(), 2);
  EXPECT_EQ(GProjekt->Steuermodule.FindByAddress(0)->Module.Count(), 2);
  EXPECT_EQ(GProjekt->Steuermodule.FindByAddress(1)->DisplayName(), "Steuermodul 1");
  EXPECT_EQ(page->MTV->topLevelItemCount(), 2);
  // One control module: read from the converter's target file.
  page->MTV->setCurrentItem(page->MTV->topLevelItem(1));
  answers = {IDYES};
  ASSERT_TRUE(page->ImportProject(Project("einzeln.prj", 1)));
  EXPECT_TRUE(FileExists(PageTestHome() + "einzeln.stm"));
  EXPECT_EQ(GProjekt->Steuermodule.FindByAddress(1)->Module.Count(), 2);
  auto saved = SaveAndReload();
  EXPECT_EQ(saved->Steuermodule.Count(), 2);
}

// The question comes before the converter: answered No, no converter runs (no file of it is
// written, a library that cannot be loaded is not told) and nothing changes; answered Yes for a
// project of one control module, it is asked once.
TEST_F(ProjectImportTest, AnsweringNoRunsNoConverter) {
  const std::vector<const char*> written = {"alt.stm", "einzeln.stm", "STM.0", "STM.1", "TOOLS.OVR"};
  for (const char* name : written) std::filesystem::remove(PageTestHome() + name);  // left by an earlier import
  ReplaceFirstOnly();
  const std::vector<uint8_t> before = GProjekt->StreamBytes();
  const std::string question =
      "Wollen Sie das aktuelle Steuermodul wirklich durch das importierte Steuermodul ersetzen?";
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "a library that cannot be loaded" : "the converter");
    if (broken) UseUnloadableConverter();
    shown.clear();
    answers = {IDNO};
    EXPECT_FALSE(page->ImportProject(Project("alt.prj", 2)));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8(question))) << shown[0].toStdString();
    for (const char* name : written) EXPECT_FALSE(FileExists(PageTestHome() + name)) << name;
    EXPECT_EQ(GProjekt->StreamBytes(), before);
    EXPECT_EQ(page->MTV->topLevelItemCount(), 1);
  }
  page->ConverterLibrary = ZYN_FAKE_CONVERTER;
  shown.clear();
  answers = {IDYES};
  ASSERT_TRUE(page->ImportProject(Project("einzeln.prj", 1)));
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_TRUE(FileExists(PageTestHome() + "einzeln.stm"));
}

// A converter that fails with an exception converted nothing: told once, the project, the current
// folder and the window's commands stay as they were.
TEST_F(ProjectImportTest, AConverterThatFailsWithAnExceptionIsTold) {
  const std::filesystem::path started = std::filesystem::current_path();
  page->ConverterLibrary = ZYN_THROWING_CONVERTER;
  page->MTV->setCurrentItem(page->MTV->topLevelItem(0));
  const std::vector<uint8_t> before = GProjekt->StreamBytes();
  shown.clear();
  answers = {IDYES};
  EXPECT_FALSE(page->ImportProject(Project("alt.prj", 2)));
  ASSERT_EQ(shown.size(), 2u);  // the question, then the failure
  EXPECT_EQ(shown[1], QStringLiteral("Das Projekt konnte nicht importiert werden!"));
  EXPECT_EQ(GProjekt->StreamBytes(), before);
  EXPECT_EQ(std::filesystem::current_path(), started);
  EXPECT_FALSE(form->Locked());
}

// A tool with one sub-tool reference to the tool of the given internal name and FunctionName.
std::unique_ptr<TZYNFunction> ToolReferring(const std::string& internalName, const std::string& name,
                                            const std::string& referredKey, const std::string& referredName) {
  auto tool = std::make_unique<TZYNFunction>();
  tool->InternalName = internalName;
  tool->Info.FunctionName = name;
  auto variable = std::make_unique<TVariable>();
  variable->VarName = "SUB";
  variable->SetVarType(vtFunction);
  TVarEntry entry(referredKey, {});
  auto sub = std::make_unique<TZYNSubFunction>();
  sub->FunctionKey = referredKey;
  sub->InternalName = internalName + "_ref";
  sub->Name.SetText(referredName);
  entry.SetSubFunction(std::move(sub));
  variable->Objects().push_back(std::move(entry));
  tool->Variables.Add(std::move(variable));
  return tool;
}

// The converted tool list's tools take new internal names, and the references to them (from the
// other converted tools and from the converted control modules' tools) follow, also when the
// project already has a tool of the same FunctionName; the project's own tools keep their names.
TEST_F(ProjectImportTest, ConvertedToolsAreRenamedAndTheirReferencesFollow) {
  auto present = std::make_unique<TZYNFunction>();
  present->InternalName = "tool_vorhanden";
  present->Info.FunctionName = "Basis";
  const TZYNFunction* kept = GProjekt->Tools.Add("tool_vorhanden", std::move(present));
  TZYNFunktionsListe tools;
  auto basis = std::make_unique<TZYNFunction>();
  basis->InternalName = "ovr_basis";
  basis->Info.FunctionName = "Basis";
  tools.Add("ovr_basis", std::move(basis));
  tools.Add("ovr_nutzer", ToolReferring("ovr_nutzer", "Nutzer", "ovr_basis", "Basis"));
  tools.SaveToOvrFile(PageTestHome() + "tools.lst");
  // The second converted control module holds a tool that refers to the converted one.
  std::unique_ptr<TSteuermodul> second = ReadControlModuleFile(PageTestHome() + "part1.stm");
  second->Tools.Add("stm_nutzer", ToolReferring("stm_nutzer", "Im Steuermodul", "ovr_basis", "Basis"));
  const std::vector<uint8_t> bytes = ControlModuleBytes(*second);
  WriteFileAtomic(PageTestHome() + "part1.stm", bytes.data(), bytes.size());

  ReplaceFirstOnly();
  answers = {IDYES};
  ASSERT_TRUE(page->ImportProject(Project("alt.prj", 2)));

  EXPECT_EQ(kept->InternalName, "tool_vorhanden");
  EXPECT_EQ(GProjekt->Tools.FindByInternalName("tool_vorhanden"), kept);
  const int at = GProjekt->Tools.IndexOf(kept) + 1;
  ASSERT_EQ(GProjekt->Tools.Count(), at + 2);
  const TZYNFunction* imported = GProjekt->Tools.GetFunction(at);
  const TZYNFunction* user = GProjekt->Tools.GetFunction(at + 1);
  ASSERT_EQ(imported->Info.FunctionName, "Basis");
  EXPECT_NE(imported->InternalName, "ovr_basis");
  EXPECT_NE(user->InternalName, "ovr_nutzer");
  EXPECT_EQ(GProjekt->Tools.Key(at), imported->InternalName);
  const TVarEntry& reference = user->Variables.Get(0)->Objects().at(0);
  ASSERT_NE(reference.SubFunction(), nullptr);
  EXPECT_EQ(reference.SubFunction()->FunctionKey, imported->InternalName);
  const TSteuermodul* stm = GProjekt->Steuermodule.FindByAddress(1);
  ASSERT_NE(stm, nullptr);
  const TZYNFunction* inStm = stm->Tools.FindByName("Im Steuermodul");
  ASSERT_NE(inStm, nullptr);
  const TVarEntry& fromStm = inStm->Variables.Get(0)->Objects().at(0);
  ASSERT_NE(fromStm.SubFunction(), nullptr);
  EXPECT_EQ(fromStm.SubFunction()->FunctionKey, imported->InternalName);
}

// The converter hands out a version 1.x project's control modules as STM.0, STM.1, ..., each
// file storing its new address while the links still name control module 0, the only one a
// version 1.x project had. Each imported control module's links then name its own address; a
// control module already in the project keeps its links to control module 0 (the import brings
// a new one).
TEST_F(ProjectImportTest, ConvertedControlModulesLinksNameTheirOwnAddress) {
  const std::string first = PageTestHome() + "part0.stm";
  // The project holds control module 1, which the import replaces, and one at address 3 whose
  // links name control module 0.
  GProjekt->Steuermodule.Remove(GProjekt->Steuermodule.FindByAddress(0));
  std::unique_ptr<TSteuermodul> present = ReadControlModuleFile(first);
  RenameImportedNames(*present, *GUniqueNames);
  present->SetAdresse(3);
  const TSteuermodul* kept = GProjekt->Steuermodule.Add(std::move(present));
  const std::vector<std::string> keptLinks = LinkTexts(*GProjekt->Steuermodule.FindByAddress(3));
  // The second converted file: control module 0's objects and links, stored at address 1.
  std::unique_ptr<TSteuermodul> second = ReadControlModuleFile(first);
  second->SetAdresse(1);
  const std::vector<uint8_t> bytes = ControlModuleBytes(*second);
  WriteFileAtomic(PageTestHome() + "part1.stm", bytes.data(), bytes.size());
  form->FM->SetCurrentFrame(QString());
  page = ShowPage<TFrStmBearb>("FrStmBearb");
  ASSERT_NE(page, nullptr);
  page->ConverterLibrary = ZYN_FAKE_CONVERTER;
  const QList<QTreeWidgetItem*> replaced = page->MTV->findItems(QStringLiteral("STM.01"), Qt::MatchStartsWith);
  ASSERT_EQ(replaced.size(), 1);
  page->MTV->setCurrentItem(replaced[0]);
  answers = {IDYES};
  ASSERT_TRUE(page->ImportProject(Project("alt.prj", 2)));
  ASSERT_EQ(GProjekt->Steuermodule.Count(), 3);
  ASSERT_EQ(keptLinks.size(), 2u);
  for (int address : {0, 1}) {
    SCOPED_TRACE(address);
    std::vector<std::string> expected = keptLinks;
    for (std::string& t : expected)
      for (size_t at = 0; (at = t.find("STM.00", at)) != std::string::npos; at += 6)
        t.replace(at, 6, "STM.0" + std::to_string(address));
    EXPECT_EQ(LinkTexts(*GProjekt->Steuermodule.FindByAddress(address)), expected);
  }
  EXPECT_EQ(GProjekt->Steuermodule.FindByAddress(3), kept);
  EXPECT_EQ(LinkTexts(*GProjekt->Steuermodule.FindByAddress(3)), keptLinks);
}

}  // namespace
}  // namespace zyn::test
