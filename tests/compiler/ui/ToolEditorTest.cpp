// The tool editor on a copy of the default system library: byte-exact saves, checked variable
// edits, the script check before saving, the question before closing, failed saves, exchange of
// single tools.

#include "EditorFixture.h"
#include "tests/compiler/toollib/BoundSubTool.h"
#include "compiler/toollib/FunktionsListe.h"
#include "compiler/toollib/SubFunction.h"
#include "compiler/toollib/ToolEdit.h"
#include "compiler/toollib/Variable.h"
#include "compiler/toollib/ZYNFunction.h"
#include "compiler/ui/FormFEdit.h"
#include "compiler/ui/FormFEditDialogs.h"
#include "model/EAFunktionen.h"
#include "model/base/Cp1252.h"
#include "model/base/ProgramPaths.h"
#include "model/base/Streams.h"
#include "platform/MessageDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>

namespace zyn::test {
namespace {

class ToolEditorTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    file = CopyDefault("funcs.zyb");
    original = Bytes(file);
    ASSERT_TRUE(library.LoadFromFile(file));
    editor = std::make_unique<TFrmFEdit>(library, file, nullptr);
    // "Confirmed", the save dialog gives the library's own file.
    editor->ChooseFile = [this](bool, const QString&, const QString&, const std::string& suggested) {
      offered = suggested;
      if (!chosen.empty()) return chosen;
      return suggested.empty() ? std::string() : file;
    };
  }
  void TearDown() override {
    editor.reset();
    EditorTest::TearDown();
  }
  int IndexOf(const char* utf8Name) {
    for (int i = 0; i < editor->Library().Count(); ++i)
      if (editor->Library().GetFunction(i)->Info.FunctionName == Utf8ToAnsi(utf8Name)) return i;
    ADD_FAILURE() << utf8Name;
    return 0;
  }
  // The tools' bytes of a library file, in order; `tool`, saved from the memo, is given back its
  // original date and script.
  std::string ToolBytes(const std::string& path, int tool = -1) {
    TZYNFunktionsListe list, before;
    EXPECT_TRUE(list.LoadFromFile(path));
    if (tool >= 0) {
      const std::string copy = file + ".vorher";
      EXPECT_TRUE(WriteWholeFile(copy, original));
      EXPECT_TRUE(before.LoadFromFile(copy));
      // Saving took the memo: the script upper-cased, the date of today.
      TZYNFunction& saved = *list.GetFunction(tool);
      const TZYNFunction& was = *before.GetFunction(tool);
      EXPECT_EQ(saved.Info.LastModified, TodayText());
      EXPECT_EQ(saved.Script, MemoToScript(was.Script));
      saved.Info.LastModified = was.Info.LastModified;
      saved.Script = was.Script;
    }
    std::string all;
    for (int i = 0; i < list.Count(); ++i) all += Raw(*list.GetFunction(i));
    return all;
  }
  std::string OriginalToolBytes() {
    const std::string copy = file + ".original";
    EXPECT_TRUE(WriteWholeFile(copy, original));
    return ToolBytes(copy);
  }
  static std::string Raw(const TZYNFunction& tool) {
    TMemoryStream s;
    tool.SaveToStream(s);
    return std::string(s.Bytes().begin(), s.Bytes().end());
  }

  std::string file, original, chosen, offered;
  TZYNFunktionsListe library;
  std::unique_ptr<TFrmFEdit> editor;
};

