/*
 * Splits a program file into images of kSize bytes and checks each image's header before anything
 * reads it. To check the checksum it rebuilds the image as stamped: it takes a copy, puts 0xFFFF
 * back into words 2 and 30, walks the event lists and subtracts the event-list start from each
 * jump (37) and continuation (132). A jump points into another image, so CheckHeader needs all
 * images of the file. The readers (ListAt, Events, Clocks, PowerOnState) follow module addresses
 * through Offset and read words big-endian.
 */
#include "tests/support/ProgramImage.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zyn::test {

// For example, a file of 65536 bytes gives two images, and one of 40000 bytes throws; headers are
// checked only after all images exist, since a jump may point at a later one.
std::vector<TProgramImage> TProgramImage::ReadProgramFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + file);
  const std::vector<uint8_t> all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (all.empty() || all.size() % kSize != 0)
    throw std::runtime_error(file + " holds " + std::to_string(all.size()) + " bytes, no whole number of images");
  std::vector<TProgramImage> images;
  for (size_t at = 0; at < all.size(); at += kSize)
    images.emplace_back(std::vector<uint8_t>(all.begin() + static_cast<std::ptrdiff_t>(at),
                                             all.begin() + static_cast<std::ptrdiff_t>(at + kSize)));
  for (size_t i = 0; i < images.size(); ++i) {
    try {
      images[i].CheckHeader(images);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(file + ", image " + std::to_string(i) + ": " + e.what());
    }
  }
  return images;
}

// Bitwise reflected CRC: each byte is xor'ed into the low end, then eight shifts, each xor'ing in
// 0x8408 when a 1 falls out; the result is complemented.
uint16_t TProgramImage::Crc16X25(const uint8_t* data, size_t count) {
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < count; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<uint16_t>((crc & 1) ? (crc >> 1) ^ 0x8408 : crc >> 1);
  }
  return static_cast<uint16_t>(~crc);
}

namespace {

// The bytes an operation of the event lists takes, its code included.
size_t OperationLength(const std::vector<uint8_t>& bytes, size_t p) {
  // Codes 1 and 135 carry their own length: code 1 with 4 at p + 2 takes 3 + 4 = 7 bytes.
  switch (bytes.at(p)) {
    case 0: return 1;  // the end of a channel's lists
    case 1: return 3 + bytes.at(p + 2);
    case 37: case 41: case 129: case 130: case 134: return 5;
    case 131: return 7;
    case 132: case 133: return 3;
    case 135: return 4 + bytes.at(p + 3);
    default: return 2;
  }
}

constexpr size_t kAlign = 16;
// Rounds down to a multiple of 16 and adds 16, so the result is always greater: 100 gives 112, and
// 96 also gives 112.
size_t AlignLength(size_t n) { return (n & ~(kAlign - 1)) + kAlign; }

}  // namespace

// Each module entry holds a key byte, the next entry's address and 3-byte events up to 0xFF; the
// event lists begin aligned behind the furthest such 0xFF.
size_t TProgramImage::EventListsOffset() const {
  size_t end = 64;  // no module entry: the link table is empty
  uint16_t module = Word(4);
  // The chain ends at address 0xFFFF or 0; more than 256 entries throws, so a loop in the chain
  // cannot run forever.
  for (int guard = 0; module != 0xFFFF && module != 0; ++guard) {
    if (guard >= 256) throw std::runtime_error("the link table's module chain does not end");
    size_t p = Offset(module) + 3;
    while (fBytes.at(p) != 0xFF) p += 3;
    end = std::max(end, p + 1);
    module = Word(Offset(module) + 1);
  }
  return AlignLength(end);
}

void TProgramImage::CheckHeader(const std::vector<TProgramImage>& images) const {
  const size_t length = Word(0);
  if (length < 64 || length >= kSize)
    throw std::runtime_error("the header's length " + std::to_string(length) + " lies outside the image");
  if (Word(6) != kBase + length)
    throw std::runtime_error("the header's end address " + std::to_string(Word(6)) + " is not 0x4000 + the length " +
                             std::to_string(length));
  for (size_t p = length; p < kSize; ++p)
    if (fBytes[p] != 0xFF)
      throw std::runtime_error("the byte at offset " + std::to_string(p) + " behind the length " +
                               std::to_string(length) + " is not 0xFF");
  // The image as it was stamped: the transfer's words taken back.
  std::vector<uint8_t> stamped(fBytes.begin(), fBytes.begin() + static_cast<std::ptrdiff_t>(length + 1));
  // Writes a word big-endian into the copy only; fBytes keeps the transferred values for the walk
  // below.
  const auto put = [&](size_t at, uint16_t word) {
    stamped.at(at) = static_cast<uint8_t>(word >> 8);
    stamped.at(at + 1) = static_cast<uint8_t>(word & 0xFF);
  };
  put(2, 0xFFFF);
  put(30, 0xFFFF);
  const size_t events = EventListsOffset();
  // The walk stops at the fill or at the length, moving by OperationLength, so a wrong length byte
  // inside an operation shifts every later code.
  for (size_t p = events; p < length && fBytes[p] != 0xFF; p += OperationLength(fBytes, p)) {
    if (fBytes[p] == 132) {
      // A continuation is stamped relative to this image's event lists: with lists at 0x0120 and
      // the word 0x0150, the copy gets 0x0030.
      put(p + 1, static_cast<uint16_t>(Word(p + 1) - events));
    } else if (fBytes[p] == 37) {
      const size_t target = fBytes.at(p + 1);
      if (target >= images.size())
        throw std::runtime_error("a jump at offset " + std::to_string(p) + " into control module " +
                                 std::to_string(target) + ", which has no image");
      // A jump's byte 1 names the target control module, whose own event-list start is taken off
      // its word.
      put(p + 3, static_cast<uint16_t>(Word(p + 3) - images[target].EventListsOffset()));
    }
  }
  // The copy holds length + 1 bytes, so the checksum covers bytes 0 to L inclusive.
  const uint16_t crc = Crc16X25(stamped.data(), stamped.size());
  if (Word(2) != crc)
    throw std::runtime_error("the header's checksum " + std::to_string(Word(2)) + " is not the bytes' " +
                             std::to_string(crc));
}

