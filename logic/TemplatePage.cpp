/*
 * The logic page lets the user build a control program. On the left are sheets of system and user
 * templates and of the project's objects (inputs, outputs, feedbacks, clocks, flags, groups,
 * usable tools). On the right is the program tree of levels, tools, their slots and the objects
 * bound to them. Every tree item created by AddItem is registered in fData with a TNodeData
 * variant that tells the handlers what it stands for, while fLevels and fReferences own the levels
 * and sub-function references the items point to. Drags start in any TDragTree but land only on
 * the program tree or the trash label, and both paths go through CanDrop/Drop or CanDelete/Delete.
 * Each change is made in the model first (PlaceTool, BindObject, UnbindObject, DeleteTool), after
 * which RefreshTool rebuilds the tool's subtree from the model. The tab bar picks a control module
 * or the cross-module view, and ShowTab clears and refills every tree but the two template sheets.
 */
#include "logic/TemplatePage.h"

#include "compiler/interpreter/ToolExpansion.h"
#include "compiler/interpreter/ToolGeneration.h"
#include "compiler/interpreter/ToolReport.h"
#include "compiler/toollib/Ebene.h"
#include "compiler/toollib/FuncNode.h"
#include "compiler/toollib/FunktionsListe.h"
#include "compiler/toollib/ParamDlg.h"
#include "compiler/toollib/SubFunction.h"
#include "compiler/toollib/Variable.h"
#include "compiler/toollib/ZYNFunction.h"
#include "frames/PageText.h"
#include "logic/FrmVerknwahl.h"
#include "logic/GlobalFuncs.h"
#include "logic/LogicDialogs.h"
#include "logic/SmallLogicDialogs.h"
#include "logic/core/TemplateProgram.h"
#include "model/BasisDaten.h"
#include "model/EAFunktionen.h"
#include "model/GlobalRoutines.h"
#include "model/Gruppe.h"
#include "model/Kanal.h"
#include "model/Merker.h"
#include "model/ModelText.h"
#include "model/Modul.h"
#include "model/ModulClass.h"
#include "model/Uhr.h"
#include "model/UniqueNames.h"
#include "model/Verbindung.h"
#include "model/VerbindungsListe.h"
#include "model/base/Cp1252.h"
#include "model/base/TextUtils.h"
#include "model/base/Translator.h"
#include "model/base/ZYNOptionen.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "platform/WaitCursor.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"
#include "shell/FormLgkonflikt.h"
#include "shell/MessageHandler.h"
#include "widgets/common/PlainScrollArea.h"
#include "widgets/common/AlignLayout.h"
#include "widgets/common/FthHint.h"
#include "widgets/common/ZsSplitter.h"
#include "widgets/common/ScrollingTree.h"
#include "widgets/common/TabRows.h"

#include <QScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace zyn {

namespace {

// Object name of the page and the key of its stored frame options: option 0 is the side bar's
// auto-hide box, 1 the multi-line tabs and 2 the button-styled tabs.
const char* const kBasisFrameName = "FrBasis";
// Captions of the nine sheets in the order MakeTree adds them, so a sheet's tab index is its index
// here; the currentChanged handler and ShowTab read HPanel's caption by that index.
const char* const kSheets[] = {"Vorlagen", "Eigene Vorlagen", "Eingänge", "Ausgänge",  "Rückmeldungen",
                               "Uhren",    "Merker",          "Gruppen",  "Funktionen"};

// Takes a UTF-8 literal, converts it to the ANSI code page and translates it, giving text in the
// model's encoding; text that is already model text must not pass through here again.
std::string T(const char* utf8) { return TranslateText(Utf8ToAnsi(utf8)); }

// A tree whose nodes are dragged within the page; the page decides what a drop means.
class TDragTree : public QTreeWidget {
 public:
  // Dragging is enabled in both directions, but Qt's own item moving never happens: startDrag and
  // dropEvent are overridden, and the page changes the trees itself.
  TDragTree(TFrBasis* page, QWidget* parent) : QTreeWidget(parent), fPage(page) {
    setHeaderHidden(true);
    ScrollLongNames(this);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
  }
  // Static so that every tree, and the trash label's event filter, can tell which tree and item
  // the running drag started from; both are set only while startDrag's exec runs, so a drag from
  // another application finds them null and is refused.
  static TDragTree* Dragging;
  static QTreeWidgetItem* DraggedItem;

 protected:
  // Only a node carrying data can be dragged; category nodes hold monostate and start nothing. The
  // mime data has a private type and no payload, because the item itself is passed through the
  // statics.
  void startDrag(Qt::DropActions) override {
    QTreeWidgetItem* item = currentItem();
    if (!item || std::holds_alternative<std::monostate>(fPage->Data(item))) return;
    Dragging = this;
    DraggedItem = item;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("application/x-zyn-node"), QByteArray());
    drag->setMimeData(mime);
    // exec runs a nested event loop until the drop ends, so the drop handlers below run while the
    // statics still hold the source; they are reset only after the page has handled the drop.
    drag->exec(Qt::MoveAction | Qt::CopyAction);
    Dragging = nullptr;
    DraggedItem = nullptr;
  }
  // Entering is accepted on any tree for a drag from a TDragTree; whether a given spot accepts it
  // is decided in dragMoveEvent.
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (Dragging)
      e->acceptProposedAction();
    else
      e->ignore();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    // The target is null over empty space. CanDrop still lets a template land there (it becomes a
    // top-level tool) but refuses program-tree moves and object bindings.
    QTreeWidgetItem* target = itemAt(e->position().toPoint());
    // Only the program tree accepts drops; the template and object sheets start drags but never
    // receive them.
    if (Dragging && this == fPage->PTV && fPage->PTVDragOver(Dragging, DraggedItem, target))
      e->acceptProposedAction();
    else
      e->ignore();
  }
  void dropEvent(QDropEvent* e) override {
    QTreeWidgetItem* target = itemAt(e->position().toPoint());
    if (Dragging && this == fPage->PTV && fPage->PTVDragOver(Dragging, DraggedItem, target)) {
      e->setDropAction(Qt::IgnoreAction);  // the page moves the nodes itself
      e->accept();
      // Drop runs CanDrop once more before it changes anything.
      fPage->PTVDragDrop(Dragging, DraggedItem, target);
    } else {
      e->ignore();
    }
  }

 private:
  TFrBasis* fPage;
};
TDragTree* TDragTree::Dragging = nullptr;
QTreeWidgetItem* TDragTree::DraggedItem = nullptr;

// The pictures of the program tree, drawn here: a coloured square with the node kind's letter.
QIcon ToolPicture(int index) {
  // Eleven pictures indexed as PictureIndex returns them: 0 level, 1 tool, 2 to 7 slot kinds and
  // other nodes, 8 variable, 9 slot of an unknown kind, 10 tool with a logic conflict.
  static const struct {
    QColor Color;
    char Letter;
  } kPictures[11] = {{QColor(0, 0, 160), 'E'},     {QColor(0, 128, 0), 'F'},   {QColor(0, 128, 128), 'I'},
                     {QColor(160, 80, 0), 'O'},    {QColor(128, 0, 128), 'M'}, {QColor(0, 96, 192), 'U'},
                     {QColor(96, 96, 0), 'P'},     {QColor(96, 96, 96), 'X'},  {QColor(64, 64, 160), 'W'},
                     {QColor(128, 128, 128), '?'}, {QColor(200, 0, 0), '!'}};
  // Each picture is painted on first use and then kept for the rest of the program.
  static QIcon icons[11];
  // An index outside the table is pulled to its nearest end: -3 gives picture 0 and 12 gives
  // picture 10.
  const int i = std::clamp(index, 0, 10);
  if (icons[i].isNull()) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPictures[i].Color);
    painter.drawRoundedRect(1, 1, 14, 14, 3, 3);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QChar::fromLatin1(kPictures[i].Letter)));
    painter.end();
    icons[i] = QIcon(pixmap);
    icons[i].addPixmap(pixmap, QIcon::Selected);  // a selected node shows its picture as it is
  }
  return icons[i];
}

// The main window's menus and bars locked while a long operation runs, unlocked on every way out.
class TLockedUserInterface {
 public:
  // Locks on construction and unlocks on destruction, so a return or an exception inside the scope
  // still unlocks; without a message handler nothing is locked.
  TLockedUserInterface() : fHandler(GetMessageHandler()) {
    if (fHandler) fHandler->LockUserInterface();
  }
  ~TLockedUserInterface() {
    if (fHandler) fHandler->UnlockUserInterface();
  }
  TLockedUserInterface(const TLockedUserInterface&) = delete;
  TLockedUserInterface& operator=(const TLockedUserInterface&) = delete;

 private:
  IMessageHandler* fHandler;
};

// The progress window "Verbindungen erzeugen" as the interpreter reports into it: the current
// item in place of the label's "Bearbeite: ", the tool's progress on the bar.
class TToolProgressReport : public IToolReport {
 public:
  // Holds a reference to the window, so the report must not outlive it; ShowLinks creates both in
  // the same block.
  explicit TToolProgressReport(TFrmCreateVerbindungen& window) : fWindow(window) {}
  void SetToolProgress(int position) override { fWindow.PB->setValue(position); }
  void SetCaption(const std::string& text) override { fWindow.Label3->setText(ToQString(text)); }
  // Runs the event loop during the preview, so the project can be closed or replaced meanwhile;
  // ShowLinks compares GProjekt with the project it started with after each tool.
  void ProcessMessages() override { QApplication::processEvents(); }

 private:
  TFrmCreateVerbindungen& fWindow;
};

// "Zustand abfragen": "Ein" or "Aus"; the list's current item when the dialog is closed.
std::string AskStateDialog(QWidget* parent) {
  TFrmGetLogic dialog(parent);
  // A return value of 1 means the dialog was accepted. A cancel or an accept with no current item
  // gives an empty string, which every caller treats as a cancel.
  if (RunLogicDialog(dialog) != 1 || !dialog.List->currentItem()) return {};
  return FromQString(dialog.List->currentItem()->text());
}

