#pragma once
// The images of a program file (".prg"), read by a small reader of the tests' own: 32768 bytes per
// control module in the order of the project's list, each loaded at module address 0x4000, its
// header words big-endian. The reader follows the addresses in the bytes alone (link table, event
// lists, then- and else-lists, clock table, power-on blocks) and shares no code with the compiler,
// so a test that reads a built file with it checks what was written.
//
// Reading a file checks every image's header as the control module does before it runs one: the
// length L (word 0) with the end address 0x4000 + L (word 6), the 0xFF fill behind the contents,
// and the checksum (word 2), a CRC-16/X-25 over bytes 0 to L. The checksum stamps the image as
// laid out, before the transfer's changes: the checksum word itself and the radio-clock word (30)
// count as 0xFFFF, and the jumps into another control module's event lists (37) and the
// continuations into a flag's list (132) count without the start of the event lists they point
// into.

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
  // The module addresses of the lists run at the switch-on and the switch-off; 0 for none.
  uint16_t OnList = 0, OffList = 0;
};

class TProgramImage {
 public:
  static constexpr size_t kSize = 32768;
  static constexpr uint16_t kBase = 0x4000;

  // The images of a program file, in the order of the control modules' addresses; throws
  // std::runtime_error when it cannot be read, its length is no multiple of an image, or an
  // image's header does not fit its bytes (CheckHeader).
  static std::vector<TProgramImage> ReadProgramFile(const std::string& file);
  // The CRC-16/X-25 (reflected polynomial 0x8408, start 0xFFFF, final complement) of the bytes.
  static uint16_t Crc16X25(const uint8_t* data, size_t count);
  explicit TProgramImage(std::vector<uint8_t> bytes);

  uint16_t Word(size_t offset) const;
  // The header's length and end address against the contents and the fill behind them, and its
  // checksum against the bytes; images are all images of the file (the targets of jumps 37, by
  // control-module address). Throws std::runtime_error naming what does not fit.
  void CheckHeader(const std::vector<TProgramImage>& images) const;
  // Where the event lists begin: behind the link table, aligned.
  size_t EventListsOffset() const;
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
