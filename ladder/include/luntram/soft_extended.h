// Extended arithmetic in portable C++: the operations of the x87 unit under
// the program's control word (64-bit significand, rounding to nearest, ties
// to even, every fault masked), on ExtendedBits images. Results, NaNs and
// the fault flags match the x87 bit for bit; no floating-point type is used.
#pragma once

#include <bit>
#include <cstdint>

#include "luntram/extended_bits.h"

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

Result Add(Operand a, Operand b) noexcept;
Result Sub(Operand a, Operand b) noexcept;
Result Mul(Operand a, Operand b) noexcept;
Result Div(Operand a, Operand b) noexcept;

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
