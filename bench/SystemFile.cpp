/*
 * Builds the text of a random system in memory, header first and then one line per row, and saves
 * it in one step at the end.
 */
#include "bench/SystemFile.h"

#include <optional>
#include <string>

#include "bench/BenchSystems.h"
#include "text/DataFile.h"
#include "text/DataText.h"

void WriteSystemFile(std::int32_t n, std::int32_t m, const std::string& path) {
  const axtype system = RandomSystem(n, m);
  const std::int64_t columns = std::int64_t{n} + m;
  DataText text;
  text.Append(DataFileHeader(std::to_string(n), std::to_string(m)));
  for (std::int64_t i = 0; i < n; ++i) {
    // Rows lie one after another: with n = 2 and m = 1, row 1 starts at index 3.
    const auto number = [&](std::int64_t j) { return std::optional(system[i * columns + j]); };
    text.Append(*DataRowLine(columns, 8, number));
  }
  text.SaveToFile(path);
}
