// luntram-ladder run as a process: bad usage, --help, --version, and output
// that cannot be written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_table.h"
#include "program_runner.h"

namespace luntram::cli_test {
namespace {

// Found by argument-dependent lookup from the rows declared here.
using cli_test::PrintTo;

// The codes are written out as plain numbers rather than taken from the program, so renumbering
// them there fails these tests instead of passing unnoticed.
constexpr int kExitDone = 0;
constexpr int kExitBadUsage = 2;
constexpr int kExitOutputFailed = 3;

// Only the start of the usage text is compared, so its later lines can change without touching
// these tests. The same text is expected on stderr after a bad usage and on stdout for --help.
constexpr std::string_view kUsageStart = "Usage: luntram-ladder [--entry TEXT]";

// One refused command line. The reason is the bare message: the test adds the program's name in
// front and the line feed behind.
struct BadUsage {
  const char* name;
  std::vector<std::string> args;
  std::string reason;
};

// A doubled backslash in a reason is one printed backslash: the single byte 0xD0 is expected as
// the four characters \xD0, and U+009B, two bytes in UTF-8, as \xC2\x9B. For two output forms that
// clash, the reason names them in the order they were typed, so swapping the arguments of such a
// row means swapping the names in its reason too.
const BadUsage kBadUsages[] = {
    {"UnknownOption", {"--bogus"}, "unknown option '--bogus'"},
    {"NoAbbreviations", {"--ent", "1"}, "unknown option '--ent'"},
    {"OptionNamesAreCaseSensitive", {"--Entry", "1"}, "unknown option '--Entry'"},
    {"ShortOption", {"-e"}, "unknown option '-e'"},
    {"DoubleDashAlone", {"--"}, "unknown option '--'"},
    {"MissingValue", {"--lot", "0,01", "--entry"}, "option --entry needs a value"},
    {"TwoOutputForms", {"--tsv", "--json"}, "--tsv and --json cannot be combined"},
    {"TraceThenTsv", {"--trace", "--lot", "1", "--tsv"}, "--trace and --tsv cannot be combined"},
    {"PositionalArgument", {"1,3"}, "unexpected argument '1,3'"},
    {"DashAlone", {"-"}, "unexpected argument '-'"},
    {"ValueOnAFlag", {"--json=yes"}, "option --json takes no value"},
    {"TwoCharacterSeparator",
     {"--decimal-separator", "ab"},
     "option --decimal-separator takes one UTF-8 character or an empty text, not 'ab'"},
    {"TruncatedUtf8Separator",
     {"--thousand-separator=\xd0"},
     "option --thousand-separator takes one UTF-8 character or an empty text, not '\\xD0'"},
    // A reason quotes the argument escaped, as every output does.
    {"UnknownOptionWithTerminalControls", {"--\x1b]0;X\a"}, "unknown option '--\\x1B]0;X\\x07'"},
    {"ArgumentWithC1AndLineFeed", {"\u009b2J\n"}, "unexpected argument '\\xC2\\x9B2J\\n'"},
    {"ErrorBeforeHelp", {"--bogus", "--help"}, "unknown option '--bogus'"},
    {"ArgumentThatReordersTheLine",
     {"--\u202E\u2066x\u2028"},
     "unknown option '--\\u202E\\u2066x\\u2028'"},
    // Separators that would make a number read as another one, or break a
    // line or a field of the output.
    {"DigitSeparator",
     {"--decimal-separator", "7"},
     "option --decimal-separator cannot be a digit: numbers would read ambiguously"},
    {"PlusSeparator",
     {"--thousand-separator=+"},
     "option --thousand-separator cannot be a sign: numbers would read ambiguously"},
    {"MinusSeparator",
     {"--decimal-separator", "-"},
     "option --decimal-separator cannot be a sign: numbers would read ambiguously"},
    {"ExponentLetterSeparator",
     {"--decimal-separator", "e"},
     "option --decimal-separator cannot be the exponent letter: numbers would read ambiguously"},
    {"CapitalExponentLetterSeparator",
     {"--thousand-separator", "E"},
     "option --thousand-separator cannot be the exponent letter: numbers would read "
     "ambiguously"},
    {"LineFeedSeparator",
     {"--decimal-separator", "\n"},
     "option --decimal-separator cannot be a control character: numbers would read "
     "ambiguously"},
    {"RightToLeftOverrideSeparator",
     {"--decimal-separator", "\u202E"},
     "option --decimal-separator cannot be an invisible character that reorders or breaks the "
     "line: numbers would read ambiguously"},
    {"LineSeparatorSeparator",
     {"--thousand-separator=\u2028"},
     "option --thousand-separator cannot be an invisible character that reorders or breaks the "
     "line: numbers would read ambiguously"},
    {"TabSeparator",
     {"--thousand-separator", "\t"},
     "option --thousand-separator cannot be a control character: numbers would read "
     "ambiguously"},
    {"DeleteSeparator",
     {"--thousand-separator", "\x7f"},
     "option --thousand-separator cannot be a control character: numbers would read "
     "ambiguously"},
    {"C1ControlSeparator",
     {"--decimal-separator", "\u0085"},
     "option --decimal-separator cannot be a control character: numbers would read "
     "ambiguously"},
    {"SameSeparatorTwice",
     {"--decimal-separator", "'", "--thousand-separator", "'"},
     "the decimal and the thousand separator are both ''': numbers would read ambiguously (set "
     "both with --decimal-separator and --thousand-separator)"},
    // The C locale's decimal separator is the full stop.
    {"ThousandSeparatorEqualToTheLocaleDecimal",
     {"--thousand-separator", "."},
     "the decimal and the thousand separator are both '.': numbers would read ambiguously (set "
     "both with --decimal-separator and --thousand-separator)"},
    {"BatchWithAnInput",
     {"--batch", "--lot", "1"},
     "--batch reads its inputs from standard input; --lot cannot be combined with it"},
    {"InputBeforeBatch",
     {"--entry=1", "--batch"},
     "--batch reads its inputs from standard input; --entry cannot be combined with it"},
    {"BatchWithAnOutputForm", {"--batch", "--tsv"}, "--batch and --tsv cannot be combined"},
};

class BadUsageTest : public testing::TestWithParam<BadUsage> {};

// Stderr is checked in two adjoining slices, the reason's line and then the start of the usage.
// For "unknown option '--bogus'" the first line is 16 + 24 + 1 = 41 bytes, so the usage must begin
// at offset 41, with nothing in between. Stdout stays empty, so a reader of the table never gets
// an error text in its place.
TEST_P(BadUsageTest, ReasonAndUsageOnStderrExitTwo) {
  const ProgramResult result = RunLadderProgram({GetParam().args});
  EXPECT_EQ(result.exit_code, kExitBadUsage);
  EXPECT_EQ(result.out, "");
  const std::string first_line = "luntram-ladder: " + GetParam().reason + "\n";
  EXPECT_EQ(result.err.substr(0, first_line.size()), first_line);
  EXPECT_EQ(result.err.substr(first_line.size(), kUsageStart.size()), kUsageStart);
}

// Each row runs as a test of its own, so one failing row does not hide the others, and a new row
// needs no further code.
INSTANTIATE_TEST_SUITE_P(Cli, BadUsageTest, testing::ValuesIn(kBadUsages), CaseName());

// The second command line shows that --help wins over options typed before it, and that the entry
// "x", which is no number, is not complained about. An unknown option before --help is still an
// error, as the ErrorBeforeHelp row has it.
TEST(CliInformation, HelpDescribesEveryOptionOnStdout) {
  // Only the first element needs its type spelled out: it fixes the element type of the list, and
  // the second braced list converts to it.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"--tsv", "--entry", "x", "--help"}}) {
    const ProgramResult result = RunLadderProgram({args});
    EXPECT_EQ(result.exit_code, kExitDone);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.substr(0, kUsageStart.size()), kUsageStart);
    // The two leading spaces tie a match to an indented entry of the option list; a mention after
    // a single space would not count. The text with "\nLANG" also fixes where the help breaks that
    // line, so rewrapping the paragraph fails here. The escapes are looked for as printed
    // characters, not as the bytes they stand for.
    for (const char* option :
         {"--entry TEXT", "--lot TEXT", "--direction TEXT", "--pips TEXT", "--decimal-separator C",
          "--thousand-separator C", "  --tsv", "  --json", "  --trace", "  --batch", "  --help",
          "  --version", "U+FFFD", "at most 40", "LC_ALL, LC_NUMERIC or\nLANG", "\\xC2\\x9B",
          "129 for SIGHUP", "\\u202E"})
      EXPECT_NE(result.out.find(option), std::string::npos) << option;
  }
}

