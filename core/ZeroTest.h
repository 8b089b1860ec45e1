#pragma once

#include <cstdint>

#include "core/axtype.h"

// Below this sum of absolute coefficients the solve command takes the matrix
// for zero and refuses it (the nearest Extended to 1e-15).
inline constexpr Extended kZeroMatrixThreshold = 1e-15L;

// Sum of |a(i, j)| over the n x n coefficient block of `augmented`
// (n x (n + m)), rows in order and within a row columns in order, from 0.
// Overflow raises "Floating point overflow".
Extended CoefficientAbsSum(const axtype& augmented, std::int32_t n, std::int32_t m);

// True when the coefficient block's absolute sum is below the threshold.
bool LooksLikeZeroMatrix(const axtype& augmented, std::int32_t n, std::int32_t m);