// The "#" and value of a command's parameter after the command of a bound output, asked for in
// the parameter form; empty for a command without parameter. Only a single value (kinds 1 to 4)
// goes into the binding: a parameter of kind 5 and above (priority levels, lock, offset, run and
// tip times) does not fit a 16-bit value, and the form would not even be shown for it. The
// generation takes such a parameter from the tool's own parameter variable, which a "#" value
// would replace, leaving the link without its priority and times.
std::string CommandParameterSuffix(const TEABaseFunction& command) {
  // The two bytes form a little-endian 16-bit value: bytes {52, 18} give 52 | 18 << 8 = 4660 and
  // the suffix "#4660".
  uint8_t bytes[2] = {0, 0};
  // A parameter of kind 5 and above returns before the form is asked for, and so does a cancelled
  // form.
  if (command.Dialog > 4 || !EditCommandParameter(command, bytes)) return {};
  return "#" + std::to_string(bytes[0] | (bytes[1] << 8));
}

}  // namespace

// The program tree as the interpreter's tree filling sees it.
class TTemplateTree : public IToolTreeSink {
 public:
  // fItems maps the indices handed to the interpreter onto tree items. With a root (RefreshTool)
  // index 0 is that tool item, so nodes added with parent 0 go below it; without one the first
  // level or node added takes index 0.
  TTemplateTree(TFrBasis& page, QTreeWidgetItem* root = nullptr) : fPage(page) {
    if (root) fItems.push_back(root);
  }
  // Does nothing because the page clears the tree itself, through ClearTrees or RefreshTool,
  // before a fill starts.
  void Clear() override {}
  // Levels always go to the top of the program tree. The page takes ownership of the level in
  // fLevels, and the item's data keeps only the raw pointer.
  int AddLevel(const std::string& text, std::unique_ptr<TZYNEbene> level) override {
    QTreeWidgetItem* item = fPage.AddItem(fPage.PTV, nullptr, text, level.get());
    fPage.fLevels.push_back(std::move(level));
    fItems.push_back(item);
    return static_cast<int>(fItems.size()) - 1;
  }
  int AddNode(int parent, const std::string& text, const TToolTreeData& data) override {
    TFrBasis::TNodeData d;
    // Copies whichever alternative the interpreter's data holds into the page's own variant.
    std::visit([&d](auto&& v) { d = v; }, data);
    QTreeWidgetItem* item =
        fPage.AddItem(fPage.PTV, parent == kRoot ? nullptr : fItems[static_cast<size_t>(parent)], text, d);
    fItems.push_back(item);
    return static_cast<int>(fItems.size()) - 1;
  }

 private:
  TFrBasis& fPage;
  std::vector<QTreeWidgetItem*> fItems;
};

class TFrBasis::TBusy {
 public:
  // Busy scopes nest through the counter: the first one disables the page and only the outermost
  // destructor re-enables it, restoring the state seen before any nesting began. While fBusy is
  // above zero, CanDrop and CanDelete refuse everything.
  explicit TBusy(TFrBasis& page) : fPage(page), fWasEnabled(page.isEnabled()) {
    if (fPage.fBusy++ == 0) fPage.setEnabled(false);
  }
  ~TBusy() {
    if (--fPage.fBusy == 0) fPage.setEnabled(fWasEnabled);
  }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

 private:
  TFrBasis& fPage;
  bool fWasEnabled;
};

// The tab bar on top lists the control modules; each tab's data holds the module's address, or 0
// for the cross-module tab.
TFrBasis::TFrBasis(QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(kBasisFrameName));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  TC = new QTabBar(this);
  TC->setObjectName(QStringLiteral("TC"));
  TC->setStyleSheet(QStringLiteral("QTabBar::tab:selected { font-weight: bold; color: blue; }"));
  layout->addWidget(TC);
  // TCChange ignores the changes made while fClearing is set, so that removing and adding tabs
  // does not rebuild the trees once per tab.
  connect(TC, &QTabBar::currentChanged, this, &TFrBasis::TCChange);

  // The template sheets on the left, the splitter beside them, the function tree filling the rest.
  auto* body = new QWidget(this);
  // The align layout places the left scroller and the splitter at the left in that order and gives
  // the right scroller the remaining space.
  auto* bodyAlign = new TAlignLayout(body);
  // A left part narrower than its contents scrolls sideways rather than cutting the side-bar box.
  auto* leftScroller = NewPlainScrollArea(body);
  leftScroller->setObjectName(QStringLiteral("LeftScroller"));
  bodyAlign->AddWidget(leftScroller, alLeft);
  auto* left = new QWidget(leftScroller);
  leftScroller->setWidget(left);
  Splitter1 = new TzsSplitter(body);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->SetMinSize(0);
  Splitter1->SetAutoSnap(false);
  Splitter1->SetResizeStyle(rsUpdate);
  bodyAlign->AddWidget(Splitter1, alLeft);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  HPanel = new QLabel(left);
  HPanel->setObjectName(QStringLiteral("HPanel"));
  QFont bold = HPanel->font();
  bold.setBold(true);
  HPanel->setFont(bold);
  leftLayout->addWidget(HPanel);
  FPage = new QTabWidget(left);
  FPage->setObjectName(QStringLiteral("FPage"));
  FPage->setDocumentMode(true);
  leftLayout->addWidget(FPage, 1);
  // The trees are created in kSheets order, so VTV is tab 0 and UVTV tab 1, which UpdateSheets
  // treats specially.
  VTV = MakeTree("VTV", kSheets[0]);
  UVTV = MakeTree("UVTV", kSheets[1]);
  ETV = MakeTree("ETV", kSheets[2]);
  ATV = MakeTree("ATV", kSheets[3]);
  RTV = MakeTree("RTV", kSheets[4]);
  UTV = MakeTree("UTV", kSheets[5]);
  MTV = MakeTree("MTV", kSheets[6]);
  GTV = MakeTree("GTV", kSheets[7]);
  FTV = MakeTree("FTV", kSheets[8]);
  connect(FPage, &QTabWidget::currentChanged, this, [this](int index) {
    // The index is -1 when there is no current tab, and HPanel is then left unchanged.
    if (index >= 0 && index < 9) HPanel->setText(PageText(kSheets[index]));
  });
  Multiline1 = new QAction(PageText("Mehrzeilig"), FPage);
  Buttons1 = new QAction(PageText("Buttons"), FPage);
  // Both actions appear in the tab bar's context menu because of the ActionsContextMenu policy set
  // below.
  for (QAction* a : {Multiline1, Buttons1}) {
    a->setCheckable(true);
    FPage->tabBar()->addAction(a);
  }
  FPage->tabBar()->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(Multiline1, &QAction::triggered, this, [this](bool on) {
    SetSheetStyle(on, Buttons1->isChecked());
    // Each choice is stored at once; option 1 is stored again in the destructor and option 2 again
    // in FrameDeactivate.
    SetFrameOption(kBasisFrameName, 1, on);
  });
  connect(Buttons1, &QAction::triggered, this, [this](bool on) {
    SetSheetStyle(Multiline1->isChecked(), on);
    SetFrameOption(kBasisFrameName, 2, on);
  });
  // The stored choices set the check marks and the style before the page is first shown.
  SetSheetStyle(GetFrameOption(kBasisFrameName, 1), GetFrameOption(kBasisFrameName, 2));
  FStyle = new QCheckBox(PageText("Outlookbar automatisch ausblenden"), left);
  FStyle->setObjectName(QStringLiteral("FStyle"));
  leftLayout->addWidget(FStyle);
  // Wide enough at first for the box's whole caption.
  leftScroller->resize(std::max(260, left->minimumSizeHint().width()), leftScroller->height());
  // The box's state is stored as option 0 in FrameDeactivate and read back in FrameActivate.
  connect(FStyle, &QCheckBox::clicked, this, [](bool on) { ApplySideBarStyle(kBasisFrameName, on); });

  // At a small window the right part scrolls sideways rather than cutting its buttons' captions.
  auto* rightScroller = NewPlainScrollArea(body);
  rightScroller->setObjectName(QStringLiteral("RightScroller"));
  bodyAlign->AddWidget(rightScroller, alClient);
  auto* right = new QWidget(rightScroller);
  rightScroller->setWidget(right);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* buttons = new QHBoxLayout;
  SpeedButton2 = new QToolButton(right);
  SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
  SpeedButton2->setText(PageText("Neue Root- Ebene"));
  SpeedButton2->setToolTip(PageText("Neue Root- Ebene"));
  connect(SpeedButton2, &QToolButton::clicked, this, &TFrBasis::SpeedButton2Click);
  BtnCheck = new QToolButton(right);
  BtnCheck->setObjectName(QStringLiteral("BtnCheck"));
  BtnCheck->setText(PageText("Plausibilitätstest der Logiken"));
  BtnCheck->setToolTip(PageText("Plausibilitätstest der Logiken"));
  // Stays disabled until UpdateCheckButton finds the cross-module view with at least one node in
  // the program tree.
  BtnCheck->setEnabled(false);
  connect(BtnCheck, &QToolButton::clicked, this, &TFrBasis::BtnCheckClick);
  ImgTrash = new QLabel(PageText("Objekte löschen"), right);
  ImgTrash->setObjectName(QStringLiteral("ImgTrash"));
  ImgTrash->setToolTip(PageText("Objekte löschen"));
  ImgTrash->setFrameShape(QFrame::StyledPanel);
  ImgTrash->setAcceptDrops(true);
  // The label has no drop handling of its own, so the page's eventFilter answers its drag events
  // and deletes what is dropped on it.
  ImgTrash->installEventFilter(this);
  buttons->addWidget(SpeedButton2);
  buttons->addWidget(BtnCheck);
  buttons->addStretch(1);
  buttons->addWidget(ImgTrash);
  rightLayout->addLayout(buttons);
  // The only tree that accepts drops; the page is passed in so the tree can ask CanDrop and call
  // Drop.
  PTV = new TDragTree(this, right);
  PTV->setObjectName(QStringLiteral("PTV"));
  // The filter turns a release of the Delete key into the same deletion as a drop on the trash
  // label.
  PTV->installEventFilter(this);
  rightLayout->addWidget(PTV, 1);
  HintPanel = new TFourthHintPanel(right);
  HintPanel->setObjectName(QStringLiteral("HintPanel"));
  HintPanel->setMinimumHeight(44);
  ClearHint();
  rightLayout->addWidget(HintPanel);
  layout->addWidget(body, 1);

  // Selecting or clicking a node shows its hint (a click on the selected node too).
  connect(PTV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { ShowHint(item); });
  connect(PTV, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ShowHint(item); });
  connect(PTV, &QTreeWidget::itemDoubleClicked, this, &TFrBasis::PTVDblClick);
  // The template sheets show a template's help text when it is selected or clicked.
  for (QTreeWidget* templates : {VTV, UVTV}) {
    connect(templates, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { ShowHint(item); });
    connect(templates, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ShowHint(item); });
  }
  PTV->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PTV, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A right click on a node makes it current first, so the actions apply to the node clicked;
    // over empty space the current node stays.
    if (QTreeWidgetItem* under = PTV->itemAt(at)) PTV->setCurrentItem(under);
    QTreeWidgetItem* item = PTV->currentItem();
    const TNodeData d = item ? Data(item) : TNodeData{};
    // Renaming and the link list apply only to a tool or a level.
    const bool toolOrLevel = std::holds_alternative<TZYNFunction*>(d) || std::holds_alternative<TZYNEbene*>(d);
    QMenu menu(this);
    menu.addAction(PageText("Umbenennen"), this, &TFrBasis::Umbenennen1Click)->setEnabled(toolOrLevel);
    menu.addAction(PageText("Verbindungen"), this, &TFrBasis::Verbindungen1Click)->setEnabled(toolOrLevel);
    const bool any = PTV->topLevelItemCount() > 0 && item;
    // The lambda captures the node; menu.exec blocks until the choice is made, so the node is
    // still in the tree when the action runs.
    menu.addAction(PageText("Aufklappen"), this, [item] { ExpandWithDescendants(item); })->setEnabled(any);
    menu.addAction(PageText("Alles aufklappen"), PTV, &QTreeWidget::expandAll)->setEnabled(any);
    menu.addAction(PageText("Alle zuklappen"), PTV, &QTreeWidget::collapseAll)->setEnabled(any);
    menu.exec(PTV->viewport()->mapToGlobal(at));
  });

  // Default askers are set here as dialogs. NewLevel, Rename, ChooseSuffix and DoubleClick call
  // them through these members and treat a missing asker as a cancel.
  OnAskLevelName = [](std::string& text) {
    return InputText(T("Ebenenbezeichnung eingeben"), T("Name der Ebene"), text);
  };
  // Edit1 shows the old name and Edit2 starts with it selected for editing; a cancel returns false
  // and leaves text untouched.
  OnAskRename = [this](const std::string& old, std::string& text) {
    TFrmRename dialog(this);
    dialog.Edit1->setText(ToQString(old));
    dialog.Edit2->setText(ToQString(old));
    dialog.Edit2->selectAll();
    if (RunLogicDialog(dialog) != 1) return false;
    text = FromQString(dialog.Edit2->text());
    return true;
  };
  OnAskState = [this] { return AskStateDialog(this); };

  // The template sheets are filled now and again on every change the tool library reports; the
  // listener is removed in the destructor.
  FillTemplateTrees();
  fLibraryListener = AddToolLibraryListener([this] { FillTemplateTrees(); });
}

