#include "core/WideResidual.h"

#include <cmath>

#include "core/ErrorFreeTransforms.h"

namespace {

// Cost of one term of the compensated sum in x87 multiply-adds.
constexpr std::int64_t kTermCost = 8;

// The compensated sum of b and the products -a(k) x(k): sum + correction.
class CompensatedSum {
 public:
  explicit CompensatedSum(Extended start) : sum_(start) {}

  // Adds -a * x, x given by its halves, and returns -a * x rounded.
  Extended SubtractProduct(Extended a, Extended x, const Halves& xHalves) {
    const ExactParts product = TwoProduct(-a, Split(-a), x, xHalves);
    const ExactParts sum = TwoSum(sum_, product.value);
    sum_ = sum.value;
    correction_ += sum.error + product.error;
    return product.value;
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
