// What the installer meets after renaming objects that other pages show: a module, an input, an
// output that a group holds, a flag, a daily clock and a display text are renamed on their own
// pages; every list that shows them shows the new name when it is next shown, and the saved file
// holds the new names, read by the tests' own reader; so does the visualisation's exported channel list,
// read by xmllint. A display variable bound to an output names the output's new name in the display
// designer, and the saved file's binding holds it.

#include "frames/FrGruppen.h"
#include "frames/FrModulBearb.h"
#include "frames/ObjectPage.h"
#include "logic/FrFunktion.h"
#include "display/ui/VarEigenschaften.h"
#include "tests/journeys/DesignerJourney.h"
#include "tests/support/Files.h"
#include "tests/support/ProjectFileNames.h"
#include "tests/support/TestHome.h"
#include "visu/ui/FrameVisuEntwurf.h"
#include "visu/ui/VisuControls.h"
#include "visu/ui/VisuPageFrame.h"
#include "widgets/common/Mkgrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QStringDecoder>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <filesystem>

namespace zyn::test {
namespace {

// A tree's captions, all levels and columns.
QStringList Captions(const QTreeWidget* tree) {
  QStringList captions;
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
    for (int c = 0; c < tree->columnCount(); ++c) captions << (*it)->text(c);
  return captions;
}

// A grid's texts, every cell.
QStringList Cells(const QTableWidget* grid) {
  QStringList cells;
  for (int r = 0; r < grid->rowCount(); ++r)
    for (int c = 0; c < grid->columnCount(); ++c)
      if (const QTableWidgetItem* item = grid->item(r, c)) cells << item->text();
  return cells;
}

// Whether a text holds the name (whole: is the name).
bool Shows(const QStringList& texts, const QString& name, bool whole = false) {
  return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return whole ? t == name : t.contains(name); });
}

