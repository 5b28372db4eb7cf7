#include "bus/VaComm.h"

#include "bus/SerialSpeed.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

namespace zyn {

namespace {

constexpr const char* kPortOpen = "Can't perform this operation while port is open";

std::string Format(const char* pattern, int code) {
  char text[256];
  std::snprintf(text, sizeof text, pattern, code, std::strerror(code));
  return text;
}

speed_t SpeedOf(int baud) {
  switch (baud) {
    case 110:
      return B110;
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    case 230400:
      return B230400;
    default:
      return B0;
  }
}

// Devices without modem lines answer the line ioctls with one of these.
bool IsNoModemLines(int code) {
  return code == ENOTTY || code == EINVAL || code == ENOTSUP || code == EOPNOTSUPP || code == ENODEV;
}


int NiceOf(TThreadPriority p) {
  static const int values[] = {19, 10, 5, 0, -5, -10, -20};
  return values[static_cast<int>(p)];
}

void ApplyPriority(TThreadPriority p) {
  // Best effort: raising above normal needs the right to.
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), NiceOf(p));
}

}  // namespace

namespace {

TVaParity ParityOf(const termios& tio) {
  if (!(tio.c_cflag & PARENB)) return TVaParity::paNone;
#ifdef CMSPAR
  if (tio.c_cflag & CMSPAR) return (tio.c_cflag & PARODD) ? TVaParity::paMark : TVaParity::paSpace;
#endif
  return (tio.c_cflag & PARODD) ? TVaParity::paOdd : TVaParity::paEven;
}

}  // namespace

TVaCustomComm::TVaCustomComm() {
  fBuffers.OnChange = [this] {
    if (IsOpen()) throw EVaCommError(kPortOpen);
    ApplyBuffers();
    ApplyDcb();
  };
  fEventChars.OnChange = [this] { ApplyDcb(); };
  fFlowControl.OnChange = [this] { ApplyDcb(); };
}

TVaCustomComm::~TVaCustomComm() {
  fDestroying = true;
  // No pause after this close: the pause lets a converter on the line settle before the port is
  // opened again, and a port being destroyed is not opened again. The programme's pages and runs
  // close their link (with the pause) before they go; only a port still open at its end (the
  // programme quitting, a test) closes without it.
  fCloseDelay = 0;
  OnClose = nullptr;
  Close();
  // A handler that closed the port on one of its own threads left them to end after it: they are
  // waited for here (or let go when this runs on one of them), never destroyed while joinable.
  ReleaseStoppedThreads();
}

void TVaCustomComm::Loaded() {
  if (fAutoOpen) Open();
}

namespace {
// Sets a line setting and applies it; a setting the device refuses leaves the one before it.
template <typename T, typename Apply>
void SetApplied(T& field, T value, Apply apply) {
  const T previous = field;
  field = value;
  try {
    apply();
  } catch (...) {
    field = previous;
    throw;
  }
}
}  // namespace

void TVaCustomComm::SetParity(TVaParity v) { SetApplied(fParity, v, [this] { ApplyDcb(); }); }
void TVaCustomComm::SetDatabits(TVaDatabits v) { SetApplied(fDatabits, v, [this] { ApplyDcb(); }); }
void TVaCustomComm::SetStopbits(TVaStopbits v) { SetApplied(fStopbits, v, [this] { ApplyDcb(); }); }
void TVaCustomComm::SetOptions(unsigned options) { SetApplied(fOptions, options, [this] { ApplyDcb(); }); }

void TVaCustomComm::SetBaudrate(TVaBaudrate rate) {
  const int user = fUserBaudrate;
  if (rate != brUser) fUserBaudrate = 0;
  try {
    SetApplied(fBaudrate, rate, [this] { ApplyDcb(); });
  } catch (...) {
    fUserBaudrate = user;
    throw;
  }
}

void TVaCustomComm::SetUserBaudrate(int bps) {
  const TVaBaudrate rate = fBaudrate;
  fBaudrate = brUser;
  try {
    SetApplied(fUserBaudrate, bps, [this] { ApplyDcb(); });
  } catch (...) {
    fBaudrate = rate;
    throw;
  }
}

