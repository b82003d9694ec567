// The two text layouts of a digit record.
#pragma once

#include <string>

#include "digits.h"
#include "luntram/separators.h"

namespace luntram::detail {

// Fixed decimal places, thousand groups: "1 234,50000". The record's exponent
// and decimal_places are at most 18.
std::string GroupedLayout(const DigitRecord& record, int decimal_places,
                          const NumberFormat& format);

// No trailing zeros; scientific ("1,5E-7") when the exponent lies above
// significant_limit or below -3. significant_limit <= 18.
std::string GeneralLayout(const DigitRecord& record, int significant_limit,
                          const NumberFormat& format);

}  // namespace luntram::detail
