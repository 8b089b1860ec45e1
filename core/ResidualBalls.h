#pragma once

#include <cstdint>
#include <vector>

#include "core/ErrorFreeTransforms.h"
#include "core/Extended.h"

// The proof's enclosures of r = b - A x and of R r, for a block of columns
// at a time, as balls: each value rounded to nearest with a rigorous bound
// of its distance from the exact one, so that one pass at the unit's full
// speed replaces a pass per rounding direction. Every entry is one sum in
// one order, whatever the rows a thread takes: the same bits on every
// thread count.

// The exact value lies within `radius` of `center`.
struct Ball {
  Extended center = 0;
  Extended radius = 0;
};

// The n rows of A (`stride` apart, their first n values each) that hold
// only zeros and magnitudes in the plain range, with their halves as
// doubles, exact there: their products with a plain column of X neither
// underflow nor overflow, and their residuals read only these halves.
class PlainRows {
 public:
  PlainRows(const Extended* rows, std::int64_t n, std::int64_t stride);

  bool Plain(std::int64_t i) const { return plain_[i] != 0; }
  const NarrowHalves* Halves(std::int64_t i) const { return halves_.data() + i * n_; }

 private:
  std::int64_t n_;
  std::vector<char> plain_;
  std::vector<NarrowHalves> halves_;
};

// Columns first .. first + width - 1 of the solution X (n x m, row after
// row), each held contiguous with its halves.
class SolutionColumns {
 public:
  // Room for n rows and at most `most` columns.
  SolutionColumns(std::int64_t n, std::int64_t most);

  void Take(const Extended* solution, std::int64_t m, std::int64_t first, std::int64_t width);

  std::int64_t First() const { return first_; }
  std::int64_t Width() const { return width_; }
  const Extended* Values(std::int64_t c) const { return values_.data() + c * n_; }
  const Halves* WideHalves(std::int64_t c) const { return halves_.data() + c * n_; }
  // Exact only where Plain(c).
  const NarrowHalves* Narrow(std::int64_t c) const { return narrow_.data() + c * n_; }
  bool Plain(std::int64_t c) const { return plain_[c] != 0; }

 private:
  std::int64_t n_;
  std::int64_t first_ = 0;
  std::int64_t width_ = 0;
  std::vector<Extended> values_;
  std::vector<Halves> halves_;
  std::vector<NarrowHalves> narrow_;
  std::vector<char> plain_;
};

// out[c * n + i] for rows i = i0 .. i1 - 1 and every column c of `x`: a
// ball holding b(i, x.First() + c) - the sum over k of a(i, k) x(k, c),
// row i of [A | B] `stride` after row i - 1 of `system`. Rounds to nearest
// itself.
void EncloseResidualRows(const Extended* system, std::int64_t n, std::int64_t stride,
                         const PlainRows& plainRows, const SolutionColumns& x, std::int64_t i0,
                         std::int64_t i1, Ball* out);

// The least magnitude of the nonzero values, +inf when there is none.
Extended LeastNonzeroMagnitude(const std::vector<Extended>& values);

// Makes the n x width balls (column after column) ready for
// BallProductRows: widens each radius by what rounding R times its center
// may cost. Returns per column what the products' underflow may lose in
// all, zero where no product of a nonzero R(i, k), at least `leastOfR` in
// magnitude, with a nonzero ball underflows.
std::vector<Extended> WidenForProduct(Ball* balls, std::int64_t n, std::int64_t width,
                                      Extended leastOfR);

// out[i * width + c] for rows i = i0 .. i1 - 1 of R (n x n, row after row):
// the sums over k of R(i, k) ball(c, k).center and of |R(i, k)|
// ball(c, k).radius, each rounded to nearest in ascending k. Rounds to
// nearest itself.
void BallProductRows(const Extended* inverse, const Ball* balls, std::int64_t n, std::int64_t width,
                     std::int64_t i0, std::int64_t i1, Ball* out);

// [low(i), high(i)] holds (R r)(i) for every row i, from column c of the
// n x width products of BallProductRows over n terms, balls widened by
// WidenForProduct, `underflow` what it returned for the column.
void EncloseProducts(const Ball* products, std::int64_t n, std::int64_t width, std::int64_t c,
                     Extended underflow, Extended* low, Extended* high);
