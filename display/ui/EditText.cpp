/*
 * Edits one screen text in a three-tab dialog: the text with its four function keys and an option
 * to add a menu page, the input simulation keys, and the channel link. The F2/F3 entry-key
 * proposal is held in fProposed, which Propose, DropProposal, AddScreenToggled, KeyToggled and
 * ShowKeys share. fUpdating marks checkbox changes made by code, so KeyToggled reacts only to the
 * user. Each key added or deleted is followed by FillKeys, which refreshes the lists and the key
 * rows. accept first checks the text against the panel's glyphs, may create the menu page, and
 * only then writes the text back and marks the display modified.
 */
#include "display/ui/EditText.h"

#include "display/DispObjekt.h"
#include "display/DispOperations.h"
#include "display/DisplayProjekt.h"
#include "display/Zeichensatz.h"
#include "display/ui/DesignerDialogs.h"
#include "logic/GlobalFuncs.h"
#include "model/EAFunktionen.h"
#include "model/Kanal.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "widgets/common/WidgetText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QValidator>
#include <QVBoxLayout>

namespace zyn {

namespace {

// The room right of a text bounds what the user types into it, never the text as it stands: a
// text longer than the room is shown whole, may become shorter, and grows again only within the
// room.
class TTypingRoom : public QValidator {
 public:
  // fShown starts at the text as loaded. For example, with 10 columns and a 14-character text, 15
  // characters are refused, 13 are taken, and after that 14 is refused.
  TTypingRoom(int columns, QLineEdit* edit) : QValidator(edit), fColumns(columns), fShown(edit->text().size()) {
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& now) { fShown = now.size(); });
  }
  State validate(QString& input, int&) const override {
    return input.size() <= fColumns || input.size() <= fShown ? Acceptable : Invalid;
  }

 private:
  int fColumns;
  qsizetype fShown;
};

}  // namespace

TTextedit::TTextedit(TDisplayObjekt& display, TBildschirm& screen, TText& text, QWidget* parent)
    : TObjectDialog(display, screen, text, parent), fText(text) {
  setWindowTitle(TranslatedText("Textobjekteigenschaften bearbeiten"));
  FitTitle(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Tabs);

  auto* page = new QWidget;
  auto* pl = new QVBoxLayout(page);
  pl->addWidget(new QLabel(TranslatedText("Textattribut bearbeiten:")));
  auto* row = new QHBoxLayout;
  EText = new QLineEdit(ToQString(text.Text));
  // A negative room from AvailableColumns is clamped to 0. A text placed at the panel's edge can
  // then only be shortened.
  EText->setValidator(new TTypingRoom(std::max(AvailableColumns(screen, text, 240), 0), EText));
  InstallSpecialCharKey(EText);
  BSpecial = new QPushButton(TranslatedText("Sonderzeichen..."));
  row->addWidget(EText);
  row->addWidget(BSpecial);
  pl->addLayout(row);
  CBAddScreen = new QCheckBox(TranslatedText("Bildschirm hinzufügen"));
  EScreenName = new QLineEdit;
  EScreenName->setPlaceholderText(TranslatedText("Bildschirmbezeichnung"));
  EScreenName->setVisible(false);
  LMenuNote = new QLabel(TranslatedText("Zur zugeordneten Bildschirmliste einen weiteren"));
  // The note shows only when the text already leads to menu pages.
  LMenuNote->setVisible(!text.Unterbildschirme.Empty());
  pl->addWidget(LMenuNote);
  pl->addWidget(CBAddScreen);
  pl->addWidget(EScreenName);
  auto* keys = new QGroupBox(TranslatedText("Funktionstasten"));
  auto* grid = new QGridLayout(keys);
  for (int k = 0; k < 4; ++k) {
    CBKey[k] = new QCheckBox(QStringLiteral("F%1").arg(k + 1));
    EKey[k] = new QLineEdit;
    EKey[k]->setMaxLength(8);
    InstallSpecialCharKey(EKey[k]);
    grid->addWidget(CBKey[k], k, 0);
    grid->addWidget(new QLabel(TranslatedText("Beschriftung:")), k, 1);
    grid->addWidget(EKey[k], k, 2);
    // Each checkbox reports its index 0..3. KeyToggled acts only on 1 and 2 (F2, F3).
    connect(CBKey[k], &QCheckBox::toggled, this, [this, k](bool on) { KeyToggled(k, on); });
  }
  pl->addWidget(keys);
  // Taller pages of the other tabs leave their room below the fields, not between them.
  pl->addStretch(1);
  Tabs->addTab(page, TranslatedText("Textobjekt"));
  Tabs->addTab(MakeFunctionLists("Verfügbare E-/A- Funktionen", "Verfügbare Funktionsbuttons",
                                 "Definierte Eingangsfunktionen", "Funktion löschen"),
               TranslatedText("Eingangssimulation"));
  Tabs->addTab(MakeLinkPage(), TranslatedText("Zuordnung"));
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  box->button(QDialogButtonBox::Ok)->setText(TranslatedText("OK"));
  box->button(QDialogButtonBox::Cancel)->setText(TranslatedText("Abbrechen"));
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box);

  // Commands are listed only for a text linked to an input channel.
  if (text.Link && text.Link->KanalTyp == TKanalTyp::otEingang) FillCommands(true);
  FillKeys();
  connect(BSpecial, &QPushButton::clicked, this, [this] { AppendSpecialChar(EText); });
  connect(CBAddScreen, &QCheckBox::toggled, this, &TTextedit::AddScreenToggled);
  connect(BDeleteFunction, &QPushButton::clicked, this, &TTextedit::DeleteFunction);
}

