#include "core/VerifiedEnclosure.h"

#include <algorithm>
#include <cmath>

#include "core/DirectedRounding.h"
#include "core/ErrorFreeTransforms.h"
#include "core/FactorsInverse.h"
#include "core/ItemPasses.h"
#include "core/RowProducts.h"

// Built with -frounding-math (see CMakeLists.txt): every bound here rests on
// the rounding set around it, which the compiler must neither fold at
// compile time nor move across the change.

namespace {

// Rows of the product R A one item of a pass takes: a block of R's rows
// stays in the cache while A's columns pass it.
constexpr std::int64_t kBlockRows = 8;
// Rows of the residual one item takes; each item has its own room for the
// error terms of one row.
constexpr std::int64_t kResidualRows = 64;

// Below these magnitudes Dekker's product may underflow and lose its
// exactness; above them every partial product stays normal.
constexpr Extended kTinyFactor = 0x1p-16300L;
constexpr Extended kTinyProduct = 0x1p-16250L;
// What one product's error may then be off by, with a wide margin: far
// above the few smallest subnormals it can lose.
constexpr Extended kUnderflowAllowance = 0x1p-16380L;

// x unless y is larger or not a number: a maximum that passes NaNs on.
Extended Worse(Extended x, Extended y) { return std::isnan(x) || x > y ? x : y; }

// Tells the progress how far the proof has come, in rows and columns, and
// stops when asked.
class Tally {
 public:
  Tally(Progress& progress, std::int64_t total) : progress_(progress), total_(total) {}

  void Done(std::int64_t units) {
    done_ += units;
    progress_.Advance(done_, total_);
    progress_.StopIfCancelled();
  }

