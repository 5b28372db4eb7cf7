#pragma once
// The bus journeys' shared pieces: the simulator programme on its pseudo-terminal, driven through
// its standard input, and the fixture that starts the programme with a project, types the device
// on the options page and opens the transfer page.

#include "bus/ui/BusPage.h"
#include "bus/ui/FrDimmerKennlinie.h"
#include "bus/ui/FrEditSTMUhren.h"
#include "bus/ui/FrJRMPrio.h"
#include "bus/ui/FrSTMMonitor.h"
#include "bus/ui/FrService.h"
#include "bus/ui/FrSTMInfo.h"
#include "bus/ui/FrSTMListing.h"
#include "bus/ui/FrSelbstTest.h"
#include "bus/ui/FrSetClock.h"
#include "bus/ui/FrTransfer.h"
#include "bus/ui/HexView.h"
#include "compiler/CompileDriver.h"
#include "model/base/ZYNOptionen.h"
#include "tests/journeys/Journey.h"
#include "tests/support/TestHome.h"
#include "widgets/common/PageTabBar.h"
#include "widgets/common/TimeEdit.h"
#include "widgets/common/WeekdayBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>


extern char** environ;

namespace zyn::test {
namespace {

constexpr size_t kAreaSize = 0x8000;     // the program area of a control module ...
constexpr size_t kAreaStart = 0x4000;    // ... from this address on
constexpr size_t kInfoAddress = 0xBD00;  // the project-information block
constexpr int kLongRun = 180000;         // a transfer or a self test on a loaded machine (ms)
constexpr int kPatientWait = 1000;       // the wait for an answer the journeys type with the device (ms)

// The simulator programme with its pseudo-terminal: commands go to its standard input, its
// answers come on its standard output, its frame log on standard error is read all the time (a
// full pipe would stop it); it runs a command at a chosen frame itself (AtFrame).
class TSimulatorProcess {
 public:
  explicit TSimulatorProcess(const std::vector<std::string>& args) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    const std::string program = std::string(ZYN_BINARY_DIR) + "/tools/zynsim/zyn-stm-sim";
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&fPid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) fPid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]), ::close(out[1]), ::close(err[1]);
    fIn = in[1];
    fOutReader = std::thread([this, fd = out[0]] { ReadLines(fd, false); });
    fErrReader = std::thread([this, fd = err[0]] { ReadLines(fd, true); });
  }

  ~TSimulatorProcess() {
    if (!Ended()) {
      Send("quit");
      if (!QTest::qWaitFor([this] { return Ended(); }, 5000)) kill(fPid, SIGKILL);
    }
    if (!fExited && fPid > 0) waitpid(fPid, nullptr, 0);
    if (fIn >= 0) ::close(fIn);
    if (fOutReader.joinable()) fOutReader.join();
    if (fErrReader.joinable()) fErrReader.join();
  }

  // The terminal it opened ("zyn-stm-sim: /dev/pts/N", or the link to it); empty when it did not
  // start.
  std::string Terminal() {
    std::string line;
    (void)QTest::qWaitFor([&] { return !(line = FindOutput("zyn-stm-sim: /")).empty() || Ended(); }, 20000);
    return line.empty() ? std::string() : line.substr(std::string("zyn-stm-sim: ").size());
  }

  void Send(const std::string& command) {
    const std::string line = command + "\n";
    std::lock_guard lock(fWriteMutex);
    if (fIn >= 0) [[maybe_unused]] const ssize_t n = ::write(fIn, line.data(), line.size());
  }

  // Sends the command and waits for the first answer line that begins with prefix and was not
  // there before.
  std::string Ask(const std::string& command, const std::string& prefix) {
    const size_t before = OutputCount();
    Send(command);
    std::string answer;
    (void)QTest::qWaitFor([&] { return !(answer = FindOutput(prefix, before)).empty() || Ended(); }, 20000);
    return answer;
  }

  // "present running 15.06.25 08:15" for control module n.
  std::string State(int n) {
    const std::string prefix = "zyn-stm-sim: stm " + std::to_string(n) + " ";
    const std::string line = Ask("show " + std::to_string(n), prefix);
    return line.empty() ? "no answer" : line.substr(prefix.size());
  }

  // The 64 KB memory of control module n, written into a file by the simulator.
  std::vector<uint8_t> Memory(int n) {
    const std::string file = TestHome() + "stm" + std::to_string(n) + ".bin";
    const std::string answer = Ask("dump " + std::to_string(n) + " " + file, "zyn-stm-sim: dump " + std::to_string(n));
    if (answer.empty() || answer.ends_with("failed")) return {};
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The 64 KB memory of display panel n and whether its transfer was finished.
  std::vector<uint8_t> DisplayMemory(int n, bool& finished) {
    const std::string file = TestHome() + "display" + std::to_string(n) + ".bin";
    const std::string answer = Ask("ddump " + std::to_string(n) + " " + file, "zyn-stm-sim: ddump " + std::to_string(n));
    finished = answer.ends_with(" finished");
    if (answer.empty() || answer.ends_with("failed")) return {};
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // "present outputs 0002 inputs 0000 switched 1 curves 0,1 releases -" of the bus module at the
  // address byte (hex, as "45") behind control module n.
  std::string BusModule(int n, const std::string& address) {
    const std::string prefix = "zyn-stm-sim: bus " + std::to_string(n) + " " + address + " ";
    const std::string line = Ask("bus " + std::to_string(n) + " " + address, prefix);
    return line.empty() ? "no answer" : line.substr(prefix.size());
  }

  // The nine bytes of timer record t of control module n, in hex ("02 00 60 ...").
  std::string Timer(int n, int t) {
    const std::string prefix = "zyn-stm-sim: timer " + std::to_string(n) + " " + std::to_string(t) + " ";
    const std::string line = Ask("timers " + std::to_string(n) + " " + std::to_string(t), prefix);
    return line.empty() ? "no answer" : line.substr(prefix.size());
  }

  // "weekday 0 14.06.25 23:59 releases 1": the clock of control module n (weekday 0 Sunday) and
  // the power-on releases it received.
  std::string Clock(int n) {
    const std::string prefix = "zyn-stm-sim: clock " + std::to_string(n) + " ";
    const std::string line = Ask("clock " + std::to_string(n), prefix);
    return line.empty() ? "no answer" : line.substr(prefix.size());
  }

  // The 272 bytes of curve k that the bus module at the address byte (hex, as "A2") behind control
  // module n received; empty when it received none.
  std::vector<uint8_t> Curve(int n, const std::string& address, int k) {
    const std::string prefix = "zyn-stm-sim: curve " + std::to_string(n) + " " + address + " " + std::to_string(k);
    const std::string line = Ask("curve " + std::to_string(n) + " " + address + " " + std::to_string(k), prefix);
    std::vector<uint8_t> bytes;
    std::istringstream in(line.substr(std::min(line.size(), prefix.size())));
    for (unsigned value = 0; in >> std::hex >> value;) bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
  }

  // The frame log's lines so far ("12:00:00.000 PC   C0 FE 00 05 ..."), and those from line from
  // on that hold the pattern.
  size_t FrameCount() {
    std::lock_guard lock(fMutex);
    return fFrames.size();
  }
  std::vector<std::string> Frames(const std::string& pattern, size_t from = 0) {
    std::lock_guard lock(fMutex);
    std::vector<std::string> found;
    for (size_t i = from; i < fFrames.size(); ++i)
      if (fFrames[i].find(pattern) != std::string::npos) found.push_back(fFrames[i]);
    return found;
  }

  // Makes the simulator run command at the occurrence-th frame of direction ("pc" a telegram of
  // the PC, "bus" an answer) whose wire bytes begin with start ("C0 FE 01 01"): the simulator
  // itself runs it once the frame is handled, before anything more goes on the line, so that
  // however late this process is scheduled the frames after it meet the change. "quit" and
  // "hangup" take the line away there, as a pulled-out adapter does ("hangup" keeps the simulator
  // running with its modules' memory). False when the simulator did not take the command.
  bool AtFrame(const std::string& direction, const std::string& start, const std::string& command,
               int occurrence = 1) {
    fFrameCommandRan = false;
    return !Ask("at " + std::to_string(occurrence) + " " + direction + " " + start + " / " + command, "zyn-stm-sim: at ")
                .empty();
  }
  bool QuitAtFrame(const std::string& direction, const std::string& start, int occurrence = 1) {
    return AtFrame(direction, start, "quit", occurrence);
  }
  // Whether the simulator reached the frame of AtFrame and ran its command (its frame log says so
  // right after the frame's line).
  bool FrameCommandRan() {
    return QTest::qWaitFor([this] { return fFrameCommandRan.load(); }, 5000);
  }

  bool Ended() {
    if (fPid <= 0 || fExited) return true;
    int status = 0;
    fExited = waitpid(fPid, &status, WNOHANG) == fPid;
    return fExited;
  }

 private:
  void ReadLines(int fd, bool frameLog) {
    std::string pending;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
      pending.append(buffer, static_cast<size_t>(n));
      for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
        const std::string line = pending.substr(0, end);
        std::lock_guard lock(fMutex);
        if (!frameLog) {
          fOutput.push_back(line);
          continue;
        }
        fFrames.push_back(line);
        if (line.find(" (at this frame: ") != std::string::npos) fFrameCommandRan = true;
      }
    }
    ::close(fd);
  }
  size_t OutputCount() {
    std::lock_guard lock(fMutex);
    return fOutput.size();
  }
  std::string FindOutput(const std::string& prefix, size_t from = 0) {
    std::lock_guard lock(fMutex);
    for (size_t i = from; i < fOutput.size(); ++i)
      if (fOutput[i].starts_with(prefix)) return fOutput[i];
    return {};
  }

  pid_t fPid = -1;
  bool fExited = false;
  int fIn = -1;
  std::mutex fMutex, fWriteMutex;
  std::vector<std::string> fOutput;
  std::vector<std::string> fFrames;  // the frame log
  std::atomic<bool> fFrameCommandRan{false};
  std::thread fOutReader, fErrReader;
};

