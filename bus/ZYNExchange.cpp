#include "bus/ZYNExchange.h"

#include "bus/BusWait.h"
#include "bus/Swallow.h"
#include "bus/VaComm.h"
#include "model/base/Cp1252.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace zyn {

TZYNCriticalSection GRxLock;
TZYNCriticalSection GTxLock;

namespace {

using namespace std::chrono_literals;

// The module's own reaction time, added to the wire time of a telegram and its answer.
constexpr int kLatencyMs = 20;
// The longest pause before a request while answers of earlier ones are still owed.
constexpr auto kSettleCap = 12000ms;
// How long the port's thread gets to read what is already queued before a new request.
constexpr auto kDrainWait = 50ms;
// After its last send, how long a finished request may still receive a late answer: its
// time-out, once more (at most a second) and this.
constexpr auto kLateWindow = 500ms;
// Finished requests kept on record at most.
constexpr size_t kOwedLimit = 64;
// The longest a record of an answer still owed is kept for a peer that answers late.
constexpr auto kEatCap = 60000ms;
// The answer length assumed for the wire time when a request does not say.
constexpr size_t kUnknownAnswerLength = 64;
// 8N1: start bit, 8 data bits, stop bit.
constexpr int kBitsPerByte = 10;

// Commands that control modules send to the PC on their own.
bool IsSpontaneous(uint8_t command) { return command == 0x12 || command == 0x20 || command == 0x29; }


std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string text;
  char hex[4];
  for (uint8_t b : bytes) {
    std::snprintf(hex, sizeof hex, " %02X", b);
    text += hex;
  }
  return text;
}

}  // namespace

bool TZYNAnswerRule::HoldsSequence(uint8_t b) const {
  return Sequence >= 0 && ((b - Sequence) & 0xFF) < std::max(SequenceSpan, 1);
}

bool TZYNAnswerRule::Fits(const uint8_t* bytes, size_t count) const {
  if (count < std::max<size_t>(MinLength, 3) || count > MaxLength) return false;
  if (!Status.empty() && std::find(Status.begin(), Status.end(), bytes[2]) == Status.end()) return false;
  if (Sequence < 0) return true;
  return count > 3 ? HoldsSequence(bytes[3]) : SequenceMayLack;
}

TZYNExchange::Clock::duration TZYNExchange::LateWindow(uint16_t timeout) {
  const auto t = std::chrono::milliseconds(timeout);
  return t + std::min<Clock::duration>(t, 1000ms) + kLateWindow;
}

bool TZYNAnswerRule::CouldPassFor(const TZYNAnswerRule& other) const {
  if (MinLength > other.MaxLength || other.MinLength > MaxLength) return false;
  if (Sequence >= 0 && other.Sequence >= 0 && !SequenceMayLack && !other.SequenceMayLack) {
    bool shared = false;
    for (int i = 0; i < std::max(SequenceSpan, 1) && !shared; ++i)
      shared = other.HoldsSequence(static_cast<uint8_t>(Sequence + i));
    if (!shared) return false;
  }
  const std::vector<uint8_t>& wanted = other.Success.empty() ? other.Status : other.Success;
  if (Status.empty() || wanted.empty()) return true;
  return std::any_of(Status.begin(), Status.end(),
                     [&](uint8_t v) { return std::find(wanted.begin(), wanted.end(), v) != wanted.end(); });
}

TZYNExchange::TZYNExchange(TVaComm& port) : fPort(port), fEncoder(1024), fDecoder(1024) {}

void TZYNExchange::SetRecBuffSize(uint16_t n) {
  std::lock_guard<std::mutex> guard(fMutex);
  fRecBuffSize = std::max<uint16_t>(n, 8);
  fDecoder.SetSize(fRecBuffSize);
}

void TZYNExchange::SetSendBuffSize(uint16_t n) {
  fSendBuffSize = std::max<uint16_t>(n, 16);
  fEncoder.SetLimit(fSendBuffSize);
}

std::string TZYNExchange::Translate(const std::string& text) const {
  if (!Hooks.Translate) return text;
  try {
    return Hooks.Translate(text);
  } catch (...) {
    return text;
  }
}

void TZYNExchange::Debug(const std::string& text) {
  if (Hooks.Debug) Swallow([&] { Hooks.Debug(text); });
}

// --- state ---

void TZYNExchange::SetErrorLocked(TZYNCommError error, int code) {
  fTransError = error;
  fErrorCode = code;
}

void TZYNExchange::SetError(TZYNCommError error, int code) {
  std::lock_guard<std::mutex> guard(fMutex);
  SetErrorLocked(error, code);
}

TZYNCommError TZYNExchange::TakeError() {
  std::lock_guard<std::mutex> guard(fMutex);
  const auto error = static_cast<TZYNCommError>(fTransError);
  fTransError = errNone;
  return error;
}

