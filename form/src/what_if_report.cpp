/*
 * Reads the what-if option texts into a plan, then runs the plan into a report of rows, figures
 * and perhaps an error text. ReadWhatIfPlan stops at the first bad text and returns its problem.
 * RunWhatIf computes the ladder first and the risk from it, and keeps what was computed before an
 * Exception. FigureNames and AddFigures must agree on names and order, as one gives the report's
 * figure names and the other fills its rows.
 */
#include "luntram/what_if_report.h"

#include "luntram/errors.h"
#include "luntram/format.h"
#include "luntram/ladder_command.h"
#include "luntram/money_form.h"
#include "luntram/order_form.h"
#include "luntram/what_if_settings.h"

namespace luntram::form {
namespace {

constexpr int kWindowLevels = 8;
constexpr Extended kWindowLotFactor = 2;

// Unlike ==, this tells -0 from +0 and finds a NaN equal to itself.
bool SameBits(const Extended& a, const Extended& b) { return BitsOf(a) == BitsOf(b); }

// Reads one setting's text into `value`; the problem otherwise.
std::optional<SettingProblem> Read(const std::optional<std::string>& text, std::string_view setting,
                                   SettingRule rule, Extended& value) {
  // An absent text leaves `value` untouched, so callers preset it to the default or test the text
  // again before using it.
  if (!text) return std::nullopt;
  auto read = ReadSetting(*text, rule);
  if (auto* problem = std::get_if<std::string>(&read)) {
    std::string message = "option --";
    message += setting;
    message += ' ';
    message += *problem;
    return SettingProblem{setting, std::move(message)};
  }
  value = std::get<Extended>(read);
  return std::nullopt;
}

Figure Money(std::string_view name, const Extended& value) {
  return {name, FormatMoney(value), value};
}

void AddFigures(const LevelRisk& level, WhatIfReport::Row& row) {
  row.figures.push_back({"total_lot", FormatLot(level.total_lot), level.total_lot});
  row.figures.push_back({"mean_entry", FormatPrice(level.mean_entry), level.mean_entry});
  if (level.margin) row.figures.push_back(Money("margin", *level.margin));
  row.figures.push_back(Money("drawdown", level.drawdown));
  if (level.equity) row.figures.push_back(Money("equity", *level.equity));
  if (level.margin_level) row.figures.push_back(Money("margin_level", *level.margin_level));
  row.figures.push_back(Money("profit_money", level.profit_money));
}

}  // namespace

std::vector<std::string_view> FigureNames(const RiskTerms& terms) {
  std::vector<std::string_view> names{"total_lot", "mean_entry"};
  if (terms.leverage) names.push_back("margin");
  names.push_back("drawdown");
  if (terms.balance) names.push_back("equity");
  // The margin level needs both terms; either one alone leaves it out.
  if (terms.balance && terms.leverage) names.push_back("margin_level");
  names.push_back("profit_money");
  return names;
}

// The order digits and lot step are not compared, so changing them does not affect the answer.
bool WhatIfPlan::WindowCommand() const noexcept {
  return shape.levels == kWindowLevels && SameBits(shape.lot_factor, kWindowLotFactor) &&
         SameBits(shape.level_step, LevelStep) && !risk;
}

std::variant<WhatIfPlan, SettingProblem> ReadWhatIfPlan(const WhatIfTexts& texts, bool risk) {
  WhatIfPlan plan;
  // Levels and digits are read as Extended but kept as int. Starting from the plan's defaults lets
  // an absent option convert back to the same number.
  Extended levels = plan.shape.levels;
  Extended step_pips = 0;
  Extended digits = plan.order_digits;
  if (auto e = Read(texts.levels, "levels", SettingRule::Levels, levels)) return *e;
  if (auto e = Read(texts.multiplier, "multiplier", SettingRule::AboveZero, plan.shape.lot_factor))
    return *e;
  if (auto e = Read(texts.step, "step", SettingRule::AboveZero, step_pips)) return *e;
  if (texts.step) {
    // A finite step divided by 100000 cannot fault; a tiny one can underflow
    // to zero, which is no step.
    plan.shape.level_step = StepOfPips(step_pips);
    if (!(plan.shape.level_step > 0))
      return SettingProblem{"step",
                            "option --step takes a number above 0, not '" + *texts.step + "'"};
  }
  plan.shape.levels = static_cast<int>(detail::RoundToInteger(levels));

  // One risk option is enough to give the plan risk terms, even when `risk` is false; the terms
  // not given keep their defaults.
  const bool any_terms = risk || texts.contract || texts.leverage || texts.balance ||
                         texts.commission || texts.swap || texts.nights || texts.rate ||
                         texts.stop_out;
  if (any_terms) {
    RiskTerms terms;
    Extended value = 0;
    if (auto e = Read(texts.contract, "contract", SettingRule::AboveZero, terms.contract))
      return *e;
    if (auto e = Read(texts.leverage, "leverage", SettingRule::Leverage, value)) return *e;
    // `value` is shared and Read leaves it alone for an absent text. Without these tests a missing
    // balance would take the leverage just read, say 100.
    if (texts.leverage) terms.leverage = value;
    if (auto e = Read(texts.balance, "balance", SettingRule::AnyNumber, value)) return *e;
    if (texts.balance) terms.balance = value;
    if (auto e = Read(texts.commission, "commission", SettingRule::AnyNumber, terms.commission))
      return *e;
    if (auto e = Read(texts.swap, "swap", SettingRule::AnyNumber, terms.swap)) return *e;
    if (auto e = Read(texts.nights, "nights", SettingRule::Nights, terms.nights)) return *e;
    if (auto e = Read(texts.rate, "rate", SettingRule::AboveZero, terms.rate)) return *e;
    if (auto e = Read(texts.stop_out, "stop-out", SettingRule::StopOut, terms.stop_out)) return *e;
    plan.risk = terms;
  }
  if (auto e = Read(texts.digits, "digits", SettingRule::OrderDigits, digits)) return *e;
  plan.order_digits = static_cast<int>(detail::RoundToInteger(digits));
  if (auto e = Read(texts.lot_step, "lot-step", SettingRule::AboveZero, plan.lot_step)) return *e;
  // A text can pass the AboveZero rule and still be refused by IsLotStep. The default step is not
  // tested.
  if (texts.lot_step && !IsLotStep(plan.lot_step))
    return SettingProblem{
        "lot-step", "option --lot-step takes a number above 0, not '" + *texts.lot_step + "'"};
  return plan;
}

WhatIfReport RunWhatIf(const LadderTexts& inputs, const WhatIfPlan& plan) {
  WhatIfReport report;
  report.risk = plan.risk.has_value();
  if (plan.risk) report.figure_names = FigureNames(*plan.risk);
  // Sized for every planned level before the run, so a ladder that stops early still has its
  // remaining rows, left blank.
  report.rows.resize(std::size_t(plan.shape.levels));
  WhatIfLadder& ladder = report.ladder;
  LadderRisk risk;
  try {
    RunWhatIfLadder(inputs, plan.shape, plan.risk.has_value(), ladder);
    // The risk is computed inside the same try: if it throws, the report has an error but still
    // shows the finished ladder.
    if (ladder.ran && plan.risk) ComputeLadderRisk(ladder, *plan.risk, risk);
  } catch (const Exception& failure) {
    report.error = ErrorBoxText(failure.Message());
  }
  // Completed means only that no Exception came; the ladder may still not have run, and then the
  // rows stay blank.
  report.completed = !report.error;
  if (!ladder.ran) return report;
  // Row 1 shows the texts as typed once the ladder has begun.
  report.rows[0].entry.text = inputs.entry;
  report.rows[0].lot.text = inputs.lot;
  for (std::size_t k = 0; k < report.rows.size(); ++k) {
    WhatIfReport::Row& row = report.rows[k];
    // Each list is tested by its own length, as a run can stop between them: with 3 entries and 2
    // lots, row 3 shows an entry but no lot.
    if (k < ladder.entry.size()) {
      row.entry.value = ladder.entry[k];
      // Row 1 keeps its typed text and takes only the number from the ladder.
      if (k > 0) row.entry.text = FormatPrice(ladder.entry[k]);
    }
    if (k < ladder.lot.size()) {
      row.lot.value = ladder.lot[k];
      if (k > 0) row.lot.text = FormatLot(ladder.lot[k]);
    }
    if (k < ladder.profit.size()) {
      row.profit.value = ladder.profit[k];
      row.profit.text = FormatPrice(ladder.profit[k]);
    }
    if (k < risk.levels.size()) AddFigures(risk.levels[k], row);
  }
  // Absent when no risk was asked for or its computation did not get as far as the summary.
  if (risk.summary) {
    report.summary = {{"total_lot", FormatLot(risk.summary->total_lot), risk.summary->total_lot},
                      Money("max_drawdown", risk.summary->max_drawdown),
                      Money("required_balance", risk.summary->required_balance)};
  }
  return report;
}

}  // namespace luntram::form
