#include "tests/journeys/Journey.h"

#include "app/ProgramStart.h"
#include "bus/VaComm.h"
#include "compiler/CompileDriver.h"
#include "frames/FrGruppen.h"
#include "frames/FrModulBearb.h"
#include "frames/FrProjektDateien.h"
#include "frames/ObjectPage.h"
#include "logic/FrFunktion.h"
#include "logic/LinkListView.h"
#include "logic/TemplatePage.h"
#include "model/base/ProgramPaths.h"
#include "model/base/ZYNOptionen.h"
#include "platform/FileDialogWidth.h"
#include "platform/GermanQt.h"
#include "platform/MessageDlg.h"
#include "platform/QtText.h"
#include "tests/journeys/XSession.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestHome.h"
#include "visu/ui/FrameVisuEntwurf.h"
#include "visu/ui/VisuButtons.h"
#include "visu/ui/VisuPageFrame.h"
#include "widgets/bars/BarButtons.h"
#include "widgets/bars/BarControl.h"
#include "widgets/bars/BarHint.h"
#include "widgets/bars/BarItem.h"
#include "widgets/bars/BarItemLinks.h"
#include "widgets/bars/BarManager.h"
#include "widgets/bars/BarSubMenuControl.h"
#include "widgets/bars/BarToolbarControl.h"
#include "widgets/bars/Bars.h"
#include "widgets/bars/SideBar.h"
#include "widgets/bars/SideBarGroup.h"
#include "widgets/bars/SideBarGroups.h"
#include "widgets/bars/SideBarItem.h"
#include "widgets/bars/SideBarItems.h"
#include "widgets/bars/SideBarViewInfo.h"
#include "widgets/common/Mkgrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>
#include <vector>

// The web engine's own library (the browser page) is built without the sanitizers and frees some
// objects with a size AddressSanitizer does not expect (the programme's entry point says the same).
// The runtime of this clang takes a dynamic TLS block that starts 16 bytes past a page boundary for
// a block of a glibc before 2.25 and reads the two words before it as its bounds; with a newer glibc
// that is any such block, so now and then the leak check at the end faulted in its tracer ("Tracer
// caught signal 11") after a journey had passed (seen with the web engine's threads). Without the
// interception of __tls_get_addr the dynamic TLS blocks are scanned as the heap blocks they are.
extern "C" const char* __asan_default_options() {
  return "new_delete_type_mismatch=0:intercept_tls_get_addr=0";
}

namespace zyn::test {
namespace {

QPoint Center(const TRect& r) { return QPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2); }

QString WithoutAccelerator(QString text) { return text.remove(QLatin1Char('&')); }

// What the last drag of a journey met, told with a failure after it: where the drag was offered,
// what it was dropped on and where.
class TDragRecord : public QObject {
 public:
  static TDragRecord& Instance() {
    static auto* record = [] {
      auto* r = new TDragRecord;
      qApp->installEventFilter(r);
      return r;
    }();
    return *record;
  }
  static void Restart(const std::string& what) {
    TDragRecord& r = Instance();
    r.fText = what;
    r.fOffers = 0;
  }
  static void Add(const std::string& line) { Instance().fText += "; " + line; }
  static const std::string& Text() { return Instance().fText; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (fText.empty()) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop && type != QEvent::DragLeave)
      return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    const char* kind = type == QEvent::DragEnter ? "enter" : type == QEvent::DragMove ? "move" : type == QEvent::Drop ? "drop" : "leave";
    // Every offer counted, the first ones, the leaves and the drops told with their place.
    if ((type == QEvent::DragEnter || type == QEvent::DragMove) && ++fOffers > 6) return false;
    std::string line = std::string(kind) + " " + w->metaObject()->className() + "(" + w->objectName().toStdString() + ")";
    if (type != QEvent::DragLeave) {
      const QPoint at = w->mapToGlobal(static_cast<QDropEvent*>(event)->position().toPoint());
      line += " at " + std::to_string(at.x()) + "," + std::to_string(at.y());
    }
    Add(line);
    return false;
  }

 private:
  std::string fText;
  int fOffers = 0;
};

// A failed check leaves a picture of the screen beside the build.
class TScreenshotOnFailure : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& info) override { Start(info); }
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (!result.failed() || !qApp) return;
    const std::string file = TJourney::Screenshot(fName + "-" + std::to_string(++fCount));
    std::fprintf(stderr, "screenshot of the failure: %s\n", file.c_str());
    if (!TDragRecord::Text().empty()) std::fprintf(stderr, "the last drag: %s\n", TDragRecord::Text().c_str());
  }

 public:
  void Start(const ::testing::TestInfo& info) {
    TDragRecord::Restart({});
    fName = std::string(info.test_suite_name()) + "." + info.name();
    fCount = 0;
  }

 private:
  std::string fName = "journey";
  int fCount = 0;
};

// The releases of keys the programme took (by any window), since the last keys were sent.
class TKeyReleases : public QObject {
 public:
  static TKeyReleases& Instance() {
    static auto* watch = [] {
      auto* w = new TKeyReleases;
      qApp->installEventFilter(w);
      return w;
    }();
    return *watch;
  }
  // Before keys are sent: the watch forgets the releases before and looks at each event first,
  // before the filters a main window started after it installed (one of them takes the Alt that
  // enters menu mode).
  static void Restart() {
    TKeyReleases& watch = Instance();
    qApp->installEventFilter(&watch);
    watch.Keys.clear();
  }
  std::vector<int> Keys;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
      Keys.push_back(static_cast<QKeyEvent*>(event)->key());
    return QObject::eventFilter(watched, event);
  }
};

// The start messages as the programme shows them: a German error box.
void ShowStartMessage(const std::string& text, TStartMessageButton) {
  MessageDlg(nullptr, ToQString(text), QStringLiteral("Fehler"), MB_OK | MB_ICONERROR);
}

TzbBarItemControl* ControlIn(const TCustomzbBarControl* window, const std::string& itemName) {
  if (!window) return nullptr;
  for (TzbBarItemLink* link : window->ItemLinks().ShownLinks())
    if (link->Item() && link->Item()->Name == itemName) return link->Control();
  return nullptr;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// The programme

void TJourney::SetUp() {
  if (!InJourneySession()) GTEST_SKIP() << "journeys run inside their own X session (run the programme itself)";
  // Each journey finds the home a first start of the programme finds, also after other journeys.
  static bool first = true;
  if (!first) EmptyTestHome();
  first = false;
  if (!qApp) {
    // The web engine reaches no host unless a journey routes it to a server of its own: its
    // requests go to a proxy on a privileged port of this machine no test opens.
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--proxy-server=http://127.0.0.1:1", 0);
    // The machine's print queues are not the journeys': the print system they ask is a server
    // that does not exist, so every machine offers them the same, no queue (printing goes into
    // PDF files).
    ::setenv("CUPS_SERVER", "/nonexistent/zyn-journeys/cups.sock", 1);
    // As the programme's entry point does before its application object.
    PrepareProgramProcess();
  }
  // The programme's own application object, as its entry point makes it.
  SetAppMaker([](int& argc, char** argv) -> QApplication* { return new TProgramApplication(argc, argv); });
  EnsureApp();
  static bool once = false;
  if (!once) {
    once = true;
    // Every journey starts the window anew: no pause after each page's registration, nor before the
    // program build page.
    TMainForm::SetRegistrationWait(0);
    TMainForm::SetCompileWait(0);
    // The bus is the simulator's pseudo-terminal, which has no converter that needs the pause after
    // the port is closed (300 ms at each close; BusPages.BusPagesKeepThePauseAfterClosingThePort
    // holds that the programme keeps it).
    TVaCustomComm::SetDefaultCloseDelay(0);
    InstallGermanQtTranslations(*qApp);
    WidenFileDialogs(*qApp);
    auto* screenshots = new TScreenshotOnFailure;
    // Appended while this journey runs: it learns the journey's name here, the next ones' itself.
    screenshots->Start(*::testing::UnitTest::GetInstance()->current_test_info());
    ::testing::UnitTest::GetInstance()->listeners().Append(screenshots);
  }
  fWatch.setInterval(25);
  QObject::connect(&fWatch, &QTimer::timeout, [this] { WatchDialogs(); });
  fWatch.start();
}

void TJourney::TearDown() {
  if (Running()) {
    // A journey that ended early: the window goes without questions.
    SetMessageDlgHook([](const QString&, const QString&, unsigned) { return static_cast<int>(IDNO); });
    fOwned.reset();
    fMain = nullptr;
    SetMessageDlgHook({});
  }
  if (fStarted) EndProgramGlobals();
  fStarted = false;
  fWatch.stop();
  QObject::disconnect(&fWatch, nullptr, nullptr, nullptr);
  for (const Expected& e : fExpected)
    if (!e.Persistent) ADD_FAILURE() << "the dialog \"" << e.Match.toStdString() << "\" never came";
  fExpected.clear();
  for (const QString& entry : fMenuEntries)
    ADD_FAILURE() << "no context menu came up for \"" << entry.toStdString() << "\"";
  fMenuEntries.clear();
  for (const Step& s : fSteps) ADD_FAILURE() << "this step never came to run: " << s.What;
  fSteps.clear();
}

std::string TJourney::ProgramFolder() { return TestHome() + "Programm/"; }
std::string TJourney::OptionsFile() { return OptionFilePath(ProgramFolder() + "zyn"); }

void TJourney::InstallConverter() {
  const std::filesystem::path built = QCoreApplication::applicationDirPath().toStdString() + "/libzynconvert.so";
  std::filesystem::create_directories(ProgramFolder());
  std::error_code ec;
  std::filesystem::copy_file(built, ProgramFolder() + "libzynconvert.so",
                             std::filesystem::copy_options::overwrite_existing, ec);
  ASSERT_FALSE(ec) << "the test converter " << built << " could not be installed: " << ec.message();
}
std::string TJourney::DataFolder() { return UserDataFolder() + "data/"; }

void TJourney::StartGlobals() {
  if (fStarted) return;
  std::filesystem::create_directories(ProgramFolder());
  StartProgramGlobals(ProgramFolder() + "zyn", InstalledSystemData, ShowStartMessage);
  fStarted = true;
}

TMainForm& TJourney::StartProgram(const std::string& projectFile, bool wizardDone) {
  StartGlobals();
  if (wizardDone) {
    // A user who has used the programme before: the wizard done, the notice of the trash seen.
    SetBoolOption(boConfigAssist, true);
    GOptionFile->Optionen().Optionen->First().TrashNotice = true;
  }
  fOwned = CreateMainWindow(projectFile);
  fMain = fOwned.get();
  fMain->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(fMain));
  fMain->activateWindow();
  EXPECT_TRUE(WaitFor([this] { return fMain->isActiveWindow() || QApplication::activeModalWidget(); }));
  return *fMain;
}

