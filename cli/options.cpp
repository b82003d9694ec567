/*
 * Turns the program's arguments into one value to dispatch on: a run request, a help or version
 * request, or a usage error with its reason. A table ties each option name to its kind and to the
 * member its text lands in, so the parser is one loop that looks an option up, stores its value
 * and leaves checks across options until the whole line is read. What-if settings stay text here,
 * because the separators they are read with are settled only afterwards, when the chosen ones are
 * merged with the locale's and the pair is checked. The usage and help texts spell out option
 * names and rules by hand, so they have to change together with the table.
 */
#include "options.h"

#include <algorithm>
#include <array>

#include "escape.h"
#include "luntram/utf.h"

namespace luntram::cli {
namespace {

// The kind decides how the parser treats an option. Input, Separator and Setting take a value;
// Form and Batch compete for one slot, so that two different ones clash; Bom only sets a flag;
// Help and Version end the parse on the spot.
enum class Kind { Input, Separator, Setting, Form, Bom, Batch, Help, Version };

// One row of the option table. Only the member that belongs to the row's kind is read, and a
// value-taking kind must have its member pointer set: ApplyValue applies it without a null check.
struct OptionRule {
  // Held with its leading dashes and compared whole, so abbreviations are not recognised.
  std::string_view name;
  Kind kind;
  // Also serves as the identity of the option: ApplyValue recognises --entry by comparing this
  // pointer, not the name.
  std::string InputTexts::*input = nullptr;
  // Points to an optional so that a separator given as an empty text (none wanted) stays distinct
  // from one not given (keep the locale's).
  std::optional<Separator> RunRequest::*separator = nullptr;
  // Meaningful for Kind::Form only; a row of another kind just carries the default.
  OutputForm form = OutputForm::Table;
  // Optional for the same reason as the separators: ParseCommandLine refuses --digits and
  // --lot-step by their presence alone, whatever their text.
  std::optional<std::string> WhatIfTexts::*setting = nullptr;
};

// Fills the members between kind and setting, so that a table row names only its target. The
// values are positional: a member added to OptionRule before `setting` has to be added here too.
constexpr OptionRule Setting(std::string_view name, std::optional<std::string> WhatIfTexts::*text) {
  return {name, Kind::Setting, nullptr, nullptr, OutputForm::Table, text};
}

// The array's size is deduced from the rows. Names must be unique, since the lookup stops at the
// first match and a second row of the same name would never be reached.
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
    OptionRule{"--csv", Kind::Form, nullptr, nullptr, OutputForm::Csv},
    OptionRule{"--orders", Kind::Form, nullptr, nullptr, OutputForm::Orders},
    OptionRule{"--bom", Kind::Bom},
    Setting("--levels", &WhatIfTexts::levels),
    Setting("--multiplier", &WhatIfTexts::multiplier),
    Setting("--step", &WhatIfTexts::step),
    Setting("--contract", &WhatIfTexts::contract),
    Setting("--leverage", &WhatIfTexts::leverage),
    Setting("--balance", &WhatIfTexts::balance),
    Setting("--commission", &WhatIfTexts::commission),
    Setting("--swap", &WhatIfTexts::swap),
    Setting("--nights", &WhatIfTexts::nights),
    Setting("--rate", &WhatIfTexts::rate),
    Setting("--stop-out", &WhatIfTexts::stop_out),
    Setting("--digits", &WhatIfTexts::digits),
    Setting("--lot-step", &WhatIfTexts::lot_step),
    OptionRule{"--batch", Kind::Batch},
    OptionRule{"--help", Kind::Help},
    OptionRule{"--version", Kind::Version},
};

// Returns null for an unknown name. Otherwise the pointer is into the constant table, so the
// parser can hold on to it across iterations and compare or name the option later.
const OptionRule* FindOption(std::string_view name) {
  const auto* found = std::find_if(kOptions.begin(), kOptions.end(),
                                   [&](const OptionRule& rule) { return rule.name == name; });
  return found == kOptions.end() ? nullptr : found;
}

// A new kind that takes a value has to be added here and given its own branch in ApplyValue, whose
// last part treats whatever is left as a separator.
bool TakesValue(const OptionRule& rule) {
  return rule.kind == Kind::Input || rule.kind == Kind::Separator || rule.kind == Kind::Setting;
}

// Adds quotes but escapes nothing: the text may still hold any byte of the argument. The reason
// built from it goes through Escaped in ReportBadUsage before it reaches the terminal.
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

// Characters that a number text already uses or that would break a line
// or a field: a separator made of one would make the output ambiguous.
std::optional<std::string_view> ForbiddenSeparatorKind(std::string_view separator) {
  // An empty text asks for no separator at all, which is allowed, and leaves no character to judge
  // below.
  if (separator.empty()) return std::nullopt;
  // Looks at the first character only. That is enough because ApplyValue calls this after
  // Separator::FromUtf8 has accepted the text as a separator.
  const char32_t code = DecodeUtf8(separator).code;
  // With "0" between thousands, 1234 would be written 10234 and read as another number.
  if (code >= '0' && code <= '9') return "a digit";
  if (code == '+' || code == '-') return "a sign";
  if (code == 'e' || code == 'E') return "the exponent letter";
  // The lower range stops short of the space (0x20) and the upper one short of the no-break space
  // (U+00A0), so both remain usable between thousands. A tab (0x09) is refused, as it would split
  // a --tsv cell in two.
  if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) return "a control character";
  if (IsLayoutControl(code)) return "an invisible character that reorders or breaks the line";
  return std::nullopt;
}

