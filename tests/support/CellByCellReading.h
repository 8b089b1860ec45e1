#pragma once

#include <cstdint>
#include <string_view>

#include "text/TextGrid.h"

// The reading of a data file's row done literally, a text per cell, as a
// check of the one that splits lines in one pass: each cell takes the text
// before the next space and the rest loses that space and its blanks, or
// takes "" when no space is left; the last right-side cell, or without right
// sides the last coefficient when no space is left for it, takes the rest.
// `line` fills data row `row` of both grids for n coefficients and m right
// sides (negative counts as 0).
void ReadRowCellByCell(std::string_view line, std::int64_t n, std::int64_t m, std::int64_t row,
                       TextGrid& coefficients, TextGrid& rightSides);

// Rows `firstRow` .. n, which the file has no line for, emptied within n and m.
void EmptyRowsCellByCell(std::int64_t firstRow, std::int64_t n, std::int64_t m,
                         TextGrid& coefficients, TextGrid& rightSides);
