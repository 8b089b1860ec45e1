#pragma once

#include <cstdint>
#include <vector>

#include "core/Unit2.h"

// What the results window's chart draws of Shown, without Qt.

// A point of a curve: the row's number and the value drawn for it.
struct PlotPoint {
  double x;
  double y;
  bool operator==(const PlotPoint&) const = default;
};

// The value drawn for x(i, j) of Shown: the value itself for the solution;
// after the check log10 of the residual's magnitude, and nothing (no point)
// where it is 0. Values beyond double's range are drawn at its largest.
bool PlotValue(Extended value, bool residual, double& drawn);

// The curve of column j (from 1) of Shown against the row number i = 1 .. n,
// decimated for drawing when it has more than 4 · `buckets` points: the rows
// are split into `buckets` runs of consecutive rows, each giving its first,
// lowest, highest and last point in row order. A line through them covers
// every pixel column the full curve would, spikes included, so a chart whose
// plot is at most `buckets` pixels wide looks the same; the values stay
// whole in Shown for the hover to name.
std::vector<PlotPoint> PlotColumn(const ProblemState& problem, std::int32_t column, int buckets);
