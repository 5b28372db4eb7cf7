// The designer as a user works in it: objects placed on the screen view, edited in their dialogs,
// compiled and checked with the compiler's own image walker, then tried in the emulator.

#include "DesignerFixture.h"

#include <QMouseEvent>
#include <QScrollArea>
#include "DisplayFixtures.h"
#include "ImageWalker.h"
#include "display/CompilerDisplay.h"
#include "display/DisplayProjekt.h"
#include "display/ui/Anzeige.h"
#include "display/ui/DesignerDialogs.h"
#include "display/ui/DisplayMain.h"
#include "widgets/common/GPanel.h"
#include "platform/Colors.h"
#include "platform/Types.h"
#include "widgets/common/FoldPanel.h"
#include "widgets/common/ZsSplitter.h"
#include "display/ui/EditText.h"
#include "display/ui/VarEigenschaften.h"
#include "model/base/XMLIniFile.h"
#include "model/base/ProgramPaths.h"
#include "model/BasisDaten.h"
#include "model/Kanal.h"
#include "model/Modul.h"
#include "model/Verbindung.h"
#include "platform/MessageDlg.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "tests/support/Files.h"

#include <QApplication>

#include <cmath>
#include <filesystem>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QDropEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace zyn::test {
namespace {

QTreeWidgetItem* ChannelNode(QTreeWidget* tree, const QString& caption) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->text(0) == caption) return *it;
  return nullptr;
}

// A 20 x 10 colour picture: a black frame on yellow.
std::string WritePicture(const TempFolder& folder, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(QColor(255, 255, 0));
  for (int x = 0; x < w; ++x) {
    image.setPixel(x, 0, 0xFF000000u);
    image.setPixel(x, h - 1, 0xFF000000u);
  }
  for (int y = 0; y < h; ++y) {
    image.setPixel(0, y, 0xFF000000u);
    image.setPixel(w - 1, y, 0xFF000000u);
  }
  const std::string file = folder.File("bild.bmp");
  image.save(QString::fromStdString(file));
  return file;
}

// The title bar and the emulator's panels are gradients from button face to white: the title and
// the keys' bottom panel from left to right, the side panel from top to bottom.
TEST_F(DesignerTest, TitleBarAndEmulatorPanelsAreGradients) {
  TDisplay& d = Designer();
  d.ToggleEmulator();
  struct Case {
    TGPanel* panel;
    bool across;
  } cases[] = {{d.LTitle, true}, {d.EmuBottom, true}, {d.EmuSide, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel->objectName().toStdString());
    c.panel->resize(200, 100);  // the title keeps its own height
    const QImage img = c.panel->grab().toImage();
    const int right = img.width() - 3, bottom = img.height() - 3;
    const QPoint start(2, 2);
    const QPoint end = c.across ? QPoint(right, 2) : QPoint(2, bottom);
    const QPoint sideways = c.across ? QPoint(2, bottom) : QPoint(right, 2);
    EXPECT_EQ(FromQColor(img.pixelColor(start)), ColorToRGB(clBtnFace));
    EXPECT_EQ(FromQColor(img.pixelColor(sideways)), ColorToRGB(clBtnFace));
    const QColor last = img.pixelColor(end);
    EXPECT_GE(std::min({last.red(), last.green(), last.blue()}), 250);
  }
}

