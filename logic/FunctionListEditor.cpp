/*
 * Builds the command-list editor's widgets and carries edits between the tree and the document
 * held in fDoc. Opening a file fills the tree with one node per list and one child node per
 * command. Each node holds a pointer to its model object and its kind in item data roles.
 * Selecting a node fills the matching page, and each field edit writes only its own member back
 * into that object. fFilling is set while a page is being filled, so the fields' change handlers
 * write nothing back. Every file dialog goes through a replaceable OnChoose callback that returns
 * an empty name when cancelled.
 */
#include "logic/FunctionListEditor.h"

#include "frames/PageText.h"
#include "model/ModelText.h"
#include "model/base/FileNames.h"
#include "model/base/ProgramPaths.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "shell/GlobalGui.h"
#include "widgets/common/AlignLayout.h"
#include "widgets/common/ZsSplitter.h"
#include "widgets/controls/ZCLSpinEdit.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zyn {

namespace {

// Item data roles: the pointer to the list or command a node shows, stored as quintptr, and the
// node's kind, kList or kCommand, which tells which type the pointer may be cast back to.
constexpr int kDataRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;
enum { kList = 1, kCommand = 2 };

const QString kFilter = QStringLiteral("ZORV Funktionslisten (*.zfl *.xml);;Alle Dateien (*)");
const QString kExtension = QStringLiteral("xml");  // the whole file's default extension

// A spin field's value as its text stands: no number gives the minimum, -1; a number beyond the
// range its nearest limit, so that no value out of range is stored.
int SpinText(TZCLSpinEdit& spin, int minimum, int maximum) {
  return SpinValue(FromQString(spin.TextWithoutSuffix()), minimum, maximum);
}

}  // namespace

