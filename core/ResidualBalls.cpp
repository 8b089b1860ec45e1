#include "core/ResidualBalls.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/DirectedRounding.h"

// Built with -frounding-math (see CMakeLists.txt): every bound here rests on
// the rounding set around it, which the compiler must neither fold at
// compile time nor move across the change.
//
// With u = 2^-64, the unit roundoff of Extended, rounding to nearest gives
// |fl(x) - x| <= u |fl(x)| for a sum or difference (exact when it is
// subnormal) and for a product that stays normal; a product that
// underflows is off by at most half the smallest subnormal. A sum of terms
// formed in any tree in which no term passes more than d additions is off
// by at most gamma(d) times the sum of the terms' magnitudes, gamma(d) =
// d u / (1 - d u) <= 2 d u while d u <= 1/2, as it is for any order n
// here.

namespace {

// Rows of A one pass over the columns of a block takes: they stay in the
// cache while the block's columns of X pass them.
constexpr std::int64_t kRowsPerGroup = 8;

// Plain rows of A and plain columns of X hold magnitudes in [2^-900,
// 2^1000]: their halves are exact doubles (the low halves multiples of
// 2^-963, the high ones below 2^1001), and their products and the products
// of their halves stay normal and finite. Wider, a half read as a double
// would round or vanish, and the residual would be taken for exact where
// it is not.
constexpr Extended kPlainLeast = 0x1p-900L;
constexpr Extended kPlainMost = 0x1p1000L;

// Elsewhere, below these magnitudes Dekker's product may underflow and lose
// its exactness; above them every partial product stays normal.
constexpr Extended kTinyFactor = 0x1p-16300L;
constexpr Extended kTinyProduct = 0x1p-16250L;
// What one product's error may then be off by, with a wide margin: far
// above the few smallest subnormals it can lose.
constexpr Extended kUnderflowAllowance = 0x1p-16380L;

// u = 2^-64; 4u, which bounds gamma(d) (1 + gamma(d)) / d.
constexpr Extended kUnitRoundoff = 0x1p-64L;
constexpr Extended kFourUnits = 0x1p-62L;
// 2u, which bounds gamma(n) / n.
constexpr Extended kTwoUnits = 0x1p-63L;

bool InRange(Extended value, Extended least, Extended most) {
  const Extended magnitude = std::fabs(value);
  return value == 0 || (magnitude >= least && magnitude <= most);
}

// Whether Dekker's product of a and x, rounded to p, may have underflowed:
// also when p is zero, as a product of two nonzero factors that underflows
// entirely is.
bool MayUnderflow(Extended a, Extended x, Extended p) {
  return a != 0 && x != 0 &&
         (std::fabs(p) < kTinyProduct || std::fabs(a) < kTinyFactor || std::fabs(x) < kTinyFactor);
}

// b - the sum over k of a(k) x(k), term after term. Rounding to nearest,
// exact: each product a x = p + e (Dekker) and each step sum - p = next + f
// (Knuth), so that the residual is the last sum plus the terms f - e, where
// no product underflowed. `errors_` adds them up, each of the 2n terms
// passing at most n + 1 additions; `magnitudes_` adds their magnitudes in
// the same tree, so that it is at least their sum times (1 - u)^(n + 1).
class ResidualSum {
 public:
  explicit ResidualSum(Extended b) : sum_(b) {}

  // Subtracts the product p + e (Dekker's parts of a x).
  void Subtract(const ExactParts& product) {
    const ExactParts next = TwoSum(sum_, -product.value);
    sum_ = next.value;
    errors_ += next.error - product.error;
    magnitudes_ += std::fabs(next.error) + std::fabs(product.error);
  }

  // The ball after n terms, `unsure` of whose products may have
  // underflowed.
  Ball Enclosure(std::int64_t n, std::int64_t unsure) const {
    Ball ball{sum_ + errors_, 0};
    Extended magnitudes = magnitudes_;
    Settle(ball.center);
    Settle(magnitudes);
    // Directed, rounding up: the residual is off from the center by at most
    // gamma(n + 1) (1 + gamma(n + 1)) magnitudes for the terms' sum, an
    // allowance per product that may have underflowed, and u |center| for
    // the center's own rounding. The count and n + 1 convert exactly.
    const ScopedRounding up(Rounding::kUp);
    ball.radius = static_cast<Extended>(n + 1) * kFourUnits * magnitudes +
                  (static_cast<Extended>(unsure) * kUnderflowAllowance +
                   std::fabs(ball.center) * kUnitRoundoff);
    Settle(ball.radius);
    return ball;
  }

