// Dialogs as a user meets them after a keystroke or a glance: the parameter dialog of a link
// stands over the middle of the main window that opened it; in the graphic editor's "Laden" a
// picture stepped to with the arrow keys and taken with Enter is the one loaded (read back from
// the file "Sichern als" writes, by the BMP layout); the visualisation designer's "Eigenschaften"
// left with "Abbrechen" changes nothing, so "Schließen" asks nothing and the file stays as saved.

#include "display/ui/GrafikDialoge.h"
#include "display/ui/Grafikeditor.h"
#include "logic/FrFunktion.h"
#include "logic/LinkListView.h"
#include "logic/LogicDialogs.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "shell/FrameManager.h"
#include "tests/journeys/DesignerJourney.h"
#include "tests/support/Files.h"
#include "tests/support/TestHome.h"
#include "visu/ui/FrameVisuEntwurf.h"
#include "visu/ui/VisuPageFrame.h"
#include "visu/ui/VisuPropertyDialogs.h"
#include "widgets/common/Mkgrid.h"
#include "widgets/controls/ZCLSpinEdit.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

// The dark pixels of a BMP file of 1 bit per pixel, read by the file's layout (the header's offset
// of the bits at 10, width at 18, height at 22 (bottom-up when positive), bits per pixel at 28, the
// colour table at 54, each row padded to four bytes), row by row as text: '#' dark, '.' light.
// Empty when the file is not such a BMP.
std::vector<std::string> MonoBmpRows(const std::string& bytes) {
  const auto u8 = [&](size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes.at(at))); };
  const auto u32 = [&](size_t at) { return u8(at) | u8(at + 1) << 8 | u8(at + 2) << 16 | u8(at + 3) << 24; };
  if (bytes.size() < 62 || bytes.compare(0, 2, "BM") != 0 || (u8(28) | u8(29) << 8) != 1) return {};
  const uint32_t offset = u32(10);
  const auto width = static_cast<int32_t>(u32(18));
  const auto height = static_cast<int32_t>(u32(22));
  const int rows = height < 0 ? -height : height;
  const size_t stride = static_cast<size_t>((width + 31) / 32 * 4);
  if (width <= 0 || offset + stride * static_cast<size_t>(rows) > bytes.size()) return {};
  // Colour table entries as blue, green, red, reserved.
  const auto dark = [&](int index) {
    const size_t at = 54 + static_cast<size_t>(index) * 4;
    return u8(at) + u8(at + 1) + u8(at + 2) < 3 * 128;
  };
  std::vector<std::string> shown(static_cast<size_t>(rows), std::string(static_cast<size_t>(width), '.'));
  for (int r = 0; r < rows; ++r) {
    const size_t row = offset + stride * static_cast<size_t>(r);
    const int y = height < 0 ? r : rows - 1 - r;
    for (int x = 0; x < width; ++x) {
      const int bit = (u8(row + static_cast<size_t>(x / 8)) >> (7 - x % 8)) & 1;
      if (dark(bit)) shown[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
    }
  }
  return shown;
}

// A picture of the rows ('#' dark) saved as a BMP of 1 bit per pixel.
bool SavePicture(const std::vector<std::string>& rows, const std::string& file) {
  QImage picture(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), QImage::Format_Mono);
  picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixel(x, y, rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#' ? 0 : 1);
  return picture.save(QString::fromStdString(file), "BMP");
}

class ParameterDialogPlace : public TJourney {};