void TJourney::EndProgram(const QString& saveAnswer) {
  if (!saveAnswer.isEmpty()) Answer(QStringLiteral("gespeichert werden"), saveAnswer);
  MenuCommand({"Datei1", "Beenden1"});
  EXPECT_TRUE(WaitFor([this] { return !fMain->isVisible(); })) << "the main window stayed open";
  EXPECT_TRUE(WaitForDialogsHandled());
  fOwned.reset();
  fMain = nullptr;
  EndProgramGlobals();
  fStarted = false;
}

// ------------------------------------------------------------------------------------------------
// Input

bool TJourney::XDoTool(const QStringList& args) {
  // One input at a time, as a user's hands give it: a key's press may open a modal dialog whose
  // handler clicks while the xdotool of that key is still running (its wait lies below the
  // dialog's loop). "key --clearmodifiers" ends by asking the X server which mouse buttons are
  // down and pressing those again: a click of another xdotool held at that moment gets a second
  // press after its release, the button stays down, and the next click is lost (its press is one
  // of a button already down, its release goes to the widget pressed before).
  static std::vector<QPointer<QProcess>> running;
  if (!WaitFor([] {
        return std::all_of(running.begin(), running.end(),
                           [](const QPointer<QProcess>& p) { return !p || p->state() == QProcess::NotRunning; });
      }, 20000)) {
    ADD_FAILURE() << "an earlier xdotool did not end before: " << args.join(QLatin1Char(' ')).toStdString();
    return false;
  }
  QProcess tool;
  running.emplace_back(&tool);
  const auto forget = qScopeGuard([&] {
    std::erase_if(running, [&](const QPointer<QProcess>& p) { return !p || p == &tool; });
  });
  tool.start(QStringLiteral("xdotool"), args);
  if (!tool.waitForStarted(10000)) {
    ADD_FAILURE() << "xdotool could not be started";
    return false;
  }
  if (!WaitFor([&] { return tool.state() == QProcess::NotRunning; }, 20000)) {
    ADD_FAILURE() << "xdotool did not end: " << args.join(QLatin1Char(' ')).toStdString();
    return false;
  }
  const bool ok = tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
  if (!ok) ADD_FAILURE() << "xdotool failed: " << args.join(QLatin1Char(' ')).toStdString();
  return ok;
}

void TJourney::ResizeWindow(const QSize& size, const QPoint& at) {
  const QString window = QString::number(fMain->winId());
  if (at.x() >= 0)
    ASSERT_TRUE(XDoTool({QStringLiteral("windowmove"), window, QString::number(at.x()), QString::number(at.y())}));
  ASSERT_TRUE(XDoTool({QStringLiteral("windowsize"), window, QString::number(size.width()), QString::number(size.height())}));
  ASSERT_TRUE(WaitFor([&] { return fMain->size() == size; }))
      << "the window manager did not give the window " << size.width() << " x " << size.height() << ", it has "
      << fMain->width() << " x " << fMain->height();
}

void TJourney::MoveTo(const QPoint& global) {
  XDoTool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

void TJourney::Click(const QPoint& global) {
  XDoTool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
           QStringLiteral("click"), QStringLiteral("1")});
}

void TJourney::ClickQuickly(const QPoint& first, const QPoint& second) {
  XDoTool({QStringLiteral("mousemove"), QString::number(first.x()), QString::number(first.y()), QStringLiteral("click"),
           QStringLiteral("1"), QStringLiteral("mousemove"), QString::number(second.x()), QString::number(second.y()),
           QStringLiteral("click"), QStringLiteral("1")});
}

namespace {

// The releases and double clicks of the mouse the programme's windows took, each once (a window
// gets every event of the X server once; its widgets may pass one on to their parents).
class TWindowClicks : public QObject {
 public:
  TWindowClicks() { qApp->installEventFilter(this); }
  ~TWindowClicks() override { qApp->removeEventFilter(this); }
  int Releases = 0;
  int DoubleClicks = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (qobject_cast<QWindow*>(watched)) {
      if (event->type() == QEvent::MouseButtonRelease) ++Releases;
      if (event->type() == QEvent::MouseButtonDblClick) ++DoubleClicks;
    }
    return false;
  }
};

}  // namespace

void TJourney::DoubleClick(const QPoint& global) {
  // The X server stamps each click when it takes it: on a busy machine xdotool's second click may
  // come later than the double-click interval, and the programme sees two clicks. A user then
  // double-clicks again; so does the journey, once the programme took both clicks as single ones.
  for (int attempt = 0; attempt < 3; ++attempt) {
    TWindowClicks clicks;
    XDoTool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
             QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
    if (!WaitFor([&] { return clicks.DoubleClicks > 0 || clicks.Releases >= 2; }) || clicks.DoubleClicks > 0) return;
  }
  ADD_FAILURE() << "the programme took no double click at " << global.x() << "," << global.y();
}

void TJourney::Click(QWidget* widget) {
  ASSERT_TRUE(widget);
  auto* box = qobject_cast<QCheckBox*>(widget);
  auto* radio = qobject_cast<QRadioButton*>(widget);
  if (box || radio) {
    // Only the box and its text take the click.
    QStyleOptionButton option;
    option.initFrom(widget);
    option.text = static_cast<QAbstractButton*>(widget)->text();
    option.icon = static_cast<QAbstractButton*>(widget)->icon();
    option.iconSize = static_cast<QAbstractButton*>(widget)->iconSize();
    const QRect hit = widget->style()->subElementRect(
        box ? QStyle::SE_CheckBoxClickRect : QStyle::SE_RadioButtonClickRect, &option, widget);
    Click(widget, hit.center());
    return;
  }
  Click(widget, widget->rect().center());
}

void TJourney::WaitShownByServer(QWidget* widget) {
  ASSERT_TRUE(widget);
  // Visible is not enough: a click sent before the X server shows the window (a pop-up menu just
  // opened, say) lands on whatever lies beneath it.
  EXPECT_TRUE(WaitFor([widget] {
    const QWindow* window = widget->window()->windowHandle();
    return widget->isVisible() && window && window->isExposed();
  })) << widget->objectName().toStdString();
}

void TJourney::ScrollIntoSight(QWidget* widget, const QPoint& local) {
  for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget()) {
    auto* area = qobject_cast<QAbstractScrollArea*>(p);
    if (!area || !area->viewport()->isAncestorOf(widget)) continue;
    QWidget* view = area->viewport();
    const auto at = [&] { return widget->mapTo(view, local); };
    // The arrows of the area's scroll bars clicked, as a user scrolls to what he wants to reach.
    for (int turn = 0; turn < 200 && !view->rect().contains(at()); ++turn) {
      const QPoint point = at();
      QScrollBar* bar = nullptr;
      bool forward = false;
      if (point.y() < 0 || point.y() >= view->height()) {
        bar = area->verticalScrollBar();
        forward = point.y() >= view->height();
      } else {
        bar = area->horizontalScrollBar();
        forward = point.x() >= view->width();
      }
      if (!bar || !bar->isVisible()) break;
      QStyleOptionSlider option;
      option.initFrom(bar);
      option.orientation = bar->orientation();
      option.minimum = bar->minimum();
      option.maximum = bar->maximum();
      option.sliderPosition = bar->sliderPosition();
      option.sliderValue = bar->value();
      option.singleStep = bar->singleStep();
      option.pageStep = bar->pageStep();
      const QRect arrow = bar->style()->subControlRect(
          QStyle::CC_ScrollBar, &option, forward ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine, bar);
      const int before = bar->value();
      ASSERT_NO_FATAL_FAILURE(WaitShownByServer(bar));
      Click(bar->mapToGlobal(arrow.center()));
      if (!WaitFor([&] { return bar->value() != before; }, 5000)) break;
    }
    EXPECT_TRUE(view->rect().contains(at())) << widget->objectName().toStdString() << " could not be scrolled into sight";
  }
}

void TJourney::Click(QWidget* widget, const QPoint& local) {
  ASSERT_NO_FATAL_FAILURE(WaitShownByServer(widget));
  ASSERT_NO_FATAL_FAILURE(ScrollIntoSight(widget, local));
  Click(widget->mapToGlobal(local));
}

void TJourney::Toggle(QAbstractButton* box) {
  ASSERT_TRUE(box);
  const bool before = box->isChecked();
  Click(box, QPoint(std::min(8, box->width() / 2), box->height() / 2));
  ASSERT_TRUE(WaitFor([&] { return box->isChecked() != before; })) << WithoutAccelerator(box->text()).toStdString() << " did not change";
}

void TJourney::Stroke(const QPoint& from, const QPoint& to) {
  const QPoint middle = (from + to) / 2;
  XDoTool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
           QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"), QString::number(middle.x()),
           QString::number(middle.y()), QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y()),
           QStringLiteral("mouseup"), QStringLiteral("1")});
}

namespace {

// The drag objects of the programme's windows, each once (a dialog's windows are also children of
// the main window), as guarded pointers.
std::vector<QPointer<QDrag>> JourneyDragObjects() {
  std::vector<QPointer<QDrag>> drags;
  for (QWidget* top : QApplication::topLevelWidgets())
    for (QDrag* d : top->findChildren<QDrag*>())
      if (std::find(drags.begin(), drags.end(), d) == drags.end()) drags.emplace_back(d);
  return drags;
}

// The drag object made since the earlier ones were listed; nullptr for none.
QDrag* JourneyDragSince(const std::vector<QPointer<QDrag>>& earlier) {
  for (const QPointer<QDrag>& d : JourneyDragObjects())
    if (std::find(earlier.begin(), earlier.end(), d) == earlier.end()) return d;
  return nullptr;
}

// The moves of the pointer the programme's windows took (a drag running eats them before this).
class TPointerMoves : public QObject {
 public:
  TPointerMoves() { qApp->installEventFilter(this); }
  ~TPointerMoves() override { qApp->removeEventFilter(this); }
  bool Took(const QPoint& global) const { return std::find(fTaken.begin(), fTaken.end(), global) != fTaken.end(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseMove && qobject_cast<QWindow*>(watched))
      fTaken.push_back(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    return false;
  }

 private:
  std::vector<QPoint> fTaken;
};

// The widgets a running drag has come over (drag enter and move events, which the drag's own
// filter of the pointer's moves lets through), each with the pointer's place on the screen then.
class TDragArrivals : public QObject {
 public:
  TDragArrivals() { qApp->installEventFilter(this); }
  ~TDragArrivals() override { qApp->removeEventFilter(this); }
  // Whether the drag came to the point over the widget or one of the widgets it lies in.
  bool Reached(const QWidget* widget, const QPoint& global) const {
    for (const auto& [w, at] : fSeen)
      if (w && at == global && (w == widget || w->isAncestorOf(widget))) return true;
    return false;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)
      if (auto* w = qobject_cast<QWidget*>(watched))
        fSeen.emplace_back(w, w->mapToGlobal(static_cast<QDropEvent*>(event)->position().toPoint()));
    return false;
  }

