#pragma once
// "Uhrensimulation": tests the clocks of a control module on the real installation. For each
// edge the module's clock is set one minute before the switching time and a minute is waited,
// so that the module switches while the installer watches. Its link is open only for each date
// and time telegram; the state telegrams (command 0x20) the link passes on set the input and
// output states of the model's channels.

#include "shell/FrameManager.h"

#include <QWidget>

#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabBar;
class QTabWidget;
class QTimer;
class QTreeWidget;

namespace zyn {

class TFourthHintPanel;
class TSteuermodul;
class TUhr;
class TZYNComm;

class TFrNewService : public QWidget, public IFrameMessage {
  Q_OBJECT
 public:
  explicit TFrNewService(QWidget* parent = nullptr);
  ~TFrNewService() override;

  void FrameActivate() override;
  void FrameDeactivate() override;
  int AskApplyChanges() override { return 6; }

  QCheckBox* FStyle = nullptr;
  QTabBar* TC = nullptr;
  QTabWidget* PContr = nullptr;  // its one page TabSheet3 "Uhrenschaltungen" holds the rest
  QWidget* TabSheet3 = nullptr;
  QTreeWidget* ULV = nullptr;
  QGroupBox* RFlankeBox = nullptr;
  QButtonGroup* RFlanke = nullptr;  // 0 "Beide", 1 "Ein", 2 "Aus"
  QPushButton* Button3 = nullptr;   // "Uhr testen"
  QPushButton* Button2 = nullptr;   // "Alle testen"
  QPushButton* Button1 = nullptr;   // "Abbruch"
  QLabel* Label2 = nullptr;
  QProgressBar* PB = nullptr;
  QListWidget* USLB = nullptr;
  TFourthHintPanel* FourthHintPanel1 = nullptr;
  QTimer* Timer1 = nullptr;
  // Milliseconds per tick of the wait (100 ticks per edge).
  int TickMs = 620;

  TZYNComm& Link() { return *PC; }
  TSteuermodul* CurrentStm() const { return fStm; }
  bool Running() const { return fRunning; }

  void TestSelectedClock();
  void TestAllClocks();
  void RequestAbort() { fAbort = true; }
  // "Abbruch".
  void Button1Click() { RequestAbort(); }
  // "Testprotokoll löschen" of the log's pop-up menu.
  void estprotokolllschen1Click();
  // The tab and the page may change only while no test runs.
  bool TCChanging() const { return !fRunning; }
  bool PContrChanging() const { return !fRunning; }
  // The tab's control module becomes the current one; its clocks are listed.
  void TCChange();
  // With the first page shown: the log and the clock list emptied, one row per clock.
  void PContrChange();
  // The first column takes the list's width beside the two switching-time columns.
  void ULVResize();
  void AddLogLine(const std::string& text);
  void FillClockList();
  // Applies a received telegram (called on the user-interface thread).
  void ApplyTelegram(const std::vector<uint8_t>& bytes);
  // The link's telegram event, on the port's thread: the telegram's copy goes to this thread.
  void ZYNComBlock(const uint8_t* bytes, int count);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool WaitOneMinute();
  void BeginRun();
  // The page's controls back after a run, also one that ended by an exception (once).
  void ReleaseRun();
  void EndRun(bool showAbortBox, bool allClocks);
  bool TestClock(TUhr* clock);

  std::unique_ptr<TZYNComm> PC;
  TSteuermodul* fStm = nullptr;
  bool fRunning = false;
  bool fClockChanged = false;  // a switching time was sent in this run
  bool fAbort = false;
  int fRemaining = 0;
};

}  // namespace zyn
