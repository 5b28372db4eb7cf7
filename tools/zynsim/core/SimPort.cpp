/*
 * Connects the simulator to a pseudo-terminal or serial device and runs it on a thread of its own.
 * OpenPty or OpenDevice must come first: Start does nothing without an open descriptor, and
 * SetLink links to the stored path. Loop polls the line and a wake-up eventfd and feeds each byte
 * to a frame decoder. Each complete frame goes to the simulator under its lock, and the answer is
 * written back through WritePaced. Stop sets the shared stop flag and signals the eventfd so the
 * blocked poll returns. WritePaced and CloseLine take one mutex, so the line is not closed in the
 * middle of a write.
 */
#include "tools/zynsim/core/SimPort.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

namespace zyn::sim {

namespace {

// Raw mode with VMIN and VTIME at 0 lets read return at once with whatever is there, and CLOCAL
// ignores the modem-control lines. A descriptor that is no terminal fails tcgetattr and is left
// unchanged.
void MakeRaw(int fd) {
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return;
  ::cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  ::cfsetispeed(&tio, B19200);
  ::cfsetospeed(&tio, B19200);
  ::tcsetattr(fd, TCSANOW, &tio);
}

// Writes until done, the line refuses, or stop is set (a hang-up must not wait for a reader that
// never comes).
void WriteAll(int fd, const uint8_t* data, size_t count, const std::atomic<bool>& stop) {
  size_t done = 0;
  while (done < count && !stop) {
    const ssize_t n = ::write(fd, data + done, count - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else {
      // Any other error, or a write of zero bytes, gives up on the rest of the data.
      return;
    }
  }
}

}  // namespace

TSimPort::TSimPort(TSTMSimulator& simulator) : fSim(simulator) {}

// Stop comes first so the thread no longer uses the descriptors closed here; CloseLine sets them
// to -1, so a line already hung up is not closed twice.
TSimPort::~TSimPort() {
  Stop();
  if (!fLink.empty()) ::unlink(fLink.c_str());
  if (fHoldFd >= 0) ::close(fHoldFd);
  if (fFd >= 0) ::close(fFd);
}

std::string TSimPort::OpenPty() {
  fFd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fFd < 0 || ::grantpt(fFd) != 0 || ::unlockpt(fFd) != 0)
    throw std::runtime_error(std::string("pseudo-terminal: ") + std::strerror(errno));
  char name[128];
  if (::ptsname_r(fFd, name, sizeof name) != 0) throw std::runtime_error("pseudo-terminal: no name");
  fPath = name;
  // Holding the terminal side open keeps the master from reporting a hang-up whenever the program
  // on that side closes it, and it lets the raw 19200-baud settings be applied there.
  fHoldFd = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fHoldFd >= 0) MakeRaw(fHoldFd);
  ::fcntl(fFd, F_SETFL, ::fcntl(fFd, F_GETFL) | O_NONBLOCK);
  return fPath;
}

void TSimPort::OpenDevice(const std::string& path) {
  fFd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fFd < 0) throw std::runtime_error(path + ": " + std::strerror(errno));
  MakeRaw(fFd);
  fPath = path;
}

void TSimPort::Start() {
  if (fThread.joinable() || fFd < 0) return;
  // A fresh eventfd for each run; Stop closes it after joining.
  fWakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  fStop = false;
  fThread = std::thread([this] { Loop(); });
}

void TSimPort::Stop() {
  if (!fThread.joinable()) return;
  fStop = true;
  const uint64_t one = 1;
  // Writing to the eventfd makes it readable, which wakes the poll in Loop even when no byte
  // arrives on the line.
  [[maybe_unused]] auto n = ::write(fWakeFd, &one, sizeof one);
  fThread.join();
  ::close(fWakeFd);
  fWakeFd = -1;
}

void TSimPort::Hangup() {
  Stop();
  CloseLine();
}

void TSimPort::SetLink(const std::string& link) {
  ::unlink(link.c_str());
  if (::symlink(fPath.c_str(), link.c_str()) != 0)
    throw std::runtime_error("link " + link + ": " + std::strerror(errno));
  fLink = link;
}

void TSimPort::CloseLine() {
  std::lock_guard<std::mutex> guard(fWriteMutex);
  // The device node goes first, as when the adapter is pulled out: the terminal's number may be
  // given to another terminal at once, the link never leads there.
  if (!fLink.empty()) ::unlink(fLink.c_str());
  fLink.clear();
  if (fHoldFd >= 0) ::close(fHoldFd);
  if (fFd >= 0) ::close(fFd);
  fHoldFd = fFd = -1;
}

