/*
 * Exercises elimination, the triangular solves on the kept factors, the determinant, and the
 * diagnosis and refinement of a solved system. The factor tests first run SolveSystem, which turns
 * the matrix into factors in place and fills the exchanges, and then hand both to LuFactors. The
 * SolvedSystem tests call Solve first, because Diagnose and Refine work on what it kept. Results
 * from different thread counts or from different times of diagnosis are compared bit by bit, not
 * within a tolerance. Cancelled runs must leave the solution, or the pending diagnosis, as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Determinant.h"
#include "core/LuFactors.h"
#include "core/Progress.h"
#include "core/RangeTeam.h"
#include "core/SolveSystem.h"
#include "core/SolvedSystem.h"
#include "core/WorkerThreads.h"
#include "tests/core/AugmentedSystem.h"
#include "tests/support/CancellingProgress.h"
#include "tests/support/CaseName.h"
#include "tests/support/RandomSystem.h"

namespace {

// A random system of order n eliminated with its exchanges; the original
// kept to multiply with.
struct Factored {
  std::int32_t n;
  axtype original;
  axtype eliminated;
  PivotExchanges exchanges;
};

// With no right sides the rows are n long and the solution stays unused. The elimination
// overwrites its matrix, so it gets a copy and the original remains for the residual.
Factored FactoredRandom(std::int32_t n) {
  Factored f{n, RandomSystem(n, 0, 5), {}, {}};
  f.eliminated = f.original;
  axtype solution;
  SolveSystem(f.eliminated, solution, n, 0, NoProgress(), f.exchanges);
  return f;
}

// max |A v - w| (or A^T) relative to ||A||inf ||v||inf.
Extended RelativeResidual(const Factored& f, const std::vector<Extended>& v,
                          const std::vector<Extended>& w, bool transposed) {
  const std::int32_t n = f.n;
  Extended largest = 0;
  Extended normV = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    // Starting from -w[i] makes the finished sum component i of A v - w.
    Extended sum = -w[i];
    for (std::int32_t k = 0; k < n; ++k) {
      // For the transpose, k walks down column i, whose elements lie n apart; otherwise it walks
      // along row i.
      sum += (transposed ? f.original[k * n + i] : f.original[i * n + k]) * v[k];
    }
    largest = std::fmax(largest, std::fabs(sum));
    normV = std::fmax(normV, std::fabs(v[i]));
  }
  // The row sum norm of A itself scales both cases. A zero v would give a NaN or an infinity here,
  // which fails the caller's EXPECT_LE instead of passing unseen.
  return largest / (CoefficientRowSumNorm(f.original, n, 0) * normV);
}

// An x87 extended value fills 10 bytes, while its object is larger and ends in padding of no
// defined content, so just those 10 are taken. Comparing bytes tells -0 from +0 and lets a NaN
// equal itself, unlike ==.
std::vector<unsigned char> BitsOf(const std::vector<Extended>& v) {
  std::vector<unsigned char> bits;
  for (const Extended value : v) {
    unsigned char bytes[10];
    std::memcpy(bytes, &value, 10);
    bits.insert(bits.end(), bytes, bytes + 10);
  }
  return bits;
}

// Blocks of 64 rows: 300 takes several, and a part block at the end.
TEST(LuFactorsTest, SolvesAndSolvesTransposedAlikeOnEveryThreadCount) {
  const Factored f = FactoredRandom(300);
  const LuFactors lu(f.eliminated.Data(), f.n, f.n, f.exchanges);
  std::vector<Extended> w(f.n);
  for (std::int32_t i = 0; i < f.n; ++i) w[i] = std::sin(static_cast<Extended>(i) + 1);
  // Indexed by `transposed`: 0 holds the plain solve, 1 the transposed one.
  std::vector<unsigned char> serial[2];
  // One thread has to come first, since its results are what the later counts are compared with.
  for (const std::int32_t threads : {1, 3, 8}) {
    RangeTeam team(threads);
    for (const bool transposed : {false, true}) {
      // The solves overwrite their argument: v goes in as the right side and comes out as the
      // solution, while w stays for the residual.
      std::vector<Extended> v = w;
      transposed ? lu.SolveTransposed(v.data(), team) : lu.Solve(v.data(), team);
      EXPECT_LE(RelativeResidual(f, v, w, transposed), 1e-18L) << threads << " " << transposed;
      if (threads == 1) serial[transposed] = BitsOf(v);
      EXPECT_EQ(BitsOf(v), serial[transposed]) << threads << " threads";
    }
  }
}

struct DeterminantCase {
  const char* name;
  Rows a;
  Extended mantissa;
  std::int64_t exponent;
};

class DeterminantTest : public testing::TestWithParam<DeterminantCase> {};

// The sign comes from the exchanges and the pivots' signs together.
TEST_P(DeterminantTest, HasTheSignAndSizeOfTheExactDeterminant) {
  const DeterminantCase& c = GetParam();
  const auto n = static_cast<std::int32_t>(c.a.size());
  axtype augmented = AugmentedOf(c.a, {});
  axtype solution;
  PivotExchanges exchanges;
  SolveSystem(augmented, solution, n, 0, NoProgress(), exchanges);
  const Determinant d = DeterminantOf(LuFactors(augmented.Data(), n, n, exchanges));
  // The mantissa is held to one digit before the point, so a determinant of -20 must come as -2
  // and exponent 1, not as -20 and 0.
  EXPECT_GE(std::fabs(d.mantissa), 1);
  EXPECT_LT(std::fabs(d.mantissa), 10);
  const Extended value = d.mantissa * std::pow(10.0L, static_cast<Extended>(d.exponent));
  const Extended expected = c.mantissa * std::pow(10.0L, static_cast<Extended>(c.exponent));
  // The ratio makes the tolerance relative, so it is as strict for 3e-70 as for 1. A wrong sign
  // gives -1 and fails.
  EXPECT_NEAR(value / expected, 1, 1e-17L);
}

// {{1, 2}, {3, 4}} gives 1*4 - 2*3 = -2. The cyclic permutation amounts to two exchanges, so its
// sign is +1, while a single exchange gives -1.
INSTANTIATE_TEST_SUITE_P(
    Systems, DeterminantTest,
    testing::Values(DeterminantCase{"RowsAndColumnsExchanged", {{1, 2}, {3, 4}}, -2, 0},
                    DeterminantCase{"OneRowExchange", {{0, 1}, {1, 0}}, -1, 0},
                    DeterminantCase{"CyclicPermutation", {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, 1, 0},
                    DeterminantCase{"NegativePivot", {{-5, 0}, {0, 4}}, -2, 1},
                    DeterminantCase{"Small", {{1e-30L, 0}, {0, 3e-40L}}, 3, -70},
                    DeterminantCase{"Pascal", {{1, 1, 1}, {1, 2, 3}, {1, 3, 6}}, 1, 0}),
    CaseName());

TEST(DeterminantTest, ThousandsOfHugePivotsDoNotOverflow) {
  // Rows 0 apart: row k's diagonal entry is pivots[k].
  const std::int32_t n = 4000;
  // The exact product has size 10^(4000 * 4000) = 10^16000000. An Extended ends near 1e4932, so
  // multiplying just two of these pivots would already overflow.
  std::vector<Extended> pivots(n, 1e4000L);
  pivots[7] = -1e4000L;
  PivotExchanges none{std::vector<std::int32_t>(n), std::vector<std::int32_t>(n)};
  // Identity orders add no sign of their own, which leaves the one negative pivot to make the
  // determinant negative.
  for (std::int32_t k = 0; k < n; ++k) none.RowPivot[k] = none.ColumnOrder[k] = k;
  const Determinant d = DeterminantOf(LuFactors(pivots.data(), 0, n, none));
  EXPECT_LT(d.mantissa, 0);
  // Exponent and mantissa are judged together because rounding may leave 9.99... with exponent
  // 15999999 or 1.00... with 16000000; both logarithms come to 16000000.
  EXPECT_NEAR(static_cast<Extended>(d.exponent) + std::log10(-d.mantissa), 16000000.0L, 1e-9L);
}

// Stops at the first step it is asked for.
class CancelAtOnce : public Progress {
 public:
  bool CancelRequested() const override { return true; }
};

TEST(RefinementTest, CancelKeepsTheUnrefinedSolution) {
  const std::int32_t n = 40;
  axtype augmented = RandomSystem(n, 2, 9);
  axtype solution;
  solution.SetLength(std::int64_t{n} * 2);
  SolvedSystem solved;
  solved.Solve(augmented, solution, n, 2, NoProgress());
  // Copied after Solve and before Refine, so that any change made by the cancelled refinement
  // would show.
  const axtype unrefined = solution;
  CancelAtOnce cancel;
  EXPECT_THROW(solved.Refine(solution, cancel), Cancelled);
  EXPECT_EQ(ElementsOf(solution), ElementsOf(unrefined));
  // Solve has already left diagnostics here, and the cancelled refinement must not be recorded in
  // them as one that ran.
  EXPECT_EQ(solved.Diagnostics()->refinement.end, RefinementEnd::kNotRun);
}

TEST(SolvedSystemTest, DiagnosticsDoNotDependOnTheThreadCount) {
  const std::int32_t n = 260;
  const axtype system = RandomSystem(n, 2, 11);
  std::vector<Extended> serial;
  for (const std::int32_t threads : {1, 4, 9}) {
    // Holds for one pass of the loop, so the solve, its diagnosis and the refinement all run under
    // the same count.
    const ScopedWorkerThreads count(threads);
    // The elimination works in place, so each count needs a fresh copy of the same system.
    axtype augmented = system;
    axtype solution;
    solution.SetLength(std::int64_t{n} * 2);
    SolvedSystem solved;
    solved.Solve(augmented, solution, n, 2, NoProgress());
    solved.Refine(solution, NoProgress());
    const SolveDiagnostics& d = *solved.Diagnostics();
    std::vector<Extended> figures{d.condition, d.determinant.mantissa};
    for (const ColumnAccuracy& c : d.columns) {
      figures.insert(figures.end(), {c.backwardError, c.errorBound});
    }
    // The refined solution joins the figures, so one comparison covers both the diagnostics and
    // the elements.
    figures.insert(figures.end(), solution.Data(), solution.Data() + solution.Length());
    if (threads == 1) serial = figures;
    EXPECT_EQ(BitsOf(figures), BitsOf(serial)) << threads << " threads";
  }
}

}  // namespace

namespace {

// Asks for a stop from the first question on.
class StopAtOnce : public Progress {
 public:
  bool CancelRequested() const override { return true; }
};

// Flattens the diagnostics in a fixed order, two figures for the system and then five for each
// column, so that two of them can be compared through BitsOf.
std::vector<Extended> FiguresOf(const SolveDiagnostics& d) {
  std::vector<Extended> figures{d.condition, d.determinant.mantissa};
  for (const ColumnAccuracy& c : d.columns) {
    figures.insert(figures.end(), {c.backwardError, c.errorBound, c.componentwiseCondition,
                                   c.componentwiseBackwardError, c.componentwiseErrorBound});
  }
  return figures;
}

// A solve of a copy of `system`, n x m.
struct SolvedCopy {
  // Solve gets the member copy, so a test can pass one system to several of these. The solution is
  // sized to n * m elements before the call.
  SolvedCopy(const axtype& system, std::int32_t n, std::int32_t m, Diagnosis diagnosis)
      : augmented(system) {
    solution.SetLength(std::int64_t{n} * m);
    solved.Solve(augmented, solution, n, m, NoProgress(), diagnosis);
  }
  axtype augmented;
  axtype solution;
  SolvedSystem solved;
};

TEST(SolvedSystemTest, WithoutDiagnosisTheSolveIsSolveSystemAloneAndKeepsNothing) {
  const std::int32_t n = 90;
  const axtype system = RandomSystem(n, 2, 21);
  axtype plain = system;
  axtype plainSolution;
  plainSolution.SetLength(std::int64_t{n} * 2);
  SolveSystem(plain, plainSolution, n, 2);
  const SolvedCopy none(system, n, 2, Diagnosis::kNone);
  const axtype& solution = none.solution;
  // Equal bits, not near values: asking for no diagnosis must not alter the arithmetic in the
  // least.
  EXPECT_EQ(BitsOf({solution.Data(), solution.Data() + solution.Length()}),
            BitsOf({plainSolution.Data(), plainSolution.Data() + plainSolution.Length()}));
  EXPECT_FALSE(none.solved.Diagnostics().has_value());
  EXPECT_FALSE(none.solved.DiagnosisPending());
  EXPECT_FALSE(none.solved.CanRefine());
}

TEST(SolvedSystemTest, DiagnosisLaterGivesTheFiguresOfDiagnosisNowAndAStopLeavesThemPending) {
  const std::int32_t n = 120;
  const axtype system = RandomSystem(n, 2, 23);
  const SolvedCopy now(system, n, 2, Diagnosis::kNow);
  SolvedCopy later(system, n, 2, Diagnosis::kLater);
  EXPECT_TRUE(later.solved.DiagnosisPending());
  EXPECT_FALSE(later.solved.Diagnostics().has_value());
  EXPECT_TRUE(later.solved.CanRefine());
  StopAtOnce stop;
  // The stop must throw and still leave enough behind for the second Diagnose, on the same object
  // and solution, to give the complete figures.
  EXPECT_THROW(later.solved.Diagnose(later.solution, stop), Cancelled);
  EXPECT_TRUE(later.solved.DiagnosisPending());
  later.solved.Diagnose(later.solution, NoProgress());
  EXPECT_FALSE(later.solved.DiagnosisPending());
  ASSERT_TRUE(later.solved.Diagnostics().has_value());
  EXPECT_EQ(BitsOf(FiguresOf(*later.solved.Diagnostics())),
            BitsOf(FiguresOf(*now.solved.Diagnostics())));
}

// The window stops a diagnosis when it closes: it must end within a few
// solves, not after a whole column's estimates.
class DiagnosisStopTest : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(DiagnosisStopTest, ADiagnosisLooksForAStopBeforeEachSolveAndOnlyOnItsOwnThread) {
  const ScopedWorkerThreads threads(GetParam());
  const std::int32_t n = 500;
  const axtype system = RandomSystem(n, 1, 29);
  SolvedCopy counted(system, n, 1, Diagnosis::kLater);
  // With 0 it never asks for a stop and just counts the looks of a full diagnosis.
  CancellingProgress never(0);
  counted.solved.Diagnose(counted.solution, never);
  EXPECT_FALSE(never.CalledFromAnotherThread());
  // The column's three estimates alone take 20 solves or more (24 here).
  constexpr std::int64_t kSomeSolves = 12;
  // A full run must look at least 24 times, so that a stop at look 12 falls well inside the work
  // and not at its end.
  EXPECT_GE(never.Looks(), 2 * kSomeSolves);
  SolvedCopy stopped(system, n, 1, Diagnosis::kLater);
  CancellingProgress partway(kSomeSolves);
  EXPECT_THROW(stopped.solved.Diagnose(stopped.solution, partway), Cancelled);
  // Look 12 is the one that asks for the stop. A higher count would mean that the diagnosis went
  // on after being told to end.
  EXPECT_EQ(partway.Looks(), kSomeSolves);
  EXPECT_TRUE(stopped.solved.DiagnosisPending());
}

// The names go by index, not by value, so they stay distinct on a machine where WorkerThreads() is
// 1 and both cases run with one thread.
INSTANTIATE_TEST_SUITE_P(Threads, DiagnosisStopTest, ::testing::Values(1, WorkerThreads()),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return info.index == 0 ? "One" : "All";
                         });

}  // namespace
