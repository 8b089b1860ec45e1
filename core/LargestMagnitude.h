#pragma once

#include <cmath>
#include <cstdint>

#include "core/Extended.h"

// max |v(i * stride)| for i = 0 .. count - 1, 0 when count is 0: the
// infinity norm of a vector or of a column of a matrix stored by rows.
inline Extended LargestMagnitude(const Extended* v, std::int64_t count, std::int64_t stride = 1) {
  Extended largest = 0;
  for (std::int64_t i = 0; i < count; ++i) largest = std::fmax(largest, std::fabs(v[i * stride]));
  return largest;
}