TProgramImage::TProgramImage(std::vector<uint8_t> bytes) : fBytes(std::move(bytes)) {}

uint16_t TProgramImage::Word(size_t offset) const {
  return static_cast<uint16_t>((fBytes.at(offset) << 8) | fBytes.at(offset + 1));
}

// A module address maps to an offset by taking off 0x4000: 0x4010 gives 16; addresses below 0x4000
// or at 0xC000 and above throw.
size_t TProgramImage::Offset(uint16_t address) const {
  if (address < kBase || static_cast<size_t>(address - kBase) >= kSize)
    throw std::runtime_error("the address " + std::to_string(address) + " lies outside the image");
  return address - kBase;
}

// Uses the same lengths as OperationLength but ends before the 0 without taking it, and throws on
// reaching the 0xFF fill; each op's Bytes leave out the code.
std::vector<TImageOp> TProgramImage::ListAt(uint16_t address) const {
  std::vector<TImageOp> ops;
  size_t p = Offset(address);
  while (p < kSize && fBytes.at(p) != 0) {
    const uint8_t code = fBytes.at(p);
    size_t length = 2;  // flags, channel state flags and the rest
    switch (code) {
      case 1: length = 3 + fBytes.at(p + 2); break;
      case 37: case 41: case 129: case 130: case 134: length = 5; break;
      case 131: length = 7; break;
      case 132: case 133: length = 3; break;
      case 135: length = 4 + fBytes.at(p + 3); break;
      case 0xFF: throw std::runtime_error("a list runs into the fill at offset " + std::to_string(p));
      default: break;
    }
    if (p + length > kSize) throw std::runtime_error("an operation runs past the image at offset " + std::to_string(p));
    TImageOp op;
    op.Code = code;
    op.Bytes.assign(fBytes.begin() + static_cast<std::ptrdiff_t>(p + 1),
                    fBytes.begin() + static_cast<std::ptrdiff_t>(p + length));
    ops.push_back(std::move(op));
    p += length;
  }
  return ops;
}

std::vector<TImageEvent> TProgramImage::Events() const {
  std::vector<TImageEvent> events;
  uint16_t module = Word(4);  // the first module entry
  // Unlike EventListsOffset, a chain longer than 256 entries stops here without an error.
  for (int guard = 0; module != 0xFFFF && module != 0 && guard < 256; ++guard) {
    size_t p = Offset(module);
    const int key = fBytes.at(p);
    const uint16_t next = Word(p + 1);
    for (p += 3; fBytes.at(p) != 0xFF; p += 3) {
      TImageEvent e;
      e.ModuleKey = key;
      e.EventByte = fBytes.at(p);
      e.Ops = ListAt(Word(p + 1));
      events.push_back(std::move(e));
    }
    module = next;
  }
  return events;
}

// Word 8 addresses the table, 0xFFFF meaning none; its first byte is the count, then entries of 10
// bytes: on days, hour, minute, the on list's word, off days, hour, minute, the off list's word.
std::vector<TImageClock> TProgramImage::Clocks() const {
  std::vector<TImageClock> clocks;
  const uint16_t table = Word(8);
  if (table == 0xFFFF) return clocks;
  const size_t p = Offset(table);
  for (int i = 0; i < fBytes.at(p); ++i) {
    const size_t e = p + 1 + 10 * static_cast<size_t>(i);
    clocks.push_back({fBytes.at(e), fBytes.at(e + 1), fBytes.at(e + 2), fBytes.at(e + 5), fBytes.at(e + 6),
                      fBytes.at(e + 7), Word(e + 3), Word(e + 8)});
  }
  return clocks;
}

// Class 2 and address 5 give key 69; channel 10 reads bit 1 << 2 from the blocks at words 48 and
// 50. Both bits give 0, neither gives 1, only the first gives 2, only the second gives -1.
int TProgramImage::PowerOnState(int baseClass, int moduleAddress, int channel) const {
  // Blocks 0 and 1 hold channels 0 to 7, blocks 3 and 4 channels 8 to 15.
  const bool high = channel >= 8;
  const size_t key = static_cast<size_t>(baseClass * 32 + moduleAddress);
  const int bit = 1 << (high ? channel - 8 : channel);
  const bool first = (fBytes.at(Offset(Word(high ? 48 : 14)) + key) & bit) != 0;
  const bool second = (fBytes.at(Offset(Word(high ? 50 : 16)) + key) & bit) != 0;
  if (first && second) return 0;
  if (!first && !second) return 1;
  return first ? 2 : -1;
}

}  // namespace zyn::test
