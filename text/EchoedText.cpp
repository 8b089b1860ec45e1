#include "text/EchoedText.h"

#include <cstddef>

namespace {

constexpr std::size_t kShownCharacters = 100;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026
constexpr std::size_t kMostContinuationBytes = 3;       // the longest UTF-8 sequence has 4 bytes

bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

bool IsControl(unsigned char c) { return c < 32 || c == 127; }

// The length of the character at the start of `text`: its first byte and
// the continuation bytes after it, at most three.
std::size_t CharacterLength(std::string_view text) {
  std::size_t length = 1;
  while (length < text.size() && length <= kMostContinuationBytes &&
         IsContinuationByte(static_cast<unsigned char>(text[length]))) {
    ++length;
  }
  return length;
}

void AppendEscaped(std::string& out, unsigned char c) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  out.append("\\x").append(1, kHexDigits[c >> 4]).append(1, kHexDigits[c & 0xF]);
}

}  // namespace

std::string EchoedText(std::string_view text) {
  std::string out;
  for (std::size_t shown = 0; !text.empty(); ++shown) {
    if (shown == kShownCharacters) return out.append(kEllipsis);
    const auto first = static_cast<unsigned char>(text.front());
    const std::size_t length = IsControl(first) ? 1 : CharacterLength(text);
    if (IsControl(first)) {
      AppendEscaped(out, first);
    } else {
      out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return out;
}
