#pragma once

#include <cstdint>
#include <type_traits>

#include "core/Extended.h"
#include "core/PivotCandidate.h"

// Up to kMostRows consecutive rows of one elimination round, each with its
// multiplier: the rows the update kernels change in one pass over the pivot
// row, so that each pivot value is loaded (and split) once for all of them.
struct RowBatch {
  static constexpr std::int32_t kMostRows = 4;

  Extended* rows[kMostRows];
  Extended factors[kMostRows];
  std::int32_t count;     // 1 .. kMostRows
  std::int64_t firstRow;  // the index of rows[0]; rows[r] is row firstRow + r
};

// Calls run(std::integral_constant<int, Rows>()) for Rows = count, 1 ..
// RowBatch::kMostRows: the kernels are compiled for each row count.
template <class Run>
void WithRowCount(std::int32_t count, const Run& run) {
  switch (count) {
    case 1:
      run(std::integral_constant<int, 1>());
      break;
    case 2:
      run(std::integral_constant<int, 2>());
      break;
    case 3:
      run(std::integral_constant<int, 3>());
      break;
    default:
      run(std::integral_constant<int, RowBatch::kMostRows>());
      break;
  }
}

// For each row r of the batch and j in [from, to):
//   rows[r][j] = rows[r][j] - factors[r] * pivotRow[j],
// the product and the difference each rounded to the 64-bit significand as
// the x87 unit rounds them, and largest[r] = the largest |rows[r][j]| written
// and its column (PivotCandidate::Meet in column order; magnitude -1 and
// column 0 when every value written is a NaN or the range is empty). The
// pivot row is none of the rows.
using RowUpdate = void (*)(const RowBatch& batch, const Extended* pivotRow, std::int64_t from,
                           std::int64_t to, PivotCandidate* largest);

// On the x87 unit: every value, and every exception flag raised, is that of
// the plain loop. Runs on every x86-64 CPU.
void SubtractScaledRowsX87(const RowBatch& batch, const Extended* pivotRow, std::int64_t from,
                           std::int64_t to, PivotCandidate* largest);

// The same values, candidates and flags (apart from "inexact"), computed
// eight columns at a time in AVX-512 integer arithmetic; the columns it cannot
// do exactly go to the x87 unit. Only for a CPU where CpuHasAvx512Update()
// (UpdatePath.h).
void SubtractScaledRowsAvx512(const RowBatch& batch, const Extended* pivotRow, std::int64_t from,
                              std::int64_t to, PivotCandidate* largest);

// What SubtractScaledRowsAvx512 did on the calling thread since it started,
// for the benchmarks' rate of values left to the x87.
struct Avx512UpdateCounts {
  std::int64_t values = 0;  // written
  std::int64_t redone = 0;  // of them computed on the x87: lanes the integer
                            // path left, rows whose multiplier is zero or special
};
Avx512UpdateCounts Avx512UpdateCountsOfThisThread();