// LUNTRAM_VERSION has to be a string literal, because it is joined to its neighbours at compile
// time. The whole output is compared, so an extra line would fail.
TEST(CliInformation, VersionIsTheProjectVersion) {
  const ProgramResult result = RunLadderProgram({{"--version"}});
  EXPECT_EQ(result.exit_code, kExitDone);
  EXPECT_EQ(result.out, "luntram-ladder " LUNTRAM_VERSION "\n");
  EXPECT_EQ(result.err, "");
}

// A run without any input option keeps its table and exit code (scripts
// rely on both) and says on stderr what the ladder needs; a run with one
// says nothing more. The C locale writes the shipped entry as "1.30000".
struct InputHint {
  const char* name;
  std::vector<std::string> args;
  // Must contain an input option and still give the same table as args, since the test compares
  // the two outputs byte for byte.
  std::vector<std::string> same_table_with_input;
  bool hinted;
};

// The SeparatorOnly row types the entry as 1,30000 because its own option makes the comma the
// decimal separator. In the last row an empty direction still counts as an input, so no hint is
// expected; its two command lines differ only in how the empty value is attached.
const InputHint kInputHints[] = {
    {"NoArguments", {}, {"--entry", "1.30000"}, true},
    {"OutputFormOnly", {"--tsv"}, {"--tsv", "--entry", "1.30000"}, true},
    {"SeparatorOnly",
     {"--decimal-separator", ","},
     {"--decimal-separator", ",", "--entry=1,30000"},
     true},
    {"EmptyDirectionIsAnInput", {"--json", "--direction", ""}, {"--json", "--direction="}, false},
};

