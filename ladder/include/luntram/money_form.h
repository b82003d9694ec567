// Extended value to the money form: sums of money and percentages.
#pragma once

#include <string>

#include "luntram/extended.h"
#include "luntram/separators.h"

namespace luntram {

// Money form: the price form's digit generation and rounding with a
// significant-digit limit of 18 and 2 decimal places, written in the grouped
// layout with exactly 2 decimal places and every integer digit
// ("1 300,00", "-0,05", "123 456 789 012 345 678 000,00"); "INF", "-INF",
// "NAN" for the non-finite values. Never fails.
std::string FormatMoney(const Extended& value);
std::string FormatMoney(const Extended& value, const NumberFormat& format);

}  // namespace luntram
