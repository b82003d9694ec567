#include "luntram/parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "expect_failure.h"
#include "extended_values.h"
#include "luntram/errors.h"
#include "luntram/separators.h"
#include "pow10.h"
#include "separators_support.h"

namespace luntram::test {
namespace {

using namespace std::string_literals;

// A single marker for refusal that converts to an empty optional of either expected type,
// ExtendedBits or Extended.
constexpr std::nullopt_t kRejected = std::nullopt;

// Appends by length rather than through a format string or C string, so percent signs and NUL
// bytes in the text reach the expected message unchanged.
std::string RejectionOf(std::string_view text) {
  std::string message = "'";
  message.append(text);
  message.append("' is not a valid floating point value");
  return message;
}

// The conversion failure, its message quoting the whole text.
::testing::AssertionResult Rejects(std::string_view text, Separator decimal) {
  return FailsWith([&] { ParseExtended(text, decimal); }, "EConvertError", RejectionOf(text));
}

struct ParseRow {
  std::string_view text;
  std::string_view decimal;
  std::optional<ExtendedBits> expected;  // kRejected: the conversion failure

  // Gives a failed table case a readable parameter, for instance "1,3" with ".", where the test
  // library would otherwise print raw bytes.
  friend std::ostream& operator<<(std::ostream& out, const ParseRow& row) {
    return out << '"' << row.text << "\" with \"" << row.decimal << '"';
  }
};

// Accepted texts give the extended value nearest to their decimal number
// unless the row says Below/Above: there the digit string beyond 2^64 or a
// rounded power of ten (10^28 and up) moves the result one unit of the last
// significand bit.
const ParseRow kParseRows[] = {
    // Rows from tools/oracle_parse.py.
    {"1,30000", ",", ExtendedBits{0x3FFF, 0xA666666666666666}},
    {"1,3", ",", ExtendedBits{0x3FFF, 0xA666666666666666}},
    {"0,01", ",", ExtendedBits{0x3FF8, 0xA3D70A3D70A3D70A}},
    {"50", ",", ExtendedBits{0x4004, 0xC800000000000000}},
    {" 1,3 ", ",", ExtendedBits{0x3FFF, 0xA666666666666666}},
    {"1,3e2", ",", ExtendedBits{0x4006, 0x8200000000000000}},
    {"1,3E+2", ",", ExtendedBits{0x4006, 0x8200000000000000}},
    {"13e1", ",", ExtendedBits{0x4006, 0x8200000000000000}},
    {"+5", ",", ExtendedBits{0x4001, 0xA000000000000000}},
    {"5,", ",", ExtendedBits{0x4001, 0xA000000000000000}},
    {"+,5", ",", ExtendedBits{0x3FFE, 0x8000000000000000}},
    {",", ",", ExtendedBits{0x0000, 0x0000000000000000}},
    {" , ", ",", ExtendedBits{0x0000, 0x0000000000000000}},
    {",e5", ",", ExtendedBits{0x0000, 0x0000000000000000}},
    {"-0", ",", ExtendedBits{0x8000, 0x0000000000000000}},
    {"-,", ",", ExtendedBits{0x8000, 0x0000000000000000}},
    {"-0e7", ",", ExtendedBits{0x8000, 0x0000000000000000}},
    {"1e", ",", ExtendedBits{0x3FFF, 0x8000000000000000}},
    {"1E+", ",", ExtendedBits{0x3FFF, 0x8000000000000000}},
    {"1e-", ",", ExtendedBits{0x3FFF, 0x8000000000000000}},
    {"1, ", ",", ExtendedBits{0x3FFF, 0x8000000000000000}},
    {"1e0000000000003", ",", ExtendedBits{0x4008, 0xFA00000000000000}},
    {"1e0500", ",", ExtendedBits{0x467B, 0xF9B2FF649B8695D7}},  // parse steps; the nearest value
    {"1e500", ",", ExtendedBits{0x467B, 0xF9B2FF649B8695D7}},   // parse steps; the nearest value
    {"1e4932", ",", ExtendedBits{0x7FFE, 0xD72CB2A95C7EF6CD}},  // parse steps; the nearest value
    {"0e4999", ",", ExtendedBits{0x0000, 0x0000000000000000}},
    {"1e-4999", ",", ExtendedBits{0x0000, 0x0000000000000000}},
    {"-1e-4999", ",", ExtendedBits{0x8000, 0x0000000000000000}},
    {"1e-4950", ",", ExtendedBits{0x0000, 0x0000000000000003}},
    {"1e-30", ",", Below(ExtendedBits{0x3F9B, 0xA2425FF75E14FC32})},
    {"1e33", ",", Above(ExtendedBits{0x406C, 0xC5371912364CE305})},
    {"184467440737095516175", ",", Below(ExtendedBits{0x4042, 0xA000000000000001})},
    {"18446744073709551615", ",", ExtendedBits{0x403E, 0xFFFFFFFFFFFFFFFF}},
    {"18446744073709551616", ",", ExtendedBits{0x403F, 0x8000000000000000}},
    {"1.3", ".", ExtendedBits{0x3FFF, 0xA666666666666666}},
    {"50", ".", ExtendedBits{0x4004, 0xC800000000000000}},
    {"1e4933", ",", kRejected},
    {"2e4932", ",", kRejected},
    {"1e4999", ",", kRejected},
    {"1e5000", ",", kRejected},
    {"0e5000", ",", kRejected},
    {"1e-5000", ",", kRejected},
    {"1.3", ",", kRejected},
    {"1 300,5", ",", kRejected},
    {"", ",", kRejected},
    {"   ", ",", kRejected},
    {"+", ",", kRejected},
    {"-", ",", kRejected},
    {"e5", ",", kRejected},
    {"+-1", ",", kRejected},
    {"- 1", ",", kRejected},
    {"1,,3", ",", kRejected},
    {"1,3,", ",", kRejected},
    {"1 e5", ",", kRejected},
    {"1e 5", ",", kRejected},
    {"1e+-5", ",", kRejected},
    {"1,3x", ",", kRejected},
    {"1 ,3", ",", kRejected},
    {"1, 3", ",", kRejected},
    {"50%", ",", kRejected},
    {"inf", ",", kRejected},
    {"0x1p3", ",", kRejected},
    {"1,3", ".", kRejected},
    {"1,30000", ".", kRejected},
    {"0,01", ".", kRejected},
};

class ParseTable : public ::testing::TestWithParam<ParseRow> {};

// Comparing bits tells -0 from 0, which ordinary equality would not. In the table, spaces are
// allowed only around the number, a lone mark counts as zero, and an exponent sign without digits
// counts as exponent 0. An exponent of 5000 or more is refused in either direction, even for
// 0e5000, while 1e-4999 quietly becomes zero.
TEST_P(ParseTable, GivesExactBitsOrQuotesTheText) {
  const ParseRow& row = GetParam();
  const Separator decimal = Mark(row.decimal);
  if (row.expected) {
    EXPECT_EQ(BitsOf(ParseExtended(row.text, decimal)), *row.expected);
  } else {
    EXPECT_TRUE(Rejects(row.text, decimal));
  }
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, ParseTable, ::testing::ValuesIn(kParseRows));

TEST(ParseMessage, KeepsTheWholeTextByteForByte) {
  // The s suffix keeps the text with the NUL at its full three characters; as a plain literal it
  // would end after the 1. The tab and no-break space cases show that only ordinary spaces are
  // skipped at the ends. The last text shows that a message of over 100000 characters is not
  // shortened.
  const std::string kTexts[] = {
      "1.3",
      "",
      "   ",
      "50%",
      "%s%d%n",
      " \xD1\x86\xD0\xB5\xD0\xBD\xD0\xB0 ",  // " цена "
      "1\0002"s,                             // an embedded NUL byte
      "\t1",
      "1\xC2\xA0",  // a trailing no-break space
      "\xC2\xA0"
      "1",
      std::string(100000, '7') + "x",
  };
  for (const std::string& text : kTexts) {
    // Limits the trace label only; the comparison below uses the full text.
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_TRUE(Rejects(text, Mark(",")));
  }
  // These two messages are written out in full, so a mistake in RejectionOf cannot hide the same
  // mistake in the parser.
  EXPECT_TRUE(FailsWith([] { ParseExtended("50%", Mark(",")); }, "EConvertError",
                        "'50%' is not a valid floating point value"));
  EXPECT_TRUE(FailsWith([] { ParseExtended("", Mark(",")); }, "EConvertError",
                        "'' is not a valid floating point value"));
}

TEST(ParseOverflow, InTheDigitsRejectsEvenWhenTheScaleWouldBringItBack) {
  // 4933 nines are close to 1e4933, above the largest finite extended value of about 1.19e4932.
  // With e-4000 the number itself would be near 1e933 and fit easily, but it is still refused. The
  // third text has a scale of 10^-5200 and the fourth 10^-5199, from 200 fraction digits plus the
  // exponent 4999.
  const std::string nines(4933, '9');
  // Scales of 10^-5120 and below give zero whatever they are given, so the
  // last two texts would come out as zero if the overflow were not sticky.
  const std::string kTexts[] = {
      nines + "," + std::string(4000, '9'),
      nines + "e-4000",
      nines + "," + std::string(5200, '0'),
      nines + "," + std::string(200, '9') + "e-4999",
      // Past the overflow the rest is only scanned: a later fault in the
      // syntax gives the same message, which still quotes the whole text.
      nines + std::string(1000, '1') + "x",
      nines + ",5,5",
      nines + "e5q",
      nines + "  -",
      std::string(200000, '8') + "," + std::string(200000, '8') + "e",
  };
  for (const std::string& text : kTexts) EXPECT_TRUE(Rejects(text, Mark(",")));
  // One digit fewer stays below the largest finite value.
  const Extended below_limit = ParseExtended(std::string(4932, '9'), Mark(","));
  EXPECT_TRUE(detail::IsFinite(below_limit));
  // Being finite is not enough, as a wrong small number would pass too. 4932 nines are just under
  // 1e4932, so the result must exceed 9.99e4931.
  EXPECT_GT(below_limit, Nearest("9.99e4931"));
}

// Expected results are ordinary values here, turned into bits by the test, since the rows are
// about recognising the mark rather than about rounding.
struct SeparatorRow {
  std::string_view decimal;
  std::string_view text;
  std::optional<Extended> expected;
};

TEST(ParseSeparator, EmptyAcceptsNoFractionAndMultiByteMarksWork) {
  const Extended kOnePointThree = Nearest("1.3");
  // With an empty mark, whole numbers and exponents still work but no character can start a
  // fraction. A longer mark must match in all its bytes, so its first byte or first two bytes
  // alone are refused. The literals are split after the mark because a hexadecimal escape would
  // otherwise take in the following digit 3.
  const SeparatorRow kRows[] = {
      {"", "13", 13},
      {"", " 13e1 ", 130},
      {"", "1,3", kRejected},
      {"", "1.3", kRejected},
      {"", ",", kRejected},
      {"\xD9\xAB",
       "1\xD9\xAB"
       "3",
       kOnePointThree},  // U+066B ARABIC DECIMAL SEPARATOR
      {"\xD9\xAB", "\xD9\xAB", 0},
      {"\xD9\xAB", "-1\xD9\xAB", -1},
      {"\xD9\xAB", "1,3", kRejected},
      {"\xD9\xAB",
       "1\xD9"
       "3",
       kRejected},  // the lead byte alone
      {"\xE2\x8E\x96",
       "1\xE2\x8E\x96"
       "3e1",
       13},  // U+2396, three bytes
      {"\xE2\x8E\x96",
       "1\xE2\x8E"
       "3",
       kRejected},
  };
  for (const SeparatorRow& row : kRows) {
    SCOPED_TRACE(std::string(row.text) + " with \"" + std::string(row.decimal) + '"');
    if (row.expected) {
      EXPECT_EQ(BitsOf(ParseExtended(row.text, Mark(row.decimal))), BitsOf(*row.expected));
    } else {
      EXPECT_TRUE(Rejects(row.text, Mark(row.decimal)));
    }
  }
}

// The digit string as an integer, scaled by one rounded product or quotient
// with an exact power of ten, the way the parse's steps define it: for every
// string below 2^64 and every scale from -27 to 27 the parse must give the
// same bits, however it computes them. The strings run over all lengths up
// to 20 digits, with the decimal mark at every place and exponents that move
// the scale past both ends of the exact powers.
TEST(ParseScaling, GivesTheOneRoundedStepOfTheDigitsAndThePowerOfTen) {
  std::mt19937_64 random(20270103);
  int compared = 0;
  for (int round = 0; round < 20000; ++round) {
    const int bits = 1 + int(random() % 64);
    const std::uint64_t digits =
        bits == 64 ? random() : random() & ((std::uint64_t{1} << bits) - 1);
    std::string text = std::to_string(digits);
    const int fraction = int(random() % (text.size() + 3));
    if (std::size_t(fraction) >= text.size())
      text.insert(0, std::size_t(fraction) + 1 - text.size(), '0');
    text.insert(text.size() - std::size_t(fraction), ",");
    const int exponent = int(random() % 41) - 20;
    if (round % 4 != 0) text += "e" + std::to_string(exponent);
    const int scale = (round % 4 != 0 ? exponent : 0) - fraction;
    if (scale < -27 || scale > 27) continue;
    SCOPED_TRACE(text);
    const Extended expected = detail::ScaleByPow10(static_cast<Extended>(digits), scale);
    ASSERT_EQ(BitsOf(ParseExtended(text, Mark(","))), BitsOf(expected));
    ASSERT_EQ(BitsOf(ParseExtended("-" + text, Mark(","))), BitsOf(-expected));
    ++compared;
  }
  EXPECT_GT(compared, 15000);
}

// Needed because the test changes process-wide separators; the base class puts them back so that
// later tests are not affected.
class ParseWithRegionalSeparators : public RegionalSeparatorsRestored {};

TEST_F(ParseWithRegionalSeparators, UsesTheCurrentDecimalMark) {
  // The mark is looked up at each call, so changing the settings swaps which of the two texts is
  // accepted. The comma is the thousands mark in this first setting, yet 1,30000 is still refused:
  // grouping is not accepted in input.
  SetRegionalSeparators({Mark("."), Mark(",")});
  EXPECT_EQ(BitsOf(ParseExtended("1.3")), BitsOf(Nearest("1.3")));
  EXPECT_THROW(ParseExtended("1,30000"), EConvertError);

  SetRegionalSeparators({Mark(","), Mark("\xC2\xA0")});
  EXPECT_EQ(BitsOf(ParseExtended("1,30000")), BitsOf(Nearest("1.3")));
  EXPECT_THROW(ParseExtended("1.3"), EConvertError);
}

}  // namespace
}  // namespace luntram::test
