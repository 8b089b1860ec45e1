/*
 * Checks that dealt chunks are each taken once, in what order one thread takes them, and who may
 * take any. Deal comes before Take in each test, and the callback given to Take records the chunk
 * numbers. The first test uses real threads; the others call Take in turn from one thread, which
 * makes their results repeatable.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "core/ChunkQueues.h"

namespace {

// Chunks taken per chunk number when threads `first` .. threads - 1 take
// them at once; threads before `first` never come.
std::vector<int> TakenCounts(std::int32_t chunks, std::int32_t threads, std::int32_t first) {
  ChunkQueues queues(threads);
  queues.Deal(chunks, threads);
  std::vector<std::atomic<int>> taken(static_cast<std::size_t>(chunks));
  {
    // The inner scope joins the threads when this vector is destroyed, so the counts are final
    // before they are copied out.
    std::vector<std::jthread> takers;
    for (std::int32_t t = first; t < threads; ++t) {
      // t is captured by value because the loop changes it while earlier threads still run.
      takers.emplace_back([&, t] {
        queues.Take(t, [&](std::int32_t chunk) { taken[static_cast<std::size_t>(chunk)]++; });
      });
    }
  }
  return std::vector<int>(taken.begin(), taken.end());
}

TEST(ChunkQueuesTest, EveryChunkIsTakenOnceAlsoWhenSomeThreadsNeverCome) {
  struct Case {
    std::int32_t chunks;
    std::int32_t threads;
    std::int32_t first;
  };
  // With 60, 15, 14 a single thread has to empty all fifteen queues.
  for (const Case c : {Case{60, 15, 0}, Case{60, 15, 14}, Case{7, 4, 1}, Case{3, 8, 2},
                       Case{1, 2, 1}, Case{1000, 6, 3}}) {
    SCOPED_TRACE(std::to_string(c.chunks) + " chunks, threads " + std::to_string(c.first) + " to " +
                 std::to_string(c.threads - 1));
    EXPECT_EQ(TakenCounts(c.chunks, c.threads, c.first), std::vector<int>(c.chunks, 1));
  }
}

// Nine chunks for three threads make runs of three: thread 1 takes its own 3 to 5, then 6 to 8,
// and wraps round to 0 to 2.
TEST(ChunkQueuesTest, AThreadTakesItsOwnRunFirstAndInOrder) {
  ChunkQueues queues(3);
  queues.Deal(9, 3);
  std::vector<std::int32_t> order;
  queues.Take(1, [&](std::int32_t chunk) { order.push_back(chunk); });
  EXPECT_EQ(order, (std::vector<std::int32_t>{3, 4, 5, 6, 7, 8, 0, 1, 2}));
}

// Thread 3 is outside the two dealt to, so it leaves all eight chunks waiting; thread 0 then takes
// its own and thread 1's.
TEST(ChunkQueuesTest, AThreadThatWasDealtNothingTakesNothing) {
  ChunkQueues queues(4);
  queues.Deal(8, 2);
  int taken = 0;
  queues.Take(3, [&](std::int32_t) { ++taken; });
  EXPECT_EQ(taken, 0);
  queues.Take(0, [&](std::int32_t) { ++taken; });
  EXPECT_EQ(taken, 8);
}

}  // namespace
