// The page designer, the property dialogs, the users page and the settings page on a project
// with one control module: input module INP 3 (two push buttons), output module OUT 5 (two
// switch outputs with their feedback channels) and one flag.

#include "compiler/ProjectCompile.h"
#include "model/EAFunktionen.h"
#include "model/Kanal.h"
#include "model/Merker.h"
#include "model/Modul.h"
#include "model/base/Cp1252.h"
#include "model/base/XMLIniFile.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"
#include "tests/compiler/ImageLinks.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Files.h"
#include "tests/support/ProgrammeGlobals.h"
#include "tests/support/TestHome.h"
#include "tests/visu/ui/VisuUiFixture.h"
#include "visu/VisuDesignRules.h"
#include "visu/VisuProject.h"
#include "visu/ui/FrameVisuEntwurf.h"
#include "visu/ui/FrameVisuPages.h"
#include "visu/ui/UserAdminFrame.h"
#include "visu/ui/VisuButtons.h"
#include "visu/ui/VisuControls.h"
#include "visu/ui/VisuFrames.h"
#include "visu/ui/VisuLogger.h"
#include "visu/ui/VisuLogin.h"
#include "visu/ui/VisuPageFrame.h"
#include "visu/ui/VisuPropertyDialogs.h"
#include "widgets/controls/ZCLSpinEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QCursor>
#include <QFontDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

void EnsureGlobals() {
  EnsureProgrammeGlobals();
  RegisterVisuPages();
}

template <class T>
void AddChannel(TModul& m, int address, const std::string& name) {
  auto k = std::make_unique<T>();
  k->SetInternalName(m.InternalName() + "_" + std::to_string(address));
  k->SetDisplayName(name);
  k->SetAdresse(address);
  if constexpr (std::is_same_v<T, TEingang>)
    m.Eingaenge().Add(std::move(k));
  else if constexpr (std::is_same_v<T, TAusgang>)
    m.Ausgaenge().Add(std::move(k));
  else
    m.Rueckmeldungen().Add(std::move(k));
}

class VisuDesignerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureGlobals();
    SetMessageDlgHook([this](const QString& text, const QString&, unsigned) {
      shown.push_back(text.toStdString());
      return static_cast<int>(IDOK);
    });
    GProjekt = std::make_unique<TZYNProjekt>();
    auto stm = std::make_unique<TSteuermodul>();
    stm->SetInternalName("STM0");
    stm->SetDisplayName("Steuermodul 0");
    stm->SetAdresse(1);
    TSteuermodul& s = *GProjekt->Steuermodule.Add(std::move(stm));
    const auto module = [&s](const std::string& name, int basis, int address) -> TModul& {
      auto m = std::make_unique<TModul>();
      m->SetInternalName(name);
      m->SetDisplayName(name == "INP" ? "Taster Flur" : "Relais Keller");
      m->BasisKlasse = basis;
      m->SetAdresse(address);
      m->ModulKennung = name;
      m->ModulKlasse = name;
      m->EinShift = 2;
      m->AusShift = 4;
      return *s.Module.Add(std::move(m));
    };
    TModul& in = module("INP", 0, 3);
    AddChannel<TEingang>(in, 0, "Taster Tür");
    AddChannel<TEingang>(in, 1, "Taster Bad");
    TModul& out = module("OUT", 2, 5);
    AddChannel<TAusgang>(out, 0, "Licht Flur");
    AddChannel<TAusgang>(out, 1, "Licht Bad");
    AddChannel<TRueckmeldung>(out, 0, "RM Flur");
    auto flag = std::make_unique<TMerker>();
    flag->SetInternalName("MRK7");
    flag->SetDisplayName("Nacht");
    flag->SetAdresse(7);
    s.Merker.Add(std::move(flag));
    GProjekt->VisuProject().UserData.AddDefaultUser();
    GProjekt->Modified = false;
  }
  void TearDown() override {
    designer.reset();
    GProjekt.reset();
    SetMessageDlgHook({});
  }

  TFrVisuEntwurf& Designer() {
    if (!designer) {
      designer = std::make_unique<TFrVisuEntwurf>();
      designer->resize(1200, 800);
      designer->show();
      designer->FrameActivate();
    }
    return *designer;
  }
  TVisuProject& Visu() { return GProjekt->VisuProject(); }

  // Selects the tree node whose caption ends with the text.
  static void Pick(QTreeWidget* tree, const std::string& text) {
    const QList<QTreeWidgetItem*> found =
        tree->findItems(QString::fromStdString(text), Qt::MatchEndsWith | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << text;
    tree->setCurrentItem(found.front());
  }
  TVisuComponent* Insert(int kind, int x, int y) {
    TVisuDesignFrame* page = Designer().CurrentPage();
    page->AskCaption = [](const std::string&, const std::string&, const std::string&) { return std::string("Weiter"); };
    Designer().PaletteClick(kind);
    return page->InsertControl(page->InsertComponent, x, y);
  }

  std::vector<std::string> shown;
  std::unique_ptr<TFrVisuEntwurf> designer;
  TempFolder folder{"visu_designer"};
};

