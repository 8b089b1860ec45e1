#include "core/WideResidual.h"

#include <cmath>

namespace {

// Cost of one term of the compensated sum in x87 multiply-adds.
constexpr std::int64_t kTermCost = 8;

// 2^32 + 1 splits a 64-bit significand into two halves of 32 bits.
constexpr Extended kSplitter = 0x1p32L + 1;
// Above this the splitter's product would overflow; such values are split
// scaled down by 2^64, which is exact.
constexpr Extended kLargestSplit = 0x1p16000L;
constexpr Extended kSplitScale = 0x1p64L;

// value = high + low exactly, each with at most 32 significant bits.
struct Halves {
  Extended high;
  Extended low;
};

Halves Split(Extended value) {
  if (std::fabs(value) > kLargestSplit) {
    const Halves scaled = Split(value / kSplitScale);
    return {scaled.high * kSplitScale, scaled.low * kSplitScale};
  }
  const Extended product = kSplitter * value;
  const Extended high = product - (product - value);
  return {high, value - high};
}

// The compensated sum of b and the products -a(k) x(k): sum + correction.
class CompensatedSum {
 public:
  explicit CompensatedSum(Extended start) : sum_(start) {}

  // Adds -a * x, x given by its halves, and returns -a * x rounded.
  Extended SubtractProduct(Extended a, Extended x, const Halves& xHalves) {
    // Dekker: a x = p + e exactly.
    const Extended p = -a * x;
    const Halves aHalves = Split(-a);
    const Extended e = ((aHalves.high * xHalves.high - p) + aHalves.high * xHalves.low +
                        aHalves.low * xHalves.high) +
                       aHalves.low * xHalves.low;
    // Knuth's two-sum: sum + p = t + q exactly.
    const Extended t = sum_ + p;
    const Extended z = t - sum_;
    const Extended q = (sum_ - (t - z)) + (p - z);
    sum_ = t;
    correction_ += q + e;
    return p;
  }

  Extended Value() const { return sum_ + correction_; }

 private:
  Extended sum_;
  Extended correction_ = 0;
};

}  // namespace

WideResidual WideResidualOf(const Extended* system, std::int32_t n, std::int32_t m,
                            const Extended* solution, RangeTeam& team) {
  const std::int64_t columns = std::int64_t{n} + m;
  const auto size = static_cast<std::size_t>(std::int64_t{n} * m);
  // X by columns, with its halves and its magnitudes.
  std::vector<Extended> x(size);
  std::vector<Halves> halves(size);
  for (std::int64_t k = 0; k < n; ++k) {
    for (std::int64_t j = 0; j < m; ++j) {
      x[j * n + k] = solution[k * m + j];
      halves[j * n + k] = Split(x[j * n + k]);
    }
  }
  WideResidual result{std::vector<Extended>(size), std::vector<Extended>(size),
                      std::vector<Extended>(size)};
  team.ForRanges(n, columns * m * kTermCost, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t i = begin; i < end; ++i) {
      const Extended* row = system + i * columns;
      for (std::int64_t j = 0; j < m; ++j) {
        const Extended* xj = x.data() + j * n;
        const Halves* hj = halves.data() + j * n;
        CompensatedSum sum(row[n + j]);
        Extended magnitude = 0;
        for (std::int64_t k = 0; k < n; ++k)
          magnitude += std::fabs(sum.SubtractProduct(row[k], xj[k], hj[k]));
        result.residual[j * n + i] = sum.Value();
        result.magnitude[j * n + i] = magnitude;
        result.scale[j * n + i] = magnitude + std::fabs(row[n + j]);
      }
    }
  });
  return result;
}

Extended WideResidualError(std::int32_t n) {
  const Extended gamma = (static_cast<Extended>(n) + 1) * kUnitRoundoff;
  const Extended gammaOfN = gamma / (1 - gamma);
  return 2 * gammaOfN * gammaOfN;
}
