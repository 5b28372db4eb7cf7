// The designer's dialogs: what they change, what they refuse, and what Cancel leaves.

#include "DesignerFixture.h"
#include "DisplayFixtures.h"
#include "display/DispOperations.h"
#include "display/DisplayProjekt.h"
#include "display/ui/Anzeige.h"
#include "display/ui/DesignerDialogs.h"
#include "display/ui/DisplayMain.h"
#include "display/ui/EditText.h"
#include "display/ui/GrafikDialoge.h"
#include "display/ui/VarEigenschaften.h"
#include "logic/GlobalFuncs.h"
#include "logic/LogicDialogs.h"
#include "model/EAFunktionen.h"
#include "model/Kanal.h"
#include "platform/MessageDlg.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "tests/support/Files.h"
#include "tests/support/LanguageTable.h"
#include "widgets/controls/ZCLSpinEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace zyn::test {
namespace {

// A link of the object to a channel of the fixture's project.
void Bind(TBasis& object, TKanal& channel, TKanalTyp kind, int stm, int basis, int modul, int ausShift) {
  object.Link = std::make_unique<TVarVerbindung>(&object);
  TVarVerbindung& l = *object.Link;
  l.KanalTyp = kind;
  l.KanalInternalName = channel.InternalName();
  l.KanalName = channel.DisplayName();
  l.Kanal = channel.Adresse();
  l.STMAdresse = stm;
  l.BasisKlasse = basis;
  l.ModulAdresse = modul;
  l.AusShift = ausShift;
}

// A command of the test's own with a parameter dialog of the given kind, at the list's end.
void AddCommand(TEAFunctionList& list, int command, int dialog, const char* internal, const char* shown,
                const char* parameter) {
  TEABaseFunction* f = list.AddFunction();
  f->Command = command;
  f->Dialog = dialog;
  f->InternalName = internal;
  f->DisplayName = shown;
  f->ParaText = parameter;
}

int Row(QListWidget* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == text) return i;
  return -1;
}

