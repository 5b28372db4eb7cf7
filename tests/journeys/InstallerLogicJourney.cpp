// Two things an installer meets on the logic pages of "Bedingungshaus" (the committed fixture: two
// logical links, the clock "Morgens", the group "Flur" with "Licht 4"):
// - "Projekt erstellen" after a plain link, a clock link and a group link made by hand: the counter
//   "n Verbindungen erzeugt" counts the protocol's lines, one per step of the build, while the
//   closing line counts the links the program holds; the two figures differ and the page says
//   what each counts. Read against the saved file's links (the tests' own reader of its records)
//   and the program file's clock table (the tests' own reader of the images).
// - The link list of an output ("Verbindungsliste...") opens a link's details read-only: the
//   condition list's menu entry "Ändern" is disabled like the button, and the conditions stay as
//   they were in the saved file.

#include "frames/FrCompile.h"
#include "logic/FrFunktion.h"
#include "logic/FrmVerbDetail.h"
#include "logic/LinkListView.h"
#include "logic/SmallLogicDialogs.h"
#include "shell/FrameManager.h"
#include "tests/journeys/Journey.h"
#include "tests/support/ProgramImage.h"
#include "tests/support/ProjectFileNames.h"
#include "widgets/common/Mkgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

#include <set>
#include <string>
#include <vector>

namespace zyn::test {
namespace {

class InstallerLogic : public TJourney {
 protected:
  template <class T>
  T* PageAs(const char* key) const {
    return dynamic_cast<T*>(Main().FM->GetFrame(QString::fromLatin1(key)));
  }
};

int CountStarting(const QStringList& lines, const QString& start) {
  int n = 0;
  for (const QString& line : lines) n += line.startsWith(start) ? 1 : 0;
  return n;
}

TEST_F(InstallerLogic, TheBuildsTwoFiguresSayWhatEachCounts) {
  StartProgram();
  const std::string file = OpenFixtureProject("Bedingungshaus.zpf");
  ASSERT_FALSE(HasFatalFailure());
  TFrFunktion* links = ShowLinkPage();
  ASSERT_TRUE(links);
  const QString inputs = QStringLiteral("Eingangsmodul"), outputs = QStringLiteral("Schaltmodul");
  ASSERT_NO_FATAL_FAILURE(
      LinkRows(links, inputs, QStringLiteral("Taster 5"), outputs, QStringLiteral("Licht 5"), QStringLiteral("EIN")));
  ASSERT_NO_FATAL_FAILURE(LinkRows(links, QStringLiteral("Uhren"), QStringLiteral("Morgens"), outputs,
                                   QStringLiteral("Licht 6"), QStringLiteral("EIN")));
  ASSERT_NO_FATAL_FAILURE(LinkRows(links, inputs, QStringLiteral("Taster 6"), QStringLiteral("Gruppen"),
                                   QStringLiteral("Flur"), QString()));
  ASSERT_NO_FATAL_FAILURE(SaveAnew(file));

  ToolbarCommand("Erstellen");
  auto* page = PageAs<TFrCompVerb>("FrCompVerb");
  ASSERT_TRUE(page);
  ASSERT_TRUE(WaitFor(
      [&] {
        return ItemEnabled("Erstellen") && CurrentPage() == "FrCompVerb" && page->PendingLines() == 0 &&
               page->Memo1->toPlainText().contains(QStringLiteral("Uhrverbindungen"));
      },
      30000))
      << "the build page has no closing lines: " << page->Memo1->toPlainText().toStdString();

  // The saved file, read by the tests' own reader: the links made by hand, the clock's links and
  // the group's members.
  const std::vector<TLinkRecord> saved = ReadProjectFileLinks(file);
  std::set<std::string> clocks;
  int members = 0;
  for (const TNamedRecord& r : ReadProjectFileNames(file)) {
    if (r.Kind == "Uhr") clocks.insert(r.InternalName);
    if (r.Kind == "Gruppenobjekt") ++members;
  }
  int logical = 0, clockLinks = 0, groupLinks = 0;
  for (const TLinkRecord& l : saved) {
    logical += l.Kind == 1 || l.Kind == 2;
    clockLinks += clocks.count(l.Owner) > 0;
    groupLinks += l.Target.ObjType == 254;
  }
  ASSERT_EQ(saved.size(), 5u);
  ASSERT_EQ(logical, 2);
  ASSERT_EQ(clockLinks, 1);
  ASSERT_EQ(groupLinks, 1);
  ASSERT_EQ(members, 1);

  // The protocol: a line per step, and the counter counts them.
  const int steps = page->Count();
  const QStringList lines = page->Memo1->toPlainText().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), steps + 3) << page->Memo1->toPlainText().toStdString();
  const QStringList protocol = lines.mid(0, steps);
  EXPECT_EQ(page->Label1->text(), QStringLiteral("%1 Verbindungen erzeugt").arg(steps));
  const int code = CountStarting(protocol, QStringLiteral("Erzeuge Binärcode für "));
  const int conditions = CountStarting(protocol, QStringLiteral("Erzeuge logische Bedingung für "));
  const int expansions = CountStarting(protocol, QStringLiteral("Erzeuge Gruppenverbindungen für "));
  EXPECT_EQ(code + conditions + expansions, steps) << protocol.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(conditions, logical);               // a logical link: its condition, and its code below
  EXPECT_EQ(expansions, groupLinks * members);  // a group link: a line per member it expands to
  // The links the program holds: every link whose code was made (a group's members in its place,
  // the links the build adds itself included), and the clock's links, whose code has no line.
  const int built = code + clockLinks;
  EXPECT_NE(built, steps) << "this build should give two different figures";
  EXPECT_EQ(lines[steps],
            QStringLiteral("Fertig: 1 Steuermodulprogramm mit %1 Verbindungen, 0 Displayprogramme.").arg(built));
  EXPECT_TRUE(
      lines[steps + 1].startsWith(QStringLiteral("Der Zähler oben zählt die %1 Zeilen des Protokolls").arg(steps)))
      << lines[steps + 1].toStdString();
  // Only the counter reads "Verbindungen erzeugt".
  EXPECT_FALSE(page->Memo1->toPlainText().contains(QStringLiteral("Verbindungen erzeugt")));

