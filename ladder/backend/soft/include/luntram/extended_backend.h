// The software backend: Extended holds the 80-bit image and every operation
// is the portable arithmetic of luntram/soft_extended.h, which gives the x87
// unit's bits under the program's control word. There is no floating-point
// environment: the program's rounding is the only one, nothing outside can
// change it and no flag outlives an operation. Included by luntram/extended.h.
#pragma once

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

#include "luntram/extended_bits.h"
#include "luntram/soft_extended.h"

namespace luntram {

class Extended {
 public:
  constexpr Extended() noexcept : Extended(ExtendedBits{0, 0}) {}
  // Every integer of up to 64 bits is exact.
  template <std::integral Integer>
  constexpr Extended(Integer value) noexcept  // NOLINT(google-explicit-constructor)
      : Extended(soft::FromInteger(Magnitude(value), value < 0)) {}
  // The host's floating literals (test tables, constants): the nearest
  // extended value, ties to even. No arithmetic of the core passes here.
  constexpr Extended(long double value) noexcept  // NOLINT(google-explicit-constructor)
      : Extended(FromHost(value)) {}
  constexpr Extended(double value) noexcept  // NOLINT(google-explicit-constructor)
      : Extended(static_cast<long double>(value)) {}

  // The host's long double, for the C library's printf and strtold peers:
  // exact where it has 64 significand bits or more (x86, aarch64).
  explicit operator long double() const noexcept {
    const int biased = sign_exponent_ & kExponentMask;
    long double magnitude;
    if (biased == kExponentMask)
      magnitude = significand_ == kIntegerBit ? std::numeric_limits<long double>::infinity()
                                              : std::numeric_limits<long double>::quiet_NaN();
    else
      magnitude = std::ldexp(static_cast<long double>(significand_),
                             (biased == 0 ? 1 : biased) - kExponentBias - 63);
    return (sign_exponent_ & kSignBit) ? -magnitude : magnitude;
  }

  static constexpr Extended FromImage(ExtendedBits bits) noexcept { return Extended(bits); }
  constexpr ExtendedBits Image() const noexcept { return {sign_exponent_, significand_}; }

  // Changes the sign bit only, NaNs included, as the x87's fchs does.
  constexpr Extended operator-() const noexcept {
    return FromImage({static_cast<std::uint16_t>(sign_exponent_ ^ kSignBit), significand_});
  }

  // Faults ignored, as with masked x87 faults: the result is what the unit
  // would store (an infinity, the default NaN, ...). Always in line: the
  // common case is a few dozen instructions, and as a call of its own each
  // operation of a chain of them also saved and restored registers.
  [[gnu::always_inline]] friend Extended operator+(Extended a, Extended b) noexcept {
    return Of(soft::Add(a.Image(), b.Image()));
  }
  [[gnu::always_inline]] friend Extended operator-(Extended a, Extended b) noexcept {
    return Of(soft::Sub(a.Image(), b.Image()));
  }
  [[gnu::always_inline]] friend Extended operator*(Extended a, Extended b) noexcept {
    return Of(soft::Mul(a.Image(), b.Image()));
  }
  [[gnu::always_inline]] friend Extended operator/(Extended a, Extended b) noexcept {
    return Of(soft::Div(a.Image(), b.Image()));
  }
  Extended& operator+=(Extended b) noexcept { return *this = *this + b; }
  Extended& operator-=(Extended b) noexcept { return *this = *this - b; }
  Extended& operator*=(Extended b) noexcept { return *this = *this * b; }
  Extended& operator/=(Extended b) noexcept { return *this = *this / b; }

