#include "core/SolveSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "core/ChunkQueues.h"
#include "core/Fault.h"
#include "core/PivotCandidate.h"
#include "core/Progress.h"
#include "core/RangeTeam.h"
#include "core/RoundPool.h"
#include "core/RowUpdate.h"
#include "core/UpdatePath.h"
#include "core/WorkerThreads.h"

// Rows, columns and rounds are counted from 0 in this file: row i, column j
// here is a(i + 1, j + 1) of the header, round k eliminates below a(k, k).
//
// x87 traps are emulated by checks placed where the first trap in operation
// order would fire, given finite inputs:
// - a round whose pivot is 0 divides 0 by 0 first (complete pivoting found
//   nothing larger, so the whole remaining block is 0);
// - otherwise |f| <= 1, so neither f nor f * a(k, j) can overflow, and each
//   a(i, j) of a round is written once from finite old values: the only
//   fault a round can have is an overflow of a subtraction, which leaves an
//   infinity among the values it wrote;
// - in back substitution a value that is not finite comes from an overflow.
namespace {

// The augmented matrix [A | B] as rows of n + m contiguous elements.
class AugmentedRows {
 public:
  AugmentedRows(axtype& augmented, std::int64_t n, std::int64_t m)
      : data_(augmented.Data()), order_(n), columns_(n + m) {}

  Extended* Row(std::int64_t i) const { return data_ + i * columns_; }
  std::int64_t Order() const { return order_; }
  std::int64_t Columns() const { return columns_; }

 private:
  Extended* data_;
  std::int64_t order_;
  std::int64_t columns_;
};

// The largest |a(i, j)| for i in [begin, end), j = k .. n - 1.
PivotCandidate LargestInRows(const AugmentedRows& a, std::int64_t k, std::int64_t begin,
                             std::int64_t end) {
  PivotCandidate best;
  for (std::int64_t i = begin; i < end; ++i) {
    const Extended* row = a.Row(i);
    PivotCandidate largest{.row = i};
    for (std::int64_t j = k; j < a.Order(); ++j) largest.Meet(row[j], j);
    KeepFirstLargest(best, largest);
  }
  return best;
}

// What the updates of one round found in the values they wrote, merged in
// row order.
struct RoundScan {
  PivotCandidate nextPivot;  // largest in the coefficient block of round k + 1
  Extended largestRightSide = -1;