TEST_F(DesignerTest, ScreenWithEveryObjectKindCompilesAndRunsInTheEmulator) {
  TDisplay& d = Designer();
  TView& view = *d.View;
  ASSERT_TRUE(d.DesignerActive());
  EXPECT_EQ(view.Scale(), 3);
  EXPECT_EQ(d.LTitle->Caption(), QStringLiteral("Bildschirm: Startbildschirm"));

  // A text typed after a drop of the "Text" tool, snapped to its cell.
  view.DropAt(TViewDrag::Text, 13, 9);
  ASSERT_TRUE(view.TextEntryRunning());
  for (char c : std::string("Licht")) view.InsertChar(static_cast<uint8_t>(c));
  view.EndTextEntry();
  ASSERT_EQ(Start().Objekte.Count(), 1u);
  auto& text = dynamic_cast<TText&>(Start().Objekte[0]);
  EXPECT_EQ(text.Text, "Licht");
  EXPECT_EQ(text.X, 12);
  EXPECT_EQ(text.Y, 8);
  EXPECT_EQ(text.Breite, 30);

  // The input channel dropped on the text binds it.
  d.SelectDragChannel(ChannelNode(d.TVInputs, QStringLiteral("INP.03.02-Taster 2")));
  ASSERT_EQ(d.EAText, "Taster 2");
  EXPECT_TRUE(view.DragOverAt(TViewDrag::Channel, 14, 9));
  view.DropAt(TViewDrag::Channel, 14, 9);
  ASSERT_TRUE(text.IsLinked());
  EXPECT_EQ(text.Link->KanalTyp, TKanalTyp::otEingang);
  EXPECT_EQ(text.Link->Kanal, 2);

  // A state variable of the default pair, bound to output 3 and given an output key.
  view.DropAt(TViewDrag::Variable, 13, 25);
  ASSERT_EQ(Start().Objekte.Count(), 2u);
  auto& variable = dynamic_cast<TZustandVar&>(Start().Objekte[1]);
  EXPECT_EQ(variable.X, 12);
  EXPECT_EQ(variable.Y, 24);
  EXPECT_EQ(variable.Breite, 18);
  d.SelectDragChannel(ChannelNode(d.TVOutputs, QStringLiteral("OUT.05.03-Licht 3")));
  view.DropAt(TViewDrag::Channel, 13, 25);
  ASSERT_TRUE(variable.IsLinked());
  {
    TVarOptionen dialog(Display(), Start(), variable);
    ASSERT_EQ(dialog.LCommands->item(0)->text(), QStringLiteral("EIN"));
    labels = {QStringLiteral("An")};
    dialog.AssignCommand(0, 0);  // EIN onto F1
    dialog.accept();
  }
  TFunktButton* on = variable.Buttons.Find("F1");
  ASSERT_NE(on, nullptr);
  EXPECT_EQ(on->Label1->Text, "An");
  EXPECT_EQ(on->Funktion.Text, "Taste F1 : EIN ");
  EXPECT_EQ(on->Funktion.TelegrammLaenge, 5);
  EXPECT_EQ(std::vector<uint8_t>(on->Funktion.Telegramm.begin(), on->Funktion.Telegramm.begin() + 5),
            (std::vector<uint8_t>{0x01, 0x03, 0x45, 0x01, 0x31}));

  // A picture loaded as a monochrome graphic and placed in the middle.
  TempFolder folder("designer");
  ASSERT_TRUE(d.PrepareGraphic(WritePicture(folder, 20, 10)));
  ASSERT_EQ(shown.size(), 1u);  // the note that a colour picture is loaded in two colours
  view.DropAt(TViewDrag::Grafik, 152, 40);
  ASSERT_EQ(Start().Objekte.Count(), 3u);
  auto& graphic = dynamic_cast<TGrafik&>(Start().Objekte[2]);
  EXPECT_EQ(graphic.X, 150);
  EXPECT_EQ(graphic.Bitmap.Pixel(0, 0), TMonoBitmap::clBlack);
  EXPECT_EQ(graphic.Bitmap.Pixel(5, 5), TMonoBitmap::clWhite);

  // A line by two clicks of the line tool.
  d.BLine->setChecked(true);
  view.LineClick(0, 60);
  view.LineClick(100, 61);
  EXPECT_FALSE(d.BLine->isChecked());
  ASSERT_EQ(Start().Objekte.Count(), 4u);
  EXPECT_EQ(Start().Objekte[3].Breite, 100);
  EXPECT_EQ(Start().Objekte[3].Hoehe, 1);

  // A menu page behind the text, entered with F3.
  {
    TTextedit dialog(Display(), Start(), text);
    dialog.CBAddScreen->setChecked(true);
    EXPECT_EQ(dialog.EScreenName->text(), QStringLiteral("Licht1"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  ASSERT_EQ(text.Unterbildschirme.Count(), 1u);
  TBildschirm& page = text.Unterbildschirme[0];

  // The compiled image holds every object, checked by the compiler's own walker.
  TDispCompiler compiler;
  compiler.Display = &Display();
  ASSERT_TRUE(compiler.CompileDisplay()) << compiler.LastError();
  const std::vector<uint8_t> image(Display().Speicher.begin(), Display().Speicher.begin() + Display().PrgLaenge);
  const TWalkedImage walked = WalkImage(image, 1, 2);
  for (const std::string& e : walked.Errors) ADD_FAILURE() << e;
  EXPECT_EQ(walked.Screens.size(), 2u);
  EXPECT_EQ(walked.GraphicRecords, 1);
  EXPECT_EQ(walked.StateVariableRecords, 1);
  EXPECT_EQ(walked.StateRecords.size(), 1u);
  EXPECT_EQ(walked.FunctionRecords.empty(), false);

  // The emulator: the two objects with keys are tab stops; the first (the text) is selected.
  d.SetZoomIndex(0);
  d.ToggleEmulator();
  EXPECT_TRUE(d.EmuBottom->isVisible());
  view.ResetEmulator();
  view.ShowSelection();
  EXPECT_EQ(view.SelectedObject(), &text);
  ExpectGolden(view.Picture(), "emulator_start");
  d.BDown->click();
  EXPECT_EQ(view.SelectedObject(), &variable);
  d.BUp->click();
  EXPECT_EQ(view.SelectedObject(), &text);

  // F3 of the text leads to the menu page, its F1 back.
  d.BF[2]->click();
  EXPECT_EQ(d.Verwaltung.CurrentScreen(), &page);
  EXPECT_EQ(view.Screen, &page);
  EXPECT_EQ(d.LTitle->Caption(), QStringLiteral("Bildschirm: Licht1"));
  d.BF[0]->click();
  EXPECT_EQ(d.Verwaltung.CurrentScreen(), &Start());
  // F1 of the variable is an output command: nothing happens in the emulator.
  d.BDown->click();
  d.BF[0]->click();
  EXPECT_EQ(d.Verwaltung.CurrentScreen(), &Start());
}

// The panel's character set has no "ß" and no "€": typed into a text on the screen or into the
// text and key-label entries of the object dialogs, such a character is refused with a message
// naming it, and the rest is taken.
TEST_F(DesignerTest, CharactersThePanelCannotShowAreRefusedWithTheirName) {
  TDisplay& d = Designer();
  TView& view = *d.View;
  view.DropAt(TViewDrag::Text, 13, 9);
  ASSERT_TRUE(view.TextEntryRunning());
  TText* typed = view.EntryText();
  for (const char c : std::string("Stra\xdf" "e")) view.InsertChar(static_cast<uint8_t>(c));
  EXPECT_EQ(typed->Text, "Strae");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("\u201E\u00DF\u201C"))) << shown[0].toStdString();
  view.EndTextEntry();

  struct TCase {
    QString Typed, Kept, Named;
  };
  for (const TCase& c : {TCase{QStringLiteral("Straße"), QStringLiteral("Strae"), QStringLiteral("ß")},
                         TCase{QStringLiteral("5 €"), QStringLiteral("5 "), QStringLiteral("€")},
                         TCase{QStringLiteral("Küche"), QStringLiteral("Küche"), QString()}}) {
    shown.clear();
    QLineEdit edit;
    InstallSpecialCharKey(&edit);
    // Typed key by key, each carrying its character (as a German keyboard sends "ß").
    for (const QChar ch : c.Typed) QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    EXPECT_EQ(edit.text(), c.Kept) << c.Typed.toStdString();
    if (c.Named.isEmpty()) {
      EXPECT_TRUE(shown.empty()) << c.Typed.toStdString();
    } else {
      ASSERT_EQ(shown.size(), 1u) << c.Typed.toStdString();
      EXPECT_TRUE(shown[0].contains(QStringLiteral("\u201E") + c.Named + QStringLiteral("\u201C"))) << shown[0].toStdString();
    }
  }
}

TEST_F(DesignerTest, ScreenViewOfTheSampleDisplayMatchesItsPicture) {
  GProjekt->DisplayProjekt().Remove(&Display());
  BuildRich(*GProjekt->DisplayProjekt().AddNewDisplay(), GProjekt->DisplayProjekt().DispUniqueNames);
  TDisplay& d = Designer();
  d.SetZoomIndex(0);
  ASSERT_EQ(d.View->Scale(), 2);
  EXPECT_EQ(d.View->width(), 480);
  EXPECT_EQ(d.View->height(), 256);
  ExpectGolden(d.View->Picture(), "designer_rich");
  d.SetZoomIndex(3);
  EXPECT_EQ(d.View->width(), 1200);
  EXPECT_EQ(d.View->height(), 640);
}

// The channel trees take only a channel's drag (one that came from a channel tree); a tool of the
// view or any other drag is refused there, and a channel dropped on a tree changes nothing.
TEST_F(DesignerTest, TheChannelTreesTakeOnlyAChannelsDrag) {
  TDisplay& d = Designer();
  for (QTreeWidget* tree : {d.TVInputs, d.TVOutputs}) {
    const int nodes = tree->topLevelItemCount();
    for (const auto& [kind, taken] : {std::pair{TViewDrag::Channel, true}, std::pair{TViewDrag::Text, false},
                                      std::pair{TViewDrag::Move, false}}) {
      QMimeData mime;
      mime.setData(QString::fromLatin1(DesignerDragMime), QByteArray::number(static_cast<int>(kind)));
      QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(tree->viewport(), &enter);
      EXPECT_EQ(enter.isAccepted(), taken) << static_cast<int>(kind);
      QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(tree->viewport(), &drop);
      EXPECT_EQ(drop.isAccepted(), taken) << static_cast<int>(kind);
      EXPECT_EQ(tree->topLevelItemCount(), nodes);
    }
    QMimeData plain;
    plain.setText(QStringLiteral("Taster"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &plain, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
  }
}

// The channel trees list a module only when a channel of the tree's kind is used: one with a name,
// or a nameless one with links, which is named for them; channels named by blanks only are unused.
TEST_F(DesignerTest, TheChannelTreesListTheModulesWithAUsedChannel) {
  TSteuermodul& stm = *GProjekt->Steuermodule.GetSteuermodul(0);
  const auto addModule = [&](const std::string& code, int address, const std::string& channelName, bool link) {
    auto m = std::make_unique<TModul>();
    m->SetInternalName(code);
    m->SetDisplayName(code);
    m->ModulKennung = code;
    m->ModulKlasse = "INP";
    m->SetAdresse(address);
    auto k = std::make_unique<TEingang>();
    k->SetInternalName(code + "_K0");
    k->SetDisplayName(channelName);
    if (link) k->Verbindungen().Add(std::make_unique<TVerbindung>());
    m->Eingaenge().Add(std::move(k));
    stm.Module.Add(std::move(m));
  };
  addModule("LEE", 4, "   ", false);
  addModule("LNK", 6, "", true);
  TDisplay& d = Designer();
  QStringList inputs;
  for (QTreeWidgetItemIterator it(d.TVInputs); *it; ++it) inputs << (*it)->text(0);
  EXPECT_FALSE(inputs.contains(QStringLiteral("LEE.04-LEE"))) << inputs.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(inputs.contains(QStringLiteral("LNK.06-LNK"))) << inputs.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(inputs.contains(QStringLiteral("LNK.06.00-!! Verbindungen vorhanden !!")))
      << inputs.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(inputs.contains(QStringLiteral("INP.03-Taster Flur")));
}

// A state variable shows the second text of its pair while its shown state is off (after creation),
// the first while it is on; in the designer and as the emulator's inverted selection alike.
TEST_F(DesignerTest, AStateVariableShowsTheTextOfItsShownState) {
  Display().ZustandsListe.Add("Hell", "Dunkel");
  TDisplay& d = Designer();
  TView& view = *d.View;
  const int s = view.Scale();
  const QRect cells(12 * s, 16 * s, 36 * s, 8 * s);
  const auto picture = [&](TBasis& object, bool selected) {
    object.Buttons.Add(std::make_unique<TFunktButton>("F2"));
    view.DrawScreen();
    QImage designer = view.Picture().copy(cells);
    if (selected) {
      view.ResetEmulator();
      view.StepEmulator(true);
      view.ShowSelection();
      EXPECT_EQ(view.SelectedObject(), &object);
      designer = view.Picture().copy(cells);
    }
    return designer;
  };
  const auto asText = [&](const std::string& text, bool selected) {
    TText* t = AddText(Start(), text, 2, 2);
    const QImage shown = picture(*t, selected);
    view.DeleteObject(t);
    return shown;
  };
  for (const bool selected : {false, true}) {
    const QImage on = asText("Hell", selected), off = asText("Dunkel", selected);
    ASSERT_NE(on, off);
    TZustandVar* variable = AddStateVariable(Start(), 2, 2, 1);
    EXPECT_FALSE(variable->ZustandEin);
    EXPECT_EQ(picture(*variable, selected), off) << selected;
    variable->ZustandEin = true;
    variable->Buttons.Clear();
    EXPECT_EQ(picture(*variable, selected), on) << selected;
    view.DeleteObject(variable);
  }
}

TEST_F(DesignerTest, PointingAtALinkedTextShowsItsChannel) {
  TText* text = AddText(Start(), "Flur", 0, 0);
  TDisplay& d = Designer();
  d.SelectDragChannel(nullptr);
  for (QTreeWidgetItemIterator it(d.TVInputs); *it; ++it)
    if ((*it)->text(0) == QStringLiteral("INP.03.04-Taster 4")) d.SelectDragChannel(*it);
  d.View->DropAt(TViewDrag::Channel, 2, 2);
  ASSERT_TRUE(text->IsLinked());
  QTest::mouseMove(d.View, QPoint(3 * 3, 3 * 3));
  EXPECT_EQ(d.View->toolTip(), QStringLiteral("Zuordnung:\nSTM.00 INP.03.04-Taster 4"));
  EXPECT_EQ(d.Status[0]->text(), QStringLiteral("Aktuelle Position:  X:   4  Y:   4"));
  EXPECT_EQ(d.Status[1]->text(), QStringLiteral("Zeile:    0 , Spalte:   0"));
  QTest::mouseMove(d.View, QPoint(200 * 3, 50 * 3));
  EXPECT_TRUE(d.View->toolTip().isEmpty());
}

TEST_F(DesignerTest, TypingThroughTheDesignersKeysEndsWithEnter) {
  TDisplay& d = Designer();
  d.View->DropAt(TViewDrag::Text, 210, 0);  // column 35
  ASSERT_TRUE(d.View->TextEntryRunning());
  for (const char* key : {"A", "b", "c"}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString::fromLatin1(key));
    QApplication::sendEvent(&d, &press);
  }
  QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  QApplication::sendEvent(&d, &back);
  QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString::fromUtf8("ä"));
  QApplication::sendEvent(&d, &umlaut);
  auto* text = d.View->EntryText();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text, "Ab\xE4");
  QKeyEvent enter(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&d, &enter);
  EXPECT_FALSE(d.View->TextEntryRunning());
  EXPECT_TRUE(Display().Modified);

  // A second entry at column 35 ends by itself after the fifth character.
  d.View->DropAt(TViewDrag::Text, 210, 16);
  for (char c : std::string("Zeile")) d.View->InsertChar(static_cast<uint8_t>(c));
  EXPECT_FALSE(d.View->TextEntryRunning());
  EXPECT_EQ(dynamic_cast<TText&>(Start().Objekte[1]).Text, "Zeile");

  // An empty entry leaves nothing behind.
  d.View->DropAt(TViewDrag::Text, 0, 40);
  d.View->EndTextEntry();
  EXPECT_EQ(Start().Objekte.Count(), 2u);
}

