/*
 * Reads and writes the length-prefixed pieces of the raw library form. A text is stored as a
 * 16-bit record size followed by a record of one length byte and the characters; a count is a
 * signed 16-bit number. The reader checks each size it reads against the record limit and, when
 * the stream can seek, against the bytes left, so a damaged file ends in EReadError before any
 * oversized buffer is filled.
 */
#include "compiler/toollib/RawToolStream.h"

#include "model/base/Cp1252.h"
#include "model/base/Errors.h"

#include <algorithm>

namespace zyn {

// -1 when the size cannot be known, which turns off the check in ReadCount.
int64_t TRawToolReader::Remaining() {
  if (!fStream.CanSeek()) return -1;
  const int64_t size = fStream.Size();
  if (size < 0) return -1;
  return std::max<int64_t>(0, size - fStream.Position());
}

void TRawToolReader::ReadBlock(void* buffer, size_t size) { fStream.ReadBuffer(buffer, size); }

std::string TRawToolReader::ReadCounted(size_t maxLength, std::string_view field) {
  const uint16_t count = fStream.ReadU16();
  if (count == 0) return {};
  // A record holds a length byte and at most 255 characters; a longer one is no text at all.
  uint8_t record[256];
  if (count > sizeof record) {
    throw EReadError(Ansi("Der Datensatz des Textes im Feld \"") + std::string(field) + Ansi("\" ist länger als ") +
                     std::to_string(sizeof record) + Ansi(" Bytes."));
  }
  fStream.ReadBuffer(record, count);
  // The length byte may not claim more characters than the record holds after it.
  if (record[0] > count - 1u) {
    throw EReadError(Ansi("Die Textlänge im Feld \"") + std::string(field) +
                     Ansi("\" passt nicht zu ihrem Datensatz."));
  }
  // A text longer than its field is cut to the field's maximum; the record is read whole.
  return std::string(reinterpret_cast<const char*>(record + 1), std::min<size_t>(record[0], maxLength));
}

int TRawToolReader::ReadCount(size_t minItemSize, std::string_view what) {
  const int16_t count = fStream.ReadI16();
  if (count < 0) {
    throw EReadError(Ansi("Ungültige Anzahl ") + std::to_string(count) + Ansi(" bei ") + std::string(what) + ".");
  }
  const int64_t left = Remaining();
  // Each item needs at least minItemSize bytes, so a count the rest of the stream cannot hold is
  // refused; the product is taken in 64 bits so it cannot overflow.
  if (left >= 0 && static_cast<uint64_t>(count) * minItemSize > static_cast<uint64_t>(left)) {
    throw EReadError(Ansi("Die Anzahl ") + std::to_string(count) + Ansi(" bei ") + std::string(what) +
                     Ansi(" ist größer als die Daten der Datei."));
  }
  return count;
}

void WriteCounted(TStream& stream, std::string_view text, size_t maxLength) {
  // At most 255 characters, since the length byte holds no more. For "abc" the bytes are 4, 0, 3,
  // 'a', 'b', 'c': the record size n + 1, low byte first, then the length and the characters.
  const size_t n = std::min({text.size(), maxLength, size_t{255}});
  uint8_t buf[258];
  buf[0] = static_cast<uint8_t>(n + 1);
  buf[1] = static_cast<uint8_t>((n + 1) >> 8);
  buf[2] = static_cast<uint8_t>(n);
  for (size_t i = 0; i < n; ++i) buf[3 + i] = static_cast<uint8_t>(text[i]);
  stream.WriteBuffer(buf, n + 3);
}

void WriteCount(TStream& stream, size_t count, std::string_view what) {
  // 32767 is the largest count the signed 16-bit field holds.
  if (count > 32767) {
    throw EWriteError(Ansi("Zu viele Einträge bei ") + std::string(what) + Ansi(" (höchstens 32767)."));
  }
  stream.WriteI16(static_cast<int16_t>(count));
}

}  // namespace zyn