 private:
  std::vector<std::pair<QPointer<QWidget>, QPoint>> fSeen;
};

// Whether a drag over the widget is offered to it or to a widget it lies in.
bool TakesDrops(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget())
    if (widget->acceptDrops()) return true;
  return false;
}

}  // namespace

bool TJourney::HoverAt(const QPoint& global, const QPoint& away) {
  for (int tries = 0; tries < 3; ++tries) {
    TPointerMoves moves;
    MoveTo(away);
    MoveTo(global);
    if (WaitFor([&] { return moves.Took(global); }, 5000)) return true;
  }
  return false;
}

std::function<bool()> TJourney::DragStarts() {
  return [earlier = JourneyDragObjects()] { return JourneyDragSince(earlier) != nullptr; };
}

void TJourney::Drag(const QPoint& from, const QPoint& to, const std::function<bool()>& heldAtTarget) {
  const auto xy = [](const QPoint& p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
  const std::vector<QPointer<QDrag>> earlier = JourneyDragObjects();
  // The widget under the target point, found now: while the drag runs, its picture lies there.
  const QPointer<QWidget> under = QApplication::widgetAt(to);
  TDragArrivals arrivals;
  bool dropped = false;
  const auto place = [](const QPoint& p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); };
  TDragRecord::Restart("from " + place(from) + " to " + place(to) + " over " +
                       (under ? std::string(under->metaObject()->className()) + "(" + under->objectName().toStdString() + ")"
                              : std::string("nothing")));
  // The drag runs its own event loop from the press or the first move on: the rest of the way is
  // gone from within it, once it runs, so that no motion comes before the drag sees it.
  When(
      [earlier] { return JourneyDragSince(earlier) != nullptr; },
      [&, to] {
        // The button goes up once the drag has reached the widget under the target point (a
        // release that overtakes the motion drops where the drag last was): once that widget took
        // it as its target, or was offered the drag at that point and refused it. A widget that
        // takes no drops at all is never offered one: it gets the release after a while. A motion
        // that came before the drag took the pointer is gone to the source widget; on a busy
        // machine that happens, so the hand moves over the target again, as a user's does when
        // the picture does not follow.
        const auto arrived = [&] {
          QDrag* drag = JourneyDragSince(earlier);
          auto* target = drag ? qobject_cast<QWidget*>(drag->target()) : nullptr;
          return !drag || (under && target && (target == under || target->isAncestorOf(under))) ||
                 (under && arrivals.Reached(under, to));
        };
        bool reached = false;
        for (int tries = 0; tries < (TakesDrops(under) ? 4 : 1) && !reached; ++tries) {
          XDoTool(QStringList{QStringLiteral("mousemove")} + xy(to + QPoint(2, 2)) +
                  QStringList{QStringLiteral("mousemove")} + xy(to));
          reached = WaitFor(arrived, TakesDrops(under) ? 5000 : 3000);
        }
        {
          QDrag* drag = JourneyDragSince(earlier);
          QObject* target = drag ? drag->target() : nullptr;
          TDragRecord::Add(std::string(reached ? "released" : "released after the deadline") + " with the pointer at " +
                           place(QCursor::pos()) + ", target " +
                           (target ? std::string(target->metaObject()->className()) : std::string("none")) +
                           (drag ? "" : ", the drag already ended"));
        }
        if (heldAtTarget) WaitFor(heldAtTarget, 5000);
        XDoTool({QStringLiteral("mouseup"), QStringLiteral("1")});
        dropped = true;
      },
      "the drag to " + std::to_string(to.x()) + "," + std::to_string(to.y()));
  XDoTool(QStringList{QStringLiteral("mousemove")} + xy(from) +
          QStringList{QStringLiteral("mousedown"), QStringLiteral("1")});
  // Moves, each once the programme took the one before: moves that wait together in its queue are
  // taken as one, the last (so on a busy machine), and some widgets start a drag at the press, some
  // at the first move, item views only at a move beyond the drag distance (10 pixels) after the
  // first one they took.
  TPointerMoves moves;
  for (const QPoint& by : {QPoint(2, 1), QPoint(14, 2), QPoint(24, 3)}) {
    if (dropped) break;
    XDoTool(QStringList{QStringLiteral("mousemove")} + xy(from + by));
    WaitFor([&] { return dropped || JourneyDragSince(earlier) != nullptr || moves.Took(from + by); });
  }
  if (!WaitFor([&] { return dropped; }, 5000)) {
    // No drag started: the button goes up where it is.
    fSteps.erase(std::remove_if(fSteps.begin(), fSteps.end(),
                                [](const Step& s) { return s.What.rfind("the drag to ", 0) == 0; }),
                 fSteps.end());
    XDoTool({QStringLiteral("mouseup"), QStringLiteral("1")});
    ADD_FAILURE() << "no drag started at " << from.x() << "," << from.y();
  }
}

void TJourney::Drag(QWidget* from, const QPoint& fromLocal, QWidget* to, const QPoint& toLocal,
                    const std::function<bool()>& heldAtTarget) {
  ASSERT_TRUE(from && to);
  ASSERT_TRUE(WaitFor([&] { return from->isVisible() && to->isVisible(); }));
  Drag(from->mapToGlobal(fromLocal), to->mapToGlobal(toLocal), heldAtTarget);
}

void TJourney::Choose(QComboBox* box, const QString& text) {
  ASSERT_TRUE(box);
  const int index = box->findText(text);
  ASSERT_GE(index, 0) << "the list " << box->objectName().toStdString() << " has no entry " << text.toStdString();
  // The click gives the box the focus and opens the list (under load the release of the click may
  // close it again at once); an open list is closed with Escape, and the arrow keys step through
  // the entries, one key at a time, each once the box shows its entry.
  Click(box);
  QAbstractItemView* view = box->view();
  ASSERT_TRUE(WaitFor([&] { return view->isVisible() || box->hasFocus(); }))
      << "the list " << box->objectName().toStdString() << " took no click";
  const auto closeList = [&] {
    if (!view->isVisible()) return true;
    if (QWindow* window = view->window()->windowHandle()) EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    Key(QStringLiteral("Escape"));
    return WaitFor([&] { return !view->isVisible(); });
  };
  ASSERT_TRUE(closeList()) << "the list did not close";
  ASSERT_TRUE(WaitFor([&] { return box->hasFocus(); })) << "the list " << box->objectName().toStdString() << " has no focus";
  for (int tries = 0; tries < 2 * box->count() && box->currentIndex() != index; ++tries) {
    ASSERT_TRUE(closeList()) << "the list did not close";
    const int at = box->currentIndex();
    Key(at < index ? QStringLiteral("Down") : QStringLiteral("Up"));
    WaitFor([&] { return box->currentIndex() != at; }, 2000);
  }
  ASSERT_EQ(box->currentIndex(), index) << "the entry " << text.toStdString() << " was not taken";
}

void TJourney::OnMenu(const QString& entry) { fMenuEntries.push_back(entry); }

void TJourney::ChooseMenuEntry(QMenu* menu, const QString& text) {
  QAction* entry = nullptr;
  for (QAction* a : menu->actions())
    if (WithoutAccelerator(a->text().section(QLatin1Char('\t'), 0, 0)) == WithoutAccelerator(text)) entry = a;
  if (!entry || !entry->isEnabled()) {
    ADD_FAILURE() << "the context menu has no enabled entry \"" << text.toStdString() << "\"";
    menu->close();
    return;
  }
  if (QWindow* window = menu->windowHandle()) EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
  // A click on the entry's own rectangle: keys would start from whatever entry the resting
  // pointer hovers, and the release of the opening click lies before this press.
  const QRect place = menu->actionGeometry(entry);
  if (place.isEmpty()) {
    ADD_FAILURE() << "the context menu does not show its entry \"" << text.toStdString() << "\"";
    menu->close();
    return;
  }
  Click(menu, place.center());
}

void TJourney::RouteWebTo(quint16 port) {
  // The engine splits its flags at blanks: a proxy names the server in one word.
  const QByteArray flags = "--proxy-server=http://127.0.0.1:" + QByteArray::number(port);
  ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.constData(), 1);
}

void TJourney::ClickTab(QTabWidget* tabs, const QString& text) {
  ASSERT_TRUE(tabs);
  ClickTab(tabs->tabBar(), text);
  ASSERT_TRUE(WaitFor([&] { return tabs->currentIndex() == tabs->tabBar()->currentIndex(); }));
}

void TJourney::ClickTabOf(QTabWidget* tabs, QWidget* widget) {
  ASSERT_TRUE(tabs && widget);
  int tab = 0;
  while (tab < tabs->count() && tabs->widget(tab) != widget && !tabs->widget(tab)->isAncestorOf(widget)) ++tab;
  ASSERT_LT(tab, tabs->count()) << "no tab holds " << widget->objectName().toStdString();
  Click(tabs->tabBar(), tabs->tabBar()->tabRect(tab).center());
  ASSERT_TRUE(WaitFor([&] { return widget->isVisible(); }));
}

