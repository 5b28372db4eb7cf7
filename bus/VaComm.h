#pragma once
// Serial port of the bus link on POSIX termios: one device opened exclusively, raw 8N1 at the
// chosen baud rate, an event thread that waits with poll() and calls OnRxChar on itself, direct
// writes with a time limit and the RTS line.
//
// Device names: "COM<n>" stands for the Linux device /dev/ttyS<n-1> (COM1 = /dev/ttyS0); a name
// that starts with "/" (/dev/ttyUSB0, a pseudo-terminal) is opened as it stands.

#include "model/base/Errors.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zyn {

// Errors of the serial port (open, read, write, line control).
class EVaCommError : public EZYNError {
 public:
  using EZYNError::EZYNError;
};

enum class TVaParity { paNone, paOdd, paEven, paMark, paSpace };
enum class TVaDatabits { db4, db5, db6, db7, db8 };
enum class TVaStopbits { sb1, sb15, sb2 };
// TVaCommOption as bits of an option set.
enum TVaCommOption : unsigned { coErrorChar = 1, coNullStrip = 2, coParityCheck = 4 };
enum class TVaControlDtr { dtrDisabled, dtrEnabled, dtrHandshake };
enum class TVaControlRts { rtsDisabled, rtsEnabled, rtsHandshake, rtsToggle };
// Priorities of the port's threads, applied as the nice value of the thread (raising above
// normal needs the right to; without it the thread stays at normal priority).
enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// The baud rates of the port; brUser takes UserBaudrate. Rates beyond the standard POSIX speeds
// (14400, 56000, 128000, 256000, a user rate) are set as a device's own speed where the driver
// takes one, else the device refuses them ("Error writing dcb").
enum TVaBaudrate {
  brUser,
  br110,
  br300,
  br600,
  br1200,
  br2400,
  br4800,
  br9600,
  br14400,
  br19200,
  br38400,
  br56000,
  br57600,
  br115200,
  br128000,
  br256000
};

// The events the port's event thread waits for (MonitorEvents holds them as bits 1 << event).
enum TVaCommEvent : unsigned {
  ceBreak,
  ceCts,
  ceDsr,
  ceError,
  ceRing,
  ceRlsd,
  ceRxChar,
  ceTxEmpty,
  ceRxFlag,
  cePErr,
  ceRx80Full,
  ceEvent1,
  ceEvent2
};
using TVaCommEvents = unsigned;
constexpr TVaCommEvents CommEvent(TVaCommEvent e) { return 1u << e; }

// The event mask bits the thread dispatches (as the serial line reports them).
enum : unsigned {
  EV_RXCHAR = 0x0001,
  EV_RXFLAG = 0x0002,
  EV_TXEMPTY = 0x0004,
  EV_CTS = 0x0008,
  EV_DSR = 0x0010,
  EV_RLSD = 0x0020,
  EV_BREAK = 0x0040,
  EV_ERR = 0x0080,
  EV_RING = 0x0100,
  EV_PERR = 0x0200,
  EV_RX80FULL = 0x0400,
  EV_EVENT1 = 0x0800,
  EV_EVENT2 = 0x1000
};

// A settings object whose setters tell its owner about a change: at once, or once at the end of
// an update (BeginUpdate / EndUpdate, as Assign does). A change the owner refuses (its OnChange
// throws) is taken back: the value before it stays.
class TVaPersistent {
 public:
  void BeginUpdate() { ++fUpdate; }
  void EndUpdate() {
    if (fUpdate > 0 && --fUpdate == 0 && fPending) Changed();
  }
  std::function<void()> OnChange;

 protected:
  void Changed() {
    if (fUpdate > 0) {
      fPending = true;
      return;
    }
    fPending = false;
    if (OnChange) OnChange();
  }
  template <typename T>
  void Set(T& field, const T& value) {
    if (field == value) return;
    const T previous = field;
    field = value;
    try {
      Changed();
    } catch (...) {
      field = previous;
      throw;
    }
  }

 private:
  int fUpdate = 0;
  bool fPending = false;
};

