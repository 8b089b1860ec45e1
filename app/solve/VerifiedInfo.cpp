/*
 * Runs the proof on the current solution and turns its outcome into one text, with CanRefine()
 * telling whether A and B were kept.
 */
#include "app/solve/VerifiedInfo.h"

#include <vector>

#include "core/Progress.h"
#include "text/ScientificText.h"

std::string VerifiedInfoText(const VerifiedEnclosure& enclosure, bool systemKept,
                             const Extended* solution, std::int32_t n, std::int32_t m) {
  // Tested before proven, so that a missing copy is not reported as a failed proof.
  if (!systemKept) return "\nverified: not available, no memory for a copy of A and B\n";
  if (!enclosure.proven) return "\nverified: failed\n";
  std::string bound = "\nverified error bound:";
  std::string digits = "verified correct digits:";
  // Both lines grow in the same pass, so their values stand in the same column order.
  for (const Extended b : ProvenRelativeErrors(enclosure, solution, n, m)) {
    bound += ' ' + ScientificText(b, 1, true);
    digits += ' ' + std::to_string(ProvenCorrectDigits(b));
  }
  return bound + '\n' + digits + '\n';
}

void WriteVerifiedInfo(StandardOutput& out, const ProblemState& problem) {
  const VerifiedEnclosure enclosure = problem.Solved.Prove(problem.Solution, NoProgress());
  out.Write(VerifiedInfoText(enclosure, problem.Solved.CanRefine(), problem.Solution.Data(),
                             problem.Order, problem.RhsCount));
}
