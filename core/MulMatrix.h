#pragma once

#include <cstdint>

#include "core/axtype.h"

// shown(i, j) = sum over k = 1 .. inner, ascending, of a(i, k) * x(k, j),
// accumulated in Extended from 0. The left factor is read from `augmented`
// with row length rows + cols (the augmented layout when rows = n, cols = m),
// the right factor from `solution` with row length cols; `shown` gets row
// length cols. Overflow raises "Floating point overflow".
void MulMatrix(const axtype& augmented, const axtype& solution, axtype& shown, std::int32_t rows,
               std::int32_t inner, std::int32_t cols);

// The residual step: shown(i, j) -= b(i, j), where b(i, j) is the right side
// stored in `augmented` (n x (n + m)). Overflow raises "Floating point overflow".
void SubtractRightSides(const axtype& augmented, axtype& shown, std::int32_t n, std::int32_t m);