// Sizes and time limits (ms) of the port; a change is refused while the port is open.
class TVaBuffers : public TVaPersistent {
 public:
  uint32_t ReadSize() const { return fReadSize; }
  uint32_t WriteSize() const { return fWriteSize; }
  uint32_t ReadTimeout() const { return fReadTimeout; }
  uint32_t WriteTimeout() const { return fWriteTimeout; }
  uint32_t XonLimit() const { return fXonLimit; }
  uint32_t XoffLimit() const { return fXoffLimit; }
  void SetReadSize(uint32_t v) { Set(fReadSize, v); }
  void SetWriteSize(uint32_t v) { Set(fWriteSize, v); }
  void SetReadTimeout(uint32_t v) { Set(fReadTimeout, v); }
  void SetWriteTimeout(uint32_t v) { Set(fWriteTimeout, v); }
  void SetXonLimit(uint32_t v) { Set(fXonLimit, v); }
  void SetXoffLimit(uint32_t v) { Set(fXoffLimit, v); }
  // Every field inside one update; a refused change keeps every field as it was.
  void Assign(const TVaBuffers& b) {
    const TVaBuffers before = *this;
    BeginUpdate();
    SetReadSize(b.fReadSize), SetWriteSize(b.fWriteSize), SetReadTimeout(b.fReadTimeout);
    SetWriteTimeout(b.fWriteTimeout), SetXonLimit(b.fXonLimit), SetXoffLimit(b.fXoffLimit);
    try {
      EndUpdate();
    } catch (...) {
      CopyValues(before);
      throw;
    }
  }

 private:
  void CopyValues(const TVaBuffers& b) {
    fReadSize = b.fReadSize, fWriteSize = b.fWriteSize, fReadTimeout = b.fReadTimeout;
    fWriteTimeout = b.fWriteTimeout, fXonLimit = b.fXonLimit, fXoffLimit = b.fXoffLimit;
  }
  uint32_t fReadSize = 4096, fWriteSize = 2048, fReadTimeout = 1000, fWriteTimeout = 1000, fXonLimit = 1024,
           fXoffLimit = 1024;
};

// The characters of software flow control and of the error and event marks.
class TVaEventChars : public TVaPersistent {
 public:
  uint8_t XonChar() const { return fXon; }
  uint8_t XoffChar() const { return fXoff; }
  uint8_t ErrorChar() const { return fError; }
  uint8_t EventChar() const { return fEvent; }
  uint8_t EofChar() const { return fEvent; }  // shares the storage of EventChar
  void SetXonChar(uint8_t v) { Set(fXon, v); }
  void SetXoffChar(uint8_t v) { Set(fXoff, v); }
  void SetErrorChar(uint8_t v) { Set(fError, v); }
  void SetEventChar(uint8_t v) { Set(fEvent, v); }
  void SetEofChar(uint8_t v) { Set(fEvent, v); }
  // Every character inside one update; a refused change keeps every character as it was.
  void Assign(const TVaEventChars& c) {
    const TVaEventChars before = *this;
    BeginUpdate();
    SetXonChar(c.fXon), SetXoffChar(c.fXoff), SetErrorChar(c.fError), SetEventChar(c.fEvent);
    try {
      EndUpdate();
    } catch (...) {
      fXon = before.fXon, fXoff = before.fXoff, fError = before.fError, fEvent = before.fEvent;
      throw;
    }
  }

 private:
  uint8_t fXon = 17, fXoff = 19, fError = 0, fEvent = 0;
};

