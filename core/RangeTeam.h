#pragma once

#include <cstdint>

#include "core/ChunkQueues.h"
#include "core/RoundPool.h"

// Threads, of at most `most`, that pay for a pass of about `work` x87
// multiply-adds.
std::int32_t ThreadsPaying(double work, std::int32_t most);

// Passes over the indices 0 .. count - 1 of independent items (rows,
// columns), shared by the threads of one RoundPool in contiguous chunks.
// A pass returns when every chunk has run: one barrier per pass. Passes too
// small to pay for the threads stay on the calling thread.
class RangeTeam {
 public:
  // threads >= 1.
  explicit RangeTeam(std::int32_t threads) : pool_(threads), queues_(pool_.Threads()) {}

  std::int32_t Threads() const { return pool_.Threads(); }

  // Calls work(begin, end) on disjoint ranges that together cover
  // [0, count), each in ascending order on one thread. `itemCost` is about
  // how many x87 multiply-adds one item takes. work must not throw.
  template <class Work>
  void ForRanges(std::int64_t count, std::int64_t itemCost, const Work& work) {
    const std::int32_t threads =
        ThreadsPaying(static_cast<double>(count) * static_cast<double>(itemCost), Threads());
    if (threads == 1) {
      if (count > 0) work(std::int64_t{0}, count);
      return;
    }
    const std::int32_t chunks = threads * kChunksPerThread;
    queues_.Deal(chunks, threads);
    pool_.Run([&](std::int32_t thread) {
      queues_.Take(thread, [&](std::int32_t chunk) {
        const std::int64_t begin = count * chunk / chunks;
        const std::int64_t end = count * (chunk + 1) / chunks;
        if (begin < end) work(begin, end);
      });
    });
  }

 private:
  // As in the elimination's rounds: a few chunks per thread, so that a
  // thread the system slows down holds a pass up by a chunk only.
  static constexpr std::int32_t kChunksPerThread = 4;

  RoundPool pool_;
  ChunkQueues queues_;
};
