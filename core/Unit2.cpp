#include "core/Unit2.h"

void AllocArrays(ProblemState& state) {
  // Widened before multiplying: an order of 65536 must ask for 2^32
  // elements, not wrap to an empty matrix.
  const std::int64_t n = state.Order;
  const std::int64_t m = state.RhsCount;
  state.Augmented.SetLength((n + m) * n);
  state.Shown.SetLength(n * m);
  state.Solution.SetLength(n * m);
}

void FreeArrays(ProblemState& state) {
  state.Augmented.SetLength(0);
  state.Shown.SetLength(0);
  state.Solution.SetLength(0);
}
