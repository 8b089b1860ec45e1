#pragma once

#include <limits>

// All matrix arithmetic is done in the 80-bit extended real of the x87 unit.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x87 80-bit format with a 64-bit significand");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must have the 15-bit exponent of the x87 format");

// The unit roundoff of Extended: half the distance from 1 to the next value.
inline constexpr Extended kUnitRoundoff = 0x1p-64L;
