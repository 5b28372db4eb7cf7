/*
 * Builds the display designer's modal dialogs: the key-label prompt, screen renaming, deleting
 * objects of the current screen, creating a screen with jump and return keys, editing function
 * keys, the state-pair settings, the line dialog and the special-character picker. Every edit
 * whose text appears on the panel goes through InstallPanelTextRule, which drops characters the
 * panel's character set has no glyph for and tells the user. The dialogs change the TDisplayObjekt
 * or TView they are given directly, set Modified where they change keys or state pairs, and
 * register each jump key they add with the display's NObserver under its target's internal name.
 * ChooseSpecialCharacter and PromptKeyLabel are replaceable function objects that run the picker
 * and the label prompt.
 */
#include "display/ui/DesignerDialogs.h"

#include "display/DispObjekt.h"
#include "display/DispOperations.h"
#include "display/ProjektVerwaltung.h"
#include "display/ViewRules.h"
#include "display/Zeichensatz.h"
#include "display/ui/Anzeige.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "widgets/common/WidgetText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zyn {

namespace {

// Converts a QString to the model's std::string through FromQString; every value read back from an
// edit passes through it.
std::string A(const QString& text) { return FromQString(text); }
// The four function-key names; CBKey[k] and EKey[k] in TEditButtons belong to kKeyNames[k], and
// ShowEntry uses KeyNumber() as the index into those same slots.
const char* const kKeyNames[4] = {"F1", "F2", "F3", "F4"};

// The OK button is the default button, so Return accepts. The box has no parent until the caller
// puts it into a layout. okText only replaces the OK caption.
QDialogButtonBox* OkCancel(QDialog* dialog, const QString& okText = TranslatedText("OK")) {
  auto* box = new QDialogButtonBox;
  auto* ok = box->addButton(okText, QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("BOK"));
  ok->setDefault(true);
  auto* cancel = box->addButton(TranslatedText("Abbrechen"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("BCancel"));
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return box;
}

// ForwardText and BackText each fetch both navigation texts and keep one; they are the preset
// labels of the jump key and the return key.
std::string ForwardText() {
  std::string forward, back;
  GetDisplayNavTexts(forward, back);
  return forward;
}
std::string BackText() {
  std::string forward, back;
  GetDisplayNavTexts(forward, back);
  return back;
}

// The screen that holds the object.
TBildschirm* ScreenOf(const TDisplayObjekt& display, const TBasis* object) {
  // Searches every screen ForEachScreen visits; if the object were listed on several, the last one
  // visited wins, and nullptr means it was found on none.
  TBildschirm* found = nullptr;
  ForEachScreen(display.Bildschirme, [&](TBildschirm& s) {
    if (s.Objekte.IndexOf(object) >= 0) found = &s;
  });
  return found;
}

}  // namespace

// Builds "key ( Zeile: r, Spalte: c )" with one-based row and column: Zeile() 0 and Spalte() 4
// give "( Zeile: 1, Spalte: 5 )". The lists filled with it keep object order, so a row maps
// straight back to Objekte.
QString ObjectCaption(const TBildschirm& screen, size_t index) {
  const TBasis& o = screen.Objekte[index];
  return ToQString(screen.Objekte.Key(index)) + QStringLiteral(" ") + TranslatedText("( Zeile:") + QStringLiteral(" ") +
         QString::number(o.Zeile() + 1) + TranslatedText(", Spalte:") + QStringLiteral(" ") + QString::number(o.Spalte() + 1) +
         QStringLiteral(" )");
}

// Yields the code picked in TSZeichen, or -1 when the dialog is cancelled or no character is
// checked.
std::function<int(QWidget*)> ChooseSpecialCharacter = [](QWidget* parent) {
  TSZeichen dialog(parent);
  return dialog.exec() == QDialog::Accepted ? dialog.Choice() : -1;
};

// The edit is preset with at most the first 8 characters to match its maximum length; the caller's
// label is overwritten only when the dialog is accepted.
std::function<bool(QWidget*, QString&)> PromptKeyLabel = [](QWidget* parent, QString& label) {
  TBName dialog(parent);
  dialog.Edit->setText(label.left(8));
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (ok) label = dialog.Edit->text();
  return ok;
};

// Deleting a menu text deletes its pages with everything on them, screens the user does not see
// on the current screen and cannot get back (there is no undo); a single drop on the delete tool
// must not take them unasked, as deleting a screen in the tree asks too.
bool ConfirmMenuDeletion(QWidget* parent, const TBasis& object) {
  // A text with no sub-screens is deleted without asking. One screen below picks the singular
  // question; any other count is put into the plural one.
  if (object.Unterbildschirme.Empty()) return true;
  const int screens = CountScreensBelow(object);
  const QString question =
      screens == 1 ? TranslatedText("Der Text hat ein Untermenü. Sollen der Text und sein Bildschirm gelöscht werden?")
                   : TranslatedText("Der Text hat Untermenüs. Sollen der Text und seine %1 Bildschirme gelöscht werden?")
                         .arg(screens);
  return MessageDlg(parent, question, TranslatedText("Bestätigung"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Does nothing when the picker returns -1. The code is turned into a one-character string and then
// into a QString with ToQString, as typed text would be.
void AppendSpecialChar(QLineEdit* edit) {
  const int code = ChooseSpecialCharacter(edit);
  if (code < 0) return;
  // As if typed at the end: the edit's bounds apply, the caret stays at the end.
  edit->end(false);
  edit->insert(ToQString(std::string(1, static_cast<char>(code))));
}

// Quotes the refused character, converted with ToQString from its single byte, inside the warning.
void TellCharacterWithoutGlyph(QWidget* parent, uint8_t code) {
  const QString character = ToQString(std::string(1, static_cast<char>(code)));
  MessageDlg(parent,
             TranslatedText("Das Zeichen \u201E%1\u201C kann auf dem Display nicht dargestellt werden: der Zeichensatz "
                            "des Displays enthält es nicht.")
                 .arg(character),
             TranslatedText("Hinweis"), MB_OK | MB_ICONWARNING);
}

// A widget shortcut fires only while this edit has focus, so Ctrl+S in one field never inserts
// into another. The panel text rule is installed here too, so every edit with the key also refuses
// characters without a glyph.
void InstallSpecialCharKey(QLineEdit* edit) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), edit, nullptr, nullptr, Qt::WidgetShortcut);
  QObject::connect(shortcut, &QShortcut::activated, edit, [edit] { AppendSpecialChar(edit); });
  InstallPanelTextRule(edit);
}

// Reacts to textEdited, which user edits emit and setText does not, so the setText below does not
// run the rule again.
void InstallPanelTextRule(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    int refused = -1;
    // PanelText returns the text without glyphless characters and reports a refused code, or
    // leaves refused at -1 when it kept everything.
    const QString kept = ToQString(PanelText(FromQString(text), refused));
    if (refused < 0) return;
    // Moves the caret back by the number of removed characters. Typing an unsupported X into
    // "ab|c" gives "abX|c" with the caret at 3; kept is "abc", one character shorter, so the caret
    // goes to 2, just after "b".
    const int caret = edit->cursorPosition() - static_cast<int>(text.size() - kept.size());
    edit->setText(kept);
    // Clamped at 0 so that a caret before the removed characters cannot end up at a negative
    // position.
    edit->setCursorPosition(std::max(caret, 0));
    TellCharacterWithoutGlyph(edit, static_cast<uint8_t>(refused));
  });
}

