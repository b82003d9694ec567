// Bit layout of the 80-bit extended value, shared by both arithmetic backends.
#pragma once

#include <cstdint>

namespace luntram {

// In the order the value is written: sign and exponent, then significand.
// The order in memory is the backends' business.
struct ExtendedBits {
  std::uint16_t sign_exponent;  // sign bit 15, biased exponent 0..14
  std::uint64_t significand;    // with the explicit integer bit 63

  friend constexpr bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};
inline constexpr int kExponentBias = 16383;
inline constexpr std::uint16_t kExponentMask = 0x7FFF;
inline constexpr std::uint16_t kSignBit = 0x8000;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
// Set in a quiet NaN, clear in a signalling one.
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

}  // namespace luntram
