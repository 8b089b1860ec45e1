#pragma once

#include <optional>
#include <span>
#include <string>

// What the command line of slau-solve asks for.
struct BatchOptions {
  std::optional<std::string> digitsText;  // the digits field's text, unparsed
  bool check = false;                     // also print the residual A*X - B
  bool hex = false;                       // print values as C's %La of the exact long double
  bool data = false;                      // print the data text instead of solving
  std::optional<std::string> output;      // the file the data text or X is saved to
  bool refine = false;                    // print the refined X instead of the solver's
  bool info = false;                      // append how far X can be trusted
  bool verify = false;                    // append the proof of X's accuracy
  std::string file;                       // kStandardInputPath for "-"
};

inline constexpr const char* kBatchUsage =
    "usage: slau-solve [--digits TEXT] [--check] [--hex] [--data] [--output FILE] [--refine]\n"
    "                  [--info] [--verify] FILE\n";

// The options from the arguments after the program's name, in any order, or
// nothing when they are not the usage line's. A file whose name starts with
// "--" is given as "./--name"; "-" is the standard input. The word after
// --digits or --output is taken as it stands.
std::optional<BatchOptions> ParseBatchOptions(std::span<const char* const> arguments);
