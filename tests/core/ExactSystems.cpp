#include "tests/core/ExactSystems.h"

#include <quadmath.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <stdexcept>
#include <utility>

namespace {

using Matrix = std::vector<std::vector<Extended>>;

Matrix Square(std::int32_t n, const std::function<Extended(std::int64_t, std::int64_t)>& entry) {
  Matrix a(static_cast<std::size_t>(n), std::vector<Extended>(static_cast<std::size_t>(n)));
  for (std::int64_t i = 0; i < n; ++i) {
    for (std::int64_t j = 0; j < n; ++j) a[i][j] = entry(i, j);
  }
  return a;
}

// kappa_inf(A) by Gauss-Jordan with partial pivoting in __float128, on A
// divided by a power of two near its largest entry (kappa is the same), so
// that entries near the ends of the range neither overflow nor underflow.
Extended QuadCondition(const Matrix& a) {
  const std::size_t n = a.size();
  Extended largest = 0;
  for (const std::vector<Extended>& row : a) {
    for (const Extended value : row) largest = std::fmax(largest, std::fabs(value));
  }
  const int exponent = largest > 0 ? std::ilogb(largest) : 0;
  std::vector<std::vector<__float128>> w(n, std::vector<__float128>(2 * n, 0));
  __float128 normA = 0;
  for (std::size_t i = 0; i < n; ++i) {
    __float128 rowSum = 0;
    for (std::size_t j = 0; j < n; ++j) {
      w[i][j] = std::ldexp(a[i][j], -exponent);
      rowSum += fabsq(w[i][j]);
    }
    normA = fmaxq(normA, rowSum);
    w[i][n + i] = 1;
  }
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t p = k;
    for (std::size_t i = k + 1; i < n; ++i) {
      if (fabsq(w[i][k]) > fabsq(w[p][k])) p = i;
    }
    std::swap(w[p], w[k]);
    const __float128 pivot = w[k][k];
    for (std::size_t j = 0; j < 2 * n; ++j) w[k][j] /= pivot;
    for (std::size_t i = 0; i < n; ++i) {
      if (i == k) continue;
      const __float128 f = w[i][k];
      for (std::size_t j = 0; j < 2 * n; ++j) w[i][j] -= f * w[k][j];
    }
  }
  __float128 normInverse = 0;
  for (std::size_t i = 0; i < n; ++i) {
    __float128 rowSum = 0;
    for (std::size_t j = n; j < 2 * n; ++j) rowSum += fabsq(w[i][j]);
    normInverse = fmaxq(normInverse, rowSum);
  }
  const __float128 condition = normA * normInverse;
  // The inverse's relative error is about kappa * 2^-113.
  return condition < static_cast<__float128>(1e28L) ? static_cast<Extended>(condition)
                                                    : Extended{0};
}

// X* with entries -5 .. 5, none of its columns zero.
std::vector<Extended> SmallIntegers(std::int32_t n, std::int32_t m) {
  std::vector<Extended> x(static_cast<std::size_t>(n) * m);
  for (std::int64_t i = 0; i < n; ++i) {
    for (std::int64_t j = 0; j < m; ++j)
      x[i * m + j] = static_cast<Extended>((7 * i + 3 * j + 1) % 11 - 5);
  }
  return x;
}

// R A C for the powers of two that bring each row's, then each column's,
// largest magnitude into [1, 2).
Matrix Equilibrated(Matrix a) {
  const std::size_t n = a.size();
  for (std::vector<Extended>& row : a) {
    Extended largest = 0;
    for (const Extended value : row) largest = std::fmax(largest, std::fabs(value));
    if (largest > 0) {
      const int exponent = std::ilogb(largest);
      for (Extended& value : row) value = std::ldexp(value, -exponent);
    }
  }
  for (std::size_t j = 0; j < n; ++j) {
    Extended largest = 0;
    for (std::size_t i = 0; i < n; ++i) largest = std::fmax(largest, std::fabs(a[i][j]));
    if (largest > 0) {
      const int exponent = std::ilogb(largest);
      for (std::size_t i = 0; i < n; ++i) a[i][j] = std::ldexp(a[i][j], -exponent);
    }
  }
  return a;
}

