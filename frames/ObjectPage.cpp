/*
 * Implements the generic object page: a tool row, a tab bar with one tab per control module, a
 * tree of the objects of a working copy and a details form. Subclasses supply the list through the
 * overridden hooks (CopyList, MergeList, ListItem, CreateItem, RemoveItem and others).
 * LoadControlModule copies the live list and fills the tree. Each edit marks the page modified.
 * OK, or a Yes in the apply question, merges the copy back through ApplyChanges, while Cancel or
 * No reloads it. Each tree node carries a pointer to its working-copy object, so tree and list are
 * changed together. Changes the page makes itself are wrapped in WhileUpdating, and handlers that
 * check fUpdating return early during them.
 */
#include "frames/ObjectPage.h"

#include "frames/PageText.h"
#include "frames/ProjectPage.h"
#include "model/BaseObject.h"
#include "model/GlobalRoutines.h"
#include "model/ModelText.h"
#include "model/base/Errors.h"
#include "model/base/ZYNOptionen.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"
#include "shell/GlobalGui.h"
#include "shell/MessageHandler.h"
#include "shell/Translation.h"
#include "widgets/common/PlainScrollArea.h"
#include "widgets/common/ScrollingTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace zyn {

// --- tab bar ---

// --- object tree ---

TObjectTree::TObjectTree(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Renaming starts with the platform edit key or a click on the already selected node; a double
  // click does not start it.
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  ScrollLongNames(this);
}

// The width in pixels the widest node needs: one indentation per level (one more when the root is
// decorated), the icon with focus margins if there is one, the text and the margins. Example: a
// top-level node in a decorated tree, with indentation 20, text 100 wide and focus margin 1, needs
// 20 + 100 + 4 = 124.
int TObjectTree::EntriesWidth() const {
  const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
  int widest = 0;
  // The iterator takes a non-const tree, although nothing is changed.
  for (QTreeWidgetItemIterator it(const_cast<TObjectTree*>(this)); *it; ++it) {
    int depth = rootIsDecorated() ? 1 : 0;
    for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) ++depth;
    const int icon = (*it)->icon(0).isNull() ? 0 : iconSize().width() + margins;
    widest = std::max(widest, depth * indentation() + icon +
                                  QFontMetrics((*it)->font(0)).horizontalAdvance((*it)->text(0)) + margins);
  }
  return widest;
}

// Only reordering among siblings is allowed: both nodes must carry objects, must differ and must
// share one parent.
bool TObjectTree::AcceptsDrop(QTreeWidgetItem* moved, QTreeWidgetItem* target) const {
  return moved && target && moved != target && NodeData(moved) && NodeData(target) &&
         moved->parent() == target->parent();
}

