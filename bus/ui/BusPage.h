#pragma once
// What the bus pages and dialogs share: the side-bar check box, the link's events, the tabs of
// the control modules, the serial settings of the options and the lock of the main window.

#include "bus/BusSerialSettings.h"

#include <QLabel>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QTabBar;
class QWidget;

namespace zyn {

class TZYNComm;

// A German UTF-8 literal, translated as TranslatedText translates it.
QString BusText(const char* germanUtf8);
// The same as model text (Windows-1252).
std::string BusAnsi(const char* germanUtf8);

// "Outlookbar automatisch ausblenden": a click stores it under the page's name and collapses or
// expands the side bar.
QCheckBox* MakeSideBarCheck(QWidget* page, const std::string& frameName);
// Where a page is narrow, the text of its "Outlookbar automatisch ausblenden" box gives way (its
// hint names it whole), not the buttons and the device beside it.
void LetTextGiveWay(QCheckBox* box);
// On activation: the stored state.
void ShowSideBarCheck(QCheckBox* box, const std::string& frameName);

// The link's open and close set and clear the port-open flag; its texts are translated. The bus
// waits keep the window alive.
void WireLink(TZYNComm& comm, bool portFlag = true);

// One tab per control module of the open project, captioned with its name, its address as data.
void FillModuleTabs(QTabBar* tabs);
// The address of the tab's control module, or -1.
int TabModule(const QTabBar* tabs, int index);

// The serial settings of the options (device path included).
TBusSerialSettings PageSerialSettings();
// "COM2" or the device path.
QString PortText(const TBusSerialSettings& settings);
// Where the bus pages' file dialogs open: the programme's one start folder of file dialogs
// (FileDialogFolder: the open project's folder, else the folder last used, else the projects folder).
QString ProjectFolder();

// The device the page's link opens ("Schnittstelle: /dev/ttyUSB0"), after the one device rule
// (ZYN_BUS_DEVICE, the options' device path, the port). It reads the rule again while it is shown
// (a change on the options page or in the set-up wizard shows at once) and calls OnChange then.
class TBusDeviceLabel : public QLabel {
  Q_OBJECT
 public:
  // withCaption: "Schnittstelle: " before the device.
  explicit TBusDeviceLabel(QWidget* parent = nullptr, bool withCaption = true);
  // Reads the rule; true when the device changed.
  bool Refresh();
  const std::string& Device() const { return fDevice; }
  std::function<void(const std::string& device)> OnChange;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool fCaption;
  std::string fDevice;
};

// The main window's menu follows the port-open flag (the bus dialogs are offered only while no
// page holds the port).
void RefreshMainMenu();

// The link's German messages (a lost port, "Überlauf!", a refused address) as an error box with
// its OK button.
void ShowLinkMessages(TZYNComm& comm);

// Exceptions of a serial port's OnOpen handler go to the application's exception handler.
void InstallSerialPortExceptionHandler();

// Runs f; an exception is shown as an error box (the German message of the failure); none leaves.
void ShowingErrors(const std::function<void()>& f);

// Runs its function when the scope ends, also by an exception.
class TAtEnd {
 public:
  explicit TAtEnd(std::function<void()> f) : fEnd(std::move(f)) {}
  ~TAtEnd() {
    if (fEnd) fEnd();
  }
  TAtEnd(const TAtEnd&) = delete;
  TAtEnd& operator=(const TAtEnd&) = delete;

 private:
  std::function<void()> fEnd;
};

// Bus work owns the window. A bus wait runs the event loop, so while a page (or a bus dialog)
// talks to the bus, nothing that starts bus work may be usable: for the life of a TBusWork the
// main window is locked (side bar, menu, closing), and every click, key, wheel turn, context menu
// and shortcut meant for the main window or the working page's window is swallowed, but for the
// controls named as staying usable ("Abbruch", "Stop"). Without such controls the hourglass shows,
// unless the work is a short poll of its own (a clock read every second).
// A modal dialog's short poll (hourglass false) leaves the main window unlocked: the dialog holds
// it already.
// Locks nest (the outermost one locks and unlocks); other windows (message boxes, file dialogs,
// the progress windows) stay usable.
class TBusWork {
 public:
  explicit TBusWork(QWidget* page, std::vector<QWidget*> stayUsable = {}, bool hourglass = true);
  ~TBusWork();
  TBusWork(const TBusWork&) = delete;
  TBusWork& operator=(const TBusWork&) = delete;
  // Whether any bus work holds the window now.
  static bool Running();

 private:
  QPointer<QWidget> fPage;
  std::vector<QPointer<QWidget>> fStayUsable;
  bool fHourglass = false;
  bool fLocksMain = false;
  friend class TBusWorkFilter;
};

// An event handler that starts bus work: nothing when other bus work holds the window (a timer's
// tick or a queued click; false), else work runs under a TBusWork of the page. No exception leaves
// it: the German message of one is shown in an error box (false).
bool RunBusWork(QWidget* page, const std::function<void()>& work, std::vector<QWidget*> stayUsable = {},
                bool hourglass = true);

}  // namespace zyn
