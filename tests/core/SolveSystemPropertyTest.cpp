#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/MatrixIndex.h"
#include "core/SolveSystem.h"
#include "tests/core/AugmentedSystem.h"
#include "tests/support/RandomSystem.h"

namespace {

axtype SolutionOf(axtype augmented, std::int32_t n, std::int32_t m) {
  axtype solution;
  solution.SetLength(std::int64_t{n} * m);
  SolveSystem(augmented, solution, n, m);
  return solution;
}

TEST(SolveSystemPropertyTest, ResidualIsTinyRelativeToTheSizeOfAAndX) {
  for (std::int32_t n = 1; n <= 40; ++n) {
    for (std::int32_t m = 0; m <= 3; ++m) {
      const axtype augmented = RandomSystem(n, m, 1000 * n + m);
      const axtype solution = SolutionOf(augmented, n, m);
      const Extended scale = CoefficientRowSumNorm(augmented, n, m) * MaxMagnitude(solution);
      EXPECT_LE(MaxResidual(augmented, solution, n, m), 1e-18L * scale)
          << "n = " << n << ", m = " << m;
    }
  }
}

// The pivots are entries, not places: the same rows in another order meet
// the same pivots and the same arithmetic, so the solution is bit for bit
// the same.
TEST(SolveSystemPropertyTest, ReorderingTheEquationsGivesTheSameBits) {
  for (const std::int32_t n : {2, 3, 7, 16, 25}) {
    const std::int32_t m = 2;
    const std::int64_t columns = n + m;
    const axtype augmented = RandomSystem(n, m, 77 + n);
    axtype reversed = augmented;
    for (std::int64_t i = 1; i <= n; ++i) {
      std::copy_n(&augmented[ElementIndex(i, 1, columns)], columns,
                  &reversed[ElementIndex(n + 1 - i, 1, columns)]);
    }
    EXPECT_EQ(ElementsOf(SolutionOf(reversed, n, m)), ElementsOf(SolutionOf(augmented, n, m)))
        << "n = " << n;
  }
}

// Renumbering the variables renumbers the solution, bit for bit: the column
// exchanges are undone into the order the variables were typed.
TEST(SolveSystemPropertyTest, RenumberingTheVariablesRenumbersTheSolutionExactly) {
  for (const std::int32_t n : {2, 3, 8, 19}) {
    const std::int32_t m = 3;
    const std::int64_t columns = n + m;
    const axtype augmented = RandomSystem(n, m, 500 + n);
    // Variable v of the renumbered system is variable renumbered[v] of the original.
    std::vector<std::int64_t> renumbered(static_cast<std::size_t>(n));
    std::iota(renumbered.begin(), renumbered.end(), 1);
    std::shuffle(renumbered.begin(), renumbered.end(), std::mt19937_64(n));
    axtype permuted = augmented;
    for (std::int64_t i = 1; i <= n; ++i) {
      for (std::int64_t v = 1; v <= n; ++v) {
        permuted[ElementIndex(i, v, columns)] =
            augmented[ElementIndex(i, renumbered[v - 1], columns)];
      }
    }
    const axtype original = SolutionOf(augmented, n, m);
    const axtype solution = SolutionOf(permuted, n, m);
    for (std::int64_t v = 1; v <= n; ++v) {
      for (std::int64_t j = 1; j <= m; ++j) {
        EXPECT_EQ(solution[ElementIndex(v, j, m)], original[ElementIndex(renumbered[v - 1], j, m)])
            << "n = " << n << ", variable " << v << ", column " << j;
      }
    }
  }
}

// Integer A and X give an exact B; the largest entry is off the diagonal, so
// every round exchanges and each exchange must be undone exactly once.
TEST(SolveSystemPropertyTest, RecoversAKnownSolutionWithTheLargestEntryOffTheDiagonal) {
  const Rows a = {{1, 3, -2, 9}, {4, -1, 20, 2}, {-6, 5, 1, 3}, {2, 11, 4, -7}};
  const Rows x = {{1, -2}, {2, 0}, {-3, 5}, {4, 1}};
  Rows b(4, std::vector<Extended>(2, 0));
  for (std::size_t i = 0; i < 4; ++i) {
    for (std::size_t j = 0; j < 2; ++j) {
      for (std::size_t k = 0; k < 4; ++k) b[i][j] += a[i][k] * x[k][j];
    }
  }
  const axtype augmented = AugmentedOf(a, b);
  const axtype solution = SolutionOf(augmented, 4, 2);
  const axtype expected = MatrixOf(x, 2);
  for (std::int64_t e = 0; e < expected.Length(); ++e) {
    EXPECT_NEAR(solution[e], expected[e], 64 * LDBL_EPSILON) << "element " << e;
  }
  EXPECT_LE(MaxResidual(augmented, solution, 4, 2), 64 * LDBL_EPSILON);
}

}  // namespace
