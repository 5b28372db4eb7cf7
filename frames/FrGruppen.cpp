/*
 * Runs the group page, a TListPage over the groups of a control module (TSteuermodul::Gruppen),
 * with a frame manager of its own. The manager switches between the list with its details and
 * TFrGruppenKanal, where a group's channels are chosen. The sub-page edits fWorkGroup, a copy of
 * the group from the page's working list that is looked up again by internal name. Channels come
 * from the tree of the module's outputs by double click or by a drag onto TMemberList, which
 * defers each drop. "Übernehmen" merges the copy into the working list's group, and the outer
 * AskApplyChanges covers pending member edits with the same question as the group data.
 */
#include "frames/FrGruppen.h"

#include "frames/PageText.h"
#include "model/ModelText.h"
#include "model/UniqueNames.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "shell/FrameManager.h"
#include "shell/GlobalGui.h"
#include "shell/Translation.h"
#include "widgets/common/ItemPointer.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zyn {

namespace {

// These are the texts and limits TListPage uses for groups; the count 128 is the same limit
// AddGroup checks.
const TObjectPageTexts kGruppenTexts{"GRP",
                                     "Gruppe %3.3d",
                                     128,
                                     "Gruppen (%3.3d/%3.3d)",
                                     "Die Gruppen wurden geändert.",
                                     "Soll die Gruppe \"%s\" wirklich gelöscht werden",
                                     true,
                                     true,
                                     3,
                                     "Neues Objekt anlegen",
                                     "Mit der Gruppe gehen:"};

std::string ChannelText(const TModul& m, const TAusgang& o) {
  // Joins module identifier, module address and output address with dots, both addresses passed
  // through ZeroPad with width 2. The result is the first column of a member row and the key
  // Listed looks for, so an output joins a group only once.
  return m.ModulKennung + "." + ZeroPad(m.Adresse(), 2) + "." + ZeroPad(o.Adresse(), 2);
}

// Nodes of both trees keep a raw pointer in Qt::UserRole, and each caller casts it to the type its
// tree level holds.
void* ItemData(const QTreeWidgetItem* node) { return ItemPointer<void>(node->data(0, Qt::UserRole)); }

// "Befehlsliste des Kanals: ..., Befehlsliste der Gruppe: ..." for a refused channel.
std::string CommandListMismatch(const std::string& channelList, const std::string& groupList) {
  return ModelTranslate("Befehlsliste des Kanals: \"") + channelList + "\"\r" +
         ModelTranslate("Befehlsliste der Gruppe: \"") + groupList + "\"";
}

}  // namespace

// --- member list ---

TMemberList::TMemberList(QWidget* parent) : TzsExtListView(parent) {
  // Drop only: rows are never dragged out of the member list.
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DropOnly);
}

void TMemberList::dragEnterEvent(QDragEnterEvent* event) {
  // Any other widget may start entering; the real test runs on each move in dragMoveEvent.
  if (event->source() && event->source() != this) event->acceptProposedAction();
}

