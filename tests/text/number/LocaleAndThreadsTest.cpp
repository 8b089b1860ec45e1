/*
 * Runs one fixed set of conversions, keeps the results in a Texts record and compares whole
 * records: first between the initial locale and one with a comma separator, then between a single
 * thread and eight at once. AllTexts is the shared workload, so a conversion added there is
 * covered by both tests.
 */
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <string>
#include <thread>
#include <vector>

#include "text/NumberText.h"

namespace {

// Values that take every path of the text forms: exact and library digits,
// fixed and exponent forms.
const Extended kValues[] = {0.5L, -1.25L, 1.0L / 3, 123456.789L, 1e-30L, -7.5e300L, 1e40L, 0.0L};

// The defaulted comparison goes element by element and by value, so a NaN among the values would
// make a record differ from itself.
struct Texts {
  std::vector<std::string> fixed, general, roundTrip;
  std::vector<Extended> parsed;
  bool operator==(const Texts&) const = default;
};

Texts AllTexts() {
  Texts texts;
  for (const Extended value : kValues) {
    texts.fixed.push_back(FormatFixed(value, 8));
    texts.general.push_back(FormatGeneral(value));
    texts.roundTrip.push_back(FormatRoundTrip(value));
    texts.parsed.push_back(ParseReal(texts.general.back()).value);
  }
  // The general forms above carry at most fifteen digits; these twenty-five are more than an
  // Extended can hold.
  texts.parsed.push_back(ParseReal("0.1234567890123456789012345").value);
  return texts;
}

// A locale whose decimal separator is a comma, as the user's may be, or
// nothing when none is installed.
locale_t CommaLocale() {
  for (const char* name :
       {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    const locale_t locale = newlocale(LC_ALL_MASK, name, locale_t{});
    if (locale == locale_t{}) continue;
    // An installed locale is checked for its actual separator, not trusted by name. The caller
    // owns the one returned and must free it; the others are freed here.
    if (std::string(nl_langinfo_l(RADIXCHAR, locale)) == ",") return locale;
    freelocale(locale);
  }
  return locale_t{};
}

TEST(NumberText, IgnoresTheDecimalSeparatorOfTheLocale) {
  const locale_t comma = CommaLocale();
  if (comma == locale_t{}) GTEST_SKIP() << "no locale with a comma separator is installed";
  const Texts inClassicLocale = AllTexts();
  // uselocale changes the calling thread only. The results are collected first and judged after
  // the old locale is back, because a locale must not be freed while it is in use.
  const locale_t previous = uselocale(comma);
  const Texts inCommaLocale = AllTexts();
  const ParsedReal commaNumber = ParseReal("1,5");
  uselocale(previous);
  freelocale(comma);
  EXPECT_TRUE(inCommaLocale == inClassicLocale);
  EXPECT_EQ(commaNumber.errorPosition, 2u);
}

TEST(NumberText, GivesTheSameTextsOnManyThreadsAtOnce) {
  const Texts expected = AllTexts();
  constexpr int kThreads = 8;
  // Sized before the threads start, so each thread writes to its own element without a lock and no
  // element moves.
  std::vector<Texts> results(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&results, t] {
      for (int round = 0; round < 200; ++round) results[t] = AllTexts();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const Texts& result : results) EXPECT_TRUE(result == expected);
}

}  // namespace
