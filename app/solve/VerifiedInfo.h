#pragma once

#include <string>

#include "app/solve/StandardOutput.h"
#include "core/Unit2.h"
#include "core/VerifiedEnclosure.h"

// What slau-solve --verify appends: an empty line, then
//   verified error bound: 3.3e-20 inf    (one value per column of B)
//   verified correct digits: 19 0
// or, when the proof fails, the one line
//   verified: failed
// with '.' whatever the locale. The bound of a column is the largest proven
// radius(i) / |x(i)|, rounded up (ProvenRelativeErrors). Without a kept copy
// of A and B the line says that the proof was not available.
std::string VerifiedInfoText(const VerifiedEnclosure& enclosure, bool systemKept,
                             const Extended* solution, std::int32_t n, std::int32_t m);

// Proves the solution of the last solve (or refinement) and writes the text.
void WriteVerifiedInfo(StandardOutput& out, const ProblemState& problem);
