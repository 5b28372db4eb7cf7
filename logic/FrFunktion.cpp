/*
 * The page where links are made from an input object of a control module (a used module input or
 * feedback channel, a flag or a clock) to one or more output objects (used module outputs,
 * unreserved flags, groups with members, display texts). BuildTabs makes one tab per control
 * module that has both inputs and outputs, plus an "Übergreifend" tab, whose hidden control-module
 * choices let each half come from a different module. The control flows from the object combo to
 * the rows kept in fInRows or fOutRows, which parallel the grid rows below the fixed row, then to
 * the function combo, and from the current input row to the link list. While fUpdating is set, the
 * handlers triggered by refilling return at once, and each refill calls the next step itself.
 * FrameActivate installs the hint handler and rebuilds everything; FrameDeactivate drops every
 * pointer into the project and restores the previous hint handler.
 */
#include "logic/FrFunktion.h"

#include "compiler/ProjectCompile.h"
#include "compiler/interpreter/ToolGeneration.h"
#include "compiler/interpreter/ToolReport.h"
#include "logic/FrmVerbDetail.h"
#include "logic/FrmVerknwahl.h"
#include "logic/GlobalFuncs.h"
#include "logic/LinkListView.h"
#include "widgets/common/Mkgrid.h"
#include "logic/LogicDialogs.h"
#include "logic/SmallLogicDialogs.h"
#include "logic/core/LogicText.h"
#include "model/Anzeigetext.h"
#include "model/BasisDaten.h"
#include "model/EAFunktionen.h"
#include "model/Gruppe.h"
#include "model/Kanal.h"
#include "model/Merker.h"
#include "model/ModelText.h"
#include "model/Modul.h"
#include "model/ModulClassList.h"
#include "model/Uhr.h"
#include "model/UniqueNames.h"
#include "model/Verbindung.h"
#include "model/base/ZYNOptionen.h"
#include "platform/AppHint.h"
#include "platform/QtText.h"
#include "platform/WaitCursor.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "shell/GlobalGui.h"
#include "shell/MessageHandler.h"
#include "shell/Translation.h"
#include "widgets/common/PageTabBar.h"
#include "widgets/common/WidgetText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zyn {

namespace {

// Serves as the widget's object name and as the key under which option 0 stores the side bar
// checkbox.
const char* const kFrameName = "FrFunktion";
// The gap between the input and the output half.
constexpr int kHalvesGap = 6;

// The entries of the object lists.
enum TObjectEntry { oeModulClass = 0, oeUhren = 1, oeMerker = 2, oeGruppen = 3, oeTexte = 4 };

// Gives the catalog's display name of the module's class, or the raw class string without base
// data or a catalog entry. The object combos list these names, and OEingangChange and
// OAusgangChange find the modules again by comparing with this same function, so both places must
// keep using it.
std::string ClassName(const TModul& m) {
  if (GBasisDaten) {
    if (const TModulClass* c = GBasisDaten->Katalog.FindClass(m.ModulKlasse)) return c->DisplayName;
  }
  return m.ModulKlasse;
}

// Modules of this class, compared in upper case, are left out of both halves.
bool IsPir(const TModul& m) { return UpperCase(m.ModulKlasse) == "INPUT PIR"; }

// For a channel this builds module ID, module address and channel address, and uses "?" in place
// of the module part when no module holds the channel. Every other object gets its translated
// code, the control module's address padded to 2 digits and its number padded to 3: flag 7 on
// control module 3 gives the translated "MRK" followed by ".03.007".
std::string RowAddress(const TSteuermodul& stm, const TFrFunktion::TRow& row) {
  auto object = [&stm](const char* code, int number) {
    return ModelTranslate(code) + "." + ZeroPad(stm.Adresse(), 2) + "." + ZeroPad(number, 3);
  };
  switch (row.Kind) {
    case TLinkObjectKind::ModulKanal: {
      const auto* k = static_cast<const TKanal*>(row.Object);
      const TModul* m = ModulOfChannel(stm, *k);
      return (m ? m->ModulKennung + "." + ZeroPad(m->Adresse(), 2) : std::string("?")) + "." + ZeroPad(k->Adresse(), 2);
    }
    case TLinkObjectKind::Merker:
      return object("MRK", static_cast<const TKanal*>(row.Object)->Adresse());
    case TLinkObjectKind::Uhr:
      return object("UHR", static_cast<const TKanal*>(row.Object)->Adresse());
    case TLinkObjectKind::Anzeigetext:
      return object("AZT", static_cast<const TAnzeigetext*>(row.Object)->Adresse());
    case TLinkObjectKind::Gruppe:
      return object("GRP", static_cast<const TGruppe*>(row.Object)->Adresse());
    default:
      return {};
  }
}

// A grid without objects: the title row and one empty row, as a string grid always has.
void EmptyGrid(TMKGrid* grid) {
  grid->clearContents();
  grid->SetRowCount(0);
}

// The rows' objects from the grid's second row on, below the title row.
void FillGrid(TMKGrid* grid, const TSteuermodul& stm, const std::vector<TFrFunktion::TRow>& rows) {
  EmptyGrid(grid);
  // The grid has one row per object after the fixed rows, so grid row FixedRows()+r shows rows[r].
  // CurrentInputRow, SelectedOutputRows, PM1Popup and ShowTargetLinkList depend on that offset.
  grid->SetRowCount(static_cast<int>(rows.size()) + grid->FixedRows());
  for (size_t r = 0; r < rows.size(); ++r) {
    const int row = static_cast<int>(r) + grid->FixedRows();
    grid->SetCells(0, row, ToQString(RowAddress(stm, rows[r])));
    grid->SetCells(1, row, ToQString(rows[r].Object->DisplayName()));
  }
  grid->resizeColumnToContents(0);
  // The address column fits its contents but is never narrower than 65 pixels, its width from
  // MakeGrid.
  grid->setColumnWidth(0, std::max(65, grid->columnWidth(0)));
}

// The grid shows whole rows, allows no editing and leaves its context menu to BuildForm. width1 is
// only the first width of column 1; resizeEvent later widens it to the space that remains.
TMKGrid* MakeGrid(QWidget* parent, const char* name, int width1) {
  auto* grid = new TMKGrid(parent);
  grid->setObjectName(QLatin1String(name));
  grid->SetFixedCols(0);
  grid->SetColCount(2);
  grid->SetRowCount(0);
  grid->SetColNames({TranslatedText("Adresse"), TranslatedText("Bezeichnung")});
  // The row height is the font height plus 6 pixels; the minimum height below is derived from it.
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
  grid->setWordWrap(false);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setColumnWidth(0, 65);
  grid->setColumnWidth(1, width1);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // Its caption row and two rows to choose from, however low the page is (the programme's 640 x 480).
  grid->setMinimumHeight(3 * grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth() +
                         grid->horizontalScrollBar()->sizeHint().height());
  return grid;
}

// The tool expansion's progress shown in the window "Verbindungen erzeugen".
class TCreateReport : public IToolReport {
 public:
  // The report refers to the form. In ShowLinkList the form is declared before the report, so the
  // form outlives it.
  explicit TCreateReport(TFrmCreateVerbindungen& form) : fForm(form) {}
  void SetOverallMaximum(int maximum) override {
    // A maximum of at least 1 keeps the bar from having a zero range, since a bar with minimum and
    // maximum both 0 shows a busy indicator in Qt instead of progress.
    fForm.PB->setMaximum(std::max(1, maximum));
    fForm.PB->setValue(0);
  }
  void StepOverall() override { fForm.PB->setValue(fForm.PB->value() + 1); }
  // "STM.n - name" as the generation writes it: the text replaces the label's design text
  // "Bearbeite: ".
  void SetCaption(const std::string& text) override { fForm.Label3->setText(ToQString(text)); }
  // Repaints the progress window during generation but keeps clicks and keys from reaching the
  // page until the generation is done.
  void ProcessMessages() override { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
  // A tool that cannot be expanded: the user is told, and the list shows the links of the others.
  void ToolFailed(const TZYNFunction&, const std::string& message, const std::string&) override {
    TranslatedMessageDlg(message, mtError, mbOK);
  }

 private:
  TFrmCreateVerbindungen& fForm;
};

}  // namespace

// Builds the widgets only; nothing is filled until FrameActivate.
TFrFunktion::TFrFunktion(QWidget* parent) : QWidget(parent) {
  setObjectName(QLatin1String(kFrameName));
  BuildForm();
}

// If the page is destroyed while still active, this puts back the hint handler that FrameActivate
// replaced.
TFrFunktion::~TFrFunktion() {
  if (fHintInstalled) SetHintHandler(std::move(fSavedHint));
}

// Creates the top bar, the tab bar, both halves, the buttons, the link list and both context
// menus, then wires all signals. The widget pointers are set here and used by every other method.
void TFrFunktion::BuildForm() {
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  BtnSumme = new QToolButton(this);
  BtnSumme->setObjectName(QStringLiteral("BtnSumme"));
  BtnSumme->setCheckable(true);
  BtnSumme->setText(TranslatedText("Alle"));
  BtnSumme->setToolTip(TranslatedText("Alle Verbindungen anzeigen"));
  BtnSumme->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  FStyle = new QCheckBox(TranslatedText("Outlookbar automatisch ausblenden"), this);
  FStyle->setObjectName(QStringLiteral("FStyle"));
  top->addWidget(BtnSumme);
  top->addStretch(1);
  top->addWidget(FStyle);
  layout->addLayout(top);
  TC = new TPageTabBar(this);
  layout->addWidget(TC);

  // Builds one half as a group box: a control-module combo across the top, the object and function
  // combos with their labels, and the grid. It hands the widgets back through the reference
  // parameters.
  auto side = [this](const char* title, const char* objectLabel, const char* functionLabel, QComboBox*& objects,
                     QComboBox*& functions, QComboBox*& stm, TMKGrid*& grid, const char* gridName, int width1) {
    auto* box = new QGroupBox(TranslatedText(title), this);
    auto* g = new QGridLayout(box);
    stm = new QComboBox(box);
    objects = new QComboBox(box);
    functions = new QComboBox(box);
    g->addWidget(stm, 0, 0, 1, 2);
    g->addWidget(new QLabel(TranslatedText(objectLabel), box), 1, 0);
    g->addWidget(objects, 1, 1);
    g->addWidget(new QLabel(TranslatedText(functionLabel), box), 2, 0);
    g->addWidget(functions, 2, 1);
    grid = MakeGrid(box, gridName, width1);
    g->addWidget(grid, 3, 0, 1, 2);
    g->setColumnStretch(1, 1);
    // Stays hidden on module tabs; SelectTab shows it only for the "Übergreifend" tab.
    stm->setVisible(false);
    return box;
  };
  // Below the tab control, as wide as it: the input half, 6 pixels, the output half (FrameResize).
  auto* halves = new QHBoxLayout;
  halves->setSpacing(kHalvesGap);
  fInputHalf =
      side("Eingänge", "Eingangsobjekt:", "Eingangsfunktion:", OEingang, BEingang, CSTMEin, EGrid, "EGrid", 142);
  halves->addWidget(fInputHalf, 1);
  halves->addWidget(
      side("Ausgänge", "Ausgangsobjekt:", "Ausgangsfunktion:", OAusgang, BAusgang, CSTMAus, AGrid, "AGrid", 141), 1);
  // The halves take stretch 3 and the link list stretch 2 of the page's height.
  layout->addLayout(halves, 3);
  // One input row is the source at a time. Several output rows can be chosen so that one click
  // links the source to each of them.
  EGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  AGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);

