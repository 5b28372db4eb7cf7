/*
 * Implements the bus link by building the serial port and the exchange layer, feeding the port's
 * receive and loss events into the exchange, and forwarding the exchange's hooks to the On...
 * handlers. It also maps the link's settings onto the port and the exchange settings. Opening
 * resets the exchange once before and once after the port opens. A failed open is stored as text
 * and handed to the exchange, so later telegrams end at once. Telegrams run through the exchange
 * on the caller's thread, while HandleReceivedBytes, on the port's event thread, reads under
 * GRxLock and passes the bytes on.
 */
#include "bus/ZYNComm.h"

#include "bus/BusWait.h"
#include "bus/Swallow.h"
#include "bus/VaComm.h"
#include "model/base/Cp1252.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <sys/stat.h>

namespace zyn {

namespace {

// Set while the programme is asked to end: every link's bus work stops.
std::atomic<bool> gAllLinksCancelled{false};

}  // namespace

// The flag is static and shared by every TZYNComm, and each link's Cancelled and CheckCancel read
// it.
void TZYNComm::CancelAllLinks(bool cancel) { gAllLinksCancelled = cancel; }

bool TZYNComm::AllLinksCancelled() { return gAllLinksCancelled.load(); }

bool TZYNComm::Cancelled() const { return fCancel.load() || gAllLinksCancelled.load(); }

// The command set receives this object as its IZYNLink before fPort and fExchange exist, and
// fExchange is built from *fPort, so fPort must be declared before fExchange.
TZYNComm::TZYNComm()
    : TZYNCommandSet(static_cast<IZYNLink&>(*this)),
      fPort(std::make_unique<TVaComm>()),
      fExchange(std::make_unique<TZYNExchange>(*fPort)) {
  // COM2 matches fPortNum's initial value of 2 until SetP_Port or SetP_DevicePath changes it.
  fPort->SetDeviceName("COM2");
  // Settings() reads fExchange, which the initializer list has already built.
  fPort->SetBaudrate(Settings().Baudrate);
  // The link's port: 8 data bits, no parity, one stop bit, parity checking on, direct writes,
  // the event thread above normal.
  fPort->SetOptions(coParityCheck);
  fPort->SetDirectWrite(true);
  fPort->SetMonitorEvents(CommEvent(ceCts) | CommEvent(ceRxChar));
  fPort->SetEventPriority(TThreadPriority::tpHigher);
  // Each received-character event makes the event thread read and pass on whatever bytes are
  // waiting.
  fPort->OnRxChar = [this](int) { HandleReceivedBytes(); };
  fPort->OnLineLost = [this](const std::string& text) {
    Debug("line lost: " + text);
    fExchange->PortLost(DeviceText());
  };
  // Each hook checks its handler when it is called, not when it is installed, so handlers may be
  // set or cleared later while the link is idle.
  auto& hooks = fExchange->Hooks;
  hooks.TeleStart = [this] {
    if (OnTeleStart) OnTeleStart();
  };
  hooks.TeleEnd = [this] {
    if (OnTeleEnd) OnTeleEnd();
  };
  hooks.Block = [this](const uint8_t* b, int n) {
    if (OnBlock) OnBlock(b, n);
  };
  hooks.Error = [this](TZYNCommError e, int info) {
    if (OnError) OnError(e, info);
  };
  hooks.Message = [this](const std::string& text) {
    if (OnMessage) OnMessage(text);
  };
  hooks.Debug = [this](const std::string& text) { Debug(text); };
  hooks.Translate = [this](const std::string& text) { return TranslateText(text); };
  hooks.Sending = [this] { return fSending.load(); };
  hooks.Cancelled = [this] { return Cancelled(); };
  hooks.Lost = [this] {
    if (OnPortLost) OnPortLost();
  };
  // Cleared at each repetition and time-out, not only once the wait is over: an acknowledgement
  // that the event thread holds back while a send is marked does not wait out all repetitions.
  hooks.Unanswered = [this] { fSending = false; };
  hooks.LongWait = [this](const TZYNLongWait& wait) {
    if (OnWaiting) OnWaiting(LongWaitText(wait));
  };
}

TZYNComm::~TZYNComm() {
  // OnClose is cleared so that closing here does not call back into a link that is being
  // destroyed.
  fPort->OnClose = nullptr;
  fPort->SetCloseDelay(0);  // a link that goes opens its port no more (see ~TVaCustomComm)
  fPort->Close();
  // The exchange is released explicitly here, while the port it was built on still exists.
  fExchange.reset();
}

void TZYNComm::Debug(const std::string& text) {
  if (OnDebug) {
    Swallow([&] { OnDebug(text); });
  } else if (std::getenv("ZYN_BUS_DEBUG")) {
    std::fprintf(stderr, "zyn bus: %s\n", text.c_str());
  }
}

bool TZYNComm::SetA_ZYNGruppe(uint8_t v) {
  // Values from 16 up leave the stored group unchanged. Group 15 is the highest that fits the
  // receiver's upper nibble (15 × 16 + 7 = 247).
  if (v > 15) {
    if (OnMessage)
      OnMessage(TranslateText(Ansi("Gruppenadresse außerhalb des zulässigen Bereichs.")) + "\n" +
                TranslateText(Ansi("Zulässige Gruppenadressen sind 0 bis 15")));
    return false;
  }
  Settings().Gruppe = v;
  return true;
}

bool TZYNComm::SetA_Steuermodul(uint8_t v) {
  if (v > 7) {
    if (OnMessage)
      OnMessage(TranslateText(Ansi("Steuermoduladresse außerhalb des zulässigen Bereichs.")) + "\n" +
                TranslateText(Ansi("Zulässige Steuermoduladressen sind 0 bis 7.")));
    return false;
  }
  Settings().Steuermodul = v;
  return true;
}

void TZYNComm::SetP_Port(int n) {
  // A set device path takes precedence, but the number is still stored, so clearing the path later
  // falls back to COM<n>; for example, SetP_Port(3) with no path gives COM3.
  fPort->SetDeviceName(fDevicePath.empty() ? "COM" + std::to_string(n) : fDevicePath);
  fPortNum = n;
}

void TZYNComm::SetP_DevicePath(const std::string& path) {
  fPort->SetDeviceName(path.empty() ? "COM" + std::to_string(fPortNum) : path);
  fDevicePath = path;
}

void TZYNComm::SetP_Baudrate(int baud) {
  Settings().Baudrate = baud;
  fPort->SetBaudrate(baud);
}

TVaParity TZYNComm::P_Parity() const { return fPort->Parity(); }
void TZYNComm::SetP_Parity(TVaParity v) { fPort->SetParity(v); }
TVaDatabits TZYNComm::P_Databits() const { return fPort->Databits(); }
void TZYNComm::SetP_Databits(TVaDatabits v) { fPort->SetDatabits(v); }
TVaStopbits TZYNComm::P_StopBits() const { return fPort->Stopbits(); }
void TZYNComm::SetP_StopBits(TVaStopbits v) { fPort->SetStopbits(v); }
TThreadPriority TZYNComm::ThreadPriority() const { return fPort->EventPriority(); }
void TZYNComm::SetThreadPriority(TThreadPriority p) { fPort->SetEventPriority(p); }

void TZYNComm::SetP_RecTimeout(uint16_t ms) {
  // fRecTimeout keeps the configured value that P_RecTimeout reports, while the exchange's
  // CurrentTimeout can later be changed on its own through SetCurrentTimeout.
  fRecTimeout = ms;
  Settings().CurrentTimeout = ms;
}

void TZYNComm::SetCloseDelay(int ms) { fPort->SetCloseDelay(ms); }

int TZYNComm::CloseDelay() const { return fPort->CloseDelay(); }

void TZYNComm::ApplySerialPort(const TBusSerialSettings& s) {
  // With these emptied, LongWaitText names no option settings; ApplySerialSettings fills them
  // again after the port is set.
  fOptionsTimeout.reset();
  fOptionsRepeat.reset();
  SetP_DevicePath(s.DevicePath);
  // Source is zero-based, so Source 0 selects port 1 (COM1).
  SetP_Port(s.Source + 1);
  SetP_Baudrate(s.Baudrate);
}

void TZYNComm::ApplySerialSettings(const TBusSerialSettings& s) {
  ApplySerialPort(s);
  // Clamping keeps the casts in range: a MaxTimeout of 0 becomes 1 ms and 70000 becomes 65535,
  // while repetitions may be 0.
  SetP_RecTimeout(static_cast<uint16_t>(std::clamp(s.MaxTimeout, 1, 65535)));
  SetP_SendRepeat(static_cast<uint16_t>(std::clamp(s.MaxRepeat, 0, 65535)));
  SetP_TIFDelay(s.MinPause);
  SetP_TimeoutFix(s.MinPause > 0 && s.Target != 0);
  // The figures are read back through the getters, so they are exactly what the link now uses.
  fOptionsTimeout = P_RecTimeout();
  fOptionsRepeat = P_SendRepeat();
}

uint8_t TZYNComm::Rec(size_t i) const {
  const std::vector<uint8_t> answer = fExchange->Answer();
  // The last two bytes are never returned: for a six-byte answer, i from 0 to 3 gives a byte, and
  // 4, 5 or more gives 0.
  return i + 2 < answer.size() ? answer[i] : 0;
}

bool TZYNComm::Active() const { return fPort && fPort->IsOpen(); }

std::string TZYNComm::TranslateText(const std::string& text) {
  // A missing or throwing translator leaves the text untranslated.
  if (!OnTranslate) return text;
  try {
    return OnTranslate(text);
  } catch (...) {
    return text;
  }
}

void TZYNComm::DelayMs(int ms) { TBusWait::Delay(ms); }

bool TZYNComm::CheckCancel() {
  // A global cancel wins outright: OnCancel is not asked, and fCancel is left as it is.
  if (gAllLinksCancelled) {
    fExchange->SetError(errCancel, 0);
    return true;
  }
  // OnCancel may set can to false to refuse the cancel, which clears fCancel and lets the
  // operation continue. It is asked on every CheckCancel while fCancel is set.
  if (fCancel && OnCancel) {
    bool can = true;
    Swallow([&] { OnCancel(can); });
    fCancel = can;
  }
  if (fCancel) fExchange->SetError(errCancel, 0);
  return fCancel;
}

// --- opening and closing ---

void TZYNComm::OpenLink() {
  // An open port whose loss the exchange has not noted is kept as it is, without resetting the
  // exchange or calling OnOpen again.
  if (fPort->IsOpen() && !fExchange->Lost()) return;
  // Every open starts from a link state of its own: a port lost before is closed, and its loss is
  // forgotten, so that an open that fails now is told as this open's failure.
  if (fPort->IsOpen()) Swallow([&] { fPort->Close(); });
  fExchange->Reset();
  fExchange->PortOpened();
  // The converter kind is set before the attempt and stays at 1 even when the open fails.
  fConverterKind = 1;
  fOpenError.clear();
  fOpenErrorText.clear();
  try {
    if (fChkDeviceType) {
      OpenAndRaiseRts();
    } else {
      fPort->SetBaudrate(Settings().Baudrate);
      fPort->Open();
    }
    // What waited in the input queue from before belongs to nobody.
    Swallow([&] { fPort->FlushInput(); });
    // The second reset, after the flush, discards whatever the receive side gathered while the
    // port was opening.
    fExchange->Reset();
    fExchange->PortOpened();
    RestartReadNumbering();
  } catch (const std::exception& e) {
    // The following telegrams end at once, without waiting for an answer that cannot come; the
    // first tells why, and the text stays for the caller.
    fOpenError = e.what();
    // The text is built from the port's errno, not from the exception's message.
    fOpenErrorText = OpenFailureText(fPort->OpenErrno());
    if (fPort->IsOpen()) Swallow([&] { fPort->Close(); });
    fExchange->PortNotOpened(fOpenErrorText);
    // No port is open: OnOpen is not told, so a failed open leaves no open-port state behind (the
    // main window would refuse to close on it).
    return;
  }
  if (OnOpen) Swallow([&] { OnOpen(); });
}

std::string TZYNComm::LateAnswerText() {
  // An empty result means the exchange reported no late answer for this link's current receiver
  // byte.
  const std::optional<TZYNLateAnswer> late = fExchange->AwaitLateAnswer(Receiver());
  if (!late) return {};
  std::string text = TranslateText(Ansi("Das Steuermodul %d hat geantwortet, aber erst nach der Wartezeit von %t ms."));
  auto put = [&text](const char* mark, int value) {
    // Only the first occurrence of each two-character mark is replaced.
    if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, 2, std::to_string(value));
  };
  // The low nibble of the station byte is the module number, so station 0x23 is reported as module
  // 3.
  put("%d", late->Station & 0x0F);
  put("%t", late->Timeout);
  text += " ";
  text += late->LinkTimeout
              ? TranslateText(Ansi("Die Wartezeit stellen Sie unter \"Einstellungen\" > \"Allgemein\" > "
                                   "\"Übertragung\" bei \"Max. Wartezeit für Quittung auf ein Telegramm\" ein."))
              : TranslateText(Ansi("Diese Wartezeit ist für den Befehl fest vorgegeben; prüfen Sie das Steuermodul "
                                   "und die Leitung."));
  return text;
}

