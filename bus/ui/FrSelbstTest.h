#pragma once
// "Steuermodul testen": the hardware self test of the control module of the first tab. The test
// erases the module, so its program and project-information block are copied out first (and
// saved to a backup file beside the project), the test runs, and the copy is written back, shown
// in the progress window TFrmBackupProgress. A saved backup can be written back later with
// "Sicherung zurückspielen".

#include "shell/FrameManager.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QWidget>

#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTabBar;
class QTimer;
class QToolButton;

namespace zyn {

class TFourthHintPanel;
class TSteuermodul;
class TZYNComm;
struct TZYNCommProgress;

class TFrmBackupProgress : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmBackupProgress(QWidget* parent = nullptr);
  // Shows the backup (false) or restore (true) texts.
  void ShowPhase(bool restoring);
  void ShowProgress(const TZYNCommProgress& p);

  QLabel* lblHint = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* lblAdresse = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
};

class TFrSelbstTest : public QWidget, public IFrameMessage {
  Q_OBJECT
 public:
  explicit TFrSelbstTest(QWidget* parent = nullptr);
  ~TFrSelbstTest() override;

  void FrameActivate() override;
  void FrameDeactivate() override;
  int AskApplyChanges() override { return 6; }

  QToolButton* BtnStart = nullptr;
  QToolButton* BtnRestore = nullptr;
  // Usable while the test waits for the full minute to set the module clock: stops that wait.
  QToolButton* BtnStop = nullptr;
  // The step of the test under way ("Schritt 4 von 10: Überprüfe paralleles EEProm", and what the
  // programme waits for when a step takes long) and its bar, which moves while the step waits.
  QLabel* LStep = nullptr;
  QProgressBar* PBStep = nullptr;
  QCheckBox* FStyle = nullptr;
  QTabBar* TC = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  TFourthHintPanel* FourthHintPanel1 = nullptr;
  TZYNComm& Link() { return *PC; }

  // The backup file of the current control module.
  std::string BackupFilePath() const;
  void Start();
  // Writes a backup file back into the control module of the first tab after a question; empty
  // path: asks for the file.
  void RestoreFromFile(const std::string& path = {});
  // Another tab is never allowed (the test needs the control module at address 0): the
  // information box says so; false.
  bool TCChanging();
  // The log is emptied.
  void TCChange();

 private:
  // Writes the backup file back (checked first); the file, and the page's own backup of the same
  // program, are no longer the only good copy once it is back. True when it is back.
  bool WriteBackupBack(const std::string& path);
  // The page's controls held (or usable again, the progress window gone and the port closed).
  void HoldPage(bool held);
  // The link set up for the module, the progress window made; the link's messages come above it.
  void PrepareLink(const TSteuermodul& stm);
  std::unique_ptr<TZYNComm> PC;
  std::unique_ptr<TFrmBackupProgress> fProgress;
  // A step of the test begins (position 0: the test is over).
  void ShowStep(const std::string& action, int position, int max, int longestWaitMs);
  void MoveStepBar();
  bool fRefusing = false;
  bool fStopWait = false;  // "Abbruch" during the wait for the full minute
  bool fInSteps = false;   // the test's steps run: "Abbruch" calls the test off
  QString fStepText;
  int fStepBase = 0;     // the bar's value at the step's start
  int fStepLimitMs = 0;  // the longest the step may wait
  QElapsedTimer fStepClock;
  QTimer* fStepTimer = nullptr;
};

}  // namespace zyn