  auto* buttons = new QHBoxLayout;
  BtnVerbinde = new QPushButton(TranslatedText("Verbinden"), this);
  BtnLogisch = new QPushButton(TranslatedText("Log. Verknüpfen"), this);
  BtnDelete = new QPushButton(TranslatedText("Löschen"), this);
  // Stays disabled until the link list shows a selected link (EGridClick, AddInputLink).
  BtnDelete->setEnabled(false);
  for (QPushButton* b : {BtnVerbinde, BtnLogisch, BtnDelete}) buttons->addWidget(b);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  // The viewport's mouse moves reach eventFilter, which shows the hint of the link under the
  // mouse.
  LVerbindungen = new TLinkList(false, this);
  LVerbindungen->setObjectName(QStringLiteral("LVerbindungen"));
  LVerbindungen->setMouseTracking(true);
  LVerbindungen->viewport()->installEventFilter(this);
  LVerbindungen->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(LVerbindungen, 2);

  KM = new QMenu(this);
  KMCut = KM->addAction(TranslatedText("Ausschneiden"), this, &TFrFunktion::AusschneidenClick);
  KMCopy = KM->addAction(TranslatedText("Kopieren"), this, &TFrFunktion::CopySelectedLinks);
  KMPaste = KM->addAction(TranslatedText("Einfügen"), this, &TFrFunktion::EinfuegenClick);
  KMDelete = KM->addAction(TranslatedText("Löschen"), this, &TFrFunktion::BtnDeleteClick);
  KM->addSeparator();
  KMConvert = KM->addAction(TranslatedText("Zu Verknüpfung konvertieren"), this, &TFrFunktion::ConvertClick);
  PM1 = new QMenu(this);
  PMConnect = PM1->addAction(TranslatedText("Verbinden"), this, &TFrFunktion::BtnVerbindeClick);
  PMLogic = PM1->addAction(TranslatedText("Log. Verknüpfen"), this, &TFrFunktion::BtnLogischClick);
  PMDelete = PM1->addAction(TranslatedText("Löschen"), this, &TFrFunktion::BtnDeleteClick);
  PMDelete->setEnabled(false);
  PM1->addSeparator();
  // These two actions have no slot; the grid's context menu lambda compares the action that exec
  // returns with them.
  PMList = PM1->addAction(TranslatedText("Verbindungsliste..."));
  PMListAll = PM1->addAction(TranslatedText("Verbindungsliste incl. Tools u. Gruppen"));