TFrBasis::~TFrBasis() {
  // Removes the listener before the page goes, so the lambda that captures this is never called on
  // a destroyed page.
  RemoveToolLibraryListener(fLibraryListener);
  SetFrameOption(kBasisFrameName, 1, Multiline1->isChecked());
}

void TFrBasis::FillTemplateTrees() {
  // The refill deletes every template node, so a hint showing a template's help would outlive its
  // node; it is cleared only when a template sheet is the current one.
  const bool hintOfTemplate = VTV->currentItem() || UVTV->currentItem();
  FillTemplates(VTV, GSystemTools.get());
  FillTemplates(UVTV, GUserTools.get());
  if (hintOfTemplate && (FPage->currentWidget() == VTV || FPage->currentWidget() == UVTV)) ClearHint();
  UpdateSheets();
}

// Returns the tool only when the node lies in a template sheet and the tool is still in that
// sheet's library; a category node, a node of another tree or a tool the library no longer lists
// gives null.
TZYNFunction* TFrBasis::TemplateOf(QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  const TZYNFunktionsListe* library =
      item->treeWidget() == VTV ? GSystemTools.get() : item->treeWidget() == UVTV ? GUserTools.get() : nullptr;
  const TNodeData d = Data(item);
  const auto* tool = std::get_if<TZYNFunction*>(&d);
  return library && tool && library->IndexOf(*tool) >= 0 ? *tool : nullptr;
}

// Expands the node and every node below it, depth first.
void TFrBasis::ExpandWithDescendants(QTreeWidgetItem* item) {
  if (!item) return;
  item->setExpanded(true);
  for (int i = 0; i < item->childCount(); ++i) ExpandWithDescendants(item->child(i));
}

// The text is expected in the model's ANSI encoding and is converted for display here.
void TFrBasis::SetHint(const std::string& ansiText, TFourthHintPanelImage picture) {
  HintPanel->Options().SetPanelImage(picture);
  HintPanel->SetCaption(ToQString(ansiText));
}

// Each tree is parented to FPage and added as its next tab; its own context menu offers expand and
// collapse, enabled only while a node is current.
QTreeWidget* TFrBasis::MakeTree(const char* name, const char* caption) {
  auto* tree = new TDragTree(this, FPage);
  tree->setObjectName(QString::fromLatin1(name));
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tree, &QTreeWidget::customContextMenuRequested, this, [this, tree](const QPoint& at) {
    QMenu menu(this);
    const bool selected = tree->currentItem() != nullptr;
    menu.addAction(PageText("Alle aufklappen"), tree, &QTreeWidget::expandAll)->setEnabled(selected);
    menu.addAction(PageText("Alle zuklappen"), tree, &QTreeWidget::collapseAll)->setEnabled(selected);
    menu.exec(tree->viewport()->mapToGlobal(at));
  });
  FPage->addTab(tree, PageText(caption));
  return tree;
}

// Every node the page creates passes through here, so fData holds an entry for each of them. In
// the program tree, tools and levels are bold, levels blue, and pictures appear when the option is
// on. In the other trees, category nodes, control-module nodes and the flag-list node are bold,
// and modules and control modules are blue.
QTreeWidgetItem* TFrBasis::AddItem(QTreeWidget* tree, QTreeWidgetItem* parent, const std::string& ansiText,
                                   const TNodeData& data) {
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  item->setText(0, ToQString(ansiText));
  fData[item] = data;
  const bool none = std::holds_alternative<std::monostate>(data);
  QFont font = item->font(0);
  if (tree == PTV) {
    if (GetBoolOption(boGfxPrgTree)) item->setIcon(0, ToolPicture(PictureIndex(data)));
    font.setBold(std::holds_alternative<TZYNFunction*>(data) || std::holds_alternative<TZYNEbene*>(data));
    if (std::holds_alternative<TZYNEbene*>(data)) item->setForeground(0, Qt::blue);
  } else {
    const bool stm = std::holds_alternative<TSteuermodul*>(data);
    font.setBold(none || stm || std::holds_alternative<TMerkerListe*>(data));
    if (stm ||
        ObjectAs<TModul>(std::holds_alternative<TToolObject>(data) ? std::get<TToolObject>(data) : TToolObject{}))
      item->setForeground(0, Qt::blue);
  }
  item->setFont(0, font);
  return item;
}

// Maps the data to a picture index: a level gives 0, a tool 1, or 10 when logic testing is on and
// the tool has a conflict, and a variable 8. A slot gives 2 for node types 1 and 8, 3 to 7 for
// types 2 to 5 and 7, and 9 for any other type such as 6. Every other node gives 7.
int TFrBasis::PictureIndex(const TNodeData& data) {
  if (std::holds_alternative<TZYNEbene*>(data)) return 0;
  if (const auto* tool = std::get_if<TZYNFunction*>(&data))
    return GetBoolOption(boLogicTest) && (*tool)->HasLgConflict ? 10 : 1;
  if (std::holds_alternative<TVariable*>(data)) return 8;
  if (const auto* slot = std::get_if<TFuncNode*>(&data)) {
    switch ((*slot)->NodeType) {
      case 1:
      case 8:
        return 2;
      case 2:
        return 3;
      case 3:
        return 4;
      case 4:
        return 5;
      case 5:
        return 6;
      case 7:
        return 7;
      default:
        return 9;
    }
  }
  return 7;
}

// Reapplies the picture of every program-tree node. FrameActivate calls it after the option may
// have changed, and it also runs after logic checks have set a tool's conflict flag.
void TFrBasis::UpdatePictures() {
  const bool show = GetBoolOption(boGfxPrgTree);
  for (const auto& [item, data] : fData)
    if (item->treeWidget() == PTV) item->setIcon(0, show ? ToolPicture(PictureIndex(data)) : QIcon());
}

// Returns a copy, and monostate for a node the page never registered or has already forgotten.
TFrBasis::TNodeData TFrBasis::Data(QTreeWidgetItem* item) const {
  const auto found = fData.find(item);
  return found == fData.end() ? TNodeData{} : found->second;
}

// The entries are erased before clear() deletes the items, because treeWidget() can be asked only
// of a live item; in the other order the loop would read deleted items.
void TFrBasis::ForgetItems(QTreeWidget* tree) {
  for (auto it = fData.begin(); it != fData.end();) {
    if (it->first->treeWidget() == tree)
      it = fData.erase(it);
    else
      ++it;
  }
  tree->clear();
}