int TVaCustomComm::BaudValueOf(TVaBaudrate rate) {
  static const int values[] = {0,     110,   300,   600,   1200,  2400,   4800,   9600,
                               14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
  return values[rate];
}

void TVaCustomComm::SetBaudrate(int bps) {
  for (int r = br110; r <= br256000; ++r)
    if (BaudValueOf(static_cast<TVaBaudrate>(r)) == bps) return SetBaudrate(static_cast<TVaBaudrate>(r));
  SetUserBaudrate(bps);
}

int TVaCustomComm::BaudValue() const { return fBaudrate == brUser ? fUserBaudrate : BaudValueOf(fBaudrate); }

void TVaCustomComm::SetEventPriority(TThreadPriority p) { fEventPriority = p; }

void TVaCustomComm::SetDirectWrite(bool v) {
  if (IsOpen()) throw EVaCommError(kPortOpen);
  fDirectWrite = v;
}

void TVaCustomComm::SetMonitorEvents(TVaCommEvents events) {
  if (IsOpen()) throw EVaCommError(kPortOpen);
  fMonitorEvents = events;
}

void TVaCustomComm::SetUpdateDCB(bool v) {
  if (IsOpen()) throw EVaCommError(kPortOpen);
  fUpdateDCB = v;
}

TVaLineState TVaCustomComm::ReadBack() const {
  TVaLineState state;
  const int fd = fFd.load();
  termios tio{};
  if (fd < 0 || ::tcgetattr(fd, &tio) != 0) return state;
  const speed_t speed = ::cfgetospeed(&tio);
  for (int baud : {110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400})
    if (SpeedOf(baud) == speed) state.Baudrate = baud;
  if (state.Baudrate == 0) state.Baudrate = std::max(SerialDeviceSpeed(fd), 0);  // a device's own speed
  switch (tio.c_cflag & CSIZE) {
    case CS5:
      state.Databits = TVaDatabits::db5;
      break;
    case CS6:
      state.Databits = TVaDatabits::db6;
      break;
    case CS7:
      state.Databits = TVaDatabits::db7;
      break;
    default:
      state.Databits = TVaDatabits::db8;
  }
  state.Parity = ParityOf(tio);
  state.Stopbits = (tio.c_cflag & CSTOPB) ? ((tio.c_cflag & CSIZE) == CS5 ? TVaStopbits::sb15 : TVaStopbits::sb2)
                                          : TVaStopbits::sb1;
  state.ParityCheck = tio.c_iflag & INPCK;
  state.HardwareFlow = tio.c_cflag & CRTSCTS;
  state.XonXoffOut = tio.c_iflag & IXON;
  state.XonXoffIn = tio.c_iflag & IXOFF;
  state.XonChar = tio.c_cc[VSTART];
  state.XoffChar = tio.c_cc[VSTOP];
  return state;
}

void TVaCustomComm::SetDeviceName(const std::string& name) {
  if (IsOpen()) throw EVaCommError(kPortOpen);
  fDeviceName = name;
}

void TVaCustomComm::SetPortNum(int n) {
  if (IsOpen()) throw EVaCommError(kPortOpen);
  fPortNum = n;
}

std::string TVaCustomComm::FormattedDeviceName() const {
  const size_t at = fDeviceName.find("%d");
  if (at == std::string::npos) return fDeviceName;
  return fDeviceName.substr(0, at) + std::to_string(fPortNum) + fDeviceName.substr(at + 2);
}

std::string TVaCustomComm::DevicePath(const std::string& deviceName) {
  if (deviceName.size() > 3 && (deviceName.compare(0, 3, "COM") == 0)) {
    const std::string digits = deviceName.substr(3);
    if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 6) {
      const int n = std::stoi(digits);
      if (n >= 1) return "/dev/ttyS" + std::to_string(n - 1);
    }
  }
  return deviceName;
}

namespace {

TVaCustomComm::TExceptionHandler& ApplicationExceptionHandler() {
  static TVaCustomComm::TExceptionHandler handler;
  return handler;
}

}  // namespace

void TVaCustomComm::HandleException(std::exception_ptr exception) {
  try {
    if (ApplicationExceptionHandler()) {
      ApplicationExceptionHandler()(exception);
      return;
    }
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zyn serial port: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "zyn serial port: unknown error\n");
  }
}

TVaCustomComm::TExceptionHandler TVaCustomComm::SetExceptionHandler(TExceptionHandler handler) {
  TExceptionHandler previous = std::move(ApplicationExceptionHandler());
  ApplicationExceptionHandler() = std::move(handler);
  return previous;
}

void TVaCustomComm::Open() {
  if (IsOpen()) throw EVaCommError(kPortOpen);
  OpenDevice();
  if (!IsOpen()) return;
  // The port's threads start their work once the opening has ended (see fStartGate); the threads
  // of the last opening have ended before (one not yet past the gate would wait there for good).
  std::unique_lock<std::mutex> gate(fStartGate, std::defer_lock);
  try {
    ApplyDcb();
    ApplyBuffers();
    ApplyTimeouts();
    ApplyEventMask();
    JoinStoppedThreads();
    gate.lock();
    StartThreads();
  } catch (...) {
    if (gate.owns_lock()) gate.unlock();
    StopThreads();
    CloseHandle();
    throw;
  }
  if (OnOpen) {
    try {
      OnOpen();
    } catch (...) {
      HandleException(std::current_exception());
    }
  }
}

