// The display designer as an installer uses it: a display added on its list page, a screen added,
// a text typed on it and the screen deleted while the text is still being typed; the keys typed
// afterwards reach no text, and the display compiles. Nothing freed is touched (the journeys run
// under the address sanitizer).

#include "display/ui/Anzeige.h"
#include "display/ui/DisplayMain.h"
#include "widgets/common/GPanel.h"
#include "display/ui/EditText.h"
#include "display/ui/FrameDispBearb.h"
#include "display/ui/DesignerDialogs.h"
#include "display/ui/GrafikDialoge.h"
#include "display/ui/Grafikeditor.h"
#include "display/ui/VarEigenschaften.h"
#include "tests/journeys/DesignerJourney.h"
#include "tests/support/Files.h"
#include "tests/support/TestHome.h"
#include "tools/zynsim/core/SimPort.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <filesystem>

namespace zyn::test {
namespace {

// The panel's memory image as the simulated panel holds it, read by the image's own layout: from
// address 0x8000 a header (FF FF, the address of section 1), then the records; texts are "07 col
// row characters 00", a graphic "09 col y bytes-per-row rows address", an output command "0F 00
// address 00". Searched as byte strings: nothing of the programme's compiler or model reads it.
struct TPanelImage {
  std::vector<uint8_t> Bytes;  // panel addresses 0x8000 to 0xFEFF
  explicit TPanelImage(const std::vector<uint8_t>& memory)
      : Bytes(memory.begin() + 0x8000, memory.begin() + 0xFF00) {}
  bool HasHeader() const { return Bytes[0] == 0xFF && Bytes[1] == 0xFF && Bytes[2] == 0x80 && Bytes[3] == 76; }
  // Whether a record starts with the code and goes on with the bytes (-1: any byte).
  bool HasRecord(uint8_t code, const std::vector<int>& rest) const {
    for (size_t i = 0; i + 1 + rest.size() <= Bytes.size(); ++i) {
      if (Bytes[i] != code) continue;
      bool same = true;
      for (size_t k = 0; k < rest.size() && same; ++k) same = rest[k] < 0 || Bytes[i + 1 + k] == rest[k];
      if (same) return true;
    }
    return false;
  }
  // A text record at any cell.
  bool HasText(const std::string& text) const {
    std::vector<int> rest{-1, -1};
    rest.insert(rest.end(), text.begin(), text.end());
    rest.push_back(0);
    return HasRecord(0x07, rest);
  }
  bool HasBytes(const std::string& text) const {
    return std::search(Bytes.begin(), Bytes.end(), text.begin(), text.end()) != Bytes.end();
  }
};

class DisplayDesigner : public TDesignerJourney {
 protected:
  void AddDisplayAndOpenDesigner() {
    ASSERT_NO_FATAL_FAILURE(OpenDesignerOnANewDisplay());
    TDisplay* d = Designer();
    ASSERT_TRUE(WaitFor([&] { return TopScreens() == 1; }));
    // The screen tree lists the texts of every screen too.
    Click(d->BTextsWithoutScreens);
    ASSERT_TRUE(WaitFor([&] { return d->BTextsWithoutScreens->isChecked(); }));
  }
  // The screen tree: the display's node, its screens below it, below a screen its texts, below a
  // text its menu screens. Nodes are made anew when the tree changes: looked up each time.
  QTreeWidgetItem* DisplayNode() { return Designer()->TVScreens->topLevelItem(0); }
  int TopScreens() {
    QTreeWidgetItem* root = DisplayNode();
    return root ? root->childCount() : 0;
  }
  QTreeWidgetItem* ScreenNode(int i) {
    QTreeWidgetItem* root = DisplayNode();
    return root && i < root->childCount() ? root->child(i) : nullptr;
  }
  // The texts listed below the screen node.
  static QStringList TextsBelow(const QTreeWidgetItem* screen) {
    QStringList texts;
    for (int i = 0; screen && i < screen->childCount(); ++i) texts << screen->child(i)->text(0);
    return texts;
  }
  QStringList TextsOn(int screen) { return TextsBelow(ScreenNode(screen)); }
  // Every screen of the tree, the menu screens below texts included.
  int AllScreens() {
    const std::function<int(const QTreeWidgetItem*)> below = [&](const QTreeWidgetItem* screen) {
      int n = 1;
      for (int t = 0; t < screen->childCount(); ++t)
        for (int m = 0; m < screen->child(t)->childCount(); ++m) n += below(screen->child(t)->child(m));
      return n;
    };
    int n = 0;
    for (int i = 0; i < TopScreens(); ++i) n += below(ScreenNode(i));
    return n;
  }
  static QString TitleOf(const QString& screen) { return QStringLiteral("Bildschirm: ") + screen; }
  QString Title() { return Designer()->LTitle->Caption(); }
  QTreeWidgetItem* Node(QTreeWidget* tree, const QString& caption) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->text(0) == caption) return *it;
    return nullptr;
  }
  // The tool button of a window's tool bar that shows the action with the text.
  static QToolButton* ToolButtonOf(QWidget* window, const QString& text) {
    for (QToolButton* b : window->findChildren<QToolButton*>())
      if (b->defaultAction() && b->defaultAction()->text() == text) return b;
    return nullptr;
  }
  void ClickNode(QTreeWidget* tree, QTreeWidgetItem* item, bool twice = false) {
    const QPoint at = tree->viewport()->mapToGlobal(tree->visualItemRect(item).center());
    if (twice)
      DoubleClick(at);
    else
      Click(at);
  }
};

