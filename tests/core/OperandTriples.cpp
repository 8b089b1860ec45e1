#include "tests/core/OperandTriples.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::int64_t kBias = 16383;
constexpr std::int64_t kLargestExponent = 32766;  // of a finite value
constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
constexpr std::size_t kSignificandBytes = 8;
constexpr std::size_t kValueBytes = 10;

std::int64_t ExponentOf(Extended value) {
  std::uint16_t upper = 0;
  std::memcpy(&upper, reinterpret_cast<const unsigned char*>(&value) + kSignificandBytes,
              sizeof upper);
  return upper & 0x7FFF;
}

}  // namespace

std::int64_t OperandTriples::Batch::Triples() const {
  return static_cast<std::int64_t>(rows.size()) * (static_cast<std::int64_t>(pivot.size()) - from);
}

RowBatch OperandTriples::Batch::View() {
  RowBatch batch{};
  batch.count = static_cast<std::int32_t>(rows.size());
  batch.firstRow = 0;
  for (std::int32_t r = 0; r < batch.count; ++r) {
    batch.rows[r] = rows[static_cast<std::size_t>(r)].data();
    batch.factors[r] = factors[static_cast<std::size_t>(r)];
  }
  return batch;
}

std::int64_t OperandTriples::Uniform(std::int64_t lowest, std::int64_t highest) {
  return std::uniform_int_distribution<std::int64_t>(lowest, highest)(random_);
}

// A random value below 2^count, count 0 .. 64.
std::uint64_t OperandTriples::BitsBelow(std::int64_t count) {
  return count == 0 ? 0 : Bits() >> (64 - count);
}

// The value of the given fields, the exponent clamped to the 15 bits.
Extended OperandTriples::Make(std::uint64_t significand, std::int64_t exponent, bool negative) {
  const auto upper = static_cast<std::uint16_t>(std::clamp<std::int64_t>(exponent, 0, 0x7FFF) |
                                                (negative ? 0x8000 : 0));
  Extended value = 0;
  std::memcpy(&value, &significand, kSignificandBytes);
  std::memcpy(reinterpret_cast<unsigned char*>(&value) + kSignificandBytes, &upper, sizeof upper);
  return value;
}

Extended OperandTriples::Normal(std::int64_t exponent) {
  return Make(Bits() | kTopBit, std::clamp<std::int64_t>(exponent, 1, kLargestExponent),
              Bits() & 1);
}

// 2^63 and up to three more bits anywhere.
Extended OperandTriples::SparseValue(std::int64_t exponent) {
  std::uint64_t significand = kTopBit;
  for (std::int64_t bits = Uniform(0, 3); bits > 0; --bits) significand |= 1ULL << Uniform(0, 62);
  return Make(significand, std::clamp<std::int64_t>(exponent, 1, kLargestExponent), Bits() & 1);
}

// Next to 2^63 or to 2^64 - 1.
Extended OperandTriples::CrossingValue(std::int64_t exponent) {
  const std::uint64_t offset = BitsBelow(Uniform(0, 63));
  const std::uint64_t significand = (Bits() & 1) ? kTopBit | offset : ~std::uint64_t{0} - offset;
  return Make(significand | kTopBit, std::clamp<std::int64_t>(exponent, 1, kLargestExponent),
              Bits() & 1);
}

Extended OperandTriples::Special() {
  const bool negative = Bits() & 1;
  switch (Uniform(0, 10)) {
    case 0:
      return Make(0, 0, negative);  // zero
    case 1:
      return Make(Bits() >> Uniform(1, 63), 0, negative);  // denormal
    case 2:
      return Make(Bits() | kTopBit, 0, negative);  // pseudo-denormal
    case 3:
      return Make(Bits() >> 1, Uniform(1, 0x7FFE), negative);  // unnormal
    case 4:
      return Make(kTopBit, 0x7FFF, negative);  // infinity
    case 5:
      return Make(kTopBit | (kTopBit >> 1) | (Bits() >> 2), 0x7FFF, negative);  // quiet NaN
    case 6:
      return Make(kTopBit | ((Bits() >> 2) | 1), 0x7FFF, negative);  // signalling NaN
    case 7:
      return Make(Bits() >> 1, 0x7FFF, negative);  // pseudo-infinity or pseudo-NaN
    case 8:
      return Make(kTopBit, 1, negative);  // the least normal
    case 9:
      return Make(~std::uint64_t{0}, kLargestExponent, negative);  // the largest finite
    default:
      return Make(Bits() | kTopBit, Uniform(1, 3), negative);  // just above underflow
  }
}

// As a pivot value, but mostly at most 1 in magnitude as in an elimination,
// and for alignments often a power of two, so that f * y is y exactly.
Extended OperandTriples::Factor(Kind kind) {
  if (kind == Kind::kAligned && (Bits() & 1)) {
    return Make(kTopBit, kBias + Uniform(-8, 8), Bits() & 1);
  }
  if (kind == Kind::kUniform || kind == Kind::kCancelling) return Normal(kBias + Uniform(-40, 0));
  return PivotValue(kind);
}

