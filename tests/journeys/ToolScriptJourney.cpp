// A developer writes a tool's link script in the tool editor, notices the variables it needs and
// adds them on page "Var": the script typed on page "Verb" stays as typed, and the combos "Wenn",
// "Dann" and "Sonst" offer the variables by the type given in their dialog. The library saved is
// read back from its bytes: the tool's script is the last record of the file.

#include "compiler/ui/FormFEdit.h"
#include "compiler/ui/FormFEditDialogs.h"
#include "tests/journeys/Journey.h"
#include "tests/support/Files.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <cstring>
#include <filesystem>

namespace zyn::test {
namespace {

using ToolScript = TJourney;

QStringList Entries(const QComboBox* box) {
  QStringList all;
  for (int i = 0; i < box->count(); ++i) all << box->itemText(i);
  return all;
}

// The script part of a tool in a raw library as the file lays it out: a 16-bit count of lines,
// then each line as a counted string (a 16-bit count of the length byte and the characters, the
// length byte, the characters), little-endian.
std::string ScriptRecord(const std::vector<std::string>& lines) {
  auto u16 = [](size_t n) { return std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)}; };
  std::string out = u16(lines.size());
  for (const std::string& line : lines) out += u16(line.size() + 1) + static_cast<char>(line.size()) + line;
  return out;
}

