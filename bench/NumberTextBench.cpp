/*
 * Measures the cost of turning text into numbers and numbers into text, one conversion per
 * iteration. Each benchmark passes a constant list of inputs and a small lambda to EachCallOn,
 * which runs the timed loop. The parsers take strings and the formatters take Extended values; the
 * lists are filled before the loop starts, so building them is not timed.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "text/NumberText.h"

// Each of these runs on every cell of a grid, so the cost of one call is
// what matters. Inputs cycle through a small set so that the branch
// predictor cannot learn a single text.

namespace {

// items must not be empty, since the first iteration reads items[0] unchecked.
template <typename Item, typename Call>
void EachCallOn(benchmark::State& state, const std::vector<Item>& items, Call call) {
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(call(items[next]));
    // Wrapping by comparison keeps a division out of the timed loop: with 8 items, next runs from
    // 0 to 7 and then returns to 0.
    next = next + 1 == items.size() ? 0 : next + 1;
  }
  // One call per iteration, so the reported items per second are calls per second.
  state.SetItemsProcessed(state.iterations());
}

const std::vector<std::string> kShortCells = {"0.12345678", "-3.5",     "1e-3",   "42",
                                              "2.71828183", "-0.00012", "100.25", "7.0E+12"};
// 1.5e4000 and -2e-4000 lie outside the range of a double.
const std::vector<std::string> kLongCells = {"0.1234567890123456789012345", "1.5e4000",
                                             "3.14159265358979323846264338", "-2e-4000"};
const std::vector<std::string> kIntegerFields = {"3", "  12", "$FF", "-2147483648", "8"};
const std::vector<Extended> kGridValues = {0.12345678L, -3.5L,    1e-3L,       42.0L,
                                           1.0L / 3,    -1.2e-5L, 123456.789L, 7e12L};
// All are far below 5e-9, half a unit of the eighth decimal.
const std::vector<Extended> kTinyValues = {1e-20L, -3.3e-25L, 4.2e-30L, 1e-300L};

void ParseRealOfAShortText(benchmark::State& state) {
  EachCallOn(state, kShortCells, [](const std::string& t) { return ParseReal(t).value; });
}

void ParseRealOfALongText(benchmark::State& state) {
  EachCallOn(state, kLongCells, [](const std::string& t) { return ParseReal(t).value; });
}

void ParseIntegerOfAField(benchmark::State& state) {
  EachCallOn(state, kIntegerFields, [](const std::string& t) { return ParseInteger(t).value; });
}

void FormatFixedWithEightDecimals(benchmark::State& state) {
  EachCallOn(state, kGridValues, [](Extended v) { return FormatFixed(v, 8); });
}

void FormatFixedOfATinyValue(benchmark::State& state) {
  EachCallOn(state, kTinyValues, [](Extended v) { return FormatFixed(v, 8); });
}

void FormatFixedInTheExponentForm(benchmark::State& state) {
  EachCallOn(state, kGridValues, [](Extended v) { return FormatFixed(v, -1); });
}

void FormatGeneralOfAResult(benchmark::State& state) {
  EachCallOn(state, kGridValues, [](Extended v) { return FormatGeneral(v); });
}

// Takes the same values as FormatFixedOfATinyValue, so the two timings can be compared.
void FormatGeneralOfATinyResidual(benchmark::State& state) {
  EachCallOn(state, kTinyValues, [](Extended v) { return FormatGeneral(v); });
}

BENCHMARK(ParseRealOfAShortText);
BENCHMARK(ParseRealOfALongText);
BENCHMARK(ParseIntegerOfAField);
BENCHMARK(FormatFixedWithEightDecimals);
BENCHMARK(FormatFixedOfATinyValue);
BENCHMARK(FormatFixedInTheExponentForm);
BENCHMARK(FormatGeneralOfAResult);
BENCHMARK(FormatGeneralOfATinyResidual);

}  // namespace