void TJourney::ClickTab(QTabBar* bar, const QString& text) {
  ASSERT_TRUE(bar);
  int index = -1;
  for (int i = 0; i < bar->count(); ++i)
    if (WithoutAccelerator(bar->tabText(i)) == WithoutAccelerator(text)) index = i;
  ASSERT_GE(index, 0) << "no tab " << text.toStdString();
  // The part of the tab in sight, left of the bar's scroll arrows; a tab out of sight is brought
  // into it by the arrow that points to it, as a user does.
  const auto arrows = [bar] {
    std::vector<QToolButton*> shown;
    for (QToolButton* arrow : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
      if (arrow->isVisible()) shown.push_back(arrow);
    return shown;
  };
  const auto inSight = [&] {
    QRect tab = bar->tabRect(index) & bar->rect();
    for (QToolButton* arrow : arrows())
      if (arrow->geometry().intersects(tab)) tab.setRight(std::min(tab.right(), arrow->geometry().left() - 1));
    return tab;
  };
  for (int step = 0; step < bar->count() && inSight().width() < 12; ++step) {
    QToolButton* toward = nullptr;
    for (QToolButton* arrow : arrows())
      if (arrow->arrowType() == (bar->tabRect(index).left() < 0 ? Qt::LeftArrow : Qt::RightArrow)) toward = arrow;
    ASSERT_TRUE(toward && toward->isEnabled()) << "the tab " << text.toStdString() << " cannot be brought into sight";
    const QRect before = bar->tabRect(index);
    Click(toward);
    ASSERT_TRUE(WaitFor([&] { return bar->tabRect(index) != before; })) << "the arrow did not scroll the tabs";
  }
  Click(bar, inSight().center());
  ASSERT_TRUE(WaitFor([&] { return bar->currentIndex() == index; })) << "the tab " << text.toStdString() << " did not open";
}

void TJourney::Keys(const QStringList& keys) {
  TKeyReleases::Restart();
  XDoTool(QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + keys);
}

void TJourney::RightClick(QWidget* widget, const QPoint& local) {
  ASSERT_NO_FATAL_FAILURE(WaitShownByServer(widget));
  // As a user clicks: the button goes up once the menu its press opened is shown (the watch lets
  // it go, also while the menu runs its own loop). A release sent at once with the press can
  // reach the menu while it is still coming up, which may close it again.
  const QPoint global = widget->mapToGlobal(local);
  fRightButtonHeld = true;
  XDoTool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
           QStringLiteral("mousedown"), QStringLiteral("3")});
  if (!WaitFor([this] { return !fRightButtonHeld; }, 5000)) {
    // No menu came up on the press: the button goes up all the same.
    fRightButtonHeld = false;
    XDoTool({QStringLiteral("mouseup"), QStringLiteral("3")});
  }
}

void TJourney::MiddleClick(QWidget* widget, const QPoint& local) { ClickButtonOfPointer(widget, local, 2); }

void TJourney::ClickButtonOfPointer(QWidget* widget, const QPoint& local, int xButton) {
  ASSERT_NO_FATAL_FAILURE(WaitShownByServer(widget));
  const QPoint global = widget->mapToGlobal(local);
  XDoTool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
           QStringLiteral("click"), QString::number(xButton)});
}

void TJourney::Type(const QString& text) {
  TKeyReleases::Restart();
  XDoTool({QStringLiteral("type"), QStringLiteral("--clearmodifiers"), QStringLiteral("--"), text});
}

bool TJourney::WaitForKeyHandled(int qtKey, int timeoutMs) {
  const std::vector<int>& keys = TKeyReleases::Instance().Keys;
  return WaitFor([&] { return std::find(keys.begin(), keys.end(), qtKey) != keys.end(); }, timeoutMs);
}

// ------------------------------------------------------------------------------------------------
// The main window

QPoint TJourney::CenterOf(const TzbBarItemControl& control) const {
  auto* w = dynamic_cast<TCustomzbBarControl*>(&control.Parent());
  const TRect r = w->GetItemRect(&control);
  const TPoint tl = w->ClientToScreen(r.TopLeft());
  return QPoint(tl.X + r.Width() / 2, tl.Y + r.Height() / 2);
}

void TJourney::MenuCommand(const std::vector<std::string>& path) {
  ASSERT_TRUE(fMain && !path.empty());
  const auto* bar = dynamic_cast<const TCustomzbBarControl*>(fMain->MainMenu->GetBarControl());
  const TCustomzbBarControl* window = bar;
  for (size_t i = 0; i < path.size(); ++i) {
    TzbBarItemControl* control = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (control = ControlIn(window, path[i])) != nullptr; }))
        << "no menu entry " << path[i];
    TzbBarItem* item = fMain->Item(path[i]);
    ASSERT_TRUE(item) << path[i];
    if (!item->GetEnabled()) {
      // As a user would: the open menus are closed again.
      if (i > 0) Keys({QStringLiteral("Escape"), QStringLiteral("Escape")});
      WaitFor([] { return TCustomzbBarControl::ActiveBarControl() == nullptr; });
      FAIL() << "the menu entry " << path[i] << " is disabled";
    }
    // A menu in a menu opens as the user rests the pointer on its entry.
    const bool opensMenu = SubItemLinksOf(*item) != nullptr;
    if (i > 0 && opensMenu)
      MoveTo(CenterOf(*control));
    else
      Click(CenterOf(*control));
    if (!opensMenu) {
      ASSERT_EQ(i + 1, path.size()) << path[i] << " is a command, not a menu";
      // The menus close once the command runs.
      EXPECT_TRUE(WaitFor([] { return TCustomzbBarControl::ActiveBarControl() == nullptr; }));
      return;
    }
    TzbBarSubMenuControl* menu = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      TzbBarItemLinks* links = SubItemLinksOf(*item);
      menu = links ? dynamic_cast<TzbBarSubMenuControl*>(links->BarControl()) : nullptr;
      return menu && menu->Widget()->isVisible();
    })) << "the menu "
        << path[i] << " did not open";
    window = menu;
  }
  // A path that ends on a menu leaves it open.
}

TzbBarItemControl* TJourney::ToolbarControl(const std::string& itemName) {
  if (!fMain || !fMain->BM) return nullptr;
  TzbBars& bars = fMain->BM->Bars();
  TzbBarItemControl* control = nullptr;
  WaitFor([&] {
    for (int i = 0; i < bars.Count() && control == nullptr; ++i) {
      const TzbBar* bar = bars.Items(i);
      if (bar->Visible() && bar != fMain->BM->MainMenuBar())
        control = ControlIn(dynamic_cast<const TCustomzbBarControl*>(bar->GetBarControl()), itemName);
    }
    return control != nullptr;
  });
  return control;
}

void TJourney::ToolbarCommand(const std::string& itemName) {
  TzbBarItemControl* control = ToolbarControl(itemName);
  ASSERT_TRUE(control) << "no tool-bar button " << itemName;
  ASSERT_TRUE(ItemEnabled(itemName)) << "the tool-bar button " << itemName << " is disabled";
  Click(CenterOf(*control));
}

std::string TJourney::ToolbarHint(const std::string& itemName) {
  TzbBarItemControl* control = ToolbarControl(itemName);
  if (!control) return {};
  MoveTo(CenterOf(*control) + QPoint(1, 1));
  MoveTo(CenterOf(*control));
  WaitFor([] { return !BarHintText().empty(); }, 5000);
  return BarHintText();
}

bool TJourney::ItemEnabled(const std::string& itemName) const {
  TzbBarItem* item = fMain->Item(itemName);
  return item && item->GetEnabled();
}

TzbSideBarItem* TJourney::SideBarItemOf(const std::string& frameKey) const {
  TzbSideBar& bar = *fMain->SB;
  for (int g = 0; g < bar.Groups().Count(); ++g) {
    TzbSideGroup* group = bar.Groups().GetItem(g);
    for (int i = 0; i < group->Items().Count(); ++i)
      if (group->Items().GetItem(i)->CustomData == frameKey) return group->Items().GetItem(i);
  }
  return nullptr;
}

void TJourney::SideBarClick(const std::string& frameKey) {
  TzbSideBar& bar = *fMain->SB;
  TzbSideBarItem* item = SideBarItemOf(frameKey);
  ASSERT_TRUE(item) << "no side-bar item for " << frameKey;
  TzbSideGroup* group = &item->Group();
  ASSERT_TRUE(group->Visible()) << "the side-bar group " << group->Caption() << " is hidden";
  if (bar.ActiveGroup() != group) {
    const TzbSideGroupViewInfo* caption = bar.ViewInfo().FindGroup(group);
    ASSERT_TRUE(caption);
    ASSERT_NO_FATAL_FAILURE(WaitShownByServer(&bar));
    // On a busy machine a click on the caption right after a dialog closed now and then opens
    // nothing (seen under load only, cause not yet found); a user clicks the caption again, so does
    // the journey, at most three times in all.
    for (int attempt = 0; attempt < 3 && bar.ActiveGroup() != group; ++attempt) {
      Click(bar.mapToGlobal(Center(caption->CaptionRect)));
      WaitFor([&] { return bar.ActiveGroup() == group; });
    }
    ASSERT_EQ(bar.ActiveGroup(), group) << "the group " << group->Caption() << " did not open";
  }
  // The item may lie above or below the group's shown part, without a place of its own yet: the
  // group scrolls towards it.
  for (int tries = 0; tries < 20 && !item->IsFullyVisible(); ++tries) {
    const int top = group->TopVisibleItem();
    const bool up = item->Index() < top;
    if (up ? !bar.ViewInfo().HasScrollUp() : !bar.ViewInfo().HasScrollDown()) break;
    Click(bar.mapToGlobal(Center(up ? bar.ViewInfo().ScrollUpRect : bar.ViewInfo().ScrollDownRect)));
    WaitFor([&] { return group->TopVisibleItem() != top; });
  }
  const TzbSideItemViewInfo* info = bar.ViewInfo().FindItem(item);
  ASSERT_TRUE(info && item->IsFullyVisible()) << "the side-bar item of " << frameKey << " cannot be reached";
  ASSERT_TRUE(item->GetEnabled()) << "the side-bar item of " << frameKey << " is disabled";
  Click(bar.mapToGlobal(Center(info->GetItemRect())));
}

QPoint TJourney::SideBarItemCenter(const std::string& frameKey) const {
  TzbSideBar& bar = *fMain->SB;
  TzbSideBarItem* item = SideBarItemOf(frameKey);
  const TzbSideItemViewInfo* info = item && item->IsFullyVisible() ? bar.ViewInfo().FindItem(item) : nullptr;
  if (!info) {
    ADD_FAILURE() << "the side-bar item of " << frameKey << " is not in sight";
    return {};
  }
  return bar.mapToGlobal(Center(info->GetItemRect()));
}

// The shown page's key as registered (its name), whatever spelling the command that showed it used.
std::string TJourney::CurrentPage() const {
  const TFrameObject* shown = fMain->FM->CurrentFrameObject();
  return shown && shown->Frame() ? shown->Frame()->objectName().toStdString() : std::string();
}

std::string TJourney::HighlightedPage() const {
  TzbSideBarItem* item = fMain->SB->SelectedItem();
  return item ? item->CustomData : std::string();
}

bool TJourney::WaitForPage(const std::string& frameKey, int timeoutMs) {
  return WaitFor([&] { return CurrentPage() == frameKey; }, timeoutMs);
}

// ------------------------------------------------------------------------------------------------
// Pages

