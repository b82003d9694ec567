// --batch: many input sets through the ladder command, one per line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "line_splitter.h"
#include "luntram/what_if_report.h"

namespace luntram::cli {

// One input line: entry, lot, direction and pips, separated by tabs (a
// carriage return before the line feed is dropped). A first line that is
// exactly kBatchHeader is a header. Every line gives one output line of 25
// tab-separated columns: entry, lot and profit of rows 1 to 8, then the error
// box's text, empty when the set completed; cells are escaped as --tsv does.
// Each set starts from an empty table, so a failed set shows the cells it
// wrote before it failed. A line that does not have four fields fails with
// its reason in the last column. A header line in gives kBatchOutputHeader
// out. A line longer than kMaxBatchLine bytes is not read: it fails with
// its length in the last column, and so does a set that runs out of memory;
// the batch goes on after both.
inline constexpr std::string_view kBatchHeader = "entry\tlot\tdirection\tpips";
extern const std::string_view kBatchOutputHeader;
inline constexpr std::size_t kMaxBatchLine = std::size_t(1) << 20;

// Feeds input in chunks of any size and hands out output in blocks; holds
// its buffers across lines, so that a line costs no allocation once they
// have grown to the longest line. Memory stays within a small multiple of
// kMaxBatchLine.
class BatchRunner {
 public:
  // Receives the output in blocks of a few hundred kilobytes; returns false
  // to stop (a write failed).
  using Sink = std::function<bool(std::string_view)>;

  // Formats with the separators current at construction. A plan other than
  // the window's command gives per line the columns of each of its levels
  // (entry, lot, profit and the money figures), then the summary's, then
  // the error.
  explicit BatchRunner(Sink sink, form::WhatIfPlan plan = {});
  ~BatchRunner();
  BatchRunner(const BatchRunner&) = delete;
  BatchRunner& operator=(const BatchRunner&) = delete;

  // False once the sink has refused output.
  bool Feed(std::string_view chunk);
  // Runs a last line without a line feed and hands out what is left.
  bool Finish();
  // Hands out the lines finished so far, for a reader that waits for them.
  bool Flush();

  std::uint64_t Sets() const noexcept { return sets_; }
  std::uint64_t Failed() const noexcept { return failed_; }

 private:
  class Window;

  void RunLine(std::string_view line);
  void RunOverlongLine(std::uint64_t length);
  void AnswerLine(std::string_view line);
  void AnswerWhatIf(const LadderTexts& inputs);
  std::string WhatIfHeader() const;
  // The columns before the error column.
  std::size_t Cells() const;
  // 24 empty cells and `reason` in the error column.
  void AppendFailure(std::string_view reason);

  Sink sink_;
  form::WhatIfPlan plan_;
  bool window_command_;
  // The computed cells hold digits, signs, "E", "INF", "NAN" and the two
  // separators: with separators that need no escape, neither do they.
  bool computed_cells_plain_;
  LineSplitter lines_{kMaxBatchLine};
  std::string out_;
  std::unique_ptr<Window> window_;
  bool first_line_ = true;
  bool sink_failed_ = false;
  std::uint64_t sets_ = 0;
  std::uint64_t failed_ = 0;
};

}  // namespace luntram::cli
