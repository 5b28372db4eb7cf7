/*
 * Wraps zlib's deflate and inflate in two ways: whole-buffer functions (ZCompress, ZDecompress)
 * and streaming TStream adapters, plus file helpers that join those streams to file streams.
 * TInflater and TDeflater own a z_stream, so inflateEnd and deflateEnd run on every exit,
 * exceptions included. Because zlib counts lengths in uInt, every size_t length is fed in slices
 * of at most UINT_MAX through ClampToUInt. Each streaming class keeps its z_stream and a fixed
 * buffer in a heap-allocated TState. The compression stream emits the stream's end only in Finish,
 * which its destructor also calls as a fallback.
 */
#include "model/base/ZStream.h"

#include "model/base/Cp1252.h"
#include "model/base/Errors.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace zyn {

namespace {

// Size of the TState buffers; ZDecompress uses a chunk four times this size, 64 KiB.
constexpr size_t kChunkSize = 16384;

[[noreturn]] void ThrowDamaged() { throw EReadError(Ansi("Die komprimierten Daten sind beschädigt.")); }
[[noreturn]] void ThrowTruncated() { throw EReadError(Ansi("Die komprimierten Daten sind unvollständig.")); }
[[noreturn]] void ThrowTooLarge() { throw EReadError(Ansi("Die entpackten Daten sind zu groß.")); }
[[noreturn]] void ThrowCompressFailed() { throw EWriteError(Ansi("Die Daten konnten nicht komprimiert werden.")); }

// Longer lengths are fed to zlib piece by piece; a 5 GiB input, for example, gives a first slice
// of UINT_MAX bytes.
uInt ClampToUInt(size_t n) { return static_cast<uInt>(std::min<size_t>(n, UINT_MAX)); }

// Owns an inflating z_stream.
struct TInflater {
  // Value-initialised, so zalloc, zfree and opaque are null and zlib uses its default allocator.
  z_stream z{};
  TInflater() {
    if (inflateInit(&z) != Z_OK) ThrowDamaged();
  }
  ~TInflater() { inflateEnd(&z); }
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;
};

// Owns a deflating z_stream.
struct TDeflater {
  z_stream z{};
  explicit TDeflater(int level) {
    // An out-of-range level becomes zlib's default instead of making deflateInit fail; level 12,
    // for example, becomes -1.
    if (level < -1 || level > 9) level = Z_DEFAULT_COMPRESSION;
    if (deflateInit(&z, level) != Z_OK) ThrowCompressFailed();
  }
  ~TDeflater() { deflateEnd(&z); }
  TDeflater(const TDeflater&) = delete;
  TDeflater& operator=(const TDeflater&) = delete;
};

}  // namespace

