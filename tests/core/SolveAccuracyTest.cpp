#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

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

bool HasAZeroComponent(const ExactSystem& exact) {
  return std::find(exact.x.begin(), exact.x.end(), Extended{0}) != exact.x.end();
}

// Every exact system. A test that holds only for systems of some trait has a
// fixture of its own, instantiated over the systems declared with that trait,
// so that choosing them builds none and no test skips.
class SolveAccuracyTest : public testing::TestWithParam<std::string> {
 protected:
  ExactSystem System() const { return ExactSystemNamed(GetParam()); }
  bool NearTheSubnormals() const {
    return DeclaredTraits(GetParam()).entries == EntryRange::kNearTheSubnormals;
  }
};
// Systems whose equilibrated matrix is well-conditioned, with no entry near
// the subnormals.
class WellConditionedAccuracyTest : public SolveAccuracyTest {};
// Systems whose equilibrated matrix's kappa_inf is known to a few digits.
class KnownConditionAccuracyTest : public SolveAccuracyTest {};

std::vector<std::string> SystemsWith(bool (*chosen)(const ExactSystemTraits&)) {
  std::vector<std::string> names = ExactSystemNames();
  std::erase_if(names, [&](const std::string& name) { return !chosen(DeclaredTraits(name)); });
  return names;
}

TEST_P(SolveAccuracyTest, ErrorBoundsAreNeverBelowTheTrueErrorNormwiseOrComponentwise) {
  const ExactSystem exact = System();
  Solved solved;
  SolveExact(exact, solved);
  const SolveDiagnostics& diagnostics = *solved.system.Diagnostics();
  ASSERT_TRUE(diagnostics.systemKept);
  for (std::int32_t j = 0; j < exact.m; ++j) {
    const Extended error = TrueRelativeError(exact, solved.solution, j);
    const Extended componentwiseError = TrueComponentwiseError(exact, solved.solution, j);
    const ColumnAccuracy& column = diagnostics.columns[j];
    EXPECT_GE(column.errorBound, error) << "column " << j;
    EXPECT_GE(column.componentwiseErrorBound, componentwiseError) << "column " << j;
    EXPECT_GE(column.componentwiseErrorBound, column.errorBound) << "column " << j;
    // The digits promised are digits the error leaves right.
    if (column.correctDigits > 0) {
      EXPECT_LE(error, std::pow(10.0L, -column.correctDigits)) << "column " << j;
    }
    if (column.componentwiseCorrectDigits > 0) {
      EXPECT_LE(componentwiseError, std::pow(10.0L, -column.componentwiseCorrectDigits))
          << "column " << j;
    }
    // Columns that share their estimates bound the backward error by the
    // elimination's, gamma(3n) |L| |U|, instead of measuring it.
    if (!NearTheSubnormals()) {
      EXPECT_LE(column.backwardError, EachColumnEstimated(exact.n, exact.m) ? 1e-17L : 1e-14L)
          << "column " << j;
    }
    EXPECT_LE(column.backwardError, column.componentwiseBackwardError * 2) << "column " << j;
  }
}

// However huge or tiny the entries, and however their rows and columns are
// scaled by powers of two, a matrix whose equilibrated form is far from
// singular gets a finite condition estimate and bounds that promise digits.
TEST_P(WellConditionedAccuracyTest, SystemGetsAFiniteBoundAtEveryMagnitudeAndScaling) {
  const ExactSystem exact = System();
  Solved solved;
  SolveExact(exact, solved);
  const SolveDiagnostics& diagnostics = *solved.system.Diagnostics();
  EXPECT_FALSE(diagnostics.singular);
  EXPECT_LE(diagnostics.condition, exact.equilibratedCondition * 3);
  for (std::int32_t j = 0; j < exact.m; ++j) {
    EXPECT_LT(diagnostics.columns[j].errorBound, 1e-3L) << "column " << j;
    EXPECT_GE(diagnostics.columns[j].correctDigits, 3) << "column " << j;
  }
}

// Ties of the estimate's iterates included: never more than 3 times below
// or above kappa_inf of the equilibrated matrix.
TEST_P(KnownConditionAccuracyTest, ConditionEstimateIsWithinThreeTimesOfKappa) {
  const ExactSystem exact = System();
  Solved solved;
  SolveExact(exact, solved);
  const SolveDiagnostics& diagnostics = *solved.system.Diagnostics();
  if (exact.equilibratedCondition * kUnitRoundoff > 2) {
    EXPECT_TRUE(diagnostics.singular);
    EXPECT_EQ(diagnostics.condition, HUGE_VALL);
  } else if (!diagnostics.singular) {
    EXPECT_LE(diagnostics.condition, exact.equilibratedCondition * 3);
    EXPECT_GE(diagnostics.condition, exact.equilibratedCondition / 3);
  }
}

