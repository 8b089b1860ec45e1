#pragma once

#include <cstdint>

// 0-based array index of matrix element (i, j), both counted from 1, in a
// row-major matrix with `columns` columns.
inline std::int64_t ElementIndex(std::int64_t i, std::int64_t j, std::int64_t columns) {
  return (i - 1) * columns + (j - 1);
}
