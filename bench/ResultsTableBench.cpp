#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "core/Unit2.h"
#include "ui/commands/ResultsTable.h"

// The results window sizes its columns from these forms each time it is
// shown, before it appears. The values have 15 significant digits and
// exponents from -15 to 14, as residuals and solutions have: long texts of
// many forms.

namespace {

void DataTextFormsOfAResult(benchmark::State& state) {
  ProblemState problem;
  problem.Order = static_cast<std::int32_t>(state.range(0));
  problem.RhsCount = static_cast<std::int32_t>(state.range(1));
  AllocArrays(problem);
  for (std::int64_t k = 0; k < problem.Shown.Length(); ++k) {
    problem.Shown[k] = std::sin(static_cast<Extended>(k)) * std::pow(10.0L, k % 30 - 15);
  }
  ResultsTable table(problem);
  table.FormActivate();
  for (auto _ : state) benchmark::DoNotOptimize(table.DataTextForms(","));
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

BENCHMARK(DataTextFormsOfAResult)
    ->Args({2000, 1})
    ->Args({2000, 100})
    ->Args({2000, 2000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
