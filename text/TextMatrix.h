#pragma once

#include <string_view>

#include "text/MatrixTable.h"

// A text matrix as numpy's savetxt and Octave's save -ascii write it: one row
// a line, numbers between blanks. MatrixTable.h has what the readers share.

// Reads the cells of a text matrix: each line's runs of characters other
// than space and tab. Lines that are empty or blank, and comment lines,
// whose first character after blanks is '#' (numpy's header and footer) or
// '%' (Octave's), are skipped, and so is a first row that holds no number
// (the names of the columns). A cell with a decimal comma, as a text editor
// in a Russian locale has it ("12,5"), gets a point. Refuses nothing: the
// rows' lengths are the caller's to check.
TableReading ReadTextMatrix(std::string_view bytes, Progress& progress = NoProgress());

// Writes the matrix as savetxt does with delimiter ' ': each row's numbers in
// `form` between single spaces, every row ended by LF.
void WriteTextMatrix(const MatrixView& matrix, const NumberForm& form, const ByteSink& sink,
                     Progress& progress = NoProgress());
