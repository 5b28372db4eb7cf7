// The serial port component's settings and events on a pseudo-terminal: the defaults, what is
// refused while the port is open, the baud rates beyond the standard speeds, the data handlers
// and the empty-output event.

#include "PtyMaster.h"
#include "bus/VaComm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <fcntl.h>
#include <mutex>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zyn {
namespace {


// Waits up to five seconds for a condition.
template <typename F>
bool Eventually(F condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

class VaCommSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    master = test::OpenPtyMaster();
    ASSERT_GE(master, 0);
    port.SetDeviceName(ptsname(master));
    port.SetCloseDelay(0);
  }
  void TearDown() override {
    port.Close();
    if (master >= 0) close(master);
  }
  // Reads what the port wrote, up to n bytes.
  std::vector<uint8_t> Drain(size_t n) {
    std::vector<uint8_t> bytes(n);
    const ssize_t got = read(master, bytes.data(), n);
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
  }

  int master = -1;
  TVaComm port;
};

TEST(VaCommDefaults, AsTheComponentStarts) {
  TVaComm port;
  EXPECT_FALSE(port.AutoOpen());
  EXPECT_EQ(port.DeviceName(), "COM%d");
  EXPECT_EQ(port.PortNum(), 0);
  EXPECT_EQ(port.Baudrate(), br1200);
  EXPECT_EQ(port.UserBaudrate(), 0);
  EXPECT_EQ(port.MonitorEvents(), CommEvent(ceError) | CommEvent(ceRxChar) | CommEvent(ceTxEmpty));
  EXPECT_FALSE(port.DirectWrite());
  EXPECT_TRUE(port.UpdateDCB());
  EXPECT_EQ(port.EventPriority(), TThreadPriority::tpNormal);
  EXPECT_EQ(port.WritePriority(), TThreadPriority::tpHighest);
  port.SetPortNum(3);
  EXPECT_EQ(port.FormattedDeviceName(), "COM3");
  port.SetDeviceName("COM2");  // the link's name: no placeholder
  EXPECT_EQ(port.FormattedDeviceName(), "COM2");
  // A rate by bits per second: the table's, or the user rate.
  port.SetBaudrate(19200);
  EXPECT_EQ(port.Baudrate(), br19200);
  port.SetBaudrate(31250);
  EXPECT_EQ(port.Baudrate(), brUser);
  EXPECT_EQ(port.UserBaudrate(), 31250);
  port.SetBaudrate(br9600);
  EXPECT_EQ(port.UserBaudrate(), 0);
  EXPECT_EQ(port.BaudValue(), 9600);
}

TEST_F(VaCommSettings, SettingsThatNeedAClosedPortAreRefusedAndTheNameIsFormatted) {
  port.SetDeviceName(std::string(ptsname(master)));
  port.Open();
  const std::function<void()> refused[] = {
      [&] { port.SetDeviceName("COM1"); },       [&] { port.SetPortNum(2); },
      [&] { port.SetMonitorEvents(0); },         [&] { port.SetDirectWrite(true); },
      [&] { port.SetUpdateDCB(false); },         [&] { port.Buffers().SetReadSize(1); },
  };
  for (const auto& change : refused) {
    try {
      change();
      ADD_FAILURE() << "a change while open was taken";
    } catch (const EVaCommError& e) {
      EXPECT_STREQ(e.what(), "Can't perform this operation while port is open");
    }
    EXPECT_TRUE(port.IsOpen());
  }
  port.Close();
  // The device name with a placeholder takes the port number.
  const std::string path = ptsname(master);
  const std::string stem = path.substr(0, path.find_last_of('/') + 1);
  port.SetDeviceName(stem + "%d");
  port.SetPortNum(std::stoi(path.substr(stem.size())));
  port.Open();
  EXPECT_TRUE(port.IsOpen());
}

