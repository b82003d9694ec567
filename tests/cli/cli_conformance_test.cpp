// luntram-ladder against the form's behaviour written out for every front
// end (tests/support/form_behaviour.tsv), where a command line has it: the
// table's column and row captions, the worked ladders in their cells, and
// each written-out failure's text and the cells it does not reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "form_behaviour.h"
#include "program_runner.h"
#include "worked_ladders.h"

namespace luntram::cli_test {
namespace {

using test::ExpectedBehaviour;

constexpr int kExitDone = 0;
constexpr int kExitCommandFailed = 1;
constexpr std::size_t kColumns = 4;

std::vector<std::string> Args(const std::string& entry, const std::string& direction,
                              std::vector<std::string> form) {
  std::vector<std::string> args = {"--entry",
                                   entry,
                                   "--lot",
                                   "0,01",
                                   "--pips",
                                   "50",
                                   "--direction",
                                   direction,
                                   "--decimal-separator",
                                   ","};
  args.insert(args.end(), form.begin(), form.end());
  return args;
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  while (!text.empty()) {
    const std::size_t at = text.find(separator);
    parts.emplace_back(text.substr(0, at));
    text.remove_prefix(at == std::string_view::npos ? text.size() : at + 1);
  }
  return parts;
}

// The table form's columns are apart by two spaces or more; a caption holds
// single spaces.
std::vector<std::string> Columns(std::string_view line) {
  std::vector<std::string> columns;
  while (!line.empty()) {
    const std::size_t gap = line.find("  ");
    columns.emplace_back(line.substr(0, gap));
    if (gap == std::string_view::npos) break;
    line.remove_prefix(line.find_first_not_of(' ', gap));
  }
  return columns;
}

const std::string& PanelCaption(int panel) {
  return ExpectedBehaviour().Control("Panel" + std::to_string(panel)).caption;
}

TEST(CliConformance, HeaderRowHasTheColumnCaptions) {
  const ProgramResult result = RunLadderProgram({Args("1,30000", "Buy", {})});
  ASSERT_EQ(result.exit_code, kExitDone) << result.err;
  const std::vector<std::string> lines = Split(result.out, '\n');
  ASSERT_FALSE(lines.empty());
  std::vector<std::string> captions;
  for (const int panel : ExpectedBehaviour().table.at(0)) captions.push_back(PanelCaption(panel));
  EXPECT_EQ(Columns(lines[0]), captions);
}

// Each row: its row header's caption, then the worked ladder's cells.
TEST(CliConformance, WorkedLaddersRowByRow) {
  const auto& table = ExpectedBehaviour().table;
  ASSERT_EQ(table.size(), 1 + test::kBuyLadder.size());
  for (const auto& [direction, ladder] :
       {std::pair{"Buy", test::kBuyLadder}, std::pair{"Sell", test::kSellLadder}}) {
    SCOPED_TRACE(direction);
    const ProgramResult result = RunLadderProgram({Args("1,30000", direction, {"--tsv"})});
    ASSERT_EQ(result.exit_code, kExitDone) << result.err;
    const std::vector<std::string> lines = Split(result.out, '\n');
    ASSERT_EQ(lines.size(), ladder.size());
    for (std::size_t row = 1; row < table.size(); ++row) {
      const test::LadderRow& cells = ladder[row - 1];
      EXPECT_EQ(Split(lines[row - 1], '\t'),
                (std::vector<std::string>{PanelCaption(table[row][0]), std::string(cells.entry),
                                          std::string(cells.lot), std::string(cells.profit)}));
    }
  }
}

// A failure's text on standard error, the box's; the cells it reached keep
// their texts and those it did not (which a window would show stale) are
// empty.
TEST(CliConformance, FailuresAsWrittenOut) {
  const auto& table = ExpectedBehaviour().table;
  ASSERT_FALSE(ExpectedBehaviour().failures.empty());
  for (const auto& failure : ExpectedBehaviour().failures) {
    SCOPED_TRACE(failure.entry);
    const ProgramResult result = RunLadderProgram({Args(failure.entry, "Buy", {"--tsv"})});
    EXPECT_EQ(result.exit_code, kExitCommandFailed);
    EXPECT_EQ(result.err, failure.box_text + "\n");
    const std::vector<std::string> lines = Split(result.out, '\n');
    ASSERT_EQ(lines.size(), table.size() - 1);
    std::vector<int> empty;
    for (std::size_t row = 1; row < table.size(); ++row) {
      std::vector<std::string> fields = Split(lines[row - 1], '\t');
      fields.resize(kColumns);
      for (std::size_t column = 1; column < kColumns; ++column) {
        if (fields[column].empty()) empty.push_back(table[row][column]);
      }
    }
    std::sort(empty.begin(), empty.end());
    EXPECT_EQ(empty, failure.stale);
  }
}

}  // namespace
}  // namespace luntram::cli_test
