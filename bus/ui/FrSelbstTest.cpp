#include "bus/ui/FrSelbstTest.h"

#include "bus/SelfTestRun.h"
#include "bus/ZYNComm.h"
#include "bus/ui/BusPage.h"
#include "bus/ui/ClockPagesCommon.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"
#include "shell/GlobalGui.h"
#include "shell/Translation.h"
#include "widgets/common/DialogTitle.h"
#include "widgets/common/FthHint.h"
#include "widgets/common/PageTabBar.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabBar>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zyn {

namespace {

constexpr char kSelfTestName[] = "FrSelbstTest";

QString JoinLines(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return ModelText(all);
}

}  // namespace

TFrmBackupProgress::TFrmBackupProgress(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmBackupProgress"));
  setWindowTitle(ClockText("Programm sichern/zurückspielen"));
  KeepTitleFitted(this);
  // Above the main window (its parent), not above every window: an error box during the copy or
  // the restore comes above it and is never hidden by it.
  auto* layout = new QVBoxLayout(this);
  lblHint = new QLabel(ClockText("Der Inhalt der Steuerung wird gesichert!"), this);
  QFont bold = lblHint->font();
  bold.setBold(true);
  lblHint->setFont(bold);
  Label2 = new QLabel(ClockText("Bitte haben Sie ein wenig Geduld"), this);
  auto* address = new QHBoxLayout;
  Label4 = new QLabel(ClockText("Adresse:"), this);
  lblAdresse = new QLabel(QStringLiteral("$4000"), this);
  address->addWidget(Label4);
  address->addWidget(lblAdresse, 1);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setRange(0, 32768);
  ProgressBar1->setTextVisible(false);
  layout->addWidget(lblHint);
  layout->addWidget(Label2);
  layout->addLayout(address);
  layout->addWidget(ProgressBar1);
  TranslateForm(this);
}

void TFrmBackupProgress::ShowPhase(bool restoring) {
  setWindowTitle(restoring ? ClockText("STM Programm restaurieren") : ClockText("STM Programm sichern"));
  lblHint->setText(restoring ? ClockText("Der Inhalt der Steuerung wird restauriert!")
                             : ClockText("Der Inhalt der Steuerung wird gesichert!"));
  ProgressBar1->setValue(0);
  show();
  QApplication::processEvents();
}

void TFrmBackupProgress::ShowProgress(const TZYNCommProgress& p) {
  if (!p.Address.empty()) lblAdresse->setText(QString::fromLatin1(p.Address));
  ProgressBar1->setRange(0, std::max(p.Max, 1));
  ProgressBar1->setValue(p.Position);
}