TEST_F(ToolEditorTest, OpenAndSaveWithoutAChangeGivesTheFileBackButTheSelectedToolsDate) {
  ASSERT_GT(editor->Library().Count(), 3);
  for (int i = 0; i < editor->LB->count(); ++i) editor->SelectTool(i);  // looking changes nothing
  const int selected = editor->LB->currentRow();
  editor->PC->setCurrentWidget(editor->ListMemo);
  EXPECT_FALSE(editor->Modified());
  // "Änderungen speichern": its file dialog opens in the folder of the library edited, where the
  // programme reads it from (not beside the options file, where no library is ever read).
  QTest::mouseClick(editor->BtnSave, Qt::LeftButton);
  EXPECT_EQ(offered, ExtractFilePath(file));
  EXPECT_NE(offered, ExtractFilePath(OptionFilePath(ProgramFilePath())));
  EXPECT_TRUE(shown.empty());
  // Saving takes the memo of the selected tool and dates it today, also without an edit of its
  // script; every other byte stays.
  TZYNFunktionsListe before, saved;
  const std::string copy = file + ".before";
  ASSERT_TRUE(WriteWholeFile(copy, original));
  ASSERT_TRUE(before.LoadFromFile(copy));
  ASSERT_TRUE(saved.LoadFromFile(file));
  ASSERT_EQ(saved.Count(), before.Count());
  for (int i = 0; i < saved.Count(); ++i) {
    TZYNFunction& t = *saved.GetFunction(i);
    if (i == selected) {
      EXPECT_EQ(t.Info.LastModified, TodayText());
      EXPECT_EQ(t.Script, before.GetFunction(i)->Script);
      t.Info.LastModified = before.GetFunction(i)->Info.LastModified;
    }
    EXPECT_EQ(Raw(t), Raw(*before.GetFunction(i))) << i;
  }
  // Saved once more unchanged on the same day, the file stays as it is.
  const std::string first = Bytes(file);
  ASSERT_TRUE(editor->SaveChanges());
  EXPECT_EQ(Bytes(file), first);
}

TEST_F(ToolEditorTest, ChangingOneVariableChangesOnlyItsBytes) {
  const int tool = IndexOf("Treppenhauslicht");
  editor->SelectTool(tool);
  TZYNFunction& t = *editor->Library().GetFunction(tool);
  const int var = t.Variables.IndexOfName("LAUFZEIT");
  ASSERT_GE(var, 0);
  WhenModal<TEditVar>([](TEditVar& d) {
    EXPECT_FALSE(d.EdRepeats->isEnabled());
    EXPECT_TRUE(d.EdMax->isEnabled());
    d.EdMax->setText("7200");
    d.accept();
  });
  editor->EditVariable(var);
  EXPECT_TRUE(editor->Modified());
  ASSERT_TRUE(editor->SaveChanges());

  // The selected tool is dated today; apart from that only the maximum's bytes differ.
  const std::string saved = ToolBytes(file, tool), was = OriginalToolBytes();
  ASSERT_EQ(saved.size(), was.size());
  size_t first = std::string::npos, last = 0;
  for (size_t i = 0; i < saved.size(); ++i)
    if (saved[i] != was[i]) {
      first = std::min(first, i);
      last = i;
    }
  ASSERT_NE(first, std::string::npos);
  EXPECT_LT(last - first, 6u) << "only the six bytes of the maximum may differ";

  TZYNFunktionsListe before, after;
  ASSERT_TRUE(after.LoadFromFile(file));
  WriteWholeFile(folder.File("vorher.zyb"), original);
  ASSERT_TRUE(before.LoadFromFile(folder.File("vorher.zyb")));
  ASSERT_EQ(after.Count(), before.Count());
  for (int i = 0; i < after.Count(); ++i)
    if (i != tool) EXPECT_EQ(Raw(*after.GetFunction(i)), Raw(*before.GetFunction(i))) << i;
  EXPECT_EQ(after.GetFunction(tool)->FindVariable("LAUFZEIT")->GetMaxValue(), 7200);
  EXPECT_EQ(after.GetFunction(tool)->FindVariable("LAUFZEIT")->GetMinValue(), 1);
}

