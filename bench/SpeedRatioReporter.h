#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console report, then a table of how many times faster each run was
// than each reference run of the same order: references are the benchmarks
// named BM_Eigen..., the runs compared BM_SolveSystem..., orders the
// argument "n".
class SpeedRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  // Best real time in seconds by order, then by run name.
  using Timings = std::map<long, std::map<std::string, double>>;

  Timings references_;
  Timings runs_;
};
