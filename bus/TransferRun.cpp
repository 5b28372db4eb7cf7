#include "bus/TransferRun.h"

#include "bus/BusWait.h"
#include "bus/ZYNComm.h"
#include "model/CharSet.h"
#include "model/base/Cp1252.h"
#include "model/base/Filer.h"
#include "model/base/Streams.h"
#include "model/base/Translator.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <exception>

namespace zyn {

namespace {

constexpr uint32_t kProgramAddress = 0x4000;

// A German literal of the source, translated.
std::string Tr(const char* utf8) { return TranslateText(Ansi(utf8)); }

// The text with its first "%d" or "%w.pd" replaced by the number; a translated text cannot make
// the formatting read anything else.
std::string WithNumber(const std::string& text, int value) {
  const size_t percent = text.find('%');
  if (percent == std::string::npos) return text;
  size_t end = percent + 1;
  while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
  if (end >= text.size() || text[end] != 'd') return text;
  int width = 0, precision = 0;
  std::sscanf(text.c_str() + percent + 1, "%d.%d", &width, &precision);
  const std::string conversion = text.substr(percent + 1, end - percent - 1);
  // Without a precision the number is printed whole, 0 included ("%.0d" of 0 prints nothing).
  if (conversion.find('.') == std::string::npos) precision = -1;
  if (conversion.empty() || conversion[0] == '.') width = 0;
  char number[32];
  std::snprintf(number, sizeof number, "%*.*d", std::clamp(width, 0, 10), std::clamp(precision, -1, 10), value);
  return text.substr(0, percent) + number + text.substr(end + 1);
}

std::string Percent(int position, int maximum) {
  char text[32];
  std::snprintf(text, sizeof text, "%6.2f %%", maximum > 0 ? 100.0 / maximum * position : 0.0);
  return text;
}

void StampNow(TProjektInfo& info) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  info.SetStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

int FirmwareNumberOf(const std::string& versionText) {
  if (versionText.size() != 5 || versionText[0] != 'V' || versionText[2] != '.') return 0;
  const char hi = versionText[3], lo = versionText[4];
  if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return 0;
  const int n = (hi - '0') * 10 + (lo - '0');
  return n > 50 ? n : n + 200;
}

bool SwitchOnByFirmware(TZYNCommandSet& comm, int knownNumber) {
  int number = comm.GetFirmwareNumber();
  if (number == 0) number = knownNumber;
  if (number == 0) return false;
  return number > 78 ? comm.RestartModule() : comm.LeaveServiceMode();
}

TVerifyResult VerifyModuleMemory(TZYNCommandSet& comm, const uint8_t* expected, uint32_t address, uint32_t count) {
  std::vector<uint8_t> read(count);
  if (!comm.ReadModuleMemory(read.data(), address, count)) return TVerifyResult::Unreadable;
  return std::equal(read.begin(), read.end(), expected) ? TVerifyResult::Equal : TVerifyResult::Different;
}

TScopedTimeout::TScopedTimeout(TZYNComm& comm, uint16_t ms) : fComm(comm), fPrevious(comm.P_RecTimeout()) { Set(ms); }

TScopedTimeout::~TScopedTimeout() { fComm.SetP_RecTimeout(fPrevious); }

void TScopedTimeout::Set(uint16_t ms) { fComm.SetP_RecTimeout(ms); }

TTransferRun::TTransferRun(TZYNComm& comm, ITransferSource& source, ITransferView& view)
    : fComm(comm), fSource(source), fView(view) {}

void TTransferRun::Log(const std::string& text, int colour, bool bold) { fView.AddLog(text, colour, bold); }

void TTransferRun::Field(TTransferField field, const std::string& text) { fView.SetField(field, text); }

void TTransferRun::ResetStatus() {
  fErrors = 0;
  Field(TTransferField::Status, Tr("keine Übertragungsfehler"));
  Field(TTransferField::LastMessage, Tr("kein Fehler"));
}

bool TTransferRun::PortLost() {
  // A port that could not be opened is this run's open failure, counted where the open is told.
  if (!fComm.Exchange().Lost() || fComm.Exchange().NotOpened()) return false;
  // Noticed between telegrams no wait told it yet: it is an error of the run all the same.
  fComm.Exchange().ReportLost();
  return true;
}

void TTransferRun::LinkMessage(const std::string& text) {
  Log(text, 2, true);
  Field(TTransferField::LastMessage, text);
  if (PortLost() && !fLostCounted) {
    fLostCounted = true;
    Field(TTransferField::Status, Tr("Es sind Fehler aufgetreten!"));
    ++fErrors;
  }
}

void TTransferRun::Mark(int adresse, TMemory state, const std::string& reason) {
  TModuleMemory& m = fMemory[adresse];
  // Changed stays changed until the new image is verified.
  if (m.State == TMemory::Changed && state == TMemory::Stopped) return;
  if (state != TMemory::StopSent) m.Answered = true;
  m.State = state;
  if (!reason.empty()) m.Reason = reason;
}

std::vector<int> TTransferRun::LeftOff() const {
  std::vector<int> off;
  for (const auto& [adresse, m] : fMemory)
    if (m.State != TMemory::Untouched && (m.State != TMemory::StopSent || m.Answered) &&
        std::find(fSwitchedOn.begin(), fSwitchedOn.end(), adresse) == fSwitchedOn.end())
      off.push_back(adresse);
  return off;
}

void TTransferRun::Failure(const std::string& text, const std::string& second) {
  // After the port went away its one message says it all; the steps' failures follow from it.
  if (PortLost()) return;
  Log(text, 2, true);
  if (!second.empty()) Log(second, 2, true);
  // A module that answered after the wait: said, with where the wait is set.
  if (fComm.Active())
    if (const std::string late = fComm.LateAnswerText(); !late.empty()) {
      Log(late, 2, false);
      // The module is there: a stop it got may have been carried out.
      fMemory[fComm.A_Steuermodul()].Answered = true;
    }
  Field(TTransferField::Status, Tr("Es sind Fehler aufgetreten!"));
  ++fErrors;
}

void TTransferRun::StepFailed() {
  Field(TTransferField::LastMessage, Tr("Fehler beim Übertragen"));
  // The step's own failure was counted; after a lost port or a cancel their messages say it.
  if (!PortLost() && !fCancelled) Log(Tr("Übertragung abgebrochen"), 2, true);
}

void TTransferRun::Pause(int ms) {
  if (ms > 0) TBusWait::Delay(ms);
}

void TTransferRun::RequestCancel() {
  fCancelled = true;
  fComm.SetCancel(true);
}

std::string TTransferRun::LinkKindText() const {
  static const char* const kinds[] = {"DIREKT", "O-CONV", "N-CONV"};
  const uint8_t kind = fComm.ConverterKind();
  return std::string(" (") + (kind < 3 ? kinds[kind] : "unknown") + ")";
}

bool TTransferRun::OpenLink() {
  fComm.ApplySerialSettings(Settings.Serial);
  fComm.OpenLink();
  if (fComm.Active()) return true;
  Failure(fComm.OpenErrorText());
  Field(TTransferField::LastMessage, fComm.OpenErrorText());
  return false;
}

namespace {

// The link's messages (OnMessage, or another handler of its texts) go to the run's log while it
// runs; the page's handler comes back after.
class TMessageRoute {
 public:
  using THandler = std::function<void(const std::string&)>;
  TMessageRoute(TZYNComm& comm, THandler route, THandler TZYNComm::*handler = &TZYNComm::OnMessage)
      : fComm(comm), fHandler(handler), fPrevious(std::move(comm.*handler)) {
    comm.*handler = std::move(route);
  }
  ~TMessageRoute() { fComm.*fHandler = std::move(fPrevious); }
  TMessageRoute(const TMessageRoute&) = delete;
  TMessageRoute& operator=(const TMessageRoute&) = delete;