// The record's name as text: the file holds names as UTF-8 (older files Windows-1252).
QString Stored(const TNamedRecord& r) {
  const QByteArray bytes(r.DisplayName.data(), qsizetype(r.DisplayName.size()));
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(bytes);
  return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

class Rename : public TDesignerJourney {
 protected:
  TObjectPage* ObjectPage(const char* key) const {
    return dynamic_cast<TObjectPage*>(Main().FM->GetFrame(QString::fromLatin1(key)));
  }
  // The node of the page's object tree whose text ends with "-" and the name.
  static QTreeWidgetItem* ObjectNode(QTreeWidget* tree, const QString& name) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->text(0).endsWith(QLatin1Char('-') + name)) return *it;
    return nullptr;
  }
  // On the object page shown by the menu command: the object chosen in the tree and its name
  // typed over; applied.
  void RenameObject(const char* key, const std::vector<std::string>& menu, const QString& from, const QString& to) {
    MenuCommand(menu);
    ASSERT_TRUE(WaitForPage(key));
    TObjectPage* page = ObjectPage(key);
    ASSERT_TRUE(page);
    QTreeWidgetItem* node = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (node = ObjectNode(page->MTV, from)) != nullptr; })) << from.toStdString();
    // A click on the current node would open its name for editing in the tree.
    if (page->MTV->currentItem() != node) ClickTreeItem(page->MTV, node);
    ASSERT_TRUE(WaitFor([&] { return page->MTV->currentItem() == node && page->EName->text() == from; }))
        << page->EName->text().toStdString();
    ASSERT_NO_FATAL_FAILURE(TypeOver(page->EName, to));
    ASSERT_NO_FATAL_FAILURE(ApplyPage(key));
  }
  // The module page shown and the module chosen in its tree; nullptr after a failure.
  TFrModulBearb* ChooseModule(const QString& name) {
    SideBarClick("FrModulBearb");
    EXPECT_TRUE(WaitForPage("FrModulBearb"));
    auto* modules = dynamic_cast<TFrModulBearb*>(Main().FM->GetFrame(QStringLiteral("FrModulBearb")));
    QTreeWidgetItem* node = nullptr;
    if (!modules || !WaitFor([&] { return (node = ObjectNode(modules->MTV, name)) != nullptr; })) {
      ADD_FAILURE() << "no module " << name.toStdString();
      return nullptr;
    }
    ClickTreeItem(modules->MTV, node);
    if (HasFatalFailure()) return nullptr;
    EXPECT_TRUE(WaitFor([&] { return modules->EName->text() == name; })) << modules->EName->text().toStdString();
    return modules;
  }
  // On the module page, the module chosen: the channel's name in the grid of the sheet typed over.
  void RenameChannel(TFrModulBearb* page, const QString& sheet, const QString& from, const QString& to) {
    TMKGrid* grid = sheet == QStringLiteral("Eingänge") ? page->EV : page->AV;
    ClickTab(page->TCModulDaten, sheet);
    int row = -1;
    ASSERT_TRUE(WaitFor([&] { return grid->isVisible() && (row = RowWith(grid, from)) >= 0; })) << from.toStdString();
    QTableWidgetItem* cell = grid->item(row, 2);
    ASSERT_TRUE(cell);
    grid->scrollToItem(cell);
    // The module page's details scroll at a small window size: the cell is brought into sight.
    ScrollIntoSight(grid->viewport(), grid->visualItemRect(cell).center());
    DoubleClick(grid->viewport()->mapToGlobal(grid->visualItemRect(cell).center()));
    ASSERT_TRUE(WaitFor([&] {
      QWidget* focus = QApplication::focusWidget();
      return focus && grid->viewport()->isAncestorOf(focus);
    })) << "no editor for " << from.toStdString();
    Keys({QStringLiteral("ctrl+a")});
    Type(to);
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(WaitFor([&] { return grid->Cells(2, row) == to; })) << grid->Cells(2, row).toStdString();
  }
  TFrVisuEntwurf* ShowVisuDesigner() {
    SideBarClick("FrVisuEntwurf");
    EXPECT_TRUE(WaitForPage("FrVisuEntwurf"));
    auto* designer = Find<TFrVisuEntwurf>(QStringLiteral("FrVisuEntwurf"));
    EXPECT_TRUE(designer);
    return designer;
  }
};

