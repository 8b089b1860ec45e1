#include "text/NumberText.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "core/Fault.h"

namespace {

// ---------------------------------------------------------------------------
// Scanning

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsSign(char c) { return c == '+' || c == '-'; }

std::size_t SkipSpaces(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

std::size_t DigitRunEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

// ---------------------------------------------------------------------------
// ParseInteger

constexpr std::uint32_t kLargestPositive = 2147483647u;
constexpr std::uint32_t kLargestNegativeMagnitude = 2147483648u;
constexpr int kMaxSignificantHexDigits = 8;

// Digits read from `start`; `end` is the first character that is not part of
// the number, which is a digit when the number would leave the 32-bit range.
struct DigitRun {
  std::uint32_t value = 0;
  std::size_t end = 0;
};

DigitRun ReadDecimal(std::string_view text, std::size_t start, std::uint32_t limit) {
  DigitRun run{0, start};
  for (; run.end < text.size() && IsDigit(text[run.end]); ++run.end) {
    const std::uint64_t next = run.value * std::uint64_t{10} + (text[run.end] - '0');
    if (next > limit) break;
    run.value = static_cast<std::uint32_t>(next);
  }
  return run;
}

int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

DigitRun ReadHex(std::string_view text, std::size_t start) {
  DigitRun run{0, start};
  int significant = 0;
  for (; run.end < text.size(); ++run.end) {
    const int digit = HexDigitValue(text[run.end]);
    if (digit < 0) break;
    const bool leadingZero = run.value == 0 && digit == 0;
    if (!leadingZero && ++significant > kMaxSignificantHexDigits) break;
    run.value = (run.value << 4) | static_cast<std::uint32_t>(digit);
  }
  return run;
}

// Length of the hexadecimal prefix at `at` ('$', 'x', 'X', "0x", "0X"), 0 if none.
std::size_t HexPrefixLength(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  const char c = text[at];
  if (c == '$' || c == 'x' || c == 'X') return 1;
  const bool zeroX =
      c == '0' && at + 1 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X');
  return zeroX ? 2 : 0;
}

// ---------------------------------------------------------------------------
// ParseReal: the scanner

// Exponents and digit counts are saturated here, far beyond any exponent of
// Extended and far below the limits of int64, so that no text overflows them.
constexpr std::int64_t kCountLimit = 1'000'000'000'000'000;

std::int64_t SaturatedCount(std::size_t count) {
  return static_cast<std::int64_t>(std::min<std::size_t>(count, kCountLimit));
}

std::int64_t SaturatedDecimal(std::string_view digits) {
  std::int64_t value = 0;
  for (const char c : digits) value = std::min(value * 10 + (c - '0'), kCountLimit);
  return value;
}

// A real number's text split into its parts, once it has passed the grammar.
struct RealText {
  bool negative = false;
  std::string_view integerDigits;
  std::string_view fractionDigits;
  std::int64_t exponent = 0;
};

struct ScannedReal {
  RealText parts;
  std::size_t errorPosition = 0;
};

ScannedReal InvalidAt(std::size_t index) { return {{}, index + 1}; }

ScannedReal ScanReal(std::string_view text) {
  if (text.empty()) return InvalidAt(0);
  RealText parts;
  std::size_t at = SkipSpaces(text, 0);
  if (at < text.size() && IsSign(text[at])) {
    parts.negative = text[at] == '-';
    if (++at == text.size()) return InvalidAt(at);
  }
  std::size_t end = DigitRunEnd(text, at);
  parts.integerDigits = text.substr(at, end - at);
  at = end;
  if (at < text.size() && text[at] == '.') {
    end = DigitRunEnd(text, ++at);
    parts.fractionDigits = text.substr(at, end - at);
    at = end;
  }
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    const bool negativeExponent = at < text.size() && text[at] == '-';
    if (at < text.size() && IsSign(text[at])) ++at;
    end = DigitRunEnd(text, at);
    if (end == at) return InvalidAt(at);
    const std::int64_t magnitude = SaturatedDecimal(text.substr(at, end - at));
    parts.exponent = negativeExponent ? -magnitude : magnitude;
    at = end;
  }
  if (at != text.size()) return InvalidAt(at);
  return {parts, 0};
}

// ---------------------------------------------------------------------------
// ParseReal: the value

// The value of a real text as significant digits × 10^exponent: the digits
// run from the first to the last nonzero digit, across the point.
struct DecimalValue {
  std::string_view leadingDigits;
  std::string_view trailingDigits;
  std::int64_t exponent = 0;
  std::size_t DigitCount() const { return leadingDigits.size() + trailingDigits.size(); }
};

std::size_t TrailingZeroCount(std::string_view digits) {
  const std::size_t last = digits.find_last_not_of('0');
  return last == std::string_view::npos ? digits.size() : digits.size() - 1 - last;
}

std::string_view WithoutLeadingZeros(std::string_view digits) {
  return digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
}

DecimalValue SignificantPart(const RealText& parts) {
  std::string_view integer = WithoutLeadingZeros(parts.integerDigits);
  std::string_view fraction = parts.fractionDigits;
  std::size_t droppedZeros = TrailingZeroCount(fraction);
  fraction.remove_suffix(droppedZeros);
  if (fraction.empty()) {
    const std::size_t integerZeros = TrailingZeroCount(integer);
    integer.remove_suffix(integerZeros);
    droppedZeros += integerZeros;
  }
  if (integer.empty()) fraction = WithoutLeadingZeros(fraction);
  const std::int64_t exponent =
      parts.exponent - SaturatedCount(parts.fractionDigits.size()) + SaturatedCount(droppedZeros);
  return {integer, fraction, exponent};
}

// Digits and powers of ten small enough to be exact in Extended: an integer
// of up to 19 digits fits the 64-bit significand, and 10^k = 5^k × 2^k with
// 5^27 < 2^64. One multiplication or division of two exact operands is
// correctly rounded, so this path gives the correctly rounded value.
constexpr std::size_t kExactDigits = 19;
constexpr int kExactPowerOfTen = 27;

constexpr std::array<Extended, kExactPowerOfTen + 1> kPowersOfTen = [] {
  std::array<Extended, kExactPowerOfTen + 1> powers{};
  Extended power = 1;
  for (Extended& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

bool IsExactlyScalable(const DecimalValue& decimal) {
  return decimal.DigitCount() <= kExactDigits && decimal.exponent >= -kExactPowerOfTen &&
         decimal.exponent <= kExactPowerOfTen;
}

std::uint64_t DigitsAsInteger(const DecimalValue& decimal) {
  std::uint64_t value = 0;
  for (const char c : decimal.leadingDigits) value = value * 10 + (c - '0');
  for (const char c : decimal.trailingDigits) value = value * 10 + (c - '0');
  return value;
}

Extended ExactlyScaled(const DecimalValue& decimal) {
  const auto digits = static_cast<Extended>(DigitsAsInteger(decimal));
  return decimal.exponent >= 0 ? digits * kPowersOfTen[decimal.exponent]
                               : digits / kPowersOfTen[-decimal.exponent];
}

// Decimal exponents beyond which the value is surely out of range: at 10^4933
// and above it exceeds the largest Extended (about 1.19·10^4932); below
// 10^-4951 it is less than half the smallest denormal (about 3.6·10^-4951)
// and rounds to zero.
constexpr std::int64_t kOverflowingMagnitude = 4933;
constexpr std::int64_t kVanishingMagnitude = -4951;

locale_t ClassicLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t{});
  if (classic == locale_t{}) RaiseFault(FaultKind::kOutOfMemory);
  return classic;
}

// Correctly rounded by the C library's conversion (glibc's is exact for any
// number of digits), on a text without a decimal point, read in the C locale.
Extended ConvertedByLibrary(const DecimalValue& decimal) {
  std::string normalized;
  normalized.reserve(decimal.DigitCount() + 24);
  normalized.append(decimal.leadingDigits).append(decimal.trailingDigits).append(1, 'e');
  normalized.append(std::to_string(decimal.exponent));
  return strtold_l(normalized.c_str(), nullptr, ClassicLocale());
}

Extended Magnitude(const DecimalValue& decimal) {
  if (decimal.DigitCount() == 0) return 0;
  if (IsExactlyScalable(decimal)) return ExactlyScaled(decimal);
  // The value lies in [10^(magnitude - 1), 10^magnitude).
  const std::int64_t magnitude = SaturatedCount(decimal.DigitCount()) + decimal.exponent;
  if (magnitude > kOverflowingMagnitude) RaiseFault(FaultKind::kOverflow);
  if (magnitude <= kVanishingMagnitude) return 0;
  const Extended value = ConvertedByLibrary(decimal);
  if (std::isinf(value)) RaiseFault(FaultKind::kOverflow);
  return value;
}

// ---------------------------------------------------------------------------
// The 18 significant digits

constexpr int kSignificantDigitCount = 18;

constexpr std::array<std::uint64_t, 20> kIntegerPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

constexpr std::uint64_t kSmallestSignificand = kIntegerPowersOfTen[kSignificantDigitCount - 1];
constexpr std::uint64_t kSignificandLimit = kIntegerPowersOfTen[kSignificantDigitCount];

__extension__ typedef unsigned __int128 UInt128;

constexpr std::array<std::uint64_t, kExactPowerOfTen + 1> kPowersOfFive = [] {
  std::array<std::uint64_t, kExactPowerOfTen + 1> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 5;
  }
  return powers;
}();

