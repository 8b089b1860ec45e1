/*
 * Reads the words from left to right into one BatchOptions and gives up at the first that does not
 * fit, or at the end when no file was named.
 */
#include "app/solve/BatchOptions.h"

#include <string_view>

#include "text/FileBytes.h"

std::optional<BatchOptions> ParseBatchOptions(std::span<const char* const> arguments) {
  BatchOptions options;
  bool haveFile = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!argument.starts_with("--")) {
      if (haveFile) return std::nullopt;
      // "-" is the standard input, read from where it stands.
      options.file = argument == "-" ? kStandardInputPath : argument;
      haveFile = true;
    } else if (argument == "--check") {
      options.check = true;
    } else if (argument == "--hex") {
      options.hex = true;
    } else if (argument == "--data") {
      options.data = true;
    } else if (argument == "--refine") {
      options.refine = true;
    } else if (argument == "--info") {
      options.info = true;
    } else if (argument == "--verify") {
      options.verify = true;
    } else if (argument == "--digits" && i + 1 < arguments.size()) {
      // The value is stepped over unexamined, so "--digits --hex" makes "--hex" the text and
      // leaves hex false. As the last word, --digits has no value and ends in the refusal below.
      options.digitsText = arguments[++i];
    } else if (argument == "--output" && i + 1 < arguments.size()) {
      options.output = arguments[++i];
    } else {
      return std::nullopt;
    }
  }
  if (!haveFile) return std::nullopt;
  return options;
}
