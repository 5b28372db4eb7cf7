#pragma once
// The images of a program file (".prg"), read by a small reader of the tests' own: 32768 bytes per
// control module in the order of the project's list, each loaded at module address 0x4000, its
// header words big-endian. The reader follows the addresses in the bytes alone (link table, event
// lists, then- and else-lists, clock table, power-on blocks) and shares no code with the compiler,
// so a test that reads a built file with it checks what was written.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zyn::test {

// One operation of a list: its code and the bytes after the code.
struct TImageOp {
  uint8_t Code = 0;
  std::vector<uint8_t> Bytes;
  uint16_t Word(size_t at) const { return static_cast<uint16_t>((Bytes.at(at) << 8) | Bytes.at(at + 1)); }
};

// An entry of the link table: the module (base class × 32 + module address), the event byte
// (channel shifted by the class's shift, or'ed with the event) and the operations from its list's
// start up to the 0 that ends the channel's lists.
struct TImageEvent {
  int ModuleKey = 0;
  uint8_t EventByte = 0;
  std::vector<TImageOp> Ops;
};

// One entry of the clock table.
struct TImageClock {
  int OnDays = 0, OnHour = 0, OnMinute = 0;
  int OffDays = 0, OffHour = 0, OffMinute = 0;
};

class TProgramImage {
 public:
  static constexpr size_t kSize = 32768;
  static constexpr uint16_t kBase = 0x4000;

  // The images of a program file; throws std::runtime_error when it cannot be read or its length
  // is no multiple of an image.
  static std::vector<TProgramImage> ReadProgramFile(const std::string& file);
  explicit TProgramImage(std::vector<uint8_t> bytes);

  uint16_t Word(size_t offset) const;
  // The link table's entries with their lists.
  std::vector<TImageEvent> Events() const;
  // The operations of the list at the module address, up to its ending 0.
  std::vector<TImageOp> ListAt(uint16_t address) const;
  std::vector<TImageClock> Clocks() const;
  // The power-on state of the output of the module (base class, address): 0 off, 1 memory, 2 on.
  int PowerOnState(int baseClass, int moduleAddress, int channel) const;

 private:
  size_t Offset(uint16_t address) const;
  std::vector<uint8_t> fBytes;
};

}  // namespace zyn::test
