// zyn-stm-sim: a simulated ZYN bus with control modules, display panels and bus modules behind
// a pseudo-terminal, for working with the bus pages without hardware.
//
//   zyn-stm-sim [--device PATH | --link PATH] [--baud N] [--modules LIST] [--version NN] [--quiet] [fault options]
//
// It prints the path of the terminal to use as the bus port ("zyn-stm-sim: /dev/pts/N"), logs
// every frame with a time stamp on stderr and runs until interrupted or until "quit" is read.
// Faults can also be changed at run time by lines on stdin (see Help()).

#include "tools/zynsim/core/SimPort.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <poll.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using zyn::sim::HexBytes;
using zyn::sim::TSimBusModule;
using zyn::sim::TSimChances;
using zyn::sim::TSimDisplay;
using zyn::sim::TSimFaults;
using zyn::sim::TSimFrameCommand;
using zyn::sim::TSTMSimulator;

// Set by the signal handler and by the "quit" command; main's loop checks it at least every 200
// ms, the poll timeout on stdin.
volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) { gStop = 1; }

// Printed on stderr for a bad option and after every stdin line that Apply does not understand.
const char* Help() {
  return "options and stdin commands (a count of -1 lasts until changed):\n"
         "  --device PATH        use a serial device instead of a new pseudo-terminal\n"
         "  --link PATH          also reach the pseudo-terminal through a link at PATH, which\n"
         "                       goes with the line (\"hangup\", \"quit\"); its path is printed\n"
         "  --baud N             line rate: telegrams and answers take their wire time (19200)\n"
         "  --modules LIST       control modules present, e.g. 013 (default 0123)\n"
         "  --version NN         firmware version characters (default 78)\n"
         "  --quiet              no frame log\n"
         "  deaf N               lose the next N telegrams before the module sees them\n"
         "  silent N             withhold the next N answers\n"
         "  delay MS [N]         pause before every answer (or the next N)\n"
         "  badfcs N             damage the FCS of the next N answers\n"
         "  wrong N              answer N times with another sender byte\n"
         "  truncate N           send N answers cut in half without the end flag\n"
         "  every KIND N         spoil every N-th answer (0: stop), KIND one of badfcs wrong truncate\n"
         "  status BYTE N        replace the status byte of the next N answers (hex)\n"
         "  unsolicited N        send a spontaneous frame before the next N answers\n"
         "  echo on|off          echo every telegram like a two-wire adapter\n"
         "  seed N               seed of the random faults\n"
         "  delaycmd CMD MS      pause before every answer to command CMD (hex)\n"
         "  chance KIND PERMILLE random fault per telegram, KIND one of deaf silent badfcs wrong\n"
         "                       truncate refuse unsolicited duplicate junk\n"
         "  late PERMILLE MS     hold an answer back by a random pause of up to MS\n"
         "  eeprom CM parallel|serial broken|ok   a failing or sound EEPROM of control module CM\n"
         "  protect CM on|off    refuse writes into the program area of control module CM\n"
         "  absent CM | present CM     remove or restore control module CM\n"
         "  module CM ADDR on|off      a bus module (address byte, hex) behind CM\n"
         "  spont CM CMD SEQ     send a spontaneous frame of CM now (hex)\n"
         "  inputs CM ADDR WORD  set the inputs of a bus module (hex)\n"
         "  state CM ADDR        send the state telegram of a bus module of CM now (hex)\n"
         "  noise N              put N random bytes on the line\n"
         "  long CM N            send a frame of CM to the PC of N bytes before its FCS, longer than\n"
         "                       the PC's receive buffer when N is large (command 09, bytes 11)\n"
         "  clear                no faults\n"
         "  show CM              print the state of control module CM on stdout:\n"
         "                       \"zyn-stm-sim: stm CM present|absent running|stopped DD.MM.YY hh:mm\"\n"
         "  dump CM FILE         write the 64 KB memory of control module CM into FILE, then print\n"
         "                       \"zyn-stm-sim: dump CM FILE\" (or \"... failed\") on stdout\n"
         "  ddump D FILE         write the 64 KB memory of display panel D into FILE, then print\n"
         "                       \"zyn-stm-sim: ddump D FILE finished|unfinished\" (or \"... failed\")\n"
         "  bus CM ADDR          print the bus module (address byte, hex) behind CM:\n"
         "                       \"zyn-stm-sim: bus CM ADDR present|absent outputs XXXX inputs XXXX\n"
         "                       switched N curves 0,1 releases 0,1\"\n"
         "  flag CM N VALUE      set flag byte N of CM\n"
         "  timer CM N B0..B8    set timer record N of CM (nine bytes, hex)\n"
         "  timers CM N          print \"zyn-stm-sim: timer CM N B0 .. B8\" (hex)\n"
         "  curve CM ADDR K      print the 272 bytes curve K of the bus module (address byte, hex) behind\n"
         "                       CM received: \"zyn-stm-sim: curve CM ADDR K B0 .. B271\" (hex) or \"... none\"\n"
         "  clock CM             print the clock of CM and the power-on releases it received:\n"
         "                       \"zyn-stm-sim: clock CM weekday W DD.MM.YY hh:mm releases N\" (W 0 Sunday)\n"
         "  setclock CM W DD MM YY hh mm   set the clock of CM (W the weekday, 0 Sunday)\n"
         "  hangup               take the line away as a pulled-out adapter does (the modules keep\n"
         "                       their memory; the terminal is gone)\n"
         "  at N pc|bus HEX.. / COMMAND   run COMMAND at the N-th telegram of the PC (pc) or answer\n"
         "                       (bus) whose wire bytes begin with HEX, once it is handled and before\n"
         "                       anything more goes on the line (\"hangup\" and \"quit\" keep its answer\n"
         "                       off the line); prints \"zyn-stm-sim: at N pc|bus HEX.. / COMMAND\"\n"
         "  quit\n";
}


