/*
 * Turns a finished what-if report into one output text, with RenderWhatIf choosing the renderer by
 * form. The table, TSV, JSON and CSV renderers walk the rows through Columns, which gives each row
 * the same number of cells even when the ladder stopped early, while the orders text is built from
 * the ladder's values instead. Nothing is computed or changed here: the report must be complete
 * before the call, and it must outlive the pointers and views taken into it.
 */
#include "what_if_output.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "escape.h"
#include "luntram/result_table.h"
#include "luntram/separators.h"
#include "luntram/table_exports.h"
#include "output.h"

namespace luntram::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The texts of a row's columns: entry, lot and profit, then one per figure
// name (empty where the figure was not computed).
std::vector<const form::Figure*> Columns(const form::WhatIfReport& report,
                                         const form::WhatIfReport::Row& row) {
  // These are pointers into the report, not copies, and the first three are never null.
  std::vector<const form::Figure*> columns{&row.entry, &row.lot, &row.profit};
  // Counting by name rather than by figure keeps rows aligned with the header: with four names and
  // two figures the result has seven entries, the last two null.
  for (std::size_t i = 0; i < report.figure_names.size(); ++i)
    columns.push_back(i < row.figures.size() ? &row.figures[i] : nullptr);
  return columns;
}

// A null column reads as an empty text, so callers print an empty cell without a check of their
// own.
std::string_view TextOf(const form::Figure* figure) {
  return figure ? figure->text : std::string_view();
}

// The double nearest to the value, in the fewest digits that give it back;
// null beyond the range of a double, which JSON's numbers do not reach.
void AppendJsonNumber(std::string& out, const std::optional<Extended>& value) {
  if (!value) {
    out += "null";
    return;
  }
  const auto number = static_cast<double>(static_cast<long double>(*value));
  if (!std::isfinite(number)) {
    out += "null";
    return;
  }
  // The shortest form of a double needs at most 24 characters, as in -2.2250738585072014e-308, so
  // 32 always suffice.
  std::array<char, 32> text;
  // to_chars ignores the locale and writes a point as the decimal mark, which JSON requires
  // whatever separator the texts use. It adds no terminating null, so the end comes from
  // result.ptr.
  const auto result = std::to_chars(text.data(), text.data() + text.size(), number);
  assert(result.ec == std::errc());
  out.append(text.data(), result.ptr);
}

// Starts with a comma, so the caller must have written a field before it or strip the comma
// afterwards. With a value, a figure named lot gives both "lot" and "lot_value". The name goes out
// unescaped and so must need no JSON escaping.
void AppendJsonFigure(std::string& out, const form::Figure& figure, bool with_value) {
  out += ",\"";
  out += figure.name;
  out += "\":";
  AppendJsonString(out, figure.text);
  if (!with_value) return;
  out += ",\"";
  out += figure.name;
  out += "_value\":";
  AppendJsonNumber(out, figure.value);
}

std::string RenderTable(const form::WhatIfReport& report) {
  std::vector<std::vector<std::string>> lines;
  std::vector<std::string> header{
      std::string(form::ColumnCaption(0)), std::string(form::ColumnCaption(1)),
      std::string(form::ColumnCaption(2)), std::string(form::ColumnCaption(3))};
  for (const std::string_view name : report.figure_names) header.emplace_back(name);
  lines.push_back(std::move(header));
  for (std::size_t k = 0; k < report.rows.size(); ++k) {
    std::vector<std::string> line{std::to_string(k + 1)};
    for (const form::Figure* figure : Columns(report, report.rows[k]))
      line.push_back(Escaped(TextOf(figure)));
    lines.push_back(std::move(line));
  }
  std::string out = AlignedTable(lines);
  // The summary is aligned as a table of its own, so its long names do not widen the ladder's
  // columns.
  if (!report.summary.empty()) {
    std::vector<std::vector<std::string>> summary;
    for (const form::Figure& figure : report.summary)
      summary.push_back({std::string(figure.name), figure.text});
    out += '\n';
    out += AlignedTable(summary);
  }
  return out;
}

