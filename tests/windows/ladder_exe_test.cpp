// luntram-ladder.exe run as a Windows process: the worked ladders digit for
// digit, exit codes, UTF-8 through the wide command line, the separators of
// the Windows user locale, and output that cannot be written.
// windows.h first: shellapi.h builds on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "windows_process.h"
#include "worked_ladders.h"

namespace luntram::windows_test {
namespace {

// Runs the built ladder program as a child process and compares its exit code, standard output and
// standard error with fixed texts. RunLadder starts each run, while ShippedInputs and Concat build
// its argument list. Most runs name the decimal separator themselves, so that the machine's locale
// does not decide the result; the user locale test leaves it out on purpose. The last test starts
// no child and checks the quoting of a single argument against the Windows parser.
constexpr unsigned long kExitDone = 0;
constexpr unsigned long kExitCommandFailed = 1;
constexpr unsigned long kExitBadUsage = 2;
constexpr unsigned long kExitOutputFailed = 3;

ChildResult RunLadder(std::vector<std::string> args, std::vector<std::string> env = {},
                      Stdout target = Stdout::Captured) {
  return RunChild({LUNTRAM_LADDER_PROGRAM, std::move(args), std::move(env), target});
}

// The lot is written with a comma, so the decimal separator travels with it; under a locale with a
// decimal point "0,01" would otherwise be read by other rules.
std::vector<std::string> ShippedInputs(const std::string& direction) {
  return {"--lot", "0,01", "--direction", direction, "--pips", "50", "--decimal-separator", ","};
}

// The head is taken by value, so the caller's list stays as it was, and its options come before
// those of the tail.
std::vector<std::string> Concat(std::vector<std::string> head,
                                const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Rows are numbered from 1, and each ends in a bare line feed. Since the whole output is compared
// with this text, a carriage return or an extra line in it fails the test.
std::string TsvRows(const test::LadderTable& table) {
  std::string rows;
  for (std::size_t row = 0; row < table.size(); ++row)
    rows += std::to_string(row + 1) + "\t" + std::string(table[row].entry) + "\t" +
            std::string(table[row].lot) + "\t" + std::string(table[row].profit) + "\n";
  return rows;
}

TEST(LadderExe, WorkedLaddersDigitForDigitWithLineFeedsOnly) {
  const struct {
    const char* direction;
    const test::LadderTable& table;
  } kRows[] = {{"Buy", test::kBuyLadder}, {"Sell", test::kSellLadder}};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.direction);
    const ChildResult result = RunLadder(Concat({"--tsv"}, ShippedInputs(row.direction)));
    EXPECT_EQ(result.exit_code, kExitDone);
    EXPECT_EQ(result.out, TsvRows(row.table));
    EXPECT_EQ(result.err, "");
  }
}

TEST(LadderExe, DefaultTableHasTheCyrillicHeader) {
  const ChildResult result = RunLadder(ShippedInputs("Buy"));
  EXPECT_EQ(result.exit_code, kExitDone);
  EXPECT_EQ(result.out.substr(0, result.out.find('\n')),
            "№ Лота  Цена открытия  Колличество лотов  Цена Проита");
  // The output ends in a line feed at size() - 1, so the search starts one character earlier and
  // finds the end of the line before. One past that is the start of the last row, whose own line
  // feed is part of the comparison.
  EXPECT_EQ(result.out.substr(result.out.rfind('\n', result.out.size() - 2) + 1),
            "8       1,27332        1,28               1,27928\n");
}

// Texts that no ANSI code page holds whole reach the command unchanged; the
// error text shows them with a backslash and a control character escaped.
TEST(LadderExe, UnicodeArgumentsRoundTrip) {
  // None of these entries is accepted as a number, so the error message works as an echo of what
  // the child received. Quotes come back as they are, a backslash comes back doubled, and the
  // control character U+009B shows as its two UTF-8 bytes, \xC2\x9B.
  const struct {
    std::string entry;
    std::string shown;
  } kRows[] = {
      {"ёжик", "ёжик"},
      {"1\u00A0300,5", "1\u00A0300,5"},
      {"\u202F1", "\u202F1"},
      {"日本", "日本"},
      {"\U0001F600", "\U0001F600"},
      {"a \"quoted\" \\\"text\\", "a \"quoted\" \\\\\"text\\\\"},
      {"trailing\\\\", "trailing\\\\\\\\"},
      {"", ""},
      {"\x1b]0;X\a\x1b[31m\u009b", "\\x1B]0;X\\x07\\x1B[31m\\xC2\\x9B"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.entry);
    const ChildResult result =
        RunLadder(Concat({"--tsv", "--entry", row.entry}, ShippedInputs("Buy")));
    EXPECT_EQ(result.exit_code, kExitCommandFailed);
    EXPECT_EQ(result.err, "'" + row.shown + "' is not a valid floating point value.\n");
  }
}

// Here the separators come from the user's regional settings, and the help
// says so rather than naming the POSIX locale variables.
TEST(LadderExe, HelpNamesTheRegionalSettings) {
  const ChildResult result = RunLadder({"--help"});
  EXPECT_EQ(result.exit_code, kExitDone);
  // The line break inside the expected text is part of the match, so wrapping the help differently
  // fails here.
  EXPECT_NE(result.out.find("Separators, by default the decimal and digit grouping symbols of "
                            "the user's\nregional settings"),
            std::string::npos)
      << result.out;
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"})
    EXPECT_EQ(result.out.find(variable), std::string::npos) << variable;
}

// In UTF-8 U+00A0 takes two bytes and U+202F three, so a separator cannot be handled as one char.
// The entry cell stays ungrouped as 1234,5, while the last cell is grouped and has five decimals.
TEST(LadderExe, MultiByteSeparatorsFromTheCommandLine) {
  const struct {
    std::string decimal;
    std::string thousand;
    std::string first_row;
  } kRows[] = {
      {",", "\u00A0", "1\t1234,5\t1\t1\u00A0234,50000"},
      {",", "\u202F", "1\t1234,5\t1\t1\u202F234,50000"},
      {",", "", "1\t1234,5\t1\t1234,50000"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.thousand);
    const ChildResult result =
        RunLadder({"--tsv", "--entry", "1234,5", "--lot", "1", "--pips", "50", "--direction", "Buy",
                   "--decimal-separator", row.decimal, "--thousand-separator", row.thousand});
    EXPECT_EQ(result.exit_code, kExitDone) << result.err;
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), row.first_row);
  }
}

