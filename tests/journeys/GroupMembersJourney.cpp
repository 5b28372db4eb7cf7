// The members of a group chosen by dragging outputs onto " Ausgewählte Kanäle ": an output the group
// does not take (another command list than its members') cannot be let go there, so the drag ends
// without a word; the Delete key removes every selected member. Members not yet taken are asked
// about when the user leaves the page.

#include "frames/FrGruppen.h"
#include "tests/journeys/Journey.h"
#include "tests/support/ProjectFileNames.h"

#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace zyn::test {
namespace {

// The display names of the saved file's records of one kind; empty while it does not read.
std::vector<std::string> SavedNames(const std::string& file, const std::string& kind) {
  std::vector<std::string> names;
  try {
    for (const TNamedRecord& r : ReadProjectFileNames(file))
      if (r.Kind == kind) names.push_back(r.DisplayName);
  } catch (const std::exception&) {
    return {};
  }
  std::sort(names.begin(), names.end());
  return names;
}

class GroupMembers : public TJourney {};

TEST_F(GroupMembers, AnOutputTheGroupRefusesIsNotLetGoAndDeleteRemovesTheSelectedMembers) {
  StartProgram();
  const std::string file = NewProject(QStringLiteral("Mitglieder"), QStringLiteral("Mitglieder"));
  ASSERT_FALSE(HasFatalFailure());

  // A switching module "Flur 1" to "Flur 3" and a dimmer "Bad Decke": two command lists.
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  AddModuleWithNames(QStringLiteral("Ausgangsmodule"), QStringLiteral("Ausgänge"),
                     {QStringLiteral("Flur 1"), QStringLiteral("Flur 2"), QStringLiteral("Flur 3")});
  ASSERT_FALSE(HasFailure());
  AddModuleWithNames(QStringLiteral("Dimmermodule"), QStringLiteral("Ausgänge"), {QStringLiteral("Bad Decke")});
  ASSERT_FALSE(HasFailure());
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrModulBearb"));

  ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrGruppen", {"Bearbeiten1", "Gruppen1"}, QStringLiteral("Flurlicht")));
  TFrGruppenKanal* members = OpenGroupMembers();
  ASSERT_TRUE(members);
  TFrGruppenKanal& channels = *members;
  QWidget* chosen = channels.KLV->viewport();
  const auto drag = [&](const QString& name) {
    QTreeWidgetItem* node = NodeWith(channels.MTV, name);
    ASSERT_TRUE(node) << name.toStdString() << " is not offered";
    channels.MTV->scrollToItem(node);
    Drag(channels.MTV->viewport(), channels.MTV->visualItemRect(node).center(), chosen, chosen->rect().center());
  };

  ASSERT_NO_FATAL_FAILURE(drag(QStringLiteral("Flur 1")));
  ASSERT_TRUE(WaitFor([&] { return channels.KLV->topLevelItemCount() == 1; })) << "the group did not take Flur 1";
  // The dimmer is refused while it is dragged: the drop adds nothing and brings no message (a
  // message nobody expected fails the journey). "Flur 2" dragged after it is taken.
  ASSERT_NO_FATAL_FAILURE(drag(QStringLiteral("Bad Decke")));
  ASSERT_NO_FATAL_FAILURE(drag(QStringLiteral("Flur 2")));
  ASSERT_TRUE(WaitFor([&] { return channels.KLV->topLevelItemCount() == 2; })) << "the group did not take Flur 2";
  EXPECT_TRUE(Unexpected().empty()) << Unexpected().front().toStdString();

  // Both members selected (a click, then Shift+Up): the Delete key takes the selected row's member
  // only, the popup's "Ausgewählte löschen" every selected one.
  ClickTreeItem(channels.KLV, channels.KLV->topLevelItem(1));
  Keys({QStringLiteral("shift+Up")});
  ASSERT_TRUE(WaitFor([&] { return channels.KLV->selectedItems().size() == 2; })) << "the rows were not selected";
  Key(QStringLiteral("Delete"));
  ASSERT_TRUE(WaitFor([&] { return channels.KLV->topLevelItemCount() == 1; }))
      << channels.KLV->topLevelItemCount() << " members left after Delete";
  ASSERT_NO_FATAL_FAILURE(drag(QStringLiteral("Flur 1")));
  ASSERT_TRUE(WaitFor([&] { return channels.KLV->topLevelItemCount() == 2; })) << "the group did not take Flur 1 again";
  ClickTreeItem(channels.KLV, channels.KLV->topLevelItem(1));
  Keys({QStringLiteral("shift+Up")});
  ASSERT_TRUE(WaitFor([&] { return channels.KLV->selectedItems().size() == 2; })) << "the rows were not selected";
  OnMenu(QStringLiteral("Ausgewählte löschen"));
  RightClick(channels.KLV->viewport(), channels.KLV->visualItemRect(channels.KLV->topLevelItem(0)).center());
  ASSERT_TRUE(WaitFor([&] { return channels.KLV->topLevelItemCount() == 0; }))
      << channels.KLV->topLevelItemCount() << " members left after \"Ausgewählte löschen\"";

  ASSERT_NO_FATAL_FAILURE(drag(QStringLiteral("Flur 3")));
  ASSERT_TRUE(WaitFor([&] { return channels.KLV->topLevelItemCount() == 1; })) << "the group did not take Flur 3";
  Click(channels.BtnTake);
  ASSERT_TRUE(WaitFor([&] { return !channels.isVisible(); })) << "the members page stayed";
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrGruppen"));
  MenuCommand({"Datei1", "Speichern1"});
  EXPECT_TRUE(WaitFor([&] { return SavedNames(file, "Gruppenobjekt") == std::vector<std::string>{"Flur 3"}; }, 20000))
      << "the saved group does not hold Flur 3 alone";
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// Members chosen on the members page and not yet taken with "Übernehmen" are not lost when the
// user goes to another page in the side bar: the page asks, and "Ja" stores them in the group.
TEST_F(GroupMembers, MembersNotTakenAreAskedAboutWhenAnotherPageIsChosen) {
  StartProgram();
  const std::string file = NewProject(QStringLiteral("Wechsel"), QStringLiteral("Wechsel"));
  ASSERT_FALSE(HasFatalFailure());
  SideBarClick("FrModulBearb");
  ASSERT_TRUE(WaitForPage("FrModulBearb"));
  AddModuleWithNames(QStringLiteral("Ausgangsmodule"), QStringLiteral("Ausgänge"),
                     {QStringLiteral("Diele"), QStringLiteral("Flur")});
  ASSERT_FALSE(HasFailure());
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrModulBearb"));
  ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrGruppen", {"Bearbeiten1", "Gruppen1"}, QStringLiteral("Erdgeschoss")));
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrGruppen"));

  TFrGruppenKanal* channels = OpenGroupMembers();
  ASSERT_TRUE(channels);
  ASSERT_NO_FATAL_FAILURE(DoubleClickMembers(*channels, {QStringLiteral("Diele"), QStringLiteral("Flur")}));

  // Another page chosen before "Übernehmen": the question, answered "Ja".
  Answer(QString::fromUtf8("Die Gruppen wurden geändert."), QStringLiteral("Ja"));
  SideBarClick("FrMerker");
  ASSERT_TRUE(WaitForPage("FrMerker")) << "shown instead: " << CurrentPage();
  ASSERT_TRUE(WaitForDialogsHandled());
  MenuCommand({"Datei1", "Speichern1"});
  EXPECT_TRUE(WaitFor(
      [&] { return SavedNames(file, "Gruppenobjekt") == std::vector<std::string>{"Diele", "Flur"}; }, 20000))
      << "the saved group does not hold Diele and Flur";
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
