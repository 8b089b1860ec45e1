#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/Fault.h"
#include "core/axtype.h"
#include "tests/core/AugmentedSystem.h"
#include "tests/core/ProvenSolve.h"

namespace {

// v = significand 2^exponent exactly, the significand an integer of at most
// 64 bits (0 for v = 0).
struct Dyadic {
  mpz_class significand;
  long exponent = 0;
};

Dyadic DyadicOf(Extended v) {
  if (v == 0) return {};
  int exponent = 0;
  const Extended fraction = std::frexp(v, &exponent);
  const auto magnitude = static_cast<std::uint64_t>(std::ldexp(std::fabs(fraction), 64));
  mpz_class significand(static_cast<unsigned long>(magnitude));
  if (v < 0) significand = -significand;
  return {significand, exponent - 64L};
}

mpq_class RationalOf(Extended v) {
  const Dyadic d = DyadicOf(v);
  mpq_class q(d.significand);
  if (d.exponent >= 0) {
    mpq_mul_2exp(q.get_mpq_t(), q.get_mpq_t(), static_cast<mp_bitcnt_t>(d.exponent));
  } else {
    mpq_div_2exp(q.get_mpq_t(), q.get_mpq_t(), static_cast<mp_bitcnt_t>(-d.exponent));
  }
  return q;
}

// The exact solution of A X = B (n x m, row after row), none when A is
// singular. Each row of [A | B] is scaled by a power of two into integers,
// which leaves X as it is; Bareiss's fraction-free elimination keeps them
// integers (its divisions are exact), and the back substitution is rational.
std::optional<std::vector<mpq_class>> ExactSolution(const Rows& a, const Rows& b) {
  const std::size_t n = a.size();
  const std::size_t m = b.front().size();
  std::vector<std::vector<mpz_class>> rows(n, std::vector<mpz_class>(n + m));
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<Dyadic> entries;
    for (const Extended v : a[i]) entries.push_back(DyadicOf(v));
    for (const Extended v : b[i]) entries.push_back(DyadicOf(v));
    long least = LONG_MAX;
    for (const Dyadic& d : entries) {
      if (d.significand != 0) least = std::min(least, d.exponent);
    }
    for (std::size_t j = 0; j < n + m; ++j) {
      if (entries[j].significand == 0) continue;
      mpz_mul_2exp(rows[i][j].get_mpz_t(), entries[j].significand.get_mpz_t(),
                   static_cast<mp_bitcnt_t>(entries[j].exponent - least));
    }
  }
  mpz_class previous = 1;
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t pivot = k;
    while (pivot < n && rows[pivot][k] == 0) ++pivot;
    if (pivot == n) return std::nullopt;
    std::swap(rows[k], rows[pivot]);
    for (std::size_t i = k + 1; i < n; ++i) {
      for (std::size_t j = k + 1; j < n + m; ++j) {
        rows[i][j] = rows[k][k] * rows[i][j] - rows[i][k] * rows[k][j];
        mpz_divexact(rows[i][j].get_mpz_t(), rows[i][j].get_mpz_t(), previous.get_mpz_t());
      }
      rows[i][k] = 0;
    }
    previous = rows[k][k];
  }
  std::vector<mpq_class> x(n * m);
  for (std::size_t c = 0; c < m; ++c) {
    for (std::size_t i = n; i-- > 0;) {
      mpq_class sum(rows[i][n + c]);
      for (std::size_t j = i + 1; j < n; ++j) sum -= rows[i][j] * x[j * m + c];
      x[i * m + c] = sum / rows[i][i];
    }
  }
  return x;
}

std::string HexRows(const Rows& rows) {
  std::string text;
  char buffer[64];
  for (const auto& row : rows) {
    for (const Extended v : row) {
      std::snprintf(buffer, sizeof buffer, " %La", v);
      text += buffer;
    }
    text += '\n';
  }
  return text;
}