// Tools are grouped by their function group under category nodes created on first use: tools A, B
// and C in groups G1, G2 and G1 give G1 with A and C, then G2 with B. Only a monostate node counts
// as a category.
void TFrBasis::FillTemplates(QTreeWidget* tree, const TZYNFunktionsListe* library) {
  ForgetItems(tree);
  for (int i = 0; library && i < library->Count(); ++i) {
    TZYNFunction* tool = library->GetFunction(i);
    const QString group = ToQString(tool->Info.FunctionGroup);
    QTreeWidgetItem* category = nullptr;
    for (int c = 0; c < tree->topLevelItemCount() && !category; ++c)
      if (tree->topLevelItem(c)->text(0) == group &&
          std::holds_alternative<std::monostate>(Data(tree->topLevelItem(c))))
        category = tree->topLevelItem(c);
    if (!category) category = AddItem(tree, nullptr, tool->Info.FunctionGroup, {});
    AddItem(tree, category, tool->GetFunctionName(), tool);
  }
}

// Sets both check marks so that the menu and the stored options agree with the style applied.
void TFrBasis::SetSheetStyle(bool multiLine, bool buttons) {
  Multiline1->setChecked(multiLine);
  Buttons1->setChecked(buttons);
  // "Mehrzeilig": the tabs that do not fit go into further rows; else they stay in one row and
  // those that do not fit are reached by the scroll arrows, never cut.
  FPage->setUsesScrollButtons(true);
  FPage->setElideMode(Qt::ElideNone);
  // SetTabRows works on the layout that holds FPage, which is the left part's layout.
  SetTabRows(FPage, qobject_cast<QBoxLayout*>(FPage->parentWidget()->layout()), multiLine);
  FPage->setStyleSheet(buttons ? QStringLiteral("QTabBar::tab { border: 1px outset gray; border-radius: 3px; "
                                                "padding: 3px 6px; margin: 1px; }"
                                                "QTabBar::tab:selected { border-style: inset; }")
                               : QString());
}

// Runs when the page becomes active. It rebuilds the tabs from the project: one per control module
// that has both inputs and outputs, plus "Übergreifend" when there is more than one module and any
// of them has inputs. With one module that lacks outputs there are no tabs; ShowTab then shows the
// cross-module view, but CanDrop refuses templates.
void TFrBasis::FrameActivate() {
  // The stored choice, followed by the side bar as after a click.
  if (const bool stored = GetFrameOption(kBasisFrameName, 0); FStyle->isChecked() != stored) {
    FStyle->setChecked(stored);
    ApplySideBarStyle(kBasisFrameName, stored);
  }
  SetSheetStyle(Multiline1->isChecked(), GetFrameOption(kBasisFrameName, 2));
  UpdatePictures();
  if (!GProjekt) return;
  // fClearing is set while the tabs are replaced so that TCChange does not rebuild the trees for
  // each tab; ShowTab(0) below does that once.
  fClearing = true;
  while (TC->count() > 0) TC->removeTab(0);
  std::vector<TSteuermodul*> tabs;
  bool anyInputs = false;
  for (int s = 0; s < GProjekt->Steuermodule.Count(); ++s) {
    TSteuermodul* stm = GProjekt->Steuermodule.GetSteuermodul(s);
    if (stm->EingangsCount() > 0) anyInputs = true;
    if (stm->EingangsCount() > 0 && stm->AusgangsCount() > 0) {
      const int tab = TC->addTab(ToQString(stm->DisplayName()));
      // The module's address is kept as an integer and is valid only while the project keeps the
      // module; FrameDeactivate removes every tab.
      TC->setTabData(tab, QVariant::fromValue(reinterpret_cast<quintptr>(stm)));
    }
  }
  if (GProjekt->Steuermodule.Count() > 1 && anyInputs) {
    const int tab = TC->addTab(ToQString(T("Übergreifend")));
    TC->setTabData(tab, QVariant::fromValue(quintptr{0}));
  }
  TC->setCurrentIndex(0);
  fClearing = false;
  ShowTab(0);
}

void TFrBasis::FrameDeactivate() {
  ClearTrees();
  // The tabs name the project's control modules: none is kept once the page is left.
  fClearing = true;
  while (TC->count() > 0) TC->removeTab(0);
  fClearing = false;
  // The side bar choice and the tab button style are stored when the page is left.
  SetFrameOption(kBasisFrameName, 0, FStyle->isChecked());
  SetFrameOption(kBasisFrameName, 2, Buttons1->isChecked());
}

// Null when there is no tab and for the cross-module tab, whose data is 0.
TSteuermodul* TFrBasis::CurrentStm() const {
  if (TC->currentIndex() < 0) return nullptr;
  return reinterpret_cast<TSteuermodul*>(TC->tabData(TC->currentIndex()).value<quintptr>());
}

// The current module's tools, else the project-wide tools; null only without a project.
TZYNFunktionsListe* TFrBasis::CurrentTools() const {
  if (!GProjekt) return nullptr;
  if (TSteuermodul* stm = CurrentStm()) return &stm->Tools;
  return &GProjekt->Tools;
}

// Clears every tree but the two template sheets. fClearing keeps the currentItemChanged handlers
// from showing hints while nodes vanish, and the owned levels and references are freed only after
// no node refers to them.
void TFrBasis::ClearTrees() {
  fClearing = true;
  for (QTreeWidget* tree : {ETV, ATV, RTV, UTV, MTV, GTV, FTV, PTV}) ForgetItems(tree);
  fLevels.clear();
  fReferences.clear();
  fClearing = false;
}

// The wait cursor and the UI lock are held until the refill ends.
void TFrBasis::ShowTab(int index) {
  if (!GProjekt) return;
  TWaitCursor wait;
  TLockedUserInterface locked;
  // When called with an index other than the current one (as FrameActivate does), the tab is
  // switched with fClearing set so that TCChange does not start a second rebuild.
  if (index != TC->currentIndex() && index < TC->count()) {
    fClearing = true;
    TC->setCurrentIndex(index);
    fClearing = false;
  }
  ClearTrees();
  TSteuermodul* stm = CurrentStm();
  // The cross-module view enables the logic check button and refuses presence simulation
  // templates.
  fCrossModule = stm == nullptr;
  if (stm) {
    FillObjects(*stm, false);
    FillProgramTree(stm->Tools);
    FillFunctionTree(stm->Tools, nullptr);
  } else {
    // Every module's objects go under a node of their own, so that the same sheet can show several
    // modules side by side.
    for (int s = 0; s < GProjekt->Steuermodule.Count(); ++s)
      FillObjects(*GProjekt->Steuermodule.GetSteuermodul(s), true);
    // The node stands for the project-wide tool list: it is no category, so a tool group of the
    // same name gets a node of its own, and deleting that group's last tool leaves this node.
    QTreeWidgetItem* across = AddItem(FTV, nullptr, T("Übergreifend"), &GProjekt->Tools);
    // The project-wide tools are listed first and are the only ones in the program tree; each
    // module's usable tools follow under the module's node in the function sheet.
    FillFunctionTree(GProjekt->Tools, across);
    FillProgramTree(GProjekt->Tools);
    for (int s = 0; s < GProjekt->Steuermodule.Count(); ++s) {
      TSteuermodul* m = GProjekt->Steuermodule.GetSteuermodul(s);
      FillFunctionTree(m->Tools, AddItem(FTV, nullptr, m->DisplayName(), m));
    }
  }
  // Each rebuild starts on the first sheet.
  FPage->setCurrentIndex(0);
  HPanel->setText(PageText(kSheets[0]));
  UpdateSheets();
  UpdateCheckButton();
  ClearHint();
}

