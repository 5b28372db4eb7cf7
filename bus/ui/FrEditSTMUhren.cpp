/*
 * Two bus pages for a control module, each with its own link. The timer page reads all timers into
 * fTimers and lists them as "Timer nnn", with each item holding its timer number. Choosing an item
 * loads that record's switch-on and switch-off edges into two mask boxes, and edits flow back into
 * the in-memory record. "Alle Uhren aktualisieren" writes every listed timer to the module.
 * fUpdating marks programmatic updates of the boxes so they are not taken as edits. The flag page
 * reads 1024 flags on request and writes them into a 128 by 8 grid.
 */
#include "bus/ui/FrEditSTMUhren.h"

#include "bus/ui/BusPage.h"
#include "bus/ZYNComm.h"
#include "bus/ui/ClockPagesCommon.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Steuermodul.h"
#include "shell/Translation.h"
#include "widgets/common/AlignLayout.h"
#include "widgets/common/PageTabBar.h"
#include "widgets/common/WeekdayBox.h"
#include "widgets/common/ZsSplitter.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zyn {

namespace {

// Used as object names and as the key for showing each page's style box.
constexpr char kTimerFrame[] = "FrEditSTMUhren";
constexpr char kFlagFrame[] = "FrmEditSTMMerker";

// Builds one switch-edge editor. Captions come through ClockText, and the box's own texts pass
// through TranslateText via the OnTranslate hook.
TWTSelectBox* MakeMask(QWidget* parent, const char* name, const char* caption) {
  auto* box = new TWTSelectBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->SetCaption(ClockText(caption));
  box->SetEditCaption(ClockText("Schaltzeit:"));
  box->SetAlleText(ClockText("Alle"));
  box->SetLanguage(0x0407);  // German day names
  box->OnTranslate = [](QObject*, const QString& text) { return ToQString(TranslateText(FromQString(text))); };
  box->setMinimumHeight(60);
  return box;
}

// The same text serves as caption and tooltip.
QToolButton* MakeToolButton(QWidget* parent, const char* name, const char* text) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(ClockText(text));
  b->setToolTip(ClockText(text));
  return b;
}

}  // namespace

// --- timers ---

TFrEditSTMUhren::TFrEditSTMUhren(QWidget* parent) : QWidget(parent), PC(std::make_unique<TZYNComm>()) {
  setObjectName(QString::fromLatin1(kTimerFrame));
  auto* outer = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  BtnOK = MakeToolButton(this, "BtnOK", "Uhren auslesen");
  ToolButton2 = MakeToolButton(this, "ToolButton2", "Alle Uhren aktualisieren");
  // Enabled only after a read has listed at least one timer.
  ToolButton2->setEnabled(false);
  bar->addWidget(BtnOK);
  bar->addWidget(ToolButton2);
  bar->addStretch(1);
  FStyle = MakeStyleBox(this, kTimerFrame);
  bar->addWidget(new TBusDeviceLabel(this));
  bar->addWidget(FStyle);
  outer->addLayout(bar);
  TC = new TPageTabBar(this);
  outer->addWidget(TC);
  // The list on the left, the splitter beside it, the timer data filling the rest.
  auto* body = new QWidget(this);
  auto* align = new TAlignLayout(body);
  auto* present = new QGroupBox(ClockText(" Vorhandene Uhren "), body);
  auto* presentLayout = new QVBoxLayout(present);
  LBTimer = new QListWidget(present);
  LBTimer->setObjectName(QStringLiteral("LBTimer"));
  presentLayout->addWidget(LBTimer);
  present->resize(200, present->height());
  align->AddWidget(present, alLeft);
  auto* splitter = new TzsSplitter(body);
  splitter->setObjectName(QStringLiteral("Splitter1"));
  align->AddWidget(splitter, alLeft);
  Uhrendaten = new QGroupBox(ClockText(" Uhrendaten "), body);
  // Disabled until ShowTimer loads a record.
  Uhrendaten->setEnabled(false);
  auto* data = new QVBoxLayout(Uhrendaten);
  auto* shown = new QHBoxLayout;
  shown->addWidget(new QLabel(ClockText("Anzeige im STM"), Uhrendaten));
  EDTimer = new QLineEdit(Uhrendaten);
  EDTimer->setObjectName(QStringLiteral("EDTimer"));
  EDTimer->setReadOnly(true);
  shown->addWidget(EDTimer);
  data->addLayout(shown);
  EinMaske = MakeMask(Uhrendaten, "EinMaske", " Einschaltmaske ");
  AusMaske = MakeMask(Uhrendaten, "AusMaske", " Ausschaltmaske ");
  data->addWidget(EinMaske);
  data->addWidget(AusMaske);
  Memo1 = new QPlainTextEdit(Uhrendaten);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  data->addWidget(Memo1, 1);
  align->AddWidget(Uhrendaten, alClient);
  outer->addWidget(body, 1);

  // Both bus buttons run their handler through RunBusWork; a list selection or a tab change calls
  // its handler directly.
  connect(BtnOK, &QToolButton::clicked, this, [this] { RunBusWork(this, [this] { BtnOKClick(); }); });
  connect(ToolButton2, &QToolButton::clicked, this, [this] { RunBusWork(this, [this] { ToolButton2Click(); }); });
  // A row of -1 is handled too: ShowTimer then disables the data box.
  connect(LBTimer, &QListWidget::currentRowChanged, this, [this] { LBTimerClick(); });
  connect(TC, &QTabBar::currentChanged, this, [this] { TCChange(); });
  // EdgeChanged drops these calls while fUpdating is set.
  EinMaske->OnChange = [this](QObject*) { EinMaskeChange(); };
  AusMaske->OnChange = [this](QObject*) { AusMaskeChange(); };
  PC->SetP_TIFDelay(0);
}

