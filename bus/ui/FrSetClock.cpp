/*
 * Finds the control modules STM0 to STM3 on the page's own bus link and sets their clocks, either
 * from the entered date and time or from the PC clock. With both "Systemzeit verwenden" and
 * "Sekunden beachten" checked, Transfer holds the page as bus work and starts Timer2, which fires
 * at the next full minute; Timer1 meanwhile refreshes the shown time and the wait bar. Timer2Timer
 * then sets the clocks at that minute and releases the page. Every time the page shows, Now and
 * the minute arithmetic add ClockOffset to the system clock.
 */
#include "bus/ui/FrSetClock.h"

#include "bus/ui/BusPage.h"
#include "bus/ClockService.h"
#include "bus/ZYNComm.h"
#include "bus/ui/ClockPagesCommon.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "shell/MessageHandler.h"
#include "shell/Translation.h"
#include "widgets/common/DialogTitle.h"
#include "widgets/common/FthHint.h"
#include "widgets/common/MaskEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace zyn {

namespace {

// Object name of the page and key of its style-box option.
constexpr char kSetClockName[] = "FrSetClock";

// The one search window while a search runs, for the link's search event.
TFrmSearchSTM* gSearchWindow = nullptr;

}  // namespace

// Label2 starts at STM0 and is updated with each address the search probes.
TFrmSearchSTM::TFrmSearchSTM(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmSearchSTM"));
  setWindowTitle(ClockText("Steuermodule suchen"));
  KeepTitleFitted(this);
  auto* layout = new QHBoxLayout(this);
  Label1 = new QLabel(ClockText("Suche nach Steuermodul:"), this);
  Label2 = new QLabel(QStringLiteral("STM0"), this);
  layout->addWidget(Label1);
  layout->addWidget(Label2);
  TranslateForm(this);
}

// The check boxes stay disabled until a search finds their modules, so BtnTrans starts disabled as
// well.
TFrSetClock::TFrSetClock(QWidget* parent) : QWidget(parent), PC(std::make_unique<TZYNComm>()) {
  setObjectName(QString::fromLatin1(kSetClockName));
  PC->SetP_TIFDelay(0);
  auto* outer = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  BtnRefresh = new QToolButton(this);
  BtnRefresh->setObjectName(QStringLiteral("BtnRefresh"));
  BtnRefresh->setText(ClockText("Suchen"));
  BtnRefresh->setToolTip(ClockText("Steuermodule suchen"));
  bar->addWidget(BtnRefresh);
  bar->addStretch(1);
  FStyle = MakeStyleBox(this, kSetClockName);
  bar->addWidget(new TBusDeviceLabel(this));
  bar->addWidget(FStyle);
  outer->addLayout(bar);

  FourthHintPanel1 = new TFourthHintPanel(this);
  FourthHintPanel1->Options().SetPanelImage(piInformation);
  FourthHintPanel1->SetCaption(
      ClockText("Wählen Sie die Steuermodule, die die neue Uhrzeit erhalten sollen. Mit \"Sekunden beachten\" und "
                "\"Systemzeit verwenden\" beginnt die Übertragung erst, wenn die volle Minute erreicht ist, weil die "
                "Steuermodule keine Sekunden führen."));
  FourthHintPanel1->setMinimumHeight(48);
  outer->addWidget(FourthHintPanel1);

  auto* fields = new QHBoxLayout;
  fields->addWidget(new QLabel(ClockText("Datum:"), this));
  EDate = new TMaskEdit(this);
  EDate->setObjectName(QStringLiteral("EDate"));
  EDate->SetEditMask(QStringLiteral("!99/99/00;1; "));
  EDate->setMaxLength(8);
  fields->addWidget(EDate);
  fields->addWidget(new QLabel(ClockText("Uhrzeit:"), this));
  ETime = new TMaskEdit(this);
  ETime->setObjectName(QStringLiteral("ETime"));
  ETime->SetEditMask(QStringLiteral("!90:00:00;1; "));
  ETime->setMaxLength(8);
  fields->addWidget(ETime);
  fields->addStretch(1);
  outer->addLayout(fields);

  auto* group = new QGroupBox(ClockText(" Steuermodule auswählen "), this);
  auto* groupLayout = new QHBoxLayout(group);
  // Box index is the module address, STM0 to STM3; every four-element array in this page is
  // indexed the same way.
  for (int a = 0; a < 4; ++a) {
    ST[static_cast<size_t>(a)] = new QCheckBox(QStringLiteral("STM%1").arg(a), group);
    ST[static_cast<size_t>(a)]->setObjectName(QStringLiteral("ST%1").arg(a));
    groupLayout->addWidget(ST[static_cast<size_t>(a)]);
  }
  outer->addWidget(group);
  SZ = new QCheckBox(ClockText("Systemzeit verwenden"), this);
  SZ->setObjectName(QStringLiteral("SZ"));
  SCB = new QCheckBox(ClockText("Sekunden beachten"), this);
  SCB->setObjectName(QStringLiteral("SCB"));
  SZ->setChecked(true);
  SCB->setChecked(true);
  outer->addWidget(SZ);
  outer->addWidget(SCB);
  BtnTrans = new QPushButton(ClockText("Übertragen"), this);
  BtnTrans->setObjectName(QStringLiteral("BtnTrans"));
  outer->addWidget(BtnTrans, 0, Qt::AlignLeft);
  Result = new QLabel(this);
  Result->setObjectName(QStringLiteral("Result"));
  Result->setWordWrap(true);
  outer->addWidget(Result);
  auto* wait = new QHBoxLayout;
  Label3 = new QLabel(ClockText("Warten auf volle Minute:"), this);
  PB = new QProgressBar(this);
  PB->setObjectName(QStringLiteral("PB"));
  PB->setTextVisible(false);
  wait->addWidget(Label3);
  wait->addWidget(PB, 1);
  outer->addLayout(wait);
  outer->addStretch(1);

  // Timer1 polls every 100 ms to follow the PC clock; Timer2 is a precise single shot for the full
  // minute.
  Timer1 = new QTimer(this);
  Timer1->setInterval(100);
  Timer2 = new QTimer(this);
  Timer2->setSingleShot(true);
  Timer2->setTimerType(Qt::PreciseTimer);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
  // Search and transfer both run as bus work, so the rest of the page is held while they talk to
  // the bus.
  connect(BtnRefresh, &QToolButton::clicked, this, [this] { RunBusWork(this, [this] { BtnRefreshClick(); }); });
  connect(SZ, &QCheckBox::clicked, this, [this] { SZClick(); });
  connect(BtnTrans, &QPushButton::clicked, this, [this] { RunBusWork(this, [this] { BtnTransClick(); }); });
  EDate->OnExit = [this](QObject*) { EDateExit(); };
  ETime->OnExit = [this](QObject*) { ETimeExit(); };
  for (QCheckBox* box : ST) box->setEnabled(false);
  ShowNow();
  UpdateControls();
}

