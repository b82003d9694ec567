#include "batch.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "escape.h"
#include "luntram/errors.h"
#include "luntram/ladder_command.h"
#include "luntram/separators.h"

namespace luntram::cli {
namespace {

// A line holds the inputs' texts, in the command's order.
constexpr std::size_t kFields = kInputCount;
// The columns before the error column.
constexpr std::size_t kCells = 3 * kLevels;
// total_lot, max_drawdown and required_balance.
constexpr std::size_t kSummaryFigures = 3;
constexpr std::string_view kOutOfMemory = "not enough memory to work out this set";
// Output is handed on once a block reaches this size.
constexpr std::size_t kOutputBlock = 256 * 1024;

constexpr std::string_view kOutputHeaderText =
    "entry1\tlot1\tprofit1\tentry2\tlot2\tprofit2\tentry3\tlot3\tprofit3\t"
    "entry4\tlot4\tprofit4\tentry5\tlot5\tprofit5\tentry6\tlot6\tprofit6\t"
    "entry7\tlot7\tprofit7\tentry8\tlot8\tprofit8\terror";

// Cells the command computes (all but row 1's entry and lot), and the
// longest text of the two forms.
constexpr std::size_t kComputedCells = 3 * kLevels - 2;
constexpr std::size_t kLongestCell = 32;
static_assert(kLongestCell >= 26, "a sign, 15 digits, a 4-byte separator and \"E-4951\"");

// Copies up to 32 bytes without a library call: two overlapping blocks of
// the largest size that fits, read and written only within `size` bytes.
void CopyShort(char* to, const char* from, std::size_t size) noexcept {
  if (size >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + size - 16, from + size - 16, 16);
  } else if (size >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + size - 8, from + size - 8, 8);
  } else if (size >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + size - 4, from + size - 4, 4);
  } else if (size > 0) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
}

// Splits at tabs; false unless there are exactly kFields fields.
bool SplitFields(std::string_view line, std::array<std::string_view, kFields>& fields,
                 std::size_t& count) {
  count = 0;
  while (true) {
    const std::size_t tab = line.find('\t');
    if (count < kFields) fields[count] = line.substr(0, tab);
    ++count;
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  return count == kFields;
}

}  // namespace

const std::string_view kBatchOutputHeader = kOutputHeaderText;

// Serves the fields of the current line and keeps the captions. The row-1
// echoes, of any length, keep their strings' capacity from set to set; the
// computed cells, never longer than kLongestCell, are copied into fixed slots
// without a library call.
class BatchRunner::Window final : public LadderWindow {
 public:
  void Start(const std::array<std::string_view, kFields>& fields) {
    fields_ = fields;
    Clear();
  }
  void Clear() {
    for (std::string& echo : echoes_) echo.clear();
    sizes_.fill(0);
  }
  void Release() {
    for (std::string& echo : echoes_) std::string().swap(echo);
  }

  std::string_view ReadText(Input input) override { return fields_[InputIndex(input)]; }
  void SetCaption(int panel, std::string_view text) override {
    if (const int echo = EchoIndex(panel); echo >= 0) {
      echoes_[std::size_t(echo)].assign(text);
      return;
    }
    assert(text.size() <= kLongestCell);
    const std::size_t size = std::min(text.size(), kLongestCell);
    CopyShort(cells_[std::size_t(panel)].data(), text.data(), size);
    sizes_[std::size_t(panel)] = static_cast<std::uint8_t>(size);
  }
  void ShowPanel(int /*panel*/) override {}
  // The batch shows no panel: the reveal costs no call.
  void ShowPanels() override {}

  std::string_view Caption(int panel) const {
    if (const int echo = EchoIndex(panel); echo >= 0) return echoes_[std::size_t(echo)];
    return {Slot(panel), sizes_[std::size_t(panel)]};
  }
  // A computed cell's whole slot of kLongestCell bytes, its caption first,
  // for a copy of fixed size that takes no branch on the caption's length.
  const char* Slot(int panel) const {
    assert(EchoIndex(panel) < 0);
    return cells_[std::size_t(panel)].data();
  }

 private:
  // The slot of a row-1 echo in echoes_, -1 for a computed cell.
  static int EchoIndex(int panel) noexcept {
    return panel == EntryCell(1) ? 0 : panel == LotCell(1) ? 1 : -1;
  }

  std::array<std::string_view, kFields> fields_;
  std::array<std::string, 2> echoes_;
  std::array<std::array<char, kLongestCell>, kLastPanel + 1> cells_{};
  std::array<std::uint8_t, kLastPanel + 1> sizes_{};
};

BatchRunner::BatchRunner(Sink sink, form::WhatIfPlan plan)
    : sink_(std::move(sink)),
      plan_(std::move(plan)),
      window_command_(plan_.WindowCommand()),
      computed_cells_plain_(!NeedsEscape(DecimalMark().View()) &&
                            !NeedsEscape(ThousandMark().View())),
      window_(std::make_unique<Window>()) {
  out_.reserve(kOutputBlock + 4096);
}

BatchRunner::~BatchRunner() = default;

bool BatchRunner::Feed(std::string_view chunk) {
  if (sink_failed_) return false;
  const auto go_on = [this] { return !sink_failed_ && (out_.size() < kOutputBlock || Flush()); };
  return lines_.Feed(
      chunk,
      [&](std::string_view line) {
        RunLine(line);
        return go_on();
      },
      [&](std::uint64_t length) {
        RunOverlongLine(length);
        return go_on();
      });
}

bool BatchRunner::Finish() {
  if (!sink_failed_)
    lines_.Finish([this](std::string_view line) { RunLine(line); },
                  [this](std::uint64_t length) { RunOverlongLine(length); });
  return Flush();
}

