#pragma once

#include <cstdint>
#include <vector>

#include "core/Extended.h"
#include "core/PivotExchanges.h"
#include "core/RangeTeam.h"

// The factors P A Q = L U that an elimination with complete pivoting leaves
// (see PivotExchanges), read where they stand: row i of the block starts at
// data + i * stride, L's multipliers below the diagonal, U on and above it.
// It holds no values of its own; the storage and the exchanges must outlive
// it.
//
// Solves run in blocks of rows or columns: within a block in order on the
// calling thread, the rest of each block's sums shared by the team's
// threads. Every sum is formed in the same order whatever the thread count,
// so results do not depend on it. No solve raises: a zero pivot gives
// infinities or NaNs, as the division gives them.
class LuFactors {
 public:
  LuFactors(const Extended* data, std::int64_t stride, std::int32_t n,
            const PivotExchanges& exchanges)
      : data_(data), stride_(stride), n_(n), exchanges_(&exchanges) {}

  std::int32_t Order() const { return n_; }

  // v = A^-1 v for one vector of n elements.
  void Solve(Extended* v, RangeTeam& team) const;
  // v = A^-T v.
  void SolveTransposed(Extended* v, RangeTeam& team) const;

  // P^T |L| |U| 1: for each row of A, as typed, the sum of the magnitudes
  // its factors' product is formed of, which bounds the elimination's
  // backward error (|L| with its unit diagonal).
  std::vector<Extended> AbsoluteProductRowSums() const;

  // The pivots U(k, k) and whether the exchanges make an odd permutation
  // (det A = (-1)^odd times the product of the pivots).
  Extended Pivot(std::int64_t k) const { return Row(k)[k]; }
  // Row i of the block (L's multipliers before the diagonal, U from it on)
  // and the exchanges.
  const Extended* FactorRow(std::int64_t i) const { return Row(i); }
  const PivotExchanges& Exchanges() const { return *exchanges_; }
  bool OddExchanges() const;

 private:
  const Extended* Row(std::int64_t i) const { return data_ + i * stride_; }

  void SubtractColumns(Extended* v, std::int64_t columnBegin, std::int64_t columnEnd,
                       std::int64_t begin, std::int64_t end) const;
  void SubtractRows(Extended* v, std::int64_t rowBegin, std::int64_t rowEnd, std::int64_t begin,
                    std::int64_t end) const;
  void ForwardL(Extended* v, RangeTeam& team) const;
  void BackwardU(Extended* v, RangeTeam& team) const;
  void ForwardUTransposed(Extended* v, RangeTeam& team) const;
  void BackwardLTransposed(Extended* v, RangeTeam& team) const;

  const Extended* data_;
  std::int64_t stride_;
  std::int32_t n_;
  const PivotExchanges* exchanges_;
};