TFrSetClock::~TFrSetClock() {
  // The fields lose the focus while the page goes: that is no leaving to check.
  EDate->OnExit = nullptr;
  ETime->OnExit = nullptr;
}

// All shown times, the wait and the target minute use this same offset clock, so a shifted clock
// stays consistent.
TZYNDateTime TFrSetClock::Now() const { return LocalDateTime(std::chrono::system_clock::now() + ClockOffset); }

// Each visit resets both options to checked. Without a project no search runs and the boxes keep
// their last state; UpdateControls runs after the lock is released.
void TFrSetClock::FrameActivate() {
  fDeactivated = false;
  ShowStyleBox(FStyle, kSetClockName);
  {
    const TBusWork lock(this);
    SZ->setChecked(true);
    SCB->setChecked(true);
    if (GProjekt) SearchControlModules();
    Timer1->start();
  }
  UpdateControls();
}

// fDeactivated stops the field exit checks from taking the focus back to a page that is gone.
void TFrSetClock::FrameDeactivate() {
  Timer1->stop();
  fDeactivated = true;
}

void TFrSetClock::ShowNow() {
  const TZYNDateTime now = Now();
  EDate->setText(QString::fromLatin1(FormatClockDate(now)));
  ETime->setText(QString::fromLatin1(FormatClockTime(now)));
}

