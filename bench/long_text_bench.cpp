// ParseExtended on texts of 10 to 10,000,000 characters, accepted and
// rejected: the time per character must stay flat, also once the digits have
// overflowed and the text can only be rejected. The rejections include the
// error box's text of the failure.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "luntram/errors.h"
#include "luntram/parse.h"
#include "luntram/separators.h"

namespace luntram::bench {
namespace {

enum class Text { kLongFraction, kDigitsOnly, kOverflowThenLetter, kLetterFirst };

// Texts of exactly `length` characters with a decimal comma.
std::string Make(Text kind, std::size_t length) {
  switch (kind) {
    case Text::kLongFraction:  // accepted: 0,000...1
      return "0," + std::string(length - 3, '0') + "1";
    case Text::kDigitsOnly:  // rejected from 4933 digits on: the digits overflow
      return std::string(length, '7');
    case Text::kOverflowThenLetter:  // rejected at its last character
      return std::string(length - 1, '7') + "x";
    case Text::kLetterFirst:  // rejected at its first character
      return "x" + std::string(length - 1, '7');
  }
  return {};
}

void BM_ParseLongText(benchmark::State& state, Text kind) {
  const std::string text = Make(kind, static_cast<std::size_t>(state.range(0)));
  const Separator comma = *Separator::FromUtf8(",");
  std::size_t rejected = 0;
  for (auto _ : state) {
    try {
      Extended value = ParseExtended(text, comma);
      benchmark::DoNotOptimize(value);
    } catch (const EConvertError& error) {
      std::string box = ErrorBoxText(error.Message());
      benchmark::DoNotOptimize(box.data());
      ++rejected;
    }
  }
  const auto characters = static_cast<double>(text.size());
  state.counters["per_char"] = benchmark::Counter(
      characters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["rejected"] = static_cast<double>(rejected > 0);
}

// Ten characters to ten million, one decade apart.
void TextLengths(benchmark::internal::Benchmark* benchmark) {
  benchmark->RangeMultiplier(10)->Range(10, 10'000'000);
}

BENCHMARK_CAPTURE(BM_ParseLongText, accepted_fraction, Text::kLongFraction)->Apply(TextLengths);
BENCHMARK_CAPTURE(BM_ParseLongText, digits_only, Text::kDigitsOnly)->Apply(TextLengths);
BENCHMARK_CAPTURE(BM_ParseLongText, overflow_then_letter, Text::kOverflowThenLetter)
    ->Apply(TextLengths);
BENCHMARK_CAPTURE(BM_ParseLongText, letter_first, Text::kLetterFirst)->Apply(TextLengths);

}  // namespace
}  // namespace luntram::bench
