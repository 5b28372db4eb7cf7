/*
 * Holds a WAVE sound's raw bytes and accepts new bytes only after checking their header. Every
 * load path (file, stream, the stored form, another wave) ends in LoadFromBytes or Take, so the
 * stored bytes are always empty or have passed HeaderValid. Take is the only place that replaces
 * the bytes and calls Changed. Empty input clears the sound. Bytes that are not WAVE throw
 * EInvalidWave and keep the old sound. A read that runs short throws EErrorCheckingWave.
 */
#include "widgets/controls/ZCLWave.h"

#include "platform/QtText.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>

namespace zyn {
namespace {

// Little-endian: byte at is the lowest. The top byte is widened to quint32 before the shift so bit
// 31 never lands in a signed int.
quint32 Le32(const QByteArray& b, int at) {
  return static_cast<quint8>(b[at]) | (static_cast<quint8>(b[at + 1]) << 8) | (static_cast<quint8>(b[at + 2]) << 16) |
         (static_cast<quint32>(static_cast<quint8>(b[at + 3])) << 24);
}

quint16 Le16(const QByteArray& b, int at) {
  return static_cast<quint16>(static_cast<quint8>(b[at]) | (static_cast<quint8>(b[at + 1]) << 8));
}

// Without a name (a stream) the text closes up where the name would stand.
std::string CannotOpenWave(const QString& name) {
  const QString text = QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(name);
  return FromQString(name.isEmpty() ? text.simplified() : text);
}

}  // namespace

// Empty bytes return false without throwing. Otherwise the fixed fields take 34 bytes, so 20 bytes
// starting "RIFF....WAVEfmt " throw at the format tag instead of returning false.
bool TZCLWave::HeaderValid(const QByteArray& b, int* channels, quint32* riffSize, const QString& name) {
  if (b.isEmpty()) return false;
  // The fields are read in turn: data that ends inside them fails the read, which is not a mismatch.
  int at = 0;
  const auto field = [&](int size) {
    if (b.size() - at < size) throw EErrorCheckingWave("GetWaveData: " + CannotOpenWave(name));
    at += size;
    return at - size;
  };
  if (b.mid(field(4), 4) != "RIFF") return false;
  const quint32 size = Le32(b, field(4));
  // Thanks to short-circuit evaluation, the "fmt " field is only read when "WAVE" matched.
  if (b.mid(field(4), 4) != "WAVE" || b.mid(field(4), 4) != "fmt ") return false;
  field(4);  // the chunk size
  field(2);  // the format tag
  const quint16 count = Le16(b, field(2));
  field(4);  // the sample rate
  field(4);  // the average byte rate
  field(2);  // the block alignment
  if (riffSize) *riffSize = size;
  // Any count other than 1 or 2 reports 0 channels, but the header still counts as valid.
  if (channels) *channels = (count == 1 || count == 2) ? count : 0;
  return true;
}

int TZCLWave::Channels() const {
  int channels = 0;
  HeaderValid(fData, &channels);
  return channels;
}

void TZCLWave::Take(const QByteArray& bytes) {
  fData = bytes;
  Changed();
}

void TZCLWave::Clear() {
  // An empty sound stays as it is without a Changed call.
  if (fData.isEmpty()) return;
  Take(QByteArray());
}

void TZCLWave::LoadFromBytes(const QByteArray& bytes, const QString& name) {
  if (bytes.isEmpty()) {
    Clear();
    return;
  }
  // HeaderValid throws on truncated data before this line can throw EInvalidWave.
  if (!HeaderValid(bytes, nullptr, nullptr, name)) throw EInvalidWave("TZCLWave: " + CannotOpenWave(name));
  Take(bytes);
}

void TZCLWave::LoadFromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw EErrorCheckingWave("GetWaveData: " + CannotOpenWave(fileName));
  LoadFromBytes(file.readAll(), fileName);
}

void TZCLWave::LoadFromStream(QIODevice& stream) { LoadFromBytes(stream.readAll()); }

void TZCLWave::SaveToFile(const QString& fileName) const {
  QSaveFile file(fileName);
  // QSaveFile writes to a temporary file and replaces the target only on commit. A short write or
  // a failed commit throws, and the old file stays.
  if (!file.open(QIODevice::WriteOnly) || file.write(fData) != fData.size() || !file.commit())
    throw std::runtime_error(FromQString(QStringLiteral("Datei %1 kann nicht geschrieben werden").arg(fileName)));
}

void TZCLWave::SaveToStream(QIODevice& stream) const { stream.write(fData); }

void TZCLWave::ReadData(QIODevice& stream) {
  const QByteArray head = stream.read(4);
  if (head.size() != 4) throw EErrorCheckingWave("GetWaveData: " + CannotOpenWave(QString()));
  const quint32 count = Le32(head, 0);
  const QByteArray bytes = stream.read(count);
  // A count of 0 reads empty bytes, which clears the sound.
  if (static_cast<quint32>(bytes.size()) != count) throw EErrorCheckingWave("GetWaveData: " + CannotOpenWave(QString()));
  LoadFromBytes(bytes);
}

void TZCLWave::WriteData(QIODevice& stream) const {
  const quint32 n = static_cast<quint32>(fData.size());
  // Mirrors ReadData. For example, 300 bytes gives the head 2C 01 00 00.
  const char head[4] = {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                        static_cast<char>((n >> 16) & 0xFF), static_cast<char>((n >> 24) & 0xFF)};
  stream.write(head, 4);
  stream.write(fData);
}

void TZCLWave::Assign(const TZCLWave* other) {
  if (!other) {
    Clear();
    return;
  }
  Take(other->fData);
}

}  // namespace zyn
