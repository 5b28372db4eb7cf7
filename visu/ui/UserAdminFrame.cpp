/*
 * Builds the user administration frame's layout in code and runs its edit cycle. RefreshUserList
 * fills a five-column tree from the attached TUserDataList. BtnEdit or BtnNew loads or clears the
 * edit fields and swaps which group of buttons is enabled, and BtnCommit or BtnCancel writes back
 * or discards and swaps them back. The hidden fifth column and the hidden EDIdent carry each
 * user's ident, which ties a row and the edit fields to the list entry; an empty ident marks a new
 * user. Each commit that gets past the checks, and each delete, goes through Changed, which
 * notifies OnModified and may save the list to UserFileName.
 */
#include "visu/ui/UserAdminFrame.h"

#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/Translator.h"
#include "platform/QtText.h"
#include "shell/Translation.h"
#include "widgets/common/WidgetText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

#include <algorithm>

namespace zyn {

namespace {
const char* const kVanished =
    "Der bearbeitete Eintrag konnte nicht in der Datenbasis\r\ngefunden werden!\r\nBitte erstellen Sie diesen "
    "gegebenenfalls neu!";
// BtnEditClick and BtnDeleteClick read the ident from this column to find the user again in the
// attached list.
constexpr int kIdentColumn = 4;  // the ident rides in a fifth column that is never shown
}  // namespace

// The three lambdas below parent every widget to the frame, so the frame frees them. Labels size
// themselves to their translated text, buttons are 28 pixels high and edits are 200 by 24.
TVisuUserAdminFrame::TVisuUserAdminFrame(QWidget* parent) : QWidget(parent), TVisuComponent(this) {
  resize(746, 563);
  auto label = [this](const char* name, const char* text, int x, int y, bool bold = false, int px = 0) {
    auto* l = new QLabel(TranslatedText(text), this);
    l->setObjectName(name);
    QFont f = VisuQFont(TVisuFont{});
    f.setBold(bold);
    if (px) f.setPixelSize(px);
    l->setFont(f);
    l->move(x, y);
    l->adjustSize();
    return l;
  };
  auto button = [this](const char* name, const char* text, int x, int y, int w = 140) {
    auto* b = new QPushButton(TranslatedText(text), this);
    b->setObjectName(name);
    b->setGeometry(x, y, w, 28);
    return b;
  };
  auto edit = [this](const char* name, int x, int y, bool password) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setGeometry(x, y, 200, 24);
    // Typed text is capped at TVisuUserData::kKeyLength characters; the two password edits also
    // get the frame as event filter, so eventFilter can drop non-digits.
    e->setMaxLength(int(TVisuUserData::kKeyLength));
    if (password) {
      StarPasswordEcho(e);
      e->installEventFilter(this);
    }
    return e;
  };
  label("Label1", "Benutzerkonten verwalten", 16, 12, true, 16);
  UserList = new QTreeWidget(this);
  UserList->setObjectName("UserList");
  // The columns are name, level, two star columns for the password and its repetition, and the
  // hidden ident.
  UserList->setColumnCount(5);
  UserList->setHeaderLabels(
      {TranslatedText("Benutzername"), TranslatedText("Zugangsberechtigung"), TranslatedText("Passwort1"), TranslatedText("Passwort2"), QString()});
  UserList->setColumnWidth(0, 127);
  UserList->setColumnWidth(1, 145);
  UserList->setColumnWidth(2, 122);
  UserList->setColumnWidth(3, 122);
  UserList->setColumnHidden(kIdentColumn, true);
  UserList->setRootIsDecorated(false);
  UserList->setSelectionBehavior(QAbstractItemView::SelectRows);
  // A report with grid lines: each cell framed on its right and bottom.
  UserList->setStyleSheet(
      QStringLiteral("QTreeView::item { border-right: 1px solid #c0c0c0; border-bottom: 1px solid #c0c0c0; }"));
  UserList->setGeometry(16, 48, 540, 250);
  VNMainMenue = new TVNButton(this);
  VNMainMenue->SetName("VNMainMenue");
  VNMainMenue->setText(TranslatedText("Hauptmenue"));
  VNMainMenue->setGeometry(590, 520, 140, 28);
  BtnEdit = button("BtnEdit", "Bearbeiten", 572, 48);
  BtnNew = button("BtnNew", "Neuer Benutzer", 572, 84);
  BtnDelete = button("BtnDelete", "Benutzer löschen", 572, 120);
  label("Label2", "Datensatz bearbeiten:", 16, 316, true);
  label("Label3", "Benutzername:", 16, 348);
  EDUser = edit("EDUser", 160, 344, false);
  label("Label4", "Passwort:", 16, 380);
  EDPwd1 = edit("EDPwd1", 160, 376, true);
  auto* again = label("Label5", "Passwort\r\nwiederholen:", 16, 408);
  // The source text carries a CR LF break; the label gets a plain LF instead and is sized again
  // for the two lines.
  again->setText(again->text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  again->adjustSize();
  EDPwd2 = edit("EDPwd2", 160, 412, true);
  label("Label6", "Zugangsberechtigung:", 16, 452);
  CBLevel = new QComboBox(this);
  CBLevel->setObjectName("CBLevel");
  // The levels are text items "0" to "9". BtnEditClick looks a row's level up by findText, so a
  // stored level outside this range selects no item.
  for (int i = 0; i <= 9; ++i) CBLevel->addItem(QString::number(i));
  // No level chosen: "Übernehmen" of a new user asks for one instead of making an administrator.
  // Preselecting level 0 made every new account an administrator of the run time when the level
  // was overlooked (an unsafe default for access rights), so the level starts empty here and in
  // ClearUserFields.
  CBLevel->setCurrentIndex(-1);
  CBLevel->setGeometry(160, 448, 80, 24);
  // Holds the ident of the user being edited; left empty, BtnCommitClick creates a new user.
  EDIdent = new QLineEdit(this);
  EDIdent->setObjectName("EDIdent");
  EDIdent->hide();
  CBNumeric = new QCheckBox(TranslatedText("nur numerische Passworte zulassen"), this);
  CBNumeric->setObjectName("CBNumeric");
  // Checked from the start, so eventFilter filters the password keys until the administrator
  // unchecks it.
  CBNumeric->setChecked(true);
  CBNumeric->setGeometry(380, 376, 300, 24);
  BtnCancel = button("BtnCancel", "Bearbeiten abbrechen", 380, 444, 160);
  BtnCommit = button("BtnCommit", "Übernehmen", 552, 444, 160);
  QObject::connect(BtnEdit, &QPushButton::clicked, this, [this] { BtnEditClick(); });
  QObject::connect(BtnNew, &QPushButton::clicked, this, [this] { BtnNewClick(); });
  QObject::connect(BtnDelete, &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
  QObject::connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
  QObject::connect(BtnCommit, &QPushButton::clicked, this, [this] { BtnCommitClick(); });
  TranslateFrame(this);
}

// Outside design mode the frame frees whatever list was attached last; in design mode it leaves
// the list alone.
TVisuUserAdminFrame::~TVisuUserAdminFrame() {
  if (!Designing) delete fList;
}

void TVisuUserAdminFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), VisuColor(TVisuColors::clBtnFace));
}

