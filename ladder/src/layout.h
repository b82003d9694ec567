// The two text layouts of a digit record, written into a caller's buffer of
// kFormattedCapacity bytes; each returns the end of its text. Digit runs go
// out in whole 8-byte words, so bytes past the end of the text, within the
// buffer, may be overwritten.
#pragma once

#include "digits.h"
#include "luntram/separators.h"

namespace luntram::detail {

// The grouped layout's decimal places and the largest exponent it takes:
// the price form's, with at most one thousand separator.
inline constexpr int kGroupedPlaces = 5;
inline constexpr int kMaxGroupedExponent = 6;

// No trailing zeros; scientific ("1,5E-7") when the exponent lies above
// significant_limit or below -3. significant_limit is below 18.
char* WriteGeneral(char* out, const DigitRecord& record, int significant_limit,
                   const NumberFormat& format) noexcept;

// kGroupedPlaces decimal places, thousand groups: "1 234,50000". Written
// from the rounded integer |value| * 10^kGroupedPlaces itself, which lies
// below 10^(kMaxGroupedExponent + kGroupedPlaces).
char* WriteGrouped(char* out, FixedDigits value, const NumberFormat& format) noexcept;

}  // namespace luntram::detail
