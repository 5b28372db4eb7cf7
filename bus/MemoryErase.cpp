#include "bus/MemoryErase.h"

#include "bus/TransferRun.h"
#include "bus/ZYNComm.h"
#include "model/base/Cp1252.h"
#include "model/base/Translator.h"

#include <utility>

namespace zyn {

TEraseResult EraseControlModules(TZYNComm& comm, const TBusSerialSettings& settings,
                                 const std::array<bool, 4>& selected,
                                 const std::function<void(const std::string& step, int position)>& onStep) {
  TEraseResult result;
  auto step = [&](const std::string& text, int position) {
    if (onStep) onStep(text, position);
  };
  struct TClose {
    TZYNComm& comm;
    ~TClose() { comm.CloseLink(); }
  } close{comm};
  // The port of the options; the time-out and repetitions stay the dialog link's own.
  comm.ApplySerialPort(settings);
  comm.OpenLink();
  if (!comm.Active()) {
    result.PortProblem = comm.OpenErrorText();
    return result;
  }
  // All four are probed, selected or not; only selected ones that answer are erased.
  const std::string checking = TranslateText(Ansi("Prüfen ob die gewählten Steuerungen vorhanden sind"));
  for (int m = 0; m < 4; ++m) {
    step(checking, m + 1);
    result.Present[static_cast<size_t>(m)] = comm.ProbeModule(static_cast<uint8_t>(m));
  }
  step(checking, 0);
  if (comm.Exchange().Lost()) {
    result.PortProblem = comm.Exchange().LostText();
    return result;
  }
  for (int m = 0; m < 4; ++m) {
    if (!selected[static_cast<size_t>(m)] || !result.Present[static_cast<size_t>(m)]) {
      step({}, m + 1);
      continue;
    }
    // Each module's step is one text of its own, translated whole.
    static const char* const kSteps[] = {"Speicher von STM.00 löschen", "Speicher von STM.01 löschen",
                                         "Speicher von STM.02 löschen", "Speicher von STM.03 löschen"};
    const std::string erasing = TranslateText(Ansi(kSteps[m]));
    step(erasing, m + 1);
    comm.SetA_Steuermodul(static_cast<uint8_t>(m));
    comm.EnterServiceMode();
    // A lost erase request costs the erase's whole wait: the step says what the programme waits for.
    struct TWaitingShown {
      TZYNComm& comm;
      std::function<void(const std::string&)> previous;
      ~TWaitingShown() { comm.OnWaiting = std::move(previous); }
    } shown{comm, std::exchange(comm.OnWaiting, [&](const std::string& text) { step(erasing + "\n" + text, m + 1); })};
    result.Erased[static_cast<size_t>(m)] = comm.EraseProgramMemory();
  }
  step({}, 0);
  return result;
}

bool EraseDisplayMemory(TZYNComm& comm, const TBusSerialSettings& settings, uint16_t timeoutMs) {
  // A port that went away (an adapter pulled out and plugged in again) still counts as open: it is
  // closed first, since the port cannot be changed while open, and opened again, so that a further
  // erase in the same dialog reaches the display once the adapter is back.
  if (comm.Active() && comm.Exchange().Lost()) comm.CloseLink();
  if (!comm.Active()) {
    comm.ApplySerialPort(settings);
    comm.OpenLink();
  }
  comm.SetA_Steuermodul(7);
  TScopedTimeout timeout(comm, timeoutMs);
  return comm.EraseDisplay();
}

}  // namespace zyn