TEST_F(ToolEditorTest, AVariableEditThatFailsItsCheckIsRefusedWithItsReason) {
  const int tool = IndexOf("Treppenhauslicht");
  editor->SelectTool(tool);
  TZYNFunction& t = *editor->Library().GetFunction(tool);
  WhenModal<TEditVar>([](TEditVar& d) {
    d.EdName->setText("licht");  // the name of another variable
    d.accept();                  // refused: the dialog stays open
    EXPECT_TRUE(d.isVisible());
    d.EdName->setText("LAUFZEIT");
    d.EdMin->setText("5000");  // above the maximum
    d.accept();
    EXPECT_TRUE(d.isVisible());
    d.reject();
  });
  editor->EditVariable(t.Variables.IndexOfName("LAUFZEIT"));
  EXPECT_TRUE(Shown("gibt es in dieser Funktion schon"));
  EXPECT_TRUE(Shown("Mindestwert ist größer als der Maximalwert"));
  EXPECT_FALSE(editor->Modified());
  ASSERT_TRUE(editor->SaveChanges());
  EXPECT_EQ(ToolBytes(file, tool), OriginalToolBytes());
}

// A script the language accepts is saved as it stands: a line outside the blocks, a line without
// a keyword, a variable the tool lacks (its slot stays empty), in the memo and in another tool of
// the library, as a library of an older installation may hold them.
TEST_F(ToolEditorTest, AScriptTheLanguageAcceptsIsSavedAsItStands) {
  const int tool = IndexOf("Taster schaltet Licht");
  const int other = tool == 0 ? 1 : 0;
  editor->Library().GetFunction(other)->Script.insert(editor->Library().GetFunction(other)->Script.begin(),
                                                      "ALTE NOTIZ AUSSERHALB");
  const std::vector<std::string> otherScript = editor->Library().GetFunction(other)->Script;
  editor->SelectTool(tool);
  editor->Memo->setPlainText(
      "; Notiz\n\t\tBLOCK 1\n\t\t\tIF %TASTERR% : EIN\n\t\t\tTHEN %LICHT% : UM\n\t\t\tohne Anweisung\n\t\tEND.");
  ASSERT_TRUE(editor->SaveChanges());
  EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
  TZYNFunktionsListe saved;
  ASSERT_TRUE(saved.LoadFromFile(file));
  EXPECT_EQ(saved.GetFunction(tool)->Script,
            (std::vector<std::string>{"; NOTIZ", "BLOCK 1", "IF %TASTERR% : EIN", "THEN %LICHT% : UM", "OHNE ANWEISUNG",
                                      "END."}));
  EXPECT_EQ(saved.GetFunction(other)->Script, otherScript);
  // Another tool can be chosen after editing such a script.
  editor->Memo->setPlainText("\t\tBLOCK 1\n\t\t\tTHEN %FEHLT% : EIN\n\t\tEND.");
  editor->SelectTool(other);
  EXPECT_EQ(editor->LB->currentRow(), other);
}

// A script whose expansion fails whenever it reaches the block is refused with the tool's name
// and the line; the library is not saved until it is mended.
// The "List" page writes a script line holding "BLOCK" ("BLOCK 1", as the shipped tools write it)
// after two tabs, framed by the comment naming the block's input when that input changes.
TEST_F(ToolEditorTest, TheMacroTextFramesEveryBlockWithItsInput) {
  editor->SelectTool(IndexOf("Taster schaltet Licht"));
  TZYNFunction& tool = *editor->Library().GetFunction(IndexOf("Taster schaltet Licht"));
  tool.Script = {"BLOCK 1", "IF %TASTER% : EIN", "THEN %LICHT% : UM", "END.",
                 "BLOCK 2", "IF %TASTER% : AUS", "THEN %LICHT% : AUS", "END."};
  editor->PC->setCurrentWidget(editor->ListMemo);
  const QStringList lines = editor->ListMemo->toPlainText().split(QLatin1Char('\n'));
  const int first = int(lines.indexOf(QStringLiteral("\t\tBLOCK 1")));
  ASSERT_GE(first, 3) << lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(lines[first - 2], QStringLiteral("\t;- Eingang: \"%TASTER% : EIN\""));
  EXPECT_EQ(lines[first + 1], QStringLiteral("\t\t\tIF %TASTER% : EIN"));
  const int second = int(lines.indexOf(QStringLiteral("\t\tBLOCK 2")));
  ASSERT_GT(second, first);
  EXPECT_EQ(lines[second - 2], QStringLiteral("\t;- Eingang: \"%TASTER% : AUS\""));
}

