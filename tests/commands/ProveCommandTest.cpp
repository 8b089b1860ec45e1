/*
 * Checks the proof of a solution's accuracy. A system is entered and solved, ProveSolution then
 * bounds the error of each component, and the outcome is read from the status line, from
 * problem.Proof and from the note of a cell. A proof belongs to one particular solution, so
 * refining or solving again drops it, while a cancelled attempt leaves the earlier state as it
 * was. The last tests put chosen values into a finished proof to check how the ends of an interval
 * are rounded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/commands/SolutionFixture.h"
#include "text/NumberText.h"
#include "ui/commands/ResultsStatus.h"
#include "ui/commands/TopLevelHandler.h"

namespace {

// Serves both to recognise the proving step among the recorded long steps and to choose it as the
// one to cancel, so it must match the command's own text exactly.
const std::string kProvingStep = "Доказательство точности...";

class ProveCommandTest : public SolutionCommandTest {};

enum class System { kExact, kOneThird, kSpread, kTwoColumns, kHilbert12, kHilbert13, kHilbert16 };

struct ProofCase {
  const char* name;
  System system;
  // Whether the solution is refined between the solve and the proof.
  bool refine;
  const char* status;
  bool warns;
};

class ProofStatusTest : public SolutionCommandTest, public testing::WithParamInterface<ProofCase> {
 protected:
  void Enter(System system) {
    switch (system) {
      case System::kExact:
        // The solution is x = (1, 2), which is held exactly: 1 + 4 = 5 and 3 + 8 = 11.
        return EnterSystem({{"1", "2"}, {"3", "4"}}, {{"5"}, {"11"}}, 1);
      case System::kOneThird:
        return EnterSystem({{"3"}}, {{"1"}}, 1);
      case System::kSpread:
        return EnterSpreadSolution(12);
      case System::kTwoColumns:
        // The last right side differs from 1 by 1e-22, far less than the step of about 1.1e-19
        // between neighbouring long doubles there.
        return EnterSystem({{"4", "1"}, {"1", "4"}},
                           {{"5", "4"}, {"5", "1.0000000000000000000001"}}, 2);
      case System::kHilbert12:
        return EnterHilbert(12);
      case System::kHilbert13:
        return EnterHilbert(13);
      case System::kHilbert16:
        return EnterHilbert(16);
    }
  }
};

TEST_P(ProofStatusTest, TheStatusLineGivesWhatWasProven) {
  Enter(GetParam().system);
  ASSERT_TRUE(commands.Solve());
  // Has to come before the proof, since a refinement afterwards would discard it.
  if (GetParam().refine) commands.RefineSolution();
  commands.ProveSolution();
  // The latest long step must be the proof, not one left by the solve or the refinement.
  EXPECT_EQ(dialogs.LongSteps().back(), kProvingStep);
  EXPECT_EQ(Status(), GetParam().status);
  EXPECT_EQ(Warns(), GetParam().warns);
}

// The Hilbert matrices step through the outcomes as the order grows: 12 is proven to 4 digits
// without a warning, 13 to 2 digits with one, and 16 not at all. Refining order 12 raises its 4
// digits to 19. SpreadSolution shows why two figures are given: 19 digits hold in the norm, while
// x(12) alone has only 7 proven.
INSTANTIATE_TEST_SUITE_P(
    Systems, ProofStatusTest,
    testing::Values(
        ProofCase{"ExactSolution", System::kExact, false,
                  "Число обусловленности ≈ 12; доказано: верных знаков не менее 19 во всех "
                  "компонентах",
                  false},
        ProofCase{"OneThird", System::kOneThird, false,
                  "Число обусловленности ≈ 1,0; доказано: верных знаков не менее 19 во всех "
                  "компонентах",
                  false},
        ProofCase{"SpreadSolution", System::kSpread, false,
                  "Число обусловленности ≈ 3,0; доказано: верных знаков не менее 19 (в норме), в "
                  "компонентах не менее 7: x(12)",
                  false},
        ProofCase{"SeveralColumns", System::kTwoColumns, false,
                  "Число обусловленности ≈ 1,7; доказано: верных знаков не менее 19 во всех "
                  "компонентах",
                  false},
        ProofCase{"Hilbert12", System::kHilbert12, false,
                  "Число обусловленности ≈ 2,1·10¹⁶; доказано: верных знаков не менее 4 во всех "
                  "компонентах",
                  false},
        ProofCase{"Hilbert12Refined", System::kHilbert12, true,
                  "Число обусловленности ≈ 2,1·10¹⁶; доказано: верных знаков не менее 19 во всех "
                  "компонентах",
                  false},
        // Proven, to fewer digits than the status trusts: in red.
        ProofCase{"Hilbert13", System::kHilbert13, false,
                  "Число обусловленности ≈ 6,4·10¹⁷; доказано: верных знаков не менее 2 во всех "
                  "компонентах",
                  true},
        ProofCase{"Hilbert16", System::kHilbert16, false,
                  "Матрица вырождена с точностью вычислений: решение ненадёжно; доказать не "
                  "удалось: матрица слишком плохо обусловлена",
                  true}),
    [](const testing::TestParamInfo<ProofCase>& info) { return info.param.name; });

TEST_F(ProveCommandTest, ARefinedSolutionIsProvenAsItStandsAfterRefinement) {
  EnterHilbert(12);
  ASSERT_TRUE(commands.Solve());
  commands.ProveSolution();
  ASSERT_TRUE(problem.Proof && problem.Proof->proven);
  // A positive radius means the proof leaves room for an error in the first component before
  // refinement.
  EXPECT_GT(problem.Proof->radius[0], 0);
  // The refinement changes X, so the proof of the X before is gone.
  commands.RefineSolution();
  EXPECT_FALSE(problem.Proof);
  commands.ProveSolution();
  ASSERT_TRUE(problem.Proof && problem.Proof->proven);
  // All 12 radii are zero: the refined solution is proven to be exact.
  EXPECT_EQ(problem.Proof->radius, std::vector<Extended>(12, 0));
  // So does a new solve.
  ASSERT_TRUE(commands.Solve());
  EXPECT_FALSE(problem.Proof);
}

TEST_F(ProveCommandTest, ACancelledProofKeepsWhatWasThereBefore) {
  EnterHilbert(12);
  ASSERT_TRUE(commands.Solve());
  // Before any proof the status line holds the estimate from the solve, which a cancelled proof
  // must leave in place.
  const std::string estimate = Status();
  dialogs.cancelledStep = kProvingStep;
  EXPECT_FALSE(RunCommand(dialogs, [&] { commands.ProveSolution(); }));
  EXPECT_FALSE(problem.Proof);
  EXPECT_EQ(Status(), estimate);
  // Lets the next proof run to its end, so the second cancellation has a finished proof to
  // preserve.
  dialogs.cancelledStep.reset();
  commands.ProveSolution();
  const std::string proven = Status();
  // A copy, so that the last check compares the radii with their earlier values and not with
  // themselves.
  const std::vector<Extended> radius = problem.Proof->radius;
  dialogs.cancelledStep = kProvingStep;
  EXPECT_FALSE(RunCommand(dialogs, [&] { commands.ProveSolution(); }));
  EXPECT_EQ(Status(), proven);
  EXPECT_EQ(problem.Proof->radius, radius);
}

TEST_F(ProveCommandTest, WithoutAKeptSystemNothingIsProven) {
  // Set before the solve, because that is when the system is kept or not. Without it ProveSolution
  // returns quietly, and the unchanged step count shows that the proving step was never started.
  commands.SetDiagnosis(Diagnosis::kNone);
  EnterHilbert(12);
  ASSERT_TRUE(commands.Solve());
  const std::size_t steps = dialogs.LongSteps().size();
  commands.ProveSolution();
  EXPECT_FALSE(problem.Proof);
  EXPECT_EQ(dialogs.LongSteps().size(), steps);
}

TEST_F(ProveCommandTest, AProvenCellsNoteGivesItsIntervalRoundedOutwards) {
  EnterSystem({{"3", "0"}, {"0", "2"}}, {{"1"}, {"1"}}, 1);
  ASSERT_TRUE(commands.Solve());
  // A solved but unproven cell has no note.
  EXPECT_EQ(ProofNote(problem, 0, 0, ","), "");
  commands.ProveSolution();
  // x(1) = 1/3 is not a long double: its interval's ends lie either side of
  // it, written past their last digit; x(2) = 1/2 is exact.
  EXPECT_EQ(ProofNote(problem, 0, 0, ","), "доказано: [0,333333333333333; 0,333333333333334]");
  EXPECT_EQ(ProofNote(problem, 1, 0, ","), "доказано: значение точное");
  // The last argument is the decimal separator, and the digits do not depend on it.
  EXPECT_EQ(ProofNote(problem, 0, 0, "."), "доказано: [0.333333333333333; 0.333333333333334]");
  // The proof speaks of the solution, so no note is given while the residual is shown.
  problem.ShownResidual = true;
  EXPECT_EQ(ProofNote(problem, 0, 0, ","), "");
}

struct EndCase {
  const char* name;
  Extended x;
  Extended radius;
};

class IntervalEndsTest : public SolutionCommandTest, public testing::WithParamInterface<EndCase> {};

// The ends as written hold the exact interval: the lower one reads back at
// most x - r, the upper one at least x + r, decided in wider arithmetic.
TEST_P(IntervalEndsTest, TheWrittenEndsHoldTheInterval) {
  // A trivial system, solved and proven only to obtain a Proof; its value and radius are then
  // overwritten with those of the case.
  EnterSystem({{"1"}}, {{"1"}}, 1);
  ASSERT_TRUE(commands.Solve());
  commands.ProveSolution();
  problem.Solution[0] = GetParam().x;
  problem.Proof->radius[0] = GetParam().radius;
  const std::string note = ProofNote(problem, 0, 0, ".");
  const std::size_t open = note.find('[');
  const std::size_t split = note.find("; ");
  // There is no bracket in the note of an exact value, and the positions used below would then be
  // meaningless.
  ASSERT_NE(open, std::string::npos) << note;
  const Extended low = ParseReal(note.substr(open + 1, split - open - 1)).value;
  // The upper end starts after the two characters "; ", and the closing bracket is left out too,
  // hence size - split - 3 characters.
  const Extended high = ParseReal(note.substr(split + 2, note.size() - split - 3)).value;
  // In Extended the subtraction could round: 0x1p-66 is half the step between neighbouring values
  // near 1/3. The wider type keeps x - r and x + r apart from x.
  const __float128 x = GetParam().x;
  const __float128 r = GetParam().radius;
  EXPECT_LT(static_cast<__float128>(low), x - r) << note;
  EXPECT_GT(static_cast<__float128>(high), x + r) << note;
  // Guards against ends that are correct but needlessly wide. The interval itself takes 2 * r; the
  // rest allows for rounding both ends outwards at about 15 digits.
  EXPECT_LT(high - low, 4e-14L * std::fabs(GetParam().x) + 4 * GetParam().radius) << note;
}

// The cases near powers of ten sit where rounding outwards can change the number of digits. In
// AcrossZero the radius exceeds x, so the ends have different signs: -2e-20 and 4e-20.
INSTANTIATE_TEST_SUITE_P(
    Ends, IntervalEndsTest,
    testing::Values(EndCase{"OneThird", 1.0L / 3, 0x1p-66L},
                    EndCase{"JustBelowAPowerOfTen", 9.9999999999999999e2L, 0x1p-50L},
                    EndCase{"JustAboveAPowerOfTen", 1.0000000000000001e-3L, 0x1p-75L},
                    EndCase{"Negative", -2.5e30L, 1e12L}, EndCase{"AcrossZero", 1e-20L, 3e-20L}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

}  // namespace