  // IEEE comparisons: a NaN is unordered, -0 equals +0.
  friend bool operator==(Extended a, Extended b) noexcept {
    return soft::Compare(a.Image(), b.Image()) == soft::Ordering::kEqual;
  }
  friend bool operator<(Extended a, Extended b) noexcept {
    return soft::Compare(a.Image(), b.Image()) == soft::Ordering::kLess;
  }
  friend bool operator>(Extended a, Extended b) noexcept { return b < a; }
  friend bool operator<=(Extended a, Extended b) noexcept {
    const soft::Ordering order = soft::Compare(a.Image(), b.Image());
    return order == soft::Ordering::kLess || order == soft::Ordering::kEqual;
  }
  friend bool operator>=(Extended a, Extended b) noexcept { return b <= a; }

 private:
  constexpr explicit Extended(ExtendedBits bits) noexcept
      : significand_(bits.significand), sign_exponent_(bits.sign_exponent) {}

  template <std::integral Integer>
  static constexpr std::uint64_t Magnitude(Integer value) noexcept {
    const auto wide = static_cast<std::uint64_t>(value);
    if constexpr (std::is_signed_v<Integer>) return value < 0 ? 0 - wide : wide;
    return wide;
  }

  static Extended Of(const soft::Result& result) noexcept { return FromImage(result.bits); }

  // Scales by powers of two, which is exact in any binary format, into
  // [2^63, 2^64) (or the denormal grid), then rounds the fraction left over.
  static constexpr ExtendedBits FromHost(long double value) noexcept {
    if (__builtin_isnan(value)) return {kExponentMask, kIntegerBit | kQuietBit};
    const std::uint16_t sign = __builtin_copysignl(1.0L, value) < 0 ? kSignBit : 0;
    if (__builtin_isinf(value))
      return {static_cast<std::uint16_t>(sign | kExponentMask), kIntegerBit};
    long double m = value < 0 ? -value : value;
    if (m == 0) return {sign, 0};
    constexpr long double kTwo64 = 18446744073709551616.0L;
    int exponent = 0;  // value = m * 2^exponent
    for (; m >= kTwo64; exponent += 64) m /= kTwo64;
    for (; m < 1; exponent -= 64) m *= kTwo64;
    for (; m >= kTwo64 / 2; ++exponent) m /= 2;
    for (; m < kTwo64 / 2; --exponent) m *= 2;
    int biased = exponent + 63 + kExponentBias;
    if (biased < 1) {
      for (; biased < 1; ++biased) m /= 2;
      biased = 0;
    }
    auto significand = static_cast<std::uint64_t>(m);
    const long double rest = m - static_cast<long double>(significand);
    if (rest > 0.5L || (rest == 0.5L && (significand & 1))) {
      if (++significand == 0) {
        significand = kIntegerBit;
        ++biased;
      }
    }
    if (biased == 0 && (significand & kIntegerBit)) biased = 1;
    if (biased >= kExponentMask)
      return {static_cast<std::uint16_t>(sign | kExponentMask), kIntegerBit};
    return {static_cast<std::uint16_t>(sign | biased), significand};
  }

