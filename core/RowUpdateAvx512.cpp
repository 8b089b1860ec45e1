// GCC 12 warns of the unset value its own intrinsics start from
// (_mm512_undefined_epi32) once they are inlined.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/RowUpdate.h"

// An exact emulation of the x87 update r = RN(x - RN(f * y)), each rounding to
// the nearest 64-bit significand, ties to even, as the x87 unit does under
// extended precision control. An Extended is a 64-bit significand with an
// explicit leading bit and a word of sign and 15-bit biased exponent; eight
// of them fill two 512-bit registers, which split into a vector of
// significands and one of upper words.
//
// Lanes the integer arithmetic does not cover are left to the x87 unit, which
// then gives their values and raises their flags itself: an operand that is
// denormal, infinite, a NaN or unnormal, an x or a product whose exponent
// comes near either end of the range, an alignment of 64 or 65 bits, a
// difference below one unit in the last place of the larger operand, and a
// rounding that carries out (all of which are rare in an elimination). Zeros
// are taken without it.
//
// Only the functions defined below the pragma are compiled for AVX-512; what
// the headers define is compiled as everywhere, so the rest of the program
// stays plain x86-64 (tests/core/Avx512Confined.sh checks the programs).
// Clang spells the pragma its own way.
#if defined(__clang__)
#pragma clang attribute push(                                                                      \
    __attribute__((target("avx512f,avx512dq,avx512cd,avx512bw,avx512vl,avx512ifma,avx512vbmi2"))), \
    apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512cd,avx512bw,avx512vl,avx512ifma,avx512vbmi2")
#endif

