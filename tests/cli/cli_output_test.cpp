// luntram-ladder run as a process: the four output forms on completed and
// failed ladders, the separators, and inputs passed through unchanged.
#include <gtest/gtest.h>
#include <locale.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "case_table.h"
#include "program_runner.h"
#include "raw_bytes.h"
#include "worked_ladders.h"

namespace luntram::cli_test {
namespace {

// Found by argument-dependent lookup from the rows declared here.
using cli_test::PrintTo;

constexpr int kExitDone = 0;
constexpr int kExitCommandFailed = 1;

// The window's shipped inputs: entry "1,30000" by default, lot 0,01, 50 pips.
std::vector<std::string> ShippedInputs(const std::string& direction) {
  return {"--lot", "0,01", "--pips", "50", "--direction", direction, "--decimal-separator", ","};
}

std::vector<std::string> Concat(std::vector<std::string> head,
                                const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// TSV rows from..8 with no cell written.
std::string EmptyTsvRows(int from) {
  std::string rows;
  for (int row = from; row <= 8; ++row) rows += std::to_string(row) + "\t\t\t\n";
  return rows;
}

// The reveal that ends every completed command: Panel1 up to Panel36.
std::string RevealTrace() {
  std::string lines;
  for (int panel = 1; panel <= 36; ++panel) lines += "show Panel" + std::to_string(panel) + "\n";
  return lines;
}

// TSV rows 1..8 of a completed ladder.
std::string TsvRows(const test::LadderTable& table) {
  std::string rows;
  for (int row = 1; row <= 8; ++row) {
    const test::LadderRow& texts = table[std::size_t(row - 1)];
    rows += std::to_string(row) + "\t" + std::string(texts.entry) + "\t" + std::string(texts.lot) +
            "\t" + std::string(texts.profit) + "\n";
  }
  return rows;
}

std::string CaptionLine(int panel, std::string_view text) {
  return "caption Panel" + std::to_string(panel) + " " + std::string(text) + "\n";
}

// Reads, then the 24 captions in the command's write order: row 1 left to
// right, then per row profit, lot, entry.
std::string LadderTrace(const test::LadderTable& table) {
  const test::LadderRow& first = table[0];
  std::string trace = "read Edit1\n" + CaptionLine(13, first.entry) + "read ComboBox1\n" +
                      CaptionLine(14, first.lot) + "read ComboBox1\nread Edit1\nread ComboBox3\n" +
                      CaptionLine(15, first.profit);
  for (int row = 2; row <= 8; ++row) {
    const test::LadderRow& texts = table[std::size_t(row - 1)];
    trace += CaptionLine(28 + row, texts.profit) + CaptionLine(21 + row, texts.lot) +
             CaptionLine(14 + row, texts.entry);
  }
  return trace;
}

// Buy tests the direction a second time after the ladder; Sell is tested
// second, so both direction reads come first.
const std::string kBuyTrace =
    "read ComboBox2\n" + LadderTrace(test::kBuyLadder) + "read ComboBox2\n" + RevealTrace();
const std::string kSellTrace =
    "read ComboBox2\nread ComboBox2\n" + LadderTrace(test::kSellLadder) + RevealTrace();

struct Scenario {
  const char* name;
  std::vector<std::string> args;
  std::string tsv;
  std::string trace;
  std::string err;
  int exit_code;
};

const Scenario kScenarios[] = {
    {"Buy", ShippedInputs("Buy"), TsvRows(test::kBuyLadder), kBuyTrace, "", kExitDone},
    {"Sell", ShippedInputs("Sell"), TsvRows(test::kSellLadder), kSellTrace, "", kExitDone},
    {"NoDirection",
     {},
     EmptyTsvRows(1),
     "read ComboBox2\nread ComboBox2\n" + RevealTrace(),
     // Without any input option the table is empty by design; stderr says why.
     "luntram-ladder: no input given, so the table is empty: the ladder needs --lot, --direction "
     "(Buy or Sell) and --pips (--entry defaults to the window's), or --batch; see --help\n",
     kExitDone},
    {"EmptyLot",
     {"--pips", "50", "--direction", "Buy", "--decimal-separator", ","},
     "1\t1,30000\t\t\n" + EmptyTsvRows(2),
     "read ComboBox2\nread Edit1\ncaption Panel13 1,30000\nread ComboBox1\ncaption Panel14 \n"
     "read ComboBox1\n",
     "'' is not a valid floating point value.\n",
     kExitCommandFailed},
    {"EntryNotANumber", Concat({"--entry", "abc"}, ShippedInputs("Buy")),
     "1\tabc\t0,01\t\n" + EmptyTsvRows(2),
     "read ComboBox2\nread Edit1\ncaption Panel13 abc\nread ComboBox1\ncaption Panel14 0,01\n"
     "read ComboBox1\nread Edit1\n",
     "'abc' is not a valid floating point value.\n", kExitCommandFailed},
    {"EmptyPips",
     {"--lot", "0,01", "--direction", "Buy", "--decimal-separator", ","},
     "1\t1,30000\t0,01\t\n" + EmptyTsvRows(2),
     "read ComboBox2\nread Edit1\ncaption Panel13 1,30000\nread ComboBox1\ncaption Panel14 0,01\n"
     "read ComboBox1\nread Edit1\nread ComboBox3\n",
     "'' is not a valid floating point value.\n",
     kExitCommandFailed},
    // 15 lots times a mean near 1e4931 leaves the extended range while
    // EntryPrice[2] is computed: its cell and all later ones stay empty.
    {"Overflow",
     {"--entry", "1e4931", "--lot", "5", "--pips", "50", "--direction", "Buy"},
     "1\t1e4931\t5\t1E4931\n2\t\t10\t1E4931\n" + EmptyTsvRows(3),
     "read ComboBox2\nread Edit1\ncaption Panel13 1e4931\nread ComboBox1\ncaption Panel14 5\n"
     "read ComboBox1\nread Edit1\nread ComboBox3\ncaption Panel15 1E4931\n"
     "caption Panel30 1E4931\ncaption Panel23 10\n",
     "Floating point overflow.\n",
     kExitCommandFailed},
    // The default entry follows the separator; the lot text is the user's.
    {"CommaLotUnderFullStop",
     {"--lot", "0,01", "--pips", "50", "--direction", "Buy", "--decimal-separator", "."},
     "1\t1.30000\t0,01\t\n" + EmptyTsvRows(2),
     "read ComboBox2\nread Edit1\ncaption Panel13 1.30000\nread ComboBox1\ncaption Panel14 0,01\n"
     "read ComboBox1\n",
     "'0,01' is not a valid floating point value.\n",
     kExitCommandFailed},
};

class ScenarioTest : public testing::TestWithParam<Scenario> {};

TEST_P(ScenarioTest, TsvHoldsTheCellsAsLeft) {
  const Scenario& scenario = GetParam();
  const ProgramResult result = RunLadderProgram({Concat(scenario.args, {"--tsv"})});
  EXPECT_EQ(result.exit_code, scenario.exit_code);
  EXPECT_EQ(result.out, scenario.tsv);
  EXPECT_EQ(result.err, scenario.err);
}

TEST_P(ScenarioTest, TraceListsEveryWindowAccessInOrder) {
  const Scenario& scenario = GetParam();
  const ProgramResult result = RunLadderProgram({Concat(scenario.args, {"--trace"})});
  EXPECT_EQ(result.exit_code, scenario.exit_code);
  EXPECT_EQ(result.out, scenario.trace);
  EXPECT_EQ(result.err, scenario.err);
}

INSTANTIATE_TEST_SUITE_P(Cli, ScenarioTest, testing::ValuesIn(kScenarios), CaseName());

bool LocaleInstalled(const char* name) {
  const locale_t locale = newlocale(LC_ALL_MASK, name, locale_t{});
  if (locale == locale_t{}) return false;
  freelocale(locale);
  return true;
}

struct TableCase {
  const char* name;
  std::vector<std::string> args;
  std::string table;
};

// Columns are two blanks apart and as wide as their widest text in
// characters (the Cyrillic headers take two bytes a letter); no line ends in
// blanks.
const TableCase kTableCases[] = {
    {"Buy", ShippedInputs("Buy"),
     "№ Лота  Цена открытия  Колличество лотов  Цена Проита\n"
     "1       1,30000        0,01               1,30050\n"
     "2       1,29850        0,02               1,29950\n"
     "3       1,29638        0,04               1,29800\n"
     "4       1,29352        0,08               1,29588\n"
     "5       1,28983        0,16               1,29302\n"
     "6       1,28527        0,32               1,28933\n"
     "7       1,27978        0,64               1,28477\n"
     "8       1,27332        1,28               1,27928\n"},
    {"WideCyrillicEntry", Concat({"--entry", "ёёёёёёёёёёёёёёё"}, ShippedInputs("Buy")),
     "№ Лота  Цена открытия    Колличество лотов  Цена Проита\n"
     "1       ёёёёёёёёёёёёёёё  0,01\n"
     "2\n3\n4\n5\n6\n7\n8\n"},
    {"Overflow",
     {"--entry", "1e4931", "--lot", "5", "--pips", "50", "--direction", "Buy"},
     "№ Лота  Цена открытия  Колличество лотов  Цена Проита\n"
     "1       1e4931         5                  1E4931\n"
     "2                      10                 1E4931\n"
     "3\n4\n5\n6\n7\n8\n"},
};

class TableTest : public testing::TestWithParam<TableCase> {};

TEST_P(TableTest, DefaultOutputIsTheAlignedTable) {
  const ProgramResult result = RunLadderProgram({GetParam().args});
  EXPECT_EQ(result.out, GetParam().table);
}

INSTANTIATE_TEST_SUITE_P(Cli, TableTest, testing::ValuesIn(kTableCases), CaseName());

// A line feed in a cell would start a new row and an escape sequence would
// act on the terminal: the table escapes as --tsv does, other controls as \xHH.
TEST(CliTable, EscapesControlCharacters) {
  const ProgramResult result =
      RunLadderProgram({Concat({"--entry", "a\nb\tc\x1b[31m\x7f\\"}, ShippedInputs("Buy"))});
  EXPECT_EQ(result.exit_code, kExitCommandFailed);
  const std::string cell = "a\\nb\\tc\\x1B[31m\\x7F\\\\";  // 21 characters
  EXPECT_EQ(result.out,
            "№ Лота  Цена открытия          Колличество лотов  Цена Проита\n"
            "1       " +
                cell + "  0,01\n2\n3\n4\n5\n6\n7\n8\n");
}

// Columns pad to 40 characters at most: a longer cell is printed whole and
// only its own line is pushed to the right, so a huge entry costs its own
// length and no padding on the other lines. (This one does not parse.)
TEST(CliTable, CapsTheColumnWidth) {
  const std::string entry(100000, '7');
  const ProgramResult result = RunLadderProgram({Concat({"--entry", entry}, ShippedInputs("Buy"))});
  EXPECT_EQ(result.exit_code, kExitCommandFailed);
  const std::string header =
      "№ Лота  Цена открытия" + std::string(29, ' ') + "Колличество лотов  Цена Проита\n";
  const std::string expected = header + "1       " + entry + "  0,01\n2\n3\n4\n5\n6\n7\n8\n";
  // Compared as a whole without printing 100 kB on a failure.
  EXPECT_EQ(result.out.size(), expected.size());
  EXPECT_TRUE(result.out == expected) << result.out.substr(0, 200);
}

struct HostileCase {
  const char* name;
  std::string entry;
  std::string shown;  // the entry as every form but JSON writes it
  std::string json;   // the entry inside a JSON string
};

// Texts that would retitle, recolour or rewrite a terminal, break a line or
// a field, or are no UTF-8.
const HostileCase kHostileCases[] = {
    {"TitleAndColour", "\x1b]0;X\a\x1b[31mRED", "\\x1B]0;X\\x07\\x1B[31mRED",
     "\\u001b]0;X\\u0007\\u001b[31mRED"},
    {"BackspaceOverwrite", "1,3\b\b\bXY", "1,3\\x08\\x08\\x08XY", "1,3\\b\\b\\bXY"},
    {"LineBreaks", "a\r\nb", "a\\r\\nb", "a\\r\\nb"},
    {"FormFeedAndDelete", "\f\x7f", "\\x0C\\x7F", "\\f\\u007f"},
    {"C1ControlSequenceIntroducer", "\u009b2J\u0085", "\\xC2\\x9B2J\\xC2\\x85", "\\u009b2J\\u0085"},
    {"InvalidUtf8", "\xff\xc0\xaf\xe2\x82", "\\xFF\\xC0\\xAF\\xE2\\x82",
     "\\ufffd\\ufffd\\ufffd\\ufffd"},
    // Shown raw, these would make the row read "1,3 ... 0,01" as other digits,
    // or break it into lines.
    {"RightToLeftOverride", "1,3\u202E10,0", "1,3\\u202E10,0", "1,3\\u202e10,0"},
    {"IsolatesAndMarks", "\u2067\u200F9\u2069\u2066\u200E\u061C\u2068",
     "\\u2067\\u200F9\\u2069\\u2066\\u200E\\u061C\\u2068",
     "\\u2067\\u200f9\\u2069\\u2066\\u200e\\u061c\\u2068"},
    {"EmbeddingsAndPop", "\u202A\u202B\u202C\u202D", "\\u202A\\u202B\\u202C\\u202D",
     "\\u202a\\u202b\\u202c\\u202d"},
    {"LineAndParagraphSeparators", "a\u2028b\u2029", "a\\u2028b\\u2029", "a\\u2028b\\u2029"},
};

class HostileInputTest : public testing::TestWithParam<HostileCase> {};

// Each form and the error text on stderr show the entry escaped; the only
// raw control bytes are the form's own line feeds and tabs.
TEST_P(HostileInputTest, NoControlByteReachesAnyOutput) {
  const HostileCase& c = GetParam();
  const std::string error = "'" + c.shown + "' is not a valid floating point value.\n";
  const struct {
    const char* form;
    std::string_view allowed;  // the form's own separators
    std::string written;       // must appear in the output
  } kForms[] = {
      {"--tsv", "\t\n", "1\t" + c.shown + "\t0,01\t\n"},
      {"--trace", "\n", "caption Panel13 " + c.shown + "\n"},
      {"--json", "\n", "\"entry\":\"" + c.json + "\""},
  };
  for (const auto& form : kForms) {
    SCOPED_TRACE(form.form);
    const ProgramResult result =
        RunLadderProgram({Concat({form.form, "--entry", c.entry}, ShippedInputs("Buy"))});
    EXPECT_EQ(result.exit_code, kExitCommandFailed);
    EXPECT_NE(result.out.find(form.written), std::string::npos) << result.out;
    EXPECT_EQ(FindRawControl(result.out, form.allowed), std::string::npos) << result.out;
    EXPECT_EQ(result.err, error);
  }
  const ProgramResult table =
      RunLadderProgram({Concat({"--entry", c.entry}, ShippedInputs("Buy"))});
  EXPECT_NE(table.out.find("\n1       " + c.shown + " "), std::string::npos) << table.out;
  EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), 9) << table.out;
  EXPECT_EQ(FindRawControl(table.out, "\n"), std::string::npos) << table.out;
  EXPECT_EQ(table.err, error);
}

INSTANTIATE_TEST_SUITE_P(Cli, HostileInputTest, testing::ValuesIn(kHostileCases), CaseName());

struct DefaultEntryCase {
  const char* name;
  const char* locale;  // LC_ALL of the child
  std::vector<std::string> args;
  std::string first_row;
};

// The shipped entry "1,30000" is shown with the decimal separator in force,
// so the defaults compute a full ladder in every locale.
const DefaultEntryCase kDefaultEntryCases[] = {
    {"CLocale", "C", {}, "1\t1.30000\t1\t1.30050"},
    {"UsEnglish", "en_US.UTF-8", {}, "1\t1.30000\t1\t1.30050"},
    {"German", "de_DE.UTF-8", {}, "1\t1,30000\t1\t1,30050"},
    {"Russian", "ru_RU.UTF-8", {}, "1\t1,30000\t1\t1,30050"},
    {"Override",
     "de_DE.UTF-8",
     {"--decimal-separator", "\u066b", "--thousand-separator", ""},
     "1\t1\u066b30000\t1\t1\u066b30050"},
    // No separator can carry the fraction: the text stays and fails to parse.
    {"EmptyDecimalSeparatorKeepsTheComma", "C", {"--decimal-separator", ""}, "1\t1,30000\t1\t"},
};

class DefaultEntryTest : public testing::TestWithParam<DefaultEntryCase> {};

TEST_P(DefaultEntryTest, UsesTheDecimalSeparatorInForce) {
  const DefaultEntryCase& c = GetParam();
  ASSERT_TRUE(LocaleInstalled(c.locale)) << c.locale << " is not generated (scripts/test does)";
  const ProgramResult result = RunLadderProgram(
      {Concat(c.args, {"--lot", "1", "--pips", "50", "--direction", "Buy", "--tsv"}),
       {std::string("LC_ALL=") + c.locale}});
  EXPECT_EQ(result.out.substr(0, result.out.find('\n')), c.first_row);
}

INSTANTIATE_TEST_SUITE_P(Cli, DefaultEntryTest, testing::ValuesIn(kDefaultEntryCases), CaseName());

TEST(CliJson, CompletedLadder) {
  const ProgramResult result = RunLadderProgram({Concat(ShippedInputs("Buy"), {"--json"})});
  EXPECT_EQ(result.exit_code, kExitDone);
  EXPECT_EQ(result.out,
            "{\"rows\":["
            "{\"row\":1,\"entry\":\"1,30000\",\"lot\":\"0,01\",\"profit\":\"1,30050\"},"
            "{\"row\":2,\"entry\":\"1,29850\",\"lot\":\"0,02\",\"profit\":\"1,29950\"},"
            "{\"row\":3,\"entry\":\"1,29638\",\"lot\":\"0,04\",\"profit\":\"1,29800\"},"
            "{\"row\":4,\"entry\":\"1,29352\",\"lot\":\"0,08\",\"profit\":\"1,29588\"},"
            "{\"row\":5,\"entry\":\"1,28983\",\"lot\":\"0,16\",\"profit\":\"1,29302\"},"
            "{\"row\":6,\"entry\":\"1,28527\",\"lot\":\"0,32\",\"profit\":\"1,28933\"},"
            "{\"row\":7,\"entry\":\"1,27978\",\"lot\":\"0,64\",\"profit\":\"1,28477\"},"
            "{\"row\":8,\"entry\":\"1,27332\",\"lot\":\"1,28\",\"profit\":\"1,27928\"}"
            "],\"revealed\":true,\"error\":null}\n");
}

TEST(CliJson, EscapesTheEntryTextInCellAndError) {
  // Quote, backslash, C0 controls, DEL, a C1 control, a stray byte (no
  // character: U+FFFD), Cyrillic.
  const std::string entry = "q\"b\\s\x01\x1f\n\t\x7f\u009b\xff\xd1\x8f";
  const std::string escaped = "q\\\"b\\\\s\\u0001\\u001f\\n\\t\\u007f\\u009b\\ufffd\xd1\x8f";
  const std::string shown = "q\"b\\\\s\\x01\\x1F\\n\\t\\x7F\\xC2\\x9B\\xFF\xd1\x8f";
  const ProgramResult result =
      RunLadderProgram({Concat({"--json", "--entry", entry}, ShippedInputs("Buy"))});
  EXPECT_EQ(result.exit_code, kExitCommandFailed);
  std::string rows = "{\"row\":1,\"entry\":\"" + escaped + "\",\"lot\":\"0,01\",\"profit\":\"\"}";
  for (int row = 2; row <= 8; ++row)
    rows += ",{\"row\":" + std::to_string(row) + ",\"entry\":\"\",\"lot\":\"\",\"profit\":\"\"}";
  EXPECT_EQ(result.out, "{\"rows\":[" + rows + "],\"revealed\":false,\"error\":\"'" + escaped +
                            "' is not a valid floating point value.\"}\n");
  EXPECT_EQ(result.err, "'" + shown + "' is not a valid floating point value.\n");
}

TEST(CliTsv, EscapesTabsNewlinesAndBackslashesSoEachRowStaysOneLine) {
  const ProgramResult result =
      RunLadderProgram({Concat({"--tsv", "--entry", "a\tb\nc\rd\\e"}, ShippedInputs("Buy"))});
  EXPECT_EQ(result.out, "1\ta\\tb\\nc\\rd\\\\e\t0,01\t\n" + EmptyTsvRows(2));
}

struct SeparatorCase {
  const char* name;
  const char* locale;  // LC_ALL of the child
  std::vector<std::string> args;
  std::string first_row;
};

const std::vector<std::string> kThousandsInputs{"--entry", "1234,5", "--lot",       "1",
                                                "--pips",  "50",     "--direction", "Buy"};

const SeparatorCase kSeparatorCases[] = {
    // The C locale: full stop, no thousand separator.
    {"CLocale",
     "C",
     {"--entry", "1.3", "--lot", "0.01", "--pips", "50", "--direction", "Buy"},
     "1\t1.3\t0.01\t1.30050"},
    {"GermanLocale", "de_DE.UTF-8", kThousandsInputs, "1\t1234,5\t1\t1.234,50000"},
    {"OverrideKeepsTheOtherLocaleSeparator", "de_DE.UTF-8",
     Concat({"--thousand-separator", "'"}, kThousandsInputs), "1\t1234,5\t1\t1'234,50000"},
    {"MultiByteThousandSeparator", "C",
     Concat({"--decimal-separator", ",", "--thousand-separator", "\u202f"}, kThousandsInputs),
     "1\t1234,5\t1\t1\u202f234,50000"},
    {"EmptyThousandSeparator", "de_DE.UTF-8",
     Concat({"--thousand-separator", ""}, kThousandsInputs), "1\t1234,5\t1\t1234,50000"},
    // One separator set to the locale's other one: the two trade places.
    {"DecimalSetToTheLocaleThousandSeparator", "en_US.UTF-8",
     Concat({"--decimal-separator", ","}, kThousandsInputs), "1\t1234,5\t1\t1.234,50000"},
    {"ThousandSetToTheLocaleDecimalSeparator",
     "de_DE.UTF-8",
     {"--thousand-separator", ",", "--entry", "1234.5", "--lot", "1", "--pips", "50", "--direction",
      "Buy"},
     "1\t1234.5\t1\t1,234.50000"},
    {"MultiByteDecimalSeparator",
     "C",
     {"--decimal-separator", "\u066b", "--entry", "1\u066b3", "--lot", "0\u066b01", "--pips", "50",
      "--direction", "Buy"},
     "1\t1\u066b3\t0\u066b01\t1\u066b30050"},
};

class SeparatorTest : public testing::TestWithParam<SeparatorCase> {};

TEST_P(SeparatorTest, CellsUseTheLocaleOrTheOverride) {
  const SeparatorCase& c = GetParam();
  if (!LocaleInstalled(c.locale)) GTEST_SKIP() << c.locale << " is not installed";
  const ProgramResult result =
      RunLadderProgram({Concat(c.args, {"--tsv"}), {std::string("LC_ALL=") + c.locale}});
  EXPECT_EQ(result.exit_code, kExitDone) << result.err;
  EXPECT_EQ(result.out.substr(0, result.out.find('\n')), c.first_row);
}

INSTANTIATE_TEST_SUITE_P(Cli, SeparatorTest, testing::ValuesIn(kSeparatorCases), CaseName());

TEST(CliArguments, AttachedAndSeparateValuesAreTheSame) {
  const ProgramResult attached =
      RunLadderProgram({Concat({"--tsv", "--entry=-1e3"}, ShippedInputs("Buy"))});
  const ProgramResult separate =
      RunLadderProgram({Concat({"--tsv", "--entry", "-1e3"}, ShippedInputs("Buy"))});
  EXPECT_EQ(attached.exit_code, kExitDone);
  EXPECT_EQ(attached.out.substr(0, 12), "1\t-1e3\t0,01\t");
  EXPECT_EQ(attached.out, separate.out);
  EXPECT_EQ(attached.exit_code, separate.exit_code);
}

struct PassThroughCase {
  const char* name;
  std::vector<std::string> entry_args;
  std::string entry;  // the text the command must receive, as stderr shows it
};

const PassThroughCase kPassThroughCases[] = {
    {"NextArgumentThatLooksLikeAnOption", {"--entry", "--tsv"}, "--tsv"},
    {"AttachedValueThatLooksLikeAnOption", {"--entry=--lot=5"}, "--lot=5"},
    {"ValueSplitAtTheFirstEqualsSign", {"--entry=a=b"}, "a=b"},
    {"EmptyAttachedValue", {"--entry="}, ""},
    {"InvalidUtf8AndBlanks", {"--entry", " \xff\xfe 1 "}, " \\xFF\\xFE 1 "},
    {"PercentSign", {"--entry", "%s%n"}, "%s%n"},
};

class PassThroughTest : public testing::TestWithParam<PassThroughCase> {};

// The conversion failure quotes the entry text as the command received it.
TEST_P(PassThroughTest, EntryReachesTheCommandUnchanged) {
  const PassThroughCase& c = GetParam();
  const ProgramResult result = RunLadderProgram({Concat(c.entry_args, ShippedInputs("Buy"))});
  EXPECT_EQ(result.exit_code, kExitCommandFailed);
  EXPECT_EQ(result.err, "'" + c.entry + "' is not a valid floating point value.\n");
}

INSTANTIATE_TEST_SUITE_P(Cli, PassThroughTest, testing::ValuesIn(kPassThroughCases), CaseName());

}  // namespace
}  // namespace luntram::cli_test
