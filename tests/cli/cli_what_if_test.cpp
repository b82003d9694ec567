// luntram-ladder run as a process with the what-if, account and export
// options: the defaults given explicitly change no output, a bad value is
// refused naming its option, an overflow in the figures fails as the
// command does, and --batch takes the options for every line. The figures'
// texts themselves are checked against the oracle by check_exports.py.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_table.h"
#include "program_runner.h"

namespace luntram::cli_test {
namespace {

using cli_test::PrintTo;

// Code 1 means the options were accepted but the calculation failed, as with an overflow or a lot
// that is no number; 2 means the command line itself was refused.
constexpr int kExitDone = 0;
constexpr int kExitCommandFailed = 1;
constexpr int kExitBadUsage = 2;
constexpr std::string_view kUsageStart = "Usage: luntram-ladder [--entry TEXT]";

// The first list is taken by value, so a shared list such as kBuy stays unchanged when options are
// added behind it.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A complete, valid set of inputs that the tables and tests below extend. It must stay above
// kRuns: objects in one file are initialised in the order they are defined, and kRuns copies this
// list while it is being built.
const std::vector<std::string> kBuy = {"--lot",  "0,01", "--direction",         "Buy",
                                       "--pips", "50",   "--decimal-separator", ","};

// ---- the defaults given explicitly ------------------------------------------

struct Explicit {
  const char* name;
  std::vector<std::string> args;  // a run of today's options
};

// The last two rows fail on purpose, one on a lot that is no number and one on an overflow, so the
// comparison also covers error texts and exit codes of failed runs.
const Explicit kRuns[] = {
    {"BuyTable", kBuy},
    {"BuyTsv", Join(kBuy, {"--tsv"})},
    {"BuyJson", Join(kBuy, {"--json"})},
    {"BuyTrace", Join(kBuy, {"--trace"})},
    {"SellTsv", {"--lot", "0,1", "--direction", "Sell", "--pips", "100", "--tsv"}},
    {"NoDirectionJson", {"--json"}},
    {"BadLotTrace", {"--lot", "x", "--direction", "Buy", "--pips", "50", "--trace"}},
    {"OverflowJson",
     {"--entry", "1e4931", "--lot", "5", "--direction", "Buy", "--pips", "50", "--json"}},
};

// The window's shape, written in several ways: each is read as the number
// it names, so each gives the very same ladder.
const std::vector<std::vector<std::string>> kDefaultShapes = {
    {"--levels", "8", "--multiplier", "2", "--step", "50"},
    {"--levels=8,0", "--multiplier=2,", "--step=5e1"},
    {"--step", " 50 ", "--levels", "0008"},
};

class DefaultsGiven : public testing::TestWithParam<Explicit> {};

// One plain run is the reference for all the shapes, so no expected output is stored here. Rows
// built on kBuy carry the decimal separator twice, but both sides of the comparison do so alike.
TEST_P(DefaultsGiven, ChangeNoOutputByteForByte) {
  // With a decimal comma, as the shapes are written.
  const auto args = Join(GetParam().args, {"--decimal-separator", ","});
  const ProgramResult plain = RunLadderProgram({args});
  // The shapes begin with different words, so shape[0] is enough to tell in a failure message
  // which one broke.
  for (const auto& shape : kDefaultShapes) {
    const ProgramResult given = RunLadderProgram({Join(args, shape)});
    EXPECT_EQ(given.exit_code, plain.exit_code) << shape[0];
    EXPECT_EQ(given.out, plain.out) << shape[0];
    EXPECT_EQ(given.err, plain.err) << shape[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Cli, DefaultsGiven, testing::ValuesIn(kRuns), CaseName());

TEST(WhatIfBatch, DefaultsGivenChangeNoBatchLine) {
  // A heading, a good set, a set whose lot is no number and a line without tabs: the error cells
  // are compared along with the good ones.
  const std::string input =
      "entry\tlot\tdirection\tpips\n1,3\t0,01\tBuy\t50\n1,3\tx\tSell\t50\nno fields\n";
  // The standard input is the fourth member, so the environment and the stdout target have to be
  // given to reach it.
  const ProgramResult plain = RunLadderProgram(
      {{"--batch", "--decimal-separator", ","}, {"LC_ALL=C"}, Stdout::Captured, input});
  const ProgramResult given = RunLadderProgram({{"--batch", "--decimal-separator", ",", "--levels",
                                                 "8", "--multiplier", "2", "--step", "50"},
                                                {"LC_ALL=C"},
                                                Stdout::Captured,
                                                input});
  EXPECT_EQ(given.out, plain.out);
  EXPECT_EQ(given.exit_code, plain.exit_code);
}

// ---- bad values -----------------------------------------------------------------

struct BadValue {
  const char* name;
  std::vector<std::string> args;
  std::string reason;
};

// The options here are added behind kBuy, so the comma is the decimal separator: 7,5 is a number
// but not whole, while 8.0 is no number at all. For the step that underflows, 1e-4948 / 100000 is
// 1e-4953, below the smallest 80-bit extended value of about 3.6e-4951. The rows from
// BomWithoutCsv on have acceptable values and are refused for the combination of options.
const BadValue kBadValues[] = {
    {"LevelsZero",
     {"--levels", "0"},
     "option --levels takes a whole number from 1 to 100, not '0'"},
    {"LevelsAboveAHundred",
     {"--levels", "101"},
     "option --levels takes a whole number from 1 to 100, not '101'"},
    {"LevelsNotWhole",
     {"--levels", "7,5"},
     "option --levels takes a whole number from 1 to 100, not '7,5'"},
    // The runs' decimal separator is the comma.
    {"LevelsWithTheOtherSeparator",
     {"--levels", "8.0"},
     "option --levels takes a whole number from 1 to 100, not '8.0'"},
    {"MultiplierZero",
     {"--multiplier", "0"},
     "option --multiplier takes a number above 0, not '0'"},
    {"MultiplierNoNumber",
     {"--multiplier", "double"},
     "option --multiplier takes a number above 0, not 'double'"},
    {"StepNegative", {"--step=-50"}, "option --step takes a number above 0, not '-50'"},
    // Above 0 as typed, but zero once divided by 100000.
    {"StepUnderflowingToZero",
     {"--step", "1e-4948"},
     "option --step takes a number above 0, not '1e-4948'"},
    {"ContractZero", {"--contract", "0"}, "option --contract takes a number above 0, not '0'"},
    {"LeverageRatioOfZero",
     {"--leverage", "1:0"},
     "option --leverage takes a number above 0, or 1:N with N above 0, not '1:0'"},
    {"LeverageOtherRatio",
     {"--leverage", "2:100"},
     "option --leverage takes a number above 0, or 1:N with N above 0, not '2:100'"},
    {"BalanceWithCurrency",
     {"--balance", "10000 USD"},
     "option --balance takes a number, not '10000 USD'"},
    {"CommissionEmpty", {"--commission", ""}, "option --commission takes a number, not ''"},
    {"SwapNoNumber", {"--swap", "-"}, "option --swap takes a number, not '-'"},
    {"NightsNegative",
     {"--nights", "-1"},
     "option --nights takes a whole number of 0 or more, not '-1'"},
    {"NightsFractional",
     {"--nights", "1,5"},
     "option --nights takes a whole number of 0 or more, not '1,5'"},
    {"RateZero", {"--rate", "0"}, "option --rate takes a number above 0, not '0'"},
    {"StopOutAboveAThousand",
     {"--stop-out", "1001"},
     "option --stop-out takes a number from 0 to 1000, not '1001'"},
    {"StopOutNegative",
     {"--stop-out", "-1"},
     "option --stop-out takes a number from 0 to 1000, not '-1'"},
    {"DigitsOutOfRange",
     {"--orders", "--digits", "11"},
     "option --digits takes a whole number from 0 to 10, not '11'"},
    {"LotStepZero",
     {"--orders", "--lot-step", "0"},
     "option --lot-step takes a number above 0, not '0'"},
    // Above 0, but a denormal value, which the lot form shows as 0.
    {"LotStepShownAsZero",
     {"--orders", "--lot-step", "1e-4940"},
     "option --lot-step takes a number above 0, not '1e-4940'"},
    // The quoted text is escaped as every reason is.
    {"ValueWithControls",
     {"--levels", "8\x1b[2J"},
     "option --levels takes a whole number from 1 to 100, not '8\\x1B[2J'"},
    {"BomWithoutCsv", {"--bom"}, "--bom applies to --csv only"},
    {"DigitsWithoutOrders", {"--digits", "2"}, "--digits applies to --orders only"},
    {"LotStepWithoutOrders", {"--csv", "--lot-step", "1"}, "--lot-step applies to --orders only"},
    {"CsvAndOrders", {"--csv", "--orders"}, "--csv and --orders cannot be combined"},
    {"BatchAndCsv", {"--batch", "--csv"}, "--batch and --csv cannot be combined"},
    {"TraceOfAnotherShape",
     {"--trace", "--levels", "9"},
     "--trace follows the window's own command: eight levels of doubled lots a step of 50 pips "
     "apart, without --contract, --leverage, --balance, --commission, --swap, --nights, --rate "
     "or --stop-out"},
    {"TraceWithTheAccount",
     {"--trace", "--balance", "100"},
     "--trace follows the window's own command: eight levels of doubled lots a step of 50 pips "
     "apart, without --contract, --leverage, --balance, --commission, --swap, --nights, --rate "
     "or --stop-out"},
};

class BadValueTest : public testing::TestWithParam<BadValue> {};

// kBuy alone is a valid run, so the options added by the row are the only cause of the refusal.
// The reason must be the first line of stderr, with the usage directly behind it.
TEST_P(BadValueTest, NamesTheOptionQuotesTheTextExitsTwo) {
  const ProgramResult result = RunLadderProgram({Join(kBuy, GetParam().args)});
  EXPECT_EQ(result.exit_code, kExitBadUsage);
  EXPECT_EQ(result.out, "");
  const std::string first_line = "luntram-ladder: " + GetParam().reason + "\n";
  EXPECT_EQ(result.err.substr(0, first_line.size()), first_line);
  EXPECT_EQ(result.err.substr(first_line.size(), kUsageStart.size()), kUsageStart);
}

INSTANTIATE_TEST_SUITE_P(Cli, BadValueTest, testing::ValuesIn(kBadValues), CaseName());

// The batch refuses a bad value before it reads a line.
TEST(WhatIfBatch, RefusesABadValueBeforeAnyLine) {
  // The input line is a valid set, written with the full stop of the C locale, so only --levels
  // can be at fault. Empty stdout means that not even the heading was written.
  const ProgramResult result = RunLadderProgram(
      {{"--batch", "--levels", "0"}, {"LC_ALL=C"}, Stdout::Captured, "1.3\t0.01\tBuy\t50\n"});
  EXPECT_EQ(result.exit_code, kExitBadUsage);
  EXPECT_EQ(result.out, "");
}

// As in the other help test, the leading spaces match the indented option list. The last two texts
// belong to the description of the outputs: a column name's ending and the heading of the orders.
TEST(WhatIfHelp, ListsEveryNewOption) {
  const ProgramResult result = RunLadderProgram({{"--help"}});
  EXPECT_EQ(result.exit_code, kExitDone);
  for (const char* option :
       {"  --levels N", "  --multiplier M", "  --step PIPS", "  --contract UNITS", "  --leverage N",
        "  --balance MONEY", "  --commission MONEY", "  --swap MONEY", "  --nights N", "  --rate R",
        "  --stop-out PERCENT", "  --csv", "  --bom", "  --orders", "  --digits D",
        "  --lot-step S", "_value", "level;type;volume;price;take_profit"})
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

// ---- failures of the figures ---------------------------------------------------

// The basket's lots times entries, 0,01 * 1e10 + ..., times the contract
// 1e4930 leaves the extended range at level 1's margin.
TEST(WhatIfFailure, AnOverflowInTheFiguresFailsAsTheCommandDoes) {
  // In numbers, 0,01 * 1e10 is 1e8, and times 1e4930 it is 1e4938, while the extended range ends
  // near 1.19e4932. Dividing by the leverage of 100 would still leave 1e4936, so the order of the
  // two steps does not matter to this test.
  const ProgramResult result = RunLadderProgram(
      {Join(kBuy, {"--entry", "1e10", "--contract", "1e4930", "--leverage", "100", "--tsv"})});
  // The run fails, yet its rows stay on stdout. In row 1 the entry appears as typed, 1e10, and the
  // calculated profit as 1E10; the five tabs after it leave the total lot, mean entry, margin,
  // drawdown and profit money empty.
  EXPECT_EQ(result.exit_code, kExitCommandFailed);
  EXPECT_EQ(result.err, "Floating point overflow.\n");
  // The ladder itself is whole; the figures stop at level 1.
  EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "1\t1e10\t0,01\t1E10\t\t\t\t\t");
  // The summary row needs the finished figures, so it must be missing altogether rather than be
  // written with empty cells.
  EXPECT_EQ(result.out.find("summary"), std::string::npos);
}

// The same inputs as the OverflowJson row. Unlike the TSV above, which keeps the rows it has, the
// orders are held back whole, even their heading.
TEST(WhatIfFailure, OrdersOfAFailedLadderAreNotWritten) {
  const ProgramResult result = RunLadderProgram(
      {{"--entry", "1e4931", "--lot", "5", "--direction", "Buy", "--pips", "50", "--orders"}});
  EXPECT_EQ(result.exit_code, kExitCommandFailed);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Floating point overflow.\n");
}

// No direction is not a failure: the run exits with 0 and the list of orders is simply empty.
// Together with the test above, this lets a reader tell "no orders" from "failed", which writes no
// heading.
TEST(WhatIfFailure, OrdersWithoutADirectionAreTheHeaderAlone) {
  const ProgramResult result = RunLadderProgram({{"--orders"}});
  EXPECT_EQ(result.exit_code, kExitDone);
  EXPECT_EQ(result.out, "level;type;volume;price;take_profit\n");
}

// ---- the batch with the options ----------------------------------------------------

TEST(WhatIfBatch, TakesTheOptionsForEveryLine) {
  const std::string input = "entry\tlot\tdirection\tpips\n1,3\t0,01\tBuy\t50\n1,3\tx\tSell\t50\n";
  const ProgramResult batch = RunLadderProgram({{"--batch", "--decimal-separator", ",", "--levels",
                                                 "3", "--multiplier", "1,5", "--leverage", "100"},
                                                {"LC_ALL=C"},
                                                Stdout::Captured,
                                                input});
  // One failed set is enough to make the whole batch exit with 1, although the good set before it
  // is still written in full.
  EXPECT_EQ(batch.exit_code, kExitCommandFailed);
  std::vector<std::string> lines;
  // Cuts the output at its line feeds. It counts on the last line ending in one too: the position
  // then lands exactly on the size and the loop ends.
  for (std::size_t at = 0; at < batch.out.size();) {
    const std::size_t end = batch.out.find('\n', at);
    lines.push_back(batch.out.substr(at, end - at));
    at = end + 1;
  }
  // Fatal on purpose, because the three lines, a heading and two sets, are read by index below.
  ASSERT_EQ(lines.size(), 3u);
  // Three levels of 8 columns, 3 columns of the summary and the error make 28 columns. Another
  // --levels value changes this count, and with it the number of tabs expected in the failed line.
  EXPECT_EQ(lines[0],
            "entry1\tlot1\tprofit1\ttotal_lot1\tmean_entry1\tmargin1\tdrawdown1\tprofit_money1\t"
            "entry2\tlot2\tprofit2\ttotal_lot2\tmean_entry2\tmargin2\tdrawdown2\tprofit_money2\t"
            "entry3\tlot3\tprofit3\ttotal_lot3\tmean_entry3\tmargin3\tdrawdown3\tprofit_money3\t"
            "total_lot\tmax_drawdown\trequired_balance\terror");
  // The same set run on its own gives the same cells, in its TSV's order.
  const ProgramResult single =
      RunLadderProgram({{"--entry", "1,3", "--lot", "0,01", "--direction", "Buy", "--pips", "50",
                         "--decimal-separator", ",", "--levels", "3", "--multiplier", "1,5",
                         "--leverage", "100", "--tsv"}});
  // Lays the TSV rows of the single run end to end: 3 rows of 8 cells and 3 cells of the summary,
  // 27 in all, each followed by a tab. The tab after the last one stands before the batch line's
  // empty error cell, so it must not be trimmed.
  std::string cells;
  for (std::size_t at = 0; at < single.out.size();) {
    const std::size_t end = single.out.find('\n', at);
    const std::string line = single.out.substr(at, end - at);
    cells += line.substr(line.find('\t') + 1) + '\t';  // without the level or "summary"
    at = end + 1;
  }
  EXPECT_EQ(lines[1], cells);
  // A failed set: row 1's texts, then the error after the empty cells.
  EXPECT_EQ(lines[2],
            "1,3\tx" + std::string(26, '\t') + "'x' is not a valid floating point value.");
}

}  // namespace
}  // namespace luntram::cli_test
