// The what-if ladder, its risk figures, the money form and the orders file's
// numbers. Expected texts come from tools/oracle_risk.py, which computes
// every step with exact fractions rounded to extended and writes the forms
// by their rules on its own.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "extended_values.h"
#include "failing_ladders.h"
#include "fake_window.h"
#include "luntram/errors.h"
#include "luntram/format.h"
#include "luntram/ladder_command.h"
#include "luntram/ladder_risk.h"
#include "luntram/money_form.h"
#include "luntram/order_form.h"
#include "luntram/parse.h"
#include "luntram/what_if_ladder.h"
#include "luntram/what_if_settings.h"
#include "separators_support.h"

namespace luntram::test {
namespace {

// Fixes the pair these tests write their numbers in: comma as decimal mark, no-break space between
// thousands. The base class saves the earlier pair in a member initialised at construction, so it
// is already kept when SetUp replaces it.
class WhatIf : public RegionalSeparatorsRestored {
 protected:
  void SetUp() override { SetRegionalSeparators(kCommaNoBreakSpace); }
  void TearDown() override {
    // This override hides the base's TearDown, so it has to be called by hand; without it the
    // comma pair would leak into later tests of the process.
    RegionalSeparatorsRestored::TearDown();
    // Several tests here end in a thrown EOverflow, so the floating-point set-up is made anew
    // after each one, whatever way it ended.
    InitFloatingPoint();
  }
};

// Reads the text with the current decimal mark, so it works for texts like "0,01" only after SetUp
// has run. That is why the static tables below hold texts and the test bodies convert them. A
// malformed text throws EConvertError.
Extended Value(std::string_view text) { return ParseExtended(text); }

// A parameterised row is named by its `name`.
struct RowName {
  // Works for whichever row type has a `name` member. GoogleTest wants these names unique within a
  // suite and free of spaces and punctuation, hence the run-together words in the tables.
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

// The step is given in pips, as a user would type it, and goes through StepOfPips; the factor is
// taken as it is. Both texts need the fixture's comma.
LadderShape Shape(int levels, std::string_view factor, std::string_view step_pips) {
  return {levels, Value(factor), StepOfPips(Value(step_pips))};
}

// ---- the defaults give the window's ladder -----------------------------

TEST_F(WhatIf, FiftyPipsIsTheLevelStepItself) {
  // Bits are compared rather than values, so a step that is off by one unit in the last place
  // fails here instead of surfacing as small differences further down a ladder.
  EXPECT_EQ(BitsOf(StepOfPips(50)), BitsOf(LevelStep));
  EXPECT_EQ(BitsOf(LadderShape{}.level_step), BitsOf(LevelStep));
}

// The fields stand in the order entry, lot, direction, pips, which is the order both FakeWindow
// and RunWhatIfLadder are given them in.
struct WindowInputs {
  const char* entry;
  const char* lot;
  const char* direction;
  const char* pips;
};

// WithParamInterface and not TestWithParam: WhatIf already derives from ::testing::Test, and
// TestWithParam would bring in a second copy of that base.
class DefaultShape : public WhatIf, public ::testing::WithParamInterface<WindowInputs> {};

// Bit for bit the state the window's command leaves, for the default shape
// given as the defaults and given as parsed texts.
TEST_P(DefaultShape, GivesTheWindowsLadderBitForBit) {
  const WindowInputs& in = GetParam();
  FakeWindow<> window({in.entry, in.lot, in.direction, in.pips});
  // The window's command has to run first, since its results are the expected values; they are
  // read back through CurrentLadderState.
  RunLadderCommand(window);
  const LadderState& state = CurrentLadderState();
  // The first shape takes the default members as they stand, the second builds the same shape from
  // parsed texts, so a difference between the two routes shows up too.
  for (const LadderShape& shape : {LadderShape{}, Shape(8, "2", "50")}) {
    WhatIfLadder ladder;
    // The `true` asks for one more level beyond the shape's. Its entry goes to next_entry and not
    // into the vectors, so their size is still kLevels.
    RunWhatIfLadder({in.entry, in.lot, in.direction, in.pips}, shape, true, ladder);
    ASSERT_TRUE(ladder.ran);
    // Stops the test here on a short ladder, as the loop below indexes the vectors without a check
    // of its own.
    ASSERT_EQ(ladder.entry.size(), std::size_t(kLevels));
    EXPECT_EQ(BitsOf(ladder.profit_distance), BitsOf(state.ProfitDistance));
    for (std::size_t k = 0; k < std::size_t(kLevels); ++k) {
      EXPECT_EQ(BitsOf(ladder.entry[k]), BitsOf(state.EntryPrice[k])) << "level " << k + 1;
      EXPECT_EQ(BitsOf(ladder.lot[k]), BitsOf(state.LotSize[k])) << "level " << k + 1;
      EXPECT_EQ(BitsOf(ladder.profit[k]), BitsOf(state.ProfitPrice[k])) << "level " << k + 1;
    }
  }
}

// Beside ordinary prices there is a negative entry, and one of 1e4000, where a unit of the last
// significand bit is about 1e3981 and a step of some pips is lost in rounding. Both routes must
// lose it alike.
INSTANTIATE_TEST_SUITE_P(Inputs, DefaultShape,
                         ::testing::Values(WindowInputs{"1,30000", "0,01", "Buy", "50"},
                                           WindowInputs{"1,30000", "0,01", "Sell", "50"},
                                           WindowInputs{"1,09876", "0,1", "Buy", "100"},
                                           WindowInputs{"0,75", "0,03", "Sell", "250"},
                                           WindowInputs{"-2,5", "5", "Buy", "75"},
                                           WindowInputs{"1e4000", "0,01", "Sell", "50"}));

// The window's failing ladders fail alike, after the same values.
TEST_F(WhatIf, FailsWhereTheWindowsCommandFails) {
  // Each case runs twice, first through the window's command and then through the what-if ladder,
  // and both must end in the same exception class.
  for (const FailingLadder& failing : kFailingLadders) {
    SCOPED_TRACE(failing.operation);
    FakeWindow<> window({std::string(failing.entry), std::string(failing.lot),
                         std::string(failing.direction), std::string(failing.pips)});
    // Stays empty if the command completes, so the comparison with the expected class name below
    // fails in that case as well.
    std::string window_failure;
    try {
      RunLadderCommand(window);
    } catch (const Exception& e) {
      window_failure = e.ClassName();
    }
    // The command has just thrown; the floating-point set-up is renewed so that the second run
    // starts from the same conditions as the first.
    InitFloatingPoint();
    WhatIfLadder ladder;
    try {
      // Default shape and no extra level: a failure can then only come from the levels the window
      // computes itself.
      RunWhatIfLadder({failing.entry, failing.lot, failing.direction, failing.pips}, {}, false,
                      ladder);
      ADD_FAILURE() << "completed";
    } catch (const Exception& e) {
      EXPECT_EQ(e.ClassName(), failing.class_name);
      EXPECT_EQ(e.Message(), failing.message);
    }
    EXPECT_EQ(window_failure, failing.class_name);
    // Each computed value was written to a cell before the next was
    // computed: the profits, lots and entries stored make up the writes.
    const std::size_t stored =
        ladder.profit.size() + (ladder.lot.size() - 1) + (ladder.entry.size() - 1);
    // Level 1's entry and lot are the typed texts and are not written, hence the two subtractions.
    // A ladder that stops at entry 4 holds 4 profits, 4 lots and 3 entries, which makes 4 + 3 + 2
    // = 9 writes. The sizes are unsigned, so each failing ladder must get past its parsing: an
    // empty vector would wrap around.
    EXPECT_EQ(stored, failing.written.size());
    const LadderState& state = CurrentLadderState();
    // Only the profits stored before the failure are compared, so the loop runs to the ladder's
    // own size and not to kLevels.
    for (std::size_t k = 0; k < ladder.profit.size(); ++k)
      EXPECT_EQ(BitsOf(ladder.profit[k]), BitsOf(state.ProfitPrice[k]));
    // The next failing ladder must not start from what this one's exception left behind.
    InitFloatingPoint();
  }
}

TEST_F(WhatIf, OtherDirectionComputesNothing) {
  WhatIfLadder ladder;
  // The direction is matched exactly, so lower-case "buy" is neither Buy nor Sell. The other texts
  // would not parse, which shows that the direction is checked before they are converted: no
  // exception comes, and `ran` stays false.
  RunWhatIfLadder({"no number", "", "buy", ""}, {}, true, ladder);
  EXPECT_FALSE(ladder.ran);
  EXPECT_TRUE(ladder.entry.empty());
}

TEST_F(WhatIf, ParsesLotEntryPipsInTheWindowsOrder) {
  // Gives the message of the conversion failure, or "completed" if nothing was thrown, which
  // matches none of the expected messages.
  const auto failure = [](LadderTexts texts) {
    WhatIfLadder ladder;
    try {
      RunWhatIfLadder(texts, {}, false, ladder);
    } catch (const EConvertError& e) {
      return e.Message();
    }
    return std::string("completed");
  };
  // With all three numbers bad the lot is reported. Each following line makes the text just
  // reported valid, so the next one in the order comes to light: the entry, then the pips.
  EXPECT_EQ(failure({"x", "y", "Buy", "z"}), "'y' is not a valid floating point value");
  EXPECT_EQ(failure({"x", "1", "Sell", "z"}), "'x' is not a valid floating point value");
  EXPECT_EQ(failure({"1", "1", "Buy", "z"}), "'z' is not a valid floating point value");
}

// ---- other shapes --------------------------------------------------------

struct ShapeRow {
  const char* name;
  const char* direction;
  const char* entry;
  const char* lot;
  const char* pips;
  int levels;
  const char* factor;
  const char* step;
  // entry, lot and profit of each level; row 1's entry and lot are the
  // texts as typed
  std::vector<std::array<std::string_view, 3>> rows;
  // The entry of the level after the last one in `rows`; it is computed only when the extra level
  // is asked for.
  std::string_view next_entry;
};

// A level's profit price is the previous entry moved one step on, and its entry is chosen so that
// the mean of all lots lies the profit distance beyond that price. First shape, level 2: profit
// 1,30000 - 0,00050 = 1,29950, mean 1,29900, entry (0,025 * 1,29900 - 0,01 * 1,30000) / 0,015 =
// 1,29833. The yen texts end in 00 because they carry six significant digits: 150,25 + 0,00075 is
// expected as 150,25100.
const std::vector<ShapeRow> kShapes = {
    {"BuyFactorOneAndAHalf",
     "Buy",
     "1,30000",
     "0,01",
     "50",
     8,
     "1,5",
     "50",
     {{"1,30000", "0,01", "1,30050"},
      {"1,29833", "0,015", "1,29950"},
      {"1,29548", "0,0225", "1,29783"},
      {"1,29047", "0,03375", "1,29498"},
      {"1,28142", "0,050625", "1,28997"},
      {"1,26471", "0,0759375", "1,28092"},
      {"1,23322", "0,11390625", "1,26421"},
      {"1,17293", "0,170859375", "1,23272"}},
     "1,05606"},
    {"SellTenLevelsThirtyPips",
     "Sell",
     "1,10000",
     "0,1",
     "100",
     10,
     "2",
     "30",
     {{"1,10000", "0,1", "1,09900"},
      {"1,10195", "0,2", "1,10030"},
      {"1,10471", "0,4", "1,10225"},
      {"1,10843", "0,8", "1,10501"},
      {"1,11321", "1,6", "1,10873"},
      {"1,11915", "3,2", "1,11351"},
      {"1,12629", "6,4", "1,11945"},
      {"1,13468", "12,8", "1,12659"},
      {"1,14433", "25,6", "1,13498"},
      {"1,15527", "51,2", "1,14463"}},
     "1,16749"},
    {"BuyYenFiveLevels",
     "Buy",
     "150,250",
     "1",
     "75",
     5,
     "1,25",
     "2500",
     {{"150,250", "1", "150,25100"},
      {"150,20400", "1,25", "150,22500"},
      {"150,11100", "1,5625", "150,17900"},
      {"149,90500", "1,953125", "150,08600"},
      {"149,39200", "2,44140625", "149,88000"}},
     "147,98700"},
    {"SellOneLevel",
     "Sell",
     "0,75",
     "0,03",
     "250",
     1,
     "3",
     "10",
     {{"0,75", "0,03", "0,74750"}},
     "0,75347"},
};

class Shapes : public WhatIf, public ::testing::WithParamInterface<ShapeRow> {};

TEST_P(Shapes, GiveTheOraclesTexts) {
  const ShapeRow& row = GetParam();
  WhatIfLadder ladder;
  // The extra level is needed for next_entry, which is checked after the loop.
  RunWhatIfLadder({row.entry, row.lot, row.direction, row.pips},
                  Shape(row.levels, row.factor, row.step), true, ladder);
  ASSERT_EQ(ladder.entry.size(), row.rows.size());
  ASSERT_EQ(ladder.lot.size(), row.rows.size());
  ASSERT_EQ(ladder.profit.size(), row.rows.size());
  for (std::size_t k = 0; k < row.rows.size(); ++k) {
    SCOPED_TRACE("level " + std::to_string(k + 1));
    // Row 1 holds the entry and lot as typed, for instance "0,75", which the price form would
    // write as "0,75000"; only its profit is a computed text.
    if (k > 0) {
      EXPECT_EQ(FormatPrice(ladder.entry[k]), row.rows[k][0]);
      EXPECT_EQ(FormatLot(ladder.lot[k]), row.rows[k][1]);
    }
    EXPECT_EQ(FormatPrice(ladder.profit[k]), row.rows[k][2]);
  }
  EXPECT_EQ(FormatPrice(ladder.next_entry), row.next_entry);
}

INSTANTIATE_TEST_SUITE_P(Oracle, Shapes, ::testing::ValuesIn(kShapes), RowName{});

TEST_F(WhatIf, AHundredLevelsOfDoublingOverflow) {
  WhatIfLadder ladder;
  // Lot 41, 1e4920 * 2^40 = 1,0995e4932, lies below the largest value,
  // about 1,1897e4932; the lot sum of level 41, about twice that, does not:
  // entry 41 overflows, after level 41's profit and lot.
  EXPECT_THROW(
      RunWhatIfLadder({"1,3", "1e4920", "Buy", "50"}, Shape(100, "2", "50"), false, ladder),
      EOverflow);
  // The vectors keep what was computed before the throw. A level's profit and lot are stored
  // before its entry, so one entry fewer marks the exact step that failed.
  EXPECT_EQ(ladder.lot.size(), 41u);
  EXPECT_EQ(ladder.entry.size(), 40u);
  EXPECT_EQ(ladder.profit.size(), 41u);
}

TEST_F(WhatIf, AFailingExtraLevelLeavesTheLevelsWhole) {
  // 1e4931 * 2 at level 2, the extra level of a one-level ladder.
  WhatIfLadder ladder;
  // Lot 1 of 1e4932 still lies below the largest value, about 1,19e4932, while level 2 doubles it
  // to 2e4932 and throws. Nothing of the unfinished extra level may reach the vectors, so a caller
  // can still show level 1.
  EXPECT_THROW(RunWhatIfLadder({"1,3", "1e4932", "Buy", "50"}, Shape(1, "2", "50"), true, ladder),
               EOverflow);
  EXPECT_EQ(ladder.entry.size(), 1u);
  EXPECT_EQ(ladder.lot.size(), 1u);
  EXPECT_EQ(ladder.profit.size(), 1u);
}

// ---- the money form --------------------------------------------------------

struct MoneyRow {
  const char* value;
  std::string_view text;
};

class Money : public WhatIf, public ::testing::WithParamInterface<MoneyRow> {};

TEST_P(Money, WritesTheOraclesText) {
  EXPECT_EQ(FormatMoney(Value(GetParam().value)), GetParam().text) << GetParam().value;
}

// The value is first rounded to 18 significant digits and then to two places, with halves going
// away from zero: 12,345 gives 12,35 and -0,005 gives -0,01. The first rounding turns a value
// stored just beside a decimal tie back into that tie. A result whose digits are all zero loses
// its sign, as -0,004 and -1e-30 show.
INSTANTIATE_TEST_SUITE_P(
    Oracle, Money,
    ::testing::Values(
        MoneyRow{"1300", "1\u00a0300,00"}, MoneyRow{"-0,005", "-0,01"}, MoneyRow{"0,005", "0,01"},
        MoneyRow{"-0,004", "0,00"}, MoneyRow{"1234567,891", "1\u00a0234\u00a0567,89"},
        MoneyRow{"999,995", "1\u00a0000,00"}, MoneyRow{"0", "0,00"}, MoneyRow{"-0", "0,00"},
        MoneyRow{"1e20", "100\u00a0000\u00a0000\u00a0000\u00a0000\u00a0000\u00a0000,00"},
        // 18 significant digits, then zeros.
        MoneyRow{"123456789012345678901",
                 "123\u00a0456\u00a0789\u00a0012\u00a0345\u00a0679\u00a0000,00"},
        MoneyRow{"0,0049999", "0,00"}, MoneyRow{"-1e-30", "0,00"}, MoneyRow{"12,345", "12,35"},
        MoneyRow{"1e15", "1\u00a0000\u00a0000\u00a0000\u00a0000\u00a0000,00"},
        // Ties to even at 18 digits reach 10^18: the string is divided by ten.
        MoneyRow{"999999999999999999,5",
                 "1\u00a0000\u00a0000\u00a0000\u00a0000\u00a0000\u00a0000,00"}));

TEST_F(WhatIf, MoneyFormFollowsTheSeparators) {
  const NumberFormat dot_comma{Mark("."), Mark(",")};
  // The pair passed in governs the output only; Value still reads its text with the fixture's
  // comma.
  EXPECT_EQ(FormatMoney(Value("1234567,891"), dot_comma), "1,234,567.89");
  // An empty thousand separator means no grouping at all.
  EXPECT_EQ(FormatMoney(Value("1234567,891"), {Mark(","), Mark("")}), "1234567,89");
}

TEST_F(WhatIf, MoneyFormOfTheNonFiniteValues) {
  // 1e4932 is the highest power of ten that parses, so no text can give an infinity. The test
  // makes one by multiplying, and the difference of two infinities gives the NaN.
  const Extended big = Value("1e4932");
  EXPECT_EQ(FormatMoney(big * 10), "INF");
  EXPECT_EQ(FormatMoney(-(big * 10)), "-INF");
  EXPECT_EQ(FormatMoney(big * 10 - big * 10), "NAN");
}

// ---- the risk figures -------------------------------------------------------

struct RiskRow {
  const char* name;
  std::size_t shape;  // index into kShapes
  const char* contract;
  const char* leverage;  // nullptr: none
  const char* balance;   // nullptr: none
  const char* commission;
  const char* swap;
  const char* nights;
  const char* rate;
  const char* stop_out;
  // total_lot, mean_entry, margin, drawdown, equity, margin_level,
  // profit_money; "" where the figure is not there
  std::vector<std::array<std::string_view, 7>> levels;
  // In the order total_lot, max_drawdown, required_balance.
  std::array<std::string_view, 3> summary;
};

// Adjacent literals are joined, so "9" NB "998,33" is one text with the no-break space the fixture
// groups by. A plain space would look the same in the table but not compare equal.
#define NB "\u00a0"
// First row, level 1: margin 0,01 * 1,30000 * 100000 / 100 = 13,00. The drawdown is the loss if
// the price reaches the next entry, 1000 * 0,0016667 = 1,67, leaving equity 9998,33 and a margin
// level of 9998,33 / 13 in percent. Profit is 0,50 less commission 0,07 and three nights' swap
// 0,075, so 0,36. The required balance adds the stop-out share of the last margin to the last
// drawdown: 8677,36 + 50 % of 606,97 = 8980,84.
const std::vector<RiskRow> kRisks = {
    {"BuyOneAndAHalfWithEverything",
     0,
     "100000",
     "100",
     "10000",
     "7",
     "-2,5",
     "3",
     "1",
     "50",
     {{"0,01", "1,30000", "13,00", "1,67", "9" NB "998,33", "76" NB "910,26", "0,36"},
      {"0,025", "1,29900", "32,48", "8,80", "9" NB "991,20", "30" NB "765,83", "0,89"},
      {"0,0475", "1,29733", "61,62", "32,61", "9" NB "967,39", "16" NB "174,70", "1,69"},
      {"0,08125", "1,29448", "105,18", "106,12", "9" NB "893,88", "9" NB "406,92", "2,88"},
      {"0,131875", "1,28947", "170,05", "326,49", "9" NB "673,51", "5" NB "688,68", "4,68"},
      {"0,2078125", "1,28042", "266,09", "980,84", "9" NB "019,16", "3" NB "389,55", "7,38"},
      {"0,32171875", "1,26371", "406,56", "2" NB "920,44", "7" NB "079,56", "1" NB "741,33",
       "11,42"},
      {"0,492578125", "1,23222", "606,97", "8" NB "677,36", "1" NB "322,64", "217,91", "17,49"}},
     {"0,492578125", "8" NB "677,36", "8" NB "980,84"}},
    {"SellTenLevelsAtARate",
     1,
     "100000",
     "500",
     "50000",
     "0",
     "0",
     "0",
     "0,9",
     "50",
     {{"0,1", "1,10000", "19,80", "17,55", "49" NB "982,45", "252" NB "436,62", "9,00"},
      {"0,3", "1,10130", "59,47", "92,14", "49" NB "907,86", "83" NB "920,79", "27,00"},
      {"0,7", "1,10325", "139,01", "326,32", "49" NB "673,68", "35" NB "734,02", "63,00"},
      {"1,5", "1,10601", "298,62", "972,28", "49" NB "027,72", "16" NB "417,91", "135,00"},
      {"3,1", "1,10973", "619,23", "2" NB "628,24", "47" NB "371,76", "7" NB "650,12", "279,00"},
      {"6,3", "1,11451", "1" NB "263,86", "6" NB "678,09", "43" NB "321,91", "3" NB "427,75",
       "567,00"},
      {"12,7", "1,12045", "2" NB "561,35", "16" NB "264,19", "33" NB "735,81", "1" NB "317,11",
       "1" NB "143,00"},
      {"25,5", "1,12759", "5" NB "175,65", "38" NB "420,20", "11" NB "579,80", "223,74",
       "2" NB "295,00"},
      {"51,1", "1,13598", "10" NB "448,74", "88" NB "711,09", "-38" NB "711,09", "-370,49",
       "4" NB "599,00"},
      {"102,3", "1,14563", "21" NB "095,69", "201" NB "262,06", "-151" NB "262,06", "-717,03",
       "9" NB "207,00"}},
     {"102,3", "201" NB "262,06", "211" NB "809,91"}},
    {"BuyYenWithoutLeverageOrBalance",
     2,
     "1000",
     nullptr,
     nullptr,
     "3",
     "0",
     "0",
     "0,0066",
     "50",
     {{"1", "150,25000", "", "0,31", "", "", "-3,00"},
      {"2,25", "150,22400", "", "1,68", "", "", "-6,74"},
      {"3,8125", "150,17800", "", "6,87", "", "", "-11,42"},
      {"5,765625", "150,08500", "", "26,39", "", "", "-17,27"},
      {"8,20703125", "149,87900", "", "102,50", "", "", "-24,58"}},
     {"8,20703125", "102,50", "102,50"}},
};
#undef NB

class Risks : public WhatIf, public ::testing::WithParamInterface<RiskRow> {};

// The result is a view into the caller's `text`, so it holds only until the next call with the
// same string. Each use below compares it before the next call overwrites it. An absent figure
// becomes the empty text the table has for it.
std::string_view Shown(const std::optional<Extended>& value, std::string& text) {
  text = value ? FormatMoney(*value) : "";
  return text;
}

TEST_P(Risks, GiveTheOraclesTexts) {
  const RiskRow& row = GetParam();
  const ShapeRow& shape = kShapes[row.shape];
  WhatIfLadder ladder;
  // The last level's drawdown is measured at the entry after it, so the ladder must be run with
  // its extra level.
  RunWhatIfLadder({shape.entry, shape.lot, shape.direction, shape.pips},
                  Shape(shape.levels, shape.factor, shape.step), true, ladder);
  RiskTerms terms;
  terms.contract = Value(row.contract);
  // A null in the table leaves the optional term unset. Without leverage there is no margin,
  // without a balance no equity, and the margin level needs both.
  if (row.leverage) terms.leverage = Value(row.leverage);
  if (row.balance) terms.balance = Value(row.balance);
  terms.commission = Value(row.commission);
  terms.swap = Value(row.swap);
  terms.nights = Value(row.nights);
  terms.rate = Value(row.rate);
  terms.stop_out = Value(row.stop_out);
  LadderRisk risk;
  ComputeLadderRisk(ladder, terms, risk);
  ASSERT_EQ(risk.levels.size(), row.levels.size());
  for (std::size_t k = 0; k < row.levels.size(); ++k) {
    SCOPED_TRACE("level " + std::to_string(k + 1));
    const LevelRisk& level = risk.levels[k];
    const auto& want = row.levels[k];
    std::string text;
    EXPECT_EQ(FormatLot(level.total_lot), want[0]);
    EXPECT_EQ(FormatPrice(level.mean_entry), want[1]);
    EXPECT_EQ(Shown(level.margin, text), want[2]);
    EXPECT_EQ(FormatMoney(level.drawdown), want[3]);
    EXPECT_EQ(Shown(level.equity, text), want[4]);
    EXPECT_EQ(Shown(level.margin_level, text), want[5]);
    EXPECT_EQ(FormatMoney(level.profit_money), want[6]);
  }
  // The summary is optional, so the test stops here if it is missing rather than dereference it.
  ASSERT_TRUE(risk.summary);
  EXPECT_EQ(FormatLot(risk.summary->total_lot), row.summary[0]);
  EXPECT_EQ(FormatMoney(risk.summary->max_drawdown), row.summary[1]);
  EXPECT_EQ(FormatMoney(risk.summary->required_balance), row.summary[2]);
}

INSTANTIATE_TEST_SUITE_P(Oracle, Risks, ::testing::ValuesIn(kRisks), RowName{});

TEST_F(WhatIf, ARiskOverflowKeepsTheLevelsBeforeIt) {
  WhatIfLadder ladder;
  // Lots starting from 1e4915 and doubling over eight levels stay far inside the range, so the
  // ladder itself completes and the overflow belongs to the risk figures alone.
  RunWhatIfLadder({"1,3", "1e4915", "Buy", "50"}, Shape(8, "2", "50"), true, ladder);
  RiskTerms terms;
  terms.contract = Value("1e15");
  // Dividing by 100 would bring level 7's margin back into range, to about 1,65e4930, but the
  // product before the division has already overflowed.
  terms.leverage = Value("100");
  LadderRisk risk;
  // The margin's first product, lots * entries * contract, is about
  // 1,3e4930 * (2^k - 1) at level k: 8,2e4931 at level 6, past the largest
  // value (1,19e4932) at level 7.
  EXPECT_THROW(ComputeLadderRisk(ladder, terms, risk), EOverflow);
  // A summary is there only when all levels were computed, while the six finished levels remain
  // readable.
  EXPECT_FALSE(risk.summary);
  EXPECT_EQ(risk.levels.size(), 6u);
}

// ---- the orders file's numbers ------------------------------------------

TEST_F(WhatIf, OrderPricesRoundTheExactValueHalfToEven) {
  struct Row {
    const char* value;
    int digits;
    std::string_view text;
  };
  for (const Row& row :
       {// The nearest value lies below the tie, which the price form's two
        // roundings take up (1,29638).
        Row{"1,296375", 5, "1.29637"}, Row{"1,2963750001", 5, "1.29638"},
        // Exact ties: the even neighbour.
        Row{"0,125", 2, "0.12"}, Row{"0,375", 2, "0.38"}, Row{"-0,125", 2, "-0.12"},
        Row{"1,30000", 5, "1.30000"}, Row{"150,255", 2, "150.26"}, Row{"-0,004", 2, "0.00"},
        Row{"12345,678", 0, "12346"}, Row{"1e-4000", 3, "0.000"},
        // The exact value of the extended value nearest to 2e30.
        Row{"2e30", 1, "2000000000000000000049392123904.0"}}) {
    // The orders file's numbers use a dot and no grouping although the fixture's pair is comma and
    // no-break space. With 0 digits the point is left out too, and a negative value that rounds to
    // zero is written without a sign.
    EXPECT_EQ(OrderPrice(Value(row.value), row.digits), row.text) << row.value;
  }
}

// Every digit of the largest finite value, (2^64 - 1) * 2^16320, and of its
// negative: 4 933 integer digits, then the places.
TEST_F(WhatIf, OrderPricesOfTheLargestValuesAreWhole) {
  constexpr std::string_view kFirst = "118973149535723176502126";
  constexpr std::string_view kLast = "604419552086811989770240";
  constexpr std::size_t kIntegerDigits = 4933;
  for (const std::uint16_t sign : {std::uint16_t(0), kSignBit}) {
    // The exponent 0x7FFE is the highest finite one and all 64 significand bits are set; the sign
    // is or-ed into the top bit of the same 16-bit word.
    const Extended largest = FromBits({std::uint16_t(sign | 0x7FFE), ~std::uint64_t(0)});
    for (const int digits : {0, 2, kMaxOrderDigits}) {
      const std::string text = OrderPrice(largest, digits);
      const std::size_t sign_length = sign != 0 ? 1 : 0;
      // The point counts as one character and is there only if digits follow it.
      const std::size_t places = digits > 0 ? std::size_t(digits) + 1 : 0;
      // A negative value with 2 digits takes 1 + 4933 + 3 = 4937 characters. The length is settled
      // first, as the substr calls below take their positions from it.
      ASSERT_EQ(text.size(), sign_length + kIntegerDigits + places) << digits;
      EXPECT_EQ(text.substr(0, sign_length), sign != 0 ? "-" : "");
      EXPECT_EQ(text.substr(sign_length, kFirst.size()), kFirst);
      EXPECT_EQ(text.substr(sign_length + kIntegerDigits - kLast.size(), kLast.size()), kLast);
      const std::string point = digits > 0 ? "." + std::string(std::size_t(digits), '0') : "";
      EXPECT_EQ(text.substr(sign_length + kIntegerDigits), point);
    }
  }
}

TEST_F(WhatIf, OrderVolumesRoundDownToTheLotStep) {
  struct Row {
    const char* lot;
    const char* step;
    std::string_view text;
  };
  // The volume is cut to whole steps toward zero: 0,0375 is 3,75 steps of 0,01 and gives 0.03, and
  // its negative gives -0.03, not -0.04. The decimals follow the step, so 0,1 with step 0,01 is
  // written 0.10, and a lot smaller than one step comes out as 0.00.
  for (const Row& row :
       {Row{"0,0375", "0,01", "0.03"}, Row{"0,03", "0,01", "0.03"}, Row{"1,7", "0,5", "1.5"},
        Row{"37", "10", "30"}, Row{"0,009", "0,01", "0.00"}, Row{"0,1", "0,01", "0.10"},
        Row{"2,56", "1", "2"}, Row{"-0,0375", "0,01", "-0.03"}}) {
    EXPECT_EQ(OrderVolume(Value(row.lot), Value(row.step)), row.text)
        << row.lot << " step " << row.step;
  }
  // 0,1 * 3 in extended is not 0,3 exactly; its lot form is.
  EXPECT_EQ(OrderVolume(Value("0,1") * 3, Value("0,1")), "0.3");
}

// A lot step must show as a lot: the lot form writes a denormal value as 0,
// and no volume is a multiple of 0.
TEST_F(WhatIf, LotStepsAreAboveZeroInTheLotForm) {
  struct Row {
    const char* step;
    bool usable;
  };
  // 1e-4931 is still a normal extended number, the smallest being about 3,4e-4932, while 1e-4940
  // is denormal and would show as 0.
  for (const Row& row :
       {Row{"0,01", true}, Row{"1e-30", true}, Row{"1e-4931", true}, Row{"1e4000", true},
        Row{"1e-4940", false}, Row{"0", false}, Row{"-0", false}, Row{"-0,01", false}})
    EXPECT_EQ(IsLotStep(Value(row.step)), row.usable) << row.step;
  // Built from bits, since the parser rejects texts beyond the largest finite value.
  EXPECT_FALSE(IsLotStep(FromBits({0x7FFF, kIntegerBit})));  // infinity
}

// ---- the settings' texts -----------------------------------------------------

TEST_F(WhatIf, SettingsRefuseTextsOutsideTheirRules) {
  struct Row {
    const char* text;
    SettingRule rule;
    // The problem text leaves out the setting's name and quotes the text as typed.
    const char* problem;  // nullptr: accepted
  };
  for (const Row& row : {
           // One sentence per rule covers each way of breaking it: for Levels a fraction, a number
           // out of range, an empty text and "2.5", which is no number under the comma, all read
           // alike. The limits themselves are allowed, as 1, 100 and a stop-out of 1000 show, and
           // a leverage ratio must start with 1.
           Row{"8", SettingRule::Levels, nullptr},
           Row{"100", SettingRule::Levels, nullptr},
           Row{"1", SettingRule::Levels, nullptr},
           Row{"0", SettingRule::Levels, "takes a whole number from 1 to 100, not '0'"},
           Row{"101", SettingRule::Levels, "takes a whole number from 1 to 100, not '101'"},
           Row{"2,5", SettingRule::Levels, "takes a whole number from 1 to 100, not '2,5'"},
           Row{"2.5", SettingRule::Levels, "takes a whole number from 1 to 100, not '2.5'"},
           Row{"", SettingRule::Levels, "takes a whole number from 1 to 100, not ''"},
           Row{"0", SettingRule::AboveZero, "takes a number above 0, not '0'"},
           Row{"-1", SettingRule::AboveZero, "takes a number above 0, not '-1'"},
           Row{"1e-4900", SettingRule::AboveZero, nullptr},
           Row{"1:500", SettingRule::Leverage, nullptr},
           Row{"500", SettingRule::Leverage, nullptr},
           Row{"1:0", SettingRule::Leverage,
               "takes a number above 0, or 1:N with N above 0, not '1:0'"},
           Row{"2:500", SettingRule::Leverage,
               "takes a number above 0, or 1:N with N above 0, not '2:500'"},
           Row{"-12,5", SettingRule::AnyNumber, nullptr},
           Row{"12 EUR", SettingRule::AnyNumber, "takes a number, not '12 EUR'"},
           Row{"0", SettingRule::Nights, nullptr},
           Row{"-1", SettingRule::Nights, "takes a whole number of 0 or more, not '-1'"},
           Row{"1,5", SettingRule::Nights, "takes a whole number of 0 or more, not '1,5'"},
           Row{"1e30", SettingRule::Nights, nullptr},
           Row{"1000", SettingRule::StopOut, nullptr},
           Row{"1000,01", SettingRule::StopOut, "takes a number from 0 to 1000, not '1000,01'"},
           Row{"-0,5", SettingRule::StopOut, "takes a number from 0 to 1000, not '-0,5'"},
           Row{"11", SettingRule::OrderDigits, "takes a whole number from 0 to 10, not '11'"},
           Row{"0", SettingRule::OrderDigits, nullptr},
       }) {
    // ReadSetting returns either the number or the problem text. If a row expects a problem and a
    // number comes back, std::get throws std::bad_variant_access, which GoogleTest reports as a
    // failure.
    const auto read = ReadSetting(row.text, row.rule);
    if (row.problem)
      EXPECT_EQ(std::get<std::string>(read), row.problem) << row.text;
    else
      EXPECT_TRUE(std::holds_alternative<Extended>(read)) << row.text;
  }
  // Being accepted is not enough for a ratio: the value must be the N of 1:N, the same as for a
  // plain 500.
  EXPECT_EQ(BitsOf(std::get<Extended>(ReadSetting("1:500", SettingRule::Leverage))),
            BitsOf(Extended(500)));
}

}  // namespace
}  // namespace luntram::test
