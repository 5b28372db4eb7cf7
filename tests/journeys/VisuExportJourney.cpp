// The visualisation's run time exported as an installer exports it, into a folder chosen in the
// dialog of "Laufzeitumgebung erzeugen": the channel list is XML that xmllint reads with a
// channel's umlaut; exported again into the same folder after a page was deleted, the deleted
// page's file is gone, a file of the user's own beside it stays, and the export says what it
// removed and which navigation button leads nowhere now. The folder dialog exports only into a
// folder the user chose: not unasked into the folder it opened on, and into a folder made with its
// new-folder button.

#include "tests/journeys/IndependentReaders.h"
#include "tests/journeys/Journey.h"
#include "tests/support/Files.h"
#include "tests/support/TestHome.h"
#include "visu/ui/FrameVisuEntwurf.h"
#include "visu/ui/VisuButtons.h"
#include "visu/ui/VisuControls.h"
#include "visu/ui/VisuPageFrame.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <string>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

class VisuExport : public TJourney {
 protected:
  // The row's centre in the list, on the screen.
  static QPoint RowCenter(QListWidget* list, int row) {
    list->scrollToItem(list->item(row));
    return list->viewport()->mapToGlobal(list->visualItemRect(list->item(row)).center());
  }
};

TEST_F(VisuExport, AFolderUsedBeforeKeepsNoDeletedPageAndTheExportSaysWhatLeadsNowhere) {
  StartProgram();
  NewProject(QStringLiteral("Export-1"), QStringLiteral("Haus"));
  // Room for the designer's lists, every tab of them in sight.
  ASSERT_NO_FATAL_FAILURE(ResizeWindow(QSize(1240, 940)));
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  ASSERT_GE(AddModuleWithNames(QStringLiteral("Ausgangsmodule"), QStringLiteral("Ausgänge"), {QStringLiteral("Küche")}),
            0);
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrModulBearb"));

  // A page with an LED bound to "Küche" by dragging the output onto it.
  TFrVisuEntwurf* designer = OpenVisuDesigner();
  ASSERT_TRUE(designer);
  TVisuDesignFrame* first = PlaceRoundLedOnANewPage(designer);
  ASSERT_TRUE(first) << "no LED placed";
  auto* led = dynamic_cast<TVisuRoundLED*>(first->Controls()[0]->Self());
  ASSERT_TRUE(led);
  QTreeWidget* outputs = designer->TVOutputs;
  ASSERT_NO_FATAL_FAILURE(ClickTabOf(designer->LeftTabs, outputs));
  ASSERT_NO_FATAL_FAILURE(ExpandTree(outputs));
  QTreeWidgetItem* kitchen = NodeWith(outputs, QStringLiteral("Küche"));
  ASSERT_TRUE(kitchen);
  outputs->scrollToItem(kitchen);
  const QPoint node = outputs->viewport()->mapToGlobal(outputs->visualItemRect(kitchen).center());
  Click(node);
  ASSERT_TRUE(WaitFor([&] { return outputs->currentItem() == kitchen; }));
  Drag(node, led->mapToGlobal(led->rect().center()));
  ASSERT_TRUE(WaitFor([&] { return led->VisuData.Steuermodul == 0; })) << "the drop bound nothing";

  // A second page, and on the first a navigation button that leads to it: the second page
  // dragged from the navigation list onto the button.
  QListWidget* pages = designer->PageList;
  Click(designer->BtnNewPage);
  ASSERT_TRUE(WaitFor([&] { return pages->count() == 2 && designer->CurrentPage() != first; }));
  TVisuDesignFrame* second = designer->CurrentPage();
  const std::string secondFile = second->Name() + ".vpg";
  ASSERT_NO_FATAL_FAILURE(ClickTabOf(designer->LeftTabs, pages));
  Click(RowCenter(pages, 0));
  ASSERT_TRUE(WaitFor([&] { return designer->CurrentPage() == first; }));
  TNavigationButton* toSecond = PlaceNavigationButton(designer, first, QPoint(20, 150), QStringLiteral("Keller"));
  ASSERT_TRUE(toSecond) << "no navigation button placed";
  QListWidget* targets = designer->NavList;
  ASSERT_NO_FATAL_FAILURE(ClickTabOf(designer->LeftTabs, targets));
  Click(RowCenter(targets, 1));
  ASSERT_TRUE(WaitFor([&] { return targets->currentRow() == 1; }));
  Drag(RowCenter(targets, 1), toSecond->mapToGlobal(toSecond->rect().center()));
  ASSERT_TRUE(WaitFor([&] { return toSecond->Ziel == secondFile; })) << "the button leads to " << toSecond->Ziel;

  // Exported into a folder of the home.
  const fs::path folder = fs::path(TestHome()) / "Laufzeit";
  fs::create_directories(folder);
  Answer(QStringLiteral("keine Startseite festgelegt"), QStringLiteral("Ja"));
  ASSERT_NO_FATAL_FAILURE(ExportVisuRunTime(folder.string()));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(folder / "VisuUserData.udf"); })) << "no run time exported";
  ASSERT_TRUE(fs::exists(folder / "Pages" / secondFile));
  // xmllint reads the channel list (it fails the journey if it cannot) and gives the name as
  // UTF-8.
  EXPECT_EQ(ToolOutput(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QStringLiteral("string(//KanalName)"),
                                                   QString::fromStdString((folder / "ZYNVisu.dol").string())})
                .trimmed(),
            QStringLiteral("Küche"));

  // A file of the installer's own among the pages; the second page deleted from its menu.
  { std::ofstream(folder / "Pages" / "Hilfe.vpg") << "eigene Seite"; }
  ASSERT_NO_FATAL_FAILURE(ClickTabOf(designer->LeftTabs, pages));
  OnMenu(QStringLiteral("Seite löschen"));
  Answer(QStringLiteral("Soll die Seite"), QStringLiteral("Ja"));
  RightClick(pages->viewport(), pages->visualItemRect(pages->item(1)).center());
  ASSERT_TRUE(WaitForDialogsHandled()) << "no page menu or no question";
  ASSERT_TRUE(WaitFor([&] { return pages->count() == 1; })) << "the page stayed";

  // Exported again into the same folder: the export says what it removed and what leads nowhere.
  QString report;
  Answer(QStringLiteral("keine Startseite festgelegt"), QStringLiteral("Ja"));
  OnDialog(QStringLiteral("entfernt"), [&](QWidget* dialog) {
    report = DialogText(dialog);
    ClickButton(dialog, QStringLiteral("OK"));
  });
  ASSERT_NO_FATAL_FAILURE(ExportVisuRunTime(folder.string()));
  EXPECT_TRUE(report.contains(QString::fromStdString(secondFile))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("Neue Seite"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("\"Keller\": ") + QString::fromStdString(secondFile)))
      << report.toStdString();
  EXPECT_FALSE(fs::exists(folder / "Pages" / secondFile)) << "the deleted page's file stayed";
  EXPECT_TRUE(fs::exists(folder / "Pages" / (first->Name() + ".vpg")));
  EXPECT_EQ(ReadWholeFile(folder / "Pages" / "Hilfe.vpg"), "eigene Seite");
  EXPECT_TRUE(Unexpected().empty());
}

