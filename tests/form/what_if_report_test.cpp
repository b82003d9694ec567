// A setting's text outside its rule and an orders file a platform would
// refuse, as data that each front end words in its own language: the
// command line in its English (which its own tests pin too), the page in
// Russian, naming the field by its label.
#include "luntram/what_if_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "luntram/separators.h"
#include "luntram/table_exports.h"

namespace luntram::test {
namespace {

// Texts go in as a user would type them, and the resulting problem is checked both as data and in
// its two wordings. ReadWhatIfPlan gives either a plan or a SettingProblem; the first test takes
// the problem, the second takes the plan on to RunWhatIf and looks for an order fault in the
// ladder it reports. The fixture's decimal comma has to be set before texts are read, since rows
// such as "0,5" and "1000,01" are numbers by it.
class WhatIfProblems : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRegionalSeparators({*Separator::FromUtf8(","), *Separator::FromUtf8("\u00a0")});
  }
  void TearDown() override {
    // Undone after each test, as the separators outlive the fixture and later tests would read
    // their numbers by them.
    SetRegionalSeparators(saved_);
    InitFloatingPoint();
  }

 private:
  NumberFormat saved_ = CurrentNumberFormat();
};

TEST_F(WhatIfProblems, ASettingsProblemIsItsNameRuleAndTextWordedByEachFrontEnd) {
  struct Row {
    // A pointer to member, so that one loop can put the text into whichever setting the row is
    // about and leave the others unset.
    std::optional<std::string> form::WhatIfTexts::*member;
    const char* text;
    // The option's name without its dashes, which can differ from the member's: stop_out is
    // reported as "stop-out" and lot_step as "lot-step".
    const char* setting;
    SettingRule rule;
    const char* command_line;
    const char* label;  // any label: the page's own are tested with the page
    const char* page;
  };
  using T = form::WhatIfTexts;
  // Several texts lie just past a limit: 101 levels where 100 is the most, 11 digits where 10 is,
  // a stop-out of 1000,01 where 1000 is. 7,5 and 1,5 are numbers but not whole ones, and 2:100 is
  // a ratio that does not begin with 1.
  for (const Row& row : {
           Row{&T::levels, "abc", "levels", SettingRule::Levels,
               "option --levels takes a whole number from 1 to 100, not 'abc'", "Уровней",
               "Уровней: нужно целое число от 1 до 100, а не «abc»."},
           Row{&T::levels, "7,5", "levels", SettingRule::Levels,
               "option --levels takes a whole number from 1 to 100, not '7,5'", "Уровней",
               "Уровней: нужно целое число от 1 до 100, а не «7,5»."},
           Row{&T::levels, "101", "levels", SettingRule::Levels,
               "option --levels takes a whole number from 1 to 100, not '101'", "Уровней",
               "Уровней: нужно целое число от 1 до 100, а не «101»."},
           Row{&T::multiplier, "double", "multiplier", SettingRule::AboveZero,
               "option --multiplier takes a number above 0, not 'double'", "Множитель лота",
               "Множитель лота: нужно число больше 0, а не «double»."},
           // Above 0 as typed, but zero once divided by 100000.
           Row{&T::step, "1e-4948", "step", SettingRule::AboveZero,
               "option --step takes a number above 0, not '1e-4948'", "Шаг уровней, пунктов",
               "Шаг уровней, пунктов: нужно число больше 0, а не «1e-4948»."},
           Row{&T::contract, "0", "contract", SettingRule::AboveZero,
               "option --contract takes a number above 0, not '0'", "Контракт",
               "Контракт: нужно число больше 0, а не «0»."},
           Row{&T::leverage, "2:100", "leverage", SettingRule::Leverage,
               "option --leverage takes a number above 0, or 1:N with N above 0, not '2:100'",
               "Плечо (N или 1:N)",
               "Плечо (N или 1:N): нужно число больше 0 или 1:N, где N больше 0, а не «2:100»."},
           Row{&T::balance, "10000 USD", "balance", SettingRule::AnyNumber,
               "option --balance takes a number, not '10000 USD'", "Баланс",
               "Баланс: нужно число, а не «10000 USD»."},
           Row{&T::swap, "-", "swap", SettingRule::AnyNumber,
               "option --swap takes a number, not '-'", "Своп", "Своп: нужно число, а не «-»."},
           Row{&T::nights, "1,5", "nights", SettingRule::Nights,
               "option --nights takes a whole number of 0 or more, not '1,5'", "Ночей",
               "Ночей: нужно целое число не меньше 0, а не «1,5»."},
           Row{&T::rate, "-1", "rate", SettingRule::AboveZero,
               "option --rate takes a number above 0, not '-1'", "Курс",
               "Курс: нужно число больше 0, а не «-1»."},
           Row{&T::stop_out, "1000,01", "stop-out", SettingRule::StopOut,
               "option --stop-out takes a number from 0 to 1000, not '1000,01'", "Стоп-аут, %",
               "Стоп-аут, %: нужно число от 0 до 1000, а не «1000,01»."},
           Row{&T::digits, "11", "digits", SettingRule::OrderDigits,
               "option --digits takes a whole number from 0 to 10, not '11'", "Знаков",
               "Знаков: нужно целое число от 0 до 10, а не «11»."},
           // Above 0, but a denormal value, which the lot form shows as 0.
           Row{&T::lot_step, "1e-4940", "lot-step", SettingRule::AboveZero,
               "option --lot-step takes a number above 0, not '1e-4940'", "Шаг лота",
               "Шаг лота: нужно число больше 0, а не «1e-4940»."},
       }) {
    form::WhatIfTexts texts;
    // Member access binds tighter than .*, so this reads as texts.*(row.member).
    texts.*row.member = row.text;
    // A good text of another setting before it changes nothing.
    if (row.member != &T::levels) texts.levels = "3";
    const auto read = form::ReadWhatIfPlan(texts);
    // Null when the text was accepted and read holds a plan. Otherwise it points into read, which
    // therefore has to be a named variable that lives through the checks below.
    const auto* problem = std::get_if<form::SettingProblem>(&read);
    ASSERT_NE(problem, nullptr) << row.text;
    EXPECT_EQ(problem->setting, row.setting) << row.text;
    EXPECT_EQ(problem->rule, row.rule) << row.text;
    // The text comes back exactly as typed, decimal comma included, since both wordings quote it.
    EXPECT_EQ(problem->text, row.text);
    EXPECT_EQ(problem->message, row.command_line);
    // The problem knows the setting's name but not the page's label, so the label is passed in
    // beside it.
    EXPECT_EQ(form::PageText(*problem, row.label), row.page);
  }
}

