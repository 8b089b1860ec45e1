/*
 * Takes at most one word as the file name, one that starts with a single dash included.
 */
#include "app/SlauArguments.h"

#include <string_view>

std::optional<SlauArguments> ParseSlauArguments(std::span<const char* const> arguments) {
  SlauArguments parsed;
  for (const std::string_view argument : arguments) {
    if (argument.starts_with("--") || parsed.file) return std::nullopt;
    parsed.file = std::string(argument);
  }
  return parsed;
}
