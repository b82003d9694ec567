// The result table's captions and its tab-separated text.
#include "luntram/result_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using luntram::form::kTableColumns;
using Row = std::array<std::string_view, kTableColumns>;

// The cells are views, which stay valid because they point to string literals.
struct TsvRow {
  const char* name;
  std::vector<Row> rows;
  const char* text;
};

class TabSeparatedTest : public testing::TestWithParam<TsvRow> {};

TEST_P(TabSeparatedTest, CellsStayCells) {
  EXPECT_EQ(luntram::form::TabSeparated(GetParam().rows), GetParam().text);
}

// Every row ends in a newline, the last one too, and an empty cell still gets its tab, so the
// columns stay aligned. A cell is put in quotes when it holds a tab, a line break (a lone "\r"
// included) or a quote, and its own quotes are doubled: 1" becomes "1""" and a single " becomes
// four. The comma of "1,5" needs no quoting.
INSTANTIATE_TEST_SUITE_P(
    Rows, TabSeparatedTest,
    testing::Values(
        TsvRow{"Plain", {{"a", "b", "", "1,5"}, {"2", "", "c", "d"}}, "a\tb\t\t1,5\n2\t\tc\td\n"},
        TsvRow{"TabKeptInOneCell", {{"x\ty", "z", "", ""}}, "\"x\ty\"\tz\t\t\n"},
        TsvRow{"LineBreaks", {{"a\nb", "c\r", "", ""}}, "\"a\nb\"\t\"c\r\"\t\t\n"},
        TsvRow{"QuotesDoubled", {{"1\"", "\"", "a\"b", ""}}, "\"1\"\"\"\t\"\"\"\"\t\"a\"\"b\"\t\n"},
        TsvRow{"CyrillicUntouched", {{"№ Лота", "", "", ""}}, "№ Лота\t\t\t\n"},
        TsvRow{"NoRows", {}, ""}),
    [](const testing::TestParamInfo<TsvRow>& row) { return std::string(row.param.name); });

// The copied table as the window shows it: header row, then each row's
// number and its entry, lot and profit cells, whose panels follow the
// ladder's numbering (row 1: Panel13..15; row k: Panel(14+k), (21+k), (28+k)).
TEST(TableTextTest, HeaderRowThenEightRowsOfPanels) {
  // Only the header and rows 1, 2 and 8 are filled in. The header's panels are not in numeric
  // order: the third column is Panel12 and the fourth Panel3. Row 8 takes its number from Panel11
  // and its cells from 14 + 8 = 22, 21 + 8 = 29 and 28 + 8 = 36.
  const std::map<int, std::string> shown = {{1, "№ Лота"},
                                            {2, "Цена открытия"},
                                            {12, "Колличество лотов"},
                                            {3, "Цена Проита"},
                                            {4, "1"},
                                            {13, "e1"},
                                            {14, "l1"},
                                            {15, "p1"},
                                            {5, "2"},
                                            {16, "e2"},
                                            {23, "l2"},
                                            {30, "p2"},
                                            {11, "8"},
                                            {22, "e8"},
                                            {29, "l8"},
                                            {36, "p\t8"}};
  // Returns views into `shown`, which outlives the call. A panel missing from the map gives "-",
  // so asking for a wrong panel shows up as a dash in place of a value.
  const std::string text = luntram::form::TableText([&](int panel) -> std::string_view {
    const auto found = shown.find(panel);
    return found != shown.end() ? std::string_view(found->second) : std::string_view("-");
  });
  // The five lines of dashes are rows 3 to 7. The tab in row 8's last cell is there to show that
  // the table's text gets the same quoting as TabSeparated.
  EXPECT_EQ(text,
            "№ Лота\tЦена открытия\tКолличество лотов\tЦена Проита\n"
            "1\te1\tl1\tp1\n"
            "2\te2\tl2\tp2\n"
            "-\t-\t-\t-\n-\t-\t-\t-\n-\t-\t-\t-\n-\t-\t-\t-\n-\t-\t-\t-\n"
            "8\te8\tl8\t\"p\t8\"\n");
}

TEST(TableCaptionsTest, ColumnAndRowCaptions) {
  // Columns count from 0, whereas rows count from 1.
  const std::vector<std::string_view> columns = {
      luntram::form::ColumnCaption(0), luntram::form::ColumnCaption(1),
      luntram::form::ColumnCaption(2), luntram::form::ColumnCaption(3)};
  EXPECT_EQ(columns, (std::vector<std::string_view>{"№ Лота", "Цена открытия", "Колличество лотов",
                                                    "Цена Проита"}));
  // The caption is the bare number, without the words that a screen reader's name for the row puts
  // before it.
  for (int row = 1; row <= luntram::kLevels; ++row)
    EXPECT_EQ(luntram::form::RowCaption(row), std::to_string(row));
}

}  // namespace
