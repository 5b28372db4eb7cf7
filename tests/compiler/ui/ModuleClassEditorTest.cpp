// The module-class editor: catalogues opened and saved, classes edited, channel descriptions,
// the question before closing; and a catalogue saved by the editor read by the programme's
// start-up and offered by the module choice.

#include "EditorFixture.h"
#include "compiler/ui/CompilerDialogs.h"
#include "compiler/ui/FormModulKlassen.h"
#include "frames/FrmModulWahl.h"
#include "model/BasisDaten.h"
#include "model/EABeschreibung.h"
#include "model/ModulClassList.h"
#include "model/base/Cp1252.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "project/Global.h"
#include "shell/FormMain.h"
#include "tests/support/TestHome.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

namespace zyn::test {
namespace {

// The user's folders of a programme started in the test's folder, with the built default system
// data.
struct OwnHome {
  explicit OwnHome(const TempFolder& folder)
      : Data("XDG_DATA_HOME", folder.Path() + "xdg"), Config("XDG_CONFIG_HOME", folder.Path() + "xdg-config") {
    Setup.ProgramPath = folder.Path() + "zyn";
    Setup.DefaultSystemData = std::string(ZYN_BINARY_DIR) + "/data/system";
    Setup.OnMessage = [](const std::string&, TStartMessageButton) {};
  }
  ScopedEnv Data, Config;
  TGlobalSetup Setup;
};

class ModuleClassEditorTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    CopyDefault("BASIS.ZBC");
    CopyDefault("EAFUNCS.XML");
    catalogue = CopyDefault("MODULE.ZBC");
    original = Bytes(catalogue);
    editor = std::make_unique<TFrmModulKlassen>(folder.Path());
    editor->ChooseFile = [this](bool, const QString&, const QString&, const std::string& suggested) {
      return chosen.empty() ? suggested : chosen;
    };
  }
  void TearDown() override {
    editor.reset();
    EditorTest::TearDown();
  }
  // The text as the user leaves it in the field.
  static void Type(QLineEdit* edit, const char* utf8) {
    edit->setText(QString::fromUtf8(utf8));
    emit edit->textEdited(edit->text());
  }
  std::string catalogue, original, chosen;
  std::unique_ptr<TFrmModulKlassen> editor;
};

TEST_F(ModuleClassEditorTest, OpensAndSavesTheCatalogueUnchanged) {
  EXPECT_GT(editor->CBBasis->count(), 7);
  EXPECT_GT(editor->CommandLists().Count(), 0);
  ASSERT_TRUE(editor->OpenCatalogue(catalogue));
  const int n = editor->Catalogue().Count();
  ASSERT_GT(n, 2);
  EXPECT_EQ(editor->TV->topLevelItemCount(), n);
  EXPECT_EQ(editor->TV->topLevelItem(0)->text(0).toStdString(),
            AnsiToUtf8(editor->Catalogue().GetClass(0)->InternalName));
  chosen = folder.File("kopie.zbc");
  ASSERT_TRUE(editor->SaveCatalogueCommand());
  EXPECT_EQ(Bytes(chosen), original);

  // A second catalogue adds its classes after those loaded; the tree shows every class once.
  ASSERT_TRUE(editor->OpenCatalogue(chosen));
  EXPECT_EQ(editor->Catalogue().Count(), 2 * n);
  EXPECT_EQ(editor->TV->topLevelItemCount(), 2 * n);
  EXPECT_TRUE(shown.empty());
}

TEST_F(ModuleClassEditorTest, AFileWithoutTheCatalogueIdentifierIsRefused) {
  ASSERT_TRUE(editor->OpenCatalogue(catalogue));
  const int n = editor->Catalogue().Count();
  // A command-list file: its identifier is not the catalogue's.
  editor->CommandLists().SaveToFile(folder.File("befehle.zbc"), false);
  EXPECT_FALSE(editor->OpenCatalogue(folder.File("befehle.zbc")));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QString::fromUtf8("Keine gültige Modulklassendatei"));
  // A file of another form altogether is refused naming the file.
  EXPECT_FALSE(editor->OpenCatalogue(folder.File("EAFUNCS.XML")));
  EXPECT_TRUE(Shown("EAFUNCS.XML"));
  EXPECT_EQ(editor->Catalogue().Count(), n);
  EXPECT_EQ(editor->TV->topLevelItemCount(), n);
}