 private:
  Extended sum_;
  Extended errors_ = 0;
  Extended magnitudes_ = 0;
};

// A ball holding b - the sum over k of a(k) x(k), any values, a(k) split
// here, the halves of x as Extended, products that may underflow counted.
Ball GuardedResidualBall(const Extended* a, std::int64_t n, Extended b, const Extended* x,
                         const Halves* xHalves) {
  ResidualSum sum(b);
  std::int64_t unsure = 0;
  for (std::int64_t k = 0; k < n; ++k) {
    const ExactParts product = TwoProduct(a[k], Split(a[k]), x[k], xHalves[k]);
    sum.Subtract(product);
    unsure += MayUnderflow(a[k], x[k], product.value) ? 1 : 0;
  }
  return sum.Enclosure(n, unsure);
}

// Dekker's product of a and x (TwoProduct) from their halves as doubles,
// a as the sum of its halves (exact). Each half is read again where it is
// used, past a barrier to the compiler, so that the x87 unit's eight
// registers hold the residual's sums rather than four halves.
ExactParts NarrowProduct(const NarrowHalves& aHalves, Extended x, const NarrowHalves& xHalves) {
  const Extended p = (static_cast<Extended>(aHalves.high) + aHalves.low) * x;
  Extended e = static_cast<Extended>(aHalves.high) * xHalves.high - p;
  asm volatile("" ::: "memory");
  e += static_cast<Extended>(aHalves.high) * xHalves.low;
  asm volatile("" ::: "memory");
  e += static_cast<Extended>(aHalves.low) * xHalves.high;
  asm volatile("" ::: "memory");
  e += static_cast<Extended>(aHalves.low) * xHalves.low;
  return {p, e};
}

// The same for a plain row, given by its halves, and a plain column: no
// product underflows, and the halves are exact doubles.
Ball PlainResidualBall(const NarrowHalves* aHalves, std::int64_t n, Extended b, const Extended* x,
                       const NarrowHalves* xHalves) {
  ResidualSum sum(b);
  for (std::int64_t k = 0; k < n; ++k) sum.Subtract(NarrowProduct(aHalves[k], x[k], xHalves[k]));
  return sum.Enclosure(n, 0);
}

// out[b] += the sums over k of row(k) balls[b n + k].center and of
// |row(k)| balls[b n + k].radius for b < Columns, rounded to nearest in
// ascending k. One load of R's entry serves every column.
template <int Columns>
void AddBallTile(const Extended* row, const Ball* balls, std::int64_t n, Ball* out) {
  Extended center[Columns];
  Extended radius[Columns];
  for (int b = 0; b < Columns; ++b) center[b] = radius[b] = 0;
  for (std::int64_t k = 0; k < n; ++k) {
    const Extended r = row[k];
    const Extended magnitude = std::fabs(r);
    for (int b = 0; b < Columns; ++b) {
      center[b] += r * balls[b * n + k].center;
      radius[b] += magnitude * balls[b * n + k].radius;
    }
  }
  for (int b = 0; b < Columns; ++b) out[b] = {center[b], radius[b]};
}

}  // namespace

PlainRows::PlainRows(const Extended* rows, std::int64_t n, std::int64_t stride)
    : n_(n), plain_(static_cast<std::size_t>(n)), halves_(static_cast<std::size_t>(n * n)) {
  for (std::int64_t i = 0; i < n; ++i) {
    const Extended* row = rows + i * stride;
    plain_[i] =
        std::all_of(row, row + n, [](Extended a) { return InRange(a, kPlainLeast, kPlainMost); });
    if (!plain_[i]) continue;
    for (std::int64_t k = 0; k < n; ++k) {
      const ::Halves h = SplitInRange(row[k]);
      halves_[i * n + k] = {static_cast<double>(h.high), static_cast<double>(h.low)};
    }
  }
}

SolutionColumns::SolutionColumns(std::int64_t n, std::int64_t most)
    : n_(n),
      values_(static_cast<std::size_t>(n * most)),
      halves_(values_.size()),
      narrow_(values_.size()),
      plain_(static_cast<std::size_t>(most)) {}

void SolutionColumns::Take(const Extended* solution, std::int64_t m, std::int64_t first,
                           std::int64_t width) {
  first_ = first;
  width_ = width;
  for (std::int64_t c = 0; c < width; ++c) {
    bool plain = true;
    for (std::int64_t k = 0; k < n_; ++k) {
      const Extended x = solution[k * m + first + c];
      const std::int64_t at = c * n_ + k;
      values_[at] = x;
      halves_[at] = Split(x);
      plain = plain && InRange(x, kPlainLeast, kPlainMost);
    }
    plain_[c] = plain;
    // Exact where the column is plain; elsewhere a half may lie outside
    // double's range, and its conversion would be undefined.
    if (!plain) continue;
    for (std::int64_t at = c * n_; at < (c + 1) * n_; ++at) {
      narrow_[at] = {static_cast<double>(halves_[at].high), static_cast<double>(halves_[at].low)};
    }
  }
}