int LeadingZeroBits(UInt128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(x));
}

// A positive finite value as significand × 2^exponent.
struct BinaryValue {
  std::uint64_t significand = 0;
  int exponent = 0;
};

// Read from the bits of the x87 format (little-endian: the 64-bit significand
// with its explicit leading bit, then the sign and the 15-bit biased
// exponent); frexp and a conversion to an integer cost several times more.
BinaryValue BinaryParts(Extended magnitude) {
  static_assert(std::endian::native == std::endian::little);
  constexpr int kExponentBias = 16383;
  constexpr int kSignificandBits = 63;
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&magnitude);
  std::memcpy(&significand, bytes, sizeof significand);
  std::memcpy(&signAndExponent, bytes + sizeof significand, sizeof signAndExponent);
  const int biasedExponent = std::max(signAndExponent & 0x7FFF, 1);  // denormals use 1
  return {significand, biasedExponent - kExponentBias - kSignificandBits};
}

// value × 10^scale as numerator / denominator, both exact in 128 bits with
// the top bit free, or nothing when they do not fit. value × 10^scale is
// significand × 5^scale × 2^(exponent + scale).
struct Fraction {
  UInt128 numerator = 0;
  UInt128 denominator = 1;
};

std::optional<Fraction> ScaledByPowerOfTen(BinaryValue value, int scale) {
  if (scale < -kExactPowerOfTen || scale > kExactPowerOfTen) return std::nullopt;
  Fraction fraction{value.significand, 1};
  if (scale >= 0) {
    fraction.numerator *= kPowersOfFive[scale];
  } else {
    fraction.denominator = kPowersOfFive[-scale];
  }
  const int shift = value.exponent + scale;
  UInt128& shifted = shift >= 0 ? fraction.numerator : fraction.denominator;
  const int bits = shift >= 0 ? shift : -shift;
  if (bits >= LeadingZeroBits(shifted)) return std::nullopt;
  shifted <<= bits;
  return fraction;
}