int TZYNExchange::ErrorCode() const {
  std::lock_guard<std::mutex> guard(fMutex);
  return fErrorCode;
}

uint16_t TZYNExchange::RecCount() const {
  std::lock_guard<std::mutex> guard(fMutex);
  return static_cast<uint16_t>(fAnswer.size());
}

std::vector<uint8_t> TZYNExchange::Answer() const {
  std::lock_guard<std::mutex> guard(fMutex);
  return fAnswer;
}

int TZYNExchange::Outstanding() const {
  std::lock_guard<std::mutex> guard(fMutex);
  const auto now = Clock::now();
  int count = 0;
  for (const auto& owed : fOwed)
    if (owed.Expiry >= now) count += owed.Count;
  return count;
}

int TZYNExchange::LastSends() const {
  std::lock_guard<std::mutex> guard(fMutex);
  return fLastSends;
}

TZYNExchange::TWaits TZYNExchange::Waited() const {
  std::lock_guard<std::mutex> guard(fMutex);
  return fWaited;
}

bool TZYNExchange::Lost() const {
  std::lock_guard<std::mutex> guard(fMutex);
  return fLost;
}

std::optional<TZYNLateAnswer> TZYNExchange::AwaitLateAnswer(uint8_t station) {
  std::unique_lock<std::mutex> lock(fMutex);
  const auto now = Clock::now();
  auto until = now;
  for (const TOwed& o : fOwed)
    if (o.Count > 0 && o.Request.Station == station) until = std::max(until, o.Expiry);
  until = std::min(until, now + kSettleCap);
  auto found = [this, station] {
    return std::find_if(fLate.begin(), fLate.end(), [station](const TZYNLateAnswer& l) { return l.Station == station; });
  };
  TBusWait::WaitUntil(fCond, lock, until, [&] { return fLost || found() != fLate.end(); });
  const auto at = found();
  if (at == fLate.end()) return std::nullopt;
  const TZYNLateAnswer late = *at;
  fLate.erase(at);
  return late;
}

bool TZYNExchange::WaitForLoss(Clock::time_point deadline) {
  std::unique_lock<std::mutex> lock(fMutex);
  return TBusWait::WaitUntil(fCond, lock, deadline, [this] { return fLost; });
}

void TZYNExchange::PortLost(const std::string& device) {
  {
    std::lock_guard<std::mutex> guard(fMutex);
    if (fLost) return;
    fLost = true;
    fLostDevice = device;
  }
  fCond.notify_all();
  Debug("port lost: " + device);
  if (Hooks.Lost) Swallow([&] { Hooks.Lost(); });
}

void TZYNExchange::PortNotOpened(const std::string& reason) {
  {
    std::lock_guard<std::mutex> guard(fMutex);
    fLost = true;
    fLostReported = true;  // the caller shows the reason (the link's open error) where it reports the failure
    fNotOpenedText = reason;
  }
  fCond.notify_all();
  Debug("port not opened");
}

bool TZYNExchange::NotOpened() const {
  std::lock_guard<std::mutex> guard(fMutex);
  return !fNotOpenedText.empty();
}

void TZYNExchange::PortOpened() {
  std::lock_guard<std::mutex> guard(fMutex);
  fNotOpenedText.clear();
  fLost = false;
  fLostReported = false;
  fOverflowReported = false;
}

void TZYNExchange::ReportListenedOverflow() {
  bool overflow = false;
  {
    std::lock_guard<std::mutex> guard(fMutex);
    // A pending wait reports its own frames' overflow when it ends.
    if (fPending.Active) return;
    overflow = fOverflowPending && !fOverflowReported;
    if (overflow) fOverflowReported = true;
    fOverflowPending = false;
  }
  if (overflow && Hooks.Message) Swallow([&] { Hooks.Message(Translate(Ansi("Überlauf!"))); });
}

void TZYNExchange::Reset() {
  std::lock_guard<std::mutex> guard(fMutex);
  fOwed.clear();
  fPast.clear();
  fLateness = {};
  fLate.clear();
  fPending.Active = false;
  fDecoder.Reset();
}

std::string TZYNExchange::LostText() const {
  std::string device;
  {
    std::lock_guard<std::mutex> guard(fMutex);
    if (!fNotOpenedText.empty()) return fNotOpenedText;
    device = fLostDevice;
  }
  std::string text = Translate(
      Ansi("Die Verbindung über %s ist abgebrochen. Bitte prüfen Sie den Anschluss der Schnittstelle und des Buskabels."));
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, Utf8ToAnsi(device));
  return text;
}

void TZYNExchange::ReportLost() {
  {
    std::lock_guard<std::mutex> guard(fMutex);
    if (fLostReported) return;
    fLostReported = true;
  }
  if (!Hooks.Message) return;
  const std::string text = LostText();
  Swallow([&] { Hooks.Message(text); });
}

// --- time ---

