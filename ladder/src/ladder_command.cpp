#include "luntram/ladder_command.h"

#include <array>
#include <cassert>

#include "luntram/format.h"
#include "parse_steps.h"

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

// The two forms of the arithmetic that an expression is written against once:
// the operators, rounded once with the faults ignored, and the checked
// operations, which raise the fault of the operation that causes it.
struct Unchecked {
  static Extended Add(Extended a, Extended b) noexcept { return a + b; }
  static Extended Sub(Extended a, Extended b) noexcept { return a - b; }
  static Extended Mul(Extended a, Extended b) noexcept { return a * b; }
  static Extended Div(Extended a, Extended b) noexcept { return a / b; }
};
struct Checking {
  static Extended Add(Extended a, Extended b) { return luntram::Add(a, b); }
  static Extended Sub(Extended a, Extended b) { return luntram::Sub(a, b); }
  static Extended Mul(Extended a, Extended b) { return luntram::Mul(a, b); }
  static Extended Div(Extended a, Extended b) { return luntram::Div(a, b); }
};

// The value of a stored expression, as if each of its operations had been
// checked, for the price of one finiteness test. Its operands are parsed
// values (the parse rejects what overflows), constants and stored values, so
// all finite. With the faults ignored, an invalid operation gives a NaN and a
// division by zero or an overflow an infinity; a NaN stays a NaN through
// + - * /, and an infinity stays an infinity or becomes a NaN, except as a
// divisor. No expression of the ladder divides by a computed intermediate
// (only by the constant 100000 and by a stored lot), so a finite result
// proves that no operation of it faulted. Otherwise the replay with the
// checked operations raises at the first operation that faults, before
// anything of the value is stored. On the x87 the operators leave their flags
// behind; the replay does not read them, as a checked operation reads only
// the status of its own instruction, repeated after a flag clear.
template <class Expression>
Extended Compute(const Expression& expression) {
  const Extended value = expression(Unchecked{});
  if (detail::IsFinite(value)) [[likely]]
    return value;
  return expression(Checking{});
}

// Buy profits above its entries and averages down; Sell mirrors every sign.
template <class Ops>
Extended Toward(Ops ops, Direction direction, Extended price, Extended distance) {
  return direction == Direction::Buy ? ops.Add(price, distance) : ops.Sub(price, distance);
}
template <class Ops>
Extended Against(Ops ops, Direction direction, Extended price, Extended distance) {
  return direction == Direction::Buy ? ops.Sub(price, distance) : ops.Add(price, distance);
}

// The command has loaded the program's control word for all its reads.
Extended ReadNumber(LadderWindow& window, Input input) {
  return detail::ParseUnderProgramWord(window.ReadText(input), DecimalMark());
}

using FormatTo = char* (*)(char*, const Extended&, const NumberFormat&) noexcept;

// Cells are written from a stack buffer: the window copies what it keeps.
void SetCell(LadderWindow& window, int panel, FormatTo format_to, const Extended& value) {
  char text[kFormattedCapacity];
  const char* end = format_to(text, value, CurrentNumberFormat());
  window.SetCaption(panel, std::string_view(text, std::size_t(end - text)));
}

// The ladder's values after the three parsed inputs, each operation rounded
// once with the faults ignored, in one run without a call: the x87 keeps them
// in its registers, where a call between two steps of the chain would send
// each through memory, and its 80-bit load waits for the store to reach the
// cache. True when every value is finite, that is when no operation faulted
// (see Compute): the values are then those of the checked run.
bool ComputeLadderUnchecked(LadderState& s, Direction direction, Extended pips) noexcept {
  const Unchecked ops;
  const Extended distance = ops.Div(pips, kPipsPerPriceUnit);
  s.ProfitDistance = distance;
  s.ProfitPrice[0] = Toward(ops, direction, s.EntryPrice[0], distance);
  bool finite = detail::IsFinite(distance) && detail::IsFinite(s.ProfitPrice[0]);
  // Each level's entry * lot, the same rounded product in every later row:
  // computed once. The newest is subtracted from its register; the older
  // ones were stored rows before, so their loads do not wait for the store.
  std::array<Extended, kLevels> products;
  Extended entry = s.EntryPrice[0];
  Extended lot = s.LotSize[0];
  Extended lot_sum = lot;
  for (std::size_t k = 1; k < kLevels; ++k) {
    const Extended product = ops.Mul(entry, lot);
    const Extended profit = Against(ops, direction, entry, LevelStep);
    lot = ops.Mul(lot, kLotFactor);
    lot_sum = ops.Add(lot_sum, lot);
    Extended rest = ops.Mul(lot_sum, Against(ops, direction, profit, distance));
    for (std::size_t j = 0; j + 1 < k; ++j) rest = ops.Sub(rest, products[j]);
    rest = ops.Sub(rest, product);
    products[k - 1] = product;
    entry = ops.Div(rest, lot);
    s.ProfitPrice[k] = profit;
    s.LotSize[k] = lot;
    s.EntryPrice[k] = entry;
    finite = finite && detail::IsFinite(profit) && detail::IsFinite(lot) && detail::IsFinite(entry);
  }
  return finite;
}