void TObjectTree::dragMoveEvent(QDragMoveEvent* event) {
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  // Drags from other widgets are rejected.
  if (event->source() == this && AcceptsDrop(currentItem(), target))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TObjectTree::dropEvent(QDropEvent* event) {
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  QTreeWidgetItem* moved = currentItem();
  // The drop is accepted but reported as no action, so the view itself moves or removes nothing.
  // OnMoveNode changes both the list and the tree.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
  if (event->source() == this && AcceptsDrop(moved, target) && OnMoveNode) OnMoveNode(moved, target);
}

// --- page ---

TObjectPage::TObjectPage(const char* componentName, const TObjectPageTexts& texts, QWidget* parent)
    : QWidget(parent), fTexts(texts), fName(componentName) {
  setObjectName(QString::fromLatin1(componentName));
  BuildForm();
}

TObjectPage::~TObjectPage() = default;

void TObjectPage::BuildForm() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  fToolRow = new QHBoxLayout;
  BtnAdd = AddToolButton("BtnAdd", QStyle::SP_FileDialogNewFolder, fTexts.AddHint);
  BtnDelete = AddToolButton("BtnDelete", QStyle::SP_TrashIcon, "Markiertes Objekt löschen");
  // The buttons are appended in this order; subclasses can insert further ones at a given position
  // through AddToolButton.
  BtnOK = AddToolButton("BtnOK", QStyle::SP_DialogApplyButton, "Änderungen übernehmen");
  BtnCancel = AddToolButton("BtnCancel", QStyle::SP_DialogCancelButton, "Änderungen verwerfen");
  fToolRow->addStretch(1);
  FStyle = new QCheckBox(PageText("Outlookbar automatisch ausblenden"), this);
  FStyle->setObjectName(QStringLiteral("FStyle"));
  fToolRow->addWidget(FStyle);
  outer->addLayout(fToolRow);

  TC = new TPageTabBar(this);
  outer->addWidget(TC);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("Splitter"));
  splitter->setChildrenCollapsible(false);
  Panel1 = new QWidget(splitter);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setMinimumWidth(kDefaultListWidth);
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  GList = new QGroupBox(Panel1);
  GList->setObjectName(QStringLiteral("GList"));
  auto* listLayout = new QVBoxLayout(GList);
  MTV = new TObjectTree(GList);
  MTV->setObjectName(QStringLiteral("MTV"));
  // Drag and drop is set up only for pages whose texts allow reordering.
  if (fTexts.DragReorder) {
    MTV->setDragEnabled(true);
    MTV->setAcceptDrops(true);
    MTV->setDragDropMode(QAbstractItemView::InternalMove);
  }
  listLayout->addWidget(MTV);
  panelLayout->addWidget(GList);

  Details = new QGroupBox(PageText(" Daten "), splitter);
  Details->setObjectName(QStringLiteral("Details"));
  fDetailsForm = new QFormLayout(Details);
  EName = new QLineEdit(Details);
  EName->setObjectName(QStringLiteral("EName"));
  EName->setMaxLength(255);
  CAdresse = new QComboBox(Details);
  CAdresse->setObjectName(QStringLiteral("CAdresse"));
  MRemarks = new QPlainTextEdit(Details);
  MRemarks->setObjectName(QStringLiteral("MRemarks"));
  fDetailsForm->addRow(PageText("Bezeichnung:"), EName);
  fDetailsForm->addRow(PageText("Adresse:"), CAdresse);
  fDetailsForm->addRow(PageText("Notizen:"), MRemarks);
  splitter->addWidget(Panel1);
  splitter->addWidget(Details);
  // The details side takes any extra width; the list keeps its share.
  splitter->setStretchFactor(1, 1);
  outer->addWidget(splitter, 1);

  connect(BtnAdd, &QToolButton::clicked, this, [this] { AddObject(); });
  connect(BtnDelete, &QToolButton::clicked, this, [this] { DeleteObject(); });
  connect(BtnOK, &QToolButton::clicked, this, [this] { OKClick(); });
  connect(BtnCancel, &QToolButton::clicked, this, [this] { CancelClick(); });
  connect(FStyle, &QCheckBox::clicked, this, [this](bool on) { StyleClicked(on); });
  connect(TC, &QTabBar::currentChanged, this, [this](int i) { TabChanged(i); });
  // Selecting a node shows its object, while a plain click only refreshes the buttons.
  connect(MTV, &QTreeWidget::currentItemChanged, this, [this] { ShowObject(); });
  connect(MTV, &QTreeWidget::itemClicked, this, [this] { UpdatePage(); });
  connect(MTV, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* item, int column) { NodeRenamed(item, column); });
  MTV->OnMoveNode = [this](QTreeWidgetItem* moved, QTreeWidgetItem* target) { return MoveNode(moved, target); };
  // The filter handles the Insert and Delete keys (see eventFilter).
  MTV->installEventFilter(this);
  connect(EName, &QLineEdit::textEdited, this, [this](const QString& t) { NameEdited(t); });
  // This signal also fires while ShowObject fills the combo; ChangeAddress ignores it then through
  // fUpdating.
  connect(CAdresse, &QComboBox::currentTextChanged, this, [this](const QString& t) { ChangeAddress(t); });
  connect(MRemarks, &QPlainTextEdit::textChanged, this, [this] {
    TZYNBaseObject* object = SelectedObject();
    if (fUpdating || !object) return;
    // Notes go straight into the working copy; only the merge in ApplyChanges makes them live.
    SetItemRemarks(object, FromQString(MRemarks->toPlainText()));
    Changed();
  });
  ClearPage();
  // Until the first UpdatePage no tool button can be used.
  for (QToolButton* b : {BtnAdd, BtnDelete, BtnOK, BtnCancel}) b->setEnabled(false);
}