// A system drawn to stress the proof's ranges: entries 2^(row offset +
// column offset + jitter) times a random 64-bit, few-bit or zero
// significand; the rows near the subnormals, near overflow or anywhere in
// between; some entries out of double's range beside others in it, some
// 2^-8300 beside 1, whose products with a tiny x0 underflow entirely; some
// rows a power-of-two multiple of another plus an odd multiple of a third,
// exactly (singular) or but for one last bit (nearly singular); B random
// likewise or A x0 rounded, x0 of a wide spread, so that the exact solution
// is nearly one the solver can hold.
class SystemDraw {
 public:
  explicit SystemDraw(unsigned seed) : random_(seed) {}

  void Draw(Rows& a, Rows& b) {
    const int n = Uniform(1, 6);
    const int m = Uniform(1, 3);
    const int spreads[] = {0, 8, 600, 1000, 1300};
    const int bases[] = {0, 0, -16300, 16000, Uniform(-1300, 1300)};
    const int outliers[] = {0, -1100, 1100, -2200, -8300};
    // A quarter are tight, as small integers are: their dependent rows are
    // singular exactly and yet get through the solver.
    const bool tight = Uniform(0, 3) == 0;
    const int base = bases[Uniform(0, 4)];
    const int rowSpread = tight ? 0 : spreads[Uniform(0, 4)];
    // Columns 2^1200 apart hold entries out of double's range beside others
    // in it, each product counting where x0 is against them.
    const int columnSpreads[] = {0, 8, 600, 600, 1000, 1300};
    const int columnSpread = tight ? 0 : columnSpreads[Uniform(0, 5)];
    const int jitter = tight ? 4 : spreads[Uniform(0, 4)];
    const int outlier = outliers[Uniform(0, 4)];
    fewBits_ = tight || Uniform(0, 1) == 0;
    std::vector<int> rowOffsets(n);
    std::vector<int> columnOffsets(n + m);
    for (int& o : rowOffsets) o = base + Uniform(-rowSpread, rowSpread);
    for (int& o : columnOffsets) o = Uniform(-columnSpread, columnSpread);
    Rows augmented(n, std::vector<Extended>(n + m));
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n + m; ++j) {
        const int shift = Uniform(0, 4) == 0 ? outlier : 0;
        augmented[i][j] =
            Entry(rowOffsets[i] + columnOffsets[j] + Uniform(-jitter, jitter) + shift);
      }
    }
    if (n > 1 && Uniform(0, 2) == 0) DependentRow(augmented);
    a.assign(n, {});
    b.assign(n, {});
    for (int i = 0; i < n; ++i) {
      a[i].assign(augmented[i].begin(), augmented[i].begin() + n);
      b[i].assign(augmented[i].begin() + n, augmented[i].end());
    }
    if (Uniform(0, 2) != 0) NearlyRepresentableRightSides(a, b, base, columnOffsets);
  }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  Extended Entry(int exponent) {
    const int kind = Uniform(0, 7);
    if (kind == 0) return 0;
    const Extended sign = Uniform(0, 1) == 0 ? 1 : -1;
    exponent = std::clamp(exponent, -16440, 16370);
    if (kind <= 2 || fewBits_)
      return sign * std::ldexp(static_cast<Extended>(Uniform(1, 15)), exponent);
    const std::uint64_t bits = random_() | (std::uint64_t{1} << 63);
    return sign * std::ldexp(static_cast<Extended>(bits), exponent - 63);
  }

  // Row `to` becomes row `from` times a power of two, plus another row
  // times a small odd number from order 3, exactly where nothing rounds
  // (singular, and the solver's multipliers round: it gets through);
  // every other time one entry is then moved by its last bit.
  void DependentRow(Rows& augmented) {
    const int n = static_cast<int>(augmented.size());
    const int to = Uniform(0, n - 1);
    const int from = (to + Uniform(1, n - 1)) % n;
    int other = to;
    while (n >= 3 && (other == to || other == from)) other = Uniform(0, n - 1);
    const int scale = Uniform(-3, 3);
    const Extended otherScale = other != to ? 2 * Uniform(-3, 3) + 1 : 0;
    for (std::size_t j = 0; j < augmented[to].size(); ++j) {
      augmented[to][j] = std::ldexp(augmented[from][j], scale) + otherScale * augmented[other][j];
    }
    if (Uniform(0, 1) == 0) return;
    Extended& nudged = augmented[to][Uniform(0, n - 1)];
    nudged = std::nextafter(nudged, HUGE_VALL);
  }

  // B = A x0 rounded, x0 around 1, around 2^-base, near an end of the
  // range, or against the columns' sizes, so that every product of a row
  // counts.
  void NearlyRepresentableRightSides(const Rows& a, Rows& b, int base,
                                     const std::vector<int>& columnOffsets) {
    const int ends[] = {-16000, -8300, 15000};
    const int spreads[] = {8, 600, 1000, 1300};
    const int mode = std::min(Uniform(0, 4), 3);
    const int spread = mode == 3 ? 8 : spreads[Uniform(0, 3)];
    std::vector<int> centers(a.size(), mode == 1 ? -base : mode == 2 ? ends[Uniform(0, 2)] : 0);
    if (mode == 3) {
      for (std::size_t j = 0; j < a.size(); ++j) centers[j] = -columnOffsets[j];
    }
    const std::size_t n = a.size();
    for (std::size_t c = 0; c < b.front().size(); ++c) {
      std::vector<Extended> x0(n);
      for (std::size_t j = 0; j < n; ++j) x0[j] = Entry(centers[j] + Uniform(-spread, spread));
      for (std::size_t i = 0; i < n; ++i) {
        Extended sum = 0;
        for (std::size_t j = 0; j < n; ++j) sum += a[i][j] * x0[j];
        b[i][c] = sum;
      }
    }
  }

  std::mt19937_64 random_;
  bool fewBits_ = false;
};

