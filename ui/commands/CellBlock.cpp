/*
 * Turns clipboard text into rows of cells and an area of grid cells back into text. Pasted text is
 * cut into line views, then each line into owned strings, with one separator chosen for the whole
 * text. Copying runs the other way: the caller's function supplies each cell, and the block
 * gathered is joined into one string. Nothing is kept between calls.
 */
#include "ui/commands/CellBlock.h"

#include <algorithm>
#include <utility>

#include "ui/commands/DecimalComma.h"

namespace {

// The views point into the caller's text, which must outlive them. Empty text gives no lines,
// while "a\n\nb" gives three, the middle one empty.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    // A last line without LF has end == size, so end + 1 would step past the text.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

// Empty cells keep their column: "1\t\t3" gives "1", "", "3".
std::vector<std::string> SplitAtTabs(std::string_view line) {
  std::vector<std::string> cells;
  for (std::size_t tab; (tab = line.find('\t')) != std::string_view::npos;) {
    cells.emplace_back(line.substr(0, tab));
    line.remove_prefix(tab + 1);
  }
  cells.emplace_back(line);
  return cells;
}

std::vector<std::string> SplitAtSpaces(std::string_view line) {
  std::vector<std::string> cells;
  while (true) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find(' '), line.size());
    cells.emplace_back(line.substr(0, end));
    line.remove_prefix(end);
  }
  if (cells.empty()) cells.emplace_back();
  return cells;
}

}  // namespace

CellBlock ParseCellBlock(std::string_view text) {
  // Decided once for all lines: beside a tabbed line, a line "1 2" stays one cell.
  const bool hasTab = text.find('\t') != std::string_view::npos;
  CellBlock block;
  for (std::string_view line : Lines(text)) {
    std::vector<std::string>& row =
        block.emplace_back(hasTab ? SplitAtTabs(line) : SplitAtSpaces(line));
    for (std::string& cell : row) cell = WithDecimalPoint(std::move(cell));
  }
  return block;
}

std::string CellBlockText(const CellBlock& block) {
  std::string text;
  for (std::size_t r = 0; r < block.size(); ++r) {
    if (r > 0) text += '\n';
    for (std::size_t c = 0; c < block[r].size(); ++c) {
      if (c > 0) text += '\t';
      text += block[r][c];
    }
  }
  return text;
}

CellArea BoundingArea(const std::vector<CellArea>& areas) {
  // Right and bottom lie one before left and top, so CellCount() is 0 and CopiedText gives an
  // empty string.
  if (areas.empty()) return {1, 1, 0, 0};
  CellArea bounds = areas.front();
  // Gaps count too: single cells (1,1) and (3,3) give an area of 9 cells.
  for (const CellArea& area : areas) {
    bounds.left = std::min(bounds.left, area.left);
    bounds.top = std::min(bounds.top, area.top);
    bounds.right = std::max(bounds.right, area.right);
    bounds.bottom = std::max(bounds.bottom, area.bottom);
  }
  return bounds;
}

std::optional<std::string> CopiedText(const CellArea& area, const CellText& cell) {
  // Checked before any cell is asked for or stored.
  if (area.CellCount() > kMostCellsAtOnce) return std::nullopt;
  CellBlock block;
  for (std::int64_t row = area.top; row <= area.bottom; ++row) {
    auto& line = block.emplace_back();
    for (std::int64_t column = area.left; column <= area.right; ++column) {
      line.push_back(cell(column, row));
    }
  }
  return CellBlockText(block);
}
