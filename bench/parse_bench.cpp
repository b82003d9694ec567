// ParseExtended against glibc strtold_l on the same texts with a decimal
// comma: strtold_l reads them under a de_DE (or ru_RU) LC_NUMERIC, so both
// sides parse the same numbers and both reject trailing characters.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "luntram/parse.h"

namespace luntram::bench {
namespace {

using TextSet = const std::vector<std::string>& (*)();

// Called after the timed loop, when the iteration count is final. One item is one text: the price
// set counts 5 items and 7 + 7 + 7 + 7 + 3 = 31 bytes per iteration.
void Count(benchmark::State& state, const std::vector<std::string>& texts) {
  std::size_t bytes = 0;
  for (const std::string& text : texts) bytes += text.size();
  const auto iterations = static_cast<std::int64_t>(state.iterations());
  state.SetItemsProcessed(iterations * static_cast<std::int64_t>(texts.size()));
  state.SetBytesProcessed(iterations * static_cast<std::int64_t>(bytes));
}

void BM_ParseExtended(benchmark::State& state, TextSet texts_of) {
  const std::vector<std::string>& texts = texts_of();
  for (auto _ : state) {
    for (const std::string& text : texts) {
      // No separator is passed, so this relies on the comma that main installs before the
      // benchmarks run.
      Extended value = ParseExtended(text);
      benchmark::DoNotOptimize(value);
    }
  }
  Count(state, texts);
}

void BM_strtold_l(benchmark::State& state, TextSet texts_of) {
  const std::vector<std::string>& texts = texts_of();
  const locale_t locale = CommaLocale();
  if (locale == locale_t{}) {
    state.SkipWithError("no installed locale with a decimal comma (de_DE or ru_RU)");
    return;
  }
  for (auto _ : state) {
    for (const std::string& text : texts) {
      char* end = nullptr;
      long double value = strtold_l(text.c_str(), &end, locale);
      benchmark::DoNotOptimize(value);
      // A text counts as read only if the whole of it was consumed. With a decimal point in force,
      // "1,30000" would stop after the "1" and the benchmark would time a shorter parse.
      if (end != text.c_str() + text.size()) state.SkipWithError("strtold_l rejected a text");
    }
  }
  // Freed only after the last parse; the early return above has no locale to free.
  freelocale(locale);
  Count(state, texts);
}

BENCHMARK_CAPTURE(BM_ParseExtended, ListItems, &ListItemTexts);
BENCHMARK_CAPTURE(BM_strtold_l, ListItems, &ListItemTexts);
BENCHMARK_CAPTURE(BM_ParseExtended, Prices, &PriceTexts);
BENCHMARK_CAPTURE(BM_strtold_l, Prices, &PriceTexts);

}  // namespace
}  // namespace luntram::bench
