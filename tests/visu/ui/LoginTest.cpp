// Log-in frames, the key pad, the menu frame's buttons by level, the connector frame and the user
// administration frame, with the user file of the run time.

#include "platform/MessageDlg.h"
#include "tests/visu/ui/VisuUiFixture.h"
#include "visu/ui/UserAdminFrame.h"
#include "visu/ui/VisuFrames.h"
#include "visu/ui/VisuLogin.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace zyn::test {
namespace {

// A user appended to the list as the administration frame appends one: its ident made from the
// scrambled name and given as the entry's text.
void AddUser(TUserDataList& users, const std::string& name, const std::string& password, int32_t level) {
  auto user = std::make_unique<TVisuUserData>();
  user->SetNameAndPassword(name, password);
  user->UserLevel = level;
  user->Ident = TUserDataList::MakeIdent(user->UserName);
  const std::string key = user->Ident;
  users.Add(std::move(user), key);
}

class TManager : public IUserManager {
 public:
  int32_t GetCurrentUserLevel() override { return level; }
  void SetCurrentUser(const std::string& name, int32_t l) override {
    user = name;
    level = l;
    ++calls;
  }
  std::string user;
  int32_t level = -1;
  int calls = 0;
};

class LoginTest : public VisuUiTest {
 protected:
  // The user file: the administrator (password 5827) and "Hausmeister" of level 3 (password 42).
  void WriteUserFile() {
    TUserDataList users;
    users.AddDefaultUser();
    auto u = std::make_unique<TVisuUserData>();
    u->SetNameAndPassword("Hausmeister", "42");
    u->UserLevel = 3;
    users.Add(std::move(u));
    users.SaveUsersToFile(folder.File("VisuUserData.udf"));
  }
  void Choose(TVisuUserLogin2& login, const char* name) {
    login.UserBoxEntered();
    login.CBUser->setCurrentIndex(login.CBUser->findText(QString::fromUtf8(name)));
  }
  void Type(TNumberBlk& pad, const std::vector<std::string>& keys) {
    for (const auto& k : keys) QTest::mouseClick(pad.Key(k), Qt::LeftButton);
  }
  TManager manager;
};

TEST_F(LoginTest, KeyPadBuildsTheCode) {
  TNumberBlk pad;
  std::string shown;
  int ok = 0;
  pad.OnUpdateEdit = [&](QObject*, std::string& pwd) { shown = pwd; };
  pad.OnPwdInserted = [&](QObject*, std::string&) { ++ok; };
  Type(pad, {"1", "2", "CE", "3"});
  EXPECT_EQ(pad.PassString, "13");
  EXPECT_EQ(shown, "13");
  Type(pad, {"C", "OK"});
  EXPECT_EQ(shown, "");
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(pad.Key("OK")->geometry(), QRect(166, 4, 50, 200));  // one tall key on the right
  EXPECT_EQ(pad.Key("C")->size(), QSize(50, 50));
}

// The code typed on the key pad and the password typed in the other frame show one "*" each.
TEST_F(LoginTest, PasswordFieldsShowAStarPerCharacter) {
  TVisuUserLogin2 pad;
  Type(*pad.NumberBlk1, {"5", "8", "2"});
  EXPECT_EQ(pad.EDPwd->displayText(), "***");
  TVisuUserLogin1 login;
  QTest::keyClicks(login.EDPwd, "geheim");
  EXPECT_EQ(login.EDPwd->text(), "geheim");
  EXPECT_EQ(login.EDPwd->displayText(), "******");
}

// The unused handler of the administration tool's log-in asks the application's main window to
// close, not the dialog that holds the frame.
TEST_F(LoginTest, CloseRequestGoesToTheMainWindow) {
  auto host = MakeRunTimeHost();
  QDialog dialog;
  auto* tool = new TVisuUserLogin1(&dialog);
  dialog.show();
  tool->BtnCloseAppClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->closeRequests == 1; }, 5000));
  EXPECT_TRUE(dialog.isVisible());
}

