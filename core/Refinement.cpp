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
  Extended lastCorrection = HUGE_VALL;          // ||d||inf
  Extended lastRelativeCorrection = HUGE_VALL;  // max |d(i)| / |x(i)|
};

// max over i of |d(i)| / |x(i)| for column j of X; a zero d(i) counts as 0
// whatever x(i) is.
Extended LargestRelative(const Extended* d, const axtype& work, std::int64_t j, std::int64_t n,
                         std::int64_t m) {
  Extended largest = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    if (d[i] != 0) largest = std::fmax(largest, std::fabs(d[i]) / std::fabs(work[i * m + j]));
  }
  return largest;
}

// Adds correction d (solved in place in r) to column j of X when it shrank
// enough, and decides whether the column goes on.
void TakeCorrection(ColumnRefinement& column, Extended* d, axtype& work, std::int64_t j,
                    std::int64_t n, std::int64_t m) {
  ++column.steps;
  const Extended size = LargestMagnitude(d, n);
  const Extended relative = LargestRelative(d, work, j, n, m);
  const bool normShrank = size <= column.lastCorrection / 2;
  const bool componentsShrank = relative <= column.lastRelativeCorrection / 2;
  if (!std::isfinite(size) || (column.steps > 1 && !normShrank && !componentsShrank)) {
    column.end = RefinementEnd::kStalled;
    return;
  }
  for (std::int64_t i = 0; i < n; ++i) work[i * m + j] += d[i];
  column.lastCorrection = size;
  column.lastRelativeCorrection = relative;
  const bool normConverged = size <= kUnitRoundoff * LargestMagnitude(work.Data() + j, n, m);
  if (relative <= kUnitRoundoff)
    column.end = RefinementEnd::kConverged;
  else if (normConverged && column.steps > 1 && !componentsShrank)
    // Right to the last place in norm; the components gain no more (one
    // whose true value is 0 only shrinks relative to x, never to itself).
    column.end = RefinementEnd::kStalled;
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
