#include "digits.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "pow10.h"

namespace luntram::detail {
namespace {

// 19728 / 65536 lies just below log10(2): D is the decimal exponent of the
// value or one less (for magnitudes of at least 2^-680).
constexpr int kLog10Of2Times65536 = 19728;
constexpr std::int64_t kTenTo18 = 1000000000000000000;
constexpr std::uint64_t kSignificandIntegerBit = std::uint64_t{1} << 63;

// 10^k for k = 0..17, the divisors that take the head off the 18-digit string.
constexpr std::array<std::uint64_t, 18> kPow10U64 = [] {
  std::array<std::uint64_t, 18> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
  return powers;
}();

void MarkNonFinite(const ExtendedBits& bits, DigitRecord& record) noexcept {
  const bool integer_bit = bits.significand & kSignificandIntegerBit;
  if (bits.significand == kSignificandIntegerBit || !integer_bit) {
    record.exponent = DigitRecord::kInfinity;
    record.negative = bits.sign_exponent & kSignBit;
  } else {
    record.exponent = DigitRecord::kNotANumber;
  }
}

// "00" to "99": the kept digits are written two per division.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = char('0' + i / 10);
    pairs[2 * i + 1] = char('0' + i % 10);
  }
  return pairs;
}();

// The `count` lowest decimal digits of `digits`, zeros in front included.
void WriteDigits(std::uint64_t digits, std::size_t count, char* out) noexcept {
  for (; count >= 2; count -= 2, digits /= 100) {
    const std::size_t pair = 2 * std::size_t(digits % 100);
    out[count - 2] = kDigitPairs[pair];
    out[count - 1] = kDigitPairs[pair + 1];
  }
  if (count == 1) out[0] = char('0' + digits % 10);
}

// s / 10^k with a constant divisor per k, which compiles to a multiply.
template <std::size_t... K>
std::uint64_t DivideByPow10(std::uint64_t s, std::size_t k, std::index_sequence<K...>) noexcept {
  std::uint64_t quotient = s;
  (void)((k == K && (quotient = s / kPow10U64[K], true)) || ...);
  return quotient;
}

}  // namespace

DigitRecord GenerateDigits(Extended value, int significant_limit, int decimal_limit) noexcept {
  assert(significant_limit >= 0 && significant_limit < DigitRecord::kMaxDigits);
  const ExtendedBits bits = BitsOf(value);
  const int biased = bits.sign_exponent & kExponentMask;
  // One named result on every path: built in place, never copied.
  DigitRecord record;
  if (biased == 0) return record;
  if (biased == kExponentMask) {
    MarkNonFinite(bits, record);
    return record;
  }
  // An unnormal (integer bit clear, exponent not zero) is no x87 operand.
  if (!(bits.significand & kSignificandIntegerBit)) {
    record.exponent = DigitRecord::kNotANumber;
    return record;
  }

  // Arithmetic shift: the floor also for negative products.
  int decimal_exponent = ((biased - kExponentBias) * kLog10Of2Times65536 >> 16) + 1;
  // The scaled value stays below 2.4e18, so every integer here is exact in
  // extended and fits a signed 64-bit integer. Its 18 digits (a leading zero
  // below 2^-680) are the 18-digit string.
  std::int64_t scaled = RoundToInteger(ScaleByPow10(Abs(value), 18 - decimal_exponent));
  if (scaled >= kTenTo18) {
    scaled = RoundToInteger(static_cast<Extended>(scaled) / 10);
    ++decimal_exponent;
  }

  const int cut = decimal_exponent + decimal_limit;
  if (cut < 0) return record;
  const auto keep = static_cast<std::size_t>(std::min(cut, significant_limit));

  // Only the first keep + 1 digits of the 18-digit string take part: the
  // kept ones and the one that decides, half up.
  const std::uint64_t head = DivideByPow10(static_cast<std::uint64_t>(scaled), 17 - keep,
                                           std::make_index_sequence<kPow10U64.size()>());
  std::uint64_t kept = head / 10;
  std::size_t count = keep;
  if (head % 10 >= 5 && ++kept == kPow10U64[keep]) {
    // The carry ran past the first digit (or nothing was kept).
    kept = 1;
    count = 1;
    ++decimal_exponent;
  }
  for (; count > 0 && kept % 10 == 0; kept /= 10) --count;
  record.exponent = static_cast<std::int16_t>(decimal_exponent);
  if (count == 0) return record;
  record.negative = bits.sign_exponent & kSignBit;
  record.count = static_cast<std::uint8_t>(count);
  WriteDigits(kept, count, record.digits.data());
  return record;
}

}  // namespace luntram::detail