// An error reason, or nothing when the value is taken.
std::optional<std::string> ApplyValue(RunRequest& request, const OptionRule& rule,
                                      std::string_view value) {
  // Stored without a look at its content: a separator option may still follow, as in "--step 1,5
  // --decimal-separator ,". form::ReadWhatIfPlan judges the text once Run has put the separators
  // in force.
  if (rule.kind == Kind::Setting) {
    // An option given twice overwrites its earlier value, so the last one counts; inputs and
    // separators behave the same way.
    request.what_if.*rule.setting = std::string(value);
    return std::nullopt;
  }
  if (rule.kind == Kind::Input) {
    request.inputs.*rule.input = value;
    // Set even for an empty text. Run prints the no-input note only while this is false.
    request.input_given = true;
    // Keeps Run from filling in the shipped entry price, so that an explicit empty --entry stays
    // empty instead of turning into the default.
    if (rule.input == &InputTexts::entry) request.entry_given = true;
    return std::nullopt;
  }
  // Only separators are left at this point, since the caller passes no rule that TakesValue
  // rejects.
  const std::optional<Separator> separator = Separator::FromUtf8(value);
  if (!separator)
    return "option " + std::string(rule.name) +
           " takes one UTF-8 character or an empty text, not " + Quoted(value);
  // Judges this separator alone. Whether it clashes with the other one depends on the locale and
  // on later options, so SeparatorPairProblem decides that after the parse.
  if (const auto kind = ForbiddenSeparatorKind(value))
    return "option " + std::string(rule.name) + " cannot be " + std::string(*kind) +
           ": numbers would read ambiguously";
  // The optional is filled even when the separator is empty, and that is how EffectiveNumberFormat
  // knows to override the locale with none.
  request.*rule.separator = *separator;
  return std::nullopt;
}

}  // namespace