// The menu frame's "beenden" asks the application's main window to close, not the window that
// holds the frame.
TEST_F(LoginTest, MenuFrameCloseGoesToTheMainWindow) {
  auto host = MakeRunTimeHost();
  QDialog dialog;
  auto* menu = new TVisuMenuFrame(&dialog);
  manager.level = 0;  // an administrator may end the programme
  menu->SetUserManager(&manager);
  dialog.show();
  ASSERT_TRUE(menu->BtnClose->isEnabled());
  QTest::mouseClick(menu->BtnClose, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->closeRequests == 1; }, 5000));
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(LoginTest, RightCodeOpensWrongIsRefusedAndUsersAreNotDoubled) {
  WriteUserFile();
  TVisuUserLogin2 login;
  login.SetUserManager(&manager);
  login.SetUserManager(&manager);  // a second hand-over reads the file again, not twice
  EXPECT_EQ(login.Users().Count(), 2);
  login.UserBoxEntered();
  EXPECT_EQ(login.CBUser->count(), 2);

  // OK with no user chosen: not found, with an empty name.
  login.PasswordInserted();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("Der Benutzer \"\" konnte nicht gefunden werden"), std::string::npos);

  Choose(login, "Hausmeister");
  Type(*login.NumberBlk1, {"4", "3", "OK"});
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_NE(Messages()[1].find("Die Passworteingabe für den Benutzer \"Hausmeister\" ist nicht korrekt"),
            std::string::npos);
  EXPECT_EQ(manager.calls, 0);
  EXPECT_FALSE(login.BtnStart->isEnabled());

  Type(*login.NumberBlk1, {"CE", "2", "OK"});
  EXPECT_EQ(Messages().size(), 2u);
  EXPECT_EQ(manager.user, "Hausmeister");
  EXPECT_EQ(manager.level, 3);
  EXPECT_TRUE(login.BtnStart->isEnabled());  // level 3: the start page only
  EXPECT_FALSE(login.BtnMenu->isEnabled());

  // Another user disables both again; the administrator gets both.
  Choose(login, "Administrator");
  EXPECT_FALSE(login.BtnStart->isEnabled());
  EXPECT_EQ(login.EDPwd->text(), QString());
  Type(*login.NumberBlk1, {"5", "8", "2", "7", "OK"});
  EXPECT_TRUE(login.BtnStart->isEnabled());
  EXPECT_TRUE(login.BtnMenu->isEnabled());
  std::vector<std::string> targets;
  login.BtnMenu->Target = "Menue";
  login.SetEvent([&](QObject*, const std::string& t) { targets.push_back(t); });
  QTest::mouseClick(login.BtnMenu, Qt::LeftButton);
  EXPECT_EQ(targets, (std::vector<std::string>{"Menue"}));
}

TEST_F(LoginTest, WithoutUserFileEveryLoginFails) {
  TVisuUserLogin1 built;  // reads the file when it is built, and again when it gets the manager
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Die Benutzerdaten konnten nicht geladen werden!");
  built.SetUserManager(&manager);
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[1], "Die Benutzerdaten konnten nicht geladen werden!");
  built.EDUser->setText("Administrator");
  built.LoginClick();
  EXPECT_NE(Messages().back().find("konnte nicht gefunden werden"), std::string::npos);
  const size_t before = Messages().size();

  TVisuUserLogin2 login;
  login.SetUserManager(&manager);
  ASSERT_EQ(Messages().size(), before + 1);
  EXPECT_EQ(Messages().back(), "Die Benutzerdaten konnten nicht geladen werden!");
  Choose(login, "Administrator");
  login.PasswordInserted();
  EXPECT_NE(Messages().back().find("konnte nicht gefunden werden"), std::string::npos);
  // A damaged file is reported the same way and leaves no users.
  WriteWholeFile(folder.File("VisuUserData.udf"), "kaputt");
  login.SetUserManager(&manager);
  EXPECT_EQ(Messages().back(), "Die Benutzerdaten konnten nicht geladen werden!");
  EXPECT_EQ(login.Users().Count(), 0);
}