  void MergeRow(const PivotCandidate& coefficients, const PivotCandidate& rightSides) {
    KeepFirstLargest(nextPivot, coefficients);
    largestRightSide = std::fmax(largestRightSide, rightSides.magnitude);
  }
  void MergeLater(const RoundScan& later) {
    KeepFirstLargest(nextPivot, later.nextPivot);
    largestRightSide = std::fmax(largestRightSide, later.largestRightSide);
  }
  bool Overflowed() const {
    return std::isinf(nextPivot.magnitude) || std::isinf(largestRightSide);
  }
};

// Round k on rows [begin, end), k < begin: for each row i,
// f = a(i, k) / a(k, k), then a(i, j) = a(i, j) - f * a(k, j) for
// j = k + 1 .. n + m - 1, and f is kept in a(i, k), which no later step of
// the elimination reads, so that the block ends as the factors L and U. Each
// row reads only itself and row k, so row ranges are independent and their
// scans merge in row order. The rows go to `update` in batches, which share
// each pass over the pivot row.
RoundScan EliminateRows(const AugmentedRows& a, RowUpdate update, std::int64_t k,
                        std::int64_t begin, std::int64_t end) {
  const std::int64_t n = a.Order();
  const Extended* pivotRow = a.Row(k);
  const Extended pivot = pivotRow[k];
  RoundScan scan;
  for (std::int64_t i = begin; i < end; i += RowBatch::kMostRows) {
    RowBatch batch{};
    batch.count = static_cast<std::int32_t>(std::min<std::int64_t>(RowBatch::kMostRows, end - i));
    batch.firstRow = i;
    for (std::int32_t r = 0; r < batch.count; ++r) {
      Extended* row = a.Row(i + r);
      batch.rows[r] = row;
      batch.factors[r] = row[k] / pivot;
      row[k] = batch.factors[r];
    }
    PivotCandidate coefficients[RowBatch::kMostRows];
    PivotCandidate rightSides[RowBatch::kMostRows];
    update(batch, pivotRow, k + 1, n, coefficients);
    update(batch, pivotRow, n, a.Columns(), rightSides);
    for (std::int32_t r = 0; r < batch.count; ++r) scan.MergeRow(coefficients[r], rightSides[r]);
  }
  return scan;
}

// Exchanges count values as bytes: the same bits, without an 80-bit load and
// store through the x87 unit for each.
void ExchangeValues(Extended* first, Extended* second, std::int64_t count) {
  auto* firstBytes = reinterpret_cast<unsigned char*>(first);
  std::swap_ranges(firstBytes, firstBytes + count * sizeof(Extended),
                   reinterpret_cast<unsigned char*>(second));
}

void ExchangeRows(const AugmentedRows& a, std::int64_t r, std::int64_t k) {
  ExchangeValues(a.Row(r), a.Row(k), a.Columns());
}

// Rows [begin, end) of the matrix.
struct RowRange {
  std::int64_t begin;
  std::int64_t end;
};

// Coefficient block only: the right sides never move.
void ExchangeColumns(const AugmentedRows& a, std::int64_t c, std::int64_t k, RowRange rows) {
  for (std::int64_t i = rows.begin; i < rows.end; ++i)
    ExchangeValues(a.Row(i) + c, a.Row(i) + k, 1);
}

// Part `part` of `parts` nearly equal parts of rows, each but the last a
// whole number of `grain` rows long, in row order.
RowRange PartOfRows(RowRange rows, std::int32_t part, std::int32_t parts, std::int64_t grain) {
  const std::int64_t grains = (rows.end - rows.begin + grain - 1) / grain;
  const auto start = [&](std::int32_t p) {
    return std::min(rows.end, rows.begin + grains * p / parts * grain);
  };
  return {start(part), start(part + 1)};
}

// Below this order a solve stays on the calling thread: starting helper
// threads and a barrier per round cost more than they save (measured with
// bench/SolveSystemBench.cpp on 15 cores: n = 60 took 0.58 ms either way,
// n = 70 0.76 ms on threads against 0.83 ms on one).
constexpr std::int64_t kSmallestParallelOrder = 64;

// Chunks of rows per thread and round (see ChunkQueues). With other programs
// running on the machine, 4 chunks took about a quarter less time than one
// share per thread (1.15 s against 1.54 s at n = 2000 on 15 threads); 8 and
// 16 gained nothing more.
constexpr std::int32_t kChunksPerThread = 4;

// Forward elimination with complete pivoting, each round's rows split into
// contiguous chunks that the threads share. Each row of a round reads only
// itself and the pivot row, and the chunks' scans merge in row order, so
// every value, the pivots and the faults are those of one thread doing all
// rows in order.
// The work of rounds 0 .. k - 1 of an elimination of order n, in entries
// updated: round j works on a block of about (n - j)^2 entries, so the sum is
// S(n) - S(n - k) with S(x) = x (x + 1) (2x + 1) / 6. Progress counts it, so
// that the bar moves evenly in time; an order that fits in memory keeps S(n)
// far inside 64 bits.
std::int64_t WorkBefore(std::int64_t k, std::int64_t n) {
  const auto squaresUpTo = [](std::int64_t x) { return x * (x + 1) * (2 * x + 1) / 6; };
  return squaresUpTo(n) - squaresUpTo(n - k);
}

class Elimination {
 public:
  Elimination(const AugmentedRows& a, std::int32_t threads)
      : a_(a),
        update_(KernelOf(ChosenUpdatePath())),
        pool_(threads),
        queues_(pool_.Threads()),
        scans_(static_cast<std::size_t>(pool_.Threads()) * kChunksPerThread) {}

