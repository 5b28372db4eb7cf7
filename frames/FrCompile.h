#pragma once
// The progress pages of "Projekt erstellen": the tool compiler page "FrCompile" while the tools
// expand into links, and the program build page "FrCompVerb" while the links are compiled into
// the control modules' images.

#include "compiler/CompileInterfaces.h"
#include "compiler/interpreter/ToolReport.h"
#include "frames/ProjectPage.h"

#include <QElapsedTimer>
#include <QTimer>

#include <array>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;

namespace zyn {

class TFrCompile : public TProjectPage, public IToolReport {
  Q_OBJECT
 public:
  explicit TFrCompile(QWidget* parent = nullptr);
  void FrameActivate() override { Reset(); }
  void FrameDeactivate() override { Reset(); }
  void Reset();

  QLabel* Label3 = nullptr;
  QProgressBar* PB = nullptr;   // the current tool
  QProgressBar* PB1 = nullptr;  // all tools
  QListWidget* LB = nullptr;

  // --- IToolReport ---
  void SetToolProgress(int position) override;
  void SetOverallMaximum(int maximum) override;
  void StepOverall() override;
  void SetCaption(const std::string& text) override;
  void AddMessage(const std::string& line) override;
  void ToolFailed(const TZYNFunction& tool, const std::string& message, const std::string& cause) override;
  // The window's events are handled at most every TFrCompVerb::TurnInterval() milliseconds.
  void ProcessMessages() override;

 private:
  QElapsedTimer fSinceScreen;
};

// Every link of the build is shown (its fields, its protocol line and the count), but the screen
// follows at most every kScreenInterval milliseconds: the lines gathered meanwhile are added then,
// and what is still pending when the build ends is shown once the interval is over. The
// window's events are handled at least every TurnInterval() milliseconds of the build, also while
// a large number of gathered lines goes onto the page (in parts of kLinesPerPart).
class TFrCompVerb : public TProjectPage, public ICompileProgress {
  Q_OBJECT
 public:
  static constexpr int kScreenInterval = 50;
  static constexpr size_t kLinesPerPart = 100;
  // The longest time the build keeps the window's events waiting (5 ms, beyond a step that cannot
  // be cut); tests set 0 to see a turn of the event loop after every part of the lines.
  static int TurnInterval() { return sTurnInterval; }
  static void SetTurnInterval(int ms) { sTurnInterval = ms; }

  explicit TFrCompVerb(QWidget* parent = nullptr);
  void FrameActivate() override { Reset(); }
  void FrameDeactivate() override { Reset(); }
  void Reset();

  QLineEdit *ST = nullptr, *EK = nullptr, *EF = nullptr, *AT = nullptr, *AK = nullptr, *AF = nullptr;
  QLabel* Label1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  int Count() const { return fCount; }
  // How often the screen was brought up to date since the last reset.
  int ScreenUpdates() const { return fScreenUpdates; }
  // Lines not yet on the screen.
  int PendingLines() const { return static_cast<int>(fPending.size()); }

  // --- ICompileProgress: one compiled link ---
  void ShowCompileProgress(int code, TVerbindung* link) override;
  // Shows every link received so far.
  void Flush();
  // The build is done: after every link's line the result (the programs, and the links they
  // hold) and a line that says what the counter counts instead.
  void ShowCompileDone(int controlModules, int displays, int links) override;

 private:
  // One for every link reported, as many as the protocol has lines for links: the steps of the
  // build, not the links it built.
  int fCount = 0;
  int fScreenUpdates = 0;
  std::vector<std::string> fPending;
  std::array<std::string, 6> fFields;  // ST, EK, EF, AT, AK, AF of the last link
  QElapsedTimer fSinceScreen;
  QElapsedTimer fSinceTurn;  // since the window's events were last handled
  int fResets = 0;           // a reset while lines go onto the page ends their adding
  QTimer* fIdleFlush = nullptr;
  static inline int sTurnInterval = 5;
  // Handles the window's events when TurnInterval() has passed since the last time.
  void TurnWhenDue();
};

}  // namespace zyn
