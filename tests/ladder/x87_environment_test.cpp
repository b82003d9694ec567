// The x87 backend under a caller's control word and with stale status flags:
// the parse runs under the program's word and hands the caller's back with
// clear flags, the command loads the program's word, and a checked operation
// reports the fault of its own instruction only.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "expect_failure.h"
#include "extended_values.h"
#include "failing_ladders.h"
#include "fake_window.h"
#include "fault_rows.h"
#include "luntram/errors.h"
#include "luntram/extended.h"
#include "luntram/ladder_command.h"
#include "luntram/parse.h"
#include "separators_support.h"
#include "worked_ladders.h"

namespace luntram::test {
namespace {

constexpr std::uint16_t kAllFlags = 0x3F;
// Foreign words a library may leave behind, all faults masked: 53-bit
// precision with rounding to nearest, and 64-bit precision with rounding
// toward zero, under which an overflow gives the largest finite value.
constexpr std::uint16_t kDoublePrecisionWord = 0x027F;
constexpr std::uint16_t kTowardZeroWord = 0x0F7F;
constexpr std::uint16_t kForeignWords[] = {kDoublePrecisionWord, kTowardZeroWord};

void LoadControlWord(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }
std::uint16_t Flags() { return x87::ReadStatusWord() & kAllFlags; }

// Sets every flag that `faults` names by unchecked work whose results are
// dropped.
void LeaveFlags(std::uint16_t faults) {
  volatile Extended largest = Limits::max();
  volatile Extended zero = 0;
  [[maybe_unused]] volatile Extended sink = 0;
  if (faults & x87::kOverflow) sink = largest * largest;
  if (faults & x87::kZeroDivide) sink = 1 / zero;
  if (faults & x87::kInvalid) sink = zero / zero;
  ASSERT_EQ(x87::ReadStatusWord() & faults, faults);
}

class X87Environment : public RegionalSeparatorsRestored {
 protected:
  void SetUp() override { SetRegionalSeparators(kCommaNoBreakSpace); }
  void TearDown() override {
    InitFloatingPoint();
    RegionalSeparatorsRestored::TearDown();
  }
};

std::array<ExtendedBits, 3 * kLevels + 1> StateBits() {
  const LadderState& state = CurrentLadderState();
  std::array<ExtendedBits, 3 * kLevels + 1> bits{};
  for (std::size_t i = 0; i < std::size_t{kLevels}; ++i) {
    bits[3 * i] = BitsOf(state.EntryPrice[i]);
    bits[3 * i + 1] = BitsOf(state.ProfitPrice[i]);
    bits[3 * i + 2] = BitsOf(state.LotSize[i]);
  }
  bits.back() = BitsOf(state.ProfitDistance);
  return bits;
}

TEST_F(X87Environment, FaultResetsTheUnitFromAForeignControlWord) {
  for (const FaultRow& row : kFaultRows) {
    SCOPED_TRACE(row.label);
    LoadControlWord(kDoublePrecisionWord);
    EXPECT_THROW(row.operation(row.a, row.b), EMathError);
    EXPECT_EQ(x87::ReadControlWord(), x87::kControlWord);
    EXPECT_EQ(Flags(), 0);
  }
}

TEST_F(X87Environment, CheckedOperationIgnoresFlagsLeftByEarlierUncheckedWork) {
  LeaveFlags(x87::kRaising);
  EXPECT_EQ(Add(1, 2), 3);
  EXPECT_EQ(Div(1, 4), 0.25L);
}

// The slow path repeats the operation after clearing the flags: a stale flag
// of another fault must not decide the failure's class.
TEST_F(X87Environment, StaleFlagDoesNotChangeTheFailure) {
  const struct {
    std::uint16_t stale;
    Operation operation;
    Extended a;
    Extended b;
    std::string_view class_name;
    std::string_view message;
  } kRows[] = {
      {x87::kZeroDivide, Mul, Limits::max(), 2, "EOverflow", "Floating point overflow"},
      {x87::kInvalid, Add, Limits::max(), Limits::max(), "EOverflow", "Floating point overflow"},
      {x87::kInvalid, Div, 1, 0, "EZeroDivide", "Floating point division by zero"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.class_name);
    LeaveFlags(row.stale);
    EXPECT_TRUE(FailsWith([&] { row.operation(row.a, row.b); }, row.class_name, row.message));
  }
}

struct ParseCase {
  const char* text;
  const char* nearest;  // nullptr: rejected
};

// "1,3" rounds differently at 53 bits; "1e4933" overflows to the largest
// finite value toward zero; "1e-4950" underflows to a denormal.
constexpr ParseCase kParseCases[] = {
    {"1,3", "1.3"}, {"0,1", "0.1"}, {"1e-4950", "1e-4950"}, {"1e4933", nullptr}, {"abc", nullptr},
};

TEST_F(X87Environment, ParseUnderAForeignWordGivesTheProgramsBitsAndLeavesTheWord) {
  for (const std::uint16_t word : kForeignWords) {
    for (const ParseCase& c : kParseCases) {
      SCOPED_TRACE(std::string(c.text) + " under " + std::to_string(word));
      LoadControlWord(word);
      if (c.nearest != nullptr) {
        const Extended value = ParseExtended(c.text, Mark(","));
        EXPECT_EQ(x87::ReadControlWord(), word);
        EXPECT_EQ(Flags(), 0);
        // The C library's nearest value, under the program's word.
        InitFloatingPoint();
        EXPECT_EQ(BitsOf(value), BitsOf(Nearest(c.nearest)));
      } else {
        EXPECT_TRUE(FailsWith([&] { ParseExtended(c.text, Mark(",")); }, "EConvertError",
                              std::string("'") + c.text + "' is not a valid floating point value"));
        EXPECT_EQ(x87::ReadControlWord(), word);
        EXPECT_EQ(Flags(), 0);
      }
    }
  }
}

TEST_F(X87Environment, ParseLeavesTheFlagsClear) {
  // Succeeds inexactly, fails, underflows, overflows (rejected), and
  // succeeds with flags that the caller had left.
  for (const char* text : {"0,1", "1,3", "abc", "1e-4950", "1e4933", "9e4932"}) {
    SCOPED_TRACE(text);
    try {
      ParseExtended(text, Mark(","));
    } catch (const EConvertError&) {
    }
    EXPECT_EQ(Flags(), 0);
  }
  LeaveFlags(x87::kRaising);
  ParseExtended("2", Mark(","));
  EXPECT_EQ(Flags(), 0);
}

TEST_F(X87Environment, ParseReturnsUnderTheProgramsControlWordWhenCalledUnderIt) {
  for (const char* text : {"1,3", "1e-4950", "1e4933", "abc"}) {
    SCOPED_TRACE(text);
    try {
      ParseExtended(text, Mark(","));
    } catch (const EConvertError&) {
    }
    EXPECT_EQ(x87::ReadControlWord(), x87::kControlWord);
  }
}

TEST_F(X87Environment, CommandUnderAForeignWordComputesUnderTheProgramsWord) {
  FakeWindow<> reference({"1,30000", "0,01", "Buy", "50"});
  RunLadderCommand(reference);
  const auto expected_bits = StateBits();
  for (const std::uint16_t word : kForeignWords) {
    SCOPED_TRACE(word);
    FakeWindow<> window({"1,30000", "0,01", "Buy", "50"});
    LoadControlWord(word);
    LeaveFlags(x87::kZeroDivide);
    RunLadderCommand(window);
    EXPECT_EQ(x87::ReadControlWord(), x87::kControlWord);
    for (int row = 1; row <= kLevels; ++row) {
      const LadderRow& expected = kBuyLadder[std::size_t(row - 1)];
      EXPECT_EQ(window.captions[std::size_t(EntryCell(row))], expected.entry) << row;
      EXPECT_EQ(window.captions[std::size_t(LotCell(row))], expected.lot) << row;
      EXPECT_EQ(window.captions[std::size_t(ProfitCell(row))], expected.profit) << row;
    }
    EXPECT_EQ(StateBits(), expected_bits);
  }
}

TEST_F(X87Environment, CommandUnderRoundingTowardZeroStillOverflows) {
  FakeWindow<> window({"1e4931", "5", "Buy", "50"});
  LoadControlWord(kTowardZeroWord);
  EXPECT_TRUE(FailsWith([&] { RunLadderCommand(window); }, "EOverflow", "Floating point overflow"));
  EXPECT_EQ(x87::ReadControlWord(), x87::kControlWord);
  EXPECT_EQ(Flags(), 0);
}

// The command computes each value with the operators first and leaves their
// flags behind; a flag of another fault, left before the command or by that
// unchecked work, must not decide the class of the replayed failure.
TEST_F(X87Environment, StaleFlagsDoNotChangeTheCommandsFailure) {
  for (const FailingLadder& row : kFailingLadders) {
    for (const std::uint16_t stale : {x87::kInvalid, x87::kZeroDivide, x87::kOverflow}) {
      SCOPED_TRACE(std::string(row.operation) + " with stale flag " + std::to_string(stale));
      FakeWindow<> window({std::string(row.entry), std::string(row.lot), std::string(row.direction),
                           std::string(row.pips)});
      LeaveFlags(stale);
      EXPECT_TRUE(FailsWith([&] { RunLadderCommand(window); }, row.class_name, row.message));
      EXPECT_EQ(x87::ReadControlWord(), x87::kControlWord);
      EXPECT_EQ(Flags(), 0);
    }
  }
}

// The command reads its numbers under its own control word, without the
// public parse's save and restore; a rejected text still leaves no flag, of
// its own overflow or one left before.
TEST_F(X87Environment, CommandRejectingATextLeavesNoFlags) {
  const InputTexts kRejected[] = {
      {"abc", "0,01", "Buy", "50"},
      {"1e4933", "0,01", "Buy", "50"},
      {"1,30000", "0,01", "Sell", "1e4933"},
  };
  for (const auto& inputs : kRejected) {
    SCOPED_TRACE(inputs.entry + " " + inputs.pips);
    FakeWindow<> window(inputs);
    LoadControlWord(kDoublePrecisionWord);
    LeaveFlags(x87::kZeroDivide);
    EXPECT_THROW(RunLadderCommand(window), EConvertError);
    EXPECT_EQ(x87::ReadControlWord(), x87::kControlWord);
    EXPECT_EQ(Flags(), 0);
  }
}

// A command that completes faulted nowhere, not even in its unchecked work.
TEST_F(X87Environment, CompletedCommandLeavesNoRaisingFlag) {
  for (const char* direction : {"Buy", "Sell"}) {
    SCOPED_TRACE(direction);
    FakeWindow<> window({"1,30000", "0,01", direction, "50"});
    InitFloatingPoint();
    RunLadderCommand(window);
    EXPECT_TRUE(detail::ProgramEnvironmentLoaded());
  }
}

}  // namespace
}  // namespace luntram::test