class TVaFlowControl : public TVaPersistent {
 public:
  bool OutCtsFlow() const { return fOutCts; }
  bool OutDsrFlow() const { return fOutDsr; }
  bool XonXoffOut() const { return fXonOut; }
  bool XonXoffIn() const { return fXonIn; }
  bool DsrSensitivity() const { return fDsrSens; }
  bool TxContinueOnXoff() const { return fTxCont; }
  TVaControlDtr ControlDtr() const { return fDtr; }
  TVaControlRts ControlRts() const { return fRts; }
  void SetOutCtsFlow(bool v) { Set(fOutCts, v); }
  void SetOutDsrFlow(bool v) { Set(fOutDsr, v); }
  void SetXonXoffOut(bool v) { Set(fXonOut, v); }
  void SetXonXoffIn(bool v) { Set(fXonIn, v); }
  void SetDsrSensitivity(bool v) { Set(fDsrSens, v); }
  void SetTxContinueOnXoff(bool v) { Set(fTxCont, v); }
  void SetControlDtr(TVaControlDtr v) { Set(fDtr, v); }
  void SetControlRts(TVaControlRts v) { Set(fRts, v); }
  // Every setting inside one update; a refused change keeps every setting as it was.
  void Assign(const TVaFlowControl& f) {
    const TVaFlowControl before = *this;
    BeginUpdate();
    SetOutCtsFlow(f.fOutCts), SetOutDsrFlow(f.fOutDsr), SetXonXoffOut(f.fXonOut), SetXonXoffIn(f.fXonIn);
    SetDsrSensitivity(f.fDsrSens), SetTxContinueOnXoff(f.fTxCont), SetControlDtr(f.fDtr), SetControlRts(f.fRts);
    try {
      EndUpdate();
    } catch (...) {
      CopyValues(before);
      throw;
    }
  }

 private:
  void CopyValues(const TVaFlowControl& f) {
    fOutCts = f.fOutCts, fOutDsr = f.fOutDsr, fXonOut = f.fXonOut, fXonIn = f.fXonIn, fDsrSens = f.fDsrSens;
    fTxCont = f.fTxCont, fDtr = f.fDtr, fRts = f.fRts;
  }
  bool fOutCts = false, fOutDsr = false, fXonOut = false, fXonIn = false, fDsrSens = false, fTxCont = false;
  TVaControlDtr fDtr = TVaControlDtr::dtrDisabled;
  TVaControlRts fRts = TVaControlRts::rtsDisabled;
};

// The line settings as the open device holds them (read back after every change).
struct TVaLineState {
  int Baudrate = 0;
  TVaDatabits Databits = TVaDatabits::db8;
  TVaParity Parity = TVaParity::paNone;
  TVaStopbits Stopbits = TVaStopbits::sb1;
  bool ParityCheck = false;
  bool HardwareFlow = false;  // CTS/RTS
  bool XonXoffOut = false;
  bool XonXoffIn = false;
  uint8_t XonChar = 0, XoffChar = 0;
};

// Error flags of OnError and GetStatus.
enum TVaCommErrors : unsigned { CE_OVERRUN = 0x2, CE_RXPARITY = 0x4, CE_FRAME = 0x8, CE_BREAK = 0x10 };

// What GetStatus answers: the line errors since the last query and the queues' fill.
struct TVaCommStatus {
  unsigned Errors = 0;
  int InQueue = 0;
  int OutQueue = 0;
};

// A traffic display the port tells about every batch of events: bytes received (as they wait to
// be read), bytes written, line errors (TVaCommErrors bits) and the line going away. Called on the
// port's event thread and on the writing thread: an implementation must be safe from any thread.
class IVaDisplay {
 public:
  virtual ~IVaDisplay() = default;
  virtual void Received(size_t count) = 0;
  virtual void Sent(size_t count) = 0;
  virtual void LineError(unsigned errors) = 0;
  virtual void LineLost() = 0;
};

// The traffic counted: what any display shows, read from any thread.
class TVaTraffic : public IVaDisplay {
 public:
  void Received(size_t count) override { fReceived += count; }
  void Sent(size_t count) override { fSent += count; }
  void LineError(unsigned errors) override {
    ++fErrors;
    fLastErrors = errors;
  }
  void LineLost() override { fLost = true; }

  uint64_t ReceivedBytes() const { return fReceived; }
  uint64_t SentBytes() const { return fSent; }
  uint64_t Errors() const { return fErrors; }
  unsigned LastErrors() const { return fLastErrors; }
  bool Lost() const { return fLost; }

