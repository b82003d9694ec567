// The ladder table as text in the four output forms.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "options.h"
#include "recording_window.h"

namespace luntram::cli {

// Appends `text` with tab, line feed, carriage return and backslash written
// \t, \n, \r and \\, so that a cell keeps to its line and field; reversible.
void AppendTsvEscaped(std::string& out, std::string_view text);
// Whether AppendTsvEscaped would change `text`.
bool NeedsTsvEscape(std::string_view text) noexcept;

// `error` is the error box's text when the command failed.
std::string RenderOutput(OutputForm form, const RecordingWindow& window,
                         const std::optional<std::string>& error);

}  // namespace luntram::cli