// Scans from left to right and returns at the first error. `args` must not include the program's
// own name, because the scan starts at index 0 and would report it as an unexpected argument.
CommandLine ParseCommandLine(std::span<const char* const> args) {
  RunRequest request;
  // The last form or --batch option seen, kept so that the clash message can name both sides.
  const OptionRule* form_option = nullptr;
  const OptionRule* input_option = nullptr;  // the first one: --batch refuses them
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // The size test comes first because front() needs a non-empty text. It also refuses a lone
    // "-"; something like "-x" passes here and fails the lookup as an unknown option.
    if (arg.size() < 2 || arg.front() != '-')
      return UsageError{"unexpected argument " + Quoted(arg)};
    // Only the first "=" splits, so a value may contain more of them: "--lot=1=2" gives --lot the
    // text "1=2".
    const std::size_t equals = arg.find('=');
    // Without "=", `equals` is npos and substr yields the whole argument.
    const OptionRule* rule = FindOption(arg.substr(0, equals));
    // Names the part before "=" only, which keeps a possibly long value out of the message.
    if (rule == nullptr) return UsageError{"unknown option " + Quoted(arg.substr(0, equals))};
    const std::string name(rule->name);

    if (TakesValue(*rule)) {
      std::string_view value;
      // "--entry=" gives an empty value and leaves the next argument alone; "--entry" without "="
      // consumes the next one.
      if (equals != std::string_view::npos)
        value = arg.substr(equals + 1);
      else if (i + 1 < args.size())
        value = args[++i];  // whatever it looks like, even "-1e3" or "--tsv"
      else
        return UsageError{"option " + name + " needs a value"};
      if (auto reason = ApplyValue(request, *rule, value)) return UsageError{std::move(*reason)};
      // Only remembered here, since --batch may come later on the line. Settings and separators
      // are not recorded, as a batch accepts them.
      if (rule->kind == Kind::Input && input_option == nullptr) input_option = rule;
      continue;
    }
    // Tested before the flags are acted on, so "--help=x" is an error and prints no help.
    if (equals != std::string_view::npos) return UsageError{"option " + name + " takes no value"};
    // Returns at once, skipping the rest of the line and the checks after the loop: "--bom --help"
    // prints help, while "--nope --help" has already failed on its first argument.
    if (rule->kind == Kind::Help) return HelpRequest{};
    if (rule->kind == Kind::Version) return VersionRequest{};
    // Does not take the form slot, so --bom may stand before or after --csv; the match is checked
    // after the loop.
    if (rule->kind == Kind::Bom) {
      request.bom = true;
      continue;
    }
    // Repeating the same option is accepted. Two different ones clash when either is --batch or
    // their forms differ: "--tsv --json" stops at the second with "--tsv and --json cannot be
    // combined".
    if (form_option != nullptr && form_option->name != rule->name &&
        (form_option->kind == Kind::Batch || rule->kind == Kind::Batch ||
         form_option->form != rule->form))
      return UsageError{std::string(form_option->name) + " and " + name + " cannot be combined"};
    form_option = rule;
    if (rule->kind == Kind::Batch)
      request.batch = true;
    else
      request.form = rule->form;
  }
  // Checked after the loop so that the order does not matter: "--lot 1 --batch" and "--batch --lot
  // 1" both fail, naming --lot.
  if (request.batch && input_option != nullptr)
    return UsageError{"--batch reads its inputs from standard input; " +
                      std::string(input_option->name) + " cannot be combined with it"};
  // Compares the final form, so --bom together with another form, --json for instance, is refused
  // here too.
  if (request.bom && request.form != OutputForm::Csv)
    return UsageError{"--bom applies to --csv only"};
  // Presence is enough to refuse these two: "--digits abc" without --orders is reported as
  // misplaced, and its text is never read as a number.
  if (request.form != OutputForm::Orders) {
    if (request.what_if.digits) return UsageError{"--digits applies to --orders only"};
    if (request.what_if.lot_step) return UsageError{"--lot-step applies to --orders only"};
  }
  // The request is consistent in its options but not yet in its values: the settings are still
  // unread text and the separator pair is unchecked. Run does both before computing anything.
  return request;
}

