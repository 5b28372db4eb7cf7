/*
 * Simulates the control modules and display panels of one bus group as they answer PC telegrams,
 * and spoils those answers on request. HandleFrame is the entry point. It logs the frame, counts
 * it against the frame commands and records its telegram. It then routes the telegram by station
 * nibble through Answer to AnswerControlModule or AnswerDisplay. The answer then passes the fault
 * stages in HandleFrame and ApplyFaults. Fault counters in fFaults are used up answer by answer,
 * and every random fault draws from the one seeded fRandom, so the same seed and the same frames
 * give the same run.
 */
#include "tools/zynsim/core/STMSimulator.h"

#include "bus/Fcs16.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <initializer_list>

namespace zyn::sim {

namespace {

// Status byte of an answer whose telegram was too short, out of range, or not allowed while the
// module runs.
constexpr uint8_t kRefused = 0xFF;
// Status for a command byte that neither AnswerControlModule nor AnswerDisplay handles.
constexpr uint8_t kUnknown = 0xFE;
// Sent in the position of the status byte of a bus-module answer when no present module has the
// address byte.
constexpr uint8_t kAbsent = 0xF0;
// The parallel EEPROM behind the program memory.
constexpr size_t kEepromBegin = 0x4000;
// The end of the program area: the project-information block begins here.
constexpr size_t kProgramAreaEnd = 0xBD00;
// A test answers 0 when it passed and this when the chip failed it.
constexpr uint8_t kTestFailed = 0x01;

// Takes one from a fault counter; -1 never runs out.
bool Consume(int& counter) {
  // A negative counter always fires and is never changed. Starting at 2 it fires twice (2→1, 1→0),
  // then never again.
  if (counter < 0) return true;
  if (counter == 0) return false;
  --counter;
  return true;
}

// Local time of day with milliseconds, e.g. "14:03:07.042", prefixed to every log line.
std::string TimeStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return text;
}

// Big-endian 16-bit field at i: bytes 0x40 0x00 give 0x4000. The caller must have checked that i +
// 1 is in range.
uint16_t Word(const std::vector<uint8_t>& t, size_t i) { return static_cast<uint16_t>(t[i] << 8 | t[i + 1]); }

// The answer to telegram t: receiver and sender swapped, then the bytes.
std::vector<uint8_t> Reply(const std::vector<uint8_t>& t, std::initializer_list<uint8_t> bytes) {
  // Byte 1 of a received telegram is the station addressed, so it leads the answer, followed by
  // the asker.
  std::vector<uint8_t> a{t[1], t[0]};
  a.insert(a.end(), bytes);
  return a;
}

}  // namespace

// Only display 0 is present. It sits at station 7, so stations 4 to 6 stay silent until a test
// marks them present.
TSTMSimulator::TSTMSimulator() {
  // Every timer record carries its own number, as a module's table does.
  for (auto& m : fModules)
    for (size_t i = 0; i < m.Timers.size(); ++i) m.Timers[i][0] = static_cast<uint8_t>(i);
  for (auto& d : fDisplays) d.Present = false;
  fDisplays[0].Present = true;
}

void TSTMSimulator::Log(const char* direction, const std::vector<uint8_t>& wire) {
  // HexBytes starts with a space, so direction and bytes come out separated.
  if (OnLog) OnLog(TimeStamp() + " " + direction + HexBytes(wire));
}

void TSTMSimulator::MatchFrameCommands(bool fromPC, const std::vector<uint8_t>& wire) {
  for (auto it = fFrameCommands.begin(); it != fFrameCommands.end();) {
    const bool match = it->FromPC == fromPC && wire.size() >= it->WireStart.size() &&
                       std::equal(it->WireStart.begin(), it->WireStart.end(), wire.begin());
    // Occurrence counts matches down. With 3, the third matching frame fires it, and a value of 0
    // or below fires at the first match. Erase returns the next iterator, so the loop continues
    // safely.
    if (!match || --it->Occurrence > 0) {
      ++it;
      continue;
    }
    if (OnLog) OnLog(TimeStamp() + " (at this frame: " + it->Command + ")");
    fDueCommands.push_back(it->Command);
    it = fFrameCommands.erase(it);
  }
}