 private:
  Progress& progress_;
  std::int64_t total_;
  std::int64_t done_ = 0;
};

// A^T, n x n row after row, from the first n columns of n rows `stride` apart.
std::vector<Extended> Transposed(const Extended* rows, std::int64_t n, std::int64_t stride) {
  std::vector<Extended> t(static_cast<std::size_t>(n * n));
  for (std::int64_t k = 0; k < n; ++k) {
    for (std::int64_t j = 0; j < n; ++j) t[j * n + k] = rows[k * stride + j];
  }
  return t;
}

// c(i) >= the sum over j of |(I - R A)(i, j)| w(j) for every row i, with
// at = A^T: R A is bounded below and above by its products rounded down and
// up, and |I - R A| by the larger distance of I from either bound, rounded
// up as the row sums are.
std::vector<Extended> ContractionRowSums(const std::vector<Extended>& inverse,
                                         const std::vector<Extended>& at,
                                         const std::vector<Extended>& w, Tally& tally,
                                         RangeTeam& team) {
  const auto n = static_cast<std::int64_t>(w.size());
  std::vector<Extended> sums(static_cast<std::size_t>(n));
  const std::int64_t items = (n + kBlockRows - 1) / kBlockRows;
  // Room for the two bounds of one item's rows, per item of a pass.
  std::vector<Extended> room(
      static_cast<std::size_t>(std::min(ItemsPerPass(team), items) * 2 * kBlockRows * n));
  ForItemsInPasses(
      team, items, 2 * kBlockRows * n * n,
      [&](std::int64_t item, std::int64_t slot) {
        const std::int64_t i0 = item * kBlockRows;
        const std::int64_t i1 = std::min(n, i0 + kBlockRows);
        Extended* low = room.data() + slot * 2 * kBlockRows * n;
        Extended* high = low + kBlockRows * n;
        {
          const ScopedRounding down(Rounding::kDown);
          ProductRows(inverse.data(), at.data(), low, n, i0, i1);
        }
        const ScopedRounding up(Rounding::kUp);
        ProductRows(inverse.data(), at.data(), high, n, i0, i1);
        for (std::int64_t i = i0; i < i1; ++i) {
          const Extended* l = low + (i - i0) * n;
          const Extended* h = high + (i - i0) * n;
          Extended sum = 0;
          for (std::int64_t j = 0; j < n; ++j) {
            const Extended identity = i == j ? 1 : 0;
            sum += Worse(h[j] - identity, identity - l[j]) * w[j];
          }
          sums[i] = sum;
        }
      },
      [&](std::int64_t begin, std::int64_t end) {
        tally.Done(std::min(n, end * kBlockRows) - begin * kBlockRows);
      });
  return sums;
}

// Whether Dekker's product of a and x, rounded to p, may have underflowed.
bool MayUnderflow(Extended a, Extended x, Extended p) {
  return (p != 0 && std::fabs(p) < kTinyProduct) || (a != 0 && std::fabs(a) < kTinyFactor) ||
         (x != 0 && std::fabs(x) < kTinyFactor);
}

// base + (start + the sum of the terms, in order), rounded as `rounding`
// says.
Extended SumOfTerms(Rounding rounding, Extended start, const Extended* terms, std::int64_t count,
                    Extended base) {
  const ScopedRounding directed(rounding);
  Extended e = start;
  for (std::int64_t t = 0; t < count; ++t) e += terms[t];
  e = base + e;
  Settle(e);
  return e;
}

// [low, high] holds b - the sum over k of a(k) x(k), for one row a of A.
// `terms` has room for 2n values.
void EncloseResidual(const Extended* a, std::int64_t n, Extended b, const Extended* x,
                     const Halves* xHalves, Extended* terms, Extended& low, Extended& high) {
  Extended sum = b;
  std::int64_t unsure = 0;
  {
    // Exact (error-free transformations, rounding to nearest): the residual
    // is sum + the terms, each product's rounding error and each sum's.
    const ScopedRounding nearest(Rounding::kNearest);
    for (std::int64_t k = 0; k < n; ++k) {
      const Extended minusA = -a[k];
      const ExactParts product = TwoProduct(minusA, Split(minusA), x[k], xHalves[k]);
      const ExactParts next = TwoSum(sum, product.value);
      sum = next.value;
      terms[2 * k] = next.error;
      terms[2 * k + 1] = product.error;
      unsure += MayUnderflow(minusA, x[k], product.value) ? 1 : 0;
    }
    Settle(sum);
  }
  // Exact: a count times a power of two far above the subnormals.
  const Extended allowance = static_cast<Extended>(unsure) * kUnderflowAllowance;
  // Directed: the terms summed rounding up (down), then added to sum.
  high = SumOfTerms(Rounding::kUp, allowance, terms, 2 * n, sum);
  low = SumOfTerms(Rounding::kDown, -allowance, terms, 2 * n, sum);
}

// The sum over k of c(k) times the end of r that c(k)'s sign picks, rounded
// as `rounding` says: with r(k) in [rLow(k), rHigh(k)], up with rHigh for
// c(k) >= 0 (rLow else) gives an upper bound of c r, down the other way
// round a lower one.
Extended SumOfEnds(Rounding rounding, const Extended* c, std::int64_t n,
                   const Extended* forPositive, const Extended* forNegative) {
  const ScopedRounding directed(rounding);
  Extended s = 0;
  for (std::int64_t k = 0; k < n; ++k) s += c[k] * (c[k] >= 0 ? forPositive[k] : forNegative[k]);
  Settle(s);
  return s;
}

// [low, high] holds (R r)(i) for r in [rLow, rHigh], row i of R at
// inverseRow.
void EncloseProduct(const Extended* inverseRow, std::int64_t n, const Extended* rLow,
                    const Extended* rHigh, Extended& low, Extended& high) {
  high = SumOfEnds(Rounding::kUp, inverseRow, n, rHigh, rLow);
  low = SumOfEnds(Rounding::kDown, inverseRow, n, rLow, rHigh);
}

// What every column's radii rest on.
struct ColumnProof {
  const std::vector<Extended>& inverse;  // R
  const std::vector<Extended>& rowSums;  // c(i)
  const std::vector<Extended>& scale;    // s(i), exact
  Extended alpha;                        // max c(i) s(i) < 1
};

// One column's radii from [zLow, zHigh], which holds z = R r, or false when
// one of them is not finite.
bool ColumnRadii(const ColumnProof& proof, const std::vector<Extended>& zLow,
                 const std::vector<Extended>& zHigh, std::vector<Extended>& radius) {
  const std::size_t n = zLow.size();
  // Exact: magnitudes.
  std::vector<Extended> magnitude(n);
  for (std::size_t i = 0; i < n; ++i) magnitude[i] = Worse(std::fabs(zLow[i]), std::fabs(zHigh[i]));
  // Directed, rounding up: ||S z||inf; alpha - 1 rounded up is negated
  // exactly into a lower bound of 1 - alpha, so that the quotient and the
  // radii are upper bounds.
  const ScopedRounding up(Rounding::kUp);
  Extended largest = 0;
  for (std::size_t i = 0; i < n; ++i) largest = Worse(largest, magnitude[i] * proof.scale[i]);
  const Extended oneMinusAlpha = -(proof.alpha - 1);
  const Extended factor = largest / oneMinusAlpha;
  bool finite = true;
  for (std::size_t i = 0; i < n; ++i) {
    radius[i] = magnitude[i] + proof.rowSums[i] * factor;
    finite = finite && std::isfinite(radius[i]);
  }
  return finite;
}

// s(j) = 2^columnExponents[j] (all 1 when there are none) and w(j) =
// 1 / s(j), exact, or false when a power is out of range.
bool ColumnScales(const std::vector<int>& columnExponents, std::int64_t n, std::vector<Extended>& s,
                  std::vector<Extended>& w) {
  s.assign(static_cast<std::size_t>(n), 1);
  w.assign(static_cast<std::size_t>(n), 1);
  if (columnExponents.empty()) return true;
  for (std::int64_t j = 0; j < n; ++j) {
    s[j] = std::ldexp(Extended{1}, columnExponents[j]);
    w[j] = std::ldexp(Extended{1}, -columnExponents[j]);
    if (!std::isnormal(s[j]) || !std::isnormal(w[j])) return false;
  }
  return true;
}

}  // namespace

