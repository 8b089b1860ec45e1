/*
 * Checks what follows from typing into the two size fields: the order or column count is set, the
 * grids are resized, header labels are written and the matrices are released. Each grid has one
 * row and one column more than its data, for the headers. Text that is not a valid size keeps the
 * sizes and labels as they were but still releases the matrices. The helpers of the fixture fill
 * the matrices before a change and check afterwards that they are gone, in that order, since empty
 * matrices would prove nothing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/commands/CommandsFixture.h"
#include "tests/support/CaseName.h"
#include "text/NumberText.h"

namespace {

class MainWindowSizingTest : public MainWindowTest {
 protected:
  // Labels "  k" on the coefficient grid's rows and columns and on the
  // right-side grid's rows, for the first and the last k of order n.
  void ExpectOrderLabels(std::int64_t n) {
    // Checking only the two ends keeps this cheap for an order of a million or more. n must be at
    // least 1, because k = 0 would address the corner cell; for n = 1 the same labels are checked
    // twice.
    for (const std::int64_t k : {std::int64_t{1}, n}) {
      EXPECT_EQ(window.StringGrid1.Cell(0, k), HeaderLabel(k)) << "row " << k;
      EXPECT_EQ(window.StringGrid1.Cell(k, 0), HeaderLabel(k)) << "column " << k;
      EXPECT_EQ(window.StringGrid2.Cell(0, k), HeaderLabel(k)) << "right-side row " << k;
    }
  }

  void FillMatrices() {
    AllocArrays(problem);
    // Makes sure there is something to release. A failed ASSERT leaves only this helper, so the
    // calling test goes on.
    ASSERT_GT(problem.Augmented.Length(), 0);
  }

  void ExpectMatricesReleased() {
    EXPECT_EQ(problem.Augmented.Length(), 0);
    EXPECT_EQ(problem.Solution.Length(), 0);
    EXPECT_EQ(problem.Shown.Length(), 0);
  }
};

TEST_F(MainWindowSizingTest, StartUpGivesOrderThreeWithOneRightSideColumn) {
  EXPECT_EQ(problem.Order, 3);
  EXPECT_EQ(problem.RhsCount, 1);
  EXPECT_EQ(window.StringGrid1.ColCount(), 4);
  EXPECT_EQ(window.StringGrid1.RowCount(), 4);
  EXPECT_EQ(window.StringGrid2.ColCount(), 2);
  EXPECT_EQ(window.StringGrid2.RowCount(), 4);
  ExpectOrderLabels(3);
  EXPECT_EQ(window.StringGrid1.Cell(2, 0), "  2");
  EXPECT_EQ(window.StringGrid2.Cell(1, 0), "  1");
  EXPECT_EQ(window.StringGrid1.Cell(1, 1), "");
  ExpectMatricesReleased();
  EXPECT_TRUE(dialogs.Events().empty());
}

struct OrderText {
  const char* name;
  const char* text;
  std::int32_t order;
  // One more than the order but never below 1, so -4 gives 1. It is 64 bits wide because
  // 2147483647 + 1 does not fit the type of the order.
  std::int64_t gridSide;  // rows and columns of the coefficient grid
};

class OrderFieldTest : public MainWindowSizingTest,
                       public ::testing::WithParamInterface<OrderText> {};

TEST_P(OrderFieldTest, ValidTextSetsTheOrderTheGridsAndTheLabels) {
  const OrderText& c = GetParam();
  // Allocated for the start-up sizes, before the new text arrives, so that the release can be
  // seen.
  FillMatrices();
  window.Edit1.SetText(c.text);
  EXPECT_EQ(problem.Order, c.order);
  EXPECT_EQ(window.StringGrid1.RowCount(), c.gridSide);
  EXPECT_EQ(window.StringGrid1.ColCount(), c.gridSide);
  EXPECT_EQ(window.StringGrid2.RowCount(), c.gridSide);
  // The order does not affect the columns of the right sides: one data column and the header.
  EXPECT_EQ(window.StringGrid2.ColCount(), 2);
  // Orders 0 and -4 leave only the header row, which has no labels to check.
  if (c.order >= 1) ExpectOrderLabels(c.order);
  ExpectMatricesReleased();
}

// A leading space and a dollar sign for hexadecimal are accepted: "$10" is 16. With order 1000000
// the coefficient grid has about 10^12 positions, so resizing cannot afford to store a text for
// each.
INSTANTIATE_TEST_SUITE_P(Texts, OrderFieldTest,
                         ::testing::Values(OrderText{"Twelve", "12", 12, 13},
                                           OrderText{"LeadingSpace", " 5", 5, 6},
                                           OrderText{"Hexadecimal", "$10", 16, 17},
                                           OrderText{"Zero", "0", 0, 1},
                                           OrderText{"NegativeKeepsOneRow", "-4", -4, 1},
                                           OrderText{"Million", "1000000", 1000000, 1000001},
                                           OrderText{"LargestIntegerDoesNotWrap", "2147483647",
                                                     2147483647, std::int64_t{2147483648}}),
                         CaseName());

TEST_F(MainWindowSizingTest, TypingTwelveGoesThroughOrderOneThenTwelve) {
  // Typing 12 key by key passes through the valid text "1", which is acted on in full before the
  // second digit arrives.
  window.Edit1.SetText("1");
  EXPECT_EQ(problem.Order, 1);
  EXPECT_EQ(window.StringGrid1.RowCount(), 2);
  EXPECT_EQ(window.StringGrid1.ColCount(), 2);
  window.Edit1.SetText("12");
  EXPECT_EQ(problem.Order, 12);
  EXPECT_EQ(window.StringGrid1.RowCount(), 13);
  EXPECT_EQ(window.StringGrid2.RowCount(), 13);
  // Rows and columns 2 to 12 are new since order 1, so each label is checked here, not just the
  // first and the last.
  for (std::int64_t k = 1; k <= 12; ++k) {
    EXPECT_EQ(window.StringGrid1.Cell(0, k), HeaderLabel(k));
    EXPECT_EQ(window.StringGrid1.Cell(k, 0), HeaderLabel(k));
    EXPECT_EQ(window.StringGrid2.Cell(0, k), HeaderLabel(k));
  }
}

struct InvalidSizeText {
  const char* name;
  bool orderField;  // else the column-count field
  const char* text;
};

class InvalidSizeTextTest : public MainWindowSizingTest,
                            public ::testing::WithParamInterface<InvalidSizeText> {};

TEST_P(InvalidSizeTextTest, KeepsSizesAndCountsButReleasesTheMatrices) {
  const InvalidSizeText& c = GetParam();
  // Sizes other than the start-up 3 and 1, so falling back to those would not pass for keeping the
  // current ones.
  window.Edit1.SetText("5");
  window.Edit2.SetText("2");
  // Comes after both fields are set, since each valid size change releases the matrices again.
  FillMatrices();
  // A reference, because the text has to be set on the window's own field for the change to take
  // effect.
  TextField& field = c.orderField ? window.Edit1 : window.Edit2;
  field.SetText(c.text);
  EXPECT_EQ(problem.Order, 5);
  EXPECT_EQ(problem.RhsCount, 2);
  EXPECT_EQ(window.StringGrid1.RowCount(), 6);
  EXPECT_EQ(window.StringGrid1.ColCount(), 6);
  EXPECT_EQ(window.StringGrid2.RowCount(), 6);
  EXPECT_EQ(window.StringGrid2.ColCount(), 3);
  ExpectOrderLabels(5);
  ExpectMatricesReleased();
}

// "4 " is refused although " 5" is accepted: only a leading space is allowed. 2147483648 is one
// more than the largest order that is accepted.
INSTANTIATE_TEST_SUITE_P(Texts, InvalidSizeTextTest,
                         ::testing::Values(InvalidSizeText{"ClearedOrder", true, ""},
                                           InvalidSizeText{"SignAloneOrder", true, "-"},
                                           InvalidSizeText{"TrailingSpaceOrder", true, "4 "},
                                           InvalidSizeText{"CommaOrder", true, "3,1"},
                                           InvalidSizeText{"TooLargeOrder", true, "2147483648"},
                                           InvalidSizeText{"ClearedColumnCount", false, ""},
                                           InvalidSizeText{"LetterColumnCount", false, "x"}),
                         CaseName());

TEST_F(MainWindowSizingTest, ColumnCountSetsTheRightSideColumnsAndTheirLabels) {
  FillMatrices();
  window.Edit2.SetText("4");
  EXPECT_EQ(problem.RhsCount, 4);
  EXPECT_EQ(window.StringGrid2.ColCount(), 5);
  // The rows follow the order alone, so they stay at 3 + 1.
  EXPECT_EQ(window.StringGrid2.RowCount(), 4);
  for (std::int64_t k = 1; k <= 4; ++k) EXPECT_EQ(window.StringGrid2.Cell(k, 0), HeaderLabel(k));
  ExpectMatricesReleased();
}

TEST_F(MainWindowSizingTest, ColumnCountZeroLeavesOnlyTheHeaderColumn) {
  window.Edit2.SetText("0");
  EXPECT_EQ(problem.RhsCount, 0);
  // Nothing but the header column is left, while the rows stay as the order set them.
  EXPECT_EQ(window.StringGrid2.ColCount(), 1);
  EXPECT_EQ(window.StringGrid2.RowCount(), 4);
}

TEST_F(MainWindowSizingTest, ShrinkingAndGrowingBothFieldsKeepsEveryCellText) {
  window.Edit1.SetText("4");
  window.Edit2.SetText("2");
  // The texts name row then column, while SetCell takes the column first: "a14" is row 1, column
  // 4. The chosen cells lie in the last row, the last column and the corner, which shrinking to
  // order 3 and one column cuts off.
  window.StringGrid1.SetCell(4, 1, "a14");
  window.StringGrid1.SetCell(1, 4, "a41");
  window.StringGrid1.SetCell(4, 4, "a44");
  window.StringGrid2.SetCell(1, 4, "b41");
  window.StringGrid2.SetCell(2, 1, "b12");

  window.Edit1.SetText("3");
  window.Edit2.SetText("1");
  EXPECT_EQ(window.StringGrid1.RowCount(), 4);
  EXPECT_EQ(window.StringGrid2.ColCount(), 2);
  EXPECT_EQ(window.StringGrid1.Cell(4, 4), "a44") << "a cell outside the size can still be read";

  window.Edit1.SetText("4");
  window.Edit2.SetText("2");
  // Growing back must show the old texts, so shrinking may hide cells but not clear them.
  EXPECT_EQ(window.StringGrid1.Cell(4, 1), "a14");
  EXPECT_EQ(window.StringGrid1.Cell(1, 4), "a41");
  EXPECT_EQ(window.StringGrid1.Cell(4, 4), "a44");
  EXPECT_EQ(window.StringGrid2.Cell(1, 4), "b41");
  EXPECT_EQ(window.StringGrid2.Cell(2, 1), "b12");
}

TEST_F(MainWindowSizingTest, ChangingASizeAfterASolveKeepsTheTypedCells) {
  commands.Button5Click();
  // The answer has to be in place before the solve starts, as the dialogs are scripted in advance.
  dialogs.answers = {false};
  commands.Button1Click();
  // Without a solution in memory the release checked below would hold trivially.
  ASSERT_GT(problem.Solution.Length(), 0);
  window.Edit2.SetText("2");
  ExpectMatricesReleased();
  EXPECT_EQ(window.StringGrid1.Cell(1, 1), "2.00");
  // The fill gave (3 + 1) * 1 = 4 for column 1 at order 3, and the new column count does not
  // recompute it.
  EXPECT_EQ(window.StringGrid2.Cell(1, 3), "4.00");
}

}  // namespace
