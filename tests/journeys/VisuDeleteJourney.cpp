// Deleting on the visualisation designer: a control goes with "Löschen" from its menu, a page with
// "Seite löschen" from the page list's menu, each after a question naming it, answered "Ja". The
// designer's tool bar offers "Neue Seite" and "Grafik einfügen". The saved file is read by its bytes.

#include "tests/journeys/Journey.h"
#include "tests/support/Files.h"
#include "visu/ui/FrameVisuEntwurf.h"
#include "visu/ui/VisuPageFrame.h"

#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <string>

namespace zyn::test {
namespace {

class VisuDelete : public TJourney {};

size_t Occurrences(const std::string& bytes, const std::string& text) {
  size_t n = 0;
  for (size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + text.size())) ++n;
  return n;
}

TEST_F(VisuDelete, AControlAndAPageGoFromTheirMenusAfterAQuestion) {
  StartProgram();
  const std::string project = OpenFixtureProject("Importhaus.zpf");
  ASSERT_FALSE(HasFatalFailure());
  auto* designer = OpenVisuDesigner();
  ASSERT_NE(designer, nullptr) << "the visualisation designer did not open";

  // The tool bar beside the palette: the two commands of the page designer, nothing else.
  QStringList tools;
  for (QToolButton* b : designer->findChildren<QToolButton*>())
    if (b->isVisible() && !b->text().isEmpty() && b->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
      tools << b->text();
  tools.sort();
  EXPECT_EQ(tools, QStringList({QStringLiteral("Grafik einfügen"), QStringLiteral("Neue Seite")}));

  QListWidget* pages = designer->PageList;
  const int before = pages->count();
  Click(designer->BtnNewPage);
  ASSERT_TRUE(WaitFor([&] { return pages->count() == before + 1; }));
  TVisuDesignFrame* page = PlaceRoundLedOnANewPage(designer);
  ASSERT_NE(page, nullptr) << "no LED placed";
  ASSERT_EQ(pages->count(), before + 2);

  // "Löschen" in the LED's menu: the question, "Ja", and the LED goes.
  Answer(QStringLiteral("Soll das Steuerelement"), QStringLiteral("Ja"));
  OpenControlMenu(page->Controls()[0]->Self(), QStringLiteral("Löschen"));
  ASSERT_TRUE(WaitForDialogsHandled()) << "no question before the LED went";
  ASSERT_TRUE(WaitFor([&] { return page->Controls().empty(); })) << "the LED stayed";

  // "Seite löschen" in the page list's menu on the second new page: the question, "Ja", and the
  // page goes.
  ASSERT_NO_FATAL_FAILURE(ClickTabOf(designer->LeftTabs, pages));
  ASSERT_TRUE(WaitFor([&] { return pages->isVisible(); }));
  OnMenu(QStringLiteral("Seite löschen"));
  Answer(QStringLiteral("Soll die Seite"), QStringLiteral("Ja"));
  RightClick(pages->viewport(), pages->visualItemRect(pages->item(before + 1)).center());
  ASSERT_TRUE(WaitForDialogsHandled()) << "no page menu or no question";
  ASSERT_TRUE(WaitFor([&] { return pages->count() == before + 1; })) << "the page stayed";
  EXPECT_TRUE(Unexpected().empty());

  const auto savedAt = std::filesystem::last_write_time(project);
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::last_write_time(project) != savedAt; })) << "not saved";
  const std::string bytes = ReadWholeFile(project);
  EXPECT_EQ(bytes.find("TVisuRoundLED"), std::string::npos) << "the saved file still holds the LED";
  EXPECT_EQ(Occurrences(bytes, "TVisuDesignFrame"), static_cast<size_t>(before + 1)) << "pages in the saved file";
}

}  // namespace
}  // namespace zyn::test