struct QuotientAndRemainder {
  std::uint64_t quotient = 0;
  UInt128 remainder = 0;
};

// For values below 10^17 the scale is not negative and the denominator is a
// power of two: shifts then spare the slow 128-bit division.
QuotientAndRemainder Divided(const Fraction& fraction) {
  const UInt128 denominator = fraction.denominator;
  if ((denominator & (denominator - 1)) == 0) {
    const int shift = 127 - LeadingZeroBits(denominator);
    return {static_cast<std::uint64_t>(fraction.numerator >> shift),
            fraction.numerator & (denominator - 1)};
  }
  return {static_cast<std::uint64_t>(fraction.numerator / denominator),
          fraction.numerator % denominator};
}

// numerator / denominator rounded to nearest, ties to even.
std::uint64_t RoundedQuotient(const Fraction& fraction) {
  const auto [quotient, remainder] = Divided(fraction);
  const UInt128 rest = fraction.denominator - remainder;
  const bool up = remainder > rest || (remainder == rest && (quotient & 1) != 0);
  return quotient + (up ? 1 : 0);
}

// floor(log10(value)) or one less, from the position of the leading bit b:
// floor(b × log10(2)). The constant is log10(2) × 2^32 rounded up, exact
// enough for every |b| the exact path can reach.
int EstimatedDecimalExponent(BinaryValue value) {
  const std::int64_t leadingBit = value.exponent + 63 - std::countl_zero(value.significand);
  constexpr std::int64_t kLog10Of2Times2To32 = 1292913987;
  return static_cast<int>((leadingBit * kLog10Of2Times2To32) >> 32);
}

