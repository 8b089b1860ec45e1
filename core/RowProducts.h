#pragma once

#include <cstdint>

#include "core/Extended.h"

// Rows i0 .. i1 - 1 of left right^T, both n x n row after row, into out
// (rows n apart, its row i0 first):
//   out(i, j) = the sum over k of left(i, k) right(j, k), in ascending k,
// each product and sum rounded as the x87 unit rounds on the calling thread:
// rounded up (down) throughout, every entry is an upper (lower) bound of the
// exact one. With `fromDiagonal` the rows are zero before their own index
// (left(i, k) = 0 for k < i, right(j, k) = 0 for k < j) and the sums skip
// those terms. Two rows and two columns at a time share their loads, and a
// block of each stays in the cache while the other passes it; every entry
// is the same sum whatever the rows, so the same bits on every thread count.
void ProductRows(const Extended* left, const Extended* right, Extended* out, std::int64_t n,
                 std::int64_t i0, std::int64_t i1, bool fromDiagonal = false);