TFrFunctionEdit::TFrFunctionEdit(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrFunctionEdit"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QToolBar(this);
  // Adds one tool bar button whose caption and tooltip are both the translated hint, and connects
  // its triggered signal to the given member slot.
  const auto action = [this, bar](const char* hint, const QString& name, void (TFrFunctionEdit::*slot)()) {
    QAction* a = bar->addAction(PageText(hint));
    a->setObjectName(name);
    a->setToolTip(PageText(hint));
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  TBtnOpen = action("Datei öffnen...", "TBtnOpen", &TFrFunctionEdit::OpenClick);
  TBtnSave = action("Datei speichern unter...", "TBtnSave", &TFrFunctionEdit::SaveClick);
  bar->addSeparator();
  TBtnNewList = action("Neue Liste", "TBtnNewList", &TFrFunctionEdit::NewListClick);
  TBtnNewFunc = action("Neue Funktion", "TBtnNewFunc", &TFrFunctionEdit::NewFuncClick);
  bar->addSeparator();
  TBtnDelete = action("Eintrag löschen", "TBtnDelete", &TFrFunctionEdit::DeleteClick);
  bar->addSeparator();
  ToolButton2 = action("Exportiere Namensliste", "ToolButton2", &TFrFunctionEdit::ExportNamesClick);
  layout->addWidget(bar);

  // The list tree on the left, the splitter beside it, the entry's sheets filling the rest.
  auto* body = new QWidget(this);
  auto* bodyAlign = new TAlignLayout(body);
  TreeView1 = new QTreeWidget(body);
  TreeView1->resize(220, TreeView1->height());
  bodyAlign->AddWidget(TreeView1, alLeft);
  Splitter1 = new TzsSplitter(body);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->SetMinSize(155);
  Splitter1->SetResizeStyle(rsUpdate);
  Splitter1->SetButtonHighlightColor(11312537);
  Splitter1->SetAutoHighlightColor(true);
  bodyAlign->AddWidget(Splitter1, alLeft);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setMinimumWidth(155);
  // The tree's context menu is made of the tree's own actions, here the single-list export and
  // import.
  TreeView1->setContextMenuPolicy(Qt::ActionsContextMenu);
  ExportList1 = new QAction(PageText("Funktionsliste exportieren"), TreeView1);
  ImportList1 = new QAction(PageText("Funktionsliste importieren"), TreeView1);
  TreeView1->addAction(ExportList1);
  TreeView1->addAction(ImportList1);
  connect(ExportList1, &QAction::triggered, this, &TFrFunctionEdit::ExportListClick);
  connect(ImportList1, &QAction::triggered, this, &TFrFunctionEdit::ImportListClick);
  // A change of the current item, including setCurrentItem after a new or imported entry, refills
  // the page from the node.
  connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { ShowSelected(); });
  // A click or a key released in the tree shows the selected node's page filled from it, also
  // when the installer switched the page by hand.
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { ShowSelected(); });
  TreeView1->installEventFilter(this);

  PG = new QTabWidget(body);
  bodyAlign->AddWidget(PG, alClient);
  PG->setObjectName(QStringLiteral("PG"));
  // The pages stay disabled until a node is current; ShowSelected enables them.
  PG->setEnabled(false);
  // Line fields are capped at 255 characters. textEdited fires only on the installer's typing and
  // not on setText, so filling a page writes nothing back through these fields.
  const auto line = [this](QFormLayout* form, const char* label, const char* name, bool list) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(255);
    form->addRow(PageText(label), e);
    connect(e, &QLineEdit::textEdited, this, [this, list, e] { list ? ListFieldChanged(e) : CommandFieldChanged(e); });
    return e;
  };
  // Spin fields run from -1 to the given maximum, and OnChange routes to the list or command
  // handler according to `list`. A change fired while a page is filled is dropped by the fFilling
  // check in the handler.
  const auto spin = [this](QFormLayout* form, const char* label, const char* name, int max, bool list) {
    auto* s = new TZCLSpinEdit;
    s->setObjectName(QString::fromLatin1(name));
    s->SetMinValue(-1);
    s->SetMaxValue(max);
    s->setFixedSize(90, 22);
    s->OnChange = [this, list, s](QObject*) { list ? ListFieldChanged(s) : CommandFieldChanged(s); };
    form->addRow(PageText(label), s);
    return s;
  };
  // textChanged also fires on setPlainText, so only the fFilling check keeps a page fill from
  // writing the memo text back.
  const auto memo = [this](QFormLayout* form, const char* label, const char* name, bool list) {
    auto* m = new QPlainTextEdit;
    m->setObjectName(QString::fromLatin1(name));
    form->addRow(PageText(label), m);
    connect(m, &QPlainTextEdit::textChanged, this,
            [this, list, m] { list ? ListFieldChanged(m) : CommandFieldChanged(m); });
    return m;
  };
  auto* listPage = new QWidget;
  auto* listForm = new QFormLayout(listPage);
  // List numbers run from -1 to 65535, the same bounds FillListPage and ListFieldChanged use.
  EListNumber = spin(listForm, "Listennummer:", "EListNumber", 65535, true);
  EListInternalName = line(listForm, "Interner Name:", "EListInternalName", true);
  EListName = line(listForm, "Listenbezeichnung:", "EListName", true);
  EListMemo = memo(listForm, "Beschreibung der Funktionsliste:", "EListMemo", true);
  PG->addTab(listPage, PageText("Listenbeschreibung"));
  auto* commandPage = new QWidget;
  auto* commandForm = new QFormLayout(commandPage);
  EInternalName = line(commandForm, "Interner Name:", "EInternalName", false);
  EAlterName = line(commandForm, "Alte Bezeichnung:", "EAlterName", false);
  EDisplayName = line(commandForm, "Anzuzeigender Name:", "EDisplayName", false);
  EGerman = line(commandForm, "Deutsche Bezeichnung:", "EGerman", false);
  // Function number -1..30 and parameter dialog -1..100; CommandFieldChanged stores both as
  // int16_t, which holds either range.
  ECommand = spin(commandForm, "Funktionsnummer", "ECommand", 30, false);
  EDialog = spin(commandForm, "Parameterdialog:", "EDialog", 100, false);
  EParaText = line(commandForm, "Parametertext:", "EParaText", false);
  // The parameter text may be far longer than the 255 characters the line helper sets.
  EParaText->setMaxLength(32767);
  EMemo = memo(commandForm, "Beschreibung der Funktion:", "EMemo", false);
  PG->addTab(commandPage, PageText("Funktionsbeschreibung"));
  layout->addWidget(body, 1);

  // The whole file's dialogs add "xml" to a name typed without an extension (and ask about
  // overwriting that name); the single list's dialogs add nothing.
  const auto dialog = [this](bool save, const QString& caption, const QString& filter, const QString& suffix) {
    return [this, save, caption, filter, suffix](const std::string& preset) {
      QFileDialog chooser(this, caption, QString::fromStdString(preset), filter);
      chooser.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
      chooser.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
      if (!suffix.isEmpty()) chooser.setDefaultSuffix(suffix);
      if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return std::string();
      return chooser.selectedFiles().first().toStdString();
    };
  };
  OnChooseOpenFile = dialog(false, PageText("Funktionslisten öffnen"), kFilter, kExtension);
  OnChooseSaveFile = dialog(true, PageText("Funktionslisten speichern unter"), kFilter, kExtension);
  // With an empty filter and suffix, the single-list dialogs show every file and leave the chosen
  // name as it was typed.
  OnChooseListExport = dialog(true, PageText("Funktionsliste exportieren"), {}, {});
  OnChooseListImport = dialog(false, PageText("Funktionsliste importieren"), {}, {});
  OnChooseNameList =
      dialog(true, PageText("Exportiere Namensliste"), QStringLiteral("Ini-Dateien (*.ini);;Alle Dateien (*)"), {});
}