TFrSelbstTest::TFrSelbstTest(QWidget* parent) : QWidget(parent), PC(std::make_unique<TZYNComm>()) {
  setObjectName(QString::fromLatin1(kSelfTestName));
  auto* outer = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  BtnStart = new QToolButton(this);
  BtnStart->setObjectName(QStringLiteral("BtnStart"));
  BtnStart->setText(ClockText("Test starten"));
  BtnRestore = new QToolButton(this);
  BtnRestore->setObjectName(QStringLiteral("BtnRestore"));
  BtnRestore->setText(ClockText("Sicherung zurückspielen"));
  BtnStop = new QToolButton(this);
  BtnStop->setObjectName(QStringLiteral("BtnStop"));
  BtnStop->setText(ClockText("Abbruch"));
  BtnStop->setEnabled(false);
  bar->addWidget(BtnStart);
  bar->addWidget(BtnRestore);
  bar->addStretch(1);
  FStyle = MakeStyleBox(this, kSelfTestName);
  bar->addWidget(new TBusDeviceLabel(this));
  bar->addWidget(FStyle);
  outer->addLayout(bar);
  FourthHintPanel1 = new TFourthHintPanel(this);
  FourthHintPanel1->Options().SetPanelImage(piWarning);
  FourthHintPanel1->SetCaption(
      ClockText("Der Selbsttest löscht das Programm des Steuermoduls vollständig. Das Programm wird vorher gesichert "
                "und nach dem "
                "Test zurückgespielt; gelingt das nicht, wird das aktuelle Projekt benötigt, um das Steuermodul wieder "
                "in Betrieb "
                "zu nehmen."));
  FourthHintPanel1->setMinimumHeight(48);
  outer->addWidget(FourthHintPanel1);
  TC = new TPageTabBar(this);
  outer->addWidget(TC);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setFont(QFont(QStringLiteral("Monospace")));
  outer->addWidget(Memo1, 1);
  // Below the log that counts the wait down: the step under way over the whole width, then its
  // bar and "Abbruch"; the top row keeps its buttons whole.
  LStep = new QLabel(this);
  LStep->setObjectName(QStringLiteral("LStep"));
  LStep->setWordWrap(true);
  outer->addWidget(LStep);
  auto* stopRow = new QHBoxLayout;
  PBStep = new QProgressBar(this);
  PBStep->setObjectName(QStringLiteral("PBStep"));
  PBStep->setTextVisible(false);
  PBStep->setRange(0, 1000);
  PBStep->setValue(0);
  stopRow->addWidget(PBStep, 1);
  stopRow->addWidget(BtnStop);
  outer->addLayout(stopRow);
  fStepTimer = new QTimer(this);
  fStepTimer->setInterval(100);
  connect(fStepTimer, &QTimer::timeout, this, [this] { MoveStepBar(); });
  // The questions and the file dialog come first, without the hourglass; the bus work shows it.
  connect(BtnStart, &QToolButton::clicked, this, [this] { RunBusWork(this, [this] { Start(); }, {}, false); });
  connect(BtnRestore, &QToolButton::clicked, this,
          [this] { RunBusWork(this, [this] { RestoreFromFile(); }, {}, false); });
  connect(BtnStop, &QToolButton::clicked, this, [this] {
    // During the test's steps it calls the test off (the step under way ends at once, the program
    // goes back all the same); during the wait for the full minute it stops that wait.
    if (fInSteps)
      PC->SetCancel(true);
    else
      fStopWait = true;
    BtnStop->setEnabled(false);
  });
  connect(TC, &QTabBar::currentChanged, this, [this](int index) {
    if (index != 0 && TC->count() > 0)
      TCChanging();
    else
      TCChange();
  });
  PC->SetP_TIFDelay(0);
  PC->V_UseComponents = true;
}

TFrSelbstTest::~TFrSelbstTest() { PC->CloseLink(); }

void TFrSelbstTest::FrameActivate() {
  ShowStyleBox(FStyle, kSelfTestName);
  if (GProjekt) FillControlModuleTabs(TC);
}

void TFrSelbstTest::FrameDeactivate() {
  const QSignalBlocker block(TC);
  while (TC->count() > 0) TC->removeTab(0);
  Memo1->clear();
}

void TFrSelbstTest::TCChange() { Memo1->clear(); }

bool TFrSelbstTest::TCChanging() {
  if (fRefusing) return false;
  fRefusing = true;
  {
    // The refused change is no change: the first tab stays, its log too.
    const QSignalBlocker block(TC);
    TC->setCurrentIndex(0);
  }
  TranslatedMessageDlg(TranslateText("Der Selbsttest der Steuermodule kann nur") + "\n" +
                           TranslateText(Ansi("mit Steuerungen ausgeführt werden, die auf")) + "\n" +
                           TranslateText("Adresse 0 eingestellt sind!"),
                       mtInformation, mbCancel);
  fRefusing = false;
  return false;
}

std::string TFrSelbstTest::BackupFilePath() const {
  TSteuermodul* stm = CurrentControlModule(TC);
  const int address = stm ? stm->Adresse() : 0;
  QString folder = QDir::tempPath();
  QString stem = QStringLiteral("Steuermodul");
  if (GProjekt && !GProjekt->FileName.empty()) {
    const QFileInfo project(QString::fromStdString(GProjekt->FileName));
    folder = project.absolutePath();
    stem = project.completeBaseName();
  }
  return QDir(folder).filePath(QStringLiteral("%1-STM%2-Sicherung.zsb").arg(stem).arg(address)).toStdString();
}