// The link's parameter dialog, opened by "Verbinden" with "Treppenlicht", stands with its middle
// over the middle of the main window, at the size it is shown with.
TEST_F(ParameterDialogPlace, TheLinksParameterDialogStandsOverTheMiddleOfTheMainWindow) {
  StartProgram();
  NewProject(QStringLiteral("Mitte-1"), QStringLiteral("Mitte"));
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb")) << "shown instead: " << CurrentPage();
  ASSERT_NO_FATAL_FAILURE(
      AddModulesWithDefaultNames({QStringLiteral("Eingangsmodule"), QStringLiteral("Ausgangsmodule")}));
  ASSERT_TRUE(WaitFor([&] { return ItemEnabled("Funktion"); })) << "the link page stayed disabled";
  SideBarClick("FrFunktion");
  ASSERT_TRUE(WaitForPage("FrFunktion"));
  auto* page = dynamic_cast<TFrFunktion*>(Main().FM->GetFrame(QStringLiteral("FrFunktion")));
  ASSERT_TRUE(page);
  // The first push button and the first output of the switching module, the only output module.
  ASSERT_TRUE(WaitFor([&] { return page->OAusgang->count() == 1 && page->AGrid->rowCount() > 1; }));
  ASSERT_TRUE(page->OAusgang->currentText().contains(QStringLiteral("Schaltmodul")))
      << page->OAusgang->currentText().toStdString();
  ClickRowWith(page->EGrid, QStringLiteral("INP.00.00"));
  ClickRowWith(page->AGrid, QStringLiteral("Ausgang 1"));
  Choose(page->BAusgang, QStringLiteral("Treppenlicht"));
  const int linksBefore = page->LVerbindungen->count();

  QRect dialogFrame, mainFrame;
  std::string picture;
  OnDialog(QStringLiteral("Parameter für Ausgangsbefehl"), [&](QWidget* dialog) {
    auto* form = qobject_cast<TFrmParameter*>(dialog);
    ASSERT_TRUE(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog->windowHandle()));
    TZCLSpinEdit* value = form->SpinEdit[1];
    Click(value);
    ASSERT_TRUE(WaitFor([&] { return value->hasFocus(); }));
    Keys({QStringLiteral("ctrl+a")});
    Type(QStringLiteral("120"));
    ASSERT_TRUE(WaitFor([&] { return value->Text() == QStringLiteral("120"); }));
    // Where the window manager shows the two windows, frames included (once it has framed the
    // dialog). Asked of the windows themselves: a widget keeps the frame it learnt at its last
    // move, and a dialog framed where it stands is not moved.
    QWindow* dialogWindow = dialog->windowHandle();
    ASSERT_TRUE(WaitFor([&] { return dialogWindow->frameGeometry() != dialogWindow->geometry(); }))
        << "the window manager did not frame the dialog";
    dialogFrame = dialogWindow->frameGeometry();
    mainFrame = Main().windowHandle()->frameGeometry();
    picture = Screenshot("parameter_dialog_over_the_main_window");
    ClickButton(dialog, QStringLiteral("OK"));
  });
  Click(page->BtnVerbinde);
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_TRUE(WaitFor([&] { return page->LVerbindungen->count() == linksBefore + 1; })) << "no link was made";
  const QPoint off = dialogFrame.center() - mainFrame.center();
  EXPECT_LE(off.manhattanLength(), 2) << "the dialog " << dialogFrame.width() << " x " << dialogFrame.height() << " at "
                                      << dialogFrame.x() << ", " << dialogFrame.y() << ", the main window "
                                      << mainFrame.width() << " x " << mainFrame.height() << " at " << mainFrame.x()
                                      << ", " << mainFrame.y() << " (" << picture << ")";
  EndProgram(QStringLiteral("Nein"));
}

class GraphicFileChoice : public TDesignerJourney {};

// In "Laden" of the graphic editor the folder is typed into the path field, the second of three
// pictures stepped to with the arrow keys and taken with Enter; the editor shows that picture, and
// "Sichern als" writes its pixels into a new file.
TEST_F(GraphicFileChoice, APictureSteppedToWithTheArrowKeysIsLoaded) {
  const std::string folder = TestHome() + "Bilder";
  fs::create_directories(folder);
  const std::vector<std::string> first = {"#.......", "#.......", "#.......", "#......."};
  const std::vector<std::string> second = {"##########", "#........#", "#..####..#", "#........#", "##########"};
  const std::vector<std::string> third = {"####", "####"};
  ASSERT_TRUE(SavePicture(first, folder + "/a_pfeil.bmp"));
  ASSERT_TRUE(SavePicture(second, folder + "/b_rahmen.bmp"));
  ASSERT_TRUE(SavePicture(third, folder + "/c_balken.bmp"));
  ASSERT_EQ(MonoBmpRows(ReadWholeFile(folder + "/b_rahmen.bmp")), second) << "the picture was not written as made";

  StartProgram();
  NewProject(QStringLiteral("Grafik-5"), QStringLiteral("Bilder"));
  ASSERT_NO_FATAL_FAILURE(OpenDesignerOnANewDisplay());
  TDisplay* d = Designer();
  Click(d->BEditor);
  TGraphicEditor* editor = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (editor = d->findChild<TGraphicEditor*>()) && editor->isVisible(); }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));

  QString stepped;
  OnDialog(QStringLiteral("Datei laden"), [&](QWidget* dialog) {
    auto* chooser = dynamic_cast<TLadenDialog*>(dialog);
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog->windowHandle()));
    TypeOver(chooser->EPath, QString::fromStdString(folder));
    Key(QStringLiteral("Return"));  // a folder: shown, the dialog stays
    QListView* files = chooser->Files;
    const auto listed = [&] {
      const QModelIndex root = files->rootIndex();
      return root.isValid() ? files->model()->rowCount(root) : 0;
    };
    ASSERT_TRUE(WaitFor([&] { return chooser->Folder() == QString::fromStdString(folder) && listed() == 3; }))
        << "the folder's pictures are not listed";
    // Into the list without a click: Tab from the path field until the list has the focus.
    for (int i = 0; i < 8 && !files->hasFocus(); ++i) {
      Key(QStringLiteral("Tab"));
      ASSERT_TRUE(WaitForKeyHandled(Qt::Key_Tab));
    }
    ASSERT_TRUE(files->hasFocus()) << "Tab did not reach the file list";
    const auto selected = [&] {
      const QModelIndex current = files->currentIndex();
      return current.isValid() && files->selectionModel()->isSelected(current) ? current.data().toString() : QString();
    };
    const QString wanted = QStringLiteral("b_rahmen.bmp");
    for (int i = 0; i < 6 && selected() != wanted; ++i) {
      const bool down = selected().isEmpty() || selected() < wanted;
      Key(down ? QStringLiteral("Down") : QStringLiteral("Up"));
      ASSERT_TRUE(WaitForKeyHandled(down ? Qt::Key_Down : Qt::Key_Up));
    }
    stepped = selected();
    Key(QStringLiteral("Return"));
  });
  ASSERT_NO_FATAL_FAILURE(MenuBarCommand(editor->menuBar(), QStringLiteral("Datei"), QStringLiteral("Laden")));
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_EQ(stepped, QStringLiteral("b_rahmen.bmp")) << "the arrow keys did not reach the picture";
  ASSERT_TRUE(WaitFor([&] { return editor->Document.size() == QSize(10, 5); }))
      << "the picture stepped to was not loaded: " << editor->Document.width() << " x " << editor->Document.height();

  const std::string copy = TestHome() + "kopie.bmp";
  AnswerFileDialog(QStringLiteral("Bild sichern unter"), copy);
  ASSERT_NO_FATAL_FAILURE(MenuBarCommand(editor->menuBar(), QStringLiteral("Datei"), QStringLiteral("Sichern als")));
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_TRUE(WaitFor([&] { return fs::exists(copy) && fs::file_size(copy) > 62; })) << "nothing was saved";
  EXPECT_EQ(MonoBmpRows(ReadWholeFile(copy)), second);
  ASSERT_NO_FATAL_FAILURE(MenuBarCommand(editor->menuBar(), QStringLiteral("Datei"), QStringLiteral("Exit")));
  ASSERT_TRUE(WaitFor([&] { return !editor->isVisible(); }));
  EndProgram(QStringLiteral("Nein"));
}