// The open and save dialogs start in the folder that GetSystemPathByIndex gives.
std::string TFrFunctionEdit::StartFolder() const { return GetSystemPathByIndex(); }

void TFrFunctionEdit::ShowError(const std::string& ansi) {
  MessageDlg(this, ToQString(ansi), PageText("Funktionslisten"), MB_OK | MB_ICONERROR);
}

void TFrFunctionEdit::OpenClick() {
  // Without a dialog callback the name stays empty and nothing is opened.
  std::string name = OnChooseOpenFile ? OnChooseOpenFile(StartFolder()) : std::string();
  if (name.empty()) return;
  // The extension is added here as well as in the dialog, so a name returned by a replaced
  // callback also gets it.
  name = WithDefaultExtension(name, kExtension.toStdString());
  std::string error;
  if (!fDoc.Open(name, error)) {
    // A damaged file is kept as its copy; for the system's own command lists the installed ones
    // are offered in its place, and opened once they stand there.
    const std::string damaged = fDoc.DamagedFile();
    // With no damaged copy, or no installed default for it, only the open error is shown.
    if (damaged.empty() || InstalledDefaultOf(damaged).empty()) {
      ShowError(error);
      return;
    }
    // A false result from OfferInstalledDefault ends the open without a further message here.
    if (!OfferInstalledDefault(damaged, error)) return;
    // The second open reads the damaged file's name, where the installed default now stands.
    if (!fDoc.Open(damaged, error)) {
      ShowError(error);
      return;
    }
  }
  // The tree is rebuilt only after an open that succeeded.
  FillTree();
}

// Saving, new lists and the lists' import and name list work on an opened file: without one the
// installer learns why nothing happens.
bool TFrFunctionEdit::RequireOpenFile() {
  if (fDoc.IsOpen()) return true;
  ShowError(
      ModelTranslate("Es ist keine Datei mit Funktionslisten geöffnet. Bitte zuerst eine Datei öffnen "
                     "(\"Datei öffnen...\")."));
  return false;
}

void TFrFunctionEdit::SaveClick() {
  if (!RequireOpenFile()) return;
  std::string name = OnChooseSaveFile ? OnChooseSaveFile(StartFolder()) : std::string();
  if (name.empty()) return;
  // A name without an extension takes "xml", so that the file opens again (opening reads the
  // chosen name with ".xml").
  name = WithDefaultExtension(name, kExtension.toStdString());
  std::string error;
  if (!fDoc.SaveAs(name, error)) ShowError(error);
}

void TFrFunctionEdit::FillTree() {
  TreeView1->clear();  // a second file replaces the first one's lists
  // No node is current after clearing, so the pages stay disabled until one is chosen.
  PG->setEnabled(false);
  TEAFunktionsContainer* c = fDoc.Container();
  // A null container leaves the tree empty.
  for (int l = 0; c && l < c->Count(); ++l) {
    TEAFunctionList* list = c->GetList(l);
    QTreeWidgetItem* node = AddListNode(list);
    for (int f = 0; f < list->Count(); ++f) AddCommandNode(node, list->GetFunction(f));
  }
}

QTreeWidgetItem* TFrFunctionEdit::AddListNode(TEAFunctionList* list) {
  auto* node = new QTreeWidgetItem(TreeView1, QStringList{ToQString(list->ListName)});
  // The node keeps a raw pointer to a list owned by fDoc. The pointer is only valid while the
  // document keeps that list, which is why DeleteClick deletes the node only after the document
  // has deleted the list.
  node->setData(0, kDataRole, QVariant::fromValue(reinterpret_cast<quintptr>(list)));
  node->setData(0, kKindRole, kList);
  return node;
}

QTreeWidgetItem* TFrFunctionEdit::AddCommandNode(QTreeWidgetItem* listNode, TEABaseFunction* command) {
  auto* node = new QTreeWidgetItem(listNode, QStringList{ToQString(command->DisplayName)});
  node->setData(0, kDataRole, QVariant::fromValue(reinterpret_cast<quintptr>(command)));
  node->setData(0, kKindRole, kCommand);
  return node;
}

