#include "text/ScientificText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// Digits read to decide a rounding up: an Extended value that agrees with a
// shorter decimal to this many digits is that decimal (its neighbours are
// 5e-20 of it apart).
constexpr int kDecidingDigits = 40;

std::string ToChars(Extended value, int digits) {
  char text[96];
  const auto end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits).ptr;
  return std::string(text, end);
}

std::string ExponentText(int exponent) {
  const std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
  return (exponent < 0 ? "e-" : "e+") + std::string(magnitude.size() < 2 ? "0" : "") + magnitude;
}

}  // namespace

std::string ScientificText(Extended value, int digits, bool roundUp) {
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  if (std::isnan(value)) return "nan";
  if (!roundUp || value == 0) return ToChars(value, digits);
  // The leading digit and kDecidingDigits after the point, cut after
  // `digits`; one more in the last digit kept when anything cut is not 0.
  const std::string wide = ToChars(std::fabs(value), kDecidingDigits);
  const std::size_t e = wide.find('e');
  int exponent = 0;
  const std::string_view exponentText(wide.data() + e + 1, wide.size() - e - 1);
  std::from_chars(exponentText.data() + (exponentText[0] == '+' ? 1 : 0),
                  exponentText.data() + exponentText.size(), exponent);
  std::string kept = wide.substr(0, 1) + wide.substr(2, static_cast<std::size_t>(digits));
  const std::string cut =
      wide.substr(2 + static_cast<std::size_t>(digits), e - 2 - static_cast<std::size_t>(digits));
  if (cut.find_first_not_of('0') != std::string::npos) {
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0) {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    } else {
      ++kept[i - 1];
    }
  }
  std::string text = value < 0 ? "-" : "";
  text += kept[0];
  if (digits > 0) text += '.' + kept.substr(1);
  return text + ExponentText(exponent);
}
