#pragma once
// The one design of every object editing page: a tab per control module, a tree of the objects
// of one list, a details group, and a tool bar with add, delete, apply and discard. The page
// edits a private working copy of the list and merges it back into the control module only when
// the user confirms; the apply question (Yes, No, Cancel) guards every way of leaving pending
// edits: a tab change, the discard button, a page change, saving and closing.

#include "project/DeleteConsequences.h"
#include "shell/FrameManager.h"
#include "widgets/common/PageTabBar.h"

#include <QTabBar>
#include <QTreeWidget>
#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QScrollArea;
class QLineEdit;
class QPlainTextEdit;
class QSplitter;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;

namespace zyn {

class TSteuermodul;
class TZYNBaseObject;

// The object tree: reordering by dragging within one parent, handed to the page.
class TObjectTree : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TObjectTree(QWidget* parent = nullptr);
  // Called for a drop of the selected node in front of the target node; false refuses it.
  std::function<bool(QTreeWidgetItem* moved, QTreeWidgetItem* target)> OnMoveNode;
  // True when the node may be dragged onto the target (same parent, an object node).
  bool AcceptsDrop(QTreeWidgetItem* moved, QTreeWidgetItem* target) const;
  bool Editing() const { return state() == QAbstractItemView::EditingState; }
  // The width the longest entry needs, with its indentation.
  int EntriesWidth() const;

 protected:
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

// The texts of one page; German UTF-8 literals, translated when used.
struct TObjectPageTexts {
  const char* Prefix = "";       // "MRK"
  const char* DefaultName = "";  // "Merker %3.3d"
  int Limit = 0;
  const char* Counter = "";         // "Merker (%3.3d/%3.3d)"
  const char* ChangedLine = "";     // "Die Merker wurden geändert."
  const char* DeleteQuestion = "";  // "Soll der Merker \"%s\" wirklich gelöscht werden"
  bool ReleaseNameOnDelete = false;
  bool DragReorder = true;
  int NodeDigits = 3;  // digits of the number in the node text
  const char* AddHint = "Neues Objekt anlegen";  // the add button's hint
  const char* GoesWith = "";  // "Mit dem Merker gehen:", the delete question's line of what goes
  int LoadNodeDigits = 0;     // digits of the number in the node texts the load writes; 0: NodeDigits
};

class TObjectPage : public QWidget, public IFrameMessage {
  Q_OBJECT
 public:
  TObjectPage(const char* componentName, const TObjectPageTexts& texts, QWidget* parent = nullptr);
  ~TObjectPage() override;

  // --- IFrameMessage ---
  void FrameActivate() override;
  void FrameDeactivate() override;
  int AskApplyChanges() override;

  // --- controls (named as on the form) ---
  TPageTabBar* TC = nullptr;
  QWidget* Panel1 = nullptr;
  QGroupBox* GList = nullptr;
  TObjectTree* MTV = nullptr;
  QGroupBox* Details = nullptr;
  QLineEdit* EName = nullptr;
  QComboBox* CAdresse = nullptr;
  QPlainTextEdit* MRemarks = nullptr;
  QToolButton* BtnAdd = nullptr;
  QToolButton* BtnDelete = nullptr;
  QToolButton* BtnOK = nullptr;
  QToolButton* BtnCancel = nullptr;
  QCheckBox* FStyle = nullptr;

  bool Modified() const { return fModified; }
  bool Updating() const { return fUpdating; }
  // The control module of the current tab; nullptr without one.
  TSteuermodul* CurrentStm() const;
  // The object of the selected node; nullptr for none or a group node.
  TZYNBaseObject* SelectedObject() const;
  QTreeWidgetItem* NodeOf(const TZYNBaseObject* object) const;

  // --- operations of the pattern ---
  void LoadControlModule(TSteuermodul* stm);
  void ShowObject();
  void ClearPage();
  virtual void UpdatePage();
  void ApplyChanges();
  void OKClick();
  // Discard: asks whether to discard pending changes ("Nein" the default, which keeps them), then
  // the page is emptied and loaded anew (ReloadAfterCancel).
  void CancelClick();
  virtual void AddObject();
  virtual void DeleteObject();
  // Checks the fields whose text is stored only when it is valid (times); an invalid one is
  // reported as when the user leaves it. False when one was invalid. Runs before changes are applied.
  virtual bool ValidateInput() { return true; }
  // Renames the object (SetDisplayName) and formats its node anew.
  void RenameObject(TZYNBaseObject* object, const QString& name);
  void ChangeAddress(const QString& entry);
  // Marks the working copy as changed: Modified until OK or Yes or No in the apply question.
  void Changed();
  // The translated " Merker (005/256) " caption of the list group.
  QString CounterCaption() const;
  virtual QString NodeText(const TZYNBaseObject* object) const;