// A command dragged from the tree of page "Verb" goes into the memo at its caret, wherever the
// mouse lets it go.
TEST_F(ToolEditorTest, ACommandDroppedOnTheScriptGoesInAtTheCaret) {
  TEAFunktionsContainer commands;
  TEAFunctionList* list = commands.Add();
  list->ListName = "Ausgangsfunktionen Schalter";
  TEABaseFunction* on = list->AddFunction();
  on->InternalName = "EIN";
  on->DisplayName = "Ein";
  editor = std::make_unique<TFrmFEdit>(library, file, &commands);
  ASSERT_GT(editor->CommandTree->topLevelItemCount(), 0);
  QTreeWidgetItem* command = editor->CommandTree->topLevelItem(0)->child(0);
  ASSERT_NE(command, nullptr);
  const QString name = command->data(0, Qt::UserRole).toString();
  editor->Memo->setPlainText(QStringLiteral("erste Zeile\nzweite Zeile"));
  QTextCursor caret = editor->Memo->textCursor();
  caret.setPosition(5);
  editor->Memo->setTextCursor(caret);
  std::unique_ptr<QMimeData> data(
      editor->CommandTree->model()->mimeData({editor->CommandTree->indexFromItem(command)}));
  ASSERT_TRUE(data);
  QWidget* target = editor->Memo->viewport();
  QTextCursor released(editor->Memo->document());
  released.setPosition(editor->Memo->document()->lastBlock().position() + 7);  // in "zweite Zeile"
  const QPoint at = editor->Memo->cursorRect(released).center();
  QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(target, &move);
  QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(target, &drop);
  EXPECT_EQ(editor->Memo->toPlainText(), QStringLiteral("erste") + name + QStringLiteral(" Zeile\nzweite Zeile"));
}

TEST_F(ToolEditorTest, AScriptErrorIsShownWithItsLineAndTheLibraryIsNotSaved) {
  const int tool = IndexOf("Taster schaltet Licht");
  editor->SelectTool(tool);
  editor->Memo->setPlainText("\t\tBLOCK 1\n\t\t\tRESET %ZAEHLER%\n\t\t\tTHEN %LICHT% : UM\n\t\tEND.");
  EXPECT_FALSE(editor->SaveChanges());
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(Shown("Taster schaltet Licht"));
  EXPECT_TRUE(Shown("Zeile 2"));
  EXPECT_TRUE(Shown("ZAEHLER"));
  EXPECT_TRUE(Shown("nicht gespeichert"));
  EXPECT_EQ(Bytes(file), original);
  // Another tool cannot be chosen while the script is wrong; the memo keeps what was typed.
  editor->SelectTool(tool + 1);
  EXPECT_EQ(editor->LB->currentRow(), tool);
  EXPECT_TRUE(editor->Memo->toPlainText().contains("ZAEHLER"));

  // Corrected, the memo's lines become the script: upper-cased, trimmed, the date of today.
  editor->Memo->setPlainText("\t\tBLOCK 1\n\t\t\tif %TASTER% : ein\n\t\t\tTHEN %LICHT% : um\n\t\tEND.");
  ASSERT_TRUE(editor->SaveChanges());
  TZYNFunktionsListe saved;
  ASSERT_TRUE(saved.LoadFromFile(file));
  const TZYNFunction& t = *saved.GetFunction(tool);
  EXPECT_EQ(t.Script, (std::vector<std::string>{"BLOCK 1", "IF %TASTER% : EIN", "THEN %LICHT% : UM", "END."}));
  EXPECT_EQ(t.Info.LastModified, TodayText());
}