TEST_F(DesignerTest, CancelClosesAndKeepsOnlyWhatTheDialogsOfTheScreenAppliedAtOnce) {
  TText* text = AddText(Start(), "Licht 1", 0, 0);
  Bind(*text, *Input(5), TKanalTyp::otEingang, 0, 0, 3, 0);
  TZustandVar* variable = AddStateVariable(Start(), 0, 2, 0);
  variable->Breite = 18;
  Bind(*variable, *Output(3), TKanalTyp::otAusgang, 1, 2, 5, 4);
  TLine* line = AddLine(Start(), 10, 50, 40, 1);
  Display().ZustandsListe.Add("Auf", "Zu");
  Display().RebuildReferences();
  Display().RebuildNavigation();
  TDisplay& d = Designer();
  Display().Modified = false;

  // Each dialog: what it does before Cancel, and what the display holds afterwards. Keys taken in
  // the function-key dialog, and pairs added or deleted, are the display's at once; keys dropped in
  // an object's properties dialog go again with its "Abbrechen"; fields that only OK applies (text,
  // pair choice, default pair, name, coordinates) stay as they were.
  struct TCase {
    const char* Name;
    std::function<void()> Run;
    std::function<void()> Check;
  };
  const std::vector<TCase> cases = {
      {"Variableneigenschaften",
       [&] {
         TVarOptionen dialog(Display(), Start(), *variable);
         dialog.AssignCommand(0, 0);
         dialog.CBPairs->setCurrentIndex(1);
         dialog.reject();
       },
       [&] {
         EXPECT_TRUE(variable->Buttons.Empty());
         EXPECT_EQ(variable->ZustandIndex, 0);
       }},
      {"Textobjekteigenschaften",
       [&] {
         TTextedit dialog(Display(), Start(), *text);
         dialog.EText->setText(QStringLiteral("Anders"));
         dialog.AssignCommand(0, 0);
         dialog.CBAddScreen->setChecked(true);
         dialog.reject();
       },
       [&] {
         EXPECT_EQ(text->Text, "Licht 1");
         EXPECT_TRUE(text->Buttons.Empty());
         EXPECT_TRUE(text->Unterbildschirme.Empty());
       }},
      {"Neuer Bildschirm",
       [&] {
         TNewScreenOptions dialog(d.Verwaltung, Display(), nullptr);
         dialog.EName->setText(QStringLiteral("Neu"));
         dialog.reject();
       },
       [&] { EXPECT_EQ(Display().Bildschirme.Count(), 1u); }},
      {"Funktionstasten",
       [&] {
         TEditButtons dialog(Display(), Start());
         dialog.SelectEntry(0);
         dialog.StartNewKey();
         dialog.LFree->setCurrentRow(0);
         dialog.ENewLabel->setText(QStringLiteral("Hin"));
         dialog.TTargets->setCurrentItem(dialog.TTargets->topLevelItem(0)->child(0));
         dialog.TakeNewKey();
         dialog.reject();
       },
       [&] {
         ASSERT_EQ(Start().DefaultButtons.Count(), 1u);
         EXPECT_EQ(Start().DefaultButtons[0].Label1->Text, "Hin");
         EXPECT_TRUE(Display().NObserver.IsReferenced(Start().InternalName));
       }},
      {"Umbenennen",
       [&] {
         TFrmRenameScreen dialog(QStringLiteral("Startbildschirm"));
         dialog.ENew->setText(QStringLiteral("Anders"));
         dialog.reject();
       },
       [&] { EXPECT_EQ(Start().Name, "Startbildschirm"); }},
      {"Zustände",
       [&] {
         TPEinstellungen dialog(Display());
         dialog.AskNewPair = [](std::string& on, std::string& off) {
           on = "Hell";
           off = "Dunkel";
           return true;
         };
         dialog.AddPair();
         dialog.LPairs->setCurrentRow(1);
         dialog.DeleteSelected();
         dialog.CBDefault->setCurrentIndex(1);
         dialog.reject();
       },
       [&] {
         ASSERT_EQ(Display().ZustandsListe.Count(), 2u);
         EXPECT_EQ(Display().ZustandsListe[1].EinText, "Hell");
         EXPECT_EQ(Display().DefaultZustand, 0);
       }},
      {"Linie",
       [&] {
         TDlgNewLine dialog(*line);
         dialog.EXs->setText(QStringLiteral("1"));
         dialog.EYe->setText(QStringLiteral("2"));
         dialog.reject();
       },
       [&] {
         EXPECT_EQ(line->X, 10);
         EXPECT_EQ(line->Breite, 40);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Run();
    c.Check();
  }
}

// "Abbrechen" in "Variableneigenschaften" after a key was dropped on "Taste F2" and the key F1 made
// earlier was deleted: the variable holds F1 again, the same key with its label and telegram, and
// no F2; the display is as unchanged as before. A new dialog lists F1 as defined and F2 as free.
TEST_F(DesignerTest, AbbrechenInTheVariableDialogLeavesTheKeysAsTheyWere) {
  TZustandVar* variable = AddStateVariable(Start(), 0, 2, 0);
  Bind(*variable, *Output(3), TKanalTyp::otAusgang, 1, 2, 5, 4);
  labels = {QStringLiteral("Ein")};
  {
    TVarOptionen dialog(Display(), Start(), *variable);
    dialog.AssignCommand(Row(dialog.LCommands, QStringLiteral("EIN")), Row(dialog.LFree, QStringLiteral("Taste F1")));
    dialog.accept();
  }
  const TFunktButton* f1 = variable->Buttons.Find("F1");
  ASSERT_NE(f1, nullptr);
  const auto telegram = f1->Funktion.Telegramm;
  Display().Modified = false;

  TVarOptionen dialog(Display(), Start(), *variable);
  dialog.show();
  labels = {QStringLiteral("Aus")};
  dialog.AssignCommand(Row(dialog.LCommands, QStringLiteral("AUS")), Row(dialog.LFree, QStringLiteral("Taste F2")));
  ASSERT_NE(variable->Buttons.Find("F2"), nullptr);  // the drop made the key at once
  dialog.LDefined->setCurrentRow(Row(dialog.LDefined, QStringLiteral("Taste F1 : EIN ")));
  QTest::mouseClick(dialog.BDeleteFunction, Qt::LeftButton);
  ASSERT_EQ(variable->Buttons.Find("F1"), nullptr);  // and the deletion took it at once
  QPushButton* cancel = nullptr;
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("Abbrechen")) cancel = b;
  ASSERT_NE(cancel, nullptr);
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);

  ASSERT_EQ(variable->Buttons.Count(), 1u);
  ASSERT_EQ(variable->Buttons.Find("F1"), f1);  // the same key, not freed
  EXPECT_EQ(f1->Owner(), &variable->Buttons);
  EXPECT_EQ(f1->Label1->Text, "Ein");
  EXPECT_EQ(f1->Funktion.Telegramm, telegram);
  EXPECT_EQ(variable->Buttons.Find("F2"), nullptr);
  EXPECT_FALSE(Display().Modified);
  TVarOptionen again(Display(), Start(), *variable);
  EXPECT_EQ(Row(again.LDefined, QStringLiteral("Taste F1 : EIN ")), 0);
  EXPECT_GE(Row(again.LFree, QStringLiteral("Taste F2")), 0);
}

// Every edit whose text goes onto the screen takes "Straße" typed as "Strae" and names the "ß"
// (the text, a key's label in the text dialog and in the label prompt, a state text); and a text
// that holds an "ß" already (as a file brought it) is not taken by the text dialog's OK: the edit
// shows it without the "ß", the message names it, and the next OK takes that.
TEST_F(DesignerTest, EveryEditOfScreenTextRefusesWhatThePanelCannotShow) {
  const QString refused = QStringLiteral("Das Zeichen \u201E\u00DF\u201C kann auf dem Display nicht dargestellt werden");
  TText* text = AddText(Start(), "Stra\xDF" "e", 0, 0);
  TTextedit dialog(Display(), Start(), *text);
  TBName label;
  TZustNeu pair;
  const std::vector<std::pair<const char*, QLineEdit*>> edits = {
      {"Text", dialog.EText}, {"F1", dialog.EKey[0]}, {"Buttonbeschriftung", label.Edit}, {"Ein", pair.EOn}, {"Aus", pair.EOff}};
  for (const auto& [name, edit] : edits) {
    SCOPED_TRACE(name);
    edit->clear();
    shown.clear();
    QTest::keyClicks(edit, QStringLiteral("Straße"));
    EXPECT_EQ(edit->text(), QStringLiteral("Strae"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].startsWith(refused)) << shown[0].toStdString();
  }

  TTextedit fromFile(Display(), Start(), *text);
  ASSERT_EQ(fromFile.EText->text(), QStringLiteral("Straße"));
  shown.clear();
  fromFile.accept();
  EXPECT_NE(fromFile.result(), QDialog::Accepted);
  EXPECT_EQ(text->Text, "Stra\xDF" "e");
  EXPECT_EQ(fromFile.EText->text(), QStringLiteral("Strae"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].startsWith(refused)) << shown[0].toStdString();
  fromFile.accept();
  EXPECT_EQ(fromFile.result(), QDialog::Accepted);
  EXPECT_EQ(text->Text, "Strae");
  EXPECT_EQ(text->Laenge, 5);
}

