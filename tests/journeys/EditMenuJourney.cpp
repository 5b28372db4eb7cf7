// The context menu of the library's edits on the options page speaks German; the entries' own
// context menus paste nothing that a project cannot hold.

#include "frames/FrOptionen.h"
#include "frames/ObjectPage.h"
#include "tests/journeys/Journey.h"
#include "tests/support/ProjectFileNames.h"
#include "widgets/controls/ZCLCustomEdit.h"
#include "widgets/controls/ZCLSpinEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include <algorithm>
#include <functional>

namespace zyn::test {
namespace {

class EditMenu : public TJourney {
 protected:
  // The entry's context menu opened as a user does from the keyboard: a click into the entry, the
  // pointer put aside to the left of the entry, then the context-menu key. The menu opens at the
  // caret, right of the pointer: a menu that opened under the resting pointer would take the pointer
  // from the main window, the window manager (its focus follows the pointer) would take the focus
  // from the programme, and the programme, no longer active, closes its open menu; on a busy
  // machine before the entry is clicked.
  void OpenContextMenuByKey(QWidget* entry, const QPoint& at, const QString& key = QStringLiteral("Menu")) {
    Click(entry, at);
    ASSERT_TRUE(WaitFor([&] { return entry->hasFocus() || (entry->parentWidget() && entry->parentWidget()->hasFocus()); }));
    const QPoint aside = entry->mapToGlobal(QPoint(-8, at.y()));
    ASSERT_TRUE(entry->window()->geometry().contains(aside)) << "no room left of the entry in the window";
    MoveTo(aside);
    Key(key);
  }
};

TEST_F(EditMenu, TheSpinEditsMenuOnTheOptionsPageIsGerman) {
  StartGlobals();
  StartProgram();
  MenuCommand({"Einstellungen1", "Allgemein1"});
  ASSERT_TRUE(WaitForPage("FrOptionen")) << Screenshot("editmenu_page");
  auto* spin = Find<TZCLSpinEdit>(QStringLiteral("ADM"));
  ASSERT_TRUE(spin);
  RightClick(spin, QPoint(12, spin->height() / 2));
  QMenu* menu = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }))
      << Screenshot("editmenu_nomenu");
  QStringList lines;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) lines << a->text();
  EXPECT_EQ(lines.join(QStringLiteral(" | ")).toStdString(),
            "&Rückgängig | &Ausschneiden | &Kopieren | &Einfügen | &Löschen | Alles markieren")
      << Screenshot("editmenu_texts");
  Key(QStringLiteral("Escape"));
  ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
}

// A folder edit of the options page opens its own menu from the keyboard: with Shift+F10 and with
// the context-menu key, below the caret.
TEST_F(EditMenu, AFolderEditsMenuOpensFromTheKeyboard) {
  StartGlobals();
  StartProgram();
  MenuCommand({"Einstellungen1", "Allgemein1"});
  ASSERT_TRUE(WaitForPage("FrOptionen")) << Screenshot("editmenu_page");
  auto* page = dynamic_cast<TFrOptionen*>(Main().FM->GetFrame(QStringLiteral("FrOptionen")));
  ASSERT_TRUE(page);
  ClickTab(page->PageControl1, QStringLiteral("Verzeichnisse"));
  TZCLEdit* edit = page->PPE;
  ASSERT_TRUE(WaitFor([&] { return edit->isVisible(); })) << Screenshot("editmenu_folders");
  for (const QString& key : {QStringLiteral("shift+F10"), QStringLiteral("Menu")}) {
    SCOPED_TRACE(key.toStdString());
    OpenContextMenuByKey(edit, QPoint(20, edit->height() / 2), key);
    QMenu* menu = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }))
        << Screenshot("editmenu_nokeymenu");
    EXPECT_EQ(menu->parentWidget(), edit);
    EXPECT_EQ(menu->actions().size(), 8);
    EXPECT_TRUE(menu->geometry().intersects(QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).adjusted(0, 0, 0, 8)))
        << Screenshot("editmenu_keymenu_place");
    Key(QStringLiteral("Escape"));
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
  }
}

