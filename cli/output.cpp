#include "output.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string_view>
#include <vector>

#include "escape.h"
#include "luntram/result_table.h"
#include "luntram/utf.h"

namespace luntram::cli {
namespace {

// Terminal columns: one per character, one per ill-formed sequence.
std::size_t DisplayWidth(std::string_view text) noexcept {
  std::size_t width = 0;
  for (; !text.empty(); ++width) text.remove_prefix(DecodeUtf8(text).length);
  return width;
}

constexpr std::size_t kColumnGap = 2;
// No column pads to more than this: a longer cell (an echoed input text can
// be any length) is printed whole, and only its own line loses alignment.
constexpr std::size_t kMaxColumnWidth = 40;

struct Row {
  std::array<std::string, form::kTableColumns> cells;  // row number, entry, lot, profit
};

// The table's rows below its header, as the window lays them out; the row
// numbers are fixed captions, which the command never writes.
std::array<Row, kLevels> TableRows(const RecordingWindow& window) {
  std::array<Row, kLevels> rows;
  for (int row = 1; row <= kLevels; ++row) {
    std::array<std::string, form::kTableColumns>& cells = rows[std::size_t(row - 1)].cells;
    cells[0] = form::RowCaption(row);
    for (std::size_t column = 1; column < form::kTableColumns; ++column)
      cells[column] = window.Caption(form::TablePanel(row, column));
  }
  return rows;
}

// The second character of JSON's two-character escape of `code`, or 0.
char ShortEscape(char32_t code) noexcept {
  switch (code) {
    case '"':
      return '"';
    case '\\':
      return '\\';
    case '\b':
      return 'b';
    case '\f':
      return 'f';
    case '\n':
      return 'n';
    case '\r':
      return 'r';
    case '\t':
      return 't';
    default:
      return '\0';
  }
}

// The largest code a \uXXXX escape holds; every character JSON escapes here
// is below it.
constexpr char32_t kLastFourDigitCode = 0xFFFF;

}  // namespace

// JSON's own notation for the characters the escape rule escapes: a reader
// gets each control character back as it was. JSON carries characters, not
// bytes, so an ill-formed sequence becomes U+FFFD.
void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  out += '"';
  while (!text.empty()) {
    const EscapeUnit unit = NextEscapeUnit(text);
    const char32_t code = unit.character.code;
    if (const char escape = ShortEscape(code); escape != '\0') {
      out += '\\';
      out += escape;
    } else if (unit.escaped) {
      assert(code <= kLastFourDigitCode);
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(code >> shift) & 0xF];
    } else {
      out += text.substr(0, unit.character.length);
    }
    text.remove_prefix(unit.character.length);
  }
  out += '"';
}

std::string AlignedTable(const std::vector<std::vector<std::string>>& lines) {
  std::vector<std::size_t> widths;
  for (const auto& line : lines) {
    if (widths.size() < line.size()) widths.resize(line.size());
    for (std::size_t column = 0; column < line.size(); ++column)
      widths[column] = std::max(widths[column], DisplayWidth(line[column]));
  }
  for (std::size_t& width : widths) width = std::min(width, kMaxColumnWidth);
  std::string out;
  for (const auto& cells : lines) {
    // Padding waits for the next non-empty cell, so no line ends in it.
    std::size_t padding = 0;
    for (std::size_t column = 0; column < cells.size(); ++column) {
      const std::string_view cell = cells[column];
      if (!cell.empty()) {
        out.append(padding, ' ');
        out += cell;
        padding = 0;
      }
      // A cell wider than the cap pushes the rest of its line to the right.
      padding += widths[column] - std::min(widths[column], DisplayWidth(cell)) + kColumnGap;
    }
    out += '\n';
  }
  return out;
}

namespace {

std::string RenderTable(const RecordingWindow& window) {
  std::vector<std::vector<std::string>> lines;
  std::vector<std::string>& header = lines.emplace_back();
  for (std::size_t column = 0; column < form::kTableColumns; ++column)
    header.emplace_back(form::ColumnCaption(column));
  for (Row& row : TableRows(window)) {
    for (std::string& cell : row.cells) cell = Escaped(cell);
    lines.emplace_back(std::make_move_iterator(row.cells.begin()),
                       std::make_move_iterator(row.cells.end()));
  }
  return AlignedTable(lines);
}

std::string RenderTsv(const RecordingWindow& window) {
  std::string out;
  for (const Row& row : TableRows(window)) {
    for (std::size_t column = 0; column < row.cells.size(); ++column) {
      if (column > 0) out += '\t';
      AppendEscaped(out, row.cells[column]);
    }
    out += '\n';
  }
  return out;
}

std::string RenderJson(const RecordingWindow& window, const std::optional<std::string>& error) {
  static constexpr std::array<std::string_view, 3> kKeys{"entry", "lot", "profit"};
  std::string out = "{\"rows\":[";
  const std::array<Row, kLevels> rows = TableRows(window);
  for (std::size_t index = 0; index < rows.size(); ++index) {
    if (index > 0) out += ',';
    out += "{\"row\":" + rows[index].cells[0];
    for (std::size_t key = 0; key < kKeys.size(); ++key) {
      out += ",\"" + std::string(kKeys[key]) + "\":";
      AppendJsonString(out, rows[index].cells[key + 1]);
    }
    out += '}';
  }
  out += "],\"revealed\":";
  out += window.Revealed() ? "true" : "false";
  out += ",\"error\":";
  if (error)
    AppendJsonString(out, *error);
  else
    out += "null";
  out += "}\n";
  return out;
}

std::string RenderTrace(const RecordingWindow& window) {
  std::string out;
  for (const WindowEvent& event : window.Events()) {
    switch (event.kind) {
      case WindowEvent::Kind::Read:
        out += "read " + std::string(InputName(event.input));
        break;
      case WindowEvent::Kind::Caption:
        out += "caption Panel" + std::to_string(event.panel) + ' ';
        AppendEscaped(out, event.text);
        break;
      case WindowEvent::Kind::Show:
        out += "show Panel" + std::to_string(event.panel);
        break;
    }
    out += '\n';
  }
  return out;
}

}  // namespace

std::string RenderOutput(OutputForm form, const RecordingWindow& window,
                         const std::optional<std::string>& error) {
  switch (form) {
    case OutputForm::Tsv:
      return RenderTsv(window);
    case OutputForm::Json:
      return RenderJson(window, error);
    case OutputForm::Trace:
      return RenderTrace(window);
    case OutputForm::Csv:
    case OutputForm::Orders:
      assert(false && "the two files are written from the what-if ladder");
      break;
    case OutputForm::Table:
      break;
  }
  return RenderTable(window);
}

}  // namespace luntram::cli
