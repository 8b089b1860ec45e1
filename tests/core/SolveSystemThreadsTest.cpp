#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/Fault.h"
#include "core/MatrixIndex.h"
#include "core/Progress.h"
#include "core/SolveSystem.h"
#include "core/UpdatePath.h"
#include "core/WorkerThreads.h"
#include "tests/core/AugmentedSystem.h"
#include "tests/support/CaseName.h"
#include "tests/support/RandomSystem.h"

namespace {

// An x87 extended real holds its value in 10 bytes; the other 6 of its 16
// are padding that no operation defines.
constexpr std::size_t kValueBytes = 10;
using ValueBits = std::array<unsigned char, kValueBytes>;

std::vector<ValueBits> BitsOf(const axtype& array) {
  std::vector<ValueBits> bits(static_cast<std::size_t>(array.Length()));
  for (std::int64_t e = 0; e < array.Length(); ++e) {
    std::memcpy(bits[static_cast<std::size_t>(e)].data(), &array[e], kValueBytes);
  }
  return bits;
}

// Everything a solve leaves behind.
struct SolveEnd {
  std::string fault;  // empty when the solve succeeded
  std::vector<ValueBits> eliminated;
  std::vector<ValueBits> solution;
};

SolveEnd SolveOnThreads(axtype augmented, std::int32_t n, std::int32_t m, std::int32_t threads,
                        UpdatePath path = UpdatePath::kX87) {
  const ScopedWorkerThreads count(threads);
  const ScopedUpdatePath kernel(path);
  axtype solution;
  solution.SetLength(std::int64_t{n} * m);
  for (std::int64_t e = 0; e < solution.Length(); ++e) solution[e] = static_cast<Extended>(e + 7);
  SolveEnd end;
  try {
    SolveSystem(augmented, solution, n, m);
  } catch (const Fault& fault) {
    end.fault = fault.what();
  }
  end.eliminated = BitsOf(augmented);
  end.solution = BitsOf(solution);
  return end;
}

testing::AssertionResult SameBits(const char* what, const std::vector<ValueBits>& expected,
                                  const std::vector<ValueBits>& actual) {
  if (expected.size() != actual.size()) {
    return testing::AssertionFailure()
           << what << " has " << actual.size() << " elements, not " << expected.size();
  }
  for (std::size_t e = 0; e < expected.size(); ++e) {
    if (expected[e] != actual[e]) return testing::AssertionFailure() << what << " element " << e;
  }
  return testing::AssertionSuccess();
}

void ExpectSameEnd(const SolveEnd& serial, const SolveEnd& parallel) {
  EXPECT_EQ(parallel.fault, serial.fault);
  EXPECT_TRUE(SameBits("eliminated matrix", serial.eliminated, parallel.eliminated));
  EXPECT_TRUE(SameBits("solution", serial.solution, parallel.solution));
}

// Rows drawn from the first `distinct` rows of a random system, in a mixed
// order, right sides included: a row whose twin becomes a pivot row gets the
// multiplier 1 and turns exactly 0, so the block of round `distinct` is 0.
axtype RepeatingRows(std::int32_t n, std::int32_t m, std::int32_t distinct, std::uint64_t seed) {
  const axtype source = RandomSystem(n, m, seed);
  axtype augmented = source;
  const std::int64_t columns = n + m;
  for (std::int64_t i = 1; i <= n; ++i) {
    const std::int64_t from = (i * 7919) % distinct + 1;
    for (std::int64_t j = 1; j <= columns; ++j) {
      augmented[ElementIndex(i, j, columns)] = source[ElementIndex(from, j, columns)];
    }
  }
  return augmented;
}

// A kind of system, and the fault every large one of it ends with (nullptr:
// either way), with and without right sides.
struct SystemKind {
  const char* name;
  axtype (*make)(std::int32_t n, std::int32_t m, std::uint64_t seed);
  const char* faultWithRightSides;
  const char* faultWithout;
};

void PrintTo(const SystemKind& kind, std::ostream* out) { *out << kind.name; }

const SystemKind kKinds[] = {
    {"UniformEntries", RandomSystem, "", ""},
    // Entries -4 .. 4: magnitudes tie all over the block, in every part.
    {"SmallIntegerEntries",
     [](std::int32_t n, std::int32_t m, std::uint64_t seed) {
       axtype augmented = RandomSystem(n, m, seed);
       for (std::int64_t e = 0; e < augmented.Length(); ++e) {
         augmented[e] = std::round(4 * augmented[e]);
       }
       return augmented;
     },
     nullptr, nullptr},
    {"RankHalf",
     [](std::int32_t n, std::int32_t m, std::uint64_t seed) {
       return RepeatingRows(n, m, std::max(n / 2, 1), seed);
     },
     FaultText(FaultKind::kInvalidOperation), FaultText(FaultKind::kInvalidOperation)},
    // One row repeated, its right sides not: a(n, n) ends 0, a(n, n + 1) not.
    {"OneRowRepeated",
     [](std::int32_t n, std::int32_t m, std::uint64_t seed) {
       axtype augmented = RandomSystem(n, m, seed);
       const std::int64_t columns = n + m;
       for (std::int64_t j = 1; j <= n; ++j) {
         augmented[ElementIndex(n, j, columns)] = augmented[ElementIndex(1, j, columns)];
       }
       return augmented;
     },
     FaultText(FaultKind::kDivisionByZero), ""},
    // Entries up to LDBL_MAX: the first round's subtractions overflow.
    {"HugeEntries",
     [](std::int32_t n, std::int32_t m, std::uint64_t seed) {
       axtype augmented = RandomSystem(n, m, seed);
       for (std::int64_t e = 0; e < augmented.Length(); ++e) augmented[e] *= LDBL_MAX;
       return augmented;
     },
     FaultText(FaultKind::kOverflow), FaultText(FaultKind::kOverflow)},
    // Magnitudes from 2^-16000 to 2^16000: products and differences that
    // underflow to denormals and zeros, and multipliers of every size.
    {"WidelySpreadEntries",
     [](std::int32_t n, std::int32_t m, std::uint64_t seed) {
       axtype augmented = RandomSystem(n, m, seed);
       for (std::int64_t e = 0; e < augmented.Length(); ++e) {
         augmented[e] =
             std::ldexp(augmented[e], static_cast<int>((e * 7919 + seed) % 32001) - 16000);
       }
       return augmented;
     },
     nullptr, nullptr},
    // Nine entries in ten zero: zero multipliers, zero operands, exact zeros.
    {"MostlyZeroEntries",
     [](std::int32_t n, std::int32_t m, std::uint64_t seed) {
       axtype augmented = RandomSystem(n, m, seed);
       for (std::int64_t e = 0; e < augmented.Length(); ++e) {
         if ((e * 7919 + seed) % 10 != 0) augmented[e] = 0;
       }
       return augmented;
     },
     nullptr, nullptr},
};

// Small orders, orders on both sides of where a solve starts to use threads
// (64), odd and even, and larger ones whose rounds use more threads at first
// and fewer, then one, towards the end.
constexpr std::int32_t kOrders[] = {1, 2, 3, 5, 8, 31, 62, 63, 64, 65, 66, 100, 161, 199, 256, 301};
constexpr std::int32_t kLargeOrder = 100;

std::vector<std::int32_t> ThreadCounts() {
  return {1, 2, 3, static_cast<std::int32_t>(std::max(std::thread::hardware_concurrency(), 4U))};
}

// The x87 path, and the AVX-512 path where the CPU has it
// (RowUpdateIdentityTest says when it has not).
std::vector<UpdatePath> UpdatePaths() {
  if (!CpuHasAvx512Update()) return {UpdatePath::kX87};
  return {UpdatePath::kX87, UpdatePath::kAvx512};
}

class SolveSystemThreadsTest : public testing::TestWithParam<SystemKind> {};

TEST_P(SolveSystemThreadsTest, EveryThreadCountAndUpdatePathLeavesTheBitsAndFaultOfOneX87Thread) {
  const SystemKind& kind = GetParam();
  for (const std::int32_t n : kOrders) {
    for (std::int32_t m = 0; m <= 3; ++m) {
      SCOPED_TRACE("n = " + std::to_string(n) + ", m = " + std::to_string(m));
      const axtype augmented = kind.make(n, m, 1000 * n + m);
      const SolveEnd serial = SolveOnThreads(augmented, n, m, 1);
      const char* fault = m > 0 ? kind.faultWithRightSides : kind.faultWithout;
      if (n >= kLargeOrder && fault != nullptr) {
        EXPECT_EQ(serial.fault, fault);
      }
      for (const UpdatePath path : UpdatePaths()) {
        for (const std::int32_t threads : ThreadCounts()) {
          if (path == UpdatePath::kX87 && threads == 1) continue;  // the reference itself
          SCOPED_TRACE(std::to_string(threads) + " threads, path " +
                       std::to_string(static_cast<int>(path)));
          ExpectSameEnd(serial, SolveOnThreads(augmented, n, m, threads, path));
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SolveSystemThreadsTest, testing::ValuesIn(kKinds), CaseName());

// Asks to stop once `stopAt` work has been reported, and notes each report.
class StopAtRound : public Progress {
 public:
  explicit StopAtRound(std::int64_t stopAt) : stopAt_(stopAt) {}

  void Advance(std::int64_t done, std::int64_t total) override {
    reports.push_back(done);
    totals.push_back(total);
    onCallingThread = onCallingThread && std::this_thread::get_id() == caller_;
  }
  bool CancelRequested() const override {
    onCallingThread = onCallingThread && std::this_thread::get_id() == caller_;
    return !reports.empty() && reports.back() >= stopAt_;
  }

  std::vector<std::int64_t> reports;
  std::vector<std::int64_t> totals;
  mutable bool onCallingThread = true;

 private:
  std::int64_t stopAt_;
  std::thread::id caller_ = std::this_thread::get_id();
};

TEST(SolveSystemCancelTest, ACancelEndsTheSolveAfterTheReportedRoundAndKeepsTheSolution) {
  const std::int32_t n = 300;
  const std::int32_t m = 2;
  for (const std::int32_t threads : {1, 2, static_cast<std::int32_t>(ThreadCounts().back())}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    const ScopedWorkerThreads count(threads);
    axtype augmented = RandomSystem(n, m, 42);
    axtype solution;
    solution.SetLength(std::int64_t{n} * m);
    for (std::int64_t e = 0; e < solution.Length(); ++e) solution[e] = static_cast<Extended>(-e);
    const std::vector<Extended> previous = ElementsOf(solution);
    // Progress counts work, not rounds: round k works on about (n - k)^2
    // entries, so that the bar moves evenly in time.
    std::vector<std::int64_t> workBefore(1, 0);
    for (std::int64_t k = 0; k < n; ++k)
      workBefore.push_back(workBefore.back() + (n - k) * (n - k));
    StopAtRound progress(workBefore[17]);

    EXPECT_THROW(SolveSystem(augmented, solution, n, m, progress), Cancelled);
    EXPECT_EQ(ElementsOf(solution), previous);
    EXPECT_EQ(progress.reports,
              std::vector<std::int64_t>(workBefore.begin(), workBefore.begin() + 18));
    EXPECT_EQ(progress.totals, std::vector<std::int64_t>(18, workBefore[n]));
    EXPECT_TRUE(progress.onCallingThread);
  }
}

}  // namespace
