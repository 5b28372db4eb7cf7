/*
 * Builds the run time's two log-in frames and the numeric key pad that feeds one of them. Each
 * frame loads its own copy of the user file through TVisuLoginBase::LoadUsers, checks a typed name
 * and password against it, and hands the accepted user and level to the IUserManager. In
 * TVisuUserLogin2 the pad's code is mirrored into the password field, and the navigation buttons
 * stay disabled until OK accepts a user. TVisuUserLogin1 checks on its log-in button, then
 * navigates or, with StandAlone, closes its dialog. Actions are ignored while a frame is being
 * designed.
 */
#include "visu/ui/VisuLogin.h"

#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/Translator.h"
#include "platform/QtText.h"
#include "shell/GlobalGui.h"
#include "shell/Translation.h"
#include "visu/ui/VisuLogger.h"

#include <QDialog>
#include <QEvent>

#include <filesystem>

namespace zyn {

// Replaces every "%s" from left to right in one pass, so a "%s" inside the argument is never
// expanded again, and any other "%" is copied as it is. Example: "%%s" with "Max" gives "%Max",
// and a "%" at the very end stays unchanged.
std::string FormatS(const std::string& text, const std::string& arg) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
      out += arg;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

namespace {
const char* const kNotFound = "Der Benutzer \"%s\" konnte nicht gefunden werden. Bitte überprüfen sie Ihre Eingabe.";
const char* const kWrongPwd =
    "Die Passworteingabe für den Benutzer \"%s\" ist nicht korrekt. Bitte überprüfen Sie Ihre Eingabe!";
void Error(const std::string& text) { TranslatedMessageDlg(text, mtError, mbOK); }
}  // namespace

// ---- key pad ------------------------------------------------------------------------------------

TNumberBlk::TNumberBlk(QWidget* parent) : QWidget(parent), TVisuComponent(this) {
  resize(222, 220);
  setFocusPolicy(Qt::StrongFocus);
  // Twelve captions, laid out three per row. Each caption also names its button ("Key" + caption),
  // which is how Key() finds the button again.
  static const char* const kKeys[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "CE", "C"};
  for (int i = 0; i < 12; ++i) {
    auto* b = new QPushButton(QString::fromLatin1(kKeys[i]), this);
    b->setObjectName(QStringLiteral("Key") + QString::fromLatin1(kKeys[i]));
    // Column i % 3 and row i / 3 on a 54-pixel pitch, with 50-pixel buttons: "CE" (i = 10) lands
    // in column 1, row 3, at (58, 166).
    b->setGeometry(4 + (i % 3) * 54, 4 + (i / 3) * 54, 50, 50);
    // The keys never take the focus, so the pad itself keeps it after every press.
    b->setFocusPolicy(Qt::NoFocus);
    const std::string key = kKeys[i];
    QObject::connect(b, &QPushButton::clicked, this, [this, key] { PressKey(key); });
  }
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("KeyOK"));
  // The OK button sits in a fourth column and spans all four rows (4 + 200 reaches the bottom of
  // row 3).
  ok->setGeometry(166, 4, 50, 200);
  ok->setFocusPolicy(Qt::NoFocus);
  QObject::connect(ok, &QPushButton::clicked, this, [this] { PressKey("OK"); });
}

// Returns null for a caption with no button; "OK" is found because its object name is "KeyOK".
QPushButton* TNumberBlk::Key(const std::string& caption) const {
  return findChild<QPushButton*>(QStringLiteral("Key") + QString::fromLatin1(caption.c_str()));
}

// "OK" only reports PassString through OnPwdInserted; the editing keys change PassString first and
// then report it through OnUpdateEdit.
void TNumberBlk::PressKey(const std::string& key) {
  if (key == "OK") {
    if (OnPwdInserted) OnPwdInserted(this, PassString);
  } else {
    if (key == "CE") {
      // On an empty code nothing is removed, but OnUpdateEdit still fires.
      if (!PassString.empty()) PassString.pop_back();
    } else if (key == "C") {
      PassString.clear();
    } else if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
      PassString += key;
    } else {
      // Any other caption changes nothing, fires no event and leaves the focus where it is.
      return;
    }
    if (OnUpdateEdit) OnUpdateEdit(this, PassString);
  }
  setFocus();
}