bool XmllintAccepts(const fs::path& file) {
  const std::string cmd = "xmllint --noout '" + file.string() + "' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

TEST_F(VisuDesignerTest, TwoPagesWithNavigationAndBoundStatusSurviveSaveReopenAndExport) {
  TFrVisuEntwurf& d = Designer();
  TVisuDesignFrame* first = d.NewPage();
  TVisuDesignFrame* second = d.NewPage();
  ASSERT_EQ(Visu().PageCount(), 2);
  EXPECT_NE(first->Name(), second->Name());
  d.RenamePage(1, "Keller");
  d.SelectPage(0);
  d.SetAsStartPage();
  auto* nav = dynamic_cast<TNavigationButton*>(Insert(8, 10, 10)->Self());
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(nav->Caption(), "Weiter");
  auto* led = dynamic_cast<TVisuRoundLED*>(Insert(1, 200, 100)->Self());
  auto* led2 = dynamic_cast<TVisuRoundLED*>(Insert(1, 300, 100)->Self());
  ASSERT_TRUE(led && led2);

  d.NavList->setCurrentRow(1);
  EXPECT_TRUE(d.AcceptsDrag(nav, d.NavList));
  EXPECT_FALSE(d.AcceptsDrag(nav, d.TVOutputs));
  d.DropOn(nav, d.NavList);
  EXPECT_EQ(nav->GetTarget(), second->Name() + ".vpg");
  // The hint is the target as the drop set it, also after the page is renamed.
  EXPECT_EQ(nav->Hint(), second->Name() + ".vpg");
  d.RenamePage(1, "Heizungskeller");
  EXPECT_EQ(nav->Hint(), second->Name() + ".vpg");
  d.RenamePage(1, "Keller");

  Pick(d.TVOutputs, "Licht Bad");
  EXPECT_TRUE(d.AcceptsDrag(led, d.TVOutputs));
  EXPECT_FALSE(d.AcceptsDrag(led, d.NavList));
  d.DropOn(led, d.TVOutputs);
  EXPECT_EQ(led->VisuData.Steuermodul, 1);
  EXPECT_EQ(led->VisuData.Modul, 2 * 32 + 5);
  EXPECT_EQ(led->VisuData.Kanal, 1);
  EXPECT_EQ(led->VisuData.Hint, "STM.01.OUT.05.01\rLicht Bad");
  ASSERT_EQ(Visu().DispatcherList.Count(), 1);
  d.DropOn(led2, d.TVOutputs);  // the same channel again: no second entry
  EXPECT_EQ(Visu().DispatcherList.Count(), 1);
  EXPECT_EQ(Visu().DispatcherList.Item(0).InternalName, "OUT_1");
  EXPECT_EQ(Visu().DispatcherList.Item(0).KanalArt, static_cast<int32_t>(TKanalArt::kaAusgang));
  EXPECT_TRUE(GProjekt->Modified);

  const std::string file = folder.File("Anlage.zpf");
  ASSERT_TRUE(GProjekt->SaveProjectFile(file, false));
  TZYNProjekt back;
  back.LoadProjectFile(file);
  TVisuProject& v2 = back.VisuProject();
  ASSERT_EQ(v2.PageCount(), 2);
  ASSERT_NE(dynamic_cast<TVisuDesignFrame*>(v2.GetPage(0)), nullptr);  // the programme's projects build design pages
  for (int i = 0; i < 2; ++i) EXPECT_EQ(v2.GetPage(i)->MakeRecord(), Visu().GetPage(i)->MakeRecord()) << i;
  EXPECT_EQ(v2.GetPage(1)->DisplayName(), "Keller");
  EXPECT_EQ(v2.FirstPage, first->Name());
  ASSERT_EQ(v2.DispatcherList.Count(), 1);
  EXPECT_EQ(v2.DispatcherList.Item(0), Visu().DispatcherList.Item(0));
  auto* navBack = Find<TNavigationButton>(dynamic_cast<TVisuDesignFrame*>(v2.GetPage(0)));
  ASSERT_NE(navBack, nullptr);
  EXPECT_EQ(navBack->GetTarget(), second->Name() + ".vpg");

  const fs::path rt = folder.Dir() / "Laufzeit";
  fs::create_directory(rt);
  v2.ExportRunTime(rt.string());
  EXPECT_TRUE(XmllintAccepts(rt / "ZYNVisu.ini"));
  EXPECT_TRUE(XmllintAccepts(rt / "ZYNVisu.dol"));
  {
    TXMLIniFile ini((rt / "ZYNVisu.ini").string());
    EXPECT_EQ(ini.ReadString("Options", "FirstPage", "?"), first->Name() + ".vpg");
  }
  TXMLDispatcherObjectList channels;
  channels.ReadXML((rt / "ZYNVisu.dol").string());
  ASSERT_EQ(channels.Count(), 1);
  EXPECT_EQ(channels.Item(0).Modul, 69);
  TUserDataList users;
  ASSERT_TRUE(users.LoadUsersFromFile((rt / "VisuUserData.udf").string()));
  EXPECT_NE(users.FindByName("Administrator"), nullptr);
  for (int i = 0; i < 2; ++i) {
    TVisuPage page;
    page.LoadFromFile((rt / "Pages" / (v2.GetPage(i)->Name() + ".vpg")).string());
    EXPECT_EQ(page.Record(), v2.GetPage(i)->MakeRecord()) << i;
  }
}

// The property of every control record of a page (any depth) that has it.
std::vector<int32_t> IntegersOf(const TComponentRecord& rec, const char* name) {
  std::vector<int32_t> found;
  if (const TPropertyRecord* p = rec.FindProperty(name)) found.push_back(p->Value.AsInteger());
  for (const TComponentRecord& child : rec.Children)
    for (int32_t v : IntegersOf(child, name)) found.push_back(v);
  return found;
}

// The trees list a module once one of its channels has a name (not only blanks), also when every
// named output is reserved, and below it only the named channels that can be bound.
TEST_F(VisuDesignerTest, TreesListEveryModuleWithANamedChannelAndOnlyItsNamedChannels) {
  TSteuermodul& s = *GProjekt->Steuermodule.GetSteuermodul(0);
  const auto add = [&s](const char* kennung, const char* klasse, int basis, int address, const char* name) -> TModul& {
    auto m = std::make_unique<TModul>();
    m->SetInternalName(std::string(kennung) + std::to_string(address));
    m->SetDisplayName(name);
    m->BasisKlasse = basis;
    m->SetAdresse(address);
    m->ModulKennung = kennung;
    m->ModulKlasse = klasse;
    return *s.Module.Add(std::move(m));
  };
  TModul& reserved = add("OUT", "OUT", 2, 6, "Reserve");
  AddChannel<TAusgang>(reserved, 0, "Licht Garage");
  reserved.Ausgaenge().GetItem(0)->SetReserviert(true);
  AddChannel<TAusgang>(add("OUT", "OUT", 2, 7, "Leer"), 0, "   ");
  TModul& cellar = add("INP", "INP", 0, 4, "Keller");
  AddChannel<TEingang>(cellar, 0, "  ");
  AddChannel<TEingang>(cellar, 1, "Taster Keller");
  add("PIR", "Input PIR", 0, 9, "Bewegung");

  TFrVisuEntwurf& d = Designer();  // activation fills the trees
  const auto node = [](QTreeWidget* tree, const char* text) -> QTreeWidgetItem* {
    const auto found = tree->findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive);
    return found.size() == 1 ? found.front() : nullptr;
  };
  const auto children = [](QTreeWidgetItem* item) {
    QStringList texts;
    for (int i = 0; item && i < item->childCount(); ++i) texts << item->child(i)->text(0);
    return texts;
  };
  ASSERT_EQ(d.TVOutputs->topLevelItemCount(), 1);
  ASSERT_EQ(d.TVInputs->topLevelItemCount(), 1);
  EXPECT_EQ(d.TVOutputs->topLevelItem(0)->text(0), "Steuermodul 0");
  QTreeWidgetItem* reserve = node(d.TVOutputs, "OUT.06-Reserve");
  ASSERT_NE(reserve, nullptr);
  EXPECT_TRUE(children(reserve).isEmpty());
  EXPECT_EQ(node(d.TVOutputs, "OUT.07-Leer"), nullptr);
  EXPECT_EQ(children(node(d.TVOutputs, "OUT.05-Relais Keller")), QStringList({"OUT.05.00-Licht Flur", "OUT.05.01-Licht Bad"}));
  EXPECT_EQ(children(node(d.TVInputs, "INP.04-Keller")), QStringList({"INP.04.01-Taster Keller"}));
  QTreeWidgetItem* pir = node(d.TVInputs, "PIR.09-Bewegung");
  ASSERT_NE(pir, nullptr);
  EXPECT_TRUE(children(pir).isEmpty());
  EXPECT_EQ(node(d.TVOutputs, "PIR.09-Bewegung"), nullptr);
  EXPECT_NE(node(d.TVFlags, "MRK.00.007-Nacht"), nullptr);
  // The back references are set for every channel, listed or not.
  EXPECT_EQ(reserved.Ausgaenge().GetItem(0)->Modul, &reserved);
  EXPECT_EQ(cellar.Eingaenge().GetItem(0)->Steuermodul, &s);
}

// A control module whose modules have inputs and outputs, none of them used, still has its root
// node in both trees, with nothing below it.
TEST_F(VisuDesignerTest, AControlModuleWithOnlyUnusedChannelsKeepsItsRootNodes) {
  auto stm = std::make_unique<TSteuermodul>();
  stm->SetInternalName("STM2");
  stm->SetDisplayName("Steuermodul 2");
  stm->SetAdresse(2);
  TSteuermodul& s = *GProjekt->Steuermodule.Add(std::move(stm));
  for (const char* kennung : {"INP", "OUT"}) {
    auto m = std::make_unique<TModul>();
    m->SetInternalName(std::string(kennung) + "2");
    m->SetDisplayName(kennung);
    m->BasisKlasse = std::string(kennung) == "INP" ? 0 : 2;
    m->SetAdresse(1);
    m->ModulKennung = kennung;
    m->ModulKlasse = kennung;
    TModul& modul = *s.Module.Add(std::move(m));
    if (std::string(kennung) == "INP")
      AddChannel<TEingang>(modul, 0, " ");
    else
      AddChannel<TAusgang>(modul, 0, "");
  }
  TFrVisuEntwurf& d = Designer();
  for (QTreeWidget* tree : {d.TVInputs, d.TVOutputs}) {
    ASSERT_EQ(tree->topLevelItemCount(), 2) << tree->objectName().toStdString();
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Steuermodul 2");
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 0);
  }
}

