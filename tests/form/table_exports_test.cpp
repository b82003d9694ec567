// The two files of the windows' copy menu: the table as CSV and the last
// command's ladder as orders. The orders' numbers were worked out with
// tools/oracle_risk.py (exact decimal rounding of the extended values).
#include "luntram/table_exports.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "fake_window.h"
#include "luntram/separators.h"
#include "worked_ladders.h"

namespace luntram::test {
namespace {

// Two routes out of the ladder are checked against literal file texts. The CSV is built from panel
// captions, handed over by a callback from panel number to text. The orders are built from the
// ladder state that RunLadderCommand leaves behind after reading a fake window's inputs, so the
// command has to run before CurrentLadderState() is read. The fixture sets a decimal comma for the
// inputs, yet the orders are expected with a decimal point.
class TableExports : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRegionalSeparators({*Separator::FromUtf8(","), *Separator::FromUtf8("\u00a0")});
  }
  void TearDown() override {
    SetRegionalSeparators(saved_);
    InitFloatingPoint();
  }

 private:
  // Initialised when gtest constructs the fixture, before SetUp changes the separators, so it
  // holds the format to go back to. Were it not restored, the next fixture would save this test's
  // separators as the original ones.
  NumberFormat saved_ = CurrentNumberFormat();
};

// The captions of a worked ladder by panel.
std::array<std::string, kLastPanel + 1> Captions(const LadderTable& table) {
  // Indexed by the panel number itself, hence one element more than kLastPanel; panels that are
  // not cells keep an empty caption. Row 2, for example, has its entry at 16 and its profit at 30.
  std::array<std::string, kLastPanel + 1> captions;
  for (int row = 1; row <= kLevels; ++row) {
    const LadderRow& cells = table[std::size_t(row - 1)];
    captions[std::size_t(EntryCell(row))] = cells.entry;
    captions[std::size_t(LotCell(row))] = cells.lot;
    captions[std::size_t(ProfitCell(row))] = cells.profit;
  }
  return captions;
}

TEST_F(TableExports, TableCsvWithTheCommaDelimitsBySemicolons) {
  auto captions = Captions(kBuyLadder);
  // The field holds the delimiter and quotes, so it is expected in quotes with its inner quotes
  // doubled. A lot such as 0,01 stays bare, because a comma does not delimit here.
  captions[std::size_t(EntryCell(1))] = "1,3;\"x\"";  // a typed entry holding both
  const std::string csv =
      form::TableCsv([&](int panel) -> std::string_view { return captions[std::size_t(panel)]; });
  EXPECT_EQ(csv,
            "level;entry;lot;profit\r\n"
            "1;\"1,3;\"\"x\"\"\";0,01;1,30050\r\n"
            "2;1,29850;0,02;1,29950\r\n"
            "3;1,29638;0,04;1,29800\r\n"
            "4;1,29352;0,08;1,29588\r\n"
            "5;1,28983;0,16;1,29302\r\n"
            "6;1,28527;0,32;1,28933\r\n"
            "7;1,27978;0,64;1,28477\r\n"
            "8;1,27332;1,28;1,27928\r\n");
}

TEST_F(TableExports, OtherDecimalSeparatorsDelimitByCommas) {
  EXPECT_EQ(form::CsvDelimiter(*Separator::FromUtf8(".")), ',');
  EXPECT_EQ(form::CsvDelimiter(*Separator::FromUtf8("")), ',');
  EXPECT_EQ(form::CsvDelimiter(*Separator::FromUtf8(",")), ';');
  // The first field holds the delimiter and the second a line break, so both are quoted; the break
  // inside stays \n while the line ends with \r\n.
  const std::vector<std::vector<std::string_view>> lines{{"1,234.5", "a\nb", "plain"}};
  EXPECT_EQ(form::CsvText(lines, ','), "\"1,234.5\",\"a\nb\",plain\r\n");
}

struct OrdersRow {
  const char* direction;
  const char* text;
};

// WithParamInterface rather than TestWithParam, because TableExports already brings in
// testing::Test and a second copy of that base would be ambiguous.
class WindowOrders : public TableExports, public ::testing::WithParamInterface<OrdersRow> {};

TEST_P(WindowOrders, AreTheLastCommandsLadder) {
  FakeWindow<> window({"1,30000", "0,01", GetParam().direction, "50"});
  RunLadderCommand(window);
  EXPECT_EQ(form::WindowOrders(CurrentLadderState(), true), GetParam().text);
  // The state still holds the good ladder just copied; the false flag alone makes the result
  // nothing.
  EXPECT_EQ(form::WindowOrders(CurrentLadderState(), false), std::nullopt);
}