// "at N pc|bus HEX.. / COMMAND": the command is kept by the simulator until its frame comes.
bool AddFrameCommand(TSTMSimulator& sim, const std::string& line) {
  // Example: "at 2 pc 10 02 / hangup" splits at " / " into the head "at 2 pc 10 02" and the
  // command "hangup". A line without the separator is refused.
  const size_t slash = line.find(" / ");
  if (slash == std::string::npos) return false;
  std::istringstream head(line.substr(0, slash));
  std::string cmd, direction;
  TSimFrameCommand at;
  // The first word is "at" itself. The occurrence must be at least 1, and the direction exactly
  // "pc" or "bus".
  if (!(head >> cmd >> at.Occurrence >> direction) || at.Occurrence < 1 || (direction != "pc" && direction != "bus"))
    return false;
  // The remaining words are read as hex bytes until the stream stops; in the example they give
  // 0x10 and 0x02. A value above FF refuses the line.
  for (unsigned b = 0; head >> std::hex >> b;) {
    if (b > 0xFF) return false;
    at.WireStart.push_back(static_cast<uint8_t>(b));
  }
  std::istringstream tail(line.substr(slash + 3));
  // The command's words are joined by single blanks, so extra spaces after the separator do not
  // reach the command.
  for (std::string word; tail >> word;) at.Command += (at.Command.empty() ? "" : " ") + word;
  // eof is reached only when every word of the head was read as hex. A word that is no hex number
  // stops the loop early and refuses the line, as do an empty byte list and an empty command.
  if (!head.eof() || at.WireStart.empty() || at.Command.empty()) return false;
  at.FromPC = direction == "pc";
  // The confirmation is flushed at once so a program reading stdout through a pipe sees it before
  // sending anything more.
  std::printf("zyn-stm-sim: at %d %s%s / %s\n", at.Occurrence, direction.c_str(), HexBytes(at.WireStart).c_str(),
              at.Command.c_str());
  std::fflush(stdout);
  sim.AddFrameCommand(std::move(at));
  return true;
}