// [A | A X*], every B entry checked to be exact; rows then scaled by
// 2^rowScale(i), which keeps them exact. X* is SmallIntegers unless given.
ExactSystem Build(
    std::string name, const Matrix& a, std::int32_t m,
    const std::function<int(std::int64_t)>& rowScale = [](std::int64_t) { return 0; },
    std::vector<Extended> x = {}) {
  const auto n = static_cast<std::int32_t>(a.size());
  if (x.empty()) x = SmallIntegers(n, m);
  ExactSystem system{std::move(name), n, m, {}, std::move(x), 0, 0};
  const std::int64_t columns = std::int64_t{n} + m;
  system.augmented.SetLength(columns * n);
  Matrix scaled = a;
  for (std::int64_t i = 0; i < n; ++i) {
    for (std::int64_t j = 0; j < m; ++j) {
      __float128 b = 0;
      for (std::int64_t k = 0; k < n; ++k)
        b += static_cast<__float128>(a[i][k]) * system.x[k * m + j];
      const auto rounded = static_cast<Extended>(b);
      if (static_cast<__float128>(rounded) != b)
        throw std::logic_error("B is not exact: " + system.name);
      system.augmented[i * columns + n + j] = std::ldexp(rounded, rowScale(i));
    }
    for (std::int64_t k = 0; k < n; ++k) {
      scaled[i][k] = std::ldexp(a[i][k], rowScale(i));
      system.augmented[i * columns + k] = scaled[i][k];
    }
  }
  system.condition = QuadCondition(scaled);
  system.equilibratedCondition = QuadCondition(Equilibrated(scaled));
  return system;
}

// A with column j scaled by 2^columnScale(j) and X* by its inverse: B stays
// A X* and exact.
ExactSystem BuildColumnScaled(std::string name, const Matrix& a,
                              const std::function<int(std::int64_t)>& rowScale,
                              const std::function<int(std::int64_t)>& columnScale) {
  const auto n = static_cast<std::int32_t>(a.size());
  ExactSystem system = Build(std::move(name), a, 1, rowScale);
  Matrix scaled(a.size(), std::vector<Extended>(a.size()));
  const std::int64_t columns = std::int64_t{n} + 1;
  for (std::int64_t i = 0; i < n; ++i) {
    for (std::int64_t j = 0; j < n; ++j) {
      Extended& entry = system.augmented[i * columns + j];
      entry = std::ldexp(entry, columnScale(j));
      scaled[i][j] = entry;
    }
  }
  for (std::int64_t j = 0; j < n; ++j) system.x[j] = std::ldexp(system.x[j], -columnScale(j));
  system.condition = QuadCondition(scaled);
  system.equilibratedCondition = QuadCondition(Equilibrated(scaled));
  return system;
}

// Tridiagonal 1, 4, 1 (kappa_inf 3) with the solution 20 2^(-6 i): from 20
// down to about 1e-53, every product and sum of B exact.
Matrix FourOnTheDiagonal(std::int32_t n) {
  return Square(n, [](std::int64_t i, std::int64_t j) -> Extended {
    return i == j ? 4 : i - j == 1 || j - i == 1 ? 1 : 0;
  });
}

std::vector<Extended> SpreadSolution(std::int32_t n) {
  std::vector<Extended> x(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) x[i] = std::ldexp(Extended{20}, static_cast<int>(-6 * i));
  return x;
}

// A = I - h w u^T with u = e(p) - e(q) and w = e(c) - 2 e(c + 2) + e(c + 4),
// rows and columns then permuted: A^-T = I + h u w^T, whose columns c and
// c + 4 hold h u and column c + 2 holds -2 h u. Hager's iterates on A^-T tie
// exactly: A^-T (1 / n) is 1 / n (the columns' h u cancel), every entry of
// A^-1 times the signs (all 1) is 1, so the first column is taken, whose
// norm is 1, and the alternating vector's weights on c, c + 2, c + 4 are a
// second difference of a linear function, 0. The estimate is then about 1
// where the norm is 4 h + 1.
Matrix TiedIterates(std::int32_t n, Extended h, std::uint64_t seed) {
  const std::int64_t p = 1;
  const std::int64_t q = 3;
  const std::int64_t c = 5;
  Matrix a = Square(n, [](std::int64_t i, std::int64_t j) -> Extended { return i == j ? 1 : 0; });
  const std::pair<std::int64_t, Extended> w[] = {{c, 1}, {c + 2, -2}, {c + 4, 1}};
  for (const auto& [row, weight] : w) {
    a[row][p] -= h * weight;
    a[row][q] += h * weight;
  }
  std::vector<std::size_t> rows(a.size());
  std::iota(rows.begin(), rows.end(), std::size_t{0});
  std::vector<std::size_t> columns = rows;
  std::mt19937_64 generator(seed);
  std::shuffle(rows.begin(), rows.end(), generator);
  std::shuffle(columns.begin(), columns.end(), generator);
  return Square(n, [&](std::int64_t i, std::int64_t j) { return a[rows[i]][columns[j]]; });
}