// A change the port refuses keeps the value before it: Buffers while open (one field, or all of
// them through Assign), and the characters and the flow control when the device takes no setting.
TEST_F(VaCommSettings, ARefusedChangeKeepsTheValueBeforeIt) {
  port.Open();
  EXPECT_THROW(port.Buffers().SetReadSize(1), EVaCommError);
  EXPECT_EQ(port.Buffers().ReadSize(), 4096u);
  TVaBuffers other;
  other.SetWriteSize(10), other.SetReadTimeout(20), other.SetXoffLimit(30);
  EXPECT_THROW(port.Buffers().Assign(other), EVaCommError);
  EXPECT_EQ(port.Buffers().WriteSize(), 2048u);
  EXPECT_EQ(port.Buffers().ReadTimeout(), 1000u);
  EXPECT_EQ(port.Buffers().XoffLimit(), 1024u);
  // Closed, the same changes are taken.
  port.Close();
  port.Buffers().Assign(other);
  EXPECT_EQ(port.Buffers().WriteSize(), 10u);
  EXPECT_EQ(port.Buffers().ReadTimeout(), 20u);
  // The line taken away: the device refuses every setting ("Error writing dcb").
  port.Open();
  close(master);
  master = -1;
  EXPECT_THROW(port.FlowControl().SetXonXoffOut(true), EVaCommError);
  EXPECT_FALSE(port.FlowControl().XonXoffOut());
  EXPECT_THROW(port.FlowControl().SetControlRts(TVaControlRts::rtsHandshake), EVaCommError);
  EXPECT_EQ(port.FlowControl().ControlRts(), TVaControlRts::rtsDisabled);
  EXPECT_THROW(port.EventChars().SetXonChar(1), EVaCommError);
  EXPECT_EQ(port.EventChars().XonChar(), 17);
  // So are the whole objects: nothing of them is taken.
  TVaFlowControl flow;
  flow.SetXonXoffOut(true), flow.SetControlRts(TVaControlRts::rtsHandshake);
  EXPECT_THROW(port.FlowControl().Assign(flow), EVaCommError);
  EXPECT_FALSE(port.FlowControl().XonXoffOut());
  EXPECT_EQ(port.FlowControl().ControlRts(), TVaControlRts::rtsDisabled);
  TVaEventChars chars;
  chars.SetXonChar(1), chars.SetEventChar(9);
  EXPECT_THROW(port.EventChars().Assign(chars), EVaCommError);
  EXPECT_EQ(port.EventChars().XonChar(), 17);
  EXPECT_EQ(port.EventChars().EventChar(), 0);
}

// A handler on the port's event thread may close the port, or destroy it: the thread ends without
// touching the port again (AddressSanitizer reports any read of the freed port), and a port closed
// so opens again from the user's thread.
TEST_F(VaCommSettings, AHandlerMayCloseOrDestroyThePortItRunsOn) {
  std::atomic<int> closedBy{0};
  port.OnRxChar = [&](int) {
    port.Close();
    ++closedBy;
  };
  port.Open();
  ASSERT_EQ(write(master, "A", 1), 1);
  ASSERT_TRUE(Eventually([&] { return closedBy == 1; }));
  EXPECT_FALSE(port.IsOpen());
  port.OnRxChar = nullptr;
  port.Open();  // waits for the thread the handler stopped
  EXPECT_TRUE(port.IsOpen());
  // The handler closed the port before anything read the "A": it must not wait on the line for the
  // next port, whose handler would then destroy that port while it is still being opened.
  port.FlushInput();
  port.Close();

  std::atomic<bool> destroyed{false};
  auto owned = std::make_unique<TVaComm>();
  TVaComm* raw = owned.get();
  raw->SetDeviceName(ptsname(master));
  raw->SetCloseDelay(0);
  raw->OnRxChar = [&](int) {
    owned.reset();
    destroyed = true;
  };
  raw->Open();
  ASSERT_EQ(write(master, "B", 1), 1);
  EXPECT_TRUE(Eventually([&] { return destroyed.load(); }));

  // A port its handler closed, then destroyed without opening again: from the user's thread, and
  // from the handler itself after its close. The stopped threads are waited for or let go.
  for (const bool inHandler : {false, true}) {
    SCOPED_TRACE(inHandler ? "destroyed in the handler after its close" : "destroyed after the handler");
    std::atomic<bool> done{false};
    auto closed = std::make_unique<TVaComm>();
    TVaComm* p = closed.get();
    p->SetDeviceName(ptsname(master));
    p->SetCloseDelay(0);
    p->OnRxChar = [&, p, inHandler](int) {
      p->Close();
      if (inHandler) closed.reset();
      done = true;
    };
    p->Open();
    ASSERT_EQ(write(master, "C", 1), 1);
    ASSERT_TRUE(Eventually([&] { return done.load(); }));
    if (!inHandler) {
      EXPECT_FALSE(closed->IsOpen());
      closed.reset();
    }
    EXPECT_EQ(closed, nullptr);
  }

  // A port opened while a byte waits on the line: the handler of its first event may run before
  // the opening has ended, and it closes and destroys the port on the thread just started.
  for (int round = 0; round < 40; ++round) {
    ASSERT_EQ(write(master, "D", 1), 1);
    std::atomic<bool> done{false};
    auto early = std::make_unique<TVaComm>();
    TVaComm* p = early.get();
    p->SetDeviceName(ptsname(master));
    p->SetCloseDelay(0);
    p->OnRxChar = [&, p](int) {
      p->Close();
      early.reset();
      done = true;
    };
    p->Open();
    ASSERT_TRUE(Eventually([&] { return done.load(); })) << "round " << round;
  }
}

