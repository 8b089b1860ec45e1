#include "core/RowProducts.h"

#include <algorithm>

// Built with -frounding-math (see CMakeLists.txt): its callers set the
// rounding the bounds rest on.

namespace {

// The inner length of a block.
constexpr std::int64_t kBlockInner = 256;

// out(a, b) += left(a, k) right(b, k) for k = k0 .. k1 - 1 in turn, a < Rows,
// b < Columns, each product and sum rounded as the unit rounds (directed:
// monotone, so a bound of every term gives one of the sum). Rows of left,
// right and out are n apart.
template <int Rows, int Columns>
void AddTile(const Extended* left, const Extended* right, Extended* out, std::int64_t n,
             std::int64_t k0, std::int64_t k1) {
  Extended s[Rows][Columns];
  for (int a = 0; a < Rows; ++a) {
    for (int b = 0; b < Columns; ++b) s[a][b] = out[a * n + b];
  }
  for (std::int64_t k = k0; k < k1; ++k) {
    for (int a = 0; a < Rows; ++a) {
      for (int b = 0; b < Columns; ++b) s[a][b] += left[a * n + k] * right[b * n + k];
    }
  }
  for (int a = 0; a < Rows; ++a) {
    for (int b = 0; b < Columns; ++b) out[a * n + b] = s[a][b];
  }
}

}  // namespace

void ProductRows(const Extended* left, const Extended* right, Extended* out, std::int64_t n,
                 std::int64_t i0, std::int64_t i1, bool fromDiagonal) {
  std::fill(out, out + (i1 - i0) * n, Extended{0});
  for (std::int64_t k0 = 0; k0 < n; k0 += kBlockInner) {
    const std::int64_t k1 = std::min(n, k0 + kBlockInner);
    for (std::int64_t j = 0; j < n; j += 2) {
      const bool twoColumns = j + 1 < n;
      for (std::int64_t i = i0; i < i1; i += 2) {
        // A tile's terms before both its first row's and its first column's
        // index are zero.
        const std::int64_t start = fromDiagonal ? std::max(k0, std::max(i, j)) : k0;
        if (start >= k1) continue;
        const Extended* l = left + i * n;
        const Extended* r = right + j * n;
        Extended* o = out + (i - i0) * n + j;
        if (i + 1 < i1) {
          twoColumns ? AddTile<2, 2>(l, r, o, n, start, k1) : AddTile<2, 1>(l, r, o, n, start, k1);
        } else {
          twoColumns ? AddTile<1, 2>(l, r, o, n, start, k1) : AddTile<1, 1>(l, r, o, n, start, k1);
        }
      }
    }
  }
}
