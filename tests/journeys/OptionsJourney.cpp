// The folder paths of the options page: each "..." button sits at the right of its path edit; a
// click on it focuses the edit and opens the folder dialog, and the folder chosen there lands in
// that edit and, taken with "Übernehmen", in the options file. The edits show their bold font and
// their sunken window border on the screen.

#include "frames/FrOptionen.h"
#include "tests/journeys/Journey.h"
#include "tests/support/Files.h"
#include "widgets/controls/ZCLApplication.h"
#include "widgets/controls/ZCLCustomEdit.h"
#include "widgets/controls/ZCLDockSpeedButton.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

#include <filesystem>

namespace zyn::test {
namespace {

class Options : public TJourney {
 protected:
  // What the X server shows of a widget.
  static QImage OnScreen(QWidget* widget) {
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), widget->width(), widget->height()).toImage();
  }
  // The dark pixels (text) in a rectangle of an image.
  static int Ink(const QImage& image, const QRect& r) {
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) ink += qGray(image.pixel(x, y)) < 100;
    return ink;
  }
  // The ink of the text drawn in the font, cut to the width of the edit's text rectangle.
  static int InkOf(const QString& text, QFont font, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(0, QFontMetrics(font).ascent(), text);
    p.end();
    return Ink(image, image.rect());
  }
  // The options file's folder for projects, read by xmllint.
  static std::string StoredProjectFolder() {
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"),
                  {QStringLiteral("--xpath"), QStringLiteral("string((//ProjectPath | //@ProjectPath)[1])"),
                   QString::fromStdString(OptionsFile())});
    if (!xmllint.waitForFinished(10000)) return "(xmllint did not answer)";
    return xmllint.readAllStandardOutput().trimmed().toStdString();
  }
};