  // Removing and adding tabs in BuildTabs, and setting the index in SelectTab, both emit
  // currentChanged; fUpdating keeps those from re-entering SelectTab.
  connect(TC, &QTabBar::currentChanged, this, [this](int index) {
    if (!fUpdating) SelectTab(index);
  });
  // activated is emitted only for a choice by the user, so the setCurrentIndex calls in SelectTab
  // do not refill a half a second time.
  connect(CSTMEin, &QComboBox::activated, this,
          [this] { FillInputObjects(static_cast<TSteuermodul*>(CSTMEin->currentData().value<void*>())); });
  connect(CSTMAus, &QComboBox::activated, this,
          [this] { FillOutputObjects(static_cast<TSteuermodul*>(CSTMAus->currentData().value<void*>())); });
  // currentIndexChanged also fires on clear and addItem while the combo is being filled; the guard
  // ignores those and the filling method calls OEingangChange itself.
  connect(OEingang, &QComboBox::currentIndexChanged, this, [this] {
    if (!fUpdating) OEingangChange();
  });
  connect(OAusgang, &QComboBox::currentIndexChanged, this, [this] {
    if (!fUpdating) OAusgangChange();
  });
  // No guard is needed here: these handlers only set the tooltip and show a hint.
  connect(BEingang, &QComboBox::currentIndexChanged, this, &TFrFunktion::BEingangChange);
  connect(BAusgang, &QComboBox::currentIndexChanged, this, &TFrFunktion::BAusgangChange);
  connect(EGrid, &QTableWidget::itemSelectionChanged, this, &TFrFunktion::EGridClick);
  connect(AGrid, &QTableWidget::itemSelectionChanged, this, &TFrFunktion::AGridClick);
  connect(BtnVerbinde, &QPushButton::clicked, this, &TFrFunktion::BtnVerbindeClick);
  connect(BtnLogisch, &QPushButton::clicked, this, &TFrFunktion::BtnLogischClick);
  connect(BtnDelete, &QPushButton::clicked, this, &TFrFunktion::BtnDeleteClick);
  connect(BtnSumme, &QToolButton::clicked, this, &TFrFunktion::BtnSummeClick);
  connect(LVerbindungen, &QListWidget::itemDoubleClicked, this, &TFrFunktion::LVerbindungenDblClick);
  // Actions are enabled for the current state before the menu opens.
  connect(LVerbindungen, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    KMPopup();
    KM->exec(LVerbindungen->viewport()->mapToGlobal(at));
  });
  // The same lambda serves both grids; exec returns nullptr when the menu is dismissed, which
  // matches neither list action.
  for (QTableWidget* grid : {EGrid, AGrid}) {
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
      const bool output = grid == AGrid;
      PM1Popup(output);
      QAction* chosen = PM1->exec(grid->viewport()->mapToGlobal(at));
      if (chosen == PMList || chosen == PMListAll) {
        // The "incl. Tools u. Gruppen" entry also generates the tool and group links before
        // listing.
        const bool generate = chosen == PMListAll;
        output ? ShowTargetLinkList(generate) : ShowSourceLinkList(generate);
      }
    });
  }
  // The choice is stored at once and the side bar is collapsed or expanded to match, not only when
  // the page is left.
  connect(FStyle, &QCheckBox::clicked, this, [](bool checked) {
    SetFrameOption(kFrameName, 0, checked);
    if (IMessageHandler* h = GetMessageHandler()) checked ? h->CollapseSideBar() : h->ExpandSideBar();
  });
}

// --- lifecycle ---

bool TFrFunktion::ApplicationHint(QWidget* widget, const QPoint& globalPos) {
  // Counts the widget itself and any of its children, such as a combo's popup parts.
  auto within = [widget](QWidget* w) { return widget == w || (widget && w->isAncestorOf(widget)); };
  for (QComboBox* box : {BEingang, BAusgang}) {
    if (!within(box)) continue;
    CancelHint();
    // Function hints get a far longer hide pause than the 2000 used elsewhere on the page, so long
    // texts can be read.
    SetHintHidePause(65535);
    ActivateHint(box, globalPos, box->toolTip());
    // True means the hint was handled here; every other path returns false and leaves the hint to
    // the default handling.
    return true;
  }
  if (within(LVerbindungen)) {
    // The link list keeps its hint longer only while a link is selected; its text comes from the
    // tooltip that HintForRow sets.
    if (!LVerbindungen->selectedItems().isEmpty()) SetHintHidePause(65535);
    return false;
  }
  SetHintHidePause(2000);
  return false;
}

// Restores the checkbox, installs the hint handler once while keeping the previous one, and
// rebuilds the tabs from the current project.
void TFrFunktion::FrameActivate() {
  FStyle->setChecked(GetFrameOption(kFrameName, 0));
  if (!fHintInstalled) {
    fSavedHint = SetHintHandler([this](QWidget* w, const QPoint& p) { return ApplicationHint(w, p); });
    fHintInstalled = true;
  }
  // The clipboard lasts only for one visit of the page and is emptied on entry and on exit.
  fClipboard.clear();
  BuildTabs();
  if (TC->count() > 0)
    SelectTab(0);
  else
    ClearAll();  // no tab: nothing of an earlier project or visit stays offered
}

// Clears all sides first, since the rows and combos hold pointers into the project, which may
// change or close after the page is left.
void TFrFunktion::FrameDeactivate() {
  fClipboard.clear();
  ClearAll();
  SetFrameOption(kFrameName, 0, FStyle->isChecked());
  if (fHintInstalled) {
    SetHintHandler(std::move(fSavedHint));
    // Leaves the moved-from handler in a known empty state; fHintInstalled keeps the destructor
    // from restoring it a second time.
    fSavedHint = {};
    fHintInstalled = false;
  }
  CancelHint();
}

void TFrFunktion::SetModified() {
  if (GProjekt) GProjekt->Modified = true;
}

// One tab per control module with at least one input and one output, with the module pointer as
// tab data. The "Übergreifend" tab, with null data, is added only for more than one control module
// and at least two tabs: of 3 modules of which 2 qualify, 2 tabs plus "Übergreifend"; with only 1
// qualifying, no cross tab.
void TFrFunktion::BuildTabs() {
  // Each removeTab and addTab emits currentChanged; without the flag SelectTab would run on a
  // half-built tab bar.
  fUpdating = true;
  while (TC->count() > 0) TC->removeTab(0);
  int added = 0;
  if (GProjekt) {
    for (int i = 0; i < GProjekt->Steuermodule.Count(); ++i) {
      TSteuermodul* stm = GProjekt->Steuermodule.GetSteuermodul(i);
      if (stm->EingangsCount() > 0 && stm->AusgangsCount() > 0) {
        const int tab = TC->addTab(ToQString(stm->DisplayName()));
        TC->setTabData(tab, QVariant::fromValue(static_cast<void*>(stm)));
        ++added;
      }
    }
    if (GProjekt->Steuermodule.Count() > 1 && added > 1) {
      const int tab = TC->addTab(TranslatedText("Übergreifend"));
      TC->setTabData(tab, QVariant::fromValue(static_cast<void*>(nullptr)));
    }
  }
  fUpdating = false;
}

// The user interface is locked during the refill, and the destructor of unlock releases it on
// every way out, returns and exceptions alike.
void TFrFunktion::SelectTab(int index) {
  IMessageHandler* handler = GetMessageHandler();
  if (handler) handler->LockUserInterface();
  struct TUnlock {
    IMessageHandler* H;
    ~TUnlock() {
      if (H) H->UnlockUserInterface();
    }
  } unlock{handler};
  fUpdating = true;
  // Setting the index emits currentChanged, which would call SelectTab again without the flag.
  if (TC->currentIndex() != index) TC->setCurrentIndex(index);
  fUpdating = false;
  ClearAll();
  // A null pointer in the tab data marks the "Übergreifend" tab.
  auto* stm = static_cast<TSteuermodul*>(TC->tabData(index).value<void*>());
  fCrossTab = stm == nullptr;
  if (stm != nullptr) {
    FillInputObjects(stm);
    FillOutputObjects(stm);
    return;
  }
  if (!GProjekt) return;
  // On the cross tab, the input choices list every control module with inputs and the output
  // choices every one with outputs, so the two halves may use different modules.
  for (int i = 0; i < GProjekt->Steuermodule.Count(); ++i) {
    TSteuermodul* s = GProjekt->Steuermodule.GetSteuermodul(i);
    if (s->EingangsCount() > 0)
      CSTMEin->addItem(ToQString(s->DisplayName()), QVariant::fromValue(static_cast<void*>(s)));
    if (s->AusgangsCount() > 0)
      CSTMAus->addItem(ToQString(s->DisplayName()), QVariant::fromValue(static_cast<void*>(s)));
  }
  // Without any module having inputs, both halves stay empty and the choices stay hidden, even
  // when outputs exist.
  if (CSTMEin->count() > 0) {
    CSTMEin->setCurrentIndex(0);
    CSTMAus->setCurrentIndex(CSTMAus->count() > 0 ? 0 : -1);
    CSTMEin->setVisible(true);
    CSTMAus->setVisible(true);
    FillInputObjects(static_cast<TSteuermodul*>(CSTMEin->itemData(0).value<void*>()));
    if (CSTMAus->count() > 0) FillOutputObjects(static_cast<TSteuermodul*>(CSTMAus->itemData(0).value<void*>()));
  }
}

