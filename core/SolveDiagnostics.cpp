#include "core/SolveDiagnostics.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <system_error>

#include "core/LargestMagnitude.h"
#include "core/NormEstimate.h"
#include "core/ScaledInverse.h"
#include "core/WideResidual.h"

namespace {

// The most digits a bound can promise: Extended holds 19.3 decimal digits.
constexpr std::int32_t kMostDigits = 19;

// The residual's own rounding to Extended, relative to it (2^-64, doubled).
constexpr Extended kResidualRounding = 0x1p-63L;

// What the bounds are multiplied by for the rounding of their own sums and
// estimates: a few n u, for every order an Extended matrix can have.
constexpr Extended kBoundMargin = 1 + 0x1p-32L;

using Vector = std::vector<Extended>;

// || diag(left) B^-1 diag(right) ||inf, an empty `left` standing for the
// identity: the 1-norm of diag(right) B^-T diag(left).
Extended WeightedInverseNorm(const ScaledInverse& inverse, const Vector& left,
                             const Vector& right) {
  const std::int32_t n = inverse.Order();
  const auto scale = [n](Extended* v, const Vector& by) {
    if (by.empty()) return;
    for (std::int32_t i = 0; i < n; ++i) v[i] *= by[i];
  };
  return EstimateOneNorm(
      n,
      [&](Extended* v) {
        scale(v, left);
        inverse.SolveTransposed(v);
        scale(v, right);
      },
      [&](Extended* v) {
        scale(v, right);
        inverse.Solve(v);
        scale(v, left);
      });
}

// What rounding the entries of one row of [R A | R B] below the range
// can change in its residual: at most half the least denormal per entry,
// times |x| (a whole one is taken).
Extended LostBelowRange(std::int32_t n, Extended normX) {
  const Extended least = std::numeric_limits<Extended>::denorm_min();
  return least * (static_cast<Extended>(n) * normX + 1);
}

// max over i of |v(i)| / |x(i)|: a zero x(i) counts only with a zero v(i).
Extended LargestRatio(const Extended* v, const Extended* x, std::int64_t n, std::int64_t stride) {
  Extended largest = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const Extended denominator = std::fabs(x[i * stride]);
    if (v[i] != 0) largest = std::fmax(largest, std::fabs(v[i]) / denominator);
  }
  return largest;
}

// A column of a matrix singular to working precision: no bound.
void MarkUnbounded(ColumnAccuracy& column) {
  column.errorBound = HUGE_VALL;
  column.correctDigits = CorrectDigits(column.errorBound);
  column.componentwiseErrorBound = HUGE_VALL;
  column.componentwiseCorrectDigits = CorrectDigits(column.componentwiseErrorBound);
}

void SetCondition(SolveDiagnostics& diagnostics, Extended condition) {
  diagnostics.singular = SingularToWorkingPrecision(condition);
  diagnostics.condition = diagnostics.singular ? HUGE_VALL : condition;
}

// The condition estimate on another thread, with `team`, while the caller
// goes on; none when no thread can start.
std::future<Extended> ConditionEstimateAside(const DiagnosedSystem& s, RangeTeam& team) {
  try {
    return std::async(std::launch::async, [&s, &team] { return ConditionEstimate(s, team); });
  } catch (const std::system_error&) {
    return {};
  }
}

// The figures of one column j of X from its residual.
class ColumnFigures {
 public:
  ColumnFigures(const DiagnosedSystem& s, const WideResidual& r, const Extended* solution,
                std::int64_t j, const ScaledInverse& inverse)
      : s_(s), n_(s.factors.Order()), m_(s.m), j_(j), x_(solution + j), inverse_(inverse) {
    const std::int64_t at = j * n_;
    residual_ = r.residual.data() + at;
    scale_ = r.scale.data() + at;
    magnitude_ = r.magnitude.data() + at;
    normX_ = LargestMagnitude(x_, n_, m_);
  }

  ColumnAccuracy Figures(bool singular) const {
    ColumnAccuracy column;
    column.backwardError = BackwardError();
    column.componentwiseBackwardError = ComponentwiseBackwardError();
    if (singular) {
      MarkUnbounded(column);
      return column;
    }
    Vector correction(residual_, residual_ + n_);
    inverse_.Solve(correction.data());
    const Vector w = Weights();
    const Extended bound =
        std::fmax(WeightedInverseNorm(inverse_, {}, w), LargestMagnitude(correction.data(), n_));
    column.errorBound = normX_ > 0 ? kBoundMargin * bound / normX_ : bound == 0 ? 0 : HUGE_VALL;
    column.correctDigits = CorrectDigits(column.errorBound);
    if (HasZeroComponent()) {
      column.componentwiseCondition = HUGE_VALL;
      column.componentwiseErrorBound = HUGE_VALL;
    } else {
      const Vector inverseX = InverseMagnitudes();
      const Extended componentwise = std::fmax(WeightedInverseNorm(inverse_, inverseX, w),
                                               LargestRatio(correction.data(), x_, n_, m_));
      // Each component's error is also within the column's normwise bound:
      // for the smallest component that may be the tighter bound.
      column.componentwiseErrorBound =
          std::fmin(std::fmax(kBoundMargin * componentwise, column.errorBound),
                    ComponentErrorBound(column.errorBound, SmallestMagnitude(), normX_));
      column.componentwiseCondition =
          WeightedInverseNorm(inverse_, inverseX, Vector(magnitude_, magnitude_ + n_));
    }
    column.componentwiseCorrectDigits = CorrectDigits(column.componentwiseErrorBound);
    return column;
  }

