// 128-bit unsigned integers for the software arithmetic and the digit
// generation: the type is unsigned __int128 everywhere; how its products,
// shifts by a variable count and divisions are best written depends on the
// target. On x86-64 and aarch64 the compiler makes the operators a few
// instructions (a 64 x 64 -> 128 multiply, double-word shifts). On 32-bit
// WebAssembly it makes each of them a call into its runtime that passes the
// 128-bit result back through memory, and the division a general loop; there
// the same results are composed in line from 64-bit operations, which that
// target has.
#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>

namespace luntram::detail {

__extension__ using UInt128 = unsigned __int128;

struct WideQuotient {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

constexpr std::uint64_t HighWord(UInt128 m) noexcept { return static_cast<std::uint64_t>(m >> 64); }
constexpr std::uint64_t LowWord(UInt128 m) noexcept { return static_cast<std::uint64_t>(m); }
constexpr UInt128 Words(std::uint64_t high, std::uint64_t low) noexcept {
  return UInt128{high} << 64 | low;
}

// The composed forms, compiled and tested on every target.
namespace composed {

inline constexpr int kHalfBits = 32;
inline constexpr std::uint64_t kHalfMask = 0xFFFFFFFF;

constexpr UInt128 MulWide(std::uint64_t a, std::uint64_t b) noexcept {
  const std::uint64_t a_low = a & kHalfMask, a_high = a >> kHalfBits;
  const std::uint64_t b_low = b & kHalfMask, b_high = b >> kHalfBits;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t low_high = a_low * b_high;
  const std::uint64_t high_low = a_high * b_low;
  // Three terms below 2^32 each: no carry is lost.
  const std::uint64_t middle =
      (low_low >> kHalfBits) + (low_high & kHalfMask) + (high_low & kHalfMask);
  return Words(
      a_high * b_high + (low_high >> kHalfBits) + (high_low >> kHalfBits) + (middle >> kHalfBits),
      middle << kHalfBits | (low_low & kHalfMask));
}

constexpr UInt128 ShiftLeft(UInt128 m, int count) noexcept {
  assert(count >= 0 && count < 128);
  const std::uint64_t high = HighWord(m), low = LowWord(m);
  if (count == 0) return m;
  if (count >= 64) return Words(low << (count - 64), 0);
  return Words(high << count | low >> (64 - count), low << count);
}

constexpr UInt128 ShiftRight(UInt128 m, int count) noexcept {
  assert(count >= 0 && count < 128);
  const std::uint64_t high = HighWord(m), low = LowWord(m);
  if (count == 0) return m;
  if (count >= 64) return high >> (count - 64);
  return Words(high >> count, low >> count | high << (64 - count));
}

// Long division in base 2^32 with two quotient digits, each estimated from
// the divisor's top digit and corrected at most twice (Knuth's algorithm D);
// a normalised divisor needs no shift.
constexpr WideQuotient DivideNormalized(UInt128 numerator, std::uint64_t divisor) noexcept {
  constexpr std::uint64_t kBase = std::uint64_t{1} << kHalfBits;
  const std::uint64_t high = HighWord(numerator), low = LowWord(numerator);
  const std::uint64_t divisor_high = divisor >> kHalfBits, divisor_low = divisor & kHalfMask;
  // One quotient digit of (top * 2^32 + next) / divisor, top < divisor; the
  // partial remainder left is returned in top.
  const auto digit = [&](std::uint64_t& top, std::uint64_t next) {
    std::uint64_t estimate = top / divisor_high;
    std::uint64_t rest = top - estimate * divisor_high;
    while (estimate >= kBase || estimate * divisor_low > (rest << kHalfBits | next)) {
      --estimate;
      rest += divisor_high;
      if (rest >= kBase) break;
    }
    top = (top << kHalfBits | next) - estimate * divisor;
    return estimate;
  };
  std::uint64_t partial = high;
  const std::uint64_t quotient_high = digit(partial, low >> kHalfBits);
  const std::uint64_t quotient_low = digit(partial, low & kHalfMask);
  return {quotient_high << kHalfBits | quotient_low, partial};
}

}  // namespace composed

// The operators where they are instructions; the composed forms elsewhere.
// LUNTRAM_WIDE_COMPOSED makes a test build of an x86 machine take the
// composed forms, so that the x87 checks them too.
#if (defined(__x86_64__) || defined(__aarch64__)) && !defined(LUNTRAM_WIDE_COMPOSED)
inline constexpr bool kWideOperators = true;
#else
inline constexpr bool kWideOperators = false;
#endif

constexpr UInt128 MulWide(std::uint64_t a, std::uint64_t b) noexcept {
  if constexpr (kWideOperators) return UInt128{a} * b;
  return composed::MulWide(a, b);
}

constexpr std::uint64_t MulHigh(std::uint64_t a, std::uint64_t b) noexcept {
  return HighWord(MulWide(a, b));
}

// 0 <= count < 128
constexpr UInt128 ShiftLeft(UInt128 m, int count) noexcept {
  if constexpr (kWideOperators) {
    assert(count >= 0 && count < 128);
    return m << count;
  }
  return composed::ShiftLeft(m, count);
}

constexpr UInt128 ShiftRight(UInt128 m, int count) noexcept {
  if constexpr (kWideOperators) {
    assert(count >= 0 && count < 128);
    return m >> count;
  }
  return composed::ShiftRight(m, count);
}

// The quotient and remainder of a division whose quotient fits 64 bits:
// the divisor has its top bit set and exceeds the numerator's high word.
// On x86-64 that is the one divq instruction, which the precondition keeps
// from faulting; the compiler's 128-bit operators would call the library's
// division of two 128-bit numbers instead, several times as long, and twice
// for the quotient and the remainder. Elsewhere the composed form's two
// 64-bit divisions.
constexpr WideQuotient DivideNormalized(UInt128 numerator, std::uint64_t divisor) noexcept {
  assert(divisor >> 63 == 1 && HighWord(numerator) < divisor);
#if defined(__x86_64__) && !defined(LUNTRAM_WIDE_COMPOSED)
  if (!std::is_constant_evaluated()) {
    std::uint64_t quotient = LowWord(numerator), remainder = HighWord(numerator);
    asm("divq %[divisor]" : "+a"(quotient), "+d"(remainder) : [divisor] "rm"(divisor) : "cc");
    return {quotient, remainder};
  }
#endif
  return composed::DivideNormalized(numerator, divisor);
}

}  // namespace luntram::detail