// Both sides, the link list and the control-module choices of "Übergreifend", whose entries point
// into the project's control modules (a closed project or a deleted module leaves none behind).
void TFrFunktion::ClearAll() {
  // fCrossTab is reset so that ShowChannelLinks filters for local links until SelectTab sets it
  // again.
  ClearInputSide();
  ClearOutputSide();
  fCrossTab = false;
  for (QComboBox* choice : {CSTMEin, CSTMAus}) {
    choice->clear();
    choice->setVisible(false);
  }
  UpdateButtons();
}

// The link list belongs to the input half because it shows links of the current input row.
// Clearing fInListName forces FillFunctionCombo to refill next time.
void TFrFunktion::ClearInputSide() {
  fUpdating = true;
  EmptyGrid(EGrid);
  fInRows.clear();
  OEingang->clear();
  BEingang->clear();
  LVerbindungen->Clear();
  fInListName.clear();
  fInStm = nullptr;
  BtnDelete->setEnabled(false);
  fUpdating = false;
}

void TFrFunktion::ClearOutputSide() {
  fUpdating = true;
  EmptyGrid(AGrid);
  fOutRows.clear();
  OAusgang->clear();
  BAusgang->clear();
  fOutListName.clear();
  fOutStm = nullptr;
  fUpdating = false;
}

// --- object lists and rows ---

void TFrFunktion::FillInputObjects(TSteuermodul* stm) {
  // Adds one entry per class name, in module order, for modules that are not PIR and have a used
  // input or feedback, then "Uhren" and "Merker" when the module has any. fInStm is set before the
  // early return, so a null module leaves the half empty.
  ClearInputSide();
  fInStm = stm;
  if (stm == nullptr) return;
  fUpdating = true;
  std::vector<std::string> names;
  for (int i = 0; i < stm->Module.Count(); ++i) {
    TModul* m = stm->Module.GetModul(i);
    if (IsPir(*m)) continue;
    if (m->Eingaenge().UsedCount() == 0 && m->Rueckmeldungen().UsedCount() == 0) continue;
    const std::string name = ClassName(*m);
    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
    names.push_back(name);
    // Every class entry carries the same value oeModulClass; OEingangChange tells the classes
    // apart by the shown text.
    OEingang->addItem(ToQString(name), oeModulClass);
  }
  if (stm->Uhren.Count() > 0) OEingang->addItem(TranslatedText("Uhren"), oeUhren);
  if (stm->Merker.Count() > 0) OEingang->addItem(TranslatedText("Merker"), oeMerker);
  // Signals were muted while filling, so OEingangChange is called directly once the first entry is
  // current.
  OEingang->setCurrentIndex(OEingang->count() > 0 ? 0 : -1);
  fUpdating = false;
  OEingangChange();
}

// Collects module classes with used outputs, then "Merker" when unreserved flags exist, "Gruppen"
// when groups have members, and "Anzeigetexte" when display texts exist. All are sorted by
// CompareText; the stable sort keeps the order of equal names.
void TFrFunktion::FillOutputObjects(TSteuermodul* stm) {
  ClearOutputSide();
  fOutStm = stm;
  if (stm == nullptr) return;
  fUpdating = true;
  std::vector<std::pair<std::string, int>> entries;
  for (int i = 0; i < stm->Module.Count(); ++i) {
    TModul* m = stm->Module.GetModul(i);
    if (IsPir(*m) || m->Ausgaenge().UsedCount() == 0) continue;
    const std::string name = ClassName(*m);
    if (std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return e.first == name; }))
      entries.emplace_back(name, oeModulClass);
  }
  if (stm->Merker.CountNotReserved() > 0) entries.emplace_back(ModelTranslate("Merker"), oeMerker);
  if (stm->Gruppen.Count() > 0 && stm->Gruppen.MemberCount() > 0)
    entries.emplace_back(ModelTranslate("Gruppen"), oeGruppen);
  if (stm->Texte.Count() > 0) entries.emplace_back(ModelTranslate("Anzeigetexte"), oeTexte);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return CompareText(a.first, b.first) < 0; });
  for (const auto& e : entries) OAusgang->addItem(ToQString(e.first), e.second);
  OAusgang->setCurrentIndex(OAusgang->count() > 0 ? 0 : -1);
  fUpdating = false;
  OAusgangChange();
}

// Rebuilds fInRows for the chosen entry and fills the grid. If any rows exist, it selects the
// first one and runs EGridClick for it, which fills the function combo and the link list.
void TFrFunktion::OEingangChange() {
  fUpdating = true;
  fInRows.clear();
  fInListName.clear();
  TSteuermodul* stm = fInStm;
  if (stm != nullptr && OEingang->currentIndex() >= 0) {
    const int entry = OEingang->currentData().toInt();
    const std::string text = FromQString(OEingang->currentText());
    if (entry == oeModulClass) {
      for (int i = 0; i < stm->Module.Count(); ++i) {
        TModul* m = stm->Module.GetModul(i);
        // Each module of the chosen class adds its used inputs, then its used feedbacks; both
        // count as module channels.
        if (ClassName(*m) != text || IsPir(*m)) continue;
        for (int k = 0; k < m->Eingaenge().Count(); ++k)
          if (m->Eingaenge().GetItem(k)->Used())
            fInRows.push_back({TLinkObjectKind::ModulKanal, m->Eingaenge().GetItem(k)});
        for (int k = 0; k < m->Rueckmeldungen().Count(); ++k)
          if (m->Rueckmeldungen().GetItem(k)->Used())
            fInRows.push_back({TLinkObjectKind::ModulKanal, m->Rueckmeldungen().GetItem(k)});
      }
    } else if (entry == oeMerker) {
      // The input half lists all flags, reserved ones too, where the output half skips reserved
      // flags.
      for (int i = 0; i < stm->Merker.Count(); ++i)
        fInRows.push_back({TLinkObjectKind::Merker, stm->Merker.GetItem(i)});
    } else if (entry == oeUhren) {
      for (int i = 0; i < stm->Uhren.Count(); ++i) fInRows.push_back({TLinkObjectKind::Uhr, stm->Uhren.GetItem(i)});
    }
    FillGrid(EGrid, *stm, fInRows);
  } else {
    EmptyGrid(EGrid);
  }
  // The selection is set while fUpdating is still true, so the itemSelectionChanged handler
  // returns at once; EGridClick runs explicitly after the flag is cleared.
  if (!fInRows.empty()) {
    EGrid->setCurrentCell(EGrid->FixedRows(), 0);
    EGrid->selectRow(EGrid->FixedRows());
  }
  fUpdating = false;
  if (!fInRows.empty()) EGridClick();
  UpdateButtons();
}

