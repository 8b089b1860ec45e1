#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "text/ChangeRecord.h"
#include "text/TextGrid.h"

namespace {

// Fills the data cells of order n as «Автозаполнение» does.
void FillRows(TextGrid& grid, std::int64_t n) {
  for (std::int64_t r = 1; r <= n; ++r) {
    std::vector<std::string> row(static_cast<std::size_t>(n), "1.00");
    row[static_cast<std::size_t>(r - 1)] = "2.00";
    grid.SetRowCells(r, std::move(row));
  }
}

// A fill of an empty grid of order n, with its change noted for undo (1) or
// not (0).
void BM_FillRows(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const bool recorded = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto grid = std::make_unique<TextGrid>(n + 1, n + 1);
    auto record = std::make_unique<ChangeRecord>();
    if (recorded) grid->RecordChangesIn(record.get());
    state.ResumeTiming();
    FillRows(*grid, n);
    record->Close();
    state.PauseTiming();
    grid.reset();
    record.reset();
    state.ResumeTiming();
  }
}

// Undo and redo of that fill, one after the other.
void BM_UndoAndRedoFill(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  TextGrid grid(n + 1, n + 1);
  ChangeRecord record;
  grid.RecordChangesIn(&record);
  FillRows(grid, n);
  grid.RecordChangesIn(nullptr);
  record.Close();
  for (auto _ : state) {
    record.Undo(grid);
    record.Redo(grid);
  }
  state.counters["record_MB"] = static_cast<double>(record.Bytes()) / 1e6;
}

}  // namespace

BENCHMARK(BM_FillRows)
    ->ArgNames({"n", "recorded"})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_UndoAndRedoFill)
    ->ArgName("n")
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
