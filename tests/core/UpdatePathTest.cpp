#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "core/UpdatePath.h"
#include "tests/support/CaseName.h"

namespace {

struct KernelText {
  const char* name;
  const char* value;  // nullptr: SLAU_KERNEL not set
  bool x87;           // forced to the x87 path, else the CPU decides
};

void PrintTo(const KernelText& text, std::ostream* out) { *out << text.name; }

// The AVX-512 path where the CPU runs it, the x87 path elsewhere.
UpdatePath PathOfThisCpu() { return CpuHasAvx512Update() ? UpdatePath::kAvx512 : UpdatePath::kX87; }

class UpdatePathTest : public testing::TestWithParam<KernelText> {
 protected:
  void TearDown() override { unsetenv("SLAU_KERNEL"); }
};

// Each case runs in a process of its own under CTest, so setting the
// environment races with no other thread.
TEST_P(UpdatePathTest, OnlyX87InTheEnvironmentForcesTheX87Path) {
  const KernelText& c = GetParam();
  if (c.value == nullptr) {
    unsetenv("SLAU_KERNEL");
  } else {
    setenv("SLAU_KERNEL", c.value, 1);
  }
  EXPECT_EQ(ChosenUpdatePath(), c.x87 ? UpdatePath::kX87 : PathOfThisCpu());
}

INSTANTIATE_TEST_SUITE_P(
    Values, UpdatePathTest,
    testing::Values(KernelText{"Unset", nullptr, false}, KernelText{"X87", "x87", true},
                    KernelText{"Avx512", "avx512", false}, KernelText{"Empty", "", false},
                    KernelText{"UpperCase", "X87", false}, KernelText{"Other", "sse", false}),
    CaseName());

TEST(UpdatePathTest, AScopedPathWinsOverTheEnvironmentButNeverOverTheCpu) {
  setenv("SLAU_KERNEL", "x87", 1);
  {
    const ScopedUpdatePath avx512(UpdatePath::kAvx512);
    EXPECT_EQ(ChosenUpdatePath(), PathOfThisCpu());
    {
      const ScopedUpdatePath x87(UpdatePath::kX87);
      EXPECT_EQ(ChosenUpdatePath(), UpdatePath::kX87);
    }
    EXPECT_EQ(ChosenUpdatePath(), PathOfThisCpu());
  }
  EXPECT_EQ(ChosenUpdatePath(), UpdatePath::kX87);
  unsetenv("SLAU_KERNEL");
}

}  // namespace
