// The power-of-ten table and the scaling shared by parsing and formatting.
#pragma once

#include "luntram/extended.h"

namespace luntram::detail {

#include "pow10_table.inc"

// Index of 10^(32k) and 10^(512k) in kPow10Table.
inline constexpr int kPow10By32Base = 31;   // k = 1..15 -> 32..46
inline constexpr int kPow10By512Base = 46;  // k = 1..9  -> 47..55

// Below this exponent the scaled value is +0; the callers never ask for
// this much upward.
inline constexpr int kScaleLimit = 5120;

// x * 10^n (x / 10^-n for n < 0) by up to three rounded steps with table
// entries: 10^(n mod 32), 10^(32 * ((n div 32) mod 16)), 10^(512 * (n div 512)).
// Requires n < kScaleLimit.
Extended ScaleByPow10(Extended x, long n) noexcept;

}  // namespace luntram::detail