// While a text is typed every key down is the text's: Tab (which would move the focus on to the
// next widget, where the blank would press a button) and the arrow keys (which would scroll the
// tool bar) are swallowed, and the text goes on. The focus is where pressing the "Text" tool puts
// it: on the first widget above the tool that takes the focus by a click.
TEST_F(DesignerTest, EveryKeyDownIsTheTextsWhileItIsTyped) {
  TDisplay& d = Designer();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  QWidget* pressed = d.BText;
  while (!(pressed->focusPolicy() & Qt::ClickFocus) && !pressed->isWindow()) pressed = pressed->parentWidget();
  pressed->setFocus(Qt::MouseFocusReason);
  d.View->DropAt(TViewDrag::Text, 12, 8);
  ASSERT_TRUE(d.View->TextEntryRunning());
  TText* text = d.View->EntryText();
  // Keys go where the keyboard goes: to the widget that has the focus at each key.
  const auto type = [](const QString& keys) {
    for (const QChar ch : keys)
      QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), ch == u' ' ? Qt::Key_Space : Qt::Key_unknown, ch,
                          Qt::NoModifier);
  };
  type(QStringLiteral("Li"));
  for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Right, Qt::Key_Down})
    QTest::keyClick(QApplication::focusWidget(), key);
  type(QStringLiteral("cht 1"));
  EXPECT_EQ(text->Text, "Licht 1");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(d.View->TextEntryRunning());
  ASSERT_EQ(Start().Objekte.Count(), 1u);
  EXPECT_EQ(dynamic_cast<TText&>(Start().Objekte[0]).Text, "Licht 1");
}