// The link is closed when the page is destroyed.
TFrEditSTMUhren::~TFrEditSTMUhren() { PC->CloseLink(); }

void TFrEditSTMUhren::FrameActivate() {
  ShowStyleBox(FStyle, kTimerFrame);
  // Tabs are filled only when a project is loaded, and the link is addressed to the current tab's
  // module.
  if (GProjekt) FillControlModuleTabs(TC);
  if (TSteuermodul* stm = CurrentControlModule(TC)) PC->SetA_Steuermodul(static_cast<uint8_t>(stm->Adresse()));
  ConfigureServiceLink(*PC);
  // Reading is offered only when at least one control module tab exists.
  BtnOK->setEnabled(TC->count() > 0);
}

void TFrEditSTMUhren::FrameDeactivate() {
  ClearFields();
  // Blocks currentChanged so that removing the tabs one by one does not run TCChange for each of
  // them.
  const QSignalBlocker block(TC);
  while (TC->count() > 0) TC->removeTab(0);
}

void TFrEditSTMUhren::TCChange() {
  // Emptying the list also disables writing, so timers read from the previous module cannot be
  // sent to the newly chosen one.
  ClearFields();
  if (TSteuermodul* stm = CurrentControlModule(TC)) PC->SetA_Steuermodul(static_cast<uint8_t>(stm->Adresse()));
}

void TFrEditSTMUhren::ClearFields() {
  // While the masks are reset, any OnChange they fire is ignored by EdgeChanged.
  fUpdating = true;
  LBTimer->clear();
  EDTimer->clear();
  for (TWTSelectBox* box : {EinMaske, AusMaske}) {
    box->SetTime(QString());
    box->SetDayMask(0);
  }
  Memo1->clear();
  Uhrendaten->setEnabled(false);
  ToolButton2->setEnabled(false);
  fUpdating = false;
}

void TFrEditSTMUhren::AddLog(const std::vector<std::string>& lines) {
  for (const auto& line : lines) Memo1->appendPlainText(ModelText(line));
}

// Returns the timer number stored with the item, not its row; -1 when nothing is selected.
int TFrEditSTMUhren::ChosenTimer() const {
  QListWidgetItem* item = LBTimer->currentItem();
  return item ? item->data(Qt::UserRole).toInt() : -1;
}

