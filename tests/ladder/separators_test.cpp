#include "luntram/separators.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "separators_support.h"

namespace luntram::test {
namespace {

TEST(SeparatorFromUtf8, TakesOneWellFormedCharacterOrNothing) {
  const struct {
    std::string_view text;
    bool accepted;
  } kRows[] = {
      {"", true},
      {".", true},
      {"\xC2\xA0", true},          // U+00A0
      {"\xE2\x80\xAF", true},      // U+202F
      {"\xF0\x9F\x98\x80", true},  // U+1F600
      {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
      {"..", false},
      {".\xC2\xA0", false},
      {"\xC2\xA0,", false},
      {"\xC2", false},              // cut short
      {"\xE2\x80", false},          // cut short
      {"\x80", false},              // a continuation byte alone
      {"\xC2.", false},             // no continuation byte
      {"\xC0\xAE", false},          // overlong "."
      {"\xE0\x80\xAE", false},      // overlong "."
      {"\xF0\x80\x80\xAE", false},  // overlong "."
      {"\xED\xA0\x80", false},      // surrogate U+D800
      {"\xED\xBF\xBF", false},      // surrogate U+DFFF
      {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
      {"\xFF", false},
  };
  for (const auto& row : kRows) {
    const std::optional<Separator> separator = Separator::FromUtf8(row.text);
    ASSERT_EQ(separator.has_value(), row.accepted) << ::testing::PrintToString(row.text);
    if (separator) {
      EXPECT_EQ(separator->View(), row.text);
      EXPECT_EQ(separator->Empty(), row.text.empty());
    }
  }
}

TEST(SeparatorFromUtf16, TakesOneCharacterOrNothing) {
  const struct {
    std::u16string_view text;
    std::optional<std::string_view> utf8;  // nothing: refused
  } kRows[] = {
      {u"", ""},
      {u",", ","},
      {u"\u00A0", "\xC2\xA0"},
      {u"\u066B", "\xD9\xAB"},              // Arabic decimal separator
      {u"\u202F", "\xE2\x80\xAF"},          // narrow no-break space
      {u"\U0001F600", "\xF0\x9F\x98\x80"},  // a surrogate pair
      {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},  // the last pair
      {u"\U00010000", "\xF0\x90\x80\x80"},  // the first pair
      {u"\uFFFF", "\xEF\xBF\xBF"},
      {u"..", std::nullopt},
      {u".\u00A0", std::nullopt},
      {std::u16string_view(u"\xD800", 1), std::nullopt},        // high surrogate alone
      {std::u16string_view(u"\xDC00", 1), std::nullopt},        // low surrogate alone
      {std::u16string_view(u"\xDC00\xD800", 2), std::nullopt},  // pair in the wrong order
      {std::u16string_view(u"\xD800\x0041", 2), std::nullopt},  // high then no low
      {std::u16string_view(u"\U0001F600,", 3), std::nullopt},   // pair and one more
  };
  for (const auto& row : kRows) {
    const std::optional<Separator> separator = Separator::FromUtf16(row.text);
    SCOPED_TRACE(testing::Message() << "row " << &row - kRows);
    ASSERT_EQ(separator.has_value(), row.utf8.has_value());
    if (separator) {
      EXPECT_EQ(separator->View(), *row.utf8);
      EXPECT_EQ(Separator::FromUtf8(*row.utf8), separator);
    }
  }
}

// A source installed in place of the platform's, as a settings change
// would present a new pair to a running process.
NumberFormat SemicolonAndApostrophe() noexcept {
  return {*Separator::FromUtf8(";"), *Separator::FromUtf8("'")};
}

TEST(NumberFormatSource, LoadReadsTheInstalledSourceUntilThePlatformsIsBack) {
  const NumberFormat saved = CurrentNumberFormat();
  SetNumberFormatSource(SemicolonAndApostrophe);
  LoadRegionalSeparators();
  ExpectFormat(CurrentNumberFormat(), {";", "'"});
  EXPECT_EQ(DecimalMark().View(), ";");
  EXPECT_EQ(ThousandMark().View(), "'");
  SetNumberFormatSource(nullptr);
  LoadRegionalSeparators();
  EXPECT_EQ(CurrentNumberFormat(), ReadLocaleNumberFormat());
  SetRegionalSeparators(saved);
}

}  // namespace
}  // namespace luntram::test
