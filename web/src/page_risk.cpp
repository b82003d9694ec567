// The page's section "Риск и экспорт": the what-if ladder with its money
// figures, the CSV file and the orders file, computed here in the same
// arithmetic as luntram-ladder. Its own input and answer buffers, in the
// framing of page_module.cpp: fields ended by kFieldEnd, records by
// kRecordEnd.
#include <emscripten/emscripten.h>

#include <array>
#include <cassert>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "luntram/announcements.h"
#include "luntram/separators.h"
#include "luntram/table_exports.h"
#include "luntram/what_if_report.h"

namespace luntram::web {
namespace {

constexpr char kFieldEnd = '\x1f';
constexpr char kRecordEnd = '\x1e';
// The ladder's four inputs, then the eleven settings.
constexpr std::size_t kRiskFields = 15;

std::string g_risk_input;
std::string g_risk_answer;

void Begin(std::string_view tag) {
  if (!g_risk_answer.empty()) g_risk_answer += kRecordEnd;
  g_risk_answer += tag;
  g_risk_answer += kFieldEnd;
}

void Field(std::string_view text) {
  g_risk_answer += text;
  g_risk_answer += kFieldEnd;
}

// An empty field leaves its setting at the default.
std::optional<std::string> Given(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

// The answer: a problem record (the setting's field and the message), an
// unrun record (why nothing was computed) when no direction was chosen, or
// the columns' names, a row of texts per level, the summary, the error box's
// text when the ladder failed, the CSV file and the orders file (empty for
// a failed ladder, and for orders a platform would refuse in part, whose
// reason follows).
void AnswerRisk(const std::array<std::string_view, kRiskFields>& in) {
  form::WhatIfTexts texts;
  std::optional<std::string>* settings[] = {&texts.levels,     &texts.multiplier, &texts.step,
                                            &texts.contract,   &texts.leverage,   &texts.balance,
                                            &texts.commission, &texts.swap,       &texts.nights,
                                            &texts.rate,       &texts.stop_out};
  static_assert(std::size(settings) + 4 == kRiskFields);
  for (std::size_t i = 0; i < std::size(settings); ++i) *settings[i] = Given(in[4 + i]);
  const auto read = form::ReadWhatIfPlan(texts, true);
  if (const auto* problem = std::get_if<form::SettingProblem>(&read)) {
    Begin("problem");
    Field(problem->setting);
    Field(problem->message);
    return;
  }
  const form::WhatIfPlan& plan = std::get<form::WhatIfPlan>(read);
  const form::WhatIfReport report = form::RunWhatIf({in[0], in[1], in[2], in[3]}, plan);
  // No direction: nothing was computed, as in the window, so there are no
  // rows and no files, only why.
  if (!report.ladder.ran && !report.error) {
    Begin("unrun");
    Field(form::CommandAnnouncement(false));
    return;
  }
  Begin("columns");
  for (const std::string_view name : {"entry", "lot", "profit"}) Field(name);
  for (const std::string_view name : report.figure_names) Field(name);
  // The CSV's fields as the page shows them.
  std::vector<std::vector<std::string>> csv;
  csv.push_back({"level", "entry", "lot", "profit"});
  csv.front().insert(csv.front().end(), report.figure_names.begin(), report.figure_names.end());
  for (std::size_t k = 0; k < report.rows.size(); ++k) {
    const form::WhatIfReport::Row& row = report.rows[k];
    std::vector<std::string> line{std::to_string(k + 1), row.entry.text, row.lot.text,
                                  row.profit.text};
    for (std::size_t i = 0; i < report.figure_names.size(); ++i)
      line.push_back(i < row.figures.size() ? row.figures[i].text : std::string());
    Begin("row");
    for (std::size_t i = 1; i < line.size(); ++i) Field(line[i]);
    csv.push_back(std::move(line));
  }
  if (!report.summary.empty()) {
    Begin("summary");
    for (const form::Figure& figure : report.summary) Field(figure.text);
  }
  if (report.error) {
    Begin("error");
    Field(*report.error);
  }
  std::vector<std::vector<std::string_view>> lines;
  for (const auto& line : csv) lines.emplace_back(line.begin(), line.end());
  Begin("csv");
  Field(form::CsvText(lines, form::CsvDelimiter(DecimalMark())));
  // Orders a platform would refuse in part are not offered; the reason is.
  std::optional<std::string> orders_problem;
  std::string orders;
  if (report.completed) {
    orders_problem = form::OrdersProblem(report.ladder, plan.order_digits, plan.lot_step);
    if (!orders_problem) orders = form::OrdersText(report.ladder, plan.order_digits, plan.lot_step);
  }
  Begin("orders");
  Field(orders);
  if (orders_problem) {
    Begin("orders-problem");
    Field(*orders_problem);
  }
}

}  // namespace
}  // namespace luntram::web

extern "C" {

// Room for `room` bytes of the section's input.
EMSCRIPTEN_KEEPALIVE char* luntram_risk_input(std::size_t room) {
  luntram::web::g_risk_input.resize(room);
  return luntram::web::g_risk_input.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t luntram_risk_answer_size() {
  return luntram::web::g_risk_answer.size();
}

// The input: entry, lot, direction, pips, levels, multiplier, step,
// contract, leverage, balance, commission, swap, nights, rate, stop-out,
// each ended by the field end; `input_size` bytes of it written.
EMSCRIPTEN_KEEPALIVE const char* luntram_risk(std::size_t input_size) {
  using namespace luntram::web;
  assert(input_size <= g_risk_input.size());
  std::string_view input(g_risk_input.data(), input_size);
  std::array<std::string_view, kRiskFields> fields;
  for (std::string_view& field : fields) {
    const std::size_t end = input.find(kFieldEnd);
    assert(end != std::string_view::npos);
    field = input.substr(0, end);
    input.remove_prefix(end + 1);
  }
  g_risk_answer.clear();
  AnswerRisk(fields);
  return g_risk_answer.data();
}

}  // extern "C"
