/*
 * Writes tables as CSV text and a ladder as semicolon-separated order lines. OrdersText and
 * OrdersProblem both take their texts from OrderLines, so the check judges the rounded figures
 * that would be written, not the exact ones. OrdersText checks nothing itself, so OrdersProblem
 * has to be asked first, with the same digits and lot step. WindowOrders does this for a ladder it
 * rebuilds from the command's state.
 */
#include "luntram/table_exports.h"

#include <cassert>

#include "luntram/order_form.h"

namespace luntram::form {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kOrdersHeader = "level;type;volume;price;take_profit\n";

}  // namespace

// With a decimal comma a comma delimiter would force quotes around every fraction, so a semicolon
// separates the fields.
char CsvDelimiter(Separator decimal) noexcept { return decimal.View() == "," ? ';' : ','; }

void AppendCsvField(std::string& out, std::string_view field, char delimiter) {
  const char special[] = {delimiter, '"', '\r', '\n'};
  // The size is passed because the array has no terminating zero.
  if (field.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    // A quote within a quoted field is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string CsvText(std::span<const std::vector<std::string_view>> lines, char delimiter) {
  std::string out;
  for (const auto& fields : lines) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out += delimiter;
      AppendCsvField(out, fields[i], delimiter);
    }
    out += kCrLf;
  }
  return out;
}

// Divided in Extended, since a double literal 0.01 would carry the double's coarser rounding.
Extended DefaultLotStep() noexcept { return Extended(1) / Extended(100); }

namespace {

struct OrderLine {
  std::string volume;
  std::string price;
  std::string take_profit;
};

std::vector<OrderLine> OrderLines(const WhatIfLadder& ladder, int digits,
                                  const Extended& lot_step) {
  std::vector<OrderLine> lines;
  // Without a run there are no lines: OrdersText then gives the header alone and OrdersProblem
  // reports nothing.
  if (!ladder.ran) return lines;
  // The entries set the count, so lot and profit must be at least as long.
  for (std::size_t k = 0; k < ladder.entry.size(); ++k)
    lines.push_back({OrderVolume(ladder.lot[k], lot_step), OrderPrice(ladder.entry[k], digits),
                     OrderPrice(ladder.profit[k], digits)});
  return lines;
}

// Whether a decimal text of OrderPrice or OrderVolume is above 0.
bool Positive(std::string_view text) {
  // "0.00" fails for want of a digit other than 0, "-0.10" for its sign, and a text with letters
  // by the last test.
  return !text.starts_with('-') && text.find_first_not_of("0.") != std::string_view::npos &&
         text.find_first_not_of("0123456789.") == std::string_view::npos;
}

// a < b for two texts above 0 with the same number of decimal places.
bool Below(std::string_view a, std::string_view b) {
  assert(Positive(a) && Positive(b));
  const std::size_t a_integer = a.find('.') == std::string_view::npos ? a.size() : a.find('.');
  const std::size_t b_integer = b.find('.') == std::string_view::npos ? b.size() : b.find('.');
  // The longer integer part is the larger number, given no leading zeros: 9.50 is below 10.20,
  // though plain text order says otherwise. At equal lengths text order is numeric order.
  if (a_integer != b_integer) return a_integer < b_integer;
  return a < b;
}

std::string LevelProblem(std::size_t level, std::string_view what) {
  return "no orders written: level " + std::to_string(level) + "'s " + std::string(what);
}

}  // namespace

std::string OrdersText(const WhatIfLadder& ladder, int digits, const Extended& lot_step) {
  std::string out(kOrdersHeader);
  const bool buy = ladder.direction == TradeDirection::Buy;
  const std::vector<OrderLine> lines = OrderLines(ladder, digits, lot_step);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    out += std::to_string(k + 1);
    out += ';';
    out += k == 0 ? (buy ? "BUY" : "SELL") : (buy ? "BUY_LIMIT" : "SELL_LIMIT");
    out += ';';
    out += lines[k].volume;
    out += ';';
    out += lines[k].price;
    out += ';';
    out += lines[k].take_profit;
    out += '\n';
  }
  return out;
}

std::optional<std::string> OrdersProblem(const WhatIfLadder& ladder, int digits,
                                         const Extended& lot_step) {
  const bool buy = ladder.direction == TradeDirection::Buy;
  const std::vector<OrderLine> lines = OrderLines(ladder, digits, lot_step);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const OrderLine& line = lines[k];
    const std::size_t level = k + 1;
    // These three tests come before the comparison because Below asserts that both of its texts
    // are above 0.
    if (!Positive(line.volume))
      return LevelProblem(
          level, "volume " + line.volume + " is not above 0 (its lot is below the lot step)");
    if (!Positive(line.price))
      return LevelProblem(level, "price " + line.price + " is not above 0");
    if (!Positive(line.take_profit))
      return LevelProblem(level, "take-profit " + line.take_profit + " is not above 0");
    // A Buy closes above its price, a Sell below it. As level k's profit
    // price is a step beyond level k-1's entry and rounding keeps order,
    // this also puts each limit order beyond the one before it.
    const bool beyond =
        buy ? Below(line.price, line.take_profit) : Below(line.take_profit, line.price);
    // Equal texts fail too: at 4 digits a price of 1.00001 and a take-profit of 1.00002 both round
    // to 1.0000.
    if (!beyond)
      return LevelProblem(level, "take-profit " + line.take_profit + " is not " +
                                     (buy ? "above" : "below") + " its price " + line.price);
  }
  return std::nullopt;
}

// The state's direction is recovered by repeating the command's sum and comparing exactly. A zero
// distance reads as Buy, but OrdersProblem then refuses it because price and take-profit are
// equal.
std::optional<std::string> WindowOrders(const LadderState& state, bool complete) {
  if (!complete) return std::nullopt;
  WhatIfLadder ladder;
  ladder.ran = true;
  // The command's first profit price is one rounded sum or difference.
  if (state.EntryPrice[0] + state.ProfitDistance == state.ProfitPrice[0])
    ladder.direction = TradeDirection::Buy;
  else if (state.EntryPrice[0] - state.ProfitDistance == state.ProfitPrice[0])
    ladder.direction = TradeDirection::Sell;
  else
    return std::nullopt;
  ladder.entry.assign(state.EntryPrice.begin(), state.EntryPrice.end());
  ladder.lot.assign(state.LotSize.begin(), state.LotSize.end());
  ladder.profit.assign(state.ProfitPrice.begin(), state.ProfitPrice.end());
  if (OrdersProblem(ladder, kOrderDigits, DefaultLotStep())) return std::nullopt;
  return OrdersText(ladder, kOrderDigits, DefaultLotStep());
}

}  // namespace luntram::form
