/*
 * Shows, for each control module of the open project, the power-on state of its outputs and lets
 * the user change it. FrameActivate puts one tab per control module in TC. LoadControlModule fills
 * MTV with that module's modules, and ShowModule fills PAView with the selected module's outputs,
 * each row holding a pointer to its output. SetState and AdvanceState write PORStatus on those
 * outputs directly and mark the project modified. The shared fUpdating flag makes the tab and tree
 * handlers do nothing while the lists are being refilled.
 */
#include "frames/FrPOR.h"

#include "frames/ObjectPage.h"
#include "frames/PageText.h"
#include "model/GlobalRoutines.h"
#include "model/Kanal.h"
#include "model/ModelText.h"
#include "model/base/ZYNOptionen.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"
#include "shell/GlobalGui.h"
#include "shell/MessageHandler.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zyn {

TFrPOR::TFrPOR(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrPOR"));
  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addStretch(1);
  FStyle = new QCheckBox(PageText("Outlookbar automatisch ausblenden"), this);
  FStyle->setObjectName(QStringLiteral("FStyle"));
  top->addWidget(FStyle);
  outer->addLayout(top);
  TC = new TPageTabBar(this);
  outer->addWidget(TC);
  auto* sheets = new QTabWidget(this);
  auto* sheet = new QSplitter(Qt::Horizontal);
  MTV = new QTreeWidget(sheet);
  MTV->setObjectName(QStringLiteral("MTV"));
  MTV->setHeaderHidden(true);
  MTV->setSortingEnabled(true);
  MTV->sortByColumn(0, Qt::AscendingOrder);
  PAView = new TzsExtListView(sheet);
  PAView->setObjectName(QStringLiteral("PAView"));
  PAView->setColumnCount(2);
  PAView->setHeaderLabels({PageText("Kanal"), PageText("Status")});
  PAView->setRootIsDecorated(false);
  PAView->SetExtendedStyles(Lvx(lvxGridLines) | Lvx(lvxFullRowSelect));
  PAView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  PAView->SetMultiSelect(true);
  PAView->setSelectionBehavior(QAbstractItemView::SelectRows);
  PAView->setContextMenuPolicy(Qt::CustomContextMenu);
  // Both columns are set whenever the list is resized (FitColumns): a stretched last column would
  // not go below the header's default section size and push the header past the list's edge.
  PAView->header()->setStretchLastSection(false);
  // Resizes of the list's viewport reach eventFilter, which refits both columns.
  PAView->viewport()->installEventFilter(this);
  sheet->addWidget(MTV);
  sheet->addWidget(PAView);
  sheet->setSizes({220, 500});
  sheets->addTab(sheet, PageText("Ausgänge"));
  outer->addWidget(sheets, 1);
  Popup = new QMenu(this);
  // One action per state index 0 to 2, in the order of GPORStateNames; each one sets that index on
  // the selected rows.
  for (int state = 0; state < 3; ++state)
    Popup->addAction(ToQString(GPORStateNames[static_cast<size_t>(state)]), this, [this, state] { SetState(state); });
  connect(PAView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { Popup->exec(PAView->viewport()->mapToGlobal(p)); });
  connect(PAView, &QTreeWidget::itemDoubleClicked, this, [this] { AdvanceState(); });
  connect(MTV, &QTreeWidget::currentItemChanged, this, [this] { ShowModule(); });
  // Refilling the tabs also fires currentChanged, so a module is loaded only when the user changes
  // the tab.
  connect(TC, &QTabBar::currentChanged, this, [this] {
    if (!fUpdating) LoadControlModule(CurrentStm());
  });
  connect(FStyle, &QCheckBox::clicked, this, [](bool on) { ApplySideBarStyle("FrPOR", on); });
}

bool TFrPOR::eventFilter(QObject* watched, QEvent* event) {
  // The event is not consumed: the base result is returned, so the viewport still handles its own
  // resize.
  if (event->type() == QEvent::Resize && watched == PAView->viewport()) FitColumns();
  return QWidget::eventFilter(watched, event);
}

void TFrPOR::FitColumns() {
  // The channel column ends 50 pixels short of the list's client width; the status takes the rest.
  // The 50 pixels were measured for the fonts the page was drawn with first: where the header's
  // "Status" or a state ("Memory") needs more in the font in use, the status column takes that
  // much, so that neither is cut ("Sta").
  int status = std::max(50, PAView->header()->sectionSizeHint(1));
  const QFontMetrics metrics(PAView->font());
  const int margins = 2 * PAView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, PAView) + 8;
  for (const auto& name : GPORStateNames)
    status = std::max(status, metrics.horizontalAdvance(ToQString(name)) + margins);
  // Example: with a 400-pixel viewport and a 60-pixel status column, the channel gets 340. A
  // viewport narrower than the status column gives the channel 0 and the status the whole width.
  const int channel = std::max(0, PAView->viewport()->width() - status);
  PAView->header()->resizeSection(0, channel);
  PAView->header()->resizeSection(1, PAView->viewport()->width() - channel);
}

