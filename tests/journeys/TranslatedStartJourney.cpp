// A programme installed with a language file: the first start copies it into the user's data
// and speaks its language from the set-up wizard on; a page's group boxes (built without a name),
// a dialog's caption and the buttons of a message box are shown translated in the real window.

#include "model/base/Cp1252.h"
#include "tests/journeys/Journey.h"
#include "tests/support/LanguageTable.h"
#include "tests/support/TestHome.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QToolBar>
#include <QWizard>

#include <filesystem>

namespace zyn::test {
namespace {

using TranslatedStart = TJourney;

// The visible buttons' texts of a box or dialog, sorted.
QStringList ButtonTexts(QWidget* dialog) {
  QStringList texts;
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->isVisible()) texts << b->text();
  texts.sort();
  return texts;
}

TEST_F(TranslatedStart, TheFirstStartSpeaksTheInstalledLanguageFromTheWizardOn) {
  // The installation: the built system data with the language file beside it.
  const std::string installed = TestHome() + "Installation/system/";
  std::filesystem::create_directories(installed);
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ZYN_BINARY_DIR) + "/data/system"))
    if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), installed + entry.path().filename().string());
  WriteLanguageFile(installed + "LANGUAGE.TXML", {{"ZYN Einrichtungsassistent", "ZYN Setup Assistant"},
                                                  {"&Weiter >", "&Next >"},
                                                  {"&Fertigstellen", "&Finish"},
                                                  {"&Erweiterte Einstellungen", "&Advanced settings"},
                                                  {Ansi("Dateimenü"), "File menu"},
                                                  {"Zufallszeiten der Simulation", "Random times of the simulation"},
                                                  {"OK", "Okay"}});
  InstalledSystemData = installed;

  // The wizard of the first start: its caption, a group box with blanks around its caption, and
  // its buttons on every page.
  QString advanced;
  QStringList nextButtons;
  bool finished = false;
  OnDialog(QStringLiteral("ZYN Setup Assistant"), [&](QWidget* dialog) {
    auto* wizard = qobject_cast<QWizard*>(dialog);
    ASSERT_TRUE(wizard);
    if (auto* box = wizard->findChild<QGroupBox*>(QStringLiteral("GBExtended"))) advanced = box->title();
    for (int page = 0; page < 10 && Button(wizard, QStringLiteral("&Next >")) &&
                       Button(wizard, QStringLiteral("&Next >"))->isEnabled();
         ++page) {
      const int before = wizard->currentId();
      ClickButton(wizard, QStringLiteral("&Next >"));
      ASSERT_TRUE(WaitFor([&] { return wizard->currentId() != before; })) << "the wizard stayed on page " << before;
      nextButtons << wizard->button(QWizard::NextButton)->text();
    }
    if (Button(wizard, QStringLiteral("&Finish"))) {
      finished = true;
      ClickButton(wizard, QStringLiteral("&Finish"));
    } else {
      Dismiss(wizard);
    }
  });
  StartProgram({}, false);
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_EQ(advanced, QStringLiteral("&Advanced settings"));
  EXPECT_GE(nextButtons.size(), 2);
  for (const QString& text : nextButtons) EXPECT_EQ(text, QStringLiteral("&Next >"));
  EXPECT_TRUE(finished) << "the wizard's last page had no \"&Finish\"";
  // The language file of the installation was copied into the user's data and read from there.
  EXPECT_TRUE(std::filesystem::exists(DataFolder() + "system/LANGUAGE.TXML"));

  // The options page: its group boxes have no name and blanks around their captions.
  MenuCommand({"Einstellungen1", "Allgemein1"});
  ASSERT_TRUE(WaitForPage("FrOptionen"));
  QWidget* options = Find<QWidget>(QStringLiteral("FrOptionen"));
  ASSERT_NE(options, nullptr);
  QStringList titles;
  for (QGroupBox* box : options->findChildren<QGroupBox*>())
    if (box->isVisible()) titles << box->title();
  EXPECT_TRUE(titles.contains(QStringLiteral("File menu"))) << titles.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(titles.contains(QStringLiteral("Random times of the simulation")))
      << titles.join(QStringLiteral(" | ")).toStdString();

  // A message box the command list editor shows itself ("Neue Liste" before a file is open): its
  // button speaks the table's language.
  MenuCommand({"Einstellungen1", "Entwicklung1", "mnuFunctionEdit"});
  ASSERT_TRUE(WaitForPage("FrFunctionEdit"));
  auto* page = Find<QWidget>(QStringLiteral("FrFunctionEdit"));
  ASSERT_NE(page, nullptr);
  auto* bar = page->findChild<QToolBar*>();
  ASSERT_NE(bar, nullptr);
  QAction* newList = page->findChild<QAction*>(QStringLiteral("TBtnNewList"));
  ASSERT_NE(newList, nullptr);
  QString text;
  QStringList buttons;
  OnDialog(QStringLiteral("keine Datei mit Funktionslisten"), [&](QWidget* box) {
    text = DialogText(box);
    buttons = ButtonTexts(box);
    ClickButton(box, QStringLiteral("Okay"));
  });
  Click(bar->widgetForAction(newList));
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_EQ(buttons, QStringList{QStringLiteral("Okay")}) << text.toStdString();

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
