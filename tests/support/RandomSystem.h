#pragma once

#include <cstdint>

#include "core/axtype.h"

// [A | B] of order n with m right sides in the augmented layout, entries
// uniform in [-1, 1] drawn from `seed`: complete pivoting exchanges rows and
// columns in nearly every round, and no two entries tie.
axtype RandomSystem(std::int32_t n, std::int32_t m, std::uint64_t seed);