TEST_F(DesignerTest, CaretBlinksInTheNextCell) {
  TDisplay& d = Designer();
  d.View->DropAt(TViewDrag::Text, 0, 0);
  d.View->InsertChar('A');
  const QImage hidden = d.View->Picture();
  d.View->CaretTick();
  EXPECT_TRUE(d.View->CaretShown());
  const QImage shownCaret = d.View->Picture();
  int changed = 0;
  for (int y = 0; y < hidden.height(); ++y)
    for (int x = 0; x < hidden.width(); ++x)
      if (hidden.pixel(x, y) != shownCaret.pixel(x, y)) {
        ++changed;
        EXPECT_TRUE(x >= 6 * 3 && x < 12 * 3 && y < 8 * 3) << x << "," << y;  // only in the second cell
      }
  EXPECT_GT(changed, 0);
  d.View->CaretTick();
  EXPECT_FALSE(d.View->CaretShown());
  EXPECT_EQ(d.View->Picture(), hidden);
  d.FrameDeactivate();
  EXPECT_FALSE(d.View->TextEntryRunning());
  EXPECT_EQ(dynamic_cast<TText&>(Start().Objekte[0]).Text, "A");
}

// Two clicks of the line tool make the line; each click counts where the button went down, also
// when the hand moved a little before the button came up.
TEST_F(DesignerTest, LineToolTakesTwoClicksOfTheMouse) {
  struct TClick {
    QPoint Down, Up;  // panel pixels
  };
  const std::vector<std::pair<TClick, TClick>> cases = {
      {{{30, 10}, {30, 10}}, {{31, 40}, {31, 40}}},  // one column to the side, 30 rows down: vertical
      {{{30, 10}, {33, 12}}, {{30, 40}, {27, 42}}},
  };
  for (const auto& [first, second] : cases) {
    Start().Objekte.Clear();
    TDisplay& d = Designer();
    d.BLine->setChecked(true);
    for (const TClick& click : {first, second}) {
      QTest::mousePress(d.View, Qt::LeftButton, Qt::NoModifier, click.Down * 3);
      QTest::mouseMove(d.View, click.Up * 3);
      QTest::mouseRelease(d.View, Qt::LeftButton, Qt::NoModifier, click.Up * 3);
      EXPECT_EQ(d.View->LineStarted(), click.Down == first.Down);
    }
    ASSERT_EQ(Start().Objekte.Count(), 1u);
    const TBasis& line = Start().Objekte[0];
    EXPECT_EQ(line.X, 30);
    EXPECT_EQ(line.Y, 10);
    EXPECT_EQ(line.Breite, 1);
    EXPECT_EQ(line.Hoehe, 30);
    EXPECT_EQ(Start().Objekte.Key(0), "Line0");
    EXPECT_FALSE(d.BLine->isChecked());
  }
}

