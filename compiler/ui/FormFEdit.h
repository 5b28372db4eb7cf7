#pragma once
// The tool editor "Funktionseditor": the tools of one library on the left, their header,
// variables, parameter dialogs, nodes, link script and macro text on the pages. The editor works
// on the library it is given, in memory: the programme uses an edited tool at once, and an edit
// not saved stays in memory until the programme ends. Nothing is written except by its save and
// export commands. Every edit is checked before it is stored, the script is checked before the
// library is saved, and closing with unsaved changes asks first: "Nein" declines writing the file,
// not the edits, which stay in memory unsaved, a script typed in the memo with them (checked as on
// leaving the tool: one that fails its check keeps the editor open).

#include "compiler/ui/EditorCommon.h"

#include <QDialog>

#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zyn {

class TEAFunktionsContainer;
class TZYNFunction;
class TZYNFunktionsListe;

class TFrmFEdit : public QDialog {
  Q_OBJECT
 public:
  // library: the tool library edited in place; fileName: its file (UTF-8), suggested by the save
  // command. commands: the command lists shown as drag source (nullptr for the user library).
  TFrmFEdit(TZYNFunktionsListe& library, const std::string& fileName, const TEAFunktionsContainer* commands,
            QWidget* parent = nullptr);
  ~TFrmFEdit() override;

  // --- components ---
  QListWidget* LB = nullptr;  // "Funktionen"
  QToolButton *BtnNew = nullptr, *BtnDelete = nullptr, *BtnSave = nullptr, *BtnClose = nullptr;
  QTabWidget* PC = nullptr;
  // page "Info"
  QLineEdit *EdGroup = nullptr, *EdName = nullptr, *EdHelp = nullptr, *EdVer = nullptr, *EdCreator = nullptr,
            *EdCompany = nullptr, *EdCreated = nullptr, *EdModified = nullptr, *EdClass = nullptr;
  QSpinBox* EdHelpContext = nullptr;
  QCheckBox* CBSubFunc = nullptr;
  QCheckBox *CBZORV = nullptr, *CBTervik = nullptr, *CBQLM = nullptr, *CBMorva = nullptr, *CBYXA = nullptr;
  // pages "Var", "Dlg", "Node"
  QTreeWidget *VarTree = nullptr, *DlgTree = nullptr, *NodeTree = nullptr;
  // page "Verb"
  QPlainTextEdit* Memo = nullptr;
  QTreeWidget* CommandTree = nullptr;
  QComboBox *CBWenn = nullptr, *CBDann = nullptr, *CBSonst = nullptr;
  QListWidget* LBUnd = nullptr;
  // page "List"
  QPlainTextEdit* ListMemo = nullptr;

  TFileChooser ChooseFile;

  TZYNFunktionsListe& Library() { return *fLibrary; }
  const std::string& FileName() const { return fFileName; }
  TZYNFunction* Selected() const;
  // The tool whose pages are shown, while the library still holds it.
  TZYNFunction* ShownTool() const;
  void SelectTool(int index);
  bool Modified() const { return fModified; }
  // Whether the library was written to its own file during this session.
  bool SavedOwnFile() const { return fSavedOwnFile; }
  // Whether a tool was added, removed or changed during this session (saved or not).
  bool Edited() const { return fEdited; }

  // --- commands ---
  void NewTool();
  void DeleteTool();
  // "Änderungen speichern": the file chosen (suggested: the library's file); the script of the
  // selected tool is taken from the memo when it was edited, every script is checked first.
  // True when the library was written.
  bool SaveChanges();
  // Saves under the given name without asking for one (the check and the memo rule included).
  bool SaveTo(const std::string& fileName);
  void ExportTool();
  void ImportTool();
  void SaveMacroText();
  void NewVariable();
  void EditVariable(int index);
  void DeleteVariable(int index);
  void NewDialog();
  void EditDialog(int index);
  void DeleteDialogAt(int index);
  void NewNode();
  void EditNode(int index);
  void DeleteNodeAt(int index);
  void MoveNode(int from, int to);
  void EditHelpText();
  void AddCondition();

  // Rebuilds the pages from the selected tool.
  void LoadTool();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildInfoPage();
  void BuildListPage(const char* caption, QTreeWidget*& tree, const char* newText, const char* editText,
                     const char* deleteText, void (TFrmFEdit::*onNew)(), void (TFrmFEdit::*onEdit)(int),
                     void (TFrmFEdit::*onDelete)(int));
  void BuildScriptPage();
  void FillTools();
  void FillVariables();
  void FillDialogs();
  void FillNodes();
  // The memo from the tool's script, and the condition combos.
  void FillScript();
  // The combos "Wenn", "Dann" and "Sonst" and the conditions from the tool's variables, the memo
  // left as it is.
  void FillConditions();
  void FillMacroText();
  void InfoChanged();
  void Changed();
  // always: also when the memo was not edited (saving takes the memo and dates the tool).
  bool TakeScript(TZYNFunction& tool, const std::string& consequence, bool always = false);

  std::string fFileName;
  const TEAFunktionsContainer* fCommands;
  TZYNFunktionsListe* fLibrary;
  bool fModified = false;
  bool fEdited = false;
  bool fSavedOwnFile = false;
  bool fLoading = false;
  bool fScriptEdited = false;
  std::string fDamagedFile;       // the library file that could not be read (UTF-8); empty when read whole
  bool fDamagedCopyKept = false;  // a numbered copy of it lies beside it
  TZYNFunction* fShownTool = nullptr;  // the tool the pages show
};

}  // namespace zyn
