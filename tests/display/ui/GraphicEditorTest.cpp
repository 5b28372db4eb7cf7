// The graphic editor: drawing with the tools, the floating selection, the file commands and the
// monochrome BMP it saves.

#include "DesignerFixture.h"
#include "display/GrafikRules.h"
#include "display/ui/GrafikDialoge.h"
#include "display/ui/Grafikeditor.h"
#include "platform/MessageDlg.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Files.h"
#include "tests/support/LanguageTable.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

namespace zyn::test {
namespace {

// The editor's menu or tool-bar command of that text.
QAction* ActionOf(QWidget& editor, const QString& text) {
  for (QAction* a : editor.findChildren<QAction*>())
    if (a->text() == text) return a;
  return nullptr;
}

// A new picture of the panel's graphic area, 240 x 104 pixels, made by "Neu".
void NewPanelPicture(TGraphicEditor& editor) {
  editor.AskNewSize = [](int& w, int& h) {
    w = 240;
    h = 104;
    return true;
  };
  editor.NewCommand();
}

// An editor window of the host with a new 20 x 10 picture and a line drawn on it (modified).
TGraphicEditor* ModifiedEditorOf(QWidget& host) {
  auto* owned = new TGraphicEditor(&host);
  owned->setWindowFlag(Qt::Window);
  owned->AskNewSize = [](int& w, int& h) {
    w = 20;
    h = 10;
    return true;
  };
  owned->NewCommand();
  owned->Tool = gtLinie;
  owned->MouseDown(QPoint(0, 0), Qt::LeftButton);
  owned->MouseUp(QPoint(9, 0), Qt::LeftButton);
  return owned;
}

class GraphicEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureDesignerGlobals();
    ScriptMessages(shown, answers);
    editor = std::make_unique<TGraphicEditor>();
    editor->AskNewSize = [](int& w, int& h) {
      w = 40;
      h = 20;
      return true;
    };
    editor->NewCommand();
  }
  void TearDown() override {
    editor.reset();
    SetMessageDlgHook({});
  }
  int BlackPixels() const {
    int n = 0;
    for (int y = 0; y < editor->Document.height(); ++y)
      for (int x = 0; x < editor->Document.width(); ++x) n += qGray(editor->Document.pixel(x, y)) < 128;
    return n;
  }
  void Drag(QPoint from, QPoint to) {
    editor->MouseDown(from, Qt::LeftButton);
    editor->MouseMove(to, Qt::LeftButton);
    editor->MouseUp(to, Qt::LeftButton);
  }

  std::unique_ptr<TGraphicEditor> editor;
  std::vector<QString> shown;
  std::vector<int> answers;
};