// Exact integer arithmetic for values whose scaling fits 128 bits (about
// 10^-10 to 10^44, where nearly all numbers of a grid lie).
std::optional<SignificantDigits> ExactSignificantDigits(Extended magnitude) {
  const BinaryValue value = BinaryParts(magnitude);
  int decimalExponent = EstimatedDecimalExponent(value);
  std::optional<Fraction> scaled = ScaledByPowerOfTen(value, 17 - decimalExponent);
  if (scaled && Divided(*scaled).quotient >= kSignificandLimit) {
    ++decimalExponent;
    scaled = ScaledByPowerOfTen(value, 17 - decimalExponent);
  }
  if (!scaled) return std::nullopt;
  const std::uint64_t significand = RoundedQuotient(*scaled);
  if (significand == kSignificandLimit) {
    return SignificantDigits{kSmallestSignificand, decimalExponent + 1};
  }
  return SignificantDigits{significand, decimalExponent};
}

// The C library's correctly rounded conversion, for the rest of the range.
// Only digits and the exponent are read, so a locale's decimal point does not
// matter.
SignificantDigits PrintedSignificantDigits(Extended magnitude) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%.17Le", magnitude);
  SignificantDigits digits;
  int at = 0;
  for (; at < length && text[at] != 'e'; ++at) {
    if (IsDigit(text[at])) digits.significand = digits.significand * 10 + (text[at] - '0');
  }
  const bool negativeExponent = text[at + 1] == '-';
  std::from_chars(text + at + 2, text + length, digits.exponent);
  if (negativeExponent) digits.exponent = -digits.exponent;
  return digits;
}

// ---------------------------------------------------------------------------
// Output forms

// value / unit rounded half away from zero; unit is a power of ten above 1.
std::uint64_t RoundedHalfAway(std::uint64_t value, std::uint64_t unit) {
  return value / unit + (value % unit >= unit / 2 ? 1 : 0);
}

template <typename Integer>
void AppendNumber(std::string& text, Integer number) {
  char digits[24];
  const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
  text.append(digits, result.ptr);
}

std::string NumberText(std::uint64_t number) {
  std::string text;
  AppendNumber(text, number);
  return text;
}

std::string NonFiniteText(Extended value) {
  if (std::isnan(value)) return "NAN";
  return std::signbit(value) ? "-INF" : "INF";
}

constexpr Extended kExponentFormMagnitude = 0x1p120L;
constexpr std::uint64_t kTwoDigitUnit = kIntegerPowersOfTen[kSignificantDigitCount - 2];
constexpr int kExponentFieldWidth = 4;

// 'E', the exponent's sign and four digits.
void AppendExponentField(std::string& text, int exponent) {
  text += 'E';
  text += exponent < 0 ? '-' : '+';
  const std::string exponentDigits = NumberText(static_cast<std::uint64_t>(std::abs(exponent)));
  text.append(kExponentFieldWidth - exponentDigits.size(), '0').append(exponentDigits);
}

