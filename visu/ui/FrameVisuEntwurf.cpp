/*
 * Builds and runs the visualisation designer: a palette of insertable kinds with a tool bar, a
 * left column of tabs, and a scroll box that shows one page at a time. The pages belong to the
 * global project's visu project. This frame only parents them under the scroll box, showing the
 * current one (fCurrent) and keeping the rest hidden there. FrameActivate fills the trees and the
 * page list; FrameDeactivate empties them and parks the page. fFilling keeps signals caused by
 * filling from being treated as the user's selection or renaming.
 */
#include "visu/ui/FrameVisuEntwurf.h"

#include "widgets/common/ContextMenuPopup.h"
#include "widgets/common/WidgetText.h"
#include "logic/GlobalFuncs.h"
#include "logic/core/LogicText.h"
#include "model/BasisDaten.h"
#include "model/GlobalRoutines.h"
#include "model/Kanal.h"
#include "model/Merker.h"
#include "model/ModelText.h"
#include "model/Modul.h"
#include "model/Uhr.h"
#include "model/UniqueNames.h"
#include "model/base/Cp1252.h"
#include "model/base/TextUtils.h"
#include "model/base/Translator.h"
#include "model/base/ZYNOptionen.h"
#include "platform/QtText.h"
#include "platform/SaveFileDialog.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"
#include "shell/GlobalGui.h"
#include "shell/MessageHandler.h"
#include "shell/Translation.h"
#include "visu/VisuDesignRules.h"
#include "visu/VisuProject.h"
#include "visu/ui/UserAdminFrame.h"
#include "visu/ui/VisuButtons.h"
#include "visu/ui/VisuControls.h"
#include "visu/ui/VisuFrames.h"
#include "visu/ui/VisuLogin.h"
#include "visu/ui/VisuPageFrame.h"
#include "visu/ui/VisuPropertyDialogs.h"
#include "widgets/common/ScrollingTree.h"
#include "widgets/common/TabRows.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDragMoveEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zyn {

