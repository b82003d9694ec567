// Command-line options of luntram-ladder.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "luntram/separators.h"

namespace luntram::cli {

enum class OutputForm { Table, Tsv, Json, Trace };

// The four input texts, defaulting to what the window shows when it opens.
struct InputTexts {
  std::string entry = "1,30000";
  std::string lot;
  std::string direction;
  std::string pips;
};

struct RunRequest {
  InputTexts inputs;
  std::optional<Separator> decimal_separator;
  std::optional<Separator> thousand_separator;
  OutputForm form = OutputForm::Table;
};

struct HelpRequest {};
struct VersionRequest {};
struct UsageError {
  std::string reason;
};

using CommandLine = std::variant<RunRequest, HelpRequest, VersionRequest, UsageError>;

// `args` excludes the program name. --help and --version act where they
// stand; a usage error found before them wins.
CommandLine ParseCommandLine(std::span<const char* const> args);

// The synopsis line, ending in a newline.
std::string_view UsageText() noexcept;
// The synopsis and a description of every option.
std::string HelpText();

}  // namespace luntram::cli