std::vector<uint8_t> TSTMSimulator::SpontaneousFrame(int n, uint8_t command, uint8_t sequence) const {
  return EncodeFrame({static_cast<uint8_t>(fGroup * 16 + n), fPCAddress, command, sequence});
}

bool TSTMSimulator::Chance(int perMille) {
  if (perMille <= 0) return false;
  return static_cast<int>(fRandom() % 1000) < perMille;
}

std::vector<uint8_t> TSTMSimulator::HandleFrame(const TSimFrame& frame, int& delayMs) {
  delayMs = 0;
  // The frame is logged even with a bad FCS, but only a good one is matched against frame
  // commands.
  Log(frame.FcsOk ? "PC  " : "PC (FCS error)", frame.Wire);
  if (frame.FcsOk) MatchFrameCommands(true, frame.Wire);
  if (!frame.FcsOk || frame.Telegram.size() < 3) return {};
  std::vector<uint8_t> out;
  // The echo goes first in out, so on the line it precedes any answer, as a two-wire adapter
  // would.
  if (fFaults.Echo) out = frame.Wire;
  const TSimChances& chances = fFaults.Chances;
  // The Deaf counter is consumed only after the After answers have passed. The || short-circuits,
  // so the random chance is drawn only when the counter did not already decide. A lost telegram is
  // not added to Received.
  if ((fFaults.After == 0 && Consume(fFaults.Deaf)) || Chance(chances.Deaf)) {
    if (OnLog) OnLog(TimeStamp() + " (telegram lost on the line)");
    return out;
  }
  fReceived.push_back(frame.Telegram);
  std::vector<uint8_t> answer = Answer(frame.Telegram);
  if (answer.empty()) return out;
  // During the After phase the answer goes out plainly. It skips Silent, delays and ApplyFaults,
  // so fAnswerCount does not advance either.
  if (fFaults.After > 0) {
    --fFaults.After;
    const std::vector<uint8_t> wire = EncodeFrame(answer);
    Log("BUS ", wire);
    MatchFrameCommands(false, wire);
    out.insert(out.end(), wire.begin(), wire.end());
    return out;
  }
  if (Consume(fFaults.Silent) || Chance(chances.Silent)) {
    if (OnLog) OnLog(TimeStamp() + " (answer withheld)");
    return out;
  }
  // Example: DelayMs 300, DelayCommand 0x02, Delayed 1 pauses only the answer to the first read
  // telegram. Other commands leave the counter untouched.
  if (fFaults.DelayMs > 0 && (fFaults.DelayCommand < 0 || frame.Telegram[2] == fFaults.DelayCommand) &&
      Consume(fFaults.Delayed))
    delayMs = fFaults.DelayMs;
  // Adds a random 0 to LateMaxMs on top of any fixed delay.
  if (Chance(chances.Late) && chances.LateMaxMs > 0)
    delayMs += static_cast<int>(fRandom() % static_cast<uint32_t>(chances.LateMaxMs + 1));
  const bool twice = Chance(chances.Duplicate);
  // ApplyFaults takes its own copy, so answer stays unspoilt for the duplicate below.
  const std::vector<uint8_t> wire = ApplyFaults(answer);
  Log("BUS ", wire);
  MatchFrameCommands(false, wire);
  out.insert(out.end(), wire.begin(), wire.end());
  if (twice) {
    // The second copy is encoded clean, without the faults applied to the first.
    const std::vector<uint8_t> again = EncodeFrame(answer);
    Log("BUS ", again);
    MatchFrameCommands(false, again);
    out.insert(out.end(), again.begin(), again.end());
  }
  return out;
}

