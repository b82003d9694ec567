// Extended value to the two display forms of the ladder.
#pragma once

#include <cstddef>
#include <string>

#include "luntram/extended.h"
#include "luntram/separators.h"

namespace luntram {

// Price form: at most 6 significant digits, exactly 5 decimal places,
// thousand grouping; "1,23457E6" from 1000000 up. Never fails.
std::string FormatPrice(const Extended& value);
std::string FormatPrice(const Extended& value, const NumberFormat& format);

// Lot form: up to 15 significant digits, no trailing zeros, scientific
// outside 1E-4 .. 15 integer digits. Never fails.
std::string FormatLot(const Extended& value);
std::string FormatLot(const Extended& value, const NumberFormat& format);

// Room for any text of either form; the longest has 26 bytes: a sign, 15
// digits, a decimal separator of 4 bytes and the exponent "E-4951".
inline constexpr std::size_t kFormattedCapacity = 64;

// The same texts written into `out`, which holds kFormattedCapacity bytes;
// they return the end of the text. For callers that only pass it on. The
// value is read where it is stored: a copy of a just-computed 10-byte value
// through the stack waits for the stores to reach the cache.
char* FormatPriceTo(char* out, const Extended& value, const NumberFormat& format) noexcept;
char* FormatLotTo(char* out, const Extended& value, const NumberFormat& format) noexcept;

}  // namespace luntram