TEST_F(DisplayDesigner, DeletingAScreenWhileATextIsTypedOnIt) {
  StartProgram();
  const std::string file = NewProject(QStringLiteral("Display-1"), QStringLiteral("Haus"));
  ASSERT_NO_FATAL_FAILURE(AddDisplayAndOpenDesigner());
  TDisplay* d = Designer();
  TView& view = *d->View;
  const QString startName = ScreenNode(0)->text(0);
  ASSERT_EQ(Title(), TitleOf(startName));

  // A second screen, shown by a double click on its node.
  ClickNode(d->TVScreens, DisplayNode());
  ASSERT_TRUE(WaitFor([&] { return d->BAddScreen->isEnabled(); }));
  Click(d->BAddScreen);
  ASSERT_TRUE(WaitFor([&] { return TopScreens() == 2; }));
  const QString secondName = ScreenNode(1)->text(0);
  ClickNode(d->TVScreens, ScreenNode(1), true);
  ASSERT_TRUE(WaitFor([&] { return Title() == TitleOf(secondName); })) << Title().toStdString();

  // A text typed on it, and the screen deleted while the text is still being typed.
  Drag(d->BText, d->BText->rect().center(), &view, view.mapFromGlobal(At(1, 1)));
  ASSERT_TRUE(WaitFor([&] { return view.TextEntryRunning(); })) << "no text entry";
  Type(QStringLiteral("Weg"));
  ASSERT_TRUE(WaitFor([&] { return view.EntryText() && view.EntryText()->Text == "Weg"; }));
  // The view shows the text being typed: the blank start screen below says the view changed.
  EXPECT_TRUE(WaitFor([&] { return Ink(0, 0, 239, 127) > 0; })) << "the typed text is not in the view";
  // Ctrl+S while a text is typed is the text's: the special-character dialog, its first
  // character appended; the project is not saved.
  const auto savedAt = std::filesystem::last_write_time(file);
  OnDialog(QStringLiteral("Sonderzeichen einfügen"), [&](QWidget* dialog) {
    auto* chars = dynamic_cast<TSZeichen*>(dialog);
    ASSERT_TRUE(chars);
    Click(chars->Buttons[0]);
    ASSERT_TRUE(WaitFor([&] { return chars->Buttons[0]->isChecked(); }));
    ClickButton(dialog, QStringLiteral("OK"));
  });
  Keys({QStringLiteral("ctrl+s")});
  ASSERT_TRUE(WaitForDialogsHandled()) << "Ctrl+S in the text opened no special-character dialog";
  ASSERT_TRUE(WaitFor([&] { return view.EntryText() && view.EntryText()->Text.size() == 4; }));
  EXPECT_EQ(view.EntryText()->Text.substr(0, 3), "Weg");
  EXPECT_EQ(std::filesystem::last_write_time(file), savedAt) << "Ctrl+S in the text saved the project";
  ClickNode(d->TVScreens, ScreenNode(1));
  ASSERT_TRUE(WaitFor([&] { return d->BDeleteScreen->isEnabled(); }));
  Answer(QStringLiteral("wirklich löschen"), QStringLiteral("OK"));
  Click(d->BDeleteScreen);
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_TRUE(WaitFor([&] { return TopScreens() == 1; }));
  EXPECT_FALSE(view.TextEntryRunning());
  EXPECT_EQ(Title(), TitleOf(startName));
  // No text takes the keys any more: a text still typed would take them, and Return would place it.
  Type(QStringLiteral("xy"));
  Keys({QStringLiteral("Return")});
  ASSERT_TRUE(WaitForKeyHandled(Qt::Key_Return)) << "the keys never reached the programme";
  EXPECT_EQ(TopScreens(), 1);
  EXPECT_EQ(TextsOn(0), QStringList{}) << "a text was made on the start screen";
  EXPECT_EQ(Ink(0, 0, 239, 127), 0) << "the start screen shows something";

  // "Projekt erstellen" of a project without links: the build ends on the program build page,
  // not on the tool compiler's page at its start.
  ToolbarCommand("Erstellen");
  EXPECT_TRUE(WaitFor([&] { return ItemEnabled("Erstellen") && CurrentPage() == "FrCompVerb"; }, 30000))
      << "the build page stayed at " << CurrentPage();
  EndProgram(QStringLiteral("Nein"));
}

