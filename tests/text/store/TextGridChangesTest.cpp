/*
 * Checks what a TextGrid records about the cells its writes changed. A table pairs writes with the
 * spans they must leave; for each entry the test prepares a new grid, takes away the changes of
 * that preparation, runs the writes and takes the changes twice. Data cells and the two header
 * lines have spans of their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "text/TextGrid.h"

namespace {

using Span = TextGrid::Span;
using Changes = TextGrid::Changes;

// An empty span prints nothing, so a failure shows just the spans that hold changes, such as
// "columns 1-3 rows 2-4".
void PrintSpan(const char* name, const Span& span, std::ostream& out) {
  if (!span.Empty()) out << name << ' ' << span.first << '-' << span.last << ' ';
}

}  // namespace

// GoogleTest finds PrintTo by argument-dependent lookup in the namespace of TextGrid, so it stands
// outside the unnamed one.
void PrintTo(const Changes& changes, std::ostream* out) {
  PrintSpan("columns", changes.columns, *out);
  PrintSpan("rows", changes.rows, *out);
  PrintSpan("row headers", changes.rowHeaders, *out);
  PrintSpan("column headers", changes.columnHeaders, *out);
}

namespace {

Changes DataBlock(Span columns, Span rows) {
  Changes changes;
  changes.columns = columns;
  changes.rows = rows;
  return changes;
}

Changes Headers(Span rows, Span columns) {
  Changes changes;
  changes.rowHeaders = rows;
  changes.columnHeaders = columns;
  return changes;
}

struct ChangesCase {
  const char* name;
  std::function<void(TextGrid&)> write;
  Changes changes;
};

const ChangesCase kChangesCases[] = {
    {"a new text in a cell", [](TextGrid& g) { g.SetCell(2, 3, "x"); }, DataBlock({2, 2}, {3, 3})},
    {"the text the cell holds", [](TextGrid& g) { g.SetCell(2, 3, "2,3"); }, {}},
    {"an empty text in a cell never written", [](TextGrid& g) { g.SetCell(9, 9, ""); }, {}},
    {"two cells apart",
     [](TextGrid& g) {
       // Each axis is joined on its own: columns 1 and 3 give 1-3, rows 4 and 2 give 2-4, though a
       // cell such as (2, 3) was not written.
       g.SetCell(1, 4, "x");
       g.SetCell(3, 2, "y");
     },
     DataBlock({1, 3}, {2, 4})},
    {"a cell outside the size", [](TextGrid& g) { g.SetCell(9, 8, "x"); },
     DataBlock({9, 9}, {8, 8})},
    {"a row written whole, also its texts that stay",
     [](TextGrid& g) {
       // Cell (1, 2) already holds "1,2", yet the span starts at column 1; SetCell with an equal
       // text counts nothing.
       g.SetRowCells(2, {"1,2", "b"});
     },
     DataBlock({1, 2}, {2, 2})},
    {"a block emptied, as far as its rows store cells",
     [](TextGrid& g) { g.EmptyCells(2, 9, 4, 9); }, DataBlock({2, 5}, {4, 5})},
    {"a block that stores nothing emptied", [](TextGrid& g) { g.EmptyCells(7, 9, 1, 9); }, {}},
    {"labels up to a larger count", [](TextGrid& g) { g.LabelRowHeaders(8); }, Headers({6, 8}, {})},
    {"labels up to a smaller count", [](TextGrid& g) { g.LabelColumnHeaders(3); }, {}},
    {"an explicit header text", [](TextGrid& g) { g.SetCell(4, 0, "mine"); }, Headers({}, {4, 4})},
    {"labels over explicit header texts",
     [](TextGrid& g) {
       g.SetCell(0, 2, "old");
       g.SetCell(0, 4, "old");
       // Without this take the two explicit writes alone would already give rows 2-4. After it,
       // rows 1, 3 and 5 still hold their labels, so labelling changes rows 2 and 4.
       g.TakeChanges();
       g.LabelRowHeaders(5);
     },
     Headers({2, 4}, {})},
    {"the corner", [](TextGrid& g) { g.SetCell(0, 0, "corner"); }, {}},
    {"sizes",
     [](TextGrid& g) {
       g.SetRowCount(20);
       g.SetColCount(2);
     },
     {}},
};

// On a 5 x 5 grid labelled and filled, whose changes are taken, each case's
// writes give its changes; and then none until the next write.
TEST(TextGridChanges, EachWriteCountsTheCellsItChanged) {
  for (const ChangesCase& c : kChangesCases) {
    TextGrid grid(6, 6);
    grid.LabelRowHeaders(5);
    grid.LabelColumnHeaders(5);
    for (std::int64_t r = 1; r <= 5; ++r) {
      for (std::int64_t k = 1; k <= 5; ++k) {
        grid.SetCell(k, r, std::to_string(k) + "," + std::to_string(r));
      }
    }
    grid.TakeChanges();
    c.write(grid);
    EXPECT_EQ(grid.TakeChanges(), c.changes) << c.name;
    EXPECT_EQ(grid.TakeChanges(), Changes{}) << c.name;
  }
}

}  // namespace
