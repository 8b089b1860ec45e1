#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "bench/BenchSystems.h"
#include "core/SolveSystem.h"
#include "core/SolvedSystem.h"
#include "core/WorkerThreads.h"
#include "core/axtype.h"

// The proof of a solution (SolvedSystem::Prove) against the solve's own
// time, SolveSystem on the same system, order and threads. Each iteration
// times one of each in turn, so that a machine shared with other work slows
// both alike; the time reported is the proof's, the counter "x solve" the
// ratio of the sums.

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ProveSolution(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const auto m = static_cast<std::int32_t>(state.range(2));
  const axtype system = RandomSystem(n, m);
  axtype solution;
  solution.SetLength(std::int64_t{n} * m);
  const ScopedWorkerThreads threads(static_cast<std::int32_t>(state.range(1)));
  SolvedSystem solved;
  axtype augmented = system;
  solved.Solve(augmented, solution, n, m, NoProgress());
  double solveSeconds = 0;
  double proofSeconds = 0;
  for (auto _ : state) {
    augmented = system;
    axtype plain;
    plain.SetLength(std::int64_t{n} * m);
    const Clock::time_point solveStart = Clock::now();
    SolveSystem(augmented, plain, n, m);
    solveSeconds += SecondsSince(solveStart);
    const Clock::time_point proofStart = Clock::now();
    const VerifiedEnclosure enclosure = solved.Prove(solution, NoProgress());
    const double seconds = SecondsSince(proofStart);
    proofSeconds += seconds;
    state.SetIterationTime(seconds);
    if (!enclosure.proven) state.SkipWithError("not proven");
    benchmark::DoNotOptimize(enclosure.radius.data());
  }
  state.counters["x solve"] = proofSeconds / solveSeconds;
}

// n = 1000 and 2000, one right side and, at n = 1000, as many as rows; one
// thread and all.
BENCHMARK(BM_ProveSolution)
    ->ArgNames({"n", "threads", "m"})
    ->Apply([](benchmark::internal::Benchmark* b) {
      const std::int32_t all = WorkerThreads();
      for (const std::int64_t threads : {std::int64_t{1}, std::int64_t{all}}) {
        b->Args({1000, threads, 1});
        b->Args({1000, threads, 1000});
        b->Args({2000, threads, 1});
        if (all == 1) break;
      }
    })
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
