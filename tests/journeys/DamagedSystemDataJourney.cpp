// Damaged system data met through the window: a cut module catalogue and base classes kept as their
// copies at start before the module-class editor writes a catalogue over the file, and cut command
// lists that "Funktionslisten" offers to replace by the installed ones. The files' bytes are
// compared with what was cut and with the installed defaults; xmllint counts the restored lists.

#include "logic/FunctionListEditor.h"
#include "tests/journeys/IndependentReaders.h"
#include "tests/journeys/Journey.h"
#include "tests/support/Files.h"

#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

using DamagedSystemData = TJourney;

const std::string kKept = ".beschädigt";

// The file cut to its first part, as a copy broken off midway leaves it; the bytes left.
std::string CutFile(const std::string& file, size_t numerator, size_t denominator) {
  const std::string whole = ReadWholeFile(file);
  const std::string cut = whole.substr(0, whole.size() * numerator / denominator);
  EXPECT_TRUE(WriteWholeFile(file, cut)) << file;
  return cut;
}

TEST_F(DamagedSystemData, ACutCatalogueIsKeptAsItsCopyBeforeTheEditorSavesOverIt) {
  StartProgram();
  EndProgram();
  const std::string system = DataFolder() + "system/";
  const std::string catalogue = system + "MODULE.ZBC";
  const std::string basis = system + "BASIS.ZBC";
  const std::string cutCatalogue = CutFile(catalogue, 1, 2);
  const std::string cutBasis = CutFile(basis, 1, 2);

  // The start tells of both files and names the copy kept of each.
  QString catalogueMessage, basisMessage;
  OnDialog(QStringLiteral("\"MODULE.ZBC\" konnte nicht gelesen werden"), [&](QWidget* box) {
    catalogueMessage = DialogText(box);
    ClickButton(box, QStringLiteral("OK"));
  });
  OnDialog(QStringLiteral("\"BASIS.ZBC\" konnten nicht gelesen werden"), [&](QWidget* box) {
    basisMessage = DialogText(box);
    ClickButton(box, QStringLiteral("OK"));
  });
  StartProgram();
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(catalogueMessage.contains(QString::fromStdString(catalogue + kKept))) << catalogueMessage.toStdString();
  EXPECT_TRUE(basisMessage.contains(QString::fromStdString(basis + kKept))) << basisMessage.toStdString();

  // "Modulklassen": a new class, "Katalog speichern" over "MODULE.ZBC", the replace question answered.
  OnDialog(QStringLiteral("Modulklassen bearbeiten"), [&](QWidget* dialog) {
    // The editor's own widgets by their names (its header shares a name with the bus pages').
    auto* newClass = dialog->findChild<QToolButton*>(QStringLiteral("BtnNew"));
    auto* save = dialog->findChild<QToolButton*>(QStringLiteral("BtnSave"));
    auto* classes = dialog->findChild<QTreeWidget*>(QStringLiteral("TV"));
    ASSERT_TRUE(newClass && save && classes);
    Click(newClass);
    ASSERT_TRUE(WaitFor([&] { return classes->topLevelItemCount() == 1; }));
    AnswerFileDialog(QStringLiteral("Katalog speichern"), catalogue);
    OnDialog(QStringLiteral("MODULE.ZBC"), [this](QWidget* replace) {
      ClickButton(replace, Button(replace, QStringLiteral("Ja")) ? QStringLiteral("Ja") : QStringLiteral("Yes"));
    });
    Click(save);
    ASSERT_TRUE(WaitForDialogsHandled());
    ASSERT_TRUE(WaitFor([&] { return ReadWholeFile(catalogue) != cutCatalogue; }));
    Keys({"Escape"});
  });
  // The editor reads the base classes for its choice and tells that they are cut.
  Answer(QStringLiteral("/BASIS.ZBC\" konnten nicht gelesen werden"), QStringLiteral("OK"));
  MenuCommand({"Einstellungen1", "Entwicklung1", "Modulklassen1"});
  ASSERT_TRUE(WaitForDialogsHandled(60000));
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());

  // The catalogue holds the new class now; what the cut files held stays, byte for byte, in their
  // copies.
  EXPECT_NE(ReadWholeFile(catalogue), cutCatalogue);
  EXPECT_EQ(ReadWholeFile(catalogue + kKept), cutCatalogue);
  EXPECT_EQ(ReadWholeFile(basis + kKept), cutBasis);
  EXPECT_FALSE(fs::exists(catalogue + kKept + "1"));
}