// Works like the input half, but fills the output function combo from the first row directly
// instead of through AGridClick. The catch clears fUpdating before rethrowing, so the page's
// handlers are not left muted after a failure.
void TFrFunktion::OAusgangChange() {
  fUpdating = true;
  fOutRows.clear();
  fOutListName.clear();
  TSteuermodul* stm = fOutStm;
  try {
    if (stm != nullptr && OAusgang->currentIndex() >= 0) {
      const int entry = OAusgang->currentData().toInt();
      const std::string text = FromQString(OAusgang->currentText());
      if (entry == oeModulClass) {
        for (int i = 0; i < stm->Module.Count(); ++i) {
          TModul* m = stm->Module.GetModul(i);
          if (ClassName(*m) != text || IsPir(*m)) continue;
          for (int k = 0; k < m->Ausgaenge().Count(); ++k)
            if (m->Ausgaenge().GetItem(k)->Used())
              fOutRows.push_back({TLinkObjectKind::ModulKanal, m->Ausgaenge().GetItem(k)});
        }
      } else if (entry == oeMerker) {
        for (int i = 0; i < stm->Merker.Count(); ++i)
          if (!stm->Merker.GetItem(i)->Reserviert())
            fOutRows.push_back({TLinkObjectKind::Merker, stm->Merker.GetItem(i)});
      } else if (entry == oeUhren) {
        for (int i = 0; i < stm->Uhren.Count(); ++i) fOutRows.push_back({TLinkObjectKind::Uhr, stm->Uhren.GetItem(i)});
      } else if (entry == oeTexte) {
        for (int i = 0; i < stm->Texte.Count(); ++i)
          fOutRows.push_back({TLinkObjectKind::Anzeigetext, stm->Texte.GetItem(i)});
      } else if (entry == oeGruppen) {
        // Groups without members get no row, as FillOutputObjects lists "Gruppen" only when some
        // group has members.
        for (int i = 0; i < stm->Gruppen.Count(); ++i)
          if (stm->Gruppen.GetItem(i)->Members().Count() > 0)
            fOutRows.push_back({TLinkObjectKind::Gruppe, stm->Gruppen.GetItem(i)});
      }
      FillGrid(AGrid, *stm, fOutRows);
    } else {
      EmptyGrid(AGrid);
    }
    if (!fOutRows.empty()) {
      // The combo is filled before the row is selected; the AGridClick this triggers returns
      // because fUpdating is still true.
      FillFunctionCombo(BAusgang, fOutRows[0].Object, fOutListName, false);
      AGrid->setCurrentCell(AGrid->FixedRows(), 0);
      AGrid->selectRow(AGrid->FixedRows());
    } else {
      BAusgang->clear();
    }
  } catch (...) {
    fUpdating = false;
    throw;
  }
  UpdateButtons();
  fUpdating = false;
}

// The command list name decides what the combo holds. When it equals listName from the last fill,
// the combo and the user's chosen function stay as they are: moving between two rows of the same
// list keeps the function. An init clock always refills the combo.
void TFrFunktion::FillFunctionCombo(QComboBox* box, TZYNBaseObject* object, std::string& listName, bool inputSide) {
  if (object == nullptr) {
    box->clear();
    return;
  }
  const auto* clock = dynamic_cast<TUhr*>(object);
  const bool initClock = clock != nullptr && clock->IsInitClock();
  const std::string name = inputSide ? InputCommandListName(*object)
                                     : OutputCommandListName(*object, *static_cast<IModelLookup*>(GProjekt.get()));
  if (!listName.empty() && name == listName && !initClock) return;
  FillCommandCombo(box, object, inputSide);
  // On the input half an init clock leaves listName empty, so the next row refills the combo
  // whatever its list.
  listName = initClock && inputSide ? std::string() : name;
}

// The entries hold pointers to the functions as data; nullptr when nothing is chosen.
TEABaseFunction* TFrFunktion::SelectedFunction(QComboBox* box) const {
  return box->currentIndex() < 0 ? nullptr : static_cast<TEABaseFunction*>(box->currentData().value<void*>());
}

// Subtracts the fixed rows to index fInRows; outside the range, for instance with an empty grid,
// the result is a default TRow whose Object the callers check.
TFrFunktion::TRow TFrFunktion::CurrentInputRow() const {
  const int r = EGrid->currentRow() - EGrid->FixedRows();
  return r >= 0 && r < static_cast<int>(fInRows.size()) ? fInRows[static_cast<size_t>(r)] : TRow{};
}

// Gives the selected output rows in fOutRows order. Without any selection it falls back to the
// current row, so a grid that only has a focused row still links to it.
std::vector<TFrFunktion::TRow> TFrFunktion::SelectedOutputRows() const {
  std::vector<TRow> rows;
  for (int r = 0; r < static_cast<int>(fOutRows.size()); ++r) {
    if (AGrid->selectionModel()->isRowSelected(r + AGrid->FixedRows(), QModelIndex())) rows.push_back(fOutRows[static_cast<size_t>(r)]);
  }
  if (rows.empty()) {
    const int r = AGrid->currentRow() - AGrid->FixedRows();
    if (r >= 0 && r < static_cast<int>(fOutRows.size())) rows.push_back(fOutRows[static_cast<size_t>(r)]);
  }
  return rows;
}

namespace {

// Puts the function's hint, wrapped at 45, into the tooltip. False when no function is chosen,
// which stops BEingangChange from showing a hint.
bool SetFunctionHint(QComboBox* box, TEABaseFunction* f) {
  if (!f) return false;
  box->setToolTip(ToQString(WrapHintText(f->FunctionHint, 45)));
  return true;
}

}  // namespace

void TFrFunktion::BEingangChange() {
  // The input function's hint is shown at once, in place of any hint shown.
  if (!SetFunctionHint(BEingang, SelectedFunction(BEingang))) return;
  CancelHint();
  // The hint appears at the combo's top-left corner, only while the combo is visible.
  if (BEingang->isVisible()) ActivateHint(BEingang, BEingang->mapToGlobal(QPoint(0, 0)), BEingang->toolTip());
}

void TFrFunktion::BAusgangChange() { SetFunctionHint(BAusgang, SelectedFunction(BAusgang)); }

// Ignored during refills. For the current input row it refills the function combo, lists its links
// (or all links with "Alle"), shows the function's hint and makes the first link current.
void TFrFunktion::EGridClick() {
  if (fUpdating) return;
  const TRow row = CurrentInputRow();
  FillFunctionCombo(BEingang, row.Object, fInListName, true);
  RefreshLinkList();
  BEingangChange();
  if (LVerbindungen->count() > 0) {
    LVerbindungen->setCurrentRow(0);
  }
  BtnDelete->setEnabled(!LVerbindungen->selectedItems().isEmpty());
}

// Fills the output function combo from the first selected row, so when several rows are chosen,
// the first one decides the list.
void TFrFunktion::AGridClick() {
  if (fUpdating) return;
  // A row without an object cannot be selected: an empty output grid keeps no selection.
  if (fOutRows.empty() && AGrid->selectionModel()->hasSelection()) {
    AGrid->clearSelection();
    return;
  }
  const std::vector<TRow> rows = SelectedOutputRows();
  if (!rows.empty()) FillFunctionCombo(BAusgang, rows.front().Object, fOutListName, false);
  BAusgangChange();
}

// The link buttons need entries in both object combos and are off for flag-to-flag and
// clock-to-clock choices. Delete is switched off only when the link list is empty; other callers
// switch it on.
void TFrFunktion::UpdateButtons() {
  if (LVerbindungen->count() == 0) BtnDelete->setEnabled(false);
  bool enabled = OEingang->count() > 0 && OAusgang->count() > 0;
  if (enabled) {
    const int in = OEingang->currentData().toInt();
    const int out = OAusgang->currentData().toInt();
    if ((in == oeMerker && out == oeMerker) || (in == oeUhren && out == oeUhren)) enabled = false;
  }
  BtnVerbinde->setEnabled(enabled);
  BtnLogisch->setEnabled(enabled);
}

// --- making links ---

namespace {

// Plain links allow a clock input only to module channels, flags, groups and display texts; a
// channel or flag input may go to any object kind except None; any other input is refused.
bool PlainAllowed(TLinkObjectKind in, TLinkObjectKind out) {
  using K = TLinkObjectKind;
  if (in == K::Uhr) return out == K::ModulKanal || out == K::Merker || out == K::Gruppe || out == K::Anzeigetext;
  if (in == K::ModulKanal || in == K::Merker) return out != K::None;
  return false;
}

// Logic links never target a clock or None; a flag input may target anything but a flag; channel
// and clock inputs may target any remaining kind.
bool LogicAllowed(TLinkObjectKind in, TLinkObjectKind out) {
  using K = TLinkObjectKind;
  if (out == K::Uhr || out == K::None) return false;
  if (in == K::Merker) return out != K::Merker;
  return in == K::ModulKanal || in == K::Uhr;
}

}  // namespace