TEST_F(ModuleClassEditorTest, ClassDataAreStoredWhenTheyPassTheirCheck) {
  ASSERT_TRUE(editor->OpenCatalogue(catalogue));
  editor->SelectClass(1);
  TModulClass* c = editor->Selected();
  const std::string name = c->InternalName;
  Type(editor->EdInternal, "");
  EXPECT_EQ(c->InternalName, name) << "an empty name is not stored";
  EXPECT_FALSE(editor->LblProblem->text().isEmpty());
  Type(editor->EdInternal, AnsiToUtf8(editor->Catalogue().GetClass(0)->InternalName).c_str());
  EXPECT_EQ(c->InternalName, name) << "the name of another class is not stored";
  Type(editor->EdInternal, "TASTER 16");
  EXPECT_EQ(c->InternalName, "TASTER 16");
  EXPECT_TRUE(editor->LblProblem->text().isEmpty());
  EXPECT_EQ(editor->TV->currentItem()->text(0), QStringLiteral("TASTER 16"));
  editor->EdEin->setValue(6);
  EXPECT_EQ(c->EinCount, 6);
  editor->CBBasis->setCurrentIndex(5);
  EXPECT_EQ(c->BaseClass, 5);
  EXPECT_TRUE(c->Dimmerzusatz());
  EXPECT_TRUE(editor->Modified());
}

TEST_F(ModuleClassEditorTest, NewClassesGetTheirDescriptionsNumberedPerKind) {
  editor->NewClass();
  TModulClass* c = editor->Selected();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->InternalName, "Neue Klasse");
  editor->EdEin->setValue(4);
  editor->EdAus->setValue(2);
  editor->PC->setCurrentIndex(1);
  editor->PC->setCurrentIndex(2);
  ASSERT_EQ(editor->LV[0]->topLevelItemCount(), 4);
  ASSERT_EQ(editor->LV[1]->topLevelItemCount(), 2);
  EXPECT_EQ(editor->LV[0]->topLevelItem(0)->text(0), QStringLiteral("0"));
  EXPECT_EQ(editor->LV[0]->topLevelItem(3)->text(0), QStringLiteral("3"));
  EXPECT_EQ(editor->LV[1]->topLevelItem(0)->text(0), QStringLiteral("1"));
  EXPECT_EQ(editor->LV[1]->topLevelItem(1)->text(1), QStringLiteral("EA-Default Text"));

  // The description dialog stores its three values; the list chosen is given to the next
  // description without one, even when that dialog is cancelled.
  const QString list = QString::fromStdString(AnsiToUtf8(editor->CommandLists().GetList(1)->ListName));
  WhenModal<TFrmEABeschreibung>([list](TFrmEABeschreibung& d) {
    d.EdKanal->setValue(7);
    d.EdDefault->setText(QStringLiteral("Relais Küche"));
    d.CBListe->setCurrentText(list);
    d.accept();
  });
  editor->EditDescription(TChannelKind::Ausgang, 0);
  EXPECT_EQ(c->Ausgaenge.Get(0)->KanalNummer, 7);
  EXPECT_EQ(c->Ausgaenge.Get(0)->DefaultText, Ansi("Relais Küche"));
  EXPECT_EQ(editor->LV[1]->topLevelItem(0)->text(2), list);
  WhenModal<TFrmEABeschreibung>([list](TFrmEABeschreibung& d) {
    EXPECT_EQ(d.CBListe->currentText(), list);
    d.EdDefault->setText(QString());  // refused: a description needs its text
    d.accept();
    EXPECT_TRUE(d.isVisible());
    d.reject();
  });
  editor->EditDescription(TChannelKind::Ausgang, 1);
  EXPECT_EQ(c->Ausgaenge.Get(1)->Funktionen, editor->CommandLists().GetList(1)->ListName);
  EXPECT_EQ(editor->LV[1]->topLevelItem(1)->text(2), list);
  EXPECT_TRUE(Shown("Defaultbezeichnung"));

  // Deleting works on the page of the class data only.
  editor->DeleteClass();
  EXPECT_EQ(editor->Catalogue().Count(), 1);
  editor->PC->setCurrentIndex(0);
  editor->DeleteClass();
  EXPECT_EQ(editor->Catalogue().Count(), 0);
}

TEST_F(ModuleClassEditorTest, SingleClassesAreSavedAndLoadedAndClassesMove) {
  ASSERT_TRUE(editor->OpenCatalogue(catalogue));
  const int n = editor->Catalogue().Count();
  TModulClass* first = editor->Catalogue().GetClass(0);
  chosen = folder.File("einzeln");
  editor->SelectClass(0);
  editor->SaveClassCommand();
  ASSERT_TRUE(editor->LoadClass(folder.File("einzeln.mcl")));
  ASSERT_EQ(editor->Catalogue().Count(), n + 1);
  EXPECT_EQ(editor->Catalogue().GetClass(n)->InternalName, first->InternalName);
  EXPECT_EQ(editor->Selected(), editor->Catalogue().GetClass(n));
  editor->MoveClass(0, 2);
  EXPECT_EQ(editor->Catalogue().GetClass(2), first);
  EXPECT_EQ(editor->TV->topLevelItem(2)->text(0).toStdString(), AnsiToUtf8(first->InternalName));
  EXPECT_FALSE(editor->LoadClass(folder.File("fehlt.mcl")));
  EXPECT_TRUE(Shown("fehlt.mcl"));
}