TEST_F(ToolScript, AScriptTypedBeforeItsVariablesStaysAndTheCombosOfferThem) {
  StartProgram();
  const std::string saved = DataFolder() + "system/Nachtlicht.zyb";
  const QString typed = QStringLiteral("block 1\nif %SENSOR% : ein\nthen %LAMPE% : ein\nelse %SPERRE% : aus\nend.");
  QString afterVariables;
  QStringList when, then, otherwise;
  OnDialog(QStringLiteral("Funktionseditor"), [&](QWidget* dialog) {
    auto* editor = qobject_cast<TFrmFEdit*>(dialog);
    ASSERT_TRUE(editor);
    const int count = editor->LB->count();
    Click(editor->BtnNew);
    ASSERT_TRUE(WaitFor([&] { return editor->LB->count() == count + 1; }));
    TypeOver(editor->EdName, QStringLiteral("Nachtlicht"));

    // The script first, on page "Verb".
    ASSERT_NO_FATAL_FAILURE(ClickTab(editor->PC, QStringLiteral("Verb")));
    Click(editor->Memo);
    const QStringList lines = typed.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
      if (i > 0) Key(QStringLiteral("Return"));
      Type(lines[i]);
    }
    ASSERT_TRUE(WaitFor([&] { return editor->Memo->toPlainText() == typed; }))
        << editor->Memo->toPlainText().toStdString();

    // Then the variables it names, each new one typed in "Variable bearbeiten".
    ASSERT_NO_FATAL_FAILURE(ClickTab(editor->PC, QStringLiteral("Var")));
    // The last one typed as an input: "Wenn" offers it at once, without a further new variable.
    const std::pair<QString, QString> variables[] = {{QStringLiteral("DAUER"), QStringLiteral("vtWord")},
                                                     {QStringLiteral("NACHT"), QStringLiteral("vtUhr")},
                                                     {QStringLiteral("LAMPE"), QStringLiteral("vtAusgang")},
                                                     {QStringLiteral("SPERRE"), QStringLiteral("vtMerker")},
                                                     {QStringLiteral("SENSOR"), QStringLiteral("vtEingang")}};
    for (const std::pair<QString, QString>& variable : variables) {
      const QString name = variable.first, type = variable.second;
      SCOPED_TRACE(name.toStdString());
      const int vars = editor->VarTree->topLevelItemCount();
      Click(Button(editor, QStringLiteral("Neue Variable")));
      ASSERT_TRUE(WaitFor([&] { return editor->VarTree->topLevelItemCount() == vars + 1; }));
      ASSERT_NO_FATAL_FAILURE(ClickTreeItem(editor->VarTree, editor->VarTree->topLevelItem(vars)));
      OnDialog(QStringLiteral("Variable bearbeiten"), [&](QWidget* box) {
        auto* edit = qobject_cast<TEditVar*>(box);
        ASSERT_TRUE(edit);
        ASSERT_NO_FATAL_FAILURE(TypeOver(edit->EdName, name));
        // The type by keys: Tab from the name to "Variablentyp", then down to the entry.
        QComboBox* types = edit->CBType;
        const int index = types->findText(type);
        ASSERT_GT(index, types->currentIndex());
        Key(QStringLiteral("Tab"));
        ASSERT_TRUE(WaitFor([&] { return types->hasFocus(); }));
        while (types->currentIndex() < index) {
          const int at = types->currentIndex();
          Key(QStringLiteral("Down"));
          ASSERT_TRUE(WaitFor([&] { return types->currentIndex() != at; }));
        }
        ASSERT_EQ(types->currentText(), type);
        // A number type wants its default value ("Standardwert").
        if (edit->EdClasses->isEnabled() && edit->EdClasses->text().isEmpty())
          ASSERT_NO_FATAL_FAILURE(TypeOver(edit->EdClasses, QStringLiteral("0")));
        ClickButton(box, QStringLiteral("OK"));
      });
      Click(Button(editor, QStringLiteral("Variable bearbeiten")));
      ASSERT_TRUE(WaitForDialogsHandled());
      ASSERT_TRUE(WaitFor([&] { return editor->VarTree->topLevelItem(vars)->text(0) == name; }));
    }

    // Back on page "Verb": the script as typed, the variables offered by their type.
    ASSERT_NO_FATAL_FAILURE(ClickTab(editor->PC, QStringLiteral("Verb")));
    Screenshot("ToolScript-verb");
    afterVariables = editor->Memo->toPlainText();
    when = Entries(editor->CBWenn);
    then = Entries(editor->CBDann);
    otherwise = Entries(editor->CBSonst);

    AnswerFileDialog(QStringLiteral("Änderungen speichern"), saved);
    Click(editor->BtnSave);
    ASSERT_TRUE(WaitForDialogsHandled());
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(saved); }));
    // Saved under a name of its own, the library's own file is still unsaved: "Nein" closes.
    Answer(QStringLiteral("Sollen die Änderungen gespeichert werden"), QStringLiteral("Nein"));
    Click(editor->BtnClose);
  });
  MenuCommand({"Einstellungen1", "Entwicklung1", "FEditUser"});
  ASSERT_TRUE(WaitForDialogsHandled(60000));
  EndProgram();
  EXPECT_TRUE(Unexpected().empty());

  EXPECT_EQ(afterVariables, typed);
  EXPECT_EQ(when, (QStringList{QStringLiteral("NACHT"), QStringLiteral("SENSOR")}));
  EXPECT_EQ(then, (QStringList{QStringLiteral("LAMPE"), QStringLiteral("SPERRE")}));
  EXPECT_EQ(otherwise, then);
  // The new tool is the library's last: its script, upper-cased, ends the file.
  const std::string bytes = ReadWholeFile(saved);
  const std::string script =
      ScriptRecord({"BLOCK 1", "IF %SENSOR% : EIN", "THEN %LAMPE% : EIN", "ELSE %SPERRE% : AUS", "END."});
  ASSERT_GE(bytes.size(), script.size());
  EXPECT_EQ(bytes.substr(bytes.size() - script.size()), script) << "the typed script is not the tool's script";
  for (const char* name : {"Nachtlicht", "SENSOR", "NACHT", "LAMPE", "SPERRE", "DAUER"})
    EXPECT_NE(bytes.find(std::string(1, static_cast<char>(std::strlen(name))) + name), std::string::npos) << name;
}

}  // namespace
}  // namespace zyn::test
