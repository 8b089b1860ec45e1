/*
 * Tests the contract of TextGrid cell by cell: sizes, reads and writes inside and outside them,
 * header labels, range faults and memory. Row 0 and column 0 are the header lines and count in the
 * size, so a grid of size 5 has data cells 1 to 4. The size is separate from what is stored:
 * writing outside does not grow it and shrinking does not drop texts. The memory tests compare
 * counts of the AllocationCounter before and after an operation.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Fault.h"
#include "tests/support/AllocationCounter.h"
#include "text/TextGrid.h"

namespace {

constexpr std::int64_t kMillion = 1000000;

std::string TextOf(std::int64_t column, std::int64_t row) {
  return std::to_string(column) + "," + std::to_string(row);
}

// Writes TextOf(c, r) into every data cell of the grid's size.
void FillData(TextGrid& grid) {
  for (std::int64_t r = 1; r < grid.RowCount(); ++r) {
    for (std::int64_t c = 1; c < grid.ColCount(); ++c) grid.SetCell(c, r, TextOf(c, r));
  }
}

// A size asked for and the size the grid must then report; what is below 1 becomes 1, which leaves
// just the header line.
struct CountCase {
  std::int64_t asked;
  std::int64_t kept;
};

const CountCase kCountCases[] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {kMillion + 1, kMillion + 1}};

TEST(TextGrid, SizesAreKeptAtLeastOne) {
  for (const CountCase& c : kCountCases) {
    TextGrid grid(c.asked, c.asked);
    EXPECT_EQ(grid.ColCount(), c.kept) << c.asked;
    EXPECT_EQ(grid.RowCount(), c.kept) << c.asked;
    // The setters must apply the same lower limit as the constructor, here starting from another
    // size.
    TextGrid resized(4, 4);
    resized.SetColCount(c.asked);
    resized.SetRowCount(c.asked);
    EXPECT_EQ(resized.ColCount(), c.kept) << c.asked;
    EXPECT_EQ(resized.RowCount(), c.kept) << c.asked;
  }
}

TEST(TextGrid, ShrinkingAndGrowingBackShowsTheOldTextsAgain) {
  TextGrid grid(5, 5);
  FillData(grid);
  grid.SetColCount(1);
  grid.SetRowCount(3);
  // Row and column 4 are outside the size now, but the text is still readable.
  EXPECT_EQ(grid.Cell(4, 4), TextOf(4, 4));
  grid.SetColCount(5);
  grid.SetRowCount(5);
  for (std::int64_t r = 1; r < 5; ++r) {
    for (std::int64_t c = 1; c < 5; ++c) EXPECT_EQ(grid.Cell(c, r), TextOf(c, r));
  }
}

TEST(TextGrid, CellsOutsideTheSizeCanBeWrittenAndRead) {
  TextGrid grid(2, 2);
  const struct {
    std::int64_t column;
    std::int64_t row;
  } outside[] = {{7, 1}, {1, 9}, {30, 40}, {0, 12}, {12, 0}};
  // All cells are written before the first is read, so a write that displaced an earlier one would
  // show.
  for (const auto& cell : outside) {
    grid.SetCell(cell.column, cell.row, TextOf(cell.column, cell.row));
  }
  for (const auto& cell : outside) {
    EXPECT_EQ(grid.Cell(cell.column, cell.row), TextOf(cell.column, cell.row));
  }
  // These two are direct neighbours of the written cell (30, 40), one in its row and one in its
  // column.
  EXPECT_EQ(grid.Cell(29, 40), "");
  EXPECT_EQ(grid.Cell(30, 39), "");
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_EQ(grid.RowCount(), 2);
}

TEST(TextGrid, ANeverWrittenCellReadsEmpty) {
  TextGrid grid(3, 3);
  grid.SetCell(2, 2, "x");
  for (const std::int64_t far :
       {std::int64_t{0}, std::int64_t{1}, std::int64_t{3}, kMillion * kMillion}) {
    EXPECT_EQ(grid.Cell(far, 1), "") << far;
    EXPECT_EQ(grid.Cell(1, far), "") << far;
  }
  EXPECT_EQ(grid.Cell(0, 0), "");
}

// What a fit of the columns reads: every cell after it must read "".
TEST(TextGrid, NoRowHoldsATextAfterItsLastStoredColumn) {
  TextGrid grid(3, 3);
  grid.SetCell(2, 1, "a");
  grid.SetCell(kMillion, 3, "far");
  grid.SetCell(0, 4, "header");
  grid.SetRowCells(5, {"x", "y"});
  EXPECT_EQ(grid.LastStoredColumn(1), 2);
  EXPECT_EQ(grid.LastStoredColumn(2), 0);
  EXPECT_EQ(grid.LastStoredColumn(3), kMillion);
  // Row 4 holds only a header text; column 0 does not count, so the answer is 0 as for a row never
  // written.
  EXPECT_EQ(grid.LastStoredColumn(4), 0);
  EXPECT_EQ(grid.LastStoredColumn(5), 2);
  // A row far past the stored ones and the header row also answer 0 and are no fault.
  EXPECT_EQ(grid.LastStoredColumn(kMillion), 0);
  EXPECT_EQ(grid.LastStoredColumn(0), 0);
  // Emptying the far cell must take the last column back to 0, not leave it at a million.
  grid.EmptyCells(1, kMillion, 3, 3);
  EXPECT_EQ(grid.LastStoredColumn(3), 0);
}

TEST(TextGrid, ANegativeAddressIsARangeFault) {
  TextGrid grid(3, 3);
  // Each pair is a column and a row; one negative part is enough for the fault, even when the
  // other is valid.
  const std::int64_t addresses[][2] = {{-1, 0}, {0, -1}, {-1, -1}, {2, -5}};
  for (const auto& a : addresses) {
    EXPECT_THROW(grid.Cell(a[0], a[1]), Fault);
    EXPECT_THROW(grid.SetCell(a[0], a[1], "x"), Fault);
  }
}

TEST(TextGrid, CornerAndHeaderCellsHoldTheirOwnTexts) {
  TextGrid grid(3, 3);
  grid.SetCell(0, 0, "corner");
  grid.SetCell(0, 2, "row 2");
  grid.SetCell(2, 0, "column 2");
  grid.SetCell(2, 2, "data");
  EXPECT_EQ(grid.Cell(0, 0), "corner");
  EXPECT_EQ(grid.Cell(0, 2), "row 2");
  EXPECT_EQ(grid.Cell(2, 0), "column 2");
  EXPECT_EQ(grid.Cell(2, 2), "data");
  EXPECT_EQ(grid.Cell(0, 1), "");
  EXPECT_EQ(grid.Cell(1, 0), "");
}

TEST(TextGrid, LabelsGoIntoTheirHeaderLineOnly) {
  TextGrid grid(13, 13);
  grid.LabelRowHeaders(12);
  // A label is two spaces and the number, not padded to a common width: 9 gives "  9" and 12 gives
  // "  12".
  const struct {
    std::int64_t k;
    const char* label;
  } labels[] = {{1, "  1"}, {9, "  9"}, {12, "  12"}};
  for (const auto& l : labels) {
    EXPECT_EQ(grid.Cell(0, l.k), l.label);
    // Row labels must not leak into the column header of the same number.
    EXPECT_EQ(grid.Cell(l.k, 0), "");
  }
  EXPECT_EQ(grid.Cell(0, 13), "");
  EXPECT_EQ(grid.Cell(0, 0), "");
  grid.LabelColumnHeaders(12);
  for (const auto& l : labels) EXPECT_EQ(grid.Cell(l.k, 0), l.label);
  EXPECT_EQ(grid.Cell(1, 1), "");
}

TEST(TextGrid, LabelsWrittenOncePersistWhenTheCountShrinks) {
  TextGrid grid(6, 6);
  grid.LabelRowHeaders(5);
  grid.LabelRowHeaders(3);
  EXPECT_EQ(grid.Cell(0, 5), "  5");
  EXPECT_EQ(grid.Cell(0, 6), "");
}

TEST(TextGrid, AnExplicitHeaderTextWinsUntilThatCellIsLabelledAgain) {
  TextGrid grid(6, 6);
  grid.LabelRowHeaders(5);
  grid.LabelColumnHeaders(5);
  grid.SetCell(0, 4, "mine");
  // An empty text counts as explicit too: this cell must then read "", not fall back to "  4".
  grid.SetCell(4, 0, "");
  // Labelling up to 3 stops short of cell 4, so both explicit texts stay; the later calls up to 4
  // reach it and replace them.
  grid.LabelRowHeaders(3);
  grid.LabelColumnHeaders(3);
  EXPECT_EQ(grid.Cell(0, 4), "mine");
  EXPECT_EQ(grid.Cell(4, 0), "");
  grid.LabelRowHeaders(4);
  grid.LabelColumnHeaders(4);
  EXPECT_EQ(grid.Cell(0, 4), "  4");
  EXPECT_EQ(grid.Cell(4, 0), "  4");
}

TEST(TextGrid, LabellingReplacesTextsWrittenBefore) {
  TextGrid grid(4, 4);
  grid.SetCell(0, 2, "old");
  // Row 7 lies past the count labelled below, so its text must stay.
  grid.SetCell(0, 7, "beyond");
  grid.LabelRowHeaders(3);
  EXPECT_EQ(grid.Cell(0, 2), "  2");
  EXPECT_EQ(grid.Cell(0, 7), "beyond");
}

TEST(TextGrid, CellReferencesStayValidWhileOtherCellsAreRead) {
  TextGrid grid(4, 4);
  grid.LabelRowHeaders(3);
  grid.SetCell(1, 1, "a");
  // Cell returns a reference, so reading further labels must not move or overwrite the texts
  // already handed out.
  const std::string& label1 = grid.Cell(0, 1);
  const std::string& label2 = grid.Cell(0, 2);
  const std::string& data = grid.Cell(1, 1);
  for (std::int64_t k = 1; k <= 3; ++k) grid.Cell(0, k);
  EXPECT_EQ(label1, "  1");
  EXPECT_EQ(label2, "  2");
  EXPECT_EQ(data, "a");
}

TEST(TextGrid, SizingAndLabellingAMillionRowsAllocatesNothing) {
  TextGrid grid(4, 4);
  // Cells are filled before the count is taken, so the grid already stores data when it is
  // resized.
  FillData(grid);
  const std::int64_t allocations = AllocationCounter::Allocations();
  grid.SetRowCount(kMillion + 1);
  grid.SetColCount(kMillion + 1);
  grid.LabelRowHeaders(kMillion);
  grid.LabelColumnHeaders(kMillion);
  EXPECT_EQ(grid.Cell(1, kMillion), "");
  EXPECT_EQ(AllocationCounter::Allocations(), allocations);
  // Read after the count is compared: labelling must allocate nothing, while making the text of a
  // label on reading may.
  EXPECT_EQ(grid.Cell(0, kMillion), "  1000000");
}

TEST(TextGrid, WritingAnEmptyTextIntoACellNeverWrittenStoresNothing) {
  TextGrid grid(kMillion, kMillion);
  const std::int64_t allocations = AllocationCounter::Allocations();
  // Touches 99 cells on the diagonal, from (1000, 1000) to (99000, 99000), each in a row of its
  // own.
  for (std::int64_t k = 1; k < 100; ++k) grid.SetCell(k * 1000, k * 1000, "");
  EXPECT_EQ(AllocationCounter::Allocations(), allocations);
  grid.SetCell(5, 5, "x");
  grid.SetCell(5, 5, "");
  EXPECT_EQ(grid.Cell(5, 5), "");
}

// Short number texts fill a grid within its size; all the memory it then
// holds, divided by its cells, must stay near the size of one std::string.
TEST(TextGrid, AGridOfShortTextsCostsAtMost48BytesACell) {
  constexpr std::int64_t kSide = 300;
  // For 300 x 300 cells the limit comes to 4,320,000 bytes, with whatever the grid keeps for its
  // rows included.
  constexpr double kBytesPerCell = 48;
  const std::int64_t before = AllocationCounter::LiveBytes();
  {
    TextGrid grid(kSide + 1, kSide + 1);
    for (std::int64_t r = 1; r <= kSide; ++r) {
      for (std::int64_t c = 1; c <= kSide; ++c) grid.SetCell(c, r, "0.12345678");
    }
    const double perCell =
        static_cast<double>(AllocationCounter::LiveBytes() - before) / (kSide * kSide);
    EXPECT_LE(perCell, kBytesPerCell);
    EXPECT_EQ(grid.Cell(kSide, kSide), "0.12345678");
  }
  // The grid is destroyed at the end of the block, and every byte it held must be back.
  EXPECT_EQ(AllocationCounter::LiveBytes(), before);
}

}  // namespace
