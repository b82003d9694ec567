// The what-if ladder and its money figures as the front ends show them: the
// settings' texts read as numbers, one set of inputs run, and the result as
// texts (luntram-ladder's options, the page's section).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "luntram/ladder_risk.h"
#include "luntram/table_exports.h"
#include "luntram/what_if_ladder.h"

namespace luntram::form {

// The settings' texts as given; nothing for a setting left at its default.
struct WhatIfTexts {
  // The ladder's shape.
  std::optional<std::string> levels, multiplier, step;
  // The account's terms: any of them shows the money and margin figures.
  std::optional<std::string> contract, leverage, balance, commission, swap, nights, rate, stop_out;
  // The orders file's rounding.
  std::optional<std::string> digits, lot_step;
};

// What the settings ask for, as numbers.
struct WhatIfPlan {
  LadderShape shape;
  // With any of the account's settings: the money and margin figures.
  std::optional<RiskTerms> risk;
  int order_digits = kOrderDigits;
  Extended lot_step = DefaultLotStep();

  // Whether the window's command gives every output as asked: its own
  // shape, no figures of money. The outputs then stay what they always were.
  bool WindowCommand() const noexcept;
};

// A setting's text outside its rule: the setting's name as the command line
// writes it without "--" and the page names its field ("levels",
// "stop-out", ...), and the whole message, "option --levels takes a whole
// number from 1 to 100, not '0'".
struct SettingProblem {
  std::string_view setting;
  std::string message;
};

// Reads the texts with the separators in force; the first text outside its
// rule, in the order of WhatIfTexts, gives the problem. `risk` asks for the
// money figures whether or not an account's text is given.
std::variant<WhatIfPlan, SettingProblem> ReadWhatIfPlan(const WhatIfTexts& texts,
                                                        bool risk = false);

// One figure of a level or of the summary: its name, its text and the value
// the text shows (for a JSON number).
struct Figure {
  std::string_view name;
  std::string text;
  std::optional<Extended> value;
};

// The ladder of one input set as the outputs show it. Every level has its
// row; a cell or figure that was not computed (the command failed first, or
// the direction is neither "Buy" nor "Sell") has an empty text and no value.
struct WhatIfReport {
  struct Row {
    Figure entry{"entry", {}, {}};
    Figure lot{"lot", {}, {}};
    Figure profit{"profit", {}, {}};
    std::vector<Figure> figures;  // the money and margin columns, in order
  };
  std::vector<Row> rows;
  // The names of the money and margin columns, in order (empty without
  // the account's settings).
  std::vector<std::string_view> figure_names;
  bool risk = false;
  std::vector<Figure> summary;  // empty unless every level was computed
  bool completed = false;
  std::optional<std::string> error;  // the error box's text
  WhatIfLadder ladder;               // the values themselves
};

// The names of the money and margin columns that `terms` give, in order.
std::vector<std::string_view> FigureNames(const RiskTerms& terms);

// Runs `inputs` under `plan` with the separators in force. Row 1's entry and
// lot are the input texts as typed.
WhatIfReport RunWhatIf(const LadderTexts& inputs, const WhatIfPlan& plan);

}  // namespace luntram::form