uint16_t TZYNExchange::EffectiveTimeout(const TZYNRequest& request) const {
  const int base = request.Timeout ? request.Timeout : fSettings.CurrentTimeout.load();
  size_t answer = request.AnswerLength;
  if (answer == 0) answer = std::min<size_t>(request.Answer.MaxLength, kUnknownAnswerLength);
  answer = std::min<size_t>(answer, fRecBuffSize);
  const size_t wireBytes = MaxWireBytes(request.Bytes.size() + 2) + MaxWireBytes(answer);
  const int baud = std::max(fPort.BaudValue(), 1);
  const int wireMs = static_cast<int>(std::ceil(static_cast<double>(wireBytes) * kBitsPerByte * 1000.0 / baud));
  return static_cast<uint16_t>(std::clamp(std::max(base, wireMs + kLatencyMs), 1, 65535));
}

int TZYNExchange::AnswerTurnaroundMs(const TZYNRequest& request) const {
  size_t answer = request.AnswerLength;
  if (answer == 0) answer = std::min<size_t>(request.Answer.MaxLength, kUnknownAnswerLength);
  answer = std::min<size_t>(answer, fRecBuffSize);
  const int baud = std::max(fPort.BaudValue(), 1);
  return static_cast<int>(std::ceil(static_cast<double>(MaxWireBytes(answer)) * kBitsPerByte * 1000.0 / baud)) +
         kLatencyMs;
}

TZYNExchange::Clock::duration TZYNExchange::TimeBound(const TZYNRequest& request) const {
  const int repeats = request.Repeats < 0 ? fSettings.SendRepeat : request.Repeats;
  const int pause = fSettings.TimeoutFix ? fSettings.TIFDelay.load() : 0;
  return (repeats + 1) * std::chrono::milliseconds(EffectiveTimeout(request) + pause) + kDrainWait +
         std::min<Clock::duration>(LateWindow(EffectiveTimeout(request)), kSettleCap);
}

// --- sending ---

void TZYNExchange::Begin(const TZYNRequest& request) {
  {
    // What went out is counted for this exchange from here on.
    std::lock_guard<std::mutex> guard(fMutex);
    fLastSends = 0;
  }
  fDraft = request;
  fEncoder.SetLimit(fSendBuffSize);
  fEncoder.Begin(fSettings.PCAdresse, request.Station);
}

void TZYNExchange::Add(uint8_t b) { fEncoder.Add(b); }

int TZYNExchange::WriteTelegram(const std::vector<uint8_t>& wire) {
  try {
    std::lock_guard<TZYNCriticalSection> tx(GTxLock);
    return static_cast<int>(fPort.WriteBuf(wire.data(), wire.size()));
  } catch (const std::exception& e) {
    // A serial line that refuses a write is gone (an adapter pulled out).
    Debug(std::string("write failed: ") + e.what());
    PortLost(TVaComm::DevicePath(fPort.DeviceName()));
    return -1;
  }
}

void TZYNExchange::Settle() {
  std::unique_lock<std::mutex> lock(fMutex);
  const uint8_t station = fDraft.Station;
  // The extra answers of repetitions are awaited while they are due; answers that could pass
  // for the new request's are awaited to the end of their late window.
  auto relevant = [&](const TOwed& owed) {
    return owed.Count > 0 && owed.Request.Station == station && owed.Request.Answer.CouldPassFor(fDraft.Answer) &&
           !(fDraft.Again && owed.Request.Bytes == fDraft.Bytes);
  };
  const auto now = Clock::now();
  auto until = now;
  for (const auto& owed : fOwed) {
    if (owed.Count <= 0) continue;
    until = std::max(until, relevant(owed) ? owed.Expiry : owed.ExpectedBy);
  }
  if (until <= now) return;
  until = std::min(until, now + kSettleCap);
  ++fWaited.Settles;
  auto settled = [&] {
    if (fLost) return true;
    const auto t = Clock::now();
    for (const auto& owed : fOwed)
      if (owed.Count > 0 && (relevant(owed) ? owed.Expiry : owed.ExpectedBy) > t) return false;
    return true;
  };
  TBusWait::WaitUntil(fCond, lock, until, settled);
}

void TZYNExchange::DiscardStaleInput() {
  // The port's thread reads what the line delivered so far; frames begun before the request
  // is registered carry an older tag and can never be its answer.
  const auto until = Clock::now() + kDrainWait;
  for (;;) {
    int queued = 0;
    Swallow([&] { queued = fPort.InQueueCount(); });
    if (queued <= 0 || Clock::now() >= until) break;
    std::this_thread::sleep_for(200us);
  }
}