// Acts only on key presses in the two password edits while CBNumeric is checked; returning true
// swallows the key. For example, "a" is neither a control character nor a digit and is dropped,
// "5" passes, and Backspace passes by its key code.
bool TVisuUserAdminFrame::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == EDPwd1 || watched == EDPwd2) && event->type() == QEvent::KeyPress && CBNumeric->isChecked()) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // A typed character that is no digit "0" to "9" is dropped (digits of other scripts too: they
    // are no digits of a numeric password); backspace and control keys (paste) pass.
    const bool control = text.isEmpty() || (text.size() == 1 && (text[0] < u' ' || text[0] == u'\x7f'));
    const bool digits = std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (key->key() != Qt::Key_Backspace && !control && !digits) return true;
  }
  return QWidget::eventFilter(watched, event);
}

// A null list only detaches; the rows already shown stay until the next refresh.
void TVisuUserAdminFrame::SetUserList(TUserDataList* list) {
  fList = list;
  if (fList) RefreshUserList();
}

// Rebuilds the view from scratch in list order. Each password shows as one star per character, for
// example "1234" as "****" in both password columns. Each item is added to the tree through its
// parent argument, so the local row is not needed.
void TVisuUserAdminFrame::RefreshUserList() {
  UserList->clear();
  if (!fList) return;
  for (int32_t i = 0; i < fList->Count(); ++i) {
    const TVisuUserData& u = fList->User(i);
    if (!u.Readable()) continue;  // kept in the list as it was read
    std::string name, pwd;
    u.GetNameAndPassword(name, pwd);
    const QString stars(int(pwd.size()), QLatin1Char('*'));
    auto* row = new QTreeWidgetItem(UserList,
                                    {ToQString(name), QString::number(u.UserLevel), stars, stars, ToQString(u.Ident)});
    (void)row;
  }
}

