#include "model/base/StreamBeside.h"

#include "model/base/Cp1252.h"
#include "model/base/Errors.h"
#include "model/base/Filer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zyn {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes n bytes counting up, in writes of the given sizes in turn (odd sizes, across the blocks).
void Produce(TStream& out, size_t n) {
  static const size_t sizes[] = {1, 7, 1000, 65536, 70001, 3};
  size_t done = 0;
  for (size_t k = 0; done < n; ++k) {
    Bytes part(std::min(sizes[k % 6], n - done));
    for (uint8_t& b : part) b = static_cast<uint8_t>(done++ * 31 / 7);
    out.Write(part.data(), part.size());
  }
}

Bytes Expected(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 31 / 7);
  return b;
}

TEST(StreamBeside, TheConsumerGetsEveryByteInOrderWhileTheProducerRunsOnAThreadOfItsOwn) {
  for (const size_t n : {size_t{0}, size_t{1}, size_t{65536}, size_t{3} << 20}) {
    Bytes got;
    std::thread::id producer;
    int64_t position = -1;
    StreamBeside(
        [&](TStream& out) {
          producer = std::this_thread::get_id();
          Produce(out, n);
          position = out.Position();
        },
        [&](const uint8_t* data, size_t size) { got.insert(got.end(), data, data + size); });
    EXPECT_NE(producer, std::this_thread::get_id()) << n;
    EXPECT_EQ(position, static_cast<int64_t>(n));
    EXPECT_EQ(got, Expected(n)) << n;
  }
}

TEST(StreamBeside, TheValueStreamOfAWriterPassesWhole) {
  // The filer writes forwards only: through the pipe it gives the same bytes as into memory.
  const auto write = [](TStream& out) {
    TWriter writer(out, 1024);
    for (int i = 0; i < 20000; ++i) {
      writer.WriteInteger(i * 977);
      writer.WriteString(Ansi("Verbindung Nummer ") + std::to_string(i));
    }
  };
  TMemoryStream direct;
  write(direct);
  Bytes piped;
  StreamBeside(write, [&](const uint8_t* data, size_t size) { piped.insert(piped.end(), data, data + size); });
  EXPECT_EQ(piped, direct.Bytes());
}

TEST(StreamBeside, AFailureOfEitherSideReachesTheCallerAndStopsTheOther) {
  // The producer fails after some blocks: its exception, after the bytes before it.
  size_t consumed = 0;
  EXPECT_THROW(StreamBeside(
                   [](TStream& out) {
                     Produce(out, 300000);
                     throw EWriteError("voll");
                   },
                   [&](const uint8_t*, size_t size) { consumed += size; }),
               EWriteError);
  EXPECT_LE(consumed, size_t{300000});
  // The consumer fails at its first block while the producer would write far more than the pipe
  // holds: the producer is stopped (no wait for ever) and the consumer's exception comes.
  std::atomic<size_t> produced{0};
  EXPECT_THROW(StreamBeside(
                   [&](TStream& out) {
                     const Bytes block(4096, 1);
                     for (int i = 0; i < 100000; ++i) {
                       out.Write(block.data(), block.size());
                       produced += block.size();
                     }
                   },
                   [](const uint8_t*, size_t) { throw std::runtime_error("Platte voll"); }),
               std::runtime_error);
  EXPECT_LT(produced.load(), size_t{100000} * 4096);
}

}  // namespace
}  // namespace zyn