TEST_F(DesignerTest, StateVariableKeysSendOutputCommands) {
  TZustandVar* variable = AddStateVariable(Start(), 0, 2, 0);
  Bind(*variable, *Output(3), TKanalTyp::otAusgang, 1, 2, 5, 4);
  Start().DefaultButtons.Add(std::make_unique<TFunktButton>("F2"));
  TVarOptionen dialog(Display(), Start(), *variable);
  EXPECT_EQ(dialog.EKanalTyp->text(), QStringLiteral("Ausgang"));
  EXPECT_EQ(dialog.EBeschreibung->text(), QStringLiteral("Licht 3"));
  // F2 belongs to the screen: in neither list.
  EXPECT_EQ(dialog.LFree->count(), 3);
  EXPECT_EQ(Row(dialog.LFree, QStringLiteral("Taste F2")), -1);

  labels = {QString()};  // an empty label takes the key's text
  dialog.AssignCommand(Row(dialog.LCommands, QStringLiteral("UM")), Row(dialog.LFree, QStringLiteral("Taste F4")));
  const TFunktButton* key = variable->Buttons.Find("F4");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->Label1->Text, "Taste F4");
  EXPECT_EQ(key->Funktion.Funktion, fkAusgang);
  EXPECT_EQ(key->Funktion.BefehlsArt, 3);
  EXPECT_EQ(key->Funktion.Byte(5), 0x33);
  EXPECT_EQ(Row(dialog.LDefined, QStringLiteral("Taste F4 : UM ")), 0);

  dialog.LDefined->setCurrentRow(0);
  dialog.DeleteFunction();
  EXPECT_TRUE(variable->Buttons.Empty());
  EXPECT_EQ(dialog.LFree->count(), 3);
}

// A command whose parameter fills twelve telegram bytes gets its key; the user is told that the
// project file keeps ten of them.
TEST_F(DesignerTest, KeysWithTwelveTelegramBytesAreMadeAndTheUserIsWarned) {
  TZustandVar* variable = AddStateVariable(Start(), 0, 2, 0);
  Bind(*variable, *Output(0), TKanalTyp::otAusgang, 1, 2, 5, 4);
  TEAFunctionList* list = FindCommandList("Ausgangsfunktionen Schalter");
  ASSERT_NE(list, nullptr);
  AddCommand(*list, 20, 8, "MUSTER", "Lichtmuster", "Muster;;0;255");
  {
    TVarOptionen dialog(Display(), Start(), *variable);
    dialog.AssignCommand(Row(dialog.LCommands, QStringLiteral("Lichtmuster")), Row(dialog.LFree, QStringLiteral("Taste F1")));
    EXPECT_EQ(dialog.LDefined->count(), 1);
    dialog.accept();
  }
  list->Functions->Delete(list->Count() - 1);
  const TFunktButton* key = variable->Buttons.Find("F1");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->Funktion.Funktion, fkAusgang);
  EXPECT_EQ(key->Funktion.TelegrammLaenge, 12);
  EXPECT_EQ(key->Funktion.Byte(2), 10);  // length - 2
  EXPECT_EQ(key->Funktion.Byte(4), 8);   // length - 4
  EXPECT_EQ(key->Funktion.Byte(5), 20);  // channel 0, command 20
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QStringLiteral("Die Taste sendet 12 Telegrammbytes, die Projektdatei speichert davon nur die "
                                     "ersten 10: nach dem Speichern und erneuten Öffnen des Projekts fehlen die "
                                     "letzten Bytes."));
}

// A command with a parameter asks it in the parameter dialog, which closes with OK only: the key
// is made and carries the value shown when the dialog closed.
TEST_F(DesignerTest, ACommandWithAParameterMakesAKeyWithTheValue) {
  TZustandVar* variable = AddStateVariable(Start(), 0, 2, 0);
  Bind(*variable, *Output(0), TKanalTyp::otAusgang, 1, 2, 5, 4);
  TEAFunctionList* list = FindCommandList("Ausgangsfunktionen Schalter");
  ASSERT_NE(list, nullptr);
  AddCommand(*list, 21, 1, "HELLIGKEIT", "Helligkeit", "Helligkeit;;0;255");
  int asked = 0;
  SetLogicDialogHook([&](QDialog& d) {
    ++asked;
    auto& form = dynamic_cast<TFrmParameter&>(d);
    form.SpinEdit[1]->SetValue(200);
    return 2;  // whatever closes the dialog, its values are taken
  });
  TVarOptionen dialog(Display(), Start(), *variable);
  const int keys = dialog.LDefined->count();
  dialog.AssignCommand(Row(dialog.LCommands, QStringLiteral("Helligkeit")), Row(dialog.LFree, QStringLiteral("Taste F4")));
  EXPECT_EQ(asked, 1);
  const TFunktButton* key = variable->Buttons.Find("F4");
  ASSERT_NE(key, nullptr);
  EXPECT_NE(key->Funktion.Text.find("200"), std::string::npos) << key->Funktion.Text;
  EXPECT_EQ(dialog.LDefined->count(), keys + 1);
  EXPECT_TRUE(Display().Modified);
  list->Functions->Delete(list->Count() - 1);
  SetLogicDialogHook([](QDialog&) { return 1; });
}

