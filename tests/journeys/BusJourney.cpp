// An installer at the bus: the simulator programme stands in for two control modules on a
// pseudo-terminal. The device is typed on the options page, the transfer page shows it, "Alles
// übertragen" programs both modules and switches them on, the read-back page reads what the
// module holds, a module is erased after a question, the information page reads by itself, the
// program file goes back into the module it belongs to after a question that warns of the other
// one, the clocks are set, the self test puts the module clock back to the PC's time, and a self
// test whose restore fails says so last and offers no release. What the modules hold, whether
// they run and what their clocks say is asked of the simulator itself. And the simulator that quits in the middle of a transfer: one
// message naming the device, no success.

#include "bus/ProjektInfo.h"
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

// The simulator programme with its pseudo-terminal: commands go to its standard input, its
// answers come on its standard output, its frame log on standard error is read all the time (a
// full pipe would stop it) and can make it quit at a chosen frame.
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

  // The terminal it opened ("zyn-stm-sim: /dev/pts/N"); empty when it did not start.
  std::string Terminal() {
    std::string line;
    QTest::qWaitFor([&] { return !(line = FindOutput("zyn-stm-sim: /dev/")).empty() || Ended(); }, 20000);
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
    QTest::qWaitFor([&] { return !(answer = FindOutput(prefix, before)).empty() || Ended(); }, 20000);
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

  // Makes the simulator quit right after it received the first frame whose log line holds
  // pattern, as a pulled-out adapter takes the line away in the middle of a transfer.
  void QuitAtFrame(const std::string& pattern, int occurrence = 1) {
    std::lock_guard lock(fMutex);
    fQuitPattern = pattern;
    fQuitOccurrence = occurrence;
  }
  bool QuitSent() const { return fQuitSent; }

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
        } else if (!fQuitPattern.empty() && !fQuitSent && line.find(fQuitPattern) != std::string::npos &&
                   --fQuitOccurrence <= 0) {
          fQuitSent = true;
          Send("quit");
        }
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
  std::string fQuitPattern;
  int fQuitOccurrence = 1;
  std::atomic<bool> fQuitSent{false};
  std::thread fOutReader, fErrReader;
};

// The local date and time as the simulator shows a clock ("15.06.25 08:15").
std::string ClockText(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%02d %02d:%02d", local.tm_mday, local.tm_mon + 1, local.tm_year % 100,
                local.tm_hour, local.tm_min);
  return text;
}

