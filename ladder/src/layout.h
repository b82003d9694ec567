// The two text layouts of a digit record, written into a caller's buffer of
// kFormattedCapacity bytes; each returns the end of its text. Digit runs go
// out in whole 8-byte words, so bytes past the end of the text, within the
// buffer, may be overwritten.
#pragma once

#include "digits.h"
#include "luntram/separators.h"

namespace luntram::detail {

// Limits of the grouped layout, within which its word copies stay inside the
// record's padded digits.
inline constexpr int kMaxGroupedExponent = 16;
inline constexpr int kMaxGroupedPlaces = 8;

// Fixed decimal places, thousand groups: "1 234,50000". The record's exponent
// is at most kMaxGroupedExponent, decimal_places at most kMaxGroupedPlaces.
char* WriteGrouped(char* out, const DigitRecord& record, int decimal_places,
                   const NumberFormat& format) noexcept;

// No trailing zeros; scientific ("1,5E-7") when the exponent lies above
// significant_limit or below -3. significant_limit is below 18.
char* WriteGeneral(char* out, const DigitRecord& record, int significant_limit,
                   const NumberFormat& format) noexcept;

}  // namespace luntram::detail
