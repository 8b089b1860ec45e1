#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench/SystemFile.h"
#include "core/Fault.h"
#include "text/GridConversion.h"
#include "ui/commands/CommandToolkit.h"
#include "ui/commands/GridsChange.h"
#include "ui/commands/MainWindowCommands.h"

namespace {

// Nobody answers: the benchmarks run no dialog.
class NoDialogs : public CommandToolkit {
 public:
  void ShowMessage(const std::string&) override {}
  bool AskYesNo(const std::string&) override { return false; }
  std::optional<std::string> AskSaveFileName(const FileDialogOptions&) override { return {}; }
  std::optional<std::string> AskOpenFileName(const FileDialogOptions&) override { return {}; }
  void ShowResults(const std::string&) override {}
  void ShowError(const std::string&) override {}
};

std::filesystem::path BenchFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "slau-bench";
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

// The data file of the random system of order n, m = 1, written once.
const std::string& SystemFileOf(std::int32_t n) {
  static std::map<std::int32_t, std::string> files;
  auto [entry, added] =
      files.try_emplace(n, (BenchFolder() / ("system-" + std::to_string(n) + ".txt")).string());
  if (added) WriteSystemFile(n, 1, entry->second);
  return entry->second;
}

// A main window just started.
struct StartedWindow {
  StartedWindow() { commands.FormCreate(); }
  ProblemState problem;
  NoDialogs dialogs;
  MainWindowCommands commands{problem, dialogs};
};

// A main window that has read the system of order n.
struct ReadWindow : StartedWindow {
  explicit ReadWindow(std::int32_t n) { commands.ReadDataFile(SystemFileOf(n)); }
};

// A read of order n, with what it changes in the grids kept for undo (1),
// as the window keeps it, or not (0).
void BM_ReadDataFile(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::string& path = SystemFileOf(n);
  const bool recorded = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto window = std::make_unique<StartedWindow>();
    auto change = std::make_unique<GridsChange>(recorded ? SIZE_MAX : 0);
    state.ResumeTiming();
    if (recorded) {
      change->Record(window->commands.Window(), [&] { window->commands.ReadDataFile(path); });
    } else {
      window->commands.ReadDataFile(path);
    }
    state.PauseTiming();
    state.counters["record_MB"] = static_cast<double>(change->Bytes()) / 1e6;
    window.reset();
    change.reset();
    state.ResumeTiming();
  }
}

// A file of the header alone read over the system of order n, as one undo
// step: every cell of rows 1 .. n is emptied and kept for the undo.
void BM_ReadHeaderOverSystem(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::string path = (BenchFolder() / "header-only.txt").string();
  std::ofstream(path, std::ios::binary) << n << "  1\r\n";
  for (auto _ : state) {
    state.PauseTiming();
    auto window = std::make_unique<ReadWindow>(n);
    auto change = std::make_unique<GridsChange>(SIZE_MAX);
    state.ResumeTiming();
    change->Record(window->commands.Window(), [&] { window->commands.ReadDataFile(path); });
    state.PauseTiming();
    state.counters["record_MB"] = static_cast<double>(change->Bytes()) / 1e6;
    window.reset();
    change.reset();
    state.ResumeTiming();
  }
}

void BM_GridsToText(benchmark::State& state) {
  ReadWindow window(static_cast<std::int32_t>(state.range(0)));
  MainWindowState& w = window.commands.Window();
  AllocArrays(window.problem);
  const ConversionSource source{w.Edit1.Text(), w.Edit2.Text(), w.Edit3.Text(), w.StringGrid1,
                                w.StringGrid2};
  for (auto _ : state) benchmark::DoNotOptimize(GridsToText(source, window.problem, w.Memo1));
}

// The look for an empty cell that a conversion and the command before it
// each make, on grids where every cell holds a number.
void BM_GridsStoreEveryCell(benchmark::State& state) {
  const ReadWindow window(static_cast<std::int32_t>(state.range(0)));
  const MainWindowState& w = window.commands.Window();
  const ConversionSource source{w.Edit1.Text(), w.Edit2.Text(), w.Edit3.Text(), w.StringGrid1,
                                w.StringGrid2};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        GridsStoreEveryCell(source, window.problem.Order, window.problem.RhsCount));
  }
}

void BM_SaveToFile(benchmark::State& state) {
  const ReadWindow window(static_cast<std::int32_t>(state.range(0)));
  const std::string path = (BenchFolder() / "written.txt").string();
  for (auto _ : state) window.commands.Window().Memo1.SaveToFile(path);
}

// A header "1  1" and 10 million empty lines: 10 MB that once took 3.5 GB.
const std::string& EmptyLinesFile() {
  static const std::string path = [] {
    const std::string file = (BenchFolder() / "empty-lines.txt").string();
    std::ofstream(file, std::ios::binary) << "1  1\n" << std::string(10'000'000, '\n');
    return file;
  }();
  return path;
}

// A figure of /proc/self/status in bytes ("VmHWM", "VmRSS").
std::int64_t StatusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(key + ":")) return std::stoll(line.substr(key.size() + 1)) * 1024;
  }
  return 0;
}

// The peak of resident memory while a started window reads the file, above
// what the process held before: the peak is reset first (clear_refs 5).
void ReadWithPeak(benchmark::State& state, const std::string& path) {
  std::int64_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto window = std::make_unique<StartedWindow>();
    std::ofstream("/proc/self/clear_refs") << "5";
    const std::int64_t before = StatusBytes("VmRSS");
    state.ResumeTiming();
    window->commands.ReadDataFile(path);
    state.PauseTiming();
    peak = std::max(peak, StatusBytes("VmHWM") - before);
    window.reset();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

void BM_ReadPeakOfEmptyLines(benchmark::State& state) { ReadWithPeak(state, EmptyLinesFile()); }

void BM_ReadPeakOfSystem(benchmark::State& state) {
  ReadWithPeak(state, SystemFileOf(static_cast<std::int32_t>(state.range(0))));
}

// An endless source: the read must end with "Out of memory" before the
// machine's memory does.
void BM_ReadEndlessSource(benchmark::State& state) {
  for (auto _ : state) {
    StartedWindow window;
    try {
      window.commands.ReadDataFile("/dev/zero");
      state.SkipWithError("/dev/zero was read to an end");
    } catch (const Fault& fault) {
      if (fault.Kind() != FaultKind::kOutOfMemory) state.SkipWithError(fault.what());
    }
  }
}

}  // namespace

BENCHMARK(BM_ReadEndlessSource)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ReadPeakOfEmptyLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReadPeakOfSystem)
    ->ArgName("n")
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_ReadDataFile)
    ->ArgNames({"n", "recorded"})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReadHeaderOverSystem)
    ->ArgName("n")
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_GridsToText)->ArgName("n")->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GridsStoreEveryCell)
    ->ArgName("n")
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SaveToFile)->ArgName("n")->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