void TFrEditSTMUhren::ReadTimers() {
  TSteuermodul* stm = CurrentControlModule(TC);
  if (!stm) return;
  const TBusWork lock(this);
  TC->setEnabled(false);
  BtnOK->setEnabled(false);
  // Cleared first, so a failed read leaves no timers from an earlier read in the list.
  ClearFields();
  try {
    PC->OpenLink();
    PC->SetA_Steuermodul(static_cast<uint8_t>(stm->Adresse()));
    // The module must answer a status query before the timers are read; otherwise the link is
    // closed, an error is shown and the list stays empty.
    if (!PC->GetModuleStatus()) {
      PC->CloseLink();
      TranslatedMessageDlg(TranslateText("Das Steuermodul kann nicht angesprochen werden"), mtError, mbOK);
    } else {
      std::vector<std::string> log;
      for (int n : fTimers.ReadAll(*PC, static_cast<uint8_t>(stm->Adresse()), log)) {
        char text[16];
        // %3.3d pads to three digits, so timer 7 reads "Timer 007". The number itself goes into
        // UserRole, so ChosenTimer never parses the text.
        std::snprintf(text, sizeof text, "Timer %3.3d", n);
        auto* item = new QListWidgetItem(QString::fromLatin1(text), LBTimer);
        item->setData(Qt::UserRole, n);
      }
      // An empty line separates this read's log from the next.
      log.emplace_back();
      AddLog(log);
      if (LBTimer->count() > 0) {
        LBTimer->setCurrentRow(0);
        ShowTimer();
      }
      ToolButton2->setEnabled(LBTimer->count() > 0);
    }
  } catch (const std::exception& e) {
    Memo1->appendPlainText(ModelText(e.what()));
  }
  BtnOK->setEnabled(TC->count() > 0);
  TC->setEnabled(true);
  PC->CloseLink();
}

void TFrEditSTMUhren::ShowTimer() {
  // Loading the boxes must not feed back through EdgeChanged into the record being shown.
  fUpdating = true;
  const int n = ChosenTimer();
  if (n < 0) {
    Uhrendaten->setEnabled(false);
  } else {
    const TTimerRecord& r = fTimers.Record(n);
    EDTimer->setText(LBTimer->currentItem()->text());
    // Each box gets one edge of the record: true selects the switch-on edge, false the switch-off
    // edge.
    EinMaske->SetDayMask(TSTMTimerTable::DayMask(r, true));
    EinMaske->SetTime(QString::fromLatin1(TSTMTimerTable::SwitchTime(r, true)));
    AusMaske->SetDayMask(TSTMTimerTable::DayMask(r, false));
    AusMaske->SetTime(QString::fromLatin1(TSTMTimerTable::SwitchTime(r, false)));
    Uhrendaten->setEnabled(true);
  }
  fUpdating = false;
}

void TFrEditSTMUhren::EdgeChanged(bool on) {
  const int n = ChosenTimer();
  // Ignores programmatic updates and changes made while no timer is chosen.
  if (fUpdating || n < 0) return;
  TWTSelectBox* box = on ? EinMaske : AusMaske;
  // Changes only the in-memory record; nothing reaches the module until WriteTimers. The day mask
  // is narrowed to 8 bits.
  TSTMTimerTable::SetEdge(fTimers.Record(n), on, static_cast<uint8_t>(box->DayMask()), FromQString(box->Time()));
}

void TFrEditSTMUhren::WriteTimers() {
  TSteuermodul* stm = CurrentControlModule(TC);
  if (!stm) return;
  const TBusWork lock(this);
  TC->setEnabled(false);
  BtnOK->setEnabled(false);
  std::vector<int> numbers;
  // Every listed timer is written, in list order, whether or not it was edited.
  for (int i = 0; i < LBTimer->count(); ++i) numbers.push_back(LBTimer->item(i)->data(Qt::UserRole).toInt());
  std::vector<std::string> log;
  try {
    PC->OpenLink();
    fTimers.WriteAll(*PC, static_cast<uint8_t>(stm->Adresse()), numbers, log);
  } catch (const std::exception& e) {
    // A failure ends up in the same log as the write's own lines.
    log.emplace_back(e.what());
  }
  log.emplace_back();
  AddLog(log);
  BtnOK->setEnabled(TC->count() > 0);
  TC->setEnabled(true);
  PC->CloseLink();
}

