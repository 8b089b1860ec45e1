#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "SolveSystem.h"
#include "axtype.h"

namespace {

// A fixed random n x (n + 1) system: entries uniform in [-1, 1], so complete
// pivoting exchanges rows and columns in nearly every round.
axtype RandomSystem(std::int32_t n, std::int32_t m) {
  std::mt19937_64 generator(20240601);
  std::uniform_real_distribution<double> entry(-1.0, 1.0);
  axtype augmented;
  augmented.SetLength((std::int64_t{n} + m) * n);
  for (std::int64_t e = 0; e < augmented.Length(); ++e) augmented[e] = entry(generator);
  return augmented;
}

void BM_SolveSystem(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::int32_t m = 1;
  const axtype system = RandomSystem(n, m);
  axtype solution;
  solution.SetLength(std::int64_t{n} * m);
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

}  // namespace

BENCHMARK(BM_SolveSystem)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
