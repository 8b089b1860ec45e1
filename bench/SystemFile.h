#pragma once

#include <cstdint>
#include <string>

// Writes the data file of RandomSystem(n, m) as the write command writes it,
// every number with 8 decimals, to `path`.
void WriteSystemFile(std::int32_t n, std::int32_t m, const std::string& path);