// From level 2 on, a take-profit lies 50 / 100000 = 0.0005 from the price of the level before: for
// Buy, level 3 has 1.29850 - 0.0005 = 1.29800. Level 3's price is 1.29637 here but 1,29638 in the
// CSV above, since the CSV passes captions through and the orders are written from the state's
// values.
INSTANTIATE_TEST_SUITE_P(Defaults, WindowOrders,
                         ::testing::Values(OrdersRow{"Buy",
                                                     "level;type;volume;price;take_profit\n"
                                                     "1;BUY;0.01;1.30000;1.30050\n"
                                                     "2;BUY_LIMIT;0.02;1.29850;1.29950\n"
                                                     "3;BUY_LIMIT;0.04;1.29637;1.29800\n"
                                                     "4;BUY_LIMIT;0.08;1.29352;1.29587\n"
                                                     "5;BUY_LIMIT;0.16;1.28983;1.29302\n"
                                                     "6;BUY_LIMIT;0.32;1.28527;1.28933\n"
                                                     "7;BUY_LIMIT;0.64;1.27978;1.28477\n"
                                                     "8;BUY_LIMIT;1.28;1.27332;1.27928\n"},
                                           OrdersRow{"Sell",
                                                     "level;type;volume;price;take_profit\n"
                                                     "1;SELL;0.01;1.30000;1.29950\n"
                                                     "2;SELL_LIMIT;0.02;1.30150;1.30050\n"
                                                     "3;SELL_LIMIT;0.04;1.30363;1.30200\n"
                                                     "4;SELL_LIMIT;0.08;1.30648;1.30413\n"
                                                     "5;SELL_LIMIT;0.16;1.31017;1.30698\n"
                                                     "6;SELL_LIMIT;0.32;1.31473;1.31067\n"
                                                     "7;SELL_LIMIT;0.64;1.32022;1.31523\n"
                                                     "8;SELL_LIMIT;1.28;1.32668;1.32072\n"}),
                         [](const ::testing::TestParamInfo<OrdersRow>& row) {
                           return std::string(row.param.direction);
                         });

// Lots below the lot step, and prices that leave a take-profit at the
// entry, are orders a platform would refuse in part: nothing is copied.
TEST_F(TableExports, WindowOrdersThatAPlatformWouldRefuseAreNothing) {
  struct Row {
    std::array<const char*, 4> inputs;
    const char* problem;
  };
  // The profit distance is the pips / 100000. For Sell, -50 puts the take-profit at 1.3 + 0.0005,
  // on the losing side, and an entry of 0.0001 puts it at 0.0001 - 0.0005 = -0.0004. For Buy, 0.1
  // pips give 1.300001, which five digits show as the entry price itself.
  for (const Row& row :
       {Row{{"1,30000", "0,001", "Buy", "50"},
            "no orders written: level 1's volume 0.00 is not above 0 (its lot is below the "
            "lot step)"},
        Row{{"1,30000", "0,01", "Sell", "-50"},
            "no orders written: level 1's take-profit 1.30050 is not below its price 1.30000"},
        Row{{"0,0001", "0,01", "Sell", "50"},
            "no orders written: level 1's take-profit -0.00040 is not above 0"},
        Row{{"1,30000", "0,01", "Buy", "0,1"},
            "no orders written: level 1's take-profit 1.30000 is not above its price 1.30000"}}) {
    FakeWindow<> window({row.inputs[0], row.inputs[1], row.inputs[2], row.inputs[3]});
    RunLadderCommand(window);
    EXPECT_EQ(form::WindowOrders(CurrentLadderState(), true), std::nullopt) << row.inputs[1];
    // WindowOrders says no more than that there is nothing, so the same inputs are run again as a
    // what-if ladder of default shape, from which OrdersProblem can word the reason.
    WhatIfLadder ladder;
    RunWhatIfLadder({row.inputs[0], row.inputs[1], row.inputs[2], row.inputs[3]}, LadderShape{},
                    false, ladder);
    EXPECT_EQ(form::OrdersProblem(ladder, form::kOrderDigits, form::DefaultLotStep()), row.problem);
  }
}

// Values that no command's first level gives: neither direction.
TEST_F(TableExports, WindowOrdersOfNoLadderAreNothing) {
  // With an entry of 1 and a distance of 0.0005, the first profit price would be 1.0005 for Buy
  // and 0.9995 for Sell; 2 is neither.
  LadderState state;
  state.EntryPrice[0] = 1;
  state.ProfitDistance = Extended(1) / Extended(2000);
  state.ProfitPrice[0] = 2;
  EXPECT_EQ(form::WindowOrders(state, true), std::nullopt);
}

}  // namespace
}  // namespace luntram::test