// Refinement reaches the last place for every matrix that is not singular
// to working precision, in every component when it says converged, and
// stops short only for a component whose true value is 0.
TEST_P(SolveAccuracyTest, ConvergedRefinementIsWithinOneUnitOfTheTrueSolutionInEveryComponent) {
  const ExactSystem exact = System();
  Solved solved;
  SolveExact(exact, solved);
  solved.system.Refine(solved.solution, NoProgress());
  const SolveDiagnostics& diagnostics = *solved.system.Diagnostics();
  const RefinementOutcome outcome = diagnostics.refinement;
  const bool wellConditioned = exact.equilibratedCondition != 0 &&
                               exact.equilibratedCondition < 1e17L && !NearTheSubnormals();
  if (wellConditioned && !HasAZeroComponent(exact)) {
    EXPECT_EQ(outcome.end, RefinementEnd::kConverged);
  }
  EXPECT_LE(outcome.steps, kMostRefinementSteps);
  for (std::int32_t j = 0; j < exact.m; ++j) {
    if (outcome.end == RefinementEnd::kConverged) {
      EXPECT_LE(TrueComponentwiseError(exact, solved.solution, j), kUnitRoundoff) << "column " << j;
    }
    if (wellConditioned) {
      EXPECT_LE(TrueErrorRelativeToExact(exact, solved.solution, j), kUnitRoundoff)
          << "column " << j;
    }
    EXPECT_GE(diagnostics.columns[j].errorBound, TrueRelativeError(exact, solved.solution, j))
        << "column " << j;
    EXPECT_GE(diagnostics.columns[j].componentwiseErrorBound,
              TrueComponentwiseError(exact, solved.solution, j))
        << "column " << j;
  }
}

INSTANTIATE_TEST_SUITE_P(ExactSystems, SolveAccuracyTest, testing::ValuesIn(ExactSystemNames()),
                         kSystemTestName);
INSTANTIATE_TEST_SUITE_P(ExactSystems, WellConditionedAccuracyTest,
                         testing::ValuesIn(SystemsWith([](const ExactSystemTraits& traits) {
                           return traits.conditioning == Conditioning::kWell &&
                                  traits.entries == EntryRange::kNormal;
                         })),
                         kSystemTestName);
INSTANTIATE_TEST_SUITE_P(ExactSystems, KnownConditionAccuracyTest,
                         testing::ValuesIn(SystemsWith([](const ExactSystemTraits& traits) {
                           return traits.conditioning != Conditioning::kUnknown;
                         })),
                         kSystemTestName);

// The tables above are chosen by the traits declared with the systems: each
// system built has the traits it is declared with.
TEST(ExactSystemsTest, EverySystemHasTheTraitsItIsDeclaredWith) {
  for (const std::string& name : ExactSystemNames()) {
    const ExactSystem system = ExactSystemNamed(name);
    const ExactSystemTraits measured = MeasuredTraits(system);
    const ExactSystemTraits declared = DeclaredTraits(name);
    EXPECT_EQ(measured.conditioning, declared.conditioning)
        << name << ": equilibrated kappa " << system.equilibratedCondition;
    EXPECT_EQ(measured.entries, declared.entries) << name;
  }
}

TEST(SharedEstimatesTest, ColumnsShareTheirEstimatesOnlyWhenTheirOwnWouldCostTooMuch) {
  EXPECT_TRUE(EachColumnEstimated(2000, 1));
  EXPECT_TRUE(EachColumnEstimated(1000, 1));
  EXPECT_TRUE(EachColumnEstimated(50, 3));
  EXPECT_FALSE(EachColumnEstimated(1000, 100));
  EXPECT_FALSE(EachColumnEstimated(1000, 1000));
  EXPECT_FALSE(EachColumnEstimated(150, 60));
}

// Many columns of a system whose rows alternate between the top and the
// bottom of the range, where the elimination underflows: the shared bounds come from the residuals
// then, and still hold.
TEST(SharedEstimatesTest, SharedBoundsHoldWhereTheEliminationUnderflows) {
  const ExactSystem exact = ExactSystemNamed("RowsSpanningTheTopAndTheBottomWithManyColumns");
  ASSERT_FALSE(EachColumnEstimated(exact.n, exact.m));
  Solved solved;
  SolveExact(exact, solved);
  const SolveDiagnostics& diagnostics = *solved.system.Diagnostics();
  for (std::int32_t j = 0; j < exact.m; ++j) {
    const ColumnAccuracy& column = diagnostics.columns[j];
    ASSERT_GE(column.errorBound, TrueRelativeError(exact, solved.solution, j)) << "column " << j;
    ASSERT_GE(column.componentwiseErrorBound, TrueComponentwiseError(exact, solved.solution, j))
        << "column " << j;
  }
}

// The tridiagonal system of a spread solution: the normwise bound promises
// nearly every digit, but the smallest components have none, and the
// componentwise figures say so.
TEST(SpreadSolutionTest, ComponentwiseFiguresTellWhatTheNormHides) {
  const ExactSystem exact = ExactSystemNamed("SpreadSolutionOfATridiagonalSystem");
  Solved solved;
  SolveExact(exact, solved);
  const ColumnAccuracy& column = solved.system.Diagnostics()->columns[0];
  EXPECT_GE(column.correctDigits, 17);
  EXPECT_GT(TrueComponentwiseError(exact, solved.solution, 0), 1e-3L);
  EXPECT_LE(column.componentwiseCorrectDigits, 2);
  EXPECT_GT(column.componentwiseCondition, 1e20L);
}

}  // namespace
