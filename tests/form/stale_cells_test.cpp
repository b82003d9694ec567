// The stale cells: after a failed command exactly the cells it did not
// write, until a command completes.
#include "luntram/stale_cells.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "fake_window.h"
#include "luntram/errors.h"
#include "luntram/extended.h"
#include "luntram/separators.h"

namespace {

using luntram::kLastPanel;
// The lowest cell number that the tests look at; together with kLastPanel it bounds a range of 24
// cells.
constexpr int kFirstCell = luntram::EntryCell(1);

using FakeTable = luntram::test::FakeWindow<luntram::form::TableWindow>;
using luntram::test::InputTexts;

struct StaleRow {
  const char* name;
  InputTexts inputs;
  // The cells that the command fills before it fails; the others in the range are expected to be
  // stale.
  std::vector<int> written;
};

class StaleCellsTest : public testing::TestWithParam<StaleRow> {
 protected:
  // The inputs write decimals with a comma, so the separators have to be set before a command can
  // read 1,30000 as a number.
  void SetUp() override {
    luntram::InitFloatingPoint();
    luntram::SetRegionalSeparators(
        {*luntram::Separator::FromUtf8(","), *luntram::Separator::FromUtf8(" ")});
  }

  // Runs a command; true when it failed.
  bool Run(const InputTexts& inputs) {
    table_.inputs = inputs;
    try {
      cells_.RunCommand(table_);
    } catch (const luntram::Exception&) {
      // Only the program's own exceptions count as a failed command; any other type leaves Run and
      // fails the test.
      return true;
    }
    return false;
  }
  // Asks cell by cell, so that the answers of IsStale can be compared with the set recorded in the
  // table.
  std::set<int> StaleAsQueried() const {
    std::set<int> stale;
    for (int cell = kFirstCell; cell <= kLastPanel; ++cell)
      if (cells_.IsStale(cell)) stale.insert(cell);
    return stale;
  }

  FakeTable table_;
  luntram::form::StaleCells cells_;
};

const InputTexts kBuy;

// The first command completes, so the stale cells seen afterwards come from the failure alone.
TEST_P(StaleCellsTest, AFailureLeavesTheCellsItDidNotWriteStaleUntilACommandCompletes) {
  ASSERT_FALSE(Run(kBuy));
  EXPECT_TRUE(table_.stale.empty());

  ASSERT_TRUE(Run(GetParam().inputs));
  std::set<int> expected;
  for (int cell = kFirstCell; cell <= kLastPanel; ++cell) expected.insert(cell);
  for (int cell : GetParam().written) expected.erase(cell);
  EXPECT_EQ(table_.stale, expected);
  EXPECT_EQ(StaleAsQueried(), expected);

  // A second failure counts its own writes, not the first one's.
  ASSERT_TRUE(Run({"x", "0,01", "Sell", "50"}));
  // Two cells written out of 24 leave 22. Had the writes of the row's own failure been carried
  // over, the overflow rows would give fewer.
  EXPECT_EQ(table_.stale.size(), 22u);

  ASSERT_FALSE(Run({"1,30000", "0,01", "Sell", "50"}));
  EXPECT_TRUE(table_.stale.empty());
  EXPECT_TRUE(StaleAsQueried().empty());
}

// The largest extended value is about 1.19E4932, so both large entries can be read and the
// overflow comes from the command's own arithmetic. The smaller one, 2E4930, gets further: 11
// cells written against 5, leaving 13 stale instead of 19.
INSTANTIATE_TEST_SUITE_P(
    Rows, StaleCellsTest,
    testing::Values(StaleRow{"EntryNoNumber", {"abc", "0,01", "Buy", "50"}, {13, 14}},
                    StaleRow{"LotNotChosen", {"1,3", "", "Sell", "50"}, {13, 14}},
                    StaleRow{"PipsNotChosen", {"1,3", "0,5", "Sell", ""}, {13, 14}},
                    StaleRow{"OverflowInRow2", {"1E4931", "5", "Buy", "50"}, {13, 14, 15, 30, 23}},
                    StaleRow{"OverflowInRow4",
                             {"2E4930", "5", "Buy", "50"},
                             {13, 14, 15, 30, 23, 16, 31, 24, 17, 32, 25}}),
    [](const testing::TestParamInfo<StaleRow>& row) { return std::string(row.param.name); });

// A command without a direction writes nothing and completes: nothing it
// shows is stale, whatever an earlier failure left.
TEST_F(StaleCellsTest, ACommandWithoutDirectionCompletes) {
  ASSERT_TRUE(Run({"abc", "0,01", "Buy", "50"}));
  EXPECT_EQ(table_.stale.size(), 22u);
  // The entry is still no number, but without a direction that is no failure, so the 22 marks are
  // cleared.
  ASSERT_FALSE(Run({"abc", "0,01", "", "50"}));
  EXPECT_TRUE(table_.stale.empty());
}

// The command says whether it wrote the table, so that a window can tell a
// reader what it did: a ladder, or nothing for want of a direction.
TEST_F(StaleCellsTest, TheCommandTellsWhetherItWroteTheTable) {
  table_.inputs = kBuy;
  EXPECT_TRUE(cells_.RunCommand(table_));
  table_.inputs = {"1,30000", "0,01", "", "50"};
  EXPECT_FALSE(cells_.RunCommand(table_));
  table_.inputs = {"1,30000", "0,01", "Sell", "50"};
  EXPECT_TRUE(cells_.RunCommand(table_));
}

// The window hears of a cell once the command has ended, and only when the
// cell ends it otherwise than it was shown: a command that completes after
// one that completed tells nothing; a failure tells each cell it did not
// write once, and so does the next completed command.
TEST_F(StaleCellsTest, TheWindowHearsOnlyOfTheNetChange) {
  ASSERT_FALSE(Run(kBuy));
  table_.stale_changes = 0;
  ASSERT_FALSE(Run(kBuy));
  EXPECT_EQ(table_.stale_changes, 0);

  constexpr int kUnwritten = 24 - 5;
  ASSERT_TRUE(Run({"1E4931", "5", "Buy", "50"}));
  EXPECT_EQ(table_.stale_changes, kUnwritten);
  ASSERT_FALSE(Run(kBuy));
  EXPECT_EQ(table_.stale_changes, 2 * kUnwritten);
}

// A window that paints a panel as its caption arrives (a Win32 static
// control does) and asks then whether it is stale finds it current.
TEST_F(StaleCellsTest, ACellIsCurrentBeforeItsCaptionArrives) {
  ASSERT_TRUE(Run({"abc", "0,01", "Buy", "50"}));
  std::vector<int> stale_when_painted;
  table_.on_caption = [&](int panel) {
    if (cells_.IsStale(panel)) stale_when_painted.push_back(panel);
  };
  ASSERT_FALSE(Run(kBuy));
  EXPECT_TRUE(stale_when_painted.empty())
      << stale_when_painted.size() << " cells, the first Panel" << stale_when_painted.front();
}

}  // namespace
