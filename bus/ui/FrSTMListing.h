#pragma once
// The page "FrSTMListing": reads the program area of a control module and shows it in the hex
// view, saves it to a program file, loads a program file and writes it back into the module
// (TListingRun, bus/ProgramListing.h).

#include "bus/ZYNComm.h"
#include "bus/ui/BusPage.h"
#include "shell/FormMain.h"
#include "shell/FrameManager.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QProgressBar;
class QToolButton;

namespace zyn {

class TPageTabBar;
class THexView;
enum class TListingResult;

class TFrSTMListing : public QWidget, public IFrameMessage, public IFrameRefresh {
  Q_OBJECT
 public:
  explicit TFrSTMListing(QWidget* parent = nullptr);

  void FrameActivate() override;
  void FrameDeactivate() override;
  int AskApplyChanges() override { return 6; }
  void RefreshFrame() override { SelectFirstTab(); }
  void SelectFirstTab();

  void BtnReadClick();
  void BtnSaveListingClick();
  void BtnLoadClick();
  void BtnTransferClick();
  void UpdateButtons();

  bool Loaded() const { return fLoaded; }
  const std::vector<uint8_t>& LoadedProgram() const { return fProgram; }
  TZYNComm& Link() { return ZYNCom; }
  // The file dialogs (save true: the save dialog); tests answer them. Empty: cancelled.
  std::function<std::string(bool save)> ChooseFile;
  // ChooseFile, or the file dialog in the project's folder.
  std::string AskFile(bool save);

  TPageTabBar* TC = nullptr;
  QToolButton* BtnRead = nullptr;
  QToolButton* BtnSaveListing = nullptr;
  QToolButton* BtnLoad = nullptr;
  QToolButton* BtnTransfer = nullptr;
  QCheckBox* FStyle = nullptr;
  THexView* MPHE = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Result = nullptr;  // what the last write-back did
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QProgressBar* PB = nullptr;

 private:
  std::unique_ptr<TBusWork> fWork;
  void BeginBusWork();
  void EndBusWork();
  // Reads the module into program; false (with the message shown) when it did not work.
  bool ReadModule(std::vector<uint8_t>& program, bool reached = false);
  void ShowNoModule();
  void ShowResult(TListingResult result);
  int CurrentModule() const;
  // Asks before the loaded program replaces the module's, naming the module and, when the file
  // holds another control module's program of the project, that module too.
  bool ConfirmWriteBack();

  TZYNComm ZYNCom;
  std::vector<uint8_t> fProgram;
  std::string fLoadedFile;  // UTF-8
  bool fLoaded = false;
};

}  // namespace zyn