TEST(LadderExe, ExitCodes) {
  const ChildResult usage = RunLadder({"--bogus"});
  EXPECT_EQ(usage.exit_code, kExitBadUsage);
  EXPECT_EQ(usage.out, "");
  // Only the first line is compared; further usage text may follow it.
  EXPECT_EQ(usage.err.substr(0, usage.err.find('\n') + 1),
            "luntram-ladder: unknown option '--bogus'\n");

  // The options themselves are valid here, so the run gets as far as the command and ends with 1,
  // not with the 2 of bad usage.
  const ChildResult failed = RunLadder({"--tsv", "--direction", "Buy"});
  EXPECT_EQ(failed.exit_code, kExitCommandFailed);
  EXPECT_EQ(failed.err, "'' is not a valid floating point value.\n");

  // 1e4931 lies far beyond the range of a double, about 1.8e308, yet the error reported is an
  // overflow and not an invalid number.
  const ChildResult overflow =
      RunLadder({"--entry", "1e4931", "--lot", "5", "--pips", "50", "--direction", "Buy", "--tsv"});
  EXPECT_EQ(overflow.exit_code, kExitCommandFailed);
  EXPECT_EQ(overflow.err, "Floating point overflow.\n");

  const ChildResult version = RunLadder({"--version"});
  EXPECT_EQ(version.exit_code, kExitDone);
  EXPECT_EQ(version.out, "luntram-ladder " LUNTRAM_VERSION "\n");
}

TEST(LadderExe, UnwritableOutputIsReportedWithExitThree) {
  constexpr std::string_view kWriteError = "luntram-ladder: cannot write standard output: ";
  const ChildResult result = RunLadder(ShippedInputs("Sell"), {}, Stdout::ReadOnly);
  EXPECT_EQ(result.exit_code, kExitOutputFailed);
  // Just the fixed prefix is compared; the text after it is left open.
  EXPECT_EQ(result.err.substr(0, kWriteError.size()), kWriteError);
}

// Without a separator option the cells follow the Windows user locale; the
// test command runs this once per locale (LUNTRAM_USER_LOCALE).
TEST(LadderExeUserLocale, CellsUseTheUsersSeparators) {
  const struct {
    const char* locale;
    const char* first_row;
  } kRows[] = {
      {"ru-RU", "1\t1234,5\t1\t1\u00A0234,50000"},
      {"de-DE", "1\t1234,5\t1\t1.234,50000"},
      {"en-US", "1\t1234.5\t1\t1,234.50000"},
  };
  const char* locale = std::getenv("LUNTRAM_USER_LOCALE");
  ASSERT_NE(locale, nullptr) << "LUNTRAM_USER_LOCALE names the user locale of this run";
  const auto* row = std::find_if(std::begin(kRows), std::end(kRows),
                                 [&](const auto& r) { return std::string(r.locale) == locale; });
  // A locale without a row fails the run instead of letting it pass with nothing checked.
  ASSERT_NE(row, std::end(kRows)) << locale << " has no row";
  // The entry is read with the same locale's decimal separator as the cells are written with, so
  // it has to be spelled to match: a point for en-US, a comma for the other two.
  const std::string entry = std::string(row->locale) == "en-US" ? "1234.5" : "1234,5";
  const ChildResult result =
      RunLadder({"--tsv", "--entry", entry, "--lot", "1", "--pips", "50", "--direction", "Buy"});
  EXPECT_EQ(result.exit_code, kExitDone) << result.err;
  EXPECT_EQ(result.out.substr(0, result.out.find('\n')), row->first_row);
}

TEST(QuoteArgument, RoundTripsThroughCommandLineToArgvW) {
  for (const std::wstring arg : {L"", L"plain", L"two words", L"\"", L"a\\b", L"a\\\"b", L"end\\",
                                 L"end\\\\", L"tab\there", L"\\\\server\\share\\"}) {
    // The argument comes second because CommandLineToArgvW reads the program name by simpler
    // rules, without backslash escapes. A count of 2 shows that a space or tab did not split the
    // argument and that an empty one was not lost.
    const std::wstring command_line = L"program.exe " + QuoteArgument(arg);
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(command_line.c_str(), &count);
    ASSERT_NE(argv, nullptr);
    ASSERT_EQ(count, 2);
    EXPECT_TRUE(arg == argv[1]);
    // The array and its strings are one block, which the caller must release with LocalFree.
    LocalFree(argv);
  }
}

}  // namespace
}  // namespace luntram::windows_test