 private:
  Extended X(std::int64_t i) const { return x_[i * m_]; }

  bool HasZeroComponent() const {
    for (std::int64_t i = 0; i < n_; ++i) {
      if (X(i) == 0) return true;
    }
    return false;
  }

  Extended BackwardError() const {
    const std::int64_t columns = std::int64_t{n_} + m_;
    Extended normXs = 0;
    for (std::int64_t i = 0; i < n_; ++i)
      normXs = std::fmax(normXs, std::fabs(std::ldexp(X(i), s_.scales.column[i])));
    const Extended normBs = LargestMagnitude(s_.system + n_ + j_, n_, columns);
    const Extended denominator = s_.normAs * normXs + normBs;
    return denominator > 0 ? LargestMagnitude(residual_, n_) / denominator : Extended{0};
  }

  Extended ComponentwiseBackwardError() const {
    Extended largest = 0;
    for (std::int64_t i = 0; i < n_; ++i) {
      if (residual_[i] != 0) largest = std::fmax(largest, std::fabs(residual_[i]) / scale_[i]);
    }
    return largest;
  }

  // w = |r| + what the residual's rounding and the scaled copy may have
  // lost.
  Vector Weights() const {
    const Extended roundingError = WideResidualError(n_);
    const Extended lost = LostBelowRange(n_, normX_);
    Vector w(static_cast<std::size_t>(n_));
    for (std::int64_t i = 0; i < n_; ++i)
      w[i] = std::fabs(residual_[i]) * (1 + kResidualRounding) + roundingError * scale_[i] + lost;
    return w;
  }

  Extended SmallestMagnitude() const {
    Extended smallest = HUGE_VALL;
    for (std::int64_t i = 0; i < n_; ++i) smallest = std::fmin(smallest, std::fabs(X(i)));
    return smallest;
  }

  Vector InverseMagnitudes() const {
    Vector inverse(static_cast<std::size_t>(n_));
    for (std::int64_t i = 0; i < n_; ++i) inverse[i] = 1 / std::fabs(X(i));
    return inverse;
  }

  const DiagnosedSystem& s_;
  std::int32_t n_;
  std::int64_t m_;
  std::int64_t j_;
  const Extended* x_;
  const ScaledInverse& inverse_;
  const Extended* residual_;
  const Extended* scale_;
  const Extended* magnitude_;
  Extended normX_;
};

}  // namespace

SolveDiagnostics DiagnosticsOf(const DiagnosedSystem& s, const Determinant& determinant,
                               const Extended* solution, DiagnosticsTeams& teams) {
  SolveDiagnostics diagnostics;
  diagnostics.determinant = determinant;
  diagnostics.systemKept = s.system != nullptr;
  std::future<Extended> condition;
  if (s.system && teams.threads > 1) condition = ConditionEstimateAside(s, teams.condition);
  if (!condition.valid()) {
    SetCondition(diagnostics, ConditionEstimate(s, teams.accuracy));
    if (s.system)
      diagnostics.columns = AccuracyOf(s, solution, diagnostics.singular, teams.accuracy);
    return diagnostics;
  }
  diagnostics.columns = AccuracyOf(s, solution, false, teams.accuracy);
  SetCondition(diagnostics, condition.get());
  if (diagnostics.singular) {
    std::for_each(diagnostics.columns.begin(), diagnostics.columns.end(), MarkUnbounded);
  }
  return diagnostics;
}

Extended ConditionEstimate(const DiagnosedSystem& s, RangeTeam& team) {
  // (R A C)^-1 = C^-1 (R A)^-1, and without the copy (R A)^-1 = A^-1 R^-1.
  const ScaledInverse inverse(s.factors, s.system ? std::vector<int>{} : s.scales.row,
                              s.scales.column, team);
  const Extended inverseNorm = EstimateOneNorm(
      s.factors.Order(), [&](Extended* v) { inverse.SolveTransposed(v); },
      [&](Extended* v) { inverse.Solve(v); });
  return s.normAs * inverseNorm;
}

bool SingularToWorkingPrecision(Extended condition) { return !(condition * kUnitRoundoff <= 1); }

std::vector<ColumnAccuracy> AccuracyOf(const DiagnosedSystem& s, const Extended* solution,
                                       bool singular, RangeTeam& team) {
  const WideResidual r = WideResidualOf(s.system, s.factors.Order(), s.m, solution, team);
  const ScaledInverse inverse(s.factors, {}, {}, team);
  std::vector<ColumnAccuracy> accuracy(static_cast<std::size_t>(s.m));
  for (std::int64_t j = 0; j < s.m; ++j)
    accuracy[j] = ColumnFigures(s, r, solution, j, inverse).Figures(singular);
  return accuracy;
}

Extended ComponentErrorBound(Extended errorBound, Extended component, Extended normX) {
  const Extended magnitude = std::fabs(component);
  if (errorBound == 0) return 0;
  return magnitude > 0 ? kBoundMargin * errorBound * (normX / magnitude) : HUGE_VALL;
}

Extended ComponentErrorBound(const ColumnAccuracy& column, Extended component, Extended normX) {
  return std::fmin(ComponentErrorBound(column.errorBound, component, normX),
                   column.componentwiseErrorBound);
}

std::int32_t CorrectDigits(Extended errorBound) {
  if (errorBound == 0) return kMostDigits;
  if (!(errorBound < 1)) return 0;
  const auto digits = static_cast<std::int32_t>(std::floor(-std::log10(errorBound)));
  return std::clamp(digits, 0, kMostDigits);
}