std::vector<uint8_t> ZCompress(const void* data, size_t size, int level) {
  TDeflater d(level);
  // The buffer starts at deflateBound of the clamped size, and at least 64 bytes, so a single pass
  // usually suffices. Doubling at the start of each pass covers anything beyond that.
  std::vector<uint8_t> out(std::max<size_t>(64, deflateBound(&d.z, ClampToUInt(size))));
  const auto* in = static_cast<const uint8_t*>(data);
  size_t inLeft = size;
  size_t produced = 0;
  for (;;) {
    const uInt inNow = ClampToUInt(inLeft);
    d.z.next_in = const_cast<Bytef*>(in);
    d.z.avail_in = inNow;
    // Z_FINISH is used only once the rest of the input fits in one slice; earlier slices use
    // Z_NO_FLUSH.
    const int flush = inNow == inLeft ? Z_FINISH : Z_NO_FLUSH;
    int rc;
    do {
      if (produced == out.size()) out.resize(out.size() * 2);
      d.z.next_out = out.data() + produced;
      d.z.avail_out = ClampToUInt(out.size() - produced);
      const uInt before = d.z.avail_out;
      rc = deflate(&d.z, flush);
      if (rc == Z_STREAM_ERROR) ThrowCompressFailed();
      produced += before - d.z.avail_out;
    } while (d.z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    const size_t used = inNow - d.z.avail_in;
    in += used;
    inLeft -= used;
    // Z_STREAM_END only follows Z_FINISH, so the loop ends after the last slice.
    if (rc == Z_STREAM_END) break;
  }
  // Trims the spare capacity left by deflateBound or by doubling.
  out.resize(produced);
  return out;
}

std::vector<uint8_t> ZDecompress(const void* data, size_t size, size_t maxOutput) {
  TInflater inf;
  std::vector<uint8_t> out;
  // A first guess from the input size; beyond it the vector grows geometrically, and only by
  // the bytes inflated (no zero-filled spare room).
  out.reserve(std::min(maxOutput, std::max<size_t>(4096, std::min<size_t>(size, size_t{16} << 20) * 4)));
  std::vector<uint8_t> chunk(kChunkSize * 4);
  const auto* in = static_cast<const uint8_t*>(data);
  size_t inLeft = size;
  for (;;) {
    const uInt inNow = ClampToUInt(inLeft);
    inf.z.next_in = const_cast<Bytef*>(in);
    inf.z.avail_in = inNow;
    inf.z.next_out = chunk.data();
    inf.z.avail_out = static_cast<uInt>(chunk.size());
    const int rc = inflate(&inf.z, Z_NO_FLUSH);
    const size_t used = inNow - inf.z.avail_in;
    const size_t made = chunk.size() - inf.z.avail_out;
    in += used;
    inLeft -= used;
    // Written as a subtraction so it cannot overflow, since out.size() never exceeds maxOutput.
    // With maxOutput 100, 90 bytes kept and 20 made, this throws.
    if (made > maxOutput - out.size()) ThrowTooLarge();
    out.insert(out.end(), chunk.data(), chunk.data() + made);
    // Input after the end of the stream is left unread, which is how trailing bytes are ignored.
    if (rc == Z_STREAM_END) break;
    if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_STREAM_ERROR || rc == Z_MEM_ERROR) ThrowDamaged();
    // All input was consumed but the chunk was not filled, so zlib is waiting for bytes that do
    // not exist.
    if (inLeft == 0 && inf.z.avail_out > 0) ThrowTruncated();
    // Without progress on either side the loop would never end, so this is treated as damage.
    if (used == 0 && made == 0) ThrowDamaged();
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// TZDecompressionStream

struct TZDecompressionStream::TState {
  TInflater inflater;
  // Holds the bytes last read from the source; z.avail_in counts the ones inflate has not consumed
  // yet.
  uint8_t input[kChunkSize];
};

TZDecompressionStream::TZDecompressionStream(TStream& source) : fSource(source), fState(std::make_unique<TState>()) {}

TZDecompressionStream::~TZDecompressionStream() {
  // Give back what was read from the source beyond the end of the zlib stream.
  const uInt unread = fState->inflater.z.avail_in;
  if (unread == 0) return;
  try {
    if (fSource.CanSeek()) fSource.Seek(-static_cast<int64_t>(unread), TSeekOrigin::Current);
  } catch (...) {
  }
}

size_t TZDecompressionStream::Read(void* buffer, size_t count) {
  // Damage found during an earlier short read is reported on this read.
  if (fDamaged) ThrowDamaged();
  if (fEnded || count == 0) return 0;
  z_stream& z = fState->inflater.z;
  z.next_out = static_cast<Bytef*>(buffer);
  // A count above UINT_MAX gives a short read of UINT_MAX bytes at most.
  z.avail_out = ClampToUInt(count);
  const uInt wanted = z.avail_out;
  while (z.avail_out > 0) {
    if (z.avail_in == 0) {
      const size_t got = fSource.Read(fState->input, sizeof fState->input);
      // Data cut short: what was unpacked from it is handed out first, so a reader gets every
      // readable byte; the next read reports the cut.
      if (got == 0 && z.avail_out < wanted) break;
      // Source exhausted before any byte was produced in this call.
      if (got == 0) ThrowTruncated();
      z.next_in = fState->input;
      z.avail_in = static_cast<uInt>(got);
    }
    const uInt inBefore = z.avail_in;
    const uInt outBefore = z.avail_out;
    const int rc = inflate(&z, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) {
      // Later reads return 0 through the fEnded check.
      fEnded = true;
      break;
    }
    // Damage means any code other than Z_OK or Z_BUF_ERROR, or no progress at all while input is
    // still pending.
    const bool damaged =
        (rc != Z_OK && rc != Z_BUF_ERROR) || (z.avail_in == inBefore && z.avail_out == outBefore && z.avail_in > 0);
    // Nothing was produced in this call, so there is nothing to hand out first and the error is
    // thrown now.
    if (damaged && z.avail_out == wanted) ThrowDamaged();
    if (damaged) {
      // What was unpacked before the damage (all of the data when only the check value at the end
      // is wrong) is handed out first; the next read reports the damage.
      fDamaged = true;
      break;
    }
  }
  const size_t made = wanted - z.avail_out;
  fPosition += static_cast<int64_t>(made);
  return made;
}

void TZDecompressionStream::Write(const void*, size_t) {
  throw EWriteError(Ansi("In einen entpackenden Datenstrom kann nicht geschrieben werden."));
}

int64_t TZDecompressionStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t target = -1;
  // An End origin leaves target at -1, below fPosition, which never goes negative; so that seek
  // always throws, as does any backward seek.
  if (origin == TSeekOrigin::Current) target = fPosition + offset;
  if (origin == TSeekOrigin::Begin) target = offset;
  if (target < fPosition) throw EReadError(Ansi("Stream-Lesefehler"));
  uint8_t sink[4096];
  // Moves forward by reading and discarding at most 4096 bytes at a time; reaching the end of the
  // data first throws.
  while (fPosition < target) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(target - fPosition, sizeof sink));
    if (Read(sink, n) == 0) throw EReadError(Ansi("Stream-Lesefehler"));
  }
  return fPosition;
}