bool TNumberBlk::ReadProperty(std::string_view name, const TFilerValue& v) {
  if (name == "PassString")
    PassString = v.AsString();
  else
    return TVisuComponent::ReadProperty(name, v);
  return true;
}

void TNumberBlk::WriteProperties(std::vector<TPropertyRecord>& out) const { PutText(out, "PassString", PassString); }

// ---- log-in base --------------------------------------------------------------------------------

TVisuLoginBase::TVisuLoginBase(QWidget* parent, int width, int height) : TVisuFrameBase(parent, width, height, true) {}

// The file name is rebuilt from VisuProgramFolder on every call, so a folder set later is
// honoured.
void TVisuLoginBase::LoadUsers() {
  fUserFile = VisuProgramFolder() + "VisuUserData.udf";
  std::error_code ec;
  bool loaded = false;
  if (std::filesystem::is_regular_file(std::filesystem::path(fUserFile), ec)) {
    // The file is read into a separate list first, and fUsers is replaced only when that read
    // succeeds, so a failed read keeps the users read before.
    TUserDataList fresh;
    try {
      loaded = fresh.LoadUsersFromFile(fUserFile);
    } catch (const EZYNError&) {
      loaded = false;
    }
    if (loaded) {
      fUsers.Clear();
      for (int32_t i = 0; i < fresh.Count(); ++i) {
        auto user = std::make_unique<TVisuUserData>();
        const TVisuUserData& u = fresh.User(i);
        user->Ident = u.Ident, user->UserEnabled = u.UserEnabled, user->UserLevel = u.UserLevel;
        user->UserName = u.UserName, user->UserPassword = u.UserPassword;
        fUsers.Add(std::move(user));
      }
    }
  }
  // Reached for a missing file, a path that is not a regular file, a false result or a thrown
  // EZYNError.
  if (!loaded) Error("Die Benutzerdaten konnten nicht geladen werden!");
}

// ---- TVisuUserLogin2 ----------------------------------------------------------------------------

TVisuUserLogin2::TVisuUserLogin2(QWidget* parent) : TVisuLoginBase(parent, 505, 381) {
  setToolTip(QString());
  AddLabel("Label1", "Benutzer anmelden", 16, 12, true, 16);
  AddBevel(8, 42, 489, 2);
  AddLabel("Label2", "Benutzer auswählen:", 16, 60);
  CBUser = new QComboBox(this);
  CBUser->setObjectName("CBUser");
  CBUser->setEditable(false);
  CBUser->setGeometry(16, 80, 220, 24);
  CBUser->installEventFilter(this);
  AddLabel("Label3", "Zugangscode eingeben:", 16, 120);
  EDPwd = new QLineEdit(this);
  EDPwd->setObjectName("EDPwd");
  StarPasswordEcho(EDPwd);
  EDPwd->setGeometry(16, 140, 220, 24);
  NumberBlk1 = new TNumberBlk(this);
  NumberBlk1->SetName("NumberBlk1");
  NumberBlk1->move(268, 60);
  BtnStart = AddNavButton("BtnStart", "Startseite", 16, 330);
  BtnMenu = AddNavButton("BtnMenu", "Hauptmenue", 152, 330);
  // Each pad key shows the code in EDPwd and disables the navigation, so a changed code has to be
  // confirmed with OK again.
  NumberBlk1->OnUpdateEdit = [this](QObject*, std::string& pwd) {
    if (Designing()) return;
    EDPwd->setText(ToQString(pwd));
    DisableButtons();
  };
  NumberBlk1->OnPwdInserted = [this](QObject*, std::string&) {
    if (!Designing()) PasswordInserted();
  };
  // Choosing another user throws away the code typed so far, both in the field and in the pad.
  QObject::connect(CBUser, &QComboBox::currentIndexChanged, this, [this] {
    EDPwd->clear();
    NumberBlk1->PassString.clear();
    DisableButtons();
  });
  QObject::connect(BtnStart, &QPushButton::clicked, this, [this] { NavigateFrom(BtnStart, false); });
  QObject::connect(BtnMenu, &QPushButton::clicked, this, [this] { NavigateFrom(BtnMenu, false); });
  TranslateFrame(this);
  // The navigation stays disabled until PasswordInserted accepts a user.
  DisableButtons();
}

