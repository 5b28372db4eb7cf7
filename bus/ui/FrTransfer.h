#pragma once
// The page "FrTransfer": compiles the open project and sends it to the control modules and the
// display panels (one tab each, and "Alles übertragen" with more than one control module), with
// progress, cancel and the coloured log; a second button releases the power-on states. The run
// itself is TTransferRun (bus/TransferRun.h); the page holds the form and drives it.

#include "bus/TransferRun.h"
#include "bus/ZYNComm.h"
#include "bus/ui/BusPage.h"
#include "shell/FormMain.h"
#include "shell/FrameManager.h"

#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QShortcut;
class QTextEdit;
class QToolButton;

namespace zyn {

class TBusDeviceLabel;
class TPageTabBar;
class TProjectTransferSource;

class TFrTransfer : public QWidget, public IFrameMessage, public IFrameRefresh, private ITransferView {
  Q_OBJECT
 public:
  explicit TFrTransfer(QWidget* parent = nullptr);
  ~TFrTransfer() override;

  // --- IFrameMessage ---
  void FrameActivate() override;
  void FrameDeactivate() override;
  int AskApplyChanges() override;
  // --- IFrameRefresh: the tabs of the open project and the first module's status ---
  void RefreshFrame() override { Refresh(); }

  void Refresh();
  // Empties the log and puts the status lines back to no error.
  void ClearStatus();
  // The status of the selected control module (probe, firmware version); quick: a short time-out
  // and one repetition, else those of the options.
  void ShowModuleStatus(bool quick = true);
  void BtnGoClick();
  void BtnStopClick();
  void BtnPORClick();
  void BtnRefreshClick();
  bool Running() const { return fRunning; }
  TTransferRun* Run() const { return fRun.get(); }
  TZYNComm& Link() { return PC; }
  // The transfer targets of the tabs (index of the tab -> target index, -1 "Alles übertragen").
  int SelectedTarget() const;

  // --- controls (named as on the form) ---
  TPageTabBar* TC = nullptr;
  QToolButton* BtnOK = nullptr;
  QToolButton* BtnRefresh = nullptr;
  QCheckBox* FStyle = nullptr;
  QLabel* Label1 = nullptr;
  TBusDeviceLabel* CPL = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* STMA = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* STMV = nullptr;
  QPushButton* BtnGo = nullptr;
  QPushButton* BtnStop = nullptr;
  QPushButton* BtnPOR = nullptr;
  QLabel* TERR = nullptr;
  QLabel* LERR = nullptr;
  QProgressBar* PROGR = nullptr;
  QLabel* PERC = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* PRGADR = nullptr;
  QTextEdit* Memo1 = nullptr;

 private:
  // ITransferView
  void AddLog(const std::string& text, int colour, bool bold) override;
  void ClearLog() override;
  void SetField(TTransferField field, const std::string& text) override;
  void SetProgress(int position, int maximum, const std::string& percent) override;
  int AskSave(const std::string& text) override;
  void SaveUnderAnotherName() override { fSaveAsAfterRun = true; }
  void Warn(const std::string& text) override;
  void LockUserInterface() override;
  void UnlockUserInterface() override;
  void ShowPage(const std::string& key) override;

  void BuildForm();
  // The controls for the chosen tab; ask: a control module's status is asked for at once.
  void TabChanged(int index, bool ask = true);
  void SetRunning(bool running);
  void EndRun();
  void PrepareRun();
  // The tabs of the prepared run's targets, the first one chosen, without asking a module;
  // false without a target.
  bool FillTabs();
  // The serial settings, the wait after switching on, the input-module initialisation and the
  // special characters' file, from the options as they are now.
  void TakeRunOptions();
  template <typename F>
  void Guarded(F&& f);

  TZYNComm PC;
  // Both shared with a status probe that waits for its answer: the page may be left meanwhile, and
  // the probe finishes on the run (and its source) it started with.
  std::shared_ptr<TProjectTransferSource> fSource;
  std::shared_ptr<TTransferRun> fRun;
  std::vector<TTransferTarget> fTargets;
  bool fRunning = false;
  // Escape presses "Abbruch", the page's cancel button, while a run is under way.
  QShortcut* fEscape = nullptr;
  // The page came back without a refresh (from the options page): the status is asked as soon
  // as it is shown, unless a refresh asked it first.
  bool fAskWhenShown = false;
  std::unique_ptr<TBusWork> fWork;  // while a run holds the window ("Stop" stays usable)
  // The run itself shows the compile pages: this page lets them in and keeps its log and its
  // compiled flag while they are shown.
  bool fOwnPageChange = false;
  // The run stopped for a save under another name, offered once the run has returned.
  bool fSaveAsAfterRun = false;
  // A status question waits for its answer (with the page live), and whether the module chosen
  // or the device changed meanwhile, so that its answer is not the one to show.
  bool fProbing = false;
  bool fProbeAgain = false;
  // The status group shows a port problem of the last question to module 0..3.
  bool fPortProblemShown = false;
};

}  // namespace zyn
