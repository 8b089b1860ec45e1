/*
 * Feeds the solver systems it cannot finish and checks two things: which fault text comes out, and
 * that the caller's solution array is left as it was. The cases of both tables, singular and
 * overflowing, run through one parameterized body, which joins A and B, fills the solution with
 * known values, solves, and compares afterwards.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Fault.h"
#include "core/SolveSystem.h"
#include "tests/core/AugmentedSystem.h"
#include "tests/support/CaseName.h"

namespace {

// The largest finite value: kMax / kMax is exactly 1, so multipliers stay exact, while kMax + kMax
// or kMax / 0.5 overflows.
constexpr Extended kMax = LDBL_MAX;

// One system, A of n rows and B of n rows by m columns, with the whole text expected of the fault.
// The sizes are read from the rows themselves, so b needs at least one row.
struct FaultCase {
  const char* name;
  Rows a;
  Rows b;
  std::string fault;
};

class SolveSystemFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(SolveSystemFaultTest, EndsWithTheFirstFaultAndKeepsThePreviousSolution) {
  const FaultCase& c = GetParam();
  const auto n = static_cast<std::int32_t>(c.a.size());
  const auto m = static_cast<std::int32_t>(c.b.front().size());
  axtype augmented = AugmentedOf(c.a, c.b);
  axtype solution;
  solution.SetLength(std::int64_t{n} * m);
  // Distinct nonzero values, 7 and 8 for n = 2 and m = 1, so that an element cleared, overwritten
  // or moved shows in the comparison at the end.
  for (std::int64_t e = 0; e < solution.Length(); ++e) solution[e] = static_cast<Extended>(e + 7);
  const std::vector<Extended> previous = ElementsOf(solution);

  try {
    SolveSystem(augmented, solution, n, m);
    // FAIL returns from the test, so the solution is compared only after a Fault was caught.
    FAIL() << "the solve ended without a fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.what(), c.fault);
  }
  EXPECT_EQ(ElementsOf(solution), previous);
}

// A nonzero value over a zero pivot is a division by zero, and 0 / 0 an invalid operation. With A
// = {1, 2}, {2, 4}, taking twice row 1 from row 2 leaves 0 x2 = b2 - 2 b1: -1 for B = 1, 1, but 0
// for B = 1, 2.
INSTANTIATE_TEST_SUITE_P(
    Singular, SolveSystemFaultTest,
    testing::Values(
        FaultCase{"AllZero", {{0, 0}, {0, 0}}, {{1}, {1}}, FaultText(FaultKind::kInvalidOperation)},
        // Rank 1 with exact multipliers: the block of round 2 is exactly 0.
        FaultCase{"ZeroBlockInALaterRound",
                  {{1, 2, 4}, {2, 4, 8}, {4, 8, 16}},
                  {{1}, {1}, {1}},
                  FaultText(FaultKind::kInvalidOperation)},
        // Rank n - 1: elimination passes, a(n, n) = 0 in back substitution.
        FaultCase{"LastPivotZeroRightSideNot",
                  {{1, 2}, {2, 4}},
                  {{1}, {1}},
                  FaultText(FaultKind::kDivisionByZero)},
        FaultCase{"LastPivotAndRightSideZero",
                  {{1, 2}, {2, 4}},
                  {{1}, {2}},
                  FaultText(FaultKind::kInvalidOperation)},
        FaultCase{"OrderOneZero", {{0}}, {{3}}, FaultText(FaultKind::kDivisionByZero)},
        FaultCase{"OrderOneAllZero", {{0}}, {{0}}, FaultText(FaultKind::kInvalidOperation)},
        // The first right-hand-side column decides.
        FaultCase{"FirstColumnZeroSecondNot",
                  {{1, 2}, {2, 4}},
                  {{1, 1}, {2, 1}},
                  FaultText(FaultKind::kInvalidOperation)},
        FaultCase{"FirstColumnNonzeroSecondZero",
                  {{1, 2}, {2, 4}},
                  {{1, 1}, {1, 2}},
                  FaultText(FaultKind::kDivisionByZero)}),
    CaseName());

// Every entry is finite, so the overflow arises inside the solve. In ProductInBackSubstitution x2
// = kMax is still held, and 2 * x2 overflows; in SecondColumnOnly 1 / 0.5 = 2 passes, and kMax /
// 0.5 does not.
INSTANTIATE_TEST_SUITE_P(
    Overflow, SolveSystemFaultTest,
    testing::Values(
        FaultCase{"CoefficientInElimination",
                  {{kMax, kMax}, {kMax, -kMax}},
                  {{0}, {0}},
                  FaultText(FaultKind::kOverflow)},
        FaultCase{"RightSideInElimination",
                  {{1, 0}, {1, 1}},
                  {{kMax}, {-kMax}},
                  FaultText(FaultKind::kOverflow)},
        // The overflow comes first, before the zero a(n, n) of back substitution.
        FaultCase{"RightSideInEliminationThenZeroLastPivot",
                  {{1, 1}, {1, 1}},
                  {{kMax}, {-kMax}},
                  FaultText(FaultKind::kOverflow)},
        FaultCase{"SecondRowOfAPairInElimination",
                  {{kMax, 0, kMax}, {0, 1, 0}, {kMax, 0, -kMax}},
                  {{0}, {0}, {0}},
                  FaultText(FaultKind::kOverflow)},
        FaultCase{"LaterRoundOfElimination",
                  {{kMax, 0, 0}, {0, kMax, kMax}, {0, -kMax, kMax}},
                  {{0}, {0}, {0}},
                  FaultText(FaultKind::kOverflow)},
        FaultCase{"LastDivision", {{0.5L}}, {{kMax}}, FaultText(FaultKind::kOverflow)},
        FaultCase{"ProductInBackSubstitution",
                  {{2, 2}, {0, 1}},
                  {{0}, {kMax}},
                  FaultText(FaultKind::kOverflow)},
        // +inf then -inf: the sum becomes NaN, still an overflow first.
        FaultCase{"InfinitiesCancelInBackSubstitution",
                  {{4, 2, 2}, {0, 1, 0}, {0, 0, 1}},
                  {{0}, {kMax}, {-kMax}},
                  FaultText(FaultKind::kOverflow)},
        FaultCase{"SecondColumnOnly", {{0.5L}}, {{1, kMax}}, FaultText(FaultKind::kOverflow)}),
    CaseName());

}  // namespace