void TZYNExchange::Prepare() {
  Settle();
  DiscardStaleInput();
  std::unique_lock<std::mutex> lock(fMutex);
  if (fPending.Active) Finish(lock);
  fDraft.Bytes.assign(fEncoder.Telegram().begin() + std::min<size_t>(2, fEncoder.Telegram().size()),
                      fEncoder.Telegram().end());
  fPending = TPending{};
  fPending.Request = fDraft;
  fPending.Timeout = EffectiveTimeout(fDraft);
  fPending.Tag = fNextTag++;
  if (fDraft.SequenceAt >= 0 && static_cast<size_t>(fDraft.SequenceAt) < fDraft.Bytes.size()) {
    fPending.FirstSequence = fDraft.Bytes[static_cast<size_t>(fDraft.SequenceAt)];
    fPending.Request.Answer.Sequence = fPending.FirstSequence;
    fPending.Request.Answer.SequenceSpan = 1;
  } else {
    fPending.Request.SequenceAt = -1;
  }
  fPending.Active = true;
  fDecoder.SetTag(fPending.Tag);
  fAnswer.clear();
}

int TZYNExchange::SendOnce() {
  if (fSettings.TimeoutFix) TBusWait::Delay(fSettings.TIFDelay);
  // The send is counted before the write: on a busy machine its answer can be read and judged
  // before the write returns, and a damaged answer is taken as the answer of a send only when that
  // send is counted (else it costs a time-out).
  {
    std::lock_guard<std::mutex> guard(fMutex);
    ++fPending.Sends;
  }
  const int written = WriteTelegram(fEncoder.Wire());
  std::lock_guard<std::mutex> guard(fMutex);
  // Only a telegram that went out is owed an answer.
  if (written <= 0) --fPending.Sends;
  fPending.LastSend = Clock::now();
  if (written > 0) fPending.SendTimes.push_back(fPending.LastSend);
  // The time-out runs from the end of the write, also after a failed one.
  fPending.Deadline = fPending.LastSend + std::chrono::milliseconds(fPending.Timeout);
  fPending.LongWaitTold = false;
  return written;
}

int TZYNExchange::Send(bool cancel, bool acknowledge) {
  if (acknowledge) {
    // An acknowledgement is a telegram like any other: none leaves the PC while a cancel is set,
    // and it keeps the adapter's pause.
    if (cancel) return 0;
    if (fSettings.TimeoutFix) TBusWait::Delay(fSettings.TIFDelay);
    fEncoder.Close();
    return WriteTelegram(fEncoder.Wire());
  }
  if (cancel || fEncoder.TooLong() || Lost()) {
    // Nothing leaves the PC; the wait that follows ends at once without an answer.
    {
      std::unique_lock<std::mutex> lock(fMutex);
      if (fPending.Active) Finish(lock);
      // The wait that follows belongs to this telegram, which has no answer.
      fPending.Answered = false;
      fAnswer.clear();
      if (cancel) SetErrorLocked(errCancel, 0);
    }
    if (fEncoder.TooLong()) Debug("telegram too long for the send buffer, not sent");
    return cancel ? 0 : -1;
  }
  if (!fEncoder.Closed()) {
    fEncoder.Close();
    Prepare();
  } else {
    // The same telegram once more on the caller's request: a repetition of the pending one.
    std::lock_guard<std::mutex> guard(fMutex);
    if (!fPending.Active) {
      fPending.Active = true;
      fPending.Answered = false;
    }
  }
  return SendOnce();
}

void TZYNExchange::NumberNextSend() {
  std::vector<uint8_t> bytes;
  {
    std::lock_guard<std::mutex> guard(fMutex);
    TZYNRequest& r = fPending.Request;
    if (r.SequenceAt < 0 || fPending.FirstSequence < 0) return;
    // Only the sends that went out carry a number; the next one takes the one after the last.
    const auto number = static_cast<uint8_t>(fPending.FirstSequence + static_cast<int>(fPending.SendTimes.size()));
    r.Bytes[static_cast<size_t>(r.SequenceAt)] = number;
    r.Answer.Sequence = number;
    r.Answer.SequenceSpan = 1;
    bytes = r.Bytes;
  }
  fEncoder.Begin(fSettings.PCAdresse, fPending.Request.Station);
  for (const uint8_t b : bytes) fEncoder.Add(b);
  fEncoder.Close();
}

int TZYNExchange::EarlierSendAnswered(const std::vector<uint8_t>& frame, uint64_t startTag) const {
  const TPending& p = fPending;
  if (!p.Active || p.Answered || startTag != p.Tag || p.Request.SequenceAt < 0 || p.FirstSequence < 0 ||
      p.SendTimes.size() < 2 || frame.size() < 6)
    return -1;
  TZYNRequest earlier = p.Request;
  earlier.Answer.Sequence = p.FirstSequence;
  earlier.Answer.SequenceSpan = static_cast<int>(p.SendTimes.size()) - 1;
  earlier.Answer.SequenceMayLack = false;
  if (!Belongs(earlier, frame)) return -1;
  return (frame[3] - p.FirstSequence) & 0xFF;
}

