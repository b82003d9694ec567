// The x87 unit and the software arithmetic side by side on raw operand
// bits, for the differential test and its fuzz target. x86 only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "luntram/extended_bits.h"
#include "luntram/soft_extended.h"

namespace luntram::test {

enum class Op { kAdd, kSub, kMul, kDiv };
inline constexpr Op kOperations[] = {Op::kAdd, Op::kSub, Op::kMul, Op::kDiv};
inline const char* OpName(Op op) {
  constexpr const char* kNames[] = {"Add", "Sub", "Mul", "Div"};
  return kNames[static_cast<int>(op)];
}

// x87 status flags of the three faults that raise.
inline constexpr unsigned kRaisingFlags = soft::kInvalid | soft::kZeroDivide | soft::kOverflow;

// Loads the operands as 80-bit images (no conversion touches them), clears
// the flags, runs one instruction under the program's control word and reads
// the status word: st(0) = a, st(1) = b, as the x87 backend issues them.
inline soft::Result X87Operation(Op op, ExtendedBits a, ExtendedBits b) {
  unsigned char ma[10], mb[10], out[10];
  std::memcpy(ma, &a.significand, 8);
  std::memcpy(ma + 8, &a.sign_exponent, 2);
  std::memcpy(mb, &b.significand, 8);
  std::memcpy(mb + 8, &b.sign_exponent, 2);
  const std::uint16_t word = 0x037F;
  std::uint16_t status = 0;
#define LUNTRAM_X87_RAW(insn)                                             \
  asm volatile("fldcw %[cw]\n\tfldt %[b]\n\tfldt %[a]\n\tfnclex\n\t" insn \
               "\n\tfnstsw %%ax\n\tfstpt %[out]"                          \
               : [out] "=m"(out), "=a"(status)                            \
               : [a] "m"(ma), [b] "m"(mb), [cw] "m"(word)                 \
               : "st", "st(1)")
  switch (op) {
    case Op::kAdd:
      LUNTRAM_X87_RAW("faddp");
      break;
    case Op::kSub:
      LUNTRAM_X87_RAW("fsubp");
      break;
    case Op::kMul:
      LUNTRAM_X87_RAW("fmulp");
      break;
    case Op::kDiv:
      LUNTRAM_X87_RAW("fdivp");
      break;
  }
#undef LUNTRAM_X87_RAW
  asm volatile("fnclex");
  soft::Result result{};
  std::memcpy(&result.bits.significand, out, 8);
  std::memcpy(&result.bits.sign_exponent, out + 8, 2);
  result.faults = status & kRaisingFlags;
  return result;
}

inline std::int64_t X87RoundToInteger(ExtendedBits x) {
  unsigned char mx[10];
  std::memcpy(mx, &x.significand, 8);
  std::memcpy(mx + 8, &x.sign_exponent, 2);
  const std::uint16_t word = 0x037F;
  std::int64_t integer = 0;
  asm volatile("fldcw %[cw]\n\tfldt %[x]\n\tfistpll %[out]\n\tfnclex"
               : [out] "=m"(integer)
               : [x] "m"(mx), [cw] "m"(word)
               : "st");
  return integer;
}

inline soft::Result SoftOperation(Op op, ExtendedBits a, ExtendedBits b) {
  switch (op) {
    case Op::kAdd:
      return soft::Add(a, b);
    case Op::kSub:
      return soft::Sub(a, b);
    case Op::kMul:
      return soft::Mul(a, b);
    case Op::kDiv:
      break;
  }
  return soft::Div(a, b);
}

inline bool SameResult(const soft::Result& x, const soft::Result& y) {
  return x.bits.significand == y.bits.significand && x.bits.sign_exponent == y.bits.sign_exponent &&
         x.faults == y.faults;
}

struct DifferentialCount {
  std::size_t operations = 0;
  std::size_t mismatches = 0;
};

inline void PrintBits(const char* label, ExtendedBits x) {
  std::fprintf(stderr, " %s {0x%04X, 0x%016llX}", label, unsigned{x.sign_exponent},
               static_cast<unsigned long long>(x.significand));
}

// False (after printing the case) on the first difference.
inline bool CheckAllOperations(ExtendedBits a, ExtendedBits b, DifferentialCount& count) {
  for (const Op op : kOperations) {
    const soft::Result expected = X87Operation(op, a, b);
    const soft::Result got = SoftOperation(op, a, b);
    ++count.operations;
    if (SameResult(expected, got)) continue;
    ++count.mismatches;
    std::fprintf(stderr, "%s:", OpName(op));
    PrintBits("a", a);
    PrintBits("b", b);
    PrintBits("x87", expected.bits);
    std::fprintf(stderr, " faults 0x%X;", expected.faults);
    PrintBits("soft", got.bits);
    std::fprintf(stderr, " faults 0x%X\n", got.faults);
    return false;
  }
  return true;
}

inline bool CheckRoundToInteger(ExtendedBits x) {
  const std::int64_t expected = X87RoundToInteger(x);
  const std::int64_t got = soft::RoundToInteger(x);
  if (expected == got) return true;
  std::fprintf(stderr, "RoundToInteger:");
  PrintBits("x", x);
  std::fprintf(stderr, " x87 %lld soft %lld\n", static_cast<long long>(expected),
               static_cast<long long>(got));
  return false;
}

inline ExtendedBits Make(std::uint16_t sign_exponent, std::uint64_t significand) {
  return {sign_exponent, significand};
}

// Zeros, denormals, pseudo-denormals, the normal range's ends, the overflow
// threshold, powers of two, values whose sums and products tie, powers of
// ten, infinities, NaNs of both kinds and the encodings the x87 refuses;
// each with both signs.
inline std::vector<ExtendedBits> EdgeOperands() {
  std::vector<ExtendedBits> positive = {
      Make(0x0000, 0),  // zero
      Make(0x0000, 1),  // smallest denormal
      Make(0x0000, 2),
      Make(0x0000, 3),
      Make(0x0000, 0x7FFFFFFFFFFFFFFF),  // largest denormal
      Make(0x0000, 0x4000000000000000),
      Make(0x0000, 0x0000000100000001),
      Make(0x0000, 0x8000000000000000),  // pseudo-denormal
      Make(0x0000, 0xFFFFFFFFFFFFFFFF),  // pseudo-denormal
      Make(0x0001, 0x8000000000000000),  // smallest normal
      Make(0x0001, 0x8000000000000001),
      Make(0x0002, 0x8000000000000000),
      Make(0x003F, 0x8000000000000000),
      Make(0x0040, 0xC000000000000000),
      Make(0x3FBF, 0x8000000000000000),  // 2^-64
      Make(0x3FBE, 0x8000000000000000),  // 2^-65
      Make(0x3FBF, 0xC000000000000000),
      Make(0x3FFE, 0x8000000000000000),  // 0.5
      Make(0x3FFE, 0xFFFFFFFFFFFFFFFF),
      Make(0x3FFF, 0x8000000000000000),  // 1
      Make(0x3FFF, 0x8000000000000001),  // 1 + 2^-63
      Make(0x3FFF, 0x8000000000000002),
      Make(0x3FFF, 0x8000000100000000),  // 1 + 2^-32
      Make(0x3FFF, 0xFFFFFFFFFFFFFFFF),
      Make(0x3FFF, 0xC000000000000000),  // 1.5
      Make(0x4000, 0x8000000000000000),  // 2
      Make(0x4000, 0xC000000000000000),  // 3
      Make(0x4002, 0xA000000000000000),  // 10
      Make(0x3FFB, 0xCCCCCCCCCCCCCCCD),  // 0.1
      Make(0x3FFF, 0xA666666666666666),  // 1.3
      Make(0x3FF4, 0x83126E978D4FDF3B),  // 0.0005
      Make(0x403E, 0x8000000000000000),  // 2^63
      Make(0x403E, 0xFFFFFFFFFFFFFFFF),  // 2^64 - 1
      Make(0x403F, 0x8000000000000000),  // 2^64
      Make(0x4034, 0xDE0B6B3A76400000),  // 1e18
      Make(0x4AF0, 0xC976758681750C17),  // 1e1024
      Make(0x7B52, 0xAE3511626ED559F0),  // 1e4608
      Make(0x7FFD, 0xFFFFFFFFFFFFFFFF),
      Make(0x7FFE, 0x8000000000000000),
      Make(0x7FFE, 0xFFFFFFFFFFFFFFFE),
      Make(0x7FFE, 0xFFFFFFFFFFFFFFFF),  // largest finite
      Make(0x7FFF, 0x8000000000000000),  // infinity
      Make(0x7FFF, 0xC000000000000000),  // quiet NaN
      Make(0x7FFF, 0xC000000000000001),
      Make(0x7FFF, 0xFFFFFFFFFFFFFFFF),
      Make(0x7FFF, 0xA000000000000000),  // signalling NaN
      Make(0x7FFF, 0x8000000000000001),
      Make(0x7FFF, 0xBFFFFFFFFFFFFFFF),
      Make(0x7FFF, 0x0000000000000000),  // pseudo-infinity
      Make(0x7FFF, 0x4000000000000000),  // pseudo-NaN
      Make(0x7FFF, 0x0000000000000001),
      Make(0x3FFF, 0x0000000000000000),  // pseudo-zero
      Make(0x3FFF, 0x4000000000000000),  // unnormal
      Make(0x0001, 0x7FFFFFFFFFFFFFFF),  // unnormal
      Make(0x7FFE, 0x7FFFFFFFFFFFFFFF),  // unnormal
  };
  std::vector<ExtendedBits> all;
  for (const ExtendedBits& x : positive) {
    all.push_back(x);
    all.push_back(Make(static_cast<std::uint16_t>(x.sign_exponent | kSignBit), x.significand));
  }
  return all;
}

// xorshift64*: the same operands on every run and every machine.
class OperandGenerator {
 public:
  explicit OperandGenerator(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1DULL;
  }