// "Importhaus": control module 0 with the push buttons "Taster" (Taster 1 to 8), the lights
// "Licht" (Licht 1 to 8) and "Merker 5"; a daily clock "Morgenlicht", a display text "Begrüßung"
// and a group "Flurlicht" of "Licht 1" are added. The visualisation designer and the group page
// are shown once, then "Licht" becomes "Leuchten", "Licht 1" "Flurlampe", "Taster 3" "Türtaster",
// "Merker 5" "Nachtmodus", "Morgenlicht" "Frühlicht" and "Begrüßung" "Willkommen".
TEST_F(Rename, EveryListAndTheSavedFileShowTheNewNames) {
  StartProgram();
  const std::string project = OpenFixtureProject("Importhaus.zpf");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrTagesUhren", {"Bearbeiten1", "Uhren1"}, QStringLiteral("Morgenlicht")));
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrTagesUhren"));
  ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrTexte", {"Bearbeiten1", "Texte1"}, QStringLiteral("Begrüßung")));
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrTexte"));
  ASSERT_NO_FATAL_FAILURE(AddGroup(QStringLiteral("Flurlicht"), {QStringLiteral("Licht 1")}));

  // The lists as they stand before; a visualisation page with an LED bound to "Licht 1" by
  // dragging the output onto it.
  TFrVisuEntwurf* designer = ShowVisuDesigner();
  ASSERT_TRUE(designer);
  ASSERT_TRUE(WaitFor([&] { return Shows(Captions(designer->TVClocks), QStringLiteral("Morgenlicht")); }));
  EXPECT_TRUE(Shows(Captions(designer->TVFlags), QStringLiteral("Merker 5")));
  TVisuDesignFrame* page = PlaceRoundLedOnANewPage(designer);
  ASSERT_NE(page, nullptr) << "no LED placed";
  auto* led = dynamic_cast<TVisuRoundLED*>(page->Controls()[0]->Self());
  ASSERT_TRUE(led);
  QTreeWidget* outputs = designer->TVOutputs;
  ASSERT_NO_FATAL_FAILURE(ClickTabOf(designer->LeftTabs, outputs));
  ASSERT_NO_FATAL_FAILURE(ExpandTree(outputs));
  QTreeWidgetItem* light1 = NodeWith(outputs, QStringLiteral("Licht 1"));
  ASSERT_TRUE(light1);
  outputs->scrollToItem(light1);
  const QPoint item = outputs->viewport()->mapToGlobal(outputs->visualItemRect(light1).center());
  Click(item);
  ASSERT_TRUE(WaitFor([&] { return outputs->currentItem() == light1; }));
  Drag(item, led->mapToGlobal(led->rect().center()));
  ASSERT_TRUE(WaitFor([&] { return led->VisuData.Steuermodul == 0; })) << "the drop bound nothing";
  ASSERT_TRUE(led->VisuData.Hint.ends_with("Licht 1")) << led->VisuData.Hint;
  SideBarClick("FrGruppen");
  ASSERT_TRUE(WaitForPage("FrGruppen"));

  // The renames, each on its own page.
  TFrModulBearb* modules = ChooseModule(QStringLiteral("Licht"));
  ASSERT_TRUE(modules);
  ASSERT_NO_FATAL_FAILURE(TypeOver(modules->EName, QStringLiteral("Leuchten")));
  ASSERT_NO_FATAL_FAILURE(RenameChannel(modules, QStringLiteral("Ausgänge"), QStringLiteral("Licht 1"), QStringLiteral("Flurlampe")));
  QTreeWidgetItem* buttons = ObjectNode(modules->MTV, QStringLiteral("Taster"));
  ASSERT_TRUE(buttons);
  ClickTreeItem(modules->MTV, buttons);
  ASSERT_TRUE(WaitFor([&] { return modules->EName->text() == QStringLiteral("Taster"); }));
  ASSERT_NO_FATAL_FAILURE(RenameChannel(modules, QStringLiteral("Eingänge"), QStringLiteral("Taster 3"), QStringLiteral("Türtaster")));
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrModulBearb"));
  ASSERT_NO_FATAL_FAILURE(RenameObject("FrMerker", {"Bearbeiten1", "Merker1"}, QStringLiteral("Merker 5"), QStringLiteral("Nachtmodus")));
  ASSERT_NO_FATAL_FAILURE(RenameObject("FrTagesUhren", {"Bearbeiten1", "Uhren1"}, QStringLiteral("Morgenlicht"), QStringLiteral("Frühlicht")));
  ASSERT_NO_FATAL_FAILURE(RenameObject("FrTexte", {"Bearbeiten1", "Texte1"}, QStringLiteral("Begrüßung"), QStringLiteral("Willkommen")));

  // The visualisation designer's trees.
  designer = ShowVisuDesigner();
  ASSERT_TRUE(designer);
  struct TTreeCase {
    QTreeWidget* Tree;
    QString Now, Before;
    bool Whole = false;  // the node's whole text
  };
  for (const TTreeCase& c :
       {TTreeCase{designer->TVInputs, QStringLiteral("Türtaster"), QStringLiteral("Taster 3")},
        TTreeCase{designer->TVOutputs, QStringLiteral("Flurlampe"), QStringLiteral("Licht 1")},
        TTreeCase{designer->TVOutputs, QStringLiteral("OUT.00-Leuchten"), QStringLiteral("OUT.00-Licht"), true},
        TTreeCase{designer->TVFlags, QStringLiteral("Nachtmodus"), QStringLiteral("Merker 5")},
        TTreeCase{designer->TVClocks, QStringLiteral("Frühlicht"), QStringLiteral("Morgenlicht")}}) {
    const QStringList captions = Captions(c.Tree);
    EXPECT_TRUE(Shows(captions, c.Now, c.Whole) && !Shows(captions, c.Before, c.Whole))
        << c.Now.toStdString() << ": " << captions.join(QStringLiteral(" | ")).toStdString();
  }

  // The LED names its channel by the new name.
  ASSERT_EQ(designer->CurrentPage(), page);
  ASSERT_EQ(page->Controls().size(), 1u);
  led = dynamic_cast<TVisuRoundLED*>(page->Controls()[0]->Self());
  ASSERT_TRUE(led);
  EXPECT_TRUE(led->VisuData.Hint.ends_with("Flurlampe")) << "the LED still names " << led->VisuData.Hint;

  // The link page's lists of inputs, flags, clocks and display texts.
  SideBarClick("FrFunktion");
  ASSERT_TRUE(WaitForPage("FrFunktion"));
  auto* links = dynamic_cast<TFrFunktion*>(Main().FM->GetFrame(QStringLiteral("FrFunktion")));
  ASSERT_TRUE(links);
  struct TListCase {
    QComboBox* Kind;
    QTableWidget* Grid;
    QString Entry, Now, Before;
  };
  for (const TListCase& c :
       {TListCase{links->OEingang, links->EGrid, QString(), QStringLiteral("Türtaster"), QStringLiteral("Taster 3")},
        TListCase{links->OEingang, links->EGrid, QStringLiteral("Merker"), QStringLiteral("Nachtmodus"), QStringLiteral("Merker 5")},
        TListCase{links->OEingang, links->EGrid, QStringLiteral("Uhren"), QStringLiteral("Frühlicht"), QStringLiteral("Morgenlicht")},
        TListCase{links->OAusgang, links->AGrid, QStringLiteral("Anzeigetexte"), QStringLiteral("Willkommen"), QStringLiteral("Begrüßung")},
        TListCase{links->OAusgang, links->AGrid, QStringLiteral("Schaltmodul"), QStringLiteral("Flurlampe"), QStringLiteral("Licht 1")}}) {
    // An empty entry: the first, the module class (the input side lists the classes first).
    const QString entry = c.Entry.isEmpty() && c.Kind->count() > 0 ? c.Kind->itemText(0) : c.Entry;
    ASSERT_TRUE(WaitFor([&] { return !entry.isEmpty() && c.Kind->findText(entry, Qt::MatchStartsWith) >= 0; }))
        << "no entry " << c.Entry.toStdString();
    if (!c.Kind->currentText().startsWith(entry)) ASSERT_NO_FATAL_FAILURE(ChooseStarting(c.Kind, entry));
    EXPECT_TRUE(WaitFor([&] { return Shows(Cells(c.Grid), c.Now) && !Shows(Cells(c.Grid), c.Before); }))
        << entry.toStdString() << ": " << Cells(c.Grid).join(QStringLiteral(" | ")).toStdString();
  }

  // The group page's members.
  SideBarClick("FrGruppen");
  ASSERT_TRUE(WaitForPage("FrGruppen"));
  auto* groups = dynamic_cast<TFrGruppen*>(Main().FM->GetFrame(QStringLiteral("FrGruppen")));
  ASSERT_TRUE(groups);
  ASSERT_TRUE(WaitFor([&] { return groups->MTV->topLevelItemCount() > 0; }));
  if (groups->MTV->currentItem() != groups->MTV->topLevelItem(0)) ClickTreeItem(groups->MTV, groups->MTV->topLevelItem(0));
  EXPECT_TRUE(WaitFor([&] { return Shows(Captions(groups->KGKL), QStringLiteral("Flurlampe")); }))
      << Captions(groups->KGKL).join(QStringLiteral(" | ")).toStdString();

  // Saved: the file holds the new names.
  MenuCommand({"Datei1", "Speichern1"});
  const std::vector<std::pair<std::string, QString>> expected = {
      {"Modul", QStringLiteral("Leuchten")},      {"Ausgang", QStringLiteral("Flurlampe")},
      {"Eingang", QStringLiteral("Türtaster")},   {"Merker", QStringLiteral("Nachtmodus")},
      {"Uhr", QStringLiteral("Frühlicht")},       {"Anzeigetext", QStringLiteral("Willkommen")},
      {"Gruppenobjekt", QStringLiteral("Flurlampe")}};
  std::vector<TNamedRecord> records;
  const auto holds = [&](const std::string& kind, const QString& name) {
    return std::any_of(records.begin(), records.end(),
                       [&](const TNamedRecord& r) { return r.Kind == kind && Stored(r) == name; });
  };
  EXPECT_TRUE(WaitFor([&] {
    try {
      records = ReadProjectFileNames(project);
    } catch (const std::exception&) {
      return false;
    }
    return std::all_of(expected.begin(), expected.end(), [&](const auto& e) { return holds(e.first, e.second); });
  }, 20000)) << "the saved file lacks a new name";
  for (const auto& [kind, name] : expected) EXPECT_TRUE(holds(kind, name)) << kind << " " << name.toStdString();
  for (const auto& [kind, name] : std::vector<std::pair<std::string, QString>>{
           {"Modul", QStringLiteral("Licht")}, {"Merker", QStringLiteral("Merker 5")}, {"Uhr", QStringLiteral("Morgenlicht")},
           {"Anzeigetext", QStringLiteral("Begrüßung")}, {"Gruppenobjekt", QStringLiteral("Licht 1")}})
    EXPECT_FALSE(holds(kind, name)) << "the saved file still holds " << kind << " " << name.toStdString();

  // The visualisation's run time exported (without a start page, as asked) into a folder chosen in
  // its dialog: the channel list
  // names the LED's output by its new name, read by xmllint.
  const std::filesystem::path folder = std::filesystem::path(TestHome()) / "Laufzeit";
  std::filesystem::create_directories(folder);
  Answer(QStringLiteral("keine Startseite festgelegt"), QStringLiteral("Ja"));
  ASSERT_NO_FATAL_FAILURE(ExportVisuRunTime(folder.string()));
  const std::filesystem::path channels = folder / "ZYNVisu.dol";
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(folder / "VisuUserData.udf"); })) << "no run time exported";
  EXPECT_TRUE(XmllintAccepts(channels));
  const std::string names = CommandOutput("xmllint --xpath '//KanalName/text()' '" + channels.string() + "' 2>&1");
  EXPECT_NE(names.find("Flurlampe"), std::string::npos) << names;
  EXPECT_EQ(names.find("Licht 1"), std::string::npos) << names;
}

