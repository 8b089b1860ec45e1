#pragma once

#include <cstdint>
#include <functional>

#include "core/Extended.h"

// Applies a matrix, or its transpose, to a vector of n elements in place.
using ApplyInPlace = std::function<void(Extended* v)>;

// A lower estimate of the 1-norm of an n x n matrix B that is known only by
// its products: the block method of Higham and Tisseur ("A block algorithm
// for matrix 1-norm estimation", SIAM J. Matrix Anal. Appl. 21, 2000) with
// two columns, the second from a fixed pseudo-random seed, so that every run
// and every thread count gives the same estimate; then Higham's alternating
// vector. Up to order 8 the norm is computed exactly, from B e_1 .. B e_n.
// It takes about 6 to 21 products. A second column that is not a sign
// vector keeps the iteration from being deceived by exact ties of the
// products, which a matrix with exact factors often gives (Hager's single
// vector then stops at a column of B far below the norm). applyB computes
// B v, applyBTransposed B^T v. `columns` = 1 is Hager's single vector (with
// the alternating one), about half the products, for figures that bound
// nothing.
inline constexpr int kRobustColumns = 2;
Extended EstimateOneNorm(std::int32_t n, const ApplyInPlace& applyB,
                         const ApplyInPlace& applyBTransposed, int columns = kRobustColumns);
