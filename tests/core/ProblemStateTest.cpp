/*
 * Pins down how AllocArrays turns Order n and RhsCount m into the lengths of the three arrays of a
 * ProblemState, n * (n + m), n * m and n * m, and what becomes of elements already there. The
 * tests set the sizes on the state, allocate, fill the arrays with recognisable values, then
 * allocate again or free. A refused size must raise the same Fault from RequireArrayLengths and
 * from AllocArrays.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Fault.h"
#include "core/SolveSystem.h"
#include "core/Unit2.h"
#include "tests/core/AugmentedSystem.h"
#include "tests/support/CaseName.h"

namespace {

ProblemState StateOfSize(std::int32_t n, std::int32_t m) {
  ProblemState state;
  state.Order = n;
  state.RhsCount = m;
  return state;
}

// Consecutive values make a moved, lost or swapped element show up. With n = 3 and m = 2 the
// starts 1, 100 and 200 give 1 to 15, 100 to 105 and 200 to 205, so the arrays share no value
// either.
void FillDistinct(axtype& array, Extended first) {
  for (std::int64_t e = 0; e < array.Length(); ++e) array[e] = first + static_cast<Extended>(e);
}

struct SizeCase {
  const char* name;
  std::int32_t n;
  std::int32_t m;
  std::int64_t augmented;
  std::int64_t shown;
  std::int64_t solution;
};

class AllocArraysSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(AllocArraysSizeTest, SizesTheThreeMatricesFromOrderAndColumnCount) {
  const SizeCase& c = GetParam();
  ProblemState state = StateOfSize(c.n, c.m);
  AllocArrays(state);
  EXPECT_EQ(state.Augmented.Length(), c.augmented);
  EXPECT_EQ(state.Shown.Length(), c.shown);
  EXPECT_EQ(state.Solution.Length(), c.solution);
}

// Negative sizes are accepted here because both lengths come out positive; with no rows the arrays
// still stay empty.
INSTANTIATE_TEST_SUITE_P(
    Sizes, AllocArraysSizeTest,
    testing::Values(SizeCase{"ThreeByOne", 3, 1, 12, 3, 3}, SizeCase{"NoRightSides", 3, 0, 9, 0, 0},
                    SizeCase{"OrderZero", 0, 2, 0, 0, 0}, SizeCase{"OneByOne", 1, 1, 2, 1, 1},
                    // Lengths of 10, 6 and 6, but without rows no element is read.
                    SizeCase{"TwoNegativesMakeAPositiveLengthYetAllocateNothing", -2, -3, 0, 0, 0},
                    // Lengths of 6.4 GB in all.
                    SizeCase{"NegativeSizesOfTenThousandAllocateNothing", -10000, -10000, 0, 0, 0}),
    CaseName());

TEST(AllocArraysTest, RightSideTwoOneOfAThreeByOneSystemIsElementEight) {
  ProblemState state = StateOfSize(3, 1);
  AllocArrays(state);
  // Elements counted from 1: a(1,1) = 1, a(2,2) = 6, a(3,3) = 11, b(i,1) = 4, 8, 12.
  for (const std::int64_t diagonal : {1, 6, 11}) state.Augmented[diagonal - 1] = 1;
  // With four elements to a row, b(2,1) is element (2 - 1) * 4 + 4 = 8. The elements not set here
  // must be zero from AllocArrays: the matrix is then the identity and the solution equals the
  // right side, 0, 5, 0.
  state.Augmented[8 - 1] = 5;
  SolveSystem(state.Augmented, state.Solution, state.Order, state.RhsCount);
  EXPECT_EQ(ElementsOf(state.Solution), (std::vector<Extended>{0, 5, 0}));
}

TEST(AllocArraysTest, RepeatingWithTheSameSizesKeepsEveryValue) {
  ProblemState state = StateOfSize(3, 2);
  AllocArrays(state);
  FillDistinct(state.Augmented, 1);
  FillDistinct(state.Shown, 100);
  FillDistinct(state.Solution, 200);
  const std::vector<Extended> augmented = ElementsOf(state.Augmented);
  const std::vector<Extended> shown = ElementsOf(state.Shown);
  const std::vector<Extended> solution = ElementsOf(state.Solution);

  // The sizes are unchanged, so nothing may be cleared or moved; the vectors above are copies and
  // cannot follow a change.
  AllocArrays(state);

  EXPECT_EQ(ElementsOf(state.Augmented), augmented);
  EXPECT_EQ(ElementsOf(state.Shown), shown);
  EXPECT_EQ(ElementsOf(state.Solution), solution);
}

TEST(AllocArraysTest, GrowingTheOrderKeepsTheOldElementsAndZeroFillsTheRest) {
  ProblemState state = StateOfSize(2, 1);
  AllocArrays(state);
  FillDistinct(state.Augmented, 1);
  state.Order = 3;
  AllocArrays(state);
  // Elements keep their place in the linear order, not their row and column. The value 4 was
  // a(2,1) in rows of three, and in rows of four it stands at b(1,1).
  EXPECT_EQ(ElementsOf(state.Augmented),
            (std::vector<Extended>{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}));
}

TEST(FreeArraysTest, ReleasesAllThreeMatrices) {
  ProblemState state = StateOfSize(4, 2);
  AllocArrays(state);
  FreeArrays(state);
  EXPECT_EQ(state.Augmented.Length(), 0);
  EXPECT_EQ(state.Shown.Length(), 0);
  EXPECT_EQ(state.Solution.Length(), 0);
}

struct FaultingSize {
  const char* name;
  std::int32_t n;
  std::int32_t m;
  std::string fault;
};

class AllocArraysFaultTest : public testing::TestWithParam<FaultingSize> {};

// Each case starts from a solved 2 by 1 system: a refused size must leave
// all three arrays as they were, grown by nothing. RequireArrayLengths
// refuses it alike.
TEST_P(AllocArraysFaultTest, EndsWithTheRuntimeFaultBeforeAnyArrayChanges) {
  ProblemState state = StateOfSize(2, 1);
  AllocArrays(state);
  FillDistinct(state.Augmented, 1);
  FillDistinct(state.Solution, 10);
  const std::vector<Extended> augmented = ElementsOf(state.Augmented);
  const std::vector<Extended> solution = ElementsOf(state.Solution);
  state.Order = GetParam().n;
  state.RhsCount = GetParam().m;
  try {
    RequireArrayLengths(state);
    // Reached only when no Fault was raised. FAIL returns from the test, so the checks further
    // down are then skipped.
    FAIL() << "sizes " << GetParam().n << ", " << GetParam().m << " were found usable";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.what(), GetParam().fault);
  }
  try {
    AllocArrays(state);
    FAIL() << "sizes " << GetParam().n << ", " << GetParam().m << " were accepted";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.what(), GetParam().fault);
  }
  EXPECT_EQ(ElementsOf(state.Augmented), augmented);
  // Shown was not filled above, so only its length n * m = 2 is compared.
  EXPECT_EQ(state.Shown.Length(), 2);
  EXPECT_EQ(ElementsOf(state.Solution), solution);
}

// A negative length is a range fault even when the other length is too large to allocate:
// INT32_MIN with one column gives (n + m) * n = 2^62 - 2^31 but n * m = -2^31.
INSTANTIATE_TEST_SUITE_P(
    Sizes, AllocArraysFaultTest,
    testing::Values(
        // (n + m) * n = 0 passes, then n * m = -1 is refused.
        FaultingSize{"NegativeOrder", -1, 1, FaultText(FaultKind::kRangeCheck)},
        FaultingSize{"NegativeColumnCount", 1, -2, FaultText(FaultKind::kRangeCheck)},
        // 2^32 elements: a 32-bit product would wrap to an empty matrix.
        FaultingSize{"OrderWhoseSquareWraps32Bits", 65536, 0, FaultText(FaultKind::kOutOfMemory)},
        FaultingSize{"OrderOfAMillion", 1000000, 1, FaultText(FaultKind::kOutOfMemory)},
        // (n + m) * n is 399,980,000 elements (6.4 GB), n * m is negative.
        FaultingSize{"NegativeOrderWithAPositiveAugmentedLengthAllocatesNothing", -20000, 1,
                     FaultText(FaultKind::kRangeCheck)},
        // n + m is -2^32 and (n + m) * n is 2^63: no 64-bit overflow.
        FaultingSize{"SmallestSizesOverflowNoProduct", INT32_MIN, INT32_MIN,
                     FaultText(FaultKind::kOutOfMemory)},
        FaultingSize{"SmallestOrderWithOneColumn", INT32_MIN, 1, FaultText(FaultKind::kRangeCheck)},
        // 46341^2 passes 2^31 - 1, the largest 32-bit length.
        FaultingSize{"LengthBeyondThirtyTwoBits", 46341, 0, FaultText(FaultKind::kOutOfMemory)}),
    CaseName());

}  // namespace
