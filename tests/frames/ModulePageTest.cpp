// The module page: modules under their class, the class choice, addresses per base class,
// channel names, dimmer settings, deleting a module that links use, and the saved project.

#include "PageFixture.h"
#include "model/UniqueNames.h"
#include "frames/FrModulBearb.h"
#include "frames/FrmModulWahl.h"
#include "logic/LogicDialogs.h"
#include "model/BasisDaten.h"
#include "model/Kennlinien.h"
#include "model/Modul.h"
#include "model/ModulClassList.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "project/Global.h"
#include "tests/compiler/CompilerFixture.h"
#include "tests/support/ProjectFileNames.h"
#include "widgets/common/Mkgrid.h"
#include "widgets/common/ZYNDipswitch.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace zyn::test {
namespace {

const TModulClass* Class(const char* name) { return GBasisDaten->Katalog.FindClass(name); }

// Keys typed at the end of the notes, as a user adds to them.
void TypeAtEnd(QPlainTextEdit* notes, const QString& text) {
  QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(notes, text);
}

class ModulePageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = ShowPage<TFrModulBearb>("FrModulBearb");
    ASSERT_NE(page, nullptr);
    page->OnChooseClass = [this] { return Class(next); };
  }
  TFrModulBearb* page = nullptr;
  const char* next = "OUTPUT 8";
};

TEST_F(ModulePageTest, ModulesStandUnderTheirClassAndTheFirstIsShown) {
  ASSERT_EQ(page->MTV->topLevelItemCount(), 2);
  EXPECT_EQ(page->MTV->topLevelItem(0)->text(0), QStringLiteral("Eingangsmodul 8fach"));
  EXPECT_EQ(page->MTV->topLevelItem(0)->child(0)->text(0), QStringLiteral("INP.01-Taster Flur"));
  EXPECT_EQ(page->MTV->currentItem(), page->MTV->topLevelItem(0)->child(0));
  EXPECT_EQ(page->GList->title(), QStringLiteral(" Module (002/064) "));
  EXPECT_EQ(page->EName->text(), QStringLiteral("Taster Flur"));
  EXPECT_EQ(page->CBArt->currentText(), QStringLiteral("Eingangsmodul 8fach"));
  EXPECT_EQ(page->DS->Value(), 1);
  EXPECT_TRUE(page->SheetVisible(QString::fromUtf8("Eingänge")));
  EXPECT_FALSE(page->SheetVisible(QString::fromUtf8("Ausgänge")));
  EXPECT_EQ(page->EV->Cells(1, 1), QStringLiteral("INP.01.00"));
  page->TCModulDaten->setCurrentIndex(1);
  Screenshot(page, "FrModulBearb");
  // A class node shows no module.
  page->MTV->setCurrentItem(page->MTV->topLevelItem(1));
  EXPECT_FALSE(page->Details->isEnabled());
  EXPECT_FALSE(page->BtnDelete->isEnabled());
}

// A module kind the catalogue does not know shows as the module stores it, not as an empty box;
// the next module shows its own kind and the stored text is gone from the box.
TEST_F(ModulePageTest, AModuleKindTheCatalogueDoesNotKnowShowsAsStored) {
  GProjekt->Steuermodule.GetSteuermodul(0)->Module.FindModul("OUT", 5)->ModulKlasse = "ALTMODUL 3";
  page->FrameActivate();
  QTreeWidgetItem* unknown = nullptr;
  for (int i = 0; i < page->MTV->topLevelItemCount(); ++i)
    if (page->MTV->topLevelItem(i)->text(0) == QStringLiteral("ALTMODUL 3")) unknown = page->MTV->topLevelItem(i);
  ASSERT_NE(unknown, nullptr);
  ASSERT_EQ(unknown->childCount(), 1);
  page->MTV->setCurrentItem(unknown->child(0));
  EXPECT_EQ(page->CBArt->currentText(), QStringLiteral("ALTMODUL 3"));
  page->MTV->setCurrentItem(unknown);  // the class node shows the kind too
  EXPECT_EQ(page->CBArt->currentText(), QStringLiteral("ALTMODUL 3"));
  page->MTV->setCurrentItem(page->MTV->topLevelItem(0)->child(0));
  EXPECT_EQ(page->CBArt->currentText(), QStringLiteral("Eingangsmodul 8fach"));
  EXPECT_EQ(page->CBArt->findText(QStringLiteral("ALTMODUL 3")), -1);
}