// The orders' numbers were worked out with tools/oracle_risk.py (exact
// decimal rounding of the extended values).
TEST_F(WhatIfProblems, AnOrdersFaultIsItsLevelAndWhatFailedWordedByEachFrontEnd) {
  using Kind = form::OrderFault::Kind;
  struct Row {
    LadderTexts inputs;
    form::WhatIfTexts settings;
    // Counted from 1, as in both wordings, and the first level at fault: with the halved lot,
    // level 1 passes and level 2 is reported.
    std::size_t level;
    Kind kind;
    const char* command_line;
    const char* page;
  };
  form::WhatIfTexts halving;
  // Level 2's lot becomes 0.01 * 0.5 = 0.005, less than the lot step, and its volume is written as
  // 0.00.
  halving.multiplier = "0,5";
  // For Buy at 0.0010, level 1 is in order with a take-profit of 0.0015, but level 2 opens 0.0015
  // lower, at -0.0005. The last two rows share one kind, and the direction decides the wording: a
  // Buy's take-profit must be above its price, a Sell's below it.
  for (const Row& row : {
           Row{{"1,30000", "0,01", "Buy", "50"},
               halving,
               2,
               Kind::VolumeNotAboveZero,
               "no orders written: level 2's volume 0.00 is not above 0 (its lot is below the "
               "lot step)",
               "Нет ордеров: объём уровня 2 (0.00) не больше 0, так как лот меньше шага лота."},
           Row{{"0,0010", "0,01", "Buy", "50"},
               {},
               2,
               Kind::PriceNotAboveZero,
               "no orders written: level 2's price -0.00050 is not above 0",
               "Нет ордеров: цена открытия уровня 2 (-0.00050) не больше 0."},
           Row{{"0,0001", "0,01", "Sell", "50"},
               {},
               1,
               Kind::TakeProfitNotAboveZero,
               "no orders written: level 1's take-profit -0.00040 is not above 0",
               "Нет ордеров: тейк-профит уровня 1 (-0.00040) не больше 0."},
           Row{{"1,30000", "0,01", "Buy", "0,1"},
               {},
               1,
               Kind::TakeProfitNotBeyond,
               "no orders written: level 1's take-profit 1.30000 is not above its price 1.30000",
               "Нет ордеров: тейк-профит уровня 1 (1.30000) не выше цены открытия (1.30000)."},
           Row{{"1,30000", "0,01", "Sell", "-50"},
               {},
               1,
               Kind::TakeProfitNotBeyond,
               "no orders written: level 1's take-profit 1.30050 is not below its price 1.30000",
               "Нет ордеров: тейк-профит уровня 1 (1.30050) не ниже цены открытия (1.30000)."},
       }) {
    // std::get throws if the settings were refused, so a row added here needs settings that
    // ReadWhatIfPlan accepts.
    const auto plan = std::get<form::WhatIfPlan>(form::ReadWhatIfPlan(row.settings));
    const form::WhatIfReport report = form::RunWhatIf(row.inputs, plan);
    // Checked before the ladder is used, so that a command that failed is not taken for an order
    // fault.
    ASSERT_TRUE(report.completed) << row.command_line;
    // The same digits and lot step go to OrdersProblem below; with others the two could round
    // differently and disagree about the fault.
    const auto fault = form::FirstOrderFault(report.ladder, plan.order_digits, plan.lot_step);
    ASSERT_TRUE(fault.has_value()) << row.command_line;
    EXPECT_EQ(fault->level, row.level);
    EXPECT_EQ(fault->kind, row.kind);
    EXPECT_EQ(form::OrdersProblem(report.ladder, plan.order_digits, plan.lot_step),
              row.command_line);
    // Only the fault is passed, not the ladder or the direction, so it has to carry what the
    // sentence needs, such as the price as written and whether the take-profit belongs above or
    // below it.
    EXPECT_EQ(form::PageText(*fault), row.page);
  }
}

}  // namespace
}  // namespace luntram::test