TEST(GraphicEditorStart, ANewPictureHasALiveOverview) {
  EnsureDesignerGlobals();
  TGraphicEditor editor;
  NewPanelPicture(editor);
  ASSERT_EQ(editor.Document.size(), QSize(240, 104));
  for (int y = 0; y < 104; ++y)
    for (int x = 0; x < 240; ++x) ASSERT_EQ(editor.Document.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
  EXPECT_FALSE(editor.Modified);
  EXPECT_TRUE(editor.FileName.empty());
  editor.show();
  editor.SetZoom(4);
  EXPECT_TRUE(editor.Overview->isVisible());
  // A line drawn shows in the overview at once, before anything is saved.
  editor.Tool = gtLinie;
  editor.MouseDown(QPoint(4 * 2, 4 * 3), Qt::LeftButton);
  editor.MouseMove(QPoint(4 * 20, 4 * 3), Qt::LeftButton);
  editor.MouseUp(QPoint(4 * 20, 4 * 3), Qt::LeftButton);
  const QImage& shown = editor.Overview->Picture();
  ASSERT_EQ(shown.size(), QSize(240, 104));
  int black = 0;
  for (int x = 0; x < 240; ++x) black += qGray(shown.pixel(x, 3)) < 128;
  EXPECT_EQ(black, 19);
  editor.SetZoom(1);
  EXPECT_FALSE(editor.Overview->isVisible());
  editor.Modified = false;  // no question on closing
}

// With a language file the editor's menus and commands are translated, a command whose German
// text ends in a blank ("Farbtausch ") too, shown trimmed.
TEST(GraphicEditorStart, WithALanguageFileItsMenusAndCommandsAreTranslated) {
  EnsureDesignerGlobals();
  const TempFolder folder;
  const TLanguageTable table(folder.File("LANGUAGE.TXML"), {{"Spezial", "Special"}, {"Farbtausch", "Swap colours"}});
  TGraphicEditor editor;
  EXPECT_NE(ActionOf(editor, "Special"), nullptr);
  EXPECT_NE(ActionOf(editor, "Swap colours"), nullptr);
  EXPECT_EQ(ActionOf(editor, "Farbtausch "), nullptr);
}

// The overview window opens beside the editor, never over its menu or tool bar.
TEST(GraphicEditorStart, OverviewOpensBesideTheToolBar) {
  EnsureDesignerGlobals();
  TGraphicEditor editor;
  NewPanelPicture(editor);
  editor.setGeometry(40, 60, 420, 320);
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  editor.SetZoom(4);
  ASSERT_TRUE(editor.Overview->isVisible());
  auto* bar = editor.findChild<QToolBar*>();
  ASSERT_NE(bar, nullptr);
  const QRect barOnScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
  EXPECT_FALSE(editor.Overview->frameGeometry().intersects(barOnScreen))
      << "overview at " << editor.Overview->x() << "," << editor.Overview->y() << " over the tool bar at "
      << barOnScreen.x() << "," << barOnScreen.y();
  EXPECT_FALSE(editor.Overview->frameGeometry().intersects(editor.frameGeometry()));
  editor.Modified = false;
}

// Text drawn into the picture has only the picture's two colours, no grey edges.
TEST_F(GraphicEditorTest, TextHasNoGreyPixels) {
  editor->AskText = [](QStringList& lines, QFont& font) {
    lines = {QStringLiteral("Wohnzimmer"), QStringLiteral("Äquator 21°")};
    font = QFont(QStringLiteral("Sans"), 11);
    return true;
  };
  editor->Tool = gtText;
  editor->MouseDown(QPoint(1, 1), Qt::LeftButton);
  editor->MouseUp(QPoint(1, 1), Qt::LeftButton);
  int black = 0, other = 0;
  for (int y = 0; y < editor->Document.height(); ++y)
    for (int x = 0; x < editor->Document.width(); ++x) {
      const QRgb c = editor->Document.pixel(x, y) & 0xFFFFFF;
      if (c == 0) ++black;
      else if (c != 0xFFFFFF) ++other;
    }
  EXPECT_GT(black, 20);
  EXPECT_EQ(other, 0) << "grey pixels in a two-colour picture";
}

TEST_F(GraphicEditorTest, RectangleShowsOnlyInTheViewWhileDragged) {
  ASSERT_EQ(editor->Document.size(), QSize(40, 20));
  EXPECT_FALSE(editor->Modified);
  editor->Tool = gtRechteck;
  editor->MouseDown(QPoint(2, 2), Qt::LeftButton);
  editor->MouseMove(QPoint(12, 8), Qt::LeftButton);
  EXPECT_TRUE(editor->RubberBand());
  EXPECT_EQ(BlackPixels(), 0);
  editor->MouseUp(QPoint(12, 8), Qt::LeftButton);
  EXPECT_FALSE(editor->RubberBand());
  EXPECT_EQ(BlackPixels(), 2 * 11 + 2 * 5);  // the outline of 11 x 7 pixels
  EXPECT_TRUE(editor->Modified);
  editor->UndoCommand();
  EXPECT_EQ(BlackPixels(), 0);
}

TEST_F(GraphicEditorTest, GridSnapsClicksAtZoomOne) {
  editor->SetGridText(QStringLiteral("10"));
  EXPECT_EQ(editor->GridStep, 10);
  editor->Tool = gtLinie;
  editor->MouseDown(QPoint(14, 4), Qt::LeftButton);
  EXPECT_EQ(editor->StartPt, QPoint(10, 0));
  editor->MouseUp(QPoint(15, 4), Qt::LeftButton);
  EXPECT_EQ(editor->EndPt, QPoint(20, 0));
  editor->SetGridText(QStringLiteral("abc"));
  EXPECT_EQ(editor->GridStep, 1);
}

TEST_F(GraphicEditorTest, FloodFillAndFreehandWithTheBackgroundColour) {
  editor->Tool = gtRechteck;
  Drag(QPoint(0, 0), QPoint(9, 9));
  editor->Tool = gtFuellen;
  editor->MouseDown(QPoint(5, 5), Qt::LeftButton);
  editor->MouseUp(QPoint(5, 5), Qt::LeftButton);
  EXPECT_EQ(BlackPixels(), 100);
  editor->Tool = gtFreihand;
  editor->MouseDown(QPoint(2, 5), Qt::RightButton);
  editor->MouseMove(QPoint(7, 5), Qt::RightButton);
  editor->MouseUp(QPoint(7, 5), Qt::RightButton);
  EXPECT_EQ(BlackPixels(), 94);  // the right button draws white
  editor->Tool = gtFarbe;
  editor->MouseDown(QPoint(20, 15), Qt::LeftButton);
  EXPECT_EQ(editor->Pen.color(), QColor(Qt::white));
}

TEST_F(GraphicEditorTest, SelectionFloatsScalesAndDrops) {
  NewPanelPicture(*editor);
  editor->Tool = gtRechteck;
  Drag(QPoint(0, 0), QPoint(99, 49));
  editor->Tool = gtMarkieren;
  Drag(QPoint(0, 0), QPoint(100, 50));
  ASSERT_TRUE(editor->Selection.Active);
  EXPECT_EQ(editor->Selection.Image.size(), QSize(100, 50));
  EXPECT_EQ(BlackPixels(), 0);  // the picture under it is cleared
  editor->ScaleSelection(110);
  EXPECT_EQ(editor->Selection.Image.size(), QSize(110, 55));
  editor->ScaleSelection(90);
  EXPECT_EQ(editor->Selection.Image.size(), QSize(99, 50));
  editor->InvertSelection();
  editor->MirrorSelection(true);
  editor->DropSelection();
  EXPECT_FALSE(editor->Selection.Active);
  EXPECT_GT(BlackPixels(), 99 * 40);

  editor->SelectAll();
  editor->CutCommand();  // not moved: the picture is cleared where it lay
  EXPECT_EQ(BlackPixels(), 0);
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(240, 104));
}

