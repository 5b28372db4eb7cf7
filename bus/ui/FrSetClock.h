#pragma once
// "Uhrzeit setzen": finds the control modules 0 to 3 on the bus and sets the date and time of the
// chosen ones, from the PC's clock (optionally at the next full minute, because the modules keep
// no seconds) or from typed values. TFrmSearchSTM is the small window shown while the search
// runs.

#include "bus/ZYNCommandSet.h"
#include "bus/ui/BusPage.h"
#include "shell/FrameManager.h"

#include <QDialog>
#include <QWidget>

#include <array>
#include <chrono>
#include <optional>
#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QTimer;
class QToolButton;
class QPushButton;

namespace zyn {

class TFourthHintPanel;
class TMaskEdit;
class TZYNComm;

class TFrmSearchSTM : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmSearchSTM(QWidget* parent = nullptr);
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
};

class TFrSetClock : public QWidget, public IFrameMessage {
  Q_OBJECT
 public:
  explicit TFrSetClock(QWidget* parent = nullptr);
  ~TFrSetClock() override;

  void FrameActivate() override;
  void FrameDeactivate() override;
  int AskApplyChanges() override { return 6; }

  QToolButton* BtnRefresh = nullptr;
  QCheckBox* FStyle = nullptr;
  TMaskEdit* EDate = nullptr;  // "!99/99/00;1; "
  TMaskEdit* ETime = nullptr;  // "!90:00:00;1; "
  std::array<QCheckBox*, 4> ST{};  // ST0 to ST3
  QCheckBox* SZ = nullptr;
  QCheckBox* SCB = nullptr;
  QPushButton* BtnTrans = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Result = nullptr;  // what the last "Übertragen" did, or why the search found no port
  QProgressBar* PB = nullptr;
  TFourthHintPanel* FourthHintPanel1 = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;

  // tellProblem: a port that could not be opened is told in a message box too (a click on
  // "Suchen"); the page's result line says it always.
  void SearchControlModules(bool tellProblem = false);
  void UpdateControls();
  void Transfer();
  // The handlers of the controls.
  void BtnRefreshClick() { SearchControlModules(true); }
  void SZClick() { UpdateControls(); }
  void BtnTransClick() { Transfer(); }
  // Sets the clocks of the checked modules to the date and time of the fields, or, with a full
  // minute given, to that minute when it begins (the PC's time to the second); an impossible
  // date or time is refused with a message. True when every checked module confirmed.
  bool SetClocks(std::optional<std::chrono::system_clock::time_point> fullMinute = std::nullopt);
  TZYNComm& Link() { return *PC; }
  // The PC time the page works with: the system clock plus this offset (0 but in tests).
  std::chrono::milliseconds ClockOffset{0};
  TZYNDateTime Now() const;

 private:
  void Timer1Timer();
  void Timer2Timer();
  // Leaving a field: a text that is no date (time) is refused and the PC's put in its place.
  void EDateExit();
  void ETimeExit();
  void ShowNow();

  std::unique_ptr<TZYNComm> PC;
  bool fDeactivated = true;
  bool fChecking = false;
  bool fSearching = false;  // a search of the control modules runs
  std::unique_ptr<TBusWork> fWork;  // from "Übertragen" to the full minute
  // The full minute the clocks are set at (the page's clock) while "Übertragen" waits for it.
  std::chrono::system_clock::time_point fFullMinute{};
};

}  // namespace zyn