void TJourney::AddModule(const QString& baseClass) {
  OnDialog(QStringLiteral("Neues Modul anlegen"), [this, baseClass](QWidget* dialog) {
    auto* classes = Find<QTreeWidget>(QStringLiteral("MT"), dialog);
    auto* modules = Find<QListWidget>(QStringLiteral("MB"), dialog);
    ASSERT_TRUE(classes && modules);
    const QList<QTreeWidgetItem*> found = classes->findItems(baseClass, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << baseClass.toStdString();
    Click(classes->viewport(), classes->visualItemRect(found.first()).center());
    ASSERT_TRUE(WaitFor([&] { return classes->currentItem() == found.first() && modules->count() > 0; }));
    Click(modules->viewport(), modules->visualItemRect(modules->item(0)).center());
    ASSERT_TRUE(WaitFor([&] { return modules->currentRow() == 0; }));
    ClickButton(dialog, QStringLiteral("&OK"));
  });
  Click(Find<QToolButton>(QStringLiteral("BtnAdd"), fMain->FM->GetFrame(QStringLiteral("FrModulBearb"))));
  ASSERT_TRUE(WaitForDialogsHandled());
}

void TJourney::AddModulesWithDefaultNames(const QStringList& baseClasses) {
  ASSERT_EQ(CurrentPage(), "FrModulBearb");
  QWidget* page = fMain->FM->GetFrame(QStringLiteral("FrModulBearb"));
  auto* sheets = Find<QTabWidget>(QStringLiteral("TCModulDaten"), page);
  for (const QString& baseClass : baseClasses) {
    ASSERT_NO_FATAL_FAILURE(AddModule(baseClass));
    const bool inputs = baseClass == QStringLiteral("Eingangsmodule");
    ClickTab(sheets, inputs ? QStringLiteral("Eingänge") : QStringLiteral("Ausgänge"));
    Click(Find<QPushButton>(inputs ? QStringLiteral("Auto0") : QStringLiteral("Auto1"), page));
  }
  auto* ok = Find<QToolButton>(QStringLiteral("BtnOK"), page);
  ASSERT_TRUE(WaitFor([&] { return ok->isEnabled(); }));
  Click(ok);
  ASSERT_TRUE(WaitFor([&] { return !ok->isEnabled(); })) << "the modules were not applied";
}

void TJourney::AddInputAndOutputModule() {
  AddModulesWithDefaultNames({QStringLiteral("Eingangsmodule"), QStringLiteral("Ausgangsmodule")});
}

TVisuDesignFrame* TJourney::PlaceRoundLedOnANewPage(TFrVisuEntwurf* designer) {
  Click(designer->BtnNewPage);
  if (!WaitFor([&] { return designer->CurrentPage() != nullptr; })) return nullptr;
  TVisuDesignFrame* page = designer->CurrentPage();
  const size_t before = page->Controls().size();
  QAbstractButton* round = nullptr;
  for (QAbstractButton* b : designer->findChildren<QAbstractButton*>())
    if (b->toolTip() == QStringLiteral("Rundes Objekt einfügen")) round = b;
  if (!round) return nullptr;
  Click(round);
  if (!WaitFor([&] { return page->InsertComponent == 1; })) return nullptr;
  Click(page, QPoint(120, 90));
  return WaitFor([&] { return page->Controls().size() == before + 1; }) ? page : nullptr;
}

TNavigationButton* TJourney::PlaceNavigationButton(TFrVisuEntwurf* designer, TVisuDesignFrame* page, const QPoint& at,
                                                   const QString& caption) {
  ClickTab(designer->Palette, QStringLiteral("Navigation"));
  QAbstractButton* insert = nullptr;
  for (QAbstractButton* b : designer->findChildren<QAbstractButton*>())
    if (b->toolTip() == QString::fromUtf8("Navigationsschalter einfügen")) insert = b;
  if (!insert) return nullptr;
  Click(insert);
  OnDialog(QStringLiteral("Bezeichnung eingeben"), [this, caption](QWidget* dialog) {
    auto* edit = dialog->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    Click(edit);
    Keys({QStringLiteral("ctrl+a")});
    Type(caption);
    ClickButton(dialog, QStringLiteral("OK"));
  });
  Click(page, at);
  if (!WaitForDialogsHandled()) return nullptr;
  TNavigationButton* placed = nullptr;
  WaitFor([&] {
    for (QWidget* child : page->findChildren<QWidget*>())
      if ((placed = dynamic_cast<TNavigationButton*>(child))) return true;
    return false;
  });
  return placed;
}

TFrVisuEntwurf* TJourney::OpenVisuDesigner() {
  SideBarClick("FrVisuEntwurf");
  if (!WaitForPage("FrVisuEntwurf")) return nullptr;
  return Find<TFrVisuEntwurf>(QStringLiteral("FrVisuEntwurf"));
}

void TJourney::OpenControlMenu(QWidget* control, const QString& item) {
  RightClick(control, control->rect().center());
  auto* designer = Find<TFrVisuEntwurf>(QStringLiteral("FrVisuEntwurf"));
  ASSERT_TRUE(WaitFor([&] { return designer->ControlMenu->isVisible(); }));
  if (QWindow* window = designer->ControlMenu->windowHandle()) ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  for (QAction* a : designer->ControlMenu->actions()) {
    if (a->text() != item) continue;
    Click(designer->ControlMenu, designer->ControlMenu->actionGeometry(a).center());
    return;
  }
  FAIL() << "no menu item " << item.toStdString();
}

std::string TJourney::StoredOption(const std::string& key) {
  QProcess xmllint;
  xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"),
                                             QString::fromStdString("string((//" + key + ")[1])"),
                                             QString::fromStdString(OptionsFile())});
  if (!xmllint.waitForFinished(10000) || xmllint.exitCode() != 0) return "(xmllint did not read it)";
  return xmllint.readAllStandardOutput().trimmed().toStdString();
}

void TJourney::ExportVisuRunTime(const std::string& folder) {
  OnDialog(QStringLiteral("Visuprojekt erzeugen"), [this, folder](QWidget* dialog) {
    ASSERT_NE(qobject_cast<QFileDialog*>(dialog), nullptr);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    Click(name);
    Keys({QStringLiteral("ctrl+a")});  // the folder of the last export is proposed
    Type(QString::fromStdString(folder));
    Key(QStringLiteral("Return"));
  });
  MenuCommand({"Datei1", "MnuCreateRT"});
  ASSERT_TRUE(WaitForDialogsHandled());
}

TFrFunktion* TJourney::ShowLinkPage() {
  EXPECT_TRUE(WaitFor([&] { return ItemEnabled("Funktion"); })) << "the link page stayed disabled";
  SideBarClick("FrFunktion");
  EXPECT_TRUE(WaitForPage("FrFunktion"));
  auto* links = dynamic_cast<TFrFunktion*>(Main().FM->GetFrame(QStringLiteral("FrFunktion")));
  EXPECT_TRUE(links && WaitFor([&] { return !links->EGrid->Cells(1, 1).isEmpty() && links->OAusgang->count() > 0; }));
  return links;
}

void TJourney::LinkRows(TFrFunktion* links, const QString& inputKind, const QString& input, const QString& outputKind,
                        const QString& output, const QString& command) {
  ASSERT_TRUE(links);
  ASSERT_NO_FATAL_FAILURE(ChooseStarting(links->OEingang, inputKind));
  ASSERT_NO_FATAL_FAILURE(ClickRowWith(links->EGrid, input));
  ASSERT_NO_FATAL_FAILURE(ChooseStarting(links->OAusgang, outputKind));
  ASSERT_NO_FATAL_FAILURE(ClickRowWith(links->AGrid, output));
  if (!command.isEmpty()) ASSERT_NO_FATAL_FAILURE(ChooseStarting(links->BAusgang, command));
  const int before = links->LVerbindungen->count();
  ASSERT_TRUE(WaitFor([&] { return links->BtnVerbinde->isEnabled(); }));
  Click(links->BtnVerbinde);
  ASSERT_TRUE(WaitFor([&] { return links->LVerbindungen->count() == before + 1; }))
      << "no link from " << input.toStdString() << " to " << output.toStdString();
}

void TJourney::SaveAnew(const std::string& file) {
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0) << file;
  MenuCommand({"Datei1", "Speichern1"});
  EXPECT_TRUE(WaitFor([&] {
    struct stat now {};
    return ::stat(file.c_str(), &now) == 0 && now.st_ino != before.st_ino;
  })) << "the project was not saved";
}

void TJourney::AddGroup(const QString& name, const QStringList& members) {
  ASSERT_NO_FATAL_FAILURE(AddNamedObject("FrGruppen", {"Bearbeiten1", "Gruppen1"}, name));
  TFrGruppenKanal* channels = OpenGroupMembers();
  ASSERT_TRUE(channels);
  ASSERT_NO_FATAL_FAILURE(DoubleClickMembers(*channels, members));
  Click(channels->BtnTake);
  ASSERT_TRUE(WaitFor([&] { return !channels->isVisible(); })) << "the members page stayed";
  ASSERT_NO_FATAL_FAILURE(ApplyPage("FrGruppen"));
}

TFrGruppenKanal* TJourney::OpenGroupMembers() {
  auto* page = dynamic_cast<TFrGruppen*>(fMain->FM->GetFrame(QStringLiteral("FrGruppen")));
  EXPECT_TRUE(page);
  if (!page) return nullptr;
  EXPECT_TRUE(WaitFor([&] { return page->AddBtn->isEnabled(); }));
  Click(page->AddBtn);
  TFrGruppenKanal* channels = page->Kanal;
  const bool shown = WaitFor([&] { return channels->isVisible() && channels->MTV->topLevelItemCount() > 0; });
  EXPECT_TRUE(shown) << "the members page did not show the channels";
  if (!shown) return nullptr;
  ExpandTree(channels->MTV);
  return HasFatalFailure() ? nullptr : channels;
}

void TJourney::DoubleClickMembers(TFrGruppenKanal& channels, const QStringList& members) {
  for (const QString& member : members) {
    QTreeWidgetItem* node = NodeWith(channels.MTV, member);
    ASSERT_TRUE(node) << member.toStdString() << " is not offered";
    const int before = channels.KLV->topLevelItemCount();
    channels.MTV->scrollToItem(node);
    DoubleClick(channels.MTV->viewport()->mapToGlobal(channels.MTV->visualItemRect(node).center()));
    ASSERT_TRUE(WaitFor([&] { return channels.KLV->topLevelItemCount() == before + 1; })) << member.toStdString();
  }
}

