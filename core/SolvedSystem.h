#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/Equilibration.h"
#include "core/Extended.h"
#include "core/LuFactors.h"
#include "core/PivotExchanges.h"
#include "core/Progress.h"
#include "core/SolveDiagnostics.h"
#include "core/VerifiedEnclosure.h"
#include "core/axtype.h"

// A solve that keeps what the steps after it need, and tells how far its
// answer can be trusted.
//
// Solve equilibrates A (see Equilibration), copies [R A | R B] before the
// elimination and the factors of R A after it when the machine can hold both
// (the check converts the grids into Augmented again, so neither may live
// only there), then computes the diagnostics on the calling thread and the
// solver's threads. Without the copies the condition and the determinant
// still come from the factors in Augmented, read before Solve returns; the
// columns' accuracy and refinement are then not available
// (SolveDiagnostics::systemKept is false).
// When the diagnostics of a solve are worked out.
enum class Diagnosis {
  kNone,   // never: SolveSystem alone, nothing copied or kept
  kLater,  // by Diagnose, after the solve; the copies are made by the solve
  kNow,    // by the solve itself
};

class SolvedSystem {
 public:
  // SolveSystem(augmented, solution, n, m, progress), bit for bit, with its
  // faults and its cancel; after one of them nothing is kept.
  void Solve(axtype& augmented, axtype& solution, std::int32_t n, std::int32_t m,
             Progress& progress, Diagnosis diagnosis = Diagnosis::kNow);

  // Whether a Solve with Diagnosis::kLater still waits for Diagnose. Safe
  // to ask from any thread while Diagnose runs on another.
  bool DiagnosisPending() const { return pending_->load(std::memory_order_acquire); }
  // Works out the diagnostics of `solution`, the X of that Solve, on the
  // solve's threads; progress is asked for a stop between their parts, and
  // a stop (Cancelled) leaves them pending. It changes nothing another
  // thread reads but DiagnosisPending and, once that is false, Diagnostics:
  // the window runs it on a thread of its own while it shows X.
  void Diagnose(const axtype& solution, Progress& progress);

  // Whether Solve has kept a system that Refine can use.
  bool CanRefine() const;
  // Refines `solution`, the X of the last Solve or of an earlier Refine
  // (see Refinement.h), then computes the columns' accuracy again for it.
  // Raises Cancelled as Refine does, keeping `solution` and the diagnostics.
  void Refine(axtype& solution, Progress& progress);

  // Proves how close `solution`, the X of the last Solve or Refine, is to
  // the exact solution of the system as converted (see VerifiedEnclosure).
  // Not proven when Refine could not run, or when the kept copy may differ
  // from the system: a row scaled into the subnormals. Raises Cancelled as
  // EncloseSolution does.
  VerifiedEnclosure Prove(const axtype& solution, Progress& progress) const;

  // The diagnostics of the last Solve, or none (also while they are pending).
  const std::optional<SolveDiagnostics>& Diagnostics() const;

  // Releases the copies and the diagnostics.
  void Forget();

 private:
  std::int32_t n_ = 0;
  std::int32_t m_ = 0;
  std::unique_ptr<Extended[]> system_;   // [R A | R B], n rows of n + m
  std::unique_ptr<Extended[]> factors_;  // L and U of R A, n rows of n
  PivotExchanges exchanges_;
  Equilibration scales_;
  bool copyExact_ = false;  // system_ holds the system's values scaled exactly
  Extended normAs_ = 0;     // ||R A C||inf
  Determinant determinant_;
  std::unique_ptr<DiagnosticsTeams> teams_;  // kept for a later Diagnose
  std::unique_ptr<std::atomic<bool>> pending_ = std::make_unique<std::atomic<bool>>(false);
  std::optional<SolveDiagnostics> diagnostics_;
};
