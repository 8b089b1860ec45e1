#pragma once

#include <string>

// A spreadsheet or a keypad set to a Russian locale writes "12,5"; the grids
// and the data file read only '.'.

// A typed or pasted cell's text as the grid keeps it: a text that is no
// number but becomes one when its single comma is replaced by a point
// ("12,5", " -1,5E3", ",5") is kept with the point; any other text stays as
// it is, for the next conversion to report. "Number" is what ParseReal
// reads, so a text kept with its point is one the conversion takes.
std::string WithDecimalPoint(std::string text);
