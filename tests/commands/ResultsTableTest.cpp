/*
 * Pins how the results grid turns the problem state into cells: its size, the labels in row 0 and
 * column 0, the numbers taken from Shown, and the distinct text shapes of a column. The tests fill
 * Order, RhsCount and Shown by hand, with no solve. The order of calls matters: the sizes are set
 * first, FormActivate then takes them over, and after that the cells are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "core/Unit2.h"
#include "tests/support/CaseName.h"
#include "text/NumberText.h"
#include "ui/commands/ResultsTable.h"

namespace {

// n and m go into Order and RhsCount; rows and columns are the expected grid size, one more than
// each for the labels. They are 64-bit because 2147483647 + 1 does not fit in 32 bits.
struct TableSize {
  const char* name;
  std::int32_t n;
  std::int32_t m;
  std::int64_t rows;
  std::int64_t columns;
};

class ResultsTableSizeTest : public ::testing::TestWithParam<TableSize> {};

TEST_P(ResultsTableSizeTest, TakesItsSizeFromTheProblemWhenActivated) {
  const TableSize& c = GetParam();
  ProblemState problem;
  ResultsTable table(problem);
  // Set after the table is built, to show that it reads the state at activation and not in its
  // constructor.
  problem.Order = c.n;
  problem.RhsCount = c.m;
  EXPECT_EQ(table.RowCount(), 1) << "sizes are taken only on activation";
  table.FormActivate();
  EXPECT_EQ(table.RowCount(), c.rows);
  EXPECT_EQ(table.ColCount(), c.columns);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResultsTableSizeTest,
                         ::testing::Values(TableSize{"Default", 3, 1, 4, 2},
                                           TableSize{"NoRightSides", 2, 0, 3, 1},
                                           TableSize{"Empty", 0, 0, 1, 1},
                                           TableSize{"NegativeKeepsOneEach", -3, -2, 1, 1},
                                           TableSize{"LargestDoesNotWrap", 2147483647, 2147483647,
                                                     std::int64_t{2147483648},
                                                     std::int64_t{2147483648}}),
                         CaseName());

TEST(ResultsTableTest, ShowsLabelsAndShownInTheGivenSeparator) {
  ProblemState problem;
  problem.Order = 2;
  problem.RhsCount = 3;
  AllocArrays(problem);
  // Gives the six cells different values, 0.5 to 5.5, so that a swapped row and column would show.
  // Cell takes the column first: Cell(3, 1) is row 1, column 3, which is element 2, or 2.5.
  for (std::int64_t k = 0; k < 6; ++k) problem.Shown[k] = 0.5L + static_cast<long double>(k);
  ResultsTable table(problem);
  table.FormActivate();

  EXPECT_EQ(table.Cell(0, 0, ","), "");
  EXPECT_EQ(table.Cell(0, 2, ","), "  2");
  EXPECT_EQ(table.Cell(3, 0, ","), "  3");
  // Row i, column j shows Shown(i, j), stored row after row.
  EXPECT_EQ(table.Cell(1, 1, ","), "0,5");
  EXPECT_EQ(table.Cell(3, 1, ","), "2,5");
  EXPECT_EQ(table.Cell(1, 2, ","), "3,5");
  EXPECT_EQ(table.Cell(3, 2, "."), FormatGeneral(5.5L, "."));
  EXPECT_EQ(table.Cell(4, 1, ","), "") << "outside the table";
  EXPECT_EQ(table.Cell(1, 3, ","), "");
}

TEST(ResultsTableTest, ReleasedMatrixReadsAsEmptyCells) {
  ProblemState problem;
  problem.Order = 2;
  problem.RhsCount = 1;
  // Shown has no elements here, so data cells are empty while the labels still follow from the
  // sizes.
  ResultsTable table(problem);
  table.FormActivate();
  EXPECT_EQ(table.Cell(1, 2, "."), "");
  EXPECT_EQ(table.Cell(0, 2, "."), "  2");
}

TEST(ResultsTableTest, TextFormsAreEachColumnsDistinctTextsWithDigitsAsZero) {
  ProblemState problem;
  problem.Order = 4;
  problem.RhsCount = 2;
  AllocArrays(problem);
  // Row after row, so column 1 gets 1, 7, 9, -4 and column 2 gets -2.5, -3.5, 1e-20, 0.25. The two
  // negative values in column 2 share the form "-0,0", which is listed once.
  const long double values[] = {1, -2.5L, 7, -3.5L, 9, 1e-20L, -4, 0.25L};
  std::copy(std::begin(values), std::end(values), problem.Shown.Data());
  ResultsTable table(problem);
  table.FormActivate();
  std::vector<std::vector<std::string>> forms = table.DataTextForms(",");
  ASSERT_EQ(forms.size(), 2u);
  // Sorted because the order of the forms within a column is not part of what is tested.
  for (auto& column : forms) std::sort(column.begin(), column.end());
  EXPECT_EQ(forms[0], (std::vector<std::string>{"-0", "0"}));
  EXPECT_EQ(forms[1], (std::vector<std::string>{"-0,0", "0,00", "0E-00"}));
}

TEST(ResultsTableTest, TextFormsLeaveOutWhatShownDoesNotHold) {
  ProblemState problem;
  problem.Order = 3;
  problem.RhsCount = 2;
  problem.Shown.SetLength(2);  // the first row only
  // Becomes "-0E000". Rows 2 and 3 lie past the two elements held and add no form.
  problem.Shown[1] = -1e300L;
  ResultsTable table(problem);
  table.FormActivate();
  const std::vector<std::vector<std::string>> forms = table.DataTextForms(".");
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(forms[0], std::vector<std::string>{"0"});
  EXPECT_EQ(forms[1], std::vector<std::string>{"-0E000"});
}

}  // namespace