void TZYNExchange::Finish(std::unique_lock<std::mutex>& lock) {
  (void)lock;
  if (!fPending.Active) return;
  fPending.Active = false;
  fLastSends = fPending.Sends;
  const int owed = fPending.Sends - (fPending.Answered ? 1 : 0) - fPending.Extra - fPending.Damaged;
  if (owed <= 0) return;
  TOwed entry;
  entry.Request = fPending.Request;
  // The answers still owed to a numbered request echo the number of one of its sends.
  if (fPending.Request.SequenceAt >= 0 && fPending.FirstSequence >= 0 && !fPending.SendTimes.empty()) {
    entry.Request.Answer.Sequence = fPending.FirstSequence;
    entry.Request.Answer.SequenceSpan = static_cast<int>(fPending.SendTimes.size());
  }
  entry.Count = owed;
  entry.ExpectedBy = fPending.LastSend + std::chrono::milliseconds(fPending.Timeout);
  entry.Expiry = fPending.LastSend + LateWindow(fPending.Timeout);
  // A peer seen answering late keeps its records longer (twice the worst lateness seen), so that
  // its queued answers are still recognised as late ones; the wait before a request stays short.
  entry.EatUntil = entry.Expiry + std::min<Clock::duration>(2 * fLateness, kEatCap);
  entry.Timeout = fPending.Timeout;
  if (fPending.Answered) {
    // An answered repetition ends the request: its send before was lost, or that send's late
    // answer is the one taken and the repetition's comes right behind it (the module answers in
    // order). So the next request waits only for an answer's turnaround after the one taken, not
    // for the late window of a long command (the ten seconds of an erase); an answer that comes
    // later is known as late as long as the request then pending cannot take it.
    entry.Settled = true;
    const int turnaround = std::min<int>(fPending.Timeout, AnswerTurnaroundMs(fPending.Request));
    entry.ExpectedBy = entry.Expiry = fPending.AnsweredAt + std::chrono::milliseconds(turnaround);
  }
  fOwed.push_back(std::move(entry));
  while (fOwed.size() > kOwedLimit) fOwed.pop_front();
}

uint16_t TZYNExchange::Wait(const std::function<bool()>& cancelled) {
  std::unique_lock<std::mutex> lock(fMutex);
  bool timedOut = false, cancel = false;
  const int limit = fPending.Request.Repeats < 0 ? fSettings.SendRepeat : fPending.Request.Repeats;
  auto over = [this] { return fPending.Answered || fLost || !fPending.Active; };
  const uint16_t linkTimeout = fSettings.CurrentTimeout;
  // A cancel ends a command's wait that is longer than the link's own (an erase, a test of the
  // module) at once: nobody waits half a minute for a step that was called off. A short wait ends
  // at its next repetition, which is not sent.
  const bool longWait = fPending.Timeout > linkTimeout;
  auto calledOff = [&] { return longWait && cancelled && cancelled(); };
  auto ended = [this, &over, &calledOff] { return over() || fPending.RepeatNow || calledOff(); };
  while (!over()) {
    // A command with a fixed wait longer than the link's own (the erase's ten seconds) is told
    // once the link's own wait has passed without its answer: the user sees what the programme
    // waits for, not a window that seems to hang.
    auto until = fPending.Deadline;
    const bool tell = Hooks.LongWait && !fPending.LongWaitTold && fPending.Timeout > linkTimeout;
    if (tell) until = std::min(until, fPending.LastSend + std::chrono::milliseconds(linkTimeout));
    // A spoilt answer to every send so far: the repetition is due now.
    const bool woken = TBusWait::WaitUntil(fCond, lock, until, ended);
    // The wait ran to its own end before the send's deadline: the link's own wait passed (told
    // below), or the deadline was stretched meanwhile (an earlier send's answer came).
    if (!woken && Clock::now() < fPending.Deadline) {
      if (!tell) continue;
      fPending.LongWaitTold = true;
      const TZYNLongWait wait{fPending.Request.Station,
                              fPending.Request.Bytes.empty() ? uint8_t{0} : fPending.Request.Bytes[0],
                              fPending.Timeout,
                              linkTimeout,
                              fPending.Repeats,
                              limit};
      lock.unlock();
      Swallow([&] { Hooks.LongWait(wait); });
      lock.lock();
      continue;
    }
    if (woken && !fPending.RepeatNow) {
      cancel = !over();  // woken by nothing but the cancel
      break;
    }
    if (!woken) ++fWaited.Timeouts;
    fPending.RepeatNow = false;
    if (over()) break;
    if (fPending.Repeats >= limit) {
      timedOut = true;
      break;
    }
    ++fPending.Repeats;
    lock.unlock();
    if (Hooks.Unanswered) Swallow([&] { Hooks.Unanswered(); });
    // A repetition is not sent while a cancel is requested; the wait ends.
    cancel = cancelled && cancelled();
    if (!cancel) {
      NumberNextSend();
      SendOnce();
    }
    lock.lock();
    if (cancel) break;
  }
  const bool answered = fPending.Answered;
  const bool lost = fLost && !answered;
  if (!answered) {
    fAnswer.clear();
    if (lost)
      SetErrorLocked(errNoPort, 0);
    else if (cancel)
      SetErrorLocked(errCancel, 0);
    else if (timedOut)
      SetErrorLocked(errTimeout, 0);
  }
  Finish(lock);
  const auto count = static_cast<uint16_t>(answered ? fAnswer.size() : 0);
  // "Überlauf!" once while the port is open: a line full of noise would otherwise say it after
  // every request.
  const bool overflow = fOverflowPending && !fOverflowReported;
  if (overflow) fOverflowReported = true;
  fOverflowPending = false;
  lock.unlock();
  if (timedOut && Hooks.Unanswered) Swallow([&] { Hooks.Unanswered(); });
  if (timedOut && !lost && Hooks.Error) Swallow([&] { Hooks.Error(errTimeout, 0); });
  if (overflow && Hooks.Message) Swallow([&] { Hooks.Message(Translate(Ansi("Überlauf!"))); });
  if (lost) ReportLost();
  return count;
}