namespace {

// The controls that are frames: those built on the frame base, the user administration and the
// key pad.
bool IsFrameControl(const QWidget* w) {
  // Only controls recognised here can be centred from the control menu; the check tries each of
  // the three classes.
  return dynamic_cast<const TVisuFrameBase*>(w) || dynamic_cast<const TVisuUserAdminFrame*>(w) ||
         dynamic_cast<const TNumberBlk*>(w);
}

// The arrow's id in its tab's button group (a group takes -1 as "number it yourself", so the
// arrow's insertion value -1 cannot be its id).
constexpr int kArrowButtonId = 1000;



// Tree nodes keep the address of their model object under this role; module and group nodes keep
// null.
constexpr int kObjectRole = Qt::UserRole + 1;

const TZYNBaseObject* ItemObject(const QTreeWidgetItem* item) {
  // Turns the stored integer back into the object pointer; a null item, or a node without an
  // object, gives nullptr.
  return item ? reinterpret_cast<const TZYNBaseObject*>(item->data(0, kObjectRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* ObjectNode(QTreeWidgetItem* parent, const std::string& caption, const TZYNBaseObject* object) {
  auto* node = new QTreeWidgetItem(parent, QStringList(ToQString(caption)));
  node->setData(0, kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
  return node;
}

// Returns the child with that caption, or creates it, so modules of the same class share one group
// node under a root.
QTreeWidgetItem* ChildByText(QTreeWidgetItem* parent, const QString& text) {
  for (int i = 0; i < parent->childCount(); ++i)
    if (parent->child(i)->text(0) == text) return parent->child(i);
  return new QTreeWidgetItem(parent, QStringList(text));
}

// The trees are only drag sources; the drop side reads the dragged object from the tree's current
// item (DraggedObject).
QTreeWidget* MakeTree(QWidget* parent) {
  auto* t = new QTreeWidget(parent);
  t->setHeaderHidden(true);
  ScrollLongNames(t);
  t->setDragEnabled(true);
  t->setDragDropMode(QAbstractItemView::DragOnly);
  return t;
}

// value is the kind stored in the page's InsertComponent when the button is clicked; hint is the
// untranslated tool tip, empty for none.
struct TPaletteButton {
  const char* hint;
  int value;
};
struct TPaletteTab {
  const char* caption;
  std::vector<TPaletteButton> buttons;
  // A tab that is not shown is still built, and its buttons still join a group.
  bool shown;
};

const std::vector<TPaletteTab>& PaletteTabs() {
  // Built once on first use; the fourth tab is created but hidden.
  static const std::vector<TPaletteTab> tabs = {
      {"Statusanzeigen",
       {{"Rundes Objekt einfügen", 1},
        {"Quadratisches Objekt einfügen", 2},
        {"Rechteckiges Objekt einfügen", 3},
        {"Abgerundetes rechteckiges Objekt", 4},
        {"Indikator mit Text", 5}},
       true},
      {"Bedienungen", {{"Eingangsemulation und Ausgänge schalten", 11}}, true},
      {"Navigation", {{"Navigationsschalter einfügen", 8}, {"Segmentschalter einfügen", 9}}, true},
      {"Zählen und Aufzeichnen",
       {{"Betriebsstundenzähler", 7}, {"Zähler für Einschaltflanken", 10}, {"Ereignisslogger für einen Kanal", 0}},
       false},
      {"Standardseiten", {{"Menüframe", 13}, {"Steuermodule verbinden", 14}, {"Benutzer anmelden", 16}}, true},
      {"Verschiedenes",
       {{"Standardtext", 12},
        {"Beenden der Laufzeitumgebung", 17},
        {"Mit STM(s) verbinden", 18},
        {"Von STM(s) trennen", 19}},
       true},
  };
  return tabs;
}

// The picture of a palette button, drawn for the kind it inserts.
QIcon PaletteIcon(int value) {
  // A 24x24 icon: -1 draws the selection arrow, 1 to 4 draw the shapes, and any other value draws
  // a grey box labelled from kText by value.
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(200, 40, 40));
  switch (value) {
    case -1: {
      const QPointF arrow[] = {{6, 3}, {6, 19}, {10, 15}, {14, 22}, {16, 21}, {12, 14}, {18, 14}};
      p.setBrush(Qt::white);
      p.drawPolygon(arrow, 7);
      break;
    }
    case 1:
      p.drawEllipse(4, 4, 16, 16);
      break;
    case 2:
      p.drawRect(4, 4, 16, 16);
      break;
    case 3:
      p.drawRect(2, 7, 20, 10);
      break;
    case 4:
      p.drawRoundedRect(2, 7, 20, 10, 4, 4);
      break;
    default: {
      p.setBrush(QColor(230, 230, 230));
      p.drawRoundedRect(2, 5, 20, 14, 2, 2);
      QFont f = p.font();
      f.setPixelSize(9);
      p.setFont(f);
      static const char* const kText[] = {"Log", "",    "",    "",    "",    "T", "",    "h",   "Nav", "Seg",
                                          "#",   "Tel", "Abc", "Men", "STM", "",  "Anm", "Aus", "An",  "Ab"};
      // Values outside 0..19 get the grey box without a label.
      if (value >= 0 && value < 20) p.drawText(QRect(2, 5, 20, 14), Qt::AlignCenter, QString::fromLatin1(kText[value]));
      break;
    }
  }
  return QIcon(pm);
}


}  // namespace

TFrVisuEntwurf::TFrVisuEntwurf(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrVisuEntwurf"));
  // A drop may be abandoned: the command choice offers "Abbrechen".
  ChooseCommand = [](const TKanal& channel, std::string& suffix) {
    return ChooseOutputFunction(channel, "", suffix, true);
  };
  EditParameter = [](const TEABaseFunction& command, uint8_t bytes[2]) { return EditCommandParameter(command, bytes); };
  // Opens the index function dialog only while a project is loaded, and only for controls that
  // handle index telegrams.
  ShowIndexFunction = [this](TVisuComponent* control, const TZYNBaseObject* object) {
    auto* handler = dynamic_cast<IIndexTeleHandler*>(control->Self());
    if (!GProjekt || !handler) return;
    TFrmIndexFunction dialog(*GProjekt, *handler, object, this);
    dialog.exec();
  };

  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  // Palette and tool bar.
  auto* top = new QHBoxLayout;
  Palette = new QTabWidget(this);
  // One tab per palette entry, each with its own exclusive button group, so every tab shows one
  // checked button.
  for (const TPaletteTab& tab : PaletteTabs()) {
    auto* page = new QWidget(Palette);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(2, 2, 2, 2);
    auto* group = new QButtonGroup(page);
    group->setExclusive(true);
    // The arrow (value -1) leads every tab and starts checked.
    std::vector<TPaletteButton> buttons = {{"", -1}};
    buttons.insert(buttons.end(), tab.buttons.begin(), tab.buttons.end());
    for (const TPaletteButton& b : buttons) {
      auto* tb = new QToolButton(page);
      tb->setCheckable(true);
      tb->setAutoRaise(true);
      tb->setIcon(PaletteIcon(b.value));
      tb->setIconSize(QSize(24, 24));
      if (*b.hint) tb->setToolTip(TranslatedText(b.hint));
      tb->setChecked(b.value == -1);
      // Registering the arrow under kArrowButtonId lets RestoreTools find it in every group.
      group->addButton(tb, b.value == -1 ? kArrowButtonId : b.value);
      row->addWidget(tb);
      // The click passes the kind rather than the button, so PaletteClick can check the same kind
      // in every tab.
      connect(tb, &QToolButton::clicked, this, [this, v = b.value] { PaletteClick(v); });
    }
    row->addStretch(1);
    fPaletteGroups.push_back(group);
    const int index = Palette->addTab(page, TranslatedText(tab.caption));
    Palette->setTabVisible(index, tab.shown);
  }
  top->addWidget(Palette, 1);
  const auto tool = [this, top](const char* text, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(this);
    b->setText(TranslatedText(text));
    b->setIcon(style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    top->addWidget(b);
    return b;
  };
  BtnNewPage = tool("Neue Seite", QStyle::SP_FileIcon);
  BtnPicture = tool("Grafik einfügen", QStyle::SP_DirOpenIcon);
  connect(BtnNewPage, &QToolButton::clicked, this, [this] { NewPage(); });
  connect(BtnPicture, &QToolButton::clicked, this, [this] {
    // Without a shown page there is nothing to place the picture on.
    if (!fCurrent) return;
    const QString file = QFileDialog::getOpenFileName(
        this, TranslatedText("Grafik einfügen"), QString(),
        TranslatedText("Alle") +
            QStringLiteral(
                " (*.bmp *.jpeg *.jpg);;Bitmap File (*.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)"));
    if (!file.isEmpty()) InsertPicture(file.toStdString());
  });
  main->addLayout(top);

  auto* body = new QHBoxLayout;
  fBody = body;
  auto* left = new QVBoxLayout;
  LeftHeader = new QLabel(TranslatedText("Seiten"), this);
  LeftHeader->setStyleSheet(QStringLiteral("font-weight: bold; padding: 3px;"));
  left->addWidget(LeftHeader);
  LeftTabs = new QTabWidget(this);
  PageList = new QListWidget(LeftTabs);
  PageList->setDragEnabled(true);
  PageList->setDragDropMode(QAbstractItemView::DragOnly);
  PageList->setContextMenuPolicy(Qt::CustomContextMenu);
  TVInputs = MakeTree(LeftTabs);
  TVOutputs = MakeTree(LeftTabs);
  TVFlags = MakeTree(LeftTabs);
  TVClocks = MakeTree(LeftTabs);
  NavList = new QListWidget(LeftTabs);
  NavList->setDragEnabled(true);
  NavList->setDragDropMode(QAbstractItemView::DragOnly);
  LeftTabs->addTab(PageList, TranslatedText("Seiten"));
  LeftTabs->addTab(TVInputs, TranslatedText("Eingänge"));
  LeftTabs->addTab(TVOutputs, TranslatedText("Ausgänge"));
  LeftTabs->addTab(TVFlags, TranslatedText("Merker"));
  LeftTabs->addTab(TVClocks, TranslatedText("Uhren"));
  LeftTabs->addTab(NavList, TranslatedText("Navigation"));
  LeftTabs->setContextMenuPolicy(Qt::CustomContextMenu);
  // The header above the tabs follows the chosen tab; -1 (no tab) clears it.
  connect(LeftTabs, &QTabWidget::currentChanged, this,
          [this](int i) { LeftHeader->setText(i >= 0 ? LeftTabs->tabText(i) : QString()); });
  connect(LeftTabs, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    QAction* multi = menu.addAction(TranslatedText("Mehrzeilig"));
    multi->setCheckable(true);
    // Both checks show the current state: rows count as on when ShownTabRows finds them, and the
    // buttons look is Qt's document mode.
    multi->setChecked(ShownTabRows(LeftTabs) != nullptr);
    QAction* buttons = menu.addAction(TranslatedText("Buttons"));
    buttons->setCheckable(true);
    buttons->setChecked(LeftTabs->documentMode());
    QAction* chosen = menu.exec(LeftTabs->mapToGlobal(at));
    // "Mehrzeilig": the tabs that do not fit go into further rows.
    if (chosen == multi) {
      // The choice is stored as frame option 1 (rows) or 2 (buttons); FrameActivate reads both
      // back.
      SetTabRows(LeftTabs, qobject_cast<QBoxLayout*>(fLeftBox->layout()), multi->isChecked());
      SetFrameOption("FrVisuEntwurf", 1, multi->isChecked());
    }
    if (chosen == buttons) {
      LeftTabs->setDocumentMode(buttons->isChecked());
      SetFrameOption("FrVisuEntwurf", 2, buttons->isChecked());
    }
  });
  left->addWidget(LeftTabs, 1);
  auto* leftBox = new QWidget(this);
  leftBox->setLayout(left);
  fLeftBox = leftBox;
  // The left column is at least kLeftBoxWidth, and wider when the six tab captions need more room;
  // FitLeftBox may narrow it later.
  fLeftWanted = std::max(kLeftBoxWidth, LeftTabs->tabBar()->sizeHint().width() + left->contentsMargins().left() +
                                            left->contentsMargins().right() + 8);
  leftBox->setFixedWidth(fLeftWanted);
  body->addWidget(leftBox);

  auto* right = new QVBoxLayout;
  PageHeader = new QLabel(TranslatedText(" Seite:"), this);
  PageHeader->setStyleSheet(QStringLiteral("font-weight: bold; padding: 3px;"));
  right->addWidget(PageHeader);
  ScrollBox = new QScrollArea(this);
  ScrollBox->setWidgetResizable(false);
  right->addWidget(ScrollBox, 1);
  body->addLayout(right, 1);
  main->addLayout(body, 1);

  // Page menu.
  PageMenu = new QMenu(this);
  QAction* aNew = PageMenu->addAction(TranslatedText("Neue Seite"));
  QAction* aDelete = PageMenu->addAction(TranslatedText("Seite löschen"));
  QAction* aStart = PageMenu->addAction(TranslatedText("Als Startseite festlegen"));
  PageMenu->addSeparator();
  QAction* aExport = PageMenu->addAction(TranslatedText("Frame exportieren"));
  QAction* aImport = PageMenu->addAction(TranslatedText("Frame importieren"));
  PageMenu->addSeparator();
  QAction* aStretch = PageMenu->addAction(TranslatedText("Hintergrundgrafik skalieren"));
  aStretch->setCheckable(true);
  QAction* aClearBitmap = PageMenu->addAction(TranslatedText("Hintergrundgrafik löschen"));
  connect(PageMenu, &QMenu::aboutToShow, this, [=, this] {
    const bool page = fCurrent != nullptr;
    // New and Import stay enabled because neither needs a shown page; clearing the background also
    // needs a picture.
    for (QAction* a : {aDelete, aStart, aExport, aStretch}) a->setEnabled(page);
    aStretch->setChecked(page && fCurrent->StretchBitmap);
    aClearBitmap->setEnabled(page && !fCurrent->Bitmap().isNull());
  });
  connect(aNew, &QAction::triggered, this, [this] { NewPage(); });
  // Deleting asks first, naming the page or the control: a page goes with every control on it and
  // the designer has no way back, so a slip of the mouse would lose the work for good (installers
  // met that); "Nein" keeps it.
  connect(aDelete, &QAction::triggered, this, [this] {
    if (fCurrent && ConfirmDeletion(Ansi("Soll die Seite \"") + fCurrent->DisplayNameText +
                                    Ansi("\" wirklich gelöscht werden?")))
      DeletePage();
  });
  connect(aStart, &QAction::triggered, this, [this] { SetAsStartPage(); });
  connect(aExport, &QAction::triggered, this, [this] {
    if (!fCurrent) return;
    // The suggested file name is the page's component name.
    const std::string file = AskSaveFileName(this, TranslatedText("Frame exportieren"), ToQString(fCurrent->Name()),
                                             TranslatedText("Seiten") + QStringLiteral(" (*.vpg)"), QStringLiteral("vpg"));
    if (!file.empty()) ExportPage(file);
  });
  connect(aImport, &QAction::triggered, this, [this] {
    QFileDialog dialog(this, TranslatedText("Frame importieren"), QString(), TranslatedText("Seiten") + QStringLiteral(" (*.vpg)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("vpg"));
    // An accepted dialog in ExistingFile mode has one selected file; value(0) reads it.
    if (dialog.exec() == QDialog::Accepted) ImportPage(dialog.selectedFiles().value(0).toStdString());
  });
  connect(aStretch, &QAction::triggered, this, [this] {
    if (!fCurrent) return;
    // Toggles between stretching the background and drawing it at its own size.
    fCurrent->StretchBitmap = !fCurrent->StretchBitmap;
    fCurrent->update();
    Modified();
  });
  connect(aClearBitmap, &QAction::triggered, this, [this] {
    if (!fCurrent) return;
    fCurrent->ClearBitmap();
    fCurrent->update();
    Modified();
  });
  connect(PageList, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupContextMenu(*PageMenu, PageList->viewport()->mapToGlobal(at)); });
  connect(PageList, &QListWidget::currentRowChanged, this, [this](int row) {
    // Rows set by filling the list are ignored; only the user's choice selects a page.
    if (!fFilling) SelectPage(row);
  });
  connect(PageList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // An edited caption renames the page in that row.
    if (!fFilling) RenamePage(PageList->row(item), FromQString(item->text()));
  });

  // Control menu.
  ControlMenu = new QMenu(this);
  QAction* aProps = ControlMenu->addAction(TranslatedText("Eigenschaften"));
  QMenu* align = ControlMenu->addMenu(TranslatedText("Ausrichten"));
  QAction* aCenter = align->addAction(TranslatedText("Zentrieren"));
  QAction* aDel = ControlMenu->addAction(TranslatedText("Löschen"));
  connect(ControlMenu, &QMenu::aboutToShow, this, [=, this] {
    // The menu acts on the control it was opened for, as the page reports it.
    TVisuComponent* c = fCurrent ? fCurrent->PopupComponent() : nullptr;
    aCenter->setEnabled(c && IsFrameControl(c->Self()));
  });
  connect(aProps, &QAction::triggered, this, [this] {
    if (fCurrent) ShowProperties(fCurrent->PopupComponent());
  });
  connect(aCenter, &QAction::triggered, this, [this] {
    if (fCurrent) CenterControl(fCurrent->PopupComponent());
  });
  connect(aDel, &QAction::triggered, this, [this] {
    TVisuComponent* control = fCurrent ? fCurrent->PopupComponent() : nullptr;
    if (!control) return;
    // Named by its component name, else by the channel it shows; a control without either is not
    // named (a placed control has no component name of its own).
    std::string name = !control->Name().empty() ? control->Name() : control->Hint();
    // Only the first line of the name goes into the question.
    name = name.substr(0, name.find_first_of("\r\n"));
    if (ConfirmDeletion(name.empty() ? Ansi("Soll das Steuerelement wirklich gelöscht werden?")
                                     : Ansi("Soll das Steuerelement \"") + name + Ansi("\" wirklich gelöscht werden?")))
      DeleteControl(control);
  });
}

bool TFrVisuEntwurf::ConfirmDeletion(const std::string& question) {
  // Only the result 6 confirms; any other result keeps the item.
  return TranslatedMessageDlg(question, mtConfirmation, mbYes | mbNo) == 6;
}

TFrVisuEntwurf::~TFrVisuEntwurf() {
  // The pages belong to the project: take the shown one and the hidden ones out before the scroll
  // box goes.
  if (ScrollBox->widget()) ScrollBox->takeWidget()->setParent(nullptr);
  // A copy of the child list, since LeaveHost re-parents the hidden pages while the loop runs.
  const QObjectList held = ScrollBox->children();
  for (QObject* child : held)
    if (auto* page = dynamic_cast<TVisuPage*>(child)) page->LeaveHost();
}

void TFrVisuEntwurf::AdoptPage(TVisuPage& page) {
  auto* w = dynamic_cast<QWidget*>(&page);
  // The shown page stays where it is; any other page is hidden and parented under the scroll box.
  if (!w || w == ScrollBox->widget()) return;
  w->hide();
  w->setParent(ScrollBox);
}

void TFrVisuEntwurf::ParkShownPage() {
  // takeWidget detaches the page from the scroll area without deleting it; no shown page means
  // nothing to do.
  QWidget* w = ScrollBox->takeWidget();
  if (!w) return;
  // Back to the page host, hidden.
  w->hide();
  w->setParent(ScrollBox);
}

// ---- activation -------------------------------------------------------------------------------------

void TFrVisuEntwurf::FrameActivate() {
  // Restores the left tabs' look from the stored frame options before the trees fill.
  LeftTabs->setDocumentMode(GetFrameOption("FrVisuEntwurf", 2));
  SetTabRows(LeftTabs, qobject_cast<QBoxLayout*>(fLeftBox->layout()), GetFrameOption("FrVisuEntwurf", 1));
  // Filling the trees walks every module of every control module, so the interface is locked and a
  // wait cursor shown meanwhile.
  IMessageHandler* handler = GetMessageHandler();
  if (handler) handler->LockUserInterface();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FillTrees();
  QApplication::restoreOverrideCursor();
  if (handler) handler->UnlockUserInterface();
  FillPageList();
  // With fFilling already reset, selecting row 0 reaches SelectPage through currentRowChanged and
  // shows the first page.
  if (PageList->count() > 0) PageList->setCurrentRow(0);
}

void TFrVisuEntwurf::FrameDeactivate() {
  for (QTreeWidget* t : {TVInputs, TVOutputs, TVFlags, TVClocks}) t->clear();
  // Clearing the list would change the current row; fFilling keeps that from selecting a page.
  fFilling = true;
  PageList->clear();
  NavList->clear();
  fFilling = false;
  // The shown page is parked before fCurrent is cleared, so it stays hidden under the scroll box.
  ParkShownPage();
  fCurrent = nullptr;
  LeftTabs->setCurrentIndex(0);
}

void TFrVisuEntwurf::FillTrees() {
  for (QTreeWidget* t : {TVInputs, TVOutputs, TVFlags, TVClocks}) t->clear();
  LeftTabs->setCurrentIndex(0);
  if (!GProjekt) return;
  for (int s = 0; s < GProjekt->Steuermodule.Count(); ++s) {
    TSteuermodul* stm = GProjekt->Steuermodule.GetSteuermodul(s);
    const QString stmName = ToQString(stm->DisplayName());
    // A root node for every control module whose modules have inputs (outputs), used or not.
    QTreeWidgetItem* inRoot = nullptr;
    QTreeWidgetItem* outRoot = nullptr;
    for (int m = 0; m < stm->Module.Count(); ++m) {
      const TModul* modul = stm->Module.GetModul(m);
      if (!inRoot && modul->Eingaenge().Count() > 0) inRoot = new QTreeWidgetItem(TVInputs, QStringList(stmName));
      if (!outRoot && modul->Ausgaenge().Count() > 0) outRoot = new QTreeWidgetItem(TVOutputs, QStringList(stmName));
    }
    for (int m = 0; m < stm->Module.Count(); ++m) {
      TModul* modul = stm->Module.GetModul(m);
      // The module, its channels, clocks and flags get their back links to their owners as the
      // trees are built.
      modul->SetSteuermodul(stm);
      const TModulClass* cls = GBasisDaten ? GBasisDaten->Katalog.FindClass(modul->ModulKlasse) : nullptr;
      const QString groupName = ToQString(cls ? cls->DisplayName : modul->ModulKlasse);
      std::string klasse = modul->ModulKlasse;
      // Upper-cased for a case-insensitive comparison with "INPUT PIR".
      for (char& c : klasse) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const bool pir = klasse == "INPUT PIR";
      const std::string modulCaption =
          FormatText(FormatNumbers("%s.%2.2d-%s", {modul->Adresse()}), {modul->ModulKennung, modul->DisplayName()});
      for (int side = 0; side < 2; ++side) {
        const bool inputs = side == 0;
        const TZYNListe& list = inputs ? static_cast<const TZYNListe&>(modul->Eingaenge()) : modul->Ausgaenge();
        // A module is listed once one of its channels is used (has a name), even when every named
        // output is reserved; its channel nodes are the named ones that can be bound.
        std::vector<TKanal*> channels;
        for (int c = 0; c < list.Count(); ++c) {
          TKanal* ch = inputs ? static_cast<TKanal*>(modul->Eingaenge().GetItem(c))
                              : static_cast<TKanal*>(modul->Ausgaenge().GetItem(c));
          ch->Modul = modul;
          ch->Steuermodul = stm;
          // A channel becomes a node only when its name is not blank; reserved outputs are left
          // out, while inputs are never excluded as reserved.
          if (!Trim(ch->DisplayName()).empty() && (inputs || !ch->Reserviert())) channels.push_back(ch);
        }
        // A side without used channels is skipped, except the inputs side of an "INPUT PIR".
        if (list.UsedCount() == 0 && !(inputs && pir)) continue;
        QTreeWidgetItem*& root = inputs ? inRoot : outRoot;
        // an "INPUT PIR" without inputs still stands in the inputs tree
        if (!root) root = new QTreeWidgetItem(inputs ? TVInputs : TVOutputs, QStringList(stmName));
        QTreeWidgetItem* group = ChildByText(root, groupName);
        QTreeWidgetItem* modNode = ObjectNode(group, modulCaption, nullptr);
        // An "INPUT PIR" gets its module node but no channel nodes.
        if (pir) continue;
        for (TKanal* ch : channels)
          ObjectNode(modNode,
                     FormatChannelName(modul->ModulKennung, modul->Adresse(), ch->Adresse(), ch->DisplayName(), 2), ch);
      }
    }
    if (stm->Uhren.Count() > 0) {
      auto* root = new QTreeWidgetItem(TVClocks, QStringList(stmName));
      for (int i = 0; i < stm->Uhren.Count(); ++i) {
        TUhr* uhr = stm->Uhren.GetUhr(i);
        uhr->Steuermodul = stm;
        // Clocks are grouped under the name of their clock type.
        QTreeWidgetItem* group = ChildByText(root, ToQString(GetUhrenTypName(static_cast<int>(uhr->UhrenTyp))));
        ObjectNode(group, FormatChannelName(TranslateText("UHR"), 0, uhr->Adresse(), uhr->DisplayName(), 3), uhr);
      }
    }
    if (stm->Merker.Count() > 0) {
      auto* root = new QTreeWidgetItem(TVFlags, QStringList(stmName));
      QTreeWidgetItem* group = ChildByText(root, ToQString(TranslateText("Merker")));
      for (int i = 0; i < stm->Merker.Count(); ++i) {
        TMerker* merker = stm->Merker.GetMerker(i);
        merker->Steuermodul = stm;
        ObjectNode(group, FormatChannelName(TranslateText("MRK"), 0, merker->Adresse(), merker->DisplayName(), 3),
                   merker);
      }
    }
  }
}

TVisuDesignFrame* TFrVisuEntwurf::PageOfRow(int row) const {
  // The list rows follow the project's page order, so a row is a page index; rows outside the
  // pages give nullptr.
  if (!GProjekt || row < 0) return nullptr;
  return dynamic_cast<TVisuDesignFrame*>(GProjekt->VisuProject().GetPage(row));
}

void TFrVisuEntwurf::FillPageList() {
  fFilling = true;
  PageList->clear();
  NavList->clear();
  if (GProjekt) {
    TVisuProject& visu = GProjekt->VisuProject();
    for (int i = 0; i < visu.PageCount(); ++i) {
      TVisuPage* page = visu.GetPage(i);
      auto* item = new QListWidgetItem(ToQString(PageListCaption(visu, *page)), PageList);
      // Rows are editable so that the user can rename pages in place.
      item->setFlags(item->flags() | Qt::ItemIsEditable);
      // NavList holds the same rows with the plain display name, so a row index names the same
      // page in both lists.
      NavList->addItem(ToQString(page->DisplayName()));
    }
  }
  fFilling = false;
}

void TFrVisuEntwurf::RefreshCaptions() {
  if (!GProjekt) return;
  fFilling = true;
  TVisuProject& visu = GProjekt->VisuProject();
  // Bounded by both counts, in case the list and the project briefly differ.
  for (int i = 0; i < PageList->count() && i < visu.PageCount(); ++i)
    PageList->item(i)->setText(ToQString(PageListCaption(visu, *visu.GetPage(i))));
  fFilling = false;
}

void TFrVisuEntwurf::AttachPage(TVisuDesignFrame* page) {
  page->setAutoFillBackground(true);
  // Each shown page reports new controls and changes back to this frame, and drops on it go
  // through AcceptsDrag and DropOn.
  page->OnNewControl = [this](TVisuBaseFrame*, TVisuComponent* c) { NewControl(c); };
  page->OnModified = [this] { Modified(); };
  page->HookDesignMouse();
  page->SetDragDropHandlers(
      [this](QWidget* s, QDragMoveEvent* e) { return AcceptsDrag(s, qobject_cast<QWidget*>(e->source())); },
      [this](QWidget* s, QDropEvent* e) { DropOn(s, qobject_cast<QWidget*>(e->source())); });
  page->ControlMenu = ControlMenu;
}

void TFrVisuEntwurf::ShowPage(TVisuDesignFrame* page) {
  // The previous page is parked first because QScrollArea::setWidget deletes the widget it
  // replaces.
  ParkShownPage();
  fCurrent = page;
  if (!page) {
    PageHeader->setText(TranslatedText(" Seite:"));
    return;
  }
  ScrollBox->setWidget(page);
  page->move(0, 0);
  page->show();
  // The column's width depends on the new page's width.
  FitLeftBox();
  AttachPage(page);
  PageHeader->setText(ToQString(TranslateText("Seite:") + " " + page->DisplayName()));
}

void TFrVisuEntwurf::SelectPage(int row) {
  // The list row is set under fFilling so that currentRowChanged does not call SelectPage again.
  if (!fFilling && PageList->currentRow() != row) {
    fFilling = true;
    PageList->setCurrentRow(row);
    fFilling = false;
  }
  ShowPage(PageOfRow(row));
}

void TFrVisuEntwurf::Modified() {
  if (GProjekt) GProjekt->Modified = true;
}

// ---- page commands -----------------------------------------------------------------------------------

void TFrVisuEntwurf::AddNewPage(TVisuDesignFrame* page) {
  TVisuProject& visu = GProjekt->VisuProject();
  // The name comes from the unique name source if there is one, else from the page count plus one.
  page->SetPageName(NewVisuPageName(GUniqueNames ? GUniqueNames->NewName() : std::to_string(visu.PageCount() + 1)));
  page->resize(visu.VisuDaten.PageWidth(), visu.VisuDaten.PageHeight());
  page->SetDesigning(true);
  // The project takes ownership of the page.
  visu.AddPage(std::unique_ptr<TVisuPage>(page));
  fFilling = true;
  auto* item = new QListWidgetItem(ToQString(PageListCaption(visu, *page)), PageList);
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  NavList->addItem(ToQString(page->DisplayName()));
  fFilling = false;
  // The new page is last in both the project and the list, so its row is shown.
  SelectPage(PageList->count() - 1);
  Modified();
}

TVisuDesignFrame* TFrVisuEntwurf::NewPage() {
  if (!GProjekt) return nullptr;
  auto* page = new TVisuDesignFrame;
  page->SetColor(TVisuColors::clWhite);
  page->DisplayNameText = TranslateText("Neue Seite");
  AddNewPage(page);
  return page;
}

void TFrVisuEntwurf::DeletePage() {
  if (!GProjekt || !fCurrent) return;
  TVisuDesignFrame* page = fCurrent;
  const int row = PageList->currentRow();
  // The page leaves the scroll box before the project gives it up.
  ShowPage(nullptr);
  // The index numbers of its controls stay taken, as those of a deleted control do.
  std::unique_ptr<TVisuPage> removed = DeleteVisuPage(GProjekt->VisuProject(), page);
  fFilling = true;
  // Both lists drop the same row, keeping them in step with the project.
  delete PageList->takeItem(row);
  delete NavList->takeItem(row);
  fFilling = false;
  // The page is destroyed only after its rows are gone.
  removed.reset();
  RefreshCaptions();
  // The page that moved into the deleted row is shown, or the last page when the last one went.
  if (PageList->count() > 0) SelectPage(std::min(row, PageList->count() - 1));
  Modified();
}

void TFrVisuEntwurf::SetAsStartPage() {
  if (!GProjekt || !fCurrent) return;
  if (SetStartPage(GProjekt->VisuProject(), *fCurrent)) Modified();
  // Captions are refreshed even when nothing changed, since the start page mark is part of each
  // caption.
  RefreshCaptions();
}

bool TFrVisuEntwurf::ExportPage(const std::string& fileName) {
  if (!fCurrent) return false;
  const std::string name = fCurrent->Name();
  // The file is written without the component name, and the name is restored afterwards whether
  // the save succeeded or not.
  fCurrent->SetPageName("");
  const bool ok = fCurrent->SavePageFile(fileName);
  fCurrent->SetPageName(name);
  return ok;
}

TVisuDesignFrame* TFrVisuEntwurf::ImportPage(const std::string& fileName) {
  if (!GProjekt) return nullptr;
  auto page = std::make_unique<TVisuDesignFrame>();
  page->SetDesigning(true);
  // A page that fails to load is destroyed by its unique_ptr, and no page is added.
  if (!page->LoadPageFile(fileName)) return nullptr;
  // Ownership goes through AddNewPage to the project.
  TVisuDesignFrame* raw = page.release();
  AddNewPage(raw);
  return raw;
}

bool TFrVisuEntwurf::InsertPicture(const std::string& fileName) {
  if (!fCurrent) return false;
  QImageReader reader(QString::fromStdString(fileName));
  const QImage image = reader.read();
  if (image.isNull()) return false;  // a picture that cannot be converted is ignored
  fCurrent->SetBitmap(image);
  fCurrent->update();
  Modified();
  return true;
}

void TFrVisuEntwurf::RenamePage(int row, const std::string& caption) {
  TVisuDesignFrame* page = PageOfRow(row);
  if (!page || !GProjekt) return;
  // PageNameFromCaption derives the name to store from the edited caption.
  const std::string name = PageNameFromCaption(GProjekt->VisuProject(), *page, caption);
  if (page->DisplayNameText != name) {
    page->DisplayNameText = name;
    Modified();
  }
  // The header shows the new name only when the renamed page is the one on display.
  if (page == fCurrent) PageHeader->setText(ToQString(TranslateText("Seite:") + " " + name));
  if (QListWidgetItem* nav = NavList->item(row)) nav->setText(ToQString(name));
  RefreshCaptions();
}

// ---- palette -------------------------------------------------------------------------------------------

void TFrVisuEntwurf::PaletteClick(int value) {
  // The arrow ends insertion mode; any other kind is checked in every tab that has it.
  if (value == -1) {
    RestoreTools();
  } else {
    for (QButtonGroup* g : fPaletteGroups)
      if (QAbstractButton* b = g->button(value)) b->setChecked(true);
  }
  // The page keeps the kind to insert on its next click.
  if (fCurrent) fCurrent->InsertComponent = value;
}

// Without a shown page, the arrow (-1) is reported.
int TFrVisuEntwurf::PaletteValue() const { return fCurrent ? fCurrent->InsertComponent : -1; }

void TFrVisuEntwurf::RestoreTools() {
  for (QButtonGroup* g : fPaletteGroups)
    if (QAbstractButton* b = g->button(kArrowButtonId)) b->setChecked(true);
  if (fCurrent) fCurrent->InsertComponent = -1;
}

void TFrVisuEntwurf::NewControl(TVisuComponent* c) {
  QWidget* w = c->Self();
  if (auto* t = dynamic_cast<ITranslator*>(w))
    for (int i = 0; i < t->GetTextCount(); ++i) t->SetText(i, TranslateText(t->GetText(i)));
  if (auto* d = dynamic_cast<IVisuDesigner*>(w))
    d->SetDragDropHandler(
        [this](QWidget* s, QDragMoveEvent* e) { return AcceptsDrag(s, qobject_cast<QWidget*>(e->source())); },
        [this](QWidget* s, QDropEvent* e) { DropOn(s, qobject_cast<QWidget*>(e->source())); });
  if (auto* h = dynamic_cast<IIndexTeleHandler*>(w); h && GProjekt)
    for (int i = 0; i < h->GetIndexCount(); ++i) h->SetIndex(i, GProjekt->VisuProject().IndexHandler.AllocateIndex());
  // After one insertion the palette returns to the arrow.
  RestoreTools();
  Modified();
}

void TFrVisuEntwurf::FitLeftBox() {
  // As wide as the six tabs, unless a narrower box (down to its least width) brings the whole page
  // into view; a page that scrolls anyway leaves the tabs their width.
  int width = fLeftWanted;
  if (fCurrent) {
    const int room = this->width() - fBody->spacing();
    const int page = fCurrent->width() + 2 * ScrollBox->frameWidth();
    // The box narrows only when that brings the whole page into view; e.g. room 1000, wanted width
    // 300, page 760: 700 < 760, and if kLeftBoxWidth were 200, then 800 >= 760, so the box gets
    // 240.
    if (room - width < page && room - kLeftBoxWidth >= page) width = room - page;
  }
  fLeftBox->setFixedWidth(width);
}

void TFrVisuEntwurf::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The column is refitted to the new width.
  FitLeftBox();
}

// ---- dragging and dropping -----------------------------------------------------------------------

bool TFrVisuEntwurf::AcceptsDrag(QWidget* control, QWidget* source) const {
  // Only controls in design mode take drops, and only from a known source widget.
  if (!dynamic_cast<IVisuDesigner*>(control) || !source) return false;
  const bool channelTree = source == TVInputs || source == TVOutputs || source == TVClocks;
  // Status and telegram controls take channels from the input, output and clock trees, never
  // flags.
  if (dynamic_cast<IVisuStatus*>(control) || dynamic_cast<ITeleHandler*>(control)) return channelTree;
  // Navigators take only entries of the navigation list.
  if (dynamic_cast<INavigator*>(control)) return source == NavList;
  // Index telegram controls also take flags.
  if (dynamic_cast<IIndexTeleHandler*>(control)) return channelTree || source == TVFlags;
  return false;
}

const TZYNBaseObject* TFrVisuEntwurf::DraggedObject(QWidget* source) const {
  auto* tree = qobject_cast<QTreeWidget*>(source);
  return tree ? ItemObject(tree->currentItem()) : nullptr;
}

void TFrVisuEntwurf::DropOn(QWidget* control, QWidget* source) {
  if (!GProjekt || !fCurrent || !AcceptsDrag(control, source)) return;
  TVisuProject& visu = GProjekt->VisuProject();
  if (auto* nav = dynamic_cast<INavigator*>(control); nav && source == NavList) {
    // The navigation row is a page index, so the target is that page of the project.
    TVisuPage* target = visu.GetPage(NavList->currentRow());
    if (!target) return;
    nav->SetTarget(VisuPageTarget(*target));
    control->update();
    Modified();
    return;
  }
  const TZYNBaseObject* object = DraggedObject(source);
  if (!object) return;
  auto* connector = dynamic_cast<IDispatchConnector*>(control);
  auto* summary = dynamic_cast<IVisuSummary*>(control);
  auto* tele = dynamic_cast<ITeleHandler*>(control);
  auto* index = dynamic_cast<IIndexTeleHandler*>(control);
  TSteuermodul* stm = nullptr;
  TModul* modul = nullptr;
  const TKanal* channel = nullptr;
  TKanalArt kind = TKanalArt::kaUnknown;
  // The channel is looked up by the internal name of the dragged node, in the list that matches
  // its tree; a flag finds none here.
  if (source == TVOutputs) {
    channel = GProjekt->FindAusgang(object->InternalName(), &stm, &modul);
    kind = TKanalArt::kaAusgang;
  } else if (source == TVInputs) {
    channel = GProjekt->FindEingang(object->InternalName(), &stm, &modul);
    kind = TKanalArt::kaEingang;
  } else if (source == TVClocks) {
    channel = GProjekt->FindUhr(object->InternalName(), &stm);  // no module: binds nothing
    kind = TKanalArt::kaUhr;
  }
  // Controls that bind a channel (connector) or collect channels (summary), without index
  // telegrams, need a control module, a module and a channel.
  if ((connector || summary) && !index) {
    if (!stm || !modul || !channel) return;
    // Controls are bound by the module's bus key rather than its list position.
    const int32_t m = modul->BusKey();
    const std::string name =
        VisuBindingName(TranslateText("STM.%2.2d.%s.%2.2d.%2.2d"), stm->Adresse(), modul->ModulKennung,
                        modul->Adresse(), channel->Adresse(), "", channel->DisplayName());
    if (connector)
      connector->SetBinding(stm->Adresse(), m, channel->Adresse(), kind, name);
    else
      summary->AddChannel(stm->Adresse(), m, channel->Adresse(), kind, name);
    control->update();
    // The channel is noted in the project's channel list; the last argument is false for bindings
    // and true for telegrams.
    NoteVisuChannel(visu.DispatcherList, stm->Adresse(), m, channel->Adresse(), kind, channel->InternalName(),
                    channel->DisplayName(), false);
    Modified();
    return;
  }
  if (tele) {
    // Telegram controls take only inputs and outputs.
    if (source != TVInputs && source != TVOutputs) return;
    if (!stm || !modul || !channel) return;
    const bool input = source == TVInputs;
    TTeleType type = input ? TTeleType::vtEinEmu : TTeleType::vtAusTele;
    // The telegram value is the module's shift for inputs or for outputs.
    const int32_t value = input ? modul->EinShift : modul->AusShift;
    std::string suffix;
    TEABaseFunction* command = ChooseCommand ? ChooseCommand(*channel, suffix) : nullptr;
    if (!command) return;  // no command chosen: the drop is abandoned
    int32_t parameter = -1;
    uint8_t bytes[2] = {0, 0};
    if (EditParameter && EditParameter(*command, bytes)) {
      // The two parameter bytes form a 16-bit value, low byte first; bytes {0x34, 0x12} give
      // 0x1234, and the telegram becomes a parameter telegram.
      parameter = bytes[0] | (bytes[1] << 8);
      type = TTeleType::vtAusParaTele;
    }
    const int32_t m = modul->BusKey();
    tele->SetTelegram(type, stm->Adresse(), m, channel->Adresse(), static_cast<int16_t>(command->Command), value,
                      parameter);
    if (auto* c = dynamic_cast<TVisuComponent*>(control))
      c->SetHint(VisuBindingName(TranslateText("STM.%2.2d.%s.%2.2d.%2.2d%s"), stm->Adresse(), modul->ModulKennung,
                                 modul->Adresse(), channel->Adresse(), suffix, channel->DisplayName()));
    control->update();
    NoteVisuChannel(visu.DispatcherList, stm->Adresse(), m, channel->Adresse(),
                    input ? TKanalArt::kaEingang : TKanalArt::kaAusgang, channel->InternalName(),
                    channel->DisplayName(), true);
    Modified();
    return;
  }
  if (index) {
    // The function-assignment dialog flags the project itself when its choice is taken.
    if (auto* c = dynamic_cast<TVisuComponent*>(control); c && ShowIndexFunction) ShowIndexFunction(c, object);
  }
}

// ---- control menu ---------------------------------------------------------------------------------

void TFrVisuEntwurf::ShowProperties(TVisuComponent* control) {
  if (!fCurrent || !control) return;
  std::unique_ptr<TVisuPropertyDialog> dialog = MakeVisuPropertyDialog(control, this);
  if (!dialog) return;
  dialog->exec();
  // A dialog only looked at and cancelled changes nothing, the project's flag included.
  const bool changed = dialog->ChangedControl();
  dialog.reset();
  if (changed) Modified();
}

void TFrVisuEntwurf::CenterControl(TVisuComponent* control) {
  if (!fCurrent || !control) return;
  QWidget* w = control->Self();
  QWidget* parent = w->parentWidget();
  if (!parent || !IsFrameControl(w)) return;
  // Centred in the parent: a 200-wide control in an 800-wide parent gets x = 300.
  const int x = (parent->width() - w->width()) / 2, y = (parent->height() - w->height()) / 2;
  // Designer controls place themselves; other widgets are moved directly.
  if (auto* d = dynamic_cast<IVisuDesigner*>(w))
    d->SetPosition(x, y);
  else
    w->move(x, y);
  Modified();
}

void TFrVisuEntwurf::DeleteControl(TVisuComponent* control) {
  if (!fCurrent || !control) return;
  QWidget* w = control->Self();
  if (w->parentWidget() != fCurrent) return;  // a part of a frame goes only with its frame
  // The control is detached from the page before it is deleted.
  w->setParent(nullptr);
  delete w;
  fCurrent->update();
  Modified();
}

}  // namespace zyn