void TMemberList::dragMoveEvent(QDragMoveEvent* event) {
  // The dragged item is taken to be the source tree's current item. OnAccepts decides, so a
  // refused channel gets no drop indicator.
  auto* tree = qobject_cast<QTreeWidget*>(event->source());
  if (tree && tree != this && OnAccepts && OnAccepts(tree->currentItem()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TMemberList::dropEvent(QDropEvent* event) {
  auto* tree = qobject_cast<QTreeWidget*>(event->source());
  // The drop is accepted with IgnoreAction: it is handled here, and the source is told nothing was
  // moved.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
  if (tree && tree != this && OnAccepts && OnAccepts(tree->currentItem())) TakeDrop(tree);
}

namespace {

// The texts of a node and its parents, the top-level node's first.
QStringList NodePath(const QTreeWidgetItem* node) {
  QStringList path;
  // Example: an output under a module gives the module node's text followed by the output's text.
  for (; node; node = node->parent()) path.prepend(node->text(0));
  return path;
}

// Walks the path one level at a time from the top. At each level the first item with matching text
// is taken, so equal texts resolve to the earliest one, and a missing step returns nullptr.
QTreeWidgetItem* FindNode(const QTreeWidget& tree, const QStringList& path) {
  QTreeWidgetItem* found = nullptr;
  for (const QString& text : path) {
    const int count = found ? found->childCount() : tree.topLevelItemCount();
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < count && !next; ++i) {
      QTreeWidgetItem* item = found ? found->child(i) : tree.topLevelItem(i);
      if (item->text(0) == text) next = item;
    }
    if (!next) return nullptr;
    found = next;
  }
  return found;
}

}  // namespace

void TMemberList::TakeDrop(QTreeWidget* tree) {
  // Nothing happens without a current item in the source or a drop handler.
  if (!tree || !tree->currentItem() || !OnDropNode) return;
  // The drop ends the drag before the group's answer, which may be a message box.
  QTimer::singleShot(0, this, [this, source = QPointer<QTreeWidget>(tree), path = NodePath(tree->currentItem())] {
    if (!source) return;
    if (QTreeWidgetItem* node = FindNode(*source, path)) OnDropNode(node);
  });
}

// --- channel sub-page ---

TFrGruppenKanal::TFrGruppenKanal(TFrGruppen* owner) : fOwner(owner) {
  setObjectName(QStringLiteral("FrGruppenKanal"));
  auto* layout = new QHBoxLayout(this);
  auto* available = new QGroupBox(PageText(" Verfügbare Kanäle "), this);
  auto* a = new QVBoxLayout(available);
  MTV = new QTreeWidget(available);
  MTV->setObjectName(QStringLiteral("MTV"));
  MTV->setHeaderHidden(true);
  MTV->setDragEnabled(true);
  // The available channels are only a drag source and accept no drops.
  MTV->setDragDropMode(QAbstractItemView::DragOnly);
  a->addWidget(MTV);
  auto* chosen = new QGroupBox(PageText(" Ausgewählte Kanäle "), this);
  auto* c = new QVBoxLayout(chosen);
  KLV = new TMemberList(chosen);
  KLV->setObjectName(QStringLiteral("KLV"));
  KLV->setColumnCount(2);
  KLV->setHeaderLabels({PageText("Adresse"), PageText("Bezeichnung")});
  KLV->setRootIsDecorated(false);
  KLV->SetExtendedStyles(Lvx(lvxGridLines) | Lvx(lvxFullRowSelect) | Lvx(lvxInfoTip));
  KLV->setColumnWidth(0, 180);
  KLV->setColumnWidth(1, 90);
  KLV->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Several rows can be selected: the context menu removes all of them, while the Delete key
  // removes only the first.
  KLV->SetMultiSelect(true);
  KLV->setContextMenuPolicy(Qt::CustomContextMenu);
  KLV->header()->setStretchLastSection(true);
  KLV->Loaded();
  c->addWidget(KLV);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  BtnTake = new QPushButton(PageText("Übernehmen"), chosen);
  BtnBack = new QPushButton(PageText("Abbrechen"), chosen);
  buttons->addWidget(BtnTake);
  buttons->addWidget(BtnBack);
  c->addLayout(buttons);
  layout->addWidget(available);
  layout->addWidget(chosen);
  // An output the group does not take is refused while it is dragged; a double click says why.
  KLV->OnAccepts = [this](QTreeWidgetItem* node) { return Accepts(node); };
  KLV->OnDropNode = [this](QTreeWidgetItem* node) { AddNode(node); };
  // The filter catches Delete on KLV; see eventFilter.
  KLV->installEventFilter(this);
  connect(KLV, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    QMenu menu(this);
    QAction* remove = menu.addAction(PageText("Ausgewählte löschen"), this, [this] { RemoveSelected(); });
    remove->setEnabled(!KLV->selectedItems().isEmpty());
    menu.exec(KLV->viewport()->mapToGlobal(p));
  });
  connect(MTV, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) { AddNode(node); });
  connect(BtnTake, &QPushButton::clicked, this, [this] { TakeClick(); });
  connect(BtnBack, &QPushButton::clicked, this, [this] { BackClick(); });
}

void TFrGruppenKanal::SetGroupContext(TSteuermodul* stm, TGruppe* group) {
  fStm = stm;
  // Only the group's internal name is kept. SourceGroup looks it up in the owner's working list on
  // every call, so a list read anew gives its own group or nullptr, never a pointer into the old
  // list.
  fSourceName = group ? group->InternalName() : std::string();
}

TGruppe* TFrGruppenKanal::SourceGroup() const {
  return fSourceName.empty() ? nullptr : fOwner->WorkList().FindByInternalName(fSourceName);
}

