#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/Determinant.h"
#include "core/Equilibration.h"
#include "core/Extended.h"
#include "core/LuFactors.h"
#include "core/Progress.h"
#include "core/RangeTeam.h"
#include "core/Refinement.h"

// How far one column x of a computed solution can be trusted, every figure
// worked out on the equilibrated system (see Equilibration), so that none
// changes when rows or columns of [A | B] are scaled by powers of two. The
// bounds carry a margin for their own rounding.
struct ColumnAccuracy {
  // Normwise backward error ||r||inf / (||As||inf ||xs||inf + ||bs||inf) of
  // the equilibrated system As xs = bs (As = R A C, xs = C^-1 x, bs = R b).
  Extended backwardError = 0;
  // Bound on ||x - x*||inf / ||x||inf, x* the exact solution; +inf when the
  // matrix is singular to working precision.
  Extended errorBound = 0;
  // Significant decimal digits of x that the bound guarantees, 0 .. 19.
  std::int32_t correctDigits = 0;
  // Skeel's componentwise condition of this x, as LAPACK's xGERFSX takes
  // it: max over i of (|A^-1| |A| |x|)(i) / |x(i)|, +inf when a component is 0.
  Extended componentwiseCondition = 0;
  // max over i of |r(i)| / (|A| |x| + |b|)(i): the smallest relative change
  // of each entry of A and b that makes x exact.
  Extended componentwiseBackwardError = 0;
  // Bound on max over i of |x(i) - x*(i)| / |x(i)|, never below errorBound;
  // +inf when a component is 0 or the matrix is singular to working
  // precision.
  Extended componentwiseErrorBound = 0;
  std::int32_t componentwiseCorrectDigits = 0;
};

// What a solve tells about its answer.
struct SolveDiagnostics {
  // Estimate of kappa_inf(R A C) = ||R A C||inf ||(R A C)^-1||inf, the
  // condition of the equilibrated matrix; +inf when it is singular to
  // working precision (the estimate times u exceeds 1).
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
// estimated at the same time, each on a team of about half of them. Made
// before the solve, so that no thread starts or ends while the diagnostics
// run: that stops every thread of the process while the system changes its
// memory map, and made them up to twice as slow.
struct DiagnosticsTeams {
  explicit DiagnosticsTeams(std::int32_t threads)
      : threads(threads), condition(std::max(threads / 2, 1)), accuracy(threads - threads / 2) {}

  std::int32_t threads;
  RangeTeam condition;
  RangeTeam accuracy;  // also for what runs alone
};

// What the diagnostics of one solve work from. With the system kept,
// `factors` are those of R A and `system` is [R A | R B] (n rows of n + m);
// without it `system` is null and `factors` are A's own.
struct DiagnosedSystem {
  const LuFactors& factors;
  const Extended* system;
  std::int32_t m;
  const Equilibration& scales;
  Extended normAs;  // ||R A C||inf
};

// Everything a solve tells: the condition estimate, the determinant (from
// A's own factors, `determinant`) and, when the system was kept, the
// accuracy of each column of `solution`, straight from the elimination, as
// AccuracyOf gives it; bit for bit the same on any teams. progress is asked
// for a stop before each column and each solve with the factors of every
// estimate, the condition's too when it runs on another thread, so that a
// stop (Cancelled) comes within a few solves.
SolveDiagnostics DiagnosticsOf(const DiagnosedSystem& s, const Determinant& determinant,
                               const Extended* solution, DiagnosticsTeams& teams,
                               Progress& progress = NoProgress());

// The condition estimate: Higham and Tisseur's estimate of the 1-norm of
// (R A C)^-T, which is ||(R A C)^-1||inf (as LAPACK's xGECON), times normAs.
// progress is asked for a stop before each solve (Cancelled).
Extended ConditionEstimate(const DiagnosedSystem& s, RangeTeam& team,
                           const Progress& progress = NoProgress());

// Whether condition * u exceeds 1 (or is not a number).
bool SingularToWorkingPrecision(Extended condition);

// The accuracy of each column of `solution` (n x m, row after row), as
// LAPACK's xGERFS and xGERFSX bound it, on the row-equilibrated system: with
// r = R b - R A x from WideResidual and w = |r| + (its rounding error),
//   |x - x*| <= |(R A)^-1| w,
// whose norms ||(R A)^-1 diag(w)||inf and ||diag(1/|x|) (R A)^-1 diag(w)||inf
// are estimated as above, and never taken below the first-order estimate
// (R A)^-1 r of the error itself. The estimates are lower estimates of the
// true norms, very rarely low by more than a small factor.
//
// When each column's own estimates would cost too much beside the solve
// (EachColumnEstimated), the columns share theirs: for X straight from the
// elimination (`fromElimination`) the bound of its backward error,
// gamma(3n) |L| |U|, gives every figure with no residual at all, unless a
// row of A lies near the subnormals, where underflow breaks that bound; then
// and after a refinement ||x - x*||inf <= ||(R A)^-1||inf ||w||inf. Each component is
// then bounded by the normwise bound times ||x||inf / |x(i)|, and the
// componentwise condition by ||(R A)^-1 diag(|R A| 1)||inf ||x||inf / min |x(i)|.
// progress is asked for a stop before each solve of the estimates and each
// column.
std::vector<ColumnAccuracy> AccuracyOf(const DiagnosedSystem& s, const Extended* solution,
                                       bool singular, bool fromElimination, RangeTeam& team,
                                       Progress& progress = NoProgress());

// Whether each of m columns of an order-n solve gets its own estimates.
bool EachColumnEstimated(std::int32_t n, std::int32_t m);

// The bound on |x(i) - x*(i)| / |x(i)| that a column's figures give for one
// component: its normwise bound times ||x||inf / |x(i)| (+inf for a zero
// component), and never more than the componentwise bound. The largest over
// the column is its componentwise bound, at its smallest |x(i)|.
Extended ComponentErrorBound(const ColumnAccuracy& column, Extended component, Extended normX);
// The first part alone, from the normwise bound.
Extended ComponentErrorBound(Extended errorBound, Extended component, Extended normX);

// floor(-log10(bound)) within 0 .. 19, the digits Extended holds.
std::int32_t CorrectDigits(Extended errorBound);