TEST_F(ModulePageTest, ANewModuleTakesTheFirstFreeAddressOfItsBaseClassAndAutomaticNames) {
  page->btnAutoText->setChecked(true);
  page->BtnAdd->click();
  TModul* modul = page->SelectedModul();
  ASSERT_NE(modul, nullptr);
  EXPECT_EQ(modul->Adresse(), 0);  // outputs use 5 only
  EXPECT_EQ(page->MTV->currentItem()->text(0), QStringLiteral("OUT.00-Schaltmodul 8fach"));
  EXPECT_EQ(page->MTV->currentItem()->parent(), page->MTV->topLevelItem(1));
  EXPECT_EQ(modul->Ausgaenge().GetItem(3)->DisplayName(), "Ausgang 4- 03");
  EXPECT_EQ(page->AV->Cells(2, 4), QStringLiteral("Ausgang 4- 03"));
  // A second one of the same class is named after its class too and takes the next address.
  page->btnAutoText->setChecked(false);
  page->BtnAdd->click();
  EXPECT_EQ(page->MTV->currentItem()->text(0), QStringLiteral("OUT.01-Schaltmodul 8fach"));
  // Re-addressing lists the free addresses of the base class only.
  EXPECT_EQ(page->CAdresse->findText(QStringLiteral("OUT.05")), -1);
  page->CAdresse->setCurrentText(QStringLiteral("OUT.07"));
  EXPECT_EQ(page->MTV->currentItem()->text(0), QStringLiteral("OUT.07-Schaltmodul 8fach"));
  EXPECT_EQ(page->AV->Cells(1, 1), QStringLiteral("OUT.07.00"));
  EXPECT_EQ(page->DS->Value(), 7);
  // A channel renamed in the grid.
  page->AV->SetCells(2, 2, QString::fromUtf8("Licht Küche"));
  EXPECT_EQ(page->SelectedModul()->Ausgaenge().GetItem(1)->DisplayName(),
            "Licht K\xFC"
            "che");
  // Another module's name is no refusal here: modules of one class share their class's name.
  page->MTV->currentItem()->setText(0, QStringLiteral("Taster Flur"));
  EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
  EXPECT_EQ(page->MTV->currentItem()->text(0), QStringLiteral("OUT.07-Taster Flur"));
  page->BtnOK->click();

  auto saved = SaveAndReload();
  TSteuermodul& s0 = *saved->Steuermodule.GetSteuermodul(0);
  ASSERT_EQ(s0.Module.Count(), 4);
  TModul* second = s0.Module.FindModul("OUT", 7);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->DisplayName(), "Taster Flur");
  EXPECT_EQ(second->Ausgaenge().GetItem(1)->DisplayName(),
            "Licht K\xFC"
            "che");
  EXPECT_EQ(s0.Module.FindModul("OUT", 0)->Ausgaenge().GetItem(0)->DisplayName(), "Ausgang 1- 00");
}