  // The width of the object list that shows "STM.00-" and a name of 20 characters whole; the list
  // takes it unless the user chose a width for the page.
  int ListWidthForNames() const;
  static constexpr int kDefaultListWidth = 150;
  // Widens the object list until its longest entry shows whole, while the details keep at least
  // half of the page; never narrows it.
  void WidenListForNames();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // --- the edited list ---
  // The working copy from the edited list (of CurrentStm() on the pages with tabs).
  virtual void CopyList() = 0;
  virtual void MergeList() = 0;
  virtual void ClearList() = 0;
  // Pages with one tab per control module; the others edit a list of the project.
  virtual bool UsesTabs() const { return true; }
  // Pages that keep their list's width in the options (read when entered, written when left).
  virtual bool StoresListWidth() const { return true; }
  bool HasEditTarget() const;
  virtual int ListCount() const = 0;
  virtual TZYNBaseObject* ListItem(int index) const = 0;
  virtual bool ShowsItem(const TZYNBaseObject* object) const { return object != nullptr; }
  virtual int FirstFree() const = 0;
  // A new object at the address with a new internal name and the name, added to the list.
  virtual TZYNBaseObject* CreateItem(int address, const std::string& name) = 0;
  virtual void RemoveItem(TZYNBaseObject* object) = 0;
  virtual int ItemAddress(const TZYNBaseObject* object) const = 0;
  virtual void ChangeItemAddress(TZYNBaseObject* object, int address) = 0;
  virtual std::vector<std::string> AddressItems(const TZYNBaseObject* object, int& selected) const = 0;
  virtual void MoveItem(const std::string& name, const std::string& beforeName) = 0;
  virtual std::string ItemRemarks(const TZYNBaseObject* object) const = 0;
  virtual void SetItemRemarks(TZYNBaseObject* object, const std::string& text) = 0;
  // The page's own details; called with Updating() set.
  virtual void ShowDetails(TZYNBaseObject* object) { (void)object; }
  virtual void ClearDetails() {}
  virtual void PrepareActivation() {}
  // The number counted against the limit (all objects of the list by default).
  virtual int CountedObjects() const { return ListCount(); }
  virtual bool MayAdd() const { return FirstFree() >= 0; }
  // Why no further object can be added, for the add button's hint while it is grey; empty for
  // none.
  virtual std::string FullHint() const { return {}; }
  virtual bool MayDelete() const;
  // Removes the object from the working copy and its node, without a question.
  void RemoveObject(TZYNBaseObject* object);
  // What deleting the object takes along in the project (links that go or lose a condition),
  // counted as if the objects already deleted on the page were gone: none for an object added on
  // the page.
  virtual TDeleteConsequences DeleteConsequences(const TZYNBaseObject* object) const {
    (void)object;
    return {};
  }
  // The delete question for the object: what goes with it, then the page's question. A deletion
  // that takes anything along always asks, also with the option "ConfirmDelete" off.
  bool ConfirmObjectDelete(const TZYNBaseObject* object, const char* question) const;

  // Adds a field to the details group between the address and the notes.
  void AddDetailRow(const QString& label, QWidget* field);
  void AddDetailWidget(QWidget* widget);
  // Puts the details into a scroll area in their place in the splitter, so that they scroll
  // where the page is lower or narrower than they are; the area.
  QScrollArea* ScrollDetails();
  QHBoxLayout* ToolRow() const { return fToolRow; }
  // A flat tool button with a standard picture, put into the tool row at the position (-1: after
  // the others).
  QToolButton* AddToolButton(const char* name, int standardPixmap, const char* hint, int position = -1,
                             bool checkable = false);
  // What the discard button loads once the page is emptied: the current tab's control module.
  virtual void ReloadAfterCancel();
  // One tab per control module of the project; the one of the control module with the internal
  // name keep current, else the first.
  void RebuildTabs(const std::string& keep = {});
  // Runs f with Updating() set, restoring the previous state also on failure.
  template <class F>
  void WhileUpdating(F f) {
    const bool old = fUpdating;
    fUpdating = true;
    try {
      f();
    } catch (...) {
      fUpdating = old;
      throw;
    }
    fUpdating = old;
  }
  void SetModifiedFlag(bool value) { fModified = value; }
  // The apply question with the page's first line: 6 (Yes), 7 (No) or 2 (Cancel, or the box closed).
  int AskApplyQuestion() const;
  // Yes applies the pending changes, No drops them and reads the list anew; Cancel keeps them.
  void TakeApplyAnswer(int answer);
  const TObjectPageTexts& Texts() const { return fTexts; }
  std::string PageName() const { return fName; }
  virtual QTreeWidgetItem* AppendNode(TZYNBaseObject* object);
  // The node selected after a load.
  virtual QTreeWidgetItem* FirstObjectNode() const { return MTV->topLevelItem(0); }
  // The selection holds no object (a group node or none).
  virtual void ShowNoObject() {}

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();
  void TabChanged(int index);
  void NameEdited(const QString& text);
  void NodeRenamed(QTreeWidgetItem* item, int column);
  void StyleClicked(bool checked);
  bool MoveNode(QTreeWidgetItem* moved, QTreeWidgetItem* target);

  TObjectPageTexts fTexts;
  std::string fName;
  bool fUpdating = false;
  bool fModified = false;
  bool fLoadingNodes = false;  // the load is appending the nodes (see LoadNodeDigits)
  bool fListSized = false;     // the list had its first width
  int fTabIndex = -1;
  QHBoxLayout* fToolRow = nullptr;
  QFormLayout* fDetailsForm = nullptr;
  int fDetailInsertRow = 2;
};

}  // namespace zyn
