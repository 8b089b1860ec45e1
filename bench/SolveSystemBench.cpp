#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "bench/BenchSystems.h"
#include "core/MatrixIndex.h"
#include "core/RowUpdate.h"
#include "core/SolveSystem.h"
#include "core/UpdatePath.h"
#include "core/WorkerThreads.h"
#include "core/axtype.h"

namespace {

// Orders of the comparison with Eigen (EigenLuBench.cpp), and smaller ones
// where the threads start to pay.
constexpr std::int64_t kOrders[] = {100, 160, 250, 500, 1000, 2000, 4000};

// Times SolveSystem on a fresh copy of `system` in each iteration.
void SolveInEachIteration(benchmark::State& state, const axtype& system, std::int32_t n,
                          std::int32_t m) {
  axtype solution;
  solution.SetLength(std::int64_t{n} * m);
  for (auto _ : state) {
    state.PauseTiming();
    axtype augmented = system;
    state.ResumeTiming();
    SolveSystem(augmented, solution, n, m);
    benchmark::DoNotOptimize(solution.Data());
  }
}

void BM_SolveSystem(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::int32_t m = 1;
  const ScopedWorkerThreads threads(static_cast<std::int32_t>(state.range(1)));
  const ScopedUpdatePath path(static_cast<UpdatePath>(state.range(2)));
  SolveInEachIteration(state, RandomSystem(n, m), n, m);
  // Element updates of the elimination: sum over rounds of (n - k) * (n - k + m).
  const double updates = static_cast<double>(n) * n * n / 3.0;
  state.counters["updates/s"] =
      benchmark::Counter(updates, benchmark::Counter::kIsIterationInvariantRate);
}

// One thread, and all that SLAU_THREADS or the hardware give, on the x87
// path (0) and on the AVX-512 path (1) where the CPU has it.
BENCHMARK(BM_SolveSystem)
    ->ArgNames({"n", "threads", "path"})
    ->Apply([](benchmark::internal::Benchmark* b) {
      const std::int32_t all = WorkerThreads();
      const std::int64_t paths = CpuHasAvx512Update() ? 2 : 1;
      for (const std::int64_t n : kOrders) {
        for (std::int64_t path = 0; path < paths; ++path) {
          b->Args({n, 1, path});
          if (all > 1) b->Args({n, all, path});
        }
      }
    })
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// How many values of a solve the AVX-512 path leaves to the x87, on one
// thread: entries uniform in [-1, 1] (spread 0) and those scaled by 2^e,
// e uniform in [-spread, spread] (widely spread; 8000 reaches underflow).
void BM_Avx512Fallback(benchmark::State& state) {
  if (!CpuHasAvx512Update()) {
    state.SkipWithError("this CPU lacks the AVX-512 extensions of the kernel");
    return;
  }
  const auto n = static_cast<std::int32_t>(state.range(0));
  const auto spread = static_cast<std::int32_t>(state.range(1));
  const std::int32_t m = 1;
  axtype system = RandomSystem(n, m);
  std::uint64_t draw = 88172645463325252ULL;
  for (std::int64_t e = 0; e < system.Length() && spread > 0; ++e) {
    draw ^= draw << 13;
    draw ^= draw >> 7;
    draw ^= draw << 17;
    const auto exponent =
        static_cast<int>(draw % (2 * static_cast<std::uint64_t>(spread) + 1)) - spread;
    system[e] = std::ldexp(system[e], exponent);
  }
  const ScopedWorkerThreads threads(1);
  const ScopedUpdatePath path(UpdatePath::kAvx512);
  const Avx512UpdateCounts before = Avx512UpdateCountsOfThisThread();
  SolveInEachIteration(state, system, n, m);
  const Avx512UpdateCounts after = Avx512UpdateCountsOfThisThread();
  state.counters["x87 %"] =
      100.0 * static_cast<double>(after.redone - before.redone) /
      static_cast<double>(std::max<std::int64_t>(after.values - before.values, 1));
}

BENCHMARK(BM_Avx512Fallback)
    ->ArgNames({"n", "spread"})
    ->Args({1000, 0})
    ->Args({1000, 1000})
    ->Args({1000, 8000})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Many right sides: B = I (the inverse), whose zeros the AVX-512 path must
// take without the x87, on one thread, on each path. ("order", not "n": no
// ratio to Eigen's solve of one right side.)
void BM_UnitRightSides(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  axtype system = RandomSystem(n, n);
  for (std::int64_t i = 1; i <= n; ++i) {
    for (std::int64_t j = 1; j <= n; ++j) system[ElementIndex(i, n + j, 2 * n)] = i == j ? 1 : 0;
  }
  const ScopedWorkerThreads threads(1);
  const ScopedUpdatePath path(static_cast<UpdatePath>(state.range(1)));
  SolveInEachIteration(state, system, n, n);
}

BENCHMARK(BM_UnitRightSides)
    ->ArgNames({"order", "path"})
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (std::int64_t path = 0; path < (CpuHasAvx512Update() ? 2 : 1); ++path)
        b->Args({1000, path});
    })
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
