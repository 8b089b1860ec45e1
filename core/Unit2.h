#pragma once

#include <cstdint>
#include <optional>

#include "core/SolvedSystem.h"
#include "core/axtype.h"

// The problem state shared by both windows: the sizes of the system and its
// three matrices. One instance lives for the whole run of the program.
//
// Augmented is n rows by (n + m) columns: row i holds a(i,1) .. a(i,n), then
// b(i,1) .. b(i,m). Solution and Shown are n by m. All are row-major, no gaps.
struct ProblemState {
  std::int32_t Order = 0;       // n
  std::int32_t RhsCount = 1;    // m
  std::int32_t FileDigits = 0;  // d, set by every conversion
  axtype Augmented;
  axtype Solution;
  axtype Shown;
  // What the last solve kept and tells about its answer.
  SolvedSystem Solved;
  // Whether Shown holds the residual of the check rather than the solution.
  bool ShownResidual = false;
  // The proof of Solution as it stands (SolvedSystem::Prove), once asked for;
  // none after a solve or a refinement changes it.
  std::optional<VerifiedEnclosure> Proof;
};

// Sets the lengths from the current n and m, in this order: Augmented to
// (n + m) * n, Shown to n * m, Solution to n * m (see axtype::SetLength for
// growth and what is kept). Before any array changes: RequireArrayLengths,
// then more memory than the process can get for all three raises "Out of
// memory". With n <= 0, where no element is read, all three are released
// instead, whatever n and m make of the lengths.
void AllocArrays(ProblemState& state);

// Raises what AllocArrays raises for sizes no array can have, and allocates
// nothing: a negative length raises "Range check error", a length beyond
// 2^31 - 1 "Out of memory".
void RequireArrayLengths(const ProblemState& state);

// Releases the three matrices and what the last solve kept.
void FreeArrays(ProblemState& state);
