#pragma once

#include <string_view>

#include "text/MatrixTable.h"

// A dense or sparse real matrix in the Matrix Market exchange format (NIST):
// the banner "%%MatrixMarket matrix <format> <field> <symmetry>", comment
// lines that start with '%', a size line, then the entries. MatrixTable.h
// has what the readers share.

// Whether the text starts with the banner's "%%MatrixMarket".
bool IsMatrixMarket(std::string_view bytes);

// Reads the matrix into a table of its M rows and N columns. The banner's
// words count in any case. Formats: "array" (M N, then the entries column
// after column) and "coordinate" (M N L, then L lines "i j value", from 1;
// the entries not given are "0"). Fields: "real", "double" and "integer";
// "complex" is refused as kMatrixMarketComplex, "pattern" as
// kMatrixMarketPattern. Symmetries: "general"; "symmetric" (and
// "hermitian", the same for real values), whose entries on and below the
// diagonal are copied above it; "skew-symmetric", whose entries below the
// diagonal are copied above it with the other sign and whose diagonal is "0".
// Blank lines are skipped. Refusals name the line: a banner it cannot read, a
// symmetric matrix that is not square, a size line that is not two (three)
// counts, an entry line that is not "i j value" within the size, an entry
// given twice, and fewer or more entries than the size says. Values are kept
// as texts, so that a value that is no number is the conversion's to report.
// "Out of memory" when the machine cannot hold M x N cells.
TableReading ReadMatrixMarket(std::string_view bytes, Progress& progress = NoProgress());

// Writes the matrix as "matrix array real general": the banner, the size
// line "rows columns", then one number in `form` a line, column after
// column; every line ends in LF.
void WriteMatrixMarket(const MatrixView& matrix, const NumberForm& form, const ByteSink& sink,
                       Progress& progress = NoProgress());
