#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/BenchSystems.h"
#include "core/Equilibration.h"
#include "core/LuFactors.h"
#include "core/RangeTeam.h"
#include "core/SolveDiagnostics.h"
#include "core/SolveSystem.h"
#include "core/SolvedSystem.h"
#include "core/WideResidual.h"
#include "core/WorkerThreads.h"
#include "core/axtype.h"

// What a solve adds to SolveSystem to tell how far its answer can be
// trusted, against BM_SolveSystem of the same order and threads
// (SolveSystemBench.cpp): the whole SolvedSystem::Solve, and its parts on
// the factors of a finished solve.

namespace {

constexpr std::int64_t kOrders[] = {1000, 2000};

void OrdersOnOneAndAllThreads(benchmark::internal::Benchmark* b) {
  const std::int32_t all = WorkerThreads();
  b->ArgNames({"n", "threads"});
  for (const std::int64_t n : kOrders) {
    b->Args({n, 1});
    if (all > 1) b->Args({n, all});
  }
  b->UseRealTime()->Unit(benchmark::kMillisecond);
}

// The whole SolvedSystem::Solve with each Diagnosis: "diagnosis" 0 is the
// plain solve (SolveSystem alone, what slau-solve without --info does), 1 the
// solve with its copies and the figures left for later (what the window
// waits for before it shows X), 2 the solve with every figure (slau-solve
// --info). Their ratio is what the diagnostics cost, at m = 1, 100 and 1000.
void BM_SolvedSystemSolve(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const auto m = static_cast<std::int32_t>(state.range(1));
  const auto diagnosis = static_cast<Diagnosis>(state.range(3));
  const axtype system = RandomSystem(n, m);
  axtype solution;
  solution.SetLength(std::int64_t{n} * m);
  const ScopedWorkerThreads threads(static_cast<std::int32_t>(state.range(2)));
  SolvedSystem solved;
  for (auto _ : state) {
    state.PauseTiming();
    axtype augmented = system;
    state.ResumeTiming();
    solved.Solve(augmented, solution, n, m, NoProgress(), diagnosis);
    benchmark::DoNotOptimize(solution.Data());
  }
}
BENCHMARK(BM_SolvedSystemSolve)->Apply([](benchmark::internal::Benchmark* b) {
  const std::int32_t all = WorkerThreads();
  b->ArgNames({"n", "m", "threads", "diagnosis"});
  const std::int64_t sizes[][2] = {{1000, 1}, {1000, 100}, {1000, 1000}, {2000, 1}};
  for (const auto& [n, m] : sizes) {
    for (const std::int64_t diagnosis : {0, 1, 2}) b->Args({n, m, all, diagnosis});
  }
  for (const std::int64_t diagnosis : {0, 2}) b->Args({1000, 1, 1, diagnosis});
  b->UseRealTime()->Unit(benchmark::kMillisecond);
});

// A finished solve of the benchmark system, m = 1, with the equilibrated
// copies that SolvedSystem::Solve makes.
struct Factored {
  explicit Factored(std::int32_t order) : n(order), original(RandomSystem(order, 1)) {
    RangeTeam team(1);
    scales = EquilibrationOf(original.Data(), n, n + 1, team);
    normAs = EquilibratedNorm(original.Data(), n, n + 1, scales, team);
    system.resize(static_cast<std::size_t>(n) * (n + 1));
    CopyRowScaled(original.Data(), n + 1, n, 1, scales.row, system.data(), team);
    axtype eliminated = original;
    solution.SetLength(n);
    SolveSystem(eliminated, solution, n, 1, NoProgress(), exchanges);
    factors.resize(static_cast<std::size_t>(n) * n);
    CopyFactorsOfRowScaled(eliminated.Data(), n + 1, n, exchanges, scales.row, factors.data(),
                           team);
  }
  LuFactors Factors() const { return LuFactors(factors.data(), n, n, exchanges); }
  DiagnosedSystem Diagnosed(const LuFactors& lu) const {
    return {lu, system.data(), 1, scales, normAs};
  }

  std::int32_t n;
  axtype original;
  std::vector<Extended> system;
  axtype solution;
  PivotExchanges exchanges;
  std::vector<Extended> factors;
  Equilibration scales;
  Extended normAs = 0;
};

// The parts below work on the factors of the same order, made once.
const Factored& FactoredOfOrder(std::int32_t n) {
  static Factored thousand(1000);
  if (n == 1000) return thousand;
  static Factored twoThousand(2000);
  return twoThousand;
}

// Every diagnostic of a solve on its factors, as SolvedSystem::Solve
// computes them: the condition estimate, the determinant and the column's
// accuracy, the estimates side by side on the threads.
void BM_SolveDiagnostics(benchmark::State& state) {
  const Factored& f = FactoredOfOrder(static_cast<std::int32_t>(state.range(0)));
  DiagnosticsTeams teams(static_cast<std::int32_t>(state.range(1)));
  const LuFactors lu = f.Factors();
  for (auto _ : state) {
    benchmark::DoNotOptimize(DiagnosticsOf(f.Diagnosed(lu), {}, f.solution.Data(), teams));
  }
}
BENCHMARK(BM_SolveDiagnostics)->Apply(OrdersOnOneAndAllThreads);

// The condition estimate: 6 to 21 solves with the factors.
void BM_ConditionEstimate(benchmark::State& state) {
  const Factored& f = FactoredOfOrder(static_cast<std::int32_t>(state.range(0)));
  RangeTeam team(static_cast<std::int32_t>(state.range(1)));
  const LuFactors lu = f.Factors();
  for (auto _ : state) benchmark::DoNotOptimize(ConditionEstimate(f.Diagnosed(lu), team));
}
BENCHMARK(BM_ConditionEstimate)->Apply(OrdersOnOneAndAllThreads);

// Backward errors, bounds and componentwise condition of one column: a
// residual and three norm estimates.
void BM_ColumnAccuracy(benchmark::State& state) {
  const Factored& f = FactoredOfOrder(static_cast<std::int32_t>(state.range(0)));
  RangeTeam team(static_cast<std::int32_t>(state.range(1)));
  const LuFactors lu = f.Factors();
  for (auto _ : state) {
    benchmark::DoNotOptimize(AccuracyOf(f.Diagnosed(lu), f.solution.Data(), false, true, team));
  }
}
BENCHMARK(BM_ColumnAccuracy)->Apply(OrdersOnOneAndAllThreads);

// One step of refinement: the exact residual and one solve.
void BM_RefinementStep(benchmark::State& state) {
  const Factored& f = FactoredOfOrder(static_cast<std::int32_t>(state.range(0)));
  RangeTeam team(static_cast<std::int32_t>(state.range(1)));
  for (auto _ : state) {
    WideResidual r = WideResidualOf(f.system.data(), f.n, 1, f.solution.Data(), team);
    f.Factors().Solve(r.residual.data(), team);
    benchmark::DoNotOptimize(r.residual.data());
  }
}
BENCHMARK(BM_RefinementStep)->Apply(OrdersOnOneAndAllThreads);

}  // namespace