TEST_F(ToolEditorTest, ClosingWithUnsavedChangesAsksFirst) {
  editor->show();
  editor->NewTool();
  ASSERT_TRUE(editor->Modified());
  answers = {IDCANCEL};
  editor->close();
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(shown.size(), 1u);
  answers = {IDNO};
  editor->close();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(Bytes(file), original);

  // "Ja" saves; a save that fails keeps the editor open.
  TZYNFunktionsListe secondLibrary;
  ASSERT_TRUE(secondLibrary.LoadFromFile(file));
  auto second = std::make_unique<TFrmFEdit>(secondLibrary, file, nullptr);
  second->ChooseFile = [this](bool, const QString&, const QString&, const std::string&) {
    return folder.File("fehlt/funcs.zyb");
  };
  second->show();
  second->NewTool();
  shown.clear();
  answers = {IDYES};
  second->close();
  EXPECT_TRUE(second->isVisible());
  EXPECT_TRUE(Shown("fehlt/funcs.zyb"));
  second->ChooseFile = [this](bool, const QString&, const QString&, const std::string&) { return file; };
  answers = {IDYES};
  second->close();
  EXPECT_FALSE(second->isVisible());
  TZYNFunktionsListe saved;
  ASSERT_TRUE(saved.LoadFromFile(file));
  EXPECT_EQ(saved.Count(), editor->Library().Count());
}

// "Nein" to the question before closing declines writing the file, not the edits: the editor
// works in memory, so a script typed in the memo goes into the tool as the other edits do. A
// script that fails its check keeps the editor open with the memo as typed.
TEST_F(ToolEditorTest, ClosingWithoutSavingKeepsTheTypedScriptInMemory) {
  const int tool = IndexOf("Taster schaltet Licht");
  editor->show();
  editor->SelectTool(tool);
  editor->Memo->setPlainText("\t\tBLOCK 1\n\t\t\tRESET %ZAEHLER%\n\t\tEND.");
  answers = {IDNO};
  editor->close();
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(Shown("ZAEHLER"));
  EXPECT_TRUE(editor->Memo->toPlainText().contains("ZAEHLER"));

  editor->Memo->setPlainText("\t\tBLOCK 1\n\t\t\tif %TASTER% : ein\n\t\t\tTHEN %LICHT% : aus\n\t\tEND.");
  shown.clear();
  answers = {IDNO};
  editor->close();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(shown.size(), 1u);  // the question only
  EXPECT_EQ(editor->Library().GetFunction(tool)->Script,
            (std::vector<std::string>{"BLOCK 1", "IF %TASTER% : EIN", "THEN %LICHT% : AUS", "END."}));
  EXPECT_TRUE(editor->Edited());
  EXPECT_EQ(Bytes(file), original);
}

