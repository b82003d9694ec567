#include "luntram/soft_extended.h"

#include <utility>

#include "luntram/wide.h"

#ifndef __SIZEOF_INT128__
#error "the software extended arithmetic needs unsigned __int128"
#endif

namespace luntram::soft {
namespace {

using U128 = luntram::detail::UInt128;
using luntram::detail::ShiftLeft;
using luntram::detail::ShiftRight;

constexpr int kMaxBiased = kExponentMask;
// A finite value is significand * 2^(biased - kLowestBitOffset).
constexpr int kLowestBitOffset = kExponentBias + 63;
// The x87's default NaN, the result of an invalid operation on non-NaNs.
constexpr ExtendedBits kIndefinite{kSignBit | kExponentMask, kIntegerBit | kQuietBit};

enum class Kind { kZero, kFinite, kInfinity, kNaN, kUnsupported };

struct Unpacked {
  Kind kind;
  bool negative;
  int exponent;               // finite: value = significand * 2^exponent
  std::uint64_t significand;  // finite: bit 63 set
};

Unpacked Unpack(ExtendedBits x) noexcept {
  const bool negative = x.sign_exponent & kSignBit;
  const int biased = x.sign_exponent & kExponentMask;
  const std::uint64_t s = x.significand;
  if (biased == kMaxBiased) {
    // Without the integer bit: a pseudo-infinity or pseudo-NaN.
    if (!(s & kIntegerBit)) return {Kind::kUnsupported, negative, 0, s};
    return {s == kIntegerBit ? Kind::kInfinity : Kind::kNaN, negative, 0, s};
  }
  if (biased == 0) {
    if (s == 0) return {Kind::kZero, negative, 0, 0};
    // Denormals and pseudo-denormals both scale as biased exponent 1.
    const int shift = std::countl_zero(s);
    return {Kind::kFinite, negative, 1 - kLowestBitOffset - shift, s << shift};
  }
  // Unnormals and pseudo-zeros: the x87 refuses them as operands.
  if (!(s & kIntegerBit)) return {Kind::kUnsupported, negative, 0, s};
  return {Kind::kFinite, negative, biased - kLowestBitOffset, s};
}

std::uint16_t Sign(bool negative) noexcept { return negative ? kSignBit : 0; }
Result Zero(bool negative) noexcept { return {{Sign(negative), 0}, 0}; }
Result Infinity(bool negative) noexcept {
  return {{static_cast<std::uint16_t>(Sign(negative) | kExponentMask), kIntegerBit}, 0};
}
Result Invalid() noexcept { return {kIndefinite, kInvalid}; }

bool IsNaNOrUnsupported(const Unpacked& x) noexcept { return x.kind >= Kind::kNaN; }

// An operand that is a NaN or unsupported decides the result: an unsupported
// one gives the default NaN; otherwise the NaN operand, or of two the quiet
// one, or of two alike the one with the larger significand (the positive one
// of equal significands), made quiet. A
// signalling NaN or an unsupported operand is an invalid operation.
Result PropagateNaN(ExtendedBits a, const Unpacked& ua, ExtendedBits b,
                    const Unpacked& ub) noexcept {
  if (ua.kind == Kind::kUnsupported || ub.kind == Kind::kUnsupported) return Invalid();
  const bool a_nan = ua.kind == Kind::kNaN;
  const bool b_nan = ub.kind == Kind::kNaN;
  const bool a_signalling = a_nan && !(a.significand & kQuietBit);
  const bool b_signalling = b_nan && !(b.significand & kQuietBit);
  ExtendedBits chosen = a_nan ? a : b;
  if (a_nan && b_nan) {
    if (a_signalling != b_signalling)
      chosen = a_signalling ? b : a;
    else if (b.significand != a.significand)
      chosen = b.significand > a.significand ? b : a;
    else
      chosen = (a.sign_exponent & kSignBit) ? b : a;
  }
  chosen.significand |= kQuietBit;
  return {chosen, a_signalling || b_signalling ? kInvalid : 0};
}

int BitWidth(U128 m) noexcept {
  const auto high = static_cast<std::uint64_t>(m >> 64);
  return high != 0 ? 128 - std::countl_zero(high)
                   : 64 - std::countl_zero(static_cast<std::uint64_t>(m));
}

// sign * m * 2^exponent (m != 0) rounded once to nearest, ties to even: to
// 64 bits, or below the smallest normal to the denormal grid (gradual
// underflow); beyond the largest finite value to an infinity with the
// overflow fault. Callers fold lost low bits into bit 0 of m, far below the
// rounding bit.
Result Round(bool negative, U128 m, int exponent) noexcept {
  const int shift = 128 - BitWidth(m);
  m = ShiftLeft(m, shift);
  exponent -= shift;
  // Now m's leading bit 127 has the weight 2^(exponent + 127).
  int biased = exponent + 127 + kExponentBias;
  int drop = 64;
  if (biased < 1) {
    drop += 1 - biased;
    biased = 0;
  }
  std::uint64_t significand = 0;
  bool up = false;
  if (drop == 64) {
    // A normal result, the common case: the high word is kept, the low word
    // is the rest.
    significand = luntram::detail::HighWord(m);
    const std::uint64_t rest = luntram::detail::LowWord(m);
    up = rest > kIntegerBit || (rest == kIntegerBit && (significand & 1));
  } else if (drop < 128) {
    significand = luntram::detail::LowWord(ShiftRight(m, drop));
    const U128 rest = m & (ShiftLeft(1, drop) - 1);
    const U128 half = ShiftLeft(1, drop - 1);
    up = rest > half || (rest == half && (significand & 1));
  } else {
    // Only when the leading bit is the rounding bit can the result be nonzero.
    up = drop == 128 && m > (U128{1} << 127);
  }
  if (up && ++significand == 0) {
    significand = kIntegerBit;
    ++biased;
  }
  // A denormal that rounds up to 2^63 is the smallest normal.
  if (biased == 0 && (significand & kIntegerBit)) biased = 1;
  if (biased >= kMaxBiased) return {Infinity(negative).bits, kOverflow};
  return {{static_cast<std::uint16_t>(Sign(negative) | biased), significand}, 0};
}

// The sum of two finite non-zero values significand * 2^exponent, both
// significands with their top bit set, a's magnitude the larger: the smaller
// one's bits shifted out are kept as one sticky bit.
Result AddOrdered(bool negative_a, int exponent_a, std::uint64_t significand_a, bool negative_b,
                  int exponent_b, std::uint64_t significand_b) noexcept {
  // 63 bits below each significand leave room for the rounding bit and a
  // sticky bit after a one-bit cancellation.
  const U128 large = U128{significand_a} << 63;
  U128 small = U128{significand_b} << 63;
  const int distance = exponent_a - exponent_b;
  if (distance >= 127) {
    small = 1;
  } else if (distance > 0) {
    // Only the significand's own bits below 2^(distance - 63) are lost.
    const bool lost = distance > 63 && (significand_b << (127 - distance)) != 0;
    small = ShiftRight(small, distance) | U128{lost};
  }
  const int exponent = exponent_a - 63;
  if (negative_a == negative_b) return Round(negative_a, large + small, exponent);
  // An exact zero difference is +0 under rounding to nearest.
  if (large == small) return Zero(false);
  return Round(negative_a, large - small, exponent);
}

// (x / y) * 2^exponent for two significands with their top bit set.
Result DivideFinite(bool negative, std::uint64_t x, std::uint64_t y, int exponent) noexcept {
  if (x >= y) {
    // x / y = 1 + (q + r / y) / 2^64: q's last bit is the rounding bit.
    const auto [q, r] = luntram::detail::DivideNormalized(luntram::detail::Words(x - y, 0), y);
    const U128 m = (U128{1} << 127) | (U128{q} << 63) | U128{r != 0};
    return Round(negative, m, exponent - 127);
  }
  // x / y = (q + r / y) / 2^64 with q >= 2^63: the remainder's share of a
  // unit, above, at or below one half, encoded in 64 low bits.
  const auto [q, r] = luntram::detail::DivideNormalized(luntram::detail::Words(x, 0), y);
  const U128 twice = U128{r} * 2;
  const std::uint64_t low = twice > y ? kIntegerBit | 1 : twice == y ? kIntegerBit : r != 0;
  return Round(negative, (U128{q} << 64) | low, exponent - 128);
}

}  // namespace

// Every operand pair: the general forms behind the ones in line.
Result detail::AddGeneral(Operand a, Operand b, bool subtract) noexcept {
  Unpacked ua = Unpack(a);
  Unpacked ub = Unpack(b);
  if (IsNaNOrUnsupported(ua) || IsNaNOrUnsupported(ub)) return PropagateNaN(a, ua, b, ub);
  ub.negative ^= subtract;
  if (ua.kind == Kind::kInfinity || ub.kind == Kind::kInfinity) {
    if (ua.kind == ub.kind && ua.negative != ub.negative) return Invalid();
    return Infinity(ua.kind == Kind::kInfinity ? ua.negative : ub.negative);
  }
  if (ua.kind == Kind::kZero && ub.kind == Kind::kZero) return Zero(ua.negative && ub.negative);
  // A denormal operand comes out re-encoded: a pseudo-denormal as a normal.
  if (ub.kind == Kind::kZero) return Round(ua.negative, ua.significand, ua.exponent);
  if (ua.kind == Kind::kZero) return Round(ub.negative, ub.significand, ub.exponent);
  if (ub.exponent > ua.exponent || (ub.exponent == ua.exponent && ub.significand > ua.significand))
    std::swap(ua, ub);
  return AddOrdered(ua.negative, ua.exponent, ua.significand, ub.negative, ub.exponent,
                    ub.significand);
}

Result detail::MulGeneral(Operand a, Operand b) noexcept {
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  if (IsNaNOrUnsupported(ua) || IsNaNOrUnsupported(ub)) return PropagateNaN(a, ua, b, ub);
  const bool negative = ua.negative != ub.negative;
  if (ua.kind == Kind::kInfinity || ub.kind == Kind::kInfinity) {
    if (ua.kind == Kind::kZero || ub.kind == Kind::kZero) return Invalid();
    return Infinity(negative);
  }
  if (ua.kind == Kind::kZero || ub.kind == Kind::kZero) return Zero(negative);
  return Round(negative, luntram::detail::MulWide(ua.significand, ub.significand),
               ua.exponent + ub.exponent);
}

Result detail::DivGeneral(Operand a, Operand b) noexcept {
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  if (IsNaNOrUnsupported(ua) || IsNaNOrUnsupported(ub)) return PropagateNaN(a, ua, b, ub);
  const bool negative = ua.negative != ub.negative;
  if (ua.kind == Kind::kInfinity)
    return ub.kind == Kind::kInfinity ? Invalid() : Infinity(negative);
  if (ub.kind == Kind::kInfinity) return Zero(negative);
  if (ub.kind == Kind::kZero) {
    if (ua.kind == Kind::kZero) return Invalid();
    return {Infinity(negative).bits, kZeroDivide};
  }
  if (ua.kind == Kind::kZero) return Zero(negative);
  return DivideFinite(negative, ua.significand, ub.significand, ua.exponent - ub.exponent);
}

std::int64_t RoundToInteger(Operand x) noexcept {
  constexpr std::int64_t kIndefiniteInteger = INT64_MIN;
  const Unpacked u = Unpack(x);
  if (u.kind == Kind::kZero) return 0;
  // From 2^63 up the magnitude does not fit (-2^63 gives INT64_MIN all the same).
  if (u.kind != Kind::kFinite || u.exponent >= 0) return kIndefiniteInteger;
  std::uint64_t magnitude = 0;
  if (u.exponent >= -64) {
    const int shift = -u.exponent;
    magnitude = shift == 64 ? 0 : u.significand >> shift;
    const std::uint64_t rest =
        shift == 64 ? u.significand : u.significand & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (magnitude & 1))) ++magnitude;
  }
  if (magnitude > std::uint64_t{INT64_MAX}) return kIndefiniteInteger;
  const auto integer = static_cast<std::int64_t>(magnitude);
  return u.negative ? -integer : integer;
}

Ordering Compare(Operand a, Operand b) noexcept {
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  if (IsNaNOrUnsupported(ua) || IsNaNOrUnsupported(ub)) return Ordering::kUnordered;
  const auto signum = [](const Unpacked& u) {
    return u.kind == Kind::kZero ? 0 : u.negative ? -1 : 1;
  };
  const int sa = signum(ua);
  const int sb = signum(ub);
  if (sa != sb) return sa < sb ? Ordering::kLess : Ordering::kGreater;
  // Same sign: compare magnitudes, zero < finite < infinity.
  int order = 0;
  if (ua.kind != ub.kind) {
    order = ua.kind < ub.kind ? -1 : 1;
  } else if (ua.kind == Kind::kFinite) {
    if (ua.exponent != ub.exponent)
      order = ua.exponent < ub.exponent ? -1 : 1;
    else if (ua.significand != ub.significand)
      order = ua.significand < ub.significand ? -1 : 1;
  }
  if (sa < 0) order = -order;
  return order < 0 ? Ordering::kLess : order > 0 ? Ordering::kGreater : Ordering::kEqual;
}

}  // namespace luntram::soft