// The cells of a computed ladder, in the command's order.
void WriteCells(LadderWindow& window, const LadderState& s) {
  SetCell(window, ProfitCell(1), FormatPriceTo, s.ProfitPrice[0]);
  for (int row = 2; row <= kLevels; ++row) {
    const auto k = std::size_t(row - 1);
    SetCell(window, ProfitCell(row), FormatPriceTo, s.ProfitPrice[k]);
    SetCell(window, LotCell(row), FormatLotTo, s.LotSize[k]);
    SetCell(window, EntryCell(row), FormatPriceTo, s.EntryPrice[k]);
  }
}

// Each value checked as it is computed and its cell written before the next:
// a faulting operation stops the command with the cells before it written
// and the state from its value on as the previous command left it.
void RunCheckedLadder(LadderWindow& window, Direction direction, Extended pips) {
  LadderState& s = g_state;
  s.ProfitDistance = Compute([&](auto ops) { return ops.Div(pips, kPipsPerPriceUnit); });

  s.ProfitPrice[0] =
      Compute([&](auto ops) { return Toward(ops, direction, s.EntryPrice[0], s.ProfitDistance); });
  SetCell(window, ProfitCell(1), FormatPriceTo, s.ProfitPrice[0]);

  Extended lot_sum = s.LotSize[0];
  for (int row = 2; row <= kLevels; ++row) {
    const auto k = std::size_t(row - 1);
    s.ProfitPrice[k] =
        Compute([&](auto ops) { return Against(ops, direction, s.EntryPrice[k - 1], LevelStep); });
    SetCell(window, ProfitCell(row), FormatPriceTo, s.ProfitPrice[k]);

    s.LotSize[k] = Compute([&](auto ops) { return ops.Mul(s.LotSize[k - 1], kLotFactor); });
    SetCell(window, LotCell(row), FormatLotTo, s.LotSize[k]);

    // The basket's lot-weighted mean entry lies ProfitDistance short of the
    // profit price: solve for the new entry, subtracting each earlier
    // level's product on its own (a summed product rounds differently). The
    // running lot sum is an intermediate of the entry: a replay starts again
    // from the previous sum, and a finite entry vouches for the new one.
    Extended next_lot_sum = 0;
    s.EntryPrice[k] = Compute([&](auto ops) {
      next_lot_sum = ops.Add(lot_sum, s.LotSize[k]);
      Extended rest =
          ops.Mul(next_lot_sum, Against(ops, direction, s.ProfitPrice[k], s.ProfitDistance));
      for (std::size_t j = 0; j < k; ++j)
        rest = ops.Sub(rest, ops.Mul(s.EntryPrice[j], s.LotSize[j]));
      return ops.Div(rest, s.LotSize[k]);
    });
    lot_sum = next_lot_sum;
    SetCell(window, EntryCell(row), FormatPriceTo, s.EntryPrice[k]);
  }
}

void RunLadder(LadderWindow& window, Direction direction) {
  LadderState& s = g_state;
  window.SetCaption(EntryCell(1), window.ReadText(Input::Edit1));
  window.SetCaption(LotCell(1), window.ReadText(Input::ComboBox1));
  s.LotSize[0] = ReadNumber(window, Input::ComboBox1);
  s.EntryPrice[0] = ReadNumber(window, Input::Edit1);
  const Extended pips = ReadNumber(window, Input::ComboBox3);

  // The whole ladder first, the cells after it; only a ladder with a fault
  // takes the checked run, which stops at that fault.
  LadderState next;
  next.EntryPrice[0] = s.EntryPrice[0];
  next.LotSize[0] = s.LotSize[0];
  if (ComputeLadderUnchecked(next, direction, pips)) [[likely]] {
    s = next;
    WriteCells(window, s);
    return;
  }
  RunCheckedLadder(window, direction, pips);
}

}  // namespace

std::string_view InputName(Input input) noexcept {
  static constexpr std::array<std::string_view, kInputCount> kNames = {"Edit1", "ComboBox1",
                                                                       "ComboBox2", "ComboBox3"};
  assert(InputIndex(input) < kInputCount);
  return kNames[InputIndex(input)];
}

void RunLadderCommand(LadderWindow& window) {
  // Whatever ran before (a library, a caller's own arithmetic) may have left
  // another control word.
  detail::LoadProgramControlWord();
  // Two independent tests: a Buy ladder is followed by the Sell test too.
  if (window.ReadText(Input::ComboBox2) == "Buy") RunLadder(window, Direction::Buy);
  if (window.ReadText(Input::ComboBox2) == "Sell") RunLadder(window, Direction::Sell);
  window.ShowPanels();
}

void LadderWindow::ShowPanels() {
  for (int panel = kFirstPanel; panel <= kLastPanel; ++panel) ShowPanel(panel);
}

const LadderState& CurrentLadderState() noexcept { return g_state; }

}  // namespace luntram
