// Command-line options of luntram-ladder.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "luntram/separators.h"
#include "luntram/shipped_numbers.h"
#include "luntram/what_if_report.h"

namespace luntram::cli {

enum class OutputForm { Table, Tsv, Json, Trace, Csv, Orders };

// The four input texts, defaulting to what the window shows when it opens
// (the entry with a decimal comma, shown with the separator in force).
struct InputTexts {
  std::string entry = std::string(form::ShippedEntry());
  std::string lot;
  std::string direction;
  std::string pips;
};

// The texts of the what-if, account and orders options as given; read as
// numbers once the separators are known.
using WhatIfTexts = form::WhatIfTexts;

struct RunRequest {
  InputTexts inputs;
  WhatIfTexts what_if;
  bool bom = false;          // --csv starts with a UTF-8 byte-order mark
  bool entry_given = false;  // false: the shipped entry, localized before the run
  bool input_given = false;  // any of --entry, --lot, --direction, --pips
  std::optional<Separator> decimal_separator;
  std::optional<Separator> thousand_separator;
  OutputForm form = OutputForm::Table;
  bool batch = false;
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

// Why the pair in force would make a number text ambiguous (both the same
// character); nothing when it is sound. Each separator on its own is
// checked while the command line is read.
std::optional<std::string> SeparatorPairProblem(const NumberFormat& format);

// The separators in force: the locale's pair with the request's overrides.
NumberFormat EffectiveNumberFormat(const RunRequest& request, NumberFormat locale);

// Why a run without any input option prints an empty table, and which
// options give it one; lines that end in a newline.
std::string_view NoInputText() noexcept;

// The synopsis line, ending in a newline.
std::string_view UsageText() noexcept;
// The synopsis and a description of every option; `default_separators`
// tells where the separators come from without an option, in lines that end
// in a newline and lead into the list of separator options.
std::string HelpText(std::string_view default_separators);

}  // namespace luntram::cli