void TJourney::PlaceLibraryTool(const QString& tool, const QString& name) {
  ASSERT_EQ(CurrentPage(), "FrBasis");
  auto* basis = dynamic_cast<TFrBasis*>(fMain->FM->GetFrame(QStringLiteral("FrBasis")));
  ASSERT_TRUE(basis);
  ASSERT_TRUE(WaitFor([&] { return basis->VTV->isVisible() && basis->VTV->topLevelItemCount() > 0; }));
  ASSERT_NO_FATAL_FAILURE(ExpandTree(basis->VTV));
  QTreeWidgetItem* libraryTool = NodeWith(basis->VTV, tool);
  ASSERT_TRUE(libraryTool) << "the library has no tool " << tool.toStdString();
  OnDialog(QStringLiteral("Funktionsbezeichnung ändern"), [this, name](QWidget* dialog) {
    auto* next = dialog->findChild<QLineEdit*>(QStringLiteral("Edit2"));
    ASSERT_TRUE(next);
    ASSERT_NO_FATAL_FAILURE(TypeOver(next, name));
    ClickButton(dialog, QStringLiteral("OK"));
  });
  const int before = basis->PTV->topLevelItemCount();
  basis->VTV->scrollToItem(libraryTool);
  Drag(basis->VTV->viewport(), basis->VTV->visualItemRect(libraryTool).center(), basis->PTV->viewport(),
       basis->PTV->viewport()->rect().center());
  ASSERT_TRUE(WaitFor([&] { return basis->PTV->topLevelItemCount() == before + 1; })) << "the tool was not placed";
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_TRUE(WaitFor([&] { return NodeWith(basis->PTV, name) != nullptr; }))
      << "the tool is not named " << name.toStdString();
}

std::string TJourney::NewProject(const QString& number, const QString& name, const QString& customer) {
  MenuCommand({"Datei1", "Neu1"});
  EXPECT_TRUE(WaitForPage("FrNeu"));
  QWidget* page = fMain->FM->GetFrame(QStringLiteral("FrNeu"));
  auto* edit = Find<QLineEdit>(QStringLiteral("PEdit_NR"), page);
  EXPECT_TRUE(edit && WaitFor([&] { return edit->hasFocus(); })) << "the page does not start in the project number";
  Type(number);
  EXPECT_TRUE(WaitFor([&] { return edit->text() == number; }));
  auto* nameEdit = Find<QLineEdit>(QStringLiteral("PEdit_PN"), page);
  Click(nameEdit);
  Type(name);
  EXPECT_TRUE(WaitFor([&] { return nameEdit->text() == name; }));
  if (!customer.isEmpty()) {
    ClickTab(Find<QTabWidget>(QStringLiteral("PageControl1"), page), QStringLiteral("Kundendaten"));
    Click(Find<QToolButton>(QStringLiteral("NavInsert"), page));
    auto* customerEdit = Find<QLineEdit>(QStringLiteral("KEdit_N"), page);
    EXPECT_TRUE(customerEdit);
    if (customerEdit) {
      Click(customerEdit);
      Type(customer);
      EXPECT_TRUE(WaitFor([&] { return customerEdit->text() == customer; })) << customerEdit->text().toStdString();
    }
  }
  auto* next = Find<QPushButton>(QStringLiteral("BtnOK"), page);
  EXPECT_TRUE(next && WaitFor([&] { return next->isEnabled(); })) << "\"Weiter\" stays disabled";
  Click(next);
  EXPECT_TRUE(WaitForPage("FrStmBearb")) << "the new project did not open";
  return DataFolder() + "projects/" + number.toStdString() + ".zpf";
}

std::string TJourney::SaveAsCompressed(const QString& name) {
  MenuCommand({"Datei1", "Speichernunter1"});
  EXPECT_TRUE(WaitForPage("FrSaveAs"));
  auto* saveAs = dynamic_cast<TFrSaveAs*>(fMain->FM->GetFrame(QStringLiteral("FrSaveAs")));
  EXPECT_TRUE(saveAs);
  if (!saveAs) return {};
  ChooseStarting(saveAs->Chooser->FCB, QStringLiteral("ZYN komprimierte Projektdatei"));
  TypeOver(saveAs->FN, name);
  Answer(QStringLiteral("Soll die eindeutige Projektkennung geändert werden?"), QStringLiteral("Nein"));
  Click(saveAs->Button1);
  EXPECT_TRUE(WaitForDialogsHandled());
  const std::string file = DataFolder() + "projects/" + name.toStdString() + ".zcf";
  EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(file) && CurrentPage() != "FrSaveAs"; }, 30000))
      << "nothing was saved as " << file;
  return file;
}

void TJourney::ExpandTree(QTreeWidget* tree) {
  ASSERT_TRUE(tree);
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = tree->topLevelItem(i);
    tree->scrollToItem(top);
    Click(tree->viewport(), tree->visualItemRect(top).center());
    ASSERT_TRUE(WaitFor([&] { return tree->currentItem() == top; }));
    Key(QStringLiteral("KP_Multiply"));
    const std::function<bool(QTreeWidgetItem*)> open = [&open](QTreeWidgetItem* item) {
      if (item->childCount() > 0 && !item->isExpanded()) return false;
      for (int c = 0; c < item->childCount(); ++c)
        if (!open(item->child(c))) return false;
      return true;
    };
    ASSERT_TRUE(WaitFor([&] { return open(top); })) << "the tree did not open below " << top->text(0).toStdString();
    // Once the double-click time is over, an item view scrolls back to the node last pressed while
    // it is still the current one; on a busy machine that comes after the journey has scrolled to
    // the next node to click or drag, which then lies elsewhere when the press comes. The key moves
    // the current node on (to the first one below), and the view stays where it is scrolled.
    Key(QStringLiteral("Down"));
    ASSERT_TRUE(WaitForKeyHandled(Qt::Key_Down)) << "the tree took no key below " << top->text(0).toStdString();
  }
}

std::string TJourney::OpenFixtureProject(const std::string& name) {
  const std::string file = CopyFixtureProject(name);
  MenuCommand({"Datei1", "ffnen1"});
  EXPECT_TRUE(WaitForPage("FrOpen"));
  OpenOnOpenPage(name);
  return file;
}

std::string TJourney::CopyFixtureProject(const std::string& name) {
  const std::string folder = DataFolder() + "projects/";
  const std::string file = folder + name;
  QDir().mkpath(QString::fromStdString(folder));
  QFile::remove(QString::fromStdString(file));
  EXPECT_TRUE(QFile::copy(QString::fromStdString(std::string(ZYN_SOURCE_DIR) + "/tests/journeys/fixtures/" + name),
                          QString::fromStdString(file)))
      << "no fixture " << name;
  // Written, not copied: the committed file may be read-only in a checkout.
  QFile(QString::fromStdString(file)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QFile::remove(QString::fromStdString(TCompileDriver::ProgramFileName(file)));
  return file;
}

void TJourney::OpenOnOpenPage(const std::string& name) {
  auto* open = dynamic_cast<TFrOpen*>(fMain->FM->GetFrame(QStringLiteral("FrOpen")));
  EXPECT_TRUE(open);
  if (!open) return;
  QListWidget* files = open->Chooser->FLB;
  QListWidgetItem* item = nullptr;
  EXPECT_TRUE(WaitFor([&] {
    const auto found = files->findItems(QString::fromStdString(name), Qt::MatchExactly);
    return !found.isEmpty() && (item = found.first()) != nullptr;
  })) << name << " is not offered in " << open->Chooser->Folder();
  if (!item) return;
  files->scrollToItem(item);
  Click(files->viewport(), files->visualItemRect(item).center());
  EXPECT_TRUE(WaitFor([&] { return open->BtnWeiter->isEnabled(); }));
  Click(open->BtnWeiter);
  EXPECT_TRUE(WaitFor([&] { return ItemEnabled("Speichern1") && CurrentPage() != "FrOpen"; }))
      << "the project " << name << " did not open";
}

void TJourney::ClickTreeItem(QTreeWidget* tree, QTreeWidgetItem* node) {
  ASSERT_TRUE(tree && node);
  tree->scrollToItem(node);
  // The node already chosen in the tree that has the keys: the user goes straight on.
  if (tree->currentItem() == node && tree->hasFocus()) return;
  // A click on the node already chosen starts its renaming once the double-click time is over; the
  // user leaves the rename field with Escape (else it takes the keys meant for the next control).
  const bool renames = tree->currentItem() == node && node->isSelected() && (node->flags() & Qt::ItemIsEditable) &&
                       (tree->editTriggers() & QAbstractItemView::SelectedClicked);
  ASSERT_TRUE(WaitFor([&] { return tree->viewport()->rect().contains(tree->visualItemRect(node).center()); }));
  Click(tree->viewport(), tree->visualItemRect(node).center());
  ASSERT_TRUE(WaitFor([&] { return tree->currentItem() == node; })) << node->text(0).toStdString();
  // The rename field is the viewport's own child.
  const auto renaming = [tree] {
    const QList<QWidget*> editors = tree->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return std::any_of(editors.begin(), editors.end(), [](const QWidget* w) { return w->isVisible(); });
  };
  if (renames && WaitFor(renaming, 5000)) {
    Key(QStringLiteral("Escape"));
    ASSERT_TRUE(WaitFor([&] { return !renaming(); }));
  }
}

QStringList TJourney::ExportAndImportControlModule(const std::string& file) {
  auto filters = std::make_shared<QStringList>();
  [&] { ExportAndImport(file, filters); }();
  return *filters;
}

void TJourney::ExportControlModule(const std::string& file) {
  ASSERT_EQ(CurrentPage(), "FrStmBearb");
  QWidget* page = fMain->FM->GetFrame(QStringLiteral("FrStmBearb"));
  auto* tree = Find<QTreeWidget>(QStringLiteral("STV"), page);
  auto* exportButton = Find<QToolButton>(QStringLiteral("BtnExport"), page);
  ASSERT_TRUE(tree && exportButton);
  ASSERT_NO_FATAL_FAILURE(ClickTreeItem(tree, tree->topLevelItem(0)));
  AnswerFileDialog(QStringLiteral("Steuermodul exportieren"), file);
  ASSERT_TRUE(WaitFor([&] { return exportButton->isEnabled(); })) << "the export stays disabled";
  Click(exportButton);
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(QString::fromStdString(file)); })) << "nothing was exported";
}

