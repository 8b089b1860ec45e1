#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/BenchSystems.h"
#include "core/SolveSystem.h"
#include "core/UpdatePath.h"
#include "core/WorkerThreads.h"
#include "core/axtype.h"

namespace {

// Orders of the comparison with Eigen (EigenLuBench.cpp), and smaller ones
// where the threads start to pay.
constexpr std::int64_t kOrders[] = {100, 160, 250, 500, 1000, 2000, 4000};

void BM_SolveSystem(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::int32_t m = 1;
  const axtype system = RandomSystem(n, m);
  axtype solution;
  solution.SetLength(std::int64_t{n} * m);
  const ScopedWorkerThreads threads(static_cast<std::int32_t>(state.range(1)));
  const ScopedUpdatePath path(static_cast<UpdatePath>(state.range(2)));
  for (auto _ : state) {
    state.PauseTiming();
    axtype augmented = system;
    state.ResumeTiming();
    SolveSystem(augmented, solution, n, m);
    benchmark::DoNotOptimize(solution.Data());
  }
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

}  // namespace
