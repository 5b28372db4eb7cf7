/*
 * Builds the conditions of a logical link in the "Verknüpfung erstellen" dialog. A tree lists the
 * control module's inputs, outputs, clocks, flags and display texts. Its objects are dragged onto
 * the condition list (TConditionList) or the ELSE edit (TElseEdit), and each new condition's state
 * is asked in the small "Zustand abfragen" dialog. Execute works on fWork, a copy of Link, and
 * done writes it back only on OK after WriteConditions succeeds, or on conversion to a plain link.
 * The drop targets call the Accepts and Dropped callbacks the builder's constructor sets. Stm and
 * Link are set before Execute, and fClosedWith records 1 for OK, 2 for cancel, 3 for convert.
 */
#include "logic/FrmVerknwahl.h"

#include "logic/GlobalFuncs.h"
#include "logic/LogicDialogs.h"
#include "logic/core/LogicText.h"
#include "model/Anzeigetext.h"
#include "model/EAFunktionen.h"
#include "model/Kanal.h"
#include "model/Merker.h"
#include "model/ModelText.h"
#include "model/Modul.h"
#include "model/Uhr.h"
#include "model/Verbindung.h"
#include "platform/QtText.h"
#include "project/Steuermodul.h"
#include "shell/GlobalGui.h"
#include "shell/Translation.h"
#include "widgets/common/ItemPointer.h"
#include "widgets/common/WidgetText.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zyn {

namespace {

TZYNBaseObject* ObjectOf(const QTreeWidgetItem* node) {
  // Returns the object Rebuild stored on the node with SetNodeData; nullptr for no node.
  return node ? static_cast<TZYNBaseObject*>(const_cast<void*>(NodeData(node))) : nullptr;
}

// The node being dragged from the dialog's tree; nullptr for any other drag.
QTreeWidgetItem* DraggedNode(QDropEvent* event) {
  auto* tree = qobject_cast<QTreeWidget*>(event->source());
  // The tree is recognised by its object name "OTV", so drags from any other tree are refused.
  if (tree == nullptr || tree->objectName() != QLatin1String("OTV")) return nullptr;
  return tree->currentItem();
}

// The state lives only in this text. Conditions() reads a row as on when its second column equals
// StateText(true), and any other text as off.
QString StateText(bool on) { return ToQString(AnsiUpperCase(ModelTranslate(on ? "EIN" : "AUS"))); }

}  // namespace

// --- "Zustand abfragen" ---

