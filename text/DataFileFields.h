#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a data file's lines split into fields. "Leading blanks" are every
// leading character with a code from 0 to 32; fields are separated by the
// first space (code 32) only.

std::string_view WithoutLeadingBlanks(std::string_view text);

// The header line split into the order text (before the first space) and the
// column-count text (all after that space, without leading blanks).
struct HeaderFields {
  std::string orderText;
  std::string rhsCountText;
};
HeaderFields SplitHeader(std::string_view line);

// A row line split into n coefficient cells and then m right-side cells. Each
// cell but the last right-side one takes the text before the next space;
// once no space is left, each further such cell gets "", and the rest of the
// line lands in the last right-side cell, trailing blanks included. With
// m <= 0 the rest of the line has no cell and is dropped.
//
// The cells that get "" are not listed, so the split costs what the line
// holds, whatever n and m are: `cut` holds the texts of cells 1 .. cut.size(),
// every cell after them up to cell n + m - 1 gets "", and `last` is the text
// of cell n + m when m > 0 (n and m counted from 0 when negative).
struct RowFields {
  std::vector<std::string> cut;
  std::optional<std::string> last;
};
RowFields SplitRowFields(std::string_view line, std::int64_t n, std::int64_t m);

// The same split with one text per cell, n + m texts: for short rows.
std::vector<std::string> SplitRow(std::string_view line, std::int64_t n, std::int64_t m);