// Takes ownership of the link. Flags and clocks always append it and set Parent here. Channels
// insert it right after the current list entry, or append it, and the list shows it at its
// VisibleIndex.
void TFrFunktion::AddInputLink(TKanal& source, std::unique_ptr<TVerbindung> link) {
  TVerbindung* raw = link.get();
  TVerbindungsListe& list = source.Verbindungen();
  if (dynamic_cast<TMerker*>(&source) || dynamic_cast<TUhr*>(&source)) {
    raw->Parent = &source;
    const int index = list.Add(std::move(link));
    LVerbindungen->PutLink(raw, index);
  } else {
    // Example: with the current row 2 of 5 entries, s is 3 and the link goes in after it. No
    // current row gives 0, and the last row gives s equal to count; both append.
    const int s = LVerbindungen->currentRow() + 1;
    int index;
    if (s > 0 && s < LVerbindungen->count()) {
      index = list.InsertLink(s, std::move(link));
    } else {
      index = list.Add(std::move(link));
    }
    LVerbindungen->PutLink(raw, list.VisibleIndex(index));
  }
  // The new entry becomes the only selection, so Delete acts on it.
  const int row = LVerbindungen->RowOf(raw);
  LVerbindungen->clearSelection();
  LVerbindungen->setCurrentRow(row);
  SetModified();
  BtnDelete->setEnabled(true);
}

// Each check that fails returns without a message and the unique_ptr frees the unfinished link.
// The link gets a new unique name and kind 0 before its two endpoints are set from the chosen
// functions.
void TFrFunktion::LinkRow(const TRow& in, const TRow& out, bool logical, TFrmVerknwahl* builder) {
  if (!(logical ? LogicAllowed(in.Kind, out.Kind) : PlainAllowed(in.Kind, out.Kind))) return;
  TEABaseFunction* source = SelectedFunction(BEingang);
  TEABaseFunction* target = SelectedFunction(BAusgang);
  if (source == nullptr || target == nullptr || fInStm == nullptr || fOutStm == nullptr) return;
  auto link = std::make_unique<TVerbindung>(false);
  if (GUniqueNames) link->InternalName = GUniqueNames->NewName();
  link->SetKind(0);
  if (!SetSourceEndpoint(*link, *fInStm, *in.Object, *source)) return;
  if (!SetTargetEndpoint(*link, *fOutStm, *out.Object, *target)) return;
  auto* sourceObject = static_cast<TKanal*>(in.Object);
  auto askParameter = [&] {
    if (out.Kind == TLinkObjectKind::ModulKanal)
      EditLinkParameters(*static_cast<TKanal*>(out.Object), *link, lsThen);
    else if (out.Kind == TLinkObjectKind::Gruppe)
      EditLinkParametersByList(OutputCommandListName(*out.Object, *GProjekt), *link, lsThen);
  };
  if (!logical) {
    // For a clock-to-group link the parameters are asked first, so the duplicate check runs on the
    // link with its parameters set. For other pairs the duplicate is checked first and parameters
    // are asked only for a new link.
    const bool parameterFirst = in.Kind == TLinkObjectKind::Uhr && out.Kind == TLinkObjectKind::Gruppe;
    if (parameterFirst) askParameter();
    if (sourceObject->Verbindungen().FindDuplicate(link.get()) >= 0) {
      TranslatedMessageDlg(ModelTranslate("Diese Verbindung existiert schon!"), mtWarning, mbOK);
      return;
    }
    if (!parameterFirst) askParameter();
    AddInputLink(*sourceObject, std::move(link));
    return;
  }
  askParameter();
  // The dialog works on the raw pointer while ownership stays here; the same dialog is reused for
  // each output in BtnLogischClick, so its else field is cleared each time.
  builder->Link = link.get();
  builder->ConvertAllowed = false;
  builder->SonstEdit->clear();
  // Any result but 1 is taken as cancel, and the link is freed on return.
  if (builder->Execute() != 1) return;
  if (sourceObject->Verbindungen().FindDuplicate(link.get()) >= 0) {
    TranslatedMessageDlg(ModelTranslate("Diese Verknüpfung existiert schon!"), mtWarning, mbOK);
    return;
  }
  AddInputLink(*sourceObject, std::move(link));
}

// Only outputs whose command list equals that of the first selected row are linked; the others are
// skipped without a message, since one source function was chosen for one list. The guards restore
// the cursor and the list's painting on every way out.
void TFrFunktion::BtnVerbindeClick() {
  const TRow in = CurrentInputRow();
  const std::vector<TRow> outs = SelectedOutputRows();
  if (in.Object == nullptr || outs.empty() || !GProjekt) return;
  TWaitCursor wait;
  SetMainFormCursor(Qt::WaitCursor);
  struct TRestore {
    ~TRestore() { SetMainFormCursor(Qt::ArrowCursor); }
  } restore;
  LVerbindungen->setUpdatesEnabled(false);
  struct TUpdates {
    QWidget* W;
    ~TUpdates() { W->setUpdatesEnabled(true); }
  } updates{LVerbindungen};
  const std::string reference = OutputCommandListName(*outs.front().Object, *GProjekt);
  for (const TRow& out : outs) {
    if (OutputCommandListName(*out.Object, *GProjekt) != reference) continue;
    LinkRow(in, out, false, nullptr);
  }
}

// One dialog serves every selected output, and each output opens it once more.
void TFrFunktion::BtnLogischClick() {
  const TRow in = CurrentInputRow();
  const std::vector<TRow> outs = SelectedOutputRows();
  if (in.Object == nullptr || outs.empty() || !GProjekt) return;
  LVerbindungen->setUpdatesEnabled(false);
  struct TUpdates {
    QWidget* W;
    ~TUpdates() { W->setUpdatesEnabled(true); }
  } updates{LVerbindungen};
  TFrmVerknwahl builder(this);
  builder.Stm = fOutStm;
  for (const TRow& out : outs) LinkRow(in, out, true, &builder);
}

// --- the link list ---

void TFrFunktion::ShowChannelLinks(TZYNBaseObject* object) {
  // Lists nothing for objects that are not channels, and nothing for output channels. Each listed
  // link has its Parent set to the channel. Only cross-module links show on the "Übergreifend"
  // tab, and only local ones on a module tab.
  LVerbindungen->Clear();
  auto* channel = dynamic_cast<TKanal*>(object);
  if (channel == nullptr || dynamic_cast<TAusgang*>(channel)) return;
  for (int i = 0; i < channel->Verbindungen().Count(); ++i) {
    TVerbindung* link = channel->Verbindungen().GetVerbindung(i);
    link->Parent = channel;
    if ((link->CrossSTM() != 0) == fCrossTab) LVerbindungen->PutLink(link);
  }
}

// With "Alle" the list shows all visible links of the input control module; otherwise only those
// of the current input row.
void TFrFunktion::RefreshLinkList() {
  if (BtnSumme->isChecked()) {
    LVerbindungen->Clear();
    if (fInStm)
      for (TVerbindung* link : AllVisibleLinks(*fInStm)) LVerbindungen->PutLink(link);
  } else {
    ShowChannelLinks(CurrentInputRow().Object);
  }
}

// Turning "Alle" off goes through EGridClick, which also refills the function combo and makes the
// first link current.
void TFrFunktion::BtnSummeClick() {
  if (BtnSumme->isChecked()) {
    RefreshLinkList();
  } else {
    EGridClick();
  }
  BtnDelete->setEnabled(LVerbindungen->count() > 0);
}

