// The 80-bit x87 extended value and the checked arithmetic of the ladder.
//
// Every +, -, *, / of the ladder is one x87 instruction, rounded once under
// the control word below. The x87 keeps all faults masked in hardware (an
// unmasked x87 fault would trap at the next x87 instruction, possibly inside
// the C library); instead each checked operation clears the status flags,
// runs, and tests the invalid, zero-divide and overflow flags before its
// result reaches the caller. Underflow, denormal and inexact pass silently.
#pragma once

#include <cstdint>
#include <limits>

namespace luntram {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "long double must be the x87 80-bit extended format");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384);

namespace x87 {
// Control word: all six faults masked (0x3F), reserved bit 6 (0x40),
// precision control 64-bit significand (0x300), rounding to nearest (0).
inline constexpr std::uint16_t kControlWord = 0x037F;
inline constexpr std::uint16_t kPrecisionMask = 0x0300;
inline constexpr std::uint16_t kRoundingMask = 0x0C00;

// Status word exception flags.
inline constexpr std::uint16_t kInvalid = 0x0001;
inline constexpr std::uint16_t kDenormal = 0x0002;
inline constexpr std::uint16_t kZeroDivide = 0x0004;
inline constexpr std::uint16_t kOverflow = 0x0008;
inline constexpr std::uint16_t kUnderflow = 0x0010;
inline constexpr std::uint16_t kInexact = 0x0020;
inline constexpr std::uint16_t kRaising = kInvalid | kZeroDivide | kOverflow;

std::uint16_t ReadControlWord() noexcept;
std::uint16_t ReadStatusWord() noexcept;
}  // namespace x87

// Resets the unit: empty register stack, clear flags, kControlWord loaded.
// Called at start-up and after every floating-point failure.
void InitFloatingPoint() noexcept;

namespace detail {
// Throws EInvalidOp, EZeroDivide or EOverflow for the raising flag in
// `status` after resetting the unit.
[[noreturn]] void RaiseFloatingPointFault(std::uint16_t status);

}  // namespace detail

// One x87 instruction between a flag clear and a status read. The asm keeps
// the compiler from moving, fusing or re-rounding the operation, so -O0 and
// -O2 give the same bits.
#define LUNTRAM_X87_CHECKED_OP(insn, a, b)           \
  do {                                               \
    std::uint16_t status_;                           \
    asm volatile("fnclex\n\t" insn "\n\tfnstsw %%ax" \
                 : "=t"(a), "=a"(status_)            \
                 : "0"(a), "u"(b)                    \
                 : "st(1)");                         \
    if (status_ & x87::kRaising) [[unlikely]]        \
      detail::RaiseFloatingPointFault(status_);      \
  } while (false)

// st(0) = a, st(1) = b; the popping forms leave the result in st(0):
// faddp: b + a, fsubp: a - b (GNU as swaps the reverse forms of Intel),
// fmulp: b * a, fdivp: a / b.
inline Extended Add(Extended a, Extended b) {
  LUNTRAM_X87_CHECKED_OP("faddp", a, b);
  return a;
}
inline Extended Sub(Extended a, Extended b) {
  LUNTRAM_X87_CHECKED_OP("fsubp", a, b);
  return a;
}
inline Extended Mul(Extended a, Extended b) {
  LUNTRAM_X87_CHECKED_OP("fmulp", a, b);
  return a;
}
inline Extended Div(Extended a, Extended b) {
  LUNTRAM_X87_CHECKED_OP("fdivp", a, b);
  return a;
}

#undef LUNTRAM_X87_CHECKED_OP

// Bit layout of an extended value.
struct ExtendedBits {
  std::uint64_t significand;    // with the explicit integer bit 63
  std::uint16_t sign_exponent;  // sign bit 15, biased exponent 0..14
};
inline constexpr int kExponentBias = 16383;
inline constexpr std::uint16_t kExponentMask = 0x7FFF;
inline constexpr std::uint16_t kSignBit = 0x8000;

ExtendedBits BitsOf(Extended value) noexcept;
Extended FromBits(ExtendedBits bits) noexcept;

}  // namespace luntram