// Works on a copy and keeps `locale` as it came, because the trades below compare against the
// locale's original pair after `format` has been overwritten.
NumberFormat EffectiveNumberFormat(const RunRequest& request, NumberFormat locale) {
  NumberFormat format = locale;
  // With both options given, these two lines settle the result: each trade below requires that the
  // other option is absent, so at most one trade takes place.
  if (request.decimal_separator) format.decimal = *request.decimal_separator;
  if (request.thousand_separator) format.thousand = *request.thousand_separator;
  // One separator set to the locale's other one trades places with it:
  // "--decimal-separator ," under en_US means the other convention (1.234,5),
  // not an ambiguous pair. Where the locale has no separator to trade, the
  // pair stays as given and is refused.
  if (request.decimal_separator && !request.thousand_separator &&
      format.decimal == locale.thousand && !locale.decimal.Empty())
    format.thousand = locale.decimal;
  // The mirror case: with "." and "," as the locale's decimal and thousand separators,
  // "--thousand-separator ." makes the thousand separator "." and moves "," to the decimal. In a
  // locale without a thousand separator nothing can be traded, so both end up as "." and
  // SeparatorPairProblem reports it.
  if (request.thousand_separator && !request.decimal_separator &&
      format.thousand == locale.decimal && !locale.thousand.Empty())
    format.decimal = locale.thousand;
  return format;
}

// Run calls this before it puts the format in force, and only when the command line set at least
// one separator, so a locale's own pair is not refused.
std::optional<std::string> SeparatorPairProblem(const NumberFormat& format) {
  // Two empty separators are equal but harmless, since nothing is written that could be misread;
  // hence the test for empty before the comparison.
  if (format.decimal.Empty() || format.decimal != format.thousand) return std::nullopt;
  return "the decimal and the thousand separator are both " + Quoted(format.decimal.View()) +
         ": numbers would read ambiguously (set both with --decimal-separator and "
         "--thousand-separator)";
}

// Written to standard error as it stands, so it carries its own program name prefix and line end.
// The view refers to a string literal and stays valid for the whole run.
std::string_view NoInputText() noexcept {
  return "luntram-ladder: no input given, so the table is empty: the ladder needs --lot, "
         "--direction (Buy or Sell) and --pips (--entry defaults to the window's), or --batch; "
         "see --help\n";
}

// Follows the reason after a usage error and also opens the help, so it must end with a line feed:
// HelpText adds just one more to get its blank line.
std::string_view UsageText() noexcept {
  return "Usage: luntram-ladder [--entry TEXT] [--lot TEXT] [--direction TEXT] [--pips TEXT]\n"
         "                      [--decimal-separator C] [--thousand-separator C]\n"
         "                      [--levels N] [--multiplier M] [--step PIPS]\n"
         "                      [--contract UNITS] [--leverage N] [--balance MONEY]\n"
         "                      [--commission MONEY] [--swap MONEY] [--nights N]\n"
         "                      [--rate R] [--stop-out PERCENT]\n"
         "                      [--tsv | --json | --trace | --csv [--bom]\n"
         "                       | --orders [--digits D] [--lot-step S]]\n"
         "       luntram-ladder --batch [--decimal-separator C] [--thousand-separator C]\n"
         "                      [the what-if and account options above]\n";
}

