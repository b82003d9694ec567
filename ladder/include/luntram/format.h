// Extended value to the two display forms of the ladder.
#pragma once

#include <string>

#include "luntram/extended.h"
#include "luntram/separators.h"

namespace luntram {

// Price form: at most 6 significant digits, exactly 5 decimal places,
// thousand grouping; "1,23457E6" from 1000000 up. Never fails.
std::string FormatPrice(Extended value);
std::string FormatPrice(Extended value, const NumberFormat& format);

// Lot form: up to 15 significant digits, no trailing zeros, scientific
// outside 1E-4 .. 15 integer digits. Never fails.
std::string FormatLot(Extended value);
std::string FormatLot(Extended value, const NumberFormat& format);

}  // namespace luntram