TEST_F(DisplayDesigner, AWholeDesignSession) {
  // The bus behind a pseudo-terminal: the simulator answers as control module and display panel.
  sim::TSTMSimulator bus;
  sim::TSimPort port(bus);
  const std::string device = port.OpenPty();
  port.Start();
  // A new project with an input and an output module (its outputs switch: the designer offers
  // their commands for keys).
  StartProgram();
  const std::string file = NewProject(QStringLiteral("Display-2"), QStringLiteral("Haus"));
  // Room for the designer's trees, tools and view: the window drawn large.
  ASSERT_NO_FATAL_FAILURE(ResizeWindow(QSize(1240, 940)));
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  ASSERT_NO_FATAL_FAILURE(AddInputAndOutputModule());
  ASSERT_NO_FATAL_FAILURE(AddDisplayAndOpenDesigner());
  TDisplay* d = Designer();
  TView& view = *d->View;
  const QString startName = ScreenNode(0)->text(0);
  ASSERT_EQ(Title(), TitleOf(startName));

  // --- a second screen ---
  ClickNode(d->TVScreens, DisplayNode());
  ASSERT_TRUE(WaitFor([&] { return d->BAddScreen->isEnabled(); }));
  Click(d->BAddScreen);
  ASSERT_TRUE(WaitFor([&] { return TopScreens() == 2; }));
  ASSERT_EQ(Title(), TitleOf(startName));

  // --- two texts: the text tool dragged into the view, the text typed, Return ---
  const auto typeText = [&](int x, int y, const QString& text) {
    Drag(d->BText, d->BText->rect().center(), &view, view.mapFromGlobal(At(x, y)));
    ASSERT_TRUE(WaitFor([&] { return view.TextEntryRunning(); })) << "no text entry at " << x << "," << y;
    Type(text);
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(WaitFor([&] { return !view.TextEntryRunning(); }));
  };
  ASSERT_NO_FATAL_FAILURE(typeText(1, 1, QStringLiteral("Licht Kueche")));
  ASSERT_NO_FATAL_FAILURE(typeText(1, 25, QStringLiteral("Heizung")));
  ASSERT_TRUE(WaitFor([&] { return TextsOn(0) == QStringList({QStringLiteral("Licht Kueche"), QStringLiteral("Heizung")}); }))
      << TextsOn(0).join('|').toStdString();
  EXPECT_GT(Ink(1, 1, 72, 8), 0) << "the first text is not shown";

  // --- a state variable, bound to an output by dragging the output onto it ---
  ASSERT_EQ(Ink(0, 45, 100, 60), 0);
  Drag(d->BVariable, d->BVariable->rect().center(), &view, view.mapFromGlobal(At(1, 49)));
  ASSERT_TRUE(WaitFor([&] { return Ink(0, 45, 100, 60) > 0; })) << "no variable was placed";
  ClickTab(d->FoldTabs, QStringLiteral("Ausgänge"));
  QTreeWidgetItem* output = nullptr;
  for (QTreeWidgetItemIterator it(d->TVOutputs); *it && !output; ++it)
    if ((*it)->childCount() == 0) output = *it;
  ASSERT_TRUE(output) << "no output in the designer's tree";
  d->TVOutputs->scrollToItem(output);
  const QString outputName = output->text(0);
  Drag(CenterOf(d->TVOutputs, output), At(3, 51));

  // --- a key that switches the output: a command dragged onto a free key, its label typed ---
  OnDialog(QStringLiteral("Variableneigenschaften"), [&](QWidget* dialog) {
    auto* options = dynamic_cast<TVarOptionen*>(dialog);
    ASSERT_TRUE(options);
    // The link page names the output dropped on the variable.
    QLineEdit* bound = options->EBeschreibung;
    EXPECT_TRUE(WaitFor([&] { return !bound->text().isEmpty(); })) << "the variable is not bound";
    EXPECT_TRUE(!bound->text().isEmpty() && (outputName.contains(bound->text()) || bound->text().contains(outputName)))
        << bound->text().toStdString() << " / " << outputName.toStdString();
    ClickTab(options->Tabs, QStringLiteral("Funktionen"));
    ASSERT_TRUE(WaitFor([&] { return options->LCommands->count() > 0 && options->LFree->count() > 0; }));
    OnDialog(QStringLiteral("Buttonbeschriftung eingeben"), [&](QWidget* label) {
      Keys({QStringLiteral("ctrl+a")});
      Type(QStringLiteral("Licht"));
      ClickButton(label, QStringLiteral("OK"));
    });
    QListWidget* commands = options->LCommands;
    QListWidget* keys = options->LFree;
    Drag(commands->viewport(), commands->visualItemRect(commands->item(0)).center(), keys->viewport(),
         keys->visualItemRect(keys->item(0)).center());
    ASSERT_TRUE(WaitForDialogsHandled());
    ASSERT_TRUE(WaitFor([&] { return options->LDefined->count() == 1; })) << "no key took the command";
    ClickButton(dialog, QStringLiteral("OK"));
  });
  DoubleClick(At(3, 51));
  ASSERT_TRUE(WaitForDialogsHandled());

  // --- a picture drawn in the graphic editor: a new 18 x 10 picture, a frame, saved ---
  Click(d->BEditor);
  TGraphicEditor* editor = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (editor = d->findChild<TGraphicEditor*>()) && editor->isVisible(); }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
  EXPECT_TRUE(editor->Document.isNull());  // no picture before "Datei Neu"
  OnDialog(QStringLiteral("Neue Grafik erstellen"), [&](QWidget* dialog) {
    auto* size = dynamic_cast<TDateiNeu*>(dialog);
    ASSERT_TRUE(size);
    Click(size->EWidth);
    Type(QStringLiteral("18"));
    Click(size->EHeight);
    Type(QStringLiteral("10"));
    ClickButton(dialog, QStringLiteral("OK"));
  });
  Click(ToolButtonOf(editor, QStringLiteral("Datei Neu")));
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_TRUE(WaitFor([&] { return editor->Document.size() == QSize(18, 10); }));
  Click(editor->ToolButtons[gtRechteck]);
  const int zoom = editor->Zoom;
  const auto pixel = [&](int x, int y) {
    return editor->View->mapToGlobal(QPoint(x * zoom + zoom / 2, y * zoom + zoom / 2));
  };
  Stroke(pixel(0, 0), pixel(17, 9));
  // The rectangle stands once the release is taken (the press alone already marks the picture modified).
  EXPECT_TRUE(WaitFor([&] {
    return editor->Modified && qGray(editor->Document.pixel(0, 0)) == 0 && qGray(editor->Document.pixel(17, 9)) == 0;
  })) << Screenshot("designer_rectangle");
  EXPECT_EQ(qGray(editor->Document.pixel(0, 0)), 0);
  EXPECT_EQ(qGray(editor->Document.pixel(17, 9)), 0);
  EXPECT_NE(qGray(editor->Document.pixel(8, 5)), 0);
  // Saved into a folder whose name holds an umlaut.
  std::filesystem::create_directories(std::filesystem::path(TestHome() + "M\xc3\xbcller Haus"));
  const std::string picture = TestHome() + "M\xc3\xbcller Haus/rahmen.bmp";
  OnDialog(QStringLiteral("Bild sichern unter"), [&](QWidget* dialog) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    Click(name);
    Keys({QStringLiteral("ctrl+a")});
    Type(QString::fromStdString(picture));
    Key(QStringLiteral("Return"));
  });
  Click(editor->View, QPoint(editor->View->width() - 2, editor->View->height() - 2));  // the editor takes the keys
  Keys({QStringLiteral("ctrl+s")});
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_TRUE(WaitFor([&] { return !editor->Modified && std::filesystem::exists(picture); }))
      << "the picture was not saved";
  ASSERT_NO_FATAL_FAILURE(MenuBarCommand(editor->menuBar(), QStringLiteral("Datei"), QStringLiteral("Exit")));
  ASSERT_TRUE(WaitFor([&] { return !editor->isVisible(); }));

  // --- the picture placed: "Grafik", the file typed into the chooser's path field, dropped ---
  OnDialog(QStringLiteral("Grafik zum Einfügen"), [&](QWidget* dialog) {
    auto* chooser = dynamic_cast<TLadenDialog*>(dialog);
    ASSERT_TRUE(chooser);
    Click(chooser->EPath);
    Keys({QStringLiteral("ctrl+a")});
    Type(QString::fromStdString(picture));
    Key(QStringLiteral("Return"));
  });
  ASSERT_EQ(Ink(170, 20, 239, 70), 0);
  // The pointer carries the picture at the view's scale until it is dropped.
  QSize carried;
  When(
      DragStarts(),
      [&] {
        const QList<QDrag*> drags = d->findChildren<QDrag*>();
        if (!drags.isEmpty()) carried = drags.last()->pixmap().size();
        Click(At(200, 40));
      },
      "the picture dropped into the view");
  Click(d->BGrafik);
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_TRUE(WaitForSteps());
  // Its frame of 18 x 10 pixels: 2 x 18 + 2 x 8 dark pixels.
  ASSERT_TRUE(WaitFor([&] { return Ink(170, 20, 239, 70) == 52; })) << "the picture was not placed: " << Ink(170, 20, 239, 70);
  EXPECT_EQ(carried, QSize(18, 10) * view.Scale()) << "the picture did not ride on the pointer";

  // --- a line: the line tool, two clicks ---
  Click(d->BLine);
  ASSERT_TRUE(WaitFor([&] { return d->BLine->isChecked(); }));
  Click(At(100, 90));
  Click(At(230, 90));
  ASSERT_TRUE(WaitFor([&] { return Ink(100, 90, 230, 90) >= 130; })) << "no line was drawn: " << Ink(100, 90, 230, 90);

  // --- a menu screen under the first text: its dialog, "Bildschirm hinzufügen", OK ---
  OnDialog(QStringLiteral("Textobjekteigenschaften"), [&](QWidget* dialog) {
    auto* edit = dynamic_cast<TTextedit*>(dialog);
    ASSERT_TRUE(edit);
    Click(edit->CBAddScreen);
    ASSERT_TRUE(WaitFor([&] { return edit->CBAddScreen->isChecked(); })) << "the check box did not take the click";
    ClickButton(dialog, QStringLiteral("OK"));
  });
  DoubleClick(At(3, 3));
  ASSERT_TRUE(WaitForDialogsHandled());
  // The menu screen below the text in the screen tree.
  const auto menuScreens = [&] {
    QTreeWidgetItem* screen = ScreenNode(0);
    return screen && screen->childCount() > 0 ? TextsBelow(screen->child(0)) : QStringList{};
  };
  ASSERT_TRUE(WaitFor([&] { return menuScreens().size() == 1; }));
  EXPECT_EQ(menuScreens(), QStringList{QStringLiteral("LichtKueche1")});
  EXPECT_EQ(AllScreens(), 3);

  // --- the emulator walked: down to the text, its F3 into the menu, F1 back ---
  Click(d->BCursor);
  ASSERT_TRUE(WaitFor([&] { return d->EmulatorShown() && d->BDown->isVisible(); }));
  // The selected text is shown inverted: its cells mostly dark.
  const auto lightSelected = [&] { return Ink(1, 1, 72, 8) > 72 * 8 / 2; };
  for (int i = 0; i < 4 && !lightSelected(); ++i) {
    const QImage before = view.Picture();
    Click(d->BDown);
    WaitFor([&] { return view.Picture() != before; }, 2000);
  }
  ASSERT_TRUE(lightSelected()) << "the emulator did not reach the text";
  Click(d->BF[2]);
  ASSERT_TRUE(WaitFor([&] { return Title() == TitleOf(QStringLiteral("LichtKueche1")); }))
      << "F3 did not lead into the menu: " << Title().toStdString();
  Click(d->BF[0]);
  ASSERT_TRUE(WaitFor([&] { return Title() == TitleOf(startName); })) << "F1 did not lead back";
  Click(d->BCursor);
  ASSERT_TRUE(WaitFor([&] { return !d->EmulatorShown(); }));

  // --- the menu text emptied: "Nein" keeps text and screen, "Ja" deletes both ---
  const QString question =
      QStringLiteral("Der Text hat ein Untermenü. Sollen der Text und sein Bildschirm gelöscht werden?");
  const auto emptyText = [&](const QString& answer) {
    OnDialog(QStringLiteral("Textobjekteigenschaften"), [&, answer](QWidget* dialog) {
      auto* edit = dynamic_cast<TTextedit*>(dialog);
      ASSERT_TRUE(edit);
      Click(edit->EText);
      Keys({QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")});
      ASSERT_TRUE(WaitFor([&] { return edit->EText->text().isEmpty(); }));
      Answer(question, answer);
      ClickButton(dialog, QStringLiteral("OK"));
      ASSERT_TRUE(WaitForDialogsHandled());
      if (answer == QStringLiteral("Nein")) {
        // The dialog stays with its text emptied; Abbrechen leaves everything as it was.
        ASSERT_TRUE(WaitFor([&] { return QApplication::activeModalWidget() == dialog; }));
        ClickButton(dialog, QStringLiteral("Abbrechen"));
      }
    });
    DoubleClick(At(3, 3));
    ASSERT_TRUE(WaitForDialogsHandled());
  };
  ASSERT_NO_FATAL_FAILURE(emptyText(QStringLiteral("Nein")));
  EXPECT_EQ(TextsOn(0), QStringList({QStringLiteral("Licht Kueche"), QStringLiteral("Heizung")}));
  EXPECT_EQ(menuScreens(), QStringList{QStringLiteral("LichtKueche1")});
  EXPECT_EQ(AllScreens(), 3);
  ASSERT_NO_FATAL_FAILURE(emptyText(QStringLiteral("Ja")));
  ASSERT_TRUE(WaitFor([&] { return TextsOn(0) == QStringList{QStringLiteral("Heizung")}; }))
      << TextsOn(0).join('|').toStdString();
  EXPECT_EQ(AllScreens(), 2);
  EXPECT_EQ(TopScreens(), 2);

  // --- compiled: "Projekt erstellen" ---
  ToolbarCommand("Erstellen");
  ASSERT_TRUE(WaitFor([&] { return ItemEnabled("Erstellen") && CurrentPage() == "FrCompVerb"; }, 30000))
      << "the build did not end";

  // --- the interface set to the simulator's terminal on the options page ---
  // The device as the options file stores a text: letters, digits, " ", "," and "-" as they are,
  // every other character as "&#xHH;".
  std::string storedDevice;
  for (const char ch : device) {
    if (std::isalnum(static_cast<unsigned char>(ch)) || ch == ' ' || ch == ',' || ch == '-') {
      storedDevice += ch;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "&#x%02X;", static_cast<unsigned char>(ch));
      storedDevice += escaped;
    }
  }
  const auto setInterface = [&] {
    MenuCommand({"Einstellungen1", "Allgemein1"});
    ASSERT_TRUE(WaitForPage("FrOptionen"));
    auto* options = Find<QWidget>(QStringLiteral("FrOptionen"));
    ASSERT_TRUE(options);
    ClickTab(options->findChild<QTabWidget*>(), QStringLiteral("Übertragung"));
    auto* deviceBox = options->findChild<QComboBox*>(QStringLiteral("CBDevice"));
    ASSERT_TRUE(deviceBox);
    Click(deviceBox->lineEdit());
    Keys({QStringLiteral("ctrl+a")});
    Type(QString::fromStdString(device));
    ASSERT_TRUE(WaitFor([&] { return deviceBox->currentText() == QString::fromStdString(device); }));
    auto* take = options->findChild<QToolButton*>(QStringLiteral("ToolButton4"));  // "Übernehmen"
    Click(take);
    ASSERT_TRUE(WaitFor([&] { return ReadWholeFile(OptionsFile()).find(storedDevice) != std::string::npos; }))
        << "the interface was not taken into the options file";
  };
  ASSERT_NO_FATAL_FAILURE(setInterface());

  // --- the display transferred to the panel behind the simulator (the one panel it has) ---
  const auto panel = [&] {
    auto lock = bus.Lock();
    return bus.Display(0);
  };
  AlwaysAnswer(QStringLiteral("gespeichert werden"), QStringLiteral("Ja"));  // the transfer saves first
  const auto transferDisplay = [&] {
    MenuCommand({"Datei1", "Transfer"});
    ASSERT_TRUE(WaitForPage("FrTransfer"));
    auto* transfer = Find<QWidget>(QStringLiteral("FrTransfer"));
    auto* tabs = transfer->findChild<QTabBar*>(QStringLiteral("TC"));
    ASSERT_TRUE(tabs);
    int tab = -1;
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i).contains(QStringLiteral("Display"))) tab = i;
    ASSERT_GE(tab, 0) << "no tab for the display";
    Click(tabs, tabs->tabRect(tab).center());
    ASSERT_TRUE(WaitFor([&] { return tabs->currentIndex() == tab; }));
    Click(transfer->findChild<QPushButton*>(QStringLiteral("BtnGo")));
    ASSERT_TRUE(WaitFor([&] { return panel().Finished; }, 60000)) << "the display was not transferred";
    ASSERT_TRUE(WaitForPage("FrTransfer"));
  };
  const auto beforeTransfer = std::filesystem::last_write_time(file);
  ASSERT_NO_FATAL_FAILURE(transferDisplay());
  const std::vector<uint8_t> sent = panel().Memory;
  {
    // What the panel holds, read by the image's layout.
    const TPanelImage image(sent);
    EXPECT_TRUE(image.HasHeader());
    EXPECT_TRUE(image.HasText("Heizung"));
    EXPECT_TRUE(image.HasText("Licht")) << "the key's label is not in the panel";
    EXPECT_FALSE(image.HasBytes("Licht Kueche")) << "the deleted text is still in the panel";
    EXPECT_FALSE(image.HasBytes("Weg"));
    EXPECT_TRUE(image.HasRecord(0x09, {-1, -1, 3, 10})) << "no graphic of 3 bytes by 10 rows";
    EXPECT_TRUE(image.HasRecord(0x0F, {0, -1, -1, 0})) << "no output command for the key";
    EXPECT_TRUE(image.HasRecord(0x11, {100, 90, 131}) || image.HasRecord(0x11, {100, 90, 130}))
        << "no horizontal line from (100, 90)";
  }

  // --- saved, closed, opened again: built and sent anew, the panel gets the same bytes ---
  // (the transfer saved it first; "Speichern" again)
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::last_write_time(file) != beforeTransfer; })) << "not saved";
  EndProgram();
  {
    auto lock = bus.Lock();
    sim::TSimDisplay& p = bus.Display(0);
    std::fill(p.Memory.begin(), p.Memory.end(), 0xFF);
    p.Finished = false;
  }
  StartProgram(file);
  ASSERT_NO_FATAL_FAILURE(ResizeWindow(QSize(1240, 940)));
  ToolbarCommand("Erstellen");
  ASSERT_TRUE(WaitFor([&] { return ItemEnabled("Erstellen") && CurrentPage() == "FrCompVerb"; }, 30000))
      << "the build did not end";
  ASSERT_NO_FATAL_FAILURE(setInterface());
  ASSERT_NO_FATAL_FAILURE(transferDisplay());
  EXPECT_TRUE(panel().Memory == sent) << "the design opened again sends another program";

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
