#include "core/SolveDiagnostics.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <system_error>

#include "core/LargestMagnitude.h"
#include "core/NormEstimate.h"
#include "core/UnitInverse.h"
#include "core/WideResidual.h"

namespace {

// The most digits a bound can promise: Extended holds 19.3 decimal digits.
constexpr std::int32_t kMostDigits = 19;

// The residual's own rounding to Extended, relative to it (2^-64, doubled).
constexpr Extended kResidualRounding = 0x1p-63L;

// || |B^-1| w ||inf for w >= 0: the 1-norm of diag(w) B^-T.
Extended WeightedInverseNorm(const UnitInverse& inverse, std::int32_t n,
                             const std::vector<Extended>& w) {
  const auto scale = [&](Extended* v) {
    for (std::int32_t i = 0; i < n; ++i) v[i] *= w[i];
  };
  return EstimateOneNorm(
      n,
      [&](Extended* v) {
        inverse.SolveTransposed(v);
        scale(v);
      },
      [&](Extended* v) {
        scale(v);
        inverse.Solve(v);
      });
}

// The forward error bound of one column, before it is made relative, for
// B = A / unit. `lost` bounds what the division by unit lost below the
// range in each residual.
Extended ErrorNormBound(const UnitInverse& inverse, std::int32_t n, const Extended* residual,
                        const Extended* scale, Extended lost) {
  const Extended roundingError = WideResidualError(n);
  std::vector<Extended> w(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    w[i] = std::fabs(residual[i]) * (1 + kResidualRounding) + roundingError * scale[i] + lost;
  }
  std::vector<Extended> correction(residual, residual + n);
  inverse.Solve(correction.data());
  return std::fmax(WeightedInverseNorm(inverse, n, w), LargestMagnitude(correction.data(), n));
}

// What rounding the entries of one row of [A | B] / unit below the range
// can change in its residual: at most half the least denormal per entry,
// times |x| (a whole one is taken).
Extended LostBelowRange(std::int32_t n, Extended normX, Extended normB, Extended unit) {
  if (unit <= 1) return 0;
  const Extended least = std::numeric_limits<Extended>::denorm_min();
  return least * static_cast<Extended>(n) * normX + (normB > 0 ? least : 0);
}

// A column of a matrix singular to working precision: no bound.
void MarkUnbounded(ColumnAccuracy& column) {
  column.errorBound = HUGE_VALL;
  column.correctDigits = CorrectDigits(column.errorBound);
}

void SetCondition(SolveDiagnostics& diagnostics, Extended condition) {
  diagnostics.singular = SingularToWorkingPrecision(condition);
  diagnostics.condition = diagnostics.singular ? HUGE_VALL : condition;
}

// The condition estimate on another thread, with `team`, while the caller
// goes on; none when no thread can start.
std::future<Extended> ConditionEstimateAside(const LuFactors& factors, Extended normA,
                                             Extended unit, RangeTeam& team) {
  try {
    return std::async(std::launch::async, [&factors, normA, unit, &team] {
      return ConditionEstimate(factors, normA, unit, team);
    });
  } catch (const std::system_error&) {
    return {};
  }
}

}  // namespace

SolveDiagnostics DiagnosticsOf(const LuFactors& factors, const Extended* system, std::int32_t m,
                               const Extended* solution, Extended normA, Extended unit,
                               DiagnosticsTeams& teams) {
  SolveDiagnostics diagnostics;
  diagnostics.determinant = DeterminantOf(factors);
  diagnostics.systemKept = system != nullptr;
  std::future<Extended> condition;
  if (system && teams.threads > 1)
    condition = ConditionEstimateAside(factors, normA, unit, teams.condition);
  if (!condition.valid()) {
    SetCondition(diagnostics, ConditionEstimate(factors, normA, unit, teams.accuracy));
    if (system) {
      diagnostics.columns = AccuracyOf(factors, system, m, solution, normA, unit,
                                       diagnostics.singular, teams.accuracy);
    }
    return diagnostics;
  }
  diagnostics.columns =
      AccuracyOf(factors, system, m, solution, normA, unit, false, teams.accuracy);
  SetCondition(diagnostics, condition.get());
  if (diagnostics.singular) {
    std::for_each(diagnostics.columns.begin(), diagnostics.columns.end(), MarkUnbounded);
  }
  return diagnostics;
}

Extended ConditionEstimate(const LuFactors& factors, Extended normA, Extended unit,
                           RangeTeam& team) {
  const UnitInverse inverse(factors, unit, team);
  const Extended inverseNorm = EstimateOneNorm(
      factors.Order(), [&](Extended* v) { inverse.SolveTransposed(v); },
      [&](Extended* v) { inverse.Solve(v); });
  return normA * inverseNorm;
}

bool SingularToWorkingPrecision(Extended condition) { return !(condition * kUnitRoundoff <= 1); }

std::vector<ColumnAccuracy> AccuracyOf(const LuFactors& factors, const Extended* system,
                                       std::int32_t m, const Extended* solution, Extended normA,
                                       Extended unit, bool singular, RangeTeam& team) {
  const std::int32_t n = factors.Order();
  const std::int64_t columns = std::int64_t{n} + m;
  const WideResidual r = WideResidualOf(system, n, m, solution, team, 1 / unit);
  const UnitInverse inverse(factors, unit, team);
  std::vector<ColumnAccuracy> accuracy(static_cast<std::size_t>(m));
  for (std::int64_t j = 0; j < m; ++j) {
    const Extended* residual = r.residual.data() + j * n;
    const Extended normX = LargestMagnitude(solution + j, n, m);
    const Extended normB = LargestMagnitude(system + n + j, n, columns) / unit;
    const Extended denominator = normA * normX + normB;
    ColumnAccuracy& column = accuracy[j];
    column.backwardError =
        denominator > 0 ? LargestMagnitude(residual, n) / denominator : Extended{0};
    if (singular) {
      MarkUnbounded(column);
      continue;
    }
    const Extended bound = ErrorNormBound(inverse, n, residual, r.scale.data() + j * n,
                                          LostBelowRange(n, normX, normB, unit));
    column.errorBound = normX > 0 ? bound / normX : bound == 0 ? 0 : HUGE_VALL;
    column.correctDigits = CorrectDigits(column.errorBound);
  }
  return accuracy;
}

std::int32_t CorrectDigits(Extended errorBound) {
  if (errorBound == 0) return kMostDigits;
  if (!(errorBound < 1)) return 0;
  const auto digits = static_cast<std::int32_t>(std::floor(-std::log10(errorBound)));
  return std::clamp(digits, 0, kMostDigits);
}
