// The display designer's screen tree and keyboard as an installer uses them: two screens added one
// after the other to the selected display node, then a text typed on the screen, with a Tab and an
// arrow key slipped in while typing; the saved project holds the screens and the whole text.

#include "display/ui/Anzeige.h"
#include "display/ui/DisplayMain.h"
#include "tests/journeys/DesignerJourney.h"
#include "tests/support/Files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>

namespace zyn::test {
namespace {

class DesignerKeys : public TDesignerJourney {
 protected:
  QTreeWidgetItem* DisplayNode() { return Designer()->TVScreens->topLevelItem(0); }
  int TopScreens() {
    QTreeWidgetItem* root = DisplayNode();
    return root ? root->childCount() : 0;
  }
};

TEST_F(DesignerKeys, ScreensAddedInARowAndATextTypedWithATab) {
  StartProgram();
  const std::string project = NewProject(QStringLiteral("Display-4"), QStringLiteral("Haus"));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(OpenDesignerOnANewDisplay());
  TDisplay* d = Designer();
  TView& view = *d->View;
  ASSERT_TRUE(WaitFor([&] { return TopScreens() == 1; }));

  // The display's node selected, "Bildschirm hinzufügen" pressed twice: the node stays selected.
  ClickTreeItem(d->TVScreens, DisplayNode());
  ASSERT_TRUE(WaitFor([&] { return d->BAddScreen->isEnabled(); })) << "the display node took no click";
  Click(d->BAddScreen);
  ASSERT_TRUE(WaitFor([&] { return TopScreens() == 2; }));
  ASSERT_TRUE(WaitFor([&] { return d->BAddScreen->isEnabled(); })) << "the display node is no longer selected";
  Click(d->BAddScreen);
  ASSERT_TRUE(WaitFor([&] { return TopScreens() == 3; })) << "the second press added no screen";
  const QString second = DisplayNode()->child(1)->text(0);
  const QString third = DisplayNode()->child(2)->text(0);
  EXPECT_NE(second, third);

  // A text typed on the start screen; a Tab and an arrow key in between belong to the text too.
  Drag(d->BText, d->BText->rect().center(), &view, view.mapFromGlobal(At(1, 1)));
  ASSERT_TRUE(WaitFor([&] { return view.TextEntryRunning(); })) << "no text entry";
  Type(QStringLiteral("Li"));
  ASSERT_TRUE(WaitFor([&] { return view.EntryText() && view.EntryText()->Text == "Li"; }));
  Keys({QStringLiteral("Tab"), QStringLiteral("Right")});
  ASSERT_TRUE(WaitForKeyHandled(Qt::Key_Right)) << "the keys never reached the programme";
  // Swallowed by the text: Tab did not move the focus on to a button of the tool bar.
  QWidget* focus = QApplication::focusWidget();
  EXPECT_FALSE(qobject_cast<QAbstractButton*>(focus))
      << "Tab moved the focus to " << (focus ? focus->metaObject()->className() : "nothing");
  Type(QStringLiteral("cht 1"));
  ASSERT_TRUE(WaitFor([&] { return view.EntryText() && view.EntryText()->Text.size() >= 7; }))
      << "the keys after the Tab never reached the text: "
      << (view.EntryText() ? view.EntryText()->Text : std::string("(no text)"));
  EXPECT_EQ(view.EntryText()->Text, "Licht 1");
  Key(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([&] { return !view.TextEntryRunning(); }));

  // The saved project holds the three screens and the text as typed.
  const auto savedAt = std::filesystem::last_write_time(project);
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::last_write_time(project) != savedAt; })) << "not saved";
  const std::string bytes = ReadWholeFile(project);
  EXPECT_NE(bytes.find("Licht 1"), std::string::npos) << "the saved file lacks the text";
  EXPECT_NE(bytes.find(second.toStdString()), std::string::npos) << "the saved file lacks " << second.toStdString();
  EXPECT_NE(bytes.find(third.toStdString()), std::string::npos) << "the saved file lacks " << third.toStdString();
  EndProgram();
}

}  // namespace
}  // namespace zyn::test