// Clearing EDIdent as well makes the next commit create a new user.
void TVisuUserAdminFrame::ClearUserFields() {
  EDUser->clear();
  EDPwd1->clear();
  EDPwd2->clear();
  EDIdent->clear();
  CBLevel->setCurrentIndex(-1);
}

// With several rows selected, or none, the result is nullptr, so edit and delete do nothing.
QTreeWidgetItem* TVisuUserAdminFrame::SelectedRow() const {
  const QList<QTreeWidgetItem*> rows = UserList->selectedItems();
  return rows.size() == 1 ? rows.first() : nullptr;
}

void TVisuUserAdminFrame::EnableEditButtons(bool on) {
  BtnCancel->setEnabled(on);
  BtnCommit->setEnabled(on);
}

void TVisuUserAdminFrame::EnableListButtons(bool on) {
  BtnEdit->setEnabled(on);
  BtnNew->setEnabled(on);
  BtnDelete->setEnabled(on);
}

// The view holds only stars, so the user is found again by the row's ident to load the real
// password. Then the frame enters edit mode: commit and cancel are enabled and the list buttons
// are disabled.
void TVisuUserAdminFrame::BtnEditClick() {
  QTreeWidgetItem* row = SelectedRow();
  if (!row || !fList) return;
  EDUser->setText(row->text(0));
  // A level that is not listed gives index -1, leaving no level chosen; the commit then keeps the
  // stored level.
  CBLevel->setCurrentIndex(CBLevel->findText(row->text(1)));
  EDIdent->setText(row->text(kIdentColumn));
  TVisuUserData* user = fList->FindByIdent(FromQString(EDIdent->text()));
  if (!user || !user->Readable()) {
    TranslatedMessageDlg(Ansi("Der ausgewählte Eintrag konnte nicht in der Datenbasis\r\ngefunden werden!"), mtError,
                         mbOK);
    ClearUserFields();
    return;
  }
  std::string name, pwd;
  user->GetNameAndPassword(name, pwd);
  EDPwd1->setText(ToQString(pwd));
  EDPwd2->setText(ToQString(pwd));
  EnableEditButtons(true);
  EnableListButtons(false);
}

// Appends an empty row as a placeholder; the refresh done by commit or cancel removes it again.
void TVisuUserAdminFrame::BtnNewClick() {
  new QTreeWidgetItem(UserList);
  ClearUserFields();
  EnableEditButtons(true);
  EnableListButtons(false);
}

// Refreshing rebuilds the view from the list, which drops a placeholder row left by BtnNewClick.
void TVisuUserAdminFrame::BtnCancelClick() {
  RefreshUserList();
  ClearUserFields();
  EnableEditButtons(false);
  EnableListButtons(true);
}

// OnModified is called even in design mode. Saving happens only outside design mode, with a file
// name and a list. A save error is shown, not passed on, so the change stays in memory.
void TVisuUserAdminFrame::Changed() {
  if (OnModified) OnModified();
  if (Designing || UserFileName.empty() || !fList) return;
  try {
    fList->SaveUsersToFile(UserFileName);
  } catch (const EZYNError&) {
    TranslatedMessageDlg(Ansi("Die Benutzerdaten konnten nicht gespeichert werden:\r\n") + UserFileName, mtError, mbOK);
  }
}