TTextedit::~TTextedit() = default;

// The keys the screen and the text hold are checked and fixed, with their label 1; a key the text
// no longer holds is free again; a menu fixes all four. A held key is no menu entry key to propose.
void TTextedit::ShowKeys() {
  // Set while the boxes are changed here, so KeyToggled does not take these changes for the
  // user's.
  fUpdating = true;
  bool held[4] = {};
  auto show = [&](const TButtonListe& list) {
    for (size_t i = 0; i < list.Count(); ++i) {
      // A key without a number (negative) is shown on the F4 row, index 3.
      const int k = list[i].KeyNumber() >= 0 ? list[i].KeyNumber() : 3;
      held[k] = true;
      CBKey[k]->setChecked(true);
      CBKey[k]->setEnabled(false);
      EKey[k]->setText(ToQString(list[i].Label1->Text));
      EKey[k]->setEnabled(false);
      // A key already held on the screen or the text cannot also be the proposed menu entry key.
      if (fProposed == list[i].Name) fProposed.clear();
    }
  };
  show(fScreen.DefaultButtons);
  show(fText.Buttons);
  const bool menu = !fText.Unterbildschirme.Empty();
  for (int k = 0; k < 4; ++k) {
    if (menu) {
      CBKey[k]->setEnabled(false);
      EKey[k]->setEnabled(false);
    } else if (!held[k] && !CBKey[k]->isEnabled()) {
      CBKey[k]->setChecked(false);
      CBKey[k]->setEnabled(true);
      EKey[k]->clear();
      EKey[k]->setEnabled(true);
    }
  }
  fUpdating = false;
}

void TTextedit::FillKeys() {
  // Only keys whose function is fkEingangEmu count as input simulation keys here.
  FillKeyLists([](const TFunktButton& key) { return key.Funktion.Funktion == fkEingangEmu; });
  ShowKeys();
}

void TTextedit::AssignCommand(int commandRow, int keyRow) {
  QListWidgetItem* command = LCommands->item(commandRow);
  QListWidgetItem* free = LFree->item(keyRow);
  // Without a link there is no channel to simulate, so nothing is added.
  if (!command || !free || !fText.Link) return;
  auto key = std::make_unique<TFunktButton>(KeyNameOf(free->text()));
  key->Label1->Text = AskLabel(free->text());
  const std::string commandName = FromQString(command->text());
  // The function text joins key and command, for example "F1 : Start".
  key->Funktion.Text = FromQString(free->text()) + " : " + commandName;
  key->Funktion.Funktion = fkEingangEmu;
  key->Funktion.BefehlsArt = 0;
  if (fText.Link->KanalTyp == TKanalTyp::otEingang) {
    TKanal* channel = LinkedChannel();
    TEAFunctionList* list = channel ? FindCommandList(channel->BefehlsListe) : nullptr;
    const TEABaseFunction* f = list ? list->FindByDisplayName(commandName) : nullptr;
    // A command missing from the channel's list drops the key unbuilt: nothing is added.
    if (!f) return;
    BuildInputTelegram(*fText.Link, f->Command, key->Funktion);
  }
  AddKey(std::move(key));
  FillKeys();
}

void TTextedit::DeleteFunction() {
  QListWidgetItem* item = LDefined->currentItem();
  if (!item) return;
  const std::string text = FromQString(item->text());
  const size_t blank = text.find(' ');
  if (blank == std::string::npos) return;
  // The two characters after the first blank are taken as the key's name, as in "x F3..." giving
  // "F3". An entry without a blank is ignored.
  if (const TFunktButton* key = fText.Buttons.Find(text.substr(blank + 1, 2))) DeleteKey(key);
  FillKeys();
}

void TTextedit::Propose(int k, bool checkIt) {
  fUpdating = true;
  if (checkIt) CBKey[k]->setChecked(true);
  // Index 1 is F2. Any other index is labelled and proposed as F3.
  EKey[k]->setText(TranslatedText(k == 1 ? "F2 Enter" : "F3 Enter"));
  fProposed = k == 1 ? "F2" : "F3";
  fUpdating = false;
}

