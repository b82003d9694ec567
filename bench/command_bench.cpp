// The whole ladder command on the shipped defaults against the same 24 cell
// texts made with glibc: 3 strtold_l (decimal-comma locale) and 21 snprintf,
// with the same plain long double arithmetic, written through the same
// text-storing window. snprintf writes "." and no grouping; that saves it work.
#include <benchmark/benchmark.h>

#include <array>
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

BENCHMARK(BM_RunLadderCommand);
BENCHMARK(BM_StrtoldSnprintfCommand);

}  // namespace
}  // namespace luntram::bench
