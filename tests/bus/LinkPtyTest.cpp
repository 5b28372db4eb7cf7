// The serial port and the link over a real pseudo-terminal against the simulator: opening,
// closing, exclusivity, time-outs and repetitions, and every injected fault.

#include "PtyMaster.h"
#include "SimFixture.h"
#include "bus/BusWait.h"
#include "bus/VaComm.h"
#include "tests/support/Files.h"
#include "tools/zynsim/core/SimFrameCodec.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <mutex>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zyn {
namespace {

using Bytes = std::vector<uint8_t>;

using test::OpenPtyMaster;

TEST(VaComm, ComPortNumbersMapToLinuxDevices) {
  EXPECT_EQ(TVaComm::DevicePath("COM1"), "/dev/ttyS0");
  EXPECT_EQ(TVaComm::DevicePath("COM2"), "/dev/ttyS1");
  EXPECT_EQ(TVaComm::DevicePath("/dev/ttyUSB0"), "/dev/ttyUSB0");
  EXPECT_EQ(TVaComm::DevicePath("COMX"), "COMX");
}

TEST(VaComm, OpeningAMissingDeviceNamesIt) {
  TVaComm port;
  port.SetDeviceName("/dev/zyn-no-such-port");
  try {
    port.Open();
    FAIL() << "opened";
  } catch (const EVaCommError& e) {
    EXPECT_STREQ(e.what(), "Specified device not found (/dev/zyn-no-such-port).");
  }
  EXPECT_FALSE(port.IsOpen());
}

TEST(VaComm, OpeningSomethingThatIsNoTerminalFails) {
  TVaComm port;
  port.SetDeviceName("/dev/null");
  EXPECT_THROW(port.Open(), EVaCommError);
  EXPECT_FALSE(port.IsOpen());
}

// A device that is a file or a folder is named for what it is, and the requests that follow end
// at once with errNoPort: no answer is waited for on a port that never opened.
TEST(ZYNComm, ADeviceThatIsNoSerialPortIsNamedAndItsRequestsEndAtOnce) {
  const test::TempFolder folder("no_serial_port");
  ASSERT_TRUE(test::WriteWholeFile(folder.File("datei"), "kein Port"));
  const struct {
    std::string device;
    const char* text;
  } cases[] = {
      {folder.File("datei"), " ist keine serielle Schnittstelle."},
      {folder.Path(), " ist ein Ordner und keine serielle Schnittstelle."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    TZYNComm comm;
    comm.SetP_DevicePath(c.device);
    comm.SetP_RecTimeout(60000);  // a wait for an answer would outlast the test
    comm.SetP_SendRepeat(5);
    std::vector<TZYNCommError> errors;
    comm.OnError = [&](TZYNCommError e, int) { errors.push_back(e); };
    comm.OpenLink();
    ASSERT_FALSE(comm.Active());
    EXPECT_EQ(comm.OpenErrorText().rfind(c.device + c.text, 0), 0u) << comm.OpenErrorText();
    EXPECT_EQ(comm.OpenErrorText().find("Systemfehler"), std::string::npos);
    EXPECT_FALSE(comm.GetModuleStatus());
    EXPECT_EQ(comm.E_TransError(), errNoPort);
    EXPECT_TRUE(errors.empty());  // no time-out passed
    EXPECT_EQ(comm.NoAnswerText(0), comm.OpenErrorText());
  }
}

// The system calls of the given kinds ("trace=ioctl") that this process's main thread makes, as
// strace sees them: strace is attached from construction to Stop(), which gives its lines.
class TSyscallTrace {
 public:
  explicit TSyscallTrace(const std::string& calls) {
    const std::string pid = std::to_string(::getpid());
    // The tracer also sees ioctl, for the mark below.
    const std::string traced = calls.find("ioctl") == std::string::npos ? calls + ",ioctl" : calls;
    std::vector<std::string> args = {"strace", "-q", "-e", traced, "-o", fLog.File("trace.log"), "-p", pid};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    fStarted = ::posix_spawnp(&fTracer, "strace", nullptr, nullptr, argv.data(), environ) == 0;
    // Attached once the kernel names a tracer of this process.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (fStarted && !Traced() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    // The kernel names the tracer as soon as strace seizes the process, but calls made before
    // strace has set up its tracing pass unseen (a busy machine showed it): a mark, a request on
    // no file, is made until strace has written it down.
    while (fStarted && Traced() && !MarkSeen() && std::chrono::steady_clock::now() < deadline) {
      ::ioctl(-1, FIONREAD, nullptr);
      std::this_thread::yield();
    }
    fAttached = fStarted && MarkSeen();
  }
  ~TSyscallTrace() { Stop(); }
  bool Attached() const { return fAttached && Traced(); }
  // Detaches strace; the calls it saw, one a line.
  std::vector<std::string> Stop() {
    if (fStarted) {
      ::kill(fTracer, SIGINT);
      int status = 0;
      ::waitpid(fTracer, &status, 0);
      fStarted = false;
    }
    // What came after the last mark.
    std::vector<std::string> lines;
    for (const std::string& line : LogLines()) {
      if (IsMark(line))
        lines.clear();
      else
        lines.push_back(line);
    }
    return lines;
  }

 private:
  static bool IsMark(const std::string& line) { return line.find("ioctl(-1, FIONREAD") != std::string::npos; }
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::ifstream log(fLog.File("trace.log"));
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  }
  bool MarkSeen() const {
    for (const std::string& line : LogLines())
      if (IsMark(line)) return true;
    return false;
  }
  static bool Traced() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("TracerPid:", 0) == 0) return std::stoi(line.substr(10)) != 0;
    return false;
  }
  test::TempFolder fLog{"syscalltrace"};
  pid_t fTracer = -1;
  bool fStarted = false;
  bool fAttached = false;
};