void TVaCustomComm::OpenDevice() {
  const std::string name = FormattedDeviceName();
  const std::string path = DevicePath(name);
  fOpenErrno = 0;
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    fOpenErrno = code;
    if (code == ENOENT) throw EVaCommError("Specified device not found (" + name + ").");
    throw EVaCommError("Can't open specified device " + name + Format(" (Error %d, %s)", code));
  }
  // Exclusive: no second process (flock) and no second open of the terminal (TIOCEXCL).
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
    // Another program holds the port: flock answers EWOULDBLOCK, which counts as busy.
    const int code = errno == EWOULDBLOCK ? EBUSY : errno;
    fOpenErrno = code;
    ::close(fd);
    throw EVaCommError("Can't open specified device " + name + Format(" (Error %d, %s)", code));
  }
  fFd = fd;
}

void TVaCustomComm::ApplyDcb() {
  const int fd = fFd.load();
  if (fd < 0 || !fUpdateDCB) return;
  const int bps = BaudValue();
  const speed_t standard = SpeedOf(bps);
  termios tio{};
  if (bps <= 0) throw EVaCommError(Format("Error writing dcb (%d), %s", EINVAL));
  // 4 data bits, and 1.5 stop bits with more than 5 data bits, are beyond a POSIX line.
  if (fDatabits == TVaDatabits::db4 || (fStopbits == TVaStopbits::sb15 && fDatabits != TVaDatabits::db5))
    throw EVaCommError(Format("Error writing dcb (%d), %s", EINVAL));
  if (::tcgetattr(fd, &tio) != 0) throw EVaCommError(Format("Error writing dcb (%d), %s", errno));
  ::cfmakeraw(&tio);
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
#ifdef CMSPAR
  tio.c_cflag &= ~CMSPAR;
#endif
  static const tcflag_t sizes[] = {CS5, CS5, CS6, CS7, CS8};
  tio.c_cflag |= sizes[static_cast<int>(fDatabits)] | CLOCAL | CREAD;
  switch (fParity) {
    case TVaParity::paNone:
      break;
    case TVaParity::paOdd:
      tio.c_cflag |= PARENB | PARODD;
      break;
    case TVaParity::paEven:
      tio.c_cflag |= PARENB;
      break;
#ifdef CMSPAR
    case TVaParity::paMark:
      tio.c_cflag |= PARENB | PARODD | CMSPAR;
      break;
    case TVaParity::paSpace:
      tio.c_cflag |= PARENB | CMSPAR;
      break;
#else
    default:
      throw EVaCommError(Format("Error writing dcb (%d), %s", EINVAL));
#endif
  }
  if (fStopbits != TVaStopbits::sb1) tio.c_cflag |= CSTOPB;
  // Parity checking only means something with a parity bit on the line.
  tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | IGNPAR | PARMRK);
  if ((fOptions & coParityCheck) && fParity != TVaParity::paNone) tio.c_iflag |= INPCK;
  const TVaFlowControl& flow = fFlowControl;
  if (flow.OutCtsFlow() || flow.ControlRts() == TVaControlRts::rtsHandshake) tio.c_cflag |= CRTSCTS;
  if (flow.XonXoffOut()) tio.c_iflag |= IXON;
  if (flow.XonXoffIn()) tio.c_iflag |= IXOFF;
  tio.c_cc[VSTART] = fEventChars.XonChar();
  tio.c_cc[VSTOP] = fEventChars.XoffChar();
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  ::cfsetispeed(&tio, standard == B0 ? B38400 : standard);
  ::cfsetospeed(&tio, standard == B0 ? B38400 : standard);
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) throw EVaCommError(Format("Error writing dcb (%d), %s", errno));
  // A rate beyond the standard speeds: the device's own speed, where its driver takes one.
  if (standard == B0 && SetSerialDeviceSpeed(fd, bps) != bps)
    throw EVaCommError(Format("Error writing dcb (%d), %s", EINVAL));
  // Read back: a device that silently keeps other settings is an error, not a quiet 8N1.
  const TVaLineState back = ReadBack();
  const bool parityOk = back.Parity == fParity;
  if (back.Databits != (fDatabits == TVaDatabits::db4 ? TVaDatabits::db5 : fDatabits) || !parityOk ||
      (back.Stopbits != TVaStopbits::sb1) != (fStopbits != TVaStopbits::sb1) ||
      back.HardwareFlow != static_cast<bool>(tio.c_cflag & CRTSCTS) || back.XonXoffOut != flow.XonXoffOut() ||
      back.XonXoffIn != flow.XonXoffIn())
    throw EVaCommError(Format("Error writing dcb (%d), %s", EIO));
  // DTR and RTS under program control: on when enabled, off when disabled. A line without modem
  // control (a pseudo-terminal) refuses both, which is no error. RTS in handshake is the
  // terminal's hardware flow above; toggling RTS around each write has no terminal setting.
  if (flow.ControlDtr() != TVaControlDtr::dtrHandshake) {
    int bits = TIOCM_DTR;
    ::ioctl(fd, flow.ControlDtr() == TVaControlDtr::dtrEnabled ? TIOCMBIS : TIOCMBIC, &bits);
  }
  if (flow.ControlRts() == TVaControlRts::rtsDisabled || flow.ControlRts() == TVaControlRts::rtsEnabled) {
    int bits = TIOCM_RTS;
    ::ioctl(fd, flow.ControlRts() == TVaControlRts::rtsEnabled ? TIOCMBIS : TIOCMBIC, &bits);
  }
}