// A text another programme copied (or selected) holds an emoji; pasted through the context menu of
// the control module's name and of its notes, or with the middle button, it is refused with the
// reason, and the entries keep their text. A clean text pasted the same way goes in and reaches
// the saved file as typed.
TEST_F(EditMenu, AnEmojiPastedThroughAnEntrysContextMenuIsRefusedWithAMessage) {
  StartGlobals();
  StartProgram();
  const std::string projectFile = NewProject(QStringLiteral("E-17"), QStringLiteral("Haus am See"));
  auto* page = dynamic_cast<TObjectPage*>(Main().FM->GetFrame(QStringLiteral("FrStmBearb")));
  ASSERT_TRUE(page);
  ASSERT_TRUE(WaitFor([&] { return page->MTV->topLevelItemCount() > 0; }));
  // A click on the control module already shown would start renaming it once the double-click time
  // is over; the installer goes straight to its name then.
  if (page->MTV->currentItem() != page->MTV->topLevelItem(0))
    ASSERT_NO_FATAL_FAILURE(ClickTreeItem(page->MTV, page->MTV->topLevelItem(0)));
  ASSERT_TRUE(WaitFor([&] { return page->EName->isEnabled() && !page->EName->text().isEmpty(); }))
      << Screenshot("pastemenu_noname");
  const QString name = page->EName->text();
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  QApplication::clipboard()->setText(QStringLiteral("Flur ") + emoji);
  // Selected in another window too: the middle button pastes that.
  QApplication::clipboard()->setText(QStringLiteral("Bad ") + emoji, QClipboard::Selection);

  struct Entry {
    QWidget* Target;  // where the button is pressed
    std::function<QString()> Text;
    bool Middle;  // pasted with the middle button, else through the context menu
  } entries[] = {
      {page->EName, [&] { return page->EName->text(); }, false},
      {page->MRemarks->viewport(), [&] { return page->MRemarks->toPlainText(); }, false},
      {page->EName, [&] { return page->EName->text(); }, true},
      {page->MRemarks->viewport(), [&] { return page->MRemarks->toPlainText(); }, true},
  };
  for (const Entry& entry : entries) {
    SCOPED_TRACE(entry.Target->objectName().toStdString() + (entry.Middle ? " middle button" : " context menu"));
    // The message of the entry before is gone and the window takes the pointer again.
    ASSERT_TRUE(WaitFor([&] { return !QApplication::activeModalWidget() && Main().isActiveWindow(); }));
    const QString before = entry.Text();
    QString told;
    OnDialog(QStringLiteral("kann nicht verwendet werden"), [&](QWidget* dialog) {
      told = DialogText(dialog);
      ClickButton(dialog, QStringLiteral("OK"));
    });
    const QPoint at(8, entry.Target->height() / 2);
    if (entry.Middle) {
      MiddleClick(entry.Target, at);
    } else {
      OpenContextMenuByKey(entry.Target, at);
      OnMenu(QString::fromUtf8("Einfügen"));
    }
    ASSERT_TRUE(WaitForDialogsHandled()) << Screenshot("pastemenu_nomessage");
    EXPECT_TRUE(told.contains(QString::fromUtf8("Das Zeichen „") + emoji + QString::fromUtf8("“ kann nicht verwendet werden")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Windows-1252"))) << told.toStdString();
    EXPECT_EQ(entry.Text(), before);
  }

  // A clean text: pasted at the end of the name, applied and saved.
  QApplication::clipboard()->setText(QString::fromUtf8(" Küche"));
  Click(page->EName);
  Key(QStringLiteral("End"));
  ASSERT_TRUE(WaitForKeyHandled(Qt::Key_End));
  Key(QStringLiteral("Menu"));
  OnMenu(QString::fromUtf8("Einfügen"));
  ASSERT_TRUE(WaitForDialogsHandled());
  const QString pasted = name + QString::fromUtf8(" Küche");
  ASSERT_TRUE(WaitFor([&] { return page->EName->text() == pasted; })) << page->EName->text().toStdString();
  Key(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([&] { return page->BtnOK->isEnabled(); })) << "nothing to apply";
  Click(page->BtnOK);
  ASSERT_TRUE(WaitFor([&] { return !page->BtnOK->isEnabled(); })) << "the name was not applied";
  MenuCommand({"Datei1", "Speichern1"});

  // The saved control module, read by the tests' own reader: the name as pasted, nothing turned
  // into a question mark.
  std::vector<TNamedRecord> records;
  ASSERT_TRUE(WaitFor([&] {
    try {
      records = ReadProjectFileNames(projectFile);
    } catch (const std::exception&) {
      return false;
    }
    return std::any_of(records.begin(), records.end(), [&](const TNamedRecord& r) {
      return r.Kind == "Steuermodul" && r.DisplayName.find(" K") != std::string::npos;
    });
  })) << "the saved file holds no control module with the pasted name";
  const auto stm = std::find_if(records.begin(), records.end(), [](const TNamedRecord& r) { return r.Kind == "Steuermodul"; });
  ASSERT_NE(stm, records.end());
  const std::string expected = (name + QString::fromUtf8(" Küche")).toStdString();
  EXPECT_TRUE(stm->DisplayName == expected || stm->DisplayName == name.toLatin1().toStdString() + " K\xFC" "che")
      << stm->DisplayName;
  EXPECT_EQ(stm->DisplayName.find('?'), std::string::npos) << stm->DisplayName;
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