std::vector<uint8_t> TSTMSimulator::ApplyFaults(std::vector<uint8_t> answer) {
  const TSimChances& chances = fFaults.Chances;
  std::vector<uint8_t> out;
  if (Chance(chances.Junk) && chances.JunkMaxBytes > 0) {
    // Noise on the line: random bytes, flags and escapes among them.
    const uint32_t n = 1 + fRandom() % static_cast<uint32_t>(chances.JunkMaxBytes);
    static const uint8_t specials[] = {0xC0, 0xC1, 0x7D, 0xFE};
    for (uint32_t i = 0; i < n; ++i)
      out.push_back(fRandom() % 8 == 0 ? specials[fRandom() % 4] : static_cast<uint8_t>(fRandom()));
  }
  if (Consume(fFaults.Unsolicited) || Chance(chances.Unsolicited)) {
    // answer[0] is the answering station after the swap in Reply, so the spontaneous frame seems
    // to come from the same module.
    const auto spontaneous = EncodeFrame({answer[0], fPCAddress, 0x12, 0x09});
    out.insert(out.end(), spontaneous.begin(), spontaneous.end());
  }
  // Counted before the Every checks, so EveryBadFcs 3 spoils answers 3, 6, 9 and so on.
  ++fAnswerCount;
  if (Consume(fFaults.Status)) answer[2] = fFaults.StatusByte;
  // Applied after the Status replacement, so a refusal overrides StatusByte.
  if (Chance(chances.Refuse)) answer[2] = kRefused;
  // Flipping the low bit moves the sender to a neighbouring station: 0x21 becomes 0x20.
  if (Consume(fFaults.WrongStation) || Chance(chances.WrongStation) || Every(fFaults.EveryWrongStation)) answer[0] = static_cast<uint8_t>(answer[0] ^ 0x01);
  std::vector<uint8_t> wire = EncodeFrame(answer);
  if (Consume(fFaults.BadFcs) || Chance(chances.BadFcs) || Every(fFaults.EveryBadFcs))
    wire = EncodeFrameWithFcs(answer, static_cast<uint16_t>(Fcs16(answer.data(), answer.size()) ^ 0x5A5A));
  // Cuts after the FCS damage. A 20-byte frame keeps its first 10 bytes and loses its end flag.
  if (Consume(fFaults.Truncate) || Chance(chances.Truncate) || Every(fFaults.EveryTruncate)) wire.resize(wire.size() / 2);
  out.insert(out.end(), wire.begin(), wire.end());
  return out;
}

std::vector<uint8_t> TSTMSimulator::Answer(const std::vector<uint8_t>& t) {
  const uint8_t station = t[1];
  // A telegram for another group, or for stations 8 to 15 below, gets no answer at all, not a
  // refusal.
  if ((station >> 4) != fGroup) return {};
  const int n = station & 0x0F;
  if (n < 4) {
    auto& m = fModules[static_cast<size_t>(n)];
    return m.Present ? AnswerControlModule(m, t) : std::vector<uint8_t>{};
  }
  if (n < 8) {
    // Displays are numbered downward: station 7 is display 0 and station 4 is display 3.
    auto& d = fDisplays[static_cast<size_t>(7 - n)];
    return d.Present ? AnswerDisplay(d, t) : std::vector<uint8_t>{};
  }
  return {};
}

