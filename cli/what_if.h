// The what-if ladder and its risk figures on the command line: the options'
// texts read as numbers, one set of inputs run, and the result as texts.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "luntram/ladder_risk.h"
#include "luntram/table_exports.h"
#include "luntram/what_if_ladder.h"
#include "options.h"

namespace luntram::cli {

// What the options ask for, as numbers.
struct WhatIfPlan {
  LadderShape shape;
  // With any of the account's options: the money and margin figures.
  std::optional<RiskTerms> risk;
  int order_digits = form::kOrderDigits;
  Extended lot_step = form::DefaultLotStep();

  // Whether the window's command gives every output as asked: its own
  // shape, no figures of money. The outputs then stay what they always were.
  bool WindowCommand() const noexcept;
};

// Reads the options' texts with the separators in force; a text outside its
// option's rule gives the usage error "option --levels takes a whole number
// from 1 to 100, not '0'".
std::variant<WhatIfPlan, UsageError> ReadWhatIfPlan(const WhatIfTexts& texts);

// One figure of a level or of the summary: its name, its text and the value
// the text shows (for the JSON number).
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
  // the account's options).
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
WhatIfReport RunWhatIf(const InputTexts& inputs, const WhatIfPlan& plan);

}  // namespace luntram::cli