// Only with tellProblem set does a failure also show a message box; without it the reason appears
// only in Result.
void TFrSetClock::SearchControlModules(bool tellProblem) {
  // The bus waits process events: a click meanwhile must not start a second search on the link.
  if (fSearching) return;
  fSearching = true;
  BtnRefresh->setEnabled(false);
  BtnTrans->setEnabled(false);
  auto search = std::make_unique<TFrmSearchSTM>(window());
  search->show();
  gSearchWindow = search.get();
  // The callback reaches the window through gSearchWindow, which is null outside a search; address
  // 3 shows as "Steuermodul 03". processEvents keeps the window repainting during the search.
  PC->OnSTMSearch = [](int address) {
    if (!gSearchWindow) return;
    char number[16];
    std::snprintf(number, sizeof number, "%2.2d", address);
    gSearchWindow->Label2->setText(
        ClockText("Steuermodul %2.2d").replace(QStringLiteral("%2.2d"), QString::fromLatin1(number)));
    QApplication::processEvents();
  };
  // If the setup or the search throws, found stays all false, so every box ends up unchecked and
  // disabled.
  std::array<bool, 4> found{};
  std::string problem;
  try {
    // Inside: a link that cannot be set up is a message, and the search can be started again.
    ConfigureServiceLink(*PC);
    found = zyn::SearchControlModules(*PC, &problem);
  } catch (const std::exception& e) {
    problem = e.what();
  }
  // The callback and the global pointer are cleared before the window is destroyed, so no late
  // search event reaches a freed window.
  PC->OnSTMSearch = nullptr;
  gSearchWindow = nullptr;
  search.reset();
  fSearching = false;
  BtnRefresh->setEnabled(true);
  // A module that was not found can be neither chosen nor checked, and SetClocks skips disabled
  // boxes.
  for (size_t a = 0; a < 4; ++a) {
    ST[a]->setChecked(found[a]);
    ST[a]->setEnabled(found[a]);
  }
  ShowNow();
  UpdateControls();
  // A port that could not be opened is no bus without modules: the page says why all are grey,
  // and a click on "Suchen" gets the message as the transfer and monitor pages give it.
  Result->setText(problem.empty() ? QString() : ModelText(problem));
  if (!problem.empty() && tellProblem)
    TranslatedMessageDlg(TranslateText(Ansi("Die Steuermodule konnten nicht gesucht werden:")) + "\r" + problem, mtError,
                         mbOK);
}

// The typed fields apply only without system time, and "Sekunden beachten" only with it; BtnTrans
// needs at least one found module.
void TFrSetClock::UpdateControls() {
  EDate->setEnabled(!SZ->isChecked());
  ETime->setEnabled(!SZ->isChecked());
  SCB->setEnabled(SZ->isChecked());
  bool any = false;
  for (QCheckBox* box : ST) any = any || box->isEnabled();
  BtnTrans->setEnabled(any);
}

// The display changes only when the formatted time differs from the field, about once a second;
// during the wait the bar follows the seconds.
void TFrSetClock::Timer1Timer() {
  if (!SZ->isChecked()) return;
  const TZYNDateTime now = Now();
  if (QString::fromLatin1(FormatClockTime(now)) == ETime->text()) return;
  ShowNow();
  if (Timer2->isActive()) PB->setValue(now.Second);
}

// Without the minute wait the clocks are set at once from the fields or the current time.
void TFrSetClock::Transfer() {
  if (!SCB->isChecked() || !SZ->isChecked()) {
    SetClocks();
    return;
  }
  BtnTrans->setEnabled(false);
  SZ->setEnabled(false);
  SCB->setEnabled(false);
  // The wait for the full minute is bus work: nothing that talks to the bus ("Suchen") can be
  // used until the clocks are set. The bar shows the wait.
  fWork = std::make_unique<TBusWork>(this, std::vector<QWidget*>{}, false);
  // Start on a change of the second (at most one second, without processing events).
  Timer1->stop();
  // The loop sleeps until the shown second changes, at most about one second, so the bar starts on
  // a second boundary.
  const QString shown = ETime->text();
  while (QString::fromLatin1(FormatClockTime(Now())) == shown) QThread::msleep(5);
  Timer1->start();
  // Example: at 12:34:40, s is 40, the bar runs from 40 to 60, and fFullMinute is 12:35:00.
  const int s = Now().Second;
  PB->setRange(s, 60);
  PB->setValue(s);
  fFullMinute = std::chrono::floor<std::chrono::minutes>(std::chrono::system_clock::now() + ClockOffset) +
                std::chrono::minutes(1);
  Timer2->start(MillisecondsToFullMinute(s));
}

