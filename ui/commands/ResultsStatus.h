#pragma once

#include <string>
#include <string_view>

#include "core/Unit2.h"

// The results window's status line under the grid: how far the solution
// shown can be trusted, or, while the grid shows the residual, its largest
// magnitude per column. Numbers as "3,5·10¹³" with the given decimal
// separator, as the grid writes them.
struct ResultsStatus {
  std::string text;      // empty when there is nothing to say (no solve yet)
  bool warning = false;  // shown in red: the solution may be inaccurate
};

ResultsStatus StatusOf(const ProblemState& problem, std::string_view separator);

// value as two significant digits times a power of ten with superscript
// digits ("3,5·10¹³"); values from 1 to 999 without the power ("12"), 0 as
// "0".
std::string PowerOfTenText(Extended value, std::string_view separator);
