#include "GridConversion.h"

#include <algorithm>

#include "Fault.h"
#include "MatrixIndex.h"
#include "NumberText.h"

namespace {

constexpr const char* kInvalidDigits = "Число цифр после запятой записано неверно ... ";
constexpr const char* kInvalidNumber = "неверное число: ";
constexpr const char* kHeaderGap = "  ";

// A size field's text as the header shows it: as typed when it parses,
// otherwise the size in force, so that the file always reads back.
std::string SizeText(std::string_view typed, std::int32_t inForce) {
  return ParseInteger(typed).Valid() ? std::string(typed) : std::to_string(inForce);
}

// Room for one row line of `numbers` numbers with `digits` decimals: a
// space, sign, a few integer digits, the point and the decimals each.
std::size_t RowLineEstimate(std::int64_t numbers, std::int32_t digits) {
  constexpr std::size_t kBesideDecimals = 6;
  constexpr std::int32_t kMostDecimals = 216;  // FormatFixed writes no more
  const auto decimals = static_cast<std::size_t>(std::clamp(digits, 0, kMostDecimals));
  return static_cast<std::size_t>(numbers) * (kBesideDecimals + decimals);
}

// The conversion of the cells of one pass, row after row.
class RowConverter {
 public:
  RowConverter(ProblemState& state, std::int32_t digits)
      : augmented_(state.Augmented),
        columns_(std::int64_t{state.Order} + state.RhsCount),
        digits_(digits) {}

  // Parses `text` into Augmented element (i, j) and appends its data text to
  // `line`; false when the text is no number.
  bool Convert(const std::string& text, std::int64_t i, std::int64_t j, std::string& line) {
    const ParsedReal parsed = ParseReal(text);
    if (!parsed.Valid()) return false;
    augmented_[ElementIndex(i, j, columns_)] = parsed.value;
    line += ' ';
    line += FormatFixed(parsed.value, digits_);
    return true;
  }

 private:
  axtype& augmented_;
  std::int64_t columns_;
  std::int32_t digits_;
};

// The arrays must have been sized for n and m; anything else would write
// outside Augmented.
void RequireSizedArrays(const ProblemState& state) {
  const std::int64_t n = state.Order;
  const std::int64_t m = state.RhsCount;
  if (n > 0 && (m < 0 || state.Augmented.Length() < n * (n + m))) {
    throw Fault(FaultText::kRangeCheck);
  }
}

}  // namespace

ConversionResult GridsToText(const ConversionSource& source, ProblemState& state,
                             DataText& buffer) {
  buffer.Clear();
  const ParsedInteger digits = ParseInteger(source.digitsText);
  if (!digits.Valid()) return {false, kInvalidDigits};
  state.FileDigits = digits.value;
  RequireSizedArrays(state);

  buffer.Append(SizeText(source.orderText, state.Order) + kHeaderGap +
                SizeText(source.rhsCountText, state.RhsCount));

  const std::int64_t n = state.Order;
  const std::int64_t m = state.RhsCount;
  RowConverter converter(state, digits.value);
  std::size_t lineRoom = RowLineEstimate(n + std::max<std::int64_t>(m, 0), digits.value);
  for (std::int64_t i = 1; i <= n; ++i) {
    std::string line;
    line.reserve(lineRoom);
    for (std::int64_t j = 1; j <= n; ++j) {
      const std::string& text = source.coefficients.Cell(j, i);
      if (!converter.Convert(text, i, j, line)) return {false, kInvalidNumber + text};
    }
    for (std::int64_t j = 1; j <= m; ++j) {
      const std::string& text = source.rightSides.Cell(j, i);
      if (!converter.Convert(text, i, n + j, line)) return {false, kInvalidNumber + text};
    }
    // Rows mostly hold numbers of one width: the next line gets this one's
    // length and a little more.
    lineRoom = line.size() + line.size() / 8;
    buffer.Append(std::move(line));
  }
  return {};
}
