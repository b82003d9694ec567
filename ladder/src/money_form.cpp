#include "luntram/money_form.h"

#include <algorithm>
#include <cassert>

#include "digits.h"
#include "rounding.h"

namespace luntram {
namespace {

constexpr int kMoneyDigits = 18;
constexpr int kMoneyPlaces = 2;
constexpr int kGroupSize = 3;
static_assert(kMoneyDigits == detail::kStringDigits);

// Digit generation with the limits of the money form. Its significant-digit
// limit is the length of the 18-digit string itself, which the shared cut
// does not take: a cut position of 18 keeps the whole string, as there is no
// digit after it to round on.
detail::RoundedDigits RoundMoney(const Extended& value) noexcept {
  detail::RoundedDigits rounded;
  const std::uint16_t sign_exponent = detail::SignExponentOf(value);
  const int biased = sign_exponent & kExponentMask;
  if (biased == 0) return rounded;
  if (biased == kExponentMask || !detail::IntegerBitOf(value)) {
    // The shared generation tells an infinity from a NaN and an unnormal.
    return detail::RoundDigits(value, 0, 0);
  }
  int exponent;
  const std::uint64_t string = detail::ScaleToString(value, biased, exponent);
  const int cut = exponent + kMoneyPlaces;
  if (cut < 0) return rounded;
  if (cut >= kMoneyDigits) {
    rounded.kept = string;
    rounded.length = kMoneyDigits;
  } else {
    rounded.kept = detail::CutHalfUp(string, cut);
    rounded.length = cut;
    if (rounded.kept == detail::kPow10U64[std::size_t(cut)]) {
      // The carry ran past the first digit (or nothing was kept).
      rounded.kept = 1;
      rounded.length = 1;
      ++exponent;
    }
  }
  rounded.exponent = exponent;
  rounded.negative = rounded.kept != 0 && (sign_exponent & kSignBit) != 0;
  return rounded;
}

}  // namespace

std::string FormatMoney(const Extended& value, const NumberFormat& format) {
  const detail::DigitRecord record = detail::ToRecord(RoundMoney(value));
  if (record.exponent == detail::DigitRecord::kNotANumber) return "NAN";
  if (record.exponent == detail::DigitRecord::kInfinity) return record.negative ? "-INF" : "INF";
  const std::string_view digits = record.Digits();
  const int exponent = record.exponent;
  // The digit at `position` from the first significant one, 0 past the end.
  const auto digit = [&](int position) {
    return position >= 0 && position < int(digits.size()) ? digits[std::size_t(position)] : '0';
  };
  std::string text;
  if (record.negative) text += '-';
  if (exponent <= 0) {
    text += '0';
  } else {
    text.reserve(text.size() + std::size_t(exponent) * 2 + 8);
    for (int position = 0; position < exponent; ++position) {
      // A separator before each group of three counted from the right.
      if (position > 0 && (exponent - position) % kGroupSize == 0) text += format.thousand.View();
      text += digit(position);
    }
  }
  text += format.decimal.View();
  for (int place = 1; place <= kMoneyPlaces; ++place) text += digit(exponent + place - 1);
  return text;
}

std::string FormatMoney(const Extended& value) { return FormatMoney(value, CurrentNumberFormat()); }

}  // namespace luntram
