#include "bus/ui/BusPage.h"

#include "bus/BusWait.h"
#include "bus/ZYNComm.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"
#include "model/base/ZYNOptionen.h"
#include "platform/ExceptionHandler.h"
#include "platform/QtText.h"
#include "project/Global.h"
#include "project/Projekt.h"
#include "project/Steuermodul.h"
#include "shell/FormMain.h"
#include "shell/MessageHandler.h"
#include "shell/Translation.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFileInfo>
#include <QStyle>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <algorithm>

namespace zyn {

QString BusText(const char* germanUtf8) { return ToQString(BusAnsi(germanUtf8)); }

std::string BusAnsi(const char* germanUtf8) { return TranslateFramed(Ansi(germanUtf8)); }

QCheckBox* MakeSideBarCheck(QWidget* page, const std::string& frameName) {
  auto* box = new QCheckBox(BusText("Outlookbar automatisch ausblenden"), page);
  box->setObjectName(QStringLiteral("FStyle"));
  LetTextGiveWay(box);
  QObject::connect(box, &QCheckBox::clicked, page, [frameName](bool checked) {
    SetFrameOption(frameName, 0, checked);
    if (IMessageHandler* handler = GetMessageHandler()) {
      if (checked)
        handler->CollapseSideBar();
      else
        handler->ExpandSideBar();
    }
  });
  return box;
}

void LetTextGiveWay(QCheckBox* box) {
  box->setMinimumWidth(box->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4);
  box->setToolTip(box->text());
}

void ShowSideBarCheck(QCheckBox* box, const std::string& frameName) { box->setChecked(GetFrameOption(frameName, 0)); }

TBusDeviceLabel::TBusDeviceLabel(QWidget* parent, bool withCaption) : QLabel(parent), fCaption(withCaption) {
  setObjectName(QStringLiteral("BusDevice"));
  auto* timer = new QTimer(this);
  timer->setInterval(500);
  connect(timer, &QTimer::timeout, this, [this] {
    if (isVisible()) Refresh();
  });
  timer->start();
  Refresh();
}

bool TBusDeviceLabel::Refresh() {
  const std::string device = PageSerialSettings().DeviceText();
  const bool changed = device != fDevice;
  fDevice = device;
  const QString text = QString::fromStdString(device);
  setText(fCaption ? BusText("Schnittstelle:") + QLatin1Char(' ') + text : text);
  if (changed && OnChange) OnChange(device);
  return changed;
}

void TBusDeviceLabel::showEvent(QShowEvent* event) {
  Refresh();
  QLabel::showEvent(event);
}

void RefreshMainMenu() {
  if (auto* form = dynamic_cast<TMainForm*>(GetMessageHandler())) form->UpdateMenuState(GProjekt != nullptr);
}

void ShowLinkMessages(TZYNComm& comm) {
  comm.OnMessage = [](const std::string& text) { TranslatedMessageDlg(text, mtError, mbOK); };
}

void InstallSerialPortExceptionHandler() {
  // The port's threads hand their exceptions to the user-interface thread, which shows them.
  TVaCustomComm::SetExceptionHandler([](std::exception_ptr e) {
    if (QThread::currentThread() == qApp->thread())
      ApplicationHandleException(e);
    else
      QMetaObject::invokeMethod(qApp, [e] { ApplicationHandleException(e); }, Qt::QueuedConnection);
  });
}

void WireLink(TZYNComm& comm, bool portFlag) {
  ShowLinkMessages(comm);
  if (portFlag) {
    comm.OnOpen = [] { GPortOpen = true; };
    comm.OnClose = [] { GPortOpen = false; };
  }
  comm.OnTranslate = [](const std::string& text) { return TranslateText(text); };
  if (!TBusWait::HasProcessEventsHook()) TBusWait::SetProcessEventsHook([] { QApplication::processEvents(); });
}

void FillModuleTabs(QTabBar* tabs) {
  const QSignalBlocker block(tabs);
  while (tabs->count() > 0) tabs->removeTab(0);
  if (!GProjekt) return;
  for (int i = 0; i < GProjekt->Steuermodule.Count(); ++i) {
    const TSteuermodul* stm = GProjekt->Steuermodule.GetSteuermodul(i);
    const int index = tabs->addTab(ToQString(stm->DisplayName()));
    tabs->setTabData(index, stm->Adresse());
  }
}

int TabModule(const QTabBar* tabs, int index) {
  if (index < 0 || index >= tabs->count()) return -1;
  bool ok = false;
  const int adresse = tabs->tabData(index).toInt(&ok);
  return ok ? adresse : -1;
}

TBusSerialSettings PageSerialSettings() { return BusSerialSettingsFromOptions(); }

QString ProjectFolder() {
  return QString::fromStdString(FileDialogFolder());
}

QString PortText(const TBusSerialSettings& settings) { return QString::fromStdString(settings.DeviceText()); }

void ShowingErrors(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    TranslatedMessageDlg(e.what(), mtError, mbOK);
  }
}