std::optional<std::vector<uint8_t>> TZYNExchange::Transact(const TZYNRequest& request,
                                                           const std::function<bool()>& cancelled) {
  Begin(request);
  for (uint8_t b : request.Bytes) Add(b);
  Send(cancelled && cancelled());
  if (Wait(cancelled) == 0) return std::nullopt;
  std::vector<uint8_t> answer = Answer();
  answer.resize(answer.size() - 2);  // without the FCS
  return answer;
}

// --- receiving ---

bool TZYNExchange::Belongs(const TZYNRequest& request, const std::vector<uint8_t>& frame) const {
  // frame with its FCS: the rule judges the bytes before it.
  const size_t n = frame.size() - 2;
  return frame[0] == request.Station && frame[1] == fSettings.PCAdresse && request.Answer.Fits(frame.data(), n);
}

void TZYNExchange::Receive(const uint8_t* data, size_t count) {
  std::vector<std::function<void()>> actions;
  {
    std::lock_guard<std::mutex> guard(fMutex);
    for (size_t i = 0; i < count; ++i) {
      switch (fDecoder.Feed(data[i])) {
        case TZYNFrameDecoder::kStart:
          if (fDecoder.CutOff() && TakeSpoilt(fDecoder.Cut().Bytes, fDecoder.Cut().StartTag, TSpoilt::Cut)) {
            const std::vector<uint8_t> cut = fDecoder.Cut().Bytes;
            actions.emplace_back([this, cut] { Debug("frame cut off on the line discarded:" + Hex(cut)); });
          }
          if (Hooks.TeleStart) actions.emplace_back(Hooks.TeleStart);
          break;
        case TZYNFrameDecoder::kFrame:
          HandleFrame(fDecoder.Frame(), actions);
          break;
        case TZYNFrameDecoder::kEmpty:  // C0 C1: no answer, no error
        case TZYNFrameDecoder::kNothing:
          break;
      }
    }
  }
  fCond.notify_all();
  // A handler that fails is reported to the application and the events after it still come.
  for (auto& action : actions) {
    try {
      action();
    } catch (...) {
      TVaCustomComm::HandleException(std::current_exception());
    }
  }
}

