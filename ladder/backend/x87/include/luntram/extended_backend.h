// The x87 backend: Extended is long double, every +, -, *, / one x87
// instruction, rounded once under the control word below.
//
// The x87 keeps all faults masked in hardware (an unmasked x87 fault would
// trap at the next x87 instruction, possibly inside the C library); instead
// each checked operation raises the invalid, zero-divide and overflow faults
// itself before its result reaches the caller. Included by luntram/extended.h.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "luntram/extended_bits.h"

namespace luntram {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "long double must be the x87 80-bit extended format");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384);

namespace x87 {
// Control word: all six faults masked (0x3F), reserved bit 6 (0x40),
// precision control 64-bit significand (0x300), rounding to nearest (0).
inline constexpr std::uint16_t kControlWord = 0x037F;

// Status word flags of the three faults that raise.
inline constexpr std::uint16_t kInvalid = 0x0001;
inline constexpr std::uint16_t kZeroDivide = 0x0004;
inline constexpr std::uint16_t kOverflow = 0x0008;
inline constexpr std::uint16_t kRaising = kInvalid | kZeroDivide | kOverflow;
// What fnclex clears: the six fault flags, the stack fault, the error
// summary (the busy bit follows it).
inline constexpr std::uint16_t kAnyFlag = 0x00FF;

std::uint16_t ReadControlWord() noexcept;
std::uint16_t ReadStatusWord() noexcept;
}  // namespace x87

// Resets the unit: empty register stack, clear flags, kControlWord loaded.
// Called at start-up and after every floating-point failure.
void InitFloatingPoint() noexcept;

namespace detail {
// Whether arithmetic leaves status flags behind: the unit keeps sticky flags, which every inexact
// step sets.
inline constexpr bool kUnitFlags = true;

// Throws EInvalidOp, EZeroDivide or EOverflow for the raising flag in
// `status` after resetting the unit.
[[noreturn]] void RaiseFloatingPointFault(std::uint16_t status);

enum class Operation { kAdd, kSubtract, kMultiply, kDivide };

// Repeats an operation whose result came out infinite or NaN, this time
// between a flag clear and a status read, and raises the fault that the unit
// reports; without one (operands already infinite) it returns the result.
Extended RepeatWithStatus(Operation operation, Extended a, Extended b);

// Quiet comparisons: they neither trap nor depend on the status word.
inline bool IsFinite(Extended x) noexcept {
  return __builtin_isless(__builtin_fabsl(x), __builtin_huge_vall());
}
inline bool IsInfinite(Extended x) noexcept { return __builtin_isinf(x); }
inline Extended Abs(Extended x) noexcept { return __builtin_fabsl(x); }

// m * 2^e, exact for every normal result; scaling by 2^64 a step at a time
// keeps each intermediate between m and the result.
constexpr Extended MakeExtended(std::uint64_t m, int e) noexcept {
  Extended value = static_cast<Extended>(m);
  for (; e >= 64; e -= 64) value *= 0x1p64L;
  for (; e <= -64; e += 64) value *= 0x1p-64L;
  Extended step = 1;
  for (int i = 0; i < (e < 0 ? -e : e); ++i) step *= 2;
  return e < 0 ? value / step : value * step;
}

// x rounded to an integer under the unit's rounding (to nearest, ties to
// even) in one instruction; a C++ conversion would truncate and reload the
// control word twice. |x| < 2^63.
inline std::int64_t RoundToInteger(Extended x) noexcept {
  std::int64_t integer;
  asm("fistpll %0" : "=m"(integer) : "t"(x) : "st");
  return integer;
}

// The program's control word, loaded only when another is in force: a load
// costs more than the read. Stale flags need no clearing, as a checked
// operation reads only the flags of its own repeated instruction.
inline void LoadProgramControlWord() noexcept {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  if (word != x87::kControlWord) asm volatile("fldcw %0" : : "m"(x87::kControlWord));
}

inline void ClearFloatingPointFlags() noexcept { asm volatile("fnclex"); }

inline bool ProgramControlWordLoaded() noexcept {
  return x87::ReadControlWord() == x87::kControlWord;
}

// The parse runs under the program's control word whatever word its caller
// keeps, and hands the caller's word back with the flags clear, also when it
// throws.
class FloatingPointScope {
 public:
  FloatingPointScope() noexcept {
    asm volatile("fnstcw %0" : "=m"(caller_));
    if (caller_ != x87::kControlWord) asm volatile("fldcw %0" : : "m"(x87::kControlWord));
  }
  // A flag clear costs several times a status read (about 58 cycles against
  // a few on AMD Zen 5), and a parse whose value is computed in integers sets
  // no flag: the flags are cleared only when some flag, of the parse or of
  // the caller, is set.
  ~FloatingPointScope() {
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=a"(status));
    if ((status & x87::kAnyFlag) != 0) ClearFloatingPointFlags();
    if (caller_ != x87::kControlWord) asm volatile("fldcw %0" : : "m"(caller_));
  }
  FloatingPointScope(const FloatingPointScope&) = delete;
  FloatingPointScope& operator=(const FloatingPointScope&) = delete;

 private:
  std::uint16_t caller_;
};

inline bool ProgramEnvironmentLoaded() noexcept {
  return ProgramControlWordLoaded() && (x87::ReadStatusWord() & x87::kRaising) == 0;
}
}  // namespace detail

// One x87 instruction per operation, in asm so that the compiler can neither
// move, fuse nor re-round it and -O0 and -O2 give the same bits. st(0) = a,
// st(1) = b; the popping forms leave the result in st(0): faddp b + a,
// fsubp a - b, fmulp b * a, fdivp a / b (GNU as swaps Intel's reverse forms).
// With the faults masked, an invalid operation gives a NaN and a division by
// zero or an overflow an infinity, so a finite result proves that nothing
// raised; only a non-finite one is repeated to read the status word, which
// would otherwise stall every operation.
#define LUNTRAM_X87_CHECKED_OP(insn, operation)                          \
  Extended result;                                                       \
  asm volatile(insn : "=t"(result) : "0"(a), "u"(b) : "st(1)");          \
  if (!detail::IsFinite(result)) [[unlikely]]                            \
    return detail::RepeatWithStatus(detail::Operation::operation, a, b); \
  return result

inline Extended Add(Extended a, Extended b) { LUNTRAM_X87_CHECKED_OP("faddp", kAdd); }
inline Extended Sub(Extended a, Extended b) { LUNTRAM_X87_CHECKED_OP("fsubp", kSubtract); }
inline Extended Mul(Extended a, Extended b) { LUNTRAM_X87_CHECKED_OP("fmulp", kMultiply); }
inline Extended Div(Extended a, Extended b) { LUNTRAM_X87_CHECKED_OP("fdivp", kDivide); }

#undef LUNTRAM_X87_CHECKED_OP

// The significand occupies bytes 0..7, the sign and exponent bytes 8..9.
inline ExtendedBits BitsOf(Extended value) noexcept {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &value, sizeof bits.significand);
  std::memcpy(&bits.sign_exponent, reinterpret_cast<const char*>(&value) + 8,
              sizeof bits.sign_exponent);
  return bits;
}

inline Extended FromBits(ExtendedBits bits) noexcept {
  Extended value = 0;
  std::memcpy(&value, &bits.significand, sizeof bits.significand);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &bits.sign_exponent, sizeof bits.sign_exponent);
  return value;
}

}  // namespace luntram