// The combos of page "Verb" follow the variables as they are added, typed, renamed and deleted
// ("Wenn": inputs and clocks; "Dann" and "Sonst": outputs and flags), and a script typed in the
// memo stays as typed meanwhile and is what the library saves.
TEST_F(ToolEditorTest, TheConditionCombosFollowTheVariablesAndTheTypedScriptStays) {
  const int tool = IndexOf("Taster schaltet Licht");
  editor->SelectTool(tool);
  TZYNFunction& t = *editor->Library().GetFunction(tool);
  auto items = [](const QComboBox* box) {
    QStringList all;
    for (int i = 0; i < box->count(); ++i) all << box->itemText(i);
    return all;
  };
  const QStringList when = items(editor->CBWenn), then = items(editor->CBDann);
  const QString typed = QStringLiteral("BLOCK 1\nIF %TASTER% : EIN\nTHEN %LICHT% : AUS\nEND.");
  editor->PC->setCurrentWidget(editor->Memo->parentWidget());
  editor->Memo->selectAll();
  QTest::keyClick(editor->Memo, Qt::Key_Delete);
  for (const QString& line : typed.split(QLatin1Char('\n'))) {
    if (!editor->Memo->document()->isEmpty()) QTest::keyClick(editor->Memo, Qt::Key_Return);
    QTest::keyClicks(editor->Memo, line);
  }
  ASSERT_EQ(editor->Memo->toPlainText(), typed);

  // Each new variable typed in its dialog: name and type.
  auto addVariable = [&](const char* name, const char* type) {
    editor->NewVariable();
    EXPECT_EQ(editor->Memo->toPlainText(), typed) << name;
    WhenModal<TEditVar>([name, type](TEditVar& d) {
      d.EdName->setText(QString::fromLatin1(name));
      d.CBType->setCurrentIndex(d.CBType->findText(QString::fromLatin1(type)));
      if (d.EdClasses->isEnabled() && d.EdClasses->text().isEmpty()) d.EdClasses->setText("0");  // "Standardwert"
      d.accept();
      if (d.isVisible()) {  // refused
        ADD_FAILURE() << name;
        d.reject();
      }
    });
    editor->EditVariable(t.Variables.Count() - 1);
    EXPECT_EQ(t.Variables.Get(t.Variables.Count() - 1)->VarName, name);
  };
  addVariable("SENSOR", "vtEingang");
  addVariable("NACHT", "vtUhr");
  addVariable("LAMPE", "vtAusgang");
  addVariable("SPERRE", "vtMerker");
  addVariable("ZEIT", "vtWord");
  EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
  EXPECT_EQ(items(editor->CBWenn), when + QStringList({"SENSOR", "NACHT"}));
  EXPECT_EQ(items(editor->CBDann), then + QStringList({"LAMPE", "SPERRE"}));
  EXPECT_EQ(items(editor->CBSonst), items(editor->CBDann));

  // A condition on the sensor; the sensor deleted leaves the combo and the conditions.
  editor->CBWenn->setCurrentIndex(editor->CBWenn->findText("SENSOR"));
  editor->AddCondition();
  ASSERT_EQ(editor->LBUnd->count(), 1);
  editor->DeleteVariable(t.Variables.IndexOfName("SENSOR"));
  EXPECT_EQ(items(editor->CBWenn), when + QStringList({"NACHT"}));
  EXPECT_EQ(editor->LBUnd->count(), 0);
  // A flag made an input moves from "Dann" to "Wenn".
  WhenModal<TEditVar>([](TEditVar& d) {
    d.CBType->setCurrentIndex(d.CBType->findText(QStringLiteral("vtEingang")));
    d.accept();
  });
  editor->EditVariable(t.Variables.IndexOfName("SPERRE"));
  EXPECT_EQ(items(editor->CBWenn), when + QStringList({"NACHT", "SPERRE"}));
  EXPECT_EQ(items(editor->CBDann), then + QStringList({"LAMPE"}));

  EXPECT_EQ(editor->Memo->toPlainText(), typed);
  ASSERT_TRUE(editor->SaveChanges());
  TZYNFunktionsListe saved;
  ASSERT_TRUE(saved.LoadFromFile(file));
  EXPECT_EQ(saved.GetFunction(tool)->Script,
            (std::vector<std::string>{"BLOCK 1", "IF %TASTER% : EIN", "THEN %LICHT% : AUS", "END."}));
  EXPECT_NE(saved.GetFunction(tool)->FindVariable("NACHT"), nullptr);
}

// "Variable bearbeiten" offers every type of the list, and a variable of a type the list lacks
// (4 or 25, read from a library) its own type after them: confirmed unchanged, it keeps its type,
// its value and its entries.
TEST_F(ToolEditorTest, ConfirmingAVariableOfAnUnlistedTypeKeepsItsType) {
  editor->NewTool();
  TZYNFunction& t = *editor->Selected();
  editor->NewVariable();
  editor->NewVariable();
  TVariable& lang = *t.Variables.Get(0);
  TVariable& rueck = *t.Variables.Get(1);
  lang.VarName = "LANG";
  lang.SetVarType(vtLongInt);
  lang.Value = 4321;
  rueck.VarName = "RUECK";
  rueck.SetVarType(vtRueckmeldung);
  rueck.Add("RM.1.2.3.4");
  struct Row {
    TVariable* v;
    const char* shown;
  } rows[] = {{&lang, "vtLongInt"}, {&rueck, "vtRueckmeldung"}};
  for (const Row& r : rows) {
    const std::string before = Raw(t);
    const int16_t type = r.v->VarType();
    QStringList offered;
    QString current;
    WhenModal<TEditVar>([&](TEditVar& d) {
      for (int i = 0; i < d.CBType->count(); ++i) offered << d.CBType->itemText(i);
      current = d.CBType->currentText();
      d.accept();
      if (d.isVisible()) {  // refused
        ADD_FAILURE() << r.shown;
        d.reject();
      }
    });
    editor->EditVariable(t.Variables.IndexOf(r.v));
    EXPECT_EQ(r.v->VarType(), type) << r.shown;
    EXPECT_EQ(Raw(t), before) << r.shown;
    EXPECT_EQ(current, QString::fromLatin1(r.shown));
    QStringList listed;
    for (const TCodeName& c : VarTypeChoices()) listed << QString::fromLatin1(c.Name);
    EXPECT_EQ(offered, listed + QStringList{QString::fromLatin1(r.shown)});
  }
  EXPECT_EQ(lang.Value, 4321);
  ASSERT_EQ(rueck.Count(), 1);
  EXPECT_EQ(rueck.Objects()[0].Text, "RM.1.2.3.4");
  EXPECT_TRUE(shown.empty()) << (shown.empty() ? std::string() : shown.front().toStdString());
}

