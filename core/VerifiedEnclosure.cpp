#include "core/VerifiedEnclosure.h"

#include <algorithm>
#include <cmath>

#include "core/DirectedRounding.h"
#include "core/FactorsInverse.h"
#include "core/ItemPasses.h"
#include "core/ResidualBalls.h"
#include "core/RowProducts.h"

// Built with -frounding-math (see CMakeLists.txt): every bound here rests on
// the rounding set around it, which the compiler must neither fold at
// compile time nor move across the change.

namespace {

// Rows of the product R A one item of a pass takes: a block of R's rows
// stays in the cache while A's columns pass it.
constexpr std::int64_t kBlockRows = 8;
// Columns of X whose residuals and products one pass takes: each row of A
// and of R is read once for all of them.
constexpr std::int64_t kColumnBlock = 8;
// About how many x87 operations one term of the exact residual takes, in
// multiply-adds.
constexpr std::int64_t kResidualTermCost = 12;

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
  const std::int64_t most = std::min<std::int64_t>(kColumnBlock, m);
  const PlainRows plainRows(system, n, columns);
  const Extended leastOfInverse = LeastNonzeroMagnitude(inverse);
  SolutionColumns x(n, most);
  std::vector<Ball> residuals(static_cast<std::size_t>(n * most));
  std::vector<Ball> products(residuals.size());
  std::vector<Extended> zLow(size), zHigh(size), radius(size);
  enclosure.radius.resize(static_cast<std::size_t>(n * m));
  for (std::int64_t first = 0; first < m; first += kColumnBlock) {
    const std::int64_t width = std::min<std::int64_t>(kColumnBlock, m - first);
    x.Take(solution, m, first, width);
    team.ForRanges(n, kResidualTermCost * n * width, [&](std::int64_t begin, std::int64_t end) {
      EncloseResidualRows(system, n, columns, plainRows, x, begin, end, residuals.data());
    });
    const std::vector<Extended> underflow =
        WidenForProduct(residuals.data(), n, width, leastOfInverse);
    team.ForRanges(n, 2 * n * width, [&](std::int64_t begin, std::int64_t end) {
      BallProductRows(inverse.data(), residuals.data(), n, width, begin, end, products.data());
    });
    for (std::int64_t c = 0; c < width; ++c) {
      EncloseProducts(products.data(), n, width, c, underflow[c], zLow.data(), zHigh.data());
      if (!ColumnRadii(proof, zLow, zHigh, radius)) return VerifiedEnclosure{};
      for (std::int64_t i = 0; i < n; ++i) enclosure.radius[i * m + first + c] = radius[i];
    }
    tally.Done(width);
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