bool TSimPort::RunDueCommands(const std::vector<std::string>& commands) {
  bool lineGone = false;
  for (const std::string& command : commands) {
    // The line is closed only once even when both words are due. "quit" is still passed on to
    // OnCommand afterwards; "hangup" never is.
    if (command == "hangup" || command == "quit") {
      if (!lineGone) CloseLine();
      lineGone = true;
    }
    if (command != "hangup" && OnCommand) OnCommand(command);
  }
  return !lineGone;
}

void TSimPort::WriteRaw(const std::vector<uint8_t>& bytes) { WritePaced(bytes); }

std::chrono::nanoseconds TSimPort::ByteTime() const {
  const int baud = fBaud;
  // Ten bits per byte: at 19200 baud, 10'000'000'000 / 19200 gives 520833 ns, about half a
  // millisecond a byte; a rate of 0 turns pacing off.
  return baud > 0 ? std::chrono::nanoseconds(10'000'000'000LL / baud) : std::chrono::nanoseconds(0);
}

void TSimPort::WritePaced(const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> guard(fWriteMutex);
  const auto byteTime = ByteTime();
  if (byteTime.count() == 0) {
    WriteAll(fFd, bytes.data(), bytes.size(), fStop);
    return;
  }
  // A few bytes at a time, each piece when the line would have carried the ones before it.
  constexpr size_t kPiece = 8;
  const auto start = std::chrono::steady_clock::now();
  // Example with 20 bytes: pieces of 8, 8 and 4 start at 0, 8 and 16 byte times, and the final
  // sleep holds the caller until 20 byte times have passed, so the next write cannot start early.
  for (size_t done = 0; done < bytes.size(); done += kPiece) {
    std::this_thread::sleep_until(start + byteTime * static_cast<long>(done));
    WriteAll(fFd, bytes.data() + done, std::min(kPiece, bytes.size() - done), fStop);
  }
  std::this_thread::sleep_until(start + byteTime * static_cast<long>(bytes.size()));
}

void TSimPort::Loop() {
  TSimFrameDecoder decoder;
  uint8_t buffer[4096];
  // lineFree is the moment at which the last byte read so far would have finished arriving on a
  // line at the set rate.
  auto lineFree = std::chrono::steady_clock::now();
  while (!fStop) {
    pollfd fds[2] = {{fFd, POLLIN, 0}, {fWakeFd, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
    if (fStop) break;
    if (!(fds[0].revents & POLLIN)) {
      // A hang-up or error without data would make poll return again at once; the pause keeps the
      // loop from spinning.
      if (fds[0].revents) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    const ssize_t n = ::read(fFd, buffer, sizeof buffer);
    if (n <= 0) {
      // The descriptor is non-blocking, so a read after a spurious wake-up returns -1; the short
      // sleep avoids a tight loop.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    // The PC's bytes come in no faster than the line carries them.
    const auto now = std::chrono::steady_clock::now();
    if (lineFree < now) lineFree = now;
    for (ssize_t i = 0; i < n; ++i) {
      lineFree += ByteTime();
      auto frame = decoder.Feed(buffer[i]);
      if (!frame) continue;
      // The frame is handled only when its last byte would have arrived, even if the terminal
      // delivered everything at once.
      std::this_thread::sleep_until(lineFree);
      int delay = 0;
      std::vector<uint8_t> out;
      std::vector<std::string> due;
      {
        // The simulator is read and changed only under its lock, which main's command handler also
        // takes; the lock is released before anything slow happens.
        auto lock = fSim.Lock();
        out = fSim.HandleFrame(*frame, delay);
        due = fSim.TakeDueCommands();
      }
      // Due commands run before the delay and the answer. When one of them took the line away, the
      // thread ends here without writing the answer.
      if (!due.empty() && !RunDueCommands(due)) return;
      if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      if (!out.empty()) WritePaced(out);
      // Moving lineFree up to now keeps the time spent handling and answering from counting as
      // wire time for the next bytes.
      if (lineFree < std::chrono::steady_clock::now()) lineFree = std::chrono::steady_clock::now();
    }
  }
}

}  // namespace zyn::sim
