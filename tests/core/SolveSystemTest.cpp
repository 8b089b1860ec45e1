#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/MatrixIndex.h"
#include "core/MulMatrix.h"
#include "core/SolveSystem.h"
#include "core/Unit2.h"
#include "tests/core/AugmentedSystem.h"
#include "tests/support/CaseName.h"

namespace {

std::int32_t OrderOf(const Rows& a) { return static_cast<std::int32_t>(a.size()); }
std::int32_t ColumnsOf(const Rows& b) {
  return b.empty() ? 0 : static_cast<std::int32_t>(b.front().size());
}

// Systems whose solution the elimination reaches exactly.
struct ExactCase {
  const char* name;
  Rows a;
  Rows b;
  Rows x;
};

class SolveSystemExactTest : public testing::TestWithParam<ExactCase> {};

TEST_P(SolveSystemExactTest, GivesTheSolutionInTheOrderTheVariablesWereTyped) {
  const ExactCase& c = GetParam();
  const std::int32_t n = OrderOf(c.a);
  const std::int32_t m = ColumnsOf(c.b);
  axtype augmented = AugmentedOf(c.a, c.b);
  axtype solution;
  solution.SetLength(std::int64_t{n} * m);
  SolveSystem(augmented, solution, n, m);
  EXPECT_EQ(ElementsOf(solution), ElementsOf(MatrixOf(c.x, m)));
}

const Extended kDenormal = LDBL_MIN / 8;
const Extended kTiny = std::ldexp(Extended{1}, -70);

INSTANTIATE_TEST_SUITE_P(
    Systems, SolveSystemExactTest,
    testing::Values(
        ExactCase{"LargestEntryOffTheDiagonal", {{1, 2}, {3, 4}}, {{5}, {11}}, {{1}, {2}}},
        ExactCase{"TwoRightSides", {{1, 2}, {3, 4}}, {{5, 3}, {11, 7}}, {{1, 1}, {2, 1}}},
        // Two column exchanges in a row: the second moves a column the first moved.
        ExactCase{"ScaledPermutation",
                  {{0, 0, 5}, {3, 0, 0}, {0, 2, 0}},
                  {{10}, {9}, {4}},
                  {{3}, {2}, {2}}},
        // s = 1 - 1 * 1 - 2^-70 * 1 from the last column down is exact; the
        // other way round 1 - 2^-70 would round to 1 and give 0.
        ExactCase{"BackSubstitutionSumsFromTheLastColumn",
                  {{1, kTiny, 1}, {0, 1, 0}, {0, 0, 1}},
                  {{1}, {1}, {1}},
                  {{-kTiny}, {1}, {1}}},
        ExactCase{"OrderOne", {{4}}, {{2, -6, 0}}, {{0.5L, -1.5L, 0}}},
        ExactCase{"OrderOneRoundsTheQuotient", {{3}}, {{1}}, {{Extended{1} / 3}}},
        // The multiplier underflows to a denormal: no fault, the result rounds.
        ExactCase{"UnderflowPassesSilently", {{1, 1}, {kDenormal, 1}}, {{2}, {1}}, {{1}, {1}}}),
    CaseName());

// The eliminated matrix shows which pivots were taken: rows are exchanged
// over all n + m columns, columns over the coefficient block only, and each
// entry below a pivot holds its multiplier, so that the block holds L and U.
struct LayoutCase {
  const char* name;
  Rows a;
  Rows b;
  Rows eliminated;
};

class SolveSystemLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(SolveSystemLayoutTest, LeavesTheEliminatedMatrixOfThePivotsChosen) {
  const LayoutCase& c = GetParam();
  const std::int32_t n = OrderOf(c.a);
  const std::int32_t m = ColumnsOf(c.b);
  axtype augmented = AugmentedOf(c.a, c.b);
  axtype solution;
  solution.SetLength(std::int64_t{n} * m);
  SolveSystem(augmented, solution, n, m);
  EXPECT_EQ(ElementsOf(augmented), ElementsOf(MatrixOf(c.eliminated, n + m)));
}

INSTANTIATE_TEST_SUITE_P(
    Pivots, SolveSystemLayoutTest,
    testing::Values(
        // 4 at (2,2): rows 1, 2 and columns 1, 2 exchanged, f = 0.5.
        LayoutCase{"LargestEntryIsTaken",
                   {{1, 2}, {3, 4}},
                   {{5}, {11}},
                   {{4, 3, 11}, {0.5L, -0.5L, -0.5L}}},
        LayoutCase{"DiagonalEntryWinsATie", {{2, -2}, {2, 1}}, {{2}, {5}}, {{2, -2, 2}, {1, 3, 3}}},
        // |3| at (1,2), (2,1) and (2,2): the first in row order, no row exchange.
        LayoutCase{"OtherwiseTheFirstInRowOrderWins",
                   {{1, 3}, {-3, 3}},
                   {{4}, {0}},
                   {{3, 1, 4}, {1, -4, -4}}},
        LayoutCase{"DiagonalEntryWinsATieInALaterRound",
                   {{4, 0, 0}, {0, 1, -1}, {0, 1, 1}},
                   {{4}, {0}, {2}},
                   {{4, 0, 0, 4}, {0, 1, -1, 0}, {0, 1, 2, 2}}},
        LayoutCase{"OtherwiseTheFirstInRowOrderWinsInALaterRound",
                   {{4, 0, 0}, {0, 1, 2}, {0, -2, 2}},
                   {{4}, {3}, {0}},
                   {{4, 0, 0, 4}, {0, 2, 1, 3}, {0, 1, -3, -3}}},
        // With no right sides only the elimination runs: a zero last pivot
        // is no fault.
        LayoutCase{"NoRightSidesEliminatesOnly", {{1, 2}, {2, 4}}, {}, {{4, 2}, {0.5L, 0}}}),
    CaseName());

// Every multiplier is 0 here, so the entries only move: the right sides,
// numbered by row, show the order in which the rows became pivot rows.
// In round 2 the entries -7 at (3,5) and 7 at (4,2) tie; (3,5) comes first.
TEST(SolveSystemTest, TieAcrossRowsGoesToTheEarlierRowByMagnitude) {
  const Rows a = {
      {9, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, -7}, {0, 7, 0, 0, 0}, {0, 0, 0, 5, 0}};
  const Rows b = {{1}, {2}, {3}, {4}, {5}};
  axtype augmented = AugmentedOf(a, b);
  axtype solution;
  solution.SetLength(5);
  SolveSystem(augmented, solution, 5, 1);
  std::vector<Extended> pivotRowOrder;
  for (std::int64_t i = 1; i <= 5; ++i) pivotRowOrder.push_back(augmented[ElementIndex(i, 6, 6)]);
  EXPECT_EQ(pivotRowOrder, (std::vector<Extended>{1, 3, 4, 5, 2}));
}

TEST(SolveSystemTest, NoRightSidesLeavesTheSolutionUntouched) {
  axtype augmented = AugmentedOf({{1, 2}, {3, 4}}, {});
  axtype solution = MatrixOf({{7, 8}}, 2);
  SolveSystem(augmented, solution, 2, 0);
  EXPECT_EQ(ElementsOf(solution), (std::vector<Extended>{7, 8}));
}

// The autofill system: 2 on the diagonal, 1 elsewhere, b(i, j) = (n + 1) j,
// so x(i, j) = j.
struct BuiltInSize {
  const char* name;
  std::int32_t n;
  std::int32_t m;
};

class BuiltInSystemTest : public testing::TestWithParam<BuiltInSize> {
 protected:
  void SetUp() override {
    state_.Order = GetParam().n;
    state_.RhsCount = GetParam().m;
    AllocArrays(state_);
    const std::int64_t n = state_.Order;
    const std::int64_t m = state_.RhsCount;
    for (std::int64_t i = 1; i <= n; ++i) {
      for (std::int64_t j = 1; j <= n; ++j)
        state_.Augmented[ElementIndex(i, j, n + m)] = i == j ? 2 : 1;
      for (std::int64_t j = 1; j <= m; ++j) {
        state_.Augmented[ElementIndex(i, n + j, n + m)] = static_cast<Extended>((n + 1) * j);
      }
    }
  }

