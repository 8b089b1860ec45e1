/*
 * Builds the whole report as one string and hands it over in a single write. Figures that need the
 * kept A and B come one per entry of columns, picked by a lambda that ColumnLine calls; the
 * condition, the determinant and the refinement are told either way. Bounds take a path of their
 * own, BoundText, so that rounding does not print a smaller bound than the one computed.
 */
#include "app/solve/SolveInfo.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "text/ScientificText.h"

namespace {

constexpr const char* kNoCopy = "accuracy: not available, no memory for a copy of A and B\n";

// mantissa * 10^exponent with 18 significant digits; the mantissa's own
// exponent (1 when it rounds up to 10) is added to the decimal one.
std::string DeterminantText(const Determinant& d) {
  const std::string mantissa = ScientificText(d.mantissa, 17);
  const std::size_t e = mantissa.find('e');
  std::int64_t own = 0;
  // from_chars accepts no plus sign, so the view starts after the sign, at e + 2, and a minus is
  // applied below.
  const std::string_view ownText(mantissa.data() + e + 2, mantissa.size() - e - 2);
  std::from_chars(ownText.data(), ownText.data() + ownText.size(), own);
  if (mantissa[e + 1] == '-') own = -own;
  // A mantissa printed as 1.00000000000000000e+01 with a decimal exponent of 7 gives own = 1 and
  // ends as 1.00000000000000000e+08.
  const std::int64_t exponent = d.exponent + own;
  // The sign is written apart from the digits, and one digit gets a leading zero: -5 becomes
  // "e-05", 1234 becomes "e+1234".
  const std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
  return mantissa.substr(0, e) + (exponent < 0 ? "e-" : "e+") + (magnitude.size() < 2 ? "0" : "") +
         magnitude;
}

// value has to return a std::string, to which the separating space is joined. With no columns the
// line is the key and its colon.
template <class Value>
std::string ColumnLine(const char* key, const SolveDiagnostics& d, const Value& value) {
  std::string line = key;
  line += ':';
  for (const ColumnAccuracy& column : d.columns) line += ' ' + value(column);
  return line + '\n';
}

// kNotRun leaves the switch for the last return, which drops the step count.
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

// A bound, rounded up.
std::string BoundText(Extended bound) { return ScientificText(bound, 1, true); }

}  // namespace

std::string SolveInfoText(const SolveDiagnostics& d) {
  std::string text = "\ncondition: " + ScientificText(d.condition, 2) + '\n';
  // The same flag is tested again after the determinant because that line stands between the
  // column lines. Without a copy this one is left out, and kNoCopy takes the place of the later
  // ones.
  if (d.systemKept) {
    text += ColumnLine("componentwise condition", d, [](const ColumnAccuracy& c) {
      return ScientificText(c.componentwiseCondition, 1);
    });
  }
  text += "determinant: " + DeterminantText(d.determinant) + '\n';
  if (d.systemKept) {
    text += ColumnLine("backward error", d,
                       [](const ColumnAccuracy& c) { return ScientificText(c.backwardError, 1); });
    text += ColumnLine("componentwise backward error", d, [](const ColumnAccuracy& c) {
      return ScientificText(c.componentwiseBackwardError, 1);
    });
    text += ColumnLine("error bound", d,
                       [](const ColumnAccuracy& c) { return BoundText(c.errorBound); });
    text += ColumnLine("componentwise error bound", d, [](const ColumnAccuracy& c) {
      return BoundText(c.componentwiseErrorBound);
    });
    text += ColumnLine("correct digits", d,
                       [](const ColumnAccuracy& c) { return std::to_string(c.correctDigits); });
    text += ColumnLine("componentwise correct digits", d, [](const ColumnAccuracy& c) {
      return std::to_string(c.componentwiseCorrectDigits);
    });
  } else {
    text += kNoCopy;
  }
  return text + "refinement: " + RefinementText(d.refinement) + '\n';
}

void WriteSolveInfo(StandardOutput& out, const SolveDiagnostics& diagnostics) {
  out.Write(SolveInfoText(diagnostics));
}
