// The one scaling step and the cut of the digit generation, inline: each
// form's path compiles them into its own code, where its limits are
// constants, and reads the value where it is stored.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "digits.h"
#include "luntram/extended.h"
#include "luntram/wide.h"
#include "pow10.h"

namespace luntram::detail {

// 19728 / 65536 lies just below log10(2): D is the decimal exponent of the
// value or one less (for magnitudes of at least 2^-680).
inline constexpr int kLog10Of2Times65536 = 19728;
// The digit generation's one string of digits, from the one scaling step.
inline constexpr int kStringDigits = DigitRecord::kMaxDigits;

// 10^k for k = 0..18.
inline constexpr std::array<std::uint64_t, 19> kPow10U64 = [] {
  std::array<std::uint64_t, 19> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
  return powers;
}();

// What the divisions below take: an 18-digit string (below 10^18) plus half
// a unit of the digit that decides its rounding, below 1.5 * 10^18 < 2^61.
inline constexpr int kDividendBits = 61;

// n / 10^k for n < 2^61 as (n * multiplier) >> shift, one multiply-high
// (Granlund and Montgomery). With 2^(b-1) < 10^k <= 2^b, shift = 61 + b and
// multiplier = ceil(2^shift / 10^k) < 2^62. Then n * multiplier / 2^shift =
// n / 10^k + n * excess / (10^k * 2^shift), the excess multiplier * 10^k -
// 2^shift being below 10^k <= 2^(shift - 61): the second term stays below
// 1 / 10^k, too little to carry n / 10^k past the next integer.
struct Reciprocal {
  std::uint64_t multiplier;
  int shift;
};

inline constexpr std::array<Reciprocal, 19> kReciprocals = [] {
  std::array<Reciprocal, 19> reciprocals{};
  for (std::size_t k = 0; k < reciprocals.size(); ++k) {
    const std::uint64_t divisor = kPow10U64[k];
    const int shift = kDividendBits + static_cast<int>(std::bit_width(divisor - 1));
    const UInt128 power = UInt128{1} << shift;
    const UInt128 multiplier = (power + divisor - 1) / divisor;
    // From 10^1 on the shift reaches past the low word, so that the high
    // word of the product and a shift of it suffice.
    if (multiplier >> 64 != 0 || multiplier * divisor - power > (power >> kDividendBits) ||
        (k != 0 && shift < 64))
      throw "reciprocal out of range";  // fails the constant evaluation
    reciprocals[k] = {static_cast<std::uint64_t>(multiplier), shift};
  }
  return reciprocals;
}();

inline std::uint64_t DivideByPow10(std::uint64_t n, std::size_t k) noexcept {
  assert(n >> kDividendBits == 0);
  if (k == 0) return n;
  const Reciprocal& reciprocal = kReciprocals[k];
  return MulHigh(n, reciprocal.multiplier) >> (reciprocal.shift - 64);
}

// The first `keep` digits of an 18-digit string, rounded half up on the next
// digit alone: floor((head + 5) / 10) for the first keep + 1 digits `head`,
// which is the string plus five units of that digit, floored to its first
// `keep` digits. Ten to the `keep` when the carry runs past the first digit.
inline std::uint64_t CutHalfUp(std::uint64_t string, int keep) noexcept {
  assert(keep >= 0 && keep < kStringDigits);
  const auto dropped = static_cast<std::size_t>(kStringDigits - keep);
  return DivideByPow10(string + 5 * kPow10U64[dropped - 1], dropped);
}

// Byte offsets of an extended value in memory: both backends hold the image
// as BitsOf reads it, the significand in bytes 0..7 and the sign and
// exponent in bytes 8..9 (the format tables, run on each backend, prove it).
static_assert(sizeof(Extended) >= 10);
inline constexpr std::size_t kSignExponentOffset = 8;
inline constexpr std::size_t kSignificandTopOffset = 7;

inline std::uint16_t SignExponentOf(const Extended& value) noexcept {
  std::uint16_t sign_exponent;
  std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&value) + kSignExponentOffset,
              sizeof sign_exponent);
  return sign_exponent;
}

inline bool IntegerBitOf(const Extended& value) noexcept {
  return (reinterpret_cast<const unsigned char*>(&value)[kSignificandTopOffset] & 0x80) != 0;
}

// What rounding scaled / 10 to extended and then to an integer (ties to
// even) gives, in integers. The quotient lies below 2.4e17 < 2^58, where
// extended values are at most 2^-6 apart, so its rounding to extended moves
// the tenths by less than 2^-7 < 1/10: the rounded quotient lies exactly on
// a half only for a remainder of 5 and on the same side of it otherwise.
inline std::uint64_t DivideByTenRounded(std::uint64_t scaled) noexcept {
  const std::uint64_t quotient = scaled / 10;
  const std::uint64_t remainder = scaled % 10;
  return quotient + (remainder > 5 || (remainder == 5 && (quotient & 1) != 0));
}

// 5^k for k = 0..27, all below 2^63: 10^k = 5^k * 2^k is exact in extended
// up to 10^27, and a product with it is a product with 5^k, shifted.
inline constexpr int kMaxExactPower = 27;
inline constexpr std::array<std::uint64_t, kMaxExactPower + 1> kPow5U64 = [] {
  std::array<std::uint64_t, kMaxExactPower + 1> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 5;
  return powers;
}();