  std::pair<ExtendedBits, ExtendedBits> NextPair() {
    const ExtendedBits a = Operand();
    ExtendedBits b = Operand();
    // Half the time b lies near a in exponent (cancellation, ties, carries),
    // or near the exponent that puts a product or quotient at an edge.
    switch (Next() % 6) {
      case 0:
      case 1: {
        const int delta = int(Next() % 140) - 70;
        b.sign_exponent = ClampExponent(b.sign_exponent, (a.sign_exponent & kExponentMask) + delta);
        break;
      }
      case 2: {
        // Product near the overflow threshold or the denormal range.
        const int target = (Next() & 1) ? 0x7FFE + kExponentBias : 0 + kExponentBias;
        const int delta = int(Next() % 130) - 65;
        b.sign_exponent =
            ClampExponent(b.sign_exponent, target - (a.sign_exponent & kExponentMask) + delta);
        break;
      }
      default:
        break;
    }
    return {a, b};
  }

  // Pairs where the one- and two-word forms of the common case meet the
  // general one: exponents 0 to 2 or 62 to 65 apart with significands equal
  // or a few units apart (sums that carry, differences that cancel to any
  // depth), and products and quotients one step either side of the normal
  // range.
  std::pair<ExtendedBits, ExtendedBits> EdgePair() {
    ExtendedBits a = Operand();
    ExtendedBits b = Operand();
    const int biased_a = a.sign_exponent & kExponentMask;
    switch (Next() % 4) {
      case 0:
      case 1: {
        constexpr int kDistances[] = {0, 0, 1, 1, 2, 62, 63, 64, 65};
        const int distance = kDistances[Next() % std::size(kDistances)];
        b.sign_exponent = ClampExponent(b.sign_exponent, biased_a - distance);
        if (Next() % 2) b.significand = a.significand + (Next() % 5) - 2;
        if (Next() % 4 == 0) b.significand = ~std::uint64_t{0} - (Next() % 3);
        break;
      }
      case 2: {
        // Near the largest and the smallest normal exponents.
        const int top = (Next() & 1) ? 0x7FFE - int(Next() % 3) : 1 + int(Next() % 66);
        a.sign_exponent = ClampExponent(a.sign_exponent, top);
        b.sign_exponent = ClampExponent(b.sign_exponent, top - int(Next() % 3));
        if (Next() % 2) b.significand = a.significand ^ (Next() % 8);
        break;
      }
      default: {
        // A product's or a quotient's exponent at an end of the normal range.
        const int end = (Next() & 1) ? 0x7FFE : 1;
        const int step = int(Next() % 5) - 2;
        const int exponent = (Next() & 1) ? end + kExponentBias - biased_a + step
                                          : biased_a + kExponentBias - end + step;
        b.sign_exponent = ClampExponent(b.sign_exponent, exponent);
        break;
      }
    }
    return {a, b};
  }