TEST_F(VisuDesignerTest, DesignedPagesReachTheModulesCompiledReaddressedExportedAndDeleted) {
  TFrVisuEntwurf& d = Designer();
  TSteuermodul& stm = *GProjekt->Steuermodule.GetSteuermodul(0);
  TModul& in = *stm.Module.GetModul(0);
  TModul& out = *stm.Module.GetModul(1);
  TVisuDesignFrame* first = d.NewPage();
  d.SetAsStartPage();
  auto* led = dynamic_cast<TVisuRoundLED*>(Insert(1, 10, 10)->Self());
  auto* button = dynamic_cast<TTeleButton*>(Insert(11, 100, 10)->Self());
  ASSERT_TRUE(led && button);
  Pick(d.TVOutputs, "Licht Bad");
  d.DropOn(led, d.TVOutputs);
  // The hint names the command as the command choice gives it: by its old name when it has one.
  TEABaseFunction command;
  command.Command = 2;
  command.DisplayName = "Umschalten";
  command.OldName = Ansi("Inversé");
  d.ChooseCommand = [&command](const TKanal&, std::string& suffix) {
    suffix = ":" + command.OldName;
    return &command;
  };
  d.EditParameter = [](const TEABaseFunction&, uint8_t[2]) { return false; };
  Pick(d.TVOutputs, "Licht Flur");
  d.DropOn(button, d.TVOutputs);
  EXPECT_EQ(button->Hint(), Ansi("STM.01.OUT.05.00:Inversé\rLicht Flur"));

  d.NewPage();
  auto* indicator = dynamic_cast<TVisuTextIndicator*>(Insert(5, 10, 10)->Self());
  auto* index = dynamic_cast<TIndexControl*>(Insert(15, 200, 10)->Self());
  ASSERT_TRUE(indicator && index);
  Pick(d.TVOutputs, "Licht Flur");
  d.DropOn(indicator, d.TVOutputs);
  in.FindEingang(1)->BefehlsListe = "Eingangsfunktionen Taster";
  TFrmIndexFunction assign(*GProjekt, *index, in.FindEingang(1));
  ASSERT_TRUE(assign.Resolved());
  ASSERT_GT(assign.Commands->count(), 0);
  assign.Functions->setCurrentRow(0);
  assign.Commands->setCurrentRow(0);
  assign.LinkSelection();
  assign.Apply();
  ASSERT_GE(index->EinIndex.Command, 0);

  // Compiled through the one builder: the index control's telegram is an operation 41 in the
  // list of its input's event, the outputs shown on both pages are reported.
  {
    TProjectCompile compile(*GProjekt);
    ASSERT_TRUE(compile.Build());
    const TBinData& image = *compile.Driver().Image(1);
    const int event = ((1 << in.EinShift) | index->EinIndex.Command) & 0xFF;
    const int telegram = index->EinIndex.Index;
    EXPECT_EQ(EventListBytes(image, 3, event, 5),
              (std::vector<uint8_t>{41, 254, 18, uint8_t(telegram >> 8), uint8_t(telegram & 0xFF)}));
    EXPECT_TRUE(OutputReported(image, 69, 1));  // the LED
    EXPECT_TRUE(OutputReported(image, 69, 0));  // the indicator
    EXPECT_EQ(in.FindEingang(1)->Verbindungen().Count(), 0);
  }

  // The output module moves from address 5 to 6: every control, every hint and the channel list.
  GProjekt->ObjectAddressChanged(1, 2, &out, 5, 6);
  out.SetAdresse(6);
  EXPECT_EQ(led->VisuData.Modul, 70);
  EXPECT_EQ(led->VisuData.Hint, "STM.01.OUT.06.01\rLicht Bad");
  // The tips the designer shows name the new address at once (the address passes a parked number).
  EXPECT_EQ(led->toolTip(), QStringLiteral("STM.01.OUT.06.01\nLicht Bad"));
  EXPECT_EQ(indicator->toolTip(), HintToolTip(indicator->VisuData.Hint));
  EXPECT_EQ(indicator->VisuData.Modul, 70);
  TTeleType type;
  int32_t s, m, k, befehl, shift, parameter;
  button->GetTelegram(type, s, m, k, befehl, shift, parameter);
  EXPECT_EQ(m, 70);
  EXPECT_EQ(button->Hint(), Ansi("STM.01.OUT.06.00:Inversé\rLicht Flur"));
  for (int i = 0; i < Visu().DispatcherList.Count(); ++i) EXPECT_EQ(Visu().DispatcherList.Item(i).Modul, 70);

  const fs::path rt = folder.Dir() / "Laufzeit";
  fs::create_directory(rt);
  Visu().ExportRunTime(rt.string());
  for (int i = 0; i < Visu().PageCount(); ++i) {
    TVisuPage page;
    page.LoadFromFile((rt / "Pages" / (Visu().GetPage(i)->Name() + ".vpg")).string());
    for (const char* name : {"VisuData.Modul", "Telegram.Modul"})
      for (int32_t v : IntegersOf(page.Record(), name)) EXPECT_EQ(v, 70) << i << name;
    // New pages are white, in the export too.
    const TPropertyRecord* color = page.Record().FindProperty("Color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->Value.AsIdent(), "clWhite");
  }
  TXMLDispatcherObjectList channels;
  channels.ReadXML((rt / "ZYNVisu.dol").string());
  ASSERT_EQ(channels.Count(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(channels.Item(i).Modul, 70);

  // White pages stay white after saving and reopening.
  const std::string file = folder.File("Weiss.zpf");
  ASSERT_TRUE(GProjekt->SaveProjectFile(file, false));
  {
    TZYNProjekt back;
    back.LoadProjectFile(file);
    auto* page = dynamic_cast<TVisuDesignFrame*>(back.VisuProject().GetPage(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Color(), TVisuColors::clWhite);
    EXPECT_EQ(page->palette().color(QPalette::Window), QColor(Qt::white));
  }
  EXPECT_EQ(first->Color(), TVisuColors::clWhite);

  // The module is deleted: nothing stays bound to it.
  GProjekt->ModulDeleted(1, out);
  EXPECT_EQ(led->VisuData.Steuermodul, -1);
  EXPECT_EQ(led->VisuData.Hint, "");
  EXPECT_EQ(indicator->VisuData.Steuermodul, -1);
  button->GetTelegram(type, s, m, k, befehl, shift, parameter);
  EXPECT_EQ(type, TTeleType::vtNone);
  EXPECT_EQ(Visu().DispatcherList.Count(), 0);
  EXPECT_EQ(button->Hint(), "");
  EXPECT_EQ(index->EinIndex.Modul, 3);  // the input module stays
}

// The colour box of a property dialog shows its colour; the standard colour dialog it opens is
// not painted in it.
TEST_F(VisuDesignerTest, TheColourDialogOfAColourBoxIsNotPaintedInTheBoxsColour) {
  TVisuColorBox box;
  box.SetValue(0x0000FF);  // red
  box.resize(60, 24);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  const QColor shown = box.grab().toImage().pixelColor(box.width() / 2, box.height() / 2);
  EXPECT_TRUE(shown.red() > 200 && shown.green() < 160) << shown.name().toStdString();
  QColor dialogColour;
  QTimer::singleShot(0, [&] {
    (void)QTest::qWaitFor([] { return qobject_cast<QColorDialog*>(QApplication::activeModalWidget()) != nullptr; }, 5000);
    auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialogColour = dialog->grab().toImage().pixelColor(3, 3);
    dialog->reject();
  });
  box.click();
  EXPECT_TRUE(dialogColour.isValid()) << "no colour dialog";
  EXPECT_NE(dialogColour, QColor(Qt::red)) << "the colour dialog is painted in the box's colour";
}

TEST_F(VisuDesignerTest, EscAndClosingThePropertyDialogRestoreAsCancelDoes) {
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  TVisuComponent* c = Insert(3, 20, 20);
  const QRect bounds = c->Self()->geometry();
  for (bool esc : {true, false}) {
    auto dialog = MakeVisuPropertyDialog(c);
    dialog->show();
    dialog->Spin[2]->SetValue(300);
    dialog->Spin[0]->SetValue(400);
    EXPECT_EQ(c->Self()->geometry(), QRect(400, 20, 300, bounds.height()));
    if (esc)
      QTest::keyClick(dialog.get(), Qt::Key_Escape);
    else
      dialog->close();
    EXPECT_EQ(c->Self()->geometry(), bounds) << esc;
    EXPECT_EQ(dialog->result(), 2) << esc;
  }
}

// The property dialog shown and active, "Breite:" focused by the keyboard (its text selected).
void FocusWidth(TVisuPropertyDialog& dialog) {
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.Spin[2]->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Spin[2]->hasFocus(); }, 5000));
}

TEST_F(VisuDesignerTest, ALongNumberTypedAsTheWidthActsAsTheLimit) {
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  TVisuComponent* c = Insert(3, 20, 20);
  auto dialog = MakeVisuPropertyDialog(c);
  ASSERT_NO_FATAL_FAILURE(FocusWidth(*dialog));
  QTest::keyClicks(dialog->Spin[2], QStringLiteral("4294967396"));
  EXPECT_EQ(c->Self()->width(), 1000);
  QTest::keyClick(dialog->Spin[2], Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->Spin[2]->hasFocus(); }, 5000));
  EXPECT_EQ(dialog->Spin[2]->Text(), QStringLiteral("1000"));
  EXPECT_EQ(c->Self()->width(), 1000);
}

TEST_F(VisuDesignerTest, EscapeWithAWidthBeyondTheLimitTypedKeepsTheFormerSize) {
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  TVisuComponent* c = Insert(3, 20, 20);
  const QRect bounds = c->Self()->geometry();
  auto dialog = MakeVisuPropertyDialog(c);
  ASSERT_NO_FATAL_FAILURE(FocusWidth(*dialog));
  QTest::keyClicks(dialog->Spin[2], QStringLiteral("1500"));
  EXPECT_NE(c->Self()->width(), bounds.width());
  QTest::keyClick(dialog->Spin[2], Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible() && !dialog->Spin[2]->hasFocus(); }, 5000));
  QApplication::processEvents();
  EXPECT_EQ(c->Self()->geometry(), bounds);
  EXPECT_EQ(dialog->result(), 2);
}

TEST_F(VisuDesignerTest, NewControlsShowTheirTextWhole) {
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  auto* label = dynamic_cast<TVisuText*>(Insert(12, 10, 10)->Self());
  ASSERT_NE(label, nullptr);
  // A new label keeps the caption of its class, sized to show it whole.
  EXPECT_EQ(label->Caption(), "TVisuText");
  EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(QStringLiteral("TVisuText")));
  auto* exit = dynamic_cast<TExitButton*>(Insert(17, 10, 60)->Self());
  ASSERT_NE(exit, nullptr);
  EXPECT_GE(exit->width(), exit->fontMetrics().horizontalAdvance(exit->text()));
  auto* button = dynamic_cast<TTeleButton*>(Insert(11, 10, 120)->Self());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->size(), QSize(30, 30));
  auto dialog = MakeVisuPropertyDialog(button);
  auto* editor = dynamic_cast<TFrmPositionEditor*>(dialog.get());
  ASSERT_NE(editor, nullptr);
  editor->show();
  // The position fields show their digits whole.
  for (TZCLSpinEdit* spin : editor->Spin) EXPECT_GE(spin->height(), spin->fontMetrics().height() + 4);
  editor->CaptionText->setText("Licht im Flur umschalten");
  editor->BtnApply->click();
  EXPECT_GT(button->width(), button->fontMetrics().horizontalAdvance(button->text()));
  EXPECT_EQ(editor->Spin[2]->Value(), button->width());
  editor->BtnCancel->click();  // the applied size is the one kept
  EXPECT_GT(button->width(), button->fontMetrics().horizontalAdvance(button->text()));
}