// fWork, created in Transfer, lives until the TAtEnd below releases the page.
void TFrSetClock::Timer2Timer() {
  Timer2->stop();
  // A timer may end a little early: the modules get the new minute, at the moment it begins.
  // The clocks are set at the full minute, waited for as the bus waits; the page is usable again
  // however the setting ends.
  const TAtEnd end([this] {
    // The bar goes back to its minimum, which is the second at which the wait started.
    PB->setValue(PB->minimum());
    fWork.reset();
    SZ->setEnabled(true);
    SCB->setEnabled(true);
    UpdateControls();
  });
  ShowingErrors([this] { SetClocks(fFullMinute); });
  ShowNow();
}

// With a full minute, dt is filled by the bus call and the fields are not read. Without one, both
// fields must parse, otherwise nothing is sent and the result is false.
bool TFrSetClock::SetClocks(std::optional<std::chrono::system_clock::time_point> fullMinute) {
  Result->clear();
  // This setup is outside the try below, so its exception goes to the caller.
  ConfigureServiceLink(*PC);
  TZYNDateTime dt;
  if (!fullMinute) {
    const auto date = ParseClockDate(FromQString(EDate->text()));
    dt = date.value_or(TZYNDateTime{});
    if (!date || !ParseClockTime(FromQString(ETime->text()), dt)) {
      TranslatedMessageDlg(Ansi("Datum und Uhrzeit sind ungültig; es wurde nichts übertragen."), mtError, mbOK);
      return false;
    }
  }
  // A module counts as chosen only when its box is both enabled (found) and checked.
  std::array<bool, 4> chosen{};
  for (size_t a = 0; a < 4; ++a) chosen[a] = ST[a]->isEnabled() && ST[a]->isChecked();
  std::array<bool, 4> done{};
  try {
    if (fullMinute) {
      // The page's own clock (with its offset in tests), waiting as the bus waits.
      TPcClock clock = SystemPcClock();
      clock.Now = [this] { return std::chrono::system_clock::now() + ClockOffset; };
      const auto set = SetModuleClocksAtFullMinute(*PC, chosen, clock, *fullMinute, &dt);
      // An empty result ends the setting with false and no message here.
      if (!set) return false;
      done = *set;
    } else {
      done = SetModuleClocks(*PC, chosen, dt);
    }
  } catch (const std::exception& e) {
    TranslatedMessageDlg(e.what(), mtError, mbOK);
    return false;
  }
  std::string failed;
  for (size_t a = 0; a < 4; ++a)
    if (chosen[a] && !done[a]) failed += (failed.empty() ? "STM" : ", STM") + std::to_string(a);
  if (!failed.empty()) {
    const std::string text = TranslateText(Ansi("Die Uhrzeit konnte nicht gesetzt werden bei:")) + " " + failed;
    Result->setText(ModelText(text));
    TranslatedMessageDlg(text, mtError, mbOK);
    return false;
  }
  // With nothing chosen, the result is true and the text says no clock was set.
  std::string set;
  for (size_t a = 0; a < 4; ++a)
    if (done[a]) set += (set.empty() ? "STM" : ", STM") + std::to_string(a);
  Result->setText(ModelText(set.empty() ? TranslateText(Ansi("Es wurde kein Steuermodul gewählt; keine Uhr gestellt."))
                                        : FillIn("Datum und Uhrzeit wurden gesetzt: %s", set) + " (" +
                                              FormatClockDate(dt) + " " + FormatClockTime(dt).substr(0, 5) + ")"));
  return true;
}

// fChecking stops a second check when the message box takes the focus and fires another exit. An
// invalid entry is replaced by today's date.
void TFrSetClock::EDateExit() {
  if (fChecking || ParseClockDate(FromQString(EDate->displayText()))) return;
  fChecking = true;
  TranslatedMessageDlg(FillIn("%s ist kein gültiges Datum!", FromQString(EDate->displayText())), mtError, mbCancel);
  EDate->setText(QString::fromLatin1(FormatClockDate(Now())));
  if (!fDeactivated) EDate->setFocus();
  fChecking = false;
}

// Works like EDateExit, but an invalid entry is replaced by the current time.
void TFrSetClock::ETimeExit() {
  TZYNDateTime dt;
  if (fChecking || ParseClockTime(FromQString(ETime->displayText()), dt)) return;
  fChecking = true;
  TranslatedMessageDlg(FillIn("%s ist keine gültige Uhrzeit!", FromQString(ETime->displayText())), mtError,
                       mbCancel);
  ETime->setText(QString::fromLatin1(FormatClockTime(Now())));
  if (!fDeactivated) ETime->setFocus();
  fChecking = false;
}

}  // namespace zyn
