/*
 * Builds and sends the switching telegrams for a module's outputs, reads the module's output state
 * word back into each output's ServiceState, and watches a module's input word for edges.
 * SwitchOutputs sends one telegram per output and counts the answers, then refreshes the states
 * from the last answer. RefreshOutputStates is ReadOutputStates followed by ApplyOutputStates.
 * PollInputs hands pairs of differing input words to its caller, TInputLog::AddChanges turns their
 * bit differences into stored lines, and DisplayText turns such a line into readable text.
 */
#include "bus/ChannelTest.h"

#include "bus/ServiceModules.h"
#include "bus/ZYNComm.h"
#include "model/Kanal.h"
#include "model/Modul.h"
#include "model/base/Cp1252.h"

#include <cstdlib>

namespace zyn {

std::vector<uint8_t> SwitchTelegram(const TModul& modul, const TAusgang& output, bool lower) {
  const uint8_t m = ModuleByte(modul);
  const uint8_t c = ChannelCode(output.Adresse(), modul.AusShift);
  switch (modul.BasisKlasse) {
    case bcEingangsModule:
      // Input modules toggle: the data code is 3 while the output is shown on and 2 while it is
      // off, so this telegram depends on the ServiceState last read.
      return {0x06, 0x00, m, 0x01, static_cast<uint8_t>(c | (output.ServiceState ? 3 : 2))};
    case bcMultifunktionsModule:
      return {0x06, 0x00, m, 0x01, static_cast<uint8_t>(c | 6)};
    case bcAusgangsModule:
      // Blind-motor modules get a four-byte data part whose first byte carries direction code 4
      // for lower and 3 otherwise.
      if (IsBlindModule(modul))
        return {0x06, 0x00, m, 0x04, static_cast<uint8_t>(c | (lower ? 4 : 3)), 0x01, 0x1E, 0x00};
      return {0x06, 0x00, m, 0x01, static_cast<uint8_t>(c | 6)};
    case bcAnalogmodule:
    case bcDimmerModule:
      return {0x06, 0x00, m, 0x01, static_cast<uint8_t>(c | 5)};
    default:
      return {};
  }
}

int ReadOutputStates(TZYNComm& comm, const TModul& modul, bool send) {
  return comm.ReadModuleState(send, ModuleByte(modul), -1);
}

void ApplyOutputStates(TModul& modul, int word) {
  // A failed read (-1) counts as word 0, so every output is shown off; an address outside 0..15 is
  // off too. Example: word 0x0005 turns on the outputs with addresses 0 and 2.
  const int bits = word < 0 ? 0 : word;
  for (int i = 0; i < modul.Ausgaenge().Count(); ++i) {
    TAusgang* output = modul.Ausgaenge().GetItem(i);
    const int n = output->Adresse();
    output->ServiceState = n >= 0 && n < 16 && ((bits >> n) & 1) != 0;
  }
}

int RefreshOutputStates(TZYNComm& comm, TModul& modul, bool send) {
  const int word = ReadOutputStates(comm, modul, send);
  ApplyOutputStates(modul, word);
  return word;
}

TSwitchResult SwitchOutputs(TZYNComm& comm, TModul& modul, const std::vector<TAusgang*>& outputs, bool& lower) {
  TSwitchResult result;
  for (TAusgang* output : outputs) {
    const std::vector<uint8_t> bytes = SwitchTelegram(modul, *output, lower);
    // The base class is the same for every output, so an empty telegram ends the call before
    // anything more is sent; StateWord stays -1 and lower is left unchanged.
    if (bytes.empty()) {
      result.NoCode = true;
      return result;
    }
    comm.SendRawTelegram(bytes.data(), bytes.size());
    ++result.Sent;
    // Each answer counts: a switch nobody confirmed is told, where the lamps alone would only
    // show every output off, as if the module had switched them off.
    if (comm.ReadModuleState(false, ModuleByte(modul), -1) >= 0) ++result.Confirmed;
  }
  // The direction flips once per call, not once per output, so the next call moves the motor the
  // other way.
  if (IsBlindModule(modul) && result.Sent > 0) lower = !lower;
  // Passing false reuses the last answer received rather than sending a new request.
  if (result.Sent > 0) result.StateWord = RefreshOutputStates(comm, modul, false);
  return result;
}

const char* SwitchCaption(const TModul* modul, bool lower) {
  if (modul && IsBlindModule(*modul)) return lower ? "Umschalten senken/aus" : "Umschalten heben/aus";
  return "Ausgang umschalten";
}

int ReadInputWord(TZYNComm& comm, const TModul* modul, int def) {
  if (!modul) return def;
  return comm.ReadModuleInputs(ModuleByte(*modul), def);
}

int TInputLog::AddChanges(int previous, int current, int inputs, const std::string& time, bool* cleared) {
  int added = 0;
  if (cleared) *cleared = false;
  // Only the first 16 bits are compared, whatever inputs says; each changed bit adds one line,
  // lowest bit first.
  for (int n = 0; n < inputs && n < 16; ++n) {
    const int bit = (current >> n) & 1;
    if (bit == ((previous >> n) & 1)) continue;
    // The check runs before each push, so the log can hold kMaxLines + 1 lines until the next
    // changed bit empties it.
    if (fLines.size() > kMaxLines) {
      fLines.clear();
      if (cleared) *cleared = true;
    }
    fLines.push_back(FormatText("%2.2d:%1d  %s", n, bit, time.c_str()));
    ++added;
  }
  return added;
}

std::string TInputLog::DisplayText(const std::string& line, const TModul* modul,
                                   const std::function<std::string(const std::string&)>& translate, bool* rising) {
  const std::string number = line.substr(0, 2);
  // Stored lines look like "03:1  hh:mm:ss": characters 0 and 1 are the input number and character
  // 3 is the new bit.
  const bool on = line.size() > 3 && line[3] != '0';
  if (rising) *rising = on;
  if (!modul) return number;
  // The ten characters from index 4 are the two blanks and the time text.
  const std::string time = line.size() > 4 ? line.substr(4, 10) : std::string();
  const std::string edge = translate(on ? "- Einschaltflanke" : "- Ausschaltflanke");
  return time + " - " +
         FormatText("%s.%2.2d.%2.2d-%s", translate(modul->ModulKennung).c_str(), modul->Adresse(),
                    std::atoi(number.c_str()), modul->DisplayName().c_str()) +
         " " + edge;
}

void PollInputs(TZYNComm& comm, const TModul& modul, const std::function<bool()>& stop,
                const std::function<void(int previous, int current)>& changed) {
  int previous = ReadInputWord(comm, &modul, 0);
  while (!stop()) {
    TZYNComm::DelayMs(2);
    if (stop()) break;
    // Passing previous as the fallback makes a failed read equal the last word, so no change is
    // reported for it.
    const int current = ReadInputWord(comm, &modul, previous);
    if (current != previous) {
      changed(previous, current);
      previous = current;
    }
  }
}

}  // namespace zyn