namespace {

constexpr std::int64_t kLanes = 8;
constexpr std::size_t kValueBytes = 10;  // of an Extended's 16
constexpr std::int64_t kBias = 16383;
constexpr std::uint64_t kExponentMask = 0x7FFF;
constexpr std::uint64_t kSignBit = 0x8000;
constexpr std::uint64_t kLow52 = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
// The biased exponents of x and t the integer path takes. A difference's
// exponent is at most the larger operand's + 1 (a carry; a rounding that
// carries goes to the x87) and, unless it is below the larger's last unit,
// at least the larger's - 63: with both in 64 .. 32765 every result is
// normal and finite. Other operands (subnormal, nearly so, or near overflow)
// go to the x87.
constexpr std::uint64_t kLowestExponent = 64;
constexpr std::uint64_t kExponentSpan = 32765 - kLowestExponent;

// Counted where the x87 takes over, off the integer path's loop.
thread_local Avx512UpdateCounts countsOfThisThread;

// Lane q of a split vector holds slot (q >> 1) + 4 (q & 1) of the eight: the
// order that unpacking two registers of four slots gives.
constexpr std::int64_t SlotOfLane(int q) { return (q >> 1) + 4 * (q & 1); }

struct Split {
  __m512i significands;
  __m512i upper;  // sign and exponent in bits 0 .. 15, the padding above
};

inline Split Load(const Extended* values) {
  const __m512i low = _mm512_loadu_si512(values);
  const __m512i high = _mm512_loadu_si512(values + kLanes / 2);
  return {_mm512_unpacklo_epi64(low, high), _mm512_unpackhi_epi64(low, high)};
}

inline void Store(Extended* values, __m512i significands, __m512i upper) {
  _mm512_storeu_si512(values, _mm512_unpacklo_epi64(significands, upper));
  _mm512_storeu_si512(values + kLanes / 2, _mm512_unpackhi_epi64(significands, upper));
}

inline __m512i Broadcast(std::uint64_t value) {
  return _mm512_set1_epi64(static_cast<long long>(value));
}

// A constant in memory: an operand the instructions read as they go, where
// a broadcast from a general register would cost two more instructions in
// each pass of the loop (GCC rebuilds them when registers run short).
template <std::uint64_t Value>
alignas(64) constexpr std::uint64_t kConstant[8] = {Value, Value, Value, Value,
                                                    Value, Value, Value, Value};

template <std::uint64_t Value>
inline __m512i Constant() {
  return _mm512_load_si512(kConstant<Value>);
}

// Lanes holding a normal number (a set leading bit) whose exponent is in
// [lowest, lowest + span].
template <std::uint64_t lowest, std::uint64_t span>
inline __mmask8 NormalWithin(__m512i significands, __m512i exponents) {
  return _mm512_mask_cmple_epu64_mask(_mm512_movepi64_mask(significands),
                                      _mm512_sub_epi64(exponents, Constant<lowest>()),
                                      Constant<span>());
}

// Rounds the 64-bit significand to nearest, ties to even, given the bits
// below it in `rest` (the round bit on top): up when rest > 2^63, or when
// rest = 2^63 and the significand is odd, that is when (rest | odd) > 2^63.
// Returns the lanes where it carries out (an all-ones significand rounding
// up, rare), which are left to the x87.
inline __mmask8 RoundToNearestEven(__m512i& significands, __m512i rest) {
  const __m512i one = Constant<1>();
  const __mmask8 up = _mm512_cmpgt_epu64_mask(
      _mm512_ternarylogic_epi64(rest, significands, one, 0xF8),  // rest | (significand & 1)
      Constant<kTopBit>());
  const __mmask8 carry = _mm512_mask_cmpeq_epi64_mask(up, significands, Constant<~0ULL>());
  significands = _mm512_mask_add_epi64(significands, up, significands, one);
  return carry;
}

// A multiplier's parts, the same for every lane of its row. Kept as scalars
// that each use broadcasts: with four rows in flight the registers are
// better spent on the lanes (n = 1000 on one Zen 5 core: 0.63 s with the
// parts in vectors, 0.57 s so).
struct Factor {
  std::uint64_t low;          // significand bits 0 .. 51
  std::uint64_t high;         // significand bits 52 .. 63
  std::uint64_t exponent;     // biased exponent - (kBias - 1)
  std::uint64_t negatedSign;  // of -f: kSignBit or 0
};

// The two fields of one Extended.
struct Fields {
  std::uint64_t significand = 0;
  std::uint16_t upper = 0;  // sign and exponent
};

Fields FieldsOf(Extended value) {
  Fields fields;
  std::memcpy(&fields.significand, &value, sizeof fields.significand);
  std::memcpy(&fields.upper,
              reinterpret_cast<const unsigned char*>(&value) + sizeof fields.significand,
              sizeof fields.upper);
  return fields;
}

Extended ValueOf(const Fields& fields) {
  Extended value = 0;
  std::memcpy(&value, &fields.significand, sizeof fields.significand);
  std::memcpy(reinterpret_cast<unsigned char*>(&value) + sizeof fields.significand, &fields.upper,
              sizeof fields.upper);
  return value;
}

Factor SplitFactor(Extended f) {
  const Fields fields = FieldsOf(f);
  return {fields.significand & kLow52, fields.significand >> 52,
          (fields.upper & kExponentMask) - (kBias - 1), (fields.upper & kSignBit) ^ kSignBit};
}

// From the bits, which raises no flag and also tells an unnormal.
bool IsNormal(Extended f) {
  const Fields fields = FieldsOf(f);
  const std::uint64_t exponent = fields.upper & kExponentMask;
  return (fields.significand & kTopBit) != 0 && exponent != 0 && exponent != kExponentMask;
}

// The pivot row's eight values, split once for every row of the batch.
struct PivotLanes {
  __m512i significands;
  __m512i low;   // significand bits 0 .. 51
  __m512i high;  // bits 52 .. 63
  __m512i exponents;
  __m512i signs;
  __mmask8 normal;
};

inline PivotLanes SplitPivot(const Extended* values) {
  const Split y = Load(values);
  const __m512i exponents = _mm512_and_si512(y.upper, Constant<kExponentMask>());
  return {y.significands,
          _mm512_and_si512(y.significands, Constant<kLow52>()),
          _mm512_srli_epi64(y.significands, 52),
          exponents,
          _mm512_and_si512(y.upper, Constant<kSignBit>()),
          NormalWithin<1, kExponentMask - 2>(y.significands, exponents)};
}

// A rounded value in lanes, and the lanes it is exact in.
struct Lanes {
  __m512i significands;
  __m512i exponents;
  __mmask8 exact;
};

// t = RN(f * y): the 128-bit product of the significands from 52-bit limbs
// (f = f1 2^52 + f0, y = y1 2^52 + y0), then its top 64 bits, normalised by
// one bit when the product stays below 2^127, and rounded.
inline Lanes Product(const Factor& f, const PivotLanes& y) {
  const __m512i zero = _mm512_setzero_si512();
  __m512i limb1 = _mm512_madd52hi_epu64(zero, y.low, Broadcast(f.low));
  limb1 = _mm512_madd52lo_epu64(limb1, y.low, Broadcast(f.high));
  limb1 = _mm512_madd52lo_epu64(limb1, y.high, Broadcast(f.low));
  __m512i limb2 = _mm512_madd52hi_epu64(zero, y.low, Broadcast(f.high));
  limb2 = _mm512_madd52hi_epu64(limb2, y.high, Broadcast(f.low));
  limb2 = _mm512_madd52lo_epu64(limb2, y.high, Broadcast(f.high));
  // product = limb2 2^104 + limb1 2^52 + limb0, limb1 < 3 2^52, limb0 the
  // low 52 bits of y0 f0, added straight into the low half.
  const __m512i high = _mm512_add_epi64(_mm512_slli_epi64(limb2, 40), _mm512_srli_epi64(limb1, 12));
  const __m512i low = _mm512_madd52lo_epu64(_mm512_slli_epi64(limb1, 52), y.low, Broadcast(f.low));
  // The product is at least 2^126: its upper half has 0 or 1 leading zero.
  const __m512i shift = _mm512_lzcnt_epi64(high);
  Lanes t{_mm512_shldv_epi64(high, low, shift),
          _mm512_sub_epi64(_mm512_add_epi64(y.exponents, Broadcast(f.exponent)), shift), 0};
  t.exact = _mm512_mask_cmple_epu64_mask(y.normal,
                                         _mm512_sub_epi64(t.exponents, Constant<kLowestExponent>()),
                                         Constant<kExponentSpan>());
  t.exact &=
      static_cast<__mmask8>(~RoundToNearestEven(t.significands, _mm512_sllv_epi64(low, shift)));
  return t;
}

// r = RN(x - t) for x and t normal. The smaller magnitude is aligned to the
// larger in a 128-bit frame, the larger's significand in its upper half. An
// alignment by 66 bits or more leaves the larger as the result after its
// rounding (the smaller is below a quarter of its last unit, also below a
// power of two), which a zero smaller gives too; 64 and 65, which would need
// a sticky bit below the frame, are left to the x87. The exponents' windows
// (see Normal and Product) keep every result normal and finite.
inline Lanes Difference(__m512i xSignificands, __m512i xExponents, __m512i xSigns, const Lanes& t,
                        __m512i tNegatedSigns, __m512i& signs) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i one = Constant<1>();
  const __mmask8 xLarger =
      _mm512_cmpgt_epi64_mask(xExponents, t.exponents) |
      _mm512_mask_cmpge_epu64_mask(_mm512_cmpeq_epi64_mask(xExponents, t.exponents), xSignificands,
                                   t.significands);
  const __m512i larger = _mm512_mask_blend_epi64(xLarger, t.significands, xSignificands);
  const __m512i smaller = _mm512_mask_blend_epi64(xLarger, xSignificands, t.significands);
  const __m512i exponent = _mm512_mask_blend_epi64(xLarger, t.exponents, xExponents);
  // The sign of x - t is the larger's: x's own, or the opposite of t's.
  signs = _mm512_mask_blend_epi64(xLarger, tNegatedSigns, xSigns);

