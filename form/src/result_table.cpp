/*
 * Maps the table's rows and columns to panel numbers and writes rows out as tab-separated text.
 * The caption functions go through TablePanel to the control table, so they return the fixed
 * captions, not what a window shows at the moment.
 */
#include "luntram/result_table.h"

#include <cassert>

#include "luntram/form_description.h"

namespace luntram::form {
namespace {

// In order from left to right on the form, which is not numeric order: Panel12 stands between
// Panel2 and Panel3.
constexpr std::array<int, kTableColumns> kHeaderPanels = {1, 2, 12, 3};
constexpr int kFirstRowNumberPanel = 4;
constexpr std::string_view kQuotedBytes = "\t\r\n\"";

std::string_view PanelCaption(int panel) {
  const Control* control = FindControl("Panel" + std::to_string(panel));
  assert(control != nullptr);
  return control->caption;
}

void AppendCell(std::string& text, std::string_view cell) {
  if (cell.find_first_of(kQuotedBytes) == std::string_view::npos) {
    text.append(cell);
    return;
  }
  text += '"';
  for (const char c : cell) {
    // A quote inside the cell is written twice: a"b becomes "a""b".
    if (c == '"') text += '"';
    text += c;
  }
  text += '"';
}

}  // namespace

int TablePanel(int row, std::size_t column) {
  assert(row >= 0 && row < kTableRows && column < kTableColumns);
  if (row == 0) return kHeaderPanels[column];
  switch (column) {
    case 0:
      // Rows 1 to 8 give panels 4 to 11.
      return kFirstRowNumberPanel + row - 1;
    case 1:
      return EntryCell(row);
    case 2:
      return LotCell(row);
    default:
      return ProfitCell(row);
  }
}

std::string_view ColumnCaption(std::size_t column) { return PanelCaption(TablePanel(0, column)); }

std::string_view RowCaption(int row) {
  assert(row >= 1 && row <= kLevels);
  return PanelCaption(TablePanel(row, 0));
}

std::string TabSeparated(std::span<const std::array<std::string_view, kTableColumns>> rows) {
  std::string text;
  for (const auto& row : rows) {
    for (std::size_t column = 0; column < row.size(); ++column) {
      // The tab goes before every cell but the first, so an empty cell still holds its column.
      if (column > 0) text += '\t';
      AppendCell(text, row[column]);
    }
    text += '\n';
  }
  return text;
}

}  // namespace luntram::form