// A double click opens the object's dialog; one left with "Abbrechen" leaves the display unmarked
// (closing the project then asks nothing), one left with OK marks it.
TEST_F(DesignerTest, AnObjectDialogLeftWithAbbrechenLeavesTheDisplayUnmarked) {
  TDisplay& d = Designer();
  TView& view = *d.View;
  AddText(Start(), "Licht", 0, 0);
  AddStateVariable(Start(), 0, 2, 0)->Breite = 18;
  AddLine(Start(), 0, 60, 100, 1);
  const auto edit = [&](int x, int y, bool ok) {
    Display().Modified = false;
    auto opened = std::make_shared<bool>(false);
    OnNextDialog<QDialog>([ok, opened](QDialog& dialog) {
      *opened = true;
      ok ? dialog.accept() : dialog.reject();
    });
    view.EditObjectAt(x, y);
    EXPECT_TRUE(*opened) << "no dialog at " << x << "," << y;
    return Display().Modified;
  };
  struct Case {
    const char* object;
    int x, y;
  };
  for (const Case& c : {Case{"text", 2, 2}, Case{"state variable", 2, 18}, Case{"line", 50, 60}}) {
    SCOPED_TRACE(c.object);
    EXPECT_FALSE(edit(c.x, c.y, false));
    EXPECT_TRUE(edit(c.x, c.y, true));
  }
  EXPECT_EQ(Start().Objekte.Count(), 3u);
}

// The link page: "None" with empty fields only for a text that is not linked; a link of unknown
// kind shows where it leads, its kind left empty.
TEST_F(DesignerTest, TheLinkPageShowsEveryLinkButNone) {
  struct Case {
    TKanalTyp kind;
    QString shownKind;
    bool fields;
  };
  for (const Case& c :
       {Case{TKanalTyp::otNone, QStringLiteral("None"), false}, Case{TKanalTyp::otUnknown, QString(), true},
        Case{TKanalTyp::otAusgang, QStringLiteral("Ausgang"), true}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    TText* text = AddText(Start(), "Pumpe", 0, 2);
    Bind(*text, *Output(3), c.kind, 1, 2, 5, 4);
    TTextedit dialog(Display(), Start(), *text);
    EXPECT_EQ(dialog.EKanalTyp->text(), c.shownKind);
    EXPECT_EQ(dialog.EStm->text(), c.fields ? QStringLiteral("1") : QString());
    EXPECT_EQ(dialog.EModul->text(), c.fields ? QStringLiteral("5") : QString());
    EXPECT_EQ(dialog.EArt->text(), c.fields ? QStringLiteral("2") : QString());
    EXPECT_EQ(dialog.EKanal->text(), c.fields ? QString::number(Output(3)->Adresse()) : QString());
    EXPECT_EQ(dialog.EBeschreibung->text(), c.fields ? QStringLiteral("Licht 3") : QString());
    dialog.reject();
    DeleteScreenObject(Display(), Start(), text);
  }
}

TEST_F(DesignerTest, StateVariablePairMustFitBeforeTheEdge) {
  Display().ZustandsListe.Add("An", "Ab");
  Display().ZustandsListe.Add("Hoch", "Tief");
  TZustandVar* variable = AddStateVariable(Start(), 37, 0, 0);  // x 222
  for (const auto& [pair, applied] : std::vector<std::pair<int, bool>>{{2, false}, {1, true}}) {
    TVarOptionen dialog(Display(), Start(), *variable);
    dialog.CBPairs->setCurrentIndex(pair);
    dialog.accept();
    EXPECT_EQ(variable->ZustandIndex == pair, applied) << pair;
  }
  EXPECT_EQ(variable->Breite, 12);
}

TEST_F(DesignerTest, TextKeysEmulateInputs) {
  TText* text = AddText(Start(), "Licht", 5, 0);
  AddText(Start(), "Nachbar", 15, 0);  // x 90: the text at x 30 may hold 10 characters
  Bind(*text, *Input(5), TKanalTyp::otEingang, 0, 0, 3, 0);
  TTextedit dialog(Display(), Start(), *text);
  QTest::keyClick(dialog.EText, Qt::Key_End);
  QTest::keyClicks(dialog.EText, QStringLiteral(" im Flur"));
  EXPECT_EQ(dialog.EText->text(), QStringLiteral("Licht im F"));
  EXPECT_EQ(dialog.EKanalTyp->text(), QStringLiteral("Eingang"));
  labels = {QStringLiteral("Aus")};
  dialog.AssignCommand(Row(dialog.LCommands, QStringLiteral("AUS")), Row(dialog.LFree, QStringLiteral("Taste F2")));
  const TFunktButton* key = text->Buttons.Find("F2");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->Funktion.Funktion, fkEingangEmu);
  EXPECT_EQ(key->Funktion.Text, "Taste F2 : AUS");
  EXPECT_EQ(key->Funktion.TelegrammLaenge, 4);
  EXPECT_EQ(std::vector<uint8_t>(key->Funktion.Telegramm.begin(), key->Funktion.Telegramm.begin() + 4),
            (std::vector<uint8_t>{0x00, 0x03, 0x52, 0x00}));
  EXPECT_TRUE(dialog.CBKey[1]->isChecked());
  EXPECT_FALSE(dialog.CBKey[1]->isEnabled());
  EXPECT_EQ(dialog.EKey[1]->text(), QStringLiteral("Aus"));
  dialog.LDefined->setCurrentRow(0);
  dialog.DeleteFunction();
  EXPECT_TRUE(text->Buttons.Empty());
  EXPECT_FALSE(dialog.CBKey[1]->isChecked());  // free again on the text page
  EXPECT_TRUE(dialog.CBKey[1]->isEnabled());
  EXPECT_TRUE(dialog.EKey[1]->text().isEmpty());
}

