/*
 * Checks how a column of a result becomes points to draw. PlotColumn gives each point the row
 * number, counted from 1, as x, and thins long columns to a few points per run of rows without
 * losing the extremes; PlotValue brings a single value into the range of a double. WavyResult
 * builds the two-column result the first two tests use, while the residual test fills its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Unit2.h"
#include "ui/commands/PlotSeries.h"

namespace {

// Shown of n rows and two columns: a slow wave in column 1, with a spike up
// and one down when n is large, and the row's index in column 2.
ProblemState WavyResult(std::int32_t n) {
  ProblemState problem;
  problem.Order = n;
  problem.RhsCount = 2;
  // Stored row by row: the two values of row i lie at 2 * i and 2 * i + 1.
  problem.Shown.SetLength(2 * std::int64_t{n});
  for (std::int64_t i = 0; i < n; ++i) {
    // One period takes about 300 * 2 * pi, or 1885 rows, so the wave changes little within a run
    // of 200 rows.
    problem.Shown[2 * i] = std::sin(static_cast<Extended>(i) / 300);
    problem.Shown[2 * i + 1] = static_cast<Extended>(i);
  }
  // Keeps both spike indices inside the array; a short result has no spikes.
  if (n > 77777) {
    problem.Shown[2 * 4321] = 50;    // a spike up
    problem.Shown[2 * 77777] = -60;  // and one down
  }
  return problem;
}

TEST(PlotColumn, ShortColumnsAreDrawnWhole) {
  const ProblemState problem = WavyResult(100);
  // 100 rows are exactly 4 * 25, the most points that 25 runs may give, so no row has to be
  // dropped.
  const std::vector<PlotPoint> points = PlotColumn(problem, 2, 25);
  ASSERT_EQ(points.size(), 100u);
  EXPECT_EQ(points.front(), (PlotPoint{1, 0}));
  EXPECT_EQ(points.back(), (PlotPoint{100, 99}));
}

TEST(PlotColumn, DecimationKeepsEveryRunsExtremesInRowOrder) {
  constexpr int kBuckets = 500;
  const ProblemState problem = WavyResult(100'000);
  const std::vector<PlotPoint> points = PlotColumn(problem, 1, kBuckets);
  EXPECT_LE(points.size(), 4u * kBuckets);
  EXPECT_TRUE(std::is_sorted(points.begin(), points.end(),
                             [](const PlotPoint& a, const PlotPoint& b) { return a.x < b.x; }));
  EXPECT_EQ(points.front().x, 1);
  EXPECT_EQ(points.back().x, 100'000);
  // The spikes survive, at their rows.
  EXPECT_NE(std::find(points.begin(), points.end(), PlotPoint{4322, 50}), points.end());
  // Row index 77777 counts from 0 and x from 1, hence 77778.
  EXPECT_NE(std::find(points.begin(), points.end(), PlotPoint{77778, -60}), points.end());
  // Every run's lowest and highest value is drawn.
  for (int b = 0; b < kBuckets; ++b) {
    // Each run covers 100000 / 500 = 200 rows: run 0 is rows 1 to 200, run 1 is rows 201 to 400,
    // and so on without gaps.
    const std::int64_t first = 1 + b * 100'000 / kBuckets;
    const std::int64_t last = (b + 1) * 100'000 / kBuckets;
    Extended low = problem.Shown[2 * (first - 1)];
    Extended high = low;
    for (std::int64_t i = first; i <= last; ++i) {
      low = std::min(low, problem.Shown[2 * (i - 1)]);
      high = std::max(high, problem.Shown[2 * (i - 1)]);
    }
    // The value is narrowed before comparing, because the points hold doubles while Shown holds
    // Extended.
    const auto drawn = [&](Extended value) {
      return std::any_of(points.begin(), points.end(), [&](const PlotPoint& p) {
        return p.x >= first && p.x <= last && p.y == static_cast<double>(value);
      });
    };
    EXPECT_TRUE(drawn(low) && drawn(high)) << "run " << b;
  }
}

TEST(PlotColumn, TheResidualIsDrawnAsTheLogarithmOfItsMagnitudeWithoutZeros) {
  ProblemState problem;
  problem.Order = 4;
  problem.RhsCount = 1;
  problem.ShownResidual = true;
  problem.Shown.SetLength(4);
  // The sign of the first value is dropped by taking the magnitude. The zero in row 2 has no
  // logarithm and gives no point, so the second point has x = 3. The last value would become zero
  // as a double, so its logarithm must be taken before narrowing.
  const Extended residual[] = {-1e-19L, 0, 1e-3L, 1e-4000L};
  std::copy(std::begin(residual), std::end(residual), problem.Shown.Data());
  const std::vector<PlotPoint> points = PlotColumn(problem, 1, 10);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_NEAR(points[0].y, -19, 1e-12);
  EXPECT_EQ(points[1].x, 3);
  EXPECT_NEAR(points[1].y, -3, 1e-12);
  EXPECT_NEAR(points[2].y, -4000, 1e-9);  // beyond double's range, yet drawn
}

TEST(PlotValue, ASolutionBeyondDoublesRangeIsDrawnAtItsLargest) {
  double drawn = 0;
  // Narrowed directly, this value would be minus infinity; it must come out finite, with its sign
  // kept.
  ASSERT_TRUE(PlotValue(-1e4000L, false, drawn));
  EXPECT_EQ(drawn, -std::numeric_limits<double>::max());
}

}  // namespace
