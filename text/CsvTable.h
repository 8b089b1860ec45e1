#pragma once

#include <string_view>

#include "text/MatrixTable.h"

// A table of numbers in CSV, as spreadsheets write it (RFC 4180): fields
// between separators, a field in double quotes may hold separators, line
// breaks and doubled quotes. MatrixTable.h has what the readers share.

// Reads the cells of a CSV text. The separator is the first of tab, ';' and
// ',' that the first non-empty line holds outside quotes (',' when it holds
// none, a single column). With ';' or tab a spreadsheet in a Russian locale
// writes decimal commas: a cell that becomes a number when its comma is a
// point ("12,5") gets the point. Blanks around a cell are dropped, empty
// lines are skipped, and a first row that holds no number (a row of column
// names) is skipped too. Cells are the fields' texts otherwise; quotes are
// removed. Refuses nothing: the rows' lengths are the caller's to check.
TableReading ReadCsv(std::string_view bytes, Progress& progress = NoProgress());

// Writes the matrix as CSV: each row's numbers in `form` between
// `separator`s, every row ended by CR LF. A number's text never needs quotes
// as long as the separator is no character of it: ';' with any form, ','
// with forms that write '.'.
void WriteCsv(const MatrixView& matrix, const NumberForm& form, char separator,
              const ByteSink& sink, Progress& progress = NoProgress());