void EncloseResidualRows(const Extended* system, std::int64_t n, std::int64_t stride,
                         const PlainRows& plainRows, const SolutionColumns& x, std::int64_t i0,
                         std::int64_t i1, Ball* out) {
  const ScopedRounding nearest(Rounding::kNearest);
  for (std::int64_t g0 = i0; g0 < i1; g0 += kRowsPerGroup) {
    const std::int64_t g1 = std::min(i1, g0 + kRowsPerGroup);
    for (std::int64_t c = 0; c < x.Width(); ++c) {
      for (std::int64_t i = g0; i < g1; ++i) {
        const Extended* a = system + i * stride;
        const Extended b = a[n + x.First() + c];
        // Both ways give the same bits where both apply: the plain way
        // only leaves out checks that cannot fire there.
        out[c * n + i] =
            plainRows.Plain(i) && x.Plain(c)
                ? PlainResidualBall(plainRows.Halves(i), n, b, x.Values(c), x.Narrow(c))
                : GuardedResidualBall(a, n, b, x.Values(c), x.WideHalves(c));
      }
    }
  }
}

Extended LeastNonzeroMagnitude(const std::vector<Extended>& values) {
  Extended least = std::numeric_limits<Extended>::infinity();
  for (const Extended v : values) {
    if (v != 0) least = std::fmin(least, std::fabs(v));
  }
  return least;
}

std::vector<Extended> WidenForProduct(Ball* balls, std::int64_t n, std::int64_t width,
                                      Extended leastOfR) {
  std::vector<Extended> underflow(static_cast<std::size_t>(width), 0);
  // Directed, rounding up: R's row times the centers, rounded to nearest,
  // is off by at most gamma(n) times the sum of |R(i, k)| |center(k)| plus
  // what its products' underflow loses, so that the radius + 2 n u |center|
  // bounds what rounding and the residual's own radius move the product.
  const ScopedRounding up(Rounding::kUp);
  const Extended gamma = static_cast<Extended>(n) * kTwoUnits;
  for (std::int64_t c = 0; c < width; ++c) {
    std::int64_t nonzero = 0;
    Extended least = std::numeric_limits<Extended>::infinity();
    for (std::int64_t k = 0; k < n; ++k) {
      Ball& ball = balls[c * n + k];
      ball.radius = ball.radius + gamma * std::fabs(ball.center);
      Settle(ball.radius);
      if (ball.radius == 0) continue;
      ++nonzero;
      least = std::fmin(least, ball.radius);
      if (ball.center != 0) least = std::fmin(least, std::fabs(ball.center));
    }
    Extended smallest;
    {
      // Directed, rounding down: at most the least product of nonzero
      // factors, which stays normal when this does.
      const ScopedRounding down(Rounding::kDown);
      smallest = leastOfR * least;
      Settle(smallest);
    }
    // Exact: a product that underflows loses at most half the smallest
    // subnormal, and only one with a nonzero radius (a nonzero center has a
    // nonzero widened radius) does, in either sum; the later additions grow
    // each half subnormal to below a whole one.
    if (!(smallest >= std::numeric_limits<Extended>::min())) {
      underflow[c] =
          static_cast<Extended>(2 * nonzero) * std::numeric_limits<Extended>::denorm_min();
    }
  }
  return underflow;
}

void BallProductRows(const Extended* inverse, const Ball* balls, std::int64_t n, std::int64_t width,
                     std::int64_t i0, std::int64_t i1, Ball* out) {
  const ScopedRounding nearest(Rounding::kNearest);
  for (std::int64_t i = i0; i < i1; ++i) {
    const Extended* row = inverse + i * n;
    std::int64_t c = 0;
    for (; c + 1 < width; c += 2) AddBallTile<2>(row, balls + c * n, n, out + i * width + c);
    if (c < width) AddBallTile<1>(row, balls + c * n, n, out + i * width + c);
  }
}

void EncloseProducts(const Ball* products, std::int64_t n, std::int64_t width, std::int64_t c,
                     Extended underflow, Extended* low, Extended* high) {
  // The exact sum of |R(i, k)| radius(k), of nonnegative terms rounded to
  // nearest, is at most the product's radius / (1 - u)^n <= its radius
  // (1 + 2 n u) plus what underflow lost in both sums. 1 + 2 n u is exact
  // for n < 2^62.
  std::vector<Extended> reach(static_cast<std::size_t>(n));
  {
    // Directed, rounding up: each reach at least that distance, each high
    // end at least the center plus it.
    const ScopedRounding up(Rounding::kUp);
    const Extended growth = 1 + static_cast<Extended>(n) * kTwoUnits;
    for (std::int64_t i = 0; i < n; ++i) {
      const Ball& product = products[i * width + c];
      reach[i] = product.radius * growth + underflow;
      high[i] = product.center + reach[i];
    }
  }
  // Directed, rounding down: each low end at most the center minus it.
  const ScopedRounding down(Rounding::kDown);
  for (std::int64_t i = 0; i < n; ++i) low[i] = products[i * width + c].center - reach[i];
}