void TTextedit::DropProposal() {
  if (fProposed.empty()) return;
  const int k = fProposed == "F2" ? 1 : 2;
  fUpdating = true;
  // fUpdating keeps this uncheck from reaching KeyToggled as a user action.
  CBKey[k]->setChecked(false);
  EKey[k]->clear();
  fUpdating = false;
  fProposed.clear();
}

void TTextedit::AddScreenToggled(bool on) {
  if (on) {
    EScreenName->setVisible(true);
    EScreenName->setText(ToQString(ProposedMenuScreenName(fText)));
    EScreenName->setFocus();
    // The entry key is proposed only for the first page. F3 is proposed when it is free, F2 when
    // only F3 is taken, and nothing when both are checked.
    if (fText.Unterbildschirme.Empty()) {
      if (CBKey[2]->isChecked()) {
        if (!CBKey[1]->isChecked()) Propose(1, true);
      } else {
        Propose(2, true);
      }
    }
    return;
  }
  EScreenName->setVisible(false);
  EScreenName->clear();
  // Unchecking the option also unchecks and clears a proposed key.
  DropProposal();
}

void TTextedit::KeyToggled(int k, bool on) {
  if (fUpdating || (k != 1 && k != 2)) return;
  const std::string name = k == 1 ? "F2" : "F3";
  if (on) {
    // A user's check of F2 or F3 replaces any earlier proposal. The key just checked becomes the
    // proposal without being checked again.
    DropProposal();
    Propose(k, false);
  } else if (fProposed == name) {
    fProposed.clear();
  }
}

void TTextedit::accept() {
  // The text goes onto the screen: a character the panel cannot show (one the text brought from
  // a file, or one put into the edit without typing) is taken out and named, as when typed; the
  // dialog stays open with the text as it will be taken.
  int refused = -1;
  const std::string shown = PanelText(FromQString(EText->text()), refused);
  if (refused >= 0) {
    EText->setText(ToQString(shown));
    TellCharacterWithoutGlyph(this, static_cast<uint8_t>(refused));
    return;
  }
  // An emptied text is deleted by the designer; its menu pages would go with it.
  if (EText->text().isEmpty() && !ConfirmMenuDeletion(this, fText)) return;
  // The page is added only when F2 or F3 is checked. Otherwise the option is passed over without a
  // message.
  const bool addScreen = CBAddScreen->isChecked() && (CBKey[1]->isChecked() || CBKey[2]->isChecked());
  if (addScreen) {
    if (EScreenName->text().isEmpty()) {
      MessageDlg(this, TranslatedText("Bitte geben Sie eine Bildschirmbezeichnung ein "), TranslatedText("Warnung"),
                 MB_OK | MB_ICONWARNING);
      return;
    }
    const bool firstPage = fText.Unterbildschirme.Empty();
    // The first page needs an entry key. The user must have checked or kept F2 or F3.
    if (firstPage && fProposed.empty()) {
      MessageDlg(this,
                 TranslatedText("Geben Sie bitte die Tastendefinition ein mit der in den ") + QStringLiteral("\r\n") +
                     TranslatedText(" erstellten Bildschirm gewechselt werden kann ! "),
                 TranslatedText("Hinweis"), MB_OK | MB_ICONINFORMATION);
      return;
    }
    std::string forward, back;
    GetDisplayNavTexts(forward, back);
    // Without a proposal (a later page) the label is taken from the F3 row.
    const int k = fProposed == "F2" ? 1 : 2;
    TDispUniqueNames fallback;
    // Without an open project, a local set of names is used for this one call.
    TDispUniqueNames& names = fDisplay.Projekt ? fDisplay.Projekt->DispUniqueNames : fallback;
    // The text first, so the new page's name and the entry key refer to the edited text.
    const std::string oldText = fText.Text;
    fText.Text = FromQString(EText->text());
    TBildschirm* page = AddMenuPage(fDisplay, names, fScreen, fText, FromQString(EScreenName->text()),
                                    firstPage ? fProposed : std::string(), FromQString(EKey[k]->text()), back, forward);
    if (!page) {
      // On failure the text is restored, so a refused page leaves the object as it was.
      fText.Text = oldText;
      MessageDlg(
          this,
          TranslatedText(
              firstPage
                  ? "Die Taste für den Wechsel in den neuen Bildschirm ist schon belegt."
                  : "Jede Seite dieses Menüs hat schon eine Taste F4: eine weitere Seite kann nicht angehängt werden."),
          TranslatedText("Hinweis"), MB_OK | MB_ICONINFORMATION);
      return;
    }
  }
  fText.Text = FromQString(EText->text());
  // Length counts the bytes of the text; width allows 6 pixels per character. For example, "Menu"
  // gives Laenge 4 and Breite 24.
  fText.Laenge = static_cast<uint8_t>(fText.Text.size());
  fText.Breite = static_cast<uint8_t>(6 * fText.Text.size());
  // The project is marked changed only after every check has passed.
  fDisplay.Modified = true;
  QDialog::accept();
}

}  // namespace zyn
