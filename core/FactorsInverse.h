#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/Extended.h"
#include "core/LuFactors.h"
#include "core/RangeTeam.h"

// R ~ A^-1, n x n row after row, from A's factors P A Q = L U, rounded to
// nearest: A^-1 = Q U^-1 L^-1 P, with X = L^-1 and Y = U^-1 solved row by
// row (four rows at a time sharing their loads) and Y X formed by
// ProductRows, about 2n^3 / 3 multiply-adds in all. Every entry is the same
// sum whatever the threads, so the same bits on every thread count. After
// each pass of its three steps, passed(units) tells how many of the 3n units
// of work (rows of each step) it did; it may raise, as a cancel does.
std::vector<Extended> InverseOfFactors(const LuFactors& factors, RangeTeam& team,
                                       const std::function<void(std::int64_t)>& passed);