// Walks the rows SelectedRows returns from back to front; with ascending rows, each removal leaves
// the row numbers still to come unchanged. A list entry goes only when the owner found by
// LinkHolder really removed its link. Afterwards the entry at the first returned row, or else the
// last one, becomes current.
void TFrFunktion::BtnDeleteClick() {
  if (fInStm == nullptr || LVerbindungen->currentRow() < 0) return;
  const std::vector<int> rows = LVerbindungen->SelectedRows();
  if (rows.empty()) return;
  LVerbindungen->setUpdatesEnabled(false);
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    TVerbindung* link = LVerbindungen->LinkAt(*it);
    TKanal* holder = LinkHolder(*fInStm, link);
    if (holder != nullptr && holder->RemoveLink(link)) LVerbindungen->DeleteItem(*it);
  }
  LVerbindungen->setUpdatesEnabled(true);
  const int lowest = rows.front();
  LVerbindungen->clearSelection();
  if (lowest < LVerbindungen->count()) {
    LVerbindungen->setCurrentRow(lowest);
  } else if (LVerbindungen->count() > 0) {
    LVerbindungen->setCurrentRow(LVerbindungen->count() - 1);
  }
  BtnDelete->setEnabled(LVerbindungen->count() > 0);
  SetModified();
}

// The clipboard keeps its own copies of the link records, so it stays usable after the originals
// are deleted by a cut.
void TFrFunktion::CopySelectedLinks() {
  fClipboard.clear();
  for (TVerbindung* link : LVerbindungen->SelectedLinks()) {
    auto copy = std::make_unique<TVerbindung>();
    copy->CopyRecordFrom(*link);
    fClipboard.push_back(std::move(copy));
  }
}

// When Delete finds no input module or no current row, the links are only copied.
void TFrFunktion::AusschneidenClick() {
  CopySelectedLinks();
  BtnDeleteClick();
}

// Pastes only onto a module channel row with a chosen input function. Each copy becomes a new,
// non-generated link with a new unique name and the current row and function as its source.
// Duplicates are reported and skipped, the rest added.
void TFrFunktion::EinfuegenClick() {
  const TRow in = CurrentInputRow();
  TEABaseFunction* source = SelectedFunction(BEingang);
  if (fClipboard.empty() || in.Kind != TLinkObjectKind::ModulKanal || source == nullptr || fInStm == nullptr) return;
  auto* channel = static_cast<TKanal*>(in.Object);
  for (const auto& copy : fClipboard) {
    auto link = std::make_unique<TVerbindung>(false);
    link->CopyRecordFrom(*copy);
    link->SetGenerated(false);
    if (GUniqueNames) link->InternalName = GUniqueNames->NewName();
    SetSourceEndpoint(*link, *fInStm, *in.Object, *source);
    // Set after the source endpoint, this carries over the cross-module flag of the copied link.
    link->SetCrossSTM(copy->CrossSTM() != 0);
    if (channel->Verbindungen().FindDuplicate(link.get()) >= 0) {
      TranslatedMessageDlg(ModelTranslate("Diese Verknüpfung existiert schon!"), mtWarning, mbOK);
      continue;
    }
    AddInputLink(*channel, std::move(link));
  }
}

// Opens the logic dialog on the current link, with the control module of its target as context. If
// the changed link now equals another of its owner's links, it is removed; otherwise its entry
// only gets the new text.
void TFrFunktion::ConvertClick() {
  TVerbindung* link = LVerbindungen->LinkAt(LVerbindungen->currentRow());
  if (link == nullptr || link->Parent == nullptr || !GProjekt) return;
  TFrmVerknwahl builder(this);
  builder.Stm = FindStmByAddress(GProjekt->Steuermodule, link->Target().StmNummer());
  if (builder.Stm == nullptr) return;
  builder.Link = link;
  builder.ConvertAllowed = false;
  builder.SonstEdit->clear();
  if (builder.Execute() != 1) return;
  TKanal* parent = link->Parent;
  if (parent->Verbindungen().FindDuplicate(link) >= 0) {
    // The entry goes before the link is freed: the list repaints while the warning is open.
    LVerbindungen->DeleteItem(LVerbindungen->currentRow());
    parent->RemoveLink(link);
    TranslatedMessageDlg(ModelTranslate("Diese Verknüpfung existiert schon!"), mtWarning, mbOK);
  } else {
    // The link stays in place; only the shown text follows the change.
    LVerbindungen->currentItem()->setText(ToQString(link->GetDisplayText()));
  }
  SetModified();
}

// Opens the detail dialog on the current link, allowing edits per endpoint type: types below 8 and
// flags everywhere, clocks as source, display texts and groups as targets. The dialog changes the
// link in place, then a duplicate is removed or the link is reordered in its owner's list, and the
// list is rebuilt.
void TFrFunktion::LVerbindungenDblClick() {
  TVerbindung* link = LVerbindungen->LinkAt(LVerbindungen->currentRow());
  if (link == nullptr) return;
  auto editable = [](int type, bool source) {
    return type < 8 || type == kObjMerker || (source ? type == kObjUhr : type == kObjAnzeigetext || type == kObjGruppe);
  };
  TFrmVerbDetail details(this);
  details.Link = link;
  details.SourceEditable = editable(link->Source().ObjType(), true);
  details.TargetEditable = editable(link->Target().ObjType(), false);
  details.ElseEditable = editable(link->ElseTarget().ObjType(), false);
  details.ConditionsChangeable = true;
  details.Execute();
  TKanal* parent = link->Parent;
  // Never true: the list holds only links taken from the link lists of the input control
  // module's channels, flags and clocks (ShowChannelLinks, the all-links mode), and every way into
  // such a list (Add, InsertLink, InsertAt, reading, a channel taking its list over) sets the
  // link's Parent to the list's owner; ShowChannelLinks sets it once more. The modal dialog lets
  // nothing else remove, move or free the link meanwhile. The branch stays as a guard with a
  // message for the user, not a debug text, should a later way into the list forget the owner.
  if (parent == nullptr) {
    TranslatedMessageDlg(ModelTranslate("Die Verbindung gehört zu keinem Eingang mehr und kann nicht neu eingeordnet "
                                        "werden."),
                         mtError, mbOK);
  } else if (parent->Verbindungen().FindDuplicate(link) >= 0) {
    TranslatedMessageDlg(ModelTranslate("Diese Verbindung existiert schon. Die geänderte Verbindung wird gelöscht!"),
                         mtInformation, mbOK);
    parent->RemoveLink(link);
    // Cleared so that no row is looked up for the removed link below.
    link = nullptr;
    SetModified();
  } else {
    parent->ReinsertLink(link);
  }
  RefreshLinkList();
  const int row = link ? LVerbindungen->RowOf(link) : -1;
  if (row >= 0) LVerbindungen->setCurrentRow(row);
  BtnDelete->setEnabled(LVerbindungen->count() > 0);
}

// An unchanged text returns at once, so moving within one entry does not show the hint again.
// Carriage returns become line breaks for the tooltip; leaving the entries removes the hint.
void TFrFunktion::HintForRow(int row, const QPoint& globalPos) {
  TVerbindung* link = LVerbindungen->LinkAt(row);
  if (link == nullptr) {
    fLastHint.clear();
    LVerbindungen->setToolTip(QString());
    CancelHint();
    return;
  }
  const std::string text = LinkHintText(*link);
  if (text == fLastHint) return;
  fLastHint = text;
  QString shown = ToQString(text);
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  LVerbindungen->setToolTip(shown);
  ActivateHint(LVerbindungen, globalPos, shown);
}