TEST_F(LoginTest, NameAndPasswordLoginAndTheAdministrationTool) {
  WriteUserFile();
  TVisuUserLogin1 login;
  login.SetUserManager(&manager);
  EXPECT_EQ(login.Users().Count(), 2);  // read by the constructor and again, not doubled
  std::vector<std::string> targets;
  login.SetEvent([&](QObject*, const std::string& t) { targets.push_back(t); });
  login.VNBtnLogin->Target = "Start";
  login.EDUser->setText("administrator");  // names are compared exactly
  login.LoginClick();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].substr(0, 26), "Fehler bei der Anmeldung:\n");
  login.EDUser->setText("Hausmeister");
  login.EDPwd->setText("42");
  login.LoginClick();
  EXPECT_EQ(manager.level, 3);
  EXPECT_EQ(targets, (std::vector<std::string>{"Start"}));

  // Stand-alone: only administrators pass.
  QDialog dialog;
  auto* tool = new TVisuUserLogin1(&dialog);
  tool->StandAlone = true;
  tool->EDUser->setText("Hausmeister");
  tool->EDPwd->setText("42");
  tool->LoginClick();
  EXPECT_NE(Messages().back().find("nicht über Administratorrechte"), std::string::npos);
  EXPECT_EQ(dialog.result(), 0);
  tool->EDUser->setText("Administrator");
  tool->EDPwd->setText("5827");
  tool->LoginClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A user file from another program may hold names or passwords longer than can be unscrambled:
// the frames leave such users out and log the others in.
TEST_F(LoginTest, UsersThatCannotBeUnscrambledAreLeftOut) {
  TUserDataList users;
  users.AddDefaultUser();
  for (const auto& [name, password] : {std::pair{std::string(16, 'N'), std::string("12")},
                                       std::pair{std::string("Lang"), std::string(20, '1')}}) {
    auto u = std::make_unique<TVisuUserData>();
    u->UserName = name.size() > TVisuUserData::kKeyLength ? name : u->Scramble(name);
    u->UserPassword = password.size() > TVisuUserData::kKeyLength ? password : u->Scramble(password);
    users.Add(std::move(u));
  }
  users.SaveUsersToFile(folder.File("VisuUserData.udf"));

  TVisuUserLogin2 pad;
  pad.SetUserManager(&manager);
  ASSERT_EQ(pad.Users().Count(), 3);
  pad.show();
  pad.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&pad));
  pad.CBUser->setFocus();  // entering the box fills it
  ASSERT_TRUE(QTest::qWaitFor([&] { return pad.CBUser->count() > 0; }, 5000));
  EXPECT_EQ(pad.CBUser->count(), 1);
  EXPECT_EQ(pad.CBUser->itemText(0), "Administrator");

  TVisuUserLogin1 login;
  login.SetUserManager(&manager);
  login.EDUser->setText("Lang");
  login.EDPwd->setText(QString(20, QLatin1Char('1')));
  ASSERT_NO_THROW(login.LoginClick());
  EXPECT_NE(Messages().back().find("Der Benutzer \"Lang\" konnte nicht gefunden werden"), std::string::npos);
  EXPECT_EQ(manager.calls, 0);
  login.EDUser->setText("Administrator");
  login.EDPwd->setText("5827");
  login.LoginClick();
  EXPECT_EQ(manager.level, 0);
}

