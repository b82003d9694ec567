#include "luntram/order_form.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <string_view>

#include "digits.h"

namespace luntram {
namespace {

constexpr int kLotDigits = 15;
constexpr int kSignificandFractionBits = 63;
// 2^56 < 10^17, the largest factor MultiplyAdd takes.
constexpr int kDoublingsPerStep = 56;

// Unsigned integers as decimal digit strings, most significant first: the
// numbers here reach far beyond 64 bits only for absurd prices, and strings
// keep the few operations plain.
using Digits = std::string;

// Without leading zeros; zero is "0". (Assigning a literal here makes
// GCC 12 at -O2 warn falsely, -Wrestrict.)
void Normalize(Digits& n) {
  const std::size_t first = n.find_first_not_of('0');
  if (first == Digits::npos)
    n.assign(1, '0');
  else
    n.erase(0, first);
}

bool IsZero(const Digits& n) { return n == "0"; }

// n * factor + carry in place (factor < 10^17, so that each step fits).
void MultiplyAdd(Digits& n, std::uint64_t factor, std::uint64_t carry = 0) {
  for (std::size_t i = n.size(); i-- > 0;) {
    const std::uint64_t d = std::uint64_t(n[i] - '0') * factor + carry;
    n[i] = char('0' + d % 10);
    carry = d / 10;
  }
  for (; carry != 0; carry /= 10) n.insert(n.begin(), char('0' + carry % 10));
  Normalize(n);
}

// n / divisor in place (divisor < 10^17); returns the remainder.
std::uint64_t Divide(Digits& n, std::uint64_t divisor) {
  std::uint64_t remainder = 0;
  for (char& c : n) {
    const std::uint64_t d = remainder * 10 + std::uint64_t(c - '0');
    c = char('0' + d / divisor);
    remainder = d % divisor;
  }
  Normalize(n);
  return remainder;
}

// "123" with 2 places gives "1.23", with 4 "0.0123".
std::string WithPoint(Digits n, int places, bool negative) {
  if (places > 0) {
    if (n.size() <= std::size_t(places)) n.insert(0, std::size_t(places) + 1 - n.size(), '0');
    n.insert(n.size() - std::size_t(places), 1, '.');
  }
  if (negative) n.insert(n.begin(), '-');
  return n;
}

const char* NonFinite(const Extended& value) {
  const ExtendedBits bits = BitsOf(value);
  if ((bits.sign_exponent & kExponentMask) != kExponentMask) return nullptr;
  if (bits.significand == kIntegerBit || (bits.significand & kIntegerBit) == 0)
    return (bits.sign_exponent & kSignBit) ? "-INF" : "INF";
  return "NAN";
}

// A finite value as the decimal digits of its lot form: value = +-n * 10^power.
struct Decimal {
  Digits n = "0";
  int power = 0;
  bool negative = false;
};

Decimal LotDecimal(const Extended& value) {
  const detail::DigitRecord record =
      detail::GenerateDigits(value, kLotDigits, detail::kNoDecimalLimit);
  Decimal decimal;
  if (record.count == 0) return decimal;
  decimal.n = Digits(record.Digits());
  decimal.power = record.exponent - int(record.count);
  decimal.negative = record.negative;
  return decimal;
}

}  // namespace

std::string OrderPrice(const Extended& price, int digits) {
  assert(digits >= 0 && digits <= kMaxOrderDigits);
  if (const char* text = NonFinite(price)) return text;
  const ExtendedBits bits = BitsOf(price);
  const int biased = bits.sign_exponent & kExponentMask;
  // |price| = significand * 2^power exactly; a denormal has the exponent of
  // the smallest normal.
  const int power = std::max(biased, 1) - kExponentBias - kSignificandFractionBits;
  Digits n = std::to_string(bits.significand);
  for (int i = 0; i < digits; ++i) MultiplyAdd(n, 10);
  if (power >= 0) {
    // Doubled in steps of up to kDoublingsPerStep at once: one at a time is
    // quadratic in the length, about 16 000 passes over 4 900 digits for
    // each price near the largest value.
    for (int left = power; left > 0; left -= kDoublingsPerStep)
      MultiplyAdd(n, std::uint64_t(1) << std::min(left, kDoublingsPerStep));
  } else {
    // Halved -power times: the last bit shifted out is the half, the ones
    // before it whether anything lies beyond the half.
    bool half = false;
    bool beyond = false;
    for (int i = 0; i < -power && !(IsZero(n) && !half); ++i) {
      beyond = beyond || half;
      half = Divide(n, 2) != 0;
    }
    const bool odd = ((n.back() - '0') & 1) != 0;
    if (half && (beyond || odd)) MultiplyAdd(n, 1, 1);
  }
  return WithPoint(n, digits, (bits.sign_exponent & kSignBit) != 0 && !IsZero(n));
}

std::string OrderVolume(const Extended& lot, const Extended& step) {
  if (const char* text = NonFinite(lot)) return text;
  const Decimal l = LotDecimal(lot);
  assert(IsLotStep(step));
  const Decimal s = LotDecimal(step);
  const std::uint64_t step_units = std::stoull(s.n);
  // floor(l / s) = floor(l.n * 10^(l.power - s.power) / s.n); a negative
  // power divides first, which floors the same way.
  Digits count = l.n;
  if (l.power >= s.power) {
    count.append(std::size_t(l.power - s.power), '0');
    Normalize(count);
  } else {
    const std::size_t dropped = std::size_t(s.power - l.power);
    count.resize(dropped >= count.size() ? 0 : count.size() - dropped);
    Normalize(count);
  }
  Divide(count, step_units);
  MultiplyAdd(count, step_units);
  const int places = std::max(0, -s.power);
  if (s.power > 0) {
    count.append(std::size_t(s.power), '0');
    Normalize(count);
  }
  return WithPoint(count, places, l.negative && !IsZero(count));
}

bool IsLotStep(const Extended& step) {
  return step > 0 && NonFinite(step) == nullptr && !IsZero(LotDecimal(step).n);
}

}  // namespace luntram