void TFrSelbstTest::Start() {
  TSteuermodul* stm = CurrentControlModule(TC);
  if (!stm) return;
  const std::string backupPath = BackupFilePath();
  // A backup that is the only good copy of the program (its restore failed) is never written
  // over: it is offered for playing back first, and the test starts only once it is back.
  if (IsOnlyGoodCopy(backupPath)) {
    const QString offer =
        ClockText("Die Sicherung in der Datei \"%1\" ist die einzige gute Kopie des Programms von %2: der letzte "
                  "Test konnte sie nicht zurückspielen.")
            .arg(QString::fromStdString(backupPath), TC->tabText(TC->currentIndex())) +
        QStringLiteral("\n\n") +
        ClockText("Soll sie jetzt zurückgespielt werden? Der Test startet erst, wenn sie zurückgespielt ist.");
    if (TranslatedMessageDlg(FromQString(offer), mtWarning, mbYes | mbNo) != 6) return;
    if (!WriteBackupBack(backupPath)) return;
  }
  std::string question = TranslateText(
      Ansi("Wollen Sie den Test wirklich starten? %s Der Test löscht den gesamten Speicher des Steuermoduls!"));
  // The break takes the blanks beside it: the second line does not start with one.
  if (const size_t at = question.find("%s"); at != std::string::npos) {
    const size_t from = at == 0 ? 0 : question.find_last_not_of(' ', at - 1) + 1;
    const size_t to = std::min(question.find_first_not_of(' ', at + 2), question.size());
    question.replace(from, to - from, "\n");
  }
  // The module tested and the file its program is saved in are named; "Nein" is the default.
  const QString target = TC->tabText(TC->currentIndex());
  question = FromQString(ClockText("Selbsttest von %1").arg(target)) + "\n\n" + question + "\n\n" +
             FromQString(ClockText("Das Programm wird vorher in die Datei \"%1\" gesichert.")
                             .arg(QString::fromStdString(backupPath)));
  if (TranslatedMessageDlg(question, mtWarning, mbYes | mbNo | mbDefaultNo) != 6) return;
  // "Abbruch" stays usable: it stops the wait for the full minute.
  const TBusWork lock(this, {BtnStop});
  fStopWait = false;
  // However the run ends (an exception of the link too), the port is closed and the page usable.
  HoldPage(true);
  const TAtEnd end([this] { HoldPage(false); });
  TSelfTestReport report;
  std::vector<std::string> log;
  try {
    PrepareLink(*stm);
    fProgress->adjustSize();
    CenterFormOnControl(fProgress.get(), window());
    // The link shows its block address and progress in the window's lblAdresse and ProgressBar1
    // (V_AddressLabel, V_ProgressBar) while the window is shown.
    PC->OnProgress = [this](const TZYNCommProgress& p) {
      if (fProgress && fProgress->isVisible()) fProgress->ShowProgress(p);
    };
    TSelfTestSession session;
    session.BackupPath = backupPath;
    session.ProgramTag = GProgramTag;
    session.RestoreText = " " + TranslateText("ZORV ZYN V") + '\xFF';
    session.OnPhase = [this](bool restoring) {
      // The restore is never called off: the module must get its program back.
      if (restoring) {
        fInSteps = false;
        BtnStop->setEnabled(false);
      }
      fProgress->ShowPhase(restoring);
    };
    session.OnPhaseEnd = [this] { fProgress->hide(); };
    // After the test's steps every line shows as it comes; the wait for the full minute counts down
    // in the log, and "Abbruch" stops it.
    session.OnLogChanged = [this, &log] {
      Memo1->setPlainText(JoinLines(log));
      Memo1->moveCursor(QTextCursor::End);
      QApplication::processEvents();
    };
    session.OnClockWait = [this](int) {
      if (!fStopWait) BtnStop->setEnabled(true);
      return !fStopWait;
    };
    TSelfTestProgress progress;
    progress.OnStep = [this, &log](const std::string& action, int position, int max, int longestWaitMs) {
      Memo1->setPlainText(JoinLines(log));
      ShowStep(action, position, max, longestWaitMs);
      QApplication::processEvents();
    };
    // What a step waits for, once it waits longer than the link's own wait, under the step's name.
    PC->OnWaiting = [this](const std::string& text) {
      if (fInSteps) LStep->setText(fStepText + QLatin1Char('\n') + ModelText(text));
    };
    PC->SetCancel(false);
    PC->OpenLink();
    // This page sets no production texts (I_Hersteller, I_SerienNummer, I_Software stay empty) and
    // leaves the reset-line steps off (I_ResetTest, I_WarteReset).
    const TSelfTestOptions options;
    report = RunSelfTestWithBackup(*PC, log, options, session, progress);
  } catch (const std::exception& e) {
    report.Message = e.what();
  }
  BtnStop->setEnabled(false);
  ShowStep({}, 0, 0, 0);
  PC->OnWaiting = nullptr;
  PC->SetCancel(false);
  Memo1->setPlainText(JoinLines(log));
  PC->OnProgress = nullptr;
  fProgress.reset();
  if (!report.Message.empty()) TranslatedMessageDlg(report.Message, mtError, report.Started ? mbOK : mbCancel);
  if (report.Started && report.OfferPowerOnRelease &&
      TranslatedMessageDlg(TranslateText("Soll die POR- Freigabe gesendet werden?"), mtConfirmation, mbYes | mbNo) == 6)
    PC->SendPowerOnRelease();
}