std::string TZYNComm::LongWaitText(const TZYNLongWait& wait) {
  // A low nibble of 0 to 3 names a control module by that number; 4 and above count down as
  // displays, so 7 gives Display 0 and 5 gives Display 2.
  const int unit = wait.Station & 0x0F;
  auto put = [](std::string& text, const char* mark, const std::string& value) {
    if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, 2, value);
  };
  std::string who = unit < 4 ? TranslateText(Ansi("Steuermodul %d")) : TranslateText(Ansi("Display %d"));
  put(who, "%d", std::to_string(unit < 4 ? unit : 7 - unit));
  std::string what;
  switch (wait.Command) {
    // The German phrases chosen here are translated later, when %c is filled in.
    case 0x0F: what = "das Löschen des Programmspeichers"; break;
    case 0x0D: what = "den Test des parallelen EEProms"; break;
    case 0x0E: what = "die Prüfung des parallelen EEProms auf Dateninhalt $00"; break;
    case 0x0A: what = "den Test des seriellen EEProms"; break;
    case 0x0B: what = "die Prüfung des seriellen EEProms auf Dateninhalt $00"; break;
    default: what = "sein Telegramm"; break;
  }
  // The options are named only when their stored time-out equals the wait's link time-out; after
  // ApplySerialPort alone, fOptionsTimeout is empty and the second text is used.
  const bool optionsWait = fOptionsTimeout && *fOptionsTimeout == wait.LinkTimeout;
  std::string text =
      optionsWait
          ? TranslateText(
                Ansi("Das Programm wartet auf die Antwort von %w an %s auf %c: bis zu %t s, für diesen Befehl fest "
                     "vorgegeben (länger als die \"Max. Wartezeit für Quittung auf ein Telegramm\" von %l ms)."))
          : TranslateText(Ansi("Das Programm wartet auf die Antwort von %w an %s auf %c: bis zu %t s, für diesen "
                               "Befehl fest vorgegeben (länger als die Wartezeit von %l ms für ein Telegramm)."));
  put(text, "%w", who);
  put(text, "%s", Utf8ToAnsi(DeviceText()));
  put(text, "%c", TranslateText(Ansi(what.c_str())));
  // Rounds milliseconds up to whole seconds: 10000 ms gives 10 s and 10001 ms gives 11 s.
  put(text, "%t", std::to_string((wait.Timeout + 999) / 1000));
  put(text, "%l", std::to_string(wait.LinkTimeout));
  // Repeat 0 is the first attempt, so the repetition sentence is added only from the first
  // repetition on.
  if (wait.Repeat > 0) {
    const bool optionsRepeat = fOptionsRepeat && *fOptionsRepeat == wait.Repeats;
    std::string again =
        optionsRepeat
            ? TranslateText(Ansi("Wiederholung %r von %n (\"Anzahl Wiederholungen bis zum Abbruch der Übertragung\")."))
            : TranslateText(Ansi("Wiederholung %r von %n."));
    put(again, "%r", std::to_string(wait.Repeat));
    put(again, "%n", std::to_string(wait.Repeats));
    text += " " + again;
  }
  return text;
}

