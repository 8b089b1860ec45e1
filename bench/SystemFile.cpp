#include "bench/SystemFile.h"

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
    std::string line;
    for (std::int64_t j = 0; j < columns; ++j) {
      AppendDataNumber(line, system[i * columns + j], 8);
    }
    text.Append(std::move(line));
  }
  text.SaveToFile(path);
}
