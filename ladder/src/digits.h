// Digit generation: an extended value to at most 18 significant decimals.
#pragma once

#include <array>
#include <bit>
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

// The same result before its digits are written out: value =
// +-0.K * 10^exponent, K being `kept` written with exactly `length` digits
// (zeros in front included; trailing zeros not yet taken off). kept is 0
// exactly when the record has no digits; negative is then false.
struct RoundedDigits {
  std::uint64_t kept = 0;
  int length = 0;
  int exponent = 0;  // or DigitRecord::kInfinity / kNotANumber
  bool negative = false;
};

// Significant-digit limit of the lot form, which has no decimal-place limit.
inline constexpr int kNoDecimalLimit = 1 << 20;

// Rounds twice: |value| scaled to 18 digits with ties to even, then cut to
// min(D + decimal_limit, significant_limit) digits half up on the next digit
// alone. 0 <= significant_limit < 18.
RoundedDigits RoundDigits(const Extended& value, int significant_limit, int decimal_limit) noexcept;

// The record of rounded digits: the digits written, trailing zeros off.
DigitRecord ToRecord(const RoundedDigits& rounded) noexcept;

inline DigitRecord GenerateDigits(const Extended& value, int significant_limit,
                                  int decimal_limit) noexcept {
  return ToRecord(RoundDigits(value, significant_limit, decimal_limit));
}

// Eight ASCII digits are written as one 64-bit word, first digit in the
// lowest byte.
inline constexpr std::uint64_t kAsciiZeros = 0x3030303030303030;

// "00" to "99" and "000" to "999" as little-endian words, first digit in
// the lowest byte.
inline constexpr std::array<std::uint16_t, 100> kDigitPairs = [] {
  std::array<std::uint16_t, 100> pairs{};
  for (unsigned i = 0; i < pairs.size(); ++i)
    pairs[i] = static_cast<std::uint16_t>(('0' + i / 10) | ('0' + i % 10) << 8);
  return pairs;
}();
inline constexpr std::array<std::uint32_t, 1000> kDigitTriples = [] {
  std::array<std::uint32_t, 1000> triples{};
  for (unsigned i = 0; i < triples.size(); ++i)
    triples[i] = ('0' + i / 100) | ('0' + i / 10 % 10) << 8 | ('0' + i % 10) << 16;
  return triples;
}();

// How many of the eight digits in `word` come before its trailing zeros.
inline int SignificantLength(std::uint64_t word) noexcept {
  return 8 - static_cast<int>(static_cast<unsigned>(std::countl_zero(word ^ kAsciiZeros)) / 8);
}

// n < 10^8 as eight ASCII digits, zeros in front included: the halves, then
// the quarters, then the single digits are split in parallel lanes with
// multiply-shift divisions exact for these ranges ((x * 10486) >> 20 is
// x / 100 for x < 43690, (x * 103) >> 10 is x / 10 for x < 179).
[[gnu::always_inline]] inline std::uint64_t EightDigits(std::uint64_t n) noexcept {
  static_assert(std::endian::native == std::endian::little);
  const std::uint64_t high = n / 10000;
  std::uint64_t lanes = high | (n - high * 10000) << 32;
  const std::uint64_t hundreds = ((lanes * 10486) >> 20) & 0x0000007F0000007F;
  lanes = hundreds | (lanes - hundreds * 100) << 16;
  const std::uint64_t tens = ((lanes * 103) >> 10) & 0x000F000F000F000F;
  lanes = tens | (lanes - tens * 10) << 8;
  return lanes | kAsciiZeros;
}

}  // namespace luntram::detail
