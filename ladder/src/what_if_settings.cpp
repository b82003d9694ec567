/*
 * Reads the text of one setting under its rule and gives back either the number or a sentence
 * saying what the setting takes. ReadSetting parses first and then asks Accepted. A parse failure
 * and a refused value end in the same message, worded by Description.
 */
#include "luntram/what_if_settings.h"

#include "luntram/errors.h"
#include "luntram/order_form.h"
#include "luntram/parse.h"
#include "luntram/what_if_ladder.h"

namespace luntram {
namespace {

// From 2^63 on every extended value is a whole number (64-bit significand).
const Extended kAllWhole = detail::MakeExtended(1, 63);

// Magnitudes from 2^63 up return before any rounding; below that, 2.5 differs from its rounded
// value and 3 does not.
bool IsWhole(const Extended& x) {
  if (detail::Abs(x) >= kAllWhole) return true;
  return Extended(detail::RoundToInteger(x)) == x;
}

bool Within(const Extended& x, int low, int high) { return x >= low && x <= high; }

// The limits are spelled out here, while Accepted takes some from constants, so a changed constant
// needs its text changed too.
std::string_view Description(SettingRule rule) {
  switch (rule) {
    case SettingRule::Levels:
      return "a whole number from 1 to 100";
    case SettingRule::AboveZero:
      return "a number above 0";
    case SettingRule::Leverage:
      return "a number above 0, or 1:N with N above 0";
    case SettingRule::AnyNumber:
      return "a number";
    case SettingRule::Nights:
      return "a whole number of 0 or more";
    case SettingRule::StopOut:
      return "a number from 0 to 1000";
    case SettingRule::OrderDigits:
      return "a whole number from 0 to 10";
  }
  return {};
}

bool Accepted(const Extended& x, SettingRule rule) {
  switch (rule) {
    case SettingRule::Levels:
      return Within(x, kMinWhatIfLevels, kMaxWhatIfLevels) && IsWhole(x);
    case SettingRule::AboveZero:
    case SettingRule::Leverage:
      return x > 0;
    case SettingRule::AnyNumber:
      return true;
    case SettingRule::Nights:
      return x >= 0 && IsWhole(x);
    case SettingRule::StopOut:
      return Within(x, 0, 1000);
    case SettingRule::OrderDigits:
      return Within(x, 0, kMaxOrderDigits) && IsWhole(x);
  }
  return false;
}

}  // namespace

std::variant<Extended, std::string> ReadSetting(std::string_view text, SettingRule rule) {
  // "1:200" is parsed as 200, and "1:0" as 0, which Accepted refuses; `text` keeps the prefix for
  // the message.
  std::string_view number = text;
  if (rule == SettingRule::Leverage && number.substr(0, 2) == "1:") number.remove_prefix(2);
  // Exceptions other than EConvertError pass through to the caller.
  try {
    const Extended value = ParseExtended(number);
    if (Accepted(value, rule)) return value;
  } catch (const EConvertError&) {
    // Answered below, as a value out of range is.
  }
  std::string problem = "takes ";
  problem += Description(rule);
  problem += ", not '";
  problem += text;
  problem += '\'';
  return problem;
}

}  // namespace luntram
