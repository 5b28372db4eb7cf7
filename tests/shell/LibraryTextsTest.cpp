/*
 * Checks that the library's built-in user texts come out in German once InstallBarLibraryTexts has
 * run, that they pass through the language file's translation table where it has a row, and that
 * they stay English when no translator is set. The texts covered are the edit's context menu, the
 * side bar's captions and errors, and the bar manager's refusal. The fixture clears GLanguageFile
 * and the translator before each test and puts back the earlier translator afterwards, so one
 * test's installation never carries into the next. ContextMenuLines makes a real right-click on a
 * TZCLEdit and reads the popup's actions back as text.
 */
#include "platform/LibraryTexts.h"

#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "shell/BarLibraryTexts.h"
#include "tests/support/AppFixture.h"
#include "widgets/bars/BarContainerItems.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/SideBar.h"
#include "widgets/bars/SideBarGroup.h"
#include "widgets/bars/SideBarGroups.h"
#include "widgets/bars/SideBarStore.h"
#include "widgets/bars/SideBarStoredItem.h"
#include "widgets/controls/ZCLCustomEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace zyn {
namespace {

class LibraryTexts : public test::AppTest {
 protected:
  void SetUp() override {
    GLanguageFile.reset();
    // SetLibraryTextTranslator answers the translator it replaces, and keeping it lets TearDown
    // restore whatever was active before the test.
    fPrevious = SetLibraryTextTranslator({});
  }
  void TearDown() override {
    // Closes a popup still open, for instance when an assertion returned before menu->close(), so
    // the next test's wait for a popup cannot find this one.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    SetLibraryTextTranslator(fPrevious);
    GLanguageFile.reset();
  }

  // Right-clicks an edit holding a selection and answers the lines of the menu that opens, joined
  // by "|" ("-" a separator, " (aus)" after a disabled line).
  static std::string ContextMenu() { return ContextMenuLines().join(QLatin1Char('|')).toStdString(); }
  static QStringList ContextMenuLines() {
    QWidget window;
    auto* edit = new TZCLEdit(&window);
    edit->setGeometry(10, 10, 160, 24);
    window.resize(200, 60);
    window.show();
    edit->SetText(QStringLiteral("Schaltuhr"));
    // Selecting four characters from index 1 enables Cut, Copy and Delete, and the clipboard text
    // set below enables Paste, so only Undo is disabled: "&Rückgängig (aus)".
    edit->SetSelStart(1);
    edit->SetSelLength(4);
    QApplication::clipboard()->setText(QStringLiteral("Ablage"));
    QTest::mouseClick(edit, Qt::RightButton, {}, QPoint(20, 12));
    QMenu* menu = nullptr;
    // qWaitFor polls until a QMenu is the active popup or its timeout passes; the placeholder line
    // then makes the comparison fail with a readable value.
    if (!QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }))
      return {"(kein Menü)"};
    QStringList lines;
    for (QAction* a : menu->actions())
      lines << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (aus)"));
    menu->close();
    return lines;
  }

  // The translator that was active before SetUp, restored in TearDown.
  TLibraryTextTranslator fPrevious;
};

TEST_F(LibraryTexts, EditContextMenuSpeaksGermanUnderTheProgrammesTexts) {
  InstallBarLibraryTexts();
  EXPECT_EQ(ContextMenu(), "&Rückgängig (aus)|-|&Ausschneiden|&Kopieren|&Einfügen|&Löschen|-|Alles markieren");
}

TEST_F(LibraryTexts, EditContextMenuPassesTheTranslationTable) {
  // The table maps native German texts to translations; only two rows are given, so every other
  // line keeps its German text.
  GLanguageFile = std::make_unique<TLanguageFile>();
  TLanguageEntry* e = GLanguageFile->Container().Add();
  e->Native = "Alles markieren";
  e->Translated = "Select everything";
  e = GLanguageFile->Container().Add();
  e->Native = Ansi("&Einfügen");
  e->Translated = "&Insert";
  InstallBarLibraryTexts();
  const QStringList lines = ContextMenuLines();
  // Eight lines: Undo, separator, Cut, Copy, Paste, Delete, separator and Select all, so index 4
  // is Paste and index 7 is Select all.
  ASSERT_EQ(lines.size(), 8);
  EXPECT_EQ(lines[4], "&Insert");
  EXPECT_EQ(lines[7], "Select everything");
  EXPECT_EQ(lines[3], "&Kopieren");  // no row in the table: the German text
}

