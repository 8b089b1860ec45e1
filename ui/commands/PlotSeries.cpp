/*
 * Turns one column of Shown into chart points. PlotColumn takes the rows whole or run by run,
 * Points collects those PlotValue accepts, and AppendExtremes thins each run. Nothing is kept
 * between calls, and the problem state is only read.
 */
#include "ui/commands/PlotSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/MatrixIndex.h"

namespace {

// Each run of rows gives at most this many points.
constexpr std::int64_t kPointsPerBucket = 4;

// The points of rows first .. last (from 1) that PlotValue draws.
std::vector<PlotPoint> Points(const ProblemState& problem, std::int32_t column, std::int64_t first,
                              std::int64_t last) {
  std::vector<PlotPoint> points;
  const std::int64_t m = problem.RhsCount;
  for (std::int64_t i = first; i <= last; ++i) {
    double y = 0;
    if (PlotValue(problem.Shown[ElementIndex(i, column, m)], problem.ShownResidual, y)) {
      points.push_back({static_cast<double>(i), y});
    }
  }
  return points;
}

// The first, lowest, highest and last of the points, in row order, each once.
void AppendExtremes(const std::vector<PlotPoint>& run, std::vector<PlotPoint>& into) {
  // A run whose residuals are all 0 yields no points, and front() and back() need at least one.
  if (run.empty()) return;
  const auto byValue = [](const PlotPoint& a, const PlotPoint& b) { return a.y < b.y; };
  const auto [low, high] = std::minmax_element(run.begin(), run.end(), byValue);
  std::vector<const PlotPoint*> kept = {&run.front(), &*low, &*high, &run.back()};
  // The pointers all point into one vector, so address order is row order and a point chosen twice
  // sits side by side for unique.
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  for (const PlotPoint* point : kept) into.push_back(*point);
}

}  // namespace

bool PlotValue(Extended value, bool residual, double& drawn) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  if (residual) {
    // log10(0) would be minus infinity.
    if (value == 0) return false;
    drawn = static_cast<double>(std::log10(std::fabs(value)));
    return true;
  }
  // Clamped before the cast, since converting an Extended beyond double's range is undefined.
  drawn = static_cast<double>(std::clamp<Extended>(value, -kLargest, kLargest));
  return true;
}

std::vector<PlotPoint> PlotColumn(const ProblemState& problem, std::int32_t column, int buckets) {
  const std::int64_t n = problem.Order;
  if (n <= kPointsPerBucket * buckets) return Points(problem, column, 1, n);
  std::vector<PlotPoint> points;
  points.reserve(static_cast<std::size_t>(kPointsPerBucket * buckets));
  for (std::int64_t b = 0; b < buckets; ++b) {
    // Multiplying before dividing makes the runs meet without gap or overlap: n = 9 with 2 buckets
    // gives rows 1..4 and 5..9.
    const std::int64_t first = 1 + b * n / buckets;
    const std::int64_t last = (b + 1) * n / buckets;
    AppendExtremes(Points(problem, column, first, last), points);
  }
  return points;
}