// A key given an input function on the simulation page is taken on the text page at once, so the
// menu's entry key is proposed among the keys still free, before the drag or after it.
TEST_F(DesignerTest, AKeyGivenAnInputIsNoMenuEntryKey) {
  for (const bool dragFirst : {true, false}) {
    SCOPED_TRACE(dragFirst ? "drag, then menu" : "menu, then drag");
    TText* text = AddText(Start(), dragFirst ? "Licht 1" : "Licht 2", 0, dragFirst ? 0 : 2);
    Bind(*text, *Input(5), TKanalTyp::otEingang, 0, 0, 3, 0);
    TTextedit dialog(Display(), Start(), *text);
    const auto dragOntoF3 = [&] {
      labels = {QStringLiteral("Ein")};
      dialog.AssignCommand(Row(dialog.LCommands, QStringLiteral("AUS")), Row(dialog.LFree, QStringLiteral("Taste F3")));
      EXPECT_TRUE(dialog.CBKey[2]->isChecked());
      EXPECT_FALSE(dialog.CBKey[2]->isEnabled());
      EXPECT_EQ(dialog.EKey[2]->text(), QStringLiteral("Ein"));
    };
    if (dragFirst) {
      dragOntoF3();
      dialog.CBAddScreen->setChecked(true);
      EXPECT_EQ(dialog.ProposedKey(), "F2");
      EXPECT_EQ(dialog.EKey[1]->text(), QStringLiteral("F2 Enter"));
    } else {
      dialog.CBAddScreen->setChecked(true);
      EXPECT_EQ(dialog.ProposedKey(), "F3");
      dragOntoF3();
      EXPECT_EQ(dialog.ProposedKey(), "");
      dialog.accept();  // no entry key: the dialog says so and stays open
      ASSERT_FALSE(shown.empty());
      EXPECT_TRUE(shown.back().startsWith(QStringLiteral("Geben Sie bitte die Tastendefinition ein")));
      dialog.CBKey[1]->setChecked(true);
      EXPECT_EQ(dialog.ProposedKey(), "F2");
    }
    const size_t messages = shown.size();
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(shown.size(), messages);
    ASSERT_EQ(text->Unterbildschirme.Count(), 1u);
    EXPECT_EQ(text->Buttons.Find("F2")->Funktion.ZielBildschirm, text->Unterbildschirme[0].InternalName);
    EXPECT_EQ(text->Buttons.Find("F3")->Funktion.Funktion, fkEingangEmu);
  }
}

// Opening a text and pressing OK keeps it whole, however little room the objects right of it leave
// (objects on the row above count, their height reaching the text's row): the room bounds only
// what is typed or added.
TEST_F(DesignerTest, TheTextDialogKeepsTheTextAndBoundsOnlyWhatIsTyped) {
  TText* text = AddText(Start(), "Wohnzimmer Licht", 0, 1);  // y 8, 16 characters
  AddText(Start(), "Licht", 10, 0);                           // x 60 on the row above: room for 10
  TView& view = *Designer().View;
  const int s = view.Scale();
  const auto edit = [&](std::function<void(TTextedit&)> act) {
    OnNextDialog<TTextedit>(act);
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(3 * s, 11 * s));
  };
  const auto saved = ChooseSpecialCharacter;
  ChooseSpecialCharacter = [](QWidget*) { return 252; };

  // Longer than its room: shown whole, nothing typed or added at its end, kept on OK.
  edit([](TTextedit& dialog) {
    EXPECT_EQ(dialog.EText->text(), QStringLiteral("Wohnzimmer Licht"));
    QTest::keyClick(dialog.EText, Qt::Key_End);
    QTest::keyClicks(dialog.EText, QStringLiteral("x"));
    dialog.BSpecial->click();
    EXPECT_EQ(dialog.EText->text(), QStringLiteral("Wohnzimmer Licht"));
    dialog.accept();
  });
  EXPECT_EQ(text->Text, "Wohnzimmer Licht");
  EXPECT_EQ(text->Laenge, 16);

  // Shortened to 9 characters it grows to the room's 10 and no further.
  edit([](TTextedit& dialog) {
    QTest::keyClick(dialog.EText, Qt::Key_End);
    for (int i = 0; i < 7; ++i) QTest::keyClick(dialog.EText, Qt::Key_Backspace);
    QTest::keyClicks(dialog.EText, QStringLiteral("r L"));
    EXPECT_EQ(dialog.EText->text(), QStringLiteral("Wohnzimmer"));
    dialog.BSpecial->click();
    EXPECT_EQ(dialog.EText->text(), QStringLiteral("Wohnzimmer"));
    dialog.reject();
  });
  EXPECT_EQ(text->Text, "Wohnzimmer Licht");

  // No room at all (a graphic of the row above starts 3 pixels to the right): the text and its
  // object stay.
  AddGraphic(Start(), 3, 0, 10, 8, 0);
  edit([](TTextedit& dialog) {
    EXPECT_EQ(dialog.EText->text(), QStringLiteral("Wohnzimmer Licht"));
    dialog.accept();
  });
  ChooseSpecialCharacter = saved;
  ASSERT_EQ(Start().Objekte.Count(), 3u);
  EXPECT_EQ(&Start().Objekte[0], text);
  EXPECT_EQ(text->Text, "Wohnzimmer Licht");
  EXPECT_EQ(text->Laenge, 16);
}

