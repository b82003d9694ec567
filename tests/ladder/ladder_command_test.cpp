/*
 * Runs RunLadderCommand against a fake window and compares the complete list of input reads,
 * caption writes and panel shows with an expected one, so an extra, missing or reordered call
 * fails a test. Other tests compare the numbers kept in CurrentLadderState() bit for bit. A test
 * fills window.inputs, runs the command, then looks at the calls, captions, visibility or state.
 * The state is reached without a window, so values from one command are still there when a later
 * one fails part-way, and the failure tests rely on that. Before a second command on the same
 * window, TakeCalls() removes the first one's calls.
 */
#include "luntram/ladder_command.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "extended_values.h"
#include "failing_ladders.h"
#include "fake_window.h"
#include "luntram/errors.h"
#include "luntram/separators.h"
#include "separators_support.h"
#include "worked_ladders.h"

namespace luntram::test {
namespace {

// Row k (2..8) shows entry, lot and profit in Panel(14 + k), Panel(21 + k)
// and Panel(28 + k); row 1 in Panel13, Panel14 and Panel15.
Calls LadderCalls(const LadderTable& table) {
  // Row 1 echoes the entry and lot texts before either is converted, then reads both inputs again
  // for their numbers, lot before entry. Pips come last, so all three must convert before Panel15
  // is written. The conversion failures further down are prefixes of this list, cut at the read
  // whose text is refused.
  Calls calls = {Read(Input::Edit1),        Caption(13, table[0].entry), Read(Input::ComboBox1),
                 Caption(14, table[0].lot), Read(Input::ComboBox1),      Read(Input::Edit1),
                 Read(Input::ComboBox3),    Caption(15, table[0].profit)};
  // From row 2 on the write order turns round to profit, lot, entry: k = 2 gives Panel30, Panel23,
  // Panel16 and k = 8 gives Panel36, Panel29, Panel22. This order decides which cells are already
  // new when a calculation faults.
  for (int k = 2; k <= kLevels; ++k) {
    const LadderRow& row = table[std::size_t(k - 1)];
    calls.push_back(Caption(28 + k, row.profit));
    calls.push_back(Caption(21 + k, row.lot));
    calls.push_back(Caption(14 + k, row.entry));
  }
  return calls;
}

// The panels are shown in rising order after the last caption write. Direction texts that build no
// ladder still get this list, while a command that throws gets none of it.
Calls Reveal() {
  Calls calls;
  for (int panel = 1; panel <= 36; ++panel) calls.push_back(Show(panel));
  return calls;
}

// The parts keep their order, and a braced single Read counts as a list of one call.
Calls Concat(std::initializer_list<Calls> parts) {
  Calls all;
  for (const Calls& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The direction is read afresh for each comparison. When it is Buy, the ladder is built between
// the two reads, so the second read falls after all the captions.
Calls BuyCalls(const LadderTable& table) {
  return Concat({{Read(Input::ComboBox2)}, LadderCalls(table), {Read(Input::ComboBox2)}, Reveal()});
}
// Buy is compared first and does not match, so both direction reads come before the ladder and
// none follows it.
Calls SellCalls(const LadderTable& table) {
  return Concat({{Read(Input::ComboBox2), Read(Input::ComboBox2)}, LadderCalls(table), Reveal()});
}

// The exact decimal expansion, to compare with reference digits.
std::string Digits(Extended value) {
  // Thirty decimals are printed and the tests keep 22 characters, which for a value such as
  // 1.273... means the leading digit, the point and twenty decimals. The kept digits are cut off,
  // not rounded, so the reference strings must be cut the same way.
  char text[64];
  std::snprintf(text, sizeof text, "%.30Lf", HostValue(value));
  return text;
}

class LadderCommand : public RegionalSeparatorsRestored {
 protected:
  // The separators are fixed before each test so that texts such as 1,30000 convert and captions
  // use a comma, whatever the regional settings of the machine.
  void SetUp() override { SetRegionalSeparators(kCommaNoBreakSpace); }
  void TearDown() override {
    RegionalSeparatorsRestored::TearDown();
    InitFloatingPoint();
  }

  // The failure's message, or "completed".
  static std::string RunCatching(FakeWindow<>& window) {
    // Only luntram exceptions are turned into text, as in "EOverflow: Floating point overflow";
    // anything else escapes and fails the test. The window and the ladder state stay as the
    // failure left them, ready for the caller to inspect.
    try {
      RunLadderCommand(window);
    } catch (const Exception& failure) {
      return std::string(failure.ClassName()) + ": " + failure.Message();
    }
    return "completed";
  }
};

TEST_F(LadderCommand, BuyWithDefaultsReadsWritesAndRevealsInOrder) {
  FakeWindow<> window;
  RunLadderCommand(window);
  EXPECT_EQ(window.TakeCalls(), BuyCalls(kBuyLadder));
}

TEST_F(LadderCommand, SellWithDefaultsReadsWritesAndRevealsInOrder) {
  FakeWindow<> window;
  window.inputs.direction = "Sell";
  RunLadderCommand(window);
  EXPECT_EQ(window.TakeCalls(), SellCalls(kSellLadder));
}

TEST_F(LadderCommand, OtherDirectionTextOnlyReveals) {
  // The match is exact: a different case, a leading or trailing space, or a shortened word counts
  // as neither direction. No price, lot or pips input is read and no caption is written, yet all
  // 36 panels are shown.
  for (const char* direction : {"", "buy", "BUY", "Buy ", " Sell", "Sel"}) {
    SCOPED_TRACE(direction);
    FakeWindow<> window;
    window.inputs.direction = direction;
    RunLadderCommand(window);
    EXPECT_EQ(window.TakeCalls(),
              Concat({{Read(Input::ComboBox2), Read(Input::ComboBox2)}, Reveal()}));
  }
}

TEST_F(LadderCommand, StateMatchesTheReferenceDigits) {
  FakeWindow<> window;
  RunLadderCommand(window);
  const LadderState& buy = CurrentLadderState();
  // Index 7 is row 8, the end of the chain of calculations, where rounding differences from the
  // earlier rows have had the most steps to build up.
  EXPECT_EQ(Digits(buy.EntryPrice[7]).substr(0, 22), "1.27332363161817193014");
  // Just below the decimal ties 1.296375 and 1.295875, yet shown rounded up.
  EXPECT_EQ(Digits(buy.EntryPrice[2]).substr(0, 22), "1.29637499999999999988");
  EXPECT_EQ(Digits(buy.ProfitPrice[3]).substr(0, 22), "1.29587499999999999987");
  // EntryPrice[2] belongs to row 3, so its text is in Panel17 (14 + 3); ProfitPrice[3] belongs to
  // row 4 and is in Panel32 (28 + 4). Rounding the stored values once to five decimals would give
  // 1,29637 and 1,29587 instead.
  EXPECT_EQ(window.captions[17], "1,29638");
  EXPECT_EQ(window.captions[32], "1,29588");

  window.inputs.direction = "Sell";
  RunLadderCommand(window);
  EXPECT_EQ(Digits(CurrentLadderState().EntryPrice[7]).substr(0, 22), "1.32667636838182807150");
}

// Expected results for one set of inputs, as a sign-and-exponent word and a 64-bit significand per
// value. For 0.01 the pair is 0x3FF8 and 0xA3D70A3D70A3D70A, which is 1.28 times 2^-7. Doubling a
// lot only raises the exponent by one, so the significand repeats down the whole lot column.
struct StateRow {
  const char* inputs[4];  // direction, entry, lot, pips
  ExtendedBits entry[kLevels];
  ExtendedBits profit[kLevels];
  // Follows the pips input at 0.00001 per pip: 50 gives 0.0005 and 250 gives 0.0025. It sets row
  // 1's profit, while row 2's profit lies 0.0005 from row 1's entry whatever the pips are.
  ExtendedBits distance;
  ExtendedBits lot[kLevels];
};

// Each value rounded once per operation, in the command's order of
// operations.
const StateRow kStateRows[] = {
    // Rows from tools/oracle_ladder.py.
    {{"Buy", "1,30000", "0,01", "50"},
     {{0x3FFF, 0xA666666666666666},
      {0x3FFF, 0xA6353F7CED916872},
      {0x3FFF, 0xA5EF9DB22D0E5603},
      {0x3FFF, 0xA591EB851EB851EB},
      {0x3FFF, 0xA5194FDF3B645A1C},
      {0x3FFF, 0xA483B47AE147AE15},
      {0x3FFF, 0xA3CFAAE872B020C6},
      {0x3FFF, 0xA2FC44CD83126E96}},
     {{0x3FFF, 0xA676C8B439581062},
      {0x3FFF, 0xA65604189374BC6A},
      {0x3FFF, 0xA624DD2F1A9FBE76},
      {0x3FFF, 0xA5DF3B645A1CAC07},
      {0x3FFF, 0xA58189374BC6A7EF},
      {0x3FFF, 0xA508ED916872B020},
      {0x3FFF, 0xA473522D0E560419},
      {0x3FFF, 0xA3BF489A9FBE76CA}},
     {0x3FF4, 0x83126E978D4FDF3B},
     {{0x3FF8, 0xA3D70A3D70A3D70A},
      {0x3FF9, 0xA3D70A3D70A3D70A},
      {0x3FFA, 0xA3D70A3D70A3D70A},
      {0x3FFB, 0xA3D70A3D70A3D70A},
      {0x3FFC, 0xA3D70A3D70A3D70A},
      {0x3FFD, 0xA3D70A3D70A3D70A},
      {0x3FFE, 0xA3D70A3D70A3D70A},
      {0x3FFF, 0xA3D70A3D70A3D70A}}},
    {{"Sell", "1,30000", "0,01", "50"},
     {{0x3FFF, 0xA666666666666666},
      {0x3FFF, 0xA6978D4FDF3B645A},
      {0x3FFF, 0xA6DD2F1A9FBE76CA},
      {0x3FFF, 0xA73AE147AE147AE6},
      {0x3FFF, 0xA7B37CED916872B8},
      {0x3FFF, 0xA8491851EB851EC2},
      {0x3FFF, 0xA8FD21E45A1CAC16},
      {0x3FFF, 0xA9D087FF49BA5E46}},
     {{0x3FFF, 0xA65604189374BC6A},
      {0x3FFF, 0xA676C8B439581062},
      {0x3FFF, 0xA6A7EF9DB22D0E56},
      {0x3FFF, 0xA6ED916872B020C6},
      {0x3FFF, 0xA74B4395810624E2},
      {0x3FFF, 0xA7C3DF3B645A1CB4},
      {0x3FFF, 0xA8597A9FBE76C8BE},
      {0x3FFF, 0xA90D84322D0E5612}},
     {0x3FF4, 0x83126E978D4FDF3B},
     {{0x3FF8, 0xA3D70A3D70A3D70A},
      {0x3FF9, 0xA3D70A3D70A3D70A},
      {0x3FFA, 0xA3D70A3D70A3D70A},
      {0x3FFB, 0xA3D70A3D70A3D70A},
      {0x3FFC, 0xA3D70A3D70A3D70A},
      {0x3FFD, 0xA3D70A3D70A3D70A},
      {0x3FFE, 0xA3D70A3D70A3D70A},
      {0x3FFF, 0xA3D70A3D70A3D70A}}},
    {{"Buy", "1,09876", "0,1", "100"},
     {{0x3FFF, 0x8CA42AED1394317B},
      {0x3FFF, 0x8C5A708EDE54B48D},
      {0x3FFF, 0x8BF1FDDEBD9018E8},
      {0x3FFF, 0x8B65729B280F12C2},
      {0x3FFF, 0x8AB0892253111F0B},
      {0x3FFF, 0x89D0200BCBE61CFF},
      {0x3FFF, 0x88C211B02602C907},
      {0x3FFF, 0x8784F887BE963DC1}},
     {{0x3FFF, 0x8CC4EF88B9778573},
      {0x3FFF, 0x8C93C89F40A2877F},
      {0x3FFF, 0x8C4A0E410B630A91},
      {0x3FFF, 0x8BE19B90EA9E6EEC},
      {0x3FFF, 0x8B55104D551D68C6},
      {0x3FFF, 0x8AA026D4801F750F},
      {0x3FFF, 0x89BFBDBDF8F47303},
      {0x3FFF, 0x88B1AF6253111F0B}},
     {0x3FF5, 0x83126E978D4FDF3B},
     {{0x3FFB, 0xCCCCCCCCCCCCCCCD},
      {0x3FFC, 0xCCCCCCCCCCCCCCCD},
      {0x3FFD, 0xCCCCCCCCCCCCCCCD},
      {0x3FFE, 0xCCCCCCCCCCCCCCCD},
      {0x3FFF, 0xCCCCCCCCCCCCCCCD},
      {0x4000, 0xCCCCCCCCCCCCCCCD},
      {0x4001, 0xCCCCCCCCCCCCCCCD},
      {0x4002, 0xCCCCCCCCCCCCCCCD}}},
    {{"Sell", "0,75", "0,03", "250"},
     {{0x3FFE, 0xC000000000000000},
      {0x3FFE, 0xC126E978D4FDF3B6},
      {0x3FFE, 0xC2C8B4395810624F},
      {0x3FFE, 0xC4FAE147AE147AE2},
      {0x3FFE, 0xC7CE872B020C49BB},
      {0x3FFE, 0xCB502B851EB851EB},
      {0x3FFE, 0xCF8864F3B645A1C9},
      {0x3FFE, 0xD47CC99553F7CED5}},
     {{0x3FFE, 0xBF5C28F5C28F5C29},
      {0x3FFE, 0xC020C49BA5E353F8},
      {0x3FFE, 0xC147AE147AE147AE},
      {0x3FFE, 0xC2E978D4FDF3B647},
      {0x3FFE, 0xC51BA5E353F7CEDA},
      {0x3FFE, 0xC7EF4BC6A7EF9DB3},
      {0x3FFE, 0xCB70F020C49BA5E3},
      {0x3FFE, 0xCFA9298F5C28F5C1}},
     {0x3FF6, 0xA3D70A3D70A3D70A},
     {{0x3FF9, 0xF5C28F5C28F5C28F},
      {0x3FFA, 0xF5C28F5C28F5C28F},
      {0x3FFB, 0xF5C28F5C28F5C28F},
      {0x3FFC, 0xF5C28F5C28F5C28F},
      {0x3FFD, 0xF5C28F5C28F5C28F},
      {0x3FFE, 0xF5C28F5C28F5C28F},
      {0x3FFF, 0xF5C28F5C28F5C28F},
      {0x4000, 0xF5C28F5C28F5C28F}}},
    {{"Buy", "-2,5", "5", "75"},
     {{0xC000, 0xA000000000000000},
      {0xC000, 0xA01EB851EB851EB8},
      {0xC000, 0xA04A3D70A3D70A3E},
      {0xC000, 0xA084CCCCCCCCCCCE},
      {0xC000, 0xA0D02E147AE147AF},
      {0xC000, 0xA12DAF3333333335},
      {0xC000, 0xA19E352EB851EB89},
      {0xC000, 0xA22254FF8E147AE6}},
     {{0xC000, 0x9FF3B645A1CAC083},
      {0xC000, 0xA0083126E978D4FE},
      {0xC000, 0xA026E978D4FDF3B6},
      {0xC000, 0xA0526E978D4FDF3C},
      {0xC000, 0xA08CFDF3B645A1CC},
      {0xC000, 0xA0D85F3B645A1CAD},
      {0xC000, 0xA135E05A1CAC0833},
      {0xC000, 0xA1A66655A1CAC087}},
     {0x3FF4, 0xC49BA5E353F7CED9},
     {{0x4001, 0xA000000000000000},
      {0x4002, 0xA000000000000000},
      {0x4003, 0xA000000000000000},
      {0x4004, 0xA000000000000000},
      {0x4005, 0xA000000000000000},
      {0x4006, 0xA000000000000000},
      {0x4007, 0xA000000000000000},
      {0x4008, 0xA000000000000000}}},
};

TEST_F(LadderCommand, EveryStateValueHasTheExactBits) {
  for (const StateRow& row : kStateRows) {
    FakeWindow<> window;
    // InputTexts is ordered entry, lot, direction, pips, whereas the table puts the direction
    // first, so the indexes run 1, 2, 0, 3.
    window.inputs = {row.inputs[1], row.inputs[2], row.inputs[0], row.inputs[3]};
    SCOPED_TRACE(::testing::Message() << row.inputs[0] << " " << row.inputs[1] << " "
                                      << row.inputs[2] << " " << row.inputs[3]);
    RunLadderCommand(window);
    const LadderState& state = CurrentLadderState();
    for (std::size_t k = 0; k < kLevels; ++k) {
      // Bits are compared because a value that is one unit off in the last place could still give
      // the same caption. The printed k + 1 is the row number, not the array index.
      EXPECT_EQ(BitsOf(state.EntryPrice[k]), row.entry[k]) << "EntryPrice " << k + 1;
      EXPECT_EQ(BitsOf(state.ProfitPrice[k]), row.profit[k]) << "ProfitPrice " << k + 1;
      EXPECT_EQ(BitsOf(state.LotSize[k]), row.lot[k]) << "LotSize " << k + 1;
    }
    EXPECT_EQ(BitsOf(state.ProfitDistance), row.distance);
  }
}

TEST_F(LadderCommand, FiftyPipsAreOneLevelStep) {
  // LevelStep must be 0.0005 rounded straight to extended precision. The literal 0.0005 is a
  // double, so widening it keeps only 53 significant bits and gives a different number.
  EXPECT_EQ(BitsOf(LevelStep), BitsOf(Nearest("0.0005")));
  EXPECT_NE(BitsOf(LevelStep), BitsOf(static_cast<Extended>(0.0005)));

  FakeWindow<> window;
  RunLadderCommand(window);
  const LadderState& state = CurrentLadderState();
  EXPECT_EQ(BitsOf(state.ProfitDistance), BitsOf(LevelStep));
  // In a Buy ladder row 1 takes its profit above its own entry, while row 2 takes it one step
  // below row 1's entry. With entry 1.3 these are 1.3005 and 1.2995.
  EXPECT_EQ(BitsOf(state.ProfitPrice[0]), BitsOf(state.EntryPrice[0] + LevelStep));
  EXPECT_EQ(BitsOf(state.ProfitPrice[1]), BitsOf(state.EntryPrice[0] - LevelStep));
}

TEST_F(LadderCommand, LotColumnShowsTheItemThenDoubledLotForms) {
  const struct {
    const char* item;
    std::array<std::string_view, kLevels> column;
  } kRows[] = {
      {"0,01", {"0,01", "0,02", "0,04", "0,08", "0,16", "0,32", "0,64", "1,28"}},
      {"0,1", {"0,1", "0,2", "0,4", "0,8", "1,6", "3,2", "6,4", "12,8"}},
      {"0,5", {"0,5", "1", "2", "4", "8", "16", "32", "64"}},
      {"5", {"5", "10", "20", "40", "80", "160", "320", "640"}},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.item);
    FakeWindow<> window;
    window.inputs.lot = row.item;
    RunLadderCommand(window);
    // Panel14 repeats the chosen item as text, and the other seven cells are formatted from
    // doubled numbers without trailing zeros. Item 0,5 therefore leads to 1 rather than 1,0, and
    // item 5 reaches 5 * 2^7 = 640 in row 8.
    EXPECT_EQ(window.captions[14], row.column[0]);
    for (int k = 2; k <= kLevels; ++k)
      EXPECT_EQ(window.captions[std::size_t(21 + k)], row.column[std::size_t(k - 1)]) << k;
  }
}

TEST_F(LadderCommand, EntryCellEchoesTheTypedText) {
  FakeWindow<> reference;
  RunLadderCommand(reference);
  // All three texts convert to the same value as the default entry, so the cells from Panel14 on
  // must equal the reference. Panel13 shows the text as typed, spaces and exponent included.
  for (const char* entry : {"1,3", " 1,3 ", "13e-1"}) {
    SCOPED_TRACE(entry);
    FakeWindow<> window;
    window.inputs.entry = entry;
    RunLadderCommand(window);
    EXPECT_EQ(window.captions[13], entry);
    for (int panel = 14; panel <= kLastPanel; ++panel)
      EXPECT_EQ(window.captions[std::size_t(panel)], reference.captions[std::size_t(panel)])
          << panel;
  }
}

TEST_F(LadderCommand, OverflowStopsBeforeStoringItsValue) {
  FakeWindow<> window;
  RunLadderCommand(window);
  // Taken by value before the failing run, to prove afterwards that the second entry price was not
  // touched.
  const Extended previous_entry2 = CurrentLadderState().EntryPrice[1];
  window.TakeCalls();

  // 1e4931 is still a finite extended value, so it converts, and adding or subtracting 0.0005
  // leaves it unchanged. Row 1's profit and row 2's profit and lot are therefore written, and the
  // overflow comes only while row 2's entry is calculated.
  window.inputs = {"1e4931", "5", "Buy", "50"};
  EXPECT_EQ(RunCatching(window), "EOverflow: Floating point overflow");
  EXPECT_EQ(window.TakeCalls(),
            (Calls{Read(Input::ComboBox2), Read(Input::Edit1), Caption(13, "1e4931"),
                   Read(Input::ComboBox1), Caption(14, "5"), Read(Input::ComboBox1),
                   Read(Input::Edit1), Read(Input::ComboBox3), Caption(15, "1E4931"),
                   Caption(30, "1E4931"), Caption(23, "10")}));
  const LadderState& state = CurrentLadderState();
  EXPECT_EQ(BitsOf(state.EntryPrice[1]), BitsOf(previous_entry2));
  // The lot was stored before the fault, so row 2 now holds a new lot of 10 beside the previous
  // command's entry price and caption. A failed command does not roll back what it has already
  // done.
  EXPECT_EQ(state.LotSize[1], 10);
  EXPECT_EQ(window.captions[16], kBuyLadder[1].entry);
  EXPECT_EQ(window.captions[22], kBuyLadder[7].entry);
  EXPECT_TRUE(detail::ProgramEnvironmentLoaded());
}

// Each operation that can fault stops the command with its own class: the
// cells before it hold their new texts, the value under computation and every
// later one keep what the previous command stored, and nothing is revealed.
TEST_F(LadderCommand, EachFaultingOperationStopsBeforeItsValueIsStored) {
  for (const FailingLadder& row : kFailingLadders) {
    SCOPED_TRACE(row.operation);
    // A previous ladder whose every value differs from the failing one's.
    FakeWindow<> window;
    window.inputs = {"2", "0,03", std::string(row.direction), "100"};
    RunLadderCommand(window);
    // A copy, because the failing command overwrites part of the state it is compared with.
    const LadderState before = CurrentLadderState();
    const auto completed = window.captions;
    // The first command has just shown every panel. Hiding them again lets the check at the end
    // detect a reveal by the failing command.
    window.visible.fill(false);
    window.TakeCalls();

    window.inputs = {std::string(row.entry), std::string(row.lot), std::string(row.direction),
                     std::string(row.pips)};
    EXPECT_EQ(RunCatching(window), std::string(row.class_name) + ": " + std::string(row.message));

    Calls expected = {Read(Input::ComboBox2)};
    if (row.direction == "Sell") expected.push_back(Read(Input::ComboBox2));
    expected.insert(
        expected.end(),
        {Read(Input::Edit1), Caption(13, row.entry), Read(Input::ComboBox1), Caption(14, row.lot),
         Read(Input::ComboBox1), Read(Input::Edit1), Read(Input::ComboBox3)});
    // Caption writes are numbered in the order they happen. Writes 1 and 2 are the echoed texts in
    // Panel13 and Panel14, so the first calculated cell is write 3.
    int write = 3;
    for (const std::string_view text : row.written)
      expected.push_back(Caption(PanelOfWrite(write++), text));
    EXPECT_EQ(window.TakeCalls(), expected);

    // The loop above leaves write at the first cell that was not written. With three texts in
    // row.written, writes 3, 4 and 5 are matched and the failed write is 6; from there to write 24
    // both caption and value must be the previous command's.
    const int failed_write = write;
    for (; write <= kLevels * 3; ++write) {
      const auto panel = std::size_t(PanelOfWrite(write));
      EXPECT_EQ(window.captions[panel], completed[panel]) << "Panel" << panel;
      EXPECT_EQ(BitsOf(ValueOfWrite(CurrentLadderState(), write)),
                BitsOf(ValueOfWrite(before, write)))
          << "write " << write;
    }
    // The values written before the failure are this command's.
    for (int earlier = 3; earlier < failed_write; ++earlier)
      EXPECT_NE(BitsOf(ValueOfWrite(CurrentLadderState(), earlier)),
                BitsOf(ValueOfWrite(before, earlier)))
          << "write " << earlier;
    for (int panel = kFirstPanel; panel <= kLastPanel; ++panel)
      EXPECT_FALSE(window.visible[std::size_t(panel)]) << panel;
    EXPECT_TRUE(detail::ProgramEnvironmentLoaded());
  }
}

// One refused conversion: the decimal mark in force, the four inputs, the complete list of calls
// up to the refused read, and the failure text in the form RunCatching returns.
struct FailureRow {
  const char* label;
  std::string_view decimal;
  InputTexts inputs;
  Calls calls;
  std::string_view failure;
};

TEST_F(LadderCommand, ConversionFailureLeavesRowOneAndNoReveal) {
  // Lot is converted first, then entry, then pips, and the first bad text ends the command. With
  // entry abc and an empty lot, the message therefore quotes the empty lot. Both texts are echoed
  // before any conversion, so even a refused one appears in its cell.
  const FailureRow kRows[] = {
      {"lot not chosen",
       ",",
       {"1,30000", "", "Buy", "50"},
       {Read(Input::ComboBox2), Read(Input::Edit1), Caption(13, "1,30000"), Read(Input::ComboBox1),
        Caption(14, ""), Read(Input::ComboBox1)},
       "EConvertError: '' is not a valid floating point value"},
      {"entry no number",
       ",",
       {"abc", "0,01", "Buy", "50"},
       {Read(Input::ComboBox2), Read(Input::Edit1), Caption(13, "abc"), Read(Input::ComboBox1),
        Caption(14, "0,01"), Read(Input::ComboBox1), Read(Input::Edit1)},
       "EConvertError: 'abc' is not a valid floating point value"},
      {"entry no number, lot not chosen",
       ",",
       {"abc", "", "Buy", "50"},
       {Read(Input::ComboBox2), Read(Input::Edit1), Caption(13, "abc"), Read(Input::ComboBox1),
        Caption(14, ""), Read(Input::ComboBox1)},
       "EConvertError: '' is not a valid floating point value"},
      {"pips not chosen",
       ",",
       {"1,30000", "0,01", "Buy", ""},
       {Read(Input::ComboBox2), Read(Input::Edit1), Caption(13, "1,30000"), Read(Input::ComboBox1),
        Caption(14, "0,01"), Read(Input::ComboBox1), Read(Input::Edit1), Read(Input::ComboBox3)},
       "EConvertError: '' is not a valid floating point value"},
      {"lot with a comma under a full stop",
       ".",
       {"1,30000", "0,01", "Buy", "50"},
       {Read(Input::ComboBox2), Read(Input::Edit1), Caption(13, "1,30000"), Read(Input::ComboBox1),
        Caption(14, "0,01"), Read(Input::ComboBox1)},
       "EConvertError: '0,01' is not a valid floating point value"},
      {"whole lot, entry with a comma under a full stop",
       ".",
       {"1,30000", "1", "Buy", "50"},
       {Read(Input::ComboBox2), Read(Input::Edit1), Caption(13, "1,30000"), Read(Input::ComboBox1),
        Caption(14, "1"), Read(Input::ComboBox1), Read(Input::Edit1)},
       "EConvertError: '1,30000' is not a valid floating point value"},
      {"sell, entry no number",
       ",",
       {"abc", "0,01", "Sell", "50"},
       {Read(Input::ComboBox2), Read(Input::ComboBox2), Read(Input::Edit1), Caption(13, "abc"),
        Read(Input::ComboBox1), Caption(14, "0,01"), Read(Input::ComboBox1), Read(Input::Edit1)},
       "EConvertError: 'abc' is not a valid floating point value"},
  };
  for (const FailureRow& row : kRows) {
    SCOPED_TRACE(row.label);
    // Replaces the fixture's separators for this row, because the same input 0,01 converts under a
    // comma and is refused under a full stop.
    SetRegionalSeparators({Mark(row.decimal), Mark("\u00A0")});
    FakeWindow<> window;
    window.inputs = row.inputs;
    EXPECT_EQ(RunCatching(window), row.failure);
    EXPECT_EQ(window.TakeCalls(), row.calls);
    // Each row uses a new window, so cells that were never written still hold the fake's initial
    // caption.
    for (int panel = 15; panel <= kLastPanel; ++panel)
      EXPECT_EQ(window.captions[std::size_t(panel)], FakeWindow<>::kOldCaption) << panel;
    for (int panel = kFirstPanel; panel <= kLastPanel; ++panel)
      EXPECT_FALSE(window.visible[std::size_t(panel)]) << panel;
  }
}

TEST_F(LadderCommand, PipsFailureKeepsTheParsedLotAndEntry) {
  FakeWindow<> window;
  window.inputs = {"1,5", "0,5", "Buy", ""};
  EXPECT_EQ(RunCatching(window), "EConvertError: '' is not a valid floating point value");
  // Lot and entry are each stored as soon as they convert, before the pips text is looked at. Both
  // 0.5 and 1.5 are exact in binary, so plain literals give the expected bits.
  EXPECT_EQ(BitsOf(CurrentLadderState().LotSize[0]), BitsOf(0.5L));
  EXPECT_EQ(BitsOf(CurrentLadderState().EntryPrice[0]), BitsOf(1.5L));
}

TEST_F(LadderCommand, CommandAfterAFailureMatchesAFirstCommand) {
  // Covers a fault in the arithmetic and a refused text. The second case gives no pips because the
  // command stops at the entry, before ComboBox3 is read.
  for (const InputTexts& failing :
       {InputTexts{"1e4931", "5", "Buy", "50"}, InputTexts{"abc", "0,01", "Buy"}}) {
    SCOPED_TRACE(failing.entry);
    FakeWindow<> window;
    window.inputs = failing;
    EXPECT_NE(RunCatching(window), "completed");

    // A new window isolates what could carry over outside it, such as the stored ladder or the
    // floating-point state. The default command must then behave as if nothing had failed.
    FakeWindow<> fresh;
    RunLadderCommand(fresh);
    EXPECT_EQ(fresh.TakeCalls(), BuyCalls(kBuyLadder));
  }
}

TEST_F(LadderCommand, FailureAfterSuccessKeepsTheEarlierTexts) {
  FakeWindow<> window;
  RunLadderCommand(window);
  const auto completed = window.captions;
  window.TakeCalls();

  window.inputs.entry = "abc";
  EXPECT_EQ(RunCatching(window), "EConvertError: 'abc' is not a valid floating point value");
  // The refused entry is echoed over the old one and the lot cell is rewritten with the same text.
  // The other cells keep the completed ladder, so the window then shows abc above prices worked
  // out from the earlier entry.
  EXPECT_EQ(window.captions[13], "abc");
  EXPECT_EQ(window.captions[14], "0,01");
  for (int panel = 15; panel <= kLastPanel; ++panel)
    EXPECT_EQ(window.captions[std::size_t(panel)], completed[std::size_t(panel)]) << panel;
  // The command does not hide panels when it starts or fails, so those shown by the earlier
  // success stay visible.
  for (int panel = kFirstPanel; panel <= kLastPanel; ++panel)
    EXPECT_TRUE(window.visible[std::size_t(panel)]) << panel;
}

TEST_F(LadderCommand, SwitchingDirectionRewritesEveryCell) {
  FakeWindow<> window;
  RunLadderCommand(window);
  window.TakeCalls();
  window.inputs.direction = "Sell";
  RunLadderCommand(window);
  // The full call list is expected, so cells whose text is the same in both directions, such as
  // the echoed entry and lot, must be written again too.
  EXPECT_EQ(window.TakeCalls(), SellCalls(kSellLadder));
}

}  // namespace
}  // namespace luntram::test
