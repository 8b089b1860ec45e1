/*
 * Checks that a ChangeRecord attached to a TextGrid notes its cell writes, so that Undo and Redo
 * move the grid between its texts before and after. Each change in the table runs through the same
 * order of calls: attach, change, detach with a null pointer, Close, then Undo and Redo in turn.
 * Separate tests cover writes that leave nothing to note, the memory of a large fill, and a record
 * that passes its limit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "text/ChangeRecord.h"
#include "text/TextGrid.h"

namespace {

constexpr std::int64_t kSide = 12;  // cells read back, header cells and beyond the size

using Snapshot = std::vector<std::string>;

Snapshot Cells(const TextGrid& grid) {
  Snapshot cells;
  for (std::int64_t r = 0; r < kSide; ++r) {
    for (std::int64_t c = 0; c < kSide; ++c) cells.push_back(grid.Cell(c, r));
  }
  // Column 60 lies outside the square read above; without this read a wrong text there would go
  // unseen.
  cells.push_back(grid.Cell(60, 3));
  return cells;
}

// A 6 × 6 grid whose cells hold texts here and there, one far to the right.
TextGrid StartingGrid() {
  TextGrid grid(6, 6);
  grid.LabelRowHeaders(5);
  grid.SetCell(1, 1, "a");
  grid.SetCell(2, 1, "b");
  grid.SetCell(3, 2, "c");
  // Cells beyond the 6 × 6 size keep their texts too, and undoing must restore them like the
  // others.
  grid.SetCell(9, 9, "beyond the size");
  grid.SetCell(60, 3, "far");
  return grid;
}

struct ChangeCase {
  const char* name;
  std::function<void(TextGrid&)> change;
};

const ChangeCase kChanges[] = {
    {"OneCellWritten", [](TextGrid& g) { g.SetCell(2, 3, "x"); }},
    {"ACellFarToTheRightWritten", [](TextGrid& g) { g.SetCell(60, 3, "near"); }},
    {"ACellEmptied", [](TextGrid& g) { g.SetCell(2, 1, ""); }},
    {"RowsFilled",
     [](TextGrid& g) {
       for (std::int64_t r = 1; r <= 5; ++r) g.SetRowCells(r, std::vector<std::string>(5, "1.00"));
     }},
    {"ARowFilledShorterThanItsTexts",
     [](TextGrid& g) { g.SetRowCells(1, std::vector<std::string>{"z"}); }},
    {"ABlockEmptied", [](TextGrid& g) { g.EmptyCells(2, 3, 1, 4); }},
    {"EveryCellEmptied", [](TextGrid& g) { g.EmptyCells(1, 100, 1, 100); }},
    {"TheSameCellWrittenTwice",
     [](TextGrid& g) {
       // Undo must go back to "a", not to "first", and Redo must end at "second", although another
       // cell is written in between.
       g.SetCell(1, 1, "first");
       g.SetCell(1, 2, "other");
       g.SetCell(1, 1, "second");
     }},
    {"ABlockEmptiedAndWrittenAgain",
     [](TextGrid& g) {
       g.EmptyCells(1, 3, 1, 2);
       g.SetRowCells(1, std::vector<std::string>{"p", "q"});
     }},
    {"LongTexts",
     [](TextGrid& g) {
       g.SetCell(1, 1, std::string(300, 'x'));
       g.SetCell(2, 1, std::string(70000, 'y'));
       g.SetCell(3, 1, std::string(127, 'w'));
     }},
};

class ChangeRecordTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeRecordTest, UndoGivesBackTheCellsBeforeAndRedoTheCellsAfter) {
  TextGrid grid = StartingGrid();
  const Snapshot before = Cells(grid);
  ChangeRecord changes;
  grid.RecordChangesIn(&changes);
  GetParam().change(grid);
  // Recording ends before Undo and Redo, which write to the grid themselves.
  grid.RecordChangesIn(nullptr);
  changes.Close();
  const Snapshot after = Cells(grid);
  // A case that changed nothing would pass the comparisons below without testing anything.
  ASSERT_FALSE(changes.Empty());

  // The second round shows that Undo and Redo leave the record fit for use again.
  for (int round = 0; round < 2; ++round) {
    changes.Undo(grid);
    EXPECT_EQ(Cells(grid), before);
    changes.Redo(grid);
    EXPECT_EQ(Cells(grid), after);
  }
}

// The names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Changes, ChangeRecordTest, testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChangeRecord, WritesThatKeepATextAndHeaderCellsAreNotNoted) {
  TextGrid grid = StartingGrid();
  ChangeRecord changes;
  grid.RecordChangesIn(&changes);
  grid.SetCell(1, 1, "a");
  grid.SetCell(4, 4, "");
  grid.EmptyCells(4, 8, 3, 8);
  grid.SetRowCells(1, std::vector<std::string>{"a", "b"});
  // Column 0 and row 0 are headers: even a new text there stays out of the history, so Undo does
  // not bring back the old one.
  grid.SetCell(0, 2, "row header");
  grid.SetCell(2, 0, "column header");
  grid.LabelColumnHeaders(5);
  EXPECT_TRUE(changes.Empty());
}

// The history of a fill of order 2000 must cost what its cells hold, not
// the size of a std::string a cell.
TEST(ChangeRecord, AFillOfOrder2000OverEmptyCellsKeepsSixBytesACell) {
  constexpr std::int64_t kOrder = 2000;
  TextGrid grid(kOrder + 1, kOrder + 1);
  ChangeRecord changes;
  // Taken after the grid and the record exist, so only what the fill adds is counted.
  const std::int64_t liveBefore = AllocationCounter::LiveBytes();
  grid.RecordChangesIn(&changes);
  for (std::int64_t r = 1; r <= kOrder; ++r) {
    std::vector<std::string> row(kOrder, "1.00");
    row[static_cast<std::size_t>(r - 1)] = "2.00";
    grid.SetRowCells(r, std::move(row));
  }
  grid.RecordChangesIn(nullptr);
  changes.Close();
  const double cells = double{kOrder} * kOrder;
  // For 4,000,000 cells of four characters each, the record must report between 24,000,000 and
  // 24,200,000 bytes. The lower bound catches a count that leaves out part of what is noted.
  EXPECT_LE(static_cast<double>(changes.Bytes()), 6.05 * cells);
  EXPECT_GE(static_cast<double>(changes.Bytes()), 6 * cells);

  // Undone, the rows give back their memory: the grid then holds about
  // what it held before, and the history what it says.
  changes.Undo(grid);
  EXPECT_EQ(grid.Cell(kOrder, kOrder), "");
  const double held = static_cast<double>(AllocationCounter::LiveBytes() - liveBefore);
  EXPECT_LE(held, 1.1 * static_cast<double>(changes.Bytes()) + 200'000) << held;
}

TEST(ChangeRecord, ANotePastTheLimitKeepsNothingAndStopsTheRecord) {
  TextGrid grid = StartingGrid();
  const Snapshot before = Cells(grid);
  ChangeRecord changes(1000);
  grid.RecordChangesIn(&changes);
  // The new texts alone come to 400 × 4 = 1600 characters, more than the limit of 1000, so the
  // record overflows during this loop.
  for (std::int64_t c = 1; c <= 400; ++c) grid.SetCell(c, 1, "1.00");
  grid.SetCell(1, 2, "later");
  grid.RecordChangesIn(nullptr);
  EXPECT_TRUE(changes.Overflowed());
  EXPECT_TRUE(changes.Empty());
  // The notes made before the overflow must be given up as well, not just the one that passed the
  // limit.
  EXPECT_LT(changes.Bytes(), sizeof(ChangeRecord) + 64);
  // With nothing kept, Undo must leave the grid as it is rather than take back part of the
  // changes.
  changes.Undo(grid);
  EXPECT_EQ(grid.Cell(1, 2), "later");
  EXPECT_NE(Cells(grid), before);
}

}  // namespace
