#include "ui/commands/ResultsStatus.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/SolveDiagnostics.h"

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

std::string Superscript(std::int64_t exponent) {
  static const char* const kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  const std::string decimal = std::to_string(exponent);
  std::string text;
  for (const char c : decimal) text += c == '-' ? "⁻" : kDigits[c - '0'];
  return text;
}

// The fewest digits any column is certain of.
std::int32_t FewestDigits(const SolveDiagnostics& d) {
  std::int32_t fewest = 19;
  for (const ColumnAccuracy& column : d.columns) fewest = std::min(fewest, column.correctDigits);
  return fewest;
}

std::string SolutionStatus(const SolveDiagnostics& d, std::string_view separator, bool& warning) {
  if (d.singular) {
    warning = true;
    return kSingular;
  }
  std::string text = kConditionLead + PowerOfTenText(d.condition, separator);
  if (!d.systemKept) return text + kNoMemory;
  // Without right sides there is no solution to speak of.
  if (d.columns.empty()) return text;
  if (d.refinement.end == RefinementEnd::kConverged) return text + kRefinedToTheLastPlace;
  warning = d.condition * kUnitRoundoff >= kWarningLevel;
  return text + (warning ? kMayBeInaccurate : kDigitsLead) + std::to_string(FewestDigits(d));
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

std::string PowerOfTenText(Extended value, std::string_view separator) {
  if (value == 0) return "0";
  if (std::isinf(value)) return "∞";
  char digits[32];
  // d.de±x: the two significant digits and the exponent, rounded once.
  const auto end = std::to_chars(digits, digits + sizeof digits, std::fabs(value),
                                 std::chars_format::scientific, 1)
                       .ptr;
  const std::string_view form(digits, static_cast<std::size_t>(end - digits));
  std::int64_t exponent = 0;
  const std::string_view exponentText = form.substr(form.find('e') + 1);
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
  } else if (diagnostics) {
    status.text = SolutionStatus(*diagnostics, separator, status.warning);
  }
  return status;
}
