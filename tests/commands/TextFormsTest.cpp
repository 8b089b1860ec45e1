/*
 * Pins down how the cells of each column reduce to distinct forms with digits written as 0, while
 * callbacks watch that no cell past a row's stored end is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "text/TextGrid.h"
#include "ui/commands/TextForms.h"

namespace {

std::vector<std::vector<std::string>> SortedForms(std::vector<std::vector<std::string>> forms) {
  for (auto& column : forms) std::ranges::sort(column);
  return forms;
}

// A grid as the main window's fit reads it: only as far as each row stores.
TEST(ColumnTextForms, GiveEachColumnsDistinctFormsAndReadNoCellPastARowsEnd) {
  TextGrid grid(5, 5);
  grid.SetRowCells(1, {"12.5", "x", "", "7"});
  grid.SetRowCells(2, {"3.25", "-1E5"});
  // Column 1 now holds 12.5, 3.25 and 99.9; the first and last share the form 00.0, so three texts
  // leave two forms.
  grid.SetCell(1, 4, "99.9");
  std::atomic<int> pastTheEnd{0};
  const auto forms = ColumnTextForms(
      5, 4,
      [&](std::int64_t column, std::int64_t row) {
        if (column > grid.LastStoredColumn(row)) ++pastTheEnd;
        return grid.Cell(column, row);
      },
      [&](std::int64_t row) { return grid.LastStoredColumn(row); });
  EXPECT_EQ(SortedForms(forms), (std::vector<std::vector<std::string>>{
                                    {"0.00", "00.0"}, {"-0E0", "x"}, {""}, {"0"}, {}}));
  EXPECT_EQ(pastTheEnd, 0);
}

// The read callback would give a text for any cell, so empty columns show that a stored end of 0
// kept it out.
TEST(ColumnTextForms, AGridWithNoTextGivesEmptyColumns) {
  const auto forms = ColumnTextForms(
      3, 100'000, [](std::int64_t, std::int64_t) { return std::string("read"); },
      [](std::int64_t) { return std::int64_t{0}; });
  EXPECT_EQ(forms, std::vector<std::vector<std::string>>(3));
}

}  // namespace