VerifiedEnclosure EncloseSolution(const LuFactors& factors, const Extended* system, std::int32_t m,
                                  const std::vector<int>& columnExponents, const Extended* solution,
                                  Progress& progress, RangeTeam& team) {
  // The calling thread rounds to nearest but where a step says otherwise.
  const ScopedRounding nearest(Rounding::kNearest);
  const std::int64_t n = factors.Order();
  const std::int64_t columns = n + m;
  VerifiedEnclosure enclosure;
  std::vector<Extended> s;
  std::vector<Extended> w;
  if (!ColumnScales(columnExponents, n, s, w)) return enclosure;
  Tally tally(progress, 4 * n + m);
  const std::vector<Extended> inverse =
      InverseOfFactors(factors, team, [&](std::int64_t units) { tally.Done(units); });
  const std::vector<Extended> rowSums =
      ContractionRowSums(inverse, Transposed(system, n, columns), w, tally, team);
  Extended alpha = 0;
  {
    // Directed, rounding up: c(i) s(i), a product by a power of two.
    const ScopedRounding up(Rounding::kUp);
    for (std::int64_t i = 0; i < n; ++i) alpha = Worse(alpha, rowSums[i] * s[i]);
    Settle(alpha);
  }
  if (!(alpha < 1)) return enclosure;

  const ColumnProof proof{inverse, rowSums, s, alpha};
  const auto size = static_cast<std::size_t>(n);
  const std::int64_t items = (n + kResidualRows - 1) / kResidualRows;
  std::vector<Extended> terms(static_cast<std::size_t>(items * 2 * n));
  std::vector<Extended> x(size), rLow(size), rHigh(size), zLow(size), zHigh(size), radius(size);
  std::vector<Halves> halves(size);
  enclosure.radius.resize(static_cast<std::size_t>(n * m));
  for (std::int64_t j = 0; j < m; ++j) {
    for (std::int64_t k = 0; k < n; ++k) {
      x[k] = solution[k * m + j];
      halves[k] = Split(x[k]);
    }
    team.ForRanges(items, kResidualRows * n * 12, [&](std::int64_t begin, std::int64_t end) {
      for (std::int64_t item = begin; item < end; ++item) {
        const std::int64_t last = std::min(n, (item + 1) * kResidualRows);
        for (std::int64_t i = item * kResidualRows; i < last; ++i) {
          const Extended* row = system + i * columns;
          EncloseResidual(row, n, row[n + j], x.data(), halves.data(), terms.data() + item * 2 * n,
                          rLow[i], rHigh[i]);
        }
      }
    });
    team.ForRanges(n, 2 * n, [&](std::int64_t begin, std::int64_t end) {
      for (std::int64_t i = begin; i < end; ++i) {
        EncloseProduct(inverse.data() + i * n, n, rLow.data(), rHigh.data(), zLow[i], zHigh[i]);
      }
    });
    if (!ColumnRadii(proof, zLow, zHigh, radius)) return VerifiedEnclosure{};
    for (std::int64_t i = 0; i < n; ++i) enclosure.radius[i * m + j] = radius[i];
    tally.Done(1);
  }
  enclosure.proven = true;
  return enclosure;
}

