#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "tests/commands/CommandsFixture.h"
#include "ui/commands/ResultsStatus.h"

// The main window's commands with systems whose solutions are known, and
// the results window's status line as the commands leave it.
using Rows = std::vector<std::vector<std::string>>;

class SolutionCommandTest : public MainWindowTest {
 protected:
  // Hilbert's matrix of order n scaled to integers, b its row sums: x = 1.
  void EnterHilbert(std::int64_t n) {
    std::int64_t scale = 1;
    for (std::int64_t d = 2; d < 2 * n; ++d) scale = std::lcm(scale, d);
    Rows a(static_cast<std::size_t>(n));
    Rows b(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
      std::int64_t sum = 0;
      for (std::int64_t j = 0; j < n; ++j) {
        a[i].push_back(std::to_string(scale / (i + j + 1)));
        sum += scale / (i + j + 1);
      }
      b[i].push_back(std::to_string(sum));
    }
    EnterSystem(a, b, 1);
  }

  // Tridiagonal 1, 4, 1 with the solution x(i) = 20 * 2^(-6 (i - 1)), from
  // 20 down to the order of 2^(-6 n): well-conditioned in norm, yet its
  // smallest components are determined to few digits.
  void EnterSpreadSolution(std::int64_t n) {
    Rows a(static_cast<std::size_t>(n), std::vector<std::string>(static_cast<std::size_t>(n), "0"));
    Rows b(static_cast<std::size_t>(n));
    const auto x = [](std::int64_t i) { return std::ldexp(20.0L, static_cast<int>(-6 * i)); };
    for (std::int64_t i = 0; i < n; ++i) {
      a[i][i] = "4";
      Extended sum = 4 * x(i);
      if (i > 0) {
        a[i][i - 1] = "1";
        sum += x(i - 1);
      }
      if (i + 1 < n) {
        a[i][i + 1] = "1";
        sum += x(i + 1);
      }
      char text[64];
      std::snprintf(text, sizeof text, "%.30Le", sum);
      b[i].push_back(text);
    }
    EnterSystem(a, b, 1);
  }

  std::vector<Extended> Values(const axtype& matrix) const {
    return {matrix.Data(), matrix.Data() + matrix.Length()};
  }

  std::string Status() const { return StatusOf(problem, ",").text; }
  bool Warns() const { return StatusOf(problem, ",").warning; }
};