TEST_F(LoginTest, MenuButtonsFollowTheUserLevel) {
  TVisuMenuFrame menu;
  TComponentRecord rec = menu.MakeRecord();
  rec.SetProperty("StartZiel", TFilerValue::String("Start"));
  TVisuMenuFrame read;
  read.ReadRecord(rec);
  EXPECT_TRUE(read.BtnStart->isEnabled());
  for (QWidget* b : {static_cast<QWidget*>(read.BtnLogin), static_cast<QWidget*>(read.BtnAdmin),
                     static_cast<QWidget*>(read.BtnConnect), static_cast<QWidget*>(read.BtnOption)})
    EXPECT_FALSE(b->isEnabled());

  manager.level = 3;
  menu.SetUserManager(&manager);
  std::vector<bool> enabled;
  for (QWidget* b : std::initializer_list<QWidget*>{menu.BtnLogin, menu.BtnLogout, menu.BtnAdmin, menu.BtnConnect,
                                                    menu.BtnConnectAll, menu.BtnDisConnectAll, menu.BtnOption,
                                                    menu.BtnStart, menu.BtnClose})
    enabled.push_back(b->isEnabled());
  EXPECT_EQ(enabled, (std::vector<bool>{false, true, false, false, false, false, false, true, false}));
  manager.level = 0;
  menu.SetButtonsByLevel();
  EXPECT_TRUE(menu.BtnAdmin->isEnabled());
  EXPECT_FALSE(menu.BtnLogin->isEnabled());
  // Logging out: the manager reports -1 and the buttons keep the state of the last level.
  QTest::mouseClick(menu.BtnLogout, Qt::LeftButton);
  EXPECT_EQ(manager.level, -1);
  EXPECT_TRUE(menu.BtnAdmin->isEnabled());

  // A navigation button with an empty target does not navigate.
  int navigations = 0;
  menu.SetEvent([&](QObject*, const std::string&) { ++navigations; });
  QTest::mouseClick(menu.BtnAdmin, Qt::LeftButton);
  EXPECT_EQ(navigations, 0);
  menu.BtnAdmin->Target = "Admin";
  QTest::mouseClick(menu.BtnAdmin, Qt::LeftButton);
  EXPECT_EQ(navigations, 1);
}

TEST_F(LoginTest, ConnectorListsReachableAndConnectedControlModules) {
  TVisuConnectorFrame frame;
  frame.ListClick();  // no handlers: an empty list, both buttons off
  EXPECT_FALSE(frame.BtnConn->isEnabled());
  EXPECT_FALSE(frame.BtnDis->isEnabled());

  std::vector<int32_t> used{0, 1, 2}, available{0}, connected{2};
  auto answer = [](std::vector<int32_t>& from) {
    return [&from](QObject*, int& count, std::vector<int32_t>& numbers) {
      numbers = from;
      count = int(from.size());
    };
  };
  std::vector<int32_t> connects;
  frame.SetSTMConnectEvents({}, {},
                            [&](QObject*, int32_t n) {
                              connects.push_back(n);
                              connected.push_back(n);
                            },
                            {});
  frame.SetSTMInfoEvents(answer(available), answer(connected), answer(used));
  const auto items = frame.Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(frame.CLBSTMs->item(1)->text(), "Steuermodul Adresse: 1");
  EXPECT_TRUE(items[0].Reachable);
  EXPECT_FALSE(items[1].Reachable);
  EXPECT_TRUE(items[2].Reachable && items[2].Connected);  // connected without being reported reachable
  EXPECT_EQ(frame.CLBSTMs->item(2)->checkState(), Qt::Checked);
  EXPECT_TRUE(frame.CLBSTMs->item(2)->flags() & Qt::ItemIsEnabled);
  // The first item is selected: reachable, not connected.
  EXPECT_TRUE(frame.BtnConn->isEnabled());
  EXPECT_FALSE(frame.BtnDis->isEnabled());
  QTest::mouseClick(frame.BtnConn, Qt::LeftButton);
  EXPECT_EQ(connects, (std::vector<int32_t>{0}));
  EXPECT_TRUE(frame.Items()[0].Connected);
  EXPECT_TRUE(frame.BtnDis->isEnabled());
  // Ticking an item connects it, also when it was connected already.
  frame.CLBSTMs->item(2)->setCheckState(Qt::Unchecked);
  frame.CLBSTMs->item(2)->setCheckState(Qt::Checked);
  EXPECT_EQ(connects.back(), 2);

  // The home button navigates at run time only.
  std::vector<std::string> targets;
  frame.SetEvent([&](QObject*, const std::string& t) { targets.push_back(t); });
  frame.SetHomeZiel("Menue");
  QTest::mouseClick(frame.BtnHome, Qt::LeftButton);
  frame.SetDesigning(true);
  QTest::mouseClick(frame.BtnHome, Qt::LeftButton);
  EXPECT_EQ(targets, (std::vector<std::string>{"Menue"}));
}