// Assign copies every field of the characters and of the flow control and tells the owner once.
TEST(VaCommAssign, EveryFieldInOneUpdate) {
  int flowChanges = 0;
  TVaFlowControl flow;
  flow.OnChange = [&] { ++flowChanges; };
  TVaFlowControl otherFlow;
  otherFlow.SetOutCtsFlow(true), otherFlow.SetTxContinueOnXoff(true);
  otherFlow.SetControlDtr(TVaControlDtr::dtrHandshake), otherFlow.SetControlRts(TVaControlRts::rtsToggle);
  flow.Assign(otherFlow);
  EXPECT_EQ(flowChanges, 1);
  EXPECT_TRUE(flow.OutCtsFlow());
  EXPECT_TRUE(flow.TxContinueOnXoff());
  EXPECT_EQ(flow.ControlDtr(), TVaControlDtr::dtrHandshake);
  EXPECT_EQ(flow.ControlRts(), TVaControlRts::rtsToggle);

  int charChanges = 0;
  TVaEventChars chars;
  chars.OnChange = [&] { ++charChanges; };
  TVaEventChars otherChars;
  otherChars.SetXonChar(2), otherChars.SetXoffChar(3), otherChars.SetErrorChar(4), otherChars.SetEofChar(5);
  chars.Assign(otherChars);
  EXPECT_EQ(charChanges, 1);
  EXPECT_EQ(chars.XonChar(), 2);
  EXPECT_EQ(chars.XoffChar(), 3);
  EXPECT_EQ(chars.ErrorChar(), 4);
  EXPECT_EQ(chars.EventChar(), 5);
}

// An exception of OnOpen goes to the exception handler put in place; the port is open all the same.
TEST_F(VaCommSettings, AnExceptionOfOnOpenGoesToTheExceptionHandler) {
  std::vector<std::string> handled;
  const TVaCustomComm::TExceptionHandler previous = TVaCustomComm::SetExceptionHandler([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      handled.push_back(x.what());
    }
  });
  port.OnOpen = [] { throw std::runtime_error("handler failed"); };
  EXPECT_NO_THROW(port.Open());
  TVaCustomComm::SetExceptionHandler(previous);
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(handled, std::vector<std::string>{"handler failed"});
}

TEST_F(VaCommSettings, RatesBeyondTheStandardSpeedsReachTheDevice) {
  port.Open();
  port.SetBaudrate(br14400);
  EXPECT_EQ(port.ReadBack().Baudrate, 14400);
  port.SetUserBaudrate(31250);
  EXPECT_EQ(port.Baudrate(), brUser);
  EXPECT_EQ(port.ReadBack().Baudrate, 31250);
  port.SetBaudrate(br19200);
  EXPECT_EQ(port.ReadBack().Baudrate, 19200);
  // Without UpdateDCB a change is kept but the device keeps what it holds.
  port.Close();
  port.SetUpdateDCB(false);
  port.Open();
  port.SetParity(TVaParity::paEven);
  EXPECT_EQ(port.Parity(), TVaParity::paEven);
  EXPECT_EQ(port.ReadBack().Parity, TVaParity::paNone);
}

TEST_F(VaCommSettings, DataHandlersTakeTheBytesInsteadOfOnRxChar) {
  std::mutex lock;
  std::vector<uint8_t> handled, buffered;
  int rxChar = 0;
  port.OnRxChar = [&](int) { ++rxChar; };
  port.OnRxBuf = [&](const uint8_t* data, size_t n) {
    std::lock_guard<std::mutex> g(lock);
    buffered.insert(buffered.end(), data, data + n);
  };
  port.RegisterDataHandler([&](const uint8_t* data, size_t n) {
    std::lock_guard<std::mutex> g(lock);
    handled.insert(handled.end(), data, data + n);
  });
  port.Open();
  const uint8_t bytes[] = {1, 2, 3, 0xC0};
  ASSERT_EQ(write(master, bytes, sizeof bytes), static_cast<ssize_t>(sizeof bytes));
  EXPECT_TRUE(Eventually([&] {
    std::lock_guard<std::mutex> g(lock);
    return handled.size() == sizeof bytes && buffered.size() == sizeof bytes;
  }));
  EXPECT_EQ(rxChar, 0);
}

