// The separators of the browser's number formatting (Intl under node): one
// character each, the no-break spaces included; what it cannot give falls
// back to the defaults.
#include <gtest/gtest.h>

#include "luntram/separators.h"
#include "separators_support.h"

namespace luntram::test {
namespace {

TEST(WebLocale, NamedLocaleGivesItsSeparators) {
  const struct {
    const char* name;
    Pair expected;
  } kRows[] = {
      {"ru-RU", {",", "\u00A0"}},
      {"en-US", {".", ","}},
      {"de-DE", {",", "."}},
      {"not a language tag", kDefaults},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    ExpectFormat(ReadLocaleNumberFormat(row.name), row.expected);
  }
}

class WebRegionalSeparators : public RegionalSeparatorsRestored {};

// Without a browser the user's language is the runtime's own locale, and
// the pair loaded for every command is the one read for it.
TEST_F(WebRegionalSeparators, LoadedPairIsTheUserLanguages) {
  SetRegionalSeparators({Mark("x"), Mark("y")});
  LoadRegionalSeparators();
  EXPECT_EQ(CurrentNumberFormat(), ReadLocaleNumberFormat());
  EXPECT_FALSE(DecimalMark().Empty());
  EXPECT_NE(DecimalMark().View(), "x");
}

}  // namespace
}  // namespace luntram::test
