#pragma once

#include <cstdint>

#include "core/Fault.h"

// A data cell of the coefficient grid or of the right-side grid, its column
// and row counted from 1 within that grid: where a conversion stopped.
struct GridCellPlace {
  enum class Grid { kCoefficients, kRightSides };
  Grid grid = Grid::kCoefficients;
  std::int64_t column = 1;
  std::int64_t row = 1;

  bool operator==(const GridCellPlace&) const = default;
};

// A fault raised by the value of one cell (a number beyond the range of
// Extended): the kind and text of the cell's fault, and the cell.
class CellFault : public Fault {
 public:
  CellFault(const Fault& fault, const GridCellPlace& place) : Fault(fault), place_(place) {}
  const GridCellPlace& Place() const { return place_; }

 private:
  GridCellPlace place_;
};
