#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "core/RowUpdate.h"
#include "core/UpdatePath.h"
#include "tests/core/OperandTriples.h"

namespace {

// The x87 exception flags an update raised: invalid, denormal operand,
// division by zero, overflow, underflow and stack fault. "Inexact" is left
// out: the integer path does not raise it.
constexpr std::uint16_t kComparedFlags = 0x5F;

void ClearX87Flags() { asm volatile("fnclex"); }

std::uint16_t X87Flags() {
  std::uint16_t status = 0;
  asm volatile("fnstsw %0" : "=m"(status));
  return static_cast<std::uint16_t>(status & kComparedFlags);
}

// What one kernel left of a batch.
struct Updated {
  std::vector<std::vector<Extended>> rows;
  std::array<PivotCandidate, RowBatch::kMostRows> largest{};
  std::uint16_t flags = 0;
};

Updated Update(RowUpdate kernel, OperandTriples::Batch batch) {
  const RowBatch rows = batch.View();
  ClearX87Flags();
  Updated updated;
  kernel(rows, batch.pivot.data(), batch.from, static_cast<std::int64_t>(batch.pivot.size()),
         updated.largest.data());
  updated.flags = X87Flags();
  updated.rows = std::move(batch.rows);
  return updated;
}

bool SameBytes(const Extended& a, const Extended& b) {
  return std::memcmp(&a, &b, sizeof(Extended)) == 0;
}

// The padding, sign and exponent, then the significand, in hexadecimal.
std::string Hex(const Extended& value) {
  std::uint64_t significand = 0;
  std::uint64_t upper = 0;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&upper, reinterpret_cast<const unsigned char*>(&value) + sizeof significand,
              sizeof upper);
  char text[40];
  std::snprintf(text, sizeof text, "%016llx:%016llx", static_cast<unsigned long long>(upper),
                static_cast<unsigned long long>(significand));
  return text;
}

// The first difference between the x87 kernel's update and the AVX-512
// one's, every byte of every value (padding included), the candidates and
// the flags; empty when there is none.
std::string FirstDifference(const OperandTriples::Batch& batch, const Updated& x87,
                            const Updated& avx512) {
  for (std::size_t r = 0; r < batch.rows.size(); ++r) {
    for (std::size_t j = 0; j < batch.pivot.size(); ++j) {
      if (!SameBytes(x87.rows[r][j], avx512.rows[r][j])) {
        return "value of row " + std::to_string(r) + " column " + std::to_string(j) + ": x " +
               Hex(batch.rows[r][j]) + ", f " + Hex(batch.factors[r]) + ", y " +
               Hex(batch.pivot[j]) + ": " + Hex(avx512.rows[r][j]) + ", not " + Hex(x87.rows[r][j]);
      }
    }
    const PivotCandidate& expected = x87.largest[r];
    const PivotCandidate& actual = avx512.largest[r];
    if (!SameBytes(expected.magnitude, actual.magnitude) &&
        expected.magnitude != actual.magnitude) {
      return "largest magnitude of row " + std::to_string(r);
    }
    if (expected.column != actual.column || expected.row != actual.row) {
      return "largest's place in row " + std::to_string(r);
    }
  }
  if (x87.flags != avx512.flags) {
    return "flags " + std::to_string(avx512.flags) + ", not " + std::to_string(x87.flags);
  }
  return {};
}

// How many triples to compare: SLAU_IDENTITY_TRIPLES when set (the long run
// of scripts/kernel-identity.sh), else ten million.
std::int64_t TriplesToCompare() {
  if (const char* asked = std::getenv("SLAU_IDENTITY_TRIPLES")) {
    return std::max<std::int64_t>(std::strtoll(asked, nullptr, 10), 1);
  }
  return 10'000'000;
}

struct PartEnd {
  std::int64_t triples = 0;
  std::string difference;  // with the seed and batch that show it
};

PartEnd CompareTriples(std::uint64_t seed, std::int64_t triples) {
  OperandTriples generator(seed);
  PartEnd end;
  for (std::int64_t batchNumber = 0; end.triples < triples; ++batchNumber) {
    const OperandTriples::Batch batch = generator.Next();
    const Updated x87 = Update(SubtractScaledRowsX87, batch);
    const Updated avx512 = Update(SubtractScaledRowsAvx512, batch);
    const std::string difference = FirstDifference(batch, x87, avx512);
    if (!difference.empty()) {
      end.difference = difference + " (seed " + std::to_string(seed) + ", batch " +
                       std::to_string(batchNumber) + ")";
      return end;
    }
    end.triples += batch.Triples();
  }
  return end;
}

TEST(RowUpdateIdentityTest, TheAvx512KernelGivesTheX87BitsCandidatesAndFlags) {
  if (!CpuHasAvx512Update()) {
    GTEST_SKIP() << "this CPU lacks the AVX-512 extensions of the kernel (F, DQ, CD, BW, VL, "
                    "IFMA, VBMI2): only the x87 path runs here";
  }
  const std::int64_t triples = TriplesToCompare();
  const auto parts = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(triples / 2'000'000, 1, std::thread::hardware_concurrency()));
  std::vector<PartEnd> ends(static_cast<std::size_t>(parts));
  {
    std::vector<std::jthread> threads;
    for (std::int32_t part = 0; part < parts; ++part) {
      threads.emplace_back([&ends, part, parts, triples] {
        ends[static_cast<std::size_t>(part)] =
            CompareTriples(1000003ULL * static_cast<std::uint64_t>(part + 1), triples / parts);
      });
    }
  }
  std::int64_t compared = 0;
  for (const PartEnd& end : ends) {
    EXPECT_EQ(end.difference, "");
    compared += end.triples;
  }
  EXPECT_GE(compared, triples / parts * parts);
  std::cout << "compared " << compared << " operand triples on " << parts << " threads\n";
}

}  // namespace
