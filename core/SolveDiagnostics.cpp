#include "core/SolveDiagnostics.h"

#include <algorithm>
#include <atomic>
#include <chrono>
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

// Each column's own estimates cost about this many multiply-adds times n^2
// (its residual and three norm estimates); they are made while that is at
// most kDiagnosticsShare of the solve's n^3 / 3 + n^2 m, or below kSmallCost
// (a few milliseconds). Beyond, the columns share their estimates.
constexpr double kColumnCost = 40;
constexpr double kDiagnosticsShare = 0.12;
constexpr double kSmallCost = 4e7;

using Vector = std::vector<Extended>;

// The bound gamma(3n) |L| |U| of the elimination's backward error holds
// while its values stay clear of the subnormals, where underflow adds
// errors of its own: every row's largest entry within 2 x 64 bits of the
// least normal exponent, as the solve had them.
constexpr int kLeastSafeRowExponent = std::numeric_limits<Extended>::min_exponent - 1 + 128;

bool EliminationStaysNormal(const Equilibration& scales) {
  return std::all_of(scales.row.begin(), scales.row.end(),
                     [](int exponent) { return exponent >= kLeastSafeRowExponent; });
}

// gamma(k) = k u / (1 - k u), u = 2^-64.
Extended Gamma(std::int64_t k) {
  const Extended ku = static_cast<Extended>(k) * kUnitRoundoff;
  return ku / (1 - ku);
}

// |R A| 1, from the kept copy.
Vector RowSums(const DiagnosedSystem& s) {
  const std::int32_t n = s.factors.Order();
  const std::int64_t columns = std::int64_t{n} + s.m;
  Vector sums(static_cast<std::size_t>(n), 0);
  for (std::int64_t i = 0; i < n; ++i) {
    const Extended* row = s.system + i * columns;
    for (std::int64_t k = 0; k < n; ++k) sums[i] += std::fabs(row[k]);
  }
  return sums;
}