// Two new modules of one class both carry the class's name. The second one's name edited and typed
// back to that name is taken without a word, and the add button keeps its own hint.
TEST_F(ModulePageTest, ModulesOfOneClassShareTheirNameAndTheAddButtonSaysModul) {
  EXPECT_EQ(page->BtnAdd->toolTip(), QStringLiteral("Neues Modul anlegen"));
  page->BtnAdd->click();
  page->BtnAdd->click();
  const QString shared = QStringLiteral("Schaltmodul 8fach");
  ASSERT_EQ(page->MTV->currentItem()->text(0), QStringLiteral("OUT.01-") + shared);
  EXPECT_EQ(page->BtnAdd->toolTip(), QStringLiteral("Neues Modul anlegen"));
  page->EName->setFocus();
  page->EName->selectAll();
  QTest::keyClicks(page->EName, QStringLiteral("Schaltmodul"));
  QTest::keyClicks(page->EName, QStringLiteral(" 8fach"));
  QTest::keyClick(page->EName, Qt::Key_Return);  // leaves the edit
  EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
  EXPECT_EQ(page->EName->text(), shared);
  EXPECT_EQ(page->MTV->currentItem()->text(0), QStringLiteral("OUT.01-") + shared);
  // Either module renamed in place to the other's name.
  QTreeWidgetItem* classNode = page->MTV->currentItem()->parent();
  QTreeWidgetItem* first = classNode->child(classNode->childCount() - 2);
  ASSERT_EQ(first->text(0), QStringLiteral("OUT.00-") + shared);
  page->EName->selectAll();
  QTest::keyClicks(page->EName, QStringLiteral("Licht Flur"));
  QTest::keyClick(page->EName, Qt::Key_Return);
  first->setText(0, QStringLiteral("Licht Flur"));
  EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
  EXPECT_EQ(first->text(0), QStringLiteral("OUT.00-Licht Flur"));
  page->BtnOK->click();
  const TModulListe& applied = GProjekt->Steuermodule.GetSteuermodul(0)->Module;
  EXPECT_EQ(applied.FindModul("OUT", 0)->DisplayName(), "Licht Flur");
  EXPECT_EQ(applied.FindModul("OUT", 1)->DisplayName(), "Licht Flur");
}

TEST_F(ModulePageTest, The33rdModuleOfABaseClassIsRefusedWithTheWarning) {
  for (int i = 0; i < 31; ++i) page->BtnAdd->click();
  EXPECT_EQ(page->WorkList().Count(), 33);
  EXPECT_TRUE(shown.empty());
  // The refused module's names (its own and its channels') go back to the registry.
  const int names = GUniqueNames->Count();
  page->BtnAdd->click();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QString::fromUtf8("Von dieser Modulklasse können keine weiteren Module verwendet werden!"));
  EXPECT_EQ(page->WorkList().Count(), 33);
  EXPECT_EQ(GUniqueNames->Count(), names);
  next = "INPUT 8";
  page->BtnAdd->click();
  EXPECT_EQ(page->WorkList().Count(), 34);
}

// Without the module catalogue "Neues Modul anlegen" says so, naming the file and its folder, and
// adds nothing; with the catalogue back it adds again.
TEST_F(ModulePageTest, WithoutTheCatalogueANewModuleIsRefusedNamingTheFile) {
  TModulClassList empty;
  std::swap(GBasisDaten->Katalog, empty);
  const int before = page->WorkList().Count();
  page->BtnAdd->click();
  std::swap(GBasisDaten->Katalog, empty);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("\"MODULE.ZBC\""))) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(QString::fromStdString(GetSystemPath()))) << shown[0].toStdString();
  EXPECT_EQ(page->WorkList().Count(), before);
  page->BtnAdd->click();
  EXPECT_EQ(page->WorkList().Count(), before + 1);
}

TEST_F(ModulePageTest, DeletingAModuleThatLinksUseRemovesThoseLinksOnApply) {
  // The input module owns two links: the question names them even with the option off.
  page->MTV->setCurrentItem(page->MTV->topLevelItem(0)->child(0));
  answers = {IDNO};
  page->BtnDelete->click();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Das Modul verwaltet 2 programmierte Verbindungen\n")));
  EXPECT_EQ(page->WorkList().Count(), 2);
  // The output module is the target of a link: the question names what goes with it, also with
  // the option off; "Ja" removes it and its class node.
  page->MTV->setCurrentItem(page->MTV->topLevelItem(1)->child(0));
  answers = {IDYES};
  page->BtnDelete->click();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Mit dem Modul gehen: 1 Verbindung\n"))) << shown[1].toStdString();
  EXPECT_EQ(page->MTV->topLevelItemCount(), 1);
  page->BtnOK->click();
  auto saved = SaveAndReload();
  TSteuermodul& s0 = *saved->Steuermodule.GetSteuermodul(0);
  ASSERT_EQ(s0.Module.Count(), 1);
  TModul* in = s0.Module.FindModul("INP", 1);
  EXPECT_EQ(in->Eingaenge().GetItem(1)->Verbindungen().Count(), 0);  // aimed at the deleted module
  EXPECT_EQ(in->Eingaenge().GetItem(0)->Verbindungen().Count(), 1);  // aimed at a flag
}