// The local date and time as the simulator shows a clock ("15.06.25 08:15").
inline std::string ClockText(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%02d %02d:%02d", local.tm_mday, local.tm_mon + 1, local.tm_year % 100,
                local.tm_hour, local.tm_min);
  return text;
}

// The local date as the information block holds it ("15.06.2025").
inline std::string DateText(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char text[40];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
  return text;
}

// The project-information block at 0xBD00 of a control module's memory, read by its layout: the
// name (a length byte, then up to 20 characters) at offset 0, the transfer's date (10) at 21 and
// time (8) at 32, the image's length at 134 and the low 16 bits of its checksum at 136, both
// little-endian.
struct TInfoBlock {
  std::string Name, Date, Time;
  size_t Length = 0;
  unsigned Checksum = 0;
};
inline TInfoBlock ReadInfoBlock(const std::vector<uint8_t>& memory) {
  const auto block = memory.begin() + kInfoAddress;
  const auto text = [&](size_t offset, size_t most) {
    return std::string(block + static_cast<long>(offset) + 1,
                       block + static_cast<long>(offset + 1 + std::min<size_t>(block[static_cast<long>(offset)], most)));
  };
  return {text(0, 20), text(21, 10), text(32, 8), static_cast<size_t>(block[134] | block[135] << 8),
          static_cast<unsigned>(block[136] | block[137] << 8)};
}

