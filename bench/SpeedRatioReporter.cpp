/*
 * Gathers best times while the console report is printed, then prints the comparison table at the
 * end. ReportRuns sorts runs by name prefix into two maps keyed by order, and Finalize joins the
 * maps on that key. An order found in only one of them therefore yields no lines.
 */
#include "bench/SpeedRatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string_view>

namespace {

constexpr std::string_view kReferencePrefix = "BM_Eigen";
// Only solvers are compared with the references: the file benchmarks share
// the argument "n" but not the work.
constexpr std::string_view kComparedPrefix = "BM_SolveSystem";

// The value of "n:<value>" among the arguments "a:1/n:500/b:2", or -1.
long OrderOf(const std::string& args) {
  const std::size_t at = args.find("n:");
  // The match must begin an argument: "min:3" contains "n:" too, but after an 'i', so it gives -1.
  if (at == std::string::npos || (at > 0 && args[at - 1] != '/')) return -1;
  return std::stol(args.substr(at + 2));
}

void KeepBest(std::map<std::string, double>& timings, const std::string& name, double seconds) {
  const auto [entry, added] = timings.emplace(name, seconds);
  // emplace leaves an existing entry alone, so repeated runs of 0.8 s and 0.7 s end as 0.7.
  if (!added) entry->second = std::min(entry->second, seconds);
}

}  // namespace

void SpeedRatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    const long order = OrderOf(run.run_name.args);
    if (run.error_occurred || run.run_type != Run::RT_Iteration || order < 0) continue;
    // The adjusted time is in the run's own unit: 250 ms / 1000 gives 0.25 s.
    const double seconds =
        run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    const std::string& function = run.run_name.function_name;
    if (function.starts_with(kReferencePrefix)) {
      KeepBest(references_[order], function.substr(kReferencePrefix.size()), seconds);
    } else if (function.starts_with(kComparedPrefix)) {
      // The arguments stay in the key, so runs that differ in another argument keep separate
      // lines, while a reference has one best time over all of its arguments.
      KeepBest(runs_[order], function + "/" + run.run_name.args, seconds);
    }
  }
}

void SpeedRatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  if (references_.empty()) return;
  std::ostream& out = GetOutputStream();
  out << "\nTimes faster than the reference of the same order (its time / the run's time):\n";
  char line[256];
  for (const auto& [order, references] : references_) {
    const auto runs = runs_.find(order);
    if (runs == runs_.end()) continue;
    for (const auto& [name, seconds] : runs->second) {
      for (const auto& [reference, referenceSeconds] : references) {
        std::snprintf(line, sizeof line, "%-34s %8.3f s  vs %-14s %8.3f s  %7.2fx\n", name.c_str(),
                      seconds, reference.c_str(), referenceSeconds, referenceSeconds / seconds);
        out << line;
      }
    }
  }
}