bool BatchRunner::Flush() {
  if (!sink_failed_ && !out_.empty() && !sink_(out_)) sink_failed_ = true;
  out_.clear();
  return !sink_failed_;
}

void BatchRunner::RunOverlongLine(std::uint64_t length) {
  first_line_ = false;
  ++sets_;
  AppendFailure("line of " + std::to_string(length) + " bytes is longer than the limit of " +
                std::to_string(kMaxBatchLine) + " bytes; not read");
}

void BatchRunner::RunLine(std::string_view line) {
  const std::size_t start = out_.size();
  try {
    AnswerLine(line);
  } catch (const std::bad_alloc&) {
    // What the set took is given back and the lines before it go out, so
    // that its short answer needs no memory the block does not hold.
    out_.resize(start);
    window_->Release();
    static_cast<void>(Flush());
    AppendFailure(kOutOfMemory);
  }
}

void BatchRunner::AppendFailure(std::string_view reason) {
  ++failed_;
  out_.append(Cells(), '\t');
  AppendEscaped(out_, reason);
  out_ += '\n';
}

void BatchRunner::AnswerLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const bool first = first_line_;
  first_line_ = false;
  if (first && line == kBatchHeader) {
    out_.append(window_command_ ? std::string(kBatchOutputHeader) : WhatIfHeader());
    out_ += '\n';
    return;
  }
  ++sets_;
  std::array<std::string_view, kFields> fields;
  std::size_t count = 0;
  std::string error;
  if (!window_command_ && SplitFields(line, fields, count)) {
    AnswerWhatIf({fields[0], fields[1], fields[2], fields[3]});
    return;
  }
  if (window_command_ && SplitFields(line, fields, count)) {
    window_->Start(fields);
    try {
      RunLadderCommand(*window_);
    } catch (const Exception& failure) {
      error = ErrorBoxText(failure.Message());
    }
  } else {
    if (!window_command_) {
      AppendFailure("expected 4 tab-separated fields (entry, lot, direction, pips), found " +
                    std::to_string(count));
      return;
    }
    window_->Clear();
    error = "expected " + std::to_string(kFields) +
            " tab-separated fields (entry, lot, direction, pips), found " + std::to_string(count);
  }
  // Row 1 echoes the input texts; the rest are computed.
  AppendEscaped(out_, window_->Caption(EntryCell(1)));
  out_ += '\t';
  AppendEscaped(out_, window_->Caption(LotCell(1)));
  out_ += '\t';
  if (computed_cells_plain_) {
    // Gathered on the stack without a library call per cell, then
    // appended at once. Each cell's whole slot is copied, the bytes past
    // its caption overwritten by the next: the cells' lengths vary at
    // random, and a copy of their length would branch on it. The last slot
    // needs its room past the cells.
    std::array<char, kComputedCells*(kLongestCell + 1) + kLongestCell> cells;
    char* at = cells.data();
    const auto put = [&](int panel) {
      const std::size_t size = window_->Caption(panel).size();
      assert(size <= kLongestCell);
      std::memcpy(at, window_->Slot(panel), kLongestCell);
      at += size;
      *at++ = '\t';
    };
    put(ProfitCell(1));
    for (int row = 2; row <= kLevels; ++row) {
      put(EntryCell(row));
      put(LotCell(row));
      put(ProfitCell(row));
    }
    out_.append(cells.data(), std::size_t(at - cells.data()));
  } else {
    const auto append = [&](int panel) {
      AppendEscaped(out_, window_->Caption(panel));
      out_ += '\t';
    };
    append(ProfitCell(1));
    for (int row = 2; row <= kLevels; ++row) {
      append(EntryCell(row));
      append(LotCell(row));
      append(ProfitCell(row));
    }
  }
  if (!error.empty()) {
    ++failed_;
    AppendEscaped(out_, error);
  }
  out_ += '\n';
}

std::size_t BatchRunner::Cells() const {
  if (window_command_) return kCells;
  const std::size_t per_level = 3 + (plan_.risk ? form::FigureNames(*plan_.risk).size() : 0);
  return std::size_t(plan_.shape.levels) * per_level + (plan_.risk ? kSummaryFigures : 0);
}

std::string BatchRunner::WhatIfHeader() const {
  const std::vector<std::string_view> names =
      plan_.risk ? form::FigureNames(*plan_.risk) : std::vector<std::string_view>{};
  std::string header;
  for (int k = 1; k <= plan_.shape.levels; ++k) {
    const std::string level = std::to_string(k);
    header += "entry" + level + "\tlot" + level + "\tprofit" + level + "\t";
    for (const std::string_view name : names) header += std::string(name) + level + "\t";
  }
  if (plan_.risk) header += "total_lot\tmax_drawdown\trequired_balance\t";
  return header + "error";
}

void BatchRunner::AnswerWhatIf(const LadderTexts& inputs) {
  const form::WhatIfReport report = form::RunWhatIf(inputs, plan_);
  for (const form::WhatIfReport::Row& row : report.rows) {
    for (const form::Figure* figure : {&row.entry, &row.lot, &row.profit}) {
      AppendEscaped(out_, figure->text);
      out_ += '\t';
    }
    for (std::size_t i = 0; i < report.figure_names.size(); ++i) {
      if (i < row.figures.size()) AppendEscaped(out_, row.figures[i].text);
      out_ += '\t';
    }
  }
  if (plan_.risk) {
    for (std::size_t i = 0; i < kSummaryFigures; ++i) {
      if (i < report.summary.size()) AppendEscaped(out_, report.summary[i].text);
      out_ += '\t';
    }
  }
  if (report.error) {
    ++failed_;
    AppendEscaped(out_, *report.error);
  }
  out_ += '\n';
}

}  // namespace luntram::cli
