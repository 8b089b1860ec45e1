#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

// The chunks 0 .. chunks - 1 of a round, dealt to the threads of a pool in
// contiguous runs, thread t owning run t. Each thread takes its own chunks in
// order, then what is left of the others' runs. Rows so stay with the thread,
// and the core cache, that had them in the round before, while a thread that
// the system slows down leaves its last chunks to the others.
class ChunkQueues {
 public:
  explicit ChunkQueues(std::int32_t threads) : queues_(static_cast<std::size_t>(threads)) {}

  // Deals a round of `chunks` chunks to the first `threads` threads; only
  // while no thread takes any.
  void Deal(std::int32_t chunks, std::int32_t threads) {
    dealtTo_ = threads;
    for (std::int32_t t = 0; t < threads; ++t) {
      queues_[t].next.store(chunks * t / threads, std::memory_order_relaxed);
      queues_[t].end = chunks * (t + 1) / threads;
    }
  }

  // Calls work(chunk) for each chunk that thread `thread` takes, until no
  // chunk is left; a thread that was dealt none takes none. Every chunk is
  // taken once, by one thread.
  template <class Work>
  void Take(std::int32_t thread, const Work& work) {
    if (thread >= dealtTo_) return;
    for (std::int32_t q = 0; q < dealtTo_; ++q) {
      Queue& queue = queues_[(thread + q) % dealtTo_];
      for (std::int32_t chunk = queue.next.fetch_add(1, std::memory_order_relaxed);
           chunk < queue.end; chunk = queue.next.fetch_add(1, std::memory_order_relaxed)) {
        work(chunk);
      }
    }
  }

 private:
  // Apart from each other: each thread mostly counts its own.
  struct alignas(64) Queue {
    std::atomic<std::int32_t> next{0};
    std::int32_t end = 0;
  };

  std::vector<Queue> queues_;
  std::int32_t dealtTo_ = 0;
};