// "Grafik einfügen" ignores a file that is no picture and gives the page a picture it can read.
TEST_F(VisuDesignerTest, InsertedPictureBecomesThePagesBackground) {
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  TVisuDesignFrame* page = d.CurrentPage();
  GProjekt->Modified = false;
  QImage picture(16, 8, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  const std::string bmp = folder.File("grund.bmp");
  ASSERT_TRUE(picture.save(QString::fromStdString(bmp), "BMP"));
  EXPECT_FALSE(d.InsertPicture(folder.File("fehlt.bmp")));
  EXPECT_TRUE(page->Bitmap().isNull());
  EXPECT_FALSE(GProjekt->Modified);
  ASSERT_TRUE(d.InsertPicture(bmp));
  EXPECT_EQ(page->Bitmap().size(), QSize(16, 8));
  EXPECT_TRUE(GProjekt->Modified);
}

namespace {
QAction* MenuAction(QMenu* menu, const char* text) {
  for (QAction* a : menu->actions())
    if (a->text() == QString::fromUtf8(text)) return a;
  return nullptr;
}
}  // namespace

TEST_F(VisuDesignerTest, TheControlMenuOfAFramesButtonActsOnTheWholeFrame) {
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  TVisuDesignFrame* page = d.CurrentPage();
  auto* menu = dynamic_cast<TVisuMenuFrame*>(Insert(13, 10, 10)->Self());
  ASSERT_TRUE(menu);
  // The page read anew, as from a file, and shown: the frame's buttons take the designer's mouse too.
  page->hide();
  const TComponentRecord rec = page->MakeRecord();
  page->Clear();
  page->SetRecord(rec);
  d.SelectPage(0);
  ASSERT_EQ(page->Controls().size(), 1u);
  menu = dynamic_cast<TVisuMenuFrame*>(page->Controls().front()->Self());
  ASSERT_TRUE(menu && menu->BtnAdmin && menu->BtnAdmin->Hooks().HasMouse());
  QAction* del = MenuAction(d.ControlMenu, "Löschen");
  ASSERT_TRUE(del);

  // A direct request to free one of the frame's own buttons is refused.
  d.DeleteControl(menu->BtnAdmin);
  ASSERT_TRUE(menu->BtnAdmin);

  QTest::mousePress(menu->BtnAdmin, Qt::RightButton, {}, QPoint(4, 4));
  EXPECT_EQ(page->PopupComponent(), static_cast<TVisuComponent*>(menu));
  d.ControlMenu->hide();
  QTest::mouseRelease(menu->BtnAdmin, Qt::RightButton, {}, QPoint(4, 4));
  QString question;
  SetMessageDlgHook([&question](const QString& text, const QString&, unsigned) {
    question = text;
    return int(IDYES);
  });
  del->trigger();
  EXPECT_TRUE(question.contains(QStringLiteral("Steuerelement"))) << question.toStdString();  // asked first
  EXPECT_TRUE(page->Controls().empty());
  EXPECT_EQ(page->PopupComponent(), nullptr);  // the freed frame is not offered again
  del->trigger();
  EXPECT_TRUE(page->Controls().empty());
}

// "Ausrichten" > "Zentrieren" is offered for the controls that are frames, the key pad and the
// user administration of a page read from a file among them, and puts them in the page's middle.
TEST_F(VisuDesignerTest, FramesAreCentredFromTheControlMenu) {
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  TVisuDesignFrame* page = d.CurrentPage();
  Insert(13, 10, 10);  // a menu frame
  const std::string led = Insert(1, 700, 10)->ClassName();
  TComponentRecord rec = page->MakeRecord();
  TNumberBlk pad;
  pad.move(20, 300);
  rec.Children.push_back(pad.MakeRecord());
  TVisuUserAdminFrame admin;
  admin.move(400, 300);
  rec.Children.push_back(admin.MakeRecord());
  // The page read anew with them, as from a file, and shown.
  page->hide();
  page->Clear();
  page->SetRecord(rec);
  d.SelectPage(0);
  const std::vector<TVisuComponent*> controls = page->Controls();
  ASSERT_EQ(controls.size(), 4u);
  QMenu* align = MenuAction(d.ControlMenu, "Ausrichten")->menu();
  QAction* center = MenuAction(align, "Zentrieren");
  ASSERT_TRUE(center);
  for (TVisuComponent* c : controls) {
    QWidget* w = c->Self();
    const bool frame = c->ClassName() != led;
    const QPoint before = w->pos();
    // A right click on the control's own surface (none of its parts), as the user makes it.
    QPoint at(1, 1);
    while (w->childAt(at) && at.y() < w->height()) at += QPoint(0, 4);
    QTest::mousePress(w, Qt::RightButton, {}, at);
    ASSERT_EQ(page->PopupComponent(), c) << c->ClassName();
    EXPECT_EQ(center->isEnabled(), frame) << c->ClassName();
    d.ControlMenu->hide();
    QTest::mouseRelease(w, Qt::RightButton, {}, at);
    if (!frame) continue;
    center->trigger();
    EXPECT_EQ(w->pos(), QPoint((page->width() - w->width()) / 2, (page->height() - w->height()) / 2))
        << c->ClassName() << " was at " << before.x() << "," << before.y();
  }
}

TEST_F(VisuDesignerTest, AFrameWithoutOneOfItsButtonsIsStillWrittenAndNavigates) {
  TVisuMenuFrame menu;
  menu.BtnStart->Target = "Start";
  delete menu.BtnAdmin.data();
  EXPECT_FALSE(menu.BtnAdmin);
  EXPECT_EQ(menu.NavButtons().size(), 4u);
  const TComponentRecord rec = menu.MakeRecord();
  TVisuMenuFrame again;
  again.ReadRecord(rec);
  EXPECT_EQ(again.BtnStart->Target, "Start");
  TVisuConnectorFrame connector;
  delete connector.BtnHome.data();
  connector.SetHomeZiel("Menue");
  EXPECT_EQ(connector.HomeZiel(), "");
  connector.SetDragDropHandler({}, {});
}

TEST_F(VisuDesignerTest, ALoggerIsDraggedAndGetsItsMenuThroughItsList) {
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  TVisuDesignFrame* page = d.CurrentPage();
  auto* logger = dynamic_cast<TVisuLogger*>(Insert(0, 40, 40)->Self());
  ASSERT_TRUE(logger);
  logger->show();
  QWidget* list = logger->viewport();
  ASSERT_NE(list, logger);
  QTest::mousePress(list, Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_EQ(page->PopupComponent(), static_cast<TVisuComponent*>(logger));
  d.ControlMenu->hide();
  QTest::mouseRelease(list, Qt::RightButton, {}, QPoint(5, 5));

  QTest::mousePress(list, Qt::LeftButton, {}, QPoint(5, 5));
  QMouseEvent move(QEvent::MouseMove, QPointF(25, 15), list->mapToGlobal(QPointF(25, 15)),
                   list->mapToGlobal(QPointF(25, 15)), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(list, &move);
  QTest::mouseRelease(list, Qt::LeftButton, {}, QPoint(25, 15));
  EXPECT_EQ(logger->pos(), QPoint(60, 50));
}

TEST_F(VisuDesignerTest, CancelInPropertyDialogLeavesThePageUnchanged) {
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  TVisuDesignFrame* page = d.CurrentPage();
  TVisuComponent* c = Insert(1, 1200, 20);  // a circle beyond the spin edits' limit
  auto* led = dynamic_cast<TVisuRoundLED*>(c->Self());
  ASSERT_EQ(led->Design.Shape(), TShapeType::stCircle);
  const TComponentRecord before = page->MakeRecord();
  const QRect bounds = led->geometry();
  auto dialog = MakeVisuPropertyDialog(c);
  auto* design = dynamic_cast<TFrmDesign*>(dialog.get());
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(led->x(), 1000);  // shown at the limit
  design->Spin[2]->SetValue(40);
  EXPECT_EQ(led->size(), QSize(40, 40));
  EXPECT_EQ(design->Spin[3]->Value(), 40);
  design->Fields.OnText->setText("AN");
  design->BtnCancel->click();
  EXPECT_EQ(led->geometry(), bounds);
  EXPECT_EQ(page->MakeRecord(), before);

  dialog = MakeVisuPropertyDialog(c);
  design = dynamic_cast<TFrmDesign*>(dialog.get());
  design->Fields.OnText->setText("AN");
  design->Fields.FrameStyle->setCurrentIndex(2);
  design->BtnOK->click();
  EXPECT_EQ(led->Design.OnText(), "AN");
  EXPECT_EQ(led->Design.FrameStyle(), TFrameStyle::fsRaised);
  EXPECT_EQ(led->Design.OffText(), "AUS");  // written back translated (the identity here)
}

TEST_F(VisuDesignerTest, DialogsWriteTheirFieldsOnlyWhenApplied) {
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  // Summary status: removed channels go only on apply.
  auto* sum = dynamic_cast<TSummenStatus*>(Insert(20, 10, 10)->Self());
  ASSERT_NE(sum, nullptr);
  for (int k = 0; k < 3; ++k) sum->AddChannel(1, 69, k, TKanalArt::kaAusgang, "K" + std::to_string(k) + "\rName");
  auto dialog = MakeVisuPropertyDialog(sum);
  auto* se = dynamic_cast<TFrmSummenStatusEditor*>(dialog.get());
  ASSERT_NE(se, nullptr);
  EXPECT_EQ(se->Channels->item(0)->text(), "K0:Name");
  for (int i = 0; i < 2; ++i) {
    se->Channels->setCurrentRow(0);
    se->DeleteSelectedChannel();
  }
  se->BtnCancel->click();
  EXPECT_EQ(sum->Kanaele.size(), 3u);
  dialog = MakeVisuPropertyDialog(sum);
  se = dynamic_cast<TFrmSummenStatusEditor*>(dialog.get());
  se->Channels->setCurrentRow(1);
  se->DeleteSelectedChannel();
  se->BtnApply->click();
  ASSERT_EQ(sum->Kanaele.size(), 2u);
  EXPECT_EQ(sum->Kanaele[1]->Kanal, 2);

  // Text: automatic width acts at once and locks the size fields.
  auto* text = dynamic_cast<TVisuText*>(Insert(12, 50, 200)->Self());
  dialog = MakeVisuPropertyDialog(text);
  auto* le = dynamic_cast<TFrmLabelEditor*>(dialog.get());
  ASSERT_NE(le, nullptr);
  EXPECT_FALSE(le->Spin[2]->isEnabled());
  le->AutoSize->click();
  EXPECT_FALSE(text->AutoSize());
  EXPECT_TRUE(le->Spin[2]->isEnabled());
  le->CaptionText->setText("Wohnzimmer");
  le->BtnOK->click();
  EXPECT_EQ(text->Caption(), "Wohnzimmer");

  // Buttons and navigation: caption written on OK, not on cancel.
  auto* exitButton = dynamic_cast<TExitButton*>(Insert(17, 50, 300)->Self());
  dialog = MakeVisuPropertyDialog(exitButton);
  auto* pe = dynamic_cast<TFrmPositionEditor*>(dialog.get());
  ASSERT_NE(pe, nullptr);
  pe->CaptionText->setText("Ende");
  pe->BtnCancel->click();
  EXPECT_NE(exitButton->Caption(), "Ende");
  auto* seg = dynamic_cast<TSegmentControl*>(Insert(9, 400, 300)->Self());
  dialog = MakeVisuPropertyDialog(seg);
  auto* sg = dynamic_cast<TFrmSegmentEditor*>(dialog.get());
  ASSERT_NE(sg, nullptr);
  sg->Pattern->setCurrentIndex(6);
  EXPECT_EQ(sg->Preview->Pattern(), bsCross);
  EXPECT_EQ(seg->Pattern(), bsClear);
  sg->BtnOK->click();
  EXPECT_EQ(seg->Pattern(), bsCross);
}

// A font chosen in the button dialog through "Ändern" and the font dialog is part of the page:
// it comes back when the page is built again from its record, after saving and reopening, and
// after export and import.
TEST_F(VisuDesignerTest, AButtonsChosenFontSurvivesRebuildReopenAndImport) {
  TFrVisuEntwurf& d = Designer();
  TVisuDesignFrame* page = d.NewPage();
  auto* button = dynamic_cast<TTeleButton*>(Insert(11, 20, 20)->Self());
  ASSERT_NE(button, nullptr);
  QFont picked;
  QTimer::singleShot(0, [&] {
    (void)QTest::qWaitFor([] { return dynamic_cast<TFrmPositionEditor*>(QApplication::activeModalWidget()) != nullptr; },
                    5000);
    auto* editor = dynamic_cast<TFrmPositionEditor*>(QApplication::activeModalWidget());
    if (!editor) return;
    QTimer::singleShot(0, [&] {
      (void)QTest::qWaitFor([] { return qobject_cast<QFontDialog*>(QApplication::activeModalWidget()) != nullptr; }, 5000);
      auto* fonts = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
      if (!fonts) return;
      fonts->setCurrentFont(QFont(QStringLiteral("DejaVu Sans"), 14, QFont::Bold));
      picked = fonts->currentFont();
      fonts->accept();
    });
    editor->Font->Change->click();
    editor->BtnOK->click();
  });
  d.ShowProperties(button);
  ASSERT_TRUE(picked.bold() && picked.pointSize() == 14) << picked.toString().toStdString();
  const TVisuFont chosen = VisuFontFrom(picked, TVisuColors::clWindowText);
  ASSERT_TRUE(button->Font().has_value());
  EXPECT_EQ(*button->Font(), chosen);
  EXPECT_TRUE(button->font().bold());
  const auto fontOf = [](TVisuDesignFrame* p) -> std::optional<TVisuFont> {
    auto* b = p ? Find<TTeleButton>(p) : nullptr;
    return b ? b->Font() : std::nullopt;
  };

  const TComponentRecord rec = page->MakeRecord();
  page->Clear();
  page->SetRecord(rec);
  EXPECT_EQ(fontOf(page), chosen);
  EXPECT_TRUE(Find<TTeleButton>(page)->font().bold());

  const std::string file = folder.File("Schrift.zpf");
  ASSERT_TRUE(GProjekt->SaveProjectFile(file, false));
  TZYNProjekt back;
  back.LoadProjectFile(file);
  ASSERT_EQ(back.VisuProject().PageCount(), 1);
  EXPECT_EQ(fontOf(dynamic_cast<TVisuDesignFrame*>(back.VisuProject().GetPage(0))), chosen);

  const std::string exported = folder.File("seite.vpg");
  ASSERT_TRUE(d.ExportPage(exported));
  EXPECT_EQ(fontOf(d.ImportPage(exported)), chosen);

  // A button whose font was never chosen stores none and keeps the platform's.
  auto* plain = dynamic_cast<TExitButton*>(Insert(17, 20, 200)->Self());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(d.CurrentPage()->MakeRecord().Children.back().FindProperty("Font.Name"), nullptr);
}

// The font dialog of a property dialog also chooses the font's colour, in which the controls
// paint their texts: a state LED's texts and a logger's lines take it.
TEST_F(VisuDesignerTest, TheFontDialogChoosesTheColourOfTheTexts) {
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  auto* led = dynamic_cast<TVisuRoundLED*>(Insert(1, 20, 20)->Self());
  auto* logger = dynamic_cast<TVisuLogger*>(Insert(0, 200, 20)->Self());
  ASSERT_TRUE(led && logger);
  const QColor red(255, 0, 0);
  constexpr int32_t kRed = 0x0000FF;
  // Opens the control's dialog, chooses red in the font dialog's colour field and takes it with OK.
  const auto chooseRed = [&](TVisuComponent* control, auto fontField) {
    bool colourField = false;
    QTimer::singleShot(0, [&] {
      (void)QTest::qWaitFor([] { return dynamic_cast<TVisuPropertyDialog*>(QApplication::activeModalWidget()); }, 5000);
      auto* editor = dynamic_cast<TVisuPropertyDialog*>(QApplication::activeModalWidget());
      if (!editor) return;
      QTimer::singleShot(0, [&] {
        (void)QTest::qWaitFor([] { return qobject_cast<QFontDialog*>(QApplication::activeModalWidget()); }, 5000);
        auto* fonts = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        if (!fonts) return;
        auto* colour = fonts->findChild<TVisuColorBox*>(QStringLiteral("FontColor"));
        colourField = colour != nullptr;
        if (colour) {
          QTimer::singleShot(0, [&] {
            (void)QTest::qWaitFor([] { return qobject_cast<QColorDialog*>(QApplication::activeModalWidget()); }, 5000);
            auto* colours = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (!colours) return;
            colours->setCurrentColor(red);
            colours->accept();
          });
          colour->click();
        }
        fonts->accept();
      });
      fontField(editor)->Change->click();
      editor->BtnOK->click();
    });
    d.ShowProperties(control);
    return colourField;
  };
  ASSERT_TRUE(chooseRed(led, [](TVisuPropertyDialog* e) { return dynamic_cast<TFrmDesign*>(e)->Fields.Font; }));
  EXPECT_EQ(led->Design.Font().Color, kRed);
  ASSERT_TRUE(chooseRed(logger, [](TVisuPropertyDialog* e) { return dynamic_cast<TFrmLoggerEditor*>(e)->Font; }));
  EXPECT_EQ(logger->Font.Color, kRed);
  EXPECT_EQ(logger->palette().color(QPalette::Text), red);
  // The sample of the font field shows the colour the font has.
  auto dialog = MakeVisuPropertyDialog(led);
  EXPECT_EQ(dynamic_cast<TFrmDesign*>(dialog.get())->Fields.Font->Sample->palette().color(QPalette::WindowText), red);
}

// "Eigenschaften" marks the project changed only when the dialog left a change in the control: a
// dialog whose fields and position were edited and then cancelled leaves the flag as it was;
// "Übernehmen" before "Abbrechen", "OK", and the label's "Automatische Breite" (which acts at once
// and stays) mark it.
TEST_F(VisuDesignerTest, PropertiesMarkTheProjectOnlyWhenTheControlChanged) {
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  TVisuComponent* led = Insert(1, 20, 20);
  auto* label = dynamic_cast<TVisuText*>(Insert(12, 200, 20)->Self());
  ASSERT_TRUE(led && label);
  // Opens the control's dialog, works in it and reports whether the project was marked.
  const auto marks = [&](TVisuComponent* control, const std::function<void(TVisuPropertyDialog&)>& work) {
    GProjekt->Modified = false;
    bool opened = false;
    QTimer::singleShot(0, [&] {
      (void)QTest::qWaitFor([] { return dynamic_cast<TVisuPropertyDialog*>(QApplication::activeModalWidget()); }, 5000);
      auto* editor = dynamic_cast<TVisuPropertyDialog*>(QApplication::activeModalWidget());
      if (!editor) return;
      opened = true;
      work(*editor);
      if (editor->isVisible()) editor->BtnCancel->click();
    });
    d.ShowProperties(control);
    EXPECT_TRUE(opened);
    return GProjekt->Modified;
  };
  const QRect before = led->Self()->geometry();
  EXPECT_FALSE(marks(led, [](TVisuPropertyDialog& e) {
    dynamic_cast<TFrmDesign&>(e).Fields.OnText->setText(QStringLiteral("An"));
    e.Spin[0]->SetValue(90);
  }));
  EXPECT_EQ(led->Self()->geometry(), before);
  EXPECT_FALSE(marks(led, [](TVisuPropertyDialog& e) { QTest::keyClick(&e, Qt::Key_Escape); }));
  EXPECT_TRUE(marks(led, [](TVisuPropertyDialog& e) {
    dynamic_cast<TFrmDesign&>(e).Fields.OnText->setText(QStringLiteral("An"));
    e.BtnApply->click();
  }));
  EXPECT_TRUE(marks(led, [](TVisuPropertyDialog& e) { e.BtnOK->click(); }));
  const bool automatic = label->AutoSize();
  EXPECT_TRUE(marks(label, [](TVisuPropertyDialog& e) { dynamic_cast<TFrmLabelEditor&>(e).AutoSize->click(); }));
  EXPECT_NE(label->AutoSize(), automatic);
}

TEST_F(VisuDesignerTest, TelegramDropStoresCommandParameterAndAbandonsWithoutCommand) {
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  auto* button = dynamic_cast<TTeleButton*>(Insert(11, 10, 10)->Self());
  ASSERT_NE(button, nullptr);
  TEABaseFunction command;
  command.Command = 0x8123;
  command.DisplayName = "Dimmen";
  d.ChooseCommand = [](const TKanal&, std::string&) -> TEABaseFunction* { return nullptr; };
  Pick(d.TVOutputs, "Licht Flur");
  d.DropOn(button, d.TVOutputs);
  EXPECT_EQ(Visu().DispatcherList.Count(), 0);
  d.ChooseCommand = [&command](const TKanal&, std::string& suffix) {
    suffix = ":Dimmen";
    return &command;
  };
  d.EditParameter = [](const TEABaseFunction&, uint8_t bytes[2]) {
    bytes[0] = 0x34;
    bytes[1] = 0x12;
    return true;
  };
  d.DropOn(button, d.TVOutputs);
  TTeleType type;
  int32_t s, m, k, befehl, shift, parameter;
  button->GetTelegram(type, s, m, k, befehl, shift, parameter);
  EXPECT_EQ(type, TTeleType::vtAusParaTele);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(m, 69);
  EXPECT_EQ(k, 0);
  EXPECT_EQ(befehl, static_cast<int16_t>(0x8123));
  EXPECT_EQ(shift, 4);
  EXPECT_EQ(parameter, 0x1234);
  EXPECT_EQ(button->Hint(), "STM.01.OUT.05.00:Dimmen\rLicht Flur");
  ASSERT_EQ(Visu().DispatcherList.Count(), 1);

  d.EditParameter = [](const TEABaseFunction&, uint8_t[2]) { return false; };
  Pick(d.TVInputs, "Taster Bad");
  d.DropOn(button, d.TVInputs);
  button->GetTelegram(type, s, m, k, befehl, shift, parameter);
  EXPECT_EQ(type, TTeleType::vtEinEmu);
  EXPECT_EQ(m, 3);
  EXPECT_EQ(shift, 2);
  EXPECT_EQ(parameter, -1);
}

TEST_F(VisuDesignerTest, IndexControlGetsNumbersTheAssignmentChangesOnlyLinkedEntries) {
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  auto* index = dynamic_cast<TIndexControl*>(Insert(15, 10, 10)->Self());
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->EinIndex.Index, 1);
  EXPECT_EQ(index->AusIndex.Index, 2);
  EXPECT_TRUE(d.AcceptsDrag(index, d.TVFlags));
  const TMerker* flag = GProjekt->Steuermodule.GetSteuermodul(0)->Merker.GetMerker(0);
  TFrmIndexFunction dialog(*GProjekt, *index, flag);
  ASSERT_TRUE(dialog.Resolved());
  EXPECT_EQ(dialog.Copies()[0].KanalArt, TKanalArt::kaMerker);
  EXPECT_EQ(dialog.Copies()[0].Kanal, 7);
  ASSERT_GT(dialog.Commands->count(), 0);
  dialog.Functions->setCurrentRow(1);
  dialog.Commands->setCurrentRow(0);
  dialog.LinkSelection();
  EXPECT_EQ(dialog.Assigned->count(), 1);
  const TIndexInfo ein = index->EinIndex;
  dialog.Apply();
  EXPECT_EQ(index->EinIndex, ein);
  EXPECT_EQ(index->AusIndex.KanalArt, TKanalArt::kaMerker);
  EXPECT_EQ(index->AusIndex.Index, 2);
  EXPECT_EQ(index->AusIndex.CommandName, FromQString(dialog.Commands->item(0)->text()));
  // An output without feedback channel of its address gives nothing to bind.
  TModul* out = GProjekt->Steuermodule.GetSteuermodul(0)->Module.GetModul(1);
  TFrmIndexFunction none(*GProjekt, *index, out->Ausgaenge().GetItem(1));
  EXPECT_FALSE(none.Resolved());
  EXPECT_EQ(none.Commands->count(), 0);
  EXPECT_EQ(none.Copies()[1].Steuermodul, index->AusIndex.Steuermodul);

  // "Übernehmen" in the dialog of a drop flags the project, also with nothing assigned.
  auto* fresh = dynamic_cast<TIndexControl*>(Insert(15, 200, 10)->Self());
  ASSERT_NE(fresh, nullptr);
  GProjekt->Modified = false;
  Pick(d.TVFlags, "Nacht");
  bool applied = false;
  QTimer::singleShot(0, [&applied] {
    (void)QTest::qWaitFor([] { return dynamic_cast<TFrmIndexFunction*>(QApplication::activeModalWidget()) != nullptr; },
                    5000);
    if (auto* shown = dynamic_cast<TFrmIndexFunction*>(QApplication::activeModalWidget())) {
      shown->BtnApply->click();
      applied = true;
    }
  });
  d.DropOn(fresh, d.TVFlags);
  ASSERT_TRUE(applied);
  EXPECT_TRUE(GProjekt->Modified);
}

TEST_F(VisuDesignerTest, DeletingTheStartPageMovesItAndKeepsIndexNumbersTaken) {
  TFrVisuEntwurf& d = Designer();
  TVisuDesignFrame* a = d.NewPage();
  TVisuDesignFrame* b = d.NewPage();
  d.SelectPage(0);
  Insert(15, 10, 10);
  d.SetAsStartPage();
  EXPECT_EQ(d.PageList->item(0)->text().toStdString(), "->" + a->DisplayName() + "<-");
  EXPECT_EQ(d.PageList->item(1)->text().toStdString(), b->DisplayName());
  d.PageList->item(0)->setText("->Flur<-");  // edited in place with the marks still there
  EXPECT_EQ(a->DisplayName(), "Flur");
  EXPECT_EQ(d.NavList->item(0)->text(), "Flur");
  EXPECT_EQ(d.PageList->item(0)->text(), "->Flur<-");
  EXPECT_EQ(d.PageHeader->text(), "Seite: Flur");
  EXPECT_TRUE(Visu().IndexHandler.IsUsed(1));
  const std::string bName = b->Name();
  d.DeletePage();
  ASSERT_EQ(Visu().PageCount(), 1);
  EXPECT_EQ(Visu().FirstPage, bName);
  EXPECT_TRUE(Visu().IndexHandler.IsUsed(1));
  EXPECT_TRUE(Visu().IndexHandler.IsUsed(2));
  EXPECT_EQ(Visu().IndexHandler.AllocateIndex(), 3);
  EXPECT_EQ(d.NavList->count(), 1);
  EXPECT_EQ(d.PageList->item(0)->text().toStdString(), "->" + b->DisplayName() + "<-");
  d.DeletePage();
  EXPECT_EQ(Visu().FirstPage, "");
  EXPECT_EQ(d.CurrentPage(), nullptr);
}

// The tool bar beside the palette holds "Neue Seite" and "Grafik einfügen"; the page list's menu
// the page commands, the background picture's two entries last.
TEST_F(VisuDesignerTest, ToolBarAndPageMenuHoldTheDesignersCommands) {
  TFrVisuEntwurf& d = Designer();
  QStringList tools;
  for (QToolButton* b : d.findChildren<QToolButton*>())
    if (b->toolButtonStyle() == Qt::ToolButtonTextUnderIcon) tools << b->text();
  tools.sort();
  EXPECT_EQ(tools, QStringList({QStringLiteral("Grafik einfügen"), QStringLiteral("Neue Seite")}));
  QStringList entries;
  for (QAction* a : d.PageMenu->actions())
    if (!a->isSeparator()) entries << a->text();
  EXPECT_EQ(entries, QStringList({QStringLiteral("Neue Seite"), QStringLiteral("Seite löschen"),
                                  QStringLiteral("Als Startseite festlegen"), QStringLiteral("Frame exportieren"),
                                  QStringLiteral("Frame importieren"), QStringLiteral("Hintergrundgrafik skalieren"),
                                  QStringLiteral("Hintergrundgrafik löschen")}));
}

// "Löschen" of the control menu and "Seite löschen" of the page menu ask first, naming the control
// or the page: "Nein" keeps it, "Ja" deletes it.
TEST_F(VisuDesignerTest, DeletingAPageOrAControlFromItsMenuAsksFirst) {
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  d.NewPage();
  d.SelectPage(1);
  const std::string name = d.CurrentPage()->DisplayName();
  TVisuComponent* led = Insert(1, 40, 40);
  for (const int answer : {int(IDNO), int(IDYES)}) {
    std::vector<QString> asked;
    SetMessageDlgHook([&asked, answer](const QString& text, const QString&, unsigned) {
      asked.push_back(text);
      return answer;
    });
    QTest::mousePress(led->Self(), Qt::RightButton, {}, QPoint(2, 2));
    d.ControlMenu->hide();
    QTest::mouseRelease(led->Self(), Qt::RightButton, {}, QPoint(2, 2));
    ASSERT_EQ(d.CurrentPage()->PopupComponent(), led);
    MenuAction(d.ControlMenu, "Löschen")->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Steuerelement"))) << asked[0].toStdString();
    EXPECT_EQ(d.CurrentPage()->Controls().size(), answer == IDYES ? 0u : 1u) << answer;
  }
  for (const auto& [answer, pagesLeft] : {std::pair{int(IDNO), 2}, std::pair{int(IDYES), 1}}) {
    QString question;
    SetMessageDlgHook([&, answer = answer](const QString& text, const QString&, unsigned) {
      question = text;
      return answer;
    });
    MenuAction(d.PageMenu, "Seite löschen")->trigger();
    EXPECT_TRUE(question.contains(QString::fromStdString(name))) << question.toStdString();
    EXPECT_EQ(Visu().PageCount(), pagesLeft) << answer;
  }
}

// The right button on a page opens the page menu on its press; its release, also where the menu
// takes it for the end of a drag (away from where it believes it opened), leaves the menu open;
// a click on an entry then chooses it.
TEST_F(VisuDesignerTest, ThePageMenuStaysOpenAfterTheReleaseOfTheClickThatOpenedIt) {
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  QWidget* list = d.PageList->viewport();
  const QPoint item = d.PageList->visualItemRect(d.PageList->item(0)).center();
  // The pointer position the programme last heard of lies elsewhere (it lags behind under load);
  // press and release come as the window system brings them, through the windows, which makes the
  // press a context menu; the release comes where the press was, without a move: on the menu's
  // corner, which it opened at.
  QCursor::setPos(list->mapToGlobal(item) + QPoint(300, 200));
  QTest::mousePress(d.windowHandle(), Qt::RightButton, {}, list->mapTo(&d, item));
  ASSERT_TRUE(QTest::qWaitFor([&] { return d.PageMenu->isVisible(); }, 3000)) << "no page menu";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d.PageMenu));
  QTest::mouseRelease(d.windowHandle(), Qt::RightButton, {}, list->mapTo(&d, item));
  QApplication::processEvents();
  EXPECT_TRUE(d.PageMenu->isVisible()) << "the opening click's release closed the menu";
  // A press and release on "Als Startseite festlegen" chooses it.
  QAction* start = nullptr;
  for (QAction* a : d.PageMenu->actions())
    if (a->text() == QStringLiteral("Als Startseite festlegen")) start = a;
  ASSERT_NE(start, nullptr);
  const QPoint entry = d.PageMenu->actionGeometry(start).center();
  QTest::mouseMove(d.PageMenu->windowHandle(), entry);
  QTest::mouseClick(d.PageMenu->windowHandle(), Qt::LeftButton, {}, entry);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !d.PageMenu->isVisible(); }, 3000));
  EXPECT_TRUE(d.PageList->item(0)->text().startsWith(QStringLiteral("->")));
}

