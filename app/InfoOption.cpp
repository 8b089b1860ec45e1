/*
 * Makes one pass over the arguments for the two information options and answers the first one
 * found with a single write to the standard output.
 */
#include "app/InfoOption.h"

#include <cstdio>
#include <string_view>

std::optional<InfoOption> FindInfoOption(std::span<const char* const> arguments) {
  for (const std::string_view argument : arguments) {
    if (argument == "--help") return InfoOption::kHelp;
    if (argument == "--version") return InfoOption::kVersion;
  }
  return std::nullopt;
}

// SLAU_VERSION comes from the version of the CMake project.
const char* VersionLine() { return "slau " SLAU_VERSION "\n"; }

bool AnswerInfoOption(std::span<const char* const> arguments, const char* helpText) {
  const std::optional<InfoOption> option = FindInfoOption(arguments);
  if (!option) return false;
  // fputs adds no line break, so helpText has to end with its own.
  std::fputs(*option == InfoOption::kHelp ? helpText : VersionLine(), stdout);
  return true;
}
