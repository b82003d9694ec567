#include "luntram/ladder_command.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "extended_bits.h"
#include "luntram/errors.h"
#include "luntram/separators.h"

namespace luntram::test {
namespace {

using Calls = std::vector<std::string>;

std::string_view NameOf(Input input) {
  switch (input) {
    case Input::Edit1:
      return "Edit1";
    case Input::ComboBox1:
      return "ComboBox1";
    case Input::ComboBox2:
      return "ComboBox2";
    case Input::ComboBox3:
      return "ComboBox3";
  }
  return "?";
}

std::string Read(Input input) { return "read " + std::string(NameOf(input)); }
std::string Caption(int panel, std::string_view text) {
  return "caption Panel" + std::to_string(panel) + " " + std::string(text);
}

struct Inputs {
  std::string entry = "1,30000";
  std::string lot = "0,01";
  std::string direction = "Buy";
  std::string pips = "50";
};

// Records every call and keeps the panels' state between commands, as the
// window does.
class RecordingWindow : public LadderWindow {
 public:
  static constexpr std::string_view kOldCaption = "old";

  Inputs inputs;
  std::array<std::string, kLastPanel + 1> captions;
  std::array<bool, kLastPanel + 1> visible{};

  RecordingWindow() { captions.fill(std::string(kOldCaption)); }

  std::string ReadText(Input input) override {
    calls_.push_back(Read(input));
    switch (input) {
      case Input::Edit1:
        return inputs.entry;
      case Input::ComboBox1:
        return inputs.lot;
      case Input::ComboBox2:
        return inputs.direction;
      case Input::ComboBox3:
        return inputs.pips;
    }
    return {};
  }
  void SetCaption(int panel, std::string_view text) override {
    calls_.push_back(Caption(panel, text));
    captions.at(std::size_t(panel)) = text;
  }
  void ShowPanel(int panel) override {
    calls_.push_back("show Panel" + std::to_string(panel));
    visible.at(std::size_t(panel)) = true;
  }

  // The calls since the last take.
  Calls TakeCalls() { return std::exchange(calls_, {}); }