TEST_F(LoginTest, AClickAnywhereOnTheConnectorListChecksTheControlModulesAgain) {
  TVisuConnectorFrame frame;
  frame.show();
  QWidget* list = frame.CLBSTMs->viewport();
  // No information handlers: the empty list disables both buttons when clicked.
  frame.BtnConn->setEnabled(true);
  frame.BtnDis->setEnabled(true);
  QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_FALSE(frame.BtnConn->isEnabled());
  EXPECT_FALSE(frame.BtnDis->isEnabled());

  std::vector<int32_t> used{4, 5}, available{4}, connected;
  auto answer = [](std::vector<int32_t>& from) {
    return [&from](QObject*, int& count, std::vector<int32_t>& numbers) {
      numbers = from;
      count = int(from.size());
    };
  };
  frame.SetSTMInfoEvents(answer(available), answer(connected), answer(used));
  ASSERT_EQ(frame.CLBSTMs->count(), 2);
  EXPECT_EQ(frame.CLBSTMs->visualItemRect(frame.CLBSTMs->item(0)).height(), 24);
  EXPECT_TRUE(frame.BtnConn->isEnabled());
  // Module 4 is gone from the bus; a click on the greyed module 5 greys module 4 as well.
  available.clear();
  QTest::mouseClick(list, Qt::LeftButton, {}, frame.CLBSTMs->visualItemRect(frame.CLBSTMs->item(1)).center());
  EXPECT_FALSE(frame.Items()[0].Reachable);
  EXPECT_FALSE(frame.BtnConn->isEnabled());
  EXPECT_FALSE(frame.BtnDis->isEnabled());
  // Back on the bus: a click below the last item finds it reachable again.
  available = {4};
  QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(20, list->height() - 5));
  EXPECT_TRUE(frame.Items()[0].Reachable);
  EXPECT_TRUE(frame.BtnConn->isEnabled());
}