class InputHintTest : public testing::TestWithParam<InputHint> {};

// The table without input is checked against a second run that names the default entry, not
// against a stored text, so a change of the table's layout does not break this test.
TEST_P(InputHintTest, TableOnStdoutNeededOptionsOnStderr) {
  const ProgramResult bare = RunLadderProgram({GetParam().args});
  const ProgramResult given = RunLadderProgram({GetParam().same_table_with_input});
  EXPECT_EQ(bare.exit_code, kExitDone);
  EXPECT_EQ(given.exit_code, kExitDone);
  EXPECT_EQ(given.err, "");
  // Without this check two empty outputs would pass the comparison below.
  EXPECT_NE(bare.out, "");
  EXPECT_EQ(bare.out, given.out);
  if (!GetParam().hinted) {
    EXPECT_EQ(bare.err, "");
  } else {
    // Position 0 means that nothing, not even a blank line, comes before the hint.
    EXPECT_EQ(bare.err.find("luntram-ladder: no input given"), 0u) << bare.err;
    for (const char* option : {"--lot", "--direction", "--pips", "--batch", "--help"})
      EXPECT_NE(bare.err.find(option), std::string::npos) << option << " in " << bare.err;
    EXPECT_EQ(bare.err.back(), '\n');
  }
}

INSTANTIATE_TEST_SUITE_P(Cli, InputHintTest, testing::ValuesIn(kInputHints), CaseName());

struct OutputFailure {
  const char* name;
  Stdout target;
};

// The BrokenPipe row expects an ordinary exit code, so the program has to outlive SIGPIPE, whose
// default action would end it before it could report anything.
const OutputFailure kOutputFailures[] = {
    {"DevFull", Stdout::DevFull},
    {"Closed", Stdout::Closed},
    {"BrokenPipe", Stdout::BrokenPipe},
};

class OutputFailureTest : public testing::TestWithParam<OutputFailure> {
 protected:
  // LC_ALL outranks the other locale variables, so the caller's locale cannot change the
  // separators or the texts compared here.
  ProgramResult Run(std::vector<std::string> args) {
    return RunLadderProgram({std::move(args), {"LC_ALL=C"}, GetParam().target});
  }
  // Ends right after the colon: what follows it is left unchecked, because the cause can differ
  // between the targets.
  static constexpr std::string_view kWriteError = "luntram-ladder: cannot write standard output: ";
};

// The ladder itself succeeds here, so exit code 3 can come only from the lost output.
TEST_P(OutputFailureTest, CompletedLadderReportsTheLostOutput) {
  const ProgramResult result = Run({"--lot", "1", "--pips", "50", "--direction", "Sell"});
  EXPECT_EQ(result.exit_code, kExitOutputFailed);
  EXPECT_EQ(result.err.substr(0, kWriteError.size()), kWriteError);
}

TEST_P(OutputFailureTest, FailedLadderReportsBothFailures) {
  // Without --lot and --pips their texts are empty and the conversion fails, while stdout fails as
  // well. The output's exit code is the one that must be returned.
  const ProgramResult result = Run({"--tsv", "--direction", "Buy"});
  EXPECT_EQ(result.exit_code, kExitOutputFailed);
  EXPECT_EQ(result.err.substr(0, kWriteError.size()), kWriteError);
  // The line feed in front makes the message start a line of its own, after the write error that
  // opens stderr.
  EXPECT_NE(result.err.find("\n'' is not a valid floating point value.\n"), std::string::npos);
}

TEST_P(OutputFailureTest, HelpAndVersionReportTheLostOutput) {
  for (const char* option : {"--help", "--version"}) {
    const ProgramResult result = Run({option});
    EXPECT_EQ(result.exit_code, kExitOutputFailed) << option;
    EXPECT_EQ(result.err.substr(0, kWriteError.size()), kWriteError) << option;
  }
}

INSTANTIATE_TEST_SUITE_P(Cli, OutputFailureTest, testing::ValuesIn(kOutputFailures), CaseName());

}  // namespace
}  // namespace luntram::cli_test