std::vector<uint8_t> ReadFile(const std::string& file) {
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

  // Types the device into "Einstellungen" > "Allgemein" > "Übertragung" > " Schnittstelle " and
  // applies it.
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
    auto* apply = Find<QToolButton>(QStringLiteral("ToolButton4"), page);
    ASSERT_TRUE(WaitFor([&] { return apply->isEnabled(); }));
    Click(apply);
    ASSERT_TRUE(WaitFor([&] { return GOptionFile->Optionen().SerialPort->First().DevicePath == device; }))
        << "the device was not taken into the options";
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

  // The transfer page, opened from the side bar, once it shows the device and has found module 0.
  TFrTransfer* OpenTransferPage(const std::string& device) {
    SideBarClick("FrTransfer");
    if (!WaitForPage("FrTransfer")) {
      ADD_FAILURE() << "the transfer page did not open";
      return nullptr;
    }
    auto* page = dynamic_cast<TFrTransfer*>(Main().FM->GetFrame(QStringLiteral("FrTransfer")));
    EXPECT_TRUE(WaitFor([&] { return page->CPL->text().contains(QString::fromStdString(device)); }))
        << "the transfer page shows " << page->CPL->text().toStdString();
    EXPECT_TRUE(WaitFor([&] { return page->STMV->text().contains(QStringLiteral("78")); }))
        << "module 0 was not found: " << page->STMV->text().toStdString();
    return page;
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
      TProjektInfoBlock block{};
      std::copy_n(memory.begin() + kInfoAddress, block.size(), block.begin());
      const TProjektInfo info = TProjektInfo::FromBlock(block);
      EXPECT_EQ(info.ProjektName, name) << "STM " << n;
      if (info.ImageLength <= 16) {
        ADD_FAILURE() << "STM " << n << " holds no image";
        return {};
      }
      const size_t length = info.ImageLength + 1u;  // the image and the byte its checksum covers
      EXPECT_TRUE(std::equal(programs.begin() + static_cast<long>(n * kAreaSize),
                             programs.begin() + static_cast<long>(n * kAreaSize + length), memory.begin() + kAreaStart))
          << "the memory of STM " << n << " is not the compiled program";
      if (n == 0) memory0 = memory;
    }
    return memory0;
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

TEST_F(Bus, DeviceTransferReadBackEraseClockAndSelfTest) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  const std::string project = OpenFixture("Zweihaus.zpf");
  // The device, typed on the options page, is the one the transfer page shows and uses.
  TFrTransfer* transfer = StartAtTheTransferPage(sim, project);
  ASSERT_TRUE(transfer);

  // "Alles übertragen": success, both modules hold the compiled program and run.
  TransferEverything(*transfer);
  EXPECT_TRUE(Log(*transfer).contains(QStringLiteral("Übertragung erfolgreich beendet"))) << Log(*transfer).toStdString();
  EXPECT_EQ(transfer->LERR->text(), QStringLiteral("Übertragung erfolgreich beendet!"));
  const std::vector<uint8_t> memory0 = ExpectTheProgramInBothModules(sim, project, "Zweihaus");
  ASSERT_FALSE(memory0.empty());

  // The read-back page reads exactly what module 0 holds.
  MenuCommand({"Steuermodul1", "Auslesen1"});
  ASSERT_TRUE(WaitForPage("FrSTMListing"));
  auto* listing = dynamic_cast<TFrSTMListing*>(Main().FM->GetFrame(QStringLiteral("FrSTMListing")));
  ASSERT_EQ(listing->TC->tabText(listing->TC->currentIndex()), QStringLiteral("Steuermodul 0"));
  Click(listing->BtnRead);
  ASSERT_TRUE(WaitFor([&] { return listing->MPHE->Data().size() == kAreaSize && listing->BtnRead->isEnabled(); },
                      kLongRun))
      << "nothing was read back";
  EXPECT_TRUE(std::equal(listing->MPHE->Data().begin(), listing->MPHE->Data().end(), memory0.begin() + kAreaStart))
      << "the read-back differs from the module's memory";

  // Module 0 erased after the question that names it: the information page, once shown, reads it
  // as empty; module 1 keeps its project.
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
  {
    const std::vector<uint8_t> erased = sim.Memory(0);
    ASSERT_EQ(erased.size(), 0x10000u);
    EXPECT_TRUE(std::all_of(erased.begin() + kAreaStart, erased.end(), [](uint8_t b) { return b == 0xFF; }));
  }
  MenuCommand({"Steuermodul1", "STMInfo"});
  ASSERT_TRUE(WaitForPage("FrSTMInfo"));
  auto* info = dynamic_cast<TFrSTMInfo*>(Main().FM->GetFrame(QStringLiteral("FrSTMInfo")));
  ASSERT_EQ(info->TC->tabText(info->TC->currentIndex()), QStringLiteral("Steuermodul 0"));
  EXPECT_TRUE(WaitFor([&] { return info->Values[0]->text() == QStringLiteral("leer"); }))
      << "module 0 reads " << info->Values[0]->text().toStdString();
  ClickTab(info->TC, QStringLiteral("Steuermodul 1"));
  EXPECT_TRUE(WaitFor([&] { return info->Values[0]->text() == QStringLiteral("Zweihaus"); }))
      << "module 1 reads " << info->Values[0]->text().toStdString();

  // The program file loaded on the listing page: written into module 1 it would replace that
  // module's program by module 0's, and the question says so ("Nein"); into module 0 it goes
  // after a plain question, and the page says so until another tab is chosen.
  MenuCommand({"Steuermodul1", "Auslesen1"});
  ASSERT_TRUE(WaitForPage("FrSTMListing"));
  OnDialog(QStringLiteral("Steuermodulprogramm laden"), [this, project](QWidget* dialog) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    Click(name);
    Keys({QStringLiteral("ctrl+a")});
    Type(QString::fromStdString(TCompileDriver::ProgramFileName(project)));
    Key(QStringLiteral("Return"));
  });
  Click(listing->BtnLoad);
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_TRUE(WaitFor([&] { return listing->BtnTransfer->isEnabled(); })) << "the program file was not loaded";
  ClickTab(listing->TC, QStringLiteral("Steuermodul 1"));
  QString question;
  OnDialog(QStringLiteral("in Steuermodul 1 geschrieben werden?"), [this, &question](QWidget* dialog) {
    question = DialogText(dialog);
    ClickButton(dialog, QStringLiteral("Nein"));
  });
  Click(listing->BtnTransfer);
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(question.contains(QStringLiteral("Achtung: Die Datei enthält das Programm von Steuermodul 0, nicht von Steuermodul 1.")))
      << question.toStdString();
  EXPECT_TRUE(sim.State(1).starts_with("present running")) << "module 1 after \"Nein\": " << sim.State(1);
  ClickTab(listing->TC, QStringLiteral("Steuermodul 0"));
  Answer(QStringLiteral("in Steuermodul 0 geschrieben werden?"), QStringLiteral("Ja"));
  Click(listing->BtnTransfer);
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_TRUE(WaitFor([&] { return listing->BtnTransfer->isEnabled(); }, kLongRun));
  EXPECT_EQ(listing->Result->text(),
            QStringLiteral("Das Programm wurde in das Steuermodul übertragen, geprüft und eingeschaltet."));
  {
    const std::vector<uint8_t> programs = ReadFile(TCompileDriver::ProgramFileName(project));
    const std::vector<uint8_t> written = sim.Memory(0);
    ASSERT_EQ(written.size(), 0x10000u);
    ASSERT_GE(programs.size(), 64u);
    EXPECT_TRUE(std::equal(programs.begin(), programs.begin() + 64, written.begin() + kAreaStart))
        << "module 0 does not hold its program again";
  }
  ClickTab(listing->TC, QStringLiteral("Steuermodul 1"));
  EXPECT_TRUE(WaitFor([&] { return listing->Result->text().isEmpty(); })) << listing->Result->text().toStdString();
  // The information page: module 0 holds a program without information block, and says so.
  MenuCommand({"Steuermodul1", "STMInfo"});
  ASSERT_TRUE(WaitForPage("FrSTMInfo"));
  EXPECT_TRUE(WaitFor([&] {
    return info->Memo1->toPlainText().contains(
        QStringLiteral("Das Steuermodul enthält ein Programm, aber keine Projektinformationen."));
  })) << info->Memo1->toPlainText().toStdString();
  EXPECT_FALSE(info->Memo1->toPlainText().contains(QStringLiteral("leer")));

  // The clocks set to a typed date and time.
  SideBarClick("FrSetClock");
  ASSERT_TRUE(WaitForPage("FrSetClock"));
  auto* clock = dynamic_cast<TFrSetClock*>(Main().FM->GetFrame(QStringLiteral("FrSetClock")));
  ASSERT_TRUE(WaitFor([&] { return clock->ST[0]->isChecked() && clock->ST[1]->isChecked(); }, 20000))
      << "the page did not find both modules";
  ASSERT_TRUE(clock->SZ->isChecked());
  Toggle(clock->SZ);
  ASSERT_TRUE(WaitFor([&] { return clock->EDate->isEnabled(); }));
  Click(clock->EDate);
  ASSERT_TRUE(WaitFor([&] { return clock->EDate->hasFocus(); }));
  Keys({QStringLiteral("ctrl+a")});
  Type(QStringLiteral("15.06.25"));
  Click(clock->ETime);
  ASSERT_TRUE(WaitFor([&] { return clock->ETime->hasFocus(); }));
  Keys({QStringLiteral("ctrl+a")});
  Type(QStringLiteral("08:15:00"));
  ASSERT_TRUE(WaitFor([&] {
    return clock->EDate->text() == QStringLiteral("15.06.25") && clock->ETime->text() == QStringLiteral("08:15:00");
  }));
  Click(clock->BtnTrans);
  EXPECT_TRUE(WaitFor([&] { return clock->Result->text().contains(QStringLiteral("STM0, STM1 (15.06.25 08:15)")); }))
      << clock->Result->text().toStdString();
  EXPECT_TRUE(sim.State(0).ends_with("15.06.25 08:15")) << sim.State(0);
  EXPECT_TRUE(sim.State(1).ends_with("15.06.25 08:15")) << sim.State(1);

  // The self test of module 0 ends without errors and leaves its clock at the PC's time.
  MenuCommand({"Steuermodul1", "Selbsttest"});
  ASSERT_TRUE(WaitForPage("FrSelbstTest"));
  auto* selfTest = dynamic_cast<TFrSelbstTest*>(Main().FM->GetFrame(QStringLiteral("FrSelbstTest")));
  Answer(QStringLiteral("Test wirklich starten"), QStringLiteral("Ja"));
  Answer(QStringLiteral("POR- Freigabe"), QStringLiteral("Nein"));
  const std::time_t started = std::time(nullptr);
  Click(selfTest->BtnStart);
  ASSERT_TRUE(WaitForDialogsHandled(kLongRun));
  ASSERT_TRUE(WaitFor([&] { return selfTest->BtnStart->isEnabled(); }, kLongRun));
  const std::time_t ended = std::time(nullptr);
  const QString log = selfTest->Memo1->toPlainText();
  EXPECT_TRUE(log.contains(QStringLiteral("ohne Fehler beendet"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Die Uhr des Steuermoduls wurde auf die Zeit des PCs gestellt")))
      << log.toStdString();
  const std::string state = sim.State(0);
  bool pcTime = false;
  for (std::time_t t = started - 60; t <= ended + 60; t += 30) pcTime = pcTime || state.ends_with(ClockText(t));
  EXPECT_TRUE(pcTime) << "the module clock after the self test: " << state << ", the PC: " << ClockText(ended);

  // The self test once more, with a module that takes no program back: the log shows the backup
  // and ends with the failure, the box names no page that does not exist, and no power-on
  // release is offered (a question for it would be an unexpected dialog).
  sim.Send("protect 0 on");
  Answer(QStringLiteral("Test wirklich starten"), QStringLiteral("Ja"));
  QString failure;
  OnDialog(QStringLiteral("Das Projekt kann nicht restauriert werden!"), [this, &failure](QWidget* dialog) {
    failure = DialogText(dialog);
    ClickButton(dialog, QStringLiteral("OK"));
  });
  Click(selfTest->BtnStart);
  ASSERT_TRUE(WaitForDialogsHandled(kLongRun));
  ASSERT_TRUE(WaitFor([&] { return selfTest->BtnStart->isEnabled(); }, kLongRun));
  EXPECT_FALSE(failure.contains(QStringLiteral("Uhrzeit stellen"))) << failure.toStdString();
  const QStringList failedLog = selfTest->Memo1->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_FALSE(failedLog.isEmpty());
  EXPECT_TRUE(failedLog.front().startsWith(QStringLiteral("Programm des Steuermoduls gesichert:")))
      << failedLog.front().toStdString();
  EXPECT_TRUE(failedLog.contains(QStringLiteral("Das Programm konnte nicht in das Steuermodul zurückgespielt werden.")));
  EXPECT_TRUE(failedLog.back().startsWith(QStringLiteral("Selbsttest beendet, aber das Steuermodul hat sein Programm")))
      << failedLog.back().toStdString();
  sim.Send("protect 0 off");

  // A module that answers only after the wait set in the options: the transfer's failure says
  // that it answered late and where the wait is set.
  SetRepeatsAndWait(0, 50);
  TFrTransfer* late = OpenTransferPage(sim.Terminal());
  ASSERT_TRUE(late);
  sim.Send("delaycmd 19 400");  // the special characters are confirmed 400 ms after their telegrams
  TransferEverything(*late);
  EXPECT_TRUE(Log(*late).contains(QStringLiteral("hat geantwortet, aber erst nach der Wartezeit von 50 ms.")))
      << Log(*late).toStdString();
  EXPECT_TRUE(Log(*late).contains(QStringLiteral("\"Max. Wartezeit für Quittung auf ein Telegramm\"")))
      << Log(*late).toStdString();
  sim.Send("clear");

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// Records the pages of the main window in the order they appear on screen.
class TPageRecorder : public QObject {
 public:
  TPageRecorder(TMainForm& main, const std::vector<const char*>& keys) {
    for (const char* key : keys)
      if (QWidget* page = main.FM->GetFrame(QString::fromLatin1(key))) page->installEventFilter(this);
  }
  std::vector<std::string> Shown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) Shown.push_back(watched->objectName().toStdString());
    return false;
  }
};

// "Alles übertragen" of a project that was never compiled: the tool compiler page and the program
// build page appear while the run compiles, the run comes back to the transfer page and goes on
// there. A second run on the same visit sends the same images without compiling again.
TEST_F(Bus, TransferOfANewProjectShowsTheCompilePagesAndComesBack) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  const std::string project = OpenFixture("Zweihaus.zpf");
  TFrTransfer* transfer = StartAtTheTransferPage(sim, project);
  ASSERT_TRUE(transfer);
  ASSERT_FALSE(std::filesystem::exists(TCompileDriver::ProgramFileName(project))) << "the project was compiled before";

  TPageRecorder pages(Main(), {"FrTransfer", "FrCompile", "FrCompVerb"});
  QStringList toolReport;  // what the tool compiler page lists while it is shown
  auto* compilePage = Main().FM->GetFrame(QStringLiteral("FrCompile"));
  ASSERT_TRUE(compilePage);
  auto* report = Find<QListWidget>(QStringLiteral("LB"), compilePage);
  ASSERT_TRUE(report);
  QObject::connect(report->model(), &QAbstractItemModel::rowsInserted, report, [&](const QModelIndex&, int first, int last) {
    for (int row = first; row <= last; ++row) toolReport << report->item(row)->text();
  });
  TransferEverything(*transfer);
  EXPECT_EQ(pages.Shown, (std::vector<std::string>{"FrCompile", "FrCompVerb", "FrTransfer"}));
  EXPECT_TRUE(toolReport.contains(QStringLiteral("Steuermodul 0")) && toolReport.contains(QStringLiteral("Steuermodul 1")))
      << toolReport.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Main().FM->CurrentFrame(), QStringLiteral("FrTransfer"));
  EXPECT_TRUE(Log(*transfer).contains(QStringLiteral("Übertragung an Steuermodul 1 gestartet"))) << Log(*transfer).toStdString();
  EXPECT_TRUE(Log(*transfer).contains(QStringLiteral("Übertragung erfolgreich beendet"))) << Log(*transfer).toStdString();
  EXPECT_TRUE(Log(*transfer).contains(QStringLiteral("Die Freigabe können Sie mit dem Button POR Freigabe ausführen")));
  EXPECT_TRUE(std::filesystem::exists(TCompileDriver::ProgramFileName(project))) << "no program file was written";
  for (int n = 0; n < 2; ++n) EXPECT_TRUE(sim.State(n).starts_with("present running")) << sim.State(n);

  // The same visit: the images are sent again without a compile page.
  pages.Shown.clear();
  TransferEverything(*transfer);
  EXPECT_TRUE(pages.Shown.empty()) << pages.Shown.front();
  EXPECT_TRUE(Log(*transfer).contains(QStringLiteral("Übertragung erfolgreich beendet"))) << Log(*transfer).toStdString();

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// "Module scannen" of control module 0: the input module the simulated bus has is found (blue),
// the output module it lacks is named missing (red); once it is on the bus a new scan finds both.
TEST_F(Bus, ModuleScanFindsWhatTheBusHas) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  sim.Send("module 0 01 on");   // INP at address 1; OUT at address 5 (45) is not on the bus
  sim.Send("module 0 45 off");
  ASSERT_TRUE(StartAtTheTransferPage(sim, OpenFixture("Zweihaus.zpf")));
  SideBarClick("FrModulcheck");
  ASSERT_TRUE(WaitForPage("FrModulcheck"));
  QWidget* page = Main().FM->GetFrame(QStringLiteral("FrModulcheck"));
  auto* list = Find<QListWidget>(QStringLiteral("MB"), page);
  auto* start = Find<QPushButton>(QStringLiteral("BS"), page);
  auto* result = Find<QLabel>(QStringLiteral("LA"), page);
  ASSERT_TRUE(list && start && result);
  ASSERT_TRUE(WaitFor([&] { return list->count() == 2 && start->isEnabled(); }));
  const auto colours = [&] {
    return std::vector<QColor>{list->item(0)->foreground().color(), list->item(1)->foreground().color()};
  };
  Click(start);
  ASSERT_TRUE(WaitFor([&] { return result->text() == QStringLiteral("Es wurden 1 Module nicht gefunden."); }, kLongRun))
      << result->text().toStdString();
  EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("INP.01"))) << list->item(0)->text().toStdString();
  EXPECT_EQ(colours(), (std::vector<QColor>{QColor(0, 0, 255), QColor(255, 0, 0)}));

  sim.Send("module 0 45 on");
  ASSERT_TRUE(WaitFor([&] { return start->isEnabled(); }));
  Click(start);
  ASSERT_TRUE(WaitFor([&] { return result->text() == QStringLiteral("Es wurden alle Module gefunden"); }, kLongRun))
      << result->text().toStdString();
  EXPECT_EQ(colours(), (std::vector<QColor>{QColor(0, 0, 255), QColor(0, 0, 255)}));

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