TEST_F(VisuDesignerTest, PagesTakeTheScreenSizeAlsoWhenImported) {
  Visu().VisuDaten.ScreenSize = TScreenSize::sz1600;
  TFrVisuEntwurf& d = Designer();
  TVisuDesignFrame* page = d.NewPage();
  EXPECT_EQ(page->size(), QSize(1600, 1280));
  Insert(5, 10, 10);
  const std::string file = folder.File("seite.vpg");
  ASSERT_TRUE(d.ExportPage(file));
  EXPECT_FALSE(page->Name().empty());
  TVisuPage stored;
  stored.LoadFromFile(file);
  EXPECT_EQ(stored.Name(), "");
  Visu().VisuDaten.ScreenSize = TScreenSize::sz800;
  TVisuDesignFrame* imported = d.ImportPage(file);
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(imported->size(), QSize(800, 600));
  EXPECT_NE(imported->Name(), page->Name());
  EXPECT_EQ(imported->Controls().size(), 1u);
  EXPECT_EQ(Visu().PageCount(), 2);
}

// Another page selected in the page list shows from its top left corner, however far the page
// shown before was scrolled (the scroll box's setWidget scrolls to (0, 0) as it takes the page).
TEST_F(VisuDesignerTest, SelectingAPageShowsItFromItsTopLeftCorner) {
  Visu().VisuDaten.ScreenSize = TScreenSize::sz1600;
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  d.NewPage();
  QScrollBar* h = d.ScrollBox->horizontalScrollBar();
  QScrollBar* v = d.ScrollBox->verticalScrollBar();
  ASSERT_GT(h->maximum(), 100);
  ASSERT_GT(v->maximum(), 100);
  h->setValue(300);
  v->setValue(200);
  d.PageList->setCurrentRow(0);
  ASSERT_EQ(d.CurrentPage(), Visu().GetPage(0));
  EXPECT_EQ(h->value(), 0);
  EXPECT_EQ(v->value(), 0);
  EXPECT_EQ(d.CurrentPage()->mapTo(d.ScrollBox->viewport(), QPoint(0, 0)), QPoint(0, 0));
}