  // In memory as the x87 unit stores the value, significand first: the
  // formatting reads its bytes in place.
  std::uint64_t significand_;
  std::uint16_t sign_exponent_;
};

// Nothing to reset: the software arithmetic has no state.
inline void InitFloatingPoint() noexcept {}

namespace detail {
// Whether arithmetic leaves status flags behind: no flag outlives its operation here.
inline constexpr bool kUnitFlags = false;

// Throws EInvalidOp, EZeroDivide or EOverflow for the first fault in `faults`.
[[noreturn]] void RaiseFloatingPointFault(unsigned faults);

inline Extended Checked(const soft::Result& result) {
  if (result.faults != 0) [[unlikely]]
    RaiseFloatingPointFault(result.faults);
  return Extended::FromImage(result.bits);
}

inline bool IsFinite(Extended x) noexcept {
  return (x.Image().sign_exponent & kExponentMask) != kExponentMask;
}
inline bool IsInfinite(Extended x) noexcept {
  const ExtendedBits bits = x.Image();
  return (bits.sign_exponent & kExponentMask) == kExponentMask && bits.significand == kIntegerBit;
}
inline Extended Abs(Extended x) noexcept {
  const ExtendedBits bits = x.Image();
  return Extended::FromImage(
      {static_cast<std::uint16_t>(bits.sign_exponent & kExponentMask), bits.significand});
}

// m * 2^e for a normal result.
constexpr Extended MakeExtended(std::uint64_t m, int e) noexcept {
  const int shift = std::countl_zero(m);
  return Extended::FromImage(
      {static_cast<std::uint16_t>(e - shift + 63 + kExponentBias), m << shift});
}

inline std::int64_t RoundToInteger(Extended x) noexcept { return soft::RoundToInteger(x.Image()); }

inline void LoadProgramControlWord() noexcept {}
inline void ClearFloatingPointFlags() noexcept {}
inline bool ProgramControlWordLoaded() noexcept { return true; }

// No environment to save or load.
class FloatingPointScope {
 public:
  FloatingPointScope() noexcept {}  // NOLINT: user-provided, so a scope is no unused variable
  ~FloatingPointScope() {}
  FloatingPointScope(const FloatingPointScope&) = delete;
  FloatingPointScope& operator=(const FloatingPointScope&) = delete;
};

inline bool ProgramEnvironmentLoaded() noexcept { return true; }
}  // namespace detail

inline Extended Add(Extended a, Extended b) {
  return detail::Checked(soft::Add(a.Image(), b.Image()));
}
inline Extended Sub(Extended a, Extended b) {
  return detail::Checked(soft::Sub(a.Image(), b.Image()));
}
inline Extended Mul(Extended a, Extended b) {
  return detail::Checked(soft::Mul(a.Image(), b.Image()));
}
inline Extended Div(Extended a, Extended b) {
  return detail::Checked(soft::Div(a.Image(), b.Image()));
}

inline ExtendedBits BitsOf(Extended value) noexcept { return value.Image(); }
inline Extended FromBits(ExtendedBits bits) noexcept { return Extended::FromImage(bits); }

}  // namespace luntram

// The x87 format's limits, as std::numeric_limits<long double> gives them there.
template <>
class std::numeric_limits<luntram::Extended> {
  using E = luntram::Extended;
  static constexpr E Image(std::uint16_t sign_exponent, std::uint64_t significand) noexcept {
    return E::FromImage({sign_exponent, significand});
  }

 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr bool has_signaling_NaN = true;
  static constexpr float_denorm_style has_denorm = denorm_present;
  static constexpr bool has_denorm_loss = false;
  static constexpr float_round_style round_style = round_to_nearest;
  static constexpr bool is_iec559 = true;
  static constexpr bool is_bounded = true;
  static constexpr bool is_modulo = false;
  static constexpr int digits = 64;
  static constexpr int digits10 = 18;
  static constexpr int max_digits10 = 21;
  static constexpr int radix = 2;
  static constexpr int min_exponent = -16381;
  static constexpr int min_exponent10 = -4931;
  static constexpr int max_exponent = 16384;
  static constexpr int max_exponent10 = 4932;
  static constexpr bool traps = false;
  static constexpr bool tinyness_before = true;

  static constexpr E min() noexcept { return Image(0x0001, 0x8000000000000000); }
  static constexpr E lowest() noexcept { return Image(0xFFFE, 0xFFFFFFFFFFFFFFFF); }
  static constexpr E max() noexcept { return Image(0x7FFE, 0xFFFFFFFFFFFFFFFF); }
  static constexpr E epsilon() noexcept { return Image(0x3FC0, 0x8000000000000000); }
  static constexpr E round_error() noexcept { return Image(0x3FFE, 0x8000000000000000); }
  static constexpr E infinity() noexcept { return Image(0x7FFF, 0x8000000000000000); }
  static constexpr E quiet_NaN() noexcept { return Image(0x7FFF, 0xC000000000000000); }
  static constexpr E signaling_NaN() noexcept { return Image(0x7FFF, 0xA000000000000000); }
  static constexpr E denorm_min() noexcept { return Image(0x0000, 0x0000000000000001); }
};