// A logic link whose only condition is an output of the module deleted goes with the module, as
// after a deleted flag or clock: neither a plain link that switches on every event nor, after the
// next open, a logic link without a condition and with an else target on a module that no longer
// exists.
TEST_F(ModulePageTest, ALinkLeftWithoutConditionsByADeletedModuleGoesWithIt) {
  TSteuermodul& s0 = *GProjekt->Steuermodule.GetSteuermodul(0);
  TModul& in = *s0.Module.FindModul("INP", 1);
  TModul& out = *s0.Module.FindModul("OUT", 5);
  // "Taster Flur" input 2: WENN output 1 of "Relais Keller" is on, DANN flag 1, SONST output 2.
  TVerbindung& link = LinkFromInput(*in.Eingaenge().GetItem(2), in, 0, 1, 2);
  SetObjectEndpoint(link.Target(), kObjMerker, 0, "MRK", 1, 2);
  SetModuleEndpoint(link.ElseTarget(), out, 0, 2, out.AusShift, 2);
  SetCondition(link, 0, 17 + out.BasisKlasse, 0, out.Adresse(), 1, 1, out.ModulKennung,
               out.FindAusgang(1)->InternalName());
  in.Eingaenge().GetItem(2)->Verbindungen().RefreshKeys();

  // The module page's delete of "Relais Keller", asked and applied.
  page->MTV->setCurrentItem(page->MTV->topLevelItem(1)->child(0));
  ASSERT_EQ(page->SelectedModul()->ModulKennung, "OUT");
  answers = {IDYES};
  page->BtnDelete->click();
  page->BtnOK->click();
  ASSERT_EQ(s0.Module.FindModul("OUT", 5), nullptr);

  // Saved, opened again and saved again: the records reader finds no link from input 2.
  const auto checkFile = [](const std::string& file) {
    SCOPED_TRACE(file);
    int fromInput2 = 0;
    for (const TLinkRecord& l : ReadProjectFileLinks(file))
      fromInput2 += l.Stm == 0 && l.Source.ObjType == 0 && l.Source.Kanal == 2;
    EXPECT_EQ(fromInput2, 0);
  };
  auto reopened = SaveAndReload();
  checkFile(PageTestHome() + "saved.zpf");
  EXPECT_EQ(
      reopened->Steuermodule.GetSteuermodul(0)->Module.FindModul("INP", 1)->Eingaenge().GetItem(2)->Verbindungen().Count(),
      0);
  const std::string again = PageTestHome() + "again.zpf";
  ASSERT_TRUE(reopened->SaveProjectFile(again, false));
  checkFile(again);
}

// A deleted module's internal name and its channels' names stay registered, so a later module never
// takes over a binding that still names the deleted one.
TEST_F(ModulePageTest, ADeletedModuleKeepsItsNameAndItsChannelsNamesInTheRegistry) {
  page->BtnAdd->click();
  page->BtnOK->click();
  const TModul* added = GProjekt->Steuermodule.GetSteuermodul(0)->Module.FindModul("OUT", 0);
  ASSERT_NE(added, nullptr);
  std::vector<std::string> names{added->InternalName()};
  for (int c = 0; c < added->Ausgaenge().Count(); ++c) names.push_back(added->Ausgaenge().GetItem(c)->InternalName());
  ASSERT_EQ(names.size(), 9u);
  for (const std::string& name : names) EXPECT_GE(GUniqueNames->IndexOf(name), 0) << name;
  const auto items = page->MTV->findItems(QStringLiteral("OUT.00-"), Qt::MatchStartsWith | Qt::MatchRecursive);
  ASSERT_EQ(items.size(), 1);
  page->MTV->setCurrentItem(items[0]);
  ASSERT_EQ(page->SelectedModul()->InternalName(), names[0]);
  page->BtnDelete->click();
  page->BtnOK->click();
  EXPECT_EQ(GProjekt->Steuermodule.GetSteuermodul(0)->Module.FindModul("OUT", 0), nullptr);
  for (const std::string& name : names) EXPECT_GE(GUniqueNames->IndexOf(name), 0) << name;
}