TEST_F(GraphicEditorTest, ChangingTheZoomDropsTheSelectionWhereItLay) {
  editor->Tool = gtRechteck;
  Drag(QPoint(10, 5), QPoint(21, 16));
  const QImage before = editor->Document.copy();
  editor->Tool = gtMarkieren;
  Drag(QPoint(8, 4), QPoint(24, 18));
  ASSERT_TRUE(editor->Selection.Active);
  ASSERT_EQ(BlackPixels(), 0);
  // The zoom box: the floating part goes back into the picture at its place, not at the place
  // its view position would mean at the new zoom.
  emit editor->CBZoom->activated(3);
  EXPECT_EQ(editor->Zoom, 4);
  EXPECT_FALSE(editor->Selection.Active);
  EXPECT_EQ(editor->Document, before);
  // Back to zoom 1 with a selection made at zoom 4: again in place.
  editor->Tool = gtMarkieren;
  Drag(QPoint(4 * 8, 4 * 4), QPoint(4 * 24, 4 * 18));
  ASSERT_TRUE(editor->Selection.Active);
  emit editor->CBZoom->activated(0);
  EXPECT_FALSE(editor->Selection.Active);
  EXPECT_EQ(editor->Document, before);
}

TEST_F(GraphicEditorTest, SavingWritesAOneBitBmpAndReadsItBack) {
  TempFolder folder("grafik");
  // A colour picture: yellow background, dark blue square.
  editor->Document.fill(QColor(255, 255, 0));
  for (int y = 5; y < 10; ++y)
    for (int x = 5; x < 10; ++x) editor->Document.setPixel(x, y, qRgb(0, 0, 128));
  editor->Modified = true;
  const std::string file = folder.File("bild");
  editor->AskSaveFile = [&] { return file; };
  ASSERT_TRUE(editor->SaveCommand());
  EXPECT_EQ(editor->FileName, file + ".bmp");
  EXPECT_FALSE(editor->Modified);
  EXPECT_EQ(BmpBitsPerPixel(FileBytes(file + ".bmp")), 1);
  EXPECT_EQ(BlackPixels(), 25);
  EXPECT_EQ(editor->Document.pixel(0, 0), qRgb(255, 255, 255));

  // Loaded again as it was written.
  editor->AskOpenFile = [&] { return file + ".bmp"; };
  editor->Document.fill(Qt::black);
  editor->Modified = true;
  answers = {IDNO};
  editor->LoadCommand();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QStringLiteral("Möchten Sie die Änderungen speichern?"));
  EXPECT_EQ(BlackPixels(), 25);

  // A file that cannot be opened, or whose bytes cannot be written at the close (a full disk), is
  // named and the picture stays modified.
  for (const std::string& bad : {folder.File("fehlt/bild.bmp"), std::string("/dev/full")}) {
    SCOPED_TRACE(bad);
    shown.clear();
    editor->Modified = true;
    EXPECT_FALSE(editor->SaveFile(bad));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("Die Grafik konnte nicht gespeichert werden:\n") + QString::fromStdString(bad));
    EXPECT_TRUE(editor->Modified);
  }
}

