#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Extended.h"
#include "core/axtype.h"

// Systems with entries exact in Extended whose exact solution is known:
// X* is chosen with small integers and B = A X* is formed exactly.
struct ExactSystem {
  std::string name;
  std::int32_t n = 0;
  std::int32_t m = 0;
  axtype augmented;         // [A | B]
  std::vector<Extended> x;  // X*, n x m row after row
  // kappa_inf(A) from an inverse formed in __float128, or 0 where that
  // inverse cannot be trusted to a few digits (kappa beyond about 1e28).
  Extended condition = 0;
  // The same for R A C, A with its rows, then its columns, scaled by powers
  // of two to largest magnitudes in [1, 2): what the diagnostics estimate.
  Extended equilibratedCondition = 0;
};

// What the tests choose systems by, declared with each system so that a
// table of tests is chosen without building one; a test builds them all and
// checks that each is as declared (MeasuredTraits).
enum class Conditioning {
  kWell,     // equilibratedCondition known and at most 1e12
  kIll,      // equilibratedCondition known and above 1e12
  kUnknown,  // equilibratedCondition 0: not known to a few digits
};
enum class EntryRange {
  kNormal,
  // An entry of A lies within 64 bits of the subnormal range, where the
  // elimination itself loses bits to underflow and is not backward stable.
  kNearTheSubnormals,
};
struct ExactSystemTraits {
  Conditioning conditioning = Conditioning::kUnknown;
  EntryRange entries = EntryRange::kNormal;
  bool operator==(const ExactSystemTraits&) const = default;
};

// Hilbert matrices scaled to integers, Pascal, Vandermonde with integer
// nodes, Kahan's triangular type, rows scaled by 2^2000 and 2^-2000, rows
// and columns scaled by 2^+-500 .. 2^+-3000, a tridiagonal system whose
// solution spreads from 20 to 1e-53, matrices on which Hager's condition
// estimate ties and stops far below the norm, rank n - 1 plus a tiny
// perturbation, random integers: their names, and one of them built.
std::vector<std::string> ExactSystemNames();
ExactSystem ExactSystemNamed(const std::string& name);
// The traits declared with a system, and those it has when built.
ExactSystemTraits DeclaredTraits(const std::string& name);
ExactSystemTraits MeasuredTraits(const ExactSystem& system);
// The test name of a table's row: the system's name.
inline constexpr auto kSystemTestName = [](const auto& info) { return info.param; };

// ||x - x*||inf / ||x||inf for column j of an n x m solution, the
// difference formed in __float128, where it is exact but for the rarest
// exponent spreads.
Extended TrueRelativeError(const ExactSystem& system, const axtype& solution, std::int32_t j);
// max over i of |x(i, j) - x*(i, j)| / |x(i, j)|, a zero x(i, j) counting
// only when x*(i, j) is not 0 (as +inf).
Extended TrueComponentwiseError(const ExactSystem& system, const axtype& solution, std::int32_t j);
// The same relative to ||x*||inf.
Extended TrueErrorRelativeToExact(const ExactSystem& system, const axtype& solution,
                                  std::int32_t j);