std::vector<uint8_t> TSTMSimulator::AnswerControlModule(TSimControlModule& m, const std::vector<uint8_t>& t) {
  auto reply = [&t](std::initializer_list<uint8_t> bytes) { return Reply(t, bytes); };
  const size_t size = t.size();
  // The sequence byte of a telegram "command, sequence": the erase and the tests of the module
  // echo it after their status, so that each answer names the telegram it answers.
  const uint8_t sequence = size > 3 ? t[3] : uint8_t{0};
  switch (t[2]) {
    case 0x00:  // acknowledgement of a spontaneous telegram
      return {};
    case 0x05:
      return reply({0x05, 0x00, m.Hour, m.Minute, m.Weekday, m.Day, m.Month, m.Year, m.Version[0], m.Version[1]});
    case 0xFF:
      m.Running = false;
      return reply({0x00, 0x00});
    case 0xFE:
    case 0xFC:
      m.Running = true;
      ++m.Restarts;
      return reply({0x00, 0x00});
    case 0xFD:
      ++m.PowerOnReleases;
      return reply({0x00, 0x00});
    case 0x04:
      if (size < 9) return reply({kRefused});
      // The clock is set even while the module runs; no range check is made on the values.
      m.Hour = t[3], m.Minute = t[4], m.Weekday = t[5], m.Day = t[6], m.Month = t[7], m.Year = t[8];
      return reply({0x00});
    case 0x0F:
      if (m.Running) return reply({kRefused, sequence});
      // Erase is refused while running. It resets only the EEPROM from 0x4000, then puts the stuck
      // cells back, so those addresses keep their values.
      std::fill(m.Memory.begin() + kEepromBegin, m.Memory.end(), 0xFF);
      for (const auto& [address, value] : m.StuckCells) m.Memory.at(address) = value;
      return reply({0x00, sequence});
    case 0x02: {
      if (size < 8) return reply({kRefused});
      // The sum is computed in 32 bits, so 0xFFFF plus length 2 gives 0x10001 and is refused
      // rather than wrapping.
      const uint32_t address = Word(t, 4), length = Word(t, 6);
      if (address + length > m.Memory.size()) return reply({kRefused, t[3]});
      std::vector<uint8_t> a = reply({0x02, t[3]});
      a.insert(a.end(), m.Memory.begin() + address, m.Memory.begin() + address + length);
      return a;
    }
    case 0x01: {
      if (size < 6 || m.Running) return reply({kRefused, size > 3 ? t[3] : uint8_t{0}});
      const uint32_t address = Word(t, 4);
      if (address + (size - 6) > m.Memory.size()) return reply({kRefused, t[3]});
      // Refused when the written range overlaps 0x4000 to 0xBCFF. A 32-byte write at 0x3FF0 ends
      // at 0x4010 and is refused, while one at 0xBD00 passes.
      if (m.ProgramAreaProtected && address < kProgramAreaEnd && address + (size - 6) > kEepromBegin)
        return reply({kRefused, t[3]});
      std::copy(t.begin() + 6, t.end(), m.Memory.begin() + address);
      // Stuck cells win over freshly written data, as they do after an erase.
      for (const auto& [cell, value] : m.StuckCells) m.Memory.at(cell) = value;
      return reply({0x01, t[3]});
    }
    case 0x06: {
      if (size < 7) return reply({kRefused});
      const uint8_t address = t[4];
      auto it = m.Modules.find(address);
      const bool present = it != m.Modules.end() && it->second.Present;
      if (t[5] == 0x12 && size >= 24) {
        // Like a query answer: byte 6 says whether the module is there.
        if (!present) return reply({0x06, t[3], address, 0x00, kAbsent});
        // A curve is 17 blocks of 16 bytes. t[6] = 1 and t[7] = 3 write bytes 48 to 63 of curve 6
        // from t[8] to t[23]; missing curves are created zero-filled.
        auto& curve = it->second.Curves[static_cast<uint8_t>(t[6] + 5)];
        curve.resize(272, 0);
        std::copy(t.begin() + 8, t.begin() + 24, curve.begin() + 16 * (t[7] % 17));
        return reply({0x06, t[3], address, 0x00, 0x00});
      }
      if (!present) return reply({0x06, 0x00, address, 0x00, kAbsent, 0x00, 0x00, 0x00});
      Obey(it->second, t);
      const auto& s = it->second.State;
      // Info, then the three state bytes after Obey has applied the command.
      return reply({0x06, it->second.Info, address, 0x00, 0x00, s[0], s[1], s[2]});
    }
    case 0x09: {
      std::vector<uint8_t> a = reply({0x09, 0x00});
      a.insert(a.end(), m.Flags.begin(), m.Flags.end());
      return a;
    }
    case 0x15:
      // Six bytes or more asks for the count of timer records; exactly five asks for record t[4];
      // anything else gets 0xFF.
      if (size >= 6) return reply({0x15, 0x00, 0x00, static_cast<uint8_t>(m.Timers.size())});
      if (size == 5 && t[4] < m.Timers.size()) {
        std::vector<uint8_t> a = reply({0x15, 0x00});
        a.insert(a.end(), m.Timers[t[4]].begin(), m.Timers[t[4]].end());
        return a;
      }
      return reply({0x15, 0x00, 0xFF});
    case 0x16: {
      if (size < 11 || t[4] >= m.Timers.size()) return reply({0x16, 0x00, 0xFF});
      auto& r = m.Timers[t[4]];
      r[0] = t[4];
      // Byte 0 gets the index and bytes 2 to 7 the six data bytes; bytes 1 and 8 keep their
      // values.
      std::copy(t.begin() + 5, t.begin() + 11, r.begin() + 2);
      return reply({0x16, 0x00, t[4]});
    }
    case 0x17:
      m.Text.assign(t.begin() + 4, t.end());
      return reply({0x17});
    case 0x19:
      if (size < 5 || t[4] >= m.Characters.size()) return reply({kRefused});
      m.Characters[t[4]].assign(t.begin() + 5, t.end());
      return reply({0x19});
    case 0x0D:  // test of the parallel EEPROM: patterns written and read, zeros left behind
      if (m.Running) return reply({kRefused, sequence});
      // A passing test leaves zeros, so a following 0x0E check reports 0. A broken chip leaves
      // 0x55, so both the test and the check fail.
      std::fill(m.Memory.begin() + kEepromBegin, m.Memory.end(), m.ParallelEepromBroken ? 0x55 : 0x00);
      return reply({m.ParallelEepromBroken ? kTestFailed : uint8_t{0x00}, sequence});
    case 0x0A:  // the same for the serial EEPROM
      if (m.Running) return reply({kRefused, sequence});
      std::fill(m.SerialEeprom.begin(), m.SerialEeprom.end(), m.SerialEepromBroken ? 0x55 : 0x00);
      return reply({m.SerialEepromBroken ? kTestFailed : uint8_t{0x00}, sequence});
    case 0x0E: {  // does the parallel EEPROM hold zeros only?
      const bool zero = std::all_of(m.Memory.begin() + kEepromBegin, m.Memory.end(), [](uint8_t b) { return b == 0; });
      return reply({zero ? uint8_t{0x00} : kTestFailed, sequence});
    }
    case 0x0B: {
      const bool zero = std::all_of(m.SerialEeprom.begin(), m.SerialEeprom.end(), [](uint8_t b) { return b == 0; });
      return reply({zero ? uint8_t{0x00} : kTestFailed, sequence});
    }
    case 0x10:
    case 0x11:
      return reply({0x00, sequence});
    default:
      return reply({kUnknown});
  }
}

