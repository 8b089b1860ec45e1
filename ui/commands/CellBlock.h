#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A block of cell texts as the clipboard carries it between a grid and a
// spreadsheet or a text editor: rows of cells, the first row on top.
using CellBlock = std::vector<std::vector<std::string>>;

// Splits clipboard text into rows (lines; a CR before the LF is dropped, and
// a final line break ends the last row rather than starting an empty one) and
// the rows into cells. A spreadsheet separates cells by tabs, so text with a
// tab is split at every tab. Other text, a text editor's or a spreadsheet's
// single column, is split at runs of spaces: its cells are the runs of
// non-space characters. A line with no cell still gives one empty cell.
// Each cell is then kept as a typed one is (WithDecimalPoint): "12,5" becomes
// "12.5", whatever the other cells hold.
CellBlock ParseCellBlock(std::string_view text);

// The block as a spreadsheet takes it: cells between tabs, rows between line
// breaks.
std::string CellBlockText(const CellBlock& block);

// A rectangle of data cells, from (left, top) to (right, bottom), both
// corners included; columns and rows count from 1.
struct CellArea {
  std::int64_t left;
  std::int64_t top;
  std::int64_t right;
  std::int64_t bottom;

  std::int64_t CellCount() const { return (right - left + 1) * (bottom - top + 1); }
};

// The smallest area holding all of them; none gives an area of no cells.
CellArea BoundingArea(const std::vector<CellArea>& areas);

// Copy and Delete refuse a block of more cells than this: its texts alone
// would take hundreds of MB, and Qt's clipboard holds them twice more.
inline constexpr std::int64_t kMostCellsAtOnce = 10'000'000;

// The text of cell (column, row) of a grid.
using CellText = std::function<std::string(std::int64_t column, std::int64_t row)>;

// The texts of the area as CellBlockText writes them; nothing for an area of
// more than kMostCellsAtOnce cells.
std::optional<std::string> CopiedText(const CellArea& area, const CellText& cell);
