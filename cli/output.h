// The ladder table as text in the four output forms.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "options.h"
#include "recording_window.h"

namespace luntram::cli {

// `text` in JSON's notation, quotes included: control characters as \u00XX,
// an ill-formed UTF-8 sequence as U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

// Lines of cells, each column padded to its widest cell (at most 40
// columns) with two spaces between columns; cells are written as given.
std::string AlignedTable(const std::vector<std::vector<std::string>>& lines);

// `error` is the error box's text when the command failed.
std::string RenderOutput(OutputForm form, const RecordingWindow& window,
                         const std::optional<std::string>& error);

}  // namespace luntram::cli