inline std::uint64_t SignificandOf(const Extended& value) noexcept {
  std::uint64_t significand;
  std::memcpy(&significand, &value, sizeof significand);
  return significand;
}

// Whether the bits `rest` below a kept integer `kept` round it up, to
// nearest with ties to even: rest + 2^63 - 1 + (kept & 1) carries out of 64
// bits exactly when rest is above one half, or at one half with kept odd.
// An add and a carry, with neither a branch, which a batch's prices of every
// kind would take at random, nor a chain of comparisons.
inline std::uint64_t RoundsUp(std::uint64_t rest, std::uint64_t kept) noexcept {
  constexpr std::uint64_t kBelowHalf = (std::uint64_t{1} << 63) - 1;
  std::uint64_t sum;
  return static_cast<std::uint64_t>(__builtin_add_overflow(rest, kBelowHalf + (kept & 1), &sum));
}

// What the scaling step and the rounding to an integer give for 0 <= n <=
// kMaxExactPower, in integers: significand * 2^(binary_exponent - 63) times
// the exact 10^n, rounded to 64 bits (ties to even), then to an integer
// (ties to even), for a result below 2^62. The x87 would take the value
// through its 80-bit load, which waits for the store that has just written
// it, and the integer through a store and a load again; the software
// arithmetic would take two general operations.
inline std::uint64_t ScaleExactly(std::uint64_t significand, int binary_exponent, int n) noexcept {
  assert(significand >> 63 == 1 && n >= 0 && n <= kMaxExactPower);
  // The product's 64 leading bits, `top`, whose lowest bit weighs 2^weight,
  // and the rest below them. Whether the product has a leading zero bit is
  // as much a toss as the roundings: the shift takes no branch either.
  std::uint64_t top = significand, rest = 0;
  int weight = binary_exponent - 63;
  if (n != 0) {
    // At least 5 * 2^63: the high word is not zero.
    const UInt128 product = MulWide(significand, kPow5U64[std::size_t(n)]);
    const std::uint64_t high = HighWord(product), low = LowWord(product);
    const int shift = std::countl_zero(high);
    top = high << shift | (low >> 1) >> (63 - shift);
    rest = low << shift;
    weight += n + 64 - shift;
  }
  // A carry out of the 64 bits is 2^63 one place higher.
  top += RoundsUp(rest, top);
  if (top == 0) [[unlikely]] {
    top = std::uint64_t{1} << 63;
    ++weight;
  }
  // top * 2^weight lies below 2^62: weight is -2 or lower; to the integer.
  assert(weight < -1);
  if (weight < -63) [[unlikely]]
    return weight == -64 && top > std::uint64_t{1} << 63;
  const int drop = -weight;
  const std::uint64_t integer = top >> drop;
  return integer + RoundsUp(top << (64 - drop), integer);
}

// The estimate D of the decimal exponent from the binary one: the value's
// decimal exponent or one less. Arithmetic shift: the floor also for
// negative products.
constexpr int EstimateDecimalExponent(int binary_exponent) noexcept {
  return (binary_exponent * kLog10Of2Times65536 >> 16) + 1;
}

// The scaling by 10^(18 - D) and the rounding to an integer for an estimate
// whose power is exact (0 <= 18 - D <= kMaxExactPower), with the division by
// ten when that reaches 10^18, which moves `exponent` up to the value's own.
inline std::uint64_t ExactString(std::uint64_t significand, int binary_exponent,
                                 int& exponent) noexcept {
  std::uint64_t scaled = ScaleExactly(significand, binary_exponent, kStringDigits - exponent);
  if (scaled >= kPow10U64[kStringDigits]) {
    scaled = DivideByTenRounded(scaled);
    ++exponent;
  }
  return scaled;
}

// The one scaling step of the generation: the 18 first digits of a normal
// value as an integer, `exponent` being the value's decimal exponent (value
// about 0.d1d2...d18 * 10^exponent). The scaled value stays below 2.4e18, so
// every integer here is exact in extended and fits a signed 64-bit integer;
// below 2^-680 the string starts with a zero. Inlined: a call would pass the
// value on by copying it through the stack, and the x87 load of a 10-byte
// copy stored in two pieces waits for both stores to reach the cache.
[[gnu::always_inline]] inline std::uint64_t ScaleToString(const Extended& value, int biased,
                                                          int& exponent) noexcept {
  const int binary_exponent = biased - kExponentBias;
  exponent = EstimateDecimalExponent(binary_exponent);
  const int n = kStringDigits - exponent;
  // From 10^-9 up to 10^18, all prices and lots: one exact power of ten.
  if (n >= 0 && n <= kMaxExactPower)
    return ExactString(SignificandOf(value), binary_exponent, exponent);
  auto scaled = static_cast<std::uint64_t>(RoundToInteger(ScaleByPow10(Abs(value), n)));
  if (scaled >= kPow10U64[kStringDigits]) {
    scaled = DivideByTenRounded(scaled);
    ++exponent;
  }
  return scaled;
}

}  // namespace luntram::detail
