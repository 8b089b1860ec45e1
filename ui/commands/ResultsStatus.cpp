#include "ui/commands/ResultsStatus.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/LargestMagnitude.h"
#include "core/SolveDiagnostics.h"
#include "core/VerifiedEnclosure.h"
#include "text/NumberText.h"
#include "text/ScientificText.h"

namespace {

// From this kappa * u on the status warns (in red): fewer than about
// 3 digits are certain in the worst case.
constexpr Extended kWarningLevel = 1e-3L;

constexpr const char* kConditionLead = "Число обусловленности ≈ ";
constexpr const char* kDigitsLead = "; верных знаков не менее ";
constexpr const char* kMayBeInaccurate = "; решение может быть неточным: верных знаков не менее ";
constexpr const char* kSingular = "Матрица вырождена с точностью вычислений: решение ненадёжно";
constexpr const char* kRefinedToTheLastPlace =
    "; после уточнения решение верно до последнего знака расширенной точности";
constexpr const char* kNoMemory = "; для оценки погрешности не хватило памяти";
constexpr const char* kResidualLead = "Наибольшая невязка по столбцам: ";
constexpr const char* kPending = "оценка точности…";
constexpr const char* kInNorm = " (в норме), в компонентах не менее ";
constexpr const char* kProvenLead = "; доказано: верных знаков не менее ";
constexpr const char* kInEveryComponent = " во всех компонентах";
constexpr const char* kNotProven = "; доказать не удалось: матрица слишком плохо обусловлена";
// Below this many proven digits in norm the status warns, as it does where
// the estimate leaves about 3.
constexpr std::int32_t kFewProvenDigits = 3;
constexpr const char* kIntervalLead = "доказано: [";
constexpr const char* kExactComponent = "доказано: значение точное";
constexpr const char* kComponentBoundLead = "погрешность не более ";
constexpr const char* kComponentDigitsLead = ", верных знаков не менее ";

std::string Superscript(std::int64_t exponent) {
  static const char* const kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  const std::string decimal = std::to_string(exponent);
  std::string text;
  for (const char c : decimal) text += c == '-' ? "⁻" : kDigits[c - '0'];
  return text;
}

// The fewest digits any column is certain of in norm.
std::int32_t FewestDigits(const SolveDiagnostics& d) {
  std::int32_t fewest = 19;
  for (const ColumnAccuracy& column : d.columns) fewest = std::min(fewest, column.correctDigits);
  return fewest;
}

// The component certain of the fewest digits: in the column of the fewest
// componentwise digits, its smallest |x(i)| (the first of equals), where
// the componentwise bound stands.
struct LeastAccurate {
  std::int32_t digits = 19;
  std::int64_t row = 0;
  std::int64_t column = 0;
};

LeastAccurate LeastAccurateComponent(const ProblemState& problem, const SolveDiagnostics& d) {
  LeastAccurate least;
  for (std::size_t j = 0; j < d.columns.size(); ++j) {
    if (d.columns[j].componentwiseCorrectDigits < least.digits || j == 0) {
      least.digits = d.columns[j].componentwiseCorrectDigits;
      least.column = static_cast<std::int64_t>(j);
    }
  }
  const std::int64_t m = problem.RhsCount;
  Extended smallest = HUGE_VALL;
  for (std::int64_t i = 0; i < problem.Order; ++i) {
    const Extended magnitude = std::fabs(problem.Solution[i * m + least.column]);
    if (magnitude < smallest) {
      smallest = magnitude;
      least.row = i;
    }
  }
  return least;
}

std::string ComponentName(const LeastAccurate& least, std::int64_t m) {
  std::string name = "x(" + std::to_string(least.row + 1);
  if (m > 1) name += ", " + std::to_string(least.column + 1);
  return name + ")";
}

std::string SolutionStatus(const ProblemState& problem, const SolveDiagnostics& d,
                           std::string_view separator, bool& warning) {
  if (d.singular) {
    warning = true;
    return kSingular;
  }
  std::string text = kConditionLead + PowerOfTenText(d.condition, separator);
  if (!d.systemKept) return text + kNoMemory;
  // Without right sides there is no solution to speak of.
  if (d.columns.empty()) return text;
  const std::int32_t normwise = FewestDigits(d);
  const LeastAccurate least = LeastAccurateComponent(problem, d);
  // Converged in every component, and no component's bound says otherwise.
  if (d.refinement.end == RefinementEnd::kConverged && least.digits >= normwise)
    return text + kRefinedToTheLastPlace;
  warning = d.condition * kUnitRoundoff >= kWarningLevel;
  text += (warning ? kMayBeInaccurate : kDigitsLead) + std::to_string(normwise);
  if (least.digits >= normwise) return text;
  return text + kInNorm + std::to_string(least.digits) + ": " +
         ComponentName(least, problem.RhsCount);
}

// After "Доказать": the condition and the proven digits, in norm and in the
// least accurate component; or the estimate's line and that the proof failed.
std::string ProofStatus(const ProblemState& problem, const SolveDiagnostics& d,
                        std::string_view separator, bool& warning) {
  const VerifiedEnclosure& proof = *problem.Proof;
  if (!proof.proven) {
    const std::string text = SolutionStatus(problem, d, separator, warning);
    warning = true;
    return text + kNotProven;
  }
  const std::int32_t n = problem.Order;
  const std::int32_t m = problem.RhsCount;
  const Extended* x = problem.Solution.Data();
  std::int32_t normwise = 19;
  for (const Extended bound : ProvenNormwiseErrors(proof, x, n, m))
    normwise = std::min(normwise, ProvenCorrectDigits(bound));
  const ProvenComponent component = LeastAccurateProven(proof, x, n, m);
  const LeastAccurate least{ProvenCorrectDigits(component.bound), component.row, component.column};
  warning = normwise < kFewProvenDigits;
  std::string text = kConditionLead + PowerOfTenText(d.condition, separator) + kProvenLead;
  if (least.digits >= normwise) return text + std::to_string(least.digits) + kInEveryComponent;
  return text + std::to_string(normwise) + kInNorm + std::to_string(least.digits) + ": " +
         ComponentName(least, m);
}

// An end of a proven interval as the grid writes numbers, moved outwards
// first by a little more than half a unit of its last shown digit, which is
// more than rounding to that digit (and the 18 digits before it) can bring
// back: the text's value lies beyond the end.
std::string IntervalEndText(Extended end, bool upper, std::string_view separator) {
  if (end == 0) return "0";
  constexpr int kShownDigits = 15;
  const int exponent = SignificantDigitsOf(end).exponent;
  const Extended unit = 0.51L * std::pow(10.0L, exponent - (kShownDigits - 1));
  return FormatGeneral(upper ? end + unit : end - unit, separator);
}

std::string ResidualStatus(const ProblemState& problem, std::string_view separator) {
  const std::int64_t n = problem.Order;
  const std::int64_t m = problem.RhsCount;
  std::string text = kResidualLead;
  for (std::int64_t j = 0; j < m; ++j) {
    Extended largest = 0;
    for (std::int64_t i = 0; i < n && i * m + j < problem.Shown.Length(); ++i) {
      largest = std::fmax(largest, std::fabs(problem.Shown[i * m + j]));
    }
    if (j > 0) text += "; ";
    text += PowerOfTenText(largest, separator);
  }
  return text;
}

}  // namespace