// Judges one complete frame with fMutex held; events are queued as actions for after.
void TZYNExchange::HandleFrame(const TZYNReceivedFrame& frame, std::vector<std::function<void()>>& actions) {
  // The handler runs after every frame of this read was judged. While every frame is passed on
  // (a monitor), the error state of its own frame is set again just before it, so that
  // E_TransError read in the handler is this frame's; a frame to the PC carries no error.
  auto block = [this, &actions](const std::vector<uint8_t>& bytes, bool toPc = false) {
    if (!Hooks.Block) return;
    const bool own = fSettings.GetAll;
    const int error = toPc ? errNone : fTransError, code = toPc ? 0 : fErrorCode;
    actions.emplace_back([this, bytes, own, error, code] {
      if (own) {
        std::lock_guard<std::mutex> guard(fMutex);
        SetErrorLocked(static_cast<TZYNCommError>(error), code);
      }
      Hooks.Block(bytes.data(), static_cast<int>(bytes.size()));
    });
  };
  auto error = [this, &actions](TZYNCommError e, int code) {
    if (Hooks.Error) actions.emplace_back([this, e, code] { Swallow([&] { Hooks.Error(e, code); }); });
  };
  auto teleEnd = [this, &actions] {
    if (Hooks.TeleEnd) actions.emplace_back(Hooks.TeleEnd);
  };
  const std::vector<uint8_t>& f = frame.Bytes;
  if (!frame.FcsOk) {
    if (frame.Overflow) fOverflowPending = true;
    TakeSpoilt(frame.Bytes, frame.StartTag, TSpoilt::Damaged);
    SetErrorLocked(errCRC, frame.Residue);
    actions.emplace_back([this, f] { Debug("frame with a wrong FCS discarded:" + Hex(f)); });
    block(f);
    error(errCRC, frame.Residue);
    return;
  }
  const uint8_t pc = fSettings.PCAdresse;
  const uint8_t sender = f[0], receiver = f[1], command = f[2];
  if (receiver == pc) {
    teleEnd();
    if (IsSpontaneous(command)) {
      if (fSettings.SendQuittung) {
        const uint8_t sequence = f.size() > 5 ? f[3] : 0;
        if (sender < 4) actions.emplace_back([this, sender, sequence] { SendAcknowledge(sender, sequence); });
        block(f, true);
      } else if (fSettings.GetAll) {
        block(f, true);
      }
      return;
    }
    // Late and extra answers of earlier requests first: the module answers in order.
    const auto now = Clock::now();
    for (const TOwed& o : fOwed)
      if (o.Count > 0 && o.EatUntil < now) fPast.push_back(o);
    while (fPast.size() > kOwedLimit) fPast.pop_front();
    std::erase_if(fPast, [now](const TOwed& o) { return o.Count <= 0 || o.ExpectedBy + kEatCap < now; });
    std::erase_if(fOwed, [now](const TOwed& o) { return o.EatUntil < now || o.Count <= 0; });
    // An answer begun after a request sent again went out may be that request's or the late one
    // of its identical forerunner: either confirms it.
    auto forerunner = [&](const TOwed& o) {
      return fPending.Active && fPending.Request.Again && frame.StartTag == fPending.Tag &&
             o.Request.Station == fPending.Request.Station && o.Request.Bytes == fPending.Request.Bytes;
    };
    // The pending request's own answer is not taken by a request that was answered already; one
    // still waiting for an answer goes first.
    const bool pendingTakes = fPending.Active && frame.StartTag == fPending.Tag && Belongs(fPending.Request, f);
    auto owes = [&](const TOwed& o, bool settled) {
      return o.Count > 0 && o.Settled == settled && Belongs(o.Request, f) && !forerunner(o);
    };
    auto owed = std::find_if(fOwed.begin(), fOwed.end(), [&](const TOwed& o) { return owes(o, false); });
    if (owed == fOwed.end() && !pendingTakes)
      owed = std::find_if(fOwed.begin(), fOwed.end(), [&](const TOwed& o) { return owes(o, true); });
    auto learn = [this, now](const TOwed& o) {
      // The answer of a request that was answered already tells nothing of the peer's lateness,
      // and nothing for the user.
      if (o.Settled) return;
      fLateness = std::max<Clock::duration>(fLateness, now - o.ExpectedBy);
      const bool known = std::any_of(fLate.begin(), fLate.end(),
                                     [&](const TZYNLateAnswer& l) { return l.Station == o.Request.Station; });
      if (!known && !o.Request.Bytes.empty())
        fLate.push_back(TZYNLateAnswer{o.Request.Station, o.Request.Bytes[0], o.Timeout, o.Request.Timeout == 0});
    };
    // A frame begun after the pending request went out that fits its answer but for the sender
    // byte is that answer with a spoilt sender, not a late answer of the station it names.
    if (fPending.Active && frame.StartTag == fPending.Tag && sender != fPending.Request.Station &&
        (sender & 0xF0) == (fPending.Request.Station & 0xF0) && fPending.Request.Answer.Fits(f.data(), f.size() - 2)) {
      TakeSpoilt(f, frame.StartTag, TSpoilt::Sender);
      actions.emplace_back([this, f] { Debug("answer with a wrong sender discarded:" + Hex(f)); });
      if (fSettings.GetAll) block(f, true);
      return;
    }
    // A block answer (its sequence byte echoed) that fits a request whose window has passed is
    // still that request's late answer: a peer that answers in order never gives it to another.
    auto past = std::find_if(fPast.begin(), fPast.end(), [&](const TOwed& o) {
      return o.Count > 0 && o.Request.Answer.Sequence >= 0 && Belongs(o.Request, f) && !forerunner(o);
    });
    if (owed != fOwed.end()) {
      learn(*owed);
      if (--owed->Count == 0) fOwed.erase(owed);
      actions.emplace_back([this, f] { Debug("late answer of an earlier request discarded:" + Hex(f)); });
    } else if (past != fPast.end()) {
      learn(*past);
      --past->Count;
      actions.emplace_back([this, f] { Debug("very late block answer of an earlier request discarded:" + Hex(f)); });
    } else if (const int send = EarlierSendAnswered(f, frame.StartTag); send >= 0) {
      // The answer of a send before the repetition: the station did what it was asked, and now
      // works on the repetition, whose own answer ends the request. The station was seen to need
      // this long for one send; the sends after it are awaited that long each, from now.
      ++fPending.Extra;
      const auto now2 = Clock::now();
      const auto took = now2 - fPending.SendTimes[static_cast<size_t>(send)];
      const auto after = static_cast<int>(fPending.SendTimes.size()) - 1 - send;
      const auto slack = LateWindow(fPending.Timeout) - std::chrono::milliseconds(fPending.Timeout);
      const auto stretched = now2 + after * std::chrono::duration_cast<Clock::duration>(took) + slack;
      fPending.Deadline = std::max(fPending.Deadline, std::chrono::time_point_cast<Clock::duration>(stretched));
      actions.emplace_back([this, f] {
        Debug("answer of an earlier send of the repeated request; its repetition is awaited:" + Hex(f));
      });
    } else if (fPending.Active && frame.StartTag == fPending.Tag && Belongs(fPending.Request, f)) {
      if (!fPending.Answered) {
        fAnswer = f;
        fPending.Answered = true;
        fPending.AnsweredAt = Clock::now();
        SetErrorLocked(errNone, 0);
      } else {
        // The answer to one of its repetitions.
        ++fPending.Extra;
        actions.emplace_back([this, f] { Debug("extra answer of a repeated request discarded:" + Hex(f)); });
      }
    } else {
      // An answer later than every window still tells how late the peer is.
      auto late = std::find_if(fPast.begin(), fPast.end(),
                               [&](const TOwed& o) { return o.Count > 0 && Belongs(o.Request, f); });
      if (late != fPast.end()) {
        learn(*late);
        --late->Count;
      } else {
        TakeSpoilt(f, frame.StartTag, TSpoilt::Foreign);
      }
      actions.emplace_back([this, f] { Debug("frame that answers no request discarded:" + Hex(f)); });
    }
    if (fSettings.GetAll) block(f, true);
    return;
  }
  TZYNCommError e;
  int code;
  if (sender == pc) {
    // A telegram of the PC seen on the line (the echo of a two-wire adapter).
    const uint8_t module = fSettings.Steuermodul;
    const bool ours = module == receiver || module == sender;
    e = ours ? errNone : errFromOther;
    code = ours ? 0 : sender;
  } else {
    e = errToOther;
    code = receiver;
  }
  SetErrorLocked(e, code);
  teleEnd();
  if (fSettings.GetAll) block(f);
  error(e, code);
}

