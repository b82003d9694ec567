#include "luntram/table_exports.h"

#include <cassert>

#include "luntram/order_form.h"

namespace luntram::form {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kOrdersHeader = "level;type;volume;price;take_profit\n";

}  // namespace

char CsvDelimiter(Separator decimal) noexcept { return decimal.View() == "," ? ';' : ','; }

void AppendCsvField(std::string& out, std::string_view field, char delimiter) {
  const char special[] = {delimiter, '"', '\r', '\n'};
  if (field.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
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
  if (!ladder.ran) return lines;
  for (std::size_t k = 0; k < ladder.entry.size(); ++k)
    lines.push_back({OrderVolume(ladder.lot[k], lot_step), OrderPrice(ladder.entry[k], digits),
                     OrderPrice(ladder.profit[k], digits)});
  return lines;
}

// Whether a decimal text of OrderPrice or OrderVolume is above 0.
bool Positive(std::string_view text) {
  return !text.starts_with('-') && text.find_first_not_of("0.") != std::string_view::npos &&
         text.find_first_not_of("0123456789.") == std::string_view::npos;
}

// a < b for two texts above 0 with the same number of decimal places.
bool Below(std::string_view a, std::string_view b) {
  assert(Positive(a) && Positive(b));
  const std::size_t a_integer = a.find('.') == std::string_view::npos ? a.size() : a.find('.');
  const std::size_t b_integer = b.find('.') == std::string_view::npos ? b.size() : b.find('.');
  if (a_integer != b_integer) return a_integer < b_integer;
  return a < b;
}

std::optional<OrderFault::Kind> LineFault(const OrderLine& line, bool buy) {
  if (!Positive(line.volume)) return OrderFault::Kind::VolumeNotAboveZero;
  if (!Positive(line.price)) return OrderFault::Kind::PriceNotAboveZero;
  if (!Positive(line.take_profit)) return OrderFault::Kind::TakeProfitNotAboveZero;
  // A Buy closes above its price, a Sell below it. As level k's profit
  // price is a step beyond level k-1's entry and rounding keeps order, this
  // also puts each limit order beyond the one before it.
  const bool beyond =
      buy ? Below(line.price, line.take_profit) : Below(line.take_profit, line.price);
  if (!beyond) return OrderFault::Kind::TakeProfitNotBeyond;
  return std::nullopt;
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

std::optional<OrderFault> FirstOrderFault(const WhatIfLadder& ladder, int digits,
                                          const Extended& lot_step) {
  const bool buy = ladder.direction == TradeDirection::Buy;
  std::vector<OrderLine> lines = OrderLines(ladder, digits, lot_step);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    OrderLine& line = lines[k];
    if (const std::optional<OrderFault::Kind> kind = LineFault(line, buy))
      return OrderFault{k + 1,
                        *kind,
                        ladder.direction,
                        std::move(line.volume),
                        std::move(line.price),
                        std::move(line.take_profit)};
  }
  return std::nullopt;
}

std::optional<std::string> OrdersProblem(const WhatIfLadder& ladder, int digits,
                                         const Extended& lot_step) {
  const std::optional<OrderFault> fault = FirstOrderFault(ladder, digits, lot_step);
  if (!fault) return std::nullopt;
  std::string text = "no orders written: level " + std::to_string(fault->level) + "'s ";
  switch (fault->kind) {
    case OrderFault::Kind::VolumeNotAboveZero:
      text += "volume " + fault->volume + " is not above 0 (its lot is below the lot step)";
      break;
    case OrderFault::Kind::PriceNotAboveZero:
      text += "price " + fault->price + " is not above 0";
      break;
    case OrderFault::Kind::TakeProfitNotAboveZero:
      text += "take-profit " + fault->take_profit + " is not above 0";
      break;
    case OrderFault::Kind::TakeProfitNotBeyond:
      text += "take-profit " + fault->take_profit + " is not " +
              (fault->direction == TradeDirection::Buy ? "above" : "below") + " its price " +
              fault->price;
      break;
  }
  return text;
}

// The numbers are quoted as the file writes them, with ".", since the file
// is what a platform would refuse.
std::string PageText(const OrderFault& fault) {
  const std::string level = " уровня " + std::to_string(fault.level) + " (";
  std::string text = "Нет ордеров: ";
  switch (fault.kind) {
    case OrderFault::Kind::VolumeNotAboveZero:
      text += "объём" + level + fault.volume + ") не больше 0, так как лот меньше шага лота";
      break;
    case OrderFault::Kind::PriceNotAboveZero:
      text += "цена открытия" + level + fault.price + ") не больше 0";
      break;
    case OrderFault::Kind::TakeProfitNotAboveZero:
      text += "тейк-профит" + level + fault.take_profit + ") не больше 0";
      break;
    case OrderFault::Kind::TakeProfitNotBeyond:
      text += "тейк-профит" + level + fault.take_profit + ") не " +
              (fault.direction == TradeDirection::Buy ? "выше" : "ниже") + " цены открытия (" +
              fault.price + ")";
      break;
  }
  text += '.';
  return text;
}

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
  if (FirstOrderFault(ladder, kOrderDigits, DefaultLotStep())) return std::nullopt;
  return OrdersText(ladder, kOrderDigits, DefaultLotStep());
}

}  // namespace luntram::form