// The RTS requests among traced ioctls, in order: "on" (TIOCMBIS) or "off" (TIOCMBIC). A
// pseudo-terminal has no modem lines and refuses them, but the request itself is what the port
// does to the line.
std::vector<std::string> RtsRequests(const std::vector<std::string>& ioctls) {
  std::vector<std::string> rts;
  for (const std::string& line : ioctls) {
    if (line.find("TIOCM_RTS") == std::string::npos) continue;
    if (line.find("TIOCMBIS") != std::string::npos) rts.push_back("on");
    if (line.find("TIOCMBIC") != std::string::npos) rts.push_back("off");
  }
  return rts;
}

// ControlRts sets the RTS line as ControlDtr sets DTR: low when disabled, high when enabled, when
// the port opens and whenever the setting changes on the open port; in handshake the terminal's
// hardware flow has the line, and the port leaves it alone.
TEST(VaComm, ControlRtsSetsTheRtsLine) {
  const int master = OpenPtyMaster();
  ASSERT_GE(master, 0);
  TVaComm port;
  port.SetDeviceName(ptsname(master));
  port.SetCloseDelay(0);
  TSyscallTrace trace("trace=ioctl");
  ASSERT_TRUE(trace.Attached()) << "strace could not be attached to the test";
  port.FlowControl().SetControlRts(TVaControlRts::rtsEnabled);
  port.Open();
  port.FlowControl().SetControlRts(TVaControlRts::rtsDisabled);
  port.FlowControl().SetControlRts(TVaControlRts::rtsHandshake);
  port.Close();
  port.FlowControl().SetControlRts(TVaControlRts::rtsDisabled);
  port.Open();
  port.Close();
  EXPECT_EQ(RtsRequests(trace.Stop()), (std::vector<std::string>{"on", "off", "off"}));
  close(master);
}

// A direct write (the link's) waits for room on the line up to the read time limit, not the write
// time limit: with the two set apart, each wait of the write for room (a poll for POLLOUT, as
// strace sees it) is within the read time limit, and the write then gives up.
TEST(VaComm, ADirectWriteGivesUpAfterTheReadTimeLimitWhenNobodyReads) {
  // A pseudo-terminal whose other side never reads: its buffer fills up.
  const int master = OpenPtyMaster();
  ASSERT_GE(master, 0);
  TVaComm port;
  port.SetDeviceName(ptsname(master));
  port.SetBaudrate(19200);
  constexpr int kReadLimit = 40;
  port.Buffers().SetReadTimeout(kReadLimit);
  port.Buffers().SetWriteTimeout(3000);
  port.SetCloseDelay(0);
  port.SetDirectWrite(true);  // on the caller's thread, as the link writes
  port.Open();
  EXPECT_FALSE(port.SetRtsLine(true));  // no modem lines, no exception
  const std::vector<uint8_t> big(1 << 20, 0x55);
  TSyscallTrace trace("trace=poll");
  ASSERT_TRUE(trace.Attached()) << "strace could not be attached to the test";
  EXPECT_EQ(port.WriteBuf(big.data(), big.size()), 0u);
  std::vector<int> waits;  // the time limit of each poll for room, in ms
  for (const std::string& line : trace.Stop()) {
    if (line.find("POLLOUT") == std::string::npos) continue;
    const size_t at = line.find("], 1, ");
    ASSERT_NE(at, std::string::npos) << line;
    waits.push_back(std::stoi(line.substr(at + 6)));
  }
  ASSERT_FALSE(waits.empty()) << "the write never waited for room";
  for (const int wait : waits) EXPECT_LE(wait, kReadLimit) << "a wait beyond the read time limit";
  port.Close();
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.WriteBuf(big.data(), 10), 0u);  // closed
  close(master);
}