 private:
  Calls calls_;
};

struct Row {
  std::string_view entry;
  std::string_view lot;
  std::string_view profit;
};
using Table = std::array<Row, kLevels>;

// Default inputs: entry "1,30000", lot "0,01", profit 50 pips.
constexpr Table kBuyTable = {{
    {"1,30000", "0,01", "1,30050"},
    {"1,29850", "0,02", "1,29950"},
    {"1,29638", "0,04", "1,29800"},
    {"1,29352", "0,08", "1,29588"},
    {"1,28983", "0,16", "1,29302"},
    {"1,28527", "0,32", "1,28933"},
    {"1,27978", "0,64", "1,28477"},
    {"1,27332", "1,28", "1,27928"},
}};
constexpr Table kSellTable = {{
    {"1,30000", "0,01", "1,29950"},
    {"1,30150", "0,02", "1,30050"},
    {"1,30363", "0,04", "1,30200"},
    {"1,30648", "0,08", "1,30413"},
    {"1,31017", "0,16", "1,30698"},
    {"1,31473", "0,32", "1,31067"},
    {"1,32022", "0,64", "1,31523"},
    {"1,32668", "1,28", "1,32072"},
}};

// Row k (2..8) shows entry, lot and profit in Panel(14 + k), Panel(21 + k)
// and Panel(28 + k); row 1 in Panel13, Panel14 and Panel15.
Calls LadderCalls(const Table& table) {
  Calls calls = {Read(Input::Edit1),        Caption(13, table[0].entry), Read(Input::ComboBox1),
                 Caption(14, table[0].lot), Read(Input::ComboBox1),      Read(Input::Edit1),
                 Read(Input::ComboBox3),    Caption(15, table[0].profit)};
  for (int k = 2; k <= kLevels; ++k) {
    const Row& row = table[std::size_t(k - 1)];
    calls.push_back(Caption(28 + k, row.profit));
    calls.push_back(Caption(21 + k, row.lot));
    calls.push_back(Caption(14 + k, row.entry));
  }
  return calls;
}

Calls Reveal() {
  Calls calls;
  for (int panel = 1; panel <= 36; ++panel) calls.push_back("show Panel" + std::to_string(panel));
  return calls;
}

Calls Concat(std::initializer_list<Calls> parts) {
  Calls all;
  for (const Calls& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Calls BuyCalls(const Table& table) {
  return Concat({{Read(Input::ComboBox2)}, LadderCalls(table), {Read(Input::ComboBox2)}, Reveal()});
}
Calls SellCalls(const Table& table) {
  return Concat({{Read(Input::ComboBox2), Read(Input::ComboBox2)}, LadderCalls(table), Reveal()});
}

// The exact decimal expansion, to compare with reference digits.
std::string Digits(Extended value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.30Lf", value);
  return text;
}

Separator Mark(std::string_view utf8) { return *Separator::FromUtf8(utf8); }

const NumberFormat kCommaNoBreakSpace{Mark(","), Mark("\u00A0")};

class LadderCommand : public ::testing::Test {
 protected:
  void SetUp() override { SetRegionalSeparators(kCommaNoBreakSpace); }
  void TearDown() override {
    SetRegionalSeparators(saved_);
    InitFloatingPoint();
  }

  // The failure's message, or "completed".
  static std::string RunCatching(RecordingWindow& window) {
    try {
      RunLadderCommand(window);
    } catch (const Exception& failure) {
      return std::string(failure.ClassName()) + ": " + failure.Message();
    }
    return "completed";
  }

 private:
  NumberFormat saved_ = CurrentNumberFormat();
};

TEST_F(LadderCommand, BuyWithDefaultsReadsWritesAndRevealsInOrder) {
  RecordingWindow window;
  RunLadderCommand(window);
  EXPECT_EQ(window.TakeCalls(), BuyCalls(kBuyTable));
}

TEST_F(LadderCommand, SellWithDefaultsReadsWritesAndRevealsInOrder) {
  RecordingWindow window;
  window.inputs.direction = "Sell";
  RunLadderCommand(window);
  EXPECT_EQ(window.TakeCalls(), SellCalls(kSellTable));
}

TEST_F(LadderCommand, OtherDirectionTextOnlyReveals) {
  for (const char* direction : {"", "buy", "BUY", "Buy ", " Sell", "Sel"}) {
    SCOPED_TRACE(direction);
    RecordingWindow window;
    window.inputs.direction = direction;
    RunLadderCommand(window);
    EXPECT_EQ(window.TakeCalls(),
              Concat({{Read(Input::ComboBox2), Read(Input::ComboBox2)}, Reveal()}));
  }
}

TEST_F(LadderCommand, StateMatchesTheReferenceDigits) {
  RecordingWindow window;
  RunLadderCommand(window);
  const LadderState& buy = CurrentLadderState();
  EXPECT_EQ(Digits(buy.EntryPrice[7]).substr(0, 22), "1.27332363161817193014");
  // Just below the decimal ties 1.296375 and 1.295875, yet shown rounded up.
  EXPECT_EQ(Digits(buy.EntryPrice[2]).substr(0, 22), "1.29637499999999999988");
  EXPECT_EQ(Digits(buy.ProfitPrice[3]).substr(0, 22), "1.29587499999999999987");
  EXPECT_EQ(window.captions[17], "1,29638");
  EXPECT_EQ(window.captions[32], "1,29588");

  window.inputs.direction = "Sell";
  RunLadderCommand(window);
  EXPECT_EQ(Digits(CurrentLadderState().EntryPrice[7]).substr(0, 22), "1.32667636838182807150");
}

TEST_F(LadderCommand, FiftyPipsAreOneLevelStep) {
  EXPECT_EQ(BitsOfValue(LevelStep), BitsOfValue(Nearest("0.0005")));
  EXPECT_NE(BitsOfValue(LevelStep), BitsOfValue(static_cast<Extended>(0.0005)));

  RecordingWindow window;
  RunLadderCommand(window);
  const LadderState& state = CurrentLadderState();
  EXPECT_EQ(BitsOfValue(state.ProfitDistance), BitsOfValue(LevelStep));
  EXPECT_EQ(BitsOfValue(state.ProfitPrice[0]), BitsOfValue(state.EntryPrice[0] + LevelStep));
  EXPECT_EQ(BitsOfValue(state.ProfitPrice[1]), BitsOfValue(state.EntryPrice[0] - LevelStep));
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
    RecordingWindow window;
    window.inputs.lot = row.item;
    RunLadderCommand(window);
    EXPECT_EQ(window.captions[14], row.column[0]);
    for (int k = 2; k <= kLevels; ++k)
      EXPECT_EQ(window.captions[std::size_t(21 + k)], row.column[std::size_t(k - 1)]) << k;
  }
}

TEST_F(LadderCommand, EntryCellEchoesTheTypedText) {
  RecordingWindow reference;
  RunLadderCommand(reference);
  for (const char* entry : {"1,3", " 1,3 ", "13e-1"}) {
    SCOPED_TRACE(entry);
    RecordingWindow window;
    window.inputs.entry = entry;
    RunLadderCommand(window);
    EXPECT_EQ(window.captions[13], entry);
    for (int panel = 14; panel <= kLastPanel; ++panel)
      EXPECT_EQ(window.captions[std::size_t(panel)], reference.captions[std::size_t(panel)])
          << panel;
  }
}

TEST_F(LadderCommand, OverflowStopsBeforeStoringItsValue) {
  RecordingWindow window;
  RunLadderCommand(window);
  const Extended previous_entry2 = CurrentLadderState().EntryPrice[1];
  window.TakeCalls();

  window.inputs = {"1e4931", "5", "Buy", "50"};
  EXPECT_EQ(RunCatching(window), "EOverflow: Floating point overflow");
  EXPECT_EQ(window.TakeCalls(),
            (Calls{Read(Input::ComboBox2), Read(Input::Edit1), Caption(13, "1e4931"),
                   Read(Input::ComboBox1), Caption(14, "5"), Read(Input::ComboBox1),
                   Read(Input::Edit1), Read(Input::ComboBox3), Caption(15, "1E4931"),
                   Caption(30, "1E4931"), Caption(23, "10")}));
  const LadderState& state = CurrentLadderState();
  EXPECT_EQ(BitsOfValue(state.EntryPrice[1]), BitsOfValue(previous_entry2));
  EXPECT_EQ(state.LotSize[1], 10);
  EXPECT_EQ(window.captions[16], kBuyTable[1].entry);
  EXPECT_EQ(window.captions[22], kBuyTable[7].entry);
  EXPECT_EQ(x87::ReadControlWord(), x87::kControlWord);
  EXPECT_EQ(x87::ReadStatusWord() & x87::kRaising, 0);
}

struct FailureRow {
  const char* label;
  std::string_view decimal;
  Inputs inputs;
  Calls calls;
  std::string_view failure;
};

TEST_F(LadderCommand, ConversionFailureLeavesRowOneAndNoReveal) {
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
    SetRegionalSeparators({Mark(row.decimal), Mark("\u00A0")});
    RecordingWindow window;
    window.inputs = row.inputs;
    EXPECT_EQ(RunCatching(window), row.failure);
    EXPECT_EQ(window.TakeCalls(), row.calls);
    for (int panel = 15; panel <= kLastPanel; ++panel)
      EXPECT_EQ(window.captions[std::size_t(panel)], RecordingWindow::kOldCaption) << panel;
    for (int panel = kFirstPanel; panel <= kLastPanel; ++panel)
      EXPECT_FALSE(window.visible[std::size_t(panel)]) << panel;
  }
}

TEST_F(LadderCommand, PipsFailureKeepsTheParsedLotAndEntry) {
  RecordingWindow window;
  window.inputs = {"1,5", "0,5", "Buy", ""};
  EXPECT_EQ(RunCatching(window), "EConvertError: '' is not a valid floating point value");
  EXPECT_EQ(BitsOfValue(CurrentLadderState().LotSize[0]), BitsOfValue(0.5L));
  EXPECT_EQ(BitsOfValue(CurrentLadderState().EntryPrice[0]), BitsOfValue(1.5L));
}

TEST_F(LadderCommand, CommandAfterAFailureMatchesAFirstCommand) {
  for (const Inputs& failing : {Inputs{"1e4931", "5", "Buy", "50"}, Inputs{"abc", "0,01", "Buy"}}) {
    SCOPED_TRACE(failing.entry);
    RecordingWindow window;
    window.inputs = failing;
    EXPECT_NE(RunCatching(window), "completed");

    RecordingWindow fresh;
    RunLadderCommand(fresh);
    EXPECT_EQ(fresh.TakeCalls(), BuyCalls(kBuyTable));
  }
}

TEST_F(LadderCommand, FailureAfterSuccessKeepsTheEarlierTexts) {
  RecordingWindow window;
  RunLadderCommand(window);
  const auto completed = window.captions;
  window.TakeCalls();

  window.inputs.entry = "abc";
  EXPECT_EQ(RunCatching(window), "EConvertError: 'abc' is not a valid floating point value");
  EXPECT_EQ(window.captions[13], "abc");
  EXPECT_EQ(window.captions[14], "0,01");
  for (int panel = 15; panel <= kLastPanel; ++panel)
    EXPECT_EQ(window.captions[std::size_t(panel)], completed[std::size_t(panel)]) << panel;
  for (int panel = kFirstPanel; panel <= kLastPanel; ++panel)
    EXPECT_TRUE(window.visible[std::size_t(panel)]) << panel;
}

TEST_F(LadderCommand, SwitchingDirectionRewritesEveryCell) {
  RecordingWindow window;
  RunLadderCommand(window);
  window.TakeCalls();
  window.inputs.direction = "Sell";
  RunLadderCommand(window);
  EXPECT_EQ(window.TakeCalls(), SellCalls(kSellTable));
}

}  // namespace
}  // namespace luntram::test
