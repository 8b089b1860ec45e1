#pragma once

#include <string>
#include <string_view>

// A spreadsheet or a keypad set to a Russian locale writes "12,5"; the grids
// and the data file read only '.'.

// An optional sign, digits with at most one ',' among or after them (at least
// one digit in all), and an optional exponent: "12,5", "-3", ",5", "1,5E3".
bool IsCommaNumber(std::string_view text);

// A typed cell's text as the grid keeps it: a plain number with a decimal
// comma gets a point, as pasted cells do; any other text stays as typed, for
// the next conversion to report.
std::string WithDecimalPoint(std::string text);