// A file stepped to with the arrow keys in the file dialog and taken with Enter is the chosen
// file, as a clicked one is; after a click, the keys move the choice on.
TEST(GraphicFileDialog, TheFileSteppedToWithTheKeysIsChosen) {
  EnsureDesignerGlobals();
  TempFolder folder;
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
    QImage picture(8, 4, QImage::Format_Mono);
    picture.fill(1);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder.File(name)), "BMP"));
  }
  const auto listed = [](TLadenDialog& dialog) {
    const QModelIndex root = dialog.Files->rootIndex();
    return root.isValid() ? dialog.Files->model()->rowCount(root) : 0;
  };
  const auto rowOf = [](TLadenDialog& dialog, const char* name) {
    const QModelIndex root = dialog.Files->rootIndex();
    for (int row = 0; row < dialog.Files->model()->rowCount(root); ++row)
      if (dialog.Files->model()->index(row, 0, root).data().toString() == QLatin1String(name)) return row;
    return -1;
  };
  {
    // Only keys: Home to the first file, Down to the second, Enter.
    TLadenDialog dialog(nullptr, QString::fromStdString(folder.Dir().string()));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed(dialog) == 3; }));
    dialog.Files->model()->sort(0);
    ASSERT_EQ(rowOf(dialog, "b.bmp"), 1);
    dialog.Files->setFocus();
    QTest::keyClick(dialog.Files, Qt::Key_Home);
    QTest::keyClick(dialog.Files, Qt::Key_Down);
    QTest::keyClick(dialog.Files, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenFile(), folder.File("b.bmp"));
  }
  {
    // The first file clicked, then Down and OK: the file below it.
    TLadenDialog dialog(nullptr, QString::fromStdString(folder.Dir().string()));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed(dialog) == 3; }));
    dialog.Files->model()->sort(0);
    const QModelIndex first = dialog.Files->model()->index(0, 0, dialog.Files->rootIndex());
    QTest::mouseClick(dialog.Files->viewport(), Qt::LeftButton, {}, dialog.Files->visualRect(first).center());
    ASSERT_EQ(dialog.Files->currentIndex(), first);
    QTest::keyClick(dialog.Files, Qt::Key_Down);
    dialog.BOpen->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenFile(), folder.File("b.bmp"));
  }
}

TEST_F(GraphicEditorTest, CancelledNewKeepsThePictureAndForgetsItsFile) {
  editor->Tool = gtLinie;
  Drag(QPoint(0, 0), QPoint(30, 0));
  editor->FileName = "/irgendwo/bild.bmp";
  editor->AskNewSize = [](int&, int&) { return false; };
  answers = {IDNO};
  editor->NewCommand();
  EXPECT_EQ(editor->Document.size(), QSize(40, 20));
  EXPECT_EQ(BlackPixels(), 31);
  EXPECT_TRUE(editor->FileName.empty());
  EXPECT_FALSE(editor->Modified);
}

TEST_F(GraphicEditorTest, DeleteAnsweredNoKeepsThePicture) {
  editor->Tool = gtLinie;
  Drag(QPoint(0, 0), QPoint(30, 0));
  answers = {IDNO};
  editor->DeleteCommand();
  EXPECT_EQ(BlackPixels(), 31);
  answers = {IDYES};
  editor->DeleteCommand();
  EXPECT_EQ(BlackPixels(), 0);
}

