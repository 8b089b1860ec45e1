#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "core/Extended.h"
#include "core/RowUpdate.h"

// Operand triples (x, f, y) for the update x - f * y, drawn to reach the
// cases an emulation of the x87 update gets wrong first: exact halfway
// cases of both roundings, cancellation down to tiny results, every
// alignment from 0 to beyond 66 bits, results crossing powers of two,
// operands near underflow and overflow, zeros, denormals, unnormals, NaNs
// and infinities.
//
// They come as batches: up to four rows sharing one pivot row, one factor
// per row, so that each row j of the batch is a triple (x = rows[r][j],
// f = factors[r], y = pivot[j]).
class OperandTriples {
 public:
  explicit OperandTriples(std::uint64_t seed) : random_(seed) {}

  struct Batch {
    std::vector<Extended> pivot;
    std::vector<std::vector<Extended>> rows;
    std::vector<Extended> factors;
    std::int64_t from = 0;  // the first column updated; to is the rows' length

    std::int64_t Triples() const;
    // A RowBatch over this batch's rows (which it points into).
    RowBatch View();
  };

  Batch Next();

 private:
  enum class Kind : int {
    kUniform,     // moderate exponents, random significands
    kSparse,      // significands of few bits: halfway products and differences
    kCancelling,  // x next to f * y: differences down to a few units or zero
    kAligned,     // |x| / |f * y| at every power of two up to 2^140
    kCrossing,    // significands next to 2^63 and 2^64 - 1: results on both sides of 2^k
    kExtreme,     // exponents near either end of the range
    kSpecial,     // zeros, denormals, unnormals, infinities, NaNs
    kZero,        // +0 and -0 alone
  };

  std::uint64_t Bits() { return random_(); }
  std::uint64_t BitsBelow(std::int64_t count);
  std::int64_t Uniform(std::int64_t lowest, std::int64_t highest);
  Extended Make(std::uint64_t significand, std::int64_t exponent, bool negative);
  Extended Normal(std::int64_t exponent);
  Extended SparseValue(std::int64_t exponent);
  Extended CrossingValue(std::int64_t exponent);
  Extended Special();
  Extended Factor(Kind kind);
  Extended PivotValue(Kind kind);
  Extended TargetValue(Kind kind, Extended f, Extended y);

  std::mt19937_64 random_;
};
