// The worked Buy and Sell ladders of the window's default inputs: entry
// "1,30000", lot "0,01", profit "50" pips, read and shown with a comma
// decimal separator.
#pragma once

#include <array>
#include <string_view>

#include "luntram/ladder_command.h"

namespace luntram::test {

// The texts of one ladder row's entry price, lot size and profit price cells.
struct LadderRow {
  std::string_view entry;
  std::string_view lot;
  std::string_view profit;
};
using LadderTable = std::array<LadderRow, kLevels>;

inline constexpr LadderTable kBuyLadder = {{
    {"1,30000", "0,01", "1,30050"},
    {"1,29850", "0,02", "1,29950"},
    {"1,29638", "0,04", "1,29800"},
    {"1,29352", "0,08", "1,29588"},
    {"1,28983", "0,16", "1,29302"},
    {"1,28527", "0,32", "1,28933"},
    {"1,27978", "0,64", "1,28477"},
    {"1,27332", "1,28", "1,27928"},
}};

inline constexpr LadderTable kSellLadder = {{
    {"1,30000", "0,01", "1,29950"},
    {"1,30150", "0,02", "1,30050"},
    {"1,30363", "0,04", "1,30200"},
    {"1,30648", "0,08", "1,30413"},
    {"1,31017", "0,16", "1,30698"},
    {"1,31473", "0,32", "1,31067"},
    {"1,32022", "0,64", "1,31523"},
    {"1,32668", "1,28", "1,32072"},
}};

}  // namespace luntram::test