TEST_F(DesignerTest, MenuPagesFormAChainAndAFullMenuIsRefused) {
  TText* text = AddText(Start(), "Licht 1", 0, 0);
  Display().RebuildReferences();
  for (int page = 1; page <= 3; ++page) {
    TTextedit dialog(Display(), Start(), *text);
    dialog.CBAddScreen->setChecked(true);
    if (page == 1) {
      EXPECT_EQ(dialog.EScreenName->text(), QStringLiteral("Licht11"));
      EXPECT_TRUE(dialog.CBKey[2]->isChecked());
      EXPECT_EQ(dialog.EKey[2]->text(), QStringLiteral("F3 Enter"));
      EXPECT_EQ(dialog.ProposedKey(), "F3");
    } else {
      EXPECT_FALSE(dialog.CBKey[0]->isEnabled());  // a menu exists: the keys are fixed
    }
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << page;
  }
  ASSERT_EQ(text->Unterbildschirme.Count(), 3u);
  TBildschirm& p1 = text->Unterbildschirme[0];
  TBildschirm& p2 = text->Unterbildschirme[1];
  TBildschirm& p3 = text->Unterbildschirme[2];
  EXPECT_EQ(text->Buttons.Find("F3")->Funktion.ZielBildschirm, p1.InternalName);
  EXPECT_EQ(p1.DefaultButtons.Find("F1")->Funktion.ZielBildschirm, Start().InternalName);
  EXPECT_EQ(p1.DefaultButtons.Find("F4")->Funktion.ZielBildschirm, p2.InternalName);
  EXPECT_EQ(p2.DefaultButtons.Find("F1")->Funktion.ZielBildschirm, p1.InternalName);
  EXPECT_EQ(p2.DefaultButtons.Find("F4")->Funktion.ZielBildschirm, p3.InternalName);
  EXPECT_EQ(p3.DefaultButtons.Find("F1")->Funktion.ZielBildschirm, p2.InternalName);
  EXPECT_EQ(p3.DefaultButtons.Find("F1")->Label1->Text,
            "zur\xFC"
            "ck");
  EXPECT_EQ(p2.DefaultButtons.Find("F4")->Label1->Text, "weiter");
  EXPECT_EQ(Display().BildschirmReferenzTabelle.FindBildschirm(p3.InternalName), &p3);

  // Every page holds F4 now: a further page is refused and nothing changes.
  p3.DefaultButtons.Add(std::make_unique<TFunktButton>("F4"));
  const std::vector<uint8_t> before = ProjectBytes();
  TTextedit dialog(Display(), Start(), *text);
  dialog.CBAddScreen->setChecked(true);
  dialog.accept();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(text->Unterbildschirme.Count(), 3u);
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(shown.back().contains(QStringLiteral("Taste F4")));
  dialog.reject();
  EXPECT_EQ(ProjectBytes(), before);
}

TEST_F(DesignerTest, MenuNeedsANameAndAnEntryKey) {
  TText* text = AddText(Start(), "Licht", 0, 0);
  Start().DefaultButtons.Add(std::make_unique<TFunktButton>("F2"));
  TTextedit dialog(Display(), Start(), *text);
  dialog.CBKey[2]->setChecked(true);  // F3 by hand: proposed
  EXPECT_EQ(dialog.ProposedKey(), "F3");
  dialog.CBAddScreen->setChecked(true);
  dialog.EScreenName->clear();
  dialog.accept();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QStringLiteral("Bitte geben Sie eine Bildschirmbezeichnung ein "));
  dialog.CBKey[2]->setChecked(false);  // the proposal goes; F2 is the screen's
  EXPECT_EQ(dialog.ProposedKey(), "");
  dialog.EScreenName->setText(QStringLiteral("Seite"));
  dialog.accept();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Geben Sie bitte die Tastendefinition ein")));
  EXPECT_TRUE(text->Unterbildschirme.Empty());
}

