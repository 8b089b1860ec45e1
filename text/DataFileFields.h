#pragma once

#include <cstdint>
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

// A row line split into n coefficient texts and m right-side texts. When no
// space is left, each further cell gets "" and the rest of the line lands in
// the last right-side cell, trailing blanks included. With m <= 0 the rest
// of the line has no cell and is dropped.
std::vector<std::string> SplitRow(std::string_view line, std::int64_t n, std::int64_t m);
