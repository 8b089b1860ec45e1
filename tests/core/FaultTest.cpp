/*
 * Checks how fault texts are completed and how faults are raised. One table runs texts through
 * WithFinalPeriod, another raises a fault of a given kind and compares the kind and text it
 * carries. A last test builds faults directly, with a text of their own or through OutOfMemory.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Fault.h"
#include "tests/support/CaseName.h"

namespace {

struct PeriodCase {
  const char* name;
  std::string text;
  std::string shown;
};

class WithFinalPeriodTest : public testing::TestWithParam<PeriodCase> {};

// The last character alone decides: "a.b" becomes "a.b." although it holds a period, "Out of
// memory " gets its period after the space, and the empty text becomes ".".
TEST_P(WithFinalPeriodTest, AddsAPeriodOnlyWhenTheTextDoesNotEndInOne) {
  EXPECT_EQ(WithFinalPeriod(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Texts, WithFinalPeriodTest,
                         testing::Values(PeriodCase{"FaultText", FaultText(FaultKind::kOverflow),
                                                    "Floating point overflow."},
                                         PeriodCase{"EndsInPeriod", "Cannot open file \"a.txt\".",
                                                    "Cannot open file \"a.txt\"."},
                                         PeriodCase{"PeriodInsideOnly", "a.b", "a.b."},
                                         PeriodCase{"EndsInSpace", "Out of memory ",
                                                    "Out of memory ."},
                                         PeriodCase{"Empty", "", "."}),
                         CaseName());

struct KindCase {
  const char* name;
  FaultKind kind;
  std::string text;
};

class RaiseFaultTest : public testing::TestWithParam<KindCase> {};

// The texts are what the error box and slau-solve show first.
TEST_P(RaiseFaultTest, ThrowsAFaultOfTheKindWithTheKindsText) {
  try {
    RaiseFault(GetParam().kind);
    // Reached only if RaiseFault comes back without throwing. An exception that is not a Fault
    // passes the handler below and fails the test as well.
    FAIL() << "RaiseFault returned";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.Kind(), GetParam().kind);
    // The std::string on the right makes this compare characters, not addresses.
    EXPECT_EQ(fault.what(), GetParam().text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RaiseFaultTest,
    testing::Values(KindCase{"InvalidOperation", FaultKind::kInvalidOperation,
                             "Invalid floating point operation"},
                    KindCase{"DivisionByZero", FaultKind::kDivisionByZero,
                             "Floating point division by zero"},
                    KindCase{"Overflow", FaultKind::kOverflow, "Floating point overflow"},
                    KindCase{"RangeCheck", FaultKind::kRangeCheck, "Range check error"},
                    KindCase{"OutOfMemory", FaultKind::kOutOfMemory, "Out of memory"}),
    CaseName());

TEST(FaultTest, AFaultWithATextOfItsOwnKeepsItsKind) {
  const Fault fault(FaultKind::kFile, "Cannot open file \"/a\". No such file or directory");
  EXPECT_EQ(fault.Kind(), FaultKind::kFile);
  EXPECT_STREQ(fault.what(), "Cannot open file \"/a\". No such file or directory");
  // This fault is made by a function that takes a number, so its kind is checked and its text left
  // open.
  EXPECT_EQ(OutOfMemory(12).Kind(), FaultKind::kOutOfMemory);
}

}  // namespace