// Returns the current node's list, or null when no node is current or the current node is a
// command.
TEAFunctionList* TFrFunctionEdit::SelectedList() const {
  QTreeWidgetItem* n = TreeView1->currentItem();
  if (!n || n->data(0, kKindRole).toInt() != kList) return nullptr;
  return reinterpret_cast<TEAFunctionList*>(n->data(0, kDataRole).value<quintptr>());
}

// Returns the current node's command, or null when no node is current or the current node is a
// list.
TEABaseFunction* TFrFunctionEdit::SelectedCommand() const {
  QTreeWidgetItem* n = TreeView1->currentItem();
  if (!n || n->data(0, kKindRole).toInt() != kCommand) return nullptr;
  return reinterpret_cast<TEABaseFunction*>(n->data(0, kDataRole).value<quintptr>());
}

// Enables the pages for any current node and fills the page that matches its kind. With no current
// node, as after deleting the last one, the pages are only disabled and keep their old text.
void TFrFunctionEdit::ShowSelected() {
  PG->setEnabled(TreeView1->currentItem() != nullptr);
  if (TEAFunctionList* list = SelectedList()) FillListPage(*list);
  if (TEABaseFunction* command = SelectedCommand()) FillCommandPage(*command);
}

void TFrFunctionEdit::FillListPage(TEAFunctionList& list) {
  fFilling = true;
  // SpinShown fits the stored number into -1..65535 for display only; the list's value is not
  // changed here.
  EListNumber->SetValue(SpinShown(list.ListNumber, -1, 65535));
  EListInternalName->setText(ToQString(FieldText(list.ListInternalName)));
  EListName->setText(ToQString(FieldText(list.ListName)));
  EListMemo->setPlainText(ToQString(list.Remarks));
  // The node's caption is refreshed from the list's name each time the page is filled.
  if (QTreeWidgetItem* n = TreeView1->currentItem()) n->setText(0, ToQString(list.ListName));
  // Shows the list sheet; the command sheet is at index 1.
  PG->setCurrentIndex(0);
  fFilling = false;
}

void TFrFunctionEdit::FillCommandPage(TEABaseFunction& command) {
  fFilling = true;
  EInternalName->setText(ToQString(FieldText(command.InternalName)));
  EAlterName->setText(ToQString(FieldText(command.OldName)));
  EDisplayName->setText(ToQString(FieldText(command.DisplayName)));
  EGerman->setText(ToQString(FieldText(command.GermanFunc)));
  ECommand->SetValue(SpinShown(command.Command, -1, 30));
  EDialog->SetValue(SpinShown(command.Dialog, -1, 100));
  EParaText->setText(ToQString(command.ParaText));
  EMemo->setPlainText(ToQString(command.FunctionHint));
  // The node's caption is refreshed from the command's display name each time the page is filled.
  if (QTreeWidgetItem* n = TreeView1->currentItem()) n->setText(0, ToQString(command.DisplayName));
  PG->setCurrentIndex(1);
  fFilling = false;
}

// Only the field that changed is written, so a value the spin field cannot show stays as it is
// until the installer changes that very field.
void TFrFunctionEdit::ListFieldChanged(QObject* from) {
  TEAFunctionList* list = SelectedList();
  if (fFilling || !list) return;
  const auto text = [](const QLineEdit* e) { return FromQString(e->text()); };
  if (from == EListInternalName) list->ListInternalName = text(EListInternalName);
  if (from == EListName) {
    list->ListName = text(EListName);
    // The node's caption follows the name as it is typed; a selected list implies a current node
    // here.
    TreeView1->currentItem()->setText(0, EListName->text());
  }
  if (from == EListMemo) list->Remarks = FromQString(EListMemo->toPlainText());
  if (from == EListNumber) list->ListNumber = SpinText(*EListNumber, -1, 65535);
}

void TFrFunctionEdit::CommandFieldChanged(QObject* from) {
  TEABaseFunction* c = SelectedCommand();
  if (fFilling || !c) return;
  const auto text = [](const QLineEdit* e) { return FromQString(e->text()); };
  if (from == EInternalName) c->InternalName = text(EInternalName);
  if (from == EAlterName) c->OldName = text(EAlterName);
  if (from == EDisplayName) {
    c->DisplayName = text(EDisplayName);
    // The node's caption follows the display name as it is typed.
    TreeView1->currentItem()->setText(0, EDisplayName->text());
  }
  if (from == EGerman) c->GermanFunc = text(EGerman);
  if (from == EParaText) c->ParaText = text(EParaText);
  if (from == EMemo) c->FunctionHint = FromQString(EMemo->toPlainText());
  // Both casts keep the value, since SpinText clamps to -1..30 and -1..100, well inside int16_t.
  if (from == ECommand) c->Command = static_cast<int16_t>(SpinText(*ECommand, -1, 30));
  if (from == EDialog) c->Dialog = static_cast<int16_t>(SpinText(*EDialog, -1, 100));
}

