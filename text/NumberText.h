#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Extended.h"

// The text forms in which numbers are typed, shown and stored. None depends
// on the process locale.

// Result of a parse: errorPosition 0 means valid; otherwise it is the 1-based
// position of the first character that does not fit (1 for an empty text).
// Callers use the value only when the text is valid.
struct ParsedInteger {
  std::int32_t value = 0;
  std::size_t errorPosition = 0;
  bool Valid() const { return errorPosition == 0; }
};

struct ParsedReal {
  Extended value = 0;
  std::size_t errorPosition = 0;
  bool Valid() const { return errorPosition == 0; }
};

// Leading spaces (code 32 only), an optional sign, then decimal digits within
// the 32-bit signed range, or a hexadecimal number introduced by '$', 'x',
// 'X', "0x" or "0X" (at most eight significant digits, the 32-bit pattern
// read as signed), then the end of the text. A number out of range is
// invalid at the digit that takes it out: "2147483648" at 10, "$123456789"
// at the ninth significant digit (10).
ParsedInteger ParseInteger(std::string_view text);

// Leading spaces, an optional sign that must be followed by something, digits,
// optionally '.' and digits, optionally 'E'/'e', an optional sign and at least
// one digit, then the end of the text. Every digit run may be empty, so ".",
// "E5" and a text of spaces alone read as 0; only the empty text is invalid.
// The value is the exact decimal value correctly rounded to the nearest
// Extended. A value too large for Extended raises "Floating point overflow";
// a value too small gives a denormal or zero.
ParsedReal ParseReal(std::string_view text);

// Whether ParseReal takes the text as valid: its grammar alone, so a value
// too large for Extended still counts, and nothing is raised.
bool IsRealText(std::string_view text);

// Both output forms write infinities and NaNs, which the faults keep out of
// the matrices, as "INF", "-INF" and "NAN".

// The most digits after the point the fixed-point form writes.
inline constexpr std::int32_t kMostFixedDecimals = 216;

// Fixed-point form with d digits after the point (d above kMostFixedDecimals
// counts as kMostFixedDecimals),
// rounded half away from zero on the 18 significant digits of |value|.
// Every d < 0 uses the two-digit exponent form " 1.2E+0040" / "-5.0E-0003"
// (values from 1.15E+4932 on, which would round past the largest Extended,
// are cut to " 1.1E+4932");
// magnitudes of 2^120 or more with d >= 0 use the exponent form with all 18
// digits, " 1.33000000010000000E+0036", which always reads back finite and
// at or above 2^120 (the top value's digits are cut, not rounded up past the
// overflow; those of 2^120 and the value after it are rounded up).
std::string FormatFixed(Extended value, std::int32_t digits);

// Shortest general form with up to 15 significant digits: fixed notation for
// 0.0001 <= |value| < 10^15, otherwise "1E15", "1.5E20", "1E-5".
// `separator` is the decimal separator: the results window passes the user's
// locale's, everything else '.'.
std::string FormatGeneral(Extended value, std::string_view separator = ".");

// The shortest text that ParseReal reads back to the very same value, sign of
// zero included: up to 21 significant digits (18 do not tell every pair of
// neighbouring Extended values apart), '.' and "e+20"-style exponents, never
// the locale's separator: "0.1", "-2", "1e+20", "3.3621031431120935063e-4932".
// `value` must be finite.
std::string FormatRoundTrip(Extended value);

// The 18 significant decimal digits that both output forms start from:
// |value| rounded to nearest (ties to even) as significand × 10^(exponent - 17)
// with 10^17 <= significand < 10^18; zero gives significand 0 and exponent 0.
// `value` must be finite.
struct SignificantDigits {
  std::uint64_t significand = 0;
  std::int32_t exponent = 0;
};
SignificantDigits SignificantDigitsOf(Extended value);

// The header label of row or column k: two spaces, then k ("  1", "  12").
std::string HeaderLabel(std::int64_t k);