 private:
  TZYNComm& fComm;
  THandler TZYNComm::*fHandler;
  THandler fPrevious;
};

}  // namespace

std::optional<std::string> TTransferRun::ProbeModule(int adresse, bool quick) {
  fComm.ApplySerialSettings(Settings.Serial);
  if (quick) {
    fComm.SetP_RecTimeout(75);
    fComm.SetP_SendRepeat(1);
  }
  std::optional<std::string> version;
  fProbeProblem.clear();
  fProbePortProblem = false;
  fComm.OpenLink();
  Field(TTransferField::Target, "STM " + std::to_string(adresse) + LinkKindText());
  if (fComm.Active() && fComm.ProbeModule(static_cast<uint8_t>(adresse)))
    version = fComm.ReadModuleFirmwareVersion(static_cast<uint8_t>(adresse));
  else if (fComm.Active() && !fComm.Exchange().Lost())
    fProbeProblem = Tr("nicht gefunden");
  else {
    // A port that cannot be opened or went away is no missing module: its message names the
    // device, so that nobody looks for the fault at the module.
    fProbeProblem = fComm.NoAnswerText(adresse);
    fProbePortProblem = true;
  }
  fComm.CloseLink();
  fComm.ApplySerialSettings(Settings.Serial);
  return version;
}

// --- the run ---

bool TTransferRun::Run(int selected) {
  fCancelled = false;
  fComm.SetCancel(false);
  fSwitchedOn.clear();
  fNotConfirmedOn.clear();
  fMemory.clear();
  fLostCounted = false;
  fStopped = false;
  const std::vector<TTransferTarget> targets = fSource.Targets();
  const bool all = selected < 0;
  if (!all && selected >= static_cast<int>(targets.size())) return false;
  const TMessageRoute route(fComm, [this](const std::string& text) { LinkMessage(text); });
  // A long wait of a command (the erase) is told in the log while it goes on.
  const TMessageRoute waiting(fComm, [this](const std::string& text) { Log(text, 1); }, &TZYNComm::OnWaiting);

  // The log of the run starts empty; what the save and the compile report stays in it.
  fView.ClearLog();
  // 1. The save question.
  if (fSource.Modified()) {
    const int answer =
        fView.AskSave(Tr("Das Projekt wurde geändert.") + "\n" + Tr("Sollen die Änderungen gespeichert werden?"));
    // A failed save is logged and the run goes on; a file another programme changed is neither
    // overwritten nor left behind unasked: keeping it or saving under another name stops the run.
    std::optional<TOwnFileSave> saved;
    if (answer == 6) {
      try {
        saved = fSource.Save();
        if (saved == TOwnFileSave::Saved) Log(Tr("Das Projekt wurde gesichert"), 1);
      } catch (const std::exception& e) {
        Log(Tr("Das Projekt konnte nicht gesichert werden!"), 2, true);
        Log(e.what(), 2);
      }
    }
    const bool kept = saved && saved != TOwnFileSave::Saved;
    if (answer != 6 || kept) Log(Tr("Das Projekt wurde nicht gesichert!"), 1);
    if (answer == 2 || kept) {
      Log(Tr("Die Übertragung wurde nicht gestartet."), 1);
      if (saved == TOwnFileSave::SaveAs) fView.SaveUnderAnotherName();
      return false;
    }
  }
  // 2. One module of several.
  if (fSource.ControlModuleCount() > 1 && !all)
    fView.Warn(Tr("Achtung:") + "\n\r" + Tr("Damit das Projekt richtig funktioniert müssen") + "\n\r" +
               Tr("die Programme aller Steuerungen übertragen werden!"));

  // 3.
  fView.LockUserInterface();
  ResetStatus();

  // 4. Compile; a failure ends the run before anything is sent.
  if (!fCompiled) {
    std::string programFileProblem;
    bool compiled = false;
    std::string failure;
    try {
      compiled = fSource.Compile(programFileProblem);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    fView.ShowPage("FrTransfer");
    if (!compiled) {
      if (!failure.empty()) {
        Failure(Tr("Das Projekt konnte nicht erstellt werden. Es wurde nichts übertragen."));
        Log(failure, 2);
        Field(TTransferField::LastMessage, Tr("Fehler beim Erstellen"));
        FinalMessages();
      } else {
        Log(Tr("Das Erstellen wurde abgebrochen; es wurde nichts übertragen."), 1, true);
        Field(TTransferField::LastMessage, Tr("Das Erstellen wurde abgebrochen."));
      }
      fView.UnlockUserInterface();
      return false;
    }
    fCompiled = true;
    if (!programFileProblem.empty()) {
      Log(Tr("Die Programmdatei konnte nicht geschrieben werden:"), 2);
      Log(programFileProblem, 2);
    } else if (const std::string file = fSource.ProgramFile(); !file.empty()) {
      Log(Tr("Programmdatei geschrieben: ") + Utf8ToAnsi(file));
    }
  }

  std::vector<int> modules;  // the control modules of this run
  for (size_t i = 0; i < targets.size(); ++i)
    if (!targets[i].IsDisplay() && (all || static_cast<int>(i) == selected)) modules.push_back(targets[i].Adresse);

  // What this run leaves halted is remembered for the runs after it, however it ends.
  struct TRemember {
    TTransferRun& run;
    const std::vector<int>& modules;
    ~TRemember() { run.RememberHalted(modules); }
  } remember{*this, modules};

  // 5. The link.
  if (!OpenLink()) {
    TellModuleStates(modules);
    FinalMessages();
    fView.UnlockUserInterface();
    return false;
  }
  try {
    if (!all) {
      const TTransferTarget& t = targets[static_cast<size_t>(selected)];
      if (t.IsDisplay()) {
        Log(WithNumber(Tr("Übertragung an Display %d gestartet"), t.Adresse), 0, true);
        if (!TransferDisplay(t)) StepFailed();
      } else {
        Log(WithNumber(Tr("Übertragung an Steuermodul %d gestartet"), t.Adresse), 0, true);
        if (!TransferControlModule(t)) StepFailed();
      }
      SwitchOnKnownGood(modules, Settings.PauseMs);
    } else {
      // Every control module stops before any is programmed. A stop telegram without its answer
      // may still have been carried out (a slow line, an answer lost on the way back): a module that
      // answers at all in the run, late too, is switched on again at the end, and the end names the
      // state of every one.
      for (const int a : modules) {
        if (fCancelled || PortLost()) break;
        fComm.SetA_Steuermodul(static_cast<uint8_t>(a));
        Mark(a, TMemory::StopSent);
        if (fComm.EnterServiceMode()) Mark(a, TMemory::Stopped);
      }
      for (const TTransferTarget& t : targets) {
        // After "Abbruch" no further target is announced: its start line would tell of a transfer
        // that never happens; the end of the run names each module's state instead.
        if (fCancelled || PortLost() || fStopped) break;
        if (t.IsDisplay()) {
          Log(WithNumber(Tr("Übertragung an Display %d gestartet"), t.Adresse), 0, true);
          if (TransferDisplay(t))
            Log("");
          else
            StepFailed();
        } else {
          Log(WithNumber(Tr("Übertragung an Steuermodul %d gestartet"), t.Adresse), 0, true);
          if (TransferControlModule(t))
            Log("");
          else
            StepFailed();
        }
      }
      SwitchOnKnownGood(modules, Settings.LongPauseMs, &targets);
    }
  } catch (const std::exception& e) {
    Failure(e.what());
  }

  // 8. The end of the run.
  fComm.CloseLink();
  if (fCancelled) {
    Log(Tr("Die Übertragung wurde abgebrochen."), 2, true);
    Field(TTransferField::LastMessage, Tr("Übertragung abgebrochen"));
    if (LeftOff().empty()) Field(TTransferField::Status, Tr("Die Übertragung wurde abgebrochen."));
  }
  if (!modules.empty() && fSwitchedOn.empty()) {
    const bool untouched = std::all_of(modules.begin(), modules.end(),
                                       [this](int a) { return fMemory[a].State == TMemory::Untouched; });
    // Modules the run never stopped run on as they were: that is no installation switched off. Only
    // a module the run reached is said to run; one an earlier run left halted stays so.
    const bool reachedAndRunning = std::all_of(modules.begin(), modules.end(),
                                               [this](int a) { return fMemory[a].Answered && !fHalted.contains(a); });
    Log(!untouched ? Tr("Es wurde kein Steuermodul eingeschaltet.")
        : reachedAndRunning
            ? Tr("Kein Steuermodul wurde angehalten oder verändert; die Steuermodule laufen weiter wie bisher.")
            : Tr("Kein Steuermodul wurde angehalten oder verändert."),
        2, true);
  }
  TellModuleStates(modules);
  // Unless cancelled (or the port went away), the installation gets its time to initialise: also
  // after a display alone or a module that did not answer.
  if (!fCancelled && !PortLost()) {
    Field(TTransferField::LastMessage, Tr("Warten auf Initialisierung"));
    Log(Tr("Warten auf Initialisierung"));
    StartWaitPhase(true);
  } else {
    FinalMessages();
  }
  fView.UnlockUserInterface();
  return fErrors == 0 && !fCancelled;
}

void TTransferRun::TellModuleStates(const std::vector<int>& modules) {
  // Whatever failed, the end of a run names the state of each of its control modules: none is left
  // halted without a word.
  if (modules.empty()) return;
  const bool lost = PortLost();
  std::string unsure;
  Log(Tr("Zustand der Steuermodule:"), 0, true);
  for (const int a : modules) {
    const TModuleMemory& m = fMemory[a];
    const bool on = std::find(fSwitchedOn.begin(), fSwitchedOn.end(), a) != fSwitchedOn.end();
    const bool unconfirmed = std::find(fNotConfirmedOn.begin(), fNotConfirmedOn.end(), a) != fNotConfirmedOn.end();
    if (on)
      Log(WithNumber(m.State == TMemory::Verified ? Tr("Steuermodul %d läuft mit seinem neuen Programm.")
                                                  : Tr("Steuermodul %d läuft wieder, mit seinem bisherigen Programm."),
                     a),
          0, true);
    else if (m.State == TMemory::Untouched && fHalted.contains(a))
      Log(HaltedLine(a, fHalted.at(a)), 2, true);
    else if (m.State == TMemory::Untouched && m.Answered)
      Log(WithNumber(Tr("Steuermodul %d wurde nicht angehalten und läuft weiter wie bisher."), a), 0, true);
    else if (m.State == TMemory::Untouched)
      // Not reached (the port, the module silent): the run says what it did, not how the module runs.
      Log(WithNumber(Tr("Steuermodul %d wurde nicht erreicht; die Übertragung hat es nicht angehalten."), a), 0, true);
    else if (m.State == TMemory::StopSent && !m.Answered) {
      const std::string line = WithNumber(Tr("Steuermodul %d hat nicht geantwortet; sein Zustand ist unbekannt."), a);
      Log(line, 2, true);
      unsure += (unsure.empty() ? "" : " ") + line;
    }
    else if (m.State == TMemory::Changed)
      Log(WithNumber(Tr("Steuermodul %d bleibt abgeschaltet:"), a) + " " + m.Reason, 2, true);
    else if (lost)
      Log(WithNumber(Tr("Steuermodul %d bleibt abgeschaltet: die Schnittstelle ist nicht mehr erreichbar."), a), 2,
          true);
    else if (unconfirmed || !fCancelled) {
      // A stop sent may have been carried out although no answer said so (a slow line): the
      // module may be halted, and the user checks it.
      const std::string line =
          WithNumber(Tr("Steuermodul %d bleibt möglicherweise abgeschaltet: es hat das Einschalten nicht bestätigt."), a);
      Log(line + " " + Tr("Prüfen Sie seinen Zustand mit \"STM- Status aktualisieren\"."), 2, true);
      unsure += (unsure.empty() ? "" : " ") + line;
    } else {
      Log(WithNumber(Tr("Steuermodul %d bleibt abgeschaltet: die Übertragung wurde abgebrochen."), a), 2, true);
    }
  }
  if (!unsure.empty() && !lost) {
    // The status line names the modules whose state is unknown beside those that stay off.
    std::string status = fStatusOff.empty() ? unsure : fStatusOff + " " + unsure;
    Field(TTransferField::Status, status);
  }
}

std::string TTransferRun::HaltedLine(int adresse, const THalted& halted) const {
  std::string line = WithNumber(Tr("Steuermodul %d bleibt angehalten, seit der Übertragung vom %s"), adresse);
  if (const size_t at = line.find("%s"); at != std::string::npos) line.replace(at, 2, halted.Since);
  if (halted.State == TMemory::Verified) return line + ", " + Tr("mit seinem neuen Programm.");
  if (halted.State == TMemory::Changed) return line + ": " + halted.Reason;
  return line + ", " + Tr("mit seinem bisherigen Programm.");
}

void TTransferRun::Stamp(TProjektInfo& info) const {
  if (Settings.Stamp)
    Settings.Stamp(info);
  else
    StampNow(info);
}

void TTransferRun::RememberHalted(const std::vector<int>& modules) {
  TProjektInfo stamp;
  Stamp(stamp);
  const std::vector<int> off = LeftOff();
  for (const int a : modules) {
    if (std::find(fSwitchedOn.begin(), fSwitchedOn.end(), a) != fSwitchedOn.end()) {
      fHalted.erase(a);
    } else if (std::find(off.begin(), off.end(), a) != off.end()) {
      const TModuleMemory& m = fMemory[a];
      THalted& h = fHalted[a];
      // Halted since the first run that left it so; what it holds is what this run left.
      if (h.Since.empty()) h.Since = stamp.Datum + " " + stamp.Zeit;
      h.State = m.State == TMemory::StopSent ? TMemory::Stopped : m.State;
      h.Reason = m.Reason;
    }
    // A module this run did not reach, or whose state it cannot tell, keeps what was known of it.
  }
}

bool TTransferRun::SwitchOnKnownGood(const std::vector<int>& modules, int pauseMs,
                                     const std::vector<TTransferTarget>* tabs) {
  std::vector<int> good;
  std::string offText;
  fStatusOff.clear();
  for (const int a : modules) {
    const TModuleMemory& m = fMemory[a];
    // A module that answered only late is asked too: the stop it did not confirm in time may have
    // been carried out.
    if (m.State == TMemory::Stopped || m.State == TMemory::Verified || (m.State == TMemory::StopSent && m.Answered))
      good.push_back(a);
  }
  if (PortLost()) {
    // Nothing can be sent any more: the modules the run stopped stay as they are, each named with
    // what it holds.
    for (const int a : modules) {
      const TModuleMemory& m = fMemory[a];
      if (m.State == TMemory::Untouched || (m.State == TMemory::StopSent && !m.Answered)) continue;
      std::string line = WithNumber(Tr("Das Steuermodul %d konnte nicht wieder eingeschaltet werden."), a);
      if (m.State == TMemory::Stopped || m.State == TMemory::StopSent)
        line += " " + Tr("Es bleibt angehalten, mit seinem bisherigen Programm.");
      else if (m.State == TMemory::Verified)
        line += " " + Tr("Es bleibt angehalten, mit seinem neuen Programm.");
      else
        line += " " + Tr("Es bleibt angehalten:") + " " + m.Reason;
      Log(line, 2, true);
      offText += (offText.empty() ? "" : ", ") + WithNumber("STM.%2.2d", a);
    }
    if (!offText.empty()) Field(TTransferField::Status, Tr("Nicht wieder eingeschaltet:") + " " + offText);
    return false;
  }
  // The modules are switched on also after "Abbruch": the cancel stops the transfer, not this.
  fComm.SetCancel(false);
  bool any = false;
  if (!good.empty()) {
    // Of every tab, the last ("Alles übertragen") not counted; without tabs, the modules.
    const int count = tabs ? static_cast<int>(tabs->size()) - 1 : static_cast<int>(good.size());
    const auto tabOf = [tabs](int adresse) {
      for (size_t i = 0; i < tabs->size(); ++i)
        if (!(*tabs)[i].IsDisplay() && (*tabs)[i].Adresse == adresse) return static_cast<int>(i);
      return 0;
    };
    fView.SetProgress(0, count, Percent(0, count));
    Pause(pauseMs);
    int position = 0;
    // Only the modules known good are switched on: the bar passes over the others' tabs.
    for (const int a : good) {
      if (PortLost()) break;
      position = tabs ? tabOf(a) : position + 1;
      fView.SetProgress(position, count, Percent(position, count));
      if (SwitchOn(a)) any = true;
    }
  }
  for (const int a : modules) {
    const TModuleMemory& m = fMemory[a];
    if (m.State != TMemory::Changed) continue;
    Log(WithNumber(Tr("Das Steuermodul %d bleibt abgeschaltet:"), a) + " " + m.Reason, 2, true);
    // Every reason ends with its full stop: the next module follows after a blank.
    offText += (offText.empty() ? "" : " ") + WithNumber(Tr("Steuermodul %d bleibt abgeschaltet:"), a) + " " + m.Reason;
  }
  if (!offText.empty()) Field(TTransferField::Status, offText);
  fStatusOff = offText;
  return any;
}

bool TTransferRun::TransferControlModule(const TTransferTarget& target) {
  const uint8_t adresse = static_cast<uint8_t>(target.Adresse);
  fComm.SetA_Steuermodul(adresse);
  Log(Tr("Kontaktiere Steuermodul"));
  if (!fComm.GetModuleStatus()) {
    // Named: which module, at which device (or the device missing).
    Failure(Tr("Keine Antwort vom Steuermodul") + ": " + fComm.NoAnswerText(target.Adresse));
    Log("");
    return false;
  }
  // Reached: what the run then does to it (or does not) is its state.
  fMemory[target.Adresse].Answered = true;
  Field(TTransferField::LastMessage, Tr("Initialisier Übertragung..."));
  Field(TTransferField::Target, "STM " + std::to_string(target.Adresse) + LinkKindText());
  const std::string version = fComm.ReadFirmwareVersion();
  fFirmwareNumber = FirmwareNumberOf(version);
  Field(TTransferField::Version, version);
  Pause(Settings.PauseMs);
  if (fCancelled) return false;

  // Without an image nothing is erased: the module keeps the program it has.
  const TModuleImage image = fSource.ModuleImage(target.Adresse);
  if (image.Bytes.size() < image.Length + 1 || image.Length == 0) {
    Failure(Tr("Für das Steuermodul wurde kein Programm erstellt."));
    return false;
  }

  Log(Tr("Steuerung wird abgeschaltet"));
  Mark(target.Adresse, TMemory::Stopped);
  fComm.EnterServiceMode();
  // A port that went away meanwhile was told; no step follows it.
  if (PortLost()) return false;
  Log(Tr("Steuermodulprogramm löschen"));
  Mark(target.Adresse, TMemory::Changed, Tr("sein Programmspeicher wurde gelöscht, das neue Programm nicht übertragen."));
  if (!fComm.EraseProgramMemory()) {
    // The memory is in an unknown state: nothing is written into it.
    Failure(Tr("Fehler beim Löschen des Steuermodulprogramms"));
    Mark(target.Adresse, TMemory::Changed, Tr("das Löschen seines Programmspeichers ist fehlgeschlagen."));
    return false;
  }
  if (fCancelled) return false;

  Log(Tr("Starte Programmübertragung"));
  fComm.EnterServiceMode();
  Mark(target.Adresse, TMemory::Changed, Tr("sein Programm wurde nur teilweise übertragen."));
  if (!fComm.WriteModuleMemory(image.Bytes.data(), kProgramAddress, image.Length, 1)) {
    Failure(fCancelled ? Tr("Die Programmübertragung wurde abgebrochen.")
                       : Tr("Fehler beim Übertragen des Steuermodulprogramms"));
    return false;
  }
  // The image and the byte behind it, which its checksum covers, as the module holds them.
  const uint16_t sequence = fComm.NextSequence();
  Log(Tr("Übertragenes Programm prüfen"));
  switch (VerifyModuleMemory(fComm, image.Bytes.data(), kProgramAddress, image.Length + 1)) {
    case TVerifyResult::Equal:
      Mark(target.Adresse, TMemory::Verified);
      break;
    case TVerifyResult::Unreadable:
      Failure(Tr("Das übertragene Programm konnte nicht zur Prüfung gelesen werden."));
      Mark(target.Adresse, TMemory::Changed, Tr("sein neues Programm konnte nicht zur Prüfung gelesen werden."));
      return false;
    case TVerifyResult::Different:
      Failure(Tr("Das Programm im Steuermodul stimmt nicht mit dem übertragenen überein."));
      Mark(target.Adresse, TMemory::Changed, Tr("sein Programm stimmt nicht mit dem übertragenen überein."));
      return false;
  }

  Log(Tr("Übertrage Projektinformationen"));
  TProjektInfo info = fSource.ProjectInfo();
  Stamp(info);
  info.ImageLength = static_cast<uint16_t>(image.Length);
  info.ImageChecksum = image.Checksum;
  const TProjektInfoBlock block = info.ToBlock();
  if (!fComm.WriteModuleMemory(block.data(), TZYNCommandSet::kProjectInfoAddress, block.size(), sequence) ||
      VerifyModuleMemory(fComm, block.data(), TZYNCommandSet::kProjectInfoAddress, block.size()) !=
          TVerifyResult::Equal) {
    Failure(Tr("Fehler beim Übertragen der Projektinformationen"));
    return false;
  }

  if (!fComm.WriteModuleText(" " + Tr("ZORV ZYN V") + '\xFF', false)) {
    Failure(Tr("Fehler beim Übertragen des Modultextes"));
    return false;
  }

  Log(Tr("Übertrage sprachenabhängige Sonderzeichen"));
  if (!SendSpecialCharacters()) return false;
  Pause(Settings.PauseMs);
  if (fCancelled) return false;
  Log(Tr("Programm erfolgreich übertragen"), 0, true);
  Log("");
  return true;
}

bool TTransferRun::SendSpecialCharacters() {
  std::vector<TZYNCharSet> sets;
  const TCharFileState state = ReadCharSets(Settings.CharsFile, sets);
  if (state == TCharFileState::Missing) {
    // The installation lacks a file of its system data: the run ends here, for every target.
    const size_t slash = Settings.CharsFile.find_last_of('/');
    const std::string name = slash == std::string::npos ? Settings.CharsFile : Settings.CharsFile.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string() : Settings.CharsFile.substr(0, slash + 1);
    std::string text = Tr("Die Datei der Sonderzeichen \"%s\" wurde nicht gefunden; die Übertragung wird beendet.");
    if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, Utf8ToAnsi(name));
    Failure(text, Tr("Ordner der Systemdaten:") + " " + Utf8ToAnsi(folder));
    fStopped = true;
    return false;
  }
  if (state == TCharFileState::Damaged)
    Log(Tr("Die Datei \"chars.zyb\" ist beschädigt; nur die lesbaren Zeichensätze werden verwendet."), 2);
  const std::vector<TZYNCharSet> german = FindCharSets(sets, "GERMAN");
  if (german.empty()) {
    Log(Tr("Der Zeichensatz \"GERMAN\" konnte nicht gelesen werden; die Sonderzeichen werden nicht übertragen."), 2);
    return true;
  }
  bool ok = true;
  for (const TZYNCharSet& set : german)
    for (const auto& record : set.Chars) {
      if (fCancelled) {
        ok = false;
        break;
      }
      if (!fComm.WriteSpecialCharacter(record[0], record.data() + 1, record.size() - 1)) ok = false;
    }
  if (!ok) Failure(Tr("Fehler beim Übertragen der Sonderzeichen"));
  return ok;
}

bool TTransferRun::TransferDisplay(const TTransferTarget& target) {
  fComm.SetA_Steuermodul(static_cast<uint8_t>(7 - target.Adresse));
  Field(TTransferField::Target, "DSP " + std::to_string(target.Adresse));
  TScopedTimeout timeout(fComm, Settings.DisplayEraseTimeout);
  Log(Tr("Displayspeicher zurücksetzen"));
  if (!fComm.EraseDisplay()) {
    Failure(Tr("Fehler beim kontaktieren des Displays!"));
    return false;
  }
  timeout.Set(Settings.DisplayWriteTimeout);
  const TDisplayImage image = fSource.DisplayImage(target.Adresse);
  if (image.Bytes.empty()) {
    Failure(Tr("Für das Display wurde kein Programm erstellt."));
    return false;
  }
  if (fComm.WriteModuleMemory(image.Bytes.data(), image.Startadresse, static_cast<uint32_t>(image.Bytes.size()), 1)) {
    fComm.EndDisplayProgramming();
    Log(Tr("Programm erfolgreich übertragen"), 0, true);
    return true;
  }
  // The second line gives the errors counted before this one.
  Failure(Tr("Es ist ein Fehler bei der Übertragung aufgetreten!"), ErrorCountText(fErrors));
  return false;
}

bool TTransferRun::SwitchOn(int adresse) {
  fComm.SetA_Steuermodul(static_cast<uint8_t>(adresse));
  // The target shown is the module switched on, not the last one written (a display perhaps).
  Field(TTransferField::Target, "STM " + std::to_string(adresse) + LinkKindText());
  Log(WithNumber(Tr("Steuerung STM.%2.2d wird eingeschaltet"), adresse));
  if (!SwitchOnByFirmware(fComm, fFirmwareNumber)) {
    Failure(WithNumber(Tr("Das Steuermodul %d hat das Einschalten nicht bestätigt."), adresse));
    fNotConfirmedOn.push_back(adresse);
    return false;
  }
  fSwitchedOn.push_back(adresse);
  if (Settings.InitInputModules) InitInputModules(adresse);
  return true;
}

void TTransferRun::InitInputModules(int adresse) {
  Log(Tr("Eingangsmodule initialisieren"), 0, true);
  Field(TTransferField::LastMessage, Tr("Initialisiere Eingangsmodule"));
  const std::vector<TInputModuleRef> modules = fSource.InputModules(adresse);
  const int count = static_cast<int>(modules.size());
  fView.SetProgress(0, count, Percent(0, count));
  TScopedTimeout timeout(fComm, 1000);
  int position = 0;
  for (const TInputModuleRef& m : modules) {
    if (fCancelled) return;
    ++position;
    fView.SetProgress(position, count, Percent(position, count));
    TBusWait::ProcessEvents();
    const int state = fComm.ReadModuleState(true, m.BusKey, 0);
    const uint8_t release[] = {0x06, 0x00, m.BusKey, 0x01, 0xFF};
    fComm.SendRawTelegram(release, sizeof release);
    if (m.SetOutputStates) m.SetOutputStates(state);
  }
}

void TTransferRun::StartWaitPhase(bool hint) {
  const int maximum = std::max(0, Settings.PorWaitTicks) + 1;
  fView.SetProgress(0, maximum, Percent(0, maximum));
  Log(Tr("Warten auf Initialisierung der Anlage"));
  int position = 0;
  while (position < maximum && !fCancelled) {
    Pause(Settings.TickMs);
    ++position;
    fView.SetProgress(position, maximum, Percent(position, maximum));
  }
  // The wait over, the bar goes back to 0; the percentage shows how far the wait went.
  fView.SetProgress(0, maximum, Percent(position, maximum));
  // "Abbruch" during the wait only shortens it: the transfer itself is done and its modules are
  // switched on, so the run's result, its final line and the hint stand as they are (reporting the
  // run as cancelled would hide that the modules run their new programs).
  fCancelled = false;
  fComm.SetCancel(false);
  FinalMessages();
  // The modules switched on run their new programs, also after errors elsewhere: their power-on
  // states still wait for the release.
  if (hint) {
    for (const char* line :
         {"Hinweis:", "Um neue Programmierungen/Tools zu verwenden/testen",
          "müssen die Einschaltbedingungen freigegeben werden.", "Wenn Sie Dimmer verwenden, kann es erforderlich sein",
          "neue Kennlinien an die Dimmer zu übertragen.",
          "Die Freigabe können Sie mit dem Button POR Freigabe ausführen"})
      Log(Tr(line), 1, true);
    Log("");
  }
}

std::string TTransferRun::ErrorCountText(int errors) {
  return WithNumber(Tr("Übertragung wurde mit %d Fehlern beendet"), errors);
}

void TTransferRun::FinalMessages() {
  if (fErrors > 0) {
    Field(TTransferField::LastMessage, WithNumber(Tr("Übertragung wurde mit %d Fehlern beendet!"), fErrors));
    Log(ErrorCountText(fErrors), 2, true);
  } else if (fCancelled) {
    Field(TTransferField::LastMessage, Tr("Übertragung abgebrochen"));
  } else {
    Field(TTransferField::LastMessage, Tr("Übertragung erfolgreich beendet!"));
    Log(Tr("Übertragung erfolgreich beendet"), 0, true);
  }
  Log("");
}

bool TTransferRun::ReleasePowerOn(int selected) {
  const std::vector<TTransferTarget> targets = fSource.Targets();
  fView.LockUserInterface();
  fCancelled = false;
  fComm.SetCancel(false);
  fLostCounted = false;
  const TMessageRoute route(fComm, [this](const std::string& text) { LinkMessage(text); });
  ResetStatus();
  Field(TTransferField::LastMessage, Tr("POR- Freigabe senden"));
  bool any = false;
  for (size_t i = 0; i < targets.size(); ++i) {
    const TTransferTarget& t = targets[i];
    if (t.IsDisplay() || (selected >= 0 && static_cast<int>(i) != selected) || fCancelled) continue;
    fComm.SetA_Steuermodul(static_cast<uint8_t>(t.Adresse));
    Log(WithNumber(Tr("Sende POR- Freigabe an Steuermodul STM.%2.2d"), t.Adresse), 0, true);
    if (!OpenLink() || PortLost()) break;
    // The release itself is never answered; the status before it tells whether the module is there.
    if (fComm.GetFirmwareNumber() == 0) {
      Failure(WithNumber(Tr("Das Steuermodul %d antwortet nicht; die POR- Freigabe wurde nicht gesendet."), t.Adresse));
    } else {
      fComm.SendPowerOnRelease();
      Log(WithNumber(Tr("POR- Freigabe erfolgreich an STM.%2.2d gesendet."), t.Adresse), 0, true);
      any = true;
    }
    fComm.CloseLink();
  }
  fComm.CloseLink();
  if (any)
    StartWaitPhase(false);
  else
    FinalMessages();
  fView.UnlockUserInterface();
  return any && fErrors == 0;
}

}  // namespace zyn