// "Frame importieren" of a damaged page: the failure is shown and the page keeps what was read: the
// controls that could be built, and the records of those that could not, which are written back.
TEST_F(VisuDesignerTest, AnImportedPageThatFailsInPartIsShownAndKeepsWhatWasRead) {
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  Insert(1, 10, 10);
  const std::string file = folder.File("seite.vpg");
  ASSERT_TRUE(d.ExportPage(file));
  TVisuPage stored;
  stored.LoadFromFile(file);
  TComponentRecord rec = stored.Record();
  ASSERT_EQ(rec.Children.size(), 1u);
  TComponentRecord strange;
  strange.ClassName = "TFremdeKlasse";
  strange.Name = "Fremd1";
  rec.Children.push_back(strange);
  TComponentRecord badValue = rec.Children[0];
  badValue.Name = "Kaputt";
  badValue.SetProperty("Left", TFilerValue::String("links"));
  rec.Children.push_back(badValue);
  const std::vector<uint8_t> bytes = TVisuPage::ResourceBytes(rec, "TVISUDESIGNFRAME");
  const auto writeFile = [](const std::string& name, const std::vector<uint8_t>& b) {
    ASSERT_TRUE(WriteWholeFile(name, std::string(b.begin(), b.end())));
  };
  const std::string damaged = folder.File("fremd.vpg");
  writeFile(damaged, bytes);
  shown.clear();
  TVisuDesignFrame* imported = d.ImportPage(damaged);
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(shown, std::vector<std::string>{"Fehler beim Laden der Seite"});
  EXPECT_EQ(Visu().PageCount(), 2);
  EXPECT_EQ(imported->Controls().size(), 1u);
  EXPECT_EQ(imported->ForeignRecords().size(), 2u);

  // A file cut inside its last control: the page keeps the controls before it.
  const std::string cut = folder.File("halb.vpg");
  writeFile(cut, std::vector<uint8_t>(bytes.begin(), bytes.end() - 12));
  shown.clear();
  imported = d.ImportPage(cut);
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(shown, std::vector<std::string>{"Fehler beim Laden der Seite"});
  EXPECT_EQ(imported->Controls().size(), 1u);
  EXPECT_EQ(Visu().PageCount(), 3);

  // A file that is no page: shown, and no page is added.
  const std::string none = folder.File("leer.vpg");
  writeFile(none, {0x01, 0x02});
  shown.clear();
  EXPECT_EQ(d.ImportPage(none), nullptr);
  EXPECT_EQ(shown, std::vector<std::string>{"Fehler beim Laden der Seite"});
  EXPECT_EQ(d.ImportPage(folder.File("fehlt.vpg")), nullptr);
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(Visu().PageCount(), 3);
}