  // The clock's link is in the program though the protocol has no line for it: the clock, which
  // had no link before, has a list in the program file's clock table (the list of the event the
  // link starts at).
  const std::string program = file.substr(0, file.rfind('.')) + ".prg";
  std::vector<TProgramImage> images;
  ASSERT_NO_THROW(images = TProgramImage::ReadProgramFile(program));
  ASSERT_EQ(images.size(), 1u);
  const std::vector<TImageClock> table = images[0].Clocks();
  ASSERT_EQ(table.size(), 1u);
  const uint16_t list = table[0].OnList != 0 ? table[0].OnList : table[0].OffList;
  ASSERT_NE(list, 0) << "the clock has no list in the program";
  EXPECT_FALSE(images[0].ListAt(list).empty());
  EndProgram();
}

// The conditions of a link as the saved file holds them, with its kind.
std::vector<std::string> ConditionsOf(const std::vector<TLinkRecord>& links) {
  std::vector<std::string> out;
  for (const TLinkRecord& l : links) {
    std::string s = l.Owner + " K" + std::to_string(l.Kind);
    for (const TConditionRecord& c : l.Conditions) s += " " + c.Name + ":" + std::to_string(c.State);
    out.push_back(s);
  }
  return out;
}

TEST_F(InstallerLogic, TheLinkListOpensTheDetailsReadOnly) {
  StartProgram();
  const std::string file = OpenFixtureProject("Bedingungshaus.zpf");
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::string> before = ConditionsOf(ReadProjectFileLinks(file));
  TFrFunktion* links = ShowLinkPage();
  ASSERT_TRUE(links);
  ASSERT_NO_FATAL_FAILURE(ChooseStarting(links->OAusgang, QStringLiteral("Schaltmodul")));
  ASSERT_NO_FATAL_FAILURE(ClickRowWith(links->AGrid, QStringLiteral("Licht 1")));

  // "Verbindungsliste..." of "Licht 1", the logical link double-clicked, and in its details the
  // condition list's menu opened with the right button, looked at and closed with Escape.
  bool readOnlyButton = false, menuShown = false, entryEnabled = true, entryFound = false;
  OnDialog(QStringLiteral("Funktionsverbindungen"), [&](QWidget* dialog) {
    auto* list = qobject_cast<TFrmFuncVerb*>(dialog);
    ASSERT_TRUE(list);
    ASSERT_TRUE(WaitFor([&] { return list->LVerbindungen->count() > 0; }));
    OnDialog(QStringLiteral("Verbindungsdetails"), [&](QWidget* shown) {
      auto* details = qobject_cast<TFrmVerbDetail*>(shown);
      ASSERT_TRUE(details);
      ASSERT_TRUE(WaitFor([&] { return details->ComboBox2->isVisible() && details->ComboBox2->count() > 0; }))
          << "the details do not show the conditions";
      readOnlyButton = !details->SpeedButton1->isEnabled();
      When([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
           [&] {
             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             menuShown = true;
             for (QAction* a : menu->actions()) {
               if (a->text() != QStringLiteral("Ändern")) continue;
               entryFound = true;
               entryEnabled = a->isEnabled();
             }
             Key(QStringLiteral("Escape"));
           },
           "the condition list's menu");
      RightClick(details->ComboBox2, details->ComboBox2->rect().center());
      ASSERT_TRUE(WaitForSteps());
      ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
      ClickButton(shown, QStringLiteral("Schließen"));
    });
    QListWidgetItem* entry = list->LVerbindungen->item(0);
    DoubleClick(list->LVerbindungen->viewport()->mapToGlobal(list->LVerbindungen->visualItemRect(entry).center()));
    ASSERT_TRUE(WaitForDialogsHandled());
    ClickButton(dialog, QStringLiteral("Schließen"));
  });
  OnMenu(QStringLiteral("Verbindungsliste..."));
  const int row = RowWith(links->AGrid, QStringLiteral("Licht 1"));
  ASSERT_GE(row, 0);
  RightClick(links->AGrid->viewport(), links->AGrid->visualRect(links->AGrid->model()->index(row, 1)).center());
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(readOnlyButton) << "the button \"Ändern\" is enabled in the read-only details";
  EXPECT_TRUE(menuShown) << "the condition list has no menu";
  EXPECT_TRUE(entryFound) << "the condition list's menu has no \"Ändern\"";
  EXPECT_FALSE(entryEnabled) << "the menu's \"Ändern\" is enabled in the read-only details";

  // The conditions of the saved file are those of the fixture.
  ASSERT_NO_FATAL_FAILURE(SaveAnew(file));
  EXPECT_EQ(ConditionsOf(ReadProjectFileLinks(file)), before);
  EndProgram();
}

}  // namespace
}  // namespace zyn::test
