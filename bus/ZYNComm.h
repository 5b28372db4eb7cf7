#pragma once
// The bus link component of the pages: the serial port, the settings, the events and the
// telegram primitives, with the command set (ZYNCommandSet.h) on top. Three layers do the work:
//   ZYNFrameCodec.h  telegrams to line bytes and back (flags, stuffing, FCS);
//   ZYNExchange.h    one request and its own answer: repetitions, time-outs, stale input;
//   ZYNCommandSet.h  the operations of the modules, over the narrow interface IZYNLink.
//
// Ownership: TZYNComm creates and owns the port and the exchange layer (the port first, so it
// outlives the exchange); the command set is its base and reaches the exchange only through
// IZYNLink, which TZYNComm implements.
//
// Threads: every operation runs on the user-interface thread; the port's event thread runs the
// receive side (OnTeleStart, OnTeleEnd, OnBlock, OnError of frame errors, acknowledgements,
// OnDebug of discarded frames). OnOpen, OnClose, OnCancel, OnTranslate, OnSTMSearch, OnMessage,
// OnProgress and the time-out OnError run on the user-interface thread. Set the handlers while
// the link is idle.

#include "bus/BusSerialSettings.h"
#include "bus/ProjektInfo.h"
#include "bus/VaComm.h"
#include "bus/ZYNCommandSet.h"
#include "bus/ZYNExchange.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zyn {

// What a user who may not open device can do, as a German line (Windows-1252): join the device's
// group where that group may read and write it (with the command), else have its rights set up;
// empty when the device cannot be looked at.
std::string NoPermissionAdvice(const std::string& device,
                               const std::function<std::string(const std::string&)>& translate);

class TZYNComm : private IZYNLink, public TZYNCommandSet {
 public:
  static constexpr size_t kMaxReadChunk = 8192;

  TZYNComm();
  ~TZYNComm() override;
  TZYNComm(const TZYNComm&) = delete;
  TZYNComm& operator=(const TZYNComm&) = delete;

  // --- addresses ---
  uint8_t A_PCAdresse() const { return Settings().PCAdresse; }
  void SetA_PCAdresse(uint8_t v) { Settings().PCAdresse = v; }
  uint8_t A_ZYNGruppe() const { return Settings().Gruppe; }
  // Above 15: "Gruppenadresse außerhalb ..." through OnMessage, value kept, false.
  bool SetA_ZYNGruppe(uint8_t v);
  uint8_t A_Steuermodul() const { return Settings().Steuermodul; }
  // Above 7: "Steuermoduladresse außerhalb ..." through OnMessage, value kept, false.
  bool SetA_Steuermodul(uint8_t v);
  bool A_SendQuittung() const { return Settings().SendQuittung; }
  void SetA_SendQuittung(bool v) { Settings().SendQuittung = v; }
  // The receiver byte of the telegrams: group x 16 + module.
  uint8_t Receiver() const { return static_cast<uint8_t>(A_ZYNGruppe() * 16 + A_Steuermodul()); }

  // --- port ---
  int P_Port() const { return fPortNum; }
  int Device() const { return fPortNum; }
  // Port number n opens "COM<n>" (/dev/ttyS<n-1>) unless a device path is set. Raises
  // EVaCommError while the port is open.
  void SetP_Port(int n);
  const std::string& P_DevicePath() const { return fDevicePath; }
  void SetP_DevicePath(const std::string& path);
  int P_Baudrate() const { return Settings().Baudrate; }
  void SetP_Baudrate(int baud);
  // The line's parity, data bits and stop bits (none, 8, 1): passed to the port at once.
  TVaParity P_Parity() const;
  void SetP_Parity(TVaParity v);
  TVaDatabits P_Databits() const;
  void SetP_Databits(TVaDatabits v);
  TVaStopbits P_StopBits() const;
  void SetP_StopBits(TVaStopbits v);
  // Priority of the port's event thread (higher than normal unless a page sets another).
  TThreadPriority ThreadPriority() const;
  void SetThreadPriority(TThreadPriority p);
  uint16_t P_RecTimeout() const { return fRecTimeout; }
  // Also sets the current time-out.
  void SetP_RecTimeout(uint16_t ms);
  uint16_t P_SendRepeat() const { return Settings().SendRepeat; }
  void SetP_SendRepeat(uint16_t n) { Settings().SendRepeat = n; }
  int P_TIFDelay() const { return Settings().TIFDelay; }
  void SetP_TIFDelay(int ms) { Settings().TIFDelay = ms; }
  bool P_TimeoutFix() const { return Settings().TimeoutFix; }
  void SetP_TimeoutFix(bool v) { Settings().TimeoutFix = v; }
  uint16_t P_RecBuffSize() const { return fExchange->RecBuffSize(); }
  void SetP_RecBuffSize(uint16_t n) { fExchange->SetRecBuffSize(n); }
  uint16_t P_SendBuffSize() const { return fExchange->SendBuffSize(); }
  void SetP_SendBuffSize(uint16_t n) { fExchange->SetSendBuffSize(n); }
  bool ChkDeviceType() const { return fChkDeviceType; }
  void SetChkDeviceType(bool v) { fChkDeviceType = v; }
  bool T_GetAll() const { return Settings().GetAll; }
  void SetT_GetAll(bool v) { Settings().GetAll = v; }
  // Pause after closing the port, so that a converter on the line settles (300 ms; tests set 0).
  void SetCloseDelay(int ms);
  int CloseDelay() const;
  // The port of the options' serial settings: the device, port number Source + 1 and the bus's
  // baud rate. This is all a service page takes from the options: the answer time-out,
  // repetitions and pause of its link stay the link's own (500 ms, 5 repetitions, no pause, unless
  // the page sets others).
  void ApplySerialPort(const TBusSerialSettings& s);
  // The transfer's link: the port as above, and the answer time-out, repetitions and pause of the
  // options (the pause only with an RS485 adapter).
  void ApplySerialSettings(const TBusSerialSettings& s);

