#include "luntram/ladder_command.h"

#include "luntram/format.h"
#include "luntram/parse.h"

namespace luntram {

// 0x83126E978D4FDF3B * 2^-74, the extended value nearest to 0.0005
// (tools/gen_pow10.py level-step).
const Extended LevelStep = detail::MakeExtended(0x83126E978D4FDF3B, -74);

namespace {

// One pip is a hundred-thousandth of a price unit.
constexpr Extended kPipsPerPriceUnit = 100000;
constexpr Extended kLotFactor = 2;

LadderState g_state;

enum class Direction { Buy, Sell };

// Buy profits above its entries and averages down; Sell mirrors every sign.
Extended Toward(Direction direction, Extended price, Extended distance) {
  return direction == Direction::Buy ? Add(price, distance) : Sub(price, distance);
}
Extended Against(Direction direction, Extended price, Extended distance) {
  return direction == Direction::Buy ? Sub(price, distance) : Add(price, distance);
}

using FormatTo = char* (*)(char*, const Extended&, const NumberFormat&) noexcept;

// Cells are written from a stack buffer: the window copies what it keeps.
void SetCell(LadderWindow& window, int panel, FormatTo format_to, const Extended& value) {
  char text[kFormattedCapacity];
  const char* end = format_to(text, value, CurrentNumberFormat());
  window.SetCaption(panel, std::string_view(text, std::size_t(end - text)));
}

void RunLadder(LadderWindow& window, Direction direction) {
  LadderState& s = g_state;
  window.SetCaption(EntryCell(1), window.ReadText(Input::Edit1));
  window.SetCaption(LotCell(1), window.ReadText(Input::ComboBox1));
  s.LotSize[0] = ParseExtended(window.ReadText(Input::ComboBox1));
  s.EntryPrice[0] = ParseExtended(window.ReadText(Input::Edit1));
  s.ProfitDistance = Div(ParseExtended(window.ReadText(Input::ComboBox3)), kPipsPerPriceUnit);

  s.ProfitPrice[0] = Toward(direction, s.EntryPrice[0], s.ProfitDistance);
  SetCell(window, ProfitCell(1), FormatPriceTo, s.ProfitPrice[0]);

  Extended lot_sum = s.LotSize[0];
  for (int row = 2; row <= kLevels; ++row) {
    const auto k = std::size_t(row - 1);
    s.ProfitPrice[k] = Against(direction, s.EntryPrice[k - 1], LevelStep);
    SetCell(window, ProfitCell(row), FormatPriceTo, s.ProfitPrice[k]);

    s.LotSize[k] = Mul(s.LotSize[k - 1], kLotFactor);
    SetCell(window, LotCell(row), FormatLotTo, s.LotSize[k]);

    // The basket's lot-weighted mean entry lies ProfitDistance short of the
    // profit price: solve for the new entry, subtracting each earlier
    // level's product on its own (a summed product rounds differently).
    lot_sum = Add(lot_sum, s.LotSize[k]);
    Extended rest = Mul(lot_sum, Against(direction, s.ProfitPrice[k], s.ProfitDistance));
    for (std::size_t j = 0; j < k; ++j) rest = Sub(rest, Mul(s.EntryPrice[j], s.LotSize[j]));
    s.EntryPrice[k] = Div(rest, s.LotSize[k]);
    SetCell(window, EntryCell(row), FormatPriceTo, s.EntryPrice[k]);
  }
}

}  // namespace

std::string_view InputName(Input input) noexcept {
  switch (input) {
    case Input::Edit1:
      return "Edit1";
    case Input::ComboBox1:
      return "ComboBox1";
    case Input::ComboBox2:
      return "ComboBox2";
    case Input::ComboBox3:
      return "ComboBox3";
  }
  return {};
}

void RunLadderCommand(LadderWindow& window) {
  // Whatever ran before (a library, a caller's own arithmetic) may have left
  // another control word.
  detail::LoadProgramControlWord();
  // Two independent tests: a Buy ladder is followed by the Sell test too.
  if (window.ReadText(Input::ComboBox2) == "Buy") RunLadder(window, Direction::Buy);
  if (window.ReadText(Input::ComboBox2) == "Sell") RunLadder(window, Direction::Sell);
  for (int panel = kFirstPanel; panel <= kLastPanel; ++panel) window.ShowPanel(panel);
}

const LadderState& CurrentLadderState() noexcept { return g_state; }

}  // namespace luntram
