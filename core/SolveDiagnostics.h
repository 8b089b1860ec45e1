#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/Determinant.h"
#include "core/Extended.h"
#include "core/LuFactors.h"
#include "core/RangeTeam.h"
#include "core/Refinement.h"

// How far one column x of a computed solution can be trusted.
struct ColumnAccuracy {
  // Normwise backward error ||b - A x||inf / (||A||inf ||x||inf + ||b||inf):
  // the smallest relative change of A and b that makes x exact.
  Extended backwardError = 0;
  // Bound on ||x - x*||inf / ||x||inf, x* the exact solution; +inf when the
  // matrix is singular to working precision.
  Extended errorBound = 0;
  // Significant decimal digits of x that the bound guarantees, 0 .. 19.
  std::int32_t correctDigits = 0;
};

// What a solve tells about its answer.
struct SolveDiagnostics {
  // Estimate of kappa_inf(A) = ||A||inf ||A^-1||inf; +inf when the matrix is
  // singular to working precision (the estimate times u exceeds 1).
  Extended condition = 0;
  bool singular = false;
  Determinant determinant;
  // Whether a copy of A and B was kept: the columns' accuracy and the
  // refinement need it.
  bool systemKept = false;
  std::vector<ColumnAccuracy> columns;  // one per column of B when systemKept
  RefinementOutcome refinement;
};

// The threads of a solve's diagnostics, `threads` in all: on more than one,
// the condition and the columns' bounds need nothing of each other and are
// estimated at the same time, each on a team of about half of them (the
// condition takes about as many solves as the bounds of one column without
// their residual). Made before the solve, so that no thread starts or ends
// while the diagnostics run: that stops every thread of the process while
// the system changes its memory map, and made them up to twice as slow.
struct DiagnosticsTeams {
  explicit DiagnosticsTeams(std::int32_t threads)
      : threads(threads), condition(std::max(threads / 2, 1)), accuracy(threads - threads / 2) {}

  std::int32_t threads;
  RangeTeam condition;
  RangeTeam accuracy;  // also for what runs alone
};

// Everything a solve tells from its factors: the condition estimate (from
// normA = ||A / unit||inf), the determinant and, when the system [A | B]
// was kept (`system` not null), the accuracy of each column of `solution`
// as AccuracyOf gives it; bit for bit the same on any teams.
SolveDiagnostics DiagnosticsOf(const LuFactors& factors, const Extended* system, std::int32_t m,
                               const Extended* solution, Extended normA, Extended unit,
                               DiagnosticsTeams& teams);

// The condition estimate from the factors and normA = ||A / unit||inf:
// Hager-Higham on A^-T, whose 1-norm is ||A^-1||inf (as LAPACK's xGECON).
Extended ConditionEstimate(const LuFactors& factors, Extended normA, Extended unit,
                           RangeTeam& team);

// Whether condition * u exceeds 1 (or is not a number).
bool SingularToWorkingPrecision(Extended condition);

// The accuracy of each column of `solution` (n x m, row after row) of the
// system [A | B] kept at `system`, normA = ||A / unit||inf, as LAPACK's
// xGERFS bounds it, all on [A | B] / unit: with
// r = b - A x from WideResidual and w = |r| + (its rounding error),
//   ||x - x*||inf <= || |A^-1| w ||inf = || A^-1 diag(w) ||inf,
// the norm estimated as above, and never below ||A^-1 r||inf, the error's
// own first-order estimate. Both are lower estimates of the true norm, very
// rarely low by more than a small factor.
std::vector<ColumnAccuracy> AccuracyOf(const LuFactors& factors, const Extended* system,
                                       std::int32_t m, const Extended* solution, Extended normA,
                                       Extended unit, bool singular, RangeTeam& team);

// floor(-log10(bound)) within 0 .. 19, the digits Extended holds.
std::int32_t CorrectDigits(Extended errorBound);