// The largest Extended is 1.18973149535723176502...E+4932: its 18 digits,
// rounded, end in ...177, and its two digits are 1.2, both of which read
// back as an overflow. Cut after the 18th or 2nd digit they read back
// finite; no other value rounds above them.
constexpr int kLargestDecimalExponent = 4932;
constexpr std::uint64_t kLargestReadableSignificand = 118973149535723176;
constexpr std::uint64_t kLargestReadableTwoDigits = 11;

// " 1.2E+0040": two significant digits, the form asked for by d < 0.
std::string TwoDigitExponentForm(Extended value) {
  const SignificantDigits digits = SignificantDigitsOf(value);
  std::uint64_t twoDigits = RoundedHalfAway(digits.significand, kTwoDigitUnit);
  int exponent = digits.exponent;
  if (twoDigits == 100) {
    twoDigits = 10;
    ++exponent;
  }
  if (exponent == kLargestDecimalExponent)
    twoDigits = std::min(twoDigits, kLargestReadableTwoDigits);
  std::string text;
  text += std::signbit(value) ? '-' : ' ';
  text += static_cast<char>('0' + twoDigits / 10);
  text += '.';
  text += static_cast<char>('0' + twoDigits % 10);
  AppendExponentField(text, exponent);
  return text;
}

// Similarly 2^120 is 1.32922799578491587290...E+0036: rounded, its digits
// and those of the value after it read back below 2^120, to be written in
// fixed form the next time. Rounded up they read back as 2^120.
constexpr int kExponentFormDecimalExponent = 36;
constexpr std::uint64_t kSmallestExponentFormSignificand = 132922799578491588;

// " 1.33000000010000000E+0036": all 18 digits, so that reading the text
// back gives a value that writes the same text again.
std::string FullExponentForm(Extended value) {
  SignificantDigits digits = SignificantDigitsOf(value);
  if (digits.exponent == kLargestDecimalExponent)
    digits.significand = std::min(digits.significand, kLargestReadableSignificand);
  if (digits.exponent == kExponentFormDecimalExponent)
    digits.significand = std::max(digits.significand, kSmallestExponentFormSignificand);
  const std::string digitText = NumberText(digits.significand);
  std::string text;
  text += std::signbit(value) ? '-' : ' ';
  text.append(1, digitText[0]).append(1, '.').append(digitText, 1);
  AppendExponentField(text, digits.exponent);
  return text;
}

// |value| rounded half away from zero to `decimals` places, as the decimal
// digits of the integer count of 10^-decimals; positions beyond the 18
// significant digits are zeros.
std::string RoundedUnits(const SignificantDigits& digits, int decimals) {
  if (digits.significand == 0) return "0";
  const int keptDigits = digits.exponent + 1 + decimals;
  if (keptDigits >= kSignificantDigitCount) {
    return NumberText(digits.significand).append(keptDigits - kSignificantDigitCount, '0');
  }
  if (keptDigits < 0) return "0";
  const std::uint64_t unit = kIntegerPowersOfTen[kSignificantDigitCount - keptDigits];
  return NumberText(RoundedHalfAway(digits.significand, unit));
}

std::string FixedForm(Extended value, int decimals) {
  const std::string units = RoundedUnits(SignificantDigitsOf(value), decimals);
  const std::size_t fractionSize = static_cast<std::size_t>(decimals);
  std::string text;
  if (std::signbit(value)) text += '-';
  if (units.size() <= fractionSize) {
    text += '0';
    if (fractionSize > 0) {
      text.append(1, '.').append(fractionSize - units.size(), '0').append(units);
    }
    return text;
  }
  const std::size_t integerSize = units.size() - fractionSize;
  text.append(units, 0, integerSize);
  if (fractionSize > 0) text.append(1, '.').append(units, integerSize);
  return text;
}

constexpr int kGeneralDigitCount = 15;
constexpr std::uint64_t kGeneralUnit =
    kIntegerPowersOfTen[kSignificantDigitCount - kGeneralDigitCount];
constexpr std::uint64_t kGeneralLimit = kIntegerPowersOfTen[kGeneralDigitCount];
constexpr int kSmallestFixedPosition = -3;
constexpr int kLargestFixedPosition = 15;

