/*
 * Runs the producer on a worker thread that writes into a TQueueWriter, which cuts the bytes into
 * 64 KiB blocks and queues them in a TBlockQueue; the calling thread pops each block and hands it
 * to the consumer. One mutex and one condition variable serve both waits (for room and for a
 * block), so every change notifies all. Closed marks a normal end and Stopped a failure on either
 * side; the worker is joined before anything returns or is rethrown.
 */
#include "model/base/StreamBeside.h"

#include "model/base/Cp1252.h"
#include "model/base/Errors.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace zyn {

namespace {

constexpr size_t kBlockSize = size_t{1} << 16;
// With 16 waiting blocks of 64 KiB, at most 1 MiB queues, besides the block being filled and the
// one being consumed.
constexpr size_t kWaitingBlocks = 16;

// The blocks between the two threads.
struct TBlockQueue {
  std::mutex Lock;
  std::condition_variable Changed;
  std::deque<std::vector<uint8_t>> Blocks;
  bool Closed = false;   // the producer has written everything
  bool Stopped = false;  // one side failed: the other stops

  void Stop() {
    {
      const std::lock_guard<std::mutex> guard(Lock);
      Stopped = true;
    }
    Changed.notify_all();
  }
};

// Thrown to the producer when the consumer failed; never reaches the caller.
struct TConsumerStopped {};

class TQueueWriter : public TStream {
 public:
  explicit TQueueWriter(TBlockQueue& queue) : fQueue(queue) { fBlock.reserve(kBlockSize); }
  size_t Read(void*, size_t) override { throw EReadError(Ansi("Stream-Lesefehler")); }
  void Write(const void* buffer, size_t count) override {
    const auto* p = static_cast<const uint8_t*>(buffer);
    fPosition += static_cast<int64_t>(count);
    while (count > 0) {
      // Example: with 60000 bytes in the block, a write of 10000 takes 5536, hands the full block
      // on and starts the next block with the other 4464.
      const size_t take = std::min(count, kBlockSize - fBlock.size());
      fBlock.insert(fBlock.end(), p, p + take);
      p += take;
      count -= take;
      if (fBlock.size() == kBlockSize) Hand();
    }
  }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    if (offset == 0 && origin != TSeekOrigin::Begin) return fPosition;
    if (origin == TSeekOrigin::Begin && offset == fPosition) return fPosition;
    throw EWriteError(Ansi("Stream-Schreibfehler"));
  }
  int64_t Size() override { return fPosition; }
  bool CanSeek() override { return false; }
  // Sends the partly filled last block, then sets Closed, so the consumer ends once the queue is
  // empty.
  void Close() {
    if (!fBlock.empty()) Hand();
    {
      const std::lock_guard<std::mutex> guard(fQueue.Lock);
      fQueue.Closed = true;
    }
    fQueue.Changed.notify_all();
  }

 private:
  void Hand() {
    std::unique_lock<std::mutex> lock(fQueue.Lock);
    fQueue.Changed.wait(lock, [this] { return fQueue.Blocks.size() < kWaitingBlocks || fQueue.Stopped; });
    if (fQueue.Stopped) throw TConsumerStopped();
    fQueue.Blocks.push_back(std::move(fBlock));
    lock.unlock();
    fQueue.Changed.notify_all();
    // A moved-from vector is left in an unspecified state, so a fresh one is assigned.
    fBlock = std::vector<uint8_t>();
    fBlock.reserve(kBlockSize);
  }

  TBlockQueue& fQueue;
  std::vector<uint8_t> fBlock;
  int64_t fPosition = 0;
};

}  // namespace

void StreamBeside(const std::function<void(TStream&)>& produce,
                  const std::function<void(const uint8_t* data, size_t size)>& consume) {
  TBlockQueue queue;
  std::exception_ptr failure;
  std::thread producer([&] {
    try {
      TQueueWriter writer(queue);
      produce(writer);
      writer.Close();
    } catch (const TConsumerStopped&) {
      // The consumer's exception goes on.
    } catch (...) {
      failure = std::current_exception();
      queue.Stop();
    }
  });
  try {
    for (;;) {
      std::vector<uint8_t> block;
      {
        std::unique_lock<std::mutex> lock(queue.Lock);
        queue.Changed.wait(lock, [&] { return !queue.Blocks.empty() || queue.Closed || queue.Stopped; });
        // Stopped ends the loop at once, even with blocks waiting; Closed ends it only after the
        // queue is drained.
        if (queue.Stopped || queue.Blocks.empty()) break;
        block = std::move(queue.Blocks.front());
        queue.Blocks.pop_front();
      }
      queue.Changed.notify_all();
      consume(block.data(), block.size());
    }
  } catch (...) {
    // Stopping wakes a producer waiting in Hand, which throws TConsumerStopped. The consumer's
    // exception is the one rethrown, even if the producer fails later.
    queue.Stop();
    producer.join();
    throw;
  }
  producer.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace zyn