TEST_F(ModulePageTest, DimmerModulesStartSoftAndKeepTheCurveOfEachChannel) {
  next = "DIM_SAN";
  page->BtnAdd->click();
  TModul* dimmer = page->SelectedModul();
  ASSERT_NE(dimmer, nullptr);
  EXPECT_TRUE(dimmer->Dimmerzusatz);
  EXPECT_EQ(dimmer->DimmerDaten.LeftSoftStart, 1);
  EXPECT_EQ(dimmer->DimmerDaten.RightKennlinie, 0);
  EXPECT_TRUE(page->SheetVisible(QStringLiteral("Dimmerdaten")));
  EXPECT_EQ(page->Dimmer[0].Start->checkedId(), 1);
  EXPECT_EQ(page->Dimmer[0].Curve->checkedId(), 0);
  page->Dimmer[1].Curve->button(2)->click();
  EXPECT_EQ(dimmer->DimmerDaten.RightKennlinie, 2);
  EXPECT_EQ(dimmer->DimmerDaten.LeftKennlinie, 0);
  page->Dimmer[0].Start->button(2)->click();
  EXPECT_EQ(dimmer->DimmerDaten.LeftSoftStart, 2);
  EXPECT_TRUE(page->Modified());
  next = "INPUT PIR";
  page->BtnAdd->click();
  EXPECT_FALSE(page->SheetVisible(QString::fromUtf8("Eingänge")));
  EXPECT_TRUE(page->SheetVisible(QStringLiteral("Moduldaten")));
}

TEST_F(ModulePageTest, TickingAnotherCurveKeepsTheChannelsCurveUntilOneIsChosen) {
  // Six curves: the three standard ones and three of the user's.
  const int before = GKennlinien->Count();
  for (int i = before; i < 6; ++i)
    static_cast<TZYNKennlinie*>(GKennlinien->Add())->DisplayName = "Eigene " + std::to_string(i);
  page->FrameDeactivate();
  page->FrameActivate();
  next = "DIM_SAN";
  page->BtnAdd->click();
  TModul* dimmer = page->SelectedModul();
  ASSERT_NE(dimmer, nullptr);
  auto& right = page->Dimmer[1];
  ASSERT_EQ(right.Curves->count(), std::max(before, 6));
  // The combo shows another curve while the box is off; ticking the box takes the channel's own.
  right.Curves->setCurrentIndex(2);
  EXPECT_EQ(dimmer->DimmerDaten.RightKennlinie, 0);
  right.Other->click();
  EXPECT_TRUE(right.Curves->isEnabled());
  EXPECT_EQ(right.Curves->currentIndex(), 0);
  EXPECT_EQ(dimmer->DimmerDaten.RightKennlinie, 0);
  EXPECT_EQ(right.Curve->checkedId(), -1);
  // Channel 2, curve 5: the other channel keeps its curve.
  right.Curves->setCurrentIndex(5);
  EXPECT_EQ(dimmer->DimmerDaten.RightKennlinie, 5);
  EXPECT_EQ(dimmer->DimmerDaten.LeftKennlinie, 0);
  // Unticking falls back to the last standard button.
  right.Other->click();
  EXPECT_EQ(right.Curve->checkedId(), 2);
  EXPECT_EQ(dimmer->DimmerDaten.RightKennlinie, 2);
  while (GKennlinien->Count() > before) GKennlinien->Delete(GKennlinien->Count() - 1);
}