void TFrGruppenKanal::FrameActivate() {
  // Every entry starts from the source group again, so edits of an earlier visit that were not
  // taken are gone.
  fModified = false;
  MTV->clear();
  KLV->clear();
  fWorkGroup.ClearMembers();
  TGruppe* source = SourceGroup();
  if (!source || !fStm) return;
  // fWorkGroup is a copy: the rows point into its members, and the source group stays untouched
  // until TakeClick.
  fWorkGroup.CopyFrom(*source);
  for (int i = 0; i < fWorkGroup.Members().Count(); ++i) {
    TGruppenObjekt* m = fWorkGroup.GetGruppenObjekt(i);
    auto* row = new QTreeWidgetItem(QStringList{ToQString(m->AdressString), ToQString(m->DisplayName())});
    row->setData(0, Qt::UserRole, ItemPointerData(m));
    KLV->addTopLevelItem(row);
  }
  for (int i = 0; i < fStm->Module.Count(); ++i) {
    TModul* modul = fStm->Module.GetModul(i);
    bool named = false;
    for (int k = 0; k < modul->Ausgaenge().Count(); ++k)
      if (!Trim(modul->Ausgaenge().GetItem(k)->DisplayName()).empty()) named = true;
    // A module whose outputs all have blank names after Trim is left out; a module that is shown
    // lists all its outputs, named or not.
    if (!named) continue;
    // The prefix is the module identifier, the module address padded to 2 and a dash.
    const std::string prefix = modul->ModulKennung + "." + ZeroPad(modul->Adresse(), 2) + "-";
    auto* node = new QTreeWidgetItem(QStringList{ToQString(prefix + modul->DisplayName())});
    node->setData(0, Qt::UserRole, ItemPointerData(modul));
    // Output nodes leave UserRole+1 unset, which reads as false.
    node->setData(0, Qt::UserRole + 1, true);  // a module node
    for (int k = 0; k < modul->Ausgaenge().Count(); ++k) {
      TAusgang* output = modul->Ausgaenge().GetItem(k);
      auto* child = new QTreeWidgetItem(QStringList{ToQString(prefix + output->DisplayName())});
      child->setData(0, Qt::UserRole, ItemPointerData(output));
      node->addChild(child);
    }
    MTV->addTopLevelItem(node);
    node->setExpanded(true);
  }
}

void TFrGruppenKanal::FrameDeactivate() {
  MTV->clear();
  KLV->clear();
}

bool TFrGruppenKanal::Listed(const std::string& adressString) const {
  for (int i = 0; i < KLV->topLevelItemCount(); ++i)
    if (KLV->topLevelItem(i)->text(0) == ToQString(adressString)) return true;
  return false;
}

bool TFrGruppenKanal::Accepts(QTreeWidgetItem* node) const {
  if (!node || !GProjekt) return false;
  // A module node passes while dragging; AddNode checks its outputs one by one when it is dropped.
  if (node->data(0, Qt::UserRole + 1).toBool()) return true;
  auto* output = static_cast<TAusgang*>(ItemData(node));
  auto* modul = node->parent() ? static_cast<TModul*>(ItemData(node->parent())) : nullptr;
  // An output is taken only under a module, only if not yet listed, and only if AcceptsKanal
  // allows it for the work group.
  return output && modul && !Listed(ChannelText(*modul, *output)) && fWorkGroup.AcceptsKanal(*GProjekt, *output);
}

std::string TFrGruppenKanal::Refusal(QTreeWidgetItem* node) const {
  // An empty result means no message: module nodes, top-level nodes and accepted channels all give
  // one.
  if (!node || !GProjekt || node->data(0, Qt::UserRole + 1).toBool() || !node->parent()) return {};
  auto* output = static_cast<TAusgang*>(ItemData(node));
  auto* modul = static_cast<TModul*>(ItemData(node->parent()));
  if (!output || !modul) return {};
  const std::string channel =
      ChannelText(*modul, *output) + (output->DisplayName().empty() ? "" : " \"" + output->DisplayName() + "\"");
  if (Listed(ChannelText(*modul, *output)))
    return ModelTranslate("Der Kanal ") + channel + ModelTranslate(" gehört bereits zur Gruppe.");
  if (fWorkGroup.AcceptsKanal(*GProjekt, *output)) return {};
  return ModelTranslate("Der Kanal ") + channel + ModelTranslate(" kann nicht in diese Gruppe aufgenommen werden.") +
         "\r" + CommandListMismatch(output->BefehlsListe, fWorkGroup.GetCommonBefehlsListe(*GProjekt));
}

