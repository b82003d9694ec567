// luntram-ladder --batch run as a process: one output line of 25 columns per
// input line, failed sets in place, the exit code, long and odd inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program_runner.h"
#include "raw_bytes.h"
#include "worked_ladders.h"

namespace luntram::cli_test {
namespace {

constexpr int kExitDone = 0;
constexpr int kExitCommandFailed = 1;
constexpr int kExitOutputFailed = 3;
constexpr int kExitSignalBase = 128;
constexpr std::size_t kMaxLine = std::size_t(1) << 20;
// Long enough for a loaded machine; a program that holds its answers back
// fails here instead of hanging the test.
constexpr std::chrono::milliseconds kAnswerTimeout{10000};

const std::string kInputHeader = "entry\tlot\tdirection\tpips\n";
const std::string kOutputHeader =
    "entry1\tlot1\tprofit1\tentry2\tlot2\tprofit2\tentry3\tlot3\tprofit3\t"
    "entry4\tlot4\tprofit4\tentry5\tlot5\tprofit5\tentry6\tlot6\tprofit6\t"
    "entry7\tlot7\tprofit7\tentry8\tlot8\tprofit8\terror\n";

ProgramResult RunBatch(const std::string& input, std::vector<std::string> args = {}) {
  args.insert(args.begin(), "--batch");
  args.insert(args.end(), {"--decimal-separator", ","});
  return RunLadderProgram({args, {"LC_ALL=C"}, Stdout::Captured, input});
}

// 24 cells of a completed ladder and an empty error column.
std::string LadderLine(const test::LadderTable& table) {
  std::string line;
  for (const test::LadderRow& row : table)
    line += std::string(row.entry) + "\t" + std::string(row.lot) + "\t" + std::string(row.profit) +
            "\t";
  return line + "\n";
}

// Row 1's cells, then empty cells up to the error column.
std::string FailedLine(const std::vector<std::string>& written, const std::string& error) {
  std::string line;
  for (std::size_t cell = 0; cell < 24; ++cell)
    line += (cell < written.size() ? written[cell] : "") + "\t";
  return line + error + "\n";
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

TEST(CliBatch, WorkedLaddersWithAHeader) {
  const ProgramResult result =
      RunBatch(kInputHeader + "1,30000\t0,01\tBuy\t50\n1,30000\t0,01\tSell\t50\n");
  EXPECT_EQ(result.exit_code, kExitDone) << result.err;
  EXPECT_EQ(result.out,
            kOutputHeader + LadderLine(test::kBuyLadder) + LadderLine(test::kSellLadder));
  EXPECT_EQ(result.err, "");
}

// Each failure stays on its own line with 25 columns, the batch goes on, and
// the exit code tells that a set failed. A set starts from an empty table.
TEST(CliBatch, FailedSetsKeepTheirPlaceAndColumns) {
  const std::string input =
      "1,30000\t0,01\tBuy\t50\n"
      "abc\t0,01\tBuy\t50\n"
      "1,30000\t\tBuy\t50\n"
      "1e4931\t5\tBuy\t50\n"
      "\n"
      "1\t2\t3\t4\t5\n"
      "a\\b\t0,01\tBuy\t50\n"
      "1,30000\t0,01\tSell\t50\n";
  const ProgramResult result = RunBatch(input);
  EXPECT_EQ(result.exit_code, kExitCommandFailed);
  const std::string fields = "expected 4 tab-separated fields (entry, lot, direction, pips), ";
  EXPECT_EQ(
      result.out,
      LadderLine(test::kBuyLadder) +
          FailedLine({"abc", "0,01"}, "'abc' is not a valid floating point value.") +
          FailedLine({"1,30000", ""}, "'' is not a valid floating point value.") +
          FailedLine({"1e4931", "5", "1E4931", "", "10", "1E4931"}, "Floating point overflow.") +
          FailedLine({}, fields + "found 1") + FailedLine({}, fields + "found 5") +
          FailedLine({"a\\\\b", "0,01"}, "'a\\\\b' is not a valid floating point value.") +
          LadderLine(test::kSellLadder));
  for (const std::string_view line : Lines(result.out))
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 24) << line;
}

// Windows line ends, a last line without a line feed, and a direction the
// command does not know (it computes nothing and completes).
TEST(CliBatch, LineEndsAndUnknownDirection) {
  const ProgramResult result =
      RunBatch("1,30000\t0,01\tBuy\t50\r\n1,30000\t0,01\tbuy\t50\r\n1,30000\t0,01\tSell\t50");
  EXPECT_EQ(result.exit_code, kExitDone);
  EXPECT_EQ(result.out,
            LadderLine(test::kBuyLadder) + FailedLine({}, "") + LadderLine(test::kSellLadder));
}

TEST(CliBatch, EmptyInputGivesNoOutput) {
  const ProgramResult result = RunBatch("");
  EXPECT_EQ(result.exit_code, kExitDone);
  EXPECT_EQ(result.out, "");
}

// The header is recognised on the first line only; without it no header
// comes out.
TEST(CliBatch, HeaderOnlyOnTheFirstLine) {
  const ProgramResult result = RunBatch("1,30000\t0,01\tBuy\t50\n" + kInputHeader);
  EXPECT_EQ(result.out, LadderLine(test::kBuyLadder) + FailedLine({}, ""));
}

// More than a read's worth of input: lines that straddle the reads, and one
// output line for each input line, in order.
TEST(CliBatch, LongInputKeepsEveryLineInOrder) {
  constexpr int kLines = 60000;
  std::string input;
  for (int i = 0; i < kLines; ++i)
    input += (i % 1000 == 999 ? "x" : std::to_string(i % 7 + 1)) + ",5\t0,01\t" +
             (i % 2 == 0 ? "Buy" : "Sell") + "\t50\n";
  const ProgramResult result = RunBatch(input);
  EXPECT_EQ(result.exit_code, kExitCommandFailed);
  const std::vector<std::string_view> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), std::size_t(kLines));
  for (int i = 0; i < kLines; i += 997) {
    const std::string entry = i % 1000 == 999 ? "x,5" : std::to_string(i % 7 + 1) + ",5";
    EXPECT_EQ(lines[std::size_t(i)].substr(0, entry.size() + 1), entry + "\t") << i;
  }
  EXPECT_EQ(lines[999].substr(lines[999].rfind('\t') + 1),
            "'x,5' is not a valid floating point value.");
  EXPECT_EQ(result.err, "") << "no progress line when standard error is no terminal";
}

