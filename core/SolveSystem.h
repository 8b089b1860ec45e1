#pragma once

#include <cstdint>

#include "core/PivotExchanges.h"
#include "core/Progress.h"
#include "core/axtype.h"

// Solves A * X = B for all m right-hand-side columns at once by Gaussian
// elimination with complete pivoting, in Extended.
//
// augmented: n x (n + m), row-major, [A | B]; eliminated in place (rows and
//            columns exchanged), left partly eliminated after a fault or a
//            cancel. Each multiplier f of the elimination is kept in the
//            entry a(i, k) it eliminated, so that the coefficient block ends
//            as L (unit diagonal, not stored) and U.
// solution:  receives X, n x m; must hold at least n * m elements. Written
//            only after every division has succeeded.
// n >= 1, m >= 0, every entry finite (as a conversion gives them).
// progress:  told Advance(k, n) before each round k of the elimination, and
//            asked CancelRequested() then; both only from the calling thread.
//
// Each round's rows are shared by up to WorkerThreads() threads (WorkerThreads.h)
// when the system is large enough, and updated by the AVX-512 kernel where the
// CPU has it (UpdatePath.h); every value written, the pivots and the fault
// are bit for bit those of one thread on the x87 unit.
//
// Ends with a Fault:
// - "Invalid floating point operation" when the remaining block of a round is
//   all zero (the first division is 0/0), or when a(n,n) and a(n,n+j) are both
//   zero in back substitution;
// - "Floating point division by zero" when a(n,n) is zero and a(n,n+j) is not;
// - "Floating point overflow" when any intermediate overflows.
// In each case the text is the one of the first fault in operation order.
// Ends with Cancelled when progress asks for a stop before a round.
void SolveSystem(axtype& augmented, axtype& solution, std::int32_t n, std::int32_t m,
                 Progress& progress = NoProgress());

// The same, recording the row and column exchanges in `exchanges`, which
// with the eliminated block are the factors of A (see PivotExchanges).
void SolveSystem(axtype& augmented, axtype& solution, std::int32_t n, std::int32_t m,
                 Progress& progress, PivotExchanges& exchanges);