  const __m512i distance = _mm512_abs_epi64(_mm512_sub_epi64(xExponents, t.exponents));
  const __m512i sixtyFour = Constant<64>();
  const __m512i shift = _mm512_min_epu64(distance, sixtyFour);
  const __mmask8 beyondFrame =
      _mm512_cmple_epu64_mask(_mm512_sub_epi64(distance, sixtyFour), one);  // 64 or 65
  const __m512i alignedHigh = _mm512_srlv_epi64(smaller, shift);            // 0 for 64
  const __m512i alignedLow =
      _mm512_maskz_shrdv_epi64(_mm512_cmplt_epu64_mask(shift, sixtyFour), zero, smaller, shift);

  // Equal signs subtract the magnitudes, different ones add them.
  const __mmask8 subtract = _mm512_cmpneq_epi64_mask(xSigns, tNegatedSigns);
  const __m512i sum = _mm512_add_epi64(larger, alignedHigh);
  const __mmask8 carry =
      _mm512_mask_cmplt_epu64_mask(static_cast<__mmask8>(~subtract), sum, larger);
  __m512i high = _mm512_mask_sub_epi64(sum, subtract, larger, alignedHigh);
  const __mmask8 borrow = _mm512_mask_test_epi64_mask(subtract, alignedLow, alignedLow);
  high = _mm512_mask_sub_epi64(high, borrow, high, one);
  const __m512i low = _mm512_mask_sub_epi64(alignedLow, subtract, zero, alignedLow);

