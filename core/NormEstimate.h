#pragma once

#include <cstdint>
#include <functional>

#include "core/Extended.h"

// Applies a matrix, or its transpose, to a vector of n elements in place.
using ApplyInPlace = std::function<void(Extended* v)>;

// A lower estimate of the 1-norm of an n x n matrix B that is known only by
// its products: Hager's method with Higham's refinements (Higham, "FORTRAN
// codes for estimating the one-norm of a real or complex matrix", 1988, as
// LAPACK's xLACN2 does it). It takes 4 to 11 products, almost always within
// a small factor of the norm and usually exact. applyB computes B v,
// applyBTransposed B^T v.
Extended EstimateOneNorm(std::int32_t n, const ApplyInPlace& applyB,
                         const ApplyInPlace& applyBTransposed);
