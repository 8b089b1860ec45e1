/*
 * Builds an edit as a list of cell texts, from a pasted block or from areas to empty, and writes
 * such a list in a separate step.
 */
#include "ui/commands/CellChanges.h"

void ChangeCells(TextGrid& grid, const CellChanges& changes) {
  for (const CellChange& change : changes) grid.SetCell(change.column, change.row, change.text);
}

CellChanges PastedCells(const CellBlock& block, std::int64_t column, std::int64_t row) {
  CellChanges changes;
  for (std::size_t r = 0; r < block.size(); ++r) {
    for (std::size_t c = 0; c < block[r].size(); ++c) {
      changes.push_back(
          {column + static_cast<std::int64_t>(c), row + static_cast<std::int64_t>(r), block[r][c]});
    }
  }
  return changes;
}

std::optional<CellChanges> EmptiedCells(const TextGrid& grid, const std::vector<CellArea>& areas) {
  // Counted before any cell is visited: two distant areas count as the whole block around both.
  if (BoundingArea(areas).CellCount() > kMostCellsAtOnce) return std::nullopt;
  CellChanges changes;
  for (const CellArea& area : areas) {
    for (std::int64_t row = area.top; row <= area.bottom; ++row) {
      for (std::int64_t column = area.left; column <= area.right; ++column) {
        // The grid is not changed here, so overlapping areas list a shared cell twice.
        if (!grid.Cell(column, row).empty()) changes.push_back({column, row, ""});
      }
    }
  }
  return changes;
}