TEST_F(DamagedSystemData, CutCommandListsAreReplacedByTheInstalledOnesOnlyWhenTheInstallerSaysYes) {
  StartProgram();
  EndProgram();
  const std::string lists = DataFolder() + "system/EAFUNCS.XML";
  const std::string installed = std::string(ZYN_BINARY_DIR) + "/data/system/EAFUNCS.XML";
  const std::string cut = CutFile(lists, 2, 5);

  Answer(QStringLiteral("EAFUNCS.XML\" ist besch"), QStringLiteral("OK"));
  StartProgram();
  ASSERT_TRUE(WaitForDialogsHandled());
  MenuCommand({"Einstellungen1", "Entwicklung1", "mnuFunctionEdit"});
  ASSERT_TRUE(WaitForPage("FrFunctionEdit"));
  auto* page = dynamic_cast<TFrFunctionEdit*>(Main().FM->GetFrame(QStringLiteral("FrFunctionEdit")));
  ASSERT_TRUE(page);
  auto* bar = page->findChild<QToolBar*>();
  ASSERT_TRUE(bar);

  // "Neue Liste" before a file is open says why nothing happens.
  QString nothingOpen;
  OnDialog(QStringLiteral("Funktionslisten"), [&](QWidget* box) {
    nothingOpen = DialogText(box);
    ClickButton(box, QStringLiteral("OK"));
  });
  Click(bar->widgetForAction(page->TBtnNewList));
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(nothingOpen.contains(QStringLiteral("keine Datei mit Funktionslisten")));
  EXPECT_EQ(page->TreeView1->topLevelItemCount(), 0);

  // The damaged file opened: the question names it and its copy; Return takes the default "Nein",
  // which writes nothing.
  QString question;
  auto openDamaged = [&](const std::function<void(QWidget*)>& answer) {
    AnswerFileDialog(QStringLiteral("Funktionslisten öffnen"), lists);
    OnDialog(QStringLiteral("mitgelieferte Fassung"), [&, answer](QWidget* box) {
      question = DialogText(box);
      answer(box);
    });
    Click(bar->widgetForAction(page->TBtnOpen));
    ASSERT_TRUE(WaitForDialogsHandled());
  };
  ASSERT_NO_FATAL_FAILURE(openDamaged([this](QWidget*) { Keys({"Return"}); }));
  EXPECT_TRUE(question.contains(QString::fromStdString(lists))) << question.toStdString();
  EXPECT_TRUE(question.contains(QString::fromStdString(lists + kKept))) << question.toStdString();
  EXPECT_EQ(ReadWholeFile(lists), cut);
  EXPECT_EQ(page->TreeView1->topLevelItemCount(), 0);

  // Opened again and answered "Ja": the installed lists stand in the file's place and are shown.
  ASSERT_NO_FATAL_FAILURE(openDamaged([this](QWidget* box) { ClickButton(box, QStringLiteral("Ja")); }));
  ASSERT_TRUE(WaitFor([&] { return page->TreeView1->topLevelItemCount() > 0; }));
  const int shown = page->TreeView1->topLevelItemCount();
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());

  EXPECT_EQ(ReadWholeFile(lists), ReadWholeFile(installed));
  EXPECT_EQ(ReadWholeFile(lists + kKept), cut);
  EXPECT_EQ(ToolOutput(QStringLiteral("xmllint"),
                       {QStringLiteral("--xpath"), QStringLiteral("count(/EAFunktionsContainer/EAFunctionList)"),
                        QString::fromStdString(lists)})
                .trimmed(),
            QString::number(shown));
}

}  // namespace
}  // namespace zyn::test
