#pragma once

#include <cstdint>

#include "core/Progress.h"
#include "core/SolvedSystem.h"
#include "core/VerifiedEnclosure.h"
#include "core/axtype.h"

// A solve and the proof of its answer.
struct Proven {
  SolvedSystem system;
  axtype solution;
  VerifiedEnclosure enclosure;
};

// Solves [A | B] (n rows of n + m) as the window does, refines when asked,
// and proves the answer.
inline void SolveAndProve(const axtype& augmented, std::int32_t n, std::int32_t m, Proven& proven,
                          bool refine = false) {
  axtype working = augmented;
  proven.solution.SetLength(std::int64_t{n} * m);
  proven.system.Solve(working, proven.solution, n, m, NoProgress());
  if (refine) proven.system.Refine(proven.solution, NoProgress());
  proven.enclosure = proven.system.Prove(proven.solution, NoProgress());
}