// The dialogs of a single class open in the programme's system data folder.
TEST_F(ModuleClassEditorTest, SingleClassDialogsOpenInTheSystemDataFolder) {
  ASSERT_TRUE(editor->OpenCatalogue(catalogue));
  editor->SelectClass(0);
  std::vector<std::string> offered;
  editor->ChooseFile = [&](bool, const QString&, const QString& filter, const std::string& suggested) {
    EXPECT_TRUE(filter.contains(QStringLiteral("*.mcl"))) << filter.toStdString();
    offered.push_back(suggested);
    return std::string();
  };
  QTest::mouseClick(editor->BtnSaveClass, Qt::LeftButton);
  QTest::mouseClick(editor->BtnLoadClass, Qt::LeftButton);
  EXPECT_EQ(offered, (std::vector<std::string>{folder.Path(), folder.Path()}));
}

TEST_F(ModuleClassEditorTest, ClosingWithUnsavedChangesAsksAndAFailedSaveKeepsTheEditorOpen) {
  editor->show();
  editor->NewClass();
  chosen = folder.File("kein Ordner/MODULE.ZBC");
  answers = {IDYES};
  editor->close();
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(Shown("kein Ordner/MODULE.ZBC"));
  answers = {IDCANCEL};
  editor->close();
  EXPECT_TRUE(editor->isVisible());
  answers = {IDNO};
  editor->close();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(Bytes(catalogue), original);
}

// The catalogue edited and saved is read by the programme's start-up and offered by the module
// choice of the module page.
TEST_F(ModuleClassEditorTest, TheSavedCatalogueIsReadAtStartAndOfferedByTheModuleChoice) {
  const OwnHome home(folder);
  const TGlobalSetup& setup = home.Setup;
  InitGlobals(setup);
  const std::string system = GetSystemPath();
  ASSERT_FALSE(system.empty());

  TFrmModulKlassen dialog(system);
  dialog.ChooseFile = [](bool, const QString&, const QString&, const std::string& suggested) { return suggested; };
  ASSERT_TRUE(dialog.OpenCatalogue(system + "MODULE.ZBC"));
  dialog.SelectClass(0);
  const int32_t base = dialog.Selected()->BaseClass;
  Type(dialog.EdDisplay, "Taster 8fach (geändert)");
  ASSERT_TRUE(dialog.SaveCatalogueCommand());
  FreeGlobals();

  InitGlobals(setup);
  ASSERT_TRUE(GBasisDaten);
  EXPECT_EQ(GBasisDaten->Katalog.GetClass(0)->DisplayName, Ansi("Taster 8fach (geändert)"));
  int classIndex = 0, groupIndex = 0;
  TFrmModulWahl choice(GBasisDaten->Katalog, classIndex, groupIndex);
  choice.Fill();
  bool offered = false;
  for (int g = 0; g < choice.MT->topLevelItemCount() && !offered; ++g) {
    choice.MT->setCurrentItem(choice.MT->topLevelItem(g));
    for (int i = 0; i < choice.MB->count(); ++i)
      offered = offered || choice.MB->item(i)->text() == QString::fromUtf8("Taster 8fach (geändert)");
  }
  EXPECT_TRUE(offered) << "base class " << base;
  FreeGlobals();
}

