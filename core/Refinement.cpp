#include "core/Refinement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/LargestMagnitude.h"
#include "core/WideResidual.h"

namespace {

// One column of the refinement: where it stands and how it ended.
struct ColumnRefinement {
  RefinementEnd end = RefinementEnd::kNotRun;
  std::int32_t steps = 0;
  Extended lastCorrection = HUGE_VALL;
};

// Adds correction d (solved in place in r) to column j of X when it shrank
// enough, and decides whether the column goes on.
void TakeCorrection(ColumnRefinement& column, Extended* d, axtype& work, std::int64_t j,
                    std::int64_t n, std::int64_t m) {
  ++column.steps;
  const Extended size = LargestMagnitude(d, n);
  if (!std::isfinite(size) || (column.steps > 1 && size > column.lastCorrection / 2)) {
    column.end = RefinementEnd::kStalled;
    return;
  }
  for (std::int64_t i = 0; i < n; ++i) work[i * m + j] += d[i];
  column.lastCorrection = size;
  if (size <= kUnitRoundoff * LargestMagnitude(work.Data() + j, n, m))
    column.end = RefinementEnd::kConverged;
  else if (column.steps == kMostRefinementSteps)
    column.end = RefinementEnd::kLimit;
}

RefinementOutcome WorstOf(const std::vector<ColumnRefinement>& columns) {
  RefinementOutcome outcome{RefinementEnd::kConverged, 0};
  for (const ColumnRefinement& column : columns) {
    outcome.end = std::max(outcome.end, column.end);
    outcome.steps = std::max(outcome.steps, column.steps);
  }
  return outcome;
}

}  // namespace

RefinementOutcome Refine(const LuFactors& factors, const Extended* system, std::int32_t m,
                         axtype& solution, Progress& progress, RangeTeam& team) {
  const std::int32_t n = factors.Order();
  if (m == 0) return {RefinementEnd::kConverged, 0};
  axtype work = solution;
  std::vector<ColumnRefinement> columns(static_cast<std::size_t>(m));
  for (std::int32_t step = 0; step < kMostRefinementSteps; ++step) {
    const bool going = std::any_of(columns.begin(), columns.end(), [](const ColumnRefinement& c) {
      return c.end == RefinementEnd::kNotRun;
    });
    if (!going) break;
    progress.Advance(step, kMostRefinementSteps);
    progress.StopIfCancelled();
    WideResidual r = WideResidualOf(system, n, m, work.Data(), team);
    for (std::int64_t j = 0; j < m; ++j) {
      if (columns[j].end != RefinementEnd::kNotRun) continue;
      Extended* d = r.residual.data() + j * n;
      factors.Solve(d, team);
      TakeCorrection(columns[j], d, work, j, n, m);
    }
  }
  solution = work;
  return WorstOf(columns);
}