// Applies one command; false when it is not understood.
bool Apply(TSTMSimulator& sim, zyn::sim::TSimPort* port, const std::string& line) {
  // Each branch tests the command word and reads its arguments from this one stream. A failed read
  // makes the branch's condition false and the line falls through to the next test, ending in
  // false.
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  // A blank line counts as understood, so it prints no help.
  if (cmd.empty()) return true;
  // Taking the line away stops the port's reader, which may be waiting for the simulator to answer
  // a frame: not under the simulator's lock.
  if (cmd == "hangup") return port ? (port->Hangup(), true) : false;
  // Everything below runs under the simulator's lock, which the port's Loop also takes to handle a
  // frame.
  auto lock = sim.Lock();
  if (cmd == "at") return AddFrameCommand(sim, line);
  TSimFaults& f = sim.Faults();
  int n = 0;
  std::string text;
  if (cmd == "deaf" && in >> n) return f.Deaf = n, true;
  if (cmd == "silent" && in >> n) return f.Silent = n, true;
  if (cmd == "seed" && in >> n) return sim.Seed(static_cast<uint32_t>(n)), true;
  std::string kind;
  if (cmd == "chance" && in >> kind >> n) {
    TSimChances& c = f.Chances;
    // A KIND not in the list leaves the target null and refuses the line, leaving every chance
    // unchanged.
    int* target = kind == "deaf"          ? &c.Deaf
                  : kind == "silent"      ? &c.Silent
                  : kind == "badfcs"      ? &c.BadFcs
                  : kind == "wrong"       ? &c.WrongStation
                  : kind == "truncate"    ? &c.Truncate
                  : kind == "refuse"      ? &c.Refuse
                  : kind == "unsolicited" ? &c.Unsolicited
                  : kind == "duplicate"   ? &c.Duplicate
                  : kind == "junk"        ? &c.Junk
                                          : nullptr;
    if (!target) return false;
    *target = n;
    return true;
  }
  // n must not be negative; 0 stops spoiling answers of that kind.
  if (cmd == "every" && in >> kind >> n && n >= 0) {
    int* target = kind == "badfcs"     ? &f.EveryBadFcs
                  : kind == "wrong"    ? &f.EveryWrongStation
                  : kind == "truncate" ? &f.EveryTruncate
                                       : nullptr;
    if (!target) return false;
    *target = n;
    return true;
  }
  int ms = 0;
  if (cmd == "late" && in >> n >> ms) return f.Chances.Late = n, f.Chances.LateMaxMs = ms, true;
  std::string chip, state;
  // Control modules are numbered 0 to 3; any state word other than "broken" marks the chip sound
  // again.
  if (cmd == "eeprom" && in >> n >> chip >> state && n >= 0 && n < 4 && (chip == "parallel" || chip == "serial")) {
    auto& m = sim.ControlModule(n);
    (chip == "parallel" ? m.ParallelEepromBroken : m.SerialEepromBroken) = state == "broken";
    return true;
  }
  if (cmd == "protect" && in >> n >> state && n >= 0 && n < 4)
    return sim.ControlModule(n).ProgramAreaProtected = state == "on", true;
  // The command byte is read as hex and the pause in decimal milliseconds. Delayed -1 applies the
  // pause to every answer to that command until it is changed.
  if (cmd == "delaycmd" && in >> std::hex >> n >> std::dec >> ms) {
    f.DelayCommand = n;
    f.DelayMs = ms;
    f.Delayed = -1;
    return true;
  }
  // DelayCommand -1 pauses answers to any command: "delay 200 3" pauses the next 3 answers, while
  // "delay 200" pauses every answer until changed.
  if (cmd == "delay" && in >> n) {
    f.DelayCommand = -1;
    f.DelayMs = n;
    f.Delayed = (in >> n) ? n : -1;
    return true;
  }
  if (cmd == "badfcs" && in >> n) return f.BadFcs = n, true;
  if (cmd == "wrong" && in >> n) return f.WrongStation = n, true;
  if (cmd == "truncate" && in >> n) return f.Truncate = n, true;
  if (cmd == "unsolicited" && in >> n) return f.Unsolicited = n, true;
  // The byte is hex and the count decimal, defaulting to 1, so "status 4A" replaces the status
  // byte of the next answer only.
  if (cmd == "status" && in >> std::hex >> n) {
    f.StatusByte = static_cast<uint8_t>(n);
    f.Status = (in >> std::dec >> n) ? n : 1;
    return true;
  }
  if (cmd == "echo" && in >> text) return f.Echo = text == "on", true;
  if ((cmd == "absent" || cmd == "present") && in >> n && n >= 0 && n < 4)
    return sim.ControlModule(n).Present = cmd == "present", true;
  int address = 0;
  // The control module number is decimal and the address hex: "module 0 20 off" marks the module
  // at address 0x20 behind control module 0 absent.
  if (cmd == "module" && in >> n >> std::hex >> address >> text && n >= 0 && n < 4)
    return sim.ControlModule(n).Modules[static_cast<uint8_t>(address)].Present = text == "on", true;
  int command = 0, sequence = 0;
  // Spontaneous frames accept sender numbers 0 to 7, unlike the 0 to 3 of the other control-module
  // commands.
  if (cmd == "spont" && port && in >> n >> std::hex >> command >> sequence && n >= 0 && n < 8) {
    const auto frame = sim.SpontaneousFrame(n, static_cast<uint8_t>(command), static_cast<uint8_t>(sequence));
    // The lock is released before writing. WriteRaw paces the bytes at the line rate and can take
    // long, and holding the simulator meanwhile would stall the port's thread, which needs the
    // lock to answer frames.
    lock.unlock();
    port->WriteRaw(frame);
    return true;
  }
  if (cmd == "inputs" && in >> n >> std::hex >> address >> command && n >= 0 && n < 4)
    return sim.ControlModule(n).Modules[static_cast<uint8_t>(address)].SetInputs(static_cast<uint16_t>(command)), true;
  if (cmd == "state" && port && in >> n >> std::hex >> address && n >= 0 && n < 4) {
    const auto frame = sim.StateFrame(n, static_cast<uint8_t>(address), 0);
    lock.unlock();
    port->WriteRaw(frame);
    return true;
  }
  if (cmd == "noise" && port && in >> n && n > 0) {
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    // Each byte is the low eight bits of a std::rand value.
    for (auto& b : bytes) b = static_cast<uint8_t>(std::rand());
    lock.unlock();
    port->WriteRaw(bytes);
    return true;
  }
  int length = 0;
  // Lengths of 4 to 65536 bytes are accepted; at 19200 baud, 65536 bytes take about 34 s on the
  // line.
  if (cmd == "long" && port && in >> n >> length && n >= 0 && n < 4 && length >= 4 && length <= 65536) {
    const auto frame = sim.LongFrame(n, static_cast<size_t>(length));
    lock.unlock();
    port->WriteRaw(frame);
    return true;
  }
  if (cmd == "show" && in >> n && n >= 0 && n < 4) {
    const auto& m = sim.ControlModule(n);
    std::printf("zyn-stm-sim: stm %d %s %s %02d.%02d.%02d %02d:%02d\n", n, m.Present ? "present" : "absent",
                m.Running ? "running" : "stopped", m.Day, m.Month, m.Year, m.Hour, m.Minute);
    std::fflush(stdout);
    return true;
  }
  if (cmd == "dump" && in >> n >> text && n >= 0 && n < 4) {
    const auto& memory = sim.ControlModule(n).Memory;
    FILE* file = std::fopen(text.c_str(), "wb");
    // ok is true only when the file opened and every byte of the memory was written.
    bool ok = file && std::fwrite(memory.data(), 1, memory.size(), file) == memory.size();
    // fclose can report a write that failed while flushing its buffer, so its result counts too.
    if (file && std::fclose(file) != 0) ok = false;
    std::printf("zyn-stm-sim: dump %d %s%s\n", n, text.c_str(), ok ? "" : " failed");
    std::fflush(stdout);
    return true;
  }
  if (cmd == "ddump" && in >> n >> text && n >= 0 && n < 4) {
    const TSimDisplay& display = sim.Display(n);
    FILE* file = std::fopen(text.c_str(), "wb");
    bool ok = file && std::fwrite(display.Memory.data(), 1, display.Memory.size(), file) == display.Memory.size();
    if (file && std::fclose(file) != 0) ok = false;
    // A failed write prints "failed" in place of the finished state.
    std::printf("zyn-stm-sim: ddump %d %s %s\n", n, text.c_str(), !ok ? "failed" : display.Finished ? "finished" : "unfinished");
    std::fflush(stdout);
    return true;
  }
  if (cmd == "bus" && in >> n >> std::hex >> address && n >= 0 && n < 4) {
    const auto& modules = sim.ControlModule(n).Modules;
    // find rather than indexing, so asking about an unknown address adds nothing to the map; a
    // default-constructed module supplies the printed values instead.
    const auto it = modules.find(static_cast<uint8_t>(address));
    const bool present = it != modules.end() && it->second.Present;
    const TSimBusModule none;
    const TSimBusModule& m = it != modules.end() ? it->second : none;
    std::string curves, releases;
    // Curve numbers and release values are listed comma-separated, or as "-" when there are none.
    for (const auto& [number, curve] : m.Curves) curves += (curves.empty() ? "" : ",") + std::to_string(number);
    for (int pair : m.PriorityReleases) releases += (releases.empty() ? "" : ",") + std::to_string(pair);
    std::printf("zyn-stm-sim: bus %d %02X %s outputs %04X inputs %04X switched %d curves %s releases %s\n", n, address,
                present ? "present" : "absent", m.Outputs(), m.Inputs(), m.Switched, curves.empty() ? "-" : curves.c_str(),
                releases.empty() ? "-" : releases.c_str());
    std::fflush(stdout);
    return true;
  }
  int value = 0;
  // The flag number (0 to 1023) and the value are both decimal. The value keeps only its low eight
  // bits, so 300 becomes 44.
  if (cmd == "flag" && in >> n >> address >> value && n >= 0 && n < 4 && address >= 0 && address < 1024)
    return sim.ControlModule(n).Flags[static_cast<size_t>(address)] = static_cast<uint8_t>(value), true;
  // The record number is checked against the module's timer table before any byte is read.
  if (cmd == "timer" && in >> n >> address && n >= 0 && n < 4 && address >= 0 &&
      static_cast<size_t>(address) < sim.ControlModule(n).Timers.size()) {
    std::array<uint8_t, 9> record{};
    for (uint8_t& b : record) {
      // A missing or non-hex byte refuses the line; the timer is replaced only once all nine bytes
      // were read.
      if (!(in >> std::hex >> value)) return false;
      b = static_cast<uint8_t>(value);
    }
    sim.ControlModule(n).Timers[static_cast<size_t>(address)] = record;
    return true;
  }
  if (cmd == "timers" && in >> n >> address && n >= 0 && n < 4 && address >= 0 &&
      static_cast<size_t>(address) < sim.ControlModule(n).Timers.size()) {
    std::printf("zyn-stm-sim: timer %d %d%s\n", n, address,
                HexBytes(sim.ControlModule(n).Timers[static_cast<size_t>(address)]).c_str());
    std::fflush(stdout);
    return true;
  }
  // The address is hex and the curve number K decimal; " none" is printed when either the module
  // or the curve is unknown.
  if (cmd == "curve" && in >> n >> std::hex >> address >> std::dec >> value && n >= 0 && n < 4) {
    const auto& modules = sim.ControlModule(n).Modules;
    const auto it = modules.find(static_cast<uint8_t>(address));
    const auto curve = it == modules.end() ? nullptr : [&]() -> const std::vector<uint8_t>* {
      const auto c = it->second.Curves.find(static_cast<uint8_t>(value));
      return c == it->second.Curves.end() ? nullptr : &c->second;
    }();
    std::printf("zyn-stm-sim: curve %d %02X %d%s\n", n, address, value, curve ? HexBytes(*curve).c_str() : " none");
    std::fflush(stdout);
    return true;
  }
  if (cmd == "clock" && in >> n && n >= 0 && n < 4) {
    const auto& m = sim.ControlModule(n);
    std::printf("zyn-stm-sim: clock %d weekday %d %02d.%02d.%02d %02d:%02d releases %d\n", n, m.Weekday, m.Day, m.Month,
                m.Year, m.Hour, m.Minute, m.PowerOnReleases);
    std::fflush(stdout);
    return true;
  }
  if (cmd == "setclock" && in >> n && n >= 0 && n < 4) {
    int field[6];
    for (int& v : field)
      if (!(in >> v) || v < 0 || v > 99) return false;
    auto& m = sim.ControlModule(n);
    m.Weekday = static_cast<uint8_t>(field[0]), m.Day = static_cast<uint8_t>(field[1]);
    m.Month = static_cast<uint8_t>(field[2]), m.Year = static_cast<uint8_t>(field[3]);
    m.Hour = static_cast<uint8_t>(field[4]), m.Minute = static_cast<uint8_t>(field[5]);
    return true;
  }
  // Resets only the fault settings. EEPROM failures, write protection and presence belong to the
  // control modules and stay as they are.
  if (cmd == "clear") return f = TSimFaults{}, true;
  // Only sets the flag; main's loop ends when it next checks it.
  if (cmd == "quit") return gStop = 1, true;
  return false;
}

}  // namespace

