// The ladder table as text in the four output forms.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "options.h"
#include "recording_window.h"

namespace luntram::cli {

// `error` is the error box's text when the command failed.
std::string RenderOutput(OutputForm form, const RecordingWindow& window,
                         const std::optional<std::string>& error);

}  // namespace luntram::cli
