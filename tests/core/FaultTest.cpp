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

TEST_P(WithFinalPeriodTest, AddsAPeriodOnlyWhenTheTextDoesNotEndInOne) {
  EXPECT_EQ(WithFinalPeriod(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WithFinalPeriodTest,
    testing::Values(PeriodCase{"FaultText", FaultText::kOverflow, "Floating point overflow."},
                    PeriodCase{"EndsInPeriod", "Cannot open file \"a.txt\".",
                               "Cannot open file \"a.txt\"."},
                    PeriodCase{"PeriodInsideOnly", "a.b", "a.b."},
                    PeriodCase{"EndsInSpace", "Out of memory ", "Out of memory ."},
                    PeriodCase{"Empty", "", "."}),
    CaseName());

TEST(RaiseFaultTest, ThrowsAFaultCarryingTheText) {
  try {
    RaiseFault(FaultText::kDivisionByZero);
    FAIL() << "RaiseFault returned";
  } catch (const Fault& fault) {
    EXPECT_STREQ(fault.what(), "Floating point division by zero");
  }
}

}  // namespace
