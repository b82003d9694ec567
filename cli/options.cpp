#include "options.h"

#include <algorithm>
#include <array>

namespace luntram::cli {
namespace {

enum class Kind { Input, Separator, Form, Help, Version };

struct OptionRule {
  std::string_view name;
  Kind kind;
  std::string InputTexts::*input = nullptr;
  std::optional<Separator> RunRequest::*separator = nullptr;
  OutputForm form = OutputForm::Table;
};

constexpr std::array kOptions{
    OptionRule{"--entry", Kind::Input, &InputTexts::entry},
    OptionRule{"--lot", Kind::Input, &InputTexts::lot},
    OptionRule{"--direction", Kind::Input, &InputTexts::direction},
    OptionRule{"--pips", Kind::Input, &InputTexts::pips},
    OptionRule{"--decimal-separator", Kind::Separator, nullptr, &RunRequest::decimal_separator},
    OptionRule{"--thousand-separator", Kind::Separator, nullptr, &RunRequest::thousand_separator},
    OptionRule{"--tsv", Kind::Form, nullptr, nullptr, OutputForm::Tsv},
    OptionRule{"--json", Kind::Form, nullptr, nullptr, OutputForm::Json},
    OptionRule{"--trace", Kind::Form, nullptr, nullptr, OutputForm::Trace},
    OptionRule{"--help", Kind::Help},
    OptionRule{"--version", Kind::Version},
};

const OptionRule* FindOption(std::string_view name) {
  const auto* found = std::find_if(kOptions.begin(), kOptions.end(),
                                   [&](const OptionRule& rule) { return rule.name == name; });
  return found == kOptions.end() ? nullptr : found;
}

bool TakesValue(const OptionRule& rule) {
  return rule.kind == Kind::Input || rule.kind == Kind::Separator;
}

std::string Quoted(std::string_view text) {
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on
  // a literal + std::string chain here.
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '\'';
  quoted += text;
  quoted += '\'';
  return quoted;
}

// An error reason, or nothing when the value is taken.
std::optional<std::string> ApplyValue(RunRequest& request, const OptionRule& rule,
                                      std::string_view value) {
  if (rule.kind == Kind::Input) {
    request.inputs.*rule.input = value;
    return std::nullopt;
  }
  const std::optional<Separator> separator = Separator::FromUtf8(value);
  if (!separator)
    return "option " + std::string(rule.name) +
           " takes one UTF-8 character or an empty text, not " + Quoted(value);
  request.*rule.separator = *separator;
  return std::nullopt;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const char* const> args) {
  RunRequest request;
  const OptionRule* form_option = nullptr;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg.size() < 2 || arg.front() != '-')
      return UsageError{"unexpected argument " + Quoted(arg)};
    const std::size_t equals = arg.find('=');
    const OptionRule* rule = FindOption(arg.substr(0, equals));
    if (rule == nullptr) return UsageError{"unknown option " + Quoted(arg.substr(0, equals))};
    const std::string name(rule->name);

    if (TakesValue(*rule)) {
      std::string_view value;
      if (equals != std::string_view::npos)
        value = arg.substr(equals + 1);
      else if (i + 1 < args.size())
        value = args[++i];  // whatever it looks like, even "-1e3" or "--tsv"
      else
        return UsageError{"option " + name + " needs a value"};
      if (auto reason = ApplyValue(request, *rule, value)) return UsageError{std::move(*reason)};
      continue;
    }
    if (equals != std::string_view::npos) return UsageError{"option " + name + " takes no value"};
    if (rule->kind == Kind::Help) return HelpRequest{};
    if (rule->kind == Kind::Version) return VersionRequest{};
    if (form_option != nullptr && form_option->form != rule->form)
      return UsageError{std::string(form_option->name) + " and " + name + " cannot be combined"};
    form_option = rule;
    request.form = rule->form;
  }
  return request;
}

std::string_view UsageText() noexcept {
  return "Usage: luntram-ladder [--entry TEXT] [--lot TEXT] [--direction TEXT] [--pips TEXT]\n"
         "                      [--decimal-separator C] [--thousand-separator C]\n"
         "                      [--tsv | --json | --trace]\n";
}

std::string HelpText() {
  return std::string(UsageText()) +
         "\n"
         "Works out the eight-level averaging ladder as the window's command does and\n"
         "prints its table.\n"
         "\n"
         "Inputs, passed to the command unchanged (an option's value is the next\n"
         "argument, whatever it looks like, or the text after '=' in the same one):\n"
         "  --entry TEXT             entry price of level 1 (Edit1; default \"1,30000\")\n"
         "  --lot TEXT               lot size of level 1 (ComboBox1; default empty)\n"
         "  --direction TEXT         \"Buy\" or \"Sell\" (ComboBox2; default empty); any\n"
         "                           other text computes nothing\n"
         "  --pips TEXT              profit in pips (ComboBox3; default empty)\n"
         "\n"
         "Separators, by default those of the locale named by LC_ALL, LC_NUMERIC or\n"
         "LANG (\".\" and \",\" when it cannot be loaded):\n"
         "  --decimal-separator C    one UTF-8 character, or an empty text for none\n"
         "  --thousand-separator C   one UTF-8 character, or an empty text for none\n"
         "\n"
         "Output, one form at most; cells the command did not write are empty:\n"
         "  (default)                the table under the window's column headers\n"
         "  --tsv                    eight lines: row, entry, lot and profit, separated\n"
         "                           by tabs; a tab, line feed, carriage return or\n"
         "                           backslash in a cell is written \\t, \\n, \\r or \\\\\n"
         "  --json                   one object: {\"rows\":[{\"row\":1,\"entry\":TEXT,\n"
         "                           \"lot\":TEXT,\"profit\":TEXT},...],\"revealed\":BOOL,\n"
         "                           \"error\":TEXT or null}; bytes that are not valid\n"
         "                           UTF-8 become U+FFFD\n"
         "  --trace                  each read, caption write and reveal of the command,\n"
         "                           in order: \"read Edit1\", \"caption Panel13 TEXT\",\n"
         "                           \"show Panel1\"; TEXT escaped as in --tsv\n"
         "\n"
         "  --help                   print this help and exit\n"
         "  --version                print the version and exit\n"
         "\n"
         "When the command fails, the table as the command left it is printed, then\n"
         "the error box's text on standard error.\n"
         "\n"
         "Exit status: 0 done, 1 the command failed (a text that is no number, an\n"
         "arithmetic overflow), 2 bad usage, 3 the output could not be written.\n";
}

}  // namespace luntram::cli