// Only moves without a pressed button show hints; the event is always passed on, so the list
// handles it as usual.
bool TFrFunktion::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LVerbindungen->viewport() && event->type() == QEvent::MouseMove) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->buttons() == Qt::NoButton) {
      QListWidgetItem* item = LVerbindungen->itemAt(mouse->position().toPoint());
      HintForRow(item ? LVerbindungen->row(item) : -1, mouse->globalPosition().toPoint());
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Copy, cut and delete need a non-empty list; convert needs a current link of kind 0. Paste needs
// a clipboard, "Alle" off, a module channel input row and a module whose BasisKlasse equals the
// source type of the first clipboard link.
void TFrFunktion::KMPopup() {
  const bool any = LVerbindungen->count() > 0;
  for (QAction* a : {KMCopy, KMCut, KMDelete}) a->setEnabled(any);
  TVerbindung* focused = LVerbindungen->LinkAt(LVerbindungen->currentRow());
  KMConvert->setEnabled(any && focused != nullptr && focused->Kind() == 0);
  bool paste = !fClipboard.empty() && !BtnSumme->isChecked();
  const TRow in = CurrentInputRow();
  if (paste) {
    paste = in.Kind == TLinkObjectKind::ModulKanal && fInStm != nullptr;
    if (paste) {
      const TModul* m = ModulOfChannel(*fInStm, *static_cast<TKanal*>(in.Object));
      paste = m != nullptr && fClipboard.front()->Source().ObjType() == m->BasisKlasse;
    }
  }
  KMPaste->setEnabled(paste);
}

// Connect and logic stay enabled here, since LinkRow checks the kinds itself. The link list offers
// channels, flags and clocks, plus groups on the output grid; the generated list excludes groups.
void TFrFunktion::PM1Popup(bool outputGrid) {
  PMConnect->setEnabled(true);
  PMLogic->setEnabled(true);
  PMDelete->setEnabled(false);
  PMList->setEnabled(false);
  PMListAll->setEnabled(false);
  const std::vector<TRow>& rows = outputGrid ? fOutRows : fInRows;
  const TMKGrid* grid = outputGrid ? AGrid : EGrid;
  const int r = grid->currentRow() - grid->FixedRows();
  if (r < 0 || r >= static_cast<int>(rows.size())) return;
  const TLinkObjectKind kind = rows[static_cast<size_t>(r)].Kind;
  const bool listed =
      kind == TLinkObjectKind::ModulKanal || kind == TLinkObjectKind::Merker || kind == TLinkObjectKind::Uhr;
  PMList->setEnabled(listed || (outputGrid && kind == TLinkObjectKind::Gruppe));
  PMListAll->setEnabled(listed);
}

// Uses the current output row, not the selection, so with several rows chosen the focused one is
// listed.
void TFrFunktion::ShowTargetLinkList(bool generate) {
  const int r = AGrid->currentRow() - AGrid->FixedRows();
  if (r < 0 || r >= static_cast<int>(fOutRows.size())) return;
  ShowLinkList(fOutRows[static_cast<size_t>(r)].Object, generate, true);
}

void TFrFunktion::ShowSourceLinkList(bool generate) { ShowLinkList(CurrentInputRow().Object, generate, false); }

// Display texts are never listed, and groups only as targets. For targets, FindLinks searches the
// project by object type, module and number; for sources, the channel's own links are listed. With
// generate, tools and visualisation links are produced and the project compiled first, so the list
// also shows the links these make.
void TFrFunktion::ShowLinkList(TZYNBaseObject* object, bool generate, bool targets) {
  const TLinkObjectKind kind = LinkObjectKind(object);
  if (!GProjekt || kind == TLinkObjectKind::None || kind == TLinkObjectKind::Anzeigetext) return;
  if (!targets && kind == TLinkObjectKind::Gruppe) return;
  TProjectCompile compile(*GProjekt);
  TCompileDriver& driver = compile.Driver();
  // Links made for this list go again on every way out, also when making them failed half-way.
  struct TGeneratedLinks {
    TCompileDriver* Driver = nullptr;
    ~TGeneratedLinks() {
      if (Driver) Driver->RemoveGeneratedLinks();
    }
  } generated;
  // The progress window shows the generation's steps through the report.
  if (generate) {
    TFrmCreateVerbindungen progress;
    progress.show();
    TCreateReport report(progress);
    generated.Driver = &driver;
    try {
      if (GBasisDaten) GenerateTools(*GProjekt, *GBasisDaten, &report);
      driver.ImportVisuLinks();
      driver.CompileProject(false);
    } catch (const std::exception& e) {
      TranslatedMessageDlg(ModelTranslate("Die Verbindungen konnten nicht erzeugt werden.") + "\r" + e.what(), mtError,
                           mbOK);
    }
  }
  TLinkReport report;
  if (targets) {
    int type = 0, modulAdresse = 0, number = 0;
    switch (kind) {
      case TLinkObjectKind::Merker:
        type = kObjMerker;
        number = static_cast<TKanal*>(object)->Adresse();
        break;
      case TLinkObjectKind::Uhr:
        type = kObjUhr;
        number = static_cast<TKanal*>(object)->Adresse();
        break;
      case TLinkObjectKind::Gruppe:
        type = kObjGruppe;
        number = static_cast<TGruppe*>(object)->Adresse();
        break;
      // For a module channel the type is its module's BasisKlasse; without a module, the search
      // runs with type 0.
      default: {
        const TModul* m = ModulOfChannel(*fOutStm, *static_cast<TKanal*>(object));
        if (m == nullptr) break;
        type = m->BasisKlasse;
        modulAdresse = m->Adresse();
        number = static_cast<TKanal*>(object)->Adresse();
      }
    }
    GProjekt->FindLinks(report, type, fOutStm ? fOutStm->Adresse() : 0, modulAdresse, number);
  } else if (auto* channel = dynamic_cast<TKanal*>(object)) {
    for (int i = 0; i < channel->Verbindungen().Count(); ++i) {
      TVerbindung* link = channel->Verbindungen().GetVerbindung(i);
      report.push_back({link->GetDisplayText(), link});
    }
  }
  if (report.empty()) {
    TranslatedMessageDlg(ModelTranslate("Dieser Kanal wird nicht verwendet"), mtInformation, mbOK);
  } else {
    TFrmFuncVerb list;
    list.Label1->setText(ToQString(object->DisplayName()));
    list.HideCounters();
    for (const TLinkReportEntry& e : report) list.AddLink(e.Link);
    RunLogicDialog(list);
  }
  if (generated.Driver) driver.RemoveGeneratedLinks();  // before the page lists links again
  // Cleared so the guard's destructor does not remove the generated links a second time.
  generated.Driver = nullptr;
  // As the "Alle" button does: the whole list, or the clicked row's links with the first current, so
  // that "Löschen", enabled for the entries, acts on one.
  BtnSummeClick();
}

// The input half gets (client width of the tab control - 6) / 2, the output half the rest; then in
// each grid column 1 takes what column 0 and the grid lines leave.
void TFrFunktion::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int half = (TC->contentsRect().width() - kHalvesGap) / 2;
  // Never narrower than its minimum size hint; the equal stretch gives the output half the rest.
  // Example: a contents width of 606 gives (606 - 6) / 2 = 300.
  fInputHalf->setMaximumWidth(std::max(half, fInputHalf->minimumSizeHint().width()));
  // Runs the layout now so the grids' viewports already have their new widths below.
  layout()->activate();
  for (QTableWidget* grid : {EGrid, AGrid}) {
    // One pixel per column goes to the grid lines: a viewport of 300 with column 0 at 65 and 2
    // columns leaves 233.
    const int rest = grid->viewport()->width() - grid->columnWidth(0) - grid->columnCount();
    // Only more than 20 pixels are taken; a narrower grid keeps column 1's width and scrolls.
    if (rest > 20) grid->setColumnWidth(1, rest);
  }
}

}  // namespace zyn