 private:
  std::atomic<uint64_t> fReceived{0}, fSent{0}, fErrors{0};
  std::atomic<unsigned> fLastErrors{0};
  std::atomic<bool> fLost{false};
};

// The base of the port components.
class TVaComponent {
 public:
  virtual ~TVaComponent() = default;
  // Loading the owner's settings finished.
  virtual void Loaded() {}
};

// The port's behaviour; TVaComm is what the bus link creates.
class TVaCustomComm : public TVaComponent {
 public:
  TVaCustomComm();
  ~TVaCustomComm() override;
  TVaCustomComm(const TVaCustomComm&) = delete;
  TVaCustomComm& operator=(const TVaCustomComm&) = delete;

  // Open when loading finishes (Loaded).
  bool AutoOpen() const { return fAutoOpen; }
  void SetAutoOpen(bool v) { fAutoOpen = v; }
  void Loaded() override;

  // "COM<n>" or a device path, formatted with PortNum when it holds "%d"; refused while open.
  void SetDeviceName(const std::string& name);
  const std::string& DeviceName() const { return fDeviceName; }
  void SetPortNum(int n);
  int PortNum() const { return fPortNum; }
  // DeviceName formatted with PortNum.
  std::string FormattedDeviceName() const;
  // The system's error number of the last failed Open (EACCES, EBUSY, ...), 0 after a good one.
  int OpenErrno() const { return fOpenErrno; }
  // The Linux device a name stands for.
  static std::string DevicePath(const std::string& deviceName);

  // The baud rate; applied at once when open. A rate other than brUser clears UserBaudrate;
  // setting UserBaudrate selects brUser.
  void SetBaudrate(TVaBaudrate rate);
  TVaBaudrate Baudrate() const { return fBaudrate; }
  void SetUserBaudrate(int bps);
  int UserBaudrate() const { return fUserBaudrate; }
  // Bits per second: the table's rate, or brUser with that rate when it is none of the table's.
  void SetBaudrate(int bps);
  // The rate in bits per second in effect.
  int BaudValue() const;
  static int BaudValueOf(TVaBaudrate rate);

  // Line settings; each is applied to an open device at once and read back ("Error writing dcb"
  // when the device does not take it).
  void SetParity(TVaParity v);
  TVaParity Parity() const { return fParity; }
  void SetDatabits(TVaDatabits v);
  TVaDatabits Databits() const { return fDatabits; }
  void SetStopbits(TVaStopbits v);
  TVaStopbits Stopbits() const { return fStopbits; }
  void SetOptions(unsigned options);
  unsigned Options() const { return fOptions; }
  // Refused while open.
  TVaBuffers& Buffers() { return fBuffers; }
  TVaEventChars& EventChars() { return fEventChars; }
  TVaFlowControl& FlowControl() { return fFlowControl; }
  // The events the event thread waits for (CommEvent bits); refused while open.
  void SetMonitorEvents(TVaCommEvents events);
  TVaCommEvents MonitorEvents() const { return fMonitorEvents; }
  // Apply the settings to the open device (ApplyDcb); refused while open.
  void SetUpdateDCB(bool v);
  bool UpdateDCB() const { return fUpdateDCB; }
  void SetEventPriority(TThreadPriority p);
  TThreadPriority EventPriority() const { return fEventPriority; }
  void SetWritePriority(TThreadPriority p) { fWritePriority = p; }
  TThreadPriority WritePriority() const { return fWritePriority; }
  // Write on the caller's thread (true, the link's way) or through a write thread that takes the
  // bytes into a buffer of Buffers().WriteSize and writes them in order. Refused while open.
  void SetDirectWrite(bool v);
  bool DirectWrite() const { return fDirectWrite; }
  // Waits until the write thread has written everything queued (at most Buffers().WriteTimeout).
  bool Flush();
  // The settings as the open device holds them.
  TVaLineState ReadBack() const;
  // Pause after closing, so that a converter on the line settles (300 ms by default).
  void SetCloseDelay(int ms) { fCloseDelay = ms; }
  int CloseDelay() const { return fCloseDelay; }
  // The pause after closing of the ports made from now on. The programme keeps the 300 ms; tests
  // on a pseudo-terminal (no converter to wait for) shorten it for the links the pages make.
  static void SetDefaultCloseDelay(int ms) { sDefaultCloseDelay = ms; }

