#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>

#include "core/Progress.h"
#include "core/SolveSystem.h"
#include "core/SolvedSystem.h"
#include "tests/core/AugmentedSystem.h"
#include "tests/support/AllocationFault.h"
#include "tests/support/RandomSystem.h"

namespace {

// The copies of A and B and of the factors are the first large
// allocations of a solve; refusing them must cost the diagnostics that need
// them and nothing else.
TEST(SolvedSystemTest, WithoutRoomForTheCopiesTheSolveEndsAsAlwaysAndSaysSo) {
  const std::int32_t n = 150;
  const axtype system = RandomSystem(n, 1, 13);
  axtype plain = system;
  axtype plainSolution;
  plainSolution.SetLength(n);
  SolveSystem(plain, plainSolution, n, 1);

  axtype augmented = system;
  axtype solution;
  solution.SetLength(n);
  SolvedSystem solved;
  {
    const ScopedAllocationFault fault(std::size_t{n} * n * sizeof(Extended),
                                      [] { throw std::bad_alloc(); });
    solved.Solve(augmented, solution, n, 1, NoProgress());
    EXPECT_TRUE(fault.Raised());
  }
  EXPECT_EQ(ElementsOf(solution), ElementsOf(plainSolution));
  EXPECT_EQ(ElementsOf(augmented), ElementsOf(plain));
  const SolveDiagnostics& d = *solved.Diagnostics();
  EXPECT_FALSE(d.systemKept);
  EXPECT_TRUE(d.columns.empty());
  EXPECT_GT(d.condition, 1);
  EXPECT_FALSE(d.singular);
  EXPECT_NE(d.determinant.mantissa, 0);
  EXPECT_FALSE(solved.CanRefine());
  solved.Refine(solution, NoProgress());
  EXPECT_EQ(ElementsOf(solution), ElementsOf(plainSolution));
}

// The columns' figures of m = 10^7 right sides take about a gigabyte; when
// they cannot be had, the solve still ends with its X, the condition and
// the determinant, and says the figures are not available.
TEST(SolvedSystemTest, WithoutRoomForTheColumnsFiguresTheSolveKeepsXAndTheCondition) {
  // So many columns that their figures are the largest allocation.
  const std::int32_t n = 2;
  const std::int32_t m = 100'000;
  const axtype system = RandomSystem(n, m, 17);
  axtype plain = system;
  axtype plainSolution;
  plainSolution.SetLength(std::int64_t{n} * m);
  SolveSystem(plain, plainSolution, n, m);

  axtype augmented = system;
  axtype solution;
  solution.SetLength(std::int64_t{n} * m);
  SolvedSystem solved;
  {
    const ScopedAllocationFault fault(m * sizeof(ColumnAccuracy), [] { throw std::bad_alloc(); });
    solved.Solve(augmented, solution, n, m, NoProgress());
    EXPECT_TRUE(fault.Raised());
  }
  EXPECT_EQ(ElementsOf(solution), ElementsOf(plainSolution));
  ASSERT_TRUE(solved.Diagnostics().has_value());
  const SolveDiagnostics& d = *solved.Diagnostics();
  EXPECT_FALSE(d.systemKept);
  EXPECT_TRUE(d.columns.empty());
  EXPECT_GT(d.condition, 1);
  EXPECT_TRUE(std::isfinite(d.condition));
  EXPECT_NE(d.determinant.mantissa, 0);
}

}  // namespace