std::vector<Extended> ProvenRelativeErrors(const VerifiedEnclosure& enclosure,
                                           const Extended* solution, std::int32_t n,
                                           std::int32_t m) {
  std::vector<Extended> bounds(static_cast<std::size_t>(m), 0);
  // Directed, rounding up: each quotient an upper bound; r / 0 is +inf.
  const ScopedRounding up(Rounding::kUp);
  for (std::int64_t i = 0; i < n; ++i) {
    for (std::int64_t j = 0; j < m; ++j) {
      const Extended radius = enclosure.radius[i * m + j];
      if (radius == 0) continue;
      bounds[j] = Worse(bounds[j], radius / std::fabs(solution[i * m + j]));
    }
  }
  return bounds;
}

std::vector<Extended> ProvenNormwiseErrors(const VerifiedEnclosure& enclosure,
                                           const Extended* solution, std::int32_t n,
                                           std::int32_t m) {
  std::vector<Extended> bounds(static_cast<std::size_t>(m), 0);
  for (std::int64_t j = 0; j < m; ++j) {
    Extended radius = 0;
    Extended norm = 0;
    for (std::int64_t i = 0; i < n; ++i) {
      radius = Worse(radius, enclosure.radius[i * m + j]);
      norm = std::fmax(norm, std::fabs(solution[i * m + j]));
    }
    // Directed, rounding up: the quotient an upper bound; r / 0 is +inf.
    if (radius == 0) continue;
    const ScopedRounding up(Rounding::kUp);
    Extended bound = radius / norm;
    Settle(bound);
    bounds[j] = bound;
  }
  return bounds;
}

ProvenComponent LeastAccurateProven(const VerifiedEnclosure& enclosure, const Extended* solution,
                                    std::int32_t n, std::int32_t m) {
  ProvenComponent least;
  // Directed, rounding up: each quotient an upper bound; r / 0 is +inf.
  const ScopedRounding up(Rounding::kUp);
  for (std::int64_t i = 0; i < n; ++i) {
    for (std::int64_t j = 0; j < m; ++j) {
      const Extended radius = enclosure.radius[i * m + j];
      if (radius == 0) continue;
      Extended bound = radius / std::fabs(solution[i * m + j]);
      Settle(bound);
      if (bound > least.bound) least = {i, j, bound};
    }
  }
  return least;
}

ProvenInterval ProvenIntervalOf(Extended x, Extended radius) {
  ProvenInterval interval;
  {
    // Directed, rounding down: the lower end at most x - r.
    const ScopedRounding down(Rounding::kDown);
    interval.low = x - radius;
    Settle(interval.low);
  }
  // Directed, rounding up: the upper end at least x + r.
  const ScopedRounding up(Rounding::kUp);
  interval.high = x + radius;
  Settle(interval.high);
  return interval;
}

std::int32_t ProvenCorrectDigits(Extended bound) {
  constexpr std::int32_t kMostDigits = 19;
  // Directed, rounding up: bound 10^(d + 1) is at least the exact product;
  // the powers of ten up to 10^19 are exact.
  const ScopedRounding up(Rounding::kUp);
  std::int32_t digits = 0;
  Extended power = 10;
  while (digits < kMostDigits && bound * power <= 1) {
    ++digits;
    power *= 10;
  }
  return digits;
}