  // Normalise: left after a cancellation (a zero upper half is a result
  // below one unit of the larger's last place, left to the x87), right by one
  // after a carry.
  const __m512i leading = _mm512_lzcnt_epi64(high);
  Lanes r{_mm512_shldv_epi64(high, low, leading), _mm512_sub_epi64(exponent, leading), 0};
  __m512i rest = _mm512_sllv_epi64(low, leading);
  r.significands = _mm512_mask_shrdi_epi64(r.significands, carry, high, one, 1);
  rest = _mm512_mask_shrdi_epi64(rest, carry, low, high, 1);
  r.exponents = _mm512_mask_add_epi64(r.exponents, carry, exponent, one);
  r.exact = _mm512_mask_cmpneq_epi64_mask(static_cast<__mmask8>(~beyondFrame), leading, sixtyFour);
  r.exact &= static_cast<__mmask8>(~RoundToNearestEven(r.significands, rest));
  return r;
}

// x - f * y on the x87 unit, as the plain loop computes it. Its pivot search
// compares |x - f * y| too, which raises "invalid" for a NaN and "denormal
// operand" for a denormal: the comparison is repeated for its flags.
__attribute__((noinline)) Extended SubtractScaledOnX87(Extended x, Extended f, Extended y) {
  const Extended value = x - f * y;
  const volatile bool compared = std::fabs(value) > Extended{1};
  static_cast<void>(compared);
  return value;
}

// The running largest |r| of each lane and its column, compared as (exponent,
// significand), which orders every value but a NaN as its magnitude does.
struct LaneLargest {
  // Written out: a constructor the compiler declares would not be compiled
  // for AVX-512.
  LaneLargest()
      : exponents(Constant<~0ULL>()),  // -1: nothing met yet
        significands(_mm512_setzero_si512()),
        columns(_mm512_setzero_si512()) {}

  __m512i exponents;
  __m512i significands;
  __m512i columns;

  // Meets the lanes `meet` of values in columns `columns`; strictly larger
  // values replace, so each lane keeps its first largest.
  void Meet(__m512i valueExponents, __m512i valueSignificands, __m512i valueColumns,
            __mmask8 meet) {
    const __mmask8 larger =
        _mm512_mask_cmpgt_epi64_mask(meet, valueExponents, exponents) |
        _mm512_mask_cmpgt_epu64_mask(_mm512_mask_cmpeq_epi64_mask(meet, valueExponents, exponents),
                                     valueSignificands, significands);
    exponents = _mm512_mask_mov_epi64(exponents, larger, valueExponents);
    significands = _mm512_mask_mov_epi64(significands, larger, valueSignificands);
    columns = _mm512_mask_mov_epi64(columns, larger, valueColumns);
  }

  // The largest over the lanes, the first column among equals.
  PivotCandidate Reduced(std::int64_t row) const {
    alignas(64) std::int64_t exponent[kLanes];
    alignas(64) std::uint64_t significand[kLanes];
    alignas(64) std::int64_t column[kLanes];
    _mm512_store_si512(exponent, exponents);
    _mm512_store_si512(significand, significands);
    _mm512_store_si512(column, columns);
    int best = 0;
    for (int q = 1; q < kLanes; ++q) {
      const bool larger = exponent[q] > exponent[best] ||
                          (exponent[q] == exponent[best] && significand[q] > significand[best]);
      const bool earlierTie = exponent[q] == exponent[best] &&
                              significand[q] == significand[best] && column[q] < column[best];
      if (larger || earlierTie) best = q;
    }
    PivotCandidate found{.row = row};
    if (exponent[best] < 0) return found;
    found.magnitude = ValueOf({significand[best], static_cast<std::uint16_t>(exponent[best])});
    found.column = column[best];
    return found;
  }
};

// Lanes to meet in the pivot search, with their magnitudes' fields.
struct Met {
  __m512i exponents;
  __m512i significands;
  __mmask8 lanes;
};