// ---------------------------------------------------------------------------------------------
// TZCompressionStream

struct TZCompressionStream::TState {
  explicit TState(int level) : deflater(level) {}
  TDeflater deflater;
  uint8_t output[kChunkSize];
};

TZCompressionStream::TZCompressionStream(TStream& dest, int level)
    : fDest(dest), fState(std::make_unique<TState>(level)) {}

// Any failure of Finish is swallowed; callers that must know call Finish themselves.
TZCompressionStream::~TZCompressionStream() {
  try {
    Finish();
  } catch (...) {
  }
}

void TZCompressionStream::Pump(int flush) {
  z_stream& z = fState->deflater.z;
  for (;;) {
    z.next_out = fState->output;
    z.avail_out = sizeof fState->output;
    // Each pass gives deflate the whole output buffer and writes out what it produced.
    const int rc = deflate(&z, flush);
    if (rc == Z_STREAM_ERROR) ThrowCompressFailed();
    const size_t made = sizeof fState->output - z.avail_out;
    if (made > 0) fDest.Write(fState->output, made);
    // With Z_FINISH, it stops only at Z_STREAM_END. Otherwise it stops once all input is consumed
    // and deflate left room in the buffer, which means nothing is pending.
    if (flush == Z_FINISH ? rc == Z_STREAM_END : (z.avail_in == 0 && z.avail_out > 0)) return;
  }
}

size_t TZCompressionStream::Read(void*, size_t) {
  throw EReadError(Ansi("Aus einem packenden Datenstrom kann nicht gelesen werden."));
}

void TZCompressionStream::Write(const void* buffer, size_t count) {
  // Writing after Finish throws, because the zlib stream is already closed.
  if (fFinished) ThrowCompressFailed();
  z_stream& z = fState->deflater.z;
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    // Lengths above UINT_MAX go through in slices; Pump consumes each slice completely before the
    // pointer moves on.
    const uInt now = ClampToUInt(count);
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = now;
    Pump(Z_NO_FLUSH);
    in += now;
    count -= now;
  }
  // The position counts uncompressed bytes, which Size reports.
  fPosition += static_cast<int64_t>(in - static_cast<const uint8_t*>(buffer));
}

int64_t TZCompressionStream::Seek(int64_t offset, TSeekOrigin origin) {
  // Only position queries pass: Begin at the current position, or Current or End with offset 0.
  // End matches because Size equals fPosition.
  const bool stays =
      (origin == TSeekOrigin::Begin && offset == fPosition) || (origin != TSeekOrigin::Begin && offset == 0);
  if (stays) return fPosition;
  throw EWriteError(Ansi("Ein packender Datenstrom kann nicht positioniert werden."));
}

void TZCompressionStream::Finish() {
  if (fFinished) return;
  // Set before Pump, so a failing Finish is not retried by the destructor.
  fFinished = true;
  z_stream& z = fState->deflater.z;
  z.next_in = nullptr;
  z.avail_in = 0;
  Pump(Z_FINISH);
}

// ---------------------------------------------------------------------------------------------
// Files

void ZInflateFile(const std::string& path, const std::function<void(TStream&)>& consume) {
  TFileReadStream file(path);
  TZDecompressionStream inflated(file);
  consume(inflated);
  // Whatever consume left unread is drained, so the check value at the end is read and damage
  // still throws.
  uint8_t sink[4096];
  while (inflated.Read(sink, sizeof sink) > 0) {
  }
}

void ZDeflateFileAtomic(const std::string& path, int level, const std::function<void(TStream&)>& produce) {
  WriteFileAtomic(path, [&](TStream& file) {
    // Declared inside the callback, so it is destroyed before WriteFileAtomic returns.
    TZCompressionStream packed(file, level);
    produce(packed);
    // Called explicitly so a failure propagates out of the callback instead of being swallowed by
    // the destructor.
    packed.Finish();
  });
}

}  // namespace zyn