  ProblemState state_;
};

TEST_P(BuiltInSystemTest, SolvesToTheColumnNumberUpToRoundingInTheLastPlaces) {
  const axtype typed = state_.Augmented;
  SolveSystem(state_.Augmented, state_.Solution, state_.Order, state_.RhsCount);
  const std::int64_t m = state_.RhsCount;
  // Rounding errors grow with the order: up to 24 units in the last place at n = 40.
  const Extended tolerance = 2 * state_.Order * LDBL_EPSILON;
  for (std::int64_t i = 1; i <= state_.Order; ++i) {
    for (std::int64_t j = 1; j <= m; ++j) {
      const auto exact = static_cast<Extended>(j);
      EXPECT_NEAR(state_.Solution[ElementIndex(i, j, m)], exact, tolerance * exact)
          << "x(" << i << ", " << j << ")";
    }
  }

  // The check command's residual, from the matrix as typed.
  state_.Augmented = typed;
  MulMatrix(state_.Augmented, state_.Solution, state_.Shown, state_.Order, state_.Order, m);
  SubtractRightSides(state_.Augmented, state_.Shown, state_.Order, state_.RhsCount);
  const Extended rightSideScale = static_cast<Extended>(state_.Order + 1) * m;
  EXPECT_LE(MaxMagnitude(state_.Shown), 8 * state_.Order * LDBL_EPSILON * rightSideScale);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BuiltInSystemTest,
                         testing::Values(BuiltInSize{"N1M1", 1, 1}, BuiltInSize{"N2M1", 2, 1},
                                         BuiltInSize{"N3M1", 3, 1}, BuiltInSize{"N3M2", 3, 2},
                                         BuiltInSize{"N6M3", 6, 3}, BuiltInSize{"N17M1", 17, 1},
                                         BuiltInSize{"N40M2", 40, 2}),
                         CaseName());

}  // namespace