// Options are read first, then the line is opened and its path printed. Then the port's thread
// starts, and stdin is applied line by line until gStop is set.
int main(int argc, char** argv) {
  TSTMSimulator sim;
  std::string device, link;
  bool quiet = false;
  int baud = 19200;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the option's argument; a missing one prints the help and exits with status 2.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fputs(Help(), stderr);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--device") {
      device = value();
    } else if (arg == "--link") {
      link = value();
    } else if (arg == "--baud") {
      // 0 turns pacing off, so telegrams and answers pass as fast as the terminal takes them.
      baud = std::atoi(value().c_str());
      if (baud < 0) {
        std::fputs(Help(), stderr);
        return 2;
      }
    } else if (arg == "--modules") {
      const std::string list = value();
      // Each digit present in the list marks that module present, so "013" leaves module 2 absent.
      for (int n = 0; n < 4; ++n) sim.ControlModule(n).Present = list.find(char('0' + n)) != std::string::npos;
    } else if (arg == "--version") {
      const std::string v = value();
      if (v.size() != 2) {
        std::fputs(Help(), stderr);
        return 2;
      }
      // Exactly two characters, given to all four control modules.
      for (int n = 0; n < 4; ++n) sim.ControlModule(n).Version = {uint8_t(v[0]), uint8_t(v[1])};
    } else if (arg == "--quiet") {
      quiet = true;
    } else if (arg.rfind("--", 0) == 0 &&
               Apply(sim, nullptr, arg.substr(2) + " " + (i + 1 < argc ? argv[i + 1] : ""))) {
      // Any other --NAME is tried as the stdin command NAME with the next argument as its words,
      // so "--deaf 3" applies "deaf 3". On success that argument is skipped.
      ++i;
    } else {
      std::fputs(Help(), stderr);
      return 2;
    }
  }
  // Bus modules behind control module 0: an output module and an input module.
  sim.ControlModule(0).Modules[0x20].SetOutputs(0x0005);
  sim.ControlModule(0).Modules[0x00].SetInputs(0x0003);
  // Without --quiet, every line the simulator logs goes to stderr.
  if (!quiet) sim.OnLog = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };

  zyn::sim::TSimPort port(sim);
  port.SetLineRate(baud);
  // Frame commands from "at" lines reach Apply through here on the port's thread; "hangup" never
  // arrives, because RunDueCommands handles it itself.
  port.OnCommand = [&](const std::string& line) {
    if (!Apply(sim, &port, line)) std::fprintf(stderr, "zyn-stm-sim: not understood: %s\n", line.c_str());
  };
  try {
    if (device.empty()) {
      // When a link is given, its path is printed instead, since it plays the part of the
      // adapter's device node.
      const std::string pty = port.OpenPty();
      if (!link.empty()) port.SetLink(link);
      std::printf("zyn-stm-sim: %s\n", link.empty() ? pty.c_str() : link.c_str());
    } else {
      port.OpenDevice(device);
      std::printf("zyn-stm-sim: %s\n", device.c_str());
    }
  } catch (const std::exception& e) {
    // A failure to open the line or to make the link ends the program with status 1.
    std::fprintf(stderr, "zyn-stm-sim: %s\n", e.what());
    return 1;
  }
  // Flushing makes the path line visible at once to a parent reading stdout through a pipe.
  std::fflush(stdout);
  // The handlers are installed only now, so an interrupt during setup still ends the program the
  // default way.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  port.Start();
  bool input = true;
  std::string pending;
  while (!gStop) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    // poll waits at most 200 ms, so gStop set by a signal or by "quit" from the port's thread is
    // seen soon.
    if (!input || ::poll(&p, 1, 200) <= 0) {
      // With stdin closed, pause sleeps until a signal arrives.
      if (!input) ::pause();
      continue;
    }
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      input = false;  // stdin closed: run until a signal
      continue;
    }
    // Input can arrive in pieces; only complete lines are applied, and the rest waits in pending.
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (!Apply(sim, &port, line)) std::fprintf(stderr, "zyn-stm-sim: not understood: %s\n%s", line.c_str(), Help());
    }
  }
  // Stop joins the port's thread; the port's destructor then removes the link and closes the line.
  port.Stop();
  return 0;
}
