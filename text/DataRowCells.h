#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/TextGrid.h"

// The cells one data file row sets in one grid's data row: cells
// 1 .. leading.size() get the leading texts, the cells after them up to
// `count` get "", except cell `count`, which gets `last` when it is set.
// Kept this way, a row costs what its line holds, whatever the sizes are.
struct GridRowCells {
  std::vector<std::string> leading;
  std::optional<std::string> last;
  std::int64_t count = 0;

  void ApplyTo(TextGrid& grid, std::int64_t row);
};

// A row line of a data file split for the coefficient grid and the right
// side grid, as SplitRowFields splits it for n and m (negative sizes count
// as 0). Without right-side columns a written row ends with its last
// coefficient, so that cell takes the rest of the line, as the last
// right-side cell otherwise does; the file then reads back as written.
struct DataRowCells {
  GridRowCells coefficients;
  GridRowCells rightSides;
};
DataRowCells SplitDataRow(std::string_view line, std::int64_t n, std::int64_t m);