// The captions a new side-bar group and a new stored side-bar item take are German.
TEST_F(LibraryTexts, NewSideBarGroupsAndStoredItemsAreCaptionedInGerman) {
  InstallBarLibraryTexts();
  TzbSideBar bar;
  EXPECT_EQ(bar.Groups().Add()->Caption(), Ansi("Neue Gruppe"));
  TzbSideBarStore store;
  EXPECT_EQ(store.CreateItem()->Caption(), Ansi("Neuer Befehl"));
}

// The side bar's errors speak German under the programme's texts and keep the library's English
// text without them.
TEST_F(LibraryTexts, SideBarErrorsSpeakTheProgrammesLanguage) {
  const struct {
    bool german;
    const char* inUse;
    const char* index;
  } table[] = {
      {true, "Die Gruppe kann nicht gelöscht werden. Sie enthält Elemente.",
       "Listenindex außerhalb des gültigen Bereichs (6)"},
      {false, "Can't delete the group. It has items.", "List index out of bounds (6)"},
  };
  for (const auto& t : table) {
    SCOPED_TRACE(t.german);
    // The translator switches per row within one test; an empty TLibraryTextTranslator leaves the
    // library's English texts.
    SetLibraryTextTranslator(t.german ? TLibraryTextTranslator(BarLibraryText) : TLibraryTextTranslator{});
    TzbSideBarStore store;
    // The item gives the store's first category content, which is what makes deleting, clearing or
    // reassigning the categories refuse.
    store.CreateItem();
    // Answers the what() of a std::exception the call throws, or "(kein Fehler)" when nothing is
    // thrown, so a missing throw fails as a text mismatch.
    const auto message = [](auto&& run) -> std::string {
      try {
        run();
      } catch (const std::exception& e) {
        return e.what();
      }
      return "(kein Fehler)";
    };
    EXPECT_EQ(message([&] { store.Categories().Delete(0); }), Ansi(t.inUse));
    EXPECT_EQ(message([&] { store.Categories().Clear(); }), Ansi(t.inUse));
    EXPECT_EQ(message([&] { store.Categories().Assign({}); }), Ansi(t.inUse));
    EXPECT_THROW(store.Categories().Delete(0), EzbSideBarError);
    TzbSideBar bar;
    bar.Groups().Add();
    // Index 6 on a bar with one group is out of range; the message carries the index, and the
    // exception type is std::out_of_range.
    EXPECT_EQ(message([&] { (void)bar.Groups()[6]; }), Ansi(t.index));
    EXPECT_THROW(bar.Groups()[6], std::out_of_range);
  }
}

// A control that another container item of the manager hosts already is refused in German.
TEST_F(LibraryTexts, TheRefusalOfAHostedControlIsGerman) {
  InstallBarLibraryTexts();
  QWidget form;
  TzbBarManager manager(&form);
  auto* field = new QLineEdit(&form);
  // The first item takes the field, and the second item of the same manager asking for it must
  // throw.
  manager.CreateItem<TzbBarControlContainerItem>()->SetControl(field);
  std::string message;
  try {
    manager.CreateItem<TzbBarControlContainerItem>()->SetControl(field);
  } catch (const std::runtime_error& e) {
    message = e.what();
  }
  EXPECT_EQ(message, "Ein Steuerelement kann nicht mehr als einem TzbBarControlContainerItem zugewiesen werden.");
}

// InstallBarLibraryTexts is not called here, so SetUp's empty translator leaves the library's
// English captions.
TEST_F(LibraryTexts, WithoutTheProgrammesTextsTheLibraryKeepsItsOwn) {
  EXPECT_EQ(ContextMenu(), "&Undo (aus)|-|&Cut|&Copy|&Paste|&Delete|-|Select all");
}

}  // namespace
}  // namespace zyn
