#include "luntram/what_if_ladder.h"

#include <cassert>

#include "luntram/parse.h"

namespace luntram {
namespace {

constexpr Extended kPipsPerPriceUnit = 100000;

Extended Toward(TradeDirection direction, const Extended& price, const Extended& distance) {
  return direction == TradeDirection::Buy ? Add(price, distance) : Sub(price, distance);
}
Extended Against(TradeDirection direction, const Extended& price, const Extended& distance) {
  return direction == TradeDirection::Buy ? Sub(price, distance) : Add(price, distance);
}

// Level k (index k, 1 or more) from the levels before it, in the window's
// order of operations: the profit price a step beyond the last entry, the
// lot, then the entry that puts the basket's mean ProfitDistance short of
// the profit price, each earlier product subtracted on its own.
void AddLevel(WhatIfLadder& s, const Extended& step, const Extended& factor, Extended& lot_sum) {
  const std::size_t k = s.entry.size();
  s.profit.push_back(Against(s.direction, s.entry[k - 1], step));
  s.lot.push_back(Mul(s.lot[k - 1], factor));
  const Extended next_lot_sum = Add(lot_sum, s.lot[k]);
  Extended rest = Mul(next_lot_sum, Against(s.direction, s.profit[k], s.profit_distance));
  for (std::size_t j = 0; j < k; ++j) rest = Sub(rest, Mul(s.entry[j], s.lot[j]));
  s.entry.push_back(Div(rest, s.lot[k]));
  lot_sum = next_lot_sum;
}

}  // namespace

Extended StepOfPips(const Extended& pips) { return Div(pips, kPipsPerPriceUnit); }

void RunWhatIfLadder(const LadderTexts& texts, const LadderShape& shape, bool extra_level,
                     WhatIfLadder& ladder) {
  assert(shape.levels >= kMinWhatIfLevels && shape.levels <= kMaxWhatIfLevels);
  ladder = WhatIfLadder{};
  if (texts.direction == "Buy")
    ladder.direction = TradeDirection::Buy;
  else if (texts.direction == "Sell")
    ladder.direction = TradeDirection::Sell;
  else
    return;
  ladder.ran = true;
  const auto levels = std::size_t(shape.levels);
  ladder.entry.reserve(levels + 1);
  ladder.lot.reserve(levels + 1);
  ladder.profit.reserve(levels + 1);
  // Whatever ran before may have left another control word; each parse
  // hands back the word it found.
  detail::LoadProgramControlWord();
  ladder.lot.push_back(ParseExtended(texts.lot));
  ladder.entry.push_back(ParseExtended(texts.entry));
  const Extended pips = ParseExtended(texts.pips);
  ladder.profit_distance = Div(pips, kPipsPerPriceUnit);
  ladder.profit.push_back(Toward(ladder.direction, ladder.entry[0], ladder.profit_distance));

  Extended lot_sum = ladder.lot[0];
  while (ladder.entry.size() < levels)
    AddLevel(ladder, shape.level_step, shape.lot_factor, lot_sum);
  if (!extra_level) return;
  // The level after the last, computed aside and then taken off again, also
  // when it fails half-way.
  const auto keep_levels = [&] {
    ladder.entry.resize(levels);
    ladder.lot.resize(levels);
    ladder.profit.resize(levels);
  };
  try {
    AddLevel(ladder, shape.level_step, shape.lot_factor, lot_sum);
  } catch (...) {
    keep_levels();
    throw;
  }
  ladder.next_entry = ladder.entry.back();
  keep_levels();
}

}  // namespace luntram