  // Where an exception of OnOpen or of a handler the port's threads run goes: the application's
  // exception handler, which the programme's user interface puts in place (it may be called on the
  // port's threads); without one its text goes to stderr. Returns the one before.
  using TExceptionHandler = std::function<void(std::exception_ptr)>;
  static TExceptionHandler SetExceptionHandler(TExceptionHandler handler);
  static void HandleException(std::exception_ptr exception);

  void Open();
  void Close();
  bool IsOpen() const { return fFd.load() >= 0; }

  // Writes all bytes within the time limit and returns the count, 0 when closed or when the
  // time limit passed. Raises "Write error (%d), %s" on a device error. A direct write's time
  // limit is Buffers().ReadTimeout; through the write thread the wait for room in its buffer is
  // limited by Buffers().WriteTimeout, and a block larger than Buffers().WriteSize fails at once;
  // either raises "Output buffer is full. Please check comm status." with nothing queued.
  size_t WriteBuf(const uint8_t* data, size_t count);
  // Returns at once with what is waiting (0 when nothing or closed).
  size_t ReadBuf(uint8_t* buffer, size_t maximum);
  // Bytes waiting in the input queue.
  int InQueueCount();
  // The line errors counted since the last query and the queues' fill; "Error retrieving
  // statistics (%d), %s" when the device does not answer.
  TVaCommStatus GetStatus();
  // Discards what is waiting in the input queue.
  void FlushInput();
  // Sets or clears RTS. Returns false when the device has no modem lines (a pseudo-terminal).
  bool SetRtsLine(bool on);

  // The traffic display told about every batch of events (none by default); any time.
  void SetDisplay(std::shared_ptr<IVaDisplay> display);
  std::shared_ptr<IVaDisplay> Display() const;

  // Handlers that take the received bytes themselves: with one registered, the event thread reads
  // what arrived and passes it to every handler and to OnRxBuf instead of calling OnRxChar. A
  // handler's optional events callback is told every other batch of events (the EV_ bits, EV_ERR
  // after OnError), before the single event handlers (OnRxFlag, OnCts, ...).
  using TVaDataHandler = std::function<void(const uint8_t* data, size_t count)>;
  using TVaEventsHandler = std::function<void(unsigned mask)>;
  int RegisterDataHandler(TVaDataHandler handler, TVaEventsHandler events = {});
  void UnregisterDataHandler(int id);

  std::function<void()> OnOpen;
  std::function<void()> OnClose;
  // Bytes arrived (count waiting); called on the event thread, which must read them itself.
  std::function<void(int count)> OnRxChar;
  // Bytes read for the registered data handlers; event thread.
  std::function<void(const uint8_t* data, size_t count)> OnRxBuf;
  // The line is gone (an adapter pulled out, the other side of a pseudo-terminal closed, a
  // hang-up): called once on the event thread, which then ends; writes fail from then on.
  std::function<void(const std::string&)> OnLineLost;
  // Line errors counted by the device since the last query (TVaCommErrors bits); event thread.
  std::function<void(unsigned errors)> OnError;
  // The line events of MonitorEvents, each called on the event thread when its bit came. Without
  // DirectWrite the write thread calls OnTxEmpty after each write that empties its buffer.
  std::function<void()> OnCts, OnDsr, OnRlsd, OnRing, OnBreak, OnRxFlag, OnTxEmpty, OnPErr, OnRx80Full, OnEvent1,
      OnEvent2;

 protected:
  // The steps of Open, in their order.
  void OpenDevice();
  void ApplyDcb();
  void ApplyBuffers();
  void ApplyTimeouts();
  void ApplyEventMask();
  void StartThreads();
  void StopThreads();
  // Waits for the threads a handler on them stopped (the port was closed from its own thread).
  void JoinStoppedThreads();
  // The port goes: waits for stopped threads, lets go the one this runs on (it then ends untouched).
  void ReleaseStoppedThreads();
  // Dispatch of the event thread: bytes waiting, then the other events of the mask.
  void HandleRxChar();
  void HandleEvents(unsigned mask);
  // Line errors the device counted (CE_ bits): kept for the next status query, told to the display.
  void NoteLineErrors(unsigned errors);

