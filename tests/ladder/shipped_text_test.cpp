#include "luntram/shipped_text.h"

#include <gtest/gtest.h>

#include <string_view>

#include "extended_values.h"
#include "luntram/parse.h"
#include "separators_support.h"

namespace luntram::test {
namespace {

TEST(LocalizeShippedNumber, PutsTheUsersSeparatorInPlaceOfTheComma) {
  const struct {
    std::string_view shipped;
    std::string_view decimal;
    std::string_view expected;
  } kRows[] = {
      {"1,30000", ",", "1,30000"},
      {"1,30000", ".", "1.30000"},
      {"0,01", ".", "0.01"},
      {"0,01", "\u066B", "0\u066B01"},  // a two-byte separator
      {"50", ".", "50"},
      {"1000", "\u00A0", "1000"},
      // No fraction can be written without a separator: the text stays and
      // is rejected, never read as 130000.
      {"1,30000", "", "1,30000"},
  };
  for (const auto& row : kRows) {
    EXPECT_EQ(LocalizeShippedNumber(row.shipped, Mark(row.decimal)), row.expected)
        << row.shipped << " with '" << row.decimal << "'";
  }
}

// Whatever the user's separator, a shipped text means the number it was
// written for.
TEST(LocalizeShippedNumber, ParsesToTheShippedValueUnderEverySeparator) {
  for (const std::string_view shipped : {"1,30000", "0,01", "0,1", "5", "50", "1000"}) {
    const Extended meant = ParseExtended(shipped, Mark(","));
    for (const std::string_view decimal : {".", ",", "\u066B", "\u00B7"}) {
      const Separator mark = Mark(decimal);
      EXPECT_EQ(BitsOf(ParseExtended(LocalizeShippedNumber(shipped, mark), mark)), BitsOf(meant))
          << shipped << " with '" << decimal << "'";
    }
  }
}

}  // namespace
}  // namespace luntram::test
