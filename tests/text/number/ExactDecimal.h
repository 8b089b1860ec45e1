#pragma once

#include <string>

#include "core/Extended.h"

// A binary float with a 113-bit significand and the exponent range of
// Extended: it holds exactly the midpoint of any two neighbouring Extended
// values.
__extension__ typedef __float128 Quad;

// The exact decimal expansion of x (every binary fraction has a finite one),
// as "d.ddd…e±x" without trailing zeros in the digits.
std::string ExactDecimal(Quad x);

// The point halfway between `lower` and the next Extended above it.
Quad MidpointAbove(Extended lower);