void TFrSelbstTest::ShowStep(const std::string& action, int position, int max, int longestWaitMs) {
  fInSteps = position > 0;
  if (!fInSteps) {
    // The steps are over: "Abbruch" waits for the wait for the full minute, if it comes.
    BtnStop->setEnabled(false);
    fStepTimer->stop();
    fStepText.clear();
    LStep->clear();
    PBStep->setValue(0);
    return;
  }
  // The bar counts the steps, and moves on within a step as its wait goes by.
  fStepText = ClockText("Schritt %1 von %2: %3").arg(position).arg(max).arg(ModelText(action));
  LStep->setText(fStepText);
  PBStep->setRange(0, std::max(max, 1) * 100);
  fStepBase = (position - 1) * 100;
  PBStep->setValue(fStepBase);
  fStepLimitMs = std::max(longestWaitMs, 1);
  fStepClock.start();
  fStepTimer->start();
  if (!PC->Cancel()) BtnStop->setEnabled(true);
}

void TFrSelbstTest::MoveStepBar() {
  if (!fInSteps) return;
  const qint64 part = std::min<qint64>(99, fStepClock.elapsed() * 100 / fStepLimitMs);
  PBStep->setValue(fStepBase + static_cast<int>(part));
}

void TFrSelbstTest::HoldPage(bool held) {
  if (!held) {
    PC->OnProgress = nullptr;
    fProgress.reset();
    PC->CloseLink();
  }
  TC->setEnabled(!held);
  BtnStop->setEnabled(false);
  BtnStart->setEnabled(!held);
  BtnRestore->setEnabled(!held);
}

void TFrSelbstTest::PrepareLink(const TSteuermodul& stm) {
  ConfigureServiceLink(*PC);
  PC->SetA_Steuermodul(static_cast<uint8_t>(stm.Adresse()));
  fProgress = std::make_unique<TFrmBackupProgress>(window());
  // A message of the link (a lost port) while the progress window shows: the window steps aside
  // until the box is answered, so nothing covers the box.
  PC->OnMessage = [this](const std::string& text) {
    const bool shown = fProgress && fProgress->isVisible();
    if (shown) fProgress->hide();
    TranslatedMessageDlg(text, mtError, mbOK);
    if (shown && fProgress) fProgress->show();
  };
}