// The empty output is told on the event thread (direct writes, when MonitorEvents asks for it) or
// by the write thread, which tells it whatever MonitorEvents holds.
TEST_F(VaCommSettings, AnEmptyOutputIsToldAfterAWrite) {
  const struct {
    bool direct;
    TVaCommEvents events;
    const char* name;
  } cases[] = {
      {true, CommEvent(ceRxChar) | CommEvent(ceTxEmpty), "direct"},
      {false, CommEvent(ceRxChar) | CommEvent(ceTxEmpty), "write thread"},
      {false, CommEvent(ceRxChar), "write thread, empty output not monitored"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> empty{0};
    port.OnTxEmpty = [&] { ++empty; };
    port.SetDirectWrite(c.direct);
    port.SetMonitorEvents(c.events);
    port.Open();
    const uint8_t bytes[] = {0x11, 0x22, 0x33};
    ASSERT_EQ(port.WriteBuf(bytes, sizeof bytes), sizeof bytes);
    std::vector<uint8_t> got;
    EXPECT_TRUE(Eventually([&] {
      const auto more = Drain(16);
      got.insert(got.end(), more.begin(), more.end());
      return got.size() == sizeof bytes;
    }));
    EXPECT_TRUE(Eventually([&] { return empty.load() > 0; }));
    port.Close();
  }
}

// The port's dispatch of a batch of events, as its threads run it.
class TDispatchingPort : public TVaComm {
 public:
  using TVaComm::HandleEvents;
  using TVaComm::NoteLineErrors;
};

// An exception of OnError goes to the application's exception handler, and the other events of
// the batch are still told.
TEST(VaCommEvents, AnErrorHandlersExceptionLeavesTheRestOfTheBatchToBeTold) {
  const int master = test::OpenPtyMaster();
  ASSERT_GE(master, 0);
  std::vector<std::string> handled;
  const auto before = TVaCustomComm::SetExceptionHandler([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& error) {
      handled.push_back(error.what());
    }
  });
  {
    TDispatchingPort port;
    port.SetDeviceName(ptsname(master));
    port.SetCloseDelay(0);
    port.SetMonitorEvents(CommEvent(ceRxChar));  // the event thread has nothing to tell meanwhile
    unsigned errors = 0;
    int cts = 0, empty = 0;
    port.OnError = [&](unsigned e) {
      errors = e;
      throw std::runtime_error("Fehler im Handler");
    };
    port.OnCts = [&] { ++cts; };
    port.OnTxEmpty = [&] { ++empty; };
    port.Open();
    port.NoteLineErrors(CE_FRAME);
    EXPECT_NO_THROW(port.HandleEvents(EV_ERR | EV_CTS | EV_TXEMPTY));
    EXPECT_EQ(errors, static_cast<unsigned>(CE_FRAME));
    EXPECT_EQ(handled, std::vector<std::string>{"Fehler im Handler"});
    EXPECT_EQ(cts, 1);
    EXPECT_EQ(empty, 1);
    port.Close();
  }
  TVaCustomComm::SetExceptionHandler(before);
  close(master);
}

// A registered data handler's events callback is told each batch of events: after OnError and
// before the single event handlers, and the empty output the write thread reports.
TEST(VaCommEvents, ARegisteredDataHandlerIsToldTheEvents) {
  const int master = test::OpenPtyMaster();
  ASSERT_GE(master, 0);
  {
    TDispatchingPort port;
    port.SetDeviceName(ptsname(master));
    port.SetCloseDelay(0);
    port.SetMonitorEvents(CommEvent(ceRxChar));  // the event thread has nothing to tell meanwhile
    std::mutex lock;
    std::vector<std::string> told;
    const auto note = [&](const std::string& what) {
      std::lock_guard<std::mutex> g(lock);
      told.push_back(what);
    };
    port.OnError = [&](unsigned) { note("OnError"); };
    port.OnCts = [&] { note("OnCts"); };
    port.RegisterDataHandler([](const uint8_t*, size_t) {},
                             [&](unsigned mask) { note("Ereignisse " + std::to_string(mask)); });
    port.Open();
    port.NoteLineErrors(CE_FRAME);
    port.HandleEvents(EV_ERR | EV_CTS);
    EXPECT_EQ(told, (std::vector<std::string>{"OnError", "Ereignisse " + std::to_string(EV_ERR | EV_CTS), "OnCts"}));
    port.Close();
    // The write thread reports the empty output after a write.
    told.clear();
    port.SetDirectWrite(false);
    port.Open();
    const uint8_t bytes[] = {0x11, 0x22};
    ASSERT_EQ(port.WriteBuf(bytes, sizeof bytes), sizeof bytes);
    EXPECT_TRUE(Eventually([&] {
      std::lock_guard<std::mutex> g(lock);
      return std::find(told.begin(), told.end(), "Ereignisse " + std::to_string(EV_TXEMPTY)) != told.end();
    }));
    port.Close();
  }
  close(master);
}

