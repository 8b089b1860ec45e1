// slau-make-system: writes the benchmarks' random system as a data file, for
// timing slau-solve on it (scripts/bench.sh).
//
//   slau-make-system N M FILE

#include <cstdio>
#include <cstdlib>

#include "bench/SystemFile.h"
#include "core/Fault.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: slau-make-system N M FILE\n", stderr);
    return 64;
  }
  try {
    WriteSystemFile(std::atoi(argv[1]), std::atoi(argv[2]), argv[3]);
  } catch (const Fault& fault) {
    std::fprintf(stderr, "%s\n", WithFinalPeriod(fault.what()).c_str());
    return 2;
  }
  return 0;
}
