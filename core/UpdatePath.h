#pragma once

#include <cstdint>

#include "core/RowUpdate.h"

// Which kernel the elimination's row updates run on. Both give the same
// bits: values, pivots and faults.
enum class UpdatePath : std::int32_t {
  kX87,     // SubtractScaledRowsX87, on every x86-64 CPU
  kAvx512,  // SubtractScaledRowsAvx512, about twice as fast on one thread
};

// Whether this CPU (and its operating system) runs the AVX-512 kernel: it
// needs AVX-512 F, DQ, CD, BW, VL, IFMA and VBMI2.
bool CpuHasAvx512Update();

// The path set for this process by ScopedUpdatePath when one is set, else
// x87 when SLAU_KERNEL is "x87", else AVX-512 where the CPU has it, else
// x87. A path the CPU cannot run is never chosen.
UpdatePath ChosenUpdatePath();

RowUpdate KernelOf(UpdatePath path);

// Sets the path for this process while it lives, then gives back the one set
// before, so that tests and benchmarks compare both paths in one run.
class ScopedUpdatePath {
 public:
  explicit ScopedUpdatePath(UpdatePath path);
  ~ScopedUpdatePath();
  ScopedUpdatePath(const ScopedUpdatePath&) = delete;
  ScopedUpdatePath& operator=(const ScopedUpdatePath&) = delete;

 private:
  std::int32_t previous_;
};
