#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "core/Progress.h"
#include "core/SolvedSystem.h"
#include "core/axtype.h"
#include "tests/core/ExactSystems.h"

namespace {

// A solve of one exact system, with its diagnostics.
struct Solved {
  SolvedSystem system;
  axtype solution;
};

void SolveExact(const ExactSystem& exact, Solved& solved) {
  axtype augmented = exact.augmented;
  solved.solution.SetLength(std::int64_t{exact.n} * exact.m);
  solved.system.Solve(augmented, solved.solution, exact.n, exact.m, NoProgress());
}

class SolveAccuracyTest : public testing::TestWithParam<std::string> {
 protected:
  ExactSystem System() const { return ExactSystemNamed(GetParam()); }
};

TEST_P(SolveAccuracyTest, ErrorBoundIsNeverBelowTheTrueError) {
  const ExactSystem exact = System();
  Solved solved;
  SolveExact(exact, solved);
  const SolveDiagnostics& diagnostics = *solved.system.Diagnostics();
  ASSERT_TRUE(diagnostics.systemKept);
  for (std::int32_t j = 0; j < exact.m; ++j) {
    const Extended error = TrueRelativeError(exact, solved.solution, j);
    const ColumnAccuracy& column = diagnostics.columns[j];
    EXPECT_GE(column.errorBound, error) << "column " << j;
    // The digits promised are digits the error leaves right.
    if (column.correctDigits > 0) {
      EXPECT_LE(error, std::pow(10.0L, -column.correctDigits)) << "column " << j;
    }
    EXPECT_LE(column.backwardError, 1e-17L) << "column " << j;
  }
}

// However huge or tiny the entries, a matrix far from singular gets a finite
// condition estimate and a bound that promises digits.
TEST_P(SolveAccuracyTest, WellConditionedSystemGetsAFiniteBoundAtEveryMagnitude) {
  const ExactSystem exact = System();
  if (exact.condition == 0 || exact.condition > 1e12L) GTEST_SKIP() << "not well-conditioned";
  Solved solved;
  SolveExact(exact, solved);
  const SolveDiagnostics& diagnostics = *solved.system.Diagnostics();
  EXPECT_FALSE(diagnostics.singular);
  EXPECT_LE(diagnostics.condition, exact.condition * 10);
  for (std::int32_t j = 0; j < exact.m; ++j) {
    EXPECT_LT(diagnostics.columns[j].errorBound, 1e-3L) << "column " << j;
    EXPECT_GE(diagnostics.columns[j].correctDigits, 3) << "column " << j;
  }
}

TEST_P(SolveAccuracyTest, ConditionEstimateIsWithinAFactorOfTenOfKappa) {
  const ExactSystem exact = System();
  if (exact.condition == 0) GTEST_SKIP() << "kappa is not known to a few digits";
  Solved solved;
  SolveExact(exact, solved);
  const SolveDiagnostics& diagnostics = *solved.system.Diagnostics();
  if (exact.condition * kUnitRoundoff > 2) {
    EXPECT_TRUE(diagnostics.singular);
    EXPECT_EQ(diagnostics.condition, HUGE_VALL);
  } else if (!diagnostics.singular) {
    EXPECT_LE(diagnostics.condition, exact.condition * 10);
    EXPECT_GE(diagnostics.condition, exact.condition / 10);
  }
}

// Refinement reaches the last place for every matrix that is not singular
// to working precision, and never calls converged what is not.
TEST_P(SolveAccuracyTest, ConvergedRefinementIsWithinOneUnitOfTheTrueSolution) {
  const ExactSystem exact = System();
  Solved solved;
  SolveExact(exact, solved);
  solved.system.Refine(solved.solution, NoProgress());
  const SolveDiagnostics& diagnostics = *solved.system.Diagnostics();
  const RefinementOutcome outcome = diagnostics.refinement;
  if (exact.condition != 0 && exact.condition < 1e17L) {
    EXPECT_EQ(outcome.end, RefinementEnd::kConverged);
  }
  EXPECT_LE(outcome.steps, kMostRefinementSteps);
  for (std::int32_t j = 0; j < exact.m; ++j) {
    if (outcome.end == RefinementEnd::kConverged) {
      EXPECT_LE(TrueErrorRelativeToExact(exact, solved.solution, j), kUnitRoundoff)
          << "column " << j;
    }
    EXPECT_GE(diagnostics.columns[j].errorBound, TrueRelativeError(exact, solved.solution, j))
        << "column " << j;
  }
}

INSTANTIATE_TEST_SUITE_P(ExactSystems, SolveAccuracyTest, testing::ValuesIn(ExactSystemNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