class VisuPropertiesCancel : public TJourney {};

// The LED's "Eigenschaften" with a text typed and the left edge changed, then "Abbrechen": the
// project is not marked, "Schließen" asks nothing and the saved file is unchanged.
TEST_F(VisuPropertiesCancel, CancelledPropertiesLeaveTheProjectAsSaved) {
  StartProgram();
  const std::string file = NewProject(QStringLiteral("Visu-Abbruch"), QStringLiteral("Haus"));
  TFrVisuEntwurf* designer = OpenVisuDesigner();
  ASSERT_NE(designer, nullptr) << "the visualisation designer did not open";
  TVisuDesignFrame* page = PlaceRoundLedOnANewPage(designer);
  ASSERT_NE(page, nullptr) << "no LED placed";
  QWidget* led = page->Controls()[0]->Self();
  const QRect placed = led->geometry();
  const auto savedAt = fs::exists(file) ? fs::last_write_time(file) : fs::file_time_type{};
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] {
    return GProjekt && !GProjekt->Modified && fs::exists(file) && fs::last_write_time(file) != savedAt;
  })) << "not saved";
  const std::string saved = ReadWholeFile(file);

  bool looked = false;
  OnDialog(QStringLiteral("Eigenschaften"), [&](QWidget* dialog) {
    auto* properties = dynamic_cast<TFrmDesign*>(dialog);
    ASSERT_NE(properties, nullptr);
    TypeOver(properties->Fields.OnText, QStringLiteral("Licht an"));
    Click(properties->Spin[0]);
    Keys({QStringLiteral("ctrl+a")});
    Type(QStringLiteral("40"));
    ASSERT_TRUE(WaitFor([&] { return led->x() == 40; })) << "the left edge did not follow the field";
    looked = true;
    ClickButton(dialog, QStringLiteral("Abbrechen"));
  });
  ASSERT_NO_FATAL_FAILURE(OpenControlMenu(led, QStringLiteral("Eigenschaften")));
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_TRUE(looked);
  EXPECT_EQ(led->geometry(), placed);

  // "Schließen": nothing was changed, so nothing is asked (a question would fail the journey as a
  // dialog nobody expected), and the file is as saved.
  MenuCommand({"Datei1", "Schlieen1"});
  ASSERT_TRUE(WaitFor([&] { return !GProjekt; })) << "the project stayed open";
  EXPECT_TRUE(Unexpected().empty());
  EXPECT_EQ(ReadWholeFile(file), saved);
  EndProgram();
}

}  // namespace
}  // namespace zyn::test
