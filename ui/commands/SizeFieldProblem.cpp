#include "ui/commands/SizeFieldProblem.h"

#include "text/NumberText.h"

namespace {

constexpr const char* kSizesKept = "; таблицы сохраняют прежний размер";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The whole UTF-8 character that starts at `start`: a Cyrillic «О» typed for
// a zero is two bytes.
std::string_view CharacterAt(std::string_view text, std::size_t start) {
  std::size_t end = start + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return text.substr(start, end - start);
}

// Why ParseInteger stopped at the 1-based position `at`.
std::string Why(std::string_view text, std::size_t at) {
  if (at > text.size()) return "нет цифр";
  if (IsDigit(text[at - 1])) return "вне пределов от -2147483648 до 2147483647";
  // Every character before the first wrong one is ASCII: the position counts characters.
  return "неверный знак " + std::to_string(at) + ": «" + std::string(CharacterAt(text, at - 1)) +
         "»";
}

}  // namespace

std::optional<std::string> SizeFieldProblem(std::string_view text) {
  const ParsedInteger parsed = ParseInteger(text);
  if (parsed.Valid()) return std::nullopt;
  if (text.empty()) return std::string("Поле пусто: впишите целое число") + kSizesKept;
  return "«" + std::string(text) + "» — не целое число (" + Why(text, parsed.errorPosition) + ")" +
         kSizesKept;
}
