#include "core/SolvedSystem.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/MachineMemory.h"
#include "core/RangeTeam.h"
#include "core/SolveSystem.h"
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

// Whether [R A | R B] at `copy` (rows n + m apart) holds every value of
// `original` (rows `stride` apart) exactly. Scaling by a power of two is
// exact but where a row scaled down reaches the subnormals: there a
// subnormal or a zero that was not zero may have lost bits.
bool RowScalingIsExact(const Extended* original, std::int64_t stride, const Extended* copy,
                       std::int32_t n, std::int32_t m, const std::vector<int>& rowExponents) {
  const std::int64_t columns = std::int64_t{n} + m;
  for (std::int64_t i = 0; i < n; ++i) {
    if (rowExponents[i] <= 0) continue;
    for (std::int64_t j = 0; j < columns; ++j) {
      const Extended value = copy[i * columns + j];
      if (value == 0 ? original[i * stride + j] != 0 : !std::isnormal(value)) return false;
    }
  }
  return true;
}

}  // namespace

void SolvedSystem::Solve(axtype& augmented, axtype& solution, std::int32_t n, std::int32_t m,
                         Progress& progress, Diagnosis diagnosis) {
  Forget();
  if (diagnosis == Diagnosis::kNone) {
    SolveSystem(augmented, solution, n, m, progress);
    return;
  }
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
  auto teams = std::make_unique<DiagnosticsTeams>(TeamThreads(n));
  Equilibration scales = EquilibrationOf(augmented.Data(), n, columns, teams->accuracy);
  const Extended normAs = EquilibratedNorm(augmented.Data(), n, columns, scales, teams->accuracy);
  bool copyExact = false;
  if (system) {
    CopyRowScaled(augmented.Data(), columns, n, m, scales.row, system.get(), teams->accuracy);
    copyExact = RowScalingIsExact(augmented.Data(), columns, system.get(), n, m, scales.row);
  }
  PivotExchanges exchanges;
  SolveSystem(augmented, solution, n, m, progress, exchanges);

  const LuFactors own(augmented.Data(), columns, n, exchanges);
  determinant_ = DeterminantOf(own);
  if (factors) {
    CopyFactorsOfRowScaled(augmented.Data(), columns, n, exchanges, scales.row, factors.get(),
                           teams->accuracy);
  }
  n_ = n;
  m_ = m;
  system_ = std::move(system);
  factors_ = std::move(factors);
  exchanges_ = std::move(exchanges);
  scales_ = std::move(scales);
  copyExact_ = copyExact;
  normAs_ = normAs;
  teams_ = std::move(teams);
  if (factors_) {
    pending_->store(true, std::memory_order_release);
    if (diagnosis == Diagnosis::kNow) Diagnose(solution, NoProgress());
    return;
  }
  // Without the copies only the condition, from the factors in Augmented,
  // which the caller may change once Solve returns.
  const LuFactors lu(augmented.Data(), columns, n, exchanges_);
  diagnostics_ =
      DiagnosticsOf({lu, nullptr, m, scales_, normAs_}, determinant_, solution.Data(), *teams_);
  teams_.reset();
}

void SolvedSystem::Diagnose(const axtype& solution, Progress& progress) {
  if (!DiagnosisPending()) return;
  const LuFactors lu(factors_.get(), n_, n_, exchanges_);
  SolveDiagnostics diagnostics;
  try {
    diagnostics = DiagnosticsOf({lu, system_.get(), m_, scales_, normAs_}, determinant_,
                                solution.Data(), *teams_, progress);
  } catch (const std::bad_alloc&) {
    // No room for the estimates' vectors or the columns' figures (m of them):
    // the figures are not available, X is as good as without them.
    // The condition needs but a few vectors of n.
    diagnostics = SolveDiagnostics{};
    diagnostics.determinant = determinant_;
    const Extended condition =
        ConditionEstimate({lu, system_.get(), m_, scales_, normAs_}, teams_->accuracy);
    diagnostics.singular = SingularToWorkingPrecision(condition);
    diagnostics.condition = diagnostics.singular ? HUGE_VALL : condition;
  }
  diagnostics_ = std::move(diagnostics);
  teams_.reset();
  pending_->store(false, std::memory_order_release);
}

const std::optional<SolveDiagnostics>& SolvedSystem::Diagnostics() const {
  static const std::optional<SolveDiagnostics> kNone;
  return DiagnosisPending() ? kNone : diagnostics_;
}

bool SolvedSystem::CanRefine() const {
  // Pending first: once it is false, what Diagnose wrote may be read.
  return (DiagnosisPending() || diagnostics_) && system_ && factors_;
}

void SolvedSystem::Refine(axtype& solution, Progress& progress) {
  if (!CanRefine()) return;
  Diagnose(solution, progress);
  RangeTeam team(TeamThreads(n_));
  const LuFactors lu(factors_.get(), n_, n_, exchanges_);
  const RefinementOutcome outcome = ::Refine(lu, system_.get(), m_, solution, progress, team);
  diagnostics_->refinement = outcome;
  diagnostics_->columns = AccuracyOf({lu, system_.get(), m_, scales_, normAs_}, solution.Data(),
                                     diagnostics_->singular, false, team);
}

VerifiedEnclosure SolvedSystem::Prove(const axtype& solution, Progress& progress) const {
  if (!CanRefine() || !copyExact_) return {};
  RangeTeam team(TeamThreads(n_));
  const LuFactors lu(factors_.get(), n_, n_, exchanges_);
  return EncloseSolution(lu, system_.get(), m_, scales_.column, solution.Data(), progress, team);
}

void SolvedSystem::Forget() {
  pending_->store(false, std::memory_order_release);
  system_.reset();
  factors_.reset();
  exchanges_ = {};
  copyExact_ = false;
  teams_.reset();
  diagnostics_.reset();
}
