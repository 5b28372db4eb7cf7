/*
 * Builds the parts shared by the properties dialogs of display objects: a read-only page that
 * shows the object's channel link, and three lists by which a command of the linked channel is
 * dragged onto a free function key. TKeyDropList takes drops only from its Source list and hands
 * the command row and key row to OnAssign, which is wired to the derived dialog's AssignCommand.
 * AddKey and DeleteKey change the object's key list at once, set fKeysChanged and mark the display
 * modified. reject uses the key addresses recorded in the constructor to rebuild the list and the
 * modified flag as they were when the dialog opened.
 */
#include "display/ui/ObjectDialog.h"

#include "display/DispObjekt.h"
#include "display/ui/DesignerDialogs.h"
#include "model/BasisDaten.h"
#include "model/Kanal.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "widgets/common/WidgetText.h"

#include <QDragEnterEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace zyn {

TKeyDropList::TKeyDropList(QWidget* parent) : QListWidget(parent) {
  setAcceptDrops(true);
  setDropIndicatorShown(true);
}

void TKeyDropList::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags that start in Source are accepted; a drag from anywhere else is left unaccepted and
  // so refused.
  if (event->source() == Source) event->acceptProposedAction();
}

void TKeyDropList::dragMoveEvent(QDragMoveEvent* event) {
  // Accepting only over an existing item refuses a drop between the rows or below the last one.
  if (event->source() == Source && itemAt(event->position().toPoint()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TKeyDropList::dropEvent(QDropEvent* event) {
  const QListWidgetItem* key = itemAt(event->position().toPoint());
  // The command taken is Source's current row; with no current row (-1) the drop ends with nothing
  // assigned.
  if (event->source() != Source || !key || !Source || Source->currentRow() < 0) return;
  // The drop is reported as a copy, so Source keeps its command.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  // Both rows are read now, while the drop is current, because the queued call runs after the
  // event has gone.
  const int commandRow = Source->currentRow(), keyRow = row(key);
  // The assignment asks for a label; it runs after the drag has ended.
  QMetaObject::invokeMethod(
      this,
      [this, commandRow, keyRow] {
        // With OnAssign empty, the drop assigns nothing.
        if (OnAssign) OnAssign(commandRow, keyRow);
      },
      Qt::QueuedConnection);
}

TObjectDialog::TObjectDialog(TDisplayObjekt& display, TBildschirm& screen, TBasis& object, QWidget* parent)
    : QDialog(parent), fDisplay(display), fScreen(screen), fObject(object) {
  // Made here so that derived constructors can add their pages to it.
  Tabs = new QTabWidget;
  // Records the addresses of the object's keys in their present order; reject uses them to tell
  // original keys from keys made in the dialog.
  for (size_t i = 0; i < object.Buttons.Count(); ++i) fKeysBefore.push_back(&object.Buttons[i]);
  // Kept so that cancelling restores the display's modified flag as it stood when the dialog
  // opened.
  fModifiedBefore = display.Modified;
}

TObjectDialog::~TObjectDialog() = default;

QWidget* TObjectDialog::MakeLinkPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  // Each field is a read-only line edit added as a row under its translated caption, and it is
  // also stored in the given member.
  auto field = [&](QLineEdit*& edit, const char* caption) {
    edit = new QLineEdit;
    edit->setReadOnly(true);
    form->addRow(TranslatedText(caption), edit);
  };
  field(EStm, "Steuermoduladresse");
  field(EModul, "Moduladresse");
  field(EArt, "Modulart");
  field(EKanalTyp, "Kanaltyp");
  field(EKanal, "Kanaladresse");
  field(EBeschreibung, "Kanalbeschreibung");
  const TVarVerbindung* link = fObject.Link.get();
  // With no link, or a link with no channel kind, only the kind field is filled, and the other
  // fields stay empty.
  if (!link || link->KanalTyp == TKanalTyp::otNone) {
    EKanalTyp->setText(QStringLiteral("None"));
  } else {
    // A link of unknown kind (a channel that is neither input nor output) shows where it leads,
    // with no kind named.
    EStm->setText(QString::number(link->STMAdresse));
    EModul->setText(QString::number(link->ModulAdresse));
    EArt->setText(QString::number(link->BasisKlasse));
    if (link->KanalTyp == TKanalTyp::otEingang)
      EKanalTyp->setText(TranslatedText("Eingang"));
    else if (link->KanalTyp == TKanalTyp::otAusgang)
      EKanalTyp->setText(TranslatedText("Ausgang"));
    EKanal->setText(QString::number(link->Kanal));
    EBeschreibung->setText(ToQString(link->KanalName));
  }
  return page;
}

QWidget* TObjectDialog::MakeFunctionLists(const char* commands, const char* free, const char* defined,
                                          const char* deleteCaption) {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  LCommands = new QListWidget;
  // LCommands only starts drags; LFree is the list that takes them.
  LCommands->setDragEnabled(true);
  LCommands->setDragDropMode(QAbstractItemView::DragOnly);
  LCommands->setToolTip(TranslatedText("Gewünschte Funktion per Drag and Drop  Funktionsbutton zuordnen"));
  LFree = new TKeyDropList;
  // LFree accepts drops only from LCommands, and each accepted drop goes to the derived dialog's
  // AssignCommand.
  LFree->Source = LCommands;
  LFree->OnAssign = [this](int c, int k) { AssignCommand(c, k); };
  LDefined = new QListWidget;
  BDeleteFunction = new QPushButton(TranslatedText(deleteCaption));
  // Delete stays disabled until a defined function is current; the connection below enables it for
  // any row from 0 on and disables it for -1.
  BDeleteFunction->setEnabled(false);
  grid->addWidget(new QLabel(TranslatedText(commands)), 0, 0);
  grid->addWidget(LCommands, 1, 0, 3, 1);
  grid->addWidget(new QLabel(TranslatedText(free)), 0, 1);
  grid->addWidget(LFree, 1, 1);
  grid->addWidget(new QLabel(TranslatedText(defined)), 2, 1);
  grid->addWidget(LDefined, 3, 1);
  grid->addWidget(BDeleteFunction, 4, 1);
  connect(LDefined, &QListWidget::currentRowChanged, this, [this](int row) { BDeleteFunction->setEnabled(row >= 0); });
  return page;
}

TKanal* TObjectDialog::LinkedChannel() const {
  const TVarVerbindung* link = fObject.Link.get();
  // No project or no link gives no channel; otherwise the channel is looked up by the link's
  // internal channel name, among the inputs or the outputs according to the link's kind.
  if (!GProjekt || !link) return nullptr;
  if (link->KanalTyp == TKanalTyp::otEingang) return GProjekt->FindEingang(link->KanalInternalName);
  if (link->KanalTyp == TKanalTyp::otAusgang) return GProjekt->FindAusgang(link->KanalInternalName);
  return nullptr;
}

void TObjectDialog::FillCommands(bool input) {
  LCommands->clear();
  TKanal* channel = LinkedChannel();
  // Without a linked channel or base data the command list stays empty, so nothing can be dragged.
  if (!channel || !GBasisDaten) return;
  for (const std::string& name : FillCommandList(*GBasisDaten, *channel, input)) LCommands->addItem(ToQString(name));
}

QString TObjectDialog::FreeKeyText(int k) {
  // Any k other than 0, 1 or 2 gives the text of F4.
  return TranslatedText(k == 0 ? "Taste F1" : k == 1 ? "Taste F2" : k == 2 ? "Taste F3" : "Taste F4");
}

std::string TObjectDialog::KeyNameOf(const QString& freeKeyText) {
  // Reverses FreeKeyText by comparing translated texts: the text for k = 2 gives "F3", and a text
  // that matches none gives an empty name.
  for (int k = 0; k < 4; ++k)
    if (FreeKeyText(k) == freeKeyText) return "F" + std::to_string(k + 1);
  return {};
}

void TObjectDialog::FillKeyLists(const std::function<bool(const TFunktButton&)>& defined) {
  LFree->clear();
  LDefined->clear();
  for (int k = 0; k < 4; ++k) {
    const std::string name = "F" + std::to_string(k + 1);
    // A key that the screen already holds as a default key is neither free nor listed among the
    // object's functions.
    if (fScreen.DefaultButtons.Find(name)) continue;
    const TFunktButton* key = fObject.Buttons.Find(name);
    // For example, if the screen holds F1 and the object holds F3, which `defined` accepts, then
    // F2 and F4 go to the free list and F3's function text goes to the defined list.
    if (!key)
      LFree->addItem(FreeKeyText(k));
    else if (defined(*key))
      LDefined->addItem(ToQString(key->Funktion.Text));
  }
  // Refilling leaves no current row, so the delete button is disabled again.
  BDeleteFunction->setEnabled(false);
}

void TObjectDialog::AddKey(std::unique_ptr<TFunktButton> key) {
  // Ownership passes to the object's list; because the key is not in fKeysBefore, reject frees it.
  fObject.Buttons.Add(std::move(key));
  fKeysChanged = true;
  fDisplay.Modified = true;
}

void TObjectDialog::DeleteKey(const TFunktButton* key) {
  std::unique_ptr<TFunktButton> taken = fObject.Buttons.Extract(key);
  // When nothing is taken, nothing is marked as changed.
  if (!taken) return;
  fKeysChanged = true;
  fDisplay.Modified = true;
  // Only keys that existed when the dialog opened are kept for reject to put back; a key made in
  // this dialog is freed here when taken goes out of scope.
  if (std::find(fKeysBefore.begin(), fKeysBefore.end(), taken.get()) != fKeysBefore.end())
    fDeleted.push_back(std::move(taken));
}

void TObjectDialog::reject() {
  // If nothing changed, the list already matches the opening state and is left untouched.
  if (fKeysChanged) {
    // Every key out of the list; the ones it held when the dialog opened go back in their order,
    // those made in the dialog are freed with the pool.
    std::vector<std::unique_ptr<TFunktButton>> pool = std::move(fDeleted);
    // fDeleted is emptied so that a second reject finds nothing left to restore.
    fDeleted.clear();
    TButtonListe& keys = fObject.Buttons;
    while (!keys.Empty()) pool.push_back(keys.Extract(&keys[keys.Count() - 1]));
    // Walking fKeysBefore in order adds each original key back once, in its opening order; pool
    // entries left non-null are keys made in the dialog and are freed with the pool.
    for (const TFunktButton* before : fKeysBefore)
      for (std::unique_ptr<TFunktButton>& key : pool)
        if (key.get() == before) keys.Add(std::move(key));
    fKeysChanged = false;
    fDisplay.Modified = fModifiedBefore;
  }
  QDialog::reject();
}

std::string TObjectDialog::AskLabel(const QString& preset) {
  QString label = preset;
  PromptKeyLabel(this, label);
  // An empty answer falls back to the preset text.
  return FromQString(label.isEmpty() ? preset : label);
}

}  // namespace zyn
