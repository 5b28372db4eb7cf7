#include "bus/ui/FrNewService.h"

#include "bus/ui/BusPage.h"
#include "bus/ClockService.h"
#include "bus/ZYNComm.h"
#include "bus/ui/ClockPagesCommon.h"
#include "model/Kanal.h"
#include "model/Modul.h"
#include "model/Uhr.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"
#include "shell/MessageHandler.h"
#include "shell/Translation.h"
#include "widgets/common/FthHint.h"
#include "widgets/common/PageTabBar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <chrono>

namespace zyn {

namespace {

constexpr char kFrameName[] = "FrNewService";
const char kDashes[] = "-------------------------------------------------------";

}  // namespace

TFrNewService::TFrNewService(QWidget* parent) : QWidget(parent), PC(std::make_unique<TZYNComm>()) {
  setObjectName(QString::fromLatin1(kFrameName));
  auto* outer = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  FStyle = MakeStyleBox(this, kFrameName);
  bar->addWidget(new TBusDeviceLabel(this));
  bar->addWidget(FStyle);
  outer->addLayout(bar);
  TC = new TPageTabBar(this);
  outer->addWidget(TC);
  FourthHintPanel1 = new TFourthHintPanel(this);
  FourthHintPanel1->Options().SetPanelImage(piWarning);
  FourthHintPanel1->SetCaption(ClockText(
      "Für jede Schaltflanke wird die Uhrzeit des Steuermoduls eine Minute vor die Einschaltzeit gestellt und eine "
      "Minute gewartet, danach ebenso für die Ausschaltzeit. Während dieser zwei Minuten je Uhr kann das Programm "
      "nicht anders benutzt werden."));
  FourthHintPanel1->setMinimumHeight(64);  // three lines of the narrow page
  // The page control of the clock switchings, its one page "Uhrenschaltungen".
  PContr = new QTabWidget(this);
  PContr->setObjectName(QStringLiteral("PContr"));
  PContr->setDocumentMode(true);  // no frame of its own: the room goes to the list and the log
  auto* sheet = new QWidget(PContr);
  sheet->setObjectName(QStringLiteral("TabSheet3"));
  TabSheet3 = sheet;
  PContr->addTab(sheet, ClockText("Uhrenschaltungen"));
  auto* sheetLayout = new QVBoxLayout(sheet);
  sheetLayout->addWidget(FourthHintPanel1);
  ULV = new QTreeWidget(sheet);
  ULV->setObjectName(QStringLiteral("ULV"));
  ULV->setRootIsDecorated(false);
  ULV->setColumnCount(3);
  ULV->setHeaderLabels({ClockText("Uhr"), ClockText("Einschaltzeit"), ClockText("Ausschaltzeit")});
  ULV->header()->setStretchLastSection(false);
  ULV->viewport()->installEventFilter(this);
  // 75 pixels, or the caption's width where it is wider.
  for (int column : {1, 2})
    ULV->header()->resizeSection(
        column, std::max(75, ULV->header()->fontMetrics().horizontalAdvance(ULV->headerItem()->text(column)) + 16));
  ULV->setSelectionBehavior(QAbstractItemView::SelectRows);
  // In a small window the two lists give way, not the edge choice, the buttons and the hint.
  ULV->setMinimumHeight(40);
  sheetLayout->addWidget(ULV, 1);
  RFlankeBox = new QGroupBox(ClockText("Testflanke wählen"), sheet);
  auto* flanks = new QHBoxLayout(RFlankeBox);
  RFlanke = new QButtonGroup(this);
  const char* names[] = {"Beide", "Ein", "Aus"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(ClockText(names[i]), RFlankeBox);
    RFlanke->addButton(b, i);
    flanks->addWidget(b);
  }
  RFlanke->button(0)->setChecked(true);
  RFlankeBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  sheetLayout->addWidget(RFlankeBox);
  auto* buttons = new QHBoxLayout;
  Button3 = new QPushButton(ClockText("Uhr testen"), sheet);
  Button2 = new QPushButton(ClockText("Alle testen"), sheet);
  Button1 = new QPushButton(ClockText("Abbruch"), sheet);
  Button1->setEnabled(false);  // only while a test runs
  for (QPushButton* b : {Button3, Button2, Button1}) buttons->addWidget(b);
  buttons->addStretch(1);
  sheetLayout->addLayout(buttons);
  auto* wait = new QHBoxLayout;
  Label2 = new QLabel(ClockText("Restliche Wartezeit:"), sheet);
  PB = new QProgressBar(sheet);
  PB->setRange(0, 100);
  PB->setValue(0);
  PB->setTextVisible(false);
  wait->addWidget(Label2);
  wait->addWidget(PB, 1);
  sheetLayout->addLayout(wait);
  USLB = new QListWidget(sheet);
  USLB->setObjectName(QStringLiteral("USLB"));
  USLB->setContextMenuPolicy(Qt::CustomContextMenu);
  USLB->setMinimumHeight(30);
  sheetLayout->addWidget(USLB, 1);
  outer->addWidget(PContr, 1);

  Timer1 = new QTimer(this);
  connect(Timer1, &QTimer::timeout, this, [this] {
    --fRemaining;
    PB->setValue(std::max(fRemaining, 0));
  });
  connect(TC, &QTabBar::currentChanged, this, [this] { TCChange(); });
  connect(PContr, &QTabWidget::currentChanged, this, [this] { PContrChange(); });
  // A clock test is bus work: while it runs only "Abbruch" and the log can be used.
  connect(Button3, &QPushButton::clicked, this, [this] { RunBusWork(this, [this] { TestSelectedClock(); }, {Button1, USLB}); });
  connect(Button2, &QPushButton::clicked, this, [this] { RunBusWork(this, [this] { TestAllClocks(); }, {Button1, USLB}); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(USLB, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    QMenu menu;
    menu.addAction(ClockText("Testprotokoll löschen"), this, [this] { estprotokolllschen1Click(); })
        ->setObjectName(QStringLiteral("estprotokolllschen1"));
    menu.exec(USLB->viewport()->mapToGlobal(p));
  });

  PC->SetP_TIFDelay(0);
  // State telegrams arrive on the port's thread; the model is changed on this one.
  PC->OnBlock = [this](const uint8_t* b, int n) { ZYNComBlock(b, n); };
}

void TFrNewService::ZYNComBlock(const uint8_t* b, int n) {
  std::vector<uint8_t> bytes(b, b + n);
  QMetaObject::invokeMethod(
      this, [this, bytes] { ApplyTelegram(bytes); }, Qt::QueuedConnection);
}

bool TFrNewService::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ULV->viewport() && event->type() == QEvent::Resize) ULVResize();
  return QWidget::eventFilter(watched, event);
}

