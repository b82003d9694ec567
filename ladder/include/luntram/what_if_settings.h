// The texts of the what-if and risk settings read as numbers, with the
// regional separators like the window's inputs, and their limits.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "luntram/extended.h"

namespace luntram {

enum class SettingRule {
  Levels,       // whole, 1 to 100
  AboveZero,    // multiplier, step, contract, rate, lot step
  Leverage,     // above 0, also written "1:N"
  AnyNumber,    // balance, commission, swap
  Nights,       // whole, 0 or more
  StopOut,      // 0 to 1000 percent
  OrderDigits,  // whole, 0 to kMaxOrderDigits
};

// The value of `text` under `rule`, or why it is refused: "takes a whole
// number from 1 to 100, not '0'", quoting the whole text as given. The text
// is parsed as ParseExtended does, with the decimal separator in force.
std::variant<Extended, std::string> ReadSetting(std::string_view text, SettingRule rule);

}  // namespace luntram