// Writes eight new values of a row, x's where they stand: the integer path's
// in its exact lanes, the x87's in the others, computed from x before it is
// overwritten. Returns all eight as written, NaNs left out of the search as
// Meet leaves them out. Out of line: it is rare, and the loop keeps its
// registers.
__attribute__((noinline)) Met StoreRedoingOnX87(Extended* x, const Extended* y, Extended f,
                                                __m512i significands, __m512i upper,
                                                __mmask8 exact) {
  alignas(64) Extended values[kLanes];
  Store(values, significands, upper);  // x's padding in every slot
  countsOfThisThread.redone += __builtin_popcount(static_cast<__mmask8>(~exact));
  for (int q = 0; q < kLanes; ++q) {
    if ((exact >> q & 1) != 0) continue;
    const std::int64_t slot = SlotOfLane(q);
    // The ten bytes of the value, as the x87 unit stores it: the copy GCC
    // makes here would carry a temporary's padding along.
    const Extended value = SubtractScaledOnX87(x[slot], f, y[slot]);
    std::memcpy(values + slot, &value, kValueBytes);
  }
  const Split r = Load(values);
  Store(x, r.significands, r.upper);
  const __m512i exponents = _mm512_and_si512(r.upper, Constant<kExponentMask>());
  const __mmask8 nan = _mm512_cmpeq_epi64_mask(exponents, Constant<kExponentMask>()) &
                       _mm512_cmpneq_epi64_mask(r.significands, Constant<kTopBit>());
  return {exponents, r.significands, static_cast<__mmask8>(~nan)};
}

// One row's eight new values.
struct Updated {
  Lanes value;
  __m512i upper;             // x's padding, the new sign and exponent
  __mmask8 exact;            // the lanes whose value is right; the others are garbage
  __mmask8 exactOperations;  // those where t and x - t are, whatever x is
};

inline Updated UpdatedLanes(const Extended* x, const Factor& f, const PivotLanes& y) {
  Updated updated;
  const Split loaded = Load(x);
  const __m512i xSignificands = loaded.significands;
  const __m512i xUpper = loaded.upper;
  const __m512i xExponents = _mm512_and_si512(xUpper, Constant<kExponentMask>());
  const __m512i xSigns = _mm512_and_si512(xUpper, Constant<kSignBit>());
  const Lanes t = Product(f, y);
  __m512i signs;
  updated.value = Difference(xSignificands, xExponents, xSigns, t,
                             _mm512_xor_si512(y.signs, Broadcast(f.negatedSign)), signs);
  updated.exactOperations = t.exact & updated.value.exact;
  updated.exact = NormalWithin<kLowestExponent, kExponentSpan>(xSignificands, xExponents) &
                  updated.exactOperations;
  updated.upper = _mm512_ternarylogic_epi64(xUpper, _mm512_or_si512(signs, updated.value.exponents),
                                            Constant<0xFFFF>(), 0xD8);
  return updated;
}

// Lanes holding +0 or -0.
inline __mmask8 Zero(__m512i significands, __m512i exponents) {
  return _mm512_testn_epi64_mask(_mm512_or_si512(significands, exponents), Constant<~0ULL>());
}

// Zeros, which systems with zero entries and unit right sides are full of,
// without the x87. With x = +-0 and t normal the integer path has computed
// -t exactly already. With y = +-0, t = +-0 (f is normal) and x - t is x
// for x normal, and for x = +-0 it is -0 when x = -0 and t = +0, else +0;
// the x87 raises no flag for any of them. x is read before it is
// overwritten.
inline void TakeZeros(Updated& updated, const Extended* xValues, const Factor& f,
                      const PivotLanes& y) {
  const Split x = Load(xValues);
  const __m512i xExponents = _mm512_and_si512(x.upper, Constant<kExponentMask>());
  const __mmask8 xZero = Zero(x.significands, xExponents);
  const __mmask8 yZero = Zero(y.significands, y.exponents);
  const __mmask8 xNormal = NormalWithin<1, kExponentMask - 2>(x.significands, xExponents);
  const __mmask8 keepX = yZero & xNormal;
  const __mmask8 zeros = yZero & xZero;
  updated.exact |= (xZero & updated.exactOperations) | keepX | zeros;
  const __mmask8 fromX = keepX | zeros;
  updated.value.significands =
      _mm512_mask_mov_epi64(updated.value.significands, fromX, x.significands);
  updated.value.exponents = _mm512_mask_mov_epi64(updated.value.exponents, fromX, xExponents);
  // x with the sign x - t gives: x's own, or + for a zero unless t's is +.
  const __m512i tNegatedSigns = _mm512_xor_si512(y.signs, Broadcast(f.negatedSign));
  updated.upper = _mm512_mask_mov_epi64(
      updated.upper, fromX,
      _mm512_mask_ternarylogic_epi64(x.upper, zeros, tNegatedSigns, Constant<~kSignBit>(), 0xE0));
}

