/*
 * Runs the real ladder command on fixed texts and keeps its numbers as input for the benchmarks.
 * The value and text lists are built once, on first use, and handed out by reference, so later
 * calls cost no ladder run. StoreWindow stands between the command and the benchmark: it serves
 * the four input texts from its own strings and overwrites its captions on every run.
 */
#include "bench_support.h"

#include "luntram/separators.h"

namespace luntram::bench {
namespace {

// Takes the numbers from the command's state after the run, not from the captions, so they are
// unrounded. Prices come as all entries, then all profits. The result is a copy and does not
// depend on later runs.
std::vector<Extended> CollectLadder(std::string_view lot, std::string_view direction, bool prices) {
  StoreWindow window("1,30000", std::string(lot), std::string(direction), "50");
  RunLadderCommand(window);
  const LadderState& state = CurrentLadderState();
  if (!prices) return {state.LotSize.begin(), state.LotSize.end()};
  std::vector<Extended> values(state.EntryPrice.begin(), state.EntryPrice.end());
  values.insert(values.end(), state.ProfitPrice.begin(), state.ProfitPrice.end());
  return values;
}

std::vector<Extended> Concatenate(std::vector<Extended> a, const std::vector<Extended>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

NumberFormat CommaFormat() { return {*Separator::FromUtf8(","), *Separator::FromUtf8("\u00A0")}; }

// The first installed candidate wins. The caller owns the handle and releases it with freelocale.
locale_t CommaLocale() {
  for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8"}) {
    if (locale_t locale = newlocale(LC_NUMERIC_MASK, name, locale_t{})) return locale;
  }
  return locale_t{};
}

const std::vector<std::string>& ListItemTexts() {
  static const std::vector<std::string> texts = {"0,01", "0,02", "0,03", "0,05", "0,1", "0,2",
                                                 "0,3",  "0,5",  "1",    "2",    "3",   "5",
                                                 "50",   "100",  "150",  "200",  "250"};
  return texts;
}

const std::vector<std::string>& PriceTexts() {
  static const std::vector<std::string> texts = {"1,30000", "1,29850", "0,98765", "110,523", "1,3"};
  return texts;
}

// The command parses with the regional separators, so the callers install
// CommaFormat() before the first use.
const std::vector<Extended>& LadderPrices() {
  static const std::vector<Extended> values =
      Concatenate(CollectLadder("0,01", "Buy", true), CollectLadder("0,01", "Sell", true));
  return values;
}

const std::vector<Extended>& LadderLots() {
  static const std::vector<Extended> values =
      Concatenate(CollectLadder("0,01", "Buy", false), CollectLadder("5", "Buy", false));
  return values;
}

StoreWindow::StoreWindow(std::string entry, std::string lot, std::string direction,
                         std::string pips)
    : inputs_{std::move(entry), std::move(lot), std::move(direction), std::move(pips)} {}

// The view covers a whole stored string, so a NUL follows it, and it stays valid as long as the
// window does.
std::string_view StoreWindow::ReadText(Input input) { return inputs_[InputIndex(input)]; }

void StoreWindow::SetCaption(int panel, std::string_view text) {
  captions_[std::size_t(panel)].assign(text);
}

void StoreWindow::ShowPanel(int panel) { visible_[std::size_t(panel)] = true; }

StoreWindow DefaultBuyWindow() { return StoreWindow("1,30000", "0,01", "Buy", "50"); }

}  // namespace luntram::bench