std::string RenderTsv(const form::WhatIfReport& report) {
  std::string out;
  for (std::size_t k = 0; k < report.rows.size(); ++k) {
    out += std::to_string(k + 1);
    // A missing figure still gets its tab, so a column keeps its position in every row.
    for (const form::Figure* figure : Columns(report, report.rows[k])) {
      out += '\t';
      AppendEscaped(out, TextOf(figure));
    }
    out += '\n';
  }
  // The summary line carries texts without names; a reader has to know them by their order.
  if (!report.summary.empty()) {
    out += "summary";
    for (const form::Figure& figure : report.summary) {
      out += '\t';
      AppendEscaped(out, figure.text);
    }
    out += '\n';
  }
  return out;
}

std::string RenderJson(const form::WhatIfReport& report) {
  // Without risk figures the rows carry texts only, giving the same fields as RenderJson in
  // output.cpp.
  const bool values = report.risk;
  std::string out = "{\"rows\":[";
  for (std::size_t k = 0; k < report.rows.size(); ++k) {
    if (k > 0) out += ',';
    out += "{\"row\":" + std::to_string(k + 1);
    const std::vector<const form::Figure*> columns = Columns(report, report.rows[k]);
    // Columns 0 to 2 are entry, lot and profit, so column 4 takes its name from figure_names[1].
    for (std::size_t column = 0; column < columns.size(); ++column) {
      // A figure its level did not reach: no text, no value.
      const form::Figure missing{column >= 3 ? report.figure_names[column - 3] : "", {}, {}};
      AppendJsonFigure(out, columns[column] ? *columns[column] : missing, values);
    }
    out += '}';
  }
  out += "],\"revealed\":";
  out += report.completed ? "true" : "false";
  // The key is absent without risk figures, and null when they were asked for but the summary is
  // empty.
  if (report.risk) {
    out += ",\"summary\":";
    if (report.summary.empty()) {
      out += "null";
    } else {
      out += '{';
      // Collected apart because every figure begins with a comma. The summary is known to be
      // non-empty here, so substr(1) has a character to drop.
      std::string fields;
      for (const form::Figure& figure : report.summary) AppendJsonFigure(fields, figure, true);
      out += fields.substr(1);  // without the first comma
      out += '}';
    }
  }
  out += ",\"error\":";
  if (report.error)
    AppendJsonString(out, *report.error);
  else
    out += "null";
  out += "}\n";
  return out;
}

std::string RenderCsv(const form::WhatIfReport& report, bool bom) {
  std::vector<std::vector<std::string>> texts;
  std::vector<std::string> header{"level", "entry", "lot", "profit"};
  header.insert(header.end(), report.figure_names.begin(), report.figure_names.end());
  texts.push_back(std::move(header));
  for (std::size_t k = 0; k < report.rows.size(); ++k) {
    std::vector<std::string> line{std::to_string(k + 1)};
    for (const form::Figure* figure : Columns(report, report.rows[k]))
      line.push_back(Escaped(TextOf(figure)));
    texts.push_back(std::move(line));
  }
  // CsvText gets views into the strings of texts, so texts must stay unchanged until the call
  // returns.
  std::vector<std::vector<std::string_view>> lines;
  for (const auto& text : texts) lines.emplace_back(text.begin(), text.end());
  std::string out(bom ? kByteOrderMark : std::string_view());
  out += form::CsvText(lines, form::CsvDelimiter(DecimalMark()));
  return out;
}

// Nothing at all for a ladder that failed, which no platform should be
// handed in part.
std::string RenderOrders(const form::WhatIfReport& report, const form::WhatIfPlan& plan) {
  if (!report.completed) return {};
  // Digits and lot step come from the plan, because the orders are written from numbers and not
  // from the report's formatted texts.
  return form::OrdersText(report.ladder, plan.order_digits, plan.lot_step);
}

}  // namespace

std::string RenderWhatIf(OutputForm form, const form::WhatIfReport& report,
                         const form::WhatIfPlan& plan, bool bom) {
  switch (form) {
    case OutputForm::Tsv:
      return RenderTsv(report);
    case OutputForm::Json:
      return RenderJson(report);
    case OutputForm::Csv:
      return RenderCsv(report, bom);
    case OutputForm::Orders:
      return RenderOrders(report, plan);
    case OutputForm::Trace:
      assert(false && "the trace follows the window's command only");
      break;
    case OutputForm::Table:
      break;
  }
  // Table ends up here, and so does Trace in a build where assert is compiled out.
  return RenderTable(report);
}

}  // namespace luntram::cli
