#pragma once

#include <cstdint>

#include "core/axtype.h"

// The system every solver of the benchmarks gets for order n: a fixed
// n x (n + m) [A | B] with entries uniform in [-1, 1], so complete pivoting
// exchanges rows and columns in nearly every round.
axtype RandomSystem(std::int32_t n, std::int32_t m);
