#include "luntram/ladder_risk.h"

#include <cassert>

namespace luntram {
namespace {

constexpr Extended kPercent = 100;

// How far `price` lies from `entry` in the trade's favour: price - entry for
// Buy, entry - price for Sell.
Extended Gain(TradeDirection direction, const Extended& entry, const Extended& price) {
  return direction == TradeDirection::Buy ? Sub(price, entry) : Sub(entry, price);
}

// Money of a price distance summed over levels 1..k: distance * contract *
// rate, in that order.
Extended ToMoney(const Extended& lots_times_distance, const RiskTerms& terms) {
  return Mul(Mul(lots_times_distance, terms.contract), terms.rate);
}

}  // namespace

void ComputeLadderRisk(const WhatIfLadder& ladder, const RiskTerms& terms, LadderRisk& risk) {
  const std::size_t levels = ladder.entry.size();
  assert(ladder.ran && levels >= 1 && ladder.lot.size() == levels &&
         ladder.profit.size() == levels);
  risk = LadderRisk{};
  risk.levels.reserve(levels);
  const TradeDirection direction = ladder.direction;
  RiskSummary summary;
  Extended weighted = 0;  // L1*E1 + ... + Lk*Ek
  for (std::size_t k = 0; k < levels; ++k) {
    LevelRisk level;
    const Extended product = Mul(ladder.lot[k], ladder.entry[k]);
    level.total_lot = k == 0 ? ladder.lot[0] : Add(risk.levels[k - 1].total_lot, ladder.lot[k]);
    weighted = k == 0 ? product : Add(weighted, product);
    level.mean_entry = Div(weighted, level.total_lot);
    if (terms.leverage)
      level.margin = Mul(Div(Mul(weighted, terms.contract), *terms.leverage), terms.rate);

    // The loss at the next level's entry and the gain at this level's
    // profit price, each summed term by term from level 1.
    const Extended& next = k + 1 < levels ? ladder.entry[k + 1] : ladder.next_entry;
    Extended loss = 0;
    Extended gain = 0;
    for (std::size_t j = 0; j <= k; ++j) {
      const Extended loss_term = Mul(ladder.lot[j], Gain(direction, next, ladder.entry[j]));
      const Extended gain_term =
          Mul(ladder.lot[j], Gain(direction, ladder.entry[j], ladder.profit[k]));
      loss = j == 0 ? loss_term : Add(loss, loss_term);
      gain = j == 0 ? gain_term : Add(gain, gain_term);
    }
    level.drawdown = ToMoney(loss, terms);
    level.profit_money = Add(Sub(ToMoney(gain, terms), Mul(terms.commission, level.total_lot)),
                             Mul(Mul(terms.swap, level.total_lot), terms.nights));
    if (terms.balance) {
      level.equity = Sub(*terms.balance, level.drawdown);
      if (level.margin) level.margin_level = Mul(Div(*level.equity, *level.margin), kPercent);
    }

    const Extended needed =
        level.margin ? Add(level.drawdown, Mul(Div(terms.stop_out, kPercent), *level.margin))
                     : level.drawdown;
    if (k == 0 || level.drawdown > summary.max_drawdown) summary.max_drawdown = level.drawdown;
    if (k == 0 || needed > summary.required_balance) summary.required_balance = needed;
    summary.total_lot = level.total_lot;
    risk.levels.push_back(level);
  }
  risk.summary = summary;
}

}  // namespace luntram
