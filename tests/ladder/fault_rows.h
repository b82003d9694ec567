// Operations that fail, with the failure each raises.
#pragma once

#include <limits>
#include <string_view>

#include "luntram/extended.h"

namespace luntram::test {

using Operation = Extended (*)(Extended, Extended);
using Limits = std::numeric_limits<Extended>;

// One call, operation(a, b), with a on the left: for Sub and Div the order decides the result.
struct FaultRow {
  const char* label;
  Operation operation;
  Extended a;
  Extended b;
  // Views own no text, so a row must point at storage that outlives the table, as string literals
  // do.
  std::string_view class_name;
  std::string_view message;
};

// A zero divisor alone does not settle the class: 0 / 0 is invalid, 1 / 0 a division by zero. The
// divisor -0.0L is a floating literal because an integer -0 loses its sign.
inline const FaultRow kFaultRows[] = {
    {"1 / 0", Div, 1, 0, "EZeroDivide", "Floating point division by zero"},
    {"-1 / -0", Div, -1, -0.0L, "EZeroDivide", "Floating point division by zero"},
    {"0 / 0", Div, 0, 0, "EInvalidOp", "Invalid floating point operation"},
    {"inf - inf", Sub, Limits::infinity(), Limits::infinity(), "EInvalidOp",
     "Invalid floating point operation"},
    {"0 * inf", Mul, 0, Limits::infinity(), "EInvalidOp", "Invalid floating point operation"},
    {"max + max", Add, Limits::max(), Limits::max(), "EOverflow", "Floating point overflow"},
    {"-max - max", Sub, -Limits::max(), Limits::max(), "EOverflow", "Floating point overflow"},
    {"max * 2", Mul, Limits::max(), 2, "EOverflow", "Floating point overflow"},
    {"max / 0.5", Div, Limits::max(), 0.5L, "EOverflow", "Floating point overflow"},
};

}  // namespace luntram::test