void TSTMSimulator::Obey(TSimBusModule& module, const std::vector<uint8_t>& t) {
  // t: receiver, sender, 06, sequence, module byte, kind, command byte(s) ...
  if (t.size() < 7) return;
  // Clamped to 0..7, so the shift stays inside the byte. With shift 5, command byte 0x42 gives
  // output 2 and code 2, so outputs |= 0x0004.
  const int shift = std::clamp(module.AusShift, 0, 7);
  const uint8_t mask = static_cast<uint8_t>((1u << shift) - 1u);
  const int channel = shift < 8 ? t[6] >> shift : 0;
  const uint8_t code = static_cast<uint8_t>(t[6] & mask);
  uint16_t outputs = module.Outputs();
  const uint16_t bit = channel < 16 ? static_cast<uint16_t>(1u << channel) : 0;
  switch (t[5]) {
    case 0x01:  // one command byte: 1 query, 2 on, 3 off, 5 and 6 toggle
      if (code == 0x01) return;
      if (code == 0x02)
        outputs |= bit;
      else if (code == 0x03)
        outputs &= static_cast<uint16_t>(~bit);
      else if (code == 0x05 || code == 0x06)
        outputs ^= bit;
      else
        return;
      break;
    case 0x04:  // a blind motor: 3 up/off, 4 down/off, then the running time
      if (code != 0x03 && code != 0x04) return;
      // Either direction toggles the addressed output bit; the running time that follows is not
      // read.
      outputs ^= bit;
      break;
    case 0x02:  // priorities of an output pair back to standard
      // Only records the output number. No output changes, so Switched is not counted.
      if (code == 0x0A && t.size() >= 10 && (t[8] & mask) == 0x0E) module.PriorityReleases.push_back(channel);
      return;
    default:
      return;
  }
  // Reached only by the switching cases that changed the output word, so Switched counts exactly
  // those.
  module.SetOutputs(outputs);
  ++module.Switched;
}