void TVaCustomComm::ApplyBuffers() {
  // The terminal driver keeps queues of its own size: ReadSize and WriteSize bound what the port
  // itself holds (the write thread's buffer, the input queue's 80 % mark).
}

void TVaCustomComm::ApplyTimeouts() {
  const int fd = fFd.load();
  if (fd < 0) return;
  // A read returns at once with what is in the input queue.
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) throw EVaCommError(Format("Error setting timeouts (%d), %s", errno));
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) throw EVaCommError(Format("Error setting timeouts (%d), %s", errno));
}

void TVaCustomComm::ApplyEventMask() {
  static const unsigned bits[] = {EV_BREAK, EV_CTS,     EV_DSR,    EV_ERR,     EV_RING,     EV_RLSD,  EV_RXCHAR,
                                  EV_TXEMPTY, EV_RXFLAG, EV_PERR, EV_RX80FULL, EV_EVENT1, EV_EVENT2};
  unsigned mask = 0;
  for (unsigned e = ceBreak; e <= ceEvent2; ++e)
    if (fMonitorEvents & (1u << e)) mask |= bits[e];
  // The write thread reports an empty output itself after each write.
  if (!fDirectWrite) mask &= ~EV_TXEMPTY;
  fEventMask = mask;
}

void TVaCustomComm::StartThreads() {
  const int fd = fFd.load();
  {
    // The counters of the line errors and the modem lines start from what the device holds now.
    serial_icounter_struct counts{};
    if (::ioctl(fd, TIOCGICOUNT, &counts) == 0) {
      fErrorCounts[0] = counts.frame, fErrorCounts[1] = counts.parity;
      fErrorCounts[2] = counts.overrun + counts.buf_overrun, fErrorCounts[3] = counts.brk;
    }
    int lines = 0;
    fLines = ::ioctl(fd, TIOCMGET, &lines) == 0 ? lines : -1;
    fPendingErrors = 0;
    fRxFull = false;
    fWritten = false;
  }
  // The threads of the last opening were joined by Open, before it took the gate.
  fStop = false;
  fAlive = std::make_shared<std::atomic<bool>>(true);
  // The threads wait at the gate until the opening has ended (Open holds it, see fStartGate).
  const auto passGate = [this] { const std::lock_guard<std::mutex> wait(fStartGate); };
  if (fEventMask != 0) {
    fWakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fWakeFd < 0) throw EVaCommError(Format("Error creating event thread (%d), %s", errno));
    fThread = std::thread([this, alive = fAlive, passGate] {
      passGate();
      EventLoop(*alive);
    });
  }
  if (!fDirectWrite) {
    {
      std::lock_guard<std::mutex> lock(fQueueLock);
      fWriterStop = false;
      fQueue.clear();
    }
    fWriter = std::thread([this, alive = fAlive, passGate] {
      passGate();
      WriteLoop(*alive);
    });
  }
}