void TFrNewService::ULVResize() {
  // The switching times keep their 75 pixels (150 together; wider only where a caption needs it).
  ULV->setColumnWidth(0, std::max(0, ULV->viewport()->width() - ULV->columnWidth(1) - ULV->columnWidth(2)));
}

TFrNewService::~TFrNewService() {
  fAbort = true;
  // The port's thread stops with the port; only then is the handler taken away.
  PC->CloseLink();
  PC->OnBlock = nullptr;
}

void TFrNewService::FrameActivate() {
  ShowStyleBox(FStyle, kFrameName);
  if (GProjekt) {
    FillControlModuleTabs(TC);
    // The link opens only around each date and time telegram of a test, so that the programme can
    // be closed while the page is shown; the port-open flag follows it.
    ConfigureServiceLink(*PC, true);
    TCChange();
    std::vector<std::string> messages;
    GProjekt->BuildModuleTables(messages);
  }
  PContrChange();
  fAbort = false;
}

void TFrNewService::FrameDeactivate() {
  fAbort = true;
  while (fRunning) QApplication::processEvents(QEventLoop::AllEvents, 20);
  PC->CloseLink();
  ULV->clear();
  // The project may be closed now: a telegram still on its way finds no control module.
  fStm = nullptr;
}

void TFrNewService::TCChange() {
  if (!TCChanging()) {
    // While a test runs the tab stays with the tested control module.
    const QSignalBlocker block(TC);
    for (int i = 0; i < TC->count(); ++i)
      if (TabControlModule(TC, i) == fStm) TC->setCurrentIndex(i);
    return;
  }
  fStm = CurrentControlModule(TC);
  if (fStm) PC->SetA_Steuermodul(static_cast<uint8_t>(fStm->Adresse()));
  PContrChange();
}

void TFrNewService::PContrChange() {
  if (!PContrChanging()) return;
  if (PContr->currentIndex() == 0) FillClockList();
}

void TFrNewService::estprotokolllschen1Click() { USLB->clear(); }

void TFrNewService::FillClockList() {
  USLB->clear();
  ULV->clear();
  if (fStm) {
    for (int i = 0; i < fStm->Uhren.Count(); ++i) {
      TUhr* clock = fStm->Uhren.GetItem(i);
      auto* row =
          new QTreeWidgetItem(ULV, {ModelText(clock->DisplayName()), QString::fromLatin1(clock->Einschaltzeit()),
                                    QString::fromLatin1(clock->Ausschaltzeit())});
      row->setData(0, Qt::UserRole, ModelText(clock->InternalName()));
    }
  }
  const bool any = ULV->topLevelItemCount() > 0;
  Button2->setEnabled(any);
  Button3->setEnabled(any);
}

void TFrNewService::AddLogLine(const std::string& text) { AddNumberedLogLine(USLB, ModelText(text)); }

bool TFrNewService::WaitOneMinute() {
  fRemaining = 100;
  PB->setValue(fRemaining);
  Timer1->start(TickMs);
  // The programme asked to end stops the test as "Abbruch" does.
  // Each pass waits for the next event (the tick at the latest): the overload with a longest time
  // does not wait and would keep a core busy for the whole minute.
  while (fRemaining > 0 && !fAbort) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    if (TZYNComm::AllLinksCancelled()) fAbort = true;
  }
  Timer1->stop();
  return !fAbort;
}

void TFrNewService::BeginRun() {
  fRunning = true;
  fAbort = false;
  fClockChanged = false;
  for (QWidget* w : std::initializer_list<QWidget*>{Button2, Button3, RFlankeBox, ULV, TC}) w->setEnabled(false);
  Button1->setEnabled(true);
}

