#pragma once

#include <optional>
#include <span>

// The two options both programs answer without doing their work.
enum class InfoOption { kHelp, kVersion };

// The first "--help" or "--version" among the arguments after the program's
// name, or nothing. Either one wins over anything else on the line, so that
// asking for help never ends in a usage error.
std::optional<InfoOption> FindInfoOption(std::span<const char* const> arguments);

// The program's name and version, "slau 1.0.0", and a line break.
const char* VersionLine();

// Prints the help text or the version line on the standard output when the
// arguments ask for one, and tells whether it did: the program then ends
// with status 0.
bool AnswerInfoOption(std::span<const char* const> arguments, const char* helpText);
