/*
 * Checks extended arithmetic against tables of operands, first for exact result bits and then for
 * the failures that faults raise. The remaining tests cover what happens to such a failure
 * afterwards: its place in the exception hierarchy, the class name it reports and the text an
 * error box makes of its message. Rows carry a label or message that is printed on a mismatch, so
 * one loop can serve many cases.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "expect_failure.h"
#include "extended_values.h"
#include "fault_rows.h"
#include "luntram/errors.h"
#include "luntram/extended.h"

namespace luntram::test {
namespace {

struct ExactRow {
  const char* label;
  Operation operation;
  Extended a;
  Extended b;
  // Sign and exponent first, then the significand with its explicit top bit. 5 - 3 = 2 is 0x4000,
  // one above the exponent 0x3FFF of 1. For 1 / 3 the bits cut off exceed half a unit, so the last
  // digit goes up from A to B.
  ExtendedBits expected;
};

// Exact results rounded once to the 64-bit significand, ties to even;
// underflows give denormals or zero without a fault.
const ExactRow kExactRows[] = {
    {"5 - 3", Sub, 5, 3, {0x4000, 0x8000000000000000}},
    {"3 - 5", Sub, 3, 5, {0xC000, 0x8000000000000000}},
    {"6 / 3", Div, 6, 3, {0x4000, 0x8000000000000000}},
    {"1 / 3", Div, 1, 3, {0x3FFD, 0xAAAAAAAAAAAAAAAB}},
    {"2 / 3", Div, 2, 3, {0x3FFE, 0xAAAAAAAAAAAAAAAB}},
    {"1 + 2^-64 tie to even below", Add, 1, 0x1p-64L, {0x3FFF, 0x8000000000000000}},
    {"(1 + 2^-63) + 2^-64 tie to even above",
     Add,
     0x1.0000000000000002p0L,
     0x1p-64L,
     {0x3FFF, 0x8000000000000002}},
    {"1 - 2^-65 tie to even", Sub, 1, 0x1p-65L, {0x3FFF, 0x8000000000000000}},
    {"(1 + 2^-32)^2 tie to even",
     Mul,
     0x1.00000001p0L,
     0x1.00000001p0L,
     {0x3FFF, 0x8000000100000000}},
    {"(1 + 2^-63)^2",
     Mul,
     0x1.0000000000000002p0L,
     0x1.0000000000000002p0L,
     {0x3FFF, 0x8000000000000002}},
    {"min * min underflows to +0", Mul, Limits::min(), Limits::min(), {0x0000, 0}},
    {"-min * min underflows to -0", Mul, -Limits::min(), Limits::min(), {0x8000, 0}},
    {"min / 4 is denormal", Div, Limits::min(), 4, {0x0000, 0x2000000000000000}},
    {"denormal operands", Add, Limits::denorm_min(), Limits::denorm_min(), {0x0000, 2}},
    {"min - denorm_min", Sub, Limits::min(), Limits::denorm_min(), {0x0000, 0x7FFFFFFFFFFFFFFF}},
};

TEST(CheckedArithmetic, RoundsOnceToNearestEvenInOperandOrder) {
  for (const ExactRow& row : kExactRows) {
    SCOPED_TRACE(row.label);
    // Bits are compared because +0 and -0 are equal as numbers, and the underflow rows differ only
    // in that sign.
    EXPECT_EQ(BitsOf(row.operation(row.a, row.b)), row.expected);
  }
}

TEST(CheckedArithmetic, FaultRaisesItsFailureBeforeTheResultIsStored) {
  for (const FaultRow& row : kFaultRows) {
    SCOPED_TRACE(row.label);
    // A marker value: it survives only if the exception leaves the operation before the assignment
    // takes place.
    Extended destination = 7;
    EXPECT_TRUE(
        FailsWith([&] { destination = row.operation(row.a, row.b); }, row.class_name, row.message));
    EXPECT_EQ(destination, 7);
    // Raising must leave the control word intact and no fault flag set, or the next row would
    // start from a disturbed state.
    EXPECT_TRUE(detail::ProgramEnvironmentLoaded());
  }
}

// Handlers depend on these relations: one for EMathError takes all three arithmetic faults, while
// one for EExternal lets a conversion failure pass. A break stops the build.
static_assert(std::is_base_of_v<Exception, EConvertError>);
static_assert(!std::is_base_of_v<EExternal, EConvertError>);
static_assert(std::is_base_of_v<Exception, EExternal>);
static_assert(std::is_base_of_v<EExternal, EMathError>);
static_assert(std::is_base_of_v<EMathError, EInvalidOp>);
static_assert(std::is_base_of_v<EMathError, EZeroDivide>);
static_assert(std::is_base_of_v<EMathError, EOverflow>);

TEST(FailureClasses, ReportTheirOwnNameThroughTheBase) {
  const Exception plain("x");
  const EConvertError convert("x");
  const EExternal external("x");
  const EMathError math("x");
  const EInvalidOp invalid;
  const EZeroDivide zero_divide;
  const EOverflow overflow;
  const struct {
    // A reference keeps the derived object whole; a copy would be sliced down to Exception and
    // lose the class under test.
    const Exception& failure;
    std::string_view name;
  } kRows[] = {
      {plain, "Exception"},    {convert, "EConvertError"}, {external, "EExternal"},
      {math, "EMathError"},    {invalid, "EInvalidOp"},    {zero_divide, "EZeroDivide"},
      {overflow, "EOverflow"},
  };
  for (const auto& row : kRows) {
    EXPECT_EQ(std::string_view(row.failure.ClassName()), row.name);
    EXPECT_STREQ(row.failure.what(), row.failure.Message().c_str());
  }
}

// The last character decides, against the code of the period, 0x2E. A slash is 0x2F and gets a
// period; a hyphen, 0x2D, does not. The Cyrillic word ends in byte 0xB0, which has to count as
// large, not as a negative char. An empty message stays empty.
TEST(ErrorBoxText, AddsAPeriodAfterCharactersAboveThePeriod) {
  const struct {
    std::string_view message;
    std::string_view text;
  } kRows[] = {
      {"abc", "abc."},
      {"x.", "x."},
      {"f(x)", "f(x)"},
      {"Stop!", "Stop!"},
      {"trailing ", "trailing "},
      {"a-", "a-"},
      {"a,", "a,"},
      {"line\n", "line\n"},
      {"a/", "a/."},
      {"5", "5."},
      {"a~", "a~."},
      {"\xD1\x86\xD0\xB5\xD0\xBD\xD0\xB0", "\xD1\x86\xD0\xB5\xD0\xBD\xD0\xB0."},  // "цена"
      {"", ""},
      {"'' is not a valid floating point value", "'' is not a valid floating point value."},
      {"Floating point overflow", "Floating point overflow."},
  };
  for (const auto& row : kRows) EXPECT_EQ(ErrorBoxText(row.message), row.text) << row.message;
}

}  // namespace
}  // namespace luntram::test