// The editor opens empty: the live catalogue is not proposed for an empty list, and replacing a
// catalogue with an empty list is said first (what the file holds now) and keeps a copy.
TEST_F(ModuleClassEditorTest, AnEmptyListNeverReplacesACatalogueSilently) {
  ASSERT_EQ(editor->Catalogue().Count(), 0);
  std::string proposed;
  editor->ChooseFile = [&](bool, const QString&, const QString&, const std::string& suggested) {
    proposed = suggested;
    return std::string();
  };
  QTest::mouseClick(editor->BtnSave, Qt::LeftButton);
  EXPECT_EQ(proposed.find("MODULE.ZBC"), std::string::npos) << proposed;

  // The live file typed in: the question names the classes it holds; "Nein" leaves it whole.
  TModulClassList held;
  held.LoadFromFile(catalogue);
  editor->ChooseFile = [this](bool, const QString&, const QString&, const std::string&) { return catalogue; };
  answers = {IDNO};
  EXPECT_FALSE(editor->SaveCatalogueCommand());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(Shown("Die Liste der Modulklassen ist leer"));
  EXPECT_TRUE(Shown((std::to_string(held.Count()) + " Modulklassen").c_str()));
  EXPECT_EQ(Bytes(catalogue), original);

  // "Ja": a copy of the catalogue is kept, then the empty list is written.
  answers = {IDYES};
  EXPECT_TRUE(editor->SaveCatalogueCommand());
  EXPECT_NE(Bytes(catalogue), original);
  EXPECT_EQ(Bytes(catalogue + ".alt"), original);

  // An empty list over a file that holds no classes needs no question.
  shown.clear();
  EXPECT_TRUE(editor->SaveCatalogueCommand());
  EXPECT_TRUE(shown.empty());
}

// A catalogue that does not read whole holds classes the programme could not read: saving over it
// keeps it as its copy first.
TEST_F(ModuleClassEditorTest, ACatalogueThatDoesNotReadWholeIsKeptBeforeItIsSavedOver) {
  const std::string cut = original.substr(0, original.size() / 2);
  ASSERT_TRUE(WriteWholeFile(catalogue, cut));
  const std::string copy = catalogue + ".beschädigt";
  // Opened, it is refused naming the file; opening writes nothing.
  EXPECT_FALSE(editor->OpenCatalogue(catalogue));
  EXPECT_TRUE(Shown("MODULE.ZBC"));
  EXPECT_FALSE(std::filesystem::exists(copy));
  editor->NewClass();
  chosen = catalogue;
  ASSERT_TRUE(editor->SaveCatalogueCommand());
  EXPECT_EQ(Bytes(copy), cut);
  TModulClassList saved;
  saved.LoadFromFile(catalogue);
  EXPECT_EQ(saved.Count(), 1);
  // A whole catalogue saved over needs no copy.
  ASSERT_TRUE(editor->SaveCatalogueCommand());
  EXPECT_FALSE(std::filesystem::exists(copy + "1"));
}

// The system's own catalogue, cut: opening it offers the installed one in its place, naming the
// file and its copy; "Nein" is the default answer and writes nothing, "Ja" puts the installed
// catalogue there and opens it.
TEST_F(ModuleClassEditorTest, TheDamagedSystemCatalogueIsReplacedByTheInstalledOneOnlyOnYes) {
  const OwnHome home(folder);
  InitGlobals(home.Setup);
  const std::string system = GetSystemPath() + "MODULE.ZBC";
  const std::string cut = original.substr(0, original.size() / 3);
  ASSERT_TRUE(WriteWholeFile(system, cut));
  const std::string copy = system + ".beschädigt";

  TFrmModulKlassen dialog(GetSystemPath());
  unsigned flags = 0;
  SetMessageDlgHook([&](const QString& text, const QString&, unsigned type) {
    shown.push_back(text);
    flags = type;
    const int a = answers.empty() ? IDOK : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    return a;
  });
  answers = {IDNO};
  EXPECT_FALSE(dialog.OpenCatalogue(system));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains(QString::fromStdString(system + "\" ist besch"))) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(QString::fromStdString(copy))) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(QStringLiteral("mitgelieferte Fassung"))) << shown[0].toStdString();
  EXPECT_TRUE(flags & MB_DEFBUTTON2) << "the default answer writes over the file";
  EXPECT_EQ(Bytes(system), cut);
  EXPECT_EQ(Bytes(copy), cut);
  EXPECT_EQ(dialog.Catalogue().Count(), 0);

  answers = {IDYES};
  ASSERT_TRUE(dialog.OpenCatalogue(system));
  EXPECT_EQ(Bytes(system), original);
  EXPECT_EQ(Bytes(copy), cut);
  EXPECT_FALSE(std::filesystem::exists(copy + "1"));
  TModulClassList installed;
  installed.LoadFromFile(folder.File("MODULE.ZBC"));
  EXPECT_EQ(dialog.Catalogue().Count(), installed.Count());
  EXPECT_EQ(dialog.TV->topLevelItemCount(), installed.Count());
  FreeGlobals();
}

TEST(CompilerDialogs, TheEditorsAreRegisteredWithTheDevelopmentMenu) {
  RegisterCompilerDialogs();
  for (const char* item : {"Modulklassen1", "FEditStandard", "FEditUser"})
    EXPECT_TRUE(static_cast<bool>(RegisteredCommand(item))) << item;
}

}  // namespace
}  // namespace zyn::test