void TVisuUserLogin2::DisableButtons() {
  if (Designing()) return;
  for (TVNButton* b : NavButtons()) b->setEnabled(false);
}

bool TVisuUserLogin2::eventFilter(QObject* watched, QEvent* event) {
  if (watched == CBUser && event->type() == QEvent::FocusIn) UserBoxEntered();
  return TVisuLoginBase::eventFilter(watched, event);
}

void TVisuUserLogin2::UserBoxEntered() {
  // The list is filled once, and again only after SetUserManager has cleared it; in design mode it
  // stays empty.
  if (Designing() || CBUser->count() > 0) return;
  // Blocks currentIndexChanged while the items go in, which would otherwise clear the code and
  // disable the buttons.
  QSignalBlocker block(CBUser);
  for (int32_t i = 0; i < Users().Count(); ++i) {
    if (!Users().User(i).Readable()) continue;
    std::string name, pwd;
    Users().User(i).GetNameAndPassword(name, pwd);
    CBUser->addItem(ToQString(name));
  }
  // No user is preselected, so one has to be picked.
  CBUser->setCurrentIndex(-1);
}

void TVisuUserLogin2::SetUserManager(IUserManager* manager) {
  fManager = manager;
  LoadUsers();
  // The users read now replace those read before (rather than being added to them), so the list
  // is filled from them anew the next time it is entered, not left showing names that went.
  CBUser->clear();
}

void TVisuUserLogin2::PasswordInserted() {
  // With no user chosen, the name is empty and the lookup is made with the empty name.
  const std::string name = CBUser->currentIndex() >= 0 ? FromQString(CBUser->currentText()) : std::string();
  TVisuUserData* user = Users().FindByName(name);
  if (!user) {
    Error(FormatS(Ansi("Fehler bei der Anmeldung:\r\n") + Ansi(kNotFound), name));
    DisableButtons();
    return;
  }
  std::string userName, password;
  user->GetNameAndPassword(userName, password);
  // The code compared is the field's text, which OnUpdateEdit keeps equal to the pad's code.
  if (FromQString(EDPwd->text()) != password) {
    Error(FormatS(Ansi("Fehler bei der Anmeldung:\r\n") + Ansi(kWrongPwd), name));
    DisableButtons();
    return;
  }
  // The manager learns the user before the buttons open; without a manager the buttons still open.
  if (fManager) fManager->SetCurrentUser(name, user->UserLevel);
  // Level 0 opens every navigation button, any higher level opens only BtnStart, and a negative
  // level opens none.
  if (user->UserLevel == 0) {
    for (TVNButton* b : NavButtons()) b->setEnabled(true);
  } else if (user->UserLevel > 0) {
    if (BtnStart) BtnStart->setEnabled(true);
  }
}

bool TVisuUserLogin2::ReadProperty(std::string_view name, const TFilerValue& v) {
  if (name == "MenuZiel")
    SetNavTarget(BtnMenu, v.AsString());
  else if (name == "Startziel")
    SetNavTarget(BtnStart, v.AsString());
  else
    return TVisuComponent::ReadProperty(name, v);
  return true;
}