  // The self test's check flag: stored with the link, read by no operation.
  bool I_Kontrolle = false;

  // --- state ---
  bool Cancel() const { return fCancel; }
  void SetCancel(bool v) { fCancel = v; }
  // While set, every link's telegrams end at once without an answer, as a cancel of each: the
  // programme was asked to end (SIGTERM) and the bus work under way stops.
  static void CancelAllLinks(bool cancel);
  static bool AllLinksCancelled();
  bool Sending() const { return fSending; }
  void SetSending(bool v) { fSending = v; }
  // The last transfer error; reading it resets it to errNone. errNoPort also after the port
  // went away during an operation.
  TZYNCommError E_TransError() { return fExchange->TakeError(); }
  int E_ErrorCode() const { return fExchange->ErrorCode(); }
  // Bytes of the last answer, FCS included (0 when none).
  uint16_t RecCount() const { return fExchange->RecCount(); }
  // The last answer: [0] sender, [1] receiver, [2] status, [3...] data, then the FCS.
  std::vector<uint8_t> RecBuffer() const { return fExchange->Answer(); }
  // Byte i of the last answer, or 0 beyond the answer's data.
  uint8_t Rec(size_t i) const;
  bool Active() const;
  uint8_t ConverterKind() const { return fConverterKind; }
  uint16_t CurrentTimeout() const { return Settings().CurrentTimeout; }
  void SetCurrentTimeout(uint16_t ms) { Settings().CurrentTimeout = ms; }
  // The telegram as last built, flags included.
  const std::vector<uint8_t>& SendBuffer() const { return fExchange->SendBuffer(); }
  // Message of the last failed open, empty after a good one.
  const std::string& OpenError() const { return fOpenError; }
  // The same as a German message that names the device (Windows-1252), empty after a good open.
  const std::string& OpenErrorText() const { return fOpenErrorText; }
  // After a request without answer (open link): when the addressed module's answer comes after all, a
  // German line (Windows-1252) that it answered late, with the wait and, for the link's own
  // time-out, where it is set; empty when none came (AwaitLateAnswer of the exchange).
  std::string LateAnswerText();
  // What the programme waits for when a command's fixed wait (the erase's ten seconds) goes on
  // past the link's own: the module and device, the command, the wait, the link's own wait and the
  // repetition, with the figures the link uses (German, Windows-1252). The options' settings are
  // named only where the link took its wait or repetitions from them (ApplySerialSettings): a
  // dialog that keeps the link's own figures quotes them without pointing to settings it ignores.
  std::string LongWaitText(const TZYNLongWait& wait);
  // The device the link opens (/dev/ttyUSB0, /dev/ttyS1 for port 2), UTF-8.
  std::string DeviceText() const;
  // Why the control module at that address did not answer, as a German message (Windows-1252):
  // the failed open naming the device, the port lost, or "Steuermodul N nicht gefunden an" the
  // device. Asked after the failed request, before the link is closed.
  std::string NoAnswerText(int adresse);
  TVaComm* Port() { return fPort.get(); }
  // A traffic display, forwarded to the port (none by default).
  void SetDisplay(std::shared_ptr<IVaDisplay> display) { fPort->SetDisplay(std::move(display)); }
  std::shared_ptr<IVaDisplay> Display() const { return fPort->Display(); }
  TZYNExchange& Exchange() { return *fExchange; }

