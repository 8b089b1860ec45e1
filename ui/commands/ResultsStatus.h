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

// Beside a solution, the condition and the digits every component is
// certain of: "верных знаков не менее 19", or, when a component is certain
// of fewer than the norm, both figures and the least accurate component
// ("верных знаков не менее 19 (в норме), в компонентах не менее 0: x(9)";
// x(i, j) with several columns). While they are worked out, after a solve
// that left them for later, "оценка точности…". After "Доказать" (the
// problem's Proof), the proven digits in place of the estimated ones, in the
// same form ("доказано: верных знаков не менее 19 во всех компонентах", or
// "доказано: верных знаков не менее 19 (в норме), в компонентах не менее 3:
// x(9)"), or the estimate's line and "доказать не удалось: матрица слишком
// плохо обусловлена".
ResultsStatus StatusOf(const ProblemState& problem, std::string_view separator);

// For cell x(i, j) of the solution shown (counted from 0), when its
// component is certain of fewer digits than its column in norm, what its
// tooltip says: "погрешность не более 3,2·10⁻⁵, верных знаков не менее 4";
// empty otherwise.
std::string ComponentNote(const ProblemState& problem, std::int64_t i, std::int64_t j,
                          std::string_view separator);

// For cell x(i, j) of a proven solution shown (counted from 0), the
// interval that holds the exact component, its ends written as the grid
// writes numbers and rounded outwards at their last digit: "доказано:
// [0,333333333333333; 0,333333333333334]", or "доказано: значение точное"
// for a radius of 0; empty without a proof.
std::string ProofNote(const ProblemState& problem, std::int64_t i, std::int64_t j,
                      std::string_view separator);

// value as two significant digits times a power of ten with superscript
// digits ("3,5·10¹³"); values from 1 to 999 without the power ("12"), 0 as
// "0". Rounded to nearest, or up in magnitude with `roundUp`.
std::string PowerOfTenText(Extended value, std::string_view separator, bool roundUp = false);