 private:
  void EventLoop(const std::atomic<bool>& alive);
  void CloseHandle();
  // The events of the mask the device tells by its lines and counters since the last look.
  unsigned PolledEvents();
  void WriteLoop(const std::atomic<bool>& alive);
  // Writes on the caller's thread, waiting for room on the line up to timeoutMs in all: the count,
  // or 0 when not all of it went within that time.
  size_t WriteDirect(const uint8_t* data, size_t count, uint32_t timeoutMs);
  // As WriteDirect, but answers how many bytes went on the line within the time (a part, too).
  size_t WriteAvailable(const uint8_t* data, size_t count, uint32_t timeoutMs);

  bool fAutoOpen = false;
  std::string fDeviceName = "COM%d";
  int fPortNum = 0;
  TVaBaudrate fBaudrate = br1200;
  int fUserBaudrate = 0;
  TVaParity fParity = TVaParity::paNone;
  TVaDatabits fDatabits = TVaDatabits::db8;
  TVaStopbits fStopbits = TVaStopbits::sb1;
  unsigned fOptions = 0;
  TVaBuffers fBuffers;
  TVaEventChars fEventChars;
  TVaFlowControl fFlowControl;
  TVaCommEvents fMonitorEvents = CommEvent(ceError) | CommEvent(ceRxChar) | CommEvent(ceTxEmpty);
  bool fUpdateDCB = true;
  unsigned fEventMask = 0;  // the EV_ bits in effect
  TThreadPriority fEventPriority = TThreadPriority::tpNormal;
  TThreadPriority fWritePriority = TThreadPriority::tpHighest;
  bool fDirectWrite = false;
  std::thread fWriter;
  std::mutex fQueueLock;
  std::condition_variable fQueueCond;
  std::vector<uint8_t> fQueue;
  bool fWriterStop = false;
  int fErrorCounts[4] = {0, 0, 0, 0};
  std::atomic<unsigned> fPendingErrors{0};
  int fLines = -1;  // the modem lines at the last look; -1 without modem lines
  bool fRxFull = false;
  std::atomic<bool> fWritten{false};
  inline static std::atomic<int> sDefaultCloseDelay{300};
  int fCloseDelay = sDefaultCloseDelay.load();
  std::atomic<int> fFd{-1};
  int fOpenErrno = 0;
  int fWakeFd = -1;
  std::thread fThread;
  std::atomic<bool> fStop{false};
  // False once the port object is gone: a thread whose handler destroyed the port ends without
  // touching it again. Each pair of threads has its own flag, which the threads hold.
  std::shared_ptr<std::atomic<bool>> fAlive = std::make_shared<std::atomic<bool>>(true);
  bool fDestroying = false;
  // Held by Open until the opening has ended (OnOpen included): the port's threads start their
  // work only then, so that a handler of the first event (bytes already waiting on the line) that
  // closes or destroys the port finds the thread it runs on held by the port and the opening done.
  // OnOpen therefore must not wait for an event of the port.
  std::mutex fStartGate;
  std::mutex fReadLock;
  std::mutex fWriteLock;
  mutable std::mutex fDisplayLock;
  std::shared_ptr<IVaDisplay> fDisplay;
  std::mutex fHandlerLock;
  struct TRegisteredHandler {
    int Id;
    TVaDataHandler Data;
    TVaEventsHandler Events;
  };
  std::vector<TRegisteredHandler> fDataHandlers;
  // The registered handlers as they are now (the event thread calls them without the lock).
  std::vector<TRegisteredHandler> DataHandlers();
  int fNextHandler = 1;
};

// The serial port component of the bus link.
class TVaComm : public TVaCustomComm {
 public:
  using TVaCustomComm::TVaCustomComm;
};

}  // namespace zyn