  // --- events ---
  std::function<void()> OnOpen;
  std::function<void()> OnClose;
  std::function<void()> OnTeleStart;
  std::function<void()> OnTeleEnd;
  std::function<void(const uint8_t* buffer, int count)> OnBlock;
  std::function<void(TZYNCommError error, int info)> OnError;
  std::function<void(bool& canCancel)> OnCancel;
  std::function<std::string(const std::string& text)> OnTranslate;
  // A command's fixed long wait goes on past the link's own wait without its answer: the German
  // line of LongWaitText, to show while the programme waits (user-interface thread).
  std::function<void(const std::string& text)> OnWaiting;
  // The port went away (an adapter pulled out), once until it is opened again; on the thread that
  // noticed it, mostly the port's event thread. A listener that waits for nothing hands it to the
  // user-interface thread, which tells it (Exchange().Lost, Exchange().ReportLost).
  std::function<void()> OnPortLost;
  // A German message for the user (error boxes, "Überlauf!", a lost port); user-interface thread.
  std::function<void(const std::string& text)> OnMessage;
  // Frames discarded because they answer no pending request, and other details for a trace.
  // Without a handler they go to stderr when the environment variable ZYN_BUS_DEBUG is set.
  std::function<void(const std::string& text)> OnDebug;

  // --- link ---
  // Opens the port (through OpenAndRaiseRts with ChkDeviceType). A port that cannot be opened
  // is not an exception here: OpenError() holds the reason (OpenErrorText() the user's message)
  // and the telegrams that follow end at once with errNoPort, waiting for no answer.
  // Every open starts from a link state of its own: a port that went away before is closed and
  // its loss forgotten. OnOpen follows only an open that succeeded.
  void OpenLink();
  void OpenAndRaiseRts();
  // Stops the wait, clears RTS and closes the port (also when RTS cannot be cleared), then
  // OnClose.
  void CloseLink();
  // Telegram primitives: Begin, Add per byte, Send, Wait. Any answer of the addressed station
  // ends the wait (the command set judges answers more closely through its requests).
  void BeginTelegram();
  void AddTelegramByte(uint8_t b);
  // Bytes written, 0 while cancelled, -1 on a write error or a telegram too long for the send
  // buffer.
  int SendTelegram(bool acknowledge = false);
  // Waits until the answer or the end of the repetitions; returns RecCount.
  uint16_t WaitForAnswer();
  bool CheckCancel() override;
  std::string TranslateText(const std::string& text) override;
  static void DelayMs(int ms);
  // The port's receive handler (event thread).
  void HandleReceivedBytes();
  // "Überlauf!" through OnMessage for a frame that overflowed the receive buffer while no wait
  // was pending (the monitor listening), once while the port is open; user-interface thread.
  void ReportListenedOverflow() { fExchange->ReportListenedOverflow(); }
  // Receive side for bytes already read.
  void ProcessReceivedBytes(const uint8_t* data, size_t count) { fExchange->Receive(data, count); }

 private:
  // IZYNLink
  uint8_t Module() const override { return A_Steuermodul(); }
  void SelectModule(uint8_t module) override { Settings().Steuermodul = module; }
  uint8_t Station() const override { return Receiver(); }
  std::optional<std::vector<uint8_t>> Transact(const TZYNRequest& request) override;
  void ClearCancel() override { fCancel = false; }
  uint16_t ReceiveCapacity() const override { return P_RecBuffSize(); }
  uint16_t Repeats() const override { return P_SendRepeat(); }
  int LastSends() const override { return fExchange->LastSends(); }
  bool Gone() const override { return fExchange->Lost(); }

  TZYNExchangeSettings& Settings() { return fExchange->Settings(); }
  const TZYNExchangeSettings& Settings() const { return fExchange->Settings(); }
  void Debug(const std::string& text);
  // The link's own cancel or the one of every link.
  bool Cancelled() const;

  std::unique_ptr<TVaComm> fPort;
  std::unique_ptr<TZYNExchange> fExchange;
  int fPortNum = 2;
  std::string fDevicePath;
  uint16_t fRecTimeout = 500;
  bool fChkDeviceType = true;
  std::atomic<bool> fCancel{false};
  std::atomic<bool> fSending{false};
  uint8_t fConverterKind = 0;
  std::string fOpenError;
  std::string fOpenErrorText;
  // The answer time-out and repetitions the options gave (ApplySerialSettings); empty while the
  // link keeps its own. A message names the options' settings only for their figures.
  std::optional<uint16_t> fOptionsTimeout;
  std::optional<uint16_t> fOptionsRepeat;

  // The German message of a failed open, naming the device and what the user can do.
  std::string OpenFailureText(int code);
};

}  // namespace zyn