// "Funktion löschen" on a tool that another tool of the library uses as a sub-tool (bound to it, as
// the start binds the libraries): the other tool keeps it as an embedded copy, unchanged in its
// bytes, and saves and reads back with it.
TEST_F(ToolEditorTest, DeletingAToolAnotherUsesLeavesThatOneACopy) {
  TZYNFunktionsListe bound;
  test::LoadBoundParentAndChild(bound);
  const TZYNFunction& parent = *bound.FindByName("Eltern");
  const TZYNSubFunction& sub = *parent.FindVariable("UNTER")->Objects()[0].SubFunction();
  ASSERT_EQ(sub.FunctionPtr(), bound.FindByName("Kind"));
  const std::string before = Raw(parent);

  auto second = std::make_unique<TFrmFEdit>(bound, file, nullptr);
  second->ChooseFile = [this](bool, const QString&, const QString&, const std::string&) { return file; };
  second->SelectTool(bound.IndexOf(bound.FindByName("Kind")));
  second->DeleteTool();
  ASSERT_EQ(bound.Count(), 1);
  ASSERT_NE(sub.FunctionPtr(), nullptr);
  EXPECT_TRUE(sub.OwnsFunction());
  EXPECT_EQ(sub.FunctionPtr()->Info.FunctionName, "Kind");
  EXPECT_NE(sub.FunctionPtr()->FindVariable("AUSGANG"), nullptr);
  EXPECT_EQ(Raw(parent), before);

  ASSERT_TRUE(second->SaveChanges());
  TZYNFunktionsListe saved;
  ASSERT_TRUE(saved.LoadFromFile(file));
  ASSERT_EQ(saved.Count(), 1);
  const TZYNSubFunction* read = saved.GetFunction(0)->FindVariable("UNTER")->Objects()[0].SubFunction();
  ASSERT_TRUE(read && read->FunctionPtr());
  EXPECT_NE(read->FunctionPtr()->FindVariable("AUSGANG"), nullptr);
  EXPECT_TRUE(shown.empty()) << (shown.empty() ? std::string() : shown.front().toStdString());
}

TEST_F(ToolEditorTest, AFailedSaveIsReportedAndLeavesTheFormerFile) {
  editor->NewTool();
  chosen = folder.File("kein Ordner/funcs.zyb");
  EXPECT_FALSE(editor->SaveChanges());
  EXPECT_TRUE(Shown("kein Ordner/funcs.zyb"));
  EXPECT_TRUE(Shown("blieb unverändert"));
  EXPECT_TRUE(editor->Modified());
  EXPECT_EQ(Bytes(file), original);
}

