// The separators of Windows locales through GetLocaleInfoEx: named locales,
// and the user's default locale as the test command sets it per run.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "luntram/separators.h"
#include "separators_support.h"

namespace luntram::test {
namespace {

struct LocaleRow {
  const char* name;
  Pair expected;
};

// Windows groups Russian digits with a no-break space, unlike glibc's U+202F.
constexpr LocaleRow kLocales[] = {
    {"ru-RU", {",", "\u00A0"}},
    {"en-US", {".", ","}},
    {"de-DE", {",", "."}},
};

TEST(WindowsLocales, NamedLocaleGivesItsSeparators) {
  for (const LocaleRow& row : kLocales) {
    SCOPED_TRACE(row.name);
    ExpectFormat(ReadLocaleNumberFormat(row.name), row.expected);
  }
}

TEST(WindowsLocales, UnknownOrUnconvertibleNameGivesTheDefaults) {
  for (const char* name : {"xx-NOWHERE", "\xff", ""}) {
    SCOPED_TRACE(testing::PrintToString(std::string_view(name)));
    // The empty name is the invariant locale, which has the defaults too.
    ExpectFormat(ReadLocaleNumberFormat(name), kDefaults);
  }
}

std::string UserDefaultLocaleName() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH];
  if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) == 0) return {};
  std::string utf8;
  for (const wchar_t* c = name; *c != L'\0'; ++c) utf8 += static_cast<char>(*c);  // ASCII names
  return utf8;
}

// Run once per locale, the user's locale chosen outside the process
// (LUNTRAM_USER_LOCALE names the one expected); fails rather than passes
// when the process did not get it.
TEST(WindowsUserLocale, LoadRegionalSeparatorsReadsTheUsersLocale) {
  const char* expected_name = std::getenv("LUNTRAM_USER_LOCALE");
  ASSERT_NE(expected_name, nullptr) << "LUNTRAM_USER_LOCALE names the user locale of this run";
  ASSERT_EQ(UserDefaultLocaleName(), expected_name);
  const LocaleRow* row = nullptr;
  for (const LocaleRow& candidate : kLocales)
    if (std::string_view(candidate.name) == expected_name) row = &candidate;
  ASSERT_NE(row, nullptr) << expected_name << " has no row";
  const NumberFormat saved = CurrentNumberFormat();
  ExpectFormat(ReadLocaleNumberFormat(), row->expected);
  LoadRegionalSeparators();
  ExpectFormat(CurrentNumberFormat(), row->expected);
  SetRegionalSeparators(saved);
}

}  // namespace
}  // namespace luntram::test