std::string TZYNComm::DeviceText() const { return TVaComm::DevicePath(fPort->DeviceName()); }

std::string TZYNComm::NoAnswerText(int adresse) {
  // Checked in order: a failed open, then a lost port, then the plain not-found message, so the
  // most specific reason wins.
  if (!Active() && !fOpenErrorText.empty()) return fOpenErrorText;
  if (fExchange->Lost()) return fExchange->LostText();
  std::string message = TranslateText(Ansi("Steuermodul %d nicht gefunden an"));
  if (const size_t at = message.find("%d"); at != std::string::npos) message.replace(at, 2, std::to_string(adresse));
  return message + " " + Utf8ToAnsi(DeviceText());
}

std::string TZYNComm::OpenFailureText(int code) {
  const std::string device = Utf8ToAnsi(DeviceText());
  auto fill = [&](const char* text) {
    std::string message = TranslateText(Ansi(text));
    const size_t at = message.find("%s");
    if (at != std::string::npos) message.replace(at, 2, device);
    return message;
  };
  // Something that is there but no character device (a file, a pipe, a socket, a folder) is no
  // serial port, whatever the open answered: its rights or a missing driver are not the reason.
  if (struct stat info {}; code != 0 && ::stat(DeviceText().c_str(), &info) == 0 && !S_ISCHR(info.st_mode))
    code = S_ISDIR(info.st_mode) ? EISDIR : ENOTTY;
  switch (code) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return fill("Die Schnittstelle %s wurde nicht gefunden.") + " " +
             TranslateText(Ansi("Prüfen Sie, ob der Adapter angeschlossen ist, und wählen Sie die Schnittstelle unter "
                                "\"Einstellungen\" > \"Allgemein\" > \"Übertragung\"."));
    case EACCES:
    case EPERM:
      return fill("Die Schnittstelle %s konnte nicht geöffnet werden: keine Berechtigung.") + " " +
             NoPermissionAdvice(DeviceText(), [this](const std::string& text) { return TranslateText(text); });
    case ENOTTY:
      return fill("%s ist keine serielle Schnittstelle.") + " " +
             TranslateText(Ansi("Wählen Sie die Schnittstelle unter \"Einstellungen\" > \"Allgemein\" > \"Übertragung\"."));
    case EISDIR:
      return fill("%s ist ein Ordner und keine serielle Schnittstelle.") + " " +
             TranslateText(Ansi("Wählen Sie die Schnittstelle unter \"Einstellungen\" > \"Allgemein\" > \"Übertragung\"."));
    case EBUSY:
      return fill("Die Schnittstelle %s wird von einem anderen Programm benutzt. Beenden Sie das andere Programm und "
                  "versuchen Sie es erneut.");
    default:
      break;
  }
  std::string message = fill("Die Schnittstelle %s konnte nicht geöffnet werden.");
  // An error the user cannot act on is still named by its number for the support.
  if (code != 0) message += " (" + TranslateText("Systemfehler") + " " + std::to_string(code) + ")";
  return message;
}