void TFrSelbstTest::RestoreFromFile(const std::string& chosen) {
  TSteuermodul* stm = CurrentControlModule(TC);
  if (!stm) return;
  std::string path = chosen;
  if (path.empty()) {
    const QString name = QFileDialog::getOpenFileName(
        this, ClockText("Sicherung zurückspielen"), QFileInfo(QString::fromStdString(BackupFilePath())).absolutePath(),
        ClockText("Programmsicherung (*.zsb)"));
    if (name.isEmpty()) return;
    path = name.toStdString();
  }
  TSelfTestBackup backup;
  if (const std::string error = backup.LoadFromFile(path); !error.empty()) {
    TranslatedMessageDlg(error, mtError, mbOK);
    return;
  }
  const QString target = TC->tabText(TC->currentIndex());
  const QString question =
      ClockText("Soll die Sicherung aus der Datei \"%1\" in %2 zurückgespielt werden?")
          .arg(QString::fromStdString(path), target) +
      QStringLiteral("\n\n") + ClockText("Das Programm, das jetzt in %1 steht, wird dabei ersetzt.").arg(target);
  if (TranslatedMessageDlg(FromQString(question), mtConfirmation, mbYes | mbNo | mbDefaultNo) != 6) return;
  WriteBackupBack(path);
}

bool TFrSelbstTest::WriteBackupBack(const std::string& path) {
  TSteuermodul* stm = CurrentControlModule(TC);
  if (!stm) return false;
  TSelfTestBackup backup;
  // Read (and checked) again: the file may have changed since it was chosen.
  if (const std::string error = backup.LoadFromFile(path); !error.empty()) {
    TranslatedMessageDlg(error, mtError, mbOK);
    return false;
  }
  // Its length and checksum against its content, before anything is sent.
  if (const std::string error = backup.Check(); !error.empty()) {
    TranslatedMessageDlg(FromQString(ClockText("Die Sicherung aus der Datei \"%1\" wird nicht zurückgespielt:")
                                         .arg(QString::fromStdString(path))) +
                             "\n" + error,
                         mtError, mbOK);
    return false;
  }
  const TBusWork lock(this);
  HoldPage(true);
  const TAtEnd end([this] { HoldPage(false); });
  bool ok = false;
  try {
    PrepareLink(*stm);
    PC->OnProgress = [this](const TZYNCommProgress& p) {
      if (fProgress) fProgress->ShowProgress(p);
    };
    fProgress->ShowPhase(true);
    PC->OpenLink();
    ok = PC->GetModuleStatus() && RestoreProgram(*PC, backup, " " + TranslateText("ZORV ZYN V") + '\xFF');
  } catch (const std::exception&) {
    ok = false;
  }
  PC->CloseLink();
  PC->OnProgress = nullptr;
  fProgress.reset();
  if (!ok) {
    TranslatedMessageDlg(TranslateText("Das Projekt kann nicht restauriert werden!") + "\n" +
                             TranslateText(Ansi("Sie müssen das Projekt neu übertragen!")),
                         mtError, mbOK);
    return false;
  }
  // The module holds this program again: neither this file nor the page's own backup of the same
  // program is the only good copy any more.
  std::string marked = MarkWrittenBack(path);
  const std::string own = BackupFilePath();
  TSelfTestBackup ownBackup;
  if (own != path && ownBackup.LoadFromFile(own).empty() && ownBackup.OnlyGoodCopy &&
      ownBackup.Checksum == backup.Checksum && ownBackup.Length == backup.Length && ownBackup.Image == backup.Image)
    if (const std::string error = MarkWrittenBack(own); !error.empty()) marked = error;
  std::string text = TranslateText(Ansi("Die Sicherung wurde in das Steuermodul zurückgespielt."));
  if (!marked.empty()) text += "\n" + marked;
  TranslatedMessageDlg(text, mtInformation, mbOK);
  return true;
}

}  // namespace zyn