// Each dimmer control writes its own setting and no other: a channel whose curve the curve list
// does not hold (a project from an installation with more curves, a missing curve file) or whose
// soft start is out of range keeps it through an edit of another setting and the apply.
TEST_F(ModulePageTest, EachDimmerControlWritesOnlyItsOwnSetting) {
  next = "DIM_SAN";
  page->BtnAdd->click();
  ASSERT_NE(page->SelectedModul(), nullptr);
  const std::string name = page->SelectedModul()->InternalName();
  page->BtnOK->click();
  TModul* live = GProjekt->Steuermodule.GetSteuermodul(0)->Module.FindByInternalName(name);
  ASSERT_NE(live, nullptr);
  ASSERT_GT(live->Ausgaenge().Count(), 1);
  const int beyond = GKennlinien->Count() + 4;
  TDimmerDaten stored;
  stored.LeftKennlinie = beyond;
  stored.LeftSoftStart = 5;
  stored.LeftRem = "alt links";
  stored.RightKennlinie = beyond + 1;
  stored.RightSoftStart = 3;
  stored.RightRem = "alt rechts";

  struct Case {
    const char* what;
    int side;
    std::function<void(TFrModulBearb::TDimmerControls&)> edit;
    std::function<void(TDimmerDaten&)> expected;  // the change from the stored settings
  };
  const std::vector<Case> cases{
      {"notes of channel 1", 0, [](auto& d) { TypeAtEnd(d.Remarks, QStringLiteral(" Flur")); },
       [](TDimmerDaten& e) { e.LeftRem = "alt links Flur"; }},
      {"notes of channel 2", 1, [](auto& d) { TypeAtEnd(d.Remarks, QStringLiteral("!")); },
       [](TDimmerDaten& e) { e.RightRem = "alt rechts!"; }},
      {"soft start of channel 1", 0, [](auto& d) { d.Start->button(2)->click(); },
       [](TDimmerDaten& e) { e.LeftSoftStart = 2; }},
      {"standard curve of channel 2", 1, [](auto& d) { d.Curve->button(1)->click(); },
       [](TDimmerDaten& e) { e.RightKennlinie = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    live->DimmerDaten = stored;
    page->FrameDeactivate();
    page->FrameActivate();
    QTreeWidgetItem* node = page->NodeOf(page->WorkList().FindByInternalName(name));
    ASSERT_NE(node, nullptr);
    page->MTV->setCurrentItem(node);
    ASSERT_EQ(page->SelectedModul()->InternalName(), name);
    page->TCModulDaten->setCurrentIndex(page->TCModulDaten->count() - 1);  // "Dimmerdaten"
    page->DimmerTabs->setCurrentIndex(c.side);
    auto& d = page->Dimmer[static_cast<size_t>(c.side)];
    // Shown as stored: another curve, not in the list; no soft start button.
    EXPECT_TRUE(d.Other->isChecked());
    EXPECT_EQ(d.Curves->currentIndex(), -1);
    EXPECT_EQ(d.Start->checkedId(), -1);
    EXPECT_EQ(d.Curve->checkedId(), -1);
    c.edit(d);
    ASSERT_TRUE(page->Modified());
    page->BtnOK->click();
    TDimmerDaten expected = stored;
    c.expected(expected);
    EXPECT_EQ(live->DimmerDaten.LeftKennlinie, expected.LeftKennlinie);
    EXPECT_EQ(live->DimmerDaten.LeftSoftStart, expected.LeftSoftStart);
    EXPECT_EQ(live->DimmerDaten.LeftRem, expected.LeftRem);
    EXPECT_EQ(live->DimmerDaten.RightKennlinie, expected.RightKennlinie);
    EXPECT_EQ(live->DimmerDaten.RightSoftStart, expected.RightSoftStart);
    EXPECT_EQ(live->DimmerDaten.RightRem, expected.RightRem);
  }
}

// The channel grids: the channel text column 60 pixels wide (wider where the font needs it), the
// names the rest of the client width, at every size of the window; the automatic-name buttons say
// what they do in two lines.
TEST_F(ModulePageTest, ChannelNamesTakeTheRestOfTheGridAndTheAutoButtonsTwoLines) {
  ASSERT_TRUE(page->SheetVisible(QString::fromUtf8("Eingänge")));
  page->TCModulDaten->setCurrentIndex(1);
  for (const QSize size : {QSize(640, 480), QSize(800, 600), QSize(1100, 760)}) {
    SCOPED_TRACE(size.width());
    form->resize(size);
    QApplication::processEvents();
    for (TMKGrid* grid : {page->EV, page->AV}) {
      // The outputs' sheet is not shown: its grid fits when it comes up.
      if (grid == page->AV) {
        page->MTV->setCurrentItem(page->MTV->topLevelItem(1)->child(0));
        page->TCModulDaten->setCurrentIndex(2);
        QApplication::processEvents();
      }
      ASSERT_TRUE(grid->isVisible()) << grid->objectName().toStdString();
      // 60 pixels, or what the channel texts need in this font: they show whole.
      EXPECT_GE(grid->columnWidth(1), 60);
      EXPECT_GT(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance(grid->Cells(1, 1)));
      EXPECT_EQ(grid->columnWidth(2), grid->viewport()->width() - grid->columnWidth(0) - grid->columnWidth(1) - 2);
      // The sheet's button shows its whole caption.
      auto* button = page->findChild<QPushButton*>(grid == page->EV ? QStringLiteral("Auto0") : QStringLiteral("Auto1"));
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(button->isVisible());
      EXPECT_GE(button->width(), button->minimumSizeHint().width());
    }
    page->MTV->setCurrentItem(page->MTV->topLevelItem(0)->child(0));
    page->TCModulDaten->setCurrentIndex(1);
  }
  const std::vector<std::pair<const char*, const char*>> buttons{
      {"Auto0", "Eingangsbezeichnungen\nautomatisch vergeben"},
      {"Auto1", "Ausgangsbezeichnungen\nautomatisch vergeben"},
      {"Auto2", "Rückmeldebezeichnungen\nautomatisch vergeben"}};
  for (const auto& [name, caption] : buttons) {
    auto* button = page->findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->text(), QString::fromUtf8(caption));
  }
}

// A cancelled choice keeps the group browsed to (the next choice opens there) and the list
// position chosen last.
TEST_F(ModulePageTest, TheClassChoiceOffersHiddenClassesAndACancelKeepsTheGroupBrowsed) {
  TModulClass* hidden = const_cast<TModulClass*>(Class("OUTPUT 8"));
  ASSERT_NE(hidden, nullptr);
  hidden->Hidden = true;
  int classIndex = 1, groupIndex = 0;
  {
    TFrmModulWahl dialog(GBasisDaten->Katalog, classIndex, groupIndex);
    EXPECT_EQ(dialog.MB->currentRow(), 1);
    dialog.MT->setCurrentItem(dialog.MT->topLevelItem(2));
    EXPECT_EQ(dialog.MT->topLevelItem(2)->text(0), QStringLiteral("Ausgangsmodule"));
    EXPECT_EQ(dialog.MB->item(0)->text(), QStringLiteral("Schaltmodul 8fach"));
    dialog.BtnCancel->click();
  }
  hidden->Hidden = false;
  EXPECT_EQ(groupIndex, 2);
  EXPECT_EQ(classIndex, 1);
  TFrmModulWahl again(GBasisDaten->Katalog, classIndex, groupIndex);
  EXPECT_EQ(again.MT->currentItem(), again.MT->topLevelItem(2));
}

TEST_F(ModulePageTest, TheClassChoiceListsBaseClassesAndRemembersThePositions) {
  int classIndex = 0, groupIndex = 0;
  TFrmModulWahl dialog(GBasisDaten->Katalog, classIndex, groupIndex);
  ASSERT_GE(dialog.MT->topLevelItemCount(), 8);
  EXPECT_EQ(dialog.MT->topLevelItem(0)->text(0), QStringLiteral("Eingangsmodule"));
  EXPECT_EQ(dialog.MB->count(), 2);  // the two input classes
  dialog.MT->setCurrentItem(dialog.MT->topLevelItem(2));
  EXPECT_EQ(dialog.MB->item(0)->text(), QStringLiteral("Schaltmodul 8fach"));
  dialog.Choose();
  ASSERT_NE(dialog.Chosen(), nullptr);
  EXPECT_EQ(dialog.Chosen()->InternalName, "OUTPUT 8");
  EXPECT_EQ(groupIndex, 2);
  EXPECT_EQ(classIndex, 0);
  TFrmModulWahl again(GBasisDaten->Katalog, classIndex, groupIndex);
  EXPECT_EQ(again.MT->currentItem(), again.MT->topLevelItem(2));
}

}  // namespace
}  // namespace zyn::test

