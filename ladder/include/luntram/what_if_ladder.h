// The what-if ladder: the window's ladder rules with another number of
// levels, another lot factor and another level step, in the same extended
// arithmetic. With 8 levels, the factor 2 and a step of 50 pips it gives the
// window's ladder bit for bit.
#pragma once

#include <string_view>
#include <vector>

#include "luntram/extended.h"
#include "luntram/ladder_command.h"

namespace luntram {

inline constexpr int kMinWhatIfLevels = 1;
inline constexpr int kMaxWhatIfLevels = 100;

// The ladder's shape. The defaults are the window's: 8 levels, each lot twice
// the one before, levels LevelStep apart.
struct LadderShape {
  int levels = 8;
  Extended lot_factor = 2;
  Extended level_step = LevelStep;
};

// The step of `pips` (PIPS / 100000, rounded once): 50 gives LevelStep.
// Throws the floating-point failure of the division.
Extended StepOfPips(const Extended& pips);

enum class TradeDirection { Buy, Sell };

// The four texts of the window's inputs.
struct LadderTexts {
  std::string_view entry;
  std::string_view lot;
  std::string_view direction;
  std::string_view pips;
};

// The values of one ladder, index 0 holding level 1. Filled level by level
// in the window's order (profit, lot, entry), so that after a failure the
// vectors hold what was computed before it: entry.size() <= lot.size() <=
// profit.size() <= entry.size() + 1.
struct WhatIfLadder {
  bool ran = false;  // the direction was "Buy" or "Sell"
  TradeDirection direction = TradeDirection::Buy;
  Extended profit_distance = 0;
  std::vector<Extended> entry;
  std::vector<Extended> lot;
  std::vector<Extended> profit;
  // With extra_level: level N + 1 of the same rules, which the last level's
  // drawdown looks at; otherwise 0.
  Extended next_entry = 0;
};

// Runs the ladder of `texts` with `shape` into `ladder` (cleared first): the
// lot, entry and pips texts are parsed in the window's order with the
// separators in force, then level after level is computed. Any direction
// text but "Buy" and "Sell" leaves ran false and computes nothing. With
// extra_level, level N + 1 is computed too and its entry kept in next_entry
// (a failure there leaves the N levels whole).
// Throws EConvertError for a text that is no number and EOverflow,
// EInvalidOp or EZeroDivide for a fault, leaving what was stored before.
// 1 <= shape.levels <= 100.
void RunWhatIfLadder(const LadderTexts& texts, const LadderShape& shape, bool extra_level,
                     WhatIfLadder& ladder);

}  // namespace luntram
