#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Unit2.h"

// What the results window's grid shows: n + 1 rows and m + 1 columns, header
// labels "  i" / "  j", and cell (j, i) = FormatGeneral(Shown(i, j)). Cells are
// formatted when asked for, so only what the view shows is ever formatted.
class ResultsTable {
 public:
  explicit ResultsTable(const ProblemState& problem) : problem_(problem) {}

  // The results window's FormActivate: takes the sizes from the state.
  void FormActivate();

  std::int64_t RowCount() const { return rows_; }
  std::int64_t ColCount() const { return columns_; }
  // Header cells hold labels, (0, 0) is empty, data cells the numbers.
  std::string Cell(std::int64_t column, std::int64_t row, std::string_view separator) const;
  // For a data cell of a solution, its component's bound when that is
  // certain of fewer digits than the column in norm (ComponentNote); empty
  // for every other cell.
  std::string Note(std::int64_t column, std::int64_t row, std::string_view separator) const;
  // For a data cell of a proven solution, its proven interval (ProofNote);
  // empty for every other cell.
  std::string ProofNote(std::int64_t column, std::int64_t row, std::string_view separator) const;

  // For each data column j = 1 .. m (element j - 1) that Shown holds, the
  // distinct forms of its cell texts with every digit written as '0'. How wide a text shows
  // depends on little more than its form, and a column of thousands of
  // numbers has a few dozen forms: a view measures these, not every cell.
  std::vector<std::vector<std::string>> DataTextForms(std::string_view separator) const;

 private:
  const ProblemState& problem_;
  std::int64_t rows_ = 1;
  std::int64_t columns_ = 1;
};
