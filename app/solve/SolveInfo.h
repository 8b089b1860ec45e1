#pragma once

#include <string>

#include "app/solve/StandardOutput.h"
#include "core/SolveDiagnostics.h"

// What slau-solve --info appends: an empty line, then
//   condition: 3.51e+13                  (inf when singular to working precision)
//   componentwise condition: 2.1e+01 3.4e+02   (one value per column of B)
//   determinant: -1.23456789012345678e-1234
//   backward error: 2.1e-20 3.0e-20
//   componentwise backward error: 6.0e-21 7.1e-21
//   error bound: 4.4e-07 1.2e-06         (bounds rounded up)
//   componentwise error bound: 3.2e-06 1.2e-05
//   correct digits: 6 5
//   componentwise correct digits: 5 4
//   refinement: converged 3              (not run, converged N, stalled N, limit N)
// with '.' whatever the locale. Without a kept copy of A and B the column
// lines are one line that says so.
std::string SolveInfoText(const SolveDiagnostics& diagnostics);

void WriteSolveInfo(StandardOutput& out, const SolveDiagnostics& diagnostics);
