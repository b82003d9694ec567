#include "luntram/parse.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>
#include <string>

#include "luntram/errors.h"
#include "parse_steps.h"
#include "pow10.h"

namespace luntram {
namespace {

// Reading stops after the digit that brings the exponent to this or more; a
// digit left unread then makes the text invalid.
constexpr int kExponentStop = 500;

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// value = value * 10 + digit, each step rounded to extended. While the value
// stays below 2^64 every step is exact, so the running value is held as an
// integer until the next step would leave that range. Once a step overflows
// the text is rejected whatever follows, so later digits are only counted:
// arithmetic on an infinity costs a hundred times a plain step.
class DigitAccumulator {
 public:
  void Push(unsigned digit) noexcept {
    if (!wide_) {
      constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
      if (small_ < kMax / 10 || (small_ == kMax / 10 && digit <= kMax % 10)) {
        small_ = small_ * 10 + digit;
        return;
      }
      wide_ = true;
      large_ = static_cast<Extended>(small_);
    }
    if (overflowed_) return;
    large_ = large_ * 10;
    large_ = large_ + static_cast<Extended>(digit);
    // Only the rounded steps beyond 2^64 can overflow, and an infinity stays.
    overflowed_ = detail::IsInfinite(large_);
  }
  Extended Value() const noexcept { return wide_ ? large_ : static_cast<Extended>(small_); }
  bool Overflowed() const noexcept { return overflowed_; }

 private:
  std::uint64_t small_ = 0;
  Extended large_ = 0;
  bool wide_ = false;
  bool overflowed_ = false;
};

// A rejected text leaves no flag of its own work behind, whoever called.
[[noreturn]] void Reject(std::string_view text) {
  detail::ClearFloatingPointFlags();
  std::string message;
  message.reserve(text.size() + 40);
  message += '\'';
  message += text;
  message += "' is not a valid floating point value";
  throw EConvertError(std::move(message));
}

}  // namespace

namespace detail {

Extended ParseUnderProgramWord(std::string_view text, Separator decimal) {
  assert(ProgramControlWordLoaded());
  const char* p = text.data();
  const char* const end = p + text.size();
  const auto skip_blanks = [&] {
    while (p != end && *p == ' ') ++p;
  };

  skip_blanks();
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';

  DigitAccumulator digits;
  bool mantissa = false;
  for (; p != end && IsDigit(*p); ++p, mantissa = true) digits.Push(unsigned(*p - '0'));
  long fraction_digits = 0;
  const std::string_view mark = decimal.View();
  if (!mark.empty() && std::size_t(end - p) >= mark.size() && *p == mark[0] &&
      std::equal(mark.begin() + 1, mark.end(), p + 1)) {
    p += mark.size();
    mantissa = true;
    for (; p != end && IsDigit(*p); ++p, ++fraction_digits) digits.Push(unsigned(*p - '0'));
  }
  if (!mantissa) Reject(text);

  long exponent = 0;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool exponent_negative = false;
    if (p != end && (*p == '+' || *p == '-')) exponent_negative = *p++ == '-';
    for (; exponent < kExponentStop && p != end && IsDigit(*p); ++p)
      exponent = exponent * 10 + (*p - '0');
    if (exponent_negative) exponent = -exponent;
  }
  skip_blanks();
  if (p != end) Reject(text);

  // An overflow turns the value into an infinity that no later step of the
  // accumulation or of an upward scaling turns back, so testing the two
  // results finds every overflow; a downward scaling past the table's range
  // gives zero whatever it is given, hence the first test. A downward
  // scaling cannot overflow.
  if (digits.Overflowed()) Reject(text);
  const long scale = exponent - fraction_digits;
  const Extended value = detail::ScaleByPow10(digits.Value(), scale);
  if (scale > 0 && detail::IsInfinite(value)) Reject(text);
  return negative ? -value : value;
}

}  // namespace detail

Extended ParseExtended(std::string_view text) { return ParseExtended(text, DecimalMark()); }

Extended ParseExtended(std::string_view text, Separator decimal) {
  // The caller's control word may round to 53 bits or toward zero, which
  // would change the value and hide an overflow.
  const detail::FloatingPointScope program_environment;
  return detail::ParseUnderProgramWord(text, decimal);
}

}  // namespace luntram
