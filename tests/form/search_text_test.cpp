// The pause rule of the lists' prefix search, to the millisecond.
#include "luntram/search_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using luntram::form::SearchText;

// Keys are typed into a SearchText at stated times, and the text that Type returns after each is
// compared with the row's. A key less than 500 ms after the one before it extends the text; a
// later one starts a new text. The last test takes FirstItemBeginningWith on its own, which turns
// such a text into the index of a list item, or nullopt.
struct Key {
  // A point in time, not the gap since the last key: 1800 ms and then 2300 ms make a pause of 500
  // ms.
  std::chrono::milliseconds at;
  std::u16string typed;
  std::u16string search;
};

struct SearchRow {
  const char* name;
  std::vector<Key> keys;
};

class SearchTextTest : public testing::TestWithParam<SearchRow> {};

TEST_P(SearchTextTest, KeysGiveSearchTexts) {
  // One object for the whole row, since the text and the time of the last key must carry over from
  // key to key.
  SearchText search;
  for (const Key& key : GetParam().keys) {
    EXPECT_EQ(search.Type(key.typed, key.at), key.search) << "at " << key.at.count() << " ms";
  }
}

// In PauseMeasuredFromLastKey the third key comes 800 ms after the first but 400 ms after the
// second, so it still extends.
INSTANTIATE_TEST_SUITE_P(
    Rows, SearchTextTest,
    testing::Values(
        SearchRow{"QuickKeysExtend",
                  {{1000ms, u"0", u"0"}, {1100ms, u",", u"0,"}, {1200ms, u"5", u"0,5"}}},
        SearchRow{"Within499Extends", {{1000ms, u"0", u"0"}, {1499ms, u"5", u"05"}}},
        SearchRow{"At500StartsAnew", {{1000ms, u"0", u"0"}, {1500ms, u"5", u"5"}}},
        SearchRow{"PauseMeasuredFromLastKey",
                  {{1000ms, u"1", u"1"},
                   {1400ms, u"0", u"10"},
                   {1800ms, u"0", u"100"},
                   {2300ms, u"2", u"2"}}},
        SearchRow{"FirstKeyAtTimeZero", {{0ms, u"S", u"S"}, {1ms, u"e", u"Se"}}},
        SearchRow{"KeyOfSeveralUnits",
                  {{0ms, u"\U0001F600", u"\U0001F600"}, {10ms, u"x", u"\U0001F600x"}}}),
    [](const testing::TestParamInfo<SearchRow>& row) { return std::string(row.param.name); });

// The item a search text chooses: the first that begins with it, ASCII case
// ignored; a text longer than an item or matching none chooses nothing.
TEST(FirstItemBeginningWith, FirstMatchCaseIgnored) {
  // The order matters: "0" begins both "0,01" and "0,1" and gives index 0, while "0,1" passes over
  // "0,01" and gives 1.
  const std::vector<std::string> items = {"0,01", "0,1", "Buy", "Sell", "1", "\u0411\u0443"};
  struct Row {
    std::u16string text;
    std::optional<std::size_t> chosen;
  };
  for (const Row& row : std::vector<Row>{{u"0", 0},
                                         {u"0,1", 1},
                                         {u"b", 2},
                                         {u"SE", 3},
                                         {u"sELL", 3},
                                         {u"1", 4},
                                         {u"0,011", std::nullopt},
                                         {u"Sellx", std::nullopt},
                                         {u"x", std::nullopt},
                                         {u"\u0411", 5},
                                         {u"\u0431", std::nullopt}}) {
    EXPECT_EQ(luntram::form::FirstItemBeginningWith(items, row.text), row.chosen)
        << row.text.size() << " units";
  }
  EXPECT_EQ(luntram::form::FirstItemBeginningWith({}, u"0"), std::nullopt);
}

}  // namespace