// Pressing the right button on "Linie" opens the line dialog at once (the press, not the
// release): "Linie erstellen" appends the line, Abbrechen leaves the screen as it was.
TEST_F(DesignerTest, TheRightButtonPressedOnTheLineToolMakesALineThroughItsDialog) {
  Start().Objekte.Clear();
  TDisplay& d = Designer();
  for (const bool create : {false, true}) {
    bool opened = false;
    OnNextDialog<TDlgNewLine>([&](TDlgNewLine& dialog) {
      opened = true;
      if (!create) return dialog.reject();
      dialog.RBHorizontal->setChecked(true);
      for (auto [edit, value] : {std::pair{dialog.EXs, "10"}, {dialog.EYs, "5"}, {dialog.EXe, "20"}, {dialog.EYe, "5"}})
        edit->setText(QString::fromLatin1(value));
      dialog.accept();
    });
    QTest::mousePress(d.BLine, Qt::RightButton);
    EXPECT_TRUE(opened) << "the dialog is shown on the press";
    QTest::mouseRelease(d.BLine, Qt::RightButton);
    EXPECT_EQ(Start().Objekte.Count(), create ? 1u : 0u);
  }
  ASSERT_EQ(Start().Objekte.Count(), 1u);
  const TBasis& line = Start().Objekte[0];
  EXPECT_EQ(Start().Objekte.Key(0), "Line0");
  EXPECT_EQ(line.X, 9);
  EXPECT_EQ(line.Y, 4);
  EXPECT_EQ(line.Breite, 11);
  EXPECT_EQ(line.Hoehe, 1);
  EXPECT_TRUE(Display().Modified);
  EXPECT_FALSE(d.BLine->isChecked()) << "the right button does not toggle the tool";
}

// "Umbenennen" on a screen node: the dialog shows the old name in both fields with the new one
// focused; OK renames the screen, its node and the title bar of the current screen; an emptied
// new name keeps the old one.
TEST_F(DesignerTest, RenamingAScreenFromTheTreeRenamesItsNodeAndTheTitle) {
  TDisplay& d = Designer();
  QTreeWidgetItem* node = d.FindScreenNode(&Start());
  ASSERT_NE(node, nullptr);
  d.TVScreens->setCurrentItem(node);
  Display().Modified = false;
  struct TCase {
    QString Typed, Expected;
  };
  for (const TCase& c : {TCase{QStringLiteral("Flur"), QStringLiteral("Flur")}, TCase{QString(), QStringLiteral("Flur")}}) {
    QString shownOld, presetNew;
    bool newFocused = false, oldReadOnly = false;
    OnNextDialog<TFrmRenameScreen>([&](TFrmRenameScreen& dialog) {
      shownOld = dialog.EOld->text();
      presetNew = dialog.ENew->text();
      oldReadOnly = dialog.EOld->isReadOnly();
      newFocused = dialog.focusWidget() == dialog.ENew;
      dialog.ENew->setText(c.Typed);
      dialog.accept();
    });
    const QString before = node->text(0);
    d.RenameSelectedScreen();
    EXPECT_EQ(shownOld, before);
    EXPECT_EQ(presetNew, before);
    EXPECT_TRUE(oldReadOnly);
    EXPECT_TRUE(newFocused) << "the new name has the focus";
    EXPECT_EQ(node->text(0), c.Expected);
    EXPECT_EQ(QString::fromStdString(Start().Name), c.Expected);
    EXPECT_EQ(d.LTitle->Caption(), QStringLiteral("Bildschirm: ") + c.Expected);
  }
  EXPECT_TRUE(Display().Modified);
}

TEST_F(DesignerTest, AfterADialogOnlyTheClickThatEndedItIsSwallowed) {
  TDisplay& d = Designer();
  d.BLine->setChecked(true);
  // A press right after the dialog (the click that closed it) only arms the view.
  d.View->Disarm();
  QTest::mouseClick(d.View, Qt::LeftButton, Qt::NoModifier, QPoint(30 * 3, 10 * 3));
  EXPECT_FALSE(d.View->LineStarted());
  // Once the pointer has moved over the view with no button held, the next click is the user's.
  d.View->Disarm();
  QTest::mouseMove(d.View, QPoint(30 * 3, 10 * 3));
  QTest::mouseClick(d.View, Qt::LeftButton, Qt::NoModifier, QPoint(30 * 3, 10 * 3));
  EXPECT_TRUE(d.View->LineStarted());
}

// The screen view takes its colours from "Display.ini" beside the options file and leaves the
// file as it is: none is made where there was none, and a scheme stored there is shown.
TEST_F(DesignerTest, TheScreenViewOnlyReadsDisplayIni) {
  const std::string file = ExtractFilePath(OptionFileName()) + "Display.ini";
  std::filesystem::remove(file);
  {
    TView view;
    EXPECT_EQ(view.DisplayColorLight, Rgb(238, 238, 255));
  }
  EXPECT_FALSE(std::filesystem::exists(file));
  {
    TXMLIniFile ini(file);
    ini.WriteInteger("Options", "Color", 2);
  }
  const std::string stored = ReadWholeFile(file);
  {
    TView view;
    EXPECT_EQ(view.DisplayColor, Rgb(130, 180, 170));
    EXPECT_EQ(view.DisplayColorLight, Rgb(165, 215, 205));
  }
  EXPECT_EQ(ReadWholeFile(file), stored);
  std::filesystem::remove(file);
}

TEST_F(DesignerTest, ProjectWithoutDisplayDisablesTheDesigner) {
  GProjekt->DisplayProjekt().Clear();
  TDisplay& d = Designer();
  EXPECT_FALSE(d.DesignerActive());
  EXPECT_FALSE(d.BText->isEnabled());
  EXPECT_FALSE(d.CBZoom->isEnabled());
  EXPECT_FALSE(d.View->isVisible());
  EXPECT_EQ(d.TVScreens->topLevelItemCount(), 0);
  EXPECT_EQ(d.AskApplyChanges(), 6);
}

