#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/solve/StandardOutput.h"
#include "core/axtype.h"
#include "text/DataText.h"

// How slau-solve writes what the window would show. Writes go through the
// stream's buffer; nothing here flushes. A write to the standard output that
// fails raises its Fault (StandardOutput).

// Rows i = 1 .. n, each x(i, 1) .. x(i, m) separated by one space, in
// FormatGeneral with '.', or with `hex` in C's %La form of the exact value.
void WriteMatrix(StandardOutput& out, const axtype& matrix, std::int32_t n, std::int32_t m,
                 bool hex);

// Every line of the data text followed by CR LF, as the write command saves it.
void WriteDataText(StandardOutput& out, const DataText& text);

// A message box's or error box's text as lines: each "\r\n" becomes a line
// break, and the text ends with one.
void WriteMessage(std::FILE* out, std::string_view text);

// slau-solve --output without --data: creates or replaces the file at `path`
// (ReplaceFile, with its faults) with each n x m table of `tables` (row-major)
// in the format its name asks for (TableFormatOfName; a text matrix for
// other names) with every digit (FormatRoundTrip), an empty line between
// two tables.
void SaveResultTables(const std::string& path, const std::vector<std::vector<Extended>>& tables,
                      std::int32_t n, std::int32_t m);