int TObjectPage::ListWidthForNames() const {
  // "STM.00-" and a name of 20 characters, one level down in the tree, beside a scroll bar.
  const QFontMetrics metrics(MTV->font());
  // Example: a prefix 50 wide, average character 7, indentation 20, scroll bar 17, frame width 1
  // and margin 9 give 190 + 40 + 17 + 36 = 283 pixels.
  const int text = metrics.horizontalAdvance(QStringLiteral("STM.00-")) + 20 * metrics.averageCharWidth();
  const int frame = 2 * MTV->frameWidth() + 2 * GList->contentsMargins().left() + 16;
  return text + 2 * MTV->indentation() + MTV->verticalScrollBar()->sizeHint().width() + frame;
}

// The list is only ever widened, never narrowed, and it never takes more than half of the
// splitter.
void TObjectPage::WidenListForNames() {
  auto* splitter = qobject_cast<QSplitter*>(Panel1->parentWidget());
  if (!splitter || MTV->topLevelItemCount() == 0) return;
  // What lies around the list's view: frames, margins and the vertical scroll bar (also while none shows).
  QScrollBar* bar = MTV->verticalScrollBar();
  const int around = Panel1->width() - MTV->viewport()->width() + (bar->isVisible() ? 0 : bar->sizeHint().width());
  const QList<int> sizes = splitter->sizes();
  if (sizes.size() < 2) return;
  const int total = sizes[0] + sizes[1];
  // Example: sizes 200 and 600 with entries needing 320 give 320 and 480; entries needing 500 are
  // capped at 400.
  const int width = std::min(MTV->EntriesWidth() + around, total / 2);
  if (width > sizes[0]) splitter->setSizes({width, total - width});
}

void TObjectPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A resize changes the splitter total, so the widening is checked again.
  WidenListForNames();
}

QToolButton* TObjectPage::AddToolButton(const char* name, int standardPixmap, const char* hint, int position,
                                        bool checkable) {
  auto* b = new QToolButton(this);
  b->setObjectName(QString::fromLatin1(name));
  b->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardPixmap)));
  b->setAutoRaise(true);
  b->setIconSize(QSize(24, 24));
  b->setToolTip(PageText(hint));
  b->setCheckable(checkable);
  // A negative position appends after everything already in the row, which after BuildForm is to
  // the right of the stretch and the checkbox.
  fToolRow->insertWidget(position < 0 ? fToolRow->count() : position, b);
  return b;
}

void TObjectPage::AddDetailRow(const QString& label, QWidget* field) {
  field->setParent(Details);
  // AddDetailRow and AddDetailWidget share fDetailInsertRow, which advances by one on each call,
  // so rows appear in call order.
  fDetailsForm->insertRow(fDetailInsertRow++, label, field);
}

QScrollArea* TObjectPage::ScrollDetails() {
  auto* splitter = qobject_cast<QSplitter*>(Details->parentWidget());
  auto* area = NewPlainScrollArea();
  area->setObjectName(QStringLiteral("DetailsScroll"));
  if (splitter) {
    const int index = splitter->indexOf(Details);
    // The scroll area takes the place of Details in the splitter at the same index and keeps its
    // stretch; setWidget then moves Details into the area.
    splitter->replaceWidget(index, area);
    splitter->setStretchFactor(index, 1);
  }
  area->setWidget(Details);
  return area;
}

void TObjectPage::AddDetailWidget(QWidget* widget) {
  widget->setParent(Details);
  fDetailsForm->insertRow(fDetailInsertRow++, widget);
}

TSteuermodul* TObjectPage::CurrentStm() const {
  if (!GProjekt || fTabIndex < 0 || fTabIndex >= TC->count()) return nullptr;
  // The tab stores the control module's internal name, and the module is looked up by that name.
  // With no project, or no valid tab (always on pages without tabs), the result is nullptr.
  return GProjekt->Steuermodule.FindByName(FromQString(TC->tabData(fTabIndex).toString()));
}

TZYNBaseObject* TObjectPage::SelectedObject() const {
  QTreeWidgetItem* node = MTV->currentItem();
  return node ? static_cast<TZYNBaseObject*>(const_cast<void*>(NodeData(node))) : nullptr;
}

