#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/MatrixTable.h"

// The formats a file of the system may come in, told apart by content.
enum class FileFormat { kDataFile, kMatrixMarket, kCsv, kTextMatrix };

// The format of a file's text: our data file when its first line is a valid
// header (DataFile::IsHeader), or two whole numbers alone between blanks,
// ',' or ';' (a header written wrongly, "3,1"); Matrix Market when it starts with
// "%%MatrixMarket"; CSV when its first line that is neither blank nor a
// '#' or '%' comment holds a tab, ';' or ','; a text matrix when that line
// holds two or more numbers and nothing else. Anything else is taken for a
// data file, whose reader then tells what is wrong with its header.
FileFormat FormatOfContent(std::string_view bytes);

// The table format of a text taken for a table, never kDataFile: Matrix
// Market by its banner, CSV by a tab, ';' or ',' in its first line that is
// neither blank nor a comment, a text matrix otherwise.
FileFormat TableFormatOfContent(std::string_view bytes);

// Reads a text in one of the table formats (not kDataFile) with its reader.
TableReading ReadTable(std::string_view bytes, FileFormat format,
                       Progress& progress = NoProgress());

// Whether the table holds a system [A | B]: n rows of n + m cells, m >= 1.
// Refuses as RectangularShape does, and a table of no more columns than rows
// as kTooFewColumns (`expected` rows, `cells` columns).
TableRefusal SystemShape(const TextTable& table);

// The table formats a matrix is written in.
enum class TableFormat { kCsvSemicolon, kCsvComma, kTextMatrix, kMatrixMarket };

// The table format a file's name asks for, whatever the case of its
// extension: ".csv" CSV with ';', ".mtx" Matrix Market; nothing for others.
std::optional<TableFormat> TableFormatOfName(std::string_view path);

// Hands the matrix in that format, each number in `form`, to `sink`.
void WriteTable(TableFormat format, const MatrixView& matrix, const NumberForm& form,
                const ByteSink& sink, Progress& progress = NoProgress());

// Creates or replaces the file at `path` (ReplaceFile, with its faults) with
// the matrix in that format, each number in `form`. Progress counts rows
// (Matrix Market: columns); a cancel (Cancelled) leaves the old file.
void SaveTable(const std::string& path, TableFormat format, const MatrixView& matrix,
               const NumberForm& form, Progress& progress = NoProgress());
