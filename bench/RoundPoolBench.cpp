#include <benchmark/benchmark.h>

#include <atomic>
#include <barrier>
#include <cstdint>
#include <thread>
#include <vector>

#include "core/RoundPool.h"

namespace {

// What one round of an elimination costs beyond its work: open the round,
// run empty parts, wait for all.
void BM_RoundPoolEmptyRound(benchmark::State& state) {
  RoundPool pool(static_cast<std::int32_t>(state.range(0)));
  const auto nothing = [](std::int32_t) {};
  for (auto _ : state) pool.Run(nothing);
}

// The same rounds with std::barrier, the standard's tool for it: the threads
// meet once to start a round and once to end it.
void BM_StdBarrierEmptyRound(benchmark::State& state) {
  const auto threads = static_cast<std::ptrdiff_t>(state.range(0));
  std::barrier meeting(threads);
  std::atomic<bool> stopping{false};
  std::vector<std::jthread> helpers;
  for (std::ptrdiff_t t = 1; t < threads; ++t) {
    helpers.emplace_back([&] {
      for (;;) {
        meeting.arrive_and_wait();
        if (stopping.load(std::memory_order_relaxed)) return;
        meeting.arrive_and_wait();
      }
    });
  }
  for (auto _ : state) {
    meeting.arrive_and_wait();
    meeting.arrive_and_wait();
  }
  stopping.store(true, std::memory_order_relaxed);
  meeting.arrive_and_wait();
}

BENCHMARK(BM_RoundPoolEmptyRound)->ArgName("threads")->Arg(2)->Arg(4)->Arg(8)->Arg(15);
BENCHMARK(BM_StdBarrierEmptyRound)->ArgName("threads")->Arg(2)->Arg(4)->Arg(8)->Arg(15);

}  // namespace
