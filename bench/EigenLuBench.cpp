#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <cstdint>

#include "bench/BenchSystems.h"
#include "core/MatrixIndex.h"
#include "core/axtype.h"

namespace {

using Matrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;

// Eigen's LU of the same system SolveSystem gets, then the solve of its one
// right side, both in long double.
template <class Lu>
void SolveWithEigen(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::int32_t m = 1;
  const axtype system = RandomSystem(n, m);
  Matrix a(n, n);
  Matrix b(n, m);
  for (std::int64_t i = 1; i <= n; ++i) {
    for (std::int64_t j = 1; j <= n; ++j) a(i - 1, j - 1) = system[ElementIndex(i, j, n + m)];
    for (std::int64_t j = 1; j <= m; ++j) b(i - 1, j - 1) = system[ElementIndex(i, n + j, n + m)];
  }
  for (auto _ : state) {
    const Lu lu(a);
    const Matrix x = lu.solve(b);
    benchmark::DoNotOptimize(x.data());
  }
}

void BM_EigenFullPivLU(benchmark::State& state) { SolveWithEigen<Eigen::FullPivLU<Matrix>>(state); }
void BM_EigenPartialPivLU(benchmark::State& state) {
  SolveWithEigen<Eigen::PartialPivLU<Matrix>>(state);
}

// The orders every solver is compared at. n = 2000 takes FullPivLU some
// 18 s and n = 4000 some 2.5 min: one iteration is enough. Eigen's LU runs on
// one thread whatever the machine has.
void AtComparedOrders(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("n")->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->UseRealTime()->Unit(
      benchmark::kMillisecond);
}

BENCHMARK(BM_EigenFullPivLU)->Apply(AtComparedOrders);
BENCHMARK(BM_EigenPartialPivLU)->Apply(AtComparedOrders);

}  // namespace
