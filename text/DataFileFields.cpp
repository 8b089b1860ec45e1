#include "text/DataFileFields.h"

#include <algorithm>

namespace {

constexpr char kSpace = ' ';
constexpr unsigned char kLastBlank = 32;

// Cuts the next field off `rest`: the text before the first space, after
// which the space and the blanks that follow it are dropped. Without a space
// `rest` stays as it is and there is no field.
std::optional<std::string_view> CutField(std::string_view& rest) {
  const std::size_t space = rest.find(kSpace);
  if (space == std::string_view::npos) return std::nullopt;
  const std::string_view field = rest.substr(0, space);
  rest = WithoutLeadingBlanks(rest.substr(space + 1));
  return field;
}

}  // namespace

std::string_view WithoutLeadingBlanks(std::string_view text) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= kLastBlank; };
  const auto first = std::find_if_not(text.begin(), text.end(), blank);
  return text.substr(static_cast<std::size_t>(first - text.begin()));
}

HeaderFields SplitHeader(std::string_view line) {
  std::string_view rest = WithoutLeadingBlanks(line);
  HeaderFields fields;
  fields.orderText = CutField(rest).value_or("");
  fields.rhsCountText = rest;
  return fields;
}

RowFields SplitRowFields(std::string_view line, std::int64_t n, std::int64_t m) {
  const std::int64_t coefficients = std::max<std::int64_t>(n, 0);
  const std::int64_t rightSides = std::max<std::int64_t>(m, 0);
  // Every cell but the last right-side one ends at a space.
  const std::int64_t cutCells = coefficients + std::max<std::int64_t>(rightSides - 1, 0);
  RowFields fields;
  std::string_view rest = WithoutLeadingBlanks(line);
  for (std::int64_t k = 0; k < cutCells; ++k) {
    const std::optional<std::string_view> field = CutField(rest);
    if (!field) break;
    fields.cut.emplace_back(*field);
  }
  if (rightSides > 0) fields.last.emplace(rest);
  return fields;
}

std::vector<std::string> SplitRow(std::string_view line, std::int64_t n, std::int64_t m) {
  RowFields fields = SplitRowFields(line, n, m);
  const std::int64_t cells = std::max<std::int64_t>(n, 0) + std::max<std::int64_t>(m, 0);
  std::vector<std::string> texts = std::move(fields.cut);
  texts.resize(static_cast<std::size_t>(cells - (fields.last ? 1 : 0)));
  if (fields.last) texts.push_back(std::move(*fields.last));
  return texts;
}