void TFrNewService::ReleaseRun() {
  if (!fRunning) return;
  for (QWidget* w : std::initializer_list<QWidget*>{Button2, Button3, RFlankeBox, ULV, TC}) w->setEnabled(true);
  Button1->setEnabled(false);
  fRunning = false;
}

void TFrNewService::EndRun(bool showAbortBox, bool allClocks) {
  if (fAbort) {
    AddLogLine(TranslateText("Test abgebrochen"));
    // The module's clock stood one minute before the last edge sent; it goes back to the PC's time
    // below, so that edge does not switch any more unless its minute had already come.
    if (showAbortBox && fClockChanged)
      TranslatedMessageDlg(TranslateText("ACHTUNG:") + "\n" +
                               TranslateText(Ansi("Die Uhr des Steuermoduls wird wieder auf die Zeit des PCs gestellt.")) +
                               "\n" +
                               TranslateText(Ansi("Die zuletzt angestossene Schaltflanke wird daher nicht mehr "
                                                  "ausgeführt, falls sie nicht schon geschaltet hat.")),
                           mtInformation, mbOK);
  } else {
    if (!allClocks) AddLogLine(kDashes);
    AddLogLine(TranslateText("Test abgeschlossen"));
  }
  // The tested switching times are not the time of day: the module clock goes back to the PC's.
  if (fClockChanged) {
    PC->OpenLink();
    RestoreModuleClock(*PC, [this](const std::string& line) { AddLogLine(line); });
    PC->CloseLink();
  }
  ReleaseRun();
}

bool TFrNewService::TestClock(TUhr* clock) {
  const int choice = RFlanke->checkedId();
  const TClockEdges edges = choice == 1 ? TClockEdges::On : choice == 2 ? TClockEdges::Off : TClockEdges::Both;
  TClockTestRun run(
      *PC, [this] { return WaitOneMinute(); }, [this](const std::string& line) { AddLogLine(line); });
  const TZYNDateTime now = LocalDateTime(std::chrono::system_clock::now());
  const bool done = run.TestClock({clock->DisplayName(), clock->Einschaltzeit(), clock->Ausschaltzeit()}, edges, now);
  if (run.ClockChanged()) fClockChanged = true;
  return done;
}

void TFrNewService::TestSelectedClock() {
  QTreeWidgetItem* row = ULV->currentItem();
  TUhr* clock =
      row && fStm ? fStm->Uhren.FindByInternalName(FromQString(row->data(0, Qt::UserRole).toString())) : nullptr;
  if (!clock) {
    TranslatedMessageDlg(TranslateText(Ansi("Sie müssen zuerst eine Uhr auswählen")), mtInformation, mbOK);
    return;
  }
  BeginRun();
  // A failure of the link (shown by the bus-work lock) leaves the page usable.
  const TAtEnd release([this] { ReleaseRun(); });
  TestClock(clock);
  EndRun(true, false);
}

void TFrNewService::TestAllClocks() {
  const std::string question = TranslateText(Ansi("Sie können das Testen der Uhren nicht unterbrechen!")) + "\n" +
                               TranslateText(Ansi("Der Testvorgang benötigt für jede Uhr 2 Minuten!")) + "\n" +
                               TranslateText(Ansi("Soll der Testvorgang wirklich gestartet werden?"));
  if (TranslatedMessageDlg(question, mtWarning, mbYes | mbNo) != 6) return;
  BeginRun();
  const TAtEnd release([this] { ReleaseRun(); });
  for (int i = 0; i < ULV->topLevelItemCount() && !fAbort; ++i) {
    QTreeWidgetItem* row = ULV->topLevelItem(i);
    ULV->setCurrentItem(row);
    if (TUhr* clock =
            fStm ? fStm->Uhren.FindByInternalName(FromQString(row->data(0, Qt::UserRole).toString())) : nullptr)
      TestClock(clock);
    AddLogLine(kDashes);
  }
  EndRun(true, true);
}

void TFrNewService::ApplyTelegram(const std::vector<uint8_t>& bytes) {
  const auto t = DecodeStateTelegram(bytes.data(), static_cast<int>(bytes.size()));
  // The control module is looked up again: the project may have been closed or replaced since the
  // telegram arrived.
  TSteuermodul* stm = fStm ? CurrentControlModule(TC) : nullptr;
  if (!t || !stm || t->Sender != PC->A_ZYNGruppe() * 16 + stm->Adresse()) return;
  for (int i = 0; i < stm->Module.Count(); ++i) {
    TModul* m = stm->Module.GetModul(i);
    if (m->BusKey() != t->ModuleKey) continue;
    for (int j = 0; j < m->Eingaenge().Count(); ++j) m->Eingaenge().GetItem(j)->ServiceState = (t->Inputs >> j) & 1;
    for (int j = 0; j < m->Ausgaenge().Count(); ++j) m->Ausgaenge().GetItem(j)->ServiceState = (t->Outputs >> j) & 1;
    return;
  }
}

}  // namespace zyn