TEST_F(Options, AFolderButtonFocusesItsEditAndPutsTheChosenFolderIntoIt) {
  StartProgram();
  MenuCommand({"Einstellungen1", "Allgemein1"});
  ASSERT_TRUE(WaitForPage("FrOptionen"));
  auto* page = dynamic_cast<TFrOptionen*>(Main().FM->GetFrame(QStringLiteral("FrOptionen")));
  ASSERT_TRUE(page);
  ClickTab(page->PageControl1, QStringLiteral("Verzeichnisse"));
  TZCLEdit* edit = page->PPE;
  TZCLDockSpeedButton* button = page->BrowseButtons[0];
  ASSERT_TRUE(WaitFor([&] { return edit->isVisible() && button->isVisible(); })) << Screenshot("options_folders");

  // On the screen (kept as build/dev/journeys/options_folders_shown.png): the button beside its
  // edit, the edit's bold text and its sunken border.
  Screenshot("options_folders_shown");
  EXPECT_EQ(button->geometry(), QRect(edit->x() + edit->width() + 1, edit->y(), 22, edit->height()));
  const QImage shown = OnScreen(edit);
  const QString folder = edit->Text();
  ASSERT_FALSE(folder.isEmpty());
  const TRect t = edit->TextRect();
  const QRect textBox(t.Left, t.Top, t.Width(), t.Height());
  QFont regular = edit->font();
  regular.setBold(false);
  const int ink = Ink(shown, textBox);
  const int boldInk = InkOf(folder, edit->font(), textBox.size());
  const int regularInk = InkOf(folder, regular, textBox.size());
  EXPECT_LT(std::abs(ink - boldInk), std::abs(ink - regularInk))
      << "not the bold 8-point font: " << ink << " dark pixels, bold " << boldInk << ", regular " << regularInk
      << " " << Screenshot("options_font");
  const int middle = edit->height() / 2;
  if (!edit->GetThemedLook()) {
    // The sunken window border: shadow and dark shadow at the left and top, highlight at the right
    // and bottom.
    EXPECT_EQ(FromQColor(shown.pixelColor(0, middle)), ColorToRGB(clBtnShadow)) << Screenshot("options_bevel");
    EXPECT_EQ(FromQColor(shown.pixelColor(1, middle)), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(FromQColor(shown.pixelColor(edit->width() / 2, 0)), ColorToRGB(clBtnShadow));
    EXPECT_EQ(FromQColor(shown.pixelColor(edit->width() - 1, middle)), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(FromQColor(shown.pixelColor(edit->width() / 2, edit->height() - 1)), ColorToRGB(clBtnHighlight));
  } else {
    // The themed border: what the edit draws is what the screen shows, and it differs from the
    // edit's window colour inside.
    const QImage drawn = edit->grab().toImage();
    for (const QPoint& p : {QPoint(0, middle), QPoint(edit->width() - 1, middle), QPoint(edit->width() / 2, 0)})
      EXPECT_EQ(shown.pixelColor(p), drawn.pixelColor(p)) << p.x() << "," << p.y() << " " << Screenshot("options_bevel");
    EXPECT_NE(shown.pixelColor(0, middle), shown.pixelColor(textBox.right(), textBox.bottom()));
    // The "..." button beside it wears the style too: the theme's button, not the classic raised
    // edge.
    EXPECT_TRUE(button->UsesVisualStyles());
    const QImage buttonShown = OnScreen(button);
    const QImage buttonDrawn = button->grab().toImage();
    const QPoint top(button->width() / 2, 0);
    EXPECT_EQ(buttonShown.pixelColor(top), buttonDrawn.pixelColor(top)) << Screenshot("options_button");
    EXPECT_NE(FromQColor(buttonShown.pixelColor(top)), ColorToRGB(clBtnHighlight)) << Screenshot("options_button");
  }

  // A folder below the one shown, chosen in the dialog that the "..." button opens.
  const std::string start = QDir::cleanPath(folder).toStdString();
  const std::string chosen = (std::filesystem::path(start) / "Kunden").string();
  std::filesystem::create_directories(chosen);
  ASSERT_FALSE(edit->hasFocus());
  bool focusedFirst = false;
  OnDialog(QStringLiteral("Projektverzeichnis"), [&](QWidget* dialog) {
    focusedFirst = Main().focusWidget() == edit;
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("FolderTree"));
    ASSERT_TRUE(tree);
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_TRUE(model);
    // Indexes of the folder model change while folders load: each look asks for them anew.
    const auto current = [&] { return model->index(QString::fromStdString(start)); };
    // The dialog shows the edit's folder, selected and in view.
    ASSERT_TRUE(WaitFor([&] {
      return tree->currentIndex() == current() && tree->viewport()->rect().contains(tree->visualRect(current()));
    })) << Screenshot("options_dialog");
    // The preselected folder, the edit's own, can be confirmed at once.
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("OkButton"))->isEnabled())
        << Screenshot("options_dialog_ok");
    // The folder tree has the dialog's focus; the keys walk it (the view still moves while
    // folders load, a click could land beside the folder).
    ASSERT_TRUE(WaitFor([&] { return tree->hasFocus(); })) << Screenshot("options_dialog_focus");
    Key(QStringLiteral("Right"));  // the folder opened
    const auto child = [&] { return model->index(QString::fromStdString(chosen)); };
    ASSERT_TRUE(WaitFor([&] {
      return tree->isExpanded(current()) && child().isValid() && model->rowCount(current()) > 0;
    })) << "expanded " << tree->isExpanded(current()) << ", subfolder " << child().isValid() << ", rows "
        << model->rowCount(current()) << " " << Screenshot("options_dialog_open");
    Key(QStringLiteral("Down"));  // to its (only) subfolder
    ASSERT_TRUE(WaitFor([&] { return tree->currentIndex() == child(); })) << Screenshot("options_dialog_down");
    ClickButton(dialog, QStringLiteral("OK"));
  });
  Click(button);
  ASSERT_TRUE(WaitForDialogsHandled()) << Screenshot("options_nodialog");
  EXPECT_TRUE(focusedFirst) << "the edit had no focus when the dialog came";
  ASSERT_TRUE(WaitFor([&] {
    std::string text = edit->Text().toStdString();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text == chosen;
  })) << edit->Text().toStdString() << " " << Screenshot("options_notchosen");
  EXPECT_TRUE(WaitFor([&] { return edit->hasFocus(); }));
  EXPECT_TRUE(page->Changed());
  // The other buttons are as enabled as their edits, each beside its own.
  for (size_t i = 0; i < page->BrowseButtons.size(); ++i)
    EXPECT_EQ(page->BrowseButtons[i]->isEnabled(), page->BrowseButtons[i]->Control()->isEnabled()) << i;

  Click(page->ToolButton4);  // "Übernehmen"
  ASSERT_TRUE(WaitFor([&] { return CurrentPage() != "FrOptionen"; })) << Screenshot("options_nottaken");
  std::string stored = StoredProjectFolder();
  while (stored.size() > 1 && stored.back() == '/') stored.pop_back();
  EXPECT_EQ(stored, chosen);
  EndProgram();
}

}  // namespace
}  // namespace zyn::test