// `digits` × 10^(pointPosition - digits.size()), the point after the
// pointPosition-th digit.
void AppendFixedNotation(std::string& text, std::string_view digits, int pointPosition,
                         std::string_view separator) {
  if (pointPosition <= 0) {
    text.append(1, '0').append(separator).append(-pointPosition, '0').append(digits);
    return;
  }
  const auto integerSize = static_cast<std::size_t>(pointPosition);
  if (digits.size() <= integerSize) {
    text.append(digits).append(integerSize - digits.size(), '0');
    return;
  }
  text.append(digits.substr(0, integerSize)).append(separator).append(digits.substr(integerSize));
}

void AppendExponentNotation(std::string& text, std::string_view digits, int pointPosition,
                            std::string_view separator) {
  text.append(digits.substr(0, 1));
  if (digits.size() > 1) text.append(separator).append(digits.substr(1));
  text += 'E';
  AppendNumber(text, pointPosition - 1);
}

}  // namespace

ParsedInteger ParseInteger(std::string_view text) {
  std::size_t at = SkipSpaces(text, 0);
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && IsSign(text[at])) ++at;
  const std::size_t prefix = HexPrefixLength(text, at);
  const std::size_t digitsStart = at + prefix;
  const DigitRun run =
      prefix > 0
          ? ReadHex(text, digitsStart)
          : ReadDecimal(text, digitsStart, negative ? kLargestNegativeMagnitude : kLargestPositive);
  if (run.end == digitsStart || run.end != text.size()) return {0, run.end + 1};
  const std::uint32_t bits = negative ? 0u - run.value : run.value;
  return {static_cast<std::int32_t>(bits), 0};
}

ParsedReal ParseReal(std::string_view text) {
  const ScannedReal scanned = ScanReal(text);
  if (scanned.errorPosition != 0) return {0, scanned.errorPosition};
  const Extended magnitude = Magnitude(SignificantPart(scanned.parts));
  return {scanned.parts.negative ? -magnitude : magnitude, 0};
}

bool IsRealText(std::string_view text) { return ScanReal(text).errorPosition == 0; }

SignificantDigits SignificantDigitsOf(Extended value) {
  const Extended magnitude = std::fabs(value);
  if (magnitude == 0) return {};
  if (const auto exact = ExactSignificantDigits(magnitude)) return *exact;
  return PrintedSignificantDigits(magnitude);
}

std::string FormatFixed(Extended value, std::int32_t digits) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (digits < 0) return TwoDigitExponentForm(value);
  if (std::fabs(value) >= kExponentFormMagnitude) return FullExponentForm(value);
  return FixedForm(value, std::min(digits, kMostFixedDecimals));
}

std::string FormatGeneral(Extended value, std::string_view separator) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  const SignificantDigits digits = SignificantDigitsOf(value);
  if (digits.significand == 0) return "0";
  std::uint64_t significand = RoundedHalfAway(digits.significand, kGeneralUnit);
  int pointPosition = digits.exponent + 1;
  if (significand == kGeneralLimit) {
    significand /= 10;
    ++pointPosition;
  }
  while (significand % 10 == 0) significand /= 10;
  const std::string digitText = NumberText(significand);
  std::string text;
  if (std::signbit(value)) text += '-';
  if (pointPosition >= kSmallestFixedPosition && pointPosition <= kLargestFixedPosition) {
    AppendFixedNotation(text, digitText, pointPosition, separator);
  } else {
    AppendExponentNotation(text, digitText, pointPosition, separator);
  }
  return text;
}

std::string FormatRoundTrip(Extended value) {
  // libstdc++'s shortest form is the shortest that reads back exactly, and it
  // ignores the process locale.
  char text[64];
  const std::to_chars_result end = std::to_chars(std::begin(text), std::end(text), value);
  return std::string(text, end.ptr);
}

std::string HeaderLabel(std::int64_t k) {
  std::string text = "  ";
  AppendNumber(text, k);
  return text;
}