void TVaCustomComm::StopThreads() {
  {
    std::lock_guard<std::mutex> lock(fQueueLock);
    fWriterStop = true;
  }
  fQueueCond.notify_all();
  fStop = true;
  if (fWakeFd >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(fWakeFd, &one, sizeof one);
  }
  const auto self = std::this_thread::get_id();
  const bool onOwnThread = (fWriter.joinable() && fWriter.get_id() == self) ||
                           (fThread.joinable() && fThread.get_id() == self);
  if (!onOwnThread) {
    JoinStoppedThreads();
    return;
  }
  // Closed by a handler on one of the port's own threads, which cannot wait for itself: the threads
  // end once the handler returns. The next open or the destructor waits for them; a port destroyed
  // inside the handler lets them go, and they end without touching it again.
  if (fDestroying) ReleaseStoppedThreads();
}

void TVaCustomComm::ReleaseStoppedThreads() {
  const auto self = std::this_thread::get_id();
  if (fWriter.joinable() && fWriter.get_id() == self) fAlive->store(false);
  if (fThread.joinable() && fThread.get_id() == self) fAlive->store(false);
  if (fWriter.joinable()) fWriter.get_id() == self ? fWriter.detach() : fWriter.join();
  if (fThread.joinable()) fThread.get_id() == self ? fThread.detach() : fThread.join();
  if (fWakeFd >= 0) ::close(fWakeFd);
  fWakeFd = -1;
}

void TVaCustomComm::JoinStoppedThreads() {
  const auto self = std::this_thread::get_id();
  if ((fWriter.joinable() && fWriter.get_id() == self) || (fThread.joinable() && fThread.get_id() == self))
    throw EVaCommError("Can't open the port again from its own event handler");
  if (fWriter.joinable()) fWriter.join();
  if (fThread.joinable()) fThread.join();
  if (fWakeFd >= 0) ::close(fWakeFd);
  fWakeFd = -1;
}

unsigned TVaCustomComm::PolledEvents() {
  const int fd = fFd.load();
  if (fd < 0) return 0;
  unsigned mask = 0;
  // The modem lines: a change of CTS, DSR or the carrier; the ring indicator's trailing edge.
  if (fLines >= 0 && (fEventMask & (EV_CTS | EV_DSR | EV_RLSD | EV_RING))) {
    int lines = 0;
    if (::ioctl(fd, TIOCMGET, &lines) == 0) {
      const int changed = lines ^ fLines;
      if (changed & TIOCM_CTS) mask |= EV_CTS;
      if (changed & TIOCM_DSR) mask |= EV_DSR;
      if (changed & TIOCM_CD) mask |= EV_RLSD;
      if ((changed & TIOCM_RNG) && !(lines & TIOCM_RNG)) mask |= EV_RING;
      fLines = lines;
    } else {
      fLines = -1;
    }
  }
  // The line errors and breaks the device counted.
  serial_icounter_struct counts{};
  if (::ioctl(fd, TIOCGICOUNT, &counts) == 0) {
    const int now[4] = {counts.frame, counts.parity, counts.overrun + counts.buf_overrun, counts.brk};
    static const unsigned flags[4] = {CE_FRAME, CE_RXPARITY, CE_OVERRUN, CE_BREAK};
    unsigned errors = 0;
    for (int i = 0; i < 4; ++i) {
      if (now[i] > fErrorCounts[i]) errors |= flags[i];
      fErrorCounts[i] = now[i];
    }
    if (errors) {
      NoteLineErrors(errors);
      if (errors & (CE_FRAME | CE_RXPARITY | CE_OVERRUN)) mask |= EV_ERR;
      if (errors & CE_BREAK) mask |= EV_BREAK | EV_ERR;
    }
  }
  // The input queue reached 80 % of its size.
  if (fEventMask & EV_RX80FULL) {
    int waiting = 0;
    const bool full = ::ioctl(fd, FIONREAD, &waiting) == 0 &&
                      static_cast<uint64_t>(waiting) * 10 >= static_cast<uint64_t>(fBuffers.ReadSize()) * 8;
    if (full && !fRxFull) mask |= EV_RX80FULL;
    fRxFull = full;
  }
  // The last byte written has left the output queue.
  if ((fEventMask & EV_TXEMPTY) && fWritten) {
    int queued = 0;
    if (::ioctl(fd, TIOCOUTQ, &queued) == 0 && queued == 0) {
      fWritten = false;
      mask |= EV_TXEMPTY;
    }
  }
  return mask & fEventMask;
}

void TVaCustomComm::NoteLineErrors(unsigned errors) {
  fPendingErrors.fetch_or(errors);
  if (const auto display = Display()) display->LineError(errors);
}

