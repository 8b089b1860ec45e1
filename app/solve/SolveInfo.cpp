#include "app/solve/SolveInfo.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

constexpr const char* kNoCopy = "accuracy: not available, no memory for a copy of A and B\n";

// value in C's %.{digits}Le form, "inf" for infinity.
std::string Scientific(Extended value, int digits) {
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char text[64];
  const auto end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits).ptr;
  return std::string(text, end);
}

// mantissa * 10^exponent with 18 significant digits; the mantissa's own
// exponent (1 when it rounds up to 10) is added to the decimal one.
std::string DeterminantText(const Determinant& d) {
  const std::string mantissa = Scientific(d.mantissa, 17);
  const std::size_t e = mantissa.find('e');
  std::int64_t own = 0;
  const std::string_view ownText(mantissa.data() + e + 2, mantissa.size() - e - 2);
  std::from_chars(ownText.data(), ownText.data() + ownText.size(), own);
  if (mantissa[e + 1] == '-') own = -own;
  const std::int64_t exponent = d.exponent + own;
  const std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
  return mantissa.substr(0, e) + (exponent < 0 ? "e-" : "e+") + (magnitude.size() < 2 ? "0" : "") +
         magnitude;
}

template <class Value>
std::string ColumnLine(const char* key, const SolveDiagnostics& d, const Value& value) {
  std::string line = key;
  line += ':';
  for (const ColumnAccuracy& column : d.columns) line += ' ' + value(column);
  return line + '\n';
}

std::string RefinementText(const RefinementOutcome& outcome) {
  const std::string steps = ' ' + std::to_string(outcome.steps);
  switch (outcome.end) {
    case RefinementEnd::kConverged:
      return "converged" + steps;
    case RefinementEnd::kStalled:
      return "stalled" + steps;
    case RefinementEnd::kLimit:
      return "limit" + steps;
    case RefinementEnd::kNotRun:
      break;
  }
  return "not run";
}

}  // namespace

std::string SolveInfoText(const SolveDiagnostics& d) {
  std::string text = "\ncondition: " + Scientific(d.condition, 2) + '\n';
  text += "determinant: " + DeterminantText(d.determinant) + '\n';
  if (d.systemKept) {
    text += ColumnLine("backward error", d,
                       [](const ColumnAccuracy& c) { return Scientific(c.backwardError, 1); });
    text += ColumnLine("error bound", d,
                       [](const ColumnAccuracy& c) { return Scientific(c.errorBound, 1); });
    text += ColumnLine("correct digits", d,
                       [](const ColumnAccuracy& c) { return std::to_string(c.correctDigits); });
  } else {
    text += kNoCopy;
  }
  return text + "refinement: " + RefinementText(d.refinement) + '\n';
}

void WriteSolveInfo(StandardOutput& out, const SolveDiagnostics& diagnostics) {
  out.Write(SolveInfoText(diagnostics));
}
