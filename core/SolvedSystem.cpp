#include "core/SolvedSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "core/LargestMagnitude.h"
#include "core/MachineMemory.h"
#include "core/RangeTeam.h"
#include "core/SolveSystem.h"
#include "core/UnitInverse.h"
#include "core/WorkerThreads.h"

namespace {

// A team with as many of the solver's threads as passes over an n x n
// matrix pay for.
std::int32_t TeamThreads(std::int32_t n) {
  return ThreadsPaying(static_cast<double>(n) * n, WorkerThreads());
}

// Room for count values, or nothing when the machine cannot give it.
std::unique_ptr<Extended[]> RoomFor(std::int64_t count) {
  try {
    return std::make_unique_for_overwrite<Extended[]>(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Copies rows of `width` values, `from` rows `fromStride` apart, into `to`
// rows `width` apart, as bytes.
void CopyRows(const Extended* from, std::int64_t fromStride, Extended* to, std::int64_t width,
              std::int64_t rows, RangeTeam& team) {
  team.ForRanges(rows, width, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t i = begin; i < end; ++i) {
      std::memcpy(to + i * width, from + i * fromStride,
                  static_cast<std::size_t>(width) * sizeof(Extended));
    }
  });
}

// max over rows of f(row) for the n rows `stride` apart.
template <typename RowValue>
Extended LargestOverRows(const Extended* rows, std::int64_t n, std::int64_t stride, RangeTeam& team,
                         const RowValue& f) {
  std::vector<Extended> values(static_cast<std::size_t>(n));
  team.ForRanges(n, n, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t i = begin; i < end; ++i) values[i] = f(rows + i * stride);
  });
  return *std::max_element(values.begin(), values.end());
}

// max |a(i, j)| for A the first n columns of n rows `stride` apart.
Extended LargestEntry(const Extended* rows, std::int64_t n, std::int64_t stride, RangeTeam& team) {
  return LargestOverRows(rows, n, stride, team,
                         [n](const Extended* row) { return LargestMagnitude(row, n); });
}

// ||A / unit||inf, unit a power of two.
Extended RowSumNorm(const Extended* rows, std::int64_t n, std::int64_t stride, Extended unit,
                    RangeTeam& team) {
  const Extended by = 1 / unit;
  return LargestOverRows(rows, n, stride, team, [n, by](const Extended* row) {
    Extended sum = 0;
    for (std::int64_t j = 0; j < n; ++j) sum += std::fabs(row[j] * by);
    return sum;
  });
}

}  // namespace

void SolvedSystem::Solve(axtype& augmented, axtype& solution, std::int32_t n, std::int32_t m,
                         Progress& progress) {
  Forget();
  const std::int64_t columns = std::int64_t{n} + m;
  const std::int64_t systemSize = columns * n;
  const std::int64_t factorsSize = std::int64_t{n} * n;
  std::unique_ptr<Extended[]> system;
  std::unique_ptr<Extended[]> factors;
  if (MachineCanHold(static_cast<std::uint64_t>(systemSize + factorsSize), sizeof(Extended))) {
    system = RoomFor(systemSize);
    factors = system ? RoomFor(factorsSize) : nullptr;
    if (!factors) system.reset();
  }
  DiagnosticsTeams teams(TeamThreads(n));
  if (system) CopyRows(augmented.Data(), columns, system.get(), columns, n, teams.accuracy);
  const Extended unit = UnitOf(LargestEntry(augmented.Data(), n, columns, teams.accuracy));
  const Extended normA = RowSumNorm(augmented.Data(), n, columns, unit, teams.accuracy);
  PivotExchanges exchanges;
  SolveSystem(augmented, solution, n, m, progress, exchanges);

  if (factors) CopyRows(augmented.Data(), columns, factors.get(), n, n, teams.accuracy);
  const LuFactors lu = factors ? LuFactors(factors.get(), n, n, exchanges)
                               : LuFactors(augmented.Data(), columns, n, exchanges);
  SolveDiagnostics diagnostics =
      DiagnosticsOf(lu, system.get(), m, solution.Data(), normA, unit, teams);
  n_ = n;
  m_ = m;
  system_ = std::move(system);
  factors_ = std::move(factors);
  exchanges_ = std::move(exchanges);
  normA_ = normA;
  unit_ = unit;
  diagnostics_ = std::move(diagnostics);
}

bool SolvedSystem::CanRefine() const { return diagnostics_ && system_ && factors_; }

void SolvedSystem::Refine(axtype& solution, Progress& progress) {
  if (!CanRefine()) return;
  RangeTeam team(TeamThreads(n_));
  const LuFactors lu(factors_.get(), n_, n_, exchanges_);
  const RefinementOutcome outcome = ::Refine(lu, system_.get(), m_, solution, progress, team);
  diagnostics_->refinement = outcome;
  diagnostics_->columns = AccuracyOf(lu, system_.get(), m_, solution.Data(), normA_, unit_,
                                     diagnostics_->singular, team);
}

void SolvedSystem::Forget() {
  system_.reset();
  factors_.reset();
  exchanges_ = {};
  diagnostics_.reset();
}