std::string PowerOfTenText(Extended value, std::string_view separator, bool roundUp) {
  if (value == 0) return "0";
  if (std::isinf(value)) return "∞";
  // d.de±x: the two significant digits and the exponent, rounded once.
  const std::string form = ScientificText(std::fabs(value), 1, roundUp);
  std::int64_t exponent = 0;
  const std::string_view exponentText = std::string_view(form).substr(form.find('e') + 1);
  std::from_chars(exponentText.data() + (exponentText[0] == '+' ? 1 : 0),
                  exponentText.data() + exponentText.size(), exponent);
  const std::string sign = value < 0 ? "-" : "";
  const std::string withSeparator = form[0] + std::string(separator) + form[2];
  // 1.2e+00 as "1,2", 1.2e+01 as "12", 1.2e+02 as "120".
  if (exponent == 0) return sign + withSeparator;
  if (exponent == 1 || exponent == 2) return sign + form[0] + form[2] + (exponent == 2 ? "0" : "");
  return sign + withSeparator + "·10" + Superscript(exponent);
}

ResultsStatus StatusOf(const ProblemState& problem, std::string_view separator) {
  const std::optional<SolveDiagnostics>& diagnostics = problem.Solved.Diagnostics();
  ResultsStatus status;
  if (problem.ShownResidual) {
    status.text = ResidualStatus(problem, separator);
  } else if (problem.Solved.DiagnosisPending()) {
    status.text = kPending;
  } else if (diagnostics && problem.Proof && !diagnostics->columns.empty()) {
    status.text = ProofStatus(problem, *diagnostics, separator, status.warning);
  } else if (diagnostics) {
    status.text = SolutionStatus(problem, *diagnostics, separator, status.warning);
  }
  return status;
}

std::string ComponentNote(const ProblemState& problem, std::int64_t i, std::int64_t j,
                          std::string_view separator) {
  const std::optional<SolveDiagnostics>& d = problem.Solved.Diagnostics();
  if (problem.ShownResidual || !d || d->singular ||
      static_cast<std::size_t>(j) >= d->columns.size())
    return {};
  const ColumnAccuracy& column = d->columns[static_cast<std::size_t>(j)];
  const std::int64_t m = problem.RhsCount;
  const Extended normX = LargestMagnitude(problem.Solution.Data() + j, problem.Order, m);
  const Extended bound = ComponentErrorBound(column, problem.Solution[i * m + j], normX);
  const std::int32_t digits = CorrectDigits(bound);
  if (digits >= column.correctDigits) return {};
  return kComponentBoundLead + PowerOfTenText(bound, separator, true) + kComponentDigitsLead +
         std::to_string(digits);
}

std::string ProofNote(const ProblemState& problem, std::int64_t i, std::int64_t j,
                      std::string_view separator) {
  if (problem.ShownResidual || !problem.Proof || !problem.Proof->proven) return {};
  const std::int64_t index = i * problem.RhsCount + j;
  if (index >= static_cast<std::int64_t>(problem.Proof->radius.size())) return {};
  const Extended radius = problem.Proof->radius[static_cast<std::size_t>(index)];
  if (radius == 0) return kExactComponent;
  const ProvenInterval interval = ProvenIntervalOf(problem.Solution[index], radius);
  return kIntervalLead + IntervalEndText(interval.low, false, separator) + "; " +
         IntervalEndText(interval.high, true, separator) + "]";
}