Extended Binomial(std::int64_t top, std::int64_t bottom) {
  Extended c = 1;
  for (std::int64_t i = 1; i <= bottom; ++i)
    c = c * static_cast<Extended>(top - bottom + i) / static_cast<Extended>(i);
  return std::round(c);
}

Matrix Hilbert(std::int32_t n) {
  // lcm(1 .. 2n - 1) makes every entry an integer.
  std::int64_t scale = 1;
  for (std::int64_t d = 2; d < 2 * n; ++d) scale = std::lcm(scale, d);
  return Square(n, [&](std::int64_t i, std::int64_t j) {
    return static_cast<Extended>(scale / (i + j + 1));
  });
}

Matrix Pascal(std::int32_t n) {
  return Square(n, [](std::int64_t i, std::int64_t j) { return Binomial(i + j, i); });
}

Matrix Vandermonde(std::int32_t n) {
  return Square(n, [](std::int64_t i, std::int64_t j) {
    return std::pow(static_cast<Extended>(i + 1), static_cast<Extended>(j));
  });
}

// 1 on the diagonal, -1 above it: kappa_inf = n 2^(n-1).
Matrix KahanType(std::int32_t n) {
  return Square(n, [](std::int64_t i, std::int64_t j) -> Extended {
    return i == j ? 1 : i < j ? -1 : 0;
  });
}

Matrix RandomIntegers(std::int32_t n, std::uint64_t seed) {
  std::mt19937_64 generator(seed);
  std::uniform_int_distribution<int> entry(-1000, 1000);
  return Square(
      n, [&](std::int64_t, std::int64_t) { return static_cast<Extended>(entry(generator)); });
}

// The last row the sum of the first two, then one entry moved by 2^-bits.
Matrix NearlyRankDeficient(std::int32_t n, int bits) {
  Matrix a = RandomIntegers(n, 7);
  for (std::int32_t j = 0; j < n; ++j) a[n - 1][j] = a[0][j] + a[1][j];
  a[n - 1][n - 1] += std::ldexp(Extended{1}, -bits);
  return a;
}

}  // namespace

