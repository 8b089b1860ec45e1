#pragma once

#include <cstdint>
#include <vector>

#include "core/Extended.h"
#include "core/axtype.h"

// Small systems written as rows, turned into the stored layout and back.
using Rows = std::vector<std::vector<Extended>>;

// [A | B] in the augmented layout: n rows of n + m elements.
axtype AugmentedOf(const Rows& a, const Rows& b);

// An n x m matrix stored row after row.
axtype MatrixOf(const Rows& rows, std::int64_t columns);

// The stored elements, to compare whole arrays.
std::vector<Extended> ElementsOf(const axtype& array);

// max |A X - B| over all entries, with A and B read from the augmented
// layout and X from `solution`, summed in Extended.
Extended MaxResidual(const axtype& augmented, const axtype& solution, std::int32_t n,
                     std::int32_t m);

// max over rows of sum |a(i, j)| (the infinity norm of A) and max |x(i, j)|.
Extended CoefficientRowSumNorm(const axtype& augmented, std::int32_t n, std::int32_t m);
Extended MaxMagnitude(const axtype& array);
