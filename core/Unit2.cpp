#include "core/Unit2.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/Fault.h"
#include "core/MachineMemory.h"

namespace {

// a * b exactly, or the 64-bit limit of its sign when it does not fit there.
std::int64_t SaturatedProduct(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                            : std::numeric_limits<std::int64_t>::max();
}

// Elements an array grows by when set to `length`.
std::uint64_t Growth(const axtype& array, std::int64_t length) {
  return length > array.Length() ? static_cast<std::uint64_t>(length - array.Length()) : 0;
}

}  // namespace

namespace {

// The lengths AllocArrays gives Augmented, Shown and Solution.
std::array<std::int64_t, 3> ArrayLengths(const ProblemState& state) {
  // Exact products of the 32-bit sizes, computed wide so that nothing wraps:
  // a wrapped order of 65536 would ask for an empty matrix.
  const std::int64_t n = state.Order;
  const std::int64_t m = state.RhsCount;
  return {SaturatedProduct(n + m, n), SaturatedProduct(n, m), SaturatedProduct(n, m)};
}

// What the arrays need in all, in elements.
std::uint64_t TotalLength(const std::array<std::int64_t, 3>& lengths) {
  return static_cast<std::uint64_t>(lengths[0]) + static_cast<std::uint64_t>(lengths[1]) +
         static_cast<std::uint64_t>(lengths[2]);
}

}  // namespace

void RequireArrayLengths(const ProblemState& state) {
  const std::array<std::int64_t, 3> lengths = ArrayLengths(state);
  if (std::ranges::any_of(lengths, [](std::int64_t l) { return l < 0; }))
    RaiseFault(FaultKind::kRangeCheck);
  // A length a 32-bit count cannot hold is memory no array can have. The
  // fault tells what the whole system needs.
  if (std::ranges::any_of(
          lengths, [](std::int64_t l) { return l > std::numeric_limits<std::int32_t>::max(); }))
    RaiseOutOfMemory(TotalLength(lengths), sizeof(Extended));
}

void AllocArrays(ProblemState& state) {
  // Every length is checked before any array changes, so a refused size
  // answers at once and allocates nothing.
  RequireArrayLengths(state);
  std::array<std::int64_t, 3> lengths = ArrayLengths(state);
  // Without rows no element is ever read, whatever the lengths come to.
  if (state.Order <= 0) lengths = {0, 0, 0};
  const std::uint64_t growth = Growth(state.Augmented, lengths[0]) +
                               Growth(state.Shown, lengths[1]) + Growth(state.Solution, lengths[2]);
  if (!MachineCanHold(growth, sizeof(Extended))) {
    RaiseOutOfMemory(TotalLength(lengths), sizeof(Extended));
  }
  state.Augmented.SetLength(lengths[0]);
  state.Shown.SetLength(lengths[1]);
  state.Solution.SetLength(lengths[2]);
}

void FreeArrays(ProblemState& state) {
  state.Augmented.SetLength(0);
  state.Shown.SetLength(0);
  state.Solution.SetLength(0);
  state.Solved.Forget();
  state.Proof.reset();
}