TEST_F(LoginTest, AdministrationAddsEditsAndDeletesUsers) {
  auto* users = new TUserDataList;
  users->AddDefaultUser();
  TVisuUserAdminFrame admin;
  admin.UserFileName = folder.File("VisuUserData.udf");
  int modified = 0;
  admin.OnModified = [&] { ++modified; };
  admin.SetUserList(users);  // the frame (not designing) frees it
  ASSERT_EQ(admin.UserList->topLevelItemCount(), 1);
  EXPECT_EQ(admin.UserList->topLevelItem(0)->text(2), "****");
  {
    // The report shows grid lines: the cell's right edge is drawn, its middle is not.
    admin.resize(746, 563);
    const QImage shot = admin.UserList->viewport()->grab().toImage();
    const QRect cell = admin.UserList->visualItemRect(admin.UserList->topLevelItem(0));
    const int y = cell.center().y();
    const int edge = admin.UserList->columnWidth(0) - 1;
    EXPECT_EQ(shot.pixelColor(edge, y), QColor(0xc0, 0xc0, 0xc0));
    EXPECT_NE(shot.pixelColor(edge - 20, cell.bottom() - 3), QColor(0xc0, 0xc0, 0xc0));
    EXPECT_EQ(shot.pixelColor(edge - 20, cell.bottom()), QColor(0xc0, 0xc0, 0xc0));
  }

  // Letters do not get into the password fields while the box is ticked.
  QTest::keyClicks(admin.EDPwd1, "a1b2");
  EXPECT_EQ(admin.EDPwd1->text(), "12");
  // Digits of other scripts are no digits "0" to "9".
  for (const char16_t digit : {u'\u0663', u'\uFF15'}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(digit)));
    QApplication::sendEvent(admin.EDPwd1, &press);
  }
  EXPECT_EQ(admin.EDPwd1->text(), "12");
  // Both password fields show a "*" for every character.
  admin.EDPwd2->setText("5827");
  EXPECT_EQ(admin.EDPwd1->displayText(), "**");
  EXPECT_EQ(admin.EDPwd2->displayText(), "****");
  admin.EDPwd2->clear();

  admin.BtnNewClick();
  EXPECT_FALSE(admin.BtnNew->isEnabled());
  admin.EDUser->setText("Technik");
  admin.EDPwd1->setText("11");
  admin.EDPwd2->setText("12");
  admin.BtnCommitClick();
  EXPECT_NE(Messages().back().find("stimmen nicht überein"), std::string::npos);
  EXPECT_EQ(users->Count(), 1);
  admin.EDPwd2->setText("11");
  admin.CBLevel->setCurrentIndex(2);
  admin.BtnCommitClick();
  ASSERT_EQ(users->Count(), 2);
  EXPECT_EQ(users->User(1).UserLevel, 2);
  EXPECT_EQ(modified, 1);
  EXPECT_TRUE(admin.BtnNew->isEnabled());
  {
    TUserDataList saved;
    ASSERT_TRUE(saved.LoadUsersFromFile(admin.UserFileName));
    EXPECT_EQ(saved.Count(), 2);
  }

  // Editing keeps the ident and the order.
  const std::string ident = users->User(1).Ident;
  admin.UserList->setCurrentItem(admin.UserList->topLevelItem(1));
  admin.BtnEditClick();
  EXPECT_EQ(admin.EDPwd1->text(), "11");
  admin.EDUser->setText("Technik2");
  admin.BtnCommitClick();
  std::string name, pwd;
  users->User(1).GetNameAndPassword(name, pwd);
  EXPECT_EQ(name, "Technik2");
  EXPECT_EQ(users->User(1).Ident, ident);

  // Missing input is refused.
  admin.BtnNewClick();
  admin.BtnCommitClick();
  EXPECT_NE(Messages().back().find("nicht vollständig"), std::string::npos);
  admin.BtnCancelClick();

  // Deleting asks first; No keeps the user.
  admin.UserList->setCurrentItem(admin.UserList->topLevelItem(0));
  Answer(7);
  admin.BtnDeleteClick();
  EXPECT_EQ(users->Count(), 2);
  EXPECT_NE(Messages().back().find("Ausgewählten Benutzer Administrator wirklich löschen?"), std::string::npos);
  Answer(6);
  admin.BtnDeleteClick();
  EXPECT_EQ(users->Count(), 1);
  EXPECT_EQ(modified, 3);
}

// A stored level the combo box does not offer shows no level: the user keeps it when edited, and a
// new user without a level is refused. Nobody becomes administrator (level 0) unasked.
TEST_F(LoginTest, AdministrationNeverMakesAnAdministratorOfAUserWithoutALevel) {
  auto* users = new TUserDataList;
  users->AddDefaultUser();
  AddUser(*users, "Gast", "77", 12);
  TVisuUserAdminFrame admin;
  admin.SetUserList(users);
  admin.UserList->setCurrentItem(admin.UserList->topLevelItem(1));
  admin.BtnEditClick();
  EXPECT_EQ(admin.CBLevel->currentIndex(), -1);
  admin.EDUser->setText("Gast2");
  admin.BtnCommitClick();
  std::string name, pwd;
  users->User(1).GetNameAndPassword(name, pwd);
  EXPECT_EQ(name, "Gast2");
  EXPECT_EQ(users->User(1).UserLevel, 12);

  admin.BtnNewClick();
  admin.EDUser->setText("Neu");
  admin.EDPwd1->setText("31");
  admin.EDPwd2->setText("31");
  admin.CBLevel->setCurrentIndex(-1);
  admin.BtnCommitClick();
  EXPECT_EQ(users->Count(), 2);
  EXPECT_NE(Messages().back().find("Benutzerebene"), std::string::npos);
  admin.CBLevel->setCurrentIndex(admin.CBLevel->findText(QStringLiteral("5")));
  admin.BtnCommitClick();
  ASSERT_EQ(users->Count(), 3);
  EXPECT_EQ(users->User(2).UserLevel, 5);
}

