// The result table's texts after a worked ladder, laid out by the written-out
// form behaviour alone: the header row and the row numbers as the `control`
// records caption them, each level's cells from the ladder, each put at the
// panel the `cell` records name. What every front end's table must show,
// read out and copy.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "form_behaviour.h"
#include "worked_ladders.h"

namespace luntram::test {

struct ShownCell {
  int panel = 0;
  std::string text;
};

// [row][column] as the `cell` records lay the table out, row 0 the header.
using ShownTable = std::vector<std::array<ShownCell, 4>>;

// `ladder` shown in the table of `behaviour`.
inline ShownTable TableShowing(const FormBehaviour& behaviour, const LadderTable& ladder) {
  ShownTable shown(behaviour.table.size());
  for (std::size_t row = 0; row < behaviour.table.size(); ++row) {
    for (std::size_t column = 0; column < 4; ++column) {
      const int panel = behaviour.table[row][column];
      ShownCell& cell = shown[row][column];
      cell.panel = panel;
      if (row == 0 || column == 0) {
        cell.text = behaviour.Control("Panel" + std::to_string(panel)).caption;
        continue;
      }
      const LadderRow& level = ladder.at(row - 1);
      cell.text = std::string(column == 1 ? level.entry : column == 2 ? level.lot : level.profit);
    }
  }
  return shown;
}

}  // namespace luntram::test