  // Values around integers up to 2^63 and around halves.
  ExtendedBits NearInteger() {
    ExtendedBits x = Operand();
    const int exponent = kExponentBias - 2 + int(Next() % 66);
    x.sign_exponent = static_cast<std::uint16_t>((x.sign_exponent & kSignBit) | exponent);
    x.significand |= kIntegerBit;
    return x;
  }

 private:
  static std::uint16_t ClampExponent(std::uint16_t sign_exponent, int exponent) {
    if (exponent < 0) exponent = 0;
    if (exponent > 0x7FFF) exponent = 0x7FFF;
    return static_cast<std::uint16_t>((sign_exponent & kSignBit) | exponent);
  }

  std::uint64_t Significand() {
    const std::uint64_t r = Next();
    switch (Next() % 8) {
      case 0:
        return r;  // any bits, integer bit clear included
      case 1: {
        // A short significand: exact products and sums, ties.
        const int keep = 1 + int(Next() % 40);
        return (r | kIntegerBit) & ~(~std::uint64_t{0} >> keep);
      }
      case 2:
        return kIntegerBit | (~std::uint64_t{0} >> (1 + Next() % 63));  // runs of ones
      case 3:
        return kIntegerBit | (std::uint64_t{1} << (Next() % 63));
      default:
        return r | kIntegerBit;
    }
  }

  ExtendedBits Operand() {
    const std::uint64_t choice = Next();
    const auto sign = static_cast<std::uint16_t>((choice & 1) ? kSignBit : 0);
    int exponent;
    switch ((choice >> 1) % 8) {
      case 0:
        exponent = int(Next() % 0x8000);  // anything, NaNs included
        break;
      case 1:
        exponent = int(Next() % 70);  // denormals and the smallest normals
        break;
      case 2:
        exponent = 0x7FFF - int(Next() % 70);  // the largest values
        break;
      default:
        exponent = kExponentBias - 80 + int(Next() % 160);  // everyday magnitudes
        break;
    }
    std::uint64_t significand = Significand();
    if (exponent == 0 && (Next() % 4) != 0) significand &= ~kIntegerBit;  // mostly true denormals
    return {static_cast<std::uint16_t>(sign | static_cast<std::uint16_t>(exponent)), significand};
  }

  std::uint64_t state_;
};

}  // namespace luntram::test
