/*
 * Runs the three fill commands through their button handlers and checks which cells they write and
 * what they leave alone. Each parameterised case pairs a command with two functions that give the
 * text expected in a cell. The tests type the sizes, mark a square of cells in both grids, run the
 * command and compare each grid with the expected text or the mark. The plain tests that follow
 * cover state beside the cells: the label, the matrices of the problem, and the refusal of a fill
 * that needs more memory than there is.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tests/commands/CommandsFixture.h"
#include "tests/support/CaseName.h"
#include "ui/commands/TopLevelHandler.h"

namespace {

constexpr std::int64_t kMarkedSide = 6;  // marked cells reach beyond every size used here
const std::string kMark = "x";

struct FillCommand {
  const char* name;
  // A member pointer, not a bound call, because the fixture builds its own commands object for
  // each test.
  void (MainWindowCommands::*command)();
  // Expected text of coefficient cell (j, i) and right-side cell (j, i) for n = 3, m = 2.
  std::function<std::string(std::int64_t i, std::int64_t j)> coefficient;
  // Both functions take the row first, while Cell and SetCell take the column first, so Cell(j, i)
  // is compared with rightSide(i, j).
  std::function<std::string(std::int64_t i, std::int64_t j)> rightSide;
};

class FillCommandTest : public MainWindowTest, public ::testing::WithParamInterface<FillCommand> {
 protected:
  // Marks every data cell of both grids, inside and outside the size.
  void MarkAllCells() {
    // Starts at 1 so that row 0 and column 0 keep their header labels, which a test reads after
    // the command has run.
    for (std::int64_t row = 1; row <= kMarkedSide; ++row) {
      for (std::int64_t column = 1; column <= kMarkedSide; ++column) {
        window.StringGrid1.SetCell(column, row, kMark);
        window.StringGrid2.SetCell(column, row, kMark);
      }
    }
  }

  // The parentheses around the member access are needed, since a call binds tighter than .* does.
  void Run() { (commands.*GetParam().command)(); }
};

TEST_P(FillCommandTest, FillsExactlyTheCellsOfTheCurrentSize) {
  window.Edit1.SetText("3");
  window.Edit2.SetText("2");
  MarkAllCells();
  Run();
  for (std::int64_t i = 1; i <= kMarkedSide; ++i) {
    for (std::int64_t j = 1; j <= kMarkedSide; ++j) {
      // With n = 3 and m = 2 the coefficients fill 3 x 3 cells and the right sides 3 rows of 2.
      // Cell (3, 1) is therefore filled in the first grid and must keep its mark in the second.
      const bool inA = i <= 3 && j <= 3;
      const bool inB = i <= 3 && j <= 2;
      EXPECT_EQ(window.StringGrid1.Cell(j, i), inA ? GetParam().coefficient(i, j) : kMark)
          << "coefficient cell (" << j << ", " << i << ")";
      EXPECT_EQ(window.StringGrid2.Cell(j, i), inB ? GetParam().rightSide(i, j) : kMark)
          << "right-side cell (" << j << ", " << i << ")";
    }
  }
  EXPECT_EQ(window.StringGrid1.Cell(0, 1), "  1") << "header cells are left alone";
  EXPECT_EQ(window.StringGrid2.Cell(2, 0), "  2");
  // A fill neither asks nor reports anything when it succeeds.
  EXPECT_TRUE(dialogs.Events().empty());
}

TEST_P(FillCommandTest, OrderZeroWritesNoCell) {
  // The column count stays at its start-up value of 1, so it is the order alone that leaves
  // nothing to fill.
  window.Edit1.SetText("0");
  MarkAllCells();
  Run();
  for (std::int64_t i = 1; i <= kMarkedSide; ++i) {
    for (std::int64_t j = 1; j <= kMarkedSide; ++j) {
      EXPECT_EQ(window.StringGrid1.Cell(j, i), kMark);
      EXPECT_EQ(window.StringGrid2.Cell(j, i), kMark);
    }
  }
}

TEST_P(FillCommandTest, NegativeColumnCountFillsOnlyTheCoefficients) {
  // The order stays at its start-up value of 3, which makes (3, 3) the last coefficient cell. A
  // negative count must act as an empty range for the right sides and not stop the coefficients
  // from being filled.
  window.Edit2.SetText("-1");
  MarkAllCells();
  Run();
  EXPECT_EQ(window.StringGrid1.Cell(3, 3), GetParam().coefficient(3, 3));
  for (std::int64_t j = 1; j <= kMarkedSide; ++j) EXPECT_EQ(window.StringGrid2.Cell(j, 1), kMark);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FillCommandTest,
    ::testing::Values(FillCommand{"New", &MainWindowCommands::Button4Click,
                                  [](std::int64_t, std::int64_t) { return std::string(); },
                                  [](std::int64_t, std::int64_t) { return std::string(); }},
                      // The test system: 2 on the diagonal, 1 elsewhere, B column j = (n + 1) * j.
                      FillCommand{"Autofill", &MainWindowCommands::Button5Click,
                                  [](std::int64_t i, std::int64_t j) {
                                    return std::string(i == j ? "2.00" : "1.00");
                                  },
                                  [](std::int64_t, std::int64_t j) {
                                    // With n = 3 a row of coefficients sums to 2 + 1 + 1 = 4, so
                                    // right sides of 4 * j make each unknown equal to j. Only j =
                                    // 1 and j = 2 reach this function, because it is called just
                                    // for cells inside B.
                                    return std::string(j == 1 ? "4.00" : "8.00");
                                  }},
                      FillCommand{"AutoZero", &MainWindowCommands::Button6Click,
                                  [](std::int64_t, std::int64_t) { return std::string("0.00"); },
                                  [](std::int64_t, std::int64_t) { return std::string("0.00"); }}),
    CaseName());

TEST_F(MainWindowTest, NewCommandDropsTheLabelsPeriodAndReleasesTheMatrices) {
  // Order 0 has no cell to empty, yet the label and the matrices must be reset all the same.
  for (const char* order : {"3", "0"}) {
    window.Edit1.SetText(order);
    window.Label5Caption = "changed";
    window.Label5Colour = 0xFF0000;
    // The lengths are set after the order is typed, because a size change releases the matrices by
    // itself and the zeros checked below would then say nothing about the command.
    problem.Augmented.SetLength(4);
    problem.Solution.SetLength(2);
    problem.Shown.SetLength(2);
    commands.Button4Click();
    EXPECT_EQ(window.Label5Caption, "Столбцы  правой части ( В )") << "order " << order;
    EXPECT_EQ(window.Label5Colour, 0x000080u);
    EXPECT_EQ(problem.Augmented.Length(), 0);
    EXPECT_EQ(problem.Solution.Length(), 0);
    EXPECT_EQ(problem.Shown.Length(), 0);
  }
}

TEST_F(MainWindowTest, AutofillOfALargerSystemScalesTheRightSides) {
  window.Edit1.SetText("9");
  window.Edit2.SetText("3");
  commands.Button5Click();
  // The first and the last row stand for the rest: n + 1 = 10, times 1 for column 1 and times 3
  // for column 3.
  for (std::int64_t i : {1, 9}) {
    EXPECT_EQ(window.StringGrid2.Cell(1, i), "10.00");
    EXPECT_EQ(window.StringGrid2.Cell(3, i), "30.00");
  }
}

// A million unknowns make 10^12 cells, more texts than any machine holds:
// filling them is refused before a cell is written, emptying them is not.
TEST_F(MainWindowTest, FillingMoreCellsThanMemoryHoldsIsOutOfMemory) {
  window.StringGrid1.SetCell(1, 1, kMark);
  window.StringGrid2.SetCell(1, 1, kMark);
  window.Edit1.SetText("1000000");
  for (void (MainWindowCommands::*fill)() :
       {&MainWindowCommands::Button5Click, &MainWindowCommands::Button6Click}) {
    // RunCommand turns the failure into an error dialog and returns false, so the loop can go on
    // to the second fill.
    EXPECT_FALSE(RunCommand(dialogs, [&] { (commands.*fill)(); }));
    const ScriptedDialogs::Event& error = dialogs.Events().back();
    // The text is compared only up to the figure for the machine, which varies. 32 * 10^12 bytes
    // divided by 2^40 gives 29.1, written with a decimal comma.
    EXPECT_EQ(error.kind, ScriptedDialogs::Kind::Error);
    // 10^12 texts of 32 bytes.
    EXPECT_TRUE(error.text.starts_with(
        "Out of memory.\r\nДля этого нужно 29,1 ТБ памяти, а машина может дать "))
        << error.text;
    // This cell lies inside the size, so the surviving mark shows that the fill was refused before
    // reaching it.
    EXPECT_EQ(window.StringGrid1.Cell(1, 1), kMark);
  }
  // The order is still a million here: emptying succeeds where filling was refused.
  commands.Button4Click();
  EXPECT_EQ(window.StringGrid1.Cell(1, 1), "");
  EXPECT_EQ(window.StringGrid2.Cell(1, 1), "");
}

TEST_F(MainWindowTest, FillCommandsLeaveTheMatricesAlone) {
  for (void (MainWindowCommands::*fill)() :
       {&MainWindowCommands::Button5Click, &MainWindowCommands::Button6Click}) {
    // Allocated anew in each pass, so the second fill is checked on matrices of full length too.
    AllocArrays(problem);
    problem.Augmented[0] = 7;
    (commands.*fill)();
    // Order 3 with one right-side column gives 3 rows of 3 + 1 elements, 12 in all.
    ASSERT_EQ(problem.Augmented.Length(), 12);
    EXPECT_EQ(problem.Augmented[0], 7);
  }
}

}  // namespace
