/*
 * Runs the solve command from the filled grids to the results window and compares the exact
 * sequence of boxes, questions and windows as well as the numbers shown. A successful run shows
 * the solution, asks whether to check it and, on yes, shows the residual. Refused input ends in
 * one message, and a numeric fault ends in an error box with the earlier results kept. The
 * scripted dialogs supply the answers and take a snapshot of the grid whenever results are shown,
 * so the snapshots follow the order of the windows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/commands/CommandsFixture.h"
#include "tests/support/CaseName.h"
#include "ui/commands/TopLevelHandler.h"

namespace {

using Kind = ScriptedDialogs::Kind;
using Rows = std::vector<std::vector<std::string>>;

// Compared character for character with the recorded events, so the leading and trailing spaces
// count.
const std::string kSolutionCaption = "   Результат решения ";
const std::string kResidualCaption = " Числа должны быть очень малы. ";
const std::string kCheckQuestion = "Проверить решение ? ";

// stold stops quietly at the first character that does not fit, so the length used is compared
// with the cell: "1,5" would otherwise pass as 1. Text that does not begin with a number makes
// stold throw.
long double NumberIn(const std::string& cell) {
  std::size_t used = 0;
  const long double value = std::stold(cell, &used);
  EXPECT_EQ(used, cell.size()) << "not a number: " << cell;
  return value;
}

// Every data cell of a results snapshot holds a number within `tolerance` of expected(i, j).
void ExpectShownValues(const ScriptedDialogs::Snapshot& shown, std::size_t n, std::size_t m,
                       const std::function<long double(std::size_t, std::size_t)>& expected,
                       long double tolerance) {
  // Row 0 and column 0 hold labels, hence n + 1 rows and m + 1 cells in a row. The ASSERTs also
  // guard the indexing after them, but they leave only this helper, not the calling test.
  ASSERT_EQ(shown.size(), n + 1);
  for (std::size_t i = 1; i <= n; ++i) {
    ASSERT_EQ(shown[i].size(), m + 1);
    EXPECT_EQ(shown[i][0], "  " + std::to_string(i));
    for (std::size_t j = 1; j <= m; ++j) {
      // EXPECT_NEAR works in double. Near 1 neighbouring doubles are over 1e-16 apart, so a
      // tolerance of 1e-17 there means the same double; beside an expected 0 it is a true margin.
      EXPECT_NEAR(NumberIn(shown[i][j]), expected(i, j), tolerance)
          << "cell (" << j << ", " << i << ")";
    }
  }
  for (std::size_t j = 1; j <= m; ++j) EXPECT_EQ(shown[0][j], "  " + std::to_string(j));
}

class SolveCommandTest : public MainWindowTest {
 protected:
  // Solves, answers yes to the one question and leaves the solution in Snapshots()[0] and the
  // residual in Snapshots()[1], which the callers index. The whole event list is compared, so any
  // box that an earlier step had raised would fail here too.
  void SolveAndCheck() {
    dialogs.answers = {true};
    commands.Button1Click();
    const std::vector<ScriptedDialogs::Event> expected = {{Kind::Results, kSolutionCaption},
                                                          {Kind::Question, kCheckQuestion},
                                                          {Kind::Results, kResidualCaption}};
    ASSERT_EQ(dialogs.Events(), expected);
  }
};

TEST_F(SolveCommandTest, AutofilledSystemSolvesToTheColumnNumbersWithTinyResiduals) {
  // Set before the autofill, which takes the number of right-side columns from this field. The
  // tests expect x(i, j) = j from the filled system.
  window.Edit2.SetText("2");
  commands.Button5Click();
  SolveAndCheck();
  ExpectShownValues(
      dialogs.Snapshots()[0], 3, 2, [](auto, auto j) { return j; }, 1e-17L);
  ExpectShownValues(
      dialogs.Snapshots()[1], 3, 2, [](auto, auto) { return 0; }, 1e-17L);
}

struct KnownSystem {
  const char* name;
  Rows a;
  Rows b;
  Rows x;  // the exact solution
};

class KnownSystemTest : public SolveCommandTest,
                        public ::testing::WithParamInterface<KnownSystem> {};

TEST_P(KnownSystemTest, ShowsTheSolutionInTypedOrderAndTinyResiduals) {
  const KnownSystem& c = GetParam();
  const std::size_t n = c.a.size();
  // Taken from the first row of b, so the other rows must have as many columns.
  const std::size_t m = c.b[0].size();
  EnterSystem(c.a, c.b, m);
  SolveAndCheck();
  // The snapshots count from 1 because of the labels, the case tables from 0.
  const auto exact = [&](std::size_t i, std::size_t j) { return NumberIn(c.x[i - 1][j - 1]); };
  ExpectShownValues(dialogs.Snapshots()[0], n, m, exact, 1e-15L);
  ExpectShownValues(
      dialogs.Snapshots()[1], n, m, [](auto, auto) { return 0; }, 1e-15L);
}

// The expected solutions can be checked by hand. In the four-by-four case row 1 gives 1*1 + 2*2 +
// 0*3 + 9*4 = 41, and the second column is the first negated. TextForms mixes a leading space, a
// plus sign, bare decimal points and exponents, all of which must read as plain numbers: its
// second row is 1*1 + 2*2 + 0*5 = 5.
INSTANTIATE_TEST_SUITE_P(
    Systems, KnownSystemTest,
    ::testing::Values(
        KnownSystem{"OneByOne", {{"4"}}, {{"2"}}, {{"0.5"}}},
        // The largest entry is a(2, 2): rows and columns are exchanged.
        KnownSystem{
            "PivotOffTheDiagonal", {{"1", "2"}, {"3", "4"}}, {{"5"}, {"11"}}, {{"1"}, {"2"}}},
        KnownSystem{"FourByFourWithLargestEntriesOffTheDiagonal",
                    {{"1", "2", "0", "9"},
                     {"8", "1", "3", "0"},
                     {"0", "7", "1", "2"},
                     {"3", "0", "6", "1"}},
                    {{"41", "-41"}, {"19", "-19"}, {"25", "-25"}, {"25", "-25"}},
                    {{"1", "-1"}, {"2", "-2"}, {"3", "-3"}, {"4", "-4"}}},
        // Its absolute sum is above the zero test's threshold, scaled by 1e3 from a refused one.
        KnownSystem{"TinyButAboveTheZeroThreshold",
                    {{"1e-13", "0", "0"}, {"0", "1e-13", "0"}, {"0", "0", "1e-13"}},
                    {{"1e-13"}, {"2e-13"}, {"3e-13"}},
                    {{"1"}, {"2"}, {"3"}}},
        KnownSystem{"TextForms",
                    {{" 2", "+1.", ".0"}, {"1E0", "2e+0", "0.000"}, {"0", "0", "-1"}},
                    {{"4"}, {"5.0"}, {"-5"}},
                    {{"1"}, {"2"}, {"5"}}}),
    CaseName());

TEST_F(SolveCommandTest, AnsweringNoEndsTheCommandAfterTheSolution) {
  commands.Button5Click();
  // A single answer is queued; a second question would be reported as unscripted.
  dialogs.answers = {false};
  commands.Button1Click();
  const std::vector<ScriptedDialogs::Event> expected = {{Kind::Results, kSolutionCaption},
                                                        {Kind::Question, kCheckQuestion}};
  EXPECT_EQ(dialogs.Events(), expected);
  ExpectShownValues(
      dialogs.Snapshots().at(0), 3, 1, [](auto, auto) { return 1; }, 1e-17L);
}

TEST_F(SolveCommandTest, TheSolveStepShowsTheSolutionAndAsksNothing) {
  commands.Button5Click();
  // No answer is queued, so a question from Solve would fail the test at once, besides breaking
  // the event list.
  EXPECT_TRUE(commands.Solve());
  const std::vector<ScriptedDialogs::Event> expected = {{Kind::Results, kSolutionCaption}};
  EXPECT_EQ(dialogs.Events(), expected);
  ExpectShownValues(
      dialogs.Snapshots().at(0), 3, 1, [](auto, auto) { return 1; }, 1e-17L);
}

TEST_F(SolveCommandTest, NoRightSideColumnsShowsOnlyTheRowLabels) {
  window.Edit2.SetText("0");
  commands.Button5Click();
  SolveAndCheck();
  for (const ScriptedDialogs::Snapshot& shown : dialogs.Snapshots()) {
    // With no right sides the grid is four rows by one column: the empty corner and the three row
    // labels. The system is still solved and both windows open.
    const ScriptedDialogs::Snapshot labelsOnly = {{""}, {"  1"}, {"  2"}, {"  3"}};
    EXPECT_EQ(shown, labelsOnly);
  }
}

struct RefusedSolve {
  const char* name;
  std::function<void(MainWindowState&)> prepare;  // on the autofilled 3 x 1 system
  std::string message;
};

class RefusedSolveTest : public SolveCommandTest,
                         public ::testing::WithParamInterface<RefusedSolve> {};

TEST_P(RefusedSolveTest, ShowsItsMessageAndSolvesNothing) {
  commands.Button5Click();
  // Runs after the autofill, which would otherwise overwrite the spoiled cells and leave nothing
  // to refuse.
  GetParam().prepare(window);
  commands.Button1Click();
  // One message and nothing else: the refusal must come before any results window or question.
  const std::vector<ScriptedDialogs::Event> expected = {{Kind::Message, GetParam().message}};
  EXPECT_EQ(dialogs.Events(), expected);
  EXPECT_TRUE(dialogs.Snapshots().empty());
}

// The solve step alone: what slau-solve runs.
TEST_P(RefusedSolveTest, TheSolveStepReportsTheRefusal) {
  commands.Button5Click();
  GetParam().prepare(window);
  // Unlike Button1Click, Solve returns its outcome, so a caller without a window can tell a
  // refusal from a solution.
  EXPECT_FALSE(commands.Solve());
  const std::vector<ScriptedDialogs::Event> expected = {{Kind::Message, GetParam().message}};
  EXPECT_EQ(dialogs.Events(), expected);
}

// Rewrites the nine coefficients and leaves the right sides as filled, so the refusal comes from
// the matrix. The value goes on the diagonal: "1e-16" gives an absolute sum of 3e-16, which is
// refused, while 3e-13 in the known systems is accepted.
void ZeroCoefficients(MainWindowState& window, const std::string& diagonal) {
  for (std::int64_t i = 1; i <= 3; ++i) {
    // SetCell takes the column first, then the row.
    for (std::int64_t j = 1; j <= 3; ++j) window.StringGrid1.SetCell(j, i, i == j ? diagonal : "0");
  }
}

const std::string kZeroMatrixMessage =
    "Кажется, матрица Нулевая. Система не решается.\r\n"
    " если Вам действительно нужны очень малые числа, свяжитесь с нами \r\n"
    " или вынесите малый множитель за знак матрицы";

// SetCell(2, 3, ...) spoils column 2 of row 3, and the message names the row first, so the case
// would catch the two being swapped. An empty cell is not read as zero: it is refused like any
// other bad number, with nothing after the colon.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSolveTest,
    ::testing::Values(
        RefusedSolve{"OrderZero", [](MainWindowState& w) { w.Edit1.SetText("0"); },
                     " Данные не подготовлены. Не могу работать..."},
        RefusedSolve{"DigitsFieldNotANumber", [](MainWindowState& w) { w.Edit3.SetText("x"); },
                     "Число цифр после запятой записано неверно ... "},
        RefusedSolve{"CommaInACoefficient",
                     [](MainWindowState& w) { w.StringGrid1.SetCell(2, 3, "1,5"); },
                     "неверное число: 1,5\r\nстрока 3, столбец 2 матрицы А"},
        RefusedSolve{"EmptyRightSide", [](MainWindowState& w) { w.StringGrid2.SetCell(1, 2, ""); },
                     "неверное число: \r\nстрока 2, столбец 1 правой части В"},
        RefusedSolve{"ZeroCoefficientsWithRightSides",
                     [](MainWindowState& w) { ZeroCoefficients(w, "0"); }, kZeroMatrixMessage},
        RefusedSolve{"AbsoluteSumBelowTheThreshold",
                     [](MainWindowState& w) { ZeroCoefficients(w, "1e-16"); }, kZeroMatrixMessage},
        RefusedSolve{"NegativeOrders",
                     [](MainWindowState& w) {
                       // Negative sizes end in the zero-matrix message, unlike order 0, which has
                       // a message of its own.
                       w.Edit1.SetText("-2");
                       w.Edit2.SetText("-1");
                     },
                     kZeroMatrixMessage}),
    CaseName());

// Begins with a line break because it is appended to the text of the floating-point error.
const std::string kSingular =
    "\r\nМатрица системы вырождена (или вырождена в пределах точности вычислений): "
    "система не имеет единственного решения.";
const std::string kBeyondRange =
    "\r\nЧисла выходят за пределы диапазона расширенной точности (по модулю до 1,19E+4932).";

struct FaultingSolve {
  const char* name;
  Rows a;
  Rows b;
  std::string error;
};

class FaultingSolveTest : public SolveCommandTest,
                          public ::testing::WithParamInterface<FaultingSolve> {};

TEST_P(FaultingSolveTest, EndsWithTheErrorBoxAndKeepsTheEarlierResults) {
  const FaultingSolve& c = GetParam();
  const std::size_t n = c.a.size();
  // A regular system of the same size first, so that there is something to keep.
  Rows identity(n, std::vector<std::string>(n, "0"));
  Rows ones(n, std::vector<std::string>{"1"});
  for (std::size_t i = 0; i < n; ++i) identity[i][i] = "1";
  EnterSystem(identity, ones, 1);
  // No, so the first run leaves exactly one snapshot, and the count after the fault can show that
  // no window was added.
  dialogs.answers = {false};
  commands.Button1Click();
  ASSERT_EQ(dialogs.Snapshots().size(), 1u);

  EnterSystem(c.a, c.b, 1);
  // Goes through RunCommand because the fault ends the command: RunCommand returns false and the
  // error box is the last event.
  EXPECT_FALSE(RunCommand(dialogs, [&] { commands.Button1Click(); }));
  EXPECT_EQ(dialogs.Events().back(), (ScriptedDialogs::Event{Kind::Error, c.error}));
  EXPECT_EQ(dialogs.Snapshots().size(), 1u) << "no results window after a fault";
  for (std::int64_t k = 0; k < static_cast<std::int64_t>(n); ++k) {
    // The identity system with ones on the right solves to ones. Finding them in both Solution and
    // Shown means the failed solve overwrote neither.
    EXPECT_EQ(problem.Solution[k], 1);
    EXPECT_EQ(problem.Shown[k], 1);
  }
}

// The two rank-one cases differ in b alone. Eliminating with the pivot 4 and the factor 0.5 leaves
// a zero coefficient; the right side becomes 1 - 0.5*2 = 0 in the first, giving 0/0, an invalid
// operation, and 1 - 0.5*1 = 0.5 in the second, giving a division by zero. 1e5000 exceeds the
// extended range, so that case also names the cell.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaultingSolveTest,
    ::testing::Values(FaultingSolve{"ConsistentRankOne",
                                    {{"1", "2"}, {"2", "4"}},
                                    {{"1"}, {"2"}},
                                    "Invalid floating point operation." + kSingular},
                      FaultingSolve{"InconsistentRankOne",
                                    {{"1", "2"}, {"2", "4"}},
                                    {{"1"}, {"1"}},
                                    "Floating point division by zero." + kSingular},
                      FaultingSolve{"ZeroRemainingBlock",
                                    {{"1", "0", "0"}, {"0", "0", "0"}, {"0", "0", "0"}},
                                    {{"1"}, {"1"}, {"1"}},
                                    "Invalid floating point operation." + kSingular},
                      FaultingSolve{"CellBeyondTheExtendedRange",
                                    {{"1", "0"}, {"0", "1e5000"}},
                                    {{"1"}, {"1"}},
                                    "Floating point overflow." + kBeyondRange +
                                        "\r\nстрока 2, столбец 2 матрицы А"}),
    CaseName());

TEST_F(SolveCommandTest, CheckUsesTheTypedSystemNotTheEliminatedOne) {
  // Solving exchanges rows and columns of this system in place; a residual
  // computed from the eliminated matrix would not be near zero.
  EnterSystem({{"1", "2"}, {"3", "4"}}, {{"5"}, {"11"}}, 1);
  dialogs.answers = {false};
  commands.Button1Click();
  // Called directly, since the question was answered no; the residual is then the second snapshot.
  commands.CheckSolution();
  ASSERT_EQ(dialogs.Snapshots().size(), 2u);
  EXPECT_EQ(dialogs.Events().back(), (ScriptedDialogs::Event{Kind::Results, kResidualCaption}));
  ExpectShownValues(
      dialogs.Snapshots()[1], 2, 1, [](auto, auto) { return 0; }, 1e-17L);
}

TEST_F(SolveCommandTest, CheckEndsAfterAFailedConversion) {
  commands.Button5Click();
  dialogs.answers = {false};
  commands.Button1Click();
  // A copy, because the comparison at the end needs the values from before the check.
  const std::vector<long double> shown(problem.Shown.Data(), problem.Shown.Data() + 3);
  // Spoiled after the solve, so the check can notice it only by reading the grid again.
  window.StringGrid1.SetCell(1, 1, "x");
  commands.CheckSolution();
  EXPECT_EQ(dialogs.Events().back(),
            (ScriptedDialogs::Event{Kind::Message,
                                    "неверное число: x\r\nстрока 1, столбец 1 матрицы А"}));
  EXPECT_EQ(dialogs.Snapshots().size(), 1u) << "no residual window";
  // Shown must still hold the solution: the check may not replace it before the conversion has
  // succeeded.
  EXPECT_EQ(std::vector<long double>(problem.Shown.Data(), problem.Shown.Data() + 3), shown);
}

}  // namespace