// The folder dialog of "Laufzeitumgebung erzeugen" opens on the home. "Auswählen" with the folder
// field empty asks whether to take the folder the dialog stands in; "Nein" keeps the dialog, and a
// folder typed is taken. Opened again, the dialog proposes that folder; a folder made with the
// new-folder button and named as it is made ("Anlage", Return) is the one "Auswählen" exports
// into, with the question answered "Ja" where the folder field is empty.
TEST_F(VisuExport, TheFolderDialogExportsOnlyIntoAFolderChosen) {
  StartProgram();
  OpenFixtureProject("Importhaus.zpf");
  ASSERT_FALSE(HasFatalFailure());
  AlwaysAnswer(QStringLiteral("keine Startseite festgelegt"), QStringLiteral("Ja"));
  // Folders by their clean path (no trailing "/").
  const auto clean = [](const fs::path& folder) {
    return fs::path(QDir::cleanPath(QString::fromStdString(folder.string())).toStdString());
  };
  const fs::path home = clean(TestHome());
  const fs::path first = home / "Ablage";
  const fs::path made = home / "Anlage";
  fs::create_directories(first);
  // Enough folders that the list shows the one proposed at its top, and the new one made at its end
  // out of sight.
  for (int i = 100; i < 200; ++i) fs::create_directories(home / ("Ordner " + std::to_string(i)));
  const auto standsIn = [&](QFileDialog* files, const fs::path& folder) {
    return clean(files->directory().absolutePath().toStdString()) == folder;
  };
  OnDialog(QStringLiteral("Visuprojekt erzeugen"), [&](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    ASSERT_TRUE(files);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(field);
    ASSERT_TRUE(WaitFor([&] { return standsIn(files, home); })) << files->directory().absolutePath().toStdString();
    ASSERT_TRUE(field->text().isEmpty());
    // Nothing chosen: asked, "Nein", and the dialog stays.
    Answer(QStringLiteral("Es ist kein Ordner ausgewählt"), QStringLiteral("Nein"));
    ClickButton(dialog, QStringLiteral("Auswählen"));
    ASSERT_TRUE(WaitForDialogsHandled()) << "no question with the folder field empty";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(fs::exists(home / "ZYNVisu.ini")) << "exported into the home unasked";
    Click(field);
    Type(QStringLiteral("Ablage"));
    Key(QStringLiteral("Return"));
  });
  MenuCommand({"Datei1", "MnuCreateRT"});
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(WaitFor([&] { return fs::exists(first / "VisuUserData.udf"); }))
      << "nothing exported into the folder typed";

  OnDialog(QStringLiteral("Visuprojekt erzeugen"), [&](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    ASSERT_TRUE(files);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(field);
    ASSERT_TRUE(WaitFor([&] { return standsIn(files, home) && field->text() == QStringLiteral("Ablage"); }))
        << files->directory().absolutePath().toStdString() << " " << field->text().toStdString();
    // A new folder, named as it is made, once the dialog lists the folder's folders and is the
    // window the keys go to (as a user waits for the list before making one beside them).
    auto* create = dialog->findChild<QToolButton*>(QStringLiteral("newFolderButton"));
    ASSERT_TRUE(create);
    auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(WaitFor([&] {
      return list->model()->rowCount(list->rootIndex()) >= 101 && QApplication::activeWindow() == dialog;
    })) << list->model()->rowCount(list->rootIndex()) << " folders listed";
    const auto naming = [&] {
      QWidget* focus = QApplication::focusWidget();
      return focus && focus != field && qobject_cast<QLineEdit*>(focus) && dialog->isAncestorOf(focus);
    };
    // A folder made by the button: any but the ones made above.
    const auto madeAny = [&] {
      std::error_code ec;
      for (const auto& entry : fs::directory_iterator(home, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(ec) && name != "Ablage" && name.rfind("Ordner ", 0) != 0 && name[0] != '.') return true;
      }
      return false;
    };
    // A click the busy machine lost made no folder: the user clicks again (never once a folder came).
    bool named = false;
    for (int tries = 0; tries < 3 && !named; ++tries) {
      if (tries == 0 || !madeAny()) Click(create);
      named = WaitFor(naming, 10000);
    }
    ASSERT_TRUE(named) << "the new folder's name is not being edited";
    Type(QStringLiteral("Anlage"));
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(WaitForKeyHandled(Qt::Key_Return));
    ASSERT_TRUE(WaitFor([&] {
      return fs::is_directory(made) &&
             (standsIn(files, made) || (standsIn(files, home) && field->text() == QStringLiteral("Anlage")));
    })) << "the dialog stands in "
        << files->directory().absolutePath().toStdString() << ", the field holds " << field->text().toStdString();
    // In the new folder the field is empty: the question comes and is answered "Ja".
    if (field->text().isEmpty()) Answer(QStringLiteral("Es ist kein Ordner ausgewählt"), QStringLiteral("Ja"));
    ClickButton(dialog, QStringLiteral("Auswählen"));
    ASSERT_TRUE(WaitForDialogsHandled());
  });
  MenuCommand({"Datei1", "MnuCreateRT"});
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(WaitFor([&] { return fs::exists(made / "VisuUserData.udf"); })) << "nothing exported into the new folder";
  EXPECT_TRUE(fs::exists(made / "ZYNVisu.ini"));
  EXPECT_FALSE(fs::exists(home / "ZYNVisu.ini")) << "exported into the home";
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
