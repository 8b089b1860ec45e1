/*
 * Checks what SetLength does to the contents of an axtype when it grows, shrinks, keeps its length
 * or refuses a new one. Each test fills an array with known values, changes the length and
 * compares all stored elements. Refused lengths come from a table that pairs each with the fault
 * text it must raise.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/Fault.h"
#include "core/axtype.h"
#include "tests/core/AugmentedSystem.h"
#include "tests/support/CaseName.h"

namespace {

// Counts from 1 so that no original element can pass for a zero fill.
axtype Counting(std::int64_t length) {
  axtype array;
  array.SetLength(length);
  for (std::int64_t e = 0; e < length; ++e) array[e] = static_cast<Extended>(e + 1);
  return array;
}

TEST(AxtypeTest, GrowingKeepsTheElementsAndZeroFillsTheNewOnes) {
  axtype array = Counting(3);
  array.SetLength(6);
  EXPECT_EQ(ElementsOf(array), (std::vector<Extended>{1, 2, 3, 0, 0, 0}));
}

// The old elements 3 and 4 must not reappear when the length goes from 2 to 4.
TEST(AxtypeTest, ShrinkingCutsTheTailSoThatGrowingAgainShowsZeros) {
  axtype array = Counting(5);
  array.SetLength(2);
  EXPECT_EQ(ElementsOf(array), (std::vector<Extended>{1, 2}));
  array.SetLength(4);
  EXPECT_EQ(ElementsOf(array), (std::vector<Extended>{1, 2, 0, 0}));
}

TEST(AxtypeTest, TheLengthAlreadyInForceLeavesTheStorageInPlace) {
  axtype array = Counting(4);
  // Taken before the call, since only the address can show that nothing was reallocated; equal
  // elements would also result from a copy.
  const Extended* storage = array.Data();
  array.SetLength(4);
  EXPECT_EQ(array.Data(), storage);
  EXPECT_EQ(ElementsOf(array), (std::vector<Extended>{1, 2, 3, 4}));
}

TEST(AxtypeTest, LengthZeroReleasesAndCanGrowAgainFromNothing) {
  axtype array = Counting(4);
  array.SetLength(0);
  EXPECT_EQ(array.Length(), 0);
  array.SetLength(2);
  EXPECT_EQ(ElementsOf(array), (std::vector<Extended>{0, 0}));
}

struct RefusedLength {
  const char* name;
  std::int64_t length;
  std::string fault;
};

class AxtypeRefusalTest : public testing::TestWithParam<RefusedLength> {};

// The elements are compared after the handler, so a refusal that had already cut or moved the
// array would fail here.
TEST_P(AxtypeRefusalTest, RaisesTheRuntimeFaultAndKeepsTheArray) {
  axtype array = Counting(3);
  try {
    array.SetLength(GetParam().length);
    FAIL() << "length " << GetParam().length << " was accepted";
  } catch (const Fault& fault) {
    // The expected text is a std::string, so this compares characters and not pointers.
    EXPECT_EQ(fault.what(), GetParam().fault);
  }
  EXPECT_EQ(ElementsOf(array), (std::vector<Extended>{1, 2, 3}));
}

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// At 16 bytes an element, 2^36 elements take 2^40 bytes. 2^60 elements take 2^64 bytes, which
// wraps to 0, and one element more wraps to 16, so a check made on the wrapped byte count would
// let both through.
INSTANTIATE_TEST_SUITE_P(
    Lengths, AxtypeRefusalTest,
    testing::Values(
        RefusedLength{"MinusOne", -1, FaultText(FaultKind::kRangeCheck)},
        RefusedLength{"MostNegative", std::numeric_limits<std::int64_t>::min(),
                      FaultText(FaultKind::kRangeCheck)},
        RefusedLength{"OneTebibyte", std::int64_t{1} << 36, FaultText(FaultKind::kOutOfMemory)},
        // Lengths whose byte counts wrap around 64 bits to small numbers.
        RefusedLength{"BytesWrapToZero", std::int64_t{1} << 60, FaultText(FaultKind::kOutOfMemory)},
        RefusedLength{"BytesWrapToOneElement", (std::int64_t{1} << 60) + 1,
                      FaultText(FaultKind::kOutOfMemory)},
        RefusedLength{"Largest", kInt64Max, FaultText(FaultKind::kOutOfMemory)}),
    CaseName());

}  // namespace