// The value stream's text values (a byte 6, the length, the characters) one after the other, as
// the file holds a short text of plain ASCII.
std::string TextValues(const std::vector<std::string>& texts) {
  std::string bytes;
  for (const std::string& t : texts) bytes += std::string(1, '\x06') + char(t.size()) + t;
  return bytes;
}

// "Importhaus" with a display: a state variable placed on its start screen and bound to "Licht 1"
// by dragging the output onto it. "Licht 1" renamed "Flurlampe" on the module page: back in the
// display designer, the output's node, the variable's hint and its properties name "Flurlampe";
// saved, the file's binding (the channel's name before the module's and the channel's internal
// names) holds it and no longer "Licht 1".
TEST_F(Rename, TheDisplayDesignersBindingFollowsTheOutputsNewName) {
  StartProgram();
  const std::string project = OpenFixtureProject("Importhaus.zpf");
  ASSERT_FALSE(HasFatalFailure());
  // Room for the designer's trees, tools and view.
  ASSERT_NO_FATAL_FAILURE(ResizeWindow(QSize(1240, 940)));
  ASSERT_NO_FATAL_FAILURE(OpenDesignerOnANewDisplay());
  TDisplay* d = Designer();
  TView& view = *d->View;
  ASSERT_EQ(Ink(0, 45, 100, 60), 0);
  Drag(d->BVariable, d->BVariable->rect().center(), &view, view.mapFromGlobal(At(1, 49)));
  ASSERT_TRUE(WaitFor([&] { return Ink(0, 45, 100, 60) > 0; })) << "no variable was placed";
  ClickTab(d->FoldTabs, QStringLiteral("Ausgänge"));
  QTreeWidgetItem* light = NodeWith(d->TVOutputs, QStringLiteral("Licht 1"));
  ASSERT_TRUE(light) << "no output \"Licht 1\" in the designer's tree";
  Drag(CenterOf(d->TVOutputs, light), At(3, 51));
  // The hint the view shows with the pointer over the variable.
  const auto hintOverTheVariable = [&] {
    // The view sets its hint as it takes the move.
    EXPECT_TRUE(HoverAt(At(3, 51), At(60, 20))) << "the view took no move over the variable";
    return view.toolTip();
  };
  const QString bound = hintOverTheVariable();
  ASSERT_TRUE(bound.endsWith(QStringLiteral("-Licht 1"))) << "the variable is not bound: " << bound.toStdString();

  TFrModulBearb* modules = ChooseModule(QStringLiteral("Licht"));
  ASSERT_TRUE(modules);
  ASSERT_NO_FATAL_FAILURE(RenameChannel(modules, QStringLiteral("Ausgänge"), QStringLiteral("Licht 1"), QStringLiteral("Flurlampe")));
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrModulBearb"));

  // The designer: its tree, the variable's hint and its properties.
  SideBarClick("Display");
  ASSERT_TRUE(WaitForPage("Display"));
  ClickTab(d->FoldTabs, QStringLiteral("Ausgänge"));
  EXPECT_TRUE(WaitFor([&] { return NodeWith(d->TVOutputs, QStringLiteral("Flurlampe")) != nullptr; }))
      << "the designer's tree does not show the new name";
  EXPECT_EQ(NodeWith(d->TVOutputs, QStringLiteral("Licht 1")), nullptr) << "the designer's tree still shows the old name";
  const QString hint = hintOverTheVariable();
  EXPECT_TRUE(hint.endsWith(QStringLiteral("-Flurlampe"))) << "the variable's hint: " << hint.toStdString();
  QString described;
  OnDialog(QStringLiteral("Variableneigenschaften"), [&](QWidget* dialog) {
    auto* options = dynamic_cast<TVarOptionen*>(dialog);
    ASSERT_TRUE(options);
    described = options->EBeschreibung->text();
    Dismiss(dialog);
  });
  DoubleClick(At(3, 51));
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_EQ(described.toStdString(), "Flurlampe") << "the variable's properties name another channel";

  // Saved: the binding in the file names the output by its new name.
  const auto savedAt = std::filesystem::last_write_time(project);
  MenuCommand({"Datei1", "Speichern1"});
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::last_write_time(project) != savedAt; })) << "not saved";
  std::string modul, kanal;
  for (const TNamedRecord& r : ReadProjectFileNames(project)) {
    if (r.Kind == "Modul" && r.DisplayName == "Licht") modul = r.InternalName;
    if (r.Kind == "Ausgang" && r.DisplayName == "Flurlampe") kanal = r.InternalName;
  }
  ASSERT_FALSE(modul.empty() || kanal.empty()) << "the file lacks the module or the renamed output";
  const std::string bytes = ReadWholeFile(project);
  EXPECT_NE(bytes.find(TextValues({"Flurlampe", modul, kanal})), std::string::npos) << "the file's binding lacks the new name";
  EXPECT_EQ(bytes.find(TextValues({"Licht 1", modul, kanal})), std::string::npos) << "the file's binding keeps the old name";
}

}  // namespace
}  // namespace zyn::test
