#pragma once

#include <cstdint>

#include "core/axtype.h"
#include "tests/support/RandomSystem.h"

// The system every solver of the benchmarks gets for order n: one fixed
// random [A | B], the same in every run.
inline axtype RandomSystem(std::int32_t n, std::int32_t m) { return RandomSystem(n, m, 20240601); }