namespace {

struct NamedSystem {
  const char* name;
  ExactSystemTraits declared;
  std::function<ExactSystem(std::string)> build;
};

// kappa_inf of the equilibrated matrix above which a system is ill-conditioned.
constexpr Extended kIllConditionedAbove = 1e12L;

// Built on demand: each inverse in __float128 takes a while.
const std::vector<NamedSystem>& AllSystems() {
  const auto square = [](Matrix (*make)(std::int32_t), std::int32_t n, std::int32_t m) {
    return [=](std::string name) { return Build(std::move(name), make(n), m); };
  };
  const auto random = [](std::int32_t n, std::uint64_t seed, std::int32_t m,
                         std::function<int(std::int64_t)> rowScale) {
    return [=](std::string name) {
      return Build(std::move(name), RandomIntegers(n, seed), m, rowScale);
    };
  };
  // Random integers, row i's largest |a(i, j)| moved to 2^exponent(i).
  const auto randomTo = [](std::int32_t n, std::uint64_t seed,
                           std::function<int(std::int64_t)> exponent, std::int32_t m = 1) {
    return [=](std::string name) {
      const Matrix a = RandomIntegers(n, seed);
      return Build(std::move(name), a, m, [&](std::int64_t i) {
        Extended largest = 0;
        for (const Extended value : a[i]) largest = std::fmax(largest, std::fabs(value));
        return exponent(i) - std::ilogb(largest);
      });
    };
  };
  const auto unscaled = [](std::int64_t) { return 0; };
  const auto columnScaled = [](std::uint64_t seed, std::function<int(std::int64_t)> rowScale,
                               std::function<int(std::int64_t)> columnScale) {
    return [=](std::string name) {
      return BuildColumnScaled(std::move(name), RandomIntegers(20, seed), rowScale, columnScale);
    };
  };
  const auto alternately = [](int up, int down) {
    return [=](std::int64_t i) { return i % 2 == 0 ? up : down; };
  };
  const auto tied = [](std::int32_t n, Extended h, std::uint64_t seed) {
    return [=](std::string name) { return Build(std::move(name), TiedIterates(n, h, seed), 1); };
  };
  const auto nearlyDeficient = [](int bits) {
    return
        [=](std::string name) { return Build(std::move(name), NearlyRankDeficient(12, bits), 1); };
  };
  constexpr ExactSystemTraits well{Conditioning::kWell, EntryRange::kNormal};
  constexpr ExactSystemTraits ill{Conditioning::kIll, EntryRange::kNormal};
  constexpr ExactSystemTraits wellNearTheSubnormals{Conditioning::kWell,
                                                    EntryRange::kNearTheSubnormals};
  static const std::vector<NamedSystem> systems = {
      {"Hilbert6", well, square(Hilbert, 6, 1)},
      {"Hilbert10", ill, square(Hilbert, 10, 2)},
      {"Hilbert13", ill, square(Hilbert, 13, 1)},
      {"Hilbert16", ill, square(Hilbert, 16, 1)},
      {"Pascal8", well, square(Pascal, 8, 1)},
      {"Pascal14", ill, square(Pascal, 14, 2)},
      {"Pascal20", ill, square(Pascal, 20, 1)},
      {"Vandermonde6", well, square(Vandermonde, 6, 1)},
      {"Vandermonde10", well, square(Vandermonde, 10, 1)},
      {"Vandermonde13", ill, square(Vandermonde, 13, 1)},
      {"KahanType30", well, square(KahanType, 30, 1)},
      {"KahanType50", ill, square(KahanType, 50, 1)},
      {"KahanType64", ill, square(KahanType, 64, 1)},
      {"RowsTimesTwoToThe2000", well, random(20, 1, 1, [](std::int64_t) { return 2000; })},
      {"RowsTimesTwoToTheMinus2000", well, random(20, 2, 1, [](std::int64_t) { return -2000; })},
      {"RowsScaledByTwoToThePlusAndMinus2000", well,
       random(20, 3, 2, [](std::int64_t i) { return i % 2 == 0 ? 2000 : -2000; })},
      {"RowsNearTheTopOfTheRange", well, randomTo(20, 6, [](std::int64_t) { return 16378; })},
      {"RowsNearTheBottomOfTheRange", wellNearTheSubnormals,
       randomTo(20, 7, [](std::int64_t) { return -16378; })},
      {"RowsOfDenormals", wellNearTheSubnormals,
       randomTo(3, 8, [](std::int64_t) { return -16386; })},
      // So many columns that they share their estimates.
      {"RowsSpanningTheTopAndTheBottomWithManyColumns", wellNearTheSubnormals,
       randomTo(
           20, 14, [](std::int64_t i) { return i % 2 == 0 ? 16370 : -16372; }, 3000)},
      {"RowsSpanningTheTopAndTheBottom", wellNearTheSubnormals,
       randomTo(20, 9, [](std::int64_t i) { return i % 2 == 0 ? 16370 : -16372; })},
      {"RankDeficientPlusTwoToTheMinus20", well, nearlyDeficient(20)},
      {"RankDeficientPlusTwoToTheMinus40", ill, nearlyDeficient(40)},
      {"RankDeficientPlusTwoToTheMinus52", ill, nearlyDeficient(52)},
      {"ColumnsScaledByTwoToThePlusAndMinus500", well,
       columnScaled(10, unscaled, alternately(500, -500))},
      {"ColumnsScaledByTwoToThePlusAndMinus3000", well,
       columnScaled(11, unscaled, alternately(3000, -3000))},
      {"RowsAndColumnsScaledByTwoToThePlusAndMinus3000", well,
       columnScaled(12, alternately(-3000, 3000),
                    [](std::int64_t j) { return j % 3 == 0 ? 3000 : -1500; })},
      {"SpreadSolutionOfATridiagonalSystem", well,
       [](std::string name) {
         return Build(
             std::move(name), FourOnTheDiagonal(31), 1, [](std::int64_t) { return 0; },
             SpreadSolution(31));
       }},
      {"TiedIteratesOfOrder12", well, tied(12, 0x1p20L, 1)},
      {"TiedIteratesOfOrder40", well, tied(40, 0x1p30L, 2)},
      {"TiedIteratesOfOrder100", well, tied(100, 0x1p24L, 3)},
      {"RandomIntegers50", well, random(50, 4, 3, unscaled)},
      {"RandomIntegers150", well, random(150, 5, 1, unscaled)},
      // So many columns that they share their estimates.
      {"RandomIntegers150WithSixtyColumns", well, random(150, 13, 60, unscaled)},
  };
  return systems;
}

}  // namespace