Extended OperandTriples::PivotValue(Kind kind) {
  switch (kind) {
    case Kind::kZero:
      return Make(0, 0, Bits() & 1);
    case Kind::kSparse:
      return SparseValue(kBias + Uniform(-8, 8));
    case Kind::kAligned: {
      static constexpr std::uint64_t kSignificands[] = {kTopBit, kTopBit | 1, ~std::uint64_t{0},
                                                        kTopBit | (kTopBit >> 1)};
      return (Bits() & 1) ? Make(kSignificands[Uniform(0, 3)], kBias + Uniform(-8, 8), Bits() & 1)
                          : Normal(kBias + Uniform(-8, 8));
    }
    case Kind::kCrossing:
      return CrossingValue(kBias + Uniform(-8, 8));
    case Kind::kExtreme:
      return Normal((Bits() & 1) ? Uniform(1, 80) : kLargestExponent - Uniform(0, 80));
    case Kind::kSpecial:
      return Special();
    default:
      return Normal(kBias + Uniform(-40, 40));
  }
}

// x for the product t = f * y, placed against t as `kind` asks.
Extended OperandTriples::TargetValue(Kind kind, Extended f, Extended y) {
  const Extended t = f * y;
  const std::int64_t near = std::isnormal(t) ? ExponentOf(t) : kBias;
  switch (kind) {
    case Kind::kZero:
      return Make(0, 0, Bits() & 1);
    case Kind::kSparse:
      return SparseValue(near + Uniform(-3, 66));
    case Kind::kCancelling: {
      // t moved by a few of its last units (or none), across its binade too.
      const Extended units = std::ldexp(static_cast<Extended>(BitsBelow(Uniform(0, 64))),
                                        static_cast<int>(near - kBias - 63 - Uniform(0, 2)));
      const Extended x = (Bits() & 1) ? t + units : t - units;
      return std::isnormal(t) ? x : Normal(near);
    }
    case Kind::kAligned: {
      const std::int64_t shift = Uniform(0, 140) * ((Bits() & 1) ? 1 : -1);
      static constexpr std::uint64_t kSignificands[] = {kTopBit, kTopBit | 1, ~std::uint64_t{0}};
      const std::uint64_t significand =
          (Bits() & 1) ? kSignificands[Uniform(0, 2)] : Bits() | kTopBit;
      return Make(significand, std::clamp<std::int64_t>(near + shift, 1, kLargestExponent),
                  Bits() & 1);
    }
    case Kind::kCrossing:
      return CrossingValue(near + Uniform(-2, 66));
    case Kind::kExtreme:
      return (Bits() & 1)
                 ? Normal(near + Uniform(-2, 2))
                 : Normal((Bits() & 1) ? Uniform(1, 80) : kLargestExponent - Uniform(0, 80));
    case Kind::kSpecial:
      return Special();
    default:
      return Normal(near + Uniform(-70, 70));
  }
}

OperandTriples::Batch OperandTriples::Next() {
  // Most batches have no special operand, so that whole groups of eight go
  // through the integer path; others have few or many.
  static constexpr double kSpecialRates[] = {0, 0, 0.002, 0.06};
  const double specialRate = kSpecialRates[Uniform(0, 3)];
  // Some have many zeros, as unit right sides and sparse systems do.
  static constexpr double kZeroRates[] = {0, 0, 0, 0.3};
  const double zeroRate = kZeroRates[Uniform(0, 3)];
  const auto kindOf = [&] {
    if (std::bernoulli_distribution(zeroRate)(random_)) return Kind::kZero;
    if (std::bernoulli_distribution(specialRate)(random_)) return Kind::kSpecial;
    return static_cast<Kind>(Uniform(0, static_cast<int>(Kind::kSpecial) - 1));
  };

  Batch batch;
  const std::int64_t length = Uniform(1, 80);
  batch.from = Uniform(0, std::min<std::int64_t>(3, length - 1));
  std::vector<Kind> columnKinds;
  for (std::int64_t j = 0; j < length; ++j) {
    columnKinds.push_back(kindOf());
    batch.pivot.push_back(PivotValue(columnKinds.back()));
  }
  const std::int64_t count = Uniform(1, RowBatch::kMostRows);
  for (std::int64_t r = 0; r < count; ++r) {
    const Kind rowKind = kindOf();
    // Mostly multipliers the integer path takes, as in an elimination.
    const bool rare = rowKind == Kind::kSpecial || rowKind == Kind::kZero;
    batch.factors.push_back(Factor(rare && Bits() % 4 != 0 ? Kind::kUniform : rowKind));
    std::vector<Extended> row;
    for (std::int64_t j = 0; j < length; ++j) {
      const Kind column = columnKinds[static_cast<std::size_t>(j)];
      const Kind kind = column == Kind::kSpecial || column == Kind::kZero ? kindOf() : column;
      row.push_back(
          TargetValue(kind, batch.factors.back(), batch.pivot[static_cast<std::size_t>(j)]));
      // The padding too: an update must leave it as the x87 leaves it.
      const std::uint64_t padding = Bits();
      std::memcpy(reinterpret_cast<unsigned char*>(&row.back()) + kValueBytes, &padding,
                  sizeof(Extended) - kValueBytes);
    }
    batch.rows.push_back(std::move(row));
  }
  return batch;
}