QTreeWidgetItem* TObjectPage::NodeOf(const TZYNBaseObject* object) const { return FindNodeByData(MTV, object); }

QString TObjectPage::NodeText(const TZYNBaseObject* object) const {
  // While the tree is being filled, LoadNodeDigits is used if it is positive; otherwise
  // NodeDigits.
  const int digits = fLoadingNodes && fTexts.LoadNodeDigits > 0 ? fTexts.LoadNodeDigits : fTexts.NodeDigits;
  return ToQString(FormatObjectName(ModelTranslate(fTexts.Prefix), ItemAddress(object), digits) + "-" +
                   object->DisplayName());
}

QString TObjectPage::CounterCaption() const {
  return ToQString(" " + FormatNumbers(ModelTranslate(fTexts.Counter) + " ", {CountedObjects(), fTexts.Limit}));
}

QTreeWidgetItem* TObjectPage::AppendNode(TZYNBaseObject* object) {
  auto* node = new QTreeWidgetItem(QStringList{NodeText(object)});
  // Nodes can be renamed in place, dragged and dropped on.
  node->setFlags(node->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
  SetNodeData(node, object);
  MTV->addTopLevelItem(node);
  return node;
}

void TObjectPage::RebuildTabs(const std::string& keep) {
  WhileUpdating([this, &keep] {
    while (TC->count() > 0) TC->removeTab(0);
    fTabIndex = -1;
    // Pages without tabs, or without a project, end with fTabIndex -1.
    if (!GProjekt || !UsesTabs()) return;
    int current = 0;
    for (int i = 0; i < GProjekt->Steuermodule.Count(); ++i) {
      TSteuermodul* stm = GProjekt->Steuermodule.GetSteuermodul(i);
      const int tab = TC->addTab(ToQString(stm->DisplayName()));
      TC->setTabData(tab, ToQString(stm->InternalName()));
      if (!keep.empty() && stm->InternalName() == keep) current = tab;
    }
    if (TC->count() > 0) {
      // fTabIndex is set directly, because TabChanged ignores the change made within
      // WhileUpdating.
      TC->setCurrentIndex(current);
      fTabIndex = current;
    }
  });
}

void TObjectPage::FrameActivate() {
  const bool stored = GetFrameOption(fName, 0);
  // The side-bar style is applied again only when the stored option differs from the checkbox.
  if (FStyle->isChecked() != stored) {
    FStyle->setChecked(stored);
    StyleClicked(stored);
  }
  if (auto* splitter = qobject_cast<QSplitter*>(Panel1->parentWidget());
      splitter && (StoresListWidth() || !fListSized)) {
    fListSized = true;
    // A width the user chose is kept; otherwise the list shows a whole node text. A page that
    // stores no width keeps the one it has while the programme runs.
    const int stored = StoresListWidth() ? GetFrameTreeWidth(fName) : 0;
    // A stored width above kDefaultListWidth is used as is. A smaller one, or 0 when none is
    // stored, is raised to the width ListWidthForNames gives.
    const int width = stored > kDefaultListWidth ? stored : std::max(stored, ListWidthForNames());
    // The details side gets at least 200 pixels, even before the splitter has its real width.
    const int total = std::max(splitter->width(), width + 200);
    splitter->setSizes({width, total - width});
  }
  PrepareActivation();
  TC->setVisible(UsesTabs());
  // No name is passed to keep, so each activation starts on the first control module's tab.
  RebuildTabs();
  if (!HasEditTarget()) {
    WhileUpdating([this] {
      ClearPage();
      ClearList();
    });
    // With nothing to edit the page stays empty and unmodified.
    fModified = false;
    UpdatePage();
    return;
  }
  LoadControlModule(CurrentStm());
  UpdatePage();
}

bool TObjectPage::HasEditTarget() const { return UsesTabs() ? CurrentStm() != nullptr : GProjekt != nullptr; }

void TObjectPage::FrameDeactivate() {
  // Answer 2 keeps the page, its edits and the stored list width as they are.
  if (AskApplyChanges() == 2) return;
  WhileUpdating([this] {
    ClearPage();
    ClearList();
  });
  if (StoresListWidth()) SetFrameTreeWidth(fName, Panel1->width());
}

int TObjectPage::AskApplyChanges() {
  ValidateInput();  // an invalid field is reported and reset, which the question then covers
  // Without edits no question is asked, and 6 is returned as if the changes had been applied.
  if (!fModified) return 6;
  const int answer = AskApplyQuestion();
  TakeApplyAnswer(answer);
  return answer;
}

int TObjectPage::AskApplyQuestion() const {
  const std::string text =
      ModelTranslate(fTexts.ChangedLine) + "\r" + ModelTranslate("Sollen die Änderungen übernommen werden?");
  const int answer = TranslatedMessageDlg(text, mtConfirmation, mbYes | mbNo | mbCancel);
  // Any answer other than 6 or 7, such as closing the dialog, counts as 2.
  return answer == 6 || answer == 7 ? answer : 2;
}

void TObjectPage::TakeApplyAnswer(int answer) {
  if (answer == 6) {
    if (fModified) ApplyChanges();
  } else if (answer == 7) {
    // The edits are dropped at once, so that they cannot come back with a later apply.
    fModified = false;
    WhileUpdating([this] {
      ClearPage();
      ClearList();
    });
    LoadControlModule(CurrentStm());
  }
  // After either answer the page is unmodified; after 7 the working copy has also been reloaded
  // from the live list.
  if (answer == 6 || answer == 7) fModified = false;
  UpdatePage();
}

void TObjectPage::ApplyChanges() {
  if (HasEditTarget()) {
    // The working copy goes back into the live list only when there is a target; the modified flag
    // is cleared either way.
    MergeList();
    GProjekt->Modified = true;
  }
  fModified = false;
  // What the project now holds decides which commands and pages can be used.
  NotifyProjectChanged();
}

void TObjectPage::OKClick() {
  // An invalid field is reported and reset; the user sees the reset before anything is applied.
  if (!ValidateInput()) return;
  if (fModified) ApplyChanges();
  UpdatePage();
}

void TObjectPage::CancelClick() {
  // The button's own question: whether to discard, with "Nein", which keeps the edits, as the
  // default. Asking whether to take the changes over ("Ja" the default) applied them when the user
  // confirmed the discard with Return. Taking them over is the OK button's work.
  if (fModified && TranslatedMessageDlg(ModelTranslate(fTexts.ChangedLine) + "\r" +
                                            ModelTranslate("Sollen die Änderungen verworfen werden?"),
                                        mtConfirmation, mbYes | mbNo | mbDefaultNo) != 6)
    return;
  // The discarded working copy is dropped and ReloadAfterCancel builds a new one from the live
  // list.
  fModified = false;
  WhileUpdating([this] {
    ClearPage();
    ClearList();
  });
  ReloadAfterCancel();
  UpdatePage();
  NotifyProjectChanged();
}

// The default reloads the current control module; subclasses may reload differently.
void TObjectPage::ReloadAfterCancel() { LoadControlModule(CurrentStm()); }

void TObjectPage::TabChanged(int index) {
  // Tab changes the page makes itself, and a click on the tab already shown, are ignored.
  if (fUpdating || index == fTabIndex) return;
  if (fModified && AskApplyChanges() == 2) {
    // Cancel keeps the tab, the page and the edits.
    WhileUpdating([this] { TC->setCurrentIndex(fTabIndex); });
    return;
  }
  // The index is stored before loading, because CurrentStm reads fTabIndex.
  fTabIndex = index;
  LoadControlModule(CurrentStm());
  UpdatePage();
}

void TObjectPage::LoadControlModule(TSteuermodul* stm) {
  // Without a control module (or, on pages without tabs, without a project) the page is left as it
  // is.
  if (UsesTabs() ? !stm : !GProjekt) return;
  WhileUpdating([this] {
    ClearPage();
    ClearList();
    CopyList();
    fLoadingNodes = true;
    for (int i = 0; i < ListCount(); ++i)
      if (TZYNBaseObject* object = ListItem(i); ShowsItem(object)) AppendNode(object);
    fLoadingNodes = false;
  });
  fModified = false;
  // The first node is selected and its details are shown; an empty list leaves the details
  // cleared.
  if (QTreeWidgetItem* first = FirstObjectNode()) {
    MTV->setCurrentItem(first);
    ShowObject();
  }
  UpdatePage();
  // The list width is checked after loading, because it depends on the node texts.
  WidenListForNames();
}

void TObjectPage::ShowObject() {
  if (fUpdating) return;
  TZYNBaseObject* object = SelectedObject();
  if (!object) {
    WhileUpdating([this] { ShowNoObject(); });
    UpdatePage();
    return;
  }
  // Filling the fields inside WhileUpdating keeps their change signals from marking the page
  // modified.
  WhileUpdating([this, object] {
    EName->setText(ToQString(object->DisplayName()));
    int selected = -1;
    const std::vector<std::string> items = AddressItems(object, selected);
    CAdresse->clear();
    for (const std::string& item : items) CAdresse->addItem(ToQString(item));
    // The index comes from AddressItems, which lists free addresses together with the object's
    // own; -1 leaves no entry selected.
    CAdresse->setCurrentIndex(selected);
    MRemarks->setPlainText(ToQString(ItemRemarks(object)));
    ShowDetails(object);
  });
  UpdatePage();
}

void TObjectPage::ClearPage() {
  WhileUpdating([this] {
    MTV->clear();
    EName->clear();
    CAdresse->clear();
    MRemarks->clear();
    ClearDetails();
    Details->setEnabled(false);
  });
}

bool TObjectPage::MayDelete() const { return ListCount() > 0 && SelectedObject() != nullptr; }

void TObjectPage::UpdatePage() {
  const bool mayAdd = MayAdd();
  BtnAdd->setEnabled(HasEditTarget() && mayAdd);
  const std::string full = mayAdd ? std::string() : FullHint();
  // When nothing more may be added, the reason from FullHint is appended to the Add button's hint.
  BtnAdd->setToolTip(PageText(fTexts.AddHint) +
                     (full.empty() ? QString() : QStringLiteral(" - ") + ToQString(full)));
  BtnDelete->setEnabled(MayDelete());
  BtnOK->setEnabled(fModified);
  BtnCancel->setEnabled(fModified);
  // The details can be edited only while the tree has nodes.
  Details->setEnabled(MTV->topLevelItemCount() > 0);
  GList->setTitle(CounterCaption());
}

void TObjectPage::Changed() {
  // Pending from the first change until OK or Yes or No in the apply question: an edit typed back
  // to the stored value is still a change the question covers.
  fModified = true;
  UpdatePage();
}

void TObjectPage::RenameObject(TZYNBaseObject* object, const QString& name) {
  if (!object) return;
  // Display names are the user's own; two objects may share one (the internal name is the key).
  object->SetDisplayName(FromQString(name));
  if (QTreeWidgetItem* node = NodeOf(object)) WhileUpdating([&] { node->setText(0, NodeText(object)); });
  Changed();
}

void TObjectPage::NameEdited(const QString& text) {
  TZYNBaseObject* object = SelectedObject();
  // textEdited fires only for typing, not for setText, so showing an object never renames it.
  if (fUpdating || !object) return;
  RenameObject(object, text);
  WidenListForNames();
}

void TObjectPage::NodeRenamed(QTreeWidgetItem* item, int) {
  if (fUpdating || !item) return;
  auto* object = static_cast<TZYNBaseObject*>(const_cast<void*>(NodeData(item)));
  // Text that equals the formatted node text is no rename, which also covers the itemChanged
  // caused by setText.
  if (!object || item->text(0) == NodeText(object)) return;
  const QString entered = item->text(0);
  // The user edits the whole node text, and the entered text becomes the display name. Example: a
  // node edited to read "Hall" is named "Hall" and then shows its formatted address again,
  // followed by "-Hall".
  WhileUpdating([&] { item->setText(0, NodeText(object)); });
  RenameObject(object, entered);
  // The name field is updated only when it shows this object.
  if (object == SelectedObject()) WhileUpdating([&] { EName->setText(entered); });
  WidenListForNames();
}

void TObjectPage::ChangeAddress(const QString& entry) {
  TZYNBaseObject* object = SelectedObject();
  if (fUpdating || !object || entry.isEmpty()) return;
  int address = -1;
  try {
    // An entry that cannot be parsed is ignored; so are a negative number and the object's current
    // address.
    address = ParseNumberAfterDot(FromQString(entry));
  } catch (const std::exception&) {
    return;
  }
  if (address < 0 || address == ItemAddress(object)) return;
  ChangeItemAddress(object, address);
  if (QTreeWidgetItem* node = NodeOf(object)) WhileUpdating([&] { node->setText(0, NodeText(object)); });
  Changed();
}

void TObjectPage::AddObject() {
  if (!HasEditTarget() || !MayAdd()) return;
  // A new object takes the first free address, and the default name is formatted with that
  // address.
  const int address = FirstFree();
  TZYNBaseObject* object = CreateItem(address, FormatNumbers(ModelTranslate(fTexts.DefaultName), {address}));
  QTreeWidgetItem* node = nullptr;
  // The node is appended at the end of the tree and not sorted in by address.
  WhileUpdating([&] { node = AppendNode(object); });
  MTV->setCurrentItem(node);
  ShowObject();
  Changed();
}

void TObjectPage::DeleteObject() {
  TZYNBaseObject* object = SelectedObject();
  if (!object) return;
  if (!ConfirmObjectDelete(object, fTexts.DeleteQuestion)) return;
  RemoveObject(object);
}

bool TObjectPage::ConfirmObjectDelete(const TZYNBaseObject* object, const char* question) const {
  // The confirmation lists what goes along with the object, and the count of those consequences is
  // passed on to ConfirmDelete.
  const TDeleteConsequences goes = DeleteConsequences(object);
  return ConfirmDelete(ConsequenceLines(goes, fTexts.GoesWith) +
                           FormatText(ModelTranslate(question), {object->DisplayName()}),
                       goes.Count());
}

void TObjectPage::RemoveObject(TZYNBaseObject* object) {
  QTreeWidgetItem* node = NodeOf(object);
  WhileUpdating([&] {
    // The node is deleted while the page is updating, so the selection change this causes shows
    // nothing. The node goes before the item it points to.
    delete node;
    RemoveItem(object);
  });
  // With no node left the page is cleared; otherwise the new current node is shown.
  if (MTV->topLevelItemCount() == 0) {
    ClearPage();
  } else {
    ShowObject();
  }
  Changed();
}

bool TObjectPage::MoveNode(QTreeWidgetItem* moved, QTreeWidgetItem* target) {
  auto* a = static_cast<const TZYNBaseObject*>(NodeData(moved));
  auto* b = static_cast<const TZYNBaseObject*>(NodeData(target));
  if (!a || !b) return false;
  // The list is reordered first, by internal names, placing the moved item in front of the target.
  MoveItem(a->InternalName(), b->InternalName());
  WhileUpdating([&] {
    QTreeWidgetItem* parent = moved->parent();
    const int from = parent ? parent->indexOfChild(moved) : MTV->indexOfTopLevelItem(moved);
    if (parent)
      parent->takeChild(from);
    else
      MTV->takeTopLevelItem(from);
    // The target's index is taken after the moved node has been removed. Example: siblings A B C D
    // with A dropped on C give B A C D, matching MoveItem.
    const int to = parent ? parent->indexOfChild(target) : MTV->indexOfTopLevelItem(target);
    if (parent)
      parent->insertChild(to, moved);
    else
      MTV->insertTopLevelItem(to, moved);
  });
  // Taking the node out dropped the selection, so it is set again.
  MTV->setCurrentItem(moved);
  Changed();
  return true;
}

void TObjectPage::StyleClicked(bool checked) { ApplySideBarStyle(fName, checked); }

bool TObjectPage::eventFilter(QObject* watched, QEvent* event) {
  // Keys are handled on release and not while a node is being renamed, so Insert and Delete typed
  // into a name reach the editor.
  if (watched == MTV && event->type() == QEvent::KeyRelease && !MTV->Editing()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Insert adds only below the page's limit and when MayAdd allows it; a handled key is
    // consumed.
    if (key == Qt::Key_Insert && CountedObjects() < fTexts.Limit && MayAdd()) {
      AddObject();
      return true;
    }
    if (key == Qt::Key_Delete && ListCount() > 0 && MayDelete()) {
      DeleteObject();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zyn
