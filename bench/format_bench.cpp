// FormatPrice and FormatLot against snprintf on the ladder's own values. Both
// sides take the value where it is stored and return a std::string; snprintf
// writes its "." of the C locale, and the separator does not change what it
// costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "luntram/format.h"

namespace luntram::bench {
namespace {

using ValueSet = const std::vector<Extended>& (*)();

// Room for any "%.5Lf" of a ladder value and any "%.15Lg".
constexpr std::size_t kPrintBuffer = 64;

std::string PrintPrice(const Extended& value) {
  char buffer[kPrintBuffer];
  const int length = std::snprintf(buffer, sizeof buffer, "%.5Lf", static_cast<long double>(value));
  return std::string(buffer, std::size_t(length));
}

std::string PrintLot(const Extended& value) {
  char buffer[kPrintBuffer];
  const int length =
      std::snprintf(buffer, sizeof buffer, "%.15Lg", static_cast<long double>(value));
  return std::string(buffer, std::size_t(length));
}

// Both sides go through the same indirect call.
using Formatter = std::string (*)(const Extended&);

void BM_Format(benchmark::State& state, Formatter format, ValueSet values_of) {
  const std::vector<Extended>& values = values_of();
  for (auto _ : state) {
    for (const Extended& value : values) {
      std::string text = format(value);
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(values.size()));
}

BENCHMARK_CAPTURE(BM_Format, FormatPrice, static_cast<Formatter>(&FormatPrice), &LadderPrices);
BENCHMARK_CAPTURE(BM_Format, snprintf_5Lf, &PrintPrice, &LadderPrices);
BENCHMARK_CAPTURE(BM_Format, FormatLot, static_cast<Formatter>(&FormatLot), &LadderLots);
BENCHMARK_CAPTURE(BM_Format, snprintf_15Lg, &PrintLot, &LadderLots);

}  // namespace
}  // namespace luntram::bench
