#include <benchmark/benchmark.h>

#include <QPixmap>
#include <cmath>
#include <cstdint>
#include <functional>

#include "bench/OffscreenApplication.h"
#include "core/Unit2.h"
#include "ui/ResultsChart.h"
#include "ui/commands/PlotSeries.h"

// The results window's «График»: building the curves of Shown and drawing
// the chart once, as a press of the button does, for n rows and m columns
// of a wavy, noisy solution. Runs offscreen.

namespace {

void FillShown(ProblemState& problem, std::int64_t n, std::int64_t m) {
  problem.Order = static_cast<std::int32_t>(n);
  problem.RhsCount = static_cast<std::int32_t>(m);
  problem.Shown.SetLength(n * m);  // A and B are not needed, and would not fit
  for (std::int64_t k = 0; k < problem.Shown.Length(); ++k) {
    problem.Shown[k] =
        std::sin(static_cast<Extended>(k) / 5000) + std::sin(static_cast<Extended>(k));
  }
}

void ChartOfAResult(benchmark::State& state) {
  OffscreenApplication();
  ProblemState problem;
  FillShown(problem, state.range(0), state.range(1));
  // Its own redraws run at once; a fault would end the benchmark.
  ResultsChart chart(problem, ",", [](const std::function<void()>& work) {
    work();
    return true;
  });
  chart.resize(800, 600);
  for (auto _ : state) {
    chart.ShowShown();
    benchmark::DoNotOptimize(chart.grab());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

void DecimatedColumnOfAResult(benchmark::State& state) {
  ProblemState problem;
  FillShown(problem, state.range(0), 1);
  for (auto _ : state) benchmark::DoNotOptimize(PlotColumn(problem, 1, 4096));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(ChartOfAResult)
    ->Args({1000, 1})
    ->Args({100'000, 1})
    ->Args({100'000, 4})
    ->Args({1'000'000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DecimatedColumnOfAResult)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
