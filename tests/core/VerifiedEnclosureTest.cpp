#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DirectedRounding.h"
#include "core/Progress.h"
#include "core/SolveSystem.h"
#include "core/SolvedSystem.h"
#include "core/WorkerThreads.h"
#include "core/axtype.h"
#include "tests/core/AugmentedSystem.h"
#include "tests/core/ExactSystems.h"
#include "tests/core/ProvenSolve.h"

namespace {

// Whether |exact - center| <= radius, decided exactly: exact - center is
// value + error exactly in __float128 (Knuth's two-sum), |error| at most
// half a unit of value's last place, so |value| against radius decides but
// for a tie, which error's sign settles.
bool Encloses(Extended center, Extended radius, Extended exact) {
  const __float128 a = exact;
  const __float128 b = -static_cast<__float128>(center);
  const __float128 value = a + b;
  const __float128 z = value - a;
  const __float128 error = (a - (value - z)) + (b - z);
  const __float128 r = radius;
  if (fabsq(value) != r) return fabsq(value) < r;
  return value == 0 || (value > 0 ? error <= 0 : error >= 0);
}

class VerifiedEnclosureTest : public testing::TestWithParam<std::string> {};

// The enclosure of the solver's X and of the refined X holds the exact
// solution wherever it is proven; it is proven wherever kappa_inf u <=
// 1e-3, and then within 100 times the true error plus a few units of the
// last place.
TEST_P(VerifiedEnclosureTest, EnclosesTheExactSolutionAndIsProvenAndTightWhereKappaAllows) {
  const ExactSystem exact = ExactSystemNamed(GetParam());
  for (const bool refine : {false, true}) {
    SCOPED_TRACE(refine ? "refined" : "as solved");
    Proven proven;
    SolveAndProve(exact.augmented, exact.n, exact.m, proven, refine);
    const bool wellConditioned = exact.condition != 0 && exact.condition * kUnitRoundoff <= 1e-3L;
    if (wellConditioned) {
      ASSERT_TRUE(proven.enclosure.proven) << "kappa " << exact.condition;
    }
    if (!proven.enclosure.proven) continue;
    for (std::int32_t j = 0; j < exact.m; ++j) {
      Extended largestRadius = 0;
      Extended largestExact = 0;
      for (std::int64_t i = 0; i < exact.n; ++i) {
        const std::int64_t at = i * exact.m + j;
        const Extended radius = proven.enclosure.radius[at];
        EXPECT_TRUE(Encloses(proven.solution[at], radius, exact.x[at]))
            << "x(" << i + 1 << ", " << j + 1 << ") = " << proven.solution[at] << " +- " << radius
            << ", exact " << exact.x[at];
        largestRadius = std::fmax(largestRadius, radius);
        largestExact = std::fmax(largestExact, std::fabs(exact.x[at]));
      }
      if (!wellConditioned) continue;
      const Extended trueError = TrueErrorRelativeToExact(exact, proven.solution, j) * largestExact;
      const Extended lastPlace = std::ldexp(1.0L, std::ilogb(largestExact) - 63);
      EXPECT_LE(largestRadius, 100 * trueError + 4 * lastPlace)
          << "column " << j + 1 << ", true error " << trueError;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ExactSystems, VerifiedEnclosureTest, testing::ValuesIn(ExactSystemNames()),
                         kSystemTestName);

// a x = b with small integers: |b - a x| <= |a| r decides the enclosure of
// b / a exactly in __float128. An inexact quotient must get a radius above
// zero: with the rounding ignored, folded or moved, the bounds of R A and of
// R r would be rounded to nearest and could close on the wrong side.
TEST(VerifiedEnclosure, BoundsOfInexactQuotientsAreRoundedApartAndHoldTheQuotient) {
  const struct {
    Extended a;
    Extended b;
  } cases[] = {{3, 1}, {7, 1}, {3, 2}, {-3, 1}, {10, 1}, {49, -3}, {2, 1}, {1, 0}};
  for (const auto& c : cases) {
    Proven proven;
    SolveAndProve(AugmentedOf({{c.a}}, {{c.b}}), 1, 1, proven);
    ASSERT_TRUE(proven.enclosure.proven) << c.a << " x = " << c.b;
    const __float128 x = proven.solution[0];
    const __float128 r = proven.enclosure.radius[0];
    const bool exactQuotient = static_cast<__float128>(c.b) == c.a * x;
    EXPECT_LE(fabsq(static_cast<__float128>(c.b) - c.a * x), fabsq(c.a) * r)
        << c.a << " x = " << c.b;
    if (exactQuotient) {
      EXPECT_EQ(proven.enclosure.radius[0], 0) << c.a << " x = " << c.b;
    } else {
      EXPECT_GT(proven.enclosure.radius[0], 0) << c.a << " x = " << c.b;
    }
  }
}

// Matrices singular as stored whose elimination meets no zero pivot: the
// solve gives an X, and the proof must fail, as no exact solution exists.
TEST(VerifiedEnclosure, SingularMatricesThatTheSolverGetsThroughAreNeverProven) {
  const Rows singular[] = {
      {{1, 3, 5}, {7, 11, 13}, {8, 14, 18}},
      {{5, 3, 1}, {7, 11, 13}, {17, 17, 15}},
      {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 17}},
      {{3, 7, 1, 9}, {11, 2, 5, 6}, {14, 9, 6, 15}, {1, 1, 1, 1}},
      {{0.5L, 1.25L, 3}, {7, 0.75L, 11}, {7.5L, 2, 14}},
  };
  for (const Rows& a : singular) {
    const Rows b(a.size(), std::vector<Extended>{1});
    const auto n = static_cast<std::int32_t>(a.size());
    Proven proven;
    SolveAndProve(AugmentedOf(a, b), n, 1, proven);
    EXPECT_FALSE(proven.enclosure.proven) << "order " << n << ", a(1, 1) " << a[0][0];
  }
}

// [[1, t], [0, 1]] x = [1, t], t = 2^-8300: x = [1 - t^2, t] exactly, and the
// solver's x(1) = 1 misses t^2 = 2^-16600, below the smallest subnormal. The
// residual's product t t underflows to zero with neither factor tiny; a
// proof that took it for exact claimed x(1) = 1 with radius zero. A second
// column, b = [3, 2], x = [3 - 2t, 2], whose x(1) = 3 misses 2t, underflows
// nowhere. (Solutions are stored row after row.)
TEST(VerifiedEnclosure, AProductThatUnderflowsEntirelyStillWidensTheEnclosure) {
  const Extended t = 0x1p-8300L;
  Proven proven;
  SolveAndProve(AugmentedOf({{1, t}, {0, 1}}, {{1, 3}, {t, 2}}), 2, 2, proven);
  ASSERT_TRUE(proven.enclosure.proven);
  ASSERT_EQ(proven.solution[0], 1);
  ASSERT_EQ(proven.solution[2], t);
  EXPECT_GT(proven.enclosure.radius[0], 0);
  EXPECT_LE(proven.enclosure.radius[0], 0x1p-16000L);
  EXPECT_LE(proven.enclosure.radius[2], 0x1p-16000L);
  ASSERT_EQ(proven.solution[1], 3);
  EXPECT_GE(proven.enclosure.radius[1], 2 * t);
  EXPECT_LE(proven.enclosure.radius[1], 4 * t);
}

// [[1, t], [0, 1]] x = [1, s], t = 2^-1100, s = 2^999: x = [1 - 2^-101, s],
// and the solver's x(1) = 1. t lies below double's range: a residual that
// read A's halves as doubles lost t s and claimed x(1) = 1 with radius zero.
TEST(VerifiedEnclosure, AnEntryBelowTheRangeOfDoublesStillCountsInTheResidual) {
  const Extended t = 0x1p-1100L;
  const Extended s = 0x1p999L;
  Proven proven;
  SolveAndProve(AugmentedOf({{1, t}, {0, 1}}, {{1}, {s}}), 2, 1, proven);
  ASSERT_TRUE(proven.enclosure.proven);
  ASSERT_EQ(proven.solution[0], 1);
  ASSERT_EQ(proven.solution[1], s);
  EXPECT_GE(proven.enclosure.radius[0], 0x1p-101L);
  EXPECT_LE(proven.enclosure.radius[0], 0x1p-99L);
}

// A random system of order n with m columns, uniform entries in [-1, 1].
axtype RandomSystem(std::int32_t n, std::int32_t m, unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> entry(-1, 1);
  axtype augmented;
  augmented.SetLength(std::int64_t{n} * (n + m));
  for (std::int64_t k = 0; k < augmented.Length(); ++k) augmented[k] = entry(random);
  return augmented;
}

TEST(VerifiedEnclosure, RadiiAreTheSameBitsOnOneTwoAndEightThreads) {
  const std::int32_t n = 230;
  const std::int32_t m = 3;
  const axtype augmented = RandomSystem(n, m, 18);
  std::vector<Extended> radii[3];
  const std::int32_t threads[] = {1, 2, 8};
  for (int t = 0; t < 3; ++t) {
    const ScopedWorkerThreads workers(threads[t]);
    Proven proven;
    SolveAndProve(augmented, n, m, proven);
    ASSERT_TRUE(proven.enclosure.proven) << threads[t] << " threads";
    radii[t] = proven.enclosure.radius;
  }
  for (int t = 1; t < 3; ++t) {
    ASSERT_EQ(radii[t].size(), radii[0].size());
    for (std::size_t k = 0; k < radii[0].size(); ++k) {
      ASSERT_EQ(std::memcmp(&radii[t][k], &radii[0][k], 10), 0)
          << threads[t] << " threads, radius " << k;
    }
  }
}

// Asks to stop at the stopAt-th question whether to stop (never when 0),
// and counts the questions.
class CancelAt : public Progress {
 public:
  explicit CancelAt(int stopAt) : stopAt_(stopAt) {}
  bool CancelRequested() const override { return ++asked_ == stopAt_; }
  int Asked() const { return asked_; }

 private:
  int stopAt_;
  mutable int asked_ = 0;
};

// A cancel at every point where the proof asks (the inverse's rows, the
// product's passes, the columns) leaves the rounding as it was: a solve and
// a proof after it give the bits of those before.
TEST(VerifiedEnclosure, ACancelAtAnyStepLeavesTheRoundingAsItWas) {
  const std::int32_t n = 40;
  const std::int32_t m = 2;
  const axtype augmented = RandomSystem(n, m, 7);
  Proven before;
  SolveAndProve(augmented, n, m, before);
  ASSERT_TRUE(before.enclosure.proven);
  CancelAt never(0);
  EXPECT_EQ(before.system.Prove(before.solution, never).radius, before.enclosure.radius);
  ASSERT_GE(never.Asked(), 3);
  for (int stopAt = 1; stopAt <= never.Asked(); ++stopAt) {
    CancelAt cancel(stopAt);
    EXPECT_THROW(before.system.Prove(before.solution, cancel), Cancelled) << "at " << stopAt;
    EXPECT_EQ(CurrentRounding(), Rounding::kNearest) << "at " << stopAt;
    Proven after;
    SolveAndProve(augmented, n, m, after);
    EXPECT_EQ(ElementsOf(after.solution), ElementsOf(before.solution)) << "at " << stopAt;
    EXPECT_EQ(after.enclosure.radius, before.enclosure.radius) << "at " << stopAt;
  }
}

// Per column the largest radius / |x|, rounded up: 0 for components both
// zero, inf for a zero component with a radius; digits only where the bound
// is at most 10^-d, which 0.1L, just above a tenth, is not.
TEST(VerifiedEnclosure, RelativeBoundsAreRoundedUpAndDigitsNeverPromiseMoreThanTheBound) {
  VerifiedEnclosure enclosure{true, {0x1p-70L, 1, 0, 0, 0x1p-70L, 0}};
  const Extended solution[] = {0, 3, 0, 7, 1, 5};
  const std::vector<Extended> bounds = ProvenRelativeErrors(enclosure, solution, 2, 3);
  ASSERT_EQ(bounds.size(), 3u);
  EXPECT_EQ(bounds[0], HUGE_VALL);
  // The least Extended at or above 1/3, decided exactly in __float128.
  EXPECT_GE(3 * static_cast<__float128>(bounds[1]), 1);
  EXPECT_LT(3 * static_cast<__float128>(std::nextafter(bounds[1], 0.0L)), 1);
  EXPECT_EQ(bounds[2], 0);
  const struct {
    Extended bound;
    std::int32_t digits;
  } cases[] = {{0, 19}, {0x1p-20L, 6}, {0.1L, 0},      {0.0625L, 1},
               {1, 0},  {5e-20L, 19},  {HUGE_VALL, 0}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(ProvenCorrectDigits(c.bound), c.digits) << c.bound;
}

// The guard rounds the arithmetic of its thread and gives back the control
// word on every way out, a fault passing through included.
TEST(ScopedRounding, RoundsItsScopeAndRestoresTheControlWordAlsoOnAFault) {
  volatile Extended one = 1;
  volatile Extended tiny = 0x1p-70L;
  {
    const ScopedRounding up(Rounding::kUp);
    EXPECT_EQ(CurrentRounding(), Rounding::kUp);
    EXPECT_GT(one + tiny, 1);
    {
      const ScopedRounding down(Rounding::kDown);
      EXPECT_LT(one - tiny, 1);
    }
    EXPECT_EQ(CurrentRounding(), Rounding::kUp);
  }
  EXPECT_EQ(one + tiny, 1);
  try {
    const ScopedRounding down(Rounding::kDown);
    throw std::runtime_error("fault");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(CurrentRounding(), Rounding::kNearest);
  EXPECT_EQ(one - tiny, 1);
}

}  // namespace