void TVisuUserLogin2::WriteProperties(std::vector<TPropertyRecord>& out) const {
  PutText(out, "MenuZiel", NavTarget(BtnMenu));
  PutText(out, "Startziel", NavTarget(BtnStart));
}

// ---- TVisuUserLogin1 ----------------------------------------------------------------------------

TVisuUserLogin1::TVisuUserLogin1(QWidget* parent) : TVisuLoginBase(parent, 380, 288) {
  AddLabel("Label1", "Benutzer anmelden", 16, 12, true, 16);
  AddBevel(8, 42, 364, 2);
  AddLabel("Label2", "Benutzer", 16, 72);
  EDUser = new QLineEdit(this);
  EDUser->setObjectName("EDUser");
  EDUser->setGeometry(120, 68, 220, 24);
  AddLabel("Label3", "Passwort:", 16, 112);
  EDPwd = new QLineEdit(this);
  EDPwd->setObjectName("EDPwd");
  StarPasswordEcho(EDPwd);
  EDPwd->setGeometry(120, 108, 220, 24);
  VNBtnLogin = AddNavButton("VNBtnLogin", "Anmelden", 220, 230);
  QObject::connect(VNBtnLogin, &QPushButton::clicked, this, [this] {
    if (!Designing()) LoginClick();
  });
  TranslateFrame(this);
  // This frame reads the user file as soon as it exists, wherever it is built, and says so when
  // the file is missing or cannot be read.
  LoadUsers();
}

void TVisuUserLogin1::SetUserManager(IUserManager* manager) {
  fManager = manager;
  LoadUsers();
}

void TVisuUserLogin1::LoginClick() {
  const std::string name = FromQString(EDUser->text());
  TVisuUserData* user = Users().FindByName(name);
  // The heading and the message are translated separately and joined before FormatS, so the "%s"
  // must survive translation to receive the name.
  const std::string head = TranslateText(Ansi("Fehler bei der Anmeldung:")) + "\r\n";
  if (!user) {
    Error(FormatS(head + TranslateText(Ansi(kNotFound)), name));
    return;
  }
  std::string userName, password;
  user->GetNameAndPassword(userName, password);
  if (FromQString(EDPwd->text()) != password) {
    Error(FormatS(head + TranslateText(Ansi(kWrongPwd)), name));
    return;
  }
  // In StandAlone mode the accepted user is not handed to the manager, and no navigation happens.
  if (StandAlone) {
    // Only level 0 may go on; any other level gets an information box, and the dialog stays open.
    if (user->UserLevel != 0) {
      TranslatedMessageDlg(Ansi("Dieses Benutzerkonto verfügt nicht über Administratorrechte. \r\nEin Ausführen "
                                "des Administrationstools ist nicht möglich."),
                           mtInformation, mbOK);
    } else if (auto* dialog = qobject_cast<QDialog*>(window())) {
      // Closes the enclosing dialog as accepted; if the window is not a QDialog, nothing happens.
      dialog->done(QDialog::Accepted);
    }
    return;
  }
  if (fManager) fManager->SetCurrentUser(name, user->UserLevel);
  // Navigates to the log-in button's target once the manager has the user; each step is skipped
  // when its handler is unset.
  if (fNavigate) fNavigate(this, NavTarget(VNBtnLogin));
}

void TVisuUserLogin1::BtnCloseAppClick() {
  // Queued, so the main window closes only after the click handler has returned.
  if (QWidget* main = MainFormWidget()) QMetaObject::invokeMethod(main, "close", Qt::QueuedConnection);
}

bool TVisuUserLogin1::ReadProperty(std::string_view name, const TFilerValue& v) {
  if (name == "StandAlone")
    StandAlone = v.AsBoolean();
  else
    return TVisuComponent::ReadProperty(name, v);
  return true;
}

void TVisuUserLogin1::WriteProperties(std::vector<TPropertyRecord>& out) const {
  PutBool(out, "StandAlone", StandAlone);
}

}  // namespace zyn
