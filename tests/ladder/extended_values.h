// Extended values for the tests: their exact bit patterns printed, for
// comparisons that leave no room for a rounding difference, and the host's
// long double as a reference.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>

#include "luntram/extended.h"

namespace luntram {

// Shown as the tables write them.
inline std::ostream& operator<<(std::ostream& out, const ExtendedBits& bits) {
  char text[40];
  std::snprintf(text, sizeof text, "{0x%04X, 0x%016llX}", unsigned{bits.sign_exponent},
                static_cast<unsigned long long>(bits.significand));
  return out << text;
}

namespace test {

// The same number as the host's long double, for the C library's printf: x87
// extended or wider, so every finite value is exact.
inline long double HostValue(Extended value) {
  static_assert(std::numeric_limits<long double>::digits >= 64);
  const ExtendedBits bits = BitsOf(value);
  const int biased = bits.sign_exponent & kExponentMask;
  const bool negative = bits.sign_exponent & kSignBit;
  long double magnitude;
  if (biased == kExponentMask)
    magnitude = bits.significand == kIntegerBit ? HUGE_VALL : NAN;
  else
    magnitude = std::ldexp(static_cast<long double>(bits.significand),
                           (biased == 0 ? 1 : biased) - kExponentBias - 63);
  return negative ? -magnitude : magnitude;
}

// The extended value nearest to a decimal text with a full stop: glibc's
// strtold rounds correctly, and the tests never leave the C locale.
inline Extended Nearest(const char* decimal) { return std::strtold(decimal, nullptr); }

// The neighbours of a positive normal value, one unit of the last
// significand bit away.
constexpr ExtendedBits Below(ExtendedBits bits) {
  if (bits.significand == kIntegerBit)
    return {static_cast<std::uint16_t>(bits.sign_exponent - 1), ~std::uint64_t{0}};
  return {bits.sign_exponent, bits.significand - 1};
}
constexpr ExtendedBits Above(ExtendedBits bits) {
  if (bits.significand == ~std::uint64_t{0})
    return {static_cast<std::uint16_t>(bits.sign_exponent + 1), kIntegerBit};
  return {bits.sign_exponent, bits.significand + 1};
}

}  // namespace test
}  // namespace luntram
