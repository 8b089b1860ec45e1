#pragma once

#include <cstdint>
#include <vector>

#include "core/Extended.h"
#include "core/LuFactors.h"
#include "core/Progress.h"
#include "core/RangeTeam.h"

// A proof of how close a computed solution is to the exact one.
struct VerifiedEnclosure {
  // Whether the proof went through. It fails when the matrix is singular or
  // too ill-conditioned for it (then nothing is claimed), or when the
  // system's values hold infinities or NaNs.
  bool proven = false;
  // When proven, |x*(i, j) - x(i, j)| <= radius[i * m + j] for every row i
  // and column j of the solution x, x* the exact solution of the system as
  // its values stand.
  std::vector<Extended> radius;
};

// The enclosure of `solution` (n x m, row after row) of the system [A | B]
// at `system` (n rows of n + m), A = `factors`' matrix, by the method of
// verified numerics (Rump's verifylss; S. M. Rump, Acta Numerica 19, 2010):
// with R ~ A^-1 from the factors, C = I - R A enclosed by directed rounding,
// r = B - A X and R r by balls with rigorous bounds (core/ResidualBalls.h),
// and S = diag(2^columnExponents) (I when empty), the
// columns' scales (A S^-1 has columns of like size): for z = R r and
// x* - x = S^-1 y, since y = S z + S C S^-1 y,
//   alpha >= ||S C S^-1||inf, alpha < 1  gives
//   ||y||inf <= ||S z||inf / (1 - alpha),  |x* - x| <= |z| + |C| S^-1 e ||y||inf.
// The scales keep alpha small when A's columns differ by far in size.
// Its products of order n^3 and n^2 m are shared by the team's threads,
// every sum in one order, so the radii are the same bits on every thread
// count. Raises Cancelled when the progress asks for it, with the rounding
// of every thread as it was.
VerifiedEnclosure EncloseSolution(const LuFactors& factors, const Extended* system, std::int32_t m,
                                  const std::vector<int>& columnExponents, const Extended* solution,
                                  Progress& progress, RangeTeam& team);

// Per column j of the n x m solution of a proven enclosure: the largest
// radius(i, j) / |x(i, j)| over the rows, rounded up; +inf where x(i, j) is
// zero and its radius is not, nothing where both are.
std::vector<Extended> ProvenRelativeErrors(const VerifiedEnclosure& enclosure,
                                           const Extended* solution, std::int32_t n,
                                           std::int32_t m);

// Per column j as ProvenRelativeErrors, normwise: the largest radius(i, j)
// over the largest |x(i, j)|, rounded up.
std::vector<Extended> ProvenNormwiseErrors(const VerifiedEnclosure& enclosure,
                                           const Extended* solution, std::int32_t n,
                                           std::int32_t m);

// The component of a proven enclosure whose relative error bound
// radius(i, j) / |x(i, j)|, rounded up, is the largest (the first of equals;
// row 0, column 0 and bound 0 when none has a radius).
struct ProvenComponent {
  std::int64_t row = 0;
  std::int64_t column = 0;
  Extended bound = 0;
};
ProvenComponent LeastAccurateProven(const VerifiedEnclosure& enclosure, const Extended* solution,
                                    std::int32_t n, std::int32_t m);

// The interval [x - r, x + r] of a component, its ends rounded outwards.
struct ProvenInterval {
  Extended low = 0;
  Extended high = 0;
};
ProvenInterval ProvenIntervalOf(Extended x, Extended radius);

// The decimal digits a relative error bound guarantees: the largest d in
// 0 .. 19 with bound <= 10^-d, decided with rounding up.
std::int32_t ProvenCorrectDigits(Extended bound);