// `default_separators` is inserted between two literals with nothing added around it, so it has to
// bring its own final line feed or the --decimal-separator line would run on from it.
std::string HelpText(std::string_view default_separators) {
  return std::string(UsageText()) +
         "\n"
         "Works out the eight-level averaging ladder as the window's command does and\n"
         "prints its table.\n"
         "\n"
         "Inputs, passed to the command unchanged (an option's value is the next\n"
         "argument, whatever it looks like, or the text after '=' in the same one):\n"
         "  --entry TEXT             entry price of level 1 (Edit1; default \"" +
         std::string(form::ShippedEntry()) +
         "\"\n"
         "                           written with the decimal separator in force)\n"
         "  --lot TEXT               lot size of level 1 (ComboBox1; default empty)\n"
         "  --direction TEXT         \"Buy\" or \"Sell\" (ComboBox2; default empty); any\n"
         "                           other text computes nothing\n"
         "  --pips TEXT              profit in pips (ComboBox3; default empty)\n"
         "\n" +
         std::string(default_separators) +
         "  --decimal-separator C    one UTF-8 character, or an empty text for none\n"
         "  --thousand-separator C   one UTF-8 character, or an empty text for none\n"
         "A digit, \"+\", \"-\", \"e\", \"E\", a control character or one written \\uHHHH\n"
         "(Escapes, below) is refused as a separator, and so is a pair of the same\n"
         "character, since numbers would then read ambiguously. One separator given\n"
         "as the locale's other one trades places with it (--decimal-separator ,\n"
         "under en_US writes 1.234,5).\n"
         "\n"
         "Output, one form at most; cells the command did not write are empty:\n"
         "  (default)                the table under the window's column headers;\n"
         "                           columns pad to at most 40 characters, a longer\n"
         "                           cell is printed whole and shifts the rest of its\n"
         "                           line\n"
         "  --tsv                    eight lines: row, entry, lot and profit, separated\n"
         "                           by tabs; cells escaped (Escapes, below)\n"
         "  --json                   one object: {\"rows\":[{\"row\":1,\"entry\":TEXT,\n"
         "                           \"lot\":TEXT,\"profit\":TEXT},...],\"revealed\":BOOL,\n"
         "                           \"error\":TEXT or null}; TEXT in JSON's notation,\n"
         "                           control characters and the characters written\n"
         "                           \\uHHHH elsewhere as \\uXXXX, bytes that are not\n"
         "                           valid UTF-8 as \\ufffd (U+FFFD)\n"
         "  --trace                  each read, caption write and reveal of the command,\n"
         "                           in order: \"read Edit1\", \"caption Panel13 TEXT\",\n"
         "                           \"show Panel1\"; TEXT escaped as in --tsv\n"
         "  --csv                    a header row and one row per level with every\n"
         "                           column shown, for a spreadsheet: fields separated\n"
         "                           by \";\" where the decimal separator is \",\" and by\n"
         "                           \",\" otherwise, quoted as RFC 4180 says, lines\n"
         "                           ended by CR LF; cells escaped as in --tsv\n"
         "  --bom                    with --csv: a UTF-8 byte-order mark first\n"
         "  --orders                 the ladder as pending orders for a trading\n"
         "                           platform, the same in every locale: the line\n"
         "                           \"level;type;volume;price;take_profit\", then one\n"
         "                           line per level: BUY or SELL for level 1,\n"
         "                           BUY_LIMIT or SELL_LIMIT after it; lines end in a\n"
         "                           line feed. Written only for a completed ladder\n"
         "                           whose every volume, price and take-profit is\n"
         "                           above 0 and every take-profit beyond its price;\n"
         "                           otherwise exit 1 and the first level at fault\n"
         "  --digits D               with --orders: prices rounded half to even to D\n"
         "                           decimal places, 0 to 10 (default 5), with \".\"\n"
         "  --lot-step S             with --orders: volumes rounded down to a multiple\n"
         "                           of S (default 0.01, written with the decimal\n"
         "                           separator in force), with \".\"\n"
         "\n"
         "What-if ladders; with none of these, or with their defaults, every output is\n"
         "the window's ladder as it always was:\n"
         "  --levels N               levels, a whole number from 1 to 100 (default 8)\n"
         "  --multiplier M           each level's lot is M times the one before, above 0\n"
         "                           (default 2)\n"
         "  --step PIPS              the profit price of a level lies PIPS / 100000\n"
         "                           beyond the entry before it, above 0 (default 50)\n"
         "\n"
         "The account; any of these adds the money and margin columns per level\n"
         "(total_lot, mean_entry, margin with --leverage, drawdown, equity with\n"
         "--balance, margin_level with both, profit_money) and a summary (total_lot,\n"
         "max_drawdown, required_balance). Money and percentages have 2 decimal places\n"
         "and thousand groups; --tsv ends with a line \"summary\", then the three:\n"
         "  --contract UNITS         units of the base currency per lot (default 100000)\n"
         "  --leverage N             the leverage, N or 1:N, above 0 (margin without\n"
         "                           it is not shown)\n"
         "  --balance MONEY          the account's balance (equity without it is not\n"
         "                           shown)\n"
         "  --commission MONEY       per lot, round turn (default 0)\n"
         "  --swap MONEY             per lot per night, signed (default 0)\n"
         "  --nights N               nights held, a whole number of 0 or more (default 0)\n"
         "  --rate R                 account currency per unit of the quote currency,\n"
         "                           above 0 (default 1)\n"
         "  --stop-out PERCENT       the margin level at which positions are closed,\n"
         "                           0 to 1000 (default 50)\n"
         "Each value is read as the inputs are, with the decimal separator in force; a\n"
         "value outside its rule ends with exit status 2 naming the option. --json then\n"
         "gives every figure also as a number under its name with \"_value\" appended\n"
         "(the double nearest to it; null where none was computed), the rows' entry, lot\n"
         "and profit included, and a \"summary\" object. --trace shows the window's own\n"
         "ladder only.\n"
         "\n"
         "  --batch                  many input sets, one per line of standard input:\n"
         "                           entry, lot, direction and pips separated by tabs\n"
         "                           (a carriage return before the line feed is\n"
         "                           dropped). A first line \"entry<TAB>lot<TAB>\n"
         "                           direction<TAB>pips\" is a header. One output line\n"
         "                           per input line, 25 tab-separated columns: entry,\n"
         "                           lot and profit of row 1, then of rows 2 to 8, then\n"
         "                           the error box's text (empty when the set\n"
         "                           completed); cells escaped as in --tsv. Each set\n"
         "                           starts from an empty table, so a failed set shows\n"
         "                           the cells it wrote before failing. A line without\n"
         "                           exactly four fields fails with its reason in the\n"
         "                           last column. With a header in, a header line\n"
         "                           (entry1 lot1 profit1 ... profit8 error) comes out.\n"
         "                           Progress goes to standard error when it is a\n"
         "                           terminal. The answers so far are written\n"
         "                           whenever more input is to be waited for, so a\n"
         "                           program can write a line and read its answer. A\n"
         "                           line longer than 1048576 bytes is not read: it\n"
         "                           fails with its length in the last column, as a\n"
         "                           set that runs out of memory fails, and the batch\n"
         "                           goes on. SIGINT, SIGHUP (the terminal closed) or\n"
         "                           SIGTERM (Ctrl+C or Ctrl+Break on Windows) writes\n"
         "                           every finished line and ends with exit status\n"
         "                           128 + the signal's number: 130 for SIGINT and\n"
         "                           Ctrl+C, 129 for SIGHUP, 143 for SIGTERM, 149 for\n"
         "                           Ctrl+Break; a line not yet complete is dropped.\n"
         "\n"
         "  --help                   print this help and exit\n"
         "  --version                print the version and exit\n"
         "\n"
         "Escapes: in every form but --json, and in the error text on standard error,\n"
         "the text of the inputs is written so that a terminal acts on none of its\n"
         "bytes and a cell keeps to its line and field. A tab, line feed, carriage\n"
         "return or backslash is written \\t, \\n, \\r or \\\\; every other control\n"
         "character (0x00-0x1F, DEL, U+0080-U+009F) and every byte that is not valid\n"
         "UTF-8 is written \\xHH, one per byte (U+009B is \\xC2\\x9B). The invisible\n"
         "characters that reorder or break a line, the bidirectional formatting\n"
         "characters (U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069) and the\n"
         "line and paragraph separators (U+2028, U+2029), are written \\uHHHH\n"
         "(U+202E is \\u202E). All other text, any language's letters and spaces\n"
         "included, passes unchanged. Each escape reads back as the bytes it stands\n"
         "for.\n"
         "\n"
         "When the command fails, the table as the command left it is printed, then\n"
         "the error box's text on standard error.\n"
         "\n"
         "Exit status: 0 done (with --batch: every set completed), 1 the command\n"
         "failed (a text that is no number, an arithmetic overflow; with --batch: at\n"
         "least one set failed), 2 bad usage, 3 the output could not be written or\n"
         "the input could not be read (with --batch: also when no memory was left to\n"
         "read it; the lines finished before are written), 128 + a signal's number\n"
         "when SIGINT, SIGHUP or SIGTERM ended a --batch.\n";
}

}  // namespace luntram::cli