TEST_F(DesignerTest, NewScreenBelowATextJumpsFromTheTextAndReturnsToItsScreen) {
  TText* text = AddText(Start(), "Menue", 0, 0);
  Start().DefaultButtons.Add(std::make_unique<TFunktButton>("F4"));
  text->Buttons.Add(std::make_unique<TFunktButton>("F1"));
  TDisplay& d = Designer();
  TNewScreenOptions dialog(d.Verwaltung, Display(), text);
  EXPECT_EQ(dialog.EName->text(), QStringLiteral("NeuerBildschirm0"));
  ASSERT_EQ(dialog.CBSource->count(), 1);
  EXPECT_EQ(dialog.CBSource->itemText(0), QStringLiteral("Text: Menue ( Startbildschirm ) "));
  EXPECT_EQ(dialog.CBTarget->itemText(0), QStringLiteral("Startbildschirm"));
  ASSERT_EQ(dialog.CBJumpKey->count(), 2);  // F1 is the text's, F4 the screen's
  EXPECT_EQ(dialog.CBJumpKey->currentText(), QStringLiteral("F2"));
  dialog.EJumpLabel->clear();
  dialog.accept();
  EXPECT_EQ(shown.size(), 1u);  // "Bitte Angaben vervollständigen"
  EXPECT_EQ(dialog.Created(), nullptr);
  dialog.EJumpLabel->setText(QStringLiteral("Hin"));
  dialog.accept();
  TBildschirm* created = dialog.Created();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(text->Unterbildschirme.Count(), 1u);
  EXPECT_EQ(text->Buttons.Find("F2")->Funktion.ZielBildschirm, created->InternalName);
  EXPECT_EQ(created->DefaultButtons.Find("F1")->Funktion.ZielBildschirm, Start().InternalName);
  EXPECT_TRUE(Display().NObserver.IsReferenced(created->InternalName));
  EXPECT_EQ(d.Verwaltung.CurrentScreen(), created);

  // Every key of the source in use: the new screen comes without a jump to it.
  TNewScreenOptions full(d.Verwaltung, Display(), nullptr);
  for (const char* k : {"F1", "F2", "F3"}) Start().DefaultButtons.Add(std::make_unique<TFunktButton>(k));
  full.CBSource->setCurrentIndex(0);
  full.CBSource->currentIndexChanged(0);
  EXPECT_EQ(full.CBJumpKey->count(), 0);
  full.accept();
  ASSERT_NE(full.Created(), nullptr);
  EXPECT_EQ(Start().DefaultButtons.Count(), 4u);
}

TEST_F(DesignerTest, FunctionKeyDialogAddsRelabelsAndDeletesJumps) {
  TBildschirm* other = AddScreen(Display(), "S2", "Zweiter");
  Display().RebuildReferences();
  Display().RebuildNavigation();
  TEditButtons dialog(Display(), Start());
  dialog.SelectEntry(0);
  dialog.StartNewKey();
  dialog.LFree->setCurrentRow(3);
  dialog.ENewLabel->setText(QStringLiteral("Weiter"));
  dialog.TakeNewKey();
  ASSERT_EQ(shown.size(), 1u);  // no target chosen yet
  QTreeWidgetItem* target = dialog.TTargets->topLevelItem(0)->child(1);
  ASSERT_EQ(target->text(0), QStringLiteral("Zweiter"));
  dialog.TTargets->setCurrentItem(target);
  dialog.TakeNewKey();
  TFunktButton* key = Start().DefaultButtons.Find("F4");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->Funktion.ZielBildschirm, "S2");
  EXPECT_TRUE(Display().NObserver.IsReferenced(other->InternalName));
  EXPECT_TRUE(dialog.CBKey[3]->isChecked());

  dialog.ToggleLabelEditing();
  dialog.EKey[3]->setText(QStringLiteral("Vor"));
  dialog.ToggleLabelEditing();
  EXPECT_EQ(key->Label1->Text, "Vor");
  EXPECT_TRUE(dialog.EKey[3]->isReadOnly());

  dialog.Tabs->setCurrentIndex(1);
  EXPECT_EQ(dialog.LTarget->text(), QStringLiteral("Zielbildschirm: Zweiter"));
  answers = {IDNO};
  dialog.DeleteKey();
  EXPECT_NE(Start().DefaultButtons.Find("F4"), nullptr);
  answers = {IDYES};
  dialog.DeleteKey();
  EXPECT_EQ(Start().DefaultButtons.Find("F4"), nullptr);
  EXPECT_FALSE(Display().NObserver.IsReferenced(other->InternalName));
  dialog.accept();
}

TEST_F(DesignerTest, StatePairsAreAddedDeletedAndRenumbered) {
  for (const char* on : {"Zwei", "Drei", "Vier"}) Display().ZustandsListe.Add(on, "x");
  TZustandVar* uses3 = AddStateVariable(Start(), 0, 0, 2);
  TText* t = AddText(Start(), "Menue", 0, 2);
  auto sub = std::make_unique<TBildschirm>();
  sub->InternalName = "SUB";
  TBildschirm* subScreen = t->Unterbildschirme.Add("Sub", std::move(sub));
  TZustandVar* uses4 = AddStateVariable(*subScreen, 0, 0, 3);
  Display().DefaultZustand = 3;
  TPEinstellungen dialog(Display());
  ASSERT_EQ(dialog.LPairs->count(), 4);
  EXPECT_EQ(dialog.LPairs->item(1)->text(), QStringLiteral("Zwei / x"));
  for (const auto& [row, deletable] :
       std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, false}, {3, false}}) {
    dialog.LPairs->setCurrentRow(row);
    EXPECT_EQ(dialog.BDelete->isEnabled(), deletable) << row;
  }
  dialog.LPairs->setCurrentRow(1);
  dialog.DeleteSelected();
  EXPECT_EQ(Display().ZustandsListe.Count(), 3u);
  EXPECT_EQ(uses3->ZustandIndex, 1);
  EXPECT_EQ(uses4->ZustandIndex, 2);               // also below a text's sub-screen
  EXPECT_EQ(dialog.CBDefault->currentIndex(), 2);  // the default follows its pair
  dialog.accept();
  EXPECT_EQ(Display().DefaultZustand, 2);
}