// "Neuer Benutzer" with a name and a password typed and "Übernehmen" clicked, as an administrator
// who forgets the level: no level is preselected, so the user is refused with the request to
// choose one instead of becoming an administrator; the level chosen then is the one stored.
TEST_F(LoginTest, ANewUserGetsOnlyTheLevelChosenForIt) {
  auto* users = new TUserDataList;
  users->AddDefaultUser();
  TVisuUserAdminFrame admin;
  admin.SetUserList(users);
  admin.show();
  QTest::mouseClick(admin.BtnNew, Qt::LeftButton);
  EXPECT_EQ(admin.CBLevel->currentIndex(), -1);
  EXPECT_TRUE(admin.CBLevel->currentText().isEmpty());
  QTest::keyClicks(admin.EDUser, "Gast");
  QTest::keyClicks(admin.EDPwd1, "31");
  QTest::keyClicks(admin.EDPwd2, "31");
  QTest::mouseClick(admin.BtnCommit, Qt::LeftButton);
  ASSERT_FALSE(Messages().empty());
  EXPECT_NE(Messages().back().find("Bitte wählen Sie die Benutzerebene"), std::string::npos) << Messages().back();
  EXPECT_EQ(users->Count(), 1);
  EXPECT_TRUE(admin.BtnCommit->isEnabled());  // still editing, the fields as typed
  EXPECT_EQ(admin.EDUser->text(), QStringLiteral("Gast"));

  admin.CBLevel->setCurrentIndex(admin.CBLevel->findText(QStringLiteral("4")));
  QTest::mouseClick(admin.BtnCommit, Qt::LeftButton);
  ASSERT_EQ(users->Count(), 2);
  EXPECT_EQ(users->User(1).UserLevel, 4);
  EXPECT_EQ(admin.CBLevel->currentIndex(), -1);  // the next new user starts without a level again
}

// "Bearbeiten" and "Benutzer löschen" act on the row the user selected, never on the list's current
// row alone: the one the list makes current when it takes the focus, or the one a Ctrl+click left
// current after taking its selection away. Then nothing happens: no question, no fields filled.
TEST_F(LoginTest, EditAndDeleteActOnlyOnASelectedRow) {
  auto* users = new TUserDataList;
  users->AddDefaultUser();
  AddUser(*users, "Hausmeister", "42", 3);
  TVisuUserAdminFrame admin;
  admin.SetUserList(users);
  admin.show();
  QTreeWidget* list = admin.UserList;
  ASSERT_EQ(list->topLevelItemCount(), 2);
  const auto clickRow = [&](int row, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->topLevelItem(row)).center());
  };
  const auto nothingHappens = [&](const char* when) {
    SCOPED_TRACE(when);
    const size_t messages = Messages().size();
    Answer(6);
    QTest::mouseClick(admin.BtnDelete, Qt::LeftButton);
    EXPECT_EQ(Messages().size(), messages) << (Messages().empty() ? std::string() : Messages().back());
    EXPECT_EQ(users->Count(), 2);
    QTest::mouseClick(admin.BtnEdit, Qt::LeftButton);
    EXPECT_TRUE(admin.EDUser->text().isEmpty());
    EXPECT_TRUE(admin.BtnNew->isEnabled());  // not switched to editing
  };

  // The list takes the focus (Tab): its first row becomes current, unselected.
  QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(list, &focus);
  ASSERT_EQ(list->currentItem(), list->topLevelItem(0));
  ASSERT_TRUE(list->selectedItems().isEmpty());
  nothingHappens("after the list took the focus");

  // A row clicked, then Ctrl+clicked: current, but no longer selected.
  clickRow(1);
  ASSERT_EQ(list->selectedItems().size(), 1);
  clickRow(1, Qt::ControlModifier);
  ASSERT_EQ(list->currentItem(), list->topLevelItem(1));
  ASSERT_TRUE(list->selectedItems().isEmpty());
  nothingHappens("after Ctrl+click took the selection away");

  // Selected, the row is edited and deleted.
  clickRow(1);
  QTest::mouseClick(admin.BtnEdit, Qt::LeftButton);
  EXPECT_EQ(admin.EDUser->text(), QStringLiteral("Hausmeister"));
  QTest::mouseClick(admin.BtnCancel, Qt::LeftButton);
  clickRow(1);
  Answer(6);
  QTest::mouseClick(admin.BtnDelete, Qt::LeftButton);
  EXPECT_NE(Messages().back().find("Ausgewählten Benutzer Hausmeister wirklich löschen?"), std::string::npos);
  ASSERT_EQ(users->Count(), 1);
  std::string name, pwd;
  users->User(0).GetNameAndPassword(name, pwd);
  EXPECT_EQ(name, "Administrator");
}

