#pragma once
// A stream produced on one thread and consumed on another at the same time: what the producer
// writes is handed over in blocks as it comes, so that writing a large value stream and packing it
// overlap instead of following each other.

#include "model/base/Streams.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace zyn {

// Runs `produce` on a thread of its own, writing into a stream that only moves forwards (Seek
// answers the position), while `consume` gets the written bytes here, in order, block by block,
// as they come. At most a few blocks wait: a slow consumer holds the producer back, so the
// stream is never held whole. Returns when both have ended; an exception of either reaches the
// caller (the first one thrown; the other side is stopped), and the thread has ended before
// anything returns.
void StreamBeside(const std::function<void(TStream&)>& produce,
                  const std::function<void(const uint8_t* data, size_t size)>& consume);

}  // namespace zyn
