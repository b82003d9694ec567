// The two text layouts of a digit record.
#pragma once

#include <string>

#include "digits.h"
#include "luntram/separators.h"

namespace luntram::detail {

// Fixed decimal places, thousand groups: "1 234,50000".
void AppendGrouped(std::string& out, const DigitRecord& record, int decimal_places,
                   const NumberFormat& format);

// No trailing zeros; scientific ("1,5E-7") when the exponent lies above
// significant_limit or below -3.
void AppendGeneral(std::string& out, const DigitRecord& record, int significant_limit,
                   const NumberFormat& format);

}  // namespace luntram::detail