TEST(CliBatch, ReadsWithTheLocaleSeparators) {
  const ProgramResult result = RunLadderProgram(
      {{"--batch"}, {"LC_ALL=C"}, Stdout::Captured, "1.3\t0.01\tBuy\t50\n1,3\t0.01\tBuy\t50\n"});
  EXPECT_EQ(result.exit_code, kExitCommandFailed);
  const std::vector<std::string_view> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 21), "1.3\t0.01\t1.30050\t1.29");
  EXPECT_EQ(lines[1].substr(lines[1].rfind('\t') + 1),
            "'1,3' is not a valid floating point value.");
}

// A backslash as decimal separator is escaped in computed cells too.
TEST(CliBatch, EscapesASeparatorThatNeedsIt) {
  const ProgramResult result = RunLadderProgram({{"--batch", "--decimal-separator", "\\"},
                                                 {"LC_ALL=C"},
                                                 Stdout::Captured,
                                                 "1\\3\t1\tBuy\t50\n"});
  EXPECT_EQ(result.exit_code, kExitDone) << result.out;
  const std::string start = "1\\\\3\t1\t1\\\\30050\t1\\\\29850\t2\t";
  EXPECT_EQ(result.out.substr(0, start.size()), start);
}

std::string Repeated(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// NUL bytes, controls, C1 controls, stray bytes and the characters that
// reorder or break a line in the fields: the echoed
// cells and the error column hold escapes, so every line keeps its columns
// and no such byte reaches the output.
TEST(CliBatch, ControlBytesOfTheInputAreEscaped) {
  constexpr std::size_t kNulRun = 2000;
  const struct {
    std::string line;
    std::string entry;  // row 1's cells as written
    std::string lot;
    std::string quoted;  // the field the error quotes
  } kRows[] = {
      {std::string("a\0b\x1b[2J\t0,01\tBuy\t50", 19), "a\\x00b\\x1B[2J", "0,01", "a\\x00b\\x1B[2J"},
      {"1,3\t\x7f\u009b\b\tSell\t50", "1,3", "\\x7F\\xC2\\x9B\\x08", "\\x7F\\xC2\\x9B\\x08"},
      {"\f\xff\xfe\r\t0,01\tBuy\t50", "\\x0C\\xFF\\xFE\\r", "0,01", "\\x0C\\xFF\\xFE\\r"},
      {std::string(kNulRun, '\0') + "\t0,01\tBuy\t50", Repeated("\\x00", kNulRun), "0,01",
       Repeated("\\x00", kNulRun)},
      {"\u202E1,3\u2069\t\u2028\u200F\tBuy\t50", "\\u202E1,3\\u2069", "\\u2028\\u200F",
       "\\u2028\\u200F"},
  };
  std::string input;
  std::string expected;
  for (const auto& row : kRows) {
    input += row.line + "\n";
    expected += FailedLine({row.entry, row.lot},
                           "'" + row.quoted + "' is not a valid floating point value.");
  }
  const ProgramResult result = RunBatch(input);
  EXPECT_EQ(result.exit_code, kExitCommandFailed);
  EXPECT_TRUE(result.out == expected) << result.out.substr(0, 400);
  EXPECT_EQ(FindRawControl(result.out, "\t\n"), std::string::npos);
}

TEST(CliBatch, OutputThatCannotBeWrittenExitsThree) {
  const ProgramResult result =
      RunLadderProgram({{"--batch"}, {"LC_ALL=C"}, Stdout::DevFull, "1.3\t0.01\tBuy\t50\n"});
  EXPECT_EQ(result.exit_code, kExitOutputFailed);
  EXPECT_NE(result.err.find("cannot write standard output"), std::string::npos) << result.err;
}

// A program that writes a line and waits for its answer before it writes
// the next gets each answer while the batch waits for more input.
TEST(CliBatch, AnswersEachLineBeforeWaitingForTheNext) {
  const struct {
    std::string in;
    std::string out;
  } kExchanges[] = {
      {kInputHeader, kOutputHeader},
      {"1,30000\t0,01\tBuy\t50\n", LadderLine(test::kBuyLadder)},
      {"abc\t0,01\tBuy\t50\r\n",
       FailedLine({"abc", "0,01"}, "'abc' is not a valid floating point value.")},
      {"1,30000\t0,01", ""},  // half a line gives no answer yet
      {"\tSell\t50\n", LadderLine(test::kSellLadder)},
  };
  LadderCoProcess program({"--batch", "--decimal-separator", ","});
  for (const auto& exchange : kExchanges) {
    program.Write(exchange.in);
    if (exchange.out.empty()) continue;
    const std::optional<std::string> answer = program.ReadLine(kAnswerTimeout);
    ASSERT_TRUE(answer) << "no answer to " << exchange.in;
    EXPECT_EQ(*answer + "\n", exchange.out);
  }
  const ProgramResult rest = program.Finish(kAnswerTimeout);
  EXPECT_EQ(rest.exit_code, kExitCommandFailed);
  EXPECT_EQ(rest.out, "");
}

// SIGINT, SIGTERM or SIGHUP (the terminal closed) while sets are in the output buffer, while the
// program writes them to a reader that is not reading yet: every finished set comes out, a line not
// yet complete does not, and the exit code names the signal.
TEST(CliBatch, AStopSignalDeliversEveryFinishedSet) {
  constexpr int kSets = 1000;
  std::string sets;
  for (int i = 0; i < kSets; ++i)
    sets += i % 2 == 0 ? "1,30000\t0,01\tBuy\t50\n" : "x\t1\tBuy\t50\n";
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    LadderCoProcess program({"--batch", "--decimal-separator", ","});
    program.Write(sets + "1,30000\t0,01\tBuy");
    ASSERT_TRUE(program.WaitUntilInputTaken(kAnswerTimeout));
    // Reading the input is not finishing its sets: only once the answers
    // have filled the pipe is every set worked out and the program waiting
    // to write the rest.
    ASSERT_TRUE(program.WaitUntilOutputFull(kAnswerTimeout));
    program.Signal(signal);
    const ProgramResult result = program.Finish(kAnswerTimeout);
    EXPECT_EQ(result.exit_code, kExitSignalBase + signal) << result.err;
    const std::vector<std::string_view> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), std::size_t(kSets)) << "signal " << signal;
    for (std::size_t i = 0; i < lines.size(); i += 111) {
      const std::string expected =
          i % 2 == 0 ? LadderLine(test::kBuyLadder)
                     : FailedLine({"x", "1"}, "'x' is not a valid floating point value.");
      EXPECT_EQ(std::string(lines[i]) + "\n", expected) << i;
    }
  }
}