TEST_F(GraphicEditorTest, ColourSwapAndBrighten) {
  editor->Document.fill(QColor(128, 128, 128));
  editor->Brighten();
  EXPECT_EQ(editor->Document.pixelColor(0, 0), QColor(192, 192, 192));
  editor->Brighten();
  EXPECT_EQ(editor->Document.pixelColor(0, 0), QColor(255, 255, 0));
  editor->ReplaceColour(QColor(255, 255, 0), Qt::black);
  EXPECT_EQ(BlackPixels(), 800);
}

TEST_F(GraphicEditorTest, ColourDialogTakesAFloatingSelectionBackWhenActivated) {
  QAction* swap = ActionOf(*editor, QStringLiteral("Farbtausch "));
  ASSERT_NE(swap, nullptr);
  swap->trigger();
  auto* dialog = editor->findChild<TFarbtausch*>();
  ASSERT_NE(dialog, nullptr);
  // Back in the picture while the dialog stays open: a line, then a part of it marked.
  editor->Tool = gtLinie;
  Drag(QPoint(0, 2), QPoint(30, 2));
  ASSERT_EQ(BlackPixels(), 31);
  editor->Tool = gtMarkieren;
  Drag(QPoint(0, 0), QPoint(10, 5));
  ASSERT_TRUE(editor->Selection.Active);
  const QImage marked = editor->Document.copy();  // the marked part lifted out
  // The user returns to the dialog and swaps black for white.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(dialog, &activate);
  EXPECT_FALSE(editor->Selection.Active);
  EXPECT_EQ(BlackPixels(), 31);  // the marked part is back in the picture
  dialog->SetColours(Qt::black, Qt::white);
  dialog->BApply->click();
  EXPECT_EQ(BlackPixels(), 0);  // the whole line, the part that floated too
  // One step back undoes the swap alone.
  editor->UndoCommand();
  EXPECT_EQ(BlackPixels(), 31);
  EXPECT_NE(editor->Document, marked);
  dialog->close();
}

TEST_F(GraphicEditorTest, NewPictureDialogAsksForBothValues) {
  TDateiNeu dialog;
  dialog.EWidth->setText(QStringLiteral("100"));
  dialog.accept();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QStringLiteral(" Bitte geben Sie Werte für Höhe und Breite der Grafik ein ! "));
  dialog.EHeight->setText(QStringLiteral("900"));
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.PictureWidth, 100);
  EXPECT_EQ(dialog.PictureHeight, 900);
  TDateiNeu max;
  max.RBMax->setChecked(true);
  EXPECT_EQ(max.EWidth->text(), QStringLiteral("240"));
  EXPECT_FALSE(max.EWidth->isEnabled());
}

// The editor opens without a picture; "Datei Neu" makes one of the typed size, larger than the
// panel too (the designer cuts it when it places it), and refuses only a size beyond its memory.
TEST_F(GraphicEditorTest, OpensWithoutAPictureAndNewTakesTheTypedSize) {
  TGraphicEditor fresh;
  EXPECT_TRUE(fresh.Document.isNull());
  EXPECT_FALSE(fresh.Modified);
  // Nothing to save yet: no file name is asked for and no file written.
  TempFolder folder("leer");
  int asked = 0;
  fresh.AskSaveFile = [&] {
    ++asked;
    return folder.File("leer.bmp");
  };
  for (const char* save : {"Save", "&Sichern", "Sichern &als"}) {
    ASSERT_NE(ActionOf(fresh, QString::fromUtf8(save)), nullptr) << save;
    ActionOf(fresh, QString::fromUtf8(save))->trigger();
  }
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder.File("leer.bmp"))));
  QAction* make = ActionOf(fresh, QStringLiteral("Datei Neu"));
  ASSERT_NE(make, nullptr);
  const auto answer = [&](const QString& width, const QString& height, bool refused) {
    OnNextDialog<TDateiNeu>([width, height, refused](TDateiNeu& dialog) {
      QTest::keyClicks(dialog.EWidth, width);
      QTest::keyClicks(dialog.EHeight, height);
      dialog.accept();
      EXPECT_EQ(dialog.isVisible(), refused);
      if (refused) dialog.reject();
    });
    make->trigger();
  };
  answer(QStringLiteral("99999"), QStringLiteral("99999"), true);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QStringLiteral("Eine Grafik von 99999 x 99999 Pixeln ist für den Grafikeditor zu groß."));
  EXPECT_TRUE(fresh.Document.isNull());
  answer(QStringLiteral("500"), QStringLiteral("300"), false);
  ASSERT_EQ(fresh.Document.size(), QSize(500, 300));
  EXPECT_EQ(fresh.Document.pixel(499, 299) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_FALSE(fresh.Modified);
}

