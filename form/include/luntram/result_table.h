// The result table as the user reads it: a header row of column captions and
// eight rows, each a row number and the three cells of one ladder level; and
// the table as tab-separated text, which a spreadsheet pastes as a table.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "luntram/ladder_command.h"

namespace luntram::form {

inline constexpr std::size_t kTableColumns = 4;  // row number, entry, lot, profit
// The header row and one row per ladder level.
inline constexpr int kTableRows = kLevels + 1;

// The panel that shows row `row` (0 for the header, 1..8 for a level) in
// column `column` (0..3).
int TablePanel(int row, std::size_t column);

// The caption of the table's context-menu command that puts TableText on the
// clipboard, as the copy key does.
inline constexpr std::string_view kCopyTableCaption = "Копировать таблицу";

// The fixed captions: the header row's, and each row's number.
std::string_view ColumnCaption(std::size_t column);
std::string_view RowCaption(int row);

// One line per row, each ended by a newline, cells separated by tabs. A cell
// that holds a tab, a line break or a double quote is put in double quotes
// with its quotes doubled, so that it stays one cell.
std::string TabSeparated(std::span<const std::array<std::string_view, kTableColumns>> rows);

// The whole table (header row first) as TabSeparated text; `caption(panel)`
// gives what a panel shows now, UTF-8.
template <class CaptionOf>
std::string TableText(CaptionOf&& caption) {
  std::array<std::array<std::string_view, kTableColumns>, kTableRows> rows;
  for (int row = 0; row < kTableRows; ++row) {
    for (std::size_t column = 0; column < kTableColumns; ++column)
      rows[std::size_t(row)][column] = caption(TablePanel(row, column));
  }
  return TabSeparated(rows);
}

}  // namespace luntram::form