TEST_F(Bus, ASimulatorThatQuitsMidTransferGivesOneMessageNamingTheDevice) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  TFrTransfer* transfer = StartAtTheTransferPage(sim, OpenFixture("Zweihaus.zpf"));
  ASSERT_TRUE(transfer);
  const std::string device = sim.Terminal();

  // The line goes away at the first program block sent to module 1.
  sim.QuitAtFrame("PC   C0 FE 01 01 ");
  TransferEverything(*transfer);
  EXPECT_TRUE(sim.QuitSent()) << "the transfer never reached module 1";
  EXPECT_TRUE(WaitFor([&] { return sim.Ended(); }));
  const QStringList lines = Log(*transfer).split(QLatin1Char('\n'));
  const QStringList naming = lines.filter(QString::fromStdString(device));
  ASSERT_EQ(naming.size(), 1) << Log(*transfer).toStdString();
  EXPECT_TRUE(naming[0].startsWith(QStringLiteral("Die Verbindung über ") + QString::fromStdString(device)))
      << naming[0].toStdString();
  EXPECT_FALSE(Log(*transfer).contains(QStringLiteral("erfolgreich beendet"))) << Log(*transfer).toStdString();
  EXPECT_NE(transfer->LERR->text(), QStringLiteral("Übertragung erfolgreich beendet!"));
  EXPECT_NE(transfer->TERR->text(), QStringLiteral("keine Übertragungsfehler"));

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// The adapter goes while no telegram is on its way: right after control module 0 confirmed its
// last special character, before module 1 is contacted. The run ends as an error naming the
// device, module 1 is never programmed and nothing is switched on.
TEST_F(Bus, AnAdapterLostBetweenTwoModulesIsAnErrorNamingTheDevice) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  TFrTransfer* transfer = StartAtTheTransferPage(sim, OpenFixture("Zweihaus.zpf"));
  ASSERT_TRUE(transfer);
  const std::string device = sim.Terminal();

  // The seventh answer of module 0 to a special character (command 19).
  sim.QuitAtFrame("BUS  C0 00 FE 19 ", 7);
  TransferEverything(*transfer);
  EXPECT_TRUE(sim.QuitSent()) << "the transfer never reached module 0's last character";
  EXPECT_TRUE(WaitFor([&] { return sim.Ended(); }));
  const QString log = Log(*transfer);
  EXPECT_TRUE(log.contains(QStringLiteral("Übertrage sprachenabhängige Sonderzeichen"))) << log.toStdString();
  const QStringList naming = log.split(QLatin1Char('\n')).filter(QString::fromStdString(device));
  ASSERT_EQ(naming.size(), 1) << log.toStdString();
  EXPECT_TRUE(naming[0].startsWith(QStringLiteral("Die Verbindung über ") + QString::fromStdString(device)))
      << naming[0].toStdString();
  // Module 1 was never contacted for its program.
  EXPECT_FALSE(log.contains(QStringLiteral("Übertragung an Steuermodul 1 gestartet"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("erfolgreich beendet"))) << log.toStdString();
  EXPECT_EQ(transfer->LERR->text(), QStringLiteral("Übertragung wurde mit 1 Fehlern beendet!"));
  EXPECT_TRUE(transfer->TERR->text().contains(QStringLiteral("STM.01"))) << transfer->TERR->text().toStdString();

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// One damaged answer in seven costs little: the run with them takes at most 1.3 times the clean
// run of the same journey, and both leave the compiled program in the modules.
TEST_F(Bus, OneBadAnswerInSevenCostsLittleMoreThanACleanRun) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  const std::string project = OpenFixture("Zweihaus.zpf");
  TFrTransfer* transfer = StartAtTheTransferPage(sim, project);
  ASSERT_TRUE(transfer);

  // The first run compiles; the two that are compared send the same images.
  TransferEverything(*transfer);
  ASSERT_EQ(transfer->LERR->text(), QStringLiteral("Übertragung erfolgreich beendet!")) << Log(*transfer).toStdString();
  auto timedRun = [&] {
    const auto started = std::chrono::steady_clock::now();
    TransferEverything(*transfer);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  const double clean = timedRun();
  EXPECT_EQ(transfer->LERR->text(), QStringLiteral("Übertragung erfolgreich beendet!")) << Log(*transfer).toStdString();
  sim.Send("every badfcs 7");
  const double spoilt = timedRun();
  EXPECT_EQ(transfer->LERR->text(), QStringLiteral("Übertragung erfolgreich beendet!")) << Log(*transfer).toStdString();
  EXPECT_LE(spoilt / clean, 1.3) << "clean " << clean << " s, with one bad answer in seven " << spoilt << " s";

  ExpectTheProgramInBothModules(sim, project, "Zweihaus");

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// The service functions of control module 0 of "Servicehaus" against the simulated bus: the input
// test logs the edge of an input the simulator changes, the output test switches an output the
// simulator then holds, and the bus monitor shows the state telegram of that module as the
// simulator has it, and saves its list into a file.
TEST_F(Bus, InputAndOutputTestsAndTheMonitorSeeTheSimulatedModules) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  for (const char* address : {"01", "45", "A2", "44"}) sim.Send(std::string("module 0 ") + address + " on");
  ASSERT_FALSE(StartWithTheDevice(sim, OpenFixture("Servicehaus.zpf")).empty());

  // "Servicefunktionen" > "Eingänge prüfen": the input module, "Prüfung starten", input 1 rises.
  SideBarClick("FrService");
  auto* service = ShownPage<TFrService>("FrService");
  ASSERT_TRUE(service);
  Click(service->AbBtn);
  TFrOldServiceEingang* inputs = service->Eingang;
  ASSERT_TRUE(WaitFor([&] { return inputs->isVisible() && inputs->ListBox1->count() == 1 && service->TB->isEnabled(); }, 30000))
      << "the input test lists " << inputs->ListBox1->count() << " modules";
  EXPECT_EQ(inputs->ListBox1->item(0)->text(), QStringLiteral("INP.01-INP1"));
  // The input test marks only a module that is missing (red).
  EXPECT_NE(inputs->ListBox1->item(0)->foreground().color(), QColor(255, 0, 0)) << "the module was not found";
  Click(inputs->ListBox1->viewport(), inputs->ListBox1->visualItemRect(inputs->ListBox1->item(0)).center());
  ASSERT_TRUE(WaitFor([&] { return inputs->Button2->isEnabled(); }));
  const auto logged = [&](const QString& edge) {
    for (int i = 0; i < inputs->ListBox2->count(); ++i)
      if (inputs->ListBox2->item(i)->text().endsWith(QStringLiteral(" - INP.01.01-INP1 - ") + edge)) return true;
    return false;
  };
  const QString rising = QStringLiteral("Einschaltflanke"), falling = QStringLiteral("Ausschaltflanke");
  // The test polls the inputs until it is stopped, all inside the click on "Prüfung starten":
  // what happens meanwhile are steps. The test reads the module's inputs first: a change the
  // simulator made before that first read is its starting state, so when no rising edge came
  // within three seconds the input falls and rises again.
  QElapsedTimer raised;
  bool again = false;
  When([&] { return inputs->Running() && inputs->Button3->isEnabled(); },
       [&] {
         sim.Send("inputs 0 01 0002");
         raised.start();
       },
       "the simulator raises input 1");
  When([&] { return logged(rising) || (raised.isValid() && raised.hasExpired(3000)); },
       [&] {
         if (logged(rising)) return;
         again = true;
         sim.Send("inputs 0 01 0000");
       },
       "the input falls again when its rise was the starting state");
  When([&] { return !again || logged(falling); }, [&] { if (again) sim.Send("inputs 0 01 0002"); },
       "the input rises again");
  When([&] { return logged(rising) && inputs->Button3->isEnabled(); }, [&] { Click(inputs->Button3); },
       "\"Prüfung stoppen\" once the rising edge is logged");
  Click(inputs->Button2);
  ASSERT_TRUE(WaitForSteps(60000)) << "the input test did not log the rising edge";
  ASSERT_TRUE(WaitFor([&] { return !inputs->Running() && inputs->Button2->isEnabled(); })) << "the test did not stop";
  EXPECT_TRUE(logged(rising));

  // "Ausgänge prüfen": the output module, its first output switched on, then off again.
  Click(service->AnBtn);
  TFrOldServiceAusgang* outputs = service->Ausgang;
  ASSERT_TRUE(WaitFor([&] { return outputs->isVisible() && outputs->ListBox1->count() == 3 && service->TB->isEnabled(); }, 30000))
      << "the output test lists " << outputs->ListBox1->count() << " modules";
  EXPECT_EQ(outputs->ListBox1->item(0)->text(), QStringLiteral("OUT.05-OUT5"));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(outputs->ListBox1->item(i)->foreground().color(), QColor(0, 0, 255)) << outputs->ListBox1->item(i)->text().toStdString();
  Click(outputs->ListBox1->viewport(), outputs->ListBox1->visualItemRect(outputs->ListBox1->item(0)).center());
  ASSERT_TRUE(WaitFor([&] { return outputs->ListBox2->count() == 2; }));
  QListWidgetItem* first = outputs->ListBox2->item(0);
  EXPECT_TRUE(first->text().startsWith(QStringLiteral("OUT.05.01-"))) << first->text().toStdString();
  Click(outputs->ListBox2->viewport(), outputs->ListBox2->visualItemRect(first).center());
  ASSERT_TRUE(WaitFor([&] { return first->isSelected() && outputs->Button2->isEnabled(); }));
  EXPECT_EQ(outputs->Button2->text(), QStringLiteral("Ausgang umschalten"));
  Click(outputs->Button2);
  EXPECT_TRUE(WaitFor([&] { return sim.BusModule(0, "45").starts_with("present outputs 0002 "); }))
      << sim.BusModule(0, "45");
  EXPECT_TRUE(WaitFor([&] { return first->font().bold() && service->TB->isEnabled(); })) << "the output is not shown on";
  Click(outputs->Button2);
  EXPECT_TRUE(WaitFor([&] { return sim.BusModule(0, "45").starts_with("present outputs 0000 "); }))
      << sim.BusModule(0, "45");
  EXPECT_TRUE(WaitFor([&] { return !first->font().bold() && service->TB->isEnabled(); })) << "the output is still shown on";
  Click(outputs->Button2);  // on again for the monitor
  ASSERT_TRUE(WaitFor([&] { return sim.BusModule(0, "45").starts_with("present outputs 0002 "); }));
  ASSERT_TRUE(WaitFor([&] { return service->TB->isEnabled(); }));

  // "Monitor für Steuermodul- Bus": the state telegram of the output module as the simulator
  // sends it, the list saved into a file.
  MenuCommand({"Steuermodul1", "MonitorfrSteuermodulBus1"});
  auto* monitor = ShownPage<TFrSTMMonitor>("FrSTMMonitor");
  ASSERT_TRUE(monitor);
  ASSERT_TRUE(WaitFor([&] { return monitor->BtnStart->isEnabled(); }));
  Click(monitor->BtnStart);
  ASSERT_TRUE(WaitFor([&] { return monitor->Listening() && !monitor->BtnStart->isEnabled(); })) << "the monitor did not start";
  const std::string state = sim.BusModule(0, "45");  // "present outputs XXXX inputs YYYY ..."
  const QString expected = QStringLiteral("Zustand Modul $45: Ausgänge $%1, Eingänge $%2")
                               .arg(QString::fromStdString(state.substr(16, 4)), QString::fromStdString(state.substr(28, 4)));
  sim.Send("state 0 45");
  QTreeWidgetItem* line = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (int i = 0; i < monitor->Memo1->topLevelItemCount() && !line; ++i)
      if (monitor->Memo1->topLevelItem(i)->text(3) == expected) line = monitor->Memo1->topLevelItem(i);
    return line != nullptr;
  })) << "no line \"" << expected.toStdString() << "\"";
  EXPECT_EQ(line->text(2), QStringLiteral("STM 0"));
  const std::string saved = TestHome() + "Telegramme.txt";
  AnswerFileDialog(QStringLiteral("Telegrammliste speichern"), saved);
  Click(monitor->BtnSave);
  ASSERT_TRUE(WaitForDialogsHandled());
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(saved); })) << "the list was not saved";
  const std::vector<uint8_t> bytes = ReadFile(saved);
  const std::string text(bytes.begin(), bytes.end());  // written in UTF-8
  EXPECT_NE(text.find(expected.toStdString()), std::string::npos) << "the saved list lacks the state line: " << text;
  Click(monitor->BtnStop);
  EXPECT_TRUE(WaitFor([&] { return !monitor->Listening() && monitor->BtnStart->isEnabled(); }));

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// "Dimmerkennlinien übertragen" sends the curve of each dimmer output, which the simulated dimmer
// then holds; "JRM Prioritäten löschen" releases the priorities of both output pairs of the blind
// module, each pair a telegram the simulated module obeyed.
TEST_F(Bus, DimmerCurvesAndThePriorityReleaseReachTheModules) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  for (const char* address : {"01", "45", "A2", "44"}) sim.Send(std::string("module 0 ") + address + " on");
  ASSERT_FALSE(StartWithTheDevice(sim, OpenFixture("Servicehaus.zpf")).empty());
  ASSERT_TRUE(sim.BusModule(0, "A2").ends_with("curves - releases -")) << sim.BusModule(0, "A2");

  SideBarClick("FrDimmerKennlinie");
  auto* curves = ShownPage<TFrDimmerKennlinie>("FrDimmerKennlinie");
  ASSERT_TRUE(curves);
  ASSERT_TRUE(WaitFor([&] { return curves->BtnStart->isEnabled(); })) << "no output takes a curve";
  EXPECT_EQ(curves->GPB->maximum(), 2);
  Click(curves->BtnStart);
  const auto lines = [&] {
    QStringList texts;
    for (int i = 0; i < curves->LB->count(); ++i) texts << curves->LB->item(i)->text();
    return texts;
  };
  ASSERT_TRUE(WaitFor([&] { return curves->BtnStart->isEnabled() && curves->LB->count() == 3; }, kLongRun))
      << lines().join('|').toStdString();
  const QStringList shown = lines();
  for (int output = 0; output < 2; ++output)
    EXPECT_TRUE(shown[output].startsWith(QStringLiteral("Übertragung an.....: STM00.DIM.02.0%1-").arg(output)) &&
                shown[output].endsWith(QStringLiteral(" erfolgreich beendet.")))
        << shown[output].toStdString();
  EXPECT_EQ(shown[2], QStringLiteral("Übertragung mit 0 Fehlern beendet!"));
  EXPECT_TRUE(sim.BusModule(0, "A2").ends_with("curves 0,1 releases -")) << sim.BusModule(0, "A2");

  SideBarClick("FrJRMPrio");
  auto* priorities = ShownPage<TFrJRMPrio>("FrJRMPrio");
  ASSERT_TRUE(priorities);
  ASSERT_TRUE(WaitFor([&] { return priorities->MB->count() == 1 && priorities->TB->isEnabled(); }));
  EXPECT_EQ(priorities->MB->item(0)->text(), QStringLiteral("STM.00.JRM.04-JRM4"));
  Answer(QStringLiteral("Die Prioritäten werden aufgehoben"), QStringLiteral("Ja"));
  Click(priorities->TB);
  ASSERT_TRUE(WaitForDialogsHandled());
  EXPECT_TRUE(WaitFor([&] {
    return priorities->Result->text() == QStringLiteral("Die Prioritäten von 2 Ausgangspaaren wurden aufgehoben.");
  }, kLongRun)) << priorities->Result->text().toStdString();
  EXPECT_TRUE(sim.BusModule(0, "44").ends_with("releases 0,1")) << sim.BusModule(0, "44");

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// "Uhren im STM ändern" reads the module's timers, shows a timer's switching times as the module
// holds them and writes a time typed on the page back; "STM- Merker bearbeiten" shows the flags as
// the module holds them and follows a change.
TEST_F(Bus, TheTimerAndFlagViewersShowAndWriteWhatTheModuleHolds) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  sim.Send("timer 0 2 02 00 60 09 0F 60 12 2D 00");  // on Sa, Su at 09:15, off at 18:45
  sim.Send("flag 0 9 1");
  ASSERT_FALSE(StartWithTheDevice(sim, OpenFixture("Servicehaus.zpf")).empty());

  MenuCommand({"Steuermodul1", "BtnEditSTMUhren"});
  auto* timers = ShownPage<TFrEditSTMUhren>("FrEditSTMUhren");
  ASSERT_TRUE(timers);
  ASSERT_TRUE(WaitFor([&] { return timers->BtnOK->isEnabled(); }));
  Click(timers->BtnOK);  // "Uhren auslesen"
  ASSERT_TRUE(WaitFor([&] { return timers->LBTimer->count() == 16 && timers->ToolButton2->isEnabled(); }, kLongRun))
      << timers->Memo1->toPlainText().toStdString();
  QListWidgetItem* third = timers->LBTimer->item(2);
  ASSERT_EQ(third->text(), QStringLiteral("Timer 002"));
  Click(timers->LBTimer->viewport(), timers->LBTimer->visualItemRect(third).center());
  ASSERT_TRUE(WaitFor([&] { return timers->EDTimer->text() == QStringLiteral("Timer 002"); }));
  EXPECT_EQ(timers->EinMaske->Time(), QStringLiteral("09:15"));
  EXPECT_EQ(timers->AusMaske->Time(), QStringLiteral("18:45"));
  EXPECT_EQ(timers->EinMaske->DayMask(), 0x60);
  QLineEdit* on = timers->EinMaske->Edit();
  Click(on);
  ASSERT_TRUE(WaitFor([&] { return on->hasFocus(); }));
  Keys({QStringLiteral("ctrl+a")});
  Type(QStringLiteral("07:05"));
  Key(QStringLiteral("Tab"));
  ASSERT_TRUE(WaitFor([&] { return timers->EinMaske->Time() == QStringLiteral("07:05") && !on->hasFocus(); }))
      << timers->EinMaske->Time().toStdString();
  Click(timers->ToolButton2);  // "Alle Uhren aktualisieren"
  EXPECT_TRUE(WaitFor([&] { return timers->Memo1->toPlainText().contains(QStringLiteral("Timer 015 erforlgreich geändert")); },
                      kLongRun))
      << timers->Memo1->toPlainText().toStdString();
  EXPECT_EQ(sim.Timer(0, 2), "02 00 60 07 05 60 12 2D 00");
  EXPECT_EQ(sim.Timer(0, 3), "03 00 00 00 00 00 00 00 00") << "another timer changed";

  MenuCommand({"Steuermodul1", "mnuEditSTMMerker"});
  auto* flags = ShownPage<TFrmEditSTMMerker>("FrmEditSTMMerker");
  ASSERT_TRUE(flags);
  const auto cell = [&](int row, int column) {
    QTableWidgetItem* item = flags->MG->item(row, column);
    return item ? item->text() : QString();
  };
  Click(flags->BtnRefresh);
  ASSERT_TRUE(WaitFor([&] { return cell(1, 1) == QStringLiteral("AUS"); })) << cell(1, 1).toStdString();
  EXPECT_EQ(cell(1, 0), QStringLiteral("EIN"));
  EXPECT_EQ(flags->MG->verticalHeaderItem(1)->text(), QStringLiteral("$01"));
  sim.Send("flag 0 9 0");
  sim.Send("flag 0 8 1");
  Click(flags->BtnRefresh);
  EXPECT_TRUE(WaitFor([&] { return cell(1, 1) == QStringLiteral("EIN") && cell(1, 0) == QStringLiteral("AUS"); }))
      << cell(1, 0).toStdString() << " " << cell(1, 1).toStdString();

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