void TJourney::ExportAndImport(const std::string& file, const std::shared_ptr<QStringList>& filters) {
  ASSERT_NO_FATAL_FAILURE(ExportControlModule(file));
  QWidget* page = fMain->FM->GetFrame(QStringLiteral("FrStmBearb"));
  auto* tree = Find<QTreeWidget>(QStringLiteral("STV"), page);
  auto* add = Find<QToolButton>(QStringLiteral("BtnAdd"), page);
  auto* importButton = Find<QToolButton>(QStringLiteral("BtnImport"), page);
  auto* ok = Find<QToolButton>(QStringLiteral("BtnOK"), page);
  ASSERT_TRUE(tree && add && importButton && ok);
  const int before = tree->topLevelItemCount();
  Click(add);
  ASSERT_TRUE(WaitFor([&] { return tree->topLevelItemCount() == before + 1; })) << "no control module was added";
  ASSERT_NO_FATAL_FAILURE(ClickTreeItem(tree, tree->topLevelItem(before)));
  ASSERT_TRUE(WaitFor([&] { return importButton->isEnabled(); })) << "the import stays disabled";
  Answer(QStringLiteral("Beta- Status"), QStringLiteral("Ja"));
  AnswerFileDialog(QStringLiteral("Steuermodul importieren"), file, filters);
  Answer(QStringLiteral("durch das importierte Steuermodul ersetzen"), QStringLiteral("Ja"));
  Click(importButton);
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_EQ(tree->topLevelItemCount(), before + 1);
  // The imported control module keeps the name it was exported with; the installer names it after
  // its address, as a new one is named, so that the tabs of the pages tell the two apart.
  QTreeWidgetItem* imported = tree->currentItem();
  ASSERT_TRUE(imported);
  const QString address = imported->text(0).section(QLatin1Char('-'), 0, 0).section(QLatin1Char('.'), 1);
  const QString name = QStringLiteral("Steuermodul %1").arg(address.toInt());
  if (!imported->text(0).endsWith(QLatin1Char('-') + name)) {
    ASSERT_NO_FATAL_FAILURE(TypeOver(Find<QLineEdit>(QStringLiteral("EName"), page), name));
    ASSERT_TRUE(WaitFor([&] { return imported->text(0).endsWith(QLatin1Char('-') + name); })) << "not renamed";
  }
  if (ok->isEnabled()) {
    Click(ok);
    ASSERT_TRUE(WaitFor([&] { return !ok->isEnabled(); })) << "the import was not applied";
  }
}

QString TJourney::SaveDocumentationPdf(const QString& name) {
  const QString target = QDir::home().filePath(name);
  OnDialog(QStringLiteral("als PDF speichern"), [this, target](QWidget* dialog) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog->window()->windowHandle()));
    Click(edit);
    Keys({QStringLiteral("ctrl+a")});
    Type(target);
    Keys({QStringLiteral("Return")});
  });
  QString confirmation;
  OnDialog(QStringLiteral("als PDF-Datei gespeichert"), [this, &confirmation](QWidget* dialog) {
    confirmation = DialogText(dialog);
    ClickButton(dialog, QStringLiteral("OK"));
  });
  auto* save = Find<QToolButton>(QStringLiteral("BtnPdf"), fMain->FM->GetFrame(QStringLiteral("FrPrintVorschau")));
  EXPECT_NE(save, nullptr);
  if (save) Click(save);
  EXPECT_TRUE(WaitForDialogsHandled(60000));
  EXPECT_TRUE(confirmation.contains(target)) << confirmation.toStdString();
  return target;
}

void TJourney::TypeOver(QLineEdit* edit, const QString& text) {
  ASSERT_TRUE(edit);
  Click(edit);
  Keys({QStringLiteral("ctrl+a")});
  Type(text);
  ASSERT_TRUE(WaitFor([&] { return edit->text() == text; })) << edit->text().toStdString();
}

QTreeWidgetItem* TJourney::NodeWith(QTreeWidget* tree, const QString& text) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->text(0) == text) return *it;
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->text(0).contains(text)) return *it;
  return nullptr;
}

int TJourney::RowWith(QTableWidget* grid, const QString& text) {
  for (int r = 0; r < grid->rowCount(); ++r)
    for (int c = 0; c < grid->columnCount(); ++c)
      if (grid->item(r, c) && grid->item(r, c)->text().contains(text)) return r;
  return -1;
}

void TJourney::ClickRowWith(QTableWidget* grid, const QString& text) {
  const int row = RowWith(grid, text);
  ASSERT_GE(row, 0) << "no row shows " << text.toStdString();
  grid->scrollToItem(grid->item(row, 1));
  Click(grid->viewport(), grid->visualItemRect(grid->item(row, 1)).center());
  ASSERT_TRUE(WaitFor([&] { return grid->currentRow() == row; }));
}

void TJourney::ChooseStarting(QComboBox* box, const QString& start) {
  ASSERT_TRUE(box);
  for (int i = 0; i < box->count(); ++i)
    if (box->itemText(i).startsWith(start)) {
      if (box->currentIndex() != i) Choose(box, box->itemText(i));
      return;
    }
  FAIL() << "the list " << box->objectName().toStdString() << " has no entry " << start.toStdString();
}

void TJourney::AddNamedObject(const char* frameKey, const std::vector<std::string>& menu, const QString& name) {
  MenuCommand(menu);
  ASSERT_TRUE(WaitForPage(frameKey)) << "shown instead: " << CurrentPage();
  auto* objects = dynamic_cast<TObjectPage*>(fMain->FM->GetFrame(QString::fromLatin1(frameKey)));
  ASSERT_TRUE(objects);
  const int before = objects->MTV->topLevelItemCount();
  Click(objects->BtnAdd);
  ASSERT_TRUE(WaitFor([&] { return objects->MTV->topLevelItemCount() == before + 1; })) << "no new object on " << frameKey;
  ASSERT_NO_FATAL_FAILURE(TypeOver(objects->EName, name));
}

void TJourney::ApplyPage(const char* frameKey) {
  auto* objects = dynamic_cast<TObjectPage*>(fMain->FM->GetFrame(QString::fromLatin1(frameKey)));
  ASSERT_TRUE(objects);
  QToolButton* ok = objects->BtnOK;
  ASSERT_TRUE(WaitFor([&] { return ok->isEnabled(); })) << "nothing to apply on " << frameKey;
  Click(ok);
  ASSERT_TRUE(WaitFor([&] { return !ok->isEnabled(); })) << "the changes on " << frameKey << " were not applied";
}

int TJourney::AddModuleWithNames(const QString& baseClass, const QString& sheet, const QStringList& names) {
  auto* page = dynamic_cast<TFrModulBearb*>(fMain->FM->GetFrame(QStringLiteral("FrModulBearb")));
  EXPECT_TRUE(page);
  if (!page) return -1;
  AddModule(baseClass);
  const bool inputs = sheet == QStringLiteral("Eingänge");
  TMKGrid* grid = inputs ? page->EV : page->AV;
  ClickTab(page->TCModulDaten, sheet);
  EXPECT_TRUE(WaitFor([&] { return grid->isVisible() && grid->RowCount() > names.size(); })) << sheet.toStdString();
  for (int i = 0; i < names.size(); ++i) {
    QTableWidgetItem* cell = grid->item(i + 1, 2);
    EXPECT_TRUE(cell);
    if (!cell) return -1;
    grid->scrollToItem(cell);
    // The module page's details scroll at a small window size: the cell is brought into sight.
    ScrollIntoSight(grid->viewport(), grid->visualItemRect(cell).center());
    DoubleClick(grid->viewport()->mapToGlobal(grid->visualItemRect(cell).center()));
    EXPECT_TRUE(WaitFor([&] {
      QWidget* focus = QApplication::focusWidget();
      return focus && grid->viewport()->isAncestorOf(focus);
    })) << "no editor in row " << i + 1;
    Keys({QStringLiteral("ctrl+a")});
    Type(names[i]);
    Key(QStringLiteral("Return"));
    EXPECT_TRUE(WaitFor([&] { return grid->Cells(2, i + 1) == names[i]; }))
        << "row " << i + 1 << " shows " << grid->Cells(2, i + 1).toStdString();
  }
  // The remaining channels get their default names.
  Click(Find<QPushButton>(inputs ? QStringLiteral("Auto0") : QStringLiteral("Auto1"), page));
  EXPECT_TRUE(WaitFor([&] { return !grid->Cells(2, grid->RowCount() - 1).isEmpty(); }));
  return grid->Cells(1, 1).mid(4, 2).toInt();
}

void TJourney::MenuBarCommand(QMenuBar* bar, const QString& menu, const QString& entry) {
  ASSERT_TRUE(bar);
  QAction* title = nullptr;
  for (QAction* a : bar->actions())
    if (WithoutAccelerator(a->text()) == WithoutAccelerator(menu)) title = a;
  ASSERT_TRUE(title) << "no menu " << menu.toStdString();
  OnMenu(entry);
  Click(bar, bar->actionGeometry(title).center());
  ASSERT_TRUE(WaitForDialogsHandled()) << "the menu " << menu.toStdString() << " did not open";
}

// ------------------------------------------------------------------------------------------------
// Finding and dialogs

QAbstractButton* TJourney::Button(QWidget* parent, const QString& text) {
  if (!parent) return nullptr;
  for (QAbstractButton* b : parent->findChildren<QAbstractButton*>())
    if (b->isVisible() && WithoutAccelerator(b->text()).trimmed() == WithoutAccelerator(text)) return b;
  return nullptr;
}

void TJourney::ClickButton(QWidget* dialog, const QString& text) {
  QAbstractButton* button = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (button = Button(dialog, text)) != nullptr; }))
      << "no button \"" << text.toStdString() << "\" in \"" << DialogText(dialog).toStdString() << "\"";
  if (QWindow* window = dialog->window()->windowHandle()) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  Click(button);
}

QString TJourney::DialogText(QWidget* dialog) {
  if (!dialog) return {};
  QString text = dialog->windowTitle();
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) text += QStringLiteral(": ") + WithoutBreakMarks(box->text());
  return text;
}

void TJourney::OnDialog(const QString& match, std::function<void(QWidget*)> handler) {
  fExpected.push_back({match, std::move(handler), false});
}

void TJourney::AlwaysAnswer(const QString& match, const QString& buttonText) {
  fExpected.push_back({match, [this, buttonText](QWidget* dialog) { ClickButton(dialog, buttonText); }, true});
}

void TJourney::AlwaysOnDialog(const QString& match, std::function<void(QWidget*)> handler) {
  fExpected.push_back({match, std::move(handler), true});
}

