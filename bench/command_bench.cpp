// The whole ladder command on the shipped defaults against the same 24 cell
// texts made with glibc: 3 strtold_l (decimal-comma locale) and 22 snprintf,
// with the same plain long double arithmetic, written through the same
// text-storing window. snprintf writes "." and no grouping; that saves it work.
//
// Beside them the floor that no implementation of the command gets under: the
// same arithmetic in plain long double on texts read by a minimal parse, and
// its 22 values written as fixed-point integers into one buffer, without the
// window; and the arithmetic alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "bench_support.h"
#include "luntram/ladder_command.h"

namespace luntram::bench {
namespace {

constexpr long double kPipsPerPriceUnit = 100000;
constexpr std::size_t kPrintBuffer = 64;
// Cells that the ladder writes: 24, of which the two row-1 texts are copies.
constexpr std::int64_t kCellsPerCommand = 24;

// StoreWindow's views end at the NUL of its own strings, which strtold_l
// needs.
long double ReadNumber(std::string_view text, locale_t locale) {
  char* end = nullptr;
  const long double value = strtold_l(text.data(), &end, locale);
  if (end != text.data() + text.size()) throw std::invalid_argument(std::string(text));
  return value;
}

void Print(LadderWindow& window, int panel, const char* format, long double value) {
  char buffer[kPrintBuffer];
  const int length = std::snprintf(buffer, sizeof buffer, format, value);
  window.SetCaption(panel, std::string_view(buffer, std::size_t(length)));
}

void PrintPrice(LadderWindow& window, int panel, long double value) {
  Print(window, panel, "%.5Lf", value);
}

// The ladder of the command, with the C library doing the text work.
void PeerLadder(LadderWindow& window, locale_t locale, long double sign) {
  std::array<long double, kLevels> entry{}, profit{}, lot{};
  window.SetCaption(EntryCell(1), window.ReadText(Input::Edit1));
  window.SetCaption(LotCell(1), window.ReadText(Input::ComboBox1));
  lot[0] = ReadNumber(window.ReadText(Input::ComboBox1), locale);
  entry[0] = ReadNumber(window.ReadText(Input::Edit1), locale);
  const long double distance =
      ReadNumber(window.ReadText(Input::ComboBox3), locale) / kPipsPerPriceUnit;
  profit[0] = entry[0] + sign * distance;
  PrintPrice(window, ProfitCell(1), profit[0]);
  long double lot_sum = lot[0];
  for (int row = 2; row <= kLevels; ++row) {
    const auto k = std::size_t(row - 1);
    profit[k] = entry[k - 1] - sign * static_cast<long double>(LevelStep);
    PrintPrice(window, ProfitCell(row), profit[k]);
    lot[k] = lot[k - 1] * 2;
    Print(window, LotCell(row), "%.15Lg", lot[k]);
    lot_sum += lot[k];
    long double rest = lot_sum * (profit[k] - sign * distance);
    for (std::size_t j = 0; j < k; ++j) rest -= entry[j] * lot[j];
    entry[k] = rest / lot[k];
    PrintPrice(window, EntryCell(row), entry[k]);
  }
}

// A minimal parse: digits into an integer, the decimal comma counted, one
// division. No blanks, signs, exponents or overflow.
long double NaiveRead(std::string_view text) {
  std::uint64_t digits = 0;
  int fraction = -1;
  for (const char c : text) {
    if (c == ',') {
      fraction = 0;
      continue;
    }
    digits = digits * 10 + std::uint64_t(c - '0');
    if (fraction >= 0) ++fraction;
  }
  long double scale = 1;
  for (int i = 0; i < fraction; ++i) scale *= 10;
  return static_cast<long double>(digits) / scale;
}

// To the nearest integer in one instruction where there is one: a C++
// conversion reloads the control word twice, which no floor needs.
std::uint64_t RoundToUnsigned(long double value) {
#if defined(__x86_64__) || defined(__i386__)
  std::int64_t integer;
  asm("fistpll %0" : "=m"(integer) : "t"(value) : "st");
  return static_cast<std::uint64_t>(integer);
#else
  return static_cast<std::uint64_t>(__builtin_llrintl(value));
#endif
}

// |value| * 10^places rounded and written by the library's integer format:
// the whole part, a decimal comma, then the places with their zeros in front
// (written as 10^places + the fraction, whose leading 1 is dropped). The
// least a fixed-point text costs.
char* NaiveFixed(char* out, long double value, std::uint64_t scale) {
  if (value < 0) {
    *out++ = '-';
    value = -value;
  }
  const std::uint64_t integer = RoundToUnsigned(value * static_cast<long double>(scale));
  out = std::to_chars(out, out + 24, integer / scale).ptr;
  *out = ',';
  char* const fraction = out;
  out = std::to_chars(out, out + 24, scale + integer % scale).ptr;
  *fraction = ',';
  *out++ = '\t';
  return out;
}

struct LadderInputs {
  long double entry, lot, pips, sign;
};

// The ladder's operations in plain long double, each value handed to `cell`
// as it is computed, in the command's order.
template <class Cell>
void LadderArithmetic(const LadderInputs& in, Cell&& cell) {
  std::array<long double, kLevels> entry{}, profit{}, lot{};
  lot[0] = in.lot;
  entry[0] = in.entry;
  const long double distance = in.pips / kPipsPerPriceUnit;
  profit[0] = entry[0] + in.sign * distance;
  cell(profit[0], false);
  long double lot_sum = lot[0];
  for (std::size_t k = 1; k < kLevels; ++k) {
    profit[k] = entry[k - 1] - in.sign * static_cast<long double>(LevelStep);
    cell(profit[k], false);
    lot[k] = lot[k - 1] * 2;
    cell(lot[k], true);
    lot_sum += lot[k];
    long double rest = lot_sum * (profit[k] - in.sign * distance);
    for (std::size_t j = 0; j < k; ++j) rest -= entry[j] * lot[j];
    entry[k] = rest / lot[k];
    cell(entry[k], false);
  }
}

void PeerCommand(LadderWindow& window, locale_t locale) {
  if (window.ReadText(Input::ComboBox2) == "Buy") PeerLadder(window, locale, 1);
  if (window.ReadText(Input::ComboBox2) == "Sell") PeerLadder(window, locale, -1);
  for (int panel = kFirstPanel; panel <= kLastPanel; ++panel) window.ShowPanel(panel);
}

void CountCells(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kCellsPerCommand);
}

void BM_RunLadderCommand(benchmark::State& state) {
  StoreWindow window = DefaultBuyWindow();
  for (auto _ : state) {
    RunLadderCommand(window);
    benchmark::DoNotOptimize(window);
  }
  CountCells(state);
}

void BM_StrtoldSnprintfCommand(benchmark::State& state) {
  const locale_t locale = CommaLocale();
  if (locale == locale_t{}) {
    state.SkipWithError("no installed locale with a decimal comma (de_DE or ru_RU)");
    return;
  }
  StoreWindow window = DefaultBuyWindow();
  for (auto _ : state) {
    PeerCommand(window, locale);
    benchmark::DoNotOptimize(window);
  }
  freelocale(locale);
  CountCells(state);
}

// The floor: the three texts read naively, the arithmetic, the row-1 texts
// and 22 fixed-point integers (prices to 5 places, lots to 2) appended to one
// buffer.
void BM_NaiveFloorCommand(benchmark::State& state) {
  StoreWindow window = DefaultBuyWindow();
  char buffer[1024];
  for (auto _ : state) {
    char* out = buffer;
    if (window.ReadText(Input::ComboBox2) == "Buy") {
      for (const Input input : {Input::Edit1, Input::ComboBox1}) {
        const std::string_view text = window.ReadText(input);
        out = std::copy(text.begin(), text.end(), out);
        *out++ = '\t';
      }
      const LadderInputs in{NaiveRead(window.ReadText(Input::Edit1)),
                            NaiveRead(window.ReadText(Input::ComboBox1)),
                            NaiveRead(window.ReadText(Input::ComboBox3)), 1};
      LadderArithmetic(in, [&](long double value, bool is_lot) {
        out = NaiveFixed(out, value, is_lot ? 100 : 100000);
      });
    }
    benchmark::DoNotOptimize(buffer);
    benchmark::DoNotOptimize(out);
  }
  CountCells(state);
}

// The arithmetic alone, on inputs the compiler cannot see.
void BM_LadderArithmeticOnly(benchmark::State& state) {
  LadderInputs in{1.3L, 0.01L, 50, 1};
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    LadderArithmetic(in, [](long double value, bool) { benchmark::DoNotOptimize(value); });
  }
  CountCells(state);
}

BENCHMARK(BM_RunLadderCommand);
BENCHMARK(BM_StrtoldSnprintfCommand);
BENCHMARK(BM_NaiveFloorCommand);
BENCHMARK(BM_LadderArithmeticOnly);

}  // namespace
}  // namespace luntram::bench