// A palette button clicked, its control placed on the page: the button is released and the arrow
// pressed again, on the tab shown.
TEST_F(VisuDesignerTest, ThePaletteButtonIsReleasedOnceItsControlIsPlaced) {
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  TVisuDesignFrame* page = d.CurrentPage();
  page->AskCaption = [](const std::string&, const std::string&, const std::string&) { return std::string("Weiter"); };
  const auto buttons = d.Palette->widget(0)->findChildren<QToolButton*>();
  ASSERT_GE(buttons.size(), 2);
  QToolButton* arrow = buttons[0];
  QToolButton* round = buttons[1];
  round->click();
  ASSERT_TRUE(round->isChecked());
  ASSERT_EQ(d.PaletteValue(), 1);
  ASSERT_NE(page->InsertControl(page->InsertComponent, 40, 40), nullptr);
  EXPECT_FALSE(round->isChecked());
  EXPECT_FALSE(round->isDown());
  EXPECT_TRUE(arrow->isChecked());
  EXPECT_EQ(d.PaletteValue(), -1);
}

TEST_F(VisuDesignerTest, ArrowOfEveryPaletteTabClearsAChosenInsertion) {
  TFrVisuEntwurf& d = Designer();
  d.NewPage();
  for (int tab = 0; tab < d.Palette->count(); ++tab) {
    d.PaletteClick(17);
    ASSERT_EQ(d.PaletteValue(), 17);
    auto buttons = d.Palette->widget(tab)->findChildren<QToolButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    buttons.front()->click();  // the arrow comes first
    EXPECT_EQ(d.PaletteValue(), -1) << tab;
  }
}

TEST_F(VisuDesignerTest, SettingsPageAppliesOnlyWithOkAndLocksSizeOncePagesExist) {
  TFrVisuProjekt page;
  page.FrameActivate();
  // The settings lie on the page "Projektdaten"; the bar holds two further buttons.
  ASSERT_EQ(page.Pages->count(), 1);
  EXPECT_EQ(page.Pages->tabText(0), QStringLiteral("Projektdaten"));
  for (QWidget* group : {static_cast<QWidget*>(page.GBType), static_cast<QWidget*>(page.GBSize),
                         static_cast<QWidget*>(page.GBPages)})
    EXPECT_TRUE(page.Pages->widget(0)->isAncestorOf(group));
  for (QToolButton* further : {page.ToolButton4, page.ToolButton5})
    EXPECT_EQ(further->parentWidget(), page.BtnOK->parentWidget());
  EXPECT_TRUE(page.RBMouse->isChecked());
  EXPECT_TRUE(page.RB1024->isChecked());
  EXPECT_FALSE(page.CBMenuFrame->isChecked());
  // Filling selected the two radio buttons of a fresh page: that counts as a change.
  EXPECT_TRUE(page.BtnOK->isEnabled());
  EXPECT_TRUE(page.PageModified());
  EXPECT_TRUE(page.GBSize->isEnabled());
  page.RB800->click();
  EXPECT_TRUE(page.BtnOK->isEnabled());
  page.FrameDeactivate();
  EXPECT_EQ(Visu().VisuDaten.ScreenSize, TScreenSize::sz1024);
  EXPECT_FALSE(GProjekt->Modified);
  page.FrameActivate();
  page.RBTouch->click();
  page.RB1280->click();
  page.BtnOK->click();
  EXPECT_EQ(Visu().VisuDaten.ScreenSize, TScreenSize::sz1280);
  EXPECT_EQ(Visu().VisuDaten.ScreenType, TScreenType::stTouch);
  EXPECT_TRUE(GProjekt->Modified);
  EXPECT_TRUE(page.BtnOK->isEnabled());

  Designer().NewPage();
  page.FrameActivate();
  EXPECT_FALSE(page.GBSize->isEnabled());
  EXPECT_FALSE(page.GBPages->isEnabled());
  EXPECT_TRUE(page.GBType->isEnabled());
}