// The colour grid chooses the colours the editor draws with (left button the foreground, right
// button the background), and the squares "vordergrund" and "hintergrund" show them.
TEST_F(GraphicEditorTest, TheColourGridChoosesTheDrawingColours) {
  const auto shown = [&](const char* square) {
    auto* label = editor->findChild<QLabel*>(QString::fromLatin1(square));
    return label ? label->grab().toImage().pixelColor(label->width() / 2, label->height() / 2) : QColor();
  };
  EXPECT_EQ(shown("vordergrund"), QColor(Qt::black));
  EXPECT_EQ(shown("hintergrund"), QColor(Qt::white));
  ActionOf(*editor, QStringLiteral("Farbtausch "))->trigger();
  auto* dialog = editor->findChild<TFarbtausch*>();
  ASSERT_NE(dialog, nullptr);
  const auto cell = [&](const QColor& colour) {
    for (QLabel* l : dialog->findChildren<QLabel*>())
      if (l->property("colour").value<QColor>() == colour) return l;
    return static_cast<QLabel*>(nullptr);
  };
  ASSERT_NE(cell(Qt::red), nullptr);
  QTest::mouseClick(cell(Qt::red), Qt::LeftButton);
  QTest::mouseClick(cell(Qt::blue), Qt::RightButton);
  EXPECT_EQ(editor->Pen.color(), QColor(Qt::red));
  EXPECT_EQ(editor->Brush.color(), QColor(Qt::blue));
  EXPECT_EQ(shown("vordergrund"), QColor(Qt::red));
  EXPECT_EQ(shown("hintergrund"), QColor(Qt::blue));
  // A line in the foreground colour, freehand with the right button in the background colour.
  editor->Tool = gtLinie;
  Drag(QPoint(0, 2), QPoint(30, 2));
  EXPECT_EQ(editor->Document.pixelColor(10, 2), QColor(Qt::red));
  editor->Tool = gtFreihand;
  editor->MouseDown(QPoint(0, 5), Qt::RightButton);
  editor->MouseMove(QPoint(30, 5), Qt::RightButton);
  editor->MouseUp(QPoint(30, 5), Qt::RightButton);
  EXPECT_EQ(editor->Document.pixelColor(10, 5), QColor(Qt::blue));
  // A colour picked from the picture shows in its square as well.
  editor->Tool = gtFarbe;
  editor->MouseDown(QPoint(20, 15), Qt::LeftButton);
  EXPECT_EQ(shown("vordergrund"), QColor(Qt::white));
  dialog->close();
}

// "Einfügen", "Einfügen aus ..." and "Alles markieren" float at the top left of the visible part
// of a zoomed, scrolled picture; scrolling draws the view anew and drops the floating part where
// it lay.
TEST_F(GraphicEditorTest, PastedPartsFloatAtTheVisibleTopLeftAndScrollingDropsThem) {
  TempFolder folder("einfuegen");
  QImage part(10, 10, QImage::Format_RGB32);
  part.fill(Qt::black);
  const std::string file = folder.File("teil.bmp");
  ASSERT_TRUE(part.save(QString::fromStdString(file)));
  editor->AskOpenFile = [&] { return file; };
  NewPanelPicture(*editor);
  editor->resize(400, 300);
  editor->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
  editor->SetZoom(4);
  QScrollBar* across = editor->Scroller->horizontalScrollBar();
  QScrollBar* down = editor->Scroller->verticalScrollBar();
  ASSERT_TRUE(QTest::qWaitFor([&] { return across->maximum() > 500 && down->maximum() > 200; }));
  for (const char* command : {"Einfügen", "Einfügen aus ...", "Alles markieren"}) {
    SCOPED_TRACE(command);
    editor->Document.fill(Qt::white);
    QApplication::clipboard()->setImage(part);
    across->setValue(401);
    down->setValue(202);
    ActionOf(*editor, QString::fromUtf8(command))->trigger();
    ASSERT_TRUE(editor->Selection.Active);
    EXPECT_EQ(editor->Selection.Pos, QPoint(404, 204));  // picture pixel 101, 51
    across->setValue(0);
    EXPECT_FALSE(editor->Selection.Active);
    if (std::string(command) != "Alles markieren") {
      EXPECT_EQ(qGray(editor->Document.pixel(101, 51)), 0);
      EXPECT_EQ(qGray(editor->Document.pixel(110, 60)), 0);
      EXPECT_EQ(qGray(editor->Document.pixel(111, 61)), 255);
      EXPECT_EQ(qGray(editor->Document.pixel(100, 50)), 255);
    }
  }
  editor->Modified = false;
}