void TFrGruppenKanal::AddOutput(TModul* modul, TAusgang* output) {
  auto member = std::make_unique<TGruppenObjekt>();
  // The member names its control module, module and output by internal name; AdressString is what
  // Listed and the rows compare.
  if (GUniqueNames) member->AssignNewName(*GUniqueNames);
  member->Steuermodul = fStm->InternalName();
  member->Modul = modul->InternalName();
  member->Kanal = output->InternalName();
  member->SetDisplayName(output->DisplayName());
  member->AdressString = ChannelText(*modul, *output);
  // The row points to the member the list now owns, not to the moved-from unique_ptr.
  TGruppenObjekt* added = fWorkGroup.Members().Add(std::move(member));
  auto* row = new QTreeWidgetItem(QStringList{ToQString(added->AdressString), ToQString(added->DisplayName())});
  row->setData(0, Qt::UserRole, ItemPointerData(added));
  KLV->addTopLevelItem(row);
  fModified = true;
}

void TFrGruppenKanal::AddNode(QTreeWidgetItem* node) {
  if (!node || !GProjekt) return;
  if (node->data(0, Qt::UserRole + 1).toBool()) {
    auto* modul = static_cast<TModul*>(ItemData(node));
    // Example: a module with four outputs, one already listed, two accepted and one refused, adds
    // two without a message. If all three unlisted outputs are refused, one warning names the
    // module.
    int added = 0, refused = 0;
    std::string list;
    for (int k = 0; k < node->childCount(); ++k) {
      auto* output = static_cast<TAusgang*>(ItemData(node->child(k)));
      if (Listed(ChannelText(*modul, *output))) continue;
      if (fWorkGroup.AcceptsKanal(*GProjekt, *output)) {
        AddOutput(modul, output);
        ++added;
      } else {
        ++refused;
        // Only the command list of the last refused output goes into the message.
        list = output->BefehlsListe;
      }
    }
    if (added == 0 && refused > 0)
      TranslatedMessageDlg(ModelTranslate("Kein Kanal des Moduls ") + FromQString(node->text(0)) +
                               ModelTranslate(" kann in diese Gruppe aufgenommen werden.") + "\r" +
                               CommandListMismatch(list, fWorkGroup.GetCommonBefehlsListe(*GProjekt)),
                           mtWarning, mbOK);
  } else if (Accepts(node)) {
    AddOutput(static_cast<TModul*>(ItemData(node->parent())), static_cast<TAusgang*>(ItemData(node)));
  } else if (const std::string why = Refusal(node); !why.empty()) {
    TranslatedMessageDlg(why, mtWarning, mbOK);
  }
}

void TFrGruppenKanal::RemoveRow(QTreeWidgetItem* row) {
  auto* member = static_cast<TGruppenObjekt*>(ItemData(row));
  // A member added in this edit is named nowhere else: its name goes back at once. One the group
  // held goes back when the group page's changes are applied (ReleaseRemovedPartNames).
  const TGruppe* source = SourceGroup();
  // A member the source group already holds keeps its name here; ReleaseRemovedPartNames frees it
  // when the changes are applied. If the source group is gone, no name is released.
  if (GUniqueNames && source && source->Members().IndexOfName(member->InternalName()) < 0)
    member->ReleaseName(*GUniqueNames);
  // Everything needed from the member is read above, and neither the member nor the row is used
  // after this.
  fWorkGroup.Members().Remove(member);
  delete row;
  fModified = true;
}

void TFrGruppenKanal::RemoveSelected() {
  // selectedItems returns a list taken before the loop, so deleting rows while iterating does not
  // disturb it.
  for (QTreeWidgetItem* row : KLV->selectedItems()) RemoveRow(row);
}

void TFrGruppenKanal::RemoveSelectedRow() {
  // The selected row is the first selected one in the list's order.
  for (int i = 0; i < KLV->topLevelItemCount(); ++i) {
    if (QTreeWidgetItem* row = KLV->topLevelItem(i); row->isSelected()) {
      RemoveRow(row);
      return;
    }
  }
}

