#include "luntram/table_exports.h"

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

std::string OrdersText(const WhatIfLadder& ladder, int digits, const Extended& lot_step) {
  std::string out(kOrdersHeader);
  if (!ladder.ran) return out;
  const bool buy = ladder.direction == TradeDirection::Buy;
  for (std::size_t k = 0; k < ladder.entry.size(); ++k) {
    out += std::to_string(k + 1);
    out += ';';
    out += k == 0 ? (buy ? "BUY" : "SELL") : (buy ? "BUY_LIMIT" : "SELL_LIMIT");
    out += ';';
    out += OrderVolume(ladder.lot[k], lot_step);
    out += ';';
    out += OrderPrice(ladder.entry[k], digits);
    out += ';';
    out += OrderPrice(ladder.profit[k], digits);
    out += '\n';
  }
  return out;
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
  return OrdersText(ladder, kOrderDigits, DefaultLotStep());
}

}  // namespace luntram::form
