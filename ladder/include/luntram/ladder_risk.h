// What a ladder costs: the money and margin at every level, and the balance
// that carries the basket through to its last level.
#pragma once

#include <optional>
#include <vector>

#include "luntram/extended.h"
#include "luntram/what_if_ladder.h"

namespace luntram {

// The account's terms. Money is in the account currency.
struct RiskTerms {
  Extended contract = 100000;        // units of the base currency per lot
  std::optional<Extended> leverage;  // 100 for 1:100; no margin without it
  std::optional<Extended> balance;   // no equity without it
  Extended commission = 0;           // per lot, round turn
  Extended swap = 0;                 // per lot per night, signed
  Extended nights = 0;               // nights the basket is held
  Extended rate = 1;                 // account currency per unit of the quote currency
  Extended stop_out = 50;            // margin level in percent at which the broker closes
};

// The figures of level k: the basket of levels 1 to k.
struct LevelRisk {
  Extended total_lot = 0;                // L1 + ... + Lk
  Extended mean_entry = 0;               // (L1*E1 + ... + Lk*Ek) / total_lot
  std::optional<Extended> margin;        // with a leverage
  Extended drawdown = 0;                 // the floating loss when the price reaches E(k+1)
  std::optional<Extended> equity;        // with a balance: balance - drawdown
  std::optional<Extended> margin_level;  // with both: equity / margin * 100
  Extended profit_money = 0;             // at Pk, after commission and swap
};

struct RiskSummary {
  Extended total_lot = 0;         // all the lots
  Extended max_drawdown = 0;      // the largest drawdown
  Extended required_balance = 0;  // the largest drawdown + stop_out / 100 * margin
};

struct LadderRisk {
  std::vector<LevelRisk> levels;       // index 0 holds level 1
  std::optional<RiskSummary> summary;  // once every level is done
};

// The figures of every level of `ladder`, which holds whole levels and the
// entry of the level after the last (RunWhatIfLadder with extra_level), into
// `risk` (cleared first). Every operation is one checked extended operation,
// left to right as the formulas are written; Sell mirrors every price
// difference. Throws EOverflow, EInvalidOp or EZeroDivide for a fault,
// leaving the levels finished before it and no summary.
void ComputeLadderRisk(const WhatIfLadder& ladder, const RiskTerms& terms, LadderRisk& risk);

}  // namespace luntram
