/*
 * Cuts one line into cells from left to right, the coefficients first and then the right sides.
 * Both loops draw on the same shrinking view, so their order decides which cell gets which text.
 */
#include "tests/support/CellByCellReading.h"

#include <algorithm>
#include <string>

namespace {

// The cast keeps bytes above 127 from turning negative where char is signed and passing for
// blanks.
std::string_view Blankless(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
  return s;
}

}  // namespace

void ReadRowCellByCell(std::string_view line, std::int64_t n, std::int64_t m, std::int64_t row,
                       TextGrid& coefficients, TextGrid& rightSides) {
  n = std::max<std::int64_t>(n, 0);
  m = std::max<std::int64_t>(m, 0);
  std::string_view s = Blankless(line);
  const auto next = [&s](bool takesTheRest) {
    const std::size_t p = s.find(' ');
    if (takesTheRest) return std::string(s);
    // The view stays uncut here: for "7" with n = 1 and m = 1 the coefficient gets "" and the
    // right side "7".
    if (p == std::string_view::npos) return std::string();
    std::string cell(s.substr(0, p));
    s = Blankless(s.substr(p + 1));
    return cell;
  };
  for (std::int64_t j = 1; j <= n; ++j) {
    const bool takesTheRest = m == 0 && j == n && s.find(' ') == std::string_view::npos;
    coefficients.SetCell(j, row, next(takesTheRest));
  }
  for (std::int64_t j = 1; j <= m; ++j) rightSides.SetCell(j, row, next(j == m));
}

void EmptyRowsCellByCell(std::int64_t firstRow, std::int64_t n, std::int64_t m,
                         TextGrid& coefficients, TextGrid& rightSides) {
  for (std::int64_t r = firstRow; r <= n; ++r) {
    for (std::int64_t j = 1; j <= n; ++j) coefficients.SetCell(j, r, "");
    for (std::int64_t j = 1; j <= m; ++j) rightSides.SetCell(j, r, "");
  }
}
