#pragma once

#include <cstdint>
#include <exception>
#include <functional>

#include "core/Progress.h"

// How a pass over rows ended: the first row, in order, whose work stopped
// (returned false or raised), or the row count when none did, and what that
// row raised when it raised.
struct RowPassEnd {
  std::int64_t stoppedAt = 0;
  std::exception_ptr raised;

  // Raises again what the row raised, if it raised.
  void RethrowRaised() const {
    if (raised) std::rethrow_exception(raised);
  }
};

// Runs work(row) for rows 0 .. count - 1, which must be independent of each
// other, on several threads (at most WorkerThreads()) when the rows hold
// enough cells to pay for them (`rowCells`: about how many cells one row
// holds). Rows are taken in ascending order, so when a row stops, every row
// before it has run to its end; rows after it may or may not have run.
//
// The calling thread takes rows too and alone reports progress (rows done of
// `count`) and looks for a cancel after each of its rows. A cancel ends the
// pass: once the other threads have finished their rows it raises Cancelled.
RowPassEnd RunRows(std::int64_t count, std::int64_t rowCells, Progress& progress,
                   const std::function<bool(std::int64_t)>& work);
