// The library's edits on the options page, as a user meets them: a part of a folder path selected
// and deleted through the path edit's context menu; the number of recent files turned by the wheel
// over its field without clicking it, the change thrown away ("Abbrechen", "Nein"), the page
// opened again and taken with "Übernehmen". Checked by xmllint reading the options file the
// programme wrote.

#include "frames/FrOptionen.h"
#include "tests/journeys/Journey.h"
#include "widgets/controls/ZCLCustomEdit.h"
#include "widgets/controls/ZCLSpinEdit.h"

#include <QProcess>
#include <QTabWidget>
#include <QToolButton>

namespace zyn::test {
namespace {

class ControlEdits : public TJourney {
 protected:
  TFrOptionen* OpenOptions() {
    MenuCommand({"Einstellungen1", "Allgemein1"});
    if (!WaitForPage("FrOptionen")) return nullptr;
    return dynamic_cast<TFrOptionen*>(Main().FM->GetFrame(QStringLiteral("FrOptionen")));
  }
  // One notch of the wheel (X buttons 4 up, 5 down) with the pointer resting over the widget, which
  // is not clicked.
  void WheelOver(QWidget* widget, bool up) {
    MoveTo(widget->mapToGlobal(QPoint(widget->width() / 3, widget->height() / 2)));
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), {QStringLiteral("click"), up ? QStringLiteral("4") : QStringLiteral("5")});
    ASSERT_TRUE(tool.waitForStarted(10000)) << "xdotool could not be started";
    ASSERT_TRUE(WaitFor([&] { return tool.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(tool.exitCode(), 0);
  }
};

TEST_F(ControlEdits, DeletingAPartOfAFolderPathThroughItsMenuKeepsTheRestOfThePath) {
  StartProgram();
  TFrOptionen* page = OpenOptions();
  ASSERT_TRUE(page);
  ClickTab(page->PageControl1, QStringLiteral("Verzeichnisse"));
  TZCLEdit* edit = page->PPE;
  ASSERT_TRUE(WaitFor([&] { return edit->isVisible(); })) << Screenshot("controledits_folders");
  const QString before = edit->Text();
  ASSERT_GT(before.size(), 8) << before.toStdString();

  // The last five characters selected with the keys, the rest of the path left as it is.
  Click(edit);
  ASSERT_TRUE(WaitFor([&] { return edit->hasFocus(); }));
  Keys({QStringLiteral("End"), QStringLiteral("shift+Left"), QStringLiteral("shift+Left"), QStringLiteral("shift+Left"),
        QStringLiteral("shift+Left"), QStringLiteral("shift+Left")});
  ASSERT_TRUE(WaitFor([&] { return edit->SelLength() == 5; })) << edit->SelLength();
  const QString kept = before.left(before.size() - 5);

  // The edit's menu from the context-menu key, the pointer put aside left of the edit: a menu that
  // opened under the resting pointer (as the right button's would) takes the pointer from the main
  // window, and the window manager, whose focus follows the pointer, may take the focus from the
  // programme and close the menu before its entry is clicked.
  MoveTo(edit->mapToGlobal(QPoint(-8, edit->height() / 2)));
  OnMenu(QStringLiteral("Löschen"));
  Key(QStringLiteral("Menu"));
  ASSERT_TRUE(WaitForDialogsHandled()) << Screenshot("controledits_menu");
  EXPECT_TRUE(WaitFor([&] { return edit->Text() == kept; }))
      << "the edit shows \"" << edit->Text().toStdString() << "\" " << Screenshot("controledits_deleted");
  EXPECT_TRUE(edit->hasFocus());

  Click(page->ToolButton4);  // "Übernehmen"
  ASSERT_TRUE(WaitFor([&] { return CurrentPage() != "FrOptionen"; })) << Screenshot("controledits_nottaken");
  EndProgram();
  EXPECT_EQ(StoredOption("ProjectPath"), kept.toStdString());
}

TEST_F(ControlEdits, ATurnOfTheWheelThrownAwayIsNotSavedWhenThePageIsTakenLater) {
  StartProgram();
  TFrOptionen* page = OpenOptions();
  ASSERT_TRUE(page);
  TZCLSpinEdit* files = page->ADM;  // "Anzahl der Dateien"
  ASSERT_TRUE(WaitFor([&] { return files->isVisible(); })) << Screenshot("controledits_general");
  const int stored = files->Value();
  ASSERT_FALSE(files->hasFocus());

  // The wheel over the field, which is not clicked: the number steps.
  const bool up = stored < files->MaxValue();
  const int turned = up ? stored + 1 : stored - 1;
  ASSERT_NO_FATAL_FAILURE(WheelOver(files, up));
  ASSERT_TRUE(WaitFor([&] { return files->Text() == QString::number(turned); }))
      << files->Text().toStdString() << " " << Screenshot("controledits_wheel");
  EXPECT_FALSE(files->hasFocus());

  // Thrown away: "Abbrechen", and "Nein" to taking the changes over.
  Answer(QStringLiteral("Die Optionen wurden geändert"), QStringLiteral("Nein"));
  Click(page->ToolButton5);
  ASSERT_TRUE(WaitForDialogsHandled()) << Screenshot("controledits_cancel");
  ASSERT_TRUE(WaitFor([&] { return CurrentPage() != "FrOptionen"; })) << Screenshot("controledits_notleft");

  // Opened again, the page shows the stored number, and taking it keeps that number.
  ASSERT_EQ(OpenOptions(), page);
  EXPECT_TRUE(WaitFor([&] { return files->Text() == QString::number(stored); }, 3000))
      << "shown again: " << files->Text().toStdString() << " " << Screenshot("controledits_again");
  Click(page->ToolButton4);  // "Übernehmen"
  ASSERT_TRUE(WaitFor([&] { return CurrentPage() != "FrOptionen"; })) << Screenshot("controledits_nottaken");
  EndProgram();
  EXPECT_EQ(StoredOption("MaxItems"), std::to_string(stored));
}

}  // namespace
}  // namespace zyn::test