namespace {

std::vector<TBusWork*>& ActiveBusWork() {
  static std::vector<TBusWork*> active;
  return active;
}

int& MainWindowLocks() {
  static int locks = 0;
  return locks;
}

// The widget an input event is meant for: the widget itself, or the widget a shortcut's action
// or QShortcut belongs to.
QWidget* InputTarget(QObject* receiver) {
  for (QObject* o = receiver; o; o = o->parent())
    if (auto* widget = qobject_cast<QWidget*>(o)) return widget;
  return nullptr;
}

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::TabletPress:
    case QEvent::TouchBegin:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Swallows the user's input for the windows that bus work holds (see TBusWork).
class TBusWorkFilter : public QObject {
 public:
  static TBusWorkFilter& Instance() {
    static auto* filter = new TBusWorkFilter;
    return *filter;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsUserInput(event->type()) || ActiveBusWork().empty()) return false;
    QWidget* target = InputTarget(watched);
    if (!target) return false;
    QWidget* window = target->window();
    bool held = window == dynamic_cast<QWidget*>(GetMessageHandler());
    for (const TBusWork* work : ActiveBusWork()) {
      if (work->fPage && work->fPage->window() == window) held = true;
      for (const QPointer<QWidget>& usable : work->fStayUsable)
        if (usable && (usable == target || usable->isAncestorOf(target))) return false;
    }
    return held;
  }
};

TBusWork::TBusWork(QWidget* page, std::vector<QWidget*> stayUsable, bool hourglass) : fPage(page) {
  for (QWidget* w : stayUsable) fStayUsable.emplace_back(w);
  if (ActiveBusWork().empty()) qApp->installEventFilter(&TBusWorkFilter::Instance());
  // A modal dialog's short poll (no hourglass: the clock read every second) leaves the side bar
  // and menu as they are; the dialog keeps the main window out of reach itself, and locking them
  // at every poll would only make them flicker. Any other work of a modal dialog (an erase) locks
  // them like a page's: they show that the bus is busy, and none of them starts other work
  // meanwhile.
  fLocksMain = !(page && page->window()->isModal() && !hourglass);
  if (fLocksMain && MainWindowLocks()++ == 0)
    if (IMessageHandler* handler = GetMessageHandler()) handler->LockUserInterface();
  ActiveBusWork().push_back(this);
  // Nothing on the page can be used: the hourglass says so. A page with an "Abbruch" shows the
  // normal pointer over it.
  fHourglass = hourglass && stayUsable.empty();
  if (fHourglass) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TBusWork::~TBusWork() {
  if (fHourglass) QApplication::restoreOverrideCursor();
  auto& active = ActiveBusWork();
  active.erase(std::remove(active.begin(), active.end(), this), active.end());
  if (active.empty()) qApp->removeEventFilter(&TBusWorkFilter::Instance());
  if (fLocksMain && --MainWindowLocks() == 0)
    if (IMessageHandler* handler = GetMessageHandler()) handler->UnlockUserInterface();
}

bool TBusWork::Running() { return !ActiveBusWork().empty(); }

bool RunBusWork(QWidget* page, const std::function<void()>& work, std::vector<QWidget*> stayUsable, bool hourglass) {
  // A click that was on its way, or a timer's tick, while other bus work waits for the bus.
  if (TBusWork::Running()) return false;
  try {
    const TBusWork lock(page, std::move(stayUsable), hourglass);
    work();
    return true;
  } catch (const std::exception& e) {
    TranslatedMessageDlg(e.what(), mtError, mbOK);
  } catch (...) {
    TranslatedMessageDlg(BusAnsi("Die Arbeit am Bus wurde durch einen unerwarteten Fehler abgebrochen."), mtError,
                         mbOK);
  }
  return false;
}

}  // namespace zyn