void TFrFunctionEdit::NewListClick() {
  if (!RequireOpenFile()) return;
  TEAFunctionList* list = fDoc.NewList();
  // A null result from NewList adds no node.
  if (!list) return;
  QTreeWidgetItem* node = AddListNode(list);
  // Making the new node current fills its page through currentItemChanged.
  TreeView1->setCurrentItem(node);
}

void TFrFunctionEdit::NewFuncClick() {
  QTreeWidgetItem* n = TreeView1->currentItem();
  if (!n) return;
  // A list node takes the new command itself, and a command node passes it to its parent list.
  QTreeWidgetItem* listNode = n->data(0, kKindRole).toInt() == kList ? n : n->parent();
  TEAFunctionList* list =
      listNode ? reinterpret_cast<TEAFunctionList*>(listNode->data(0, kDataRole).value<quintptr>()) : nullptr;
  if (!list) return;
  // The returned command gets its node at the end of listNode's children.
  QTreeWidgetItem* node = AddCommandNode(listNode, TCommandListDocument::NewCommand(*list));
  // Expanding the list makes the new node visible before it becomes current.
  listNode->setExpanded(true);
  TreeView1->setCurrentItem(node);
}

void TFrFunctionEdit::DeleteClick() {
  QTreeWidgetItem* n = TreeView1->currentItem();
  if (!n) return;
  const bool isList = n->data(0, kKindRole).toInt() == kList;
  const QString question = isList ? PageText("Soll die Funktionsliste \"%1\" mit allen Funktionen gelöscht werden?")
                                  : PageText("Soll die Funktion \"%1\" gelöscht werden?");
  // The question names the entry by its node caption. Any answer other than 6 leaves the entry
  // untouched.
  if (MessageDlg(this, question.arg(n->text(0)), PageText("Eintrag löschen"), MB_YESNO | MB_ICONQUESTION) != 6) return;
  // The document deletes the model object first. The node, which holds that object's pointer, is
  // deleted only when this succeeded, and deleting a list node also deletes its command children.
  const bool done = isList ? fDoc.DeleteList(SelectedList()) : fDoc.DeleteCommand(SelectedCommand());
  if (done) delete n;
  // Deleting the current node makes another node current, or none, and the pages are refreshed to
  // match.
  ShowSelected();
}

void TFrFunctionEdit::ExportNamesClick() {
  if (!RequireOpenFile()) return;
  // The name-list dialog starts at Functions.ini in the opened file's folder.
  const std::string name =
      OnChooseNameList ? OnChooseNameList(ExtractFilePath(fDoc.FileName()) + "Functions.ini") : std::string();
  if (name.empty()) return;
  std::string error;
  if (!fDoc.ExportNameList(name, error)) ShowError(error);
}

void TFrFunctionEdit::ExportListClick() {
  TEAFunctionList* list = SelectedList();
  // Only a list node can be exported; on a command node, or with no current node, this does
  // nothing.
  if (!list) return;
  const std::string name = OnChooseListExport ? OnChooseListExport(ExtractFilePath(fDoc.FileName())) : std::string();
  if (name.empty()) return;
  std::string error;
  if (!TCommandListDocument::ExportList(*list, name, error)) ShowError(error);
}

void TFrFunctionEdit::ImportListClick() {
  if (!RequireOpenFile()) return;
  const std::string name = OnChooseListImport ? OnChooseListImport(ExtractFilePath(fDoc.FileName())) : std::string();
  if (name.empty()) return;
  std::string error;
  // ImportList returns the added list, or null with `error` filled in.
  TEAFunctionList* list = fDoc.ImportList(name, error);
  if (!list) {
    ShowError(error);
    return;
  }
  QTreeWidgetItem* node = AddListNode(list);
  // The imported list's commands get their nodes in the same way FillTree adds them.
  for (int f = 0; f < list->Count(); ++f) AddCommandNode(node, list->GetFunction(f));
  TreeView1->setCurrentItem(node);
}

bool TFrFunctionEdit::eventFilter(QObject* watched, QEvent* event) {
  // A key release in the tree refills the page. The event is then passed on to the base filter, so
  // the tree still handles it.
  if (watched == TreeView1 && event->type() == QEvent::KeyRelease) ShowSelected();
  return QWidget::eventFilter(watched, event);
}

}  // namespace zyn