TEST_F(DesignerTest, LineDialogCoordinates) {
  TLine line;
  {
    TDlgNewLine dialog(line);
    EXPECT_TRUE(dialog.EXs->text().isEmpty());
    EXPECT_TRUE(dialog.RBVertical->isChecked());
    QTest::keyClicks(dialog.EXs, QStringLiteral("10"));
    EXPECT_EQ(dialog.EXe->text(), QStringLiteral("10"));  // vertical: both X the same
    QTest::keyClicks(dialog.EYs, QStringLiteral("5"));
    dialog.accept();
    EXPECT_EQ(shown.size(), 1u);  // the end Y is missing
    QTest::keyClicks(dialog.EYe, QStringLiteral("20"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(line.X, 9);
  EXPECT_EQ(line.Y, 4);
  EXPECT_EQ(line.Breite, 1);
  EXPECT_EQ(line.Hoehe, 16);

  TDlgNewLine again(line);
  EXPECT_EQ(again.EXs->text(), QStringLiteral("10"));
  EXPECT_EQ(again.EYe->text(), QStringLiteral("20"));
  shown.clear();
  again.EXe->clear();
  QTest::keyClicks(again.EXe, QStringLiteral("250"));
  EXPECT_TRUE(again.EXe->text().isEmpty());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0], QStringLiteral("Wert liegt ausserhalb des zulässigem Bereichs: 1 bis 240"));
  shown.clear();
  again.EYs->clear();
  QTest::keyClicks(again.EYs, QStringLiteral("0"));
  EXPECT_TRUE(shown.empty());
  QTest::keyClicks(again.EYs, QStringLiteral("ab"));  // letters are not taken
  EXPECT_EQ(again.EYs->text(), QStringLiteral("0"));
  again.RBHorizontal->setChecked(true);
  EXPECT_EQ(again.EYe->text(), QStringLiteral("0"));
}

TEST_F(DesignerTest, SpecialCharacterPicker) {
  TSZeichen dialog;
  ASSERT_EQ(dialog.Buttons.size(), 40u);
  EXPECT_FALSE(dialog.Buttons[32]->isEnabled());
  EXPECT_EQ(dialog.Choice(), -1);
  dialog.Buttons[1]->click();
  dialog.Buttons[31]->click();
  EXPECT_FALSE(dialog.Buttons[1]->isChecked());
  EXPECT_EQ(dialog.Choice(), 131);
  dialog.Buttons[1]->click();
  EXPECT_EQ(dialog.Choice(), 252);

  // The designer inserts the choice into a running text entry; no choice inserts nothing.
  TDisplay& d = Designer();
  d.View->DropAt(TViewDrag::Text, 0, 0);
  const auto saved = ChooseSpecialCharacter;
  ChooseSpecialCharacter = [](QWidget*) { return 252; };
  d.InsertSpecialChar();
  ChooseSpecialCharacter = [](QWidget*) { return -1; };
  d.InsertSpecialChar();
  ChooseSpecialCharacter = saved;
  ASSERT_NE(d.View->EntryText(), nullptr);
  EXPECT_EQ(d.View->EntryText()->Text, "\xFC");
}

TEST_F(DesignerTest, DeleteObjectsDialog) {
  AddText(Start(), "Eins", 0, 0);
  AddText(Start(), "Zwei", 2, 3);
  TDisplay& d = Designer();
  TDelObjects dialog(*d.View);
  ASSERT_EQ(dialog.LObjects->count(), 2);
  EXPECT_TRUE(dialog.LObjects->item(1)->text().endsWith(QStringLiteral("( Zeile: 4, Spalte: 3 )")));
  EXPECT_FALSE(dialog.BDelete->isEnabled());
  dialog.LObjects->item(0)->setSelected(true);
  EXPECT_TRUE(dialog.BDelete->isEnabled());
  dialog.DeleteSelected();
  ASSERT_EQ(Start().Objekte.Count(), 1u);
  EXPECT_EQ(dynamic_cast<TText&>(Start().Objekte[0]).Text, "Zwei");
  EXPECT_EQ(dialog.LObjects->count(), 1);
}

TEST_F(DesignerTest, RenameKeepsTheOldNameWhenLeftEmpty) {
  TFrmRenameScreen dialog(QStringLiteral("Alt"));
  dialog.ENew->clear();
  dialog.accept();
  EXPECT_EQ(dialog.ENew->text(), QStringLiteral("Alt"));
}

// With a language file the designer's and the graphic editor's dialogs show their OK button
// translated, like every other button.
TEST_F(DesignerTest, WithALanguageFileTheDialogsOKButtonsAreTranslated) {
  const TempFolder folder;
  const TLanguageTable table(folder.File("LANGUAGE.TXML"), {{"OK", "Okay"}, {"Abbrechen", "Cancel"}});
  TText* text = AddText(Start(), "Eins", 0, 0);
  TZustandVar* variable = AddStateVariable(Start(), 0, 2, 0);
  Bind(*variable, *Output(3), TKanalTyp::otAusgang, 1, 2, 5, 4);
  TBName label;
  TFrmRenameScreen rename(QStringLiteral("Alt"));
  TTextedit textDialog(Display(), Start(), *text);
  TVarOptionen variableDialog(Display(), Start(), *variable);
  TDateiNeu newPicture;
  TEditor editor(QApplication::font());
  for (QDialog* dialog :
       std::initializer_list<QDialog*>{&label, &rename, &textDialog, &variableDialog, &newPicture, &editor}) {
    QStringList captions;
    for (const QPushButton* button : dialog->findChildren<QPushButton*>()) captions << button->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("Okay"))) << captions.join(QStringLiteral("|")).toStdString();
    EXPECT_FALSE(captions.contains(QStringLiteral("OK"))) << captions.join(QStringLiteral("|")).toStdString();
  }
}

}  // namespace
}  // namespace zyn::test