// The page shows the four page settings the project holds: settings with the menu page alone show
// and keep the menu page alone, also after "OK"; the menu box ticks the other three only when the
// user ticks it.
TEST_F(VisuDesignerTest, SettingsPageShowsAndKeepsThePageSettingsOfTheProject) {
  Visu().VisuDaten.UseMenuFrame = true;
  Visu().VisuDaten.UseConnectFrame = true;
  TFrVisuProjekt page;
  page.FrameActivate();
  EXPECT_TRUE(page.CBMenuFrame->isChecked());
  EXPECT_FALSE(page.CBAnmeldeFrame->isChecked());
  EXPECT_TRUE(page.CBConnectFrame->isChecked());
  EXPECT_FALSE(page.CBUserFrame->isChecked());
  EXPECT_TRUE(page.BtnOK->isEnabled());  // filling changed states: that counts as a change
  page.BtnOK->click();
  EXPECT_TRUE(Visu().VisuDaten.UseMenuFrame);
  EXPECT_FALSE(Visu().VisuDaten.UseLoginFrame);
  EXPECT_TRUE(Visu().VisuDaten.UseConnectFrame);
  EXPECT_FALSE(Visu().VisuDaten.UseUserFrame);
  EXPECT_FALSE(GProjekt->Modified);
  // The user's tick of the menu box ticks the other three.
  page.CBMenuFrame->setEnabled(true);
  page.CBMenuFrame->click();
  page.CBMenuFrame->click();
  for (QCheckBox* box : {page.CBMenuFrame, page.CBAnmeldeFrame, page.CBConnectFrame, page.CBUserFrame})
    EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
  page.BtnOK->click();
  EXPECT_TRUE(Visu().VisuDaten.UseLoginFrame);
  EXPECT_TRUE(Visu().VisuDaten.UseUserFrame);
  EXPECT_TRUE(GProjekt->Modified);
}

TEST_F(VisuDesignerTest, UsersPageEditsTheProjectsListAndMarksTheProject) {
  {
    TFrVisuCreateRT page;
    page.FrameActivate();
    ASSERT_EQ(page.VUAFrame->UserList->topLevelItemCount(), 1);
    EXPECT_EQ(page.VUAFrame->UserList->topLevelItem(0)->text(0), "Administrator");
    EXPECT_TRUE(page.VUAFrame->VNMainMenue->isHidden());
    page.VUAFrame->BtnNewClick();
    page.VUAFrame->EDUser->setText("Hausmeister");
    page.VUAFrame->EDPwd1->setText("1234");
    page.VUAFrame->EDPwd2->setText("1234");
    page.VUAFrame->CBLevel->setCurrentIndex(3);
    page.VUAFrame->BtnCommitClick();
    EXPECT_EQ(Visu().UserData.Count(), 2);
    EXPECT_TRUE(GProjekt->Modified);
    page.VUAFrame->BtnNewClick();
    page.VUAFrame->EDUser->setText("Halb");
    page.FrameDeactivate();
    EXPECT_EQ(page.VUAFrame->UserList->topLevelItemCount(), 0);
    page.FrameActivate();
    EXPECT_EQ(page.VUAFrame->UserList->topLevelItemCount(), 2);
    EXPECT_TRUE(page.VUAFrame->EDUser->text().isEmpty());
  }  // the page goes while shown: the project's list stays
  EXPECT_EQ(Visu().UserData.Count(), 2);
  EXPECT_NE(Visu().UserData.FindByName("Hausmeister"), nullptr);
}

// Users whose stored name or password is longer than the 15 characters that can be unscrambled
// (written by another program) are left out of the list and kept as they were read.
TEST_F(VisuDesignerTest, UsersPageOpensOverUsersItCannotShowAndKeepsThem) {
  TUserDataList& users = Visu().UserData;
  const auto stored = [&users](std::string name, std::string password) {
    auto u = std::make_unique<TVisuUserData>();
    u->UserName = std::move(name);
    u->UserPassword = std::move(password);
    u->Ident = "fremd" + std::to_string(users.Count());
    users.Add(std::move(u));
  };
  TVisuUserData scrambler;
  stored(std::string(16, 'N'), scrambler.Scramble("12"));
  stored(scrambler.Scramble("Lang"), std::string(20, 'P'));
  stored(scrambler.Scramble("Gast"), scrambler.Scramble("77"));
  TFrVisuCreateRT page;
  ASSERT_NO_THROW(page.FrameActivate());
  QTreeWidget* list = page.VUAFrame->UserList;
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(0)->text(0), "Administrator");
  EXPECT_EQ(list->topLevelItem(1)->text(0), "Gast");
  list->setCurrentItem(list->topLevelItem(1));
  SetMessageDlgHook([](const QString&, const QString&, unsigned) { return int(IDYES); });
  page.VUAFrame->BtnDeleteClick();
  ASSERT_EQ(users.Count(), 3);
  EXPECT_EQ(users.User(1).UserName, std::string(16, 'N'));
  EXPECT_EQ(users.User(2).UserPassword, std::string(20, 'P'));
  EXPECT_EQ(users.FindByName("Lang"), nullptr);  // cannot log in
  page.FrameDeactivate();
}

TEST_F(VisuDesignerTest, UsersPageCommitsThroughItsOwnHandlerOnce) {
  TFrVisuCreateRT page;
  page.FrameActivate();
  page.VUAFrame->BtnNewClick();
  page.VUAFrame->EDUser->setText("Hausmeister");
  page.VUAFrame->EDPwd1->setText("1234");
  page.VUAFrame->EDPwd2->setText("1234");
  page.VUAFrame->CBLevel->setCurrentIndex(3);
  page.VUAFrame->BtnCommit->click();
  // One click, one user: the frame's own wiring does not commit a second time.
  ASSERT_EQ(Visu().UserData.Count(), 2);
  ASSERT_NE(Visu().UserData.FindByName("Hausmeister"), nullptr);
  EXPECT_EQ(Visu().UserData.FindByName("Hausmeister")->UserLevel, 3);
  // The page's handler edits the chosen user in place.
  const auto rows = page.VUAFrame->UserList->findItems("Hausmeister", Qt::MatchExactly, 0);
  ASSERT_EQ(rows.size(), 1);
  page.VUAFrame->UserList->setCurrentItem(rows[0]);
  page.VUAFrame->BtnEditClick();
  page.VUAFrame->EDPwd1->setText("4321");
  page.VUAFrame->EDPwd2->setText("4321");
  page.VUAFrameBtnCommitClick();
  EXPECT_EQ(Visu().UserData.Count(), 2);
  std::string name, password;
  Visu().UserData.FindByName("Hausmeister")->GetNameAndPassword(name, password);
  EXPECT_EQ(password, "4321");
  page.FrameDeactivate();
}

TEST(VisuDesignRules, BindingNamesAndChannelEntries) {
  EXPECT_EQ(VisuBindingName("STM.%2.2d.%s.%2.2d.%2.2d", 0, "OUT", 5, 12, "", "Licht"), "STM.00.OUT.05.12\rLicht");
  EXPECT_EQ(VisuBindingName("STM.%2.2d.%s.%2.2d.%2.2d%s", 3, "IN", 1, 2, ":Ein", "T"), "STM.03.IN.01.02:Ein\rT");
  TXMLDispatcherObjectList list;
  EXPECT_TRUE(NoteVisuChannel(list, 0, 69, 1, TKanalArt::kaAusgang, "A", "Licht", false));
  EXPECT_FALSE(NoteVisuChannel(list, 1, 70, 2, TKanalArt::kaEingang, "A", "Neu", false));
  EXPECT_EQ(list.Item(0).Modul, 69);
  EXPECT_TRUE(NoteVisuChannel(list, 1, 70, 2, TKanalArt::kaEingang, "A", "Neu", true));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Item(0).KanalName, "Neu");
  TVisuProject project;
  project.AddPage(std::make_unique<TVisuPage>());
  project.GetPage(0)->Record().Name = "Page1";
  EXPECT_EQ(PageNameFromCaption(project, *project.GetPage(0), "->A<-"), "->A<-");  // not the start page
  project.FirstPage = "Page1";
  EXPECT_EQ(PageNameFromCaption(project, *project.GetPage(0), "->A<-"), "A");
  EXPECT_EQ(PageNameFromCaption(project, *project.GetPage(0), "B"), "B");
  EXPECT_EQ(NewVisuPageName("10122026_235900_1"), "Page10122026_235900_1");
}

}  // namespace
}  // namespace zyn::test