// The checks run in this order: the passwords are equal, then name and password are not empty,
// then a list is attached, then a level is set. Each early return keeps edit mode, so the entries
// can be corrected.
void TVisuUserAdminFrame::BtnCommitClick() {
  const std::string name = FromQString(EDUser->text()), pwd1 = FromQString(EDPwd1->text()),
                    pwd2 = FromQString(EDPwd2->text());
  if (pwd1 != pwd2) {
    TranslatedMessageDlg(Ansi("Passwort und Passwortwiederholung stimmen nicht überein!\r\nBitte Passwort erneut "
                              "eingeben und unter Passwort wiederholen\r\nbestätigen!"),
                         mtInformation, mbOK);
    return;
  }
  if (name.empty() || pwd1.empty()) {
    TranslatedMessageDlg(TranslateText(Ansi("Die Benutzerdaten sind nicht vollständig! Bitte ergänzen sie die")) +
                             "\r\n" + TranslateText(Ansi("fehlenden Angaben!")),
                         mtInformation, mbOK);
    return;
  }
  if (!fList) return;
  // No level chosen (a stored level outside "0" to "9" shows none): an existing user keeps the
  // stored level, a new one is refused. Level 0 is the administrator's and is never given silently.
  const bool chosen = CBLevel->currentIndex() >= 0;
  const int32_t level = chosen ? CBLevel->currentText().toInt() : 0;
  const std::string ident = FromQString(EDIdent->text());
  if (!chosen && ident.empty()) {
    TranslatedMessageDlg(Ansi("Bitte wählen Sie die Benutzerebene des neuen Benutzers aus!"), mtInformation, mbOK);
    return;
  }
  // If the ident is no longer in the list, the message is shown, and the frame still leaves edit
  // mode, calls Changed and refreshes.
  if (!ident.empty()) {
    if (TVisuUserData* user = fList->FindByIdent(ident)) {
      user->SetNameAndPassword(name, pwd1);
      if (chosen) user->UserLevel = level;
    } else {
      TranslatedMessageDlg(Ansi(kVanished), mtError, mbOK);
    }
  } else {
    auto user = std::make_unique<TVisuUserData>();
    user->SetNameAndPassword(name, pwd1);
    user->UserLevel = level;
    // The ident is made from the UserName after the name is set; it is copied before the move,
    // because user is empty after std::move.
    user->Ident = TUserDataList::MakeIdent(user->UserName);
    const std::string entry = user->Ident;
    fList->Add(std::move(user), entry);
  }
  EnableEditButtons(false);
  EnableListButtons(true);
  Changed();
  ClearUserFields();
  RefreshUserList();
}

void TVisuUserAdminFrame::BtnDeleteClick() {
  const QTreeWidgetItem* row = SelectedRow();
  if (!row || !fList) return;
  // The row's caption and key are taken before the question: while it is open, whatever refills
  // the list view (a commit, a list lent anew, the page left) frees the row. The user is looked
  // up by the key afterwards, in the list attached then.
  const std::string caption = FromQString(row->text(0));
  const std::string ident = FromQString(row->text(kIdentColumn));
  // The QPointer tells whether the frame itself was destroyed while the modal question was open.
  const QPointer<TVisuUserAdminFrame> self(this);
  const std::string question = FormatS(TranslateText(Ansi("Ausgewählten Benutzer %s wirklich löschen?")), caption);
  // Only a dialog result of 6 goes on. The method also stops if the frame is gone or no list is
  // attached any more.
  if (TranslatedMessageDlg(question, mtConfirmation, mbYes | mbNo) != 6 || !self || !fList) return;
  // The first user with the stored ident is deleted; if none matches, the vanished message is
  // shown instead.
  for (int32_t i = 0; i < fList->Count(); ++i) {
    if (fList->User(i).Ident == ident) {
      fList->Delete(i);
      Changed();
      RefreshUserList();
      return;
    }
  }
  TranslatedMessageDlg(Ansi(kVanished), mtError, mbOK);
}

// Only "Designing" is handled here; every other name goes to TVisuComponent, and a handled name
// returns true.
bool TVisuUserAdminFrame::ReadProperty(std::string_view name, const TFilerValue& v) {
  if (name == "Designing")
    Designing = v.AsBoolean();
  else
    return TVisuComponent::ReadProperty(name, v);
  return true;
}

void TVisuUserAdminFrame::WriteProperties(std::vector<TPropertyRecord>& out) const {
  PutBool(out, "Designing", Designing);
}

}  // namespace zyn