// ------------------------------------------------------------------------------------------------

TBName::TBName(QWidget* parent) : QDialog(parent) {
  // Prompts for a function-key label of up to 8 characters. The Edit is public so PromptKeyLabel
  // can preset it and read it back. There is no cancel button, but Return in the edit or the OK
  // button accepts.
  setWindowTitle(TranslatedText("Buttonbeschriftung eingeben"));
  FitTitle(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      new QLabel(TranslatedText("Beschriftungt der Funktionstaste") + QStringLiteral("\n") + TranslatedText("(max. 8 Zeichen) eingeben")));
  Edit = new QLineEdit;
  Edit->setObjectName(QStringLiteral("EName"));
  Edit->setMaxLength(8);
  InstallPanelTextRule(Edit);  // the label is text on the screen too
  layout->addWidget(Edit);
  auto* ok = new QPushButton(TranslatedText("OK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(Edit, &QLineEdit::returnPressed, this, &QDialog::accept);
  layout->addWidget(ok);
}

// The old name is shown read-only for comparison; ENew starts as a copy of it and takes the focus.
TFrmRenameScreen::TFrmRenameScreen(const QString& oldName, QWidget* parent) : QDialog(parent) {
  setWindowTitle(TranslatedText("Bildschirm umbenennen"));
  FitTitle(this);
  auto* form = new QFormLayout(this);
  EOld = new QLineEdit(oldName);
  EOld->setReadOnly(true);
  ENew = new QLineEdit(oldName);
  form->addRow(TranslatedText("Alte Bildschirmbezeichnung:"), EOld);
  form->addRow(TranslatedText("Neue Bildschirmbezeichnung:"), ENew);
  form->addRow(OkCancel(this));
  ENew->setFocus();
}

void TFrmRenameScreen::done(int result) {
  // Runs on accept and reject alike: an emptied new name falls back to the old one, so ENew is
  // never read back empty.
  if (ENew->text().isEmpty()) ENew->setText(EOld->text());
  QDialog::done(result);
}

// ------------------------------------------------------------------------------------------------

TDelObjects::TDelObjects(TView& view, QWidget* parent) : QDialog(parent), fView(view) {
  // Lists the objects of the view's current screen and deletes the selected ones through the view.
  // With no screen the list stays empty.
  setWindowTitle(TranslatedText("Objekte des aktuellen Bildschirmes löschen"));
  FitTitle(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(TranslatedText("Aktueller Bildschirm:") + QStringLiteral(" ") +
                               (view.Screen ? ToQString(view.Screen->Name) : QString())));
  layout->addWidget(new QLabel(TranslatedText("Objekte des aktuellen Bildschirmes")));
  LObjects = new QListWidget;
  // Extended selection lets several objects be deleted in one press.
  LObjects->setSelectionMode(QAbstractItemView::ExtendedSelection);
  layout->addWidget(LObjects);
  auto* row = new QHBoxLayout;
  BDelete = new QPushButton(TranslatedText("Löschen"));
  BDelete->setEnabled(false);
  auto* close = new QPushButton(TranslatedText("Schließen"));
  row->addWidget(BDelete);
  row->addStretch();
  row->addWidget(close);
  layout->addLayout(row);
  connect(LObjects, &QListWidget::itemSelectionChanged, this,
          [this] { BDelete->setEnabled(!LObjects->selectedItems().isEmpty()); });
  connect(BDelete, &QPushButton::clicked, this, &TDelObjects::DeleteSelected);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  Fill();
}

// Each item carries the raw address of its object in Qt::UserRole; DeleteSelected casts it back,
// so the list is rebuilt after every deletion to drop addresses of removed objects.
void TDelObjects::Fill() {
  LObjects->clear();
  if (!fView.Screen) return;
  for (size_t i = 0; i < fView.Screen->Objekte.Count(); ++i) {
    auto* item = new QListWidgetItem(ObjectCaption(*fView.Screen, i), LObjects);
    item->setData(Qt::UserRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(&fView.Screen->Objekte[i])));
  }
}

void TDelObjects::DeleteSelected() {
  // The selected items are collected first. Each object with sub-screens is confirmed on its own,
  // so declining one skips only that object.
  for (QListWidgetItem* item : LObjects->selectedItems()) {
    auto* object = reinterpret_cast<TBasis*>(item->data(Qt::UserRole).value<quintptr>());
    if (ConfirmMenuDeletion(this, *object)) fView.DeleteObject(object);
  }
  // Afterwards the list is rebuilt, the picture redrawn, and the designer told through
  // OnChangeScreenObjects if it is set.
  Fill();
  BDelete->setEnabled(false);
  fView.DrawScreen();
  if (fView.OnChangeScreenObjects) fView.OnChangeScreenObjects();
}

// ------------------------------------------------------------------------------------------------

TNewScreenOptions::TNewScreenOptions(TVerwaltung& manager, TDisplayObjekt& display, TText* text, QWidget* parent)
    : QDialog(parent), fManager(manager), fDisplay(display), fText(text) {
  // With a text, the new screen becomes a sub-screen of that text; without one it becomes a
  // top-level screen of the display. fTextScreen is the screen holding the text, and fSiblings
  // keeps pointers to the screens already in the target list, in the order of the combo boxes.
  setWindowTitle(TranslatedText("Neuen Bildschirm erstellen"));
  FitTitle(this);
  if (text) fTextScreen = ScreenOf(display, text);
  const TBildschirmList& siblings = text ? text->Unterbildschirme : display.Bildschirme;
  for (size_t i = 0; i < siblings.Count(); ++i) fSiblings.push_back(&siblings[i]);

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // The sibling count as the number, or the next one no screen of the display carries yet.
  EName = new QLineEdit(ToQString(FreeScreenName(display, FromQString(TranslatedText("NeuerBildschirm")), siblings.Count())));
  form->addRow(TranslatedText("Bildschirmbezeichnung:"), EName);
  layout->addLayout(form);

  // Builds one group of checkbox, screen combo, key combo and label edit. Unchecking the box
  // disables the other three; they start enabled and checked. Labels are limited to 8 characters
  // like other key labels.
  auto group = [&](QCheckBox*& check, const char* caption, QComboBox*& list, QComboBox*& keys, QLineEdit*& label,
                   const std::string& labelText) {
    auto* box = new QGroupBox;
    auto* grid = new QGridLayout(box);
    check = new QCheckBox(TranslatedText(caption));
    check->setChecked(true);
    list = new QComboBox;
    keys = new QComboBox;
    label = new QLineEdit(ToQString(labelText));
    label->setMaxLength(8);
    grid->addWidget(check, 0, 0, 1, 2);
    grid->addWidget(list, 1, 0, 1, 2);
    grid->addWidget(new QLabel(TranslatedText("Taste:")), 2, 0);
    grid->addWidget(keys, 2, 1);
    grid->addWidget(new QLabel(TranslatedText("Beschriftung:")), 3, 0);
    grid->addWidget(label, 3, 1);
    connect(check, &QCheckBox::toggled, this, [list, keys, label](bool on) {
      list->setEnabled(on);
      keys->setEnabled(on);
      label->setEnabled(on);
    });
    layout->addWidget(box);
  };
  group(CBJump, "Sprungbefehl auf neuen Bildschirm von", CBSource, CBJumpKey, EJumpLabel, ForwardText());
  group(CBReturn, "Rücksprung vom neuen Bildschirm auf", CBTarget, CBReturnKey, EReturnLabel, BackText());
  CBSwitch = new QCheckBox(TranslatedText("in den neu erstellten Bildschirm wechseln"));
  CBSwitch->setChecked(true);
  layout->addWidget(CBSwitch);
  layout->addWidget(OkCancel(this));

  // The first sub-screen of a text is reached from the text itself, so the text is the only source
  // and its own screen the only return target. Otherwise every sibling screen can be source or
  // target, and the last one is preselected.
  if (text && text->Unterbildschirme.Empty()) {
    CBSource->addItem(TranslatedText("Text:") + QStringLiteral(" ") + ToQString(text->Text) + QStringLiteral(" ( ") +
                      (fTextScreen ? ToQString(fTextScreen->Name) : QString()) + QStringLiteral(" ) "));
    if (fTextScreen) CBTarget->addItem(ToQString(fTextScreen->Name));
  } else {
    for (TBildschirm* s : fSiblings) {
      CBSource->addItem(ToQString(s->Name));
      CBTarget->addItem(ToQString(s->Name));
    }
    CBSource->setCurrentIndex(CBSource->count() - 1);
    CBTarget->setCurrentIndex(CBTarget->count() - 1);
  }
  // The new screen has no keys yet, so all four keys are offered for the return key, F1 first.
  for (const char* k : kKeyNames) CBReturnKey->addItem(QString::fromLatin1(k));
  CBReturnKey->setCurrentIndex(0);
  connect(CBSource, &QComboBox::currentIndexChanged, this, [this] { FillJumpKeys(); });
  FillJumpKeys();
}

TNewScreenOptions::~TNewScreenOptions() = default;

// For a text without sub-screens the source keys are the text's own Buttons. Otherwise they are
// the DefaultButtons of the chosen sibling. With no choice, such as an empty sibling list where
// the index is -1, the result is nullptr.
TButtonListe* TNewScreenOptions::SourceKeys() const {
  if (fText && fText->Unterbildschirme.Empty()) return &fText->Buttons;
  const int i = CBSource->currentIndex();
  if (i < 0 || static_cast<size_t>(i) >= fSiblings.size()) return nullptr;
  return &fSiblings[static_cast<size_t>(i)]->DefaultButtons;
}

// Offers only keys the source does not already use. For a text source it also leaves out keys the
// holding screen uses as defaults.
void TNewScreenOptions::FillJumpKeys() {
  CBJumpKey->clear();
  TButtonListe* keys = SourceKeys();
  const bool textSource = fText && fText->Unterbildschirme.Empty();
  for (const char* k : kKeyNames) {
    if (keys && keys->Find(k)) continue;
    if (textSource && fTextScreen && fTextScreen->DefaultButtons.Find(k)) continue;
    CBJumpKey->addItem(QString::fromLatin1(k));
  }
  // F4 is preferred when free, then the first free key. When all four are taken the combo is empty
  // and the index is -1, so no jump key is made.
  const int f4 = CBJumpKey->findText(QStringLiteral("F4"));
  CBJumpKey->setCurrentIndex(f4 >= 0 ? f4 : (CBJumpKey->count() > 0 ? 0 : -1));
}

void TNewScreenOptions::accept() {
  // The name and the label of every checked jump must be filled; otherwise the dialog stays open
  // after the hint.
  if (EName->text().isEmpty() || (CBJump->isChecked() && EJumpLabel->text().isEmpty()) ||
      (CBReturn->isChecked() && EReturnLabel->text().isEmpty())) {
    MessageDlg(this, TranslatedText("Bitte Angaben vervollständigen"), TranslatedText("Hinweis"), MB_OK | MB_ICONWARNING);
    return;
  }
  TBildschirmList& list = fText ? fText->Unterbildschirme : fDisplay.Bildschirme;
  // SourceKeys and the text case are evaluated before AddScreen. Adding the screen makes the
  // text's Unterbildschirme non-empty, which would switch both tests to the sibling branch.
  TButtonListe* source = SourceKeys();
  TBildschirm* returnTarget = nullptr;
  if (fText && fText->Unterbildschirme.Empty())
    returnTarget = fTextScreen;
  else if (CBTarget->currentIndex() >= 0)
    returnTarget = fSiblings[static_cast<size_t>(CBTarget->currentIndex())];
  // The new screen is made through the manager in the chosen list; its InternalName is what jump
  // keys refer to.
  TBildschirm* screen = fManager.AddScreen(list, A(EName->text()));
  // The jump key is made only when its box is checked, a source exists and a free key was chosen.
  // It is registered with NObserver under the new screen's internal name.
  if (CBJump->isChecked() && source && CBJumpKey->currentIndex() >= 0) {
    TFunktButton* key = AddJumpKey(*source, A(CBJumpKey->currentText()), A(EJumpLabel->text()), screen->InternalName);
    fDisplay.NObserver.AddJump(screen->InternalName, key);
  }
  // The return key goes into the new screen's default keys and points at the return target; it is
  // registered under that target's name.
  if (CBReturn->isChecked() && returnTarget) {
    TFunktButton* key = AddJumpKey(screen->DefaultButtons, A(CBReturnKey->currentText()), A(EReturnLabel->text()),
                                   returnTarget->InternalName);
    fDisplay.NObserver.AddJump(returnTarget->InternalName, key);
  }
  // fCreated keeps the new screen for the caller, whether or not the view switches to it.
  fCreated = screen;
  if (CBSwitch->isChecked()) fManager.ChangeScreen(screen);
  QDialog::accept();
}

// ------------------------------------------------------------------------------------------------

TEditButtons::TEditButtons(TDisplayObjekt& display, TBildschirm& screen, QWidget* parent)
    : QDialog(parent), fDisplay(display), fScreen(screen) {
  // Edits the function keys of one screen. The first tab picks the screen's default keys or one
  // object's keys and relabels them. The second tab lists, adds and deletes the keys of the same
  // choice. LEntries row 0 stands for the screen defaults, and row i + 1 for object i.
  setWindowTitle(TranslatedText("Funktionstasten bearbeiten"));
  FitTitle(this);
  auto* layout = new QVBoxLayout(this);
  auto* head = new QFormLayout;
  auto* current = new QLineEdit(ToQString(screen.Name));
  current->setReadOnly(true);
  head->addRow(TranslatedText("Aktueller Bildschirm"), current);
  EObject = new QLineEdit;
  EObject->setReadOnly(true);
  head->addRow(TranslatedText("Objekt"), EObject);
  layout->addLayout(head);
  Tabs = new QTabWidget;
  layout->addWidget(Tabs);

  auto* choose = new QWidget;
  auto* cl = new QVBoxLayout(choose);
  cl->addWidget(new QLabel(TranslatedText("Objekte mit hinterlegten Funktionsbuttons")));
  LEntries = new QListWidget;
  LEntries->addItem(ToQString(screen.Name) + QStringLiteral(" ") + TranslatedText("(Default)") + QStringLiteral(" "));
  for (size_t i = 0; i < screen.Objekte.Count(); ++i) LEntries->addItem(ObjectCaption(screen, i));
  cl->addWidget(LEntries);
  auto* keysBox = new QGroupBox(TranslatedText("Belegte Funktionstasten"));
  auto* grid = new QGridLayout(keysBox);
  // Four fixed slots, one per key name. The checkbox only shows whether the key is in use; the
  // edit stays read-only until label editing starts.
  for (int k = 0; k < 4; ++k) {
    CBKey[k] = new QCheckBox(QString::fromLatin1(kKeyNames[k]));
    CBKey[k]->setEnabled(false);
    EKey[k] = new QLineEdit;
    EKey[k]->setMaxLength(8);
    EKey[k]->setReadOnly(true);
    InstallSpecialCharKey(EKey[k]);
    grid->addWidget(CBKey[k], k, 0);
    grid->addWidget(EKey[k], k, 1);
  }
  cl->addWidget(keysBox);
  BLabels = new QPushButton(TranslatedText("&Beschriftung Bearbeiten..."));
  cl->addWidget(BLabels);
  Tabs->addTab(choose, TranslatedText("Tasten auswählen"));

  auto* edit = new QWidget;
  auto* el = new QGridLayout(edit);
  el->addWidget(new QLabel(TranslatedText("Funktionstaste")), 0, 0);
  LKeys = new QListWidget;
  el->addWidget(LKeys, 1, 0, 3, 1);
  auto* kindBox = new QGroupBox(TranslatedText("Funktionsart"));
  auto* kl = new QVBoxLayout(kindBox);
  LLabel = new QLabel;
  LKind = new QLabel;
  LTarget = new QLabel;
  kl->addWidget(LLabel);
  kl->addWidget(LKind);
  kl->addWidget(LTarget);
  el->addWidget(kindBox, 1, 1);
  BAdd = new QPushButton(TranslatedText("Funktionstaste hinzufügen"));
  BDelete = new QPushButton(TranslatedText("Funktionstaste löschen"));
  el->addWidget(BAdd, 2, 1);
  el->addWidget(BDelete, 3, 1);
  // The group for a new key stays disabled until "Funktionstaste hinzufügen" enables it. DeleteKey
  // disables it again.
  auto* newBox = new QGroupBox;
  auto* nl = new QGridLayout(newBox);
  LFree = new QListWidget;
  CBFunction = new QComboBox;
  CBFunction->addItem(TranslatedText("Sprung in anderen Bildschirm"));
  TTargets = new QTreeWidget;
  TTargets->setHeaderLabel(TranslatedText("Zielbildschirm auswählen"));
  ENewLabel = new QLineEdit;
  ENewLabel->setMaxLength(8);
  InstallSpecialCharKey(ENewLabel);
  LChosen = new QLabel;
  BTake = new QPushButton(TranslatedText("&Übernehmen"));
  BTake->setEnabled(false);
  nl->addWidget(new QLabel(TranslatedText("Verfügbare Tasten")), 0, 0);
  nl->addWidget(LFree, 1, 0);
  nl->addWidget(new QLabel(TranslatedText("Verfügbare Funktionen")), 0, 1);
  nl->addWidget(CBFunction, 1, 1);
  nl->addWidget(new QLabel(TranslatedText("Beschriftung:")), 2, 0);
  nl->addWidget(ENewLabel, 2, 1);
  nl->addWidget(TTargets, 3, 0, 1, 2);
  nl->addWidget(LChosen, 4, 0);
  nl->addWidget(BTake, 4, 1);
  newBox->setEnabled(false);
  el->addWidget(newBox, 4, 0, 1, 2);
  Tabs->addTab(edit, TranslatedText("Tasten bearbeiten"));

  auto* row = new QHBoxLayout;
  auto* cancel = new QPushButton(TranslatedText("Abbrechen"));
  auto* close = new QPushButton(TranslatedText("S&chließen"));
  row->addStretch();
  row->addWidget(cancel);
  row->addWidget(close);
  layout->addLayout(row);

  // The root item carries no internal name, so it cannot be taken as a target; only screen items
  // can.
  auto* rootItem = new QTreeWidgetItem(TTargets, QStringList(ToQString(display.DisplayName)));
  for (size_t i = 0; i < display.Bildschirme.Count(); ++i) AddTargets(rootItem, display.Bildschirme[i]);
  TTargets->expandAll();

  connect(LEntries, &QListWidget::currentRowChanged, this, [this](int) { ShowEntry(); });
  connect(BLabels, &QPushButton::clicked, this, &TEditButtons::ToggleLabelEditing);
  // Entering the second tab refreshes its key list for the current choice and selects the first
  // key.
  connect(Tabs, &QTabWidget::currentChanged, this, [this](int tab) {
    if (tab == 1) {
      FillKeyList();
      if (LKeys->count() > 0) LKeys->setCurrentRow(0);
    }
  });
  connect(LKeys, &QListWidget::currentRowChanged, this, [this](int) { ShowKey(); });
  connect(BAdd, &QPushButton::clicked, this, &TEditButtons::StartNewKey);
  connect(BDelete, &QPushButton::clicked, this, &TEditButtons::DeleteKey);
  connect(BTake, &QPushButton::clicked, this, &TEditButtons::TakeNewKey);
  // Only screen items store an internal name. Choosing the root, a text item, or nothing empties
  // fTarget and disables Übernehmen.
  connect(TTargets, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    const QString internal = item ? item->data(0, Qt::UserRole).toString() : QString();
    fTarget = A(internal);
    LChosen->setText(internal.isEmpty() ? QString() : item->text(0));
    BTake->setEnabled(!internal.isEmpty());
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

TEditButtons::~TEditButtons() = default;

// Adds the screen with its internal name, then one child per object that has sub-screens,
// captioned with its text for a TText and its name otherwise. The sub-screens go under that child,
// recursively.
void TEditButtons::AddTargets(QTreeWidgetItem* parent, const TBildschirm& screen) {
  auto* item = new QTreeWidgetItem(parent, QStringList(ToQString(screen.Name)));
  item->setData(0, Qt::UserRole, ToQString(screen.InternalName));
  for (size_t o = 0; o < screen.Objekte.Count(); ++o) {
    const TBasis& object = screen.Objekte[o];
    if (object.Unterbildschirme.Empty()) continue;
    const auto* text = dynamic_cast<const TText*>(&object);
    auto* textItem = new QTreeWidgetItem(item, QStringList(text ? ToQString(text->Text) : ToQString(object.Name)));
    for (size_t i = 0; i < object.Unterbildschirme.Count(); ++i) AddTargets(textItem, object.Unterbildschirme[i]);
  }
}

// Row 0 maps to the screen's DefaultButtons, and row r > 0 to the Buttons of object r - 1. With no
// row chosen the result is nullptr.
TButtonListe* TEditButtons::SelectedKeys() const {
  const int row = LEntries->currentRow();
  if (row < 0) return nullptr;
  if (row == 0) return &fScreen.DefaultButtons;
  return &fScreen.Objekte[static_cast<size_t>(row - 1)].Buttons;
}

void TEditButtons::SelectEntry(int row) { LEntries->setCurrentRow(row); }

// Clears all four slots, then fills them from the chosen list. For an object, the screen's default
// keys are shown first, checked but disabled, and then the object's own keys, enabled. An object
// key with the same number overwrites the default in its slot. Keys whose KeyNumber() is negative
// are skipped.
void TEditButtons::ShowEntry() {
  TButtonListe* keys = SelectedKeys();
  EObject->setText(LEntries->currentItem() ? LEntries->currentItem()->text() : QString());
  const bool object = LEntries->currentRow() > 0;
  for (int k = 0; k < 4; ++k) {
    CBKey[k]->setChecked(false);
    EKey[k]->clear();
    EKey[k]->setEnabled(true);
  }
  auto show = [&](const TButtonListe& list, bool enabled) {
    for (size_t i = 0; i < list.Count(); ++i) {
      const int k = list[i].KeyNumber();
      if (k < 0) continue;
      CBKey[k]->setChecked(true);
      EKey[k]->setText(ToQString(list[i].Label1->Text));
      EKey[k]->setEnabled(enabled);
    }
  };
  if (object) {
    show(fScreen.DefaultButtons, false);
    show(*keys, true);
  } else if (keys) {
    show(*keys, true);
  }
  FillKeyList();
}

// The first press unlocks the enabled key edits. The second writes them back: an emptied edit gets
// its stored label again, a changed one replaces the label and sets Modified. Only keys found in
// the chosen list with an enabled edit are written, so default keys shown for an object stay
// untouched.
void TEditButtons::ToggleLabelEditing() {
  if (!fEditing) {
    fEditing = true;
    for (auto* e : EKey)
      if (e->isEnabled()) e->setReadOnly(false);
    BLabels->setText(TranslatedText("Änderungen übernehmen"));
    return;
  }
  if (TButtonListe* keys = SelectedKeys()) {
    for (int k = 0; k < 4; ++k) {
      TFunktButton* key = keys->Find(kKeyNames[k]);
      if (!key || !EKey[k]->isEnabled()) continue;
      if (EKey[k]->text().isEmpty()) {
        EKey[k]->setText(ToQString(key->Label1->Text));
      } else if (key->Label1->Text != A(EKey[k]->text())) {
        key->Label1->Text = A(EKey[k]->text());
        fDisplay.Modified = true;
      }
    }
  }
  fEditing = false;
  for (auto* e : EKey) e->setReadOnly(true);
  BLabels->setText(TranslatedText("Beschriftung bearbeiten"));
}

// Lists the key names of the current choice, then shows the details of the current key.
void TEditButtons::FillKeyList() {
  LKeys->clear();
  if (TButtonListe* keys = SelectedKeys())
    for (size_t i = 0; i < keys->Count(); ++i) LKeys->addItem(ToQString((*keys)[i].Name));
  ShowKey();
}

// Clears the details first, so a missing list or a row out of range leaves them empty. A jump's
// target is looked up by internal name in BildschirmReferenzTabelle, and an unknown name shows an
// empty screen name.
void TEditButtons::ShowKey() {
  TButtonListe* keys = SelectedKeys();
  const int row = LKeys->currentRow();
  LLabel->clear();
  LKind->clear();
  LTarget->clear();
  if (!keys || row < 0 || static_cast<size_t>(row) >= keys->Count()) return;
  const TFunktButton& key = (*keys)[static_cast<size_t>(row)];
  LLabel->setText(ToQString(key.Label1->Text));
  switch (key.Funktion.Funktion) {
    case fkSprung: {
      LKind->setText(TranslatedText("Sprung in anderen Bildschirm"));
      const TBildschirm* target = fDisplay.BildschirmReferenzTabelle.FindBildschirm(key.Funktion.ZielBildschirm);
      LTarget->setText(TranslatedText("Zielbildschirm") + QStringLiteral(": ") + (target ? ToQString(target->Name) : QString()));
      break;
    }
    case fkEingangEmu:
      LKind->setText(TranslatedText("Eingangsbefehlemulation"));
      break;
    case fkAusgang:
      LKind->setText(TranslatedText("Ausgangsbefehl"));
      break;
    default:
      break;
  }
}

// Offers every key name the chosen list does not use; with no choice nothing is offered. Default
// keys of the screen are not left out here.
void TEditButtons::FillFree() {
  LFree->clear();
  TButtonListe* keys = SelectedKeys();
  for (const char* k : kKeyNames)
    if (keys && !keys->Find(k)) LFree->addItem(QString::fromLatin1(k));
}

// Falls back to the screen-defaults row when nothing is chosen. LFree's parent is the new-key
// group, and enabling it opens the whole form.
void TEditButtons::StartNewKey() {
  if (LEntries->currentRow() < 0) LEntries->setCurrentRow(0);
  LFree->parentWidget()->setEnabled(true);
  FillFree();
}

void TEditButtons::TakeNewKey() {
  TButtonListe* keys = SelectedKeys();
  QListWidgetItem* free = LFree->currentItem();
  // A new key needs a chosen list, a free key, a label of 1 to 8 characters, and a target screen.
  if (!keys || !free || ENewLabel->text().isEmpty() || ENewLabel->text().size() > 8 || fTarget.empty()) {
    MessageDlg(this, TranslatedText("Vollständige Angaben für das Anlegen eines Funktionsbuttons erforderlich"), TranslatedText("Hinweis"),
               MB_OK | MB_ICONINFORMATION);
    return;
  }
  TFunktButton* key = AddJumpKey(*keys, A(free->text()), A(ENewLabel->text()), fTarget);
  fDisplay.NObserver.AddJump(fTarget, key);
  fDisplay.Modified = true;
  ENewLabel->clear();
  // Clearing the tree's current item empties fTarget and disables Übernehmen through
  // currentItemChanged. The form is then reset and the lists rebuilt.
  TTargets->setCurrentItem(nullptr);
  FillFree();
  FillKeyList();
  ShowEntry();
}

void TEditButtons::DeleteKey() {
  TButtonListe* keys = SelectedKeys();
  const int row = LKeys->currentRow();
  if (!keys || row < 0 || static_cast<size_t>(row) >= keys->Count()) return;
  // Only Yes deletes; No and Cancel both leave the key.
  if (MessageDlg(this, TranslatedText("Wollen Sie die ausgewählte Funktionstaste wirklich löchen?"), TranslatedText("Bestätigung"),
                 MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
    return;
  TFunktButton* key = &(*keys)[static_cast<size_t>(row)];
  // The jump is unregistered while the key still exists, then the key is removed from its list.
  fDisplay.NObserver.RemoveJump(key->Funktion.ZielBildschirm, key);
  keys->Remove(key);
  fDisplay.Modified = true;
  FillKeyList();
  ShowEntry();
  LFree->parentWidget()->setEnabled(false);
}

// ------------------------------------------------------------------------------------------------

TZustNeu::TZustNeu(QWidget* parent) : QDialog(parent) {
  // Asks for the "Ein" and "Aus" texts of a new state pair, up to 40 characters each.
  setWindowTitle(TranslatedText("Neue Zustände"));
  FitTitle(this);
  auto* form = new QFormLayout(this);
  EOn = new QLineEdit;
  EOn->setMaxLength(40);
  EOff = new QLineEdit;
  EOff->setMaxLength(40);
  // The state texts are shown on the screen by the variables.
  InstallPanelTextRule(EOn);
  InstallPanelTextRule(EOff);
  form->addRow(TranslatedText("Zustandstext für \"Ein\":"), EOn);
  form->addRow(TranslatedText("Zustandstext für \"Aus\":"), EOff);
  form->addRow(OkCancel(this, TranslatedText("Übernehmen")));
}

// Lists the display's state pairs and lets pairs be added or deleted and the pair for new
// variables be chosen. Pairs change on the display at once; only the default choice waits for OK.
TPEinstellungen::TPEinstellungen(TDisplayObjekt& display, QWidget* parent)
    : QDialog(parent), fDisplay(display) {
  setWindowTitle(TranslatedText("Variableneinstellungen"));
  FitTitle(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(TranslatedText("Zustandsdefinitionen:")));
  LPairs = new QListWidget;
  layout->addWidget(LPairs);
  auto* row = new QHBoxLayout;
  BAdd = new QPushButton(TranslatedText("Zustände hinzufügen..."));
  BDelete = new QPushButton(TranslatedText("Zustände löschen"));
  row->addWidget(BAdd);
  row->addWidget(BDelete);
  layout->addLayout(row);
  auto* form = new QFormLayout;
  CBDefault = new QComboBox;
  form->addRow(TranslatedText("Standard beim Erzeugen"), CBDefault);
  layout->addLayout(form);
  layout->addWidget(OkCancel(this));
  // AskNewPair is a replaceable function member. By default it runs TZustNeu and hands back both
  // texts, returning false when the dialog is cancelled.
  AskNewPair = [this](std::string& on, std::string& off) {
    TZustNeu dialog(this);
    if (dialog.exec() != QDialog::Accepted) return false;
    on = A(dialog.EOn->text());
    off = A(dialog.EOff->text());
    return true;
  };
  connect(LPairs, &QListWidget::currentRowChanged, this, [this](int) { UpdateDelete(); });
  connect(BAdd, &QPushButton::clicked, this, &TPEinstellungen::AddPair);
  connect(BDelete, &QPushButton::clicked, this, &TPEinstellungen::DeleteSelected);
  Fill();
  CBDefault->setCurrentIndex(std::clamp(display.DefaultZustand, 0, CBDefault->count() - 1));
}

TPEinstellungen::~TPEinstellungen() = default;

// The default combo keeps its previous index across the rebuild, clamped to the new number of
// pairs.
void TPEinstellungen::Fill() {
  const int keep = CBDefault->currentIndex();
  LPairs->clear();
  CBDefault->clear();
  for (size_t i = 0; i < fDisplay.ZustandsListe.Count(); ++i) {
    const TZustand& z = fDisplay.ZustandsListe[i];
    const QString caption = ToQString(z.EinText) + QStringLiteral(" / ") + ToQString(z.AusText);
    LPairs->addItem(caption);
    CBDefault->addItem(caption);
  }
  CBDefault->setCurrentIndex(std::clamp(keep, 0, CBDefault->count() - 1));
  UpdateDelete();
}

// CanDeleteZustand decides whether the selected pair may go; with no selection the row is -1.
void TPEinstellungen::UpdateDelete() { BDelete->setEnabled(CanDeleteZustand(fDisplay, LPairs->currentRow())); }

void TPEinstellungen::AddPair() {
  std::string on, off;
  if (!AskNewPair(on, off)) return;
  fDisplay.ZustandsListe.Add(on, off);
  fDisplay.Modified = true;
  Fill();
}

// Pairs 0 to 3 with default 3: deleting pair 1 moves the default to 2, and deleting pair 3 resets
// it to 0. Nothing changes when DeleteZustand refuses.
void TPEinstellungen::DeleteSelected() {
  const int row = LPairs->currentRow();
  const int chosenDefault = CBDefault->currentIndex();
  if (!DeleteZustand(fDisplay, row)) return;
  Fill();
  // The default choice follows its pair; a deleted default falls back to the first pair.
  CBDefault->setCurrentIndex(chosenDefault > row ? chosenDefault - 1 : chosenDefault == row ? 0 : chosenDefault);
}

void TPEinstellungen::accept() {
  // An empty combo gives index -1, which is stored as 0.
  fDisplay.DefaultZustand = std::max(CBDefault->currentIndex(), 0);
  QDialog::accept();
}


// ------------------------------------------------------------------------------------------------

TDlgNewLine::TDlgNewLine(TLine& line, QWidget* parent) : QDialog(parent), fLine(line) {
  // Enters a line by start and end point in one-based display coordinates. Each field takes up to
  // three digits, and the vertical or horizontal choice keeps one coordinate of both points equal.
  setWindowTitle(TranslatedText("Neue Linie zeichnen"));
  FitTitle(this);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  auto make = [](const char* name) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(3);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
  };
  EXs = make("EXs");
  EYs = make("EYs");
  EXe = make("EXe");
  EYe = make("EYe");
  grid->addWidget(new QLabel(TranslatedText("Startpunkt:")), 0, 0);
  grid->addWidget(new QLabel(TranslatedText("X:")), 0, 1);
  grid->addWidget(EXs, 0, 2);
  grid->addWidget(new QLabel(TranslatedText("Y:")), 0, 3);
  grid->addWidget(EYs, 0, 4);
  grid->addWidget(new QLabel(TranslatedText("Endpunkt:")), 1, 0);
  grid->addWidget(new QLabel(TranslatedText("X:")), 1, 1);
  grid->addWidget(EXe, 1, 2);
  grid->addWidget(new QLabel(TranslatedText("Y:")), 1, 3);
  grid->addWidget(EYe, 1, 4);
  layout->addLayout(grid);
  RBVertical = new QRadioButton(TranslatedText("vertikal"));
  RBHorizontal = new QRadioButton(TranslatedText("horizontal"));
  RBVertical->setChecked(true);
  auto* row = new QHBoxLayout;
  row->addWidget(RBVertical);
  row->addWidget(RBHorizontal);
  layout->addLayout(row);
  layout->addWidget(OkCancel(this, TranslatedText("Linie erstellen")));

  // A line with a width or height is being edited. A width below 2 is taken as vertical. The
  // fields show X + 1 to X + Breite: X 9 with Breite 1 shows 10 to 10. The edit and toggle
  // connections are made only after this.
  if (line.Breite != 0 || line.Hoehe != 0) {
    (line.Breite < 2 ? RBVertical : RBHorizontal)->setChecked(true);
    fCoupling = true;
    EXs->setText(QString::number(line.X + 1));
    EXe->setText(QString::number(line.X + line.Breite));
    EYs->setText(QString::number(line.Y + 1));
    EYe->setText(QString::number(line.Y + line.Hoehe));
    fCoupling = false;
  }
  for (QLineEdit* e : {EXs, EYs, EXe, EYe}) connect(e, &QLineEdit::textEdited, this, [this, e] { Edited(e); });
  // Switching to vertical copies start X to end X, and switching to horizontal copies start Y to
  // end Y.
  connect(RBVertical, &QRadioButton::toggled, this, [this](bool on) {
    if (on) EXe->setText(EXs->text());
  });
  connect(RBHorizontal, &QRadioButton::toggled, this, [this](bool on) {
    if (on) EYe->setText(EYs->text());
  });
}

// Returns at once while fCoupling is set, so the mirroring below does not run itself again.
void TDlgNewLine::Edited(QLineEdit* edit) {
  if (fCoupling) return;
  const bool isX = edit == EXs || edit == EXe;
  // X may go up to 240 and Y up to 104; a larger value is reported and its field cleared.
  const int limit = isX ? 240 : 104;
  if (!edit->text().isEmpty() && edit->text().toInt() > limit) {
    MessageDlg(this,
               TranslatedText(isX ? "Wert liegt ausserhalb des zulässigem Bereichs: 1 bis 240"
                     : "Wert liegt ausserhalb des zulässigem Bereichs: 1 bis 104"),
               TranslatedText("Hinweis"), MB_OK | MB_ICONINFORMATION);
    edit->clear();
  }
  // A vertical line mirrors each X edit into the other X field, and a horizontal line mirrors each
  // Y edit. Typing 50 into EXe of a vertical line sets EXs to 50.
  fCoupling = true;
  if (RBVertical->isChecked() && isX) (edit == EXs ? EXe : EXs)->setText(edit->text());
  if (RBHorizontal->isChecked() && !isX) (edit == EYs ? EYe : EYs)->setText(edit->text());
  fCoupling = false;
}

void TDlgNewLine::accept() {
  // Every field must hold a value; otherwise the dialog stays open after the hint.
  for (QLineEdit* e : {EXs, EYs, EXe, EYe})
    if (e->text().isEmpty()) {
      MessageDlg(this, TranslatedText("Zum Zeichen der Linie müssen alle Koordinatenfelder gültig belegt sein!"), TranslatedText("Hinweis"),
                 MB_OK | MB_ICONINFORMATION);
      return;
    }
  // SetLineFromPoints turns the two one-based points and the direction into the line's position
  // and size.
  SetLineFromPoints(fLine, RBVertical->isChecked(), EXs->text().toInt(), EYs->text().toInt(), EXe->text().toInt(),
                    EYe->text().toInt());
  QDialog::accept();
}

// ------------------------------------------------------------------------------------------------

TSZeichen::TSZeichen(QWidget* parent) : QDialog(parent) {
  // Offers 40 buttons, eight per row. Only the first 32 are usable; the last eight stay disabled.
  setWindowTitle(TranslatedText("Sonderzeichen einfügen"));
  FitTitle(this);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->setSpacing(1);
  for (int i = 0; i < 40; ++i) {
    auto* b = new QToolButton;
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setIconSize(QSize(32, 32));
    // Glyph 95 + i of the panel font, 6 by 8 pixels, is drawn at double size into a 16 by 16 icon,
    // shifted one pixel right. The tooltip shows the Windows-1252 character SpecialCharCodes[i].
    if (i < 32) {
      QImage icon(16, 16, QImage::Format_RGB32);
      icon.fill(Qt::white);
      QPainter p(&icon);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 6; ++x)
          if (GlyphPixel(95 + i, x, y)) p.fillRect(1 + 2 * x, 2 * y, 2, 2, Qt::black);
      p.end();
      b->setIcon(QIcon(QPixmap::fromImage(icon)));
      b->setToolTip(ToQString(std::string(1, static_cast<char>(SpecialCharCodes[static_cast<size_t>(i)]))));
      // Makes the buttons exclusive by hand: clicking one unchecks all the others.
      connect(b, &QToolButton::clicked, this, [this, b] {
        for (QToolButton* other : Buttons) other->setChecked(other == b);
      });
    } else {
      b->setEnabled(false);
    }
    grid->addWidget(b, i / 8, i % 8);
    Buttons.push_back(b);
  }
  layout->addLayout(grid);
  layout->addWidget(OkCancel(this));
}

// Returns the code of the first checked glyph button, or -1 when none is checked.
int TSZeichen::Choice() const {
  for (size_t i = 0; i < 32; ++i)
    if (Buttons[i]->isChecked()) return SpecialCharCodes[i];
  return -1;
}

}  // namespace zyn