void TFrBasis::FillObjects(TSteuermodul& stm, bool withStmNode) {
  // Below the control module's node (project-wide view) or at the root.
  std::unordered_map<QTreeWidget*, QTreeWidgetItem*> stmNodes;
  // Creates the control module's node in a tree only on first use, so a tree with no entry for
  // this module gets no empty module node.
  const auto root = [&](QTreeWidget* tree) -> QTreeWidgetItem* {
    if (!withStmNode) return nullptr;
    auto& node = stmNodes[tree];
    if (!node) node = AddItem(tree, nullptr, stm.DisplayName(), &stm);
    return node;
  };
  // Finds a child with the same text under the root, whatever its data, or adds one with the given
  // data; all classes, clock kinds, flags or groups of a module share a single node.
  const auto group = [&](QTreeWidget* tree, const std::string& text, const TNodeData& data = {}) {
    QTreeWidgetItem* parent = root(tree);
    const QString q = ToQString(text);
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
      QTreeWidgetItem* c = parent ? parent->child(i) : tree->topLevelItem(i);
      if (c->text(0) == q) return c;
    }
    return AddItem(tree, parent, text, data);
  };
  for (int m = 0; m < stm.Module.Count(); ++m) {
    TModul* modul = stm.Module.GetModul(m);
    modul->SetSteuermodul(&stm);
    // A PIR input module is listed without its channels, and in the input sheet it is listed even
    // when none of its channels is used.
    const bool pir = UpperCase(modul->ModulKlasse) == "INPUT PIR";
    const TModulClass* cls = GBasisDaten ? GBasisDaten->Katalog.FindClass(modul->ModulKlasse) : nullptr;
    const std::string className = cls ? cls->DisplayName : modul->ModulKlasse;
    const auto listChannels = [&](QTreeWidget* tree, auto& channels, bool outputs, bool listModule) {
      bool used = false;
      // Without a used channel the module is left out, unless listModule asks for it.
      for (int c = 0; c < channels.Count(); ++c) used = used || channels.GetItem(c)->Used();
      if (!used && !listModule) return;
      // The address is zero-padded to two digits: module code E, address 7 and name X give
      // "E.07-X"; address 12 gives "E.12-X".
      const std::string text = modul->ModulKennung + "." + (modul->Adresse() < 10 ? "0" : "") +
                               std::to_string(modul->Adresse()) + "-" + modul->DisplayName();
      QTreeWidgetItem* moduleNode = AddItem(tree, group(tree, className), text, TToolObject(modul));
      if (pir) return;
      for (int c = 0; c < channels.Count(); ++c) {
        auto* k = channels.GetItem(c);
        // The channels get their module and control module set here as they are listed; GiveBack
        // later reads an output's module from this.
        k->Steuermodul = &stm;
        k->Modul = modul;
        // Unnamed channels are skipped, and so are reserved outputs; Drop removes an output bound
        // to a reserving slot from this sheet and GiveBack brings it back.
        if (k->DisplayName().empty() || (outputs && k->Reserviert())) continue;
        AddItem(tree, moduleNode,
                FormatChannelName(modul->ModulKennung, modul->Adresse(), k->Adresse(), k->DisplayName(), 2),
                TToolObject(k));
      }
    };
    listChannels(ETV, modul->Eingaenge(), false, pir);
    listChannels(ATV, modul->Ausgaenge(), true, false);
    listChannels(RTV, modul->Rueckmeldungen(), false, false);
  }
  for (int u = 0; u < stm.Uhren.Count(); ++u) {
    TUhr* uhr = stm.Uhren.GetUhr(u);
    uhr->Steuermodul = &stm;
    // The kind's name comes translated already (model text): translating it again would read it
    // as UTF-8 and lose every letter beyond ASCII.
    AddItem(UTV, group(UTV, GetUhrenTypName(static_cast<int>(uhr->UhrenTyp))),
            FormatChannelName(T("UHR"), 0, uhr->Adresse(), uhr->DisplayName(), 3), TToolObject(uhr));
  }
  // The flag node is created only when at least one flag is not reserved; its data is the flag
  // list, which GiveBack looks the node up by.
  QTreeWidgetItem* flags = nullptr;
  for (int f = 0; f < stm.Merker.Count(); ++f) {
    TMerker* merker = stm.Merker.GetMerker(f);
    merker->Steuermodul = &stm;
    if (merker->Reserviert()) continue;
    if (!flags) flags = group(MTV, T("Merker"), &stm.Merker);
    AddItem(MTV, flags, FormatChannelName(T("MRK"), 0, merker->Adresse(), merker->DisplayName(), 3),
            TToolObject(merker));
  }
  for (int g = 0; g < stm.Gruppen.Count(); ++g) {
    TGruppe* gruppe = stm.Gruppen.GetGruppe(g);
    AddItem(GTV, group(GTV, T("Gruppen")), FormatChannelName(T("GRP"), 0, gruppe->Adresse(), gruppe->DisplayName(), 3),
            TToolObject(gruppe));
  }
}

// Shows released outputs and flags again under their module node or flag-list node, then sorts
// those parents' children by text. An object already shown is skipped, other kinds are ignored,
// and a missing parent node makes the whole set of object sheets refill instead.
void TFrBasis::GiveBack(const std::vector<TToolObject>& released) {
  const auto nodeWith = [&](QTreeWidget* tree, const TNodeData& data) -> QTreeWidgetItem* {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if (Data(*it) == data) return *it;
    return nullptr;
  };
  std::vector<QTreeWidgetItem*> parents;
  bool refill = false;
  for (const TToolObject& object : released) {
    QTreeWidget* tree = nullptr;
    QTreeWidgetItem* parent = nullptr;
    std::string text;
    if (TAusgang* a = ObjectAs<TAusgang>(object)) {
      // Unnamed outputs and outputs without a module are skipped, as FillObjects skips unnamed
      // ones.
      if (a->DisplayName().empty() || !a->Modul) continue;
      tree = ATV;
      parent = nodeWith(ATV, TToolObject(a->Modul));
      text = FormatChannelName(a->Modul->ModulKennung, a->Modul->Adresse(), a->Adresse(), a->DisplayName(), 2);
    } else if (TMerker* m = ObjectAs<TMerker>(object)) {
      if (!m->Steuermodul) continue;
      tree = MTV;
      parent = nodeWith(MTV, &m->Steuermodul->Merker);
      text = FormatChannelName(T("MRK"), 0, m->Adresse(), m->DisplayName(), 3);
    } else {
      continue;
    }
    if (nodeWith(tree, object)) continue;  // shown already
    if (!parent) {
      refill = true;  // its node is not in the tree yet
      continue;
    }
    AddItem(tree, parent, text, object);
    if (std::find(parents.begin(), parents.end(), parent) == parents.end()) parents.push_back(parent);
  }
  for (QTreeWidgetItem* parent : parents) parent->sortChildren(0, Qt::AscendingOrder);
  if (refill) RefillObjectTrees();
}

// Only tools usable as a sub-function get a reference node in the function sheet.
void TFrBasis::FillFunctionTree(const TZYNFunktionsListe& list, QTreeWidgetItem* under) {
  for (int i = 0; i < list.Count(); ++i)
    if (list.GetFunction(i)->GetUsableAsSubFunction())
      AddFunctionReference(*list.GetFunction(i), under, list.GetFunction(i)->InternalName);
}

// The reference, owned by fReferences, points at the tool. Its internal name is the one given (the
// tool's own name when filling, a new unique name when a template is dropped), and its function
// key is the tool's internal name.
void TFrBasis::AddFunctionReference(TZYNFunction& tool, QTreeWidgetItem* under, const std::string& internalName) {
  auto ref = std::make_unique<TZYNSubFunction>();
  ref->SetFunction(&tool);
  ref->Name.SetText(tool.GetFunctionName());
  ref->InternalName = internalName;
  ref->FunctionKey = tool.InternalName;
  const QString group = ToQString(tool.Info.FunctionGroup);
  // Below the given node among its children; without one, the first such node of the whole tree.
  QTreeWidgetItem* category = nullptr;
  const auto isCategory = [&](QTreeWidgetItem* node) {
    return node->text(0) == group && std::holds_alternative<std::monostate>(Data(node));
  };
  if (under) {
    for (int c = 0; c < under->childCount() && !category; ++c)
      if (isCategory(under->child(c))) category = under->child(c);
  } else {
    for (QTreeWidgetItemIterator it(FTV); *it && !category; ++it)
      if (isCategory(*it)) category = *it;
  }
  // With no such category one is created under the given node, or at the top when there is none.
  if (!category) category = AddItem(FTV, under, tool.Info.FunctionGroup, {});
  AddItem(FTV, category, tool.GetFunctionName(), TToolObject(ref.get()));
  fReferences.push_back(std::move(ref));
}

void TFrBasis::FillProgramTree(const TZYNFunktionsListe& list) {
  // The interpreter fills levels, tools and their nodes through the sink, which registers every
  // node in fData.
  TTemplateTree sink(*this);
  FillTree(list, sink, GProjekt.get(), GUniqueNames.get());
  // Every tool node added is tested, so that a conflict shows as soon as the tree is shown.
  if (!GetBoolOption(boLogicTest) || !GProjekt || !GBasisDaten) return;
  for (int i = 0; i < list.Count(); ++i) {
    // An exception from one tool's check is ignored so the others are still checked; that tool's
    // picture shows whatever its conflict flag holds.
    try {
      CheckToolLogic(*list.GetFunction(i), *GProjekt, *GBasisDaten);
    } catch (const std::exception&) {
    }
  }
  // The pictures are applied once after all checks, so conflicts found show at once; with testing
  // off the pictures from AddItem stay.
  UpdatePictures();
}

// A sheet is shown when its tree has nodes. The system template sheet is always shown, and the
// user template sheet only when the user library has a tool.
void TFrBasis::UpdateSheets() {
  for (int i = 0; i < FPage->count(); ++i) {
    auto* tree = static_cast<QTreeWidget*>(FPage->widget(i));
    bool visible = tree->topLevelItemCount() > 0;
    if (i == 0) visible = true;
    if (i == 1) visible = GUserTools && GUserTools->Count() > 0;
    FPage->setTabVisible(i, visible);
  }
}

// Enabled only in the cross-module view with at least one node in the program tree.
void TFrBasis::UpdateCheckButton() { BtnCheck->setEnabled(fCrossModule && PTV->topLevelItemCount() > 0); }

void TFrBasis::Modified() {
  if (GProjekt) GProjekt->Modified = true;
}

// Walks from the node itself up through its ancestors to the first tool node, or null; SlotItem
// does the same for slot nodes.
QTreeWidgetItem* TFrBasis::ToolItem(QTreeWidgetItem* item) const {
  for (; item; item = item->parent())
    if (std::holds_alternative<TZYNFunction*>(Data(item))) return item;
  return nullptr;
}

QTreeWidgetItem* TFrBasis::SlotItem(QTreeWidgetItem* item) const {
  for (; item; item = item->parent())
    if (std::holds_alternative<TFuncNode*>(Data(item))) return item;
  return nullptr;
}

// Counts the earlier siblings with equal data. With a slot's children [A, B, A, A], the third
// child gives 1 and the fourth gives 2. This picks which of an object's several bindings to one
// slot a node stands for.
int TFrBasis::Occurrence(QTreeWidgetItem* item) const {
  QTreeWidgetItem* parent = item ? item->parent() : nullptr;
  if (!parent) return 0;
  const TNodeData d = Data(item);
  int before = 0;
  for (int i = 0; i < parent->indexOfChild(item); ++i)
    if (Data(parent->child(i)) == d) ++before;
  return before;
}