// While "Benutzer löschen" asks, the list view may be refilled or the list taken away (a commit, the
// page left): the answer deletes the user of the row asked about, looked up by its key in the list
// attached then, or nothing when none is attached.
TEST_F(LoginTest, DeletingAfterTheListChangedDuringTheQuestionUsesTheRowsKey) {
  const auto twoUsers = [] {
    auto* users = new TUserDataList;
    users->AddDefaultUser();
    AddUser(*users, "Hausmeister", "42", 3);
    return users;
  };
  struct Case {
    const char* what;
    bool detach;
    int left;
  };
  for (const Case& c : {Case{"the list view refilled", false, 1}, Case{"the list taken away", true, 2}}) {
    SCOPED_TRACE(c.what);
    TUserDataList* users = twoUsers();
    TVisuUserAdminFrame admin;
    admin.SetUserList(users);
    admin.UserList->setCurrentItem(admin.UserList->topLevelItem(1));
    std::vector<std::string> asked;
    const TMessageDlgHook before = SetMessageDlgHook([&](const QString& text, const QString&, unsigned) {
      asked.push_back(text.toStdString());
      if (c.detach) {
        admin.SetUserList(nullptr);
        admin.UserList->clear();
      } else {
        admin.RefreshUserList();
      }
      return static_cast<int>(IDYES);
    });
    admin.BtnDeleteClick();
    SetMessageDlgHook(before);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("Hausmeister"), std::string::npos) << asked[0];
    ASSERT_EQ(users->Count(), c.left);
    std::string name, pwd;
    users->User(0).GetNameAndPassword(name, pwd);
    EXPECT_EQ(name, "Administrator");
    if (c.detach) delete users;  // the frame owns only a list still attached
  }
}

TEST_F(LoginTest, AdministrationOnTheProjectPageNeitherSavesNorFreesTheList) {
  TUserDataList users;
  users.AddDefaultUser();
  {
    TVisuUserAdminFrame admin;
    admin.Designing = true;
    admin.UserFileName = folder.File("VisuUserData.udf");
    admin.SetUserList(&users);
    admin.BtnNewClick();
    admin.EDUser->setText("Administrator");
    admin.EDPwd1->setText("1");
    admin.EDPwd2->setText("1");
    admin.CBLevel->setCurrentIndex(0);  // chosen: a second administrator
    admin.BtnCommitClick();
  }
  EXPECT_EQ(users.Count(), 2);  // two of that name are allowed
  EXPECT_FALSE(std::filesystem::exists(folder.File("VisuUserData.udf")));
}

}  // namespace
}  // namespace zyn::test
