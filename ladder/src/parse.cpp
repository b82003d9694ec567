#include "luntram/parse.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <limits>
#include <string>

#include "luntram/errors.h"
#include "luntram/wide.h"
#include "parse_steps.h"
#include "pow10.h"
#include "rounding.h"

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
  // Whether the value is still the exact integer Integer().
  bool Exact() const noexcept { return !wide_; }
  std::uint64_t Integer() const noexcept { return small_; }

 private:
  std::uint64_t small_ = 0;
  Extended large_ = 0;
  bool wide_ = false;
  bool overflowed_ = false;
};

// The scales whose 10^|n| the table of 64-bit powers holds.
constexpr long kIntegerScale = 18;

// 2^63 <= significand < 2^64: significand * 2^binary_exponent.
Extended FromNormalized(std::uint64_t significand, int binary_exponent) noexcept {
  assert(significand >> 63 == 1);
  const int biased = kExponentBias + 63 + binary_exponent;
  assert(biased > 0 && biased < kExponentMask);
  return FromBits(ExtendedBits{static_cast<std::uint16_t>(biased), significand});
}

// The significand rounded up by one unit: a carry out of it is 2^64, which
// is 2^63 one binary place higher.
void RoundUp(std::uint64_t& significand, int& binary_exponent) noexcept {
  if (++significand == 0) {
    significand = std::uint64_t{1} << 63;
    ++binary_exponent;
  }
}

// digits * 10^scale rounded once to extended, to nearest with ties to even,
// for |scale| <= kIntegerScale: what the power-of-ten scaling gives there,
// since 10^|scale| is exact and one product or quotient is rounded. Computed
// in integers, so that it leaves no flag of the floating-point unit behind
// (a parse must leave them clear, and clearing them costs more on some
// processors than the whole parse) and the software arithmetic spends no
// general division on it.
Extended ScaleInteger(std::uint64_t digits, long scale) noexcept {
  assert(scale >= -kIntegerScale && scale <= kIntegerScale);
  if (digits == 0) return 0;
  if (scale == 0) return static_cast<Extended>(digits);
  const int leading = std::countl_zero(digits);
  const std::uint64_t m = digits << leading;  // digits = m * 2^-leading
  const std::uint64_t power = detail::kPow10U64[std::size_t(scale < 0 ? -scale : scale)];
  std::uint64_t significand;
  int binary_exponent;
  if (scale > 0) {
    // m * power < 2^128 and at least 2^66: 64 bits from its high word on,
    // the rest decides the rounding.
    const detail::UInt128 product = detail::MulWide(m, power);
    const std::uint64_t high = detail::HighWord(product), low = detail::LowWord(product);
    const int shift = std::countl_zero(high);
    significand = shift == 0 ? high : high << shift | low >> (64 - shift);
    const std::uint64_t rest = low << shift;
    binary_exponent = 64 - shift - leading;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    if (rest > kHalf || (rest == kHalf && (significand & 1) != 0))
      RoundUp(significand, binary_exponent);
    return FromNormalized(significand, binary_exponent);
  }
  // digits / power = (m / d) * 2^(shift - leading) with d = power * 2^shift,
  // normalized like m; m / d lies between 1/2 and 2. The quotient of m *
  // 2^64 (or of m * 2^63 when m >= d) by d has 64 bits and a remainder that
  // decides the rounding against d / 2.
  const int shift = std::countl_zero(power);
  const std::uint64_t d = power << shift;
  const bool above = m >= d;
  const detail::WideQuotient quotient =
      detail::DivideNormalized(above ? detail::Words(m >> 1, m << 63) : detail::Words(m, 0), d);
  significand = quotient.quotient;
  binary_exponent = (above ? -63 : -64) + shift - leading;
  const std::uint64_t r = quotient.remainder, rest_of_d = d - r;
  if (r > rest_of_d || (r == rest_of_d && (significand & 1) != 0))
    RoundUp(significand, binary_exponent);
  return FromNormalized(significand, binary_exponent);
}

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

// The parse's steps under the program's control word. With `leave_no_flags`
// (or a backend without flags of its own) a digit string below 2^64 at a
// scale that the 64-bit powers hold is scaled in integers, which touches no
// flag; otherwise by the arithmetic, one instruction on the x87, whose value
// is then still in its register where the integers' result would reach it
// through memory.
Extended Parse(std::string_view text, Separator decimal, bool leave_no_flags) {
  assert(detail::ProgramControlWordLoaded());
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
  if ((leave_no_flags || !detail::kUnitFlags) && digits.Exact() && scale >= -kIntegerScale &&
      scale <= kIntegerScale) {
    const Extended value = ScaleInteger(digits.Integer(), scale);
    return negative ? -value : value;
  }
  const Extended value = detail::ScaleByPow10(digits.Value(), scale);
  if (scale > 0 && detail::IsInfinite(value)) Reject(text);
  return negative ? -value : value;
}

}  // namespace

namespace detail {

Extended ParseUnderProgramWord(std::string_view text, Separator decimal) {
  return Parse(text, decimal, false);
}

}  // namespace detail

Extended ParseExtended(std::string_view text) { return ParseExtended(text, DecimalMark()); }

Extended ParseExtended(std::string_view text, Separator decimal) {
  // The caller's control word may round to 53 bits or toward zero, which
  // would change the value and hide an overflow.
  const detail::FloatingPointScope program_environment;
  return Parse(text, decimal, true);
}

}  // namespace luntram