// Replaces the tool's whole subtree with a fresh one built from the model. Expanded states are
// restored by position, not by slot identity.
void TFrBasis::RefreshTool(QTreeWidgetItem* toolItem) {
  if (!toolItem) return;
  // Keep which slots were open.
  std::vector<bool> open;
  for (int i = 0; i < toolItem->childCount(); ++i) open.push_back(toolItem->child(i)->isExpanded());
  // Each removed node and all its descendants leave fData before the node is deleted.
  const std::function<void(QTreeWidgetItem*)> forget = [&](QTreeWidgetItem* n) {
    for (int i = 0; i < n->childCount(); ++i) forget(n->child(i));
    fData.erase(n);
  };
  while (toolItem->childCount() > 0) {
    QTreeWidgetItem* child = toolItem->child(0);
    forget(child);
    delete child;
  }
  TTemplateTree sink(*this, toolItem);
  // The sink is rooted at the tool node, so the interpreter's nodes go below it.
  FillTreeNode(*std::get<TZYNFunction*>(Data(toolItem)), sink, 0, GProjekt.get());
  for (int i = 0; i < toolItem->childCount() && i < static_cast<int>(open.size()); ++i)
    toolItem->child(i)->setExpanded(open[static_cast<size_t>(i)]);
}

// The tool nodes are collected first because RefreshTool erases and inserts fData entries, which
// would break a loop over fData.
void TFrBasis::RefreshAllTools() {
  std::vector<QTreeWidgetItem*> tools;
  for (const auto& [item, data] : fData)
    if (item->treeWidget() == PTV && std::holds_alternative<TZYNFunction*>(data)) tools.push_back(item);
  for (QTreeWidgetItem* t : tools) RefreshTool(t);
}

// Refills only the object sheets, keeping the program and function trees with their expanded
// nodes.
void TFrBasis::RefillObjectTrees() {
  for (QTreeWidget* tree : {ETV, ATV, RTV, UTV, MTV, GTV}) ForgetItems(tree);
  if (TSteuermodul* stm = CurrentStm())
    FillObjects(*stm, false);
  else if (GProjekt)
    for (int s = 0; s < GProjekt->Steuermodule.Count(); ++s)
      FillObjects(*GProjekt->Steuermodule.GetSteuermodul(s), true);
  UpdateSheets();
}

// Does nothing while trees are being cleared. A template shows its help, a level its name, and any
// other node the help of the tool above it; a node with no tool above it leaves the hint as it
// was.
void TFrBasis::ShowHint(QTreeWidgetItem* item) {
  if (fClearing) return;
  if (!item) {
    ClearHint();
    return;
  }
  const TNodeData d = Data(item);
  if (item->treeWidget() == VTV || item->treeWidget() == UVTV) {
    // A template shows its help text with the information picture, also when it has none.
    if (const TZYNFunction* tool = TemplateOf(item))
      SetHint(StripLineBreaks(tool->Info.FunctionHelp), piInformation);
    else
      ClearHint();
    return;
  }
  if (const auto* level = std::get_if<TZYNEbene*>(&d)) {
    SetHint(T("Funktionsebene:") + " " + (*level)->Name, piInformation);
    return;
  }
  if (QTreeWidgetItem* tool = ToolItem(item))
    SetHint(StripLineBreaks(std::get<TZYNFunction*>(Data(tool))->Info.FunctionHelp), piInformation);
}

// Checks the tool that holds the node, if logic testing is on, and updates the pictures to show
// the result.
void TFrBasis::TestTool(QTreeWidgetItem* item) {
  if (!GetBoolOption(boLogicTest) || !GProjekt || !GBasisDaten) return;
  QTreeWidgetItem* toolItem = ToolItem(item);
  if (!toolItem) return;
  try {
    CheckToolLogic(*std::get<TZYNFunction*>(Data(toolItem)), *GProjekt, *GBasisDaten);
  } catch (const std::exception&) {
  }
  UpdatePictures();
}

// ---- dropping

bool TFrBasis::CanDrop(QTreeWidget* source, QTreeWidgetItem* item, QTreeWidgetItem* target) const {
  // While the link preview or logic check runs the event loop, the page is busy and refuses every
  // drop.
  if (fBusy > 0) return false;
  if (!GProjekt || !item) return false;
  const TNodeData d = Data(item);
  const TNodeData t = target ? Data(target) : TNodeData{};
  // A template can be dropped anywhere on the program tree once there are tabs. Drop puts it into
  // a level when the target is one and at the top otherwise. Presence simulation templates are
  // refused in the cross-module view.
  if (source == VTV || source == UVTV) {
    const TZYNFunction* tool = TemplateOf(item);
    if (!tool || TC->count() == 0) return false;
    return !(fCrossModule && IsPresenceSimulation(*tool));
  }
  if (source == PTV) {
    // Within the program tree, a level target takes a level or a tool and a tool target takes a
    // tool.
    if (!target || item == target) return false;
    if (std::holds_alternative<TZYNEbene*>(t))
      return std::holds_alternative<TZYNEbene*>(d) || std::holds_alternative<TZYNFunction*>(d);
    return std::holds_alternative<TZYNFunction*>(t) && std::holds_alternative<TZYNFunction*>(d);
  }
  // An object or a tool reference on a slot.
  const auto* slot = std::get_if<TFuncNode*>(&t);
  const auto* object = std::get_if<TToolObject>(&d);
  if (!slot || !object) return false;
  // A slot flagged single refuses once it has any child node.
  if (((*slot)->NodeFlags & flSingle) != 0 && target->childCount() > 0) return false;
  return SlotAccepts(**slot, *object, *GProjekt);
}

// Builds the text that follows the object in the binding: ":state", a command name, "#value" or
// "#range". bind is cleared only when the state dialog is cancelled.
std::string TFrBasis::ChooseSuffix(TFuncNode& slot, const TToolObject& object, bool& bind) {
  bind = true;
  std::string suffix;
  // A state slot asks for the state whatever is dropped; a module keeps none (cleared below), nor
  // does a tool reference (its entry is the tool's name).
  if (slot.NodeEdit == edGetLogicState) {
    const std::string state = OnAskState ? OnAskState() : std::string();
    if (state.empty()) {
      bind = false;  // no state chosen: nothing bound
      return {};
    }
    suffix = ":" + state;
  }
  const bool choose = slot.NodeEdit == edGetFunctionCode;
  std::string chosen;
  if ((ObjectAs<TEingang>(object) || ObjectAs<TRueckmeldung>(object)) && choose && slot.NodeType == ntEingang) {
    // The chooser's returned command is not used here; whatever it leaves in chosen is appended.
    ChooseOutputFunction(*ChannelOf(object), "", chosen);
    suffix += chosen;
  } else if (TAusgang* a = ObjectAs<TAusgang>(object); a && choose) {
    // Parameter type 9 asks for a range instead of a command, and a range given replaces the whole
    // suffix, any ":state" included; an empty range leaves the suffix as it was.
    if (slot.NodeParamType == 9) {
      const std::string range = InputRange();
      if (!range.empty()) suffix = "#" + range;
    } else if (TEABaseFunction* command = ChooseOutputFunction(*a, "", chosen)) {
      // A command with a single-value parameter adds "#value" after its name.
      suffix += chosen + CommandParameterSuffix(*command);
    } else {
      suffix += chosen;
    }
  } else if (TMerker* m = ObjectAs<TMerker>(object)) {
    // Every dropped flag gets this command list, whichever slot it lands on; DoubleClick uses the
    // same list for flags. Clocks below get theirs the same way.
    m->BefehlsListe = "Ausgangsfunktionen Merker";
    if (slot.NodeType == ntMerker && choose) {
      ChooseOutputFunction(*m, "", chosen);
      suffix += chosen;
    }
  } else if (TUhr* u = ObjectAs<TUhr>(object)) {
    u->BefehlsListe = "Eingangsfunktionen Uhren";
    if (slot.NodeType == ntUhr && choose) {
      ChooseOutputFunction(*u, "", chosen);
      suffix += chosen;
    }
  } else if (ObjectAs<TModul>(object)) {
    suffix.clear();
  }
  return suffix;
}

// Runs CanDrop again, since the state can change between the drag hover and the drop.
void TFrBasis::Drop(QTreeWidget* source, QTreeWidgetItem* item, QTreeWidgetItem* target) {
  if (!CanDrop(source, item, target)) return;
  const TNodeData d = Data(item);
  const TNodeData t = target ? Data(target) : TNodeData{};
  if (source == VTV || source == UVTV) {
    TZYNFunktionsListe* list = CurrentTools();
    const auto* level = std::get_if<TZYNEbene*>(&t);
    // The tool is placed into the current module's list or the project-wide list, under the
    // level's name when dropped on a level.
    TZYNFunction& tool = PlaceTool(*TemplateOf(item), *list, *GUniqueNames, level ? (*level)->Name : "");
    // Without a parent node the reference goes into the first matching category found anywhere in
    // the function sheet, which in the cross-module view may lie under another node.
    if (tool.GetUsableAsSubFunction()) AddFunctionReference(tool, nullptr, GUniqueNames->NewName());
    QTreeWidgetItem* node = AddItem(PTV, level ? target : nullptr, tool.GetFunctionName(), &tool);
    // The new node's slots come from the model through RefreshTool.
    RefreshTool(node);
    PTV->setCurrentItem(node);
    node->setExpanded(true);
    Modified();
    TestTool(node);
    UpdateSheets();
    UpdateCheckButton();
    // With direct renaming on, the rename dialog opens at once.
    if (GetBoolOption(boDirectRename)) Rename(node);
    return;
  }
  if (source == PTV) {
    if (!std::holds_alternative<TZYNEbene*>(t)) return;  // a tool on a tool changes nothing
    TZYNEbene* level = std::get<TZYNEbene*>(t);
    QTreeWidgetItem* parent = item->parent();
    if (std::holds_alternative<TZYNFunction*>(d)) {
      (parent ? parent : PTV->invisibleRootItem())->removeChild(item);
      target->addChild(item);
      SetToolLevel(*std::get<TZYNFunction*>(d), level->Name);
    } else {
      // Levels are top-level nodes, and a level lands before its target: with L1, L2, L3, dragging
      // L3 onto L1 gives L3, L1, L2, while dragging L1 onto L3 gives L2, L1, L3.
      PTV->invisibleRootItem()->removeChild(item);
      PTV->insertTopLevelItem(PTV->indexOfTopLevelItem(target), item);
    }
    Modified();
    return;
  }
  // Binding an object or a tool reference to the slot.
  TFuncNode& slot = *std::get<TFuncNode*>(t);
  const TToolObject object = std::get<TToolObject>(d);
  bool bind = true;
  const std::string suffix = ChooseSuffix(slot, object, bind);
  if (!bind) return;
  if (TZYNSubFunction* ref = ObjectAs<TZYNSubFunction>(object)) {
    // A reference binds the tool it points to as a sub-function; the suffix is not used.
    BindSubFunction(slot, *ref->FunctionPtr(), *GUniqueNames);
  } else {
    BindObject(slot, object, suffix);
    // An output or flag bound to a reserving slot leaves its sheet: its node is detached,
    // forgotten and deleted. Delete returns it through GiveBack once it is unbound.
    if ((slot.NodeFlags & flReserve) != 0 && (ObjectAs<TAusgang>(object) || ObjectAs<TMerker>(object))) {
      (item->parent() ? item->parent() : item->treeWidget()->invisibleRootItem())->removeChild(item);
      fData.erase(item);
      delete item;
    }
  }
  QTreeWidgetItem* toolItem = ToolItem(target);
  // The slot's position is taken before the rebuild, which replaces every child, so the same slot
  // can be opened again afterwards.
  const int slotIndex = toolItem->indexOfChild(target);
  RefreshTool(toolItem);
  if (QTreeWidgetItem* s = toolItem->child(slotIndex)) s->setExpanded(true);
  Modified();
  TestTool(toolItem);
}