// --- flags ---

TFrmEditSTMMerker::TFrmEditSTMMerker(QWidget* parent) : QWidget(parent), PC(std::make_unique<TZYNComm>()) {
  setObjectName(QString::fromLatin1(kFlagFrame));
  auto* outer = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  BtnRefresh = MakeToolButton(this, "BtnRefresh", "STM- Status aktualisieren");
  bar->addWidget(BtnRefresh);
  bar->addStretch(1);
  FStyle = new QCheckBox(ClockText("Outlookbar automatisch ausblenden"), this);
  FStyle->setObjectName(QStringLiteral("FStyle"));
  LetTextGiveWay(FStyle);  // shows the frame option; clicking it does nothing on this page
  bar->addWidget(new TBusDeviceLabel(this));
  bar->addWidget(FStyle);
  outer->addLayout(bar);
  TC = new TPageTabBar(this);
  TC->setObjectName(QStringLiteral("TC"));
  outer->addWidget(TC);
  // 128 rows of 8 columns give one read-only cell per flag.
  MG = new QTableWidget(128, 8, this);
  MG->setObjectName(QStringLiteral("MG"));
  MG->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MG->horizontalHeader()->setDefaultSectionSize(49);
  QStringList columns, rows;
  for (int c = 0; c < 8; ++c) columns << QString::fromLatin1(FlagHeader(c));
  for (int r = 0; r < 128; ++r) rows << QString::fromLatin1(FlagHeader(r));
  MG->setHorizontalHeaderLabels(columns);
  MG->setVerticalHeaderLabels(rows);
  outer->addWidget(MG, 1);
  connect(BtnRefresh, &QToolButton::clicked, this, [this] { RunBusWork(this, [this] { BtnRefreshClick(); }); });
  PC->SetP_TIFDelay(0);
  PC->V_UseComponents = true;
}

TFrmEditSTMMerker::~TFrmEditSTMMerker() { PC->CloseLink(); }

void TFrmEditSTMMerker::FrameActivate() {
  ShowStyleBox(FStyle, kFlagFrame);
  // Neither the port events nor the translation of the link's texts.
  ConfigureServiceLink(*PC, false, false);
  // No address is set here; Refresh addresses the chosen tab's module on each run.
  if (GProjekt) FillControlModuleTabs(TC);
}

void TFrmEditSTMMerker::Refresh() {
  TSteuermodul* stm = CurrentControlModule(TC);
  if (!stm) return;
  const TBusWork lock(this);
  BtnRefresh->setEnabled(false);
  try {
    // The module is addressed before the link opens, so each refresh reads the tab chosen at that
    // moment.
    PC->SetA_Steuermodul(static_cast<uint8_t>(stm->Adresse()));
    PC->OpenLink();
    // Zeroed buffer; the grid is only touched when ReadSTMFlags reports success.
    std::array<uint8_t, 1024> flags{};
    if (ReadSTMFlags(*PC, flags)) {
      for (int k = 0; k < 1024; ++k) {
        // Flag k goes to row k/8, column k%8; e.g. flag 13 lands in row 1, column 5.
        QTableWidgetItem* cell = MG->item(k / 8, k % 8);
        // Cells are created on the first successful read.
        if (!cell) MG->setItem(k / 8, k % 8, cell = new QTableWidgetItem);
        cell->setText(QString::fromLatin1(FlagText(flags[static_cast<size_t>(k)])));
      }
    }
  } catch (const std::exception&) {
    // A failed read leaves the grid as it was.
  }
  // Reached after a failure too, so the link is closed on both paths.
  PC->CloseLink();
  BtnRefresh->setEnabled(true);
}

}  // namespace zyn