TEST(VaComm, LineThatGoesAwayIsReportedAndTheProgrammeGoesOn) {
  const int master = OpenPtyMaster();
  ASSERT_GE(master, 0);
  TVaComm port;
  port.SetDeviceName(ptsname(master));
  port.SetCloseDelay(0);
  std::promise<std::string> reported;
  std::atomic<bool> once{false};
  std::atomic<int> calls{0};
  port.OnLineLost = [&](const std::string& message) {
    ++calls;
    if (!once.exchange(true)) reported.set_value(message);
  };
  port.Open();
  close(master);  // hangs up the terminal as a pulled-out adapter does
  std::future<std::string> error = reported.get_future();
  // Reported within a second, once.
  ASSERT_EQ(error.wait_for(std::chrono::seconds(1)), std::future_status::ready);
  EXPECT_FALSE(error.get().empty());
  EXPECT_EQ(calls, 1);
  port.Close();
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(SimFixture, ReceiveEventsRunOnThePortThread) {
  std::atomic<bool> otherThread{false};
  std::atomic<int> starts{0}, ends{0};
  const auto caller = std::this_thread::get_id();
  comm.OnTeleStart = [&] {
    ++starts;
    otherThread = std::this_thread::get_id() != caller;
  };
  comm.OnTeleEnd = [&] { ++ends; };
  EXPECT_TRUE(comm.GetModuleStatus());
  EXPECT_TRUE(comm.GetModuleStatus());
  comm.CloseLink();
  EXPECT_GE(starts, 2);  // a slow machine may cause a repetition and a second answer
  EXPECT_EQ(ends.load(), starts.load());
  EXPECT_TRUE(otherThread);
}

TEST_F(SimFixture, PortIsExclusiveAndRefusesANewNameWhileOpen) {
  TVaComm second;
  second.SetDeviceName(path);
  EXPECT_THROW(second.Open(), EVaCommError);
  EXPECT_THROW(comm.SetP_DevicePath("/dev/ttyS0"), EVaCommError);
  EXPECT_TRUE(comm.Active());
  EXPECT_EQ(comm.P_DevicePath(), path);
}

TEST_F(SimFixture, ReadWithNothingReceivedReturnsAtOnce) {
  uint8_t buffer[16];
  EXPECT_EQ(comm.Port()->ReadBuf(buffer, sizeof buffer), 0u);
}

TEST_F(SimFixture, CloseLinkClosesThePortAndItCanBeOpenedAgain) {
  int opens = 0, closes = 0;
  comm.OnOpen = [&] { ++opens; };
  comm.OnClose = [&] { ++closes; };
  EXPECT_FALSE(comm.I_Kontrolle);
  comm.I_Kontrolle = true;
  comm.CloseLink();
  EXPECT_FALSE(comm.Active());
  EXPECT_EQ(closes, 1);
  // Another process or component may take the port now.
  {
    TVaComm other;
    other.SetDeviceName(path);
    EXPECT_NO_THROW(other.Open());
    other.SetCloseDelay(0);
    other.Close();
  }
  comm.OpenLink();
  EXPECT_TRUE(comm.Active());
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(comm.ConverterKind(), 1);
  EXPECT_TRUE(comm.GetModuleStatus());
  // Closing an already closed link still reports the close.
  comm.CloseLink();
  comm.CloseLink();
  EXPECT_EQ(closes, 3);
  EXPECT_TRUE(comm.I_Kontrolle) << "the stored flag outlasts closing and opening";
}

TEST_F(SimFixture, TheTrafficDisplayCountsWhatGoesOverTheLineAndTheLineGoingAway) {
  auto traffic = std::make_shared<TVaTraffic>();
  comm.SetDisplay(traffic);
  EXPECT_EQ(comm.Port()->Display(), traffic);
  comm.SetA_Steuermodul(3);
  ASSERT_TRUE(comm.GetModuleStatus());
  if (RawSends() == 1) {
    EXPECT_EQ(traffic->SentBytes(), sim::EncodeFrame({0xFE, 0x03, 0x05, 0x00}).size());
  }
  EXPECT_GE(traffic->ReceivedBytes(), 16u);  // the 14 bytes of the answer between its flags
  EXPECT_EQ(traffic->Errors(), 0u);          // a pseudo-terminal counts no line errors
  EXPECT_FALSE(traffic->Lost());
  port.Hangup();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!traffic->Lost() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_TRUE(traffic->Lost());
  comm.SetDisplay(nullptr);
  EXPECT_EQ(comm.Display(), nullptr);
}

// A command at a chosen frame runs on the line's thread once that frame is handled and before
// its answer goes out: the next telegram already meets it, and a hang-up keeps the answer off the
// line, however late anybody else is scheduled.
TEST_F(SimFixture, AFrameCommandRunsAtItsFrameBeforeTheAnswerGoesOut) {
  std::mutex mutex;
  std::vector<std::string> ran;
  port.OnCommand = [&](const std::string& command) {
    if (command == "absent 1") {
      auto lock = sim.Lock();
      sim.ControlModule(1).Present = false;
    }
    std::lock_guard lock(mutex);
    ran.push_back(command);
  };
  const Bytes toModule2 = sim::EncodeFrame({0xFE, 0x02, 0x05, 0x00});
  {
    auto lock = sim.Lock();
    sim.AddFrameCommand({false, Bytes{0xC0, 0x01, 0xFE, 0x05}, 1, "absent 1"});
    sim.AddFrameCommand({true, Bytes(toModule2.begin(), toModule2.begin() + 4), 1, "hangup"});
  }
  comm.SetA_Steuermodul(1);
  EXPECT_TRUE(comm.GetModuleStatus()) << "the answer was made before its command ran";
  comm.SetP_RecTimeout(kShortTimeout);
  comm.SetP_SendRepeat(0);
  EXPECT_FALSE(comm.GetModuleStatus()) << "the next telegram did not meet the command";
  // Module 2's request is the hang-up's frame: handled by the module, never answered.
  comm.SetA_Steuermodul(2);
  EXPECT_FALSE(comm.GetModuleStatus());
  ASSERT_EQ(RawSendsOnceThere(3), 3u);
  EXPECT_EQ(RawReceived().back(), (Bytes{0xFE, 0x02, 0x05, 0x00}));
  std::lock_guard lock(mutex);
  EXPECT_EQ(ran, std::vector<std::string>{"absent 1"}) << "\"hangup\" is the line's own";
}

TEST_F(SimFixture, StatusTelegramGoesOutExactlyAndIsAnswered) {
  comm.SetA_Steuermodul(3);
  EXPECT_TRUE(comm.GetModuleStatus());
  ASSERT_EQ(Sends(), 1u);
  EXPECT_EQ(Received()[0], (Bytes{0xFE, 0x03, 0x05, 0x00}));
  EXPECT_EQ(comm.RecCount(), 14);
  EXPECT_EQ(comm.Rec(0), 0x03);
  EXPECT_EQ(comm.Rec(1), 0xFE);
}

TEST_F(SimFixture, SilentStationGetsTheTelegramOncePlusRepetitions) {
  SetFault([](sim::TSimFaults& f) { f.Silent = -1; });
  comm.SetP_RecTimeout(kShortTimeout);
  std::vector<TZYNCommError> errors;
  const auto caller = std::this_thread::get_id();
  std::thread::id errorThread;
  comm.OnError = [&](TZYNCommError e, int) {
    errors.push_back(e);
    errorThread = std::this_thread::get_id();
  };
  const auto started = std::chrono::steady_clock::now();
  const auto before = comm.Exchange().Waited();
  EXPECT_FALSE(comm.GetModuleStatus());
  // One time-out per send, and no other wait.
  EXPECT_EQ(comm.Exchange().Waited().Timeouts, before.Timeouts + 1 + kRepeats);
  EXPECT_EQ(comm.Exchange().Waited().Settles, before.Settles);
  // A lower bound only (a time-out waits at least its setting): no send gave up early.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds((1 + kRepeats) * kShortTimeout));
  EXPECT_EQ(RawSendsOnceThere(1u + kRepeats), 1u + kRepeats);
  EXPECT_EQ(comm.RecCount(), 0);
  EXPECT_EQ(errors, std::vector<TZYNCommError>{errTimeout});
  EXPECT_EQ(errorThread, caller);
  EXPECT_EQ(comm.E_TransError(), errTimeout);
  EXPECT_EQ(comm.E_TransError(), errNone);
}

TEST_F(SimFixture, ModuleThatIsAbsentDoesNotAnswer) {
  {
    auto lock = sim.Lock();
    sim.ControlModule(2).Present = false;
  }
  comm.SetP_RecTimeout(kShortTimeout);
  std::vector<int> searched;
  comm.OnSTMSearch = [&](int a) { searched.push_back(a); };
  EXPECT_FALSE(comm.ProbeModule(2));
  EXPECT_TRUE(comm.ProbeModule(1));
  EXPECT_EQ(searched, (std::vector<int>{2, 1}));
  EXPECT_EQ(comm.A_Steuermodul(), 0);  // restored
  EXPECT_EQ(comm.ReadModuleFirmwareVersion(2), "uuups...");
  EXPECT_EQ(comm.ReadModuleFirmwareVersion(1), "V1.78");
}

TEST_F(SimFixture, OneLostAnswerIsRecoveredByTheRepetition) {
  SetFault([](sim::TSimFaults& f) { f.Silent = 1; });
  EXPECT_TRUE(comm.GetModuleStatus());
  const auto sent = RawReceived();
  ASSERT_GE(sent.size(), 2u);
  // The repetition is the same telegram.
  EXPECT_EQ(sent[0], sent[1]);
}

// A spoilt answer (damaged FCS, another sender, cut off) is dropped and costs at most one
// time-out: the next request does not wait for an answer the spoilt one already was. A damaged
// answer of the addressed station is its one answer, so the repetition goes out at once.
TEST_F(SimFixture, SpoiltAnswerCostsAtMostOneTimeOut) {
  struct Case {
    const char* name;
    void (*apply)(sim::TSimFaults&);
    int timeouts;  // time-outs it may cost
  };
  const Case cases[] = {
      {"bad FCS", [](sim::TSimFaults& f) { f.BadFcs = 1; }, 0},
      {"wrong sender", [](sim::TSimFaults& f) { f.WrongStation = 1; }, 1},
      {"cut frame", [](sim::TSimFaults& f) { f.Truncate = 1; }, 1},
  };
  for (const Case& c : cases) {
    comm.CloseLink();
    comm.OpenLink();
    SetFault([&](sim::TSimFaults& f) {
      f = {};
      c.apply(f);
    });
    const auto before = comm.Exchange().Waited();
    EXPECT_TRUE(comm.GetModuleStatus()) << c.name;
    EXPECT_EQ(comm.Rec(2), 0x05) << c.name;
    EXPECT_TRUE(comm.GetModuleStatus()) << c.name;
    EXPECT_EQ(comm.Rec(2), 0x05) << c.name;
    // No second time-out, and the next request does not wait out the late window of the spoilt send.
    EXPECT_LE(comm.Exchange().Waited().Timeouts - before.Timeouts, c.timeouts) << c.name;
    EXPECT_EQ(comm.Exchange().Waited().Settles, before.Settles) << c.name;
    EXPECT_EQ(comm.Exchange().Outstanding(), 0) << c.name;
  }
}

// Every fault that lasts ends in a failure with the expected error, never in success. Each case
// starts on a freshly opened link, so that the answers one case never received do not cost the
// next one its repetitions.
TEST_F(SimFixture, LastingFaultsEndInFailure) {
  constexpr uint16_t kShort = 100;
  struct Case {
    const char* name;
    void (*apply)(sim::TSimFaults&);
    TZYNCommError error;
    int timeouts;  // the time-outs it waits out: one per send, none where an answer ends each wait
  };
  constexpr int kAll = 1 + kRepeats;
  const Case cases[] = {
      {"silence", [](sim::TSimFaults& f) { f.Silent = -1; }, errTimeout, kAll},
      {"lost telegram", [](sim::TSimFaults& f) { f.Deaf = -1; }, errTimeout, kAll},
      // The station's answer with a damaged FCS is its only answer: the repetition goes at once.
      {"bad FCS", [](sim::TSimFaults& f) { f.BadFcs = -1; }, errTimeout, 0},
      // An answer with another sender is no answer either: the repetition goes at once too.
      {"wrong station", [](sim::TSimFaults& f) { f.WrongStation = -1; }, errTimeout, 0},
      {"truncated frame", [](sim::TSimFaults& f) { f.Truncate = -1; }, errTimeout, kAll},
      {"refusing status", [](sim::TSimFaults& f) { f.Status = -1, f.StatusByte = 0xFF; }, errNone, 0},
      // Last: its late answers arrive after the case (the simulator answers one by one).
      // The first answer comes five times the sends' waits late, so that a busy machine that
      // stretches the waits does not bring it inside the last one.
      {"delay beyond the time-out", [](sim::TSimFaults& f) { f.DelayMs = 15 * kShort; }, errTimeout, kAll},
  };
  // Handlers are set while the link is idle: the event thread calls them.
  std::atomic<int> crcErrors{0};
  comm.OnError = [&](TZYNCommError e, int) { crcErrors += e == errCRC; };
  for (const Case& c : cases) {
    comm.CloseLink();
    comm.OpenLink();
    // Where an answer ends each wait, the fixture's generous time-out: a busy machine does not
    // make the answer late, and a wait run out would show in the count.
    comm.SetP_RecTimeout(c.timeouts == 0 ? kTimeout : kShort);
    {
      auto lock = sim.Lock();
      sim.Faults() = {};
      c.apply(sim.Faults());
      sim.ClearReceived();
    }
    crcErrors = 0;
    const auto before = comm.Exchange().Waited();
    EXPECT_FALSE(comm.GetModuleStatus()) << c.name;
    // Never more than the waits of its sends: no pause before it on a fresh link.
    EXPECT_EQ(comm.Exchange().Waited().Timeouts - before.Timeouts, c.timeouts) << c.name;
    EXPECT_EQ(comm.Exchange().Waited().Settles, before.Settles) << c.name;
    EXPECT_EQ(comm.E_TransError(), c.error) << c.name;
    const std::string name = c.name;
    if (c.error == errTimeout && name != "delay beyond the time-out" && name != "lost telegram") {
      EXPECT_EQ(RawSendsOnceThere(1u + kRepeats), 1u + kRepeats) << c.name;
    }
    if (name == "bad FCS") {
      // Each damaged answer is told; the last one may come in after the link gave up on it.
      const auto told = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (crcErrors < 1 + kRepeats && std::chrono::steady_clock::now() < told)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      EXPECT_EQ(crcErrors, 1 + kRepeats);
    }
    auto lock = sim.Lock();
    sim.Faults() = {};
  }
  // The late answers are recognised as such when they come; then the module is heard again, with
  // a wait that outlasts the late answers still on their way.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (comm.Exchange().Outstanding() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  comm.SetP_RecTimeout(5000);
  EXPECT_TRUE(comm.GetModuleStatus());
  EXPECT_EQ(comm.Rec(2), 0x05);
  comm.CloseLink();  // no handler call after this test's locals are gone
}

TEST_F(SimFixture, EchoOfTheOwnTelegramIsNoAnswer) {
  SetFault([](sim::TSimFaults& f) { f.Echo = true; });
  SetFault([](sim::TSimFaults& f) { f.Silent = -1; });
  comm.SetP_RecTimeout(kShortTimeout);
  EXPECT_FALSE(comm.GetModuleStatus());
  EXPECT_EQ(RawSendsOnceThere(1u + kRepeats), 1u + kRepeats);
  {
    auto lock = sim.Lock();
    sim.Faults().Silent = 0;
  }
  EXPECT_TRUE(comm.GetModuleStatus());
  EXPECT_EQ(comm.Rec(0), 0x00);
}

TEST_F(SimFixture, SpontaneousFrameDuringAWaitIsNotTakenForTheAnswer) {
  SetFault([](sim::TSimFaults& f) { f.Unsolicited = -1; });
  EXPECT_TRUE(comm.GetModuleStatus());
  EXPECT_EQ(comm.Rec(2), 0x05);
  EXPECT_EQ(Sends(), 1u);
}

TEST_F(SimFixture, SpontaneousFrameIsAcknowledgedWhenAsked) {
  comm.SetA_SendQuittung(true);
  comm.SetA_Steuermodul(2);
  std::vector<Bytes> blocks;
  std::mutex m;
  comm.OnBlock = [&](const uint8_t* b, int n) {
    std::lock_guard<std::mutex> g(m);
    blocks.emplace_back(b, b + n);
  };
  SetFault([](sim::TSimFaults& f) { f.Unsolicited = 1; });
  EXPECT_TRUE(comm.GetModuleStatus());
  // The acknowledgement 00 0A goes to module 2 while the request waits for its own answer.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (Sends() < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto received = Received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0], (Bytes{0xFE, 0x02, 0x05, 0x00}));
  EXPECT_EQ(received[1], (Bytes{0xFE, 0x02, 0x00, 0x0A}));
  comm.CloseLink();
  std::lock_guard<std::mutex> g(m);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(Bytes(blocks[0].begin(), blocks[0].begin() + 4), (Bytes{0x02, 0xFE, 0x12, 0x09}));
}

TEST_F(SimFixture, SpontaneousFrameFromAStationAbove3IsPassedOnButNotAcknowledged) {
  comm.SetA_SendQuittung(true);
  std::atomic<int> blocks{0};
  comm.OnBlock = [&](const uint8_t*, int) { ++blocks; };
  EXPECT_TRUE(comm.GetModuleStatus());  // an exchange before, so that the link is settled
  port.WriteRaw(sim::EncodeFrame({0x05, 0xFE, 0x12, 0x09}));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (blocks == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(blocks, 1);
  EXPECT_TRUE(comm.GetModuleStatus());
  comm.CloseLink();
  for (const auto& t : Received()) EXPECT_NE(t[2], 0x00) << "acknowledged";
}

// While a cancel is set no telegram leaves the PC, an acknowledgement neither: the spontaneous
// frame is passed on unanswered, and an acknowledgement sent by hand is not written.
TEST_F(SimFixture, NoAcknowledgementLeavesWhileACancelIsSet) {
  comm.SetA_SendQuittung(true);
  std::mutex m;
  std::condition_variable passedOn;
  int blocks = 0;
  comm.OnBlock = [&](const uint8_t*, int) {
    {
      std::lock_guard<std::mutex> g(m);
      ++blocks;
    }
    passedOn.notify_all();
  };
  EXPECT_TRUE(comm.GetModuleStatus());  // an exchange before, so that the link is settled
  comm.SetCancel(true);
  port.WriteRaw(sim::EncodeFrame({0x02, 0xFE, 0x12, 0x09}));
  {
    std::unique_lock<std::mutex> lock(m);
    EXPECT_TRUE(passedOn.wait_for(lock, std::chrono::seconds(2), [&] { return blocks > 0; }));
    EXPECT_EQ(blocks, 1);
  }
  comm.BeginTelegram();
  comm.AddTelegramByte(0x00);
  comm.AddTelegramByte(0x0A);
  EXPECT_EQ(comm.SendTelegram(true), 0);
  comm.SetCancel(false);
  // The module sees the next request after anything sent before it.
  EXPECT_TRUE(comm.GetModuleStatus());
  comm.CloseLink();
  for (const auto& t : Received()) EXPECT_NE(t[2], 0x00) << "acknowledged";
}

// A block handler that fails costs none of the events after it: its exception goes to the
// application's exception handler, and the next frame is still passed on.
TEST_F(SimFixture, AFailingBlockHandlerIsReportedAndTheNextBlockStillComes) {
  std::mutex m;
  std::vector<std::string> handled;
  const TVaCustomComm::TExceptionHandler previous = TVaCustomComm::SetExceptionHandler([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      std::lock_guard<std::mutex> g(m);
      handled.push_back(x.what());
    }
  });
  comm.SetA_SendQuittung(true);
  std::atomic<int> blocks{0};
  comm.OnBlock = [&](const uint8_t*, int) {
    if (blocks++ == 0) throw std::runtime_error("Anzeige fehlgeschlagen");
  };
  EXPECT_TRUE(comm.GetModuleStatus());  // an exchange before, so that the link is settled
  Bytes frames = sim::EncodeFrame({0x05, 0xFE, 0x12, 0x09});
  const Bytes second = sim::EncodeFrame({0x06, 0xFE, 0x12, 0x09});
  frames.insert(frames.end(), second.begin(), second.end());
  port.WriteRaw(frames);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (blocks < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  comm.CloseLink();
  comm.OnBlock = nullptr;
  TVaCustomComm::SetExceptionHandler(previous);
  EXPECT_EQ(blocks, 2);
  std::lock_guard<std::mutex> g(m);
  EXPECT_EQ(handled, std::vector<std::string>{"Anzeige fehlgeschlagen"});
}

TEST_F(SimFixture, StaleInputIsDiscardedBeforeANewRequest) {
  // An answer that was on the line before the request (00, as the stop's answer would be) never
  // confirms it.
  std::atomic<int> discarded{0};
  comm.OnDebug = [&](const std::string&) { ++discarded; };
  SetFault([](sim::TSimFaults& f) { f.Silent = -1; });
  comm.SetP_RecTimeout(kShortTimeout);
  port.WriteRaw(sim::EncodeFrame({0x00, 0xFE, 0x00, 0x00}));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (discarded == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(comm.EnterServiceMode());
  EXPECT_EQ(comm.E_TransError(), errTimeout);
  comm.CloseLink();
}

// A pause hands the window its events once per slice of the pause, not at each millisecond.
TEST(BusWaitTest, APausePassesTheHookAtMostOncePerSlice) {
  const int slices = 5;
  int calls = 0;
  TBusWait::SetProcessEventsHook([&] { ++calls; });
  TBusWait::Delay(static_cast<int>(slices * TBusWait::HookSlice.count()));
  TBusWait::SetProcessEventsHook(nullptr);
  EXPECT_GE(calls, 1);
  EXPECT_LE(calls, slices) << "the hook ran " << calls << " times in a pause of " << slices << " slices";
}

TEST_F(SimFixture, WaitProcessesEventsThroughTheHook) {
  std::atomic<int> calls{0};
  TBusWait::SetProcessEventsHook([&] { ++calls; });
  SetFault([](sim::TSimFaults& f) { f.DelayMs = 30; });
  const bool ok = comm.GetModuleStatus();
  TBusWait::SetProcessEventsHook(nullptr);
  EXPECT_TRUE(ok);
  EXPECT_GT(calls, 0);
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// A send marked as in progress (Sending) is unmarked at its repetition, while the repetition's
// wait goes on, and at the time-out before its error is reported, not only once the wait is over.
TEST_F(SimFixture, SendingIsClearedAtEachRepetitionAndAtTheTimeOut) {
  // Two sends unanswered, the third answered: the hook looks during the waits.
  SetFault([](sim::TSimFaults& f) { f.Silent = 2; });
  bool markedWhileWaiting = false, clearedWhileWaiting = false;
  TBusWait::SetProcessEventsHook([&] {
    if (RawSends() == 1 && comm.Sending()) markedWhileWaiting = true;
    if (RawSends() >= 2 && !comm.Sending()) clearedWhileWaiting = true;
  });
  comm.SetSending(true);
  EXPECT_TRUE(comm.GetModuleStatus());
  TBusWait::SetProcessEventsHook(nullptr);
  EXPECT_TRUE(markedWhileWaiting) << "the first send's wait did not see the mark";
  EXPECT_TRUE(clearedWhileWaiting) << "the mark stayed through the repetition's wait";

  // No repetition, no answer: the mark is gone when the time-out is reported.
  SetFault([](sim::TSimFaults& f) { f.Silent = -1; });
  comm.SetP_RecTimeout(kShortTimeout);
  comm.SetP_SendRepeat(0);
  int timeouts = 0;
  bool markedAtTimeout = true;
  comm.OnError = [&](TZYNCommError error, int) {
    if (error != errTimeout) return;
    ++timeouts;
    markedAtTimeout = comm.Sending();
  };
  comm.SetSending(true);
  EXPECT_FALSE(comm.GetModuleStatus());
  comm.OnError = nullptr;
  EXPECT_EQ(timeouts, 1);
  EXPECT_FALSE(markedAtTimeout);
}

TEST_F(SimFixture, CancelDuringAWaitEndsItAtTheNextRepetitionWithoutSending) {
  SetFault([](sim::TSimFaults& f) { f.Silent = -1; });
  comm.SetP_RecTimeout(kShortTimeout);
  comm.SetP_SendRepeat(50);
  TBusWait::SetProcessEventsHook([this] { comm.SetCancel(true); });
  const bool answered = comm.GetModuleStatus();
  TBusWait::SetProcessEventsHook(nullptr);
  EXPECT_FALSE(answered);
  EXPECT_EQ(RawSendsOnceThere(1), 1u);
  EXPECT_EQ(comm.E_TransError(), errCancel);
}

}  // namespace
}  // namespace zyn

namespace zyn {
namespace {

// Every line setting reaches the device and is read back from it; the settings objects tell
// the port about their changes.
TEST(VaComm, LineSettingsAreAppliedAndReadBack) {
  const int master = OpenPtyMaster();
  ASSERT_GE(master, 0);
  TVaComm port;
  port.SetDeviceName(ptsname(master));
  port.SetCloseDelay(0);
  port.SetBaudrate(19200);
  port.SetOptions(coParityCheck);
  port.Open();
  TVaLineState s = port.ReadBack();
  EXPECT_EQ(s.Baudrate, 19200);
  EXPECT_EQ(s.Databits, TVaDatabits::db8);
  EXPECT_EQ(s.Parity, TVaParity::paNone);
  EXPECT_EQ(s.Stopbits, TVaStopbits::sb1);
  EXPECT_FALSE(s.ParityCheck);  // nothing to check without a parity bit
  // Two stop bits reach the terminal and are read back.
  port.SetStopbits(TVaStopbits::sb2);
  EXPECT_EQ(port.ReadBack().Stopbits, TVaStopbits::sb2);
  port.SetStopbits(TVaStopbits::sb1);
  // A pseudo-terminal keeps 8 data bits without parity whatever it is told: the read-back finds
  // it out, the setting is refused and the one before stays, on the port and in the component.
  EXPECT_THROW(port.SetDatabits(TVaDatabits::db7), EVaCommError);
  EXPECT_EQ(port.Databits(), TVaDatabits::db8);
  EXPECT_THROW(port.SetParity(TVaParity::paEven), EVaCommError);
  EXPECT_EQ(port.Parity(), TVaParity::paNone);
  s = port.ReadBack();
  EXPECT_EQ(s.Databits, TVaDatabits::db8);
  EXPECT_EQ(s.Parity, TVaParity::paNone);
  // Beyond any POSIX line: refused before the device is asked.
  EXPECT_THROW(port.SetDatabits(TVaDatabits::db4), EVaCommError);
  EXPECT_THROW(port.SetStopbits(TVaStopbits::sb15), EVaCommError);
  EXPECT_EQ(port.ReadBack().Stopbits, TVaStopbits::sb1);
  // Flow control and its characters are applied on the open port at once; an update applies once.
  port.FlowControl().BeginUpdate();
  port.FlowControl().SetXonXoffIn(true);
  port.FlowControl().SetXonXoffOut(true);
  port.EventChars().SetXonChar(0x11);
  port.FlowControl().EndUpdate();
  s = port.ReadBack();
  EXPECT_TRUE(s.XonXoffIn);
  EXPECT_TRUE(s.XonXoffOut);
  port.FlowControl().SetControlRts(TVaControlRts::rtsHandshake);
  EXPECT_TRUE(port.ReadBack().HardwareFlow);
  EXPECT_THROW(port.SetRtsLine(true), EVaCommError);
  port.FlowControl().SetControlRts(TVaControlRts::rtsDisabled);
  EXPECT_FALSE(port.ReadBack().HardwareFlow);
  // Buffers and the write side are refused while open.
  EXPECT_THROW(port.Buffers().SetReadSize(100), EVaCommError);
  EXPECT_THROW(port.SetDirectWrite(false), EVaCommError);
  port.Close();
  close(master);
}

TEST(VaComm, WriteThreadWritesInOrder) {
  const int master = OpenPtyMaster();
  ASSERT_GE(master, 0);
  TVaComm port;
  port.SetDeviceName(ptsname(master));
  port.SetCloseDelay(0);
  port.SetBaudrate(19200);
  port.SetDirectWrite(false);
  port.Open();
  std::vector<uint8_t> sent;
  for (int i = 0; i < 40; ++i) {
    const std::vector<uint8_t> chunk(50, static_cast<uint8_t>(i));
    EXPECT_EQ(port.WriteBuf(chunk.data(), chunk.size()), chunk.size());
    sent.insert(sent.end(), chunk.begin(), chunk.end());
  }
  EXPECT_TRUE(port.Flush());
  std::vector<uint8_t> got;
  uint8_t buffer[512];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (got.size() < sent.size() && std::chrono::steady_clock::now() < deadline) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) got.insert(got.end(), buffer, buffer + n);
  }
  EXPECT_EQ(got, sent);
  port.Close();
  close(master);
}

}  // namespace
}  // namespace zyn