TEST_F(DesignerTest, LeavingFoldsTheDisplaysModifiedFlagIntoTheProject) {
  TDisplay& d = Designer();
  GProjekt->Modified = false;
  EXPECT_EQ(d.AskApplyChanges(), 6);
  EXPECT_FALSE(GProjekt->Modified);
  d.View->DropAt(TViewDrag::Variable, 0, 0);
  EXPECT_EQ(d.AskApplyChanges(), 6);
  EXPECT_TRUE(GProjekt->Modified);
  EXPECT_FALSE(Display().Modified);
}

TEST_F(DesignerTest, DeletingTheCurrentScreenGoesToTheStartScreen) {
  TDisplay& d = Designer();
  d.TVScreens->setCurrentItem(d.TVScreens->topLevelItem(0));
  d.AddScreenToSelected();
  ASSERT_EQ(Display().Bildschirme.Count(), 2u);
  TBildschirm* second = &Display().Bildschirme[1];
  EXPECT_EQ(second->Name, "NeuerBildschirm2");
  d.Verwaltung.ChangeScreen(second);
  QTreeWidgetItem* node = d.FindScreenNode(second);
  ASSERT_NE(node, nullptr);
  d.TVScreens->setCurrentItem(node);
  EXPECT_TRUE(d.BDeleteScreen->isEnabled());

  answers = {IDCANCEL};
  d.DeleteSelectedScreen();
  EXPECT_EQ(Display().Bildschirme.Count(), 2u);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QStringLiteral("Ausgewählten Bildschirm \"NeuerBildschirm2\" sowie alle \n"
                                     "zugehörigen Objekte und Bildschirme wirklich löschen?"));

  d.TVScreens->setCurrentItem(d.FindScreenNode(second));
  answers = {IDOK};
  d.DeleteSelectedScreen();
  EXPECT_EQ(Display().Bildschirme.Count(), 1u);
  EXPECT_EQ(d.Verwaltung.CurrentScreen(), &Start());
  EXPECT_EQ(d.View->Screen, &Start());

  // The start screen cannot be deleted.
  d.TVScreens->setCurrentItem(d.FindScreenNode(&Start()));
  EXPECT_FALSE(d.BDeleteScreen->isEnabled());
}

// "Bildschirm hinzufügen" adds the screen below the selected node and leaves that node selected:
// a second press adds the next screen to the same list.
TEST_F(DesignerTest, AddingAScreenKeepsItsParentNodeSelected) {
  TText* text = AddText(Start(), "Menue", 0, 0);
  TDisplay& d = Designer();
  QTreeWidgetItem* root = d.TVScreens->topLevelItem(0);
  d.TVScreens->setCurrentItem(root);
  d.BAddScreen->click();
  d.BAddScreen->click();
  EXPECT_EQ(Display().Bildschirme.Count(), 3u);
  EXPECT_EQ(d.TVScreens->currentItem(), d.TVScreens->topLevelItem(0));
  EXPECT_TRUE(d.BAddScreen->isEnabled());

  d.BTextsWithoutScreens->setChecked(true);
  QTreeWidgetItem* textNode = d.TVScreens->topLevelItem(0)->child(0)->child(0);
  ASSERT_NE(textNode, nullptr);
  d.TVScreens->setCurrentItem(textNode);
  d.BAddScreen->click();
  d.BAddScreen->click();
  EXPECT_EQ(text->Unterbildschirme.Count(), 2u);
  ASSERT_NE(d.TVScreens->currentItem(), nullptr);
  EXPECT_EQ(d.TVScreens->currentItem()->text(0), QStringLiteral("Menue"));
}

TEST_F(DesignerTest, ScreenBelowATextTurnsItsNodeIntoAMenuNode) {
  TText* text = AddText(Start(), "Menue", 0, 0);
  TDisplay& d = Designer();
  d.BTextsWithoutScreens->setChecked(true);
  QTreeWidgetItem* textNode = d.TVScreens->topLevelItem(0)->child(0)->child(0);
  ASSERT_NE(textNode, nullptr);
  EXPECT_EQ(textNode->data(0, Qt::UserRole + 3).toInt(), 2);
  d.TVScreens->setCurrentItem(textNode);
  d.AddScreenToSelected();
  ASSERT_EQ(text->Unterbildschirme.Count(), 1u);
  textNode = d.TVScreens->topLevelItem(0)->child(0)->child(0);
  EXPECT_EQ(textNode->data(0, Qt::UserRole + 3).toInt(), 3);
  d.BNavigation->setChecked(true);
  // The new screen has no jump out and none leads to it.
  EXPECT_EQ(textNode->child(0)->data(0, Qt::UserRole + 2).toInt(), 2);

  d.TVScreens->setCurrentItem(textNode->child(0));
  d.DeleteSelectedScreen();
  textNode = d.TVScreens->topLevelItem(0)->child(0)->child(0);
  EXPECT_EQ(textNode->data(0, Qt::UserRole + 3).toInt(), 2);
}