TFrmGetLogic::TFrmGetLogic(QWidget* parent) : TCenteredDialog(parent) {
  setObjectName(QStringLiteral("FrmGetLogic"));
  setWindowTitle(TranslatedText("Zustand abfragen"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(TranslatedText("Welchen Zustand prüfen?"), this));
  List = new QListWidget(this);
  List->addItem(TranslatedText("Ein"));
  List->addItem(TranslatedText("Aus"));
  // "Ein" is preselected. DropCondition reads row 1 as off and any other row as on.
  List->setCurrentRow(0);
  layout->addWidget(List);
  BtnOK = new QPushButton(TranslatedText("OK"), this);
  BtnOK->setDefault(true);
  layout->addWidget(BtnOK);
  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  // A double click on a state accepts it at once, as OK does.
  connect(List, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

// --- drop targets ---

void TConditionList::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TConditionList::dragMoveEvent(QDragMoveEvent* event) {
  QTreeWidgetItem* node = DraggedNode(event);
  // Without an Accepts callback nothing is accepted.
  if (node && Accepts && Accepts(ObjectOf(node))) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void TConditionList::dropEvent(QDropEvent* event) {
  QTreeWidgetItem* node = DraggedNode(event);
  // Dropped runs only for a node of the builder's tree; Accepts already refused the others during
  // the move.
  if (node && Dropped) Dropped(ObjectOf(node));
  event->acceptProposedAction();
}

void TElseEdit::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TElseEdit::dragMoveEvent(QDragMoveEvent* event) {
  QTreeWidgetItem* node = DraggedNode(event);
  // TElseEdit passes the tree node itself to its callbacks, not the object.
  if (node && Accepts && Accepts(node)) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void TElseEdit::dropEvent(QDropEvent* event) {
  QTreeWidgetItem* node = DraggedNode(event);
  if (node && Dropped) Dropped(node);
  event->acceptProposedAction();
}

// --- "Verknüpfung erstellen" ---

TFrmVerknwahl::TFrmVerknwahl(QWidget* parent) : TCenteredDialog(parent ? parent : DialogParent()) {
  setObjectName(QStringLiteral("FrmVerknwahl"));
  setWindowTitle(TranslatedText("Verknüpfung erstellen"));
  resize(760, 520);
  auto* main = new QHBoxLayout(this);

  auto* treeBox = new QGroupBox(TranslatedText("Verfügbare Objekte"), this);
  auto* treeLayout = new QVBoxLayout(treeBox);
  OTV = new QTreeWidget(treeBox);
  OTV->setObjectName(QStringLiteral("OTV"));
  OTV->setHeaderHidden(true);
  OTV->setDragEnabled(true);
  // The tree is only a drag source; objects cannot be dropped back onto it.
  OTV->setDragDropMode(QAbstractItemView::DragOnly);
  treeLayout->addWidget(OTV);
  main->addWidget(treeBox, 2);

  auto* right = new QVBoxLayout;
  main->addLayout(right, 3);
  auto* grid = new QGridLayout;
  right->addLayout(grid);
  auto readOnly = [](QLineEdit* e, const char* name) {
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
  };
  WennEdit = readOnly(new QLineEdit(this), "WennEdit");
  DannEdit = readOnly(new QLineEdit(this), "DannEdit");
  SonstEdit = new TElseEdit(this);
  readOnly(SonstEdit, "SonstEdit");
  SonstEdit->setAcceptDrops(true);
  LVBedingungen = new TConditionList(this);
  LVBedingungen->setObjectName(QStringLiteral("LVBedingungen"));
  LVBedingungen->setColumnCount(2);
  LVBedingungen->setHeaderLabels({TranslatedText("Bezeichnung"), TranslatedText("Status")});
  LVBedingungen->setRootIsDecorated(false);
  LVBedingungen->SetExtendedStyles(Lvx(lvxGridLines) | Lvx(lvxFullRowSelect) | Lvx(lvxInfoTip));
  LVBedingungen->setColumnWidth(0, 250);
  LVBedingungen->setColumnWidth(1, 55);
  // State texts change only through a double click or the context menu, never by editing in place.
  LVBedingungen->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LVBedingungen->setAcceptDrops(true);
  LVBedingungen->setDragDropMode(QAbstractItemView::DropOnly);
  LVBedingungen->header()->setStretchLastSection(false);
  LVBedingungen->setContextMenuPolicy(Qt::CustomContextMenu);
  LVBedingungen->HideSelection = false;  // the chosen condition stays marked while the user works elsewhere
  LVBedingungen->Loaded();
  SonstEdit->setContextMenuPolicy(Qt::CustomContextMenu);

  grid->addWidget(new QLabel(TranslatedText("WENN"), this), 0, 0);
  grid->addWidget(WennEdit, 0, 1);
  grid->addWidget(LVBedingungen, 1, 1);
  RGType = new QGroupBox(TranslatedText(" Einträge mit "), this);
  auto* rg = new QHBoxLayout(RGType);
  RbUnd = new QRadioButton(TranslatedText("UND verknüpfen"), RGType);
  RbOder = new QRadioButton(TranslatedText("ODER verknüpfen"), RGType);
  rg->addWidget(RbUnd);
  rg->addWidget(RbOder);
  // AND is the default until Rebuild sets the link's own choice.
  RbUnd->setChecked(true);
  grid->addWidget(RGType, 2, 1);
  grid->addWidget(new QLabel(TranslatedText("DANN"), this), 3, 0);
  grid->addWidget(DannEdit, 3, 1);
  grid->addWidget(new QLabel(TranslatedText("SONST"), this), 4, 0);
  auto* elseRow = new QHBoxLayout;
  elseRow->addWidget(SonstEdit);
  ElseDelete = new QPushButton(TranslatedText("Löschen"), this);
  ElseDelete->setObjectName(QStringLiteral("ElseDelete"));
  elseRow->addWidget(ElseDelete);
  grid->addLayout(elseRow, 4, 1);

  auto* buttons = new QHBoxLayout;
  right->addLayout(buttons);
  BtnConvert = new QPushButton(TranslatedText("Zur Verbindung konvertieren"), this);
  BtnCancel = new QPushButton(TranslatedText("Abbrechen"), this);
  BtnOK = new QPushButton(TranslatedText("OK"), this);
  buttons->addWidget(BtnConvert);
  buttons->addStretch(1);
  buttons->addWidget(BtnCancel);
  buttons->addWidget(BtnOK);
  // Both buttons start disabled. UpdateControls enables OK once there is a condition, and Rebuild
  // enables Convert when ConvertAllowed is set.
  BtnOK->setEnabled(false);
  BtnConvert->setEnabled(false);

  // All three buttons go through the overridden done, with 1 for OK, 2 for cancel and 3 for
  // convert.
  connect(BtnOK, &QPushButton::clicked, this, [this] { done(1); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { done(2); });
  connect(BtnConvert, &QPushButton::clicked, this, [this] { done(3); });
  // Only RbOder is connected. The pair is exclusive, so checking RbUnd also emits RbOder's
  // toggled(false), which stores AND.
  connect(RbOder, &QRadioButton::toggled, this, [this](bool on) {
    if (fWork) fWork->SetLogicOr(on);
  });
  // This clears only the edit. done passes whether SonstEdit holds text to WriteConditions, while
  // ClearElse also clears fWork's ELSE fields.
  connect(ElseDelete, &QPushButton::clicked, this, [this] {
    SonstEdit->clear();
    UpdateControls();
  });
  // A double click flips the row between on and off.
  connect(LVBedingungen, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { ToggleCondition(LVBedingungen->indexOfTopLevelItem(item)); });
  connect(LVBedingungen, &QWidget::customContextMenuRequested, this, &TFrmVerknwahl::ShowConditionMenu);
  connect(SonstEdit, &QWidget::customContextMenuRequested, this, &TFrmVerknwahl::ShowElseMenu);
  // A full list still takes the drop, which then says why the condition is not added.
  LVBedingungen->Accepts = [this](TZYNBaseObject* o) { return Stm && AcceptsAsCondition(o) && !Listed(o); };
  LVBedingungen->Dropped = [this](TZYNBaseObject* o) { DropCondition(o); };
  // The ELSE target refuses inputs, clocks and TRueckmeldung objects.
  SonstEdit->Accepts = [](QTreeWidgetItem* node) {
    TZYNBaseObject* o = ObjectOf(node);
    return dynamic_cast<TEingang*>(o) == nullptr && dynamic_cast<TUhr*>(o) == nullptr &&
           dynamic_cast<TRueckmeldung*>(o) == nullptr;
  };
  SonstEdit->Dropped = [this](QTreeWidgetItem* node) { DropElse(ObjectOf(node)); };
}

TFrmVerknwahl::~TFrmVerknwahl() = default;

// Without a Link, fWork starts as an empty link. Rebuild needs fWork, so it is created first.
int TFrmVerknwahl::Execute() {
  fClosedWith = 0;
  fWork = std::make_unique<TVerbindung>();
  if (Link) fWork->CopyRecordFrom(*Link);
  Rebuild();
  const int answer = RunLogicDialog(*this);
  // If the dialog ended without the overridden done deciding, done runs here: an answer of 1
  // counts as OK, anything else as cancel.
  if (fClosedWith == 0) done(answer == 1 ? 1 : 2);
  if (fClosedWith == 0) fClosedWith = 2;  // an OK refused (too many conditions) leaves the link as it was
  const int result = fClosedWith;
  // fWork is gone after Execute, which is why the handlers test it before use.
  fWork.reset();
  return result;
}

void TFrmVerknwahl::done(int result) {
  // Once the outcome is fixed, a later call only closes the dialog.
  if (fClosedWith != 0) {
    QDialog::done(result);
    return;
  }
  // Any result other than 1 or 3 counts as cancel.
  const int closing = result == 1 || result == 3 ? result : 2;
  const int count = LVBedingungen->topLevelItemCount();
  // A link read from a file may hold 51 conditions, one more than a link takes. OK then says so
  // and keeps the dialog open with the link as it was: the builder deletes conditions or cancels,
  // and no edit is dropped without a word.
  if (closing == 1 && count > kMaxConditions) {
    TranslatedMessageDlg(FormatNumbers(ModelTranslate("Diese Verknüpfung hat %d Bedingungen, eine Verknüpfung kann "
                                                      "höchstens %d Bedingungen enthalten."),
                                       {count, kMaxConditions}) +
                             "\r" +
                             FormatNumbers(ModelTranslate("Bitte löschen Sie %d Bedingungen, bevor Sie mit OK "
                                                          "übernehmen. Mit Abbrechen bleibt die Verknüpfung, wie sie "
                                                          "war."),
                                           {count - kMaxConditions}),
                         mtWarning, mbOK);
    // fClosedWith stays 0, so the dialog stays open.
    return;
  }
  fClosedWith = closing;
  // Link is written only when there are Link, fWork, Stm and at least one condition.
  if (Link && fWork && Stm && count > 0) {
    if (fClosedWith == 3) {
      // Conversion turns fWork into a plain link and copies it to Link as a whole.
      MakePlainLink(*fWork);
      Link->CopyRecordFrom(*fWork);
    } else if (fClosedWith == 1 &&
               WriteConditions(*fWork, *Stm, Conditions(), !Trim(FromQString(SonstEdit->text())).empty())) {
      Link->CopyRecordFrom(*fWork);
    }
  } else if (fClosedWith == 1) {
    fClosedWith = 2;  // OK needs a condition: nothing to write
  }
  // "Zur Verbindung konvertieren" without a condition answers 3 and leaves the link as it was.
  QDialog::done(fClosedWith == 1 ? QDialog::Accepted : QDialog::Rejected);
}

// Refills the object tree from Stm and the condition list from fWork, then shows the link's sides
// and AND/OR choice. fWork must exist, as the later lines read it even without Stm.
void TFrmVerknwahl::Rebuild() {
  BtnConvert->setEnabled(ConvertAllowed);
  OTV->clear();
  LVBedingungen->clear();
  if (Stm != nullptr) {
    // Gives one top node per category, reused if it already exists; category nodes cannot be
    // dragged.
    auto root = [this](const char* text) {
      const QString caption = TranslatedText(text);
      if (QTreeWidgetItem* existing = FindGroupNodeByText(OTV, caption)) return existing;
      auto* node = new QTreeWidgetItem(OTV, {caption});
      node->setFlags(node->flags() & ~Qt::ItemIsDragEnabled);
      return node;
    };
    auto add = [](QTreeWidgetItem* parent, TZYNBaseObject* object, const std::string& caption) {
      auto* node = new QTreeWidgetItem(parent, {ToQString(caption)});
      SetNodeData(node, object);
    };
    for (int i = 0; i < Stm->Module.Count(); ++i) {
      TModul* m = Stm->Module.GetModul(i);
      // A module node appears only when some input is in use, and then lists every input up to
      // Count().
      if (m->Eingaenge().UsedCount() > 0) {
        auto* node = new QTreeWidgetItem(root("Eingänge"), {ToQString(m->DisplayName())});
        node->setFlags(node->flags() & ~Qt::ItemIsDragEnabled);
        for (int k = 0; k < m->Eingaenge().Count(); ++k) {
          TEingang* in = m->Eingaenge().GetItem(k);
          // Each item gets its module set before its caption is built.
          in->Modul = m;
          add(node, in, ConditionCaption(*Stm, *in));
        }
      }
      if (m->Ausgaenge().UsedCount() > 0) {
        auto* node = new QTreeWidgetItem(root("Ausgänge"), {ToQString(m->DisplayName())});
        node->setFlags(node->flags() & ~Qt::ItemIsDragEnabled);
        for (int k = 0; k < m->Ausgaenge().Count(); ++k) {
          TAusgang* out = m->Ausgaenge().GetItem(k);
          out->Modul = m;
          add(node, out, ConditionCaption(*Stm, *out));
        }
      }
    }
    if (Stm->Uhren.Count() > 0) {
      QTreeWidgetItem* r = root("Uhren");
      for (int i = 0; i < Stm->Uhren.Count(); ++i)
        add(r, Stm->Uhren.GetItem(i), ConditionCaption(*Stm, *Stm->Uhren.GetItem(i)));
    }
    if (Stm->Merker.Count() > 0) {
      QTreeWidgetItem* r = root("Merker");
      for (int i = 0; i < Stm->Merker.Count(); ++i)
        add(r, Stm->Merker.GetItem(i), ConditionCaption(*Stm, *Stm->Merker.GetItem(i)));
    }
    if (Stm->Texte.Count() > 0) {
      QTreeWidgetItem* r = root("Anzeigetexte");
      for (int i = 0; i < Stm->Texte.Count(); ++i) {
        TAnzeigetext* t = Stm->Texte.GetItem(i);
        // A display text is captioned as translated "TXT", then ".00.", its address padded to two
        // digits, "-" and its name; address 5 gives "05".
        add(r, t, ModelTranslate("TXT") + ".00." + ZeroPad(t->Adresse(), 2) + "-" + t->DisplayName());
      }
    }
    OTV->expandToDepth(0);
    // Each condition becomes a row, and the last one added ends up current.
    for (const TLinkCondition& c : LoadConditions(*fWork, *Stm)) AddConditionItem(c.Object, c.On);
  }
  WennEdit->setText(ToQString(fWork->GetSourceText()));
  DannEdit->setText(ToQString(fWork->GetTargetText()));
  // The ELSE text is shown for kind 2, or whenever an ELSE target is present.
  SonstEdit->setText(
      ToQString(fWork->Kind() == 2 || fWork->ElseTarget().Present() ? fWork->GetElseTargetText() : std::string()));
  const bool orFlag = fWork->LogicOr() != 0;
  (orFlag ? RbOder : RbUnd)->setChecked(true);
  UpdateControls();
}

void TFrmVerknwahl::AddConditionItem(TZYNBaseObject* object, bool on) {
  auto* item = new QTreeWidgetItem(LVBedingungen, {ToQString(ConditionCaption(*Stm, *object)), StateText(on)});
  // The object pointer sits in column 0's UserRole, where Conditions reads it back.
  item->setData(0, Qt::UserRole, ItemPointerData(object));
  LVBedingungen->setCurrentItem(item);
}

// Lists the conditions in row order, each object with its on/off state read from the Status text.
std::vector<TLinkCondition> TFrmVerknwahl::Conditions() const {
  std::vector<TLinkCondition> out;
  for (int i = 0; i < LVBedingungen->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = LVBedingungen->topLevelItem(i);
    auto* object = ItemPointer<TZYNBaseObject>(item->data(0, Qt::UserRole));
    out.push_back({object, item->text(1) == StateText(true)});
  }
  return out;
}

QTreeWidgetItem* TFrmVerknwahl::NodeOf(const TZYNBaseObject* object) const { return FindNodeByData(OTV, object); }

bool TFrmVerknwahl::Listed(const TZYNBaseObject* object) const {
  // Duplicates are found by caption, not by pointer: two objects with the same caption count as
  // one.
  const QString caption = ToQString(ConditionCaption(*Stm, *object));
  for (int i = 0; i < LVBedingungen->topLevelItemCount(); ++i)
    if (LVBedingungen->topLevelItem(i)->text(0) == caption) return true;
  return false;
}

bool TFrmVerknwahl::AcceptsCondition(const TZYNBaseObject* object) const {
  if (Stm == nullptr || !AcceptsAsCondition(object) || Listed(object)) return false;
  // Unlike the list's Accepts callback, this also refuses once the list is full.
  return LVBedingungen->topLevelItemCount() < kMaxConditions;
}

bool TFrmVerknwahl::DropCondition(TZYNBaseObject* object) {
  if (Stm == nullptr || !AcceptsAsCondition(object) || Listed(object)) return false;
  // A full list warns and names the refused object by its caption.
  if (LVBedingungen->topLevelItemCount() >= kMaxConditions) {
    TranslatedMessageDlg(ModelTranslate("Eine Verknüpfung kann höchstens ") + std::to_string(kMaxConditions) +
                             ModelTranslate(" Bedingungen enthalten. \"") + ConditionCaption(*Stm, *object) +
                             ModelTranslate("\" wurde nicht hinzugefügt."),
                         mtWarning, mbOK);
    return false;
  }
  TFrmGetLogic ask(this);
  // Cancelling the state question adds nothing.
  if (RunLogicDialog(ask) != 1) return false;
  AddConditionItem(object, ask.List->currentRow() != 1);
  UpdateControls();
  return true;
}

void TFrmVerknwahl::SetConditionState(int row, bool on) {
  QTreeWidgetItem* item = LVBedingungen->topLevelItem(row);
  // A row that does not exist changes nothing.
  if (item) item->setText(1, StateText(on));
}

void TFrmVerknwahl::ToggleCondition(int row) {
  QTreeWidgetItem* item = LVBedingungen->topLevelItem(row);
  // Any text other than the on text becomes on, and the on text becomes off.
  if (item) item->setText(1, StateText(item->text(1) != StateText(true)));
}

void TFrmVerknwahl::DeleteCondition(int row) {
  // takeTopLevelItem gives nullptr for a missing row, and deleting nullptr does nothing.
  delete LVBedingungen->takeTopLevelItem(row);
  UpdateControls();
}

void TFrmVerknwahl::ShowConditionMenu(const QPoint& at) {
  QTreeWidgetItem* item = LVBedingungen->currentItem();
  // With no current item the row is -1, and all three actions are disabled.
  const int row = item ? LVBedingungen->indexOfTopLevelItem(item) : -1;
  QMenu menu(this);
  QAction* on = menu.addAction(TranslatedText("Status: EIN"));
  QAction* off = menu.addAction(TranslatedText("Status: AUS"));
  QAction* del = menu.addAction(TranslatedText("Eintrag löschen"));
  for (QAction* a : {on, off, del}) a->setEnabled(row >= 0);
  QAction* chosen = menu.exec(LVBedingungen->viewport()->mapToGlobal(at));
  if (chosen == on) SetConditionState(row, true);
  if (chosen == off) SetConditionState(row, false);
  if (chosen == del) DeleteCondition(row);
}

void TFrmVerknwahl::ShowElseMenu(const QPoint& at) {
  QMenu menu(this);
  QAction* del = menu.addAction(TranslatedText("Löschen"));
  del->setEnabled(!SonstEdit->text().isEmpty());
  // Only a chosen "Löschen" clears the ELSE target; closing the menu changes nothing.
  if (menu.exec(SonstEdit->mapToGlobal(at)) == del) ClearElse();
}

// Clears the ELSE text as well as the ELSE endpoint fields of fWork.
void TFrmVerknwahl::ClearElse() {
  SonstEdit->clear();
  ClearElseEndpointFields(*fWork);
  UpdateControls();
}

void TFrmVerknwahl::DropElse(TZYNBaseObject* object) {
  if (!fWork || Stm == nullptr) return;
  // Works on a copy, so a cancelled command choice leaves fWork as it was.
  TVerbindung trial;
  trial.CopyRecordFrom(*fWork);
  trial.ClearElseTarget();
  const TLinkObjectKind kind = LinkObjectKind(object);
  const bool output = dynamic_cast<TAusgang*>(object) != nullptr;
  // Outputs, flags and display texts need a command. An output uses its own BefehlsListe, and
  // flags and display texts use fixed list names. Any other accepted object skips the choice, so
  // fWork gets the trial with its ELSE target cleared.
  if (output || kind == TLinkObjectKind::Merker || kind == TLinkObjectKind::Anzeigetext) {
    std::string listName = output                            ? static_cast<TKanal*>(object)->BefehlsListe
                           : kind == TLinkObjectKind::Merker ? std::string("Ausgangsfunktionen Merker")
                                                             : std::string("Ausgangsfunktionen Anzeigetexte");
    TEAFunctionList* list = FindCommandList(listName);
    if (list == nullptr) {
      TranslatedMessageDlg(
          ModelTranslate("Die Befehlsliste \"") + listName + ModelTranslate("\" wurde nicht gefunden."), mtError, mbOK);
      return;
    }
    TFrmGetFunction choose(this);
    choose.List = list;
    choose.Fill();
    if (RunLogicDialog(choose) != 1 || choose.Chosen == nullptr) return;  // nothing changes
    SetElseEndpoint(trial, *Stm, *object, *choose.Chosen);
    // An output also asks for the ELSE parameter of its new command.
    if (output) EditLinkParameters(*static_cast<TKanal*>(object), trial, lsElse);
  }
  fWork->CopyRecordFrom(trial);
  // The edit shows fWork's ELSE target, or stays empty when none is present.
  SonstEdit->setText(ToQString(fWork->ElseTarget().Present() ? fWork->GetElseTargetText() : std::string()));
  UpdateControls();
}

void TFrmVerknwahl::UpdateControls() {
  const int count = LVBedingungen->topLevelItemCount();
  // Fewer than two conditions allow no OR, so AND is forced in both the radio buttons and fWork.
  if (count < 2) {
    RbUnd->setChecked(true);
    if (fWork) fWork->SetLogicOr(false);
  }
  RGType->setEnabled(count >= 2);
  BtnOK->setEnabled(count > 0);
  // A text of only spaces counts as empty.
  ElseDelete->setEnabled(!SonstEdit->text().trimmed().isEmpty());
}

}  // namespace zyn