std::string NoPermissionAdvice(const std::string& device,
                               const std::function<std::string(const std::string&)>& translate) {
  struct stat info {};
  if (::stat(device.c_str(), &info) != 0) return {};
  // The numeric group id stands in when the group has no name.
  std::string group = std::to_string(info.st_gid);
  if (const struct group* g = ::getgrgid(info.st_gid)) group = g->gr_name;
  auto fill = [&](const char* text) {
    std::string message = translate(Ansi(text));
    // Every %g is replaced, because the second message names the group twice.
    for (size_t at; (at = message.find("%g")) != std::string::npos;) message.replace(at, 2, group);
    return message;
  };
  // Membership of the device's group helps only where the group may read and write it.
  if ((info.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP))
    return fill("Sie gehört der Gruppe \"%g\", die sie nicht lesen und schreiben darf; eine Gruppe hilft hier nicht. "
                "Lassen Sie die Rechte der Schnittstelle vom Systemverwalter einrichten.");
  return fill("Nehmen Sie Ihren Benutzer in die Gruppe \"%g\" auf (sudo usermod -aG %g Benutzername) und melden Sie "
              "sich neu an.");
}

void TZYNComm::OpenAndRaiseRts() {
  // Open at the bus rate and raise RTS, which powers the interface converter; a line without
  // modem control (a pseudo-terminal) is accepted.
  fPort->Close();
  // The rate is fixed at 19200 here, whatever Settings().Baudrate holds, unlike the other branch
  // of OpenLink.
  fPort->SetBaudrate(19200);
  fPort->Open();
  fPort->SetRtsLine(true);
}

