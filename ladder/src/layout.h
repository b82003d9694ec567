// The two text layouts of a digit record, written into a caller's buffer of
// kFormattedCapacity bytes; each returns the end of its text.
#pragma once

#include "digits.h"
#include "luntram/separators.h"

namespace luntram::detail {

// Fixed decimal places, thousand groups: "1 234,50000". The record's exponent
// and decimal_places are at most 18.
char* WriteGrouped(char* out, const DigitRecord& record, int decimal_places,
                   const NumberFormat& format) noexcept;

// No trailing zeros; scientific ("1,5E-7") when the exponent lies above
// significant_limit or below -3. significant_limit is at most 18.
char* WriteGeneral(char* out, const DigitRecord& record, int significant_limit,
                   const NumberFormat& format) noexcept;

}  // namespace luntram::detail
