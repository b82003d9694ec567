// Exact bit patterns of extended values, for comparisons that leave no
// room for a rounding difference.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>

#include "luntram/extended.h"

namespace luntram::test {

struct Bits {
  std::uint16_t sign_exponent;
  std::uint64_t significand;

  friend bool operator==(const Bits&, const Bits&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Bits& bits) {
    char text[40];
    std::snprintf(text, sizeof text, "{0x%04X, 0x%016llX}", unsigned{bits.sign_exponent},
                  static_cast<unsigned long long>(bits.significand));
    return out << text;
  }
};

inline Bits BitsOfValue(Extended value) {
  const ExtendedBits bits = BitsOf(value);
  return {bits.sign_exponent, bits.significand};
}

inline Extended ValueOf(Bits bits) { return FromBits({bits.significand, bits.sign_exponent}); }

// The same number as the host's long double, for the C library's printf: x87
// extended or wider, so every finite value is exact.
inline long double HostValue(Extended value) {
  static_assert(std::numeric_limits<long double>::digits >= 64);
  const ExtendedBits bits = BitsOf(value);
  const int biased = bits.sign_exponent & kExponentMask;
  const bool negative = bits.sign_exponent & kSignBit;
  long double magnitude;
  if (biased == kExponentMask)
    magnitude = bits.significand == (std::uint64_t{1} << 63) ? HUGE_VALL : NAN;
  else
    magnitude = std::ldexp(static_cast<long double>(bits.significand),
                           (biased == 0 ? 1 : biased) - kExponentBias - 63);
  return negative ? -magnitude : magnitude;
}

// The extended value nearest to a decimal text with a full stop: glibc's
// strtold rounds correctly, and the tests never leave the C locale.
inline Extended Nearest(const char* decimal) { return std::strtold(decimal, nullptr); }

inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// The neighbours of a positive normal value, one unit of the last
// significand bit away.
constexpr Bits Below(Bits bits) {
  if (bits.significand == kIntegerBit)
    return {static_cast<std::uint16_t>(bits.sign_exponent - 1), ~std::uint64_t{0}};
  return {bits.sign_exponent, bits.significand - 1};
}
constexpr Bits Above(Bits bits) {
  if (bits.significand == ~std::uint64_t{0})
    return {static_cast<std::uint16_t>(bits.sign_exponent + 1), kIntegerBit};
  return {bits.sign_exponent, bits.significand + 1};
}

}  // namespace luntram::test