bool TZYNExchange::TakeSpoilt(const std::vector<uint8_t>& frame, uint64_t startTag, TSpoilt kind) {
  if (!fPending.Active || startTag != fPending.Tag) return false;
  // A spoilt frame is taken for an answer only when it still looks like one: to the PC or from
  // the addressed station, with room for sender, receiver and status (and the FCS when whole).
  if (frame.size() < (kind == TSpoilt::Cut ? 3u : 5u)) return false;
  if (frame[0] != fPending.Request.Station && frame[1] != fSettings.PCAdresse) return false;
  const auto now = Clock::now();
  // Answers come in order: while an earlier request is still owed one, the frame may be its.
  if (std::any_of(fOwed.begin(), fOwed.end(),
                  [now](const TOwed& o) { return o.Count > 0 && !o.Settled && o.EatUntil >= now; }))
    return false;
  const int unaccounted = fPending.Sends - (fPending.Answered ? 1 : 0) - fPending.Extra - fPending.Damaged;
  if (unaccounted <= 0) return false;
  ++fPending.Damaged;
  // The send's one answer came spoilt (its FCS, or its sender byte): nothing more is coming for it.
  const bool ownAnswer = kind == TSpoilt::Sender || (kind == TSpoilt::Damaged && frame[0] == fPending.Request.Station &&
                                                     frame[1] == fSettings.PCAdresse && frame.size() >= 5);
  if (ownAnswer && !fPending.Answered && unaccounted == 1) fPending.RepeatNow = true;
  return true;
}

void TZYNExchange::SendAcknowledge(uint8_t sender, uint8_t sequence) {
  // Waits (bounded) while the user-interface thread marks a send in progress.
  const auto until = Clock::now() + std::chrono::milliseconds(fSettings.CurrentTimeout.load());
  while (Hooks.Sending && Hooks.Sending() && Clock::now() < until) std::this_thread::sleep_for(1ms);
  // Its own buffer: a telegram that the user-interface thread builds or repeats stays intact.
  const uint8_t bytes[] = {fSettings.PCAdresse, static_cast<uint8_t>(fSettings.Gruppe * 16 + (sender & 0x0F)), 0x00,
                           static_cast<uint8_t>(sequence + 1)};
  // As every telegram: none while a cancel is set, and the adapter's pause before it (slept here:
  // the event thread has no window events to process).
  if (Hooks.Cancelled && Hooks.Cancelled()) {
    Debug("acknowledgement not sent: cancelled");
    return;
  }
  if (fSettings.TimeoutFix && fSettings.TIFDelay > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(fSettings.TIFDelay));
  WriteTelegram(TZYNFrameEncoder::Encode(bytes, sizeof bytes));
}

}  // namespace zyn