// Rows whose multipliers are all normal numbers, `Rows` of them, over the
// columns [from, to) with to - from a multiple of eight.
template <int Rows>
void SubtractScaledLanes(Extended* const* rows, const Extended* factors, const Extended* pivotRow,
                         std::int64_t from, std::int64_t to, LaneLargest* found) {
  Factor f[Rows];
  LaneLargest largest[Rows];
  for (int r = 0; r < Rows; ++r) f[r] = SplitFactor(factors[r]);
  const __m512i laneSlots =
      _mm512_set_epi64(SlotOfLane(7), SlotOfLane(6), SlotOfLane(5), SlotOfLane(4), SlotOfLane(3),
                       SlotOfLane(2), SlotOfLane(1), SlotOfLane(0));
  for (std::int64_t j = from; j < to; j += kLanes) {
    const PivotLanes y = SplitPivot(pivotRow + j);
    const __m512i columns = _mm512_add_epi64(laneSlots, Broadcast(static_cast<std::uint64_t>(j)));
    // All rows first, with no branch between them, so that the compiler can
    // interleave their long chains of dependent operations.
    Updated updated[Rows];
    __mmask8 allExact = 0xFF;
#pragma GCC unroll 4
    for (int r = 0; r < Rows; ++r) {
      updated[r] = UpdatedLanes(rows[r] + j, f[r], y);
      allExact &= updated[r].exact;
    }
    if (allExact != 0xFF) {
      // Every row, with no branch: where zeros are, they are in most rows.
      allExact = 0xFF;
#pragma GCC unroll 4
      for (int r = 0; r < Rows; ++r) {
        TakeZeros(updated[r], rows[r] + j, f[r], y);
        allExact &= updated[r].exact;
      }
    }
    if (allExact == 0xFF) {
#pragma GCC unroll 4
      for (int r = 0; r < Rows; ++r) {
        Store(rows[r] + j, updated[r].value.significands, updated[r].upper);
        largest[r].Meet(updated[r].value.exponents, updated[r].value.significands, columns, 0xFF);
      }
      continue;
    }
    for (int r = 0; r < Rows; ++r) {
      Met met{updated[r].value.exponents, updated[r].value.significands, 0xFF};
      if (updated[r].exact == 0xFF) {
        Store(rows[r] + j, updated[r].value.significands, updated[r].upper);
      } else {
        met = StoreRedoingOnX87(rows[r] + j, pivotRow + j, factors[r],
                                updated[r].value.significands, updated[r].upper, updated[r].exact);
      }
      largest[r].Meet(met.exponents, met.significands, columns, met.lanes);
    }
  }
  for (int r = 0; r < Rows; ++r) found[r] = largest[r];
}

template <int Rows>
void SubtractScaledRowsOf(const RowBatch& batch, const Extended* pivotRow, std::int64_t from,
                          std::int64_t to, PivotCandidate* largest) {
  const std::int64_t lanesEnd = from + (to - from) / kLanes * kLanes;
  countsOfThisThread.values += Rows * (to - from);
  LaneLargest lanes[Rows];
  SubtractScaledLanes<Rows>(batch.rows, batch.factors, pivotRow, from, lanesEnd, lanes);
  PivotCandidate tail[Rows];
  SubtractScaledRowsX87(batch, pivotRow, lanesEnd, to, tail);
  for (int r = 0; r < Rows; ++r) {
    largest[r] = lanes[r].Reduced(batch.firstRow + r);
    KeepFirstLargest(largest[r], tail[r]);
  }
}

}  // namespace

void SubtractScaledRowsAvx512(const RowBatch& batch, const Extended* pivotRow, std::int64_t from,
                              std::int64_t to, PivotCandidate* largest) {
  bool allNormal = true;
  for (std::int32_t r = 0; r < batch.count; ++r)
    allNormal = allNormal && IsNormal(batch.factors[r]);
  if (!allNormal) {
    // A row at a time, those with a zero or special multiplier on the x87.
    for (std::int32_t r = 0; r < batch.count; ++r) {
      const RowBatch one{{batch.rows[r]}, {batch.factors[r]}, 1, batch.firstRow + r};
      if (IsNormal(batch.factors[r])) {
        SubtractScaledRowsOf<1>(one, pivotRow, from, to, largest + r);
      } else {
        SubtractScaledRowsX87(one, pivotRow, from, to, largest + r);
        countsOfThisThread.values += to - from;
        countsOfThisThread.redone += to - from;
      }
    }
    return;
  }
  WithRowCount(batch.count, [&](auto rows) {
    SubtractScaledRowsOf<decltype(rows)::value>(batch, pivotRow, from, to, largest);
  });
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// Plain x86-64: callers may ask on any CPU.
Avx512UpdateCounts Avx512UpdateCountsOfThisThread() { return countsOfThisThread; }
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
