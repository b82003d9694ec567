// Shared inputs and the text-storing window of the benchmark programs.
#pragma once

#include <locale.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "luntram/extended.h"
#include "luntram/ladder_command.h"
#include "luntram/separators.h"

namespace luntram::bench {

// The comma and the no-break space: the separators the window's texts assume.
NumberFormat CommaFormat();

// A C locale whose LC_NUMERIC reads a decimal comma, for strtold_l; null when
// none of the candidate locales is installed.
locale_t CommaLocale();

// Items of the lot and pips lists, and typical typed prices.
const std::vector<std::string>& ListItemTexts();
const std::vector<std::string>& PriceTexts();

// Entry and profit prices of the default Buy and Sell ladders (about 1.27 to
// 1.33) and the lot sizes of the ladders from "0,01" and "5" (0.01 to 640).
const std::vector<Extended>& LadderPrices();
const std::vector<Extended>& LadderLots();

// A front end that only stores what the command gives it: the tests' fake
// window also records every call, which would be measured with the command.
class StoreWindow final : public LadderWindow {
 public:
  StoreWindow(std::string entry, std::string lot, std::string direction, std::string pips);

  std::string_view ReadText(Input input) override;
  void SetCaption(int panel, std::string_view text) override;
  void ShowPanel(int panel) override;

  const std::string& Caption(int panel) const { return captions_[std::size_t(panel)]; }

 private:
  std::array<std::string, kInputCount> inputs_;
  std::array<std::string, kLastPanel + 1> captions_;
  std::array<bool, kLastPanel + 1> visible_{};
};

// The shipped defaults: "1,30000", "0,01", "Buy", "50".
StoreWindow DefaultBuyWindow();

}  // namespace luntram::bench