// The navigation state images belong to "Navigationsinformationen anzeigen": while it is down a
// new screen's node shows state image 2 (no key of its own jumps anywhere) beside the others' states,
// while it is up no node shows one, a new one neither; a screen added with options gets its state
// from its jumps.
TEST_F(DesignerTest, ANewScreensNodeShowsItsNavigationStateOnlyWhileTheToolIsDown) {
  TDisplay& d = Designer();
  const auto screenNodes = [&] {
    std::vector<QTreeWidgetItem*> out;
    for (QTreeWidgetItemIterator it(d.TVScreens); *it; ++it)
      if ((*it)->parent()) out.push_back(*it);  // the root is the display
    return out;
  };
  const auto state = [](QTreeWidgetItem* node) { return node->data(0, Qt::UserRole + 2).toInt(); };
  const auto image = [](QTreeWidgetItem* node) { return node->data(0, Qt::UserRole + 3).toInt(); };
  const auto addToDisplay = [&] {
    d.TVScreens->setCurrentItem(d.TVScreens->topLevelItem(0));
    d.BAddScreen->click();
    return screenNodes().back();
  };

  d.BNavigation->click();
  ASSERT_TRUE(d.BNavigation->isChecked());
  const int startState = state(screenNodes().front());
  EXPECT_EQ(startState, 2);  // the start screen has no key yet
  QTreeWidgetItem* added = addToDisplay();
  ASSERT_EQ(screenNodes().size(), 2u);
  EXPECT_EQ(image(added), 4);
  EXPECT_EQ(state(added), 2);
  EXPECT_EQ(state(screenNodes().front()), startState);

  d.BNavigation->click();
  ASSERT_FALSE(d.BNavigation->isChecked());
  for (QTreeWidgetItem* node : screenNodes()) EXPECT_EQ(state(node), 0) << node->text(0).toStdString();
  added = addToDisplay();
  ASSERT_EQ(screenNodes().size(), 3u);
  EXPECT_EQ(image(added), 4);
  EXPECT_EQ(state(added), 0) << "no navigation state while the tool is up";

  d.BNavigation->click();
  EXPECT_EQ(state(screenNodes().back()), 2);
  // With options the new screen is jumped to and jumps back: it shows 6, and every node shows the
  // state the tool shows when pressed anew.
  OnNextDialog<TNewScreenOptions>([](TNewScreenOptions& dialog) { dialog.accept(); });
  d.TVScreens->setCurrentItem(d.TVScreens->topLevelItem(0));
  d.BAddScreenOptions->click();
  ASSERT_EQ(screenNodes().size(), 4u);
  EXPECT_EQ(image(screenNodes().back()), 4);
  EXPECT_EQ(state(screenNodes().back()), 6);
  std::vector<int> states;
  for (QTreeWidgetItem* node : screenNodes()) states.push_back(state(node));
  d.BNavigation->click();
  d.BNavigation->click();
  std::vector<int> again;
  for (QTreeWidgetItem* node : screenNodes()) again.push_back(state(node));
  EXPECT_EQ(states, again);
}

TEST_F(DesignerTest, OversizedPicturesAreCutOrRefused) {
  TDisplay& d = Designer();
  TempFolder folder("bigpicture");
  struct Case {
    int w, h, answer;
    bool kept;
    int keptW, keptH;
  };
  for (const Case& c : {Case{300, 50, IDOK, true, 240, 50}, Case{200, 120, IDOK, true, 200, 104},
                        Case{300, 50, IDCANCEL, false, 0, 0}}) {
    answers = {c.answer};
    const bool ok = d.PrepareGraphic(WritePicture(folder, c.w, c.h));
    EXPECT_EQ(ok, c.kept) << c.w << "x" << c.h;
    if (!c.kept) continue;
    ASSERT_NE(d.View->PendingGraphic(), nullptr);
    EXPECT_EQ(d.View->PendingGraphic()->Breite, c.keptW);
    EXPECT_EQ(d.View->PendingGraphic()->Hoehe, c.keptH);
  }
  // A file that is no picture is named in the message.
  const std::string bad = folder.File("kaputt.bmp");
  WriteWholeFile(bad, "kein Bild");
  shown.clear();
  EXPECT_FALSE(d.PrepareGraphic(bad));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("kaputt.bmp")));
}

TEST_F(DesignerTest, MovingAndDeletingObjectsOnTheView) {
  TText* text = AddText(Start(), "Eins", 0, 0);
  AddGraphic(Start(), 60, 0, 10, 10, 0);
  TDisplay& d = Designer();
  TView& view = *d.View;
  ASSERT_TRUE(view.GrabAt(3, 3));                         // grabbed 3 pixels into the text
  EXPECT_FALSE(view.DragOverAt(TViewDrag::Move, 63, 3));  // onto the graphic's cells
  EXPECT_TRUE(view.DragOverAt(TViewDrag::Move, 15, 19));
  view.DropAt(TViewDrag::Move, 15, 19);
  EXPECT_EQ(text->X, 12);
  EXPECT_EQ(text->Y, 16);
  EXPECT_TRUE(Display().Modified);
  view.DeleteObject(text);
  EXPECT_EQ(Start().Objekte.Count(), 1u);
}


// A graphic is tested where the pointer is, then snapped left to its column: the snapped place
// must not land on a graphic that ends there, neither for a new graphic nor for a moved one.
TEST_F(DesignerTest, AGraphicSnappedToItsColumnNeverLandsOnAnother) {
  AddGraphic(Start(), 60, 0, 10, 10, 0);  // columns 60..69
  TGrafik* moved = AddGraphic(Start(), 120, 0, 10, 10, 0);
  TDisplay& d = Designer();
  TView& view = *d.View;
  TempFolder folder("snap");
  ASSERT_TRUE(d.PrepareGraphic(WritePicture(folder, 10, 10)));
  EXPECT_TRUE(view.DragOverAt(TViewDrag::Grafik, 70, 0));  // free where the pointer is
  view.DropAt(TViewDrag::Grafik, 70, 0);                  // but column 66 overlaps 60..69
  EXPECT_EQ(Start().Objekte.Count(), 2u);
  ASSERT_TRUE(view.GrabAt(121, 1));
  EXPECT_TRUE(view.DragOverAt(TViewDrag::Move, 71, 1));
  view.DropAt(TViewDrag::Move, 71, 1);
  EXPECT_EQ(moved->X, 120);  // stays where it was
  // Where the snapped place is free too, both go there.
  ASSERT_TRUE(view.GrabAt(121, 1));
  view.DropAt(TViewDrag::Move, 79, 1);
  EXPECT_EQ(moved->X, 78);
  ASSERT_TRUE(d.PrepareGraphic(WritePicture(folder, 10, 10)));
  view.DropAt(TViewDrag::Grafik, 100, 20);
  ASSERT_EQ(Start().Objekte.Count(), 3u);
  EXPECT_EQ(Start().Objekte[2].X, 96);
}

// The pointer's position stays in the status bar only while the mouse is over the view: moving onto
// the tool bar or the screen tree clears it like every other part of the page.
TEST_F(DesignerTest, ThePositionGoesWhenTheMouseLeavesTheViewForTheToolsOrTheScreenTree) {
  TDisplay& d = Designer();
  auto* tools = d.findChild<QScrollArea*>(QStringLiteral("ToolScroller"));
  ASSERT_NE(tools, nullptr);
  for (QWidget* target : {tools->viewport(), tools->widget(), d.TVScreens->viewport()}) {
    d.Status[0]->setText(QStringLiteral("Aktuelle Position:  X:   1  Y:   1"));
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    EXPECT_TRUE(d.Status[0]->text().isEmpty()) << target->objectName().toStdString();
  }
}