  // Records the exchanges in `exchanges` (see PivotExchanges), whose
  // vectors hold n elements, ColumnOrder the identity at the start.
  void Run(PivotExchanges& exchanges, Progress& progress) {
    const std::int64_t n = a_.Order();
    if (n < 2) return;
    PivotCandidate pivot = FirstPivot();
    for (std::int64_t k = 0; k < n - 1; ++k) {
      progress.Advance(WorkBefore(k, n), WorkBefore(n, n));
      progress.StopIfCancelled();
      exchanges.RowPivot[k] = static_cast<std::int32_t>(pivot.row);
      if (pivot.row != k) ExchangeRows(a_, pivot.row, k);
      if (pivot.column != k) {
        ExchangeValues(a_.Row(k) + pivot.column, a_.Row(k) + k, 1);
        std::swap(exchanges.ColumnOrder[k], exchanges.ColumnOrder[pivot.column]);
      }
      // A zero pivot is a(k, k) itself, the first entry of an all-zero block,
      // so the other rows have no column to exchange before the fault.
      if (a_.Row(k)[k] == 0) RaiseFault(FaultKind::kInvalidOperation);
      const RoundScan scan = Round(k, pivot.column);
      if (scan.Overflowed()) RaiseFault(FaultKind::kOverflow);
      pivot = scan.nextPivot;
    }
  }

 private:
  // Pivot of round 0: the largest |a(i, j)| of the whole coefficient block.
  PivotCandidate FirstPivot() {
    const std::int32_t chunks = InChunks(0, [&](std::int32_t chunk, std::int32_t chunkCount) {
      const RowRange rows = PartOfRows({0, a_.Order()}, chunk, chunkCount, 1);
      scans_[chunk].scan.nextPivot = LargestInRows(a_, 0, rows.begin, rows.end);
    });
    return Merged(chunks).nextPivot;
  }

  // Round k once the pivot is in row k: columns `column` and k are exchanged
  // in the other rows, then the rows below row k are eliminated. Each chunk
  // exchanges in its share of the rows above row k too, which no round
  // touches again.
  RoundScan Round(std::int64_t k, std::int64_t column) {
    const std::int32_t chunks = InChunks(k, [&](std::int32_t chunk, std::int32_t chunkCount) {
      const RowRange below =
          PartOfRows({k + 1, a_.Order()}, chunk, chunkCount, RowBatch::kMostRows);
      if (column != k) {
        ExchangeColumns(a_, column, k, PartOfRows({0, k}, chunk, chunkCount, 1));
        ExchangeColumns(a_, column, k, below);
      }
      scans_[chunk].scan = EliminateRows(a_, update_, k, below.begin, below.end);
    });
    return Merged(chunks);
  }

  // Threads of round k, where the block is rows k .. n - 1 and columns
  // k .. n + m - 1.
  std::int32_t ThreadsOfRound(std::int64_t k) const {
    return ThreadsPaying(static_cast<double>((a_.Order() - k) * (a_.Columns() - k)),
                         pool_.Threads());
  }

  // Runs work(chunk) for every chunk of round k and returns the chunk count,
  // on the calling thread alone when the round is small.
  template <class Work>
  std::int32_t InChunks(std::int64_t k, const Work& work) {
    const std::int32_t threads = ThreadsOfRound(k);
    if (threads == 1) {
      work(0, 1);
      return 1;
    }
    const std::int32_t chunks = threads * kChunksPerThread;
    queues_.Deal(chunks, threads);
    pool_.Run([&](std::int32_t thread) {
      queues_.Take(thread, [&](std::int32_t chunk) { work(chunk, chunks); });
    });
    return chunks;
  }

