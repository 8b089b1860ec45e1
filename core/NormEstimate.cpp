#include "core/NormEstimate.h"

#include <cmath>
#include <vector>

namespace {

// Higham's limit on the estimate's main iterations.
constexpr int kMostIterations = 5;

// A NaN among the values comes from an overflow in the products, so it
// counts as infinite.
Extended OneNorm(const std::vector<Extended>& v) {
  Extended sum = 0;
  for (const Extended value : v) sum += std::fabs(value);
  return std::isnan(sum) ? HUGE_VALL : sum;
}

// The first index of the largest |v(j)|.
std::size_t LargestAt(const std::vector<Extended>& v) {
  std::size_t at = 0;
  for (std::size_t j = 1; j < v.size(); ++j) {
    if (std::fabs(v[j]) > std::fabs(v[at])) at = j;
  }
  return at;
}

// Replaces v by its signs, 0 counting as positive.
void ToSigns(std::vector<Extended>& v) {
  for (Extended& value : v) value = value >= 0 ? 1 : -1;
}

}  // namespace

Extended EstimateOneNorm(std::int32_t n, const ApplyInPlace& applyB,
                         const ApplyInPlace& applyBTransposed) {
  const auto size = static_cast<std::size_t>(n);
  std::vector<Extended> v(size, Extended{1} / n);
  applyB(v.data());
  if (n == 1) return std::fabs(v[0]);
  Extended estimate = OneNorm(v);
  ToSigns(v);
  std::vector<Extended> signs = v;
  applyBTransposed(v.data());
  std::size_t j = LargestAt(v);
  for (int iteration = 2;; ++iteration) {
    // B e_j: column j, the best column so far.
    v.assign(size, 0);
    v[j] = 1;
    applyB(v.data());
    const Extended columnNorm = OneNorm(v);
    const bool grew = columnNorm > estimate;
    estimate = std::fmax(estimate, columnNorm);
    ToSigns(v);
    // The same signs again or no growth: a local maximum.
    if (v == signs || !grew) break;
    signs = v;
    applyBTransposed(v.data());
    const std::size_t last = j;
    j = LargestAt(v);
    if (v[last] == std::fabs(v[j]) || iteration >= kMostIterations) break;
  }
  // An alternating vector guards against matrices that deceive the
  // iteration (Higham's test matrices).
  for (std::size_t i = 0; i < size; ++i) {
    const Extended magnitude = 1 + static_cast<Extended>(i) / static_cast<Extended>(n - 1);
    v[i] = i % 2 == 0 ? magnitude : -magnitude;
  }
  applyB(v.data());
  return std::fmax(estimate, 2 * OneNorm(v) / (3 * static_cast<Extended>(n)));
}
