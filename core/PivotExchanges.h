#pragma once

#include <cstdint>
#include <vector>

// The exchanges an elimination with complete pivoting made, counted from 0:
// in round k row RowPivot[k] was exchanged with row k (RowPivot[k] = k when
// none was), and ColumnOrder[j] is the number, as typed, of the variable
// whose coefficients ended in column j. With the multipliers f below the
// diagonal and U on and above it, the eliminated block holds P A Q = L U,
// where P applies the row exchanges in round order and Q maps column j to
// variable ColumnOrder[j].
struct PivotExchanges {
  std::vector<std::int32_t> RowPivot;
  std::vector<std::int32_t> ColumnOrder;
};
