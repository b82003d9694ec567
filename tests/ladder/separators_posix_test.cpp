// The separators of POSIX locales: generated ones, the environment's order
// of variables, and locales built with localedef.
#include <gtest/gtest.h>
#include <iconv.h>
#include <locale.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "luntram/separators.h"
#include "separators_support.h"

namespace luntram::test {
namespace {

namespace fs = std::filesystem;

// Asks for all categories at once, so a name for which only some can be loaded counts as
// unavailable. The locale object is freed again; only the answer is kept.
bool LocaleAvailable(const char* name) {
  const locale_t locale = newlocale(LC_ALL_MASK, name, locale_t{});
  if (locale == locale_t{}) return false;
  freelocale(locale);
  return true;
}

// Tests that read the locales which the test command generates; skipped with
// the reason where one is missing.
class GeneratedLocales : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so the rows below never compare against a
  // locale that is absent. The first missing name ends the check.
  void SetUp() override {
    for (const char* name : {"ru_RU.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"})
      if (!LocaleAvailable(name))
        GTEST_SKIP() << "locale " << name << " is not generated (localedef or locale-gen)";
  }
};

// The unknown name must give the pair "." and ",", while "C" and "POSIX" give an empty thousand
// separator. That difference tells a failed lookup from a fall back to the C locale.
TEST_F(GeneratedLocales, NamedLocaleGivesItsSeparators) {
  const struct {
    const char* name;
    Pair expected;
  } kRows[] = {
      {"ru_RU.UTF-8", {",", "\u202F"}},  // glibc's ru_RU groups with U+202F
      {"en_US.UTF-8", {".", ","}},
      {"de_DE.UTF-8", {",", "."}},
      {"C", {".", ""}},
      {"POSIX", {".", ""}},
      {"xx_NOWHERE.UTF-8", kDefaults},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    ExpectFormat(ReadLocaleNumberFormat(row.name), row.expected);
  }
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
 public:
  // Copies the values into strings, because a later setenv may invalidate the pointer that getenv
  // returned. A variable that is unset stays nullopt, which keeps it distinct from one set to "".
  ScopedEnvironment() {
    for (Saved& saved : saved_) {
      const char* value = getenv(saved.name);
      if (value != nullptr) saved.value = value;
    }
  }
  // nullopt becomes nullptr here, so a variable that was unset before is unset again rather than
  // left empty.
  ~ScopedEnvironment() {
    for (const Saved& saved : saved_) Set(saved.name, saved.value ? saved.value->c_str() : nullptr);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  // nullptr unsets the variable.
  static void Set(const char* name, const char* value) {
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }

 private:
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  // Only these four names are put back; a test that sets another variable must add it here, or the
  // value outlives the test.
  Saved saved_[4] = {{"LC_ALL", {}}, {"LC_NUMERIC", {}}, {"LANG", {}}, {"LOCPATH", {}}};
};

TEST_F(GeneratedLocales, EnvironmentOrderIsLcAllLcNumericLang) {
  const struct {
    const char* lc_all;
    const char* lc_numeric;
    const char* lang;
    Pair expected;
  } kRows[] = {
      {"de_DE.UTF-8", "en_US.UTF-8", "ru_RU.UTF-8", {",", "."}},
      {nullptr, "en_US.UTF-8", "ru_RU.UTF-8", {".", ","}},
      {"", "en_US.UTF-8", "ru_RU.UTF-8", {".", ","}},  // empty counts as unset
      {nullptr, nullptr, "ru_RU.UTF-8", {",", "\u202F"}},
      {nullptr, "", "de_DE.UTF-8", {",", "."}},
      {nullptr, nullptr, nullptr, {".", ""}},                         // the C locale
      {"xx_NOWHERE.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", kDefaults},  // no fallback to the next
  };
  ScopedEnvironment environment;
  for (const auto& row : kRows) {
    SCOPED_TRACE(::testing::Message()
                 << (row.lc_all ? row.lc_all : "-") << " "
                 << (row.lc_numeric ? row.lc_numeric : "-") << " " << (row.lang ? row.lang : "-"));
    // Each row sets or unsets all three variables, so nothing of the row before can decide the
    // result.
    ScopedEnvironment::Set("LC_ALL", row.lc_all);
    ScopedEnvironment::Set("LC_NUMERIC", row.lc_numeric);
    ScopedEnvironment::Set("LANG", row.lang);
    ExpectFormat(ReadLocaleNumberFormat(), row.expected);
  }
}

// LC_ALL alone is enough to choose the locale, since it outranks the other two. The second load
// shows that a change of the environment takes effect at the next call. The pair is process-wide,
// so it is saved first and put back last.
TEST_F(GeneratedLocales, LoadRegionalSeparatorsInstallsTheEnvironmentsPair) {
  const NumberFormat saved = CurrentNumberFormat();
  ScopedEnvironment environment;
  ScopedEnvironment::Set("LC_ALL", "de_DE.UTF-8");
  LoadRegionalSeparators();
  EXPECT_EQ(DecimalMark().View(), ",");
  EXPECT_EQ(ThousandMark().View(), ".");
  ScopedEnvironment::Set("LC_ALL", "en_US.UTF-8");
  LoadRegionalSeparators();
  ExpectFormat(CurrentNumberFormat(), {".", ","});
  SetRegionalSeparators(saved);
}

// Locales built with localedef from a source that defines only the numeric
// category. glibc's localedef takes one character per separator, so an
// entry of two characters comes from a character map that encodes one
// symbol as two bytes "''".
class CustomLocales : public ::testing::Test {
 protected:
  struct Definition {
    const char* name;
    const char* codeset;
    const char* decimal_symbol;
    const char* thousand_symbol;
  };

  // U+2396 is the symbol that the character map encodes as two bytes: it is the decimal separator
  // of the first locale and the thousand separator of the second. The third has single bytes only,
  // but its 0xA0 is not UTF-8.
  static constexpr Definition kDefinitions[] = {
      {"xx_XX.UTF-8", "UTF-8", "<U2396>", "<U005F>"},
      {"xy_XY.UTF-8", "UTF-8", "<U003B>", "<U2396>"},
      {"xz_XZ.ISO-8859-1", "ISO-8859-1", "<U002C>", "<U00A0>"},
  };

  // An early return leaves directory_ empty, which SetUp turns into a skip.
  static void SetUpTestSuite() {
    if (std::system("command -v localedef >/dev/null 2>&1") != 0) return;
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/luntram-locales-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    directory_ = pattern;
    for (const Definition& definition : kDefinitions) Build(definition);
  }

  static void TearDownTestSuite() {
    if (!directory_.empty()) fs::remove_all(directory_);
    directory_.clear();
  }

  void SetUp() override {
    // Looks for the compiled file itself, since Build does not report whether localedef succeeded.
    for (const Definition& definition : kDefinitions)
      if (directory_.empty() || !fs::exists(directory_ / definition.name / "LC_NUMERIC"))
        GTEST_SKIP() << "localedef could not build " << definition.name;
  }

  // glibc searches LOCPATH for locale directories, so the name resolves to the one built under
  // directory_. The old environment is back once the result has been read.
  static NumberFormat Read(const char* name) {
    ScopedEnvironment environment;
    ScopedEnvironment::Set("LOCPATH", directory_.c_str());
    return ReadLocaleNumberFormat(name);
  }

 private:
  // Each stream has its own block, so that both files are closed and flushed before localedef
  // reads them.
  static void Build(const Definition& definition) {
    const fs::path charmap = directory_ / (std::string(definition.name) + ".charmap");
    {
      std::ofstream out(charmap);
      out << "<code_set_name> " << definition.codeset << "\n<comment_char> %\n<escape_char> /\n"
          << "<mb_cur_min> 1\n<mb_cur_max> 2\nCHARMAP\n";
      // Code 0x41 gives "<U0041> /x41" and a newline, 13 characters, well within the buffer.
      char line[32];
      for (unsigned code = 0; code < 0x80; ++code) {
        std::snprintf(line, sizeof line, "<U%04X> /x%02x\n", code, code);
        out << line;
      }
      out << "<U00A0> /xa0\n<U2396> /x27/x27\nEND CHARMAP\n";
    }
    const fs::path source = directory_ / (std::string(definition.name) + ".source");
    {
      std::ofstream out(source);
      out << "LC_NUMERIC\ndecimal_point \"" << definition.decimal_symbol << "\"\nthousands_sep \""
          << definition.thousand_symbol << "\"\ngrouping 3;3\nEND LC_NUMERIC\n";
    }
    // -c: the source leaves every other category out on purpose.
    const std::string command = "localedef -c -i '" + source.string() + "' -f '" +
                                charmap.string() + "' '" + (directory_ / definition.name).string() +
                                "' >/dev/null 2>&1";
    // localedef can exit nonzero for mere warnings although it wrote its output, so the status
    // decides nothing.
    [[maybe_unused]] const int status = std::system(command.c_str());
  }

  // Static because the suite's setup fills it once for all the tests; empty means that no
  // directory was made.
  static inline fs::path directory_;
};

// The default replaces only the separator that is too long: "''" as decimal gives "." while "_"
// stays, and "''" as thousand gives "," while ";" stays.
TEST_F(CustomLocales, EntryOfTwoCharactersGivesThatSeparatorsDefault) {
  ExpectFormat(Read("xx_XX.UTF-8"), {".", "_"});
  ExpectFormat(Read("xy_XY.UTF-8"), {";", ","});
}

TEST_F(CustomLocales, EntryInAnotherCharacterSetIsReadAsUtf8) {
  // Debian's cross C libraries (run under an emulator) have no charset
  // converter modules.
  const iconv_t converter = iconv_open("UTF-8", "ISO-8859-1");
  // iconv_open reports failure as -1 cast to its handle type, not as null.
  if (converter == reinterpret_cast<iconv_t>(-1))
    GTEST_SKIP() << "the C library cannot convert from ISO-8859-1";
  iconv_close(converter);
  // The locale's single byte 0xA0 must come back as the two UTF-8 bytes 0xC2 0xA0.
  ExpectFormat(Read("xz_XZ.ISO-8859-1"), {",", "\u00A0"});
}

}  // namespace
}  // namespace luntram::test