std::vector<std::string> ExactSystemNames() {
  std::vector<std::string> names;
  for (const NamedSystem& system : AllSystems()) names.emplace_back(system.name);
  return names;
}

namespace {

const NamedSystem& SystemNamed(const std::string& name) {
  for (const NamedSystem& system : AllSystems()) {
    if (system.name == name) return system;
  }
  throw std::logic_error("no system " + name);
}

}  // namespace

ExactSystem ExactSystemNamed(const std::string& name) { return SystemNamed(name).build(name); }

ExactSystemTraits DeclaredTraits(const std::string& name) { return SystemNamed(name).declared; }

ExactSystemTraits MeasuredTraits(const ExactSystem& system) {
  ExactSystemTraits traits;
  if (system.equilibratedCondition != 0) {
    traits.conditioning = system.equilibratedCondition > kIllConditionedAbove ? Conditioning::kIll
                                                                              : Conditioning::kWell;
  }
  const Extended edge = std::ldexp(std::numeric_limits<Extended>::min(), 64);
  for (std::int64_t i = 0; i < system.n; ++i) {
    for (std::int64_t j = 0; j < system.n; ++j) {
      const Extended a = std::fabs(system.augmented[i * (system.n + system.m) + j]);
      if (a != 0 && a < edge) traits.entries = EntryRange::kNearTheSubnormals;
    }
  }
  return traits;
}

namespace {

// max over i of |x(i, j) - x*(i, j)| and max |x(i, j)|, max |x*(i, j)|.
struct ColumnDifference {
  __float128 difference = 0;
  __float128 computed = 0;
  __float128 exact = 0;
};

ColumnDifference DifferenceOf(const ExactSystem& system, const axtype& solution, std::int32_t j) {
  ColumnDifference d;
  for (std::int64_t i = 0; i < system.n; ++i) {
    const std::int64_t at = i * system.m + j;
    const __float128 computed = solution[at];
    const __float128 exact = system.x[at];
    d.difference = fmaxq(d.difference, fabsq(computed - exact));
    d.computed = fmaxq(d.computed, fabsq(computed));
    d.exact = fmaxq(d.exact, fabsq(exact));
  }
  return d;
}

}  // namespace

Extended TrueRelativeError(const ExactSystem& system, const axtype& solution, std::int32_t j) {
  const ColumnDifference d = DifferenceOf(system, solution, j);
  return static_cast<Extended>(d.difference / d.computed);
}

Extended TrueErrorRelativeToExact(const ExactSystem& system, const axtype& solution,
                                  std::int32_t j) {
  const ColumnDifference d = DifferenceOf(system, solution, j);
  return static_cast<Extended>(d.difference / d.exact);
}

Extended TrueComponentwiseError(const ExactSystem& system, const axtype& solution, std::int32_t j) {
  __float128 largest = 0;
  for (std::int64_t i = 0; i < system.n; ++i) {
    const std::int64_t at = i * system.m + j;
    const __float128 computed = solution[at];
    const __float128 difference = fabsq(computed - static_cast<__float128>(system.x[at]));
    if (difference == 0) continue;
    if (computed == 0) return HUGE_VALL;
    largest = fmaxq(largest, difference / fabsq(computed));
  }
  return static_cast<Extended>(largest);
}