void TVaCustomComm::EventLoop(const std::atomic<bool>& alive) {
  ApplyPriority(fEventPriority);
  const int fd = fFd.load();
  auto lost = [this](const std::string& why) {
    if (const auto display = Display()) display->LineLost();
    if (OnLineLost) {
      const std::function<void(const std::string&)> run = OnLineLost;  // the port may go inside
      try {
        run(why);
      } catch (...) {
      }
    }
  };
  auto dispatch = [this, &alive](unsigned mask) {
    // A handler's exception goes to the application's exception handler; the thread goes on.
    try {
      if (mask & EV_RXCHAR) HandleRxChar();
      if (!alive || fStop) return;  // a handler closed or destroyed the port
      mask &= ~EV_RXCHAR;
      if (mask) HandleEvents(mask);
    } catch (...) {
      HandleException(std::current_exception());
    }
  };
  // The lines, counters and queues are looked at every 50 ms while such an event is asked for.
  const unsigned polled = EV_CTS | EV_DSR | EV_RLSD | EV_RING | EV_BREAK | EV_ERR | EV_RX80FULL | EV_TXEMPTY;
  while (!fStop) {
    const bool lines = fLines >= 0 && (fEventMask & (EV_CTS | EV_DSR | EV_RLSD | EV_RING));
    const bool look = lines || (fEventMask & (polled & ~(EV_CTS | EV_DSR | EV_RLSD | EV_RING)));
    const short wanted = (fEventMask & EV_RXCHAR) ? POLLIN : 0;
    pollfd fds[2] = {{fd, wanted, 0}, {fWakeFd, POLLIN, 0}};
    const int ready = ::poll(fds, 2, look ? 50 : -1);
    if (fStop) break;
    if (ready < 0) {
      if (errno == EINTR) continue;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    int count = 0;
    try {
      count = (fds[0].revents & POLLIN) ? InQueueCount() : 0;
    } catch (const std::exception& e) {
      // The line is gone (an adapter pulled out): reported once; the thread ends, writes fail
      // and the owner closes the port.
      lost(e.what());
      break;
    }
    if (count <= 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      // A hang-up or an error of the line with nothing left to read: the line is gone (the
      // port is opened with CLOCAL, so a serial line without carrier never hangs up).
      lost("hang-up");
      break;
    }
    unsigned mask = count > 0 ? EV_RXCHAR : 0;
    if (count > 0)
      if (const auto display = Display()) display->Received(static_cast<size_t>(count));
    mask |= PolledEvents();
    if (mask) {
      dispatch(mask);
      if (!alive) return;  // the port was destroyed by a handler: nothing of it is touched again
    } else if (fds[0].revents) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void TVaCustomComm::HandleRxChar() {
  const int n = InQueueCount();
  if (n <= 0) return;
  const std::vector<TRegisteredHandler> handlers = DataHandlers();
  if (!handlers.empty()) {
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    const size_t got = ReadBuf(bytes.data(), bytes.size());
    const std::shared_ptr<std::atomic<bool>> alive = fAlive;
    for (const TRegisteredHandler& handler : handlers) {
      handler.Data(bytes.data(), got);
      if (!*alive) return;  // the handler destroyed the port
    }
    if (OnRxBuf) {
      const std::function<void(const uint8_t*, size_t)> run = OnRxBuf;  // the port may go inside
      run(bytes.data(), got);
    }
    return;
  }
  if (OnRxChar) {
    // A copy runs: a handler that destroys the port frees the port's own.
    const std::function<void(int)> run = OnRxChar;
    run(n);
  } else {
    // Nobody takes the bytes: they are read away so that the queue does not fill.
    uint8_t sink[4096];
    ReadBuf(sink, sizeof sink);
  }
}

void TVaCustomComm::HandleEvents(unsigned mask) {
  if (mask & EV_ERR) {
    const TVaCommStatus status = GetStatus();
    if (status.Errors != 0 && OnError) {
      // Its exception goes to the application's handler; the other events of the batch follow.
      const std::shared_ptr<std::atomic<bool>> alive = fAlive;
      const std::function<void(unsigned)> run = OnError;  // the port may go inside
      try {
        run(status.Errors);
      } catch (...) {
        HandleException(std::current_exception());
      }
      if (!*alive) return;  // the handler destroyed the port
    }
  }
  // The registered data handlers are told the batch.
  for (const TRegisteredHandler& handler : DataHandlers()) {
    if (!handler.Events) continue;
    const std::shared_ptr<std::atomic<bool>> alive = fAlive;
    handler.Events(mask);
    if (!*alive) return;  // the handler destroyed the port
  }
  const std::pair<unsigned, std::function<void()>*> events[] = {
      {EV_RXFLAG, &OnRxFlag}, {EV_CTS, &OnCts},         {EV_DSR, &OnDsr},        {EV_RING, &OnRing},
      {EV_RLSD, &OnRlsd},     {EV_TXEMPTY, &OnTxEmpty}, {EV_BREAK, &OnBreak},    {EV_PERR, &OnPErr},
      {EV_RX80FULL, &OnRx80Full}, {EV_EVENT1, &OnEvent1}, {EV_EVENT2, &OnEvent2}};
  const std::shared_ptr<std::atomic<bool>> alive = fAlive;
  for (const auto& [bit, handler] : events) {
    if (!(mask & bit) || !*handler) continue;
    // A copy runs: a handler that destroys the port frees the port's own.
    const std::function<void()> run = *handler;
    run();
    if (!*alive) return;  // the handler destroyed the port
  }
}

TVaCommStatus TVaCustomComm::GetStatus() {
  std::lock_guard<std::mutex> guard(fReadLock);
  TVaCommStatus status;
  const int fd = fFd.load();
  if (fd < 0) return status;
  if (::ioctl(fd, FIONREAD, &status.InQueue) != 0)
    throw EVaCommError(Format("Error retrieving statistics (%d), %s", errno));
  if (::ioctl(fd, TIOCOUTQ, &status.OutQueue) != 0) status.OutQueue = 0;
  status.Errors = fPendingErrors.exchange(0);
  return status;
}

int TVaCustomComm::RegisterDataHandler(TVaDataHandler handler, TVaEventsHandler events) {
  std::lock_guard<std::mutex> guard(fHandlerLock);
  fDataHandlers.push_back({fNextHandler, std::move(handler), std::move(events)});
  return fNextHandler++;
}

void TVaCustomComm::UnregisterDataHandler(int id) {
  std::lock_guard<std::mutex> guard(fHandlerLock);
  std::erase_if(fDataHandlers, [id](const TRegisteredHandler& h) { return h.Id == id; });
}

std::vector<TVaCustomComm::TRegisteredHandler> TVaCustomComm::DataHandlers() {
  std::lock_guard<std::mutex> guard(fHandlerLock);
  return fDataHandlers;
}

void TVaCustomComm::CloseHandle() {
  std::lock_guard<std::mutex> read(fReadLock);
  std::lock_guard<std::mutex> write(fWriteLock);
  const int fd = fFd.exchange(-1);
  if (fd < 0) return;
  ::ioctl(fd, TIOCNXCL);
  ::flock(fd, LOCK_UN);
  ::close(fd);
}

void TVaCustomComm::Close() {
  if (!IsOpen()) return;
  StopThreads();
  CloseHandle();
  if (OnClose) {
    try {
      OnClose();
    } catch (...) {
    }
  }
  if (fCloseDelay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(fCloseDelay));
}

size_t TVaCustomComm::WriteBuf(const uint8_t* data, size_t count) {
  // A direct write waits for its completion up to the read time limit (Buffers().ReadTimeout).
  if (fDirectWrite) return WriteDirect(data, count, fBuffers.ReadTimeout());
  if (!IsOpen()) return 0;
  // Through the write thread: wait for room up to the write time limit.
  std::unique_lock<std::mutex> lock(fQueueLock);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(fBuffers.WriteTimeout());
  // The buffer holds WriteSize bytes: a block larger than that never fits and fails at once (no
  // wait could make room for it); nothing of it is queued.
  const size_t room = fBuffers.WriteSize();
  if (count > room ||
      !fQueueCond.wait_until(lock, deadline, [&] { return fQueue.size() + count <= room || fWriterStop; }))
    throw EVaCommError("Output buffer is full. Please check comm status.");
  if (fWriterStop) return 0;
  fQueue.insert(fQueue.end(), data, data + count);
  fQueueCond.notify_all();
  return count;
}

bool TVaCustomComm::Flush() {
  std::unique_lock<std::mutex> lock(fQueueLock);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(fBuffers.WriteTimeout());
  return fQueueCond.wait_until(lock, deadline, [&] { return fQueue.empty() || fWriterStop; }) && fQueue.empty();
}

void TVaCustomComm::WriteLoop(const std::atomic<bool>& alive) {
  ApplyPriority(fWritePriority);
  std::unique_lock<std::mutex> lock(fQueueLock);
  for (;;) {
    fQueueCond.wait(lock, [&] { return !fQueue.empty() || fWriterStop; });
    if (fWriterStop) return;
    // The bytes stay in the buffer while they are written: only those that reached the line are
    // removed, so that a line that takes a block only in parts (a slow reader) loses nothing of
    // it, and the room WriteBuf waits for and Flush's empty buffer count the bytes in flight.
    const std::vector<uint8_t> bytes(fQueue.begin(), fQueue.end());
    lock.unlock();
    size_t written = 0;
    bool failed = false;
    try {
      written = WriteAvailable(bytes.data(), bytes.size(), fBuffers.WriteTimeout());
    } catch (const std::exception&) {
      failed = true;  // a device error: the buffer's bytes are given up, as the line is gone
    }
    if (!failed && written == 0 && !IsOpen()) failed = true;  // the device went meanwhile
    bool empty = false;
    lock.lock();
    if (failed)
      fQueue.clear();
    else
      fQueue.erase(fQueue.begin(), fQueue.begin() + static_cast<std::ptrdiff_t>(written));
    empty = fQueue.empty();
    fQueueCond.notify_all();
    lock.unlock();
    // The write thread tells an empty output (or a failed write) itself, whatever MonitorEvents
    // holds: OnTxEmpty runs when it is assigned. While bytes remain it goes on writing them.
    try {
      if (failed)
        HandleEvents(EV_ERR);
      else if (empty)
        HandleEvents(EV_TXEMPTY);
    } catch (...) {
      HandleException(std::current_exception());
    }
    if (!alive) return;  // the port was destroyed by a handler
    lock.lock();
  }
}

size_t TVaCustomComm::WriteDirect(const uint8_t* data, size_t count, uint32_t timeoutMs) {
  // A direct write that does not complete in time answers 0.
  return WriteAvailable(data, count, timeoutMs) == count ? count : 0;
}

size_t TVaCustomComm::WriteAvailable(const uint8_t* data, size_t count, uint32_t timeoutMs) {
  std::lock_guard<std::mutex> guard(fWriteLock);
  const int fd = fFd.load();
  if (fd < 0) return 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  size_t done = 0;
  // What went on the line, also when the rest does not.
  struct TTell {
    const TVaCustomComm& comm;
    const size_t& done;
    ~TTell() {
      if (const auto display = comm.Display(); display && done > 0) display->Sent(done);
    }
  } tell{*this, done};
  while (done < count) {
    const ssize_t n = ::write(fd, data + done, count - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      fWritten = true;
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) throw EVaCommError(Format("Write error (%d), %s", errno));
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLOUT, 0};
    ::poll(&p, 1, static_cast<int>(left.count()));
  }
  return done;
}

void TVaCustomComm::SetDisplay(std::shared_ptr<IVaDisplay> display) {
  std::lock_guard<std::mutex> guard(fDisplayLock);
  fDisplay = std::move(display);
}

std::shared_ptr<IVaDisplay> TVaCustomComm::Display() const {
  std::lock_guard<std::mutex> guard(fDisplayLock);
  return fDisplay;
}

size_t TVaCustomComm::ReadBuf(uint8_t* buffer, size_t maximum) {
  std::lock_guard<std::mutex> guard(fReadLock);
  const int fd = fFd.load();
  if (fd < 0 || maximum == 0) return 0;
  const ssize_t n = ::read(fd, buffer, maximum);
  if (n >= 0) return static_cast<size_t>(n);
  // EIO is what a tty answers once its line hung up (an adapter pulled): the event thread tells
  // that as a lost line, in German; a read error here would only add a second, English message.
  if (errno == EAGAIN || errno == EINTR || errno == EIO) return 0;
  throw EVaCommError(Format("Read error (%d), %s", errno));
}

int TVaCustomComm::InQueueCount() {
  std::lock_guard<std::mutex> guard(fReadLock);
  const int fd = fFd.load();
  if (fd < 0) return 0;
  int count = 0;
  if (::ioctl(fd, FIONREAD, &count) != 0) throw EVaCommError(Format("Error retrieving statistics (%d), %s", errno));
  return count;
}

void TVaCustomComm::FlushInput() {
  std::lock_guard<std::mutex> guard(fReadLock);
  const int fd = fFd.load();
  if (fd >= 0) ::tcflush(fd, TCIFLUSH);
}

bool TVaCustomComm::SetRtsLine(bool on) {
  if (fFlowControl.ControlRts() == TVaControlRts::rtsHandshake || fFlowControl.ControlRts() == TVaControlRts::rtsToggle)
    throw EVaCommError("RTS line updates not allowed when flowcontrol is set to Handshake or Toggle.");
  const int fd = fFd.load();
  if (fd < 0) return false;
  int bits = TIOCM_RTS;
  if (::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0) return true;
  const int code = errno;
  if (IsNoModemLines(code)) return false;
  throw EVaCommError(Format("Error calling comm function (%d), %s", code));
}

}  // namespace zyn
