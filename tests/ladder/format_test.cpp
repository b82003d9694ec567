#include "luntram/format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>

#include "digits.h"
#include "extended_values.h"
#include "luntram/separators.h"
#include "separators_support.h"

namespace luntram::test {
namespace {

using Limits = std::numeric_limits<Extended>;

struct FormatRow {
  std::string label;
  Extended value;
  std::string_view text;
};

// A row whose input is the extended value nearest to `decimal`.
FormatRow Near(const char* decimal, std::string_view text) {
  return {decimal, Nearest(decimal), text};
}

TEST(FormatPrice, RoundsToFiveDecimalsAndSixDigits) {
  const FormatRow kRows[] = {
      Near("1.3005", "1,30050"),
      Near("1.2988333333", "1,29883"),
      Near("1.296375", "1,29638"),  // nearest value just below the tie
      Near("1.234565", "1,23457"),  // nearest value just below the tie
      Near("110.5", "110,50000"),
      Near("110.523456", "110,52300"),
      Near("12.3456789", "12,34570"),
      Near("12.9637499999999999461", "12,96380"),  // 18 digits via the division by ten
      Near("0.123456789", "0,12346"),
      Near("1234.5", "1\u00A0234,50000"),
      Near("-1234.5", "-1\u00A0234,50000"),
      Near("12345.6", "12\u00A0345,60000"),
      Near("123456.7", "123\u00A0457,00000"),
      Near("99999.95", "100\u00A0000,00000"),
      Near("9.999995", "10,00000"),
      Near("999999.4", "999\u00A0999,00000"),
      Near("999999.5", "1E6"),
      Near("-999999.5", "-1E6"),
      Near("1234567.8", "1,23457E6"),
      Near("-0.00004", "-0,00004"),
      Near("0.000015", "0,00002"),
      Near("0.000005", "0,00001"),  // nearest value just below the tie
      Near("-0.000004", "0,00000"),
      Near("-0.000006", "-0,00001"),
      Near("-0.0000004", "0,00000"),
      Near("0", "0,00000"),
      Near("-0", "0,00000"),
      // A carry through every kept digit into a new one, and whole runs of
      // trailing zeros.
      Near("99999.995", "100\u00A0000,00000"),
      Near("0.99999951", "1,00000"),
      Near("100000", "100\u00A0000,00000"),
      Near("0.00001", "0,00001"),
      Near("0.0000049999999", "0,00000"),
      // Carries into one more integer digit at each count of them, the
      // thousand group among them, and into the first place below 1.
      Near("99.999995", "100,00000"),
      Near("999.9995", "1\u00A0000,00000"),
      Near("9999.995", "10\u00A0000,00000"),
      Near("0.0999995", "0,10000"),
      // Where the estimate of the decimal exponent leaves the range that
      // needs digits: one too low at a million, above it from 2^20, and the
      // smallest estimates that still and no longer scale.
      Near("1000000", "1E6"),
      Near("1048576", "1,04858E6"),
      Near("0.0000019", "0,00000"),
      Near("-0.00000012", "0,00000"),
      // From 10^18 on the scaled value reaches 10^18 and the estimate moves.
      Near("999999999999999999", "1E18"),
      Near("1e18", "1E18"),
      {"denormal", Limits::denorm_min(), "0,00000"},
      {"-smallest normal", -Limits::min(), "0,00000"},
      {"largest", Limits::max(), "1,18973E4932"},
      {"infinity", Limits::infinity(), "INF"},
      {"-infinity", -Limits::infinity(), "-INF"},
      {"NaN", Limits::quiet_NaN(), "NAN"},
      {"-NaN", -Limits::quiet_NaN(), "NAN"},
      // Exponent field all ones with the integer bit clear reads as infinity.
      {"pseudo-infinity", FromBits({0x7FFF, 0x4000000000000000}), "INF"},
      {"-pseudo-infinity", FromBits({0xFFFF, 0}), "-INF"},
  };
  for (const FormatRow& row : kRows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(FormatPrice(row.value, kCommaNoBreakSpace), row.text);
  }
}

TEST(FormatLot, ShowsUpToFifteenDigitsWithoutTrailingZeros) {
  const Extended kTenth = Nearest("0.1");
  const Extended kOne = 1;
  const FormatRow kRows[] = {
      Near("0.02", "0,02"),
      Near("0.04", "0,04"),
      Near("1.28", "1,28"),
      Near("640", "640"),
      Near("100", "100"),
      {"0.1 * 3", kTenth * 3, "0,3"},
      {"1 / 3", kOne / 3, "0,333333333333333"},
      {"2 / 3", 2 * kOne / 3, "0,666666666666667"},
      Near("-2.56", "-2,56"),
      Near("0.0001", "0,0001"),
      Near("0.00001", "1E-5"),
      Near("0.00009999", "9,999E-5"),
      Near("1.5e-7", "1,5E-7"),
      Near("1e14", "100000000000000"),
      Near("1e15", "1E15"),
      Near("999999999999999.5", "1E15"),
      Near("1e20", "1E20"),
      Near("1234567890123456", "1,23456789012346E15"),
      // Carries into a new digit; trailing zeros on both sides of the
      // eighth digit; fifteen digits without one.
      Near("9.9999999999999995", "10"),
      Near("0.99999999999999951", "1"),
      Near("1234567890", "1234567890"),
      Near("120000000000000", "120000000000000"),
      Near("123456789012345", "123456789012345"),
      Near("0.000123456789012345", "0,000123456789012345"),
      Near("99999999999999999999", "1E20"),
      // Three digits, seven, eight, and texts of eight bytes and more.
      Near("-0.0012", "-0,0012"),
      Near("1.2345", "1,2345"),
      Near("-1234567", "-1234567"),
      Near("12345678", "12345678"),
      Near("0.0001234567", "0,0001234567"),
      Near("-0.0001", "-0,0001"),
      {"smallest normal", Limits::min(), "3,36210314311209E-4932"},
      Near("0", "0"),
      Near("-0", "0"),
      {"denormal", Limits::denorm_min(), "0"},
      {"largest", Limits::max(), "1,18973149535723E4932"},
      {"infinity", Limits::infinity(), "INF"},
      {"-infinity", -Limits::infinity(), "-INF"},
      {"NaN", Limits::quiet_NaN(), "NAN"},
  };
  for (const FormatRow& row : kRows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(FormatLot(row.value, kCommaNoBreakSpace), row.text);
  }
}

enum class Form { Price, Lot };

struct SeparatorRow {
  std::string_view decimal;
  std::string_view thousand;
  Form form;
  const char* value;  // decimal text of the input
  std::string_view text;
};

TEST(FormatSeparators, WriteEachMarkAsItIs) {
  const SeparatorRow kRows[] = {
      {".", ",", Form::Price, "1.3005", "1.30050"},
      {".", ",", Form::Price, "1234.5", "1,234.50000"},
      // Eight bytes and nine: the short text is stored as one word.
      {".", ",", Form::Price, "-1.3005", "-1.30050"},
      {".", ",", Form::Price, "-12.3457", "-12.34570"},
      {".", ",", Form::Price, "-123456.7", "-123,457.00000"},
      {".", ",", Form::Lot, "0.02", "0.02"},
      {",", "", Form::Price, "1234.5", "1234,50000"},
      {",", "\u202F", Form::Price, "1234.5", "1\u202F234,50000"},
      {",", "\u202F", Form::Price, "-123456.7", "-123\u202F457,00000"},
      {"\u066B", "\u00A0", Form::Price, "1.3005", "1\u066B30050"},
      {"\u066B", "\u00A0", Form::Lot, "2.56", "2\u066B56"},
      {"\u066B", "\u00A0", Form::Lot, "1.5e-7", "1\u066B5E-7"},
      {"\U0001F4B1", "", Form::Lot, "0.01", "0\U0001F4B101"},
      {"\U0001F4B1", "", Form::Lot, "-0.001", "-0\U0001F4B1001"},
      {"", "\u00A0", Form::Price, "1234.5", "1\u00A023450000"},
  };
  for (const SeparatorRow& row : kRows) {
    SCOPED_TRACE(std::string(row.value) + " with \"" + std::string(row.decimal) + "\" \"" +
                 std::string(row.thousand) + '"');
    const NumberFormat format{Mark(row.decimal), Mark(row.thousand)};
    const Extended value = Nearest(row.value);
    EXPECT_EQ(row.form == Form::Price ? FormatPrice(value, format) : FormatLot(value, format),
              row.text);
  }
}

class FormatWithRegionalSeparators : public RegionalSeparatorsRestored {};

TEST_F(FormatWithRegionalSeparators, TakesTheCurrentPair) {
  SetRegionalSeparators({Mark("."), Mark(",")});
  EXPECT_EQ(FormatPrice(Nearest("1234.5")), "1,234.50000");
  EXPECT_EQ(FormatLot(Nearest("0.02")), "0.02");
  SetRegionalSeparators(kCommaNoBreakSpace);
  EXPECT_EQ(FormatPrice(Nearest("1234.5")), "1\u00A0234,50000");
  EXPECT_EQ(FormatLot(Nearest("0.02")), "0,02");
}

struct DigitsRow {
  std::string label;
  Extended value;
  int significant_limit;
  int decimal_limit;
  int exponent;
  bool negative;
  std::string_view digits;
};

TEST(GenerateDigits, RoundsTwiceAndMarksNonFiniteValues) {
  constexpr int kAll = detail::kNoDecimalLimit;
  const Extended kTwoStage = Nearest("12.9637499999999999461");
  const DigitsRow kRows[] = {
      // The estimate D = 1 is one too low: 129637499999999999.46... is
      // rounded to 19 digits, divided by ten and rounded again (ties to even)
      // to 129637500000000000, whose cut at six digits rounds up.
      {"12.96374999... price", kTwoStage, 6, 5, 2, false, "129638"},
      {"12.96374999... all", kTwoStage, 17, kAll, 2, false, "1296375"},
      {"1.296375 price", Nearest("1.296375"), 6, 5, 1, false, "129638"},
      // Its 19-digit integer 1106197094021714345 is a tie of the division by
      // ten; the even quotient ...434 stays, so the 17th digit is not rounded
      // up (ties away from zero would give ...435 and "...144").
      {"division tie to even", FromBits({0x4002, 0xB0FDD53D988F5E88}), 17, kAll, 2, false,
       "11061970940217143"},
      {"999999.5 carry", Nearest("999999.5"), 6, 5, 7, false, "1"},
      {"-0.000004 no digit left", Nearest("-0.000004"), 6, 5, -5, false, ""},
      {"-0.000006 cut at zero rounds up", Nearest("-0.000006"), 6, 5, -4, true, "1"},
      {"-0.0000004 cut below zero", Nearest("-0.0000004"), 6, 5, 0, false, ""},
      {"negative zero", Nearest("-0"), 15, kAll, 0, false, ""},
      {"denormal", Limits::denorm_min(), 15, kAll, 0, false, ""},
      {"-infinity", -Limits::infinity(), 15, kAll, detail::DigitRecord::kInfinity, true, ""},
      {"-NaN", -Limits::quiet_NaN(), 15, kAll, detail::DigitRecord::kNotANumber, false, ""},
  };
  for (const DigitsRow& row : kRows) {
    SCOPED_TRACE(row.label);
    const detail::DigitRecord record =
        detail::GenerateDigits(row.value, row.significant_limit, row.decimal_limit);
    EXPECT_EQ(record.exponent, row.exponent);
    EXPECT_EQ(record.negative, row.negative);
    EXPECT_EQ(record.Digits(), row.digits);
  }
}

// Digit generation keeps at most 17 digits and a rounding digit of the 18.
TEST(GenerateDigitsDeathTest, StopsOnADigitLimitBeyondTheStringInDebugBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are compiled out";
#else
  EXPECT_DEATH(detail::GenerateDigits(1, detail::DigitRecord::kMaxDigits, 5), "kMaxDigits");
  EXPECT_DEATH(detail::GenerateDigits(1, -1, 5), "significant_limit");
#endif
}

}  // namespace
}  // namespace luntram::test