bool TFrGruppenKanal::eventFilter(QObject* watched, QEvent* event) {
  // Delete removes a single row, the first selected one, and the key goes no further.
  if (watched == KLV && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    RemoveSelectedRow();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TFrGruppenKanal::TakeClick() {
  TGruppe* source = SourceGroup();
  // Without changes nothing is merged; without a source group the edit is simply discarded.
  if (fModified && source) {
    // The members are merged by their internal names: the group takes the edited list as it is.
    source->UpdateFrom(fWorkGroup);
    if (GProjekt) GProjekt->Modified = true;
    // The outer page shows the merged members and marks itself changed.
    fOwner->MembersChanged();
  }
  // Taken, or the group is gone from the working list (read anew): nothing is pending any more.
  fModified = false;
  fOwner->FM->SetCurrentFrame(QStringLiteral("FrGruppenDaten"));
}

void TFrGruppenKanal::BackClick() {
  if (fModified) {
    const int answer = TranslatedMessageDlg(ModelTranslate("Die Gruppenkanäle wurden geändert.") + "\r" +
                                                ModelTranslate("Sollen die Änderungen übernommen werden?"),
                                            mtConfirmation, mbYes | mbNo | mbCancel);
    // 2 is Cancel and stays on the sub-page with the edit; 6 takes the edit; 7 falls through to
    // dropping it.
    if (answer == 2) return;
    if (answer == 6) {
      TakeClick();
      return;
    }
  }
  DropChanges();
}

void TFrGruppenKanal::DropChanges() {
  // The work copy is left as it is; the next FrameActivate copies the source group again.
  fModified = false;
  fOwner->FM->SetCurrentFrame(QStringLiteral("FrGruppenDaten"));
}

// --- outer page ---

TFrGruppen::TFrGruppen(QWidget* parent)
    : TListPage(
          "FrGruppen", kGruppenTexts, &TSteuermodul::Gruppen, [] { return GGruppenObserver.get(); }, parent) {
  GList->setObjectName(QStringLiteral("GGruppen"));
  MTV->setObjectName(QStringLiteral("GTV"));
  Details->setObjectName(QStringLiteral("TGDaten"));
  Details->setTitle(PageText(" Gruppendaten "));
  EName->setObjectName(QStringLiteral("GName"));
  MRemarks->setObjectName(QStringLiteral("Memo1"));
  MRemarks->setMaximumHeight(90);
  BtnOK->setToolTip(PageText("Änderungen übernehmen"));
  BtnCancel->setToolTip(PageText("Änderungen verwerfen"));
  KGKL = new TzsExtListView;
  KGKL->setObjectName(QStringLiteral("KGKL"));
  KGKL->setColumnCount(2);
  KGKL->setHeaderLabels({PageText("Adresse"), PageText("Bezeichnung")});
  KGKL->setRootIsDecorated(false);
  KGKL->SetExtendedStyles(Lvx(lvxGridLines) | Lvx(lvxFullRowSelect) | Lvx(lvxInfoTip));
  KGKL->setColumnWidth(0, 80);
  KGKL->setColumnWidth(1, 180);
  KGKL->setEditTriggers(QAbstractItemView::NoEditTriggers);
  KGKL->header()->setStretchLastSection(true);
  KGKL->Loaded();
  AddDetailRow(PageText("Gruppenkanäle"), KGKL);
  AddBtn = new QPushButton(PageText("Kanäle bearbeiten"));
  AddBtn->setObjectName(QStringLiteral("AddBtn"));
  AddDetailWidget(AddBtn);
  connect(AddBtn, &QPushButton::clicked, this, [this] { EditMembers(); });
  MTV->removeEventFilter(this);  // the group tree has no Insert and Delete keys

  // The list and details become the first sub-page of a frame manager of the page's own.
  auto* splitter = findChild<QSplitter*>(QStringLiteral("Splitter"));
  auto* outer = static_cast<QVBoxLayout*>(layout());
  FM = new TFrameManager(this);
  FM->setObjectName(QStringLiteral("FM"));
  auto* data = new QWidget;
  data->setObjectName(QStringLiteral("FrGruppenDaten"));
  auto* dataLayout = new QVBoxLayout(data);
  dataLayout->setContentsMargins(0, 0, 0, 0);
  // The splitter with list and details moves from the page's layout into the first sub-page, so
  // switching to the channel sub-page hides it.
  outer->removeWidget(splitter);
  dataLayout->addWidget(splitter);
  Kanal = new TFrGruppenKanal(this);
  FM->AddFrame(data, PageText("Gruppendaten"), faClient);
  FM->AddFrame(Kanal, PageText("Kanäle hinzufügen"), faClient);
  outer->addWidget(FM, 1);
  FM->SetCurrentFrame(QStringLiteral("FrGruppenDaten"));
  // Each switch between the sub-pages refreshes the toolbar.
  FM->FOnFrameChanged = [this](QObject*, TFrame*, const QString&) { UpdateToolbar(); };
}

void TFrGruppen::EditMembers() {
  TGruppe* group = SelectedItem();
  if (!group) return;
  Kanal->SetGroupContext(CurrentStm(), group);
  FM->SetCurrentFrame(QStringLiteral("FrGruppenKanal"));
}

void TFrGruppen::MembersChanged() {
  ShowObject();
  Changed();
}

void TFrGruppen::ShowDetails(TZYNBaseObject* object) {
  TGruppe* group = Item(object);
  KGKL->clear();
  // These rows carry no data pointer; this list only shows the members.
  for (int i = 0; i < group->Members().Count(); ++i) {
    const TGruppenObjekt* m = group->GetGruppenObjekt(i);
    KGKL->addTopLevelItem(new QTreeWidgetItem(QStringList{ToQString(m->AdressString), ToQString(m->DisplayName())}));
  }
}

void TFrGruppen::ClearDetails() {
  if (KGKL) KGKL->clear();
}

void TFrGruppen::ReleaseRemovedPartNames(TGruppe& live, const TGruppe& kept) {
  // Gives back the names of members that live holds and kept does not.
  if (GUniqueNames) live.ReleaseMemberNamesNotIn(kept, *GUniqueNames);
}

void TFrGruppen::AddGroup() {
  // The same 128 as in kGruppenTexts, counted in the working list, so additions not yet applied
  // count too.
  if (fWorkList.Count() >= 128) {
    TranslatedMessageDlg(ModelTranslate("Es können keine weiteren Gruppen angelegt werden"), mtInformation, mbOK);
    return;
  }
  TListPage::AddObject();
}

void TFrGruppen::DeleteGroup() {
  // A group that nothing uses is deleted without a question; one that links aim at asks, naming
  // the links that go with it, whatever the option "ConfirmDelete" says.
  TGruppe* group = SelectedItem();
  if (!group) return;
  // DeleteConsequences lists what goes with the group, and only a non-empty list asks.
  if (DeleteConsequences(group).Count() > 0 && !ConfirmObjectDelete(group, Texts().DeleteQuestion)) return;
  QTreeWidgetItem* node = NodeOf(group);
  // The detail rows, the node and the group are removed inside WhileUpdating, and the node goes
  // before the group it points to leaves the working list.
  WhileUpdating([&] {
    KGKL->clear();
    delete node;
    fWorkList.Remove(group);
  });
  // An empty tree clears the page; otherwise ShowObject shows the object that is now current.
  if (MTV->topLevelItemCount() == 0)
    ClearPage();
  else
    ShowObject();
  Changed();
}

int TFrGruppen::AskApplyChanges() {
  if (!Kanal->Modified()) {
    // Without member edits, the base question covers the group data alone.
    const int answer = TListPage::AskApplyChanges();
    // A group that went with the dropped changes has no members to edit: its sub-page is left.
    if (answer == 7 && FM->CurrentFrame() == QLatin1String("FrGruppenKanal") && !Kanal->HasGroup())
      Kanal->DropChanges();
    return answer;
  }
  // Members being edited are changes of the groups: the page's question covers them with the group
  // data, and its answer ends the editing of the members.
  const int answer = AskApplyQuestion();
  // TakeClick first puts the members into the working copy's group, so TakeApplyAnswer applies
  // them with the rest.
  if (answer == 6)
    Kanal->TakeClick();  // the members go to the group of the working copy, which is then applied
  else if (answer == 7)
    Kanal->DropChanges();
  // Every answer, 2 included, goes to the base page as an answer to its own question would.
  TakeApplyAnswer(answer);
  return answer;
}

void TFrGruppen::FrameDeactivate() {
  // Asked before the sub-page is left, which would empty the members being edited.
  if (AskApplyChanges() == 2) return;
  FM->SetCurrentFrame(QStringLiteral("FrGruppenDaten"));
  // The working copy (and its tree) stays until the next load, which entering the page makes; the
  // page keeps no list width.
}

void TFrGruppen::UpdateToolbar() {
  // The base update runs first, and the sub-page's overrides follow; without FM only the base
  // update runs.
  TObjectPage::UpdatePage();
  if (!FM) return;
  // While channels are being chosen, the list's toolbar buttons and TC are disabled, so the list
  // cannot change under the edit.
  if (FM->CurrentFrame() == QLatin1String("FrGruppenKanal"))
    for (QToolButton* b : {BtnAdd, BtnDelete, BtnOK, BtnCancel}) b->setEnabled(false);
  TC->setEnabled(FM->CurrentFrame() != QLatin1String("FrGruppenKanal"));
  // Editing channels needs a selected group.
  AddBtn->setEnabled(SelectedItem() != nullptr);
}

}  // namespace zyn