std::vector<uint8_t> TSTMSimulator::LongFrame(int n, size_t length) const {
  std::vector<uint8_t> telegram{static_cast<uint8_t>(fGroup * 16 + n), fPCAddress, 0x09, 0x00};
  // Lengths below the 4 header bytes still give the full header. Length 300 gives 4 header bytes
  // and 296 bytes of 0x11.
  telegram.resize(std::max<size_t>(length, telegram.size()), 0x11);
  return EncodeFrame(telegram);
}

std::vector<uint8_t> TSTMSimulator::StateFrame(int n, uint8_t moduleByte, uint8_t sequence) {
  // at() throws std::out_of_range for n outside 0 to 3; an unknown module byte reports zero words.
  auto& modules = fModules.at(static_cast<size_t>(n)).Modules;
  const auto it = modules.find(moduleByte);
  const uint16_t outputs = it != modules.end() ? it->second.Outputs() : 0;
  const uint16_t inputs = it != modules.end() ? it->second.Inputs() : 0;
  return EncodeFrame({static_cast<uint8_t>(fGroup * 16 + n), fPCAddress, 0x20, sequence, moduleByte,
                      static_cast<uint8_t>(outputs >> 8), static_cast<uint8_t>(outputs & 0xFF),
                      static_cast<uint8_t>(inputs >> 8), static_cast<uint8_t>(inputs & 0xFF)});
}

std::vector<uint8_t> TSTMSimulator::AnswerDisplay(TSimDisplay& d, const std::vector<uint8_t>& t) {
  auto reply = [&t](std::initializer_list<uint8_t> bytes) { return Reply(t, bytes); };
  const size_t size = t.size();
  switch (t[2]) {
    case 0x05:
      // Every display reports the same fixed clock and version, whatever its state.
      return reply({0x05, 0x00, 0, 0, 0, 1, 1, 0, '2', '0'});
    case 0x02:
      // A read telegram without address and length erases the whole display memory and clears
      // Finished.
      if (size <= 4) {
        std::fill(d.Memory.begin(), d.Memory.end(), 0xFF);
        d.Finished = false;
        return reply({0x00});
      }
      if (size >= 8 && Word(t, 4) + Word(t, 6) <= d.Memory.size()) {
        std::vector<uint8_t> a = reply({0x02, t[3]});
        a.insert(a.end(), d.Memory.begin() + Word(t, 4), d.Memory.begin() + Word(t, 4) + Word(t, 6));
        return a;
      }
      return reply({kRefused});
    case 0x01:
      // Unlike the control modules, display writes have no running state or protected area; only
      // the range is checked.
      if (size < 6 || Word(t, 4) + (size - 6) > d.Memory.size()) return reply({kRefused});
      std::copy(t.begin() + 6, t.end(), d.Memory.begin() + Word(t, 4));
      return reply({0x01, t[3]});
    case 0x04:
      // Only sets the flag that tests read back; memory stays as written.
      d.Finished = true;
      return reply({0x04});
    case 0x00:
      return {};
    default:
      return reply({kUnknown});
  }
}

}  // namespace zyn::sim