bool AllFinite(const Rows& a, const Rows& b) {
  for (const Rows* rows : {&a, &b}) {
    for (const auto& row : *rows) {
      for (const Extended v : row) {
        if (!std::isfinite(v)) return false;
      }
    }
  }
  return true;
}

// On systems drawn over the ranges of Extended, every component that the
// proof claims lies within its radius of the exact solution, decided in
// rationals from the entries as stored, as solved and refined; a singular
// system is never proven.
TEST(ProofContainment, EveryProvenRadiusHoldsTheExactRationalSolution) {
  int provenSystems = 0;
  int singularSolved = 0;
  for (unsigned seed = 1; seed <= 500; ++seed) {
    Rows a;
    Rows b;
    SystemDraw(seed).Draw(a, b);
    if (!AllFinite(a, b)) continue;
    const auto n = static_cast<std::int32_t>(a.size());
    const auto m = static_cast<std::int32_t>(b.front().size());
    const std::optional<std::vector<mpq_class>> exact = ExactSolution(a, b);
    for (const bool refine : {false, true}) {
      Proven proven;
      try {
        SolveAndProve(AugmentedOf(a, b), n, m, proven, refine);
      } catch (const Fault&) {
        continue;
      }
      const std::string system = "seed " + std::to_string(seed) +
                                 (refine ? ", refined" : ", as solved") + "\nA\n" + HexRows(a) +
                                 "B\n" + HexRows(b);
      if (!exact) ++singularSolved;
      if (!proven.enclosure.proven) continue;
      ASSERT_TRUE(exact) << "a singular system proven, " << system;
      provenSystems += refine ? 0 : 1;
      for (std::int64_t k = 0; k < std::int64_t{n} * m; ++k) {
        const Extended center = proven.solution[k];
        const Extended radius = proven.enclosure.radius[k];
        ASSERT_TRUE(std::isfinite(center) && radius >= 0) << system;
        if (std::isinf(radius)) continue;
        const mpq_class distance = abs((*exact)[k] - RationalOf(center));
        char claim[96];
        std::snprintf(claim, sizeof claim, "x(%lld, %lld) = %La +- %La",
                      static_cast<long long>(k / m + 1), static_cast<long long>(k % m + 1), center,
                      radius);
        EXPECT_TRUE(distance <= RationalOf(radius))
            << claim << ", exact " << (*exact)[k].get_d() << ", " << system;
      }
    }
  }
  // The draw reaches the proof with both kinds of system often enough to
  // matter (254 proven, 12 singular solves of 500 draws).
  EXPECT_GE(provenSystems, 150);
  EXPECT_GE(singularSolved, 8);
}

}  // namespace