// "Alles übertragen" of "Servicehaus": both control modules and the display panel are programmed
// in one run. The simulator's memory of each control module holds its compiled image, the
// display panel's memory the compiled display with the greeting of its start screen, and the
// panel was told the transfer is finished.
TEST_F(Bus, TransferOfTwoControlModulesAndADisplayTogether) {
  TSimulatorProcess sim({"--modules", "01", "--baud", "115200"});
  const std::string project = OpenFixture("Servicehaus.zpf");
  TFrTransfer* transfer = StartAtTheTransferPage(sim, project);
  ASSERT_TRUE(transfer);
  bool finished = true;
  const std::vector<uint8_t> blank = sim.DisplayMemory(0, finished);
  ASSERT_EQ(blank.size(), 0x10000u);
  ASSERT_FALSE(finished);

  TransferEverything(*transfer);
  const QString log = Log(*transfer);
  EXPECT_EQ(transfer->LERR->text(), QStringLiteral("Übertragung erfolgreich beendet!")) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Übertragung an Display 0 gestartet"))) << log.toStdString();
  ASSERT_FALSE(ExpectTheProgramInBothModules(sim, project, "Servicehaus").empty());
  const std::vector<uint8_t> panel = sim.DisplayMemory(0, finished);
  ASSERT_EQ(panel.size(), 0x10000u);
  EXPECT_TRUE(finished) << "the panel was not told the end of the transfer";
  const std::string greeting = "Willkommen";
  EXPECT_NE(std::search(panel.begin(), panel.end(), greeting.begin(), greeting.end()), panel.end())
      << "the panel's memory lacks the start screen's text";
  EXPECT_NE(panel, blank) << "nothing was written to the panel";

  EndProgram();
  EXPECT_TRUE(Unexpected().empty());
}

}  // namespace
}  // namespace zyn::test