void TJourney::AnswerFileDialog(const QString& caption, const std::string& file, std::shared_ptr<QStringList> filters,
                                const QString& fileType) {
  OnDialog(caption, [this, caption, file, filters, fileType](QWidget* dialog) {
    auto* chooser = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(chooser, nullptr);
    if (filters) *filters = chooser->nameFilters();
    if (!fileType.isEmpty()) {
      // The list of file types opened with a click, the arrow keys stepping to the type, Return.
      // The release of the opening click may close the list again at once on a busy machine
      // (taking the entry under the pointer): then the box is clicked again, as a user does.
      auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      ASSERT_NE(types, nullptr);
      const int index = types->findText(fileType);
      ASSERT_GE(index, 0) << "the dialog offers no file type " << fileType.toStdString();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog->window()->windowHandle()));
      QAbstractItemView* list = types->view();
      for (int attempt = 0; attempt < 4 && (types->currentIndex() != index || list->isVisible()); ++attempt) {
        if (!list->isVisible()) {
          Click(types);
          if (!WaitFor([&] { return list->isVisible(); }, 3000)) continue;
        }
        WaitShownByServer(list);
        for (int step = 0; step < 2 * types->count() && list->isVisible() && list->currentIndex().row() != index;
             ++step) {
          const int at = list->currentIndex().row();
          Key(at < index ? QStringLiteral("Down") : QStringLiteral("Up"));
          WaitFor([&] { return !list->isVisible() || list->currentIndex().row() != at; }, 2000);
        }
        if (list->isVisible() && list->currentIndex().row() == index) {
          Key(QStringLiteral("Return"));
          WaitFor([&] { return !list->isVisible(); }, 3000);
        }
      }
      ASSERT_TRUE(!list->isVisible() && types->currentIndex() == index)
          << "the file type " << fileType.toStdString() << " was not taken";
    }
    const QPointer<QLineEdit> name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    const QPointer<QWidget> shown = dialog;
    const QString wanted = QString::fromStdString(file);
    // As a user does: the name typed, checked and confirmed with Return; a Return that only closed
    // the name's completion list (it may come up late, once the folder is read) is pressed again,
    // a name the completion changed is typed again.
    for (int attempt = 0; attempt < 4; ++attempt) {
      if (!shown || !shown->isVisible() || !name) return;
      if (name->text() != wanted) {
        Click(name);
        Keys({QStringLiteral("ctrl+a")});
        Type(wanted);
        if (!WaitFor([&] { return !name || name->text() == wanted; }, 5000) && attempt < 3) {
          std::cerr << "the file name field shows \"" << (name ? name->text().toStdString() : std::string())
                    << "\" instead of the name typed; typed again\n";
          continue;
        }
      }
      Key(QStringLiteral("Return"));
      if (WaitFor([&] { return !shown || !shown->isVisible() || QApplication::activeModalWidget() != shown; }, 10000))
        return;
      std::cerr << "the file dialog stayed open after Return (name field: \""
                << (name ? name->text().toStdString() : std::string()) << "\")\n";
    }
    ADD_FAILURE() << "the file dialog \"" << caption.toStdString() << "\" did not take " << file;
  });
}

void TJourney::AllowDialog(const QString& match) { fExpected.push_back({match, [](QWidget*) {}, true}); }

void TJourney::Dismiss(QWidget* dialog) {
  for (const char* text : {"Abbrechen", "Schließen", "OK"}) {
    if (Button(dialog, QString::fromUtf8(text))) {
      ClickButton(dialog, QString::fromUtf8(text));
      return;
    }
  }
  Click(dialog);
  Key(QStringLiteral("Escape"));
}

void TJourney::Answer(const QString& match, const QString& buttonText) {
  OnDialog(match, [this, buttonText](QWidget* dialog) { ClickButton(dialog, buttonText); });
}

bool TJourney::WaitForDialogsHandled(int timeoutMs) {
  // Called from a handler, it waits for the dialogs that the handler's clicks opened, not for the
  // handlers it runs in.
  const int mine = fHandlersRunning;
  return WaitFor(
      [this, mine] {
        return fHandlersScheduled == 0 && fHandlersRunning == mine && fMenuEntries.empty() &&
               std::none_of(fExpected.begin(), fExpected.end(), [](const Expected& e) { return !e.Persistent; });
      },
      timeoutMs);
}

void TJourney::When(std::function<bool()> condition, std::function<void()> action, const std::string& what) {
  fSteps.push_back({std::move(condition), std::move(action), what});
}

bool TJourney::WaitForSteps(int timeoutMs) {
  return WaitFor([this] { return fSteps.empty(); }, timeoutMs);
}

void TJourney::RunSteps() {
  for (auto it = fSteps.begin(); it != fSteps.end(); ++it) {
    if (!it->Condition()) continue;
    const auto action = it->Action;
    fSteps.erase(it);
    // In a timer of its own: the watch goes on meanwhile (see WatchDialogs).
    QTimer::singleShot(0, &fWatch, action);
    return;
  }
}

void TJourney::WatchDialogs() {
  RunSteps();
  FailADialogLeftOpen();
  // A menu or dialog that went is forgotten: shown again (a page's one menu), it is a new one.
  fHandled.erase(std::remove_if(fHandled.begin(), fHandled.end(), [](const auto& w) { return !w || !w->isVisible(); }),
                 fHandled.end());
  if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && menu->isVisible()) {
    if (fRightButtonHeld) {
      // The menu of a right click is up: its button goes up before an entry is chosen.
      const QWindow* window = menu->windowHandle();
      if (!window || !window->isExposed()) return;
      fRightButtonHeld = false;
      XDoTool({QStringLiteral("mouseup"), QStringLiteral("3")});
      return;
    }
    // A context menu: its entry is chosen when one was asked for, in a timer of its own (as a
    // dialog's handler below), so that a dialog its command opens is seen meanwhile.
    if (fMenuEntries.empty() || std::any_of(fHandled.begin(), fHandled.end(), [menu](const auto& m) { return m == menu; }))
      return;
    fHandled.emplace_back(menu);
    const QString entry = fMenuEntries.front();
    fMenuEntries.erase(fMenuEntries.begin());
    ++fHandlersScheduled;
    QTimer::singleShot(0, &fWatch, [this, entry, menu = QPointer<QMenu>(menu)] {
      --fHandlersScheduled;
      ++fHandlersRunning;
      if (menu) ChooseMenuEntry(menu, entry);
      --fHandlersRunning;
    });
    return;
  }
  // A dialog being handled is passed over; a further one that its handler's click opened is not.
  QWidget* dialog = QApplication::activeModalWidget();
  if (!dialog || !dialog->isVisible()) return;
  for (const QPointer<QWidget>& seen : fHandled)
    if (seen == dialog) return;
  fHandled.emplace_back(dialog);
  const QString text = DialogText(dialog);
  for (auto it = fExpected.begin(); it != fExpected.end(); ++it) {
    if (!text.contains(it->Match, Qt::CaseInsensitive)) continue;
    const auto handler = it->Handler;
    if (!it->Persistent) fExpected.erase(it);
    ++fHandlersScheduled;
    // The handler runs in a timer of its own, not in the watch's: a timer is not fired again while
    // its own slot runs, so a further dialog that the handler's click opens (a question after OK)
    // would never be seen, and the handler's click would wait for it for ever.
    QTimer::singleShot(0, &fWatch, [this, handler, dialog = QPointer<QWidget>(dialog)] {
      --fHandlersScheduled;
      ++fHandlersRunning;
      // The user acts on a dialog once it is on the screen.
      if (dialog)
        if (QWindow* window = dialog->window()->windowHandle()) (void)QTest::qWaitForWindowExposed(window);
      if (dialog) handler(dialog);
      --fHandlersRunning;
      if (dialog && dialog->isVisible()) fLeftOpen.emplace_back(dialog);
      // A handler that failed half-way leaves the dialog open: it goes, so that the journey ends.
      if (::testing::Test::HasFatalFailure() && dialog && dialog->isVisible()) {
        if (auto* d = qobject_cast<QDialog*>(dialog.data()))
          d->reject();
        else
          dialog->close();
      }
    });
    return;
  }
  // Nobody expected it: the journey fails, and the dialog goes so that the journey can go on.
  fUnexpected.push_back(text);
  ADD_FAILURE() << "a dialog nobody expected: \"" << text.toStdString() << "\"";
  if (auto* box = qobject_cast<QMessageBox*>(dialog); box && box->escapeButton())
    box->escapeButton()->click();
  else if (auto* d = qobject_cast<QDialog*>(dialog))
    d->reject();
  else
    dialog->close();
}

void TJourney::FailADialogLeftOpen() {
  // A modal dialog that its handler left open, on top, with no handler, step or menu to come, is
  // left so by a click or key the dialog never took. Nothing can close it any more: every wait of
  // the journey lies below its event loop. After two minutes so the journey fails, naming it, and the
  // dialog goes, so that the journey ends instead of holding its run until the run is cut off.
  std::erase_if(fLeftOpen, [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
  QWidget* top = QApplication::activeModalWidget();
  const bool idle = top && !QApplication::activePopupWidget() && fHandlersScheduled == 0 && fSteps.empty() &&
                    fMenuEntries.empty() && std::any_of(fLeftOpen.begin(), fLeftOpen.end(), [top](const auto& w) {
                      return w == top;
                    });
  if (!idle) {
    fIdleDialog = nullptr;
    return;
  }
  if (fIdleDialog != top) {
    fIdleDialog = top;
    fIdleSince.start();
    return;
  }
  if (fIdleSince.elapsed() < 120000) return;
  fIdleDialog = nullptr;
  const std::string shot = Screenshot(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                      "-left-open");
  ADD_FAILURE() << "the dialog \"" << DialogText(top).toStdString()
                << "\" stayed open after its handler was done (screen: " << shot << ")";
  if (auto* d = qobject_cast<QDialog*>(top))
    d->reject();
  else
    top->close();
}

bool TJourney::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  // The event loop waits for the programme's next event (its timers, the X server's answers, the
  // web engine's pages) and the condition is asked after each, at the latest every 10 ms for what
  // comes without an event of this thread (another thread, another process). A sleep between the
  // passes, as QTest::qWaitFor makes, would hold back every event by up to its length.
  if (condition()) return true;
  const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
  QTimer wake;
  wake.start(10);
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (condition()) return true;
  } while (!deadline.hasExpired());
  // The programme may have held the last pass past the deadline with work of its own (the web
  // engine's first GL context, made in software, takes many seconds on a busy machine): what came
  // meanwhile, an xdotool that ended long before or an answer, is handled before the wait gives up.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return condition();
}

QImage TJourney::ShownOnScreen(const QWidget& widget) {
  const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, origin.x(), origin.y(), widget.width(), widget.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

std::string TJourney::Screenshot(const std::string& name) {
  const std::string folder = std::string(ZYN_BINARY_DIR) + "/journeys/";
  std::filesystem::create_directories(folder);
  std::string file = folder;
  for (const char c : name) file += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.') ? c : '_';
  file += ".png";
  if (QScreen* screen = QGuiApplication::primaryScreen()) screen->grabWindow(0).save(QString::fromStdString(file));
  return file;
}

}  // namespace zyn::test
