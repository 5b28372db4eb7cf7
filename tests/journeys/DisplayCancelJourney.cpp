// What an installer only looks at in the display designer changes nothing: a text's dialog left
// with "Abbrechen" does not mark the project, so "Schließen" asks nothing and the file stays as it
// was saved; a picture of the graphic editor that was not to be saved ("Nein" when the editor
// closed) is not asked about again when the programme ends.

#include "display/ui/EditText.h"
#include "display/ui/GrafikDialoge.h"
#include "display/ui/Grafikeditor.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "tests/journeys/DesignerJourney.h"
#include "tests/support/Files.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <string>

namespace zyn::test {
namespace {

class DisplayCancel : public TDesignerJourney {};

TEST_F(DisplayCancel, ACancelledTextDialogAndAPictureNotSavedAskNothingMore) {
  StartProgram();
  const std::string file = NewProject(QStringLiteral("Display-4"), QStringLiteral("Haus"));
  ASSERT_NO_FATAL_FAILURE(OpenDesignerOnANewDisplay());
  TDisplay* d = Designer();
  TView& view = *d->View;

  // A text typed on the start screen, and the project saved.
  Drag(d->BText, d->BText->rect().center(), &view, view.mapFromGlobal(At(1, 1)));
  ASSERT_TRUE(WaitFor([&] { return view.TextEntryRunning(); })) << "no text entry";
  Type(QStringLiteral("Licht"));
  Key(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([&] { return !view.TextEntryRunning() && Ink(1, 1, 30, 8) > 0; })) << "no text shown";
  const auto savedAt = std::filesystem::last_write_time(file);
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] {
    return GProjekt && !GProjekt->Modified && std::filesystem::last_write_time(file) != savedAt;
  })) << "not saved";
  const std::string saved = ReadWholeFile(file);

  // The text's dialog opened by a double click and left with "Abbrechen".
  OnDialog(QStringLiteral("Textobjekteigenschaften"), [&](QWidget* dialog) {
    auto* edit = dynamic_cast<TTextedit*>(dialog);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->EText->text(), QStringLiteral("Licht"));
    ClickButton(dialog, QStringLiteral("Abbrechen"));
  });
  DoubleClick(At(3, 3));
  ASSERT_TRUE(WaitForDialogsHandled());

  // A picture drawn in the graphic editor, the editor closed with "Exit", "Nein" to saving it.
  Click(d->BEditor);
  TGraphicEditor* editor = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (editor = d->findChild<TGraphicEditor*>()) && editor->isVisible(); }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
  OnDialog(QStringLiteral("Neue Grafik erstellen"), [&](QWidget* dialog) {
    auto* size = dynamic_cast<TDateiNeu*>(dialog);
    ASSERT_TRUE(size);
    Click(size->EWidth);
    Type(QStringLiteral("16"));
    Click(size->EHeight);
    Type(QStringLiteral("8"));
    ClickButton(dialog, QStringLiteral("OK"));
  });
  QToolButton* newPicture = nullptr;
  for (QToolButton* b : editor->findChildren<QToolButton*>())
    if (b->defaultAction() && b->defaultAction()->text() == QStringLiteral("Datei Neu")) newPicture = b;
  ASSERT_TRUE(newPicture);
  Click(newPicture);
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_TRUE(WaitFor([&] { return editor->Document.size() == QSize(16, 8); }));
  Click(editor->ToolButtons[gtRechteck]);
  const int zoom = editor->Zoom;
  const auto pixel = [&](int x, int y) {
    return editor->View->mapToGlobal(QPoint(x * zoom + zoom / 2, y * zoom + zoom / 2));
  };
  Stroke(pixel(0, 0), pixel(15, 7));
  ASSERT_TRUE(WaitFor([&] { return editor->Modified && qGray(editor->Document.pixel(15, 7)) == 0; }))
      << "nothing drawn";
  Answer(QStringLiteral("Möchten Sie die Änderungen speichern?"), QStringLiteral("Nein"));
  ASSERT_NO_FATAL_FAILURE(MenuBarCommand(editor->menuBar(), QStringLiteral("Datei"), QStringLiteral("Exit")));
  ASSERT_TRUE(WaitForDialogsHandled()) << "the editor did not ask when it closed";
  ASSERT_TRUE(WaitFor([&] { return !editor->isVisible(); }));

  // "Schließen": nothing was changed, so nothing is asked (a question would fail the journey as
  // a dialog nobody expected), and the file is as saved.
  MenuCommand({"Datei1", "Schlieen1"});
  ASSERT_TRUE(WaitFor([&] { return !GProjekt; })) << "the project stayed open";
  EXPECT_TRUE(Unexpected().empty());
  EXPECT_EQ(ReadWholeFile(file), saved);

  // The programme ends without asking about the picture once more.
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
