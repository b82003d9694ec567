// The ladder as the two files a spreadsheet and a trading platform read: the
// CSV text (RFC 4180) and the orders file, for the windows' copy menu and
// for luntram-ladder's --csv and --orders.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "luntram/extended.h"
#include "luntram/ladder_command.h"
#include "luntram/separators.h"
#include "luntram/what_if_ladder.h"

namespace luntram::form {

// The table's context-menu commands beside kCopyTableCaption.
inline constexpr std::string_view kCopyCsvCaption = "Копировать как CSV";
inline constexpr std::string_view kCopyOrdersCaption = "Копировать ордера";

// ";" where the decimal separator is ",", so that numbers keep their commas,
// and "," otherwise.
char CsvDelimiter(Separator decimal) noexcept;

// `field` as RFC 4180 writes it: in double quotes, its quotes doubled, when it
// holds the delimiter, a double quote or a line break; as it is otherwise.
void AppendCsvField(std::string& out, std::string_view field, char delimiter);

// Lines of fields, each ended by CR LF.
std::string CsvText(std::span<const std::vector<std::string_view>> lines, char delimiter);

// The window's table as CSV: the header "level", "entry", "lot", "profit"
// and its eight rows as `caption(panel)` shows them, with the delimiter of
// the decimal separator in force.
template <class CaptionOf>
std::string TableCsv(CaptionOf&& caption) {
  std::vector<std::vector<std::string_view>> lines{{"level", "entry", "lot", "profit"}};
  static constexpr std::array<std::string_view, kLevels> kRows{"1", "2", "3", "4",
                                                               "5", "6", "7", "8"};
  for (int row = 1; row <= kLevels; ++row)
    lines.push_back({kRows[std::size_t(row - 1)], caption(EntryCell(row)), caption(LotCell(row)),
                     caption(ProfitCell(row))});
  return CsvText(lines, CsvDelimiter(DecimalMark()));
}

// The orders file's defaults: 5 decimal places, lot step 0.01.
inline constexpr int kOrderDigits = 5;
Extended DefaultLotStep() noexcept;

// The orders file of a whole ladder: the line
// "level;type;volume;price;take_profit", then one line per level (BUY or
// SELL for level 1, BUY_LIMIT or SELL_LIMIT after it, prices by OrderPrice,
// volumes by OrderVolume), each ended by a line feed. A ladder that did not
// run gives the header alone. entry, lot and profit hold whole levels.
std::string OrdersText(const WhatIfLadder& ladder, int digits, const Extended& lot_step);

// Why the orders file of `ladder` (as OrdersText writes it) is not to be
// handed to a platform, which would refuse some of its orders and leave the
// rest as part of a ladder: the first level, in order, whose volume is not
// above 0 (a lot below the lot step), whose price or take-profit is not
// above 0, or whose take-profit is not beyond its price in the trade's
// direction, each after rounding. Nothing for a file without those faults.
std::optional<std::string> OrdersProblem(const WhatIfLadder& ladder, int digits,
                                         const Extended& lot_step);

// The orders file of the window's last command, whose values `state` holds,
// with the defaults; nothing unless `complete` (the table shows that
// command's whole ladder, no cell stale) and OrdersProblem finds nothing. Its direction is read off
// level 1: Buy profits ProfitDistance above the entry, Sell below it.
std::optional<std::string> WindowOrders(const LadderState& state, bool complete);

}  // namespace luntram::form
