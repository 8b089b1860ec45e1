#include <gtest/gtest.h>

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

}  // namespace