// ---- deleting

bool TFrBasis::CanDelete(QTreeWidgetItem* item) const {
  // Only program-tree nodes can be deleted: a level only when empty, a tool always, and a bound
  // object unless it is a group or holds no object. Slots and variables cannot.
  if (fBusy > 0 || !item || item->treeWidget() != PTV) return false;
  const TNodeData d = Data(item);
  if (std::holds_alternative<TZYNEbene*>(d)) return item->childCount() == 0;
  if (std::holds_alternative<TZYNFunction*>(d)) return true;
  const auto* o = std::get_if<TToolObject>(&d);
  return o && !IsNone(*o) && !ObjectAs<TGruppe>(*o);
}

void TFrBasis::Delete(QTreeWidgetItem* item) {
  if (!CanDelete(item) || !GProjekt) return;
  const TNodeData d = Data(item);
  std::string kind;
  // The object's kind names it in the confirmation question.
  if (const auto* level = std::get_if<TZYNEbene*>(&d))
    kind = ObjectKindText(*level);
  else if (const auto* tool = std::get_if<TZYNFunction*>(&d))
    kind = ObjectKindText(*tool);
  else if (TZYNSubFunction* ref = ObjectAs<TZYNSubFunction>(std::get<TToolObject>(d)))
    kind = ObjectKindText(ref);
  else if (TKanal* k = ChannelOf(std::get<TToolObject>(d)))
    kind = ObjectKindText(k);
  else if (TModul* m = ObjectAs<TModul>(std::get<TToolObject>(d)))
    kind = ObjectKindText(m);
  // A level is always confirmed, other nodes only with the confirmation option on; MessageDlg
  // returns 6 for Yes.
  if (GetBoolOption(boConfirmDelete) || std::holds_alternative<TZYNEbene*>(d)) {
    const std::string question = FormatText(T("Wollen Sie %s wirklich löschen"), {kind});
    if (MessageDlg(this, ToQString(question), PageText("Bestätigung"), MB_YESNO | MB_ICONQUESTION) != 6) return;
  }
  // Only the node goes; the level object stays owned by fLevels until ClearTrees.
  if (std::holds_alternative<TZYNEbene*>(d)) {
    fData.erase(item);
    delete item;
  } else if (const auto* tool = std::get_if<TZYNFunction*>(&d)) {
    TZYNFunction* victim = *tool;
    // The reference nodes of the "Funktionen" tree go first.
    for (auto it = fData.begin(); it != fData.end();) {
      // The tool's reference nodes in the function sheet are removed, along with any category node
      // they leave empty. A node with data, such as "Übergreifend" or a module's node, stays.
      TZYNSubFunction* ref = it->first->treeWidget() == FTV && std::holds_alternative<TToolObject>(it->second)
                                 ? ObjectAs<TZYNSubFunction>(std::get<TToolObject>(it->second))
                                 : nullptr;
      if (ref && ref->FunctionPtr() == victim) {
        QTreeWidgetItem* node = it->first;
        QTreeWidgetItem* category = node->parent();
        it = fData.erase(it);
        delete node;
        if (category && category->childCount() == 0 && std::holds_alternative<std::monostate>(Data(category))) {
          fData.erase(category);
          delete category;
          // Erasing the category may remove the entry it points at, so the loop starts over from
          // the beginning.
          it = fData.begin();
        }
      } else {
        ++it;
      }
    }
    const std::function<void(QTreeWidgetItem*)> forget = [&](QTreeWidgetItem* n) {
      for (int i = 0; i < n->childCount(); ++i) forget(n->child(i));
      fData.erase(n);
    };
    // The tool node and everything below it leave fData before the node is deleted.
    forget(item);
    delete item;
    TToolRemoval removal;
    // DeleteTool records the objects the tool released. Every remaining tool node is then rebuilt
    // so none shows a binding the deletion changed, and the released outputs and flags reappear in
    // their sheets.
    DeleteTool(*GProjekt, victim, &removal);
    RefreshAllTools();
    GiveBack(removal.Released);
  } else {
    // A bound object sits below a slot that sits below a tool; without both nothing is done.
    QTreeWidgetItem* slotItem = SlotItem(item);
    QTreeWidgetItem* toolItem = ToolItem(item);
    if (!slotItem || !toolItem) return;
    TFuncNode& slot = *std::get<TFuncNode*>(Data(slotItem));
    const TToolObject object = std::get<TToolObject>(d);
    const bool reserved = (slot.NodeFlags & flReserve) != 0;
    // The entry of the node deleted: the same object may be bound to the slot once more with
    // another command, and that binding stays.
    if (!UnbindObject(*GProjekt, slot, object, Occurrence(item))) return;
    const int slotIndex = toolItem->indexOfChild(slotItem);
    RefreshTool(toolItem);
    if (QTreeWidgetItem* s = toolItem->child(slotIndex)) s->setExpanded(true);
    // An object freed from a reserving slot is shown in its sheet again.
    if (reserved) GiveBack({object});
    TestTool(toolItem);
  }
  Modified();
  UpdateCheckButton();
  UpdateSheets();
}

