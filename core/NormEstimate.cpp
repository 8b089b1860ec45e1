#include "core/NormEstimate.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Their limit on the iterations.
constexpr int kMostIterations = 5;
// Up to this order the columns of B are all applied: the norm is exact.
constexpr std::int32_t kExactUpTo = 8;
// The seed of the second column and of the replacements of parallel columns.
constexpr std::uint64_t kSeed = 0x5eed'1a2b'3c4dULL;

using Vector = std::vector<Extended>;

// A NaN among the values comes from an overflow in the products, so it
// counts as infinite.
Extended OneNorm(const Vector& v) {
  Extended sum = 0;
  for (const Extended value : v) sum += std::fabs(value);
  return std::isnan(sum) ? HUGE_VALL : sum;
}

// Signs of v, 0 counting as positive.
Vector Signs(const Vector& v) {
  Vector s(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) s[i] = v[i] >= 0 ? 1 : -1;
  return s;
}

bool Parallel(const Vector& a, const Vector& b) {
  return a == b ||
         std::equal(a.begin(), a.end(), b.begin(), [](Extended x, Extended y) { return x == -y; });
}

// The pseudo-random numbers, the same on every platform: 53 bits of the
// generator as a value in [0, 1).
class Draws {
 public:
  Extended Uniform() { return static_cast<Extended>(generator_() >> 11) * 0x1p-53L; }
  Extended Sign() { return (generator_() >> 63) != 0 ? 1 : -1; }

 private:
  std::mt19937_64 generator_{kSeed};
};

Extended ExactOneNorm(std::int32_t n, const ApplyInPlace& applyB) {
  Extended norm = 0;
  Vector v(static_cast<std::size_t>(n));
  for (std::int32_t j = 0; j < n; ++j) {
    std::fill(v.begin(), v.end(), Extended{0});
    v[static_cast<std::size_t>(j)] = 1;
    applyB(v.data());
    norm = std::fmax(norm, OneNorm(v));
  }
  return norm;
}

// A sign vector that is parallel to none of `others`, or the last one drawn.
Vector FreshSigns(std::size_t n, const std::vector<const Vector*>& others, Draws& draws) {
  Vector s(n);
  for (int attempt = 0; attempt < 8; ++attempt) {
    for (Extended& value : s) value = draws.Sign();
    if (std::none_of(others.begin(), others.end(),
                     [&](const Vector* other) { return Parallel(s, *other); }))
      break;
  }
  return s;
}

}  // namespace

Extended EstimateOneNorm(std::int32_t n, const ApplyInPlace& applyB,
                         const ApplyInPlace& applyBTransposed, int columns) {
  if (n <= kExactUpTo) return ExactOneNorm(n, applyB);
  const auto size = static_cast<std::size_t>(n);
  Draws draws;
  // The first column is Hager's; the second has random signs and random
  // magnitudes in [1, 2), so that no exact cancellation hides a column.
  // Both have 1-norm 1.
  std::vector<Vector> x(static_cast<std::size_t>(columns), Vector(size, Extended{1} / n));
  for (std::size_t c = 1; c < x.size(); ++c) {
    Extended sum = 0;
    for (Extended& value : x[c]) {
      value = draws.Sign() * (1 + draws.Uniform());
      sum += std::fabs(value);
    }
    for (Extended& value : x[c]) value /= sum;
  }
  std::vector<Vector> signs;
  std::vector<bool> used(size, false);
  Extended estimate = 0;
  std::size_t best = 0;  // the unit vector that gave the estimate
  std::vector<std::size_t> applied;
  for (int iteration = 1; iteration <= kMostIterations; ++iteration) {
    Extended largest = 0;
    std::size_t largestAt = 0;
    for (std::size_t c = 0; c < x.size(); ++c) {
      applyB(x[c].data());
      const Extended norm = OneNorm(x[c]);
      if (norm > largest || c == 0) {
        largest = norm;
        largestAt = c;
      }
    }
    if (iteration >= 2 && largest <= estimate) break;
    estimate = largest;
    if (iteration >= 2) best = applied[largestAt];
    if (std::isinf(estimate)) break;
    // The sign matrix; a column parallel to an earlier one would only repeat
    // its products, so it is drawn afresh.
    std::vector<Vector> next;
    bool allRepeat = iteration >= 2;
    for (const Vector& y : x) {
      Vector s = Signs(y);
      const bool repeats = std::any_of(signs.begin(), signs.end(),
                                       [&](const Vector& old) { return Parallel(s, old); });
      allRepeat = allRepeat && repeats;
      std::vector<const Vector*> others;
      for (const Vector& old : signs) others.push_back(&old);
      for (const Vector& taken : next) others.push_back(&taken);
      if (repeats || std::any_of(next.begin(), next.end(),
                                 [&](const Vector& taken) { return Parallel(s, taken); }))
        s = FreshSigns(size, others, draws);
      next.push_back(std::move(s));
    }
    if (allRepeat) break;
    signs = next;
    // h(i) = max over the columns of |(B^T S)(i, c)|: the rows whose unit
    // vectors promise the most.
    Vector h(size, 0);
    for (Vector& s : next) {
      applyBTransposed(s.data());
      for (std::size_t i = 0; i < size; ++i) h[i] = std::fmax(h[i], std::fabs(s[i]));
    }
    const Extended most = *std::max_element(h.begin(), h.end());
    if (iteration >= 2 && most == h[best]) break;
    std::vector<std::size_t> order(size);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return h[a] > h[b]; });
    if (iteration >= 2 &&
        std::all_of(order.begin(), order.begin() + columns, [&](std::size_t i) { return used[i]; }))
      break;
    applied.clear();
    for (const std::size_t i : order) {
      if (used[i]) continue;
      used[i] = true;
      applied.push_back(i);
      if (applied.size() == static_cast<std::size_t>(columns)) break;
    }
    if (applied.empty()) break;
    x.assign(applied.size(), Vector(size, 0));
    for (std::size_t c = 0; c < applied.size(); ++c) x[c][applied[c]] = 1;
  }
  // An alternating vector guards against matrices that deceive the
  // iteration (Higham's test matrices).
  Vector v(size);
  for (std::size_t i = 0; i < size; ++i) {
    const Extended magnitude = 1 + static_cast<Extended>(i) / static_cast<Extended>(n - 1);
    v[i] = i % 2 == 0 ? magnitude : -magnitude;
  }
  applyB(v.data());
  return std::fmax(estimate, 2 * OneNorm(v) / (3 * static_cast<Extended>(n)));
}