namespace zyn::test {
namespace {

// OK applies the changes to the control module of the tab shown and stays on that tab.
TEST_F(ModulePageTest, OKStaysOnTheTabShown) {
  ASSERT_GE(page->TC->count(), 2);
  page->TC->setCurrentIndex(1);
  page->BtnAdd->click();
  ASSERT_TRUE(page->Modified());
  page->BtnOK->click();
  EXPECT_FALSE(page->Modified());
  EXPECT_EQ(page->TC->currentIndex(), 1);
  EXPECT_EQ(GProjekt->Steuermodule.GetSteuermodul(1)->Module.Count(), 1);
  EXPECT_EQ(page->MTV->topLevelItemCount(), 1);  // the second control module's class node
}

// "Änderungen verwerfen" asks whether to discard, with "Nein" as the default answer: "Nein" keeps
// the edits, "Ja" drops them. The page stays on its tab, loaded anew from its control module, with
// the tabs named as the control modules are now.
TEST_F(ModulePageTest, DiscardAsksToDiscardAndTheTabStays) {
  ASSERT_GE(page->TC->count(), 2);
  page->TC->setCurrentIndex(1);
  ASSERT_EQ(page->TC->currentIndex(), 1);
  const int modules = GProjekt->Steuermodule.GetSteuermodul(1)->Module.Count();
  page->BtnAdd->click();
  ASSERT_TRUE(page->Modified());
  ASSERT_EQ(page->WorkList().Count(), modules + 1);
  page->BtnInsert->click();
  ASSERT_TRUE(page->BtnInsert->isChecked());
  shown.clear();
  shownTypes.clear();
  answers = {IDNO};
  page->BtnCancel->click();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QString::fromUtf8("Die Moduldaten wurden geändert.\nSollen die Änderungen verworfen werden?"));
  EXPECT_EQ(shownTypes[0] & 0xFu, static_cast<unsigned>(MB_YESNO));
  EXPECT_NE(shownTypes[0] & MB_DEFBUTTON2, 0u) << "\"Ja\" is the default answer of the discard question";
  // "Nein": nothing is discarded.
  EXPECT_TRUE(page->Modified());
  EXPECT_EQ(page->WorkList().Count(), modules + 1);
  EXPECT_EQ(page->TC->currentIndex(), 1);
  EXPECT_TRUE(page->BtnInsert->isChecked());
  // "Ja": the added module goes, the tab stays; insert mode goes off.
  GProjekt->Steuermodule.GetSteuermodul(1)->SetDisplayName("Obergeschoss");
  answers = {IDYES};
  page->BtnCancel->click();
  EXPECT_FALSE(page->Modified());
  EXPECT_EQ(page->TC->currentIndex(), 1) << "the discard jumped to another tab";
  EXPECT_EQ(page->TC->tabText(1), QStringLiteral("Obergeschoss"));
  EXPECT_EQ(page->WorkList().Count(), modules);
  EXPECT_EQ(GProjekt->Steuermodule.GetSteuermodul(1)->Module.Count(), modules);
  EXPECT_FALSE(page->BtnInsert->isChecked());
  // Without pending changes the button asks nothing.
  shown.clear();
  page->BtnCancel->click();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(page->TC->currentIndex(), 1);
}

}  // namespace
}  // namespace zyn::test
