#include "ui/commands/TextForms.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "core/ParallelRows.h"

namespace {

struct RowExtent {
  std::int64_t lastColumn;
  std::int64_t row;
};

// The rows that hold a text, longest first and in order among equals, so
// that a column reads only the rows that reach it.
std::vector<RowExtent> RowsByExtent(std::int64_t rows,
                                    const std::function<std::int64_t(std::int64_t)>& lastColumn) {
  std::vector<RowExtent> extents;
  for (std::int64_t row = 1; row <= rows; ++row) {
    if (const std::int64_t last = lastColumn(row); last > 0) extents.push_back({last, row});
  }
  std::ranges::stable_sort(extents, std::greater<>(), &RowExtent::lastColumn);
  return extents;
}

}  // namespace

std::string TextForm(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }, '0');
  return text;
}

std::vector<std::vector<std::string>> ColumnTextForms(
    std::int64_t columns, std::int64_t rows, const CellText& cell,
    const std::function<std::int64_t(std::int64_t row)>& lastColumn) {
  std::vector<std::vector<std::string>> forms(
      static_cast<std::size_t>(std::max<std::int64_t>(columns, 0)));
  const std::vector<RowExtent> extents = RowsByExtent(rows, lastColumn);
  const std::int64_t reached = extents.empty() ? 0 : std::min(columns, extents.front().lastColumn);
  // Columns on several threads: a grid of 2000 x 2000 has four million texts.
  RunRows(reached, std::ssize(extents), NoProgress(), [&](std::int64_t c) {
    std::unordered_set<std::string> seen;
    for (const RowExtent& extent : extents) {
      if (extent.lastColumn <= c) break;
      seen.insert(TextForm(cell(c + 1, extent.row)));
    }
    forms[static_cast<std::size_t>(c)].assign(seen.begin(), seen.end());
    return true;
  }).RethrowRaised();
  return forms;
}
