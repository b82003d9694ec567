// Digit generation: an extended value to at most 18 significant decimals.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "luntram/extended.h"

namespace luntram::detail {

// value = +-0.d1d2...dk * 10^exponent; exponent kInfinity / kNotANumber mark
// the two non-finite kinds. No trailing zero digit; no digits for zero and for
// every value that rounds to zero.
struct DigitRecord {
  static constexpr std::int16_t kInfinity = 32767;
  static constexpr std::int16_t kNotANumber = -32768;
  static constexpr int kMaxDigits = 18;
  // Positions from `count` up to here hold '0', so that a layout copies
  // whole 8-byte words and pads with zeros without looking at `count`.
  static constexpr int kPaddedDigits = 24;

  std::int16_t exponent = 0;
  bool negative = false;
  std::uint8_t count = 0;
  std::array<char, kPaddedDigits> digits = [] {
    std::array<char, kPaddedDigits> zeros{};
    zeros.fill('0');
    return zeros;
  }();

  std::string_view Digits() const noexcept { return {digits.data(), count}; }
};

// Significant-digit limit of the lot form, which has no decimal-place limit.
inline constexpr int kNoDecimalLimit = 1 << 20;

// Rounds twice: |value| scaled to 18 digits with ties to even, then cut to
// min(D + decimal_limit, significant_limit) digits half up on the next digit
// alone. 0 <= significant_limit < 18.
DigitRecord GenerateDigits(const Extended& value, int significant_limit,
                           int decimal_limit) noexcept;

}  // namespace luntram::detail
