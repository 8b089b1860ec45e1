/*
 * Tests how a TextGrid stores and gives back its data cells, both those at the start of a row and
 * those far to its right. One test replays random edits on a grid and on a plain map and compares
 * the two after every step. Others measure allocations and live bytes around single operations, so
 * the point where a count is taken matters as much as the operation. The last one reads a finished
 * grid from several threads at once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Fault.h"
#include "tests/support/AllocationCounter.h"
#include "text/TextGrid.h"

namespace {

constexpr std::int64_t kLastIntColumn = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kFarthest = std::numeric_limits<std::int64_t>::max();

// A text too long for the string's inner buffer, so it owns heap memory.
std::string LongText(std::int64_t k) { return "a text on the heap, number " + std::to_string(k); }

// The plain meaning of a grid's data cells: the texts that are not "".
class CellModel {
 public:
  // An empty text removes the entry, so the map holds no "" and Get can answer "" for whatever it
  // does not find.
  void Set(std::int64_t column, std::int64_t row, const std::string& text) {
    if (text.empty()) {
      cells_.erase({column, row});
    } else {
      cells_[{column, row}] = text;
    }
  }
  // All four bounds are inclusive; a block whose first bound is above its last matches nothing.
  void Empty(std::int64_t c1, std::int64_t c2, std::int64_t r1, std::int64_t r2) {
    std::erase_if(cells_, [&](const auto& cell) {
      const auto [column, row] = cell.first;
      return column >= c1 && column <= c2 && row >= r1 && row <= r2;
    });
  }
  std::string Get(std::int64_t column, std::int64_t row) const {
    const auto found = cells_.find({column, row});
    return found == cells_.end() ? "" : found->second;
  }

 private:
  std::map<std::pair<std::int64_t, std::int64_t>, std::string> cells_;
};

// Columns near the start of a row, where its leading cells lie, and far to
// its right, where cells are kept by column.
const std::int64_t kColumns[] = {1, 2, 3, 4, 5, 6, 7, 8, 999, 1000, 1001, kLastIntColumn};
constexpr std::int64_t kRows = 4;

// Draws the edits from a generator with a fixed seed, so a failing step comes up again on the next
// run with the same standard library.
class RandomEdits {
 public:
  std::int64_t Column() { return kColumns[Pick(std::size(kColumns))]; }
  std::int64_t Row() { return 1 + static_cast<std::int64_t>(Pick(kRows)); }
  // Two bounds are drawn independently, so blocks also come out reversed, starting below the first
  // data cell or ending at the largest 64-bit value.
  std::int64_t ColumnBound() {
    const std::int64_t bounds[] = {-1, 0, 1, 2, 3, 5, 8, 9, 1000, kLastIntColumn, kFarthest};
    return bounds[Pick(std::size(bounds))];
  }
  std::int64_t RowBound() {
    const std::int64_t bounds[] = {-1, 0, 1, 2, 3, kRows, kFarthest};
    return bounds[Pick(std::size(bounds))];
  }
  // The empty text stands in the list twice, so two draws in five clear a cell rather than fill
  // it.
  std::string Text() {
    const std::string texts[] = {"", "", "1", "-2.5", LongText(static_cast<std::int64_t>(Pick(9)))};
    return texts[Pick(std::size(texts))];
  }
  // Gives 0 to 6 texts, so a row write can also be empty.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts(Pick(7));
    for (std::string& text : texts) text = Text();
    return texts;
  }
  // The count must be at least 1: count - 1 is unsigned and would wrap around at 0.
  std::size_t Pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
  }

 private:
  std::mt19937 random_{20240611};
};

// Random writes, row writes and emptied blocks over near and far columns
// must read back as the plain model of texts by cell does.
TEST(TextGridRows, RandomEditsReadBackAsTheModelOfCells) {
  TextGrid grid(6, kRows + 1);
  CellModel model;
  RandomEdits edits;
  // Both header texts are written once and checked after the last step; no edit in between may
  // touch them.
  grid.SetCell(0, 1, "row header");
  grid.SetCell(1, 0, "column header");
  for (int step = 0; step < 20000; ++step) {
    const std::size_t edit = edits.Pick(3);
    if (edit == 0) {
      const std::int64_t column = edits.Column();
      const std::int64_t row = edits.Row();
      const std::string text = edits.Text();
      grid.SetCell(column, row, text);
      model.Set(column, row, text);
    } else if (edit == 1) {
      const std::int64_t row = edits.Row();
      const std::vector<std::string> texts = edits.Texts();
      grid.SetRowCells(row, texts);
      for (std::size_t k = 0; k < texts.size(); ++k) {
        // The first text goes into column 1. Cells after the last text keep what they held: a
        // write of 2 texts leaves column 3 alone.
        model.Set(static_cast<std::int64_t>(k) + 1, row, texts[k]);
      }
    } else {
      const std::int64_t c1 = edits.ColumnBound(), c2 = edits.ColumnBound();
      const std::int64_t r1 = edits.RowBound(), r2 = edits.RowBound();
      grid.EmptyCells(c1, c2, r1, r2);
      // Emptying spares row 0 and column 0, so the model's block starts at the first data cell at
      // the earliest.
      model.Empty(std::max<std::int64_t>(c1, 1), c2, std::max<std::int64_t>(r1, 1), r2);
    }
    // The 4 rows by 12 columns are compared after every step, so the step named in a failure is
    // the one that broke the grid.
    for (std::int64_t row = 1; row <= kRows; ++row) {
      for (const std::int64_t column : kColumns) {
        ASSERT_EQ(grid.Cell(column, row), model.Get(column, row))
            << "step " << step << " cell " << column << "," << row;
      }
    }
  }
  EXPECT_EQ(grid.Cell(0, 1), "row header");
  EXPECT_EQ(grid.Cell(1, 0), "column header");
}

TEST(TextGridRows, RowCellsBelowRowOneAreARangeFault) {
  TextGrid grid(3, 3);
  for (const std::int64_t row : {0, -1}) {
    EXPECT_THROW(grid.SetRowCells(row, {"x"}), Fault) << row;
  }
  // Address (1, 0) is a column header; a row write that took row 0 as a data row could have left
  // its text there.
  EXPECT_EQ(grid.Cell(1, 0), "");
}

TEST(TextGridRows, RowCellsIntoARowStoringNothingTakeTheTextsWithoutCopying) {
  TextGrid grid(4, 4);
  // Row 2 is written first, so that memory the grid needs to reach past row 1 can be there before
  // the count; row 1 itself still stores nothing.
  grid.SetCell(1, 2, "x");
  std::vector<std::string> texts = {LongText(1), LongText(2), LongText(3)};
  // The same address after the write proves that the buffer was moved. That works only for texts
  // on the heap, as a short one lies inside the string object.
  const char* firstText = texts[0].data();
  // Counted after the texts are built, since building them allocates.
  const std::int64_t allocations = AllocationCounter::Allocations();
  grid.SetRowCells(1, std::move(texts));
  EXPECT_EQ(AllocationCounter::Allocations(), allocations);
  EXPECT_EQ(grid.Cell(1, 1).data(), firstText);
  EXPECT_EQ(grid.Cell(3, 1), LongText(3));
}

// What one row stores once it holds `cells` by column, bookkeeping included.
std::int64_t BytesOfRowWith(const std::vector<std::int64_t>& cells) {
  TextGrid grid(3, 3);
  // A write and its emptying come first, so what the grid keeps from its first use falls into the
  // bytes before, not into the cost of the cells.
  grid.SetCell(1, 1, "x");
  grid.EmptyCells(1, 1, 1, 1);
  const std::int64_t before = AllocationCounter::LiveBytes();
  for (const std::int64_t column : cells) grid.SetCell(column, 1, "x");
  return AllocationCounter::LiveBytes() - before;
}

TEST(TextGridRows, ACellAtTheLastIntColumnCostsAboutWhatOneNearTheStartDoes) {
  const std::int64_t near = BytesOfRowWith({2});
  const std::int64_t far = BytesOfRowWith({kLastIntColumn});
  const std::int64_t both = BytesOfRowWith({1, kLastIntColumn - 1, kLastIntColumn});
  // The allowance for one far cell beyond the cost of a near one; the row with two far cells gets
  // it twice.
  constexpr std::int64_t kOneMapNode = 128;
  EXPECT_LE(far, near + kOneMapNode);
  EXPECT_LE(both, near + 2 * kOneMapNode);
}

TEST(TextGridRows, EmptyingCellsAtTheEndOfARowGivesTheirMemoryBack) {
  TextGrid grid(101, 3);
  grid.SetCell(1, 1, "x");
  grid.EmptyCells(1, 1, 1, 1);
  // The level that the last emptying must reach again to the byte.
  const std::int64_t empty = AllocationCounter::LiveBytes();
  for (std::int64_t c = 1; c <= 100; ++c) grid.SetCell(c, 1, LongText(c));
  grid.SetCell(kLastIntColumn, 1, LongText(0));
  const std::int64_t full = AllocationCounter::LiveBytes();

  grid.EmptyCells(51, kLastIntColumn, 1, 1);
  // Columns 51 to 100 and the far one make 51 texts, and none is shorter than LongText(0), so at
  // least that many characters must be freed.
  EXPECT_LE(AllocationCounter::LiveBytes(),
            full - 51 * static_cast<std::int64_t>(LongText(0).size()));
  EXPECT_EQ(grid.Cell(50, 1), LongText(50));
  grid.EmptyCells(0, 50, 0, 1);
  EXPECT_EQ(AllocationCounter::LiveBytes(), empty);
  EXPECT_EQ(grid.Cell(1, 1), "");
}

// Emptying costs what the rows store: a block of every column and row
// allocates nothing and visits only the stored rows.
TEST(TextGridRows, EmptyingTheWholeGridTouchesOnlyTheStoredCells) {
  TextGrid grid(1000000, 1000000);
  grid.SetCell(3, 1, "a");
  grid.SetCell(kLastIntColumn, 2, "b");
  grid.SetCell(0, 2, "header");
  const std::int64_t allocations = AllocationCounter::Allocations();
  // The bounds lie far outside the size and take in the header addresses too, yet the header in
  // row 2 must survive.
  grid.EmptyCells(-kFarthest, kFarthest, -kFarthest, kFarthest);
  EXPECT_EQ(AllocationCounter::Allocations(), allocations);
  EXPECT_EQ(grid.Cell(3, 1), "");
  EXPECT_EQ(grid.Cell(kLastIntColumn, 2), "");
  EXPECT_EQ(grid.Cell(0, 2), "header");
}

// Many threads read the data cells, near and far ones, while one reads the
// header cells, as the conversion does.
TEST(TextGridRows, DataCellsReadTheSameFromManyThreadsAtOnce) {
  constexpr std::int64_t kSide = 60;
  TextGrid grid(kSide + 1, kSide + 1);
  grid.LabelRowHeaders(kSide);
  grid.LabelColumnHeaders(kSide);
  const auto text = [](std::int64_t column, std::int64_t row) {
    return LongText(column * 1000 + row);
  };
  for (std::int64_t r = 1; r <= kSide; ++r) {
    // The step differs by row: row 3 fills every column, row 1 every second and row 2 every third,
    // so there are gaps to read as well.
    for (std::int64_t c = 1; c <= kSide; c += 1 + r % 3) grid.SetCell(c, r, text(c, r));
    grid.SetCell(kLastIntColumn - r, r, text(kLastIntColumn - r, r));
  }
  const auto readsBack = [&](std::int64_t firstRow) {
    for (std::int64_t r = firstRow; r <= kSide; ++r) {
      for (std::int64_t c = 1; c <= kSide; ++c) {
        // Mirrors the writing loop: in row 1 the step is 2, so columns 1, 3, 5 are written and
        // column 2 reads "".
        const bool written = (c - 1) % (1 + r % 3) == 0;
        if (grid.Cell(c, r) != (written ? text(c, r) : "")) return false;
      }
      if (grid.Cell(kLastIntColumn - r, r) != text(kLastIntColumn - r, r)) return false;
    }
    return true;
  };
  // One char for each thread: the elements of a vector<bool> share words, so writes from different
  // threads would race.
  std::vector<char> sameTexts(8, false);
  {
    // The jthreads join when this block ends, so the results are complete before they are checked.
    std::vector<std::jthread> readers;
    for (std::size_t t = 0; t < sameTexts.size(); ++t) {
      // Thread t starts at row t + 1, so the threads overlap on most rows but are not in step.
      readers.emplace_back([&, t] { sameTexts[t] = readsBack(1 + static_cast<std::int64_t>(t)); });
    }
    for (std::int64_t k = 1; k <= kSide; ++k) {
      EXPECT_EQ(grid.Cell(0, k), grid.Cell(k, 0));
    }
  }
  for (std::size_t t = 0; t < sameTexts.size(); ++t) EXPECT_TRUE(sameTexts[t]) << t;
}

}  // namespace
