// The number texts: ParseReal against the C library's correctly rounded
// strtold, and both output forms read back. The first byte is the digit
// count d of FormatFixed, the rest the text.

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/Fault.h"
#include "text/NumberText.h"

namespace {

locale_t ClassicLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t{});
  return classic;
}

bool SameBits(Extended a, Extended b) {
  constexpr std::size_t kValueBytes = 10;  // the padding after them is not part of the value
  return std::memcmp(&a, &b, kValueBytes) == 0;
}

// The text's value by strtold: without its leading spaces and with a 0 put
// before the digits, since the grammar reads "." and "E5" as zero.
Extended LibraryValue(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  std::string c(text.substr(0, text.starts_with('+') || text.starts_with('-') ? 1 : 0));
  c += '0';
  c.append(text.substr(c.size() - 1));
  char* end = nullptr;
  const Extended value = strtold_l(c.c_str(), &end, ClassicLocale());
  if (end != c.c_str() + c.size()) std::abort();  // a valid text strtold does not read whole
  return value;
}

// The value of the text, or nothing on an overflow; any other fault is a finding.
std::optional<Extended> Parsed(std::string_view text, bool& valid) {
  try {
    const ParsedReal parsed = ParseReal(text);
    valid = parsed.Valid();
    return parsed.value;
  } catch (const Fault& fault) {
    if (fault.Kind() != FaultKind::kOverflow) std::abort();
    valid = true;
    return std::nullopt;
  }
}

// What the save and read of a data file do, twice: from the first read on,
// the value and the text stay as they are.
void CheckFixedReadsBack(Extended value, std::int32_t digits) {
  const std::string first = FormatFixed(value, digits);
  const ParsedReal read = ParseReal(first);  // an overflow here is a finding
  if (!read.Valid()) std::abort();
  const std::string second = FormatFixed(read.value, digits);
  const ParsedReal readAgain = ParseReal(second);
  if (!readAgain.Valid() || !SameBits(readAgain.value, read.value)) std::abort();
  if (FormatFixed(readAgain.value, digits) != second) std::abort();
}

// The results window's 15 digits read back within their rounding.
void CheckGeneralReadsBack(Extended value) {
  const ParsedReal read = ParseReal(FormatGeneral(value));
  if (!read.Valid()) std::abort();
  if (std::fabs(read.value - value) > std::fabs(value) * 1e-14L) std::abort();
}

// A decimal integer text (spaces, a sign, digits) against strtoll: valid
// exactly when it fits 32 bits, with the same value.
void CheckDecimalInteger(std::string_view text) {
  std::string_view digits = text.substr(std::min(text.find_first_not_of(' '), text.size()));
  if (digits.starts_with('+') || digits.starts_with('-')) digits.remove_prefix(1);
  const bool decimal = !digits.empty() && digits.size() <= 18 &&
                       digits.find_first_not_of("0123456789") == std::string_view::npos;
  if (!decimal) return;
  const long long expected = std::strtoll(std::string(text).c_str(), nullptr, 10);
  const bool fits = expected >= INT32_MIN && expected <= INT32_MAX;
  const ParsedInteger parsed = ParseInteger(text);
  if (parsed.Valid() != fits || (fits && parsed.value != expected)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::int32_t digits = static_cast<std::int8_t>(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  static_cast<void>(ParseInteger(text));
  CheckDecimalInteger(text);
  bool valid = false;
  const std::optional<Extended> value = Parsed(text, valid);
  if (!valid) return 0;
  const Extended expected = LibraryValue(text);
  if (!value) {
    if (!std::isinf(expected)) std::abort();
    return 0;
  }
  if (!SameBits(*value, expected)) std::abort();
  CheckFixedReadsBack(*value, digits);
  CheckGeneralReadsBack(*value);
  return 0;
}