// A picture the user answered Yes to keep is not replaced when it could not be saved: not by
// "Laden", "Neu" or "Neu aus Zwischenablage", whether the file name was refused or the write failed.
TEST_F(GraphicEditorTest, APictureThatCouldNotBeSavedIsNotReplaced) {
  TempFolder folder("grafik");
  const std::string other = folder.File("anders.bmp");
  QImage picture(10, 10, QImage::Format_RGB32);
  picture.fill(Qt::black);
  ASSERT_TRUE(picture.save(QString::fromStdString(other), "BMP"));
  for (const std::string& target : {std::string(), folder.File("fehlt/bild.bmp")}) {
    for (const char* command : {"&Laden", "&Neu", "Neu aus Zwischenablage"}) {
      SCOPED_TRACE(target + " " + command);
      editor->Tool = gtLinie;
      editor->Document.fill(Qt::white);
      Drag(QPoint(0, 0), QPoint(30, 0));
      ASSERT_EQ(BlackPixels(), 31);
      editor->FileName.clear();
      editor->AskSaveFile = [&] { return target; };
      editor->AskOpenFile = [&] { return other; };
      editor->AskNewSize = [](int& w, int& h) {
        w = 20;
        h = 20;
        return true;
      };
      QApplication::clipboard()->setImage(picture);
      answers = {IDYES, IDOK};
      shown.clear();
      ActionOf(*editor, QString::fromUtf8(command))->trigger();
      EXPECT_EQ(editor->Document.size(), QSize(40, 20));
      EXPECT_EQ(BlackPixels(), 31);
      EXPECT_TRUE(editor->Modified);
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown[0], QStringLiteral("Möchten Sie die Änderungen speichern?"));
    }
  }
  editor->Modified = false;
}

// The editor ends with the window it belongs to: a modified picture is asked about first, and one
// that could not be saved keeps that window open.
TEST_F(GraphicEditorTest, ClosingTheProgrammeAsksAboutAModifiedPicture) {
  TempFolder folder("grafik");
  QWidget host;
  TGraphicEditor* owned = ModifiedEditorOf(host);
  ASSERT_TRUE(owned->Modified);
  host.show();
  owned->show();

  // Yes, but the picture cannot be written: the window stays, the picture too.
  owned->AskSaveFile = [&] { return folder.File("fehlt/bild.bmp"); };
  answers = {IDYES, IDOK};
  shown.clear();
  EXPECT_FALSE(host.close());
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], QStringLiteral("Möchten Sie die Änderungen speichern?"));
  EXPECT_TRUE(host.isVisible());
  EXPECT_TRUE(owned->Modified);

  // Yes with a file that can be written: saved, and the window closes.
  const std::string file = folder.File("bild.bmp");
  owned->AskSaveFile = [&] { return file; };
  answers = {IDYES};
  shown.clear();
  EXPECT_TRUE(host.close());
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(file)));
  EXPECT_FALSE(owned->Modified);
}

// "Nein" when the editor closes stands: the programme ending afterwards asks nothing more about
// the picture; reopened and closed again, the editor asks again.
TEST_F(GraphicEditorTest, TheAnswerNoAtTheEditorsCloseStandsWhenTheProgrammeEnds) {
  QWidget host;
  TGraphicEditor* owned = ModifiedEditorOf(host);
  host.show();
  owned->show();

  answers = {IDNO};
  shown.clear();
  EXPECT_TRUE(owned->close());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QStringLiteral("Möchten Sie die Änderungen speichern?"));
  EXPECT_FALSE(owned->isVisible());

  owned->show();
  answers = {IDNO};
  EXPECT_TRUE(owned->close());
  EXPECT_EQ(shown.size(), 2u);

  EXPECT_TRUE(host.close());
  EXPECT_EQ(shown.size(), 2u) << "asked again when the programme ended: " << shown.back().toStdString();
}

}  // namespace
}  // namespace zyn::test
