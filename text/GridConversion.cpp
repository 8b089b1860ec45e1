#include "text/GridConversion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Fault.h"
#include "core/MatrixIndex.h"
#include "core/ParallelRows.h"
#include "text/DataFile.h"
#include "text/EchoedText.h"
#include "text/NumberText.h"

namespace {

// A size field's text as the header shows it: as typed when it parses,
// otherwise the size in force, so that the file always reads back.
std::string SizeText(std::string_view typed, std::int32_t inForce) {
  return ParseInteger(typed).Valid() ? std::string(typed) : std::to_string(inForce);
}

// The arrays must have been sized for n and m; anything else would write
// outside Augmented.
void RequireSizedArrays(const ProblemState& state) {
  const std::int64_t n = state.Order;
  const std::int64_t m = state.RhsCount;
  if (n > 0 && (m < 0 || state.Augmented.Length() < n * (n + m))) {
    throw Fault(FaultKind::kRangeCheck);
  }
}

// Column j of row i of the augmented matrix as a cell of one of the grids.
GridCellPlace PlaceInGrids(std::int64_t j, std::int64_t i, std::int64_t n) {
  if (j <= n) return {GridCellPlace::Grid::kCoefficients, j, i};
  return {GridCellPlace::Grid::kRightSides, j - n, i};
}

// Raises again what a cell's conversion raised; a Fault as a CellFault that
// tells the cell.
[[noreturn]] void RaiseAtCell(const std::exception_ptr& raised, const GridCellPlace& place) {
  try {
    std::rethrow_exception(raised);
  } catch (const Fault& fault) {
    throw CellFault(fault, place);
  }
}

}  // namespace

bool GridsStoreEveryCell(const ConversionSource& source, std::int32_t order,
                         std::int32_t rhsCount) {
  const std::int64_t n = std::max<std::int32_t>(order, 0);
  const std::int64_t m = std::max<std::int32_t>(rhsCount, 0);
  for (std::int64_t i = 1; i <= n; ++i) {
    if (!source.coefficients.RowStoresCells(i, n) || !source.rightSides.RowStoresCells(i, m)) {
      return false;
    }
  }
  return true;
}

ConversionResult GridsToText(const ConversionSource& source, ProblemState& state, DataText& buffer,
                             Progress& progress) {
  buffer.Clear();
  const ParsedInteger digits = ParseInteger(source.digitsText);
  if (!digits.Valid()) return {ConversionRefusal::kInvalidDigits, std::nullopt, {}};
  state.FileDigits = digits.value;
  // A conversion sure to stop at a cell not stored stores no value, so that
  // it needs no arrays.
  axtype* const augmented =
      GridsStoreEveryCell(source, state.Order, state.RhsCount) ? &state.Augmented : nullptr;
  if (augmented) RequireSizedArrays(state);

  buffer.Append(DataFileHeader(SizeText(source.orderText, state.Order),
                               SizeText(source.rhsCountText, state.RhsCount)));

  const std::int64_t n = std::max<std::int32_t>(state.Order, 0);
  const std::int64_t m = std::max<std::int32_t>(state.RhsCount, 0);
  const auto rows = static_cast<std::size_t>(n);
  std::vector<std::string> lines(rows);
  std::vector<const std::string*> invalidTexts(rows, nullptr);
  // Of each row that stopped: the column (of the augmented matrix) it stopped at.
  std::vector<std::int64_t> stoppedColumns(rows, 0);

  const auto convertRow = [&](std::int64_t row) {
    const std::int64_t i = row + 1;
    const auto cellValue = [&](std::int64_t k) -> std::optional<Extended> {
      const std::int64_t j = k + 1;
      const std::string& text =
          j <= n ? source.coefficients.Cell(j, i) : source.rightSides.Cell(j - n, i);
      ParsedReal parsed;
      try {
        parsed = ParseReal(text);
      } catch (const Fault&) {
        stoppedColumns[static_cast<std::size_t>(row)] = j;
        throw;
      }
      if (!parsed.Valid()) {
        invalidTexts[static_cast<std::size_t>(row)] = &text;
        stoppedColumns[static_cast<std::size_t>(row)] = j;
        return std::nullopt;
      }
      if (augmented) (*augmented)[ElementIndex(i, j, n + m)] = parsed.value;
      return parsed.value;
    };
    std::optional<std::string> line = DataRowLine(n + m, digits.value, cellValue);
    if (!line) return false;
    lines[static_cast<std::size_t>(row)] = std::move(*line);
    return true;
  };
  const RowPassEnd end = RunRows(n, n + m, progress, convertRow);

  for (std::int64_t row = 0; row < end.stoppedAt; ++row) {
    buffer.Append(std::move(lines[static_cast<std::size_t>(row)]));
  }
  if (end.stoppedAt == n) return {};
  const auto stopped = static_cast<std::size_t>(end.stoppedAt);
  const GridCellPlace place = PlaceInGrids(stoppedColumns[stopped], end.stoppedAt + 1, n);
  if (end.raised) RaiseAtCell(end.raised, place);
  return {ConversionRefusal::kInvalidNumber, place, EchoedText(*invalidTexts[stopped])};
}

ZeroedValues ValuesWrittenAsZero(const ProblemState& state, std::int32_t digits) {
  ZeroedValues zeroed;
  if (digits < 0) return zeroed;
  // A magnitude of 10^-d or more keeps a nonzero digit, so only those below
  // twice that (room for the power's rounding) are written out to see.
  const Extended candidatesBelow = 2 * std::pow(10.0L, -std::min(digits, kMostFixedDecimals));
  const std::int64_t n = std::max<std::int32_t>(state.Order, 0);
  const std::int64_t columns = n + std::max<std::int32_t>(state.RhsCount, 0);
  for (std::int64_t i = 1; i <= n; ++i) {
    for (std::int64_t j = 1; j <= columns; ++j) {
      const Extended value = state.Augmented[ElementIndex(i, j, columns)];
      if (value == 0 || std::fabs(value) >= candidatesBelow) continue;
      if (FormatFixed(value, digits).find_first_of("123456789") != std::string::npos) continue;
      if (zeroed.count++ == 0) zeroed.first = PlaceInGrids(j, i, n);
    }
  }
  return zeroed;
}
