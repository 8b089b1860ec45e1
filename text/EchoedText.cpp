#include "text/EchoedText.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

constexpr std::size_t kShownCharacters = 100;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at the start of `text` (shortest
// form, no surrogate, at most U+10FFFF), 0 when there is none.
std::size_t SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(0);
  if (first < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;  // the range the second byte must lie in
  unsigned char high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    if (first == 0xE0) low = 0xA0;   // shorter forms
    if (first == 0xED) high = 0x9F;  // surrogates
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    if (first == 0xF0) low = 0x90;   // shorter forms
    if (first == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuationByte(byte(i))) return 0;
  }
  return length;
}

// The code point of a valid sequence of two or three bytes.
std::uint32_t CodePoint(std::string_view sequence) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(sequence[i]) & 0xFF; };
  if (sequence.size() == 2) return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
  return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
}

bool IsEscapedCodePoint(std::uint32_t c) {
  return (c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void AppendHex(std::string& out, std::uint32_t value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    out += kHexDigits[(value >> shift) & 0xF];
}

// Appends the character at the start of `text`, escaped where it must be,
// and tells how many bytes it took.
std::size_t AppendCharacter(std::string& out, std::string_view text) {
  const auto first = static_cast<unsigned char>(text.front());
  const std::size_t length = SequenceLength(text);
  if (length == 0 || first < 32 || first == 127) {
    out += "\\x";
    AppendHex(out, first, 2);
    return 1;
  }
  const std::string_view sequence = text.substr(0, length);
  if ((length == 2 || length == 3) && IsEscapedCodePoint(CodePoint(sequence))) {
    out += "\\u";
    AppendHex(out, CodePoint(sequence), 4);
  } else {
    out += sequence;
  }
  return length;
}

std::string Escaped(std::string_view text, std::size_t shownCharacters) {
  std::string out;
  for (std::size_t shown = 0; !text.empty(); ++shown) {
    if (shown == shownCharacters) return out.append(kEllipsis);
    text.remove_prefix(AppendCharacter(out, text));
  }
  return out;
}

}  // namespace

std::string EchoedText(std::string_view text) { return Escaped(text, kShownCharacters); }

std::string EscapedText(std::string_view text) {
  return Escaped(text, std::numeric_limits<std::size_t>::max());
}
