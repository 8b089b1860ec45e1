#pragma once

#include <cstdint>

#include "core/Extended.h"
#include "core/LuFactors.h"
#include "core/Progress.h"
#include "core/RangeTeam.h"
#include "core/axtype.h"

// How iterative refinement of a solution ended (see Refine).
enum class RefinementEnd {
  kNotRun,
  kConverged,  // the last correction was below u |x(i)| in every component:
               // right to the last place
  kStalled,    // a correction shrank by less than half, in norm and in its
               // largest component relative to x(i)
  kLimit,      // kMostRefinementSteps corrections and neither of the above
};

struct RefinementOutcome {
  RefinementEnd end = RefinementEnd::kNotRun;
  std::int32_t steps = 0;  // corrections computed, the last one included
};

inline constexpr std::int32_t kMostRefinementSteps = 20;

// Iterative refinement of `solution` (n x m, row after row) of the system
// [A | B] kept at `system` (n rows of n + m) with its factors: each step
// forms r = B - A X with compensated sums (WideResidual), solves
// A d = r with the factors in Extended and adds d to X. Each column stops on
// its own, as LAPACK's xGERFSX does in its componentwise mode: converged
// when |d(i)| <= u |x(i)| for every i (u = 2^-64, the unit roundoff of
// Extended; that correction is still added); stalled when neither
// ||d||inf nor max |d(i)| / |x(i)| is below half of what it was the step
// before (that correction is not added), or when ||d||inf <= u ||x||inf but
// the components gained less than half (that correction is added); or at
// the step limit. A component that stays 0 counts as converged. The outcome is the worst of the
// columns' ends (limit, then stalled, then converged) with the most steps
// any column took.
//
// progress is told Advance(step, kMostRefinementSteps) and asked for a stop
// before each step; a stop raises Cancelled and leaves `solution` as it was.
// Nothing else raises: what cannot be added (an infinite or NaN correction)
// stalls its column.
RefinementOutcome Refine(const LuFactors& factors, const Extended* system, std::int32_t m,
                         axtype& solution, Progress& progress, RangeTeam& team);