// The write thread's buffer holds Buffers().WriteSize bytes: a block that fits is written, a
// larger one is refused whole, and nothing of it reaches the line.
TEST_F(VaCommSettings, ABlockLargerThanTheWriteBufferIsRefused) {
  port.Buffers().SetWriteSize(8);
  port.SetDirectWrite(false);
  port.Open();
  const std::vector<uint8_t> large(9, 0x55);
  try {
    port.WriteBuf(large.data(), large.size());
    ADD_FAILURE() << "the block larger than the buffer was taken";
  } catch (const EVaCommError& e) {
    EXPECT_STREQ(e.what(), "Output buffer is full. Please check comm status.");
  }
  const std::vector<uint8_t> fits = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(port.WriteBuf(fits.data(), fits.size()), fits.size());
  EXPECT_TRUE(port.Flush());
  std::vector<uint8_t> got;
  EXPECT_TRUE(Eventually([&] {
    const auto more = Drain(64);
    got.insert(got.end(), more.begin(), more.end());
    return got.size() >= fits.size();
  }));
  EXPECT_EQ(got, fits);
}

// A block the line takes only in parts (the other side reads nothing until the write thread's
// time limit has passed with the block half written) is written on afterwards: every byte arrives
// in order, no failed write is told, and the empty output follows the last byte.
TEST_F(VaCommSettings, TheWriteThreadWritesOnWhatTheLineDidNotTakeInTime) {
  ASSERT_EQ(fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK), 0);
  const size_t size = 1 << 18;  // far beyond what a pseudo-terminal holds unread
  port.Buffers().SetWriteSize(size);
  port.Buffers().SetWriteTimeout(20);
  port.SetDirectWrite(false);
  port.SetMonitorEvents(CommEvent(ceRxChar));
  const auto traffic = std::make_shared<TVaTraffic>();
  port.SetDisplay(traffic);
  std::mutex lock;
  std::vector<unsigned> told;
  port.RegisterDataHandler([](const uint8_t*, size_t) {}, [&](unsigned mask) {
    std::lock_guard<std::mutex> g(lock);
    told.push_back(mask);
  });
  port.Open();
  std::vector<uint8_t> block(size);
  for (size_t i = 0; i < size; ++i) block[i] = static_cast<uint8_t>(i * 7 % 251);
  ASSERT_EQ(port.WriteBuf(block.data(), block.size()), block.size());
  // A write of the thread has ended (what it wrote is told then): with nobody reading, by its
  // time limit, with the block only partly on the line.
  ASSERT_TRUE(Eventually([&] { return traffic->SentBytes() > 0; }));
  ASSERT_LT(traffic->SentBytes(), size);
  std::vector<uint8_t> got;
  Eventually([&] {
    const auto more = Drain(1 << 16);
    got.insert(got.end(), more.begin(), more.end());
    return got.size() >= size;
  });
  ASSERT_EQ(got.size(), size);
  EXPECT_TRUE(got == block) << "the bytes arrived changed or out of order";
  EXPECT_TRUE(Eventually([&] {
    std::lock_guard<std::mutex> g(lock);
    return !told.empty() && told.back() == EV_TXEMPTY;
  }));
  port.Close();  // the handler's lock and list go with this test
  for (const unsigned mask : told) EXPECT_EQ(mask & EV_ERR, 0u) << "a failed write was told";
}

TEST_F(VaCommSettings, LoadedOpensAPortThatOpensByItself) {
  port.Loaded();
  EXPECT_FALSE(port.IsOpen());
  port.SetAutoOpen(true);
  port.Loaded();
  EXPECT_TRUE(port.IsOpen());
}

}  // namespace
}  // namespace zyn