inline std::vector<uint8_t> ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Bus : public TJourney {
 protected:
  void SetUp() override {
    TJourney::SetUp();
    // The device comes from the options page only.
    unsetenv("ZYN_BUS_DEVICE");
  }

  // The monitor's list saved with its "Speichern" into Telegramme.txt of the test home and read
  // back (UTF-8); empty when it was not saved.
  std::string SaveMonitorList(TFrSTMMonitor& monitor) {
    const std::string saved = TestHome() + "Telegramme.txt";
    AnswerFileDialog(QStringLiteral("Telegrammliste speichern"), saved);
    Click(monitor.BtnSave);
    EXPECT_TRUE(WaitForDialogsHandled());
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(saved); })) << "the list was not saved";
    const std::vector<uint8_t> bytes = ReadFile(saved);
    return std::string(bytes.begin(), bytes.end());
  }

  // "Servicefunktionen" > "Eingänge prüfen", once the input test lists its one input module.
  void OpenInputTest(TFrService*& service, TFrOldServiceEingang*& inputs) {
    SideBarClick("FrService");
    service = ShownPage<TFrService>("FrService");
    ASSERT_TRUE(service);
    Click(service->AbBtn);
    inputs = service->Eingang;
    ASSERT_TRUE(WaitFor([&] { return inputs->isVisible() && inputs->ListBox1->count() == 1 && service->TB->isEnabled(); }, 30000))
        << "the input test lists " << inputs->ListBox1->count() << " modules";
  }

  // Types the device into "Einstellungen" > "Allgemein" > "Übertragung" > " Schnittstelle " and
  // applies it, with a wait for each answer ("Max. Wartezeit für Quittung auf ein Telegramm") of
  // kPatientWait ms: the simulator shares the machine with the tests, and a busy machine may keep it
  // from answering within the default 100 ms, as a slow converter would. The runs and the status
  // asked with "STM- Status aktualisieren" wait so long (OpenTransferPage). A journey that counts
  // time-outs sets its own wait (SetRepeatsAndWait).
  void SetDevice(const std::string& device) {
    MenuCommand({"Einstellungen1", "Allgemein1"});
    ASSERT_TRUE(WaitForPage("FrOptionen"));
    QWidget* page = Main().FM->GetFrame(QStringLiteral("FrOptionen"));
    ClickTab(Find<QTabWidget>(QStringLiteral("PageControl1"), page), QStringLiteral("Übertragung"));
    auto* box = Find<QComboBox>(QStringLiteral("CBDevice"), page);
    ASSERT_TRUE(box && box->lineEdit());
    Click(box->lineEdit());
    ASSERT_TRUE(WaitFor([&] { return box->lineEdit()->hasFocus(); }));
    Keys({QStringLiteral("ctrl+a")});
    Type(QString::fromStdString(device));
    ASSERT_TRUE(WaitFor([&] { return box->currentText() == QString::fromStdString(device); }))
        << "the device field holds " << box->currentText().toStdString();
    auto* wait = Find<QWidget>(QStringLiteral("MTA"), page);
    ASSERT_TRUE(wait);
    Click(wait);
    ASSERT_TRUE(WaitFor([&] { return wait->hasFocus(); }));
    Keys({QStringLiteral("ctrl+a")});
    Type(QString::number(kPatientWait));
    auto* apply = Find<QToolButton>(QStringLiteral("ToolButton4"), page);
    ASSERT_TRUE(WaitFor([&] { return apply->isEnabled(); }));
    Click(apply);
    const auto& serial = GOptionFile->Optionen().SerialPort->First();
    ASSERT_TRUE(WaitFor([&] { return serial.DevicePath == device && serial.MaxTimeout == kPatientWait; }))
        << "the options hold the device " << serial.DevicePath << " and a wait of " << serial.MaxTimeout << " ms";
  }

  // Types the repetitions ("Anzahl Wiederholungen bis zum Abbruch der Übertragung") and the wait
  // in ms ("Max. Wartezeit für Quittung auf ein Telegramm") on the same options page and applies them.
  void SetRepeatsAndWait(int repeats, int ms) {
    MenuCommand({"Einstellungen1", "Allgemein1"});
    ASSERT_TRUE(WaitForPage("FrOptionen"));
    QWidget* page = Main().FM->GetFrame(QStringLiteral("FrOptionen"));
    ClickTab(Find<QTabWidget>(QStringLiteral("PageControl1"), page), QStringLiteral("Übertragung"));
    for (const auto& [name, value] : {std::pair{"AWA", repeats}, std::pair{"MTA", ms}}) {
      auto* field = Find<QWidget>(QString::fromLatin1(name), page);
      ASSERT_TRUE(field);
      Click(field);
      ASSERT_TRUE(WaitFor([&] { return field->hasFocus(); }));
      Keys({QStringLiteral("ctrl+a")});
      Type(QString::number(value));
    }
    auto* apply = Find<QToolButton>(QStringLiteral("ToolButton4"), page);
    ASSERT_TRUE(WaitFor([&] { return apply->isEnabled(); }));
    Click(apply);
    const auto& serial = GOptionFile->Optionen().SerialPort->First();
    ASSERT_TRUE(WaitFor([&] { return serial.MaxTimeout == ms && serial.MaxRepeat == repeats; }))
        << "the options hold " << serial.MaxRepeat << " repetitions and " << serial.MaxTimeout << " ms";
  }

  // The mouse releases the programme's windows took (a window takes every event of the X server
  // once, before any widget sees it). A button's work runs inside its release: once the release is
  // counted, a check made afterwards sees the work done.
  class TReleases : public QObject {
   public:
    TReleases() { qApp->installEventFilter(this); }
    ~TReleases() override { qApp->removeEventFilter(this); }
    int Count = 0;

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (qobject_cast<QWindow*>(watched) && event->type() == QEvent::MouseButtonRelease) ++Count;
      return false;
    }
  };

  // The transfer page, opened from the side bar, once it shows the device and has found module 0
  // (AskWithRefresh).
  TFrTransfer* OpenTransferPage(const std::string& device) {
    SideBarClick("FrTransfer");
    if (!WaitForPage("FrTransfer")) {
      ADD_FAILURE() << "the transfer page did not open";
      return nullptr;
    }
    auto* page = dynamic_cast<TFrTransfer*>(Main().FM->GetFrame(QStringLiteral("FrTransfer")));
    EXPECT_TRUE(WaitFor([&] { return page->CPL->text().contains(QString::fromStdString(device)); }))
        << "the transfer page shows " << page->CPL->text().toStdString();
    AskWithRefresh(*page);
    return page;
  }

  // The page shown asks module 0 by itself with a short wait of its own (75 ms and one repetition,
  // for the probe and for the version alike), not with the options' wait: a busy machine that
  // holds the simulator or the page back that long makes it say "nicht gefunden" or "uuups...". An
  // installer with a slow line waits for that answer in the version field and then asks with "STM-
  // Status aktualisieren", which waits as long as the options say; so does the journey, every
  // time, whatever the first answer was. A click during the page's own question would start a
  // second question inside the first, whose late end then overwrote the answer; and a check made
  // before the window took the click would see the first answer. Waits until module 0's version
  // is shown and "Übertragen" offered.
  void AskWithRefresh(TFrTransfer& page) {
    EXPECT_TRUE(WaitFor([&] { return !page.STMV->text().isEmpty(); })) << "the page did not ask module 0";
    ASSERT_TRUE(WaitFor([&] { return page.BtnRefresh->isEnabled(); })) << "the page offers no refresh";
    const TReleases releases;
    Click(page.BtnRefresh);
    ASSERT_TRUE(WaitFor([&] { return releases.Count > 0; })) << "the window never took the click on the refresh";
    EXPECT_TRUE(WaitFor([&] { return page.STMV->text().contains(QStringLiteral("78")) && page.BtnGo->isEnabled(); }))
        << "module 0 was not found: " << page.STMV->text().toStdString();
  }

  // "Alles übertragen" and its run, until the page can start another.
  void TransferEverything(TFrTransfer& page) {
    ClickTab(page.TC, QStringLiteral("Alles übertragen"));
    ASSERT_TRUE(WaitFor([&] { return page.BtnGo->isEnabled(); }));
    Click(page.BtnGo);
    ASSERT_TRUE(WaitFor([&] { return page.BtnGo->isEnabled() && !page.Running(); }, kLongRun))
        << "the transfer did not end";
    EXPECT_TRUE(WaitForPage("FrTransfer")) << "the run did not come back to the transfer page";
  }

  static QString Log(const TFrTransfer& page) { return page.Memo1->toPlainText(); }

  // A committed project file (tests/journeys/fixtures, with its recipe there), copied into the
  // test's home as the installer's existing project.
  static std::string OpenFixture(const std::string& name) {
    const std::string file = TestHome() + name;
    std::filesystem::copy_file(std::string(ZYN_SOURCE_DIR) + "/tests/journeys/fixtures/" + name, file,
                               std::filesystem::copy_options::overwrite_existing);
    // Nothing of an earlier journey in the same home lies beside it.
    std::filesystem::remove(TCompileDriver::ProgramFileName(file));
    return file;
  }
  // The programme started with the fixture project, the simulator's terminal typed on the options
  // page, and the transfer page open on it; nullptr when a step failed.
  TFrTransfer* StartAtTheTransferPage(TSimulatorProcess& sim, const std::string& project) {
    const std::string device = StartWithTheDevice(sim, project);
    return device.empty() ? nullptr : OpenTransferPage(device);
  }
  // The programme started with the project and the simulator's terminal typed on the options
  // page; the device, or empty when a step failed.
  std::string StartWithTheDevice(TSimulatorProcess& sim, const std::string& project) {
    const std::string device = sim.Terminal();
    if (device.empty()) {
      ADD_FAILURE() << "the simulator did not start";
      return {};
    }
    StartGlobals();
    StartProgram(project);
    if (!WaitForPage("FrStmBearb")) {
      ADD_FAILURE() << "the project did not open";
      return {};
    }
    SetDevice(device);
    return HasFatalFailure() ? std::string() : device;
  }
  // Both control modules run and hold the images of the program file written beside the project
  // (what the checksum covers), with the project's name in their information block. Returns
  // the memory of control module 0, empty when a check failed.
  std::vector<uint8_t> ExpectTheProgramInBothModules(TSimulatorProcess& sim, const std::string& project,
                                                     const std::string& name) {
    const std::vector<uint8_t> programs = ReadFile(TCompileDriver::ProgramFileName(project));
    if (programs.size() != 2 * kAreaSize) {
      ADD_FAILURE() << "the program file of the transfer has " << programs.size() << " bytes";
      return {};
    }
    std::vector<uint8_t> memory0;
    for (int n = 0; n < 2; ++n) {
      EXPECT_TRUE(sim.State(n).starts_with("present running")) << "STM " << n << ": " << sim.State(n);
      const std::vector<uint8_t> memory = sim.Memory(n);
      if (memory.size() != 0x10000u) {
        ADD_FAILURE() << "no memory dump of STM " << n;
        return {};
      }
      const TInfoBlock info = ReadInfoBlock(memory);
      EXPECT_EQ(info.Name, name) << "STM " << n;
      EXPECT_TRUE(info.Date == DateText(std::time(nullptr)) || info.Date == DateText(std::time(nullptr) - 3600))
          << "STM " << n << " was written on " << info.Date;
      EXPECT_EQ(info.Time.size(), 8u) << "STM " << n << ": " << info.Time;
      if (info.Length <= 64 || info.Length >= kAreaSize) {
        ADD_FAILURE() << "STM " << n << " names an image of " << info.Length << " bytes";
        return {};
      }
      const auto image = programs.begin() + static_cast<long>(n * kAreaSize);
      // The image's header holds the same length and checksum, big-endian at its offsets 0 and 2.
      EXPECT_EQ(info.Length, static_cast<size_t>(image[0] << 8 | image[1])) << "STM " << n;
      EXPECT_EQ(info.Checksum, static_cast<unsigned>(image[2] << 8 | image[3])) << "STM " << n;
      const size_t length = info.Length + 1u;  // the image and the byte its checksum covers
      EXPECT_TRUE(std::equal(image, image + static_cast<long>(length), memory.begin() + kAreaStart))
          << "the memory of STM " << n << " is not the compiled program";
      if (n == 0) memory0 = memory;
    }
    return memory0;
  }
  // "Steuermodul" > "Löschen": STM0 ticked in the dialog, the question that names it answered "Ja",
  // the result line waited for, "Schließen".
  void EraseModule0() {
    OnDialog(QStringLiteral("Speicher eines Steuermodul löschen"), [this](QWidget* dialog) {
      auto* stm0 = Find<QCheckBox>(QStringLiteral("CSTM0"), dialog);
      ASSERT_FALSE(stm0->isChecked());
      Toggle(stm0);
      Answer(QStringLiteral("Soll der Programmspeicher von STM0 wirklich gelöscht werden?"), QStringLiteral("Ja"));
      ClickButton(dialog, QStringLiteral("Speicher löschen"));
      auto* result = Find<QLabel>(QStringLiteral("LA"), dialog);
      EXPECT_TRUE(WaitFor([&] {
        return result->text() == QStringLiteral("Der Speicher der gewählten Steuermodule wurde gelöscht.");
      })) << result->text().toStdString();
      ClickButton(dialog, QStringLiteral("Schließen"));
    });
    MenuCommand({"Steuermodul1", "Loeschen"});
    ASSERT_TRUE(WaitForDialogsHandled());
  }
  // A page of the main window by its key, once shown.
  template <class T>
  T* ShownPage(const char* key) {
    if (!WaitForPage(key)) {
      ADD_FAILURE() << key << " is not shown but " << CurrentPage();
      return nullptr;
    }
    return dynamic_cast<T*>(Main().FM->GetFrame(QString::fromLatin1(key)));
  }
};

}  // namespace
}  // namespace zyn::test
