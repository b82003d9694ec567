// The error box's display of a long quote: what stays whole, what is cut and
// where.
#include "luntram/box_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using luntram::form::BoxDisplayText;
using luntram::form::Screenful;

// Ten characters and four lines, small enough for the rows to reach either limit with short
// quotes.
constexpr Screenful kSmall{10, 4};
// Holds no apostrophe, so the last one in a row's text is the one that closes the quote.
const std::string kTail = " is not a valid floating point value.";

struct DisplayRow {
  const char* name;
  std::string text;
  std::string shown;
};

class BoxDisplayTextTest : public testing::TestWithParam<DisplayRow> {};

TEST_P(BoxDisplayTextTest, ShortensTheQuoteOnly) {
  EXPECT_EQ(BoxDisplayText(GetParam().text, kSmall), GetParam().shown);
}

// Half of each limit, five characters and two lines, goes to either side of the ellipsis. Of the
// eleven characters "0123456789a" only the "5" is dropped. In "ManyShortLinesKeepHalfEach" the
// head stops at five characters, "1,3\n1", but the tail at two lines, "1,3\n" and the empty line
// after it, which is four characters. An emoji of four bytes counts as one character. The inner
// apostrophes of 'ab'cdefghij'kl' belong to the quote, so 14 characters lose the middle "efgh".
INSTANTIATE_TEST_SUITE_P(
    Rows, BoxDisplayTextTest,
    testing::Values(
        DisplayRow{"ShortQuoteWhole", "'abc'" + kTail, "'abc'" + kTail},
        DisplayRow{"NoQuoteWhole", "Floating point overflow.", "Floating point overflow."},
        DisplayRow{"OneApostropheWhole", "it's 0123456789abcdef", "it's 0123456789abcdef"},
        DisplayRow{"ScreenfulOfCharactersWhole", "'0123456789'" + kTail, "'0123456789'" + kTail},
        DisplayRow{"OneCharacterMoreCutInTheMiddle", "'0123456789a'" + kTail,
                   "'01234\u20266789a'" + kTail},
        DisplayRow{"EmptyQuoteWhole", "''" + kTail, "''" + kTail},
        DisplayRow{"ScreenfulOfLinesWhole", "'a\nb\nc\nd'" + kTail, "'a\nb\nc\nd'" + kTail},
        DisplayRow{"OneLineMoreCutAtLines", "'a\nb\nc\nd\ne'" + kTail, "'a\nb\u2026d\ne'" + kTail},
        DisplayRow{"ManyShortLinesKeepHalfEach", "'1,3\n1,3\n1,3\n1,3\n1,3\n'" + kTail,
                   "'1,3\n1\u20261,3\n'" + kTail},
        DisplayRow{
            "CharactersNeverSplit",
            "'\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416"
            "\u0416\u0416\U0001F600'" +
                kTail,
            "'\u0416\u0416\u0416\u0416\u0416\u2026\u0416\u0416\u0416\u0416\U0001F600'" + kTail},
        DisplayRow{"QuoteFromFirstToLastApostrophe", "'ab'cdefghij'kl'" + kTail,
                   "'ab'cd\u2026ij'kl'" + kTail}),
    [](const testing::TestParamInfo<DisplayRow>& row) { return std::string(row.param.name); });

// A megabyte quote in the box's own screenful: the characters and lines
// displayed stay within it whatever the input's shape.
TEST(BoxDisplayText, MegabyteQuoteFitsTheScreenful) {
  const std::size_t size = 1 << 20;
  // One endless line, very many short lines, and characters of two bytes mixed with blanks, so
  // that each limit and the byte handling are put to the test.
  for (const std::string& unit : {std::string("a"), std::string("1,3\n"), std::string("\u0416 ")}) {
    std::string quote;
    while (quote.size() < size) quote += unit;
    const std::string shown = BoxDisplayText("'" + quote + "'" + kTail);
    std::size_t characters = 0;
    std::size_t lines = 1;
    for (const char byte : shown) {
      // Counts every byte but UTF-8 continuation bytes (10xxxxxx), which gives characters: U+0416
      // is D0 96, and only D0 counts.
      characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
      lines += byte == '\n';
    }
    const std::size_t around = kTail.size() + 3;  // apostrophes and ellipsis
    EXPECT_LE(characters, luntram::form::kBoxScreenful.characters + around) << unit;
    EXPECT_LE(lines, luntram::form::kBoxScreenful.lines) << unit;
    EXPECT_NE(shown.find(luntram::form::kEllipsis), std::string::npos) << unit;
    // The quote's end must survive the cut. For the three-byte unit these 8 bytes begin inside a
    // character, which does no harm because ends_with compares bytes.
    EXPECT_TRUE(shown.ends_with(quote.substr(quote.size() - 8) + "'" + kTail)) << unit;
  }
}

}  // namespace