TEST_F(ToolEditorTest, ToolsAreMadeRenamedExchangedAndRemoved) {
  const int count = editor->Library().Count();
  editor->NewTool();
  ASSERT_EQ(editor->Library().Count(), count + 1);
  EXPECT_EQ(editor->LB->currentRow(), count);
  TZYNFunction* tool = editor->Selected();
  EXPECT_EQ(tool->Info.CreationDate, TodayText());

  // The name renames the row while typing; the brand boxes set and clear their bits.
  editor->EdName->selectAll();
  QTest::keyClicks(editor->EdName, "Rollo");
  EXPECT_EQ(tool->Info.FunctionName, "Rollo");
  EXPECT_EQ(editor->LB->currentItem()->text(), QStringLiteral("Rollo"));
  editor->CBQLM->setChecked(true);
  EXPECT_EQ(tool->Info.OEMFlag(), 4);
  editor->CBQLM->setChecked(false);
  EXPECT_EQ(tool->Info.OEMFlag(), 0);

  editor->NewVariable();
  editor->NewVariable();
  ASSERT_EQ(tool->Variables.Count(), 2);
  EXPECT_EQ(tool->Variables.Get(0)->VarName, "Neue Variable");
  EXPECT_EQ(tool->Variables.Get(1)->VarName, "Neue Variable 2");
  EXPECT_EQ(tool->Variables.Get(0)->GetEinheit(), "Sekunden");

  // Nodes: new ones are named apart, a drop moves a node to the place of another.
  editor->NewNode();
  editor->NewNode();
  ASSERT_EQ(tool->Nodes.Count(), 2);
  EXPECT_EQ(tool->Nodes.Get(1)->NodeText, "Neue Node 2");
  editor->MoveNode(1, 0);
  EXPECT_EQ(tool->Nodes.Get(0)->NodeText, "Neue Node 2");
  EXPECT_EQ(editor->NodeTree->topLevelItem(0)->text(0), QStringLiteral("Neue Node 2"));
  editor->DeleteNodeAt(0);
  editor->DeleteNodeAt(0);

  // Export and import: a second tool of the same name.
  const std::string single = folder.File("rollo.zyf");
  editor->ChooseFile = [&](bool, const QString&, const QString&, const std::string&) { return single; };
  editor->ExportTool();
  editor->ImportTool();
  ASSERT_EQ(editor->Library().Count(), count + 2);
  EXPECT_EQ(editor->Library().GetFunction(count + 1)->Info.FunctionName, "Rollo");
  EXPECT_EQ(editor->Library().GetFunction(count + 1)->Variables.Count(), 2);

  editor->DeleteTool();
  editor->DeleteTool();
  EXPECT_EQ(editor->Library().Count(), count);
  EXPECT_TRUE(shown.empty());
}

// A library that could not be read is kept as a numbered copy before the editor can write over
// it, and an empty library is written only after the question says "Ja".
TEST_F(ToolEditorTest, ADamagedLibraryIsKeptAndAnEmptyOneIsSavedOnlyWhenConfirmed) {
  editor.reset();
  const std::string damaged = original.substr(0, original.size() / 2);
  ASSERT_TRUE(WriteWholeFile(file, damaged));
  library.Clear();  // as the programme starts with a library file that does not read
  editor = std::make_unique<TFrmFEdit>(library, file, nullptr);
  editor->ChooseFile = [this](bool, const QString&, const QString&, const std::string&) { return file; };
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(Shown("konnte nicht gelesen werden"));
  EXPECT_TRUE(Shown("funcs.zyb.beschädigt"));
  const std::string copy = file + ".besch\xC3\xA4" "digt";
  EXPECT_EQ(Bytes(copy), damaged);
  ASSERT_EQ(editor->Library().Count(), 0);

  // "Änderungen speichern": the question names what would be written; "Nein" leaves the file.
  shown.clear();
  answers = {IDNO};
  QTest::mouseClick(editor->BtnSave, Qt::LeftButton);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], QString::fromUtf8("Die Bibliothek enthält keine Tools. Trotzdem speichern?"));
  EXPECT_EQ(Bytes(file), damaged);

  // "Ja" writes the empty library; the copy of the damaged one stays as it was.
  answers = {IDYES};
  QTest::mouseClick(editor->BtnSave, Qt::LeftButton);
  EXPECT_NE(Bytes(file), damaged);
  TZYNFunktionsListe saved;
  ASSERT_TRUE(saved.LoadFromFile(file));
  EXPECT_EQ(saved.Count(), 0);
  EXPECT_EQ(Bytes(copy), damaged);
}

}  // namespace
}  // namespace zyn::test