void TZYNComm::CloseLink() {
  // The port is closed even when RTS cannot be cleared.
  Swallow([&] { fPort->SetRtsLine(false); });
  Swallow([&] { fPort->Close(); });
  // The exchange is reset after closing, so a later open starts without the last answer or error.
  fExchange->Reset();
  if (OnClose) Swallow([&] { OnClose(); });
}

// --- telegram primitives ---

void TZYNComm::BeginTelegram() {
  TZYNRequest request;
  // The receiver byte is taken when the telegram begins, so group and module changes made
  // afterwards do not affect this telegram.
  request.Station = Receiver();
  fExchange->Begin(request);
}

void TZYNComm::AddTelegramByte(uint8_t b) { fExchange->Add(b); }

// Cancellation is checked once, at the moment of sending.
int TZYNComm::SendTelegram(bool acknowledge) { return fExchange->Send(Cancelled(), acknowledge); }

uint16_t TZYNComm::WaitForAnswer() {
  const uint16_t count = fExchange->Wait([this] { return Cancelled(); });
  // fSending is cleared after every wait, whether or not an answer came.
  fSending = false;
  return count;
}

std::optional<std::vector<uint8_t>> TZYNComm::Transact(const TZYNRequest& request) {
  auto answer = fExchange->Transact(request, [this] { return Cancelled(); });
  fSending = false;
  return answer;
}

// --- receiving ---

void TZYNComm::HandleReceivedBytes() {
  // At most kMaxReadChunk bytes are taken per event; anything beyond that waits for the next
  // event.
  uint8_t chunk[kMaxReadChunk];
  size_t n = 0;
  {
    // The lock covers only the read, and Receive runs after it is released.
    std::lock_guard<TZYNCriticalSection> rx(GRxLock);
    try {
      n = fPort->ReadBuf(chunk, sizeof chunk);
    } catch (const std::exception& e) {
      Debug(std::string("read failed: ") + e.what());
      // A failed read is treated as a lost port, and no bytes are passed on.
      fExchange->PortLost(DeviceText());
      return;
    }
  }
  fExchange->Receive(chunk, n);
}

}  // namespace zyn
