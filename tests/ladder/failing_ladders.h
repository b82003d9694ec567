// Ladders that stop at each operation of the arithmetic that can fault, with
// the cells written before the failure. Read with a comma decimal separator.
//
// The operations that cannot fault are absent: ProfitDistance divides a
// finite value by 100000, and a level-step profit price moves a finite entry
// by 0.0005, which rounds back to the largest finite value at worst. A
// division by zero cannot arise either: a zero lot doubles to zero lots, so
// the remainder that the entry divides is zero too and the division is 0/0.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "luntram/ladder_command.h"

namespace luntram::test {

struct FailingLadder {
  const char* operation;  // the operation that faults
  std::string_view entry, lot, direction, pips;
  // The texts of the computed cells written before the failure, in the
  // ladder's order of writes (the two row-1 echoes are left out).
  std::vector<std::string_view> written;
  std::string_view class_name;
  std::string_view message;
};

inline constexpr std::string_view kOverflow = "Floating point overflow";
inline constexpr std::string_view kInvalid = "Invalid floating point operation";

// The largest finite value is about 1,1897315e4932 and a pips figure at most
// that, so ProfitDistance is at most about 1,19e4927.
inline const std::vector<FailingLadder> kFailingLadders = {
    // ProfitPrice[1]: the entry moved by ProfitDistance past the largest value.
    {"Buy profit price 1: entry + distance",
     "1,18973e4932",
     "0,01",
     "Buy",
     "1e4932",
     {},
     "EOverflow",
     kOverflow},
    {"Sell profit price 1: entry - distance",
     "-1,18973e4932",
     "0,01",
     "Sell",
     "1e4932",
     {},
     "EOverflow",
     kOverflow},
    // LotSize[k]: the doubled lot, at the first and at the last level; lot
    // 9,3e4929 keeps each lot sum up to level 7 finite.
    {"lot 2: lot 1 * 2",
     "1,3",
     "1e4932",
     "Buy",
     "50",
     {"1,30050", "1,29950"},
     "EOverflow",
     kOverflow},
    {"lot 8: lot 7 * 2",
     "0,5",
     "9,3e4929",
     "Buy",
     "50",
     {"0,50050",    "0,49950",   "1,86E4930", "0,49850",    "0,49800",    "3,72E4930", "0,49638",
      "0,49588",    "7,44E4930", "0,49352",   "0,49302",    "1,488E4931", "0,48983",   "0,48933",
      "2,976E4931", "0,48527",   "0,48477",   "5,952E4931", "0,47978",    "0,47928"},
     "EOverflow",
     kOverflow},
    // EntryPrice[4]: the lot sum 7e4931 + 8e4931.
    {"entry 4: lot sum + lot 4",
     "0,5",
     "1e4931",
     "Buy",
     "50",
     {"0,50050", "0,49950", "2E4931", "0,49850", "0,49800", "4E4931", "0,49638", "0,49588",
      "8E4931"},
     "EOverflow",
     kOverflow},
    // EntryPrice[2]: the target mean, ProfitDistance past the largest value.
    {"Buy entry 2: profit price - distance",
     "-1,18973e4932",
     "0,01",
     "Buy",
     "1e4932",
     {"-1,18972E4932", "-1,18973E4932", "0,02"},
     "EOverflow",
     kOverflow},
    {"Sell entry 2: profit price + distance",
     "1,18973e4932",
     "0,01",
     "Sell",
     "1e4932",
     {"1,18972E4932", "1,18973E4932", "0,02"},
     "EOverflow",
     kOverflow},
    // EntryPrice[2]: the lot sum 15 times a target mean of about 1e4931.
    {"Buy entry 2: lot sum * target",
     "1e4931",
     "5",
     "Buy",
     "50",
     {"1E4931", "1E4931", "10"},
     "EOverflow",
     kOverflow},
    {"Sell entry 2: lot sum * target",
     "-1e4931",
     "5",
     "Sell",
     "50",
     {"-1E4931", "-1E4931", "10"},
     "EOverflow",
     kOverflow},
    // EntryPrice[2]: a distance equal to the entry makes the target mean
    // exactly 0, so the remainder stays 0 and entry 1 * lot 1 = 1e4940 is the
    // first to leave the range.
    {"Buy entry 2: entry 1 * lot 1",
     "1e20",
     "1e4920",
     "Buy",
     "1e25",
     {"2E20", "1E20", "2E4920"},
     "EOverflow",
     kOverflow},
    {"Sell entry 2: entry 1 * lot 1",
     "-1e20",
     "1e4920",
     "Sell",
     "1e25",
     {"-2E20", "-1E20", "2E4920"},
     "EOverflow",
     kOverflow},
    // EntryPrice[2]: a target mean of -3e19 against an entry of 1e20 gives a
    // remainder of -9e4931 and a product of 1e4932, each finite; their
    // difference is not.
    {"Buy entry 2: remainder - entry 1 * lot 1",
     "1e20",
     "1e4912",
     "Buy",
     "1,3e25",
     {"2,3E20", "1E20", "2E4912"},
     "EOverflow",
     kOverflow},
    {"Sell entry 2: remainder - entry 1 * lot 1",
     "-1e20",
     "1e4912",
     "Sell",
     "1,3e25",
     {"-2,3E20", "-1E20", "2E4912"},
     "EOverflow",
     kOverflow},
    // EntryPrice[2]: a negative distance puts the target mean 1,4e4926
    // beyond an entry close to the largest value; the new entry lies half as
    // far again beyond the target, past the largest value.
    {"Buy entry 2: remainder / lot 2",
     "1,18973e4932",
     "0,01",
     "Buy",
     "-1,4e4931",
     {"1,18973E4932", "1,18973E4932", "0,02"},
     "EOverflow",
     kOverflow},
    {"Sell entry 2: remainder / lot 2",
     "-1,18973e4932",
     "0,01",
     "Sell",
     "-1,4e4931",
     {"-1,18973E4932", "-1,18973E4932", "0,02"},
     "EOverflow",
     kOverflow},
    // EntryPrice[2]: with zero lots the remainder is 0 too: 0 / 0.
    {"Buy entry 2: 0 / lot 2 of 0",
     "1,3",
     "0",
     "Buy",
     "50",
     {"1,30050", "1,29950", "0"},
     "EInvalidOp",
     kInvalid},
    {"Sell entry 2: 0 / lot 2 of 0",
     "1,3",
     "0",
     "Sell",
     "50",
     {"1,29950", "1,30050", "0"},
     "EInvalidOp",
     kInvalid},
};

// The panel of the ladder's n-th write (1 to 24) and the state value it shows.
inline int PanelOfWrite(int n) {
  if (n == 1) return EntryCell(1);
  if (n == 2) return LotCell(1);
  if (n == 3) return ProfitCell(1);
  const int row = (n - 4) / 3 + 2;
  switch ((n - 4) % 3) {
    case 0:
      return ProfitCell(row);
    case 1:
      return LotCell(row);
    default:
      return EntryCell(row);
  }
}

// The state value that the n-th write (3 to 24) shows.
inline const Extended& ValueOfWrite(const LadderState& state, int n) {
  if (n == 3) return state.ProfitPrice[0];
  const auto k = std::size_t((n - 4) / 3 + 1);
  switch ((n - 4) % 3) {
    case 0:
      return state.ProfitPrice[k];
    case 1:
      return state.LotSize[k];
    default:
      return state.EntryPrice[k];
  }
}

}  // namespace luntram::test