// || diag(left) B^-1 diag(right) ||inf, an empty `left` standing for the
// identity: the 1-norm of diag(right) B^-T diag(left). progress is asked
// for a stop before each product, a solve with the factors.
Extended WeightedInverseNorm(const ScaledInverse& inverse, const Vector& left, const Vector& right,
                             const Progress& progress, int columns = kRobustColumns) {
  const std::int32_t n = inverse.Order();
  const auto scale = [n](Extended* v, const Vector& by) {
    if (by.empty()) return;
    for (std::int32_t i = 0; i < n; ++i) v[i] *= by[i];
  };
  return EstimateOneNorm(
      n,
      [&](Extended* v) {
        progress.StopIfCancelled();
        scale(v, left);
        inverse.SolveTransposed(v);
        scale(v, right);
      },
      [&](Extended* v) {
        progress.StopIfCancelled();
        scale(v, right);
        inverse.Solve(v);
        scale(v, left);
      },
      columns);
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

// The stop that a caller asks of what runs aside for it, on another thread.
class AsideStop : public Progress {
 public:
  bool CancelRequested() const override { return stop_.load(std::memory_order_relaxed); }
  void Ask() { stop_.store(true, std::memory_order_relaxed); }

 private:
  std::atomic<bool> stop_{false};
};

// How often a caller that waits for the estimate aside looks for a stop.
constexpr std::chrono::milliseconds kStopLook{5};

// The condition estimate on another thread, with `team`, while the caller
// goes on; none when no thread can start.
std::future<Extended> ConditionEstimateAside(const DiagnosedSystem& s, RangeTeam& team,
                                             const AsideStop& stop) {
  try {
    return std::async(std::launch::async,
                      [&s, &team, &stop] { return ConditionEstimate(s, team, stop); });
  } catch (const std::system_error&) {
    return {};
  }
}

// The figures of one column j of X from its residual.
class ColumnFigures {
 public:
  // Without a residual (`r` null) only the figures from the elimination's
  // own bound (AprioriFigures) can be had.
  ColumnFigures(const DiagnosedSystem& s, const WideResidual* r, const Extended* solution,
                std::int64_t j, const ScaledInverse& inverse)
      : s_(s), n_(s.factors.Order()), m_(s.m), j_(j), x_(solution + j), inverse_(inverse) {
    if (r) {
      const std::int64_t at = j * n_;
      residual_ = r->residual.data() + at;
      scale_ = r->scale.data() + at;
      magnitude_ = r->magnitude.data() + at;
    }
    normX_ = LargestMagnitude(x_, n_, m_);
  }

  // From the residual and ||(R A)^-1||inf, shared by every column:
  // ||x - x*||inf <= ||(R A)^-1||inf ||w||inf.
  ColumnAccuracy SharedFigures(bool singular, Extended inverseNorm) const {
    ColumnAccuracy column = Measured();
    if (singular) {
      MarkUnbounded(column);
      return column;
    }
    const Vector w = Weights();
    SetBounds(column, kBoundMargin * inverseNorm * LargestMagnitude(w.data(), n_));
    return column;
  }

  // From the elimination's backward error alone, for X as it gave it: with
  // g = P^T |L| |U| 1 of R A, (R A + E) x = R b with |E| <= gamma(3n) |L| |U|
  // (Higham, Accuracy and Stability of Numerical Algorithms, Thm 9.4), so
  //   |x - x*| <= gamma(3n) |(R A)^-1| |L| |U| |x| <= gamma(3n) ||x||inf |(R A)^-1| g,
  //   |r| <= gamma(3n) ||x||inf g.
  // `errorNorm` is gamma(3n) ||(R A)^-1 diag(g)||inf, `conditionNorm`
  // ||(R A)^-1 diag(|R A| 1)||inf, both shared by every column.
  ColumnAccuracy AprioriFigures(bool singular, const Vector& g, Extended gamma, Extended errorNorm,
                                Extended conditionNorm) const {
    ColumnAccuracy column;
    const Extended residualBound = gamma * normX_;
    column.backwardError =
        BackwardDenominator() > 0
            ? residualBound * LargestMagnitude(g.data(), n_) / BackwardDenominator()
            : Extended{0};
    const std::int64_t columns = std::int64_t{n_} + m_;
    for (std::int64_t i = 0; i < n_; ++i) {
      const Extended r = residualBound * g[i];
      if (r != 0) {
        column.componentwiseBackwardError = std::fmax(
            column.componentwiseBackwardError, r / std::fabs(s_.system[i * columns + n_ + j_]));
      }
    }
    column.componentwiseCondition = ComponentErrorBound(conditionNorm, SmallestMagnitude(), normX_);
    if (singular) {
      MarkUnbounded(column);
      return column;
    }
    SetBounds(column, normX_ > 0 ? kBoundMargin * errorNorm * normX_ : Extended{0});
    return column;
  }

  ColumnAccuracy Figures(bool singular, const Progress& progress) const {
    ColumnAccuracy column = Measured();
    if (singular) {
      MarkUnbounded(column);
      return column;
    }
    Vector correction(residual_, residual_ + n_);
    inverse_.Solve(correction.data());
    const Vector w = Weights();
    const Extended bound = std::fmax(WeightedInverseNorm(inverse_, {}, w, progress),
                                     LargestMagnitude(correction.data(), n_));
    column.errorBound = normX_ > 0 ? kBoundMargin * bound / normX_ : bound == 0 ? 0 : HUGE_VALL;
    column.correctDigits = CorrectDigits(column.errorBound);
    if (HasZeroComponent()) {
      column.componentwiseCondition = HUGE_VALL;
      column.componentwiseErrorBound = HUGE_VALL;
    } else {
      const Vector inverseX = InverseMagnitudes();
      const Extended componentwise = std::fmax(WeightedInverseNorm(inverse_, inverseX, w, progress),
                                               LargestRatio(correction.data(), x_, n_, m_));
      // Each component's error is also within the column's normwise bound:
      // for the smallest component that may be the tighter bound.
      column.componentwiseErrorBound =
          std::fmin(std::fmax(kBoundMargin * componentwise, column.errorBound),
                    ComponentErrorBound(column.errorBound, SmallestMagnitude(), normX_));
      // A figure to read, no bound: Hager's single vector does.
      column.componentwiseCondition =
          WeightedInverseNorm(inverse_, inverseX, Vector(magnitude_, magnitude_ + n_), progress, 1);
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

  // The backward errors the residual gives; no bound yet.
  ColumnAccuracy Measured() const {
    ColumnAccuracy column;
    column.backwardError = BackwardError();
    column.componentwiseBackwardError = ComponentwiseBackwardError();
    return column;
  }

  // ||As||inf ||xs||inf + ||bs||inf of the equilibrated system.
  Extended BackwardDenominator() const {
    const std::int64_t columns = std::int64_t{n_} + m_;
    Extended normXs = 0;
    for (std::int64_t i = 0; i < n_; ++i)
      normXs = std::fmax(normXs, std::fabs(std::ldexp(X(i), s_.scales.column[i])));
    const Extended normBs = LargestMagnitude(s_.system + n_ + j_, n_, columns);
    return s_.normAs * normXs + normBs;
  }

  Extended BackwardError() const {
    const Extended denominator = BackwardDenominator();
    return denominator > 0 ? LargestMagnitude(residual_, n_) / denominator : Extended{0};
  }

  // The bounds from a bound on ||x - x*||inf.
  void SetBounds(ColumnAccuracy& column, Extended errorNorm) const {
    column.errorBound = normX_ > 0       ? errorNorm / normX_
                        : errorNorm == 0 ? Extended{0}
                                         : Extended{HUGE_VALL};
    column.correctDigits = CorrectDigits(column.errorBound);
    column.componentwiseErrorBound =
        ComponentErrorBound(column.errorBound, SmallestMagnitude(), normX_);
    column.componentwiseCorrectDigits = CorrectDigits(column.componentwiseErrorBound);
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
  const Extended* residual_ = nullptr;
  const Extended* scale_ = nullptr;
  const Extended* magnitude_ = nullptr;
  Extended normX_;
};

}  // namespace

SolveDiagnostics DiagnosticsOf(const DiagnosedSystem& s, const Determinant& determinant,
                               const Extended* solution, DiagnosticsTeams& teams,
                               Progress& progress) {
  SolveDiagnostics diagnostics;
  diagnostics.determinant = determinant;
  diagnostics.systemKept = s.system != nullptr;
  AsideStop stopAside;
  std::future<Extended> condition;
  if (s.system && teams.threads > 1)
    condition = ConditionEstimateAside(s, teams.condition, stopAside);
  if (!condition.valid()) {
    SetCondition(diagnostics, ConditionEstimate(s, teams.accuracy, progress));
    if (s.system) {
      diagnostics.columns =
          AccuracyOf(s, solution, diagnostics.singular, true, teams.accuracy, progress);
    }
    return diagnostics;
  }
  // A stop reaches the estimate aside too, which is waited for before the
  // cancel goes on.
  try {
    diagnostics.columns = AccuracyOf(s, solution, false, true, teams.accuracy, progress);
    while (condition.wait_for(kStopLook) != std::future_status::ready) progress.StopIfCancelled();
  } catch (const Cancelled&) {
    stopAside.Ask();
    condition.wait();
    throw;
  }
  SetCondition(diagnostics, condition.get());
  if (diagnostics.singular) {
    std::for_each(diagnostics.columns.begin(), diagnostics.columns.end(), MarkUnbounded);
  }
  return diagnostics;
}

Extended ConditionEstimate(const DiagnosedSystem& s, RangeTeam& team, const Progress& progress) {
  // (R A C)^-1 = C^-1 (R A)^-1, and without the copy (R A)^-1 = A^-1 R^-1.
  const ScaledInverse inverse(s.factors, s.system ? std::vector<int>{} : s.scales.row,
                              s.scales.column, team);
  const Extended inverseNorm = EstimateOneNorm(
      s.factors.Order(),
      [&](Extended* v) {
        progress.StopIfCancelled();
        inverse.SolveTransposed(v);
      },
      [&](Extended* v) {
        progress.StopIfCancelled();
        inverse.Solve(v);
      });
  return s.normAs * inverseNorm;
}

bool SingularToWorkingPrecision(Extended condition) { return !(condition * kUnitRoundoff <= 1); }

bool EachColumnEstimated(std::int32_t n, std::int32_t m) {
  const double order = n;
  const double columns = m;
  const double own = kColumnCost * order * order * columns;
  const double solve = order * order * order / 3 + order * order * columns;
  return own <= std::max(kDiagnosticsShare * solve, kSmallCost);
}

std::vector<ColumnAccuracy> AccuracyOf(const DiagnosedSystem& s, const Extended* solution,
                                       bool singular, bool fromElimination, RangeTeam& team,
                                       Progress& progress) {
  const std::int32_t n = s.factors.Order();
  const ScaledInverse inverse(s.factors, {}, {}, team);
  std::vector<ColumnAccuracy> accuracy(static_cast<std::size_t>(s.m));
  if (fromElimination && !EachColumnEstimated(n, s.m) && EliminationStaysNormal(s.scales)) {
    const Vector g = s.factors.AbsoluteProductRowSums();
    const Extended gamma = Gamma(3 * std::int64_t{n});
    const Extended errorNorm = gamma * WeightedInverseNorm(inverse, {}, g, progress);
    const Extended conditionNorm = WeightedInverseNorm(inverse, {}, RowSums(s), progress);
    for (std::int64_t j = 0; j < s.m; ++j) {
      progress.StopIfCancelled();
      accuracy[j] = ColumnFigures(s, nullptr, solution, j, inverse)
                        .AprioriFigures(singular, g, gamma, errorNorm, conditionNorm);
    }
    return accuracy;
  }
  const WideResidual r = WideResidualOf(s.system, n, s.m, solution, team);
  if (!EachColumnEstimated(n, s.m)) {
    const Extended inverseNorm = WeightedInverseNorm(inverse, {}, {}, progress);
    for (std::int64_t j = 0; j < s.m; ++j) {
      progress.StopIfCancelled();
      accuracy[j] = ColumnFigures(s, &r, solution, j, inverse).SharedFigures(singular, inverseNorm);
    }
    return accuracy;
  }
  for (std::int64_t j = 0; j < s.m; ++j) {
    progress.StopIfCancelled();
    accuracy[j] = ColumnFigures(s, &r, solution, j, inverse).Figures(singular, progress);
  }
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