// The fold panel is parted from the work area by a bevelled splitter bar 16 pixels wide whose
// button folds the panel to its minimum and restores it.
TEST_F(DesignerTest, TheFoldPanelIsPartedByTheSplitterBar) {
  TDisplay& d = Designer();
  ASSERT_NE(d.FoldSplitter, nullptr);
  TzsSplitter& bar = *d.FoldSplitter;
  EXPECT_EQ(bar.width(), 16);
  EXPECT_TRUE(bar.Beveled());
  EXPECT_EQ(bar.ResizeStyle(), rsUpdate);
  EXPECT_EQ(bar.FindNeighbour(), d.Fold);
  d.resize(1000, 600);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  const int wide = d.Fold->width();
  QTest::mouseClick(&bar, Qt::LeftButton, {}, ToQRect(bar.ButtonRect()).center());
  EXPECT_TRUE(bar.Maximized());
  EXPECT_EQ(d.Fold->width(), bar.MinSize());
  QTest::mouseClick(&bar, Qt::LeftButton, {}, ToQRect(bar.ButtonRect()).center());
  EXPECT_FALSE(bar.Maximized());
  EXPECT_EQ(d.Fold->width(), wide);
}

// The fold panel at the left folds to its glyph's strip with a click on the glyph and unfolds
// again; the emulator's keys "F 1" to "F 4" start at its right edge and spread over the rest of
// the page, whether it is folded or not.
TEST_F(DesignerTest, TheFoldPanelFoldsAndTheFunctionKeysFollowIt) {
  TDisplay& d = Designer();
  d.resize(1000, 600);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  EXPECT_EQ(d.Verwaltung.EAFunktionsListen, &GBasisDaten->BefehlsListen);
  TFoldPanel& fold = *d.Fold;
  EXPECT_EQ(fold.Orientation(), foHorizontal);
  EXPECT_FALSE(fold.Seperated());
  EXPECT_EQ(fold.BevelInner(), TBevelCut::bvRaised);
  EXPECT_EQ(fold.BevelOuter(), TBevelCut::bvLowered);
  EXPECT_EQ(d.FoldTabs->parentWidget(), fold.Client());
  d.BCursor->click();
  ASSERT_TRUE(d.EmuBottom->isVisible());
  const auto expectKeysBesideTheFold = [&] {
    const int step = static_cast<int>(std::lround((d.EmuBottom->width() - fold.width()) / 4.0));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(d.BF[k]->x(), fold.width() + k * step) << "F " << k + 1;
  };
  const int wide = fold.width();
  expectKeysBesideTheFold();
  const int f2 = d.BF[1]->x();

  QTest::mouseClick(&fold, Qt::LeftButton, {}, fold.GlyphRect().center());
  EXPECT_EQ(fold.FoldStatus(), fsCollapsed);
  EXPECT_EQ(fold.width(), 12 + 2 + 2);  // the glyph and both bevels
  EXPECT_FALSE(d.FoldTabs->isVisible());
  expectKeysBesideTheFold();
  EXPECT_LT(d.BF[0]->x(), 20);
  EXPECT_NE(d.BF[1]->x(), f2);

  QTest::mouseClick(&fold, Qt::LeftButton, {}, fold.GlyphRect().center());
  EXPECT_EQ(fold.FoldStatus(), fsExpanded);
  EXPECT_EQ(fold.width(), wide);
  expectKeysBesideTheFold();
  EXPECT_EQ(d.BF[1]->x(), f2);

  // The mouse over the fold panel clears the position; a tool dragged there is refused.
  d.Status[0]->setText(QStringLiteral("x"));
  ASSERT_TRUE(fold.OnMouseMove);
  fold.OnMouseMove(&fold, Qt::NoButton, {}, QPoint(5, 30));
  EXPECT_TRUE(d.Status[0]->text().isEmpty());
  bool accept = true;
  fold.OnDragOver(&fold, nullptr, 5, 30, dsDragMove, accept);
  EXPECT_FALSE(accept);
}

// An object moved on the screen shows its outline as a focus rectangle of its size, drawn at
// ((X - grab x)·s, (Y - grab y)·s) while the drag passes over the view, and gone after the drop.
TEST_F(DesignerTest, AMovedObjectShowsItsOutlineWhereItWouldLand) {
  TDisplay& d = Designer();
  TView& view = *d.View;
  ASSERT_EQ(view.Scale(), 3);
  view.DropAt(TViewDrag::Text, 12, 8);
  for (char c : std::string("Licht")) view.InsertChar(static_cast<uint8_t>(c));
  view.EndTextEntry();
  ASSERT_EQ(Start().Objekte.Count(), 1u);
  EXPECT_TRUE(view.FocusRect().isEmpty());
  ASSERT_TRUE(view.GrabAt(14, 10));  // grabbed 2 right and 2 below the text's corner
  EXPECT_TRUE(view.DragOverAt(TViewDrag::Move, 40, 30));
  EXPECT_EQ(view.FocusRect(), QRect((40 - 2) * 3, (30 - 2) * 3, 30 * 3, 8 * 3));
  // The outline is in the picture: the frame's pixels differ from the plain screen's.
  const QImage framed = view.grab().toImage();
  int changed = 0;
  for (int x = 38 * 3; x < 38 * 3 + 12; ++x) changed += framed.pixel(x, 28 * 3) != view.Picture().pixel(x, 28 * 3);
  EXPECT_GE(changed, 3);
  EXPECT_FALSE(view.DragOverAt(TViewDrag::Move, 240, 30));  // refused, the outline follows anyway
  EXPECT_EQ(view.FocusRect().topLeft(), QPoint(238 * 3, 28 * 3));
  view.DropAt(TViewDrag::Move, 40, 30);
  EXPECT_TRUE(view.FocusRect().isEmpty());
  EXPECT_EQ(Start().Objekte[0].X, 36);
  EXPECT_EQ(Start().Objekte[0].Y, 24);
}

}  // namespace
}  // namespace zyn::test
