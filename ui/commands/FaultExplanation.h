#pragma once

#include <string>

class Fault;

// What a fault means for the user's system, in Russian, to follow the
// fault's own text in the error box: each line starts with the box's line
// break. Decided by the fault's kind, never by its text. Empty for faults
// that explain themselves, such as most file errors.
//   division by zero, invalid operation: the matrix is singular
//   overflow: numbers beyond the range of Extended
//   range check: an order or column count the arrays cannot have
//   out of memory: how much was needed and how much the process can still
//     get (AvailableMemoryBytes, which counts its limits)
// A FileFault adds its note: the link its path was (to what, to nothing, or
// a loop), then that the file overwritten in place may be incomplete; a
// CellFault the cell it was raised at.
std::string FaultExplanation(const Fault& fault);