// A standard descriptor the caller closed stays closed to the program's use,
// and nothing the program opens takes its place: a batch without its input
// fails at once, instead of polling a pipe of its own, and answers never go
// into one.
TEST(CliBatch, ClosedStandardDescriptorsFailAtOnceOrStayUnused) {
  const std::string sets = "1,30000\t0,01\tBuy\t50\nx\t1\tBuy\t50\n";
  const std::string answers = LadderLine(test::kBuyLadder) +
                              FailedLine({"x", "1"}, "'x' is not a valid floating point value.");
  const std::string read_error =
      "luntram-ladder: cannot read standard input: Bad file descriptor\n";
  const std::string write_error =
      "luntram-ladder: cannot write standard output: Bad file descriptor\n";
  const struct {
    const char* name;
    bool stdin_closed;
    Stdout stdout_target;
    bool stderr_closed;
    int exit_code;
    std::string out;
    std::string err;
  } kCases[] = {
      {"closed 0", true, Stdout::Captured, false, kExitOutputFailed, "", read_error},
      {"closed 0 and 1", true, Stdout::Closed, false, kExitOutputFailed, "", read_error},
      {"closed 0 and 2", true, Stdout::Captured, true, kExitOutputFailed, "", ""},
      {"closed 1", false, Stdout::Closed, false, kExitOutputFailed, "", write_error},
      {"closed 2", false, Stdout::Captured, true, kExitCommandFailed, answers, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ProgramRun run{{"--batch", "--decimal-separator", ","}, {"LC_ALL=C"}, c.stdout_target, sets};
    run.stdin_closed = c.stdin_closed;
    run.stderr_closed = c.stderr_closed;
    run.timeout = kAnswerTimeout;
    const ProgramResult result = RunLadderProgram(run);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
}

// A line over the limit fails in its own line with its length and the
// limit; the lines around it, and one of exactly the limit, are answered.
TEST(CliBatch, ALineOverTheLimitFailsAloneAndTheBatchGoesOn) {
  const std::string at_limit = std::string(kMaxLine - 9, '7') + "\t1\tBuy\t50";
  const std::string over_limit = at_limit + "0";
  const ProgramResult result = RunBatch("1,30000\t0,01\tBuy\t50\n" + at_limit + "\n" + over_limit +
                                        "\r\n1,30000\t0,01\tSell\t50\n" + over_limit);
  EXPECT_EQ(result.exit_code, kExitCommandFailed);
  const std::vector<std::string_view> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(std::string(lines[0]) + "\n", LadderLine(test::kBuyLadder));
  EXPECT_EQ(lines[1].substr(0, 8), "77777777");
  EXPECT_EQ(std::string(lines[2]) + "\n",
            FailedLine({}, "line of " + std::to_string(kMaxLine + 2) +
                               " bytes is longer than the limit of 1048576 bytes; not read"));
  EXPECT_EQ(std::string(lines[3]) + "\n", LadderLine(test::kSellLadder));
  EXPECT_EQ(std::string(lines[4]) + "\n",
            FailedLine({}, "line of " + std::to_string(kMaxLine + 1) +
                               " bytes is longer than the limit of 1048576 bytes; not read"));
}

// Under an address-space limit a few times the line limit, a line many
// times the limit costs no more than a short one: the sets before and after
// it are answered, and it fails alone.
TEST(CliBatch, AHugeLineUnderAMemoryLimitLosesNothing) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves terabytes of address space";
#else
  if (RunsUnderEmulator()) GTEST_SKIP() << "the limit would apply to the emulator";
  constexpr std::size_t kAddressSpace = std::size_t(256) << 20;
  constexpr std::size_t kHugeEntry = std::size_t(64) << 20;
  const std::string fields_after = "\t0,01\tBuy\t50";
  constexpr int kSets = 1000;
  std::string input;
  for (int i = 0; i < kSets; ++i) input += "1,30000\t0,01\tBuy\t50\n";
  input.append(kHugeEntry, 'x');
  input += fields_after + "\n";
  for (int i = 0; i < kSets; ++i) input += "1,30000\t0,01\tSell\t50\n";
  const ProgramResult result = RunLadderProgram({{"--batch", "--decimal-separator", ","},
                                                 {"LC_ALL=C"},
                                                 Stdout::Captured,
                                                 std::move(input),
                                                 kAddressSpace});
  EXPECT_EQ(result.exit_code, kExitCommandFailed) << result.err;
  EXPECT_EQ(result.err, "");
  const std::vector<std::string_view> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), std::size_t(2 * kSets + 1));
  for (int i = 0; i < kSets; ++i) {
    ASSERT_EQ(std::string(lines[std::size_t(i)]) + "\n", LadderLine(test::kBuyLadder)) << i;
    ASSERT_EQ(std::string(lines[std::size_t(kSets + 1 + i)]) + "\n", LadderLine(test::kSellLadder))
        << i;
  }
  EXPECT_EQ(std::string(lines[kSets]) + "\n",
            FailedLine({}, "line of " + std::to_string(kHugeEntry + fields_after.size()) +
                               " bytes is longer than the limit of 1048576 bytes; not read"));
#endif
}

}  // namespace
}  // namespace luntram::cli_test
