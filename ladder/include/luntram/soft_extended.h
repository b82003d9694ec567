// Extended arithmetic in portable C++: the operations of the x87 unit under
// the program's control word (64-bit significand, rounding to nearest, ties
// to even, every fault masked), on ExtendedBits images. Results, NaNs and
// the fault flags match the x87 bit for bit; no floating-point type is used.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

#include "luntram/extended_bits.h"
#include "luntram/wide.h"

namespace luntram::soft {

// Fault flags, numbered as in the x87 status word.
inline constexpr unsigned kInvalid = 0x01;
inline constexpr unsigned kZeroDivide = 0x04;
inline constexpr unsigned kOverflow = 0x08;

struct Result {
  ExtendedBits bits;
  unsigned faults;  // kInvalid, kZeroDivide, kOverflow; others are not kept
};

// How an operand is handed over. The x86-64 and aarch64 ABIs pass the
// 16-byte image in two registers. WebAssembly's passes a copy in memory,
// which the caller writes field by field and then copies in two 8-byte words:
// a load wider than the store before it, which the processor cannot forward
// and waits for: a quarter of a price's formatting there. A reference hands
// over the image where it already is.
#if defined(__wasm__)
using Operand = const ExtendedBits&;
#else
using Operand = ExtendedBits;
#endif

namespace detail {

// Every case the forms in line below leave: zeros, denormals, infinities,
// NaNs, unsupported encodings, operands too far apart for one word, and
// results that underflow or overflow. Out of line, so that what is inlined
// into every caller stays a few dozen instructions.
Result AddGeneral(Operand a, Operand b, bool subtract) noexcept;
Result MulGeneral(Operand a, Operand b) noexcept;
Result DivGeneral(Operand a, Operand b) noexcept;

inline constexpr unsigned kMaxBiased = kExponentMask;

// Both operands normal, as every value of the ladder is.
constexpr bool BothNormal(const ExtendedBits& a, const ExtendedBits& b) noexcept {
  const unsigned biased_a = a.sign_exponent & kExponentMask;
  const unsigned biased_b = b.sign_exponent & kExponentMask;
  return biased_a - 1 < kMaxBiased - 1 && biased_b - 1 < kMaxBiased - 1 &&
         (a.significand & b.significand & kIntegerBit) != 0;
}

// sign * (kept + rest / 2^64) * 2^(biased - bias - 63), for kept with its top
// bit set and a normal biased exponent, rounded to nearest, ties to even:
// rest's top bit is the rounding bit, any other bit of it a lost one.
// Whether a value rounds up is as good as random, so that is no branch: on a
// batch of ladders a mispredicted one cost more than the whole rounding. The
// rare carry out of the significand (all ones rounded up) is one: it lands on
// the next exponent, which at the maximum is the infinity, with the overflow
// fault.
[[gnu::always_inline]] inline Result RoundWords(unsigned sign, unsigned biased, std::uint64_t kept,
                                                std::uint64_t rest) noexcept {
  assert(kept >> 63 == 1 && biased - 1 < kMaxBiased - 1);
  const bool up = ((rest >> 63) != 0) & (((rest << 1) | (kept & 1)) != 0);
  const std::uint64_t significand = kept + up;
  if (significand == 0) [[unlikely]] {
    ++biased;
    return {{static_cast<std::uint16_t>(sign | biased), kIntegerBit},
            biased == kMaxBiased ? kOverflow : 0};
  }
  return {{static_cast<std::uint16_t>(sign | biased), significand}, 0};
}

// a + b, or a - b when flip is the sign bit, for normal operands whose
// exponents lie less than 64 apart: the smaller magnitude shifted into two
// words, its bits below the larger one's last one in the second, so that the
// sum or difference is exact before its one rounding.
[[gnu::always_inline]] inline Result AddOrSub(Operand a, Operand b, unsigned flip) noexcept {
  if (!BothNormal(a, b)) [[unlikely]]
    return AddGeneral(a, b, flip != 0);
  const unsigned biased_a = a.sign_exponent & kExponentMask;
  const unsigned biased_b = b.sign_exponent & kExponentMask;
  const unsigned sign_a = a.sign_exponent & kSignBit;
  const unsigned sign_b = (b.sign_exponent ^ flip) & kSignBit;
  const bool b_larger =
      biased_b > biased_a || (biased_b == biased_a && b.significand > a.significand);
  const unsigned sign = b_larger ? sign_b : sign_a;
  const unsigned biased = b_larger ? biased_b : biased_a;
  const std::uint64_t large = b_larger ? b.significand : a.significand;
  const std::uint64_t whole = b_larger ? a.significand : b.significand;
  const unsigned distance = biased - (b_larger ? biased_a : biased_b);
  if (distance > 63) [[unlikely]]
    return AddGeneral(a, b, flip != 0);
  const std::uint64_t small = whole >> distance;
  // The bits shifted out, the first of them on top; none at distance 0.
  const std::uint64_t lost = (whole << 1) << (63 - distance);
  if (sign_a == sign_b) {
    const std::uint64_t sum = large + small;
    if (sum >= large) return RoundWords(sign, biased, sum, lost);
    // One more bit: the sum's last one moves below, on top of the lost ones
    // (whose own last bit is clear: they were shifted up at least once).
    if (biased + 1 == kMaxBiased) [[unlikely]]
      return AddGeneral(a, b, flip != 0);
    return RoundWords(sign, biased + 1, kIntegerBit | sum >> 1, sum << 63 | lost >> 1);
  }
  // (large, 0) - (small, lost) in two words.
  const std::uint64_t low = 0 - lost;
  const std::uint64_t high = large - small - std::uint64_t{lost != 0};
  if (high == 0) {
    // An exact zero difference is +0 under rounding to nearest.
    if (low == 0) return {{0, 0}, 0};
    return AddGeneral(a, b, flip != 0);
  }
  // Cancellation: both words move up together, no bit is lost.
  const int shift = std::countl_zero(high);
  if (static_cast<int>(biased) - shift < 1) [[unlikely]]
    return AddGeneral(a, b, flip != 0);
  return RoundWords(sign, biased - static_cast<unsigned>(shift),
                    high << shift | (low >> 1) >> (63 - shift), low << shift);
}

}  // namespace detail

// The results of the x87's fadd, fsub, fmul and fdiv on these operands.
[[gnu::always_inline]] inline Result Add(Operand a, Operand b) noexcept {
  return detail::AddOrSub(a, b, 0);
}
[[gnu::always_inline]] inline Result Sub(Operand a, Operand b) noexcept {
  return detail::AddOrSub(a, b, kSignBit);
}

[[gnu::always_inline]] inline Result Mul(Operand a, Operand b) noexcept {
  if (!detail::BothNormal(a, b)) [[unlikely]]
    return detail::MulGeneral(a, b);
  const luntram::detail::UInt128 product = luntram::detail::MulWide(a.significand, b.significand);
  const std::uint64_t high = luntram::detail::HighWord(product);
  const std::uint64_t low = luntram::detail::LowWord(product);
  // The product of two significands lies in [2^126, 2^128): at most one bit
  // to move up.
  const std::uint64_t shift = (high >> 63) ^ 1;
  const int biased = (a.sign_exponent & kExponentMask) + (b.sign_exponent & kExponentMask) + 1 -
                     static_cast<int>(shift) - kExponentBias;
  if (static_cast<unsigned>(biased - 1) >= detail::kMaxBiased - 1) [[unlikely]]
    return detail::MulGeneral(a, b);
  return detail::RoundWords((a.sign_exponent ^ b.sign_exponent) & kSignBit,
                            static_cast<unsigned>(biased), high << shift | ((low >> 63) & shift),
                            low << shift);
}

[[gnu::always_inline]] inline Result Div(Operand a, Operand b) noexcept {
  if (!detail::BothNormal(a, b)) [[unlikely]]
    return detail::DivGeneral(a, b);
  const std::uint64_t x = a.significand, y = b.significand;
  // x / y in [1, 2) is 1 + (q + r / y) / 2^64, q's last bit the rounding
  // bit; in (1/2, 1) it is (q + r / y) / 2^64, the rounding bit whether r is
  // at least half of y. One division either way, chosen without a branch.
  const bool at_least = x >= y;
  const auto [q, r] =
      luntram::detail::DivideNormalized(luntram::detail::Words(x - (at_least ? y : 0), 0), y);
  const std::uint64_t kept = at_least ? kIntegerBit | q >> 1 : q;
  const bool round = at_least ? (q & 1) != 0 : r >= y - r;
  const bool sticky = at_least ? r != 0 : r != y - r;
  const int biased = static_cast<int>(a.sign_exponent & kExponentMask) -
                     static_cast<int>(b.sign_exponent & kExponentMask) + kExponentBias -
                     static_cast<int>(!at_least);
  if (static_cast<unsigned>(biased - 1) >= detail::kMaxBiased - 1) [[unlikely]]
    return detail::DivGeneral(a, b);
  return detail::RoundWords((a.sign_exponent ^ b.sign_exponent) & kSignBit,
                            static_cast<unsigned>(biased), kept,
                            std::uint64_t{round} << 63 | std::uint64_t{sticky});
}

// To nearest, ties to even; a NaN, an infinity, an unsupported encoding or a
// result beyond int64 gives the x87's integer indefinite, INT64_MIN.
std::int64_t RoundToInteger(Operand x) noexcept;

enum class Ordering { kLess, kEqual, kGreater, kUnordered };
// Unordered when either is a NaN or an encoding the x87 does not support.
Ordering Compare(Operand a, Operand b) noexcept;

// Every 64-bit integer is exact in extended.
constexpr ExtendedBits FromInteger(std::uint64_t magnitude, bool negative) noexcept {
  const std::uint16_t sign = negative ? kSignBit : 0;
  if (magnitude == 0) return {sign, 0};
  const int shift = std::countl_zero(magnitude);
  return {static_cast<std::uint16_t>(sign | (kExponentBias + 63 - shift)), magnitude << shift};
}

}  // namespace luntram::soft
