/*
 * Runs the solve, refine and check commands on systems whose exact solutions are known, then pins
 * the status text and warning derived from the problem state they leave. A test enters a system
 * through the fixture, solves it, and compares Solution, Shown and the status. The solve has to
 * succeed before refinement or a check means anything, so it is an ASSERT. The scripted dialogs
 * decide whether the refining step runs, stops at its first look or is cancelled after its end.
 * The closing cases test the power-of-ten text without a window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/commands/SolutionFixture.h"
#include "ui/commands/ResultsStatus.h"
#include "ui/commands/TopLevelHandler.h"

namespace {

// Has to equal the text the command gives RunLong: the scripted dialogs pick the step to cancel by
// comparing it, and a mismatch would let the refinement run uncancelled.
const std::string kRefiningStep = "Уточнение решения...";

class RefineCommandTest : public SolutionCommandTest {};

TEST_F(RefineCommandTest, RefinedSolutionReplacesSolutionAndShownAndTheCheckUsesIt) {
  EnterHilbert(12);
  ASSERT_TRUE(commands.Solve());
  // Without this guard the comparison with ones below could pass though refinement had changed
  // nothing.
  ASSERT_NE(Values(problem.Solution), std::vector<Extended>(12, 1));
  commands.RefineSolution();
  EXPECT_EQ(Values(problem.Solution), std::vector<Extended>(12, 1));
  EXPECT_EQ(Values(problem.Shown), Values(problem.Solution));
  EXPECT_EQ(dialogs.LongSteps().back(), kRefiningStep);
  commands.CheckSolution();
  // The zeros can be compared exactly: the entries and row sums are integers of at most eleven
  // digits, which the extended type holds without rounding, and x is exactly 1.
  EXPECT_EQ(Values(problem.Shown), std::vector<Extended>(12, 0));
  EXPECT_EQ(Status(), "Наибольшая невязка по столбцам: 0");
}

TEST_F(RefineCommandTest, CancelledRefinementKeepsTheUnrefinedSolution) {
  EnterHilbert(12);
  ASSERT_TRUE(commands.Solve());
  const std::vector<Extended> unrefined = Values(problem.Solution);
  const std::string status = Status();
  dialogs.cancelledStep = kRefiningStep;
  EXPECT_FALSE(RunCommand(dialogs, [&] { commands.RefineSolution(); }));
  EXPECT_EQ(Values(problem.Solution), unrefined);
  EXPECT_EQ(Values(problem.Shown), unrefined);
  EXPECT_EQ(Status(), status);
}

// The refinement had replaced Solution and its figures: the grid showed
// the X before beside a status line that spoke of the refined one.
TEST_F(RefineCommandTest, ACancelAfterTheRefinementEndedStillShowsTheRefinedSolution) {
  EnterHilbert(12);
  ASSERT_TRUE(commands.Solve());
  // Here the work has finished and Solution is already replaced when the cancel is thrown, so
  // Shown has to follow although the command does not return normally.
  dialogs.cancelledAfterItsEnd = kRefiningStep;
  EXPECT_FALSE(RunCommand(dialogs, [&] { commands.RefineSolution(); }));
  EXPECT_EQ(Values(problem.Solution), std::vector<Extended>(12, 1));
  EXPECT_EQ(Values(problem.Shown), Values(problem.Solution));
  EXPECT_EQ(Status(),
            "Число обусловленности ≈ 2,1·10¹⁶; после уточнения решение верно до последнего знака "
            "расширенной точности");
}

TEST_F(RefineCommandTest, WellConditionedStatusGivesTheConditionAndTheDigits) {
  EnterSystem({{"1", "2"}, {"3", "4"}}, {{"5"}, {"11"}}, 1);
  ASSERT_TRUE(commands.Solve());
  EXPECT_EQ(Status(), "Число обусловленности ≈ 12; верных знаков не менее 19");
  EXPECT_FALSE(Warns());
}

TEST_F(RefineCommandTest, IllConditionedStatusWarnsWithTheDigitsToTrust) {
  EnterHilbert(12);
  ASSERT_TRUE(commands.Solve());
  // Compares the beginning only, which leaves the number of digits after it open.
  EXPECT_TRUE(Status().starts_with(
      "Число обусловленности ≈ 2,1·10¹⁶; решение может быть неточным: верных знаков не менее "))
      << Status();
  EXPECT_TRUE(Warns());
  commands.RefineSolution();
  EXPECT_EQ(Status(),
            "Число обусловленности ≈ 2,1·10¹⁶; после уточнения решение верно до последнего знака "
            "расширенной точности");
  EXPECT_FALSE(Warns());
}

TEST_F(RefineCommandTest, ASpreadSolutionGivesTheDigitsInNormAndInComponentsAndNamesTheLeast) {
  // x runs from 20 down to x(12) = 20 * 2^-66, about 2.7e-19. An error tiny beside 20 is large
  // beside x(12), hence 19 digits in norm but 7 in the components.
  EnterSpreadSolution(12);
  ASSERT_TRUE(commands.Solve());
  EXPECT_EQ(Status(),
            "Число обусловленности ≈ 3,0; верных знаков не менее 19 (в норме), в компонентах не "
            "менее 7: x(12)");
  EXPECT_FALSE(Warns());
  // Converged in every component.
  commands.RefineSolution();
  EXPECT_EQ(Status(),
            "Число обусловленности ≈ 3,0; после уточнения решение верно до последнего знака "
            "расширенной точности");
}

// Refinement converges in every component of the order-31 system (x(31) is
// 20 * 2^-180 to the last place), but the residual's bound cannot show it
// for the smallest components: the window says what the bounds guarantee.
TEST_F(RefineCommandTest, AfterConvergenceTheLastPlaceIsClaimedOnlyWhereTheBoundsAgree) {
  EnterSpreadSolution(31);
  ASSERT_TRUE(commands.Solve());
  commands.RefineSolution();
  // Asserted first, so that the cautious status below cannot come from a refinement that stopped
  // early.
  ASSERT_EQ(problem.Solved.Diagnostics()->refinement.end, RefinementEnd::kConverged);
  EXPECT_EQ(problem.Solution[30], std::ldexp(20.0L, -180));
  EXPECT_EQ(Status(),
            "Число обусловленности ≈ 3,0; верных знаков не менее 19 (в норме), в компонентах не "
            "менее 0: x(31)");
}

TEST_F(RefineCommandTest, OnlyComponentsLessAccurateThanTheNormHaveANote) {
  EnterSpreadSolution(12);
  ASSERT_TRUE(commands.Solve());
  EXPECT_EQ(ComponentNote(problem, 0, 0, ","), "");
  EXPECT_EQ(ComponentNote(problem, 1, 0, ","), "");
  // ComponentNote counts rows and columns from 0, so this is x(3). The digits follow from the
  // relative error rounded down: 1.4e-19 gives 18, and 6.0e-8 below gives 7.
  EXPECT_EQ(ComponentNote(problem, 2, 0, ","),
            "погрешность не более 1,4·10⁻¹⁹, верных знаков не менее 18");
  EXPECT_EQ(ComponentNote(problem, 11, 0, ","),
            "погрешность не более 6,0·10⁻⁸, верных знаков не менее 7");
  // The error estimates belong to the solution; once the grid shows residuals the same cell has no
  // note.
  problem.ShownResidual = true;
  EXPECT_EQ(ComponentNote(problem, 11, 0, ","), "");
}

TEST_F(RefineCommandTest, WithSeveralColumnsTheLeastAccurateComponentNamesItsColumn) {
  // The second column is all but (4, 1), whose solution is exactly (1, 0). As typed, x(2, 2) is
  // about 2.7e-23, so it has the worst relative accuracy, while the first column solves to (1, 1).
  EnterSystem({{"4", "1"}, {"1", "4"}}, {{"5", "4"}, {"5", "1.0000000000000000000001"}}, 2);
  ASSERT_TRUE(commands.Solve());
  EXPECT_TRUE(Status().ends_with(": x(2, 2)")) << Status();
}

TEST_F(RefineCommandTest, SingularToWorkingPrecisionSaysTheSolutionIsUnreliable) {
  EnterHilbert(16);
  // Solve still returns true: this state is a warning about a shown solution, not a refusal.
  ASSERT_TRUE(commands.Solve());
  EXPECT_EQ(Status(), "Матрица вырождена с точностью вычислений: решение ненадёжно");
  EXPECT_TRUE(Warns());
}

TEST_F(RefineCommandTest, ResidualStatusGivesTheLargestMagnitudeOfEachColumn) {
  EnterSystem({{"3", "1"}, {"1", "3"}}, {{"1", "2"}, {"1", "0"}}, 2);
  ASSERT_TRUE(commands.Solve());
  // Shown is stored row after row, so column 1 holds -2.5e-19 and 1.25e-20, column 2 holds 0 and
  // -7e-21. The status takes the largest magnitude in each and drops the sign.
  problem.Shown[0] = -2.5e-19L;
  problem.Shown[1] = 0;
  problem.Shown[2] = 1.25e-20L;
  problem.Shown[3] = -7e-21L;
  problem.ShownResidual = true;
  EXPECT_EQ(Status(), "Наибольшая невязка по столбцам: 2,5·10⁻¹⁹; 7,0·10⁻²¹");
  EXPECT_FALSE(Warns());
}

TEST_F(RefineCommandTest, NoStatusBeforeASolve) { EXPECT_EQ(Status(), ""); }

TEST_F(RefineCommandTest, WithoutRightSidesTheStatusGivesTheConditionOnly) {
  // Two rows without right-side cells: there is no solution to give digits for, yet the matrix
  // still has a condition number.
  EnterSystem({{"1", "2"}, {"3", "4"}}, {{}, {}}, 0);
  ASSERT_TRUE(commands.Solve());
  EXPECT_EQ(Status(), "Число обусловленности ≈ 12");
}

struct PowerCase {
  const char* name;
  Extended value;
  const char* text;
};

class PowerOfTenTextTest : public testing::TestWithParam<PowerCase> {};

TEST_P(PowerOfTenTextTest, WritesTwoDigitsAndASuperscriptPower) {
  EXPECT_EQ(PowerOfTenText(GetParam().value, ","), GetParam().text);
}

// 999.6 rounds to 1000 at two digits and so moves to the form with a power, while 123 stays plain
// as 120. 1e4000 needs the L suffix, being beyond the range of double. The names become test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, PowerOfTenTextTest,
    testing::Values(PowerCase{"Large", 3.51e13L, "3,5·10¹³"}, PowerCase{"One", 1, "1,0"},
                    PowerCase{"Tens", 12.3L, "12"}, PowerCase{"Hundreds", 123, "120"},
                    PowerCase{"RoundsUpToAThousand", 999.6L, "1,0·10³"},
                    PowerCase{"Tiny", 5.42e-20L, "5,4·10⁻²⁰"},
                    PowerCase{"Negative", -2.5e-7L, "-2,5·10⁻⁷"}, PowerCase{"Zero", 0, "0"},
                    PowerCase{"HugeExponent", 1e4000L, "1,0·10⁴⁰⁰⁰"}),
    [](const testing::TestParamInfo<PowerCase>& info) { return info.param.name; });

}  // namespace