bool TFrBasis::eventFilter(QObject* watched, QEvent* event) {
  // The Delete key is handled on release and is consumed.
  if (watched == PTV && event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    PTVKeyUp(Qt::Key_Delete);
    return true;
  }
  if (watched == ImgTrash) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      auto* e = static_cast<QDragMoveEvent*>(event);
      // The source comes from the statics, so a drag that did not start in a TDragTree has a null
      // source and is refused.
      if (ImgTrashDragOver(TDragTree::Dragging, TDragTree::DraggedItem))
        e->acceptProposedAction();
      else
        e->ignore();
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* e = static_cast<QDropEvent*>(event);
      // The drop is accepted with no action, so the source removes nothing; Delete checks
      // CanDelete again before it changes anything.
      e->setDropAction(Qt::IgnoreAction);
      e->accept();
      ImgTrashDragDrop(TDragTree::Dragging, TDragTree::DraggedItem);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TFrBasis::SpeedButton2Click() { NewLevel(); }
void TFrBasis::BtnCheckClick() { CheckLogic(); }
void TFrBasis::TCChange(int index) {
  // Changes made while tabs are being rebuilt are ignored, and so is -1 when no tab is left.
  if (!fClearing && index >= 0) ShowTab(index);
}
void TFrBasis::Umbenennen1Click() { Rename(PTV->currentItem()); }
void TFrBasis::Verbindungen1Click() { ShowLinks(PTV->currentItem()); }
void TFrBasis::PTVDblClick(QTreeWidgetItem* item) { DoubleClick(item); }

void TFrBasis::PTVKeyUp(int key) {
  if (key != Qt::Key_Delete) return;
  // The Delete key goes through the same test as a drop on the trash label, so it deletes exactly
  // what the label would accept.
  if (ImgTrashDragOver(PTV, PTV->currentItem())) ImgTrashDragDrop(PTV, PTV->currentItem());
}

bool TFrBasis::PTVDragOver(QTreeWidget* source, QTreeWidgetItem* item, QTreeWidgetItem* target) const {
  return CanDrop(source, item, target);
}

void TFrBasis::PTVDragDrop(QTreeWidget* source, QTreeWidgetItem* item, QTreeWidgetItem* target) {
  Drop(source, item, target);
}

bool TFrBasis::ImgTrashDragOver(QTreeWidget* source, QTreeWidgetItem* item) const {
  // Only program-tree nodes can go to the trash.
  return source == PTV && CanDelete(item);
}

void TFrBasis::ImgTrashDragDrop(QTreeWidget* source, QTreeWidgetItem* item) {
  if (ImgTrashDragOver(source, item)) Delete(item);
}

// ---- double click: command, state or parameter chosen again

void TFrBasis::DoubleClick(QTreeWidgetItem* item) {
  // Re-chooses a binding's command or state, or a variable's parameter, for a node directly below
  // a slot; any other node does nothing.
  if (!item || !GProjekt) return;
  const TNodeData d = Data(item);
  QTreeWidgetItem* slotItem = item->parent();
  auto* slotPtr = slotItem ? std::get_if<TFuncNode*>(&fData[slotItem]) : nullptr;
  if (!slotPtr) return;
  TFuncNode& slot = **slotPtr;
  if (const auto* var = std::get_if<TVariable*>(&d)) {
    // A slot without a parameter dialog leaves its variables as they are; the node's text changes
    // only when StoreToolParameter gives a new one.
    if (!HasParameterDialog(slot)) return;
    TFrmParameter dialog;  // the main window's, centred over it
    dialog.setWindowTitle(ToQString(slot.NodeDlg->DlgTitle));
    dialog.Load(PrepareToolParameter(*slot.NodeDlg, **var));
    if (RunLogicDialog(dialog) != 1) return;
    std::string text;
    if (StoreToolParameter(*slot.NodeDlg, **var, dialog.Store(), text)) item->setText(0, ToQString(text));
    Modified();
    return;
  }
  const auto* objectPtr = std::get_if<TToolObject>(&d);
  // Only channel objects have a command or state to re-choose; modules and references do nothing.
  TKanal* channel = objectPtr ? ChannelOf(*objectPtr) : nullptr;
  if (!channel) return;
  const TToolObject object = *objectPtr;
  // The entry of the node clicked, not the object's first one: the same object may be bound to a
  // command slot several times, each binding with its own command.
  const int occurrence = Occurrence(item);
  // The current suffix of that one binding, which preselects the old command below.
  const std::string old = BindingSuffix(slot, object, occurrence);
  std::string suffix;
  if (slot.NodeEdit == edGetFunctionCode) {
    // A command is chosen again on input, output, flag and clock slots only.
    if (slot.NodeType != ntEingang && slot.NodeType != ntAusgang && slot.NodeType != ntMerker &&
        slot.NodeType != ntUhr)
      return;
    if (slot.NodeType == ntAusgang && slot.NodeParamType == 9) {
      const std::string range = InputRange();
      if (range.empty()) return;
      suffix = "#" + range;
    } else {
      // The old command, named in the entry by its old or its shown name, is preselected.
      std::string current = old.size() > 1 && old[0] == ':' ? old.substr(1, old.find('#') - 1) : "";
      const std::string listName =
          ObjectAs<TMerker>(object) ? std::string("Ausgangsfunktionen Merker") : channel->BefehlsListe;
      if (const TEAFunctionList* list = FindCommandList(listName)) {
        const TEABaseFunction* c = list->FindByOldName(current);
        if (!c) c = list->FindByDisplayName(current);
        if (c) current = c->DisplayName;
      }
      if (current.empty()) current = " ";  // the chooser offers its cancel button
      std::string chosen;
      TEABaseFunction* command = ChooseOutputFunction(*channel, current, chosen);
      // A cancelled chooser leaves the binding unchanged.
      if (!command) return;
      suffix = chosen;
      // Only outputs carry a command parameter.
      if (ObjectAs<TAusgang>(object)) suffix += CommandParameterSuffix(*command);
    }
  } else if (slot.NodeEdit == edGetLogicState) {
    const std::string state = OnAskState ? OnAskState() : std::string();
    if (state.empty()) return;
    suffix = ":" + state;
  } else {
    return;
  }
  // Replaces only the binding this node stands for, then rebuilds the tool and reopens the slot.
  RebindObject(slot, object, suffix, occurrence);
  Modified();
  QTreeWidgetItem* toolItem = ToolItem(slotItem);
  const int slotIndex = toolItem->indexOfChild(slotItem);
  RefreshTool(toolItem);
  if (QTreeWidgetItem* s = toolItem->child(slotIndex)) s->setExpanded(true);
}

// ---- levels, names, links, logic check

void TFrBasis::NewLevel() {
  // Asks for a name and adds the level at the top of the program tree; a cancel, a refusal or a
  // null level from zyn::NewLevel adds nothing.
  if (!GProjekt) return;
  std::string name;
  if (!OnAskLevelName || !OnAskLevelName(name)) return;
  std::unique_ptr<TZYNEbene> level = zyn::NewLevel(name, *GUniqueNames);
  if (!level) return;
  AddItem(PTV, nullptr, level->Name, level.get());
  fLevels.push_back(std::move(level));
  UpdateCheckButton();
}

void TFrBasis::Rename(QTreeWidgetItem* item) {
  if (!item) return;
  const TNodeData d = Data(item);
  std::string old;
  if (const auto* tool = std::get_if<TZYNFunction*>(&d))
    old = (*tool)->GetFunctionName();
  else if (const auto* level = std::get_if<TZYNEbene*>(&d))
    old = (*level)->Name;
  else
    return;
  std::string name = old;
  // A name of blanks only is refused as it is for a new level: nothing visible would name the
  // tool or level in the trees and the printed documentation.
  if (!OnAskRename || !OnAskRename(old, name) || Trim(name).empty() || name == old) return;
  if (const auto* tool = std::get_if<TZYNFunction*>(&d)) {
    (*tool)->SetName(name);
    // The shown text is read back from the tool rather than taken from the input, and every
    // reference node of the tool gets the same text.
    item->setText(0, ToQString((*tool)->GetFunctionName()));
    for (auto& [node, data] : fData) {
      const auto* o = std::get_if<TToolObject>(&data);
      TZYNSubFunction* ref = o ? ObjectAs<TZYNSubFunction>(*o) : nullptr;
      if (ref && ref->FunctionPtr() == *tool) {
        ref->Name.SetText((*tool)->GetFunctionName());
        node->setText(0, ToQString((*tool)->GetFunctionName()));
      }
    }
  } else {
    TZYNEbene* level = std::get<TZYNEbene*>(d);
    // The child tools take the new level name before the level itself is renamed.
    for (int i = 0; i < item->childCount(); ++i)
      if (const auto* tool = std::get_if<TZYNFunction*>(&fData[item->child(i)])) SetToolLevel(**tool, name);
    level->Name = name;
    item->setText(0, ToQString(name));
    ShowHint(item);
  }
  Modified();
}

// Previews the links of one tool, or of every tool directly in a level, into one list and shows
// them with counts in the link dialog.
void TFrBasis::ShowLinks(QTreeWidgetItem* item) {
  if (!item || !GProjekt || !GBasisDaten) return;
  std::vector<TZYNFunction*> tools;
  const TNodeData d = Data(item);
  if (const auto* tool = std::get_if<TZYNFunction*>(&d))
    tools.push_back(*tool);
  else if (std::holds_alternative<TZYNEbene*>(d))
    for (int i = 0; i < item->childCount(); ++i)
      if (const auto* t = std::get_if<TZYNFunction*>(&fData[item->child(i)])) tools.push_back(*t);
  if (tools.empty()) return;
  TZYNProjekt* const project = GProjekt.get();
  TVerbindungsListe links;
  std::vector<std::string> log;
  std::string error;
  {
    // The lock, busy state, wait cursor and progress window end with this block, so the page is
    // usable again for the messages and the dialog that follow.
    TLockedUserInterface locked;
    TBusy busy(*this);
    TWaitCursor wait;
    TFrmCreateVerbindungen progress(this);
    progress.setModal(false);
    progress.show();
    TToolProgressReport report(progress);
    for (TZYNFunction* tool : tools) {
      // Stops at the first tool that fails, or as soon as the project changed while the preview
      // ran the event loop.
      if (GProjekt.get() != project ||
          !PreviewToolLinks(*tool, *GProjekt, *GBasisDaten, &report, links, log, error))
        break;
    }
  }
  // With another project open, nothing of the preview is shown.
  if (GProjekt.get() != project) return;
  PTV->viewport()->update();
  if (!error.empty()) {
    MessageDlg(this, ToQString(error), PageText("Verbindungen"), MB_OK | MB_ICONERROR);
    return;
  }
  TFrmFuncVerb dialog(this);
  // For a level the caption names its last tool.
  dialog.Label2->setText(ToQString(tools.back()->GetFunctionName()));
  int plain = 0, logical = 0;
  for (int i = 0; i < links.Count(); ++i) {
    TVerbindung* link = links.GetVerbindung(i);
    dialog.AddLink(link);
    // Kind 0 counts as plain and kinds 1 and 2 as logical; links of any other kind are listed but
    // counted in neither.
    if (link->Kind() == 0)
      ++plain;
    else if (link->Kind() == 1 || link->Kind() == 2)
      ++logical;
  }
  dialog.Label3->setText(QString::number(plain));
  dialog.Label6->setText(QString::number(logical));
  try {
    RunLogicDialog(dialog);
  } catch (const std::exception&) {
  }
}

// Expands every project-wide tool with a progress window and collects all conflicts found across
// tools into one list, shown at the end or answered with a note that there were none.
void TFrBasis::CheckLogic() {
  if (!GProjekt || !GBasisDaten) return;
  TLockedUserInterface locked;
  TZYNProjekt* const project = GProjekt.get();
  TVerbindungsListe scratch;
  std::vector<std::string> conflicts;
  {
    TBusy busy(*this);  // the messages below need the page again
    TFrmLgPruefung progress;
    progress.setModal(false);
    // The bar runs from 0 to count - 1: five tools give a maximum of 4 and values 0 to 4; with no
    // tools the maximum stays 0.
    progress.ProgressBar1->setMaximum(std::max(0, GProjekt->Tools.Count() - 1));
    progress.show();
    for (int i = 0; i < GProjekt->Tools.Count(); ++i) {
      progress.ProgressBar1->setValue(i);
      progress.Label2->setText(ToQString(GProjekt->Tools.GetFunction(i)->GetFunctionName()));
      QApplication::processEvents();
      // The tool is looked up after the event loop, never held across it.
      if (GProjekt.get() != project || i >= GProjekt->Tools.Count()) break;
      TZYNFunction& tool = *GProjekt->Tools.GetFunction(i);
      // A fresh context per tool, but the scratch link list and the conflict log are shared, so
      // the conflicts of all tools add up.
      TExpandContext context(*GProjekt, *GBasisDaten);
      context.LinkList = &scratch;
      context.Log = &conflicts;
      try {
        // An exception from one tool is ignored and the check goes on with the next.
        ExpandTool(tool, context);
      } catch (const std::exception&) {
      }
    }
  }
  PTV->viewport()->update();
  if (!conflicts.empty())
    ShowLogicConflicts(conflicts, 1);
  else
    MessageDlg(this, PageText("Es wurden keine Logik- Konflikte gefunden."), PageText("Information"),
               MB_OK | MB_ICONINFORMATION);
}

}  // namespace zyn