TSteuermodul* TFrPOR::CurrentStm() const {
  if (!GProjekt || TC->currentIndex() < 0) return nullptr;
  // The tab data holds the internal name, so the module is found by that name, not by its tab
  // index.
  return GProjekt->Steuermodule.FindByName(FromQString(TC->tabData(TC->currentIndex()).toString()));
}

void TFrPOR::FrameActivate() {
  const bool stored = GetFrameOption("FrPOR", 0);
  // The side bar style is reapplied only when the stored option differs from the box.
  if (FStyle->isChecked() != stored) {
    FStyle->setChecked(stored);
    ApplySideBarStyle("FrPOR", stored);  // as for a click of the user
  }
  // Set while tabs are removed and added, so their currentChanged signals load nothing; the one
  // load follows below.
  fUpdating = true;
  while (TC->count() > 0) TC->removeTab(0);
  if (GProjekt)
    for (int i = 0; i < GProjekt->Steuermodule.Count(); ++i) {
      TSteuermodul* stm = GProjekt->Steuermodule.GetSteuermodul(i);
      TC->setTabData(TC->addTab(ToQString(stm->DisplayName())), ToQString(stm->InternalName()));
    }
  fUpdating = false;
  LoadControlModule(CurrentStm());
}

void TFrPOR::FrameDeactivate() {
  fUpdating = true;
  PAView->clear();
  MTV->clear();
  fUpdating = false;
}

void TFrPOR::LoadControlModule(TSteuermodul* stm) {
  fUpdating = true;
  PAView->clear();
  MTV->clear();
  if (stm) {
    for (int i = 0; i < stm->Module.Count(); ++i) {
      TModul* m = stm->Module.GetModul(i);
      // Modules of class "INPUT PIR" are left out of the tree, compared case-insensitively.
      if (UpperCase(m->ModulKlasse) == "INPUT PIR") continue;
      auto* node = new QTreeWidgetItem(
          QStringList{ToQString(m->ModulKennung + "." + ZeroPad(m->Adresse(), 2) + "-" + m->DisplayName())});
      SetNodeData(node, m);
      MTV->addTopLevelItem(node);
    }
  }
  fUpdating = false;
  // Once fUpdating is cleared, the first module is selected and its outputs listed, because the
  // tree changes made during the fill were ignored.
  if (MTV->topLevelItemCount() > 0) {
    MTV->setCurrentItem(MTV->topLevelItem(0));
    ShowModule();
  }
}

void TFrPOR::ShowRow(QTreeWidgetItem* row) {
  // The output pointer that ShowModule stored in column 0's user data.
  auto* output = static_cast<TAusgang*>(const_cast<void*>(row->data(0, Qt::UserRole).value<void*>()));
  const int s = output->PORStatus;
  // A state outside 0 to 2 is shown as "reserviert" rather than used as an index into the state
  // names.
  row->setText(1, output->Reserviert() || s < 0 || s > 2 ? PageText("reserviert")
                                                         : ToQString(GPORStateNames[static_cast<size_t>(s)]));
}

void TFrPOR::ShowModule() {
  QTreeWidgetItem* node = MTV->currentItem();
  TSteuermodul* stm = CurrentStm();
  // The tree's change signal does nothing during a refill or without a selection or a control
  // module.
  if (fUpdating || !node || !stm) return;
  auto* modul = static_cast<TModul*>(const_cast<void*>(NodeData(node)));
  if (!modul) return;
  PAView->clear();
  for (int i = 0; i < modul->Ausgaenge().Count(); ++i) {
    TAusgang* output = modul->Ausgaenge().GetItem(i);
    auto* row = new QTreeWidgetItem(QStringList{ToQString(FormatStmChannelName(
        stm->Adresse(), modul->ModulKennung, modul->Adresse(), output->DisplayName(), 2, output->Adresse()))});
    // The raw pointer lives as long as the row, which the next module change, reload or
    // deactivation clears.
    row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(output)));
    ShowRow(row);
    PAView->addTopLevelItem(row);
  }
}

void TFrPOR::SetState(int state) {
  // Reserved outputs are skipped, and the project is marked modified only if at least one row
  // changed.
  bool changed = false;
  for (QTreeWidgetItem* row : PAView->selectedItems()) {
    auto* output = static_cast<TAusgang*>(row->data(0, Qt::UserRole).value<void*>());
    if (output->Reserviert()) continue;  // a tool owns it
    output->PORStatus = state;
    ShowRow(row);
    changed = true;
  }
  if (changed && GProjekt) GProjekt->Modified = true;
}

void TFrPOR::AdvanceState() {
  bool changed = false;
  for (QTreeWidgetItem* row : PAView->selectedItems()) {
    auto* output = static_cast<TAusgang*>(row->data(0, Qt::UserRole).value<void*>());
    if (output->Reserviert()) continue;
    // The cycle runs 0→1→2→0. An out-of-range value is clamped first: 5 becomes 2 and then 0, and
    // -1 becomes 0 and then 1.
    output->PORStatus = (std::clamp(output->PORStatus, 0, 2) + 1) % 3;
    ShowRow(row);
    changed = true;
  }
  if (changed && GProjekt) GProjekt->Modified = true;
}

}  // namespace zyn