  RoundScan Merged(std::int32_t chunks) const {
    RoundScan merged = scans_[0].scan;
    for (std::int32_t chunk = 1; chunk < chunks; ++chunk) merged.MergeLater(scans_[chunk].scan);
    return merged;
  }

  // One per chunk, apart from each other so that threads do not share a line.
  struct alignas(64) ChunkScan {
    RoundScan scan;
  };

  const AugmentedRows& a_;
  RowUpdate update_;
  RoundPool pool_;
  ChunkQueues queues_;
  std::vector<ChunkScan> scans_;
};

// Threads for a system of order n with m right sides: as many as its first
// round can use, one below the parallel order.
std::int32_t ThreadsForSolve(std::int64_t n, std::int64_t m) {
  if (n < kSmallestParallelOrder) return 1;
  return ThreadsPaying(static_cast<double>(n * (n + m)), WorkerThreads());
}

// The solution in the exchanged column order: y(i, j) at i * m + j.
class ExchangedSolution {
 public:
  ExchangedSolution(std::int64_t n, std::int64_t m) : columns_(m) { values_.SetLength(n * m); }

  Extended& At(std::int64_t i, std::int64_t j) { return values_[i * columns_ + j]; }

 private:
  axtype values_;
  std::int64_t columns_;
};

void RaiseIfOverflowed(Extended value) {
  if (!std::isfinite(value)) RaiseFault(FaultKind::kOverflow);
}

// Back substitution for right-hand-side column j:
// y(n - 1) = a(n - 1, n + j) / a(n - 1, n - 1), then upwards
// y(k) = (a(k, n + j) - sum over l = n - 1 down to k + 1 of a(k, l) * y(l)) / a(k, k).
void SubstituteBack(const AugmentedRows& a, std::int64_t j, ExchangedSolution& Y) {
  const std::int64_t n = a.Order();
  const Extended* lastRow = a.Row(n - 1);
  if (lastRow[n - 1] == 0) {
    RaiseFault(lastRow[n + j] == 0 ? FaultKind::kInvalidOperation : FaultKind::kDivisionByZero);
  }
  Y.At(n - 1, j) = lastRow[n + j] / lastRow[n - 1];
  RaiseIfOverflowed(Y.At(n - 1, j));
  for (std::int64_t k = n - 2; k >= 0; --k) {
    const Extended* row = a.Row(k);
    Extended s = row[n + j];
    for (std::int64_t l = n - 1; l > k; --l) s = s - row[l] * Y.At(l, j);
    Y.At(k, j) = s / row[k];
    RaiseIfOverflowed(Y.At(k, j));
  }
}

}  // namespace

void SolveSystem(axtype& augmented, axtype& solution, std::int32_t n, std::int32_t m,
                 Progress& progress, PivotExchanges& exchanges) {
  const AugmentedRows a(augmented, n, m);
  ExchangedSolution Y(n, m);
  exchanges.RowPivot.resize(static_cast<std::size_t>(n));
  std::iota(exchanges.RowPivot.begin(), exchanges.RowPivot.end(), 0);
  exchanges.ColumnOrder = exchanges.RowPivot;

  Elimination(a, ThreadsForSolve(n, m)).Run(exchanges, progress);
  for (std::int64_t j = 0; j < m; ++j) SubstituteBack(a, j, Y);

  // Undo the column exchanges: x(ColumnOrder[i], j) = y(i, j).
  const std::vector<std::int32_t>& ColumnOrder = exchanges.ColumnOrder;
  for (std::int64_t j = 0; j < m; ++j) {
    for (std::int64_t i = 0; i < n; ++i) {
      solution[ColumnOrder[i] * std::int64_t{m} + j] = Y.At(i, j);
    }
  }
}

void SolveSystem(axtype& augmented, axtype& solution, std::int32_t n, std::int32_t m,
                 Progress& progress) {
  PivotExchanges exchanges;
  SolveSystem(augmented, solution, n, m, progress, exchanges);
}
